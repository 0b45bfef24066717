// A head of studies' walk through the prints and copies of a school of its
// own (seven days of seven hours, sessions of two and three hours, a
// connection of two groups, long names), solved by the program: prints
// previewed and closed, copies from several grids, then the file dialogs
// and Salir after a move by hand, in one session as the user goes. Nothing
// the grids, previews or copies leave behind may reach a later dialog, and
// the move is in the file that Salir saves.

#include "app/mainform.h"
#include "core/modulo.h"
#include "dataentry/datos.h"
#include "dialogs/vercambios.h"
#include "engine/carga.h"
#include "engine/edicion_textos.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/confimp.h"
#include "reports/horarioasig.h"
#include "reports/listados_textos.h"
#include "solution/rejillahorario.h"
#include "ui/combobusqueda.h"
#include "ui/lienzo.h"
#include "ui/modelotabla.h"
#include "ui/navegador.h"

#include "celdas_exportadas.h"
#include "datos_abiertos.h"
#include "escuela_propia.h"
#include "horarioasig_comun.h"
#include "impresion_pdf.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <cstring>
#include <map>
#include <optional>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <optional>
#include <set>

namespace {

// Seven days of seven hours from 08:00, no breaks, no half hours; eight
// subjects, five teachers, three groups and five rooms with names as long
// as their fields take; entries of one, two and three hours, the workshop
// of 1BACHA given at once with the technology of 1BACHB (connection 5), and
// English at once, in two hours, for 2BACHC with no teacher, for 1BACHA and
// 1BACHB with ASANCHEZ and for no group with ASANCHEZ (connection 6), and in
// one hour for no group, 1BACHA and 1BACHB with ASANCHEZ, the member without
// a group the first of its ring (connection 7).
void Colegio()
{
    BorraSolucion(1);
    BorraDatos();
    HaySolucion = 0;
    const int horasAntes = NHoras;
    NDias = 7;
    NHoras = 7;
    // The views that showed the whole day show the new one whole, as after
    // the general parameters.
    HorasVistasCubren(horasAntes);
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    CalculaBloques(NHoras);
    MaxHoras = 7;
    MinHoras = 1;
    MediasHoras = SesionesEnMitad = 0;
    ProfIndet = AulaIndet = ConexFlex = PrGrAs = NoNuevosNombres = 0;
    for (int i = 0; i < 40; ++i) {
        HoraRec &h = TextosHoras[i];
        const int desde = 8 * 60 + (i / 2) * 60 + (i % 2) * 30;
        const QByteArray inicio = QStringLiteral("%1:%2")
                                      .arg(desde / 60, 2, 10, QLatin1Char('0'))
                                      .arg(desde % 60, 2, 10, QLatin1Char('0'))
                                      .toLatin1();
        const QByteArray fin = QStringLiteral("%1:%2")
                                   .arg((desde + 55) / 60, 2, 10, QLatin1Char('0'))
                                   .arg((desde + 55) % 60, 2, 10, QLatin1Char('0'))
                                   .toLatin1();
        std::memset(h.TEXTOHOR, 0, sizeof h.TEXTOHOR);
        std::memset(h.HORADESDE, 0, sizeof h.HORADESDE);
        std::memcpy(h.TEXTOHOR, (inicio + " - " + fin).constData(), 13);
        std::memcpy(h.HORADESDE, inicio.constData(), 5);
        h.LargoDesde = 5;
    }

    const char *const nombres[][2] = {{"MATAPL", "Matemáticas Aplicadas a las Ciencias II"},
                                      {"LENGUA", "Lengua Castellana y Literatura Española"},
                                      {"BIOGEO", "Biología, Geología y Ciencias Ambientales"},
                                      {"EDFIS", "Educación Física y Deportiva del Curso"},
                                      {"TECNO", "Tecnología e Ingeniería de Laboratorio"},
                                      {"HISTOR", "Historia del Mundo Contemporáneo y Arte"},
                                      {"INGLES", "Primera Lengua Extranjera: Inglés Avanzado"},
                                      {"TALLER", "Taller de Expresión Artística y Música"}};
    NombresAsig(nombres, 2);
    const char *const profes[][3] = {
        {"MFERNANDEZ", "María Inmaculada Fernández de Villaverde", "MATEMÁTICAS"},
        {"JGARCIA", "José Antonio García-Valdecasas Sotomayor", "LENGUA Y LITERATURA"},
        {"LRODRIGUEZ", "Lucía Rodríguez de la Fuente Echevarría", "CIENCIAS NATURALES"},
        {"PMARTINEZ", "Pedro Martínez-Almeida de los Monteros", "TECNOLOGÍA Y DEPORTE"},
        {"ASANCHEZ", "Ana Sánchez-Cortés de Villanueva y Ortiz", "LENGUAS EXTRANJERAS"}};
    Profesores(profes, 7, 0);
    const char *const grupos[][4] = {
        {"1BACHA", "1", "A", "Primero de Bachillerato A, Ciencias y Tecnología"},
        {"1BACHB", "1", "B", "Primero de Bachillerato B, Humanidades y Sociales"},
        {"2BACHC", "2", "C", "Segundo de Bachillerato C, Artes Escénicas"}};
    Grupos(grupos, "BACH", 32);
    const char *const aulas[][3] = {{"A101", "Aula 101 de la primera planta del edificio", "A"},
                                    {"A102", "Aula 102 de la primera planta del edificio", "A"},
                                    {"A201", "Aula 201 de la segunda planta del edificio", "A"},
                                    {"LABBIO", "Laboratorio de Biología y Geología", "B"},
                                    {"GIMNASIO", "Gimnasio cubierto del polideportivo", "C"},
                                    {"TALLERT", "Taller de Tecnología e Ingeniería", "B"}};
    Aulas(aulas, 32);
    const EntradaPropia entradas[] = {
        {"MATAPL", "1BACHA", "MFERNANDEZ", "A101", "", "4", "1111", 25, 0},
        {"LENGUA", "1BACHA", "JGARCIA", "A101", "", "3", "3", 25, 0},
        {"BIOGEO", "1BACHA", "LRODRIGUEZ", "LABBIO", "", "4", "22", 25, 0},
        {"EDFIS", "1BACHA", "PMARTINEZ", "GIMNASIO", "", "2", "2", 25, 0},
        {"TALLER", "1BACHA", "ASANCHEZ", "A101", "", "3", "21", 25, 5},
        {"TECNO", "1BACHB", "PMARTINEZ", "TALLERT", "", "3", "21", 25, 5},
        {"MATAPL", "1BACHB", "MFERNANDEZ", "A102", "", "4", "22", 25, 0},
        {"LENGUA", "1BACHB", "JGARCIA", "A102", "", "3", "111", 25, 0},
        {"HISTOR", "1BACHB", "LRODRIGUEZ", "A102", "", "3", "3", 25, 0},
        {"INGLES", "2BACHC", "ASANCHEZ", "A201", "", "4", "22", 25, 0},
        {"MATAPL", "2BACHC", "MFERNANDEZ", "A201", "", "4", "211", 25, 0},
        {"HISTOR", "2BACHC", "JGARCIA", "A201", "", "3", "3", 25, 0},
        {"EDFIS", "2BACHC", "PMARTINEZ", "GIMNASIO", "", "2", "11", 25, 0},
        {"INGLES", "2BACHC", "", "LABBIO", "", "2", "2", 8, 6},
        {"INGLES", "1BACHA", "ASANCHEZ", "A101", "", "2", "2", 12, 6},
        {"INGLES", "1BACHB", "ASANCHEZ", "A102", "", "2", "2", 10, 6},
        {"INGLES", "", "ASANCHEZ", "A201", "", "2", "2", 0, 6},
        {"INGLES", "", "ASANCHEZ", "A201", "", "1", "1", 0, 7},
        {"INGLES", "1BACHA", "ASANCHEZ", "A101", "", "1", "1", 12, 7},
        {"INGLES", "1BACHB", "ASANCHEZ", "A102", "", "1", "1", 10, 7},
    };
    Entradas(entradas);
}

class PaseoImpresiones : public DatosAbiertos
{
protected:
    PaseoImpresiones() : DatosAbiertos({1400, 950}) {}

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ReorganizarAutomat = 0;
        Colegio();
        ASSERT_NO_FATAL_FAILURE(AbreDatos(QStringLiteral("colegio.DAT")));
        PonerTodas();
        int sinColocar = 0;
        for (int i = 0; i <= UltimaSesion; ++i)
            if (const SesionRec *s = SesionEnUso(i); s && RegAsig(s->Asig) && s->Inicio < 0) ++sinColocar;
        ASSERT_EQ(sinColocar, 0) << "the school is solved whole";
        // Saved as it was solved: only the walk changes it from here.
        {
            InteraccionGuionada ui;
            w->MSalvarDatos->trigger();
        }
        ASSERT_EQ(SolucionModificada, 0);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        MarcoSoluc = m;
        Activa(w.get());
    }

    // The user clicks the view's tab, then a cell of its grid that holds a
    // session, as the mouse reaches it through the window system, the
    // program's window in front.
    void ClicEnVista(Pagina *p)
    {
        PulsaSoluc(p);
        Activa(w.get());
        RejillaHorario *g = m->RejillaActual;
        ASSERT_TRUE(g);
        const int tipo = m->TipoVista;
        const ConfCeldaRec &r = m->ConfVista->Rec;
        // The centre of a cell in sight that holds a session, once the
        // grid's sizes have settled.
        std::optional<QPoint> punto;
        auto busca = [&]() -> std::optional<QPoint> {
            for (int f = g->FilasFijas(); f < g->NumFilas(); ++f)
                for (int c = g->ColumnasFijas(); c < g->NumColumnas(); ++c) {
                    int dia, hora, x;
                    if (tipo >= kVistaProfes) {
                        const int horas = std::max(m->HorasVista, 1);
                        dia = (c - 1) / horas;
                        hora = (c - 1) % horas + r.HoraDesde - 1;
                        x = f - 1 < m->NFilasVista ? m->FilasVista[std::size_t(f - 1)] : -1;
                    } else {
                        dia = c - 1;
                        hora = f + r.HoraDesde - 2;
                        x = m->RecursoActual;
                    }
                    const QRect rc = g->RectCelda(c, f);
                    if (x < 0 || dia >= NDias || rc.isEmpty() ||
                        Ocupacion(m->RecursosVista, x)[IndiceCelda(dia, hora, 0)] < 0)
                        continue;
                    return rc.center();
                }
            return std::nullopt;
        };
        if (!EsperaQue([&] {
                Asienta();
                punto = busca();
                return punto.has_value();
            }))
            FAIL() << "no session in sight";
        ClicEn(g->viewport(), *punto);
    }
    // The user clicks the view's tab, then the right edge of the first
    // day's heading of its grid, where a drag would widen the column, and
    // lets go without moving.
    void ClicEnBorde(Pagina *p)
    {
        PulsaSoluc(p);
        Activa(w.get());
        RejillaHorario *g = m->RejillaActual;
        ASSERT_TRUE(g);
        const QRect rc = g->RectCelda(g->ColumnasFijas(), 0);
        ASSERT_FALSE(rc.isEmpty());
        const int ancho = g->AnchoColumna(g->ColumnasFijas());
        ClicEn(g->viewport(), QPoint(rc.left() + rc.width(), rc.center().y()));
        EXPECT_EQ(g->AnchoColumna(g->ColumnasFijas()), ancho) << "a click widens nothing";
    }
    // A click through the window system at a point of a widget.
    static void ClicEn(QWidget *v, QPoint p)
    {
        QWindow *ventana = v->window()->windowHandle();
        const QPoint q = ventana->mapFromGlobal(v->mapToGlobal(p));
        QTest::mouseClick(ventana, Qt::LeftButton, {}, q);
        QApplication::processEvents();
    }

    // "Copiar horarios" with the options as they come: something copied.
    void Copia()
    {
        QGuiApplication::clipboard()->clear();
        EXPECT_FALSE(CopiaVista(w->SpeedButtonCopiaClip).isEmpty());
    }

    // A one-hour session of the group in front, alone in its ring, dragged
    // onto an hour where its group, teacher and room are free, and placed
    // (with the changes viewer's Poner, when it shows). The session and where it went.
    std::pair<int, int> MueveAMano()
    {
        RejillaHorario *g = m->RejillaActual;
        const int grupo = m->RecursoActual;
        int sesion = -1, destino = -1;
        QPoint desde, hasta;
        for (int c = 1; c <= NDias; ++c)
            for (int f = 1; f <= NHoras; ++f) {
                const int celda = IndiceCelda(c - 1, f - 1, 0);
                const int s = OcupGrup(grupo)[celda];
                if (s >= 0 && sesion < 0 && Pila[s].NPartes == 1 && Pila[s].SigConectada == s &&
                    !g->RectCelda(c, f).isEmpty()) {
                    sesion = s;
                    desde = g->RectCelda(c, f).center();
                }
            }
        if (sesion < 0) return {-1, -1};
        const SesionRec &s = Pila[sesion];
        for (int c = 1; c <= NDias && destino < 0; ++c)
            for (int f = 1; f <= NHoras && destino < 0; ++f) {
                const int celda = IndiceCelda(c - 1, f - 1, 0);
                const bool aulaLibre = AulaSesion(s) < 0 || OcupAula(AulaSesion(s))[celda] < 0;
                if (OcupGrup(grupo)[celda] < 0 && OcupProf(ProfSesion(s))[celda] < 0 && aulaLibre &&
                    !g->RectCelda(c, f).isEmpty()) {
                    destino = celda;
                    hasta = g->RectCelda(c, f).center();
                }
            }
        if (destino < 0) return {sesion, -1};
        // The changes viewer, when the move has something to tell, answered
        // with Poner.
        struct Poner : QObject
        {
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show)
                    if (auto *v = dynamic_cast<TFormVerCambios *>(o))
                        QTimer::singleShot(0, v, [v] { QTest::mouseClick(v->BPoner, Qt::LeftButton); });
                return false;
            }
        } poner;
        qApp->installEventFilter(&poner);
        QWidget *v = g->viewport();
        QWindow *ventana = w->windowHandle();
        auto enVentana = [&](QPoint p) { return ventana->mapFromGlobal(v->mapToGlobal(p)); };
        QTest::mousePress(ventana, Qt::LeftButton, {}, enVentana(desde));
        QTest::mouseMove(ventana, enVentana(hasta));
        QTest::mouseRelease(ventana, Qt::LeftButton, {}, enVentana(hasta));
        QApplication::processEvents();
        qApp->removeEventFilter(&poner);
        return {sesion, destino};
    }

    // Whether the grid of a report tab shows no row.
    static bool Vacia(Pagina *p)
    {
        auto *g = p->findChild<RejillaDatos *>();
        EXPECT_TRUE(g) << p->objectName().toStdString();
        return g && g->Modelo()->rowCount() == 0;
    }

    TMarcoSoluc *m = nullptr;
};

// The road of prints and copies from several grids that left the program
// showing the next dialog through a witness freed by a grid: a group's
// print previewed and closed, the edges of two grids' columns grabbed and
// let go, copies from the teachers' and the groups' grids, then the
// preview's Exportar, Salvar datos como, Abrir datos, and Salir after a
// move by hand, answered Sí: every dialog shows, and the move is in the
// saved file.
TEST_F(PaseoImpresiones, PrintsAndCopiesFromSeveralGridsLeaveEveryLaterDialogWhole)
{
    // One user for the whole walk, as the program has one interaction.
    InteraccionGuionada ui;
    ASSERT_NO_FATAL_FAILURE(ClicEnVista(m->TabGrupo));
    ExportaPorOrden(w->MImprimir, {}, &ui);
    // The edges of the teachers' and the groups' columns grabbed and let
    // go: presses that give the grid the focus and reach no cell.
    ASSERT_NO_FATAL_FAILURE(ClicEnBorde(m->TabProfes));
    ASSERT_NO_FATAL_FAILURE(ClicEnBorde(m->TabGrupos));
    ASSERT_NO_FATAL_FAILURE(ClicEnVista(m->TabProfes));
    Copia();
    ASSERT_NO_FATAL_FAILURE(ClicEnVista(m->TabGrupos));
    Copia();

    const QString csv = prog.Ruta(QStringLiteral("grupos.csv"));
    ExportaPorOrden(w->MImprimir, {csv}, &ui);
    EXPECT_TRUE(QFile::exists(csv));

    ui.EsperaGuardar(QString());
    w->MSalvarDatosComo->trigger();
    EXPECT_FALSE(ui.Pendientes()) << "Salvar datos como showed its dialog";
    ui.EsperaAbrir(QString());
    w->MAbrirDatos->trigger();
    EXPECT_FALSE(ui.Pendientes()) << "Abrir datos showed its dialog";
    EXPECT_TRUE(DatosCargados);

    ASSERT_NO_FATAL_FAILURE(ClicEnVista(m->TabGrupo));
    const auto [sesion, destino] = MueveAMano();
    ASSERT_GE(sesion, 0);
    ASSERT_GE(destino, 0);
    ASSERT_EQ(Pila[sesion].Inicio, destino);
    ASSERT_EQ(SolucionModificada, 1);
    const QString archivo = ArchivoDatos;
    ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
    w->MSalir->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(ui.Pendientes()) << "Salir asked about the move";
    EXPECT_FALSE(w->isVisible());

    BorraDatos();
    ASSERT_EQ(LeeDatos(archivo), 1);
    EXPECT_EQ(Pila[sesion].Inicio, destino) << "the move is in the file";
}

// ---------------------------------------------------------------------------
// Groups gathered on one line

// A cell layout element that names a session's group, by the field it shows.
struct ElementoGrupo
{
    const char *codigo;
    QString (*campo)(const GrupRec &g);
};

// The words of a cell as the cells are compared: the commas between the
// gathered groups, the blanks and the " / " between the lines of a cell
// separate them; in no order.
QStringList Palabras(const QString &texto)
{
    static const QRegularExpression separa(QStringLiteral("[\\s,/]+"));
    QStringList p = texto.split(separa, Qt::SkipEmptyParts);
    p.sort();
    return p;
}

// What each teacher's cell of a day and hour must name with element `e`:
// the field of every group the teacher teaches there, each group once.
CeldasExportadas CeldasDebidas(const ElementoGrupo &e)
{
    CeldasExportadas r;
    for (int x = 0; x < NProf; ++x)
        for (int d = 0; d < NDias; ++d)
            for (int h = 0; h < NHoras; ++h) {
                const int celda = IndiceCelda(d, h, 0);
                std::set<int> grupos;
                for (int i = 0; i <= UltimaSesion; ++i)
                    if (const SesionRec *s = SesionEnUso(i);
                        s && RegAsig(s->Asig) && ProfSesion(*s) == x && GrupSesion(*s) >= 0 &&
                        s->Inicio >= 0 && s->Inicio <= celda &&
                        celda < s->Inicio + std::max<int>(s->Duracion, 1))
                        grupos.insert(GrupSesion(*s));
                QStringList campos;
                for (const int g : grupos)
                    campos << e.campo(ListaGrup[g]);
                r[{x, d, h}] = campos.join(QLatin1Char(' '));
            }
    return r;
}

// What the grid of the view in front shows in each body cell, by teacher,
// day and hour: every cell brought into sight in turn, the texts painted in
// it.
CeldasExportadas CeldasPantalla(TMarcoSoluc *m)
{
    RejillaHorario *g = m->RejillaActual;
    const ConfCeldaRec &r = m->ConfVista->Rec;
    const bool todas = m->TipoVista >= kVistaProfes;
    CeldasExportadas vistas;
    std::set<std::pair<int, int>> hechas;
    // The grid scrolled to cell (c, f), painted, and every cell wholly in
    // sight read.
    auto lee = [&](int c, int f) {
        g->PonPrimeraColumnaVisible(c);
        g->PonPrimeraFilaVisible(f);
        Asienta();
        LienzoGrabador l;
        g->PintaHorario(l, g->AreaVisible());
        for (int ff = g->FilasFijas(); ff < g->NumFilas(); ++ff)
            for (int cc = g->ColumnasFijas(); cc < g->NumColumnas(); ++cc) {
                const QRect rc = g->RectCelda(cc, ff);
                if (hechas.count({cc, ff}) || rc.width() < g->AnchoColumna(cc) || rc.height() < g->AltoFila(ff))
                    continue;
                hechas.insert({cc, ff});
                const int horas = std::max(m->HorasVista, 1);
                const int dia = todas ? (cc - 1) / horas : cc - 1;
                const int hora = todas ? (cc - 1) % horas + r.HoraDesde - 1 : ff + r.HoraDesde - 2;
                const int x = todas ? m->FilasVista[std::size_t(ff - 1)] : m->RecursoActual;
                QString texto;
                for (const LienzoGrabador::Trazo &t : l.Dentro(rc))
                    if (t.tipo == LienzoGrabador::Trazo::Tipo::Texto) texto += QLatin1Char(' ') + t.texto;
                vistas[{x, dia, hora}] = texto;
            }
    };
    for (int f = g->FilasFijas(); f < g->NumFilas(); ++f)
        for (int c = g->ColumnasFijas(); c < g->NumColumnas(); ++c)
            if (!hechas.count({c, f})) lee(c, f);
    // A cell the grid's sizes, still settling, kept out of sight: read once
    // it can be seen whole.
    for (int f = g->FilasFijas(); f < g->NumFilas(); ++f)
        for (int c = g->ColumnasFijas(); c < g->NumColumnas(); ++c)
            if (!hechas.count({c, f})) EsperaQue([&] {
                    lee(c, f);
                    return hechas.count({c, f}) > 0;
                });
    return vistas;
}

// "Acumular grupos en una sola línea" in the teachers' views, with each
// element of the cell layout that names a group: every reader of the cells
// names each group a teacher takes at an hour, once, in that hour's cell.
// The English of connections 6 and 7 is the case: ASANCHEZ takes 1BACHA,
// 1BACHB and a member without a group at once, for two hours beside 2BACHC
// with no teacher, and for one hour with the member without a group the
// first of its ring. The readers: the grids of one teacher and of all, the preview's
// CSV, HTML and text exports of both prints, and the clipboard's text and
// HTML of both copies. (The subject timetable and the lists of sessions,
// which no cell layout shapes, read the same school in the walk.)
TEST_F(PaseoImpresiones, GatheredGroupsAreNamedOnceAnHourByEveryGroupElementEverywhere)
{
    InteraccionGuionada ui;
    const QString carpeta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/grupos_acumulados");
    QDir(carpeta).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    auto lee = [](const QString &r) {
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << r.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    const ElementoGrupo elementos[] = {
        {"Gr", [](const GrupRec &g) { return plat::DesdeAnsiCampo(g.ABREV, sizeof g.ABREV); }},
        {"Tur", [](const GrupRec &g) { return plat::DesdeAnsiCampo(g.TURNO, sizeof g.TURNO); }},
        {"Niv", [](const GrupRec &g) { return plat::DesdeAnsiCampo(g.NIVEL, sizeof g.NIVEL); }},
        {"Cur", [](const GrupRec &g) { return plat::DesdeAnsiCampo(g.CURSO, sizeof g.CURSO); }},
        {"Gru", [](const GrupRec &g) { return plat::DesdeAnsiCampo(g.GRUPO, sizeof g.GRUPO); }},
        {"DG", [](const GrupRec &g) { return plat::DesdeAnsiCampo(g.DESCRIP, sizeof g.DESCRIP); }},
    };

    // Both rings are placed; where the two hours of English start.
    int juntas = 0;
    struct
    {
        int x = -1, d = -1, h = -1;
    } ingles;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (const SesionRec *s = SesionEnUso(i);
            s && RegAsig(s->Asig) && (RegAsig(s->Asig)->NCON == 6 || RegAsig(s->Asig)->NCON == 7)) {
            ASSERT_GE(s->Inicio, 0);
            ++juntas;
            if (RegAsig(s->Asig)->NCON == 6 && ProfSesion(*s) >= 0 && s->Parte == 0)
                ingles = {ProfSesion(*s), s->Inicio / (NHoras * 2), s->Inicio % (NHoras * 2) / 2};
        }
    ASSERT_EQ(juntas, 4 * 2 + 3);

    // The readers of the teachers' cells: the view each reads, and what it
    // gives for each teacher, day and hour.
    std::map<QString, int> nombres[2] = {NombresVista(ListaProf, false), NombresVista(ListaProf, true)};
    int profesores = 0;
    for (int x = 0; x < NProf; ++x)
        profesores += ListaProf[x].ID < IdVacio && ListaProf[x].ABREV[0] != '*';
    for (const ElementoGrupo &e : elementos) {
        SCOPED_TRACE(e.codigo);
        // The layout of both views: the element alone, wide enough for any
        // gathered groups, with every hour of a session written in its cell.
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaProfes}) {
            for (auto &cod : c->Rec.CodCelda)
                std::strcpy(cod, ".");
            std::strcpy(c->Rec.CodCelda[0], e.codigo);
            const std::int32_t rect[4] = {4, 4, 400, 20};
            std::copy(std::begin(rect), std::end(rect), c->Rec.RectCelda[0]);
            c->Rec.AnchoCelda = 404;
            c->Rec.NLineas = 2;
            c->Rec.AcumularGrupos = 1;
            c->Rec.RepEnCadaCelda = 1;
            c->Modelo = 0;
        }
        const CeldasExportadas debidas = CeldasDebidas(e);
        std::vector<std::pair<std::string, CeldasExportadas>> lecturas;
        for (Pagina *p : {m->TabProfe, m->TabProfes}) {
            const bool todas = p == m->TabProfes;
            const std::string vista = todas ? "profesores" : "profesor";
            ASSERT_NO_FATAL_FAILURE(ClicEnVista(p));
            m->PreparaRejilla(m->RejillaActual, m->ConfVista);
            if (todas) {
                lecturas.emplace_back("pantalla " + vista, CeldasPantalla(m));
            } else {
                CeldasExportadas pantalla;
                m->wwDBNavigatorProf->Pulsa(kNavPrimero);
                for (int n = 0; n < profesores; ++n) {
                    if (n) m->wwDBNavigatorProf->Pulsa(kNavSiguiente);
                    QApplication::processEvents();
                    const CeldasExportadas una = CeldasPantalla(m);
                    pantalla.insert(una.begin(), una.end());
                }
                // The last teacher, ASANCHEZ, at the two hours of English.
                ASSERT_EQ(m->RecursoActual, ingles.x);
                m->RejillaActual->PonPrimeraColumnaVisible(ingles.d + 1);
                m->RejillaActual->PonPrimeraFilaVisible(ingles.h + 1);
                Asienta();
                GuardaCaptura(m, QStringLiteral("grupos_acumulados_") + QLatin1String(e.codigo));
                lecturas.emplace_back("pantalla " + vista, pantalla);
            }
            QStringList rutas;
            for (const char *ext : {"csv", "html", "txt"})
                rutas << carpeta + QStringLiteral("/%1_%2.%3")
                                       .arg(QLatin1String(e.codigo), QString::fromStdString(vista),
                                            QLatin1String(ext));
            ExportaPorOrden(w->MImprimir, rutas, &ui);
            lecturas.emplace_back(
                "impresión " + vista + " csv",
                CeldasImpresion(FilasExportadas(lee(rutas[0]), true), nombres[todas], todas, 1, NHoras));
            lecturas.emplace_back(
                "impresión " + vista + " html",
                CeldasImpresion(FilasHtml(lee(rutas[1])), nombres[todas], todas, 1, NHoras));
            lecturas.emplace_back(
                "impresión " + vista + " txt",
                CeldasImpresion(FilasExportadas(lee(rutas[2]), false), nombres[todas], todas, 1, NHoras));
            QGuiApplication::clipboard()->clear();
            const QString copia = CopiaVista(w->SpeedButtonCopiaClip, ConTitulos);
            const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
            ASSERT_TRUE(datos && datos->hasHtml());
            std::vector<QStringList> lineas;
            for (const QString &linea : copia.split(QLatin1Char('\n')))
                lineas.push_back(linea.split(QLatin1Char('\t')));
            lecturas.emplace_back("copia " + vista + " texto",
                                  CeldasCopia(lineas, nombres[todas], todas, 1, NHoras));
            lecturas.emplace_back("copia " + vista + " html",
                                  CeldasCopia(FilasHtml(datos->html()), nombres[todas], todas, 1, NHoras));
        }

        for (const auto &[lector, celdas] : lecturas) {
            SCOPED_TRACE(lector);
            int nombradas = 0, mal = 0;
            for (const auto &[clave, debida] : debidas) {
                const auto [x, d, h] = clave;
                if (ListaProf[x].ID >= IdVacio || ListaProf[x].ABREV[0] == '*') continue;
                const auto leida = celdas.find(clave);
                const QString visto = leida == celdas.end() ? QStringLiteral("(no cell)") : leida->second;
                nombradas += !debida.isEmpty();
                if (Palabras(visto) != Palabras(debida) && ++mal <= 5)
                    ADD_FAILURE() << AbrevDe(ListaProf[x]).toStdString() << " day " << d << " hour " << h + 1
                                  << ": \"" << visto.toStdString() << "\" for \"" << debida.toStdString()
                                  << "\"";
            }
            EXPECT_GT(nombradas, 0);
            EXPECT_EQ(mal, 0) << "cells that name other groups than the teacher takes there";
        }
    }
}

// ---------------------------------------------------------------------------
// The whole walk

// Every print, list, export and copy the program offers, one after another
// in one session as the user goes from tab to tab, each read back against
// the data in memory, which the file holds: every hour of every placed
// session in its timetables' cells as often as it stands there, in the
// preview's CSV, HTML and text and in the clipboard's text and HTML; every
// subject's timetable, its title, days and a row per hour; the lists of
// sessions and of the data; then the file dialogs and Salir, which saves.
// The files are left in build/screenshots/paseo_impresiones.
TEST_F(PaseoImpresiones, EveryPrintListExportAndCopyReadsBackAsTheData)
{
    InteraccionGuionada ui;
    const QString carpeta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/paseo_impresiones");
    QDir(carpeta).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    auto ruta = [&](const QString &nombre) { return carpeta + QLatin1Char('/') + nombre; };
    auto lee = [](const QString &r) {
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << r.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    // The preview in front exported to each file of `rutas`, as the user
    // names them in the save dialog.
    auto exporta = [&](TFormVistaPrevia &p, const QStringList &rutas) {
        for (const QString &r : rutas) {
            ui.EsperaGuardar(r);
            QTest::mouseClick(p.BExportar, Qt::LeftButton);
            EXPECT_FALSE(ui.Pendientes()) << r.toStdString();
        }
    };

    // The timetables of the six views, printed and copied.
    for (const VistaHorario &v : VistasHorario(m)) {
        ASSERT_NO_FATAL_FAILURE(ClicEnVista(v.p));
        const ConfCeldaRec &r = m->ConfVista->Rec;
        ASSERT_EQ(r.HoraDesde, 1);
        ASSERT_EQ(r.HoraHasta, NHoras);
        QStringList rutas;
        for (const char *ext : {"csv", "html", "txt"})
            rutas << ruta(QStringLiteral("%1.%2").arg(QLatin1String(v.nombre), QLatin1String(ext)));
        ExportaPorOrden(w->MImprimir, rutas, &ui);
        QGuiApplication::clipboard()->clear();
        const QString copia = CopiaVista(w->SpeedButtonCopiaClip, ConTitulos);
        const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(datos && datos->hasHtml());
        CompruebaExportesVista(v, rutas, copia, datos->html(), 1, NHoras);
    }

    // Every subject's timetable, exported: the title, the days, and a row
    // per hour whose cells hold the subject's sessions there.
    for (int n = 0; n < NNomAsg; ++n) {
        const QString abrev = plat::DesdeAnsiCampo(ListaNomAsg[n].ABREV, sizeof ListaNomAsg[n].ABREV);
        const QString nombre = plat::DesdeAnsiCampo(ListaNomAsg[n].NOMBRE, sizeof ListaNomAsg[n].NOMBRE);
        SCOPED_TRACE(abrev.toStdString());
        QStringList rutas;
        for (const char *ext : {"csv", "html", "txt"})
            rutas << ruta(QStringLiteral("asignatura_%1.%2").arg(abrev, QLatin1String(ext)));
        std::unique_ptr<RespuestaModal> previa;
        RespuestaModal selector([&](QWidget *d) {
            auto *s = qobject_cast<TFormSelecAsig *>(d);
            ASSERT_TRUE(s);
            s->wwDBLookupComboDlgNomAsg->Linea()->setFocus();
            QTest::keyClicks(s->wwDBLookupComboDlgNomAsg->Linea(), abrev);
            previa = std::make_unique<RespuestaModal>([&](QWidget *v) {
                auto *p = qobject_cast<TFormVistaPrevia *>(v);
                ASSERT_TRUE(p);
                exporta(*p, rutas);
                QTest::mouseClick(p->BCerrar, Qt::LeftButton);
            });
            QTest::mouseClick(s->BOK, Qt::LeftButton);
        });
        w->MHorarioAsignat->trigger();
        ASSERT_TRUE(selector.Hecha() && previa && previa->Hecha());
        const QString titulo = plat::DesdeAnsi(TituloHorario) + QStringLiteral(" - ") + nombre;
        // The sessions of the subject at each day and hour, in stack order.
        std::map<std::pair<int, int>, QStringList> entradas;
        for (int i = 0; i <= UltimaSesion; ++i)
            if (const SesionRec *s = SesionEnUso(i); s && s->NomAsg == n && s->Inicio >= 0)
                entradas[{s->Inicio / (NHoras * 2), s->Inicio % (NHoras * 2) / 2}] << LineaHorarioAsig(*s);
        const std::vector<QStringList> leidas[] = {FilasExportadas(lee(rutas[0]), true),
                                                   FilasHtml(lee(rutas[1])),
                                                   FilasExportadas(lee(rutas[2]), false)};
        for (const auto &filas : leidas) {
            ASSERT_EQ(int(filas.size()), 1 + NHoras);
            EXPECT_EQ(filas[0], QStringList(titulo) + QStringList(NombresDias, NombresDias + NDias));
            // Blanks as a reader sees them: a browser shows a run of them
            // as one, and none at either end of a cell (the line of a
            // session without a teacher begins with one).
            auto comoSeVe = [](QStringList f) {
                for (QString &c : f)
                    c = c.simplified();
                return f;
            };
            for (int h = 0; h < NHoras; ++h) {
                QStringList debida{TextoHora(h * 2)};
                for (int d = 0; d < NDias; ++d)
                    debida << entradas[{d, h}].join(QStringLiteral(" / "));
                EXPECT_EQ(comoSeVe(filas[std::size_t(1 + h)]), comoSeVe(debida)) << "hour " << h + 1;
            }
        }
        EXPECT_TRUE(lee(rutas[1]).contains(QStringLiteral("<title>") + titulo.toHtmlEscaped()));
    }

    // The lists of sessions: the placed ones, a line for each session (a
    // session of several hours once) with its subject, teacher and group;
    // none unplaced, fixed or marked. A list with no row
    // says so and prints nothing. The rows of the CSV export, its column
    // titles first.
    auto lista = [&](const QString &nombre, const std::function<void()> &orden,
                     bool vacia = false) -> std::vector<QStringList> {
        const QString csv = ruta(nombre + QStringLiteral(".csv"));
        std::unique_ptr<RespuestaModal> previa;
        RespuestaModal papel([&](QWidget *d) {
            auto *c = qobject_cast<TFormConfImp *>(d);
            ASSERT_TRUE(c);
            if (vacia) {
                ui.EsperaCaja(QStringLiteral("está vacía: no hay nada que imprimir"), plat::RespOk);
            } else {
                previa = std::make_unique<RespuestaModal>([&](QWidget *v) {
                    auto *p = qobject_cast<TFormVistaPrevia *>(v);
                    ASSERT_TRUE(p);
                    GuardaCaptura(p, QStringLiteral("paseo_impresiones_") + nombre);
                    exporta(*p, {csv, ruta(nombre + QStringLiteral(".html")),
                                 ruta(nombre + QStringLiteral(".txt"))});
                    QTest::mouseClick(p->BCerrar, Qt::LeftButton);
                });
            }
            QTest::mouseClick(c->BOK, Qt::LeftButton);
        });
        orden();
        EXPECT_TRUE(papel.Hecha()) << nombre.toStdString();
        EXPECT_FALSE(ui.Pendientes()) << nombre.toStdString();
        if (vacia) return {};
        EXPECT_TRUE(previa && previa->Hecha()) << nombre.toStdString();
        return FilasExportadas(lee(csv), true);
    };
    std::multiset<QStringList> colocadas;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (const SesionRec *s = SesionEnUso(i); s && s->Inicio >= 0 && RegAsig(s->Asig) && s->Parte <= 0)
            colocadas.insert({plat::DesdeAnsiCampo(ListaNomAsg[s->NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV),
                              ProfSesion(*s) >= 0 ? AbrevDe(ListaProf[ProfSesion(*s)]) : QString(),
                              GrupSesion(*s) >= 0 ? AbrevDe(ListaGrup[GrupSesion(*s)]) : QString()});
    const struct
    {
        Pagina *TMarcoSoluc::*tab;
        const char *nombre;
        bool colocadas;
    } informes[] = {{&TMarcoSoluc::TabSinColocar, "sin_colocar", false},
                    {&TMarcoSoluc::TabColocadas, "colocadas", true},
                    {&TMarcoSoluc::TabFijas, "fijas", false},
                    {&TMarcoSoluc::TabMarcadas, "marcadas", false},
                    {&TMarcoSoluc::TabLibres, "reasignadas", false}};
    for (const auto &inf : informes) {
        SCOPED_TRACE(inf.nombre);
        Pagina *p = m->*inf.tab;
        if (p->Control() != m->PageControl) PulsaSoluc(m->TabOtros);
        PulsaSoluc(p);
        const bool vacia = Vacia(p);
        EXPECT_EQ(vacia, !inf.colocadas);
        const std::vector<QStringList> filas = lista(
            QLatin1String(inf.nombre), [&] { w->MImprimir->trigger(); }, vacia);
        if (vacia) continue;
        ASSERT_FALSE(filas.empty());
        const int asig = int(filas[0].indexOf(Mensaje(txt::Otros::SAsig)));
        const int prof = int(filas[0].indexOf(Mensaje(txt::Otros::SProf)));
        const int grup = int(filas[0].indexOf(Mensaje(txt::Otros::SGrup)));
        ASSERT_TRUE(asig >= 0 && prof >= 0 && grup >= 0) << filas[0].join(QLatin1Char('|')).toStdString();
        std::multiset<QStringList> leidas;
        for (std::size_t f = 1; f < filas.size(); ++f)
            leidas.insert({filas[f].value(asig), filas[f].value(prof), filas[f].value(grup)});
        EXPECT_EQ(leidas, inf.colocadas ? colocadas : std::multiset<QStringList>());
    }
    for (Pagina *TMarcoSoluc::*tab :
         {&TMarcoSoluc::TabNoProhib, &TMarcoSoluc::TabNoPrefer, &TMarcoSoluc::TabNoAlter,
          &TMarcoSoluc::TabInfHorProf, &TMarcoSoluc::TabProfDisp}) {
        PulsaSoluc(m->TabOtros);
        PulsaSoluc(m->*tab);
        const QString nombre = QStringLiteral("otro_%1").arg(m->PageControlOtros->PaginaActiva()->Indice());
        const bool vacia = Vacia(m->*tab);
        const std::vector<QStringList> filas = lista(
            nombre, [&] { w->MImprimir->trigger(); }, vacia);
        if (vacia) continue;
        EXPECT_FALSE(filas.empty()) << nombre.toStdString();
        // The teachers' reports name every teacher whole.
        if (m->*tab == m->TabInfHorProf || m->*tab == m->TabProfDisp)
            for (int x = 0; x < NProf; ++x) {
                const QString n = plat::DesdeAnsiCampo(ListaProf[x].NOMBRE, sizeof ListaProf[x].NOMBRE);
                EXPECT_TRUE(std::any_of(filas.begin(), filas.end(),
                                        [&](const QStringList &f) { return f.contains(n); }))
                    << nombre.toStdString() << " " << n.toStdString();
            }
    }

    // The lists of the data, each name whole.
    auto nombresDe = [](const ProfRec *tabla, int n, bool nombre) {
        QStringList r;
        for (int x = 0; x < n; ++x)
            r << (nombre ? plat::DesdeAnsiCampo(tabla[x].NOMBRE, sizeof tabla[x].NOMBRE) : AbrevDe(tabla[x]));
        return r;
    };
    QStringList asignaturas;
    for (int n = 0; n < NNomAsg; ++n)
        asignaturas << plat::DesdeAnsiCampo(ListaNomAsg[n].NOMBRE, sizeof ListaNomAsg[n].NOMBRE);
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        const char *nombre;
        QStringList nombres;
        int pregunta; // the answer to "Incluir lista de asignaturas", 0 none asked
    } datos[] = {
        {&TMarcoDatos::TabNomAsg, "datos_asignaturas", asignaturas, 0},
        {&TMarcoDatos::TabProfes, "datos_profesores", nombresDe(ListaProf, NProf, true), plat::RespNo},
        {&TMarcoDatos::TabProfes, "datos_profesores_asignaturas", nombresDe(ListaProf, NProf, true),
         plat::RespSi},
        {&TMarcoDatos::TabGrupos, "datos_grupos", nombresDe(ListaGrup, NGrup, false), plat::RespNo},
        {&TMarcoDatos::TabGrupos, "datos_grupos_asignaturas", nombresDe(ListaGrup, NGrup, false),
         plat::RespSi},
        {&TMarcoDatos::TabAulas, "datos_aulas", nombresDe(ListaAula, NAula, true), plat::RespNo},
        {&TMarcoDatos::TabAulas, "datos_aulas_asignaturas", nombresDe(ListaAula, NAula, true), plat::RespSi},
        {&TMarcoDatos::TabAsig, "datos_entradas", {}, 0},
        {&TMarcoDatos::TabConex, "datos_conexiones", {}, 0},
        {&TMarcoDatos::TabPGA, "datos_cuadro", {}, 0},
        {&TMarcoDatos::TabResPref, "datos_preferencias", {}, 0}};
    for (const auto &d : datos) {
        SCOPED_TRACE(d.nombre);
        // The user's window in front, a click on the data's tab.
        Activa(w.get());
        Pulsa(MarcoDatos->*d.tab);
        if (d.pregunta) ui.EsperaCaja(Mensaje(txt::Otros::SIncluirListAsig), d.pregunta);
        const std::vector<QStringList> filas =
            lista(QLatin1String(d.nombre), [&] { w->MImprimir->trigger(); });
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_FALSE(filas.empty());
        for (const QString &n : d.nombres)
            EXPECT_TRUE(std::any_of(filas.begin(), filas.end(), [&](const QStringList &f) {
                return f.contains(n);
            })) << n.toStdString();
        if (MarcoDatos->*d.tab == MarcoDatos->TabAsig) {
            EXPECT_EQ(int(filas.size()), 1 + NAsig);
        }
    }

    // Back in the solution window, the file dialogs and Salir after a move.
    ASSERT_NO_FATAL_FAILURE(ClicEnVista(m->TabGrupos));
    ui.EsperaGuardar(QString());
    w->MSalvarDatosComo->trigger();
    ui.EsperaAbrir(QString());
    w->MAbrirDatos->trigger();
    EXPECT_FALSE(ui.Pendientes());
    ASSERT_NO_FATAL_FAILURE(ClicEnVista(m->TabGrupo));
    const auto [sesion, destino] = MueveAMano();
    ASSERT_GE(destino, 0);
    const QString archivo = ArchivoDatos;
    ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
    w->MSalir->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(ui.Pendientes());
    BorraDatos();
    ASSERT_EQ(LeeDatos(archivo), 1);
    EXPECT_EQ(Pila[sesion].Inicio, destino);
}

} // namespace
