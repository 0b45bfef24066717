/*
 * Reads and writes binary data as raw little-endian records. The static_assert refuses any other
 * byte order, since records are copied with memcpy. LectorBinario walks a borrowed buffer (it
 * keeps only the pointer, so the data must outlive it). After one failed read every later read
 * fails too, and it remembers the size of the first failed request. EscritorBinario appends to a
 * QByteArray of its own.
 */
#pragma once
// Little-endian readers and writers of the binary files. Records are stored
// raw, as the file formats lay them out; a reader that runs past the end
// fails instead of returning garbage, and remembers where.

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "The binary files store records as raw little-endian memory.");

namespace plat {

class LectorBinario {
public:
    explicit LectorBinario(const QByteArray &datos)
        : datos_(datos.constData()), tamano_(static_cast<std::size_t>(datos.size()))
    {
    }
    LectorBinario(const char *datos, std::size_t tamano) : datos_(datos), tamano_(tamano) {}

    bool Lee(void *destino, std::size_t n)
    {
        // Comparing n with what remains cannot overflow, as pos_ + n could. Example: size 10,
        // position 8, a read of 4: 4 > 2 fails and pedidos_ becomes 4.
        if (fallo_ || n > tamano_ - pos_) {
            Falla(n);
            return false;
        }
        std::memcpy(destino, datos_ + pos_, n);
        pos_ += n;
        return true;
    }
    template <class T> bool LeeRegistro(T &r)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return Lee(&r, sizeof(T));
    }
    template <class T> bool LeeRegistros(T *r, std::size_t cuantos)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        // Divides what remains instead of multiplying the count, so a huge count cannot wrap into
        // a small size that passes. Example: 20 bytes left, 3 records of 8: 20/8 = 2 < 3 fails.
        if (cuantos > (tamano_ - std::min(pos_, tamano_)) / (sizeof(T) ? sizeof(T) : 1)) {
            Falla(cuantos * sizeof(T));
            return false;
        }
        return Lee(r, cuantos * sizeof(T));
    }
    bool LeeI32(std::int32_t &v) { return LeeRegistro(v); }
    bool LeeI16(std::int16_t &v) { return LeeRegistro(v); }
    bool LeeU8(std::uint8_t &v) { return LeeRegistro(v); }
    bool Salta(std::size_t n)
    {
        // Same bounds and sticky-failure rule as Lee, without copying.
        if (fallo_ || n > tamano_ - pos_) {
            Falla(n);
            return false;
        }
        pos_ += n;
        return true;
    }

    std::size_t Posicion() const { return pos_; }
    std::size_t Restante() const { return tamano_ - pos_; }
    std::size_t Tamano() const { return tamano_; }
    bool Fallo() const { return fallo_; }
    bool AlFinal() const { return pos_ == tamano_; }
    const char *Datos() const { return datos_; }
    // "needed N bytes at offset P, file has S": for the message the caller shows.
    QString DescripcionFallo() const;

private:
    void Falla(std::size_t n)
    {
        // Only the first failure's size is kept, and pos_ stays where that read failed.
        if (!fallo_)
            pedidos_ = n;
        fallo_ = true;
    }
    const char *datos_;
    std::size_t tamano_;
    std::size_t pos_ = 0;
    std::size_t pedidos_ = 0;
    bool fallo_ = false;
};

class EscritorBinario {
public:
    // Appended in memory order, which the static_assert makes little-endian.
    void Escribe(const void *p, std::size_t n) { datos_.append(static_cast<const char *>(p), static_cast<qsizetype>(n)); }
    template <class T> void EscribeRegistro(const T &r)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Escribe(&r, sizeof(T));
    }
    template <class T> void EscribeRegistros(const T *r, std::size_t cuantos)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Escribe(r, sizeof(T) * cuantos);
    }
    void EscribeI32(std::int32_t v) { EscribeRegistro(v); }
    void EscribeI16(std::int16_t v) { EscribeRegistro(v); }
    void EscribeU8(std::uint8_t v) { EscribeRegistro(v); }
    void Ceros(std::size_t n) { datos_.append(static_cast<qsizetype>(n), '\0'); }

    const QByteArray &Datos() const { return datos_; }
    QByteArray &Datos() { return datos_; }
    std::size_t Tamano() const { return static_cast<std::size_t>(datos_.size()); }

private:
    QByteArray datos_;
};

} // namespace plat
