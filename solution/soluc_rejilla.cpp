// The timetable grids of a solution window: which grid and cell layout each
// view has, and the layout of a grid from its view's cell layout (columns,
// rows, fonts).

#include "solution/soluc.h"

#include "engine/vistas.h"
#include "platform/codepage.h"
#include "reports/confcelda.h"
#include "solution/rejillahorario.h"
#include "ui/fuentes.h"
#include "ui/principal.h"

#include <algorithm>
#include <cstring>
#include <QFontMetrics>

// ---------------------------------------------------------------------------
// Views, grids and layouts

ConfCelda *TMarcoSoluc::ConfDeVista(int tipo) const
{
    switch (tipo) {
    case kVistaProf:
        return &ConfCeldaProfe;
    case kVistaGrup:
        return &ConfCeldaGrupo;
    case kVistaAula:
        return &ConfCeldaAula;
    case kVistaProfes:
        return &ConfCeldaProfes;
    case kVistaGrupos:
        return &ConfCeldaGrupos;
    case kVistaAulas:
        return &ConfCeldaAulas;
    default:
        return nullptr;
    }
}

RejillaHorario *TMarcoSoluc::RejillaDeVista(int tipo) const
{
    switch (tipo) {
    case kVistaProf:
        return DrawGridProf;
    case kVistaGrup:
        return DrawGridGrup;
    case kVistaAula:
        return DrawGridAula;
    case kVistaProfes:
        return DrawGridProfes;
    case kVistaGrupos:
        return DrawGridGrupos;
    case kVistaAulas:
        return DrawGridAulas;
    default:
        return nullptr;
    }
}

void TMarcoSoluc::Repinta()
{
    if (!RejillaActual) return;
    // What the data set shows may have changed (a run, a move, a merge, a
    // reorganisation): a default layout follows it, and a layout changed
    // elsewhere (another window's layout editor) is laid out again.
    if (ConfVista && TipoVista >= kVistaProf && TipoVista <= kVistaAulas &&
        RejillaActual == RejillaDeVista(TipoVista)) {
        AjustaVistaADatos(*ConfVista);
        if (!MismaGeometria(GeometriaDe(*ConfVista), geometria_[TipoVista].celda))
            PreparaRejilla(RejillaActual, ConfVista);
    }
    RejillaActual->viewport()->update();
}

const QString &TMarcoSoluc::TextoAnsi(const char *ansi, std::size_t ancho)
{
    texto_.resize(0);
    return AnadeAnsi(ansi, ancho);
}

const QString &TMarcoSoluc::AnadeAnsi(const char *ansi, std::size_t ancho)
{
    for (std::size_t i = 0; i < ancho && ansi[i]; ++i)
        texto_.append(QChar(plat::Cp1252AUnicode(std::uint8_t(ansi[i]))));
    return texto_;
}

// ---------------------------------------------------------------------------
// Layout

bool TMarcoSoluc::ConfiguraCelda()
{
    if (!ConfVista || TipoVista < kVistaProf || TipoVista > kVistaAulas) return false;
    const ConfCelda antes = *ConfVista;
    {
        TFormConfCelda dialogo(this, ConfVista, TipoVista);
        TraduceForm(&dialogo);
        dialogo.exec();
    }
    // Cancelled, or accepted as it stood, the layout is the one the grid
    // shows: the grid keeps its place and the view its selected cell.
    if (!ConfCeldaCambiada(antes, *ConfVista)) return false;
    PreparaRejilla(RejillaActual, ConfVista);
    Repinta();
    return true;
}

bool TMarcoSoluc::MConfCeldaClick()
{
    if (!ConfiguraCelda()) return false;
    Principal *p = PrincipalInstalada();
    if (!p || !p->SalvaConfig(2, ParteConfig::Celda(*ConfVista))) MarcaConfigModificada();
    return true;
}

void TMarcoSoluc::PreparaRejilla(RejillaHorario *g, ConfCelda *L)
{
    if (!L) return;
    const ConfCeldaRec &r = L->Rec;
    // The view whose grid this is: from the layout record, which is one per view.
    int tipo = 0;
    for (int t = kVistaProf; t <= kVistaAulas; ++t)
        if (ConfDeVista(t) == L) tipo = t;
    if (!tipo) return;
    // A default layout shows every name and line of the data set.
    AjustaVistaADatos(*L);
    Geometria &geo = geometria_[tipo];
    geo.celda = GeometriaDe(*L);
    geo.fuenteTextos = FuenteQt(L->Fuentes[22]);
    for (int j = 0; j < 10; ++j)
        geo.fuentes[j] = FuenteQt(L->Fuentes[j]);

    const int horasVista = std::max(0, r.HoraHasta - r.HoraDesde + 1);
    const bool individual = tipo <= kVistaAula;
    if (tipo == TipoVista) HorasVista = horasVista;
    geo.horasVista = horasVista;
    geo.columnas = individual ? NDias + 1 : horasVista * NDias + 1;
    geo.filas = individual ? horasVista + 1 : NFilasVista + 1;
    geo.anchoColumna = r.AnchoCelda + 20 != 0 ? r.AnchoCelda + 20 : 100;

    const int h = AlturaFuente(geo.fuenteTextos);
    geo.altoTexto = std::abs(h) * PixelesPorPulgada() / 72;
    geo.altoFila0 = geo.altoTexto;
    geo.altoFila = r.AltoCelda * r.NLineas * (MediasHoras + 1);

    if (individual) {
        const QFontMetrics fm(geo.fuenteTextos);
        int w = 10;
        for (int hora = 0; hora < NHoras && hora < 20; ++hora)
            w = std::max(w, fm.horizontalAdvance(plat::DesdeAnsiCampo(TextosHoras[hora * 2].TEXTOHOR,
                                                                      sizeof TextosHoras[0].TEXTOHOR)));
        geo.anchoColumna0 = r.OcultarColumnaHoras ? 0 : w + 10;
    } else {
        // Names for teachers, abbreviations for groups and rooms: the
        // widest of them whole, after the 5 pixels the painter leaves.
        const ProfRec *tabla = tipo == kVistaProfes   ? ListaProf
                               : tipo == kVistaGrupos ? ListaGrup
                                                      : ListaAula;
        const QFontMetrics fm(geo.fuenteTextos);
        int w = 0;
        for (int i = 0; i < CuentaRecursos(tabla); ++i)
            if (tabla[i].ID < IdVacio)
                w = std::max(w, fm.horizontalAdvance(
                                    tipo == kVistaProfes
                                        ? plat::DesdeAnsiCampo(tabla[i].NOMBRE, sizeof tabla[i].NOMBRE)
                                        : plat::DesdeAnsiCampo(tabla[i].ABREV, sizeof tabla[i].ABREV)));
        geo.anchoColumna0 = std::max(geo.altoTexto * (tipo == kVistaProfes ? 15 : 4), w + 10);
    }
    if (tipo == TipoVista) {
        NColumnas = geo.columnas;
        NFilas = geo.filas;
        AltoTexto = geo.altoTexto;
    }
    AplicaGeometria(g, geo);
}

void TMarcoSoluc::AplicaGeometria(RejillaHorario *g, const Geometria &geo)
{
    if (!g) return;
    g->setFont(geo.fuenteTextos);
    g->PonDimensiones(geo.columnas, geo.filas);
    g->PonAnchoColumna(0, geo.anchoColumna0);
    for (int c = 1; c < g->NumColumnas(); ++c)
        g->PonAnchoColumna(c, geo.anchoColumna);
    g->PonAltoFila(0, geo.altoFila0);
    for (int f = 1; f < g->NumFilas(); ++f)
        g->PonAltoFila(f, geo.altoFila);
    g->viewport()->update();
}

void TMarcoSoluc::DrawGridDrawCell(RejillaHorario *g, Lienzo &c, int col, int fila, const QRect &r)
{
    // Only the grid of the view in front shows the solution.
    if (g != RejillaActual) return;
    pintando_ = g;
    PintaCelda(c, col, 0, r, fila);
    pintando_ = nullptr;
}
