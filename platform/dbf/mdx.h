#pragma once
// The production index file of a table (.mdx beside the .dbf), in the
// dBase IV multiple-index layout, for the other programs that read our
// tables with their indexes. The program itself orders rows by the tags it
// keeps in memory (almacen.h); this file is written from the records and
// read only to learn the tags and to check that it may be trusted.
//
// Layout (little-endian; pages of 512 bytes, blocks of two pages):
//   0      version 2
//   1..3   date of creation: year - 1900, month, day
//   4..19  the table's name without extension
//   20..21 pages in a block: 2;  22..23 bytes in a block: 1024
//   24     1: the production index of its table
//   25     entries of the tag table: 48;  26 bytes of an entry: 32
//   28..29 tags in use;  31: 0x1B
//   32..35 pages in the file;  36..39 first free page: 0
//   44..46 date of the last change
//   544    the tag table: per tag, its header's page (4 bytes), its name
//          (11, NUL-padded), 0x10, the tags before and after it by name and
//          the one above it in a tree of names (tag numbers from 1), the key
//          type at 20 ('C' text, 'N' number)
// Each tag: a header block (root page at 0, pages of the tag at 4, flags at
// 8: 0x10, 0x08 descending; key type at 9; 0x1B at 11; key length at 12;
// keys in a block at 14; key item length at 18 (4 + the key, rounded up to
// 4); the key expression from 24, NUL-ended; 1 at 246 when it has keys; the
// first and last leaf pages at 248 and 252), then its B-tree: a block holds
// the count of its keys, 4 bytes unused, then items of a 4-byte pointer and
// the key. A leaf's pointers are record numbers (from 1), in key order, the
// pointer after its last item 0; a branch's pointers are pages of the
// blocks below, each item with the last key of its block, and one pointer
// more, after its items, to the last block below.
//
// Keys: text fields, one or several joined ("TURNO+NIVEL+CURSO+GRUPO"), are
// their bytes padded with blanks, in the order of texts (clave.h); a number
// field is twelve bytes of decimal digits: 0x34 + the digits before the
// point, the count of digits << 2 | 1 (| 0x80 when negative), then the
// digits, two to a byte, first digit in the high half. A blank number is 0.
// Every record has its key, deleted ones too, as dBase keeps them; equal
// keys follow the record order.

#include "platform/dbf/formato.h"

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace plat::dbf {

// The records of a table as they lie in memory.
struct RegistrosTabla
{
    const char *datos = nullptr;
    std::uint32_t n = 0;
    int largo = 1;
};

// A tag the production index can hold, compiled against the fields.
struct EtiquetaMdx
{
    DefIndice def;
    std::vector<int> campos;
    char tipo = 'C';
    int largo = 0;
};

// The tag as the file can hold it; false when it cannot (a field the table
// lacks, a logical or memo field, numbers joined, a key over 100 bytes).
bool CompilaEtiqueta(const DefIndice &d, const std::vector<CampoFisico> &campos, EtiquetaMdx &e);

// The whole file. At most 47 tags.
QByteArray EscribeMdx(std::string_view nombreTabla, const std::vector<EtiquetaMdx> &etiquetas,
                      const std::vector<CampoFisico> &campos, RegistrosTabla r);

struct LecturaMdx
{
    enum class Estado {
        Ilegible,  // not an index file we can read: its tags are unknown
        Desfasado, // its tags are known, its keys are not those of the records
        AlDia,     // every tag holds every record's key in order
    };
    Estado estado = Estado::Ilegible;
    std::vector<DefIndice> etiquetas; // the tags the program can use, when known
    // Every tag is one we can write again (no expression we cannot compute,
    // no filter, not unique): when false, a change to the table cannot keep
    // the file in step.
    bool mantenible = false;
    QString error; // why it is not up to date
};

LecturaMdx LeeMdx(const QByteArray &archivo, const std::vector<CampoFisico> &campos, RegistrosTabla r);

} // namespace plat::dbf
