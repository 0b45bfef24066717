#include "fuzz/arneses.h"

#include "core/archivo_datos.h"
#include "core/comentarios.h"
#include "core/config.h"
#include "core/limites.h"
#include "engine/carga.h"
#include "core/solucion_antigua.h"
#include "engine/regenera.h"
#include "engine/soluciones.h"
#include "engine/valora.h"
#include "core/modelo.h"
#include "platform/codepage.h"
#include "platform/dbf/mdx.h"
#include "platform/dbf/tabla.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace arnes {
namespace {

using limites::kMaxAlumnos;
using limites::kMaxCuentaDepart;
using limites::kMaxEstiloFondo;
using limites::kMaxGruposProfesor;
using limites::kMaxHorasDia;
using limites::kMaxLinea;

// ---------------------------------------------------------------------------
// Where the harnesses work.

const QTemporaryDir &Carpeta()
{
    static const QTemporaryDir carpeta;
    return carpeta;
}

// The messages a reader gives about a damaged input are answered as a user
// who presses the default button would, and not printed: a fuzz target meets
// thousands of them a minute.
class SinMensajes final : public plat::Interaccion
{
public:
    int Caja(const QString &, const QString &, plat::Icono, plat::Botones botones, int porDefecto) override
    {
        return porDefecto ? porDefecto : plat::PrimeraRespuesta(botones);
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }
};

// The program folder points at the harnesses' folder while one runs, and its
// messages go unprinted.
class EnCarpeta
{
public:
    EnCarpeta() : antes_(plat::DirPrograma()), actualAntes_(plat::DirActual()), interaccionAntes_(&plat::Ui())
    {
        plat::FijaDirPrograma(Carpeta().path());
        plat::FijaInteraccion(&silencio_);
    }
    ~EnCarpeta()
    {
        plat::FijaInteraccion(interaccionAntes_);
        plat::FijaDirPrograma(antes_);
        plat::FijaDirActual(actualAntes_);
    }

private:
    QString antes_, actualAntes_;
    plat::Interaccion *interaccionAntes_;
    SinMensajes silencio_;
};

bool Escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

template <std::size_t N> bool Terminado(const char (&campo)[N])
{
    return std::memchr(campo, 0, N) != nullptr;
}

QString Fallo(const char *que, long long donde = -1)
{
    QString t = QString::fromUtf8(que);
    if (donde >= 0) t += QStringLiteral(" (%1)").arg(donde);
    return t;
}

qsizetype PrimeraDiferencia(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return n;
}

// ---------------------------------------------------------------------------
// The data file.

void ReservaModelo()
{
    if (!ListaAsig && ReservaMemoria() != 1) std::abort();
}

bool IdValido(std::int32_t id, std::int32_t capacidad)
{
    return (id >= 0 && id < capacidad) || id == IdVacio || id == IdVarios;
}

// Every occupied slot of a grid names a placed session that covers it.
QString CompruebaOcupacion(const std::int32_t *o, int celdas, const char *que)
{
    for (int c = 0; c < celdas; ++c) {
        const std::int32_t v = o[c];
        if (v == -1) continue;
        if (v < 0 || v > UltimaSesion) return Fallo(que, c);
        const SesionRec &s = Pila[v];
        if (s.Inicio < 0 || c < s.Inicio || c >= std::int64_t(s.Inicio) + s.Duracion) return Fallo(que, c);
    }
    return {};
}

// What the reader promises of a data set it loaded.
QString CompruebaModelo()
{
    if (NDias < 1 || NDias > 7 || NHoras < 1 || NHoras > kMaxHorasDia) return Fallo("days or hours out of range");
    if (NNomAsg < 0 || NNomAsg > MaxNomAsg || NGrup < 0 || NGrup > MaxGrup || NProf < 0 || NProf > MaxProf ||
        NAula < 0 || NAula > MaxAula || NAsig < 0 || NAsig > MaxAsig || NAsigProf < 0 || NAsigProf > MaxAsigProf ||
        NAsigDepart < 0 || NAsigDepart > MaxAsigDepart || UltimaSesion < -1 || UltimaSesion >= MaxSesiones ||
        NTextosLibres < 0 || NTextosLibres > MaxTextosLibres)
        return Fallo("a count beyond its capacity");
    if (MaxHoras < 0 || MaxHoras > kMaxHorasDia || MinHoras < 0 || MinHoras > kMaxHorasDia)
        return Fallo("default daily hours out of range");
    const int usadas = NDias * NHoras * 2;

    for (int i = 0; i < NNomAsg; ++i) {
        const NomAsgRec &r = ListaNomAsg[i];
        if (!IdValido(r.ID, MaxNomAsg)) return Fallo("subject name id", i);
        if (!Terminado(r.NOMBRE) || !Terminado(r.ABREV) || !Terminado(r.ABREV8))
            return Fallo("subject name text not ended", i);
        if (r.ESTILOFOND < 0 || r.ESTILOFOND > kMaxEstiloFondo || (r.ACTIV != 0 && r.ACTIV != 1))
            return Fallo("subject name style or activity", i);
    }
    const struct
    {
        ProfRec *lista;
        int cuenta, capacidad;
        char tipo;
    } recursos[] = {{ListaGrup, NGrup, MaxGrup, 'G'}, {ListaProf, NProf, MaxProf, 'P'}, {ListaAula, NAula, MaxAula, 'A'}};
    for (const auto &t : recursos)
        for (int i = 0; i < t.cuenta; ++i) {
            const ProfRec &r = t.lista[i];
            if (!IdValido(r.ID, t.capacidad)) return Fallo("resource id", i);
            if (!Terminado(r.ABREV) || !Terminado(r.PREF) || !Terminado(r.DEPART)) return Fallo("resource text not ended", i);
            if (t.tipo == 'G' ? !Terminado(r.TURNO) || !Terminado(r.NIVEL) || !Terminado(r.CURSO) ||
                                    !Terminado(r.GRUPO) || !Terminado(r.TUTOR)
                              : !Terminado(r.NOMBRE))
                return Fallo("resource name not ended", i);
            if (r.N < 0 || r.N > kMaxLinea) return Fallo("resource line number", i);
            if (t.tipo == 'P' &&
                (r.MAXHDIA < 0 || r.MAXHDIA > kMaxHorasDia || r.MINHDIA < 0 || r.MINHDIA > kMaxHorasDia))
                return Fallo("teacher daily hours out of range", i);
            if (t.tipo != 'P' && (r.MAXALUM < 0 || r.MAXALUM > kMaxAlumnos)) return Fallo("pupils out of range", i);
            if (r.ID == IdVacio) continue;
            const std::int32_t *o = t.tipo == 'G' ? OcupGrup(i) : t.tipo == 'P' ? OcupProf(i) : OcupAula(i);
            for (int capa = 0; capa < (t.tipo == 'A' ? kCapasAula : 1); ++capa)
                if (QString f = CompruebaOcupacion(o + capa * kCeldasCuadro, usadas, "occupancy without its session");
                    !f.isEmpty())
                    return f;
        }
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &r = ListaAsig[i];
        bool textos = Terminado(r.ASIG) && Terminado(r.GRUP) && Terminado(r.PROF) && Terminado(r.ACTIV) &&
                      Terminado(r.NHORAS) && Terminado(r.SESI) && Terminado(r.SESICON) && Terminado(r.PREF);
        for (const auto &a : r.AULA)
            textos = textos && Terminado(a);
        if (!textos) return Fallo("subject entry text not ended", i);
        if (!IdValido(r.ID, MaxAsig) || !IdValido(r.IdNomAsg, MaxNomAsg) || !IdValido(r.IdGrup, MaxGrup) ||
            !IdValido(r.IdProf, MaxProf) || !IdValido(r.IdAula, MaxAula) || !IdValido(r.IdActiv, MaxNomAsg))
            return Fallo("subject entry id", i);
        if (r.NALUM < 0 || r.NALUM > kMaxAlumnos) return Fallo("subject entry pupils", i);
    }
    for (int i = 0; i < NAsigProf; ++i) {
        const AsigProfRec &r = ListaAsigProf[i];
        bool textos = Terminado(r.ASIG) && Terminado(r.NIVEL) && Terminado(r.CURSO);
        for (const auto &p : r.PR)
            textos = textos && Terminado(p);
        if (!textos) return Fallo("teacher pool text not ended", i);
    }
    for (int i = 0; i < NAsigDepart; ++i) {
        const AsigDepartRec &r = ListaAsigDepart[i];
        bool textos = Terminado(r.DEPART) && Terminado(r.ASIG) && Terminado(r.NIVEL) && Terminado(r.CURSO) &&
                      Terminado(r.NHORAS) && Terminado(r.SESI) && Terminado(r.TIPO) && Terminado(r.GRUPOS);
        for (int k = 0; k < 10; ++k)
            textos = textos && Terminado(r.PR[k]) && Terminado(r.GR[k]);
        if (!textos) return Fallo("department line text not ended", i);
        if (r.NGRUPOS < 0 || r.NGRUPOS > kMaxCuentaDepart || r.THORAS < 0 || r.THORAS > kMaxCuentaDepart)
            return Fallo("department line counts", i);
        for (std::int32_t n : r.NGR)
            if (n < 0 || n > kMaxGruposProfesor) return Fallo("department line groups per teacher", i);
    }
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        if (s.Duracion < 0) return Fallo("session length", i);
        if (s.Inicio != -1 && (s.Inicio < 0 || std::int64_t(s.Inicio) + s.Duracion > usadas))
            return Fallo("session placed outside the week", i);
        if (s.SigConectada < 0 || s.SigConectada > UltimaSesion) return Fallo("session ring", i);
    }
    for (int i = 0; i < NTextosLibres; ++i) {
        const TextoLibreRec &t = ListaTextosLibres[i];
        if (t.Celda < -1 || t.Celda >= kCeldasCuadro) return Fallo("free text cell", i);
        for (const auto &l : t.Lineas)
            if (!Terminado(l)) return Fallo("free text line not ended", i);
    }
    for (int i = 0; i < ComentariosEnUso(); ++i)
        if (!Terminado(ComentariosHorarios[i].Texto)) return Fallo("timetable comment not ended", i);
    return {};
}

// ---------------------------------------------------------------------------
// The configuration file.

template <std::size_t N> bool TextosTerminados(const char (&campos)[N][5])
{
    for (const auto &c : campos)
        if (!Terminado(c)) return false;
    return true;
}

bool FuenteValida(const FuenteRec &f)
{
    return Terminado(f.Nombre) && f.Tamano >= 1 && f.Tamano <= 1000 && (f.Estilo & ~0x0F) == 0;
}

QString CompruebaConfig()
{
    if (NDias < 1 || NDias > 7 || NHoras < 1 || NHoras > kMaxHorasDia) return Fallo("days or hours out of range");
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c < 0 || c > kMaxHorasDia) return Fallo("break out of range");
    if (MaxHoras < 0 || MaxHoras > kMaxHorasDia || MinHoras < 0 || MinHoras > kMaxHorasDia)
        return Fallo("daily hours out of range");
    if (!(MinutosRespaldo >= 1 && MinutosRespaldo <= 100000)) return Fallo("autosave minutes out of range");
    if (NombreRespaldo.isEmpty()) return Fallo("no autosave name");
    int i = 0;
    for (const ConfCelda *c : {&ConfCeldaGrupo, &ConfCeldaGrupos, &ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaAula,
                               &ConfCeldaAulas}) {
        const ConfCeldaRec &r = c->Rec;
        if (!TextosTerminados(r.CodCelda) || !TextosTerminados(r.CodCabecera)) return Fallo("layout code not ended", i);
        if (r.NLineas < 1 || r.NLineas > 10 || r.HoraDesde < 1 || r.HoraDesde > kMaxHorasDia || r.HoraHasta < 1 ||
            r.HoraHasta > kMaxHorasDia || r.Papel < 0 || r.Papel > 42 || (r.Orientacion != 0 && r.Orientacion != 1) ||
            r.Columnas < 1 || !std::isfinite(r.AnchoPapel) || !std::isfinite(r.AltoPapel) || r.AnchoPapel < 1 ||
            r.AltoPapel < 1 || r.CursorDia < 0 || r.CursorDia > 6 || r.CursorMitad < 0 || r.CursorMitad > 39)
            return Fallo("layout value out of range", i);
        for (float m : {r.MargenSup, r.MargenIzq, r.MargenInf, r.MargenDer})
            if (!std::isfinite(m) || m < 0) return Fallo("layout margin", i);
        for (const FuenteRec &f : c->Fuentes)
            if (!FuenteValida(f)) return Fallo("layout font", i);
        ++i;
    }
    for (const HoraRec &h : TextosHoras)
        if (!Terminado(h.Numero) || !Terminado(h.TEXTOHOR) || !Terminado(h.HORADESDE) || !Terminado(h.MINUTOS) ||
            h.LargoDesde != std::strlen(h.HORADESDE) || h.LargoMinutos != std::strlen(h.MINUTOS))
            return Fallo("hour texts");
    for (const auto &dia : EtiquetasCelda)
        for (const auto &e : dia)
            if (!Terminado(e)) return Fallo("cell label not ended");
    for (const char *t : {TituloHorario, TituloProfesor, TituloGrupo, TituloAula})
        if (!std::memchr(t, 0, 21)) return Fallo("title not ended");
    if (!FuenteValida(FuenteRejillaConf)) return Fallo("grid font");
    for (std::int32_t p : {PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter, PosSplitNomAsgPl, PosSplitCursosPl})
        if (p < 0) return Fallo("weight or splitter below 0");
    return {};
}

// ---------------------------------------------------------------------------
// The INI file.

// A text as the INI reader gives it back: no line end, no blanks around it,
// no pair of quotes around it.
std::string Limpio(std::string s)
{
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }), s.end());
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    while (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

using Valores = std::map<std::pair<std::string, std::string>, std::string>;

std::string Mayusculas(const std::string &s)
{
    return plat::MayusculasAnsi(s);
}

// Every value the file shows, by section and key in capitals: the first of
// duplicates, as the reader finds them.
Valores TodosLosValores(const plat::ArchivoIni &ini)
{
    Valores v;
    for (const QString &s : ini.Secciones())
        for (const QString &k : ini.Claves(s)) {
            const auto clave = std::pair{Mayusculas(plat::AAnsi(s)), Mayusculas(plat::AAnsi(k))};
            if (v.count(clave)) continue;
            if (const auto valor = ini.LeeAnsi(plat::AAnsi(s), plat::AAnsi(k))) v[clave] = *valor;
        }
    return v;
}

// ---------------------------------------------------------------------------
// The dBase table.

// What a field should read after a value was set through it, or nothing
// when the value was refused.
struct Puesto
{
    int campo;
    std::optional<QString> texto;
    std::optional<double> numero;
    std::optional<bool> logico;
};

// Sets every field of the row being edited; what each will read.
std::vector<Puesto> Rellena(plat::Tabla &t, double numero, const QString &texto)
{
    std::vector<Puesto> puestos;
    for (int i = 0; i < t.FieldCount(); ++i) {
        plat::Campo &c = t.Fields(i);
        Puesto p{i, {}, {}, {}};
        try {
            switch (c.Tipo()) {
            case plat::TipoCampo::Texto:
            case plat::TipoCampo::Fecha: {
                c.SetAsString(texto);
                std::string b = plat::AAnsi(texto).substr(0, std::size_t(c.Ancho()));
                while (!b.empty() && (b.back() == ' ' || b.back() == '\0'))
                    b.pop_back();
                p.texto = plat::DesdeAnsi(b);
                break;
            }
            case plat::TipoCampo::Logico:
                c.SetAsBoolean(numero > 0);
                p.logico = numero > 0;
                break;
            case plat::TipoCampo::EnteroCorto:
            case plat::TipoCampo::Entero:
            case plat::TipoCampo::Real: {
                c.SetAsFloat(numero);
                const std::string s = plat::dbf::FormateaNumero(numero, c.Ancho(), c.Decimales());
                if (s.empty()) return {{-1, QStringLiteral("a number refused by the formatter was stored"), {}, {}}};
                p.numero = plat::dbf::LeeNumero(s);
                break;
            }
            case plat::TipoCampo::Memo:
                // A memo text is kept whole, when the table has its memo
                // file; binary memos are refused.
                c.SetAsString(texto);
                p.texto = texto;
                break;
            default:
                c.SetAsString(texto);
                return {{-1, QStringLiteral("a field of an unknown type took a value"), {}, {}}};
            }
        } catch (const plat::ErrorTabla &e) {
            if (e.Texto().isEmpty()) return {{-1, QStringLiteral("a value refused without a message"), {}, {}}};
        }
        puestos.push_back(p);
    }
    return puestos;
}

QString Comprueba(plat::Tabla &t, const std::vector<Puesto> &puestos, const char *fila)
{
    for (const Puesto &p : puestos) {
        plat::Campo &c = t.Fields(p.campo);
        const QString que = QStringLiteral("%1 row, field %2: ").arg(QString::fromUtf8(fila), c.FieldName());
        if (p.texto && c.AsString() != *p.texto)
            return que + QStringLiteral("reads «%1», was set to «%2»").arg(c.AsString(), *p.texto);
        if (p.logico && c.AsBoolean() != *p.logico) return que + QStringLiteral("reads another truth value");
        if (p.numero && c.AsFloat() != *p.numero)
            return que + QStringLiteral("reads %1, was set to %2").arg(c.AsFloat()).arg(*p.numero);
    }
    return {};
}

// Reads every field of every row the cursor shows, as every type.
QString LeeFilas(plat::Tabla &t)
{
    int filas = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        ++filas;
        for (int i = 0; i < t.FieldCount(); ++i) {
            plat::Campo &c = t.Fields(i);
            (void)c.IsNull();
            (void)c.AsString();
            (void)c.Value();
            (void)c.AsBoolean();
            try {
                (void)c.AsInteger();
            } catch (const plat::ErrorTabla &e) {
                if (e.Texto().isEmpty()) return QStringLiteral("a text that is no number refused without a message");
            }
        }
        if (filas > t.RecordCount()) return QStringLiteral("more rows than the cursor counts");
    }
    if (filas != t.RecordCount()) return QStringLiteral("fewer rows than the cursor counts");
    return {};
}

// A table's production index file, when its header claims one, holds its
// rows as they are.
QString CompruebaIndice(const QString &dbf, const QString &mdx)
{
    QFile f(dbf);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("the table written cannot be read");
    const QByteArray d = f.readAll();
    plat::dbf::Estructura e;
    QString error;
    if (!plat::dbf::LeeEstructura(d.constData(), std::size_t(d.size()), std::uint64_t(d.size()), e, error))
        return QStringLiteral("the table written is damaged: ") + error;
    if (d[plat::dbf::kOffsetMarcaIndice] == 0) return {};
    QFile i(mdx);
    if (!i.open(QIODevice::ReadOnly)) return QStringLiteral("the header claims an index file that is not there");
    const plat::dbf::LecturaMdx l =
        plat::dbf::LeeMdx(i.readAll(), e.campos, {d.constData() + e.longCabecera, e.registros, e.longRegistro});
    if (l.estado != plat::dbf::LecturaMdx::Estado::AlDia)
        return QStringLiteral("the header claims an index file that does not hold the rows: ") + l.error;
    return {};
}

const QByteArray kMarcaMdx = QByteArrayLiteral("\n@@mdx@@\n");
const QByteArray kMarcaDbt = QByteArrayLiteral("\n@@dbt@@\n");

double NumeroDe(const QByteArray &entrada)
{
    double v = 1.5;
    if (entrada.size() >= 8) std::memcpy(&v, entrada.constData() + entrada.size() - 8, sizeof v);
    return v;
}

} // namespace

// ---------------------------------------------------------------------------

QString Datos(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    ArchivoDatos.clear();
    QString detalle;
    ResultadoLectura r = CargaDatos(entrada, &detalle);
    if (r != ResultadoLectura::Leido) {
        if (DatosCargados || NAsig || NGrup || NProf || NAula || NNomAsg || UltimaSesion > 0)
            return Fallo("a refused file left data in memory");
        if (r == ResultadoLectura::Danado && detalle.isEmpty()) return Fallo("damage refused without saying where");
        return {};
    }
    if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("as read: ") + f;
    // Written and read again, what was read settles within one round: the
    // current reader may mend once what an older one took as stored (the
    // groups a pool teacher was given, counted again from the placements).
    QByteArray escrito = SerializaDatos();
    for (int vuelta = 0;; ++vuelta) {
        r = CargaDatos(escrito, &detalle);
        if (r != ResultadoLectura::Leido) return QStringLiteral("what was written is refused: ") + detalle;
        if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("as written and read: ") + f;
        const QByteArray otra = SerializaDatos();
        if (otra == escrito) break;
        if (vuelta == 1)
            return QStringLiteral("what was read, written and read again does not settle: byte %1 of %2")
                .arg(PrimeraDiferencia(escrito, otra))
                .arg(otra.size());
        escrito = otra;
    }
    // What the program does next with a data set it opened: the current
    // solution scored, and the stack rebuilt from the data with the
    // placements carried over, as a solution window asks before it shows it.
    Valora();
    Regenera();
    if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("after the stack was rebuilt: ") + f;
    // The old comments companion, read over the data set as the reader does.
    FundeComentariosCompanero(entrada);
    for (int i = 0; i < ComentariosEnUso(); ++i)
        if (!Terminado(ComentariosHorarios[i].Texto)) return Fallo("companion comment not ended", i);
    return {};
}

QString Solucion(const QByteArray &entrada)
{
    ReservaModelo();
    EnCarpeta carpeta;
    static const QByteArray base = [] {
        QFile f(QStringLiteral(DARTOMEL_DATOS_ANTIGUOS));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ArchivoDatos.clear();
    if (CargaDatos(base) != ResultadoLectura::Leido) return Fallo("the older data set is not read");
    const QDir dir(Carpeta().path());
    const QString ruta = dir.filePath(QStringLiteral("ANTIGUO.RO"));
    QFile::remove(dir.filePath(QStringLiteral("ANTIGUO.TO")));
    if (!Escribe(ruta, entrada)) return Fallo("cannot write the input");
    if (LeeSolucionAntigua(ruta)) {
        if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("as read: ") + f;
        Valora();
        const QByteArray escrito = SerializaDatos();
        QString detalle;
        if (CargaDatos(escrito, &detalle) != ResultadoLectura::Leido)
            return QStringLiteral("the data set with the solution read, as written, is refused: ") + detalle;
        if (QString f = CompruebaModelo(); !f.isEmpty()) return QStringLiteral("as written and read: ") + f;
    } else {
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Pila[i].Asig != IdVacio && Pila[i].Inicio != -1)
                return Fallo("a refused solution left a session placed", i);
    }
    QStringList textos;
    if (LeeTextosAntiguos(entrada, &textos) == ResultadoLectura::Leido)
        for (int i = 0; i < NTextosLibres; ++i) {
            const TextoLibreRec &t = ListaTextosLibres[i];
            if (t.Celda < -1 || t.Celda >= kCeldasCuadro) return Fallo("old free text cell", i);
            for (const auto &l : t.Lineas)
                if (!Terminado(l)) return Fallo("old free text line not ended", i);
        }
    QFile::remove(ruta);
    return {};
}

QString Config(const QByteArray &entrada)
{
    EnCarpeta carpeta;
    ArchivoDatos = QDir(Carpeta().path()).filePath(QStringLiteral("DATOS.DAT"));
    // What the defaults leave as it was, so that no input sees another's.
    PlantillaActual.clear();
    FuenteRejillaConf = FuentePorDefecto();
    QString resultado;
    for (int modo : {1, 2}) {
        ConfigPorDefecto();
        LeeDatosConfig(entrada, modo);
        if (QString f = CompruebaConfig(); !f.isEmpty()) {
            resultado = QStringLiteral("as read: ") + f;
            break;
        }
        QByteArray anterior = DatosConfig(modo);
        for (int vuelta = 0; vuelta < 2 && resultado.isEmpty(); ++vuelta) {
            ConfigPorDefecto();
            if (!LeeDatosConfig(anterior, modo)) {
                resultado = QStringLiteral("what was written is not read");
            } else if (QString f = CompruebaConfig(); !f.isEmpty()) {
                resultado = QStringLiteral("as written and read: ") + f;
            } else {
                const QByteArray otra = DatosConfig(modo);
                if (vuelta == 1 && otra != anterior)
                    resultado = QStringLiteral("writing what was read does not settle: byte %1")
                                    .arg(PrimeraDiferencia(anterior, otra));
                anterior = otra;
            }
        }
        if (!resultado.isEmpty()) break;
    }
    ConfigPorDefecto();
    ArchivoDatos.clear();
    return resultado;
}

QString Ini(const QByteArray &entrada)
{
    const QString ruta = QDir(Carpeta().path()).filePath(QStringLiteral("prueba.ini"));
    QFile::remove(ruta);
    if (!Escribe(ruta, entrada)) return Fallo("cannot write the input");
    plat::ArchivoIni ini(ruta);
    const Valores antes = TodosLosValores(ini);
    for (const auto &[clave, valor] : antes)
        (void)ini.LeeEntero(plat::DesdeAnsi(clave.first), plat::DesdeAnsi(clave.second), -1);

    // A value into the first section of the file, under its first key, and
    // into a section it lacks; each reads back, every other value stays.
    std::string seccion = "Nueva", clave = "Clave";
    if (!antes.empty()) {
        const std::string s = Limpio(antes.begin()->first.first), k = Limpio(antes.begin()->first.second);
        if (!s.empty() && s.find(']') == std::string::npos && !k.empty() && k.find('=') == std::string::npos &&
            k.front() != ';' && k.front() != '[') {
            seccion = s;
            clave = k;
        }
    }
    // Any value a line can hold (no line end) reads back as written.
    std::string valor(entrada.constData(), std::size_t(std::min<qsizetype>(entrada.size(), 24)));
    valor.erase(std::remove(valor.begin(), valor.end(), '\n'), valor.end());
    for (const auto &[s, k] : {std::pair{seccion, clave}, std::pair{std::string("Fuzz"), std::string("Valor")}}) {
        if (!ini.EscribeAnsi(s, k, valor)) return QStringLiteral("write refused: ") + ini.Error();
        const auto leido = ini.LeeAnsi(s, k);
        if (!leido || *leido != valor)
            return QStringLiteral("a value written does not read back in [%1] %2").arg(plat::DesdeAnsi(s), plat::DesdeAnsi(k));
    }
    const Valores despues = TodosLosValores(ini);
    for (const auto &[c, v] : antes) {
        if (c == std::pair{Mayusculas(seccion), Mayusculas(clave)}) continue;
        const auto it = despues.find(c);
        if (it == despues.end() || it->second != v)
            return QStringLiteral("a write changed [%1] %2").arg(plat::DesdeAnsi(c.first), plat::DesdeAnsi(c.second));
    }
    // Deleting a section takes the first of that name, as every access does.
    const auto secciones = [&ini] {
        return ini.Secciones().filter(QRegularExpression(QStringLiteral("^fuzz$"),
                                                         QRegularExpression::CaseInsensitiveOption)).size();
    };
    const qsizetype antesDeBorrar = secciones();
    if (!ini.BorraClave(plat::DesdeAnsi(seccion), plat::DesdeAnsi(clave)) || !ini.BorraSeccion(u"Fuzz"))
        return QStringLiteral("delete refused: ") + ini.Error();
    if (secciones() != antesDeBorrar - 1) return Fallo("a deleted section is still there");
    QFile::remove(ruta);
    return {};
}

QString Dbf(const QByteArray &entrada)
{
    const QString carpeta = Carpeta().path();
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("tabla.dbf"));
    const QString mdx = QDir(carpeta).filePath(QStringLiteral("tabla.mdx"));
    const QString dbt = QDir(carpeta).filePath(QStringLiteral("tabla.dbt"));
    // The table, then its index file and its memo file when the input has them.
    const qsizetype i = entrada.indexOf(kMarcaMdx), m = entrada.indexOf(kMarcaDbt);
    const auto parte = [&](qsizetype desde, qsizetype largoMarca, qsizetype otra) {
        if (desde < 0) return QByteArray();
        desde += largoMarca;
        const qsizetype hasta = otra > desde ? otra : entrada.size();
        return entrada.mid(desde, hasta - desde);
    };
    const qsizetype finTabla = std::min(i < 0 ? entrada.size() : i, m < 0 ? entrada.size() : m);
    QFile::remove(mdx);
    QFile::remove(dbt);
    if (!Escribe(ruta, entrada.left(finTabla)) || (i >= 0 && !Escribe(mdx, parte(i, kMarcaMdx.size(), m))) ||
        (m >= 0 && !Escribe(dbt, parte(m, kMarcaDbt.size(), i))))
        return Fallo("cannot write the input");
    const double numero = NumeroDe(entrada);
    const QString texto = QStringLiteral("Ñandú %1").arg(entrada.size());
    std::vector<Puesto> editados, anadidos;
    int filas = 0;
    {
        plat::Tabla t(carpeta, QStringLiteral("tabla"));
        try {
            t.Open();
        } catch (const plat::ErrorTabla &e) {
            return e.Texto().isEmpty() ? Fallo("a table refused without a message") : QString();
        }
        try {
            if (QString f = LeeFilas(t); !f.isEmpty()) return f;
            filas = t.RecordCount();
            // Every field as an index, as a grid sorts by a column.
            for (int i = 0; i < std::min(t.FieldCount(), 16); ++i) {
                t.SetIndexName(t.Fields(i).FieldName());
                if (QString f = LeeFilas(t); !f.isEmpty()) return f;
                if (filas > 0) {
                    t.First();
                    const QString valor = t.Fields(i).AsString();
                    try {
                        t.FindKey({valor});
                        t.FindNearest({valor});
                    } catch (const plat::ErrorTabla &) {
                    }
                }
            }
            t.SetIndexName(QString());
            if (filas > 0) {
                t.First();
                t.Edit();
                editados = Rellena(t, numero, texto);
                if (!editados.empty() && editados[0].campo < 0) return *editados[0].texto;
                t.Post();
                if (QString f = Comprueba(t, editados, "edited"); !f.isEmpty()) return f;
            }
            t.Append();
            anadidos = Rellena(t, -numero / 3, texto + QStringLiteral(" bis"));
            if (!anadidos.empty() && anadidos[0].campo < 0) return *anadidos[0].texto;
            t.Post();
            if (QString f = Comprueba(t, anadidos, "appended"); !f.isEmpty()) return f;
            if (filas >= 2) {
                t.First();
                t.Next();
                t.Delete();
            }
            t.Close();
        } catch (const plat::ErrorTabla &e) {
            return QStringLiteral("an operation on a table that opened failed: ") + e.Texto();
        }
    }
    if (QString f = CompruebaIndice(ruta, mdx); !f.isEmpty()) return f;
    // What was written opens again and reads as it was set.
    plat::Tabla t(carpeta, QStringLiteral("tabla"));
    try {
        t.Open();
        const int esperadas = filas + 1 - (filas >= 2 ? 1 : 0);
        if (t.RecordCount() != esperadas) return Fallo("rows after the changes", t.RecordCount());
        if (QString f = LeeFilas(t); !f.isEmpty()) return f;
        t.First();
        if (filas > 0)
            if (QString f = Comprueba(t, editados, "edited, opened again"); !f.isEmpty()) return f;
        t.Last();
        if (QString f = Comprueba(t, anadidos, "appended, opened again"); !f.isEmpty()) return f;
    } catch (const plat::ErrorTabla &e) {
        return QStringLiteral("the table as written does not open: ") + e.Texto();
    }
    t.Close();
    if (QString f = CompruebaIndice(ruta, mdx); !f.isEmpty()) return QStringLiteral("opened again: ") + f;
    QFile::remove(ruta);
    QFile::remove(mdx);
    QFile::remove(dbt);
    return {};
}

} // namespace arnes
