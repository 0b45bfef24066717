/*
 * Binds a read-only grid straight to the caller's list cursor, with a search line and a "search
 * by" combo above it. The constructor saves the cursor's index name and index field names.
 * Choosing a field (the combo, or PonCampoBusqueda) calls Ordena, which reorders the cursor by
 * that field. Each edit of the search line calls Busca, which moves the cursor's current row.
 * Restaura puts the saved order back when the dialog finishes and again in the destructor; the
 * second call does nothing.
 */
#include "ui/dialogolista.h"

#include "platform/dbf/tabla.h"
#include "ui/componentes_textos.h"
#include "ui/rejilladatos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

DialogoLista::DialogoLista(plat::Tabla &lista, QWidget *padre)
    : FormaModal(padre), lista_(lista), rejilla_(new RejillaDatos(this)), linea_(new QLineEdit(this)),
      buscarPor_(new QComboBox(this)), etiquetaPor_(new QLabel(this)), etiquetaBusca_(new QLabel(this))
{
    setObjectName(QStringLiteral("DialogoLista"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Saved before anything reorders the cursor, so Restaura can put back either the field list or
    // the named index.
    indiceAntes_ = lista_.IndexName();
    camposAntes_ = lista_.IndexFieldNames();

    rejilla_->setObjectName(QStringLiteral("Lista"));
    rejilla_->PonSoloLectura(true);
    rejilla_->PonFilaEntera(true);
    rejilla_->PonOpcionesTeclas(0);
    // The grid works on the caller's cursor itself, so moving in the grid moves that cursor; the
    // destructor unbinds it before the dialog goes.
    rejilla_->PonTabla(&lista_);
    rejilla_->horizontalHeader()->setStretchLastSection(true);
    linea_->setObjectName(QStringLiteral("BuscarCaracteres"));
    buscarPor_->setObjectName(QStringLiteral("BuscarPor"));
    etiquetaPor_->setText(TextoComponentes(txt::Otros::SwwBuscarPor));
    etiquetaPor_->setBuddy(buscarPor_);
    etiquetaBusca_->setText(TextoComponentes(txt::Otros::SwwBuscarCar));
    etiquetaBusca_->setBuddy(linea_);

    auto *arriba = new QGridLayout;
    arriba->addWidget(etiquetaPor_, 0, 0);
    arriba->addWidget(buscarPor_, 0, 1);
    arriba->addWidget(etiquetaBusca_, 1, 0);
    arriba->addWidget(linea_, 1, 1);
    arriba->setColumnStretch(1, 1);
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(rejilla_, 1);
    todo->addWidget(botones);

    connect(botones, &QDialogButtonBox::accepted, this, &DialogoLista::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &DialogoLista::reject);
    connect(linea_, &QLineEdit::textEdited, this, &DialogoLista::Busca);
    connect(buscarPor_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A negative index means no item is current. Otherwise the cursor is reordered by the new
        // field, and the search text is cleared because it was typed for the previous field.
        if (i < 0) return;
        Ordena(buscarPor_->itemData(i).toString());
        linea_->clear();
        linea_->setFocus();
    });
    rejilla_->OnDblClick = [this] {
        // Only a double click on a valid cell accepts, so a click on empty space does not close
        // the list.
        if (rejilla_->currentIndex().isValid()) accept();
    };
    // The arrows and pages of the search line move the list.
    linea_->installEventFilter(this);
    // Runs for OK, Cancel and closing alike, so the caller finds the cursor in its own order.
    connect(this, &QDialog::finished, this, [this] { Restaura(); });
    resize(460, 360);
}

DialogoLista::~DialogoLista()
{
    Restaura();
    rejilla_->PonTabla(nullptr);
}

void DialogoLista::PonColumnas(std::vector<ColumnaTabla> columnas)
{
    // Blocked so that clearing and refilling do not fire currentIndexChanged and reorder the
    // cursor partway through.
    const QSignalBlocker b(buscarPor_);
    buscarPor_->clear();
    for (const ColumnaTabla &c : columnas)
        buscarPor_->addItem(
            QString(c.titulo.isEmpty() ? c.campo : c.titulo).replace(QLatin1Char('~'), QLatin1Char(' ')),
            c.campo);
    rejilla_->FijaColumnas(std::move(columnas));
    // Refilling loses the combo's selection, so the remembered field is selected again with the
    // same elegir_ setting.
    if (!campo_.isEmpty()) PonCampoBusqueda(campo_, elegir_);
}

void DialogoLista::PonCampoBusqueda(const QString &campo, bool elegir)
{
    {
        const QSignalBlocker b(buscarPor_);
        int i = -1;
        // Stops at the first item whose field matches regardless of case. A field that no column
        // offers is appended, so the combo can still show it as current.
        for (int k = 0; k < buscarPor_->count() && i < 0; ++k)
            if (buscarPor_->itemData(k).toString().compare(campo, Qt::CaseInsensitive) == 0) i = k;
        if (i < 0) {
            buscarPor_->addItem(campo, campo);
            i = buscarPor_->count() - 1;
        }
        // The blocker keeps the combo's change handler from running; Ordena is called once, below.
        buscarPor_->setCurrentIndex(i);
    }
    elegir_ = elegir;
    buscarPor_->setVisible(elegir);
    etiquetaPor_->setVisible(elegir);
    Ordena(campo);
}

QString DialogoLista::CampoBusqueda() const
{
    return campo_;
}

void DialogoLista::Ordena(const QString &campo)
{
    // Stored even when the cursor cannot be reordered, so Busca still searches this field by
    // walking the rows.
    campo_ = campo;
    // A ranged cursor keeps its order: the search walks it.
    if (!lista_.Active() || lista_.RangeActive() || !lista_.FindField(campo)) return;
    // A table error is swallowed and the order stays as it was.
    try {
        lista_.SetIndexFieldNames(campo);
        ordenada_ = true;
    } catch (const plat::ErrorTabla &) {
    }
}

void DialogoLista::Restaura()
{
    // Only an order set by Ordena is undone. The flag is cleared before the attempt, so a second
    // call does nothing even when restoring fails.
    if (!ordenada_ || !lista_.Active()) return;
    ordenada_ = false;
    try {
        // A saved field list wins; otherwise the saved index name is set back, even an empty one.
        if (!camposAntes_.isEmpty())
            lista_.SetIndexFieldNames(camposAntes_);
        else
            lista_.SetIndexName(indiceAntes_);
    } catch (const plat::ErrorTabla &) {
    }
}

void DialogoLista::Busca(const QString &texto)
{
    // Empty text leaves the current row where it is.
    if (texto.isEmpty() || !lista_.Active()) return;
    plat::Campo *c = lista_.FindField(campo_);
    if (!c) return;
    auto empieza = [&] {
        // Checks that the row FindNearest landed on has a value that begins with the text,
        // regardless of case, and that there are rows at all.
        return lista_.RecordCount() > 0 && c->AsString().startsWith(texto, Qt::CaseInsensitive);
    };
    try {
        // Tried first as typed, then upper-cased, because the nearest key in the index's own
        // comparison may not begin with the text. For example, with "gar" typed and only "GARCIA"
        // stored, the first attempt may land elsewhere, and "GAR" then finds it.
        if (ordenada_) {
            lista_.FindNearest({texto});
            if (empieza()) return;
            lista_.FindNearest({texto.toUpper()});
            if (empieza()) return;
        }
    } catch (const plat::ErrorTabla &) {
        // A number field and letters: nothing to find by the order.
    }
    // In the cursor's own order, the first row that begins so.
    const int campo = c->Index();
    for (std::uint32_t r : lista_.Filas())
        if (lista_.Valor(r, campo).toString().startsWith(texto, Qt::CaseInsensitive)) {
            lista_.GotoBookmark(plat::Marca{r});
            return;
        }
}

bool DialogoLista::eventFilter(QObject *o, QEvent *e)
{
    // Only key presses on the search line are looked at.
    if (o == linea_ && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A copy with the same key and modifiers goes to the grid. Returning true keeps the
            // line edit from handling the original.
            QKeyEvent copia(k->type(), k->key(), k->modifiers());
            QCoreApplication::sendEvent(rejilla_, &copia);
            return true;
        }
        default:
            break;
        }
    }
    // Every other event goes to the base filter.
    return FormaModal::eventFilter(o, e);
}
