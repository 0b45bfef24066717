#pragma once
// A configuration file (the program's DARTOMEL.CFG, a data set's .CFG) read
// straight from its bytes, apart from the program's reader: each field at
// its offset in the format's layout table, its text up to the first NUL in
// Windows-1252.

#include <cstdint>
#include <cstring>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace config_archivo {

// Offsets of the fields, from the layout table: the signature (20), six cell
// layouts (6 x 2240), NombreRespaldo (256), MinutosRespaldo (8), ten i16,
// UltimoDir (81), four titles (4 x 21), NombreIdioma (41), PlantillaActual
// (41), the day names (7 x 21), TextosHoras (40 x 47), EtiquetasCelda
// (7 x 40 x 21), the grid font (64), ReorganizarAutomat (2), ten i16,
// SincroActivo (2), then in the program's file the six recent files (6 x 260).
inline constexpr int kVistas = 20, kRespaldo = 13460, kMinutosRespaldo = 13716, kTitulos = 13825, kHoras = 14138,
                     kEtiquetas = 16018, kFuenteRejilla = 21898, kRecientes = 21986;
// A view's layout with its fonts; the views in the order one group, all
// groups, one teacher, all teachers, one room, all rooms.
inline constexpr int kAnchoVista = 2240, kAnchoTitulo = 21;
inline constexpr int kAnchoHora = 47, kAnchoReciente = 260;

inline QByteArray Lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a field of `ancho` bytes at `desde`, up to its first NUL, as
// Windows-1252 bytes; "(none)" when the file is shorter.
inline QString Texto(const QByteArray &d, int desde, int ancho)
{
    // The bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1.
    static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (d.size() < desde + ancho) return QStringLiteral("(none)");
    QString r;
    for (int i = desde; i < desde + ancho && d[i] != '\0'; ++i) {
        const auto b = static_cast<unsigned char>(d[i]);
        r += b >= 0x80 && b < 0xA0 ? QChar(k80[b - 0x80]) : QChar(b);
    }
    return r;
}

inline std::int32_t Entero(const QByteArray &d, int desde)
{
    std::int32_t v = 0;
    if (d.size() >= desde + 4) std::memcpy(&v, d.constData() + desde, sizeof v);
    return v;
}

// The grid font: its face name and its size in points.
inline QString NombreFuente(const QByteArray &d)
{
    return Texto(d, kFuenteRejilla + 4, 52);
}
inline int TamanoFuente(const QByteArray &d)
{
    return Entero(d, kFuenteRejilla + 56);
}
inline double MinutosRespaldo(const QByteArray &d)
{
    double v = 0;
    if (d.size() >= kMinutosRespaldo + 8) std::memcpy(&v, d.constData() + kMinutosRespaldo, sizeof v);
    return v;
}
// A printed timetable's title: 0 the timetable's, 1 the teacher's, 2 the
// group's, 3 the room's.
inline QString Titulo(const QByteArray &d, int i)
{
    return Texto(d, kTitulos + kAnchoTitulo * i, kAnchoTitulo);
}
inline QString NombreRespaldo(const QByteArray &d)
{
    return Texto(d, kRespaldo, 256);
}
// A half-hour period's text, start and length.
inline QString TextoHora(const QByteArray &d, int periodo)
{
    return Texto(d, kHoras + kAnchoHora * periodo + 4, 21);
}
inline QString HoraDesde(const QByteArray &d, int periodo)
{
    return Texto(d, kHoras + kAnchoHora * periodo + 26, 10);
}
inline QString Minutos(const QByteArray &d, int periodo)
{
    return Texto(d, kHoras + kAnchoHora * periodo + 37, 10);
}
// The label of day `dia`'s half-slot `j`.
inline QString Etiqueta(const QByteArray &d, int dia, int j)
{
    return Texto(d, kEtiquetas + (dia * 40 + j) * 21, 21);
}
// Recent file `k` (0 the oldest, 4 the newest) of the program's file.
inline QString Reciente(const QByteArray &d, int k)
{
    return Texto(d, kRecientes + kAnchoReciente * k, kAnchoReciente);
}

} // namespace config_archivo
