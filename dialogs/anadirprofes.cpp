/*
 * Builds the teacher dialog on the block form: a department combo above the prefix fields, a
 * hidden twin of it as the grid's DEPART editor, and number editors that bound the daily limits.
 * Each block row gets the box's department and the default limits. AntesDePostar gathers accepted
 * departments into departamentos_ across every post, and AlConfirmar later appends to Depart.dbf
 * those it lacks, so collecting has to come before confirming.
 */
#include "dialogs/anadirprofes.h"

#include "core/limites.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dataentry/datos_textos.h"
#include "dialogs/anadirbloque_textos.h"
#include "dialogs/prefer_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "ui/ayuda.h"
#include "ui/combobusqueda.h"
#include "ui/rejilladatos.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <utility>

TFormAnadirProfes *FormAnadirProfes = nullptr;

TFormAnadirProfes::TFormAnadirProfes(QWidget *owner) : FormaAnadirBloque(owner, true)
{
    namespace t = txt::AnadirProfes;
    setObjectName(QStringLiteral("FormAnadirProfes"));
    PonContextoAyuda(this, 4005);
    setWindowTitle(Mensaje(t::FormAnadirProfes));
    PonTextoComponente(LExplica, Mensaje(t::LExplica));
    PonTextoComponente(BOK, Mensaje(t::BOK));
    PonTextoComponente(BCancelar, Mensaje(t::BCancelar));
    PonTextoComponente(BAnadirBloque, Mensaje(t::BAnadirBloque));
    // The base form's grid under this dialog's own name; both names point to one widget.
    DBGridProfes = Grid;

    // Both department combos list from TablaDepart, so it is opened here unless it is already
    // open.
    if (!DataMod->TablaDepart.Active()) DataMod->TablaDepart.Open();
    auto *esquema = new QWidget(this);
    auto *f = new QFormLayout(esquema);
    f->setContentsMargins(0, 0, 0, 0);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    LNumProf = Nombra(new QLabel(esquema), t::LNumProf);
    LDeparProf = Nombra(new QLabel(esquema), t::LDeparProf);
    LAbrevProf = Nombra(new QLabel(esquema), t::LAbrevProf);
    LNombreProf = Nombra(new QLabel(esquema), t::LNombreProf);
    // One setup for both combos: search on DEP, a single column, and at most 40 characters, the
    // same 40 that CajaGuardable gets below.
    auto departamentos = [](ComboBusqueda *c) {
        c->PonTablaLista(&DataMod->TablaDepart);
        c->PonCampoBusqueda(QStringLiteral("DEP"));
        c->PonColumnas({{QStringLiteral("DEP"), Mensaje(txt::AnadirProfes::ColDepart), 40}});
        c->PonLongitudMaxima(40);
    };
    wwDBLookupDepartProf = new ComboBusqueda(esquema);
    wwDBLookupDepartProf->setObjectName(QStringLiteral("wwDBLookupDepartProf"));
    departamentos(wwDBLookupDepartProf);
    // Its text goes into the rows of a block and into the departments.
    dialogo::CajaGuardable(wwDBLookupDepartProf, {40});

    f->addRow(LNumProf, EdNumProf);
    f->addRow(LDeparProf, wwDBLookupDepartProf);
    f->addRow(LAbrevProf, EdAbrevEmpieza);
    f->addRow(LNombreProf, EdNombreEmpieza);
    wwDBLookupDepartProf->OnChange = [this] { wwDBLookupDepartProfChange(); };

    // A separate, hidden combo edits the grid's DEPART cells; it has no OnChange, so changing a
    // row's department leaves the prefix fields as they are.
    wwDBLookupDepartProf2 = new ComboBusqueda(this);
    wwDBLookupDepartProf2->setObjectName(QStringLiteral("wwDBLookupDepartProf2"));
    departamentos(wwDBLookupDepartProf2);
    wwDBLookupDepartProf2->hide();
    Grid->PonEditor(QStringLiteral("DEPART"), wwDBLookupDepartProf2);
    Construye(esquema, Mensaje(txt::Otros::SProfe), QStringLiteral("Pr"),
              {{QStringLiteral("ABREV"), Mensaje(t::ColAbrev), 10},
               {QStringLiteral("NOMBRE"), Mensaje(t::ColNombre), 26},
               {QStringLiteral("DEPART"), Mensaje(t::ColDepart), 16},
               {QStringLiteral("MAXHDIA"), Mensaje(t::ColMaxHDia), 7},
               {QStringLiteral("MINHDIA"), Mensaje(t::ColMinHDia), 7}});
    // The daily limits the teachers' tab takes: none beyond the hours of a day.
    for (const char *campo : {"MAXHDIA", "MINHDIA"})
        Grid->PonEditorNumero(QLatin1String(campo), [] {
            // The upper bound is the smaller of the day's hours and the limit: with NHoras 8 and
            // kMaxHorasDia above 8, the editors take 0 to 8.
            return std::pair{0, std::min<int>(NHoras, limites::kMaxHorasDia)};
        });
    resize(835, 471);
    FormAnadirProfes = this;
}

TFormAnadirProfes::~TFormAnadirProfes()
{
    // Cleared only while it still points here, so a later dialog that took over the pointer keeps
    // it.
    if (FormAnadirProfes == this) FormAnadirProfes = nullptr;
}

void TFormAnadirProfes::wwDBLookupDepartProfChange()
{
    const QString d = wwDBLookupDepartProf->Texto();
    // For "Lengua" the abbreviation prefix becomes "Le" and the name prefix becomes the teacher
    // word, a space and "Lengua"; a one-letter department gives one letter.
    EdAbrevEmpieza->setText(d.left(2));
    EdNombreEmpieza->setText(Mensaje(txt::Otros::SProfe) + QLatin1Char(' ') + d);
}

void TFormAnadirProfes::ValoresBloque(plat::Tabla &t)
{
    // The department goes into the row as typed, untrimmed, while AntesDePostar notes a trimmed
    // copy.
    t.FieldByName(QStringLiteral("DEPART")).SetAsString(wwDBLookupDepartProf->Texto());
    t.FieldByName(QStringLiteral("MAXHDIA")).SetAsInteger(MaxHoras);
    t.FieldByName(QStringLiteral("MINHDIA")).SetAsInteger(MinHoras);
}

void TFormAnadirProfes::AntesDePostar()
{
    // The department of the box is noted at every post, of block rows and
    // rows typed alike; the list receives the new ones on OK only. One the
    // list could not hold as typed is not noted (a block refuses it).
    const QString d = wwDBLookupDepartProf->Texto().trimmed();
    // Kept as ANSI bytes in a set, so a department posted many times is noted once.
    if (!d.isEmpty() && dialogo::RechazoLetras(d).isEmpty()) departamentos_.insert(plat::AAnsi(d));
}

void TFormAnadirProfes::AlConfirmar()
{
    // With nothing noted, Depart.dbf is not opened at all.
    if (departamentos_.empty()) return;
    // Depart.dbf is opened on its own, not through TablaDepart, and indexed on DEP so that FindKey
    // skips departments already listed; each new one is posted singly.
    plat::Tabla lista(QStringLiteral("Zelvar"), QStringLiteral("Depart.dbf"));
    lista.SetIndexName(QStringLiteral("DEP"));
    lista.Open();
    for (const std::string &d : departamentos_) {
        const QString dep = plat::DesdeAnsi(d);
        if (lista.FindKey({dep})) continue;
        lista.Append();
        lista.FieldByName(QStringLiteral("DEP")).SetAsString(dep);
        lista.Post();
    }
    lista.Close();
}
