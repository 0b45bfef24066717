#pragma once
// Changing the program's language.
//
// The language switch and text editor window comes with the language
// editing; this is the switch it makes.

#include <QString>

// Closes the open language file, makes `nombre` the language (NombreIdioma)
// and opens <program folder>/<nombre>.IDI. A name that is not a plain file
// name is refused (false) and nothing changes.
bool CambiaIdioma(const QString &nombre);
