#pragma once
// The one store of an open table file, shared by every cursor on it.
//
// A process-wide registry keyed by the canonical path hands every cursor on
// a file the same store, so that they all see each other's changes at once.
// The store holds the records in memory (the largest tables have some 20 000
// rows of a few hundred bytes), writes every change through to the file at
// once, touching only the record and the header, and keeps the index tags
// that its cursors use, sorted vectors of record numbers that are updated in
// place on every change. A tag no open cursor uses is dropped at the next
// change and built again when it is next asked for.
//
// A table whose header claims a production index (.mdx, see mdx.h) has its
// tags read from that file, which is checked against the records: when it
// does not hold every record's key in order it is never trusted, and is
// written again from the records. The first change to such a table clears
// the claim in its header; the file is written again, and the claim set,
// when the last cursor lets the store go (or GuardaIndice is called), so
// that no reader ever trusts an index that lags behind the rows. A file
// with tags we cannot compute is left as it was, its claim cleared.
// In a folder the process throws away (escritura.h) nobody reads that file:
// closing writes none, and the tags wait in the process until the table is
// opened again or GuardaIndice* asks for the file.
//
// Memo fields keep their texts in the table's memo file (memo.h).
//
// A store may be shared with other programs that write the same file while
// it is open (a department folder that two sessions of the department tool
// work on at once). Such a store makes every change under the file's write
// lock, from the rows as the file holds them at that moment: a row posted
// takes from the writer only the fields it set, the rest as the file has
// them. Sincroniza takes what the others posted meanwhile and tells the
// cursors. Every store reads a file whole under its read lock, so that it
// never sees half of what such a writer does under its lock. A record
// write of such a store is whole even when its program is killed in the
// middle: the system may cut a write where it crosses a page of the file,
// and such a write goes through a journal beside the table (its name with
// ".dbj") that the next reader takes, so that the record is as it was or
// as it becomes (almacen.cpp).

#include "platform/dbf/formato.h"
#include "platform/dbf/memo.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <QFile>
#include <QHash>
#include <QString>
#include <string>
#include <vector>

namespace plat::dbf {

// The bytes of the table file at `ruta`, read whole under its read lock, so
// that a program that writes it under its lock is never caught halfway.
// False, and why in `error`, when it cannot be read.
bool LeeTablaEntera(const QString &ruta, QByteArray &bytes, QString *error = nullptr);

// Told while a change or a read waits for a table another program holds
// (up to ten seconds): a window shows the wait, names the table and lets
// its own events run meanwhile, so that it repaints. What runs then must
// not change or read the tables (the wait is in the middle of a change).
// The one told may give the wait up before its time (a user's act already
// refused once need not wait again, or one that has waited its time in all
// for the tables before this one): the change or read then fails as when
// the time is over.
class AvisoEspera
{
public:
    virtual void EmpiezaEspera(const QString &tabla) = 0; // the table's file, as shown
    // Every few tens of milliseconds; false gives the wait up now.
    virtual bool SigueEspera() = 0;
    virtual void TerminaEspera(bool tomado) = 0; // the lock taken, or given up

protected:
    ~AvisoEspera() = default;
};
// Who is told from now on (nullptr: nobody, the wait is silent); the one
// told before.
AvisoEspera *FijaAvisoEspera(AvisoEspera *aviso);
// How long one wait for another program's lock lasts before it is given
// up (ten seconds, or what a test set): a caller that takes several locks
// for one change gives the later waits up once the change has waited that
// long in all (AvisoEspera::SigueEspera).
std::chrono::milliseconds EsperaCerrojo();

// One act of the user (a key, a click, a command) for its scope: every
// wait it makes for another program's lock, whatever table it waits for,
// ends once EsperaCerrojo() has passed since the act began, so that a
// change never lands long after the user asked for it. An act inside
// another is part of it: the outermost one gives the time. An act that
// only shows the tables (`Lectura`: opening a folder, showing another
// teacher) says a table held beyond its time as one it could not read,
// whatever it would have written on the way.
class PlazoEspera
{
public:
    enum class Acto { Cambio, Lectura };
    explicit PlazoEspera(Acto acto = Acto::Cambio);
    ~PlazoEspera();
    PlazoEspera(const PlazoEspera &) = delete;
    PlazoEspera &operator=(const PlazoEspera &) = delete;
    // The act has waited its time in all: it waits no more.
    bool Vencido() const;
    std::chrono::steady_clock::time_point Inicio() const;
    bool Lectura() const;

private:
    std::chrono::steady_clock::time_point inicio_;
    bool lectura_;
};

// The write lock of the whole file open as `fd` (whose path is `ruta`, for
// the message), taken as a change of a shared table takes it: waiting for
// another program's lock within the time of the act, told to the one told
// of waits; held for the life of the object. Throws ErrorTabla naming the
// file when another program keeps it. A file system that keeps no locks
// gives none, and is not waited for.
class CerrojoArchivo
{
public:
    CerrojoArchivo(int fd, const QString &ruta);
    ~CerrojoArchivo();
    CerrojoArchivo(CerrojoArchivo &&o) noexcept;
    CerrojoArchivo(const CerrojoArchivo &) = delete;
    CerrojoArchivo &operator=(const CerrojoArchivo &) = delete;
    CerrojoArchivo &operator=(CerrojoArchivo &&) = delete;

    // Whether it holds a lock: false where the file system keeps none.
    bool Tomado() const { return como_ != 0; }

private:
    int fd_;
    int como_;
};
// Whether another program holds the write lock of the file open as `fd`
// now (it is writing it); none is taken.
bool ArchivoRetenido(int fd);
// The same, saying where the file system keeps no locks at all, so that
// nobody can tell.
enum class Retencion { Libre, Retenida, SinCerrojos };
Retencion RetencionArchivo(int fd);
// The write lock of the file open for writing as `fd`, taken now when
// nobody holds a lock of it, without waiting (Libre: it was free, and is
// taken now), and kept until the file is closed.
Retencion TomaCerrojoSiLibre(int fd);

namespace prueba {
// How long a change or a read waits for another program's lock before it
// gives up (ten seconds); tests shorten it to meet a lock that stays, also
// for a wait already under way.
void FijaEsperaCerrojo(int milisegundos);
// The clock the waits and the acts' time are counted by runs `ms` ahead of
// the system's steady clock (0: with it): a test meets the end of an act's
// time without waiting for it.
void AdelantaReloj(std::chrono::milliseconds ms);
// Run each time this process lets go of a shared table's lock (the table's
// canonical path), so that another program takes it at that very moment
// (nullptr: nothing runs).
void FijaAlSoltar(std::function<void(const QString &ruta)> f);
// A record write of a shared table that crosses a page of the file is made
// in two parts, with `corte` run between them, as the system may cut such a
// write when the program is killed there (nullptr: in one part).
void FijaCorteEscritura(std::function<void()> corte);
} // namespace prueba

// The file beside a table with another extension (".mdx", ".dbt"), found
// without regard to letter case; empty when there is none.
QString Hermano(const QString &tabla, const QString &ext);
// The same, or the path a new one takes: the extension in the letter case
// of the table's own.
QString RutaHermano(const QString &tabla, const QString &ext);

// One order of the records: the record order, or an index tag.
class Orden
{
public:
    DefIndice def;
    std::vector<int> componentes; // fields of the key; empty: record order
    bool construido = false;
    int usuarios = 0;                 // cursors whose active order this is
    std::vector<std::string> claves;  // by record number (deleted rows too)
    std::vector<std::uint32_t> filas; // the rows that are not deleted, in order

    bool Natural() const { return componentes.empty(); }
    bool Menor(std::uint32_t a, std::uint32_t b) const
    {
        if (Natural()) return a < b;
        int c = claves[a].compare(claves[b]);
        if (def.descendente) c = -c;
        return c < 0 || (c == 0 && a < b);
    }
    // The record's key against the first k.size() bytes, in the order of
    // the tag (<0: the record comes first).
    int ComparaPrefijo(std::uint32_t r, const std::string &k) const
    {
        const int c = claves[r].compare(0, k.size(), k);
        return def.descendente ? -c : c;
    }
};

class ObservadorAlmacen
{
public:
    enum class Cambio { Anadido, Actualizado, Borrado, Vaciado };
    virtual void CambioAlmacen(Cambio c, std::uint32_t registro) = 0;

protected:
    ~ObservadorAlmacen() = default;
};

class Almacen
{
public:
    // The store of the table file at `ruta` (an existing path): the one
    // already open, or a new one read from the file. Throws ErrorTabla
    // naming the file and the fault when it cannot be read or is damaged.
    // A table reached through a link is read, never written (the file it
    // points at stays as it is), and so is one this user may not write;
    // another user's table that this user may write is written in place,
    // keeping its owner, group and mode.
    static std::shared_ptr<Almacen> Abre(const QString &ruta);
    // The store already open on `ruta`, if any.
    static std::shared_ptr<Almacen> Abierto(const QString &ruta);
    ~Almacen();
    Almacen(const Almacen &) = delete;
    Almacen &operator=(const Almacen &) = delete;

    const QString &Ruta() const { return ruta_; }
    QString NombreVisible() const; // for messages
    const std::vector<CampoFisico> &Campos() const { return campos_; }
    int IndiceCampo(const QString &nombre) const; // -1 when the table lacks it
    int LongRegistro() const { return longRegistro_; }
    std::uint32_t Registros() const { return static_cast<std::uint32_t>(datos_.size() / longRegistro_); }
    const char *Registro(std::uint32_t r) const
    {
        return datos_.data() + static_cast<size_t>(r) * longRegistro_;
    }
    bool Borrado(std::uint32_t r) const { return Registro(r)[0] == kBorrado; }
    std::uint64_t Version() const { return version_; }
    bool SoloLectura() const { return soloLectura_; }

    // Orders. Throw ErrorTabla for a tag or field the table lacks.
    Orden &Natural() { return natural_; }
    // A tag by name: one defined for the table, else the ascending tag of
    // the field of that name; nullptr when neither exists.
    Orden *BuscaOrden(const QString &nombre);
    // The order of a list of fields ("TURNO;NIVEL").
    Orden *OrdenCampos(const QString &lista);
    void DefineIndice(const DefIndice &d);
    std::vector<DefIndice> Indices() const;
    void Usa(Orden *o);
    void Deja(Orden *o);
    std::string Clave(const Orden &o, const char *reg) const;

    // Shared with other programs that write the file (see above); for the
    // life of the store.
    void Comparte() { compartido_ = true; }
    bool Compartido() const { return compartido_; }
    // Holds the file's write lock (again and again within this process,
    // until as many Desbloquea) and takes what other programs posted: until
    // it is let go nobody else changes the file, and the rows in memory are
    // the file's. Only a shared store locks. Throws ErrorTabla when another
    // program keeps the lock for more than a few seconds, or the file can no
    // longer be read as the table it was.
    // A write of several files of the folder as one set (escritura.h), under
    // way or left unfinished by a program killed half way, is waited for or
    // completed first, as the folder's next opener completes it: a change
    // never goes into a table that set has replaced. When the set put a new
    // file at the table's name the change is refused (the table must be
    // opened anew), and so it is when the set cannot be completed.
    void Bloquea();
    void Desbloquea() noexcept;
    // The file at the table's path is no longer the one open: another
    // program wrote a new one in its place or removed it, or changed its
    // fields in place. Opening the path again reads the new one.
    bool Sustituido() const;
    // Reads a shared file as it is now (under its read lock, unless this
    // store holds the write lock) and takes the rows other programs
    // changed, added or deleted, telling the cursors. Whether a row
    // changed. Throws ErrorTabla as Bloquea.
    bool Sincroniza();

    // Changes, written to the file before they are made in memory: on a
    // failed write ErrorTabla is thrown and nothing changed. `campos`: the
    // fields the writer set; a shared store takes only those from `reg`
    // and every other field as the file holds it.
    std::uint32_t Anade(const char *reg);
    void Actualiza(std::uint32_t r, const char *reg, const std::vector<int> *campos = nullptr);
    void Borra(std::uint32_t r);
    void Vacia();

    // The text of a memo field of the record `reg` (empty: none).
    std::string LeeMemo(const CampoFisico &c, const char *reg) const;
    // Writes the text into the memo file and points the field of `reg` (a
    // record about to be posted) at it; an empty text points nowhere. Throws
    // ErrorTabla when it cannot be written.
    void EscribeMemo(const CampoFisico &c, char *reg, std::string_view texto);
    // Throws ErrorTabla when the table has no memo file to write texts to,
    // or one too damaged to take them.
    void ExigeMemo() const;

    // Writes the production index file again when it lags behind the rows
    // or could not be trusted, and sets the claim in the header. Failures
    // leave the claim cleared.
    void GuardaIndice() noexcept;
    // The same for every open table, and for every table whose file was
    // left unwritten when it closed.
    static void GuardaIndicesAbiertos() noexcept;

    void Observa(ObservadorAlmacen *o);
    void DejaDeObservar(ObservadorAlmacen *o);

    // Tags declared when a table is created, kept for the life of the process
    // and found by the canonical path of the file.
    static void RegistraIndices(const QString &ruta, const std::vector<DefIndice> &defs);
    static void OlvidaIndices(const QString &ruta);
    static void MueveIndices(const QString &de, const QString &a);

private:
    Almacen() = default;
    void Lee(const QString &ruta);
    void Construye(Orden &o);
    void Compila(Orden &o, const DefIndice &d, QChar separador);
    void CompruebaEscritura();
    void EscribeEn(qint64 pos, const char *datos, qint64 n);
    // A record's bytes, whole even when the program is killed meanwhile.
    void EscribeRegistro(qint64 pos, const char *datos, qint64 n);
    void EscribeCabecera(std::uint32_t registros);
    bool CabeceraAlDia() const;
    void Reordena(std::uint32_t r, bool actualizacion);
    void Quita(Orden &o, std::uint32_t r);
    void Pon(Orden &o, std::uint32_t r); // at its place in the order
    void QuitaDeOrdenes(std::uint32_t r); // out of every order built
    void TomaCambioAjeno(std::uint32_t r, const char *nuevo);
    void TomaFilaAjena(const char *nuevo);
    void Notifica(ObservadorAlmacen::Cambio c, std::uint32_t r);
    void LeeIndiceProduccion();
    void AbreMemo(std::uint8_t version);
    void Cambiado();
    // Every row gone from memory and its orders, the cursors told.
    void OlvidaFilas();
    // Leaves the index file for later when nobody can read it; false when
    // it must be written now.
    bool DifiereIndice() noexcept;
    void AnadeEtiquetaPerdida(const DefIndice &d);

    QString ruta_;
    QFile archivo_;
    bool soloLectura_ = false;
    bool compartido_ = false;
    int bloqueos_ = 0;      // Bloquea without its Desbloquea yet
    int cerrojo_ = 0;       // how the lock was taken (almacen.cpp)
    bool alDia_ = false;    // read under the lock held now
    bool camposAjenos_ = false; // another program changed the fields in place
    bool enlace_ = false; // opened through a link
    std::uint64_t dispositivo_ = 0, inodo_ = 0;
    std::string cabecera_; // the first 32 bytes as they are on disk
    int longCabecera_ = 0;
    int longRegistro_ = 1;
    std::vector<CampoFisico> campos_;
    QHash<QString, int> porNombre_;
    std::vector<char> datos_;
    std::uint64_t version_ = 1;
    Orden natural_;
    std::map<QString, std::unique_ptr<Orden>> ordenes_; // by upper-case name
    std::map<QString, DefIndice> defs_;
    std::vector<ObservadorAlmacen *> observadores_;
    int notificando_ = 0;

    // The production index file.
    enum class Produccion {
        Ninguna,    // none (or a claim without its file: cleared on the first change)
        AlDia,      // the file holds the rows as they are
        Pendiente,  // to be written again
        SinMantener // tags we cannot compute: left as it was, its claim cleared
    };
    Produccion produccion_ = Produccion::Ninguna;
    std::vector<DefIndice> etiquetasMdx_;
    // The file could not be read: the tags the program declares and asks
    // for by name are those it is written with.
    bool etiquetasPerdidas_ = false;
    ArchivoMemo memo_;
};

} // namespace plat::dbf
