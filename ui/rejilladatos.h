#pragma once
// The data grid of the windows: the rows of a table cursor, one column per
// chosen field, edited in place and kept in step with the cursor.
//
// The grid shows what the cursor shows (ModeloTabla) and moves with it: the
// current row is the cursor's row, whoever moved it. Moving to another row
// in the grid moves the cursor there, which posts a row being edited; a row
// the cursor's handlers refuse keeps the grid where it was. Editing a cell
// puts the cursor's row in edit state; Escape cancels it. A text the
// cursor's handlers refuse to be corrected (RechazoTecleado) opens its cell
// again with the text typed once the refusal is told.
//
//   RejillaDatos *g = new RejillaDatos(pagina);
//   g->setObjectName("DBGridAsig");
//   g->PonTabla(&TablaAsig);
//   g->FijaColumnas({{"N", "N", 4}, {"ASIG", "Asig.", 10}, {"NALUM", "Nº~Alum", 4}, ...});
//   g->PonColumnasFijas(1);
//   g->PonEditorMascara("NALUM", "#[#][#]");
//   g->PonEditor("ASIG", wwDBLookupComboDlgNomAsg);
//   g->OnCalcCellColors = [this](const CeldaRejilla &c, ColoresCelda &col) { ... };
//
// Titles: "~" in a title starts its second line; PonLineasTitulo keeps the
// header that many lines high whatever the titles say. Widths are in
// characters of the grid's font.
//
// Keys: Tab, and Enter when kEnterATab is on, move to the next column (and
// from the last to the first of the next row); when kPermiteInsertar is on,
// Insert inserts a row before the current one, and Down on the last row, or
// Tab or Enter past its last cell, go on to a new row appended at the end
// (not from a new row nothing was typed into). A new row from Insert, Tab or
// Enter starts at the first column the user types into; Down keeps the
// column. A new row nothing was typed into (it holds only what the table's
// new-row handler put in it) is no row: leaving it or Escape drops it.
// Ctrl+Delete deletes the current row, after the question "¿Borrar
// registro actual?", when kPermiteBorrar is on; Escape cancels the row's
// edit. OnKeyPress sees every character typed into the grid or its editors
// (printable ones and backspace) before anyone else and may replace it or
// drop it (QChar() drops it).
//
// What is typed into a cell reaches the row whichever way the cell is left
// (a key, a click elsewhere, the focus going away), and also when the
// cursor posts the row, leaves it or adds another by anyone's doing (the
// window's commands): the cell is closed first, its text in the row (see
// plat::EnlaceDatos). Rows reloaded whole keep the grid in its column.
// A row posted while the grid shows it stays where the user saw it, even
// when the cursor's filter or order would take it away, until the grid
// (or anyone) moves the cursor off it: the click or the key that follows
// lands on the row that was under it (see plat::Tabla).
//
// A press of the left or the right button moves the current cell to the
// cell under the pointer (the right one for its popup's commands), shown
// whole or in part, without scrolling the rows under the pointer.
//
// The selection of rows is the grid's own: a list of the records chosen,
// which survives moves, filters and re-sorting (a record hidden by a filter
// stays chosen). With PonSeleccionMultiple(true) the left mouse button
// keeps it as the windows expect: with Ctrl it adds or removes the clicked
// row; with Shift it extends it from the first chosen row (or back from the
// last) to the clicked one, by the rows' places in the grid's order; a
// plain click empties it. Other buttons leave it alone. Chosen rows are
// painted in the highlight colour unless OnCalcCellColors says otherwise.
//
// Events, each run after the grid has done its own part:
//   OnTitleButtonClick(field)      a click on a column's title;
//   OnCalcTitleAttributes(field, colour)   the colour of a title's text;
//   OnCalcCellColors(cell, colours)        the colours of a cell being painted,
//                                  preset with the grid's own;
//   OnCellChanged                  the current cell moved (row or column, also
//                                  when the cursor moved by itself);
//   OnRowChanged                   the current row changed;
//   OnFieldChanged(field)          the user changed a field of the current row;
//   OnEnter, OnExit                the focus entered or left the grid (its
//                                  editors included), as foco.h says;
//   OnMouseDown, OnMouseUp         a button on a cell, after the current cell
//                                  and the selection followed it;
//   OnDblClick, OnKeyDown, OnKeyUp, OnKeyPress.
//
// The keys of the window's commands never reach the grid's or an editor's
// own meaning of them, but Insert and Ctrl+Delete where no command of the
// window takes them (ui/atajos.h).

#include "ui/foco.h"
#include "ui/mascara.h"
#include "ui/modelotabla.h"

#include <functional>
#include <map>
#include <QStringList>
#include <QTableView>
#include <unordered_set>
#include <utility>
#include <vector>

class QToolButton;
class DelegadoRejilla;
class CabeceraRejilla;
class IndicadorRejilla;

namespace plat {
class Campo;
class Tabla;
} // namespace plat

// A cell being painted.
struct CeldaRejilla
{
    QString campo;         // the field of its column
    std::int64_t registro; // its row's record (-1: the row being inserted)
    int fila, columna;     // in the grid
    bool enfocada;         // the grid's current cell
    bool seleccionada;     // its row is in the grid's selection
    bool fija;             // in a frozen column
};

struct ColoresCelda
{
    QColor fondo, texto;
};

class RejillaDatos : public QTableView, public ContenedorFoco
{
    Q_OBJECT
public:
    enum OpcionTecla { kPermiteInsertar = 1, kPermiteBorrar = 2, kEnterATab = 4 };

    explicit RejillaDatos(QWidget *padre = nullptr);
    ~RejillaDatos() override;

    // The cursor (null: none). It must outlive the grid or be taken away first.
    void PonTabla(plat::Tabla *tabla);
    plat::Tabla *TablaDatos() const;
    ModeloTabla *Modelo() const { return modelo_; }

    // The columns; none: every field of the table.
    void FijaColumnas(std::vector<ColumnaTabla> columnas);
    int ColumnaDeCampo(const QString &campo) const; // -1 when the grid lacks it
    QString CampoDeColumna(int columna) const;
    void PonTituloColumna(const QString &campo, const QString &titulo);
    QString TituloColumna(const QString &campo) const;
    void PonColumnaVisible(const QString &campo, bool visible);
    bool ColumnaVisible(const QString &campo) const;
    void PonAnchoColumna(const QString &campo, int caracteres);
    // Each column as wide as its widest text and its title (lists the user
    // reads rather than types into), whatever width in characters it was
    // given; measured again whenever the rows change.
    void PonAnchoAlContenido(bool si);
    void PonLineasTitulo(int lineas);
    // Columns that share a group show its heading in one band above their
    // own titles (empty: none); the header grows by a line while any
    // column has one.
    void PonGrupoColumna(const QString &campo, const QString &grupo);
    QString GrupoColumna(int columna) const;
    bool HayGruposColumnas() const { return !grupos_.empty(); }
    // The leading columns that do not scroll sideways and take no cursor.
    void PonColumnasFijas(int n);
    int ColumnasFijas() const { return fijas_; }

    // Scrolls as QTableView does, then out from under the frozen columns:
    // a cell the grid scrolls to starts where they end.
    void scrollTo(const QModelIndex &indice, ScrollHint hint = EnsureVisible) override;

    // The current column, by field name.
    QString CampoActual() const;
    bool PonCampoActual(const QString &campo);
    // The first column the user types into (not frozen, shown, a field
    // that takes typing): where a new row starts.
    QString PrimerCampoEditable() const;
    bool IrAPrimerCampo() { return PonCampoActual(PrimerCampoEditable()); }

    void PonOpcionesTeclas(int opciones) { opciones_ = opciones; }
    int OpcionesTeclas() const { return opciones_; }
    // Insert or Ctrl+Delete, which the grid takes as its own row commands
    // (kPermiteInsertar, kPermiteBorrar) while its rows may be edited.
    bool TeclaDeFila(const QKeyEvent *e) const;
    void PonSoloLectura(bool soloLectura);
    bool SoloLectura() const { return soloLectura_; }
    // The whole current row is highlighted, with or without the focus (lists).
    void PonFilaEntera(bool si)
    {
        filaEntera_ = si;
        viewport()->update();
    }

    // The selection of rows.
    void PonSeleccionMultiple(bool si) { multiple_ = si; }
    bool SeleccionMultiple() const { return multiple_; }
    // The records chosen, in the order they were chosen.
    const std::vector<std::int64_t> &Seleccion() const { return seleccion_; }
    bool EstaSeleccionado(std::int64_t registro) const;
    void Selecciona(std::int64_t registro);
    void Deselecciona(std::int64_t registro);
    void SeleccionaActual();
    void DeseleccionaActual();
    void VaciaSeleccion();
    // Sorts the selection by the rows' places in the cursor's order (hidden
    // records last).
    void OrdenaSeleccion();

    // In-place editors by column. Without one a column is edited in a line
    // of the field's width (a number field as a number of what its width
    // holds; logical fields: a check).
    void PonEditorMascara(const QString &campo, const QString &mascara);
    // A whole number of `desde`..`hasta`, or nothing. What is typed is taken
    // whole when the cell is left: a text that is no number of the range (a
    // letter, a minus, a number too large) is refused with a message and the
    // cell keeps its value. `rango` gives the range when the cell is left,
    // for a range that follows the data set.
    void PonEditorNumero(const QString &campo, int desde, int hasta);
    void PonEditorNumero(const QString &campo, std::function<std::pair<int, int>()> rango);
    // A list of fixed items; the typed text must be one of them.
    void PonEditorLista(const QString &campo, const QStringList &elementos);
    // A control of the window (a lookup combo) that edits the column's cells
    // in place: the grid shows it over the cell and hides it afterwards; it
    // stays the window's. Its value is its user property (Qt's USER flag).
    void PonEditor(const QString &campo, QWidget *control);
    void QuitaEditor(const QString &campo);
    // Why the column of `campo` would not take `texto` typed into its cell
    // (a letter in a number, a number out of its range, a text its mask or
    // its list refuses, one longer than the field): the message, empty when
    // it would. `texto` takes the form the cell would write (a number
    // without blanks, letters in the mask's case). A control's cell takes
    // any text that fits: its checks are the cursor's.
    QString RechazoTexto(const QString &campo, QString &texto) const;

    // The indicator button in the corner above the row indicators, made on
    // first use.
    QToolButton *BotonIndicador();

    std::function<void(const QString &campo)> OnTitleButtonClick;
    std::function<void(const QString &campo, QColor &texto)> OnCalcTitleAttributes;
    std::function<void(const CeldaRejilla &celda, ColoresCelda &colores)> OnCalcCellColors;
    std::function<void()> OnCellChanged, OnRowChanged, OnEnter, OnExit, OnDblClick;
    std::function<void(plat::Campo &campo)> OnFieldChanged;
    std::function<void(QMouseEvent *e)> OnMouseDown, OnMouseUp;
    std::function<void(QKeyEvent *e)> OnKeyDown, OnKeyUp;
    std::function<void(QChar &tecla)> OnKeyPress;

    // Whether an editor is open on the current cell.
    bool Editando() const { return state() == EditingState; }
    // What was typed into the open editor written into the row, and the
    // editor closed, as leaving the grid does.
    void TerminaEdicion();
    // The text of the open editor (empty while none is open), and the
    // editor closed without writing it, the cell showing its value again.
    QString TextoEnEdicion() const;
    void DescartaEdicion();

    // What the grid's painting and editors ask (used by its delegate and headers).
    ColoresCelda ColoresDe(const QModelIndex &indice, bool fija) const;
    QColor ColorTitulo(int columna) const;
    QChar FiltraTecla(QChar c);
    bool FiltrandoTecla() const { return tecleoFiltrado_; }

protected:
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers mods) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void EntraFoco() override;
    void SaleFoco() override;

private:
    friend class DelegadoRejilla;
    void Conecta();
    void AplicaAnchos();
    int AnchoContenido(int columna) const;
    void ColocaFijas();
    void SacaDeFijas(const QModelIndex &indice);
    void VeSinDesplazar(const QModelIndex &indice);
    void Sincroniza();
    void AvisaCelda();
    void AvisoTabla(int aviso);
    void RecogeCelda();
    // The cell of `columna` opened again on the cursor's record `fila` (its
    // RecNo) with `texto`, a text the cursor refused to be corrected; nothing
    // when the cursor has left that record or the grid is out of sight.
    void OfreceDeNuevo(int fila, int columna, const QString &texto);
    void SeleccionConRaton(QMouseEvent *e);
    bool SiguienteColumna(bool atras = false); // false: no cell to move to
    int PrimeraColumnaLibre() const;
    void Inserta(bool alFinal);
    bool SigueEnFilaNueva();
    void Borra();
    void CancelaFila();
    void ErrorTabla(const QString &texto);
    bool Ejecuta(const std::function<void()> &accion);

    ModeloTabla *modelo_ = nullptr;
    DelegadoRejilla *delegado_;
    CabeceraRejilla *cabecera_;
    IndicadorRejilla *indicador_;
    QTableView *vistaFija_ = nullptr;
    QToolButton *boton_ = nullptr;
    struct Enlace;
    std::unique_ptr<Enlace> enlace_;
    int fijas_ = 0;
    int lineasTitulo_ = 1;
    bool alContenido_ = false;
    // The widest text of each column, -1 not measured since the rows changed.
    mutable std::vector<int> anchosContenido_;
    int opciones_ = kEnterATab;
    bool soloLectura_ = false;
    bool filaEntera_ = false;
    bool multiple_ = false;
    std::map<QString, QString> grupos_; // field (in capitals) -> its group
    std::vector<std::int64_t> seleccion_;
    std::unordered_set<std::int64_t> elegidos_;
    int sincronizando_ = 0;
    std::int64_t avisoRegistro_ = -2;
    int avisoColumna_ = -1;
    bool tecleoFiltrado_ = false;
    bool escribiendo_ = false; // an editor's text is being written into the row
    int columna_ = -1;         // the column of the last current cell
};
