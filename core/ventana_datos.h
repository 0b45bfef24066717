#pragma once
// What the data checks ask of the data-entry window and of the main window's
// error pane. The windows live above the core: the data-entry window
// implements this interface and installs itself while it exists; with none
// installed (before the window is made, in headless runs and tests) every
// call does nothing and no table counts as the window's current one.

#include <functional>
#include <QString>

namespace plat {
class Tabla;
}

class VentanaDatos
{
public:
    virtual ~VentanaDatos() = default;

    // The table the window's editing commands act on (its current dataset);
    // null when there is none.
    virtual plat::Tabla *TablaActual() { return nullptr; }
    // The filter bar of the subject entries shown, and the filter commands
    // (the window's menu item, the main window's button and menu item)
    // enabled.
    virtual void MuestraFiltroAsig() {}
    // The five filter combos emptied and the filter bar hidden.
    virtual void VaciaCombosFiltro() {}
    // The conditions of the filter dialog cleared and applied, the filter
    // commands disabled and the filter bar hidden.
    virtual void QuitaFiltroDialogo() {}
    // The window's current dataset numbered 1 to n in its current order in
    // field N, and left ordered by N.
    virtual void RenumeraN() {}
    // The teacher-pools tab made visible.
    virtual void MuestraTabAsigProf() {}
    // The main window opens or collapses the error pane as the errors table
    // asks.
    virtual void AjustaPanelErrores() {}

    // What a generation request asks of the window before its checks and
    // after them (without a window, memory is the current side and the
    // request writes the tables from it itself):
    // memory brought up to date from the tables;
    virtual void LeeTablas() {}
    // the subject entries written back to their table from memory.
    virtual void LlenaTablaAsig() {}
    // What the window holds in the tab in front and has not committed yet
    // (the comment, a cell or box being typed into, a row not yet posted)
    // committed as leaving the tab would commit it, the user left on the
    // same tab, row and column. Every road that writes the data set or reads
    // it whole runs it first, through ConfirmaEdiciones; nothing while a
    // modal dialog is up.
    virtual void ConfirmaPagina() {}
    // A text typed into the window and not in the data set that the data
    // file cannot hold (it has letters outside Windows-1252): refused where
    // it was typed and offered there to be spelt otherwise, so that no
    // commit takes it. The message that refuses it, naming the text and
    // those letters; empty when the window holds none.
    virtual QString RechazoNoGuardable() { return {}; }
    // Every such text dropped: its box, cell or memo shows again what the
    // data set holds.
    virtual void DescartaNoGuardables() {}
    // Whether a data-entry window is installed (the quiet stand-in is not).
    virtual bool Existe() const { return false; }

    // What the record events of the data module ask of the window (they
    // also rewrite the subject entries through LlenaTablaAsig above):
    // the preference editor refreshed for the current row, when it shows;
    virtual void ActualizaPanelPref() {}
    // the texts of the five filter combos of the subject-entries tab;
    enum class Filtro { Asig, Prof, Grup, Aula, Conex };
    virtual QString TextoFiltro(Filtro f)
    {
        (void)f;
        return {};
    }
    // the name of the active tab ("TabProfes"), empty without one;
    virtual QString PaginaActiva() { return {}; }
    // the caption of the connections tab's label LFlex: the text of
    // "SFlexible" while the current connection is flexible.
    virtual QString TextoLFlex() { return {}; }
};

// The installed window, or a quiet stand-in.
VentanaDatos &VDatos();
// nullptr uninstalls. The caller keeps ownership.
void FijaVentanaDatos(VentanaDatos *v);

// Whether a commit may tell the user what it could not store. The roads the
// user takes tell it (once, not again on the next road while nothing
// changed); the autosave, which runs by itself while the user may be in the
// middle of typing, stores what it can and leaves the telling to the next
// road the user takes.
enum class AvisoEdicion { Avisa, Calla };

// An editor of another window whose text reaches the model only when the
// user leaves it (a solution window's comments), known to ConfirmaEdiciones
// for as long as the object lives. `confirma` commits what the user typed
// and the model does not hold yet, as leaving would, and leaves the user
// where they are; with nothing typed it does nothing.
//
// A text it cannot commit because the data file cannot hold its letters
// stays typed there: `rechazo` gives its refusal (empty when there is none)
// and `descarta` drops it, as VentanaDatos::RechazoNoGuardable and
// DescartaNoGuardables do for the data-entry window.
class EdicionAbierta
{
public:
    explicit EdicionAbierta(std::function<void(AvisoEdicion)> confirma, std::function<QString()> rechazo = {},
                            std::function<void()> descarta = {});
    ~EdicionAbierta();
    EdicionAbierta(const EdicionAbierta &) = delete;
    EdicionAbierta &operator=(const EdicionAbierta &) = delete;

private:
    friend void ConfirmaEdiciones(AvisoEdicion);
    friend QString RechazoEdiciones();
    friend void DescartaEdiciones();
    std::function<void(AvisoEdicion)> confirma_;
    std::function<QString()> rechazo_;
    std::function<void()> descarta_;
};

// The refusal of the first text an open editor holds and cannot commit
// (EdicionAbierta's `rechazo`); empty when none does.
QString RechazoEdiciones();
// Every such text dropped.
void DescartaEdiciones();

// What every open editor holds and the model does not yet, committed: the
// data-entry window's tab (VentanaDatos::ConfirmaPagina), then every
// EdicionAbierta. Every road that writes, closes or replaces the data set,
// or reads it whole, runs it first, so that nothing typed is left out and
// the question before dropping the data set sees it.
void ConfirmaEdiciones(AvisoEdicion aviso = AvisoEdicion::Avisa);

// The fields by which the data-entry window's tabs sort their tables: the
// user changes them by a column title, and they keep the last choice for the
// whole run, whatever window comes and goes. OrdenAsig sorts the subject
// entries (the checks before a run number them in this order), OrdenNomAsg
// the subject names, OrdenAsigProf the teacher pools, OrdenProf, OrdenGrup,
// OrdenAula and OrdenConex the entries shown under a teacher, group, room or
// connection, OrdenDepart the department lines.
extern QString OrdenAsig, OrdenNomAsg, OrdenAsigProf, OrdenProf, OrdenGrup, OrdenAula, OrdenConex,
    OrdenDepart;

// The commit flags of the data-entry window: CambiosEnDatos, a row of the
// data set was edited since the last commit without errors; CambiosEnPagina,
// rows were inserted, deleted or edited since the last commit of a tab. Both
// are set when the window is made, so that its first commit marks the
// sessions out of step.
extern int CambiosEnDatos, CambiosEnPagina;
