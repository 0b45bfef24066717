#pragma once
// The harnesses of the readers that only a window runs: they need a
// QApplication (offscreen), which the fuzz target and the window tests
// make. See arneses.h for what a harness does and returns.

#include <QByteArray>
#include <QString>

namespace arnes {

// The tables of a template (its plain files NomAsgpl.dbf, NivCurPl.dbf,
// AsigCurPl.DBF) under Plantillas, turned into groups of a small school by
// the group dialog ("Añadir grupo"): for each of its first levels and
// courses a group named, every optional subject moved in and one moved out,
// the group created; then the tables read back into memory and the data set
// checked, written and read again.
QString Plantillas(const QByteArray &entrada);

} // namespace arnes
