/*
 * Holds the whole in-memory model as globals: capacities, counts, record arrays, occupancy grids,
 * week layout, state flags and comments. ReservaMemoria must run before anything indexes the
 * arrays; it sets the capacities, carves the plain record arrays from one zeroed 64 MiB block and
 * gives the rest their own heap arrays, then writes empty records through BorraDatos and
 * BorraSolucion. BorraDatos resets the data set, and BorraSolucion resets only the timetable built
 * on it. LiberaMemoria frees everything and zeroes the capacities and counts. A session's matrix
 * cell is kept twice: in small fields of its record and at full width in a side array, and its
 * accessors reconcile the two.
 */
#include "core/modelo.h"

#include "core/error.h"
#include "platform/codepage.h"
#include "platform/memoria.h"
#include "platform/rutas.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

// Capacities stay 0 until ReservaMemoria sets them and return to 0 in LiberaMemoria, so every loop
// bounded by them does nothing while no arrays exist.
std::int32_t MaxNomAsg = 0, MaxGrup = 0, MaxProf = 0, MaxAula = 0, MaxAsig = 0, MaxAsigProf = 0,
             MaxAsigDepart = 0, MaxSesiones = 0, MaxTextosLibres = 0;

NomAsgRec *ListaNomAsg = nullptr;
GrupRec *ListaGrup = nullptr;
ProfRec *ListaProf = nullptr;
AulaRec *ListaAula = nullptr;
AsigRec *ListaAsig = nullptr;
AsigAuxRec *ListaAuxAsig = nullptr;
SesionRec *Pila = nullptr;
// Row and column of each session's matrix cell, two ints per session.
static std::int32_t *CeldaMatrizPila = nullptr;
AsigProfRec *ListaAsigProf = nullptr;
AsigDepartRec *ListaAsigDepart = nullptr;
TextoLibreRec *ListaTextosLibres = nullptr;
ConexRec *ListaConex = nullptr;
ConexRec *ListaConexCopia = nullptr;
ComentarioHorarioRec *ComentariosHorarios = nullptr;
// Each teacher or group row has kCeldasCuadro ints, and each room row has that many times
// kCapasAula; -1 marks a free cell. The FilasOcup counters say how many leading rows have been
// emptied so far, and only those rows are touched when the grids are cleared.
std::int32_t *OcupacionProf = nullptr;
std::int32_t *OcupacionGrup = nullptr;
std::int32_t *OcupacionAula = nullptr;
std::int32_t FilasOcupProf = 0, FilasOcupGrup = 0, FilasOcupAula = 0;
ConexAnexo *AnexoConex = nullptr;
ConexAnexo *AnexoConexCopia = nullptr;

char ComentarioDatos[1200];
char ComentarioSolucion[1200];
char ComentarioHorario[300];

std::int32_t NNomAsg = 0, NGrup = 0, NProf = 0, NAula = 0, NAsig = 0, NAsigProf = 0, NAsigDepart = 0,
             NTextosLibres = 0;
std::int32_t UltimaSesion = 0;
// Null except while lectura::Busca points it at its count of records read so far, for the duration
// of one lookup.
std::int32_t *NBuscaAbrev = nullptr;

// Matches SemanaPorDefecto: 5 days of 6 hours.
std::int32_t NDias = 5, NHoras = 6, MaxHoras = 5, MinHoras = 2;
std::int32_t Corte1 = 0, Corte2 = 0, Corte3 = 0, Corte4 = 0, Corte5 = 0, Corte6 = 0;
std::int32_t MediasHoras = 0, SesionesEnMitad = 0, PrGrAs = 0, ProfIndet = 0, AulaIndet = 0, ConexFlex = 0,
             MacrosPref = 0, NoNuevosNombres = 0;
std::int32_t NBloques = 1;
// Limits are in half hours: {0, 12} is one block covering a day of 6 hours, and -1 marks unused
// slots.
std::int32_t LimitesBloque[10] = {0, 12, -1, -1, -1, -1, -1, -1, -1, -1};

std::uint8_t DatosCargados = 0, HaySolucion = 0, SolucionModificada = 0, SolucionDesdeCero = 1,
             ReorganizarAutomat = 1, SincroActivo = 1, DatosModificados = 0, EventosDatos = 1,
             ClavesPendientes = 1, DatosDeRespaldo = 0;
std::int32_t HayErrores = 0, Regenerado = 0;
// Reset to all -1 by each BorraSolucion.
std::int32_t Edicion[4] = {-1, -1, -1, -1};
// BorraDatos advances both counters and BorraSolucion advances the second, so anything stamped
// with an older value belongs to a data set or solution that has gone.
std::uint32_t EpocaDatos = 0, EpocaSolucion = 0;

double MinutosRespaldo = 10;
QString NombreRespaldo = QStringLiteral("RESPALDO");
QString ArchivoDatos, UnidadDatos, DirDatos, NombreDatos, ExtDatos, UltimoDir;
QString NombreIdioma = QStringLiteral("Castellano");
QString PlantillaActual;

namespace {

// (red, green, blue) of the palette, in its order.
constexpr std::uint8_t kPaletaRGB[24][3] = {
    {32, 32, 255},   {64, 64, 255},   {96, 96, 255},   {128, 128, 255}, {0, 255, 0},     {0, 223, 0},
    {0, 191, 0},     {0, 159, 0},     {255, 32, 32},   {255, 64, 64},   {255, 96, 96},   {255, 128, 128},
    {0, 255, 255},   {64, 255, 255},  {128, 255, 255}, {192, 255, 255}, {255, 255, 0},   {255, 255, 64},
    {255, 255, 128}, {255, 255, 192}, {255, 0, 255},   {255, 64, 255},  {255, 128, 255}, {255, 192, 255}};

// Red goes in the low byte: entry 0, {32, 32, 255}, gives 32 + (32 << 8) + (255 << 16) = 16719904.
constexpr std::int32_t ColorRGB(int i)
{
    return kPaletaRGB[i][0] | (kPaletaRGB[i][1] << 8) | (kPaletaRGB[i][2] << 16);
}

// Test hook set by FallaReservaPrueba: with n > 0, the n-th following call to Nuevo returns null
// and later calls succeed. For example, n = 3 lets two calls through and fails the third.
int reservasHastaFallo = 0;

// The arrays of plain records of the model are cut from one block of zeroed
// memory (plat::ReservaCeros), which every start then writes with the empty
// records: what the capacities need fits with room to spare; an array that
// does not fit is allocated on its own.
struct BloqueModelo
{
    static constexpr std::size_t kTam = std::size_t(64) << 20;
    char *base = nullptr;
    std::size_t usado = 0;

    // Lets Borra tell arrays carved from the block apart from heap arrays; it answers false once
    // base is null.
    bool Contiene(const void *p) const
    {
        const char *c = static_cast<const char *>(p);
        return base && c >= base && c < base + kTam;
    }
    // When the reservation gives no base, Nuevo sends every array to the heap.
    void Reserva()
    {
        base = static_cast<char *>(plat::ReservaCeros(kTam));
        usado = 0;
    }
    void Libera()
    {
        plat::LiberaCeros(base, kTam);
        base = nullptr;
        usado = 0;
    }
} gBloque;

// Only types that need no constructor or destructor are cut from the block, because nothing ever
// runs those on block memory. Each array starts on a 64-byte boundary: with 100 bytes used, the
// next one starts at 128. The fit test divides the free space by the element size instead of
// multiplying n, so a huge n cannot overflow.
template <class T> T *Nuevo(std::size_t n)
{
    if (reservasHastaFallo > 0 && --reservasHastaFallo == 0) return nullptr;
    if constexpr (std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>) {
        constexpr std::size_t kLinea = 64;
        const std::size_t desde = (gBloque.usado + kLinea - 1) / kLinea * kLinea;
        if (gBloque.base && n <= (BloqueModelo::kTam - desde) / sizeof(T)) {
            gBloque.usado = desde + n * sizeof(T);
            return reinterpret_cast<T *>(gBloque.base + desde);
        }
    }
    // The trailing () value-initialises the array, which zeroes plain types; nothrow makes a
    // failure come back as null, which ReservaMemoria checks.
    return new (std::nothrow) T[n]();
}

// Block arrays are never deleted one by one; delete[] of a null pointer does nothing, so freeing
// twice is harmless.
template <class T> void Borra(T *&p)
{
    // What the block holds goes with it.
    if (!gBloque.Contiene(p)) delete[] p;
    p = nullptr;
}

// Empties the rows of a kind's grids made so far: -1 is every byte 0xFF, so
// the grids are emptied as the bytes they are.
void VaciaFilas(std::int32_t *grids, std::int32_t filas, int entradasFila)
{
    // Writing 0xFF into every byte makes each int32 equal to -1, the free mark.
    if (grids && filas > 0)
        std::memset(grids, 0xFF, std::size_t(filas) * std::size_t(entradasFila) * sizeof(std::int32_t));
}

void VaciaOcupaciones()
{
    VaciaFilas(OcupacionProf, FilasOcupProf, kCeldasCuadro);
    VaciaFilas(OcupacionGrup, FilasOcupGrup, kCeldasCuadro);
    // Room rows hold kCapasAula layers each.
    VaciaFilas(OcupacionAula, FilasOcupAula, kCeldasCuadro * kCapasAula);
}

// Empty teacher, group or room: zero bytes, ID set to IdVacio to mark a free slot, and every grid
// cell '.', the free condition code.
void VaciaRecurso(ProfRec &r)
{
    std::memset(&r, 0, sizeof r);
    r.ID = IdVacio;
    std::memset(r.CUAD, '.', sizeof r.CUAD);
}

// ancho counts the terminating NUL, so ancho 41 admits 40 bytes of text.
bool NombreEnCampo(const QString &nombre, std::size_t ancho)
{
    // Kept in Windows-1252: a letter it has no byte for would name another
    // file when read back.
    return plat::EsNombrePlano(nombre) && plat::FueraDeAnsi(nombre).isEmpty() &&
           plat::AAnsi(nombre).size() < ancho;
}

} // namespace

// A mutable copy of the palette; BorraDatos restores it from kPaletaRGB.
std::int32_t Paleta[24] = {ColorRGB(0),  ColorRGB(1),  ColorRGB(2),  ColorRGB(3),  ColorRGB(4),
                           ColorRGB(5),  ColorRGB(6),  ColorRGB(7),  ColorRGB(8),  ColorRGB(9),
                           ColorRGB(10), ColorRGB(11), ColorRGB(12), ColorRGB(13), ColorRGB(14),
                           ColorRGB(15), ColorRGB(16), ColorRGB(17), ColorRGB(18), ColorRGB(19),
                           ColorRGB(20), ColorRGB(21), ColorRGB(22), ColorRGB(23)};

// Two halves per hour: with NHoras 6, day 1, hour 2, second half gives 1*12 + 2*2 + 1 = 17.
int IndiceCelda(int dia, int hora, int mitad)
{
    return dia * NHoras * 2 + hora * 2 + mitad;
}

// Swapping with empty vectors releases their storage; clear would keep the capacity.
void ConexAnexo::Libera()
{
    std::vector<std::int32_t>().swap(Asigs);
    std::vector<CeldaConexRec>().swap(Matriz);
}

int NumComentariosHorarios()
{
    // One comment per teacher, group and room, plus two more; the result is 0 before allocation,
    // so loops over it do nothing.
    return ComentariosHorarios ? MaxProf + MaxGrup + MaxAula + 2 : 0;
}

// Grows the emptied rows lazily up to `indice`: with filas 2 and indice 4, rows 2 to 4 are set to
// -1 and filas becomes 5. The caller must keep indice below the table's capacity.
void HazFilasOcupacion(std::int32_t *grids, std::int32_t &filas, int indice, int entradasFila)
{
    if (indice < filas) return;
    std::fill(grids + std::size_t(filas) * std::size_t(entradasFila),
              grids + (std::size_t(indice) + 1) * std::size_t(entradasFila), -1);
    filas = indice + 1;
}

// The table is recognised by its address; any table other than the three lists gives null.
std::int32_t *Ocupacion(const ProfRec *tabla, int indice)
{
    if (!tabla) return nullptr;
    if (tabla == ListaProf) return OcupProf(indice);
    if (tabla == ListaGrup) return OcupGrup(indice);
    if (tabla == ListaAula) return OcupAula(indice);
    return nullptr;
}

bool FijaNombreRespaldo(const QString &nombre)
{
    if (!NombreEnCampo(nombre, 256)) return false;
    NombreRespaldo = nombre;
    return true;
}

bool FijaNombreIdioma(const QString &nombre)
{
    if (!NombreEnCampo(nombre, 41)) return false;
    NombreIdioma = nombre;
    return true;
}

bool FijaPlantillaActual(const QString &nombre)
{
    // An empty name is accepted and clears the template.
    if (!nombre.isEmpty() && !NombreEnCampo(nombre, 41)) return false;
    PlantillaActual = nombre;
    return true;
}

void FallaReservaPrueba(int n)
{
    reservasHastaFallo = std::max(n, 0);
}

// Zero or negative breaks are skipped, and at most six are taken, so index NBloques (at most 7)
// holds the day's end within the 10 slots. For example, Corte1 3, Corte2 5 and horas 8 give {0, 6,
// 10, 16} with NBloques 3.
void CalculaBloques(int horas)
{
    std::fill(std::begin(LimitesBloque), std::end(LimitesBloque), -1);
    LimitesBloque[0] = 0;
    NBloques = 1;
    // A break read from a damaged file may be any number: a limit past the
    // longest day says as much as a larger one.
    constexpr std::int32_t kHorasDia = 20;
    for (std::int32_t c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c > 0) LimitesBloque[NBloques++] = std::min(c, kHorasDia) * 2;
    LimitesBloque[NBloques] = std::clamp(horas, 0, kHorasDia) * 2;
}

void SemanaPorDefecto()
{
    NDias = 5;
    NHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    CalculaBloques(NHoras);
    MaxHoras = 5;
    MinHoras = 2;
}

// Returns 1 with every array allocated and emptied, or 0 with everything freed again.
int ReservaMemoria()
{
    // A second call starts again from nothing rather than leak the first model.
    LiberaMemoria();
    gBloque.Reserva();
    // Fresh grids have no emptied rows yet.
    FilasOcupProf = FilasOcupGrup = FilasOcupAula = 0;

    MaxNomAsg = 4000;
    MaxGrup = MaxProf = MaxAula = 1000;
    MaxAsig = 10000;
    MaxAsigProf = MaxAsigDepart = 1000;
    MaxSesiones = 20000;
    MaxTextosLibres = 3000;

    // The chain stops at the first null, and LiberaMemoria has already nulled the pointers after
    // it. ConexAnexo holds vectors, so its arrays come from the heap rather than the block. The
    // capacities must be set first, because BorraDatos and BorraSolucion loop over them.
    const bool hecho =
        (ListaAsig = Nuevo<AsigRec>(MaxAsig + 5)) && (Pila = Nuevo<SesionRec>(MaxSesiones + 5)) &&
        (CeldaMatrizPila = Nuevo<std::int32_t>(std::size_t(MaxSesiones + 5) * 2)) &&
        (ListaAsigProf = Nuevo<AsigProfRec>(MaxAsigProf + 5)) &&
        (ListaAsigDepart = Nuevo<AsigDepartRec>(MaxAsigDepart + 5)) &&
        (ListaNomAsg = Nuevo<NomAsgRec>(MaxNomAsg + 5)) && (ListaProf = Nuevo<ProfRec>(MaxProf)) &&
        (OcupacionProf = Nuevo<std::int32_t>(std::size_t(MaxProf) * kCeldasCuadro)) &&
        (ListaGrup = Nuevo<GrupRec>(MaxGrup)) &&
        (OcupacionGrup = Nuevo<std::int32_t>(std::size_t(MaxGrup) * kCeldasCuadro)) &&
        (ListaAula = Nuevo<AulaRec>(MaxAula)) &&
        (OcupacionAula = Nuevo<std::int32_t>(std::size_t(MaxAula) * kCeldasCuadro * kCapasAula)) &&
        (ListaTextosLibres = Nuevo<TextoLibreRec>(MaxTextosLibres)) &&
        (ListaConex = Nuevo<ConexRec>(kMaxConex)) && (ListaConexCopia = Nuevo<ConexRec>(kMaxConex)) &&
        (AnexoConex = Nuevo<ConexAnexo>(kMaxConex)) && (AnexoConexCopia = Nuevo<ConexAnexo>(kMaxConex)) &&
        (ComentariosHorarios = Nuevo<ComentarioHorarioRec>(MaxProf + MaxGrup + MaxAula + 2));
    if (!hecho) {
        LiberaMemoria();
        return 0;
    }

    SemanaPorDefecto();
    BorraDatos();
    // The freshly allocated stack and free texts are zero bytes, which would
    // read as sessions of entry 0 and texts at slot 0: start them empty.
    BorraSolucion(1);
    return 1;
}

// Every Borra call runs before the block is released, because Contiene needs the block's base to
// keep block arrays away from delete[].
void LiberaMemoria()
{
    Borra(ListaAsig);
    Borra(Pila);
    Borra(CeldaMatrizPila);
    Borra(ListaAsigProf);
    Borra(ListaAsigDepart);
    Borra(ListaNomAsg);
    Borra(ListaProf);
    Borra(OcupacionProf);
    Borra(ListaGrup);
    Borra(OcupacionGrup);
    Borra(ListaAula);
    Borra(OcupacionAula);
    Borra(ListaTextosLibres);
    Borra(AnexoConex); // the entry lists and matrices go with their slots
    Borra(AnexoConexCopia);
    Borra(ListaConex);
    Borra(ListaConexCopia);
    Borra(ComentariosHorarios);
    Borra(ListaAuxAsig);
    gBloque.Libera();
    FilasOcupProf = FilasOcupGrup = FilasOcupAula = 0;
    // Nothing may index the freed arrays: every capacity and count is 0.
    MaxNomAsg = MaxGrup = MaxProf = MaxAula = MaxAsig = MaxAsigProf = MaxAsigDepart = MaxSesiones =
        MaxTextosLibres = 0;
    NNomAsg = NGrup = NProf = NAula = NAsig = NAsigProf = NAsigDepart = NTextosLibres = 0;
    UltimaSesion = 0;
}

// Every slot is written with its empty record (ID IdVacio) rather than left as zero bytes. Each
// loop checks its array, so this is harmless before allocation.
void BorraDatos()
{
    // What the generator measured and kept belongs to the data set that goes.
    ++EpocaDatos;
    ++EpocaSolucion;
    // The data set that comes is no autosave copy unless its reader says so,
    // nor are its entries in error until a check finds them (the window
    // offers their filter meanwhile).
    DatosDeRespaldo = 0;
    HayErroresAsig = 0;
    for (int i = 0; ListaNomAsg && i < MaxNomAsg; ++i) {
        std::memset(&ListaNomAsg[i], 0, sizeof(NomAsgRec));
        ListaNomAsg[i].ID = IdVacio;
    }
    for (int i = 0; ListaProf && i < MaxProf; ++i)
        VaciaRecurso(ListaProf[i]);
    for (int i = 0; ListaGrup && i < MaxGrup; ++i)
        VaciaRecurso(ListaGrup[i]);
    for (int i = 0; ListaAula && i < MaxAula; ++i)
        VaciaRecurso(ListaAula[i]);
    VaciaOcupaciones();

    for (int i = 0; ListaAsigProf && i < MaxAsigProf; ++i) {
        AsigProfRec &r = ListaAsigProf[i];
        std::memset(&r, 0, sizeof r);
        r.ID = r.IdNomAsg = IdVacio;
        std::fill_n(r.IdPR, 10, IdVacio);
    }
    for (int i = 0; ListaAsigDepart && i < MaxAsigDepart; ++i) {
        AsigDepartRec &r = ListaAsigDepart[i];
        std::memset(&r, 0, sizeof r);
        r.ID = r.IdNomAsg = IdVacio;
        std::fill_n(r.IdPR, 10, IdVacio);
    }
    for (int i = 0; ListaAsig && i < MaxAsig; ++i)
        VaciaEntrada(ListaAsig[i]);

    std::memset(ComentarioDatos, 0, sizeof ComentarioDatos);
    std::memset(ComentarioSolucion, 0, sizeof ComentarioSolucion);
    // Bounded by NumComentariosHorarios, so nothing is touched when the comments are not
    // allocated.
    for (int i = 0; i < NumComentariosHorarios(); ++i) {
        std::memset(&ComentariosHorarios[i], 0, sizeof(ComentarioHorarioRec));
        ComentariosHorarios[i].Id = IdVacio;
    }

    for (int i = 0; i < 24; ++i)
        Paleta[i] = ColorRGB(i);

    // The connection slots get default looks: colours cycling through the palette, brush style 5
    // and font colour 0. Their entry lists and matrices are released.
    for (int k = 0; k < kMaxConex; ++k) {
        if (AnexoConex) AnexoConex[k].Libera();
        if (AnexoConexCopia) AnexoConexCopia[k].Libera();
        if (ListaConex) {
            ConexRec &c = ListaConex[k];
            std::memset(&c, 0, sizeof c);
            c.ColorFondo = ColorPaleta(k);
            c.EstiloFondo = 5;
            c.ColorFuente = 0;
        }
    }

    NNomAsg = NGrup = NProf = NAula = NAsig = NAsigProf = NAsigDepart = NTextosLibres = 0;
}

// NCON, NCONFLEX and NIVELCON are 16-bit fields, so they receive IdVacio narrowed to int16.
void VaciaEntrada(AsigRec &a)
{
    std::memset(&a, 0, sizeof a);
    a.ID = a.IdNomAsg = a.IdGrup = a.IdProf = a.IdAula = a.IdActiv = IdVacio;
    a.NCON = a.NCONFLEX = a.NIVELCON = std::int16_t(IdVacio);
    std::memset(a.CUAD, '.', sizeof a.CUAD);
}

// An empty session is part 0 of a single part, with no matrix cell (-1) and every reference set to
// IdVacio.
void VaciaSesion(SesionRec &s)
{
    std::memset(&s, 0, sizeof s);
    s.Asig = s.NomAsg = s.Grup = s.Prof = s.ProfElegido = s.ProfElegidoGuardado = IdVacio;
    s.Aula = s.AulaElegida = s.AulaGuardada = s.GrupReasig = s.ProfReasig = s.AulaReasig = IdVacio;
    s.Parte = 0;
    s.NPartes = 1;
    s.GrupoPartes = s.NCon = s.NConFlex = s.NivelCon = IdVacio;
    s.FilaMatriz = s.ColMatriz = -1;
}

void VaciaTextoLibre(TextoLibreRec &t)
{
    std::memset(&t, 0, sizeof t);
    t.Prof = t.Grup = t.Aula = IdVacio;
    t.Celda = -1;
}

void IniciaCeldaConex(CeldaConexRec &c)
{
    std::memset(&c, 0, sizeof c);
    c.Asig = IdVacio;
    // 255 is the largest value a byte holds, here as the duration of an unused cell.
    c.Duracion = 255;
    c.Parte = c.NPartes = -1;
    c.Desplaz = 0;
    c.NCon = c.GrupoPartes = IdVacio;
    c.Inicio = c.Sesion = -1;
}

namespace {

// Whether the record `id` of a table, in use, has a session at `celda`. Ids
// that name no record in use (IdVarios, beyond the capacity, a deleted
// record whose grid was left behind) name no timetable.
bool Ocupada(const ProfRec *tabla, std::int32_t id, int celda)
{
    // A record whose ID is IdVacio or above is not in use.
    if (!tabla || id < 0 || id >= IdVarios || id >= CapacidadTabla(tabla) || tabla[id].ID >= IdVacio) return false;
    const std::int32_t *o = Ocupacion(tabla, id);
    return o && o[celda] != -1;
}

} // namespace

// Drops each free text whose cell is outside the current week, or whose cell is now taken by a
// session of its teacher, group or room, and marks the solution as modified.
void LimpiaTextosLibres()
{
    // Clamped so that a week larger than the grid cannot point past it.
    const int usadas = std::clamp(NDias * NHoras * 2, 0, kCeldasCuadro);
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibreRec *t = RegTextoLibre(i);
        if (!t || t->Celda == -1) continue;
        const int celda = t->Celda;
        const bool borra = celda < -1 || celda >= usadas || Ocupada(ListaProf, t->Prof, celda) ||
                           Ocupada(ListaGrup, t->Grup, celda) || Ocupada(ListaAula, t->Aula, celda);
        if (borra) {
            VaciaTextoLibre(*t);
            SolucionModificada = 1;
        }
    }
}

// A nonzero `textos` also empties the free texts; the stack is filled from a single empty session.
void BorraSolucion(int textos)
{
    ++EpocaSolucion;
    VaciaOcupaciones();
    SesionRec vacia;
    VaciaSesion(vacia);
    for (int i = 0; Pila && i < MaxSesiones; ++i)
        Pila[i] = vacia;
    // The side array was sized for MaxSesiones + 5 sessions, so it is filled to that full size.
    if (CeldaMatrizPila) std::fill_n(CeldaMatrizPila, std::size_t(MaxSesiones + 5) * 2, -1);
    UltimaSesion = 0;
    for (int i = 0; ListaAsigProf && i < MaxAsigProf; ++i)
        std::memset(ListaAsigProf[i].NGRSolucion, 0, sizeof ListaAsigProf[i].NGRSolucion);
    if (textos)
        for (int i = 0; ListaTextosLibres && i < MaxTextosLibres; ++i)
            VaciaTextoLibre(ListaTextosLibres[i]);
    BorraAuxAsig();
    std::fill_n(Edicion, 4, -1);
}

void BorraAuxAsig()
{
    // Sized as ReservaAuxAsig allocates it: MaxAsig + 5 records.
    if (ListaAuxAsig) std::memset(ListaAuxAsig, 0, sizeof(AsigAuxRec) * std::size_t(MaxAsig + 5));
}

// Allocated on first need and kept until LiberaAuxAsig or LiberaMemoria; it fails with 0 before
// ReservaMemoria has set MaxAsig.
int ReservaAuxAsig()
{
    if (ListaAuxAsig) return 1;
    if (MaxAsig <= 0) return 0;
    ListaAuxAsig = Nuevo<AsigAuxRec>(MaxAsig + 5);
    return ListaAuxAsig ? 1 : 0;
}

void LiberaAuxAsig()
{
    Borra(ListaAuxAsig);
}

// The record keeps only the low byte. The full-width copy wins while its low byte still matches
// the record; otherwise the record was written directly and wins. For example, 300 stored gives
// int8 44, so 300 is returned; if the record was later set to 5, the bytes differ and 5 is
// returned.
int FilaMatriz(int s)
{
    const SesionRec *r = RegSesion(s);
    if (!r) return -1;
    const std::int32_t v = CeldaMatrizPila ? CeldaMatrizPila[2 * s] : r->FilaMatriz;
    return std::int8_t(v) == r->FilaMatriz ? v : r->FilaMatriz;
}

int ColMatriz(int s)
{
    const SesionRec *r = RegSesion(s);
    if (!r) return -1;
    const std::int32_t v = CeldaMatrizPila ? CeldaMatrizPila[2 * s + 1] : r->ColMatriz;
    return std::int8_t(v) == r->ColMatriz ? v : r->ColMatriz;
}

// Writes both copies, so the two accessors agree.
void FijaCeldaMatriz(int s, int fila, int col)
{
    SesionRec *r = RegSesion(s);
    if (!r) return;
    r->FilaMatriz = std::int8_t(fila);
    r->ColMatriz = std::int8_t(col);
    if (CeldaMatrizPila) {
        CeldaMatrizPila[2 * s] = fila;
        CeldaMatrizPila[2 * s + 1] = col;
    }
}

TextoLibreRec *RegTextoLibre(int i)
{
    return ListaTextosLibres && i >= 0 && i < MaxTextosLibres ? &ListaTextosLibres[i] : nullptr;
}

// Any integer maps into range: -1 gives 22, and 24 gives 1.
std::int32_t ColorPaleta(int i)
{
    return Paleta[((i % 23) + 23) % 23];
}
