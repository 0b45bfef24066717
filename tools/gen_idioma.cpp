// Writes the language file and its pristine copy from the registry of texts:
//     gen-idioma <folder>   ->  <folder>/Castellano.IDI, <folder>/Castellano.INI
// Fails on a key declared twice in one section or a default that an INI line
// cannot hold.

#include "core/textos.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/ini.h"

#include <QDir>
#include <QSet>
#include <cstdio>
#include <map>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-idioma <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    std::vector<QString> orden;
    std::map<QString, std::vector<const TextoDef *>> porSeccion;
    QSet<QString> vistas;
    int errores = 0;
    for (const TextoDef &t : RegistroTextos()) {
        const QString s = t.Seccion();
        const QString id = s.toUpper() + QLatin1Char('/') + t.Clave().toUpper();
        if (vistas.contains(id)) {
            std::fprintf(stderr, "gen-idioma: %s declared twice in section %s\n", t.clave, t.seccion);
            ++errores;
        }
        vistas.insert(id);
        if (QString::fromUtf8(t.defecto).contains(QLatin1Char('\n'))) {
            std::fprintf(stderr, "gen-idioma: %s/%s holds a line feed; write \\\\n\n", t.seccion, t.clave);
            ++errores;
        }
        if (!porSeccion.count(s.toUpper()))
            orden.push_back(s);
        porSeccion[s.toUpper()].push_back(&t);
    }
    if (errores)
        return 1;
    std::string texto;
    for (const QString &s : orden) {
        texto += "[" + plat::AAnsi(s) + "]\r\n";
        for (const TextoDef *t : porSeccion[s.toUpper()])
            // A text with blanks at either end keeps them: the line quotes it.
            texto += std::string(t->clave) + "=" + plat::ValorEnLinea(plat::AAnsi(t->Defecto())) + "\r\n";
        texto += "\r\n";
    }
    const QByteArray datos(texto.data(), static_cast<qsizetype>(texto.size()));
    QDir().mkpath(dir);
    QString error;
    for (const char *nombre : {"Castellano.IDI", "Castellano.INI"})
        if (!plat::EscribeArchivoSeguro(QDir(dir).filePath(QString::fromLatin1(nombre)), datos, &error)) {
            std::fprintf(stderr, "gen-idioma: %s: %s\n", nombre, qPrintable(error));
            return 1;
        }
    return 0;
}
