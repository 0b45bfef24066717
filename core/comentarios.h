#pragma once
// The comments of the teachers', groups' and rooms' timetables: a pool of
// records tagged with the kind and id of their resource, and the working
// buffer ComentarioHorario of the timetable being shown.
//
// Only the first NProf + NGrup + NAula records of the pool take part; a
// resource has at most one record among them.

#include "core/modelo.h"

#include <QByteArray>

// The characters a timetable's comment keeps (its record ends it with a NUL).
inline constexpr int kLargoComentarioHorario = int(sizeof ComentarioHorarioRec::Texto) - 1;

// 'P' for ListaProf, 'G' for ListaGrup, 'A' for ListaAula; 0 for any other table.
char TipoComentario(const ProfRec *tabla);

// The records of the pool in use: NProf + NGrup + NAula, within the pool.
int ComentariosEnUso();

// Leaves the comment of resource `indice` of `tabla` in ComentarioHorario
// and returns 1, or empties the buffer and returns 0 when it has none. Later
// duplicates of the record found, and free records met on the way, are
// cleared.
int LeeComentario(const ProfRec *tabla, int indice);

// Stores ComentarioHorario as the comment of resource `indice` of `tabla`:
// into its record, else into the first free one; nothing when every record
// in use belongs to another resource. An empty buffer stores nothing: the
// resource keeps the comment it has.
void GuardaComentario(const ProfRec *tabla, int indice);

// Removes the comment of resource `indice` of `tabla`: its records among
// those in use become free. Returns whether it had one.
bool BorraComentario(const ProfRec *tabla, int indice);

// Takes the records of an old comments companion (".ZOM": 14 header bytes,
// then records of 316 bytes) into the pool from record 0 on, until the data
// end, a record of an unknown kind or the pool is full. Abbreviations are
// resolved over the teachers, groups and rooms in memory. Returns the
// records taken.
int FundeComentariosCompanero(const QByteArray &datos);

// The kind byte of an empty companion slot.
inline constexpr unsigned char kComentarioVacio = 255;
inline constexpr int kCabeceraCompanero = 14;
inline constexpr int kRegistroCompanero = 316;
