// The tab "Resumen de pref.": for every day and hour of the week, how many
// of the chosen records allow the slot and how many forbid it, so that the
// user sees where the school's conditions leave room. The records are
// narrowed by four abbreviation patterns (an abbreviation, "*", "P*" or
// "*P"), and one of four buttons chooses what is counted: subject entries,
// groups, teachers or rooms. The counts come from the model in memory.

#include "dataentry/datos.h"

#include "core/config.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dataentry/datos_textos.h"
#include "dataentry/resumen_textos.h"
#include "engine/edicion_textos.h"
#include "engine/evaluacion.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/formas.h"
#include "ui/fuentes.h"
#include "ui/paginas.h"
#include "ui/rejillatextos.h"
#include "ui/traduccion.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

// Builds the tab once. Each label sits beside its combo, and four exclusive buttons send
// BResPrefClick their tag. The text grid keeps one fixed column for the hours and three fixed
// title rows; its first size, 15 by 20, is the largest that BResPrefClick can give it.
void TMarcoDatos::CreaPaginaResPref()
{
    Pagina *p = TabResPref;
    auto etiqueta = [p](const TextoDef &t) { return Nombra(new QLabel(p), t); };
    auto combo = [p](const char *nombre) {
        auto *c = new ComboBusqueda(p);
        c->setObjectName(QLatin1String(nombre));
        // Ten characters is also all that BResPrefClick reads of a pattern, so a longer text could
        // not reach the count.
        c->PonLongitudMaxima(10);
        c->PonCampoBusqueda(QStringLiteral("ABREV"));
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 8);
        return c;
    };
    LPreferde = etiqueta(txt::Datos::LPreferde);
    LPrefAsig = etiqueta(txt::Datos::LPrefAsig);
    LPrefGrup = etiqueta(txt::Datos::LPrefGrup);
    LPrefProf = etiqueta(txt::Datos::LPrefProf);
    LPrefAula = etiqueta(txt::Datos::LPrefAula);
    wwDBLookupComboDlgNomAsg1 = combo("wwDBLookupComboDlgNomAsg1");
    wwDBLookupComboDlgGrupos1 = combo("wwDBLookupComboDlgGrupos1");
    wwDBLookupComboDlgProfes1 = combo("wwDBLookupComboDlgProfes1");
    wwDBLookupComboDlgAulas1 = combo("wwDBLookupComboDlgAulas1");
    wwDBLookupComboDlgNomAsg1->PonTablaLista(&DataMod->TablaNomAsgList);
    wwDBLookupComboDlgGrupos1->PonTablaLista(&DataMod->TablaGrupList);
    wwDBLookupComboDlgProfes1->PonTablaLista(&DataMod->TablaProfList);
    wwDBLookupComboDlgAulas1->PonTablaLista(&DataMod->TablaAulaList);

    // The four buttons choose what is counted; the one pressed last stays
    // down, so the grid says what it counts.
    RGResPref = new QButtonGroup(p);
    RGResPref->setObjectName(QStringLiteral("RGResPref"));
    RGResPref->setExclusive(true);
    // The tags start at 1 because of the pre-increment. BResPrefClick subtracts 1 again, so the
    // modes 0 to 3 follow this list's order: entries, groups, teachers, rooms.
    int tag = 0;
    for (auto [boton, texto] : {std::pair{&BPrefAsig, &txt::Datos::BPrefAsig},
                                {&BPrefGrup, &txt::Datos::BPrefGrup},
                                {&BPrefProf, &txt::Datos::BPrefProf},
                                {&BPrefAula, &txt::Datos::BPrefAula}}) {
        *boton = Nombra(new QPushButton(p), *texto);
        (*boton)->setCheckable(true);
        RGResPref->addButton(*boton, ++tag);
    }
    // Every click counts again with the patterns as they stand, even when the button is already
    // down, so changing a pattern takes effect only on the next click.
    connect(RGResPref, &QButtonGroup::idClicked, this, [this](int id) { BResPrefClick(id); });

    auto *patrones = new QGridLayout;
    patrones->setHorizontalSpacing(8);
    const std::pair<QLabel *, ComboBusqueda *> pares[] = {{LPrefAsig, wwDBLookupComboDlgNomAsg1},
                                                          {LPrefGrup, wwDBLookupComboDlgGrupos1},
                                                          {LPrefProf, wwDBLookupComboDlgProfes1},
                                                          {LPrefAula, wwDBLookupComboDlgAulas1}};
    int columna = 0;
    // The pairs fill row 0, label then combo, in columns 0 to 7. The buddy lets a label's mnemonic
    // move the focus to its combo.
    for (const auto &[l, c] : pares) {
        l->setBuddy(c);
        patrones->addWidget(l, 0, columna++);
        patrones->addWidget(c, 0, columna++);
    }
    // The empty column after the last combo takes the spare width, which keeps the pairs packed to
    // the left.
    patrones->setColumnStretch(columna, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(LPreferde);
    for (QPushButton *b : {BPrefAsig, BPrefGrup, BPrefProf, BPrefAula})
        botones->addWidget(b);
    botones->addStretch(1);

    SGResPref = new RejillaTextos(p);
    SGResPref->setObjectName(QStringLiteral("SGResPref"));
    SGResPref->PonFijas(1, 3);
    SGResPref->Dimensiona(15, 20);

    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(botones);
    v->addLayout(patrones);
    v->addWidget(SGResPref, 1);

    // The hook runs on every showing, not only the first, so the state reset in TabResPrefShow
    // happens each time the user comes back.
    p->OnShow = [this](Pagina &) { TabResPrefShow(); };
}

// Clearing the current table, grid and master leaves the edit commands and the checks with nothing
// to act on here. The four list tables open because the combos look their abbreviations up in
// them. The patterns go back to "*" at each showing, so those typed earlier are lost.
void TMarcoDatos::TabResPrefShow()
{
    // No edit command applies to the summary.
    TablaActual = nullptr;
    GridActual = nullptr;
    TablaMaestra = nullptr;
    DesactivaEdicion();
    OcultaPanelesLaterales();
    for (plat::Tabla *t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                           &DataMod->TablaAulaList})
        if (!t->Active()) t->Open();
    for (ComboBusqueda *c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgProfes1,
                             wwDBLookupComboDlgAulas1})
        c->PonTexto(QStringLiteral("*"));
}

void TMarcoDatos::BResPrefClick(int tag)
{
    // Any id outside 1 to 4 does nothing and leaves the grid as it was.
    if (tag < 1 || tag > 4) return;
    const int modo = tag - 1;
    // A pattern is what its 10 characters say, without blanks either side.
    auto patron = [](const ComboBusqueda *c) { return plat::AAnsi(c->Texto().left(10).trimmed()); };
    const std::string asig = patron(wwDBLookupComboDlgNomAsg1), grup = patron(wwDBLookupComboDlgGrupos1),
                      prof = patron(wwDBLookupComboDlgProfes1), aula = patron(wwDBLookupComboDlgAulas1);

    // The clamps keep the grid within the 7 by 20 bound it was first sized for. The buffer keeps
    // at least one slot even at zero days or hours, so data() still points at memory. Slot
    // d*horas+h holds kContadoresHora counters.
    const int dias = std::clamp(NDias, 0, 7), horas = std::clamp(NHoras, 0, 20);
    std::vector<std::int32_t> contadores(std::size_t(std::max(dias * horas, 1)) * kContadoresHora, 0);
    ResumenPref(asig.c_str(), grup.c_str(), prof.c_str(), aula.c_str(), modo, contadores.data());

    RejillaTextos *g = SGResPref;
    const QFont fuente = FuenteQt(FuenteRejillaConf);
    g->setFont(fuente);
    g->Vacia();
    // There is one column for the hours plus two per day, and three title rows plus one per hour.
    // For example, 5 days and 6 hours give 11 columns and 9 rows.
    g->Dimensiona(dias * 2 + 1, horas + 3);
    const QFontMetrics m(fuente);
    const int ancho = m.horizontalAdvance(QStringLiteral("O0000000"));
    g->PonTamanosDefecto(ancho, m.height() + 6);
    // Without half hours the second half of each day says nothing.
    if (!MediasHoras)
        for (int d = 0; d < dias; ++d)
            g->PonAnchoColumna(d * 2 + 2, 0);

    for (int d = 0; d < dias; ++d)
        g->PonCelda(d * 2 + 1, 0, NombresDias[d]);
    g->PonCelda(0, 1, Mensaje(txt::Otros::SHora));
    for (int d = 0; d < dias; ++d) {
        if (MediasHoras) {
            g->PonCelda(d * 2 + 1, 1, QStringLiteral("1ª/2"));
            g->PonCelda(d * 2 + 2, 1, QStringLiteral("2ª/2"));
        }
        g->PonCelda(d * 2 + 1, 2, QStringLiteral(".p/xz"));
        g->PonCelda(d * 2 + 2, 2, QStringLiteral(".p/xz"));
    }
    for (int h = 0; h < horas; ++h) {
        // %2d pads the hours below 10 to two characters so the numbers line up.
        g->PonCelda(0, h + 3, QString::asprintf("%2d", h + 1));
        for (int d = 0; d < dias; ++d) {
            // For example, with horas = 6, day 2 and hour 3 read slot 15. Counters 0 and 1 go to
            // column 5 and counters 2 and 3 to column 6, both on row 6.
            const std::int32_t *c = &contadores[std::size_t(d * horas + h) * kContadoresHora];
            g->PonCelda(d * 2 + 1, h + 3, QStringLiteral("%1/%2").arg(c[0]).arg(c[1]));
            g->PonCelda(d * 2 + 2, h + 3, QStringLiteral("%1/%2").arg(c[2]).arg(c[3]));
        }
    }
}
