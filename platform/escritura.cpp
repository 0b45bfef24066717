#include "platform/escritura.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {
QString gPasajera; // with its closing separator; empty none
} // namespace

void FijaCarpetaPasajera(const QString &carpeta)
{
    gPasajera = carpeta.isEmpty() ? QString() : QDir::cleanPath(carpeta) + QLatin1Char('/');
}

bool EscribeArchivoSeguro(const QString &ruta, const QByteArray &datos, QString *error)
{
    if (!gPasajera.isEmpty() && QDir::cleanPath(ruta).startsWith(gPasajera))
        return EscribeArchivoProvisional(ruta, datos, error);
    QSaveFile f(ruta);
    // The folder may not allow a temporary file beside the target; writing
    // in place would risk the old content, so that is an error too.
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.write(datos) != datos.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool EscribeArchivoProvisional(const QString &ruta, const QByteArray &datos, QString *error)
{
    QTemporaryFile f(ruta + QStringLiteral(".XXXXXX"));
    if (!f.open()) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.write(datos) != datos.size() || !f.flush()) {
        if (error) *error = f.errorString();
        return false;
    }
    // Renamed over the target in one step, as QSaveFile does, but without
    // its wait for the disk.
    f.close();
    if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    f.setAutoRemove(false);
    return true;
}

bool LeeArchivo(const QString &ruta, QByteArray &datos, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    datos = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

int CopiaArchivo(const QString &destino, const QString &origen, QString *error)
{
    QByteArray datos;
    if (!LeeArchivo(origen, datos, error))
        return 0;
    return EscribeArchivoSeguro(destino, datos, error) ? 1 : 0;
}

} // namespace plat
