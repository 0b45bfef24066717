#pragma once
// A folder holding what saves killed before their rename leave behind
// ("<target>.<process>.dartomel-tmp", regular files of this user, of a
// process that is gone) beside everything that only looks like it. A
// clean-up of the folder must remove the genuine ones and nothing else, and
// never touch what a link points at.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class RestosDeEscritura
{
public:
    // Of the target `objetivo` (a file name) inside `carpeta`.
    RestosDeEscritura(const QString &carpeta, const QString &objetivo) : dir_(carpeta)
    {
        enum Clase { Resto, Archivo, Enlace, EnlaceRoto, Fifo, Carpeta, DeOtro };
        struct Caso
        {
            const char *proceso_y_sufijo;
            Clase clase;
        };
        // No running process has a number this high.
        const Caso casos[] = {
            {"999999901.dartomel-tmp", Resto},
            {"999999902.dartomel-tmp", Resto},
            {"999999903.dartomel-tmp", Enlace},
            {"999999904.dartomel-tmp", EnlaceRoto},
            {"999999905.dartomel-tmp", Fifo},
            {"999999906.dartomel-tmp", Carpeta},
            {"999999907.dartomel-tmp", DeOtro},
            {"999999908.DARTOMEL-TMP", Archivo},
            {"999999909.Dartomel-Tmp", Archivo},
            {"0.dartomel-tmp", Archivo},
            {"0999999910.dartomel-tmp", Archivo},
            {"-999999911.dartomel-tmp", Archivo},
            {"1.dartomel-tmp", Archivo}, // the first process runs as long as the system
        };
        destino_ = dir_.filePath(QStringLiteral("destino del enlace"));
        Escribe(destino_);
        for (const Caso &c : casos) {
            const QString nombre = objetivo + QLatin1Char('.') + QLatin1String(c.proceso_y_sufijo);
            const QString ruta = dir_.filePath(nombre);
            const QByteArray r = QFile::encodeName(ruta);
            switch (c.clase) {
            case Resto:
            case Archivo:
            case DeOtro:
                Escribe(ruta);
                break;
            case Enlace:
                (void)::symlink(QFile::encodeName(destino_).constData(), r.constData());
                break;
            case EnlaceRoto:
                (void)::symlink("no hay tal archivo", r.constData());
                break;
            case Fifo:
                (void)::mkfifo(r.constData(), 0600);
                break;
            case Carpeta:
                dir_.mkdir(nombre);
                break;
            }
            // Another user's file needs the power to give it away; where it
            // is not at hand that row is left out.
            if (c.clase == DeOtro && ::chown(r.constData(), ::geteuid() + 4242, ::getegid()) != 0) {
                std::fprintf(stderr, "[ note ] another user's file left out: chown is not permitted here\n");
                QFile::remove(ruta);
                continue;
            }
            (c.clase == Resto ? genuinos_ : ajenos_) << nombre;
        }
    }

    // The names of the table still in the folder, in order, one a line (as
    // a test shows them when they differ).
    std::string Quedan() const
    {
        QStringList r;
        for (const QString &n : genuinos_ + ajenos_) {
            struct stat st{};
            if (::lstat(QFile::encodeName(dir_.filePath(n)).constData(), &st) == 0) r << n;
        }
        return Lista(r);
    }
    std::string Todos() const { return Lista(genuinos_ + ajenos_); }
    const QStringList &Genuinos() const { return genuinos_; }
    // What looks like a leftover and is not one: all of it must stay.
    std::string Ajenos() const { return Lista(ajenos_); }
    // Whether the file the link points at holds what it held.
    bool DestinoIntacto() const
    {
        QFile f(destino_);
        return f.open(QIODevice::ReadOnly) && f.readAll() == kContenido;
    }

private:
    static std::string Lista(QStringList nombres)
    {
        nombres.sort();
        return nombres.join(QLatin1Char('\n')).toStdString();
    }
    static constexpr const char *kContenido = "medio archivo";
    static void Escribe(const QString &ruta)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly)) f.write(kContenido);
    }

    QDir dir_;
    QString destino_;
    QStringList genuinos_, ajenos_;
};
