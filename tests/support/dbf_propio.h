#pragma once
// A dBase table read straight from its bytes, apart from the program's own
// dBase layer, as another program finds it: the header, the field
// descriptors and every record that is not deleted, each field as the text
// it holds without its blanks. Field names as stored (their first ten
// characters). Texts are taken as Latin-1, which is Windows-1252 for every
// letter of Spanish.
//
// And one field of one record changed in the file in place, as an older
// program that writes a count and nothing else would.

#include <cstdint>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace dbf_propio {

struct CampoLeido
{
    QString nombre;
    char tipo = 0;
    int desplazamiento = 0, ancho = 0;
};

struct TablaLeida
{
    QString error; // empty when the file read whole
    std::vector<CampoLeido> campos;
    std::vector<QStringList> filas;

    int Campo(const QString &nombre) const
    {
        for (size_t i = 0; i < campos.size(); ++i)
            if (campos[i].nombre.compare(nombre.left(10), Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    // The field of the row, empty when the table lacks it.
    QString Valor(int fila, const QString &nombre) const
    {
        const int c = Campo(nombre);
        if (c < 0 || fila < 0 || fila >= int(filas.size())) return {};
        return filas[size_t(fila)][c];
    }
    // The rows whose fields have these values.
    std::vector<int> Busca(const std::vector<std::pair<QString, QString>> &valores) const
    {
        std::vector<int> r;
        for (int f = 0; f < int(filas.size()); ++f) {
            bool si = true;
            for (const auto &[campo, valor] : valores)
                si = si && Valor(f, campo) == valor;
            if (si) r.push_back(f);
        }
        return r;
    }
};

inline int Numero16(const QByteArray &b, int i)
{
    return std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8;
}

// The table's layout and, with `conDatos`, its records; `bytes` the whole file.
inline TablaLeida Analiza(const QByteArray &b, bool conDatos = true)
{
    TablaLeida t;
    if (b.size() < 32) {
        t.error = QStringLiteral("a header of %1 bytes").arg(b.size());
        return t;
    }
    const qint64 registros = std::uint8_t(b[4]) | std::uint8_t(b[5]) << 8 | std::uint8_t(b[6]) << 16 |
                             qint64(std::uint8_t(b[7])) << 24;
    const int cabecera = Numero16(b, 8), largo = Numero16(b, 10);
    int desplazamiento = 1;
    for (int p = 32; p + 32 <= cabecera && b[p] != '\x0D'; p += 32) {
        CampoLeido c;
        c.nombre = QString::fromLatin1(b.mid(p, 11).constData()).trimmed();
        c.tipo = b[p + 11];
        c.ancho = std::uint8_t(b[p + 16]);
        c.desplazamiento = desplazamiento;
        desplazamiento += c.ancho;
        t.campos.push_back(c);
    }
    if (desplazamiento != largo) {
        t.error = QStringLiteral("fields of %1 bytes in records of %2").arg(desplazamiento).arg(largo);
        return t;
    }
    if (cabecera + registros * largo > b.size()) {
        t.error = QStringLiteral("%1 records do not fit in %2 bytes").arg(registros).arg(b.size());
        return t;
    }
    for (qint64 r = 0; conDatos && r < registros; ++r) {
        const qint64 inicio = cabecera + r * largo;
        if (b[inicio] == '*') continue;
        QStringList fila;
        for (const CampoLeido &c : t.campos)
            fila << QString::fromLatin1(b.mid(inicio + c.desplazamiento, c.ancho)).trimmed();
        t.filas.push_back(fila);
    }
    return t;
}

inline TablaLeida Lee(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        TablaLeida t;
        t.error = f.errorString();
        return t;
    }
    return Analiza(f.readAll());
}

// Writes `texto` into the field of the `fila`-th record (record order, from
// 0, deleted ones counted), numbers to the right of the field as dBase keeps
// them, texts to its left. False when the table has no such field or record.
inline bool PonCampo(const QString &ruta, int fila, const QString &campo, const QString &texto)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray b = f.readAll();
    const TablaLeida t = Analiza(b, false);
    const int c = t.Campo(campo);
    if (!t.error.isEmpty() || c < 0) return false;
    const CampoLeido &cl = t.campos[size_t(c)];
    const qint64 registros = std::uint8_t(b[4]) | std::uint8_t(b[5]) << 8 | std::uint8_t(b[6]) << 16 |
                             qint64(std::uint8_t(b[7])) << 24;
    if (fila < 0 || fila >= registros) return false;
    const QByteArray valor = texto.toLatin1().left(cl.ancho);
    const QByteArray blancos(cl.ancho - valor.size(), ' ');
    const bool numero = cl.tipo == 'N' || cl.tipo == 'F';
    return f.seek(Numero16(b, 8) + qint64(fila) * Numero16(b, 10) + cl.desplazamiento) &&
           f.write(numero ? blancos + valor : valor + blancos) == cl.ancho;
}

} // namespace dbf_propio
