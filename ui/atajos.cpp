#include "ui/atajos.h"

#include "ui/rejilladatos.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A text the user types into: a box, a cell's editor, an editable combo, a memo.
bool EditaTexto(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLineEdit *>(w)) return !l->isReadOnly();
    if (auto *c = qobject_cast<const QComboBox *>(w)) return c->isEditable();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w)) return !s->isReadOnly();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) return !p->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w)) return !t->isReadOnly();
    return false;
}

// The keys a text being typed keeps for itself.
bool TeclaDeTexto(QKeyEvent *k)
{
    for (QKeySequence::StandardKey texto :
         {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::DeleteEndOfWord})
        if (k->matches(texto)) return true;
    return false;
}

void Recoge(const QWidget *menu, QList<QAction *> &r)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu())
            Recoge(a->menu(), r);
        else if (!a->shortcuts().isEmpty())
            r << a;
    }
}

} // namespace

AtajosVentana::AtajosVentana(Acciones acciones, Rechazo rechazo, QObject *padre)
    : QObject(padre), acciones_(std::move(acciones)), rechazo_(std::move(rechazo))
{
    qApp->installEventFilter(this);
}

AtajosVentana::~AtajosVentana()
{
    if (qApp) qApp->removeEventFilter(this);
}

QList<QAction *> AtajosVentana::ItemsConTecla(const QWidget *menu)
{
    QList<QAction *> r;
    if (menu) Recoge(menu, r);
    return r;
}

bool AtajosVentana::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w) return false;
    // The widget the key is typed into (the focus, or one given the key
    // straight), not the parents a key the focus left goes on to.
    const QWidget *foco = w->window()->focusWidget();
    if (foco && foco != w && w->isAncestorOf(foco)) return false;
    auto *k = static_cast<QKeyEvent *>(e);
    const QKeySequence tecla(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
    QList<QAction *> coinciden;
    for (QAction *a : acciones_(w))
        if (a->shortcuts().contains(tecla)) coinciden << a;
    if (coinciden.isEmpty()) return false;
    if (EditaTexto(w) && TeclaDeTexto(k)) return false;
    QAction *orden = nullptr;
    for (QAction *a : coinciden)
        if (a->isEnabled()) {
            orden = a;
            break;
        }
    if (!orden) {
        if (auto *g = qobject_cast<RejillaDatos *>(w); g && g->TeclaDeFila(k)) return false;
    }
    // Claimed: neither the widget nor the shortcut map acts on it.
    k->accept();
    if (e->type() != QEvent::KeyPress || k->isAutoRepeat()) return true;
    if (orden)
        orden->trigger();
    else if (rechazo_)
        rechazo_(coinciden.front());
    return true;
}
