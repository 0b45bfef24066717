#pragma once
// The permutation dialog: four buttons one under the other, each ending the
// dialog with its number (Marcar 6, Permutar 1, Limpiar 7, Cerrar 2). The
// solution window's permutation command makes it for each use.

#include "ui/formas.h"

class QPushButton;

// The numbers the dialog ends with besides plat::RespOk (Permutar) and
// plat::RespCancelar (Cerrar).
inline constexpr int kPermutarMarcar = 6;
inline constexpr int kPermutarLimpiar = 7;

class TFormPermutar : public FormaModal
{
    Q_OBJECT
public:
    explicit TFormPermutar(QWidget *propietario);
    ~TFormPermutar() override;

    QPushButton *BMarcar, *BPermutar, *BLimpiar, *BCerrar;
};

// The dialog while it is shown; null otherwise.
extern TFormPermutar *FormPermutar;

// The marks of the permutation kept on the sessions they were made on when
// the session stack has been rebuilt since (the timetable reorganised after
// the data changed): each follows its session to its new index, and one
// whose session left the timetable goes, the later marks moving up. Called
// before the marks are read.
void SigueMarcasPermutar();
