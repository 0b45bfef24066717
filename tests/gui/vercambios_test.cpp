// The changes viewer over a generated timetable: a manual move diagnosed
// and answered in the window, the proposals of a run browsed, the
// timetables of the resources touched painted and laid out.
#include "bench/escuela/escuela.h"
#include "dialogs/generar.h"
#include "dialogs/vercambios.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/generar.h"
#include "engine/propuestas.h"
#include "engine/regenera.h"
#include "engine/valora.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "ui/lienzo.h"
#include "ui/rejilladibujo.h"

#include "support/desde_cero.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/modelo_vacio.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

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

} // namespace
