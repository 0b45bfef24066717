// Data files of versions 2 to 8: subject names of 26 bytes (27 or 47 from
// version 5 on), groups, teachers and rooms of 37 bytes with a grid of one
// code per hour, subject entries of 42 bytes, no teacher pools.

#include "core/lectura_antigua_comun.h"

#include <string>

namespace antigua {
namespace {

class Version2a8 final : public Familia
{
public:
    int LargoNombre(char version, char variante) const override
    {
        if (version <= '4') return 26;
        return variante == '0' ? 27 : 47;
    }

    void Nombre(NomAsgRec &r, const char *p, char version, char variante) const override
    {
        if (LargoNombre(version, variante) == 47) {
            Texto(r.NOMBRE, p, 0, 41);
            Texto(r.ABREV, p, 41, 5);
            r.POND = std::int8_t(p[46]);
            return;
        }
        Texto(r.NOMBRE, p, 0, 21);
        Texto(r.ABREV, p, 21, 5);
        if (version >= '5') r.POND = std::int8_t(p[26]);
    }

    int LargoRecurso(char) const override { return 37; }

    void LeeRecurso(ProfRec &r, const char *p, Recurso, char) const override
    {
        Texto(r.NOMBRE, p, 0, 20);
        Texto(r.ABREV, p, 21, 4);
        MaxMin(r, U16(p, 26));
    }

    // The name a group has in these versions is not taken: its parts come
    // from its abbreviation.
    void ArreglaGrupo(ProfRec &r, char) const override { std::memset(r.NOMBRE, 0, sizeof r.NOMBRE); }

    bool CuadroPorHoras() const override { return true; }

    int LargoEntrada(char) const override { return 42; }

    void Entrada(AsigRec &r, const char *p, char) const override
    {
        // The weekly hours were a number.
        const std::string horas = std::to_string(U8(p, 20));
        Texto(r.NHORAS, horas.c_str(), 0, horas.size() + 1);
        Texto(r.SESI, p, 21, 8);
        r.NALUM = I16(p, 29);
        r.TIPO = p[31];
        r.NCON = I16(p, 32);
        Texto(r.SESICON, p, 34, 8);
    }
};

} // namespace

const Familia &Familia2a8()
{
    static const Version2a8 f;
    return f;
}

} // namespace antigua
