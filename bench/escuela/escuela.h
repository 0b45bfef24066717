#pragma once
// Realistic data sets of a Spanish secondary school, for tests and
// benchmarks: groups of 1º to 4º ESO and 1º and 2º Bachillerato, teachers in
// departments with daily limits, group rooms and specialist rooms, subject
// entries with their weekly hours and session lengths, optional subjects as
// ordinary connections across the groups of a band, laboratory splits as
// flexible connections, teacher pools, availability grids and breaks.
//
// The data set is feasible by construction: a complete timetable is laid
// out first and the entries, the teachers, the rooms, the availability
// grids and the connections are derived from it, so a timetable is known to
// exist. That timetable is stored as the solution of the data set.

#include <QStringView>
#include <cstdint>

namespace escuela {

enum class Perfil {
    Pequeno, // "small": about 10 groups
    Escuela, // "school": about 60 groups, 150 teachers, 90 rooms, 2 000 sessions
    Grande,  // "large": about 200 groups, 7 000 sessions
    // "dense": twelve hours a day in two shifts, 72 classes split into some
    // 370 groups and subgroups (halves with their own teachers, options
    // taken by parts of the classes of a band), about 80 teachers teaching
    // 80 to 90 % of the hours they are there, 4 700 entries, 11 000 sessions
    Densa,
};

// The profiles by their command-line names, smallest first.
struct NombrePerfil
{
    const char *nombre;
    Perfil perfil;
};
inline constexpr NombrePerfil kPerfiles[] = {{"small", Perfil::Pequeno},
                                             {"school", Perfil::Escuela},
                                             {"large", Perfil::Grande},
                                             {"dense", Perfil::Densa}};

// "small", "school", "large" or "dense".
bool PerfilDeNombre(QStringView nombre, Perfil &perfil);

struct Resumen
{
    int grupos = 0, profesores = 0, aulas = 0, entradas = 0, sesiones = 0;
};

// Replaces the data set in memory (the model must be allocated) by a school
// of the profile; the same seed gives the same data set on every machine.
// Leaves DatosCargados and HaySolucion set.
Resumen GeneraEscuela(Perfil perfil, std::uint64_t semilla);

} // namespace escuela
