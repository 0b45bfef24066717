/*
 * Loads a data set from its byte image into the model's global lists and counts. Lector reads a
 * text header of counts and options, then each section in file order, mapping older record layouts
 * by version letter. Values that can be mended are held to their ranges; ids, counts and session
 * links that cannot be mended refuse the file. LeeRegistrosDatos empties the model first, sends
 * versions 2 to G to the older reader and then repairs what it loaded, and empties everything
 * again on any failure. Department names and cell texts gathered along the way are written to the
 * working tables only by TerminaLectura, which belongs after a read that returned Leido.
 */
#include "core/lectura.h"

#include "core/archivo_datos.h"
#include "core/archivos_textos.h"
#include "core/busquedas.h"
#include "core/comentarios.h"
#include "core/config.h"
#include "core/lectura_antigua.h"
#include "core/lectura_comun.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "platform/binario.h"
#include "platform/codepage.h"
#include "platform/dbf/error.h"
#include "platform/escritura.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

// Department names and cell texts gathered by the read in progress; reset by LeeRegistrosDatos and
// written to the working tables by TerminaLectura.
TablasLeidas gTablas;
// One user message per value of a record in use that had to be held to its range; read through
// UltimosValoresAjustados.
QStringList gAjustados;

using lectura::AnotaDepartamentos;
using lectura::Busca;
using lectura::Fallo;
using lectura::I16;
using lectura::I32;
using lectura::ReparaCuadro;
using lectura::Texto;

// ---------------------------------------------------------------------------
// Fields of the older records.

void NomAsgAntiguo(NomAsgRec &r, const char *p, bool conActiv)
{
    // Zeroed first, so fields the older layout lacks read as 0 or empty; the 76-byte layout has
    // ACTIV at byte 72, the 72-byte one has none.
    std::memset(&r, 0, sizeof r);
    r.ID = I32(p, 0);
    Texto(r.NOMBRE, p, 4, 41);
    Texto(r.ABREV, p, 45, 5);
    Texto(r.ABREV8, p, 50, 9);
    r.POND = std::int8_t(p[59]);
    r.COLORFONDO = I32(p, 60);
    r.ESTILOFOND = I32(p, 64);
    r.COLORFUENT = I32(p, 68);
    r.ACTIV = conActiv ? I32(p, 72) : 0;
}

// The 432- and 440-byte resource layouts; the longer one adds the two values at bytes 432 and 436.
void RecursoAntiguo(ProfRec &r, const char *p, bool largo)
{
    std::memset(&r, 0, sizeof r);
    r.ID = I32(p, 0);
    r.N = I32(p, 4);
    // The name area as it stands: for groups it holds shift, level, year,
    // letter and tutor at the places the current record has them.
    std::memcpy(r.NOMBRE, p + 8, 40);
    Texto(r.ABREV, p, 49, 5);
    r.MAXHDIA = I32(p, 56);
    r.MINHDIA = I32(p, 60);
    Texto(r.DEPART, p, 64, 41);
    std::memcpy(r.PREF, p + 105, 41);
    // PREF is cut at its own last byte, so it always ends in a terminator whatever the file held.
    r.PREF[sizeof r.PREF - 1] = '\0';
    // The grid is taken raw; ReparaRecurso mends it afterwards.
    std::memcpy(r.CUAD, p + 146, kCeldasCuadro);
    if (largo) {
        r.Reservado516 = I32(p, 432);
        r.Reservado520 = I32(p, 436);
    }
}

// Subject entries of 188 (M, N), 168 (K, L) and 156 bytes (H to J).
void AsigAntigua(AsigRec &r, const char *p, int largo)
{
    std::memset(&r, 0, sizeof r);
    r.ID = I32(p, 0);
    Texto(r.ASIG, p, 4, 5);
    Texto(r.GRUP, p, 9, 5);
    Texto(r.PROF, p, 14, 5);
    int base; // where EDIFICIO lies
    // The three layouts differ only before EDIFICIO: 188 bytes hold five room abbreviations and
    // ACTIV at 44, 168 bytes one room and ACTIV at 24, 156 bytes one room and no activity.
    if (largo == 188) {
        for (int k = 0; k < 5; ++k)
            Texto(r.AULA[k], p, 19 + 5 * k, 5);
        Texto(r.ACTIV, p, 44, 5);
        base = 72;
    } else if (largo == 168) {
        Texto(r.AULA[0], p, 19, 5);
        Texto(r.ACTIV, p, 24, 5);
        base = 52;
    } else {
        Texto(r.AULA[0], p, 19, 5);
        base = 40;
    }
    // After EDIFICIO the offsets are relative to base, so SESI at base+5 is byte 77 of a 188-byte
    // record and byte 45 of a 156-byte one.
    r.EDIFICIO = p[base];
    Texto(r.NHORAS, p, base + 1, 4);
    Texto(r.SESI, p, base + 5, 29);
    r.NALUM = I16(p, base + 34);
    r.TIPO = p[base + 36];
    r.NCON = I16(p, base + 38);
    r.NCONFLEX = I16(p, base + 40);
    r.MarcaFlexVersionD = std::uint8_t(p[base + 42]);
    r.NIVELCON = I16(p, base + 44);
    Texto(r.SESICON, p, base + 46, 29);
    std::memcpy(r.PREF, p + base + 75, 41);
    r.PREF[sizeof r.PREF - 1] = '\0';
    std::memset(r.CUAD, '.', sizeof r.CUAD);
    // The ids these records held are not taken; resolved now, as the
    // teacher pools of the placed sessions need them.
    r.IdNomAsg = r.ASIG[0] ? BuscaNomAsg(r.ASIG, -1) : IdVacio;
    // Looked up by abbreviation in the lists Recursos has already filled, so Entradas must run
    // after Recursos.
    r.IdGrup = Busca(ListaGrup, NGrup, r.GRUP);
    r.IdProf = Busca(ListaProf, NProf, r.PROF);
    // The room is left empty here; Entradas resolves it from the AULA abbreviations for every
    // layout.
    r.IdAula = IdVacio;
    r.IdActiv = IdVacio;
}

// The 136-byte pool: ten teacher ids from byte 24, their abbreviations from 64, the groups given
// to each from 114 and the stored placed counts from 124.
void AsigProfAntigua(AsigProfRec &r, const char *p)
{
    std::memset(&r, 0, sizeof r);
    r.ID = I32(p, 0);
    r.IdNomAsg = I32(p, 4);
    Texto(r.ASIG, p, 8, 5);
    Texto(r.NIVEL, p, 13, 6);
    Texto(r.CURSO, p, 19, 4);
    for (int k = 0; k < 10; ++k) {
        r.IdPR[k] = I32(p, 24 + 4 * k);
        Texto(r.PR[k], p, 64 + 5 * k, 5);
        r.NGR[k] = std::uint8_t(p[114 + k]);
        r.NGRSolucion[k] = std::uint8_t(p[124 + k]);
    }
}

// The 500-byte department line: teacher ids from byte 156, their abbreviations from 196, 4-byte
// group counts from 248 and group texts 21 bytes apart from 288.
void AsigDepartAntigua(AsigDepartRec &r, const char *p)
{
    std::memset(&r, 0, sizeof r);
    r.ID = I32(p, 0);
    r.MARCA = std::uint8_t(p[4]);
    Texto(r.DEPART, p, 5, 43);
    r.IdNomAsg = I32(p, 48);
    Texto(r.ASIG, p, 52, 5);
    Texto(r.NIVEL, p, 57, 6);
    Texto(r.CURSO, p, 63, 4);
    Texto(r.NHORAS, p, 67, 4);
    Texto(r.SESI, p, 71, 29);
    r.TIPO[0] = p[100];
    r.NGRUPOS = I32(p, 104);
    r.THORAS = I32(p, 108);
    Texto(r.GRUPOS, p, 112, 41);
    r.PROFINDET = std::uint8_t(p[153]);
    for (int k = 0; k < 10; ++k) {
        r.IdPR[k] = I32(p, 156 + 4 * k);
        Texto(r.PR[k], p, 196 + 5 * k, 5);
        r.NGR[k] = I32(p, 248 + 4 * k);
        Texto(r.GR[k], p, 288 + 21 * k, 11);
    }
}

// A free text of version H: its resources named by abbreviation.
void TextoLibreAntiguo(TextoLibreRec &r, const char *p)
{
    VaciaTextoLibre(r);
    r.Celda = I16(p, 0);
    char abrev[6];
    // Abbreviations sit at bytes 2, 7 and 12 and are resolved against the resource lists, which
    // are filled before TextosLibres runs.
    auto busca = [&](ProfRec *tabla, std::int32_t cuenta, int off) {
        Texto(abrev, p, off, 5);
        return Busca(tabla, cuenta, abrev);
    };
    r.Prof = busca(ListaProf, NProf, 2);
    r.Grup = busca(ListaGrup, NGrup, 7);
    r.Aula = busca(ListaAula, NAula, 12);
    for (int k = 0; k < 5; ++k)
        Texto(r.Lineas[k], p, 17 + 26 * k, 26);
}

// ---------------------------------------------------------------------------
// Checks of what the file says before it is used.

// A record index of an array of `capacidad`, or one of the two sentinels.
bool IdValido(std::int32_t id, std::int32_t capacidad)
{
    // For a capacity of 100, ids 0 to 99 pass and 100 is refused unless it is a sentinel.
    return (id >= 0 && id < capacidad) || id == IdVacio || id == IdVarios;
}

// The empty form of a teacher pool or a department line.
template <class Rec> void VaciaConProfesores(Rec &r)
{
    // The record's ID, its subject id and every teacher id are set to IdVacio, which is how Pools
    // and Departamentos recognise a free slot.
    std::memset(&r, 0, sizeof r);
    r.ID = r.IdNomAsg = IdVacio;
    std::fill(std::begin(r.IdPR), std::end(r.IdPR), IdVacio);
}

bool ConexValida(std::int32_t n)
{
    return (n >= 0 && n < kMaxConex) || n == IdVacio || n == IdVarios;
}

// ---------------------------------------------------------------------------
// Values the format allows to be mended: held to their ranges as they are
// read, so that whatever counts, adds or indexes with them stays within what
// they mean. Ids, counts and rings that cannot be mended refuse the file.

using limites::kMaxAlumnos;
using limites::kMaxCapacidad;
using limites::kMaxCuentaDepart;
using limites::kMaxEstiloFondo;
using limites::kMaxGruposProfesor;
using limites::kMaxHorasDia;
using limites::kMaxLinea;

// Writes a terminator into the last byte of a fixed field, so a field filled to its width cannot
// make a text run past it.
template <std::size_t N> void Termina(char (&campo)[N])
{
    campo[N - 1] = '\0';
}

template <class T> void Acota(T &v, T desde, T hasta)
{
    // std::clamp needs desde not above hasta; every caller here passes 0 as desde.
    v = std::clamp(v, desde, hasta);
}

// A value a record in use holds beyond its range: held, and noted for the
// user with the record it belongs to.
template <class T>
void AcotaAnotado(T &v, T desde, T hasta, bool enUso, const TextoDef &texto, const QString &quien)
{
    // A value above the limit becomes the limit, and one message gives who it belongs to, the
    // value read and the value kept; free slots are held silently.
    const T leido = v;
    Acota(v, desde, hasta);
    if (enUso && v != leido)
        gAjustados << MensajeF(texto, {quien, QString::number(leido), QString::number(v)});
}

QString Abrev(const char *campo, std::size_t largo)
{
    // Reads at most largo bytes, so an unterminated field still yields a bounded text.
    return plat::DesdeAnsi(std::string_view(campo, strnlen(campo, largo)));
}

template <class T> void Bandera(T &v)
{
    // Any nonzero value becomes 1.
    v = v != 0;
}

void ReparaNomAsg(NomAsgRec &r)
{
    Termina(r.NOMBRE);
    Termina(r.ABREV);
    Termina(r.ABREV8);
    // A brush style no window has is the plain one, as the table shows it.
    if (r.ESTILOFOND < 0 || r.ESTILOFOND > kMaxEstiloFondo) r.ESTILOFOND = 0;
    Bandera(r.ACTIV);
}

// `tipo`: 'G' groups, 'P' teachers, 'A' rooms.
void ReparaRecurso(ProfRec &r, char tipo)
{
    Termina(r.NOMBRE);
    if (tipo == 'G') {
        Termina(r.TURNO);
        Termina(r.NIVEL);
        Termina(r.CURSO);
        Termina(r.GRUPO);
        Termina(r.TUTOR);
    }
    Termina(r.ABREV);
    Termina(r.DEPART);
    Termina(r.PREF);
    // Groups and rooms carry a capacity instead of daily hours; the adjustment is reported only
    // when the slot is in use.
    Acota(r.N, 0, kMaxLinea);
    if (tipo == 'P') {
        Acota(r.MAXHDIA, 0, kMaxHorasDia);
        Acota(r.MINHDIA, 0, kMaxHorasDia);
    } else {
        AcotaAnotado(r.MAXALUM, 0, kMaxCapacidad, r.ID != IdVacio,
                     tipo == 'G' ? txt::Otros::SAjusteCapacidadGrupo : txt::Otros::SAjusteCapacidadAula,
                     Abrev(r.ABREV, sizeof r.ABREV));
    }
    ReparaCuadro(r.CUAD, tipo == 'A');
}

void ReparaAsig(AsigRec &r)
{
    Termina(r.ASIG);
    Termina(r.GRUP);
    Termina(r.PROF);
    for (auto &a : r.AULA)
        Termina(a);
    Termina(r.ACTIV);
    Termina(r.NHORAS);
    Termina(r.SESI);
    Termina(r.SESICON);
    Termina(r.PREF);
    // Only entries with a subject report the change, named by their subject and group
    // abbreviations.
    AcotaAnotado<std::int16_t>(r.NALUM, 0, kMaxAlumnos, r.ASIG[0] != '\0', txt::Otros::SAjusteAlumnosAsig,
                               Abrev(r.ASIG, sizeof r.ASIG) + QLatin1Char(' ') +
                                   Abrev(r.GRUP, sizeof r.GRUP));
    ReparaCuadro(r.CUAD, false);
}

// Groups per teacher are signed bytes: one below 0 is none.
std::uint8_t GruposProfesor(std::uint8_t n)
{
    // The byte is read as signed: 0xFF becomes -1 and then 0, and 200 becomes -56 and then 0.
    return std::uint8_t(std::clamp<int>(std::int8_t(n), 0, kMaxGruposProfesor));
}

void ReparaAsigProf(AsigProfRec &r)
{
    Termina(r.ASIG);
    Termina(r.NIVEL);
    Termina(r.CURSO);
    for (auto &p : r.PR)
        Termina(p);
    for (std::uint8_t &n : r.NGR)
        n = GruposProfesor(n);
}

void ReparaAsigDepart(AsigDepartRec &r)
{
    Termina(r.DEPART);
    Termina(r.ASIG);
    Termina(r.NIVEL);
    Termina(r.CURSO);
    Termina(r.NHORAS);
    Termina(r.SESI);
    Termina(r.TIPO);
    Termina(r.GRUPOS);
    for (int k = 0; k < 10; ++k) {
        Termina(r.PR[k]);
        Termina(r.GR[k]);
        // Here the counts are 32-bit, so they are clamped directly.
        Acota(r.NGR[k], 0, kMaxGruposProfesor);
    }
    Bandera(r.MARCA);
    Bandera(r.PROFINDET);
    Acota(r.NGRUPOS, 0, kMaxCuentaDepart);
    Acota(r.THORAS, 0, kMaxCuentaDepart);
}

// The same ranges over a data set another reader loaded (versions 2 to G).
void ReparaRegistros()
{
    // The older reader's output gets the field repairs only; ids are not checked here as they are
    // in Lector.
    MaxHoras = std::clamp(MaxHoras, 0, kMaxHorasDia);
    MinHoras = std::clamp(MinHoras, 0, kMaxHorasDia);
    for (int i = 0; i < NNomAsg; ++i)
        ReparaNomAsg(ListaNomAsg[i]);
    for (const auto &[lista, cuenta, tipo] :
         {std::tuple{ListaGrup, NGrup, 'G'}, std::tuple{ListaProf, NProf, 'P'}, std::tuple{ListaAula, NAula, 'A'}})
        for (int i = 0; i < cuenta; ++i)
            ReparaRecurso(lista[i], tipo);
    for (int i = 0; i < NAsig; ++i)
        ReparaAsig(ListaAsig[i]);
    for (int i = 0; i < NAsigProf; ++i)
        ReparaAsigProf(ListaAsigProf[i]);
    for (int i = 0; i < NAsigDepart; ++i)
        ReparaAsigDepart(ListaAsigDepart[i]);
}

// Reads the image once through plat::LectorBinario. Lee calls the sections in file order, each
// Toma advancing the cursor. A failure throws Fallo, which Lee turns into its result. datos_ must
// outlive the reader, because Toma returns pointers into it.
class Lector
{
public:
    explicit Lector(const QByteArray &datos) : datos_(datos), l_(datos) {}
    ResultadoLectura Lee(QString *detalle);

private:
    // Reads `n` bytes of section `seccion`; a short file is a damaged one.
    const char *Toma(std::size_t n, const char *seccion)
    {
        // The position before the skip is where the requested bytes start.
        const std::size_t pos = l_.Posicion();
        if (!l_.Salta(n)) throw Fallo{ResultadoLectura::Danado, QStringLiteral("%1: el archivo termina antes de tiempo (byte %2 de %3)").arg(QString::fromUtf8(seccion)).arg(pos).arg(l_.Tamano())};
        return datos_.constData() + pos;
    }
    [[noreturn]] static void Danado(const QString &texto) { throw Fallo{ResultadoLectura::Danado, texto}; }
    static void Comprueba(bool bien, const char *seccion, int registro, const char *campo)
    {
        if (!bien)
            Danado(QStringLiteral("%1, registro %2: %3 fuera de rango")
                       .arg(QString::fromUtf8(seccion))
                       .arg(registro)
                       .arg(QString::fromUtf8(campo)));
    }

    // Reads `n` records of section `seccion`, each `largo` bytes: raw in the
    // current layout, else through the mapper of the older one.
    template <class Rec, class Antiguo>
    void LeeRegistros(Rec *lista, int n, int largo, const char *seccion, Antiguo antiguo)
    {
        // The whole section is taken at once, so a short file fails before any record is copied.
        const char *p = Toma(std::size_t(n) * std::size_t(largo), seccion);
        for (int i = 0; i < n; ++i) {
            const char *q = p + std::size_t(i) * std::size_t(largo);
            // A length equal to the current struct means the current layout, which version O files
            // always use.
            if (largo == int(sizeof(Rec)))
                std::memcpy(&lista[i], q, sizeof(Rec));
            else
                antiguo(lista[i], q);
        }
    }

    void Cabecera();
    void Recursos();
    void Entradas();
    void Pools();
    void Departamentos();
    void Conexiones();
    void Sesiones();
    void TextosLibres();
    void Comentarios();

    const QByteArray &datos_;
    plat::LectorBinario l_;
    // The version letter from the signature; it chooses every record length below.
    char version_ = 0;
};

void Lector::Cabecera()
{
    const char *p = datos_.constData();
    const qsizetype total = datos_.size();
    qsizetype i;
    // FirmaCabecera leaves i just past the signature, where the header numbers start.
    Firma = lectura::FirmaCabecera(datos_, i);
    lectura::CompruebaFirma(Firma);
    // The ninth character of the signature is the version letter.
    version_ = Firma[8];
    VersionDatos = version_;
    // Versions 2 to 9 and A to G are for the older reader, which LeeRegistrosDatos tries next; any
    // other letter below H or beyond kVersionActual is refused.
    if ((version_ >= '2' && version_ <= '9') || (version_ >= 'A' && version_ <= 'G'))
        throw Fallo{ResultadoLectura::Antiguo, {}};
    if (version_ < 'H' || version_ > kVersionActual) throw Fallo{ResultadoLectura::Incompatible, {}};

    // Thirty numbers in fixed order: v[0] days, v[1] periods, v[2] to v[9] the counts, v[10] to
    // v[15] the six cuts, v[16] and v[17] the default daily hours, v[18] to v[25] options, v[26]
    // department lines.
    long long v[30];
    for (long long &x : v) {
        QByteArray texto;
        switch (lectura::EnteroCabecera(datos_, i, x, &texto)) {
        case lectura::EnteroLeido::Bien:
            break;
        case lectura::EnteroLeido::NoNumero:
            // No break is needed, since Danado never returns.
            Danado(QStringLiteral("cabecera: un valor no es un número"));
        case lectura::EnteroLeido::FueraDeRango:
            Danado(
                QStringLiteral("cabecera: el número %1 está fuera de rango").arg(QString::fromLatin1(texto)));
        }
    }
    // The header ends with one blank.
    if (i >= total || p[i] != ' ') Danado(QStringLiteral("cabecera: falta el blanco final"));
    // Skips the header and its blank, so the cursor rests on the first record.
    l_.Salta(std::size_t(i) + 1);

    auto en = [](long long x, long long desde, long long hasta) { return x >= desde && x <= hasta; };
    if (!en(v[0], 1, 7) || !en(v[1], 1, 20)) Danado(QStringLiteral("cabecera: días u horas fuera de rango"));
    for (int k = 10; k < 16; ++k)
        if (!en(v[k], 0, 20)) Danado(QStringLiteral("cabecera: recreo fuera de rango"));
    for (int k : {2, 3, 4, 5, 6, 7, 9, 26})
        if (v[k] < 0) Danado(QStringLiteral("cabecera: cuenta negativa"));
    // v[8] is the last session's index, so -1 means no sessions and v[8] + 1 is the count checked
    // against MaxSesiones.
    if (v[8] < -1) Danado(QStringLiteral("cabecera: cuenta negativa"));
    const bool conDepart = version_ >= 'L';
    // Counts beyond the arrays give NoCabe rather than Danado, as the file itself may be sound.
    if (v[2] > MaxNomAsg || v[6] > MaxAsig || v[3] > MaxGrup || v[4] > MaxProf || v[5] > MaxAula ||
        v[7] > MaxAsigProf || v[8] + 1 > MaxSesiones || v[9] > MaxTextosLibres || (conDepart && v[26] > MaxAsigDepart))
        throw Fallo{ResultadoLectura::NoCabe, {}};

    NDias = std::int32_t(v[0]);
    NHoras = std::int32_t(v[1]);
    NNomAsg = std::int32_t(v[2]);
    NGrup = std::int32_t(v[3]);
    NProf = std::int32_t(v[4]);
    NAula = std::int32_t(v[5]);
    NAsig = std::int32_t(v[6]);
    NAsigProf = std::int32_t(v[7]);
    UltimaSesion = std::int32_t(v[8]);
    NTextosLibres = std::int32_t(v[9]);
    std::int32_t *cortes[6] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
    for (int k = 0; k < 6; ++k)
        *cortes[k] = std::int32_t(v[10 + k]);
    // The default daily hours of new teachers are hours of a day; the
    // options are set or not.
    MaxHoras = std::int32_t(std::clamp<long long>(v[16], 0, kMaxHorasDia));
    MinHoras = std::int32_t(std::clamp<long long>(v[17], 0, kMaxHorasDia));
    MediasHoras = v[18] != 0;
    SesionesEnMitad = v[19] != 0;
    PrGrAs = v[20] != 0;
    ProfIndet = v[21] != 0;
    AulaIndet = v[22] != 0;
    ConexFlex = v[23] != 0;
    MacrosPref = v[24] != 0;
    NoNuevosNombres = v[25] != 0;
    NAsigDepart = conDepart ? std::int32_t(v[26]) : 0;

    // Runs only after NHoras is set.
    CalculaBloques(NHoras);
}

void Lector::Recursos()
{
    // Version O uses the current record; K onwards 440 bytes; H to J 432.
    const int largo = version_ == 'O' ? int(sizeof(ProfRec)) : version_ >= 'K' ? 440 : 432;
    struct Tabla
    {
        ProfRec *lista;
        std::int32_t cuenta, capacidad;
        const char *seccion;
        char tipo;
    } tablas[3] = {{ListaGrup, NGrup, MaxGrup, "grupos", 'G'},
                   {ListaProf, NProf, MaxProf, "profesores", 'P'},
                   {ListaAula, NAula, MaxAula, "aulas", 'A'}};
    for (const Tabla &t : tablas) {
        LeeRegistros(t.lista, t.cuenta, largo, t.seccion,
                     [&](ProfRec &r, const char *q) { RecursoAntiguo(r, q, largo == 440); });
        for (int i = 0; i < t.cuenta; ++i) {
            ProfRec &r = t.lista[i];
            // The file's occupancy reference is never kept.
            r.RefOcupacion = 0;
            // The ID is checked before the repair, so an out-of-range ID refuses the file.
            Comprueba(IdValido(r.ID, t.capacidad), t.seccion, i, "ID");
            ReparaRecurso(r, t.tipo);
        }
    }

    // Runs once all three lists are read and repaired.
    AnotaDepartamentos(gTablas.departamentos);
}

void Lector::Entradas()
{
    // Version O uses the current record; M onwards 188 bytes, K and L 168, H to J 156.
    const int largo = version_ == 'O' ? int(sizeof(AsigRec)) : version_ >= 'M' ? 188 : version_ >= 'K' ? 168 : 156;
    LeeRegistros(ListaAsig, NAsig, largo, "asignaturas", [&](AsigRec &r, const char *q) { AsigAntigua(r, q, largo); });
    for (int i = 0; i < NAsig; ++i) {
        AsigRec &r = ListaAsig[i];
        ReparaAsig(r);
        // Old files mark a free slot by its empty subject; from here on the
        // slot's ID says it.
        if (!r.ASIG[0]) VaciaEntrada(r);
        // Checked after VaciaEntrada, so a free slot is checked in its emptied form.
        Comprueba(IdValido(r.ID, MaxAsig), "asignaturas", i, "ID");
        Comprueba(IdValido(r.IdNomAsg, MaxNomAsg) && IdValido(r.IdActiv, MaxNomAsg), "asignaturas", i,
                  "el nombre de asignatura");
        Comprueba(IdValido(r.IdGrup, MaxGrup) && IdValido(r.IdProf, MaxProf), "asignaturas", i,
                  "el grupo o el profesor");
        Comprueba(ConexValida(r.NCON) && ConexValida(r.NCONFLEX), "asignaturas", i, "la conexión");

        // Two or more room abbreviations make the room undetermined (IdVarios); otherwise the
        // first abbreviation is looked up.
        int aulas = 0;
        for (const auto &a : r.AULA)
            aulas += a[0] != '\0';
        if (aulas >= 2) {
            r.IdAula = IdVarios;
        } else {
            char abrev[sizeof r.AULA[0]];
            std::memcpy(abrev, r.AULA[0], sizeof abrev);
            abrev[sizeof abrev - 1] = '\0';
            r.IdAula = Busca(ListaAula, NAula, abrev);
        }
        // An option the header left off is switched on when the entries need it.
        if (r.IdAula == IdVarios) AulaIndet = 1;
        if (r.IdProf == IdVarios) ProfIndet = 1;
        if (r.NCONFLEX < IdVarios) ConexFlex = 1;
    }
    // Half hours and preference macros are likewise switched on when the loaded data use them.
    if (UsaMediasHoras()) MediasHoras = 1;
    for (const auto &[lista, cuenta] : {std::pair{ListaGrup, NGrup}, {ListaProf, NProf}, {ListaAula, NAula}})
        for (int i = 0; i < cuenta; ++i)
            if (lista[i].PREF[0]) MacrosPref = 1;
}

void Lector::Pools()
{
    const int largo = version_ == 'O' ? int(sizeof(AsigProfRec)) : 136;
    // Only NAsigProf records come from the file, but the loop below repairs and checks every slot
    // up to MaxAsigProf.
    LeeRegistros(ListaAsigProf, NAsigProf, largo, "equipos de profesores", AsigProfAntigua);
    int ultimo = -1;
    for (int i = 0; i < MaxAsigProf; ++i) {
        AsigProfRec &r = ListaAsigProf[i];
        ReparaAsigProf(r);
        // A slot whose ID is not its own index is emptied, so every slot in use keeps ID equal to
        // its index.
        if (r.ID != i && r.ID != IdVacio) VaciaConProfesores(r);
        if (r.ID != IdVacio) {
            ultimo = i;
            Comprueba(IdValido(r.IdNomAsg, MaxNomAsg), "equipos de profesores", i, "la asignatura");
            for (std::int32_t id : r.IdPR)
                Comprueba(IdValido(id, MaxProf), "equipos de profesores", i, "un profesor");
        }
        // The groups given to each teacher are counted again from the stored
        // placements; the stored counts would be counted twice.
        std::memset(r.NGRSolucion, 0, sizeof r.NGRSolucion);
    }
    // One past the last slot in use: with slots 0, 1 and 4 in use the count is 5.
    NAsigProf = ultimo + 1;
}

void Lector::Departamentos()
{
    // Files before version L have no such section; the slots still go through the repair and the
    // checks.
    if (version_ >= 'L') {
        const int largo = version_ == 'O' ? int(sizeof(AsigDepartRec)) : 500;
        LeeRegistros(ListaAsigDepart, NAsigDepart, largo, "departamentos", AsigDepartAntigua);
    }
    int ultimo = -1;
    for (int i = 0; i < MaxAsigDepart; ++i) {
        AsigDepartRec &r = ListaAsigDepart[i];
        ReparaAsigDepart(r);
        // An empty department marks a free slot.
        if (!r.DEPART[0]) VaciaConProfesores(r);
        if (r.ID != IdVacio) {
            ultimo = i;
            Comprueba(IdValido(r.IdNomAsg, MaxNomAsg), "departamentos", i, "la asignatura");
            for (std::int32_t id : r.IdPR)
                Comprueba(IdValido(id, MaxProf), "departamentos", i, "un profesor");
        }
    }
    NAsigDepart = ultimo + 1;
}

void Lector::Conexiones()
{
    // The section always holds kMaxConex records, whatever the counts.
    const char *p = Toma(std::size_t(kMaxConex) * sizeof(ConexRec), "conexiones");
    std::memcpy(ListaConex, p, std::size_t(kMaxConex) * sizeof(ConexRec));
    // Cells in a week, doubled with half hours: 5 days of 6 periods with half hours give 60.
    const int w = NDias * NHoras * (MediasHoras + 1);
    for (int k = 0; k < kMaxConex; ++k) {
        ConexRec &c = ListaConex[k];
        // Drops whatever matrix the slot held from an earlier data set.
        AnexoConex[k].Libera();
        c.RefAsigs = c.RefMatriz = 0;
        // A kind the program does not know is an ordinary connection; a
        // brush style no window has is the one a reset gives.
        if (c.Tipo < 0 || c.Tipo > 2) c.Tipo = 0;
        if (c.EstiloFondo < 0 || c.EstiloFondo > kMaxEstiloFondo) c.EstiloFondo = 5;
        Comprueba(c.Filas >= 0 && c.Columnas >= 0, "conexiones", k, "filas o columnas");
        if (c.Filas == 0 || c.Columnas == 0) continue;
        if (version_ < 'K') {
            // No matrices stored: the next preparation builds them.
            c.Filas = c.Columnas = 0;
            continue;
        }
        // Matrix rows up to kMaxAsigConex, columns up to a week's cells.
        Comprueba(c.Filas <= kMaxAsigConex && c.Columnas <= w, "conexiones", k, "el tamaño de la matriz");
    }
    // Files before version K carry no matrix data.
    if (version_ < 'K') return;
    for (int k = 0; k < kMaxConex; ++k) {
        ConexRec &c = ListaConex[k];
        if (c.Filas == 0 || c.Columnas == 0) continue;
        std::vector<CeldaConexRec> &m = AnexoConex[k].Matriz;
        // For 2 rows and w = 30 there are 91 cells; the extra last cell takes the spill of the
        // final row block.
        m.resize(std::size_t(c.Filas + 1) * std::size_t(w) + 1);
        for (CeldaConexRec &x : m)
            IniciaCeldaConex(x);
        // Row blocks of columns + 1 cells from row x W: the last cell of a
        // full block is the first of the next row, which its block then sets.
        for (int f = 0; f <= c.Filas; ++f) {
            // With Columnas = w, row f covers cells f·w to (f+1)·w, and its last cell is
            // overwritten by row f+1.
            const std::size_t n = std::size_t(c.Columnas) + 1;
            const char *q = Toma(n * sizeof(CeldaConexRec), "matrices de conexiones");
            std::memcpy(&m[std::size_t(f) * std::size_t(w)], q, n * sizeof(CeldaConexRec));
        }
        // Starts are held to the half-hour grid even when half hours are off.
        const int usadas = NDias * NHoras * 2;
        for (CeldaConexRec &x : m) {
            Comprueba(IdValido(x.Asig, MaxAsig), "matrices de conexiones", k, "una asignatura");
            // Places and sessions of a cell are the preparation's to set.
            if (x.Inicio < -1 || x.Inicio >= usadas) x.Inicio = -1;
            if (x.Sesion < -1 || x.Sesion > UltimaSesion) x.Sesion = -1;
        }
        // From here on every matrix is a whole week wide.
        c.Columnas = w;
    }
}

void Lector::Sesiones()
{
    // UltimaSesion + 1 records; none when it is -1.
    const int n = UltimaSesion + 1;
    const char *p = Toma(std::size_t(n) * sizeof(SesionRec), "sesiones");
    std::memcpy(Pila, p, std::size_t(n) * sizeof(SesionRec));
    // Every stored id must name a slot of its array, and every ring must
    // close: each session is the link of exactly one other.
    std::vector<char> enlazada(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        SesionRec &s = Pila[i];
        Comprueba(IdValido(s.Asig, MaxAsig) && IdValido(s.NomAsg, MaxNomAsg), "sesiones", i, "la asignatura");
        for (std::int32_t g : {s.Grup, s.GrupReasig})
            Comprueba(IdValido(g, MaxGrup), "sesiones", i, "el grupo");
        for (std::int32_t x : {s.Prof, s.ProfElegido, s.ProfElegidoGuardado, s.ProfReasig})
            Comprueba(IdValido(x, MaxProf), "sesiones", i, "el profesor");
        for (std::int32_t a : {s.Aula, s.AulaElegida, s.AulaGuardada, s.AulaReasig})
            Comprueba(IdValido(a, MaxAula), "sesiones", i, "el aula");
        Comprueba(IdValido(s.FilaAsigProf, MaxAsigProf), "sesiones", i, "la fila del equipo");
        Comprueba(s.Duracion >= 0, "sesiones", i, "la duración");
        Comprueba(s.SigConectada >= 0 && s.SigConectada < n && !enlazada[std::size_t(s.SigConectada)], "sesiones",
                  i, "el enlace de sesiones conectadas");
        enlazada[std::size_t(s.SigConectada)] = 1;
        // Only the flags the file keeps (fixed, marked) are taken; pupils as
        // an entry holds them. A start outside the week is left for the
        // placement, which unplaces the session.
        s.Flags &= kFijada | kMarcada;
        Acota(s.NAlum, 0, kMaxAlumnos);
    }
}

void Lector::TextosLibres()
{
    const char *p = Toma(std::size_t(NTextosLibres) * sizeof(TextoLibreRec), "textos libres");
    for (int i = 0; i < NTextosLibres; ++i) {
        TextoLibreRec &t = ListaTextosLibres[i];
        const char *q = p + std::size_t(i) * sizeof(TextoLibreRec);
        // Version H records name resources by abbreviation; later ones are copied raw.
        if (version_ == 'H')
            TextoLibreAntiguo(t, q);
        else
            std::memcpy(&t, q, sizeof t);
        Comprueba(t.Celda >= -1 && t.Celda < kCeldasCuadro, "textos libres", i, "la celda");
        Comprueba(IdValido(t.Prof, MaxProf) && IdValido(t.Grup, MaxGrup) && IdValido(t.Aula, MaxAula),
                  "textos libres", i, "el recurso");
        for (auto &linea : t.Lineas)
            Termina(linea);
        // A text with no cell adds nothing to the cell text list.
        if (t.Celda == -1) continue;
        for (auto &linea : t.Lineas) {
            const QString texto = plat::DesdeAnsiCampo(linea, sizeof linea);
            // Distinct non-empty lines are kept in first-seen order.
            if (!texto.isEmpty() && !gTablas.textosCelda.contains(texto)) gTablas.textosCelda.push_back(texto);
        }
    }
}

void Lector::Comentarios()
{
    // The count is fixed by ComentariosEnUso, not by the header.
    const int n = ComentariosEnUso();
    // Older files may end before the comments: those of the companion stay.
    if (l_.AlFinal()) return;
    const char *p = Toma(std::size_t(n) * sizeof(ComentarioHorarioRec), "comentarios de horarios");
    std::memcpy(ComentariosHorarios, p, std::size_t(n) * sizeof(ComentarioHorarioRec));
    // A comment's resource kind is not checked here, so the id is tested against the largest of
    // the three capacities.
    const std::int32_t mayor = std::max({MaxProf, MaxGrup, MaxAula});
    for (int i = 0; i < n; ++i) {
        ComentarioHorarioRec &c = ComentariosHorarios[i];
        Comprueba(IdValido(c.Id, mayor), "comentarios de horarios", i, "el recurso");
        c.Texto[sizeof c.Texto - 1] = '\0';
    }
}

ResultadoLectura Lector::Lee(QString *detalle)
{
    try {
        Cabecera();
        // Version O uses the current record; K onwards 76 bytes, else 72.
        const int largo = version_ == 'O' ? int(sizeof(NomAsgRec)) : version_ >= 'K' ? 76 : 72;
        LeeRegistros(ListaNomAsg, NNomAsg, largo, "nombres de asignaturas",
                     [&](NomAsgRec &r, const char *q) { NomAsgAntiguo(r, q, largo == 76); });
        for (int i = 0; i < NNomAsg; ++i) {
            Comprueba(IdValido(ListaNomAsg[i].ID, MaxNomAsg), "nombres de asignaturas", i, "ID");
            ReparaNomAsg(ListaNomAsg[i]);
        }
        Recursos();
        Entradas();
        Pools();
        Departamentos();
        Conexiones();
        // The data comment lies between the connections and the sessions, and has a fixed size.
        std::memcpy(ComentarioDatos, Toma(sizeof ComentarioDatos, "comentario de los datos"), sizeof ComentarioDatos);
        Sesiones();
        std::memcpy(ComentarioSolucion, Toma(sizeof ComentarioSolucion, "comentario de la solución"),
                    sizeof ComentarioSolucion);
        TextosLibres();
        // The comments of older data sets, then those of the file over them.
        QByteArray zom;
        const QString companero = plat::BuscaArchivo(plat::CambiaExtension(ArchivoDatos, QStringLiteral(".ZOM")));
        // Only when a data file name is known and the companion can be read; those comments are
        // merged before the file's own.
        if (!ArchivoDatos.isEmpty() && LeeArchivoPrograma(companero, zom)) FundeComentariosCompanero(zom);
        Comentarios();
        return ResultadoLectura::Leido;
    } catch (const Fallo &f) {
        if (detalle) *detalle = f.detalle;
        return f.codigo;
    }
}

// Adds to a working table, by its index, every text it does not hold yet,
// cut to the field's width as the table keeps it.
void AnadeUnicos(plat::Tabla &t, const QString &campo, const QStringList &textos)
{
    t.Open();
    const int ancho = t.FieldByName(campo).Ancho();
    for (const QString &x : textos) {
        // Cut to the field's width in ANSI bytes, then trimmed: at width 10, "Mathematics Dept"
        // becomes "Mathematic".
        const QString clave = plat::DesdeAnsi(plat::AAnsi(x).substr(0, std::size_t(ancho))).trimmed();
        if (clave.isEmpty() || t.FindKey({clave})) continue;
        t.Append();
        t.FieldByName(campo).SetAsString(clave);
        t.Post();
    }
    // A throw before this point leaves the table open; LlenaTablasLeidas closes both tables when
    // it catches one.
    t.Close();
}

} // namespace

// The department list and the cell texts of the data set just read.
void LlenaTablasLeidas(const TablasLeidas &tl)
{
    // Without the data module nothing is written.
    if (!DataMod) return;
    try {
        AnadeUnicos(DataMod->TablaDepart, QStringLiteral("DEP"), tl.departamentos);
        AnadeUnicos(DataMod->TablaTextosCelda, QStringLiteral("TEXTO"), tl.textosCelda);
    } catch (const plat::ErrorTabla &e) {
        DataMod->TablaDepart.Close();
        DataMod->TablaTextosCelda.Close();
        // One message, and no further texts are written.
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
}

void VaciaModelo()
{
    // Afterwards no data and no solution are marked as present.
    BorraDatos();
    BorraSolucion(1);
    DatosCargados = 0;
    HaySolucion = 0;
}

ResultadoLectura LeeRegistrosDatos(const QByteArray &datos, QString *detalle)
{
    // Emptied first so that a partial read never mixes with the previous data set.
    VaciaModelo();
    gTablas = {};
    gAjustados.clear();
    ResultadoLectura r = Lector(datos).Lee(detalle);
    if (r == ResultadoLectura::Antiguo) {
        // The older reader fills gTablas itself; ReparaRegistros then applies the same ranges that
        // Lector applies while reading.
        r = LeeRegistrosAntiguos(datos, gTablas, detalle);
        if (r == ResultadoLectura::Leido) ReparaRegistros();
    }
    // Any other result leaves the model, the gathered texts and the messages empty.
    if (r != ResultadoLectura::Leido) {
        VaciaModelo();
        gTablas = {};
        gAjustados.clear();
    }
    return r;
}

void TerminaLectura(bool conSolucion)
{
    // Call only after LeeRegistrosDatos returned Leido; it writes the gathered texts, then marks
    // the set loaded and unmodified.
    LlenaTablasLeidas(gTablas);
    DatosCargados = 1;
    HaySolucion = conSolucion ? 1 : 0;
    SolucionModificada = 0;
    Regenerado = 0;
    DatosModificados = 0;
    ConfigEnPaso();
    ClavesPendientes = 1;
}

const TablasLeidas &UltimasTablasLeidas()
{
    // Valid until the next LeeRegistrosDatos resets it.
    return gTablas;
}

const QStringList &UltimosValoresAjustados()
{
    // Cleared by each LeeRegistrosDatos, and empty after a failed one.
    return gAjustados;
}
