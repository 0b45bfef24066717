// The subject entries and their tab "Asignaturas". The entries are shown
// from memory; their editing, row by row and by tab, comes with their own
// synchronisation (LeeTablaAsig, the row copier and the tab's enter and
// exit), and until then their grids are read-only and memory stays the
// current side.

#include "dataentry/datos.h"

#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "ui/rejilladatos.h"

void TMarcoDatos::TabAsigShow()
{
    if (GridActual == DBGridAsig) return;
    DesactivaEdicion();
    plat::Tabla &asig = DataMod->TablaAsig;
    if (!asig.Active()) asig.Open();
    TablaActual = &asig;
    TablaMaestra = nullptr;
    GridActual = DBGridAsig;
    OcultaCamposAsig();
    Ordena(OrdenAsig);
    DBGridAsig->PonCampoActual(QStringLiteral("EDIFICIO"));
    MuestraDesdeIzquierda(DBGridAsig);
}

void TMarcoDatos::LlenaTablaAsig()
{
    ::LlenaTablaAsig();
}

void TMarcoDatos::LeeTablaAsig()
{
    // Read-only until the entries' synchronisation: the table holds what
    // memory holds.
}

void TMarcoDatos::OcultaCamposAsig()
{
    // Shown again when the option is on, so that a data set that uses them
    // after one that did not shows its columns.
    for (RejillaDatos *g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        for (const char *c : {"NCONFLEX", "NIVELCON"})
            g->PonColumnaVisible(QLatin1String(c), ConexFlex != 0);
        for (const char *c : {"AULA1", "AULA2", "AULA3", "AULA4"})
            g->PonColumnaVisible(QLatin1String(c), AulaIndet != 0);
    }
}
