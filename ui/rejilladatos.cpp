/*
 * A table view over a data table's cursor. ModeloTabla supplies the rows, and the Enlace link
 * relays the cursor's notices and asks for the open cell's text before the cursor posts or moves;
 * Sincroniza keeps Qt's current cell on the cursor's row. DelegadoRejilla paints cells in the
 * colours ColoresDe gives and opens the editors set per field, checking the typed text through
 * RechazoTexto before it reaches the model. Frozen columns are a second view laid over the left
 * edge, sharing the model, the selection model and the vertical scroll. Records picked with the
 * mouse form a selection kept apart from Qt's, and the On… hooks let the owner colour cells and
 * titles, filter keys and follow the current cell.
 */
#include "ui/rejilladatos.h"

#include "core/principal.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/componentes_textos.h"
#include "ui/rechazos.h"

#include <algorithm>
#include <limits>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <unordered_map>

using plat::EstadoTabla;
using plat::TipoCampo;

// ---------------------------------------------------------------- the cursor's link

struct RejillaDatos::Enlace : plat::EnlaceDatos
{
    explicit Enlace(RejillaDatos *r) : rejilla(r) {}
    // The record and field the cursor passes are not used: the grid gets only the kind of notice,
    // and AvisoTabla acts on data, position and state changes alone.
    void AvisoTabla(Aviso a, std::int64_t, const plat::Campo *) override
    {
        rejilla->AvisoTabla(static_cast<int>(a));
    }
    // Runs before the cursor posts, leaves or opens a row, so that a value still in the cell's
    // editor is written first.
    void RecogeEdicion() override { rejilla->RecogeCelda(); }
    // A row posted that the cursor's filter or order would take away stays
    // under the user's eyes while the grid shows it, so that the next click
    // or key lands on the row seen there.
    bool MuestraFilas() const override { return rejilla->isVisible(); }
    RejillaDatos *rejilla;
};

// ---------------------------------------------------------------- headers

// Column titles: button-like, clickable, as many lines as asked, coloured by
// the grid's hook.
class CabeceraRejilla : public QHeaderView
{
public:
    // Clicks on a title reach OnTitleButtonClick through sectionClicked; sections are not
    // highlighted, because the grid marks the current cell by its colours.
    CabeceraRejilla(RejillaDatos *r, QWidget *padre) : QHeaderView(Qt::Horizontal, padre), rejilla_(r)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Lines of title text the header makes room for; PonLineasTitulo keeps it at least 1 and
    // copies it to the frozen view's header.
    int lineas = 1;
    // The grid is going away: Qt may still ask the header its size while
    // the windows around it close.
    void Suelta() { rejilla_ = nullptr; }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *o, int seccion) const override
    {
        QHeaderView::initStyleOptionForIndex(o, seccion);
        // The frozen columns' titles go on in the grid's beside them: their
        // last one keeps the divider a row's last title goes without.
        if (parentWidget() != rejilla_) {
            // A header whose parent is not the grid is the frozen view's, and its titles continue
            // into the grid's header beside it.
            if (o->position == QStyleOptionHeader::End) o->position = QStyleOptionHeader::Middle;
            if (o->position == QStyleOptionHeader::OnlyOneSection)
                o->position = QStyleOptionHeader::Beginning;
        }
        // Without a grid, or when the hook leaves an invalid colour, the style's own text colour
        // stays.
        const QColor c = rejilla_ ? rejilla_->ColorTitulo(seccion) : QColor();
        if (c.isValid()) o->palette.setColor(QPalette::ButtonText, c);
    }
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        const int grupo = rejilla_ && rejilla_->HayGruposColumnas() ? AltoGrupo() : 0;
        // The height fits the title lines plus 8 pixels of margin, and a band on top when any
        // column has a group: with 2 lines at 16 pixels of line spacing that is 40, plus 20 for
        // the band.
        s.setHeight(std::max(s.height(), lineas * fontMetrics().lineSpacing() + 8) + grupo);
        return s;
    }
    // A column of a group: the group's heading in a band across the
    // neighbouring columns of the same group, its own title below.
    void paintSection(QPainter *p, const QRect &r, int seccion) const override
    {
        if (!rejilla_ || !rejilla_->HayGruposColumnas()) {
            QHeaderView::paintSection(p, r, seccion);
            return;
        }
        const int alto = AltoGrupo();
        // The section's own title is drawn in the part below the band, shifted down by the band's
        // height.
        QHeaderView::paintSection(p, r.adjusted(0, alto, 0, 0), seccion);
        const QString grupo = rejilla_->GrupoColumna(seccion);
        QRect banda(r.left(), r.top(), r.width(), alto);
        if (!grupo.isEmpty()) {
            // The band spans the visible columns of the group on either side.
            int v = visualIndex(seccion);
            for (int i = v - 1; i >= 0; --i) {
                const int s = logicalIndex(i);
                if (isSectionHidden(s)) continue;
                if (rejilla_->GrupoColumna(s) != grupo) break;
                // Each neighbour of the same group stretches the band to its left edge; the first
                // column of another group ends the walk.
                banda.setLeft(sectionViewportPosition(s));
            }
            for (int i = v + 1; i < count(); ++i) {
                const int s = logicalIndex(i);
                if (isSectionHidden(s)) continue;
                if (rejilla_->GrupoColumna(s) != grupo) break;
                banda.setRight(sectionViewportPosition(s) + sectionSize(s) - 1);
            }
        }
        p->save();
        // Each section paints only the part of the band above itself, so the pieces of
        // neighbouring sections make one band with one centred heading.
        p->setClipRect(r.intersected(QRect(r.left(), r.top(), r.width(), alto)));
        QStyleOptionHeader o;
        initStyleOption(&o);
        o.rect = banda;
        o.section = seccion;
        // Middle draws the band piece without the end borders of a first or last section.
        o.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &o, p, this);
        p->setPen(palette().color(QPalette::ButtonText));
        p->drawText(banda, Qt::AlignCenter, grupo);
        p->restore();
    }

private:
    // The band is one line of text high plus 4 pixels.
    int AltoGrupo() const { return fontMetrics().lineSpacing() + 4; }
    RejillaDatos *rejilla_;
};

// The row indicators: the current row is marked, with its state (browsing,
// being edited, being inserted).
class IndicadorRejilla : public QHeaderView
{
public:
    explicit IndicadorRejilla(RejillaDatos *r) : QHeaderView(Qt::Vertical, r), rejilla_(r)
    {
        // Rows keep the fixed height AplicaAnchos and the constructor give them from the font, and
        // the indicator takes no clicks.
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }
    void Suelta() { rejilla_ = nullptr; }

protected:
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // The indicator column is one 'M' wide plus 8 pixels, enough for any of its marks.
        s.setWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) + 8);
        return s;
    }
    QSize sectionSizeFromContents(int) const override
    {
        return {fontMetrics().horizontalAdvance('M') + 8, 10};
    }
    void paintSection(QPainter *p, const QRect &r, int seccion) const override
    {
        QStyleOptionHeader o;
        initStyleOption(&o);
        o.rect = r;
        o.section = seccion;
        style()->drawControl(QStyle::CE_HeaderSection, &o, p, this);
        // Only the section of the current row carries a mark; the others are drawn as plain
        // buttons.
        if (!rejilla_ || seccion != rejilla_->currentIndex().row()) return;
        const plat::Tabla *t = rejilla_->TablaDatos();
        QString marca = QStringLiteral("▶");
        if (t && t->State() == EstadoTabla::Edicion) marca = QStringLiteral("I");
        if (t && t->State() == EstadoTabla::Insercion) marca = QStringLiteral("*");
        p->setPen(palette().color(QPalette::ButtonText));
        p->drawText(r, Qt::AlignCenter, marca);
    }

private:
    RejillaDatos *rejilla_;
};

// ---------------------------------------------------------------- painting and editors

class DelegadoRejilla : public QStyledItemDelegate
{
public:
    struct Editor
    {
        // The kind of editor chosen for a field: a masked line, a drop-down list, a control of the
        // window's own, or a number line checked when the cell is left.
        enum class Tipo { Mascara, Lista, Control, Numero } tipo = Tipo::Mascara;
        Mascara mascara;
        // Called each time a number is checked, so a range that depends on other data stays
        // current.
        std::function<std::pair<int, int>()> rango; // of a number
        QStringList elementos;
        // The window's own control lent to the cell; QPointer makes it null if the control is
        // destroyed.
        QPointer<QWidget> control;
        // Where the control goes back when the cell closes (destroyEditor).
        QPointer<QWidget> dueno; // the control's own parent
    };

    explicit DelegadoRejilla(RejillaDatos *r) : QStyledItemDelegate(r), rejilla_(r) {}
    // Keyed by the field name in capitals, so names given in any case find the same editor.
    std::unordered_map<std::string, Editor> editores; // by field name in capitals

    const Editor *EditorDe(const QString &campo) const
    {
        // The lookup upper-cases the name as the Pon… setters do when they store it; null when the
        // field has no editor set.
        auto it = editores.find(campo.toUpper().toStdString());
        return it == editores.end() ? nullptr : &it->second;
    }
    // A cell of a number: one given a number editor, or of a number field
    // given no editor of another kind.
    static bool EsNumero(const Editor *e, const plat::Campo &f)
    {
        if (e) return e->tipo == Editor::Tipo::Numero;
        // With an editor of another kind, the cell is not a number even on an integer field.
        return f.Tipo() == TipoCampo::Entero || f.Tipo() == TipoCampo::EnteroCorto;
    }
    // The range of a number cell: the editor's, or what the field's width
    // holds.
    static std::pair<int, int> Rango(const Editor *e, const plat::Campo &f)
    {
        if (e && e->rango) return e->rango();
        // The width gives the upper end and a tenth of it the lower, leaving a digit for the sign:
        // width 3 gives -99 to 999; width 0 is taken as 1 and gives 0 to 9; width 12 stops at 10
        // digits and then at INT_MAX, giving -214748364 to 2147483647.
        long long hasta = 1;
        for (int k = 0; k < std::clamp(f.Ancho(), 1, 10); ++k)
            hasta *= 10;
        hasta = std::min<long long>(hasta - 1, std::numeric_limits<int>::max());
        return {int(-std::min<long long>(hasta / 10, std::numeric_limits<int>::max())), int(hasta)};
    }
    bool EsControl(const QWidget *w) const
    {
        // True only for a control lent to a field with Control kind, whichever field.
        for (const auto &[k, e] : editores)
            if (e.tipo == Editor::Tipo::Control && e.control == w) return true;
        return false;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // Columns left of ColumnasFijas are the frozen ones and take button colours.
        const ColoresCelda c = rejilla_->ColoresDe(i, i.column() < rejilla_->ColumnasFijas());
        // Qt's selected state is dropped so that the colours come only from ColoresDe, which has
        // its own rules for the current cell and the chosen records.
        o->state &= ~QStyle::State_Selected;
        o->backgroundBrush = QBrush(c.fondo);
        o->palette.setColor(QPalette::Text, c.texto);
        o->palette.setColor(QPalette::HighlightedText, c.texto);
    }

    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        // No editor opens in a read-only grid, in a frozen column, or where the table is closed or
        // has no field of the column's name.
        if (rejilla_->SoloLectura() || i.column() < rejilla_->ColumnasFijas()) return nullptr;
        const QString campo = rejilla_->CampoDeColumna(i.column());
        plat::Tabla *t = rejilla_->TablaDatos();
        const plat::Campo *f = t && t->Active() ? t->FindField(campo) : nullptr;
        // Logical, memo and other fields are not typed into the grid at all.
        if (!f || f->Tipo() == TipoCampo::Logico || f->Tipo() == TipoCampo::Memo ||
            f->Tipo() == TipoCampo::Otro)
            return nullptr;
        const Editor *e = EditorDe(campo);
        QWidget *w = nullptr;
        // A lent control is reparented into the cell instead of a new widget being made, and
        // destroyEditor gives it back.
        if (e && e->tipo == Editor::Tipo::Control && e->control) {
            w = e->control;
            // The owner is kept only while the control is not already in a cell, so a control
            // opened twice in a row still goes back to its first parent.
            const_cast<Editor *>(e)->dueno = w->parentWidget() != padre ? w->parentWidget() : e->dueno.data();
            w->setParent(padre);
            // Composite controls take keys in their line: filter there too.
            if (QWidget *p = w->focusProxy()) {
                p->installEventFilter(const_cast<DelegadoRejilla *>(this));
                p->installEventFilter(rejilla_);
            }
            w->installEventFilter(rejilla_);
            return w;
        }
        if (e && e->tipo == Editor::Tipo::Lista) {
            auto *c = new QComboBox(padre);
            c->addItems(e->elementos);
            c->setFrame(false);
            w = c;
        } else {
            auto *l = new QLineEdit(padre);
            l->setFrame(false);
            // A key the validator or maximum length refuses is reported at the line itself.
            QObject::connect(l, &QLineEdit::inputRejected, l, [l] { AvisaTeclaRechazada(l); });
            if (EsNumero(e, *f)) {
                // Checked whole when the cell is left (setModelData).
                l->setMaxLength(kLargoNumero);
            } else {
                if (e && e->tipo == Editor::Tipo::Mascara) {
                    l->setValidator(new ValidadorMascara(e->mascara, l));
                } else if (f->Tipo() == TipoCampo::Real) {
                    // A real field without a mask takes an optional minus, digits and one point or
                    // comma while typing; RechazoTexto checks the same pattern again, trimmed.
                    l->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("-?\\d*[.,]?\\d*")), l));
                }
                // The line takes no more letters than the field's width; a negative width is taken
                // as no limit.
                PonLargoLetras(l, std::max(f->Ancho(), 0));
            }
            w = l;
        }
        // The grid filters the editor's keys too, for OnKeyPress (see RejillaDatos::eventFilter).
        w->installEventFilter(rejilla_);
        return w;
    }

    void setEditorData(QWidget *w, const QModelIndex &i) const override
    {
        const QString texto = i.data(Qt::EditRole).toString();
        if (auto *l = qobject_cast<QLineEdit *>(w))
            l->setText(texto);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(std::max(0, c->findText(texto)));
        else if (const QMetaProperty p = w->metaObject()->userProperty(); p.isValid())
            p.write(w, texto);
    }

    void setModelData(QWidget *w, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        QString texto;
        if (auto *l = qobject_cast<QLineEdit *>(w))
            texto = l->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            texto = c->currentText();
        else if (const QMetaProperty p = w->metaObject()->userProperty(); p.isValid())
            texto = p.read(w).toString();
        // Nothing typed changes nothing: the row is not put in edit state.
        if (texto == i.data(Qt::EditRole).toString()) return;
        const QString campo = rejilla_->CampoDeColumna(i.column());
        plat::Tabla *t = rejilla_->TablaDatos();
        // What the column itself refuses (a number out of its range, a text
        // its mask or list does not take, one longer than the field): the
        // cell keeps its value, and the command that closed the cell learns
        // of the refusal and does not run.
        if (const QString rechazo = rejilla_->RechazoTexto(campo, texto); !rechazo.isEmpty()) {
            // The message waits for the event loop, so that it does not take the focus from the
            // editor being closed; the command that closed the cell sees the count grow and stops.
            DiRechazo(rechazo, rejilla_);
            return;
        }
        // RechazoTexto may have rewritten the text (trimmed a number, filled in a mask), so the
        // text is compared with the cell's value again before anything is written.
        if (texto == i.data(Qt::EditRole).toString()) return;
        // While this flag is set RecogeCelda does nothing, so that a post the write sets off does
        // not try to close this same editor again.
        rejilla_->escribiendo_ = true;
        m->setData(i, texto, Qt::EditRole);
        rejilla_->escribiendo_ = false;
        // Refused to be corrected: the cell opens again with the text typed
        // once the user is told, while its row is still the one in front.
        if (t && rejilla_->Modelo())
            if (auto deNuevo = rejilla_->Modelo()->TomaRechazo())
                *deNuevo = [g = QPointer<RejillaDatos>(rejilla_), t, fila = t->RecNo(), columna = i.column(),
                            texto] {
                    // Runs only if the grid still exists and still shows the same table;
                    // OfreceDeNuevo compares the cursor's record number with the one taken here
                    // before it reopens the cell.
                    if (g && g->TablaDatos() == t) g->OfreceDeNuevo(fila, columna, texto);
                };
    }

    void destroyEditor(QWidget *w, const QModelIndex &i) const override
    {
        // A lent control is not deleted: its filters come off, it is hidden and returned to the
        // owner kept in dueno; every other editor is deleted by the base class.
        for (auto &[k, e] : const_cast<DelegadoRejilla *>(this)->editores) {
            if (e.tipo != Editor::Tipo::Control || e.control != w) continue;
            w->removeEventFilter(rejilla_);
            if (QWidget *p = w->focusProxy()) {
                p->removeEventFilter(const_cast<DelegadoRejilla *>(this));
                p->removeEventFilter(rejilla_);
            }
            w->hide();
            w->setParent(e.dueno);
            return;
        }
        QStyledItemDelegate::destroyEditor(w, i);
    }

    // Enter and Tab leave the cell for the next one; Escape gives the cell
    // back its value. A control's line stands for the control.
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        QWidget *w = qobject_cast<QWidget *>(o);
        if (!w) return false;
        QWidget *editor = w;
        // A key may arrive at a control's inner line (its focus proxy); the walk up the parents
        // finds the lent control, which is the editor Qt knows.
        if (!EsControl(w))
            for (QWidget *x = w->parentWidget(); x; x = x->parentWidget())
                if (EsControl(x)) {
                    editor = x;
                    break;
                }
        if (ev->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(ev);
            const int tecla = k->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab ||
                tecla == Qt::Key_Backtab) {
                // A line whose validator does not accept its text yet keeps the focus: the key is
                // swallowed and the cell stays open.
                if (auto *l = qobject_cast<QLineEdit *>(w); l && !l->hasAcceptableInput()) return true;
                // commitData runs setModelData before the editor closes; the move to the next
                // column follows only after both.
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                // Tab always moves along the row; Enter does so only with kEnterATab, and
                // otherwise just closes the cell. Shift or Backtab goes back.
                if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab ||
                    (rejilla_->OpcionesTeclas() & RejillaDatos::kEnterATab))
                    rejilla_->SiguienteColumna(tecla == Qt::Key_Backtab ||
                                               (k->modifiers() & Qt::ShiftModifier));
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                // RevertModelCache closes the cell without writing, so it shows its old value
                // again.
                emit closeEditor(editor, RevertModelCache);
                return true;
            }
            return false;
        }
        if (editor != w) return false; // a control's inner line: only its keys
        return QStyledItemDelegate::eventFilter(o, ev);
    }

private:
    RejillaDatos *rejilla_;
};

// ---------------------------------------------------------------- the grid

RejillaDatos::RejillaDatos(QWidget *padre)
    : QTableView(padre), delegado_(new DelegadoRejilla(this)), cabecera_(new CabeceraRejilla(this, this)),
      indicador_(new IndicadorRejilla(this)), enlace_(std::make_unique<Enlace>(this))
{
    // The grid's own header, row indicator and delegate replace Qt's; Qt's selection is off
    // because ColoresDe and the record set in elegidos_ mark the rows chosen.
    setHorizontalHeader(cabecera_);
    setVerticalHeader(indicador_);
    setItemDelegate(delegado_);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any key opens the cell, so typing starts editing without Enter or a double click;
    // PonSoloLectura switches these triggers off and back.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    // Tab inside the grid goes from cell to cell; keyPressEvent and the delegate decide where.
    setTabKeyNavigation(true);
    // Rows are the font's height plus 6 pixels; AplicaAnchos sets this again when the font
    // changes.
    indicador_->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(cabecera_, &QHeaderView::sectionClicked, this, [this](int c) {
        if (OnTitleButtonClick) OnTitleButtonClick(CampoDeColumna(c));
    });
    // A frozen column resized in the grid's header takes the same width in the overlay, which is
    // then placed again, since its width is the sum of the frozen columns.
    connect(cabecera_, &QHeaderView::sectionResized, this, [this](int c, int, int ancho) {
        if (vistaFija_ && c < fijas_) {
            vistaFija_->setColumnWidth(c, ancho);
            ColocaFijas();
        }
    });
}

RejillaDatos::~RejillaDatos()
{
    // The window's controls used as editors go back to it.
    if (QWidget *e = indexWidget(currentIndex())) closeEditor(e, QAbstractItemDelegate::NoHint);
    // Disconnecting first means the cursor sends no more notices, nor asks for the open cell, once
    // the grid is going.
    if (enlace_->TablaEnlazada()) enlace_->TablaEnlazada()->Desconecta(enlace_.get());
    // The headers may still be asked their size while the windows close; with the grid pointer
    // cleared they do not reach a grid being destroyed.
    cabecera_->Suelta();
    indicador_->Suelta();
    if (vistaFija_)
        if (auto *cab = dynamic_cast<CabeceraRejilla *>(vistaFija_->horizontalHeader())) cab->Suelta();
}

void RejillaDatos::PonTabla(plat::Tabla *tabla)
{
    // The same table again changes nothing and keeps the model, the current cell and the widths.
    if (modelo_ && &modelo_->TablaDatos() == tabla) return;
    // The open cell is closed before the model changes, so no editor is left on an index of a
    // model about to be deleted.
    if (QWidget *e = indexWidget(currentIndex())) closeEditor(e, QAbstractItemDelegate::NoHint);
    if (enlace_->TablaEnlazada()) enlace_->TablaEnlazada()->Desconecta(enlace_.get());
    ModeloTabla *viejo = modelo_;
    // The column the user stood on is forgotten, because the new table's columns need not match.
    columna_ = -1;
    modelo_ = tabla ? new ModeloTabla(*tabla, this) : nullptr;
    // The views take the new model before the old one is deleted; the frozen view also takes the
    // grid's selection model, which Qt replaces when setModel runs.
    setModel(modelo_);
    if (vistaFija_) {
        vistaFija_->setModel(modelo_);
        vistaFija_->setSelectionModel(selectionModel());
    }
    delete viejo;
    // A null table leaves an empty grid with no model and no link.
    if (!modelo_) return;
    // After the model, so that the model has followed the cursor when the grid is told.
    tabla->Conecta(enlace_.get());
    connect(modelo_, &ModeloTabla::errorTabla, this, &RejillaDatos::ErrorTabla);
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        // A reset may change every text, so the measured widths are measured again.
        anchosContenido_.clear();
        AplicaAnchos();
        Sincroniza();
    });
    // Rows coming or going move Qt's current row, so the grid goes back to the cursor's row.
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, &RejillaDatos::Sincroniza);
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, &RejillaDatos::Sincroniza);
    // The rows a list is measured by changed.
    const auto remide = [this] {
        // Content widths are recomputed only while columns are sized to their content.
        if (!alContenido_) return;
        anchosContenido_.clear();
        AplicaAnchos();
    };
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, remide);
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, remide);
    connect(modelo_, &QAbstractItemModel::dataChanged, this, remide);
    connect(modelo_, &ModeloTabla::campoEditado, this, [this](int, int columna) {
        plat::Tabla *t = TablaDatos();
        // OnFieldChanged is told the field behind the edited column, and nothing when there is no
        // hook, table or field.
        if (!OnFieldChanged || !t) return;
        if (plat::Campo *c = t->FindField(CampoDeColumna(columna))) OnFieldChanged(*c);
    });
    // A header change can be a column width, so the widths are applied again.
    connect(modelo_, &QAbstractItemModel::headerDataChanged, this, [this] { AplicaAnchos(); });
    AplicaAnchos();
    Sincroniza();
}

plat::Tabla *RejillaDatos::TablaDatos() const
{
    return modelo_ ? &modelo_->TablaDatos() : nullptr;
}

void RejillaDatos::FijaColumnas(std::vector<ColumnaTabla> columnas)
{
    // Without a table there is no model to give the columns to.
    if (!modelo_) return;
    // The remembered column is reset because the column list changes under it.
    columna_ = -1;
    modelo_->FijaColumnas(std::move(columnas));
}

int RejillaDatos::ColumnaDeCampo(const QString &campo) const
{
    if (!modelo_) return -1;
    const auto &c = modelo_->Columnas();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].campo.compare(campo, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QString RejillaDatos::CampoDeColumna(int columna) const
{
    // An index out of range, or no model, gives an empty name.
    if (!modelo_ || columna < 0 || static_cast<size_t>(columna) >= modelo_->Columnas().size()) return {};
    return modelo_->Columnas()[static_cast<size_t>(columna)].campo;
}

void RejillaDatos::PonTituloColumna(const QString &campo, const QString &titulo)
{
    if (const int c = ColumnaDeCampo(campo); c >= 0) modelo_->PonTitulo(c, titulo);
}

QString RejillaDatos::TituloColumna(const QString &campo) const
{
    const int c = ColumnaDeCampo(campo);
    if (c < 0) return {};
    const ColumnaTabla &col = modelo_->Columnas()[static_cast<size_t>(c)];
    // A column with no title shows its field name.
    return col.titulo.isEmpty() ? col.campo : col.titulo;
}

void RejillaDatos::PonColumnaVisible(const QString &campo, bool visible)
{
    if (const int c = ColumnaDeCampo(campo); c >= 0) {
        setColumnHidden(c, !visible);
        // The frozen view mirrors the hidden state of a frozen column so the overlay's width
        // follows.
        if (vistaFija_ && c < fijas_) vistaFija_->setColumnHidden(c, !visible);
        ColocaFijas();
        // Hiding the current column moves the cursor to the first visible column past the frozen
        // ones.
        if (!visible && currentIndex().column() == c) PonCampoActual(CampoDeColumna(PrimeraColumnaLibre()));
    }
}

bool RejillaDatos::ColumnaVisible(const QString &campo) const
{
    const int c = ColumnaDeCampo(campo);
    // Unknown fields count as not visible.
    return c >= 0 && !isColumnHidden(c);
}

void RejillaDatos::PonAnchoColumna(const QString &campo, int caracteres)
{
    // The width is counted in characters and held by the model, whose header change runs
    // AplicaAnchos.
    if (const int c = ColumnaDeCampo(campo); c >= 0) modelo_->PonAncho(c, caracteres);
}

void RejillaDatos::PonGrupoColumna(const QString &campo, const QString &grupo)
{
    const int c = ColumnaDeCampo(campo);
    if (c < 0) return;
    // Group names are kept by the field name in capitals; an empty group takes the column out of
    // its group.
    if (grupo.isEmpty())
        grupos_.erase(campo.toUpper());
    else
        grupos_[campo.toUpper()] = grupo;
    // A first group adds the band to the header's height, so the header's geometry is recalculated
    // and both headers are repainted.
    cabecera_->updateGeometry();
    updateGeometries();
    cabecera_->viewport()->update();
    if (vistaFija_) vistaFija_->horizontalHeader()->viewport()->update();
}

QString RejillaDatos::GrupoColumna(int columna) const
{
    // With no groups at all, every column is plain and sizeHint adds no band.
    if (grupos_.empty()) return {};
    const auto i = grupos_.find(CampoDeColumna(columna).toUpper());
    return i == grupos_.end() ? QString() : i->second;
}

void RejillaDatos::PonLineasTitulo(int lineas)
{
    // At least one line is kept; the frozen view's header takes the same count so both headers are
    // the same height.
    cabecera_->lineas = std::max(1, lineas);
    lineasTitulo_ = cabecera_->lineas;
    if (vistaFija_) static_cast<CabeceraRejilla *>(vistaFija_->horizontalHeader())->lineas = lineasTitulo_;
    updateGeometries();
}

void RejillaDatos::PonAnchoAlContenido(bool si)
{
    alContenido_ = si;
    // The cache is emptied so the next AplicaAnchos measures every column again.
    anchosContenido_.clear();
    AplicaAnchos();
}

void RejillaDatos::AplicaAnchos()
{
    if (!modelo_) return;
    // Character widths are counted in widths of the digit 0.
    const int cifra = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        if (alContenido_) {
            // Sized to content, a column takes its widest text or its title, whichever is wider.
            setColumnWidth(c, std::max(AnchoContenido(c), cabecera_->sectionSizeHint(c)));
            continue;
        }
        const int ancho = modelo_->headerData(c, Qt::Horizontal, ModeloTabla::RolAncho).toInt();
        // Otherwise the width asked in characters, plus 8 pixels: 10 characters with a 7-pixel
        // digit give 78.
        setColumnWidth(c, cifra * ancho + 8);
    }
    // The row height follows the font here too, and the frozen overlay is placed again for the new
    // widths.
    indicador_->setDefaultSectionSize(fontMetrics().height() + 6);
    ColocaFijas();
}

// The width a column's widest text takes in its cell, as the grid paints
// it; 0 for a column of empty cells. Each distinct text is measured once.
int RejillaDatos::AnchoContenido(int columna) const
{
    if (!modelo_) return 0;
    const int n = modelo_->columnCount();
    // Any change in the number of columns drops every measured width; -1 marks a column not
    // measured yet.
    if (static_cast<int>(anchosContenido_.size()) != n) anchosContenido_.assign(static_cast<size_t>(n), -1);
    int &ancho = anchosContenido_[static_cast<size_t>(columna)];
    if (ancho >= 0) return ancho;
    const QFontMetrics fm(font());
    QSet<QString> vistos;
    int mayor = -1, fila = -1;
    for (int f = 0; f < modelo_->rowCount(); ++f) {
        const QString t = modelo_->index(f, columna).data().toString();
        // Empty texts and texts already seen are skipped, so a column of repeated values is
        // measured once per value.
        if (t.isEmpty() || vistos.contains(t)) continue;
        vistos.insert(t);
        if (const int a = fm.horizontalAdvance(t); a > mayor) {
            mayor = a;
            fila = f;
        }
    }
    // The cell's own margins are the delegate's; the grid line takes a pixel.
    ancho = fila < 0 ? 0 : sizeHintForIndex(modelo_->index(fila, columna)).width() + (showGrid() ? 1 : 0);
    return ancho;
}

// ---------------------------------------------------------------- frozen columns

void RejillaDatos::PonColumnasFijas(int n)
{
    // Negative counts are taken as none, and none deletes the overlay view.
    fijas_ = std::max(0, n);
    if (fijas_ == 0) {
        delete vistaFija_;
        vistaFija_ = nullptr;
        return;
    }
    if (!vistaFija_) {
        // The frozen columns are a second QTableView, a child of the grid, laid over the left of
        // its viewport.
        vistaFija_ = new QTableView(this);
        vistaFija_->setObjectName(QStringLiteral("ColumnasFijas"));
        auto *cab = new CabeceraRejilla(this, vistaFija_);
        cab->lineas = lineasTitulo_;
        vistaFija_->setHorizontalHeader(cab);
        vistaFija_->verticalHeader()->hide();
        // A delegate of its own: the editors' signals are the main view's alone.
        vistaFija_->setItemDelegate(new DelegadoRejilla(this));
        // The overlay takes no focus nor editing; clicks on it are caught by the grid's
        // eventFilter through its viewport.
        vistaFija_->setFocusPolicy(Qt::NoFocus);
        vistaFija_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        vistaFija_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        vistaFija_->setFrameShape(QFrame::NoFrame);
        vistaFija_->setSelectionMode(QAbstractItemView::NoSelection);
        vistaFija_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        vistaFija_->setCornerButtonEnabled(false);
        vistaFija_->setWordWrap(false);
        vistaFija_->viewport()->installEventFilter(this);
        vistaFija_->setModel(modelo_);
        // Sharing the grid's selection model keeps the current row the same in both views.
        if (modelo_) vistaFija_->setSelectionModel(selectionModel());
        connect(cab, &QHeaderView::sectionClicked, this, [this](int c) {
            if (OnTitleButtonClick) OnTitleButtonClick(CampoDeColumna(c));
        });
        // The two vertical scroll bars drive each other, so both views scroll their rows together.
        connect(vistaFija_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, vistaFija_->verticalScrollBar(),
                &QScrollBar::setValue);
        // A row added at the end scrolls the grid before the frozen view has
        // room for it: it catches up once it has.
        connect(vistaFija_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this] { vistaFija_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
        vistaFija_->show();
    }
    // With an overlay in place, a current cell under the frozen columns moves to the first free
    // column.
    ColocaFijas();
    if (currentIndex().isValid() && currentIndex().column() < fijas_)
        setCurrentIndex(model()->index(currentIndex().row(), PrimeraColumnaLibre()));
}

void RejillaDatos::ColocaFijas()
{
    if (!vistaFija_) return;
    int ancho = 0;
    const int n = model() ? model()->columnCount() : 0;
    for (int c = 0; c < n; ++c) {
        const bool fija = c < fijas_;
        // Only the frozen columns show in the overlay, and only those the grid does not hide.
        vistaFija_->setColumnHidden(c, !fija || isColumnHidden(c));
        if (fija) {
            vistaFija_->setColumnWidth(c, columnWidth(c));
            // The overlay is as wide as the visible frozen columns; with widths 50 and 70 it
            // covers 120 pixels.
            if (!isColumnHidden(c)) ancho += columnWidth(c);
        }
    }
    vistaFija_->verticalHeader()->setDefaultSectionSize(indicador_->defaultSectionSize());
    vistaFija_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay starts right after the row indicator, inside the frame, and is tall enough for
    // the header and the viewport.
    vistaFija_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), ancho,
                            viewport()->height() + horizontalHeader()->height());
    vistaFija_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // The corner button stays on top of the overlay.
    if (boton_) boton_->raise();
}

int RejillaDatos::PrimeraColumnaLibre() const
{
    const int n = model() ? model()->columnCount() : 0;
    // The first visible column past the frozen ones is the first free one.
    for (int c = fijas_; c < n; ++c)
        if (!isColumnHidden(c)) return c;
    // With every column frozen or hidden, the first past the frozen ones is taken, kept within the
    // columns there are: 5 columns with 2 frozen give 2; no columns give 0.
    return std::min(fijas_, std::max(0, n - 1));
}

void RejillaDatos::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    // A new size changes the viewport's height, which the overlay follows.
    ColocaFijas();
}

void RejillaDatos::updateGeometries()
{
    QTableView::updateGeometries();
    ColocaFijas();
    // The corner button sits over the row indicator's column, as tall as the header.
    if (boton_)
        boton_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                            horizontalHeader()->height());
}

void RejillaDatos::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Horizontal scrolling moves the grid's cells alone; the overlay is only repainted.
    if (vistaFija_) vistaFija_->viewport()->update();
}

QModelIndex RejillaDatos::moveCursor(CursorAction accion, Qt::KeyboardModifiers mods)
{
    QModelIndex i = QTableView::moveCursor(accion, mods);
    // Frozen columns take no cursor: Home stops at the first that does.
    if (i.isValid() && i.column() < fijas_)
        i = model()->index(i.row(), accion == MoveHome
                                        ? PrimeraColumnaLibre()
                                        : std::max(PrimeraColumnaLibre(), currentIndex().column()));
    return i;
}

void RejillaDatos::scrollTo(const QModelIndex &indice, ScrollHint hint)
{
    QTableView::scrollTo(indice, hint);
    // After Qt's scroll, a cell Qt placed at the left edge is pushed out from under the frozen
    // columns.
    SacaDeFijas(indice);
}

// QTableView scrolls a cell to the viewport's left edge, which the frozen
// columns cover; a cell wider than what shows beside them starts there.
void RejillaDatos::SacaDeFijas(const QModelIndex &indice)
{
    // Nothing is done for a frozen, hidden or invalid cell, or while there are no frozen columns.
    if (!vistaFija_ || !indice.isValid() || indice.column() < fijas_ || isColumnHidden(indice.column()))
        return;
    const int izquierda = columnViewportPosition(indice.column()), tapado = vistaFija_->width();
    if (izquierda < tapado)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + izquierda - tapado);
}

QToolButton *RejillaDatos::BotonIndicador()
{
    // The button is made once, on the first call, named after the grid with IButton added when the
    // grid has a name.
    if (!boton_) {
        boton_ = new QToolButton(this);
        if (!objectName().isEmpty()) boton_->setObjectName(objectName() + QStringLiteral("IButton"));
        boton_->setAutoRaise(false);
        boton_->show();
        // updateGeometries places the button in the corner before it is raised over the overlay.
        updateGeometries();
        boton_->raise();
    }
    return boton_;
}

// ---------------------------------------------------------------- current cell

QString RejillaDatos::CampoActual() const
{
    // An invalid current index gives column -1 and so an empty name.
    return CampoDeColumna(currentIndex().column());
}

QString RejillaDatos::PrimerCampoEditable() const
{
    if (!modelo_) return {};
    plat::Tabla *t = TablaDatos();
    const auto &columnas = modelo_->Columnas();
    for (int c = fijas_; c < static_cast<int>(columnas.size()); ++c) {
        const ColumnaTabla &col = columnas[static_cast<size_t>(c)];
        // Hidden, read-only and calculated columns are skipped, as are logical, memo and other
        // fields.
        if (isColumnHidden(c) || col.soloLectura || col.calculo) continue;
        const plat::Campo *f = t && t->Active() ? t->FindField(col.campo) : nullptr;
        if (f &&
            (f->Tipo() == TipoCampo::Logico || f->Tipo() == TipoCampo::Memo || f->Tipo() == TipoCampo::Otro))
            continue;
        return col.campo;
    }
    // With no editable column the first free column's field is given, which may be empty.
    return CampoDeColumna(PrimeraColumnaLibre());
}

bool RejillaDatos::PonCampoActual(const QString &campo)
{
    const int c = ColumnaDeCampo(campo);
    // Frozen and hidden columns cannot be current, and unknown fields fail.
    if (c < 0 || c < fijas_ || isColumnHidden(c) || !modelo_) return false;
    int fila = currentIndex().row();
    // Without a current row the cursor's row is taken; with neither the call fails.
    if (fila < 0) fila = modelo_->FilaActual();
    if (fila < 0) return false;
    setCurrentIndex(modelo_->index(fila, c));
    // currentChanged may redirect the cell, so success is whether the column asked for is the one
    // current.
    return currentIndex().column() == c;
}

void RejillaDatos::Sincroniza()
{
    if (!modelo_) return;
    const int fila = modelo_->FilaActual();
    // While this counter is above zero, currentChanged does not move the cursor back to the grid's
    // row, so the two do not chase each other.
    ++sincronizando_;
    if (fila < 0) {
        // A cursor with no row leaves no current cell.
        if (currentIndex().isValid()) setCurrentIndex({});
    } else if (currentIndex().row() != fila || !currentIndex().isValid()) {
        // Rows reloaded whole take the current cell away: the column the
        // user stood on stays.
        int col = currentIndex().isValid() ? currentIndex().column() : columna_;
        // A column that is frozen, hidden or past the end gives way to the first free column.
        if (col < fijas_ || col >= modelo_->columnCount() || isColumnHidden(col)) col = PrimeraColumnaLibre();
        // Across, the grid stays as the user sees it: a filter applied as
        // its box is left by a click into the grid must not slide another
        // column under the pointer before the click lands.
        const int x = horizontalScrollBar()->value();
        setCurrentIndex(modelo_->index(fila, col));
        scrollTo(currentIndex());
        // The horizontal scroll is restored after scrollTo, so only the vertical position follows
        // the cursor.
        horizontalScrollBar()->setValue(x);
    }
    --sincronizando_;
    // The row indicator is repainted because its mark follows the table's state, which may change
    // without the row changing.
    indicador_->viewport()->update();
    AvisaCelda();
}

void RejillaDatos::AvisoTabla(int aviso)
{
    using A = plat::EnlaceDatos::Aviso;
    switch (static_cast<A>(aviso)) {
    case A::Datos:
    case A::Posicion:
    case A::Estado:
        // These three notices can move the cursor's row or change its state; other notices are
        // left alone.
        Sincroniza();
        break;
    default:
        break;
    }
}

void RejillaDatos::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    // The column is remembered so that Sincroniza can put the user back on it after rows are
    // reloaded.
    if (actual.isValid()) columna_ = actual.column();
    if (vistaFija_) vistaFija_->viewport()->update();
    indicador_->viewport()->update();
    if (!modelo_) return;
    // Rows that came or went move Qt's current row: the cursor stays, and
    // the grid follows it once the model is done.
    if (modelo_->Cambiando()) return;
    if (!sincronizando_ && actual.isValid() &&
        (actual.column() < fijas_ || isColumnHidden(actual.column()))) {
        // Frozen columns take no cursor: the row moves, the column stays.
        int col =
            anterior.isValid() && anterior.column() >= fijas_ ? anterior.column() : PrimeraColumnaLibre();
        // Landing on a frozen or hidden column, from a click or a key, moves the row but keeps the
        // last free column stood on.
        setCurrentIndex(modelo_->index(actual.row(), col));
        return;
    }
    if (!sincronizando_ && actual.row() != anterior.row() && actual.isValid()) {
        // A new row chosen in the grid moves the cursor to it, which may post the row being left.
        modelo_->IrAFila(actual.row());
        // Posting may have moved or refused rows: the grid shows the cursor's row.
        Sincroniza();
        return;
    }
    AvisaCelda();
}

// The events of the cell the grid stands on, told once for each record and column.
void RejillaDatos::AvisaCelda()
{
    if (!modelo_ || modelo_->Cambiando()) return;
    const QModelIndex i = currentIndex();
    // With no current cell the record is -2 and the column -1, so the next valid cell is told.
    const std::int64_t registro = i.isValid() ? i.data(ModeloTabla::RolRegistro).toLongLong() : -2;
    const int columna = i.isValid() ? i.column() : -1;
    if (registro == avisoRegistro_ && columna == avisoColumna_) return;
    // OnRowChanged runs only when the record changes; OnCellChanged on every change of record or
    // column.
    const bool otraFila = registro != avisoRegistro_;
    avisoRegistro_ = registro;
    avisoColumna_ = columna;
    // Losing the current cell is remembered but not told.
    if (!i.isValid()) return;
    if (otraFila && OnRowChanged) OnRowChanged();
    if (OnCellChanged) OnCellChanged();
}

bool RejillaDatos::SiguienteColumna(bool atras)
{
    if (!modelo_) return false;
    QModelIndex i = currentIndex();
    if (!i.isValid()) return false;
    const int n = modelo_->columnCount();
    int c = i.column(), f = i.row();
    for (;;) {
        c += atras ? -1 : 1;
        // Past the last column the move goes on to the next row's first free column; past the last
        // row it appends a new row and goes to its first editable field.
        if (c >= n) {
            if (f + 1 >= modelo_->rowCount()) {
                // Past the last row's last cell: on to a new row, as Down there.
                if (!SigueEnFilaNueva()) return false;
                IrAPrimerCampo();
                return true;
            }
            ++f;
            c = PrimeraColumnaLibre();
        } else if (c < fijas_) {
            // Before the first free column the move goes to the previous row's last column; on the
            // first row it fails, so the focus may leave the grid.
            if (f == 0) return false;
            --f;
            c = n - 1;
        }
        // Hidden columns and frozen ones are stepped over until a free visible one is found.
        if (!isColumnHidden(c) && c >= fijas_) break;
    }
    setCurrentIndex(modelo_->index(f, c));
    return true;
}

// ---------------------------------------------------------------- selection

bool RejillaDatos::EstaSeleccionado(std::int64_t registro) const
{
    // The selection is kept by record, not by row, so it survives rows moving.
    return elegidos_.count(registro) > 0;
}

void RejillaDatos::Selecciona(std::int64_t registro)
{
    // Negative records and records already chosen are ignored; the order they were chosen in is
    // kept in seleccion_.
    if (registro < 0 || !elegidos_.insert(registro).second) return;
    seleccion_.push_back(registro);
    // Both views repaint because ColoresDe marks chosen records in each.
    viewport()->update();
    if (vistaFija_) vistaFija_->viewport()->update();
}

void RejillaDatos::Deselecciona(std::int64_t registro)
{
    if (!elegidos_.erase(registro)) return;
    // The record leaves both the set and the ordered list.
    seleccion_.erase(std::remove(seleccion_.begin(), seleccion_.end(), registro), seleccion_.end());
    viewport()->update();
    if (vistaFija_) vistaFija_->viewport()->update();
}

void RejillaDatos::SeleccionaActual()
{
    // Records come from the model's RolRegistro role of the current cell.
    if (currentIndex().isValid()) Selecciona(currentIndex().data(ModeloTabla::RolRegistro).toLongLong());
}

void RejillaDatos::DeseleccionaActual()
{
    if (currentIndex().isValid()) Deselecciona(currentIndex().data(ModeloTabla::RolRegistro).toLongLong());
}

void RejillaDatos::VaciaSeleccion()
{
    // An empty selection changes nothing and repaints nothing.
    if (seleccion_.empty()) return;
    seleccion_.clear();
    elegidos_.clear();
    viewport()->update();
    if (vistaFija_) vistaFija_->viewport()->update();
}

void RejillaDatos::OrdenaSeleccion()
{
    if (!modelo_) return;
    std::unordered_map<std::int64_t, int> lugar;
    for (int f = 0; f < modelo_->rowCount(); ++f)
        lugar[modelo_->index(f, 0).data(ModeloTabla::RolRegistro).toLongLong()] = f;
    auto sitio = [&](std::int64_t r) {
        auto it = lugar.find(r);
        return it == lugar.end() ? std::numeric_limits<int>::max() : it->second;
    };
    std::stable_sort(seleccion_.begin(), seleccion_.end(),
                     [&](std::int64_t a, std::int64_t b) { return sitio(a) < sitio(b); });
}

void RejillaDatos::SeleccionConRaton(QMouseEvent *e)
{
    // Only left clicks in a grid that allows several chosen rows change the selection.
    if (!multiple_ || e->button() != Qt::LeftButton || !modelo_) return;
    const QModelIndex actual = currentIndex();
    const std::int64_t registro = actual.isValid() ? actual.data(ModeloTabla::RolRegistro).toLongLong() : -1;
    // Control toggles the current record.
    if (e->modifiers() & Qt::ControlModifier) {
        if (registro < 0) return;
        if (EstaSeleccionado(registro))
            Deselecciona(registro);
        else
            Selecciona(registro);
    } else if (e->modifiers() & Qt::ShiftModifier) {
        // Shift needs something chosen already; the list is put in row order first.
        if (registro < 0 || seleccion_.empty()) return;
        OrdenaSeleccion();
        int primera = -1, ultima = -1;
        for (int f = 0; f < modelo_->rowCount(); ++f)
            if (EstaSeleccionado(modelo_->index(f, 0).data(ModeloTabla::RolRegistro).toLongLong())) {
                if (primera < 0) primera = f;
                ultima = f;
            }
        if (primera < 0) return;
        const int n = actual.row();
        // The range runs from the first chosen row to the clicked one, or, when the click is above
        // it, from the clicked row to the last chosen: with rows 2 and 5 chosen, a click on 8
        // chooses 2 to 8, a click on 0 chooses 0 to 5.
        const int desde = primera <= n ? primera : n, hasta = primera <= n ? n : ultima;
        for (int f = desde; f <= hasta; ++f)
            Selecciona(modelo_->index(f, 0).data(ModeloTabla::RolRegistro).toLongLong());
    } else {
        // A plain click clears the selection.
        VaciaSeleccion();
    }
}

// ---------------------------------------------------------------- colours

ColoresCelda RejillaDatos::ColoresDe(const QModelIndex &i, bool fija) const
{
    const QPalette &p = palette();
    ColoresCelda c;
    const std::int64_t registro = i.data(ModeloTabla::RolRegistro).toLongLong();
    const bool enfocada = i == currentIndex();
    const bool seleccionada = EstaSeleccionado(registro);
    QWidget *foco = QApplication::focusWidget();
    // The current cell is lit only while the grid or one of its children, such as an editor, has
    // the focus.
    const bool conFoco = foco && (foco == this || isAncestorOf(foco));
    if (fija) {
        c.fondo = p.color(QPalette::Button);
        c.texto = p.color(QPalette::ButtonText);
    } else if ((enfocada && conFoco) || seleccionada || (filaEntera_ && i.row() == currentIndex().row())) {
        c.fondo = p.color(QPalette::Active, QPalette::Highlight);
        c.texto = p.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        // Alternate colours apply to odd rows when the view has them turned on.
        c.fondo = alternatingRowColors() && i.row() % 2 ? p.color(QPalette::AlternateBase)
                                                        : p.color(QPalette::Base);
        c.texto = p.color(QPalette::Text);
    }
    if (OnCalcCellColors) {
        const CeldaRejilla celda{
            CampoDeColumna(i.column()), registro, i.row(), i.column(), enfocada, seleccionada, fija};
        // The owner's hook may change both colours, knowing the cell's field, record, row, column,
        // and whether it is current, chosen or frozen.
        OnCalcCellColors(celda, c);
    }
    return c;
}

QColor RejillaDatos::ColorTitulo(int columna) const
{
    // The title text colour starts from the palette and the hook may change it.
    QColor c = palette().color(QPalette::ButtonText);
    if (OnCalcTitleAttributes) OnCalcTitleAttributes(CampoDeColumna(columna), c);
    return c;
}

// ---------------------------------------------------------------- keys and mouse

QChar RejillaDatos::FiltraTecla(QChar c)
{
    if (!OnKeyPress) return c;
    // The hook may change the character, or make it null to refuse it.
    QChar k = c;
    OnKeyPress(k);
    return k;
}

namespace {
// The characters the key filter sees: printable ones and backspace.
bool SeFiltra(const QKeyEvent *k)
{
    if (k->text().size() != 1) return false;
    const QChar c = k->text().at(0);
    // Only one-character texts count, so keys with no text or dead-key sequences pass unfiltered.
    return c.isPrint() || c == QLatin1Char('\b');
}
} // namespace

bool RejillaDatos::eventFilter(QObject *o, QEvent *e)
{
    if (vistaFija_ && o == vistaFija_->viewport()) {
        // A click on a frozen column moves to its row, as on the others.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            auto *m = static_cast<QMouseEvent *>(e);
            // The grid takes the focus and the cell moves to the clicked row in the grid's current
            // column, without scrolling, since frozen cells cannot be current.
            setFocus(Qt::MouseFocusReason);
            const QModelIndex i = vistaFija_->indexAt(m->position().toPoint());
            if ((m->button() == Qt::LeftButton || m->button() == Qt::RightButton) && i.isValid() && modelo_) {
                const int col = currentIndex().isValid() ? currentIndex().column() : PrimeraColumnaLibre();
                VeSinDesplazar(modelo_->index(i.row(), col));
                SeleccionConRaton(m);
            }
            if (e->type() == QEvent::MouseButtonDblClick) {
                if (OnDblClick) OnDblClick();
            } else if (OnMouseDown) {
                OnMouseDown(m);
            }
            // Presses and double clicks on the overlay are always swallowed, so the overlay's own
            // view never acts on them.
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            if (OnMouseUp) OnMouseUp(static_cast<QMouseEvent *>(e));
            return true;
        }
        return false;
    }
    // Keys reaching an open editor pass through OnKeyPress like keys on the grid; the flag stops
    // the rewritten key from being filtered a second time.
    if (e->type() == QEvent::KeyPress && !tecleoFiltrado_) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (!SeFiltra(k)) return false;
        const QChar c = k->text().at(0), filtrado = FiltraTecla(c);
        // An unchanged character goes on as it was.
        if (filtrado == c) return false;
        if (filtrado.isNull()) {
            // A character made null is refused and reported at the widget it was typed into.
            AvisaTeclaRechazada(qobject_cast<QWidget *>(o));
            return true;
        }
        // A changed character is sent again as a new key event with the same key code and
        // modifiers.
        QKeyEvent otra(QEvent::KeyPress, k->key(), k->modifiers(), QString(filtrado), k->isAutoRepeat());
        tecleoFiltrado_ = true;
        QCoreApplication::sendEvent(o, &otra);
        tecleoFiltrado_ = false;
        return true;
    }
    return QTableView::eventFilter(o, e);
}

bool RejillaDatos::TeclaDeFila(const QKeyEvent *e) const
{
    const plat::Tabla *t = TablaDatos();
    // Read-only grids and closed tables have no row keys.
    if (soloLectura_ || !t || !t->Active()) return false;
    // Insert alone inserts when allowed; Control with Delete deletes when allowed.
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) return opciones_ & kPermiteInsertar;
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier))
        return opciones_ & kPermiteBorrar;
    return false;
}

void RejillaDatos::keyPressEvent(QKeyEvent *e)
{
    // OnKeyDown sees every key first, before filtering or any of the grid's own handling.
    if (OnKeyDown) OnKeyDown(e);
    plat::Tabla *t = TablaDatos();
    const bool editable = !soloLectura_ && t && t->Active();
    // Backspace is not filtered here, so it reaches the view as typed, while in an open editor it
    // passes through eventFilter.
    if (SeFiltra(e) && !tecleoFiltrado_ && e->key() != Qt::Key_Backspace) {
        const QChar c = e->text().at(0), filtrado = FiltraTecla(c);
        if (filtrado.isNull()) {
            AvisaTeclaRechazada(viewport(), visualRect(currentIndex()));
            e->accept();
            return;
        }
        QKeyEvent otra(QEvent::KeyPress, e->key(), e->modifiers(), QString(filtrado), e->isAutoRepeat());
        tecleoFiltrado_ = true;
        // The rewritten key goes to the view, which may open the cell with it.
        QTableView::keyPressEvent(&otra);
        tecleoFiltrado_ = false;
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With kEnterATab, Enter moves along the row as Tab does.
        if (opciones_ & kEnterATab) {
            SiguienteColumna();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (e->modifiers() == Qt::NoModifier) {
            if (editable && (opciones_ & kPermiteInsertar)) {
                Inserta(false);
                // A row inserted takes the cursor to its first editable field; if the insert
                // failed nothing moves.
                if (t->State() == EstadoTabla::Insercion) IrAPrimerCampo();
            }
            // The key is accepted even when inserting is not allowed, so Qt's view does not act on
            // it.
            e->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (e->modifiers() & Qt::ControlModifier) {
            if (editable && (opciones_ & kPermiteBorrar)) Borra();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape on a row being edited or inserted cancels the row; when browsing it goes on to
        // the view.
        if (t && (t->State() == EstadoTabla::Edicion || t->State() == EstadoTabla::Insercion)) {
            CancelaFila();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Along the row and on to the next, as from an editor; from the
        // first or last cell the focus goes on as Qt's views let it.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            SiguienteColumna(e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier))) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Down:
        // Down on the last row appends a new row when inserting is allowed; SigueEnFilaNueva does
        // nothing if the last row is a new one still empty.
        if (editable && (opciones_ & kPermiteInsertar) && modelo_ &&
            currentIndex().row() == modelo_->rowCount() - 1 && e->modifiers() == Qt::NoModifier) {
            SigueEnFilaNueva();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

void RejillaDatos::keyReleaseEvent(QKeyEvent *e)
{
    QTableView::keyReleaseEvent(e);
    if (OnKeyUp) OnKeyUp(e);
}

void RejillaDatos::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        // Only the left button goes to Qt's view, so the right button never starts editing nor
        // moves Qt's cell on its own.
        QTableView::mousePressEvent(e);
        // A click does not scroll, but a cell half under the frozen columns
        // comes out (the point clicked stays on it), so that what is typed
        // into it shows.
        SacaDeFijas(currentIndex());
    } else {
        setFocus(Qt::MouseFocusReason);
        // The popup's commands act on the current row: the right button
        // chooses the cell under the pointer, leaving the rows chosen for
        // the commands as they are.
        if (e->button() == Qt::RightButton && modelo_) {
            const QModelIndex i = indexAt(e->position().toPoint());
            if (i.isValid()) VeSinDesplazar(i);
        }
    }
    // The selection follows the cell the click left current.
    SeleccionConRaton(e);
    // OnMouseDown is told of every button, after the grid has moved.
    if (OnMouseDown) OnMouseDown(e);
}

// A move of the mouse's, which leaves the rows where the pointer found them.
void RejillaDatos::VeSinDesplazar(const QModelIndex &indice)
{
    const bool antes = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(indice);
    setAutoScroll(antes);
}

void RejillaDatos::mouseReleaseEvent(QMouseEvent *e)
{
    // Only the left button reaches Qt's view; OnMouseUp is told of every button.
    if (e->button() == Qt::LeftButton) QTableView::mouseReleaseEvent(e);
    if (OnMouseUp) OnMouseUp(e);
}

void RejillaDatos::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Only a left double click can open the cell, but OnDblClick is told of any.
    if (e->button() == Qt::LeftButton) QTableView::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick();
}

void RejillaDatos::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // A new font changes every measured width and the row height.
        anchosContenido_.clear();
        AplicaAnchos();
    }
}

void RejillaDatos::EntraFoco()
{
    // The current cell's colours depend on the focus, so the cells are repainted.
    viewport()->update();
    if (!OnEnter) return;
    // A click gives the focus before it lands: whatever the handler does to
    // the current cell, the grid stays where it was under the pointer, so
    // that the click reaches the cell or title the user aimed at.
    const bool raton = QGuiApplication::mouseButtons() != Qt::NoButton;
    // The horizontal scroll is kept when a mouse button is down, so OnEnter's moves do not slide
    // the column under the pointer.
    const int x = horizontalScrollBar()->value();
    OnEnter();
    if (raton) horizontalScrollBar()->setValue(x);
}

void RejillaDatos::TerminaEdicion()
{
    // Only while an editor is open: its text is written through setModelData, and the cell closes.
    if (QWidget *e = indexWidget(currentIndex()); e && state() == EditingState) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

QString RejillaDatos::TextoEnEdicion() const
{
    // The text of an open editor, read as setModelData would read it; empty when no cell is open.
    QWidget *e = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!e) return {};
    if (auto *l = qobject_cast<QLineEdit *>(e)) return l->text();
    if (auto *c = qobject_cast<QComboBox *>(e)) return c->currentText();
    if (const QMetaProperty p = e->metaObject()->userProperty(); p.isValid()) return p.read(e).toString();
    return {};
}

void RejillaDatos::DescartaEdicion()
{
    // The open cell closes without writing its text.
    if (QWidget *e = indexWidget(currentIndex()); e && state() == EditingState)
        closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

// The cursor is about to post its row, leave it or open another, whoever
// asked it: what is typed into the open cell of that row goes in first, and
// the cell is closed, as leaving it does.
void RejillaDatos::RecogeCelda()
{
    plat::Tabla *t = TablaDatos();
    // Nothing is done while the delegate itself is writing, with no table, or with no cell open.
    if (!t || escribiendo_ || state() != EditingState || !indexWidget(currentIndex())) return;
    const std::int64_t registro = currentIndex().data(ModeloTabla::RolRegistro).toLongLong();
    // The cell's record role is compared with the cursor's record number less one, and with -1
    // while the cursor inserts, so only an editor on the cursor's own row is closed.
    const std::int64_t actual = t->State() == EstadoTabla::Insercion ? -1 : t->RecNo() - 1;
    if (registro == actual) TerminaEdicion();
}

void RejillaDatos::OfreceDeNuevo(int fila, int columna, const QString &texto)
{
    plat::Tabla *t = TablaDatos();
    // The cell reopens only if the cursor is still on the row refused, and the grid is shown,
    // enabled and editable.
    if (!t || !t->Active() || t->RecNo() != fila || !isVisible() || !isEnabled() || SoloLectura()) return;
    const int f = modelo_->FilaActual();
    if (f < 0 || columna < 0 || columna >= modelo_->columnCount()) return;
    const QModelIndex i = modelo_->index(f, columna);
    setFocus(Qt::OtherFocusReason);
    setCurrentIndex(i);
    // edit may not open a cell that takes no editor; the typed text is put back only into an
    // editor that opened.
    edit(i);
    QWidget *e = indexWidget(i);
    if (!e || state() != EditingState) return;
    if (auto *l = qobject_cast<QLineEdit *>(e)) {
        // The text is put back as typed, so the user can correct it.
        l->setText(texto);
    } else if (const QMetaProperty p = e->metaObject()->userProperty(); p.isValid()) {
        p.write(e, texto);
    }
}

void RejillaDatos::SaleFoco()
{
    // What was typed into a cell reaches the row before the window goes on.
    TerminaEdicion();
    viewport()->update();
    // OnExit runs after the typed value has reached the row.
    if (OnExit) OnExit();
}

// ---------------------------------------------------------------- rows

bool RejillaDatos::Ejecuta(const std::function<void()> &accion)
{
    try {
        // A table error is shown and counted as a refusal; Aborta is dropped without a message.
        // Either way the result is false.
        accion();
        return true;
    } catch (const plat::Aborta &) {
    } catch (const plat::ErrorTabla &e) {
        ErrorTabla(e.Texto());
    }
    return false;
}

void RejillaDatos::ErrorTabla(const QString &texto)
{
    // Counted as a refusal, so a command that committed the cell before acting sees it and does
    // not go on.
    CuentaRechazo();
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

void RejillaDatos::Inserta(bool alFinal)
{
    plat::Tabla *t = TablaDatos();
    // At the end appends; otherwise the table inserts at the cursor. Sincroniza follows either
    // way, also after a failure.
    Ejecuta([&] { alFinal ? t->Append() : t->Insert(); });
    Sincroniza();
}

// Down on the last row, and Enter or Tab past its last cell, go on to a new
// row appended at the end, when the grid may insert rows: what was typed is
// posted first. A new row nothing was typed into is the end already.
bool RejillaDatos::SigueEnFilaNueva()
{
    plat::Tabla *t = TablaDatos();
    // Read-only grids, closed tables and grids without kPermiteInsertar do not add rows.
    if (soloLectura_ || !t || !t->Active() || !(opciones_ & kPermiteInsertar)) return false;
    // What is typed is written first, so the row is modified before it is checked.
    TerminaEdicion();
    if (t->State() == EstadoTabla::Insercion && !t->Modified()) return false;
    // Some tables post a new row at once, where it sorts.
    const int filas = modelo_ ? modelo_->rowCount() : 0;
    Inserta(true);
    // Success is counted by rows: the new row must show in the model, wherever the table put it.
    return modelo_ && modelo_->rowCount() > filas;
}

void RejillaDatos::Borra()
{
    plat::Tabla *t = TablaDatos();
    // An empty table has nothing to delete, unless a row is being inserted.
    if (!t || (t->IsEmpty() && t->State() != EstadoTabla::Insercion)) return;
    // Nothing is deleted unless the user confirms; OK is the default button.
    if (plat::Ui().Caja(TextoComponentes(txt::Otros::SwwBorrarRegistro), TituloAdvertencia,
                        plat::Icono::Pregunta, plat::Botones::OkCancelar, plat::RespOk) != plat::RespOk)
        return;
    Ejecuta([&] {
        // A row being inserted is cancelled rather than deleted.
        if (t->State() == EstadoTabla::Insercion)
            t->Cancel();
        else
            t->Delete();
    });
    Sincroniza();
}

void RejillaDatos::CancelaFila()
{
    plat::Tabla *t = TablaDatos();
    // The table drops the edits of its current row; Sincroniza puts the grid back on the cursor's
    // row.
    Ejecuta([&] { t->Cancel(); });
    Sincroniza();
}

void RejillaDatos::PonSoloLectura(bool soloLectura)
{
    soloLectura_ = soloLectura;
    // Read-only means no trigger opens a cell; createEditor refuses besides, and row keys are off
    // through soloLectura_.
    setEditTriggers(soloLectura ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
}

// ---------------------------------------------------------------- editors

void RejillaDatos::PonEditorMascara(const QString &campo, const QString &mascara)
{
    DelegadoRejilla::Editor e;
    e.tipo = DelegadoRejilla::Editor::Tipo::Mascara;
    e.mascara = Mascara(mascara);
    // A new editor replaces any earlier one of the field, in any kind.
    delegado_->editores[campo.toUpper().toStdString()] = e;
}

void RejillaDatos::PonEditorNumero(const QString &campo, int desde, int hasta)
{
    // A fixed range is a function that always gives the same pair.
    PonEditorNumero(campo, [desde, hasta] { return std::pair{desde, hasta}; });
}

void RejillaDatos::PonEditorNumero(const QString &campo, std::function<std::pair<int, int>()> rango)
{
    DelegadoRejilla::Editor e;
    e.tipo = DelegadoRejilla::Editor::Tipo::Numero;
    e.rango = std::move(rango);
    delegado_->editores[campo.toUpper().toStdString()] = e;
}

void RejillaDatos::PonEditorLista(const QString &campo, const QStringList &elementos)
{
    DelegadoRejilla::Editor e;
    e.tipo = DelegadoRejilla::Editor::Tipo::Lista;
    e.elementos = elementos;
    delegado_->editores[campo.toUpper().toStdString()] = e;
}

void RejillaDatos::PonEditor(const QString &campo, QWidget *control)
{
    DelegadoRejilla::Editor e;
    e.tipo = DelegadoRejilla::Editor::Tipo::Control;
    e.control = control;
    // The control's parent now is where it goes back after each use in a cell.
    e.dueno = control->parentWidget();
    delegado_->editores[campo.toUpper().toStdString()] = e;
}

void RejillaDatos::QuitaEditor(const QString &campo)
{
    // A field without an editor goes back to the default: a number line for integer fields, a
    // plain line otherwise.
    delegado_->editores.erase(campo.toUpper().toStdString());
}

QString RejillaDatos::RechazoTexto(const QString &campo, QString &texto) const
{
    plat::Tabla *t = TablaDatos();
    const plat::Campo *f = t && t->Active() ? t->FindField(campo) : nullptr;
    // Without an open table or the field, nothing is refused.
    if (!f) return {};
    using Editor = DelegadoRejilla::Editor;
    const Editor *e = delegado_->EditorDe(campo);
    const QString mal = MensajeF(txt::Otros::SValorNoAdmitido, {texto});
    // Numbers go first: the range comes from the editor or the field's width, and an accepted
    // number is written trimmed.
    if (DelegadoRejilla::EsNumero(e, *f)) {
        const auto [desde, hasta] = DelegadoRejilla::Rango(e, *f);
        const QString rechazo = RechazoNumero(texto, desde, hasta);
        if (rechazo.isEmpty()) texto = texto.trimmed();
        return rechazo;
    }
    if (e && e->tipo == Editor::Tipo::Lista)
        return texto.isEmpty() || e->elementos.contains(texto) ? QString() : mal;
    // The width limit counts the text's length in the ANSI code page (AAnsi), not in characters.
    if (f->Ancho() > 0 && plat::AAnsi(texto).size() > std::size_t(f->Ancho()))
        return MensajeF(txt::Otros::SValorLargo, {texto, f->Ancho()});
    // A lent control's text is taken as it is, once it fits the field.
    if (e && e->tipo == Editor::Tipo::Control) return {};
    if (e && e->tipo == Editor::Tipo::Mascara) {
        QString x = texto;
        if (e->mascara.Comprueba(x) != Mascara::Resultado::Aceptado) return mal;
        // The mask's check may rewrite the text, and the text it accepts is what is written.
        texto = x;
    } else if (f->Tipo() == TipoCampo::Real) {
        static const QRegularExpression real(QStringLiteral("^-?\\d*[.,]?\\d*$"));
        // A real field takes a minus, digits and one point or comma, after trimming.
        if (!real.match(texto.trimmed()).hasMatch()) return mal;
    }
    return {};
}
