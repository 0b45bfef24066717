/*
 * Validates the program's data and records every finding as a row of the errors table. AnadeError
 * is the one writer: it appends the row, sets HayErrores and HayErroresAsig, and skips rows
 * already listed while an ErroresSinRepetir lives; nested instances share one set of keys. Each
 * check opens a Marco, rebuilds its line map, writes a heading row with line -1, then one row per
 * problem found in the in-memory arrays. When the Marco ends, HayErrores is derived again from the
 * whole table. LineaRecurso turns a slot into the line the grid shows, from the maps the checks
 * rebuild.
 */
#include "core/error.h"

#include "core/busquedas.h"
#include "core/error_comun.h"
#include "core/error_textos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/ventana_datos.h"

#include <set>
#include <tuple>

std::int32_t HayErroresAsig = 0;
std::vector<std::int32_t> LineasNomAsg, LineasProf, LineasGrup, LineasAula, LineasAsigProf;

namespace validacion {

namespace {
// Counts the rows with a line that AnadeError has written since start and is never reset, so
// callers compare it before and after a check.
int gFilasConLinea = 0;
} // namespace

int FilasConLinea()
{
    return gFilasConLinea;
}

// A field filled to its width with no NUL loses its last character to the terminator: width 4 "AB
// " becomes "AB", and "ABCD" becomes "ABC".
void RecortaFinal(char *campo, std::size_t ancho)
{
    if (ancho == 0) return;
    std::size_t n = strnlen(campo, ancho);
    if (n == ancho) campo[--n] = '\0';
    while (n > 0 && campo[n - 1] == ' ')
        campo[--n] = '\0';
}

// Saves Comprobando rather than clearing it later, so a nested Marco hands back the value of the
// outer one. It disables the errors table's controls only when the table is open and remembers
// doing so.
Marco::Marco()
{
    if (!DataMod) return;
    comprobandoAntes_ = DataMod->Comprobando;
    DataMod->Comprobando = 1;
    if (DataMod->TablaErrores.Active()) {
        DataMod->TablaErrores.DisableControls();
        errores_ = true;
    }
}

// Re-enables only what the constructor disabled, then recomputes HayErrores from every row,
// including rows left by other checks.
Marco::~Marco()
{
    if (!DataMod) return;
    if (errores_) DataMod->TablaErrores.EnableControls();
    DataMod->Comprobando = comprobandoAntes_;
    ActualizaHayErrores();
}

// IDs in the order the table's Filas gives its rows; a null ID gives -1. The result is empty for
// no table, a closed table or no ID field.
std::vector<int> IdsEnOrden(plat::Tabla *tabla)
{
    std::vector<int> ids;
    if (!tabla || !tabla->Active()) return ids;
    plat::Tabla &t = *tabla;
    const plat::Campo *id = t.FindField(QStringLiteral("ID"));
    if (!id) return ids;
    const std::vector<std::uint32_t> filas = t.Filas();
    ids.reserve(filas.size());
    for (std::uint32_t r : filas) {
        const QVariant v = t.Valor(r, id->Index());
        ids.push_back(v.isNull() ? -1 : v.toInt());
    }
    return ids;
}

// The field the subject-entries grid is sorted by: its tag, or the field.
void OrdenaPorOrdenAsig(plat::Tabla &t)
{
    // A tag of that name, in any letter case, wins over sorting by the bare field.
    for (const plat::DefIndice &d : t.IndexDefs())
        if (d.nombre.compare(OrdenAsig, Qt::CaseInsensitive) == 0) {
            t.SetIndexName(d.nombre);
            return;
        }
    if (t.FindField(OrdenAsig)) t.SetIndexFieldNames(OrdenAsig);
}

// A row being edited is posted; one inserted and never typed into (only its
// defaults) is dropped, as moving off it drops it.
void PostaPendiente(plat::Tabla &t)
{
    if (!t.Active() || (t.State() != plat::EstadoTabla::Edicion && t.State() != plat::EstadoTabla::Insercion))
        return;
    if (t.Modified())
        t.Post();
    else
        t.Cancel();
}

} // namespace validacion

using namespace validacion;

// ---------------------------------------------------------------- the table

namespace {

// The rows of the errors table while an ErroresSinRepetir lives (nested
// ones share the outermost's); null otherwise.
using ClaveError = std::tuple<QString, QString, int, int>;
// Owned by the outermost ErroresSinRepetir; gSinRepetir is the nesting depth.
std::set<ClaveError> *gListados = nullptr;
int gSinRepetir = 0;

// A row as the table keeps it: the text cut to its field, neither text
// with the blanks that pad it.
ClaveError Clave(const QString &texto, const QString &tabla, int linea, int item)
{
    // Text read back from the table comes padded with blanks, so both sides are cut and trimmed
    // alike, or a repeated finding would never match.
    auto recorta = [](QString t, int ancho) {
        t.truncate(ancho);
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    };
    return {recorta(texto, 100), recorta(tabla, 20), linea, item};
}

} // namespace

ErroresSinRepetir::ErroresSinRepetir()
{
    // Only the outermost instance builds the set, seeded with the rows the table already holds.
    if (gSinRepetir++ > 0) return;
    gListados = new std::set<ClaveError>;
    for (const LineaError &e : LeeErrores())
        gListados->insert(Clave(e.TEXTO, e.TABLA, e.LINEA, e.ITEM));
}

ErroresSinRepetir::~ErroresSinRepetir()
{
    if (--gSinRepetir > 0) return;
    delete gListados;
    gListados = nullptr;
}

void AnadeError(const QString &texto, const QString &tabla, int linea, int item)
{
    // The insert both tests and records the key. With no set active, every call appends.
    const bool repetida = gListados && !gListados->insert(Clave(texto, tabla, linea, item)).second;
    if (DataMod && !repetida) {
        plat::Tabla &t = DataMod->TablaErrores;
        if (!t.Active()) t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("TABLA")).SetAsString(tabla);
        t.FieldByName(QStringLiteral("LINEA")).SetAsInteger(linea);
        t.FieldByName(QStringLiteral("ITEM")).SetAsInteger(item);
        t.FieldByName(QStringLiteral("TEXTO")).SetAsString(texto);
        t.Post();
    }
    // The flags are set even for a repeated row. Heading rows (line -1) never set HayErrores.
    if (linea >= 0) {
        HayErrores = 1;
        ++gFilasConLinea;
    }
    // The heading of the subject entries is written at every check and must not count as an error.
    if (tabla == QLatin1String(kTablaAsig) && texto != Mensaje(txt::Otros::SErrAsig)) HayErroresAsig = 1;
}

std::vector<LineaError> LeeErrores()
{
    std::vector<LineaError> filas;
    if (!DataMod || !DataMod->TablaErrores.Active()) return filas;
    plat::Tabla &t = DataMod->TablaErrores;
    const int texto = t.FieldByName(QStringLiteral("TEXTO")).Index();
    const int tabla = t.FieldByName(QStringLiteral("TABLA")).Index();
    const int linea = t.FieldByName(QStringLiteral("LINEA")).Index();
    const int item = t.FieldByName(QStringLiteral("ITEM")).Index();
    for (std::uint32_t r : t.Filas())
        filas.push_back({t.Valor(r, texto).toString(), t.Valor(r, tabla).toString(),
                         t.Valor(r, linea).toInt(), t.Valor(r, item).toInt()});
    return filas;
}

void ActualizaHayErrores()
{
    if (!DataMod || !DataMod->TablaErrores.Active()) return;
    plat::Tabla &t = DataMod->TablaErrores;
    const int linea = t.FieldByName(QStringLiteral("LINEA")).Index();
    // Cleared first, then set by the first row whose line is non-null and not negative.
    HayErrores = 0;
    for (std::uint32_t r : t.Filas()) {
        const QVariant v = t.Valor(r, linea);
        if (!v.isNull() && v.toInt() >= 0) {
            HayErrores = 1;
            return;
        }
    }
}

// ---------------------------------------------------------------- subject names

namespace {

// Unused slots give no rows. Names are trimmed before the lookup for a repeated abbreviation, and
// messages show the 1-based line. POND must lie in 1..5, with column hint 2.
void CompruebaLineaNomAsg(int slot)
{
    NomAsgRec &r = ListaNomAsg[slot];
    if (r.ID == IdVacio) return;
    RecortaFinal(r.ABREV);
    RecortaFinal(r.NOMBRE);
    const int linea = LineaDe(LineasNomAsg, slot);
    const QString tabla = QLatin1String(kTablaNomAsg);
    if (Vacio(r.ABREV)) AnadeError(MensajeF(txt::Otros::SErrSinNomAsig, {linea + 1}), tabla, linea, 0);
    if (BuscaNomAsg(Campo(r.ABREV).c_str(), slot) != IdVacio)
        AnadeError(MensajeF(txt::Otros::SErrAbrevRep, {linea + 1}), tabla, linea, 0);
    if (r.POND < 1 || r.POND > 5) AnadeError(MensajeF(txt::Otros::SErrPond, {linea + 1}), tabla, linea, 2);
}

} // namespace

void CompruebaNomAsg()
{
    if (!EventosDatos || !ListaNomAsg) return;
    Marco marco;
    const int n = std::min(NNomAsg, MaxNomAsg);
    // The map is rebuilt before any line is read; only slots whose ID is not IdVacio count as in
    // use.
    ReconstruyeMapa(DataMod ? &DataMod->TablaNomAsg : nullptr, LineasNomAsg, MaxNomAsg, n,
                    [](int s) { return ListaNomAsg[s].ID != IdVacio; });
    // The heading is written even when no line has a problem.
    AnadeError(Mensaje(txt::Otros::SErrNomAsig), QLatin1String(kTablaNomAsg), -1, -1);
    for (int s = 0; s < n; ++s)
        CompruebaLineaNomAsg(s);
}

// ---------------------------------------------------------------- teachers, groups, rooms

int LineaRecurso(const ProfRec *lista, int slot)
{
    // The map is chosen by the array's address, so any other pointer gives -1.
    const std::vector<std::int32_t> *mapa = lista && lista == ListaProf   ? &LineasProf
                                            : lista && lista == ListaGrup ? &LineasGrup
                                            : lista && lista == ListaAula ? &LineasAula
                                                                          : nullptr;
    const int capacidad = CapacidadTabla(lista);
    if (!mapa || slot < 0 || slot >= capacidad) return -1;
    // With undetermined teachers or rooms, the grid's first row is the pseudo row "*", which
    // shifts every line by one.
    const int desplazamiento = (lista == ListaProf && ProfIndet) || (lista == ListaAula && AulaIndet) ? 1 : 0;
    // Positions are 1-based: position 3 with ProfIndet gives 3 - 1 + 1 = 3.
    if (std::size_t(slot) < mapa->size() && (*mapa)[std::size_t(slot)] > 0)
        return (*mapa)[std::size_t(slot)] - 1 + desplazamiento;
    int linea = 0;
    for (int s = 0; s < slot; ++s)
        if (lista[s].ID != IdVacio) ++linea;
    return linea + desplazamiento;
}

namespace {

// Digits are allowed only in the grid of rooms.
bool CodigoPermitido(char c, bool aula)
{
    switch (c) {
    case '.':
    case 'p':
    case 'x':
    case 'z':
    case 'o':
    case 'a':
    case 'd':
        return true;
    default:
        return aula && c >= '0' && c <= '9';
    }
}

struct Clase
{
    ProfRec *lista;
    std::int32_t *cuenta;
    std::int32_t capacidad;
    plat::Tabla *tabla;
    std::vector<std::int32_t> *mapa;
    const char *nombreTabla;
    const TextoDef *cabecera;
    bool grupos, aulas;
};

void CompruebaRecurso(const Clase &c, int slot)
{
    ProfRec &r = c.lista[slot];
    if (r.ID == IdVacio) return;
    const int linea = LineaRecurso(c.lista, slot);
    RecortaFinal(r.ABREV);
    const QString tabla = QLatin1String(c.nombreTabla);
    auto fila = [&](const TextoDef &t) { AnadeError(MensajeF(t, {linea + 1}), tabla, linea, -1); };
    if (Vacio(r.ABREV)) fila(txt::Otros::SErrSinAbrev);
    if (c.grupos) {
        if (Vacio(r.NIVEL)) fila(txt::Otros::SErrGrupSinNivel);
        if (Vacio(r.CURSO)) fila(txt::Otros::SErrGrupSinCurso);
        if (Vacio(r.GRUPO)) fila(txt::Otros::SErrGrupSinGrupo);
    }
    // "*" is reported as repeated because it names the pseudo row.
    if (Campo(r.ABREV) == "*") fila(txt::Otros::SErrAbrevRep);
    if (BuscaAbrev(c.lista, Campo(r.ABREV).c_str(), slot) < IdVarios) fila(txt::Otros::SErrAbrevRep);
    // Two codes per day and hour, capped at the array: 5 days of 6 hours give 60. Each code not
    // allowed becomes '.' and gives its own row.
    const int codigos = std::min(NDias * NHoras * 2, kCeldasCuadro);
    for (int i = 0; i < codigos; ++i)
        if (!CodigoPermitido(r.CUAD[i], c.aulas)) {
            r.CUAD[i] = '.';
            fila(txt::Otros::SErrCaracIncorr);
        }
}

} // namespace

int CompruebaProfGrupAula(const QString &tipo, int slot)
{
    if (!EventosDatos) return 0;
    Clase c{};
    // Any other kind returns 1 before anything is written.
    if (tipo.compare(QLatin1String("Prof"), Qt::CaseInsensitive) == 0)
        c = {ListaProf, &NProf, MaxProf, nullptr, &LineasProf, kTablaProfes, &txt::Otros::SErrProf,
             false,     false};
    else if (tipo.compare(QLatin1String("Grup"), Qt::CaseInsensitive) == 0)
        c = {ListaGrup, &NGrup, MaxGrup, nullptr, &LineasGrup, kTablaGrupos, &txt::Otros::SErrGrup,
             true,      false};
    else if (tipo.compare(QLatin1String("Aula"), Qt::CaseInsensitive) == 0)
        c = {ListaAula, &NAula, MaxAula, nullptr, &LineasAula, kTablaAulas, &txt::Otros::SErrAula,
             false,     true};
    else
        return 1;
    if (!DataMod || !c.lista) return 0;
    c.tabla = c.lista == ListaProf   ? &DataMod->TablaProf
              : c.lista == ListaGrup ? &DataMod->TablaGrup
                                     : &DataMod->TablaAula;
    // A closed or empty table returns before the Marco, so no heading row is written.
    if (!c.tabla->Active() || c.tabla->IsEmpty()) return 0;

    Marco marco;
    // Points BuscaAbrev at the count of the array being checked.
    NBuscaAbrev = c.cuenta;
    const int n = std::min(*c.cuenta, c.capacidad);
    ProfRec *lista = c.lista;
    ReconstruyeMapa(c.tabla, *c.mapa, c.capacidad, n, [lista](int s) { return lista[s].ID != IdVacio; });
    AnadeError(Mensaje(*c.cabecera), QLatin1String(c.nombreTabla), -1, -1);

    // The result compares the counter before and after, so rows from earlier checks do not count.
    const int antes = FilasConLinea();
    if (slot < 0) {
        for (int s = 0; s < n; ++s)
            CompruebaRecurso(c, s);
    } else if (slot < c.capacidad) {
        CompruebaRecurso(c, slot);
    }
    return FilasConLinea() > antes ? 1 : 0;
}
