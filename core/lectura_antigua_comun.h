#pragma once
// What the readers of the older files share besides what every reader does
// (core/lectura_comun.h): their text headers and the record layouts of
// the three families of data files before version H (2 to 8, 9 to B, C to
// G), each in a file of its own. Used only by the readers themselves.

#include "core/lectura.h"
#include "core/lectura_comun.h"
#include "core/modelo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <QByteArray>
#include <QString>
#include <vector>

namespace antigua {

using lectura::Busca;
using lectura::Fallo;
using lectura::I16;
using lectura::I32;
using lectura::ReparaCuadro;
using lectura::Texto;
using lectura::U16;
using lectura::U8;

// A damaged file refused, saying where.
[[noreturn]] inline void Danado(const QString &texto)
{
    throw Fallo{ResultadoLectura::Danado, texto};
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
    // NIVELCON none, CUAD free) with its ID and the codes ASIG, GRUP, PROF
    // and AULA0, which every family stores first, five bytes each. The
    // family fills what else its layout stores; the frame resolves the
    // codes.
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
