// The moves by hand of a solution window on a generated school with
// connections and blocks, each through its own road (a drag, Cortar and
// Pegar, Permutar, Intercambiar, the session panel's Quitar and Poner) and
// each answer of the changes viewer: "No poner" leaves the timetable as it
// was, "Poner" puts the moved rings where the user said and leaves the
// displaced ones unplaced, "Poner desplazadas (Generar)" does the same and
// then places every displaced ring or stops on it with "NO PUEDO COLOCAR",
// the moved rings held where they were put. After each, the data set is
// saved and opened again: the file holds what memory held.

#include "datos_abiertos.h"

#include "dialogs/generar.h"
#include "dialogs/intercambiar.h"
#include "dialogs/vercambios.h"
#include "engine/generar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "solution/infosesion.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/movimientos_escuela.h"
#include "support/sesiones_archivo.h"
#include "ui/busqueda.h"

#include <map>
#include <optional>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <set>
#include <tuple>
#include <vector>

namespace {

enum class Movimiento { Arrastre, Pegar, Permutar, Intercambiar, PanelSesion };
enum class Respuesta { Poner, NoPoner, PonerDesplazadas };

struct Caso
{
    Movimiento movimiento;
    Respuesta respuesta;
    const char *nombre;
    int potencia = 1; // of the run of "Poner desplazadas"
};

// The placed sessions of the timetable as a data file holds them: entry,
// start, length and the fixed and marked flags; the unplaced ones with
// start -1.
using Horario = std::multiset<std::tuple<int, int, int, int>>;

Horario HorarioActual()
{
    Horario h;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (TieneAsig(Pila[i])) h.insert({Pila[i].Asig, Pila[i].Inicio, Pila[i].Duracion, Pila[i].Flags & 3});
    return h;
}

struct Estado
{
    std::int32_t inicio;
    std::uint8_t flags;
    bool operator==(const Estado &) const = default;
};

std::vector<Estado> Sesiones()
{
    std::vector<Estado> v;
    for (int i = 0; i <= UltimaSesion; ++i)
        v.push_back({Pila[i].Inicio, std::uint8_t(Pila[i].Flags & 3)});
    return v;
}

class MovimientosEscuela : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        automatico_ = ReorganizarAutomat;
        ReorganizarAutomat = 0;
        AbreEscuela(escuela::Perfil::Pequeno);
        ASSERT_NO_FATAL_FAILURE(Ventana());
    }
    void TearDown() override
    {
        ReorganizarAutomat = automatico_;
        DatosAbiertos::TearDown();
    }

    void Ventana()
    {
        // Every hour of the week in the timetables, and the solution panel
        // high enough for them.
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupo, &ConfCeldaAula})
            c->Rec.HoraHasta = NHoras;
        w->PonAltoPanelSol(640);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        PulsaSoluc(m->TabGrupo);
        ASSERT_EQ(m->TipoVista, kVistaGrup);
        ASSERT_EQ(m->RejillaActual->FilasVisibles(), NHoras);
    }

    // Group g's timetable in front.
    void MuestraGrupo(int g)
    {
        ASSERT_TRUE(m->wwSearchDialogGrup->Localiza(plat::DesdeAnsi(ListaGrup[g].ABREV)));
        QApplication::processEvents();
        ASSERT_EQ(m->RecursoActual, g);
    }
    // The middle of the cell of half-slot `celda` of the timetable in front,
    // and the grid's column and row of it.
    QPoint Punto(int celda) const
    {
        const QRect r = m->RejillaActual->RectCelda(Columna(celda), Fila(celda));
        EXPECT_FALSE(r.isEmpty()) << "cell " << celda << " in sight";
        return r.center();
    }
    static int Columna(int celda) { return celda / CeldasDia() + 1; }
    int Fila(int celda) const { return celda % CeldasDia() / 2 - m->ConfVista->Rec.HoraDesde + 2; }
    QWidget *Vista() const { return m->RejillaActual->viewport(); }
    void Clic(int celda)
    {
        QTest::mouseClick(Vista(), Qt::LeftButton, {}, Punto(celda));
        QApplication::processEvents();
    }
    // The cell made the grid's current one, and an item of its popup.
    void Orden(int celda, QAction *a)
    {
        m->RejillaActual->PonCelda(Columna(celda), Fila(celda));
        ClicDerecho(Vista(), Punto(celda));
        EligeDelMenu(m->PopupMenuSol, a);
    }
    // The permutation dialog answered with one of its buttons.
    void Permuta(int celda, QPushButton *TFormPermutar::*boton)
    {
        RespuestaModal r([boton](QWidget *w) {
            auto *d = dynamic_cast<TFormPermutar *>(w);
            ASSERT_TRUE(d);
            (d->*boton)->click();
        });
        Orden(celda, m->MPermutar);
    }

    TMarcoSoluc *m = nullptr;
    std::uint8_t automatico_ = 0;
};

class MovimientosAMano : public MovimientosEscuela, public ::testing::WithParamInterface<Caso>
{
protected:
    // The changes viewer answered as the case says when `accion` opens it;
    // after "Poner desplazadas" the generation dialog runs at the case's
    // power to its end, Generar pressed again after every stop, and Salir.
    void Responde(const std::function<void()> &accion)
    {
        const Respuesta respuesta = GetParam().respuesta;
        std::optional<RespuestaModal> generar;
        RespuestaModal r([&](QWidget *w) {
            auto *v = dynamic_cast<TFormVerCambios *>(w);
            ASSERT_TRUE(v);
            ASSERT_TRUE(v->BPoner->isVisible()) << "a move that can be made";
            if (respuesta == Respuesta::NoPoner) {
                v->BNoPoner->click();
                return;
            }
            if (respuesta == Respuesta::Poner) {
                v->BPoner->click();
                return;
            }
            generar.emplace([this](QWidget *w2) {
                auto *d = dynamic_cast<TFormGenerar *>(w2);
                ASSERT_TRUE(d);
                // The move made, the run not yet begun.
                Hecho();
                d->TrackBarPotencia->setValue(GetParam().potencia);
                d->BGenerar->click();
                for (int k = 0; k < 50 && d->BGenerar->isVisible(); ++k) {
                    if (d->labTextoGen->text().contains(QStringLiteral("NO PUEDO COLOCAR"))) ++paradas;
                    d->BGenerar->click();
                }
                final = d->labTextoGen->text();
                d->BSalir->click();
            });
            v->BPonerDesplazadas->click();
        });
        InteraccionGuionada ui;
        accion();
        EXPECT_TRUE(r.Hecha());
    }

    // The move made (before any run): the sessions as they stand, and what
    // each is to the move, by the stack as it stands: a member of a ring
    // moved (where its ring start puts it), of a ring listed as displaced,
    // or neither.
    void Hecho()
    {
        hecho = Sesiones();
        epoca = EpocaSolucion;
        esperado.assign(hecho.size(), -2);
        listada.assign(hecho.size(), false);
        for (int i = 0; i < int(hecho.size()); ++i) {
            for (const auto &[s, destino] : movidas)
                if (EstanConectadas(s, i)) esperado[std::size_t(i)] = InicioMiembro(Pila[i], destino);
            for (std::int32_t d : Desplazadas)
                if (d >= 0 && EstanConectadas(d, i)) listada[std::size_t(i)] = true;
        }
    }

    // What the case's move takes: the ring of each session to the ring
    // start given.
    std::vector<std::pair<int, int>> movidas;
    std::vector<Estado> antes, hecho;
    std::vector<int> esperado;
    std::vector<bool> listada;
    std::uint32_t epoca = 0;
    int paradas = 0;
    QString final;

    // The move of the case, up to the viewer's answer and what follows it.
    void Mueve()
    {
        using namespace movimientos;
        switch (GetParam().movimiento) {
        case Movimiento::Arrastre: {
            // A lone session onto the hour of a ring of a connection.
            const SobreConexion c = BuscaSobreConexion();
            ASSERT_GE(c.sesion, 0) << "a lone session of a group of a connection";
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(c.grupo));
            movidas = {{c.sesion, c.destino}};
            antes = Sesiones();
            const QPoint desde = Punto(Pila[c.sesion].Inicio), hasta = Punto(c.destino);
            Responde([&] {
                QTest::mousePress(Vista(), Qt::LeftButton, {}, desde);
                QTest::mouseMove(Vista(), hasta);
                QTest::mouseRelease(Vista(), Qt::LeftButton, {}, hasta);
                QApplication::processEvents();
            });
            break;
        }
        case Movimiento::Pegar: {
            // A block of two hours cut, and pasted onto another lesson of
            // its group on another day.
            const Bloque b = BuscaBloque();
            ASSERT_GE(b.bloque, 0) << "a block of two hours";
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(b.grupo));
            movidas = {{b.bloque, b.destino}};
            Orden(InicioAnillo(Pila[b.bloque]), m->MQuitar);
            ASSERT_EQ(Pila[b.bloque].Inicio, -1) << "cut";
            antes = Sesiones();
            Responde([&] { Orden(b.destino, m->MPoner); });
            break;
        }
        case Movimiento::Permutar:
        case Movimiento::Intercambiar: {
            // Two lessons of a group swapped; the teacher of the first is
            // busy with another group where the second stands.
            const Cruce c = BuscaCruce();
            ASSERT_GE(c.x, 0) << "two lessons to swap";
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(c.grupo));
            const int X = Pila[c.x].Inicio, Y = Pila[c.y].Inicio;
            movidas = {{c.x, Y}, {c.y, X}};
            antes = Sesiones();
            if (GetParam().movimiento == Movimiento::Permutar) {
                Permuta(X, &TFormPermutar::BMarcar);
                Permuta(Y, &TFormPermutar::BMarcar);
                Responde([&] { Permuta(X, &TFormPermutar::BPermutar); });
            } else {
                Responde([&] {
                    RespuestaModal r([&](QWidget *w) {
                        auto *d = dynamic_cast<TFormIntercambiar *>(w);
                        ASSERT_TRUE(d);
                        d->EdDia1->setValue(X / CeldasDia() + 1);
                        d->EdHora1->setValue(X % CeldasDia() / 2 + 1);
                        d->EdDia2->setValue(Y / CeldasDia() + 1);
                        d->EdHora2->setValue(Y % CeldasDia() / 2 + 1);
                        d->BOKdh->click();
                    });
                    Orden(X, m->MIntercambiar);
                });
            }
            break;
        }
        case Movimiento::PanelSesion: {
            // A lesson taken out with the panel's Quitar and put with its
            // Poner on another lesson of its group.
            const Cruce c = BuscaCruce();
            ASSERT_GE(c.x, 0) << "two lessons";
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(c.grupo));
            const int X = Pila[c.x].Inicio, Y = Pila[c.y].Inicio;
            movidas = {{c.x, Y}};
            Clic(X);
            ASSERT_TRUE(FormInfoSesion);
            FormInfoSesion->BQuitar->click();
            QApplication::processEvents();
            ASSERT_EQ(Pila[c.x].Inicio, -1) << "taken out";
            antes = Sesiones();
            Clic(Y);
            Responde([&] { FormInfoSesion->BPoner->click(); });
            break;
        }
        }
    }
};

// The viewer's answer, checked on the timetable in memory and on the file
// saved and read again.
TEST_P(MovimientosAMano, TheMoveEndsAsTheAnswerSaysAndTheFileHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(Mueve());
    ASSERT_FALSE(antes.empty());
    const Respuesta respuesta = GetParam().respuesta;
    if (respuesta == Respuesta::NoPoner) {
        EXPECT_EQ(Sesiones(), antes) << "as it was";
    } else {
        if (respuesta == Respuesta::Poner) Hecho();
        // What the move itself leaves: the moved rings at their starts, the
        // rings listed as displaced unplaced, every other session as it was.
        ASSERT_EQ(hecho.size(), antes.size());
        int listadas = 0;
        for (std::size_t i = 0; i < antes.size(); ++i) {
            if (esperado[i] != -2) {
                EXPECT_EQ(hecho[i].inicio, esperado[i]) << "moved " << i;
            } else if (listada[i]) {
                ++listadas;
                EXPECT_EQ(hecho[i].inicio, -1) << "displaced " << i;
            } else {
                EXPECT_EQ(hecho[i], antes[i]) << "session " << i;
            }
        }
        EXPECT_GT(listadas, 0) << "the move displaced a ring";
    }
    if (respuesta == Respuesta::PonerDesplazadas) {
        // The run, which rebuilt the stack: the moved rings where the user
        // put them, every displaced ring placed or a stop on it; at power 1
        // (the search moves no ring to make room) nothing else changed,
        // above it every other ring placed or unplaced as it was.
        EXPECT_TRUE(final.contains(QStringLiteral("F I N"))) << final.toStdString();
        int sinColocar = 0;
        for (int i = 0; i < int(hecho.size()); ++i) {
            const int k = SesionSeguida(i, epoca);
            if (k < 0) {
                EXPECT_FALSE(TieneAsig(Pila[i])) << "session " << i << " lost";
                continue;
            }
            const Estado ahora{Pila[k].Inicio, std::uint8_t(Pila[k].Flags & 3)};
            const Estado &a = hecho[std::size_t(i)];
            if (listada[std::size_t(i)]) {
                sinColocar += ahora.inicio == -1;
            } else if (esperado[std::size_t(i)] != -2 || GetParam().potencia == 1) {
                EXPECT_EQ(ahora, a) << "session " << i << " now " << k;
            } else {
                EXPECT_EQ(ahora.inicio >= 0, a.inicio >= 0) << "session " << i << " now " << k;
                EXPECT_EQ(ahora.flags, a.flags) << "session " << i << " now " << k;
            }
        }
        EXPECT_EQ(sinColocar > 0, paradas > 0) << sinColocar << " unplaced, " << paradas << " stops";
    }
    // The file: saved, opened again, the same timetable.
    const Horario enMemoria = HorarioActual();
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    EXPECT_EQ(DatosModificados, 0);
    CompruebaSesionesGuardadas(ArchivoDatos);
    ASSERT_NO_FATAL_FAILURE(AbreArchivo(ArchivoDatos));
    EXPECT_EQ(HorarioActual(), enMemoria);
}

// A lesson dragged onto an hour of another day where its group, teacher and
// room are free but the teacher would rather not teach: the viewer says so,
// and nothing is displaced. "Poner desplazadas" makes the move, and the
// generation dialog's Generar says at once that there is nothing to place,
// with Generar and Salir to choose from, and writes no end-of-run copy.
TEST_F(MovimientosEscuela, PonerDesplazadasWithNothingDisplacedSaysSoAndIdles)
{
    const int dia = CeldasDia();
    auto libre = [](const std::int32_t *o, int c) { return o && o[c] == -1 && o[c + 1] == -1; };
    int s = -1, destino = -1;
    for (int i = 0; i <= UltimaSesion && s < 0; ++i) {
        if (!movimientos::Sola(i) || Pila[i].Duracion != 2) continue;
        const SesionRec &x = Pila[i];
        for (int c = 0; c + 1 < NDias * dia && destino < 0; c += 2)
            if (c / dia != x.Inicio / dia && libre(OcupGrup(x.Grup), c) && libre(OcupProf(x.Prof), c) &&
                libre(OcupAula(x.Aula), c)) {
                s = i;
                destino = c;
            }
    }
    ASSERT_GE(s, 0) << "a lesson and a free hour";
    const SesionRec &x = Pila[s];
    const int grupo = x.Grup, asig = x.Asig;
    for (int k : {destino, destino + 1}) {
        ListaGrup[x.Grup].CUAD[k] = ListaAula[x.Aula].CUAD[k] = ListaAsig[x.Asig].CUAD[k] = '.';
        ListaProf[x.Prof].CUAD[k] = 'p';
    }
    ASSERT_NO_FATAL_FAILURE(MuestraGrupo(x.Grup));
    const QPoint desde = Punto(x.Inicio), hasta = Punto(destino);
    std::optional<RespuestaModal> generar;
    QString texto;
    bool generarVisible = false, salirVisible = false, pararVisible = true, saltarVisible = true;
    bool desplaza = true;
    RespuestaModal r([&](QWidget *w) {
        auto *v = dynamic_cast<TFormVerCambios *>(w);
        ASSERT_TRUE(v);
        desplaza = Desplazadas[0] != -1;
        generar.emplace([&](QWidget *w2) {
            auto *d = dynamic_cast<TFormGenerar *>(w2);
            ASSERT_TRUE(d);
            d->BGenerar->click();
            QApplication::processEvents();
            texto = d->labTextoGen->text();
            generarVisible = d->BGenerar->isVisible();
            salirVisible = d->BSalir->isVisible();
            pararVisible = d->BParar->isVisible();
            saltarVisible = d->BSigSes->isVisible();
            GuardaCaptura(d, QStringLiteral("FormGenerar_nada_que_colocar"));
            d->BSalir->click();
        });
        v->BPonerDesplazadas->click();
    });
    {
        InteraccionGuionada ui;
        QTest::mousePress(Vista(), Qt::LeftButton, {}, desde);
        QTest::mouseMove(Vista(), hasta);
        QTest::mouseRelease(Vista(), Qt::LeftButton, {}, hasta);
        QApplication::processEvents();
    }
    EXPECT_TRUE(r.Hecha());
    EXPECT_FALSE(desplaza) << "nothing displaced";
    EXPECT_TRUE(texto.contains(QStringLiteral("NADA QUE COLOCAR"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("No hay sesiones desplazadas sin colocar.")))
        << texto.toStdString();
    EXPECT_TRUE(generarVisible);
    EXPECT_TRUE(salirVisible);
    EXPECT_FALSE(pararVisible);
    EXPECT_FALSE(saltarVisible);
    // The run's Generar rebuilt the stack: the lesson is found by its cell.
    const std::int32_t alli = OcupGrup(grupo)[destino];
    ASSERT_GE(alli, 0) << "the move made";
    EXPECT_EQ(Pila[alli].Asig, asig);
    EXPECT_EQ(Pila[alli].Inicio, destino);
    EXPECT_FALSE(QFileInfo::exists(ArchivoRespaldo())) << "no end-of-run copy";
}

const Caso kCasos[] = {
    {Movimiento::Arrastre, Respuesta::Poner, "ArrastrePoner"},
    {Movimiento::Arrastre, Respuesta::NoPoner, "ArrastreNoPoner"},
    {Movimiento::Arrastre, Respuesta::PonerDesplazadas, "ArrastrePonerDesplazadas"},
    {Movimiento::Pegar, Respuesta::Poner, "PegarPoner"},
    {Movimiento::Pegar, Respuesta::NoPoner, "PegarNoPoner"},
    {Movimiento::Pegar, Respuesta::PonerDesplazadas, "PegarPonerDesplazadas"},
    {Movimiento::Permutar, Respuesta::Poner, "PermutarPoner"},
    {Movimiento::Permutar, Respuesta::NoPoner, "PermutarNoPoner"},
    {Movimiento::Permutar, Respuesta::PonerDesplazadas, "PermutarPonerDesplazadas"},
    {Movimiento::Intercambiar, Respuesta::Poner, "IntercambiarPoner"},
    {Movimiento::Intercambiar, Respuesta::NoPoner, "IntercambiarNoPoner"},
    {Movimiento::Intercambiar, Respuesta::PonerDesplazadas, "IntercambiarPonerDesplazadas"},
    {Movimiento::PanelSesion, Respuesta::Poner, "PanelPoner"},
    {Movimiento::PanelSesion, Respuesta::NoPoner, "PanelNoPoner"},
    {Movimiento::PanelSesion, Respuesta::PonerDesplazadas, "PanelPonerDesplazadas"},
    {Movimiento::Arrastre, Respuesta::PonerDesplazadas, "ArrastrePonerDesplazadasPotencia3", 3},
    {Movimiento::Pegar, Respuesta::PonerDesplazadas, "PegarPonerDesplazadasPotencia3", 3},
    {Movimiento::Permutar, Respuesta::PonerDesplazadas, "PermutarPonerDesplazadasPotencia3", 3},
    {Movimiento::Intercambiar, Respuesta::PonerDesplazadas, "IntercambiarPonerDesplazadasPotencia3", 3},
    {Movimiento::PanelSesion, Respuesta::PonerDesplazadas, "PanelPonerDesplazadasPotencia3", 3},
};

INSTANTIATE_TEST_SUITE_P(Movimientos, MovimientosAMano, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

} // namespace
