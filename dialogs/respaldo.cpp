#include "dialogs/respaldo.h"

#include "core/modelo.h"
#include "core/principal.h"
#include "core/respaldo.h"
#include "core/textos.h"
#include "dialogs/respaldo_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "platform/rutas.h"
#include "ui/ayuda.h"
#include "ui/giro.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <cmath>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

TFormRespaldo *FormRespaldo = nullptr;

TFormRespaldo::TFormRespaldo(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::Respaldo;
    setObjectName(QStringLiteral("FormRespaldo"));
    PonContextoAyuda(this, 1075);
    setWindowTitle(Mensaje(t::FormRespaldo));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LNomberArchivo = Nombra(new QLabel(this), t::LNomberArchivo);
    LIntervalo = Nombra(new QLabel(this), t::LIntervalo);
    EdArchivo = new QLineEdit(this);
    EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
    // The name is kept in the configuration files' field of 256 bytes, and
    // a letter they cannot hold would name another file than the copy.
    dialogo::CajaGuardable(EdArchivo, {255, false, dialogo::Archivo::Configuracion});
    SpinIntervalo = new Giro(this);
    SpinIntervalo->setObjectName(QStringLiteral("SpinIntervalo"));
    SpinIntervalo->setRange(1, 100);
    SpinIntervalo->setSingleStep(1);
    SpinIntervalo->setValue(10);
    SpinIntervalo->setMaximumWidth(90);
    LNomberArchivo->setBuddy(EdArchivo);
    LIntervalo->setBuddy(SpinIntervalo);
    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    BOK->setDefault(true);

    auto *todo = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    f->addRow(LNomberArchivo, EdArchivo);
    f->addRow(LIntervalo, SpinIntervalo);
    todo->addLayout(f);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    todo->addLayout(botones);

    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    resize(380, sizeHint().height());
    FormRespaldo = this;
}

TFormRespaldo::~TFormRespaldo()
{
    if (FormRespaldo == this) FormRespaldo = nullptr;
}

void TFormRespaldo::BOKClick()
{
    if (!GirosAceptables(this) || !dialogo::GuardablesAhora(this)) return;
    // The autosave writes a file of this name in the current folder: an
    // empty name, "." or "..", or one with a folder in it is refused here,
    // where the user can still mend it.
    if (!plat::EsNombrePlano(EdArchivo->text().trimmed())) {
        plat::Ui().Caja(Mensaje(txt::Otros::SNombreRespaldoMal), TituloAtencion, plat::Icono::Exclamacion,
                        plat::Botones::Ok);
        EdArchivo->setFocus();
        EdArchivo->selectAll();
        return;
    }
    // Nor a name the autosave could not write: one too long for the folder,
    // or that of a file it would not replace (a data file, a link, a
    // folder...).
    const QString ruta = ArchivoRespaldo(EdArchivo->text().trimmed());
    if (const QString motivo = MotivoRespaldoOcupado(ruta); !motivo.isEmpty()) {
        plat::Ui().Caja(MensajeF(txt::Otros::SNombreRespaldoAjeno, {QDir::toNativeSeparators(ruta), motivo}),
                        TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        EdArchivo->setFocus();
        EdArchivo->selectAll();
        return;
    }
    done(plat::RespOk);
}

int EditaRespaldo(QWidget *owner)
{
    TFormRespaldo d(owner);
    TraduceForm(&d);
    d.SpinIntervalo->setValue(int(std::lround(MinutosRespaldo)));
    d.EdArchivo->setText(NombreRespaldo);
    if (const QScreen *pantalla = d.screen())
        d.move(pantalla->availableGeometry().center() - d.rect().center());
    const int r = d.exec();
    if (r == plat::RespOk) {
        MinutosRespaldo = d.SpinIntervalo->value();
        // OK took only a name the configuration files keep whole.
        FijaNombreRespaldo(d.EdArchivo->text().trimmed());
    }
    return r;
}
