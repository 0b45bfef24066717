#pragma once
// What the timetable prints and their options dialog share about the page:
// the paper sizes offered, the page-header element codes, the paper of a
// layout record, and how the days and hours of a layout go across a paper
// (the scale of the one-timetable print, the hour columns and column
// windows of the all-rows print). The prints lay their pages out by these
// measures; the dialog tells the user from them what the paper typed will
// do, before anything is printed.

#include "core/config.h"
#include "reports/informe.h"

// A paper of the size list: its name as shown and its size in millimetres.
struct PapelRec
{
    const char *Nombre; // UTF-8
    float Ancho, Alto;
};
// The sizes offered, ended by a row of width 0; row 7 (A4) is the default.
extern const PapelRec TablaPapeles[];
inline constexpr int kPapelDefecto = 7;

// The page-header elements by tag (1 to 10), in tag order.
inline constexpr const char *CodigosCabecera[10] = {"Dmk", "Cen", "Tit",  "Pag", "Num",
                                                    "Abr", "Nom", "TNCG", "Dep", "Tut"};
// The tag of a header code compared exactly; 0 for any other.
int TagCabecera(const char *codigo);

// The paper size and margins of a print layout record, on one column.
void PonPapelDeConf(PapelInforme &papel, const ConfCeldaRec &r);

// The hour column's width of the one-timetable print at its own size, over
// the hours `primera` to `ultima` (from 1).
double AnchoColumnaHoras(const ConfCelda &conf, int primera, int ultima);

// The scale at which the one-timetable print of a layout fits every day
// into a column of that paper: 1 when they fit at their size.
double EscalaHorario(const ConfCelda &conf, const PapelInforme &papel);

// How the days and hours of an all-rows print of a layout go across a
// paper: the name column's and each hour column's width, the hours of a
// day, the hour columns a page holds and the column windows (each a pass
// over every row, under its own headings) they take; none when no hour
// column fits beside the names.
struct ColumnasHorarios
{
    double AnchoNombres = 0, AnchoColumna = 0;
    int HorasPorDia = 0, PorPagina = 0, Paginas = 0;
};
// `tipo` the all-rows view (see soluc.h) whose names measure the name column.
ColumnasHorarios MideColumnasHorarios(const ConfCelda &conf, int tipo, const PapelInforme &papel);

// The room a paper (its margins, and its columns in the one-timetable
// print) leaves for the timetables of view `tipo` with layout `conf`, and
// the least a timetable needs there, in report pixels. One timetable: the
// printable width of a column against its hour column and one day at their
// size (the days are drawn smaller to fit, down to that), and the height
// between the margins against its header, its day headings and one hour
// row. All rows: the printable width against the name column and one hour
// column, and the height against the page header with its headings and one
// row.
struct SitioHorario
{
    double AnchoUtil = 0, AltoUtil = 0, AnchoMinimo = 0, AltoMinimo = 0;
    bool CabeAncho() const { return AnchoUtil >= AnchoMinimo; }
    bool CabeAlto() const { return AltoUtil >= AltoMinimo; }
};
SitioHorario MideSitioHorario(const ConfCelda &conf, int tipo, const PapelInforme &papel);
