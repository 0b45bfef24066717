/*
 * Builds the rooms version of the block-adding dialog: a form with the building and the pupils per
 * room is laid beside the base's count and prefix boxes, and the grid gets four room columns. Each
 * room row the base adds in a block takes its building and maximum of pupils from that form,
 * through ValoresBloque.
 */
#include "dialogs/anadiraulas.h"

#include "core/limites.h"
#include "dataentry/datos_textos.h"
#include "dialogs/anadirbloque_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/edicion_textos.h"
#include "platform/dbf/tabla.h"
#include "ui/ayuda.h"
#include "ui/giro.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TFormAnadirAulas *FormAnadirAulas = nullptr;

TFormAnadirAulas::TFormAnadirAulas(QWidget *owner) : FormaAnadirBloque(owner, false)
{
    namespace t = txt::AnadirAulas;
    setObjectName(QStringLiteral("FormAnadirAulas"));
    PonContextoAyuda(this, 4001);
    setWindowTitle(Mensaje(t::FormAnadirAulas));
    PonTextoComponente(LExplica, Mensaje(t::LExplica));
    PonTextoComponente(BOK, Mensaje(t::BOK));
    PonTextoComponente(BCancelar, Mensaje(t::BCancelar));
    PonTextoComponente(BAnadirBloque, Mensaje(t::BAnadirBloque));
    // DBGridAulas is only another name for the base's Grid, not a second grid.
    DBGridAulas = Grid;

    auto *esquema = new QWidget(this);
    auto *f = new QFormLayout(esquema);
    f->setContentsMargins(0, 0, 0, 0);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    LNumAulas = Nombra(new QLabel(esquema), t::LNumAulas);
    LEdificio = Nombra(new QLabel(esquema), t::LEdificio);
    LMaxAlumAula = Nombra(new QLabel(esquema), t::LMaxAlumAula);
    LAbrevAula = Nombra(new QLabel(esquema), t::LAbrevAula);
    LNombreAula = Nombra(new QLabel(esquema), t::LNombreAula);
    EdEdificio = new QLineEdit(esquema);
    EdEdificio->setObjectName(QStringLiteral("EdEdificio"));
    dialogo::CajaGuardable(EdEdificio, {1});
    EdEdificio->setMaximumWidth(40);
    EdMaxAlumAula = new Giro(esquema);
    EdMaxAlumAula->setObjectName(QStringLiteral("EdMaxAlumAula"));
    EdMaxAlumAula->setRange(0, 500);
    EdMaxAlumAula->setValue(40);
    // The count and prefix boxes are the base's own widgets; addRow moves them into this form so
    // they line up with the room fields.
    f->addRow(LNumAulas, EdNumProf);
    f->addRow(LEdificio, EdEdificio);
    f->addRow(LMaxAlumAula, EdMaxAlumAula);
    f->addRow(LAbrevAula, EdAbrevEmpieza);
    f->addRow(LNombreAula, EdNombreEmpieza);

    // Construye fills the prefix boxes (names start from the room word, abbreviations from "Au"),
    // copies the rooms into the list and binds the grid. The column editor and titles below need
    // the grid's columns, so they must come after it.
    Construye(esquema, Mensaje(txt::Otros::SAula), QStringLiteral("Au"),
              {{QStringLiteral("ABREV"), QString(), 10},
               {QStringLiteral("NOMBRE"), QString(), 30},
               {QStringLiteral("MAXALUM"), QString(), 6},
               {QStringLiteral("EDIFICIO"), QString(), 4}});
    // The pupils the rooms' tab takes.
    Grid->PonEditorNumero(QStringLiteral("MAXALUM"), 0, limites::kMaxCapacidad);
    Traduce();
    resize(688, 471);
    FormAnadirAulas = this;
}

TFormAnadirAulas::~TFormAnadirAulas()
{
    // Cleared only while it still points here, so a newer dialog's pointer stays.
    if (FormAnadirAulas == this) FormAnadirAulas = nullptr;
}

void TFormAnadirAulas::Traduce()
{
    Grid->PonTituloColumna(QStringLiteral("ABREV"), Mensaje(txt::Otros::SAbrev));
    Grid->PonTituloColumna(QStringLiteral("NOMBRE"), Mensaje(txt::Otros::SNombre));
    Grid->PonTituloColumna(QStringLiteral("MAXALUM"), Mensaje(txt::Otros::SNalum));
    Grid->PonTituloColumna(QStringLiteral("EDIFICIO"), Mensaje(txt::Otros::SEdif));
}

void TFormAnadirAulas::ValoresBloque(plat::Tabla &t)
{
    // Called for each row of a block after ABREV and NOMBRE are set and before Post, so every room
    // of one block gets the same building and maximum.
    t.FieldByName(QStringLiteral("EDIFICIO")).SetAsString(EdEdificio->text());
    t.FieldByName(QStringLiteral("MAXALUM")).SetAsInteger(EdMaxAlumAula->value());
}
