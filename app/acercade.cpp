/*
 * Builds the about box: two pictures painted in code at 72 by 72 pixels, a timetable grid and a
 * clock, flank a column of three centred labels, with a centred OK button beneath that accepts the
 * dialog. Its size is fixed to whatever the translated texts need.
 */
#include "app/acercade.h"

#include "app/acercade_textos.h"
#include "ui/traduccion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The program's mark: a week of coloured sessions on a timetable grid.
QPixmap Logo()
{
    // A new pixmap's contents are undefined, so it is cleared to transparent before the rounded
    // frame, which spans 3 to 69 on each axis, is drawn.
    QPixmap p(72, 72);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1f, 0x4e, 0x9a), 2));
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(3, 3, 66, 66), 6, 6);
    const QColor colores[] = {QColor(0xef, 0x9a, 0x9a), QColor(0x90, 0xca, 0xf9), QColor(0xa5, 0xd6, 0xa7),
                              QColor(0xff, 0xe0, 0x82), QColor(0xce, 0x93, 0xd8)};
    g.setPen(Qt::NoPen);
    // Cells are 9.5 pixels wide on an 11.5 pitch, so the last one starts at 9 + 4 × 11.5 = 55 and
    // ends at 64.5, inside the frame. Where (3·dia + 2·hora) % 7 is 0, at (0,0), (1,2), (2,4) and
    // (4,1), the cell stays empty, leaving 21 filled.
    for (int dia = 0; dia < 5; ++dia)
        for (int hora = 0; hora < 5; ++hora)
            if ((dia * 3 + hora * 2) % 7 != 0) {
                // For example, dia 3 and hora 1 take entry (3 + 2) % 5 = 0.
                g.setBrush(colores[(dia + hora * 2) % 5]);
                g.drawRect(QRectF(9 + dia * 11.5, 9 + hora * 11.5, 9.5, 9.5));
            }
    return p;
}

// A clock: the hours of the school day.
QPixmap Reloj()
{
    QPixmap p(72, 72);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x45, 0x45, 0x45), 3));
    g.setBrush(QColor(0xfa, 0xfa, 0xfa));
    g.drawEllipse(QRectF(5, 5, 62, 62));
    g.translate(36, 36);
    // Ticks at i = 0, 3, 6 and 9 run from radius 25 in to 20, and the rest only to 23. Twelve
    // 30-degree turns total 360, so the hands below are drawn unrotated from the centre.
    for (int i = 0; i < 12; ++i) {
        g.drawLine(QPointF(0, -25), QPointF(0, i % 3 == 0 ? -20 : -23));
        g.rotate(30);
    }
    g.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0, 0), QPointF(0, -16));
    g.setPen(QPen(QColor(0xb7, 0x1c, 0x1c), 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0, 0), QPointF(14, 8));
    return p;
}

QLabel *Imagen(QWidget *padre, const char *nombre, const QPixmap &p)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setPixmap(p);
    return l;
}

} // namespace

TFormAcercade::TFormAcercade(QWidget *padre) : FormaModal(padre)
{
    setObjectName(QStringLiteral("FormAcercade"));
    setWindowTitle(txt::Acercade::FormAcercade.Defecto());
    ImageLogo = Imagen(this, "ImageLogo", Logo());
    ImageHorario = Imagen(this, "ImageHorario", Reloj());
    LProducto = Nombra(new QLabel(this), txt::Acercade::LProducto);
    QFont grande = LProducto->font();
    // For example, a 9-point font becomes 18 points, bold.
    grande.setPointSizeF(grande.pointSizeF() * 2);
    grande.setBold(true);
    LProducto->setFont(grande);
    LDescripcion = Nombra(new QLabel(this), txt::Acercade::LDescripcion);
    LVersion = Nombra(new QLabel(this), txt::Acercade::LVersion);
    BOK = Nombra(new QPushButton(this), txt::Acercade::BOK);
    // As the default button, it accepts the dialog on Enter.
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *textos = new QVBoxLayout;
    for (QLabel *l : {LProducto, LDescripcion, LVersion}) {
        l->setAlignment(Qt::AlignCenter);
        textos->addWidget(l);
    }
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(ImageLogo);
    arriba->addSpacing(12);
    arriba->addLayout(textos, 1);
    arriba->addSpacing(12);
    arriba->addWidget(ImageHorario);
    auto *boton = new QHBoxLayout;
    boton->addStretch(1);
    boton->addWidget(BOK);
    boton->addStretch(1);
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(18, 18, 18, 12);
    todo->addLayout(arriba);
    todo->addSpacing(12);
    todo->addLayout(boton);
    // Fits its texts whatever the language file makes of them.
    todo->setSizeConstraint(QLayout::SetFixedSize);
}
