#pragma once
// INI files with the behaviour of the Windows profile-string functions:
// sections and keys match without regard to case, the first of duplicate
// entries wins, a missing key differs from an empty value, values are
// Windows-1252 and lose their surrounding blanks and one pair of quotes.
// A write changes one line and keeps every other line as it was.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class ArchivoIni {
public:
    explicit ArchivoIni(QString ruta);

    const QString &Ruta() const { return ruta_; }

    // The raw Windows-1252 value, or nothing when the key (or the file) is missing.
    std::optional<std::string> LeeAnsi(std::string_view seccion, std::string_view clave) const;
    std::optional<QString> Lee(QStringView seccion, QStringView clave) const;
    QString LeeCadena(QStringView seccion, QStringView clave, const QString &defecto) const;
    // GetPrivateProfileInt: leading blanks, an optional sign and the digits
    // that follow, held to the range of an int; the default when the key is
    // missing or holds no number.
    int LeeEntero(QStringView seccion, QStringView clave, int defecto) const;
    bool ExisteSeccion(QStringView seccion) const;
    QStringList Secciones() const;
    QStringList Claves(QStringView seccion) const;

    // Writes through to disk at once (safe replace); false when it could not.
    // The value reads back as written: one with blanks or a pair of quotes
    // around it is stored between double quotes.
    bool Escribe(QStringView seccion, QStringView clave, QStringView valor);
    bool EscribeAnsi(std::string_view seccion, std::string_view clave, std::string_view valor);
    bool BorraClave(QStringView seccion, QStringView clave);
    bool BorraSeccion(QStringView seccion);

    // Last error of a write, for the message the caller shows.
    const QString &Error() const { return error_; }
    // Why the file at the name was not read (a FIFO, a folder, a file the
    // system refused): it is taken as empty. Empty when it was read or
    // there is none. Known after a lookup.
    const QString &ErrorLectura() const
    {
        Carga();
        return errorLectura_;
    }

private:
    struct Linea {
        std::string texto;  // the line as it stands, without its end
    };
    void Carga() const;
    bool Guarda();
    int BuscaSeccion(std::string_view seccion) const;                 // line index or -1
    int BuscaClave(int inicioSeccion, std::string_view clave) const;  // line index or -1
    int FinSeccion(int inicioSeccion) const;                          // one past its last line

    QString ruta_;
    QString error_;
    mutable QString errorLectura_;
    mutable std::vector<Linea> lineas_;
    mutable std::string finLinea_ = "\r\n";
    mutable long long marcaTiempo_ = -1;
    mutable long long tamano_ = -1;
};

// The text of a value as a line holds it. A value the reader would not give
// back as it is (blanks around it, or a pair of quotes around it) goes
// between double quotes, which the reader takes off.
std::string ValorEnLinea(std::string_view v);

} // namespace plat
