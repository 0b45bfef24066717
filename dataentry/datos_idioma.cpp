// Localisation of the data-entry window: the titles of its grids and the
// captions of its lookup lists from the language file, and the tabs,
// columns and commands that the data set's options show or hide. The
// captions of its tabs, labels and buttons come from its own section
// "Datos" (TraduceForm). Both run again whenever the language changes, and
// Traduce each time the tab control takes the focus: a run gives the same
// window for the same language file and options, whatever ran before.
//
// The grid pack's texts (the search and filter dialogs, the navigator's
// hints, the delete question) are read by those widgets each time they open
// (ui/componentes.textos), so they follow the language without this.

#include "dataentry/datos.h"

#include "core/modulo.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "reports/listados_textos.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include <QListWidget>
#include <QPushButton>
#include <vector>

void TMarcoDatos::Traduce()
{
    struct Compuerta
    {
        int antes = DataMod->ActualizandoTablas;
        Compuerta() { DataMod->ActualizandoTablas = 1; }
        ~Compuerta() { DataMod->ActualizandoTablas = antes; }
    } compuerta;
    using namespace txt::Otros;

    // The captions of the lookups' lists: the entries' and pools' through
    // TraduceBusquedas (below), the others here, whichever of them the
    // window has (the summary's, the cross table's).
    const std::pair<const TextoDef *, std::vector<const char *>> listas[] = {
        {&SListaNomAsig, {"wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgAsig2"}},
        {&SListaGrup, {"wwDBLookupComboDlgGrupos1", "wwDBLookupComboDlgGrup2"}},
        {&SListaProf,
         {"wwDBLookupComboDlgProfes1", "wwDBLookupComboDlgProf2", "wwDBLookupComboDlgProfes3",
          "wwDBLookupComboDlgProfes4"}},
        {&SListaAulas, {"wwDBLookupComboDlgAulas1", "wwDBLookupComboDlgAulas2"}},
    };
    for (const auto &[texto, nombres] : listas) {
        const QString titulo = Mensaje(*texto);
        for (const char *nombre : nombres)
            if (auto *c = findChild<ComboBusqueda *>(QLatin1String(nombre))) c->PonTituloLista(titulo);
    }
    // The columns of the summary's lists.
    const QString abrev = Mensaje(SAbrev), nombre = Mensaje(SNombre);
    // The search dialogs of the navigators.
    const std::pair<DialogoBusqueda *, QString> busquedas[] = {
        {wwSearchDialogProf.get(), Mensaje(SListaProf)},
        {wwSearchDialogGrup.get(), Mensaje(SListaGrup)},
        {wwSearchDialogAula.get(), Mensaje(SListaAulas)},
        {wwSearchDialogConex.get(), TextoCrudo(SConexiones)},
    };
    for (const auto &[b, titulo] : busquedas)
        if (b) b->PonTitulo(titulo);
    if (wwSearchDialogProf) {
        for (DialogoBusqueda *b : {wwSearchDialogProf.get(), wwSearchDialogAula.get()})
            b->PonColumnas({{"ABREV", abrev, 10}, {"NOMBRE", nombre, 40}});
        wwSearchDialogGrup->PonColumnas({{"ABREV", abrev, 10},
                                         {"NIVEL", Mensaje(SNivel), 5},
                                         {"CURSO", TextoCrudo(SCurso), 4},
                                         {"GRUPO", Mensaje(SGrupo), 2}});
        wwSearchDialogConex->PonColumnas({{"ABREV", Mensaje(SConex), 10}});
    }
    for (ComboBusqueda *c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgAulas1})
        c->PonColumnas({{"ABREV", abrev, 10}, {"NOMBRE", nombre, 40}});
    wwDBLookupComboDlgGrupos1->PonColumnas({{"ABREV", abrev, 10},
                                            {"TURNO", {}, 2},
                                            {"NIVEL", Mensaje(SNivel), 5},
                                            {"CURSO", TextoCrudo(SCurso), 4},
                                            {"GRUPO", Mensaje(SGrupo), 2}});

    // The subject names.
    RejillaDatos *n = DBGridNomAsg;
    n->PonTituloColumna(QStringLiteral("N"), TextoCrudo(SNum));
    n->PonAnchoColumna(QStringLiteral("N"), 4);
    n->PonTituloColumna(QStringLiteral("ABREV"), Mensaje(SAbrev));
    n->PonTituloColumna(QStringLiteral("ABREV8"), TextoCrudo(SAbrevLarga));
    n->PonTituloColumna(QStringLiteral("NOMBRE"), Mensaje(SNombre));
    n->PonTituloColumna(QStringLiteral("POND"), TextoCrudo(SPond));
    n->PonTituloColumna(QStringLiteral("ACTIV"), Mensaje(SActiv));

    // The entries, in the five entry grids.
    const QString aula = Mensaje(SAula);
    const std::vector<std::pair<const char *, QString>> entradas = {
        {"N", Mensaje(SNum)},
        {"ASIG", Mensaje(SAsig)},
        {"ACTIV", Mensaje(SActiv)},
        {"AULA1", aula + QLatin1Char('2')},
        {"AULA2", aula + QLatin1Char('3')},
        {"AULA3", aula + QLatin1Char('4')},
        {"AULA4", aula + QLatin1Char('5')},
        {"NALUM", Mensaje(SNalum)},
        {"NHORAS", Mensaje(SNHor)},
        {"SESI", Mensaje(SSesiones)},
        {"TIPO", Mensaje(STipo)},
        {"NCON", Mensaje(SConex)},
        {"SESICON", Mensaje(SSesiones) + QLatin1Char('~') + Mensaje(SConexion)},
        {"NCONFLEX", Mensaje(SConex) + QLatin1Char('~') + Mensaje(SFlex)},
        {"NIVELCON", Mensaje(SNivel) + QLatin1Char('~') + Mensaje(SCon) + Mensaje(SFlex)},
        {"EDIFICIO", Mensaje(SEdif)},
    };
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        for (const auto &[campo, titulo] : entradas)
            g->PonTituloColumna(QLatin1String(campo), titulo);
        g->PonColumnaVisible(QStringLiteral("N"), true);
        // The teacher, group and room say which of them orders the grid.
        TitulaReferencias(g);
    }

    // The teacher pools: each teacher with the number of its groups, the
    // pair under its heading 1 to 10.
    RejillaDatos *p = DBGridAsigDeProf;
    p->PonTituloColumna(QStringLiteral("N"), Mensaje(SNum));
    p->PonTituloColumna(QStringLiteral("ASIG"), Mensaje(SAsig));
    p->PonTituloColumna(QStringLiteral("NIVEL"), Mensaje(SNivel));
    p->PonTituloColumna(QStringLiteral("CURSO"), TextoCrudo(SCurso));
    for (int k = 1; k <= 10; ++k) {
        p->PonTituloColumna(QStringLiteral("PR%1").arg(k), Mensaje(SProf));
        p->PonTituloColumna(QStringLiteral("NGR%1").arg(k), Mensaje(SNGr));
    }
    gridErrores->PonTituloColumna(QStringLiteral("TEXTO"), Mensaje(txt::Datos::ColTexto));
    TraduceBusquedas();
    TraduceDepart();

    // The options of the data set, both ways: a window shows what its own
    // data set uses (its tabs once the guide has let it go).
    if (!EnGuia) {
        TabPGA->PonTabVisible(PrGrAs != 0);
        TabAsigProf->PonTabVisible(ProfIndet != 0);
    }
    LBAsigProf->setVisible(ProfIndet != 0);
    OcultaCamposAsig();
    plat::Tabla &nombres = DataMod->TablaNomAsg;
    const bool insertaNombres = !NoNuevosNombres && nombres.OnNewRecord && nombres.BeforeDelete;
    DBGridNomAsg->PonOpcionesTeclas(
        RejillaDatos::kEnterATab |
        (insertaNombres ? RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar : 0));
    // With names fixed, the abbreviation and the name stay in sight.
    DBGridNomAsg->PonColumnasFijas(NoNuevosNombres ? 2 : 1);
    MuestraAltasMaestros(!NoNuevosNombres);
    // The filter dialog of the entries offers the fields the grid shows,
    // under its titles in one line.
    std::vector<std::pair<QString, QString>> campos;
    RejillaDatos *a = DBGridAsig;
    for (int c = 0; a->Modelo() && c < a->Modelo()->columnCount(); ++c) {
        if (a->isColumnHidden(c)) continue;
        const QString campo = a->CampoDeColumna(c);
        QString titulo = a->TituloColumna(campo);
        titulo.remove(QStringLiteral("~(abr)")).remove(QStringLiteral("~(num)"));
        titulo.replace(QLatin1Char('~'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        campos.emplace_back(campo, titulo.simplified());
    }
    wwFilterDialogAsig->PonCampos(std::move(campos));

    if (NoNuevosNombres) {
        DesactivaEdicion();
        for (QWidget *w :
             std::initializer_list<QWidget *>{wwDBEditAbrevProf, wwDBEditAbrevGrup, wwDBEditAbrevAula,
                                              BAnadirProfes, BAnadirGrupo, BAnadirAulas})
            w->setEnabled(false);
    }
}
