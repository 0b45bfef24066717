#pragma once
// The print of the timetables of all teachers, groups or rooms as one
// table: a row per resource in the order of the solution window's rows, a
// column per day and hour of the hours shown. Columns that do not fit the
// page go to further column windows, each a full pass over the rows that
// starts on a new page under its own day and hour headings.
//
//   ImprimeHorarios(ventana);   // the options dialog, the report, the preview

#include "core/config.h"
#include "core/modelo.h"
#include "reports/horario.h"
#include "reports/informe.h"

#include <QFont>
#include <vector>

class QWidget;

class TFormHorarios
{
public:
    // kind 4 teachers, 5 groups, 6 rooms; `conf` the view's layout record;
    // `filas` the resources of the rows in order.
    TFormHorarios(ConfCelda &conf, int tipo, std::vector<int> filas);

    Informe QR;
    ConfCelda &ConfImpresion;
    const int TipoInforme;
    const ProfRec *TablaRecursos;
    std::vector<int> OrdenFilas;
    FiltroHorarios Filtro; // range, list and (teachers) department

    // Lays the report out: metrics, columns per page and column windows.
    // False when no column fits the page (nothing to print).
    bool PreparaPagina();
    // Builds the pages of every column window.
    void Construye();

    int HorasPorDia = 0, ColumnasPorPagina = 0, NumPaginas = 0;
    double AltoTextoFila = 0, AltoTextoCabecera = 0, AltoCelda = 0, AnchoColumna = 0, AnchoNombres = 0;

private:
    // The header of column window p: the page-header elements and the day
    // and hour headings of its columns.
    void TextoCabecera(int pagina);
    void Fila(int x, int pagina);
    QFont Fuente(int i) const;
};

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
ColumnasHorarios MideColumnasHorarios(const ConfCelda &conf, int tipo, const PapelInforme &papel);

void ImprimeHorarios(QWidget *duena);
