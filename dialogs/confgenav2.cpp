/*
 * Edits the weight-set rows of the data module's TablaConfGen in a dialog with a description box,
 * one spin box for each of the five weight fields, and a six-button navigator. Muestra copies the
 * current row into the widgets while mostrando_ is set, so the spin boxes' change signals do not
 * write back. Cambia puts the row in edit state and writes one field, and Guarda writes the
 * description and posts any pending edit or insert. Navigating, OK and closing each go through
 * Guarda first, and a failed save leaves the dialog open on the same row. The constructor opens
 * the table and makes current the first row whose weights equal those in force.
 */
#include "dialogs/confgenav2.h"

#include "core/config.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dialogs/confgenav2_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/traduccion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The width of DESCRIP in confgen.DBF.
constexpr int kLargoDescripcion = 200;

// Index i ties the i-th spin box and label to one field. The constructor compares the fields in
// this order against PesoHuecos, PesoProhib, PesoPrefer, PesoAlter and PesoPonder.
const char *const kCampos[] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};

// Shows a table error's text in a message box with only an OK button.
void Avisa(const plat::ErrorTabla &e)
{
    plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
}

} // namespace

TFormConfGenAv2::TFormConfGenAv2(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("FormConfGenAv2"));
    setWindowTitle(Mensaje(txt::ConfGenAv2::FormConfGenAv2));

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Nombra(new QLabel(this), txt::ConfGenAv2::LDescripcion));
    wwDBEdit1 = new Memo(this);
    wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
    dialogo::CajaGuardable(wwDBEdit1, {kLargoDescripcion, true, dialogo::Archivo::Tablas});
    wwDBEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    wwDBEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wwDBEdit1->setFixedHeight(wwDBEdit1->fontMetrics().lineSpacing() * 4 + 10);
    todo->addWidget(wwDBEdit1);

    auto *pesos = new QGridLayout;
    todo->addLayout(pesos);
    const TextoDef *etiquetas[] = {&txt::ConfGenAv2::LHuecos, &txt::ConfGenAv2::LProhibiciones,
                                   &txt::ConfGenAv2::LPreferencias, &txt::ConfGenAv2::LAlternancia,
                                   &txt::ConfGenAv2::LPonderacion};
    QSpinBox **spins[] = {&wwDBSpinEdit1, &wwDBSpinEdit2, &wwDBSpinEdit3, &wwDBSpinEdit4, &wwDBSpinEdit5};
    for (int i = 0; i < 5; ++i) {
        pesos->addWidget(Nombra(new QLabel(this), *etiquetas[i]), i, 0);
        // Builds each spin box straight into its member through the pointer table, so after the
        // loop wwDBSpinEdit1 to 5 are set in kCampos order.
        QSpinBox *s = *spins[i] = new QSpinBox(this);
        s->setObjectName(QStringLiteral("wwDBSpinEdit%1").arg(i + 1));
        s->setRange(0, 100);
        pesos->addWidget(s, i, 1);
        const char *campo = kCampos[i];
        // campo points into the static kCampos array, so it stays valid for the connection's life.
        // Values set by Muestra reach Cambia but are dropped there while mostrando_ is set.
        connect(s, &QSpinBox::valueChanged, this, [this, campo](int v) { Cambia(campo, v); });
    }
    auto *nota = Nombra(new QLabel(this), txt::ConfGenAv2::LNota);
    nota->setWordWrap(true);
    // The note spans the five weight rows in the third column, and that column takes all the extra
    // width.
    pesos->addWidget(nota, 0, 2, 5, 1, Qt::AlignTop);
    pesos->setColumnStretch(2, 1);

    auto *abajo = new QHBoxLayout;
    todo->addLayout(abajo);
    // Six buttons; Navega receives the pressed button's index, as the header lists them.
    wwDBNavigator1 = CreaNavegador(this, QStringLiteral("wwDBNavigator1"), 6, [this](int b) { Navega(b); });
    abajo->addWidget(wwDBNavigator1);
    abajo->addStretch();
    BOK = Nombra(new QPushButton(this), txt::ConfGenAv2::BOK);
    BOK->setDefault(true);
    abajo->addWidget(BOK);
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    resize(480, sizeHint().height());

    // Without a data module there is no table, and Muestra leaves every field empty and disabled.
    if (plat::Tabla *t = Tabla()) {
        try {
            if (!t->Active()) t->Open();
            // The set in force, where the table holds it.
            t->First();
            // Stops on the first row whose five fields all match the weights in force, which
            // leaves the cursor there. For example, with weights in force 5,3,2,1,4, a row holding
            // 5,3,2,1,0 is skipped.
            for (; !t->Eof(); t->Next()) {
                const std::int32_t pesos[] = {PesoHuecos, PesoProhib, PesoPrefer, PesoAlter, PesoPonder};
                bool igual = true;
                for (int i = 0; i < 5 && igual; ++i)
                    igual = t->FieldByName(QLatin1String(kCampos[i])).AsInteger() == pesos[i];
                if (igual) break;
            }
            // No row matched, so the scan ended at Eof; the first row becomes current instead.
            if (t->Eof()) t->First();
        } catch (const plat::ErrorTabla &e) {
            Avisa(e);
        }
    }
    // Runs even after a table error, so the widgets show whatever row the cursor is on, or
    // nothing.
    Muestra();
}

plat::Tabla *TFormConfGenAv2::Tabla() const
{
    return DataMod ? &DataMod->TablaConfGen : nullptr;
}

void TFormConfGenAv2::Muestra()
{
    // Raised so the setValue calls below do not call Cambia and put an unchanged row into edit
    // state.
    mostrando_ = true;
    plat::Tabla *t = Tabla();
    // A row exists when the table is open and is either non-empty or holding a row being inserted,
    // which covers an appended row in an empty table.
    const bool fila = t && t->Active() && (!t->IsEmpty() || t->State() == plat::EstadoTabla::Insercion);
    wwDBEdit1->setPlainText(fila ? t->FieldByName(QStringLiteral("DESCRIP")).AsString() : QString());
    QSpinBox *spins[] = {wwDBSpinEdit1, wwDBSpinEdit2, wwDBSpinEdit3, wwDBSpinEdit4, wwDBSpinEdit5};
    for (int i = 0; i < 5; ++i) {
        spins[i]->setValue(fila ? t->FieldByName(QLatin1String(kCampos[i])).AsInteger() : 0);
        spins[i]->setEnabled(fila);
    }
    wwDBEdit1->setEnabled(fila);
    mostrando_ = false;
}

void TFormConfGenAv2::Cambia(const char *campo, const QVariant &valor)
{
    plat::Tabla *t = Tabla();
    // Ignores changes made by Muestra and changes made while no table is open.
    if (mostrando_ || !t || !t->Active()) return;
    try {
        // Only a browsed row is switched to Edit; a row already being edited or inserted takes the
        // value as it stands.
        if (t->State() == plat::EstadoTabla::Consulta) t->Edit();
        t->FieldByName(QLatin1String(campo)).SetValue(valor);
    } catch (const plat::ErrorTabla &e) {
        Avisa(e);
    }
}

bool TFormConfGenAv2::Guarda()
{
    plat::Tabla *t = Tabla();
    if (!t || !t->Active()) return true;
    // The description reaches its row as the row is posted or left, once
    // the table can keep it (one line of the table); else it stays typed.
    if (!dialogo::GuardablesAhora(this)) return false;
    const bool fila = !t->IsEmpty() || t->State() == plat::EstadoTabla::Insercion;
    // The field holds one line, so each line break becomes a space: "a\nb" is written as "a b".
    const QString descripcion = wwDBEdit1->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Writes only a changed description, so an unchanged browsed row is not put into edit state.
    if (fila && descripcion != t->FieldByName(QStringLiteral("DESCRIP")).AsString())
        Cambia("DESCRIP", descripcion);
    try {
        // A row that is only being browsed is not posted.
        if (t->State() == plat::EstadoTabla::Edicion || t->State() == plat::EstadoTabla::Insercion) t->Post();
    } catch (const plat::ErrorTabla &e) {
        Avisa(e);
        // False tells the caller to keep the dialog open and the cursor where it is.
        return false;
    }
    return true;
}

void TFormConfGenAv2::Navega(int boton)
{
    plat::Tabla *t = Tabla();
    if (!t || !t->Active()) return;
    try {
        switch (boton) {
        case kNavInsertar:
            // The row being typed is posted before a new one is appended. If that fails, no row is
            // added.
            if (!Guarda()) return;
            t->Append();
            break;
        case kNavBorrar:
            // An empty table has nothing to delete.
            if (t->IsEmpty()) return;
            if (plat::Ui().Caja(Mensaje(txt::Otros::SBorrarRegistro), TituloAdvertencia,
                                plat::Icono::Pregunta, plat::Botones::SiNo) != plat::RespSi)
                return;
            // A new row never posted is dropped with Cancel rather than deleted.
            if (t->State() == plat::EstadoTabla::Insercion)
                t->Cancel();
            else
                t->Delete();
            break;
        default:
            // Moving posts the row: what is typed is checked first.
            if (!Guarda()) return;
            MueveCursor(*t, boton);
        }
    } catch (const plat::ErrorTabla &e) {
        Avisa(e);
    }
    // Reached after every button and after a caught error, so the widgets match the row the cursor
    // ended on.
    Muestra();
}

void TFormConfGenAv2::BOKClick()
{
    // The dialog closes only once the row has been saved; otherwise it stays open with the error
    // shown.
    if (Guarda()) done(plat::RespOk);
}

// Escape and the close box come here; a save that fails keeps the dialog open.
void TFormConfGenAv2::reject()
{
    // Closing the window keeps what was typed, as OK does.
    if (Guarda()) QDialog::reject();
}
