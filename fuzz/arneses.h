#pragma once
// What the fuzz targets and the regression tests do with one input: read it
// with one of the program's readers, use what was read as the program does,
// and check the promises the reader makes. The result is empty when every
// promise held, else what broke; a fault of memory or of undefined
// behaviour is the sanitizers' to report.
//
// Each harness works in a folder of its own (under /dev/shm when there is
// one) and leaves the process as it found it, so that one input cannot
// change what the next one does.

#include <QByteArray>
#include <QString>

namespace arnes {

// A data file of any version the reader takes: read, checked, written and
// read again until what is written no longer changes; then the comments
// companion read from the same bytes.
QString Datos(const QByteArray &entrada);
// An old solution file (versions 4 to O) read over an older data set, laid
// into the grids, scored and written as a data file that is read again;
// then the same bytes as the cell-text companion of its free texts.
QString Solucion(const QByteArray &entrada);
// A configuration file in both modes: read, its values checked against their
// ranges, written and read again.
QString Config(const QByteArray &entrada);
// An INI file: every section and key read, a value written into an existing
// and into a new section and read back, the others unchanged; a key and a
// section deleted.
QString Ini(const QByteArray &entrada);
// A dBase table: opened (or refused with a message), every row read field by
// field in every index order, a row edited and posted, a row appended, a
// row deleted, and the table opened again with what was written. After a
// line "@@mdx@@" the input holds the table's production index file, after a
// line "@@dbt@@" its memo file: whatever they hold, the rows read the same
// through every tag, the texts written read back, and a header that claims
// the index once the table is closed has one that holds its rows.
QString Dbf(const QByteArray &entrada);

} // namespace arnes
