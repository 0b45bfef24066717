// The department lines: built from subject entries, kept in their table,
// totalled, and turned into subject entries and teacher pools after their
// checks.

#include "core/departamentos.h"
#include "core/departamentos_textos.h"
#include "core/error_textos.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/basedatos.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include "support/cerrojo_ajeno.h"
#include "support/conjunto_datos.h"
#include "support/otros_lectores.h"
#include "support/restos_escritura.h"
#include "support/sin_superusuario.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Departamentos : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        for (int s = 0; s < MaxAsigDepart; ++s)
            VaciaLineaDepart(ListaAsigDepart[s]);
        LineasAsigDepart.assign(std::size_t(MaxAsigDepart), 0);
        NAsigDepart = 0;
    }

    // Names MAT and LEN; teachers ANA, LUIS (Matemáticas) and EVA (Lengua);
    // groups 1A, 1B, 1C of ESO 1 and 2A of ESO 2.
    static void Escuela()
    {
        Nombre(0, "MAT");
        Nombre(1, "LEN");
        for (auto [i, abrev, depto] : {std::tuple{0, "ANA", "Matemáticas"},
                                       std::tuple{1, "LUIS", "Matemáticas"}, std::tuple{2, "EVA", "Lengua"}})
            Pon(Prof(i, abrev).DEPART, depto);
        Grup(0, "1A", "ESO", "1", "a");
        Grup(1, "1B", "ESO", "1", "b");
        Grup(2, "1C", "ESO", "1", "c");
        Grup(3, "2A", "ESO", "2", "a");
    }
    // An entry with its names resolved as the key assignment leaves them.
    static AsigRec &Clase(int i, const char *asig, int nombre, int grupo, const char *prof, int profesor,
                          const char *sesi = "1111")
    {
        AsigRec &e = Entrada(i, asig, ListaGrup[grupo].ABREV, prof, "", "4", sesi);
        e.IdNomAsg = nombre;
        e.IdGrup = grupo;
        e.IdProf = profesor;
        return e;
    }
    // An active line of Matemáticas for ESO 1.
    static AsigDepartRec &Linea(int s, const char *grupos, int ngrupos, const char *horas = "4",
                                const char *sesi = "1111", const char *depto = "Matemáticas")
    {
        AsigDepartRec &d = ListaAsigDepart[s];
        VaciaLineaDepart(d);
        d.ID = s;
        d.MARCA = 1;
        Pon(d.DEPART, depto);
        Pon(d.ASIG, "MAT");
        d.IdNomAsg = 0;
        Pon(d.NIVEL, "ESO");
        Pon(d.CURSO, "1");
        Pon(d.NHORAS, horas);
        Pon(d.SESI, sesi);
        d.NGRUPOS = ngrupos;
        Pon(d.GRUPOS, grupos);
        LineasAsigDepart[std::size_t(s)] = s + 1;
        NAsigDepart = std::max(NAsigDepart, s + 1);
        return d;
    }
    static void Profesor(AsigDepartRec &d, int k, const char *abrev, int id, int ngr, const char *gr = "")
    {
        Pon(d.PR[k], abrev);
        d.IdPR[k] = id;
        d.NGR[k] = ngr;
        Pon(d.GR[k], gr);
    }
    static std::string T(const char *campo, std::size_t n) { return std::string(campo, strnlen(campo, n)); }
    template <std::size_t N> static std::string T(const char (&c)[N]) { return T(c, N); }

    // The entries in use: "subject group teacher" in slot order.
    static std::vector<std::string> Entradas()
    {
        std::vector<std::string> v;
        for (int i = 0; i < NAsig; ++i)
            if (!EntradaLibre(ListaAsig[i]))
                v.push_back(T(ListaAsig[i].ASIG) + " " + T(ListaAsig[i].GRUP) + " " + T(ListaAsig[i].PROF));
        return v;
    }
    static std::vector<std::string> Hallazgos()
    {
        std::vector<std::string> v;
        for (const LineaError &e : LeeErrores())
            if (e.LINEA >= 0) v.push_back(e.TEXTO.toStdString());
        return v;
    }
};

TEST_F(Departamentos, EntriesOfOneSubjectLevelAndSessionsJoinOneLineOnce)
{
    Escuela();
    Clase(0, "MAT", 0, 0, "ANA", 0);
    Clase(1, "MAT", 0, 1, "LUIS", 1);
    Clase(2, "MAT", 0, 2, "ANA", 0);
    Clase(3, "LEN", 1, 0, "EVA", 2);        // another department
    Clase(4, "MAT", 0, 3, "ANA", 0, "22");  // 2º ESO: a line of its own
    Clase(5, "MAT", 0, 0, "ANA", 0, "211"); // other sessions: a line of its own
    AsigRec &varios = Clase(6, "MAT", 0, 0, "ANA", 0, "31");
    varios.IdGrup = IdVarios; // several groups: never a line

    EXPECT_EQ(ReconstruyeDepart(QStringLiteral("Matemáticas")), 5);
    ASSERT_EQ(NAsigDepart, 3);
    const AsigDepartRec &d = ListaAsigDepart[0];
    EXPECT_EQ(plat::DesdeAnsi(T(d.DEPART)), QStringLiteral("Matemáticas"));
    EXPECT_EQ(d.MARCA, 0);
    EXPECT_EQ(d.NGRUPOS, 3);
    EXPECT_EQ(T(d.GRUPOS), "a,b,c");
    EXPECT_EQ(d.THORAS, 12);
    EXPECT_EQ(T(d.PR[0]), "ANA");
    EXPECT_EQ(d.NGR[0], 2);
    EXPECT_EQ(T(d.GR[0]), "a,c");
    EXPECT_EQ(T(d.PR[1]), "LUIS");
    EXPECT_EQ(d.NGR[1], 1);
    EXPECT_EQ(T(d.GR[1]), "b");
    EXPECT_EQ(T(ListaAsigDepart[1].CURSO), "2");
    EXPECT_EQ(T(ListaAsigDepart[2].SESI), "211");

    // Nothing new the second time.
    EXPECT_EQ(ReconstruyeDepart(QStringLiteral("Matemáticas")), 0);
    EXPECT_EQ(ListaAsigDepart[0].NGRUPOS, 3);
    EXPECT_EQ(NAsigDepart, 3);
}

TEST_F(Departamentos, SendingTakesTheChosenEntriesIntoALineOfAnyDepartment)
{
    Escuela();
    Clase(0, "MAT", 0, 0, "ANA", 0);
    Clase(1, "MAT", 0, 1, "EVA", 2);
    Clase(2, "MAT", 0, 2, "LUIS", 1);
    Linea(0, "a", 1, "4", "1111", "Lengua");
    Profesor(ListaAsigDepart[0], 0, "ANA", 0, 1, "a");
    const std::vector<std::int32_t> elegidas{1};
    EXPECT_EQ(ReconstruyeDepart(QStringLiteral("Otro"), &elegidas), 1);
    const AsigDepartRec &d = ListaAsigDepart[0];
    EXPECT_EQ(T(d.DEPART), "Lengua");
    EXPECT_EQ(T(d.GRUPOS), "a,b");
    EXPECT_EQ(T(d.PR[1]), "EVA");
    EXPECT_EQ(d.NGR[1], 1);
    EXPECT_EQ(NAsigDepart, 1);
}

TEST_F(Departamentos, SendingAnEntryOfAPoolPutsItsTeacherInTheLineAndTheTableKeepsIt)
{
    Escuela();
    Clase(0, "MAT", 0, 0, "*", IdVarios);
    Clase(1, "MAT", 0, 1, "ANA", 0);
    Clase(2, "MAT", 0, 2, "*", IdVarios);
    const std::vector<std::int32_t> elegidas{0, 1, 2};
    EXPECT_EQ(ReconstruyeDepart(QStringLiteral("Matemáticas"), &elegidas), 3);
    ASSERT_EQ(NAsigDepart, 1);
    const AsigDepartRec &d = ListaAsigDepart[0];
    EXPECT_EQ(T(d.GRUPOS), "a,b,c");
    // The pool's "*" in PR1, the next teacher in the next free slot.
    EXPECT_EQ(T(d.PR[0]), "*");
    EXPECT_EQ(d.IdPR[0], IdVarios);
    EXPECT_EQ(d.NGR[0], 2);
    EXPECT_EQ(T(d.GR[0]), "a,c");
    EXPECT_EQ(T(d.PR[1]), "ANA");
    EXPECT_EQ(d.NGR[1], 1);

    // Through the table and back, the groups of "*" stay.
    SalvaAsigDepart();
    LeeAsigDepart();
    EXPECT_EQ(ListaAsigDepart[0].IdPR[0], IdVarios);
    EXPECT_EQ(ListaAsigDepart[0].NGR[0], 2);
    EXPECT_EQ(T(ListaAsigDepart[0].GR[0]), "a,c");

    // A rebuild takes only entries of one teacher of the department.
    for (int s = 0; s < MaxAsigDepart; ++s)
        VaciaLineaDepart(ListaAsigDepart[s]);
    NAsigDepart = 0;
    EXPECT_EQ(ReconstruyeDepart(QStringLiteral("Matemáticas")), 1);
    EXPECT_EQ(T(ListaAsigDepart[0].PR[0]), "ANA");
}

TEST_F(Departamentos, TheTableKeepsTheLinesAndAnUnknownTeacherTakesNoGroups)
{
    Escuela();
    AsigDepartRec &d = Linea(3, "a,b", 2, "2½", "2½");
    Profesor(d, 0, "ANA", 0, 1, "a");
    Profesor(d, 1, "NADIE", 1, 1, "b");
    d.TIPO[0] = 'G';
    d.PROFINDET = 1;
    SalvaAsigDepart();
    EXPECT_EQ(LineasAsigDepart[3], 1);
    plat::Tabla &t = DataMod->TablaAsigDepart;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("NGR3")).AsString(), QStringLiteral("0"));

    // The totals: 2½ hours for two groups.
    EXPECT_DOUBLE_EQ(TotalesDepart(t), 5.0);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("THORAS")).AsFloat(), 5.0);
    EXPECT_EQ(ListaAsigDepart[3].THORAS, 5);

    // A placeholder row is no line.
    DataMod->ActualizandoTablas = 1;
    t.Append();
    t.FieldByName(QStringLiteral("ID")).SetAsInteger(5);
    t.FieldByName(QStringLiteral("ASIG")).SetAsString(QStringLiteral("."));
    t.Post();
    DataMod->ActualizandoTablas = 0;

    LeeAsigDepart();
    EXPECT_EQ(NAsigDepart, 4);
    EXPECT_EQ(ListaAsigDepart[5].ID, IdVacio);
    const AsigDepartRec &r = ListaAsigDepart[3];
    EXPECT_EQ(r.ID, 3);
    EXPECT_EQ(T(r.NHORAS), "2\xBD");
    EXPECT_EQ(r.TIPO[0], 'G');
    EXPECT_EQ(r.PROFINDET, 1);
    EXPECT_EQ(r.MARCA, 1);
    EXPECT_EQ(r.IdNomAsg, 0);
    EXPECT_EQ(r.IdPR[0], 0);
    EXPECT_EQ(r.NGR[0], 1);
    EXPECT_EQ(T(r.GR[0]), "a");
    EXPECT_EQ(T(r.PR[1]), "NADIE");
    EXPECT_EQ(r.IdPR[1], IdVacio);
    EXPECT_EQ(r.NGR[1], 0);
    EXPECT_EQ(T(r.GR[1]), "");
}

// A line's counts in the table are held to what they mean on their way into
// memory, as a data file's are.
TEST_F(Departamentos, CountsOutOfRangeInTheTableAreHeld)
{
    Escuela();
    AsigDepartRec &d = Linea(3, "a,b", 2);
    Profesor(d, 0, "ANA", 0, 1, "a");
    SalvaAsigDepart();
    plat::Tabla &t = DataMod->TablaAsigDepart;
    ASSERT_EQ(t.RecordCount(), 1);
    const struct
    {
        const char *campo;
        const char *valor;
        std::int32_t AsigDepartRec::*cuenta; // null: the first teacher's groups
        std::int32_t esperado;
    } casos[] = {
        {"NGRUPOS", "999999", &AsigDepartRec::NGRUPOS, 9999},
        {"NGRUPOS", "-5", &AsigDepartRec::NGRUPOS, 0},
        {"NGRUPOS", "3", &AsigDepartRec::NGRUPOS, 3},
        {"THORAS", "999999999999", &AsigDepartRec::THORAS, 9999},
        {"THORAS", "-7.5", &AsigDepartRec::THORAS, 0},
        {"THORAS", "12.5", &AsigDepartRec::THORAS, 12},
        {"NGR1", "-9", nullptr, 0},
        {"NGR1", "99", nullptr, 99},
    };
    for (const auto &c : casos) {
        t.First();
        t.Edit();
        t.FieldByName(QLatin1String(c.campo)).SetAsString(QLatin1String(c.valor));
        t.Post();
        LeeAsigDepart();
        const AsigDepartRec &r = ListaAsigDepart[3];
        ASSERT_EQ(r.ID, 3) << c.campo;
        EXPECT_EQ(c.cuenta ? r.*c.cuenta : r.NGR[0], c.esperado) << c.campo << " = " << c.valor;
    }
    // Hours worked out from a huge group count stay within what a line holds.
    t.First();
    t.Edit();
    t.FieldByName(QStringLiteral("NGRUPOS")).SetAsString(QStringLiteral("999999"));
    t.Post();
    TotalesDepart(t);
    EXPECT_EQ(ListaAsigDepart[3].THORAS, 9999);
}

TEST_F(Departamentos, GroupLettersNameGroupsOfTheLevelAndCourse)
{
    Escuela();
    std::int32_t l[20];
    EXPECT_EQ(GruposDepart("ESO", "1", l, "c,a,z,c"), 3);
    EXPECT_EQ(l[0], 2);
    EXPECT_EQ(l[1], 0);
    EXPECT_EQ(l[2], 2);
    EXPECT_EQ(l[3], -1);
    EXPECT_EQ(GruposDepart("ESO", "1", l, ""), 0);
    EXPECT_EQ(GruposDepart("ESO", "2", l, "a, b"), 1);
}

TEST_F(Departamentos, EntriesTakeTheNamedGroupsFirstThenThePoolInOrder)
{
    Escuela();
    struct Caso
    {
        const char *gr2;
        std::vector<std::string> entradas;
    } casos[] = {{"", {"MAT 1A ANA", "MAT 1B ANA", "MAT 1C LUIS"}},
                 {"a", {"MAT 1A LUIS", "MAT 1B ANA", "MAT 1C ANA"}}};
    for (const Caso &c : casos) {
        for (int i = 0; i < MaxAsig; ++i)
            VaciaEntrada(ListaAsig[i]);
        NAsig = 0;
        AsigDepartRec &d = Linea(0, "", 3);
        Profesor(d, 0, "ANA", 0, 2);
        Profesor(d, 1, "LUIS", 1, 1, c.gr2);
        EXPECT_EQ(CreaAsignaturasDepart(QStringLiteral("Matemáticas")), CreacionDepart::Hecha) << c.gr2;
        EXPECT_EQ(Entradas(), c.entradas) << c.gr2;
    }
    // A second run finds each subject and group and only sets the teacher.
    Profesor(ListaAsigDepart[0], 1, "LUIS", 1, 1, "c");
    EXPECT_EQ(CreaAsignaturasDepart(QStringLiteral("Matemáticas")), CreacionDepart::Hecha);
    EXPECT_EQ(Entradas(), (std::vector<std::string>{"MAT 1A ANA", "MAT 1B ANA", "MAT 1C LUIS"}));
    EXPECT_EQ(NAsig, 3);
}

TEST_F(Departamentos, LinesWithFindingsCreateNothing)
{
    Escuela();
    namespace o = txt::Otros;
    struct Caso
    {
        const char *nombre;
        std::function<void(AsigDepartRec &)> cambia;
        std::vector<std::string> hallazgos;
    };
    auto texto = [](const TextoDef &t) { return MensajeF(t, {1}).toStdString(); };
    const std::vector<Caso> casos = {
        {"level", [](AsigDepartRec &d) { Pon(d.NIVEL, "BAC"); }, {texto(o::SErrNivelDepart)}},
        {"course", [](AsigDepartRec &d) { Pon(d.CURSO, "4"); }, {texto(o::SErrCursoDepart)}},
        {"named groups", [](AsigDepartRec &d) { Pon(d.GRUPOS, "b,z"); }, {texto(o::SErrNumGruposDepart)}},
        {"sessions total",
         [](AsigDepartRec &d) {
             Pon(d.NHORAS, "3");
             Pon(d.SESI, "2½1");
         },
         {texto(o::SErrTotSes)}},
        {"half first",
         [](AsigDepartRec &d) {
             Pon(d.NHORAS, "1½");
             Pon(d.SESI, "½1");
         },
         {Mensaje(o::SErrAntesDe).toStdString()}},
        {"too many",
         [](AsigDepartRec &d) {
             Pon(d.NHORAS, "15");
             Pon(d.SESI, "111111111111111");
         },
         {texto(o::SErrDemaSes)}},
        {"hours",
         [](AsigDepartRec &d) {
             Pon(d.NHORAS, "0");
             Pon(d.SESI, "");
         },
         {texto(o::SErrNHIncorr)}},
        {"type", [](AsigDepartRec &d) { d.TIPO[0] = 'X'; }, {texto(o::SErrTipoIncorr)}},
        {"teacher groups", [](AsigDepartRec &d) { Pon(d.GR[0], "a"); }, {texto(o::SErrNumGruposProfDepart)}},
        {"sum", [](AsigDepartRec &d) { d.NGR[1] = 2; }, {texto(o::SErrSumaGruposProfDepart)}},
    };
    for (const Caso &c : casos) {
        for (int i = 0; i < MaxAsig; ++i)
            VaciaEntrada(ListaAsig[i]);
        NAsig = 0;
        AsigDepartRec &d = Linea(0, "", 3);
        Profesor(d, 0, "ANA", 0, 2);
        Profesor(d, 1, "LUIS", 1, 1);
        c.cambia(d);
        EXPECT_EQ(CreaAsignaturasDepart(QStringLiteral("Matemáticas")), CreacionDepart::Errores) << c.nombre;
        EXPECT_EQ(Hallazgos(), c.hallazgos) << c.nombre;
        EXPECT_EQ(NAsig, 0) << c.nombre;
        const std::vector<LineaError> filas = LeeErrores();
        ASSERT_GE(filas.size(), 2u);
        EXPECT_EQ(filas.back().TEXTO, Mensaje(o::SHayErrorDepart)) << c.nombre;
        EXPECT_EQ(filas.back().LINEA, -1);
    }
}

TEST_F(Departamentos, InactiveLinesAndOtherDepartmentsAreLeftAlone)
{
    Escuela();
    Linea(0, "", 3).MARCA = 0;
    Linea(1, "z", 9, "4", "1111", "Lengua"); // in error, but not ours
    EXPECT_EQ(CreaAsignaturasDepart(QStringLiteral("Matemáticas")), CreacionDepart::Nada);
    EXPECT_TRUE(Hallazgos().empty());
    EXPECT_EQ(NAsig, 0);
}

TEST_F(Departamentos, TeachersFromAPoolGiveStarredEntriesAndOnePool)
{
    Escuela();
    AsigDepartRec &d = Linea(0, "b,c", 2);
    d.PROFINDET = 1;
    Profesor(d, 0, "ANA", 0, 1);
    Profesor(d, 1, "LUIS", 1, 1);
    EXPECT_EQ(CreaAsignaturasDepart(QStringLiteral("Matemáticas")), CreacionDepart::Hecha);
    EXPECT_EQ(Entradas(), (std::vector<std::string>{"MAT 1B *", "MAT 1C *"}));
    EXPECT_EQ(ListaAsig[0].IdProf, IdVarios);
    ASSERT_EQ(NAsigProf, 1);
    const AsigProfRec &p = ListaAsigProf[0];
    EXPECT_EQ(T(p.ASIG), "MAT");
    EXPECT_EQ(T(p.NIVEL), "ESO");
    EXPECT_EQ(T(p.PR[1]), "LUIS");
    EXPECT_EQ(p.NGR[0], 1);
    EXPECT_EQ(p.IdPR[1], 1);
    // Again: the same pool takes the teachers.
    Profesor(ListaAsigDepart[0], 0, "EVA", 2, 1);
    EXPECT_EQ(CreaAsignaturasDepart(QStringLiteral("Matemáticas")), CreacionDepart::Hecha);
    EXPECT_EQ(NAsigProf, 1);
    EXPECT_EQ(T(ListaAsigProf[0].PR[0]), "EVA");
}

} // namespace

namespace {

// The department folder written for the tool and read back after it.
class CarpetaDepartamento : public Departamentos
{
protected:
    void SetUp() override
    {
        Departamentos::SetUp();
        Escuela();
        AsigDepartRec &d = Linea(0, "", 3, "2½", "2½");
        Profesor(d, 0, "LUIS", 1, 2);
        Linea(1, "", 3, "3", "111");
        Linea(2, "", 3, "4", "22").MARCA = 0; // inactive: not exported
        Pon(ListaNomAsg[0].NOMBRE, "Matemáticas");
        for (int i = 0; i < kCeldasCuadro; ++i)
            ListaProf[0].CUAD[i] = '.';
        ListaProf[0].CUAD[3] = 'x';
        LlenaTablaProf();
    }
    static QString Carpeta() { return CarpetaDepartamentos(); }
    // The rows of a folder table: the fields asked, joined by '|'.
    static QStringList Filas(const QString &tabla, const QStringList &campos)
    {
        plat::Tabla t(Carpeta(), tabla);
        t.Open();
        QStringList filas;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList f;
            for (const QString &c : campos)
                f << t.FieldByName(c).AsString();
            filas << f.join(QLatin1Char('|'));
        }
        return filas;
    }
    // What the tool does: a teacher's group count typed, codes written.
    static void DaGrupos(const QString &prof, const QString &asig, int grupos)
    {
        plat::Tabla t(Carpeta(), QStringLiteral("AsigDeProf.dbf"));
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("PROF")).AsString() == prof &&
                t.FieldByName(QStringLiteral("ASIG")).AsString() == asig &&
                t.FieldByName(QStringLiteral("ASIGTEXT")).AsString().contains(QStringLiteral("ESO - 1 )"))) {
                t.Edit();
                t.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger(grupos);
                t.Post();
                return;
            }
        ADD_FAILURE() << "no record " << prof.toStdString();
    }
    static void PonCodigos(const QString &prof, const std::string &cuad1, const std::string &cuad2)
    {
        plat::Tabla t(Carpeta(), QStringLiteral("Profe.dbf"));
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("ABREV")).AsString() == prof) {
                t.Edit();
                t.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(cuad1);
                t.FieldByName(QStringLiteral("CUAD2")).SetAsAnsi(cuad2);
                t.Post();
            }
    }
};

TEST_F(CarpetaDepartamento, TheExportWritesTheWeekTeachersAndActiveLines)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    EXPECT_EQ(Filas(QStringLiteral("Depart.dbf"), {"DEPART", "NDIAS", "NHORAS", "USARMH"}),
              QStringList{QStringLiteral("Matemáticas|5|6|0")});
    EXPECT_EQ(Filas(QStringLiteral("asigdepart.dbf"),
                    {"ASIG", "ASIGTEXT", "NGRUPOS", "NHORAS", "NGRUPOSUSADOS", "THORAS"}),
              (QStringList{QStringLiteral("MAT|Matemáticas (ESO - 1 )|3|2.5|0|7.5"),
                           QStringLiteral("MAT|Matemáticas (ESO - 1 )|3|3|0|9")}));
    const QStringList profes =
        Filas(QStringLiteral("Profe.dbf"), {"ABREV", "DEPART", "THORAS", "CUAD1", "CUAD2"});
    ASSERT_EQ(profes.size(), 2);
    EXPECT_EQ(profes[0],
              QStringLiteral("ANA|Matemáticas|0|...x") + QString(56, QLatin1Char('.')) + QStringLiteral("|"));
    EXPECT_TRUE(profes[1].startsWith(QStringLiteral("LUIS|")));
    EXPECT_EQ(Filas(QStringLiteral("AsigDeProf.dbf"), {"PROF", "NGRUPOSPROF", "NGRUPOSSIN"}),
              (QStringList{"ANA|0|0", "ANA|0|0", "LUIS|0|0", "LUIS|0|0"}));
    // The tool finds the long names under their first ten characters.
    const std::vector<plat::DefCampo> campos = plat::LeeCampos(Carpeta(), QStringLiteral("asigdepart.dbf"));
    EXPECT_EQ(campos[6].nombre, QStringLiteral("NGRUPOSUSA"));
}

// The copy to a folder that already holds a department's tables (in any
// letter case) writes nothing until it is told to replace them: they may
// hold the department's work.
TEST_F(CarpetaDepartamento, TheCopyToAFolderUsesLowerCaseNamesAndRefusesItsOwnFolder)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    QTemporaryDir destino;
    // A file of the destination in another letter case is replaced, not doubled.
    QFile viejo(destino.filePath(QStringLiteral("PROFE.DBF")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("del departamento");
    viejo.close();
    EXPECT_EQ(CopiaCarpetaDepart(destino.path()), CopiaDepart::ConTablas);
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList{"PROFE.DBF"});
    QByteArray bytes;
    EXPECT_TRUE(plat::LeeArchivo(destino.filePath(QStringLiteral("PROFE.DBF")), bytes) &&
                bytes == "del departamento");
    EXPECT_EQ(CopiaCarpetaDepart(destino.path(), nullptr, ReemplazoDepart::Reemplazar), CopiaDepart::Hecha);
    QStringList nombres = QDir(destino.path()).entryList(QDir::Files);
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{"asigdepart.dbf", "asigdepart.mdx", "asigdeprof.dbf", "asigdeprof.mdx",
                                    "depart.dbf", "profe.dbf", "profe.mdx"}));
    EXPECT_EQ(CopiaCarpetaDepart(Carpeta()), CopiaDepart::MismaCarpeta);
    // The copies carry their indexes as another reader finds them.
    EXPECT_EQ(otros_lectores::Mdx(destino.filePath("profe.dbf"), "ABREV,NOMBRE").toStdString(), "");
}

// What a folder holds, entry by entry: a file's bytes, where a link points,
// or the kind of anything else; so that a road that must leave a folder as
// it was is checked whole.
QMap<QString, QByteArray> Contenido(const QString &dir)
{
    QMap<QString, QByteArray> m;
    for (const QFileInfo &f :
         QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray v;
        if (f.isSymLink()) {
            v = "enlace a " + f.symLinkTarget().toUtf8();
        } else if (f.isDir()) {
            v = "carpeta";
        } else if (!f.isFile()) {
            v = "otra cosa";
        } else {
            QFile a(f.filePath());
            v = a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray("ilegible");
        }
        m.insert(f.fileName(), v);
    }
    return m;
}

std::string Nombres(const QMap<QString, QByteArray> &m)
{
    return m.keys().join(QLatin1Char(' ')).toStdString();
}

// A name of a table or of its index taken by each of the look-alikes, in
// the department folder or in the folder the user copies it to (which holds
// an earlier copy). A file of this user is replaced; so is another user's
// file that this user may write under the very name written (it keeps its
// owner, group and mode), but not under another spelling, which would have
// to be removed. Anything else is named, and the road writes nothing at
// all: no table, no index beside it.
TEST_F(CarpetaDepartamento, TheExportAndItsCopyWriteNothingBesideWhatTheyMayNotReplace)
{
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes)
        for (const char *nombre : {"profe.dbf", "PROFE.MDX"}) {
            ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
            {
                const NombreOcupado o(Carpeta(), QString::fromLatin1(nombre), clase);
                if (!filas.Prueba(o)) continue;
                SCOPED_TRACE(o.Que() + " in the department folder");
                const auto antes = Contenido(Carpeta());
                QString error;
                EXPECT_EQ(ExportaDepart(QStringLiteral("Matemáticas"), &error), o.EsPropio());
                if (o.EsPropio()) {
                    EXPECT_FALSE(plat::HayEntrada(o.Ruta())) << "the other spelling is gone";
                    EXPECT_EQ(Filas(QStringLiteral("Profe.dbf"), {"ABREV"}), (QStringList{"ANA", "LUIS"}));
                } else {
                    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(o.Ruta()))) << error.toStdString();
                    EXPECT_TRUE(error.contains(QStringLiteral("no se ha exportado nada")))
                        << error.toStdString();
                    EXPECT_TRUE(o.Intacto());
                    EXPECT_TRUE(Contenido(Carpeta()) == antes) << Nombres(Contenido(Carpeta()));
                    ASSERT_TRUE(QFile::remove(o.Ruta()) || QDir().rmdir(o.Ruta()));
                }
            }
            ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
            QTemporaryDir destino;
            ASSERT_EQ(CopiaCarpetaDepart(destino.path()), CopiaDepart::Hecha);
            DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2); // the copy is now behind
            QFile::remove(destino.filePath(QString::fromLatin1(nombre)));
            const NombreOcupado o(destino.path(), QString::fromLatin1(nombre), clase);
            ASSERT_TRUE(o.Hecho());
            SCOPED_TRACE(o.Que() + " in the folder copied to");
            const auto antes = Contenido(destino.path());
            const bool escrita =
                o.EsPropio() || (o.SeEscribe() && QLatin1String(nombre) == QLatin1String("profe.dbf"));
            QString aviso;
            EXPECT_EQ(CopiaCarpetaDepart(destino.path(), &aviso, ReemplazoDepart::Reemplazar),
                      escrita ? CopiaDepart::Hecha : CopiaDepart::Incompleta);
            if (escrita) {
                EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
                EXPECT_EQ(Nombres(Contenido(destino.path())),
                          "asigdepart.dbf asigdepart.mdx asigdeprof.dbf "
                          "asigdeprof.mdx depart.dbf profe.dbf profe.mdx");
                if (!o.EsPropio()) {
                    EXPECT_TRUE(o.DuenoYModoIntactos());
                }
                EXPECT_EQ(Contenido(destino.path()).value("asigdeprof.dbf"),
                          Contenido(Carpeta()).value("AsigDeProf.dbf"))
                    << "the copy caught up";
            } else {
                EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(o.Ruta()))) << aviso.toStdString();
                EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se ha copiado ninguna tabla")))
                    << aviso.toStdString();
                EXPECT_TRUE(o.Intacto());
                EXPECT_TRUE(Contenido(destino.path()) == antes) << Nombres(Contenido(destino.path()));
            }
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// The copy into a folder the department's group shares, over the tables a
// colleague copied there before: the department head's copy writes each in
// place of its content, and every file keeps the colleague as its owner,
// the group and its mode, with nothing left beside them.
TEST_F(CarpetaDepartamento, TheCopyOverAColleaguesTablesOfTheGroupKeepsTheirOwnerGroupAndMode)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    QTemporaryDir destino;
    ASSERT_EQ(CopiaCarpetaDepart(destino.path()), CopiaDepart::Hecha);
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2); // the copy is now behind
    const bool compartida = prueba::ComparteCarpeta(destino.path()) && prueba::ComparteCarpeta(prog.Ruta());
    COMO_COLEGA();
    ASSERT_TRUE(compartida);
    QString aviso;
    EXPECT_EQ(CopiaCarpetaDepart(destino.path(), &aviso, ReemplazoDepart::Reemplazar), CopiaDepart::Hecha)
        << aviso.toStdString();
    const auto copia = Contenido(destino.path());
    EXPECT_EQ(Nombres(copia),
              "asigdepart.dbf asigdepart.mdx asigdeprof.dbf asigdeprof.mdx depart.dbf profe.dbf "
              "profe.mdx");
    EXPECT_EQ(copia.value("asigdeprof.dbf"), Contenido(Carpeta()).value("AsigDeProf.dbf"));
    for (const QString &n : copia.keys())
        EXPECT_TRUE(prueba::EsArchivoCompartido(destino.filePath(n))) << n.toStdString();
}

// A copy whose write fails on the way (a full disk) copies nothing: the
// folder keeps every table it had, each with its own index, and the
// message says so.
TEST_F(CarpetaDepartamento, ACopyThatFailsOnTheWayLeavesTheFolderAsItWas)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    QTemporaryDir destino;
    ASSERT_EQ(CopiaCarpetaDepart(destino.path()), CopiaDepart::Hecha);
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
    const auto antes = Contenido(destino.path());
    // The disk fills up after the first of the files.
    static int escritos;
    escritos = 0;
    plat::prueba::FijaEscribe([](int fd, const void *datos, unsigned long n) -> long {
        if (escritos++ > 0) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, datos, n);
    });
    QString aviso;
    const CopiaDepart r = CopiaCarpetaDepart(destino.path(), &aviso, ReemplazoDepart::Reemplazar);
    plat::prueba::FijaEscribe(nullptr);
    EXPECT_EQ(r, CopiaDepart::Incompleta);
    EXPECT_TRUE(aviso.startsWith(MensajeF(txt::Otros::SNoEscribeCopiaDepart,
                                          {QDir::toNativeSeparators(destino.path())})) &&
                aviso.contains(QStringLiteral("no queda espacio")))
        << aviso.toStdString();
    EXPECT_TRUE(Contenido(destino.path()) == antes) << Nombres(Contenido(destino.path()));
}

TEST_F(CarpetaDepartamento, TheFolderTablesCarryProductionIndexesKeptInStepWithTheirRows)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    const auto mdx = [](const char *tabla, const char *etiquetas) {
        return otros_lectores::Mdx(QDir(Carpeta()).filePath(tabla), etiquetas).toStdString();
    };
    EXPECT_EQ(mdx("Profe.dbf", "ABREV,NOMBRE"), "");
    EXPECT_EQ(mdx("asigdepart.dbf", "ASIGTEXT"), "");
    EXPECT_EQ(mdx("AsigDeProf.dbf", "ASIGTEXT,PROF"), "");
    // The department's own table has no index.
    EXPECT_FALSE(QFileInfo::exists(QDir(Carpeta()).filePath("Depart.mdx")));
    // What the tool changes leaves the indexes in step.
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
    PonCodigos(QStringLiteral("LUIS"), std::string(60, 'x'), "");
    EXPECT_EQ(mdx("Profe.dbf", "ABREV,NOMBRE"), "");
    EXPECT_EQ(mdx("AsigDeProf.dbf", "ASIGTEXT,PROF"), "");
}

TEST_F(CarpetaDepartamento, TheImportCarriesGroupCountsAndAvailabilityBack)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    QTemporaryDir fuera;
    CopiaCarpetaDepart(fuera.path());
    // The tool worked in the department folder itself.
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
    DaGrupos(QStringLiteral("LUIS"), QStringLiteral("MAT"), 1);
    PonCodigos(QStringLiteral("ANA"), "xxpp", "");
    // No source chosen: the department folder is read as it stands.
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), QString());
    EXPECT_EQ(r.estado, ResultadoImportaDepart::Hecha);
    EXPECT_EQ(r.grupos, 2);
    EXPECT_EQ(r.cuadros, 2);
    const AsigDepartRec &d = ListaAsigDepart[0];
    EXPECT_EQ(T(d.PR[0]), "LUIS");
    EXPECT_EQ(d.NGR[0], 1);
    EXPECT_EQ(T(d.PR[1]), "ANA");
    EXPECT_EQ(d.IdPR[1], 0);
    EXPECT_EQ(d.NGR[1], 2);
    EXPECT_EQ(r.lineas, std::vector<int>{0});
    EXPECT_TRUE(LineasConDemasiadosGrupos(QStringLiteral("Matemáticas"), r.lineas).empty()) << "3 of 3 given";
    EXPECT_EQ(std::string(ListaProf[0].CUAD, 6), "xxpp..");
    // The working teacher table mirrors it.
    plat::Tabla &prof = DataMod->TablaProf;
    prof.First();
    EXPECT_TRUE(prof.FieldByName(QStringLiteral("CUAD1")).AsString().startsWith(QStringLiteral("xxpp..")));
    EXPECT_EQ(DatosModificados, 1);

    // Read again: ANA has her slot now, whose count alone changes; the line
    // of three groups now gives four, and is named (the groups its letters
    // name count when it has letters).
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 3);
    const ResultadoImportaDepart otra = ImportaDepart(QStringLiteral("Matemáticas"), QString());
    EXPECT_EQ(otra.grupos, 2);
    EXPECT_EQ(T(d.PR[1]), "ANA");
    EXPECT_EQ(d.NGR[1], 3);
    EXPECT_EQ(T(d.PR[2]), "");
    EXPECT_EQ(d.NGR[0], 1);
    std::vector<LineaDemasiados> demasiados =
        LineasConDemasiadosGrupos(QStringLiteral("Matemáticas"), otra.lineas);
    ASSERT_EQ(demasiados.size(), 1u);
    EXPECT_EQ(demasiados[0].slot, 0);
    EXPECT_EQ(demasiados[0].numero, 1);
    EXPECT_EQ(demasiados[0].dados, 4);
    EXPECT_EQ(demasiados[0].tiene, 3);
    Pon(ListaAsigDepart[0].GRUPOS, "a,b,c,c");
    EXPECT_EQ(LineasConDemasiadosGrupos(QStringLiteral("Matemáticas"), otra.lineas).size(), 0u);
    Pon(ListaAsigDepart[0].GRUPOS, "");
    ListaAsigDepart[0].MARCA = 0;
    EXPECT_TRUE(LineasConDemasiadosGrupos(QStringLiteral("Matemáticas"), otra.lineas).empty()) << "inactive";
    ListaAsigDepart[0].MARCA = 1;

    // A copy edited elsewhere comes in over it; a count set back to 0 there
    // keeps what the last import gave.
    ListaAsigDepart[0].NGR[1] = 7;
    const ResultadoImportaDepart r2 = ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
    EXPECT_EQ(r2.estado, ResultadoImportaDepart::Hecha);
    EXPECT_EQ(r2.grupos, 0);
    EXPECT_EQ(ListaAsigDepart[0].NGR[1], 7);
}

// The tool's copy read back while one of its tables, in the copy or in the
// department folder it is copied into, stands as each of the look-alikes.
// The department folder holds an earlier export, which is no answer of the
// department's: when a table cannot be copied in, it is named and nothing
// is read or changed, and no index is copied beside the table that stayed.
// A link to a file or another user's file in the copy is read like a file;
// another user's table in the department folder stands under another
// spelling than the copy's and would have to be removed.
TEST_F(CarpetaDepartamento, TheImportReadsNothingWhenATableIsNotCopiedIn)
{
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes)
        for (const bool enCopia : {true, false}) {
            // The tool gave ANA two groups in the copy; the department folder
            // is written again, as it was before the tool.
            ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
            DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
            QTemporaryDir fuera;
            ASSERT_EQ(CopiaCarpetaDepart(fuera.path()), CopiaDepart::Hecha);
            ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
            const QString carpeta = enCopia ? fuera.path() : Carpeta();
            const QString tabla =
                plat::BuscaArchivo(QDir(carpeta).filePath(QStringLiteral("asigdeprof.dbf")));
            QByteArray bytes;
            ASSERT_TRUE(plat::LeeArchivo(tabla, bytes));
            ASSERT_TRUE(QFile::remove(tabla));
            const NombreOcupado o(carpeta, QFileInfo(tabla).fileName(), clase, bytes);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que() + (enCopia ? " in the copy" : " in the department folder"));
            const auto antes = Contenido(Carpeta());
            const AsigDepartRec linea = ListaAsigDepart[0];
            const bool leida =
                o.EsPropio() || (enCopia && (clase == Ocupante::Enlace || clase == Ocupante::DeOtro ||
                                             clase == Ocupante::DeOtroEscribible));
            const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
            if (leida) {
                EXPECT_EQ(r.estado, ResultadoImportaDepart::Hecha) << r.detalle.toStdString();
                EXPECT_EQ(T(ListaAsigDepart[0].PR[1]), "ANA");
                EXPECT_EQ(ListaAsigDepart[0].NGR[1], 2);
            } else {
                EXPECT_EQ(r.estado, ResultadoImportaDepart::NoCopiada);
                EXPECT_TRUE(r.detalle.contains(QDir::toNativeSeparators(o.Ruta())))
                    << r.detalle.toStdString();
                EXPECT_TRUE(r.detalle.endsWith(QStringLiteral("No se ha importado nada.")))
                    << r.detalle.toStdString();
                EXPECT_TRUE(o.Intacto());
                EXPECT_TRUE(Contenido(Carpeta()) == antes) << Nombres(Contenido(Carpeta()));
                EXPECT_EQ(T(ListaAsigDepart[0].PR[1]), "") << "the line as it was";
                EXPECT_EQ(ListaAsigDepart[0].NGR[0], 2);
            }
            ListaAsigDepart[0] = linea;
            if (!o.EsPropio() && !enCopia) {
                ASSERT_TRUE(QFile::remove(o.Ruta()) || QDir().rmdir(o.Ruta()));
            }
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// A copy that lacks a table leaves the department folder's own unread: its
// codes are the data set's of the last export, no answer of the tool's.
TEST_F(CarpetaDepartamento, ATableTheCopyLacksIsNotRead)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    PonCodigos(QStringLiteral("ANA"), "zzzz", "");
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
    QTemporaryDir fuera;
    ASSERT_EQ(CopiaCarpetaDepart(fuera.path()), CopiaDepart::Hecha);
    ASSERT_TRUE(QFile::remove(fuera.filePath("profe.dbf")));
    ASSERT_TRUE(QFile::remove(fuera.filePath("profe.mdx")));
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
    EXPECT_EQ(r.estado, ResultadoImportaDepart::Hecha);
    EXPECT_EQ(r.grupos, 1);
    EXPECT_EQ(r.cuadros, 0);
    EXPECT_EQ(std::string(ListaProf[0].CUAD, 4), "...x");
    // A copy without an index: the old index of the folder does not stay
    // beside the table copied.
    ASSERT_TRUE(QFile::remove(fuera.filePath("asigdeprof.mdx")));
    EXPECT_EQ(ImportaDepart(QStringLiteral("Matemáticas"), fuera.path()).estado,
              ResultadoImportaDepart::Hecha);
    EXPECT_FALSE(
        plat::HayEntrada(plat::BuscaArchivo(plat::Une(Carpeta(), QStringLiteral("asigdeprof.mdx")))));
}

namespace {

// Where another program holds a table while the import runs: a table of
// the source under a write lock, a table of the department folder it
// replaces under a read lock (a session of the tool reading it) or under a
// write lock (one writing it). It lets go once the import waits for it,
// or keeps it beyond the wait.
struct CasoOcupada
{
    const char *nombre;
    bool enOrigen;
    const char *tabla;
    short tipo;
    bool suelta;
};
const CasoOcupada kOcupadas[] = {
    {"ASourceTableHeldThrough", true, "asigdeprof.dbf", F_WRLCK, false},
    {"ASourceTableLetGo", true, "asigdeprof.dbf", F_WRLCK, true},
    {"ADestinationTableReadThrough", false, "asigdepart.dbf", F_RDLCK, false},
    {"ADestinationTableWrittenThrough", false, "AsigDeProf.dbf", F_WRLCK, false},
    {"ADestinationTableLetGo", false, "Profe.dbf", F_WRLCK, true},
};

// Told of the import's waits: the other program lets go of its table once
// the import waits for it (`suelta`); what the import waited for.
class OtroPrograma final : public plat::dbf::AvisoEspera
{
public:
    OtroPrograma(int fd, bool suelta) : fd_(fd), suelta_(suelta), antes_(plat::dbf::FijaAvisoEspera(this)) {}
    ~OtroPrograma()
    {
        plat::dbf::FijaAvisoEspera(antes_);
        Suelta();
    }
    void EmpiezaEspera(const QString &tabla) override { esperas << tabla; }
    bool SigueEspera() override
    {
        if (suelta_) Suelta();
        return true;
    }
    void TerminaEspera(bool) override {}
    void Suelta()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    QStringList esperas;

private:
    int fd_;
    bool suelta_;
    plat::dbf::AvisoEspera *antes_;
};

class ImportacionOcupada : public CarpetaDepartamento, public testing::WithParamInterface<CasoOcupada>
{
};

} // namespace

// The import meets a table of either folder held by another program: it
// waits for it, every table it reads and every table it replaces alike.
// Let go, the import is made; kept beyond the wait, it is refused as a
// whole before anything is written, naming the table, and the department
// folder (as the export spelt it) stays as it was, every file and every
// name, with nothing read into the data set.
TEST_P(ImportacionOcupada, WaitsForTheTableAndIsMadeOrRefusedAsAWhole)
{
    const CasoOcupada caso = GetParam();
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
    PonCodigos(QStringLiteral("ANA"), "zzzz", "");
    QTemporaryDir fuera;
    ASSERT_EQ(CopiaCarpetaDepart(fuera.path()), CopiaDepart::Hecha);
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    const auto antes = Contenido(Carpeta());
    const AsigDepartRec linea = ListaAsigDepart[0];
    const std::string cuadro(ListaProf[0].CUAD, 4);
    struct Restaura
    {
        ~Restaura() { plat::prueba::FijaEscribe(nullptr); }
    } restaura;
    static int escritos;
    escritos = 0;
    plat::prueba::FijaEscribe([](int fd, const void *datos, unsigned long n) -> long {
        ++escritos;
        return ::write(fd, datos, n);
    });
    const QString tabla = QDir(caso.enOrigen ? fuera.path() : Carpeta()).filePath(QLatin1String(caso.tabla));
    const int fd = CerrojoAjeno(tabla, caso.tipo);
    ASSERT_GE(fd, 0);
    const EsperaCerrojoDePrueba tiempo(caso.suelta ? 600000 : 0);
    OtroPrograma otro(fd, caso.suelta);
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
    otro.Suelta();
    if (caso.suelta) {
        EXPECT_EQ(otro.esperas, QStringList{QDir::toNativeSeparators(tabla)});
        EXPECT_EQ(r.estado, ResultadoImportaDepart::Hecha) << r.detalle.toStdString();
        EXPECT_EQ(T(ListaAsigDepart[0].PR[1]), "ANA");
        EXPECT_EQ(ListaAsigDepart[0].NGR[1], 2);
        EXPECT_EQ(Nombres(Contenido(Carpeta())), "asigdepart.dbf asigdepart.mdx asigdeprof.dbf asigdeprof.mdx "
                                                 "depart.dbf profe.dbf profe.mdx");
        return;
    }
    EXPECT_EQ(r.estado, ResultadoImportaDepart::NoCopiada);
    EXPECT_TRUE(r.detalle.startsWith(QStringLiteral("No se ha copiado ninguna tabla a ")) &&
                r.detalle.contains(QDir::toNativeSeparators(tabla) +
                                   QStringLiteral(": Otro programa tiene ocupada la tabla")) &&
                r.detalle.endsWith(QStringLiteral("No se ha importado nada.")))
        << r.detalle.toStdString();
    EXPECT_EQ(escritos, 0) << "nothing is written before every table is had";
    const auto despues = Contenido(Carpeta());
    EXPECT_EQ(Nombres(despues), Nombres(antes));
    for (auto it = antes.begin(); it != antes.end(); ++it)
        EXPECT_TRUE(despues.value(it.key()) == it.value()) << it.key().toStdString();
    EXPECT_EQ(T(ListaAsigDepart[0].PR[1]), T(linea.PR[1]));
    EXPECT_EQ(ListaAsigDepart[0].NGR[0], linea.NGR[0]);
    EXPECT_EQ(std::string(ListaProf[0].CUAD, 4), cuadro);
}

INSTANTIATE_TEST_SUITE_P(Tablas, ImportacionOcupada, testing::ValuesIn(kOcupadas),
                         [](const testing::TestParamInfo<CasoOcupada> &i) { return std::string(i.param.nombre); });

namespace {
// Told of the import's waits: the source's table is let go when nearly all
// the import's time went by; the department folder's table is kept, and
// the rest of the time goes by while the import waits for it.
class CasiTodoElPlazo final : public plat::dbf::AvisoEspera
{
public:
    CasiTodoElPlazo(int origen, QString tablaOrigen)
        : origen_(origen), tablaOrigen_(std::move(tablaOrigen)), antes_(plat::dbf::FijaAvisoEspera(this))
    {
    }
    ~CasiTodoElPlazo()
    {
        plat::dbf::FijaAvisoEspera(antes_);
        if (origen_ >= 0) ::close(origen_);
        plat::dbf::prueba::AdelantaReloj(std::chrono::milliseconds(0));
    }
    void EmpiezaEspera(const QString &tabla) override
    {
        esperas << tabla;
        if (tabla == tablaOrigen_) {
            plat::dbf::prueba::AdelantaReloj(std::chrono::seconds(590));
            ::close(std::exchange(origen_, -1));
        } else {
            plat::dbf::prueba::AdelantaReloj(std::chrono::seconds(601));
        }
    }
    // A wait of its own for the second table would go on for ten minutes:
    // each pass runs the wait's loop once, and one past its time ends it.
    bool SigueEspera() override
    {
        if (esperas.size() < 2 || ++pasadas_ < 50) return true;
        ADD_FAILURE() << "the import waited for " << esperas.back().toStdString() << " beyond its time";
        return false;
    }
    void TerminaEspera(bool) override {}
    QStringList esperas;

private:
    int origen_;
    QString tablaOrigen_;
    plat::dbf::AvisoEspera *antes_;
    int pasadas_ = 0;
};
} // namespace

// The import waits ten seconds in all, counted from its beginning, for the
// tables it reads and those it replaces: a table of the source let go near
// the end of them leaves none to wait for a held table of the department
// folder, and the import is refused then, as a whole. The clock of the wait
// is moved on by the test instead of waited for.
TEST_F(CarpetaDepartamento, TheImportsWaitsAreOneTimeFromItsBeginning)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    QTemporaryDir fuera;
    ASSERT_EQ(CopiaCarpetaDepart(fuera.path()), CopiaDepart::Hecha);
    const auto antes = Contenido(Carpeta());
    const EsperaCerrojoDePrueba tiempo(600000);
    const QString origen = fuera.filePath(QStringLiteral("asigdeprof.dbf"));
    const QString destino = QDir(Carpeta()).filePath(QStringLiteral("Profe.dbf"));
    const int retenido = CerrojoAjeno(destino, F_RDLCK);
    ASSERT_GE(retenido, 0);
    CasiTodoElPlazo otro(CerrojoAjeno(origen, F_WRLCK), QDir::toNativeSeparators(origen));
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
    ::close(retenido);
    EXPECT_EQ(otro.esperas.value(0), QDir::toNativeSeparators(origen));
    EXPECT_EQ(r.estado, ResultadoImportaDepart::NoCopiada);
    EXPECT_TRUE(r.detalle.contains(QDir::toNativeSeparators(destino) +
                                   QStringLiteral(": Otro programa tiene ocupada la tabla")))
        << r.detalle.toStdString();
    EXPECT_TRUE(Contenido(Carpeta()) == antes) << Nombres(Contenido(Carpeta()));
}

namespace {
// How a step of the import's write into the department folder is cut.
enum class Corte { Fallo, Muerte };

class ImportacionCortada : public CarpetaDepartamento, public testing::WithParamInterface<Corte>
{
protected:
    // The department folder as the export spelt it, with an earlier answer
    // of the department; the copy the department worked on, behind it.
    void SetUp() override
    {
        CarpetaDepartamento::SetUp();
        ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
        DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 2);
        PonCodigos(QStringLiteral("ANA"), "zzzz", "");
        ASSERT_EQ(CopiaCarpetaDepart(fuera.path()), CopiaDepart::Hecha);
        ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
        antes = Contenido(Carpeta());
        const auto copia = Contenido(fuera.path());
        for (auto it = copia.begin(); it != copia.end(); ++it)
            nuevo.insert(it.key(), it.value());
        linea = ListaAsigDepart[0];
    }
    void TearDown() override
    {
        plat::prueba::FijaPasoConjunto({});
        CarpetaDepartamento::TearDown();
    }
    // The department folder as it was before the import.
    void Vuelve()
    {
        for (const QString &n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(Carpeta()).filePath(n));
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            QFile f(QDir(Carpeta()).filePath(it.key()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        ListaAsigDepart[0] = linea;
    }
    // The steps of the import's write, and the one its journal is written at.
    int Pasos()
    {
        int pasos = 0;
        plat::prueba::FijaPasoConjunto([&pasos](int paso) {
            pasos = paso;
            return true;
        });
        ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
        plat::prueba::FijaPasoConjunto({});
        Vuelve();
        return pasos;
    }
    int Diario() const { return static_cast<int>(nuevo.size()) + 1; }

    QTemporaryDir fuera;
    QMap<QString, QByteArray> antes, nuevo;
    AsigDepartRec linea;
};

} // namespace

// The import's write into the department folder, cut at each of its steps
// (each table and index written beside its own, the journal, each put in
// place, each other spelling removed, the journal removed): failed there
// (a failing device), or the program killed there. The folder as it was
// (under the export's mixed-case names) or as the source has it (under
// lower-case names), each file byte for byte, once the program opens a
// data set again, and nothing else left there. A failure before the write
// is decided says the folder stays as it was and reads nothing; one after
// it completes the write and imports.
TEST_P(ImportacionCortada, LeavesTheFolderAsItWasOrAsTheSourceHasIt)
{
    const int pasos = Pasos();
    ASSERT_EQ(pasos, 2 * Diario() + 5)
        << "7 files, the journal, 7 put in place, 5 other spellings removed, the journal removed";
    for (int k = 1; k <= pasos; ++k) {
        SCOPED_TRACE("cut at step " + std::to_string(k));
        Vuelve();
        const bool decidido = k > Diario();
        if (GetParam() == Corte::Fallo) {
            plat::prueba::FijaPasoConjunto([k](int paso) { return paso != k; });
            const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
            plat::prueba::FijaPasoConjunto({});
            if (!decidido) {
                EXPECT_EQ(r.estado, ResultadoImportaDepart::NoCopiada);
                EXPECT_TRUE(r.detalle.startsWith(MensajeF(txt::Otros::SNoEscribeCopiaDepart,
                                                          {QDir::toNativeSeparators(Carpeta())})) &&
                            r.detalle.endsWith(QStringLiteral("No se ha importado nada.")))
                    << r.detalle.toStdString();
                EXPECT_TRUE(Contenido(Carpeta()) == antes) << Nombres(Contenido(Carpeta()));
                EXPECT_EQ(T(ListaAsigDepart[0].PR[1]), "");
                continue;
            }
            EXPECT_EQ(r.estado, ResultadoImportaDepart::Hecha) << r.detalle.toStdString();
            EXPECT_EQ(T(ListaAsigDepart[0].PR[1]), "ANA");
        } else {
            const pid_t hijo = fork();
            ASSERT_GE(hijo, 0);
            if (hijo == 0) {
                plat::prueba::FijaPasoConjunto([k](int paso) {
                    if (paso == k) ::raise(SIGKILL);
                    return true;
                });
                ImportaDepart(QStringLiteral("Matemáticas"), fuera.path());
                _exit(0);
            }
            int estado = 0;
            ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
            ASSERT_TRUE(WIFSIGNALED(estado)) << "the import went on past the step it was to die at";
        }
        // The program opens a data set again.
        CompletaCarpetaDepart();
        const auto despues = Contenido(Carpeta());
        EXPECT_TRUE(despues == (decidido ? nuevo : antes)) << Nombres(despues);
    }
}

INSTANTIATE_TEST_SUITE_P(Cortes, ImportacionCortada, testing::Values(Corte::Fallo, Corte::Muerte),
                         [](const testing::TestParamInfo<Corte> &i) {
                             return std::string(i.param == Corte::Fallo ? "Failed" : "Killed");
                         });

TEST_F(CarpetaDepartamento, GroupCountsBeyondTheirRangeAreHeldAsTheyAreRead)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    // Another program's folder: counts no teacher takes.
    DaGrupos(QStringLiteral("ANA"), QStringLiteral("MAT"), 500);
    DaGrupos(QStringLiteral("LUIS"), QStringLiteral("MAT"), -99999);
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), QString());
    EXPECT_EQ(r.grupos, 1) << "a count held to 0 is no count";
    const AsigDepartRec &d = ListaAsigDepart[0];
    EXPECT_EQ(T(d.PR[1]), "ANA");
    EXPECT_EQ(d.NGR[1], 99);
    EXPECT_EQ(d.NGR[0], 2) << "LUIS keeps what he had";
    // What the line table and a data file keep reads back the same.
    SalvaAsigDepart();
    LeeAsigDepart();
    EXPECT_EQ(ListaAsigDepart[0].NGR[1], 99);
}

// Without half hours both halves of an hour hold its code: a folder that
// changed only the first half of an hour gives the whole hour, which the
// main program would otherwise count half available.
TEST_F(CarpetaDepartamento, WithoutHalfHoursACodeIsTheWholeHours)
{
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    for (int medias : {0, 1}) {
        MediasHoras = medias;
        PonCodigos(QStringLiteral("ANA"), "x.p." + std::string(56, '.'), "");
        ASSERT_EQ(ImportaDepart(QStringLiteral("Matemáticas"), QString()).cuadros, 2);
        EXPECT_EQ(std::string(ListaProf[0].CUAD, 6), medias ? "x.p..." : "xxpp..") << medias;
    }
    MediasHoras = 0;
}

TEST_F(CarpetaDepartamento, ALongWeekTravelsInBothCodeTexts)
{
    // 6 days of 17 hours with half hours: 204 places, four of them in CUAD2.
    NDias = 6;
    NHoras = 17;
    MediasHoras = 1;
    for (int i = 0; i < kCeldasCuadro; ++i)
        ListaProf[0].CUAD[i] = '.';
    ListaProf[0].CUAD[202] = 'z';
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    const QStringList profes = Filas(QStringLiteral("Profe.dbf"), {"CUAD1", "CUAD2"});
    EXPECT_EQ(profes[0], QString(200, QLatin1Char('.')) + QStringLiteral("|..z."));

    // A CUAD1 cut short by the tool does not move the codes of CUAD2.
    PonCodigos(QStringLiteral("ANA"), "p", "x..p");
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), QString());
    EXPECT_EQ(r.cuadros, 2);
    EXPECT_EQ(ListaProf[0].CUAD[0], 'p');
    EXPECT_EQ(ListaProf[0].CUAD[1], '.');
    EXPECT_EQ(ListaProf[0].CUAD[200], 'x');
    EXPECT_EQ(ListaProf[0].CUAD[202], '.');
    EXPECT_EQ(ListaProf[0].CUAD[203], 'p');
    NDias = 5;
    NHoras = 6;
    MediasHoras = 0;
}

TEST_F(CarpetaDepartamento, AFolderOfAnotherWeekOrWithoutDataChangesNothing)
{
    QTemporaryDir vacia;
    EXPECT_EQ(ImportaDepart(QStringLiteral("Matemáticas"), vacia.path()).estado,
              ResultadoImportaDepart::SinDatos);
    ASSERT_TRUE(ExportaDepart(QStringLiteral("Matemáticas")));
    PonCodigos(QStringLiteral("ANA"), "xxxx", "");
    NHoras = 7;
    const ResultadoImportaDepart r = ImportaDepart(QStringLiteral("Matemáticas"), QString());
    EXPECT_EQ(r.estado, ResultadoImportaDepart::NadaDelDepart);
    EXPECT_TRUE(r.semanaDistinta);
    EXPECT_EQ(ListaProf[0].CUAD[0], '.');
    NHoras = 6;
    EXPECT_EQ(ImportaDepart(QStringLiteral("Lengua"), QString()).estado,
              ResultadoImportaDepart::NadaDelDepart);
    // A damaged table is told and changes nothing.
    QFile f(plat::BuscaArchivo(plat::Une(Carpeta(), QStringLiteral("AsigDeProf.dbf"))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una tabla");
    f.close();
    EXPECT_EQ(ImportaDepart(QStringLiteral("Matemáticas"), QString()).estado, ResultadoImportaDepart::Danada);
    // Read where it stands, a table that is no file is named, and a FIFO is
    // not waited for.
    ASSERT_TRUE(f.remove());
    const NombreOcupado fifo(Carpeta(), QStringLiteral("AsigDeProf.dbf"), Ocupante::Fifo);
    const ResultadoImportaDepart r2 = ImportaDepart(QStringLiteral("Matemáticas"), QString());
    EXPECT_EQ(r2.estado, ResultadoImportaDepart::Danada);
    EXPECT_TRUE(r2.detalle.contains(QDir::toNativeSeparators(fifo.Ruta()))) << r2.detalle.toStdString();
    EXPECT_TRUE(fifo.Intacto());
    ASSERT_TRUE(QFile::remove(fifo.Ruta()));
}

} // namespace

namespace {

TEST_F(Departamentos, TwoNewLinesNotTypedIntoYetTakeTwoSlots)
{
    plat::Tabla &t = DataMod->TablaAsigDepart;
    DataMod->TablaDepart.Open();
    if (!t.Active()) t.Open();
    t.Append();
    const int primera = t.FieldByName(QStringLiteral("ID")).AsInteger();
    t.Post();
    t.Append();
    const int segunda = t.FieldByName(QStringLiteral("ID")).AsInteger();
    t.Post();
    EXPECT_NE(primera, segunda);
    EXPECT_EQ(ListaAsigDepart[primera].ID, IdVacio) << "a line only once its subject is typed";
}

} // namespace
