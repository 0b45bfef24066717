#pragma once
// The tab control of the windows: pages shown one at a time under a row of
// tabs, raising its events in the order the windows' handlers rely on.
//
// A user's change (click on a tab, arrow keys on the focused tabs,
// Ctrl+Tab and Ctrl+Shift+Tab inside the control):
//   focus-driven events first (a click puts the focus on the tabs: the page
//   that held it gets OnExit; the control gets OnEnter when the focus came
//   from outside it), then
//   OnChanging(new page) on the control, with PaginaActiva() still the old
//   page: false refuses the change and nothing else happens;
//   OnShow of the new page (after that of the active pages of the controls
//   inside it, which appear with it);
//   with the focus inside the old page (Ctrl+Tab), OnExit of the old page
//   and OnEnter of the new one, where the focus moves;
//   OnChange on the control, with PaginaActiva() the new page.
// A change made by code (PonPaginaActiva, or hiding the active page's tab)
// raises no OnChanging and no OnChange: only OnShow of the page shown; when
// the focus was inside the old page it moves into the new one (the old page
// gets OnExit, the new page OnEnter, after OnShow).
//
// OnEnter and OnExit follow the keyboard focus inside one window, as
// foco.h says: pages and controls are left innermost first and entered
// outermost first; another window, a modal box or another program and back
// raise nothing.
//
// OnShow runs whenever a page becomes visible on screen: when it becomes the
// active page of a shown control, and when the window that shows it appears.
//
// Handlers may change pages, show and hide tabs and move the focus; a page
// set from code inside OnChange is the one that stays.

#include "ui/foco.h"

#include <functional>
#include <QString>
#include <QWidget>
#include <vector>

class QTabBar;
class QStackedWidget;
class ControlPaginas;

// A page: a plain container; the window lays its content out inside it.
class Pagina : public QWidget, public ContenedorFoco
{
    Q_OBJECT
public:
    ControlPaginas *Control() const { return control_; }
    int Indice() const { return indice_; }
    QString Titulo() const;
    void PonTitulo(const QString &titulo);
    // A page whose tab is hidden cannot be chosen by the user; hiding the
    // active page's tab makes the next visible page active (from code).
    bool TabVisible() const;
    void PonTabVisible(bool visible);

    std::function<void(Pagina &)> OnShow, OnEnter, OnExit;

protected:
    bool event(QEvent *e) override;
    void EntraFoco() override;
    void SaleFoco() override;

private:
    friend class ControlPaginas;
    Pagina(ControlPaginas *control, int indice, QWidget *padre);
    ControlPaginas *control_;
    int indice_;
};

class ControlPaginas : public QWidget, public ContenedorFoco
{
    Q_OBJECT
public:
    explicit ControlPaginas(QWidget *padre = nullptr);
    ~ControlPaginas() override;

    // A new page at the end, named `nombre` (its objectName, by which the
    // window's translation finds its caption).
    Pagina *AnadePagina(const QString &nombre, const QString &titulo);
    int NumPaginas() const { return static_cast<int>(paginas_.size()); }
    Pagina *PaginaN(int i) const;
    Pagina *BuscaPagina(const QString &nombre) const;

    // Null while no tab is visible.
    Pagina *PaginaActiva() const;
    // From code: OnShow of the page, no OnChanging and no OnChange. A page
    // whose tab is hidden is not made active.
    void PonPaginaActiva(Pagina *p);

    QTabBar *Pestanas() const { return pestanas_; }

    // The control's least height is that of the page in front, the others'
    // not counted (a window that scrolls its pages where it is short then
    // scrolls only when the page shown needs it). Off by default.
    void PonAltoDePaginaActiva(bool si);

    // OnChanging returns whether the change may happen.
    std::function<bool(Pagina *nueva)> OnChanging;
    std::function<void()> OnChange, OnEnter, OnExit;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void EntraFoco() override;
    void SaleFoco() override;

private:
    friend class Pagina;
    void CambioPestanas(int indice);
    void Muestra(int indice);
    void CambiaPorUsuario(int indice);

    QTabBar *pestanas_;
    QStackedWidget *pila_;
    std::vector<Pagina *> paginas_;
    int actual_ = -1;
    int desdeCodigo_ = 0; // the tabs are being changed by code, not by the user
    bool altoDeActiva_ = false;
    void AjustaAltos();
};
