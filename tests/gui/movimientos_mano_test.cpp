// The moves by hand of a solution window on a generated school with
// connections and blocks, some of its rings marked, each through its own
// road (a drag, Cortar and Pegar, Permutar, Intercambiar, the session
// panel's Quitar and Poner) and each answer of the changes viewer: "No
// poner" leaves the timetable as it was, "Poner" puts the moved rings where
// the user said and leaves the displaced ones unplaced, "Poner desplazadas
// (Generar)" does the same and then places every displaced ring or stops on
// it with "NO PUEDO COLOCAR", the moved rings held where they were put; a
// ring left where it was keeps its mark, a ring moved loses it. And every
// act on a school of the test's own whose connection of several groups has
// two-hour members without a group or a teacher: a move that would carry
// any member past the end of its day is impossible, one across a break
// warns of every member, and the acts that put rings back where they were
// keep their flags. After each, the data set is saved and opened again: the
// file holds what memory held, and no session runs past its day.

#include "datos_abiertos.h"
#include "escuela_propia.h"

#include "core/tablas_datos.h"
#include "dialogs/generar.h"
#include "dialogs/intercambiar.h"
#include "dialogs/vercambios.h"
#include "engine/claves.h"
#include "engine/cuadros.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "engine/tablasrun.h"
#include "platform/codepage.h"
#include "solution/infosesion.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/movimientos_escuela.h"
#include "support/revision_horario.h"
#include "support/sesiones_archivo.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"

#include <map>
#include <optional>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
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
        ASSERT_NO_FATAL_FAILURE(Abre());
        ASSERT_NO_FATAL_FAILURE(Ventana());
    }
    // The generated school, every third ring marked.
    virtual void Abre()
    {
        AbreEscuela(escuela::Perfil::Pequeno, [] {
            std::set<int> anillos;
            for (int i = 0; i <= UltimaSesion; ++i)
                if (TieneAsig(Pila[i]) && Pila[i].Inicio >= 0) anillos.insert(MenorDelAnillo(i));
            int k = 0;
            for (int a : anillos)
                if (k++ % 3 == 0)
                    RecorreAnillo(a, [](int, SesionRec &m) {
                        if (TieneAsig(m)) m.Flags = kMarcada;
                        return true;
                    });
        });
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
        // above it every other ring placed or unplaced as it was, marked as
        // it was where it stands as it stood, unmarked where the run moved
        // it.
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
                EXPECT_EQ(ahora.flags, ahora.inicio == a.inicio ? a.flags : 0) << "session " << i << " now " << k;
            }
        }
        EXPECT_EQ(sinColocar > 0, paradas > 0) << sinColocar << " unplaced, " << paradas << " stops";
    }
    // The file: saved, opened again, the same timetable.
    const HorarioSesiones enMemoria = HorarioEnMemoria();
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    EXPECT_EQ(DatosModificados, 0);
    CompruebaSesionesGuardadas(ArchivoDatos);
    ASSERT_NO_FATAL_FAILURE(AbreArchivo(ArchivoDatos));
    EXPECT_EQ(HorarioEnMemoria(), enMemoria);
    EXPECT_EQ(Indebido(RevisaHorario()), "");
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

// ---------------------------------------------------------------------------
// A school of the test's own

// Five days of six hours, a break after the third. Connection 5 joins two
// hours of 1B, of 2A and of no group (BIO, CARLOS). The flexible
// connection 7 puts an hour of REL of 1A beside two hours of TUT, of no
// group, no teacher and no room: nothing of 2A. FIS of 1B is one lesson of
// three hours, EF of 1A one of two. MUS of 1A and DIB of 2A are the only
// lessons of their teachers; room A5 is used by no one.
// The entries of the school by their place.
enum : int { kMus1A = 3, kMat1B = 4, kDib2A = 9, kRel = 13, kTut = 14 };

void EscuelaConexiones()
{
    SemanaPropia(5, 6, {3});
    MaxHoras = 6;
    MinHoras = 0;
    MediasHoras = SesionesEnMitad = 0;
    ProfIndet = AulaIndet = MacrosPref = PrGrAs = NoNuevosNombres = 0;
    ConexFlex = 1;
    const char *const nombres[][2] = {{"MAT", "Matemáticas"}, {"LEN", "Lengua"},   {"FIS", "Física"},
                                      {"EF", "Educación física"}, {"HIS", "Historia"}, {"REL", "Religión"},
                                      {"ETI", "Ética"},          {"BIO", "Biología"}, {"TUT", "Tutoría"},
                                      {"MUS", "Música"},          {"DIB", "Dibujo"},   {"LAT", "Latín"}};
    NombresAsig(nombres, 1);
    const char *const profes[][3] = {{"ANA", "Ana Gil", "CIENCIAS"},   {"BEA", "Bea Lara", "LETRAS"},
                                     {"CARLOS", "Carlos Peña", "CIENCIAS"}, {"DAVID", "David Soto", "LETRAS"},
                                     {"EVA", "Eva Ruiz", "LETRAS"},   {"FELIX", "Félix Mora", "EF"},
                                     {"GEMA", "Gema Sanz", "MÚSICA"},  {"HANS", "Hans Vidal", "DIBUJO"}};
    Profesores(profes, 6, 0);
    const char *const grupos[][4] = {{"1A", "1", "A", "1º A"}, {"1B", "1", "B", "1º B"}, {"2A", "2", "A", "2º A"}};
    Grupos(grupos, "ESO", 30);
    const char *const aulas[][3] = {{"A1", "Aula 1", "A"}, {"A2", "Aula 2", "A"}, {"A3", "Aula 3", "A"},
                                    {"LAB", "Laboratorio", "A"}, {"A4", "Aula 4", "A"}, {"GIM", "Gimnasio", "A"},
                                    {"A5", "Aula 5", "A"}};
    Aulas(aulas, 30);
    const EntradaPropia entradas[] = {
        {"MAT", "1A", "ANA", "A1", "", "4", "1111", 25, 0},   {"LEN", "1A", "BEA", "A1", "", "3", "111", 25, 0},
        {"EF", "1A", "FELIX", "GIM", "", "2", "2", 25, 0},    {"MUS", "1A", "GEMA", "A1", "", "2", "11", 25, 0},
        {"MAT", "1B", "ANA", "A2", "", "4", "1111", 25, 0},   {"LEN", "1B", "BEA", "A2", "", "3", "111", 25, 0},
        {"FIS", "1B", "CARLOS", "LAB", "", "3", "3", 25, 0},  {"MAT", "2A", "DAVID", "A3", "", "4", "1111", 25, 0},
        {"HIS", "2A", "EVA", "A3", "", "3", "111", 25, 0},    {"DIB", "2A", "HANS", "A3", "", "2", "11", 25, 0},
        {"ETI", "1B", "EVA", "A2", "", "2", "2", 10, 5},      {"LAT", "2A", "FELIX", "A3", "", "2", "2", 10, 5},
        {"BIO", "", "CARLOS", "LAB", "", "2", "2", 10, 5},    {"REL", "1A", "DAVID", "A1", "", "1", "1", 10, 0},
        {"TUT", "", "", "", "", "2", "2", 10, 0},
    };
    Entradas(entradas);
    for (const auto &[e, nivel] : {std::pair{kRel, 1}, std::pair{kTut, 2}}) {
        AsigRec &x = *RegAsig(e);
        x.NCONFLEX = 7;
        x.NIVELCON = std::int16_t(nivel);
        Pon(x.SESICON, e == kRel ? "1" : "2");
    }
    DatosCargados = 1;
}


// The first session of entry e, or -1.
int DeEntrada(int e, int k = 0)
{
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Asig == e && Pila[i].Parte == 0 && k-- == 0) return i;
    return -1;
}

enum class Acto { Arrastre, Pegar, Permutar, IntercambiarBandas, IntercambiarProfesores, PanelPoner, PanelReasignar };
// What the act must end in: impossible (a member past its day), a warning
// of every member across the break, or the rings put back where they were.
enum class Espera { Imposible, SobreCorte, EnSuSitio };
// Where the connection is taken: the last hour of Tuesday, or its third
// hour, before the break.
enum class Destino { UltimaHora, AntesDelCorte, Ninguno };

struct CasoConexion
{
    Acto acto;
    Destino destino;
    Espera espera;
    const char *nombre;
};

class MovimientosConexion : public MovimientosEscuela, public ::testing::WithParamInterface<CasoConexion>
{
protected:
    // The school laid out by hand: the flexible connection from Monday's
    // second hour, a lesson of MAT of 1B on Tuesday's last hour, then every
    // other ring at the first start of the week, from a day of its own (two
    // days on from the session before), where it fits within its day and
    // block and meets nothing. The flexible connection, a lesson of MUS and
    // the lesson of MAT of 1B marked, a lesson of DIB fixed.
    void Abre() override
    {
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
            ui.PermiteOtras(true);
            EscuelaConexiones();
            ASSERT_TRUE(ApilaPropia());
        }
        const int dia = CeldasDia();
        rel = DeEntrada(kRel);
        ASSERT_GE(rel, 0);
        ASSERT_EQ(PonSesion(rel, 2), 1);
        const int mat = DeEntrada(kMat1B);
        ASSERT_EQ(PonSesion(mat, dia + 10), 1);
        const CortesDia cortes;
        for (int i = UltimaSesion; i >= 0; --i) {
            if (!TieneAsig(Pila[i]) || Pila[i].Inicio >= 0) continue;
            // Every other day, so that the lessons of an entry alternate.
            const int desde = Pila[i].Asig + 2 * i;
            bool puesta = false;
            for (int k = 0; k < CeldasUsadas() && !puesta; k += 2) {
                const int c = (desde * dia + k) % CeldasUsadas() / 2 * 2;
                const SesionRec &x = Pila[PrimeraDeAnillo(i)];
                if (MiembroFueraDeDia(i, c) >= 0 || cortes.Cruza(c % dia, LargoMiembro(x))) continue;
                puesta = PonSesion(i, c) == 1;
            }
            ASSERT_TRUE(puesta) << "session " << i;
        }
        auto bandera = [](int s, std::uint8_t f) {
            RecorreAnillo(s, [f](int, SesionRec &m) {
                if (TieneAsig(m)) m.Flags = f;
                return true;
            });
        };
        bandera(rel, kMarcada);
        bandera(mat, kMarcada);
        bandera(DeEntrada(kMus1A), kMarcada);
        bandera(DeEntrada(kDib2A), kFijada);
        HaySolucion = 1;
        ClavesPendientes = 1;
        AbreDatos(QStringLiteral("conexiones.DAT"));
        rel = DeEntrada(kRel);
        ASSERT_GE(rel, 0);
        ASSERT_EQ(InicioAnillo(Pila[rel]), 2) << "the stack as it was laid out";
    }

    int CeldaDestino() const
    {
        const int dia = CeldasDia();
        return GetParam().destino == Destino::UltimaHora ? dia + 10 : dia + 4;
    }

    // The changes viewer answered No poner, with what it showed, when `accion` opens it.
    void NoPoner(const std::function<void()> &accion)
    {
        RespuestaModal r([this](QWidget *w) {
            auto *v = dynamic_cast<TFormVerCambios *>(w);
            ASSERT_TRUE(v);
            poner = v->BPoner->isVisible();
            for (int k = 0; k < v->ListBox->count(); ++k)
                lineas << v->ListBox->item(k)->text();
            GuardaCaptura(v, QStringLiteral("Cambios_") + QLatin1String(GetParam().nombre));
            v->BNoPoner->click();
        });
        InteraccionGuionada ui;
        accion();
        EXPECT_TRUE(r.Hecha());
    }
    // `accion` with no changes viewer expected: if one shows, it is
    // answered Poner and counted.
    void SinVisor(const std::function<void()> &accion)
    {
        const AtiendeModales vigia([this](QWidget *m) {
            auto *v = dynamic_cast<TFormVerCambios *>(m);
            if (!v) return false;
            ++visores;
            for (int k = 0; k < v->ListBox->count(); ++k)
                lineas << v->ListBox->item(k)->text();
            v->BPoner->click();
            return true;
        });
        InteraccionGuionada ui;
        accion();
    }
    void Intercambia(int celda, const std::function<void(TFormIntercambiar *)> &rellena)
    {
        RespuestaModal r([&](QWidget *w) {
            auto *d = dynamic_cast<TFormIntercambiar *>(w);
            ASSERT_TRUE(d);
            rellena(d);
        });
        Orden(celda, m->MIntercambiar);
        EXPECT_TRUE(r.Hecha());
    }

    // The act of the case, up to the viewer's answer.
    void Actua()
    {
        const int inicio = InicioAnillo(Pila[rel]);
        const int destino = GetParam().destino == Destino::Ninguno ? -1 : CeldaDestino();
        const int dia = CeldasDia();
        switch (GetParam().acto) {
        case Acto::Arrastre:
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(0));
            antes = Sesiones();
            NoPoner([&] {
                QTest::mousePress(Vista(), Qt::LeftButton, {}, Punto(inicio));
                QTest::mouseMove(Vista(), Punto(destino));
                QTest::mouseRelease(Vista(), Qt::LeftButton, {}, Punto(destino));
                QApplication::processEvents();
            });
            break;
        case Acto::Pegar:
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(0));
            Orden(inicio, m->MQuitar);
            ASSERT_EQ(Pila[rel].Inicio, -1) << "cut";
            antes = Sesiones();
            NoPoner([&] { Orden(destino, m->MPoner); });
            break;
        case Acto::Permutar: {
            // The connection and the lesson on Tuesday's last hour of 1B.
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(0));
            Permuta(inicio, &TFormPermutar::BMarcar);
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(1));
            Permuta(destino, &TFormPermutar::BMarcar);
            antes = Sesiones();
            NoPoner([&] { Permuta(destino, &TFormPermutar::BPermutar); });
            break;
        }
        case Acto::IntercambiarBandas:
            // On the timetable of 2A, which has no member in the connection:
            // its member of no group passes the group's pattern.
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(2));
            antes = Sesiones();
            NoPoner([&] {
                Intercambia(inicio, [&](TFormIntercambiar *d) {
                    d->EdDia1->setValue(inicio / dia + 1);
                    d->EdHora1->setValue(inicio % dia / 2 + 1);
                    d->EdDia2->setValue(destino / dia + 1);
                    d->EdHora2->setValue(destino % dia / 2 + 1);
                    d->BOKdh->click();
                });
            });
            break;
        case Acto::IntercambiarProfesores:
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(0));
            antes = Sesiones();
            SinVisor([&] {
                Intercambia(inicio, [](TFormIntercambiar *d) {
                    d->PageControl->PonPaginaActiva(d->TabTextoLibre);
                    d->wwDBLookupComboDlgNomAsg1->PonTexto(QStringLiteral("MUS"));
                    d->wwDBLookupComboDlgGrupos1->PonTexto(QStringLiteral("1A"));
                    d->wwDBLookupComboDlgProfes1->PonTexto(QStringLiteral("GEMA"));
                    d->wwDBLookupComboDlgNomAsg2->PonTexto(QStringLiteral("DIB"));
                    d->wwDBLookupComboDlgGrupos2->PonTexto(QStringLiteral("2A"));
                    d->wwDBLookupComboDlgProfes2->PonTexto(QStringLiteral("HANS"));
                    d->BOKProfes->click();
                });
            });
            EXPECT_EQ(Pila[DeEntrada(kMus1A)].Prof, 7) << "HANS teaches MUS of 1A";
            break;
        case Acto::PanelPoner:
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(0));
            Clic(inicio);
            ASSERT_TRUE(FormInfoSesion);
            FormInfoSesion->BQuitar->click();
            QApplication::processEvents();
            ASSERT_EQ(Pila[rel].Inicio, -1) << "taken out";
            antes = Sesiones();
            Clic(destino);
            NoPoner([&] { FormInfoSesion->BPoner->click(); });
            break;
        case Acto::PanelReasignar: {
            // The marked lesson of MUS into the room no one uses.
            ASSERT_NO_FATAL_FAILURE(MuestraGrupo(0));
            const int mus = DeEntrada(kMus1A);
            Clic(Pila[mus].Inicio);
            ASSERT_TRUE(FormInfoSesion);
            antes = Sesiones();
            FormInfoSesion->wwDBLookupComboDlgAulasLib->PonTexto(QStringLiteral("A5"));
            SinVisor([&] { FormInfoSesion->BPoner->click(); });
            EXPECT_EQ(Pila[mus].AulaReasig, 6) << "reassigned to A5";
            break;
        }
        }
    }

    int rel = -1, visores = 0;
    bool poner = true;
    QStringList lineas;
    std::vector<Estado> antes;
};

TEST_P(MovimientosConexion, EveryMemberStaysWithinItsDayAndTheRingsLeftInPlaceKeepTheirFlags)
{
    ASSERT_NO_FATAL_FAILURE(Actua());
    const CasoConexion &c = GetParam();
    switch (c.espera) {
    case Espera::Imposible:
        EXPECT_FALSE(poner) << "only No poner";
        EXPECT_TRUE(lineas.contains(QStringLiteral("Parte de la sesión no cabe."))) << lineas.join('\n').toStdString();
        EXPECT_EQ(Sesiones(), antes) << "as it was";
        break;
    case Espera::SobreCorte: {
        EXPECT_TRUE(poner);
        // The one member across the break warned of, though it has no
        // group, no teacher and no room.
        const QStringList corte = lineas.filter(QStringLiteral("se colocará sobre un corte"));
        EXPECT_EQ(corte.size(), 1) << lineas.join('\n').toStdString();
        EXPECT_TRUE(corte.join(QString()).startsWith(QStringLiteral("TUT"))) << lineas.join('\n').toStdString();
        EXPECT_EQ(Sesiones(), antes) << "as it was";
        break;
    }
    case Espera::EnSuSitio:
        EXPECT_EQ(visores, 0) << "nothing to say, no viewer: " << lineas.join('\n').toStdString();
        EXPECT_EQ(Sesiones(), antes) << "every ring where it was, fixed or marked as it was";
        break;
    }

    // The file: saved, opened again, the same timetable, nothing past its
    // day, no ring over two days.
    const HorarioSesiones enMemoria = HorarioEnMemoria();
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    ASSERT_NO_FATAL_FAILURE(AbreArchivo(ArchivoDatos));
    EXPECT_EQ(HorarioEnMemoria(), enMemoria);
    EXPECT_EQ(Indebido(RevisaHorario()), "");
}

const CasoConexion kCasosConexion[] = {
    {Acto::Arrastre, Destino::UltimaHora, Espera::Imposible, "ArrastreUltimaHora"},
    {Acto::Arrastre, Destino::AntesDelCorte, Espera::SobreCorte, "ArrastreSobreCorte"},
    {Acto::Pegar, Destino::UltimaHora, Espera::Imposible, "PegarUltimaHora"},
    {Acto::Pegar, Destino::AntesDelCorte, Espera::SobreCorte, "PegarSobreCorte"},
    {Acto::Permutar, Destino::UltimaHora, Espera::Imposible, "PermutarUltimaHora"},
    {Acto::IntercambiarBandas, Destino::UltimaHora, Espera::Imposible, "IntercambiarBandasUltimaHora"},
    {Acto::IntercambiarBandas, Destino::AntesDelCorte, Espera::SobreCorte, "IntercambiarBandasSobreCorte"},
    {Acto::PanelPoner, Destino::UltimaHora, Espera::Imposible, "PanelPonerUltimaHora"},
    {Acto::PanelPoner, Destino::AntesDelCorte, Espera::SobreCorte, "PanelPonerSobreCorte"},
    {Acto::IntercambiarProfesores, Destino::Ninguno, Espera::EnSuSitio, "IntercambiarProfesores"},
    {Acto::PanelReasignar, Destino::Ninguno, Espera::EnSuSitio, "PanelReasignar"},
};

INSTANTIATE_TEST_SUITE_P(Conexion, MovimientosConexion, ::testing::ValuesIn(kCasosConexion),
                         [](const ::testing::TestParamInfo<CasoConexion> &i) { return std::string(i.param.nombre); });

} // namespace
