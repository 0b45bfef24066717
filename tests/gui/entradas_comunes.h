#pragma once
// What the subject entries of the data set in memory hold most: the text a
// test types into a filter of the entries so that it shows lines.

#include "campo_texto.h"
#include "core/modelo.h"

#include <map>
#include <QString>

// The commonest text of a column of the entries in use (ASIG, GRUP, PROF,
// AULA0 to AULA4, NCON in three digits), none of the patterns ("*").
inline QString ElMasComun(const QString &campo)
{
    std::map<QString, int> n;
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID != i) continue;
        QString v;
        if (campo == QLatin1String("ASIG"))
            v = T(e.ASIG);
        else if (campo == QLatin1String("GRUP"))
            v = T(e.GRUP);
        else if (campo == QLatin1String("PROF"))
            v = T(e.PROF);
        else if (campo.startsWith(QLatin1String("AULA")))
            v = T(e.AULA[campo.mid(4).toInt()]);
        else if (campo == QLatin1String("NCON") && e.NCON >= 1 && e.NCON <= 999)
            v = QString::asprintf("%03d", e.NCON);
        if (!v.isEmpty() && !v.contains(QLatin1Char('*'))) ++n[v];
    }
    QString mejor;
    for (const auto &[v, k] : n)
        if (mejor.isEmpty() || k > n[mejor]) mejor = v;
    return mejor;
}
