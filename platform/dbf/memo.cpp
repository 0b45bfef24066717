/*
 * Reads and appends the texts of a table's memo file, in the dBase III, dBase IV and FoxPro
 * layouts. Abre loads the whole file into datos_ once and takes the block size from the header.
 * Lee then serves every text from that copy, turning a field's pointer into a block number with
 * Bloque. Escribe checks the file with Danado and builds the text's blocks in the file's layout.
 * It writes them past the last block, then the new next-free block into the header, and only then
 * mirrors both into datos_ and sets the field's pointer, so later reads see the new text without
 * reading the file again.
 */
#include "platform/dbf/memo.h"

#include "platform/dbf/error.h"
#include "platform/errores.h"
#include "platform/escritura.h"

#include <algorithm>
#include <cstring>
#include <QDir>

namespace plat::dbf {
namespace {

// A little-endian uint32: p[3] is the most significant byte, so the bytes 01 02 00 00 give 0x0201,
// that is 513.
std::uint32_t Lee32(const char *p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}
// A big-endian uint32, the byte order of FoxPro headers: the bytes 00 00 02 01 give 513.
std::uint32_t Lee32Grande(const char *p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}
// The inverse of Lee32: 513 is written as 01 02 00 00.
void Pon32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The inverse of Lee32Grande: 513 is written as 00 00 02 01.
void Pon32Grande(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

} // namespace

// Block 0 is the whole header, so the next free block starts as 1. A name longer than 8 bytes is
// cut to 8. The block size goes little-endian at 20..21, so 512 is written as 00 02.
std::string CabeceraMemo(std::string_view nombre)
{
    std::string h(kBloqueMemo, '\0');
    Pon32(h.data(), 1);
    std::memcpy(h.data() + 8, nombre.data(), std::min<size_t>(nombre.size(), 8));
    h[20] = static_cast<char>(kBloqueMemo & 0xFF);
    h[21] = static_cast<char>(kBloqueMemo >> 8);
    return h;
}

// When the read-write open fails and read-only was not asked for, the file is opened read-only
// instead. soloLectura_ then turns true, so Escribe refuses rather than failing on the write.
bool ArchivoMemo::Abre(const QString &ruta, FormatoMemo formato, bool soloLectura, QString &error)
{
    ruta_ = ruta;
    formato_ = formato;
    soloLectura_ = soloLectura;
    archivo_.setFileName(ruta);
    const auto modo = soloLectura ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    if (!AbreArchivoRegular(archivo_, modo | QIODevice::Unbuffered, &error)) {
        if (soloLectura || !AbreArchivoRegular(archivo_, QIODevice::ReadOnly | QIODevice::Unbuffered, &error))
            return false;
        soloLectura_ = true;
    }
    // The whole file is read once; Lee never goes back to the disk, and Escribe keeps this copy in
    // step with what it writes.
    const QByteArray todo = archivo_.readAll();
    if (archivo_.error() != QFileDevice::NoError) {
        error = TextoErrorQt(archivo_.errorString());
        archivo_.close();
        return false;
    }
    datos_.assign(todo.constData(), static_cast<size_t>(todo.size()));
    // dBase III files, and headers too short to give a size, keep blocks of 512.
    tamanoBloque_ = kBloqueMemo;
    if (formato_ == FormatoMemo::DbaseIV && datos_.size() >= 22) {
        const std::uint32_t b =
            static_cast<std::uint8_t>(datos_[20]) | (static_cast<std::uint8_t>(datos_[21]) << 8);
        // A dBase IV size below 32 is ignored and 512 stays.
        if (b >= 32) tamanoBloque_ = b;
    } else if (formato_ == FormatoMemo::FoxPro && datos_.size() >= 8) {
        // FoxPro gives its block size big-endian at bytes 6..7; a zero there falls back to 64.
        const std::uint32_t b =
            (static_cast<std::uint8_t>(datos_[6]) << 8) | static_cast<std::uint8_t>(datos_[7]);
        // FoxPro allows blocks of one byte; so small a block only wastes nothing.
        tamanoBloque_ = b >= 1 ? b : 64;
    }
    return true;
}

// A 4-byte field is always taken as a binary little-endian number. Any other width is decimal:
// leading blanks or NULs are skipped, and the first blank after the digits ends the number, so "
// 12  " gives 12. Any other character, a number past 32 bits or an all-blank field gives 0, which
// Lee reads as no text.
std::uint32_t ArchivoMemo::Bloque(std::string_view puntero) const
{
    if (puntero.size() == 4) return Lee32(puntero.data()); // Visual FoxPro keeps it binary
    std::uint64_t v = 0;
    bool digitos = false;
    for (char c : puntero) {
        if (c == ' ' || c == '\0') {
            if (digitos) break;
            continue;
        }
        if (c < '0' || c > '9') return 0;
        digitos = true;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > 0xFFFFFFFFu) return 0;
    }
    return static_cast<std::uint32_t>(v);
}

// The text starts at block × block size: block 3 in blocks of 512 is byte 1536. Block 0 is the
// header, so it means no text.
std::string ArchivoMemo::Lee(std::string_view puntero) const
{
    const std::uint32_t bloque = Bloque(puntero);
    if (bloque == 0) return {};
    const std::uint64_t inicio = static_cast<std::uint64_t>(bloque) * tamanoBloque_;
    if (inicio >= datos_.size()) return {};
    const char *p = datos_.data() + inicio;
    const std::uint64_t quedan = datos_.size() - inicio;
    switch (formato_) {
    case FormatoMemo::FoxPro: {
        // FoxPro: a 4-byte type, then the big-endian length of the text alone, then the text. A
        // length running past the end of the file gives no text.
        if (quedan < 8) return {};
        const std::uint64_t largo = Lee32Grande(p + 4);
        if (largo > quedan - 8) return {};
        return std::string(p + 8, static_cast<size_t>(largo));
    }
    case FormatoMemo::DbaseIV:
        // dBase IV: the length after the mark counts its 8 bytes, so a length of 20 holds 12 bytes
        // of text; a length below 8 gives no text.
        if (quedan >= 8 && static_cast<std::uint8_t>(p[0]) == 0xFF &&
            static_cast<std::uint8_t>(p[1]) == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
            const std::uint64_t largo = Lee32(p + 4);
            if (largo < 8 || largo - 8 > quedan - 8) return {};
            return std::string(p + 8, static_cast<size_t>(largo - 8));
        }
        // A text written the dBase III way into a dBase IV file.
        [[fallthrough]];
    // The text runs to the first 0x1A, or to the end of the file when none is found (substr with
    // npos keeps the rest).
    case FormatoMemo::DbaseIII: {
        const std::string_view resto(p, static_cast<size_t>(quedan));
        const size_t fin = resto.find('\x1A');
        return std::string(resto.substr(0, fin));
    }
    }
    return {};
}

// FoxPro headers are big-endian, the dBase ones little-endian.
std::uint64_t ArchivoMemo::SiguienteDicho() const
{
    if (datos_.size() < 4) return 0;
    return formato_ == FormatoMemo::FoxPro ? Lee32Grande(datos_.data()) : Lee32(datos_.data());
}

QString ArchivoMemo::Danado() const
{
    // Blocks the file has begun, the last one perhaps cut short: a text
    // written there lies right after the last byte.
    const std::uint64_t bloques = (datos_.size() + tamanoBloque_ - 1) / tamanoBloque_;
    // With 1000 bytes in blocks of 512 the file has begun 2 blocks: a header saying 2 is fine, one
    // saying 3 is damaged.
    const std::uint64_t dicho = SiguienteDicho();
    if (dicho <= bloques) return {};
    return QStringLiteral("su cabecera da el bloque %1 como el primero libre, pero el archivo (%2 bytes en bloques "
                          "de %3) acaba en el bloque %4")
        .arg(dicho)
        .arg(static_cast<qulonglong>(datos_.size()))
        .arg(tamanoBloque_)
        .arg(bloques);
}

// Each failure throws through falla before anything is written. The text's blocks are written
// first, then the header, then the copy in datos_, and the field's pointer last. A throw at any
// step therefore leaves the record's pointer as it was.
void ArchivoMemo::Escribe(std::string_view texto, char *puntero, int ancho, const QString &tabla)
{
    auto falla = [&](const QString &por) {
        throw ErrorTabla(QStringLiteral("No se ha podido escribir el texto largo de la tabla %1 en %2: %3.")
                             .arg(tabla, QDir::toNativeSeparators(ruta_), por));
    };
    if (!Abierto()) falla(QStringLiteral("el archivo no está abierto"));
    if (soloLectura_) falla(QStringLiteral("el archivo es de solo lectura"));
    // Kept under 0x7FFFFFF0 so that the length plus the 8 header bytes still fits a uint32.
    if (texto.size() > 0x7FFFFFF0u) falla(QStringLiteral("el texto es demasiado largo"));
    if (const QString d = Danado(); !d.isEmpty()) falla(QStringLiteral("el archivo está dañado (%1)").arg(d));
    std::string bloque;
    switch (formato_) {
    case FormatoMemo::DbaseIV:
        // dBase IV: FF FF 08 00, the length counting those 8 bytes, the text, then the 0x1F end
        // mark.
        bloque.assign("\xFF\xFF\x08\x00", 4);
        bloque.resize(8);
        Pon32(bloque.data() + 4, static_cast<std::uint32_t>(texto.size() + 8));
        bloque.append(texto);
        bloque.push_back('\x1F');
        break;
    case FormatoMemo::DbaseIII:
        bloque.assign(texto);
        // dBase III ends a text with two 0x1A marks.
        bloque.append("\x1A\x1A");
        break;
    case FormatoMemo::FoxPro:
        // FoxPro: the type, then the length of the text without its 8-byte header.
        bloque.resize(8);
        Pon32Grande(bloque.data(), 1); // a text
        Pon32Grande(bloque.data() + 4, static_cast<std::uint32_t>(texto.size()));
        bloque.append(texto);
        break;
    }
    // Padded with zeros to whole blocks: 600 bytes in blocks of 512 become 1024, two blocks.
    bloque.resize((bloque.size() + tamanoBloque_ - 1) / tamanoBloque_ * tamanoBloque_, '\0');

    // At the end of the file, whatever its header says is free: a header
    // that lags behind must not make us write over another text. One that
    // runs ahead of the file (Danado) never gets here.
    std::uint64_t siguiente = (datos_.size() + tamanoBloque_ - 1) / tamanoBloque_;
    // An empty file has no header block yet; the text still may not take block 0.
    if (siguiente == 0) siguiente = 1;
    siguiente = std::max(siguiente, SiguienteDicho());
    // The block after the text, which becomes the header's next free block: starting at 3 with 2
    // blocks, it is 5.
    const std::uint64_t nuevo = siguiente + bloque.size() / tamanoBloque_;
    // A 4-byte field holds any 32-bit block. A decimal field must fit the number in its width: a
    // field of 10 bytes takes blocks up to 9999999999, and so beyond that only the 32-bit limit
    // applies.
    if (nuevo > 0xFFFFFFFFu || (ancho != 4 && std::to_string(siguiente).size() > static_cast<size_t>(ancho)))
        falla(QStringLiteral("el archivo no admite más textos"));
    const qint64 pos = static_cast<qint64>(siguiente * tamanoBloque_);
    if (!archivo_.seek(pos) || archivo_.write(bloque.data(), static_cast<qint64>(bloque.size())) !=
                                   static_cast<qint64>(bloque.size()))
        falla(TextoErrorQt(archivo_.errorString()));
    // The header is written only after the text's blocks are on disk.
    char cabecera[4];
    if (formato_ == FormatoMemo::FoxPro)
        Pon32Grande(cabecera, static_cast<std::uint32_t>(nuevo));
    else
        Pon32(cabecera, static_cast<std::uint32_t>(nuevo));
    if (!archivo_.seek(0) || archivo_.write(cabecera, 4) != 4) falla(TextoErrorQt(archivo_.errorString()));

    // When the text starts past the copy's end (1000 bytes in blocks of 512 put it at 1024), the
    // gap is filled with zeros so that offsets in datos_ match the file.
    if (datos_.size() < static_cast<size_t>(pos)) datos_.resize(static_cast<size_t>(pos), '\0');
    datos_.replace(static_cast<size_t>(pos), bloque.size(), bloque);
    // A file shorter than 4 bytes is given room for the header's count.
    if (datos_.size() < 4) datos_.resize(4, '\0');
    std::memcpy(datos_.data(), cabecera, 4);

    // A 4-byte field takes the block as binary little-endian. A wider one takes it as decimal,
    // right-aligned with blanks: block 37 in 10 bytes is "        37".
    if (ancho == 4) {
        Pon32(puntero, static_cast<std::uint32_t>(siguiente));
    } else {
        const std::string n = std::to_string(siguiente);
        std::memset(puntero, ' ', static_cast<size_t>(ancho));
        std::memcpy(puntero + ancho - static_cast<int>(n.size()), n.data(), n.size());
    }
}

} // namespace plat::dbf
