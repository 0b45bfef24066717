#include "core/config.h"

#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/visualizacion.h"
#include "platform/binario.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

ConfCelda ConfCeldaGrupo{{}, {}, 'G', true, 0, {}};
ConfCelda ConfCeldaGrupos{{}, {}, 'G', false, 0, {}};
ConfCelda ConfCeldaProfe{{}, {}, 'P', true, 0, {}};
ConfCelda ConfCeldaProfes{{}, {}, 'P', false, 0, {}};
ConfCelda ConfCeldaAula{{}, {}, 'A', true, 0, {}};
ConfCelda ConfCeldaAulas{{}, {}, 'A', false, 0, {}};

char TituloHorario[21], TituloProfesor[21], TituloGrupo[21], TituloAula[21];
HoraRec TextosHoras[40];
char EtiquetasCelda[7][40][21];
FuenteRec FuenteRejillaConf = FuentePorDefecto();
std::int32_t AnchoPanelInfo = 0, AltoPanelSol = 0, AltoPanelSolGuardado = 0;
std::int32_t PosSplitNomAsgPl = 450, PosSplitCursosPl = 540;
std::int32_t PesoHuecos = 50, PesoProhib = 20, PesoPrefer = 10, PesoPonder = 5, PesoAlter = 50;
QString ArchivosRecientes[6];
std::uint8_t ConfigModificada = 0;

namespace {

constexpr int kBytesFirma = 20;
constexpr int kBytesRespaldo = 256;
constexpr int kBytesUltimoDir = 81;
constexpr int kBytesTitulo = 21;
constexpr int kBytesIdioma = 41;
constexpr int kBytesPlantilla = 41;
constexpr int kBytesDia = 21;
constexpr int kBytesReciente = 260;

// The ranges of the layouts' numbers: hours of a day, the rows of the paper
// table of the print dialog, and bounds no screen or sheet comes near, so
// that nothing computed from them can overflow.
constexpr int kMaxHorasDia = 20;
constexpr int kPapeles = 43;
constexpr int kMaxPixeles = 100000;
constexpr float kMaxMilimetros = 10000;
constexpr int kMaxColumnas = 100;
constexpr int kMaxPuntos = 1000;
constexpr int kMaxRecursoCursor = 999;
constexpr int kMaxSesionCursor = 20000;

ConfCelda *const kVistas[6] = {&ConfCeldaGrupo, &ConfCeldaGrupos, &ConfCeldaProfe,
                               &ConfCeldaProfes, &ConfCeldaAula,  &ConfCeldaAulas};

// The order in which a layout's fonts follow it in the file.
constexpr int kOrdenFuentes[24] = {22, 23, 24, 25, 0, 11, 1, 12, 2, 13, 3, 14,
                                   4,  15, 5,  16, 6, 17, 7, 18, 8, 19, 9, 20};

void Texto(char *campo, std::size_t ancho, const char *texto)
{
    plat::CopiaAnsiCampo(campo, ancho, std::string_view(texto));
}

void Rect(std::int32_t *r, int a, int b, int c, int d)
{
    r[0] = a;
    r[1] = b;
    r[2] = c;
    r[3] = d;
}

void Codigo(ConfCeldaRec &r, bool cabecera, int i, const char *cod, int a, int b, int c, int d)
{
    Texto(cabecera ? r.CodCabecera[i] : r.CodCelda[i], 5, cod);
    Rect(cabecera ? r.RectCabecera[i] : r.RectCelda[i], a, b, c, d);
}

// Every text field ends within its width, whatever a damaged file held.
template <std::size_t N> void Termina(char (&campo)[N])
{
    campo[N - 1] = '\0';
}

void TerminaHora(HoraRec &h)
{
    Termina(h.Numero);
    Termina(h.TEXTOHOR);
    Termina(h.HORADESDE);
    Termina(h.MINUTOS);
    // The length bytes say what the texts after them hold.
    h.LargoDesde = static_cast<std::uint8_t>(std::strlen(h.HORADESDE));
    h.LargoMinutos = static_cast<std::uint8_t>(std::strlen(h.MINUTOS));
}

// A layout as a file gives it, made safe for the views that count, size
// and index with it: codes end within their fields, numbers lie in their
// ranges (clamped into them; a measure that is no number takes its default).
void CompruebaConfCelda(ConfCeldaRec &r)
{
    for (auto &c : r.CodCelda)
        Termina(c);
    for (auto &c : r.CodCabecera)
        Termina(c);
    r.NLineas = std::clamp(r.NLineas, 1, 10);
    for (std::int32_t *v : {&r.AltoCelda, &r.AnchoCelda, &r.AltoCabecera, &r.AnchoCabecera})
        *v = std::clamp(*v, 0, kMaxPixeles);
    for (auto *rects : {&r.RectCelda, &r.RectCabecera})
        for (auto &rect : *rects)
            for (std::int32_t &v : rect)
                v = std::clamp(v, 0, kMaxPixeles);
    r.HoraDesde = std::clamp(r.HoraDesde, 1, kMaxHorasDia);
    r.HoraHasta = std::clamp(r.HoraHasta, 1, kMaxHorasDia);
    for (std::uint8_t *b : {&r.Lineas, &r.Borrador, &r.Color, &r.ListaProf, &r.Comentarios, &r.UnoSolo,
                            &r.AjustarCeldas, &r.AcumularGrupos, &r.RepEnCadaCelda, &r.OcultarColumnaHoras})
        *b = *b != 0;
    r.CursorMitadInferior = r.CursorMitadInferior != 0;
    r.Papel = std::clamp(r.Papel, 0, kPapeles - 1);
    r.Orientacion = r.Orientacion != 0;
    auto medida = [](float &v, float desde, float hasta, float defecto) {
        v = std::isfinite(v) ? std::clamp(v, desde, hasta) : defecto;
    };
    medida(r.AnchoPapel, 1, kMaxMilimetros, 210);
    medida(r.AltoPapel, 1, kMaxMilimetros, 297);
    for (float *m : {&r.MargenSup, &r.MargenIzq, &r.MargenInf, &r.MargenDer})
        medida(*m, 0, kMaxMilimetros, 10);
    r.Columnas = std::clamp(r.Columnas, 1, kMaxColumnas);
    r.CursorRecurso = std::clamp(r.CursorRecurso, 0, kMaxRecursoCursor);
    r.CursorDia = std::clamp(r.CursorDia, 0, 6);
    r.CursorMitad = std::clamp(r.CursorMitad, 0, kCeldasCuadro / 7 - 1);
    if (r.CursorSesion < -11 || r.CursorSesion >= kMaxSesionCursor) r.CursorSesion = -1;
}

// A font record from a file: its face ends within the field, its size and
// style are ones a font can have.
void CompruebaFuente(FuenteRec &f)
{
    Termina(f.Nombre);
    // What follows the face's end says nothing: two records of one font
    // compare equal.
    const std::size_t largo = std::strlen(f.Nombre);
    std::memset(f.Nombre + largo, 0, sizeof f.Nombre - largo);
    std::memset(f.Libre61, 0, sizeof f.Libre61);
    f.Tamano = std::clamp(f.Tamano, 1, kMaxPuntos);
    f.Estilo &= kNegrita | kCursiva | kSubrayada | kTachada;
}

// A path is stored only when it comes back whole: a field too narrow or a
// character the code page lacks would give back a different folder.
std::string RutaParaCampo(const QString &ruta, std::size_t ancho)
{
    const std::string b = plat::AAnsi(ruta);
    if (b.size() >= ancho || plat::DesdeAnsi(b) != ruta) return {};
    return b;
}

void EscribeTexto(plat::EscritorBinario &e, std::size_t ancho, std::string_view texto)
{
    std::string campo(ancho, '\0');
    plat::CopiaAnsiCampo(campo.data(), ancho, texto);
    e.Escribe(campo.data(), ancho);
}

void EscribeTexto(plat::EscritorBinario &e, std::size_t ancho, const QString &texto)
{
    EscribeTexto(e, ancho, std::string_view(plat::AAnsi(texto)));
}

bool LeeTexto(plat::LectorBinario &l, std::size_t ancho, QString &texto)
{
    std::string campo(ancho, '\0');
    if (!l.Lee(campo.data(), ancho)) return false;
    texto = plat::DesdeAnsiCampo(campo.data(), ancho);
    return true;
}

FuenteRec Fuente(const char *nombre, int tamano)
{
    FuenteRec f{};
    f.Color = kColorTextoVentana;
    Texto(f.Nombre, sizeof f.Nombre, nombre);
    f.Tamano = tamano;
    return f;
}

// Whether the cell part of a layout is a default model's or the user's is
// kept in the record's unused bytes at +500, which files of other versions
// leave as they were: the mark, the model (0 the user's, 1 small, 2 large)
// and a sum of the cell part it speaks for, so that a cell part changed by a
// program that does not know the mark is not taken for a model's.
constexpr char kMarcaModelo[4] = {'D', 'M', 'O', 'D'};
constexpr std::size_t kBytesMarcaModelo = 12;

// The fonts of the cell elements (slots 0 to 9) among the 24 a layout
// stores, in file order.
void FuentesCelda(const FuenteRec (&guardadas)[24], FuenteRec (&celda)[10])
{
    for (int i = 0; i < 24; ++i)
        if (kOrdenFuentes[i] < 10) {
            celda[kOrdenFuentes[i]] = guardadas[i];
            std::memset(celda[kOrdenFuentes[i]].Libre61, 0, sizeof celda[0].Libre61);
        }
}

std::uint32_t SumaCelda(const ConfCeldaRec &r, const FuenteRec (&fuentes)[10], std::uint8_t modelo)
{
    std::uint32_t h = 2166136261u;
    auto suma = [&h](const void *p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const std::uint8_t *>(p)[i];
            h *= 16777619u;
        }
    };
    suma(&modelo, 1);
    suma(&r.NLineas, sizeof r.NLineas);
    suma(&r.AltoCelda, sizeof r.AltoCelda);
    suma(&r.AnchoCelda, sizeof r.AnchoCelda);
    suma(r.CodCelda, sizeof r.CodCelda);
    suma(r.RectCelda, sizeof r.RectCelda);
    suma(fuentes, sizeof fuentes);
    return h;
}

void MarcaModelo(ConfCeldaRec &r, const FuenteRec (&fuentes)[10], std::uint8_t modelo)
{
    char *m = r.Libre500;
    std::memset(m, 0, kBytesMarcaModelo);
    std::memcpy(m, kMarcaModelo, sizeof kMarcaModelo);
    m[4] = char(modelo);
    const std::uint32_t suma = SumaCelda(r, fuentes, modelo);
    for (int i = 0; i < 4; ++i)
        m[8 + i] = char((suma >> (8 * i)) & 0xFF);
}

// The model a stored mark gives the cell part: -1 when the record has no
// mark (a file of another version), 0 when the mark says the user's or no
// longer speaks for the cell part, else the model.
int ModeloMarcado(const ConfCeldaRec &r, const FuenteRec (&fuentes)[10])
{
    const char *m = r.Libre500;
    if (std::memcmp(m, kMarcaModelo, sizeof kMarcaModelo) != 0) return -1;
    const std::uint8_t modelo = std::uint8_t(m[4]);
    std::uint32_t suma = 0;
    for (int i = 0; i < 4; ++i)
        suma |= std::uint32_t(std::uint8_t(m[8 + i])) << (8 * i);
    if (modelo > 2 || suma != SumaCelda(r, fuentes, modelo)) return 0;
    return modelo;
}

// The model whose shape a cell part has, 0 none: its elements where a model
// puts them, as wide as a model makes them for some names, its lines as
// many as a model gives. What files of other versions hold untouched.
int ModeloDeForma(const ConfCelda &c)
{
    const ConfCeldaRec &r = c.Rec;
    if (r.NLineas < 2 || r.NLineas > kMaxLineasModelo) return 0;
    auto ancho = [&r](int i) { return r.CodCelda[i][0] != '.' ? r.RectCelda[i][2] - r.RectCelda[i][0] : 0; };
    const GeometriaCelda g = GeometriaDe(c);
    // The large model's shape is also the small one's for long names: the
    // large one keeps the elements as wide when the names get shorter.
    for (int modelo : {2, 1}) {
        ConfCelda copia = c;
        ModeloCelda(copia, modelo, AnchosModelo{ancho(0), ancho(1), ancho(2), r.NLineas});
        if (MismaGeometria(GeometriaDe(copia), g)) return modelo;
    }
    return 0;
}

void SalvaConfCelda(plat::EscritorBinario &e, const ConfCelda &c)
{
    ConfCeldaRec r = c.Rec;
    r.RefTabla = 0;
    std::fill(std::begin(r.RefFuentes), std::end(r.RefFuentes), 0);
    FuenteRec guardadas[24];
    for (int i = 0; i < 24; ++i) {
        guardadas[i] = c.Fuentes[kOrdenFuentes[i]];
        std::memset(guardadas[i].Libre61, 0, sizeof guardadas[i].Libre61);
    }
    FuenteRec celda[10];
    FuentesCelda(guardadas, celda);
    MarcaModelo(r, celda, std::uint8_t(EsModeloCelda(c) ? c.Modelo : 0));
    e.EscribeRegistro(r);
    e.EscribeRegistros(guardadas, 24);
}

bool LeeConfCelda(plat::LectorBinario &l, ConfCelda &c)
{
    ConfCeldaRec r;
    FuenteRec fuentes[24];
    if (!l.LeeRegistro(r) || !l.LeeRegistros(fuentes, 24)) return false;
    FuenteRec celda[10];
    FuentesCelda(fuentes, celda);
    const int marcado = ModeloMarcado(r, celda);
    CompruebaConfCelda(r);
    r.RefTabla = 0;
    std::fill(std::begin(r.RefFuentes), std::end(r.RefFuentes), 0);
    c.Rec = r;
    for (FuenteRec &f : c.Fuentes)
        f = FuentePorDefecto();
    for (int i = 0; i < 24; ++i) {
        FuenteRec f = fuentes[i];
        CompruebaFuente(f);
        // Colour 0 once meant "no font stored"; a stored face makes it a
        // black font, which would otherwise lose its face and size.
        if (f.Color != 0 || f.Nombre[0]) c.Fuentes[kOrdenFuentes[i]] = f;
    }
    // A layout the user set is shown as it was stored; a default model
    // goes on following the data set it is shown with.
    c.Modelo = marcado >= 0 ? marcado : ModeloDeForma(c);
    if (c.Modelo) c.Dada = GeometriaDe(c);
    return true;
}

bool EnRango(int v, int desde, int hasta)
{
    return v >= desde && v <= hasta;
}

// Recent files as they come from the file: none equal to slot 5, no
// duplicates (the first stays), packed towards slot 4 so that the newest
// stays last.
void OrdenaRecientes()
{
    QString *r = ArchivosRecientes;
    for (int i = 0; i < 5; ++i)
        if (!r[i].isEmpty() && r[i].compare(r[5], Qt::CaseInsensitive) == 0) r[i].clear();
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (!r[i].isEmpty() && r[j] == r[i]) r[j].clear();
    QString lista[5];
    int n = 5;
    for (int i = 4; i >= 0; --i)
        if (!r[i].isEmpty()) lista[--n] = r[i];
    for (int i = 0; i < 5; ++i)
        r[i] = lista[i];
}

} // namespace

bool RecienteGuardable(const QString &ruta)
{
    static_assert(kLargoReciente == kBytesReciente - 1);
    return !RutaParaCampo(ruta, kBytesReciente).empty();
}

FuenteRec FuentePorDefecto()
{
    return Fuente("MS Sans Serif", 8);
}

FuenteRec FuenteArial10()
{
    return Fuente("Arial", 10);
}

void ConfCeldaPorDefecto(ConfCelda &c, int parte)
{
    ConfCeldaRec &r = c.Rec;
    if (parte == 0 || parte == 1) {
        r.NLineas = 2;
        for (int i = 0; i < 10; ++i)
            Codigo(r, false, i, ".", 0, 0, 0, 0);
        Texto(r.CodCelda[0], 5, "As4");
        Texto(r.CodCelda[1], 5, "Pr4");
        Texto(r.CodCelda[2], 5, "Gr");
        r.AltoCelda = 24;
        r.AnchoCelda = 92;
        r.HoraDesde = 1;
        r.HoraHasta = NHoras;
        r.Lineas = 1;
        r.Borrador = 0;
        r.Color = 1;
        r.ListaProf = r.Comentarios = r.UnoSolo = r.AjustarCeldas = r.AcumularGrupos = r.RepEnCadaCelda =
            r.OcultarColumnaHoras = 0;
        r.CursorMitadInferior = 0;
        r.CursorDia = r.CursorMitad = 0;
        r.CursorSesion = -11;
        c.Fuentes[22] = FuenteArial10();
        for (int i = 0; i < 10; ++i)
            c.Fuentes[i] = FuenteArial10();
    }
    if (parte == 0 || parte == 2) {
        for (int i = 0; i < 10; ++i)
            Codigo(r, true, i, ".", 0, 0, 0, 0);
        Codigo(r, true, 0, "Dmk", 0, 0, 100, 18);
        Codigo(r, true, 1, "Cen", 120, 0, 420, 18);
        Codigo(r, true, 2, "Tit", 0, 20, 150, 38);
        Codigo(r, true, 3, "Pag", 200, 20, 280, 38);
        if (c.Individual) {
            Codigo(r, true, 4, "Num", 0, 40, 50, 58);
            Codigo(r, true, 5, "Abr", 60, 40, 120, 58);
            if (c.Tipo == 'P' || c.Tipo == 'A') Codigo(r, true, 6, "Nom", 200, 40, 500, 58);
            if (c.Tipo == 'G') {
                Codigo(r, true, 7, "TNCG", 200, 40, 370, 58);
                Codigo(r, true, 9, "Tut", 0, 60, 200, 78);
            }
            if (c.Tipo == 'P') Codigo(r, true, 8, "Dep", 0, 60, 200, 78);
        }
        r.AltoCabecera = !c.Individual ? 40 : c.Tipo == 'A' ? 60 : 80;
        r.AnchoCabecera = 700;
        r.Papel = 7;
        r.AnchoPapel = 210;
        r.AltoPapel = 297;
        r.Columnas = 1;
        r.MargenSup = r.MargenIzq = r.MargenInf = r.MargenDer = 10;
        for (int i : {23, 24, 25})
            c.Fuentes[i] = FuenteArial10();
        for (int i = 11; i <= 20; ++i)
            c.Fuentes[i] = FuenteArial10();
    }
}

void ModeloCelda(ConfCelda &c, int modelo, const AnchosModelo &minimos)
{
    ConfCeldaRec &r = c.Rec;
    const bool grande = modelo == 2;
    // Subject, teacher and group side by side, 40 pixels each (80 in the
    // large model) 4 apart, each at least as wide as asked; the small
    // model of all groups gives the subject 2 pixels less.
    const int ancho = grande ? 80 : 40;
    const int asig = std::max(!grande && c.Tipo == 'G' && !c.Individual ? ancho - 2 : ancho, minimos.Asig);
    r.NLineas = std::clamp(minimos.Lineas, 2, 10);
    r.AltoCelda = 24;
    for (int i = 0; i < 10; ++i)
        Codigo(r, false, i, ".", 0, 0, 0, 0);
    Codigo(r, false, 0, "As4", 4, 4, 4 + asig, 20);
    int izq = 4 + std::max(ancho, asig) + 4;
    if (c.Tipo != 'P') {
        const int w = std::max(ancho, minimos.Prof);
        Codigo(r, false, 1, "Pr4", izq, 4, izq + w, 20);
        izq += w + 4;
    }
    if (c.Tipo != 'G') {
        const int w = std::max(ancho, minimos.Grup);
        Codigo(r, false, 2, "Gr", izq, 4, izq + w, 20);
        izq += w + 4;
    }
    r.AnchoCelda = izq;
    for (int i = 0; i < 10; ++i)
        c.Fuentes[i] = FuenteArial10();
    c.Modelo = grande ? 2 : 1;
    c.Dada = GeometriaDe(c);
}

GeometriaCelda GeometriaDe(const ConfCelda &c)
{
    GeometriaCelda g;
    g.NLineas = c.Rec.NLineas;
    g.AltoCelda = c.Rec.AltoCelda;
    g.AnchoCelda = c.Rec.AnchoCelda;
    std::memcpy(g.Cod, c.Rec.CodCelda, sizeof g.Cod);
    std::memcpy(g.Rect, c.Rec.RectCelda, sizeof g.Rect);
    std::memcpy(g.Fuentes, c.Fuentes, sizeof g.Fuentes);
    return g;
}

bool MismaGeometria(const GeometriaCelda &a, const GeometriaCelda &b)
{
    return a.NLineas == b.NLineas && a.AltoCelda == b.AltoCelda && a.AnchoCelda == b.AnchoCelda &&
           std::memcmp(a.Cod, b.Cod, sizeof a.Cod) == 0 && std::memcmp(a.Rect, b.Rect, sizeof a.Rect) == 0 &&
           std::memcmp(a.Fuentes, b.Fuentes, sizeof a.Fuentes) == 0;
}

bool EsModeloCelda(const ConfCelda &c)
{
    return c.Modelo && MismaGeometria(GeometriaDe(c), c.Dada);
}

bool ConfCeldaCambiada(const ConfCelda &antes, const ConfCelda &ahora)
{
    return std::memcmp(&antes.Rec, &ahora.Rec, sizeof antes.Rec) != 0 ||
           std::memcmp(antes.Fuentes, ahora.Fuentes, sizeof antes.Fuentes) != 0 ||
           antes.Modelo != ahora.Modelo;
}

void HorasVistasCubren(int horasAntes)
{
    for (ConfCelda *c : kVistas) {
        ConfCeldaRec &r = c->Rec;
        if (r.HoraDesde <= 1 && r.HoraHasta >= horasAntes) {
            r.HoraDesde = 1;
            r.HoraHasta = NHoras;
        }
    }
}

void ConfigPorDefecto()
{
    NDias = 5;
    NHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    MaxHoras = 5;
    MinHoras = 2;
    SincroActivo = 1;
    UltimoDir = plat::DirActual();
    Texto(TituloHorario, sizeof TituloHorario, "HORARIO");
    Texto(TituloProfesor, sizeof TituloProfesor, "PROFESOR");
    Texto(TituloGrupo, sizeof TituloGrupo, "GRUPO");
    Texto(TituloAula, sizeof TituloAula, "AULA");
    // The days as the language names them, the form every activation of
    // the main window gives them, from the first view on.
    LeeNombresDias();
    for (int i = 0; i < 40; ++i) {
        HoraRec &h = TextosHoras[i];
        std::memset(&h, 0, sizeof h);
        const int hora = i / 2 + 1;
        const bool media = i % 2 != 0;
        char num[8];
        std::snprintf(num, sizeof num, media ? "%d\xBD" : "%d", hora);
        Texto(h.Numero, sizeof h.Numero, num);
        Texto(h.TEXTOHOR, sizeof h.TEXTOHOR, num);
        char desde[12];
        std::snprintf(desde, sizeof desde, media ? "%02d:30" : "%02d:00", hora);
        Texto(h.HORADESDE, sizeof h.HORADESDE, desde);
        Texto(h.MINUTOS, sizeof h.MINUTOS, media ? "30" : "60");
        h.LargoDesde = static_cast<std::uint8_t>(std::strlen(h.HORADESDE));
        h.LargoMinutos = static_cast<std::uint8_t>(std::strlen(h.MINUTOS));
    }
    for (int d = 0; d < 7; ++d)
        for (int j = 0; j < 40; ++j) {
            char et[24];
            std::snprintf(et, sizeof et, j % 2 ? "%d-%d\xBD" : "%d-%d", d + 1, j / 2 + 1);
            Texto(EtiquetasCelda[d][j], 21, et);
        }
    ReorganizarAutomat = 1;
    // The window gives the panels their sizes from its own (AjustaPaneles).
    AnchoPanelInfo = AltoPanelSol = AltoPanelSolGuardado = 0;
    PesoHuecos = 50;
    PesoProhib = 20;
    PesoPrefer = 10;
    PesoPonder = 5;
    PesoAlter = 50;
    PosSplitNomAsgPl = 450;
    PosSplitCursosPl = 540;
    for (ConfCelda *c : kVistas) {
        std::memset(&c->Rec, 0, sizeof c->Rec);
        for (FuenteRec &f : c->Fuentes)
            f = FuentePorDefecto();
        ConfCeldaPorDefecto(*c, 0);
    }
    for (ConfCelda *c : kVistas)
        ModeloCelda(*c, 1);
    NombreRespaldo = QStringLiteral("RESPALDO");
    MinutosRespaldo = 10;
    NombreIdioma = QStringLiteral("Castellano");
    for (QString &r : ArchivosRecientes)
        r.clear();
    VisualizacionesPorDefecto();
}

QString ArchivoConfig(int modo)
{
    if (modo == 1) return plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QStringLiteral("DARTOMEL.CFG")));
    if (ArchivoDatos.isEmpty()) return {};
    TituloDatos(); // the four parts of the data file's name follow it
    return plat::BuscaArchivo(plat::CambiaExtension(ArchivoDatos, QStringLiteral(".CFG")));
}

bool LeeConfig(int modo)
{
    if (modo == 1) ConfigPorDefecto();
    const QString ruta = ArchivoConfig(modo);
    QByteArray datos;
    return !ruta.isEmpty() && LeeArchivoPrograma(ruta, datos) && LeeDatosConfig(datos, modo);
}

bool LeeDatosConfig(const QByteArray &datos, int modo)
{
    if (datos.size() < kBytesFirma || std::memcmp(datos.constData(), kFirmaDatos, 9) != 0) return false;

    plat::LectorBinario l(datos);
    l.Salta(kBytesFirma);
    // Read in file order; a file that ends early gives the values it holds
    // whole, and the rest keep theirs.
    for (ConfCelda *c : kVistas)
        if (!LeeConfCelda(l, *c)) return true;

    QString texto;
    if (!LeeTexto(l, kBytesRespaldo, texto)) return true;
    if (texto.isEmpty() || !FijaNombreRespaldo(texto)) NombreRespaldo = QStringLiteral("RESPALDO");
    double minutos = 0;
    if (!l.LeeRegistro(minutos)) return true;
    MinutosRespaldo = !(minutos >= 1) ? 1 : minutos > 100000 ? 100000 : minutos;

    std::int16_t num[10];
    if (!l.LeeRegistros(num, 10)) return true;
    if (EnRango(num[0], 1, 7)) NDias = num[0];
    if (EnRango(num[1], 1, 20)) NHoras = num[1];
    std::int32_t *cortes[6] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
    for (int i = 0; i < 6; ++i)
        if (EnRango(num[2 + i], 0, 20)) *cortes[i] = num[2 + i];
    if (EnRango(num[8], 0, 20)) MaxHoras = num[8];
    if (EnRango(num[9], 0, 20)) MinHoras = num[9];

    if (!LeeTexto(l, kBytesUltimoDir, texto)) return true;
    // A folder that did not fit the field was stored empty.
    if (modo == 1 && !texto.isEmpty()) UltimoDir = texto;
    for (char *t : {TituloHorario, TituloProfesor, TituloGrupo, TituloAula}) {
        if (!l.Lee(t, kBytesTitulo)) return true;
        t[kBytesTitulo - 1] = '\0';
    }
    if (!LeeTexto(l, kBytesIdioma, texto)) return true;
    if (modo == 1) FijaNombreIdioma(texto);
    if (!LeeTexto(l, kBytesPlantilla, texto)) return true;
    FijaPlantillaActual(texto);
    for (QString &dia : NombresDias)
        if (!LeeTexto(l, kBytesDia, dia)) return true;
    HoraRec horas[40];
    if (!l.LeeRegistros(horas, 40)) return true;
    for (int i = 0; i < 40; ++i) {
        TerminaHora(horas[i]);
        TextosHoras[i] = horas[i];
    }
    char etiquetas[7][40][21];
    if (!l.Lee(etiquetas, sizeof etiquetas)) return true;
    for (int d = 0; d < 7; ++d)
        for (int j = 0; j < 40; ++j) {
            Termina(etiquetas[d][j]);
            std::memcpy(EtiquetasCelda[d][j], etiquetas[d][j], 21);
        }
    FuenteRec rejilla;
    if (!l.LeeRegistro(rejilla)) return true;
    CompruebaFuente(rejilla);
    FuenteRejillaConf = rejilla;
    std::int16_t v;
    if (!l.LeeI16(v)) return true;
    ReorganizarAutomat = v != 0;
    std::int16_t fila[10];
    if (!l.LeeRegistros(fila, 10)) return true;
    // The panels are fitted to the window afterwards (AjustaPaneles); a
    // splitter position below 0 keeps the one in force.
    AnchoPanelInfo = fila[0];
    AltoPanelSol = AltoPanelSolGuardado = fila[1];
    if (fila[3] >= 0) PosSplitNomAsgPl = fila[3];
    if (fila[4] >= 0) PosSplitCursosPl = fila[4];
    std::int32_t *pesos[5] = {&PesoHuecos, &PesoProhib, &PesoPrefer, &PesoPonder, &PesoAlter};
    for (int i = 0; i < 5; ++i)
        *pesos[i] = PesoValido(fila[5 + i]);
    if (!l.LeeI16(v)) return true;
    SincroActivo = v != 0;
    if (modo == 1) {
        QString recientes[6];
        for (QString &r : recientes)
            if (!LeeTexto(l, kBytesReciente, r)) return true;
        std::copy(std::begin(recientes), std::end(recientes), ArchivosRecientes);
        OrdenaRecientes();
        LeeVisualizaciones(l);
    }
    return true;
}

QByteArray DatosConfig(int modo)
{
    plat::EscritorBinario e;
    char firma[kBytesFirma] = {};
    std::memcpy(firma, kFirmaDatos, std::strlen(kFirmaDatos));
    e.Escribe(firma, sizeof firma);
    for (const ConfCelda *c : kVistas)
        SalvaConfCelda(e, *c);
    EscribeTexto(e, kBytesRespaldo, NombreRespaldo);
    e.EscribeRegistro(MinutosRespaldo);
    for (std::int32_t v : {NDias, NHoras, Corte1, Corte2, Corte3, Corte4, Corte5, Corte6, MaxHoras, MinHoras})
        e.EscribeI16(static_cast<std::int16_t>(v));
    EscribeTexto(e, kBytesUltimoDir, std::string_view(RutaParaCampo(UltimoDir, kBytesUltimoDir)));
    for (const char *t : {TituloHorario, TituloProfesor, TituloGrupo, TituloAula})
        EscribeTexto(e, kBytesTitulo, std::string_view(t, strnlen(t, kBytesTitulo)));
    EscribeTexto(e, kBytesIdioma, NombreIdioma);
    EscribeTexto(e, kBytesPlantilla, PlantillaActual);
    for (const QString &dia : NombresDias)
        EscribeTexto(e, kBytesDia, dia);
    e.EscribeRegistros(TextosHoras, 40);
    e.Escribe(EtiquetasCelda, sizeof EtiquetasCelda);
    FuenteRec rejilla = FuenteRejillaConf;
    std::memset(rejilla.Libre61, 0, sizeof rejilla.Libre61);
    e.EscribeRegistro(rejilla);
    e.EscribeI16(ReorganizarAutomat ? 1 : 0);
    for (std::int32_t v : {AnchoPanelInfo, AltoPanelSol, 0, PosSplitNomAsgPl, PosSplitCursosPl, PesoHuecos, PesoProhib,
                           PesoPrefer, PesoPonder, PesoAlter})
        e.EscribeI16(static_cast<std::int16_t>(std::clamp(v, 0, 32767)));
    e.EscribeI16(SincroActivo ? 1 : 0);
    if (modo == 1) {
        for (const QString &r : ArchivosRecientes)
            EscribeTexto(e, kBytesReciente, std::string_view(RutaParaCampo(r, kBytesReciente)));
        EscribeVisualizaciones(e);
    }
    return e.Datos();
}

namespace {

// The settings an act may write alone, each at a fixed place of the file.
enum Campo : int {
    kCeldaVista = 0,  // six: the cell part of each view's layout
    kRestoVista = 6,  // six: the rest of each layout (page header, print options, paper, cursor)
    kCampoRespaldo = 12,
    kCampoSemana,
    kCampoUltimoDir,
    kCampoTitulo, // four
    kCampoIdioma = kCampoTitulo + 4,
    kCampoPlantilla,
    kCampoDias,
    kCampoHoras,
    kCampoEtiquetas,
    kCampoRejilla,
    kCampoReorganizar,
    kCampoPaneles, // the side and solution panels, the template window's splitters
    kCampoPesos,
    kCampoSincro,
    kCampoCola, // the program's file alone: the recent files and the display of the tables
    kCampos
};
static_assert(kCampos <= 64);

constexpr std::uint64_t Bit(int campo)
{
    return std::uint64_t(1) << campo;
}

// Where each part lies: the file's layout, in the order DatosConfig writes it.
constexpr int kBytesVista = int(sizeof(ConfCeldaRec) + 24 * sizeof(FuenteRec));
constexpr int kInicioRespaldo = kBytesFirma + 6 * kBytesVista;
constexpr int kInicioSemana = kInicioRespaldo + kBytesRespaldo + 8;
constexpr int kInicioUltimoDir = kInicioSemana + 10 * 2;
constexpr int kInicioTitulos = kInicioUltimoDir + kBytesUltimoDir;
constexpr int kInicioIdioma = kInicioTitulos + 4 * kBytesTitulo;
constexpr int kInicioPlantilla = kInicioIdioma + kBytesIdioma;
constexpr int kInicioDias = kInicioPlantilla + kBytesPlantilla;
constexpr int kInicioHoras = kInicioDias + 7 * kBytesDia;
constexpr int kInicioEtiquetas = kInicioHoras + 40 * int(sizeof(HoraRec));
constexpr int kInicioRejilla = kInicioEtiquetas + 7 * 40 * 21;
constexpr int kInicioReorganizar = kInicioRejilla + int(sizeof(FuenteRec));
constexpr int kInicioPaneles = kInicioReorganizar + 2;
constexpr int kInicioPesos = kInicioPaneles + 5 * 2;
constexpr int kInicioSincro = kInicioPesos + 5 * 2;
// What the data set's file holds; the program's file goes on.
constexpr int kLargoDatosConfig = kInicioSincro + 2;

using Tramos = std::vector<std::pair<int, int>>; // start, length

// The bytes of a layout's cell part, from the layout's start.
Tramos TramosCelda()
{
    Tramos t = {
        {int(offsetof(ConfCeldaRec, NLineas)), 12},
        {int(offsetof(ConfCeldaRec, CodCelda)), int(sizeof(ConfCeldaRec::CodCelda))},
        {int(offsetof(ConfCeldaRec, RectCelda)), int(sizeof(ConfCeldaRec::RectCelda))},
        {int(offsetof(ConfCeldaRec, HoraDesde)), 8},
        {int(offsetof(ConfCeldaRec, Color)), 1},
        {int(offsetof(ConfCeldaRec, AcumularGrupos)), 3},
        // The mark of the default model, whose sum speaks for the cell part.
        {int(offsetof(ConfCeldaRec, Libre500)), int(kBytesMarcaModelo)},
    };
    for (int i = 0; i < 24; ++i)
        if (kOrdenFuentes[i] < 10 || kOrdenFuentes[i] == 22)
            t.push_back({int(sizeof(ConfCeldaRec)) + i * int(sizeof(FuenteRec)), int(sizeof(FuenteRec))});
    return t;
}

Tramos TramosDe(int campo, int largo)
{
    if (campo < kRestoVista) {
        Tramos t;
        for (const auto &[desde, n] : TramosCelda())
            t.push_back({kBytesFirma + campo * kBytesVista + desde, n});
        return t;
    }
    if (campo < kCampoRespaldo) {
        // The layout but its cell part.
        const int inicio = kBytesFirma + (campo - kRestoVista) * kBytesVista;
        std::vector<bool> celda(kBytesVista, false);
        for (const auto &[desde, n] : TramosCelda())
            std::fill(celda.begin() + desde, celda.begin() + desde + n, true);
        Tramos t;
        for (int i = 0; i < kBytesVista; ++i)
            if (!celda[std::size_t(i)]) {
                if (!t.empty() && t.back().first + t.back().second == inicio + i)
                    ++t.back().second;
                else
                    t.push_back({inicio + i, 1});
            }
        return t;
    }
    if (campo >= kCampoTitulo && campo < kCampoTitulo + 4)
        return {{kInicioTitulos + (campo - kCampoTitulo) * kBytesTitulo, kBytesTitulo}};
    switch (campo) {
    case kCampoRespaldo: return {{kInicioRespaldo, kInicioSemana - kInicioRespaldo}};
    case kCampoSemana: return {{kInicioSemana, kInicioUltimoDir - kInicioSemana}};
    case kCampoUltimoDir: return {{kInicioUltimoDir, kBytesUltimoDir}};
    case kCampoIdioma: return {{kInicioIdioma, kBytesIdioma}};
    case kCampoPlantilla: return {{kInicioPlantilla, kBytesPlantilla}};
    case kCampoDias: return {{kInicioDias, kInicioHoras - kInicioDias}};
    case kCampoHoras: return {{kInicioHoras, kInicioEtiquetas - kInicioHoras}};
    case kCampoEtiquetas: return {{kInicioEtiquetas, kInicioRejilla - kInicioEtiquetas}};
    case kCampoRejilla: return {{kInicioRejilla, kInicioReorganizar - kInicioRejilla}};
    case kCampoReorganizar: return {{kInicioReorganizar, 2}};
    case kCampoPaneles: return {{kInicioPaneles, kInicioPesos - kInicioPaneles}};
    case kCampoPesos: return {{kInicioPesos, kInicioSincro - kInicioPesos}};
    case kCampoSincro: return {{kInicioSincro, 2}};
    case kCampoCola: return {{kLargoDatosConfig, largo - kLargoDatosConfig}};
    default: return {};
    }
}

constexpr std::uint64_t kTodo = (std::uint64_t(1) << kCampos) - 1;

// The data set's settings as its file holds them: the rest of a part
// written alone where no file holds it yet (ConfigEnPaso).
QByteArray gConfigEnPaso;

// The file at `ruta` as a base for a part written alone: its bytes when it
// holds every setting of the data set's file, else the settings as they
// stood in step with the data set, and the program's own after them as
// they are in force (`actual`).
QByteArray BaseConfig(const QString &ruta, const QByteArray &actual, bool *deDisco)
{
    QByteArray base;
    *deDisco = plat::LeeArchivo(ruta, base) && base.size() >= kLargoDatosConfig &&
               std::memcmp(base.constData(), kFirmaDatos, 9) == 0;
    if (!*deDisco) base = (gConfigEnPaso.size() == kLargoDatosConfig ? gConfigEnPaso : actual).left(kLargoDatosConfig);
    if (base.size() < actual.size()) base.append(actual.mid(base.size()));
    return base;
}

} // namespace

ParteConfig ParteConfig::Todo()
{
    return ParteConfig(kTodo);
}

ParteConfig ParteConfig::Respaldo()
{
    return ParteConfig(Bit(kCampoRespaldo));
}

ParteConfig ParteConfig::Celda(const ConfCelda &vista)
{
    for (int v = 0; v < 6; ++v)
        if (kVistas[v] == &vista) return ParteConfig(Bit(kCeldaVista + v));
    return ParteConfig(0);
}

ParteConfig ParteConfig::Titulo(int i)
{
    return i >= 0 && i < 4 ? ParteConfig(Bit(kCampoTitulo + i)) : ParteConfig(0);
}

ParteConfig ParteConfig::Dias()
{
    return ParteConfig(Bit(kCampoDias));
}

ParteConfig ParteConfig::Idioma()
{
    return ParteConfig(Bit(kCampoIdioma));
}

ParteConfig ParteConfig::AlCerrar()
{
    if (!ConfigModificada) return Todo();
    // The backup settings were accepted in their dialog and written at once:
    // none of them waits for the data set's save.
    return ParteConfig(Bit(kCampoRespaldo) | Bit(kCampoUltimoDir) | Bit(kCampoIdioma) | Bit(kCampoPaneles) |
                       Bit(kCampoCola));
}

bool SalvaConfig(int modo, QString *error)
{
    return SalvaConfig(modo, ParteConfig::Todo(), error);
}

bool SalvaConfig(int modo, ParteConfig parte, QString *error)
{
    const bool todo = parte == ParteConfig::Todo();
    if (modo == 2 && !todo) {
        if (parte.Vacia()) return true;
        // No data set: the program's file keeps the part as it closes.
        if (!DatosCargados) return true;
        // A data set never saved: its first save writes the part.
        if (!ArchivoDatos.isEmpty() && !plat::ExisteArchivo(ArchivoDatos)) {
            MarcaConfigModificada();
            return true;
        }
    }
    const QString ruta = ArchivoConfig(modo);
    if (ruta.isEmpty()) {
        if (error) *error = QStringLiteral("no hay ningún archivo de datos con nombre");
        return false;
    }
    QByteArray datos = DatosConfig(modo);
    if (!todo) {
        bool deDisco = false;
        QByteArray base = BaseConfig(ruta, datos, &deDisco);
        const QByteArray antes = base;
        for (int campo = 0; campo < kCampos; ++campo) {
            if (!(parte.Campos() & Bit(campo))) continue;
            if (campo == kCampoCola) {
                base = base.left(kLargoDatosConfig) + datos.mid(kLargoDatosConfig);
                continue;
            }
            for (const auto &[desde, n] : TramosDe(campo, int(datos.size())))
                base.replace(desde, n, datos.constData() + desde, n);
        }
        if (deDisco && base == antes) return true;
        datos = base;
    }
    if (!plat::EscribeArchivoSeguro(ruta, datos, error)) return false;
    if (modo == 2) gConfigEnPaso = datos.left(kLargoDatosConfig);
    return true;
}

bool SalvaConfigAvisando(int modo)
{
    return SalvaConfigAvisando(modo, ParteConfig::Todo());
}

bool SalvaConfigAvisando(int modo, ParteConfig parte)
{
    QString error;
    if (SalvaConfig(modo, parte, &error)) return true;
    const QString ruta = ArchivoConfig(modo);
    if (!ruta.isEmpty()) AvisaConfigNoGuardada(ruta, error);
    return false;
}

bool SalvaConfigCopia(const QString &copia, QString *error, QString *archivo)
{
    if (archivo) archivo->clear();
    const QString ruta = plat::BuscaArchivo(plat::CambiaExtension(copia, QStringLiteral(".CFG")));
    const QString propia = ArchivoConfig(2);
    // Names that differ only in letter case are one data set's (the files
    // are found without regard to it).
    if (!propia.isEmpty() && (MismoArchivo(ruta, propia) || QDir::cleanPath(QFileInfo(ruta).absoluteFilePath())
                                                                    .compare(QDir::cleanPath(QFileInfo(propia).absoluteFilePath()),
                                                                             Qt::CaseInsensitive) == 0))
        return true;
    if (archivo) *archivo = ruta;
    return plat::EscribeArchivoSeguro(ruta, DatosConfig(2), error);
}

void ConfigEnPaso()
{
    ConfigModificada = 0;
    gConfigEnPaso = DatosConfig(2);
}

void MarcaConfigModificada()
{
    if (DatosCargados && !NombreDatos.isEmpty()) ConfigModificada = 1;
}

void CambiaAjusteDatos(FuenteRec &ajuste, const FuenteRec &valor)
{
    const bool igual = ajuste.Color == valor.Color && ajuste.Tamano == valor.Tamano && ajuste.Estilo == valor.Estilo &&
                       std::strncmp(ajuste.Nombre, valor.Nombre, sizeof ajuste.Nombre) == 0;
    ajuste = valor;
    if (!igual) MarcaConfigModificada();
}

void FijaPesos(const PesosGen &p)
{
    CambiaAjusteDatos(PesoHuecos, p.Huecos);
    CambiaAjusteDatos(PesoProhib, p.Prohib);
    CambiaAjusteDatos(PesoPrefer, p.Prefer);
    CambiaAjusteDatos(PesoPonder, p.Ponder);
    CambiaAjusteDatos(PesoAlter, p.Alter);
}

std::int32_t PesoValido(long long peso)
{
    return std::int32_t(std::clamp<long long>(peso, 0, 32767));
}

void AjustaPaneles(int ancho, int alto)
{
    if (AnchoPanelInfo < 1 || AnchoPanelInfo >= ancho) AnchoPanelInfo = std::max(ancho - 500, 0);
    if (AltoPanelSol < 1 || AltoPanelSol >= alto) AltoPanelSol = AltoPanelSolGuardado = static_cast<int>(alto * 0.5);
}
