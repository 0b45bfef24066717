#include "support/gui/ventanas.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDeadlineTimer>
#include <QPointer>
#include <QMenu>
#include <QTest>
#include <QTimer>

bool EsperaQue(const std::function<bool()> &condicion, int techoMs)
{
    return QTest::qWaitFor(condicion, techoMs);
}

void Asienta()
{
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void Activa(QWidget *w)
{
    Asienta();
    QApplication::setActiveWindow(w->window());
}

QWidget *Foco(const QWidget *w)
{
    return w->window()->focusWidget();
}

bool EnFoco(const QWidget *w)
{
    const QWidget *destino = w;
    while (destino->focusProxy())
        destino = destino->focusProxy();
    return Foco(w) == destino;
}

struct RespuestaModal::Estado {
    std::function<void(QWidget *)> accion;
    std::vector<QPointer<QWidget>> previas; // open before the guard: not the one it waits for
    QDeadlineTimer techo;
    bool hecha = false;
    QTimer *timer = nullptr;
};

RespuestaModal::RespuestaModal(std::function<void(QWidget *)> accion, int techoMs) : estado_(std::make_shared<Estado>())
{
    estado_->accion = std::move(accion);
    estado_->techo = QDeadlineTimer(techoMs);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) estado_->previas.emplace_back(w);
    estado_->timer = new QTimer(qApp);
    estado_->timer->setInterval(10);
    std::weak_ptr<Estado> debil = estado_;
    QObject::connect(estado_->timer, &QTimer::timeout, estado_->timer, [debil] {
        auto e = debil.lock();
        if (!e)
            return;
        QWidget *m = QApplication::activeModalWidget();
        const bool nueva = m && m->isVisible() &&
                           std::find(e->previas.begin(), e->previas.end(), m) == e->previas.end();
        if (nueva) {
            e->hecha = true;
            e->timer->stop();
            // The user acts on a window once it is there as the window
            // system shows it.
            const QPointer<QWidget> vista = m;
            QCoreApplication::processEvents();
            if (vista && vista->isVisible())
                e->accion(vista);
            else
                ADD_FAILURE() << "the modal window went before it was answered";
        } else if (e->techo.hasExpired()) {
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
