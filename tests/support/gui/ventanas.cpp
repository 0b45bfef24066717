#include "support/gui/ventanas.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

struct RespuestaModal::Estado {
    std::function<void(QWidget *)> accion;
    QElapsedTimer reloj;
    int esperaMs = 0;
    bool hecha = false;
    bool vencida = false;
    QTimer *timer = nullptr;
};

RespuestaModal::RespuestaModal(std::function<void(QWidget *)> accion, int esperaMs) : estado_(std::make_shared<Estado>())
{
    estado_->accion = std::move(accion);
    estado_->esperaMs = esperaMs;
    estado_->reloj.start();
    estado_->timer = new QTimer(qApp);
    estado_->timer->setInterval(10);
    std::weak_ptr<Estado> debil = estado_;
    QObject::connect(estado_->timer, &QTimer::timeout, estado_->timer, [debil] {
        auto e = debil.lock();
        if (!e)
            return;
        if (QWidget *m = QApplication::activeModalWidget(); m && m->isVisible()) {
            e->hecha = true;
            e->timer->stop();
            e->accion(m);
        } else if (e->reloj.elapsed() > e->esperaMs) {
            e->vencida = true;
            e->timer->stop();
        }
    });
    estado_->timer->start();
}

RespuestaModal::~RespuestaModal()
{
    estado_->timer->stop();
    estado_->timer->deleteLater();
    if (!estado_->hecha)
        ADD_FAILURE() << "the expected modal window never showed";
}

bool RespuestaModal::Hecha() const { return estado_->hecha; }

QString GuardaCaptura(QWidget *w, const QString &nombre)
{
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    const QString ruta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/") + nombre + QStringLiteral(".png");
    w->grab().save(ruta);
    return ruta;
}

int Tinta(const QImage &img, const QRect &zona)
{
    const QRect r = zona.intersected(img.rect());
    std::map<QRgb, int> colores;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++colores[img.pixel(x, y)];
    if (colores.empty()) return 0;
    const auto fondo = std::max_element(colores.begin(), colores.end(),
                                        [](const auto &a, const auto &b) { return a.second < b.second; });
    const int claridad = QColor(fondo->first).lightness();
    int n = 0;
    for (const auto &[rgb, veces] : colores)
        if (std::abs(QColor(rgb).lightness() - claridad) > 60) n += veces;
    return n;
}

void ClicDerecho(QWidget *w, QPoint p)
{
    QTest::mouseClick(w, Qt::RightButton, {}, p);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &menu);
    QApplication::processEvents();
}

void EligeDelMenu(QMenu *menu, QAction *a)
{
    ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
    ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    QApplication::processEvents();
}
