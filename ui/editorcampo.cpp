#include "ui/editorcampo.h"

#include "core/principal.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/foco.h"
#include "ui/mascara.h"
#include "ui/rechazos.h"

#include <algorithm>
#include <limits>
#include <QPointer>
#include <QRegularExpressionValidator>

struct EditorCampo::Enlace : plat::EnlaceDatos
{
    explicit Enlace(EditorCampo *e) : editor(e) {}
    void AvisoTabla(Aviso a, std::int64_t, const plat::Campo *campo) override
    {
        if (escribiendo) return;
        if (a == Aviso::Campo && campo && campo->FieldName().compare(editor->campo_, Qt::CaseInsensitive) != 0)
            return;
        editor->Muestra();
    }
    // The cursor is about to leave or post the row the box shows: what was
    // typed goes into it first, as leaving the box would. A text refused to
    // be corrected stops the move or the post that asked for it, as a check
    // that refuses the row does: the row stays in front, and the box offers
    // the text again.
    void RecogeEdicion() override
    {
        editor->Escribe();
        if (!editor->aCorregir_.isNull()) throw plat::Aborta{};
    }
    EditorCampo *editor;
    bool escribiendo = false;
};

EditorCampo::EditorCampo(QWidget *padre) : QLineEdit(padre)
{
    connect(this, &QLineEdit::textEdited, this, [this] { sucio_ = true; });
    connect(this, &QLineEdit::returnPressed, this, [this] { Escribe(); });
    // What the box holds stays typed until the user leaves it or its row is
    // left.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!FocoEnOtraVentana(this)) Escribe();
    });
    connect(this, &QLineEdit::inputRejected, this, [this] { AvisaTeclaRechazada(this); });
}

EditorCampo::~EditorCampo()
{
    EnlazaCampo(nullptr, {});
}

plat::Tabla *EditorCampo::Tabla() const
{
    return enlace_ ? enlace_->TablaEnlazada() : nullptr;
}

void EditorCampo::EnlazaCampo(plat::Tabla *tabla, const QString &campo)
{
    if (plat::Tabla *t = Tabla()) t->Desconecta(enlace_.get());
    campo_ = campo;
    if (!tabla) {
        enlace_.reset();
        return;
    }
    if (!enlace_) enlace_ = std::make_unique<Enlace>(this);
    tabla->Conecta(enlace_.get());
    Muestra();
}

void EditorCampo::Muestra()
{
    plat::Tabla *t = Tabla();
    const bool fila =
        t && t->Active() && t->RecordCount() + (t->State() == plat::EstadoTabla::Insercion ? 1 : 0) > 0;
    plat::Campo *c = fila ? t->FindField(campo_) : nullptr;
    setReadOnly(!c);
    if (c) {
        const bool numero = c->Tipo() != plat::TipoCampo::Texto && c->Tipo() != plat::TipoCampo::Logico;
        if (numero && !validator()) {
            setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
            setMaxLength(c->Ancho() > 0 ? c->Ancho() : 32767);
        } else if (!numero) {
            PonLargoLetras(this, c->Ancho());
        }
    }
    const QString texto = c ? c->AsString() : QString();
    if (text() != texto) setText(texto);
    sucio_ = false;
    aCorregir_ = QString();
}

QString EditorCampo::RechazoNumerico(const plat::Campo &c, const QString &valor) const
{
    if (c.Tipo() != plat::TipoCampo::Entero && c.Tipo() != plat::TipoCampo::EnteroCorto) return {};
    if (margen_) {
        const auto [desde, hasta] = margen_();
        return RechazoNumero(valor, desde, hasta);
    }
    // What the field's width holds, a minus taking one place.
    long long hasta = 1;
    for (int k = 0; k < std::clamp(c.Ancho(), 1, 10); ++k)
        hasta *= 10;
    hasta = std::min<long long>(hasta - 1, std::numeric_limits<int>::max());
    return RechazoNumero(valor, int(-(hasta / 10)), int(hasta));
}

void EditorCampo::Escribe()
{
    plat::Tabla *t = Tabla();
    if (!t || !sucio_ || !t->Active()) return;
    // The text just refused, still being told: the roads that commit after
    // the box is left find it as the refusal left it.
    if (!aCorregir_.isNull() && text() == aCorregir_) return;
    sucio_ = false;
    if (const plat::Campo *c = t->FindField(campo_)) {
        // Refused before the row is touched: the box shows its value again.
        const QString rechazo = RechazoNumerico(*c, text());
        if (!rechazo.isEmpty()) {
            Muestra();
            CuentaRechazo();
            plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
            return;
        }
    }
    enlace_->escribiendo = true;
    try {
        if (t->State() == plat::EstadoTabla::Consulta) t->Edit();
        plat::Campo &c = t->FieldByName(campo_);
        const QString valor = text().trimmed();
        if (c.Tipo() != plat::TipoCampo::Texto && valor.isEmpty()) c.Clear();
        else c.SetAsString(c.Tipo() == plat::TipoCampo::Texto ? text() : valor);
    } catch (const plat::RechazoTecleado &r) {
        // The text is offered again to be corrected once the user is told,
        // in the box with the focus back, while the row it was typed for is
        // still the one in front (a commit meanwhile showed the field's
        // value); until then it stays as typed, not written twice.
        enlace_->escribiendo = false;
        sucio_ = true;
        aCorregir_ = text();
        *r.DeNuevo = [yo = QPointer<EditorCampo>(this), t, fila = t->RecNo(), texto = text()] {
            if (!yo || yo->Tabla() != t || !t->Active() || t->RecNo() != fila) return;
            if (!yo->isVisible() || !yo->isEnabled()) return;
            yo->setText(texto);
            yo->sucio_ = true;
            yo->aCorregir_ = QString();
            yo->setFocus(Qt::OtherFocusReason);
            yo->selectAll();
        };
        return;
    } catch (const plat::Aborta &) {
    } catch (const plat::ErrorTabla &e) {
        CuentaRechazo();
        plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    }
    enlace_->escribiendo = false;
    Muestra();
}

void EditorCampo::EntraFoco()
{
    if (OnEnter) OnEnter();
}

void EditorCampo::SaleFoco()
{
    Escribe();
    if (OnExit) OnExit();
}
