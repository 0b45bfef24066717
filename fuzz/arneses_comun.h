#pragma once
// What the harnesses share: their folder, the program's messages answered
// unseen, and the promises of the model and of the configuration that
// every harness checks after its reader.

#include "fuzz/arneses.h"
#include "platform/interfaz.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDataMod;

namespace plat {
class ArchivoIni;
}

namespace arnes::comun {

// The folder of the harnesses (under /dev/shm when TMPDIR says so).
const QTemporaryDir &Carpeta();

// The messages a reader gives about a damaged input are answered as a user
// who presses the default button would, and not printed: a fuzz target meets
// thousands of them a minute.
class SinMensajes final : public plat::Interaccion
{
public:
    int Caja(const QString &, const QString &, plat::Icono, plat::Botones botones, int porDefecto) override
    {
        return porDefecto ? porDefecto : plat::PrimeraRespuesta(botones);
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override { return {}; }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }
};

// The program folder points at the harnesses' folder while one runs, and its
// messages go unprinted.
class EnCarpeta
{
public:
    EnCarpeta();
    ~EnCarpeta();
    EnCarpeta(const EnCarpeta &) = delete;
    EnCarpeta &operator=(const EnCarpeta &) = delete;

private:
    QString antes_, actualAntes_;
    plat::Interaccion *interaccionAntes_;
    SinMensajes silencio_;
};

bool Escribe(const QString &ruta, const QByteArray &datos);

template <std::size_t N> bool Terminado(const char (&campo)[N])
{
    return std::memchr(campo, 0, N) != nullptr;
}

QString Fallo(const char *que, long long donde = -1);
qsizetype PrimeraDiferencia(const QByteArray &a, const QByteArray &b);

// The model allocated once for the whole process.
void ReservaModelo();
// What the data-file reader promises of a data set it loaded; empty when
// every promise holds.
QString CompruebaModelo();
// The same promises for a data set in memory, then after it was written and
// read again until what is written no longer changes (the current reader
// may mend once what an older one took as stored). `etapa` says where the
// data set came from.
QString CompruebaIdaYVuelta(const char *etapa);
// Whatever an earlier input left in the harnesses' folder goes first, so
// that no input sees another's files.
void VaciaCarpeta();
// The files of the input written under `base`, into the folders that
// `carpetas` allows (compared without regard to case, written as listed):
// a name without a folder goes into `base` itself when `sueltos` says so.
void EscribeArchivos(const std::vector<ArchivoEntrada> &archivos, const QString &base, const QStringList &carpetas,
                     bool sueltos);

// A data module of its own, over the working tables of the harnesses'
// folder made anew; the one installed before (if any) is installed again
// afterwards (its aliases are then the harness's: no harness runs beside a
// data module of the program).
class Modulo
{
public:
    Modulo();
    ~Modulo();
    Modulo(const Modulo &) = delete;
    Modulo &operator=(const Modulo &) = delete;

private:
    TDataMod *antes_;
    std::unique_ptr<TDataMod> modulo_;
};

// The school the department, depot and template harnesses start from
// (GeneraEscuelaBase): its data file and its department, made once.
struct EscuelaBase
{
    QByteArray datos;
    QString departamento;
};
const EscuelaBase &Escuela();
// That school loaded as the data set in memory.
bool CargaEscuela();

// What the configuration file's reader promises of the values it read.
QString CompruebaConfig();

// A text as the INI reader gives it back: no line end, no blanks around it,
// no pair of quotes around it.
std::string Limpio(std::string s);
// Every value an INI file shows, by section and key in capitals: the first
// of duplicates, as the reader finds them.
using Valores = std::map<std::pair<std::string, std::string>, std::string>;
std::string Mayusculas(const std::string &s);
Valores TodosLosValores(const plat::ArchivoIni &ini);

} // namespace arnes::comun
