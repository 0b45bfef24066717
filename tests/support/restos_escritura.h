#pragma once
// What stands at a name the program removes or replaces: a file it wrote (a
// regular file of this user), or one of the things that only look like it
// (a link to a file, a link that leads nowhere, a FIFO, a folder, another
// user's file). A road that removes or replaces such a name takes the first
// and leaves every other as it was, and never touches what a link points
// at. RestosDeEscritura lays out what saves killed before their rename leave
// behind ("<target>.<process>.dartomel-tmp") among such look-alikes;
// NombreOcupado makes one name as one of them, for a table of cases per road.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

enum class Ocupante { Propio, Enlace, EnlaceRoto, Fifo, Carpeta, DeOtro };
inline constexpr Ocupante kOcupantes[] = {Ocupante::Propio, Ocupante::Enlace,  Ocupante::EnlaceRoto,
                                          Ocupante::Fifo,   Ocupante::Carpeta, Ocupante::DeOtro};

namespace ocupantes {

inline constexpr const char *kContenido = "medio archivo";

inline void Escribe(const QString &ruta, const QByteArray &contenido = kContenido)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) f.write(contenido);
}

inline bool TieneContenido(const QString &ruta, const QByteArray &contenido = kContenido)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) && f.readAll() == contenido;
}

// Another user, for the files given away.
inline uid_t OtroUsuario()
{
    return ::geteuid() + 4242;
}

// Makes `ruta` as `clase`, a file holding `contenido`; a link points at
// `destino`. False where it cannot be: another user's file needs the power
// to give it away, and where it is not at hand (a note says so) that case is
// left out.
inline bool Haz(const QString &ruta, Ocupante clase, const QString &destino,
                const QByteArray &contenido = kContenido)
{
    const QByteArray r = QFile::encodeName(ruta);
    switch (clase) {
    case Ocupante::Propio:
        Escribe(ruta, contenido);
        return true;
    case Ocupante::Enlace:
        return ::symlink(QFile::encodeName(destino).constData(), r.constData()) == 0;
    case Ocupante::EnlaceRoto:
        return ::symlink("no hay tal archivo", r.constData()) == 0;
    case Ocupante::Fifo:
        return ::mkfifo(r.constData(), 0600) == 0;
    case Ocupante::Carpeta:
        return QDir().mkdir(ruta);
    case Ocupante::DeOtro:
        Escribe(ruta, contenido);
        if (::chown(r.constData(), OtroUsuario(), ::getegid()) == 0) return true;
        std::fprintf(stderr, "[ note ] another user's file left out: chown is not permitted here\n");
        QFile::remove(ruta);
        return false;
    }
    return false;
}

} // namespace ocupantes

// One name of a folder made as one Ocupante, a file (or the file a link
// points at) holding `contenido`. The link's file lies in a folder of its
// own, which no road that lists the named folder sees.
class NombreOcupado
{
public:
    NombreOcupado(const QString &carpeta, const QString &nombre, Ocupante clase,
                  const QByteArray &contenido = ocupantes::kContenido)
        : ruta_(QDir(carpeta).filePath(nombre)), contenido_(contenido), clase_(clase),
          otro_(std::make_unique<QTemporaryDir>())
    {
        destino_ = otro_->filePath(QStringLiteral("destino del enlace"));
        ocupantes::Escribe(destino_, contenido);
        hecho_ = ocupantes::Haz(ruta_, clase, destino_, contenido);
    }

    bool Hecho() const { return hecho_; }
    Ocupante Clase() const { return clase_; }
    const QString &Ruta() const { return ruta_; }
    bool EsPropio() const { return clase_ == Ocupante::Propio; }

    // Whether it is as it was made: of the same kind, a file with what it
    // held, a link pointing where it pointed, and the file a link points at
    // holding what it held.
    bool Intacto() const
    {
        struct stat st{};
        if (!ocupantes::TieneContenido(destino_, contenido_) ||
            ::lstat(QFile::encodeName(ruta_).constData(), &st) != 0)
            return false;
        switch (clase_) {
        case Ocupante::Propio:
            return S_ISREG(st.st_mode) && ocupantes::TieneContenido(ruta_, contenido_);
        case Ocupante::DeOtro:
            return S_ISREG(st.st_mode) && st.st_uid == ocupantes::OtroUsuario() &&
                   ocupantes::TieneContenido(ruta_, contenido_);
        case Ocupante::Enlace:
            return S_ISLNK(st.st_mode) && QFile::symLinkTarget(ruta_) == QFileInfo(destino_).absoluteFilePath();
        case Ocupante::EnlaceRoto:
            return S_ISLNK(st.st_mode) && !QFileInfo::exists(ruta_);
        case Ocupante::Fifo:
            return S_ISFIFO(st.st_mode);
        case Ocupante::Carpeta:
            return S_ISDIR(st.st_mode);
        }
        return false;
    }

    // For a test's messages.
    std::string Que() const
    {
        static const char *const nombres[] = {"a file of this user", "a link to a file",
                                              "a link that leads nowhere", "a FIFO",
                                              "a folder",           "another user's file"};
        return std::string(nombres[int(clase_)]) + " named " + QFileInfo(ruta_).fileName().toStdString();
    }

private:
    QString ruta_, destino_;
    QByteArray contenido_;
    Ocupante clase_;
    std::unique_ptr<QTemporaryDir> otro_;
    bool hecho_ = false;
};

class RestosDeEscritura
{
public:
    // Of the target `objetivo` (a file name) inside `carpeta`.
    RestosDeEscritura(const QString &carpeta, const QString &objetivo) : dir_(carpeta)
    {
        struct Caso
        {
            const char *proceso_y_sufijo;
            Ocupante clase;
            bool resto; // what a killed save leaves
        };
        // No running process has a number this high.
        const Caso casos[] = {
            {"999999901.dartomel-tmp", Ocupante::Propio, true},
            {"999999902.dartomel-tmp", Ocupante::Propio, true},
            {"999999903.dartomel-tmp", Ocupante::Enlace, false},
            {"999999904.dartomel-tmp", Ocupante::EnlaceRoto, false},
            {"999999905.dartomel-tmp", Ocupante::Fifo, false},
            {"999999906.dartomel-tmp", Ocupante::Carpeta, false},
            {"999999907.dartomel-tmp", Ocupante::DeOtro, false},
            {"999999908.DARTOMEL-TMP", Ocupante::Propio, false},
            {"999999909.Dartomel-Tmp", Ocupante::Propio, false},
            {"0.dartomel-tmp", Ocupante::Propio, false},
            {"0999999910.dartomel-tmp", Ocupante::Propio, false},
            {"-999999911.dartomel-tmp", Ocupante::Propio, false},
            {"1.dartomel-tmp", Ocupante::Propio, false}, // the first process runs as long as the system
        };
        destino_ = dir_.filePath(QStringLiteral("destino del enlace"));
        ocupantes::Escribe(destino_);
        for (const Caso &c : casos) {
            const QString nombre = objetivo + QLatin1Char('.') + QLatin1String(c.proceso_y_sufijo);
            if (!ocupantes::Haz(dir_.filePath(nombre), c.clase, destino_)) continue;
            (c.resto ? genuinos_ : ajenos_) << nombre;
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
    bool DestinoIntacto() const { return ocupantes::TieneContenido(destino_); }

private:
    static std::string Lista(QStringList nombres)
    {
        nombres.sort();
        return nombres.join(QLatin1Char('\n')).toStdString();
    }

    QDir dir_;
    QString destino_;
    QStringList genuinos_, ajenos_;
};
