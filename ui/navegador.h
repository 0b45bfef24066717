#pragma once
// The navigator of a table cursor: a row of buttons that go to its first,
// prior and next rows (one or ten at a time) and its last, insert and
// delete a row, keep a row and go back to it, and search.
//
//   auto *n = new Navegador(panel, "wwDBNavigator1",
//                           {{kNavPrimero}, {kNavAnterior}, {kNavSiguiente}, {kNavUltimo},
//                            {kNavInsertar, "wwDBNavigator1Insert"}, {kNavBorrar, "wwDBNavigator1Delete"}});
//   n->PonTabla(&TablaProf);
//   n->BeforeAction = [this](int b) { ...; return true; };   // the button's own handler
//   n->OnClick = [this](int b) { wwDBNavigatorClick(b); };   // after the cursor moved
//
// A button runs BeforeAction first (false: nothing more happens), then its
// action on the cursor, then OnClick; so a handler on Insert sees the row
// that was current before the insertion. Delete asks "¿Borrar registro
// actual?" first; answered Cancel, nothing more happens. Search opens the
// navigator's search dialog. A failure of the cursor is shown; a row its
// handlers refuse stays as it was. Without a cursor the buttons only run the
// two hooks, for callers that move their cursor themselves.
//
// Buttons are found and hidden by name (their objectName); each shows its
// hint from the language file.

#include <functional>
#include <initializer_list>
#include <memory>
#include <QString>
#include <QWidget>
#include <vector>

class QToolButton;
class DialogoBusqueda;

namespace plat {
class Tabla;
}

enum BotonNavegador : int {
    kNavPrimero,
    kNavAnterior,
    kNavSiguiente,
    kNavUltimo,
    kNavInsertar,
    kNavBorrar,
    kNavRetroceder10,
    kNavAvanzar10,
    kNavMarcar,
    kNavIrAMarca,
    kNavBuscar,
};

class Navegador : public QWidget
{
    Q_OBJECT
public:
    struct Boton
    {
        Boton(int t, QString n = {}) : tipo(t), nombre(std::move(n)) {}
        int tipo;
        QString nombre; // empty: "First", "Prior", "Next", "Last", "Insert", "Delete", "PriorPage",
                        // "NextPage", "SaveBookmark", "RestoreBookmark", "Search"
    };
    Navegador(QWidget *padre, const QString &nombre, std::vector<Boton> botones);
    ~Navegador() override;

    void PonTabla(plat::Tabla *tabla);
    plat::Tabla *Tabla() const { return tabla_; }
    void PonDialogoBusqueda(DialogoBusqueda *b) { busqueda_ = b; }

    QToolButton *BotonDe(int tipo) const;
    QToolButton *BotonLlamado(const QString &nombre) const;
    void PonBotonVisible(const QString &nombre, bool visible);

    // What a click on the button does.
    void Pulsa(int tipo);

    std::function<bool(int boton)> BeforeAction;
    std::function<void(int boton)> OnClick;

private:
    struct Enlace;
    void Accion(int tipo);
    void ActualizaBotones();

    plat::Tabla *tabla_ = nullptr;
    DialogoBusqueda *busqueda_ = nullptr;
    std::vector<std::pair<int, QToolButton *>> botones_;
    std::unique_ptr<Enlace> enlace_;
    std::int64_t marca_ = -1;
};

// The first `botones` buttons (4 to browse, 6 to edit) in a row, named
// First, Prior, Next, Last, Insert and Delete; `pulsado` is told which.
// The caller moves its cursor itself (MueveCursor).
QWidget *CreaNavegador(QWidget *padre, const QString &nombre, int botones, std::function<void(int)> pulsado);

// Moves the cursor as the four browsing buttons do; Next stays on the last row.
void MueveCursor(plat::Tabla &t, int boton);
