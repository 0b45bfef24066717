#include "ui/fuentes.h"

#include "platform/codepage.h"

#include <cstring>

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
    f.Tamano = fuente.pointSize() > 0 ? fuente.pointSize() : 8;
    f.Estilo = std::uint8_t((fuente.bold() ? kNegrita : 0) | (fuente.italic() ? kCursiva : 0) |
                            (fuente.underline() ? kSubrayada : 0) | (fuente.strikeOut() ? kTachada : 0));
    return f;
}
