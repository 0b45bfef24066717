/*
 * Reads old solution files and their cell-text companions into the session stack and the free-text
 * list. DisposicionDe gives each version character its record width and field offsets.
 * ConvierteSesion decodes one record by those offsets, turning hour units into half-slots and
 * resolving codes against the loaded groups, teachers, rooms and entries, so those lists must
 * already be loaded. LeeSesiones and LeeTextos check the header, counts and ranges and report by
 * throwing Fallo. The public wrappers catch it and empty what was partly filled.
 */
#include "core/solucion_antigua.h"

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/lectura_antigua_comun.h"
#include "platform/codepage.h"

#include <vector>

using namespace antigua;

namespace {

// Where the fields of a session record lie in one version; -1 not stored.
struct Disposicion
{
    int largo, ancho; // record and code widths
    int codigos;      // codes at the start, in the order of version D
    // Byte offsets inside one record.
    int sig, flags, inicio, duracion, alumnos, tipo;
    bool inicio16; // the start a 16-bit integer, not a byte of hours
    // Defaulted to -1, so the layouts set with ten initializers leave these fields unstored.
    int conexion = -1, parte = -1, grupoPartes = -1, marcaFlex = -1, nivel = -1;
    int desplaz = -1, partes = -1, conexFlex = -1, desagregada = -1, filaMatriz = -1, colMatriz = -1;
};

bool DisposicionDe(char v, Disposicion &d)
{
    if (v >= '4' && v <= '8') {
        // Brace assignment fills largo through inicio16 in declaration order; the fields after
        // them keep their -1 defaults.
        d = {33, 5, 5, 25, 27, 28, 29, 30, 32, false};
    } else if (v == '9') {
        d = {34, 5, 5, 25, 27, 28, 30, 31, 33, true};
    } else if (v == 'A') {
        d = {39, 5, 6, 30, 32, 33, 35, 36, 38, true};
    } else if (v == 'B' || v == 'C') {
        d = {48, 5, 6, 30, 33, 34, 36, 37, 39, true};
        d.conexion = 40;
        d.parte = 42;
        d.grupoPartes = 44;
    } else if (v == 'D' || v == 'O') {
        const int o = v == 'D' ? 45 : 99;
        // The fields start right after the nine codes. For D, o is 45 = 9 × 5, which gives a
        // record of 68 bytes with sig at 46 and tipo at 56. For O, o is 99 = 9 × 11, which gives
        // 122 bytes with sig at 100.
        d = {v == 'D' ? 68 : 122, v == 'D' ? 5 : 11, 9, o + 1, o + 4, o + 5, o + 7, o + 8, o + 11, true};
        d.conexion = o + 13;
        d.parte = o + 15;
        d.grupoPartes = o + 17;
        d.marcaFlex = o + 20;
        d.nivel = o + 21;
    } else if (v >= 'E' && v <= 'N') {
        // E to N share one layout, and only they store the shift, part count, disaggregation and
        // matrix cell.
        d = {132, 11, 9, 100, 102, 104, 106, 108, 110, true};
        d.conexion = 112;
        d.desplaz = 114;
        d.parte = 116;
        d.partes = 118;
        d.grupoPartes = 120;
        d.nivel = 124;
        d.conexFlex = 126;
        d.desagregada = 128;
        d.filaMatriz = 129;
        d.colMatriz = 130;
    } else {
        // Unknown versions leave d unset; every caller checks this result.
        return false;
    }
    return true;
}

// Connection numbers are 1 to 999; the versions that stored 0 for none.
std::int16_t ConexionGuardada(std::int16_t n)
{
    // Example: 0 or a negative becomes IdVacio; 7 stays 7; kMaxConex or above becomes IdVacio.
    return n <= 0 || n >= kMaxConex ? std::int16_t(IdVacio) : n;
}

bool ConexValida(std::int32_t n)
{
    // Accepts 0 to kMaxConex - 1 and the two markers.
    return (n >= 0 && n < kMaxConex) || n == IdVacio || n == IdVarios;
}

} // namespace

bool VersionSolucionAntigua(char version)
{
    Disposicion d;
    return DisposicionDe(version, d);
}

int LargoSesionAntigua(char version)
{
    Disposicion d;
    return DisposicionDe(version, d) ? d.largo : 0;
}

void ConvierteSesion(SesionRec &s, const char *p, char v)
{
    Disposicion d;
    VaciaSesion(s);
    // An unknown version leaves s as VaciaSesion emptied it.
    if (!DisposicionDe(v, d)) return;
    s.FilaAsigProf = IdVacio;

    // The codes in the order of version D: subject, group, teacher, pool
    // teacher, room, chosen room, reassigned group, teacher and room. The
    // oldest versions have no pool teacher.
    char codigos[9][12] = {};
    // Five-code versions skip the pool teacher and stop at the chosen room. Example: k = 3 goes to
    // slot 4. Slots 3 and 6 to 8 stay empty strings.
    static const int kSinEquipo[5] = {0, 1, 2, 4, 5};
    for (int k = 0; k < d.codigos; ++k) {
        // Six-code versions map k straight, so their sixth code is the chosen room.
        const int destino = d.codigos == 5 ? kSinEquipo[k] : k;
        Texto(codigos[destino], sizeof codigos[destino], p, k * d.ancho, std::size_t(d.ancho));
        QuitaBlancosFinal(codigos[destino]);
        // Digits sort before 'A' in ASCII, so versions 4 to 9 and A are converted here, but only
        // their first six codes.
        if (v < 'B' && destino < 6) plat::OemAAnsiEnSitio(codigos[destino], sizeof codigos[destino]);
    }

    s.SigConectada = I16(p, d.sig);
    s.Flags = U8(p, d.flags);
    // Versions 9 onward store the start as a 16-bit value already in half-slots.
    s.Inicio = d.inicio16 ? I16(p, d.inicio) : U8(p, d.inicio);
    s.Duracion = std::int8_t(U8(p, d.duracion));
    s.NAlum = I16(p, d.alumnos);
    s.Tipo = U8(p, d.tipo);
    if (!d.inicio16) {
        // Hours: two half-slots each.
        s.Inicio = s.Inicio == 255 ? -1 : s.Inicio * 2;
        const int duracion = U8(p, d.duracion) * 2;
        // Example: a byte of 64 gives 128, so the length is -1, which LeeSesiones rejects as out
        // of range.
        s.Duracion = std::int8_t(duracion > 127 ? -1 : duracion); // too long: refused
    }
    if (d.conexion >= 0) s.NCon = I16(p, d.conexion);
    // Only B, C, D and O stored 0 for no connection; the E to N values are kept as read.
    if (v == 'B' || v == 'C' || v == 'D' || v == 'O') s.NCon = ConexionGuardada(s.NCon);
    if (d.parte >= 0) s.Parte = I16(p, d.parte);
    if (d.grupoPartes >= 0) s.GrupoPartes = I16(p, d.grupoPartes);
    if (d.nivel >= 0) s.NivelCon = I16(p, d.nivel);
    if (d.desplaz >= 0) s.Desplaz = I16(p, d.desplaz);
    if (d.partes >= 0) s.NPartes = I16(p, d.partes);
    if (d.conexFlex >= 0) s.NConFlex = I16(p, d.conexFlex);
    if (d.desagregada >= 0) s.Desagregada = U8(p, d.desagregada);
    if (d.filaMatriz >= 0) s.FilaMatriz = std::int8_t(U8(p, d.filaMatriz));
    if (d.colMatriz >= 0) s.ColMatriz = std::int8_t(U8(p, d.colMatriz));
    // In D a flex mark moves the stored connection into the flex connection.
    if (v == 'D' && U8(p, d.marcaFlex) == 'F') {
        s.NConFlex = s.NCon;
        s.NCon = std::int16_t(IdVacio);
    }

    const char *asig = codigos[0], *grup = codigos[1], *prof = codigos[2];
    // From B onward the stored connection helps choose the entry; older versions take the
    // connection from the entry found.
    if (v >= 'B') {
        s.Asig = BuscaAsigConex(asig, grup, prof, s.NCon);
    } else {
        // These versions kept no connection: the entry's.
        s.Asig = BuscaAsig(asig, grup, prof);
        const AsigRec *e = RegAsig(s.Asig);
        // When no entry matches, the connection is left empty.
        s.NCon = e ? e->NCON : std::int16_t(IdVacio);
    }
    s.NomAsg = BuscaNomAsg(asig, -1);
    s.Grup = Busca(ListaGrup, NGrup, grup);
    s.Prof = Busca(ListaProf, NProf, prof);
    // The current and saved chosen teacher both come from the same code, and the same holds for
    // the chosen room.
    s.ProfElegido = s.ProfElegidoGuardado = Busca(ListaProf, NProf, codigos[3]);
    s.Aula = Busca(ListaAula, NAula, codigos[4]);
    s.AulaElegida = s.AulaGuardada = Busca(ListaAula, NAula, codigos[5]);
    s.GrupReasig = Busca(ListaGrup, NGrup, codigos[6]);
    s.ProfReasig = Busca(ListaProf, NProf, codigos[7]);
    s.AulaReasig = Busca(ListaAula, NAula, codigos[8]);
}

namespace {

void LeeSesiones(const QByteArray &datos)
{
    const Cabecera c = LeeCabecera(datos, 1, "solución");
    // Any version without a layout is refused before anything is written.
    if (c.version < '4' || !VersionSolucionAntigua(c.version))
        throw Fallo{ResultadoLectura::Incompatible, {}};
    // The header stores the index of the last session, so a 0 means one session.
    const long long ultima = c.valores[0];
    if (ultima < 0) Danado(QStringLiteral("solución: la cuenta de sesiones es negativa"));
    // Checked before any record reaches Pila. The long long sum cannot overflow.
    if (ultima + 1 > MaxSesiones) throw Fallo{ResultadoLectura::NoCabe, {}};
    Firma = c.firma;
    VersionDatos = c.version;

    const int n = int(ultima) + 1;
    const int largo = LargoSesionAntigua(c.version);
    Tomador t(datos, c.fin);
    // All records are taken as one block; for example, 10 sessions of version D take 680 bytes.
    const char *p = t.Toma(std::size_t(n) * std::size_t(largo), "sesiones");
    UltimaSesion = n - 1;
    // Marks each session already named as some session's successor.
    std::vector<char> enlazada(std::size_t(n), 0);
    auto comprueba = [](bool bien, int i, const char *campo) {
        if (!bien)
            Danado(QStringLiteral("sesiones, registro %1: %2 fuera de rango")
                       .arg(i)
                       .arg(QString::fromUtf8(campo)));
    };
    for (int i = 0; i < n; ++i) {
        SesionRec &s = Pila[i];
        ConvierteSesion(s, p + std::size_t(i) * std::size_t(largo), c.version);
        // Every ring must close: each session is the link of exactly one other.
        comprueba(s.SigConectada >= 0 && s.SigConectada < n && !enlazada[std::size_t(s.SigConectada)], i,
                  "el enlace de sesiones conectadas");
        // There are n sessions linking to n distinct targets, so each session is a target exactly
        // once and every chain closes into a ring. A single session must link to itself.
        enlazada[std::size_t(s.SigConectada)] = 1;
        comprueba(s.Duracion >= 0, i, "la duración");
        // Both the plain and the flex connection must be in range or a marker.
        comprueba(ConexValida(s.NCon) && ConexValida(s.NConFlex), i, "la conexión");
    }

    std::memcpy(ComentarioSolucion, t.Toma(sizeof ComentarioSolucion, "comentario de la solución"),
                sizeof ComentarioSolucion);
    // The last byte is forced to a terminator even when the file filled the field.
    ComentarioSolucion[sizeof ComentarioSolucion - 1] = '\0';
    if (c.version < 'B') plat::OemAAnsiEnSitio(ComentarioSolucion, sizeof ComentarioSolucion);
}

void LeeTextos(const QByteArray &datos, QStringList *textosCelda)
{
    const Cabecera c = LeeCabecera(datos, 1, "textos de celda");
    const char v = c.version;
    // Accepts versions from 2 that are old data versions, plus H to O.
    if (v < '2' || !(VersionAntigua(v) || (v >= 'H' && v <= 'O')))
        throw Fallo{ResultadoLectura::Incompatible, {}};
    if (c.valores[0] < 0) Danado(QStringLiteral("textos de celda: la cuenta es negativa"));
    // Records past MaxTextosLibres are not taken at all.
    const int n = int(std::min<long long>(c.valores[0], MaxTextosLibres));
    // Places of 1 byte and abbreviations of 11 up to version 8 and in A.
    const bool largos = v <= '8' || v == 'A';
    const int a = v == 'A' ? 1 : 0;
    // A long record has a 1-byte cell, a, three 11-byte abbreviations and five 26-byte lines, 164
    // + a bytes in all. A short one uses 2 + 15 + 130 = 147 of its 148 bytes.
    const int largo = largos ? 164 + a : 148;
    Tomador t(datos, c.fin);
    const char *p = t.Toma(std::size_t(n) * std::size_t(largo), "textos de celda");
    for (int i = 0; i < n; ++i) {
        const char *q = p + std::size_t(i) * std::size_t(largo);
        TextoLibreRec &r = ListaTextosLibres[i];
        VaciaTextoLibre(r);
        char abrev[3][12];
        int lineas;
        if (largos) {
            // A 255 in the one-byte cell becomes -1, no cell.
            r.Celda = U8(q, 0) == 255 ? -1 : U8(q, 0);
            for (int k = 0; k < 3; ++k)
                Texto(abrev[k], sizeof abrev[k], q, 1 + a + 11 * k, 11);
            lineas = 34 + a;
        } else {
            r.Celda = I16(q, 0);
            for (int k = 0; k < 3; ++k)
                Texto(abrev[k], sizeof abrev[k], q, 2 + 5 * k, 5);
            lineas = 17;
        }
        // Valid cells are -1 to kCeldasCuadro - 1.
        if (r.Celda < -1 || r.Celda >= kCeldasCuadro)
            Danado(QStringLiteral("textos de celda, registro %1: la celda fuera de rango").arg(i));
        for (auto &x : abrev)
            QuitaBlancosFinal(x);
        r.Prof = Busca(ListaProf, NProf, abrev[0]);
        r.Grup = Busca(ListaGrup, NGrup, abrev[1]);
        r.Aula = Busca(ListaAula, NAula, abrev[2]);
        for (int k = 0; k < 5; ++k) {
            Texto(r.Lineas[k], q, lineas + 26 * k, 26);
            if (v < 'B' && VersionAntigua(v)) plat::OemAAnsiEnSitio(r.Lineas[k], sizeof r.Lineas[k]);
        }
        // Texts without a cell give no lines to the list.
        if (r.Celda == -1 || !textosCelda) continue;
        for (const auto &linea : r.Lineas) {
            const QString texto = plat::DesdeAnsiCampo(linea, sizeof linea);
            // Empty lines are skipped, and a line already seen is not added again, so first-seen
            // order holds.
            if (!texto.isEmpty() && !textosCelda->contains(texto)) textosCelda->push_back(texto);
        }
    }
    // The count is set only after every record has been read.
    NTextosLibres = n;
}

void VaciaTextos()
{
    // Every slot is emptied, not just the counted ones, since a failed read may have filled slots
    // beyond the old count.
    for (int i = 0; i < MaxTextosLibres; ++i)
        VaciaTextoLibre(ListaTextosLibres[i]);
    NTextosLibres = 0;
}

} // namespace

ResultadoLectura LeeSesionesAntiguas(const QByteArray &datos, QString *detalle)
{
    try {
        LeeSesiones(datos);
        return ResultadoLectura::Leido;
    } catch (const Fallo &f) {
        // Whatever LeeSesiones placed before the failure is emptied again.
        BorraSolucion(1);
        // The detail is written only on failure.
        if (detalle) *detalle = f.detalle;
        return f.codigo;
    }
}

ResultadoLectura LeeTextosAntiguos(const QByteArray &datos, QStringList *textosCelda, QString *detalle)
{
    try {
        // Collected locally, so the caller's list is replaced only on success and left untouched
        // on failure.
        QStringList textos;
        LeeTextos(datos, &textos);
        if (textosCelda) *textosCelda = textos;
        return ResultadoLectura::Leido;
    } catch (const Fallo &f) {
        VaciaTextos();
        if (detalle) *detalle = f.detalle;
        return f.codigo;
    }
}
