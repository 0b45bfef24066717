/*
 * Lists the kept states in a single-selection list. Each item carries the state's file path under
 * Qt::UserRole and its number under Qt::UserRole + 1. FormCreate rebuilds the list from
 * ListaEstados and keeps the previous row index, clamped to the new count. It is run again after
 * each deletion and when a chosen state's file is gone. ActualizaBotones makes the buttons follow
 * the selection, and an event filter lets the movement keys pick a line when none is selected.
 * EligeEstado runs the dialog modally and returns the chosen path.
 */
#include "dialogs/estados.h"

#include "core/estados.h"
#include "core/estados_textos.h"
#include "core/principal.h"
#include "core/textos.h"
#include "dialogs/estados_textos.h"
#include "platform/interfaz.h"
#include "ui/ayuda.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor; cleared by the destructor only while it still points at that dialog.
TFormEstados *FormEstados = nullptr;

TFormEstados::TFormEstados(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("FormEstados"));
    PonContextoAyuda(this, 1014);
    setWindowTitle(Mensaje(txt::Estados::FormEstados));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *todo = new QHBoxLayout(this);
    auto *lista = new QVBoxLayout;
    todo->addLayout(lista, 1);
    LFechayhora = Nombra(new QLabel(this), txt::Estados::LFechayhora);
    lista->addWidget(LFechayhora);
    ListBoxEstados = new QListWidget(this);
    ListBoxEstados->setObjectName(QStringLiteral("ListBoxEstados"));
    // The number and the date in columns.
    ListBoxEstados->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListBoxEstados->setSelectionMode(QAbstractItemView::SingleSelection);
    LFechayhora->setBuddy(ListBoxEstados);
    lista->addWidget(ListBoxEstados, 1);

    auto *botones = new QVBoxLayout;
    todo->addLayout(botones);
    BRecuperar = Nombra(new QPushButton(this), txt::Estados::BRecuperar);
    BBorrar = Nombra(new QPushButton(this), txt::Estados::BBorrar);
    BBorrartodos = Nombra(new QPushButton(this), txt::Estados::BBorrartodos);
    BCancelar = Nombra(new QPushButton(this), txt::Estados::BCancelar);
    // A gap as tall as the label puts the first button level with the top of the list.
    botones->addSpacing(LFechayhora->sizeHint().height());
    for (QPushButton *b : {BRecuperar, BBorrar, BBorrartodos})
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(BCancelar);
    BRecuperar->setDefault(true);

    connect(BRecuperar, &QPushButton::clicked, this, [this] { BRecuperarClick(); });
    connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(BBorrartodos, &QPushButton::clicked, this, [this] { BBorrartodosClick(); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    connect(ListBoxEstados, &QListWidget::itemSelectionChanged, this, [this] { ActualizaBotones(); });
    // The filter sees the list's key presses before the list handles them.
    ListBoxEstados->installEventFilter(this);

    resize(420, 300);
    FormEstados = this;
    // Runs once the widgets exist and FormEstados points at this dialog.
    FormCreate();
}

TFormEstados::~TFormEstados()
{
    // Clears the pointer only if it is still this dialog, so a dialog made later is not
    // unregistered.
    if (FormEstados == this) FormEstados = nullptr;
}

void TFormEstados::FormCreate()
{
    // The current row is remembered before clearing. After deleting the last of five lines, row 4
    // becomes min(4, 3) = 3, the new last line.
    const int fila = ListBoxEstados->currentRow();
    ListBoxEstados->clear();
    for (const EstadoGuardado &e : ListaEstados()) {
        auto *item = new QListWidgetItem(LineaEstado(e), ListBoxEstados);
        // Recuperar reads the path back from the item, and Borrar reads the number.
        item->setData(Qt::UserRole, e.Ruta);
        item->setData(Qt::UserRole + 1, e.Numero);
    }
    // When no row was current before (-1), nothing is selected, and Recuperar and Borrar stay
    // disabled.
    if (ListBoxEstados->count() > 0 && fila >= 0)
        ListBoxEstados->setCurrentRow(std::min(fila, ListBoxEstados->count() - 1));
    ActualizaBotones();
}

bool TFormEstados::eventFilter(QObject *objeto, QEvent *evento)
{
    // With no line chosen, the keys that move in the list choose a line
    // from its top, as in any list: Down, Up, Home and the page keys the
    // first, End the last. The list's own cursor stands unchosen on the
    // first line once it has the keyboard, and would start from there.
    if (objeto == ListBoxEstados && evento->type() == QEvent::KeyPress && ListBoxEstados->count() > 0 &&
        ListBoxEstados->selectedItems().isEmpty()) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        int fila = -1;
        // The keypad flag is ignored so number-pad arrows count too; with Shift, Ctrl or Alt held
        // the key goes to the list unchanged.
        if ((tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (tecla->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_Home:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: fila = 0; break;
            case Qt::Key_End: fila = ListBoxEstados->count() - 1; break;
            default: break;
            }
        }
        if (fila >= 0) {
            // ClearAndSelect makes the line both current and selected, which fires
            // itemSelectionChanged and enables the buttons. Returning true keeps the list from
            // also moving its own cursor.
            ListBoxEstados->setCurrentRow(fila, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormEstados::ActualizaBotones()
{
    const bool elegido = !ListBoxEstados->selectedItems().isEmpty();
    BRecuperar->setEnabled(elegido);
    BBorrar->setEnabled(elegido);
    // Deleting all needs only that the list has lines, not a selection.
    BBorrartodos->setEnabled(ListBoxEstados->count() > 0);
}

void TFormEstados::BRecuperarClick()
{
    const QList<QListWidgetItem *> elegidos = ListBoxEstados->selectedItems();
    if (elegidos.isEmpty()) return;
    const QString ruta = elegidos.front()->data(Qt::UserRole).toString();
    // The file may have been removed since the list was made. The message names only the file
    // name, and the list is rebuilt from disk.
    if (!QFileInfo(ruta).isFile()) {
        plat::Ui().Caja(MensajeF(txt::Otros::SEstadoNoExiste, {QFileInfo(ruta).fileName()}), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        FormCreate();
        return;
    }
    // Set before done, so EligeEstado can read it after exec returns.
    EstadoElegido = ruta;
    done(plat::RespOk);
}

void TFormEstados::BBorrarClick()
{
    const QList<QListWidgetItem *> elegidos = ListBoxEstados->selectedItems();
    if (elegidos.isEmpty()) return;
    BorraEstado(elegidos.front()->data(Qt::UserRole + 1).toInt());
}

void TFormEstados::BBorrartodosClick()
{
    // -1 asks for every kept state.
    BorraEstado(-1);
}

void TFormEstados::BorraEstado(int n)
{
    ::BorraEstado(n);
    // The list shows what is left on disk.
    FormCreate();
}

QString EligeEstado(QWidget *padre)
{
    // The dialog lives on the stack and is destroyed on return, which clears FormEstados.
    TFormEstados ventana(padre);
    TraduceForm(&ventana);
    // Cancel, the close box and Escape all give an empty path.
    if (ventana.exec() != plat::RespOk) return {};
    return ventana.EstadoElegido;
}
