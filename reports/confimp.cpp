#include "reports/confimp.h"

#include "reports/gruporadio.h"
#include "reports/listados_textos.h"
#include "ui/traduccion.h"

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
    RGPapel->SetItemIndex(0);
    RGOrienta->SetItemIndex(0);
}
