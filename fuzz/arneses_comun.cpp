/*
 * Shared support for the harnesses: a temporary folder made the program folder while a harness
 * runs, helpers that write input files into it, and checks that the in-memory model and
 * configuration hold their ranges and ended texts. A harness takes an EnCarpeta for its run, often
 * reloads the generated school with CargaEscuela, works inside a Modulo that swaps in a fresh data
 * module, and reports through Fallo. CompruebaIdaYVuelta ties the model check to serialising and
 * reloading, so data read from fuzzed input must survive being written and read again unchanged.
 */
#include "fuzz/arneses_comun.h"
#include "fuzz/arneses.h"

#include "core/archivo_datos.h"
#include "core/comentarios.h"
#include "core/config.h"
#include "core/limites.h"
#include "core/modulo.h"
#include "core/tablas_trabajo.h"
#include "core/modelo.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace arnes::comun {

using limites::kMaxAlumnos;
using limites::kMaxCapacidad;
using limites::kMaxCuentaDepart;
using limites::kMaxEstiloFondo;
using limites::kMaxGruposProfesor;
using limites::kMaxHorasDia;
using limites::kMaxLinea;

// ---------------------------------------------------------------------------
// Where the harnesses work.

const QTemporaryDir &Carpeta()
{
    // One temporary folder for the whole process, made on first use; as a function-local static it
    // is removed when the program ends, not between inputs, which is why harnesses empty it with
    // VaciaCarpeta.
    static const QTemporaryDir carpeta;
    return carpeta;
}

// Saves the program folder, the current folder and the interaction object before pointing the
// first and last at the temporary folder and the silent object; the current folder is not changed
// here but is still restored, so a harness that changes it leaves no trace.
EnCarpeta::EnCarpeta() : antes_(plat::DirPrograma()), actualAntes_(plat::DirActual()), interaccionAntes_(&plat::Ui())
{
    plat::FijaDirPrograma(Carpeta().path());
    plat::FijaInteraccion(&silencio_);
}

EnCarpeta::~EnCarpeta()
{
    // Restores in the reverse order of the constructor's changes.
    plat::FijaInteraccion(interaccionAntes_);
    plat::FijaDirPrograma(antes_);
    plat::FijaDirActual(actualAntes_);
}

bool Escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    // True only when the file opened, was truncated and every byte went in; a short write counts
    // as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

QString Fallo(const char *que, long long donde)
{
    QString t = QString::fromUtf8(que);
    // A negative position leaves the message bare, e.g. ("session ring", 3) gives "session ring
    // (3)".
    if (donde >= 0) t += QStringLiteral(" (%1)").arg(donde);
    return t;
}

qsizetype PrimeraDiferencia(const QByteArray &a, const QByteArray &b)
{
    // Index of the first differing byte, or the shorter length when one is a prefix of the other:
    // "abc" against "abd" gives 2, and "ab" against "abc" gives 2 as well.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return n;
}

// ---------------------------------------------------------------------------
// The data file.

void ReservaModelo()
{
    // A null subject list means the model's memory is not yet reserved; it is reserved once per
    // process, and the process stops if that fails rather than letting harnesses write into
    // unreserved lists.
    if (!ListaAsig && ReservaMemoria() != 1) std::abort();
}

namespace {

bool IdValido(std::int32_t id, std::int32_t capacidad)
{
    // Besides a slot index below the capacity, the two sentinel ids are accepted.
    return (id >= 0 && id < capacidad) || id == IdVacio || id == IdVarios;
}

// Every occupied slot of a grid names a placed session that covers it.
QString CompruebaOcupacion(const std::int32_t *o, int celdas, const char *que)
{
    for (int c = 0; c < celdas; ++c) {
        const std::int32_t v = o[c];
        // A cell of -1 is free; any other value must be a session index, not just any non-negative
        // number.
        if (v == -1) continue;
        if (v < 0 || v > UltimaSesion) return Fallo(que, c);
        const SesionRec &s = Pila[v];
        // The cell must lie inside the session's placed span: a session at Inicio 10 with Duracion
        // 3 may occupy cells 10, 11 and 12 only; the sum is taken in 64 bits so a huge length
        // cannot wrap.
        if (s.Inicio < 0 || c < s.Inicio || c >= std::int64_t(s.Inicio) + s.Duracion) return Fallo(que, c);
    }
    return {};
}

} // namespace

QString CompruebaModelo()
{
    // Counts are checked against capacities before any list is walked, so the loops below never
    // read past a list's end.
    if (NDias < 1 || NDias > 7 || NHoras < 1 || NHoras > kMaxHorasDia) return Fallo("days or hours out of range");
    if (NNomAsg < 0 || NNomAsg > MaxNomAsg || NGrup < 0 || NGrup > MaxGrup || NProf < 0 || NProf > MaxProf ||
        NAula < 0 || NAula > MaxAula || NAsig < 0 || NAsig > MaxAsig || NAsigProf < 0 || NAsigProf > MaxAsigProf ||
        NAsigDepart < 0 || NAsigDepart > MaxAsigDepart || UltimaSesion < -1 || UltimaSesion >= MaxSesiones ||
        NTextosLibres < 0 || NTextosLibres > MaxTextosLibres)
        return Fallo("a count beyond its capacity");
    if (MaxHoras < 0 || MaxHoras > kMaxHorasDia || MinHoras < 0 || MinHoras > kMaxHorasDia)
        return Fallo("default daily hours out of range");
    // Two cells per hour of each day: 5 days of 6 hours give 60 cells, the limit for placed
    // sessions and for the occupancy scanned.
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
        // Groups, teachers and rooms share one record type; the tag picks which text fields and
        // which numeric ranges apply to each list.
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
            if (t.tipo != 'P' && (r.MAXALUM < 0 || r.MAXALUM > kMaxCapacidad)) return Fallo("pupils out of range", i);
            // Empty slots carry no occupancy grid worth checking.
            if (r.ID == IdVacio) continue;
            const std::int32_t *o = t.tipo == 'G' ? OcupGrup(i) : t.tipo == 'P' ? OcupProf(i) : OcupAula(i);
            // Rooms hold kCapasAula grids kCeldasCuadro cells apart; only the first usadas cells
            // of each grid are checked.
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
        // An unplaced session has Inicio -1; a placed one must end within the week.
        if (s.Inicio != -1 && (s.Inicio < 0 || std::int64_t(s.Inicio) + s.Duracion > usadas))
            return Fallo("session placed outside the week", i);
        // Every session, placed or not, must point at a valid session of the connected ring,
        // itself included.
        if (s.SigConectada < 0 || s.SigConectada > UltimaSesion) return Fallo("session ring", i);
    }
    for (int i = 0; i < NTextosLibres; ++i) {
        const TextoLibreRec &t = ListaTextosLibres[i];
        // Cell -1 is allowed besides the grid's cells.
        if (t.Celda < -1 || t.Celda >= kCeldasCuadro) return Fallo("free text cell", i);
        for (const auto &l : t.Lineas)
            if (!Terminado(l)) return Fallo("free text line not ended", i);
    }
    for (int i = 0; i < ComentariosEnUso(); ++i)
        if (!Terminado(ComentariosHorarios[i].Texto)) return Fallo("timetable comment not ended", i);
    return {};
}

QString CompruebaIdaYVuelta(const char *etapa)
{
    const QString prefijo = QString::fromUtf8(etapa) + QStringLiteral(": ");
    if (QString f = CompruebaModelo(); !f.isEmpty()) return prefijo + QStringLiteral("as read: ") + f;
    QByteArray escrito = SerializaDatos();
    QString detalle;
    // The first reload may still normalise the data, so one extra pass is allowed: pass 0 replaces
    // the written bytes with the rewrite when they differ, and pass 1 must reproduce them exactly.
    for (int vuelta = 0;; ++vuelta) {
        if (CargaDatos(escrito, &detalle) != ResultadoLectura::Leido)
            return prefijo + QStringLiteral("what was written is refused: ") + detalle;
        if (QString f = CompruebaModelo(); !f.isEmpty()) return prefijo + QStringLiteral("as written and read: ") + f;
        const QByteArray otra = SerializaDatos();
        if (otra == escrito) return {};
        // Reached only when the second rewrite still differs; the first differing byte and the
        // length locate the drift.
        if (vuelta == 1)
            return prefijo + QStringLiteral("what was read, written and read again does not settle: byte %1 of %2")
                                 .arg(PrimeraDiferencia(escrito, otra))
                                 .arg(otra.size());
        escrito = otra;
    }
}

// ---------------------------------------------------------------------------
// Folders of files, the data module, the school.

void VaciaCarpeta()
{
    const QDir dir(Carpeta().path());
    // System: a FIFO and a link that leads nowhere too.
    for (const QFileInfo &f :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link to a folder is removed as a file, so its target's contents are never deleted
        // recursively.
        if (f.isDir() && !f.isSymLink())
            QDir(f.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(f.absoluteFilePath());
    }
}

void EscribeArchivos(const std::vector<ArchivoEntrada> &archivos, const QString &base,
                     const QStringList &carpetas, bool sueltos)
{
    for (const ArchivoEntrada &a : archivos) {
        const QStringList partes = a.nombre.split(QLatin1Char('/'));
        QString destino;
        if (partes.size() == 1) {
            // A bare name is written into the base folder only when loose files are wanted.
            if (!sueltos) continue;
            destino = QDir(base).filePath(partes[0]);
        } else {
            const auto c = std::find_if(carpetas.begin(), carpetas.end(), [&](const QString &x) {
                return x.compare(partes[0], Qt::CaseInsensitive) == 0;
            });
            if (c == carpetas.end()) continue;
            QDir(base).mkpath(*c);
            destino = QDir(QDir(base).filePath(*c)).filePath(partes[1]);
        }
        Escribe(destino, a.datos);
    }
}

Modulo::Modulo() : antes_(DataMod), modulo_(std::make_unique<TDataMod>())
{
    CreaTablasTrabajo();
}

Modulo::~Modulo()
{
    // The swapped-in module is destroyed before the previous global pointer is put back.
    modulo_.reset();
    DataMod = antes_;
}

const EscuelaBase &Escuela()
{
    // Generated once per process, after the model's memory is reserved because generation fills
    // the model lists; later calls reuse the department name and serialised bytes.
    static const EscuelaBase escuela = [] {
        ReservaModelo();
        EscuelaBase e;
        e.departamento = GeneraEscuelaBase();
        e.datos = SerializaDatos();
        return e;
    }();
    return escuela;
}

bool CargaEscuela()
{
    // Each call reloads the same bytes, so every harness starts from the same school.
    return CargaDatos(Escuela().datos) == ResultadoLectura::Leido;
}

// ---------------------------------------------------------------------------
// The configuration file.

namespace {

template <std::size_t N> bool TextosTerminados(const char (&campos)[N][5])
{
    for (const auto &c : campos)
        if (!Terminado(c)) return false;
    return true;
}

bool FuenteValida(const FuenteRec &f)
{
    // Sizes 1 to 1000 and only the four lowest style bits may be set.
    return Terminado(f.Nombre) && f.Tamano >= 1 && f.Tamano <= 1000 && (f.Estilo & ~0x0F) == 0;
}

} // namespace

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
        // Every one of the six layouts is checked alike; the counter only numbers the failing
        // layout in the message.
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
    // Line ends and NULs go from anywhere in the text, then blanks from both ends, then matching
    // quote pairs repeatedly: '  "'a'" ' gives a, while '" a "' gives ' a ' because blanks inside
    // quotes are not trimmed again.
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }), s.end());
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    while (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}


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
            // A duplicate section and key keeps the first value found; a key whose value cannot be
            // read is left out, so a later duplicate may still supply it.
            if (v.count(clave)) continue;
            if (const auto valor = ini.LeeAnsi(plat::AAnsi(s), plat::AAnsi(k))) v[clave] = *valor;
        }
    return v;
}

} // namespace arnes::comun
