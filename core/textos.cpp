/*
 * Resolves the declared texts and prepares them for display. A section and key are looked up in
 * the generated registry without regard to case. A text comes from the open language file when
 * that file holds a non-empty entry for it, and from its built-in default otherwise. The result is
 * then cut to a buffer's capacity, with each backslash-n made a line break. The file also lists
 * the language files of the program folder and writes an edited section back one line per key.
 */
#include "core/textos.h"

#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/rutas.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

extern const TextoDef kRegistroTextosGenerado[];
extern const std::size_t kNumTextosGenerado;

namespace {
// Null while no language file is open, and every lookup then uses the built-in default; opening
// another file replaces this one.
std::unique_ptr<plat::ArchivoIni> gIdioma;
}

std::span<const TextoDef> RegistroTextos()
{
    return {kRegistroTextosGenerado, kNumTextosGenerado};
}

const TextoDef *BuscaTextoDef(QStringView seccion, QStringView clave)
{
    // A linear search of the registry, in declaration order, so the first match is returned.
    for (const TextoDef &t : RegistroTextos())
        if (seccion.compare(QLatin1String(t.seccion), Qt::CaseInsensitive) == 0 &&
            clave.compare(QLatin1String(t.clave), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void AbreArchivoIdioma(const QString &ruta) { gIdioma = std::make_unique<plat::ArchivoIni>(ruta); }
void CierraArchivoIdioma() { gIdioma.reset(); }
plat::ArchivoIni *ArchivoIdioma() { return gIdioma.get(); }

QString TextoCrudo(const TextoDef &t)
{
    if (gIdioma) {
        // An entry that exists but is empty counts as missing, so a blank line in the language
        // file never blanks a message.
        if (auto v = gIdioma->LeeAnsi(t.seccion, t.clave); v && !v->empty())
            return plat::DesdeAnsi(*v);
    }
    return t.Defecto();
}

QString TextoParaBuffer(const QString &texto, int capacidad)
{
    std::string b = plat::AAnsi(texto);
    // A capacity of zero or less leaves the text uncut; a capacity of 50 keeps at most 49 bytes.
    // The cut happens before the replacement below, so a pair split by the cut stays a lone
    // backslash.
    if (capacidad > 0 && b.size() > static_cast<std::size_t>(capacidad - 1))
        b.resize(static_cast<std::size_t>(capacidad - 1));
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == '\\' && b[i + 1] == 'n') {
            // Both bytes are replaced in place, so the length stays within the cut. For example,
            // the 4 bytes a\nb become "a", a blank, a line feed and "b".
            b[i] = ' ';
            b[i + 1] = '\n';
        }
    return plat::DesdeAnsi(b);
}

QString Mensaje(const TextoDef &t, int capacidad)
{
    return TextoParaBuffer(TextoCrudo(t), capacidad);
}

QString MensajeF(const TextoDef &t, std::initializer_list<plat::ArgTexto> args, int capacidad)
{
    // The text is formatted before it is cut, so the capacity bounds the filled-in message and not
    // the template.
    return TextoParaBuffer(plat::FormateaSeguro(TextoCrudo(t), t.Defecto(), args), capacidad);
}

QStringList IdiomasDisponibles()
{
    QStringList r;
    const QFileInfoList archivos = QDir(plat::DirPrograma()).entryInfoList(QDir::Files);
    for (const QFileInfo &f : archivos)
        if (plat::ExtensionIgual(f.fileName(), QStringLiteral(".IDI")) && f.fileName().size() > 4)
            r << f.fileName().toLower().chopped(4);
    r.sort();
    return r;
}

QString TextoEnUnaLinea(QString texto)
{
    // The \r\n pair is replaced first, so a Windows break becomes one \n and not two.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    texto.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    return texto;
}

QStringList ClavesIdioma(const plat::ArchivoIni &idioma, const QString &seccion)
{
    QStringList r;
    // Keys that differ only in case count once, and the spelling the file gives first is the one
    // kept.
    for (const QString &k : idioma.Claves(seccion))
        if (!r.contains(k, Qt::CaseInsensitive)) r << k;
    return r;
}

bool GuardaSeccionIdioma(plat::ArchivoIni &idioma, const QString &seccion,
                         const QList<std::pair<QString, QString>> &textos)
{
    for (const auto &[clave, texto] : textos) {
        if (clave.trimmed().isEmpty()) continue;
        const QString valor = TextoEnUnaLinea(texto);
        // The comparison uses the flattened value, so a text that differs only by a typed break
        // that flattens to the stored \n is not rewritten.
        if (idioma.Lee(seccion, clave) == valor) continue;
        if (!idioma.Escribe(seccion, clave, valor)) return false;
    }
    return true;
}
