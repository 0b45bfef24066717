#pragma once
// What stands at a name the program removes or replaces: a file it wrote (a
// regular file of this user), or one of the things that only look like it
// (a link to a file, a link that leads nowhere, a FIFO, a folder, another
// user's file). A road that removes such a name takes the first only; a
// road that writes it takes the first and another user's file that this
// user may write (which keeps its owner, group and mode). Every other one
// stays as it was, and what a link points at is never touched.
// RestosDeEscritura lays out what saves killed before their rename leave
// behind ("<target>.<process>.dartomel-tmp") among such look-alikes;
// NombreOcupado makes one name as one of them, for a table of cases per road.
// Another user's file needs the power to give a file away: where a run
// lacks it, the row says so (FilasSinProbar).

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// DeOtro: another user's file that this user may not write (no write bit,
// which binds the superuser too); DeOtroEscribible: another user's file of
// this user's group, writable by the group (0664).
enum class Ocupante { Propio, Enlace, EnlaceRoto, Fifo, Carpeta, DeOtro, DeOtroEscribible };
inline constexpr Ocupante kOcupantes[] = {
    Ocupante::Propio,  Ocupante::Enlace, Ocupante::EnlaceRoto,      Ocupante::Fifo,
    Ocupante::Carpeta, Ocupante::DeOtro, Ocupante::DeOtroEscribible};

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

// The mode another user's file is made with.
inline mode_t ModoDeOtro(Ocupante clase)
{
    return clase == Ocupante::DeOtroEscribible ? 0664 : 0444;
}

// Why another user's file cannot be made here.
inline constexpr const char *kSinCambiarDueno =
    "another user's file needs the power to give a file away (run the tests as root)";

// Makes `ruta` as `clase`, a file holding `contenido`; a link points at
// `destino`. False where it cannot be, with the reason in `motivo`: another
// user's file needs the power to give it away.
inline bool Haz(const QString &ruta, Ocupante clase, const QString &destino,
                const QByteArray &contenido = kContenido, std::string *motivo = nullptr)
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
    case Ocupante::DeOtroEscribible:
        Escribe(ruta, contenido);
        if (::chown(r.constData(), OtroUsuario(), ::getegid()) == 0 &&
            ::chmod(r.constData(), ModoDeOtro(clase)) == 0)
            return true;
        if (motivo) *motivo = kSinCambiarDueno;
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
        hecho_ = ocupantes::Haz(ruta_, clase, destino_, contenido, &motivo_);
    }

    bool Hecho() const { return hecho_; }
    // Why it was not made.
    const std::string &Motivo() const { return motivo_; }
    Ocupante Clase() const { return clase_; }
    const QString &Ruta() const { return ruta_; }
    // A file the program may remove (and write).
    bool EsPropio() const { return clase_ == Ocupante::Propio; }
    // A file the program may write: its own, or another user's that this
    // user may write, written in place of its content with its owner, group
    // and mode kept (DuenoYModoIntactos).
    bool SeEscribe() const { return EsPropio() || clase_ == Ocupante::DeOtroEscribible; }

    // Whether another user's file still has the owner, group and mode it
    // was made with, whatever it holds now.
    bool DuenoYModoIntactos() const
    {
        struct stat st
        {
        };
        return ::lstat(QFile::encodeName(ruta_).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
               st.st_uid == ocupantes::OtroUsuario() && st.st_gid == ::getegid() &&
               (st.st_mode & 07777) == ocupantes::ModoDeOtro(clase_);
    }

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
        case Ocupante::DeOtroEscribible:
            return DuenoYModoIntactos() && ocupantes::TieneContenido(ruta_, contenido_);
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
        static const char *const nombres[] = {"a file of this user",
                                              "a link to a file",
                                              "a link that leads nowhere",
                                              "a FIFO",
                                              "a folder",
                                              "another user's file this user may not write",
                                              "another user's file this user may write"};
        return std::string(nombres[int(clase_)]) + " named " + QFileInfo(ruta_).fileName().toStdString();
    }

private:
    QString ruta_, destino_;
    QByteArray contenido_;
    Ocupante clase_;
    std::unique_ptr<QTemporaryDir> otro_;
    bool hecho_ = false;
    std::string motivo_;
};

// The rows of a table of cases that cannot run here: none is dropped
// without a word. Each is named with its reason as it is met, and the test
// ends as skipped naming them all (SALTA_FILAS_SIN_PROBAR) unless a row
// that ran failed.
class FilasSinProbar
{
public:
    // Whether the row of `o` can run; when it cannot, the row is noted.
    bool Prueba(const NombreOcupado &o)
    {
        if (!o.Hecho()) Anota(o.Que(), o.Motivo());
        return o.Hecho();
    }
    void Anota(const std::string &fila, const std::string &motivo)
    {
        const std::string linea = fila + ": " + motivo;
        std::printf("[ NOT TRIED ] %s\n", linea.c_str());
        std::fflush(stdout);
        filas_.push_back(linea);
    }
    bool Vacia() const { return filas_.empty(); }
    std::string Resumen() const
    {
        std::string r = "rows not tried here:";
        for (const std::string &f : filas_)
            r += "\n  " + f;
        return r;
    }

private:
    std::vector<std::string> filas_;
};

#define SALTA_FILAS_SIN_PROBAR(filas)                                                                        \
    do {                                                                                                     \
        if (!(filas).Vacia()) GTEST_SKIP() << (filas).Resumen();                                             \
    } while (false)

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
            {"999999912.dartomel-tmp", Ocupante::DeOtroEscribible, false},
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
            std::string motivo;
            if (!ocupantes::Haz(dir_.filePath(nombre), c.clase, destino_, ocupantes::kContenido, &motivo)) {
                sinHacer_.emplace_back(nombre.toStdString(), motivo);
                continue;
            }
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
    // The look-alikes that could not be made here, each with why.
    void AnotaSinHacer(FilasSinProbar &filas) const
    {
        for (const auto &[nombre, motivo] : sinHacer_)
            filas.Anota("a look-alike named " + nombre, motivo);
    }

private:
    static std::string Lista(QStringList nombres)
    {
        nombres.sort();
        return nombres.join(QLatin1Char('\n')).toStdString();
    }

    QDir dir_;
    QString destino_;
    QStringList genuinos_, ajenos_;
    std::vector<std::pair<std::string, std::string>> sinHacer_;
};
