#pragma once
// Our dBase files as other programs read them: the production index file
// walked tag by tag with XBase::Index (libdbd-xbase-perl), a table with its
// memo texts read with python3-dbfread. Each answers what the other reader
// said when it found a fault, and nothing when all was well.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace otros_lectores {

inline QString Ejecuta(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000)) return programa + QStringLiteral(" did not finish");
    const QString salida = QString::fromUtf8(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    return salida.isEmpty() ? programa + QStringLiteral(" failed") : salida;
}

// Every tag of the table's .mdx (exactly `etiquetas`, joined by ',', when
// given) holds every record's key once, in the tag's order, and the table's
// header claims the index.
inline QString Mdx(const QString &dbf, const QString &etiquetas = {})
{
    QStringList a{QStringLiteral(DARTOMEL_TEST_DATA "/../tablas/comprueba_mdx.pl"), dbf};
    if (!etiquetas.isEmpty()) a << etiquetas;
    return Ejecuta(QStringLiteral("perl"), a);
}

// The rows of the table as python3-dbfread reads them (memo texts
// included), one line per row: the fields joined by '|', line ends within a
// field written as "\n". Empty, and the reader's words in `error`, when it
// fails.
inline QStringList Dbfread(const QString &dbf, QString *error = nullptr)
{
    static const char *const kGuion = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
for r in t:
    print('|'.join('' if v is None else str(v).replace('\r', '\\r').replace('\n', '\\n') for v in r.values()))
)";
    QProcess p;
    p.start(QStringLiteral(DARTOMEL_PYTHON), {QStringLiteral("-c"), QString::fromLatin1(kGuion), dbf});
    p.waitForFinished(120000);
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace otros_lectores
