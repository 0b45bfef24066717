#pragma once
// What the subject timetable's tests share: the line a session takes in its
// cell, and a small data set of one subject given to many groups at the
// hours a test chooses.

#include "ventana_soluc.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"

#include <functional>
#include <QString>
#include <QStringList>
#include <string>

// The line of a session in its cell, as the report writes it: the
// teacher's name, then the group and room in brackets; what it lacks
// leaves no blank.
inline QString LineaHorarioAsig(const SesionRec &s)
{
    const int p = ProfSesion(s), g = GrupSesion(s), a = AulaSesion(s);
    QStringList lugar;
    if (g >= 0) lugar << plat::DesdeAnsi(ListaGrup[g].ABREV);
    if (a >= 0) lugar << plat::DesdeAnsi(ListaAula[a].ABREV);
    QStringList e;
    if (p >= 0) e << plat::DesdeAnsi(ListaProf[p].NOMBRE);
    if (!lugar.isEmpty()) e << "(" + lugar.join("-") + ")";
    return e.join(" ");
}

class HorarioAsigDatos : public VentanaSoluc
{
protected:
    // An hour of "MAT" for each of `n` groups G001, G002, ..., each with a
    // teacher of its own (P001, ..., named `nombre(i)`) and placed at the
    // half-hour slot `inicio(i)` of the week; an hour of "LEN" for G001,
    // not placed. Entry i is group i's MAT.
    void Clases(int n, const std::function<QString(int)> &nombre, const std::function<int(int)> &inicio)
    {
        Nombre(0, "MAT");
        Nombre(1, "LEN");
        auto abrev = [](char letra, int i) {
            return std::string(1, letra) +
                   QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
        };
        for (int i = 0; i < n; ++i) {
            const std::string p = abrev('P', i), g = abrev('G', i);
            ProfRec &prof = Prof(i, p.c_str());
            plat::CopiaAnsiCampo(prof.NOMBRE, sizeof prof.NOMBRE, nombre(i));
            prof.MAXHDIA = NHoras;
            const std::string curso = std::to_string(i / 26 + 1), letra(1, char('A' + i % 26));
            Grup(i, g.c_str(), "ESO", curso.c_str(), letra.c_str());
            Entrada(i, "MAT", g.c_str(), p.c_str(), "", "1", "1");
        }
        Entrada(n, "LEN", "G001", "P001", "", "1", "1");
        PreparaPila();
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(PonSesion(SesionDe(i), inicio(i)), 1) << i;
    }
};
