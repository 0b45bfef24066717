/*
 * Builds the paper dialog: a paper group and an orientation group of two items each, with OK and
 * Cancel, both groups starting at their first item. Every change of either group rewrites the
 * caption as a base caption followed by the chosen sheet's words. The base lives in titulo_ and is
 * taken again whenever the caption is changed from outside. poniendo_ marks the dialog's own
 * caption changes, so changeEvent does not take them as a new base.
 */
#include "reports/confimp.h"

#include "reports/gruporadio.h"
#include "reports/listados_textos.h"
#include "ui/traduccion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormConfImp *FormConfImp = nullptr;

TFormConfImp::TFormConfImp(QWidget *padre) : FormaModal(padre)
{
    namespace t = txt::ConfImp;
    setObjectName(QStringLiteral("FormConfImp"));
    setWindowTitle(Mensaje(t::FormConfImp));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto *todo = new QVBoxLayout(this);
    RGPapel = Nombra(new GrupoRadio(QString(), 2, this), t::RGPapel);
    Nombra(RGPapel->AnadeItem(QString()), t::RGPapel0);
    Nombra(RGPapel->AnadeItem(QString()), t::RGPapel1);
    todo->addWidget(RGPapel);
    RGOrienta = Nombra(new GrupoRadio(QString(), 2, this), t::RGOrienta);
    // The two items show an upright and a lying sheet, no text.
    RGOrienta->AnadeItem(QString(), IconoHoja(false))->setObjectName(QStringLiteral("fcImageBtn1"));
    RGOrienta->AnadeItem(QString(), IconoHoja(true))->setObjectName(QStringLiteral("fcImageBtn2"));
    todo->addWidget(RGOrienta);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    BOK = Nombra(new QPushButton(this), t::BOK);
    BitBtn1 = Nombra(new QPushButton(this), t::BitBtn1);
    BOK->setDefault(true);
    botones->addWidget(BOK);
    botones->addWidget(BitBtn1);
    todo->addLayout(botones);
    connect(BOK, &QPushButton::clicked, this, &FormaModal::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &FormaModal::reject);
    // Both groups start at item 0, A4 and the upright sheet, so the caption always has a sheet to
    // name.
    RGPapel->SetItemIndex(0);
    RGOrienta->SetItemIndex(0);
    connect(RGPapel, &GrupoRadio::Cambio, this, [this] { PonTitulo(); });
    connect(RGOrienta, &GrupoRadio::Cambio, this, [this] { PonTitulo(); });
    // The caption as it stands now is the base; PonTitulo appends the sheet to it.
    titulo_ = windowTitle();
    PonTitulo();
}

void TFormConfImp::changeEvent(QEvent *e)
{
    // A caption set from outside (the translation) is the new beginning.
    if (e->type() == QEvent::WindowTitleChange && !poniendo_) {
        titulo_ = windowTitle();
        PonTitulo();
    }
    FormaModal::changeEvent(e);
}

void TFormConfImp::showEvent(QShowEvent *e)
{
    // The choice offered and its words as translated.
    PonTitulo();
    FormaModal::showEvent(e);
}

void TFormConfImp::PonTitulo()
{
    namespace t = txt::ConfImp;
    // Needed because setWindowTitle in the constructor reaches changeEvent and so this method
    // before either group exists; both pointers start null.
    if (!RGPapel || !RGOrienta) return;
    QString hoja;
    // With no paper item checked, hoja starts empty and only the orientation word is added.
    if (const QRadioButton *papel = RGPapel->Item(RGPapel->ItemIndex())) hoja = papel->text();
    const int orienta = RGOrienta->ItemIndex();
    if (orienta >= 0) {
        if (!hoja.isEmpty()) hoja += QLatin1Char(' ');
        // Index 1 is the lying sheet and reads as horizontal; index 0 reads as vertical.
        hoja += Mensaje(orienta == 1 ? t::SHorizontal : t::SVertical);
    }
    QString titulo = titulo_;
    // A space joins caption and sheet only when the caption lacks a trailing one and there is a
    // sheet, so "Imprimir en " plus "A4 vertical" gets no double space.
    if (!titulo.isEmpty() && !titulo.endsWith(QLatin1Char(' ')) && !hoja.isEmpty())
        titulo += QLatin1Char(' ');
    // Without this flag changeEvent would take the composed caption as the base, and the sheet
    // would be appended once more on every change.
    poniendo_ = true;
    setWindowTitle(titulo + hoja);
    poniendo_ = false;
}
