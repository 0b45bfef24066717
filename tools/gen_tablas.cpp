// Writes one dBase table that comes with the program from its readable source:
//     gen-tablas <source.tsv> <folder>/<Table>.dbf
// The layout is the one the program binds, found by the table's name
// (confgen, NomAsgpl, NivCurPl, AsigCurPl), so the file always matches the
// code.
//
// The source is UTF-8 text, one row a line, cells separated by tabs. Empty
// lines and lines that begin with '#' are comments; the first other line
// names the fields of the columns (any subset of the layout, in any order);
// a field not named stays blank. Texts are stored in Windows-1252 and must
// fit their width; numbers are written as numbers; a colour may be written
// "#RRGGBB" and is stored as the Windows colour value in decimal text.
// Fails, naming the line and the cell, on anything that does not fit.

#include "core/disposiciones.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

[[noreturn]] void Falla(const QString &que)
{
    throw std::runtime_error(que.toStdString());
}

const plat::DefCampo &Campo(const DisposicionTabla &d, const QString &nombre)
{
    for (const plat::DefCampo &c : d.campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return c;
    Falla(QStringLiteral("la tabla %1 no tiene el campo %2").arg(d.nombre, nombre));
}

// "#RRGGBB" as the Windows colour value 0x00BBGGRR.
QString Color(const QString &v)
{
    bool bien = false;
    const uint rgb = v.mid(1).toUInt(&bien, 16);
    if (!bien || v.size() != 7) Falla(QStringLiteral("color no válido: %1").arg(v));
    const uint r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return QString::number(r | g << 8 | b << 16);
}

void Pon(plat::Tabla &t, const plat::DefCampo &c, QString v)
{
    plat::Campo &f = t.FieldByName(c.nombre);
    if (v.isEmpty()) return;
    switch (c.tipo) {
    case plat::TipoCampo::Texto: {
        if (c.nombre.startsWith(QLatin1String("COLOR")) && v.startsWith(QLatin1Char('#'))) v = Color(v);
        const std::string ansi = plat::AAnsi(v);
        if (plat::DesdeAnsi(ansi) != v)
            Falla(QStringLiteral("«%1» tiene caracteres que Windows-1252 no admite").arg(v));
        if (static_cast<int>(ansi.size()) > c.ancho)
            Falla(QStringLiteral("«%1» no cabe en %2 (%3 caracteres)").arg(v, c.nombre).arg(c.ancho));
        f.SetAsAnsi(ansi);
        return;
    }
    case plat::TipoCampo::Logico:
        if (v != QLatin1String("T") && v != QLatin1String("F"))
            Falla(QStringLiteral("%1 es lógico: T o F, no «%2»").arg(c.nombre, v));
        f.SetAsBoolean(v == QLatin1String("T"));
        return;
    default: {
        bool bien = false;
        const double n = v.toDouble(&bien);
        if (!bien) Falla(QStringLiteral("%1 es numérico, no «%2»").arg(c.nombre, v));
        f.SetAsFloat(n);
        return;
    }
    }
}

void Genera(const QString &fuente, const QString &destino)
{
    QByteArray bytes;
    QString error;
    if (!plat::LeeArchivo(fuente, bytes, &error)) Falla(error);
    const QFileInfo info(destino);
    const QString carpeta = info.absolutePath();
    const QString nombre = info.fileName();
    const DisposicionTabla *d = BuscaDisposicion(info.completeBaseName());
    if (!d) Falla(QStringLiteral("no hay disposición para %1").arg(nombre));
    if (!QDir().mkpath(carpeta)) Falla(QStringLiteral("no se puede crear %1").arg(carpeta));

    // Written under another name and renamed when complete, so that a
    // failed run leaves no half table for the build to take as done.
    const QString temporal = QStringLiteral("gen-") + nombre;
    plat::CreaTabla(carpeta, temporal, d->campos);
    {
        plat::Tabla t(carpeta, temporal);
        t.Open();
        QStringList cabecera;
        const QStringList lineas = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        for (int i = 0; i < lineas.size(); ++i) {
            QString linea = lineas[i];
            if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
            if (linea.trimmed().isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
            const QStringList celdas = linea.split(QLatin1Char('\t'));
            try {
                if (cabecera.isEmpty()) {
                    cabecera = celdas;
                    for (const QString &c : cabecera)
                        Campo(*d, c);
                    continue;
                }
                if (celdas.size() > cabecera.size())
                    Falla(QStringLiteral("%1 celdas para %2 campos").arg(celdas.size()).arg(cabecera.size()));
                t.Append();
                for (int k = 0; k < celdas.size(); ++k)
                    Pon(t, Campo(*d, cabecera[k]), celdas[k]);
                t.Post();
            } catch (const std::exception &e) {
                Falla(QStringLiteral("%1:%2: %3").arg(fuente).arg(i + 1).arg(QString::fromUtf8(e.what())));
            }
        }
        t.Close();
    }
    const QString final = plat::Une(carpeta, nombre);
    QFile::remove(final);
    if (!QFile::rename(plat::Une(carpeta, temporal), final))
        Falla(QStringLiteral("no se puede renombrar %1").arg(final));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-tablas <source.tsv> <folder/Table.dbf>\n");
        return 2;
    }
    try {
        Genera(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const plat::ErrorTabla &e) {
        std::fprintf(stderr, "gen-tablas: %s\n", qPrintable(e.Texto()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gen-tablas: %s\n", e.what());
        return 1;
    }
    return 0;
}
