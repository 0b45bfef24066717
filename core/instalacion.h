#pragma once
#include <QString>

// Copies into the program folder every file that comes with the program
// (language files, weight sets, templates, sounds, help) and is missing
// there, found without regard to letter case. Files already there are never
// touched: the user may have edited them. False, with the reason, when a
// copy failed; the others are still made.
bool CompletaDirPrograma(const QString &dirPrograma, const QString &dirDatos, QString *error = nullptr);
