#include "depttool/carpetadep.h"

#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/filtro.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <QDir>
#include <QFileInfo>
#include <string>

namespace {

constexpr int kLugaresCuad1 = 200;

enum class Clase { Texto, Numero };

struct Requisito
{
    const char *campo;
    Clase clase;
};

struct DefTabla
{
    plat::Tabla CarpetaDepart::*tabla;
    const char *archivo; // as the main program's export spells it
    const char *indice;  // empty: the record order
    std::vector<Requisito> campos;
};

const std::vector<DefTabla> &Tablas()
{
    static const std::vector<DefTabla> t = {
        {&CarpetaDepart::TablaDepart,
         "Depart.dbf",
         "",
         {{"DEPART", Clase::Texto},
          {"NDIAS", Clase::Numero},
          {"NHORAS", Clase::Numero},
          {"USARMH", Clase::Numero}}},
        {&CarpetaDepart::TablaProfes,
         "Profe.dbf",
         "ABREV",
         {{"NOMBRE", Clase::Texto},
          {"ABREV", Clase::Texto},
          {"THORAS", Clase::Numero},
          {"CUAD1", Clase::Texto},
          {"CUAD2", Clase::Texto}}},
        {&CarpetaDepart::TablaAsigDepart,
         "asigdepart.dbf",
         "ASIGTEXT",
         {{"ASIGTEXT", Clase::Texto},
          {"NGRUPOS", Clase::Numero},
          {"NHORAS", Clase::Numero},
          {"NGRUPOSUSADOS", Clase::Numero},
          {"THORAS", Clase::Numero}}},
        {&CarpetaDepart::TablaAsigdeProf,
         "AsigDeProf.dbf",
         "ASIGTEXT",
         {{"PROF", Clase::Texto},
          {"ASIGTEXT", Clase::Texto},
          {"NGRUPOSPROF", Clase::Numero},
          {"THORASPROF", Clase::Numero},
          {"NGRUPOSSIN", Clase::Numero}}},
    };
    return t;
}

bool EsNumero(plat::TipoCampo t)
{
    return t == plat::TipoCampo::EnteroCorto || t == plat::TipoCampo::Entero || t == plat::TipoCampo::Real;
}

const QString kNadaCambiado = QStringLiteral("\n\nNo se ha cambiado nada en la carpeta.");

// The ranges the main program holds a department line to: the groups a
// teacher takes of it, and its groups and hours. A folder written by
// another program may hold any number in its numeric fields; each is held
// to its range as it is read, so that no count or sum runs beyond what it
// means.
constexpr int kMaxGruposProfesor = 99;
constexpr int kMaxCuentaDepart = 9999;

int Cuenta(plat::Tabla &t, const char *campo, int hasta)
{
    return std::clamp(t.FieldByName(QString::fromLatin1(campo)).AsInteger(), 0, hasta);
}

double Horas(plat::Tabla &t, const char *campo)
{
    return std::clamp(t.FieldByName(QString::fromLatin1(campo)).AsFloat(), 0.0, double(kMaxCuentaDepart));
}

// A cursor of its own on the file of the folder's table `de`, in the order
// of `indice` (none: the record order), to walk or write it apart from what
// the window shows.
void AbreCursor(plat::Tabla &cursor, const QString &carpeta, const plat::Tabla &de,
                const QString &indice = {})
{
    cursor.SetDatabaseName(carpeta);
    cursor.SetTableName(de.TableName());
    if (!indice.isEmpty()) cursor.SetIndexName(indice);
    cursor.Open();
}

// Whether `campo`, as a table names it, is the field `nombre`: names of more
// than ten characters are stored as their first ten.
bool EsCampo(const QString &campo, const char *nombre)
{
    const QLatin1String n(nombre);
    return campo.compare(n, Qt::CaseInsensitive) == 0 ||
           (campo.size() == 10 && n.size() > 10 && campo.compare(n.left(10), Qt::CaseInsensitive) == 0);
}

// Sets a numeric field of the current row, posting only a real change.
void PonNumeros(plat::Tabla &t, std::initializer_list<std::pair<const char *, double>> valores)
{
    bool cambia = false;
    for (const auto &[campo, v] : valores)
        if (t.FieldByName(QString::fromLatin1(campo)).IsNull() ||
            t.FieldByName(QString::fromLatin1(campo)).AsFloat() != v)
            cambia = true;
    if (!cambia) return;
    t.Edit();
    try {
        for (const auto &[campo, v] : valores)
            t.FieldByName(QString::fromLatin1(campo)).SetAsFloat(v);
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
}

// Keeps a cursor's row and its displays still while other cursors on the
// same file rewrite it; both come back however the work ends.
class Quieta
{
public:
    explicit Quieta(plat::Tabla &t) : t_(t), marca_(t.GetBookmark()) { t_.DisableControls(); }
    ~Quieta()
    {
        try {
            t_.GotoBookmarkIfValid(marca_);
        } catch (const plat::ErrorTabla &) {
        }
        t_.EnableControls();
    }
    Quieta(const Quieta &) = delete;
    Quieta &operator=(const Quieta &) = delete;

private:
    plat::Tabla &t_;
    plat::Marca marca_;
};

} // namespace

const RangoNumero *RangoCampoDepart(const QString &campo)
{
    static const RangoNumero grupos{0, kMaxGruposProfesor}, cuenta{0, kMaxCuentaDepart},
        diferencia{-kMaxCuentaDepart, kMaxCuentaDepart};
    static const std::pair<const char *, const RangoNumero *> rangos[] = {
        {"NGRUPOSPROF", &grupos}, {"NGRUPOS", &cuenta},    {"NGRUPOSUSADOS", &cuenta},  {"NHORAS", &cuenta},
        {"THORAS", &cuenta},      {"THORASPROF", &cuenta}, {"NGRUPOSSIN", &diferencia},
    };
    for (const auto &[nombre, rango] : rangos)
        if (EsCampo(campo, nombre)) return rango;
    return nullptr;
}

bool EsCodigoDepart(char c)
{
    return std::find(std::begin(kCodigosDepart), std::end(kCodigosDepart), c) != std::end(kCodigosDepart);
}

char SiguienteCodigo(char c)
{
    switch (c) {
    case '.':
        return 'p';
    case 'p':
        return 'x';
    case 'x':
        return 'z';
    case 'z':
        return '.';
    default:
        return c;
    }
}

int IndiceCuad(int fila, int columna, int nhoras)
{
    return (columna / 2) * nhoras * 2 + fila * 2 + (columna % 2);
}

CarpetaDepart::CarpetaDepart() = default;
CarpetaDepart::~CarpetaDepart() = default;

void CarpetaDepart::Cierra()
{
    // Every change is posted as it is made: a row still in edit here is
    // one whose post failed, and a folder opened again starts afresh.
    for (const DefTabla &d : Tablas()) {
        plat::Tabla &t = this->*d.tabla;
        if (t.State() == plat::EstadoTabla::Edicion || t.State() == plat::EstadoTabla::Insercion) t.Cancel();
        t.Close();
    }
    abierta_ = false;
    contados_.reset();
}

bool CarpetaDepart::Abre(const QString &carpeta, QString *error)
{
    Cierra();
    carpeta_ = carpeta;
    soloLectura_ = false;
    motivoSoloLectura_.clear();
    const QString carpetaVisible = QDir::toNativeSeparators(QDir(carpeta).absolutePath());
    auto falla = [&](const QString &texto) {
        Cierra();
        if (error) *error = texto + kNadaCambiado;
        return false;
    };
    // What a write of the folder killed half way left (an export or an
    // import of the main program, a session of the tool) is completed or
    // taken back first, and the temporary files of writes cut short go:
    // the tables are opened as a whole, old or new.
    plat::BorraRestosEscritura(carpeta);
    if (const QStringList pendientes = plat::ConjuntosPendientes(carpeta); !pendientes.isEmpty())
        return falla(QStringLiteral("La carpeta %1 tiene tablas que un programa interrumpido dejó a medio "
                                    "escribir, y no se han podido completar (%2). Se completarán cuando quien "
                                    "las escribía abra de nuevo la carpeta con Dartomel o ZelvarDep.")
                         .arg(carpetaVisible, QDir::toNativeSeparators(pendientes.front())));
    try {
        for (const DefTabla &d : Tablas()) {
            plat::Tabla &t = this->*d.tabla;
            const QString archivo = QString::fromLatin1(d.archivo);
            // Whatever stands at the name is opened, so that a FIFO, a
            // folder or a link that leads nowhere is named for what it is
            // (opening does not wait for a FIFO); nothing at all is missing.
            if (!plat::HayEntrada(plat::RutaTabla(carpeta, archivo)))
                return falla(QStringLiteral("No se encuentra la tabla %1 en la carpeta %2.\n\n"
                                            "ZelvarDep trabaja en la carpeta de un departamento: la que "
                                            "Dartomel escribe con «Exportar hacia ZelvarDep». Inícielo "
                                            "dentro de esa carpeta.")
                                 .arg(archivo, carpetaVisible));
            t.SetDatabaseName(carpeta);
            t.SetTableName(archivo);
            t.SetIndexName(QString());
            t.SetFiltered(false);
            // Other sessions of the tool may write the folder meanwhile.
            t.SetCompartida(true);
            t.Open();
            const QString nombre = QFileInfo(t.Ruta()).fileName();
            for (const Requisito &r : d.campos) {
                const QString campo = QString::fromLatin1(r.campo);
                const plat::Campo *c = t.FindField(campo);
                if (!c)
                    return falla(QStringLiteral("La tabla %1 de la carpeta %2 no tiene el campo %3: no es "
                                                "una tabla de la carpeta de un departamento.")
                                     .arg(nombre, carpetaVisible, campo));
                const bool numero = EsNumero(c->Tipo());
                if (r.clase == Clase::Numero && !numero)
                    return falla(QStringLiteral("El campo %1 de la tabla %2 debería ser numérico.")
                                     .arg(campo, t.Ruta()));
                if (r.clase == Clase::Texto && c->Tipo() != plat::TipoCampo::Texto)
                    return falla(QStringLiteral("El campo %1 de la tabla %2 debería ser de texto.")
                                     .arg(campo, t.Ruta()));
            }
            if (*d.indice) t.SetIndexName(QString::fromLatin1(d.indice));
            // A table the tool may not write in place (a link, or a file
            // this user may not write, or so its index) is only shown: a
            // post would change a file that is not the department's own.
            // A colleague's table this user may write (a folder shared by
            // the department's group) is the department's: it is written
            // in place and keeps its owner, group and mode.
            const QString enCarpeta = plat::RutaTabla(carpeta, archivo);
            for (const QString &f : {enCarpeta, plat::BuscaArchivo(plat::CambiaExtension(enCarpeta, ".mdx"))}) {
                const QString motivo = plat::MotivoNoEscribible(f);
                if (motivo.isEmpty()) continue;
                if (!soloLectura_) motivoSoloLectura_ = QFileInfo(f).fileName() + QStringLiteral(": ") + motivo;
                soloLectura_ = true;
            }
        }
        // The codes of a week must fit in the teachers' two texts, or an
        // edit would cut them off without a word.
        bool valida = true;
        const SemanaDepart s = LeeSemana(&valida);
        const int n = s.Lugares();
        const int ancho1 = TablaProfes.FieldByName(QStringLiteral("CUAD1")).Ancho();
        const int ancho2 = TablaProfes.FieldByName(QStringLiteral("CUAD2")).Ancho();
        const int falta1 = std::min(n, kLugaresCuad1), falta2 = std::max(0, n - kLugaresCuad1);
        if (ancho1 < falta1 || ancho2 < falta2)
            return falla(
                QStringLiteral("Los campos CUAD1 y CUAD2 de la tabla %1 tienen %2 y %3 caracteres, y "
                               "la semana del departamento (%4 días de %5 horas) necesita %6 y %7.")
                    .arg(TablaProfes.Ruta())
                    .arg(ancho1)
                    .arg(ancho2)
                    .arg(s.NDIAS)
                    .arg(s.NHORAS)
                    .arg(falta1)
                    .arg(falta2));
        // The totals are counted from the numbers as the tool has them
        // (held to their ranges): a folder that a session killed in the
        // middle of a count left with totals that do not add up is mended.
        // A folder that cannot be written has them counted in memory, for
        // what the window shows.
        if (!soloLectura_) {
            plat::BloqueoTablas bloqueo = Bloquea();
            AcotaNumeros();
            RecalculaTotales();
        } else {
            contados_ = CuentaTotales();
        }
        TablaDepart.First();
        TablaAsigDepart.First();
        TablaProfes.First();
        TablaAsigdeProf.SetFilter(plat::Condicion());
        TablaAsigdeProf.SetFiltered(true);
        FiltraProfesor();
    } catch (const plat::ErrorTabla &e) {
        return falla(e.Texto());
    }
    abierta_ = true;
    return true;
}

bool CarpetaDepart::AcotaNumeros()
{
    bool acotados = false;
    for (plat::Tabla *t : {&TablaProfes, &TablaAsigDepart, &TablaAsigdeProf}) {
        std::vector<std::pair<QString, const RangoNumero *>> campos;
        for (int i = 0; i < t->FieldCount(); ++i) {
            const plat::Campo &c = t->Fields(i);
            if (const RangoNumero *r = EsNumero(c.Tipo()) ? RangoCampoDepart(c.FieldName()) : nullptr)
                campos.emplace_back(c.FieldName(), r);
        }
        if (campos.empty()) continue;
        plat::Tabla todas;
        AbreCursor(todas, carpeta_, *t);
        // A field that holds no number is left as it is: reading it says so
        // where the tool uses it.
        auto fuera = [&todas](const QString &nombre, const RangoNumero &r, double *acotado) {
            const plat::Campo &c = todas.FieldByName(nombre);
            if (c.IsNull()) return false;
            try {
                const double v = c.AsFloat();
                *acotado = r.Acota(v);
                return *acotado != v;
            } catch (const plat::ErrorTabla &) {
                return false;
            }
        };
        for (todas.First(); !todas.Eof(); todas.Next()) {
            std::vector<std::pair<QString, double>> cambios;
            for (const auto &[nombre, r] : campos)
                if (double v = 0; fuera(nombre, *r, &v)) cambios.emplace_back(nombre, v);
            if (cambios.empty()) continue;
            acotados = true;
            todas.Edit();
            try {
                for (const auto &[nombre, v] : cambios)
                    todas.FieldByName(nombre).SetAsFloat(v);
                // A subject's total hours are its groups by the hours of one,
                // as the main program writes them: from the numbers held.
                if (t == &TablaAsigDepart)
                    todas.FieldByName(QStringLiteral("THORAS"))
                        .SetAsFloat(
                            std::min(Cuenta(todas, "NGRUPOS", kMaxCuentaDepart) * Horas(todas, "NHORAS"),
                                     double(kMaxCuentaDepart)));
                todas.Post();
            } catch (...) {
                todas.Cancel();
                throw;
            }
        }
    }
    return acotados;
}

SemanaDepart CarpetaDepart::LeeSemana(bool *valida)
{
    SemanaDepart s;
    plat::Tabla &primera = TablaDepart;
    primera.First();
    // Without a record every field reads as 0: an empty week.
    s.NDIAS = primera.FieldByName(QStringLiteral("NDIAS")).AsInteger();
    s.NHORAS = primera.FieldByName(QStringLiteral("NHORAS")).AsInteger();
    s.USARMH = primera.FieldByName(QStringLiteral("USARMH")).AsInteger() != 0 ? 1 : 0;
    const bool ok = s.NDIAS >= 0 && s.NDIAS <= 7 && s.NHORAS >= 0 && s.NHORAS <= 20;
    if (valida) *valida = ok;
    if (!ok) s = SemanaDepart{0, 0, s.USARMH};
    return s;
}

QString CarpetaDepart::Departamento()
{
    TablaDepart.First();
    return TablaDepart.FieldByName(QStringLiteral("DEPART")).AsString();
}

bool CarpetaDepart::HayProfesor() const
{
    return TablaProfes.Active() && TablaProfes.RecNo() > 0;
}

void CarpetaDepart::FiltraProfesor()
{
    plat::Condicion c;
    const bool hayProfesor = HayProfesor();
    if (hayProfesor) {
        c = plat::Condicion::Igual(QStringLiteral("PROF"),
                                   TablaProfes.FieldByName(QStringLiteral("ABREV")).AsString());
    } else {
        // No teacher: a condition no record meets.
        const QString prof = QStringLiteral("PROF");
        c = plat::Condicion::Igual(prof, QString()) &&
            plat::Condicion::Compara(prof, plat::Condicion::Op::Distinto, QString());
    }
    TablaAsigdeProf.SetFilter(c);
    TablaAsigdeProf.First();
}

plat::BloqueoTablas CarpetaDepart::Bloquea()
{
    return plat::BloqueoTablas({&TablaAsigDepart, &TablaProfes, &TablaAsigdeProf});
}

bool CarpetaDepart::Sustituida() const
{
    for (const DefTabla &d : Tablas())
        if ((this->*d.tabla).ArchivoSustituido()) return true;
    return false;
}

void CarpetaDepart::GuardaIndices()
{
    for (const DefTabla &d : Tablas())
        if (const plat::Tabla &t = this->*d.tabla; t.Active())
            if (const auto a = plat::dbf::Almacen::Abierto(t.Ruta()); a && !t.ArchivoSustituido())
                a->GuardaIndice();
}

bool CarpetaDepart::Refresca()
{
    bool cambio = false;
    for (const DefTabla &d : Tablas())
        if (plat::Tabla &t = this->*d.tabla; t.Active()) cambio = t.Refresh() || cambio;
    if (cambio && soloLectura_) contados_ = CuentaTotales();
    return cambio;
}

CarpetaDepart::Totales CarpetaDepart::CuentaTotales()
{
    // Counted from the files as they are, and nobody else writes them
    // meanwhile: another session's counts are summed, never overwritten.
    plat::BloqueoTablas bloqueo = Bloquea();
    plat::Tabla asig, profes, asigProf;
    AbreCursor(asig, carpeta_, TablaAsigDepart, QStringLiteral("ASIGTEXT"));
    AbreCursor(profes, carpeta_, TablaProfes, QStringLiteral("ABREV"));
    AbreCursor(asigProf, carpeta_, TablaAsigdeProf);

    Totales t;
    std::map<std::int64_t, int> grupos; // NGRUPOS of each subject
    for (asig.First(); !asig.Eof(); asig.Next()) {
        const std::int64_t r = asig.GetBookmark().registro;
        grupos[r] = Cuenta(asig, "NGRUPOS", kMaxCuentaDepart);
        t.usados[r] = 0;
    }
    for (profes.First(); !profes.Eof(); profes.Next())
        t.profesor[profes.GetBookmark().registro] = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> lineas; // record, its subject's
    for (asigProf.First(); !asigProf.Eof(); asigProf.Next()) {
        const std::int64_t registro = asigProf.GetBookmark().registro;
        // An unknown subject keeps the record's hours, which still count
        // for the teacher. Two subjects of one text are one: the first.
        double horas = Horas(asigProf, "THORASPROF");
        const QString texto = asigProf.FieldByName(QStringLiteral("ASIGTEXT")).AsString();
        if (asig.FindKey({texto})) {
            const std::int64_t s = asig.GetBookmark().registro;
            const int n = Cuenta(asigProf, "NGRUPOSPROF", kMaxGruposProfesor);
            int &usados = t.usados[s];
            usados = std::min(usados + n, kMaxCuentaDepart);
            // The hours of one group as the subject has them: two groups of
            // 2.5 hours are 5 hours of the teacher's week.
            horas = std::min(n * Horas(asig, "NHORAS"), double(kMaxCuentaDepart));
            t.horas[registro] = horas;
            lineas.emplace_back(registro, s);
        }
        const QString prof = asigProf.FieldByName(QStringLiteral("PROF")).AsString();
        if (profes.FindKey({prof})) {
            double &total = t.profesor[profes.GetBookmark().registro];
            total = std::min(total + horas, double(kMaxCuentaDepart));
        }
    }
    for (const auto &[registro, s] : lineas)
        t.sin[registro] = grupos[s] - t.usados[s];
    return t;
}

void CarpetaDepart::RecalculaTotales()
{
    plat::BloqueoTablas bloqueo = Bloquea();
    if (TablaAsigdeProf.State() == plat::EstadoTabla::Edicion ||
        TablaAsigdeProf.State() == plat::EstadoTabla::Insercion) {
        if (!TablaAsigdeProf.Modified()) return;
        TablaAsigdeProf.Post();
    }
    if (soloLectura_) {
        contados_ = CuentaTotales();
        return;
    }
    Quieta q1(TablaAsigDepart), q2(TablaProfes), q3(TablaAsigdeProf);

    // Every total is found before any is written, and each is then written
    // once, with its final value: a session killed half way leaves each
    // total as it was or as it becomes, never zero or part of its sum (the
    // next session that opens the folder counts them again).
    const Totales t = CuentaTotales();
    plat::Tabla asig, profes, asigProf;
    AbreCursor(asig, carpeta_, TablaAsigDepart);
    AbreCursor(profes, carpeta_, TablaProfes);
    AbreCursor(asigProf, carpeta_, TablaAsigdeProf);
    for (const auto &[registro, usados] : t.usados) {
        asig.GotoBookmark(plat::Marca{registro});
        PonNumeros(asig, {{"NGRUPOSUSADOS", usados}});
    }
    for (const auto &[registro, horas] : t.horas) {
        asigProf.GotoBookmark(plat::Marca{registro});
        PonNumeros(asigProf, {{"THORASPROF", horas}, {"NGRUPOSSIN", t.sin.at(registro)}});
    }
    for (const auto &[registro, horas] : t.profesor) {
        profes.GotoBookmark(plat::Marca{registro});
        PonNumeros(profes, {{"THORAS", horas}});
    }
}

std::optional<double> CarpetaDepart::TotalContado(const plat::Tabla &t, std::int64_t registro,
                                                  const QString &campo) const
{
    if (!contados_) return std::nullopt;
    auto busca = [registro](const auto &mapa) -> std::optional<double> {
        const auto it = mapa.find(registro);
        if (it == mapa.end()) return std::nullopt;
        return it->second;
    };
    auto es = [&campo](const char *nombre) { return EsCampo(campo, nombre); };
    if (&t == &TablaAsigDepart && es("NGRUPOSUSADOS")) return busca(contados_->usados);
    if (&t == &TablaAsigdeProf && es("THORASPROF")) return busca(contados_->horas);
    if (&t == &TablaAsigdeProf && es("NGRUPOSSIN")) return busca(contados_->sin);
    if (&t == &TablaProfes && es("THORAS")) return busca(contados_->profesor);
    return std::nullopt;
}

bool CarpetaDepart::PonGrupos(std::int64_t registro, int grupos)
{
    // Read and written as the files hold them, and no other session writes
    // the count, the totals or the groups still to give meanwhile.
    plat::BloqueoTablas bloqueo = Bloquea();
    plat::Tabla fila;
    AbreCursor(fila, carpeta_, TablaAsigdeProf);
    const plat::Marca m{registro};
    if (!fila.BookmarkValid(m)) return false;
    fila.GotoBookmark(m);
    fila.Edit();
    try {
        fila.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger(grupos);
        fila.Post();
    } catch (...) {
        fila.Cancel();
        throw;
    }
    RecalculaTotales();
    return true;
}

QString CarpetaDepart::NombreProfesor(const QString &abrev)
{
    plat::Tabla profes;
    AbreCursor(profes, carpeta_, TablaProfes, QStringLiteral("ABREV"));
    return profes.FindKey({abrev}) ? profes.FieldByName(QStringLiteral("NOMBRE")).AsString().trimmed()
                                   : abrev;
}

int CarpetaDepart::CuentaGruposSin()
{
    int minimo = 0;
    // What is shown: the totals counted in memory where the folder cannot
    // be written.
    if (soloLectura_) {
        if (contados_)
            for (const auto &[registro, sin] : contados_->sin)
                minimo = std::min(minimo, sin);
        return minimo;
    }
    plat::BloqueoTablas bloqueo = Bloquea();
    Quieta q(TablaAsigdeProf);
    plat::Tabla asig, asigProf;
    AbreCursor(asig, carpeta_, TablaAsigDepart, QStringLiteral("ASIGTEXT"));
    AbreCursor(asigProf, carpeta_, TablaAsigdeProf);
    for (asigProf.First(); !asigProf.Eof(); asigProf.Next()) {
        if (!asig.FindKey({asigProf.FieldByName(QStringLiteral("ASIGTEXT")).AsString()})) continue;
        const int sin = Cuenta(asig, "NGRUPOS", kMaxCuentaDepart) - Cuenta(asig, "NGRUPOSUSADOS", kMaxCuentaDepart);
        PonNumeros(asigProf, {{"NGRUPOSSIN", sin}});
        minimo = std::min(minimo, sin);
    }
    return minimo;
}

namespace {

QString ValorGuardado(plat::Tabla &t, std::uint32_t registro, const char *campo)
{
    return t.ValorGuardado(registro, t.FieldByName(QLatin1String(campo)).Index()).toString().trimmed();
}

// Whether the table has the subject's code, level and course of a line.
bool ConCodigos(plat::Tabla &t)
{
    return t.FindField(QStringLiteral("ASIG")) && t.FindField(QStringLiteral("NIVEL")) &&
           t.FindField(QStringLiteral("CURSO"));
}

// The records of the line's teacher and subject code, level and course (its
// text where either table lacks the codes) among those `t` shows, in record
// order.
std::vector<std::uint32_t> RegistrosDeLinea(plat::Tabla &t, const CarpetaDepart::LineaProfesor &l)
{
    const bool codigos = l.conCodigos && ConCodigos(t);
    std::vector<std::uint32_t> r;
    for (std::uint32_t f : t.Filas()) {
        if (ValorGuardado(t, f, "PROF") != l.prof) continue;
        if (codigos ? ValorGuardado(t, f, "ASIG") == l.asig && ValorGuardado(t, f, "NIVEL") == l.nivel &&
                          ValorGuardado(t, f, "CURSO") == l.curso
                    : ValorGuardado(t, f, "ASIGTEXT") == l.texto)
            r.push_back(f);
    }
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

CarpetaDepart::LineaProfesor CarpetaDepart::LineaDe(std::int64_t registro)
{
    plat::Tabla &t = TablaAsigdeProf;
    LineaProfesor l;
    if (registro < 0) return l;
    const auto r = static_cast<std::uint32_t>(registro);
    l.prof = ValorGuardado(t, r, "PROF");
    l.texto = ValorGuardado(t, r, "ASIGTEXT");
    l.conCodigos = ConCodigos(t);
    if (l.conCodigos) {
        l.asig = ValorGuardado(t, r, "ASIG");
        l.nivel = ValorGuardado(t, r, "NIVEL");
        l.curso = ValorGuardado(t, r, "CURSO");
    }
    const std::vector<std::uint32_t> iguales = RegistrosDeLinea(t, l);
    l.vez = static_cast<int>(std::find(iguales.begin(), iguales.end(), r) - iguales.begin());
    return l;
}

std::int64_t CarpetaDepart::BuscaLinea(const LineaProfesor &linea)
{
    const std::vector<std::uint32_t> iguales = RegistrosDeLinea(TablaAsigdeProf, linea);
    if (linea.vez >= static_cast<int>(iguales.size())) return -1;
    return iguales[static_cast<size_t>(linea.vez)];
}

void CarpetaDepart::LeeCodigos(const SemanaDepart &s, CuadroCodigos &cuadro)
{
    cuadro.fill('\0');
    plat::Tabla &profes = TablaProfes;
    if (!HayProfesor()) return;
    const int n = std::clamp(s.Lugares(), 0, kLugaresCuadro);
    const std::string cuad1 = profes.FieldByName(QStringLiteral("CUAD1")).AsAnsi();
    const std::string cuad2 = profes.FieldByName(QStringLiteral("CUAD2")).AsAnsi();
    const int n1 = std::min(n, kLugaresCuad1);
    for (int i = 0; i < n1 && i < static_cast<int>(cuad1.size()); ++i)
        cuadro[static_cast<size_t>(i)] = cuad1[static_cast<size_t>(i)];
    for (int i = kLugaresCuad1; i < n && i - kLugaresCuad1 < static_cast<int>(cuad2.size()); ++i)
        cuadro[static_cast<size_t>(i)] = cuad2[static_cast<size_t>(i - kLugaresCuad1)];
}

void CarpetaDepart::EscribeCodigos(const SemanaDepart &s, const CuadroCodigos &cuadro)
{
    if (!HayProfesor()) return;
    const int n = std::clamp(s.Lugares(), 0, kLugaresCuadro);
    // Each text runs up to the first place that has no code, as the
    // teacher's texts were read.
    auto tramo = [&](int desde, int hasta) {
        std::string t;
        for (int i = desde; i < hasta && cuadro[static_cast<size_t>(i)] != '\0'; ++i)
            t += cuadro[static_cast<size_t>(i)];
        return t;
    };
    const std::string cuad1 = tramo(0, std::min(n, kLugaresCuad1));
    const std::string cuad2 = n > kLugaresCuad1 ? tramo(kLugaresCuad1, n) : std::string();
    TablaProfes.Edit();
    try {
        TablaProfes.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(cuad1);
        TablaProfes.FieldByName(QStringLiteral("CUAD2")).SetAsAnsi(cuad2);
        TablaProfes.Post();
    } catch (...) {
        TablaProfes.Cancel();
        throw;
    }
}

void CarpetaDepart::CambiaCodigos(const SemanaDepart &s, CuadroCodigos &cuadro,
                                  const std::function<void(CuadroCodigos &)> &cambio)
{
    plat::BloqueoTablas bloqueo({&TablaProfes});
    LeeCodigos(s, cuadro);
    if (!HayProfesor()) return;
    cambio(cuadro);
    EscribeCodigos(s, cuadro);
}
