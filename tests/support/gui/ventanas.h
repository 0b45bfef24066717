#pragma once
// Helpers of the window tests (offscreen platform).

#include <functional>
#include <memory>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// Runs `accion` on the next modal window as soon as it shows, from inside its
// own event loop. The returned guard fails the test when none showed before
// it goes out of scope (or after `esperaMs`).
class RespuestaModal {
public:
    RespuestaModal(std::function<void(QWidget *)> accion, int esperaMs = 5000);
    ~RespuestaModal();
    bool Hecha() const;

private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
};

// Saves a picture of the window as <build>/screenshots/<nombre>.png and
// returns its path.
QString GuardaCaptura(QWidget *w, const QString &nombre);

// The pixels of a rectangle of a picture whose lightness stands well apart
// from that of the rectangle's commonest colour: what is written or drawn
// on its background.
int Tinta(const QImage &img, const QRect &zona);

class QAction;
class QMenu;
// A right click at `p` of a widget (a grid's viewport), followed by the
// context-menu event the window system sends there.
void ClicDerecho(QWidget *w, QPoint p);
// An item of an open popup chosen with the mouse; fails the test when the
// popup is not shown or the item is disabled.
void EligeDelMenu(QMenu *menu, QAction *a);
