// The commands of the report grids: a report row's session made the current
// one, opened in the session editor, or handed to the generator to be placed
// or moved; the popup menus' enabling; a report ordered by a click on a
// column title, whose title then shows red.

#include "solution/soluc_informes.h"

#include "dialogs/generar.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/sesiones.h"
#include "interchange/asistentegenerar.h"
#include "solution/editases.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include <QAction>
#include <QHeaderView>

namespace {

// The session of the current row of a report table; -1 for a closed table or
// one without rows.
int SesionFila(plat::Tabla *t)
{
    if (!t || !t->Active() || t->IsEmpty() || t->RecNo() < 0) return -1;
    return t->FieldByName(QStringLiteral("POSICION")).AsInteger();
}

// The occupancy of the first layer of resource x at a slot; -1 none.
int SesionEn(const ProfRec *tabla, int x, int celda)
{
    const std::int32_t *o = Ocupacion(tabla, x);
    return o && celda >= 0 && celda < kCeldasCuadro && SesionEnUso(o[celda]) ? o[celda] : -1;
}

} // namespace

int TMarcoSoluc::SesionFilaInforme()
{
    const Pagina *p = PageControl->PaginaActiva();
    const Pagina *enFrente = p == TabOtros ? PageControlOtros->PaginaActiva() : p;
    for (int i = 0; i < kNumInformesSesiones; ++i)
        if (enFrente == this->*kInformesSoluc[i].pagina) return SesionFila(TablaInforme(i));
    return -1;
}

void TMarcoSoluc::RepintaInforme()
{
    const int i = InformePorNombre(NombreInforme);
    if (i >= 0 && i < kNumInformesSesiones) (this->*kInformesSoluc[i].grid)->viewport()->update();
}

void TMarcoSoluc::MCopiar1Click()
{
    const int s = SesionFilaInforme();
    if (s < 0) return;
    Edicion[0] = s;
    Edicion[1] = -1;
    MuestraSesion(s);
    RepintaInforme();
}

void TMarcoSoluc::MEditar2Click()
{
    const int s = SesionFilaInforme();
    if (s < 0) return;
    // A report row has no cell: the editor writes no free text from here.
    AbreEditorSesion(*this, s, -1, RecursoActual, 0, 0, true);
    MCopiar1Click();
}

void TMarcoSoluc::MPonerGenerarClick()
{
    if (PageControl->PaginaActiva() != TabSinColocar) return;
    const int s = SesionFila(TablaInforme(kInfSinColocar));
    if (s < 0) return;
    Edicion[0] = s;
    MuestraSesion(s);
    GenerarHorario(QLatin1String(kPonerEditada));
}

// The session a move acts on: the row's of a report, else the current
// timetable cell's; -1 none.
int TMarcoSoluc::SesionAMover()
{
    const Pagina *p = PageControl->PaginaActiva();
    int s = -1;
    if (p == TabColocadas || p == TabOtros) s = SesionFilaInforme();
    if (s < 0) {
        int d, media, x;
        if (!CeldaActual(d, media, x)) return -1;
        s = SesionEn(RecursosVista, x, d * NHoras * 2 + media);
    }
    return s;
}

void TMarcoSoluc::MMoverGenerarClick()
{
    const int s = SesionAMover();
    Edicion[0] = s;
    if (s < 0) return;
    // The generator moves the panel's session: the one chosen here, whatever
    // the panel showed last.
    MuestraInfoSesion(s, -1);
    MuestraSesion(s);
    GenerarHorario(QLatin1String(kMoverEditada));
}

void TMarcoSoluc::MAsistentePonerGenerarClick()
{
    if (PageControl->PaginaActiva() == TabSinColocar)
        if (const int s = SesionFila(TablaInforme(kInfSinColocar)); s >= 0) {
            MuestraSesion(s);
            Edicion[2] = s;
        }
    AsistenteGenerar(2);
}

void TMarcoSoluc::MAsistenteMoverGenerarClick()
{
    if (const int s = SesionAMover(); s >= 0) {
        MuestraSesion(s);
        Edicion[2] = s;
    }
    AsistenteGenerar(3);
}

// The copy and wizard items are never disabled: the wizard's run checks the
// data itself.
void TMarcoSoluc::PopupMenuSinColocarPopup()
{
    const bool genera = HaySolucion && !HayErrores;
    MEditar2->setEnabled(genera);
    MPonerGenerar->setEnabled(genera);
}

void TMarcoSoluc::PopupMenuOtrosInformesPopup()
{
    const bool genera = HaySolucion && !HayErrores;
    MEditar1->setEnabled(genera);
    MMoverGenerar1->setEnabled(genera);
}

void TMarcoSoluc::DBGridSinColocarTitleButtonClick(const QString &campo)
{
    const int i = InformePorNombre(NombreInforme);
    plat::Tabla *t = TablaInforme(i);
    if (!t || !t->Active()) return;
    if (i == kInfProfDisp) {
        // Only the hours 1 to 8 of Monday to Friday have an order.
        const QString dias = QStringLiteral("LMXJV");
        bool ok = false;
        const int hora = campo.mid(1).toInt(&ok);
        const bool celda = campo.size() >= 2 && QStringLiteral("LMXJVSD").contains(campo.at(0)) && ok;
        if (celda && (!dias.contains(campo.at(0)) || hora < 1 || hora > 8)) return;
    }
    bool hay = false;
    for (const plat::DefIndice &d : t->IndexDefs())
        hay = hay || d.nombre.compare(campo, Qt::CaseInsensitive) == 0;
    if (!hay) return;
    try {
        t->SetIndexName(campo);
    } catch (const plat::ErrorTabla &) {
        return;
    }
    ClaveOrdenInforme = QLatin1String(kInformesSoluc[i].tabla) + campo;
    // Every grid over the table shows the title that orders it.
    for (TMarcoSoluc *m : ListaMarcoSoluc)
        if (m) (m->*kInformesSoluc[i].grid)->horizontalHeader()->viewport()->update();
}

void TMarcoSoluc::DBGridSinColocarCalcTitleAttributes(const QString &campo, QColor &texto)
{
    const int i = InformePorNombre(NombreInforme);
    if (i < 0) return;
    const QString clave = QLatin1String(kInformesSoluc[i].tabla) + campo;
    texto = clave.toUpper() == ClaveOrdenInforme.toUpper() ? QColor(255, 0, 0) : QColor(0, 0, 0);
}
