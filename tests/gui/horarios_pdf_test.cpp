// A generated school of 7 hours a day opened without its configuration file
// in the program, as a new user gets it: every view shows the 7 hours; the
// six timetable views printed to PDF through the print command, the
// preview's "Imprimir..." and the printer dialog, with the default layouts,
// and the text of every page read back with pdftotext: every placed session
// with its subject and its group, whole, in its timetable's day and hour,
// every day heading on every page a timetable goes on, a chosen page range
// printed alone; the copy of the groups' timetables holds every group whole;
// a range of timetables names the same ones in every print and copy, at the
// positions the data file gives them; a choice that names none is told and
// prints or copies nothing.

#include "ventana_soluc.h"

#include "celdas_exportadas.h"
#include "impresion_pdf.h"

#include "support/gen_run.h"

#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/lectura.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "reports/celdaimpresa.h"
#include "reports/gruporadio.h"
#include "support/gen_run.h"
#include "ui/combobusqueda.h"
#include "ui/lienzo.h"

#include <cstring>
#include <map>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <random>
#include <set>
#include <tuple>

namespace {

// A preview that opens all the same (where a choice should have been refused)
// is counted and closed, so that the test goes on to say so.
struct VistasCerradas
{
    int cuenta = 0;
    AtiendeModales guardia{[this](QWidget *m) {
        auto *v = qobject_cast<TFormVistaPrevia *>(m);
        if (!v) return false;
        ++cuenta;
        v->close();
        return true;
    }};
};

// The teachers, groups or rooms in the order the data-entry window lists
// them, as the data file gives it: by their line N. The undetermined "*"
// is none of them.
std::vector<int> OrdenDeDatos(const ProfRec *tabla)
{
    std::vector<int> r;
    for (int x = 0; x < CuentaRecursos(tabla); ++x)
        if (tabla[x].ID < IdVacio && tabla[x].ABREV[0] != '*') r.push_back(x);
    std::stable_sort(r.begin(), r.end(), [tabla](int a, int b) { return tabla[a].N < tabla[b].N; });
    return r;
}

// What a placed session shows in a cell of the view of `tabla`: its
// subject, and its group where the view's cells show it.
struct Esperada
{
    int sesion, dia, hora;
    QString asig, grupo;
};

std::map<int, std::vector<Esperada>> Esperadas(const ProfRec *tabla, bool todas = false)
{
    std::map<int, std::vector<Esperada>> r;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *m = SesionEnUso(i);
        if (!m || m->Inicio < 0 || !RegAsig(m->Asig)) continue;
        const int x = RecursoDe(tabla, *m), g = GrupSesion(*m);
        if (x < 0) continue;
        // The later parts of a session over several hours are written in
        // its first part's cell, which the cells after it join (a room's
        // timetable and the all-rows print write every part).
        const int inicio =
            todas || tabla == ListaAula ? m->Inicio : m->Inicio - m->Parte * (MediasHoras ? 1 : 2);
        r[x].push_back({i, inicio / (NHoras * 2), inicio % (NHoras * 2) / 2,
                        plat::DesdeAnsiCampo(ListaNomAsg[m->NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV),
                        tabla == ListaGrup || g < 0 ? QString() : AbrevDe(ListaGrup[g])});
    }
    return r;
}

class HorariosPdf : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        // The small school: 7 hours a day, groups such as "1ESOA", every
        // session placed; its data file alone, no configuration beside it.
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        ASSERT_EQ(NHoras, 7);
        // The lines of the data-entry window in an order of their own,
        // neither the slots' nor the abbreviations'.
        std::mt19937 azar(7);
        for (ProfRec *tabla : {ListaProf, ListaGrup, ListaAula}) {
            std::vector<std::int32_t> lineas;
            for (int x = 0; x < CuentaRecursos(tabla); ++x)
                if (tabla[x].ID < IdVacio) lineas.push_back(tabla[x].N);
            std::shuffle(lineas.begin(), lineas.end(), azar);
            for (int x = 0, k = 0; x < CuentaRecursos(tabla); ++x)
                if (tabla[x].ID < IdVacio) tabla[x].N = lineas[std::size_t(k++)];
        }
        ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("colegio.DAT"), SerializaDatos()));
        // The program as it started, with its 6-hour week.
        VaciaModelo();
        w->LeeConfig(1);
        ASSERT_EQ(NHoras, 6);
        w->resize(1280, 1200);
        w->show();
        {
            InteraccionGuionada ui;
            ui.EsperaAbrir(prog.Ruta("colegio.DAT"));
            w->MAbrirDatos0->trigger();
        }
        ASSERT_EQ(NHoras, 7);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        w->PonAltoPanelSol(800);
        QApplication::processEvents();
    }

    // Prints the view in front through the print command: the options
    // dialog accepted as it comes, the preview's "Imprimir...", the
    // printer dialog printing to the PDF file `ruta` (pages `desde` to
    // `hasta` when given). The preview's page count.
    int Imprime(const QString &ruta, const QString &captura, int desde = 0, int hasta = 0)
    {
        return ImprimePorOrden(
            w->MImprimir, ruta,
            [&](TFormSelecImprimir &o) {
                if (!captura.isEmpty()) GuardaCaptura(&o, QStringLiteral("opciones_") + captura);
            },
            [&](TFormVistaPrevia &p) {
                p.resize(1000, 900);
                QApplication::processEvents();
                CompruebaTextos(p.InformeMostrado());
                if (!captura.isEmpty()) GuardaCaptura(&p, QStringLiteral("vista_") + captura);
            },
            desde, hasta);
    }

    // The view on page `p` printed with its defaults to the PDF
    // "horarios_<nombre>.pdf", read back: its words and its pages, as many
    // as the preview showed.
    std::vector<Palabra> ImprimeVista(Pagina *p, const char *nombre, int &paginas)
    {
        MuestraVista(m, p);
        QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
        const QString ruta =
            QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/horarios_%1.pdf").arg(QLatin1String(nombre));
        QFile::remove(ruta);
        const int previstas = Imprime(ruta, QString::fromLatin1(nombre));
        std::vector<Palabra> ps = LeePdf(ruta, paginas);
        EXPECT_EQ(paginas, previstas);
        return ps;
    }

    TMarcoSoluc *m = nullptr;
};

// A view printed, the table of its timetables and the name of its PDF.
struct VistaImpresa
{
    Pagina *p;
    const ProfRec *tabla;
    const char *nombre;
};

TEST_F(HorariosPdf, EveryHourShowsWithoutTheConfiguration)
{
    // Every view's layout and grid: 7 hours of 5 days.
    struct Vista
    {
        Pagina *p;
        bool individual;
        const char *captura;
    } vistas[] = {
        {m->TabProfe, true, "siete_horas_profesor"}, {m->TabGrupo, true, "siete_horas_grupo"},
        {m->TabAula, true, "siete_horas_aula"},      {m->TabProfes, false, "siete_horas_profesores"},
        {m->TabGrupos, false, "siete_horas_grupos"}, {m->TabAulas, false, "siete_horas_aulas"}};
    for (const Vista &v : vistas) {
        MuestraVista(m, v.p);
        if (v.individual) {
            // One whose week has classes in the last hour.
            const ProfRec *tabla = m->RecursosVista;
            QString abrev;
            for (int i = 0; i <= UltimaSesion && abrev.isEmpty(); ++i)
                if (const SesionRec *s = SesionEnUso(i); s && s->Inicio >= 0 &&
                                                         s->Inicio % (NHoras * 2) / 2 == NHoras - 1 &&
                                                         RecursoDe(tabla, *s) >= 0)
                    abrev = AbrevDe(tabla[RecursoDe(tabla, *s)]);
            DialogoBusqueda &b = *(v.p == m->TabProfe   ? m->wwSearchDialogProf
                                   : v.p == m->TabGrupo ? m->wwSearchDialogGrup
                                                        : m->wwSearchDialogAula);
            ASSERT_TRUE(b.Localiza(abrev));
            QApplication::processEvents();
        }
        const ConfCeldaRec &r = m->ConfVista->Rec;
        EXPECT_EQ(r.HoraDesde, 1);
        EXPECT_EQ(r.HoraHasta, 7) << v.captura;
        RejillaHorario *g = m->RejillaActual;
        if (v.individual) {
            EXPECT_EQ(g->NumFilas(), 8) << v.captura;
            EXPECT_EQ(g->NumColumnas(), 6) << v.captura;
        } else {
            EXPECT_EQ(g->NumColumnas(), 5 * 7 + 1) << v.captura;
        }
        // The last hour of the week in sight.
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        GuardaCaptura(m, QString::fromLatin1(v.captura));
    }
}

TEST_F(HorariosPdf, EverySessionPrintsWholeUnderItsDayAndHour)
{
    const VistaImpresa vistas[] = {{m->TabProfe, ListaProf, "profesores"},
                                   {m->TabGrupo, ListaGrup, "grupos"},
                                   {m->TabAula, ListaAula, "aulas"}};
    for (const VistaImpresa &v : vistas) {
        SCOPED_TRACE(v.nombre);
        int paginas = 0;
        const std::vector<Palabra> ps = ImprimeVista(v.p, v.nombre, paginas);
        ASSERT_GT(paginas, 0);

        std::map<QString, int> abrevs;
        for (int x = 0; x < CuentaRecursos(v.tabla); ++x)
            if (v.tabla[x].ID < IdVacio && v.tabla[x].ABREV[0] != '*') abrevs[AbrevDe(v.tabla[x])] = x;
        const std::vector<Tramo> tramos = Tramos(ps, paginas, abrevs, false);
        std::map<int, int> vistosRecurso;
        int pendientes = 0;
        const auto esperadas = Esperadas(v.tabla);
        for (const Tramo &t : tramos) {
            ++vistosRecurso[t.x];
            // The day headings of the part: each day's name once, left to right.
            std::vector<double> columnas;
            double bajoDias = t.arriba;
            for (int d = 0; d < NDias; ++d) {
                const Palabra *dia = nullptr;
                for (const Palabra &w : ps)
                    if (w.pagina == t.pagina && w.y0 > t.arriba && w.y0 < t.abajo &&
                        w.texto == NombresDias[d] && !dia)
                        dia = &w;
                ASSERT_TRUE(dia) << "no heading " << NombresDias[d].toStdString() << " on page "
                                 << t.pagina + 1 << " of " << AbrevDe(v.tabla[t.x]).toStdString();
                columnas.push_back(dia->x0 - 4);
                bajoDias = std::max(bajoDias, dia->y1);
            }
            columnas.push_back(1e9);
            // The hour rows of the part: the hour texts left of the first day.
            std::map<int, double> filas;
            for (const Palabra &w : ps)
                if (w.pagina == t.pagina && w.y0 > bajoDias && w.y0 < t.abajo && w.x1 < columnas[0])
                    for (int h = 0; h < NHoras; ++h)
                        if (w.texto == TextoHora(h * 2)) filas[h] = w.y0 - 2;
            // Each session of the timetable whose hour is on this part: its
            // subject and group, whole, in its day's column and hour's row.
            for (const Esperada &e : esperadas.count(t.x) ? esperadas.at(t.x) : std::vector<Esperada>{}) {
                if (!filas.count(e.hora)) continue;
                double abajo = t.abajo;
                for (const auto &[h, y] : filas)
                    if (h > e.hora) abajo = std::min(abajo, y);
                auto hay = [&](const QString &texto) {
                    for (const Palabra &w : ps)
                        if (w.pagina == t.pagina && w.texto == texto && w.x0 >= columnas[e.dia] &&
                            w.x0 < columnas[e.dia + 1] && w.y0 >= filas[e.hora] && w.y0 < abajo)
                            return true;
                    return false;
                };
                EXPECT_TRUE(hay(e.asig))
                    << e.asig.toStdString() << " of " << AbrevDe(v.tabla[t.x]).toStdString() << " on day "
                    << e.dia << " hour " << e.hora + 1;
                if (!e.grupo.isEmpty()) {
                    EXPECT_TRUE(hay(e.grupo))
                        << e.grupo.toStdString() << " of " << AbrevDe(v.tabla[t.x]).toStdString()
                        << " on day " << e.dia << " hour " << e.hora + 1;
                }
                ++pendientes;
            }
        }
        // Every timetable printed, every session found once in its hour.
        EXPECT_EQ(vistosRecurso.size(), abrevs.size());
        std::size_t total = 0;
        for (const auto &[x, s] : esperadas)
            total += s.size();
        EXPECT_EQ(std::size_t(pendientes), total);

        if (v.tabla != ListaProf) continue;
        // Pages 2 to 3 chosen in the printer dialog: those two pages alone.
        ASSERT_GE(paginas, 3);
        const QString parte = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/horarios_profesores_2_3.pdf");
        QFile::remove(parte);
        Imprime(parte, QString(), 2, 3);
        int paginasParte = 0;
        const std::vector<Palabra> pp = LeePdf(parte, paginasParte);
        EXPECT_EQ(paginasParte, 2);
        QStringList esperado, hallado;
        for (const Palabra &w : ps)
            if (w.pagina == 1 || w.pagina == 2)
                esperado << QStringLiteral("%1 %2").arg(w.pagina - 1).arg(w.texto);
        for (const Palabra &w : pp)
            hallado << QStringLiteral("%1 %2").arg(w.pagina).arg(w.texto);
        EXPECT_EQ(hallado, esperado);
    }
}

// The all-rows prints: a page per column window, each under the day and
// hour headings of its columns; every session of a row in its day's and
// hour's column, subject and group whole.
TEST_F(HorariosPdf, AllRowsPrintEverySessionUnderItsColumn)
{
    const VistaImpresa vistas[] = {{m->TabProfes, ListaProf, "todos_profesores"},
                                   {m->TabGrupos, ListaGrup, "todos_grupos"},
                                   {m->TabAulas, ListaAula, "todas_aulas"}};
    for (const VistaImpresa &v : vistas) {
        SCOPED_TRACE(v.nombre);
        int paginas = 0;
        const std::vector<Palabra> ps = ImprimeVista(v.p, v.nombre, paginas);
        ASSERT_GT(paginas, 1);

        // Rows are named by the teacher's name, the group's or room's abbreviation.
        std::map<QString, int> nombres;
        for (int x = 0; x < CuentaRecursos(v.tabla); ++x)
            if (v.tabla[x].ID < IdVacio && v.tabla[x].ABREV[0] != '*')
                nombres[v.tabla == ListaProf
                            ? plat::DesdeAnsiCampo(v.tabla[x].NOMBRE, sizeof v.tabla[x].NOMBRE)
                            : AbrevDe(v.tabla[x])] = x;
        const auto esperadas = Esperadas(v.tabla, true);
        std::map<std::pair<int, int>, int> vistasColumna; // (day, hour) -> pages showing it
        std::size_t halladas = 0, total = 0;
        std::set<int> buscadas;
        for (const auto &[x, s] : esperadas)
            total += s.size();

        for (int p = 0; p < paginas; ++p) {
            // The headings: the day names over the first column of each
            // day, or of the page, and the hours under them.
            std::vector<const Palabra *> dias;
            for (const Palabra &w : ps)
                if (w.pagina == p)
                    for (int d = 0; d < NDias; ++d)
                        if (w.texto == NombresDias[d]) dias.push_back(&w);
            ASSERT_FALSE(dias.empty()) << "no day heading on page " << p + 1;
            const double filaDias = dias.front()->y0;
            struct Columna
            {
                double x;
                int dia, hora;
            };
            std::vector<Columna> columnas;
            for (const Palabra &w : ps)
                if (w.pagina == p && w.y0 > filaDias + 2 && w.y0 < filaDias + 40)
                    for (int h = 0; h < NHoras; ++h)
                        if (w.texto == TextoHora(h * 2)) columnas.push_back({w.x0, -1, h});
            ASSERT_FALSE(columnas.empty());
            std::sort(columnas.begin(), columnas.end(),
                      [](const Columna &a, const Columna &b) { return a.x < b.x; });
            double bajoCabecera = 0;
            for (const Palabra &w : ps)
                if (w.pagina == p && w.x0 >= columnas.front().x - 1 && w.y0 > filaDias + 2 &&
                    w.y0 < filaDias + 40)
                    bajoCabecera = std::max(bajoCabecera, w.y1);
            for (Columna &c : columnas) {
                for (const Palabra *d : dias)
                    if (d->x0 <= c.x + 2)
                        for (int k = 0; k < NDias; ++k)
                            if (d->texto == NombresDias[k]) c.dia = k;
                ASSERT_GE(c.dia, 0) << "a column without its day on page " << p + 1;
                ++vistasColumna[{c.dia, c.hora}];
            }
            // The rows: the words left of the first column, by line.
            std::map<int, QStringList> lineas;
            for (const Palabra &w : ps)
                if (w.pagina == p && w.y0 > bajoCabecera && w.x1 < columnas.front().x - 4)
                    lineas[int(w.y0)] << w.texto;
            std::vector<std::pair<double, int>> filas;
            for (const auto &[y, t] : lineas)
                if (auto it = nombres.find(t.join(QLatin1Char(' '))); it != nombres.end())
                    filas.push_back({double(y), it->second});
            ASSERT_FALSE(filas.empty());
            for (std::size_t f = 0; f < filas.size(); ++f) {
                const double arriba = filas[f].first - 2,
                             abajo = f + 1 < filas.size() ? filas[f + 1].first - 2 : 1e9;
                const int x = filas[f].second;
                for (std::size_t c = 0; c < columnas.size(); ++c) {
                    const double izq = columnas[c].x - 6,
                                 der = c + 1 < columnas.size() ? columnas[c + 1].x - 6 : 1e9;
                    auto hay = [&](const QString &texto) {
                        for (const Palabra &w : ps)
                            if (w.pagina == p && w.texto == texto && w.x0 >= izq && w.x0 < der &&
                                w.y0 >= arriba && w.y0 < abajo)
                                return true;
                        return false;
                    };
                    for (const Esperada &e : esperadas.count(x) ? esperadas.at(x) : std::vector<Esperada>{}) {
                        if (e.dia != columnas[c].dia || e.hora != columnas[c].hora) continue;
                        EXPECT_TRUE(hay(e.asig)) << e.asig.toStdString() << " of row " << x << " day "
                                                 << e.dia << " hour " << e.hora + 1 << " page " << p + 1;
                        if (!e.grupo.isEmpty()) {
                            EXPECT_TRUE(hay(e.grupo)) << e.grupo.toStdString() << " of row " << x << " day "
                                                      << e.dia << " hour " << e.hora + 1 << " page " << p + 1;
                        }
                        ++halladas;
                        buscadas.insert(e.sesion);
                    }
                }
            }
        }
        // Every day and hour has its column, every session its cell.
        EXPECT_EQ(vistasColumna.size(), std::size_t(NDias * NHoras));
        EXPECT_EQ(halladas, total);
        for (const auto &[x, es] : esperadas)
            for (const Esperada &e : es)
                if (!buscadas.count(e.sesion))
                    ADD_FAILURE() << "not looked for: row " << x << " day " << e.dia << " hour " << e.hora;
    }
}

// "Copiar horarios" from the tool bar: the groups' table names every
// group whole at the start of its rows; the teachers' table writes every
// group of their cells whole.
TEST_F(HorariosPdf, CopiedTimetablesHoldEveryGroupWhole)
{
    auto copia = [&](Pagina *p) {
        MuestraVista(m, p);
        return CopiaVista(w->SpeedButtonCopiaClip);
    };
    QStringList grupos;
    for (int g = 0; g < NGrup; ++g)
        if (ListaGrup[g].ID < IdVacio) grupos << AbrevDe(ListaGrup[g]);
    ASSERT_TRUE(std::any_of(grupos.begin(), grupos.end(), [](const QString &g) { return g.size() > 4; }));

    const QString todos = copia(m->TabGrupos);
    // Every group, in the order of the view's rows.
    QStringList filas, nombres;
    for (int r = 0; r < m->NFilasVista; ++r)
        filas << AbrevDe(ListaGrup[m->FilasVista[std::size_t(r)]]);
    for (const QString &linea : todos.split(QLatin1Char('\n')))
        if (!linea.startsWith(QLatin1Char('\t')) && !linea.isEmpty())
            nombres << linea.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(nombres, filas);
    EXPECT_EQ(filas.size(), grupos.size());

    const QString profes = copia(m->TabProfes);
    QSet<QString> palabras;
    for (const QString &p :
         profes.split(QRegularExpression(QStringLiteral("[\\t\\n ]+")), Qt::SkipEmptyParts))
        palabras.insert(p);
    for (const QString &g : grupos) {
        EXPECT_TRUE(palabras.contains(g)) << g.toStdString();
        EXPECT_FALSE(!grupos.contains(g.left(4)) && palabras.contains(g.left(4)))
            << "cut: " << g.toStdString();
    }
}

// A range typed in the options names the timetables at those positions
// of the data-entry window's list, by the lines the data file gives them
// (where the undetermined teacher or room "*" has none): the first, the
// last, some in the middle, alike in the one-timetable and all-rows prints
// and copies.
TEST_F(HorariosPdf, ARangeNamesTheSameTimetablesInEveryPrintAndCopy)
{
    ASSERT_TRUE(ProfIndet && AulaIndet) << "the data set has the records \"*\"";
    const struct
    {
        Pagina *una, *todas;
        const ProfRec *tabla;
        const char *nombre;
    } vistas[] = {{m->TabProfe, m->TabProfes, ListaProf, "profesores"},
                  {m->TabAula, m->TabAulas, ListaAula, "aulas"}};
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    for (const auto &v : vistas) {
        const std::vector<int> lista = OrdenDeDatos(v.tabla);
        const int n = int(lista.size());
        ASSERT_GE(n, 6);
        ASSERT_FALSE(std::is_sorted(lista.begin(), lista.end())) << "the lines are not the slots' order";
        // The all-rows view shows them in that order.
        MuestraVista(m, v.todas);
        EXPECT_EQ(std::vector<int>(m->FilasVista.begin(), m->FilasVista.begin() + m->NFilasVista), lista);
        // One-timetable prints and copies name a timetable by its
        // abbreviation, the all-rows ones a teacher by the name.
        std::map<QString, int> abrevs, nombres;
        for (int x : lista) {
            abrevs[AbrevDe(v.tabla[x])] = x;
            nombres[v.tabla == ListaProf ? plat::DesdeAnsiCampo(v.tabla[x].NOMBRE, sizeof v.tabla[x].NOMBRE)
                                         : AbrevDe(v.tabla[x])] = x;
        }
        const std::pair<int, int> rangos[] = {{1, 1}, {n, n}, {n / 3, n / 2}};
        for (const auto &rango : rangos) {
            const int desde = rango.first, hasta = rango.second;
            const std::set<int> pedidos(lista.begin() + desde - 1, lista.begin() + hasta);
            for (const bool todas : {false, true}) {
                const std::string caso = QStringLiteral("%1%2 %3-%4")
                                             .arg(QLatin1String(v.nombre), todas ? " todos" : "")
                                             .arg(desde)
                                             .arg(hasta)
                                             .toStdString();
                SCOPED_TRACE(caso);
                const std::map<QString, int> &nombra = todas ? nombres : abrevs;
                MuestraVista(m, todas ? v.todas : v.una);
                const QString ruta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/rango_%1_%2_%3_%4.pdf")
                                         .arg(QLatin1String(v.nombre))
                                         .arg(todas)
                                         .arg(desde)
                                         .arg(hasta);
                QFile::remove(ruta);
                ImprimePorOrden(w->MImprimir, ruta,
                                [&](TFormSelecImprimir &o) { EscribeRango(o, desde, hasta); });
                int paginas = 0;
                std::set<int> impresos;
                const std::vector<Palabra> ps = LeePdf(ruta, paginas);
                for (const Tramo &t : Tramos(ps, paginas, nombra, todas))
                    impresos.insert(t.x);
                EXPECT_EQ(impresos, pedidos) << "printed";

                int inicios = 0;
                const QString texto = CopiaVista(w->SpeedButtonCopiaClip, [&](TFormSelecClip &c) {
                    // The box's square, left of its text.
                    if (!todas)
                        QTest::mouseClick(c.CBIdent, Qt::LeftButton, {}, QPoint(8, c.CBIdent->height() / 2));
                    EscribeRango(c, desde, hasta);
                });
                std::set<int> copiados;
                for (const auto &[x, palabras] : PartesCopia(texto, nombra, todas, inicios))
                    copiados.insert(x);
                EXPECT_EQ(copiados, pedidos) << "copied";
            }
        }
    }
}

// A choice of timetables that names none, or a range that is not one,
// typed in the options of a print or a copy (of one timetable and of all
// rows): told at OK, the options stay for another choice; cancelled with
// Escape, nothing is previewed and the clipboard keeps what it held.
TEST_F(HorariosPdf, AChoiceThatNamesNoTimetableIsToldAndNothingIsPrinted)
{
    const std::vector<int> orden = OrdenDeDatos(ListaProf);
    const int n = int(orden.size());
    // An abbreviation as the user might mistype it: in small letters.
    const QString abrev = AbrevDe(ListaProf[orden[0]]).trimmed();
    ASSERT_NE(abrev.toLower(), abrev);
    const struct
    {
        QString desde, hasta, lista, depart, aviso;
    } casos[] = {
        {QString::number(n + 1),
         QString::number(n + 6),
         {},
         {},
         QStringLiteral("no nombra ningún horario: el último es el nº %1.").arg(n)},
        {QStringLiteral("5"),
         QStringLiteral("2"),
         {},
         {},
         QStringLiteral("el primer número es mayor que el segundo")},
        {{}, {}, abrev.toLower(), {}, QStringLiteral("«%1» no nombra ningún horario").arg(abrev.toLower())},
        {{}, {}, QStringLiteral("ZZZ"), {}, QStringLiteral("«ZZZ» no nombra ningún horario")},
        {QStringLiteral("0"), QStringLiteral("3"), {}, {}, QStringLiteral("«0» no es un número de horario")},
        {QStringLiteral("a"), QStringLiteral("3"), {}, {}, QStringLiteral("«a» no es un número de horario")},
        {QStringLiteral("2"), {}, {}, {}, QStringLiteral("Escriba los dos números del rango")},
        {{},
         {},
         {},
         QStringLiteral("Cocina"),
         QStringLiteral("Ningún profesor es del departamento «Cocina»")},
    };
    VistasCerradas vistas;
    // The choice typed, OK told what is wrong, the dialog still there, Escape.
    const auto elige = [](QDialog &d, QLineEdit *desde, QLineEdit *hasta, QLineEdit *lista, QLineEdit *depart,
                          QAbstractButton *ok, const auto &caso) {
        QTest::keyClicks(desde, caso.desde);
        QTest::keyClicks(hasta, caso.hasta);
        QTest::keyClicks(lista, caso.lista);
        QTest::keyClicks(depart, caso.depart);
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(caso.aviso, plat::RespOk);
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        EXPECT_TRUE(d.isVisible()) << "the options stay for another choice";
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    };
    for (Pagina *p : {m->TabProfe, m->TabProfes}) {
        MuestraVista(m, p);
        for (const auto &caso : casos) {
            SCOPED_TRACE((p == m->TabProfe ? "one " : "all ") + caso.aviso.toStdString());
            {
                RespuestaModal r([&](QWidget *dialogo) {
                    auto *d = qobject_cast<TFormSelecImprimir *>(dialogo);
                    ASSERT_TRUE(d);
                    elige(*d, d->EdDesde, d->EdHasta, d->EdAbrevHorarios, d->EdDepart->Linea(), d->BOK, caso);
                });
                w->MImprimir->trigger();
            }
            QGuiApplication::clipboard()->setText(QStringLiteral("lo que había"));
            {
                RespuestaModal r([&](QWidget *dialogo) {
                    auto *d = qobject_cast<TFormSelecClip *>(dialogo);
                    ASSERT_TRUE(d);
                    elige(*d, d->EdDesde, d->EdHasta, d->EdAbrevHorarios, d->EdDepart->lineEdit(), d->BOK,
                          caso);
                });
                QTest::mouseClick(w->SpeedButtonCopiaClip, Qt::LeftButton);
            }
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("lo que había"));
        }
    }
    EXPECT_EQ(vistas.cuenta, 0) << "nothing previewed";
}

// A paper whose size, margins or columns leave no room for a timetable,
// typed in the print options of the one-teacher and the teachers' views:
// refused at OK with the room left and the room a timetable needs, the
// options still open on the field to mend, the view's layout keeping the
// paper it had, and nothing previewed or printed.
TEST_F(HorariosPdf, APaperWithoutRoomForATimetableIsRefused)
{
    const struct
    {
        std::vector<std::pair<const char *, const char *>> campos; // typed over what A4 shows
        const char *aviso, *mendar;
        bool soloUno; // the all-rows print has one column whatever is typed
    } casos[] = {
        {{{"EditAncho", "0"}}, "quedan 0 mm de ancho útil", "EditAncho", false},
        {{{"EditAlto", "0"}}, "quedan 0 mm de alto útil", "EditAlto", false},
        {{{"EditMargenSup", "400"}, {"EditMargenIzq", "300"}},
         "quedan 0 mm de ancho útil",
         "EditMargenIzq",
         false},
        {{{"EditMargenIzq", "90"}, {"EditMargenDer", "100"}},
         "quedan 20 mm de ancho útil",
         "EditMargenDer",
         false},
        {{{"EditMargenSup", "150"}, {"EditMargenInf", "140"}},
         "quedan 7 mm de alto útil",
         "EditMargenSup",
         false},
        {{{"EditColumnas", "20"}}, "mm de ancho útil", "EditColumnas", true},
    };
    VistasCerradas vistas;
    for (Pagina *p : {m->TabProfe, m->TabProfes}) {
        MuestraVista(m, p);
        const ConfCeldaRec antes = m->ConfVista->Rec;
        for (const auto &caso : casos) {
            if (caso.soloUno && p == m->TabProfes) continue;
            SCOPED_TRACE((p == m->TabProfe ? "one " : "all ") + std::string(caso.aviso));
            RespuestaModal r([&](QWidget *dialogo) {
                auto *d = qobject_cast<TFormSelecImprimir *>(dialogo);
                ASSERT_TRUE(d);
                const auto cierra = qScopeGuard([d] {
                    if (d->isVisible()) d->reject();
                });
                for (const auto &[nombre, valor] : caso.campos) {
                    auto *e = d->findChild<QLineEdit *>(QLatin1String(nombre));
                    ASSERT_TRUE(e) << nombre;
                    QTest::mouseClick(e, Qt::LeftButton);
                    e->selectAll();
                    QTest::keyClicks(e, QLatin1String(valor));
                }
                {
                    InteraccionGuionada ui;
                    ui.EsperaCaja(QString::fromUtf8(caso.aviso), plat::RespOk);
                    QTest::mouseClick(d->BOK, Qt::LeftButton);
                }
                EXPECT_TRUE(d->isVisible()) << "the options stay for another paper";
                const QWidget *foco = Foco(d);
                EXPECT_EQ(foco ? foco->objectName() : QString(), QLatin1String(caso.mendar));
                QTest::keyClick(d, Qt::Key_Escape);
            });
            w->MImprimir->trigger();
            ASSERT_TRUE(r.Hecha());
            const ConfCeldaRec &ahora = m->ConfVista->Rec;
            EXPECT_EQ(ahora.AnchoPapel, antes.AnchoPapel);
            EXPECT_EQ(ahora.AltoPapel, antes.AltoPapel);
            EXPECT_EQ(ahora.MargenSup, antes.MargenSup);
            EXPECT_EQ(ahora.MargenIzq, antes.MargenIzq);
            EXPECT_EQ(ahora.MargenDer, antes.MargenDer);
            EXPECT_EQ(ahora.MargenInf, antes.MargenInf);
            EXPECT_EQ(ahora.Columnas, antes.Columnas);
        }
    }
    EXPECT_EQ(vistas.cuenta, 0) << "nothing previewed";
}

// The paper chosen in the options of a print, upright or lying, and the
// timetable on screen printed to PDF: an upright sheet is taller than wide
// and a lying one wider than tall on every paper, Letter, Legal and Tabloid
// (which the list names by their longer side first) as A4.
TEST_F(HorariosPdf, AnUprightSheetIsTallerThanWideOnEveryPaper)
{
    MuestraVista(m, m->TabProfe);
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    const struct
    {
        const char *papel;
        double corto, largo;
    } papeles[] = {{"A4", 210, 297}, {"Letter", 216, 279}, {"Legal", 216, 356}, {"Tabloid", 279, 432}};
    for (const auto &p : papeles)
        for (const int orientacion : {0, 1}) {
            SCOPED_TRACE(testing::Message() << p.papel << (orientacion ? " lying" : " upright"));
            const QString ruta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/papel_%1_%2.pdf")
                                     .arg(QLatin1String(p.papel))
                                     .arg(orientacion);
            QFile::remove(ruta);
            ImprimePorOrden(w->MImprimir, ruta, [&](TFormSelecImprimir &o) {
                // The timetable on screen alone; the paper found by typing
                // its name in the list; the sheet's picture (each button's
                // round mark, left of it).
                QTest::mouseClick(o.CBHorActual, Qt::LeftButton, {}, QPoint(8, o.CBHorActual->height() / 2));
                o.CBTamPapel->setFocus();
                QTest::keyClicks(o.CBTamPapel, QLatin1String(p.papel));
                ASSERT_TRUE(o.CBTamPapel->currentText().startsWith(QLatin1String(p.papel)));
                QRadioButton *hoja = o.RGOrienta->Item(orientacion);
                QTest::mouseClick(hoja, Qt::LeftButton, {}, QPoint(8, hoja->height() / 2));
                ASSERT_EQ(o.RGOrienta->ItemIndex(), orientacion);
            });
            const QSizeF hoja = TamanoPdf(ruta);
            EXPECT_NEAR(std::min(hoja.width(), hoja.height()), p.corto, 1.5);
            EXPECT_NEAR(std::max(hoja.width(), hoja.height()), p.largo, 1.5);
            EXPECT_EQ(hoja.width() < hoja.height(), orientacion == 0)
                << hoja.width() << " x " << hoja.height();
        }
}

// ---------------------------------------------------------------------------
// The exports

// The small school with two entries of three one-hour sessions made one
// session of three hours each, and no breaks in the day, solved by gen-run
// once for the test program: sessions of one, two and three hours placed.
QString EscuelaDeSesionesLargas()
{
    static QTemporaryDir dir;
    static QString ruta;
    if (!ruta.isEmpty()) return ruta;
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    int cambiadas = 0;
    for (int i = 0; i < NAsig && cambiadas < 2; ++i)
        if (AsigRec *e = RegAsig(i); e && std::strcmp(e->SESI, "111") == 0 && e->NCON == IdVacio) {
            std::strcpy(e->SESI, "3");
            ++cambiadas;
        }
    EXPECT_EQ(cambiadas, 2);
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    const QString entrada = dir.filePath(QStringLiteral("largas.DAT")),
                  salida = dir.filePath(QStringLiteral("largas_resuelta.DAT"));
    EXPECT_TRUE(EscribeDatos(entrada));
    BorraDatos();
    const SalidaGenRun r =
        GenRun({entrada, QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--power"),
                QStringLiteral("4"), QStringLiteral("--out"), salida});
    EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
    if (r.codigo == 0) ruta = salida;
    return ruta;
}

class ExportesHorarios : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        const QString resuelta = EscuelaDeSesionesLargas();
        ASSERT_FALSE(resuelta.isEmpty());
        // The program as it started, with its 6-hour week.
        VaciaModelo();
        w->LeeConfig(1);
        w->resize(1280, 1000);
        w->show();
        ASSERT_NO_FATAL_FAILURE(AbreCopia(resuelta, prog.Ruta("largas.DAT")));
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        w->PonAltoPanelSol(800);
        QApplication::processEvents();
    }

    TMarcoSoluc *m = nullptr;
};

// Every print and copy of every view exported in each of its forms (the
// preview's CSV, HTML and text; the clipboard's text and HTML), read back as
// a reader of the file reads it: for each placed session and each hour it
// covers, the cell of its timetable at that day and hour holds its subject
// and the teacher or group the view's cells show beside it, and holds it as
// often as sessions of that subject stand there (a session of three hours
// once in each, not once for each of its parts); in the HTML the cell of a
// session of two or three hours spans its hours in the teachers' and
// groups' timetables, and a room's timetables write every hour in a cell of
// its own.
TEST_F(ExportesHorarios, EveryExportHoldsEveryHourOfEveryPlacedSession)
{
    // Sessions of two and three hours are there.
    std::set<int> largos;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (const SesionRec *s = SesionEnUso(i); s && s->Inicio >= 0 && RegAsig(s->Asig))
            largos.insert(s->NPartes);
    ASSERT_TRUE(largos.count(2) && largos.count(3));

    for (const VistaHorario &v : VistasHorario(m)) {
        MuestraVista(m, v.p);
        const ConfCeldaRec &r = m->ConfVista->Rec;
        ASSERT_EQ(r.HoraDesde, 1);
        ASSERT_EQ(r.HoraHasta, NHoras);
        ASSERT_EQ(r.RepEnCadaCelda, 0);
        QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
        QStringList rutas;
        for (const char *ext : {"csv", "html", "txt"})
            rutas << QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/exporte_%1.%2")
                         .arg(QLatin1String(v.nombre), QLatin1String(ext));
        ExportaPorOrden(w->MImprimir, rutas);
        const QString copia = CopiaVista(w->SpeedButtonCopiaClip, ConTitulos);
        const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(datos && datos->hasHtml());
        CompruebaExportesVista(v, rutas, copia, datos->html(), r.HoraDesde, r.HoraHasta - r.HoraDesde + 1);
    }
}

// A teacher's groups gathered on one line name each group taught at that
// hour once, and count its students once: a session of three hours is one
// group of its students, not one for each of its parts, in the print, in
// the copy and on the screen.
TEST_F(ExportesHorarios, GatheredGroupsNameAGroupOnceAnHour)
{
    ConfCelda c = ConfCeldaProfe;
    for (auto &cod : c.Rec.CodCelda)
        std::strcpy(cod, ".");
    std::strcpy(c.Rec.CodCelda[0], "Gru");
    std::strcpy(c.Rec.CodCelda[1], "NAI");
    c.Rec.AcumularGrupos = 1;
    int largas = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = SesionEnUso(i);
        if (!s || s->Inicio < 0 || !RegAsig(s->Asig) || s->NPartes < 2) continue;
        const int x = ProfSesion(*s), g = GrupSesion(*s);
        ASSERT_TRUE(x >= 0 && g >= 0);
        const int dia = s->Inicio / (NHoras * 2), periodo = s->Inicio % (NHoras * 2);
        const QString grupo = plat::DesdeAnsiCampo(ListaGrup[g].GRUPO, sizeof ListaGrup[g].GRUPO);
        const int n = RegAsig(s->Asig)->NALUM;
        const QString alumnos = n ? QString::number(n) : QString();
        CeldasImpresas celdas(c, {ListaProf, x});
        celdas.LlenaDia(dia);
        EXPECT_EQ(celdas.TextoElemento(CodigoCelda::Gru, i, dia, periodo), grupo);
        EXPECT_EQ(celdas.TextoElemento(CodigoCelda::NAI, i, dia, periodo), alumnos);
        std::string copia;
        const std::int32_t fila = OcupProf(x)[s->Inicio];
        ASSERT_EQ(
            TextoCeldaClip(c.Rec, kVistaProf, &fila, 1, copia, '\t', ' ', 0, periodo / 2 + 1, dia, x, 0), 1);
        EXPECT_EQ(plat::DesdeAnsi(copia).simplified(), (grupo + QLatin1Char(' ') + alumnos).simplified());
        ++largas;
    }
    EXPECT_GT(largas, 0);

    // The view of all teachers painted with that layout.
    ConfCeldaProfes.Rec = c.Rec;
    MuestraVista(m, m->TabProfes);
    RejillaHorario *g = m->RejillaActual;
    int vistas = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = SesionEnUso(i);
        if (!s || s->Inicio < 0 || !RegAsig(s->Asig) || s->NPartes < 2 || GrupSesion(*s) < 0) continue;
        const int x = ProfSesion(*s);
        const auto fila = std::find(m->FilasVista.begin(), m->FilasVista.begin() + m->NFilasVista, x);
        ASSERT_NE(fila, m->FilasVista.begin() + m->NFilasVista);
        const int f = int(fila - m->FilasVista.begin()) + 1;
        const int col = s->Inicio / (NHoras * 2) * m->HorasVista + s->Inicio % (NHoras * 2) / 2 + 1;
        // The cell brought into sight, as the arrow keys bring it.
        g->PonCelda(col, f);
        Asienta();
        LienzoGrabador l;
        g->PintaHorario(l, g->AreaVisible());
        QStringList textos;
        for (const LienzoGrabador::Trazo &t : l.Dentro(g->RectCelda(col, f)))
            if (t.tipo == LienzoGrabador::Trazo::Tipo::Texto) textos << t.texto;
        EXPECT_TRUE(
            textos.contains(plat::DesdeAnsiCampo(ListaGrup[GrupSesion(*s)].GRUPO, sizeof ListaGrup[0].GRUPO)))
            << AbrevDe(ListaProf[x]).toStdString() << ": " << textos.join('|').toStdString();
        ++vistas;
    }
    EXPECT_GT(vistas, 0);
}

} // namespace
