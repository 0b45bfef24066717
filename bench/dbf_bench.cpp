// The dBase table layer on the largest tables the program keeps: a session
// list of 20 000 rows with five index tags, kept in memory and, for a table
// other programs read, in its production index file. Prints the figures;
// times nothing against a limit.

#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"

#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <random>
#include <vector>

using namespace plat;

namespace {

// The row count of every table filled here. It is also the number of timed lookups and the range
// of the NUM keys searched, and it divides the times in the per-second rates.
constexpr int kFilas = 20000;

// Fifteen fields: two short integers and thirteen texts. Llena fills only POSICION, NUM, ASIG,
// PROF, GRUP, AULA, SESION and DIAHORA, so the other fields stay as Append leaves them.
const std::vector<DefCampo> kCampos = {
    CampoEnteroCorto("POSICION"), CampoEnteroCorto("NUM"),   CampoTexto("ASIG", 10),   CampoTexto("PROF", 10),
    CampoTexto("PROFR", 10),      CampoTexto("GRUP", 10),    CampoTexto("GRUPR", 10),  CampoTexto("AULA", 10),
    CampoTexto("AULAR", 10),      CampoTexto("SESION", 3),   CampoTexto("TIPO", 1),    CampoTexto("CON", 3),
    CampoTexto("CONFLEX", 3),     CampoTexto("NIVELCON", 2), CampoTexto("DIAHORA", 15)};
// Five tags: NUM is numeric, the other four are text. CreaTabla gets this same list for each of
// the three tables.
const std::vector<DefIndice> kIndices = {Indice("NUM"), Indice("ASIG"), Indice("PROF"), Indice("GRUP"),
                                         Indice("DIAHORA")};

// A prefix followed by a number from azar() % 400, for example "A17". Each text key therefore has
// 400 possible values, about 50 rows each over 20 000 rows. Every call draws from `azar`, so the
// order of the calls fixes every value that follows.
QString Abrev(std::mt19937 &azar, const char *prefijo)
{
    return QString::fromLatin1(prefijo) + QString::number(azar() % 400);
}

// The elapsed nanoseconds as fractional milliseconds.
double Ms(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The rate is veces divided by the seconds elapsed. For example, 20 000 rows in 40 ms prints
// 500000 /s.
void Linea(const char *que, double ms, int veces)
{
    std::printf("%-52s %9.1f ms  %12.0f /s\n", que, ms, veces / (ms / 1000.0));
}

// Appends kFilas rows one at a time, each with Append, the field writes and Post. NUM equals the
// row number, so its keys run from 0 to kFilas - 1 without repetition. POSICION cycles from 0 to
// 999, and DIAHORA takes one of twelve values, "L 0" to "L 11".
void Llena(Tabla &t, std::mt19937 &azar)
{
    for (int i = 0; i < kFilas; ++i) {
        t.Append();
        t.FieldByName("POSICION").SetAsInteger(i % 1000);
        t.FieldByName("NUM").SetAsInteger(i);
        t.FieldByName("ASIG").SetAsString(Abrev(azar, "A"));
        t.FieldByName("PROF").SetAsString(Abrev(azar, "P"));
        t.FieldByName("GRUP").SetAsString(Abrev(azar, "G"));
        t.FieldByName("AULA").SetAsString(Abrev(azar, "R"));
        t.FieldByName("SESION").SetAsString("1");
        t.FieldByName("DIAHORA").SetAsString(QStringLiteral("L %1").arg(azar() % 12));
        t.Post();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Points the alias "Zelvar" at the temporary directory, so every table below is created there
    // and is removed with `dir` at exit.
    FijaAlias("Zelvar", dir.path());
    // A fixed seed, so every run writes the same rows and searches the same keys.
    std::mt19937 azar(12345);
    std::printf("dBase table layer, %d rows, session-list layout (15 fields, 5 tags)\n", kFilas);

    CreaTabla("Zelvar", "Coloc", kCampos, kIndices);
    {
        Tabla t("Zelvar", "coloc");
        t.Open();
        QElapsedTimer r;
        // The timer starts after Open, so it measures only the appends.
        r.start();
        Llena(t, azar);
        Linea("append, record order", Ms(r), kFilas);
    }
    CreaTabla("Zelvar", "Fijas", kCampos, kIndices);
    {
        Tabla t("Zelvar", "fijas");
        // The tag is made active before Open, so each append also keeps the ASIG order up to date.
        // This run is timed against the plain appends above.
        t.SetIndexName("ASIG");
        t.Open();
        QElapsedTimer r;
        r.start();
        Llena(t, azar);
        Linea("append, a text tag active (kept in step)", Ms(r), kFilas);
    }

    // Both figures come from the same timer `r`. `construir` therefore includes the open time as
    // well as the five SetIndexName calls.
    double abrir = 0, construir = 0;
    {
        QElapsedTimer r;
        r.start();
        Tabla t("Zelvar", "coloc");
        t.Open();
        abrir = Ms(r);
        for (const DefIndice &d : kIndices)
            t.SetIndexName(d.nombre);
        construir = Ms(r);
        std::printf("%-52s %9.1f ms\n", "open (read and check the file)", abrir);
        std::printf("%-52s %9.1f ms\n", "open and build all 5 tags", construir);

        // The scan that follows visits the rows in ASIG order.
        t.SetIndexName("ASIG");
        QElapsedTimer s;
        s.start();
        // The sum gives the field reads an observable result, which is checked and printed below.
        long long suma = 0;
        int filas = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            suma += t.FieldByName("NUM").AsInteger();
            suma += t.FieldByName("PROF").AsString().size();
            ++filas;
        }
        Linea("full scan in ASIG order, reading 2 fields", Ms(s), filas);
        if (suma == 0) std::printf("(nothing read)\n");

        // The keys are drawn before the timer starts, so drawing them and building the strings are
        // not counted. They use the same 400-value range as the stored ASIG values, so most of
        // them are present.
        std::vector<QString> claves;
        for (int i = 0; i < kFilas; ++i)
            claves.push_back(Abrev(azar, "A"));
        QElapsedTimer f;
        f.start();
        int halladas = 0;
        for (const QString &k : claves)
            halladas += t.FindKey({k});
        Linea("FindKey on ASIG (text)", Ms(f), kFilas);
        t.SetIndexName("NUM");
        QElapsedTimer g;
        g.start();
        // Every key from 0 to kFilas - 1 exists, because Llena stores each row number in NUM.
        for (int i = 0; i < kFilas; ++i)
            halladas += t.FindKey({static_cast<int>(azar() % kFilas)});
        Linea("FindKey on NUM (number)", Ms(g), kFilas);

        QElapsedTimer e;
        e.start();
        // Each of the 2000 rounds seeks a random NUM, rewrites PROF and posts the row. NUM is
        // still the active tag at this point.
        for (int i = 0; i < 2000; ++i) {
            t.FindKey({static_cast<int>(azar() % kFilas)});
            t.Edit();
            t.FieldByName("PROF").SetAsString(Abrev(azar, "P"));
            t.Post();
        }
        Linea("FindKey, edit and post one field", Ms(e), 2000);

        // The condition is set before the timer starts. Only enabling the filter and counting the
        // rows that pass it are timed. "P7" is one of 400 values, so about 50 rows are expected.
        t.SetFilter(Condicion::Igual("PROF", "P7"));
        QElapsedTimer q;
        q.start();
        t.SetFiltered(true);
        const int vistas = t.RecordCount();
        std::printf("%-52s %9.1f ms  (%d rows shown)\n", "filter PROF='P7' applied and counted", Ms(q),
                    vistas);
        std::printf("(%d keys found)\n", halladas);
    }

    // A table that carries its tags in a production index file for other
    // programs: written when the last cursor lets it go, read and checked
    // against the rows when it is opened.
    CreaTabla("Zelvar", "Marcadas", kCampos, kIndices, ArchivoIndice::Produccion);
    {
        Tabla t("Zelvar", "marcadas");
        t.Open();
        // The fill is not timed here. Only the Close below is timed, because that is where the
        // comment above says the production index is written.
        Llena(t, azar);
        QElapsedTimer c;
        c.start();
        t.Close();
        std::printf("%-52s %9.1f ms\n", "close: write the .mdx (5 tags)", Ms(c));
    }
    {
        // A new scope with a new cursor. This timer covers both the construction of the Tabla and
        // its Open.
        QElapsedTimer r;
        r.start();
        Tabla t("Zelvar", "marcadas");
        t.Open();
        std::printf("%-52s %9.1f ms\n", "open with a .mdx (read and check it)", Ms(r));
    }
    return 0;
}
