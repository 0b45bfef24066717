#include "engine/regenera.h"

#include "core/modelo.h"
#include "engine/numerar.h"
#include "engine/tablasrun.h"

int Regenera()
{
    // The stack in memory is kept as it stands (a run, a data file read or
    // a regeneration made it): its placement stays, the preparation tables
    // are made for the data as they are, and the pool counters counted
    // again from the placed sessions.
    if (!Numerar()) return 0;
    for (int a = 0; a <= UltimaSesion; ++a)
        HeredaAsigProf(a);
    InvalidaTablasRun();
    Regenerado = 1;
    return 1;
}
