// The question before the program closes ("Archivo actual ... ha sido
// modificado. ¿Salvar?") says whether there is unsaved work: opening a data
// set, looking at every tab, view and report, laying the panels out and
// saving leave nothing to ask; an edit, a move of a session and a run do.
// Opening, a recent file, a new data set, a merge and an import ask it as
// well after a move alone, or a print option changed alone (kept in the data
// set's configuration file), and save it on Yes only; a print with its
// options as they came asks nothing. Each road through the real main
// window, with its menus, tabs and mouse.

#include "datos_abiertos.h"
#include "impresion_pdf.h"

#include "core/config.h"
#include "core/principal.h"
#include "dialogs/generar.h"
#include "engine/carga.h"
#include "engine/sesiones.h"
#include "engine/vercambios.h"
#include "platform/rutas.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/ventanas.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The changes viewer of a move answered "Poner", or "No poner".
class PonerCambios final : public PresentadorCambios
{
public:
    explicit PonerCambios(bool poner = true) : poner_(poner) { FijaPresentadorCambios(this); }
    ~PonerCambios() override { FijaPresentadorCambios(nullptr); }
    int Muestra(VerCambios &v) override
    {
        ++vistas;
        return v.Imposible || !poner_ ? plat::RespCancelar : plat::RespOk;
    }
    int vistas = 0;

private:
    bool poner_;
};

class PreguntaSalvar : public DatosAbiertos
{
protected:
    // Every tab of the data-entry window, every view and report of the
    // solution window, the layout buttons and a click on a cell.
    void MiraTodo()
    {
        TMarcoDatos *m = MarcoDatos;
        for (Pagina *p : {m->TabProfes, m->TabGrupos, m->TabAulas, m->TabPGA, m->TabAsig, m->TabAsigProf,
                          m->TabConex, m->TabResPref, m->TabComent, m->TabNomAsg})
            if (p->TabVisible()) Pulsa(p);
        ASSERT_TRUE(MarcoSoluc);
        TMarcoSoluc *s = MarcoSoluc;
        for (Pagina *p : {s->TabProfe, s->TabProfes, s->TabGrupo, s->TabGrupos, s->TabAula, s->TabAulas,
                          s->TabSinColocar, s->TabColocadas, s->TabOtros, s->TabComent})
            PulsaSoluc(p);
        for (Pagina *p : {s->TabFijas, s->TabMarcadas, s->TabLibres, s->TabNoProhib, s->TabNoPrefer,
                          s->TabNoAlter, s->TabInfHorProf, s->TabProfDisp})
            PulsaSoluc(p);
        for (QToolButton *b : {w->SBLayout3, w->SBLayout2, w->SBLayout1}) {
            b->click();
            QApplication::processEvents();
        }
        PulsaSoluc(s->TabProfes);
        RejillaHorario *g = s->RejillaActual;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
        QApplication::processEvents();
        Pulsa(m->TabProfes);
    }

    // A session of the first teacher dragged in the teacher's view to the
    // hours the teacher is free at, both cells whole in sight, until one
    // move is made (`poner`) or one is shown in the changes viewer and
    // answered "No poner" (where a group of the ring is busy); the session
    // dragged goes to `movida`.
    void Mueve(bool poner, int *movida = nullptr)
    {
        w->SBLayout3->click();
        TMarcoSoluc *s = MarcoSoluc;
        PulsaSoluc(s->TabProfe);
        ASSERT_EQ(s->TipoVista, kVistaProf);
        const int x = s->RecursoActual;
        const std::int32_t *o = OcupProf(x);
        ASSERT_TRUE(o);
        RejillaHorario *g = s->RejillaActual;
        auto rect = [&](int celda) {
            const int dia = celda / (NHoras * 2), hora = celda % (NHoras * 2) / 2;
            return g->RectCelda(dia + 1, hora + 1);
        };
        auto visible = [&](int celda) { return g->viewport()->rect().contains(rect(celda)); };
        int desde = -1;
        for (int c = 0; c < NDias * NHoras * 2 && desde < 0; c += 2)
            if (o[c] >= 0 && visible(c)) desde = c;
        ASSERT_GE(desde, 0);
        const int sesion = o[desde];
        auto ocupada = [&](int c) {
            bool si = false;
            RecorreAnillo(sesion, [&](int, SesionRec &m) {
                const int gr = GrupSesion(m);
                si = si || (gr >= 0 && OcupGrup(gr)[c] >= 0);
                return true;
            });
            return si;
        };
        auto punto = [&](int celda) { return rect(celda).topLeft() + QPoint(10, 6); };
        PonerCambios visor(poner);
        bool hecho = false;
        for (int c = 0; c < NDias * NHoras * 2 && !hecho; c += 2) {
            if (o[c] >= 0 || ListaProf[x].CUAD[c] != '.' || !visible(c)) continue;
            if (!poner && !ocupada(c)) continue;
            QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto(desde));
            QTest::mouseMove(g->viewport(), punto(c));
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto(c));
            QApplication::processEvents();
            hecho = poner ? Pila[sesion].Inicio != desde : visor.vistas > 0;
        }
        ASSERT_TRUE(hecho);
        EXPECT_EQ(Pila[sesion].Inicio == desde, !poner);
        if (movida) *movida = sesion;
    }

    // "Imprimir" on the teacher's view, its top margin made `mas` millimetres
    // wider and OK, the preview closed: the margin the view's layout keeps.
    float CambiaMargen(int mas)
    {
        PulsaSoluc(MarcoSoluc->TabProfe);
        const float margen = ConfCeldaProfe.Rec.MargenSup + float(mas);
        AceptaOpcionesImpresion(w->MImprimir, [&](TFormSelecImprimir &o) {
            o.EditMargenSup->setText(QString::number(int(margen)));
        });
        EXPECT_EQ(ConfCeldaProfe.Rec.MargenSup, margen);
        return margen;
    }

    // The main window closed as the user closes it, the question, when it
    // comes, answered No. Whether it came.
    bool CierraPregunta()
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        const bool cerrada = w->close();
        EXPECT_TRUE(cerrada);
        bool preguntado = false;
        for (const auto &c : ui.Vistas())
            preguntado = preguntado || c.texto.contains(QStringLiteral("ha sido modificado"));
        EXPECT_EQ(ui.Vistas().size(), preguntado ? 1u : 0u) << "no other message";
        return preguntado;
    }
};

TEST_F(PreguntaSalvar, OpenedAndLookedAtThereIsNothingToAsk)
{
    AbreEscuela(escuela::Perfil::Escuela);
    MiraTodo();
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    InteraccionGuionada ui; // fails on any box
    EXPECT_TRUE(w->close());
}

TEST_F(PreguntaSalvar, SavedThereIsNothingToAsk)
{
    AbreEscuela(escuela::Perfil::Escuela);
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    MiraTodo();
    {
        // An edit saved leaves nothing either.
        Pulsa(MarcoDatos->TabNomAsg);
        Teclea(MarcoDatos->DBGridNomAsg, "NOMBRE", QStringLiteral("Asignatura cambiada"));
        Pulsa(MarcoDatos->TabProfes);
        EXPECT_EQ(DatosModificados, 1);
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    MiraTodo();
    InteraccionGuionada ui; // fails on any box
    EXPECT_TRUE(w->close());
}

TEST_F(PreguntaSalvar, AnEditIsAskedAbout)
{
    AbreEscuela(escuela::Perfil::Escuela);
    Pulsa(MarcoDatos->TabNomAsg);
    // Typed and left in the grid; the close commits it.
    Teclea(MarcoDatos->DBGridNomAsg, "NOMBRE", QStringLiteral("Asignatura cambiada"));
    EXPECT_TRUE(CierraPregunta());
}

TEST_F(PreguntaSalvar, AMoveIsAskedAbout)
{
    AbreEscuela(escuela::Perfil::Escuela);
    MiraTodo();
    Mueve(true);
    EXPECT_TRUE(CierraPregunta());
}

// "No poner" in the changes viewer puts the ring back: nothing changed.
TEST_F(PreguntaSalvar, AMoveNotMadeIsNotAskedAbout)
{
    AbreEscuela(escuela::Perfil::Escuela);
    Mueve(false);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_FALSE(CierraPregunta());
}

// Printing each view with its options as they come changes none of them:
// nothing to ask.
TEST_F(PreguntaSalvar, APrintWithItsOptionsAsTheyCameIsNotAskedAbout)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoSoluc *s = MarcoSoluc;
    for (Pagina *p : {s->TabProfe, s->TabGrupo, s->TabAula, s->TabProfes, s->TabGrupos, s->TabAulas}) {
        PulsaSoluc(p);
        AceptaOpcionesImpresion(w->MImprimir, [](TFormSelecImprimir &) {});
        EXPECT_EQ(ConfigModificada, 0) << p->objectName().toStdString();
    }
    EXPECT_FALSE(CierraPregunta());
}

// A print option is the data set's, saved with it: asked about.
TEST_F(PreguntaSalvar, APrintOptionIsAskedAbout)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    CambiaMargen(5);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_TRUE(CierraPregunta());
}

TEST_F(PreguntaSalvar, ARunIsAskedAbout)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    MiraTodo();
    PonerTodas();
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_TRUE(CierraPregunta());
}

// A session moved, or a print option changed, nothing in the data changed:
// every road that puts another data set in its place (a recent file too)
// asks first; Yes saves
// the move to the data file, or the option to the data set's configuration
// file (each read back after the road), No leaves the files as they were.
enum class Camino { Abrir, Reciente, Nuevo, Fundir, Importar };
enum class Cambio { Mover, Imprimir };

class CaminoTrasCambio : public PreguntaSalvar,
                         public ::testing::WithParamInterface<std::tuple<Camino, Cambio, bool>>
{
};

TEST_P(CaminoTrasCambio, AChangeAloneIsAskedAboutAndSavedOnYesOnly)
{
    const auto [camino, cambio, si] = GetParam();
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString ruta = prog.Ruta("escuela.DAT"), cfg = plat::CambiaExtension(ruta, QStringLiteral(".CFG"));
    auto lee = [](const QString &r) {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray antes;
    ASSERT_TRUE(plat::LeeArchivo(ruta, antes));
    const QByteArray cfgAntes = lee(cfg);
    int movida = -1, hasta = -1;
    float margen = 0;
    if (cambio == Cambio::Mover) {
        ASSERT_NO_FATAL_FAILURE(Mueve(true, &movida));
        hasta = Pila[movida].Inicio;
        ASSERT_EQ(SolucionModificada, 1);
    } else {
        margen = CambiaMargen(5);
        ASSERT_EQ(SolucionModificada, 0);
        ASSERT_EQ(ConfigModificada, 1);
    }
    ASSERT_EQ(DatosModificados, 0);

    // The wizards closed with their own button.
    auto cierraAsistente = [](QWidget *a) {
        auto *b = a->findChild<QPushButton *>(QStringLiteral("BCerrar"));
        ASSERT_TRUE(b) << a->objectName().toStdString();
        b->click();
    };
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("Archivo actual (escuela) ha sido modificado. ¿Salvar?", si ? plat::RespSi : plat::RespNo);
        switch (camino) {
        case Camino::Abrir:
            ui.EsperaAbrir(ruta);
            w->MAbrirDatos->trigger();
            break;
        case Camino::Reciente: {
            QAction *reciente = nullptr;
            for (QAction *a : {w->MHist1, w->MHist2, w->MHist3, w->MHist4, w->MHist5})
                if (a->data().toString() == ruta) reciente = a;
            ASSERT_TRUE(reciente);
            reciente->trigger();
            break;
        }
        case Camino::Nuevo: {
            ui.EsperaCaja("Se ha habilitado espacio para un nuevo conjunto de datos", plat::RespOk);
            RespuestaModal parametros([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
            w->MNuevosDatos->trigger();
            EXPECT_EQ(NombreDatos, QStringLiteral("anonimo"));
            break;
        }
        case Camino::Fundir: {
            RespuestaModal asistente(cierraAsistente);
            w->MAsistenteCombinarHorarios2->trigger();
            // Closed without a merge, the data set comes back as it was.
            if (cambio == Cambio::Mover) {
                EXPECT_EQ(Pila[movida].Inicio, hasta);
            }
            EXPECT_EQ(HayCambiosSinSalvar(), !si);
            break;
        }
        case Camino::Importar: {
            RespuestaModal asistente(cierraAsistente);
            w->MImportarDatos->trigger();
            EXPECT_EQ(DatosCargados, 0);
            break;
        }
        }
        QApplication::processEvents();
    }

    QByteArray despues;
    ASSERT_TRUE(plat::LeeArchivo(ruta, despues));
    if (!si) {
        EXPECT_EQ(despues, antes) << "the file as it was";
        EXPECT_EQ(lee(cfg), cfgAntes) << "its configuration as it was";
        return;
    }
    if (cambio == Cambio::Imprimir) {
        // The option is in the configuration the data set is read with.
        ConfCeldaProfe.Rec.MargenSup = 0;
        ASSERT_TRUE(LeeDatosConfig(lee(cfg), 2));
        EXPECT_EQ(ConfCeldaProfe.Rec.MargenSup, margen);
        return;
    }
    // The stack saved is the one the move was made in.
    EventosDatos = 0;
    w->CierraVentanas();
    EventosDatos = 1;
    ASSERT_EQ(CargaDatos(despues), ResultadoLectura::Leido);
    EXPECT_EQ(Pila[movida].Inicio, hasta);
}

std::string NombreCamino(const ::testing::TestParamInfo<std::tuple<Camino, Cambio, bool>> &i)
{
    static const char *const caminos[] = {"Abrir", "Reciente", "Nuevo", "Fundir", "Importar"};
    static const char *const cambios[] = {"Mover", "Imprimir"};
    return std::string(caminos[int(std::get<0>(i.param))]) + cambios[int(std::get<1>(i.param))] +
           (std::get<2>(i.param) ? "Si" : "No");
}

INSTANTIATE_TEST_SUITE_P(Caminos, CaminoTrasCambio,
                         ::testing::Combine(::testing::Values(Camino::Abrir, Camino::Reciente, Camino::Nuevo,
                                                              Camino::Fundir, Camino::Importar),
                                            ::testing::Values(Cambio::Mover, Cambio::Imprimir),
                                            ::testing::Bool()),
                         NombreCamino);

} // namespace
