/*
 * Copies the in-memory record arrays (subject names, teachers, groups, rooms, entries, pools and
 * connections) into their data tables, and reads rows back into those arrays. Each writer empties
 * or recreates its table and appends one row per record whose ID fits the array, through the
 * Campos and Fila helpers. It also records in a per-ID map, such as LineasProf, the row number the
 * record got. The readers walk a table through LeeTabla, call a per-row reader keyed by the ID
 * column, hold values to their limits, grow the counts and announce a data change. The weekly
 * codes go into two columns, CUAD1 and CUAD2, split at 200 cells, and LeeCondicionesFila joins
 * them again.
 */
#include "core/tablas_datos.h"

#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/error.h"
#include "core/error_comun.h"
#include "core/limites.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "core/tablas_trabajo.h"
#include "core/ventana_datos.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Views a fixed-width field up to its first NUL, or the whole width when it has none: a char[8]
// holding "ABC" then NULs gives "ABC", and eight letters with no NUL give all eight.
std::string_view Texto(const char *campo, std::size_t ancho)
{
    return {campo, strnlen(campo, ancho)};
}

// The codes of the week in use as a row holds them: up to 200 in CUAD1,
// the rest in CUAD2.
std::pair<std::string_view, std::string_view> PartesCuadro(const char *cuad)
{
    // The count of codes is days times hours times two, held to 0..kCeldasCuadro. With 5 days of 8
    // hours, 80 codes go to CUAD1 and CUAD2 stays empty. With 240 codes (if kCeldasCuadro allows
    // them), 200 go to CUAD1 and 40 to CUAD2. The first n bytes of `cuad` are read whatever they
    // hold, NULs included.
    const std::size_t n = std::size_t(std::clamp(NDias * NHoras * 2, 0, kCeldasCuadro));
    const std::string_view c(cuad, n);
    return {c.substr(0, 200), n > 200 ? c.substr(200) : std::string_view()};
}
// Takes the width from the array's own type, so a record field cannot be read past its end.
template <std::size_t N> std::string_view Texto(const char (&campo)[N])
{
    return Texto(campo, N);
}

// The fields of an open table, each found by its name once for all the
// rows written to it: names are the literals of the writers below, so a
// name is first looked for by its address.
class Campos
{
public:
    explicit Campos(plat::Tabla &t) : t_(t) {}
    plat::Tabla &Tabla() { return t_; }
    // The first fast path compares pointers only. On the first row every name misses and is
    // cached, leaving siguiente_ at the cache size. On the next row "N" misses the fast path, the
    // pointer scan finds it at 0 and sets siguiente_ to 1, and each later field hits the fast
    // path. The strcmp scan catches equal text held at another address.
    plat::Campo &operator[](const char *nombre)
    {
        // Every row names its fields in the same order: the one after the
        // last asked for is asked first.
        if (siguiente_ < vistos_.size() && vistos_[siguiente_].nombre == nombre)
            return *vistos_[siguiente_++].campo;
        for (std::size_t i = 0; i < vistos_.size(); ++i)
            if (vistos_[i].nombre == nombre) {
                siguiente_ = i + 1;
                return *vistos_[i].campo;
            }
        for (const Visto &v : vistos_)
            if (std::strcmp(v.nombre, nombre) == 0) return *v.campo;
        plat::Campo &c = t_.FieldByName(QLatin1String(nombre));
        vistos_.push_back({nombre, &c});
        siguiente_ = vistos_.size();
        return c;
    }

private:
    struct Visto
    {
        // The pointer itself is kept, so the text it names must outlive the Campos, as string
        // literals and the static name arrays below do.
        const char *nombre;
        plat::Campo *campo;
    };
    plat::Tabla &t_;
    std::vector<Visto> vistos_;
    std::size_t siguiente_ = 0;
};

// The row being appended, field by field.
class Fila
{
public:
    // Constructing a Fila appends the row. The setters fill that new row, and nothing is stored
    // until Post.
    explicit Fila(Campos &c) : c_(c), t_(c.Tabla()) { t_.Append(); }
    Fila &Ansi(const char *campo, std::string_view v)
    {
        c_[campo].SetAsAnsi(v);
        return *this;
    }
    Fila &Entero(const char *campo, int v)
    {
        c_[campo].SetAsInteger(v);
        return *this;
    }
    // A number as text; empty when `vacio`.
    Fila &Numero(const char *campo, int v, bool vacio, const char *formato = "%d")
    {
        // The buffer starts zeroed, so a `vacio` value writes empty text. Sixteen bytes hold any
        // int in "%d" or "%03d".
        char texto[16] = {};
        if (!vacio) std::snprintf(texto, sizeof texto, formato, v);
        return Ansi(campo, texto);
    }
    // A NUL character writes empty text rather than a one-character string holding NUL.
    Fila &Caracter(const char *campo, char c) { return Ansi(campo, c ? std::string(1, c) : std::string()); }
    Fila &Pref(const char *codigos) { return Ansi("PREF", PrefATexto(codigos)); }
    Fila &Cuadro(const char *cuad)
    {
        const auto [cuad1, cuad2] = PartesCuadro(cuad);
        Ansi("CUAD1", cuad1);
        return Ansi("CUAD2", cuad2);
    }
    void Post() { t_.Post(); }

private:
    Campos &c_;
    plat::Tabla &t_;
};

// While a table is rewritten from its array the new-row handlers fill no
// defaults.
class Actualizando
{
public:
    // The flag is cleared when the scope ends, an exception included. Reescritura holds one of
    // these as a member.
    Actualizando() { DataMod->ActualizandoTablas = 1; }
    ~Actualizando() { DataMod->ActualizandoTablas = 0; }
};

// Closes the table's cursors, empties the file and opens the main cursor
// again with its controls disabled for the length of the rewrite.
class Reescritura
{
public:
    // The member actualizando_ is built before this body runs, so the flag is already set while
    // the cursors close and the file is emptied. Both cursors are closed before VaciaTabla.
    Reescritura(plat::Tabla &principal, plat::Tabla *lista) : t_(principal), lista_(lista)
    {
        t_.Close();
        if (lista_) lista_->Close();
        DataMod->VaciaTabla(t_);
        t_.Open();
        t_.DisableControls();
    }
    ~Reescritura()
    {
        // The main cursor may not be open if reopening failed, so it is moved to its first row
        // only when active. The list cursor is reopened only in that case. The destructor's body
        // runs before actualizando_ is destroyed, so the flag is still set while the list reopens.
        if (t_.Active()) t_.First();
        t_.EnableControls();
        if (lista_ && t_.Active()) lista_->Open();
    }

private:
    plat::Tabla &t_;
    plat::Tabla *lista_;
    Actualizando actualizando_;
};

// Every slot starts at 0, meaning no line, and a negative capacity leaves the map empty.
void Dimensiona(std::vector<std::int32_t> &mapa, int capacidad)
{
    mapa.assign(std::size_t(std::max(capacidad, 0)), 0);
}

// The pseudo row of undetermined teachers or rooms.
void FilaIndeterminada(Campos &campos, const char *nombre)
{
    // The pseudo row gets no entry in any line map.
    Fila(campos).Entero("N", 0).Entero("ID", IdVarios).Ansi("ABREV", "*").Ansi("NOMBRE", nombre).Post();
}

// Gives the line number N of the record with this ID, or IdVacio for a negative ID, one at or
// above IdVarios, or one beyond the capacity. For example, ID 3 with capacity 100 gives
// ListaProf[3].N.
int NDeRecurso(const ProfRec *lista, std::int32_t id, std::int32_t capacidad)
{
    return id >= 0 && id < IdVarios && id < capacidad ? lista[id].N : IdVacio;
}

} // namespace

// Rows are numbered by a counter of written rows, and that same number goes into both the N column
// and LineasNomAsg. Records with IDs 4, -1 and 7 give LineasNomAsg[4] = 1 and LineasNomAsg[7] = 2,
// and the record with ID -1 gets no row.
void LlenaTablaNomAsg()
{
    if (!DataMod || !ListaNomAsg) return;
    plat::Tabla &t = DataMod->TablaNomAsg;
    Reescritura r(t, &DataMod->TablaNomAsgList);
    Campos campos(t);
    Dimensiona(LineasNomAsg, MaxNomAsg);
    int n = 0;
    for (int i = 0; i < std::min(NNomAsg, MaxNomAsg); ++i) {
        NomAsgRec &x = ListaNomAsg[i];
        if (x.ID < 0 || x.ID >= MaxNomAsg) continue;
        // Colours no window could show are mended in the record too.
        if (x.COLORFONDO >= 16777215) x.COLORFONDO = ColorPaleta(i);
        // A brush style of 8 or more is written as 0.
        if (x.ESTILOFOND >= 8) x.ESTILOFOND = 0;
        if (x.COLORFUENT >= 16777215) x.COLORFUENT = 0;
        LineasNomAsg[std::size_t(x.ID)] = ++n;
        Fila(campos)
            .Entero("N", n)
            .Entero("ID", x.ID)
            .Ansi("NOMBRE", Texto(x.NOMBRE))
            .Ansi("ABREV", Texto(x.ABREV))
            .Ansi("ABREV8", Texto(x.ABREV8))
            .Entero("POND", x.POND)
            .Entero("ACTIV", x.ACTIV)
            .Ansi("COLORFONDO", std::to_string(x.COLORFONDO))
            .Entero("ESTILOFOND", x.ESTILOFOND)
            .Ansi("COLORFUENT", std::to_string(x.COLORFUENT))
            .Post();
    }
}

// The N column takes the record's own N, while LineasProf takes the count of written rows, so the
// two can differ.
void LlenaTablaProf()
{
    if (!DataMod || !ListaProf) return;
    plat::Tabla &t = DataMod->TablaProf;
    Reescritura r(t, &DataMod->TablaProfList);
    Campos campos(t);
    Dimensiona(LineasProf, MaxProf);
    int n = 0;
    for (int i = 0; i < std::min(NProf, MaxProf); ++i) {
        const ProfRec &x = ListaProf[i];
        if (x.ID < 0 || x.ID >= MaxProf) continue;
        LineasProf[std::size_t(x.ID)] = ++n;
        Fila(campos)
            .Entero("N", x.N)
            .Entero("ID", x.ID)
            .Ansi("NOMBRE", Texto(x.NOMBRE))
            .Ansi("ABREV", Texto(x.ABREV))
            .Entero("MAXHDIA", x.MAXHDIA)
            .Entero("MINHDIA", x.MINHDIA)
            .Ansi("DEPART", Texto(x.DEPART))
            .Pref(x.PREF)
            .Cuadro(x.CUAD)
            .Post();
    }
    // Appended while the Reescritura is still alive, so it belongs to the same rewrite with
    // controls disabled.
    if (ProfIndet) FilaIndeterminada(campos, "***Asig. con Prof. indeterminado***");
}

void LlenaTablaGrup()
{
    if (!DataMod || !ListaGrup) return;
    plat::Tabla &t = DataMod->TablaGrup;
    Reescritura r(t, &DataMod->TablaGrupList);
    Campos campos(t);
    Dimensiona(LineasGrup, MaxGrup);
    int n = 0;
    for (int i = 0; i < std::min(NGrup, MaxGrup); ++i) {
        const GrupRec &x = ListaGrup[i];
        if (x.ID < 0 || x.ID >= MaxGrup) continue;
        LineasGrup[std::size_t(x.ID)] = ++n;
        Fila(campos)
            .Entero("N", x.N)
            .Entero("ID", x.ID)
            .Ansi("ABREV", Texto(x.ABREV))
            .Ansi("TURNO", Texto(x.TURNO))
            .Ansi("NIVEL", Texto(x.NIVEL))
            .Ansi("CURSO", Texto(x.CURSO))
            .Ansi("GRUPO", Texto(x.GRUPO))
            .Ansi("TUTOR", Texto(x.TUTOR))
            .Entero("MAXALUM", x.MAXALUM)
            .Ansi("DESCRIP", Texto(x.DESCRIP))
            .Pref(x.PREF)
            .Cuadro(x.CUAD)
            .Post();
    }
}

void LlenaTablaAula()
{
    if (!DataMod || !ListaAula) return;
    plat::Tabla &t = DataMod->TablaAula;
    Reescritura r(t, &DataMod->TablaAulaList);
    Campos campos(t);
    Dimensiona(LineasAula, MaxAula);
    int n = 0;
    for (int i = 0; i < std::min(NAula, MaxAula); ++i) {
        const AulaRec &x = ListaAula[i];
        if (x.ID < 0 || x.ID >= MaxAula) continue;
        LineasAula[std::size_t(x.ID)] = ++n;
        Fila(campos)
            .Entero("N", x.N)
            .Entero("ID", x.ID)
            .Ansi("ABREV", Texto(x.ABREV))
            .Ansi("NOMBRE", Texto(x.NOMBRE))
            .Ansi("EDIFICIO", Texto(x.EDIFICIO))
            .Entero("MAXALUM", x.MAXALUM)
            .Pref(x.PREF)
            .Cuadro(x.CUAD)
            .Post();
    }
    if (AulaIndet) FilaIndeterminada(campos, "***Asig. con Aula indeterminada***");
}

// The file is made again by CreaTablaAsig rather than emptied, so Reescritura is not used here.
// Habilita is declared after `actualizando`, so it is destroyed first: controls are re-enabled
// while the flag is still set.
void LlenaTablaAsig()
{
    if (!DataMod || !ListaAsig) return;
    Actualizando actualizando;
    plat::Tabla &t = DataMod->TablaAsig;
    // Every cursor on the file lets it go before it is made again.
    const bool edicion = DataMod->TablaAsigEditSes.Active();
    t.Close();
    DataMod->TablaAsigEstruct.Close();
    DataMod->TablaAsigEditSes.Close();
    CreaTablaAsig();
    t.Open();
    t.DisableControls();
    struct Habilita
    {
        plat::Tabla &t;
        ~Habilita()
        {
            if (t.Active()) t.First();
            t.EnableControls();
        }
    } habilita{t};
    Campos campos(t);

    int n = 0;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
        const AsigRec &x = ListaAsig[i];
        if (x.ID < 0 || x.ID >= MaxAsig) continue;
        ++n;
        // An entry's line number goes to its auxiliary record, not to a line map.
        if (AsigAuxRec *aux = RegAuxAsig(x.ID)) aux->Linea = n;
        int aulas = 0;
        bool comodin = false;
        // Counts the non-empty room columns. A '*' anywhere within a field's width marks the entry
        // as a pattern.
        for (const char *a : x.AULA) {
            if (a[0]) ++aulas;
            if (std::memchr(a, '*', strnlen(a, sizeof x.AULA[0]))) comodin = true;
        }
        int aulan = IdVacio;
        // Several rooms or a pattern give IdVarios. Otherwise the first room's abbreviation is
        // looked up in ListaAula, with NBuscaAbrev set to NAula's address just before the call. A
        // result outside the array gives IdVacio through NDeRecurso. For example, AULA0 "A12" with
        // the other four empty takes the lookup.
        if (aulas > 1 || comodin) {
            aulan = IdVarios;
        } else {
            NBuscaAbrev = &NAula;
            const std::int32_t a = BuscaAbrev(ListaAula, std::string(Texto(x.AULA[0])).c_str(), -1);
            aulan = NDeRecurso(ListaAula, a, MaxAula);
        }
        // NCON and NCONFLEX are written as three digits only within 1..999, so 7 is written as
        // "007" and 0 or 1000 as empty text. NIVELCON is written only within 1..20, and NALUM 0 is
        // written as empty text.
        const bool conValido = x.NCON >= 1 && x.NCON <= 999;
        const bool flexValido = x.NCONFLEX >= 1 && x.NCONFLEX <= 999;
        Fila f(campos);
        f.Entero("N", n)
            .Entero("ID", x.ID)
            .Ansi("ASIG", Texto(x.ASIG))
            .Ansi("GRUP", Texto(x.GRUP))
            .Ansi("PROF", Texto(x.PROF));
        static const char *const kAulas[5] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
        for (int k = 0; k < 5; ++k)
            f.Ansi(kAulas[k], Texto(x.AULA[k]));
        f.Ansi("ACTIV", Texto(x.ACTIV))
            .Caracter("EDIFICIO", x.EDIFICIO)
            .Numero("NALUM", x.NALUM, x.NALUM == 0)
            .Ansi("NHORAS", Texto(x.NHORAS))
            .Ansi("SESI", Texto(x.SESI))
            .Caracter("TIPO", x.TIPO)
            .Numero("NCON", x.NCON, !conValido, "%03d")
            .Ansi("SESICON", Texto(x.SESICON))
            .Numero("NCONFLEX", x.NCONFLEX, !flexValido, "%03d")
            .Numero("NIVELCON", x.NIVELCON, x.NIVELCON < 1 || x.NIVELCON > 20)
            .Pref(x.PREF)
            .Cuadro(x.CUAD)
            .Entero("PROFN", x.PROF[0] == '*' ? IdVarios : NDeRecurso(ListaProf, x.IdProf, MaxProf))
            .Entero("GRUPN", NDeRecurso(ListaGrup, x.IdGrup, MaxGrup))
            .Entero("AULAN", aulan)
            .Post();
    }
    // Reopened only if it was open before, and before Habilita re-enables controls.
    if (edicion) DataMod->TablaAsigEditSes.Open();
}

// Pools have no list cursor. Slots marked IdVacio or out of range get neither a row nor a line.
void LlenaTablaAsigProf()
{
    if (!DataMod || !ListaAsigProf) return;
    plat::Tabla &t = DataMod->TablaAsigProf;
    Reescritura r(t, nullptr);
    Campos campos(t);
    Dimensiona(LineasAsigProf, MaxAsigProf);
    int n = 0;
    for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i) {
        const AsigProfRec &x = ListaAsigProf[i];
        if (x.ID == IdVacio || x.ID < 0 || x.ID >= MaxAsigProf) continue;
        LineasAsigProf[std::size_t(x.ID)] = ++n;
        Fila f(campos);
        f.Entero("N", n)
            .Entero("ID", x.ID)
            .Ansi("ASIG", Texto(x.ASIG))
            .Ansi("NIVEL", Texto(x.NIVEL))
            .Ansi("CURSO", Texto(x.CURSO));
        static const char *const kPr[10] = {"PR1", "PR2", "PR3", "PR4", "PR5",
                                            "PR6", "PR7", "PR8", "PR9", "PR10"};
        static const char *const kNgr[10] = {"NGR1", "NGR2", "NGR3", "NGR4", "NGR5",
                                             "NGR6", "NGR7", "NGR8", "NGR9", "NGR10"};
        for (int k = 0; k < 10; ++k) {
            // A pool keeps its group counts as signed bytes.
            const int grupos = std::int8_t(x.NGR[k]);
            f.Ansi(kPr[k], Texto(x.PR[k])).Numero(kNgr[k], grupos, grupos == 0);
        }
        f.Post();
    }
}

// Connection k gets a row only while its AnexoConex entry has entries. Its ABREV is k in three
// digits, so 5 is written as "005". No line map or ID column is written.
void LlenaTablaConex()
{
    if (!DataMod || !ListaConex || !AnexoConex) return;
    plat::Tabla &t = DataMod->TablaConex;
    Reescritura r(t, nullptr);
    Campos campos(t);
    for (int k = 0; k < kMaxConex; ++k) {
        if (AnexoConex[k].Asigs.empty()) continue;
        ConexRec &c = ListaConex[k];
        if (c.ColorFondo >= 16777215) c.ColorFondo = ColorPaleta(k);
        if (c.EstiloFondo >= 8) c.EstiloFondo = 0;
        if (c.ColorFuente >= 16777215) c.ColorFuente = 0;
        Fila(campos)
            .Ansi("ABREV", QString::asprintf("%03d", k).toStdString())
            .Ansi("COLORFONDO", std::to_string(c.ColorFondo))
            .Entero("ESTILOFOND", c.EstiloFondo)
            .Ansi("COLORFUENT", std::to_string(c.ColorFuente))
            .Post();
    }
}

// Each fill checks its own array and returns on null, so one missing array does not stop the
// others.
void LlenaTablasDatos()
{
    LlenaTablaNomAsg();
    LlenaTablaProf();
    LlenaTablaGrup();
    LlenaTablaAula();
    LlenaTablaAsig();
    LlenaTablaAsigProf();
    LlenaTablaConex();
}

// ---------------------------------------------------------------- reading back

namespace {

// A text field of the current row into a fixed-width record field.
template <std::size_t N> void Copia(char (&destino)[N], plat::Tabla &t, const char *campo)
{
    // Copies the field's ANSI text into the fixed field, limited to N bytes.
    plat::CopiaAnsiCampo(destino, N, t.FieldByName(QLatin1String(campo)).AsAnsi());
}
int Entero(plat::Tabla &t, const char *campo)
{
    return t.FieldByName(QLatin1String(campo)).AsInteger();
}
// A number held to what it means, as the data file's reader holds it: a
// table edited by hand or by another program may hold anything its column
// takes.
int Entero(plat::Tabla &t, const char *campo, int desde, int hasta)
{
    return limites::Acotado(Entero(t, campo), desde, hasta);
}
// A colour stored as decimal text; what is no number reads 0.
std::int32_t Numero(plat::Tabla &t, const char *campo)
{
    // Qt's toInt gives 0 for text that is no number: " 255 " reads 255 and "abc" reads 0.
    return t.FieldByName(QLatin1String(campo)).AsString().trimmed().toInt();
}

// A count only grows, to the highest slot seen plus one: count 3 and slot 7 give 8, and slot 2
// leaves 3.
void Crece(std::int32_t &cuenta, int slot)
{
    if (slot >= cuenta) cuenta = slot + 1;
}

// The common start of a teacher, group or room row: null when the slot is
// outside the array.
ProfRec *Recurso(ProfRec *lista, int capacidad, int slot, plat::Tabla &t)
{
    // Only ABREV, N and ID are rewritten here. The caller fills the remaining fields, and any it
    // does not touch keep their earlier contents.
    if (!lista || slot < 0 || slot >= capacidad || !t.Active()) return nullptr;
    ProfRec &r = lista[slot];
    Copia(r.ABREV, t, "ABREV");
    r.N = Entero(t, "N", 0, limites::kMaxLinea);
    r.ID = slot;
    return &r;
}

using validacion::PostaPendiente;

// The common scheme of the table readers; `fila` reads one row into its slot
// and tells whether it numbers a line of the map.
struct Lectura
{
    plat::Tabla &t;
    plat::Tabla *lista;
    std::int32_t &cuenta;
    int capacidad;
    // When null, LeeLineaNomAsg sets LineasNomAsg from each row's N column itself.
    std::vector<std::int32_t> *mapa; // null: the row reader sets it
};

// Order matters. The table is opened, pending edits are posted and the list cursor refreshed. An
// empty table returns here unless `siVacia`, leaving the count and map untouched. Otherwise the
// map is cleared and the count reset to 0, then grown by each row reader through Crece. The ID
// column's index is found once. Rows with a null or out-of-range ID are skipped. If two rows share
// an ID, the later one overwrites the slot and its line. The cursor returns to its bookmark before
// Habilita re-enables controls.
void LeeTabla(const Lectura &l, bool siVacia, void (*fila)(int))
{
    if (!l.t.Active()) l.t.Open();
    PostaPendiente(l.t);
    if (l.lista && l.lista->Active()) l.lista->Refresh();
    if (!siVacia && l.t.IsEmpty()) return;
    const plat::Marca marca = l.t.GetBookmark();
    l.t.DisableControls();
    struct Habilita
    {
        plat::Tabla &t;
        ~Habilita() { t.EnableControls(); }
    } habilita{l.t};
    if (l.mapa) Dimensiona(*l.mapa, l.capacidad);
    l.cuenta = 0;
    int linea = 0;
    const int id = l.t.FieldByName(QStringLiteral("ID")).Index();
    for (l.t.First(); !l.t.Eof(); l.t.Next()) {
        const QVariant v = l.t.Fields(id).Value();
        const int slot = v.isNull() ? -1 : v.toInt();
        if (slot < 0 || slot >= l.capacidad) continue;
        fila(slot);
        if (l.mapa) (*l.mapa)[std::size_t(slot)] = ++linea;
    }
    l.t.GotoBookmarkIfValid(marca);
}

} // namespace

// Reads the current row of TablaNomAsg into this slot after zeroing the whole record. The map
// takes the row's N column rather than a running count, and the slot is added to LineasNomAsg even
// when the map is still short.
void LeeLineaNomAsg(int slot)
{
    if (!DataMod || !ListaNomAsg || slot < 0 || slot >= MaxNomAsg) return;
    plat::Tabla &t = DataMod->TablaNomAsg;
    if (!t.Active()) return;
    NomAsgRec &r = ListaNomAsg[slot];
    std::memset(&r, 0, sizeof r);
    r.ID = IdVacio;
    Copia(r.ABREV, t, "ABREV");
    r.ID = slot;
    if (LineasNomAsg.size() < std::size_t(MaxNomAsg)) LineasNomAsg.resize(std::size_t(MaxNomAsg), 0);
    LineasNomAsg[std::size_t(slot)] = Entero(t, "N", 0, limites::kMaxLinea);
    Copia(r.NOMBRE, t, "NOMBRE");
    Copia(r.ABREV8, t, "ABREV8");
    r.POND = std::int8_t(Entero(t, "POND", INT8_MIN, INT8_MAX));
    // Any nonzero value is stored as 1. The loop below also sets it when any used entry names this
    // subject through IdActiv.
    r.ACTIV = Entero(t, "ACTIV") != 0;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i)
        if (ListaAsig && ListaAsig[i].ID != IdVacio && ListaAsig[i].IdActiv == slot) {
            r.ACTIV = 1;
            break;
        }
    // Colours are taken as read, with no range check.
    r.COLORFONDO = Numero(t, "COLORFONDO");
    // A brush style no window has is the plain one, as the data file's
    // reader takes it.
    r.ESTILOFOND = Entero(t, "ESTILOFOND");
    if (r.ESTILOFOND < 0 || r.ESTILOFOND > limites::kMaxEstiloFondo) r.ESTILOFOND = 0;
    r.COLORFUENT = Numero(t, "COLORFUENT");
    Crece(NNomAsg, slot);
    AvisaCambio(Cambio::Datos);
}

// PREF and CUAD are not read here; LeeCondicionesImportadas reads them for teachers, groups and
// rooms.
void LeeLineaProf(int slot)
{
    if (!DataMod) return;
    plat::Tabla &t = DataMod->TablaProf;
    ProfRec *r = Recurso(ListaProf, MaxProf, slot, t);
    if (!r) return;
    Copia(r->NOMBRE, t, "NOMBRE");
    Copia(r->DEPART, t, "DEPART");
    r->MAXHDIA = Entero(t, "MAXHDIA", 0, limites::kMaxHorasDia);
    r->MINHDIA = Entero(t, "MINHDIA", 0, limites::kMaxHorasDia);
    Crece(NProf, slot);
    AvisaCambio(Cambio::Datos);
}

void LeeLineaGrup(int slot)
{
    if (!DataMod) return;
    plat::Tabla &t = DataMod->TablaGrup;
    GrupRec *r = Recurso(ListaGrup, MaxGrup, slot, t);
    if (!r) return;
    // The group writer writes no NOMBRE column, so the field is cleared rather than left from
    // before.
    std::memset(r->NOMBRE, 0, sizeof r->NOMBRE);
    Copia(r->TURNO, t, "TURNO");
    Copia(r->NIVEL, t, "NIVEL");
    Copia(r->CURSO, t, "CURSO");
    Copia(r->GRUPO, t, "GRUPO");
    Copia(r->TUTOR, t, "TUTOR");
    Copia(r->DESCRIP, t, "DESCRIP");
    r->MAXALUM = Entero(t, "MAXALUM", 0, limites::kMaxCapacidad);
    Crece(NGrup, slot);
    AvisaCambio(Cambio::Datos);
}

void LeeLineaAula(int slot)
{
    if (!DataMod) return;
    plat::Tabla &t = DataMod->TablaAula;
    AulaRec *r = Recurso(ListaAula, MaxAula, slot, t);
    if (!r) return;
    std::memset(r->NOMBRE, 0, sizeof r->NOMBRE);
    Copia(r->NOMBRE, t, "NOMBRE");
    Copia(r->EDIFICIO, t, "EDIFICIO");
    r->MAXALUM = Entero(t, "MAXALUM", 0, limites::kMaxCapacidad);
    Crece(NAula, slot);
    AvisaCambio(Cambio::Datos);
}

// Every slot is emptied first, so subject names missing from the table end as IdVacio, and an
// empty table leaves none. Teachers and rooms, by contrast, keep slots their table lacks.
void LeeTablaNomAsg()
{
    if (!DataMod || !ListaNomAsg) return;
    for (int i = 0; i < MaxNomAsg; ++i) {
        std::memset(&ListaNomAsg[i], 0, sizeof ListaNomAsg[i]);
        ListaNomAsg[i].ID = IdVacio;
    }
    // The subject names number their map from their N, in the row reader.
    Dimensiona(LineasNomAsg, MaxNomAsg);
    LeeTabla({DataMod->TablaNomAsg, &DataMod->TablaNomAsgList, NNomAsg, MaxNomAsg, nullptr}, true,
             LeeLineaNomAsg);
    CompruebaNomAsg();
    VDatos().AjustaPanelErrores();
}

void LeeTablaProf()
{
    if (!DataMod || !ListaProf) return;
    LeeTabla({DataMod->TablaProf, &DataMod->TablaProfList, NProf, MaxProf, &LineasProf}, true, LeeLineaProf);
    CompruebaProfGrupAula(QStringLiteral("Prof"), -1);
    VDatos().AjustaPanelErrores();
}

// Returning early also skips the check and the error-panel update, so the groups and panel stay as
// they were.
void LeeTablaGrup()
{
    if (!DataMod || !ListaGrup) return;
    plat::Tabla &t = DataMod->TablaGrup;
    if (!t.Active()) t.Open();
    // An empty table is no reason to forget the groups.
    if (t.IsEmpty()) return;
    LeeTabla({t, &DataMod->TablaGrupList, NGrup, MaxGrup, &LineasGrup}, false, LeeLineaGrup);
    CompruebaProfGrupAula(QStringLiteral("Grup"), -1);
    VDatos().AjustaPanelErrores();
}

void LeeTablaAula()
{
    if (!DataMod || !ListaAula) return;
    LeeTabla({DataMod->TablaAula, &DataMod->TablaAulaList, NAula, MaxAula, &LineasAula}, true, LeeLineaAula);
    CompruebaProfGrupAula(QStringLiteral("Aula"), -1);
    VDatos().AjustaPanelErrores();
}

// Builds the filter that shows a master row's entries: type 1 matches on PROF, type 2 on GRUP,
// type 3 on the room columns, and any other type gives an empty condition. The room "*" matches
// entries that LlenaTablaAsig wrote with AULAN IdVarios.
plat::Condicion CondicionEstructura(int tipo, const QString &abrev, bool maestraVacia)
{
    using plat::Condicion;
    // No abbreviation is four hashes: the empty master shows no entry.
    const QString ninguna = QStringLiteral("####");
    switch (tipo) {
    case 1:
        return Condicion::Igual(QStringLiteral("PROF"), maestraVacia ? ninguna : abrev);
    case 2:
        return Condicion::Igual(QStringLiteral("GRUP"), maestraVacia ? ninguna : abrev);
    case 3: {
        if (maestraVacia) return Condicion::Igual(QStringLiteral("AULA0"), ninguna);
        if (abrev == QLatin1String("*"))
            return Condicion::Igual(QStringLiteral("AULAN"), QString::number(IdVarios));
        // The entries whose only room is this one, in whichever of the five
        // columns it stands.
        Condicion todas;
        // Each term requires one column to equal `abrev` and the other four to be empty, and the
        // five terms are joined by OR. With abrev "B3", a row with only AULA2 = "B3" matches, and
        // one with AULA0 = "B3" and AULA1 = "C1" does not.
        for (int k = 0; k < 5; ++k) {
            Condicion una;
            for (int j = 0; j < 5; ++j) {
                const Condicion c =
                    Condicion::Igual(QStringLiteral("AULA%1").arg(j), j == k ? abrev : QString());
                // The first clause stands alone, since an empty condition cannot be combined.
                una = una.Vacia() ? c : una && c;
            }
            todas = todas.Vacia() ? una : todas || una;
        }
        return todas;
    }
    default:
        return Condicion();
    }
}

// For each entry whose teacher starts with '*' and whose group is valid, makes sure a pool exists
// for its subject name and the group's level and course. If none exists, it fills the first
// IdVacio slot. When no slot is free, it stops adding.
void CompletaAsigProf()
{
    if (!ListaAsig || !ListaAsigProf) return;
    const int entradas = std::min(NAsig, MaxAsig);
    for (int i = 0; i < entradas; ++i) {
        const AsigRec &e = ListaAsig[i];
        // A group pattern (IdVarios) names no level to look a pool up by.
        if (e.PROF[0] != '*' || e.IdGrup < 0 || e.IdGrup >= MaxGrup) continue;
        const GrupRec &g = ListaGrup[e.IdGrup];
        // Only the first 5 characters of the level and 3 of the course are kept, so "BACHILLER"
        // becomes "BACHI".
        const std::string nivel(Texto(g.NIVEL).substr(0, 5)), curso(Texto(g.CURSO).substr(0, 3));
        bool existe = false;
        for (int p = 0; p < std::min(NAsigProf, MaxAsigProf) && !existe; ++p) {
            const AsigProfRec &f = ListaAsigProf[p];
            existe = f.ID != IdVacio && f.IdNomAsg == e.IdNomAsg && Texto(f.NIVEL) == nivel &&
                     Texto(f.CURSO) == curso;
        }
        if (existe) continue;
        int libre = 0;
        while (libre < MaxAsigProf && ListaAsigProf[libre].ID != IdVacio)
            ++libre;
        if (libre >= MaxAsigProf) break;
        AsigProfRec &f = ListaAsigProf[libre];
        f.ID = libre;
        f.IdNomAsg = e.IdNomAsg;
        std::memcpy(f.ASIG, e.ASIG, sizeof f.ASIG);
        // Copied at full width and then ended with a NUL in the last byte.
        f.ASIG[sizeof f.ASIG - 1] = '\0';
        std::memset(f.NIVEL, 0, sizeof f.NIVEL);
        std::memcpy(f.NIVEL, nivel.data(), nivel.size());
        std::memset(f.CURSO, 0, sizeof f.CURSO);
        std::memcpy(f.CURSO, curso.data(), curso.size());
        ++NAsigProf;
    }
    // The count becomes the highest used slot plus one, since new pools may fill holes: used slots
    // 0, 1 and 4 give 5.
    int ultimo = MaxAsigProf - 1;
    while (ultimo >= 0 && ListaAsigProf[ultimo].ID == IdVacio)
        --ultimo;
    NAsigProf = ultimo + 1;
}

int IdDeFila(plat::Tabla &t)
{
    const plat::Campo *c = t.FindField(QStringLiteral("ID"));
    // Gives -1 when the table has no ID column or the current row's ID is null.
    return c && !c->IsNull() ? c->AsInteger() : -1;
}

void EscribeCondicionesFila(plat::Tabla &t, const char *pref, const char *cuad)
{
    const auto [cuad1, cuad2] = PartesCuadro(cuad);
    t.FieldByName(QStringLiteral("PREF")).SetAsAnsi(PrefATexto(pref));
    t.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(cuad1);
    t.FieldByName(QStringLiteral("CUAD2")).SetAsAnsi(cuad2);
}

// The PREF text is padded with NULs to at least kLeidoTextoPref + 1 bytes before TextoAPref parses
// it. For CUAD, a non-empty CUAD2 forces CUAD1 to exactly 200 cells, cut or padded with '.', so
// CUAD2 starts at cell 200. CUAD1 "AB" with CUAD2 "C" gives "AB", then 198 dots, then "C". Cells
// beyond the text stay '.'.
void LeeCondicionesFila(plat::Tabla &t, char *pref, char *cuad)
{
    std::string texto = t.FieldByName(QStringLiteral("PREF")).AsAnsi();
    texto.resize(std::max<std::size_t>(texto.size(), kLeidoTextoPref) + 1, '\0');
    std::memset(pref, 0, kAnchoPref);
    TextoAPref(pref, texto.data());
    std::string codigos = t.FieldByName(QStringLiteral("CUAD1")).AsAnsi();
    const std::string resto = t.FieldByName(QStringLiteral("CUAD2")).AsAnsi();
    if (!resto.empty()) codigos.resize(200, '.');
    codigos += resto;
    std::memset(cuad, '.', kCeldasCuadro);
    std::memcpy(cuad, codigos.data(), std::min<std::size_t>(codigos.size(), kCeldasCuadro));
}

// Reads PREF and CUAD back for every row of the teacher, group, room and entry tables, after their
// other fields. Each walk posts pending edits and returns to its bookmark.
void LeeCondicionesImportadas()
{
    if (!DataMod) return;
    auto recorre = [](plat::Tabla &t, const auto &fila) {
        if (!t.Active()) t.Open();
        PostaPendiente(t);
        const plat::Marca marca = t.GetBookmark();
        t.DisableControls();
        for (t.First(); !t.Eof(); t.Next()) {
            const QVariant id = t.FieldByName(QStringLiteral("ID")).Value();
            if (!id.isNull()) fila(id.toInt());
        }
        t.GotoBookmarkIfValid(marca);
        t.EnableControls();
    };
    const std::tuple<plat::Tabla &, ProfRec *, int> recursos[] = {{DataMod->TablaProf, ListaProf, MaxProf},
                                                                  {DataMod->TablaGrup, ListaGrup, MaxGrup},
                                                                  {DataMod->TablaAula, ListaAula, MaxAula}};
    for (const auto &recurso : recursos) {
        plat::Tabla &t = std::get<0>(recurso);
        ProfRec *const lista = std::get<1>(recurso);
        const int capacidad = std::get<2>(recurso);
        recorre(t, [&](int slot) {
            // Only slots whose record already carries that slot as its ID take the conditions, so
            // rows for slots no reader filled are passed over.
            if (lista && slot >= 0 && slot < capacidad && lista[slot].ID == slot)
                LeeCondicionesFila(t, lista[slot].PREF, lista[slot].CUAD);
        });
    }
    plat::Tabla &asig = DataMod->TablaAsig;
    recorre(asig, [&](int slot) {
        // Entries are found through RegAsig, and free entries are passed over.
        if (AsigRec *a = RegAsig(slot); a && !EntradaLibre(*a)) LeeCondicionesFila(asig, a->PREF, a->CUAD);
    });
}
