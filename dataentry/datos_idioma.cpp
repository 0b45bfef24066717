// Localisation of the data-entry window: the titles of its grids from the
// language file, and the tabs, columns and commands that the data set's
// options show or hide. The captions of its tabs, labels and buttons come
// from its own section "Datos" (TraduceForm).

#include "dataentry/datos.h"

#include "core/modulo.h"
#include "dataentry/datos_textos.h"
#include "engine/edicion_textos.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include <QListWidget>
#include <QPushButton>

void TMarcoDatos::Traduce()
{
    struct Compuerta
    {
        int antes = DataMod->ActualizandoTablas;
        Compuerta() { DataMod->ActualizandoTablas = 1; }
        ~Compuerta() { DataMod->ActualizandoTablas = antes; }
    } compuerta;
    using namespace txt::Otros;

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
        {"GRUP", Mensaje(SGrupo)},
        {"PROF", Mensaje(SProf)},
        {"ACTIV", Mensaje(SActiv)},
        {"AULA0", aula + QLatin1Char('1')},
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

    // The options of the data set, both ways: a window shows what its own
    // data set uses.
    TabPGA->PonTabVisible(PrGrAs != 0);
    TabAsigProf->PonTabVisible(ProfIndet != 0);
    LBAsigProf->setVisible(ProfIndet != 0);
    OcultaCamposAsig();
    if (NoNuevosNombres) {
        DBGridNomAsg->PonOpcionesTeclas(RejillaDatos::kEnterATab);
        DesactivaEdicion();
        DBGridNomAsg->PonColumnasFijas(2);
        for (QWidget *w : std::initializer_list<QWidget *>{wwDBEditAbrevProf, wwDBEditAbrevGrup, wwDBEditAbrevAula,
                                                          BAnadirProfes, BAnadirGrupo, BAnadirAulas})
            w->setEnabled(false);
        wwDBNavigator1->PonBotonVisible(QStringLiteral("wwDBNavigator1Insert"), false);
        wwDBNavigator1->PonBotonVisible(QStringLiteral("wwDBNavigator1Delete"), false);
        wwDBNavigator2->PonBotonVisible(QStringLiteral("wwNavButton7"), false);
        wwDBNavigator2->PonBotonVisible(QStringLiteral("wwNavButton8"), false);
        wwDBNavigator3->PonBotonVisible(QStringLiteral("wwNavButton21"), false);
        wwDBNavigator3->PonBotonVisible(QStringLiteral("wwNavButton22"), false);
    }
}
