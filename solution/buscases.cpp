/*
 * Builds and runs the find-session dialog. The constructor lays out four search combos (subject,
 * teacher, group, room), each bound to a list table of DataMod, then a length edit with a G/B type
 * combo beside it, then OK and Cancel buttons that end the modal run with RespOk or RespCancelar.
 * The finished window registers itself in FormBuscarSesion. PreguntaSesionEscrita makes the dialog
 * on its own stack, translates, sizes and centres it, and runs it with the subject combo first.
 * Only on RespOk does it copy the cut and trimmed texts into SesionEscrita; the type combo is
 * never read.
 */
#include "solution/buscases.h"

#include "core/modulo.h"
#include "core/textos.h"
#include "engine/edicion.h"
#include "solution/buscases_textos.h"
#include "ui/combobusqueda.h"
#include "ui/foco.h"
#include "ui/mascara.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Set as the constructor's last step; the destructor clears it only while it still names that
// window, so destroying an older dialog cannot clear a newer one.
TFormBuscarSesion *FormBuscarSesion = nullptr;

TFormBuscarSesion::TFormBuscarSesion(QWidget *padre) : FormaModal(padre)
{
    namespace t = txt::BuscarSesion;
    setObjectName(QStringLiteral("FormBuscarSesion"));
    setWindowTitle(t::FormBuscarSesion.Defecto());
    // Only a title bar and a close button, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *todo = new QVBoxLayout(this);
    LBuscar = Nombra(new QLabel(this), t::LBuscar);
    todo->addWidget(LBuscar);
    auto *rejilla = new QGridLayout;
    // Column 1 holds the combos and takes all spare width, so the labels in column 0 keep their
    // natural size.
    rejilla->setColumnStretch(1, 1);
    todo->addLayout(rejilla);

    // The lists of the data set, as the data-entry window keeps them.
    auto lista = [](plat::Tabla TDataMod::*tabla) -> plat::Tabla * {
        // With no data module the combo is given a null table.
        if (!DataMod) return nullptr;
        // The member pointer picks which of DataMod's tables this row lists.
        plat::Tabla &t = DataMod->*tabla;
        try {
            // A closed table is opened here. A failure to open is swallowed and the table is still
            // returned, closed.
            if (!t.Active()) t.Open();
        } catch (const plat::ErrorTabla &) {
            // Without the working tables the texts can still be typed.
        }
        return &t;
    };
    // One grid row: the members that receive its label and combo, the label text, the combo's
    // object name, its list table, the list's title, and the columns shown in its drop-down list.
    struct Busqueda
    {
        QLabel *TFormBuscarSesion::*etiqueta;
        const TextoDef &texto;
        ComboBusqueda *TFormBuscarSesion::*combo;
        const char *nombre;
        plat::Tabla TDataMod::*tabla;
        const TextoDef &titulo;
        // Each column is a field name, an empty second value and a number; for example, the
        // subject list shows ABREV with 4 and NOMBRE with 40.
        std::vector<ColumnaTabla> columnas;
    };
    namespace o = txt::Otros;
    // The rows in grid order. The group list has four columns and the other lists have two.
    const Busqueda busquedas[] = {
        {&TFormBuscarSesion::LAsig,
         t::LAsig,
         &TFormBuscarSesion::wwDBLookupComboDlgNomAsg,
         "wwDBLookupComboDlgNomAsg",
         &TDataMod::TablaNomAsgList,
         o::SListaNomAsig,
         {{"ABREV", {}, 4}, {"NOMBRE", {}, 40}}},
        {&TFormBuscarSesion::LProf,
         t::LProf,
         &TFormBuscarSesion::wwDBLookupComboDlgProfes,
         "wwDBLookupComboDlgProfes",
         &TDataMod::TablaProfList,
         o::SListaProf,
         {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}}},
        {&TFormBuscarSesion::LGrup,
         t::LGrup,
         &TFormBuscarSesion::wwDBLookupComboDlgGrupos,
         "wwDBLookupComboDlgGrupos",
         &TDataMod::TablaGrupList,
         o::SListaGrup,
         {{"ABREV", {}, 4}, {"NIVEL", {}, 5}, {"CURSO", {}, 3}, {"GRUPO", {}, 1}}},
        {&TFormBuscarSesion::LAula,
         t::LAula,
         &TFormBuscarSesion::wwDBLookupComboDlgAulas,
         "wwDBLookupComboDlgAulas",
         &TDataMod::TablaAulaList,
         o::SListaAulas,
         {{"ABREV", {}, 10}, {"NOMBRE", {}, 40}}},
    };
    // Counts the rows laid out. It is 4 after the loop, which is the row the length edit takes.
    int fila = 0;
    for (const Busqueda &b : busquedas) {
        QLabel *l = Nombra(new QLabel(this), b.texto);
        auto *c = new ComboBusqueda(this);
        c->setObjectName(QLatin1String(b.nombre));
        // May be null when DataMod is missing.
        c->PonTablaLista(lista(b.tabla));
        // What is typed is matched against ABREV in every list.
        c->PonCampoBusqueda(QStringLiteral("ABREV"));
        c->PonColumnas(b.columnas);
        c->PonBuscarPor(true);
        c->PonTituloLista(Mensaje(b.titulo));
        // The label's mnemonic moves the focus to its combo.
        l->setBuddy(c);
        rejilla->addWidget(l, fila, 0);
        // Post-increment: the four rows are placed at 0 to 3.
        rejilla->addWidget(c, fila++, 1);
        // Stores the new widgets in the members the row names, which fills the public pointers
        // that PreguntaSesionEscrita reads.
        this->*b.etiqueta = l;
        this->*b.combo = c;
    }

    LSesion = Nombra(new QLabel(this), t::LSesion);
    EdSesion = new QLineEdit(this);
    EdSesion->setObjectName(QStringLiteral("EdSesion"));
    LSesion->setBuddy(EdSesion);
    LTipo = Nombra(new QLabel(this), t::LTipo);
    wwDBComboBoxTipo = new QComboBox(this);
    wwDBComboBoxTipo->setObjectName(QStringLiteral("wwDBComboBoxTipo"));
    // Editable, so the letter can be typed as well as picked.
    wwDBComboBoxTipo->setEditable(true);
    wwDBComboBoxTipo->addItems({QStringLiteral("G"), QStringLiteral("B")});
    // Index -1 makes the combo start empty rather than showing G.
    wwDBComboBoxTipo->setCurrentIndex(-1);
    // The validator built from the mask {G,B} checks what is typed into the combo's edit; the
    // validator is owned by the combo.
    wwDBComboBoxTipo->lineEdit()->setValidator(
        new ValidadorMascara(Mascara(QStringLiteral("{G,B}")), wwDBComboBoxTipo));
    LTipo->setBuddy(wwDBComboBoxTipo);
    auto *sesion = new QHBoxLayout;
    sesion->addWidget(EdSesion);
    sesion->addSpacing(12);
    sesion->addWidget(LTipo);
    sesion->addWidget(wwDBComboBoxTipo);
    sesion->addStretch(1);
    rejilla->addWidget(LSesion, fila, 0);
    rejilla->addLayout(sesion, fila, 1);
    // Caps the edit at 8 widths of the digit 0 in its own font; with a 7-pixel digit that is 56
    // pixels.
    EdSesion->setMaximumWidth(EdSesion->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);

    // Pushes the buttons to the bottom when the dialog is taller than its contents.
    todo->addStretch();
    auto *botones = new QHBoxLayout;
    todo->addLayout(botones);
    botones->addStretch();
    BOK = Nombra(new QPushButton(this), t::BOK);
    // Enter presses OK.
    BOK->setDefault(true);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    // The code passed to done is the answer that PreguntaSesionEscrita compares with RespOk.
    connect(BOK, &QPushButton::clicked, this, [this] { done(plat::RespOk); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    setMinimumWidth(380);
    // Registered only once the whole layout exists.
    FormBuscarSesion = this;
}

TFormBuscarSesion::~TFormBuscarSesion()
{
    if (FormBuscarSesion == this) FormBuscarSesion = nullptr;
}

int PreguntaSesionEscrita(QWidget *dueno)
{
    // Lives on the stack, so returning destroys it, and its destructor clears FormBuscarSesion.
    TFormBuscarSesion ventana(dueno);
    // Translated before adjustSize, so the size is worked out from the final texts.
    TraduceForm(&ventana);
    ventana.adjustSize();
    // Moves the window so its centre meets the centre of the available screen area. On a 1920x1040
    // area (centre 960,520), a 400x200 window (rect centre 199,99) goes to 761,421. With no screen
    // the window stays where it is.
    if (const QScreen *pantalla = ventana.screen())
        ventana.move(pantalla->availableGeometry().center() - ventana.rect().center());
    // The subject of the session looked for is typed first.
    if (EjecutaParaTeclear(&ventana, ventana.wwDBLookupComboDlgNomAsg) != plat::RespOk) return 0;
    // The text is cut to n characters first and trimmed afterwards; " 12345" with n = 4 becomes "
    // 123", then "123".
    auto texto = [](const QString &t, int n) { return t.left(n).trimmed(); };
    SesionEscrita.Asig = texto(ventana.wwDBLookupComboDlgNomAsg->Texto(), 10);
    SesionEscrita.Prof = texto(ventana.wwDBLookupComboDlgProfes->Texto(), 10);
    SesionEscrita.Grup = texto(ventana.wwDBLookupComboDlgGrupos->Texto(), 10);
    SesionEscrita.Aula = texto(ventana.wwDBLookupComboDlgAulas->Texto(), 10);
    // Only the first 4 characters of the length are kept, against 10 for each name.
    SesionEscrita.Sesion = texto(ventana.EdSesion->text(), 4);
    // SesionEscrita changes only on this path; every other answer returned 0 above.
    return 1;
}
