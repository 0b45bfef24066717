// Two data files merged into one: shared names and teachers, the second
// file's groups, entries and sessions appended with their numbers
// translated, its band of the day moved after the first's, its connection
// numbers renumbered where the first uses them, and every placed session
// placed again.

#include "engine/fundir.h"

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/error.h"
#include "core/lectura.h"
#include "engine/generar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <QFile>
#include <set>
#include <string>

namespace {

struct Recuento
{
    int horas = 0, grupos = 0, entradas = 0, colocadas = 0, pools = 0;
    std::set<std::string> profes;
    std::set<int> conexiones;
};

class Fundir : public ModeloVacio
{
protected:
    void TearDown() override
    {
        ArchivoDatos.clear();
        DatosCargados = HaySolucion = 0;
    }
    static int Colocadas()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0) ++n;
        return n;
    }
    static Recuento Cuenta()
    {
        Recuento r;
        r.horas = NHoras;
        for (int i = 0; i < NGrup; ++i)
            r.grupos += ListaGrup[i].ID == i;
        for (int i = 0; i < NProf; ++i)
            if (ListaProf[i].ID == i) r.profes.insert(ListaProf[i].ABREV);
        for (int i = 0; i < NAsig; ++i)
            if (!EntradaLibre(ListaAsig[i])) {
                ++r.entradas;
                for (int c : {ListaAsig[i].NCON, ListaAsig[i].NCONFLEX})
                    if (c >= 1 && c < kMaxConex) r.conexiones.insert(c);
            }
        for (int i = 0; i < NAsigProf; ++i)
            r.pools += ListaAsigProf[i].ID == i;
        r.colocadas = Colocadas();
        return r;
    }
    // A school written to a file; the second one's groups renamed so that
    // only its names and teachers are shared with the first.
    Recuento Escribe(const QString &nombre, std::uint64_t semilla, bool otrosGrupos)
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, semilla);
        if (otrosGrupos) {
            auto renombra = [](char *abrev) {
                const std::string nuevo = "X" + std::string(abrev);
                plat::CopiaAnsiCampo(abrev, 11, std::string_view(nuevo).substr(0, 10));
            };
            for (int i = 0; i < NGrup; ++i)
                renombra(ListaGrup[i].ABREV);
            for (int i = 0; i < NAsig; ++i)
                if (!EntradaLibre(ListaAsig[i])) renombra(ListaAsig[i].GRUP);
        }
        const Recuento r = Cuenta();
        EXPECT_TRUE(EscribeDatos(prog.Ruta(nombre)));
        VaciaModelo();
        return r;
    }

    CarpetaPrograma prog;
};

TEST_F(Fundir, TwoBandsOfTheDayMakeOneDataSetWithNothingLost)
{
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 1, false);
    const Recuento b = Escribe(QStringLiteral("b.DAT"), 2, true);
    ASSERT_FALSE(a.conexiones.empty());
    FusionHorarios f;
    ASSERT_EQ(CompruebaArchivoFusion(prog.Ruta("a.DAT"), &f.Horas1), 1);
    ASSERT_EQ(CompruebaArchivoFusion(prog.Ruta("b.DAT"), &f.Horas2), 1);
    EXPECT_EQ(f.Horas1, a.horas);
    f.Archivos = 2;
    f.Comienzo1 = 1;
    f.Comienzo2 = f.Horas1 + 1;
    f.CalculaCombinado();
    EXPECT_EQ(f.ComienzoComb, 1);
    EXPECT_EQ(f.FinalComb, a.horas + b.horas);
    EXPECT_FALSE(f.Solapadas());
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);

    const Recuento m = Cuenta();
    EXPECT_EQ(NHoras, a.horas + b.horas);
    EXPECT_EQ(m.grupos, a.grupos + b.grupos);
    EXPECT_EQ(m.entradas, a.entradas + b.entradas);
    std::set<std::string> profes = a.profes;
    profes.insert(b.profes.begin(), b.profes.end());
    EXPECT_EQ(m.profes, profes) << "a teacher of both files is one teacher";
    EXPECT_EQ(m.colocadas, a.colocadas + b.colocadas) << "every placed session placed again";
    EXPECT_EQ(m.conexiones.size(), a.conexiones.size() + b.conexiones.size());
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(HaySolucion, 1);

    // The second file's entries carry its groups under their new numbers,
    // and its connections numbers the first does not use.
    const std::vector<std::int32_t> &entradas = f.Mapa[1][FusionHorarios::Entradas];
    int vistas = 0;
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        if (entradas[i] < 0) continue;
        const AsigRec &e = ListaAsig[entradas[i]];
        ASSERT_EQ(e.GRUP[0], 'X');
        EXPECT_EQ(std::string(ListaGrup[e.IdGrup].ABREV), std::string(e.GRUP));
        if (e.NCON >= 1 && e.NCON < kMaxConex) {
            EXPECT_EQ(a.conexiones.count(e.NCON), 0u) << e.NCON;
        }
        ++vistas;
    }
    EXPECT_EQ(vistas, b.entradas);

    // Every placed session stands in its band, in the grids of its group
    // and teacher.
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        if (x.Asig < 0 || x.Asig >= MaxAsig || x.Inicio < 0) continue;
        const bool segundo = ListaAsig[x.Asig].GRUP[0] == 'X';
        const int hora = x.Inicio % (2 * NHoras) / 2;
        EXPECT_EQ(hora >= a.horas, segundo) << "session " << s;
        // (Sessions of one connection share their group's cell.)
        EXPECT_GE(OcupGrup(x.Grup)[x.Inicio], 0) << "session " << s;
        EXPECT_GE(OcupProf(ProfSesion(x))[x.Inicio], 0) << "session " << s;
    }
}

// Two schools of the same groups, subjects and levels, one in the morning
// and one in the afternoon: every entry that draws on a pool of both counts
// against one pool holding both files' teachers and groups, so the merged
// data set passes the checks and its reorganisation keeps every session.
TEST_F(Fundir, TwoSchoolsOfTheSameGroupsMergeIntoOneThatPassesTheChecks)
{
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 1, false);
    const Recuento b = Escribe(QStringLiteral("b.DAT"), 2, false);
    ASSERT_GT(a.pools, 0);
    ASSERT_EQ(a.grupos, b.grupos);
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = a.horas;
    f.Horas2 = b.horas;
    f.Comienzo1 = 1;
    f.Comienzo2 = a.horas + 1;
    f.CalculaCombinado();
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);

    const Recuento m = Cuenta();
    EXPECT_EQ(m.grupos, a.grupos) << "the groups are shared";
    EXPECT_EQ(m.colocadas, a.colocadas + b.colocadas);
    std::set<std::string> claves;
    for (int i = 0; i < NAsigProf; ++i)
        if (ListaAsigProf[i].ID == i) {
            EXPECT_TRUE(claves
                            .insert(std::string(ListaAsigProf[i].ASIG) + "/" + ListaAsigProf[i].NIVEL + "/" +
                                    ListaAsigProf[i].CURSO)
                            .second)
                << "one pool for each subject, level and course";
        }

    InteraccionGuionada ui; // nothing to tell
    EXPECT_EQ(CompruebaDatosGen(), 1);
    for (const LineaError &e : LeeErrores())
        if (e.LINEA >= 0) ADD_FAILURE() << e.TEXTO.toStdString();
    ASSERT_EQ(Regenera(), 1);
    EXPECT_EQ(Colocadas(), a.colocadas + b.colocadas) << "the reorganisation keeps every session";
}

TEST_F(Fundir, OverlappingBandsShareTheEntriesAndPoolsOfBothFiles)
{
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 1, false);
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = f.Horas2 = a.horas;
    f.Comienzo1 = f.Comienzo2 = 1;
    f.CalculaCombinado();
    EXPECT_TRUE(f.Solapadas());
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("a.DAT")), 1);
    const Recuento m = Cuenta();
    EXPECT_EQ(NHoras, a.horas);
    EXPECT_EQ(m.entradas, a.entradas);
    EXPECT_EQ(m.pools, a.pools);
    EXPECT_EQ(m.grupos, a.grupos);
    EXPECT_EQ(m.colocadas, a.colocadas) << "the second file's sessions stand merged into the first's";
}

TEST_F(Fundir, ADayPastTwentyHoursIsCutThere)
{
    const Recuento a = Escribe(QStringLiteral("a.DAT"), 1, false);
    const Recuento b = Escribe(QStringLiteral("b.DAT"), 2, true);
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = a.horas;
    f.Horas2 = b.horas;
    f.Comienzo1 = 1;
    f.Comienzo2 = 18;
    f.CalculaCombinado();
    EXPECT_EQ(f.FinalComb, 17 + b.horas);
    ASSERT_EQ(f.Funde(prog.Ruta("a.DAT"), prog.Ruta("b.DAT")), 1);
    EXPECT_EQ(NHoras, 20);
    for (int s = 0; s <= UltimaSesion; ++s) {
        const SesionRec &x = Pila[s];
        if (x.Asig < 0 || x.Asig >= MaxAsig || ListaAsig[x.Asig].GRUP[0] != 'X' || x.Inicio < 0) continue;
        const int mitad = x.Inicio % (2 * NHoras);
        EXPECT_GE(mitad, 34);
        EXPECT_LE(mitad + x.Duracion, 40);
    }
    EXPECT_LT(Colocadas(), a.colocadas + b.colocadas) << "what passed hour 20 stays unplaced";
    EXPECT_GT(Colocadas(), a.colocadas);
}

TEST_F(Fundir, AFileThatCannotBeMergedLeavesNoDataSet)
{
    Escribe(QStringLiteral("a.DAT"), 1, false);
    QFile basura(prog.Ruta("b.DAT"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no es un archivo de datos");
    basura.close();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Archivo incompatible."), plat::RespOk);
        int horas = 0;
        EXPECT_EQ(CompruebaArchivoFusion(prog.Ruta("b.DAT"), &horas), 0);
        ui.EsperaCaja(QStringLiteral("Imposible abrir archivo. (") + prog.Ruta("c.DAT"), plat::RespOk);
        EXPECT_EQ(CompruebaArchivoFusion(prog.Ruta("c.DAT"), &horas), 0);
    }
    FusionHorarios f;
    f.Archivos = 2;
    f.Horas1 = f.Horas2 = 6;
    f.Comienzo1 = 1;
    f.Comienzo2 = 7;
    f.CalculaCombinado();
    InteraccionGuionada ui;
    // The first file's message, then the second's.
    ui.EsperaCaja(QStringLiteral("Imposible abrir archivo."), plat::RespOk);
    ui.EsperaCaja(QString(), plat::RespOk);
    EXPECT_EQ(f.Funde(prog.Ruta("c.DAT"), prog.Ruta("b.DAT")), 0);
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(NAsig, 0);
    EXPECT_EQ(NGrup, 0);
}

} // namespace
