#pragma once
// Move and size handles on one widget at a time: eight small squares around
// the target, dragged to resize it, and the target itself dragged to move
// it, as a layout designer does. A click on a widget given to Registra()
// makes it the target; a handler may refuse a widget before it becomes one.
//
//   ControlTamano s;
//   s.Registra(panel); s.Registra(etiqueta);
//   s.AlCambiar = [](QWidget *w) { return w->property("tag").toInt() != 0; };
//   s.AlCambiado = [&](QWidget *w) { s.Accion = ...; };

#include <array>
#include <functional>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

class ControlTamano : public QObject
{
    Q_OBJECT
public:
    enum class Modo { MoverYTamano, SoloTamano, SoloMover };

    explicit ControlTamano(QObject *padre = nullptr);
    ~ControlTamano() override;

    // A widget that a click selects (and that is then moved and sized).
    void Registra(QWidget *w);
    // Makes w the target (null: none). False when AlCambiar refused it.
    bool PonObjetivo(QWidget *w);
    QWidget *Objetivo() const { return objetivo_; }
    // Puts the handles back around the target after its bounds changed.
    void Actualiza();

    Modo Accion = Modo::MoverYTamano;
    QSize Minimo{5, 5};
    // Moves and sizes snap to a grid of this many pixels (0: none).
    int Rejilla = 0;

    // Before a widget becomes the target: false refuses it.
    std::function<bool(QWidget *)> AlCambiar;
    // After the target changed (null: none).
    std::function<void(QWidget *)> AlCambiado;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Coloca();
    void Oculta();
    int Ajusta(int v) const;

    QPointer<QWidget> objetivo_;
    // Handle k resizes the sides of its bits: 1 left, 2 top, 4 right, 8 bottom.
    std::array<QPointer<QWidget>, 8> asas_;
    static constexpr int kLados[8] = {1 | 2, 2, 2 | 4, 4, 4 | 8, 8, 8 | 1, 1};
    // The drag under way: the handle's sides (0: a move), where it began
    // and the target's bounds then.
    int arrastre_ = -1;
    QPoint desde_;
    QRect inicial_;
};
