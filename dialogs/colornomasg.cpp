/*
 * A panel that shows the current row's subject colours as a solid sample with a hatched sample
 * laid on it, plus a button that opens the colour picker. MuestraFila repaints the samples from
 * the table's current row. BColorAsigClick runs EligeColorFila on that row, repaints the samples
 * from the values chosen, copies them into the matching ListaNomAsg entry and raises
 * DatosModificados. The table is reached through the Tabla member, which must be set before either
 * method does anything.
 */
#include "dialogs/colornomasg.h"

#include "core/modelo.h"
#include "dialogs/color_textos.h"
#include "dialogs/colornomasg_textos.h"
#include "platform/dbf/tabla.h"
#include "ui/traduccion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor sets this and the destructor clears it, but only while it still points at that
// panel.
TFormColorNomAsg *FormColorNomAsg = nullptr;

TFormColorNomAsg::TFormColorNomAsg(QWidget *owner) : QWidget(owner)
{
    namespace t = txt::ColorNomAsg;
    setObjectName(QStringLiteral("FormColorNomAsg"));
    setWindowTitle(Mensaje(t::FormColorNomAsg));

    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    todo->addWidget(Panel1);
    auto *v = new QVBoxLayout(Panel1);
    PanelMuestra = new QWidget(Panel1);
    PanelMuestra->setObjectName(QStringLiteral("PanelMuestra"));
    PanelMuestra->setAutoFillBackground(true);
    QPalette blanco = PanelMuestra->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    PanelMuestra->setPalette(blanco);
    PanelMuestra->setFixedHeight(90);
    v->addWidget(PanelMuestra);
    // The solid sample fills the panel; the hatched one stands on its left.
    auto *fondo = new QHBoxLayout(PanelMuestra);
    fondo->setContentsMargins(0, 0, 0, 0);
    ShapeMuestraSolido = new FormaColor(PanelMuestra);
    ShapeMuestraSolido->setObjectName(QStringLiteral("ShapeMuestraSolido"));
    fondo->addWidget(ShapeMuestraSolido);
    auto *sobre = new QHBoxLayout(ShapeMuestraSolido);
    sobre->setContentsMargins(10, 10, 10, 10);
    ShapeMuestra = new FormaColor(ShapeMuestraSolido);
    ShapeMuestra->setObjectName(QStringLiteral("ShapeMuestra"));
    // The fixed width keeps part of the solid sample visible on the right, where
    // LabelMuestraSolido stands.
    ShapeMuestra->setFixedWidth(90);
    sobre->addWidget(ShapeMuestra);
    LabelMuestraSolido = Nombra(new QLabel(ShapeMuestraSolido), t::LabelMuestraSolido);
    // Stretch factor 1 lets the solid label take the space left beside the 90 px hatched sample,
    // centred in it.
    sobre->addWidget(LabelMuestraSolido, 1, Qt::AlignCenter);
    LabelMuestra = Nombra(new EtiquetaMuestra(ShapeMuestra), t::LabelMuestra);
    auto *centro = new QVBoxLayout(ShapeMuestra);
    centro->addWidget(LabelMuestra, 0, Qt::AlignCenter);
    for (QLabel *l : {LabelMuestra, LabelMuestraSolido}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto *boton = new QHBoxLayout;
    BColorAsig = Nombra(new QPushButton(Panel1), t::BColorAsig);
    boton->addWidget(BColorAsig);
    boton->addStretch();
    v->addLayout(boton);
    v->addStretch();
    connect(BColorAsig, &QPushButton::clicked, this, [this] { BColorAsigClick(); });
    FormColorNomAsg = this;
}

TFormColorNomAsg::~TFormColorNomAsg()
{
    if (FormColorNomAsg == this) FormColorNomAsg = nullptr;
}

// The hatched sample takes the chosen style and the solid one always uses style 0, as in the
// picker.
void TFormColorNomAsg::MuestraColores(const ColoresFila &c)
{
    ShapeMuestra->PonBrocha(c.Fondo, c.Estilo);
    ShapeMuestraSolido->PonBrocha(c.Fondo, 0);
    PonColorTexto(LabelMuestra, c.Fuente);
    PonColorTexto(LabelMuestraSolido, c.Fuente);
}

void TFormColorNomAsg::MuestraFila()
{
    // With no active, non-empty table the samples keep what they last showed.
    if (!Tabla || !Tabla->Active() || Tabla->IsEmpty()) return;
    // An empty colour is black, as the picker opens on it and the subject's
    // record reads it, not the colour of the row shown before; one that is
    // no number leaves the sample as it was (the picker reports it).
    auto valor = [this](const char *campo, std::int32_t &v) {
        const plat::Campo *f = Tabla->FindField(QLatin1String(campo));
        const QString texto = f ? f->AsString().trimmed() : QString();
        // An empty text counts as a valid 0, while any other text must parse: "" gives black,
        // "300" gives 300, and "abc" returns false and leaves v unchanged.
        bool ok = texto.isEmpty();
        const int n = ok ? 0 : texto.toInt(&ok);
        if (ok) v = n;
        return ok;
    };
    std::int32_t fondo = 0, fuente = 0;
    if (valor("COLORFONDO", fondo)) {
        ShapeMuestra->PonColor(fondo);
        ShapeMuestraSolido->PonColor(fondo);
    }
    if (const plat::Campo *e = Tabla->FindField(QStringLiteral("ESTILOFOND")))
        ShapeMuestra->PonEstilo(e->AsInteger());
    // The solid sample is forced back to style 0 even when the row has no style field.
    ShapeMuestraSolido->PonEstilo(0);
    if (valor("COLORFUENT", fuente)) {
        PonColorTexto(LabelMuestra, fuente);
        PonColorTexto(LabelMuestraSolido, fuente);
    }
}

void TFormColorNomAsg::BColorAsigClick()
{
    if (!Tabla) return;
    ColoresFila c;
    // When the picker is cancelled or refused, the row was not written and nothing here changes.
    if (!EligeColorFila(this, *Tabla, txt::Otros::SColorAsigHor, c)) return;
    MuestraColores(c);
    // The subject name's record takes them too: the timetables paint from it.
    if (const plat::Campo *id = Tabla->FindField(QStringLiteral("ID"))) {
        const int i = id->AsInteger();
        // The entry is updated only when the row's ID is a valid index into ListaNomAsg and the
        // entry at that index carries the same ID.
        if (ListaNomAsg && i >= 0 && i < MaxNomAsg && ListaNomAsg[i].ID == i) {
            ListaNomAsg[i].COLORFONDO = c.Fondo;
            ListaNomAsg[i].ESTILOFOND = c.Estilo;
            ListaNomAsg[i].COLORFUENT = c.Fuente;
        }
    }
    // Set only after the row has been written and posted by EligeColorFila.
    DatosModificados = 1;
}
