#pragma once
// The difficulty order of the subject entries and the session stack built
// from it.

// Restores, for the placed session at stack index `a` whose teacher comes
// from a pool, its teacher-pool row, and counts the group given to that pool
// teacher. Callers run it for every session in index order after a stack was
// read or rebuilt; each subject entry counts at most once per pool teacher.
void HeredaAsigProf(int a);
