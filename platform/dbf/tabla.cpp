/*
 * Gives a program a cursor over a table held by a shared dbf::Almacen, with field access,
 * navigation, editing, ranges, filters and master-detail links. Campo reads the current record, or
 * the edit buffer while editing, and every write goes through Tabla::EscribeCampo, which refuses
 * to work outside edit or insertion state. The visible rows are built lazily by Refresca from the
 * active order, cut to the range and filtered, and are rebuilt only when the store's version or
 * config_ changes; Resuelve then finds the current record among them. A row just posted may be
 * held where the user saw it. Changes reach the connected EnlaceDatos through Avisa, and Post,
 * Delete and EmptyTable hold back the store's own news while they write.
 */
#include "platform/dbf/tabla.h"

#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/clave.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <QDir>
#include <utility>

namespace plat {

using dbf::CampoFisico;

namespace {

// Whole numbers under 1e15 asked for with no decimals print as integers, so 42.0 gives "42".
// Anything else gets 15 significant digits: 2.5 gives "2.5", 1e20 gives "1e+20".
QString TextoNumero(double v, int decimales)
{
    if (decimales == 0 && std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

// A missing record or a null field gives an invalid QVariant. Dates come out as their stored text.
// Whole integer-typed values within int range come out as int, so 3.0 gives 3, while 3e10 stays a
// double.
QVariant ValorDe(const CampoFisico &c, const char *reg)
{
    if (!reg || c.EsNulo(reg)) return {};
    switch (c.logico) {
    case TipoCampo::Texto:
    case TipoCampo::Fecha:
        return DesdeAnsi(c.Ansi(reg));
    case TipoCampo::Logico:
        return *c.Logico(reg);
    case TipoCampo::EnteroCorto:
    case TipoCampo::Entero: {
        const double v = *c.Numero(reg);
        if (v == std::trunc(v) && std::fabs(v) <= INT_MAX) return static_cast<int>(v);
        return v;
    }
    case TipoCampo::Real:
        return *c.Numero(reg);
    default:
        return {};
    }
}

int Redondea(double v)
{
    const double r = std::nearbyint(v); // the default mode rounds a half to the even
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

} // namespace

// ---------------------------------------------------------------- Campo

const CampoFisico &Campo::Fisico() const
{
    // indice_ is -1 for a field the table, as last opened, does not have. Open resets every Campo
    // to -1 and then numbers the ones it finds.
    tabla_->ExigeAbierta();
    if (indice_ < 0)
        throw ErrorTabla(
            QStringLiteral("La tabla %1 ya no tiene el campo %2.").arg(tabla_->NombreVisible(), nombre_));
    return tabla_->almacen_->Campos()[static_cast<size_t>(indice_)];
}

const char *Campo::Registro() const
{
    return tabla_->RegistroActual();
}

TipoCampo Campo::Tipo() const
{
    return Fisico().logico;
}
int Campo::Ancho() const
{
    return Fisico().ancho;
}
int Campo::Decimales() const
{
    return Fisico().decimales;
}

// A memo field counts as null when its text is empty. The text is read through TextoMemo, so a
// text typed but not yet posted counts.
bool Campo::IsNull() const
{
    const char *r = Registro();
    if (r && Fisico().tipo == 'M') return tabla_->TextoMemo(indice_, r).empty();
    return !r || Fisico().EsNulo(r);
}

// Numbers are re-formatted by TextoNumero rather than taken as stored. Logicals give "True" or
// "False", the text CopiaMaestro compares against.
std::string Campo::AsAnsi() const
{
    const CampoFisico &c = Fisico();
    const char *r = Registro();
    if (r && c.tipo == 'M') return tabla_->TextoMemo(indice_, r);
    if (!r || c.EsNulo(r)) return {};
    if (c.Numerico()) return TextoNumero(*c.Numero(r), c.decimales).toStdString();
    if (c.logico == TipoCampo::Logico) return *c.Logico(r) ? "True" : "False";
    return c.Ansi(r);
}

QString Campo::AsString() const
{
    return DesdeAnsi(AsAnsi());
}

// Text fields are parsed as numbers and throw when the text is not one; a blank text gives 0
// through value_or.
double Campo::AsFloat() const
{
    const CampoFisico &c = Fisico();
    const char *r = Registro();
    if (!r || c.EsNulo(r)) return 0;
    if (c.logico == TipoCampo::Logico) return *c.Logico(r) ? 1 : 0;
    if (c.Numerico()) return *c.Numero(r);
    bool valido = true;
    const auto v = dbf::LeeNumero(c.Ansi(r), &valido);
    if (!valido)
        throw ErrorTabla(QStringLiteral("«%1» del campo %2 de la tabla %3 no es un número.")
                             .arg(AsString(), nombre_, tabla_->NombreVisible()));
    return v.value_or(0);
}

int Campo::AsInteger() const
{
    return Redondea(AsFloat());
}

// A text field is true only for T, TRUE, S, Y or 1 after upper-casing. For every other type, a
// field with no logical value is false.
bool Campo::AsBoolean() const
{
    const CampoFisico &c = Fisico();
    const char *r = Registro();
    if (!r) return false;
    if (c.logico == TipoCampo::Texto) {
        const std::string s = MayusculasAnsi(c.Ansi(r));
        return s == "T" || s == "TRUE" || s == "S" || s == "Y" || s == "1";
    }
    return c.Logico(r).value_or(false);
}

QVariant Campo::Value() const
{
    Fisico(); // throws when the table is closed or lost the field
    return tabla_->ValorDe(indice_, Registro());
}

// Every branch writes through EscribeCampo, so the edit-state check, the writability check and
// OnFieldChange apply to each type.
void Campo::SetAsAnsi(std::string_view v)
{
    const CampoFisico &c = Fisico();
    switch (c.logico) {
    case TipoCampo::Texto:
    case TipoCampo::Fecha:
        tabla_->EscribeCampo(indice_, [&](char *reg) { c.PonAnsi(reg, v); });
        return;
    case TipoCampo::Logico: {
        const std::string s = MayusculasAnsi(std::string(v));
        std::string t = s;
        // Blanks are trimmed before matching, and an all-blank value clears the field.
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        if (t.empty()) {
            Clear();
        } else if (t == "T" || t == "TRUE" || t == "S" || t == "SI" || t == "S\xCD" || t == "Y" ||
                   t == "YES" || t == "1") {
            SetAsBoolean(true);
        } else if (t == "F" || t == "FALSE" || t == "N" || t == "NO" || t == "0") {
            SetAsBoolean(false);
        } else {
            throw ErrorTabla(
                QStringLiteral("«%1» no es un valor lógico válido para el campo %2 de la tabla %3.")
                    .arg(DesdeAnsi(v), nombre_, tabla_->NombreVisible()));
        }
        return;
    }
    case TipoCampo::EnteroCorto:
    case TipoCampo::Entero:
    case TipoCampo::Real: {
        bool valido = true;
        // LeeNumero may accept the text yet give no number (a blank value); the field is then
        // cleared.
        const auto n = dbf::LeeNumero(v, &valido);
        if (!valido)
            throw ErrorTabla(QStringLiteral("«%1» no es un número válido para el campo %2 de la tabla %3.")
                                 .arg(DesdeAnsi(v), nombre_, tabla_->NombreVisible()));
        if (n)
            SetAsFloat(*n);
        else
            Clear();
        return;
    }
    case TipoCampo::Memo:
        // The text waits in memos_ until Post hands it to the store. A memo file is demanded only
        // for a non-empty text, so clearing a memo never needs one.
        if (c.tipo == 'M') {
            if (!v.empty()) tabla_->almacen_->ExigeMemo();
            tabla_->EscribeCampo(indice_, [&](char *) { tabla_->memos_[indice_] = std::string(v); });
            return;
        }
        [[fallthrough]];
    default:
        // Other types take nothing, but the call still passes EscribeCampo's checks, marks the row
        // modified and runs OnFieldChange.
        tabla_->EscribeCampo(indice_, [](char *) {});
    }
}

void Campo::SetAsString(const QString &v)
{
    // Dado clears textoDado_ and fueraDeAnsi_ on every exit, a throw included, so they describe
    // the given text only while SetAsAnsi and the handlers it reaches run.
    struct Dado
    {
        Campo &c;
        ~Dado()
        {
            c.textoDado_.clear();
            c.fueraDeAnsi_.clear();
        }
    } dado{*this};
    textoDado_ = v;
    fueraDeAnsi_ = plat::FueraDeAnsi(v);
    SetAsAnsi(AAnsi(v));
}

void Campo::SetAsFloat(double v)
{
    const CampoFisico &c = Fisico();
    // Text and memo fields get the number as text: 2.5 becomes "2.5" and 7.0 becomes "7".
    if (c.logico == TipoCampo::Texto || c.tipo == 'M') {
        SetAsAnsi(TextoNumero(v, 0).toStdString());
        return;
    }
    if (c.logico == TipoCampo::Logico) {
        SetAsBoolean(v != 0);
        return;
    }
    // Any remaining non-numeric type writes nothing, yet goes through EscribeCampo like any write.
    if (!c.Numerico()) {
        tabla_->EscribeCampo(indice_, [](char *) {});
        return;
    }
    // Formatted once: the text that fits is the text written.
    const std::string texto = dbf::FormateaNumero(v, c.ancho, c.decimales);
    // An empty result means the value does not fit the field's width and decimals. The error is
    // thrown before the buffer is touched.
    if (texto.empty())
        throw ErrorTabla(QStringLiteral("El valor %1 no cabe en el campo %2 de la tabla %3.")
                             .arg(TextoNumero(v, c.decimales), nombre_, tabla_->NombreVisible()));
    tabla_->EscribeCampo(indice_, [&](char *reg) { std::memcpy(reg + c.desplazamiento, texto.data(), texto.size()); });
}

void Campo::SetAsInteger(int v)
{
    SetAsFloat(v);
}

void Campo::SetAsBoolean(bool v)
{
    // Text and memo fields take "T" or "F"; numeric fields take 1 or 0.
    const CampoFisico &c = Fisico();
    if (c.logico == TipoCampo::Logico)
        tabla_->EscribeCampo(indice_, [&](char *reg) { c.PonLogico(reg, v); });
    else if (c.logico == TipoCampo::Texto || c.tipo == 'M')
        SetAsAnsi(v ? "T" : "F");
    else
        SetAsFloat(v ? 1 : 0);
}

// A null variant clears the field. Numeric variants bound for a text field are written as their
// string form, and any type not listed goes in as its string.
void Campo::SetValue(const QVariant &v)
{
    if (v.isNull()) {
        Clear();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        SetAsBoolean(v.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        if (Fisico().logico == TipoCampo::Texto)
            SetAsString(v.toString());
        else
            SetAsFloat(v.toDouble());
        return;
    default:
        SetAsString(v.toString());
    }
}

void Campo::Clear()
{
    const CampoFisico &c = Fisico();
    // A memo is cleared through SetAsAnsi with an empty text, which leaves an empty pending text
    // in memos_ rather than touching the record's pointer.
    if (c.tipo == 'M') {
        SetAsAnsi({});
        return;
    }
    tabla_->EscribeCampo(indice_, [&](char *reg) { c.PonNulo(reg); });
}

// ---------------------------------------------------------------- EnlaceDatos

EnlaceDatos::~EnlaceDatos()
{
    // Removes the link from its table so that no later news reaches a destroyed link.
    if (tabla_) tabla_->Desconecta(this);
}

// The link a detail table places on its master. It turns the master's news into a new range on the
// detail through AplicaMaestro, skipping the news that cannot have changed the master's key
// values.
class Tabla::EnlaceMaestro : public EnlaceDatos
{
public:
    explicit EnlaceMaestro(Tabla *detalle) : detalle_(detalle) {}
    void AvisoTabla(Aviso a, std::int64_t registro, const Campo *campo) override
    {
        Tabla *m = TablaEnlazada();
        switch (a) {
        // While the master edits or inserts, its state news is ignored; the range follows once it
        // posts or cancels.
        case Aviso::Estado:
            // Entering an edit changes no key; leaving it (post, cancel,
            // close) may have.
            if (m && (m->State() == EstadoTabla::Edicion || m->State() == EstadoTabla::Insercion)) return;
            break;
        case Aviso::Campo:
            // Only a change to one of the master fields matters.
            if (!campo || !detalle_->camposMaestro_.contains(campo->FieldName(), Qt::CaseInsensitive)) return;
            break;
        case Aviso::Registro:
            // Only a change to the master's current row matters; a closed master always reapplies.
            if (m && m->Active() && registro != m->actual_) return;
            break;
        default:
            break;
        }
        // All other news (rows, position) reapplies the range.
        detalle_->AplicaMaestro();
    }

private:
    Tabla *detalle_;
};

// ---------------------------------------------------------------- Tabla

Tabla::Tabla() = default;
Tabla::Tabla(const QString &base, const QString &nombre) : base_(base), nombre_(nombre) {}

Tabla::~Tabla()
{
    // Closing from the destructor posts nothing, so a pending edit is lost. Then each link forgets
    // the table, so its own destructor does not call back into it.
    CierraSinPostar();
    for (EnlaceDatos *e : enlaces_)
        if (e) e->tabla_ = nullptr;
}

void Tabla::CierraSinPostar()
{
    if (!almacen_) return;
    estado_ = EstadoTabla::Inactiva;
    buffer_.clear();
    memos_.clear();
    modificado_ = false;
    almacen_->Deja(orden_);
    almacen_->DejaDeObservar(this);
    orden_ = nullptr;
    compilado_.reset();
    almacen_.reset();
    campos_.clear();
    actual_ = -1;
    retenida_ = -1;
    posValida_ = false;
    bof_ = eof_ = true;
}

void Tabla::SetDatabaseName(const QString &base)
{
    if (Active())
        throw ErrorTabla(
            QStringLiteral("No se puede cambiar la base de datos de la tabla %1 abierta.").arg(nombre_));
    base_ = base;
}

void Tabla::SetTableName(const QString &nombre)
{
    if (Active())
        throw ErrorTabla(
            QStringLiteral("No se puede cambiar el nombre de la tabla %1 abierta.").arg(nombre_));
    nombre_ = nombre;
}

QString Tabla::Ruta() const
{
    return almacen_ ? almacen_->Ruta() : QString();
}

QString Tabla::NombreVisible() const
{
    if (almacen_) return almacen_->NombreVisible();
    return nombre_;
}

void Tabla::DefineIndices(const std::vector<DefIndice> &defs)
{
    // The definitions are kept so that each Open defines them again on its new store.
    defsIndices_ = defs;
    if (almacen_)
        for (const DefIndice &d : defs)
            almacen_->DefineIndice(d);
}

[[noreturn]] void Tabla::FallaCerrada() const
{
    throw ErrorTabla(QStringLiteral("La tabla %1 está cerrada.").arg(nombre_));
}

void Tabla::ExigeAbierta() const
{
    if (!almacen_) FallaCerrada();
}

void Tabla::Open()
{
    // Every step that may throw (opening the store, finding the order, compiling the filter) works
    // on locals. No member changes before the assignments below, so a failed Open leaves the table
    // closed as it was.
    if (Active()) return;
    if (nombre_.trimmed().isEmpty()) throw ErrorTabla(QStringLiteral("No se ha dicho qué tabla abrir."));
    std::shared_ptr<dbf::Almacen> a = dbf::Almacen::Abre(RutaTabla(base_, nombre_));
    if (compartida_) a->Comparte();
    for (const DefIndice &d : defsIndices_)
        a->DefineIndice(d);
    dbf::Orden *o = &a->Natural();
    if (!camposIndice_.isEmpty()) {
        o = a->OrdenCampos(camposIndice_);
    } else if (!indice_.trimmed().isEmpty()) {
        o = a->BuscaOrden(indice_);
        if (!o)
            throw ErrorTabla(
                QStringLiteral("La tabla %1 no tiene el índice %2.").arg(a->NombreVisible(), indice_));
    }
    std::unique_ptr<dbf::FiltroCompilado> compilado;
    if (filtrado_ && !filtro_.Vacia())
        compilado = std::make_unique<dbf::FiltroCompilado>(filtro_, a->Campos(), a->NombreVisible());

    almacen_ = std::move(a);
    compilado_ = std::move(compilado);
    orden_ = o;
    // Only an indexed order is taken with Usa, matching the Deja in FijaOrden.
    if (!o->Natural()) almacen_->Usa(o);
    almacen_->Observa(this);
    campos_.clear();
    // Fields are matched to earlier Campo objects by name, so a Campo a caller holds keeps working
    // across a close and reopen. A field gone from the table keeps -1, and a new name gets a new
    // Campo.
    for (auto &p : todos_)
        p->indice_ = -1;
    const auto &fisicos = almacen_->Campos();
    for (size_t i = 0; i < fisicos.size(); ++i) {
        const QString nombre = DesdeAnsi(fisicos[i].nombre);
        Campo *c = nullptr;
        for (auto &p : todos_)
            if (p->nombre_ == nombre) {
                c = p.get();
                break;
            }
        if (!c) {
            todos_.push_back(std::unique_ptr<Campo>(new Campo(this, 0, nombre)));
            c = todos_.back().get();
        }
        c->indice_ = static_cast<int>(i);
        campos_.push_back(c);
    }
    estado_ = EstadoTabla::Consulta;
    rango_ = false;
    modificado_ = false;
    // A new config_ forces Refresca to rebuild the view.
    ++config_;
    actual_ = -1;
    posValida_ = false;
    Resuelve();
    bof_ = true;
    eof_ = nVista_ == 0;
    // With a master, AplicaMaestro sets the range through SetRange, whose First already sends
    // AfterScroll; if it fails, the table is closed again before the error goes on. Without a
    // master, AfterScroll is sent here for a non-empty view.
    if (maestro_ && maestro_->TablaEnlazada()) {
        try {
            AplicaMaestro();
        } catch (...) {
            CierraSinPostar();
            throw;
        }
        Avisa(EnlaceDatos::Aviso::Estado);
    } else {
        Avisa(EnlaceDatos::Aviso::Estado);
        if (nVista_ > 0 && AfterScroll) AfterScroll(*this);
    }
}

void Tabla::Close()
{
    if (!Active()) return;
    // A modified edit is posted, and an unmodified one cancelled, before closing; a Post that
    // throws leaves the table open.
    PostaPendiente();
    CierraSinPostar();
    Avisa(EnlaceDatos::Aviso::Estado);
}

Campo &Tabla::Fields(int i)
{
    ExigeAbierta();
    if (i < 0 || i >= FieldCount())
        throw ErrorTabla(QStringLiteral("La tabla %1 no tiene campo número %2.").arg(NombreVisible()).arg(i));
    return *campos_[static_cast<size_t>(i)];
}

Campo *Tabla::FindField(const QString &nombre)
{
    ExigeAbierta();
    // campos_ is in the store's field order, so the store's index is also the index into campos_.
    const int i = almacen_->IndiceCampo(nombre);
    return i < 0 ? nullptr : campos_[static_cast<size_t>(i)];
}

Campo &Tabla::FieldByName(const QString &nombre)
{
    Campo *c = FindField(nombre);
    if (!c)
        throw ErrorTabla(QStringLiteral("La tabla %1 no tiene el campo %2.").arg(NombreVisible(), nombre));
    return *c;
}

std::vector<DefCampo> Tabla::FieldDefs() const
{
    ExigeAbierta();
    std::vector<DefCampo> v;
    for (const auto &c : almacen_->Campos())
        v.push_back(c.Definicion());
    return v;
}

std::vector<DefIndice> Tabla::IndexDefs() const
{
    ExigeAbierta();
    return almacen_->Indices();
}

// The visible rows: the active order, cut to the range, through the filter.
void Tabla::Refresca() const
{
    if (!almacen_) {
        vista_ = nullptr;
        nVista_ = 0;
        return;
    }
    // The view is cached. Every setting that shapes it (order, range, filter, held row, Open)
    // bumps config_, and a write to the store changes its version.
    if (versionVista_ == almacen_->Version() && configVista_ == config_) return;
    const auto &filas = orden_->filas;
    size_t lo = 0, hi = filas.size();
    // The range only applies on an indexed order. It keeps the rows from the first whose key is
    // not before desde_ up to the last whose key does not pass hasta_, both found by binary search
    // on the sorted order.
    if (rango_ && !orden_->Natural()) {
        const dbf::Orden *o = orden_;
        lo = static_cast<size_t>(
            std::partition_point(filas.begin(), filas.end(),
                                 [&](std::uint32_t r) { return o->ComparaPrefijo(r, desde_) < 0; }) -
            filas.begin());
        hi = static_cast<size_t>(
            std::partition_point(filas.begin() + static_cast<std::ptrdiff_t>(lo), filas.end(),
                                 [&](std::uint32_t r) { return o->ComparaPrefijo(r, hasta_) <= 0; }) -
            filas.begin());
    }
    // Filtering needs a copy in propias_. Otherwise the view points straight into the order's rows
    // and nothing is copied.
    if (compilado_ || filtroFilas_) {
        propias_.clear();
        for (size_t p = lo; p < hi; ++p)
            if ((!compilado_ || compilado_->Pasa(almacen_->Registro(filas[p]))) &&
                (!filtroFilas_ || filtroFilas_(*this, filas[p])))
                propias_.push_back(filas[p]);
        vista_ = propias_.data();
        nVista_ = propias_.size();
    } else {
        vista_ = filas.data() + lo;
        nVista_ = hi - lo;
    }
    if (retenida_ >= 0) {
        const auto r = static_cast<std::uint32_t>(retenida_);
        // The hold ends when any setting changed after it was taken, or when its record is gone or
        // deleted.
        if (configRetenida_ != config_ || r >= almacen_->Registros() || almacen_->Borrado(r)) {
            retenida_ = -1;
        } else {
            // Out of the view's order, or not in it at all: where the user saw it.
            if (vista_ != propias_.data()) propias_.assign(vista_, vista_ + nVista_);
            if (const auto it = std::find(propias_.begin(), propias_.end(), r); it != propias_.end())
                propias_.erase(it);
            // The row goes back to its old place, clamped to the view: held at 5 in a view now of
            // 3 rows, it goes to 3, the end.
            indiceRetenida_ = std::min(lugarRetenida_, propias_.size());
            propias_.insert(propias_.begin() + static_cast<std::ptrdiff_t>(indiceRetenida_), r);
            vista_ = propias_.data();
            nVista_ = propias_.size();
        }
    }
    versionVista_ = almacen_->Version();
    configVista_ = config_;
    // The view may have changed, so Resuelve must look for the current row again.
    posValida_ = false;
}

// Finds the current record in the view; when it is gone the cursor stands on
// the row that followed it.
void Tabla::Resuelve() const
{
    Refresca();
    if (posValida_) return;
    posValida_ = true;
    if (nVista_ == 0) {
        pos_ = 0;
        actual_ = -1;
        bof_ = eof_ = true;
        return;
    }
    // No current record, or one past the store's end, puts the cursor on the first row.
    if (actual_ < 0 || static_cast<std::uint64_t>(actual_) >= almacen_->Registros()) {
        pos_ = 0;
        actual_ = vista_[0];
        bof_ = true;
        eof_ = false;
        return;
    }
    // Lugar gives the row itself, or the one that followed it when it is gone. When that place is
    // past the end (the last row was deleted), the cursor goes to the last row.
    pos_ = Lugar(static_cast<std::uint32_t>(actual_));
    if (actual_ == retenida_) return;
    if (pos_ >= nVista_) pos_ = nVista_ - 1;
    actual_ = vista_[pos_];
}

// Where record r stands in the view built: the place of the row held in
// view, or the first place whose row does not come before r in the order.
size_t Tabla::Lugar(std::uint32_t r) const
{
    // The held row is not in order, so its place is the one it was given.
    if (r == retenida_) return indiceRetenida_;
    const dbf::Orden *o = orden_;
    return Particion([o, r](std::uint32_t a) { return o->Menor(a, r); });
}

// The view is in the order's order but for the row held in view: a binary
// search passes it by. The first place, the held row aside, whose row does
// not come before (`antes` false); nVista_ when none.
template <class Antes> size_t Tabla::Particion(Antes antes) const
{
    if (retenida_ < 0)
        return static_cast<size_t>(std::partition_point(vista_, vista_ + nVista_, antes) - vista_);
    // The view is sorted on each side of the held row. The part before it is searched first; only
    // when every row there comes before is the part after it searched. In [a, b, H, c, d] with H
    // held, a key between b and c gives 3, the place of c.
    const size_t h = indiceRetenida_;
    const auto p = static_cast<size_t>(std::partition_point(vista_, vista_ + h, antes) - vista_);
    if (p < h) return p;
    return static_cast<size_t>(std::partition_point(vista_ + h + 1, vista_ + nVista_, antes) - vista_);
}

void Tabla::Situa(size_t pos)
{
    // While controls are disabled, leaving the held row keeps it held.
    const std::uint32_t r = vista_[pos];
    if (retenida_ >= 0 && r != retenida_ && deshabilitados_ == 0) {
        // The cursor leaves the row held in view: it drops out of the view
        // or goes to its place in the order, and the row gone to stands
        // where it now is.
        SueltaRetenida();
        actual_ = r;
        Resuelve();
        return;
    }
    pos_ = pos;
    actual_ = r;
    posValida_ = true;
}

// While the controls are held the program walks the rows it shows: the row
// stays held for the walk, and is let go when the controls are enabled with
// the cursor elsewhere (the user sees only where the walk ends).
void Tabla::SueltaRetenida()
{
    // soltada_ tells Desplazado to send Datos news, since the view has lost or moved a row.
    if (retenida_ < 0 || deshabilitados_ > 0) return;
    retenida_ = -1;
    ++config_;
    posValida_ = false;
    soltada_ = true;
}

std::int64_t Tabla::FilaRetenida() const
{
    Refresca();
    return retenida_;
}

bool Tabla::MuestraFilas() const
{
    for (const EnlaceDatos *e : enlaces_)
        if (e && e->MuestraFilas()) return true;
    return false;
}

// A row just posted that the view would drop or move stays where the user
// saw it (`lugar`, its index in the view before the post), when a link
// shows the rows and the program is not walking them with the controls
// held.
void Tabla::Retiene(std::uint32_t registro, size_t lugar)
{
    // There is nothing to hold while the program walks rows with the controls disabled, for a row
    // already held, or when no link shows rows.
    if (deshabilitados_ > 0 || retenida_ == registro || !MuestraFilas()) return;
    Refresca();
    // A row that the rebuilt view already puts at the place the user saw needs no hold.
    if (lugar < nVista_ && vista_[lugar] == registro) return;
    retenida_ = registro;
    lugarRetenida_ = lugar;
    // configRetenida_ takes the new config_, so any later setting change ends the hold in
    // Refresca.
    configRetenida_ = ++config_;
    posValida_ = false;
}

void Tabla::PostaPendiente()
{
    RecogeEdiciones();
    if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) {
        // An edit with no change is cancelled rather than posted, so nothing is written and no
        // post handlers run.
        if (modificado_)
            Post();
        else
            Cancel();
    }
}

// What the links hold typed reaches the row before it is left or posted.
// A link that writes moves nothing, so it is not asked again meanwhile.
void Tabla::RecogeEdiciones()
{
    // recogiendo_ stops a link's write from leading back here. Links that disconnect during the
    // loop only leave a null entry, which the outermost notifying call clears through avisando_.
    // The loop goes by index because the vector may grow meanwhile.
    if (deshabilitados_ > 0 || recogiendo_ || !Active()) return;
    recogiendo_ = true;
    ++avisando_;
    struct Fin
    {
        Tabla *t;
        ~Fin()
        {
            t->recogiendo_ = false;
            if (--t->avisando_ == 0)
                t->enlaces_.erase(std::remove(t->enlaces_.begin(), t->enlaces_.end(), nullptr),
                                  t->enlaces_.end());
        }
    } fin{this};
    for (size_t i = 0; i < enlaces_.size(); ++i)
        if (EnlaceDatos *e = enlaces_[i]) e->RecogeEdicion();
}

void Tabla::Avisa(EnlaceDatos::Aviso a, std::int64_t registro, const Campo *c)
{
    // With controls disabled no news goes out; EnableControls sends a single Datos news when the
    // count returns to zero.
    if (deshabilitados_ > 0) return;
    ++avisando_;
    struct Fin
    {
        Tabla *t;
        ~Fin()
        {
            if (--t->avisando_ == 0)
                t->enlaces_.erase(std::remove(t->enlaces_.begin(), t->enlaces_.end(), nullptr),
                                  t->enlaces_.end());
        }
    } fin{this};
    for (size_t i = 0; i < enlaces_.size(); ++i)
        if (EnlaceDatos *e = enlaces_[i]) e->AvisoTabla(a, registro, c);
}

void Tabla::Desplazado()
{
    // The row held in view dropped out as the cursor left it.
    if (soltada_) {
        // Datos goes before Posicion so that the links rebuild their rows before they look for the
        // cursor.
        soltada_ = false;
        Avisa(EnlaceDatos::Aviso::Datos);
    }
    Avisa(EnlaceDatos::Aviso::Posicion, actual_);
    if (AfterScroll) AfterScroll(*this);
}

void Tabla::EnableControls()
{
    if (deshabilitados_ == 0) return;
    // DisableControls calls nest; only the enable that brings the count back to zero acts.
    if (--deshabilitados_ > 0) return;
    // A walk that ended off the row held in view lets it go.
    if (retenida_ >= 0 && (estado_ == EstadoTabla::Insercion || actual_ != retenida_)) {
        SueltaRetenida();
        if (estado_ != EstadoTabla::Insercion) Resuelve();
    }
    soltada_ = false;
    // Also when the table was closed meanwhile: the links learn it now.
    Avisa(EnlaceDatos::Aviso::Datos);
}

void Tabla::Conecta(EnlaceDatos *e)
{
    // Connecting twice to the same table is ignored; a link on another table moves here.
    if (!e || e->tabla_ == this) return;
    if (e->tabla_) e->tabla_->Desconecta(e);
    e->tabla_ = this;
    enlaces_.push_back(e);
}

void Tabla::Desconecta(EnlaceDatos *e)
{
    // During a notification the entry is only nulled, so the loops in Avisa and RecogeEdiciones
    // keep valid indices.
    for (auto &p : enlaces_)
        if (p == e) p = nullptr;
    if (avisando_ == 0)
        enlaces_.erase(std::remove(enlaces_.begin(), enlaces_.end(), nullptr), enlaces_.end());
    if (e && e->tabla_ == this) e->tabla_ = nullptr;
}

void Tabla::CambioAlmacen(Cambio c, std::uint32_t registro)
{
    posValida_ = false;
    // Record numbers start again: the old one would name some new row.
    if (c == Cambio::Vaciado) actual_ = retenida_ = -1;
    // Post, Delete and EmptyTable set escribiendo_ and send their own news. Any change other than
    // their own row's update sets ajenos_, so that Post sends Datos news rather than just the
    // row's.
    if (escribiendo_) {
        // The writer tells its own links when it is done: of every row when
        // another program's came in on the way.
        if (c != Cambio::Actualizado || registro != actual_) ajenos_ = true;
        return;
    }
    // Outside our own writes, an updated row is news of that row alone; anything else is news of
    // all the rows.
    if (c == Cambio::Actualizado)
        Avisa(EnlaceDatos::Aviso::Registro, registro);
    else
        Avisa(EnlaceDatos::Aviso::Datos);
}

// ---------------------------------------------------------------- navigation

void Tabla::First()
{
    ExigeAbierta();
    PostaPendiente();
    // The first row of the order: a row held in view goes to its place
    // first, so that a walk from here meets it there (held where the user
    // saw it, it would be left behind the cursor, before the first row).
    SueltaRetenida();
    Resuelve();
    if (nVista_ > 0) Situa(0);
    // bof_ is set even when the view is empty; eof_ then also turns true.
    bof_ = true;
    eof_ = nVista_ == 0;
    Desplazado();
}

void Tabla::Last()
{
    ExigeAbierta();
    PostaPendiente();
    SueltaRetenida();
    Resuelve();
    if (nVista_ > 0) Situa(nVista_ - 1);
    eof_ = true;
    bof_ = nVista_ == 0;
    Desplazado();
}

// The move is clamped to the view and the rows actually moved are returned: from row 8 of 10,
// MoveBy(5) goes to 9, sets eof_ and returns 1. MoveBy(0) leaves the flags alone and returns 0.
// When the cursor does not move, no news is sent.
int Tabla::MoveBy(int n)
{
    ExigeAbierta();
    PostaPendiente();
    Resuelve();
    if (nVista_ == 0) {
        bof_ = eof_ = true;
        return 0;
    }
    const auto antes = static_cast<std::int64_t>(pos_);
    std::int64_t destino = antes + n;
    if (n > 0) {
        bof_ = false;
        if (destino >= static_cast<std::int64_t>(nVista_)) {
            destino = static_cast<std::int64_t>(nVista_) - 1;
            eof_ = true;
        } else {
            eof_ = false;
        }
    } else if (n < 0) {
        eof_ = false;
        if (destino < 0) {
            destino = 0;
            bof_ = true;
        } else {
            bof_ = false;
        }
    }
    if (destino != antes) {
        Situa(static_cast<size_t>(destino));
        Desplazado();
    }
    return static_cast<int>(destino - antes);
}

void Tabla::Next()
{
    MoveBy(1);
}
void Tabla::Prior()
{
    MoveBy(-1);
}

// An empty view is both at the end and at the beginning.
bool Tabla::Eof() const
{
    Resuelve();
    return eof_ || nVista_ == 0;
}

bool Tabla::Bof() const
{
    Resuelve();
    return bof_ || nVista_ == 0;
}

int Tabla::RecNo() const
{
    // Record numbers count from 1. A closed table, or a row being inserted, gives -1.
    if (!almacen_ || estado_ == EstadoTabla::Insercion) return -1;
    Resuelve();
    return actual_ < 0 ? -1 : static_cast<int>(actual_) + 1;
}

int Tabla::RecordCount() const
{
    // The count of visible rows, after range and filters, not the store's record count.
    Refresca();
    return static_cast<int>(nVista_);
}

std::vector<std::uint32_t> Tabla::Filas() const
{
    Refresca();
    return std::vector<std::uint32_t>(vista_, vista_ + nVista_);
}

int Tabla::FilaActual() const
{
    Resuelve();
    return nVista_ == 0 ? -1 : static_cast<int>(pos_);
}

// ---------------------------------------------------------------- editing

const char *Tabla::RegistroActual() const
{
    if (!almacen_) return nullptr;
    // While editing, the buffer is returned, so that every Campo read sees the typed values.
    if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) return buffer_.data();
    Resuelve();
    return actual_ < 0 ? nullptr : almacen_->Registro(static_cast<std::uint32_t>(actual_));
}

QVariant Tabla::Valor(std::int64_t registro, int campo) const
{
    if (!almacen_ || campo < 0 || campo >= FieldCount()) return {};
    // A registro of -1 names the row being inserted; the row being edited is read from the buffer.
    const bool editada = (estado_ == EstadoTabla::Insercion && registro < 0) ||
                         (estado_ == EstadoTabla::Edicion && registro == actual_);
    if (editada) return ValorDe(campo, buffer_.data());
    if (registro < 0 || static_cast<std::uint64_t>(registro) >= almacen_->Registros()) return {};
    return ValorDe(campo, almacen_->Registro(static_cast<std::uint32_t>(registro)));
}

QVariant Tabla::ValorGuardado(std::uint32_t registro, int campo) const
{
    if (!almacen_ || campo < 0 || campo >= FieldCount() || registro >= almacen_->Registros()) return {};
    return ValorDe(campo, almacen_->Registro(registro));
}

std::string Tabla::TextoMemo(int campo, const char *reg) const
{
    // A pending text applies only to the buffer; any other record reads its text from the store's
    // memo file.
    if (reg == buffer_.data() && !buffer_.empty())
        if (const auto it = memos_.find(campo); it != memos_.end()) return it->second;
    return almacen_->LeeMemo(almacen_->Campos()[static_cast<size_t>(campo)], reg);
}

QVariant Tabla::ValorDe(int campo, const char *reg) const
{
    const CampoFisico &c = almacen_->Campos()[static_cast<size_t>(campo)];
    if (reg && c.tipo == 'M') {
        const std::string t = TextoMemo(campo, reg);
        return t.empty() ? QVariant() : QVariant(DesdeAnsi(t));
    }
    return plat::ValorDe(c, reg);
}

void Tabla::EscribeCampo(int i, const std::function<void(char *)> &cambio)
{
    ExigeAbierta();
    Campo &campo = *campos_[static_cast<size_t>(i)];
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion)
        throw ErrorTabla(QStringLiteral("La tabla %1 no está en edición: no se puede cambiar el campo %2.")
                             .arg(NombreVisible(), campo.FieldName()));
    const CampoFisico &c = almacen_->Campos()[static_cast<size_t>(i)];
    if (!c.Escribible())
        throw ErrorTabla(QStringLiteral("El campo %1 de la tabla %2 no se puede modificar.")
                             .arg(campo.FieldName(), NombreVisible()));
    // The field's bytes, its pending memo text and the modified and touched flags are saved before
    // the change. If OnFieldChange throws, they are restored, but only while the table still
    // edits, since the handler may have posted or cancelled and cleared the buffer. The error then
    // goes on, and no Campo news is sent. tocados_ is what Post gives Actualiza as the changed
    // fields.
    const std::string antes(buffer_.data() + c.desplazamiento, static_cast<size_t>(c.ancho));
    const auto memo = memos_.find(i);
    const std::optional<std::string> memoAntes =
        memo == memos_.end() ? std::nullopt : std::optional<std::string>(memo->second);
    const bool modificadoAntes = modificado_;
    const bool tocadoAntes = std::find(tocados_.begin(), tocados_.end(), i) != tocados_.end();
    cambio(buffer_.data());
    modificado_ = true;
    if (!tocadoAntes) tocados_.push_back(i);
    if (OnFieldChange) {
        try {
            OnFieldChange(*this, campo);
        } catch (...) {
            if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) {
                std::memcpy(buffer_.data() + c.desplazamiento, antes.data(), antes.size());
                if (memoAntes)
                    memos_[i] = *memoAntes;
                else
                    memos_.erase(i);
                modificado_ = modificadoAntes;
                if (!tocadoAntes) std::erase(tocados_, i);
            }
            throw;
        }
    }
    Avisa(EnlaceDatos::Aviso::Campo, estado_ == EstadoTabla::Insercion ? -1 : actual_, &campo);
}

void Tabla::NuevaFila(bool alFinal)
{
    ExigeAbierta();
    PostaPendiente();
    if (almacen_->SoloLectura())
        throw ErrorTabla(QStringLiteral("La tabla %1 es de solo lectura.").arg(NombreVisible()));
    // BeforeInsert can refuse by throwing before any state has changed.
    if (BeforeInsert) BeforeInsert(*this);
    Resuelve();
    // Leaving a row held in view: the new one stands where the user saw it.
    const bool retenida = retenida_ >= 0 && retenida_ == actual_;
    const size_t lugar = pos_;
    SueltaRetenida();
    soltada_ = false; // the state's news below carries the rows
    Resuelve();
    // The new row is shown at the current place, or at the place where the held row was seen,
    // clamped to the view: seen at 4 in a view now of 3 rows, it goes to 3.
    const size_t antes = retenida ? std::min(lugar, nVista_) : pos_;
    buffer_.assign(static_cast<size_t>(almacen_->LongRegistro()), ' ');
    memos_.clear();
    tocados_.clear();
    // Append, or an empty view, puts the new row at the end.
    filaInsercion_ = alFinal || nVista_ == 0 ? static_cast<int>(nVista_) : static_cast<int>(antes);
    estado_ = EstadoTabla::Insercion;
    modificado_ = false;
    try {
        CopiaMaestro();
        Avisa(EnlaceDatos::Aviso::Estado);
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        estado_ = EstadoTabla::Consulta;
        buffer_.clear();
        memos_.clear();
        filaInsercion_ = -1;
        modificado_ = false;
        Avisa(EnlaceDatos::Aviso::Estado);
        throw;
    }
    // Values set by CopiaMaestro and OnNewRecord do not count as changes, so a new row the user
    // leaves untouched is cancelled by PostaPendiente instead of being posted.
    modificado_ = false;
}

void Tabla::Append()
{
    NuevaFila(true);
}
void Tabla::Insert()
{
    NuevaFila(false);
}

void Tabla::Edit()
{
    ExigeAbierta();
    if (estado_ == EstadoTabla::Edicion || estado_ == EstadoTabla::Insercion) return;
    Resuelve();
    // Edit on an empty view starts an insertion instead.
    if (nVista_ == 0) {
        Append();
        return;
    }
    if (almacen_->SoloLectura())
        throw ErrorTabla(QStringLiteral("La tabla %1 es de solo lectura.").arg(NombreVisible()));
    const char *r = almacen_->Registro(static_cast<std::uint32_t>(actual_));
    buffer_.assign(r, static_cast<size_t>(almacen_->LongRegistro()));
    memos_.clear();
    tocados_.clear();
    estado_ = EstadoTabla::Edicion;
    modificado_ = false;
    Avisa(EnlaceDatos::Aviso::Estado, actual_);
}

void Tabla::Post()
{
    ExigeAbierta();
    // Text typed in the links reaches the buffer first. BeforePost may refuse by throwing, leaving
    // the edit as it was.
    RecogeEdiciones();
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return;
    if (BeforePost) BeforePost(*this);
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion)
        return; // the handler posted or cancelled by itself
    std::int64_t registro = actual_;
    // Where the user sees the row being edited. A new row goes where the
    // view puts it: it is posted as the user leaves it, or by the program's
    // commands (paste, duplicate), which place it themselves; only one the
    // view would drop stays where it was typed.
    size_t lugar = filaInsercion_ >= 0 ? static_cast<size_t>(filaInsercion_) : 0;
    if (estado_ == EstadoTabla::Edicion && actual_ >= 0) {
        // Found without moving the cursor: a row deleted meanwhile is refused below.
        Refresca();
        lugar = Lugar(static_cast<std::uint32_t>(actual_));
    }
    const auto almacen = almacen_; // a handler told of the change may close this cursor
    {
        // escribiendo_ holds back CambioAlmacen's news during the writes, and Fin resets it even
        // when a write throws. After a throw the table stays in edit state with its buffer, so the
        // post can be tried again. Pending memo texts are given to the store with the buffer
        // before the record itself.
        escribiendo_ = true;
        ajenos_ = false;
        struct Fin
        {
            bool &b;
            ~Fin() { b = false; }
        } fin{escribiendo_};
        for (const auto &[campo, texto] : memos_)
            almacen_->EscribeMemo(almacen_->Campos()[static_cast<size_t>(campo)], buffer_.data(), texto);
        if (estado_ == EstadoTabla::Edicion)
            almacen_->Actualiza(static_cast<std::uint32_t>(actual_), buffer_.data(), &tocados_);
        else
            registro = almacen_->Anade(buffer_.data());
    }
    const bool nueva = estado_ == EstadoTabla::Insercion;
    estado_ = EstadoTabla::Consulta;
    buffer_.clear();
    memos_.clear();
    tocados_.clear();
    modificado_ = false;
    filaInsercion_ = -1;
    actual_ = registro;
    posValida_ = false;
    bool fuera = false;
    // A new row the view drops (filtered out or outside the range) is held where it was typed. An
    // edited row is always offered to Retiene, which holds it only when the view moved or dropped
    // it.
    if (nueva) {
        Refresca();
        fuera = std::find(vista_, vista_ + nVista_, static_cast<std::uint32_t>(registro)) == vista_ + nVista_;
    }
    if (!nueva || fuera) Retiene(static_cast<std::uint32_t>(registro), lugar);
    Resuelve();
    bof_ = eof_ = nVista_ == 0;
    Avisa(EnlaceDatos::Aviso::Estado, actual_);
    // A new row, or rows another program changed during the write, means news of all the rows;
    // otherwise only the posted row is news.
    if (nueva || std::exchange(ajenos_, false))
        Avisa(EnlaceDatos::Aviso::Datos);
    else
        Avisa(EnlaceDatos::Aviso::Registro, registro);
    if (AfterPost) AfterPost(*this);
}

void Tabla::Cancel()
{
    if (estado_ != EstadoTabla::Edicion && estado_ != EstadoTabla::Insercion) return;
    const bool nueva = estado_ == EstadoTabla::Insercion;
    estado_ = EstadoTabla::Consulta;
    buffer_.clear();
    memos_.clear();
    tocados_.clear();
    modificado_ = false;
    filaInsercion_ = -1;
    // -1 names the row being inserted, which was never in the store.
    Avisa(EnlaceDatos::Aviso::Estado, nueva ? -1 : actual_);
}

void Tabla::Delete()
{
    ExigeAbierta();
    // Deleting a row being inserted only discards it. A pending edit is dropped, not posted,
    // before deleting.
    if (estado_ == EstadoTabla::Insercion) {
        Cancel();
        return;
    }
    if (estado_ == EstadoTabla::Edicion) Cancel();
    Resuelve();
    if (nVista_ == 0)
        throw ErrorTabla(
            QStringLiteral("La tabla %1 no tiene ninguna fila que borrar.").arg(NombreVisible()));
    if (almacen_->SoloLectura())
        throw ErrorTabla(QStringLiteral("La tabla %1 es de solo lectura.").arg(NombreVisible()));
    // BeforeDelete may refuse by throwing. The current row is found again after it, in case the
    // handler moved the cursor.
    if (BeforeDelete) BeforeDelete(*this);
    Resuelve();
    // A row held in view, deleted: the cursor stays where the user saw it.
    const bool retenida = retenida_ >= 0 && retenida_ == actual_;
    const size_t lugar = pos_;
    const auto almacen = almacen_;
    {
        escribiendo_ = true;
        struct Fin
        {
            bool &b;
            ~Fin() { b = false; }
        } fin{escribiendo_};
        almacen_->Borra(static_cast<std::uint32_t>(actual_));
    }
    Resuelve();
    // A held row that was deleted leaves the cursor where the user saw it, clamped: seen at 7 in a
    // view now of 7 rows, it goes to 6.
    if (retenida && nVista_ > 0) Situa(std::min(lugar, nVista_ - 1));
    soltada_ = false; // told below
    bof_ = eof_ = nVista_ == 0;
    Avisa(EnlaceDatos::Aviso::Datos);
    if (AfterDelete) AfterDelete(*this);
    Desplazado();
}

void Tabla::EmptyTable()
{
    ExigeAbierta();
    // A pending edit is discarded. The store's Vaciado news resets actual_ and retenida_, since
    // record numbers start again.
    Cancel();
    const auto almacen = almacen_;
    {
        escribiendo_ = true;
        struct Fin
        {
            bool &b;
            ~Fin() { b = false; }
        } fin{escribiendo_};
        almacen_->Vacia();
    }
    actual_ = -1;
    posValida_ = false;
    Resuelve();
    Avisa(EnlaceDatos::Aviso::Datos);
}

bool Tabla::Refresh()
{
    ExigeAbierta();
    PostaPendiente();
    posValida_ = false;
    // The rows that changed told their links as they came in.
    if (almacen_->Compartido()) return almacen_->Sincroniza();
    Avisa(EnlaceDatos::Aviso::Datos);
    return false;
}

BloqueoTablas::BloqueoTablas(std::initializer_list<Tabla *> tablas)
{
    // Several tables on one store lock it once. Sorting by path makes every BloqueoTablas take the
    // stores in the same order. When a lock throws, the ones already taken are released in reverse
    // order before the error goes on.
    std::vector<std::shared_ptr<dbf::Almacen>> a;
    for (Tabla *t : tablas) {
        if (!t) continue;
        t->ExigeAbierta();
        if (std::find(a.begin(), a.end(), t->almacen_) == a.end()) a.push_back(t->almacen_);
    }
    std::sort(a.begin(), a.end(), [](const auto &x, const auto &y) { return x->Ruta() < y->Ruta(); });
    try {
        for (const auto &x : a) {
            x->Bloquea();
            almacenes_.push_back(x);
        }
    } catch (...) {
        for (auto it = almacenes_.rbegin(); it != almacenes_.rend(); ++it)
            (*it)->Desbloquea();
        throw;
    }
}

BloqueoTablas::~BloqueoTablas()
{
    // Released in the reverse of the order taken.
    for (auto it = almacenes_.rbegin(); it != almacenes_.rend(); ++it)
        (*it)->Desbloquea();
}

// ---------------------------------------------------------------- order, search, range

void Tabla::FijaOrden(dbf::Orden *o)
{
    if (o == orden_) return;
    // The new order is taken before the old one is let go. The range is dropped, since its keys
    // belong to the old order. A detail table on an indexed order gets its master's range again;
    // on the natural order it is left without one.
    if (!o->Natural()) almacen_->Usa(o);
    if (orden_ && !orden_->Natural()) almacen_->Deja(orden_);
    orden_ = o;
    rango_ = false;
    ++config_;
    posValida_ = false;
    if (Master() && !o->Natural())
        AplicaMaestro(); // the link is a range on the new order
    else
        Avisa(EnlaceDatos::Aviso::Datos);
}

void Tabla::SetIndexName(const QString &nombre)
{
    // When the table is closed, only the name is stored for Open. An index name and index field
    // names exclude each other: setting one clears the other.
    if (Active()) {
        PostaPendiente();
        dbf::Orden *o = &almacen_->Natural();
        if (!nombre.trimmed().isEmpty()) {
            o = almacen_->BuscaOrden(nombre);
            if (!o)
                throw ErrorTabla(
                    QStringLiteral("La tabla %1 no tiene el índice %2.").arg(NombreVisible(), nombre));
        }
        FijaOrden(o);
    }
    indice_ = nombre;
    camposIndice_.clear();
}

void Tabla::SetIndexFieldNames(const QString &campos)
{
    if (Active()) {
        PostaPendiente();
        FijaOrden(campos.trimmed().isEmpty() ? &almacen_->Natural() : almacen_->OrdenCampos(campos));
    }
    camposIndice_ = campos.trimmed();
    indice_.clear();
}

std::string Tabla::ClaveBusqueda(const QVariantList &valores, bool prefijo) const
{
    // Searching needs an indexed order.
    if (orden_->Natural())
        throw ErrorTabla(
            QStringLiteral("La tabla %1 no tiene índice activo para buscar.").arg(NombreVisible()));
    const auto &campos = almacen_->Campos();
    std::string k;
    // A single value for an expression index over several fields is taken as text for the whole
    // joined key: with TURNO of 1 byte and NIVEL of 2, the key is 3 bytes.
    if (orden_->def.expresion && valores.size() == 1 && orden_->componentes.size() > 1) {
        int ancho = 0;
        for (int c : orden_->componentes)
            ancho += dbf::LargoClave(campos[static_cast<size_t>(c)]);
        dbf::AnadeClaveTexto(k, AAnsi(valores[0].toString()), ancho, !prefijo);
        return k;
    }
    // Fewer values than fields give a key over the first fields only; more values than fields are
    // refused.
    if (static_cast<size_t>(valores.size()) > orden_->componentes.size())
        throw ErrorTabla(QStringLiteral("El índice %1 de la tabla %2 tiene %3 campos y se buscan %4 valores.")
                             .arg(orden_->def.nombre, NombreVisible())
                             .arg(orden_->componentes.size())
                             .arg(valores.size()));
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const CampoFisico &c = campos[static_cast<size_t>(orden_->componentes[static_cast<size_t>(i)])];
        const QVariant &v = valores[i];
        const std::string texto =
            v.typeId() == QMetaType::Bool ? std::string(v.toBool() ? "T" : "F") : AAnsi(v.toString());
        const bool ultimo = i + 1 == valores.size();
        // Only the last value may be partial when searching for a prefix. A value that does not
        // suit its field throws with the field's name. Booleans are written as "T" or "F".
        if (prefijo && ultimo) {
            dbf::AnadeClavePrefijo(k, c, texto);
        } else if (!dbf::AnadeClaveValor(k, c, texto)) {
            throw ErrorTabla(QStringLiteral("«%1» no es un valor válido para el campo %2 de la tabla %3.")
                                 .arg(v.toString(), DesdeAnsi(c.nombre), NombreVisible()));
        }
    }
    return k;
}

bool Tabla::FindKey(const QVariantList &valores)
{
    ExigeAbierta();
    PostaPendiente();
    const std::string k = ClaveBusqueda(valores, false);
    Resuelve();
    const dbf::Orden *o = orden_;
    // A row matches when its key begins with the searched key. The binary search passes the held
    // row by, so that row is checked on its own.
    size_t p = Particion([&](std::uint32_t r) { return o->ComparaPrefijo(r, k) < 0; });
    if (p == nVista_ || o->ComparaPrefijo(vista_[p], k) != 0) {
        // The row held in view is found where it stands.
        if (retenida_ < 0 || o->ComparaPrefijo(static_cast<std::uint32_t>(retenida_), k) != 0) return false;
        p = indiceRetenida_;
    }
    Situa(p);
    bof_ = eof_ = false;
    Desplazado();
    return true;
}

void Tabla::FindNearest(const QVariantList &valores)
{
    ExigeAbierta();
    PostaPendiente();
    const std::string k = ClaveBusqueda(valores, true);
    Resuelve();
    if (nVista_ == 0) return;
    const dbf::Orden *o = orden_;
    // The first row whose key is not before the searched one, or the last row when every key is
    // before it.
    size_t p = Particion([&](std::uint32_t r) { return o->ComparaPrefijo(r, k) < 0; });
    if (p >= nVista_) p = nVista_ - 1;
    Situa(p);
    bof_ = eof_ = false;
    Desplazado();
}

void Tabla::SetRange(const QVariantList &desde, const QVariantList &hasta)
{
    ExigeAbierta();
    PostaPendiente();
    // Both keys are built before anything changes, so a bad value throws and leaves the old range
    // in place. First then puts the cursor on the range's first row.
    desde_ = ClaveBusqueda(desde, false);
    hasta_ = ClaveBusqueda(hasta, false);
    rango_ = true;
    ++config_;
    posValida_ = false;
    Avisa(EnlaceDatos::Aviso::Datos);
    First();
}

void Tabla::CancelRange()
{
    if (!rango_) return;
    if (Active()) PostaPendiente();
    rango_ = false;
    ++config_;
    posValida_ = false;
    Avisa(EnlaceDatos::Aviso::Datos);
}

// ---------------------------------------------------------------- filter

void Tabla::CompilaFiltro()
{
    // The new filter is compiled before the old one is replaced, so a compile error leaves the old
    // one working. SetFilter and SetFiltered restore their settings on that error.
    std::unique_ptr<dbf::FiltroCompilado> nuevo;
    if (filtrado_ && !filtro_.Vacia())
        nuevo = std::make_unique<dbf::FiltroCompilado>(filtro_, almacen_->Campos(), NombreVisible());
    compilado_ = std::move(nuevo);
    ++config_;
    posValida_ = false;
    Avisa(EnlaceDatos::Aviso::Datos);
    First();
}

void Tabla::SetFiltroFilas(FiltroFilas f)
{
    // Clearing a filter that is not set does nothing. On a closed table the function is only
    // stored, and Refresca applies it once the table is open.
    if (!f && !filtroFilas_) return;
    if (Active()) PostaPendiente();
    filtroFilas_ = std::move(f);
    if (!Active()) return;
    ++config_;
    posValida_ = false;
    Avisa(EnlaceDatos::Aviso::Datos);
    First();
}

void Tabla::SetFilter(const QString &texto)
{
    SetFilter(Condicion::Analiza(texto));
}

void Tabla::SetFilter(const Condicion &c)
{
    if (Active()) PostaPendiente();
    const Condicion antes = filtro_;
    const QString textoAntes = filtroTexto_;
    filtro_ = c;
    filtroTexto_ = c.Texto();
    // On a closed or unfiltered table the condition is only stored; Open, or SetFiltered, compiles
    // it.
    if (Active() && filtrado_) {
        try {
            CompilaFiltro();
        } catch (const ErrorTabla &) {
            filtro_ = antes;
            filtroTexto_ = textoAntes;
            throw;
        }
    }
}

void Tabla::SetFiltered(bool activo)
{
    // A compile error restores the old flag before the error goes on.
    if (activo == filtrado_) return;
    if (Active()) PostaPendiente();
    filtrado_ = activo;
    if (Active()) {
        try {
            CompilaFiltro();
        } catch (const ErrorTabla &) {
            filtrado_ = !activo;
            throw;
        }
    }
}

// ---------------------------------------------------------------- master and detail

void Tabla::SetMaster(Tabla *maestro, const QString &camposMaestro)
{
    if (maestro == this)
        throw ErrorTabla(QStringLiteral("La tabla %1 no puede ser su propia maestra.").arg(NombreVisible()));
    // Any old link is taken off its master first. Master field names are separated by ';' and
    // shortened by NombreCorto. With no master, the range the link had set is cancelled.
    if (maestro_) {
        if (Tabla *m = maestro_->TablaEnlazada()) m->Desconecta(maestro_.get());
        maestro_.reset();
    }
    camposMaestro_ = camposMaestro.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &c : camposMaestro_)
        c = NombreCorto(c);
    if (!maestro) {
        if (Active()) CancelRange();
        return;
    }
    maestro_ = std::make_unique<EnlaceMaestro>(this);
    maestro->Conecta(maestro_.get());
    if (Active()) AplicaMaestro();
}

Tabla *Tabla::Master() const
{
    return maestro_ ? maestro_->TablaEnlazada() : nullptr;
}

void Tabla::AplicaMaestro()
{
    // Each master field gives its value as text; a logical gives "T", "F", or an empty text when
    // null. A closed master gives empty texts. The same values serve as both ends of the range, so
    // the detail shows the rows whose leading key fields equal the master's.
    Tabla *m = Master();
    if (!Active() || !m) return;
    QVariantList valores;
    for (const QString &c : camposMaestro_) {
        if (m->Active()) {
            Campo &f = m->FieldByName(c);
            valores.push_back(f.Tipo() == TipoCampo::Logico
                                  ? QVariant(f.IsNull() ? QString() : (f.AsBoolean() ? "T" : "F"))
                                  : QVariant(f.AsString()));
        } else {
            valores.push_back(QString());
        }
    }
    SetRange(valores, valores);
}

void Tabla::CopiaMaestro()
{
    Tabla *m = Master();
    // The master's values go into the new row's leading key fields in order: master fields A;B
    // over an index on X+Y+Z set X from A and Y from B. Numbers that do not parse, and empty
    // logicals, are left blank.
    if (!m || !m->Active() || orden_->Natural()) return;
    const auto &campos = almacen_->Campos();
    for (qsizetype i = 0; i < camposMaestro_.size() && static_cast<size_t>(i) < orden_->componentes.size();
         ++i) {
        const CampoFisico &c = campos[static_cast<size_t>(orden_->componentes[static_cast<size_t>(i)])];
        const std::string v = m->FieldByName(camposMaestro_[i]).AsAnsi();
        if (c.logico == TipoCampo::Texto)
            c.PonAnsi(buffer_.data(), v);
        else if (c.Numerico()) {
            if (const auto n = dbf::LeeNumero(v)) c.PonNumero(buffer_.data(), *n);
        } else if (c.logico == TipoCampo::Logico && !v.empty()) {
            c.PonLogico(buffer_.data(), v == "True");
        }
    }
}

// ---------------------------------------------------------------- bookmarks

Marca Tabla::GetBookmark() const
{
    // Inserting, or a closed table, gives an empty mark.
    if (!almacen_ || estado_ == EstadoTabla::Insercion) return {};
    Resuelve();
    return Marca{actual_};
}

bool Tabla::GotoBookmarkIfValid(const Marca &m)
{
    if (!BookmarkValid(m)) return false;
    GotoBookmark(m);
    return true;
}

bool Tabla::BookmarkValid(const Marca &m) const
{
    // A mark is valid only while its record is in the current view.
    if (!almacen_ || m.registro < 0 || static_cast<std::uint64_t>(m.registro) >= almacen_->Registros())
        return false;
    Refresca();
    const auto r = static_cast<std::uint32_t>(m.registro);
    const size_t p = Lugar(r);
    return p < nVista_ && vista_[p] == r;
}

void Tabla::GotoBookmark(const Marca &m)
{
    ExigeAbierta();
    PostaPendiente();
    if (!BookmarkValid(m))
        throw ErrorTabla(QStringLiteral("La fila marcada de la tabla %1 ya no está.").arg(NombreVisible()));
    // Going to the held row keeps it held; going to any other row releases it first.
    if (m.registro != retenida_) SueltaRetenida();
    actual_ = m.registro;
    posValida_ = false;
    Resuelve();
    bof_ = eof_ = false;
    Desplazado();
}

} // namespace plat
