// The changes viewer over a generated timetable: a manual move diagnosed
// and answered in the window, the proposals of a run browsed, the
// timetables of the resources touched painted and laid out.
#include "bench/escuela/escuela.h"
#include "core/estados.h"
#include "dialogs/estados.h"
#include "dialogs/generar.h"
#include "dialogs/vercambios.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "engine/valora.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/lienzo.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "support/desde_cero.h"
#include "support/gui/cola.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <cstring>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

namespace {

class VerCambiosVentana : public ModeloVacio
{
protected:
    void SetUp() override
    {
        ModeloVacio::SetUp();
        ReorganizarAutomat = 0;
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 5);
        {
            InteraccionGuionada ui;
            ASSERT_EQ(Regenera(), 1);
        }
        // A lone one-hour session, and an hour of its group's week where
        // another lone session stands while its teacher and room are free.
        const int usadas = CeldasUsadas();
        for (int i = 0; i <= UltimaSesion && s < 0; ++i) {
            if (!Sola(i)) continue;
            const SesionRec &x = Pila[i];
            for (int c = 0; c < usadas && s < 0; c += 2) {
                const std::int32_t g = OcupGrup(x.Grup)[c];
                if (g >= 0 && Sola(g) && g != i && OcupProf(x.Prof)[c] == -1 && OcupAula(x.Aula)[c] == -1 &&
                    Pila[g].NomAsg != x.NomAsg) {
                    s = i;
                    o = g;
                    destino = c;
                }
            }
        }
        ASSERT_GE(s, 0);
        FijaPresentadorCambios(&presentador);
        Valora();
    }
    void TearDown() override { FijaPresentadorCambios(nullptr); }

    static bool Sola(int i)
    {
        const SesionRec &x = Pila[i];
        return x.Asig >= 0 && x.Asig < MaxAsig && x.SigConectada == i && x.NCon == IdVacio &&
               x.NConFlex == IdVacio && x.Prof < IdVarios && x.Aula < IdVarios && x.NPartes == 1 &&
               x.Inicio >= 0;
    }

    // Drags s from its cell of its group's timetable onto the destination.
    int Mueve()
    {
        LimpiaPropuestas(1);
        const int dia = CeldasDia(), origen = Pila[s].Inicio;
        AnadeMovimiento(s, -1, origen);
        SesionMovida = s;
        QuitaCelda(ListaGrup, Pila[s].Grup, origen / dia, origen % dia);
        return PonEnCelda(destino / dia, destino % dia, ListaGrup, Pila[s].Grup);
    }

    PresentadorCambiosVentana presentador;
    int s = -1, o = -1, destino = -1;
};

TEST_F(VerCambiosVentana, AMoveIsShownWithItsLinesAndTimetablesAndPlacedWithTheGenerator)
{
    QStringList lineas;
    bool alto = true, propuesta = true, rejillaMovimientos = true, salvar = true, desplazadas = false;
    int profes = 0, grupos = 0, aulas = 0;
    QString valor0;
    RespuestaModal r([&](QWidget *m) {
        auto *v = dynamic_cast<TFormVerCambios *>(m);
        ASSERT_TRUE(v);
        for (int i = 0; i < v->ListBox->count(); ++i)
            lineas << v->ListBox->item(i)->text();
        alto = v->BAlto->isVisible() || v->BSiguiente->isVisible() || v->LCombinaciones->isVisible();
        propuesta = v->LPropuesta->isVisible();
        rejillaMovimientos = v->StringGridCambios->isVisible();
        desplazadas = v->BPonerDesplazadas->isVisible() && v->BPoner->isVisible();
        salvar = v->BSalvarEstado->isEnabled();
        valor0 = v->labValor0->text();
        for (int k = 0; k < 3; ++k)
            for (const TFormVerCambios::Horario &h : v->Horarios(k))
                (k == 0 ? profes : k == 1 ? grupos : aulas) += h.Rejilla->isHidden() ? 0 : 1;
        // The window's own size, as a screen of 1280 pixels shows it maximised.
        v->setWindowState(Qt::WindowNoState);
        v->resize(1244, 792);
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormVerCambios_mover"));
        v->PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormVerCambios_mover_grupos"));
        v->BPonerDesplazadas->click();
    });
    EXPECT_EQ(Mueve(), 6);
    EXPECT_TRUE(r.Hecha());
    ASSERT_GE(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Para poner ")));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Es necesario desplazar: ")));
    EXPECT_FALSE(alto);
    EXPECT_FALSE(propuesta);
    EXPECT_FALSE(rejillaMovimientos);
    EXPECT_TRUE(desplazadas);
    EXPECT_FALSE(salvar) << "no data file to keep a state beside";
    EXPECT_EQ(valor0, QString::number(double(Valoracion.Total), 'f', 1));
    // Both teachers, the group, and both rooms of the two sessions.
    EXPECT_EQ(profes, 2);
    EXPECT_EQ(grupos, 1);
    EXPECT_EQ(aulas, Pila[s].Aula == Pila[o].Aula ? 1 : 2);
    EXPECT_EQ(Pila[s].Inicio, destino);
    EXPECT_EQ(Desplazadas[0], o);
}

TEST_F(VerCambiosVentana, SalvarEstadoKeepsAStateAndTheViewerStaysOpen)
{
    CarpetaPrograma carpeta;
    ArchivoDatos = carpeta.Ruta("CENTRO.DAT");
    DatosCargados = 1;
    bool abierto = false;
    RespuestaModal r([&](QWidget *m) {
        auto *v = dynamic_cast<TFormVerCambios *>(m);
        ASSERT_TRUE(v);
        ASSERT_TRUE(v->BSalvarEstado->isEnabled());
        v->BSalvarEstado->click();
        abierto = v->isVisible();
        v->BNoPoner->click();
    });
    Mueve();
    EXPECT_TRUE(r.Hecha());
    EXPECT_TRUE(abierto);
    QByteArray guardado;
    ASSERT_TRUE(plat::LeeArchivo(carpeta.Ruta("CENTRO.Z01"), guardado));
    EXPECT_TRUE(guardado.startsWith("ZELVAR-VO.00E "));
    ArchivoDatos.clear();
    DatosCargados = 0;
}

TEST_F(VerCambiosVentana, AnImpossibleMoveOffersOnlyNoPonerAndClosingPutsNothing)
{
    Pila[o].Flags = kFijada;
    bool poner = true, desplazadas = true, noPoner = false;
    RespuestaModal r([&](QWidget *m) {
        auto *v = static_cast<TFormVerCambios *>(m);
        poner = v->BPoner->isVisible();
        desplazadas = v->BPonerDesplazadas->isVisible();
        noPoner = v->BNoPoner->isVisible();
        v->setWindowState(Qt::WindowNoState);
        v->resize(1244, 792);
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormVerCambios_imposible"));
        v->reject();
    });
    EXPECT_EQ(Mueve(), 2);
    EXPECT_TRUE(r.Hecha());
    EXPECT_FALSE(poner);
    EXPECT_FALSE(desplazadas);
    EXPECT_TRUE(noPoner);
    EXPECT_EQ(Pila[s].Inicio, -1);
}

class VerCambiosPropuestas : public VerCambiosVentana
{
protected:
    void SetUp() override
    {
        VerCambiosVentana::SetUp();
        // Two proposals: s onto o's hour (o away to s's), and s one day later.
        LimpiaPropuestas(0);
        const int origen = Pila[s].Inicio;
        PropuestaRec &a = Propuestas[0];
        a.Movimientos[0] = {s, destino, origen};
        a.Movimientos[1] = {o, origen, destino};
        a.NMovimientos = 2;
        a.Total = 10;
        PropuestaRec &b = Propuestas[1];
        b.Movimientos[0] = {s, (origen + CeldasDia()) % CeldasUsadas(), origen};
        b.NMovimientos = 1;
        b.Total = 12;
        NPropuestas = 2;
    }
};

TEST_F(VerCambiosPropuestas, TheProposalsAreBrowsedAndOneIsChosen)
{
    QString combinaciones, actual0, actual1, actualFin, fila0;
    int filas0 = 0, filas1 = 0;
    bool desplazadas = true, lista = true;
    RespuestaModal r([&](QWidget *m) {
        auto *v = dynamic_cast<TFormVerCambios *>(m);
        ASSERT_TRUE(v);
        combinaciones = v->LCombinaciones->text();
        actual0 = v->LActual->text();
        auto cuenta = [v] {
            int n = 0;
            while (n < v->StringGridCambios->rowCount() && v->StringGridCambios->item(n, 0))
                ++n;
            return n;
        };
        filas0 = cuenta();
        fila0 = v->StringGridCambios->item(0, 1)->text();
        desplazadas = v->BPonerDesplazadas->isVisible();
        lista = v->ListBox->isVisible();
        v->setWindowState(Qt::WindowNoState);
        v->resize(1024, 700);
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormVerCambios_propuestas"));
        v->BSiguiente->click();
        v->BSiguiente->click(); // stays on the last
        actual1 = v->LActual->text();
        filas1 = cuenta();
        v->BPrimera->click();
        v->BUltima->click();
        actualFin = v->LActual->text();
        v->BPoner->click();
    });
    VerCambios vista;
    EXPECT_EQ(MuestraCambios(vista, 2), -1);
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(combinaciones, QStringLiteral("Combinaciones:  2"));
    EXPECT_EQ(actual0, QStringLiteral("Actual:  1"));
    EXPECT_EQ(actual1, QStringLiteral("Actual:  2"));
    EXPECT_EQ(actualFin, QStringLiteral("Actual:  2"));
    EXPECT_EQ(filas0, 2);
    EXPECT_EQ(filas1, 1);
    EXPECT_FALSE(fila0.isEmpty());
    EXPECT_FALSE(desplazadas);
    EXPECT_FALSE(lista);
}

TEST_F(VerCambiosPropuestas, AltoAndANarrowWindow)
{
    int visiblesEstrecha = -1;
    RespuestaModal r([&](QWidget *m) {
        auto *v = static_cast<TFormVerCambios *>(m);
        // The timetables' page narrower than one timetable.
        v->ScrollBoxProfes->setFixedWidth(150);
        QCoreApplication::processEvents();
        v->FormResize();
        visiblesEstrecha = 0;
        for (int k = 0; k < 3; ++k)
            for (const TFormVerCambios::Horario &h : v->Horarios(k))
                visiblesEstrecha += h.Rejilla->isHidden() ? 0 : 1;
        v->BAlto->click();
    });
    VerCambios vista;
    EXPECT_EQ(MuestraCambios(vista, 2), 3);
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(visiblesEstrecha, 0);
}

TEST_F(VerCambiosPropuestas, ACellLeftAndArrivedIsYellowWithTheSubjectThatArrives)
{
    PropuestaActual = 0;
    const int dia = CeldasDia();
    // o leaves its hour of the group and s arrives there.
    LienzoGrabador l;
    const int grupo = Pila[s].Grup;
    TFormVerCambios::DrawGridDrawCell(2000 + grupo, l, destino / dia + 1, destino % dia / 2 + 1,
                                      QRect(0, 0, 32, 12));
    ASSERT_FALSE(l.trazos.empty());
    EXPECT_EQ(l.trazos[0].tipo, LienzoGrabador::Trazo::Tipo::Relleno);
    EXPECT_EQ(l.trazos[0].brocha.color, QColor(0xFF, 0xFF, 0x00));
    const QString asig = plat::DesdeAnsiCampo(ListaNomAsg[Pila[s].NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV);
    EXPECT_TRUE(l.Textos().contains(asig)) << l.Textos().join(QLatin1Char('|')).toStdString();
    // A heading: the day's first four letters.
    l.Vacia();
    TFormVerCambios::DrawGridDrawCell(2000 + grupo, l, 1, 0, QRect(0, 0, 32, 16));
    EXPECT_EQ(l.Textos(), QStringList{QStringLiteral("Lune")});
}

// "Mostrar Cambios" in the generation dialog: the first ring of an advanced
// run shows its proposals, and Alto stops the run.
class MostrarCambiosGenerar : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        w->show();
    }
    void TearDown() override
    {
        SemillaGen.reset();
        MostrarCambios = 0;
        Avanzada = 0;
        ProgramaAbierto::TearDown();
    }
};

TEST_F(MostrarCambiosGenerar, TheRunShowsTheViewerInMode2)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    SolucionModificada = 0;
    SemillaGen = 1;
    InteraccionGuionada ui;
    SigueSinTextosLibres(ui);
    ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
    int modo = 0, vistas = 0, minimo = 0;
    QString combinaciones;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        TFormVerCambios *v = FormVerCambiosVentana;
        if (!v || !v->isVisible()) return;
        ++vistas;
        modo = v->Modo();
        combinaciones = v->LCombinaciones->text();
        v->setWindowState(Qt::WindowNoState);
        v->resize(1244, 792);
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormVerCambios_generacion"));
        minimo = v->minimumSizeHint().width();
        v->BAlto->click();
    });
    espera.start(20);
    bool parado = false;
    RespuestaModal r([&](QWidget *m) {
        auto *d = dynamic_cast<TFormGenerar *>(m);
        ASSERT_TRUE(d);
        d->CBGenAvanzada->setChecked(true);
        d->MarcaEleccion(kNodoMostrarCambios, 1);
        d->BGenerar->click();
        parado = PararPulsado == 1;
        d->BSalir->click();
    });
    GenerarHorario(QLatin1String(kPonerTodas));
    espera.stop();
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(modo, 2);
    EXPECT_TRUE(combinaciones.startsWith(QStringLiteral("Combinaciones:  ")));
    EXPECT_TRUE(parado);
    // It fits a screen 1024 pixels wide.
    EXPECT_LE(minimo, 1024);
}

TEST_F(MostrarCambiosGenerar, TheSessionBeingMovedIsDescribedInTheStatusLine)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    MuestraSesion(0);
    EXPECT_EQ(SesionMovida, 0);
    EXPECT_TRUE(w->PanelEstado[2]->text().startsWith(QStringLiteral("Asig: ")))
        << w->PanelEstado[2]->text().toStdString();
    EXPECT_TRUE(w->PanelEstado[2]->text().endsWith(QStringLiteral("(") + SesionEscrita.DiaHora +
                                                   QStringLiteral(")")));
    MuestraSesion(-1);
    EXPECT_TRUE(w->PanelEstado[2]->text().isEmpty());
}

// A session of a school opened in the program dragged with the mouse onto
// another's hour, and the changes viewer answered with a click on "Poner":
// events that go through the window system, as the user's do, so that the
// viewer's modality holds for them. What happens while it waits comes as
// events and commands that reach the other windows all the same.
class CambiosDeUnArrastre : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ReorganizarAutomat = 0;
        AbreEscuela(escuela::Perfil::Pequeno);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        PulsaSoluc(m->TabGrupo);
        ASSERT_EQ(m->TipoVista, kVistaGrup);
        grupo = m->RecursoActual;
        // The first lesson of the group's week, and another one on another
        // day, neither fixed nor connected with it.
        RejillaHorario *g = m->RejillaActual;
        for (int c = 1; c <= NDias && destino < 0; ++c)
            for (int f = 1; f <= NHoras && destino < 0; ++f) {
                const int celda = IndiceCelda(c - 1, f + m->ConfVista->Rec.HoraDesde - 2, 0);
                const int s = OcupGrup(grupo)[celda];
                if (s < 0 || g->RectCelda(c, f).isEmpty()) continue;
                if (movida < 0) {
                    movida = s;
                    desde = g->RectCelda(c, f).center();
                } else if (celda / CeldasDia() != Pila[movida].Inicio / CeldasDia() && Pila[s].Flags == 0 &&
                           Pila[movida].Flags == 0 && !EstanConectadas(movida, s)) {
                    destino = celda;
                    desplazada = s;
                    hasta = g->RectCelda(c, f).center();
                }
            }
        ASSERT_GE(destino, 0);
        medias = Celdas(movida);
        qApp->installEventFilter(&visores);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&visores);
        DatosAbiertos::TearDown();
    }

    // The half-slots of the group's week that hold session s.
    int Celdas(int s) const { return int(std::count(OcupGrup(grupo), OcupGrup(grupo) + CeldasUsadas(), s)); }

    // A press, a move and a release of the left button through the window
    // system, at points of the widget.
    static QPoint EnVentana(QWidget *w, QPoint p)
    {
        return w->window()->windowHandle()->mapFromGlobal(w->mapToGlobal(p));
    }
    void Arrastra()
    {
        QWidget *v = m->RejillaActual->viewport();
        QWindow *ventana = w->windowHandle();
        QTest::mousePress(ventana, Qt::LeftButton, {}, EnVentana(v, desde));
        QTest::mouseMove(ventana, EnVentana(v, hasta));
        QTest::mouseRelease(ventana, Qt::LeftButton, {}, EnVentana(v, hasta));
        QApplication::processEvents();
    }
    static void Clic(QPushButton *b)
    {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b->window()->windowHandle(), Qt::LeftButton, {}, EnVentana(b, b->rect().center()));
    }

    // Counts the changes viewers shown; any after the first is closed at
    // once (No poner), so that none is left waiting.
    struct Visores : QObject
    {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == QLatin1String("FormVerCambios")) {
                if (++vistos > 1)
                    if (auto *v = qobject_cast<QDialog *>(o)) QTimer::singleShot(0, v, [v] { v->reject(); });
            }
            return false;
        }
        int vistos = 0;
    } visores;

    TMarcoSoluc *m = nullptr;
    int grupo = -1, movida = -1, desplazada = -1, destino = -1, medias = 0;
    QPoint desde, hasta;
};

// What reaches the program while the viewer waits for its answer.
struct Intromision
{
    const char *nombre;
    void (*haz)(TMainForm &w, TMarcoSoluc *m, QPoint desde, QPoint hasta);
};

void PrintTo(const Intromision &c, std::ostream *os)
{
    *os << c.nombre;
}

const Intromision kIntromisiones[] = {
    {"Nada", [](TMainForm &, TMarcoSoluc *, QPoint, QPoint) {}},
    // The session panel's button of the same name, clicked straight on the
    // widget past the viewer's modality.
    {"PonerDelPanelDeSesion",
     [](TMainForm &, TMarcoSoluc *, QPoint, QPoint) {
         ASSERT_TRUE(FormInfoSesion);
         QTest::mouseClick(FormInfoSesion->BPoner, Qt::LeftButton);
     }},
    {"OtroArrastre",
     [](TMainForm &, TMarcoSoluc *m, QPoint desde, QPoint hasta) {
         QWidget *v = m->RejillaActual->viewport();
         QTest::mousePress(v, Qt::LeftButton, {}, hasta);
         QTest::mouseMove(v, desde);
         QTest::mouseRelease(v, Qt::LeftButton, {}, desde);
     }},
    {"Salir", [](TMainForm &w, TMarcoSoluc *, QPoint, QPoint) { w.MSalir->trigger(); }},
    {"CasillaCerrar", [](TMainForm &w, TMarcoSoluc *, QPoint, QPoint) { w.windowHandle()->close(); }},
    {"Abrir", [](TMainForm &w, TMarcoSoluc *, QPoint, QPoint) { w.MAbrirDatos->trigger(); }},
    {"Nuevo", [](TMainForm &w, TMarcoSoluc *, QPoint, QPoint) { w.MNuevosDatos->trigger(); }},
    {"CerrarVentanaSolucion", [](TMainForm &, TMarcoSoluc *m, QPoint, QPoint) { m->close(); }},
};

class CambiosConIntromision : public CambiosDeUnArrastre, public ::testing::WithParamInterface<Intromision>
{
};

// One click of Poner: one viewer, the session placed once where it was
// dropped, the other one displaced. Whatever reaches the program while the
// viewer waits starts no second change and drops neither the data set nor
// its windows; the program goes on as ever afterwards.
TEST_P(CambiosConIntromision, OnePonerPlacesTheSessionOnceAndNothingElseCloses)
{
    const QString archivo = ArchivoDatos;
    QPointer<TMarcoSoluc> ventana(m);
    {
        InteraccionGuionada sinPreguntas;
        RespuestaModal r([&](QWidget *d) {
            auto *v = dynamic_cast<TFormVerCambios *>(d);
            ASSERT_TRUE(v);
            GetParam().haz(*w, m, desde, hasta);
            QApplication::processEvents();
            EXPECT_TRUE(v->isVisible());
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(ventana);
            EXPECT_EQ(ListaMarcoSoluc[0], m);
            EXPECT_TRUE(MarcoDatos);
            EXPECT_EQ(ArchivoDatos, archivo);
            Clic(v->BPoner);
        });
        Arrastra();
        EXPECT_TRUE(r.Hecha());
    }
    EXPECT_EQ(visores.vistos, 1);
    ASSERT_TRUE(ventana);
    EXPECT_EQ(Pila[movida].Inicio, destino);
    EXPECT_EQ(Celdas(movida), medias) << "placed once";
    EXPECT_EQ(OcupGrup(grupo)[destino], movida);
    EXPECT_EQ(Pila[desplazada].Inicio, -1);
    EXPECT_EQ(SolucionModificada, 1);

    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("Archivo actual (escuela) ha sido modificado"), plat::RespNo);
    w->MSalir->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Intromisiones, CambiosConIntromision, ::testing::ValuesIn(kIntromisiones),
                         [](const auto &i) { return std::string(i.param.nombre); });

// What the viewer shows cut: each label whose text overflows the room it
// is given or the panel that holds it, a page of timetables wider than its
// room, and each heading of a timetable (days along the top, hours down
// the side) that overflows its cell, as the text is measured in the font
// it is drawn with.
QStringList Cortados(TFormVerCambios *v)
{
    QStringList cortados;
    for (QLabel *l : v->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(v) || l->text().isEmpty()) continue;
        const QRect sitio = l->contentsRect();
        const QRect texto = QFontMetrics(l->font()).boundingRect(
            QRect(0, 0, sitio.width(), 100000), l->wordWrap() ? int(Qt::TextWordWrap) : 0, l->text());
        if (texto.width() > sitio.width() || texto.height() > sitio.height() ||
            !l->parentWidget()->rect().contains(l->geometry()))
            cortados << QStringLiteral("«%1» en %2x%3").arg(l->text()).arg(sitio.width()).arg(sitio.height());
    }
    // The timetables are laid out in rows as wide as their page: one that
    // needs a horizontal scroll bar is cut at the right.
    for (QScrollArea *c : {v->ScrollBoxProfes, v->ScrollBoxGrupos, v->ScrollBoxAulas})
        if (c->isVisibleTo(v) && c->horizontalScrollBar()->isVisible())
            cortados << QStringLiteral("%1 más ancha que su página").arg(c->objectName());
    for (int k = 0; k < 3; ++k)
        for (const TFormVerCambios::Horario &h : v->Horarios(k)) {
            if (!h.Rejilla->isVisibleTo(v)) continue;
            auto cabecera = [&](int col, int fila) {
                const QRect celda = h.Rejilla->RectCelda(col, fila);
                LienzoGrabador l;
                TFormVerCambios::DrawGridDrawCell(h.Tag, l, col, fila, celda);
                for (const LienzoGrabador::Trazo &t : l.trazos) {
                    if (t.tipo != LienzoGrabador::Trazo::Tipo::Texto || t.texto.isEmpty()) continue;
                    const QFontMetrics m(t.fuente);
                    if (t.desde.x() + m.horizontalAdvance(t.texto) > celda.right() + 1 ||
                        t.desde.y() + m.height() > celda.bottom() + 1)
                        cortados << QStringLiteral("«%1» en la celda %2x%3 de %4")
                                        .arg(t.texto)
                                        .arg(celda.width())
                                        .arg(celda.height())
                                        .arg(h.Titulo->text());
                }
            };
            for (int c = 1; c < h.Rejilla->NumColumnas(); ++c)
                cabecera(c, 0);
            for (int f = 1; f < h.Rejilla->NumFilas(); ++f)
                cabecera(0, f);
        }
    return cortados;
}

// The viewer of a drag shows every title and heading whole: the column
// titles of the evaluation and its values, the legend, the timetables'
// titles and their day and hour headings; as it opens (maximised on a
// small screen, the panels of the top one above the other), at its own
// size (side by side) and with the window made as small as it goes.
TEST_F(CambiosDeUnArrastre, EveryTitleAndHeadingShowsWholeMaximisedAtItsOwnSizeAndAtItsSmallest)
{
    struct Vista
    {
        QString nombre;
        QStringList cortados;
        int rejillas = 0;
    };
    std::vector<Vista> vistas;
    auto mira = [&](TFormVerCambios *v, const QString &nombre) {
        EsperaQue([v] { return Cortados(v).isEmpty(); });
        Vista x{nombre, Cortados(v)};
        for (int k = 0; k < 3; ++k)
            for (const TFormVerCambios::Horario &h : v->Horarios(k))
                x.rejillas += h.Rejilla->isVisibleTo(v) ? 1 : 0;
        vistas.push_back(x);
        GuardaCaptura(v, QStringLiteral("FormVerCambios_") + nombre);
    };
    {
        InteraccionGuionada sinPreguntas;
        RespuestaModal r([&](QWidget *d) {
            auto *v = dynamic_cast<TFormVerCambios *>(d);
            ASSERT_TRUE(v);
            mira(v, QStringLiteral("abierto"));
            // Each page in turn, the groups' and the rooms' as well.
            for (int p : {1, 2}) {
                ::Clic(v->PageControl1->tabBar(), v->PageControl1->tabBar()->tabRect(p).center());
                mira(v, QStringLiteral("abierto_%1").arg(p));
            }
            ::Clic(v->PageControl1->tabBar(), v->PageControl1->tabBar()->tabRect(0).center());
            // The window's own size, as a screen wide enough shows it, with the
            // panels of the top side by side; then as small as it goes.
            v->setWindowState(Qt::WindowNoState);
            v->resize(1244, 792);
            EXPECT_TRUE(EsperaQue([v] { return v->size() == QSize(1244, 792); }));
            auto *evaluacion = v->findChild<QWidget *>(QStringLiteral("Draw3D2"));
            ASSERT_TRUE(evaluacion);
            EXPECT_TRUE(EsperaQue([evaluacion] { return evaluacion->y() == 0; })) << "beside the buttons";
            mira(v, QStringLiteral("propio"));
            v->resize(1, 1);
            EXPECT_TRUE(EsperaQue([v] { return v->size() == v->minimumSize(); }))
                << v->size().width() << "x" << v->size().height();
            EXPECT_TRUE(EsperaQue([evaluacion] { return evaluacion->y() > 0; })) << "below the buttons";
            mira(v, QStringLiteral("minimo"));
            ::Clic(v->BNoPoner);
        });
        ::Arrastra(m->RejillaActual->viewport(), desde, m->RejillaActual->viewport(), hasta);
        EXPECT_TRUE(r.Hecha());
    }
    ASSERT_EQ(vistas.size(), 5u);
    for (const Vista &x : vistas) {
        EXPECT_TRUE(x.cortados.isEmpty()) << x.nombre.toStdString() << ": " << x.cortados.join(", ").toStdString();
        EXPECT_GE(x.rejillas, 1) << x.nombre.toStdString() << ": a page shows at least one timetable";
    }
}

// The timetable in memory byte for byte: the sessions with their flags, the
// free texts, the pool counters and the occupancy grids.
QByteArray MemoriaHorario()
{
    auto bytes = [](const void *p, std::size_t n) {
        return QByteArray(static_cast<const char *>(p), qsizetype(n));
    };
    QByteArray m = bytes(Pila, sizeof(SesionRec) * std::size_t(UltimaSesion + 1));
    m += bytes(ListaTextosLibres, sizeof(TextoLibreRec) * std::size_t(MaxTextosLibres));
    for (int f = 0; f < MaxAsigProf; ++f)
        m += bytes(ListaAsigProf[f].NGRSolucion, sizeof ListaAsigProf[f].NGRSolucion);
    m += bytes(OcupacionProf, sizeof(std::int32_t) * kCeldasCuadro * std::size_t(FilasOcupProf));
    m += bytes(OcupacionGrup, sizeof(std::int32_t) * kCeldasCuadro * std::size_t(FilasOcupGrup));
    m += bytes(OcupacionAula, sizeof(std::int32_t) * kCeldasCuadro * kCapasAula * std::size_t(FilasOcupAula));
    return m;
}

QByteArray Leido(const QString &ruta)
{
    QByteArray d;
    plat::LeeArchivo(ruta, d);
    return d;
}

// "Salvar estado actual" clicked in the changes viewer while it waits for
// an answer: the state kept is the timetable the user saw before the
// change, not the session or free text out of its origin; the click leaves
// memory as it found it, and Poner still makes the change, which the state
// kept does not follow.
class EstadoEnElVisor : public CambiosDeUnArrastre
{
protected:
    struct Visor
    {
        bool fuera = false, igual = false, abierto = false;
    };
    // Drags from `desde` to `hasta`; in the viewer, `fuera` tells whether
    // the dragged thing is out of its origin, then the state is kept and
    // Poner clicked. The state kept is RutaEstado(1).
    Visor SalvaYPone(const std::function<bool()> &fuera)
    {
        Visor r;
        const QString estado = RutaEstado(1);
        RespuestaModal respuesta([&](QWidget *d) {
            auto *v = dynamic_cast<TFormVerCambios *>(d);
            ASSERT_TRUE(v);
            r.fuera = fuera();
            const QByteArray enEspera = MemoriaHorario();
            Clic(v->BSalvarEstado);
            ASSERT_TRUE(EsperaQue([&] { return QFile::exists(estado); }));
            r.igual = MemoriaHorario() == enEspera;
            r.abierto = v->isVisible();
            Clic(v->BPoner);
        });
        Arrastra();
        EXPECT_TRUE(respuesta.Hecha());
        EXPECT_EQ(visores.vistos, 1);
        return r;
    }
    // The state kept restored as the user restores it, the work since
    // dropped.
    void RecuperaEstado()
    {
        const QString estado = RutaEstado(1);
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
        RespuestaModal r([](QWidget *d) {
            auto *e = dynamic_cast<TFormEstados *>(d);
            ASSERT_TRUE(e);
            QListWidget *lista = e->ListBoxEstados;
            ASSERT_EQ(lista->count(), 1);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualItemRect(lista->item(0)).center());
            QTest::mouseClick(e->BRecuperar, Qt::LeftButton);
        });
        w->MRecuperarEstadosAnteriores->trigger();
        ASSERT_TRUE(r.Hecha());
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ArchivoDatos, estado);
    }
};

TEST_F(EstadoEnElVisor, OfADroppedSessionHoldsItAtItsOrigin)
{
    const int origen = Pila[movida].Inicio;
    const QByteArray antes = SerializaDatos();
    const Visor v = SalvaYPone([&] { return Pila[movida].Inicio == -1; });
    EXPECT_TRUE(v.fuera) << "the session was out of its origin while the viewer waited";
    EXPECT_TRUE(v.igual) << "the click changed memory";
    EXPECT_TRUE(v.abierto);
    EXPECT_EQ(Pila[movida].Inicio, destino);
    EXPECT_EQ(OcupGrup(grupo)[destino], movida);
    EXPECT_EQ(Pila[desplazada].Inicio, -1);
    EXPECT_TRUE(Leido(RutaEstado(1)) == antes) << "not the timetable before the drop";

    ASSERT_NO_FATAL_FAILURE(RecuperaEstado());
    EXPECT_EQ(Pila[movida].Inicio, origen);
    EXPECT_EQ(OcupGrup(grupo)[origen], movida);
    EXPECT_EQ(OcupGrup(grupo)[destino], desplazada);
}

TEST_F(EstadoEnElVisor, OfADroppedFreeTextHoldsItAtItsOrigin)
{
    // Two free texts of a teacher on hours without a session: the one
    // dragged onto the other deletes it, which the viewer announces.
    PulsaSoluc(m->TabProfe);
    ASSERT_EQ(m->TipoVista, kVistaProf);
    const int prof = m->RecursoActual;
    RejillaHorario *g = m->RejillaActual;
    int celdas[2] = {-1, -1};
    QPoint puntos[2];
    int n = 0;
    for (int c = 1; c <= NDias && n < 2; ++c)
        for (int f = 1; f <= NHoras && n < 2; ++f) {
            const int celda = IndiceCelda(c - 1, f + m->ConfVista->Rec.HoraDesde - 2, 0);
            if (OcupProf(prof)[celda] >= 0 || g->RectCelda(c, f).isEmpty()) continue;
            celdas[n] = celda;
            puntos[n++] = g->RectCelda(c, f).center();
        }
    ASSERT_EQ(n, 2) << "the teacher has no two free hours";
    const char *lineas[2] = {"REUNION", "GUARDIA"};
    for (int k = 0; k < 2; ++k) {
        TextoLibreRec *t = RegTextoLibre(NuevoTextoLibre());
        ASSERT_TRUE(t);
        t->Celda = std::int16_t(celdas[k]);
        t->Prof = ListaProf[prof].ID;
        t->Grup = t->Aula = IdVacio;
        std::strncpy(t->Lineas[0], lineas[k], sizeof t->Lineas[0] - 1);
    }
    RepintaVentanasSoluc();
    QApplication::processEvents();
    // What stands at a cell of the teacher: the first line of its text.
    auto texto = [&](int celda) {
        const int k = BuscaTextoLibre(celda / CeldasDia(), celda % CeldasDia(), ListaProf, prof);
        return k < 0 ? QString() : QString::fromLatin1(RegTextoLibre(k)->Lineas[0]);
    };
    const QByteArray antes = SerializaDatos();
    desde = puntos[0];
    hasta = puntos[1];
    const Visor v = SalvaYPone([&] { return texto(celdas[0]).isEmpty(); });
    EXPECT_TRUE(v.fuera) << "the text was out of its origin while the viewer waited";
    EXPECT_TRUE(v.igual) << "the click changed memory";
    EXPECT_TRUE(v.abierto);
    EXPECT_EQ(texto(celdas[0]), QString());
    EXPECT_EQ(texto(celdas[1]), QStringLiteral("REUNION"));
    EXPECT_TRUE(Leido(RutaEstado(1)) == antes) << "not the timetable before the drop";

    ASSERT_NO_FATAL_FAILURE(RecuperaEstado());
    EXPECT_EQ(texto(celdas[0]), QStringLiteral("REUNION"));
    EXPECT_EQ(texto(celdas[1]), QStringLiteral("GUARDIA"));
}

// "Mostrar Cambios" while the generator moves the session chosen: its
// proposals are browsed with the ring out of its slot. A state kept then
// holds the ring in its slot, as the user saw it; the click leaves memory
// as it found it, and Poner still applies the proposal shown.
TEST_F(EstadoEnElVisor, OfARunsProposalsHoldsTheRingMovedInItsSlot)
{
    const int origen = Pila[movida].Inicio;
    QWidget *rejilla = m->RejillaActual->viewport();
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, EnVentana(rejilla, desde));
    QApplication::processEvents();
    const QString estado = RutaEstado(1);
    int s = -1, modo = 0;
    bool fuera = false, igual = false, abierto = false;
    std::optional<AtiendeModales> espera;
    espera.emplace([&](QWidget *d) {
        auto *v = dynamic_cast<TFormVerCambios *>(d);
        if (!v || s >= 0) return false;
        [&] {
            s = SesionActualGen;
            modo = v->Modo();
            fuera = SesionEnUso(s) && Pila[s].Inicio == -1;
            const QByteArray enEspera = MemoriaHorario();
            Clic(v->BSalvarEstado);
            ASSERT_TRUE(EsperaQue([&] { return QFile::exists(estado); }));
            igual = MemoriaHorario() == enEspera;
            abierto = v->isVisible();
            Clic(v->BPoner);
        }();
        return true;
    });
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        RespuestaModal r([&](QWidget *d) {
            auto *g = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(g);
            g->CBGenAvanzada->setChecked(true);
            g->MarcaEleccion(kNodoMostrarCambios, 1);
            Clic(g->BGenerar);
            if (g->isVisible()) g->BSalir->click();
        });
        m->MMoverGenerar->trigger();
        EXPECT_TRUE(r.Hecha());
    }
    espera.reset();
    MostrarCambios = 0;
    Avanzada = 0;
    ASSERT_GE(s, 0) << "no proposals shown";
    EXPECT_EQ(modo, 2);
    EXPECT_TRUE(fuera) << "the ring was out of its slot while the proposals were browsed";
    EXPECT_TRUE(igual) << "the click changed memory";
    EXPECT_TRUE(abierto);
    const int nuevo = Pila[s].Inicio;
    EXPECT_GE(nuevo, 0) << "the proposal applied";
    EXPECT_NE(nuevo, origen);

    ASSERT_NO_FATAL_FAILURE(RecuperaEstado());
    EXPECT_EQ(Pila[s].Inicio, origen);
}

} // namespace
