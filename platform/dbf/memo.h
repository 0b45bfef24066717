#pragma once
// The memo file of a table: the texts of its memo fields, kept apart from the
// records in numbered blocks. A memo field of a record holds the number of
// the block where its text starts (blank: no text).
//
// Read: dBase III (.dbt, blocks of 512, the text ended by 0x1A), dBase IV
// (.dbt, blocks of the size its header gives, each text after FF FF 08 00
// and its length, which counts those 8 bytes) and FoxPro (.fpt, big-endian
// numbers, a type and a length before each text). A field that points
// outside the file, or at a text that overruns it, reads as no text.
//
// A file whose header puts its next free block past its end is damaged:
// its texts are read as above, and no text is written into it (the write
// would land as far past the end as the header says).
//
// Written: in the layout of the file, each text in blocks of its own at the
// end of the file. A text that changes is written anew and its old blocks
// are left unused, so that a record whose write fails still points at its
// old text. The .dbt we create is dBase IV:
//   0..3    the next free block, uint32 little-endian
//   8..15   the table's name without extension
//   20..21  the block size, 512
//   the header fills block 0; a text is FF FF 08 00, uint32 8 + its length,
//   the text, 0x1F (the end mark some readers look for) and zeros to the end
//   of its last block.

#include <cstdint>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace plat::dbf {

enum class FormatoMemo { DbaseIII, DbaseIV, FoxPro };

constexpr int kBloqueMemo = 512;

// The bytes of an empty dBase IV memo file for the table `nombre`.
std::string CabeceraMemo(std::string_view nombre);

class ArchivoMemo
{
public:
    // Reads the whole file; false and the reason when it cannot be read.
    bool Abre(const QString &ruta, FormatoMemo formato, bool soloLectura, QString &error);
    bool Abierto() const { return archivo_.isOpen(); }
    const QString &Ruta() const { return ruta_; }

    // The text a memo field of `ancho` bytes points at (`puntero` its bytes).
    std::string Lee(std::string_view puntero) const;
    // Appends the text and writes into `puntero` (the field's bytes) where
    // it starts. Throws ErrorTabla naming `tabla` when the file refuses it.
    void Escribe(std::string_view texto, char *puntero, int ancho, const QString &tabla);
    // Why no text may be written into the file, in a few words that follow
    // "is damaged" (empty: it may).
    QString Danado() const;

private:
    std::uint32_t Bloque(std::string_view puntero) const;
    // The next free block as the header gives it (0: the file has no header).
    std::uint64_t SiguienteDicho() const;

    QString ruta_;
    QFile archivo_;
    FormatoMemo formato_ = FormatoMemo::DbaseIV;
    bool soloLectura_ = false;
    std::string datos_;
    std::uint32_t tamanoBloque_ = kBloqueMemo;
};

} // namespace plat::dbf
