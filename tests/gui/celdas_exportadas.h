#pragma once
// What the tests of the exports and copies of timetables share: each
// timetable's cells read back from the rows of an export or a copy, by
// timetable, day and hour, and checked against the sessions placed.

#include "core/principal.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/celdaimpresa.h"
#include "solution/soluc.h"
#include "ui/paginas.h"

#include "impresion_pdf.h"

#include <gtest/gtest.h>
#include <map>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <set>
#include <tuple>
#include <vector>

inline QString AbrevDe(const ProfRec &r)
{
    return plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV);
}

// The teacher, group or room of a session in a view of `tabla`.
inline int RecursoDe(const ProfRec *tabla, const SesionRec &s)
{
    return tabla == ListaProf ? ProfSesion(s) : tabla == ListaGrup ? GrupSesion(s) : AulaSesion(s);
}

// The texts that name the timetables of a view in its prints and copies,
// and which they are: a one-timetable print and copy name a timetable by
// its abbreviation; the all-rows ones name a teacher's row by the name.
inline std::map<QString, int> NombresVista(const ProfRec *tabla, bool todas)
{
    std::map<QString, int> nombres;
    for (int x = 0; x < CuentaRecursos(tabla); ++x)
        if (tabla[x].ID < IdVacio && tabla[x].ABREV[0] != '*')
            nombres[todas && tabla == ListaProf
                        ? plat::DesdeAnsiCampo(tabla[x].NOMBRE, sizeof tabla[x].NOMBRE).trimmed()
                        : AbrevDe(tabla[x]).trimmed()] = x;
    return nombres;
}

// What a cell of an export holds, by timetable, day and hour (from 0).
using CeldasExportadas = std::map<std::tuple<int, int, int>, QString>;

// The cells of the rows of a print's export. One timetable a page: each
// timetable's rows begin with its abbreviation over the day names, then an
// hour's text before the cells of the days. All rows: a row per timetable,
// its name before the cells of every day and hour shown.
inline CeldasExportadas CeldasImpresion(const std::vector<QStringList> &filas,
                                        const std::map<QString, int> &nombres, bool todas, int desde,
                                        int horas)
{
    CeldasExportadas r;
    std::map<QString, int> textosHora;
    for (int h = 0; h < NHoras; ++h)
        textosHora[TextoHora(h * 2)] = h;
    int x = -1;
    for (const QStringList &f : filas) {
        if (f.isEmpty()) continue;
        const auto nombre = nombres.find(f[0]);
        if (todas) {
            if (nombre == nombres.end()) continue;
            for (int d = 0; d < NDias; ++d)
                for (int h = 0; h < horas; ++h)
                    r[{nombre->second, d, desde - 1 + h}] = f.value(1 + d * horas + h);
            continue;
        }
        if (nombre != nombres.end() && f.value(1) == NombresDias[0]) {
            x = nombre->second;
            continue;
        }
        if (const auto hora = textosHora.find(f[0]); x >= 0 && hora != textosHora.end())
            for (int d = 0; d < NDias; ++d)
                r[{x, d, hora->second}] = f.value(1 + d);
    }
    return r;
}

// The cells of the lines of a copy (text or HTML). One timetable: each
// block after "ZINICIO" names its timetable on its identifier line; an
// hour's lines begin with its text, the lines after its first with
// nothing, and the lines of a cell are its text together. All rows: a
// resource's lines begin with its name, the lines after its first with
// nothing.
inline CeldasExportadas CeldasCopia(const std::vector<QStringList> &filas,
                                    const std::map<QString, int> &nombres, bool todas, int desde, int horas)
{
    CeldasExportadas r;
    std::map<QString, int> textosHora;
    for (int h = 0; h < NHoras; ++h)
        textosHora[TextoHora(h * 2).trimmed()] = h;
    int x = -1, hora = -1;
    bool nombrar = false;
    for (const QStringList &f : filas) {
        const QString primera = f.value(0).trimmed();
        if (!todas && primera == QLatin1String("ZINICIO")) {
            nombrar = true;
            x = hora = -1;
            continue;
        }
        if ((nombrar || todas) && nombres.count(primera)) {
            x = nombres.at(primera);
            nombrar = false;
            if (!todas) continue;
        }
        if (x < 0) continue;
        if (todas) {
            for (int d = 0; d < NDias; ++d)
                for (int h = 0; h < horas; ++h)
                    r[{x, d, desde - 1 + h}] += QLatin1Char(' ') + f.value(1 + d * horas + h);
            continue;
        }
        if (textosHora.count(primera))
            hora = textosHora.at(primera);
        else if (!primera.isEmpty())
            hora = -1;
        if (hora < 0) continue;
        for (int d = 0; d < NDias; ++d)
            r[{x, d, hora}] += QLatin1Char(' ') + f.value(1 + d);
    }
    return r;
}

// Every one of the `timetables` of the view of `tabla` found in the cells;
// for each placed session and each hour it covers, the cell of its
// timetable at that day and hour holds its subject and the teacher or group
// the view's cells show beside it, as often as sessions of that subject
// stand there.
inline void CompruebaCeldasSesiones(const CeldasExportadas &celdas, const ProfRec *tabla,
                                    std::size_t timetables)
{
    std::set<int> vistos;
    for (const auto &[clave, texto] : celdas)
        vistos.insert(std::get<0>(clave));
    EXPECT_EQ(vistos.size(), timetables) << "timetables found";

    int horasSesion = 0, faltan = 0, repetidas = 0;
    // The placed sessions of the view's timetables, with their subject's
    // abbreviation, and how many sessions of a subject stand in a cell.
    std::vector<std::tuple<const SesionRec *, int, QString>> colocadas;
    std::map<std::tuple<int, int, int, QString>, int> veces;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = SesionEnUso(i);
        if (!s || s->Inicio < 0 || !RegAsig(s->Asig)) continue;
        const int x = RecursoDe(tabla, *s);
        if (x < 0 || tabla[x].ABREV[0] == '*') continue;
        const QString asig =
            plat::DesdeAnsiCampo(ListaNomAsg[s->NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV).trimmed();
        colocadas.emplace_back(s, x, asig);
        for (int q = s->Inicio; q < s->Inicio + s->Duracion; q += 2)
            ++veces[{x, q / (NHoras * 2), q % (NHoras * 2) / 2, asig}];
    }
    for (const auto &[s, x, asig] : colocadas) {
        // Beside the subject: the group in a teacher's or room's
        // cell, the teacher in a group's.
        const int otro = tabla == ListaGrup ? ProfSesion(*s) : GrupSesion(*s);
        const ProfRec *tablaOtro = tabla == ListaGrup ? ListaProf : ListaGrup;
        const QString junto = otro >= 0 && otro < IdVarios ? AbrevDe(tablaOtro[otro]).trimmed() : QString();
        for (int q = s->Inicio; q < s->Inicio + s->Duracion; q += 2) {
            const int dia = q / (NHoras * 2), hora = q % (NHoras * 2) / 2;
            ++horasSesion;
            const auto it = celdas.find({x, dia, hora});
            const QStringList palabras =
                it == celdas.end()
                    ? QStringList()
                    : it->second.split(QRegularExpression(QStringLiteral("[\\s/]+")), Qt::SkipEmptyParts);
            const int debidas = veces[{x, dia, hora, asig}];
            if (palabras.count(asig) != debidas && ++repetidas <= 5)
                ADD_FAILURE() << asig.toStdString() << " of " << AbrevDe(tabla[x]).toStdString() << " on day "
                              << dia << " hour " << hora + 1 << " written " << palabras.count(asig)
                              << " times for " << debidas << ": \""
                              << (it == celdas.end() ? std::string("no cell") : it->second.toStdString())
                              << "\"";
            if (palabras.contains(asig) && (junto.isEmpty() || palabras.contains(junto))) continue;
            if (++faltan <= 5)
                ADD_FAILURE() << asig.toStdString() << " " << junto.toStdString() << " of "
                              << AbrevDe(tabla[x]).toStdString() << " (part " << s->Parte + 1 << " of "
                              << s->NPartes << ") missing on day " << dia << " hour " << hora + 1 << ": \""
                              << (it == celdas.end() ? std::string("no cell") : it->second.toStdString())
                              << "\"";
        }
    }
    EXPECT_GT(horasSesion, 0);
    EXPECT_EQ(faltan, 0) << "session-hours missing of " << horasSesion;
    EXPECT_EQ(repetidas, 0) << "session-hours written another number of times than they stand";
}

// A cell of an HTML table where a reader of the page finds it: its text,
// and the rows and columns it spans from the place it begins at (at the
// places it covers beyond that one, filas and columnas are 0).
struct CeldaHtml
{
    QString texto;
    int filas = 1, columnas = 1;
};
inline std::vector<std::vector<std::vector<CeldaHtml>>> TablasHtml(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    std::vector<std::vector<std::vector<CeldaHtml>>> tablas;
    for (QTextFrame *marco : doc.rootFrame()->childFrames()) {
        auto *tabla = qobject_cast<QTextTable *>(marco);
        if (!tabla) continue;
        auto &t = tablas.emplace_back();
        for (int f = 0; f < tabla->rows(); ++f) {
            auto &fila = t.emplace_back();
            for (int c = 0; c < tabla->columns(); ++c) {
                const QTextTableCell celda = tabla->cellAt(f, c);
                QTextCursor cursor = celda.firstCursorPosition();
                cursor.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                const bool origen = celda.row() == f && celda.column() == c;
                fila.push_back({cursor.selectedText().replace(QChar::Nbsp, QLatin1Char(' ')),
                                origen ? celda.rowSpan() : 0, origen ? celda.columnSpan() : 0});
            }
        }
    }
    return tablas;
}

// The HTML export of a print of the view of `tabla`, read as a browser lays
// it out: the cell of a session of several hours spans its hours (rows of
// a timetable of one, columns of the timetable of all), for every session
// of two hours or more of the teachers and groups; a room's timetables
// write every hour in a cell of its own.
inline void CompruebaHorasUnidas(const QString &html, const ProfRec *tabla, bool todas)
{
    const int horas = NHoras;
    const auto tablas = TablasHtml(html);
    // Where each timetable's cell of a day and hour is: its table, row
    // and column.
    std::map<std::tuple<int, int, int>, std::tuple<std::size_t, std::size_t, std::size_t>> donde;
    const std::map<QString, int> nombres = NombresVista(tabla, todas);
    std::set<int> halladas;
    for (std::size_t t = 0; t < tablas.size(); ++t)
        for (std::size_t r = 0; r < tablas[t].size(); ++r) {
            const auto &fila = tablas[t][r];
            const auto n = nombres.find(fila.empty() ? QString() : fila[0].texto.trimmed());
            if (n == nombres.end() ||
                (!todas && (fila.size() < 2 || fila[1].texto.trimmed() != NombresDias[0])))
                continue;
            halladas.insert(n->second);
            for (int d = 0; d < NDias; ++d)
                for (int h = 0; h < horas; ++h)
                    donde[{n->second, d, h}] =
                        todas ? std::tuple{t, r, std::size_t(1 + d * horas + h)}
                              : std::tuple{t, r + 1 + std::size_t(h), std::size_t(1 + d)};
        }
    EXPECT_EQ(halladas.size(), nombres.size()) << "timetables found";
    int unidas = 0;
    for (const auto &t : tablas)
        for (const auto &fila : t)
            for (const CeldaHtml &c : fila)
                unidas += c.filas > 1 || c.columnas > 1;
    int largas = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec *s = SesionEnUso(i);
        if (!s || s->Inicio < 0 || !RegAsig(s->Asig) || s->NPartes < 2 || s->Parte != 0) continue;
        const int x = RecursoDe(tabla, *s);
        if (x < 0 || tabla[x].ABREV[0] == '*') continue;
        const int dia = s->Inicio / (NHoras * 2), hora = s->Inicio % (NHoras * 2) / 2;
        const auto it = donde.find({x, dia, hora});
        if (it == donde.end()) {
            ADD_FAILURE() << "no cell for " << AbrevDe(tabla[x]).toStdString();
            continue;
        }
        const auto [t, r, c] = it->second;
        if (r >= tablas[t].size() || c >= tablas[t][r].size()) {
            ADD_FAILURE() << "no cell for " << AbrevDe(tabla[x]).toStdString();
            continue;
        }
        const CeldaHtml &celda = tablas[t][r][c];
        const QString asig =
            plat::DesdeAnsiCampo(ListaNomAsg[s->NomAsg].ABREV, sizeof ListaNomAsg[0].ABREV).trimmed();
        EXPECT_TRUE(celda.texto.contains(asig)) << celda.texto.toStdString();
        const int extension = todas ? celda.columnas : celda.filas;
        const int debida = tabla == ListaAula ? 1 : s->NPartes;
        EXPECT_EQ(extension, debida) << AbrevDe(tabla[x]).toStdString() << " " << asig.toStdString()
                                     << " day " << dia << " hour " << hora + 1;
        ++largas;
    }
    EXPECT_GT(largas, 0);
    if (tabla == ListaAula) {
        EXPECT_EQ(unidas, 0);
    }
}

// The six timetable views of a solution window: the table of their rows,
// whether they show all of them, and a name for their files.
struct VistaHorario
{
    Pagina *p;
    const ProfRec *tabla;
    bool todas;
    const char *nombre;
};
inline std::vector<VistaHorario> VistasHorario(TMarcoSoluc *m)
{
    return {{m->TabProfe, ListaProf, false, "profesor"}, {m->TabGrupo, ListaGrup, false, "grupo"},
            {m->TabAula, ListaAula, false, "aula"},      {m->TabProfes, ListaProf, true, "profesores"},
            {m->TabGrupos, ListaGrup, true, "grupos"},   {m->TabAulas, ListaAula, true, "aulas"}};
}

// The copy dialog with the marks and, ticked after them, the identifier and
// both headings, as the user ticks them.
inline void ConTitulos(TFormSelecClip &c)
{
    for (QCheckBox *b : {c.CBIdent, c.CBDias, c.CBHoras})
        if (b->isVisible()) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// A view's print exported to the CSV, HTML and text files `rutas` (in that
// order) and its copy with every title (the clipboard's text and HTML),
// each read back as a reader of it reads it: every hour of every placed
// session in its timetable's cell (CompruebaCeldasSesiones), and in the
// HTML a session's hours spanned by one cell (CompruebaHorasUnidas).
inline void CompruebaExportesVista(const VistaHorario &v, const QStringList &rutas, const QString &copia,
                                   const QString &copiaHtml, int desde, int horas)
{
    auto lee = [](const QString &ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    std::vector<QStringList> lineas;
    for (const QString &linea : copia.split(QLatin1Char('\n')))
        lineas.push_back(linea.split(QLatin1Char('\t')));
    const QString html = lee(rutas.value(1));
    const struct
    {
        const char *forma;
        std::vector<QStringList> filas;
        bool copiada;
    } formas[] = {{"csv", FilasExportadas(lee(rutas.value(0)), true), false},
                  {"html", FilasHtml(html), false},
                  {"txt", FilasExportadas(lee(rutas.value(2)), false), false},
                  {"copia texto", lineas, true},
                  {"copia html", FilasHtml(copiaHtml), true}};
    const std::map<QString, int> nombres = NombresVista(v.tabla, v.todas);
    for (const auto &f : formas) {
        SCOPED_TRACE(std::string(v.nombre) + " " + f.forma);
        CompruebaCeldasSesiones(f.copiada ? CeldasCopia(f.filas, nombres, v.todas, desde, horas)
                                          : CeldasImpresion(f.filas, nombres, v.todas, desde, horas),
                                v.tabla, nombres.size());
    }
    SCOPED_TRACE(std::string(v.nombre) + " html");
    CompruebaHorasUnidas(html, v.tabla, v.todas);
}
