#include "depttool/retencion.h"

#include "depttool/rejilla.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <utility>
#include <vector>

namespace retencion {
namespace {

int gEsperas = 0;
std::uint64_t gSerie = 0; // the wait running, or the last one
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> gAplazados;

// One thing the user gave a window: an event (a copy) or a count handed on.
struct Retenido
{
    QPointer<QWidget> ventana;
    QPointer<QWidget> destino; // the widget the event was given to
    std::unique_ptr<QEvent> evento;
    std::function<void()> tecleado;
    std::function<QString()> nombre; // what a count handed on is, to name it
    // A click on a grid's cell: what the row it was given on stands for
    // (ModeloRejilla::ClaveFila), and the column.
    QPointer<RejillaTabla> rejilla;
    QString fila;
    int columna = -1;
    // The wait it was given in (0: given after one, held to keep its place).
    std::uint64_t serie = 0;
    // Something the user gave, to be named when it is dropped: not the
    // release of a key or a button, which ends what was pressed before
    // (the key or the click that began the act that waits, say).
    bool dado = true;
    // An act handed on by what was given before the input still held (a
    // count its editor handed on as a click given took the focus): it
    // keeps its place ahead of that input.
    bool delante = false;
};

// Whether the event is one the user gives, rather than the end of one.
bool EsDado(const QEvent *e)
{
    if (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease) return false;
    // A key held down repeats by itself.
    if (e->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(e)->isAutoRepeat()) return false;
    return true;
}
std::deque<Retenido> gRetenidos;
std::vector<QPointer<QWidget>> gVentanas;
bool gEntregando = false; // a held event is being given now
bool gEntregaPedida = false;
std::function<void(QWidget *, const Nombres &)> gAvisoPerdida;

bool EsEntrada(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool EsDeRaton(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

// The pointer moved with a button down: the hand between the press and the
// release of a click held. A view would take it for a drag that chooses
// the row under it; it is not given again, and the click lands as a click.
bool EsArrastre(const QEvent *e)
{
    return e->type() == QEvent::MouseMove && static_cast<const QMouseEvent *>(e)->buttons() != Qt::NoButton;
}

QWidget *VentanaVigilada(QWidget *w)
{
    QWidget *v = w->window();
    for (const QPointer<QWidget> &p : gVentanas)
        if (p == v) return v;
    return nullptr;
}

// The tool window that `v` (a window of the window system) shows, or none.
QWidget *VentanaDeVentana(const QWindow *v)
{
    for (const QPointer<QWidget> &p : gVentanas)
        if (p && p->windowHandle() == v) return p;
    return nullptr;
}

// The grid whose cells `w` shows, or none.
RejillaTabla *RejillaDe(QWidget *w)
{
    auto *r = qobject_cast<RejillaTabla *>(w->parentWidget());
    return r && r->viewport() == w ? r : nullptr;
}

// What the row `fila` of a grid stands for: its record, unless the grid
// says otherwise.
QString ClaveDe(const ModeloRejilla *m, int fila)
{
    const std::int64_t registro = m->Registro(fila);
    return m->ClaveFila ? m->ClaveFila(registro) : QString::number(registro);
}

void Entrega();

void PideEntrega(int ms = 0)
{
    if (gEntregaPedida) return;
    gEntregaPedida = true;
    QTimer::singleShot(ms, qApp, [] {
        gEntregaPedida = false;
        Entrega();
    });
}

// A press given again is no spontaneous event, which the application
// answers by moving the focus: the focus moves as a click moves it.
void FocoDeClic(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow()) return;
    }
}

// The counts handed on among what is held for `ventana`.
Nombres NombresDe(QWidget *ventana)
{
    Nombres n;
    for (const Retenido &r : gRetenidos)
        if (r.ventana == ventana && r.nombre) n.push_back(r.nombre);
    return n;
}

// Everything held for `ventana` from the first one on, dropped: the row a
// click was given on is gone, and what followed it was meant for that row.
void Pierde(QWidget *ventana)
{
    const Nombres nombres = NombresDe(ventana);
    std::erase_if(gRetenidos, [ventana](const Retenido &r) { return r.ventana == ventana; });
    if (gAvisoPerdida) gAvisoPerdida(ventana, nombres);
}

void EntregaUno(Retenido r)
{
    if (!r.ventana) return;
    if (r.tecleado) {
        r.tecleado();
        return;
    }
    QEvent *e = r.evento.get();
    QWidget *destino = r.destino;
    // Keys go where the focus is now, as the window system gives them: a
    // click given before them may have moved it, or opened an editor.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::InputMethod)
        if (QWidget *f = r.ventana->focusWidget()) destino = f;
    if (!destino) return;
    std::unique_ptr<QEvent> dado;
    if (EsDeRaton(e->type())) {
        const auto *m = static_cast<QMouseEvent *>(e);
        QPointF pos = m->position();
        if (r.rejilla && !r.fila.isNull()) {
            int fila = -1;
            ModeloRejilla *modelo = r.rejilla->Modelo();
            for (int i = 0; i < modelo->rowCount() && fila < 0; ++i)
                if (ClaveDe(modelo, i) == r.fila) fila = i;
            if (fila < 0) {
                Pierde(r.ventana);
                return;
            }
            const QRect celda = r.rejilla->visualRect(modelo->index(fila, r.columna));
            if (!celda.contains(pos.toPoint())) pos = QPointF(celda.center());
        }
        dado = std::make_unique<QMouseEvent>(m->type(), pos, destino->mapToGlobal(pos), m->button(),
                                             m->buttons(), m->modifiers());
        if (e->type() == QEvent::MouseButtonPress) FocoDeClic(destino);
    }
    const QScopedValueRollback<bool> entregando(gEntregando, true);
    QPointer<QWidget> pulsado = destino;
    QApplication::sendEvent(destino, dado ? dado.get() : e);
    // The menu of a right press, which the window would have asked for
    // after the press (held before the window saw it).
    if (dado && dado->type() == QEvent::MouseButtonPress && pulsado)
        if (const auto *m = static_cast<QMouseEvent *>(dado.get()); m->button() == Qt::RightButton) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, m->position().toPoint(),
                                   m->globalPosition().toPoint(), m->modifiers());
            QApplication::sendEvent(pulsado, &menu);
        }
}

// Gives what is held, one at a time, so that what each starts (a count it
// hands on) runs before the next; stops while a wait runs, and while a box
// stands in front of the windows, as the window system would.
void Entrega()
{
    if (gEsperas > 0 || gRetenidos.empty()) return;
    if (QWidget *modal = QApplication::activeModalWidget();
        modal && !std::any_of(gRetenidos.begin(), gRetenidos.end(),
                              [modal](const Retenido &r) { return r.ventana == modal; })) {
        PideEntrega(50);
        return;
    }
    Retenido r = std::move(gRetenidos.front());
    gRetenidos.pop_front();
    EntregaUno(std::move(r));
    if (!gRetenidos.empty()) PideEntrega();
}

// Whether the window system's event, as its window takes it, moves the
// focus (a press, a double click, the wheel) or goes where the focus is (a
// key): such input is held before the application gives it to a widget.
// Taken later, a press would take the focus (and an editor's count with
// it) at once, while the keys held before it are still to be given, and
// they would land where the click put it.
bool SeRetieneEnVentana(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// The user's input as the window `ventana` would give it: to the widget
// under the pointer (at its own place) or, for the keyboard, to the widget
// with the focus; a copy of the event for it.
std::pair<QWidget *, std::unique_ptr<QEvent>> ComoLaVentana(QWidget *ventana, const QEvent *e)
{
    auto bajo = [ventana](QPointF p) {
        QWidget *w = ventana->childAt(p.toPoint());
        return w ? w : ventana;
    };
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *m = static_cast<const QMouseEvent *>(e);
        QWidget *w = bajo(m->position());
        return {w, std::make_unique<QMouseEvent>(m->type(), w->mapFrom(ventana, m->position()),
                                                 m->globalPosition(), m->button(), m->buttons(),
                                                 m->modifiers())};
    }
    case QEvent::Wheel: {
        const auto *r = static_cast<const QWheelEvent *>(e);
        QWidget *w = bajo(r->position());
        return {w, std::make_unique<QWheelEvent>(w->mapFrom(ventana, r->position()), r->globalPosition(),
                                                 r->pixelDelta(), r->angleDelta(), r->buttons(),
                                                 r->modifiers(), r->phase(), r->inverted())};
    }
    case QEvent::ContextMenu: {
        const auto *c = static_cast<const QContextMenuEvent *>(e);
        QWidget *w = c->reason() == QContextMenuEvent::Mouse ? bajo(c->pos()) : ventana->focusWidget();
        if (!w) w = ventana;
        return {w, std::make_unique<QContextMenuEvent>(c->reason(), w->mapFrom(ventana, c->pos()),
                                                       c->globalPos(), c->modifiers())};
    }
    default: {
        QWidget *w = ventana->focusWidget();
        return {w ? w : ventana, std::unique_ptr<QEvent>(e->clone())};
    }
    }
}

class Filtro final : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const bool arrastre = EsArrastre(e);
        if (!arrastre && !EsEntrada(e->type())) return false;
        // Held while a wait runs, and after it while what was held is
        // still to be given, so that it keeps its place.
        if (gEsperas == 0 && (gRetenidos.empty() || gEntregando)) return false;
        QWidget *w = nullptr;
        QWidget *ventana = nullptr;
        std::unique_ptr<QEvent> copia;
        if (auto *v = qobject_cast<QWindow *>(o)) {
            // The window system's input, before the application gives it
            // to a widget (see SeRetieneEnVentana); the rest of it (the
            // release of a button, which goes to the widget that took the
            // press) is held as the widget takes it.
            if (arrastre || !SeRetieneEnVentana(e->type())) return false;
            ventana = VentanaDeVentana(v);
            if (!ventana) return false;
            auto [aquien, como] = ComoLaVentana(ventana, e);
            w = aquien;
            copia = std::move(como);
        } else {
            w = qobject_cast<QWidget *>(o);
            if (!w) return false;
            ventana = VentanaVigilada(w);
            if (!ventana) return false;
            if (arrastre) {
                e->accept();
                return true;
            }
            copia.reset(e->clone());
        }
        Retenido r;
        r.ventana = ventana;
        r.destino = w;
        if (EsDeRaton(copia->type()))
            if (RejillaTabla *g = RejillaDe(w)) {
                const QModelIndex i =
                    g->indexAt(static_cast<QMouseEvent *>(copia.get())->position().toPoint());
                if (i.isValid()) {
                    r.rejilla = g;
                    r.fila = ClaveDe(g->Modelo(), i.row());
                    r.columna = i.column();
                }
            }
        r.evento = std::move(copia);
        r.serie = gEsperas > 0 ? gSerie : 0;
        r.dado = EsDado(e);
        gRetenidos.push_back(std::move(r));
        e->accept();
        return true;
    }
};

} // namespace

void Vigila(QWidget *ventana)
{
    static Filtro *filtro = [] {
        auto *f = new Filtro;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filtro;
    std::erase_if(gVentanas, [](const QPointer<QWidget> &p) { return p.isNull(); });
    gVentanas.emplace_back(ventana);
}

void EmpiezaEspera()
{
    if (gEsperas++ == 0) ++gSerie;
}

Descarte TerminaEspera(bool tomado)
{
    --gEsperas;
    // Given up: what the user gave during this wait goes with the change
    // it waited for; what was held before it keeps its turn.
    Descarte descartada;
    if (!tomado) {
        for (const Retenido &r : gRetenidos)
            if (r.serie == gSerie) {
                if (r.nombre)
                    descartada.noGuardados.push_back(r.nombre);
                else if (r.dado)
                    descartada.entrada = true;
            }
        std::erase_if(gRetenidos, [](const Retenido &r) { return r.serie == gSerie; });
    }
    if (gEsperas > 0) return descartada;
    if (!gAplazados.empty())
        QTimer::singleShot(0, qApp, [] {
            auto aplazados = std::exchange(gAplazados, {});
            for (auto &[o, f] : aplazados)
                if (o) f();
        });
    // After what was put off, as the window system gives input after the
    // events already posted.
    if (!gRetenidos.empty()) QTimer::singleShot(0, qApp, [] { PideEntrega(); });
    return descartada;
}

bool EnEspera()
{
    return gEsperas > 0;
}

bool Aplaza(QObject *o, std::function<void()> f)
{
    if (gEsperas == 0) return false;
    gAplazados.emplace_back(o, std::move(f));
    return true;
}

namespace {
Retenido Tecleado(QWidget *ventana, std::function<void()> f, std::function<QString()> nombre = {})
{
    Retenido r;
    r.ventana = ventana;
    r.tecleado = std::move(f);
    r.nombre = std::move(nombre);
    r.serie = gEsperas > 0 ? gSerie : 0;
    return r;
}
} // namespace

bool RetieneTecleado(QWidget *ventana, std::function<void()> f, std::function<QString()> nombre)
{
    // Outside a wait it comes from what was given already (a key held and
    // given now): its turn is now.
    if (gEsperas == 0) return false;
    // Handed on during a wait, it comes from what was given before the
    // wait: the act the wait is part of (a held click given, whose focus
    // took the count from its editor) or a count handed on just before
    // it. Everything still held was given after that: the act goes ahead
    // of it, behind the acts handed on so before it.
    Retenido r = Tecleado(ventana, std::move(f), std::move(nombre));
    r.delante = true;
    gRetenidos.insert(
        std::find_if(gRetenidos.begin(), gRetenidos.end(), [](const Retenido &x) { return !x.delante; }),
        std::move(r));
    return true;
}

bool RetieneTrasEntrada(QWidget *ventana, std::function<void()> f)
{
    if (gEsperas == 0 && (gRetenidos.empty() || gEntregando)) return false;
    gRetenidos.push_back(Tecleado(ventana, std::move(f)));
    return true;
}

bool HayRetenida(QWidget *ventana)
{
    return std::any_of(gRetenidos.begin(), gRetenidos.end(),
                       [ventana](const Retenido &r) { return r.ventana == ventana; });
}

Descarte Descarta(QWidget *ventana)
{
    Descarte d;
    for (const Retenido &r : gRetenidos)
        if (r.ventana == ventana) {
            if (r.nombre)
                d.noGuardados.push_back(r.nombre);
            else if (r.dado)
                d.entrada = true;
        }
    std::erase_if(gRetenidos, [ventana](const Retenido &r) { return r.ventana == ventana; });
    return d;
}

void FijaAvisoPerdida(std::function<void(QWidget *ventana, const Nombres &noGuardados)> aviso)
{
    gAvisoPerdida = std::move(aviso);
}

} // namespace retencion
