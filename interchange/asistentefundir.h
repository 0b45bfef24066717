#pragma once
// The merge wizard "Asistente para combinar horarios": one data set in
// memory out of two data files (engine/fundir.h). Step 1 picks the two
// files; step 2 tests them and shows how many hours each day of each has
// and the hour of the combined day at which each begins (editable), with
// the combined day they make; step 3 empties the model, merges both files
// into it and closes the wizard, its Tag 1 when the model holds the merged
// data set, 0 otherwise. Closed at step 1 or 2 it changes nothing.

#include "engine/fundir.h"
#include "interchange/asistente.h"

class Principal;
class QLineEdit;
class QPushButton;

class TFormAsistenteFundirHorarios : public Asistente
{
    Q_OBJECT
public:
    explicit TFormAsistenteFundirHorarios(QWidget *owner = nullptr);
    ~TFormAsistenteFundirHorarios() override;

    // The hours per day read from the file tested last.
    int HorasLeidas = 0;
    // Start hours, hours and the combined day, and the record maps of the
    // merge (its Archivos counts the files that passed their test).
    FusionHorarios MapaIds;
    // Set once step 3 ran: the model was emptied for the merge.
    bool Fundido = false;

    QWidget *Draw3D1, *Draw3D2, *Draw3D3;
    QLabel *LTexto11, *LTexto12, *LHorario11, *LHorario12;
    QPushButton *BHorario1, *BHorario2;
    QLabel *LTexto21, *LTexto22, *LHorario, *LHoras, *LComienzo, *LHorario21, *LHorario22, *LnHoras1,
        *LnHoras2;
    QLineEdit *EdCom1, *EdCom2;
    QLabel *LHorComb, *LComienzoHorComb, *LFinalHorComb, *LComHor, *LFinHor;
    QLabel *LTexto3;

    void MuestraPaso() override;
    // From step 1 only with both files chosen, from step 2 only with both
    // start hours ones of the combined day: else the user is told and the
    // wizard stays there.
    void BSiguienteClick() override;
    // 1 when file n (1 or 2) can be merged (HorasLeidas its hours per day).
    int CompruebaArchivo(const QString &ruta, int n);
    // The file picked for the button, in its path label.
    void BHorario1Click(QPushButton *boton);
    // A start hour typed: kept when it is an hour of the combined day (1 to
    // 20); the box keeps any other text, which step 2 refuses on going on.
    void EdComChange();
    // The message that refuses the start hour of file n (1 or 2) as its box
    // holds it, naming the file and the text; empty for an hour of 1 to 20.
    QString RechazoComienzo(int n) const;
    // The combined day into its labels.
    void MuestraCombinado();
    // The merge's last message: how many sessions placed in their files it
    // left unplaced, and why; that the second file (`archivo2`) holds no
    // timetable; the breaks, free texts and department lines it left out,
    // and the records whose conditions it could not all keep. Nothing when
    // it kept everything.
    void AvisaFusion(const QString &archivo2);
    // The merged data set through the checks of a generation request: true
    // when it passes, or when the user keeps it after being told what does
    // not pass (the rows stay in the errors table).
    bool ComprueboFusion();
};

extern TFormAsistenteFundirHorarios *FormAsistenteFundirHorarios;

// The merge command without the main window's own steps. From the data menu
// (`desdeDatos`), or whenever a data set's windows are open, a modified data
// set is offered to be saved first (Cancel ends the command) and the data
// set's windows are closed; the working tables are made again and the
// wizard shown. Merged: the model holds the new data set, named anonimo.dat
// in the last data folder, with the layouts' hours those of the combined
// day. Cerrada: the working tables could not be made (the user was told
// which), the wizard was closed before its merge, or the user did not keep
// a merged data set that fails the checks; the model as it was. Fallida:
// the merge failed (the user was told why); the model as it was too.
enum class ResultadoFusion { Cancelada, Cerrada, Fallida, Fundida };
ResultadoFusion CombinaHorarios(Principal &p, bool desdeDatos);
