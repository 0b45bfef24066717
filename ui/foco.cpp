#include "ui/foco.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

// Follows the focus of every window; each window keeps the chain of
// containers around its focused widget.
class SeguidorFoco : public QObject
{
public:
    static void Instala()
    {
        static QPointer<SeguidorFoco> uno;
        if (!uno && qApp) uno = new SeguidorFoco;
    }

private:
    using Cadena = QList<QPointer<QWidget>>;

    SeguidorFoco() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, &SeguidorFoco::Cambio);
    }

    static ContenedorFoco *Contenedor(QWidget *w) { return dynamic_cast<ContenedorFoco *>(w); }

    // The containers that hold `w`, outermost first, inside its window.
    static Cadena CadenaDe(QWidget *w)
    {
        Cadena c;
        for (QWidget *x = w; x; x = x->parentWidget()) {
            if (Contenedor(x)) c.prepend(x);
            if (x->isWindow()) break;
        }
        return c;
    }

    void Cambio(QWidget *viejo, QWidget *nuevo)
    {
        if (!nuevo) return; // the window or the program lost the focus: it comes back where it was
        QWidget *ventana = nuevo->window();
        Cadena antes;
        if (auto it = cadenas_.find(ventana); it != cadenas_.end())
            antes = it->cadena;
        else {
            if (viejo && viejo->window() == ventana) antes = CadenaDe(viejo);
            connect(ventana, &QObject::destroyed, this, [this, ventana] { cadenas_.remove(ventana); });
        }
        const Cadena ahora = CadenaDe(nuevo);
        Estado &e = cadenas_[ventana];
        e.cadena = ahora;
        const int vuelta = ++e.vuelta;
        auto sigue = [&] {
            auto it = cadenas_.find(ventana);
            return it != cadenas_.end() && it->vuelta == vuelta;
        };
        for (auto it = antes.crbegin(); it != antes.crend() && sigue(); ++it)
            if (*it && !ahora.contains(*it))
                if (ContenedorFoco *c = Contenedor(*it)) c->SaleFoco();
        for (const QPointer<QWidget> &w : ahora) {
            if (!sigue()) break;
            if (w && !antes.contains(w))
                if (ContenedorFoco *c = Contenedor(w)) c->EntraFoco();
        }
    }

    struct Estado
    {
        Cadena cadena;
        int vuelta = 0;
    };
    QHash<QWidget *, Estado> cadenas_;
};

ContenedorFoco::ContenedorFoco()
{
    SeguidorFoco::Instala();
}

bool FocoEnOtraVentana(const QWidget *w)
{
    const QWidget *foco = QApplication::focusWidget();
    return !w->hasFocus() && (!foco || foco->window() != w->window());
}

void MuestraParaTeclear(QWidget *ventana, QWidget *caja)
{
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    if (!caja) return;
    // The box takes the focus of its window now, and the keyboard as soon
    // as the window system makes the window the active one.
    caja->setFocus(Qt::ActiveWindowFocusReason);
    if (auto *l = qobject_cast<QLineEdit *>(caja)) l->selectAll();
}
