#pragma once
// The frame the wizards share: a window without border that stays on top
// of the others, centred on the screen, over a light blue ground; above, the
// wizard's own controls (`Cuerpo`); below, the bar `Draw3Dbajo` with the
// wizard's title `LTitulo` and its buttons "Anterior", "Siguiente", "Ayuda"
// and "Cerrar". The current step is `Paso`, moved one at a time by the two
// step buttons within the wizard's range; each wizard shows its step in
// MuestraPaso. A wizard reports its outcome through `Tag` where its caller
// needs one.
//
// Escape and "Cerrar" both run BCerrarClick, which closes with Cancel.
// "Ayuda" opens the page of the wizard's help context.

#include "core/textos.h"
#include "ui/formas.h"

class QLabel;
class QPushButton;

class Asistente : public FormaModal
{
    Q_OBJECT
public:
    struct Textos
    {
        const TextoDef &titulo, &anterior, &siguiente, &ayuda, &cerrar;
    };
    // `nombre` names the window (its section of the language file),
    // `cliente` is the size of its client area and `ultimoPaso` the last
    // step BSiguiente reaches.
    Asistente(QWidget *owner, const QString &nombre, const TextoDef &caption, const Textos &textos,
              QSize cliente, int contextoAyuda, int ultimoPaso);

    int Paso = 1;
    int Tag = 0;
    QWidget *Cuerpo;
    QWidget *Draw3Dbajo;
    QLabel *LTitulo;
    QPushButton *BAnterior, *BSiguiente, *BAyuda, *BCerrar;

    virtual void MuestraPaso() = 0;
    virtual void BAnteriorClick();
    virtual void BSiguienteClick();
    // Closes the wizard with Cancel.
    virtual void BCerrarClick();

    void reject() override;

protected:
    // A step's page in `Cuerpo`, named `nombre`.
    QWidget *NuevoPaso(const char *nombre);

    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    int ultimoPaso_;
};

// Moves a step counter one place back (`cambio` -1) or forward (+1) within
// 1..`ultimo`; false when it is already at that end.
bool MuevePaso(int &paso, int cambio, int ultimo);

// The style sheet of the wizards' buttons: rounded, in their blue, of the
// corner radius, padding and least width given in pixels.
QString EstiloBotonesAsistente(int radio, int rellenoAlto, int rellenoAncho, int anchoMinimo);

// A step's heading: bold, larger, dark red.
QLabel *Destacado(QLabel *l);

// The colours of the wizards: the ground, and the ends of the bar's gradient.
QColor ColorFondoAsistente();
