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
#include <vector>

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
// line "@@dbt@@" or "@@fpt@@" its memo file (dBase or FoxPro): whatever
// they hold, the rows read the same through every tag, the texts written
// read back (or are refused with a message), the memo file grows by no more
// than the texts written, and a header that claims the index once the table
// is closed has one that holds its rows.
QString Dbf(const QByteArray &entrada);

// The readers of a folder of tables or of a pair of files take an input that
// holds several files: for each, one byte with the length of its name, the
// name (a plain file name, or one folder and a name: "ZTEMP/ASIGT.DBF"),
// four bytes little-endian with the length of its content, and the
// content. What the input lacks cuts the last file short; a name that is no
// plain name leaves its file out.
struct ArchivoEntrada
{
    QString nombre;
    QByteArray datos;
};
std::vector<ArchivoEntrada> DesempaquetaArchivos(const QByteArray &entrada);
QByteArray EmpaquetaArchivos(const std::vector<ArchivoEntrada> &archivos);

// The interchange import: the files of ZTEMP and Import imported by each of
// the three routines (ZTEMP, the old format, the group organiser) into the
// working tables, read into memory as the data-entry window reads them, and
// the data set checked, written and read again.
QString Intercambio(const QByteArray &entrada);
// A department folder sent back by a department (its plain files) into a
// small school with a department's lines: copied in and read by the main
// program's import; then the department tool on it (every teacher chosen,
// a code cycled and written, group counts typed with the totals after
// them) and the import again. The data set checked after each import.
QString Departamento(const QByteArray &entrada);
// The journal beside a department table that a session killed in the
// middle of a record write leaves (its name with ".dbj"), as the input has
// it or made to fit the table: the first byte chooses (bit 0: of this
// table, bit 1: of another table, bit 2: over a record write laid cut into
// the table, bit 3: its sum made right; bits 4-5: at its name the journal,
// a link to another user's file holding it, a FIFO or a folder), the next
// two where the write is cut and which record it is; the rest is the
// journal. The table is read whole as the main program's import reads it,
// opened by a department session, and a record of it written: a record
// the journal proves was cut is read whole, and written whole by the
// session, and nothing else changes; a journal read by a session that may
// write goes; nothing else at its name, nor another file, changes.
QString Diario(const QByteArray &entrada);
// Inputs of that harness made from a journal a session leaves, by name: as
// it is left, over a write cut half way, of another table, damaged, cut
// short, claiming the table's header, and behind a link, a FIFO and a folder.
std::vector<ArchivoEntrada> SemillasDiario();
// A language file and its pristine copy (the plain files .IDI and .INI):
// every text of the program looked up and formatted, the day names read;
// one section edited as the language dialog edits it (texts of the input,
// one given back from the pristine copy) and written; every text looked up
// again.
QString Idioma(const QByteArray &entrada);
// The school the department, depot and template harnesses start from,
// generated into memory (the model allocated): a small one whose largest
// department (the first of most teachers) has active lines built from its
// entries. That department's name.
QString GeneraEscuelaBase();
// A line depot Deposito.dbf (the input itself) pasted and recovered into
// every working table of a small school whose fields it fits; the data set
// checked, written and read again.
QString Deposito(const QByteArray &entrada);

} // namespace arnes
