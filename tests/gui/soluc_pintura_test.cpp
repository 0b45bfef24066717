// The timetable views painted from the occupancy grids: a generated school
// solved by the generator, each of the six views painted onto a recording
// canvas and its cells compared with the grids; the pictures of the views,
// compared with what the painter asked for.

#include "ventana_soluc.h"

#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vercambios.h"
#include "solution/rejillahorario.h"
#include "support/gui/ventanas.h"
#include "ui/lienzo.h"
#include "ui/navegador.h"

#include <algorithm>
#include <optional>
#include <QImage>
#include <QTest>

namespace {

using PinturaSoluc = VentanaSoluc;

// The grid of the view in front painted whole onto a recording canvas.
LienzoGrabador Pinta(TMarcoSoluc *m)
{
    LienzoGrabador l;
    m->RejillaActual->PintaHorario(l, m->RejillaActual->AreaVisible());
    return l;
}

// The texts written inside a rectangle.
QStringList TextosEn(const LienzoGrabador &l, const QRect &r)
{
    QStringList t;
    for (const LienzoGrabador::Trazo &x : l.Dentro(r))
        if (x.tipo == LienzoGrabador::Trazo::Tipo::Texto) t << x.texto;
    return t;
}

// The colour a cell's background was filled with: the last fill covering
// the cell's whole width at its top left corner.
QColor Fondo(const LienzoGrabador &l, const QRect &r)
{
    QColor c;
    for (const LienzoGrabador::Trazo &x : l.trazos)
        if (x.tipo == LienzoGrabador::Trazo::Tipo::Relleno && x.rect.contains(r.topLeft()) &&
            x.rect.width() >= r.width())
            c = x.brocha.color;
    return c;
}

// Where a drawing may leave its marks.
QRect Caja(const LienzoGrabador::Trazo &x)
{
    if (x.tipo != LienzoGrabador::Trazo::Tipo::Linea) return x.rect.adjusted(-1, -1, 1, 1);
    const int a = std::max(1, x.pluma.ancho) + 1;
    return QRect(x.desde, x.hasta).normalized().adjusted(-a, -a, a, a);
}

// The colour a point must show when a plain fill was the last drawing over
// it; none where a text, a line, the focus rectangle or a patterned brush
// may have marked it.
std::optional<QColor> ColorEsperado(const std::vector<const LienzoGrabador::Trazo *> &trazos, const QPoint &p)
{
    std::optional<QColor> c;
    for (const LienzoGrabador::Trazo *x : trazos) {
        if (x->tipo == LienzoGrabador::Trazo::Tipo::Relleno) {
            if (x->brocha.estilo == 1 || !x->rect.contains(p)) continue; // "Limpio" draws nothing
            c = x->brocha.estilo == 0 ? std::optional<QColor>(x->brocha.color) : std::nullopt;
        } else if (Caja(*x).contains(p)) {
            c.reset();
        }
    }
    return c;
}

// Every visible body cell against the occupancy grid of its resource: a
// session that starts its run there shows its subject, an empty cell shows
// none; the background tells a session from a free slot.
void CompruebaCeldas(TMarcoSoluc *m, const LienzoGrabador &l, int &comprobadas, int &conMarca)
{
    RejillaHorario *g = m->RejillaActual;
    const bool individual = m->TipoVista <= kVistaAula;
    const int desde = m->ConfVista->Rec.HoraDesde;
    for (int f = 1; f < g->NumFilas(); ++f)
        for (int c = 1; c < g->NumColumnas(); ++c) {
            const QRect r = g->RectCelda(c, f);
            if (r.isEmpty() || r.width() < g->AnchoColumna(c) || r.height() < g->AltoFila(f)) continue;
            const int x = individual ? m->RecursoActual : m->FilasVista[std::size_t(f - 1)];
            const int d = individual ? c - 1 : (c - 1) / m->HorasVista;
            const int h = individual ? desde + f - 2 : (c - 1) % m->HorasVista + desde - 1;
            const int celda = d * NHoras * 2 + h * 2;
            const std::int32_t s = Ocupacion(m->RecursosVista, x)[celda];
            SCOPED_TRACE(QStringLiteral("view %1 cell %2,%3 resource %4 session %5")
                             .arg(m->TipoVista)
                             .arg(c)
                             .arg(f)
                             .arg(x)
                             .arg(s)
                             .toStdString());
            const QStringList textos = TextosEn(l, r);
            if (s < 0) {
                if (BuscaTextoLibre(d, h * 2, m->RecursosVista, x) >= 0) continue;
                EXPECT_EQ(Fondo(l, r), QColor(255, 255, 255));
                for (int n = 0; n < NNomAsg; ++n)
                    EXPECT_FALSE(textos.contains(plat::DesdeAnsi(ListaNomAsg[n].ABREV)));
                ++comprobadas;
                continue;
            }
            // A session continuing from the hour before is joined to it in
            // the one-timetable views.
            const bool sigue = individual && h > desde - 1 &&
                               ComparaConectadasRecurso(s, Ocupacion(m->RecursosVista, x)[celda - 2], celda,
                                                        celda - 2, m->RecursosVista, x);
            const QColor fondo = Fondo(l, r);
            EXPECT_TRUE(fondo == QColor(224, 224, 224) || fondo == QColor(146, 139, 167) ||
                        fondo == QColor(128, 128, 128) || fondo == QColor(Qt::black))
                << fondo.name().toStdString();
            // The subjects of the ring's members of this resource that start
            // here (a connection shows as many as the cell has lines for).
            QStringList asigs;
            RecorreAnillo(s, [&](int, SesionRec &mb) {
                const int suyo = m->RecursosVista == ListaProf   ? ProfSesion(mb)
                                 : m->RecursosVista == ListaGrup ? GrupSesion(mb)
                                                                 : AulaSesion(mb);
                if (mb.Inicio == celda && suyo == x) asigs << plat::DesdeAnsi(ListaNomAsg[mb.NomAsg].ABREV);
                return true;
            });
            // A line for each, or the mark of how many the cell's lines
            // could not hold ("+2").
            int lineas = 0, mas = 0;
            for (const QString &t : textos) {
                lineas += asigs.contains(t);
                if (t.startsWith(QLatin1Char('+'))) mas = t.mid(1).toInt();
            }
            if (sigue)
                EXPECT_EQ(lineas, 0);
            else
                EXPECT_EQ(lineas + mas, asigs.size())
                    << asigs.join('|').toStdString() << " / " << textos.join('|').toStdString();
            if (mas > 0) ++conMarca;
            ++comprobadas;
        }
}

TEST_F(PinturaSoluc, TheSixViewsOfASchoolShowItsOccupancy)
{
    Escuela(escuela::Perfil::Escuela, 2);
    Abre(); // docked in the fake main window, which is not shown
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->resize(1600, 1000);
    m->show();
    QApplication::processEvents();
    int conMarca = 0;
    for (Pagina *p : {m->TabProfe, m->TabGrupo, m->TabAula, m->TabProfes, m->TabGrupos, m->TabAulas}) {
        SCOPED_TRACE(p->objectName().toStdString());
        Elige(p);
        ASSERT_EQ(m->RejillaActual->NumFilas(), m->TipoVista <= kVistaAula ? NHoras + 1 : m->NFilasVista + 1);
        int comprobadas = 0;
        // The first resource, and one further down.
        CompruebaCeldas(m, Pinta(m), comprobadas, conMarca);
        if (m->TipoVista <= kVistaAula) {
            Navegador *n = m->TipoVista == kVistaProf   ? m->wwDBNavigatorProf
                           : m->TipoVista == kVistaGrup ? m->wwDBNavigatorGrup
                                                        : m->wwDBNavigatorAula;
            n->Pulsa(kNavAvanzar10);
            CompruebaCeldas(m, Pinta(m), comprobadas, conMarca);
        }
        EXPECT_GT(comprobadas, 20);
    }
    // The school's fullest cells (a teacher with six groups at once) hold
    // more than a default cell's four lines: they say so.
    EXPECT_GT(conMarca, 0);
}

TEST_F(PinturaSoluc, PicturesOfTheViews)
{
    Escuela(escuela::Perfil::Escuela, 2);
    Abre(); // the docked one
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->resize(1180, 620);
    m->show();
    QApplication::processEvents();
    const std::pair<Pagina *, const char *> vistas[] = {{m->TabProfe, "soluc_profesor"},
                                                        {m->TabGrupo, "soluc_grupo"},
                                                        {m->TabAula, "soluc_aula"},
                                                        {m->TabGrupos, "soluc_grupos"}};
    for (const auto &[p, nombre] : vistas) {
        SCOPED_TRACE(nombre);
        Elige(p);
        QApplication::processEvents();
        // The picture saved, read back, against what the grid's painter
        // asked for: every pixel of a cell in sight that a plain fill was
        // the last to cover shows the fill's colour, and every text of the
        // painter leaves its marks on the picture.
        const QImage img(GuardaCaptura(m, QLatin1String(nombre)));
        ASSERT_FALSE(img.isNull());
        RejillaHorario *g = m->RejillaActual;
        ASSERT_TRUE(g->isVisible());
        const QPoint origen = g->viewport()->mapTo(m, QPoint(0, 0));
        const LienzoGrabador l = Pinta(m);
        int celdas = 0, ocupadas = 0, puntos = 0, textos = 0;
        QStringList malPintadas, sinTexto;
        for (int f = 0; f < g->NumFilas(); ++f)
            for (int c = 0; c < g->NumColumnas(); ++c) {
                const QRect r = g->RectCelda(c, f);
                if (r.isEmpty()) continue;
                std::vector<const LienzoGrabador::Trazo *> aqui;
                for (const LienzoGrabador::Trazo &x : l.trazos)
                    if (Caja(x).intersects(r)) aqui.push_back(&x);
                int distintos = 0;
                for (int y = r.top(); y <= r.bottom(); y += 2)
                    for (int x = r.left(); x <= r.right(); x += 2) {
                        const std::optional<QColor> esperado = ColorEsperado(aqui, QPoint(x, y));
                        if (!esperado) continue;
                        ++puntos;
                        distintos += img.pixelColor(origen + QPoint(x, y)).rgb() != esperado->rgb();
                    }
                if (distintos) malPintadas << QStringLiteral("%1,%2").arg(c).arg(f);
                for (const LienzoGrabador::Trazo *x : aqui) {
                    const QRect t = x->rect.intersected(r);
                    if (x->tipo != LienzoGrabador::Trazo::Tipo::Texto || x->texto.trimmed().isEmpty() ||
                        !t.contains(x->desde) || t.width() < 6 || t.height() < 8)
                        continue;
                    if (Tinta(img, t.translated(origen)) == 0)
                        sinTexto << QStringLiteral("%1 (%2,%3)").arg(x->texto).arg(c).arg(f);
                    ++textos;
                }
                if (c < 1 || f < 1 || r.width() < g->AnchoColumna(c) || r.height() < g->AltoFila(f)) continue;
                ++celdas;
                ocupadas += Fondo(l, r) != QColor(Qt::white);
            }
        EXPECT_TRUE(malPintadas.isEmpty())
            << "cells not in their colours: " << malPintadas.join(' ').toStdString();
        EXPECT_TRUE(sinTexto.isEmpty())
            << "texts not on the picture: " << sinTexto.mid(0, 8).join(' ').toStdString();
        EXPECT_GT(celdas, 20);
        EXPECT_GT(ocupadas, 4);
        EXPECT_GT(celdas - ocupadas, 0);
        EXPECT_GT(puntos, 10000);
        EXPECT_GT(textos, 20);
    }
}

} // namespace

namespace {

std::vector<std::int32_t> Inicios()
{
    std::vector<std::int32_t> r;
    for (int i = 0; i <= UltimaSesion; ++i)
        r.push_back(Pila[i].Inicio);
    return r;
}

// A session of a group of the school dragged onto another lesson of the
// group: refused, the timetable is as it was; placed, the ring stands there.
TEST_F(PinturaSoluc, ADragInTheSchoolThroughTheViewer)
{
    Escuela(escuela::Perfil::Escuela, 4);
    Abre();
    TMarcoSoluc *m = Abre();
    ASSERT_TRUE(m);
    m->resize(1000, 700);
    m->show();
    Elige(m->TabGrupo);
    QApplication::processEvents();
    const int g = m->RecursoActual;
    const std::int32_t *o = OcupGrup(g);
    // Two lessons of the group on different days, each in its first hour.
    auto primera = [&](int d, int h) {
        const int c = IndiceCelda(d, h, 0);
        return o[c] >= 0 && Pila[o[c]].Inicio == c && Pila[o[c]].NCon == IdVacio &&
               Pila[o[c]].NConFlex == IdVacio && !(Pila[o[c]].Flags & kFijada) &&
               (h == 0 || !EstanConectadas(o[c], o[c - 2]));
    };
    int d1 = -1, h1 = -1, d2 = -1, h2 = -1;
    for (int d = 0; d < NDias && d2 < 0; ++d)
        for (int h = 0; h < NHoras && d2 < 0; ++h)
            if (primera(d, h)) {
                if (d1 < 0) {
                    d1 = d;
                    h1 = h;
                } else if (d != d1) {
                    d2 = d;
                    h2 = h;
                }
            }
    ASSERT_GE(d2, 0);
    const int s = o[IndiceCelda(d1, h1, 0)];
    RejillaHorario *rej = m->RejillaActual;
    auto arrastra = [&] {
        QWidget *v = rej->viewport();
        const QRect a = rej->RectCelda(d1 + 1, h1 + 1), b = rej->RectCelda(d2 + 1, h2 + 1);
        QTest::mousePress(v, Qt::LeftButton, {}, a.center());
        QTest::mouseRelease(v, Qt::LeftButton, {}, b.center());
    };
    {
        const std::vector<std::int32_t> antes = Inicios();
        Visor visor(plat::RespCancelar);
        arrastra();
        EXPECT_EQ(visor.vistas, 1);
        EXPECT_EQ(Inicios(), antes);
    }
    Visor visor(plat::RespOk);
    arrastra();
    EXPECT_EQ(visor.vistas, 1);
    if (!visor.imposible) {
        EXPECT_TRUE(EstanConectadas(s, o[IndiceCelda(d2, h2, 0)]));
    }
    // What the grid paints follows.
    const LienzoGrabador l = Pinta(m);
    const QString asig = plat::DesdeAnsi(ListaNomAsg[Pila[s].NomAsg].ABREV);
    EXPECT_EQ(TextosEn(l, rej->RectCelda(d2 + 1, h2 + 1)).contains(asig), !visor.imposible);
}

} // namespace
