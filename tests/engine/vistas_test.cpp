// The timetable views of a data set read from its file: every hour of its
// day shown unless a layout the user narrowed says otherwise, the default
// layouts fitted to its names and to the lines its cells hold (also those
// its configuration file stores), a layout the user set kept as stored.

#include "engine/vistas.h"

#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "engine/carga.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <cstring>

namespace {

ConfCelda *const kVistas[] = {&ConfCeldaGrupo,  &ConfCeldaGrupos, &ConfCeldaProfe,
                              &ConfCeldaProfes, &ConfCeldaAula,   &ConfCeldaAulas};

class VistasDatos : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        // A program started afresh: the 6-hour week of the defaults.
        NHoras = 6;
        ConfigPorDefecto();
        // The small school: 7 hours a day, groups "1ESOA" and the like,
        // every session placed; written without its configuration file.
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        ASSERT_EQ(NHoras, 7);
        ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta("colegio.DAT"), SerializaDatos()));
        ArchivoDatos.clear();
        NHoras = 6;
    }
    void TearDown() override
    {
        ConfigPorDefecto();
        ArchivoDatos.clear();
        NombreDatos.clear();
        DatosCargados = HaySolucion = 0;
    }
    // Read as the program opens a file: named first, then read.
    int Lee()
    {
        InteraccionGuionada ui;
        ArchivoDatos = carpeta.Ruta("colegio.DAT");
        return LeeDatos();
    }
    static int AnchoRect(const std::int32_t *r) { return r[2] - r[0]; }

    CarpetaPrograma carpeta;
};

TEST_F(VistasDatos, WithoutItsConfigurationEveryHourAndNameShows)
{
    ASSERT_EQ(Lee(), 1);
    ASSERT_EQ(NHoras, 7);
    int grupo = 0, asig = 0, prof = 0;
    for (int i = 0; i < NGrup; ++i)
        grupo = std::max(grupo, AnchoTextoArial10(ListaGrup[i].ABREV));
    for (int i = 0; i < NNomAsg; ++i)
        asig = std::max(asig, AnchoTextoArial10(ListaNomAsg[i].ABREV));
    for (int i = 0; i < NProf; ++i)
        prof = std::max(prof, AnchoTextoArial10(ListaProf[i].ABREV));
    // "1ESOA" does not fit the 40 pixels of the models.
    ASSERT_GT(grupo, 40);
    for (ConfCelda *c : kVistas) {
        const ConfCeldaRec &r = c->Rec;
        EXPECT_EQ(r.HoraDesde, 1);
        EXPECT_EQ(r.HoraHasta, 7) << c->Tipo;
        // Each element as wide as the names it shows, side by side within the line.
        int derecha = 0;
        for (int j = 0; j < 10; ++j) {
            const std::string cod = r.CodCelda[j];
            if (cod == ".") continue;
            const int necesario = cod == "As4" ? asig : cod == "Pr4" ? prof : grupo;
            EXPECT_GE(AnchoRect(r.RectCelda[j]), necesario) << c->Tipo << " " << cod;
            EXPECT_GT(r.RectCelda[j][0], derecha) << c->Tipo << " " << cod;
            derecha = r.RectCelda[j][2];
        }
        EXPECT_LT(derecha, r.AnchoCelda);
        EXPECT_GE(r.NLineas, LineasVista(c->Tipo == 'P'   ? ListaProf
                                         : c->Tipo == 'G' ? ListaGrup
                                                          : ListaAula,
                                         false));
    }
    // The rooms' view shows subject, teacher and group.
    EXPECT_STREQ(ConfCeldaAula.Rec.CodCelda[2], "Gr");
}

TEST_F(VistasDatos, AStoredLayoutIsKeptAndAFullRangeFollowsTheDay)
{
    // The data set's configuration as the program wrote it for 6 hours:
    // one group's hours narrowed to 2-4 by the user, the teachers' cell laid
    // out by hand, the rest left at every hour.
    ConfCeldaGrupo.Rec.HoraDesde = 2;
    ConfCeldaGrupo.Rec.HoraHasta = 4;
    ConfCeldaProfe.Rec.NLineas = 1;
    std::strcpy(ConfCeldaProfe.Rec.CodCelda[2], "Gr");
    ConfCeldaProfe.Rec.RectCelda[2][2] = 60;
    ConfCeldaProfe.Modelo = 0;
    ConfCeldaRec profe = ConfCeldaProfe.Rec;
    ArchivoDatos = carpeta.Ruta("colegio.DAT");
    ASSERT_TRUE(SalvaConfig(2));
    ArchivoDatos = carpeta.Ruta("otro.DAT");
    ConfigPorDefecto();

    ASSERT_EQ(Lee(), 1);
    EXPECT_EQ(ConfCeldaGrupo.Rec.HoraDesde, 2);
    EXPECT_EQ(ConfCeldaGrupo.Rec.HoraHasta, 4);
    for (ConfCelda *c : {&ConfCeldaGrupos, &ConfCeldaProfes, &ConfCeldaAula})
        EXPECT_EQ(c->Rec.HoraHasta, 7) << "a range that covered the 6 hours covers the 7";
    // The stored cell as stored; its hours, every hour of the 6, follow the
    // day (the bytes the file keeps whose layout it is aside).
    profe.HoraHasta = 7;
    std::memcpy(profe.Libre500, ConfCeldaProfe.Rec.Libre500, sizeof profe.Libre500);
    EXPECT_EQ(std::memcmp(&ConfCeldaProfe.Rec, &profe, sizeof profe), 0) << "the stored layout as stored";
    EXPECT_EQ(ConfCeldaProfe.Modelo, 0);
    // The default layouts the file stores follow the data set read.
    EXPECT_EQ(ConfCeldaGrupos.Modelo, 1);
    EXPECT_TRUE(EsModeloCelda(ConfCeldaGrupos));
    EXPECT_EQ(ConfCeldaGrupos.Rec.NLineas, LineasVista(ListaGrup, false));
}

TEST_F(VistasDatos, LinesCoverTheFullestCellUntilTheUserLaysTheCellOut)
{
    ASSERT_EQ(Lee(), 1);
    // A group whose students take three options at once: three lines in
    // the group's cells.
    const int lineas = LineasVista(ListaGrup, false);
    ASSERT_GT(lineas, 2);
    EXPECT_EQ(ConfCeldaGrupo.Rec.NLineas, lineas);
    EXPECT_EQ(ConfCeldaGrupos.Rec.NLineas, lineas);
    // A teacher's cell of two groups at once takes one line with the groups
    // on one line.
    bool hallada = false;
    for (int p = 0; p < NProf && !hallada; ++p)
        for (int c = 0; c < NDias * NHoras * 2 && !hallada; ++c)
            if (LineasSesionCelda(ListaProf, p, c, false) == 2) {
                hallada = true;
                EXPECT_EQ(LineasSesionCelda(ListaProf, p, c, true), 1);
            }
    EXPECT_TRUE(hallada);
    EXPECT_EQ(LineasVista(ListaProf, true), 1);

    // Once the user lays the cell out, it is theirs.
    ConfCeldaGrupo.Rec.NLineas = 2;
    AjustaVistasADatos();
    EXPECT_EQ(ConfCeldaGrupo.Rec.NLineas, 2);
    EXPECT_EQ(ConfCeldaGrupos.Rec.NLineas, lineas);
}

} // namespace
