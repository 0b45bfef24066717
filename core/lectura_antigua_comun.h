#pragma once
// What the readers of the older files share: the fields of their records,
// their text headers, the way they refuse a file, and the record layouts of
// the three families of data files before version H (2 to 8, 9 to B, C to
// G), each in a file of its own. Used only by the readers themselves.

#include "core/lectura.h"
#include "core/modelo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <QByteArray>
#include <QString>
#include <vector>

namespace antigua {

// A file refused: why, and where for a damaged one.
struct Fallo
{
    ResultadoLectura codigo;
    QString detalle;
};
[[noreturn]] inline void Danado(const QString &texto)
{
    throw Fallo{ResultadoLectura::Danado, texto};
}

// ---------------------------------------------------------------------------
// Fields of the stored records: little-endian integers, NUL-padded texts.

inline std::int32_t I32(const char *p, int off)
{
    std::int32_t v;
    std::memcpy(&v, p + off, sizeof v);
    return v;
}
inline std::int16_t I16(const char *p, int off)
{
    std::int16_t v;
    std::memcpy(&v, p + off, sizeof v);
    return v;
}
inline std::uint16_t U16(const char *p, int off)
{
    return std::uint16_t(I16(p, off));
}
inline std::uint8_t U8(const char *p, int off)
{
    return std::uint8_t(p[off]);
}

// A text of `origen` bytes into a field of `destino` bytes: up to its first
// NUL, never beyond either width; the rest of the field is NUL.
inline void Texto(char *campo, std::size_t destino, const char *p, int off, std::size_t origen)
{
    const std::size_t n = std::min(strnlen(p + off, origen), destino - 1);
    std::memset(campo, 0, destino);
    std::memcpy(campo, p + off, n);
}
template <std::size_t N> void Texto(char (&campo)[N], const char *p, int off, std::size_t origen)
{
    Texto(campo, N, p, off, origen);
}

// ---------------------------------------------------------------------------
// Text headers: a signature word, then decimal integers separated by white
// space, then one blank.

struct Cabecera
{
    QByteArray firma;
    char version = 0; // the signature's ninth character
    std::vector<long long> valores;
    std::size_t fin = 0; // where the binary part begins
};

// Whether `v` is a version letter of the data files before H.
inline bool VersionAntigua(char v)
{
    return (v >= '2' && v <= '9') || (v >= 'A' && v <= 'G');
}

// Reads the signature and `n` integers. A signature not of the family is
// refused as incompatible; a header that is not `n` integers and a blank as
// damaged, `que` naming the file in the message.
Cabecera LeeCabecera(const QByteArray &datos, int n, const char *que);

// Takes the bytes of a file's binary part in order; running past the end
// refuses the file as damaged, naming the section.
class Tomador
{
public:
    Tomador(const QByteArray &datos, std::size_t desde) : datos_(datos), pos_(desde) {}
    const char *Toma(std::size_t n, const char *seccion);
    std::size_t Posicion() const { return pos_; }
    void Desde(std::size_t pos) { pos_ = pos; }

private:
    const QByteArray &datos_;
    std::size_t pos_;
};

// ---------------------------------------------------------------------------
// Record layouts of a family of data-file versions. The frame of the reader
// (lectura_antigua.cpp) reads the sections in order, empties every record
// before its family fills it, and resolves and checks what the records name.

enum class Recurso { Grupo, Profesor, Aula };

class Familia
{
public:
    virtual ~Familia() = default;
    // Subject names. `variante` is the signature's eleventh character. The
    // record comes with its ID, POND 1 and the palette colours of its index;
    // the family fills what its layout stores.
    virtual int LargoNombre(char version, char variante) const = 0;
    virtual void Nombre(NomAsgRec &r, const char *p, char version, char variante) const = 0;
    // Groups, teachers and rooms: the record comes emptied, with its ID.
    virtual int LargoRecurso(char version) const = 0;
    virtual void LeeRecurso(ProfRec &r, const char *p, Recurso tipo, char version) const = 0;
    // A group's name area once its grid is read.
    virtual void ArreglaGrupo(ProfRec &, char /*version*/) const {}
    // Grids of one code per hour (copied into both half-slots), not per half-slot.
    virtual bool CuadroPorHoras() const { return false; }
    // Subject entries: the record comes emptied (ids, NCON, NCONFLEX and
    // NIVELCON none, CUAD free) with its ID. The family fills the codes
    // ASIG, GRUP, PROF, AULA0 and what else its layout stores; the frame
    // resolves the codes.
    virtual int LargoEntrada(char version) const = 0;
    virtual void Entrada(AsigRec &r, const char *p, char version) const = 0;
};

const Familia &Familia2a8(); // lectura_2a8.cpp
const Familia &Familia9aB(); // lectura_9ab.cpp
const Familia &FamiliaCaG(); // lectura_cag.cpp

// The max-min value of the older groups, teachers and rooms: its low byte
// the maximum (MAXHDIA, MAXALUM), its high byte MINHDIA.
inline void MaxMin(ProfRec &r, std::uint16_t v)
{
    r.MAXHDIA = v % 256;
    r.MINHDIA = v / 256;
}

} // namespace antigua
