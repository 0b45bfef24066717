#include "ui/navegador.h"

#include "platform/dbf/tabla.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

QWidget *CreaNavegador(QWidget *padre, const QString &nombre, int botones, std::function<void(int)> pulsado)
{
    auto *navegador = new QWidget(padre);
    navegador->setObjectName(nombre);
    auto *fila = new QHBoxLayout(navegador);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    const struct
    {
        const char *nombre, *simbolo;
    } todos[] = {{"First", "|◀"}, {"Prior", "◀"},  {"Next", "▶"},
                 {"Last", "▶|"},  {"Insert", "+"}, {"Delete", "−"}};
    for (int b = 0; b < botones && b < 6; ++b) {
        auto *t = new QToolButton(navegador);
        t->setObjectName(QLatin1String(todos[b].nombre));
        t->setText(QString::fromUtf8(todos[b].simbolo));
        fila->addWidget(t);
        QObject::connect(t, &QToolButton::clicked, navegador, [pulsado, b] { pulsado(b); });
    }
    return navegador;
}

void MueveCursor(plat::Tabla &t, int boton)
{
    switch (boton) {
    case kNavPrimero:
        t.First();
        break;
    case kNavAnterior:
        t.Prior();
        break;
    case kNavSiguiente:
        t.Next();
        if (t.Eof()) t.Last();
        break;
    case kNavUltimo:
        t.Last();
        break;
    default:
        break;
    }
}
