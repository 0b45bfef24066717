#pragma once
// The list reports of the data-entry window's other tabs: the connections,
// each followed by the subject entries it joins; the teachers, groups or
// rooms, each followed by its subject entries; the teacher/group/subject
// cross table; and the preference count.

#include "reports/listado.h"

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
class RejillaTextos;

// A heading band with the subject entries that follow it, as the
// connections and the resources reports lay them.
struct BloqueListado
{
    QString Cabecera; // "Conexión nº:", or the resource's abbreviation
    QString Valor;    // the connection's number, or the resource's name
    std::vector<QStringList> Filas;
};

// A report of headings with their entries: its columns (Columnas) are the
// entries', their titles under each heading (at IzquierdaTitulo).
class MarcoBloques : public MarcoListado
{
public:
    std::vector<BloqueListado> Bloques;

protected:
    // The pages: the page header, then each heading band (its heading at
    // `xCabecera`, its value at `xValor`, the column titles at `arribaTitulos`)
    // followed by its entries' bands; entries wider than the page as the
    // lists have them, drawn smaller or in column windows (each a pass over
    // every heading with its entries).
    void ConstruyeBloques(double altoCabecera, double xCabecera, double xValor, double arribaTitulos,
                          double altoFila);
};

// The connections of conex.DBF in their stored order, each with the entries
// of asig.DBF whose connection (ordinary, or flexible for a flexible one) it is.
class TFormConexPrint : public MarcoBloques
{
public:
    explicit TFormConexPrint(QWidget *duena);
    TFormConexPrint(bool a3, bool apaisado);

private:
    void Prepara();
};

// The teachers (groups, rooms) of their table in its stored order, each with
// the entries of asig.DBF whose teacher (group, first room) it is.
class TFormEstructPr : public MarcoBloques
{
public:
    enum Recurso { Profesores, Grupos, Aulas };
    TFormEstructPr(Recurso r, QWidget *duena);
    TFormEstructPr(Recurso r, bool a3, bool apaisado);
    Recurso Tipo;

private:
    void Prepara();
};

// The cross table of the data-entry window in the kinds of rows and
// columns it shows: a row per row element, a narrow column per column
// element, each cell the entry's third abbreviation.
class TFormListasc : public MarcoListado
{
public:
    explicit TFormListasc(QWidget *duena);
    TFormListasc(bool a3, bool apaisado);

private:
    void Prepara();
};

// The preference summary grid as it stands: its columns at their widths,
// its first row the titles, its rows down to the last one whose first cell
// says something.
class TFormListasb : public MarcoListado
{
public:
    explicit TFormListasb(QWidget *duena);
    TFormListasb(const RejillaTextos *rejilla, bool a3, bool apaisado);

private:
    void Prepara(const RejillaTextos *rejilla);
};

// The reports while they are made and previewed; null otherwise.
extern TFormConexPrint *FormConexPrint;
extern TFormEstructPr *FormEstructPr;
extern TFormListasc *FormListasc;
extern TFormListasb *FormListasb;

// The print command's reports of the data-entry window's tabs: made, the
// paper asked, previewed when the user confirmed, freed. A table that
// cannot be read is told, and nothing is printed.
void ImprimeConexiones(QWidget *duena);
void ImprimeEstructura(TFormEstructPr::Recurso r, QWidget *duena);
void ImprimeCuadroCruzado(QWidget *duena);
void ImprimeRecuentoPref(QWidget *duena);
