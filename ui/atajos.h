#pragma once
// A window's shortcuts against the keys its editors keep for themselves.
//
// The widget with the focus sees a key before the window's shortcuts do, and
// some widgets give keys a meaning of their own: a line edit empties itself
// on Ctrl+U, an item view copies its cell on Ctrl+C, a command's key falls to
// them whenever the command is disabled. Where a key is a shortcut of the
// window (an item of its menu bar, of a grid's popup menu) the window's
// meaning is the only one: the first enabled command with that key runs;
// with none enabled the key is refused with a word, which the window gives
// for the command (its item greyed there): the user who typed it learns why
// nothing happened before typing on, and what he types next never lands in
// a cell for want of the window he expected. Two kinds of keys keep their
// own meaning:
//   - cut, copy, paste and the deletion of a word, in a text being typed
//     (a box, a cell's editor): they act on the text, not on the rows;
//   - Insert and Ctrl+Delete of a data grid itself (no cell open), when no
//     command of the window takes them: the grid's own row commands, which
//     insert a row, or delete it after asking (RejillaDatos).
//
//   new AtajosVentana([this](QWidget *foco) { return AccionesDe(foco); },
//                     [this](QAction *orden) { DiPorQueNo(orden); }, this);
//
// The guard looks at every key the application delivers while it lives; the
// function tells, for the widget that has the focus in its window, the
// commands whose keys govern it, in the order they are tried (none: the
// widget is not the window's, and its keys go as they always did). It runs
// a command on the key's press, never on its repetitions.

#include <functional>
#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

class AtajosVentana final : public QObject
{
public:
    using Acciones = std::function<QList<QAction *>(QWidget *foco)>;
    // Tells the user why the command `orden`, disabled, does not act.
    using Rechazo = std::function<void(QAction *orden)>;
    AtajosVentana(Acciones acciones, Rechazo rechazo, QObject *padre);
    ~AtajosVentana() override;

    // The items of a menu and its submenus that have keys and are shown,
    // in menu order: what a window passes for its menus.
    static QList<QAction *> ItemsConTecla(const QWidget *menu);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Acciones acciones_;
    Rechazo rechazo_;
};
