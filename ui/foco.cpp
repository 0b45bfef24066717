#include "ui/foco.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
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

namespace {

// The keyboard in `caja` as soon as its window is the active one, what it
// holds chosen.
void DaTeclado(QWidget *caja)
{
    caja->setFocus(Qt::ActiveWindowFocusReason);
    QWidget *f = caja;
    while (f->focusProxy())
        f = f->focusProxy();
    if (auto *l = qobject_cast<QLineEdit *>(f))
        l->selectAll();
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(f))
        s->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(f); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto *m = qobject_cast<QPlainTextEdit *>(f))
        m->selectAll();
}

// Gives `caja` the keyboard each time the window shows, for as long as it
// lives.
class TecladoAlMostrar final : public QObject
{
public:
    TecladoAlMostrar(QWidget *ventana, QWidget *caja) : ventana_(ventana), caja_(caja)
    {
        ventana->installEventFilter(this);
    }
    ~TecladoAlMostrar() override
    {
        if (ventana_) ventana_->removeEventFilter(this);
    }
    TecladoAlMostrar(const TecladoAlMostrar &) = delete;
    TecladoAlMostrar &operator=(const TecladoAlMostrar &) = delete;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Its controls are shown and laid out by now; the window is
        // activated next, and gives the keyboard to its focus widget.
        if (o == ventana_ && e->type() == QEvent::Show && caja_ && caja_->isEnabled()) DaTeclado(caja_);
        return false;
    }

private:
    QPointer<QWidget> ventana_, caja_;
};

} // namespace

void MuestraParaTeclear(QWidget *ventana, QWidget *caja)
{
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    // The box takes the focus of its window now, and the keyboard as soon
    // as the window system makes the window the active one.
    if (caja) DaTeclado(caja);
}

int EjecutaParaTeclear(QDialog *dialogo, QWidget *caja)
{
    if (!caja) return dialogo->exec();
    TecladoAlMostrar teclado(dialogo, caja);
    return dialogo->exec();
}
