/*
 * Fills and reads the changes viewer for the proposal in PropuestaActual. MuestraCambios sets that
 * proposal, points FormVerCambios at the viewer only while the installed presenter, or the
 * windowless default, runs it modally, and then turns the answer into a result. While the
 * presenter runs, the window asks the other functions what to draw. Toca walks the rings of each
 * session move of PropuestaActual, and SesionTrasCambios, MarcaCambio and ContenidoCeldaCambios
 * are built on it. That is why PropuestaActual must be set before any of them is called.
 */
#include "engine/vercambios.h"

#include "core/principal.h"
#include "core/principal_textos.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/generar.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"

#include <algorithm>

VerCambios *FormVerCambios = nullptr;
std::int32_t PropuestaActual = 0;

namespace {

// Answers without a window. In mode 2 it resets PropuestaActual to 0, so MuestraCambios returns
// -0, that is 0, for proposal 0.
class PresentadorSinVentana final : public PresentadorCambios
{
public:
    int Muestra(VerCambios &v) override
    {
        if (v.Modo == 2) {
            PropuestaActual = 0;
            return plat::RespOk;
        }
        return v.Imposible ? plat::RespCancelar : plat::RespOk;
    }
};
PresentadorSinVentana gSinVentana;
// Null until FijaPresentadorCambios installs a presenter; PresentadorCambiosActual then falls back
// to gSinVentana.
PresentadorCambios *gPresentador = nullptr;

// Heads of -1 (end of the list) and kMovTexto (a free text's move) are not sessions.
bool EsSesion(const MovimientoRec &mv)
{
    return mv.Cabeza >= 0 && mv.Cabeza != kMovTexto;
}

// Whether member m involves resource r of the table: as teacher or pool
// teacher, as group, as room or chosen room (each field below IdVarios).
bool Implica(const SesionRec &m, const ProfRec *tabla, int r)
{
    // An id at or above IdVarios never matches, even when r equals it.
    auto es = [r](std::int32_t id) { return id < IdVarios && id == r; };
    // The table is told by pointer identity; any table other than these three involves nothing.
    if (tabla == ListaProf) return es(m.ProfReasig) || es(m.Prof) || es(m.ProfElegido);
    if (tabla == ListaGrup) return es(m.GrupReasig) || es(m.Grup);
    if (tabla == ListaAula) return es(m.AulaReasig) || es(m.Aula) || es(m.AulaElegida);
    return false;
}

// Whether member m of a ring starting at `inicio` covers `celda` (never past
// the ring's day).
bool Cubre(const SesionRec &m, int inicio, int celda)
{
    const int dia = CeldasDia();
    // A start of -1 means the move has no origin or destination; a zero-length day would break the
    // division.
    if (inicio < 0 || dia == 0) return false;
    const int desde = InicioMiembro(m, inicio);
    // The member covers its own cells from InicioMiembro, within the ring's day. For example, with
    // 12 cells a day, a ring starting at 22 and a member of length 3 starting there: cell 24 lies
    // in [22, 25) but on day 2, not day 1, so it is not covered.
    return celda >= desde && celda < desde + m.Duracion && celda / dia == inicio / dia;
}

// Origin (sale) and arrival (llega) of the changes at a cell of a resource:
// the head of the ring that arrives there.
struct Toque
{
    bool sale = false;
    int llega = -1;
};

// Every member of every session ring is examined. sale becomes true if any such member left the
// cell, and llega keeps the head of the first arriving ring in move order.
Toque Toca(const ProfRec *tabla, int recurso, int celda)
{
    Toque t;
    for (const MovimientoRec &mv : MovimientosSesiones(PropuestaActual)) {
        RecorreAnillo(mv.Cabeza, [&](int, SesionRec &m) {
            // Members without a subject entry, or not involving the resource, are skipped;
            // returning true keeps the walk going.
            if (!TieneAsig(m) || !Implica(m, tabla, recurso)) return true;
            if (mv.Origen != -1 && Cubre(m, mv.Origen, celda)) t.sale = true;
            if (mv.Destino != -1 && Cubre(m, mv.Destino, celda) && t.llega < 0) t.llega = mv.Cabeza;
            return true;
        });
    }
    return t;
}

QString AbrevCampo(const char *campo, std::size_t ancho)
{
    return plat::DesdeAnsiCampo(campo, ancho);
}

QString AbrevId(const ProfRec *tabla, int id)
{
    // A negative id gives an empty abbreviation.
    return id >= 0 ? AbrevCampo(tabla[id].ABREV, sizeof tabla[id].ABREV) : QString();
}

void Anade(std::vector<int> &lista, int r)
{
    // Negative ids are dropped and duplicates are kept out by a linear search. Order is insertion
    // order until RecursosTocados sorts.
    if (r < 0) return;
    if (std::find(lista.begin(), lista.end(), r) == lista.end()) lista.push_back(r);
}

} // namespace

// Raises CambiosEnCurso for as long as the object lives, so the count drops even when the holder
// exits early.
CambioEnCurso::CambioEnCurso()
{
    ++CambiosEnCurso;
}

CambioEnCurso::~CambioEnCurso()
{
    --CambiosEnCurso;
}

PresentadorCambios &PresentadorCambiosActual()
{
    return gPresentador ? *gPresentador : gSinVentana;
}

void FijaPresentadorCambios(PresentadorCambios *p)
{
    gPresentador = p;
}

void AnadeLinea(VerCambios *v, const QString &texto)
{
    // A null viewer, or one already holding kMaxLineas lines, takes nothing.
    if (!v || v->Lineas.size() >= VerCambios::kMaxLineas) return;
    v->Lineas << texto.left(VerCambios::kLargoLinea);
}

void ListaDesplazadas()
{
    // Both lists are cleared to -1 first, so entries of an earlier move never remain.
    std::fill(std::begin(Desplazadas), std::end(Desplazadas), -1);
    std::fill(std::begin(PuestasAMano), std::end(PuestasAMano), -1);
    // The count is clamped so a corrupt NMovimientos cannot index past Movimientos.
    const int n = std::clamp(NMovimientos, 0, kMaxMovimientos);
    int desplazadas = 0, puestas = 0;
    for (int i = 0; i < n; ++i) {
        const MovimientoRec &mv = Movimientos[i];
        if (!EsSesion(mv)) continue;
        // The last move of each ring tells where the move leaves it. A ring's
        // moves may name it by different members (a drag's removal by the
        // member its walk ends at, its placing by the moved session): they
        // are matched by ring, not by head.
        bool sigue = false;
        // A move is skipped if any later session move touches the same ring. Only each ring's last
        // move decides its list, at a cost quadratic in the moves.
        for (int j = i + 1; j < n && !sigue; ++j)
            sigue = EsSesion(Movimientos[j]) && EstanConectadas(Movimientos[j].Cabeza, mv.Cabeza);
        if (sigue) continue;
        // A destination of -1 means the ring was taken away. Entries beyond kMaxDesplazadasMov are
        // dropped from either list.
        if (mv.Destino == -1) {
            if (desplazadas < kMaxDesplazadasMov) Desplazadas[desplazadas++] = mv.Cabeza;
        } else if (puestas < kMaxDesplazadasMov) {
            PuestasAMano[puestas++] = mv.Cabeza;
        }
    }
    PropuestaActual = kPropuestaTrabajo;
}

int MuestraCambios(VerCambios &v, int modo)
{
    // Resetting first makes mode 2 start at proposal 0; in mode 1, ListaDesplazadas then sets
    // kPropuestaTrabajo.
    PropuestaActual = 0;
    plat::Prog().Estado(Mensaje(txt::Otros::STrabajando));
    plat::Prog().CursorEspera(true);
    if (modo == 2)
        for (int i = 0; i < 2; ++i)
            VentanaGen().Sonido(QStringLiteral("eureka.wav"));
    v.Modo = modo;
    if (modo == 1) ListaDesplazadas();
    const CambioEnCurso enCurso;
    // The previous viewer is saved and restored, so a viewer shown from within another gives the
    // outer one back afterwards.
    VerCambios *anterior = FormVerCambios;
    FormVerCambios = &v;
    plat::Prog().CursorEspera(false);
    const int r = PresentadorCambiosActual().Muestra(v);
    FormVerCambios = anterior;
    plat::Prog().Estado(QString());
    // With Poner in mode 2, the chosen proposal comes back negated: proposal 3 gives -3, and
    // proposal 0 gives 0.
    if (r == plat::RespOk) return modo == 1 ? kPropuestaTrabajo : -PropuestaActual;
    return r;
}

std::vector<MovimientoRec> MovimientosSesiones(int p)
{
    std::vector<MovimientoRec> r;
    // An index outside the proposal store yields no moves.
    if (p < 0 || p >= kPropuestas) return r;
    const PropuestaRec &pr = Propuestas[p];
    const int n = std::clamp(pr.NMovimientos, 0, kMaxMovimientos);
    for (int i = 0; i < n; ++i) {
        const MovimientoRec &mv = pr.Movimientos[i];
        if (mv.Cabeza == -1) break;
        // Moves whose head session is no longer in use are left out.
        if (EsSesion(mv) && SesionEnUso(mv.Cabeza)) r.push_back(mv);
    }
    return r;
}

RecursosCambios RecursosTocados(int p)
{
    RecursosCambios r;
    for (const MovimientoRec &mv : MovimientosSesiones(p))
        RecorreAnillo(mv.Cabeza, [&](int, SesionRec &m) {
            auto primero = [](const ProfRec *tabla, std::initializer_list<std::int32_t> ids) {
                for (std::int32_t id : ids)
                    if (id >= 0 && id < IdVarios && id < CapacidadTabla(tabla)) return int(id);
                return -1;
            };
            Anade(r.Prof, primero(ListaProf, {m.ProfReasig, m.Prof, m.ProfElegido}));
            Anade(r.Grup, primero(ListaGrup, {m.GrupReasig, m.Grup}));
            Anade(r.Aula, primero(ListaAula, {m.AulaReasig, m.Aula, m.AulaElegida}));
            return true;
        });
    for (std::vector<int> *l : {&r.Prof, &r.Grup, &r.Aula}) {
        std::sort(l->begin(), l->end());
        // Sorting before cutting keeps the lowest indices. For example, with 105 teachers, those
        // past the 100th in index order are not listed.
        if (l->size() > std::size_t(kMaxRecursosCambios)) l->resize(kMaxRecursosCambios);
    }
    return r;
}

int SesionTrasCambios(const ProfRec *tabla, int recurso, int celda)
{
    const Toque t = Toca(tabla, recurso, celda);
    // An arrival outranks a departure at the same cell.
    if (t.llega >= 0) return t.llega;
    return t.sale ? -2 : -1;
}

int MarcaCambio(const ProfRec *tabla, int recurso, int celda)
{
    const Toque t = Toca(tabla, recurso, celda);
    // Bit 1 is a departure and bit 2 an arrival, so both give 3.
    return (t.sale ? 1 : 0) | (t.llega >= 0 ? 2 : 0);
}

namespace {

// The session at a cell after the changes, and its member involving the resource.
int SesionEnCelda(const ProfRec *tabla, int recurso, int celda, const std::int32_t *ocup, int &miembro)
{
    int s = SesionTrasCambios(tabla, recurso, celda);
    // A cell untouched by the changes falls back to its occupation. A cell that a ring only leaves
    // (-2) stays empty.
    if (s == -1) s = ocup ? ocup[celda] : -1;
    miembro = -1;
    if (s < 0) return -1;
    RecorreAnillo(s, [&](int k, SesionRec &m) {
        if (TieneAsig(m) && Implica(m, tabla, recurso)) miembro = k;
        // The walk stops at the first member involving the resource; without one, the head itself
        // stands in.
        return miembro < 0;
    });
    if (miembro < 0) miembro = s;
    return s;
}

} // namespace

CeldaCambios ContenidoCeldaCambios(const ProfRec *tabla, int recurso, int celda)
{
    CeldaCambios c;
    const std::int32_t *ocup = Ocupacion(tabla, recurso);
    const int dia = CeldasDia();
    // A bad cell, a missing row or a zero-length day returns the defaults: mark 0, code '.', no
    // session and no text.
    if (!ocup || celda < 0 || celda >= CeldasUsadas() || dia == 0) return c;
    c.Marca = MarcaCambio(tabla, recurso, celda);
    c.Codigo = tabla[recurso].CUAD[celda];
    int miembro = -1;
    c.Sesion = SesionEnCelda(tabla, recurso, celda, ocup, miembro);
    const int texto = BuscaTextoLibre(celda / dia, celda % dia, tabla, recurso);
    // A session's subject wins over a free text in the same cell.
    if (c.Sesion >= 0) {
        const SesionRec &m = Pila[miembro];
        if (m.NomAsg >= 0 && m.NomAsg < MaxNomAsg)
            c.Texto = AbrevCampo(ListaNomAsg[m.NomAsg].ABREV, sizeof ListaNomAsg[m.NomAsg].ABREV);
    } else if (texto >= 0) {
        const TextoLibreRec &t = *RegTextoLibre(texto);
        c.Texto = AbrevCampo(t.Lineas[0], sizeof t.Lineas[0]);
    }
    // The second half-slot of an hour continues the first.
    if (MediasHoras && celda % 2 == 1 && c.Sesion >= 0 && texto < 0) {
        int otro = -1;
        const int antes = SesionEnCelda(tabla, recurso, celda - 1, ocup, otro);
        c.Sigue = antes >= 0 &&
                  ComparaConectadas(antes, c.Sesion, Pila[antes].Inicio, Pila[c.Sesion].Inicio) == 1 &&
                  EstanConectadas(antes, c.Sesion) == 1;
    }
    return c;
}

FilaCambios TitulosCambios()
{
    return {Mensaje(txt::Otros::SNum),    Mensaje(txt::Otros::SAsig),  Mensaje(txt::Otros::SGrup),
            Mensaje(txt::Otros::SProf),   Mensaje(txt::Otros::SAula),  Mensaje(txt::Otros::SSes),
            Mensaje(txt::Otros::STip),    Mensaje(txt::Otros::SConex), Mensaje(txt::Otros::SOrigen),
            Mensaje(txt::Otros::SDestino)};
}

QString TextoOrigenDestino(int celda)
{
    const int dia = CeldasDia();
    if (celda < 0 || dia == 0) return {};
    // The day index is clamped to 0..6 and the hour is (slot + 2) / 2. For example, with 12 cells
    // a day, cell 15 is day 1, slot 3, shown as "(2.5)".
    return NombresDias[std::clamp(celda / dia, 0, 6)] + QStringLiteral("(") +
           QString::number(double(celda % dia + 2) * 0.5, 'f', 1) + QStringLiteral(")");
}

std::vector<FilaCambios> FilasCambios(int p)
{
    std::vector<FilaCambios> filas;
    const int u = UnidadHora();
    int numero = 1;
    for (const MovimientoRec &mv : MovimientosSesiones(p))
        RecorreAnillo(mv.Cabeza, [&](int, SesionRec &m) {
            // One row per session: only members with a subject entry and part 0, numbered from 1
            // and right-aligned to three characters.
            if (!TieneAsig(m) || m.Parte > 0) return true;
            FilaCambios f;
            f[0] = QStringLiteral("%1").arg(numero++, 3);
            if (m.NomAsg >= 0 && m.NomAsg < MaxNomAsg)
                f[1] = AbrevCampo(ListaNomAsg[m.NomAsg].ABREV, sizeof ListaNomAsg[m.NomAsg].ABREV);
            f[2] = AbrevId(ListaGrup, GrupSesion(m));
            f[3] = AbrevId(ListaProf, ProfSesion(m));
            f[4] = AbrevId(ListaAula, AulaSesion(m));
            // Because Parte is 0 here, a session no longer than one unit shows NPartes units. For
            // example, u = 2 and 3 parts give 6, halved to "3.0".
            const int L = m.Duracion > u ? m.Duracion : (m.NPartes - m.Parte) * u;
            if (L != 0) f[5] = QString::number(double(L) * 0.5, 'f', 1);
            if (m.Tipo != 0) f[6] = QString(QChar(plat::Cp1252AUnicode(m.Tipo)));
            if (m.NCon != IdVacio) f[7] = QString::number(m.NCon);
            f[8] = TextoOrigenDestino(mv.Origen);
            f[9] = TextoOrigenDestino(mv.Destino);
            filas.push_back(f);
            return true;
        });
    return filas;
}

std::array<QString, 7> TextosValoracion(const PropuestaRec &r)
{
    auto f = [](double v, int decimales) { return QString::number(v, 'f', decimales); };
    // With no teachers the per-teacher value is 0, not a division by zero.
    const double porProf = NProf > 0 ? double(r.Huecos) / double(NProf) : 0.0;
    return {f(r.Huecos, 1),      f(porProf, 2),       f(r.Prohibidas, 1), f(r.NoDeseadas, 1),
            f(r.Alternancia, 1), f(r.Ponderacion, 1), f(r.Total, 1)};
}

GeometriaCambios Geometria(const TextosRejillaCambios &t)
{
    // Each std::max keeps the default size when the texts fit, so the default argument yields the
    // defaults.
    GeometriaCambios g;
    // A heading is written 3 pixels into its cell and keeps 2 free at its end.
    g.AnchoHoras = std::max(g.AnchoHoras, t.Hora + 5);
    g.AnchoColumna = std::max(g.AnchoColumna, t.Dia + 5);
    g.AltoCabecera = std::max(g.AltoCabecera, t.Linea + 2);
    const int linea = std::max(g.AltoFila, t.Linea);
    // With half hours, a row holds two lines.
    g.AltoFila = MediasHoras ? 2 * linea : linea;
    // Each cell and its line, and a margin.
    g.AnchoRejilla = NDias * g.AnchoColumna + g.AnchoHoras + 10;
    g.AltoRejilla = NHoras * (g.AltoFila + 1) + g.AltoCabecera + 5;
    g.AnchoCasilla = std::max(g.AnchoRejilla, t.Titulo);
    g.AltoTitulo = std::max(g.AltoTitulo, t.AltoTitulo);
    return g;
}

int RejillasPorFila(int ancho, const GeometriaCambios &g)
{
    const int paso = g.AnchoCasilla + 10;
    // 20 pixels of page margin, and 10 between boxes. For example, a page 600 wide with boxes 188
    // wide gives 580 / 198 = 2 grids per row.
    if (paso <= 0 || ancho - 20 < paso) return 0;
    return (ancho - 20) / paso;
}

bool SituaRejilla(int i, int porFila, const GeometriaCambios &g, PosicionRejilla &pos)
{
    if (porFila <= 0 || i < 0) return false;
    const int fila = i / porFila, col = i % porFila;
    // Rows from the 100th on are not placed.
    if (fila >= 100) return false;
    pos.yTitulo = fila * (g.AltoRejilla + g.AltoTitulo + 4) + 2;
    pos.y = pos.yTitulo + g.AltoTitulo + 2;
    // Columns are spaced by the box width plus 5.
    pos.x = col * (g.AnchoCasilla + 5) + 5;
    return true;
}
