/*
 * Tests CompruebaGeneracion, which checks the data tables before a generation. It writes headed
 * rows to the error list read through LeeErrores and sets HayErrores, and returns 1 only when
 * nothing stops the run. On success it numbers asig.dbf in the grid's order, sets ClavesPendientes
 * and fills the load, connection weight and difficulty tables. When SolucionDesdeCero is set and
 * the user answers yes to the question box, it also runs slower feasibility checks whose warnings
 * make it return 0. Each test builds the ConjuntoDatos set, changes it, loads it with Tablas and
 * reads the resulting rows.
 */
#include "core/ventana_datos.h"
#include "engine/claves.h"
#include "engine/comprobacion.h"
#include "engine/cuadros.h"
#include "engine/numerar.h"
#include "support/conjunto_datos.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class Comprobacion : public ConjuntoDatos
{
protected:
    void Tablas()
    {
        // The data is loaded into the memory lists first and the error list is emptied after, so
        // each run starts with no rows.
        LlenaTablasDatos();
        VaciaErrores();
    }
    // The rows whose text begins so.
    static std::vector<LineaError> Con(const char *inicio)
    {
        std::vector<LineaError> r;
        for (const LineaError &l : LeeErrores())
            if (l.TEXTO.startsWith(QString::fromUtf8(inicio))) r.push_back(l);
        return r;
    }
};

TEST_F(Comprobacion, NoSubjectNamesNoRows)
{
    Entrada(0, "MAT", "", "", "", "2", "2");
    Tablas();
    // HayErrores is raised beforehand to show the run clears it when there are no subject names.
    HayErrores = 1;
    EXPECT_EQ(CompruebaGeneracion(), 0);
    EXPECT_TRUE(LeeErrores().empty());
    EXPECT_EQ(HayErrores, 0);
}

TEST_F(Comprobacion, NoSubjectEntriesIsAnError)
{
    Nombre(0, "MAT");
    Tablas();
    EXPECT_EQ(CompruebaGeneracion(), 0);
    // Fila takes the text, the table, the row and the column, with -1 for none.
    EXPECT_EQ(LeeErrores(), (std::vector<LineaError>{Fila("ERRORES:", "", -1, -1),
                                                     Fila("No hay asignaturas para colocar.", "", -1, -1)}));
    EXPECT_EQ(HayErrores, 1);
}

TEST_F(Comprobacion, AValidDataSetPassesAndIsNumberedAsItsGridShowsIt)
{
    Base();
    Tablas();
    modulo->TablaAsig.SetIndexName("GRUP"); // the grid sorted by group
    OrdenAsig = "GRUP";
    const int r = CompruebaGeneracion();
    // OrdenAsig goes back to ASIG right after the call so the global is left as other tests
    // expect.
    OrdenAsig = "ASIG";
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(Errores().empty());
    EXPECT_EQ(ClavesPendientes, 1);
    // asig.dbf numbered by group: 1A (0, 1), 1B (2, 3), 2A (4); the
    // companions hold the same lines.
    plat::Tabla t("Zelvar", "asig.dbf");
    t.SetIndexName("N");
    t.Open();
    std::vector<int> ids;
    for (t.First(); !t.Eof(); t.Next())
        ids.push_back(t.FieldByName("ID").AsInteger());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ListaAuxAsig[i].Linea, i + 1);
    EXPECT_TRUE(modulo->TablaAsig.Active());
}

TEST_F(Comprobacion, ValidationErrorsStopTheRunAndAllChecksRun)
{
    Base();
    // Three unrelated faults: a weight of 9, an unknown subject and a stray character in P3's
    // grid. All three being reported shows the checks go on past the first error.
    ListaNomAsg[1].POND = 9;
    Pon(ListaAsig[4].ASIG, "XX");
    ListaProf[2].CUAD[0] = 'q';
    Tablas();
    EXPECT_EQ(CompruebaGeneracion(), 0);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(Con("Ponderación errónea").size(), 1u);
    // Sorted by subject, XX comes last.
    EXPECT_EQ(Con("Asignatura desconocida"),
              (std::vector<LineaError>{Fila("Asignatura desconocida en línea nº 5", "ASIG", 4, 0)}));
    EXPECT_EQ(Con("Carácter incorrecto").size(), 1u);
}

TEST_F(Comprobacion, TheFillsOfTheTablesOfThePreparation)
{
    Base();
    Entrada(5, "MAT", "2A", "P2", "A2", "2", "2").NCON = 4;
    Pon(ListaAsig[5].SESICON, "2");
    Entrada(6, "LEN", "2A", "P1", "A1", "2", "2").NCON = 4;
    Pon(ListaAsig[6].SESICON, "2");
    // A day has 12 cells, so the first 12 are Monday.
    std::memset(ListaGrup[2].CUAD, 'x', 12); // 2A has no Monday
    Tablas();
    std::vector<std::int32_t> cargas[3] = {std::vector<std::int32_t>(MaxGrup),
                                           std::vector<std::int32_t>(MaxProf),
                                           std::vector<std::int32_t>(MaxAula)};
    std::vector<float> peso(kMaxConex);
    std::vector<DificultadRec> orden(std::size_t(NAsig) + 5);
    std::int32_t *antes[3] = {CargaGrupos, CargaProfes, CargaAulas};
    DificultadRec *ordenAntes = OrdenDificultad;
    float *pesoAntes = PesoConex;
    // The engine's tables are pointed at local vectors for this call only, and restored before any
    // ASSERT can end the test.
    CargaGrupos = cargas[0].data();
    CargaProfes = cargas[1].data();
    CargaAulas = cargas[2].data();
    PesoConex = peso.data();
    OrdenDificultad = orden.data();
    const int r = CompruebaGeneracion();
    CargaGrupos = antes[0];
    CargaProfes = antes[1];
    CargaAulas = antes[2];
    PesoConex = pesoAntes;
    OrdenDificultad = ordenAntes;
    ASSERT_EQ(r, 1);
    EXPECT_EQ(cargas[0][0], 16);                 // 1A: 4 + 4 hours
    EXPECT_EQ(cargas[0][2], CargaHoraria(1, 2)); // 2A: FQ and connection 4
    EXPECT_EQ(cargas[1][2], 6 + 4);              // P3: FQ, and the pool of EF for one group
    EXPECT_EQ(cargas[2][2], 6);                  // LAB
    EXPECT_EQ(peso[4], 2.0f);
    EXPECT_EQ(peso[5], 0.0f);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(orden[std::size_t(i)].Asig, i);
    // Five days of 12 cells give 60; without Monday, 60 - 12 = 48.
    EXPECT_EQ(orden[0].Disponibles, 60);
    EXPECT_EQ(orden[4].Disponibles, 48); // no Monday for 2A
    EXPECT_EQ(orden[5].Disponibles, 48); // nor for its connection
}

TEST_F(Comprobacion, WarningsOnlyWhenBuiltFromScratchAndAskedFor)
{
    Base();
    std::memset(ListaGrup[2].CUAD, 'x', 56); // 2A keeps four half-slots on Friday
    Tablas();
    // With SolucionDesdeCero at 0 no question is asked and only the seven headings are written.
    SolucionDesdeCero = 0;
    EXPECT_EQ(CompruebaGeneracion(), 1); // no question, no warnings
    EXPECT_EQ(LeeErrores().size(), 7u);  // the headings

    SolucionDesdeCero = 1;
    // A "no" to the question skips the warnings and still passes.
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
    EXPECT_EQ(CompruebaGeneracion(), 1);
    EXPECT_TRUE(Con("ADVERTENCIAS").empty());

    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    EXPECT_EQ(CompruebaGeneracion(), 0);
    EXPECT_EQ(HayErrores, 1);
    // FQ, second in the grid: three hours on four free half-slots. The
    // texts end in a blank before the blank and the number appended.
    EXPECT_EQ(Con("Nº de huecos insuf"),
              (std::vector<LineaError>{Fila("Nº de huecos insuficiente para asig. nº  2", "ASIG", 1, -1)}));
    EXPECT_EQ(Con("Nº de h. de clase"),
              (std::vector<LineaError>{
                  Fila("Nº de h. de clase mayor que nº de h. permit. en grupo  2A", "GRUPOS", 2, -1)}));
}

TEST_F(Comprobacion, AGroupWithoutAnyFreeSlotAndASessionThatFitsNowhere)
{
    Base();
    Grup(3, "3A", "ESO", "3", "A");
    std::memset(ListaGrup[3].CUAD, 'x', kCeldasCuadro);
    // FQ's two-hour session: every day of 2A alternates three free slots and
    // one forbidden.
    for (int c = 0; c < 60; ++c)
        ListaGrup[2].CUAD[c] = c % 4 == 3 ? 'x' : '.';
    Tablas();
    SolucionDesdeCero = 1;
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    EXPECT_EQ(CompruebaGeneracion(), 0);
    EXPECT_EQ(Con("Nº de huecos menor"),
              (std::vector<LineaError>{
                  Fila("Nº de huecos menor que nº de horas de clase en grupo:  3A", "GRUPOS", 3, -1)}));
    EXPECT_EQ(Con("No cabe"), (std::vector<LineaError>{
                                  Fila("No cabe la sesión de 2.0 horas de la asig. nº 2", "ASIG", 1, -1)}));
}

TEST_F(Comprobacion, FewPermittedEntriesAtAnHourOfAGroup)
{
    Base();
    // With P3 out at Monday's first hour, no entry of 2A is permitted there.
    ListaProf[2].CUAD[IndiceCelda(0, 0, 0)] = 'x'; // P3, who teaches 2A, never on Monday at 1
    Tablas();
    SolucionDesdeCero = 1;
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    EXPECT_EQ(CompruebaGeneracion(), 0);
    EXPECT_EQ(
        Con("Nº de asig. permitidas"),
        (std::vector<LineaError>{Fila(
            "Nº de asig. permitidas ['.' o 'p'] en grupo 2A, día Lunes a hora: 1.0 es 0", "GRUPOS", 2, -1)}));
}

TEST_F(Comprobacion, FewFreeDaysForTheConnectedSessions)
{
    Base();
    Entrada(5, "LEN", "2A", "P2", "A2", "4", "1111").NCON = 6;
    Pon(ListaAsig[5].SESICON, "1111");
    for (int d = 1; d < 5; ++d)
        std::memset(ListaGrup[2].CUAD + 12 * d, 'x', 12); // 2A only on Monday
    Tablas();
    SolucionDesdeCero = 1;
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespSi);
    EXPECT_EQ(CompruebaGeneracion(), 0);
    // Sorted by subject: EF, FQ, LEN, LEN, MAT, MAT.
    EXPECT_EQ(Con("Nº de días"),
              (std::vector<LineaError>{
                  Fila("Nº de días libres insuf. para las sesiones de asig nº  4", "ASIG", 3, -1)}));
}

} // namespace
