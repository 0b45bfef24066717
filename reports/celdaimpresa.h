#pragma once
// What a printed timetable cell holds: the day's period of one teacher,
// group or room, one line per session that starts there (its elements laid
// out by the view's cell layout), then the lines of the period's free text,
// or, for an empty cell, the condition code of the slot. The cells of a
// session that runs over several rows read as one.
//
// The printed timetables (horario.h, horarios.h) render what this computes,
// and the clipboard copy takes the texts of the elements from here.
//
//   CeldasImpresas c(ConfCeldaProfe, {ListaProf, 3});
//   c.LlenaDia(dia);
//   CeldaImpresa celda = c.LlenaCelda(dia, periodo, lineas, primeraFila);
//   celda.Lineas[0].Elementos[0]   // the text of slot 0 on the first line

#include "core/config.h"
#include "core/modelo.h"
#include "engine/vistas.h"
#include "platform/codepage.h"

#include <QColor>
#include <QString>
#include <vector>

// A slot is in use when its code has two characters or more.
bool SlotEnUso(const char *codigo);
// The highest cell element slot in use; -1 when none is.
int UltimoSlotCelda(const ConfCeldaRec &r);

// The timetable printed: a row of ListaProf, ListaGrup or ListaAula.
struct EntidadImpresa
{
    const ProfRec *Tabla = nullptr;
    int Indice = -1;
};

// The condition code of the entity at slot `celda` (IndiceCelda): its
// preference codes written over a blank grid, its own grid where they leave
// it blank.
char CodigoCondicionImpreso(const EntidadImpresa &e, int celda);

// One line of a printed cell.
struct LineaImpresa
{
    enum class Clase { Vacia, Sesion, Condicion, TextoLibre };
    Clase Tipo = Clase::Vacia;
    int Sesion = -1;
    // The background (white and solid unless the subject's colours apply)
    // and the ink of the elements.
    QColor Fondo = Qt::white;
    int EstiloFondo = 0; // the brush styles of the colour picker, 0 solid
    QColor Tinta = Qt::black;
    // The texts of the ten element slots; a slot is printed when in use.
    QString Elementos[10];
    // The free text's line (Clase::TextoLibre).
    QString Texto;
};

struct CeldaImpresa
{
    std::vector<LineaImpresa> Lineas;
    // The cell goes on in the row below (no bottom side), or it goes on the
    // one above (no top side; the cell itself stays empty).
    bool SigueAbajo = false;
    bool SigueArriba = false;
    // Lines filled by sessions, and whether a free text lies there.
    int LineasSesion = 0;
    bool HayTextoLibre = false;
    // The session and free-text lines the cell's lines could not hold.
    int Mas = 0;
};

class CeldasImpresas
{
public:
    // `todas`: the cells of the timetable of all teachers, groups or rooms,
    // whose first-line elements are written on the first line of each half
    // of the hour.
    CeldasImpresas(const ConfCelda &vista, EntidadImpresa entidad, bool todas = false);

    const ConfCeldaRec &Conf() const { return conf_; }
    const EntidadImpresa &Entidad() const { return entidad_; }
    bool Profesores() const { return entidad_.Tabla == ListaProf; }
    // Groups of a teacher's ring on one line.
    bool Acumula() const { return AcumulaGrupos(entidad_.Tabla, conf_); }
    // Whether the subject's colours are printed.
    bool EnColor() const { return conf_.Color && !conf_.Borrador; }

    // The sessions of the entity on day `dia`: per period, the sessions of
    // its grid (a room's ten layers packed from layer 0 on, a teacher's or
    // group's in layer 0).
    void LlenaDia(int dia);
    std::int32_t Capa(int capa, int periodo) const;

    // The lines the cell of day `dia` at period `periodo` needs: its
    // sessions' and its free text's.
    int LineasCelda(int dia, int periodo) const;

    // The cell of day `dia` at period `periodo` with `lineas` lines; the
    // day's sessions must have been filled. `primeraFila`: the first row
    // printed, which continues none above it.
    CeldaImpresa LlenaCelda(int dia, int periodo, int lineas, bool primeraFila) const;

    // One line from session `sesion` (-1: the empty cell's condition code):
    // 1 filled, -1 the session is not of the entity (nothing written), -2
    // nothing more goes on this ring. `primeraLinea`: a line on which the
    // first-line elements are written; `periodoLinea`: the period whose
    // start time the line shows.
    int PintaCelda(int sesion, int dia, int linea, int periodo, LineaImpresa &l, bool primeraLinea,
                   int periodoLinea) const;

    // The text of one element for session `sesion` at day `dia` and period
    // `periodo` (the period's own codes "Hora", "HorD" and "Pref" included);
    // empty where the reference is missing.
    QString TextoElemento(CodigoCelda c, int sesion, int dia, int periodo) const;

    // The minutes session `sesion` occupies from the cell at `periodo` on,
    // as long as it goes on for the entity.
    int MinutosSesion(int sesion, int dia, int periodo) const;

private:
    const ConfCeldaRec &conf_;
    EntidadImpresa entidad_;
    bool todas_;
    std::int32_t capas_[10][40];
};

// A fixed-width Windows-1252 field of the model as Qt text.
template <std::size_t N> QString TextoCampo(const char (&c)[N])
{
    return plat::DesdeAnsiCampo(c, N);
}

// The half-slot records' texts (a record of TextosHoras) as Qt text.
QString TextoHora(int periodo);  // TEXTOHOR
QString InicioHora(int periodo); // HORADESDE, its first 10 characters
int MinutosPeriodo(int periodo); // MINUTOS as a whole number
