/*
 * Builds user input (keys, typed text, clicks, double clicks, drags, wheel notches) as
 * window-system events. These are queued for asynchronous delivery, so they travel the path real
 * input takes rather than going straight to a widget. Each Encola* finds the widget's shown
 * top-level window, maps the point to window and screen coordinates and stamps every event from
 * one growing counter; the plain verbs then call Entrega, which waits for the queue to empty and
 * settles posted events. Two scoped guards change platform behaviour for their lifetime: one swaps
 * the global platform theme for one reporting the X11 keyboard scheme, the other swallows the
 * activation that follows showing a non-modal window. EnMenu polls from a timer for the next popup
 * menu and answers it from inside the loop that shows it.
 */
#include "support/gui/cola.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMenu>
#include <qpa/qplatformtheme.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <QPointer>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionComboBox>
#include <QtGui/private/qguiapplication_p.h>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <set>

namespace {

using Asincrono = QWindowSystemInterface::AsynchronousDelivery;

// The window system stamps every event; a press far enough after the last
// one is a click of its own, not the second of a double click.
ulong Sello(bool seguido = false)
{
    // One counter for every event of the program, so stamps only grow. With a double-click
    // interval of 400 ms, an unfollowed event moves it from 1000 to 1401, while a follow-up only
    // adds 1.
    static ulong ultimo = 1000;
    ultimo += seguido ? 1 : static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
    return ultimo;
}

QWindow *VentanaDe(const QWidget *w)
{
    QWidget *top = w->window();
    QWindow *v = top->windowHandle();
    // A non-fatal expectation: callers stop only on a null handle, so a hidden window that has one
    // still gets the events after the failure is recorded.
    EXPECT_TRUE(v && top->isVisible()) << "the window of " << w->objectName().toStdString()
                                        << " is not shown: no input reaches it";
    return v;
}

// The text a keyboard gives with a key: what a line edit inserts, and what
// shortcuts and editors read.
QString TextoDeTecla(Qt::Key k, Qt::KeyboardModifiers m)
{
    if (m & Qt::ControlModifier) {
        // Ctrl with a letter gives its control character: Ctrl+U gives code 21 (0x55 - 0x41 + 1);
        // Ctrl with any other key gives no text.
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return QString(QChar(k - Qt::Key_A + 1));
        return {};
    }
    // Alt combinations insert nothing.
    if (m & Qt::AltModifier) return {};
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    // Qt's letter keys carry the uppercase ASCII code, so the text is lowered unless Shift is
    // held.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        const QChar c(k);
        return (m & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    // In this range Qt key codes equal the ASCII code of the character, so digits and punctuation
    // map directly.
    if (k >= Qt::Key_Space && k <= Qt::Key_AsciiTilde) return QString(QChar(k));
    return {};
}

void EncolaRaton(QWindow *v, const QPointF &local, const QPointF &global, Qt::MouseButtons estado,
                 Qt::MouseButton boton, QEvent::Type tipo, Qt::KeyboardModifiers m, bool seguido = false)
{
    QWindowSystemInterface::handleMouseEvent<Asincrono>(v, Sello(seguido), local, global, estado, boton, tipo, m);
}

// Where `p` of `w` lies in its window and on the screen.
std::pair<QPointF, QPointF> Lugar(const QWidget *w, QPoint p)
{
    return {QPointF(w->mapTo(w->window(), p)), QPointF(w->mapToGlobal(p))};
}

} // namespace

void EncolaTecla(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m)
{
    QWindow *v = VentanaDe(w);
    if (!v) return;
    const QString texto = TextoDeTecla(k, m);
    // Press and release carry the same key, modifiers and text, stamped 1 apart.
    QWindowSystemInterface::handleKeyEvent<Asincrono>(v, Sello(true), QEvent::KeyPress, k, m, texto);
    QWindowSystemInterface::handleKeyEvent<Asincrono>(v, Sello(true), QEvent::KeyRelease, k, m, texto);
}

void EncolaTexto(QWidget *w, const QString &texto)
{
    QWindow *v = VentanaDe(w);
    if (!v) return;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A letter of two UTF-16 units (an emoji) comes in one key, as a
        // keyboard gives it.
        const bool par = c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        // The post-increment skips the low surrogate, so the pair is sent once. Its key stays
        // Key_unknown, since the high surrogate is not below 128.
        const QString letra = par ? texto.mid(i++, 2) : QString(c);
        const QChar mayuscula = c.toUpper();
        int k = Qt::Key_unknown;
        // Printable ASCII uses the uppercase code as key: 'a' and 'A' both give Key_A (0x41), '1'
        // gives 0x31; other letters go as text alone.
        if (c.unicode() < 128 && c.isPrint()) k = mayuscula.unicode();
        else if (c == u'\n' || c == u'\r') k = Qt::Key_Return;
        else if (c == u'\t') k = Qt::Key_Tab;
        // Shift only for ASCII capitals: "A" goes as Key_A with Shift, "?" goes without it.
        const Qt::KeyboardModifiers m =
            (c.isLetter() && c.isUpper() && c.unicode() < 128) ? Qt::ShiftModifier : Qt::NoModifier;
        QWindowSystemInterface::handleKeyEvent<Asincrono>(v, Sello(true), QEvent::KeyPress, k, m, letra);
        QWindowSystemInterface::handleKeyEvent<Asincrono>(v, Sello(true), QEvent::KeyRelease, k, m, letra);
    }
}

void EncolaClic(QWidget *w, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    QWindow *v = VentanaDe(w);
    if (!v) return;
    const auto [local, global] = Lugar(w, p);
    // The pointer is moved to the point first, so the press arrives where the window already sees
    // the pointer.
    EncolaRaton(v, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, m);
    EncolaRaton(v, local, global, b, b, QEvent::MouseButtonPress, m);
    // After the release no button is held; the stamp only adds 1, keeping press and release one
    // gesture.
    EncolaRaton(v, local, global, Qt::NoButton, b, QEvent::MouseButtonRelease, m, true);
}

void EncolaDobleClic(QWidget *w, QPoint p)
{
    QWindow *v = VentanaDe(w);
    if (!v) return;
    const auto [local, global] = Lugar(w, p);
    EncolaRaton(v, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, {});
    EncolaRaton(v, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {});
    // Release, second press and release each add 1 to the stamp, so the second press falls 2 ms
    // after the first, within the double-click interval.
    EncolaRaton(v, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, true);
    EncolaRaton(v, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, true);
    EncolaRaton(v, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, true);
}

void EncolaArrastre(QWidget *w, QPoint desde, QWidget *destino, QPoint hasta)
{
    QWindow *v = VentanaDe(w);
    QWindow *vd = VentanaDe(destino);
    // Both windows must be shown before anything is queued, so a drag is never half sent.
    if (!v || !vd) return;
    const auto [local, global] = Lugar(w, desde);
    EncolaRaton(v, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, {});
    EncolaRaton(v, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {});
    const auto [localFin, globalFin] = Lugar(destino, hasta);
    // Past the distance that starts a drag at once, then on in steps, as a
    // hand moves: a drag loop sees moves both before and after it starts.
    constexpr int kPasos = 8;
    // Step i covers i/8 of the way: from screen (0,0) to (80,0), step 1 is at (10,0). Every step
    // but the last stays on the source window with its local point moved by the same offset; the
    // last lands on the destination window at its own local point.
    for (int i = 1; i <= kPasos; ++i) {
        const QPointF g = global + (globalFin - global) * (double(i) / kPasos);
        QWindow *bajo = i == kPasos ? vd : v;
        const QPointF l = i == kPasos ? localFin : local + (g - global);
        EncolaRaton(bajo, l, g, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, {}, true);
    }
    // The release goes to the destination window, where the drop happens.
    EncolaRaton(vd, localFin, globalFin, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, true);
}

void EncolaRueda(QWidget *w, QPoint p, bool arriba)
{
    QWindow *v = VentanaDe(w);
    if (!v) return;
    const auto [local, global] = Lugar(w, p);
    // 120 is one notch in Qt's eighths of a degree, positive for away from the user.
    QWindowSystemInterface::handleWheelEvent(v, Sello(true), local, global, QPoint(),
                                             QPoint(0, arriba ? 120 : -120));
}

bool ColaPendiente()
{
    return QWindowSystemInterface::windowSystemEventsQueued() > 0;
}

bool Entrega(int techoMs)
{
    // Asienta runs even when the wait ran out; the result tells only whether the queue emptied.
    const bool vacia = EsperaQue([] { return !ColaPendiente(); }, techoMs);
    Asienta();
    return vacia;
}

void EntregaSoloCola()
{
    // Marks a wait of the test, so a modal window the flushed input opens counts as shown while
    // the test waited.
    const EsperaEnCurso espera;
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
}

void Pulsa(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m)
{
    EncolaTecla(w, k, m);
    Entrega();
}

void Escribe(QWidget *w, const QString &texto)
{
    EncolaTexto(w, texto);
    Entrega();
}

void Clic(QWidget *w, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    EncolaClic(w, p, b, m);
    Entrega();
}

void Clic(QWidget *w)
{
    // The centre in the widget's own coordinates.
    Clic(w, w->rect().center());
}

void DobleClic(QWidget *w, QPoint p)
{
    EncolaDobleClic(w, p);
    Entrega();
}

void Arrastra(QWidget *w, QPoint desde, QWidget *destino, QPoint hasta)
{
    EncolaArrastre(w, desde, destino, hasta);
    Entrega();
}

namespace {

// The platform's theme in all but its keyboard: that of the X11 desktops.
class TemaX11 final : public QPlatformTheme
{
public:
    explicit TemaX11(QPlatformTheme *base) : base_(base) {}
    QVariant themeHint(ThemeHint h) const override
    {
        // Only the keyboard scheme changes; every other hint comes from the wrapped theme, or Qt's
        // defaults when there was none.
        if (h == KeyboardScheme) return int(X11KeyboardScheme);
        return base_ ? base_->themeHint(h) : QPlatformTheme::themeHint(h);
    }
    const QPalette *palette(Palette p) const override
    {
        return base_ ? base_->palette(p) : QPlatformTheme::palette(p);
    }
    const QFont *font(Font f) const override { return base_ ? base_->font(f) : QPlatformTheme::font(f); }
    QPixmap standardPixmap(StandardPixmap sp, const QSizeF &tamano) const override
    {
        return base_ ? base_->standardPixmap(sp, tamano) : QPlatformTheme::standardPixmap(sp, tamano);
    }
    QString standardButtonText(int boton) const override
    {
        return base_ ? base_->standardButtonText(boton) : QPlatformTheme::standardButtonText(boton);
    }

private:
    // Not owned: the theme the guard found, restored when it ends.
    QPlatformTheme *base_;
};

} // namespace

TecladoDeEscritorio::TecladoDeEscritorio()
    : original_(QGuiApplicationPrivate::platform_theme), tema_(std::make_unique<TemaX11>(original_))
{
    // Each guard restores the theme it found, so two guards alive together must end in reverse
    // order of creation.
    QGuiApplicationPrivate::platform_theme = tema_.get();
}

TecladoDeEscritorio::~TecladoDeEscritorio()
{
    // tema_ is destroyed after this body, once the global pointer no longer refers to it.
    QGuiApplicationPrivate::platform_theme = original_;
}

// The window system's events go through it first: the activation a window
// shown alone would take is dropped.
struct TecladoDeX11::Estado final : public QObject, public QWindowSystemEventHandler
{
    Estado()
    {
        qApp->installEventFilter(this);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
    }
    ~Estado() override
    {
        // qApp may already be gone when the guard outlives the application.
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
        if (qApp) qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A widget's window is told it shows before the window system is
        // asked to show it, and to activate it with that.
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto *w = static_cast<QWidget *>(o);
        // Modal windows, popups, tooltips and splash screens are never noted, so their activation
        // passes untouched.
        if (!w->isWindow() || w->isModal() || !w->windowHandle()) return false;
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen) return false;
        QWindow *v = w->windowHandle();
        // Only the first noting of a window connects to its destruction, so the set never holds a
        // destroyed window.
        if (alMostrar.insert(v).second)
            connect(v, &QObject::destroyed, this, [this, v] { alMostrar.erase(v); });
        return false;
    }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *e) override
    {
        if (e->type == QWindowSystemInterfacePrivate::ActivatedWindow) {
            auto *a = static_cast<QWindowSystemInterfacePrivate::ActivatedWindowEvent *>(e);
            // Returning true swallows just the first activation after the showing; erasing the
            // entry lets a later activateWindow through.
            if (a->activated && alMostrar.erase(a->activated.data())) return true;
        }
        return QWindowSystemEventHandler::sendEvent(e);
    }

    // The windows shown whose showing's activation is still to come.
    std::set<QWindow *> alMostrar;
};

TecladoDeX11::TecladoDeX11() : estado_(std::make_unique<Estado>()) {}

TecladoDeX11::~TecladoDeX11() = default;

QWidget *TecladoDeX11::ConTeclado()
{
    return QApplication::activeWindow();
}

QMenu *MenuAbierto()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // A popup that is not a menu gives null, as does a hidden one.
    return menu && menu->isVisible() ? menu : nullptr;
}

struct EnMenu::Estado
{
    std::function<void(QMenu *)> accion;
    QDeadlineTimer techo;
    bool hecho = false;
    QTimer *timer = nullptr;
};

EnMenu::EnMenu(std::function<void(QMenu *)> accion, int techoMs)
    : estado_(std::make_shared<Estado>())
{
    estado_->accion = std::move(accion);
    estado_->techo = QDeadlineTimer(techoMs);
    // Parented to qApp and reached through a weak pointer, so a tick after the guard ends finds
    // nothing and returns.
    estado_->timer = new QTimer(qApp);
    // Every 10 ms, from whatever loop runs, the menu's own included.
    estado_->timer->setInterval(10);
    std::weak_ptr<Estado> debil = estado_;
    QObject::connect(estado_->timer, &QTimer::timeout, estado_->timer, [debil] {
        auto e = debil.lock();
        if (!e) return;
        if (QMenu *m = MenuAbierto()) {
            // Stopped before acting, so the action runs once even when it spins the loop.
            e->timer->stop();
            e->hecho = true;
            // RespondeA reports a failing action and closes the menu.
            RespondeA(m, [&] { e->accion(m); });
        } else if (e->techo.hasExpired()) {
            e->timer->stop();
        }
    });
    estado_->timer->start();
}

EnMenu::~EnMenu()
{
    estado_->timer->stop();
    estado_->timer->deleteLater();
    // The failure is reported only when the guard goes out of scope.
    if (!estado_->hecho) ADD_FAILURE() << "the expected menu never showed";
}

bool EnMenu::Hecho() const
{
    return estado_->hecho;
}

void EligeEnLista(QComboBox *combo, const QString &texto)
{
    ASSERT_TRUE(combo && combo->isVisible()) << "the combo box is not shown";
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << "the list has no item " << texto.toStdString();
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    // The click lands where the style draws the arrow, for the editable layout or the plain one.
    Clic(combo,
         combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, combo).center());
    QAbstractItemView *lista = combo->view();
    ASSERT_TRUE(EsperaQue([&] { return lista->isVisible(); })) << "the list does not open";
    const QModelIndex item = lista->model()->index(i, combo->modelColumn());
    // Scrolling first keeps the item's rectangle inside the viewport in a long list.
    lista->scrollTo(item);
    Clic(lista->viewport(), lista->visualRect(item).center());
    // The list closing shows the click was taken as the choice.
    EXPECT_TRUE(EsperaQue([&] { return !lista->isVisible(); })) << "the list stays open";
}

void EligeEnMenu(QMenu *menu, const QString &texto)
{
    ASSERT_TRUE(menu && menu->isVisible()) << "no menu is open";
    QAction *elegida = nullptr;
    // No break, so with duplicate texts the last matching action is chosen; "&Abrir" matches
    // "Abrir".
    for (QAction *a : menu->actions())
        if (QString(a->text()).remove(u'&') == texto) elegida = a;
    ASSERT_TRUE(elegida) << "the menu has no item " << texto.toStdString();
    ASSERT_TRUE(elegida->isEnabled()) << "the item " << texto.toStdString() << " is disabled";
    EncolaClic(menu, menu->actionGeometry(elegida).center());
    Entrega();
}
