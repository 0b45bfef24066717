#pragma once
// The data-entry guide "Asistente para entrada de datos": a small strip
// floating on top of the main window that leads the user through the
// data-entry window's tabs in ten steps, one tab at a time with one line of
// advice. It does not block the main window: the user works in the tab
// shown. Meanwhile the main window shows the data panel alone, without its
// start tool bar and its menu; "Cerrar" brings everything back.

#include <QWidget>

class Pagina;
class QLabel;
class QPushButton;

class TFormAsistenteEntrarDatos : public QWidget
{
    Q_OBJECT
public:
    explicit TFormAsistenteEntrarDatos(QWidget *owner = nullptr);
    ~TFormAsistenteEntrarDatos() override;

    // The step shown, 1 to 10.
    int Paso = 1;
    QWidget *Draw3D1;
    QLabel *LTitulo, *LTexto;
    QPushButton *BAnterior, *BSiguiente, *BCerrar, *BAyuda;

    static constexpr int kPasos = 10;
    // The tab of a step of the data-entry window (null without the window),
    // and the help context the step gives the guide.
    static Pagina *PaginaDePaso(int paso);
    static int ContextoDePaso(int paso);

    // Guide mode: every tab of the data-entry window hidden, the main
    // window reduced to its data panel. Normal mode: all back.
    void OcultaTabs();
    void MuestraTabs();
    // The step's tab alone, in front, with its advice; once the guide is
    // shown, the keyboard in the tab's first box, where the advice has the
    // user type (the guide's own buttons are clicked).
    void MuestraPaso();
    void TecladoAlPaso();
    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    // Where the mouse button went down, within the strip, to drag it.
    QPoint pulsado_;
    bool arrastrando_ = false;
    // The main window is in guide mode.
    bool modoGuia_ = false;
    void Arrastra(const QPoint &global);
};

// The instance of the last use of the command; null before.
extern TFormAsistenteEntrarDatos *FormAsistenteEntrarDatos;

// Opens the guide over the data-entry window, which must exist.
void MuestraAsistenteEntrarDatos(QWidget *owner);
