/*
 * Converts the configuration's font records to Qt fonts and back, with the colour kept only in the
 * record. It runs the font dialog so that an unchanged acceptance keeps the caller's family, and
 * turns point sizes into the negative pixel heights the records store.
 */
#include "ui/fuentes.h"

#include "platform/codepage.h"

#include <cstring>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>

QFont FuenteQt(const FuenteRec &f)
{
    QFont q(plat::DesdeAnsiCampo(f.Nombre, sizeof f.Nombre));
    if (f.Tamano > 0) q.setPointSize(f.Tamano);
    q.setBold(f.Estilo & kNegrita);
    q.setItalic(f.Estilo & kCursiva);
    q.setUnderline(f.Estilo & kSubrayada);
    q.setStrikeOut(f.Estilo & kTachada);
    return q;
}

FuenteRec FuenteDeQt(const QFont &fuente, std::int32_t color)
{
    FuenteRec f{};
    f.Color = color;
    plat::CopiaAnsiCampo(f.Nombre, sizeof f.Nombre, QStringView(fuente.family()));
    // A font sized in pixels reports a point size of -1, so the record gets 8 points instead of a
    // size it cannot hold.
    f.Tamano = fuente.pointSize() > 0 ? fuente.pointSize() : 8;
    f.Estilo = std::uint8_t((fuente.bold() ? kNegrita : 0) | (fuente.italic() ? kCursiva : 0) |
                            (fuente.underline() ? kSubrayada : 0) | (fuente.strikeOut() ? kTachada : 0));
    return f;
}

bool EligeFuente(QFont &fuente, QWidget *padre, const QString &nombre)
{
    QFontDialog d(fuente, padre);
    if (!nombre.isEmpty()) d.setObjectName(nombre);
    d.setOption(QFontDialog::DontUseNativeDialog);
    // The font as the dialog shows it, which is what an acceptance with no
    // change gives back.
    const QFont mostrada = d.currentFont();
    if (d.exec() != QDialog::Accepted) return false;
    // The comparison is with what the dialog showed, not with `fuente`: accepted unchanged,
    // selectedFont() gives the family standing in for a missing one, which must not replace the
    // caller's.
    if (d.selectedFont() != mostrada) fuente = d.selectedFont();
    return true;
}

int PixelesPorPulgada()
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const int ppp = qRound(s->logicalDotsPerInchY());
        if (ppp > 0) return ppp;
    }
    return 96;
}

int AlturaFuente(const QFont &f)
{
    // Example: 10 points at 96 dots per inch gives -qRound(13.33) = -13. A font set in pixels has
    // pointSizeF() -1 and falls through to its pixel size.
    if (f.pointSizeF() > 0) return -qRound(f.pointSizeF() * PixelesPorPulgada() / 72.0);
    return f.pixelSize();
}
