#pragma once
// The checks before a run: whether a data set may be generated. They run the
// data validation into the errors table, number the subject entries in the
// order the user sees them, resolve names to indices, measure the weekly load
// of every group, teacher and room and the available slots of every subject
// entry, and, for a solution built from scratch, offer the warnings that
// compare what must be taught with what the grids allow.
//
// Numerar allocates and zeroes the tables the checks fill (the loads, the
// saturations, the connection weights and the difficulty order) before it
// calls CompruebaGeneracion; a table that does not exist is left alone.

// The data validation of every table as the checks before a run make it
// (subject names, subject entries, the missing teacher pools added, teacher
// pools, groups, teachers, rooms), appending to the errors table. 1 when the
// errors table holds an error afterwards.
int ValidaDatos();

// 1 when the data set may be generated, 0 otherwise: the errors table then
// holds the reasons and HayErrores tells whether any of them is an error.
// Leaves ClavesPendientes set and the subject entries numbered in asig.dbf
// and in their companions.
int CompruebaGeneracion();
