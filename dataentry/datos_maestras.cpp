// Subject names, teachers, groups and rooms: their tables written from
// memory when the window is made, read back into memory, row by row and
// whole, and the structure grid restricted to the entries of the master's
// current row. The writing and reading themselves are the headless ones of
// core/tablas_datos.h, which the checks and the generation request share;
// they tell the grids once, at the end, not row by row.

#include "dataentry/datos.h"

#include "core/modulo.h"
#include "core/tablas_datos.h"

void TMarcoDatos::LlenaTablaNomAsg()
{
    ::LlenaTablaNomAsg();
}

void TMarcoDatos::LlenaTablaProf()
{
    ::LlenaTablaProf();
}

void TMarcoDatos::LlenaTablaGrup()
{
    ::LlenaTablaGrup();
}

void TMarcoDatos::LlenaTablaAula()
{
    ::LlenaTablaAula();
}

void TMarcoDatos::LeeTablaNomAsg()
{
    ::LeeTablaNomAsg();
}

void TMarcoDatos::LeeTablaProf()
{
    ::LeeTablaProf();
}

void TMarcoDatos::LeeTablaGrup()
{
    ::LeeTablaGrup();
}

void TMarcoDatos::LeeTablaAula()
{
    ::LeeTablaAula();
}

void TMarcoDatos::LeeLineaNomAsg(int slot)
{
    ::LeeLineaNomAsg(slot);
}

void TMarcoDatos::LeeLineaProf(int slot)
{
    ::LeeLineaProf(slot);
}

void TMarcoDatos::LeeLineaGrup(int slot)
{
    ::LeeLineaGrup(slot);
}

void TMarcoDatos::LeeLineaAula(int slot)
{
    ::LeeLineaAula(slot);
}

void TMarcoDatos::FiltraEstructura(int tipo)
{
    plat::Tabla &estruct = DataMod->TablaAsigEstruct;
    plat::Tabla *maestra = TablaMaestra;
    const bool vacia = !maestra || !maestra->Active() || maestra->IsEmpty();
    QString abrev;
    if (!vacia) {
        plat::Campo *c = maestra->FindField(QStringLiteral("ABREV"));
        abrev = c ? c->AsString() : QString();
    }
    estruct.SetFiltered(false);
    estruct.SetFilter(CondicionEstructura(tipo, abrev, vacia));
    estruct.SetFiltered(true);
}
