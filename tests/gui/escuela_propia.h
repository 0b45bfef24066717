#pragma once
// A school of a test's own put into the model in memory record by record,
// before the program opens it.

#include "core/modelo.h"
#include "core/tablas_datos.h"
#include "engine/claves.h"
#include "engine/numerar.h"
#include "platform/codepage.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <QString>

// An empty data set of `dias` days of `horas` hours, with breaks after the
// hours given (at most six) and no solution.
inline void SemanaPropia(int dias, int horas, std::initializer_list<int> cortes)
{
    BorraSolucion(1);
    BorraDatos();
    HaySolucion = 0;
    NDias = dias;
    NHoras = horas;
    std::int32_t *c[] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
    for (std::int32_t *x : c)
        *x = 0;
    int k = 0;
    for (int h : cortes)
        if (k < 6) *c[k++] = h;
    CalculaBloques(NHoras);
}

// The session stack of the data set in memory laid out as a run lays it,
// nothing placed, the working tables written from the model first; false
// when a step fails.
inline bool ApilaPropia()
{
    LlenaTablasDatos();
    if (ReservaTablasPreparacion() != 1) return false;
    ClavesPendientes = 1;
    return AsignaClav() == 1 && Numerar() == 1 && Apila() == 1;
}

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

// Teachers of (abbreviation, name, department), each at most `maxDia` and
// at least `minDia` hours a day.
template <std::size_t N> void Profesores(const char *const (&p)[N][3], int maxDia, int minDia)
{
    for (const auto &x : p) {
        ProfRec &r = AltaRecurso(ListaProf, NProf, x[0]);
        Pon(r.NOMBRE, x[1]);
        Pon(r.DEPART, x[2]);
        r.MAXHDIA = maxDia;
        r.MINHDIA = minDia;
    }
}

// Groups of the morning shift of level `nivel`, of (abbreviation, course,
// letter, description), each of `alumnos` pupils at most.
template <std::size_t N> void Grupos(const char *const (&g)[N][4], const char *nivel, int alumnos)
{
    for (const auto &x : g) {
        ProfRec &r = AltaRecurso(ListaGrup, NGrup, x[0]);
        Pon(r.TURNO, "M");
        Pon(r.NIVEL, nivel);
        Pon(r.CURSO, x[1]);
        Pon(r.GRUPO, x[2]);
        Pon(r.DESCRIP, x[3]);
        r.MAXALUM = alumnos;
    }
}

// Rooms of (abbreviation, name, building), each for `alumnos` pupils at most.
template <std::size_t N> void Aulas(const char *const (&a)[N][3], int alumnos)
{
    for (const auto &x : a) {
        ProfRec &r = AltaRecurso(ListaAula, NAula, x[0]);
        Pon(r.NOMBRE, x[1]);
        Pon(r.EDIFICIO, x[2]);
        r.MAXALUM = alumnos;
    }
}

// A subject entry: its subject, group, teacher, first and second room,
// weekly hours and session lengths, pupils, and connection (0 none, else
// the connection of its sessions, of the same lengths).
struct EntradaPropia
{
    const char *asig, *grup, *prof, *aula0, *aula1, *horas, *sesi;
    int alumnos, conexion;
};

// The subject entries in this order, every hour free.
template <std::size_t N> void Entradas(const EntradaPropia (&entradas)[N])
{
    for (int i = 0; i < int(N); ++i) {
        const EntradaPropia &x = entradas[i];
        AsigRec &e = *RegAsig(i);
        VaciaEntrada(e);
        e.ID = i;
        Pon(e.ASIG, x.asig);
        Pon(e.GRUP, x.grup);
        Pon(e.PROF, x.prof);
        Pon(e.AULA[0], x.aula0);
        Pon(e.AULA[1], x.aula1);
        Pon(e.NHORAS, x.horas);
        Pon(e.SESI, x.sesi);
        e.NALUM = std::int16_t(x.alumnos);
        e.TIPO = ' ';
        if (x.conexion) {
            e.NCON = std::int16_t(x.conexion);
            Pon(e.SESICON, x.sesi);
        }
        std::memset(e.CUAD, '.', sizeof e.CUAD);
    }
    NAsig = int(N);
}
