#pragma once
// The list reports of a solution window's report tabs: the session lists
// (unplaced, placed, reassigned, marked and fixed sessions, and those that
// break preferences, prohibitions or alternation), one line per session in
// fourteen fixed columns; and the two teacher reports (the timetables'
// counts and the free hours of the week), their columns taken from the
// report table's fields.

#include "reports/listado.h"

#include <QString>

class QWidget;

// The report a solution window's report name prints: its title from the
// language file and its table (TablaInforme); -1 for another name.
int InformeListado(const QString &nombre);
QString TituloInformeSoluc(int informe);

class TFormListasd : public MarcoListado
{
public:
    // The report of the active solution window's report tab, the paper
    // asked (Tag); nothing asked and nothing built without a solution window
    // or for a name no report has.
    explicit TFormListasd(QWidget *duena);
    // The report of that name built without asking, on the paper given.
    TFormListasd(const QString &nombre, bool a3, bool apaisado);
    int NumInforme = -1;

private:
    void Prepara();
};

class TFormListasE : public MarcoListado
{
public:
    // The teacher report of the page in front of the active solution
    // window's other reports, the paper asked (Tag).
    explicit TFormListasE(QWidget *duena);
    // The report built without asking (kInfInfoProf or kInfProfDisp).
    TFormListasE(int informe, bool a3, bool apaisado);
    int NumInforme = -1;

private:
    void Prepara();
};

// The reports while they are made and previewed; null otherwise.
extern TFormListasd *FormListasd;
extern TFormListasE *FormListasE;

// The print command's reports of the solution window in front: made, the
// paper asked, previewed when the user confirmed, freed. A table that
// cannot be read is told, and nothing is printed.
void ImprimeListaSesiones(QWidget *duena);
void ImprimeInformeProfesores(QWidget *duena);
