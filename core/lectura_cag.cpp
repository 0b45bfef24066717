// Data files of versions C to G: subject names of 56 bytes (C) or 68 with
// their colours (D to G); groups, teachers and rooms of 144 bytes with their
// line, department, description or building; subject entries of 102 bytes
// (C), 106 with flexible connections (D) or 136 (E to G).

#include "core/lectura_antigua_comun.h"

namespace antigua {
namespace {

class VersionCaG final : public Familia
{
public:
    int LargoNombre(char version, char) const override { return version == 'C' ? 56 : 68; }

    void Nombre(NomAsgRec &r, const char *p, char version, char) const override
    {
        Texto(r.NOMBRE, p, 0, 41);
        Texto(r.ABREV, p, 41, 5);
        Texto(r.ABREV8, p, 46, 9);
        r.POND = std::int8_t(p[55]);
        if (version == 'C') return;
        r.COLORFONDO = I32(p, 56);
        r.ESTILOFOND = I32(p, 60);
        r.COLORFUENT = I32(p, 64);
    }

    int LargoRecurso(char) const override { return 144; }

    void LeeRecurso(ProfRec &r, const char *p, Recurso tipo, char) const override
    {
        r.N = I16(p, 0);
        if (tipo == Recurso::Grupo)
            std::memcpy(r.NOMBRE, p + 2, 40);
        else
            Texto(r.NOMBRE, p, 2, 40);
        Texto(r.ABREV, p, 43, 4);
        MaxMin(r, U16(p, 48));
        if (tipo == Recurso::Aula) {
            Texto(r.EDIFICIO, p, 50, 4);
            std::memcpy(r.PREF, p + 92, 4);
        } else if (tipo == Recurso::Profesor) {
            Texto(r.DEPART, p, 50, 41);
            std::memcpy(r.PREF, p + 92, 4);
        } else {
            Texto(r.DESCRIP, p, 50, 41);
            std::memcpy(r.PREF, p + 92, 41);
        }
        r.PREF[sizeof r.PREF - 1] = '\0';
    }

    int LargoEntrada(char version) const override
    {
        return version == 'C' ? 102 : version == 'D' ? 106 : 136;
    }

    void Entrada(AsigRec &r, const char *p, char version) const override
    {
        Texto(r.NHORAS, p, 21, 4);
        if (version >= 'E') {
            Texto(r.SESI, p, 25, 29);
            r.NALUM = I16(p, 54);
            r.TIPO = p[56];
            r.NCON = I16(p, 58);
            r.NCONFLEX = I16(p, 60);
            r.MarcaFlexVersionD = U8(p, 62);
            r.NIVELCON = I16(p, 64);
            Texto(r.SESICON, p, 66, 29);
            std::memcpy(r.PREF, p + 95, 41);
        } else {
            Texto(r.SESI, p, 25, 15);
            r.NALUM = I16(p, 40);
            r.TIPO = p[42];
            r.NCON = I16(p, 44);
            const int d = version == 'D' ? 4 : 0;
            if (version == 'D') {
                r.MarcaFlexVersionD = U8(p, 46);
                r.NIVELCON = I16(p, 48);
                // The mark of a flexible connection: its number is the flexible one.
                if (r.MarcaFlexVersionD == 'F') {
                    r.NCONFLEX = r.NCON;
                    r.NCON = IdVacio;
                }
            }
            Texto(r.SESICON, p, 46 + d, 15);
            std::memcpy(r.PREF, p + 61 + d, 41);
        }
        r.PREF[sizeof r.PREF - 1] = '\0';
    }
};

} // namespace

const Familia &FamiliaCaG()
{
    static const VersionCaG f;
    return f;
}

} // namespace antigua
