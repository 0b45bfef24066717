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
#include "reports/paginahorario.h"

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
    // The band of row x in column window `pagina`.
    BandaInforme Fila(int x, int pagina);
    // The cells of row x's exported cells `celdas` (its name, then every
    // day and hour) that go on the cell at their left: an hour of a session
    // that goes on from the hour before, showing the same.
    QList<int> HorasUnidas(int x, const QStringList &celdas) const;
    QFont Fuente(int i) const;
};

void ImprimeHorarios(QWidget *duena);
