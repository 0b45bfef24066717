#include "support/gui/ventanas.h"
#include "support/gui/cola.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <vector>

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

namespace {

// Notes every window shown while it lives, the same one shown again too.
class VentanasMostradas : public QObject
{
public:
    VentanasMostradas() { qApp->installEventFilter(this); }
    bool Mostrada(QWidget *w) const { return std::find(vistas_.begin(), vistas_.end(), w) != vistas_.end(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            vistas_.emplace_back(static_cast<QWidget *>(o));
        return false;
    }

private:
    std::vector<QPointer<QWidget>> vistas_;
};

} // namespace

struct RespuestaModal::Estado
{
    std::function<void(QWidget *)> accion;
    // A modal window open before the guard is not the one it waits for,
    // unless it is shown again (a dialog that refuses its input and comes
    // back).
    VentanasMostradas mostradas;
    QDeadlineTimer techo;
    bool hecha = false;
    QTimer *timer = nullptr;
};

RespuestaModal::RespuestaModal(std::function<void(QWidget *)> accion, int techoMs)
    : estado_(std::make_shared<Estado>())
{
    estado_->accion = std::move(accion);
    estado_->techo = QDeadlineTimer(techoMs);
    estado_->timer = new QTimer(qApp);
    estado_->timer->setInterval(10);
    std::weak_ptr<Estado> debil = estado_;
    QObject::connect(estado_->timer, &QTimer::timeout, estado_->timer, [debil] {
        auto e = debil.lock();
        if (!e) return;
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->isVisible() && e->mostradas.Mostrada(m)) {
            e->timer->stop();
            // The user acts on a window once it is there as the window
            // system shows it.
            const QPointer<QWidget> vista = m;
            QCoreApplication::processEvents();
            if (vista && vista->isVisible()) {
                e->hecha = true;
                e->accion(vista);
            } else {
                // Gone of itself: the next one is the one waited for.
                e->timer->start();
            }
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
    if (!estado_->hecha) ADD_FAILURE() << "the expected modal window never showed";
}

bool RespuestaModal::Hecha() const
{
    return estado_->hecha;
}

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
    Clic(w, p, Qt::RightButton);
}

void EligeDelMenu(QMenu *menu, QAction *a)
{
    ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
    ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    Clic(menu, menu->actionGeometry(a).center());
}

void CierraModal(QWidget *m)
{
    if (auto *caja = qobject_cast<QMessageBox *>(m)) {
        for (auto b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
            if (QAbstractButton *p = caja->button(b)) {
                p->click();
                return;
            }
    }
    if (auto *d = qobject_cast<QDialog *>(m))
        d->reject();
    else
        m->close();
}

void Teclas(QWidget *w, const QString &texto)
{
    // The user clicks into a box before typing in it.
    if (!EnFoco(w)) w->setFocus(Qt::MouseFocusReason);
    Escribe(w, texto);
}

void TeclaEnFoco(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m)
{
    ASSERT_TRUE(w->focusWidget()) << "no widget of the window has the focus";
    Pulsa(w, k, m);
}

void EscribeEnFoco(QWidget *w, const QString &texto)
{
    ASSERT_TRUE(w->focusWidget()) << "no widget of the window has the focus";
    Escribe(w, texto);
}

void EnModal(const std::function<void()> &orden, const std::function<void(QWidget *)> &en)
{
    RespuestaModal r([en](QWidget *d) {
        Activa(d);
        en(d);
    });
    orden();
    EXPECT_TRUE(r.Hecha());
}
