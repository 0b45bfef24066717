/*
 * Builds and runs the room picker. The constructor lays out the two reason labels, the any-room
 * box with its label, the room list and the buttons, then records itself in FormSelecAula.
 * Pregunta fills the window from a question and hides OK when no room is offered.
 * CBCualquieraClick shows the list only while the box is clear and OK is visible. Elige runs a
 * modal window centred on its screen and returns the result code, the box state and the room text.
 */
#include "solution/selecaula.h"

#include "core/textos.h"
#include "solution/selecaula_textos.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormSelecAula *FormSelecAula = nullptr;

TFormSelecAula::TFormSelecAula(QWidget *padre) : FormaModal(padre)
{
    setObjectName(QStringLiteral("FormSelecAula"));
    setWindowTitle(Mensaje(txt::SelecAula::FormSelecAula));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *todo = new QVBoxLayout(this);
    // A dialog's border: the window takes the size of what it shows.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    labAulaActual = new QLabel(this);
    labAulaActual->setObjectName(QStringLiteral("labAulaActual"));
    NoTraducir(labAulaActual);
    QFont negrita = labAulaActual->font();
    negrita.setBold(true);
    labAulaActual->setFont(negrita);
    labAulaActual->setWordWrap(true);
    todo->addWidget(labAulaActual);
    labAulasDisp = new QLabel(this);
    labAulasDisp->setObjectName(QStringLiteral("labAulasDisp"));
    NoTraducir(labAulasDisp);
    labAulasDisp->setWordWrap(true);
    // Wrapped text gets at least 360 pixels, so the fixed-size window does not shrink to a narrow
    // column.
    labAulasDisp->setMinimumWidth(360);
    todo->addWidget(labAulasDisp);

    auto *cualquiera = new QHBoxLayout;
    todo->addLayout(cualquiera);
    CBCualquiera = new QCheckBox(this);
    CBCualquiera->setObjectName(QStringLiteral("CBCualquiera"));
    cualquiera->addWidget(CBCualquiera);
    // The caption is a separate label rather than the box's own text; eventFilter makes a click on
    // it act on the box.
    LCualquiera = Nombra(new QLabel(this), txt::SelecAula::LCualquiera);
    LCualquiera->setBuddy(CBCualquiera);
    cualquiera->addWidget(LCualquiera, 1);

    LEscriba = Nombra(new QLabel(this), txt::SelecAula::LEscriba);
    todo->addWidget(LEscriba);
    auto *aula = new QHBoxLayout;
    todo->addLayout(aula);
    LAula = Nombra(new QLabel(this), txt::SelecAula::LAula);
    aula->addWidget(LAula);
    CBAula = new QComboBox(this);
    CBAula->setObjectName(QStringLiteral("CBAula"));
    CBAula->setMinimumContentsLength(10);
    LAula->setBuddy(CBAula);
    aula->addWidget(CBAula, 1);
    todo->addStretch();

    auto *botones = new QHBoxLayout;
    todo->addLayout(botones);
    botones->addStretch();
    BOK = Nombra(new QPushButton(this), txt::SelecAula::BOK);
    BOK->setDefault(true);
    BCancelar = Nombra(new QPushButton(this), txt::SelecAula::BCancelar);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    connect(BOK, &QPushButton::clicked, this, [this] { done(plat::RespOk); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    // A click on the label ticks the box as a click on the box does.
    LCualquiera->installEventFilter(this);
    connect(CBCualquiera, &QCheckBox::clicked, this, [this] { CBCualquieraClick(); });

    // setChecked emits no clicked signal, so the list's visibility is applied by hand.
    CBCualquiera->setChecked(CualquierAula != 0);
    CBCualquieraClick();
    // The destructor clears this pointer only while it still points here.
    FormSelecAula = this;
}

TFormSelecAula::~TFormSelecAula()
{
    if (FormSelecAula == this) FormSelecAula = nullptr;
}

void TFormSelecAula::CBCualquieraClick()
{
    // Without candidates (no OK) there is no list to show.
    const bool lista = !CBCualquiera->isChecked() && BOK->isVisibleTo(this);
    LEscriba->setVisible(lista);
    LAula->setVisible(lista);
    CBAula->setVisible(lista);
}

void TFormSelecAula::Pregunta(const PreguntaAula &p)
{
    labAulaActual->setText(p.Encabezado);
    labAulasDisp->setText(p.Disponibles);
    // As in the constructor, the later CBCualquieraClick call is what applies this state.
    CBCualquiera->setChecked(p.Cualquiera);
    CBAula->clear();
    CBAula->addItems(p.Aulas);
    if (!p.Aulas.isEmpty()) CBAula->setCurrentIndex(0);
    const bool hay = !p.Aulas.isEmpty();
    BOK->setVisible(hay);
    // With rooms, Enter accepts; without, Enter cancels, since OK is hidden.
    BOK->setDefault(hay);
    BCancelar->setDefault(!hay);
    CBCualquieraClick();
}

bool TFormSelecAula::eventFilter(QObject *o, QEvent *e)
{
    if (o == LCualquiera && e->type() == QEvent::MouseButtonRelease) {
        // click() toggles the box and emits clicked, which runs CBCualquieraClick; returning true
        // consumes the release.
        CBCualquiera->click();
        return true;
    }
    return FormaModal::eventFilter(o, e);
}

RespuestaAula SelectorAulaVentana::Elige(const PreguntaAula &p)
{
    // The owner may be null when neither window exists.
    QWidget *dueno = PrincipalInstalada() ? PrincipalInstalada()->Ventana() : QApplication::activeWindow();
    TFormSelecAula ventana(dueno);
    TraduceForm(&ventana);
    ventana.Pregunta(p);
    // The size is settled first, so the centring uses the final rectangle.
    ventana.adjustSize();
    if (const QScreen *pantalla = ventana.screen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    RespuestaAula r;
    // done(RespOk) or done(RespCancelar) from the buttons sets this code.
    r.Resultado = ventana.exec();
    // Both are read whatever the result; with an empty list the room text is empty.
    r.Cualquiera = ventana.CBCualquiera->isChecked();
    r.Aula = ventana.CBAula->currentText();
    return r;
}
