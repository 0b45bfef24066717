#pragma once
// What the fields of a subject entry take, for every box that edits one
// (the entry grids and the cross table's entry panel): the input masks and
// the ranges of the numbers, by the widths of the record, and the lists of
// the hour type and the level of a flexible connection.

#include <QString>
#include <QStringList>

namespace campos_asig {

// Pupils and connection numbers: up to three digits (connections are
// numbered from 1: 0, as an empty cell, is none). They are checked whole as
// their cell or box is left.
inline constexpr int kMaxNAlum = 999;
inline constexpr int kMaxNCon = 999;
// Weekly hours: up to three characters, digits and the half sign.
inline const QString kMascaraNHoras = QStringLiteral("*3[#,\u00BD]");
// The sessions texts: up to 28 characters.
inline const QString kMascaraSesi = QStringLiteral("*28[#,\u00BD,.]");
inline const QString kMascaraSesiCon = QStringLiteral("*28[#,(,),\u00BD,.]");

// The hour types: none, "G" (out of the teacher's daily limits) and "B".
inline QStringList TiposHora()
{
    return {QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")};
}
// The levels of a flexible connection: none and 1 to 20.
inline QStringList NivelesConexion()
{
    QStringList r{QString()};
    for (int n = 1; n <= 20; ++n)
        r << QString::number(n);
    return r;
}

} // namespace campos_asig
