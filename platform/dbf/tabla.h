#pragma once
// A cursor over a dBase table, with the operations the program's algorithms
// were written against: open by database and table name, walk the rows in
// the order of an index tag, search by key, restrict by range, filter or
// master row, edit, insert, post, delete, and be told when it happens.
//
//   plat::Tabla t("Zelvar", "prof.dbf");
//   t.SetIndexName("ABREV");
//   t.Open();
//   if (t.FindKey({abrev})) { t.Edit(); t.FieldByName("NOMBRE").SetAsString(n); t.Post(); }
//   for (t.First(); !t.Eof(); t.Next()) ... t.FieldByName("N").AsInteger() ...
//
// Every cursor on one file shares one store (see almacen.h): a row posted
// through one is seen by all at once; each keeps its own index, range,
// filter and position. A posted row is on disk when Post returns.
//
// Failures throw ErrorTabla (see error.h) and change nothing: a Post the
// disk refused leaves the cursor in its edit state with the row as typed.
//
// Events are plain functions set by the owner. Before* handlers and
// OnNewRecord abandon their operation by throwing plat::Aborta: the cursor is
// left as before the operation and Aborta reaches the caller of the
// operation (and, unless caught, the top of the event loop, which drops it
// silently). OnFieldChange may throw Aborta to refuse a value: the field
// keeps its previous value. After* handlers run once the operation is done;
// an Aborta thrown there only ends the caller's work.
//
// Positions: RecNo is the physical record number (1-based), stable while the
// table lives and the identity that bookmarks keep. RecordCount counts the
// rows this cursor can see (its range, filter and master row applied).
// Deleted rows are marked in the file and never seen; emptying the table
// removes them.
//
// Moving off a row that is being edited posts it when a field was changed
// and cancels it otherwise (an inserted row whose fields were only set by
// OnNewRecord is dropped). Close posts too; destroying an open cursor
// cancels.
//
// A row held in view: when a cursor that a link shows to the user (a grid,
// see EnlaceDatos::MuestraFilas) posts an edited row that its filter, range
// or order would drop or move elsewhere, or a new row that they would drop,
// the row stays where the user saw it (typed it), under the cursor, until
// the cursor leaves it (a move to another row, a new row, a new order,
// filter or range, closing); then it drops out or takes its place. The
// cursor counts it and walks it where it stands meanwhile, so that what the
// user does next lands on the row they saw there. Posts made while the
// controls are disabled (the program's own walks) hold nothing, and a walk
// lets the row go only if it ends off it; a new row kept goes to its place.

#include "platform/dbf/almacen.h"
#include "platform/dbf/error.h"
#include "platform/dbf/filtro.h"
#include "platform/dbf/formato.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

namespace plat {

class Tabla;

// A field of the current row (the row being edited, in edit and insert
// states). Field objects live as long as their cursor and survive a close
// and a new open. A blank field is null: AsString "", AsInteger 0. A memo
// field reads and takes its whole text, of any length; what is set is
// written to the memo file when the row is posted.
class Campo
{
public:
    const QString &FieldName() const { return nombre_; }
    int Index() const { return indice_; }
    TipoCampo Tipo() const;
    int Ancho() const;
    int Decimales() const;

    bool IsNull() const;
    QString AsString() const;   // texts without trailing blanks; numbers with '.'
    std::string AsAnsi() const; // the Windows-1252 bytes of AsString
    int AsInteger() const;      // a fraction rounds to the nearest, a half to the even
    double AsFloat() const;
    bool AsBoolean() const;
    QVariant Value() const; // null, QString, int, double or bool

    // In edit or insert state only. Texts are cut to the field's width.
    void SetAsString(const QString &v);
    // While OnFieldChange runs for a text set with SetAsString: the
    // characters of that text the code page has no byte for, which the field
    // holds as "?" (empty otherwise), and the text as it was given.
    const QString &FueraDeAnsi() const { return fueraDeAnsi_; }
    const QString &TextoDado() const { return textoDado_; }
    void SetAsAnsi(std::string_view v);
    void SetAsInteger(int v);
    void SetAsFloat(double v);
    void SetAsBoolean(bool v);
    void SetValue(const QVariant &v);
    void Clear();

private:
    friend class Tabla;
    Campo(Tabla *t, int indice, QString nombre) : tabla_(t), indice_(indice), nombre_(std::move(nombre)) {}
    const dbf::CampoFisico &Fisico() const;
    const char *Registro() const;
    Tabla *tabla_;
    int indice_;
    QString nombre_;
    QString textoDado_, fueraDeAnsi_;
};

// A kept position: the physical record number.
struct Marca
{
    std::int64_t registro = -1;
    bool Vacia() const { return registro < 0; }
};

// What a grid or a dependent cursor is told. While a cursor's controls are
// disabled nothing is told; enabling them tells Datos once. A link detaches
// itself when destroyed; a cursor destroyed first leaves its links detached.
//
// Before the cursor posts its row, leaves it or opens another (a move, an
// insert, a new order, filter or range, closing), each link is asked to
// write into the row what it holds typed and not yet written (a grid's open
// cell): the cursor is still on that row, and what the link writes is
// posted with it. Cancel asks nothing, nor a cursor whose controls are
// disabled.
class EnlaceDatos
{
public:
    enum class Aviso {
        Datos,    // rows may have come, gone, changed or moved
        Registro, // the row `registro` changed in place (it may also have moved)
        Posicion, // the current row changed
        Campo,    // a field of the row being edited changed
        Estado,   // browse, edit, insert or closed
    };
    EnlaceDatos() = default;
    EnlaceDatos(const EnlaceDatos &) = delete;
    EnlaceDatos &operator=(const EnlaceDatos &) = delete;
    virtual ~EnlaceDatos();
    Tabla *TablaEnlazada() const { return tabla_; }
    virtual void AvisoTabla(Aviso a, std::int64_t registro, const Campo *campo) = 0;
    virtual void RecogeEdicion() {}
    // The link shows the cursor's rows to the user: a row posted that would
    // leave the view, or move in it, is held where it stood (see above).
    virtual bool MuestraFilas() const { return false; }

private:
    friend class Tabla;
    Tabla *tabla_ = nullptr;
};

// A link that calls a function: the data-change handlers of the windows
// (a row or a field of the cursor changed).
class EnlaceFuncion : public EnlaceDatos
{
public:
    std::function<void(Aviso, std::int64_t registro, const Campo *campo)> funcion;
    void AvisoTabla(Aviso a, std::int64_t registro, const Campo *campo) override
    {
        if (funcion) funcion(a, registro, campo);
    }
};

enum class EstadoTabla { Inactiva, Consulta, Edicion, Insercion };

class Tabla : private dbf::ObservadorAlmacen
{
public:
    Tabla(); // out of line: the members hold types complete only in tabla.cpp
    // `base`: a database alias ("Zelvar"), a folder, or empty for the
    // current folder; `nombre`: the table, with or without ".dbf", found
    // without regard to letter case.
    Tabla(const QString &base, const QString &nombre);
    // Virtual: cursors of their own derive from it.
    virtual ~Tabla();
    Tabla(const Tabla &) = delete;
    Tabla &operator=(const Tabla &) = delete;

    void SetDatabaseName(const QString &base);
    const QString &DatabaseName() const { return base_; }
    void SetTableName(const QString &nombre);
    const QString &TableName() const { return nombre_; }
    QString Ruta() const; // the file, once open
    // Index tags of a table that was not created in this run (tags named
    // after a field are always known).
    void DefineIndices(const std::vector<DefIndice> &defs);

    // The table's file is shared with other programs that write it while it
    // is open (see almacen.h): a post writes the row as the file holds it
    // at that moment with only the fields set through this cursor, and
    // Refresh reads what the others posted. Set before Open.
    void SetCompartida(bool compartida) { compartida_ = compartida; }
    bool Compartida() const { return compartida_; }
    // The file at the table's path is no longer the one this cursor reads:
    // another program wrote a new one in its place or removed it, or
    // changed its fields. Closed and opened again, the cursor reads the new
    // one. False for a closed cursor.
    bool ArchivoSustituido() const { return almacen_ && almacen_->Sustituido(); }

    void Open();
    void Close();
    bool Active() const { return almacen_ != nullptr; }
    EstadoTabla State() const { return estado_; }
    bool Modified() const { return modificado_; }

    int FieldCount() const { return static_cast<int>(campos_.size()); }
    Campo &Fields(int i);
    Campo &FieldByName(const QString &nombre); // throws for a field the table lacks
    Campo *FindField(const QString &nombre);   // nullptr then
    std::vector<DefCampo> FieldDefs() const;
    std::vector<DefIndice> IndexDefs() const;

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int n); // the rows actually moved, with sign
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const; // -1 without a current row and while inserting
    int RecordCount() const;

    void Append();
    void Insert();
    void Edit(); // on an empty table: Append
    void Post();
    void Cancel();
    void Delete();
    void EmptyTable();
    // Posts a pending row and tells the links to show the rows again; a
    // shared table reads what other programs posted instead, and its
    // cursors are told of each row that changed. Whether a shared table's
    // rows changed.
    bool Refresh();
    void FlushBuffers() {} // posted rows are on disk already

    // The order: a tag by name ("" for the record order), or fields joined by ';'.
    void SetIndexName(const QString &nombre);
    const QString &IndexName() const { return indice_; }
    void SetIndexFieldNames(const QString &campos);
    const QString &IndexFieldNames() const { return camposIndice_; }

    // Exact search on the active index; fewer values than key fields search
    // on the first ones. An expression tag takes its whole key as one text.
    // Found: the cursor moves there. Not found: it stays.
    bool FindKey(const QVariantList &valores);
    // The first row at or after the values (texts as prefixes); the last
    // row when none follows.
    void FindNearest(const QVariantList &valores);
    // Only the rows whose keys lie between the two (inclusive, in the tag's
    // order; partial keys allowed). Goes to the first row.
    void SetRange(const QVariantList &desde, const QVariantList &hasta);
    void CancelRange();
    bool RangeActive() const { return rango_; }

    // Filter text (see filtro.h); syntax is checked at once, field names
    // when the filter is applied. Changing an applied filter goes to the
    // first row.
    void SetFilter(const QString &texto);
    void SetFilter(const Condicion &c);
    QString Filter() const { return filtroTexto_; }
    void SetFiltered(bool activo);
    bool Filtered() const { return filtrado_; }

    // A condition of the program's own on the stored rows (the filter
    // dialog's criteria), tested apart from the filter text and whether or
    // not that one is on; null for none. It reads a row with ValorGuardado.
    // Setting it goes to the first row, as a changed filter does.
    using FiltroFilas = std::function<bool(const Tabla &t, std::uint32_t registro)>;
    void SetFiltroFilas(FiltroFilas f);
    bool HayFiltroFilas() const { return static_cast<bool>(filtroFilas_); }
    // A field of a record as stored (never the edit buffer).
    QVariant ValorGuardado(std::uint32_t registro, int campo) const;

    // Shows only the rows whose active-index key equals the values of
    // `camposMaestro` (separated by ';') in the master's current row, and
    // follows the master as it moves. New rows take those values. nullptr
    // ends the link.
    void SetMaster(Tabla *maestro, const QString &camposMaestro);
    Tabla *Master() const;

    Marca GetBookmark() const;
    void GotoBookmark(const Marca &m); // throws when the row is gone or hidden
    bool BookmarkValid(const Marca &m) const;
    // Goes to the bookmark when its row is still there and shown; false, and
    // the cursor left where it was, otherwise.
    bool GotoBookmarkIfValid(const Marca &m);
    void FreeBookmark(Marca &m) { m = Marca{}; }

    void DisableControls() { ++deshabilitados_; }
    void EnableControls();
    bool ControlsDisabled() const { return deshabilitados_ > 0; }
    void Conecta(EnlaceDatos *e);
    void Desconecta(EnlaceDatos *e);

    // Row access for grids: no move, no event.
    std::vector<std::uint32_t> Filas() const; // the visible records in order
    int FilaActual() const;                   // index in Filas(), -1 none
    // The row at which an inserted row shows (its index in Filas() before
    // which it stands); -1 when not inserting.
    int FilaInsercion() const { return estado_ == EstadoTabla::Insercion ? filaInsercion_ : -1; }
    // The record held in view where the user saw it although the view
    // would drop or move it (see above); -1 none.
    std::int64_t FilaRetenida() const;
    // A field of a record as stored (the edit buffer for the row being
    // edited; registro -1: the row being inserted).
    QVariant Valor(std::int64_t registro, int campo) const;

    std::function<void(Tabla &)> OnNewRecord, BeforeInsert, BeforePost, AfterPost, BeforeDelete, AfterDelete,
        AfterScroll;
    std::function<void(Tabla &, Campo &)> OnFieldChange;
    int Tag = 0;

private:
    friend class Campo;
    friend class BloqueoTablas;
    class EnlaceMaestro;

    void CambioAlmacen(Cambio c, std::uint32_t registro) override;
    [[noreturn]] void FallaCerrada() const;
    void ExigeAbierta() const;
    QString NombreVisible() const;
    void Refresca() const;
    void Resuelve() const;
    void Situa(size_t pos);
    template <class Antes> size_t Particion(Antes antes) const;
    size_t Lugar(std::uint32_t r) const;
    void Retiene(std::uint32_t registro, size_t lugar);
    void SueltaRetenida();
    bool MuestraFilas() const;
    void PostaPendiente();
    void RecogeEdiciones();
    void Avisa(EnlaceDatos::Aviso a, std::int64_t registro = -1, const Campo *c = nullptr);
    void Desplazado();
    void FijaOrden(dbf::Orden *o);
    std::string ClaveBusqueda(const QVariantList &valores, bool prefijo) const;
    void CompilaFiltro();
    void AplicaMaestro();
    void CopiaMaestro();
    void NuevaFila(bool alFinal);
    const char *RegistroActual() const;
    void EscribeCampo(int i, const std::function<void(char *)> &cambio);
    std::string TextoMemo(int campo, const char *reg) const;
    QVariant ValorDe(int campo, const char *reg) const;
    void CierraSinPostar();

    QString base_, nombre_, indice_, camposIndice_;
    std::vector<DefIndice> defsIndices_;
    std::shared_ptr<dbf::Almacen> almacen_;
    dbf::Orden *orden_ = nullptr;
    std::vector<std::unique_ptr<Campo>> todos_; // every field object ever made
    std::vector<Campo *> campos_;               // those of the open table, in order

    bool rango_ = false;
    std::string desde_, hasta_;
    Condicion filtro_;
    QString filtroTexto_;
    bool filtrado_ = false;
    std::unique_ptr<dbf::FiltroCompilado> compilado_;
    FiltroFilas filtroFilas_;
    std::unique_ptr<EnlaceMaestro> maestro_;
    QStringList camposMaestro_;

    // The visible rows, rebuilt when the store or the view's settings change.
    mutable std::uint64_t versionVista_ = 0, configVista_ = 0;
    std::uint64_t config_ = 1;
    mutable std::vector<std::uint32_t> propias_;
    mutable const std::uint32_t *vista_ = nullptr;
    mutable size_t nVista_ = 0;
    // The row held in view: its record, the place it keeps, the settings of
    // the view it was held in (another order, filter or range lets it go),
    // and its index in the view once built.
    mutable std::int64_t retenida_ = -1;
    size_t lugarRetenida_ = 0;
    std::uint64_t configRetenida_ = 0;
    mutable size_t indiceRetenida_ = 0;
    bool soltada_ = false; // let go since the links last heard of the rows
    // The current row: its record, and its place in the view once resolved.
    mutable std::int64_t actual_ = -1;
    mutable size_t pos_ = 0;
    mutable bool posValida_ = false;
    mutable bool bof_ = true, eof_ = true;

    EstadoTabla estado_ = EstadoTabla::Inactiva;
    std::string buffer_;
    std::map<int, std::string> memos_; // the texts set in memo fields of the row being edited
    bool modificado_ = false;
    int filaInsercion_ = -1;
    bool escribiendo_ = false; // our own change is being told to the store's cursors
    bool ajenos_ = false;      // meanwhile rows of other programs came in
    bool compartida_ = false;
    std::vector<int> tocados_; // the fields set in the row being edited

    int deshabilitados_ = 0;
    std::vector<EnlaceDatos *> enlaces_;
    int avisando_ = 0;
    bool recogiendo_ = false;
};

// Holds the write locks of the files of these cursors' tables (shared ones;
// see Tabla::SetCompartida) for its scope, so that what is read and written
// meanwhile is what the files hold and nobody else changes them: the rows
// of each are read as the file has them when its lock is taken. Taken in
// one order for every program (by the files' paths), so that two never
// wait for each other. Throws ErrorTabla as Almacen::Bloquea, with no lock
// kept.
class BloqueoTablas
{
public:
    explicit BloqueoTablas(std::initializer_list<Tabla *> tablas);
    ~BloqueoTablas();
    BloqueoTablas(BloqueoTablas &&o) noexcept : almacenes_(std::move(o.almacenes_)) { o.almacenes_.clear(); }
    BloqueoTablas(const BloqueoTablas &) = delete;
    BloqueoTablas &operator=(const BloqueoTablas &) = delete;
    BloqueoTablas &operator=(BloqueoTablas &&) = delete;

private:
    std::vector<std::shared_ptr<dbf::Almacen>> almacenes_;
};

} // namespace plat
