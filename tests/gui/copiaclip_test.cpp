// The copy of timetables to the clipboard on the school: the blocks of the
// one-timetable views with their marks, identifiers and headings, the table
// of the all-rows views, the filters, the cells against the occupancy
// grids, and the clipboard's text and HTML after the dialog.

#include "ventana_soluc.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/copiaclip.h"
#include "support/gui/ventanas.h"
#include "ui/navegador.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {

class CopiaClipEscuela : public VentanaSoluc
{
protected:
    void SetUp() override
    {
        VentanaSoluc::SetUp();
        Escuela(escuela::Perfil::Escuela, 2);
        Abre(); // docked in the fake main window
        m = Abre();
        ASSERT_TRUE(m);
    }
    TMarcoSoluc *m = nullptr;
};

QStringList Lineas(const std::string &texto)
{
    QStringList l = plat::DesdeAnsi(texto).split(QLatin1Char('\n'));
    EXPECT_TRUE(l.last().isEmpty()) << "the text ends with a line feed";
    l.removeLast();
    return l;
}

// Padded to n characters, never cut.
QString Ancho(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '));
}

// The one line of a teacher's cell under the default teacher elements
// (subject abbreviation and group, whole, padded to four characters); the
// groups taught at once that a one-line cell cannot hold follow on it, each
// after a " / ", so that the copy names every group there. The members of
// the ring that stand at that hour, from its smallest as the screen lists
// them: a session of several parts gives the part of that hour alone.
QString CeldaProfesor(int x, int d, int k)
{
    const int celda = d * NHoras * 2 + (k - 1) * 2;
    const int s = OcupProf(x)[celda];
    if (s < 0) return QString();
    int cabeza = s;
    RecorreAnillo(s, [&](int i, SesionRec &) {
        cabeza = std::min(cabeza, i);
        return true;
    });
    QStringList sesiones;
    RecorreAnillo(cabeza, [&](int, SesionRec &mb) {
        if (ProfSesion(mb) != x || mb.Inicio > celda || celda >= mb.Inicio + mb.Duracion) return true;
        QString t = Ancho(plat::DesdeAnsi(ListaNomAsg[mb.NomAsg].ABREV), 4);
        if (GrupSesion(mb) >= 0)
            t += QLatin1Char(' ') + Ancho(plat::DesdeAnsi(ListaGrup[GrupSesion(mb)].ABREV), 4);
        sesiones << t;
        return true;
    });
    if (sesiones.size() == 1) return sesiones[0];
    for (QString &t : sesiones)
        t = t.trimmed();
    return sesiones.join(QStringLiteral(" / "));
}

int Profesor(const QString &abrev)
{
    for (int x = 0; x < NProf; ++x)
        if (plat::DesdeAnsi(ListaProf[x].ABREV) == abrev) return x;
    return -1;
}

TEST_F(CopiaClipEscuela, TeacherBlocksWithMarksAndTheirCells)
{
    Elige(m->TabProfe);
    ConfCeldaProfe.Rec.NLineas = 1;
    ConfCeldaProfe.Rec.HoraDesde = 1;
    ConfCeldaProfe.Rec.HoraHasta = 2;
    ASSERT_EQ(NDias, 5);
    ASSERT_EQ(MediasHoras, 0);
    OpcionesClip o;
    o.desde = 1;
    o.hasta = 2;
    const QStringList l = Lineas(TextoCopiaClip(*m, o));
    // Two blocks of ZINICIO, two hours and ZFIN, then a line of four tabs.
    ASSERT_EQ(l.size(), 2 * 4 + 1);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(l[b * 4], QStringLiteral("ZINICIO\t\t\t\t"));
        EXPECT_EQ(l[b * 4 + 1].count(QLatin1Char('\t')), 4);
        EXPECT_EQ(l[b * 4 + 2].count(QLatin1Char('\t')), 4);
        EXPECT_EQ(l[b * 4 + 3], QStringLiteral("ZFIN\t\t\t\t"));
    }
    EXPECT_EQ(l.last(), QStringLiteral("\t\t\t\t"));

    // With identifiers, every teacher of the table, its cells checked
    // against its occupancy grid.
    o = OpcionesClip();
    o.marcas = false;
    o.ident = true;
    const QStringList t = Lineas(TextoCopiaClip(*m, o));
    int bloques = 0, ocupadas = 0;
    for (int i = 0; i + 2 < t.size(); i += 3) {
        const QString abrev = t[i].section(QLatin1Char('\t'), 0, 0);
        const int x = Profesor(abrev);
        ASSERT_GE(x, 0) << abrev.toStdString();
        for (int k = 1; k <= 2; ++k) {
            const QStringList celdas = t[i + k].split(QLatin1Char('\t'));
            ASSERT_EQ(celdas.size(), 5);
            for (int d = 0; d < 5; ++d) {
                EXPECT_EQ(celdas[d], CeldaProfesor(x, d, k)) << abrev.toStdString() << " " << d << " " << k;
                ocupadas += !celdas[d].isEmpty();
            }
        }
        ++bloques;
    }
    EXPECT_EQ(bloques,
              std::count_if(ListaProf, ListaProf + NProf, [](const ProfRec &r) { return r.ID < IdVacio; }));
    EXPECT_GT(ocupadas, 50);
}

TEST_F(CopiaClipEscuela, HeadingsHalvesAndGatheredGroups)
{
    Elige(m->TabProfe);
    OpcionesClip o;
    o.marcas = false;
    o.soloActual = true;
    o.dias = true;
    ConfCeldaProfe.Rec.HoraDesde = 1;
    ConfCeldaProfe.Rec.HoraHasta = NHoras;
    ConfCeldaProfe.Rec.NLineas = 1;
    QStringList l = Lineas(TextoCopiaClip(*m, o));
    // The day names start in the second column although no hours column follows.
    EXPECT_EQ(l[0], QLatin1Char('\t') + QStringList(NombresDias, NombresDias + 5).join(QLatin1Char('\t')));
    EXPECT_EQ(l.size(), 1 + NHoras + 1);
    EXPECT_EQ(l[1].count(QLatin1Char('\t')), 4);

    // Half hours and three lines per cell: two lines for the first half of
    // each hour, one for the second; the hour's text on the first line of each.
    const int medias = MediasHoras;
    MediasHoras = 1;
    ConfCeldaProfe.Rec.NLineas = 3;
    o.dias = false;
    o.horas = true;
    l = Lineas(TextoCopiaClip(*m, o));
    MediasHoras = medias;
    ASSERT_EQ(l.size(), NHoras * 3 + 1);
    const QString hora1 = plat::DesdeAnsi(TextosHoras[0].TEXTOHOR);
    EXPECT_TRUE(l[0].startsWith(hora1 + QLatin1Char('\t')));
    EXPECT_TRUE(l[1].startsWith(QLatin1Char('\t')));
    EXPECT_TRUE(l[2].startsWith(hora1 + QLatin1Char('\t')));
    EXPECT_EQ(l[0].count(QLatin1Char('\t')), 5);

    // Groups gathered on one line: the lines after the first hold no session.
    ConfCeldaProfe.Rec.NLineas = 2;
    ConfCeldaProfe.Rec.AcumularGrupos = 1;
    o.horas = false;
    o.soloActual = false;
    l = Lineas(TextoCopiaClip(*m, o));
    // Every second line of an hour is empty but for its tabs (no free texts
    // in the school).
    int segundas = 0;
    for (int i = 1; i < l.size() - 1; i += 2) {
        EXPECT_EQ(l[i], QStringLiteral("\t\t\t\t")) << i;
        ++segundas;
    }
    EXPECT_GT(segundas, 20);
    EXPECT_NE(l[0], QStringLiteral("\t\t\t\t"));
}

TEST_F(CopiaClipEscuela, AllGroupsInOneTableAndTheFilters)
{
    Elige(m->TabGrupos);
    ConfCeldaGrupos.Rec.NLineas = 2;
    ConfCeldaGrupos.Rec.HoraDesde = 1;
    ConfCeldaGrupos.Rec.HoraHasta = NHoras;
    OpcionesClip o;
    o.marcas = false;
    o.dias = true;
    o.horas = true;
    QStringList l = Lineas(TextoCopiaClip(*m, o));
    EXPECT_EQ(l[0].count(QLatin1Char('\t')), 5 * NHoras);
    EXPECT_TRUE(l[0].startsWith(QLatin1Char('\t') + NombresDias[0] + QString(NHoras, QLatin1Char('\t')) +
                                NombresDias[1]));
    EXPECT_EQ(l[1].count(QLatin1Char('\t')), 5 * NHoras);
    int grupos = 0;
    for (int x = 0; x < NGrup; ++x)
        grupos += ListaGrup[x].ID < IdVacio;
    ASSERT_EQ(l.size(), 2 + 2 * grupos);
    for (int i = 2; i < l.size(); i += 2) {
        // The name on the first line only; body lines keep their last tab.
        EXPECT_FALSE(l[i].startsWith(QLatin1Char('\t')));
        EXPECT_TRUE(l[i + 1].startsWith(QLatin1Char('\t')));
        EXPECT_EQ(l[i].count(QLatin1Char('\t')), 5 * NHoras + 1);
        EXPECT_TRUE(l[i].endsWith(QLatin1Char('\t')));
    }

    // A range and a list: a group is copied only when it passes both.
    const QString g2 = l[4].section(QLatin1Char('\t'), 0, 0), g3 = l[6].section(QLatin1Char('\t'), 0, 0),
                  g5 = l[10].section(QLatin1Char('\t'), 0, 0);
    o.dias = o.horas = false;
    o.desde = 2;
    o.hasta = 3;
    o.abreviaturas = QLatin1Char(',') + g3 + QLatin1Char(',') + g5 + QLatin1Char(',');
    l = Lineas(TextoCopiaClip(*m, o));
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith(g3 + QLatin1Char('\t')));
    o.abreviaturas.clear();
    l = Lineas(TextoCopiaClip(*m, o));
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].startsWith(g2 + QLatin1Char('\t')));
}

TEST_F(CopiaClipEscuela, TheDialogPutsTextAndHtmlInTheClipboard)
{
    Elige(m->TabAula);
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    // Cancel leaves the clipboard alone.
    {
        RespuestaModal r(
            [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("BCancelar"))->click(); });
        CopiaClip(*m);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));

    OpcionesClip visto;
    {
        RespuestaModal r([&](QWidget *w) {
            auto *d = qobject_cast<TFormSelecClip *>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Selección de horarios de aulas"));
            EXPECT_TRUE(d->EdDepart->isHidden());
            // As it opens (the help page tells the user from here): every
            // timetable of the view, framed by the marks, unnamed.
            EXPECT_FALSE(d->CBHorActual->isChecked());
            EXPECT_TRUE(d->CBMarcas->isChecked());
            EXPECT_FALSE(d->CBIdent->isChecked());
            d->CBIdent->setChecked(true);
            d->CBDias->setChecked(true);
            // Marks turned on turn the identifier and headings off.
            d->CBMarcas->click();
            d->CBMarcas->click();
            EXPECT_TRUE(d->CBMarcas->isChecked());
            EXPECT_FALSE(d->CBIdent->isChecked());
            EXPECT_FALSE(d->CBDias->isChecked());
            // They can be turned on again.
            d->CBHoras->setChecked(true);
            d->CBHorActual->setChecked(true);
            visto = d->Opciones();
            GuardaCaptura(d, QStringLiteral("selecclip"));
            d->BOK->click();
        });
        CopiaClip(*m);
    }
    const std::string texto = TextoCopiaClip(*m, visto);
    const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(datos);
    EXPECT_EQ(datos->text(), plat::DesdeAnsi(texto));
    EXPECT_TRUE(datos->text().startsWith(QLatin1String("ZINICIO\t")));
    EXPECT_EQ(datos->text().count(QLatin1String("ZINICIO")), 1) << "the current room only";
    EXPECT_TRUE(datos->html().contains(QLatin1String("<tr><td>ZINICIO</td>")));
    EXPECT_EQ(datos->html().count(QLatin1String("<tr>")), Lineas(texto).size());
    // Hours column: the first hour's text starts a row.
    EXPECT_TRUE(datos->html().contains(QLatin1String("<tr><td>") +
                                       plat::DesdeAnsi(TextosHoras[0].TEXTOHOR).toHtmlEscaped() +
                                       QLatin1String("</td>")));
}

} // namespace
