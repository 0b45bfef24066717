#pragma once
// A school of a test's own put into the model in memory record by record,
// before the program opens it.

#include "core/modelo.h"
#include "platform/codepage.h"

#include <cstddef>
#include <cstring>
#include <QString>

// UTF-8 text into a fixed-width field as the program stores it.
template <std::size_t N> void Pon(char (&campo)[N], const char *utf8)
{
    plat::CopiaAnsiCampo(campo, N, QString::fromUtf8(utf8));
}

// The subject names in this order, each in a colour of the palette from
// `primerColor` on.
template <std::size_t N> void NombresAsig(const char *const (&nombres)[N][2], int primerColor)
{
    for (int i = 0; i < int(N); ++i) {
        NomAsgRec &n = ListaNomAsg[i];
        n.ID = i;
        Pon(n.ABREV, nombres[i][0]);
        Pon(n.ABREV8, nombres[i][0]);
        Pon(n.NOMBRE, nombres[i][1]);
        n.POND = 1;
        n.COLORFONDO = ColorPaleta(i + primerColor);
        n.ESTILOFOND = 4;
    }
    NNomAsg = int(N);
}

// The next teacher, group or room of a list: its number ten times its
// place, every hour of its grid free.
inline ProfRec &AltaRecurso(ProfRec *lista, std::int32_t &n, const char *abrev)
{
    ProfRec &r = lista[n];
    r.ID = n;
    r.N = 10 * (n + 1);
    Pon(r.ABREV, abrev);
    std::memset(r.CUAD, '.', sizeof r.CUAD);
    ++n;
    return r;
}
