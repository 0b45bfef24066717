#pragma once
// The ten reports of a solution window as its report tabs and report-grid
// commands look them up: by the name NombreInforme holds, by the page in
// front, and the table, grid and page of each.

#include "core/modulo.h"
#include "solution/soluc.h"

// The reports, in the order their tables close and open.
enum InformeSoluc : int {
    kInfSinColocar,
    kInfColocadas,
    kInfFijas,
    kInfReasig,
    kInfMarcadas,
    kInfNoPref,
    kInfNoProhib,
    kInfNoAlter,
    kInfInfoProf,
    kInfProfDisp,
    kNumInformes,
    // The first eight list sessions, one row format.
    kNumInformesSesiones = kInfInfoProf,
};

struct InformeSolucDef
{
    const char *nombre; // NombreInforme
    const char *tabla;  // the table's component name, which ClaveOrdenInforme begins with
    const char *rejilla;
    plat::Tabla TDataMod::*cursor;
    RejillaDatos *TMarcoSoluc::*grid;
    Pagina *TMarcoSoluc::*pagina;
};

extern const InformeSolucDef kInformesSoluc[kNumInformes];

// The report of that NombreInforme; -1 for any other name.
int InformePorNombre(const QString &nombre);
// The data module's table of a report; none without a data module.
plat::Tabla *TablaInforme(int informe);
