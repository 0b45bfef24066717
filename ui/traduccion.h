#pragma once
// Window texts from the language file.
//
// A window's texts live in the section named after the window (without a
// leading "Form" or "Marco" and any "_n" suffix of a second instance;
// "Soluc" reads "Soluciones", the main window "Menu"), keyed by component
// name; the window's own caption under the window's name. Every window
// declares its texts in a ".textos" file (so the language file holds them),
// builds its components with Nombra() and is translated right after it is
// created with TraduceVentana().

#include "core/textos.h"

#include <optional>
#include <QString>

class QObject;
class QWidget;

// The section of the language file that holds the texts of a window of
// that name; empty for a window without a name.
QString SeccionVentana(const QString &nombreVentana);

// The language file windows are translated from: <program folder>/<language>.IDI.
QString RutaArchivoIdioma();

// Reads the language file again and applies it to the window's caption and
// to every named component of a translatable kind: labels, push buttons,
// check boxes, radio buttons, group boxes, tab pages and menu items (menus
// and actions). A missing entry keeps the text; an entry present but empty
// empties it. The tool bar's speed buttons show pictures and are not
// translated, nor is any component marked with NoTraducir().
void TraduceVentana(QWidget *ventana);

// The text of a component of a translatable kind (nothing for other kinds),
// and setting it.
std::optional<QString> TextoComponente(const QObject *c);
bool PonTextoComponente(QObject *c, const QString &texto);

// Components whose caption holds data rather than a text of the program
// (the recent-file items show file paths) are left out of translation.
void NoTraducir(QObject *c);

// Loads Qt's own Spanish texts (qtbase_es from Qt's translations folder) into
// the application, so that file dialogs and standard buttons speak Spanish
// like the rest of the program. False when the file is not there (the
// package qt6-translations-l10n is missing): Qt's English texts stay.
bool CargaTraduccionesQt();

// Names a component after its declared text and gives it the built-in text,
// which the window's translation may then replace.
template <class T> T *Nombra(T *c, const TextoDef &t)
{
    c->setObjectName(t.Clave());
    PonTextoComponente(c, t.Defecto());
    return c;
}
