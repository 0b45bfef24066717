// The teacher pools and their tab "Asig. de prof.": one line per subject,
// level and course with up to ten teachers and the groups each one takes.
// The table is a scratch copy of the pool array, written anew whenever the
// tab is shown; its rows reach the array one by one as they are edited.

#include "dataentry/datos.h"

#include "core/limites.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"

void TMarcoDatos::PreparaEdicionAsigProf()
{
    RejillaDatos *g = DBGridAsigDeProf;
    for (int k = 1; k <= 10; ++k) {
        const QString grupo = QString::number(k);
        g->PonGrupoColumna(QStringLiteral("PR%1").arg(k), grupo);
        g->PonGrupoColumna(QStringLiteral("NGR%1").arg(k), grupo);
        g->PonEditorNumero(QStringLiteral("NGR%1").arg(k), 0, limites::kMaxGruposProfesor);
    }
    g->PonSoloLectura(false);
    plat::Tabla &t = DataMod->TablaAsigProf;
    g->PonOpcionesTeclas(RejillaDatos::kEnterATab | (t.OnNewRecord && t.BeforeDelete
                                                         ? RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar
                                                         : 0));
}

void TMarcoDatos::TabAsigProfShow()
{
    if (GridActual == DBGridAsigDeProf) return;
    OcultaPanelesLaterales();
    LlenaTablaAsigProf();
    TablaActual = &DataMod->TablaAsigProf;
    TablaMaestra = nullptr;
    GridActual = DBGridAsigDeProf;
    DesactivaEdicion();
    for (Orden o : {Orden::Buscar, Orden::SuprimirLinea, Orden::Insertar, Orden::DuplicarLinea})
        HabilitaOrden(o, true);
    Ordena(OrdenAsigProf);
    // Numbered in the order shown, as the checks will count the lines.
    RenumeraN();
}

void TMarcoDatos::LlenaTablaAsigProf()
{
    ::LlenaTablaAsigProf();
}

void TMarcoDatos::LeeTablaAsigProf()
{
    TablaActual = &DataMod->TablaAsigProf;
    ::LeeTablaAsigProf();
}

void TMarcoDatos::LeeLineaAsigProf(int slot)
{
    ::LeeLineaAsigProf(slot);
}
