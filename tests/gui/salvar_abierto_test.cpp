// A solved data file open in the program. What the user typed into the
// comments of the solution window reaches the file by the roads that write
// it or leave it, without leaving the tab first; what the user only looked
// at, or opened and left, leaves the file as it was read and asks nothing
// when the program closes.

#include "datos_abiertos.h"
#include "support/gen_run.h"

#include "core/comentarios.h"
#include "core/instalacion.h"
#include "dialogs/buscar.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/carga.h"
#include "interchange/asistenteentrardatos.h"
#include "platform/codepage.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/cola.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/paginas.h"
#include "ui/rejilladibujo.h"

#include <memory>
#include <optional>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

QByteArray Bytes(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SalvarAbierto : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        original = EscuelaResueltaUnaVez(escuela::Perfil::Pequeno, 1);
        ruta = prog.Ruta(QStringLiteral("pequena.DAT"));
        ASSERT_NO_FATAL_FAILURE(AbreCopia(original, ruta));
        ASSERT_TRUE(MarcoSoluc);
    }

    // The program closed as the user closes it: no question.
    void CierraSinPregunta()
    {
        InteraccionGuionada ui; // fails on any box
        EXPECT_TRUE(w->close());
    }

    // Nothing changed: no flag, a save writes the file as it was read and
    // the program closes without a question.
    void SinCambio()
    {
        EXPECT_EQ(DatosModificados, 0);
        EXPECT_EQ(SolucionModificada, 0);
        {
            InteraccionGuionada ui;
            w->MSalvarDatos->trigger();
        }
        EXPECT_TRUE(Bytes(ruta) == Bytes(original)) << "the saved file differs from the one read";
        CierraSinPregunta();
    }

    // The saved file read back into the model.
    void LeeGuardado()
    {
        BorraDatos();
        ASSERT_EQ(LeeDatos(ruta), 1);
    }

    QString original, ruta;
};

// ---------------------------------------------------------------------------
// The comments

// Salvar datos; Salir, answered Sí; Abrir datos (another file), answered Sí.
enum class Camino { Salvar, Salir, Abrir };

struct Comentario
{
    const char *nombre;
    bool solucion;        // the solution's comment, else the timetable's
    const char *aplicarA; // typed into "Aplicar a:"; null: left as shown
};

const Comentario kComentarios[] = {
    {"Solucion", true, nullptr},     // "Comentarios privados a toda la solución"
    {"Horario", false, nullptr},     // the timetable's, for the timetable shown
    {"HorarioAplicado", false, "*"}, // for the timetables "Aplicar a:" names
};

void PrintTo(const Comentario &c, std::ostream *os)
{
    *os << c.nombre;
}
const char *Nombre(Camino c)
{
    return c == Camino::Salvar ? "Salvar" : c == Camino::Salir ? "Salir" : "Abrir";
}
void PrintTo(Camino c, std::ostream *os)
{
    *os << Nombre(c);
}

class ComentariosSalvados : public SalvarAbierto,
                            public ::testing::WithParamInterface<std::tuple<Comentario, Camino>>
{
};

TEST_P(ComentariosSalvados, ATextTypedWithoutLeavingTheTabReachesTheFile)
{
    const auto [c, camino] = GetParam();
    TMarcoSoluc *m = MarcoSoluc;
    PulsaSoluc(m->TabComent);
    const QString texto = QStringLiteral("Guardia el martes");
    Memo *memo = c.solucion ? m->MemoComent : m->MemoComentIndiv;
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, texto);
    if (c.aplicarA) {
        QTest::mouseClick(m->EdAplicar, Qt::LeftButton);
        m->EdAplicar->selectAll();
        QTest::keyClicks(m->EdAplicar, QLatin1String(c.aplicarA));
    }
    const QString aplicarA = m->EdAplicar->text();
    ASSERT_FALSE(aplicarA.isEmpty());
    const char tipo = TipoComentario(m->RecursosVista);

    if (camino == Camino::Salvar) {
        {
            InteraccionGuionada ui; // fails on any box
            w->MSalvarDatos->trigger();
        }
        // Where the user was.
        EXPECT_EQ(m->PageControl->PaginaActiva(), m->TabComent);
        EXPECT_EQ(memo->toPlainText(), texto);
        CierraSinPregunta();
    } else if (camino == Camino::Salir) {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
        w->MSalir->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    } else {
        const QString otro = prog.Ruta(QStringLiteral("otra.DAT"));
        ASSERT_TRUE(QFile::copy(original, otro));
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
        ui.EsperaAbrir(otro);
        w->MAbrirDatos->trigger();
        EXPECT_EQ(ArchivoDatos, otro);
    }

    ASSERT_NO_FATAL_FAILURE(LeeGuardado());
    if (c.solucion) {
        EXPECT_EQ(plat::DesdeAnsiCampo(ComentarioSolucion, sizeof ComentarioSolucion), texto);
        return;
    }
    const ProfRec *tabla = tipo == 'P' ? ListaProf : tipo == 'G' ? ListaGrup : ListaAula;
    const int cuenta = tipo == 'P' ? NProf : tipo == 'G' ? NGrup : NAula;
    int con = 0;
    for (int i = 0; i < cuenta; ++i) {
        if (tabla[i].ID == IdVacio) continue;
        const QString abrev = plat::DesdeAnsiCampo(tabla[i].ABREV, sizeof tabla[i].ABREV);
        const bool nombrada = aplicarA == QLatin1String("*") || abrev == aplicarA;
        if (!nombrada) continue;
        ASSERT_EQ(LeeComentario(tabla, i), 1) << qPrintable(abrev);
        EXPECT_EQ(plat::DesdeAnsiCampo(ComentarioHorario, sizeof ComentarioHorario), texto);
        ++con;
    }
    EXPECT_GE(con, aplicarA == QLatin1String("*") ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Caminos, ComentariosSalvados,
                         ::testing::Combine(::testing::ValuesIn(kComentarios),
                                            ::testing::Values(Camino::Salvar, Camino::Salir, Camino::Abrir)),
                         [](const auto &i) {
                             return std::string(std::get<0>(i.param).nombre) + Nombre(std::get<1>(i.param));
                         });

// ---------------------------------------------------------------------------
// Looked at

// Every tab of the solution window and of its other reports shown, the
// comments too: the timetable is saved as it was read, byte for byte.
TEST_F(SalvarAbierto, LookingAtEveryTabOfTheSolutionWindowSavesTheFileAsItWasRead)
{
    TMarcoSoluc *s = MarcoSoluc;
    for (Pagina *p : {s->TabProfe, s->TabProfes, s->TabGrupo, s->TabGrupos, s->TabAula, s->TabAulas,
                      s->TabSinColocar, s->TabColocadas, s->TabOtros, s->TabComent})
        PulsaSoluc(p);
    PulsaSoluc(s->TabOtros);
    for (Pagina *p : {s->TabFijas, s->TabMarcadas, s->TabLibres, s->TabNoProhib, s->TabNoPrefer,
                      s->TabNoAlter, s->TabInfHorProf, s->TabProfDisp})
        PulsaSoluc(p);
    PulsaSoluc(s->TabComent);
    PulsaSoluc(s->TabProfe);
    SinCambio();
}

// ---------------------------------------------------------------------------
// Dialogs opened and left

class DialogosDejados;

// A dialog of the menus and tool bars: how the user opens it (`abre`, with
// the program's windows in front), the modal window that shows (its name;
// null: none, `abre` leaves what it opened itself) and how they leave it
// without a change (`deja`; null: Escape).
struct Dialogo
{
    const char *nombre;
    const char *ventana;
    void (*abre)(DialogosDejados &t);
    void (*deja)(QWidget *ventana);
    // What the user did before (marked sessions); null: nothing.
    void (*antes)(DialogosDejados &t) = nullptr;
    // A message the program shows on the way; null: none.
    const char *aviso = nullptr;
    // The button Intro typed into a box presses: the dialog's own default,
    // the OK of a dialog whose Intro means OK; null: none.
    const char *intro = nullptr;
    // A button that leaves the dialog without a change, beside a default
    // that acts (null: none looked at): reached with the keyboard, Intro
    // presses it and no other.
    const char *salida = nullptr;
};

void PrintTo(const Dialogo &d, std::ostream *os)
{
    *os << d.nombre;
}

// Leaves a modal window with Escape, or with the button named `boton`.
void Deja(QWidget *ventana, const char *boton = nullptr)
{
    QPointer<QWidget> v(ventana);
    if (!boton) {
        QTest::keyClick(ventana, Qt::Key_Escape);
    } else {
        auto *b = ventana->findChild<QAbstractButton *>(QLatin1String(boton));
        ASSERT_TRUE(b) << boton;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A window that stays open fails the test, and is closed so that the
    // test goes on.
    if (!EsperaQue([&] { return !v || !v->isVisible(); })) {
        ADD_FAILURE() << qPrintable(v->objectName()) << " stayed open";
        if (auto *d = qobject_cast<QDialog *>(v.data())) d->reject();
    }
}

class DialogosDejados : public SalvarAbierto, public ::testing::WithParamInterface<Dialogo>
{
protected:
    void SetUp() override
    {
        SalvarAbierto::SetUp();
        // The templates the group and template editors read, as installed.
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
        FijaPlantillaActual(QStringLiteral("general"));
    }

public:
    TMainForm &Principal() { return *w; }
    using DatosAbiertos::ClickFila;
    using DatosAbiertos::Pulsa;
    using DatosAbiertos::PulsaSoluc;
    // The first teacher's timetable in front, its tool bar shown.
    void MuestraHorario() { PulsaSoluc(MarcoSoluc->TabProfe); }
    // A click on the cell of the `n`-th session of that timetable (from 0)
    // in sight.
    void ClicSesion(int n)
    {
        MuestraHorario();
        RejillaHorario *g = MarcoSoluc->RejillaActual;
        const std::int32_t *o = OcupProf(MarcoSoluc->RecursoActual);
        ASSERT_TRUE(g && o);
        for (int c = 0; c < NDias * NHoras * 2; c += 2) {
            const QRect r = g->RectCelda(c / (NHoras * 2) + 1, c % (NHoras * 2) / 2 + 1);
            if (o[c] < 0 || !g->viewport()->rect().contains(r) || n-- > 0) continue;
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
            QApplication::processEvents();
            return;
        }
        FAIL() << "no session in sight";
    }
    // The permutation dialog of the current cell answered with "Marcar".
    void MarcaSesion()
    {
        RespuestaModal r([](QWidget *m) { Deja(m, "BMarcar"); });
        Principal().SpeedButtonPermutar->click();
    }

    // How the user opens Buscar.
    enum class ComoBusca { Tecla, Lupa, Menu };
    // On an X11 desktop, a click on the cell of `campo` in the third row of
    // the grid of the tab `p`, Buscar opened by `como` and a text typed at
    // once with Intro: the keys go into Buscar's box, and the text is found
    // nowhere. Ctrl+U, Buscar's key, typed there again, keeps the text.
    // Buscar is closed then, the grid clicked again and Buscar opened again
    // the same way: the keyboard is in its box again with what it holds
    // chosen, and a text typed at once takes its place. Closed at the end.
    void BuscaTecleando(Pagina *p, RejillaDatos *g, const char *campo, ComoBusca como)
    {
        TecladoDeX11 x11;
        TecladoDeEscritorio teclado;
        Activa(w.get());
        QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
        Clic(pestanas, pestanas->tabRect(p->Indice()).center());
        const QModelIndex i = g->Modelo()->index(2, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        Clic(g->viewport(), g->visualRect(i).center());
        ASSERT_TRUE(EnFoco(g)) << "the grid has the keyboard";
        ASSERT_NO_FATAL_FAILURE(AbreBuscar(como));
        ASSERT_TRUE(FormBuscar && FormBuscar->isVisible()) << "Buscar shown";
        EXPECT_EQ(TecladoDeX11::ConTeclado(), FormBuscar) << "the keyboard is in Buscar";
        Escribe(TecladoDeX11::ConTeclado(), QStringLiteral("QQN"));
        ::Pulsa(TecladoDeX11::ConTeclado(), Qt::Key_Return);
        EXPECT_EQ(FormBuscar->TextoBuscar->text(), QStringLiteral("QQN")) << "typed into Buscar's box";
        ::Pulsa(TecladoDeX11::ConTeclado(), Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(FormBuscar->TextoBuscar->text(), QStringLiteral("QQN")) << "Ctrl+U in Buscar's box";
        EXPECT_TRUE(FormBuscar->TextoBuscar->hasFocus());
        GuardaCaptura(FormBuscar, QStringLiteral("buscar_tecleado"));
        FormBuscar->close();

        // Opened again from the grid: the text it kept chosen, replaced by
        // what is typed at once.
        Activa(w.get());
        Clic(g->viewport(), g->visualRect(i).center());
        ASSERT_TRUE(EnFoco(g)) << "the grid has the keyboard again";
        ASSERT_NO_FATAL_FAILURE(AbreBuscar(como));
        ASSERT_TRUE(FormBuscar->isVisible()) << "Buscar shown again";
        EXPECT_EQ(TecladoDeX11::ConTeclado(), FormBuscar) << "the keyboard is in Buscar again";
        EXPECT_TRUE(FormBuscar->TextoBuscar->hasFocus()) << "in its box";
        EXPECT_EQ(FormBuscar->TextoBuscar->selectedText(), QStringLiteral("QQN")) << "what it holds chosen";
        Escribe(TecladoDeX11::ConTeclado(), QStringLiteral("ZZ"));
        EXPECT_EQ(FormBuscar->TextoBuscar->text(), QStringLiteral("ZZ")) << "the text typed in its place";
        FormBuscar->close();
        Activa(w.get());
    }

    // Buscar opened by `como` from the window in front.
    void AbreBuscar(ComoBusca como)
    {
        if (como == ComoBusca::Tecla) {
            ::Pulsa(w.get(), Qt::Key_U, Qt::ControlModifier);
        } else if (como == ComoBusca::Lupa) {
            Clic(w->SpeedButtonBusca);
        } else {
            QMenuBar *barra = w->MenuActual();
            QAction *editar = nullptr;
            for (QAction *a : barra->actions())
                if (QString(a->text()).remove(QLatin1Char('&')) == QLatin1String("Editar")) editar = a;
            ASSERT_TRUE(editar);
            Clic(barra, barra->actionGeometry(editar).center());
            ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; }));
            EligeEnMenu(MenuAbierto(), QStringLiteral("Buscar"));
        }
    }
};

// The first teacher's timetable in front, then one of the main window's
// commands: a menu item triggered or a tool button clicked.
template <auto Orden> void EnHorario(DialogosDejados &t)
{
    t.MuestraHorario();
    auto *orden = t.Principal().*Orden;
    if constexpr (std::is_same_v<decltype(orden), QAction *>)
        orden->trigger();
    else
        orden->click();
}

// Buscar typed into on a subject's abbreviation (Nombres de asig) or on an
// entry's teacher (Asignaturas), opened by `como`.
template <bool asignaturas, DialogosDejados::ComoBusca como>
void Busca(DialogosDejados &t)
{
    if (asignaturas)
        t.BuscaTecleando(MarcoDatos->TabAsig, MarcoDatos->DBGridAsig, "PROF", como);
    else
        t.BuscaTecleando(MarcoDatos->TabNomAsg, MarcoDatos->DBGridNomAsg, "ABREV", como);
}

const Dialogo kDialogos[] = {
    {"ParametrosGenerales", "FormParaGen",
     [](DialogosDejados &t) { t.Principal().MParametrosGenerales->trigger(); }, nullptr, nullptr, nullptr, "BOK",
     "BCancelar"},
    // Accepted as they were, the windows of the data set made again.
    {"ParametrosGeneralesAceptados", "FormParaGen",
     [](DialogosDejados &t) { t.Principal().MParametrosGenerales->trigger(); },
     [](QWidget *m) { Deja(m, "BOK"); }, nullptr, nullptr, "BOK"},
    {"Estructura", "FormParaGen", [](DialogosDejados &t) { t.Principal().MParametrosGenerales->trigger(); },
     [](QWidget *paragen) {
         {
             RespuestaModal r([](QWidget *m) {
                 EXPECT_EQ(m->objectName(), QStringLiteral("FormModifEstructHorario"));
                 Deja(m);
             });
             auto *b = paragen->findChild<QAbstractButton *>(QStringLiteral("BEstructHor"));
             ASSERT_TRUE(b);
             QTest::mouseClick(b, Qt::LeftButton);
         }
         Deja(paragen);
     }, nullptr, nullptr, "BOK"},
    {"PonerTodas", "FormGenerar", [](DialogosDejados &t) { t.Principal().MPonerTodas->trigger(); },
     [](QWidget *m) { Deja(m, "BSalir"); }},
    {"MoverNoCondic", "FormGenerar", [](DialogosDejados &t) { t.Principal().MMoverNoCondic->trigger(); },
     [](QWidget *m) { Deja(m, "BSalir"); }},
    {"AsistenteGenerar", "FormAsistenteGenerar",
     [](DialogosDejados &t) { t.Principal().MAsistenteGenerar->trigger(); }, nullptr},
    {"HorarioAsignatura", "FormSelecAsig",
     [](DialogosDejados &t) { t.Principal().MHorarioAsignat->trigger(); }, nullptr, nullptr, nullptr, "BOK"},
    {"Fuente", "", [](DialogosDejados &t) { t.Principal().MFuente->trigger(); }, nullptr, nullptr, nullptr, ""},
    {"CopiaSeguridad", "FormRespaldo", [](DialogosDejados &t) { t.Principal().MCopiaSeguridad->trigger(); },
     nullptr, nullptr, nullptr, "BOK", "BCancelar"},
    {"CambioIdioma", "FormCambioIdioma2", [](DialogosDejados &t) { t.Principal().MCambioIdioma->trigger(); },
     nullptr},
    {"TextosImpresion", "FormCambioIdioma",
     [](DialogosDejados &t) { t.Principal().MCambioTextosImpHorarios->trigger(); }, nullptr, nullptr, nullptr, "BOK"},
    {"Plantillas", "MarcoPlanti", [](DialogosDejados &t) { t.Principal().MConfigurarPlantillas->trigger(); },
     nullptr},
    {"EstadosAnteriores", "FormEstados",
     [](DialogosDejados &t) { t.Principal().MRecuperarEstadosAnteriores->trigger(); }, nullptr, nullptr, nullptr, "BRecuperar"},
    {"AcercaDe", "FormAcercade", [](DialogosDejados &t) { t.Principal().MAcercaDe->trigger(); }, nullptr, nullptr, nullptr, "BOK"},
    {"Exportar", "", [](DialogosDejados &t) { t.Principal().MExportar->trigger(); }, nullptr},
    {"Imprimir", "FormSelecImprimir", EnHorario<&TMainForm::MImprimir>, nullptr, nullptr, nullptr, "BOK"},
    {"ConfigurarCelda", "FormConfCelda", EnHorario<&TMainForm::SpeedButtonConfCelda>, nullptr, nullptr, nullptr, "BOK"},
    {"Intercambiar", "FormIntercambiar", EnHorario<&TMainForm::SpeedButtonIntercambiar>, nullptr, nullptr, nullptr, "BOKdh"},
    {"ColorAsignatura", "FormColor",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabNomAsg);
         t.ClickFila(MarcoDatos->DBGridNomAsg, 2, "NOMBRE");
         ASSERT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
         QTest::mouseClick(FormColorNomAsg->BColorAsig, Qt::LeftButton);
     },
     nullptr, nullptr, nullptr, "BOK"},
    {"BloqueProfesores", "FormAnadirProfes",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabProfes);
         QTest::mouseClick(MarcoDatos->BAnadirProfes, Qt::LeftButton);
     },
     [](QWidget *m) { Deja(m, "BCancelar"); }, nullptr, nullptr, "BOK", "BCancelar"},
    {"BloqueAulas", "FormAnadirAulas",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabAulas);
         QTest::mouseClick(MarcoDatos->BAnadirAulas, Qt::LeftButton);
     },
     [](QWidget *m) { Deja(m, "BCancelar"); }, nullptr, nullptr, "BOK", "BCancelar"},
    {"Grupo", "FormAnadirGrupo",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabGrupos);
         QTest::mouseClick(MarcoDatos->BAnadirGrupo, Qt::LeftButton);
     },
     [](QWidget *m) { Deja(m, "BSalir"); }},
    // With two sessions marked for a permutation, the marks kept.
    {"PermutarConMarcas", "FormPermutar",
     [](DialogosDejados &t) {
         t.ClicSesion(2);
         t.Principal().SpeedButtonPermutar->click();
     },
     [](QWidget *m) { Deja(m, "BCerrar"); },
     [](DialogosDejados &t) {
         for (int n : {0, 1}) {
             t.ClicSesion(n);
             t.MarcaSesion();
         }
     }},
    {"EditarSesion", "FormEditarSesion1",
     [](DialogosDejados &t) {
         t.ClicSesion(0);
         t.Principal().SpeedButtonEditar->click();
     },
     nullptr},
    {"BuscarSesion", "FormBuscarSesion",
     [](DialogosDejados &t) {
         t.ClicSesion(0);
         ASSERT_TRUE(FormInfoSesion);
         QTest::mouseClick(FormInfoSesion->BBuscaSesion, Qt::LeftButton);
     },
     nullptr, nullptr, nullptr, "BOK", "BCancelar"},
    {"CopiarHorarios", "FormSelecClip", EnHorario<&TMainForm::SpeedButtonCopiaClip>, nullptr, nullptr, nullptr, "BOK"},
    // A list's paper, with a report tab in front.
    {"ImprimirInforme", "FormConfImp",
     [](DialogosDejados &t) {
         t.PulsaSoluc(MarcoSoluc->TabSinColocar);
         t.Principal().MImprimir->trigger();
     },
     nullptr, nullptr, nullptr, "BOK"},
    // The print preview of the timetables, closed.
    {"VistaPrevia", "FormSelecImprimir", EnHorario<&TMainForm::MImprimir>,
     [](QWidget *selec) {
         // The preview opens once the selector has closed.
         static std::unique_ptr<RespuestaModal> previa;
         previa = std::make_unique<RespuestaModal>([](QWidget *m) {
             EXPECT_EQ(m->objectName(), QStringLiteral("FormVistaPrevia"));
             Deja(m, "BCerrar");
             previa.reset();
         });
         Deja(selec, "BOK");
     }, nullptr, nullptr, "BOK"},
    {"Filtro", "FilterDialog",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabAsig);
         t.ClickFila(MarcoDatos->DBGridAsig, 1, "ASIG");
         t.Principal().MFiltro->trigger();
     },
     nullptr, nullptr, "Filtro", ""},
    {"TextosImpresionAceptados", "FormCambioIdioma",
     [](DialogosDejados &t) { t.Principal().MCambioTextosImpHorarios->trigger(); },
     [](QWidget *m) { Deja(m, "BOK"); }, nullptr, nullptr, "BOK"},
    // A section of the language shown, and the editor left with its button.
    {"CambioIdiomaSeccion", "FormCambioIdioma2",
     [](DialogosDejados &t) { t.Principal().MCambioIdioma->trigger(); },
     [](QWidget *m) {
         auto *c = m->findChild<QComboBox *>(QStringLiteral("ComboBoxSecciones"));
         ASSERT_TRUE(c);
         c->setCurrentIndex(0);
         Deja(m, "BSalir");
     }},
    // Not modal: the strip shown over the data-entry window, then closed.
    {"AsistenteEntrarDatos", nullptr,
     [](DialogosDejados &t) {
         t.Principal().MAsistenteEntrarDatos2->trigger();
         QApplication::processEvents();
         ASSERT_TRUE(FormAsistenteEntrarDatos && FormAsistenteEntrarDatos->isVisible());
         FormAsistenteEntrarDatos->BCerrar->click();
     },
     nullptr},
    // The merge wizard closed without a merge: the data set comes back.
    {"AsistenteFundir", "", [](DialogosDejados &t) { t.Principal().MAsistenteCombinarHorarios2->trigger(); },
     [](QWidget *m) { Deja(m, "BCerrar"); }},
    {"PonerNoColocadas", "FormGenerar",
     [](DialogosDejados &t) { t.Principal().MPonerNoColocadas->trigger(); },
     [](QWidget *m) { Deja(m, "BSalir"); }},
    {"ColorConexion", "FormColor",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabConex);
         ASSERT_TRUE(FormDistriConex && FormDistriConex->isVisible());
         QTest::mouseClick(FormDistriConex->BColorConex, Qt::LeftButton);
     },
     nullptr, nullptr, nullptr, "BOK"},
    {"AsistentePreferencias", "FormPrefAsist",
     [](DialogosDejados &t) {
         t.Pulsa(MarcoDatos->TabAsig);
         t.ClickFila(MarcoDatos->DBGridAsig, 3, "ASIG");
         ASSERT_TRUE(FormPref && FormPref->isVisible());
         QTest::mouseClick(FormPref->gridPrefProf->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
         QApplication::processEvents();
         QTest::mouseClick(FormPref->BAsistente, Qt::LeftButton);
     },
     [](QWidget *m) { Deja(m, "BCancelar"); }, nullptr, nullptr, "BOK", "BCancelar"},
    // Not modal: Buscar typed into at once on a subject's abbreviation, on
    // an entry's teacher, and opened by each of its roads.
    {"BuscarNombres", nullptr, Busca<false, DialogosDejados::ComoBusca::Tecla>, nullptr, nullptr, "final de la lista"},
    {"BuscarAsignaturas", nullptr, Busca<true, DialogosDejados::ComoBusca::Tecla>, nullptr, nullptr,
     "final de la lista"},
    {"BuscarLupa", nullptr, Busca<false, DialogosDejados::ComoBusca::Lupa>, nullptr, nullptr, "final de la lista"},
    {"BuscarMenu", nullptr, Busca<true, DialogosDejados::ComoBusca::Menu>, nullptr, nullptr, "final de la lista"},
};

// The dialog left as its case leaves it (its own leaving, or the general
// one).
void Sale(const Dialogo &d, QWidget *ventana)
{
    if (d.deja)
        d.deja(ventana);
    else
        Deja(ventana);
}

// The editable lines of a window, as it stands, that are not marked as a
// box whose text a file keeps (lines of number boxes aside, and the editors
// bound to a field of a table, which the table's own check refuses), named
// by their own name or else by their nearest named parent's. Lines under
// `aparte` are not looked at.
QStringList LineasSinGuarda(QWidget *ventana, const QWidget *aparte = nullptr)
{
    QStringList r;
    for (QLineEdit *l : ventana->findChildren<QLineEdit *>()) {
        if (l->isReadOnly() || qobject_cast<QAbstractSpinBox *>(l->parentWidget())) continue;
        if (aparte && aparte->isAncestorOf(l)) continue;
        if (auto *e = qobject_cast<EditorCampo *>(l); e && e->Tabla()) continue;
        if (dialogo::GuardableDe(l)) continue;
        // A lookup combo's line by its combo's name.
        QString nombre = qobject_cast<ComboBusqueda *>(l->parentWidget()) ? QString() : l->objectName();
        for (QWidget *p = l->parentWidget(); nombre.isEmpty() && p; p = p->parentWidget())
            nombre = p->objectName();
        r << nombre;
    }
    r.sort();
    return r;
}

// The editable lines of the windows that may stay unmarked, for no file
// keeps what is typed in them as a text: choices of a row that exists
// (lookups resolved to a teacher, group, room, subject or level, the
// template chosen, fonts), numbers and search or filter criteria, and the
// editors bound to a table field (its table refuses a text its file cannot
// keep, as the grids do). A line that is none of these is marked with
// CajaGuardable, which the text boxes' own table tests.
bool NoGuardaTexto(const QString &linea)
{
    static const QStringList kElecciones = {
        // Lookups of an existing row.
        "wwDBLookupComboDlgNomAsg", "wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgNomAsg2",
        "wwDBLookupComboDlgProfes", "wwDBLookupComboDlgProfes1", "wwDBLookupComboDlgProfes2",
        "wwDBLookupComboDlgGrupos", "wwDBLookupComboDlgGrupos1", "wwDBLookupComboDlgGrupos2",
        "wwDBLookupComboDlgAulas", "wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib",
        "wwDBLookupComboDlgAulasLib", "wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto",
        "wwDBLookupComboDlgAulasTexto", "wwDBLookupComboNivCur", "cbPlantillas", "FontCombo", "FontDialog1",
        "qt_fontDialog_sampleEdit",
        // The in-place editor of a grid, and lines bound to a field.
        "wwDBLookupDepartProf2", "EditNivel", "EditCurso",
        // Numbers.
        "EdDesde", "EdHasta", "EditAlto", "EditAncho", "EditColumnas", "EditMargenSup", "EditMargenInf",
        "EditMargenIzq", "EditMargenDer", "FontSizeCombo", "EdCom1", "EdCom2", "EdNumDias",
        "OvcComboSizeFontBox",
        // The timetables chosen, and search and filter criteria.
        "EdAbrevHorarios", "EdDepart", "EdSesion", "wwDBComboBoxTipo", "Desde", "Hasta", "Valor",
        "EdAplicar"};
    return kElecciones.contains(linea);
}

// Each dialog of the menus and tool bars opened and left without a change:
// the data set is not marked changed, a save writes the file as it was read
// and the program closes without a question. Every editable line of the
// dialog, found as it stands, refuses what its file cannot keep or keeps no
// text at all.
TEST_P(DialogosDejados, LeftWithoutAChangeTheDataSetIsAsItWasRead)
{
    const Dialogo &d = GetParam();
    if (d.antes) {
        ASSERT_NO_FATAL_FAILURE(d.antes(*this));
    }
    QString vista;
    {
        InteraccionGuionada ui; // fails on any other box
        if (d.aviso) ui.EsperaCaja(QLatin1String(d.aviso), plat::RespOk);
        std::optional<RespuestaModal> r;
        if (d.ventana)
            r.emplace([&](QWidget *m) {
                vista = m->objectName();
                for (const QString &l : LineasSinGuarda(m))
                    EXPECT_TRUE(NoGuardaTexto(l)) << qPrintable(l) << ": a line whose text a file may keep, unmarked";
                Sale(d, m);
            });
        ASSERT_NO_FATAL_FAILURE(d.abre(*this));
        QApplication::processEvents();
    }
    if (d.ventana && *d.ventana) {
        EXPECT_EQ(vista, QLatin1String(d.ventana));
    }
    SinCambio();
}

// The lines a user types into in a window as it stands, in the order they
// were made: line edits (a spin box's, an editable combo's, a lookup's)
// shown, enabled and not read-only.
QList<QLineEdit *> Cajas(QWidget *ventana)
{
    QList<QLineEdit *> r;
    for (QLineEdit *l : ventana->findChildren<QLineEdit *>())
        if (l->window() == ventana && l->isVisible() && l->isEnabled() && !l->isReadOnly()) r << l;
    return r;
}

// The names of the buttons of a window that Intro would press now.
QStringList PorDefecto(QWidget *ventana)
{
    QStringList r;
    for (QPushButton *b : ventana->findChildren<QPushButton *>())
        if (b->window() == ventana && b->isDefault() && b->isVisible()) r << b->objectName();
    return r;
}

// Each dialog of the menus and tool bars opened as the user opens it on an
// X11 desktop: the keyboard is in it; Intro typed into each of its boxes, as
// the user confirms what a box holds, presses no button but the dialog's own
// default (the OK of a dialog whose Intro means OK, which acts: that one is
// looked at in place, not pressed); left, the data set is as it was read.
TEST_P(DialogosDejados, IntroInABoxPressesNoButtonButTheDialogsOwnDefault)
{
    const Dialogo &d = GetParam();
    if (!d.ventana) GTEST_SKIP() << "not modal: the case above types into it";
    if (d.antes) {
        ASSERT_NO_FATAL_FAILURE(d.antes(*this));
    }
    TecladoDeX11 x11;
    {
        InteraccionGuionada ui; // fails on any other box
        if (d.aviso) ui.EsperaCaja(QLatin1String(d.aviso), plat::RespOk);
        RespuestaModal r([&](QWidget *m) {
            EXPECT_EQ(TecladoDeX11::ConTeclado(), m) << "the keyboard is in the dialog";
            QObject contexto;
            QStringList pulsados;
            for (QAbstractButton *b : m->findChildren<QAbstractButton *>())
                QObject::connect(b, &QAbstractButton::clicked, &contexto,
                                 [&pulsados, b] { pulsados << b->objectName(); });
            const QPointer<QWidget> v(m);
            for (QLineEdit *caja : Cajas(m)) {
                if (!v || !v->isVisible() || !caja->isVisible()) break;
                QString nombre = caja->objectName();
                for (QWidget *p = caja->parentWidget(); nombre.isEmpty() && p; p = p->parentWidget())
                    nombre = p->objectName();
                SCOPED_TRACE(nombre.toStdString());
                Clic(caja, QPoint(4, caja->height() / 2));
                EXPECT_TRUE(EnFoco(caja)) << "the box clicked has the keyboard";
                if (d.intro) {
                    EXPECT_EQ(PorDefecto(m), QStringList(QLatin1String(d.intro))) << "what Intro presses";
                    continue;
                }
                ::Pulsa(caja, Qt::Key_Return);
                EXPECT_TRUE(v && v->isVisible()) << "the dialog stays open";
                EXPECT_TRUE(pulsados.isEmpty()) << "pressed by Intro: " << pulsados.join(' ').toStdString()
                                                << "; default now: " << (v ? PorDefecto(v).join(' ').toStdString() : "");
                pulsados.clear();
            }
            if (!v || !v->isVisible()) return;
            Sale(d, v);
        });
        ASSERT_NO_FATAL_FAILURE(d.abre(*this));
        QApplication::processEvents();
    }
    SinCambio();
}

// The dialogs of the table with a button that leaves them beside a default
// that acts.
class DialogosConSalida : public DialogosDejados
{
};

std::vector<Dialogo> ConSalida()
{
    std::vector<Dialogo> r;
    for (const Dialogo &d : kDialogos)
        if (d.salida) r.push_back(d);
    return r;
}

// Each dialog with a button that leaves it beside a default that acts, the
// leaving button reached with the keyboard as the user tabs to it, and
// Intro: that button is pressed, no other (the default would write what the
// user left: the teachers of "Añadir profesores"), and the dialog is gone;
// the data set is as it was read.
TEST_P(DialogosConSalida, IntroOnTheLeavingButtonTabbedToPressesThatButton)
{
    const Dialogo &d = GetParam();
    TecladoDeX11 x11;
    {
        InteraccionGuionada ui; // fails on any other box
        if (d.aviso) ui.EsperaCaja(QLatin1String(d.aviso), plat::RespOk);
        RespuestaModal r([&](QWidget *m) {
            auto *salida = m->findChild<QPushButton *>(QLatin1String(d.salida));
            if (!salida) {
                ADD_FAILURE() << "no button " << d.salida;
                Sale(d, m);
                return;
            }
            QObject contexto;
            QStringList pulsados;
            for (QAbstractButton *b : m->findChildren<QAbstractButton *>())
                QObject::connect(b, &QAbstractButton::clicked, &contexto,
                                 [&pulsados, b] { pulsados << b->objectName(); });
            // Backwards through the dialog's controls: the buttons come
            // before the grids, which keep Tab for their cells.
            for (int n = 0; n < 40 && !salida->hasFocus(); ++n)
                ::Pulsa(TecladoDeX11::ConTeclado(), Qt::Key_Backtab, Qt::ShiftModifier);
            const QPointer<QWidget> v(m);
            if (!salida->hasFocus()) {
                // Left, not hung in its loop.
                ADD_FAILURE() << "not reached with the keyboard";
                Sale(d, v);
                return;
            }
            ::Pulsa(salida, Qt::Key_Return);
            EXPECT_EQ(pulsados, QStringList(QLatin1String(d.salida))) << "pressed by Intro";
            if (!EsperaQue([&] { return !v || !v->isVisible(); })) {
                ADD_FAILURE() << "the dialog stayed open";
                Sale(d, v);
            }
        });
        ASSERT_NO_FATAL_FAILURE(d.abre(*this));
        QApplication::processEvents();
    }
    SinCambio();
}

INSTANTIATE_TEST_SUITE_P(Menus, DialogosDejados, ::testing::ValuesIn(kDialogos),
                         [](const auto &i) { return std::string(i.param.nombre); });
INSTANTIATE_TEST_SUITE_P(Menus, DialogosConSalida, ::testing::ValuesIn(ConSalida()),
                         [](const auto &i) { return std::string(i.param.nombre); });

// The editable lines outside the dialogs and the data-entry window: the main
// window's tool bar, every tab of the solution window, and the session panel
// a cell brings, each brought as the user brings it. Every one refuses what
// its file cannot keep, or keeps no text.
TEST_F(SalvarAbierto, EveryLineOutsideTheDialogsRefusesWhatItsFileCannotKeep)
{
    QStringList vistas;
    const auto mira = [&](const QString &donde) {
        for (const QString &l : LineasSinGuarda(w.get(), MarcoDatos))
            if (!NoGuardaTexto(l) && !vistas.contains(l)) {
                vistas << l;
                ADD_FAILURE() << qPrintable(l) << " (" << qPrintable(donde)
                              << "): a line whose text a file may keep, unmarked";
            }
    };
    mira(QStringLiteral("main window"));
    ControlPaginas *soluc = MarcoSoluc->PageControl;
    for (int i = 0; i < soluc->NumPaginas(); ++i) {
        Pagina *p = soluc->PaginaN(i);
        if (!p->isEnabled()) continue;
        PulsaSoluc(p);
        mira(p->objectName());
    }
    // A session of the first teacher's timetable: the session panel.
    PulsaSoluc(MarcoSoluc->TabProfe);
    RejillaHorario *g = MarcoSoluc->RejillaActual;
    const QRect r = g->RectCelda(1, 1);
    Clic(g->viewport(), r.center());
    ASSERT_TRUE(FormInfoSesion);
    for (Pagina *p : {FormInfoSesion->TabSesion, FormInfoSesion->TabTextoLibre}) {
        FormInfoSesion->PageControl->PonPaginaActiva(p);
        mira(p->objectName());
    }
}

} // namespace
