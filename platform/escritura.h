#pragma once
// Files are replaced only when the new content is complete: written to a
// temporary name in the same folder and renamed over the target. A failed
// write leaves the old file as it was. The file replaced keeps its owner,
// group and mode; where the temporary file cannot take them (a file of a
// colleague in a shared folder: only the superuser gives a file away) the
// whole content is first beside it and then copied into it in place, and a
// failure on the way leaves that whole copy and says where it is.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace plat {

// Where a write failed: the temporary file beside the target could not be
// made (the folder, or the file it replaces, cannot be written: a file
// without write permission is refused even to the superuser), or its
// content could not be written and put in place (a full disk, a failing
// device). Either way the old file is as it was, but for a copy in place
// that failed once it had changed a byte of the file: a failed copy in
// place says whether the file is half written or holds its old content
// byte for byte, and names the whole new content left beside it.
enum class FalloEscritura { Ninguno, Abrir, Escribir };

// Who named the file a write replaces. Only a regular file that this user
// may write is replaced, whoever owns it: a FIFO, a folder or a file
// without write permission is refused and stays as it is. A file the
// program names itself (a configuration file, a kept state, the autosave
// copy, a table, an index file, a copy) is refused as well when it is a
// link, whose target is never touched. A file the user chose by its name
// (the data file opened or saved as, a file named in a save dialog or on
// the command line) may be a link: the file it points at is replaced when
// this user may write it, and the link stays.
enum class Nombrado { PorElPrograma, PorElUsuario };

// The temporary file is "<target>.<process>.dartomel-tmp"; where that name
// would be longer than the folder takes, the target's part is its beginning
// with "~" and a digest of the whole name ("<begin>~1a2b3c4d.<process>.
// dartomel-tmp"), so every name that opens can be saved. A process killed
// before the rename leaves it behind, and the next write of the same target
// removes it once that process is gone. Only a regular file of this user
// named exactly so is taken for one: a link, a FIFO, another user's file or
// a name in another letter case stays. The whole copy of a copy in place
// ("<target>.<process>.dartomel-new") is removed only by the next write of
// its target that succeeds, never by a clean-up: after a cut copy it holds
// the only whole new content. The error text is Spanish
// (platform/errores.h).
bool EscribeArchivoSeguro(const QString &ruta, const QByteArray &datos, QString *error = nullptr,
                          FalloEscritura *fallo = nullptr, Nombrado nombrado = Nombrado::PorElPrograma);
// The same without waiting until the disk holds the file, for files the
// program makes afresh at every start (the working tables): a failure of the
// system may lose them, never leave half a file.
bool EscribeArchivoProvisional(const QString &ruta, const QByteArray &datos, QString *error = nullptr,
                               FalloEscritura *fallo = nullptr, Nombrado nombrado = Nombrado::PorElPrograma);

// Whether the file name of the path is within the longest name its folder
// takes: a file of that name can be made there.
bool NombreCabe(const QString &ruta);

// Whether anything stands at the path, a link that leads nowhere included.
bool HayEntrada(const QString &ruta);
// Whether the path is a regular file of this user, not reached through a
// link: a file the program may remove or rename.
bool EsArchivoPropio(const QString &ruta);
// Why the program does not remove or rename what stands at the path (a
// link, a folder, a FIFO, a device or another user's file), in words for
// the user (TextoError(Ajeno)); empty when nothing is there or it is a
// regular file of this user.
QString MotivoAjeno(const QString &ruta);
// Whether the path is a file the user made read-only: no write bits, or
// none that this user holds. The mode is looked at, not only the system's
// answer, since the superuser may write any file. A write does not replace
// such a file, nor does a deletion of the program's remove it.
bool EsSoloLectura(const QString &ruta);
// Why a write of the program would refuse the path before writing a byte:
// its name is too long for the folder, it is no regular file (a link, a
// folder, a FIFO, a device), or one this user may not write (EsSoloLectura);
// empty when nothing stands in the way, another user's writable file too.
QString MotivoNoEscribible(const QString &ruta);
// Removes the file when it is one of this user's (EsArchivoPropio); anything
// else stays. Whether it was removed.
bool BorraArchivoPropio(const QString &ruta);
// A folder the process throws away when it ends (a tool's own program
// folder): what EscribeArchivoSeguro writes inside it is written as
// EscribeArchivoProvisional writes, since no failure of the system can make
// it outlive the process. An empty path ends that.
void FijaCarpetaPasajera(const QString &carpeta);
// Whether the path lies inside that folder.
bool EnCarpetaPasajera(const QString &ruta);

// A write of several files of one folder that belong together (the tables
// of a department folder with their indexes): whoever opens the folder
// next finds every file as it was or every file as the set makes it, even
// when the program is killed between any two of its writes. So:
//   1. every file it replaces or removes is taken under its write lock, as
//      a change of a table takes it, waiting for another program within
//      the time of the act (dbf/almacen.h: PlazoEspera);
//   2. each new content is written whole beside its file, and on disk:
//      "<name>.<process>.dartomel-set";
//   3. a journal names them all, and the names the set drops (the same
//      table under another letter case, an index it lacks), written whole
//      or not at all: "conjunto.<process>.dartomel-log". Up to here a
//      failure or a kill leaves the folder as it was;
//   4. each new file is renamed into its place (copied into it, for a
//      colleague's file the rename could not give its owner, group and
//      mode), each name dropped is removed, and the journal goes.
// The new files hold their write locks until the set is whole, so that a
// program that opens a table meanwhile waits for the whole set. The
// journal holds its lock from before it has its name until it goes: its
// writer is at work while that lock is held, and gone once it is free
// (the lock dies with the process, while its number may be taken by
// another process). A journal whose writer is gone is completed by the
// next one that opens the folder (BorraRestosEscritura) or writes into it
// (CompletaConjuntos, which a set's write and a change of a shared table
// go through first); the files of a set that never wrote its journal are
// removed then. Where the file system keeps no locks the writer is judged
// by its process.
class EscrituraConjunto
{
public:
    enum class Resultado {
        Escrito,      // every file in place
        NadaCambiado, // refused or failed before the journal: the folder as it was
        Pendiente,    // the journal written, and some file could not be put in
                      // place: the next opener puts it there
    };
    explicit EscrituraConjunto(const QString &carpeta);
    ~EscrituraConjunto();
    EscrituraConjunto(const EscrituraConjunto &) = delete;
    EscrituraConjunto &operator=(const EscrituraConjunto &) = delete;

    // The file `nombre` (a name in the folder, in its very letter case)
    // takes `datos`.
    void Pon(const QString &nombre, const QByteArray &datos);
    // The file `nombre` goes, when it stands there (this user's file).
    void Quita(const QString &nombre);
    // Writes the set. `error` says why it is not whole: the file and the
    // reason (one line, "<path>: <reason>").
    Resultado Escribe(QString *error = nullptr);

private:
    QString carpeta_;
    std::vector<std::pair<QString, QByteArray>> pon_;
    QStringList quita_;
};

// What a start (or an opener of a folder) finds of the last run in
// `carpeta`: each set whose process is gone is completed when its journal
// was written, and taken away when not (EscrituraConjunto), and the
// temporary files of writes whose process is gone are removed (whatever
// their target). Only this user's leftovers are touched.
void BorraRestosEscritura(const QString &carpeta);
// The journals of sets left unfinished in `carpeta` by a process that is
// gone (another user's, or one whose files could not be put in place):
// until one is completed, the folder holds some old files and some new.
QStringList ConjuntosPendientes(const QString &carpeta);
// Whether `carpeta` holds the journal of a set: one under way, or left
// unfinished.
bool HayConjunto(const QString &carpeta);
// What a process does before it writes into `carpeta` (a set of its files,
// or a change of a table of it), as the folder's next opener does: each
// set left unfinished there is completed, and a set whose writer is at
// work is waited for within the time of the act, told as a wait for the
// file `espera` (dbf/almacen.h: past it, ErrorTabla is thrown). False, and
// the journal that stays in `motivo`, when a set stays unfinished (another
// user's, or one whose files cannot be put in place).
bool CompletaConjuntos(const QString &carpeta, const QString &espera, QString *motivo = nullptr);

// Byte-for-byte copy, target first and source second, the order of the
// callers' file operations; the target is one the program names, written as
// EscribeArchivoSeguro writes. 1 on success, 0 on any failure (missing
// source, a target that is no regular file or one this user may not write).
int CopiaArchivo(const QString &destino, const QString &origen, QString *error = nullptr);

// Why a file was not read: nothing at its name, something that is no
// file (a folder, a FIFO, a device: what a link leads to counts), or the
// system refused it or failed while reading.
enum class FalloLectura { Ninguno, NoExiste, NoEsArchivo, Leer };

// Reads a whole file; false (the reason and why) when it cannot. Only a
// regular file is read, or one a link leads to: anything else is refused
// without waiting for it (a FIFO with no writer would keep the reader
// forever), with the same reason a write gives for it.
bool LeeArchivo(const QString &ruta, QByteArray &datos, QString *error = nullptr,
                FalloLectura *fallo = nullptr);
// The first `maximo` bytes of a file (fewer when it is shorter), on the
// same terms.
bool LeeInicioArchivo(const QString &ruta, qint64 maximo, QByteArray &datos, QString *error = nullptr,
                      FalloLectura *fallo = nullptr);
// Opens `archivo` (its name set) in `modo` on the same terms: a regular
// file, or one a link leads to, opened without waiting; anything else is
// refused. False and the reason when it is not open.
bool AbreArchivoRegular(QFile &archivo, QIODevice::OpenMode modo, QString *error = nullptr,
                        FalloLectura *fallo = nullptr);

namespace prueba {
// Tests put a write of their own in the place of the system's, to meet a
// full disk where none is at hand; nullptr gives the system's back.
using FuncionEscribe = long (*)(int fd, const void *datos, unsigned long n);
void FijaEscribe(FuncionEscribe f);
// The same for the cut of a file written in place to its new length.
using FuncionTrunca = int (*)(int fd, long long largo);
void FijaTrunca(FuncionTrunca f);
// Run before each step of a set's write (EscrituraConjunto), numbered from
// 1: each new file written beside its own, the journal, each file put in
// place, each name removed, the journal removed. A step whose function
// gives false fails, as a refusal of the system would make it fail; the
// function may also end the process there. Empty: none.
void FijaPasoConjunto(std::function<bool(int paso)> f);
} // namespace prueba

} // namespace plat
