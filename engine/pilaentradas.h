#pragma once
// The session stack against the subject entries it was built from. A
// session record repeats what its entry said when the stack was built (its
// subject, group, teacher and room, pupils, type, building, connections);
// when the entries are rewritten, renumbered or changed, the records name
// other entries or say what their entries no longer say until the stack is
// rebuilt. The program matches them again when it reorganises the
// timetable; a data file must not need that: before the data set is
// written, the stack is brought in step with its entries.

#include "core/archivo_datos.h"

#include <functional>
#include <QByteArray>
#include <vector>

// Whether every session record that names a subject entry names one in use
// and repeats what it says now (its subject, group, teacher and room as its
// texts name them, its pupils, type, building and connection numbers), the
// connected sessions of every entry are the sessions its connection's matrix
// lays for it (their lengths, wherever the cells stand), and the
// sessions of every entry in use add up to the lengths its sessions text
// lists (which the checks hold to its weekly hours), session by session for
// an entry of its own hours whose sessions nobody split by hand. A stack
// that holds no session (a data set never laid out) follows any entries.
// The matrices are taken as they stand: AlineaMatricesConEntradas first.
bool PilaSigueEntradas();

// The connections' matrices laid again from the entries when one no longer
// holds what they list (an entry joined or left a connection, or its
// connected sessions text changed, and no road laid the matrix since; a
// matrix over another week), by the key assignment, which keeps the
// arrangement of every matrix whose rows are the same. 1 when they were
// laid again, 0 when every matrix followed its entries, when a connection
// holds more entries than a matrix can (which the checks tell), or when
// the assignment failed (the user told).
int AlineaMatricesConEntradas();

// A stack that does not follow its entries rebuilt from them as they stand,
// with its placement carried over (Regenera, which keeps what is in step),
// as a solution window reorganises it when it is shown; the checks before a
// run, which may ask, are not run. Nothing is done when the data set has no
// solution or its stack no session, nor when the stack follows its
// entries: a timetable only looked at, or whose data changed in nothing
// its sessions repeat, is written as it stands. Nor is anything done when
// the data checks find errors (Regenera's gate): the user is told that the
// timetable was not reorganised, and the placed sessions stay where they
// were. 1 when the stack was rebuilt (what the windows hold of a session
// follows it through SesionSeguida), 0 otherwise.
int AlineaPilaConEntradas();

// The data file's bytes, every matrix and session record following its
// entries (AlineaMatricesConEntradas, then the stack) where the data pass
// the checks; data they refuse are written with the stack as it stands. A
// write that saves the data set (Salvar, Salvar como, a kept state) brings
// the stack in memory in step first (AlineaPilaConEntradas), the user told
// of sessions that lost their place; `reconstruida` says whether it did.
// The autosave's copy, which saves nothing and comes by itself while the
// user works, has its records rebuilt for the copy alone (RegeneraDeCopia):
// the timetable in memory stays as it is, nothing is told. While a move
// waits for its answer in the changes viewer (CambiosEnCurso), the
// timetable is half changed on purpose: the data set is written as it
// stands.
QByteArray SerializaConPilaAlineada(ClaseCopia clase, bool *reconstruida = nullptr);

// The timetable after a teacher, group or room was deleted, as the data
// module hands it over (TDataMod::SigueBorrado): the rings of `sesiones`,
// which name the deleted record, are taken off with what they hold at
// their place (chosen room and pool teacher, fixed and marked), `limpia`
// clears what names it, and each ring is put back where it stood. A ring
// whose members keep their group, teacher and room there (or have none
// where the record deleted was theirs) stays; one that takes another there
// (the own one of a stand-in deleted) or needs one (a pool teacher, a room
// of several) is put as an act that cannot ask puts it (PonSinPreguntar),
// and stays off the timetable where the put test does not let it. The user
// is told of each session that lost its place (AvisaSesionesQuitadas). The
// sessions that lost their place.
int SigueRecursoBorrado(const std::vector<int> &sesiones, const std::function<void()> &limpia);
