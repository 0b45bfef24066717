/*
 * Measures text in Arial 10 from a built-in width table, orders the members of a ring for display,
 * and lists the lines a timetable cell shows. It also gathers the texts of a line for the cell
 * codes: groups, rooms, students and building. MiembrosEnOrden sets the order that both
 * LineasDeCelda and MiembrosLinea follow, so a cell's lines and their gathered texts agree.
 * AjustaVistaADatos turns the widest abbreviations and the most lines any cell needs into the
 * minimum sizes it passes to ModeloCelda for each cell configuration.
 */
#include "engine/vistas.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <QChar>
#include <QString>
#include <tuple>

namespace {

// The advance widths of Arial (the metrics of Helvetica, which Arial and
// Liberation Sans share), in thousandths of the font's size, from the blank
// (32) to the tilde (126).
constexpr short kAnchosArial[95] = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278, // blank to /
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                               // 0 to 9
    278, 278, 584, 584, 584, 556, 1015,                                              // : to @
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                // A to M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                // N to Z
    278, 278, 278, 469, 556, 333,                                                    // [ to `
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                // a to m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                // n to z
    334, 260, 334, 584};                                                             // { to ~

// Printable ASCII comes from the table and the listed symbols have fixed widths. Any other
// character takes the width of its decomposition's first character when that is ASCII, else 1000,
// a full em.
int AnchoLetra(char16_t u)
{
    if (u >= 32 && u <= 126) return kAnchosArial[u - 32];
    switch (u) {
    case u'\u00AA':
        return 370; // ª
    case u'\u00BA':
        return 365; // º
    case u'\u00BC':
    case u'\u00BD':
    case u'\u00BE':
        return 834; // the fractions
    case u'\u00A1':
        return 333; // ¡
    case u'\u00BF':
        return 611; // ¿
    case u'\u00B0':
        return 400; // °
    case u'\u00B7':
        return 278; // ·
    case u'\u00C6':
        return 1000; // Æ
    case u'\u00E6':
        return 889; // æ
    case u'\u00D8':
        return 778; // Ø
    case u'\u00F8':
        return 611; // ø
    case u'\u00DF':
        return 611; // ß
    default:
        break;
    }
    // An accented letter is as wide as its letter.
    const QString d = QChar(u).decomposition();
    if (!d.isEmpty() && d[0].unicode() >= 32 && d[0].unicode() <= 126)
        return kAnchosArial[d[0].unicode() - 32];
    return 1000;
}

int Recurso(const ProfRec *tabla, const SesionRec &m)
{
    // Any table that is neither teachers nor groups is taken as rooms.
    return tabla == ListaProf ? ProfSesion(m) : tabla == ListaGrup ? GrupSesion(m) : AulaSesion(m);
}

// The longest of the abbreviations of a table's records in use.
template <class Rec> int AnchoAbreviaturas(const Rec *tabla, int n)
{
    int ancho = 0;
    // Only records with an ID below IdVacio count; strnlen keeps an unterminated field within its
    // size. An empty table gives 0.
    for (int i = 0; i < n; ++i)
        if (tabla[i].ID < IdVacio)
            ancho = std::max(ancho, AnchoTextoArial10(std::string_view(
                                        tabla[i].ABREV, strnlen(tabla[i].ABREV, sizeof tabla[i].ABREV))));
    return ancho;
}

} // namespace

int AnchoTextoArial10(std::string_view texto)
{
    double milesimas = 0;
    // Each byte is read as Windows-1252 before it is measured.
    for (char c : texto)
        milesimas += AnchoLetra(plat::Cp1252AUnicode(std::uint8_t(c)));
    // 10 points are 13 1/3 pixels; a letter drawn on screen may take half a
    // pixel more than its width.
    return int(std::ceil(milesimas * 40.0 / 3000.0 + 0.5 * double(texto.size()))) + 2;
}

std::vector<int> MiembrosEnOrden(int sesion)
{
    // (place, position along the ring, member): the place of a member is
    // the position of the first member of its matrix row.
    std::vector<std::tuple<int, int, int>> miembros;
    std::map<int, int> lugarFila;
    int posicion = 0;
    // Starting at the ring's lowest member makes positions independent of the session asked about.
    RecorreAnillo(MenorDelAnillo(sesion), [&](int i, SesionRec &m) {
        // try_emplace keeps the position where a matrix row was first seen. For example, positions
        // 0, 1 and 2 on rows A, B and A get places 0, 1 and 0, and sort to 0, 2, 1.
        const int lugar = lugarFila.try_emplace(FilaMatriz(i), posicion).first->second;
        // A member without a subject entry still takes a position, but it is not listed.
        if (RegAsig(m.Asig)) miembros.emplace_back(lugar, posicion, i);
        ++posicion;
        return true;
    });
    std::sort(miembros.begin(), miembros.end());
    std::vector<int> r;
    r.reserve(miembros.size());
    for (const auto &m : miembros)
        r.push_back(std::get<2>(m));
    return r;
}

std::vector<LineaCelda> LineasDeCelda(const std::int32_t *capas, int nCapas, int celda, const ProfRec *tabla,
                                      int x, bool cubren)
{
    std::vector<LineaCelda> lineas;
    std::vector<int> anillos;
    // Each ring is taken once, by its lowest member, even when several layers hold it.
    for (int k = 0; k < nCapas; ++k) {
        if (!SesionEnUso(capas[k])) continue;
        const int anillo = MenorDelAnillo(capas[k]);
        if (std::find(anillos.begin(), anillos.end(), anillo) != anillos.end()) continue;
        anillos.push_back(anillo);
        for (const int i : MiembrosEnOrden(anillo)) {
            const SesionRec &m = Pila[i];
            // When covering, a member counts at every cell of its length, and a length of 0 counts
            // as 1; otherwise only at its start. A negative x accepts any resource.
            const bool aqui = cubren ? m.Inicio >= 0 && m.Inicio <= celda &&
                                           celda < m.Inicio + std::max<int>(m.Duracion, 1)
                                     : m.Inicio == celda;
            if (aqui && (x < 0 || Recurso(tabla, m) == x)) lineas.push_back({anillo, i});
        }
    }
    return lineas;
}

int LineasSesionCelda(const ProfRec *tabla, int x, int celda, bool acumula)
{
    const std::int32_t *ocup = Ocupacion(tabla, x);
    if (!ocup || celda < 0 || celda >= kCeldasCuadro) return 0;
    // Rooms have kCapasAula layers, each kCeldasCuadro cells apart; the other tables have one.
    const int capas = tabla == ListaAula ? kCapasAula : 1;
    std::int32_t sesiones[kCapasAula];
    for (int k = 0; k < capas; ++k)
        sesiones[k] = ocup[k * kCeldasCuadro + celda];
    const std::vector<LineaCelda> lineas = LineasDeCelda(sesiones, capas, celda, tabla, x);
    // With acumula, a cell needs at most one line.
    return acumula ? std::min<int>(int(lineas.size()), 1) : int(lineas.size());
}

int LineasVista(const ProfRec *tabla, bool acumula)
{
    // Lines by (resource, slot) of the placed sessions and the free texts;
    // by (resource, ring, start within the ring) of the rings not placed.
    std::map<std::pair<int, int>, int> colocadas;
    std::map<std::tuple<int, int, int>, int> sinColocar;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *m = SesionEnUso(i);
        if (!m || !RegAsig(m->Asig)) continue;
        const int x = Recurso(tabla, *m);
        if (x < 0) continue;
        if (m->Inicio >= 0)
            ++colocadas[{x, m->Inicio}];
        else
            ++sinColocar[{x, MenorDelAnillo(i), InicioMiembro(*m, 0)}];
    }
    int maximo = 0;
    for (const auto &[clave, n] : sinColocar)
        maximo = std::max(maximo, acumula ? 1 : n);
    // Accumulating reduces each placed key to one line, before any free texts are added.
    if (acumula)
        for (auto &[clave, n] : colocadas)
            n = 1;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TextoLibreRec *t = RegTextoLibre(i);
        if (!t || t->Celda < 0) continue;
        const int x = tabla == ListaProf ? t->Prof : tabla == ListaGrup ? t->Grup : t->Aula;
        if (x < 0 || x >= CapacidadTabla(tabla)) continue;
        int lineas = 0;
        for (const auto &l : t->Lineas)
            lineas += l[0] != 0;
        colocadas[{x, t->Celda}] += lineas;
    }
    for (const auto &[clave, n] : colocadas)
        maximo = std::max(maximo, n);
    return maximo;
}

namespace {

// The names follow the order of CodigoCelda, and the static_assert ties their count to Ninguno.
constexpr const char *kCodigosCelda[] = {"Pref", "Hora", "Dura", "As4", "As8", "As40", "Pr4",
                                         "Pr40", "Dep",  "Gr",   "Tur", "Niv", "Cur",  "Gru",
                                         "Au4",  "Au40", "Edif", "Con", "NAI", "DG",   "HorD"};
static_assert(std::size(kCodigosCelda) == std::size_t(CodigoCelda::Ninguno));

// The members of the ring of `sesion` its line gathers: itself alone, or
// with `acumula` every member with a subject entry, in the cells' order,
// that starts with it and has its effective teacher (not the other parts
// of a longer session, nor the members another teacher takes).
template <class F> void MiembrosLinea(int sesion, bool acumula, F f)
{
    const SesionRec *m = SesionEnUso(sesion);
    if (!m) return;
    if (!acumula) {
        f(*m);
        return;
    }
    // The gathered members start where the session starts and have its teacher. The session is
    // among them only if it has a subject entry, since MiembrosEnOrden lists no others.
    const int prof = ProfSesion(*m);
    for (const int i : MiembrosEnOrden(sesion))
        if (const SesionRec &o = Pila[i]; o.Inicio == m->Inicio && ProfSesion(o) == prof) f(o);
}

} // namespace

CodigoCelda CodigoCeldaDe(const char *codigo)
{
    if (!codigo) return CodigoCelda::Ninguno;
    // Only the first four characters are read, so a longer text is judged by them. Setting bit
    // 0x20 on both sides ignores letter case: "PREF" gives Pref.
    const std::string_view cod(codigo, strnlen(codigo, 4));
    for (std::size_t k = 0; k < std::size(kCodigosCelda); ++k) {
        const std::string_view c = kCodigosCelda[k];
        if (c.size() == cod.size() && std::equal(c.begin(), c.end(), cod.begin(),
                                                 [](char a, char b) { return (a | 0x20) == (b | 0x20); }))
            return CodigoCelda(k);
    }
    return CodigoCelda::Ninguno;
}

bool ElementoDeGrupo(CodigoCelda c)
{
    switch (c) {
    case CodigoCelda::Gr:
    case CodigoCelda::Tur:
    case CodigoCelda::Niv:
    case CodigoCelda::Cur:
    case CodigoCelda::Gru:
    case CodigoCelda::DG:
        return true;
    default:
        return false;
    }
}

// Groups are gathered only in teacher views.
bool AcumulaGrupos(const ProfRec *tabla, const ConfCeldaRec &r)
{
    return tabla == ListaProf && r.AcumularGrupos;
}

std::vector<int> GruposLinea(int sesion, bool acumula)
{
    std::vector<int> grupos;
    MiembrosLinea(sesion, acumula, [&](const SesionRec &o) {
        const int g = GrupSesion(o);
        // Each group appears once, in line order; members without a group add nothing.
        if (g >= 0 && std::find(grupos.begin(), grupos.end(), g) == grupos.end()) grupos.push_back(g);
    });
    return grupos;
}

std::optional<std::string> TextoGruposLinea(CodigoCelda c, int sesion, bool acumula)
{
    const std::vector<int> grupos = GruposLinea(sesion, acumula);
    // A code that is not about groups, or a line without groups, gives no text. Otherwise the
    // fields are joined by bare commas.
    if (grupos.empty() || !ElementoDeGrupo(c)) return std::nullopt;
    auto campo = [c](const GrupRec &r) {
        auto texto = [](const auto &f) { return std::string_view(f, strnlen(f, sizeof f)); };
        switch (c) {
        case CodigoCelda::Gr:
            return texto(r.ABREV);
        case CodigoCelda::Tur:
            return texto(r.TURNO);
        case CodigoCelda::Niv:
            return texto(r.NIVEL);
        case CodigoCelda::Cur:
            return texto(r.CURSO);
        case CodigoCelda::Gru:
            return texto(r.GRUPO);
        default:
            // Only DG, the remaining group code, reaches here.
            return texto(r.DESCRIP);
        }
    };
    std::string texto;
    for (const int g : grupos) {
        if (!texto.empty()) texto += ',';
        texto += campo(ListaGrup[g]);
    }
    return texto;
}

int AlumnosLinea(int sesion, bool acumula)
{
    int alumnos = 0;
    MiembrosLinea(sesion, acumula, [&](const SesionRec &o) {
        const AsigRec *e = RegAsig(o.Asig);
        // When accumulating, only members with a group add their students.
        if (e && (!acumula || GrupSesion(o) >= 0)) alumnos += e->NALUM;
    });
    return alumnos;
}

std::vector<int> AulasLinea(int sesion, bool acumula)
{
    std::vector<int> aulas;
    MiembrosLinea(sesion, acumula, [&](const SesionRec &o) {
        const int a = AulaSesion(o);
        // Rooms are kept only below NAula, each once.
        if (a >= 0 && a < NAula && std::find(aulas.begin(), aulas.end(), a) == aulas.end()) aulas.push_back(a);
    });
    return aulas;
}

std::optional<std::string> TextoAulasLinea(CodigoCelda c, int sesion, bool acumula)
{
    if (c != CodigoCelda::Au4 && c != CodigoCelda::Au40) return std::nullopt;
    const std::vector<int> aulas = AulasLinea(sesion, acumula);
    if (aulas.empty()) return std::nullopt;
    std::string texto;
    for (const int a : aulas) {
        const AulaRec &r = ListaAula[a];
        if (!texto.empty()) texto += ',';
        // Au4 shows abbreviations and Au40 full names.
        texto += c == CodigoCelda::Au4 ? std::string_view(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV))
                                       : std::string_view(r.NOMBRE, strnlen(r.NOMBRE, sizeof r.NOMBRE));
    }
    return texto;
}

char EdificioLinea(int sesion, bool acumula)
{
    const SesionRec *m = SesionEnUso(sesion);
    if (!m) return 0;
    // The session's own subject building wins unless it is 0 or blank. Otherwise the first room's
    // building is used, and 0 means none.
    if (const AsigRec *e = RegAsig(m->Asig); e && e->EDIFICIO && e->EDIFICIO != ' ') return e->EDIFICIO;
    const std::vector<int> aulas = AulasLinea(sesion, acumula);
    return aulas.empty() ? 0 : ListaAula[aulas.front()].EDIFICIO[0];
}

QString MarcaMas(int n)
{
    return QStringLiteral("+%1").arg(n);
}

void AjustaVistaADatos(ConfCelda &c)
{
    if (!EsModeloCelda(c)) return;
    // 'P' and 'G' pick teachers and groups; any other type is taken as rooms.
    const ProfRec *tabla = c.Tipo == 'P' ? ListaProf : c.Tipo == 'G' ? ListaGrup : ListaAula;
    AnchosModelo minimos;
    minimos.Asig = AnchoAbreviaturas(ListaNomAsg, NNomAsg);
    minimos.Prof = AnchoAbreviaturas(ListaProf, NProf);
    minimos.Grup = AnchoAbreviaturas(ListaGrup, NGrup);
    // The lines needed are capped at kMaxLineasModelo.
    minimos.Lineas = std::min(LineasVista(tabla, AcumulaGrupos(tabla, c.Rec)), kMaxLineasModelo);
    ModeloCelda(c, c.Modelo, minimos);
}

void AjustaVistasADatos()
{
    for (ConfCelda *c : {&ConfCeldaGrupo, &ConfCeldaGrupos, &ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaAula,
                         &ConfCeldaAulas})
        AjustaVistaADatos(*c);
}
