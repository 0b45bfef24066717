// The autosave copy while the user is in the middle of something: a session
// dragged whose move waits in the changes viewer, a dialog of the data-entry
// window, a mouse button held on a timetable. The interval runs out in the
// middle; the copy written holds what the user saw before, and the act done,
// the next tick of the idle timer writes it. The copy is read back.

#include "datos_abiertos.h"

#include "core/respaldo.h"
#include "dialogs/paragen.h"
#include "dialogs/vercambios.h"
#include "engine/sesiones.h"
#include "platform/escritura.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <ctime>
#include <functional>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace {

QByteArray Lee(const QString &ruta)
{
    QByteArray d;
    plat::LeeArchivo(ruta, d);
    return d;
}

// Calls `accion` on each changes viewer shown while it lives, from inside
// the viewer's own event loop.
class AlVisor
{
public:
    explicit AlVisor(std::function<void(TFormVerCambios *)> accion) : accion_(std::move(accion)) {}
    int vistos = 0;

private:
    std::function<void(TFormVerCambios *)> accion_;
    bool dentro_ = false;
    AtiendeModales atiende_{[this](QWidget *m) {
        auto *v = dynamic_cast<TFormVerCambios *>(m);
        if (!v || dentro_) return false;
        dentro_ = true;
        ++vistos;
        accion_(v);
        dentro_ = false;
        return true;
    }};
};

class RespaldoEnActo : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Escuela));
        copia = ArchivoRespaldo();
    }
    void TearDown() override
    {
        MinutosRespaldo = 10;
        DatosAbiertos::TearDown();
    }

    // The interval of the autosave run out; the clock's last tick forgotten,
    // so that the next tick of the idle timer is seen in UltimoTic.
    std::time_t Vence()
    {
        const std::time_t vencido = std::time(nullptr) - std::time_t(MinutosRespaldo * 60) - 5;
        w->RelojRespaldo->UltimoRespaldo = vencido;
        w->RelojRespaldo->UltimoTic = 0;
        return vencido;
    }
    // The interval runs out and the idle timer ticks at least once; the
    // copy, still due, was not written when the clock still says `vencido`.
    void VenceYEspera(std::time_t &vencido)
    {
        vencido = Vence();
        ASSERT_TRUE(EsperaQue([&] { return w->RelojRespaldo->UltimoTic != 0; }));
    }
    // The copy written by the idle timer once the interval has run out.
    void CopiaAlDia()
    {
        const std::time_t vencido = Vence();
        ASSERT_TRUE(EsperaQue([&] { return w->RelojRespaldo->UltimoRespaldo > vencido; }));
        ASSERT_TRUE(EsCopiaAutomatica(copia));
    }
    // The program killed and started again, a copy holding `bytes` opened
    // to recover the work.
    void AbreCopia(const QByteArray &bytes)
    {
        const QString ruta = prog.Ruta(QStringLiteral("recuperada.DAT"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        ASSERT_NO_FATAL_FAILURE(AbreArchivo(ruta));
    }

    QString copia;
};

// The filed road: a session of a teacher dragged onto an hour where its
// group is busy; the changes viewer shows the move while the ring is out of
// its origin, and the interval runs out there. The copy keeps the timetable
// before the move; "Poner" answered, the next tick writes the move made.
TEST_F(RespaldoEnActo, TheCopyWaitsForTheAnswerOfTheChangesViewer)
{
    ASSERT_NO_FATAL_FAILURE(CopiaAlDia());
    const QByteArray antes = Lee(copia);

    w->SBLayout3->click();
    TMarcoSoluc *s = MarcoSoluc;
    ASSERT_TRUE(s);
    PulsaSoluc(s->TabProfe);
    ASSERT_EQ(s->TipoVista, kVistaProf);
    const int x = s->RecursoActual;
    const std::int32_t *o = OcupProf(x);
    ASSERT_TRUE(o);
    RejillaHorario *g = s->RejillaActual;
    auto rect = [&](int celda) {
        return g->RectCelda(celda / (NHoras * 2) + 1, celda % (NHoras * 2) / 2 + 1);
    };
    auto visible = [&](int celda) { return g->viewport()->rect().contains(rect(celda)); };
    auto punto = [&](int celda) { return rect(celda).topLeft() + QPoint(10, 6); };
    int desde = -1;
    for (int c = 0; c < NDias * NHoras * 2 && desde < 0; c += 2)
        if (o[c] >= 0 && visible(c) && !(Pila[o[c]].Flags & kFijada)) desde = c;
    ASSERT_GE(desde, 0);
    const int sesion = o[desde];
    auto grupoOcupado = [&](int c) {
        bool si = false;
        RecorreAnillo(sesion, [&](int, SesionRec &m) {
            const int gr = GrupSesion(m);
            si = si || (gr >= 0 && OcupGrup(gr)[c] >= 0);
            return true;
        });
        return si;
    };

    bool fuera = false, escrita = true, debida = false;
    int destino = -1;
    AlVisor visor([&](TFormVerCambios *v) {
        if (!v->BPoner->isVisible()) {
            v->BNoPoner->click(); // impossible here: the next hour is tried
            return;
        }
        fuera = Pila[sesion].Inicio == -1;
        std::time_t vencido = 0;
        VenceYEspera(vencido);
        escrita = Lee(copia) != antes;
        debida = w->RelojRespaldo->UltimoRespaldo == vencido;
        QTest::mouseClick(v->BPoner, Qt::LeftButton);
    });
    for (int c = 0; c < NDias * NHoras * 2 && destino < 0; c += 2) {
        if (o[c] >= 0 || ListaProf[x].CUAD[c] != '.' || !visible(c) || !grupoOcupado(c)) continue;
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto(desde));
        QTest::mouseMove(g->viewport(), punto(c));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto(c));
        QApplication::processEvents();
        if (Pila[sesion].Inicio == c) destino = c;
    }
    ASSERT_GE(destino, 0) << "no move shown in the changes viewer could be made";
    EXPECT_TRUE(fuera) << "the ring was out of its origin while the viewer waited";
    EXPECT_FALSE(escrita) << "the copy was written with the move half made";
    EXPECT_TRUE(debida) << "the copy stays due while the viewer waits";

    // The act over, the first tick writes the copy: no new interval.
    ASSERT_TRUE(EsperaQue([&] { return Lee(copia) != antes; }));
    const QByteArray despues = Lee(copia);
    ASSERT_NO_FATAL_FAILURE(AbreCopia(antes));
    EXPECT_EQ(Pila[sesion].Inicio, desde);
    ASSERT_NO_FATAL_FAILURE(AbreCopia(despues));
    EXPECT_EQ(Pila[sesion].Inicio, destino);
}

// A dialog of the data-entry window open when the interval runs out: no
// copy while it waits, the copy at the first tick after it is closed.
TEST_F(RespaldoEnActo, TheCopyWaitsForADialogOfTheDataEntryWindow)
{
    ASSERT_FALSE(QFileInfo::exists(copia));
    bool escrita = true, debida = false;
    {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<TFormParaGen *>(m);
            ASSERT_TRUE(d);
            std::time_t vencido = 0;
            VenceYEspera(vencido);
            escrita = QFileInfo::exists(copia);
            debida = w->RelojRespaldo->UltimoRespaldo == vencido;
            QTest::mouseClick(d->BCancelar, Qt::LeftButton);
        });
        w->MParametrosGenerales->trigger();
    }
    EXPECT_FALSE(escrita);
    EXPECT_TRUE(debida);
    ASSERT_TRUE(EsperaQue([&] { return QFileInfo::exists(copia); }));
    EXPECT_TRUE(EsCopiaAutomatica(copia));
}

// A session held with the mouse button on its cell: the drag is under way
// until the button is let go.
TEST_F(RespaldoEnActo, TheCopyWaitsWhileASessionIsHeldWithTheMouse)
{
    ASSERT_FALSE(QFileInfo::exists(copia));
    TMarcoSoluc *s = MarcoSoluc;
    ASSERT_TRUE(s);
    PulsaSoluc(s->TabProfe);
    QWidget *g = s->RejillaActual->viewport();
    // Through the window, as the window system delivers the button.
    QWindow *ventana = g->window()->windowHandle();
    ASSERT_TRUE(ventana);
    const QPoint p = g->mapTo(g->window(), s->RejillaActual->RectCelda(1, 1).center());
    QTest::mousePress(ventana, Qt::LeftButton, {}, p);
    ASSERT_EQ(s->Arrastre, 1) << "the press starts a drag";
    std::time_t vencido = 0;
    VenceYEspera(vencido);
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(w->RelojRespaldo->UltimoRespaldo, vencido);
    QTest::mouseRelease(ventana, Qt::LeftButton, {}, p);
    ASSERT_TRUE(EsperaQue([&] { return QFileInfo::exists(copia); }));
}

} // namespace
