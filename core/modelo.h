#pragma once
// The in-memory timetable model: the records of the data set and its
// solution, the fixed-capacity arrays that hold them, the general parameters
// and the flags every part of the program shares.
//
// The records are a file format: the data file stores them raw, so each one
// keeps its exact byte layout (checked below). Fields that held 32-bit
// run-time references (occupancy grids, entry lists, matrices) are kept in
// the records as plain zeros; the grids and lists themselves live beside the
// arrays (OcupProf, OcupGrup, OcupAula, AnexoConex).
//
// A record's slot in its array is its ID; the count of an array is the
// highest slot in use plus one. Arrays are allocated once by ReservaMemoria,
// emptied in place by BorraDatos / BorraSolucion and freed by LiberaMemoria;
// they never grow or move, so pointers into them stay valid for the run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <QString>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// Sentinels and grid sizes

// Empty record; no reference, in any id field.
inline constexpr std::int32_t IdVacio = 29999;
// Undetermined or several: a teacher from a pool, several rooms, an
// abbreviation pattern that matches more than one record.
inline constexpr std::int32_t IdVarios = 29998;

// A grid holds one entry per half-hour slot of the week: 7 days x 20 hours x 2.
inline constexpr int kCeldasCuadro = 280;
// Rooms hold up to ten sessions at once: ten occupancy layers of 280 slots.
inline constexpr int kCapasAula = 10;
// Connection numbers 0 to 999, one slot each.
inline constexpr int kMaxConex = 1000;
// A connection takes at most this many entries less one.
inline constexpr int kMaxAsigConex = 100;
// Ten preference codes of four characters and a terminator.
inline constexpr int kItemsPref = 10;
inline constexpr int kAnchoPref = 41;
// The half sign in Windows-1252 texts of hours.
inline constexpr char kMedia = '\xBD';

// The slot of a day, hour and half: day x NHoras x 2 + hour x 2 + half.
int IndiceCelda(int dia, int hora, int mitad);

// ---------------------------------------------------------------------------
// Records. Texts are NUL-terminated Windows-1252; widths include the
// terminator.

#pragma pack(push, 1)

// A subject name, 124 bytes.
struct NomAsgRec
{
    std::int32_t ID; // slot; IdVacio = empty
    char NOMBRE[81];
    char ABREV[11];          // the key by which entries name the subject
    char ABREV8[11];         // second abbreviation
    std::int8_t POND;        // weighting (new names get 1)
    std::int32_t COLORFONDO; // Windows colour value; above 16777214 = unset
    std::int32_t ESTILOFOND; // brush style 0 to 7
    std::int32_t COLORFUENT; // above 16777214 = unset
    std::int32_t ACTIV;      // 1 when the name serves as an activity
};

// A teacher, a group or a room: one 524-byte layout. Groups use the fields
// of the second part of the union; rooms keep their building in DEPART's
// place (EDIFICIO, one character).
struct ProfRec
{
    std::int32_t ID; // slot; IdVacio = empty
    std::int32_t N;  // line in the data-entry grid
    union {
        char NOMBRE[81]; // teachers and rooms
        struct
        { // groups; bytes 33 to 88 unused
            char TURNO[2];
            char NIVEL[6];
            char CURSO[4];
            char GRUPO[2];
            char TUTOR[11];
        };
    };
    char ABREV[11]; // unique within its kind
    union {
        std::int32_t MAXHDIA; // teachers: maximum hours per day
        std::int32_t MAXALUM; // groups and rooms: maximum pupils
    };
    std::int32_t MINHDIA; // teachers: minimum hours per day
    union {
        char DEPART[81];   // teachers (40 characters)
        char DESCRIP[81];  // groups
        char EDIFICIO[81]; // rooms (1 character)
    };
    char PREF[kAnchoPref];    // ten preference codes; unused codes are zero bytes
    char CUAD[kCeldasCuadro]; // condition grid, one code per slot, "." free
    char Libre510[2];
    std::int32_t RefOcupacion; // written as 0, ignored on reading
    std::int32_t Reservado516;
    std::int32_t Reservado520;
};
using GrupRec = ProfRec;
using AulaRec = ProfRec;

// A subject entry, 520 bytes.
struct AsigRec
{
    std::int32_t ID;  // slot; IdVacio = empty
    char ASIG[11];    // subject abbreviation
    char GRUP[11];    // group abbreviation or pattern
    char PROF[11];    // teacher abbreviation; "*" = a teacher from the pool
    char AULA[5][11]; // AULA0 ... AULA4: room abbreviations or patterns
    char ACTIV[11];   // activity (abbreviation of a subject name)
    char Libre103;
    std::int32_t IdNomAsg; // subject-name slot, IdVacio none
    std::int32_t IdGrup;   // IdVarios = several
    std::int32_t IdProf;   // IdVarios = undetermined (pool)
    std::int32_t IdAula;   // IdVarios = several rooms or a pattern
    std::int32_t IdActiv;  // subject-name slot of the activity
    char EDIFICIO;         // building letter
    char NHORAS[4];        // weekly hours as text, may hold the half sign
    char SESI[29];         // session lengths as text
    std::int16_t NALUM;
    char TIPO;
    char Libre161;
    std::int16_t NCON;              // connection 1 to 999; IdVacio none
    std::int16_t NCONFLEX;          // flexible connection; IdVacio none
    std::uint8_t MarcaFlexVersionD; // carried over from old files; not used
    char Libre167;
    std::int16_t NIVELCON; // level within the flexible connection; IdVacio none
    char SESICON[29];      // session lengths of the connected sessions
    char PREF[kAnchoPref];
    char CUAD[kCeldasCuadro];
};

// The teacher pool of a subject, level and year, 204 bytes.
struct AsigProfRec
{
    std::int32_t ID;
    std::int32_t IdNomAsg;
    char ASIG[11];
    char NIVEL[6];
    char CURSO[4];
    char Libre29[3];
    std::int32_t IdPR[10];        // teacher slot of PR1 ... PR10, IdVacio none
    char PR[10][11];              // PR1 ... PR10
    std::uint8_t NGR[10];         // NGR1 ... NGR10: groups each teacher takes
    std::uint8_t NGRSolucion[10]; // groups given to each teacher by the current solution
    char Libre202[2];
};

// A department line, 564 bytes.
struct AsigDepartRec
{
    std::int32_t ID;
    std::uint8_t MARCA;
    char DEPART[43];
    std::int32_t IdNomAsg;
    char ASIG[11];
    char NIVEL[6];
    char CURSO[4];
    char NHORAS[4];
    char SESI[29];
    char TIPO[2];
    std::int32_t NGRUPOS;
    std::int32_t THORAS;
    char GRUPOS[41];
    std::uint8_t PROFINDET;
    char Libre158[2];
    std::int32_t IdPR[10];
    char PR[10][11];
    char Libre310[2];
    std::int32_t NGR[10];
    char GR[10][21];
    char Libre562[2];
};

// A free text placed in a timetable cell, 148 bytes. One of the three ids
// is set, the other two IdVacio.
struct TextoLibreRec
{
    std::int16_t Celda; // IndiceCelda; -1 = free
    char Libre2[2];
    std::int32_t Prof;
    std::int32_t Grup;
    std::int32_t Aula;
    char Lineas[5][26];
    char Libre146[2];
};

// A session of the stack, 100 bytes.
struct SesionRec
{
    std::int32_t Asig; // subject entry; IdVacio = placeholder of an empty matrix cell
    std::int32_t NomAsg;
    std::int32_t Grup;
    std::int32_t Prof;                // IdVarios = from a pool
    std::int32_t ProfElegido;         // teacher chosen from the pool
    std::int32_t ProfElegidoGuardado; // kept while a move is tried
    std::int32_t Aula;                // IdVarios = several rooms named
    std::int32_t AulaElegida;         // room chosen when Aula is IdVarios
    std::int32_t AulaGuardada;        // kept while a move is tried
    std::int32_t GrupReasig;
    std::int32_t ProfReasig;
    std::int32_t AulaReasig;
    std::int32_t FilaAsigProf; // row of the teacher pool
    std::int32_t SigConectada; // previous member of the ring (the first: the last)
    std::uint8_t Flags;        // kFijada, kMarcada, kEnBusqueda
    char Relleno57[3];
    std::int32_t Inicio;  // start slot; -1 unplaced
    std::int8_t Duracion; // in half-hour slots
    char Relleno65[3];
    std::int32_t NAlum;
    std::uint8_t Tipo; // blank, 'G' or 'B'
    char Relleno73;
    std::int16_t Desplaz;     // offset of its block cell, in hour units
    std::int16_t Parte;       // part within its multi-part session, from 0
    std::int16_t NPartes;     // parts of its session
    std::int16_t GrupoPartes; // shared by the parts of one session; IdVacio single
    std::uint8_t Edificio;
    char Relleno83;
    std::int16_t NCon;
    std::int16_t NConFlex;
    std::int16_t NivelCon;
    std::uint8_t Desagregada; // broken out of its ring by a manual split
    std::int8_t FilaMatriz;
    std::int8_t ColMatriz;
    char Reservado93[3];
    std::int32_t MarcaRegenera; // used only while the placement is carried over
};
inline constexpr std::uint8_t kFijada = 1;
inline constexpr std::uint8_t kMarcada = 2;
inline constexpr std::uint8_t kEnBusqueda = 4;

// The in-memory companion of a subject entry, 56 bytes.
struct AsigAuxRec
{
    std::int32_t Linea;        // 1-based line of the entry in its displayed order
    std::int32_t FilaAsigProf; // teacher-pool row; IdVacio none
    std::int32_t NItems;       // items of the sessions list
    std::int32_t NItemsConex;  // length items of the connection list
    std::int32_t SesSemana;    // sessions per week of the subject for the group
    std::int32_t SesConex;     // sessions of the connection list
    char ListaSes[15];         // lengths in half-hours or '(' ')' '.', ended by 0
    char ListaSesConex[15];
    std::uint8_t MarcaColoca;
    char Relleno55;
};

// A connection slot, 32 bytes. Its entry list and matrix live in AnexoConex.
struct ConexRec
{
    std::int32_t RefAsigs; // written as 0, ignored on reading
    std::int32_t ColorFondo;
    std::int32_t EstiloFondo; // 5 after a reset
    std::int32_t ColorFuente; // 0 after a reset
    std::int32_t Tipo;        // 0 ordinary, 1 flexible, 2 flexible fixed by the user
    std::int32_t RefMatriz;   // always 0
    std::int32_t Filas;
    std::int32_t Columnas;
};

// A cell of a connection matrix, 24 bytes.
struct CeldaConexRec
{
    std::int32_t Asig;     // IdVacio empty
    std::uint8_t Duracion; // one hour unit; 255 empty; block number in the block row
    char Relleno5;
    std::int16_t Parte;       // -1 empty
    std::int16_t NPartes;     // -1 empty
    std::int16_t Desplaz;     // offset from the start of its block, in columns
    std::int16_t NCon;        // IdVacio empty
    std::int16_t GrupoPartes; // IdVacio single part
    std::int32_t Inicio;      // -1
    std::int32_t Sesion;      // -1
};

// The comment of one teacher's, group's or room's timetable, 308 bytes.
struct ComentarioHorarioRec
{
    char Tipo; // 'P' teacher, 'G' group, 'A' room
    char Libre1[3];
    std::int32_t Id; // IdVacio = free record
    char Texto[300];
};

#pragma pack(pop)

static_assert(sizeof(NomAsgRec) == 124);
static_assert(offsetof(NomAsgRec, ABREV) == 85 && offsetof(NomAsgRec, ABREV8) == 96);
static_assert(offsetof(NomAsgRec, POND) == 107 && offsetof(NomAsgRec, COLORFONDO) == 108);
static_assert(offsetof(NomAsgRec, ESTILOFOND) == 112 && offsetof(NomAsgRec, COLORFUENT) == 116);
static_assert(offsetof(NomAsgRec, ACTIV) == 120);

static_assert(sizeof(ProfRec) == 524);
static_assert(offsetof(ProfRec, N) == 4 && offsetof(ProfRec, NOMBRE) == 8 && offsetof(ProfRec, TURNO) == 8);
static_assert(offsetof(ProfRec, NIVEL) == 10 && offsetof(ProfRec, CURSO) == 16);
static_assert(offsetof(ProfRec, GRUPO) == 20 && offsetof(ProfRec, TUTOR) == 22);
static_assert(offsetof(ProfRec, ABREV) == 89 && offsetof(ProfRec, MAXHDIA) == 100);
static_assert(offsetof(ProfRec, MAXALUM) == 100 && offsetof(ProfRec, MINHDIA) == 104);
static_assert(offsetof(ProfRec, DEPART) == 108 && offsetof(ProfRec, EDIFICIO) == 108);
static_assert(offsetof(ProfRec, PREF) == 189 && offsetof(ProfRec, CUAD) == 230);
static_assert(offsetof(ProfRec, RefOcupacion) == 512 && offsetof(ProfRec, Reservado520) == 520);

static_assert(sizeof(AsigRec) == 520);
static_assert(offsetof(AsigRec, ASIG) == 4 && offsetof(AsigRec, GRUP) == 15 && offsetof(AsigRec, PROF) == 26);
static_assert(offsetof(AsigRec, AULA) == 37 && offsetof(AsigRec, ACTIV) == 92);
static_assert(offsetof(AsigRec, IdNomAsg) == 104 && offsetof(AsigRec, IdGrup) == 108);
static_assert(offsetof(AsigRec, IdProf) == 112 && offsetof(AsigRec, IdAula) == 116);
static_assert(offsetof(AsigRec, IdActiv) == 120 && offsetof(AsigRec, EDIFICIO) == 124);
static_assert(offsetof(AsigRec, NHORAS) == 125 && offsetof(AsigRec, SESI) == 129);
static_assert(offsetof(AsigRec, NALUM) == 158 && offsetof(AsigRec, TIPO) == 160);
static_assert(offsetof(AsigRec, NCON) == 162 && offsetof(AsigRec, NCONFLEX) == 164);
static_assert(offsetof(AsigRec, MarcaFlexVersionD) == 166 && offsetof(AsigRec, NIVELCON) == 168);
static_assert(offsetof(AsigRec, SESICON) == 170 && offsetof(AsigRec, PREF) == 199);
static_assert(offsetof(AsigRec, CUAD) == 240);

// Empties an entry's slot. Its preference codes and condition grid live in
// memory only: they stay with the slot whatever the table says.
inline void VaciaAsig(AsigRec &r)
{
    char pref[sizeof r.PREF], cuad[sizeof r.CUAD];
    std::memcpy(pref, r.PREF, sizeof pref);
    std::memcpy(cuad, r.CUAD, sizeof cuad);
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.PREF, pref, sizeof pref);
    std::memcpy(r.CUAD, cuad, sizeof cuad);
    r.ID = r.IdNomAsg = r.IdGrup = r.IdProf = r.IdAula = r.IdActiv = IdVacio;
    r.NCON = r.NCONFLEX = r.NIVELCON = std::int16_t(IdVacio);
}

static_assert(sizeof(AsigProfRec) == 204);
static_assert(offsetof(AsigProfRec, IdNomAsg) == 4 && offsetof(AsigProfRec, ASIG) == 8);
static_assert(offsetof(AsigProfRec, NIVEL) == 19 && offsetof(AsigProfRec, CURSO) == 25);
static_assert(offsetof(AsigProfRec, IdPR) == 32 && offsetof(AsigProfRec, PR) == 72);
static_assert(offsetof(AsigProfRec, NGR) == 182 && offsetof(AsigProfRec, NGRSolucion) == 192);

static_assert(sizeof(AsigDepartRec) == 564);
static_assert(offsetof(AsigDepartRec, MARCA) == 4 && offsetof(AsigDepartRec, DEPART) == 5);
static_assert(offsetof(AsigDepartRec, IdNomAsg) == 48 && offsetof(AsigDepartRec, ASIG) == 52);
static_assert(offsetof(AsigDepartRec, NIVEL) == 63 && offsetof(AsigDepartRec, CURSO) == 69);
static_assert(offsetof(AsigDepartRec, NHORAS) == 73 && offsetof(AsigDepartRec, SESI) == 77);
static_assert(offsetof(AsigDepartRec, TIPO) == 106 && offsetof(AsigDepartRec, NGRUPOS) == 108);
static_assert(offsetof(AsigDepartRec, THORAS) == 112 && offsetof(AsigDepartRec, GRUPOS) == 116);
static_assert(offsetof(AsigDepartRec, PROFINDET) == 157 && offsetof(AsigDepartRec, IdPR) == 160);
static_assert(offsetof(AsigDepartRec, PR) == 200 && offsetof(AsigDepartRec, NGR) == 312);
static_assert(offsetof(AsigDepartRec, GR) == 352);

static_assert(sizeof(TextoLibreRec) == 148);
static_assert(offsetof(TextoLibreRec, Prof) == 4 && offsetof(TextoLibreRec, Grup) == 8);
static_assert(offsetof(TextoLibreRec, Aula) == 12 && offsetof(TextoLibreRec, Lineas) == 16);

static_assert(sizeof(SesionRec) == 100);
static_assert(offsetof(SesionRec, ProfElegido) == 16 && offsetof(SesionRec, AulaReasig) == 44);
static_assert(offsetof(SesionRec, FilaAsigProf) == 48 && offsetof(SesionRec, SigConectada) == 52);
static_assert(offsetof(SesionRec, Flags) == 56 && offsetof(SesionRec, Inicio) == 60);
static_assert(offsetof(SesionRec, Duracion) == 64 && offsetof(SesionRec, NAlum) == 68);
static_assert(offsetof(SesionRec, Tipo) == 72 && offsetof(SesionRec, Desplaz) == 74);
static_assert(offsetof(SesionRec, Parte) == 76 && offsetof(SesionRec, NPartes) == 78);
static_assert(offsetof(SesionRec, GrupoPartes) == 80 && offsetof(SesionRec, Edificio) == 82);
static_assert(offsetof(SesionRec, NCon) == 84 && offsetof(SesionRec, NConFlex) == 86);
static_assert(offsetof(SesionRec, NivelCon) == 88 && offsetof(SesionRec, Desagregada) == 90);
static_assert(offsetof(SesionRec, FilaMatriz) == 91 && offsetof(SesionRec, ColMatriz) == 92);
static_assert(offsetof(SesionRec, MarcaRegenera) == 96);

static_assert(sizeof(AsigAuxRec) == 56);
static_assert(offsetof(AsigAuxRec, ListaSes) == 24 && offsetof(AsigAuxRec, ListaSesConex) == 39);
static_assert(offsetof(AsigAuxRec, MarcaColoca) == 54);

static_assert(sizeof(ConexRec) == 32);
static_assert(offsetof(ConexRec, Tipo) == 16 && offsetof(ConexRec, Filas) == 24);
static_assert(offsetof(ConexRec, Columnas) == 28);

static_assert(sizeof(CeldaConexRec) == 24);
static_assert(offsetof(CeldaConexRec, Duracion) == 4 && offsetof(CeldaConexRec, Parte) == 6);
static_assert(offsetof(CeldaConexRec, NPartes) == 8 && offsetof(CeldaConexRec, Desplaz) == 10);
static_assert(offsetof(CeldaConexRec, NCon) == 12 && offsetof(CeldaConexRec, GrupoPartes) == 14);
static_assert(offsetof(CeldaConexRec, Inicio) == 16 && offsetof(CeldaConexRec, Sesion) == 20);

static_assert(sizeof(ComentarioHorarioRec) == 308);
static_assert(offsetof(ComentarioHorarioRec, Id) == 4 && offsetof(ComentarioHorarioRec, Texto) == 8);

static_assert(std::is_trivially_copyable_v<ProfRec> && std::is_trivially_copyable_v<AsigRec> &&
              std::is_trivially_copyable_v<SesionRec> && std::is_trivially_copyable_v<CeldaConexRec>);

// ---------------------------------------------------------------------------
// Capacities (set by ReservaMemoria; 0 while the model is not allocated)

extern std::int32_t MaxNomAsg;       // 4000
extern std::int32_t MaxGrup;         // 1000
extern std::int32_t MaxProf;         // 1000
extern std::int32_t MaxAula;         // 1000
extern std::int32_t MaxAsig;         // 10000
extern std::int32_t MaxAsigProf;     // 1000
extern std::int32_t MaxAsigDepart;   // 1000
extern std::int32_t MaxSesiones;     // 20000
extern std::int32_t MaxTextosLibres; // 3000

// ---------------------------------------------------------------------------
// The arrays. Indexed directly (0 to capacity - 1) except those reached
// through the Reg... accessors below.

extern NomAsgRec *ListaNomAsg;                    // MaxNomAsg + 5 records
extern GrupRec *ListaGrup;                        // MaxGrup
extern ProfRec *ListaProf;                        // MaxProf
extern AulaRec *ListaAula;                        // MaxAula
extern AsigRec *ListaAsig;                        // MaxAsig + 5; use RegAsig
extern AsigAuxRec *ListaAuxAsig;                  // MaxAsig + 5, made by ReservaAuxAsig; use RegAuxAsig
extern SesionRec *Pila;                           // MaxSesiones + 5; use RegSesion
extern AsigProfRec *ListaAsigProf;                // MaxAsigProf + 5
extern AsigDepartRec *ListaAsigDepart;            // MaxAsigDepart + 5
extern TextoLibreRec *ListaTextosLibres;          // MaxTextosLibres; use RegTextoLibre
extern ConexRec *ListaConex;                      // kMaxConex, slot = connection number
extern ConexRec *ListaConexCopia;                 // the previous arrangement while keys are assigned
extern ComentarioHorarioRec *ComentariosHorarios; // NumComentariosHorarios()
int NumComentariosHorarios();                     // MaxProf + MaxGrup + MaxAula + 2

// The occupancy grids beside the records: for every slot the stack index of
// the session there, or -1. A teacher or group has 280 entries; a room ten
// layers of 280 (layer k at k x 280), filled from layer 0 upwards.
extern std::int32_t *OcupacionProf; // MaxProf x 280
extern std::int32_t *OcupacionGrup; // MaxGrup x 280
extern std::int32_t *OcupacionAula; // MaxAula x 2800
// The rows of each kind's grids made since the model was allocated: from
// the first up to the highest one asked for. A row past them has never been
// written and gets its empty content (-1 everywhere) when first asked for,
// so that the rows of the resources a data set does not have are never
// touched (a room's ten layers make the rooms' grids 11 MB), nor emptied.
extern std::int32_t FilasOcupProf, FilasOcupGrup, FilasOcupAula;
// Makes the rows of the kind's grids up to `indice`: -1 in every entry.
void HazFilasOcupacion(std::int32_t *grids, std::int32_t &filas, int indice, int entradasFila);
// The grid of one record; none outside 0 .. capacity - 1.
// Inline: the search asks for them at every candidate slot.
inline std::int32_t *OcupProf(int indice)
{
    if (!OcupacionProf || indice < 0 || indice >= MaxProf) return nullptr;
    if (indice >= FilasOcupProf) [[unlikely]]
        HazFilasOcupacion(OcupacionProf, FilasOcupProf, indice, kCeldasCuadro);
    return OcupacionProf + std::size_t(indice) * kCeldasCuadro;
}
inline std::int32_t *OcupGrup(int indice)
{
    if (!OcupacionGrup || indice < 0 || indice >= MaxGrup) return nullptr;
    if (indice >= FilasOcupGrup) [[unlikely]]
        HazFilasOcupacion(OcupacionGrup, FilasOcupGrup, indice, kCeldasCuadro);
    return OcupacionGrup + std::size_t(indice) * kCeldasCuadro;
}
inline std::int32_t *OcupAula(int indice)
{
    if (!OcupacionAula || indice < 0 || indice >= MaxAula) return nullptr;
    if (indice >= FilasOcupAula) [[unlikely]]
        HazFilasOcupacion(OcupacionAula, FilasOcupAula, indice, kCeldasCuadro * kCapasAula);
    return OcupacionAula + std::size_t(indice) * kCeldasCuadro * kCapasAula;
}
// The grid of row `indice` of ListaProf, ListaGrup or ListaAula, chosen by
// the table; none for any other table or an index outside its capacity.
std::int32_t *Ocupacion(const ProfRec *tabla, int indice);
// The capacity of ListaProf, ListaGrup or ListaAula; -1 for any other table.
inline int CapacidadTabla(const ProfRec *tabla)
{
    if (!tabla) return -1;
    if (tabla == ListaProf) return MaxProf;
    if (tabla == ListaGrup) return MaxGrup;
    if (tabla == ListaAula) return MaxAula;
    return -1;
}

// The entry list and the matrix of a connection slot, beside its ConexRec.
struct ConexAnexo
{
    std::vector<std::int32_t> Asigs;   // entry indices in entry order, ended by -1
    std::vector<CeldaConexRec> Matriz; // (rows + 1) x columns + 1 cells; empty: none
    void Libera();
};
extern ConexAnexo *AnexoConex;      // kMaxConex, beside ListaConex
extern ConexAnexo *AnexoConexCopia; // kMaxConex, beside ListaConexCopia

// Comments of the data set and of the solution (20 lines of 60 characters)
// and of the timetable being shown.
extern char ComentarioDatos[1200];
extern char ComentarioSolucion[1200];
extern char ComentarioHorario[300];

// 24 Windows colour values (0x00BBGGRR).
extern std::int32_t Paleta[24];

// ---------------------------------------------------------------------------
// Counts

extern std::int32_t NNomAsg, NGrup, NProf, NAula, NAsig, NAsigProf, NAsigDepart, NTextosLibres;
// Index of the last session of Pila: loops run from 0 to it inclusive.
extern std::int32_t UltimaSesion;
// The count of the array BuscaAbrev searches; every caller sets it first.
extern std::int32_t *NBuscaAbrev;

// ---------------------------------------------------------------------------
// General parameters (data-file header; the numeric ones also in the
// configuration files)

extern std::int32_t NDias;    // 1 to 7, default 5
extern std::int32_t NHoras;   // 1 to 20, default 6
extern std::int32_t MaxHoras; // default maximum teaching hours per day of a new teacher: 5
extern std::int32_t MinHoras; // default minimum: 2
extern std::int32_t Corte1, Corte2, Corte3, Corte4, Corte5, Corte6; // breaks in hours, 0 none
extern std::int32_t MediasHoras;     // durations and places counted in half hours
extern std::int32_t SesionesEnMitad; // sessions may start in the middle of an hour
extern std::int32_t PrGrAs;          // the teacher/group/subject cross table is in use
extern std::int32_t ProfIndet;       // entries may have an undetermined teacher
extern std::int32_t AulaIndet;       // entries may have an undetermined room
extern std::int32_t ConexFlex;       // flexible connections are in use
extern std::int32_t MacrosPref;      // preference codes are in use
extern std::int32_t NoNuevosNombres; // no names, teachers, groups or rooms may be added
// Blocks of a day and their limits in half-slots (-1 unused).
extern std::int32_t NBloques;
extern std::int32_t LimitesBloque[10];
// The blocks the breaks cut a day of `horas` hours into, rebuilt whenever the
// breaks or the hours change, whoever changes them (a data file read, the
// general parameters, an hour inserted or deleted): LimitesBloque holds 0,
// each break in use (Corte1 to Corte6 above 0) times 2 in order, then `horas`
// times 2, also without breaks, so that a day without breaks is one block
// from 0 to its end; -1 in the rest. NBloques = breaks in use + 1.
void CalculaBloques(int horas);

// ---------------------------------------------------------------------------
// Flags

extern std::uint8_t DatosCargados;      // a data set is loaded
extern std::uint8_t HaySolucion;        // a solution is in memory
extern std::uint8_t SolucionModificada; // the solution changed since the last write
extern std::uint8_t SolucionDesdeCero;  // the solution was just built from scratch (1)
extern std::uint8_t ReorganizarAutomat; // reorganise automatically (1)
extern std::uint8_t SincroActivo;       // state of the check box CBSincro (1)
extern std::uint8_t DatosModificados;   // the data changed since the last write
extern std::uint8_t EventosDatos;       // data-window events and checks enabled (1)
extern std::uint8_t ClavesPendientes;   // names must be resolved to ids again (1)
extern std::int32_t HayErrores;         // the errors table holds errors
extern std::int32_t Regenerado;         // the sessions are up to date with the data
// The data set was read from an autosave copy and has not been written to a
// data file since: the copy is no file the user chose to keep it in.
extern std::uint8_t DatosDeRespaldo;

// Current session, current free text, session and free text shown in the
// information panel; -1 none.
extern std::int32_t Edicion[4];

// ---------------------------------------------------------------------------
// Names and paths. The program folder is plat::DirPrograma().

extern double MinutosRespaldo; // autosave interval, 10
extern QString NombreRespaldo; // autosave file name without extension, "RESPALDO"
extern QString ArchivoDatos;   // full path of the current data file
extern QString UnidadDatos, DirDatos, NombreDatos, ExtDatos; // its parts (TMainForm::PonTitulo)
extern QString UltimoDir;                                    // folder of the last data file
extern QString NombreIdioma;                                 // language, "Castellano"
extern QString PlantillaActual;                              // the selected template set

// Names read from files are taken only as plain file names (no folder, no
// drive, within the field's width, Windows-1252 letters only); otherwise the
// current value stays and the result is false. An empty template set means none and is accepted.
bool FijaNombreRespaldo(const QString &nombre);
bool FijaNombreIdioma(const QString &nombre);
bool FijaPlantillaActual(const QString &nombre);

// ---------------------------------------------------------------------------
// Allocation and reset

// Allocates the model at its capacities and resets it (general parameters to
// their defaults, then BorraDatos). 1, or 0 when memory ran out: whatever was
// allocated is freed again.
int ReservaMemoria();
// The week of a new data set: 5 days of 6 hours, no breaks, 2 to 5 hours of
// a subject a day.
void SemanaPorDefecto();
// Frees the model; the capacities become 0.
void LiberaMemoria();
// Empties the data set in place, the connections included; the data set is
// no longer one read from an autosave copy.
void BorraDatos();
// Empties the solution: occupancy, sessions, pool counters, editing state,
// and the free texts when `textos` is non-zero.
void BorraSolucion(int textos);
// Zeroes every AsigAuxRec when the companion array exists.
void BorraAuxAsig();
// The companion array is made on first use by the key assignment: 1 when it
// exists afterwards (zeroed when new), 0 when memory ran out.
int ReservaAuxAsig();
void LiberaAuxAsig();

// Counters that move on when the model is emptied, so that what another
// layer derives from it and keeps (the generator's run tables and
// measurements) can tell that it is stale: EpocaDatos with every BorraDatos
// (a data set read, created or emptied), EpocaSolucion with every BorraDatos
// and BorraSolucion.
extern std::uint32_t EpocaDatos;
extern std::uint32_t EpocaSolucion;

// For tests: the n-th allocation from now on fails (0: none fails).
void FallaReservaPrueba(int n);

// ---------------------------------------------------------------------------
// Accessors: none (nullptr) below 0, at or beyond the capacity (not the
// count), or while the array does not exist.

// Inline: the search asks for them at every step of a ring walk.
inline AsigRec *RegAsig(int i)
{
    return ListaAsig && i >= 0 && i < MaxAsig ? &ListaAsig[i] : nullptr;
}
inline SesionRec *RegSesion(int i)
{
    return Pila && i >= 0 && i < MaxSesiones ? &Pila[i] : nullptr;
}
inline AsigAuxRec *RegAuxAsig(int i)
{
    return ListaAuxAsig && i >= 0 && i < MaxAsig ? &ListaAuxAsig[i] : nullptr;
}
TextoLibreRec *RegTextoLibre(int i);
// Cell (fila, col) of connection k's matrix; the row equal to the slot's
// rows is the block row. None when the slot has no matrix, the row is below
// 0 or above the rows, or the column is outside 0 .. columns - 1. Inline:
// the key assignment asks it of every cell of every matrix.
inline CeldaConexRec *RegCeldaConex(int k, int fila, int col)
{
    if (k < 0 || k >= kMaxConex || !ListaConex || !AnexoConex) return nullptr;
    std::vector<CeldaConexRec> &m = AnexoConex[k].Matriz;
    const ConexRec &c = ListaConex[k];
    if (m.empty() || fila < 0 || fila > c.Filas || col < 0 || col >= c.Columnas) return nullptr;
    // Rows and columns may come from a damaged file: never past the cells held.
    const std::size_t n = std::size_t(fila) * std::size_t(c.Columnas) + std::size_t(col);
    return n < m.size() ? &m[n] : nullptr;
}

// The matrix row and column of every session as integers. The record keeps
// only their low byte (FilaMatriz, ColMatriz: the data file's layout), which
// cannot tell column 130 from -126; the whole values live beside Pila. Set
// them through FijaCeldaMatriz. A record whose byte no longer agrees with the
// value kept (written or copied as raw bytes, as a file reader does) reads as
// its byte: code that copies whole SesionRec records calls FijaCeldaMatriz
// for the copy with the values of the original.
int FilaMatriz(int s); // -1 outside the stack
int ColMatriz(int s);
void FijaCeldaMatriz(int s, int fila, int col);

// Palette entry i mod 23 (the 24th is never returned); i >= 0.
std::int32_t ColorPaleta(int i);

// Empty forms of the records, as the resets write them.
void VaciaSesion(SesionRec &s);
// A subject entry's slot freed or taken again: every byte zero, no ids, no
// connection, no preference codes, a free condition grid (".").
void VaciaEntrada(AsigRec &a);
// The one test of a free entry slot.
inline bool EntradaLibre(const AsigRec &a)
{
    return a.ID == IdVacio;
}
void VaciaTextoLibre(TextoLibreRec &t);
void IniciaCeldaConex(CeldaConexRec &c);

// Clears every free text that lies outside the days and hours in use or on a
// cell that a session of its teacher, group or room occupies (the first layer
// for rooms); each clearing marks the solution modified.
void LimpiaTextosLibres();
