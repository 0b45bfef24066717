/*
 * A line edit and a button that opens a list dialog over a list cursor, where choosing a row
 * copies its search field into the line. When the combo is bound to a cursor field through the
 * nested link, typed text stays pending in `sucio_` until `Escribe` puts it into the field.
 * Return, leaving the line, choosing from the list, or the cursor's own `RecogeEdicion` before it
 * leaves or posts the row all trigger that write. The link shows the field again on the table's
 * notices, except while the combo is writing. A refused text is held in `aCorregir_`, and a
 * closure is handed back to offer it again.
 */
#include "ui/combobusqueda.h"

#include "core/principal.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/dialogolista.h"
#include "ui/foco.h"
#include "ui/mascara.h"
#include "ui/rechazos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

// Registered with the bound table: it turns the table's notices into redisplays and collects the
// pending text before the row is left.
struct ComboBusqueda::Enlace : plat::EnlaceDatos
{
    explicit Enlace(ComboBusqueda *c) : combo(c) {}
    void AvisoTabla(Aviso a, std::int64_t, const plat::Campo *campo) override
    {
        // Set by `Escribe` around its own write, so the notice that write causes does not reset
        // the line or `aCorregir_` halfway through.
        if (escribiendo) return;
        // A notice about another field leaves the line alone; any other notice, or one with no
        // field, shows the field again.
        if (a == Aviso::Campo && campo &&
            campo->FieldName().compare(combo->campoDatos_, Qt::CaseInsensitive) != 0)
            return;
        combo->MuestraCampo();
    }
    // The cursor is about to leave or post the row the combo shows: what
    // was typed goes into it first, as leaving the combo would; a text
    // refused to be corrected stops the move or post, as an edit box's does.
    void RecogeEdicion() override
    {
        combo->Escribe();
        // A non-null `aCorregir_` after `Escribe` means the write was refused, and throwing
        // `Aborta` stops the cursor's move or post.
        if (!combo->aCorregir_.isNull()) throw plat::Aborta{};
    }
    ComboBusqueda *combo;
    bool escribiendo = false;
};

ComboBusqueda::ComboBusqueda(QWidget *padre)
    : QWidget(padre), linea_(new QLineEdit(this)), boton_(new QToolButton(this))
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(linea_, 1);
    h->addWidget(boton_);
    linea_->setObjectName(QStringLiteral("Linea"));
    boton_->setObjectName(QStringLiteral("Boton"));
    boton_->setText(QStringLiteral("…"));
    // Clicking the button leaves the focus, and the typed text, in the line.
    boton_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(linea_);
    linea_->installEventFilter(this);
    connect(linea_, &QLineEdit::textEdited, this, [this] { Cambiado(); });
    connect(linea_, &QLineEdit::inputRejected, this, [this] { AvisaTeclaRechazada(linea_); });
    connect(linea_, &QLineEdit::returnPressed, this, [this] { Escribe(); });
    // What the combo holds stays typed until the user leaves it, chooses,
    // or its row is left.
    connect(linea_, &QLineEdit::editingFinished, this, [this] {
        // Skipped when `FocoEnOtraVentana` reports the focus went to another window.
        if (!FocoEnOtraVentana(linea_)) Escribe();
    });
    connect(boton_, &QToolButton::clicked, this, [this] { AbreLista(); });
}

ComboBusqueda::~ComboBusqueda()
{
    // The line loses the focus as the window around it closes: that must
    // not reach a combo that is going away.
    linea_->disconnect(this);
    // Disconnects the link from its table, so no later notice reaches this combo.
    EnlazaCampo(nullptr, {});
}

QString ComboBusqueda::Texto() const
{
    return linea_->text();
}

void ComboBusqueda::PonTexto(const QString &texto)
{
    linea_->setText(texto);
    // Text set by code is never pending.
    sucio_ = false;
}

void ComboBusqueda::PonLongitudMaxima(int n)
{
    PonLargoLetras(linea_, n);
}

void ComboBusqueda::PonTablaLista(plat::Tabla *tabla)
{
    lista_ = tabla;
}

void ComboBusqueda::PonCampoBusqueda(const QString &campo)
{
    campo_ = campo;
}

void ComboBusqueda::PonColumnas(std::vector<ColumnaTabla> columnas)
{
    columnas_ = std::move(columnas);
}

void ComboBusqueda::Cambiado()
{
    sucio_ = true;
    if (OnChange) OnChange();
}

bool ComboBusqueda::AbreLista()
{
    // Runs before the checks, so the handler may still set the list cursor or field.
    if (OnDropDown) OnDropDown();
    if (!lista_ || !lista_->Active() || !lista_->FindField(campo_)) return false;
    DialogoLista d(*lista_, this);
    d.setWindowTitle(titulo_);
    d.PonColumnas(columnas_.empty() ? std::vector<ColumnaTabla>{{campo_}} : columnas_);
    d.PonCampoBusqueda(campo_, buscarPor_);
    // The list opens where the typed text would stand.
    d.Busca(Texto());
    abierta_ = &d;
    const int r = EjecutaParaTeclear(&d, d.LineaBusqueda());
    abierta_ = nullptr;
    linea_->setFocus();
    // Cancelled, or an empty list: the line keeps what it held.
    if (r != plat::RespOk || lista_->RecordCount() == 0) return false;
    const QString elegido = lista_->FieldByName(campo_).AsString();
    // Only a different value marks the text changed and fires `OnChange`. The same value still
    // calls `Escribe`, which writes only if the text was already pending.
    if (elegido != Texto()) {
        linea_->setText(elegido);
        Cambiado();
    }
    Escribe();
    return true;
}

void ComboBusqueda::EnlazaCampo(plat::Tabla *tabla, const QString &campo)
{
    // Leaves the previous table before joining another; the link object itself is reused.
    if (enlace_ && enlace_->TablaEnlazada()) enlace_->TablaEnlazada()->Desconecta(enlace_.get());
    campoDatos_ = campo;
    if (!tabla) {
        enlace_.reset();
        return;
    }
    if (!enlace_) enlace_ = std::make_unique<Enlace>(this);
    tabla->Conecta(enlace_.get());
    MuestraCampo();
}

void ComboBusqueda::MuestraCampo()
{
    plat::Tabla *t = enlace_ ? enlace_->TablaEnlazada() : nullptr;
    if (!t) return;
    // A row exists when `RecordCount` plus one while inserting is above zero. For example, an
    // empty table being inserted into gives 0+1, so the new row's field shows; an empty table
    // otherwise shows empty text.
    plat::Campo *c = t->Active() && t->RecordCount() + (t->State() == plat::EstadoTabla::Insercion) > 0
                         ? t->FindField(campoDatos_)
                         : nullptr;
    PonTexto(c ? c->AsString() : QString());
    // Any redisplay ends a refusal still being told.
    aCorregir_ = QString();
}

void ComboBusqueda::Descarta()
{
    MuestraCampo();
    // `MuestraCampo` returns early when unbound, so the flag is cleared here as well.
    sucio_ = false;
}

bool ComboBusqueda::Pendiente() const
{
    // Unbound, nothing is ever pending.
    return sucio_ && enlace_ && enlace_->TablaEnlazada();
}

void ComboBusqueda::Escribe()
{
    plat::Tabla *t = enlace_ ? enlace_->TablaEnlazada() : nullptr;
    if (!t || !sucio_ || !t->Active()) return;
    // The same refused text is not sent again while its refusal stands; any change lets the write
    // retry.
    if (!aCorregir_.isNull() && Texto() == aCorregir_) return;
    sucio_ = false;
    enlace_->escribiendo = true;
    try {
        // A row in browse state is put in edit state first.
        if (t->State() == plat::EstadoTabla::Consulta) t->Edit();
        t->FieldByName(campoDatos_).SetAsString(Texto());
    } catch (const plat::RechazoTecleado &r) {
        // Offered again to be corrected, as an edit box offers it.
        enlace_->escribiendo = false;
        sucio_ = true;
        aCorregir_ = Texto();
        *r.DeNuevo = [yo = QPointer<ComboBusqueda>(this), t, fila = t->RecNo(), texto = Texto()] {
            // Does nothing once the combo is gone, rebound, its table closed, or the cursor on
            // another row.
            if (!yo || !yo->enlace_ || yo->enlace_->TablaEnlazada() != t || !t->Active() ||
                t->RecNo() != fila)
                return;
            if (!yo->isVisible() || !yo->isEnabled()) return;
            yo->PonTexto(texto);
            yo->sucio_ = true;
            // Cleared, so the next write of the corrected text is attempted.
            yo->aCorregir_ = QString();
            yo->linea_->setFocus(Qt::OtherFocusReason);
            yo->linea_->selectAll();
        };
        // Returns before `MuestraCampo`, so the line keeps the refused text.
        return;
    } catch (const plat::Aborta &) {
    } catch (const plat::ErrorTabla &e) {
        CuentaRechazo();
        // `sucio_` was already cleared, so the redisplay below drops the typed text.
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    enlace_->escribiendo = false;
    // The line shows the field as the table now holds it.
    MuestraCampo();
}

bool ComboBusqueda::eventFilter(QObject *o, QEvent *e)
{
    if (o == linea_ && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // F4 or Alt+Down opens the list and the key goes no further.
        if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
            AbreLista();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void ComboBusqueda::EntraFoco()
{
    if (OnEnter) OnEnter();
}

void ComboBusqueda::SaleFoco()
{
    // The write comes first, so `OnExit` sees the field written.
    Escribe();
    if (OnExit) OnExit();
}
