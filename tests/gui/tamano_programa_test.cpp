// The program at its own window size, 1024 x 700, with a solved school, and
// its windows on a narrow screen: every button a timetable manager clicks
// lies whole inside the part of its window the user sees and shows its
// whole text, in the session information panel (both tabs, as wide as the
// side panel starts and narrower), in the report preview's tool bar on a
// screen 800 pixels wide, in the data-entry window with each side panel, in
// the solution window on every tab, in the generation dialog and in the
// print options dialog. Pictures of each are left in the screenshots folder.

#include "support/gen_run.h"
#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/colornomasg.h"
#include "dialogs/generar.h"
#include "dialogs/prefer.h"
#include "engine/cuadros.h"
#include "reports/selecimp.h"
#include "reports/vistaprevia.h"
#include "solution/districonex.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/navegador.h"
#include "ui/paginas.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The school of seed 2 solved by gen-run, once for every test.
QString EscuelaResuelta()
{
    static QTemporaryDir dir;
    static QString ruta;
    if (!ruta.isEmpty()) return ruta;
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 2);
    ruta = ResuelveConGenRun(dir.filePath(QStringLiteral("escuela.DAT")),
                             dir.filePath(QStringLiteral("escuela_resuelta.DAT")), 2);
    return ruta;
}

// What the user sees of a widget, or can scroll into sight: its rectangle
// cut by every widget it lies in, up to its window, but for a scroll area
// whose scroll bar moves it there: neither its viewport nor the area itself
// cuts it along the bar.
QRect ParteVisible(const QWidget *x)
{
    QRect r = x->rect();
    QPoint desplazamiento(0, 0);
    for (const QWidget *w = x; w && !w->isWindow(); w = w->parentWidget()) {
        desplazamiento += w->pos();
        const QWidget *padre = w->parentWidget();
        if (!padre) break;
        const auto *area = qobject_cast<const QAbstractScrollArea *>(padre->parentWidget());
        const bool vertical = area && area->viewport() == padre && area->verticalScrollBar()->isVisible();
        const bool horizontal = area && area->viewport() == padre && area->horizontalScrollBar()->isVisible();
        if (!vertical && !horizontal) {
            r &= padre->rect().translated(-desplazamiento);
            continue;
        }
        constexpr int lejos = 1 << 20;
        QRect vista = padre->rect();
        if (vertical) vista.setCoords(vista.left(), -lejos, vista.right(), lejos);
        if (horizontal) vista.setCoords(-lejos, vista.top(), lejos, vista.bottom());
        r &= vista.translated(-desplazamiento);
        // Beyond it, what shows of the viewport.
        const QRect viewport = ParteVisible(padre);
        if (viewport != padre->rect()) r &= viewport.translated(-desplazamiento);
        return r;
    }
    return r;
}

QString Nombre(const QWidget *x)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(x); b && !b->text().isEmpty())
        return QStringLiteral("%1 \"%2\"").arg(x->objectName(), b->text());
    return x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className()) : x->objectName();
}

// The width a button needs to show its text whole: its size hint, but a
// push button's hint is at least the style's width of a button with text
// (and a tool button's has room around it) that a short text such as "<<"
// does not need.
int AnchoTexto(const QAbstractButton *b)
{
    const int hint = b->sizeHint().width();
    QString texto = b->text();
    if (texto.isEmpty() || !b->icon().isNull()) return hint;
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QStyle *s = b->style();
    const int marco = qobject_cast<const QPushButton *>(b)
                          ? 2 * (s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                 s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b))
                          : 4;
    return std::min(hint, b->fontMetrics().horizontalAdvance(texto) + marco);
}

// The buttons under `raiz` the user can see that are cut by the edge of a
// widget they lie in, or narrower than their text: how each is cut. The
// scroll buttons of a tab bar, which show exactly because the tabs do not
// fit, count as seen whole; so do buttons a scroll bar brings into sight.
QStringList Cortados(const QWidget *raiz)
{
    QStringList r;
    for (const QAbstractButton *b : raiz->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || qobject_cast<const QTabBar *>(b->parentWidget())) continue;
        // A table's corner button shows nothing to read or click for.
        if (b->text().isEmpty() && b->icon().isNull()) continue;
        const QRect visto = ParteVisible(b);
        if (visto != b->rect())
            r << QStringLiteral("%1: %2 of %3x%4 seen")
                     .arg(Nombre(b))
                     .arg(QStringLiteral("%1x%2").arg(visto.width()).arg(visto.height()))
                     .arg(b->width())
                     .arg(b->height());
        else if (AnchoTexto(b) > b->width())
            r << QStringLiteral("%1: %2 wide for a text of %3")
                     .arg(Nombre(b))
                     .arg(b->width())
                     .arg(AnchoTexto(b));
    }
    // A list's chosen text shows whole in its box.
    for (const QComboBox *c : raiz->findChildren<QComboBox *>()) {
        if (!c->isVisible() || c->isEditable() || c->currentText().isEmpty()) continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = false;
        const QRect campo =
            c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        const int texto = c->fontMetrics().horizontalAdvance(c->currentText());
        if (texto > campo.width())
            r << QStringLiteral("%1 \"%2\": %3 wide for a text of %4")
                     .arg(c->objectName(), c->currentText())
                     .arg(campo.width())
                     .arg(texto);
    }
    return r;
}

// Texts of Qt's own that were left untranslated.
QStringList EnIngles(const QWidget *raiz)
{
    static const QStringList ingles = {"Cancel", "Close", "Apply", "Yes",  "Print", "Open", "Save",
                                       "Help",   "Zoom",  "Page",  "File", "Next",  "Back", "Finish"};
    QStringList r;
    auto mira = [&](const QWidget *w, QString texto) {
        texto.remove(QLatin1Char('&'));
        for (const QString &p : ingles)
            if (texto.split(QRegularExpression(QStringLiteral("\\W+"))).contains(p))
                r << Nombre(w) + ": " + texto;
    };
    for (const QAbstractButton *b : raiz->findChildren<QAbstractButton *>())
        if (b->isVisible()) mira(b, b->text());
    for (const QLabel *l : raiz->findChildren<QLabel *>())
        if (l->isVisible()) mira(l, l->text());
    for (const QTabBar *t : raiz->findChildren<QTabBar *>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i)
                mira(t, t->tabText(i));
    return r;
}

// A list as a test prints it.
std::string Texto(const QStringList &l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

class ProgramaASuTamano : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        ASSERT_NO_FATAL_FAILURE(Muestra());
        ASSERT_EQ(w->size(), QSize(1024, 700)) << "the program's own size";
        ASSERT_NO_FATAL_FAILURE(AbreCopia(EscuelaResuelta(), Archivo()));
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        Asienta();
    }
    QString Archivo() const { return prog.Ruta(QStringLiteral("Horarios/Escuela.DAT")); }

    // The user clicks the tab of page p.
    static void Elige(Pagina *p)
    {
        QTabBar *t = p->Control()->Pestanas();
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(p->Indice()).center());
        QApplication::processEvents();
        ASSERT_EQ(t->currentIndex(), p->Indice());
    }

    // A click on a cell of the one-teacher timetable that holds a session;
    // the session information panel shows it.
    void ClicEnSesion()
    {
        Elige(m->TabProfe);
        RejillaHorario *g = m->RejillaActual;
        const ConfCeldaRec &r = m->ConfVista->Rec;
        for (int f = 1; f < g->NumFilas(); ++f)
            for (int c = 1; c < g->NumColumnas(); ++c) {
                const QRect celda = g->RectCelda(c, f);
                if (celda.isEmpty()) continue;
                const int s = OcupProf(m->RecursoActual)[IndiceCelda(c - 1, f + r.HoraDesde - 2, 0)];
                if (s < 0) continue;
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
                QApplication::processEvents();
                ASSERT_EQ(Edicion[2], s);
                return;
            }
        FAIL() << "no session in sight";
    }

    // The side panel narrowed by the splitter beside it to `ancho`.
    void AnchoPanel(int ancho)
    {
        w->PonAnchoPanelInfo(ancho);
        QApplication::processEvents();
    }

    TMarcoSoluc *m = nullptr;
};

// ---------------------------------------------------------------------------
// The session information panel

// Beside the solution window at the program's size, and with the side panel
// narrowed by the user: each button of both tabs and of the foot, and each
// list button of the combos, lies whole inside the panel and shows its whole
// text; no scroll bar hides the panel's right edge.
TEST_F(ProgramaASuTamano, TheSessionPanelShowsEveryButtonWhole)
{
    ASSERT_NO_FATAL_FAILURE(ClicEnSesion());
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f && f->isVisible());
    const int inicial = w->AnchoPanelInfo();
    EXPECT_LT(inicial, 300) << "the data-entry window leaves the panel little room";
    auto *desplaza = f->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    ASSERT_TRUE(desplaza);
    for (int ancho : {inicial, 190}) {
        SCOPED_TRACE(ancho);
        AnchoPanel(ancho);
        EXPECT_LE(std::abs(w->AnchoPanelInfo() - ancho), 1);
        ASSERT_NO_FATAL_FAILURE(Elige(f->TabSesion));
        const QString sufijo = ancho == inicial ? QString() : QStringLiteral("_estrecho");
        GuardaCaptura(w.get(), QStringLiteral("tamano_infosesion") + sufijo);
        // Every one of them is shown (on a timetable tab with a session).
        const QWidget *sesion[] = {f->BCopiar,
                                   f->BQuitar,
                                   f->BPoner,
                                   f->BLimpiar,
                                   f->BBuscaSesion,
                                   f->BDisgregar,
                                   f->BEditar,
                                   f->wwDBLookupComboDlgProfesLib->Boton(),
                                   f->wwDBLookupComboDlgGruposLib->Boton(),
                                   f->wwDBLookupComboDlgAulasLib->Boton()};
        for (const QWidget *b : sesion)
            EXPECT_TRUE(b->isVisible()) << Nombre(b).toStdString();
        EXPECT_EQ(Texto(Cortados(f)), "");
        EXPECT_FALSE(desplaza->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(desplaza->verticalScrollBar()->isVisible() && ancho == inicial)
            << "at the program's size the whole panel shows";

        ASSERT_NO_FATAL_FAILURE(Elige(f->TabTextoLibre));
        GuardaCaptura(w.get(), QStringLiteral("tamano_infosesion_texto") + sufijo);
        const QWidget *texto[] = {f->BCopiarTexto,
                                  f->BQuitarTexto,
                                  f->BPonerTexto,
                                  f->BLimpiarTexto,
                                  f->wwDBLookupComboDlgProfesTexto->Boton(),
                                  f->DBLookupComboDlgTexto[4]->Boton()};
        for (const QWidget *b : texto)
            EXPECT_TRUE(b->isVisible()) << Nombre(b).toStdString();
        EXPECT_EQ(Texto(Cortados(f)), "");
        EXPECT_FALSE(desplaza->horizontalScrollBar()->isVisible());
    }

    // With room, as wide as the program first makes it on a wider screen,
    // the session buttons stand in two rows of three.
    w->resize(1400, 900);
    AnchoPanel(1400 - 500);
    ASSERT_NO_FATAL_FAILURE(Elige(f->TabSesion));
    GuardaCaptura(w.get(), QStringLiteral("tamano_infosesion_ancho"));
    EXPECT_EQ(f->BQuitar->y(), f->BCopiar->y());
    EXPECT_EQ(f->BPoner->y(), f->BCopiar->y());
    EXPECT_GT(f->BLimpiar->y(), f->BCopiar->y());
    EXPECT_EQ(f->BDisgregar->y(), f->BLimpiar->y());
    EXPECT_EQ(f->BLimpiar->x(), f->BCopiar->x());
    EXPECT_EQ(Texto(Cortados(f)), "");
}

// ---------------------------------------------------------------------------
// The print options dialog and the preview

// "Imprimir" on the one-teacher timetable: the options dialog, then the
// preview, maximised on a screen 1024 and 800 pixels wide: its tool bar
// shows every button whole, on more rows where it must.
TEST_F(ProgramaASuTamano, ThePreviewsToolBarFitsANarrowScreen)
{
    ASSERT_NO_FATAL_FAILURE(Elige(m->TabProfe));
    for (int ancho : {1024, 800}) {
        SCOPED_TRACE(ancho);
        QStringList opciones, cortados, ingles;
        int filas = 0;
        std::unique_ptr<RespuestaModal> vista;
        RespuestaModal r([&](QWidget *d) {
            auto *s = qobject_cast<TFormSelecImprimir *>(d);
            ASSERT_TRUE(s);
            // Once the options have taken their width in their fonts.
            QApplication::processEvents();
            opciones = Cortados(s) + EnIngles(s);
            if (s->width() > 1000) opciones << QStringLiteral("the options are %1 wide").arg(s->width());
            // As the dialog opens on a screen 1024 pixels wide.
            if (ancho == 1024) s->resize(1000, 600);
            QApplication::processEvents();
            opciones += Cortados(s);
            GuardaCaptura(s, QStringLiteral("tamano_opciones_impresion_%1").arg(ancho));
            vista = std::make_unique<RespuestaModal>([&](QWidget *v) {
                auto *p = qobject_cast<TFormVistaPrevia *>(v);
                ASSERT_TRUE(p);
                p->setWindowState(Qt::WindowNoState);
                p->resize(ancho, 600);
                QApplication::processEvents();
                cortados = Cortados(p);
                if (p->width() > ancho) cortados << QStringLiteral("the preview is %1 wide").arg(p->width());
                ingles = EnIngles(p);
                filas = p->BCerrar->y() > p->BImprimir->y() + p->BImprimir->height() ? 2 : 1;
                GuardaCaptura(p, QStringLiteral("tamano_vista_previa_%1").arg(ancho));
                p->BCerrar->click();
            });
            s->BOK->click();
        });
        w->FilePrint();
        ASSERT_TRUE(r.Hecha());
        EXPECT_EQ(Texto(opciones), "");
        EXPECT_EQ(Texto(cortados), "");
        EXPECT_EQ(Texto(ingles), "");
        EXPECT_EQ(filas, ancho == 800 ? 2 : 1) << "one row where it fits";
    }
}

// ---------------------------------------------------------------------------
// A small screen

// A screen of 1024 x 768 leaves a window about 1024 x 740. The print options,
// opened by "Imprimir" on a one-teacher timetable (every choice shown) and on
// all the teachers' timetables (the department), in the system's font and in
// the larger one a desktop may set: their layout lets them be as small as
// that screen, and there, at the smallest size the layout allows, OK and
// Cancel stand whole in sight with their texts drawn and nothing is cut.
TEST_F(ProgramaASuTamano, ThePrintOptionsFitASmallScreen)
{
    const QSize pantalla(1024, 740);
    struct Caso
    {
        Pagina *TMarcoSoluc::*pestana;
        int puntos; // 0: the system's font
        const char *nombre;
    };
    const Caso casos[] = {{&TMarcoSoluc::TabProfe, 0, "profe"},
                          {&TMarcoSoluc::TabProfe, 11, "profe_11"},
                          {&TMarcoSoluc::TabProfes, 0, "profes"},
                          {&TMarcoSoluc::TabProfes, 11, "profes_11"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_NO_FATAL_FAILURE(Elige(m->*caso.pestana));
        QSize minimo;
        QStringList fallos;
        RespuestaModal r([&](QWidget *d) {
            auto *s = qobject_cast<TFormSelecImprimir *>(d);
            ASSERT_TRUE(s);
            if (caso.puntos) {
                QFont f = s->font();
                f.setPointSize(caso.puntos);
                s->setFont(f);
            }
            QApplication::processEvents();
            // As small as the layout lets it be, with the scroll bar the
            // options take once they scroll: the window settles there.
            for (int i = 0, quieta = 0; i < 100 && quieta < 3; ++i) {
                const QSize objetivo = s->minimumSizeHint().boundedTo(pantalla);
                quieta = s->size() == objetivo ? quieta + 1 : 0;
                if (s->size() != objetivo) s->resize(objetivo);
                Asienta();
            }
            minimo = s->size().expandedTo(s->minimumSizeHint());
            fallos = Cortados(s) + EnIngles(s);
            const QImage foto(GuardaCaptura(s, QStringLiteral("pequena_opciones_impresion_") +
                                                   QLatin1String(caso.nombre)));
            for (QPushButton *b : {s->BOK, s->BCancelar}) {
                if (!b->isVisible() || ParteVisible(b) != b->rect())
                    fallos << Nombre(b) + QStringLiteral(" out of sight");
                else if (Tinta(foto, QRect(b->mapTo(s, QPoint(0, 0)), b->size())) == 0)
                    fallos << Nombre(b) + QStringLiteral(" drawn without its text");
            }
            s->BCancelar->click();
        });
        w->MImprimir->trigger();
        ASSERT_TRUE(r.Hecha());
        EXPECT_LE(minimo.width(), pantalla.width());
        EXPECT_LE(minimo.height(), pantalla.height());
        EXPECT_EQ(Texto(fallos), "");
    }
}

// ---------------------------------------------------------------------------
// Every window at the program's size

// The data-entry window on each tab with its side panel, the solution window
// on each tab and report, the generation dialog: no button cut, no text of
// Qt's own left in English.
TEST_F(ProgramaASuTamano, EveryWindowShowsItsButtonsWhole)
{
    TMarcoDatos *d = MarcoDatos;
    ASSERT_TRUE(d);
    auto mira = [&](const QString &nombre, QWidget *x) {
        GuardaCaptura(x, QStringLiteral("tamano_") + nombre);
        EXPECT_EQ(Texto(Cortados(x)), "") << nombre.toStdString();
        EXPECT_EQ(Texto(EnIngles(x)), "") << nombre.toStdString();
    };
    // The data-entry window, taller than its share, scrolls: the solution
    // panel keeps the half of the window the program gives it.
    EXPECT_EQ(::AltoPanelSol, w->height() / 2);
    EXPECT_EQ(w->AltoPanelSol(), ::AltoPanelSol);
    for (int i = 0; i < d->PageControl->NumPaginas(); ++i) {
        Pagina *p = d->PageControl->PaginaN(i);
        if (!p->TabVisible()) continue;
        SCOPED_TRACE(p->objectName().toStdString());
        d->PageControl->Pestanas()->setCurrentIndex(p->Indice());
        Asienta();
        if (p == d->TabProfes || p == d->TabGrupos) {
            // Past the undetermined teacher, for whom no editor shows.
            if (p == d->TabProfes) d->wwDBNavigator1->Pulsa(kNavSiguiente);
            Asienta();
            EXPECT_TRUE(FormPref && FormPref->isVisible());
        }
        if (p == d->TabNomAsg) {
            EXPECT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
        }
        if (p == d->TabConex) {
            EXPECT_TRUE(FormDistriConex && FormDistriConex->isVisible());
        }
        mira(QStringLiteral("datos_") + p->objectName(), w.get());
    }

    // The preference editor of the subject entries: its four grids in one
    // column beside the data at the program's size, in two where the panel
    // has room for them.
    d->PageControl->Pestanas()->setCurrentIndex(d->TabAsig->Indice());
    Asienta();
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    EXPECT_GT(FormPref->Draw3DProf2->y(), FormPref->Draw3DAsig2->y());
    EXPECT_EQ(FormPref->Draw3DProf2->x(), FormPref->Draw3DAsig2->x());
    w->resize(1400, 900);
    AnchoPanel(1400 - 500);
    Asienta();
    mira(QStringLiteral("datos_TabAsig_ancho"), w.get());
    EXPECT_EQ(FormPref->Draw3DProf2->y(), FormPref->Draw3DAsig2->y());
    EXPECT_GT(FormPref->Draw3DProf2->x(), FormPref->Draw3DAsig2->x());
    EXPECT_EQ(FormPref->Draw3DGrup2->x(), FormPref->Draw3DAsig2->x());
    w->resize(1024, 700);
    Asienta();

    ASSERT_NO_FATAL_FAILURE(ClicEnSesion());
    for (ControlPaginas *c : {m->PageControl, m->PageControlOtros})
        for (int i = 0; i < c->NumPaginas(); ++i) {
            Pagina *p = c->PaginaN(i);
            if (p == m->TabOtros) continue;
            SCOPED_TRACE(p->objectName().toStdString());
            if (c == m->PageControlOtros) {
                ASSERT_NO_FATAL_FAILURE(Elige(m->TabOtros));
            }
            ASSERT_NO_FATAL_FAILURE(Elige(p));
            Asienta();
            mira(QStringLiteral("soluc_") + p->objectName(), w.get());
        }

    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    RespuestaModal r([&](QWidget *x) {
        auto *gen = dynamic_cast<TFormGenerar *>(x);
        ASSERT_TRUE(gen);
        mira(QStringLiteral("generar"), gen);
        gen->BSalir->click();
    });
    w->MPonerTodas->trigger();
    EXPECT_TRUE(r.Hecha());
}

} // namespace
