// What a user sees around a generation request and a print from the data
// side, on a generated school opened as the user opens one: the generation
// dialog names itself, the tab the user chose stays in front while the run
// works and after it, a run from scratch says that it drops the free texts
// before it does, and the paper dialog of a list says on which sheet it
// prints. Pictures in build/screenshots (detalles_*.png).

#include "app/mainform.h"
#include "dialogs/generar.h"
#include "engine/generar.h"
#include "platform/codepage.h"
#include "reports/confimp.h"
#include "reports/gruporadio.h"

#include "datos_abiertos.h"
#include "support/desde_cero.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

class DetallesVistos : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        SemillaGen.reset();
        DatosAbiertos::TearDown();
    }

    static int Colocadas()
    {
        int n = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            n += Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0;
        return n;
    }
    // The window as a window manager frames it: its caption in a bar above
    // it (the offscreen platform draws no frame), into /tmp.
    static void FotoConTitulo(QWidget *w, const QString &nombre)
    {
        const QPixmap cuerpo = w->grab();
        const int barra = 26;
        QImage foto(cuerpo.width(), cuerpo.height() + barra, QImage::Format_RGB32);
        foto.fill(QColor(60, 60, 70));
        QPainter p(&foto);
        p.setPen(Qt::white);
        p.drawText(QRect(8, 0, foto.width() - 16, barra), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
        p.drawPixmap(0, barra, cuerpo);
        p.end();
        foto.save(QDir::temp().filePath(nombre + QStringLiteral(".png")));
    }
    static void Clic(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
    }
};

TEST_F(DetallesVistos, ARequestFromTheMenuKeepsTheUsersTabAndTheDialogNamesItself)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pagina *TMarcoDatos::*tabs[] = {&TMarcoDatos::TabComent, &TMarcoDatos::TabAsig, &TMarcoDatos::TabProfes,
                                    &TMarcoDatos::TabConex, &TMarcoDatos::TabAulas};
    bool foto = true;
    for (Pagina *TMarcoDatos::*tab : tabs) {
        Pagina *p = m.*tab;
        if (!p->TabVisible()) continue;
        SCOPED_TRACE(qPrintable(p->objectName()));
        Pulsa(p);
        ASSERT_EQ(m.PageControl->PaginaActiva(), p);
        const Pagina *durante = nullptr;
        QString titulo, rotulo;
        {
            RespuestaModal r([&](QWidget *d) {
                auto *gen = dynamic_cast<TFormGenerar *>(d);
                ASSERT_TRUE(gen);
                durante = MarcoDatos->PageControl->PaginaActiva();
                titulo = gen->windowTitle();
                if (const auto *l = gen->findChild<QLabel *>(QStringLiteral("labTitulo"))) rotulo = l->text();
                if (foto) GuardaCaptura(gen, QStringLiteral("detalles_generar"));
                foto = false;
                Clic(gen->BSalir);
            });
            w->MPonerTodas->trigger();
            EXPECT_TRUE(r.Hecha());
        }
        QApplication::processEvents();
        EXPECT_EQ(durante, p) << "while the dialog is up";
        EXPECT_EQ(MarcoDatos->PageControl->PaginaActiva(), p) << "after it";
        EXPECT_EQ(titulo, QStringLiteral("Generar horario"));
        EXPECT_EQ(rotulo, titulo) << "written inside the frame, which has no title bar";
    }
}

TEST_F(DetallesVistos, ARunFromScratchSaysItDropsTheFreeTextsAndLeavesThemWhenNotRun)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const int textos = TextosLibresEnUso();
    ASSERT_GT(textos, 0) << "the school comes with duty hours written in cells";
    const int colocadas = Colocadas();
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabComent);
    QTest::mouseClick(m.MemoComent->viewport(), Qt::LeftButton);
    QTest::keyClick(m.MemoComent, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m.MemoComent, QStringLiteral(" Revisar guardias."));
    SemillaGen = 1;

    InteraccionGuionada ui;
    const QString aviso = QStringLiteral("Textos libres en esta solución: %1.").arg(textos);
    bool reposo = false, fin = false;
    int textosTrasNo = -1, colocadasTrasNo = -1;
    {
        RespuestaModal r([&](QWidget *d) {
            auto *gen = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(gen);
            // No: nothing is run and nothing is dropped.
            ui.EsperaCaja(aviso, plat::RespNo);
            Clic(gen->BGenerar);
            reposo = gen->BGenerar->isVisible() && gen->BSalir->isVisible();
            textosTrasNo = TextosLibresEnUso();
            colocadasTrasNo = Colocadas();
            // Yes: the run goes on, as it said.
            ui.EsperaCaja(aviso, plat::RespSi);
            ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
            Clic(gen->BGenerar);
            fin = gen->labTextoGen->text().contains(QStringLiteral("F I N"));
            GuardaCaptura(gen, QStringLiteral("detalles_generar_fin"));
            Clic(gen->BSalir);
        });
        w->MPonerTodas->trigger();
        EXPECT_TRUE(r.Hecha());
    }
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_TRUE(reposo);
    EXPECT_EQ(textosTrasNo, textos);
    EXPECT_EQ(colocadasTrasNo, colocadas);
    ASSERT_TRUE(fin);
    EXPECT_EQ(TextosLibresEnUso(), 0);
    // The question names the free texts and what happens to them.
    bool nombra = false;
    for (const auto &c : ui.Vistas())
        nombra = nombra || (c.texto.contains(aviso) && c.texto.contains(QStringLiteral("los borra")));
    EXPECT_TRUE(nombra);
    EXPECT_EQ(MarcoDatos->PageControl->PaginaActiva(), MarcoDatos->TabComent) << "the user's tab stays";
    EXPECT_TRUE(plat::DesdeAnsiCampo(ComentarioDatos, sizeof ComentarioDatos).endsWith("Revisar guardias."));
    GuardaCaptura(w.get(), QStringLiteral("detalles_tras_generar"));
}

TEST_F(DetallesVistos, ThePaperDialogOfAListSaysOnWhichSheetItPrints)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    QStringList titulos;
    RespuestaModal r([&](QWidget *d) {
        auto *c = qobject_cast<TFormConfImp *>(d);
        ASSERT_TRUE(c);
        titulos << c->windowTitle();
        GuardaCaptura(c, QStringLiteral("detalles_confimp"));
        FotoConTitulo(c, QStringLiteral("detalles_confimp_a4"));
        Clic(c->RGPapel->Item(1));
        titulos << c->windowTitle();
        Clic(c->RGOrienta->Item(1));
        titulos << c->windowTitle();
        FotoConTitulo(c, QStringLiteral("detalles_confimp_a3"));
        Clic(c->RGPapel->Item(0));
        titulos << c->windowTitle();
        Clic(c->BitBtn1);
    });
    // Right after Open the data side shows the subject names: their list.
    w->MImprimir->trigger();
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(titulos, QStringList({"Imprimir en A4 vertical", "Imprimir en A3 vertical",
                                    "Imprimir en A3 horizontal", "Imprimir en A4 horizontal"}));
}

} // namespace
