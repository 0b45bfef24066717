#pragma once
// The subject-colour panel: docked in the main window's side panel while the
// data-entry window's tab "Nombres de asig" is in front, it shows the
// colours of the current subject name on a sample and opens the colour
// picker for it with its button "Color". What the picker writes goes into
// the row and into the subject name's record at once, so that the
// timetables show the new colours.

#include "dialogs/color.h"

#include <QWidget>

class QPushButton;

class TFormColorNomAsg : public QWidget
{
    Q_OBJECT
public:
    explicit TFormColorNomAsg(QWidget *owner = nullptr);
    ~TFormColorNomAsg() override;

    QWidget *Panel1, *PanelMuestra;
    FormaColor *ShapeMuestraSolido, *ShapeMuestra;
    QLabel *LabelMuestra, *LabelMuestraSolido;
    QPushButton *BColorAsig;

    // The table whose current row the panel shows and colours (the
    // data-entry window's current table); null: none.
    plat::Tabla *Tabla = nullptr;

    // The sample from the current row: a colour whose text is empty leaves
    // the sample's colour as it was.
    void MuestraFila();
    // The sample from three values.
    void MuestraColores(const ColoresFila &c);
    void BColorAsigClick();
};

// The panel while it exists; null otherwise.
extern TFormColorNomAsg *FormColorNomAsg;
