/*
 * Tests the in-memory model of a data set and its solution: the fixed-capacity arrays
 * ReservaMemoria allocates, the resets BorraDatos and BorraSolucion, and accessors that give null
 * rather than step outside an array. Instantanea takes the raw bytes of the arrays, so two resets
 * can be compared byte for byte. The Modelo fixture writes into scattered slots, several at high
 * indices, so a reset that stops short shows. The allocation test makes each step of
 * ReservaMemoria fail in turn and requires that a failure leaves no array and no usable accessor
 * behind.
 */
#include "support/modelo_vacio.h"

#include <QByteArray>
#include <vector>

namespace {

// The bytes of every array of the data set and solution, to compare states.
QByteArray Instantanea()
{
    // Each array is taken to its capacity, not its count, so records left past the count still
    // count in the comparison. AnexoConex and its copy hold vectors and are left out; the test
    // checks them on their own.
    QByteArray b;
    auto anade = [&b](const void *p, std::size_t n) { b.append(static_cast<const char *>(p), qsizetype(n)); };
    anade(ListaNomAsg, sizeof(NomAsgRec) * MaxNomAsg);
    anade(ListaProf, sizeof(ProfRec) * MaxProf);
    anade(ListaGrup, sizeof(ProfRec) * MaxGrup);
    anade(ListaAula, sizeof(ProfRec) * MaxAula);
    anade(ListaAsig, sizeof(AsigRec) * MaxAsig);
    anade(ListaAsigProf, sizeof(AsigProfRec) * MaxAsigProf);
    anade(ListaAsigDepart, sizeof(AsigDepartRec) * MaxAsigDepart);
    anade(Pila, sizeof(SesionRec) * MaxSesiones);
    anade(ListaTextosLibres, sizeof(TextoLibreRec) * MaxTextosLibres);
    anade(ListaConex, sizeof(ConexRec) * kMaxConex);
    anade(ComentariosHorarios, sizeof(ComentarioHorarioRec) * NumComentariosHorarios());
    anade(OcupacionProf, sizeof(std::int32_t) * MaxProf * kCeldasCuadro);
    anade(OcupacionAula, sizeof(std::int32_t) * MaxAula * kCeldasCuadro * kCapasAula);
    anade(Paleta, sizeof Paleta);
    return b;
}

// True when each of the n bytes from p equals c; with n of 0 it is true.
bool TodoIgual(const char *p, std::size_t n, char c)
{
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != c) return false;
    return true;
}

// Llena writes near and far slots, such as room 999, free text 2999 and connection 7, so each
// reset below must reach them.
class Modelo : public ModeloVacio
{
protected:
    // Something in every array, as a loaded data set with a solution leaves it.
    void Llena()
    {
        Recurso(ListaProf, NProf, 3, "PR1").CUAD[7] = 'x';
        Recurso(ListaGrup, NGrup, 0, "1A");
        Recurso(ListaAula, NAula, 999, "AU");
        OcupProf(3)[10] = 4;
        OcupAula(999)[9 * kCeldasCuadro + 279] = 2;
        ListaNomAsg[0].ID = 0;
        NNomAsg = 1;
        RegAsig(5)->ID = 5;
        RegAsig(5)->NCON = 7;
        NAsig = 6;
        ListaAsigProf[2].NGRSolucion[1] = 3;
        ListaAsigDepart[1].ID = 1;
        RegSesion(0)->Inicio = 10;
        UltimaSesion = 12;
        RegTextoLibre(2999)->Celda = 4;
        ComentariosHorarios[0].Tipo = 'P';
        ComentariosHorarios[0].Id = 3;
        ListaConex[7].Filas = 1;
        AnexoConex[7].Matriz.resize(10);
        AnexoConexCopia[7].Asigs = {5, -1};
        Paleta[3] = 0;
        ComentarioDatos[0] = 'c';
    }
};

TEST_F(Modelo, BorraDatosEmptiesEverythingAndTwiceGivesTheSameState)
{
    Llena();
    BorraDatos();
    BorraSolucion(1);
    const QByteArray una = Instantanea();
    for (auto n : {NNomAsg, NGrup, NProf, NAula, NAsig, NAsigProf, NAsigDepart, NTextosLibres})
        EXPECT_EQ(n, 0);
    // Each teacher slot up to the capacity, not only the counted ones, goes back to an empty ID, a
    // grid of '.' and an empty abbreviation.
    for (int i = 0; i < MaxProf; ++i) {
        ASSERT_EQ(ListaProf[i].ID, IdVacio);
        ASSERT_TRUE(TodoIgual(ListaProf[i].CUAD, kCeldasCuadro, '.'));
        ASSERT_EQ(ListaProf[i].ABREV[0], 0);
    }
    EXPECT_EQ(ListaAula[999].ID, IdVacio);
    EXPECT_EQ(OcupProf(3)[10], -1);
    EXPECT_EQ(OcupAula(999)[9 * kCeldasCuadro + 279], -1);
    for (int i = 0; i < MaxAsig; ++i) {
        const AsigRec &a = *RegAsig(i);
        ASSERT_TRUE(a.ID == IdVacio && a.IdNomAsg == IdVacio && a.IdGrup == IdVacio && a.IdProf == IdVacio &&
                    a.IdAula == IdVacio && a.IdActiv == IdVacio);
        ASSERT_TRUE(a.NCON == IdVacio && a.NCONFLEX == IdVacio && a.NIVELCON == IdVacio);
        ASSERT_TRUE(TodoIgual(a.CUAD, kCeldasCuadro, '.'));
    }
    EXPECT_EQ(ListaAsigProf[0].IdPR[9], IdVacio);
    EXPECT_EQ(ListaAsigDepart[1].ID, IdVacio);
    EXPECT_EQ(ComentariosHorarios[0].Id, IdVacio);
    EXPECT_EQ(ComentariosHorarios[0].Tipo, 0);
    EXPECT_EQ(ComentarioDatos[0], 0);
    EXPECT_TRUE(AnexoConex[7].Matriz.empty());
    EXPECT_TRUE(AnexoConexCopia[7].Asigs.empty());
    EXPECT_EQ(ListaConex[7].Filas, 0);
    // A cleared connection takes back the palette colour of its own index and background style 5,
    // even at index 999, which Llena never touched.
    EXPECT_EQ(ListaConex[7].ColorFondo, ColorPaleta(7));
    EXPECT_EQ(ListaConex[999].EstiloFondo, 5);
    EXPECT_EQ(Paleta[3], ColorPaleta(3));

    // A second reset from the reset state must give the very same bytes, so the reset depends on
    // nothing the first one left.
    BorraDatos();
    BorraSolucion(1);
    EXPECT_EQ(Instantanea(), una);
}

TEST_F(Modelo, BorraSolucionResetsSessionsAndKeepsFreeTextsUnlessAsked)
{
    Llena();
    // The companion array exists only after ReservaAuxAsig returns 1; before that RegAuxAsig gives
    // null.
    ASSERT_EQ(ReservaAuxAsig(), 1);
    RegAuxAsig(3)->NItems = 4;
    Edicion[2] = 8;
    // Level 0 clears sessions, solution counts, occupation grids, the companion array and Edicion,
    // but keeps the free texts and the data; level 1 clears the free texts as well.
    BorraSolucion(0);

    const SesionRec &s = *RegSesion(MaxSesiones - 1);
    EXPECT_TRUE(s.Asig == IdVacio && s.ProfElegido == IdVacio && s.AulaReasig == IdVacio);
    EXPECT_EQ(s.FilaAsigProf, 0);
    EXPECT_EQ(s.Inicio, 0); // the reset form leaves the start 0; Apila makes it -1
    EXPECT_EQ(s.Parte, 0);
    EXPECT_EQ(s.NPartes, 1);
    EXPECT_TRUE(s.GrupoPartes == IdVacio && s.NCon == IdVacio && s.NConFlex == IdVacio &&
                s.NivelCon == IdVacio);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t *>(&s)[91], 0xFF);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t *>(&s)[92], 0xFF);
    EXPECT_EQ(UltimaSesion, 0);
    EXPECT_EQ(ListaAsigProf[2].NGRSolucion[1], 0);
    EXPECT_EQ(OcupProf(3)[10], -1);
    EXPECT_EQ(RegAuxAsig(3)->NItems, 0);
    EXPECT_EQ(Edicion[2], -1);
    EXPECT_EQ(RegTextoLibre(2999)->Celda, 4);
    EXPECT_EQ(ListaProf[3].CUAD[7], 'x'); // the data stays

    BorraSolucion(1);
    const TextoLibreRec &t = *RegTextoLibre(2999);
    EXPECT_EQ(t.Celda, -1);
    EXPECT_TRUE(t.Prof == IdVacio && t.Grup == IdVacio && t.Aula == IdVacio);
}

TEST_F(Modelo, AccessorsStopAtTheCapacityNotTheCount)
{
    // The counts are pushed past the capacity to show that only the capacity bounds an index.
    NAsig = MaxAsig + 100;
    UltimaSesion = MaxSesiones + 100;
    EXPECT_NE(RegAsig(MaxAsig - 1), nullptr);
    EXPECT_EQ(RegAsig(MaxAsig), nullptr);
    EXPECT_EQ(RegAsig(-1), nullptr);
    EXPECT_NE(RegSesion(MaxSesiones - 1), nullptr);
    EXPECT_EQ(RegSesion(MaxSesiones), nullptr);
    EXPECT_EQ(RegTextoLibre(MaxTextosLibres), nullptr);
    EXPECT_EQ(RegTextoLibre(-1), nullptr);
    EXPECT_EQ(RegAuxAsig(0), nullptr); // no companion array yet
    ASSERT_EQ(ReservaAuxAsig(), 1);
    EXPECT_NE(RegAuxAsig(MaxAsig - 1), nullptr);
    EXPECT_EQ(RegAuxAsig(MaxAsig), nullptr);
    EXPECT_EQ(OcupProf(MaxProf), nullptr);
    EXPECT_EQ(OcupAula(-1), nullptr);
    EXPECT_EQ(Ocupacion(ListaGrup, 2), OcupGrup(2));
    EXPECT_EQ(Ocupacion(ListaAula, MaxAula), nullptr);
    EXPECT_EQ(Ocupacion(nullptr, 0), nullptr);
    // Each room owns kCeldasCuadro * kCapasAula cells, so OcupAula steps by that stride.
    EXPECT_EQ(OcupAula(1) - OcupAula(0), kCeldasCuadro * kCapasAula);
}

TEST_F(Modelo, ConnectionCellsIncludeTheBlockRowAndNothingBeyond)
{
    const int k = 5, filas = 2, cols = 3;
    ListaConex[k].Filas = filas;
    ListaConex[k].Columnas = cols;
    EXPECT_EQ(RegCeldaConex(k, 0, 0), nullptr); // no matrix yet
    // The matrix holds Filas + 1 rows of Columnas cells, and cell (r, c) is at r * Columnas + c.
    // With 2 rows and 3 columns, (2, 2) is cell 8 of the 10 held, while row 3, column 3 or row -1
    // give null.
    AnexoConex[k].Matriz.resize((filas + 1) * cols + 1);
    EXPECT_EQ(RegCeldaConex(k, filas, 2), &AnexoConex[k].Matriz[filas * cols + 2]);
    EXPECT_EQ(RegCeldaConex(k, filas + 1, 0), nullptr);
    EXPECT_EQ(RegCeldaConex(k, 0, cols), nullptr);
    EXPECT_EQ(RegCeldaConex(k, -1, 0), nullptr);
    EXPECT_EQ(RegCeldaConex(kMaxConex, 0, 0), nullptr);
    EXPECT_EQ(RegCeldaConex(-1, 0, 0), nullptr);
    // Rows and columns claimed by a damaged file beyond the cells held.
    ListaConex[k].Filas = 50;
    EXPECT_EQ(RegCeldaConex(k, 40, 0), nullptr);
}

TEST_F(Modelo, PaletteSkipsItsLastColour)
{
    EXPECT_EQ(ColorPaleta(0), 0xFF2020);  // (32, 32, 255)
    EXPECT_EQ(ColorPaleta(22), 0xFF80FF); // (255, 128, 255)
    // Index 23 gives the colour of index 0 even though Paleta still holds its own value at 23. The
    // low byte is red, so 0x00FF00 is pure green.
    EXPECT_EQ(ColorPaleta(23), ColorPaleta(0));
    EXPECT_EQ(ColorPaleta(4), 0x00FF00);
    EXPECT_EQ(Paleta[23], 0xFFC0FF);
}

TEST_F(Modelo, ReservaMemoriaResetsTheParameters)
{
    NDias = 7;
    NHoras = 12;
    Corte3 = 4;
    MaxHoras = 9;
    // Whatever a previous data set left, ReservaMemoria puts the parameters back to their defaults
    // and sizes the arrays.
    ASSERT_EQ(ReservaMemoria(), 1);
    EXPECT_EQ(NDias, 5);
    EXPECT_EQ(NHoras, 6);
    EXPECT_EQ(Corte3, 0);
    EXPECT_EQ(MaxHoras, 5);
    EXPECT_EQ(MinHoras, 2);
    EXPECT_EQ(MaxAsig, 10000);
    EXPECT_EQ(NumComentariosHorarios(), 3002);
    EXPECT_EQ(RegTextoLibre(0)->Celda, -1); // the model starts empty
}

TEST(ReservaMemoria, AFailureAtAnyStepLeavesNoModelBehind)
{
    for (int paso = 1;; ++paso) {
        // Step paso of the allocation is made to fail, and the failure is switched off right after
        // the call so the checks and resets below run normally. The loop ends when paso passes the
        // last allocation and ReservaMemoria succeeds, which must take more than 10 steps.
        FallaReservaPrueba(paso);
        const int r = ReservaMemoria();
        FallaReservaPrueba(0);
        if (r == 1) {
            EXPECT_GT(paso, 10);
            break;
        }
        SCOPED_TRACE(paso);
        EXPECT_TRUE(!ListaAsig && !Pila && !ListaProf && !OcupacionAula && !ListaConex && !AnexoConex &&
                    !ComentariosHorarios && !ListaTextosLibres && !ListaNomAsg);
        EXPECT_EQ(MaxAsig, 0);
        EXPECT_EQ(RegAsig(0), nullptr);
        EXPECT_EQ(RegSesion(0), nullptr);
        EXPECT_EQ(RegCeldaConex(0, 0, 0), nullptr);
        EXPECT_EQ(OcupProf(0), nullptr);
        EXPECT_EQ(NumComentariosHorarios(), 0);
        // With no model at all, BorraDatos and BorraSolucion must still return without touching
        // anything.
        BorraDatos(); // harmless without a model
        BorraSolucion(1);
    }
    EXPECT_NE(RegAsig(0), nullptr);
}

TEST(NombresDeArchivo, OnlyPlainNamesAreTakenFromFiles)
{
    struct Caso
    {
        const char *nombre;
        bool respaldo, idioma, plantilla;
    } casos[] = {
        {"COPIA", true, true, true},
        {"", false, false, true},
        {"../COPIA", false, false, false},
        {"c:\\zelvar\\COPIA", false, false, false},
        {"/tmp/x", false, false, false},
        {"..", false, false, false},
        {"Un nombre de mas de cuarenta caracteres!!", true, false, false},
    };
    // Each setter stores the name and returns true only when it accepts it; a refused name keeps
    // the one before. Paths and .. are refused by all three setters. The empty name is taken only
    // as a template, and the 41-character name only as a backup name.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        NombreRespaldo = "RESPALDO";
        NombreIdioma = "Castellano";
        PlantillaActual = "general";
        const QString n = QString::fromUtf8(c.nombre);
        EXPECT_EQ(FijaNombreRespaldo(n), c.respaldo);
        EXPECT_EQ(NombreRespaldo, c.respaldo ? n : QString("RESPALDO"));
        EXPECT_EQ(FijaNombreIdioma(n), c.idioma);
        EXPECT_EQ(NombreIdioma, c.idioma ? n : QString("Castellano"));
        EXPECT_EQ(FijaPlantillaActual(n), c.plantilla);
        EXPECT_EQ(PlantillaActual, c.plantilla ? n : QString("general"));
    }
}

// The record keeps the low byte of a session's matrix cell; the whole row and
// column are kept beside it, so columns from 128 up address the right cell.
TEST_F(Modelo, MatrixCellOfASessionIsAWholeInteger)
{
    EXPECT_EQ(FilaMatriz(0), -1);
    EXPECT_EQ(ColMatriz(0), -1);
    // Column 200 does not fit the record's signed byte, which stores -56, yet ColMatriz gives back
    // 200.
    FijaCeldaMatriz(3, 2, 200);
    EXPECT_EQ(FilaMatriz(3), 2);
    EXPECT_EQ(ColMatriz(3), 200);
    EXPECT_EQ(RegSesion(3)->ColMatriz, std::int8_t(200)); // the stored byte
    // A record written as raw bytes (a file read) reads as its byte.
    RegSesion(3)->ColMatriz = 17;
    EXPECT_EQ(ColMatriz(3), 17);
    FijaCeldaMatriz(4, 1, 279);
    // BorraSolucion(0) clears the whole-integer cell as well, and indices outside the sessions
    // read as -1.
    BorraSolucion(0);
    EXPECT_EQ(ColMatriz(4), -1);
    EXPECT_EQ(ColMatriz(-1), -1);
    EXPECT_EQ(ColMatriz(MaxSesiones), -1);
}

} // namespace
