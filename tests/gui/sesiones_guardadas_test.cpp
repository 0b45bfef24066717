// A solved school whose subject entries and connections are rewritten,
// renumbered, deleted, inserted or changed, or whose teachers, groups,
// rooms, subject names, pools and department lines are deleted, by each
// road of the program that does it, the user's keys and clicks given
// through the window system's queue, then written by one of the roads that
// write the data set. The file written and the one before, read by a
// reader that knows nothing of the program's matching of sessions to
// entries (support/sesiones_archivo.h): the records name their own
// entries, as many as each entry's sessions text asks, and repeat what
// those entries and their connections' matrices say; every line the road
// did not change keeps each of its hours, and so does every line a case
// names; no session lies on an hour its entries close, nor newly on one its
// group, teacher or room closes or across the break; a session that lost its
// hour was told of, its line named, and nothing was told when none did; and
// the file opened again loses no session to the next run. A road that
// leaves data the checks refuse rebuilds nothing: every record and hour is
// written as it was, and the user is told why.

#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/instalacion.h"
#include "core/respaldo.h"
#include "dataentry/datos.h"
#include "dialogs/anadirgrupo.h"
#include "dialogs/buscar.h"
#include "dialogs/generar.h"
#include "dialogs/modifestructhorario.h"
#include "dialogs/paragen.h"
#include "engine/numerar.h"
#include "engine/regenera.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "escuela_propia.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <set>
#include <string>
#include <tuple>

namespace {

// Five days of six hours; three groups of ESO, seven teachers (two of them
// the pool of English of the first year), four rooms; seventeen entries, two
// of them in connection 5 and two taught from the pool. Each entry closes
// one hour of the week of its own, so that a session read by another
// entry's grid may land on a closed hour.
void Escuela()
{
    BorraSolucion(1);
    BorraDatos();
    HaySolucion = 0;
    SemanaPorDefecto();
    MaxHoras = 6;
    MinHoras = 0;
    MediasHoras = SesionesEnMitad = 0;
    // A break after the third hour.
    Corte1 = 3;
    Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    CalculaBloques(NHoras);
    ProfIndet = PrGrAs = 1;
    AulaIndet = MacrosPref = ConexFlex = NoNuevosNombres = 0;

    const char *const nombres[][2] = {
        {"MAT", "Matemáticas"}, {"LEN", "Lengua"},          {"ING", "Inglés"}, {"FIS", "Física"},
        {"HIS", "Historia"},    {"EF", "Educación física"}, {"MUS", "Música"}, {"TEC", "Tecnología"}};
    NombresAsig(nombres, 0);
    const char *const profes[][3] = {
        {"ANA", "Ana Ortiz", "CIENCIAS"},      {"BEA", "Beatriz Lara", "LETRAS"},
        {"CARLOS", "Carlos Peña", "CIENCIAS"}, {"DAVID", "David Soto", "LETRAS"},
        {"ELENA", "Elena Ríos", "EF"},         {"FRAN", "Francisco Gil", "IDIOMAS"},
        {"GLORIA", "Gloria Sanz", "IDIOMAS"}};
    Profesores(profes, 6, 0);
    const char *const grupos[][4] = {
        {"1A", "1", "A", "1º ESO A"}, {"1B", "1", "B", "1º ESO B"}, {"2A", "2", "A", "2º ESO A"}};
    Grupos(grupos, "ESO", 30);
    const char *const aulas[][3] = {
        {"A1", "Aula 1", "A"}, {"A2", "Aula 2", "A"}, {"A3", "Aula 3", "A"}, {"LAB", "Laboratorio", "B"}};
    Aulas(aulas, 30);

    const EntradaPropia entradas[] = {
        {"MAT", "1A", "ANA", "A1", "", "4", "1111", 25, 0},
        {"LEN", "1A", "BEA", "A1", "", "4", "1111", 25, 0},
        {"ING", "1A", "*", "A1", "", "3", "111", 25, 0},
        {"FIS", "1A", "CARLOS", "LAB", "", "3", "21", 25, 0},
        {"HIS", "1A", "DAVID", "A1", "", "2", "11", 25, 0},
        {"MUS", "1A", "CARLOS", "A2", "", "2", "11", 12, 5},
        {"TEC", "1B", "DAVID", "LAB", "", "2", "11", 13, 5},
        {"MAT", "1B", "ANA", "A2", "", "4", "1111", 26, 0},
        {"LEN", "1B", "BEA", "A2", "", "4", "1111", 26, 0},
        {"ING", "1B", "*", "A2", "", "3", "111", 26, 0},
        {"EF", "1B", "ELENA", "", "", "2", "2", 26, 0},
        {"HIS", "1B", "DAVID", "A2", "", "2", "11", 26, 0},
        {"MAT", "2A", "ANA", "A3", "", "4", "1111", 28, 0},
        {"LEN", "2A", "BEA", "A3", "", "4", "1111", 28, 0},
        {"ING", "2A", "GLORIA", "A3", "", "3", "111", 28, 0},
        {"FIS", "2A", "CARLOS", "LAB", "", "3", "111", 28, 0},
        {"EF", "2A", "ELENA", "", "", "2", "2", 28, 0},
    };
    Entradas(entradas);
    for (int i = 0; i < NAsig; ++i)
        ListaAsig[i].CUAD[IndiceCelda(i % NDias, (i / NDias) % NHoras, 0)] =
            ListaAsig[i].CUAD[IndiceCelda(i % NDias, (i / NDias) % NHoras, 1)] = 'z';

    // English of 1º ESO from a pool: FRAN and GLORIA take a group each.
    AsigProfRec &p = ListaAsigProf[0];
    p.ID = 0;
    p.IdNomAsg = 2;
    Pon(p.ASIG, "ING");
    Pon(p.NIVEL, "ESO");
    Pon(p.CURSO, "1");
    Pon(p.PR[0], "FRAN");
    Pon(p.PR[1], "GLORIA");
    p.IdPR[0] = 5;
    p.IdPR[1] = 6;
    p.NGR[0] = p.NGR[1] = 1;
    NAsigProf = 1;

    // The science department's lines, marked: Music for 2º A, which has
    // none yet, and Physics of 1º A taught by ANA instead of CARLOS.
    const struct
    {
        const char *asig, *curso, *horas, *sesi, *grupos, *prof;
        int nomAsg, idProf;
    } lineas[] = {{"MUS", "2", "2", "11", "A", "CARLOS", 6, 2}, {"FIS", "1", "3", "21", "A", "ANA", 3, 0}};
    for (int i = 0; i < 2; ++i) {
        AsigDepartRec &d = ListaAsigDepart[i];
        d.ID = i;
        d.MARCA = 1;
        Pon(d.DEPART, "CIENCIAS");
        d.IdNomAsg = lineas[i].nomAsg;
        Pon(d.ASIG, lineas[i].asig);
        Pon(d.NIVEL, "ESO");
        Pon(d.CURSO, lineas[i].curso);
        Pon(d.NHORAS, lineas[i].horas);
        Pon(d.SESI, lineas[i].sesi);
        d.NGRUPOS = 1;
        d.THORAS = std::atoi(lineas[i].horas);
        Pon(d.GRUPOS, lineas[i].grupos);
        std::fill(std::begin(d.IdPR), std::end(d.IdPR), IdVacio);
        Pon(d.PR[0], lineas[i].prof);
        d.IdPR[0] = lineas[i].idProf;
        d.NGR[0] = 1;
        Pon(d.GR[0], lineas[i].grupos);
    }
    NAsigDepart = 2;
}

// The same school with two rooms more, S1 and S2, the rooms of a line of
// connection 5 (MUS of 1º A, S1 first) and of a line of its own of the same
// group (HIS of 1º A, S2 first): the two lines never meet at an hour, and
// each session stands in one of its line's rooms.
void EscuelaVariasAulas()
{
    Escuela();
    const char *const aulas[][3] = {{"S1", "Seminario 1", "A"}, {"S2", "Seminario 2", "A"}};
    Aulas(aulas, 30);
    Pon(ListaAsig[4].AULA[0], "S2");
    Pon(ListaAsig[4].AULA[1], "S1");
    Pon(ListaAsig[5].AULA[0], "S1");
    Pon(ListaAsig[5].AULA[1], "S2");
}

// The same school with Latin for a group of its own (2º B, HUGO, S3) and
// for 1º B (IVAN, S4), two sessions of an hour each, nothing but their own
// sessions in their teachers and rooms: lines whose group, teacher and room
// are free at the hours of connection 5 (those of 1º B once TEC of 1º B is
// gone from them).
void EscuelaConLatin()
{
    Escuela();
    NomAsgRec &n = ListaNomAsg[NNomAsg];
    n.ID = NNomAsg;
    Pon(n.ABREV, "LAT");
    Pon(n.ABREV8, "LAT");
    Pon(n.NOMBRE, "Latín");
    n.POND = 1;
    n.COLORFONDO = ColorPaleta(NNomAsg);
    n.ESTILOFOND = 4;
    ++NNomAsg;
    const char *const profes[][3] = {{"HUGO", "Hugo Vidal", "LETRAS"}, {"IVAN", "Iván Mora", "LETRAS"}};
    Profesores(profes, 6, 0);
    const char *const grupos[][4] = {{"2B", "2", "B", "2º ESO B"}};
    Grupos(grupos, "ESO", 30);
    const char *const aulas[][3] = {{"S3", "Seminario 3", "A"}, {"S4", "Seminario 4", "A"}};
    Aulas(aulas, 30);
    for (const auto &[grup, prof, aula] : {std::tuple{"2B", "HUGO", "S3"}, {"1B", "IVAN", "S4"}}) {
        AsigRec &e = *RegAsig(NAsig);
        VaciaEntrada(e);
        e.ID = NAsig++;
        Pon(e.ASIG, "LAT");
        Pon(e.GRUP, grup);
        Pon(e.PROF, prof);
        Pon(e.AULA[0], aula);
        Pon(e.NHORAS, "2");
        Pon(e.SESI, "11");
        e.NALUM = 20;
        e.TIPO = ' ';
        std::memset(e.CUAD, '.', sizeof e.CUAD);
    }
}

// The roads that write the data set: Salvar, Salvar como, Salvar estado
// actual, the autosave, and the copy written at the end of a run.
enum class Guardado { Salvar, SalvarComo, Estado, Respaldo, FinDeGeneracion };

class SesionesGuardadas;

// A road that changes the entries, and the road that then writes the data
// set.
struct Camino
{
    const char *nombre;
    void (*cambia)(SesionesGuardadas &);
    Guardado guardado;
    // Whether every session placed before stays placed: the road changes
    // nothing a placement depends on (and so tells nothing).
    bool conserva;
    // The lines ("ASIG GRUP") the road changes, whose hours may change
    // with them; every other line keeps each hour it held (but the one
    // the road takes from it, SesionesGuardadas::perdida). With `todas`
    // the road changes what every line stands on (the week, a run that
    // moves sessions): no line is held to its hours.
    std::vector<const char *> cambiadas = {};
    bool todas = false;
    // What the road makes of the hours of the lines it does not change,
    // when not each its own (a line's copy joins its rings).
    void (*esperadas)(std::map<std::string, std::multiset<std::int32_t>> &) = nullptr;
    // The road leaves data the checks refuse: no rebuilding takes them, the
    // one a file opened again starts a run with included. With `rehusada`
    // the save needed one: it rebuilds nothing, says that the timetable was
    // not reorganised (the autosave says nothing), and writes every session
    // record and hour as they were.
    bool errores = false;
    bool rehusada = false;
    // The school the road starts from, when not the common one.
    void (*escuela)() = nullptr;
    // What else the file written must hold, judged against the one before.
    void (*juzga)(const QByteArray &previo, const QByteArray &escrito) = nullptr;
};

void PrintTo(const Camino &c, std::ostream *os)
{
    *os << c.nombre;
}

class SesionesGuardadas : public DatosAbiertos, public ::testing::WithParamInterface<Camino>
{
public:
    SesionesGuardadas() : DatosAbiertos({1400, 900}) {}

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
        FijaPlantillaActual(QStringLiteral("general"));
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno,
                                            GetParam().escuela ? GetParam().escuela : Escuela,
                                            QStringLiteral("centro.DAT")));
        PonerTodas();
        ASSERT_GT(Colocadas(), 40) << "the school is solved";
        ASSERT_EQ(Guarda(Guardado::Salvar), ArchivoDatos);
        CompruebaSesionesGuardadas(ArchivoDatos, true);
        Activa(w.get());
    }

    // The data set written by the road; the file written.
    QString Guarda(Guardado g)
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        const auto vistas = qScopeGuard([&] { Anota(ui); });
        switch (g) {
        case Guardado::Salvar:
            w->MSalvarDatos->trigger();
            QApplication::processEvents();
            return ArchivoDatos;
        case Guardado::SalvarComo: {
            const QString otro = prog.Ruta(QStringLiteral("otro.DAT"));
            ui.EsperaGuardar(otro);
            w->MSalvarDatosComo->trigger();
            QApplication::processEvents();
            return otro;
        }
        case Guardado::Estado:
            w->MSalvarestadoactual->trigger();
            QApplication::processEvents();
            return plat::CambiaExtension(ArchivoDatos, QStringLiteral(".Z01"));
        case Guardado::Respaldo: {
            const QString copia = ArchivoRespaldo();
            QFile::remove(copia);
            EXPECT_TRUE(PasanTicsDelRespaldo(2));
            EXPECT_TRUE(EsperaQue([&] { return QFile::exists(copia); }));
            return copia;
        }
        case Guardado::FinDeGeneracion: {
            const QString copia = ArchivoRespaldo();
            QFile::remove(copia);
            Genera(w->MPonerNoColocadas);
            EXPECT_TRUE(QFile::exists(copia));
            return copia;
        }
        }
        return {};
    }

    // A session of a line the road did not change whose hour the road
    // takes (its line and start): it is unplaced, the user told.
    std::pair<std::string, int> perdida{{}, -1};

    // The boxes the user saw while a road was taken.
    void Anota(const InteraccionGuionada &ui)
    {
        for (const InteraccionGuionada::CajaVista &v : ui.Vistas())
            vistas_ << v.texto;
    }
    // Lines the road changed that its case can only name once the road is
    // taken (a line chosen by where its sessions stand).
    std::vector<std::string> cambiadasAhora;

    // What the boxes the user saw said, one after another.
    QString Dicho() const { return vistas_.join(QLatin1Char('\n')); }

    // Whether the user was told that sessions lost their place.
    bool Avisado() const
    {
        return std::any_of(vistas_.begin(), vistas_.end(),
                           [](const QString &t) { return t.contains(kSesionesQuitadas); });
    }

    // The saved file opened in the program started again, then the
    // rebuilding of the stack from the file's entries that a run starts
    // with: opening tells nothing and unplaces nothing, and a file whose
    // records follow its entries loses no session to the rebuilding either.
    // With `errores` the file's data still fail the checks: the rebuilding
    // refuses them, says so, and leaves every session where it was.
    void ReabreYReconstruye(const QString &archivo, bool errores = false)
    {
        // A kept state opens as a data file of its own.
        QString dat = archivo;
        if (!archivo.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive)) {
            dat = prog.Ruta(QStringLiteral("estado.DAT"));
            QFile::remove(dat);
            ASSERT_TRUE(QFile::copy(archivo, dat));
        }
        const int enArchivo = sesiones_archivo::Colocadas(dat);
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            DatosModificados = SolucionModificada = DatosDeRespaldo = ConfigModificada = 0;
            ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        }
        ASSERT_NO_FATAL_FAILURE(AbreArchivo(dat));
        EXPECT_EQ(Colocadas(), enArchivo) << "opened";
        InteraccionGuionada ui;
        if (errores) ui.EsperaCaja(kNoReorganizado, plat::RespOk);
        EXPECT_EQ(Regenera(false, false), errores ? 0 : 1);
        EXPECT_FALSE(ui.Pendientes());
        if (errores) {
            EXPECT_EQ(Colocadas(), enArchivo) << "refused, as the file stands";
        } else {
            EXPECT_GE(Colocadas(), enArchivo) << "rebuilt from the file's entries";
        }
    }

    static int Colocadas()
    {
        int n = 0;
        for (int i = 0; i <= UltimaSesion; ++i)
            n += Pila[i].Asig != IdVacio && Pila[i].Inicio >= 0;
        return n;
    }

    // A tab clicked, and a grid's cell (scrolled into sight first), as the
    // window system gives the clicks.
    static void Pulsa(Pagina *p)
    {
        QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
        Clic(pestanas, pestanas->tabRect(p->Indice()).center());
    }
    static void ClickFila(RejillaDatos *g, int fila, const char *campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        Clic(g->viewport(), g->visualRect(i).center());
    }

    // An item of the grids' context menu (or of a submenu of it) on the
    // grid's current row.
    void DelContextual(RejillaDatos *g, QAction *item, QMenu *submenu = nullptr)
    {
        ClicDerecho(g->viewport(), g->visualRect(g->currentIndex()).center());
        if (submenu) {
            EligeDelMenu(MarcoDatos->PopupMenu1, submenu->menuAction());
            ASSERT_TRUE(EsperaQue([submenu] { return submenu->isVisible(); }));
            EligeDelMenu(submenu, item);
        } else {
            EligeDelMenu(MarcoDatos->PopupMenu1, item);
        }
        QApplication::processEvents();
        Activa(w.get());
    }

    // A cell clicked, its editor opened with F2, its text chosen whole and
    // typed over, and Return: keys and clicks as the window system gives
    // them.
    void EnCelda(RejillaDatos *g, int fila, const char *campo, const QString &texto)
    {
        ASSERT_GE(fila, 0);
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        Clic(g->viewport(), g->visualRect(i).center());
        ASSERT_EQ(g->currentIndex().row(), fila) << campo;
        ASSERT_EQ(g->CampoActual(), QLatin1String(campo));
        ::Pulsa(w.get(), Qt::Key_F2);
        ASSERT_TRUE(g->Editando()) << campo;
        ::Pulsa(w.get(), Qt::Key_Home);
        ::Pulsa(w.get(), Qt::Key_End, Qt::ShiftModifier);
        Escribe(w.get(), texto);
        ::Pulsa(w.get(), Qt::Key_Return);
    }

    // A cell's text replaced: the cell clicked, its editor opened, its text
    // chosen whole and deleted, the new one typed.
    void SustituyeEnCelda(RejillaDatos *g, int fila, const char *campo, const QString &texto)
    {
        ClickFila(g, fila, campo);
        ReescribeCelda(g, fila, campo, texto);
    }

    // Cells of a grid's row typed in turn, each ended with Return, then the
    // tab `despues`: the row and the tab left as the user leaves them.
    void Celdas(RejillaDatos *g, int fila, std::initializer_list<std::pair<const char *, QString>> valores,
                Pagina *despues)
    {
        ASSERT_GE(fila, 0);
        for (const auto &[campo, valor] : valores) {
            ASSERT_NO_FATAL_FAILURE(SustituyeEnCelda(g, fila, campo, valor));
            TeclaEnFoco(w.get(), Qt::Key_Return);
        }
        Pulsa(despues);
        EXPECT_EQ(HayErrores, 0);
    }

    // A tab shown and its navigator moved from the first record to the one
    // whose abbreviation box shows `abrev`.
    static void VeA(Pagina *tab, Navegador *nav, EditorCampo *caja, const char *abrev)
    {
        Pulsa(tab);
        Clic(nav->BotonDe(kNavPrimero));
        for (int k = 0; k < 20 && caja->text() != QLatin1String(abrev); ++k)
            Clic(nav->BotonDe(kNavSiguiente));
        ASSERT_EQ(caja->text(), QLatin1String(abrev));
    }

    // The row of the entries grid whose cells show the subject and group.
    static int Fila(RejillaDatos *g, const char *asig, const char *grup)
    {
        const QStringList a = Columna(g, QStringLiteral("ASIG")), gr = Columna(g, QStringLiteral("GRUP"));
        for (int f = 0; f < a.size(); ++f)
            if (a[f] == QLatin1String(asig) && gr[f] == QLatin1String(grup)) return f;
        return -1;
    }

    // The slots of the entries in use, in slot order, as "ASIG GRUP".
    static QStringList Slots()
    {
        QStringList r;
        for (int i = 0; i < NAsig; ++i)
            r << (ListaAsig[i].ID == i
                      ? plat::DesdeAnsiCampo(ListaAsig[i].ASIG, sizeof ListaAsig[i].ASIG) + QLatin1Char(' ') +
                            plat::DesdeAnsiCampo(ListaAsig[i].GRUP, sizeof ListaAsig[i].GRUP)
                      : QString());
        return r;
    }

    // The user answering while a road is taken: any box with its default,
    // unless the road expects one.
    InteraccionGuionada *ui = nullptr;
    QStringList vistas_;
    static inline const QString kSesionesQuitadas = QStringLiteral("Se han quitado algunas sesiones");
    static inline const QString kNoReorganizado = QStringLiteral(
        "No se ha reorganizado el horario: los datos no pasan las comprobaciones (vea la lista "
        "de errores). Las sesiones colocadas siguen donde estaban.");

    using DatosAbiertos::Columna;
    using DatosAbiertos::Genera;
    using ProgramaAbierto::prog;
    using ProgramaAbierto::w;
};

// ------------------------------------------------------------- the roads

// The connections' matrices in memory lay what the entries list as they
// are typed, before the tab is left (the distribution panel shows them).
void MatricesAlDia()
{
    EXPECT_EQ(sesiones_archivo::DiscrepanciasMatrices(SerializaDatos()), "");
}

// Suprimir línea from the context menu on a row of a grid shown, the
// question of a name in use answered Sí.
void SuprimeFila(SesionesGuardadas &t, RejillaDatos *g, int fila, const char *campo = "ASIG")
{
    ASSERT_GE(fila, 0);
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
    g->scrollTo(i);
    Clic(g->viewport(), g->visualRect(i).center());
    ASSERT_EQ(g->currentIndex().row(), fila);
    const int filas = g->Modelo()->rowCount();
    Clic(g->viewport(), g->visualRect(g->currentIndex()).center(), Qt::RightButton);
    ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; }));
    t.ui->Tolera(QStringLiteral("Hay asignaturas que usan este nombre"));
    EligeEnMenu(MenuAbierto(), QStringLiteral("Suprimir línea"));
    EXPECT_TRUE(EsperaQue([&] { return g->Modelo()->rowCount() == filas - 1; }));
    Activa(t.w.get());
}

// The same on the row whose column `campo` shows `texto`, in `tab`.
void SuprimeEnRejilla(SesionesGuardadas &t, Pagina *tab, RejillaDatos *g, const char *campo,
                      const char *texto)
{
    SesionesGuardadas::Pulsa(tab);
    SuprimeFila(t, g, SesionesGuardadas::Columna(g, QLatin1String(campo)).indexOf(QLatin1String(texto)),
                campo);
}

// Grupos, Añadir grupo, the abbreviation of a group there is: its entries
// are written again, each into a free slot.
void AnadirGrupoExistente(SesionesGuardadas &t)
{
    const QStringList antes = SesionesGuardadas::Slots();
    SesionesGuardadas::Pulsa(MarcoDatos->TabGrupos);
    ASSERT_TRUE(MarcoDatos->BAnadirGrupo->isEnabled());
    RespuestaModal r([](QWidget *m) {
        auto *d = qobject_cast<TFormAnadirGrupo *>(m);
        ASSERT_TRUE(d);
        const auto sal = qScopeGuard([d] { d->BSalir->click(); });
        d->EdAbrev->setText(QStringLiteral("1A"));
        d->BCrearGrupo->click();
    });
    Clic(MarcoDatos->BAnadirGrupo);
    EXPECT_TRUE(r.Hecha());
    EXPECT_NE(SesionesGuardadas::Slots(), antes) << "the group's entries are in other slots";
    (void)t;
}

// Reemplazar todo of a room over the entries: their rooms change in place.
void ReemplazarAulaEnTodas(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    t.ClickFila(g, 0, "AULA0");
    t.w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    if (!FormBuscar->CBPalabraCompleta->isChecked()) Clic(FormBuscar->CBPalabraCompleta);
    ASSERT_TRUE(FormBuscar->CBPalabraCompleta->isChecked());
    for (const auto &[caja, texto] : {std::pair{FormBuscar->TextoBuscar, QStringLiteral("A1")},
                                      {FormBuscar->TextoReemplazar, QStringLiteral("A3")}}) {
        Clic(caja);
        Pulsa(caja, Qt::Key_A, Qt::ControlModifier);
        Escribe(caja, texto);
        ASSERT_EQ(caja->text(), texto);
    }
    Clic(FormBuscar->BReemplazaTodo);
    FormBuscar->hide();
    EXPECT_GE(SesionesGuardadas::Columna(g, QStringLiteral("AULA0")).count(QStringLiteral("A3")), 6);
}

// The pupils of an entry typed in the teacher's entries grid, then another
// tab.
void AlumnosEnRejillaDeProfesor(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabProfes);
    RejillaDatos *g = m.DBGridAsigProf;
    ASSERT_GT(g->Modelo()->rowCount(), 1);
    t.Celdas(g, 1, {{"NALUM", QStringLiteral("19")}}, m.TabAsig);
}

// Suprimir línea in the entries grid: the entry goes to the depot.
void SuprimirLinea(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    ASSERT_NO_FATAL_FAILURE(SuprimeFila(t, g, SesionesGuardadas::Fila(g, "HIS", "1A")));
    EXPECT_EQ(SesionesGuardadas::Fila(g, "HIS", "1A"), -1);
}

// Duplicar línea: a second entry the same as the first.
void DuplicarLinea(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    const int filas = g->Modelo()->rowCount();
    const int fila = SesionesGuardadas::Fila(g, "EF", "2A");
    ASSERT_GE(fila, 0);
    t.ClickFila(g, fila, "ASIG");
    t.DelContextual(g, m.MDuplicarLinea);
    EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
    SesionesGuardadas::Pulsa(m.TabProfes);
}

// An entry taken out of the entries grid by `saca` (on the line, chosen
// with Ctrl and a click when `elegida`), then brought back by `devuelve` on
// another row.
void SacaYDevuelve(SesionesGuardadas &t, const char *asig, const char *grup, QAction *saca, QAction *devuelve,
                   bool elegida)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    t.ClickFila(g, SesionesGuardadas::Fila(g, asig, grup), "ASIG");
    if (elegida) {
        Clic(g->viewport(), g->visualRect(g->currentIndex()).center(), Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(g->Seleccion().size(), 1u);
    }
    t.DelContextual(g, saca);
    ASSERT_EQ(SesionesGuardadas::Fila(g, asig, grup), -1);
    t.ClickFila(g, 2, "ASIG");
    t.DelContextual(g, devuelve);
    EXPECT_GE(SesionesGuardadas::Fila(g, asig, grup), 0);
}

// Suprimir línea, then Recuperar línea: the entry comes back as it went.
void RecuperarLinea(SesionesGuardadas &t)
{
    SacaYDevuelve(t, "LEN", "1B", MarcoDatos->MSuprimirLinea, MarcoDatos->MRecuperarLinea, false);
}

// Cortar, then Pegar.
void CortarYPegar(SesionesGuardadas &t)
{
    SacaYDevuelve(t, "MAT", "2A", MarcoDatos->MCortar, MarcoDatos->MPegar, true);
}

// Replicar línea en todos los grupos: the entry for every other group.
void ReplicarLineaEnGrupos(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    const int filas = g->Modelo()->rowCount();
    t.ClickFila(g, SesionesGuardadas::Fila(g, "HIS", "1B"), "ASIG");
    t.DelContextual(g, m.MReplicarLineaGrupos, m.MReplicarLinea);
    SesionesGuardadas::Pulsa(m.TabProfes);
    EXPECT_GT(m.DBGridAsig->Modelo()->rowCount(), filas);
}

// An entry dragged in the cross table onto another teacher of its group:
// it takes that teacher and the lowest free slot.
void ArrastreEnTablaCruzada(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabPGA);
    TablaVirtual *tabla = m.OvcTablePGA;
    // HIS of 1º A (DAVID) onto ELENA, who has no entry of that group.
    int origen = -1, destino = -1, columna = -1;
    for (int c = 1; c <= NGrup; ++c)
        for (int f = 1; f <= NProf && origen < 0; ++f) {
            const int e = m.SesionDeCelda(f, c);
            if (e == IdVacio || QLatin1String(ListaAsig[e].ASIG) != "HIS" ||
                QLatin1String(ListaAsig[e].GRUP) != "1A")
                continue;
            origen = f;
            columna = c;
        }
    ASSERT_GT(origen, 0);
    for (int f = 1; f <= NProf && destino < 0; ++f)
        if (m.SesionDeCelda(f, columna) == IdVacio &&
            QLatin1String(ListaProf[m.ListaProfPGA[std::size_t(f - 1)]].ABREV) == "ELENA")
            destino = f;
    ASSERT_GT(destino, 0);
    tabla->PonPrimeraFilaVisible(1);
    tabla->PonPrimeraColumnaVisible(1);
    const QPoint desde = tabla->RectCelda(columna, origen).center(),
                 hasta = tabla->RectCelda(columna, destino).center();
    Clic(tabla->viewport(), desde);
    Arrastra(tabla->viewport(), desde, tabla->viewport(), hasta);
    const int e = m.SesionDeCelda(destino, columna);
    ASSERT_NE(e, IdVacio);
    EXPECT_EQ(QLatin1String(ListaAsig[e].PROF), "ELENA");
    SesionesGuardadas::Pulsa(m.TabAsig);
}

// A room's abbreviation retyped in the rooms tab: its entries follow.
void RenombrarAula(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    Navegador *nav = m.wwDBNavigator3;
    ASSERT_NO_FATAL_FAILURE(SesionesGuardadas::VeA(m.TabAulas, nav, m.wwDBEditAbrevAula, "A2"));
    Clic(m.wwDBEditAbrevAula);
    Pulsa(m.wwDBEditAbrevAula, Qt::Key_A, Qt::ControlModifier);
    Escribe(m.wwDBEditAbrevAula, QStringLiteral("A9"));
    Clic(nav->BotonDe(kNavPrimero));
    SesionesGuardadas::Pulsa(m.TabAsig);
    EXPECT_GE(SesionesGuardadas::Columna(m.DBGridAsig, QStringLiteral("AULA0")).count(QStringLiteral("A9")),
              4);
    (void)t;
}

// An entry's hours and sessions typed in the entries grid: an hour fewer.
void HorasEnCelda(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    t.Celdas(g, SesionesGuardadas::Fila(g, "MAT", "1B"),
             {{"NHORAS", QStringLiteral("3")}, {"SESI", QStringLiteral("111")}}, m.TabGrupos);
}

// The same hours of an entry in sessions of other lengths, typed in a
// group's entries grid: three sessions of an hour for one of two hours and
// one of one.
void LongitudesEnCelda(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    ASSERT_NO_FATAL_FAILURE(SesionesGuardadas::VeA(m.TabGrupos, m.wwDBNavigator2, m.wwDBEditAbrevGrup, "1A"));
    RejillaDatos *g = m.DBGridAsigGrup;
    t.Celdas(g, SesionesGuardadas::Columna(g, QStringLiteral("ASIG")).indexOf(QStringLiteral("FIS")),
             {{"SESI", QStringLiteral("111")}}, m.TabAsig);
}

// The entry of `asig` and `grup` taken out of connection 5 in the entries
// grid: its sessions become its own.
void FueraDeConexion(SesionesGuardadas &t, const char *asig, const char *grup)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    t.Celdas(g, SesionesGuardadas::Fila(g, asig, grup), {{"SESICON", QString()}, {"NCON", QString()}},
             m.TabAsig);
    MatricesAlDia();
    SesionesGuardadas::Pulsa(m.TabProfes);
    EXPECT_EQ(HayErrores, 0);
}

// The second entry of connection 5 taken out of it.
void SaleDeConexion(SesionesGuardadas &t)
{
    FueraDeConexion(t, "TEC", "1B");
}

// Depart., "Crear Asignaturas desde aquí" on the science department: a new
// entry, and another teacher for an entry there is.
void LineasDeDepartamento(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabDepart);
    m.wwDBNavigator4->Pulsa(kNavPrimero);
    for (int k = 0; k < 10 && m.LDepartDepart2->text() != "CIENCIAS"; ++k)
        m.wwDBNavigator4->Pulsa(kNavSiguiente);
    ASSERT_EQ(m.LDepartDepart2->text(), "CIENCIAS");
    const int entradas = NAsig;
    Clic(m.BCrearAsignaturas);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(NAsig, entradas + 1);
    SesionesGuardadas::Pulsa(m.TabAsig);
    (void)t;
}

// The record whose abbreviation box shows `abrev` deleted with the
// navigator of its tab, both questions answered Sí, then the entries tab.
void BorraConNavegador(SesionesGuardadas &t, Pagina *tab, Navegador *nav, EditorCampo *caja,
                       plat::Tabla &tabla, const ProfRec *lista, const char *abrev)
{
    ASSERT_NO_FATAL_FAILURE(SesionesGuardadas::VeA(tab, nav, caja, abrev));
    const int id = tabla.FieldByName(QStringLiteral("ID")).AsInteger();
    t.ui->EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespOk);
    t.ui->EsperaCaja(QStringLiteral("Hay asignaturas que usan este nombre"), plat::RespSi);
    Clic(nav->BotonDe(kNavBorrar));
    EXPECT_NE(lista[id].ID, id) << "deleted";
    EXPECT_FALSE(t.ui->Pendientes());
    SesionesGuardadas::Pulsa(MarcoDatos->TabAsig);
}

// A teacher of plain entries and no pool deleted from the teachers tab: the
// entries that name ELENA name no teacher now.
void BorrarProfesor(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    BorraConNavegador(t, m.TabProfes, m.wwDBNavigator1, m.wwDBEditAbrevProf, DataMod->TablaProf, ListaProf,
                      "ELENA");
    EXPECT_EQ(QLatin1String(ListaAsig[10].PROF), "");
}

// FRAN, who teaches English of 1º ESO from the pool and nothing else,
// deleted: the sessions he was given from it have no teacher to stand.
void BorrarProfesorDePool(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    BorraConNavegador(t, m.TabProfes, m.wwDBNavigator1, m.wwDBEditAbrevProf, DataMod->TablaProf, ListaProf,
                      "FRAN");
    EXPECT_EQ(ListaAsigProf[0].IdPR[0], IdVacio);
}

// The group 2º A deleted from the groups tab.
void BorrarGrupo(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    BorraConNavegador(t, m.TabGrupos, m.wwDBNavigator2, m.wwDBEditAbrevGrup, DataMod->TablaGrup, ListaGrup,
                      "2A");
    EXPECT_EQ(QLatin1String(ListaAsig[12].GRUP), "");
}

// The room A3 deleted from the rooms tab.
void BorrarAula(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    BorraConNavegador(t, m.TabAulas, m.wwDBNavigator3, m.wwDBEditAbrevAula, DataMod->TablaAula, ListaAula,
                      "A3");
    EXPECT_EQ(QLatin1String(ListaAsig[12].AULA[0]), "");
}

// A room of the two of MUS and HIS of 1º A deleted from the rooms tab: the
// first of one line's and the second of the other's. Only it leaves the
// lines, the room left moves up into the first column, and the sessions of
// both lines stand in it.
void BorraAulaDeDos(SesionesGuardadas &t, const char *abrev, const char *queda)
{
    TMarcoDatos &m = *MarcoDatos;
    BorraConNavegador(t, m.TabAulas, m.wwDBNavigator3, m.wwDBEditAbrevAula, DataMod->TablaAula, ListaAula,
                      abrev);
    for (int e : {4, 5}) {
        EXPECT_EQ(QLatin1String(ListaAsig[e].AULA[0]), QLatin1String(queda)) << "entry " << e;
        EXPECT_EQ(QLatin1String(ListaAsig[e].AULA[1]), QLatin1String("")) << "entry " << e;
    }
    // The grids show them so.
    const int fila = SesionesGuardadas::Fila(m.DBGridAsig, "MUS", "1A");
    ASSERT_GE(fila, 0);
    EXPECT_EQ(SesionesGuardadas::Columna(m.DBGridAsig, QStringLiteral("AULA0"))[fila], QLatin1String(queda));
    EXPECT_EQ(SesionesGuardadas::Columna(m.DBGridAsig, QStringLiteral("AULA1"))[fila], QString());
}

void BorrarPrimeraAula(SesionesGuardadas &t)
{
    BorraAulaDeDos(t, "S1", "S2");
}

void BorrarSegundaAula(SesionesGuardadas &t)
{
    BorraAulaDeDos(t, "S2", "S1");
}

// Every placed session of MUS and HIS of 1º A stands, in the file, in the
// room `queda` (read by its abbreviation among the file's rooms), and that
// room's timetable holds it at its hour.
void EnAulaQueQueda(const QByteArray &escrito, const char *queda)
{
    sesiones_archivo::Archivo a(escrito);
    std::string error;
    ASSERT_TRUE(a.Lee(error)) << error;
    std::int32_t id = -1;
    for (const auto &r : a.Registros(sesiones_archivo::Archivo::Seccion::Aulas))
        if (r.at(QStringLiteral("ABREV")) == QLatin1String(queda)) id = r.at(QStringLiteral("ID")).toInt();
    ASSERT_GE(id, 0) << queda;
    const auto aulas = sesiones_archivo::AulasPorLinea(escrito);
    for (const char *linea : {"MUS 1A", "HIS 1A"}) {
        ASSERT_TRUE(aulas.count(linea)) << linea;
        for (const auto &[inicio, aula] : aulas.at(linea)) {
            EXPECT_EQ(aula, id) << linea << " @" << inicio;
            const int s = OcupAula(id)[inicio];
            EXPECT_TRUE(s >= 0 && s <= UltimaSesion && Pila[s].Inicio == inicio &&
                        (Pila[s].Asig == 4 || Pila[s].Asig == 5))
                << "the room's timetable at " << inicio;
        }
    }
}

void QuedaS2(const QByteArray &, const QByteArray &escrito)
{
    EnAulaQueQueda(escrito, "S2");
}

void QuedaS1(const QByteArray &, const QByteArray &escrito)
{
    EnAulaQueQueda(escrito, "S1");
}

// The subject name TEC deleted from the subject names' grid: its entry
// names no subject now.
void BorrarAsignatura(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SuprimeEnRejilla(t, m.TabNomAsg, m.DBGridNomAsg, "ABREV", "TEC");
    SesionesGuardadas::Pulsa(m.TabAsig);
    EXPECT_EQ(ListaNomAsg[7].ID, IdVacio);
}

// A line of the science department deleted from its lines.
void BorrarLineaDepartamento(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabDepart);
    m.wwDBNavigator4->Pulsa(kNavPrimero);
    for (int k = 0; k < 10 && m.LDepartDepart2->text() != "CIENCIAS"; ++k)
        m.wwDBNavigator4->Pulsa(kNavSiguiente);
    ASSERT_EQ(m.LDepartDepart2->text(), "CIENCIAS");
    SuprimeEnRejilla(t, m.TabDepart, m.DBGridAsigDepart, "ASIG", "MUS");
    SesionesGuardadas::Pulsa(m.TabAsig);
    EXPECT_EQ(ListaAsigDepart[0].ID, IdVacio);
}

// Parámetros generales, Estructura del horario, an hour inserted before
// the third: the week changes under the timetable.
void InsertarHora(SesionesGuardadas &t)
{
    RespuestaModal r([](QWidget *m) {
        auto *d = qobject_cast<TFormParaGen *>(m);
        ASSERT_TRUE(d);
        const auto salida = qScopeGuard([d] {
            if (d->isVisible()) d->BCancelar->click();
        });
        RespuestaModal e([](QWidget *m2) {
            auto *f = qobject_cast<TFormModifEstructHorario *>(m2);
            ASSERT_TRUE(f);
            f->CBHora->setCurrentIndex(2);
            f->BInsertarHora->click();
        });
        d->BEstructHor->click();
    });
    t.w->MParametrosGenerales->trigger();
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(NHoras, 7);
}

// The pool of English of 1º ESO, a cell of its row typed in the pools tab,
// then another tab: `campo` takes `valor`.
void CeldaDePool(SesionesGuardadas &t, std::initializer_list<std::pair<const char *, QString>> valores)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsigProf);
    RejillaDatos *g = m.DBGridAsigDeProf;
    ASSERT_EQ(g->Modelo()->rowCount(), 1);
    t.Celdas(g, 0, valores, m.TabAsig);
}

// GLORIA replaced by BEA in the pool: the sessions GLORIA took from it keep
// her as their chosen teacher (the placement's, as reading the file back
// keeps it), and their pool row.
void PoolOtroProfesor(SesionesGuardadas &t)
{
    CeldaDePool(t, {{"PR2", QStringLiteral("BEA")}});
    EXPECT_EQ(ListaAsigProf[0].IdPR[1], 1);
}

// The pool's two teachers in the other order.
void PoolOrdenProfesores(SesionesGuardadas &t)
{
    CeldaDePool(t, {{"PR1", QStringLiteral("GLORIA")}, {"PR2", QStringLiteral("FRAN")}});
    EXPECT_EQ(ListaAsigProf[0].IdPR[0], 6);
}

// The pools grid, `orden` of its context menu run on its first row.
RejillaDatos *OrdenEnPool(SesionesGuardadas &t, QAction *orden)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsigProf);
    RejillaDatos *g = m.DBGridAsigDeProf;
    t.ClickFila(g, 0, "ASIG");
    t.DelContextual(g, orden);
    return g;
}

// A new pool row, of English of 2º ESO, typed in the pools grid.
void PoolNuevaFila(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    RejillaDatos *g = OrdenEnPool(t, m.MInsertar);
    const int fila = g->currentIndex().row();
    for (const auto &[campo, valor] : {std::pair{"ASIG", QStringLiteral("ING")},
                                       {"NIVEL", QStringLiteral("ESO")},
                                       {"CURSO", QStringLiteral("2")}}) {
        ASSERT_NO_FATAL_FAILURE(t.SustituyeEnCelda(g, fila, campo, valor));
        TeclaEnFoco(t.w.get(), Qt::Key_Return);
    }
    SesionesGuardadas::Pulsa(m.TabAsig);
    EXPECT_EQ(NAsigProf, 2);
}

// The pool row deleted (Suprimir línea): the entries of English of 1º ESO
// draw on no pool row.
void PoolBorraFila(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsigProf);
    ASSERT_NO_FATAL_FAILURE(SuprimeFila(t, m.DBGridAsigDeProf, 0));
    SesionesGuardadas::Pulsa(m.TabAsig);
    EXPECT_EQ(m.DBGridAsigDeProf->Modelo()->rowCount(), 0);
}

// The cells of a row of the entries grid typed in turn, whatever the checks
// then find.
void TecleaEnCeldas(SesionesGuardadas &t, const char *asig, const char *grup,
                    std::initializer_list<std::pair<const char *, QString>> valores)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    const int fila = SesionesGuardadas::Fila(g, asig, grup);
    for (const auto &[campo, valor] : valores)
        ASSERT_NO_FATAL_FAILURE(t.EnCelda(g, fila, campo, valor));
}

// The cells of a row of the entries grid typed in turn, the matrices then
// as they stand, and the tab `despues`.
void EnCeldas(SesionesGuardadas &t, const char *asig, const char *grup,
              std::initializer_list<std::pair<const char *, QString>> valores, Pagina *despues)
{
    ASSERT_NO_FATAL_FAILURE(TecleaEnCeldas(t, asig, grup, valores));
    MatricesAlDia();
    SesionesGuardadas::Pulsa(despues);
    EXPECT_EQ(HayErrores, 0);
}

// A line without connection (History of 1º A, two sessions of an hour)
// given connection 1, of its own, in the entries grid: Conex. then its
// sessions text.
void ConexNuevaEnCelda(SesionesGuardadas &t)
{
    EnCeldas(t, "HIS", "1A", {{"NCON", QStringLiteral("1")}, {"SESICON", QStringLiteral("11")}},
             MarcoDatos->TabProfes);
    EXPECT_EQ(ListaAsig[4].NCON, 1);
    EXPECT_EQ(QLatin1String(ListaAsig[4].SESICON), "11");
}

// Physical education of 2º A, a session of two hours, joins connection 5 in
// the entries grid.
void UneConexionEnCelda(SesionesGuardadas &t)
{
    EnCeldas(t, "EF", "2A", {{"NCON", QStringLiteral("5")}, {"SESICON", QStringLiteral("2")}},
             MarcoDatos->TabGrupos);
    EXPECT_EQ(ListaAsig[16].NCON, 5);
}

// Both entries of connection 5 typed in the entries grid as one session of
// two hours in place of two of one.
void ConexLongitudesEnCelda(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    EnCeldas(t, "MUS", "1A", {{"SESI", QStringLiteral("2")}, {"SESICON", QStringLiteral("2")}}, m.TabAsig);
    EnCeldas(t, "TEC", "1B", {{"SESI", QStringLiteral("2")}, {"SESICON", QStringLiteral("2")}}, m.TabProfes);
    EXPECT_EQ(QLatin1String(ListaAsig[6].SESICON), "2");
}

// The two entries of connection 5 in one session of two hours each,
// typed in the Conex. tab: the same hours in other parts.
void ConexPartes(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabConex);
    RejillaDatos *g = m.DBGridConex;
    ASSERT_EQ(g->Modelo()->rowCount(), 2);
    for (int fila = 0; fila < 2; ++fila)
        for (const char *campo : {"SESI", "SESICON"})
            ASSERT_NO_FATAL_FAILURE(t.EnCelda(g, fila, campo, QStringLiteral("2")));
    MatricesAlDia();
    SesionesGuardadas::Pulsa(m.TabAsig);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(QLatin1String(ListaAsig[5].SESICON), "2");
}

// The first entry of connection 5 deleted with Suprimir línea.
void SuprimirConectada(SesionesGuardadas &t)
{
    SuprimeEnRejilla(t, MarcoDatos->TabAsig, MarcoDatos->DBGridAsig, "ASIG", "MUS");
    MatricesAlDia();
    SesionesGuardadas::Pulsa(MarcoDatos->TabProfes);
    EXPECT_EQ(ListaAsig[5].ID, IdVacio);
}

// The first entry of connection 5 deleted, and a line of its own placed
// at the hour of a ring of the second (TEC of 1º B, DAVID's), and at no other
// hour of DAVID's, given DAVID in the entries grid: that ring's hour is
// DAVID's no more.
void SuprimirConectadaHoraOcupada(SesionesGuardadas &t)
{
    constexpr int kTec = 6, kDavid = 3;
    std::set<int> deDavid;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig != IdVacio && Pila[s].Inicio >= 0 && ProfSesion(Pila[s]) == kDavid)
            deDavid.insert(Pila[s].Inicio);
    int otra = -1, hora = -1;
    for (int e = 0; e < NAsig && otra < 0; ++e) {
        const AsigRec &a = ListaAsig[e];
        if (a.ID != e || a.NCON != IdVacio || a.IdProf == kDavid || a.PROF[0] == '*') continue;
        std::set<int> comunes;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig == e && Pila[s].Inicio >= 0 && deDavid.count(Pila[s].Inicio))
                comunes.insert(Pila[s].Inicio);
        if (comunes.size() != 1) continue;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (Pila[s].Asig == kTec && Pila[s].Inicio == *comunes.begin()) {
                otra = e;
                hora = *comunes.begin();
            }
    }
    ASSERT_GE(otra, 0) << "a line of its own at an hour of TEC 1B and at no other of DAVID's";
    const std::string asig = ListaAsig[otra].ASIG, grup = ListaAsig[otra].GRUP;
    SuprimirConectada(t);
    EnCeldas(t, asig.c_str(), grup.c_str(), {{"PROF", QStringLiteral("DAVID")}}, MarcoDatos->TabProfes);
    ASSERT_EQ(ListaAsig[otra].IdProf, kDavid);
    t.cambiadasAhora.push_back(asig + " " + grup);
    t.perdida = {"TEC 1B", hora};
}

// The second entry of connection 5 duplicated: the copy joins it.
void DuplicarConectada(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    t.ClickFila(g, SesionesGuardadas::Fila(g, "TEC", "1B"), "ASIG");
    t.DelContextual(g, m.MDuplicarLinea);
    SesionesGuardadas::Pulsa(m.TabProfes);
    EXPECT_EQ(NAsig, 18);
    EXPECT_EQ(ListaAsig[17].NCON, 5);
}

// The first entry of connection 5 taken out of it: the other one is the
// matrix's first row now.
void ConexPierdeFila(SesionesGuardadas &t)
{
    FueraDeConexion(t, "MUS", "1A");
}

// Connection 5 renumbered 7 on both its entries.
void ConexRenumerada(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    for (const char *asig : {"MUS", "TEC"}) {
        const int fila = SesionesGuardadas::Fila(g, asig, asig[0] == 'M' ? "1A" : "1B");
        ASSERT_NO_FATAL_FAILURE(t.SustituyeEnCelda(g, fila, "NCON", QStringLiteral("7")));
        TeclaEnFoco(t.w.get(), Qt::Key_Return);
    }
    MatricesAlDia();
    SesionesGuardadas::Pulsa(m.TabProfes);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(ListaAsig[6].NCON, 7);
}

// The Conex. cell of the second line of connection 5 cleared as the user
// clears it, Sesiones Conexión left as it stands: a double click on the
// cell, Ctrl+A, Backspace, Tab. The line leaves the connection, every
// session its sessions text asks its own now.
void ConexVaciadaEnCelda(SesionesGuardadas &t)
{
    TMarcoDatos &m = *MarcoDatos;
    SesionesGuardadas::Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    const int fila = SesionesGuardadas::Fila(g, "TEC", "1B");
    ASSERT_GE(fila, 0);
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QStringLiteral("NCON")));
    g->scrollTo(i);
    DobleClic(g->viewport(), g->visualRect(i).center());
    ASSERT_TRUE(EsperaQue([g] { return g->Editando(); }));
    TeclaEnFoco(t.w.get(), Qt::Key_A, Qt::ControlModifier);
    TeclaEnFoco(t.w.get(), Qt::Key_Backspace);
    TeclaEnFoco(t.w.get(), Qt::Key_Tab);
    EXPECT_EQ(ListaAsig[6].NCON, std::int16_t(IdVacio));
    EXPECT_EQ(QLatin1String(ListaAsig[6].SESICON), "11");
}

// A line of one teacher and one room, whose group, teacher and room only
// the connection's ring holds at an hour of connection 5, joins it with two
// sessions of an hour typed in the entries grid, the grid of its teacher or
// of its own entry closed at that hour (as the preference editor leaves
// it): the ring that would take it there cannot.
void UneConexionCerrada(SesionesGuardadas &t, bool entrada)
{
    constexpr int kMus = 5;
    auto libre = [](const ProfRec *tabla, std::int32_t r, int hora) {
        for (int k = 0; k <= UltimaSesion; ++k) {
            const SesionRec &x = Pila[k];
            if (x.Asig == IdVacio || x.Inicio != hora || x.NCon == 5) continue;
            if ((tabla == ListaGrup && GrupSesion(x) == r) || (tabla == ListaProf && ProfSesion(x) == r) ||
                (tabla == ListaAula && AulaSesion(x) == r))
                return false;
        }
        return true;
    };
    int linea = -1, hora = -1;
    for (int e = 0; e < NAsig && linea < 0; ++e) {
        const AsigRec &a = ListaAsig[e];
        if (a.ID != e || a.NCON != IdVacio || a.IdProf >= IdVarios || a.IdAula >= IdVarios ||
            std::strncmp(a.SESI, "11", 2) != 0)
            continue;
        for (int s = 0; s <= UltimaSesion && linea < 0; ++s)
            if (Pila[s].Asig == kMus && Pila[s].Inicio >= 0 && libre(ListaGrup, a.IdGrup, Pila[s].Inicio) &&
                libre(ListaProf, a.IdProf, Pila[s].Inicio) && libre(ListaAula, a.IdAula, Pila[s].Inicio)) {
                linea = e;
                hora = Pila[s].Inicio;
            }
    }
    ASSERT_GE(linea, 0) << "a line free at an hour of connection 5";
    char *cuadro = entrada ? ListaAsig[linea].CUAD : ListaProf[ListaAsig[linea].IdProf].CUAD;
    cuadro[hora] = cuadro[hora + 1] = entrada ? 'z' : 'x';
    const std::string asig = ListaAsig[linea].ASIG, grup = ListaAsig[linea].GRUP;
    t.cambiadasAhora.push_back(asig + " " + grup);
    EnCeldas(t, asig.c_str(), grup.c_str(),
             {{"NCON", QStringLiteral("5")}, {"SESICON", QStringLiteral("11")}}, MarcoDatos->TabProfes);
    EXPECT_EQ(ListaAsig[linea].NCON, 5);
}

void UneConexionProfesorCerrado(SesionesGuardadas &t)
{
    UneConexionCerrada(t, false);
}

void UneConexionEntradaCerrada(SesionesGuardadas &t)
{
    UneConexionCerrada(t, true);
}

// Sesiones Con. of both lines of connection 5 typed "2" in the entries grid
// while their Sesiones say "11", then another tab: the error list names
// both lines.
void ConexSesionesDos(SesionesGuardadas &t)
{
    for (const auto &[asig, grup] : {std::pair{"MUS", "1A"}, {"TEC", "1B"}})
        ASSERT_NO_FATAL_FAILURE(TecleaEnCeldas(t, asig, grup, {{"SESICON", QStringLiteral("2")}}));
    SesionesGuardadas::Pulsa(MarcoDatos->TabProfes);
    EXPECT_EQ(HayErrores, 1);
    int nombradas = 0;
    for (const LineaError &e : LeeErrores())
        nombradas +=
            e.TABLA == QLatin1String("ASIG") && e.TEXTO.startsWith(QStringLiteral("Sesiones de conexión"));
    EXPECT_EQ(nombradas, 2);
}

// The same, saved with Salvar datos (which rebuilds nothing and says so,
// every record as it was), then Sesiones of both lines typed "2" too: the
// data pass the checks again.
void ConexSesionesDosEnmendada(SesionesGuardadas &t)
{
    QByteArray antes;
    ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, antes));
    ASSERT_NO_FATAL_FAILURE(ConexSesionesDos(t));
    t.w->MSalvarDatos->trigger();
    QApplication::processEvents();
    QByteArray rehusado;
    ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, rehusado));
    EXPECT_EQ(sesiones_archivo::Registros(rehusado), sesiones_archivo::Registros(antes));
    EXPECT_TRUE(std::any_of(t.ui->Vistas().begin(), t.ui->Vistas().end(),
                            [](const auto &v) { return v.texto == SesionesGuardadas::kNoReorganizado; }));
    for (const auto &[asig, grup] : {std::pair{"MUS", "1A"}, {"TEC", "1B"}})
        ASSERT_NO_FATAL_FAILURE(TecleaEnCeldas(t, asig, grup, {{"SESI", QStringLiteral("2")}}));
    MatricesAlDia();
    SesionesGuardadas::Pulsa(MarcoDatos->TabProfes);
    EXPECT_EQ(HayErrores, 0);
}

// Two changes of connection 5 in one save: a line leaves it (`sale`, its
// Conex. and Sesiones Con. cleared) or MUS of 1º A is deleted, and another
// joins it, the one `une` gives.
void CambiaDosEnConexion(SesionesGuardadas &t, bool suprime, std::pair<const char *, const char *> une,
                         std::pair<const char *, const char *> sale = {"TEC", "1B"})
{
    if (suprime) {
        ASSERT_NO_FATAL_FAILURE(SuprimirConectada(t));
    } else {
        ASSERT_NO_FATAL_FAILURE(FueraDeConexion(t, sale.first, sale.second));
    }
    EnCeldas(t, une.first, une.second, {{"NCON", QStringLiteral("5")}, {"SESICON", QStringLiteral("11")}},
             MarcoDatos->TabGrupos);
}

// TEC of 1º B leaves connection 5 while Latin of 2º B, which shares
// nothing with it, joins: MUS of 1º A, which stays, keeps its hours.
void SaleYUneConexion(SesionesGuardadas &t)
{
    CambiaDosEnConexion(t, false, {"LAT", "2B"});
}

// MUS of 1º A leaves connection 5 while Latin of 2º B joins: TEC of 1º B,
// which stays and is free at Latin's hours, keeps its own.
void SaleOtraYUneConexion(SesionesGuardadas &t)
{
    CambiaDosEnConexion(t, false, {"LAT", "2B"}, {"MUS", "1A"});
}

// TEC of 1º B leaves connection 5 while Latin of 1º B, of its group, joins
// it at its hours; TEC's grid closed at Latin's hours (as the preference
// editor leaves it), its sessions find no hour of their line's: they lose
// theirs, named.
void SaleYUneConexionMismoGrupo(SesionesGuardadas &t)
{
    constexpr int kTec = 6;
    const int latin = NAsig - 1;
    ASSERT_EQ(QLatin1String(ListaAsig[latin].GRUP), QLatin1String("1B"));
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig == latin && Pila[s].Inicio >= 0)
            ListaAsig[kTec].CUAD[Pila[s].Inicio] = ListaAsig[kTec].CUAD[Pila[s].Inicio + 1] = 'z';
    CambiaDosEnConexion(t, false, {"LAT", "1B"});
}

// MUS of 1º A deleted while Latin of 2º B joins connection 5: TEC of 1º B
// keeps its hours.
void SuprimeYUneConexion(SesionesGuardadas &t)
{
    CambiaDosEnConexion(t, true, {"LAT", "2B"});
}

// Two sessions of one hour whose rooms the user exchanged through a third
// one: the first in the stand-in room that room is, the second in the first
// one's own room. The stand-in room deleted from the rooms tab, the first
// session has its own room back, which the second holds: it loses its hour.
void BorrarAulaSuplente(SesionesGuardadas &t)
{
    int s = -1, x = -1, suplente = -1;
    for (int a = 0; a <= UltimaSesion && s < 0; ++a)
        for (int b = 0; b <= UltimaSesion && s < 0; ++b) {
            const SesionRec &p = Pila[a], &q = Pila[b];
            if (a == b || p.Asig == IdVacio || q.Asig == IdVacio || p.Inicio < 0 || p.Inicio != q.Inicio ||
                p.NCon != IdVacio || q.NCon != IdVacio || p.SigConectada != a || q.SigConectada != b ||
                p.Grup == q.Grup || ProfSesion(p) == ProfSesion(q) || p.Aula >= IdVarios ||
                q.Aula >= IdVarios || p.Aula == q.Aula)
                continue;
            for (int r = 0; r < NAula && suplente < 0; ++r)
                if (r != p.Aula && r != q.Aula && OcupAula(r)[p.Inicio] == -1) suplente = r;
            if (suplente >= 0) {
                s = a;
                x = b;
            }
        }
    ASSERT_GE(s, 0) << "two sessions of one hour and a room free at it";
    const int hora = Pila[s].Inicio;
    LevantaAnillo(s);
    LevantaAnillo(x);
    Pila[s].AulaReasig = suplente;
    Pila[x].AulaReasig = Pila[s].Aula;
    ASSERT_EQ(PonSesion(s, hora), 1);
    ASSERT_EQ(PonSesion(x, hora), 1);
    const std::string linea = std::string(ListaAsig[Pila[s].Asig].ASIG) + " " + ListaAsig[Pila[s].Asig].GRUP;
    const std::string abrev = ListaAula[suplente].ABREV;
    TMarcoDatos &m = *MarcoDatos;
    BorraConNavegador(t, m.TabAulas, m.wwDBNavigator3, m.wwDBEditAbrevAula, DataMod->TablaAula, ListaAula,
                      abrev.c_str());
    EXPECT_EQ(Pila[s].Inicio, -1);
    t.perdida = {linea, hora};
}

// The hours of the second entry of connection 5 twice: its copy joins
// every ring.
void DosVecesTec(std::map<std::string, std::multiset<std::int32_t>> &horas)
{
    const std::multiset<std::int32_t> una = horas["TEC 1B"];
    horas["TEC 1B"].insert(una.begin(), una.end());
}

const Camino kCaminos[] = {
    // A line of its own, the commonest, changed in ways that move none of
    // its sessions, then in the hours it asks.
    {"AlumnosEnRejillaDeProfesor", AlumnosEnRejillaDeProfesor, Guardado::Estado, true},
    {"HorasEnCelda", HorasEnCelda, Guardado::Salvar, false, {"MAT 1B"}},
    {"LongitudesEnCelda", LongitudesEnCelda, Guardado::Respaldo, false, {"FIS 1A"}},
    {"ArrastreEnTablaCruzada", ArrastreEnTablaCruzada, Guardado::Salvar, false, {"HIS 1A"}},
    {"AnadirGrupoExistente", AnadirGrupoExistente, Guardado::Salvar, true},
    {"ReemplazarAulaEnTodas", ReemplazarAulaEnTodas, Guardado::SalvarComo, false,
     {"MAT 1A", "LEN 1A", "ING 1A", "HIS 1A"}},
    {"DuplicarLinea", DuplicarLinea, Guardado::Salvar, true},
    {"RecuperarLinea", RecuperarLinea, Guardado::FinDeGeneracion, true, {}, true},
    {"CortarYPegar", CortarYPegar, Guardado::Salvar, true},
    {"ReplicarLineaEnGrupos", ReplicarLineaEnGrupos, Guardado::Estado, true},
    {"RenombrarAula", RenombrarAula, Guardado::Respaldo, true},
    // Physics of 1º A is given the department's teacher.
    {"LineasDeDepartamento", LineasDeDepartamento, Guardado::Salvar, false, {"FIS 1A"}},
    {"InsertarHora", InsertarHora, Guardado::Salvar, false, {}, true},
    {"PoolOtroProfesor", PoolOtroProfesor, Guardado::Salvar, false, {"ING 1A", "ING 1B"}},
    {"PoolOrdenProfesores", PoolOrdenProfesores, Guardado::Salvar, true},
    // A pool row without teachers: the checks refuse the data from then on.
    {"PoolNuevaFila", PoolNuevaFila, Guardado::Respaldo, true, {}, false, nullptr, true},
    // The lines of a connection: one leaves it by its Conex. cell alone,
    // or by both cells, or another way; one line is given one of its own;
    // one joins it, or joins where its teacher's hour is closed, or is
    // duplicated; its lines are given other lengths or another number.
    // Conex. cleared, Sesiones Con. left: the checks refuse the data.
    {"ConexVaciadaEnCelda", ConexVaciadaEnCelda, Guardado::Salvar, false, {}, false, nullptr, true, true},
    {"ConexPierdeFila", ConexPierdeFila, Guardado::Salvar, false},
    {"ConexNuevaEnCelda", ConexNuevaEnCelda, Guardado::Salvar, false},
    {"UneConexionEnCelda", UneConexionEnCelda, Guardado::Estado, false, {"EF 2A", "MUS 1A", "TEC 1B"}},
    {"UneConexionProfesorCerrado", UneConexionProfesorCerrado, Guardado::Salvar, false, {"MUS 1A", "TEC 1B"}},
    {"UneConexionEntradaCerrada", UneConexionEntradaCerrada, Guardado::Salvar, false, {"MUS 1A", "TEC 1B"}},
    {"DuplicarConectada", DuplicarConectada, Guardado::Salvar, false, {}, false, DosVecesTec},
    {"ConexLongitudesEnCelda", ConexLongitudesEnCelda, Guardado::SalvarComo, false, {"MUS 1A", "TEC 1B"}},
    {"ConexPartes", ConexPartes, Guardado::Salvar, false, {"MUS 1A", "TEC 1B"}},
    {"ConexPartesRespaldo", ConexPartes, Guardado::Respaldo, false, {"MUS 1A", "TEC 1B"}},
    {"ConexRenumerada", ConexRenumerada, Guardado::SalvarComo, false},
    {"ConexNuevaFinDeGeneracion", ConexNuevaEnCelda, Guardado::FinDeGeneracion, false, {}, true},
    // Sesiones Con. of both lines typed "2" while their Sesiones say "11":
    // no road that writes the data set rebuilds from them. Mended, the next
    // save does.
    {"ConexSesionesDos", ConexSesionesDos, Guardado::Salvar, false, {}, false, nullptr, true, true},
    {"ConexSesionesDosComo", ConexSesionesDos, Guardado::SalvarComo, false, {}, false, nullptr, true, true},
    {"ConexSesionesDosEstado", ConexSesionesDos, Guardado::Estado, false, {}, false, nullptr, true, true},
    {"ConexSesionesDosRespaldo", ConexSesionesDos, Guardado::Respaldo, false, {}, false, nullptr, true, true},
    {"ConexSesionesDosEnmendada", ConexSesionesDosEnmendada, Guardado::Salvar, false, {"MUS 1A", "TEC 1B"}},
    // Two changes of connection 5 in one save: the line that stays keeps
    // its hours, the one that joins takes them where it can.
    {"SaleYUneConexion", SaleYUneConexion, Guardado::Salvar, false, {"TEC 1B", "LAT 2B"}, false, nullptr, false,
     false, EscuelaConLatin},
    {"SaleOtraYUneConexion", SaleOtraYUneConexion, Guardado::Salvar, false, {"MUS 1A", "LAT 2B"}, false, nullptr,
     false, false, EscuelaConLatin},
    {"SaleYUneConexionMismoGrupo", SaleYUneConexionMismoGrupo, Guardado::Salvar, false, {"TEC 1B", "LAT 1B"},
     false, nullptr, false, false, EscuelaConLatin},
    {"SuprimeYUneConexion", SuprimeYUneConexion, Guardado::Estado, false, {"MUS 1A", "LAT 2B"}, false, nullptr,
     false, false, EscuelaConLatin},
};

// Every road that deletes what entries, pools or sessions name.
const Camino kBorrados[] = {
    // A teacher of lines of their own: the sessions stay without one.
    {"BorrarProfesor", BorrarProfesor, Guardado::Salvar, true},
    {"SuprimirLinea", SuprimirLinea, Guardado::Respaldo, false, {"HIS 1A"}},
    // The lines of the group deleted are lines of no group now.
    {"BorrarGrupo", BorrarGrupo, Guardado::SalvarComo, true,
     {"MAT 2A", "LEN 2A", "ING 2A", "FIS 2A", "EF 2A", "MAT ", "LEN ", "ING ", "FIS ", "EF "}},
    {"BorrarAula", BorrarAula, Guardado::Respaldo, true},
    // A stand-in room deleted: a session whose own room is taken at its
    // hour loses it, told and named.
    {"BorrarAulaSuplente", BorrarAulaSuplente, Guardado::Salvar, false},
    // The line of the subject deleted names none ("-").
    // Its entry names an unknown subject: the checks refuse the data.
    {"BorrarAsignatura", BorrarAsignatura, Guardado::Salvar, true, {"TEC 1B", "- 1B"}, false, nullptr, true},
    // The pool keeps a column of groups without its teacher, which the
    // checks refuse.
    {"BorrarProfesorDePool", BorrarProfesorDePool, Guardado::Estado, false, {"ING 1A", "ING 1B"}, false,
     nullptr, true},
    // The entries taught from the pool draw on none: the checks refuse the
    // data, and the save, which needed a rebuilding, makes none.
    {"PoolBorraFila", PoolBorraFila, Guardado::Salvar, false, {"ING 1A", "ING 1B"}, false, nullptr, true, true},
    {"BorrarLineaDepartamento", BorrarLineaDepartamento, Guardado::Estado, true},
    // A line of a connection deleted or leaving it: the other line's
    // sessions keep their hours.
    {"SuprimirConectada", SuprimirConectada, Guardado::Salvar, false, {"MUS 1A"}},
    {"SuprimirConectadaEstado", SuprimirConectada, Guardado::Estado, false, {"MUS 1A"}},
    {"SuprimirConectadaRespaldo", SuprimirConectada, Guardado::Respaldo, false, {"MUS 1A"}},
    // The hour of one of the other line's rings taken by the same change.
    {"SuprimirConectadaHoraOcupada", SuprimirConectadaHoraOcupada, Guardado::Salvar, false, {"MUS 1A"}},
    {"SaleDeConexion", SaleDeConexion, Guardado::Salvar, false},
    // A room of two of a connected line and of a line of its own: every
    // position of the room deleted.
    {"BorrarPrimeraAula", BorrarPrimeraAula, Guardado::Salvar, true, {}, false, nullptr, false, false,
     EscuelaVariasAulas, QuedaS2},
    {"BorrarSegundaAula", BorrarSegundaAula, Guardado::SalvarComo, true, {}, false, nullptr, false, false,
     EscuelaVariasAulas, QuedaS1},
};

TEST_P(SesionesGuardadas, EveryRecordSavedNamesItsOwnEntry)
{
    const Camino &c = GetParam();
    // Placed before the road is taken: neither the change nor the save may
    // take off what nothing forbids.
    const int colocadas = Colocadas();
    QByteArray previo;
    ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, previo));
    {
        InteraccionGuionada usuario;
        usuario.PermiteOtras(true);
        ui = &usuario;
        const auto fin = qScopeGuard([&] {
            Anota(usuario);
            ui = nullptr;
        });
        ASSERT_NO_FATAL_FAILURE(c.cambia(*this));
    }
    Activa(w.get());
    const QByteArray pila(reinterpret_cast<const char *>(Pila),
                          qsizetype(sizeof(SesionRec)) * (UltimaSesion + 1));
    const qsizetype dichasAntes = vistas_.size();
    const QString archivo = Guarda(c.guardado);
    ASSERT_TRUE(QFile::exists(archivo)) << archivo.toStdString();
    QByteArray escrito;
    ASSERT_TRUE(plat::LeeArchivo(archivo, escrito));
    if (c.rehusada) {
        // Data the checks refuse: every record as it was, where it was,
        // the stack in memory untouched, and the save says why.
        EXPECT_EQ(sesiones_archivo::Registros(escrito), sesiones_archivo::Registros(previo));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(Pila),
                             qsizetype(sizeof(SesionRec)) * (UltimaSesion + 1)),
                  pila);
        const QStringList dichas = vistas_.mid(dichasAntes);
        if (c.guardado == Guardado::Respaldo) {
            EXPECT_TRUE(dichas.isEmpty()) << dichas.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(dichas, QStringList{kNoReorganizado});
        }
    } else {
        // No road closes an hour of an entry here (but the one a case
        // names): a session on one is read by another entry's grid.
        CompruebaSesionesGuardadas(archivo, true);
    }
    // The timetable went into the file with its entries, not dropped.
    if (c.conserva) {
        EXPECT_GE(sesiones_archivo::Colocadas(archivo), colocadas);
    }
    // A session that could not be put at an hour holds nothing a put test
    // chose for it there.
    EXPECT_EQ(sesiones_archivo::EleccionesAjenas(previo, escrito), "");
    if (c.juzga) c.juzga(previo, escrito);
    if (c.guardado == Guardado::Respaldo) {
        // The copy that comes by itself while the user works leaves the
        // timetable in memory as it was.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(Pila),
                             qsizetype(sizeof(SesionRec)) * (UltimaSesion + 1)),
                  pila);
    } else if (c.guardado != Guardado::FinDeGeneracion) {
        // A save writes the timetable in memory: it follows the entries too.
        EXPECT_EQ(escrito, SerializaDatos());
    }
    // No session newly on an hour its group, teacher, room or entry closes,
    // nor across the break.
    EXPECT_EQ(sesiones_archivo::MalColocadasNuevas(previo, escrito), "");
    // Every line the road did not change keeps each of its hours, but the
    // one the road took.
    if (!c.todas) {
        std::map<std::string, std::multiset<std::int32_t>> esperadas =
            sesiones_archivo::IniciosPorLinea(previo);
        if (c.esperadas) c.esperadas(esperadas);
        if (!perdida.first.empty()) {
            ASSERT_EQ(esperadas[perdida.first].count(perdida.second), 1u) << perdida.first;
            esperadas[perdida.first].erase(perdida.second);
        }
        std::set<std::string> cambiadas(cambiadasAhora.begin(), cambiadasAhora.end());
        for (const char *l : c.cambiadas)
            cambiadas.insert(l);
        const std::map<std::string, std::multiset<std::int32_t>> ahora =
            sesiones_archivo::IniciosPorLinea(escrito);
        std::set<std::string> lineas;
        for (const auto &[l, h] : esperadas)
            lineas.insert(l);
        for (const auto &[l, h] : ahora)
            lineas.insert(l);
        for (const std::string &l : lineas) {
            if (cambiadas.count(l)) continue;
            const auto e = esperadas.find(l);
            const auto a = ahora.find(l);
            EXPECT_EQ(a == ahora.end() ? std::multiset<std::int32_t>{} : a->second,
                      e == esperadas.end() ? std::multiset<std::int32_t>{} : e->second)
                << "line " << l;
        }
    }
    // Told, at the change or at the save, exactly when a session lost its
    // hour, every line that lost one named. The copies that come by
    // themselves tell nothing, and a run moves sessions as it places.
    if (c.guardado != Guardado::Respaldo && c.guardado != Guardado::FinDeGeneracion) {
        const std::map<std::string, int> perdidas = sesiones_archivo::PerdidasDeHora(previo, escrito);
        EXPECT_EQ(Avisado(), !perdidas.empty()) << Dicho().toStdString();
        for (const auto &[linea, n] : perdidas)
            EXPECT_TRUE(Dicho().contains(QString::fromStdString(linea) + QLatin1Char(' ')))
                << linea << " not named in: " << Dicho().toStdString();
    }
    if (c.conserva || c.rehusada) {
        EXPECT_FALSE(Avisado());
    }
    ASSERT_NO_FATAL_FAILURE(ReabreYReconstruye(archivo, c.errores));
}

std::string NombreCamino(const ::testing::TestParamInfo<Camino> &i)
{
    return i.param.nombre;
}

INSTANTIATE_TEST_SUITE_P(Caminos, SesionesGuardadas, ::testing::ValuesIn(kCaminos), NombreCamino);
INSTANTIATE_TEST_SUITE_P(Borrados, SesionesGuardadas, ::testing::ValuesIn(kBorrados), NombreCamino);

} // namespace
