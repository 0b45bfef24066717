/*
 * Builds a synthetic secondary school in the program's global data model, for the benchmarks. For
 * a chosen profile it makes groups (in the dense profile, classes split into subgroups) and lays
 * out a complete timetable first. Teachers and rooms are then fitted to that timetable, and the
 * result is written into the model's lists and session stack as a placed solution. Constructor
 * holds all the working state. Construye runs the steps in a fixed order, with EscribeModelo last
 * because it reads every earlier result. The demand_ map links the steps: blocks and weeks record
 * specialist-room use hour by hour, and later weeks prefer the hours used least. All randomness
 * comes from azar_, so the same profile and seed give the same school.
 */
#include "bench/escuela/escuela.h"

#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "platform/aleatorio.h"
#include "platform/codepage.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace escuela {

namespace {

// The week: five days, of seven hours with breaks after the 2nd and the
// 4th hour, or for the dense profile of twelve hours in two shifts.
constexpr int kDias = 5;
// Twelve hours is the dense profile's day. kMaxHuecos = 5 * 12 = 60 sizes every per-slot array,
// whichever week is in use.
constexpr int kMaxHoras = 12;
constexpr int kMaxHuecos = kDias * kMaxHoras;

// A slot (hueco) is numbered day * horas + hour, with both counted from 0. In the seven-hour week,
// Wednesday (day 2) at hour 3 is slot 17. Celda doubles this for the half-slot grids, so slot 17
// becomes 2 * 7 * 2 + 3 * 2 = 34.
struct Semana
{
    int horas;
    std::vector<int> cortes; // a break after each of these hours
    int lectivas;            // the hours of a day that teachers' codes and duties may fall in

    int Huecos() const { return kDias * horas; }
    int Hueco(int dia, int hora) const { return dia * horas + hora; }
    // The half-slot where an hour starts, as the occupancy grids count.
    int Celda(int hueco) const { return (hueco / horas) * horas * 2 + (hueco % horas) * 2; }
    // A double session must not cross a break.
    int Tramo(int hora) const
    {
        // Counts the breaks at or before `hora`. With cortes {2, 4}, hours 0–1 are stretch 0,
        // hours 2–3 stretch 1 and hours 4–6 stretch 2. A double session at hours 1–2 therefore
        // spans two stretches, and Rellena refuses it.
        int t = 0;
        for (int c : cortes)
            if (hora >= c) ++t;
        return t;
    }
};

// Grupo is the group's own room and Desdoble a plain extra room; the rest are specialist rooms.
// ColocaBloques leaves both Grupo and Desdoble out of demand_, while ColocaSemana leaves out only
// Grupo.
enum class TipoAula { Grupo, Desdoble, Deporte, Musica, Plastica, Taller, Informatica, LabFQ, LabBG };

struct Materia
{
    const char *abrev, *nombre, *depto;
    // The kind of room the subject needs. AulaLibre and the room demand are keyed on this value.
    TipoAula aula;
};

// Departments and subjects of the school.
const Materia kMaterias[] = {
    {"LEN", "Lengua Castellana y Literatura", "Lengua", TipoAula::Grupo},
    {"MAT", "Matemáticas", "Matemáticas", TipoAula::Grupo},
    {"ING", "Inglés", "Inglés", TipoAula::Grupo},
    {"GEH", "Geografía e Historia", "Geografía e Historia", TipoAula::Grupo},
    {"BYG", "Biología y Geología", "Biología y Geología", TipoAula::Grupo},
    {"FYQ", "Física y Química", "Física y Química", TipoAula::Grupo},
    {"EF", "Educación Física", "Educación Física", TipoAula::Deporte},
    {"MUS", "Música", "Música", TipoAula::Musica},
    {"PLA", "Educación Plástica, Visual y Audiovisual", "Dibujo", TipoAula::Plastica},
    {"TEC", "Tecnología y Digitalización", "Tecnología", TipoAula::Taller},
    {"TUT", "Tutoría", "Orientación", TipoAula::Grupo},
    {"REL", "Religión", "Religión", TipoAula::Desdoble},
    {"VAL", "Atención Educativa", "Filosofía", TipoAula::Desdoble},
    {"FRA", "Francés", "Francés", TipoAula::Desdoble},
    {"REF", "Refuerzo de Matemáticas", "Matemáticas", TipoAula::Desdoble},
    {"CLA", "Cultura Clásica", "Latín y Griego", TipoAula::Desdoble},
    {"ORA", "Oratoria", "Lengua", TipoAula::Desdoble},
    {"ECO", "Economía", "Economía", TipoAula::Desdoble},
    {"LAT", "Latín", "Latín y Griego", TipoAula::Desdoble},
    {"TIC", "Tecnologías de la Información", "Tecnología", TipoAula::Informatica},
    {"EPV", "Expresión Artística", "Dibujo", TipoAula::Plastica},
    {"FIL", "Filosofía", "Filosofía", TipoAula::Desdoble},
    {"IAE", "Iniciación a la Actividad Emprendedora", "Economía", TipoAula::Desdoble},
    {"FQL", "Laboratorio de Física y Química", "Física y Química", TipoAula::LabFQ},
    {"BGL", "Laboratorio de Biología", "Biología y Geología", TipoAula::LabBG},
    {"HMC", "Historia del Mundo Contemporáneo", "Geografía e Historia", TipoAula::Desdoble},
    {"GRI", "Griego", "Latín y Griego", TipoAula::Desdoble},
    {"DT", "Dibujo Técnico", "Dibujo", TipoAula::Plastica},
    {"ANA", "Anatomía Aplicada", "Biología y Geología", TipoAula::LabBG},
    {"HIS", "Historia de España", "Geografía e Historia", TipoAula::Grupo},
    {"HFI", "Historia de la Filosofía", "Filosofía", TipoAula::Grupo},
    {"PSI", "Psicología", "Filosofía", TipoAula::Desdoble},
    {"MCS", "Matemáticas Aplicadas a las CCSS", "Matemáticas", TipoAula::Desdoble},
    {"QUI", "Química", "Física y Química", TipoAula::LabFQ},
    {"BIO", "Biología", "Biología y Geología", TipoAula::LabBG},
    {"GEO", "Geografía", "Geografía e Historia", TipoAula::Desdoble},
    {"FIS", "Física", "Física y Química", TipoAula::Desdoble},
    {"EMP", "Empresa y Diseño de Modelos de Negocio", "Economía", TipoAula::Desdoble},
    {"ART", "Historia del Arte", "Geografía e Historia", TipoAula::Desdoble},
    {"MAI", "Matemáticas", "Matemáticas", TipoAula::Desdoble},
};

// A linear search over the catalogue that returns -1 when the abbreviation is absent. Callers use
// the result directly as an index, so every abbreviation in the plans and areas must appear in
// kMaterias.
int IndiceMateria(const char *abrev)
{
    for (int i = 0; i < int(std::size(kMaterias)); ++i)
        if (std::strcmp(kMaterias[i].abrev, abrev) == 0) return i;
    return -1;
}

// A subject of the plan with its sessions, in hours ("1111", "2", "11").
struct Clase
{
    const char *abrev;
    // Each digit is one session and gives its length in hours. "1111" is four one-hour sessions,
    // and "2" is a single double session.
    const char *sesiones;
};

struct Opcion
{
    const char *abrev;
    // For example, 0.35 of a band's students take REL in kReligion.
    double cuota; // share of the students
};

// Optional subjects at the same hours for every group of a band.
struct Bloque
{
    // Hours a week. HuecosBloque puts each hour on a different day, so a block can have at most
    // five.
    int horas;
    std::vector<Opcion> opciones;
};

// The fields are filled by position in Planes and PlanesDensos, in this order: names, septimas,
// clases, variantes, bloques, laboratorio, poolEF and, in the dense profile only, desdobles.
struct Plan
{
    const char *nombre, *nivel, *curso;
    // CreaGrupos opens hour 6 on Tuesday and then Thursday, one for each unit counted here.
    int septimas; // days with a seventh hour
    std::vector<Clase> clases;
    // Subjects of the two kinds of group of the year (sciences in the
    // groups A, C, E..., humanities and social sciences in B, D, F...).
    std::vector<Clase> variantes[2];
    std::vector<Bloque> bloques;
    bool laboratorio; // the two halves of the group swap the two laboratories
    bool poolEF;      // Physical Education teachers come from a pool
    // Dense profile: subjects the two halves of a split class take at once,
    // each half with its own teacher and room.
    std::vector<Clase> desdobles = {};
};

// A one-hour block shared by the ESO plans, split 35 / 65 between two options.
const Bloque kReligion{1, {{"REL", 0.35}, {"VAL", 0.65}}};

// Six plans, in the order that GruposPorNivel counts groups for them: 1ESO, 2ESO, 3ESO, 4ESO,
// 1BAC, 2BAC.
std::vector<Plan> Planes()
{
    return {
        {"1ESO", "ESO", "1", 0,
         {{"LEN", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"BYG", "111"}, {"EF", "11"},
          {"MUS", "11"}, {"PLA", "2"}, {"TEC", "11"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.5}, {"REF", 0.3}, {"CLA", 0.2}}}},
         false, true},
        {"2ESO", "ESO", "2", 0,
         {{"LEN", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"FYQ", "111"}, {"EF", "11"},
          {"MUS", "11"}, {"PLA", "2"}, {"TEC", "11"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.5}, {"REF", 0.3}, {"ORA", 0.2}}}},
         false, true},
        {"3ESO", "ESO", "3", 0,
         {{"LEN", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"BYG", "1"}, {"FYQ", "11"},
          {"EF", "11"}, {"MUS", "11"}, {"TEC", "2"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.55}, {"CLA", 0.45}}}},
         true, true},
        {"4ESO", "ESO", "4", 0,
         {{"LEN", "1111"}, {"MAT", "1111"}, {"ING", "1111"}, {"GEH", "111"}, {"EF", "11"}, {"TUT", "1"}},
         {{{"BYG", "111"}, {"FYQ", "111"}}, {{"ECO", "111"}, {"LAT", "111"}}},
         {kReligion, {3, {{"FRA", 0.4}, {"TIC", 0.35}, {"EPV", 0.25}}}, {2, {{"FIL", 0.5}, {"IAE", 0.5}}}},
         false, true},
        {"1BAC", "BAC", "1", 0,
         {{"LEN", "111"}, {"ING", "111"}, {"FIL", "111"}, {"EF", "2"}, {"TUT", "1"}},
         {{{"MAI", "1111"}, {"FYQ", "1111"}, {"BYG", "1111"}}, {{"MCS", "1111"}, {"ECO", "1111"}, {"HMC", "1111"}}},
         {{4, {{"FRA", 0.4}, {"TIC", 0.35}, {"DT", 0.25}}}, {2, {{"PSI", 0.5}, {"EMP", 0.5}}}},
         false, false},
        {"2BAC", "BAC", "2", 2,
         {{"LEN", "1111"}, {"ING", "1111"}, {"HIS", "1111"}, {"HFI", "111"}, {"TUT", "1"}},
         {{{"MAI", "1111"}, {"QUI", "1111"}, {"BIO", "1111"}}, {{"MCS", "1111"}, {"EMP", "1111"}, {"GEO", "1111"}}},
         {{4, {{"FIS", 0.4}, {"DT", 0.3}, {"ART", 0.3}}}},
         false, false},
    };
}

// The plans of the dense profile: thirty hours a week in one shift, the
// optional blocks shared by the classes of a band.
std::vector<Plan> PlanesDensos()
{
    // The same six plans with no variants, laboratories or pools. The split subjects go in the
    // last field, desdobles.
    return {
        {"1ESO", "ESO", "1", 0,
         {{"LEN", "111"}, {"MAT", "1111"}, {"GEH", "111"}, {"BYG", "111"}, {"EF", "11"}, {"MUS", "11"},
          {"PLA", "2"}, {"ORA", "1"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.5}, {"REF", 0.3}, {"CLA", 0.2}}}},
         false, false, {{"ING", "1111"}, {"TEC", "11"}}},
        {"2ESO", "ESO", "2", 0,
         {{"LEN", "111"}, {"MAT", "1111"}, {"GEH", "111"}, {"FYQ", "111"}, {"EF", "11"}, {"MUS", "11"},
          {"PLA", "2"}, {"ORA", "1"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.5}, {"REF", 0.3}, {"CLA", 0.2}}}},
         false, false, {{"ING", "1111"}, {"TEC", "11"}}},
        {"3ESO", "ESO", "3", 0,
         {{"LEN", "111"}, {"MAT", "1111"}, {"GEH", "111"}, {"BYG", "11"}, {"FYQ", "11"}, {"EF", "11"},
          {"MUS", "11"}, {"ECO", "1"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.5}, {"CLA", 0.25}, {"TIC", 0.25}}}},
         false, false, {{"ING", "1111"}, {"TEC", "11"}, {"FQL", "1"}}},
        {"4ESO", "ESO", "4", 0,
         {{"LEN", "111"}, {"MAT", "1111"}, {"GEH", "111"}, {"BYG", "11"}, {"FYQ", "11"}, {"EF", "11"},
          {"FIL", "11"}, {"ECO", "1"}, {"TUT", "1"}},
         {},
         {kReligion, {2, {{"FRA", 0.4}, {"EPV", 0.35}, {"IAE", 0.25}}}},
         false, false, {{"ING", "1111"}, {"TIC", "11"}, {"BGL", "1"}}},
        {"1BAC", "BAC", "1", 0,
         {{"LEN", "111"}, {"FIL", "111"}, {"EF", "2"}, {"TUT", "1"}, {"MAI", "1111"}, {"FYQ", "111"},
          {"BYG", "111"}, {"HMC", "11"}},
         {},
         {{4, {{"FRA", 0.4}, {"TIC", 0.35}, {"DT", 0.25}}}, {2, {{"PSI", 0.5}, {"EMP", 0.5}}}},
         false, false, {{"ING", "111"}}},
        {"2BAC", "BAC", "2", 0,
         {{"LEN", "111"}, {"HIS", "111"}, {"HFI", "111"}, {"TUT", "1"}, {"MAI", "1111"}, {"QUI", "111"},
          {"GEO", "11"}},
         {},
         {{4, {{"DT", 0.4}, {"ART", 0.3}, {"ANA", 0.3}}}, {2, {{"BIO", 0.5}, {"PSI", 0.5}}}},
         false, false, {{"ING", "111"}, {"FIS", "11"}}},
    };
}

// The dense profile's teachers teach any subject of their area.
const char *AreaDensa(int materia)
{
    // Each area's list starts and ends with a space, and so does the key built below.
    static const struct
    {
        const char *area, *materias;
    } kAreas[] = {
        {"Ciencias", " MAT BYG FYQ REF FQL BGL ANA MCS QUI BIO FIS MAI "},
        {"Lenguas", " LEN ING FRA CLA ORA LAT GRI "},
        {"Humanidades", " GEH HIS GEO HMC ART FIL HFI PSI REL VAL "},
        {"Tecnología y Economía", " TEC TIC ECO IAE EMP "},
        {"Artes", " MUS PLA EPV DT "},
    };
    // The spaces make the match whole-word. " EF " is not found inside " REF ", so EF falls back
    // to its own department.
    const std::string clave = std::string(" ") + kMaterias[std::size_t(materia)].abrev + " ";
    for (const auto &a : kAreas)
        if (std::strstr(a.materias, clave.c_str())) return a.area;
    // A subject that belongs to no area keeps its catalogue department, as EF does.
    return kMaterias[std::size_t(materia)].depto;
}

// Groups per level for each profile, in plan order.
std::array<int, 6> GruposPorNivel(Perfil p)
{
    // Group counts by plan index. In the dense profile the 12 classes of a level are split between
    // the two shifts by CreaClases.
    switch (p) {
    case Perfil::Pequeno: return {2, 2, 2, 2, 1, 1};
    case Perfil::Escuela: return {11, 11, 10, 10, 9, 9};
    case Perfil::Grande: return {36, 36, 34, 34, 30, 30};
    case Perfil::Densa:
        return {12, 12, 12, 12, 12, 12}; // classes, half in each shift
    }
    return {};
}

// CreaGrupos makes ceil(n / 8) bands per plan. For example, 11 groups form 2 bands, of 6 and 5
// groups.
constexpr int kMaxBanda = 8; // groups that share their optional blocks

// ---------------------------------------------------------------------------
// The timetable laid out first.

struct Profesor
{
    // An index into deptos_, numbered in order of first use.
    int depto;
    int tope;       // weekly hours it may take
    // Hours already given to this teacher, checked against tope by Profesor and by the cabe test
    // in AsignaDensos.
    int carga = 0;
    // One flag per slot the teacher teaches in. porDia counts those slots day by day and is
    // checked against maxPorDia_.
    std::array<bool, kMaxHuecos> ocupado{};
    std::array<int, kDias> porDia{};
};

struct Aula
{
    TipoAula tipo;
    // How many sessions may use the room in the same slot. AulaLibre accepts a room while uso is
    // below this value in every slot of the lesson.
    int capacidad; // sessions at once
    int alumnos;
    std::string abrev, nombre;
    char edificio;
    std::array<int, kMaxHuecos> uso{};
};

struct Grupo
{
    // plan indexes planes_, letra counts from 0 within the plan, banda is numbered across all
    // plans, and aula indexes aulas_.
    int plan, letra, banda, aula, alumnos;
    // disponible marks the slots the group may have lessons in, and ocupado the slots already
    // filled. Only the disponible slots are written as allowed in the model.
    std::array<bool, kMaxHuecos> disponible{};
    std::array<bool, kMaxHuecos> ocupado{};
    // -1 until a tutorial teacher is chosen. A group that keeps -1 gets no TUTOR in the model.
    int tutor = -1;
    // Dense profile: a subgroup's number within its class (-1: the whole
    // class is the group), and for a class its subgroups' halves and
    // option profiles.
    int parte = -1;
    int mitades = 1, perfiles = 1;
    // The indexes in grupos_ of the class's subgroups. Index k = half * perfiles + profile, so k /
    // perfiles gives the half and k % perfiles the profile.
    std::vector<int> partes; // the groups of a class, by half and then profile
};

// One subject of one group (or one class of an optional subject), with the
// hours its sessions start at and their lengths.
struct Leccion
{
    int grupo, materia;
    // One pair per session: the start slot and the length in hours. Expande turns them into the
    // list of every slot used.
    std::vector<int> inicios, largos; // hour slots and lengths in hours
    int profesor = -1, aula = -1;
    // conexion links the lessons of a block, or of a split class's subject. flexible identifies a
    // laboratory swap, whose nivel is the half, 1 or 2. Both numbers come from the same counter,
    // conexiones_, so they never collide.
    int conexion = 0, flexible = 0, nivel = 0; // 0: none
    // For a block lesson, the index of its class in BloqueBanda::clases. For a dense split
    // subject, the half, 0 or 1.
    int clase = -1;                            // class of a block
    int alumnos = 0;
    // The Physical Education lesson is written with "*" for its teacher and goes into its year's
    // pool row.
    bool pool = false;
};

// A class of an optional subject: one teacher and one room for the groups of
// the band that send students to it.
struct ClaseBloque
{
    int materia, profesor = -1, aula = -1;
};

struct BloqueBanda
{
    int conexion;
    // The block's slots in ascending order, each on a different day. They are shared by every
    // group and class of the band.
    std::vector<int> huecos;
    std::vector<ClaseBloque> clases;
};

class Constructor
{
public:
    // The dense week has 12 hours with breaks after 3, 6 and 9, all of them open to codes and
    // duties. The ordinary week has 7 hours with breaks after 2 and 4, and 6 such hours. densa_ is
    // used by the initializers after it, so it must stay declared before planes_, semana_ and
    // maxPorDia_.
    Constructor(Perfil perfil, std::uint64_t semilla)
        : perfil_(perfil), densa_(perfil == Perfil::Densa), azar_(semilla),
          planes_(densa_ ? PlanesDensos() : Planes()),
          semana_(densa_ ? Semana{12, {3, 6, 9}, 12} : Semana{7, {2, 4}, 6}), maxPorDia_(densa_ ? 10 : 5)
    {
    }
    Resumen Construye();

private:
    // Callers use the result as an index below n, so the draws here all come from azar_.
    int Azar(int n) { return azar_.Entero(n); }
    // A Fisher–Yates shuffle from the back. Each position swaps with a random position at or
    // before it.
    template <class T> void Baraja(std::vector<T> &v)
    {
        for (int i = int(v.size()) - 1; i > 0; --i)
            std::swap(v[std::size_t(i)], v[std::size_t(Azar(i + 1))]);
    }

    void CreaGrupos();
    void ColocaBloques();
    std::vector<int> HuecosBloque(std::array<bool, kMaxHuecos> &libre, int horas);
    void ColocaLaboratorios();
    void ColocaGrupo(int g);
    bool Rellena(std::vector<std::pair<int, int>> &sesiones, std::size_t i, Grupo &gr,
                 std::vector<int> &inicios, std::array<std::array<bool, kDias>, std::size(kMaterias)> &dia,
                 long &pasos);
    void ColocaSemana(Grupo &gr, std::vector<std::pair<int, int>> &sesiones, std::vector<int> &inicios);
    // The dense profile.
    void CreaClases();
    void ColocaBloquesDensos();
    void ColocaClase(int c);
    void AsignaDensos();
    void AsignaProfesoresYAulas();
    // A member with the same name as the struct. Inside the class it hides the type, which is why
    // the type is always written "struct Profesor".
    int Profesor(int depto, const std::vector<int> &huecos);
    int AulaLibre(TipoAula tipo, const std::vector<int> &huecos, int alumnos);
    int NuevaAula(TipoAula tipo);
    void EscribeModelo();
    void EscribePila();

    Perfil perfil_;
    bool densa_;
    plat::GeneradorAleatorio azar_;
    std::vector<Plan> planes_;
    Semana semana_;
    int maxPorDia_; // hours a teacher may teach a day
    // Dense profile: the classes, whose subgroups are the groups.
    std::vector<Grupo> clases_;
    std::vector<Grupo> grupos_;
    std::vector<struct Profesor> profesores_;
    std::vector<Aula> aulas_;
    std::vector<Leccion> lecciones_;
    std::vector<BloqueBanda> bloques_;
    std::vector<std::string> deptos_;
    int conexiones_ = 0;
    // A running count per room kind, which NuevaAula uses to number the rooms: A101, DES1, DEP2
    // and so on.
    std::map<TipoAula, int> cuentaAulas_;
    // Sessions that need a room of each kind, hour by hour: the weeks of the
    // groups spread them so that the school needs fewer specialist rooms.
    std::map<TipoAula, std::array<int, kMaxHuecos>> demanda_;
};

// For example, inicios {3, 10} with largos {2, 1} gives {3, 4, 10}.
std::vector<int> Expande(const std::vector<int> &inicios, const std::vector<int> &largos)
{
    std::vector<int> h;
    for (std::size_t i = 0; i < inicios.size(); ++i)
        for (int k = 0; k < largos[i]; ++k)
            h.push_back(inicios[i] + k);
    return h;
}

void Constructor::CreaGrupos()
{
    // Bands are numbered across the plans, so a band never mixes groups of two plans.
    const auto cuantos = GruposPorNivel(perfil_);
    int banda = 0;
    for (int p = 0; p < int(planes_.size()); ++p) {
        const int n = cuantos[std::size_t(p)];
        // bandas = ceil(n / 8). For n = 11, banda + i * 2 / 11 puts groups 0–5 in the first band
        // and groups 6–10 in the second.
        const int bandas = (n + kMaxBanda - 1) / kMaxBanda;
        for (int i = 0; i < n; ++i) {
            Grupo g{};
            g.plan = p;
            g.letra = i;
            g.banda = banda + i * bandas / n;
            // 24 plus Azar(8) students.
            g.alumnos = 24 + Azar(8);
            // The first six hours of every day are open. Hour 6 stays closed except on the
            // seventh-hour days below.
            for (int d = 0; d < kDias; ++d)
                for (int h = 0; h < 6; ++h)
                    g.disponible[std::size_t(semana_.Hueco(d, h))] = true;
            // The seventh hours of 2º Bachillerato: Tuesday and Thursday.
            for (int k = 0; k < planes_[std::size_t(p)].septimas; ++k)
                g.disponible[std::size_t(semana_.Hueco(1 + 2 * k, 6))] = true;
            // Each group gets a Grupo room of its own, numbered floor by floor.
            g.aula = NuevaAula(TipoAula::Grupo);
            grupos_.push_back(g);
        }
        banda += bandas;
    }
}

// The slots of a block of `horas` hours, each on a day of its own, among
// those `libre` still has; they are taken from it. In order.
std::vector<int> Constructor::HuecosBloque(std::array<bool, kMaxHuecos> &libre, int horas)
{
    // The days are shuffled, and hour k of the block goes on day k of that order at a random free
    // hour. Because `libre` is shared by all the blocks of a band, no two blocks overlap.
    std::vector<int> huecos;
    std::vector<int> dias = {0, 1, 2, 3, 4};
    Baraja(dias);
    for (int k = 0; k < horas; ++k) {
        std::vector<int> libres;
        for (int h = 0; h < semana_.horas; ++h)
            if (libre[std::size_t(semana_.Hueco(dias[std::size_t(k)], h))]) libres.push_back(h);
        const int hueco = semana_.Hueco(dias[std::size_t(k)], libres[std::size_t(Azar(int(libres.size())))]);
        libre[std::size_t(hueco)] = false;
        huecos.push_back(hueco);
    }
    // Sorted, so that bb.huecos and the lessons' inicios run in slot order.
    std::sort(huecos.begin(), huecos.end());
    return huecos;
}

// The optional blocks of every band first: the same hours for all its
// groups, on different days.
void Constructor::ColocaBloques()
{
    // The groups of each band. A band holds groups of one plan only, so its first member's plan
    // and availability stand for all of them.
    std::map<int, std::vector<int>> bandas;
    for (int g = 0; g < int(grupos_.size()); ++g)
        bandas[grupos_[std::size_t(g)].banda].push_back(g);
    for (auto &[banda, miembros] : bandas) {
        const Plan &plan = planes_[std::size_t(grupos_[std::size_t(miembros[0])].plan)];
        // A copy of the availability that HuecosBloque uses up block by block. The groups of one
        // plan share the same disponible, since CreaGrupos sets it per plan.
        std::array<bool, kMaxHuecos> libre = grupos_[std::size_t(miembros[0])].disponible;
        for (const Bloque &b : plan.bloques) {
            BloqueBanda bb;
            // Each block gets a connection number of its own, which every one of its lessons
            // carries.
            bb.conexion = ++conexiones_;
            bb.huecos = HuecosBloque(libre, b.horas);
            for (int g : miembros)
                for (int hueco : bb.huecos)
                    grupos_[std::size_t(g)].ocupado[std::size_t(hueco)] = true;

            // Classes: the students of the band for each option, up to about 30 a class.
            int total = 0;
            for (int g : miembros)
                total += grupos_[std::size_t(g)].alumnos;
            for (const Opcion &o : b.opciones) {
                const int materia = IndiceMateria(o.abrev);
                // About 30 students a class, rounded, with at least one class. For example, 220
                // students at 0.35 gives 77 / 30 + 0.5, which is 3 classes.
                const int clases = std::max(1, int(total * o.cuota / 30.0 + 0.5));
                const int primera = int(bb.clases.size());
                for (int c = 0; c < clases; ++c)
                    bb.clases.push_back({materia});
                const TipoAula tipo = kMaterias[std::size_t(materia)].aula;
                // Only specialist rooms add to the demand, and each class counts in every hour of
                // the block.
                if (tipo != TipoAula::Grupo && tipo != TipoAula::Desdoble)
                    for (int hueco : bb.huecos)
                        demanda_[tipo][std::size_t(hueco)] += clases;
                for (int i = 0; i < int(miembros.size()); ++i) {
                    const Grupo &gr = grupos_[std::size_t(miembros[std::size_t(i)])];
                    Leccion l;
                    l.grupo = miembros[std::size_t(i)];
                    l.materia = materia;
                    l.inicios = bb.huecos;
                    l.largos.assign(bb.huecos.size(), 1);
                    l.conexion = bb.conexion;
                    // Spreads the band's groups over the option's classes. With 8 groups and 3
                    // classes, i * 3 / 8 gives 0, 0, 0, 1, 1, 1, 2, 2.
                    l.clase = primera + i * clases / int(miembros.size());
                    // This group's share of the option, rounded, with at least 1 student.
                    l.alumnos = std::max(1, int(gr.alumnos * o.cuota + 0.5));
                    lecciones_.push_back(l);
                }
            }
            bloques_.push_back(bb);
        }
    }
}

// 3º ESO: the halves of each group swap the two laboratories over two hours.
void Constructor::ColocaLaboratorios()
{
    // Runs after the blocks, so the two laboratory hours avoid them. The two hours fall on two
    // different shuffled days.
    for (int g = 0; g < int(grupos_.size()); ++g) {
        Grupo &gr = grupos_[std::size_t(g)];
        if (!planes_[std::size_t(gr.plan)].laboratorio) continue;
        std::vector<int> dias = {0, 1, 2, 3, 4};
        Baraja(dias);
        std::vector<int> huecos;
        for (int k = 0; k < 2; ++k) {
            std::vector<int> libres;
            for (int h = 0; h < semana_.horas; ++h) {
                const int hueco = semana_.Hueco(dias[std::size_t(k)], h);
                if (gr.disponible[std::size_t(hueco)] && !gr.ocupado[std::size_t(hueco)]) libres.push_back(hueco);
            }
            const int hueco = libres[std::size_t(Azar(int(libres.size())))];
            gr.ocupado[std::size_t(hueco)] = true;
            huecos.push_back(hueco);
        }
        std::sort(huecos.begin(), huecos.end());
        // The swap's number comes from the connection counter, so it also indexes `vista` in
        // EscribeModelo.
        const int flexible = ++conexiones_;
        // Level 1 is the first half: physics first; level 2 the second half:
        // biology first. Each lesson is one session of one hour.
        const int fql = IndiceMateria("FQL"), bgl = IndiceMateria("BGL");
        for (int nivel = 1; nivel <= 2; ++nivel)
            for (int m : {fql, bgl}) {
                Leccion l;
                l.grupo = g;
                l.materia = m;
                // Half 1 has FQL in the first slot and BGL in the second, and half 2 the other way
                // round. Each slot therefore has one lesson of each laboratory.
                const bool primero = (nivel == 1) == (m == fql);
                l.inicios = {huecos[primero ? 0 : 1]};
                l.largos = {1};
                l.flexible = flexible;
                l.nivel = nivel;
                // The first half takes the odd student. A group of 27 splits into 14 and 13.
                l.alumnos = gr.alumnos / 2 + (nivel == 1 ? gr.alumnos % 2 : 0);
                lecciones_.push_back(l);
            }
    }
}

// The rest of a group's week: every subject at most once a day, double
// sessions within one stretch between breaks, every hour of the group used.
void Constructor::ColocaGrupo(int g)
{
    const Grupo &gr = grupos_[std::size_t(g)];
    const Plan &plan = planes_[std::size_t(gr.plan)];
    std::vector<std::pair<int, int>> sesiones; // (subject, length)
    std::vector<Clase> clases = plan.clases;
    // Groups with an even letra (A, C, E...) take variantes[0], the others variantes[1].
    for (const Clase &c : plan.variantes[gr.letra % 2])
        clases.push_back(c);
    // One pair (subject, length) per digit of each subject's sessions.
    for (const Clase &c : clases)
        for (const char *s = c.sesiones; *s; ++s)
            sesiones.push_back({IndiceMateria(c.abrev), *s - '0'});
    // Double sessions first, then the subjects with most sessions.
    std::stable_sort(sesiones.begin(), sesiones.end(), [](const auto &a, const auto &b) { return a.second > b.second; });

    std::vector<int> inicios;
    // ColocaSemana may replace double sessions with single ones, so the loop below reads
    // `sesiones` as it stands after the call.
    ColocaSemana(grupos_[std::size_t(g)], sesiones, inicios);
    // The one lesson of each subject, as an index into lecciones_. Every further session of that
    // subject is appended to it.
    std::map<int, std::size_t> porMateria;
    for (std::size_t i = 0; i < sesiones.size(); ++i) {
        const int m = sesiones[i].first;
        auto it = porMateria.find(m);
        if (it == porMateria.end()) {
            Leccion l;
            l.grupo = g;
            l.materia = m;
            l.alumnos = grupos_[std::size_t(g)].alumnos;
            lecciones_.push_back(l);
            it = porMateria.emplace(m, lecciones_.size() - 1).first;
        }
        lecciones_[it->second].inicios.push_back(inicios[i]);
        lecciones_[it->second].largos.push_back(sesiones[i].second);
    }
}

// Lays the sessions (subject, length) into the free hours of a group's
// week, every one of them used, into `inicios`: every subject at most once a
// day, double sessions within one stretch between breaks. The sessions that
// need a room of their own kind count in the rooms' demand.
void Constructor::ColocaSemana(Grupo &gr, std::vector<std::pair<int, int>> &sesiones,
                               std::vector<int> &inicios)
{
    // What the blocks and laboratories already took. It is restored before every attempt, so a
    // failed search leaves nothing behind.
    const std::array<bool, kMaxHuecos> antes = gr.ocupado;
    for (int intento = 0;; ++intento) {
        // The optional blocks may leave no two free hours together between
        // breaks: then double sessions become two single ones.
        if (intento == 50) {
            std::vector<std::pair<int, int>> simples;
            for (const auto &[m, largo] : sesiones)
                for (int k = 0; k < largo; ++k)
                    simples.push_back({m, 1});
            sesiones = simples;
        }
        gr.ocupado = antes;
        std::array<std::array<bool, kDias>, std::size(kMaterias)> dia{};
        inicios.assign(sesiones.size(), -1);
        // Each attempt has its own budget of 20 000 Rellena calls. Candidates are shuffled afresh,
        // so each attempt searches differently.
        long pasos = 0;
        if (Rellena(sesiones, 0, gr, inicios, dia, pasos)) {
            // Demand is counted only for the week that was kept, including Desdoble subjects, for
            // every hour of each session.
            for (std::size_t i = 0; i < sesiones.size(); ++i) {
                const TipoAula tipo = kMaterias[std::size_t(sesiones[i].first)].aula;
                if (tipo != TipoAula::Grupo)
                    for (int k = 0; k < sesiones[i].second; ++k)
                        ++demanda_[tipo][std::size_t(inicios[i] + k)];
            }
            return;
        }
        // The program stops after 302 attempts without a week.
        if (intento > 300) qFatal("escuela: no week found for a group");
    }
}

bool Constructor::Rellena(std::vector<std::pair<int, int>> &sesiones, std::size_t i, Grupo &gr,
                          std::vector<int> &inicios,
                          std::array<std::array<bool, kDias>, std::size(kMaterias)> &dia, long &pasos)
{
    // A depth-first search that places the sessions in order, undoing each placement that leads
    // nowhere.
    if (i == sesiones.size()) return true;
    // `pasos` counts calls across the whole attempt. Once past 20 000, the check after each undo
    // unwinds the whole search as failed.
    if (++pasos > 20000) return false;
    // Named copies, not structured bindings: clang 14 (the fuzz build) cannot capture those.
    const int m = sesiones[i].first, largo = sesiones[i].second;
    std::vector<int> candidatos;
    for (int d = 0; d < kDias; ++d) {
        // A subject already placed on that day is skipped, which keeps each subject to at most one
        // session a day.
        if (dia[std::size_t(m)][std::size_t(d)]) continue;
        for (int h = 0; h + largo <= semana_.horas; ++h) {
            // The first and last hour must lie in the same stretch. One-hour sessions always pass
            // this test.
            bool cabe = semana_.Tramo(h) == semana_.Tramo(h + largo - 1);
            for (int k = 0; cabe && k < largo; ++k) {
                const std::size_t x = std::size_t(semana_.Hueco(d, h + k));
                cabe = gr.disponible[x] && !gr.ocupado[x];
            }
            if (cabe) candidatos.push_back(semana_.Hueco(d, h));
        }
    }
    // Shuffled, then stably sorted by the demand on their hours. The least-used hours come first,
    // and ties stay in random order.
    Baraja(candidatos);
    const TipoAula tipo = kMaterias[std::size_t(m)].aula;
    if (tipo != TipoAula::Grupo) {
        // operator[] inserts an all-zero array for a kind not seen yet, and the reference stays
        // valid as long as the map lives.
        const std::array<int, kMaxHuecos> &uso = demanda_[tipo];
        std::stable_sort(candidatos.begin(), candidatos.end(), [&](int a, int b) {
            int ua = 0, ub = 0;
            for (int k = 0; k < largo; ++k) {
                ua += uso[std::size_t(a + k)];
                ub += uso[std::size_t(b + k)];
            }
            return ua < ub;
        });
    }
    for (int c : candidatos) {
        for (int k = 0; k < largo; ++k)
            gr.ocupado[std::size_t(c + k)] = true;
        // c / horas is the day of the slot.
        dia[std::size_t(m)][std::size_t(c / semana_.horas)] = true;
        inicios[i] = c;
        if (Rellena(sesiones, i + 1, gr, inicios, dia, pasos)) return true;
        for (int k = 0; k < largo; ++k)
            gr.ocupado[std::size_t(c + k)] = false;
        dia[std::size_t(m)][std::size_t(c / semana_.horas)] = false;
        if (pasos > 20000) return false;
    }
    return false;
}

int Constructor::NuevaAula(TipoAula tipo)
{
    // The closing fields of each row are the capacity, the student limit and the building letter.
    // Every TipoAula value has a row, so the final -1 is not reached for these kinds.
    static const struct
    {
        TipoAula tipo;
        const char *abrev, *nombre;
        int capacidad, alumnos;
        char edificio;
    } kTipos[] = {
        {TipoAula::Grupo, "A", "Aula", 1, 32, 'A'},
        {TipoAula::Desdoble, "DES", "Aula de desdoble", 1, 30, 'A'},
        {TipoAula::Deporte, "DEP", "Instalación deportiva", 2, 60, 'C'},
        {TipoAula::Musica, "MUS", "Aula de música", 1, 30, 'B'},
        {TipoAula::Plastica, "PLA", "Aula de plástica", 1, 30, 'B'},
        {TipoAula::Taller, "TAL", "Taller de tecnología", 1, 30, 'B'},
        {TipoAula::Informatica, "INF", "Aula de informática", 1, 30, 'B'},
        {TipoAula::LabFQ, "LFQ", "Laboratorio de física y química", 1, 20, 'B'},
        {TipoAula::LabBG, "LBG", "Laboratorio de biología", 1, 20, 'B'},
    };
    for (const auto &t : kTipos)
        if (t.tipo == tipo) {
            // The kind's running number, counted from 1.
            const int n = ++cuentaAulas_[tipo];
            Aula a{};
            a.tipo = tipo;
            a.capacidad = t.capacidad;
            a.alumnos = t.alumnos;
            a.edificio = t.edificio;
            if (tipo == TipoAula::Grupo) {
                // Group rooms by floor: A101, A102, ... A201, ...
                a.abrev = std::string("A") + std::to_string(100 * (1 + (n - 1) / 20) + 1 + (n - 1) % 20);
                a.nombre = std::string(t.nombre) + " " + a.abrev;
            } else {
                a.abrev = std::string(t.abrev) + std::to_string(n);
                a.nombre = std::string(t.nombre) + " " + std::to_string(n);
            }
            // Every second sports facility is a court for three sessions at once. DEP2 is named
            // "Pista polideportiva 1".
            if (tipo == TipoAula::Deporte && n % 2 == 0) {
                a.capacidad = 3;
                a.nombre = "Pista polideportiva " + std::to_string(n / 2);
            }
            aulas_.push_back(a);
            return int(aulas_.size()) - 1;
        }
    return -1;
}

int Constructor::AulaLibre(TipoAula tipo, const std::vector<int> &huecos, int alumnos)
{
    // The first room of the kind with spare capacity in every slot. Otherwise a new room is made.
    for (int a = 0; a < int(aulas_.size()); ++a) {
        const Aula &au = aulas_[std::size_t(a)];
        if (au.tipo != tipo) continue;
        bool libre = true;
        for (int h : huecos)
            libre = libre && au.uso[std::size_t(h)] < au.capacidad;
        if (libre) return a;
    }
    return NuevaAula(tipo);
}

int Constructor::Profesor(int depto, const std::vector<int> &huecos)
{
    // The slots the lesson would add on each day, to be checked against maxPorDia_.
    std::array<int, kDias> extra{};
    for (int h : huecos)
        ++extra[std::size_t(h / semana_.horas)];
    int mejor = -1;
    for (int p = 0; p < int(profesores_.size()); ++p) {
        const struct Profesor &pr = profesores_[std::size_t(p)];
        if (pr.depto != depto || pr.carga + int(huecos.size()) > pr.tope) continue;
        bool libre = true;
        for (int h : huecos)
            libre = libre && !pr.ocupado[std::size_t(h)];
        for (int d = 0; libre && d < kDias; ++d)
            libre = pr.porDia[std::size_t(d)] + extra[std::size_t(d)] <= maxPorDia_;
        // The busiest teacher that can take it: departments fill their
        // teachers before they need another one.
        if (libre && (mejor < 0 || pr.carga > profesores_[std::size_t(mejor)].carga)) mejor = p;
    }
    // No teacher of the department fits, so a new one is made and takes the hours whatever its
    // tope.
    if (mejor < 0) {
        struct Profesor nuevo{};
        nuevo.depto = depto;
        // A dense school's teachers teach most of the week.
        nuevo.tope = densa_ ? 36 + Azar(8) : 15 + Azar(6);
        profesores_.push_back(nuevo);
        mejor = int(profesores_.size()) - 1;
    }
    struct Profesor &pr = profesores_[std::size_t(mejor)];
    for (int h : huecos) {
        pr.ocupado[std::size_t(h)] = true;
        ++pr.porDia[std::size_t(h / semana_.horas)];
    }
    pr.carga += int(huecos.size());
    return mejor;
}

// The assignment order matters, because each step books teachers and rooms that the later steps
// see: block classes first, then laboratory swaps, then plain subjects with tutorials last, then
// the EF pools.
void Constructor::AsignaProfesoresYAulas()
{
    auto depto = [this](int materia) {
        const std::string d = kMaterias[std::size_t(materia)].depto;
        auto it = std::find(deptos_.begin(), deptos_.end(), d);
        if (it != deptos_.end()) return int(it - deptos_.begin());
        deptos_.push_back(d);
        return int(deptos_.size()) - 1;
    };
    auto ocupaAula = [this](int a, const std::vector<int> &huecos) {
        for (int h : huecos)
            ++aulas_[std::size_t(a)].uso[std::size_t(h)];
    };

    // Classes of the optional blocks: a teacher free at every hour of the
    // block; rooms of the band's groups serve the plain classes.
    std::map<int, std::vector<int>> aulasBanda;
    // During a block every group of the band is in an option class, so the groups' own rooms are
    // free at those hours.
    for (const Grupo &g : grupos_)
        aulasBanda[g.banda].push_back(g.aula);
    for (BloqueBanda &bb : bloques_) {
        int banda = -1;
        // The band is taken from any lesson that carries this block's connection.
        for (const Leccion &l : lecciones_)
            if (l.conexion == bb.conexion) banda = grupos_[std::size_t(l.grupo)].banda;
        std::vector<int> libres = aulasBanda[banda];
        for (ClaseBloque &c : bb.clases) {
            c.profesor = Profesor(depto(c.materia), bb.huecos);
            const TipoAula tipo = kMaterias[std::size_t(c.materia)].aula;
            // Plain classes take the rooms the band's groups leave free.
            const bool comun = tipo == TipoAula::Desdoble || tipo == TipoAula::Grupo;
            // Plain option classes use the band's group rooms, last one first. Once those run out,
            // they use Desdoble rooms.
            if (comun && !libres.empty()) {
                c.aula = libres.back();
                libres.pop_back();
            } else {
                c.aula = AulaLibre(comun ? TipoAula::Desdoble : tipo, bb.huecos, 25);
            }
            ocupaAula(c.aula, bb.huecos);
        }
        // Each lesson takes the teacher and room of the class it was spread to.
        for (Leccion &l : lecciones_)
            if (l.conexion == bb.conexion) {
                l.profesor = bb.clases[std::size_t(l.clase)].profesor;
                l.aula = bb.clases[std::size_t(l.clase)].aula;
            }
    }

    // The laboratory swaps: each teacher and laboratory for both hours.
    std::map<int, std::vector<Leccion *>> swaps;
    for (Leccion &l : lecciones_)
        if (l.flexible) swaps[l.flexible].push_back(&l);
    // One swap: four lessons over the same two slots. Each laboratory subject gets one teacher and
    // one laboratory for both hours, teaching one half in each.
    for (auto &[c, ls] : swaps) {
        std::vector<int> huecos;
        for (Leccion *l : ls)
            huecos.push_back(l->inicios[0]);
        std::sort(huecos.begin(), huecos.end());
        // Two distinct slots remain.
        huecos.erase(std::unique(huecos.begin(), huecos.end()), huecos.end());
        std::map<int, std::pair<int, int>> porMateria;
        for (Leccion *l : ls) {
            auto it = porMateria.find(l->materia);
            if (it == porMateria.end()) {
                const int p = Profesor(depto(l->materia), huecos);
                const int a = AulaLibre(kMaterias[std::size_t(l->materia)].aula, huecos, 20);
                ocupaAula(a, huecos);
                it = porMateria.emplace(l->materia, std::make_pair(p, a)).first;
            }
            l->profesor = it->second.first;
            l->aula = it->second.second;
        }
    }

    // Plain subjects, the longest first; tutorials last, by a teacher of the group.
    std::vector<std::size_t> orden;
    for (std::size_t i = 0; i < lecciones_.size(); ++i)
        if (!lecciones_[i].conexion && !lecciones_[i].flexible) orden.push_back(i);
    const int tut = IndiceMateria("TUT");
    // Tutorials sort after every other subject, and the rest by total hours, longest first. The
    // sort is stable, so equal lessons keep their order.
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        const bool ta = lecciones_[a].materia == tut, tb = lecciones_[b].materia == tut;
        if (ta != tb) return tb;
        return Expande(lecciones_[a].inicios, lecciones_[a].largos).size() >
               Expande(lecciones_[b].inicios, lecciones_[b].largos).size();
    });
    for (std::size_t i : orden) {
        Leccion &l = lecciones_[i];
        const std::vector<int> huecos = Expande(l.inicios, l.largos);
        Grupo &g = grupos_[std::size_t(l.grupo)];
        // The first teacher who already teaches this group an ordinary subject and is free at the
        // single tutorial hour, with fewer than 5 hours that day. Otherwise the teacher comes from
        // the tutorial's own department.
        if (l.materia == tut) {
            for (const Leccion &o : lecciones_) {
                if (o.grupo != l.grupo || o.profesor < 0 || o.conexion || o.flexible) continue;
                struct Profesor &pr = profesores_[std::size_t(o.profesor)];
                const int h = huecos[0];
                if (!pr.ocupado[std::size_t(h)] && pr.porDia[std::size_t(h / semana_.horas)] < 5) {
                    pr.ocupado[std::size_t(h)] = true;
                    ++pr.porDia[std::size_t(h / semana_.horas)];
                    ++pr.carga;
                    l.profesor = o.profesor;
                    break;
                }
            }
            if (l.profesor < 0) l.profesor = Profesor(depto(l.materia), huecos);
            g.tutor = l.profesor;
        } else {
            l.profesor = Profesor(depto(l.materia), huecos);
        }
        const TipoAula tipo = kMaterias[std::size_t(l.materia)].aula;
        // A Grupo subject goes in the group's own room. It is still booked below, through
        // ocupaAula.
        l.aula = tipo == TipoAula::Grupo ? g.aula : AulaLibre(tipo, huecos, l.alumnos);
        ocupaAula(l.aula, huecos);
    }

    // Physical Education of ESO from a pool of the level's teachers, when
    // they are few enough for one pool row.
    std::map<int, std::vector<Leccion *>> porPlan;
    const int ef = IndiceMateria("EF");
    for (Leccion &l : lecciones_)
        if (l.materia == ef && planes_[std::size_t(grupos_[std::size_t(l.grupo)].plan)].poolEF)
            porPlan[grupos_[std::size_t(l.grupo)].plan].push_back(&l);
    for (auto &[plan, ls] : porPlan) {
        std::vector<int> profes;
        for (Leccion *l : ls)
            if (std::find(profes.begin(), profes.end(), l->profesor) == profes.end()) profes.push_back(l->profesor);
        // The limit of 10 teachers matches the ten teacher places of a pool row that EscribeModelo
        // fills.
        if (profes.size() <= 10)
            for (Leccion *l : ls)
                l->pool = true;
    }
}

// ---------------------------------------------------------------------------
// The dense profile: two shifts of six hours, classes split into subgroups.
//
// A class's subgroups are its halves crossed with its option profiles (the
// choices of its students in the optional blocks): each subgroup is a group
// of the data set. What the whole class takes is one ordinary connection of
// the entries of its subgroups, one teacher and one room; a split subject is
// the same connection with a teacher and a room for each half; the optional
// blocks are connections over the subgroups of the classes of a band, each
// option class with its teacher and room.

constexpr int kHorasTurno = 6;
// Up to three classes of a shift share their optional blocks.
constexpr int kClasesBanda = 3;
constexpr int kAlumnosClaseOpcion = 30;

void Constructor::CreaClases()
{
    const auto cuantos = GruposPorNivel(perfil_);
    int banda = 0;
    for (int p = 0; p < int(planes_.size()); ++p) {
        const int n = cuantos[std::size_t(p)];
        for (int turno = 0; turno < 2; ++turno) {
            // The classes of a level are split between the two shifts. With 12 there are 6 in
            // each, and with 11 there are 6 in the morning and 5 in the afternoon.
            const int enTurno = (n + 1 - turno) / 2;
            const int bandas = (enTurno + kClasesBanda - 1) / kClasesBanda;
            for (int j = 0; j < enTurno; ++j) {
                // Morning classes get even letters (A, C, E...) and afternoon classes odd ones.
                Grupo c{};
                c.plan = p;
                c.letra = 2 * j + turno;
                c.banda = banda + j * bandas / enTurno;
                c.alumnos = 24 + Azar(8);
                // Shift 0 has hours 0–5 of each day and shift 1 hours 6–11.
                for (int d = 0; d < kDias; ++d)
                    for (int h = 0; h < kHorasTurno; ++h)
                        c.disponible[std::size_t(semana_.Hueco(d, turno * kHorasTurno + h))] = true;
                // Two halves unless Azar(100) reaches 95, and three option profiles unless Azar(3)
                // is 0.
                c.mitades = Azar(100) < 95 ? 2 : 1;
                c.perfiles = Azar(3) > 0 ? 3 : 2;
                clases_.push_back(c);
            }
            banda += bandas;
        }
    }
    // Sorted by plan and then letter, which interleaves the shifts as A, B, C, D and so on.
    std::stable_sort(clases_.begin(), clases_.end(), [](const Grupo &a, const Grupo &b) {
        return a.plan != b.plan ? a.plan < b.plan : a.letra < b.letra;
    });
    // A morning class (A, C, E...) and the afternoon class after it share a room.
    int aula = -1;
    for (Grupo &c : clases_) {
        // An even letter opens a new room and the next odd letter reuses it. A and B share a room,
        // as do C and D, and their shifts never meet.
        if (c.letra % 2 == 0) aula = NuevaAula(TipoAula::Grupo);
        c.aula = aula;
    }
    for (Grupo &c : clases_) {
        // For example, 2 halves by 3 profiles give 6 subgroups. A class of 29 splits into 5, 5, 5,
        // 5, 5 and 4.
        const int partes = c.mitades * c.perfiles;
        for (int k = 0; k < partes; ++k) {
            // The copy keeps the class's plan, letter, band, room and availability. Its `ocupado`
            // is still empty, because the blocks mark only clases_.
            Grupo g = c;
            g.partes.clear();
            g.parte = partes > 1 ? k : -1;
            g.alumnos = c.alumnos / partes + (k < c.alumnos % partes ? 1 : 0);
            c.partes.push_back(int(grupos_.size()));
            grupos_.push_back(g);
        }
    }
}

// The optional blocks of every band: the same hours for all its classes, on
// different days; each profile of a class takes one option of each block.
void Constructor::ColocaBloquesDensos()
{
    std::map<int, std::vector<int>> bandas;
    for (int c = 0; c < int(clases_.size()); ++c)
        bandas[clases_[std::size_t(c)].banda].push_back(c);
    for (auto &[banda, miembros] : bandas) {
        const Plan &plan = planes_[std::size_t(clases_[std::size_t(miembros[0])].plan)];
        // All the classes of a band come from one plan and one shift, so the first member's
        // availability serves the whole band.
        std::array<bool, kMaxHuecos> libre = clases_[std::size_t(miembros[0])].disponible;
        for (const Bloque &b : plan.bloques) {
            BloqueBanda bb;
            bb.conexion = ++conexiones_;
            bb.huecos = HuecosBloque(libre, b.horas);
            for (int c : miembros)
                for (int hueco : bb.huecos)
                    clases_[std::size_t(c)].ocupado[std::size_t(hueco)] = true;

            // The option of each subgroup: the profiles of a class take
            // different options as far as there are options.
            const int opciones = int(b.opciones.size());
            std::vector<std::pair<int, int>> eleccion; // (subgroup, option)
            for (int c : miembros) {
                const Grupo &clase = clases_[std::size_t(c)];
                // A shuffled order of the options, drawn afresh for each class.
                std::vector<int> orden(static_cast<std::size_t>(opciones));
                for (int o = 0; o < opciones; ++o)
                    orden[std::size_t(o)] = o;
                Baraja(orden);
                for (int k = 0; k < int(clase.partes.size()); ++k)
                    eleccion.push_back(
                        {clase.partes[std::size_t(k)], orden[std::size_t(k % clase.perfiles % opciones)]});
            }
            for (int o = 0; o < opciones; ++o) {
                std::vector<int> partes;
                int total = 0;
                for (const auto &[g, op] : eleccion)
                    if (op == o) {
                        partes.push_back(g);
                        total += grupos_[std::size_t(g)].alumnos;
                    }
                // An option no subgroup chose gets no class.
                if (partes.empty()) continue;
                const int materia = IndiceMateria(b.opciones[std::size_t(o)].abrev);
                // Classes of about 30 students, rounded. 44 students give (44 + 15) / 30 = 1
                // class, and 46 give 2.
                const int clases = std::max(1, (total + kAlumnosClaseOpcion / 2) / kAlumnosClaseOpcion);
                const int primera = int(bb.clases.size());
                for (int k = 0; k < clases; ++k)
                    bb.clases.push_back({materia});
                const TipoAula tipo = kMaterias[std::size_t(materia)].aula;
                if (tipo != TipoAula::Grupo && tipo != TipoAula::Desdoble)
                    for (int hueco : bb.huecos)
                        demanda_[tipo][std::size_t(hueco)] += clases;
                for (int i = 0; i < int(partes.size()); ++i) {
                    Leccion l;
                    l.grupo = partes[std::size_t(i)];
                    l.materia = materia;
                    l.inicios = bb.huecos;
                    l.largos.assign(bb.huecos.size(), 1);
                    l.conexion = bb.conexion;
                    // The subgroups taking the option are spread over its classes in the same way
                    // as the groups of ColocaBloques.
                    l.clase = primera + i * clases / int(partes.size());
                    l.alumnos = grupos_[std::size_t(l.grupo)].alumnos;
                    lecciones_.push_back(l);
                }
            }
            bloques_.push_back(bb);
        }
    }
}

// The rest of a class's week. A class of several subgroups takes its
// subjects as connections of one-hour sessions; a split subject's lessons
// carry the half in `clase`.
void Constructor::ColocaClase(int c)
{
    Grupo &clase = clases_[std::size_t(c)];
    const Plan &plan = planes_[std::size_t(clase.plan)];
    // A class of one subgroup keeps its double sessions. A split class breaks each double into two
    // one-hour sessions, so "2" becomes two sessions of 1.
    const bool partida = clase.partes.size() > 1;
    std::vector<std::pair<int, int>> sesiones;
    std::vector<Clase> clases = plan.clases;
    for (const Clase &d : plan.desdobles)
        clases.push_back(d);
    for (const Clase &d : clases)
        for (const char *s = d.sesiones; *s; ++s)
            for (int k = 0, largo = *s - '0'; k < (partida ? largo : 1); ++k)
                sesiones.push_back({IndiceMateria(d.abrev), partida ? 1 : largo});
    std::stable_sort(sesiones.begin(), sesiones.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    std::vector<int> inicios;
    // The week is laid out on the class, which marks the class's `ocupado` and the room demand.
    ColocaSemana(clase, sesiones, inicios);

    // Each subject becomes one lesson, copied to every subgroup. All the copies share the same
    // sessions and, for a split class, the same connection.
    for (const Clase &d : clases) {
        const int m = IndiceMateria(d.abrev);
        Leccion l;
        l.materia = m;
        for (std::size_t i = 0; i < sesiones.size(); ++i)
            if (sesiones[i].first == m) {
                l.inicios.push_back(inicios[i]);
                l.largos.push_back(sesiones[i].second);
            }
        const bool desdoble = std::any_of(plan.desdobles.begin(), plan.desdobles.end(),
                                          [&](const Clase &x) { return std::strcmp(x.abrev, d.abrev) == 0; });
        if (partida) {
            // Stops the program once the counter reaches kMaxConex.
            if (++conexiones_ >= kMaxConex) qFatal("escuela: too many connections");
            l.conexion = conexiones_;
        }
        for (int k = 0; k < int(clase.partes.size()); ++k) {
            l.grupo = clase.partes[std::size_t(k)];
            l.alumnos = grupos_[std::size_t(l.grupo)].alumnos;
            // For a split subject of a two-half class, the half (k / perfiles, 0 or 1). Otherwise
            // -1, so the whole class shares one teacher.
            l.clase = desdoble && clase.mitades == 2 ? k / clase.perfiles : -1;
            lecciones_.push_back(l);
        }
    }
}

// One teacher and one room for each class of an option, each half of a
// split subject and each subject of a class, the busiest teacher of the
// department that is free first.
void Constructor::AsignaDensos()
{
    auto depto = [this](int materia) {
        const std::string d = AreaDensa(materia);
        auto it = std::find(deptos_.begin(), deptos_.end(), d);
        if (it != deptos_.end()) return int(it - deptos_.begin());
        deptos_.push_back(d);
        return int(deptos_.size()) - 1;
    };
    auto ocupaAula = [this](int a, const std::vector<int> &huecos) {
        for (int h : huecos)
            ++aulas_[std::size_t(a)].uso[std::size_t(h)];
    };

    // The lessons that share a teacher: a class of a block, a half of a
    // split subject, a subject of a class.
    struct Unidad
    {
        // The lessons that make up the unit, as indexes into lecciones_. The unit's teacher and
        // room are given to every one of them.
        std::vector<std::size_t> lecciones;
        // `clase` indexes clases_. `mitad` is the half of a split subject, and -1 for blocks and
        // for whole-class subjects.
        int materia, clase, mitad;
        std::vector<int> huecos;
    };
    // Maps each subgroup to its class. Every group is a subgroup of some class in this profile.
    std::vector<int> claseDe(grupos_.size(), -1);
    for (int c = 0; c < int(clases_.size()); ++c)
        for (int g : clases_[std::size_t(c)].partes)
            claseDe[std::size_t(g)] = c;
    std::map<std::tuple<int, int, int, int>, std::size_t>
        indice; // (block, connection or class, subject, class or half)
    std::vector<Unidad> unidades;
    std::map<int, int> bloqueDe; // connection -> block
    for (int b = 0; b < int(bloques_.size()); ++b)
        bloqueDe[bloques_[std::size_t(b)].conexion] = b;
    for (std::size_t i = 0; i < lecciones_.size(); ++i) {
        const Leccion &l = lecciones_[i];
        const bool bloque = bloqueDe.count(l.conexion) != 0;
        const int clase = claseDe[std::size_t(l.grupo)];
        // The key is (0 for a block and 1 otherwise, the connection number or -1 - class for an
        // unconnected lesson, subject, l.clase). Class 0 maps to -1, so these values never collide
        // with connection numbers, which start at 1.
        const auto clave =
            std::make_tuple(bloque ? 0 : 1, l.conexion ? l.conexion : -1 - clase, l.materia, l.clase);
        auto it = indice.find(clave);
        if (it == indice.end()) {
            it = indice.emplace(clave, unidades.size()).first;
            // For a block, l.clase is the option class and not a half, so the unit's mitad is -1.
            unidades.push_back({{}, l.materia, clase, bloque ? -1 : l.clase, Expande(l.inicios, l.largos)});
        }
        unidades[it->second].lecciones.push_back(i);
    }

    // The blocks first, then the split subjects, then the longest subjects;
    // tutorials last, by a teacher of the class.
    const int tut = IndiceMateria("TUT");
    std::vector<std::size_t> orden(unidades.size());
    for (std::size_t u = 0; u < unidades.size(); ++u)
        orden[u] = u;
    auto rango = [&](const Unidad &u) {
        const bool bloque = bloqueDe.count(lecciones_[u.lecciones[0]].conexion) != 0;
        // 0 is a block class, 1 a half of a split subject, 2 a whole-class subject and 3 a
        // tutorial.
        return bloque ? 0 : u.mitad >= 0 ? 1 : u.materia == tut ? 3 : 2;
    };
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        const Unidad &x = unidades[a], &y = unidades[b];
        if (rango(x) != rango(y)) return rango(x) < rango(y);
        return x.huecos.size() > y.huecos.size();
    });

    std::map<int, std::vector<int>> aulasBanda;
    for (const Grupo &c : clases_)
        aulasBanda[c.banda].push_back(c.aula);
    // The rooms still free during each block, copied from the band's class rooms the first time
    // that block is seen. The second key element is always 0.
    std::map<std::pair<int, std::size_t>, std::vector<int>> libresBloque; // (block, hours) -> rooms left
    for (std::size_t u : orden) {
        Unidad &un = unidades[u];
        Grupo &clase = clases_[std::size_t(un.clase)];
        const TipoAula tipo = kMaterias[std::size_t(un.materia)].aula;
        int profesor = -1, aula = -1;
        if (rango(un) == 0) {
            const Leccion &l0 = lecciones_[un.lecciones[0]];
            profesor = Profesor(depto(un.materia), un.huecos);
            // Plain classes take the rooms the band's classes leave free.
            auto clave = std::make_pair(l0.conexion, std::size_t(0));
            auto it = libresBloque.find(clave);
            if (it == libresBloque.end()) it = libresBloque.emplace(clave, aulasBanda[clase.banda]).first;
            const bool comun = tipo == TipoAula::Desdoble || tipo == TipoAula::Grupo;
            if (comun && !it->second.empty()) {
                aula = it->second.back();
                it->second.pop_back();
            } else {
                aula = AulaLibre(comun ? TipoAula::Desdoble : tipo, un.huecos, 25);
            }
        } else if (un.materia == tut) {
            // Tutorials come last, so every other unit already has its teacher. Units not yet
            // assigned still show -1 and are skipped.
            for (const Unidad &o : unidades) {
                if (o.clase != un.clase || o.materia == tut || rango(o) == 0 || o.lecciones.empty()) continue;
                const int p = lecciones_[o.lecciones[0]].profesor;
                if (p < 0) continue;
                struct Profesor &pr = profesores_[std::size_t(p)];
                const int h = un.huecos[0];
                if (!pr.ocupado[std::size_t(h)] && pr.porDia[std::size_t(h / semana_.horas)] < maxPorDia_) {
                    pr.ocupado[std::size_t(h)] = true;
                    ++pr.porDia[std::size_t(h / semana_.horas)];
                    ++pr.carga;
                    profesor = p;
                    break;
                }
            }
            if (profesor < 0) profesor = Profesor(depto(un.materia), un.huecos);
            aula = clase.aula;
            clase.tutor = profesor;
        } else {
            profesor = Profesor(depto(un.materia), un.huecos);
            // The second half of a split subject takes a Desdoble room. The first half takes the
            // class room, or a room of the subject's own kind.
            if (un.mitad == 1)
                aula = AulaLibre(TipoAula::Desdoble, un.huecos, 20);
            else
                aula = tipo == TipoAula::Grupo ? clase.aula : AulaLibre(tipo, un.huecos, clase.alumnos);
        }
        ocupaAula(aula, un.huecos);
        for (std::size_t i : un.lecciones) {
            lecciones_[i].profesor = profesor;
            lecciones_[i].aula = aula;
        }
    }

    // Teachers of few hours hand their lessons over to others of their area
    // free at those hours, the fewest first: a dense school has few
    // teachers, each teaching most of the week. A tutorial may go to any.
    std::vector<int> profesorDe(unidades.size());
    for (std::size_t u = 0; u < unidades.size(); ++u)
        profesorDe[u] = lecciones_[unidades[u].lecciones[0]].profesor;
    // Adds a unit's hours to teacher q when signo is 1 and removes them when it is -1.
    auto toma = [&](int q, const Unidad &un, int signo) {
        struct Profesor &pr = profesores_[std::size_t(q)];
        for (int h : un.huecos) {
            pr.ocupado[std::size_t(h)] = signo > 0;
            pr.porDia[std::size_t(h / semana_.horas)] += signo;
        }
        pr.carga += signo * int(un.huecos.size());
    };
    auto cabe = [&](int q, const Unidad &un) {
        const struct Profesor &pr = profesores_[std::size_t(q)];
        // The unit must fit the teacher's tope, be free of its hours, and keep every day within
        // maxPorDia_.
        if (pr.carga + int(un.huecos.size()) > pr.tope) return false;
        std::array<int, kDias> porDia = pr.porDia;
        for (int h : un.huecos) {
            if (pr.ocupado[std::size_t(h)] || ++porDia[std::size_t(h / semana_.horas)] > maxPorDia_)
                return false;
        }
        return true;
    };
    // Each teacher is tried once as the one who hands lessons over, the teacher with fewest hours
    // first.
    std::vector<bool> probado(profesores_.size(), false);
    for (;;) {
        int p = -1;
        for (int q = 0; q < int(profesores_.size()); ++q)
            if (!probado[std::size_t(q)] && profesores_[std::size_t(q)].carga > 0 &&
                (p < 0 || profesores_[std::size_t(q)].carga < profesores_[std::size_t(p)].carga))
                p = q;
        if (p < 0) break;
        probado[std::size_t(p)] = true;
        std::vector<std::pair<std::size_t, int>> hechos; // (unit, its new teacher)
        // Every unit of p goes to the busiest teacher of p's area who can take it; a tutorial may
        // go to anyone. If a single unit finds nobody, all the moves made so far are undone in
        // reverse order.
        bool todas = true;
        for (std::size_t u = 0; u < unidades.size() && todas; ++u) {
            if (profesorDe[u] != p) continue;
            const Unidad &un = unidades[u];
            int mejor = -1;
            for (int q = 0; q < int(profesores_.size()); ++q) {
                const struct Profesor &pq = profesores_[std::size_t(q)];
                // A teacher already emptied has carga 0 and takes nothing more.
                if (q == p || pq.carga == 0 ||
                    (un.materia != tut && pq.depto != profesores_[std::size_t(p)].depto) || !cabe(q, un))
                    continue;
                if (mejor < 0 || pq.carga > profesores_[std::size_t(mejor)].carga) mejor = q;
            }
            if (mejor < 0) {
                todas = false;
                break;
            }
            toma(mejor, un, 1);
            toma(p, un, -1);
            hechos.push_back({u, mejor});
        }
        // The moves stand, and p is left with no hours.
        if (todas) {
            for (const auto &[u, q] : hechos)
                profesorDe[u] = q;
            continue;
        }
        for (auto it = hechos.rbegin(); it != hechos.rend(); ++it) {
            toma(it->second, unidades[it->first], -1);
            toma(p, unidades[it->first], 1);
        }
    }
    // The teachers left, numbered again.
    std::vector<int> nuevo(profesores_.size(), -1);
    std::vector<struct Profesor> quedan;
    for (std::size_t q = 0; q < profesores_.size(); ++q)
        if (profesores_[q].carga > 0) {
            nuevo[q] = int(quedan.size());
            quedan.push_back(profesores_[q]);
        }
    profesores_ = quedan;
    for (std::size_t u = 0; u < unidades.size(); ++u) {
        const int q = nuevo[std::size_t(profesorDe[u])];
        for (std::size_t i : unidades[u].lecciones)
            lecciones_[i].profesor = q;
        if (unidades[u].materia == tut) clases_[std::size_t(unidades[u].clase)].tutor = q;
    }
    // Every subgroup takes its class's tutor. &g - grupos_.data() is the index of g.
    for (Grupo &g : grupos_)
        g.tutor = clases_[std::size_t(claseDe[std::size_t(&g - grupos_.data())])].tutor;
}

// ---------------------------------------------------------------------------
// The model.

void Texto(char *campo, std::size_t ancho, const std::string &utf8)
{
    // Writes UTF-8 text into a fixed-width ANSI field.
    plat::CopiaAnsiCampo(campo, ancho, QString::fromStdString(utf8));
}
// sizeof(campo) is the width, so `campo` must be an array field and not a pointer.
#define TEXTO(campo, texto) Texto(campo, sizeof(campo), texto)

const char *kNombres[] = {"Ana", "Luis", "María", "Javier", "Carmen", "José", "Lucía", "Pablo", "Elena", "Manuel",
                          "Laura", "Antonio", "Marta", "Francisco", "Isabel", "David", "Pilar", "Jesús", "Rosa",
                          "Sergio", "Teresa", "Alberto", "Cristina", "Fernando", "Raquel", "Miguel", "Beatriz",
                          "Ángel", "Nuria", "Rafael"};
const char *kApellidos[] = {"García", "Fernández", "González", "Rodríguez", "López", "Martínez", "Sánchez",
                            "Pérez", "Gómez", "Martín", "Jiménez", "Ruiz", "Hernández", "Díaz", "Moreno",
                            "Muñoz", "Álvarez", "Romero", "Alonso", "Gutiérrez", "Navarro", "Torres",
                            "Domínguez", "Vázquez", "Ramos", "Gil", "Ramírez", "Serrano", "Blanco", "Molina"};

void Constructor::EscribeModelo()
{
    // The model is emptied before it is refilled. Everything below writes into the model's global
    // lists and counters.
    BorraDatos();
    BorraSolucion(1);
    NDias = kDias;
    NHoras = semana_.horas;
    // Six cut points taken from the week, with the unused ones set to 0. The dense week gives 3,
    // 6, 9, 0, 0, 0.
    std::int32_t *cortes[] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
    for (std::size_t k = 0; k < std::size(cortes); ++k)
        *cortes[k] = k < semana_.cortes.size() ? semana_.cortes[k] : 0;
    MaxHoras = 5;
    MinHoras = 2;
    MediasHoras = SesionesEnMitad = PrGrAs = MacrosPref = NoNuevosNombres = 0;
    ProfIndet = AulaIndet = ConexFlex = 0;
    // Half-slots in the week: 5 * 7 * 2 = 70 in the ordinary profile.
    const int usadas = kDias * semana_.horas * 2;

    // Subject names, in catalogue order.
    for (int m = 0; m < int(std::size(kMaterias)); ++m) {
        NomAsgRec &r = ListaNomAsg[m];
        r.ID = m;
        TEXTO(r.NOMBRE, kMaterias[m].nombre);
        TEXTO(r.ABREV, kMaterias[m].abrev);
        TEXTO(r.ABREV8, kMaterias[m].abrev);
        r.POND = 1;
        r.COLORFONDO = ColorPaleta(m);
        r.ESTILOFOND = 4;
        r.COLORFUENT = 0;
    }
    NNomAsg = int(std::size(kMaterias));

    for (int g = 0; g < int(grupos_.size()); ++g) {
        const Grupo &gr = grupos_[std::size_t(g)];
        const Plan &plan = planes_[std::size_t(gr.plan)];
        GrupRec &r = ListaGrup[g];
        r.ID = g;
        // Numbers 10, 20, 30 and so on.
        r.N = 10 * (g + 1);
        // Letters 0–25 are A–Z, and from 26 on digits are used.
        const char letra = char(gr.letra < 26 ? 'A' + gr.letra : '0' + gr.letra - 26);
        // A subgroup is named after its class and its number.
        const std::string nombre =
            std::string(1, letra) + (gr.parte >= 0 ? std::to_string(gr.parte + 1) : "");
        // A dense group closed at slot 0 belongs to the afternoon shift.
        TEXTO(r.TURNO, densa_ && gr.disponible[0] == false ? "T" : "M");
        TEXTO(r.NIVEL, plan.nivel);
        TEXTO(r.CURSO, plan.curso);
        TEXTO(r.GRUPO, nombre);
        TEXTO(r.ABREV, std::string(plan.nombre) + nombre);
        r.MAXALUM = 32;
        TEXTO(r.DESCRIP, std::string(plan.curso) + "º " + plan.nivel + " " + nombre);
        // The hours the group has no lessons are forbidden to it.
        for (int h = 0; h < semana_.Huecos(); ++h)
            if (!gr.disponible[std::size_t(h)]) r.CUAD[semana_.Celda(h)] = r.CUAD[semana_.Celda(h) + 1] = 'x';
    }
    NGrup = int(grupos_.size());

    for (int p = 0; p < int(profesores_.size()); ++p) {
        const struct Profesor &pr = profesores_[std::size_t(p)];
        ProfRec &r = ListaProf[p];
        r.ID = p;
        r.N = 10 * (p + 1);
        const int na = int(std::size(kApellidos));
        // Two random surnames and a random first name, so names may repeat.
        const std::string nombre = std::string(kApellidos[Azar(na)]) + " " + kApellidos[Azar(na)] + ", " +
                                   kNombres[Azar(int(std::size(kNombres)))];
        TEXTO(r.NOMBRE, nombre);
        char abrev[11];
        // Abbreviations P001, P002 and so on, by new number.
        std::snprintf(abrev, sizeof abrev, "P%03d", p + 1);
        TEXTO(r.ABREV, abrev);
        int maximo = 0, minimo = 99;
        for (int d = 0; d < kDias; ++d) {
            maximo = std::max(maximo, pr.porDia[std::size_t(d)]);
            minimo = std::min(minimo, pr.porDia[std::size_t(d)]);
        }
        // MAXHDIA is at least the busiest day of the built timetable, and MINHDIA at most the
        // lightest, so the placed timetable keeps within both.
        r.MAXHDIA = std::max(maximo, 4 + Azar(2));
        r.MINHDIA = std::min(minimo, 2);
        TEXTO(r.DEPART, deptos_[std::size_t(pr.depto)]);
        // A few hours the teacher cannot or would rather not teach, always
        // where the known timetable leaves it free.
        std::vector<int> libres;
        // Only the free hours among the working hours can be marked.
        for (int h = 0; h < semana_.Huecos(); ++h)
            if (!pr.ocupado[std::size_t(h)] && h % semana_.horas < semana_.lectivas) libres.push_back(h);
        Baraja(libres);
        // A dense school's teachers teach 80 to 90 % of the hours they are
        // there: the others are forbidden.
        int x = 0;
        // Forbids the hours beyond ceil(carga * 100 / porCiento). For example, 36 hours at 85 %
        // gives (3600 + 84) / 85 = 43 hours present, so 60 - 43 = 17 slots are forbidden.
        if (densa_) {
            const int carga = int(std::count(pr.ocupado.begin(), pr.ocupado.end(), true));
            const int porCiento = 80 + Azar(11);
            const int presentes = std::min(semana_.Huecos(), (carga * 100 + porCiento - 1) / porCiento);
            x = std::max(0, semana_.Huecos() - presentes);
        } else {
            x = Azar(4);
        }
        const int pp = Azar(3);
        // The first x shuffled free hours get 'x', and the next pp get 'p'. There are never more
        // marks than free hours.
        for (int k = 0; k < int(libres.size()) && k < x + pp; ++k) {
            const int c = semana_.Celda(libres[std::size_t(k)]);
            r.CUAD[c] = r.CUAD[c + 1] = k < x ? 'x' : 'p';
        }
    }
    NProf = int(profesores_.size());

    for (int a = 0; a < int(aulas_.size()); ++a) {
        const Aula &au = aulas_[std::size_t(a)];
        AulaRec &r = ListaAula[a];
        r.ID = a;
        r.N = 10 * (a + 1);
        TEXTO(r.NOMBRE, au.nombre);
        TEXTO(r.ABREV, au.abrev);
        r.MAXALUM = au.alumnos;
        TEXTO(r.EDIFICIO, std::string(1, au.edificio));
        // A room for several sessions at once has its capacity written as a digit ('2' or '3') in
        // every used half-cell.
        if (au.capacidad > 1)
            for (int c = 0; c < usadas; ++c)
                r.CUAD[c] = char('0' + au.capacidad);
    }
    NAula = int(aulas_.size());

    // Teacher pools of Physical Education, one row per ESO year.
    std::map<int, int> filaPool; // plan -> pool row
    for (const Leccion &l : lecciones_) {
        if (!l.pool) continue;
        const int plan = grupos_[std::size_t(l.grupo)].plan;
        auto it = filaPool.find(plan);
        if (it == filaPool.end()) {
            const int f = int(filaPool.size());
            AsigProfRec &r = ListaAsigProf[f];
            r.ID = f;
            r.IdNomAsg = l.materia;
            TEXTO(r.ASIG, kMaterias[std::size_t(l.materia)].abrev);
            TEXTO(r.NIVEL, planes_[std::size_t(plan)].nivel);
            TEXTO(r.CURSO, planes_[std::size_t(plan)].curso);
            it = filaPool.emplace(plan, f).first;
        }
        AsigProfRec &r = ListaAsigProf[it->second];
        int t = 0;
        // Finds this lesson's teacher in the row, or the first empty place. There are at most 10
        // teachers per pool, so t stays within the ten places.
        while (t < 10 && r.IdPR[t] != IdVacio && r.IdPR[t] != l.profesor)
            ++t;
        if (r.IdPR[t] == IdVacio) {
            r.IdPR[t] = l.profesor;
            TEXTO(r.PR[t], ListaProf[l.profesor].ABREV);
        }
        ++r.NGR[t];
        ++r.NGRSolucion[t];
    }
    NAsigProf = int(filaPool.size());
    ProfIndet = NAsigProf > 0;

    // Subject entries: one per lesson, group by group.
    std::stable_sort(lecciones_.begin(), lecciones_.end(),
                     [](const Leccion &a, const Leccion &b) { return a.grupo < b.grupo; });
    for (int i = 0; i < int(lecciones_.size()); ++i) {
        const Leccion &l = lecciones_[std::size_t(i)];
        const Materia &m = kMaterias[std::size_t(l.materia)];
        AsigRec &e = ListaAsig[i];
        e.ID = i;
        TEXTO(e.ASIG, m.abrev);
        TEXTO(e.GRUP, ListaGrup[l.grupo].ABREV);
        e.IdNomAsg = l.materia;
        e.IdGrup = l.grupo;
        if (l.pool) {
            TEXTO(e.PROF, "*");
            e.IdProf = IdVarios;
        } else {
            TEXTO(e.PROF, ListaProf[l.profesor].ABREV);
            e.IdProf = l.profesor;
        }
        if (m.aula == TipoAula::Deporte) {
            // Any sports facility will do.
            TEXTO(e.AULA[0], "DEP*");
            e.IdAula = IdVarios;
            AulaIndet = 1;
        } else {
            TEXTO(e.AULA[0], aulas_[std::size_t(l.aula)].abrev);
            e.IdAula = l.aula;
        }
        std::string sesi;
        int horas = 0;
        // The lengths become digits again, for example "1111" or "2", and NHORAS is their sum.
        for (int largo : l.largos) {
            sesi += char('0' + largo);
            horas += largo;
        }
        TEXTO(e.NHORAS, std::to_string(horas));
        TEXTO(e.SESI, sesi);
        e.NALUM = std::int16_t(l.alumnos);
        e.TIPO = ' ';
        if (l.conexion) {
            e.NCON = std::int16_t(l.conexion);
            TEXTO(e.SESICON, sesi);
        }
        if (l.flexible) {
            e.NCONFLEX = std::int16_t(l.flexible);
            e.NIVELCON = std::int16_t(l.nivel);
            TEXTO(e.SESICON, sesi);
            ConexFlex = 1;
        }
    }
    NAsig = int(lecciones_.size());

    // Pool rows of the entries, for the sessions.
    std::vector<int> filas(lecciones_.size(), IdVacio);
    for (std::size_t i = 0; i < lecciones_.size(); ++i)
        if (lecciones_[i].pool) filas[i] = filaPool[grupos_[std::size_t(lecciones_[i].grupo)].plan];

    // The session stack with the known timetable placed.
    int n = 0, partes = -1;
    // Indexed by connection or swap number. Both come from conexiones_, so conexiones_ + 1 places
    // are enough.
    std::vector<bool> vista(std::size_t(conexiones_ + 1), false);
    // Fills Pila[n] from the entry and advances n. `sig` links the session to the next one in its
    // ring. Inicio is the slot's half-cell, and a Duracion of 2 half-cells makes one hour.
    auto sesion = [&](int e, int inicio, int sig) -> SesionRec & {
        const Leccion &l = lecciones_[std::size_t(e)];
        const AsigRec &a = ListaAsig[e];
        SesionRec &s = Pila[n];
        VaciaSesion(s);
        s.Asig = e;
        s.NomAsg = a.IdNomAsg;
        s.Grup = a.IdGrup;
        s.Prof = a.IdProf;
        if (l.pool) s.ProfElegido = l.profesor;
        s.Aula = a.IdAula;
        if (a.IdAula == IdVarios) s.AulaElegida = l.aula;
        s.FilaAsigProf = filas[std::size_t(e)];
        s.SigConectada = sig;
        s.Inicio = semana_.Celda(inicio);
        s.Duracion = 2;
        s.NAlum = a.NALUM;
        s.Tipo = ' ';
        // Only a specific room gives a building. An entry with IdVarios gets 0.
        s.Edificio = std::uint8_t(a.IdAula < IdVarios ? ListaAula[a.IdAula].EDIFICIO[0] : 0);
        ++n;
        return s;
    };
    for (int e = 0; e < int(lecciones_.size()); ++e) {
        const Leccion &l = lecciones_[std::size_t(e)];
        const int c = l.conexion ? l.conexion : l.flexible;
        if (c) {
            // A connection is written once, at its first entry in entry order. The scan from `e`
            // onward therefore finds every one of its entries.
            if (vista[std::size_t(c)]) continue;
            vista[std::size_t(c)] = true;
            // One ring per column: the rows are the connection's entries in
            // entry order (for a flexible one, one row per level).
            std::vector<int> filasCon;
            for (int f = e; f < int(lecciones_.size()); ++f)
                if ((lecciones_[std::size_t(f)].conexion ? lecciones_[std::size_t(f)].conexion
                                                         : lecciones_[std::size_t(f)].flexible) == c)
                    filasCon.push_back(f);
            std::vector<int> huecos;
            for (int f : filasCon)
                for (int h : lecciones_[std::size_t(f)].inicios)
                    if (std::find(huecos.begin(), huecos.end(), h) == huecos.end()) huecos.push_back(h);
            std::sort(huecos.begin(), huecos.end());
            for (int col = 0; col < int(huecos.size()); ++col) {
                std::vector<std::pair<int, int>> miembros; // (entry, row)
                // Every entry of a connection has a session in every column, in row r. A swap
                // entry has only its single session, in the column of its slot, in row nivel - 1.
                if (l.conexion) {
                    for (int r = 0; r < int(filasCon.size()); ++r)
                        miembros.push_back({filasCon[std::size_t(r)], r});
                } else {
                    for (int f : filasCon)
                        if (lecciones_[std::size_t(f)].inicios[0] == huecos[std::size_t(col)])
                            miembros.push_back({f, lecciones_[std::size_t(f)].nivel - 1});
                    std::sort(miembros.begin(), miembros.end(),
                              [](const auto &a, const auto &b) { return a.second < b.second; });
                }
                // The first member points to the last, and each later member to the one just
                // written. Three members at n = 10 give 10→12, 11→10 and 12→11.
                int sig = n + int(miembros.size()) - 1;
                for (const auto &[f, fila] : miembros) {
                    SesionRec &s = sesion(f, huecos[std::size_t(col)], sig);
                    sig = n - 1;
                    s.NCon = ListaAsig[f].NCON;
                    s.NConFlex = ListaAsig[f].NCONFLEX;
                    s.NivelCon = ListaAsig[f].NIVELCON;
                    s.FilaMatriz = std::int8_t(fila);
                    s.ColMatriz = std::int8_t(col);
                }
            }
            continue;
        }
        // Own sessions: a session of L hours is L one-hour parts in a ring.
        int q = 0;
        for (std::size_t k = 0; k < l.inicios.size(); ++k) {
            const int largo = l.largos[k];
            if (largo > 1) ++partes;
            for (int p = 0; p < largo; ++p) {
                // A single hour points to itself. Part 0 points to the last part, and each later
                // part to the part before it: a double at n = 20 gives 20→21 and 21→20.
                const int sig = largo < 2 ? n : p == 0 ? n + largo - 1 : n - 1;
                SesionRec &s = sesion(e, l.inicios[k] + p, sig);
                s.Parte = std::int16_t(p);
                s.NPartes = std::int16_t(largo);
                s.GrupoPartes = std::int16_t(largo > 1 ? partes : IdVacio);
                s.FilaMatriz = 0;
                s.ColMatriz = std::int8_t(q++);
            }
        }
    }
    UltimaSesion = n - 1;

    // A few duty hours written in the teachers' timetables, at free hours.
    int t = 0;
    // About one teacher in four gets a duty, up to MaxTextosLibres. It falls in a free working
    // hour whose cell is still '.', so not in one marked 'x' or 'p' above.
    for (int p = 0; p < NProf && t < MaxTextosLibres; ++p) {
        if (Azar(4) != 0) continue;
        const struct Profesor &pr = profesores_[std::size_t(p)];
        std::vector<int> libres;
        for (int h = 0; h < semana_.Huecos(); ++h)
            if (!pr.ocupado[std::size_t(h)] && h % semana_.horas < semana_.lectivas &&
                ListaProf[p].CUAD[semana_.Celda(h)] == '.')
                libres.push_back(h);
        if (libres.empty()) continue;
        TextoLibreRec &tl = ListaTextosLibres[t++];
        tl.Celda = std::int16_t(semana_.Celda(libres[std::size_t(Azar(int(libres.size())))]));
        tl.Prof = p;
        TEXTO(tl.Lineas[0], "Guardia");
    }
    NTextosLibres = t;

    // The tutors, and a comment on some groups' timetables.
    int c = 0;
    for (int g = 0; g < NGrup; ++g) {
        const Grupo &gr = grupos_[std::size_t(g)];
        if (gr.tutor >= 0) TEXTO(ListaGrup[g].TUTOR, ListaProf[gr.tutor].ABREV);
        // Groups 0, 5, 10 and so on get a comment. A group with no tutor shows teacher 0's name.
        if (g % 5 == 0) {
            ComentarioHorarioRec &cm = ComentariosHorarios[c++];
            cm.Tipo = 'G';
            cm.Id = g;
            TEXTO(cm.Texto, std::string("Tutor: ") + ListaProf[std::max(gr.tutor, 0)].NOMBRE);
        }
    }

    TEXTO(ComentarioDatos, "Instituto de Educación Secundaria (datos generados)");
    Firma = QByteArray(kFirmaDatos);
    VersionDatos = kVersionActual;
    DatosCargados = 1;
    HaySolucion = 1;
    ClavesPendientes = 1;
    Regenerado = 0;
}

// The dense and ordinary profiles run different steps, but each one places the timetable before it
// assigns teachers and rooms. EscribeModelo comes last in both.
Resumen Constructor::Construye()
{
    if (densa_) {
        CreaClases();
        ColocaBloquesDensos();
        for (int c = 0; c < int(clases_.size()); ++c)
            ColocaClase(c);
        AsignaDensos();
    } else {
        CreaGrupos();
        ColocaBloques();
        ColocaLaboratorios();
        for (int g = 0; g < int(grupos_.size()); ++g)
            ColocaGrupo(g);
        AsignaProfesoresYAulas();
    }
    EscribeModelo();
    // The counts are read back from the model just written. The session count is UltimaSesion + 1.
    Resumen r;
    r.grupos = NGrup;
    r.profesores = NProf;
    r.aulas = NAula;
    r.entradas = NAsig;
    r.sesiones = UltimaSesion + 1;
    return r;
}

} // namespace

// An exact match on a kPerfiles name. On false, `perfil` is left as it was.
bool PerfilDeNombre(QStringView nombre, Perfil &perfil)
{
    for (const NombrePerfil &p : kPerfiles)
        if (nombre == QLatin1String(p.nombre)) {
            perfil = p.perfil;
            return true;
        }
    return false;
}

Resumen GeneraEscuela(Perfil perfil, std::uint64_t semilla)
{
    // The school is left in the model's globals, and only the summary is returned. The same
    // profile and seed build the same school.
    return Constructor(perfil, semilla).Construye();
}

} // namespace escuela
