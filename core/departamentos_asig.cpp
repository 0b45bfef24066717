// Subject entries and teacher pools from the active lines of a department,
// after the checks of those lines.

#include "core/departamentos.h"

#include "core/busquedas.h"
#include "core/departamentos_textos.h"
#include "core/error.h"
#include "core/error_textos.h"
#include "core/horas.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/textos.h"
#include "core/ventana_datos.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads a fixed-width char field as text. It stops at the first NUL, or takes all N characters
// when the field is full and has no NUL.
template <std::size_t N> std::string Texto(const char (&campo)[N])
{
    return std::string(campo, strnlen(campo, N));
}
// Drops trailing spaces only, so "  ESO  " becomes "  ESO".
std::string SinBlancosFinales(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
// Writes a text into a fixed field through the platform's ANSI field copy, which is given the
// field's whole size N.
template <std::size_t N> void Pon(char (&campo)[N], std::string_view v)
{
    plat::CopiaAnsiCampo(campo, N, v);
}

// A group matches a line by its level (first five characters) and course
// (first three).
bool DelNivel(const ProfRec &g, const std::string &nivel)
{
    // The line's text is also cut to five characters. So "ESO" matches a group whose level field
    // begins "ESO" and ends there within five characters, but not one reading "ESO12".
    return Texto(g.NIVEL).substr(0, 5) == nivel.substr(0, std::min<std::size_t>(nivel.size(), 5));
}
bool DelCurso(const ProfRec &g, const std::string &curso)
{
    // The same rule as for the level, with three characters for the course.
    return Texto(g.CURSO).substr(0, 3) == curso.substr(0, std::min<std::size_t>(curso.size(), 3));
}

// The groups of the level and course named by the letters, in text order.
std::vector<std::int32_t> Nombrados(const std::string &nivel, const std::string &curso,
                                    const std::string &letras)
{
    std::vector<std::int32_t> v;
    std::size_t i = 0;
    // Items are split at commas, trimmed of spaces on both sides, and empty ones are skipped, so
    // "A, B,,C " names A, B and C. A letter with no matching group adds nothing, and a repeated
    // letter adds its group again.
    while (i < letras.size()) {
        std::size_t coma = letras.find(',', i);
        if (coma == std::string::npos) coma = letras.size();
        std::string letra = letras.substr(i, coma - i);
        // For an item of spaces only, find_first_not_of gives npos, so this erase empties it and
        // the empty check skips it.
        letra.erase(0, letra.find_first_not_of(' '));
        letra = SinBlancosFinales(letra);
        i = coma + 1;
        if (letra.empty()) continue;
        // Only slots whose ID equals their index count as groups. The first one matching the
        // level, the course and the exact letter is taken, so of two groups sharing a letter only
        // the lower slot is named.
        for (int g = 0; ListaGrup && g < std::min(NGrup, MaxGrup); ++g) {
            const ProfRec &r = ListaGrup[g];
            if (r.ID == g && DelNivel(r, nivel) && DelCurso(r, curso) && Texto(r.GRUPO) == letra) {
                v.push_back(g);
                break;
            }
        }
    }
    return v;
}

bool Contiene(const std::vector<std::int32_t> &v, std::int32_t g)
{
    return std::find(v.begin(), v.end(), g) != v.end();
}

// The half-hours of a sessions text: each half sign one, every other
// character twice its digit.
int TotalSesiones(const std::string &sesi)
{
    // Example: the digits 2 and 1 plus one half sign give 4 + 2 + 1 = 7 half-hours.
    int total = 0;
    for (char c : sesi)
        total += c == kMedia ? 1 : 2 * (c - '0');
    return total;
}

} // namespace

// The output is first reset to -1, so its unused tail reads -1, and null texts count as empty.
// Only the first 20 named groups are copied, and the count returned is the number copied.
int GruposDepart(const char *nivel, const char *curso, std::int32_t lista[20], const char *letras)
{
    std::fill(lista, lista + 20, -1);
    const std::vector<std::int32_t> v =
        Nombrados(nivel ? nivel : "", curso ? curso : "", letras ? letras : "");
    const int n = std::min<int>(int(v.size()), 20);
    std::copy_n(v.begin(), n, lista);
    return n;
}

std::vector<LineaDemasiados> LineasConDemasiadosGrupos(const QString &departamento,
                                                       const std::vector<int> &lineas)
{
    // Department names are compared after trailing spaces are dropped on both sides, so a padded
    // DEPART field still matches.
    const std::string depto = SinBlancosFinales(plat::AAnsi(departamento));
    std::vector<LineaDemasiados> r;
    for (int s : lineas) {
        // Indices out of range are skipped silently, and so is every index when the array is
        // absent.
        if (!ListaAsigDepart || s < 0 || s >= std::min(NAsigDepart, MaxAsigDepart)) continue;
        const AsigDepartRec &d = ListaAsigDepart[s];
        if (d.ID != s || !d.MARCA || SinBlancosFinales(Texto(d.DEPART)) != depto) continue;
        const std::string nivel = Texto(d.NIVEL), curso = Texto(d.CURSO);
        int delCurso = 0;
        for (int g = 0; ListaGrup && g < std::min(NGrup, MaxGrup); ++g)
            delCurso +=
                ListaGrup[g].ID == g && DelNivel(ListaGrup[g], nivel) && DelCurso(ListaGrup[g], curso);
        const int nombrados = int(Nombrados(nivel, curso, Texto(d.GRUPOS)).size());
        // The groups the line has are those named in GRUPOS, or every group of its course when it
        // names none. For example, "A,B" gives 2, and an empty GRUPOS in a course of three groups
        // gives 3.
        const int tiene = nombrados > 0 ? nombrados : delCurso;
        int dados = 0;
        // Only slots holding a teacher id from 0 up to below IdVarios count, so a "*" slot adds
        // nothing. NGR values of 2 and 1 hand out 3 groups, which a line with 2 groups reports.
        for (int k = 0; k < 10; ++k)
            if (d.IdPR[k] >= 0 && d.IdPR[k] < IdVarios) dados += d.NGR[k];
        // A level or course without groups is told by the checks themselves.
        if (delCurso == 0 || dados <= tiene) continue;
        // The shown number is the line's entry in LineasAsigDepart when that entry is positive,
        // otherwise slot + 1.
        const int n = s < int(LineasAsigDepart.size()) && LineasAsigDepart[std::size_t(s)] > 0
                          ? LineasAsigDepart[std::size_t(s)]
                          : s + 1;
        r.push_back({s, n, dados, tiene});
    }
    std::sort(r.begin(), r.end(),
              [](const LineaDemasiados &a, const LineaDemasiados &b) { return a.numero < b.numero; });
    return r;
}

// Checks every active line of the department and adds each failure to the error list. Entries are
// built, merged into the subject entries and the pools refreshed only when no check failed.
// Returns Errores with nothing changed, Nada when no entry resulted, and Hecha otherwise.
CreacionDepart CreaAsignaturasDepart(const QString &departamento)
{
    const std::string depto = SinBlancosFinales(plat::AAnsi(departamento));
    VaciaErrores();
    std::vector<AsigRec> nuevas;
    {
        struct Compuerta
        {
            // The member initializer runs before the constructor body, so antes keeps the flag's
            // earlier value. The destructor restores that value on every exit from the block.
            int antes = DataMod ? DataMod->Comprobando : 0;
            Compuerta()
            {
                if (DataMod) DataMod->Comprobando = 1;
            }
            ~Compuerta()
            {
                if (DataMod) DataMod->Comprobando = antes;
            }
        } compuerta;
        // HayErrores is shared by all lines. Once any line fails, later lines are still checked
        // but build no entries, and the run ends in Errores.
        HayErrores = 0;
        const QString tabla = QLatin1String(kTablaDepart);
        // A heading message, with row and item -1, goes ahead of the per-line messages.
        AnadeError(Mensaje(txt::Otros::SErrDepart), tabla, -1, -1);
        for (int s = 0; ListaAsigDepart && s < std::min(NAsigDepart, MaxAsigDepart); ++s) {
            const AsigDepartRec &d = ListaAsigDepart[s];
            if (d.ID != s || !d.MARCA || SinBlancosFinales(Texto(d.DEPART)) != depto) continue;
            const int n = s < int(LineasAsigDepart.size()) && LineasAsigDepart[std::size_t(s)] > 0
                              ? LineasAsigDepart[std::size_t(s)]
                              : s + 1;
            // Adds one message for this line, formatted with its shown number, at row n - 1 and
            // the given item.
            auto fila = [&](const TextoDef &t, int item) {
                AnadeError(MensajeF(t, {n}), tabla, n - 1, item);
            };
            const std::string nivel = Texto(d.NIVEL), curso = Texto(d.CURSO);

            // delNivel counts the groups of the line's level, and bolsa keeps those that are also
            // of its course.
            int delNivel = 0;
            std::vector<std::int32_t> bolsa;
            for (int g = 0; ListaGrup && g < std::min(NGrup, MaxGrup); ++g) {
                const ProfRec &r = ListaGrup[g];
                if (r.ID != g || !DelNivel(r, nivel)) continue;
                ++delNivel;
                if (DelCurso(r, curso)) bolsa.push_back(g);
            }
            const int m = int(bolsa.size());
            const std::vector<std::int32_t> nombrados = Nombrados(nivel, curso, Texto(d.GRUPOS));
            const int j = int(nombrados.size());
            // With no group of the level, or then none of the course, the line's checks stop at
            // that message.
            if (delNivel == 0) {
                fila(txt::Otros::SErrNivelDepart, 1);
                continue;
            }
            if (m == 0) {
                fila(txt::Otros::SErrCursoDepart, 2);
                continue;
            }
            if (d.IdNomAsg == IdVacio) fila(txt::Otros::SErrAbrevDepart, 0);
            // Without named groups, NGRUPOS must equal the course's group count, but the checks go
            // on. With named groups, a wrong NGRUPOS ends the line's checks.
            if (j == 0 && d.NGRUPOS != m) fila(txt::Otros::SErrNumGruposDepart, 7);
            if (j > 0 && d.NGRUPOS != j) {
                fila(txt::Otros::SErrNumGruposDepart, 7);
                continue;
            }
            for (std::int32_t g : nombrados)
                if (!Contiene(bolsa, g)) fila(txt::Otros::SErrGrupoNoExisteDepart, 8);
            // The groups the line covers: the named ones, or the whole course when none are named.
            const std::vector<std::int32_t> &deLaLinea = j > 0 ? nombrados : bolsa;
            std::vector<std::int32_t> deProfesor[10];
            int suma = 0;
            for (int k = 0; k < 10; ++k) {
                // Negative ids, and IdVarios and above, are skipped, so those slots keep an empty
                // group list and add nothing to suma.
                if (d.IdPR[k] < 0 || d.IdPR[k] >= IdVarios) continue;
                deProfesor[k] = Nombrados(nivel, curso, Texto(d.GR[k]));
                const int l = int(deProfesor[k].size());
                // A teacher who names groups must hand out exactly that many (NGR). One who names
                // none gives only a count.
                if (l > 0 && d.NGR[k] != l) fila(txt::Otros::SErrNumGruposProfDepart, 10);
                for (std::int32_t g : deProfesor[k])
                    if (!Contiene(deLaLinea, g)) fila(txt::Otros::SErrGrupoNoExisteProfDepart, 9);
                suma += d.NGR[k];
            }
            // The teachers' counts must add up to the line's groups. With three course groups, NGR
            // of 2 and 1 pass, while 2 and 2 fail.
            if ((j == 0 && m != suma) || (j > 0 && j != suma)) fila(txt::Otros::SErrSumaGruposProfDepart, 10);
            // Hours are counted in half-hours and must fit the grid at two halves per hour slot.
            // With NDias 5 and NHoras 6, the most allowed is 60.
            const int h = CuentaMediasHoras(d.NHORAS);
            if (h < 1 || h > NDias * NHoras * 2) fila(txt::Otros::SErrNHIncorr, 5);
            const std::string sesi = Texto(d.SESI);
            // A sessions text may not start with the half sign or hold two in a row. This message
            // carries no line number but is placed on the line's row.
            if (!sesi.empty() &&
                (sesi[0] == kMedia || sesi.find(std::string(2, kMedia)) != std::string::npos))
                AnadeError(Mensaje(txt::Otros::SErrAntesDe), tabla, n - 1, 6);
            // The session half-hours must equal the hours; for 6 half-hours, sessions 2 and 1 pass
            // and 2 and 2 fail.
            if (TotalSesiones(sesi) != h) fila(txt::Otros::SErrTotSes, 6);
            int sesiones = 0;
            // Sessions are counted by asking DuracionSesion for each index until it returns 0.
            // More than 14 is an error.
            while (DuracionSesion(d.SESI, sesiones) != 0)
                ++sesiones;
            if (sesiones > 14) fila(txt::Otros::SErrDemaSes, 6);
            if (d.TIPO[0] != '\0' && d.TIPO[0] != ' ' && d.TIPO[0] != 'G' && d.TIPO[0] != 'B')
                fila(txt::Otros::SErrTipoIncorr, 7);
            // HayErrores also holds failures of earlier lines, so after the first failing line no
            // later line builds entries.
            if (HayErrores) continue;

            // The entries of the line: the groups each teacher names, then as
            // many more as each still takes from the groups left.
            std::vector<std::int32_t> libres = deLaLinea;
            // Builds one entry per teacher slot and group, with ID 0 until a slot is chosen for
            // it. With PROFINDET the teacher is "*" (IdVarios), whatever k is.
            auto entrada = [&](int k, std::int32_t g) {
                AsigRec a;
                VaciaEntrada(a);
                a.ID = 0;
                Pon(a.ASIG, Texto(d.ASIG));
                a.IdNomAsg = d.IdNomAsg;
                a.TIPO = d.TIPO[0];
                Pon(a.NHORAS, Texto(d.NHORAS));
                Pon(a.SESI, sesi);
                if (d.PROFINDET) {
                    a.IdProf = IdVarios;
                    Pon(a.PROF, "*");
                } else {
                    a.IdProf = d.IdPR[k];
                    Pon(a.PROF, Texto(d.PR[k]));
                }
                a.IdGrup = g;
                Pon(a.GRUP, Texto(ListaGrup[g].ABREV));
                nuevas.push_back(a);
            };
            // First pass: each group a teacher names gets an entry and leaves libres. A group
            // named by two teachers gets one entry for each.
            for (int k = 0; k < 10; ++k)
                for (std::int32_t g : deProfesor[k]) {
                    entrada(k, g);
                    if (auto it = std::find(libres.begin(), libres.end(), g); it != libres.end())
                        libres.erase(it);
                }
            // Second pass: each teacher takes NGR minus its named count from the front of libres,
            // until libres is empty. Example: libres holds A, B and C, teacher 1 names A with NGR
            // 2, and teacher 2 names none with NGR 1. Teacher 1 gets A then B, and teacher 2 gets
            // C.
            for (int k = 0; k < 10; ++k) {
                if (d.IdPR[k] < 0 || d.IdPR[k] >= IdVarios) continue;
                for (int i = int(deProfesor[k].size()); i < d.NGR[k] && !libres.empty(); ++i) {
                    entrada(k, libres.front());
                    libres.erase(libres.begin());
                }
            }
        }
    }
    // On any failure the data set is left untouched, and a closing message follows the per-line
    // ones.
    if (HayErrores) {
        AnadeError(Mensaje(txt::Otros::SHayErrorDepart), QLatin1String(kTablaDepart), -1, -1);
        return CreacionDepart::Errores;
    }
    if (nuevas.empty()) return CreacionDepart::Nada;

    // An entry of the same subject and group takes the new teacher; any
    // other goes into the first free slot (none free: it is dropped).
    for (const AsigRec &e : nuevas) {
        // Scans until RegAsig gives no record, noting the first free slot. It stops at the first
        // entry in use with the same subject name and group.
        int hallada = -1, libre = -1;
        for (int i = 0; i < MaxAsig; ++i) {
            AsigRec *a = RegAsig(i);
            if (!a) break;
            if (EntradaLibre(*a)) {
                if (libre < 0) libre = i;
                continue;
            }
            if (a->IdNomAsg == e.IdNomAsg && a->IdGrup == e.IdGrup) {
                hallada = i;
                break;
            }
        }
        // A matching entry keeps every field except its teacher id and PROF text. A new entry
        // takes the free slot with its ID set to it, and NAsig grows to cover that slot.
        if (hallada >= 0) {
            AsigRec &a = *RegAsig(hallada);
            a.IdProf = e.IdProf;
            std::memcpy(a.PROF, e.PROF, sizeof a.PROF);
        } else if (libre >= 0) {
            AsigRec &a = *RegAsig(libre);
            a = e;
            a.ID = libre;
            NAsig = std::max(NAsig, libre + 1);
        }
    }
    // The pools of the lines whose teacher comes from a pool.
    for (int s = 0; s < std::min(NAsigDepart, MaxAsigDepart); ++s) {
        const AsigDepartRec &d = ListaAsigDepart[s];
        if (d.ID != s || !d.MARCA || !d.PROFINDET || SinBlancosFinales(Texto(d.DEPART)) != depto) continue;
        int hallada = -1, libre = -1;
        // A pool matches on the subject name and the exact level and course texts. Otherwise the
        // first slot with ID IdVacio is taken, and when there is none the line gets no pool.
        for (int i = 0; ListaAsigProf && i < MaxAsigProf; ++i) {
            const AsigProfRec &p = ListaAsigProf[i];
            if (p.ID == IdVacio) {
                if (libre < 0) libre = i;
                continue;
            }
            if (p.IdNomAsg == d.IdNomAsg && Texto(p.NIVEL) == Texto(d.NIVEL) &&
                Texto(p.CURSO) == Texto(d.CURSO)) {
                hallada = i;
                break;
            }
        }
        const int i = hallada >= 0 ? hallada : libre;
        if (i < 0) continue;
        AsigProfRec &p = ListaAsigProf[i];
        // A new pool starts zeroed with its header taken from the line. A found pool keeps its
        // header. In both cases all ten teacher places are rewritten from the line.
        if (hallada < 0) {
            std::memset(&p, 0, sizeof p);
            p.ID = i;
            Pon(p.ASIG, Texto(d.ASIG));
            p.IdNomAsg = d.IdNomAsg;
            Pon(p.NIVEL, Texto(d.NIVEL));
            Pon(p.CURSO, Texto(d.CURSO));
            NAsigProf = std::max(NAsigProf, i + 1);
        }
        for (int k = 0; k < 10; ++k) {
            // A pool names teachers: the line's "*" (a pool's teacher
            // itself) leaves its place empty.
            const bool vario = d.IdPR[k] == IdVarios;
            p.IdPR[k] = vario ? IdVacio : d.IdPR[k];
            Pon(p.PR[k], vario ? std::string() : Texto(d.PR[k]));
            // Clamped to 0..255 to fit the pool's byte, so 300 becomes 255 and -1 becomes 0.
            p.NGR[k] = vario ? 0 : std::uint8_t(std::clamp<std::int32_t>(d.NGR[k], 0, 255));
        }
    }
    // Entries whose teacher comes from a pool need the data set's option.
    for (const AsigRec &e : nuevas)
        if (e.IdProf == IdVarios) ProfIndet = 1;
    // Marks the data set as changed and clears Regenerado.
    ClavesPendientes = 1;
    DatosModificados = 1;
    CambiosEnDatos = 1;
    Regenerado = 0;
    return CreacionDepart::Hecha;
}
