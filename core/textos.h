#pragma once
// Texts by key with a built-in Spanish default, looked up in the open
// language file.
//
// Every key the program uses is declared once, with its section and default,
// in a ".textos" file beside the code that uses it:
//
//     TEXTO(Otros, SAtencion, "Atención")
//
// A header makes them constants (txt::Otros::SAtencion) by including its file
// through declara_textos.h; the build collects every ".textos" file into the
// registry that the language files Castellano.IDI and Castellano.INI are
// generated from, so the files and the code never drift apart.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <initializer_list>
#include <span>

#include "platform/formato.h"

namespace plat {
class ArchivoIni;
}

struct TextoDef {
    const char *seccion;
    const char *clave;
    const char *defecto;  // UTF-8 in the sources

    QString Defecto() const { return QString::fromUtf8(defecto); }
    QString Seccion() const { return QString::fromLatin1(seccion); }
    QString Clave() const { return QString::fromLatin1(clave); }
};

// Every text the program declares, in the order of the ".textos" files.
std::span<const TextoDef> RegistroTextos();
// The declared text of a section and key (without regard to case), or null.
const TextoDef *BuscaTextoDef(QStringView seccion, QStringView clave);

// The language file the lookups read (null: the built-in defaults).
void AbreArchivoIdioma(const QString &ruta);
void CierraArchivoIdioma();
plat::ArchivoIni *ArchivoIdioma();

// The capacities of the program's text buffers: a text is cut to the
// capacity less one Windows-1252 bytes.
inline constexpr int kTextoMensaje = 500;
inline constexpr int kTitulo = 50;
inline constexpr int kNombreDia = 21;

// The text of the key as the language file gives it (an empty or missing
// entry counts as missing), unchanged.
QString TextoCrudo(const TextoDef &t);
// What the message buffer receives: cut to `capacidad`-1 bytes, every
// backslash-n turned into a blank and a line feed (the length is kept).
QString Mensaje(const TextoDef &t, int capacidad = kTextoMensaje);
// Same lookup in any section: texts of the wizards and print options.
inline QString MensajeSeccion(const TextoDef &t, int capacidad = kTextoMensaje) { return Mensaje(t, capacidad); }
// A message with placeholders: the language file's text is used only when its
// placeholders match those of the default; then cut and line breaks as Mensaje.
QString MensajeF(const TextoDef &t, std::initializer_list<plat::ArgTexto> args, int capacidad = kTextoMensaje);

// Cut to capacidad-1 Windows-1252 bytes and backslash-n made a line break.
QString TextoParaBuffer(const QString &texto, int capacidad);

// The languages of the program folder: each file whose extension is IDI
// (whatever its case), by its name without extension in lower case, sorted.
QStringList IdiomasDisponibles();
// A text as one entry of the language file holds it: a line break typed or
// pasted into it would cut the entry and leave the rest as lines of their
// own, so it becomes the two characters \n, which the messages show as a
// break.
QString TextoEnUnaLinea(QString texto);
// The keys of a section of a language file as the language dialog lists
// them: each once, as the file first names it (the entry every lookup reads;
// a later one of the same key, which a hand may have added, is never read).
QStringList ClavesIdioma(const plat::ArchivoIni &idioma, const QString &seccion);
// The texts edited in one section of a language file written into it, each
// as one line (keys left empty are skipped, a text left empty is written
// empty). Only what changed is written: every write replaces the whole
// file. False, with the file's error, when a write failed; the writes
// before it stay.
bool GuardaSeccionIdioma(plat::ArchivoIni &idioma, const QString &seccion,
                         const QList<std::pair<QString, QString>> &textos);
