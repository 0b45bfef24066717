#pragma once
// Two data files merged into one data set: typically two timetables made
// apart for two parts of a school or two bands of the day. The model is
// emptied and the first file, then the second, are appended to it: subject
// names, groups, teachers and rooms with the same abbreviation are shared,
// everything else (every subject entry of both files among them) is appended
// with its references translated to the merged record numbers, every time
// slot of a file is moved to where its day starts in the combined day, the
// second file's connection numbers that the first uses are renumbered, and
// the placed sessions are laid in the grids again, ring by ring: a ring that
// no longer fits its day, crosses a break of the combined day, stands on a
// cell closed to one of its groups, teachers or rooms, or meets a ring laid
// before it, is left unplaced whole (FueraDelDia, CruzanCorte, Cerradas,
// Coinciden say how many sessions).
//
// A group, teacher or room of both files keeps the conditions of both (a
// room the smaller of the capacities the files state): its grid takes, cell
// by cell, the stricter code of the two files' grids and of the second
// file's preference items that name days (written into the grid as the
// generator expands them); the second file's other items (counts of
// days, free blocks, alternative pairs, alternation) join the first file's
// items where the ten fit, and the record is named (CondicionesFuera) where
// they do not.
//
// A data set counts in half hours when either file does. The sessions of a
// file of whole hours then become what a data set of half hours holds: each
// part of one hour two parts of half an hour, in the same ring and at the
// same place, and its connection matrices likewise, an empty column ('.')
// of a connection list two, a free text one on each half of its hour; so
// every session keeps its length and place, and a later rebuilding of the
// stack finds them.
//
//   FusionHorarios f;
//   if (!CompruebaArchivoFusion(ruta1, &f.Horas1)) ...   // step 2 of the wizard
//   f.Comienzo1 = 1; f.Comienzo2 = f.Horas1 + 1; f.CalculaCombinado();
//   if (f.Funde(ruta1, ruta2)) ...                       // the model holds both
//
// A slot t of a file whose day of h hours starts at hour s of the combined
// day (day d = t div 2h, half-hour position p = t mod 2h) becomes
// d x 2 x NHoras + p + 2(s - 1); past the combined day (at most 20 hours)
// it falls outside: a session there is left unplaced with its ring, a grid
// code dropped.

#include <cstdint>
#include <QString>
#include <vector>

struct ProfRec;

// The test of file n (1 the first, 2 the second) before the merge (the
// wizard's step 2): a data file of version I or later; the first must hold
// a timetable (its sessions were made), the second's entries may come
// without one. Its hours per day go to `horas`. 1 when it can be merged; 0
// after telling the user why ("Imposible abrir archivo. (ruta)", "Archivo
// incompatible.", or that the first file has no timetable yet).
int CompruebaArchivoFusion(const QString &ruta, int *horas, int n = 1);

class FusionHorarios
{
public:
    // Hours per day of each file (0 until it passed its test), the hour of
    // the combined day at which each file's day starts, and the first and
    // last hour of the combined day.
    int Horas1 = 0, Horas2 = 0, Comienzo1 = 0, Comienzo2 = 0;
    int ComienzoComb = 0, FinalComb = 0;
    // The files that passed the test (0, 1 or 2).
    int Archivos = 0;

    // ComienzoComb and FinalComb from the start hours and hours: the
    // earliest positive start, and the latest end less one (it may pass 20;
    // the merge cuts the combined day there).
    void CalculaCombinado();
    // Whether the second file's day starts before the first's ends.
    bool Solapadas() const;

    // Empties the model and merges both files into it, then lays the placed
    // sessions. 1 when the model holds the merged data set (modified, keys to
    // be assigned again). 0 when a file could not be merged, the user told
    // why (each file's message, the second's too when the first failed); the
    // model is then left empty, never half merged.
    int Funde(const QString &ruta1, const QString &ruta2);

    // What the merge did with the records of file n (0 or 1): the merged
    // number of each of its records by its number in the file, -1 for a
    // record left out. By kind: subject names, groups, teachers, rooms,
    // subject entries, teacher pools.
    enum Tipo { Nombres, Grupos, Profesores, Aulas, Entradas, Pools, NTipos };
    std::vector<std::int32_t> Mapa[2][NTipos];
    // The numbers of the connections: taken[c] when number c is in use in
    // the merged data set; Renumerada[c] the number the second file's
    // connection c took (-1 while none of its entries carries c).
    std::vector<bool> Ocupada = std::vector<bool>(1000, false);
    std::vector<std::int32_t> Renumerada = std::vector<std::int32_t>(1000, -1);

    // The sessions placed in their file that the merge left unplaced, each
    // with its whole ring: those whose ring no longer fits its day in the
    // combined one (past hour 20, or past the end of the day), crosses one
    // of its breaks, stands on a cell closed to one of its groups, teachers
    // or rooms, or meets, in a group, a teacher or a room, a ring laid before
    // it (the first file's are laid first). A cell is closed to a ring where
    // the merged grid of the resource, its preference items expanded as the
    // generator expands them, says 'z', or says 'x' where the ring's own file
    // did not forbid it (an 'x' its own file had there is the file's own
    // choice, as its timetable stood). Counted as the merged data set holds
    // them (in half hours, a session of a file of whole hours is two).
    int FueraDelDia = 0, CruzanCorte = 0, Cerradas = 0, Coinciden = 0;
    int SinColocar() const { return FueraDelDia + CruzanCorte + Cerradas + Coinciden; }

    // What else the merge could not keep as the files had it, for the user
    // to be told: the second file holds no timetable (its entries come
    // without sessions, which the next rebuilding of the stack makes, all
    // unplaced); the breaks of the combined day past the sixth (their hours);
    // the free texts placed in their file whose cell falls past the combined
    // day; the department lines of the second file that overlapping bands
    // leave out, one of the first file standing for the same subject, level
    // and course ("ASIG NIVEL CURSO"); and the groups, teachers and rooms of
    // both files whose second file's preference items do not fit beside the
    // first file's.
    bool SinHorario2 = false;
    std::vector<int> CortesFuera;
    int TextosFuera = 0;
    std::vector<QString> LineasFuera;
    struct Nombrado
    {
        Tipo tipo;
        QString abrev;
    };
    std::vector<Nombrado> CondicionesFuera;

private:
    struct Imagen;
    // Whether each session of the merged stack was placed in its file.
    std::vector<bool> ColocadaEnArchivo;
    // Where the second file's sessions begin in the merged stack.
    int Base2 = 0;
    // For each file, the cells each group, teacher and room (by merged
    // number) had forbidden there ('x' or 'z', its grid and preference
    // items read as the generator reads them), moved to its band.
    std::vector<std::vector<char>> Prohibidas[2][3];
    bool Lee(const QString &ruta, Imagen &im, int n);
    static void EnMediasHoras(Imagen &im);
    // File n (0 or 1) appended to the model, step by step: its subject
    // names, its groups, teachers and rooms, its subject entries (their
    // connection numbers renumbered), its teacher pools and department
    // lines, its comments, its sessions, its free texts and the comments of
    // its timetables.
    void Anade(const Imagen &im, int n, int baseSesiones, int baseGrupoPartes);
    void AnadeNombres(const Imagen &im, int n);
    void AnadeRecursos(const Imagen &im, int n);
    void AnadeRecursosDe(const Imagen &im, int n, Tipo tipo, const std::vector<ProfRec> &origen,
                         ProfRec *lista, std::int32_t &cuenta);
    void AnadeEntradas(const Imagen &im, int n);
    // The number connection `c` of file n takes in the merged data set.
    void NumeraConexion(std::int16_t &c, int n);
    // `entradasAntes`: the first entry file n brought.
    void AnadePools(const Imagen &im, int n, int entradasAntes);
    void AnadeLineas(const Imagen &im, int n);
    void AnadeSesiones(const Imagen &im, int n, int baseSesiones, int baseGrupoPartes);
    void AnadeTextos(const Imagen &im, int n);
    void AnadeComentariosHorarios(const Imagen &im, int n);
    // How many half-hour slots file n's band is moved by.
    int Desplazamiento(int n) const;
    void Matrices(const Imagen &im, int n, int baseSesiones, int baseGrupoPartes);
    void ColocaAnillos();
    int Traduce(int n, Tipo t, std::int32_t id) const;
    int Desplaza(int n, int slot, int horasArchivo) const;
};
