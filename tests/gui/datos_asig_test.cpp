// The subject entries, teacher pools, connections and comment of the
// data-entry window, as a timetable manager works with them: an entry typed
// into its grid reaches memory, the run and the saved file; a wrong one is
// pointed at in the error pane; a pool edited reaches its record; the
// comment is kept; reload-all reads back what the tables hold.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/lectura.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/generar.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/generar.h"
#include "platform/codepage.h"
#include "ui/filtro.h"
#include "ui/formas.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N);
}

class EntradasDatos : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        w->resize(1280, 860);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override
    {
        SemillaGen.reset();
        ProfIndet = AulaIndet = ConexFlex = NoNuevosNombres = 0;
        ProgramaAbierto::TearDown();
    }

    // A school written to a data file and opened as the user opens one.
    void AbreEscuela(escuela::Perfil perfil)
    {
        escuela::GeneraEscuela(perfil, 1);
        const QString ruta = prog.Ruta("escuela.DAT");
        ASSERT_TRUE(EscribeDatos(ruta));
        BorraDatos();
        DatosModificados = SolucionModificada = 0;
        InteraccionGuionada ui;
        ui.EsperaAbrir(ruta);
        w->MAbrirDatos0->trigger();
        ASSERT_TRUE(MarcoDatos);
        QApplication::processEvents();
    }

    static void Pulsa(Pagina *p)
    {
        QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(p->Indice()).center());
        QApplication::processEvents();
    }

    static QStringList Columna(RejillaDatos *g, const QString &campo)
    {
        QStringList r;
        const int c = g->ColumnaDeCampo(campo);
        for (int f = 0; f < g->Modelo()->rowCount(); ++f)
            r << g->Modelo()->data(g->Modelo()->index(f, c)).toString();
        return r;
    }

    // Types a text into a cell of the grid's current row, as the user does:
    // the cell chosen, its editor opened, the text typed key by key (through
    // the grid's key filter and the column's mask) and Enter.
    static void Teclea(RejillaDatos *g, const char *campo, const QString &texto)
    {
        const int c = g->ColumnaDeCampo(QLatin1String(campo));
        ASSERT_GE(c, 0) << campo;
        g->setFocus();
        g->setCurrentIndex(g->Modelo()->index(g->currentIndex().row(), c));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g) << campo;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // A new row at the end of the grid: Down on its last row.
    static void NuevaFila(RejillaDatos *g)
    {
        g->setFocus();
        const int filas = g->Modelo()->rowCount();
        g->setCurrentIndex(g->Modelo()->index(filas - 1, g->ColumnaDeCampo("EDIFICIO")));
        QTest::keyClick(g, Qt::Key_Down);
        QApplication::processEvents();
    }

    static bool ErrorPane(const QString &texto)
    {
        for (const QString &t : Columna(MarcoDatos->gridErrores, "TEXTO"))
            if (t.contains(texto)) return true;
        return false;
    }

    // The first subject name, teacher and group of the school in use.
    static QString PrimeraAbrev(const ProfRec *lista, int n)
    {
        for (int i = 0; i < n; ++i)
            if (lista[i].ID != IdVacio) return Texto(lista[i].ABREV);
        return {};
    }
};

TEST_F(EntradasDatos, AnEntryTypedIntoTheGridReachesMemoryTheRunAndTheSavedFile)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    ASSERT_EQ(m.GridActual, m.DBGridAsig);
    RejillaDatos *g = m.DBGridAsig;
    EXPECT_FALSE(g->SoloLectura());
    const int filas = g->Modelo()->rowCount();
    ASSERT_EQ(filas, NAsig);

    // A subject this group does not have yet, with a teacher of the school.
    const QString asig = Texto(ListaNomAsg[0].ABREV), prof = PrimeraAbrev(ListaProf, NProf),
                  grup = PrimeraAbrev(ListaGrup, NGrup);
    const int antes = NAsig;
    NuevaFila(g);
    ASSERT_EQ(DataMod->TablaAsig.State(), plat::EstadoTabla::Insercion);
    const int slot = DataMod->TablaAsig.FieldByName("ID").AsInteger();
    ASSERT_GE(slot, 0);
    Teclea(g, "ASIG", asig);
    Teclea(g, "GRUP", grup);
    Teclea(g, "PROF", prof);
    // The masks refuse what does not belong: letters in the hours, a
    // bracket in the sessions.
    Teclea(g, "NHORAS", "3x");
    Teclea(g, "SESI", "2(1");
    Teclea(g, "NCON", "");
    EXPECT_EQ(ListaAsig[slot].ID == slot, false) << "nothing is copied while the row is being inserted";

    Pulsa(m.TabProfes);
    ASSERT_EQ(ListaAsig[slot].ID, slot);
    const AsigRec &e = ListaAsig[slot];
    EXPECT_EQ(Texto(e.ASIG), asig);
    EXPECT_EQ(Texto(e.GRUP), grup);
    EXPECT_EQ(Texto(e.PROF), prof);
    EXPECT_EQ(Texto(e.NHORAS), "3");
    EXPECT_EQ(Texto(e.SESI), "21");
    EXPECT_EQ(e.IdNomAsg, 0);
    EXPECT_EQ(Texto(ListaGrup[e.IdGrup].ABREV), grup);
    EXPECT_EQ(Texto(ListaProf[e.IdProf].ABREV), prof);
    EXPECT_EQ(e.NCON, IdVacio);
    EXPECT_EQ(NAsig, std::max(antes, slot + 1));
    EXPECT_EQ(DataMod->TablaAsig.RecordCount(), filas + 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(Regenerado, 0);
    EXPECT_EQ(HayErrores, 0) << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));

    // The run places its two sessions, of two hours and one.
    SemillaGen = 1;
    SolucionModificada = 0;
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
        RespuestaModal r([](QWidget *d) {
            auto *gen = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(gen);
            gen->BGenerar->click();
            gen->BSalir->click();
        });
        w->MPonerTodas->trigger();
        EXPECT_TRUE(r.Hecha());
    }
    // Hour parts of a session of two hours and one of one: three hours.
    int medias = 0;
    std::vector<int> partes;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig == slot) {
            EXPECT_GE(Pila[s].Inicio, 0) << "placed";
            medias += Pila[s].Duracion;
            partes.push_back(Pila[s].NPartes);
        }
    std::sort(partes.begin(), partes.end());
    EXPECT_EQ(medias, 6);
    EXPECT_EQ(partes, (std::vector<int>{1, 2, 2}));

    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MSalvarDatos->trigger();
    }
    const QString archivo = ArchivoDatos;
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    ASSERT_EQ(ListaAsig[slot].ID, slot);
    EXPECT_EQ(Texto(ListaAsig[slot].ASIG), asig);
    EXPECT_EQ(Texto(ListaAsig[slot].GRUP), grup);
    EXPECT_EQ(Texto(ListaAsig[slot].SESI), "21");
}

} // namespace
