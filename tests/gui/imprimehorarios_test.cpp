// The timetable prints on a generated school solved by the generator: one
// timetable after another (a page each, their headers, a cell where its
// session stands, the filters), all of them as one table in column windows,
// the print options kept in the configuration, and the command from the
// solution window through the options dialog to the preview.

#include "celdas_exportadas.h"
#include "ventana_soluc.h"

#include "core/busquedas.h"
#include "core/comentarios.h"
#include "core/config.h"
#include "engine/sesiones.h"
#include "reports/celdaimpresa.h"
#include "reports/exporta.h"
#include "reports/horario.h"
#include "reports/horarios.h"
#include "reports/selecimp.h"
#include "reports/vistaprevia.h"
#include "support/gui/ventanas.h"

#include <cstring>
#include <map>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A picture of one page, as the preview paints it.
void GuardaPagina(const Informe &r, const PaginaInforme &p, const QString &nombre)
{
    QImage img(QSize(int(r.AnchoPapel() * 1.25), int(r.AltoPapel() * 1.25)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pintor(&img);
    pintor.scale(1.25, 1.25);
    PintaPagina(pintor, r, p);
    pintor.end();
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    img.save(QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/") + nombre + QStringLiteral(".png"));
}

class ImprimeHorarios : public VentanaSoluc
{
protected:
    void SetUp() override
    {
        VentanaSoluc::SetUp();
        Escuela(escuela::Perfil::Escuela, 2);
    }
    // The first placed session of resource x of `tabla` that starts at the
    // beginning of an hour: its day, hour (from 0) and session.
    static bool PrimeraSesion(const ProfRec *tabla, int x, int &dia, int &hora, int &sesion)
    {
        const std::int32_t *ocup = Ocupacion(tabla, x);
        for (int c = 0; ocup && c < NDias * NHoras * 2; c += 2) {
            const SesionRec *m = SesionEnUso(ocup[c]);
            if (m && m->Inicio == c && ListaNomAsg[m->NomAsg].ABREV[0]) {
                dia = c / (NHoras * 2);
                hora = c % (NHoras * 2) / 2;
                sesion = ocup[c];
                return true;
            }
        }
        return false;
    }
    static int Reales(const ProfRec *tabla)
    {
        int n = 0;
        for (int i = 0; i < CuentaRecursos(tabla); ++i)
            n += tabla[i].ID < IdVacio && tabla[i].ABREV[0] != '*';
        return n;
    }
};

// One timetable a sheet: a page per teacher, each under its header; the
// first teacher's first session stands in its day's column and hour's row.
TEST_F(ImprimeHorarios, OneTimetableAPage)
{
    ConfCelda &c = ConfCeldaProfe;
    c.Rec.UnoSolo = 1;
    TFormHorario f(c, 1);
    f.LeeRegistros();
    ASSERT_GE(int(f.Registros.size()), Reales(ListaProf));
    f.PreparaPagina();
    f.Construye();
    const auto &paginas = f.QR.Paginas();
    ASSERT_EQ(int(paginas.size()), Reales(ListaProf));

    // The undetermined teacher "*" prints no timetable.
    QString primero;
    for (const RegistroHorario &r : f.Registros)
        if (primero.isEmpty() && !r.Abrev.startsWith('*')) primero = r.Abrev;
    const PaginaInforme &p = paginas[0];
    EXPECT_EQ(p.Busca("Dartomel").size(), 1u);
    EXPECT_EQ(p.Busca("HORARIO - PROFESOR").size(), 1u);
    EXPECT_EQ(p.Busca(QString::fromUtf8("Nº 1")).size(), 1u);
    EXPECT_EQ(p.Busca("P.: 1").size(), 1u);
    EXPECT_EQ(p.Busca(primero).size(), 1u);
    EXPECT_EQ(paginas[1].Busca("P.: 2").size(), 1u);
    EXPECT_EQ(paginas[1].Busca(QString::fromUtf8("Nº 2")).size(), 1u);
    EXPECT_EQ(p.Busca(QStringLiteral(" ") + NombresDias[0]).size(), 1u);

    NBuscaAbrev = &NProf;
    const int x = BuscaAbrev(ListaProf, plat::AAnsi(primero).c_str(), -1);
    int dia = 0, hora = 0, s = -1;
    ASSERT_TRUE(PrimeraSesion(ListaProf, x, dia, hora, s));
    const QString asig = plat::DesdeAnsi(ListaNomAsg[Pila[s].NomAsg].ABREV);
    const ConfCeldaRec &r = c.Rec;
    const double izq = f.QR.IzquierdaColumna(0) + f.AnchoHoras + 2 + dia * f.AnchoDia + 5 + r.RectCelda[0][0];
    bool hallada = false;
    for (const ElementoInforme *e : p.Busca(asig))
        hallada = hallada || std::abs(e->Caja.left() - izq) < 0.01;
    EXPECT_TRUE(hallada) << asig.toStdString() << " on day " << dia << " hour " << hora;
    // The hour rows are headed by the periods' texts.
    EXPECT_EQ(p.Busca(QStringLiteral(" ") + TextoHora(0)).size(), 1u);
    GuardaPagina(f.QR, p, QStringLiteral("horario_profesor"));
}

// A teacher's timetable with its comment (six listing lines under the
// hours) and the list of its subjects, each once, with their names and
// groups.
TEST_F(ImprimeHorarios, CommentAndSubjectList)
{
    ConfCelda &c = ConfCeldaProfe;
    c.Rec.Comentarios = 1;
    c.Rec.ListaProf = 1;
    TFormHorario f(c, 1);
    f.LeeRegistros();
    QString abrev;
    for (const RegistroHorario &r : f.Registros)
        if (abrev.isEmpty() && !r.Abrev.startsWith('*')) abrev = r.Abrev;
    NBuscaAbrev = &NProf;
    const int x = BuscaAbrev(ListaProf, plat::AAnsi(abrev).c_str(), -1);
    ASSERT_GE(x, 0);
    std::memset(ComentarioHorario, 0, sizeof ComentarioHorario);
    std::strcpy(ComentarioHorario, "Guardia los martes");
    GuardaComentario(ListaProf, x);
    f.Filtro.Lista = FiltroHorarios::ListaDe(abrev);
    f.PreparaPagina();
    f.Construye();
    // The timetable may go on over a page; the comment follows its hours.
    const auto &paginas = f.QR.Paginas();
    ASSERT_FALSE(paginas.empty());
    std::size_t enPagina = 0;
    std::vector<const ElementoInforme *> comentario;
    for (std::size_t i = 0; i < paginas.size() && comentario.empty(); ++i)
        if (!(comentario = paginas[i].Busca("Guardia los martes")).empty()) enPagina = i;
    ASSERT_EQ(comentario.size(), 1u);
    EXPECT_NEAR(comentario[0]->Caja.height(), 6 * f.AltoLineaListado, 0.01);

    const std::vector<QStringList> lista = f.ListaAsignaturas(x);
    ASSERT_FALSE(lista.empty());
    QStringList vistas;
    for (const QStringList &fila : lista) {
        EXPECT_FALSE(vistas.contains(fila[0] + fila[2])) << "each subject and group once";
        vistas << fila[0] + fila[2];
        EXPECT_TRUE(fila[3].isEmpty()) << "no teacher in a teacher's list";
        // The row of the list follows the comment.
        bool debajo = false;
        for (const ElementoInforme *e : paginas[enPagina].Busca(fila[1]))
            debajo = debajo || e->Caja.top() > comentario[0]->Caja.bottom();
        for (std::size_t i = enPagina + 1; i < paginas.size(); ++i)
            debajo = debajo || !paginas[i].Busca(fila[1]).empty();
        EXPECT_TRUE(debajo) << fila.join('|').toStdString();
    }
    c.Rec.Comentarios = c.Rec.ListaProf = 0;
}

// A timetable longer than its page goes on over the next under its header:
// a session of several hours cut by the foot of a page prints again at the
// top of the next, so that each hour of each session shows on the page its
// row is on, in its day's column, within its own row or the rows of its
// block above it on that page.
TEST_F(ImprimeHorarios, ASessionCutByAPageBreakPrintsAgainOnTheNextPage)
{
    ConfCelda &c = ConfCeldaGrupo;
    c.Rec.UnoSolo = 0;
    // A page that holds a group's header and one hour row and a half.
    {
        TFormHorario medida(c, 2);
        medida.PreparaPagina();
        const double cuerpo = c.Rec.AltoCabecera + medida.AltoDia + 1.5 * medida.AltoFila;
        c.Rec.AltoPapel = float(cuerpo * 25.4 / 96 + c.Rec.MargenSup + c.Rec.MargenInf);
    }
    TFormHorario f(c, 2);
    f.LeeRegistros();
    f.PreparaPagina();
    f.Construye();
    const double izquierda = f.QR.IzquierdaColumna(0) + f.AnchoHoras + 2;
    int cortadas = 0, vistas = 0;
    for (const PaginaInforme &p : f.QR.Paginas()) {
        int x = -1;
        for (const RegistroHorario &r : f.Registros)
            if (!p.Busca(r.Abrev).empty()) x = r.X;
        ASSERT_GE(x, 0) << "page " << p.Numero;
        // The hour rows of the page, by the texts of the hour column.
        std::map<int, double> filas;
        for (int h = 0; h < NHoras; ++h)
            for (const ElementoInforme *e : p.Busca(QStringLiteral(" ") + TextoHora(h * 2)))
                filas[h] = e->Caja.top() - 2;
        const std::int32_t *ocup = Ocupacion(ListaGrup, x);
        for (const auto &[h, y] : filas)
            for (int d = 0; d < NDias; ++d) {
                const int celda = d * NHoras * 2 + h * 2;
                const SesionRec *s = SesionEnUso(ocup[celda]);
                if (!s || !RegAsig(s->Asig)) continue;
                // The first row of its block on this page.
                int desde = h;
                while (filas.count(desde - 1) &&
                       ComparaConectadasRecurso(ocup[celda - (h - desde) * 2 - 2],
                                                ocup[celda - (h - desde) * 2], celda - (h - desde) * 2 - 2,
                                                celda - (h - desde) * 2, ListaGrup, x))
                    --desde;
                if (desde == filas.begin()->first && desde > 0 &&
                    ComparaConectadasRecurso(ocup[celda - (h - desde) * 2 - 2], ocup[celda - (h - desde) * 2],
                                             celda - (h - desde) * 2 - 2, celda - (h - desde) * 2, ListaGrup,
                                             x))
                    if (++cortadas == 1) GuardaPagina(f.QR, p, QStringLiteral("horario_sesion_cortada"));
                const auto siguiente = filas.upper_bound(h);
                const double arriba = filas.at(desde),
                             abajo = siguiente == filas.end() ? 1e9 : siguiente->second;
                const QString asig = plat::DesdeAnsi(ListaNomAsg[s->NomAsg].ABREV);
                bool hallada = false;
                for (const ElementoInforme *e : p.Busca(asig))
                    hallada = hallada || (e->Caja.left() >= izquierda + d * f.AnchoDia &&
                                          e->Caja.left() < izquierda + (d + 1) * f.AnchoDia &&
                                          e->Caja.top() >= arriba && e->Caja.top() < abajo);
                EXPECT_TRUE(hallada) << asig.toStdString() << " of "
                                     << plat::DesdeAnsi(ListaGrup[x].ABREV).toStdString() << " on page "
                                     << p.Numero << " day " << d << " hour " << h + 1;
                ++vistas;
            }
    }
    EXPECT_GT(cortadas, 0) << "a session cut by a page break";
    EXPECT_GT(vistas, 0);

    // The HTML heads each page's rows as the page does: the hours a break
    // carried over stand under their own group's name and days, never as
    // the first rows of the next group's table.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("grupos.html"));
    ASSERT_TRUE(ExportaInforme(f.QR, FormatoExporta::Html, ruta));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const auto tablas = TablasHtml(QString::fromUtf8(archivo.readAll()));
    std::size_t t = 0, llevadas = 0;
    for (const PaginaInforme &p : f.QR.Paginas()) {
        if (p.Filas.empty()) continue;
        ASSERT_LT(t, tablas.size());
        const auto &tabla = tablas[t++];
        QString grupo;
        for (const RegistroHorario &r : f.Registros)
            if (!p.Busca(r.Abrev).empty()) grupo = r.Abrev;
        ASSERT_GE(tabla.size(), 2u) << "page " << p.Numero;
        ASSERT_GE(tabla[0].size(), 2u);
        EXPECT_EQ(tabla[0][0].texto.trimmed(), grupo) << "page " << p.Numero;
        EXPECT_EQ(tabla[0][1].texto.trimmed(), NombresDias[0]) << "page " << p.Numero;
        llevadas += !p.Sigue.isEmpty();
    }
    EXPECT_EQ(t, tablas.size());
    EXPECT_GT(llevadas, 0u) << "hours carried over to a page";
}

// The filters: the range counts positions in the view's order; the list
// takes whole abbreviations; the current timetable beats both; without one
// timetable a sheet the timetables follow one another, none split over two
// pages when a page holds it, and a longer one starts a page.
TEST_F(ImprimeHorarios, WhichTimetablesPrint)
{
    ConfCelda &c = ConfCeldaGrupo;
    c.Rec.UnoSolo = 1;
    auto imprime = [&](const FiltroHorarios &filtro) {
        TFormHorario f(c, 2);
        f.Filtro = filtro;
        f.LeeRegistros();
        f.PreparaPagina();
        f.Construye();
        QStringList abrevs;
        for (const PaginaInforme &p : f.QR.Paginas())
            for (const RegistroHorario &r : f.Registros)
                if (!p.Busca(r.Abrev).empty() && !abrevs.contains(r.Abrev)) abrevs << r.Abrev;
        return std::make_pair(int(f.QR.Paginas().size()), abrevs);
    };
    TFormHorario todos(c, 2);
    todos.LeeRegistros();
    ASSERT_GE(todos.Registros.size(), 6u);
    const QString a = todos.Registros[2].Abrev, b = todos.Registros[4].Abrev;

    FiltroHorarios rango;
    rango.Desde = 3;
    rango.Hasta = 5;
    EXPECT_EQ(imprime(rango).first, 3);

    FiltroHorarios lista;
    // Typed with blanks about the items, and an empty one.
    lista.Lista = FiltroHorarios::ListaDe(" " + a + ", " + b + " ,,  ");
    EXPECT_EQ(lista.Lista, "," + a + "," + b + ",");
    auto [n, abrevs] = imprime(lista);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(abrevs.contains(a) && abrevs.contains(b));
    lista.Lista = FiltroHorarios::ListaDe(a.left(1));
    EXPECT_EQ(imprime(lista).first, 0) << "whole items only";

    FiltroHorarios actual = rango;
    actual.SoloActual = true;
    actual.Actual = b;
    EXPECT_EQ(imprime(actual).first, 1);

    // Without one timetable a sheet each starts on a page that holds it
    // whole: its day headings once. Two hours a day let several share one.
    c.Rec.UnoSolo = 0;
    auto encabezados = [&] {
        TFormHorario f(c, 2);
        f.LeeRegistros();
        f.PreparaPagina();
        f.Construye();
        int n = 0;
        for (const PaginaInforme &p : f.QR.Paginas())
            n += int(p.Busca(QStringLiteral(" ") + NombresDias[0]).size());
        return std::make_pair(n, int(f.QR.Paginas().size()));
    };
    EXPECT_EQ(encabezados().first, int(todos.Registros.size()));
    // On a sheet lower than a timetable each starts a page of its own, and
    // every page shows one.
    c.Rec.AltoPapel = 120;
    {
        TFormHorario f(c, 2);
        f.LeeRegistros();
        f.PreparaPagina();
        f.Construye();
        ASSERT_GT(f.QR.Paginas().size(), todos.Registros.size());
        for (const PaginaInforme &p : f.QR.Paginas()) {
            int numeros = 0;
            for (const QString &t : p.Textos())
                numeros += t.startsWith(QStringLiteral("Nº "));
            EXPECT_EQ(numeros, 1) << "page " << p.Numero;
        }
    }
    c.Rec.AltoPapel = 297;
    c.Rec.HoraHasta = 2;
    EXPECT_EQ(encabezados().first, int(todos.Registros.size()));
    EXPECT_LT(encabezados().second, int(todos.Registros.size()));
}

// All groups as one table: a row a group, column windows of the columns
// that fit A4 upright, each window under the headings of its columns; a
// group's first session in its row and column.
TEST_F(ImprimeHorarios, AllGroupsInColumnWindows)
{
    ConfCelda &c = ConfCeldaGrupos;
    std::vector<int> filas;
    for (int i = 0; i < NGrup; ++i)
        if (ListaGrup[i].ID < IdVacio) filas.push_back(i);
    TFormHorarios f(c, kVistaGrupos, filas);
    ASSERT_TRUE(f.PreparaPagina());
    EXPECT_EQ(f.HorasPorDia, NHoras);
    EXPECT_EQ(f.ColumnasPorPagina, int((f.QR.AnchoColumna() - f.AnchoNombres) / f.AnchoColumna));
    const int ventanas = (NDias * NHoras + f.ColumnasPorPagina - 1) / f.ColumnasPorPagina;
    EXPECT_EQ(f.NumPaginas, ventanas);
    f.Construye();
    const auto &paginas = f.QR.Paginas();
    ASSERT_GE(int(paginas.size()), ventanas);

    const PaginaInforme &p = paginas[0];
    EXPECT_EQ(p.Busca("HORARIO x GRUPO").size(), 1u);
    EXPECT_EQ(p.Busca(QStringLiteral(" ") + NombresDias[0]).size(), 1u);
    // Every row of the first page names its group.
    const QString g0 = plat::DesdeAnsi(ListaGrup[filas[0]].ABREV);
    EXPECT_EQ(p.Busca(QStringLiteral(" ") + g0).size(), 1u);
    // Each window is a whole pass over the rows from a new page; the
    // second window's first column carries its day's name, whichever hour
    // of the day it is.
    ASSERT_EQ(int(paginas.size()) % ventanas, 0);
    const std::size_t porVentana = paginas.size() / std::size_t(ventanas);
    const PaginaInforme &segunda = paginas[porVentana];
    const int g = f.ColumnasPorPagina;
    ASSERT_GE(segunda.Textos().size(), 6);
    EXPECT_EQ(segunda.Textos()[4], QStringLiteral(" ") + NombresDias[g / NHoras]);
    EXPECT_EQ(segunda.Textos()[5], QStringLiteral(" ") + TextoHora(g % NHoras * 2));
    EXPECT_EQ(segunda.Busca(QStringLiteral(" ") + g0).size(), 1u);

    int dia = 0, hora = 0, s = -1;
    ASSERT_TRUE(PrimeraSesion(ListaGrup, filas[0], dia, hora, s));
    const int col = dia * NHoras + hora;
    const PaginaInforme &q = paginas[std::size_t(col / f.ColumnasPorPagina) * porVentana];
    const QString asig = plat::DesdeAnsi(ListaNomAsg[Pila[s].NomAsg].ABREV);
    const double izq = f.QR.IzquierdaColumna(0) + (col % f.ColumnasPorPagina) * f.AnchoColumna +
                       f.AnchoNombres + 2 + c.Rec.RectCelda[0][0] + 5;
    bool hallada = false;
    for (const ElementoInforme *e : q.Busca(asig))
        hallada = hallada || std::abs(e->Caja.left() - izq) < 0.01;
    EXPECT_TRUE(hallada) << asig.toStdString();
    // The day and hour headings whole in their boxes.
    for (const ElementoInforme *e : p.Busca(QStringLiteral(" ") + NombresDias[0]))
        EXPECT_GE(e->Caja.height() + 0.01, AltoTexto(e->Texto, e->Fuente));
    // The exports take each row once, whole, under the titles of its day
    // and hour columns: the first group's session in its column.
    const QStringList lineas = TextoInforme(f.QR, true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), qsizetype(filas.size()) + 1);
    const QStringList titulos = lineas[0].split(';'), fila0 = lineas[1].split(';');
    ASSERT_EQ(titulos.size(), NDias * NHoras + 1);
    EXPECT_EQ(titulos[col + 1], NombresDias[dia] + QStringLiteral(" ") + TextoHora(hora * 2));
    ASSERT_EQ(fila0.size(), titulos.size());
    EXPECT_EQ(fila0[0], g0);
    EXPECT_TRUE(fila0[col + 1].contains(asig)) << fila0[col + 1].toStdString();
    // HTML the same: the rows in the tables of the pages that give them,
    // each whole under the titles; no table for a page of a later window.
    const QString html = prog.Ruta("grupos.html");
    ASSERT_TRUE(ExportaInforme(f.QR, FormatoExporta::Html, html));
    QFile archivo(html);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const auto tablas = TablasHtml(QString::fromUtf8(archivo.readAll()));
    ASSERT_FALSE(tablas.empty());
    std::size_t filasHtml = 0;
    for (const auto &t : tablas) {
        ASSERT_GE(t.size(), 2u) << "a table without a row";
        EXPECT_EQ(t[0][std::size_t(col + 1)].texto, titulos[col + 1]);
        for (std::size_t r = 1; r < t.size(); ++r)
            EXPECT_EQ(t[r].size(), std::size_t(titulos.size()));
        filasHtml += t.size() - 1;
    }
    EXPECT_EQ(filasHtml, filas.size());
    EXPECT_EQ(tablas[0][1][0].texto, g0);
    // The pictures of an earlier run go first: the export asks about each
    // page file it would replace.
    QDir capturas(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    capturas.mkpath(QStringLiteral("."));
    for (const QString &n : capturas.entryList({QStringLiteral("horarios_grupos*.png")}, QDir::Files))
        capturas.remove(n);
    ASSERT_TRUE(ExportaInforme(f.QR, FormatoExporta::Png, capturas.filePath(QStringLiteral("horarios_grupos.png"))));

    // A range of rows: the third to fifth of every window.
    TFormHorarios r(c, kVistaGrupos, filas);
    r.Filtro.Desde = 3;
    r.Filtro.Hasta = 5;
    ASSERT_TRUE(r.PreparaPagina());
    r.Construye();
    ASSERT_EQ(int(r.QR.Paginas().size()), ventanas);
    EXPECT_EQ(r.QR.Paginas()[0].Filas.size(), 3u);
    EXPECT_TRUE(r.QR.Paginas()[0].Busca(QStringLiteral(" ") + g0).empty());

    // A first hour above the last leaves nothing to print.
    c.Rec.HoraDesde = 5;
    c.Rec.HoraHasta = 4;
    TFormHorarios v(c, kVistaGrupos, filas);
    EXPECT_FALSE(v.PreparaPagina());
}

// The print options stay in the view's record and travel with the
// configuration file.
TEST_F(ImprimeHorarios, TheOptionsAreKeptInTheConfiguration)
{
    {
        TFormSelecImprimir d(nullptr, ConfCeldaAulas, kVistaAulas);
        d.CBTamPapel->setCurrentIndex(6);
        d.CBTamPapelChange();
        d.CBLineas->setChecked(false);
        d.EditMargenSup->setText("25");
        ASSERT_TRUE(d.BOKClick());
    }
    const QByteArray datos = DatosConfig(1);
    ConfigPorDefecto();
    EXPECT_EQ(ConfCeldaAulas.Rec.Papel, kPapelDefecto);
    ASSERT_TRUE(LeeDatosConfig(datos, 1));
    EXPECT_EQ(ConfCeldaAulas.Rec.Papel, 6);
    EXPECT_FLOAT_EQ(ConfCeldaAulas.Rec.AltoPapel, 420);
    EXPECT_FLOAT_EQ(ConfCeldaAulas.Rec.MargenSup, 25);
    EXPECT_EQ(ConfCeldaAulas.Rec.Lineas, 0);
    EXPECT_STREQ(ConfCeldaAulas.Rec.CodCabecera[2], "Tit");
}

// The command from the one-group view: the options dialog (one timetable a
// sheet, draft), the preview with a page per group, the colour put back.
TEST_F(ImprimeHorarios, TheCommandPreviewsThePrint)
{
    Abre();
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->show();
    Elige(m->TabGrupo);
    ConfCeldaGrupo.Rec.Color = 1;
    int paginas = -1;
    std::unique_ptr<RespuestaModal> vista;
    RespuestaModal opciones([&](QWidget *w) {
        auto *d = qobject_cast<TFormSelecImprimir *>(w);
        ASSERT_TRUE(d);
        d->CBUnoSolo->setChecked(true);
        d->CBBorrador->setChecked(true);
        d->EdDesde->setText("1");
        d->EdHasta->setText("2");
        d->BOK->click();
        vista = std::make_unique<RespuestaModal>([&](QWidget *v) {
            auto *p = qobject_cast<TFormVistaPrevia *>(v);
            ASSERT_TRUE(p);
            p->resize(900, 1000);
            QApplication::processEvents();
            paginas = p->NumPaginas();
            GuardaCaptura(p, QStringLiteral("vista_previa_horario_grupo"));
            p->BCerrar->click();
        });
    });
    ImprimeHorario(nullptr);
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(ConfCeldaGrupo.Rec.Color, 1) << "the colour holds for one print";
    EXPECT_EQ(ConfCeldaGrupo.Rec.Borrador, 1) << "draft stays in the layout";
    EXPECT_EQ(ConfCeldaGrupo.Rec.UnoSolo, 1);
}

} // namespace
