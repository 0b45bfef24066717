// The commands of a timetable cell: copy, cut and paste of the session or
// free text there, fixing and marking, through the grids' popup menu, its
// shortcuts and the main window's solution tool buttons on the current
// solution window.
//
// Copy and cut only record what the cell holds (the current session and free
// text of Edicion); paste puts the recorded session, or for one still placed
// an identical unplaced one, or the free text, at the current cell with the
// same diagnosis and changes viewer as a drag, taking nothing off an origin.
// Removing and putting go through the engine's operations, which keep the
// chosen rooms and the pool counters as the generator does.

#include "solution/soluc.h"

#include "core/cambios.h"
#include "core/principal.h"
#include "dialogs/generar.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/sesiones.h"
#include "engine/valora.h"
#include "solution/editases.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "ui/principal.h"

#include <optional>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The session of the first occupancy layer of resource x at a slot; -1 none.
int SesionEn(const ProfRec *tabla, int x, int celda)
{
    const std::int32_t *o = Ocupacion(tabla, x);
    return o && celda >= 0 && celda < kCeldasCuadro && SesionEnUso(o[celda]) ? o[celda] : -1;
}

// The free text cut last, while no other copy or cut has been made: its
// record was cleared by the cut, so the paste takes it from here.
std::optional<TextoLibreRec> gTextoCortado;

// Whether the item's command is connected. The commands are connected in two
// places (ConectaMandos here, the permutation, exchange and generator moves in
// CreaInformes), and the popup enables only an item that has one: an item
// is never enabled while a click on it would do nothing.
const char kConMando[] = "conMando";
bool TieneMando(const QAction *a)
{
    return a && a->property(kConMando).toBool();
}

// The popup's shortcuts work while the focus is in a grid, whatever other
// command of the main window takes the same keys: the grid claims the key
// (ShortcutOverride) and the item runs when it is enabled.
class AtajosRejilla final : public QObject
{
public:
    AtajosRejilla(TMarcoSoluc *m, QObject *padre) : QObject(padre), m_(m) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        const QKeySequence tecla(k->keyCombination());
        for (QAction *a : m_->PopupMenuSol->actions()) {
            if (a->shortcut().isEmpty() || a->shortcut() != tecla) continue;
            m_->PopupMenuSolPopup();
            if (!a->isEnabled()) return false;
            e->accept();
            if (e->type() == QEvent::KeyPress && !k->isAutoRepeat()) a->trigger();
            return e->type() == QEvent::KeyPress;
        }
        return QObject::eventFilter(o, e);
    }

private:
    TMarcoSoluc *m_;
};

} // namespace

void TMarcoSoluc::ConectaMandos()
{
    const std::pair<QAction *, void (TMarcoSoluc::*)()> mandos[] = {
        {MCopiar, &TMarcoSoluc::MCopiarClick},       {MQuitar, &TMarcoSoluc::MQuitarClick},
        {MPoner, &TMarcoSoluc::MPonerClick},         {MFijar, &TMarcoSoluc::MFijarClick},
        {MFijarTodo, &TMarcoSoluc::MFijartodoClick}, {MFijarHorario, &TMarcoSoluc::MFijarhorarioClick},
        {MMarcar, &TMarcoSoluc::MMarcarClick},       {MMarcarTodo, &TMarcoSoluc::MMarcartodoClick},
        {MEditar, &TMarcoSoluc::MEditarClick},
    };
    for (const auto &[accion, mando] : mandos) {
        connect(accion, &QAction::triggered, this, mando);
        accion->setProperty(kConMando, true);
    }
    connect(MConfigurarcelda, &QAction::triggered, this, [this] { MConfCeldaClick(); });
    MConfigurarcelda->setProperty(kConMando, true);
    connect(PopupMenuSol, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSolPopup);
    auto *atajos = new AtajosRejilla(this, this);
    for (RejillaHorario *g :
         {DrawGridProf, DrawGridGrup, DrawGridAula, DrawGridProfes, DrawGridGrupos, DrawGridAulas})
        g->installEventFilter(atajos);
    PopupMenuSolPopup();
}

void TMarcoSoluc::PopupMenuSolPopup()
{
    // Editing needs a timetable free of errors in the data; copying and the
    // wizard (whose run checks the data itself) do not.
    const bool edita = HaySolucion && !HayErrores;
    for (QAction *a : {MQuitar, MPoner, MEditar, MFijar, MFijarTodo, MFijarHorario, MMarcar, MMarcarTodo,
                       MPermutar, MIntercambiar, MConfigurarcelda, MMoverGenerar})
        a->setEnabled(edita && TieneMando(a));
    for (QAction *a : {MCopiar, MAsistenteMoverGenerar2})
        a->setEnabled(TieneMando(a));
}

void TMarcoSoluc::HabilitaBotonesCelda(bool horario)
{
    Principal *p = PrincipalInstalada();
    if (!p) return;
    using M = Principal::Mando;
    const bool edita = HaySolucion && !HayErrores;
    // Copiar takes a timetable's cell or a report's row; the page in front
    // shows it where it applies.
    p->HabilitaMando(M::SpeedButtonCopiar, true);
    // The editor opens on a cell and on a report row alike.
    p->HabilitaMando(M::SpeedButtonEditar, edita);
    // A layout needs no solution: only a timetable in front.
    p->HabilitaMando(M::SpeedButtonConfCelda, horario);
    p->HabilitaMando(M::SpeedButtonCopiaClip, horario);
    for (M m : {M::SpeedButtonQuitar, M::SpeedButtonPoner, M::SpeedButtonFijar, M::SpeedButtonfijartodo,
                M::SpeedButtonFijarhorario, M::SpeedButtonMarcar, M::SpeedButtonMarcartodo,
                M::SpeedButtonPermutar, M::SpeedButtonIntercambiar})
        p->HabilitaMando(m, horario && edita);
}

// ---------------------------------------------------------------------------
// Copy, cut and paste

void TMarcoSoluc::MCopiarClick()
{
    int d, s, x;
    if (!CeldaActual(d, s, x)) return;
    const int sesion = SesionEn(RecursosVista, x, d * NHoras * 2 + s);
    const int texto = BuscaTextoLibre(d, s, RecursosVista, x);
    Edicion[0] = sesion;
    Edicion[1] = texto;
    gTextoCortado.reset();
    if (sesion >= 0)
        MuestraSesion(sesion);
    else if (texto >= 0)
        MuestraTextoLibre(texto);
    ActualizaLineaEstado();
}

void TMarcoSoluc::MQuitarClick()
{
    int d, s, x;
    if (!CeldaActual(d, s, x)) return;
    const int sesion = SesionEn(RecursosVista, x, d * NHoras * 2 + s);
    const int texto = BuscaTextoLibre(d, s, RecursosVista, x);
    Edicion[0] = sesion;
    Edicion[1] = texto;
    gTextoCortado.reset();
    // A free text cut alone is kept here: its record is cleared, and the
    // paste that follows puts it where the user wants it.
    if (sesion < 0 && texto >= 0) {
        gTextoCortado = *RegTextoLibre(texto);
        MuestraTextoLibre(texto);
        Edicion[1] = -1;
    }
    QuitaCelda(RecursosVista, x, d, s);
    if (sesion >= 0) MuestraSesion(sesion);
    AvisaCambio(Cambio::Horario);
}

void TMarcoSoluc::MPonerClick()
{
    // One change at a time: the changes viewer waits for its answer.
    if (CambiosEnCurso > 0) return;
    int d, s, x;
    if (!CeldaActual(d, s, x)) return;
    Valora();
    LimpiaPropuestas(1);
    // The rings the paste leaves where they were keep their flags.
    MarcasDelActo marcas;
    SesionMovida = Edicion[0];
    TextoLibreRec copia;
    VaciaTextoLibre(copia);
    if (const TextoLibreRec *t = RegTextoLibre(Edicion[1]))
        copia = *t;
    else if (gTextoCortado)
        copia = *gTextoCortado;
    TextoMovido = copia;
    const int r = PonEnCelda(d, s, RecursosVista, x);
    if (r == 2) return;
    if (r == 6) GenerarHorario(QLatin1String(kPonerDesplazadas));
    marcas.Devuelve();
    AvisaCambio(Cambio::Horario);
}

void TMarcoSoluc::MEditarClick()
{
    if (RejillaActual) RejillaActual->setEnabled(false);
    int d, s, x;
    if (CeldaActual(d, s, x)) {
        // The cell's session, or on an empty cell the stored one while it
        // waits to be placed.
        int sesion = SesionEn(RecursosVista, x, d * NHoras * 2 + s);
        if (const SesionRec *actual = SesionEnUso(Edicion[0]); sesion < 0 && actual && actual->Inicio == -1)
            sesion = Edicion[0];
        // The cell's own resource: in the all-rows views the navigator's
        // record (the resource of the status text) may be another row.
        AbreEditorSesion(*this, sesion, BuscaTextoLibre(d, s, RecursosVista, x), x, d, s, false);
    }
    if (RejillaActual) {
        RejillaActual->setEnabled(true);
        RejillaActual->setFocus();
    }
}

// ---------------------------------------------------------------------------
// Fixing and marking

void TMarcoSoluc::FijaOMarca(void (*operacion)(const ProfRec *, int, int, int))
{
    int d, s, x;
    if (!CeldaActual(d, s, x)) return;
    operacion(RecursosVista, x, d, s);
    AvisaCambio(Cambio::Horario);
}

void TMarcoSoluc::MFijarClick()
{
    FijaOMarca(FijaSesion);
}

void TMarcoSoluc::MMarcarClick()
{
    FijaOMarca(MarcaSesion);
}

void TMarcoSoluc::MFijartodoClick()
{
    FijaOMarca(FijaTodo);
}

void TMarcoSoluc::MMarcartodoClick()
{
    FijaOMarca(MarcaTodo);
}

void TMarcoSoluc::MFijarhorarioClick()
{
    FijaOMarca(FijaSolucion);
}
