// Data files of versions 9 to B: subject names of 27 or 47 bytes; groups,
// teachers and rooms of 37 bytes (9), 98 (A) or 100 (B) with a grid of one
// code per half-slot; subject entries of 100 bytes (9, A) or 102 (B) with
// their preferences; teacher pools from A on.

#include "core/lectura_antigua_comun.h"

namespace antigua {
namespace {

class Version9aB final : public Familia
{
public:
    int LargoNombre(char, char variante) const override { return variante == '0' ? 27 : 47; }

    void Nombre(NomAsgRec &r, const char *p, char version, char variante) const override
    {
        if (LargoNombre(version, variante) == 47) {
            Texto(r.NOMBRE, p, 0, 41);
            Texto(r.ABREV, p, 41, 5);
            r.POND = std::int8_t(p[46]);
        } else {
            Texto(r.NOMBRE, p, 0, 21);
            Texto(r.ABREV, p, 21, 5);
            r.POND = std::int8_t(p[26]);
        }
    }

    int LargoRecurso(char version) const override { return version == '9' ? 37 : version == 'A' ? 98 : 100; }

    void LeeRecurso(ProfRec &r, const char *p, Recurso tipo, char version) const override
    {
        if (version == '9') {
            Texto(r.NOMBRE, p, 0, 20);
            Texto(r.ABREV, p, 21, 4);
            MaxMin(r, U16(p, 26));
            return;
        }
        // From version A on a group's name area holds its shift, level,
        // year and letter at the places they still have.
        if (tipo == Recurso::Grupo)
            std::memcpy(r.NOMBRE, p, 40);
        else
            Texto(r.NOMBRE, p, 0, 40);
        Texto(r.ABREV, p, 41, 4);
        MaxMin(r, U16(p, 46));
        std::memcpy(r.PREF, p + 49, 41);
        r.PREF[sizeof r.PREF - 1] = '\0';
    }

    // Version 9 kept a group's level, year and letter in its name.
    void ArreglaGrupo(ProfRec &r, char version) const override
    {
        if (version != '9') return;
        char nombre[21];
        Texto(nombre, r.NOMBRE, 0, 20);
        const std::size_t n = std::strlen(nombre);
        std::memset(r.NOMBRE, 0, sizeof r.NOMBRE);
        if (n > 6) Texto(r.NIVEL, nombre, 6, n - 6);
        if (n > 1) {
            Texto(r.CURSO, nombre, 0, n - 1);
            Texto(r.GRUPO, nombre, int(n - 1), 1);
        }
    }

    int LargoEntrada(char version) const override { return version == 'B' ? 102 : 100; }

    void Entrada(AsigRec &r, const char *p, char version) const override
    {
        Texto(r.NHORAS, p, 20, 4);
        Texto(r.SESI, p, 24, 15);
        // Version B aligned its 16-bit fields.
        const int b = version == 'B' ? 1 : 0;
        r.NALUM = I16(p, 39 + b);
        r.TIPO = p[41 + b];
        r.NCON = I16(p, 42 + 2 * b);
        Texto(r.SESICON, p, 44 + 2 * b, 15);
        std::memcpy(r.PREF, p + 59 + 2 * b, 41);
        r.PREF[sizeof r.PREF - 1] = '\0';
    }
};

} // namespace

const Familia &Familia9aB()
{
    static const Version9aB f;
    return f;
}

} // namespace antigua
