/*
 * Builds the permutation dialog as a column of four buttons made from one table. Each button
 * closes the modal dialog with its own result code. The global FormPermutar points at the dialog
 * from construction until that same dialog is destroyed.
 */
#include "solution/permutar.h"

#include "core/textos.h"
#include "solution/permutar_textos.h"
#include "ui/traduccion.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor of the dialog it names.
TFormPermutar *FormPermutar = nullptr;

TFormPermutar::TFormPermutar(QWidget *propietario) : FormaModal(propietario)
{
    namespace t = txt::Permutar;
    setObjectName(QStringLiteral("FormPermutar"));
    setWindowTitle(t::FormPermutar.Defecto());
    // A dialog frame without the frame's buttons: the four buttons end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    // Each row gives the member that receives the button, its text, its standard icon and the code
    // done() returns for it. The pointer-to-member lets one loop fill all four fields.
    struct Boton
    {
        QPushButton *TFormPermutar::*miembro;
        const TextoDef &texto;
        QStyle::StandardPixmap icono;
        int resultado;
    };
    const Boton botones[] = {
        {&TFormPermutar::BMarcar, t::BMarcar, QStyle::SP_DialogApplyButton, kPermutarMarcar},
        {&TFormPermutar::BPermutar, t::BPermutar, QStyle::SP_BrowserReload, plat::RespOk},
        {&TFormPermutar::BLimpiar, t::BLimpiar, QStyle::SP_DialogResetButton, kPermutarLimpiar},
        {&TFormPermutar::BCerrar, t::BCerrar, QStyle::SP_DialogCloseButton, plat::RespCancelar},
    };
    for (const Boton &b : botones) {
        QPushButton *p = Nombra(new QPushButton(this), b.texto);
        p->setIcon(style()->standardIcon(b.icono));
        // Buttons do not become default on focus. Only BMarcar is made default below, so Enter
        // presses it.
        p->setAutoDefault(false);
        p->setMinimumWidth(120);
        const int r = b.resultado;
        // r is captured by value because the table is local to the constructor.
        connect(p, &QPushButton::clicked, this, [this, r] { done(r); });
        v->addWidget(p);
        this->*b.miembro = p;
    }
    BMarcar->setDefault(true);
    FormPermutar = this;
}

TFormPermutar::~TFormPermutar()
{
    // Only the dialog the pointer names clears it. Destroying an older dialog after a newer one
    // was made therefore leaves the newer one reachable.
    if (FormPermutar == this) FormPermutar = nullptr;
}
