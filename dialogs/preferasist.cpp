/*
 * The preference wizard's dialog: a group of six kinds of condition, a from/to hour range, and day
 * choices (all days, a number of days, or single weekdays). Beside them is a sample memo that the
 * editor fills and takes back. The click handlers keep the three ways of choosing days exclusive
 * of each other. Each "Añadir" checks the boxes, appends one item per chosen day, then passes the
 * sample through TextoAPref and PrefATexto. OK closes only when the memo passes its save checks
 * and TextoPrefLegible reads it. FormPrefAsist points at the dialog from construction until its
 * destructor.
 */
#include "dialogs/preferasist.h"

#include "core/horas.h"
#include "core/modelo.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "dialogs/preferasist_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "ui/ayuda.h"
#include "ui/giro.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <string>

TFormPrefAsist *FormPrefAsist = nullptr;

namespace {
// Indexed by the checked radio id, so item 1 (the default FormCreate sets) gives 'x'; the trailing
// NUL is never indexed because ids stop at 5.
constexpr char kCodigos[] = "zxpado";
// Paired with dias_ by index: dias_[0] (Monday) gives 'L', dias_[2] gives 'X'.
constexpr char kLetras[] = "LMXJVSD";

// Warns, then puts the focus back on the offending box; only a line edit gets its text selected,
// the memo does not.
void Avisa(const QString &texto, QWidget *caja)
{
    plat::Ui().Caja(texto, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    caja->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(caja)) l->selectAll();
}
} // namespace

TFormPrefAsist::TFormPrefAsist(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::PrefAsist;
    setObjectName(QStringLiteral("FormPrefAsist"));
    PonContextoAyuda(this, 6054);
    setWindowTitle(Mensaje(t::FormPrefAsist));
    // A dialog frame without the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *todo = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    todo->addLayout(arriba);

    RGTipo = Nombra(new QGroupBox(this), t::RGTipo);
    auto *tipos = new QVBoxLayout(RGTipo);
    grupoTipo = new QButtonGroup(this);
    const TextoDef *items[6] = {&t::RGTipo0, &t::RGTipo1, &t::RGTipo2, &t::RGTipo3, &t::RGTipo4, &t::RGTipo5};
    for (int i = 0; i < 6; ++i) {
        RGTipoItem[i] = Nombra(new QRadioButton(RGTipo), *items[i]);
        // The button's id is the index TipoElegido returns and kCodigos reads.
        grupoTipo->addButton(RGTipoItem[i], i);
        tipos->addWidget(RGTipoItem[i]);
    }
    arriba->addWidget(RGTipo);

    auto *derecha = new QVBoxLayout;
    arriba->addLayout(derecha);
    GBHoras = Nombra(new QGroupBox(this), t::GBHoras);
    auto *horas = new QHBoxLayout(GBHoras);
    LDesde = Nombra(new QLabel(GBHoras), t::LDesde);
    EdDesde = new QLineEdit(GBHoras);
    EdDesde->setObjectName(QStringLiteral("EdDesde"));
    LHasta = Nombra(new QLabel(GBHoras), t::LHasta);
    EdHasta = new QLineEdit(GBHoras);
    EdHasta->setObjectName(QStringLiteral("EdHasta"));
    // Three characters hold two digits and an optional '½', the most the hour pattern in
    // CajasValidas accepts.
    for (QLineEdit *e : {EdDesde, EdHasta}) {
        e->setMaxLength(3);
        e->setMaximumWidth(48);
    }
    LDesde->setBuddy(EdDesde);
    LHasta->setBuddy(EdHasta);
    horas->addWidget(LDesde);
    horas->addWidget(EdDesde);
    horas->addSpacing(12);
    horas->addWidget(LHasta);
    horas->addWidget(EdHasta);
    horas->addStretch();
    derecha->addWidget(GBHoras);

    GBDias = Nombra(new QGroupBox(this), t::GBDias);
    auto *dias = new QGridLayout(GBDias);
    CBTodosDias = Nombra(new QCheckBox(GBDias), t::CBTodosDias);
    dias->addWidget(CBTodosDias, 0, 0, 1, 2);
    const TextoDef *nombres[7] = {&t::CBLunes,   &t::CBMartes, &t::CBMierc,  &t::CBJueves,
                                  &t::CBViernes, &t::CBSabado, &t::CBDomingo};
    for (int d = 0; d < 7; ++d) {
        dias_[d] = Nombra(new QCheckBox(GBDias), *nombres[d]);
        // Monday to Thursday fill column 0 and the rest fill column 1, in rows 1 to 4 under "all
        // days"; Saturday (d=5) lands in row 2, column 1. The count row goes in row 5.
        dias->addWidget(dias_[d], 1 + d % 4, d / 4);
    }
    // The named members alias the array entries, so handlers may use either.
    CBLunes = dias_[0];
    CBMartes = dias_[1];
    CBMierc = dias_[2];
    CBJueves = dias_[3];
    CBViernes = dias_[4];
    CBSabado = dias_[5];
    CBDomingo = dias_[6];
    CBNumDias = Nombra(new QCheckBox(GBDias), t::CBNumDias);
    EdNumDias = new QLineEdit(GBDias);
    EdNumDias->setObjectName(QStringLiteral("EdNumDias"));
    // One character matches the single-digit check in CajasValidas.
    EdNumDias->setMaxLength(1);
    EdNumDias->setMaximumWidth(32);
    auto *num = new QHBoxLayout;
    num->addWidget(CBNumDias);
    num->addWidget(EdNumDias);
    num->addStretch();
    dias->addLayout(num, 5, 0, 1, 2);
    derecha->addWidget(GBDias);

    auto *muestra = new QHBoxLayout;
    todo->addLayout(muestra);
    EdMuestra = new Memo(this);
    EdMuestra->setObjectName(QStringLiteral("EdMuestra"));
    // The sample becomes the conditions of the data file.
    dialogo::CajaGuardable(EdMuestra, {99});
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    EdMuestra->setFont(mono);
    // Four text lines plus 12 pixels of frame in height, and room for 34 monospace characters in
    // width.
    EdMuestra->setFixedHeight(QFontMetrics(mono).lineSpacing() * 4 + 12);
    EdMuestra->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QLatin1Char('x')) * 34);
    muestra->addWidget(EdMuestra, 1);
    auto *anadir = new QVBoxLayout;
    BAnadir = Nombra(new QPushButton(this), t::BAnadir);
    BBorrar = Nombra(new QPushButton(this), t::BBorrar);
    anadir->addWidget(BAnadir);
    anadir->addWidget(BBorrar);
    anadir->addStretch();
    muestra->addLayout(anadir);

    auto *botones = new QHBoxLayout;
    todo->addLayout(botones);
    botones->addStretch();
    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    BOK->setDefault(true);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);

    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    connect(BAnadir, &QPushButton::clicked, this, [this] { BAnadirClick(); });
    connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(CBTodosDias, &QCheckBox::clicked, this, [this] { CBTodosDiasClick(); });
    connect(CBNumDias, &QCheckBox::clicked, this, [this] { CBNumDiasClick(); });
    for (QCheckBox *d : dias_)
        connect(d, &QCheckBox::clicked, this, [this, d] { CBLunesClick(d); });

    // Set before FormCreate, which needs all widgets already built.
    FormPrefAsist = this;
    FormCreate();
}

TFormPrefAsist::~TFormPrefAsist()
{
    if (FormPrefAsist == this) FormPrefAsist = nullptr;
}

void TFormPrefAsist::FormCreate()
{
    // Defaults: kind item 1, hours 0 to NHoras, all days, and a count of 6 with its box disabled
    // until the count is chosen.
    PonTipo(1);
    EdDesde->setText(QStringLiteral("0"));
    EdHasta->setText(QString::number(NHoras));
    CBTodosDias->setChecked(true);
    EdNumDias->setText(QStringLiteral("6"));
    EdNumDias->setEnabled(false);
    for (int d = 0; d < 7; ++d)
        dias_[d]->setVisible(d < NDias);
}

int TFormPrefAsist::TipoElegido() const
{
    return grupoTipo->checkedId();
}

void TFormPrefAsist::PonTipo(int indice)
{
    // An index with no button changes nothing.
    if (QAbstractButton *b = grupoTipo->button(indice)) b->setChecked(true);
}

void TFormPrefAsist::CBTodosDiasClick()
{
    // Unchecking "all days" leaves every box as it is; only checking it clears the weekdays and
    // the count.
    if (!CBTodosDias->isChecked()) return;
    for (QCheckBox *d : dias_)
        d->setChecked(false);
    CBNumDias->setChecked(false);
    EdNumDias->setEnabled(false);
}

void TFormPrefAsist::CBNumDiasClick()
{
    // Checking the count clears the other day choices; unchecking it only disables its box.
    if (CBNumDias->isChecked()) {
        CBTodosDias->setChecked(false);
        for (QCheckBox *d : dias_)
            d->setChecked(false);
    }
    EdNumDias->setEnabled(CBNumDias->isChecked());
}

void TFormPrefAsist::CBLunesClick(QCheckBox *dia)
{
    // Only checking a weekday clears "all days" and the count; other weekdays stay checked.
    if (!dia->isChecked()) return;
    CBTodosDias->setChecked(false);
    CBNumDias->setChecked(false);
    EdNumDias->setEnabled(false);
}

QString TFormPrefAsist::Muestra() const
{
    return EdMuestra->TextoCRLF();
}

void TFormPrefAsist::PonMuestra(const QString &texto)
{
    EdMuestra->PonTextoCRLF(texto);
}

bool TFormPrefAsist::CajasValidas()
{
    // The reading of an item would take a letter for no hour and a day
    // count beyond the week for every day, and hold an hour past the last
    // at the last: the condition added would not be the one chosen.
    static const QRegularExpression hora(QStringLiteral("^\\d{0,2}\u00BD?$"));
    for (QLineEdit *caja : {EdDesde, EdHasta}) {
        const QString t = caja->text().trimmed();
        if (t.isEmpty() || !hora.match(t).hasMatch() ||
            CuentaMediasHoras(plat::AAnsi(t).c_str()) > 2 * NHoras) {
            Avisa(MensajeF(txt::Otros::SAsistHoraMal, {t, NHoras}), caja);
            return false;
        }
    }
    // A range from a later hour to an earlier one would be read turned
    // round: another condition than the one typed.
    const QString desde = EdDesde->text().trimmed(), hasta = EdHasta->text().trimmed();
    // RangoAceptable gets both half-hour counts, the message and the box to focus on refusal.
    if (!RangoAceptable(CuentaMediasHoras(plat::AAnsi(desde).c_str()),
                        CuentaMediasHoras(plat::AAnsi(hasta).c_str()),
                        MensajeF(txt::Otros::SAsistHorasInvertidas, {desde, hasta}), EdHasta))
        return false;
    // The count box is checked only when the count is the choice; with all days or single weekdays
    // the hours alone suffice.
    if (CBTodosDias->isChecked() || !CBNumDias->isChecked()) return true;
    const QString n = EdNumDias->text().trimmed();
    bool numero = false;
    const int dias = n.toInt(&numero);
    // The count must be one digit from 1 to NDias; with NDias 5, the default "6" is refused once
    // the count is chosen.
    if (!numero || n.size() != 1 || dias < 1 || dias > NDias) {
        Avisa(MensajeF(txt::Otros::SAsistNumDiasMal, {n, NDias}), EdNumDias);
        return false;
    }
    return true;
}

void TFormPrefAsist::BAnadirClick()
{
    const bool algunDia =
        std::any_of(std::begin(dias_), std::end(dias_), [](QCheckBox *d) { return d->isChecked(); });
    // With no day choice there is nothing to add, so the boxes are not checked, although the
    // sample is still rewritten below.
    if ((CBTodosDias->isChecked() || CBNumDias->isChecked() || algunDia) && !CajasValidas()) return;
    std::string muestra = plat::AAnsi(Muestra());
    const int tipo = TipoElegido();
    // No kind chosen (id -1) gives an item without a code letter.
    const std::string codigo = tipo >= 0 && tipo < 6 ? std::string(1, kCodigos[tipo]) : std::string();
    // The raw box texts form the range: kind 'x' with hours 2 and 5 gives "(2,5)", so Monday and
    // Wednesday append "Lx(2,5),Xx(2,5)", a count of 3 appends "3x(2,5)" and all days "x(2,5)".
    const std::string rango = "(" + plat::AAnsi(EdDesde->text()) + "," + plat::AAnsi(EdHasta->text()) + ")";
    auto item = [&](const std::string &prefijo) {
        // A comma goes in only after existing text, so an empty sample starts without one.
        if (!muestra.empty()) muestra += ",";
        muestra += prefijo + codigo + rango;
    };
    if (CBTodosDias->isChecked())
        item({});
    else if (CBNumDias->isChecked())
        item(plat::AAnsi(EdNumDias->text()));
    else
        for (int d = 0; d < 7; ++d)
            if (dias_[d]->isChecked()) item(std::string(1, kLetras[d]));
    // Read and written again: the sample stays in the form the editor
    // stores, and what cannot be read is dropped at once.
    char codigos[kAnchoPref];
    TextoAPref(codigos, muestra.data());
    PonMuestra(plat::DesdeAnsi(PrefATexto(codigos)));
}

void TFormPrefAsist::BOKClick()
{
    // Applies the mark set on EdMuestra (length and letters); on refusal the memo has already been
    // warned about and focused.
    if (!dialogo::GuardablesAhora(EdMuestra)) return;
    const std::string muestra = plat::AAnsi(Muestra());
    // A sample the conversion cannot read whole is refused and the dialog stays.
    if (!TextoPrefLegible(muestra.c_str())) {
        Avisa(MensajeF(txt::Otros::SAsistMuestraMal, {Muestra()}), EdMuestra);
        return;
    }
    // The caller takes the sample back through Muestra.
    done(plat::RespOk);
}

void TFormPrefAsist::BBorrarClick()
{
    // Only the sample is emptied; the kind, hours and days stay chosen.
    EdMuestra->clear();
}

void TFormPrefAsist::keyPressEvent(QKeyEvent *e)
{
    // Escape presses "Borrar", as its cancel role says: the sample is emptied
    // and the wizard stays.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BBorrar->click();
        e->accept();
        return;
    }
    // Every other key keeps FormaModal's handling.
    FormaModal::keyPressEvent(e);
}
