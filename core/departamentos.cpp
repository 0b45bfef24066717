#include "core/departamentos.h"

#include "core/busquedas.h"
#include "core/departamentos_textos.h"
#include "core/config.h"
#include "core/error_comun.h"
#include "core/horas.h"
#include "core/limites.h"
#include "core/modulo.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "platform/codepage.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <string_view>

std::vector<std::int32_t> LineasAsigDepart;

namespace {

template <std::size_t N> std::string Texto(const char (&campo)[N])
{
    return std::string(campo, strnlen(campo, N));
}
std::string SinBlancosFinales(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
template <std::size_t N> void Pon(char (&campo)[N], std::string_view v)
{
    plat::CopiaAnsiCampo(campo, N, v);
}
template <std::size_t N> QString Q(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N);
}

// A flag of the data module set for a scope, put back as it was.
class Compuerta
{
public:
    explicit Compuerta(int &bandera) : b_(bandera), antes_(bandera) { b_ = 1; }
    ~Compuerta() { b_ = antes_; }
    Compuerta(const Compuerta &) = delete;
    Compuerta &operator=(const Compuerta &) = delete;

private:
    int &b_;
    int antes_;
};

void AseguraLineas()
{
    if (LineasAsigDepart.size() != std::size_t(std::max(MaxAsigDepart, 0)))
        LineasAsigDepart.assign(std::size_t(std::max(MaxAsigDepart, 0)), 0);
}

bool LineaEnUso(int slot)
{
    return ListaAsigDepart && slot >= 0 && slot < MaxAsigDepart && ListaAsigDepart[slot].ID == slot;
}

// The department of a text field as the tables compare it: trailing blanks
// do not count.
std::string Depto(const QString &d)
{
    return SinBlancosFinales(plat::AAnsi(d));
}

// The lines in the order of their numbers (slot order among equals).
std::vector<int> LineasEnOrden()
{
    AseguraLineas();
    std::vector<int> v;
    for (int s = 0; s < std::min(NAsigDepart, MaxAsigDepart); ++s)
        if (LineaEnUso(s)) v.push_back(s);
    std::stable_sort(v.begin(), v.end(), [](int a, int b) {
        return LineasAsigDepart[std::size_t(a)] < LineasAsigDepart[std::size_t(b)];
    });
    return v;
}

int Recuenta()
{
    for (int i = MaxAsigDepart - 1; ListaAsigDepart && i >= 0; --i)
        if (ListaAsigDepart[i].ID != IdVacio) return i + 1;
    return 0;
}

using validacion::PostaPendiente;

// The teacher of an abbreviation when exactly that one teacher has it.
std::int32_t ProfesorDe(const std::string &abrev)
{
    if (abrev.empty() || !ListaProf) return IdVacio;
    std::int32_t *antes = NBuscaAbrev;
    NBuscaAbrev = &NProf;
    const std::int32_t id = BuscaAbrev(ListaProf, abrev.c_str(), -1);
    NBuscaAbrev = antes;
    return id >= 0 && id < IdVarios && id < MaxProf ? id : IdVacio;
}

// The items of a comma-separated list of letters, blanks around them left out.
std::vector<std::string> Letras(std::string_view texto)
{
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i <= texto.size()) {
        std::size_t coma = texto.find(',', i);
        if (coma == std::string_view::npos) coma = texto.size();
        std::string item(texto.substr(i, coma - i));
        while (!item.empty() && item.front() == ' ')
            item.erase(item.begin());
        item = SinBlancosFinales(item);
        if (!item.empty()) v.push_back(item);
        i = coma + 1;
    }
    return v;
}

bool GrupoValido(std::int32_t g)
{
    return ListaGrup && g >= 0 && g < MaxGrup && g < IdVarios && ListaGrup[g].ID == g;
}

} // namespace

void VaciaLineaDepart(AsigDepartRec &d)
{
    std::memset(&d, 0, sizeof d);
    d.ID = d.IdNomAsg = IdVacio;
    std::fill(std::begin(d.IdPR), std::end(d.IdPR), IdVacio);
}

// ---------------------------------------------------------------- lines and table

void SalvaAsigDepart()
{
    if (!DataMod || !ListaAsigDepart) return;
    AseguraLineas();
    plat::Tabla &t = DataMod->TablaAsigDepart;
    const bool filtrada = t.Filtered();
    t.Close();
    DataMod->VaciaTabla(t);
    t.Open();
    t.DisableControls();
    {
        Compuerta compuerta(DataMod->ActualizandoTablas);
        t.SetFiltered(false);
        int n = 0;
        for (int s = 0; s < std::min(NAsigDepart, MaxAsigDepart); ++s) {
            const AsigDepartRec &d = ListaAsigDepart[s];
            if (d.ID == IdVacio) continue;
            LineasAsigDepart[std::size_t(s)] = ++n;
            t.Append();
            auto ansi = [&t](const char *campo, std::string_view v) {
                t.FieldByName(QLatin1String(campo)).SetAsAnsi(v);
            };
            t.FieldByName(QStringLiteral("N")).SetAsInteger(n);
            t.FieldByName(QStringLiteral("ID")).SetAsInteger(s);
            ansi("DEPART", Texto(d.DEPART));
            t.FieldByName(QStringLiteral("MARCA")).SetAsBoolean(d.MARCA != 0);
            ansi("ASIG", Texto(d.ASIG));
            ansi("NIVEL", Texto(d.NIVEL));
            ansi("CURSO", Texto(d.CURSO));
            ansi("NHORAS", Texto(d.NHORAS));
            ansi("SESI", Texto(d.SESI));
            ansi("TIPO", d.TIPO[0] ? std::string(1, d.TIPO[0]) : std::string());
            t.FieldByName(QStringLiteral("NGRUPOS")).SetAsInteger(d.NGRUPOS);
            t.FieldByName(QStringLiteral("THORAS")).SetAsFloat(d.THORAS);
            ansi("GRUPOS", Texto(d.GRUPOS));
            t.FieldByName(QStringLiteral("PROFINDET")).SetAsBoolean(d.PROFINDET != 0);
            for (int k = 0; k < 10; ++k) {
                ansi(QStringLiteral("PR%1").arg(k + 1).toLatin1().constData(), Texto(d.PR[k]));
                ansi(QStringLiteral("NGR%1").arg(k + 1).toLatin1().constData(), std::to_string(d.NGR[k]));
                ansi(QStringLiteral("GR%1").arg(k + 1).toLatin1().constData(), Texto(d.GR[k]));
            }
            t.Post();
        }
        t.SetFiltered(filtrada);
    }
    t.First();
    t.EnableControls();
}

void LeeFilaAsigDepart(plat::Tabla &t, int id)
{
    if (!ListaAsigDepart || id < 0 || id >= MaxAsigDepart) return;
    AseguraLineas();
    auto ansi = [&t](const QString &campo) { return t.FieldByName(campo).AsAnsi(); };
    const std::string asig = ansi(QStringLiteral("ASIG"));
    if (asig.empty() || asig == "-" || asig == ".") return;
    AsigDepartRec &d = ListaAsigDepart[id];
    VaciaLineaDepart(d);
    d.ID = id;
    LineasAsigDepart[std::size_t(id)] =
        limites::Acotado(t.FieldByName(QStringLiteral("N")).AsInteger(), 0, limites::kMaxLinea);
    d.MARCA = t.FieldByName(QStringLiteral("MARCA")).AsBoolean() ? 1 : 0;
    Pon(d.DEPART, ansi(QStringLiteral("DEPART")));
    Pon(d.ASIG, asig);
    d.IdNomAsg = BuscaNomAsg(d.ASIG, -1);
    Pon(d.NIVEL, ansi(QStringLiteral("NIVEL")));
    Pon(d.CURSO, ansi(QStringLiteral("CURSO")));
    Pon(d.NHORAS, ansi(QStringLiteral("NHORAS")));
    Pon(d.SESI, ansi(QStringLiteral("SESI")));
    const std::string tipo = ansi(QStringLiteral("TIPO"));
    d.TIPO[0] = tipo.empty() ? '\0' : tipo[0];
    d.NGRUPOS =
        limites::Acotado(t.FieldByName(QStringLiteral("NGRUPOS")).AsInteger(), 0, limites::kMaxCuentaDepart);
    d.THORAS =
        limites::Acotado(t.FieldByName(QStringLiteral("THORAS")).AsFloat(), 0, limites::kMaxCuentaDepart);
    Pon(d.GRUPOS, ansi(QStringLiteral("GRUPOS")));
    d.PROFINDET = t.FieldByName(QStringLiteral("PROFINDET")).AsBoolean() ? 1 : 0;
    for (int k = 0; k < 10; ++k) {
        const std::string pr = ansi(QStringLiteral("PR%1").arg(k + 1));
        Pon(d.PR[k], pr);
        std::int32_t prof = ProfesorDe(pr);
        // "*" is the teacher a pool gives, as in the entries: a line sent
        // from such entries keeps its groups.
        if (prof == IdVacio && pr[0] == '*') prof = IdVarios;
        if (prof == IdVacio) continue;
        d.IdPR[k] = prof;
        d.NGR[k] =
            limites::Acotado(t.FieldByName(QStringLiteral("NGR%1").arg(k + 1)).AsString().trimmed().toInt(),
                             0, limites::kMaxGruposProfesor);
        Pon(d.GR[k], ansi(QStringLiteral("GR%1").arg(k + 1)));
    }
    NAsigDepart = std::max(NAsigDepart, id + 1);
}

void LeeAsigDepart()
{
    if (!DataMod || !ListaAsigDepart) return;
    AseguraLineas();
    plat::Tabla &t = DataMod->TablaAsigDepart;
    if (!t.Active()) t.Open();
    PostaPendiente(t);
    const plat::Marca marca = t.GetBookmark();
    for (int s = 0; s < MaxAsigDepart; ++s) {
        VaciaLineaDepart(ListaAsigDepart[s]);
        LineasAsigDepart[std::size_t(s)] = 0;
    }
    NAsigDepart = 0;
    t.DisableControls();
    {
        Compuerta compuerta(DataMod->Comprobando);
        const bool filtrada = t.Filtered();
        t.SetFiltered(false);
        plat::Campo &id = t.FieldByName(QStringLiteral("ID"));
        for (t.First(); !t.Eof(); t.Next())
            if (!id.IsNull() && id.AsInteger() >= 0 && id.AsInteger() < MaxAsigDepart)
                LeeFilaAsigDepart(t, id.AsInteger());
        t.SetFiltered(filtrada);
        if (!t.GotoBookmarkIfValid(marca))
            t.First();
    }
    t.EnableControls();
}

double HorasLineaDepart(int ngrupos, const char *nhoras)
{
    return ngrupos * (CuentaMediasHoras(nhoras) * 0.5);
}

double TotalesDepart(plat::Tabla &lineas)
{
    if (!DataMod || !lineas.Active()) return 0;
    // A row being typed reaches its line first.
    PostaPendiente(lineas);
    double suma = 0;
    const plat::Marca marca = lineas.GetBookmark();
    lineas.DisableControls();
    {
        Compuerta compuerta(DataMod->ActualizandoTablas);
        for (lineas.First(); !lineas.Eof(); lineas.Next()) {
            const std::string horas = lineas.FieldByName(QStringLiteral("NHORAS")).AsAnsi();
            const double v =
                HorasLineaDepart(lineas.FieldByName(QStringLiteral("NGRUPOS")).AsInteger(), horas.c_str());
            plat::Campo &thoras = lineas.FieldByName(QStringLiteral("THORAS"));
            if (thoras.IsNull() || thoras.AsFloat() != v) {
                lineas.Edit();
                thoras.SetAsFloat(v);
                lineas.Post();
            }
            const int id = lineas.FieldByName(QStringLiteral("ID")).AsInteger();
            if (LineaEnUso(id))
                ListaAsigDepart[id].THORAS = limites::Acotado(v, 0, limites::kMaxCuentaDepart);
            suma += v;
        }
        if (!lineas.GotoBookmarkIfValid(marca))
            lineas.First();
    }
    lineas.EnableControls();
    return suma;
}

int CuentaProfesDepart(const QString &departamento)
{
    const std::string d = Depto(departamento);
    int n = 0;
    for (int i = 0; ListaProf && i < std::min(NProf, MaxProf); ++i)
        if (ListaProf[i].ID == i && SinBlancosFinales(Texto(ListaProf[i].DEPART)) == d) ++n;
    return n;
}

int ReconstruyeDepart(const QString &departamento, const std::vector<std::int32_t> *seleccion)
{
    if (!ListaAsigDepart || !ListaAsig) return 0;
    AseguraLineas();
    const std::string depto = Depto(departamento);
    int tomadas = 0;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
        const AsigRec &a = ListaAsig[i];
        if (EntradaLibre(a)) continue;
        if (a.IdNomAsg < 0 || a.IdNomAsg >= std::min(NNomAsg, MaxNomAsg)) continue;
        if (!GrupoValido(a.IdGrup)) continue;
        const bool unProfesor = ListaProf && a.IdProf >= 0 && a.IdProf < MaxProf && a.IdProf < IdVarios &&
                                ListaProf[a.IdProf].ID == a.IdProf;
        // Sent on purpose, an entry keeps its teacher in the line whatever
        // it is: one of its own, or "*" when it is taken from a pool or left
        // undetermined.
        const bool conProfesor = unProfesor || (seleccion && a.IdProf == IdVarios && a.PROF[0]);
        if (seleccion) {
            if (std::find(seleccion->begin(), seleccion->end(), i) == seleccion->end()) continue;
        } else {
            if (!unProfesor) continue;
            if (SinBlancosFinales(Texto(ListaProf[a.IdProf].DEPART)) != depto) continue;
        }
        const ProfRec &g = ListaGrup[a.IdGrup];
        const std::string nivel = Texto(g.NIVEL), curso = Texto(g.CURSO);
        const std::string letra = Texto(g.GRUPO);
        const std::string asig = Texto(a.ASIG), sesi = Texto(a.SESI);
        int linea = -1, libre = -1;
        for (int s = 0; s < MaxAsigDepart; ++s) {
            const AsigDepartRec &d = ListaAsigDepart[s];
            if (d.ID == IdVacio) {
                if (libre < 0) libre = s;
                continue;
            }
            if (linea < 0 && Texto(d.ASIG) == asig && Texto(d.NIVEL) == nivel && Texto(d.CURSO) == curso &&
                Texto(d.SESI) == sesi)
                linea = s;
        }
        const int medias = CuentaMediasHoras(a.NHORAS);
        if (linea < 0) {
            if (libre < 0) continue; // no room left for a new line
            AsigDepartRec &d = ListaAsigDepart[libre];
            VaciaLineaDepart(d);
            d.ID = libre;
            LineasAsigDepart[std::size_t(libre)] = libre;
            d.MARCA = 0;
            Pon(d.DEPART, depto);
            Pon(d.ASIG, asig);
            d.IdNomAsg = a.IdNomAsg;
            Pon(d.NIVEL, nivel);
            Pon(d.CURSO, curso);
            Pon(d.NHORAS, Texto(a.NHORAS));
            Pon(d.SESI, sesi);
            d.TIPO[0] = a.TIPO == ' ' ? '\0' : a.TIPO;
            d.NGRUPOS = 1;
            d.THORAS = medias / 2;
            Pon(d.GRUPOS, letra);
            d.PROFINDET = 0;
            // A rebuilt entry without one teacher of its own starts the line
            // with none.
            if (conProfesor) {
                Pon(d.PR[0], Texto(a.PROF));
                d.IdPR[0] = a.IdProf;
                d.NGR[0] = 1;
                Pon(d.GR[0], letra);
            }
            NAsigDepart = std::max(NAsigDepart, libre + 1);
            ++tomadas;
            continue;
        }
        AsigDepartRec &d = ListaAsigDepart[linea];
        const std::vector<std::string> grupos = Letras(Texto(d.GRUPOS));
        if (std::find(grupos.begin(), grupos.end(), letra) != grupos.end()) continue;
        ++tomadas;
        d.NGRUPOS += 1;
        Pon(d.GRUPOS, grupos.empty() ? letra : Texto(d.GRUPOS) + "," + letra);
        d.THORAS += medias / 2;
        if (!conProfesor) continue;
        int k = 0;
        while (k < 10 && d.IdPR[k] != a.IdProf)
            ++k;
        if (k < 10) {
            const std::string gr = Texto(d.GR[k]);
            Pon(d.GR[k], gr.empty() ? letra : gr + "," + letra);
            d.NGR[k] += 1;
            continue;
        }
        k = 0;
        while (k < 10 && d.IdPR[k] != IdVacio)
            ++k;
        if (k == 10) continue; // ten teachers already: the group keeps none
        Pon(d.PR[k], Texto(a.PROF));
        d.IdPR[k] = a.IdProf;
        Pon(d.GR[k], letra);
        d.NGR[k] = 1;
    }
    NAsigDepart = Recuenta();
    return tomadas;
}

// ---------------------------------------------------------------- the department folder

namespace {

const char *const kTablasCarpeta[] = {"Depart", "Profe", "asigdepart", "AsigDeProf"};
// The places of a teacher's codes in CUAD1.
constexpr int kLugaresCuad1 = 200;
// A message that names files whole, whatever their folders' length.
constexpr int kAvisoLargo = 4096;

std::vector<plat::DefCampo> CamposCarpeta(int tabla)
{
    using namespace plat;
    switch (tabla) {
    case 0: {
        std::vector<DefCampo> c{
            CampoTexto(QStringLiteral("DEPART"), 40), CampoEnteroCorto(QStringLiteral("NDIAS")),
            CampoEnteroCorto(QStringLiteral("NHORAS")), CampoEnteroCorto(QStringLiteral("USARMH"))};
        for (int k = 1; k <= 20; ++k)
            c.push_back(CampoTexto(QStringLiteral("HORA%1").arg(k), 20));
        return c;
    }
    case 1:
        return {CampoTexto(QStringLiteral("NOMBRE"), 40), CampoTexto(QStringLiteral("ABREV"), 10),
                CampoReal(QStringLiteral("THORAS")),      CampoTexto(QStringLiteral("DEPART"), 40),
                CampoTexto(QStringLiteral("CUAD1"), 200), CampoTexto(QStringLiteral("CUAD2"), 200)};
    case 2:
        return {CampoTexto(QStringLiteral("ASIG"), 10),
                CampoTexto(QStringLiteral("ASIGTEXT"), 100),
                CampoTexto(QStringLiteral("NIVEL"), 5),
                CampoTexto(QStringLiteral("CURSO"), 3),
                CampoEnteroCorto(QStringLiteral("NGRUPOS")),
                CampoReal(QStringLiteral("NHORAS")),
                CampoEnteroCorto(QStringLiteral("NGRUPOSUSADOS")),
                CampoReal(QStringLiteral("THORAS"))};
    default:
        return {CampoTexto(QStringLiteral("PROF"), 10),      CampoTexto(QStringLiteral("ASIG"), 10),
                CampoTexto(QStringLiteral("ASIGTEXT"), 100), CampoTexto(QStringLiteral("NIVEL"), 5),
                CampoTexto(QStringLiteral("CURSO"), 3),      CampoEnteroCorto(QStringLiteral("NGRUPOSPROF")),
                CampoReal(QStringLiteral("THORASPROF")),     CampoEnteroCorto(QStringLiteral("NGRUPOSSIN"))};
    }
}

std::vector<plat::DefIndice> IndicesCarpeta(int tabla)
{
    switch (tabla) {
    case 1:
        return {plat::Indice(QStringLiteral("NOMBRE")), plat::Indice(QStringLiteral("ABREV"))};
    case 2:
        return {plat::Indice(QStringLiteral("ASIGTEXT"))};
    case 3:
        return {plat::Indice(QStringLiteral("PROF")), plat::Indice(QStringLiteral("ASIGTEXT"))};
    default:
        return {};
    }
}

// The entries of `carpeta` whose name is `nombre` without regard to letter
// case: on this system "Depart.dbf" and "depart.dbf" may both be there, and
// a reader would find either.
QStringList Variantes(const QString &carpeta, const QString &nombre)
{
    const QDir dir(carpeta);
    QStringList r;
    for (const QString &f : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (f.compare(nombre, Qt::CaseInsensitive) == 0) r << dir.filePath(f);
    return r;
}

// Why `ruta` is not written (`leer` false: anything but a regular file
// that this user may write, whoever owns it, named by the file layer's
// reasons; empty when it may be replaced) or not read (`leer` true: a link
// that leads nowhere, a folder, anything but a file; empty for a file or a
// link to one).
QString Motivo(const QString &ruta, bool leer)
{
    if (!leer) return plat::MotivoNoEscribible(ruta);
    const QFileInfo f(ruta);
    if (f.isFile()) return {};
    if (f.isSymLink() && !f.exists()) return Mensaje(txt::Otros::SEnlaceRotoDepart);
    return plat::MotivoAjeno(ruta);
}

// Why `ruta` is not removed: anything but a regular file of this user (a
// colleague's file is never taken away, whatever its permissions), or one
// of this user's without write permission.
QString MotivoBorrar(const QString &ruta)
{
    if (const QString motivo = plat::MotivoAjeno(ruta); !motivo.isEmpty()) return motivo;
    return Motivo(ruta, false);
}

QString Linea(const QString &ruta, const QString &motivo)
{
    return QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + motivo;
}

// What keeps the program from putting the file `nombre` into `carpeta`:
// one line for each entry of that name, in any letter case, that stands in
// the way, naming it and why. The entry of that very spelling is written
// over when `seEscribe` (and must be a file this user may write, whoever's
// it is); every other one is removed (and must be a file of this user).
// Such an entry stays, and the table it belongs to is neither written nor
// given an index beside it.
QStringList Impiden(const QString &carpeta, const QString &nombre, bool seEscribe)
{
    QStringList r;
    for (const QString &v : Variantes(carpeta, nombre)) {
        const bool escrita = seEscribe && QFileInfo(v).fileName() == nombre;
        if (const QString motivo = escrita ? Motivo(v, false) : MotivoBorrar(v); !motivo.isEmpty())
            r << Linea(v, motivo);
    }
    return r;
}

// One table of a folder copy: its data file and its production index go
// together, so that no index is left beside a table it does not belong to.
// A file of another kind is a unit of its own.
struct UnidadCopia
{
    QString base;          // the name in lower case, without ".dbf" or ".mdx" for a table
    bool tabla = false;    // a .dbf with its index
    bool conDatos = false; // a table whose .dbf the source has (readable or not)
    QStringList nombres;   // the names written, in lower case, the index first
    QStringList origenes;  // the files read, in the same order
    QStringList malos;     // files of the source that cannot be read: named
};

// The units of a copy from the entries `archivos` of a folder. With
// `soloTablas` only tables are taken, and an index without its table is
// left out. An entry that is no regular file (nor a link to one) is named
// when it would be copied.
std::vector<UnidadCopia> UnidadesCopia(const QFileInfoList &archivos, bool soloTablas)
{
    std::vector<UnidadCopia> unidades;
    auto unidad = [&unidades](const QString &base, bool tabla) -> UnidadCopia & {
        for (UnidadCopia &u : unidades)
            if (u.base == base && u.tabla == tabla) return u;
        unidades.push_back({base, tabla, false, {}, {}, {}});
        return unidades.back();
    };
    for (const QFileInfo &f : archivos) {
        const QString nombre = f.fileName().toLower();
        const bool dbf = nombre.endsWith(QLatin1String(".dbf")), mdx = nombre.endsWith(QLatin1String(".mdx"));
        if (soloTablas && !dbf && !mdx) continue;
        UnidadCopia &u = dbf || mdx ? unidad(nombre.chopped(4), true) : unidad(nombre, false);
        if (u.nombres.contains(nombre)) continue; // the same name in another letter case: the first
        if (dbf) u.conDatos = true;
        if (const QString motivo = Motivo(f.absoluteFilePath(), true); !motivo.isEmpty()) {
            u.malos << Linea(f.absoluteFilePath(), motivo);
            continue;
        }
        const qsizetype en = mdx ? 0 : u.nombres.size();
        u.nombres.insert(en, nombre);
        u.origenes.insert(en, f.absoluteFilePath());
    }
    // An index alone belongs to no table that is copied.
    std::erase_if(unidades, [](const UnidadCopia &u) { return u.tabla && !u.conDatos; });
    return unidades;
}

// The names a unit writes: its files, and the index of a table that comes
// without one (removed so that no old index stays beside the new table).
QStringList NombresDeUnidad(const UnidadCopia &u)
{
    QStringList n = u.nombres;
    if (u.tabla && !n.contains(u.base + QStringLiteral(".mdx"))) n.prepend(u.base + QStringLiteral(".mdx"));
    return n;
}

// Whether the units may be copied into `destino`: no source file unreadable
// and no name of the destination that may not be replaced; those are named
// in `aviso`, headed by `SNoCopiaDepart`.
bool PuedeCopiarUnidades(const std::vector<UnidadCopia> &unidades, const QString &destino, QString *aviso)
{
    QStringList impiden;
    for (const UnidadCopia &u : unidades) {
        impiden << u.malos;
        for (const QString &n : NombresDeUnidad(u))
            impiden << Impiden(destino, n, u.nombres.contains(n));
    }
    if (impiden.isEmpty()) return true;
    if (aviso)
        *aviso = MensajeF(txt::Otros::SNoCopiaDepart, {QDir::toNativeSeparators(destino)}) +
                 QStringLiteral("\n\n") + impiden.join(QLatin1Char('\n'));
    return false;
}

// The whole of a file of a unit. A table is read whole under its lock, so
// that a session of the department tool writing it meanwhile (its counts
// and totals) is never caught halfway.
bool LeeDeUnidad(const QString &origen, QByteArray &datos, QString *error)
{
    if (!origen.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        return plat::LeeArchivo(origen, datos, error);
    return plat::dbf::LeeTablaEntera(origen, datos, error);
}

// Whether a folder the program is about to write or read whole is whole:
// what a write of its tables killed half way left there is completed or
// taken back first, as any program that opens the folder does. False, and
// why in `aviso`, when a set of them stays half written (another user's,
// or one this user cannot complete).
bool CarpetaEntera(const QString &carpeta, QString *aviso)
{
    plat::BorraRestosEscritura(carpeta);
    const QStringList pendientes = plat::ConjuntosPendientes(carpeta);
    if (pendientes.isEmpty()) return true;
    if (aviso)
        *aviso = MensajeF(txt::Otros::SPendienteDepart,
                          {QDir::toNativeSeparators(carpeta), QDir::toNativeSeparators(pendientes.front())});
    return false;
}

// Writes the files `archivos` (name and content) into `destino` as one set
// (plat::EscrituraConjunto): every one or none, whatever happens on the
// way, the program killed included. The same names in other letter cases
// go, and so do the names of `quitar` (in any letter case). False, and why
// in `aviso`: nothing changed (SNoEscribeCopiaDepart), or the set decided
// and some file not in place yet, which the next opener puts there
// (SNoVuelveCopiaDepart).
bool EscribeJuntos(const std::vector<std::pair<QString, QByteArray>> &archivos, const QStringList &quitar,
                   const QString &destino, QString *aviso)
{
    plat::EscrituraConjunto conjunto(destino);
    QStringList escritos;
    for (const auto &[nombre, datos] : archivos) {
        conjunto.Pon(nombre, datos);
        escritos << nombre;
    }
    for (const QString &n : escritos + quitar)
        for (const QString &v : Variantes(destino, n)) {
            const QString nombre = QFileInfo(v).fileName();
            if (!escritos.contains(nombre)) conjunto.Quita(nombre);
        }
    QString error;
    const plat::EscrituraConjunto::Resultado r = conjunto.Escribe(&error);
    if (r == plat::EscrituraConjunto::Resultado::Escrito) return true;
    const QString visible = QDir::toNativeSeparators(destino);
    if (aviso)
        *aviso = (r == plat::EscrituraConjunto::Resultado::Pendiente
                      ? MensajeF(txt::Otros::SNoVuelveCopiaDepart, {visible})
                      : MensajeF(txt::Otros::SNoEscribeCopiaDepart, {visible})) +
                 QStringLiteral("\n\n") + error;
    return false;
}

// Copies the units into `destino` whole or not at all: every source file is
// read first (a table whole under its lock), and one that cannot be read
// (another program holds it beyond the wait) leaves the folder as it was;
// then they are written as one set, which waits for every table it
// replaces as the reads wait (within the time of the act). Refused, before
// anything is written, when a name of the destination may not be replaced
// (named, headed by SNoCopiaDepart), and when the destination holds a set
// left half written that cannot be completed. The names written go to
// `copiadas`.
bool CopiaUnidades(const std::vector<UnidadCopia> &unidades, const QString &destino, QString *aviso,
                   QStringList *copiadas = nullptr)
{
    if (!CarpetaEntera(destino, aviso) || !PuedeCopiarUnidades(unidades, destino, aviso)) return false;
    const QString visible = QDir::toNativeSeparators(destino);
    // Everything read before anything is written.
    std::vector<std::pair<QString, QByteArray>> archivos;
    QStringList ilegibles, quitar;
    for (const UnidadCopia &u : unidades) {
        for (qsizetype i = 0; i < u.nombres.size(); ++i) {
            QString error;
            archivos.emplace_back(u.nombres[i], QByteArray());
            if (!LeeDeUnidad(u.origenes[i], archivos.back().second, &error)) ilegibles << Linea(u.origenes[i], error);
        }
        // The index of a table that comes without one: no old index stays
        // beside the new table.
        for (const QString &n : NombresDeUnidad(u))
            if (!u.nombres.contains(n)) quitar << n;
    }
    if (!ilegibles.isEmpty()) {
        if (aviso)
            *aviso = MensajeF(txt::Otros::SNoLeeCopiaDepart, {visible}) + QStringLiteral("\n\n") +
                     ilegibles.join(QLatin1Char('\n'));
        return false;
    }
    if (!EscribeJuntos(archivos, quitar, destino, aviso)) return false;
    if (copiadas)
        for (const UnidadCopia &u : unidades)
            *copiadas << u.nombres;
    return true;
}

bool MismaCarpeta(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// What a subject is called in the folder: its name, " (", level, " - ",
// course, " )"; the abbreviation when no subject name has it.
std::string TextoAsignatura(const AsigDepartRec &d)
{
    const std::int32_t n = BuscaNomAsg(d.ASIG, -1);
    const std::string nombre =
        n >= 0 && n < MaxNomAsg && n != IdVacio ? Texto(ListaNomAsg[n].NOMBRE) : Texto(d.ASIG);
    return nombre + " (" + Texto(d.NIVEL) + " - " + Texto(d.CURSO) + " )";
}

bool EsCodigoCuadro(char c)
{
    return std::strchr(".pxzoad", c) != nullptr || (c >= '1' && c <= '9');
}

} // namespace

QString CarpetaDepartamentos()
{
    return plat::CarpetaReal(plat::Une(plat::DirPrograma(), QStringLiteral("Departamentos")));
}

void CompletaCarpetaDepart()
{
    const QString carpeta = plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("Departamentos")));
    if (QFileInfo(carpeta).isDir()) plat::BorraRestosEscritura(carpeta);
}

bool ExportaDepart(const QString &departamento, QString *error, int *lineasExportadas)
{
    const std::string depto = Depto(departamento);
    // The active lines of the department in the order of their numbers. A
    // folder without them still carries the teachers' availability to the
    // department and back.
    std::vector<int> lineas;
    for (int s : LineasEnOrden()) {
        const AsigDepartRec &d = ListaAsigDepart[s];
        if (d.MARCA && SinBlancosFinales(Texto(d.DEPART)) == depto) lineas.push_back(s);
    }
    if (lineasExportadas) *lineasExportadas = static_cast<int>(lineas.size());
    const QString carpeta = CarpetaDepartamentos();
    if (carpeta.isEmpty()) {
        if (error) *error = Mensaje(txt::Otros::SErrCarpetaDepart);
        return false;
    }
    // The folder is written whole or not at all: a table of it that stays
    // as it was would be copied beside the new ones.
    if (!CarpetaEntera(carpeta, error)) return false;
    QStringList impiden;
    for (int i = 0; i < 4; ++i) {
        const QString tabla = QString::fromLatin1(kTablasCarpeta[i]);
        impiden << Impiden(carpeta, tabla + QStringLiteral(".dbf"), true);
        impiden << Impiden(carpeta, tabla + QStringLiteral(".mdx"), !IndicesCarpeta(i).empty());
    }
    if (!impiden.isEmpty()) {
        if (error)
            *error = Mensaje(txt::Otros::SNoEscribeDepart) + QStringLiteral("\n\n") +
                     impiden.join(QLatin1Char('\n'));
        return false;
    }
    const int lugares = std::clamp(2 * NDias * NHoras, 0, kCeldasCuadro);
    // The tables are made apart and put into the folder together, waiting
    // for a session of the department tool that works on them there.
    plat::dbf::PlazoEspera plazo;
    QTemporaryDir aparte;
    const QString nueva = aparte.path();
    if (!aparte.isValid()) {
        if (error) *error = MensajeF(txt::Otros::SErrEscribeDepart, {aparte.errorString()}, kAvisoLargo);
        return false;
    }
    try {
        for (int i = 0; i < 4; ++i) {
            const QString nombre = QString::fromLatin1(kTablasCarpeta[i]);
            plat::CreaTabla(nueva, nombre + QStringLiteral(".dbf"), CamposCarpeta(i), IndicesCarpeta(i),
                            plat::ArchivoIndice::Produccion);
        }
        {
            plat::Tabla t(nueva, QStringLiteral("Depart.dbf"));
            t.Open();
            t.Append();
            t.FieldByName(QStringLiteral("DEPART")).SetAsAnsi(depto);
            t.FieldByName(QStringLiteral("NDIAS")).SetAsInteger(NDias);
            t.FieldByName(QStringLiteral("NHORAS")).SetAsInteger(NHoras);
            t.FieldByName(QStringLiteral("USARMH")).SetAsInteger(MediasHoras ? 1 : 0);
            for (int k = 1; k <= 20; ++k)
                t.FieldByName(QStringLiteral("HORA%1").arg(k))
                    .SetAsAnsi(Texto(TextosHoras[2 * (k - 1)].TEXTOHOR));
            t.Post();
        }
        {
            plat::Tabla t(nueva, QStringLiteral("asigdepart.dbf"));
            t.Open();
            for (int s : lineas) {
                const AsigDepartRec &d = ListaAsigDepart[s];
                const double horas = CuentaMediasHoras(d.NHORAS) * 0.5;
                t.Append();
                t.FieldByName(QStringLiteral("ASIG")).SetAsAnsi(Texto(d.ASIG));
                t.FieldByName(QStringLiteral("ASIGTEXT")).SetAsAnsi(TextoAsignatura(d));
                t.FieldByName(QStringLiteral("NIVEL")).SetAsAnsi(Texto(d.NIVEL));
                t.FieldByName(QStringLiteral("CURSO")).SetAsAnsi(Texto(d.CURSO));
                t.FieldByName(QStringLiteral("NGRUPOS")).SetAsInteger(d.NGRUPOS);
                t.FieldByName(QStringLiteral("NHORAS")).SetAsFloat(horas);
                t.FieldByName(QStringLiteral("NGRUPOSUSADOS")).SetAsInteger(0);
                t.FieldByName(QStringLiteral("THORAS")).SetAsFloat(d.NGRUPOS * horas);
                t.Post();
            }
        }
        // The teachers of the department, by abbreviation.
        std::vector<int> profes;
        for (int i = 0; ListaProf && i < std::min(NProf, MaxProf); ++i)
            if (ListaProf[i].ID == i && SinBlancosFinales(Texto(ListaProf[i].DEPART)) == depto)
                profes.push_back(i);
        std::stable_sort(profes.begin(), profes.end(),
                         [](int a, int b) { return Texto(ListaProf[a].ABREV) < Texto(ListaProf[b].ABREV); });
        {
            plat::Tabla t(nueva, QStringLiteral("Profe.dbf"));
            t.Open();
            for (int p : profes) {
                const ProfRec &r = ListaProf[p];
                // The teacher's own codes go out, so that what the department
                // does not touch comes back as it was; the places past 200 of a
                // long week in CUAD2.
                std::string codigos(std::size_t(lugares), '.');
                for (int i = 0; i < lugares; ++i)
                    if (r.CUAD[i] != '\0') codigos[std::size_t(i)] = r.CUAD[i];
                t.Append();
                t.FieldByName(QStringLiteral("NOMBRE")).SetAsAnsi(Texto(r.NOMBRE));
                t.FieldByName(QStringLiteral("ABREV")).SetAsAnsi(Texto(r.ABREV));
                t.FieldByName(QStringLiteral("THORAS")).SetAsFloat(0);
                t.FieldByName(QStringLiteral("DEPART")).SetAsAnsi(depto);
                t.FieldByName(QStringLiteral("CUAD1"))
                    .SetAsAnsi(std::string_view(codigos).substr(0, kLugaresCuad1));
                t.FieldByName(QStringLiteral("CUAD2"))
                    .SetAsAnsi(lugares > kLugaresCuad1 ? std::string_view(codigos).substr(kLugaresCuad1)
                                                       : std::string_view());
                t.Post();
            }
        }
        {
            plat::Tabla t(nueva, QStringLiteral("AsigDeProf.dbf"));
            t.Open();
            for (int p : profes)
                for (int s : lineas) {
                    const AsigDepartRec &d = ListaAsigDepart[s];
                    t.Append();
                    t.FieldByName(QStringLiteral("PROF")).SetAsAnsi(Texto(ListaProf[p].ABREV));
                    t.FieldByName(QStringLiteral("ASIG")).SetAsAnsi(Texto(d.ASIG));
                    t.FieldByName(QStringLiteral("ASIGTEXT")).SetAsAnsi(TextoAsignatura(d));
                    t.FieldByName(QStringLiteral("NIVEL")).SetAsAnsi(Texto(d.NIVEL));
                    t.FieldByName(QStringLiteral("CURSO")).SetAsAnsi(Texto(d.CURSO));
                    t.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger(0);
                    t.FieldByName(QStringLiteral("THORASPROF")).SetAsFloat(0);
                    t.FieldByName(QStringLiteral("NGRUPOSSIN")).SetAsInteger(0);
                    t.Post();
                }
        }
    } catch (const plat::ErrorTabla &e) {
        if (error) *error = MensajeF(txt::Otros::SErrEscribeDepart, {e.Texto()}, kAvisoLargo);
        return false;
    }
    std::vector<std::pair<QString, QByteArray>> archivos;
    QStringList quitar;
    for (const char *tabla : kTablasCarpeta)
        quitar << QString::fromLatin1(tabla) + QStringLiteral(".dbf") << QString::fromLatin1(tabla) + QStringLiteral(".mdx");
    for (const QString &n : QDir(nueva).entryList(QDir::Files, QDir::Name)) {
        QString fallo;
        archivos.emplace_back(n, QByteArray());
        if (!plat::LeeArchivo(QDir(nueva).filePath(n), archivos.back().second, &fallo)) {
            if (error) *error = MensajeF(txt::Otros::SErrEscribeDepart, {fallo}, kAvisoLargo);
            return false;
        }
    }
    return EscribeJuntos(archivos, quitar, carpeta, error);
}

CopiaDepart CopiaCarpetaDepart(const QString &destino, QString *aviso, ReemplazoDepart reemplazo)
{
    const QString carpeta = CarpetaDepartamentos();
    if (MismaCarpeta(destino, carpeta)) return CopiaDepart::MismaCarpeta;
    if (reemplazo == ReemplazoDepart::Preguntar)
        for (const char *tabla : kTablasCarpeta)
            for (const QString &v : Variantes(destino, QString::fromLatin1(tabla) + QStringLiteral(".dbf")))
                if (QFileInfo(v).isFile()) return CopiaDepart::ConTablas;
    // One act: the tables of both folders waited for within its time.
    plat::dbf::PlazoEspera plazo;
    if (!CarpetaEntera(carpeta, aviso)) return CopiaDepart::Incompleta;
    const std::vector<UnidadCopia> unidades = UnidadesCopia(QDir(carpeta).entryInfoList(QDir::Files), false);
    return CopiaUnidades(unidades, destino, aviso) ? CopiaDepart::Hecha : CopiaDepart::Incompleta;
}

ResultadoImportaDepart ImportaDepart(const QString &departamento, const QString &origen)
{
    ResultadoImportaDepart r;
    // One act: every table it reads or replaces, in either folder, is
    // waited for within its time.
    plat::dbf::PlazoEspera plazo;
    const QString carpeta = CarpetaDepartamentos();
    // The tables read: all of the department folder, or, when a folder was
    // chosen, those copied from it. A table the copy did not replace is
    // never read for the department's answer.
    auto seLee = [](const QStringList *copiadas, const char *tabla) {
        return !copiadas || copiadas->contains(QString::fromLatin1(tabla).toLower() + QStringLiteral(".dbf"));
    };
    QStringList copiadas;
    const QStringList *leidas = nullptr;
    auto noCopiada = [&r] {
        r.estado = ResultadoImportaDepart::NoCopiada;
        r.detalle += QStringLiteral("\n\n") + Mensaje(txt::Otros::SNadaImportadoDepart);
        return r;
    };
    // The department folder chosen as the source is read where it is: a
    // copy onto itself would empty its files.
    const bool copia = !origen.isEmpty() && !MismaCarpeta(origen, carpeta);
    // What a write of either folder killed half way left there is completed
    // or taken back first, as any program that opens the folder does.
    if (!CarpetaEntera(copia ? origen : carpeta, &r.detalle)) return noCopiada();
    if (!origen.isEmpty()) {
        if (!plat::HayEntrada(plat::BuscaArchivo(plat::Une(origen, QStringLiteral("AsigDeProf.dbf"))))) {
            r.estado = ResultadoImportaDepart::SinDatos;
            return r;
        }
        if (copia) {
            if (carpeta.isEmpty()) {
                r.estado = ResultadoImportaDepart::NoCopiada;
                r.detalle = Mensaje(txt::Otros::SErrCarpetaDepart);
                return r;
            }
            const auto entradas = QDir(origen).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                             QDir::NoDotAndDotDot);
            // The tables are read together: a copy that stops half way would
            // leave new tables beside old ones for the next import or export.
            if (!CopiaUnidades(UnidadesCopia(entradas, true), carpeta, &r.detalle, &copiadas)) return noCopiada();
            leidas = &copiadas;
        }
    }
    // Whatever stands at a table's name is opened, so that anything but a
    // table is named; nothing at all is no table.
    auto hay = [&carpeta](const char *tabla) {
        return plat::HayEntrada(plat::RutaTabla(carpeta, QString::fromLatin1(tabla)));
    };
    if (carpeta.isEmpty() || !seLee(leidas, "AsigDeProf") || !hay("AsigDeProf.dbf")) {
        r.estado = ResultadoImportaDepart::SinDatos;
        return r;
    }

    // Everything is read before anything changes: a damaged table changes nothing.
    struct GruposProf
    {
        std::string prof, asig, nivel, curso;
        int grupos;
    };
    struct CodigosProf
    {
        std::string abrev, cuad1, cuad2;
    };
    std::vector<GruposProf> grupos;
    std::vector<CodigosProf> codigos;
    int diasCarpeta = -1, horasCarpeta = -1;
    const std::string depto = Depto(departamento);
    try {
        {
            plat::Tabla t(carpeta, QStringLiteral("AsigDeProf.dbf"));
            t.Open();
            for (t.First(); !t.Eof(); t.Next()) {
                GruposProf g{t.FieldByName(QStringLiteral("PROF")).AsAnsi(),
                             t.FieldByName(QStringLiteral("ASIG")).AsAnsi(),
                             t.FieldByName(QStringLiteral("NIVEL")).AsAnsi(),
                             t.FieldByName(QStringLiteral("CURSO")).AsAnsi(),
                             limites::Acotado(t.FieldByName(QStringLiteral("NGRUPOSPROF")).AsInteger(), 0,
                                              limites::kMaxGruposProfesor)};
                if (!g.prof.empty() && g.grupos != 0) grupos.push_back(std::move(g));
            }
        }
        if (seLee(leidas, "Profe") && hay("Profe.dbf")) {
            plat::Tabla t(carpeta, QStringLiteral("Profe.dbf"));
            t.Open();
            for (t.First(); !t.Eof(); t.Next())
                if (SinBlancosFinales(t.FieldByName(QStringLiteral("DEPART")).AsAnsi()) == depto)
                    codigos.push_back({t.FieldByName(QStringLiteral("ABREV")).AsAnsi(),
                                       t.FieldByName(QStringLiteral("CUAD1")).AsAnsi(),
                                       t.FieldByName(QStringLiteral("CUAD2")).AsAnsi()});
        }
        if (seLee(leidas, "Depart") && hay("Depart.dbf")) {
            plat::Tabla t(carpeta, QStringLiteral("Depart.dbf"));
            t.Open();
            t.First();
            if (!t.Eof()) {
                diasCarpeta = t.FieldByName(QStringLiteral("NDIAS")).AsInteger();
                horasCarpeta = t.FieldByName(QStringLiteral("NHORAS")).AsInteger();
            }
        }
    } catch (const plat::ErrorTabla &e) {
        r.estado = ResultadoImportaDepart::Danada;
        r.detalle = e.Texto();
        return r;
    }

    // The group counts into the department's active lines.
    const std::vector<int> orden = LineasEnOrden();
    for (const GruposProf &g : grupos)
        for (int s : orden) {
            AsigDepartRec &d = ListaAsigDepart[s];
            if (!d.MARCA || SinBlancosFinales(Texto(d.DEPART)) != depto || Texto(d.ASIG) != g.asig ||
                Texto(d.NIVEL) != g.nivel || Texto(d.CURSO) != g.curso)
                continue;
            int k = 0;
            while (k < 10 && Texto(d.PR[k]) != g.prof)
                ++k;
            if (k == 10) {
                k = 0;
                while (k < 10 && !Texto(d.PR[k]).empty())
                    ++k;
                if (k == 10) continue; // ten other teachers: the next line
                Pon(d.PR[k], g.prof);
                d.IdPR[k] = ProfesorDe(g.prof);
            }
            // As the line's row would be read: a count only for a known teacher.
            d.NGR[k] = d.IdPR[k] != IdVacio ? g.grupos : 0;
            ++r.grupos;
            if (std::find(r.lineas.begin(), r.lineas.end(), s) == r.lineas.end()) r.lineas.push_back(s);
            break;
        }

    // The teachers' availability, when the folder's week is the data set's.
    if (diasCarpeta >= 0 && (diasCarpeta != NDias || horasCarpeta != NHoras)) {
        r.semanaDistinta = !codigos.empty();
        codigos.clear();
    }
    const int lugares = std::clamp(2 * NDias * NHoras, 0, kCeldasCuadro);
    std::vector<int> cambiados;
    for (const CodigosProf &c : codigos) {
        const std::int32_t p = ProfesorDe(c.abrev);
        if (p == IdVacio) continue;
        ProfRec &prof = ListaProf[p];
        for (int i = 0; i < std::min<int>(int(c.cuad1.size()), std::min(lugares, kLugaresCuad1)); ++i)
            if (EsCodigoCuadro(c.cuad1[std::size_t(i)])) prof.CUAD[i] = c.cuad1[std::size_t(i)];
        for (int j = 0; j < int(c.cuad2.size()) && kLugaresCuad1 + j < lugares; ++j)
            if (EsCodigoCuadro(c.cuad2[std::size_t(j)]))
                prof.CUAD[kLugaresCuad1 + j] = c.cuad2[std::size_t(j)];
        // Without half hours both halves of an hour hold its code, as the
        // preference editor keeps them: the first half's code gives the
        // whole hour, whatever the folder holds in the second.
        if (!MediasHoras)
            for (int i = 0; i + 1 < lugares; i += 2)
                prof.CUAD[i + 1] = prof.CUAD[i];
        cambiados.push_back(p);
        ++r.cuadros;
    }
    // The working teacher table mirrors the grids.
    if (DataMod && !cambiados.empty()) {
        try {
            Compuerta compuerta(DataMod->ActualizandoTablas);
            Compuerta masiva(DataMod->CargaMasiva);
            plat::Tabla &principal = DataMod->TablaProf;
            plat::Tabla prof(principal.DatabaseName(), principal.TableName());
            prof.SetIndexName(QStringLiteral("ABREV"));
            prof.Open();
            for (int p : cambiados) {
                if (!prof.FindKey({plat::DesdeAnsi(Texto(ListaProf[p].ABREV))})) continue;
                const std::string_view cuad(ListaProf[p].CUAD, std::size_t(lugares));
                prof.Edit();
                prof.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(cuad.substr(0, kLugaresCuad1));
                prof.FieldByName(QStringLiteral("CUAD2"))
                    .SetAsAnsi(lugares > kLugaresCuad1 ? cuad.substr(kLugaresCuad1) : std::string_view());
                prof.Post();
            }
        } catch (const plat::ErrorTabla &) {
            // The grids are in memory; the table is written again from it
            // whenever the data set's windows are made.
        }
    }

    if (r.grupos == 0 && r.cuadros == 0) {
        r.estado = ResultadoImportaDepart::NadaDelDepart;
        return r;
    }
    DatosModificados = 1;
    CambiosEnDatos = 1;
    Regenerado = 0;
    return r;
}
