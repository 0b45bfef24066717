/*
 * Generates synthetic school data sets with escuela::GeneraEscuela and checks that the timetable
 * each one leaves in the global model meets the hard rules. Rings must close, and sessions must
 * sit within a day, off breaks and off forbidden hours. No group or teacher may be double booked,
 * rooms must stay within capacity, and a subject may appear at most once a day per group. Teachers
 * must keep their daily maximum, and entries must have as many sessions as their hours ask for.
 * Further tests check the school profile's size and options, that a seed fixes the serialized data
 * set, and that school-gen writes a file, prints its counts and fails with a message on bad
 * arguments.
 */
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/horas.h"
#include "support/modelo_vacio.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The head of a session's ring: its lowest stack index.
int Anillo(int s)
{
    // Walks the SigConectada links from s back to s, keeping the smallest index, so every session
    // of a ring gets the same head; for example, ring 3 → 7 → 1 → 3 gives 1. The ring must close
    // or the loop never ends.
    int menor = s;
    for (int k = Pila[s].SigConectada; k != s; k = Pila[k].SigConectada)
        menor = std::min(menor, k);
    return menor;
}

int Capacidad(const AulaRec &a, int celda)
{
    const char c = a.CUAD[celda];
    // '1' to '9' give that many places, 'z' and '0' give none, and any other mark gives one; for
    // example '3' gives 3 and ' ' gives 1.
    return c >= '1' && c <= '9' ? c - '0' : c == 'z' || c == '0' ? 0 : 1;
}

// What the generator demands of a complete timetable, checked on the stored
// one: every problem found, as text.
std::vector<std::string> ProblemasHorario()
{
    std::vector<std::string> p;
    // Slots per day, two per hour: NHoras 6 gives 12, and Inicio 27 is day 2, slot 3.
    const int porDia = NHoras * 2;
    // Rings: every index once as a link, so every ring ends.
    std::vector<int> entrantes(std::size_t(UltimaSesion + 1), 0);
    for (int s = 0; s <= UltimaSesion; ++s) {
        const int k = Pila[s].SigConectada;
        // With n links into n indices, each index having exactly one incoming link makes the links
        // a permutation, which is what lets Anillo terminate. These checks therefore return at
        // once instead of gathering further problems.
        if (k < 0 || k > UltimaSesion) return {"link out of range at " + std::to_string(s)};
        ++entrantes[std::size_t(k)];
    }
    for (int s = 0; s <= UltimaSesion; ++s)
        if (entrantes[std::size_t(s)] != 1) return {"broken ring at " + std::to_string(s)};

    std::map<std::pair<int, int>, std::set<int>> grupo, prof; // (resource, slot) -> rings
    std::map<std::pair<int, int>, std::set<int>> aula;
    std::map<std::tuple<int, int, int>, std::set<int>> materiaDia; // (group, subject, day) -> rings
    // Counts sessions per entry. When compared with the entry's hours, each session is taken as
    // one hour (two slots), and entries with a connection or flexible connection are not compared.
    std::vector<int> sesionesEntrada(std::size_t(NAsig), 0);
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        const std::string id = "session " + std::to_string(s);
        // An out-of-range entry is reported and its session skipped, since the index would overrun
        // sesionesEntrada.
        if (x.Asig < 0 || x.Asig >= NAsig) {
            p.push_back(id + ": entry out of range");
            continue;
        }
        ++sesionesEntrada[std::size_t(x.Asig)];
        // Unplaced sessions still count toward their entry but book no slots.
        if (x.Inicio < 0) {
            p.push_back(id + ": unplaced");
            continue;
        }
        const int dia = x.Inicio / porDia, h = x.Inicio % porDia;
        if (dia >= NDias || h + x.Duracion > porDia) p.push_back(id + ": past the day");
        // Breaks are given in hours and doubled into slots, and a zero break is skipped. With
        // Corte1 3, c is 6: a session at slot 5 of length 2 ends at 7 and crosses it.
        for (int c : {Corte1 * 2, Corte2 * 2})
            if (c > 0 && h < c && h + x.Duracion > c) p.push_back(id + ": crosses a break");
        // Resources are booked per ring, not per session. Sessions of one ring sharing a slot or a
        // subject day therefore count once, and only different rings clash.
        const int anillo = Anillo(s);
        // IdVarios stands for a choice stored in ProfElegido or AulaElegida, which is what gets
        // booked.
        const int profe = x.Prof == IdVarios ? x.ProfElegido : x.Prof;
        const int sala = x.Aula == IdVarios ? x.AulaElegida : x.Aula;
        if (x.Prof == IdVarios) {
            const AsigProfRec &f = ListaAsigProf[x.FilaAsigProf];
            if (std::find(std::begin(f.IdPR), std::end(f.IdPR), profe) == std::end(f.IdPR))
                p.push_back(id + ": pool teacher not in its pool row");
        }
        if (x.Grup < 0 || x.Grup >= NGrup || profe < 0 || profe >= NProf || sala < 0 || sala >= NAula) {
            p.push_back(id + ": resource out of range");
            continue;
        }
        materiaDia[{x.Grup, x.NomAsg, dia}].insert(anillo);
        for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) {
            // A CUAD mark at or above 'x' makes that slot forbidden for the group or the teacher.
            if (ListaGrup[x.Grup].CUAD[c] >= 'x' || ListaProf[profe].CUAD[c] >= 'x')
                p.push_back(id + ": on a forbidden hour");
            grupo[{x.Grup, c}].insert(anillo);
            prof[{profe, c}].insert(anillo);
            aula[{sala, c}].insert(anillo);
        }
    }
    for (const auto &[k, anillos] : grupo)
        if (anillos.size() > 1) p.push_back("group " + std::to_string(k.first) + " double booked");
    for (const auto &[k, anillos] : prof)
        if (anillos.size() > 1) p.push_back("teacher " + std::to_string(k.first) + " double booked");
    // A room may hold several rings in one slot, up to Capacidad's count for that slot.
    for (const auto &[k, anillos] : aula)
        if (int(anillos.size()) > Capacidad(ListaAula[k.first], k.second))
            p.push_back("room " + std::to_string(k.first) + " over capacity");
    for (const auto &[k, anillos] : materiaDia)
        if (anillos.size() > 1) p.push_back("subject twice a day in group " + std::to_string(std::get<0>(k)));
    // Daily maximum of every teacher.
    std::map<std::pair<int, int>, int> horasDia;
    // Each (teacher, slot) key is one occupied slot, so this counts slots per teacher and day. It
    // is compared with twice MAXHDIA: a maximum of 5 hours allows 10 slots.
    for (const auto &[k, anillos] : prof)
        ++horasDia[{k.first, k.second / porDia}];
    for (const auto &[k, mediasHoras] : horasDia)
        if (mediasHoras > ListaProf[k.first].MAXHDIA * 2)
            p.push_back("teacher " + std::to_string(k.first) + " over its daily maximum");
    // Every entry has the sessions its hours ask for.
    for (int e = 0; e < NAsig; ++e)
        if (sesionesEntrada[std::size_t(e)] * 2 != CuentaMediasHoras(ListaAsig[e].NHORAS) &&
            ListaAsig[e].NCON == IdVacio && ListaAsig[e].NCONFLEX == IdVacio)
            p.push_back("entry " + std::to_string(e) + " has other sessions than its hours");
    return p;
}

// Adds nothing to ModeloVacio beyond naming the test group.
class Escuela : public ModeloVacio
{
};

TEST_F(Escuela, EveryProfileHoldsACompleteTimetable)
{
    // Session-count bounds per profile; each profile runs with seeds 1 and 2.
    struct Caso {
        escuela::Perfil perfil;
        int grupos, minSesiones, maxSesiones;
    } casos[] = {{escuela::Perfil::Pequeno, 10, 250, 500},
                 {escuela::Perfil::Escuela, 60, 1800, 2600},
                 {escuela::Perfil::Grande, 200, 6000, 8500}};
    for (const Caso &c : casos)
        for (std::uint64_t semilla : {1u, 2u}) {
            const escuela::Resumen r = escuela::GeneraEscuela(c.perfil, semilla);
            EXPECT_EQ(r.grupos, c.grupos);
            EXPECT_GE(r.sesiones, c.minSesiones);
            EXPECT_LE(r.sesiones, c.maxSesiones);
            // The summary's session count must match the stack the generator actually filled.
            EXPECT_EQ(r.sesiones, UltimaSesion + 1);
            const std::vector<std::string> problemas = ProblemasHorario();
            EXPECT_TRUE(problemas.empty()) << r.grupos << " groups, seed " << semilla << ": "
                                           << problemas.size() << " problems, first: " << problemas.front();
        }
}

TEST_F(Escuela, SchoolProfileHasTheSizeOfARealSchool)
{
    const escuela::Resumen r = escuela::GeneraEscuela(escuela::Perfil::Escuela, 5);
    EXPECT_GE(r.profesores, 110);
    EXPECT_LE(r.profesores, 190);
    EXPECT_GE(r.aulas, 75);
    EXPECT_LE(r.aulas, 120);
    EXPECT_GT(NAsigProf, 0) << "teacher pools";
    EXPECT_EQ(ProfIndet, 1);
    EXPECT_EQ(ConexFlex, 1) << "laboratory splits";
    EXPECT_EQ(AulaIndet, 1) << "sports facilities by pattern";
    // Counts entries tied to a connection; the profile must produce at least one.
    int ordinarias = 0;
    for (int e = 0; e < NAsig; ++e)
        ordinarias += ListaAsig[e].NCON != IdVacio;
    EXPECT_GT(ordinarias, 0);
}

TEST_F(Escuela, SameSeedSameDataSet)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 11);
    // The serialized data set is what is compared: seed 11 twice gives the same bytes, and seed 12
    // gives different ones.
    const QByteArray a = SerializaDatos();
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 11);
    EXPECT_EQ(SerializaDatos(), a);
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 12);
    EXPECT_NE(SerializaDatos(), a);
}

} // namespace

namespace {

// The command line scripts rely on.
TEST(SchoolGen, WritesTheFileAndPrintsItsCounts)
{
    QTemporaryDir dir;
    // The program is found in the build's binary folder given by DARTOMEL_BIN_DIR.
    const QString programa = QStringLiteral(DARTOMEL_BIN_DIR "/school-gen");
    QProcess p;
    p.start(programa, {"--profile", "small", "--seed", "4", dir.filePath("centro.DAT")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    // Standard output must be exactly one line of counts, with 10 groups for the small profile.
    EXPECT_TRUE(QRegularExpression("^groups 10 teachers \\d+ rooms \\d+ entries \\d+ sessions \\d+\\n$")
                    .match(salida)
                    .hasMatch())
        << salida.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("centro.DAT")).size() > 0);

    // An unknown profile, a missing output path, a non-numeric seed and a folder that does not
    // exist must each exit nonzero and write to standard error.
    for (const QStringList &mal : {QStringList{"--profile", "enorme", "x.DAT"}, QStringList{"--profile", "small"},
                                   QStringList{"--seed", "x", "--profile", "small", "x.DAT"},
                                   QStringList{"--profile", "small", dir.filePath("no/existe/x.DAT")}}) {
        // The same QProcess is reused for each run.
        p.start(programa, mal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_NE(p.exitCode(), 0) << mal.join(' ').toStdString();
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
}

} // namespace
