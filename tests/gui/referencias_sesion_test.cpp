// What the solution windows hold of a session across a rebuilding of the
// session stack: the data change in the data-entry window, the solution
// window reorganises the timetable when it is entered again, and the
// session the user cut, copied or marked before is still the one a paste or
// a permutation acts on.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/lectura.h"
#include "core/modelo.h"
#include "dataentry/datos.h"
#include "engine/edicion.h"
#include "engine/vercambios.h"
#include "platform/codepage.h"
#include "engine/carga.h"
#include "platform/escritura.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N);
}

// A session as the user tells it: its subject entry and part.
struct Quien
{
    std::int32_t asig = IdVacio;
    int parte = -1;
    bool operator==(const Quien &) const = default;
};
Quien De(int s)
{
    if (s < 0 || s > UltimaSesion) return {};
    return {Pila[s].Asig, Pila[s].Parte};
}

// The changes viewer answered "Poner" whenever it is shown.
class AceptaCambios final : public PresentadorCambios
{
public:
    AceptaCambios() { FijaPresentadorCambios(this); }
    ~AceptaCambios() override { FijaPresentadorCambios(nullptr); }
    int Muestra(VerCambios &v) override { return v.Imposible ? plat::RespCancelar : plat::RespOk; }
};

class ReferenciasSesion : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        Edicion[0] = Edicion[1] = Edicion[2] = Edicion[3] = -1;
        SesionMovida = -1;
        DatosAbiertos::TearDown();
    }

    // A click on the cell of day d, hour h of the view in front.
    static void Clic(TMarcoSoluc *m, int d, int h)
    {
        RejillaHorario *g = m->RejillaActual;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(d + 1, h + 1).center());
        QApplication::processEvents();
    }
    static void Ctrl(TMarcoSoluc *m, Qt::Key k)
    {
        QTest::keyClick(m->RejillaActual, k, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // The first row of the entries' grid that is none of `salvo`'s entries
    // deleted, and the tab left: the data changed, the sessions of every
    // later entry move down the stack.
    void BorraEntrada(std::initializer_list<std::int32_t> salvo)
    {
        TMarcoDatos &d = *MarcoDatos;
        // The main window is the active one again after the dialogs.
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        Pulsa(d.TabAsig);
        RejillaDatos *g = d.DBGridAsig;
        g->setFocus();
        int fila = 0;
        const int id = g->ColumnaDeCampo("ID");
        while (fila < g->Modelo()->rowCount() &&
               std::find(salvo.begin(), salvo.end(), g->Modelo()->index(fila, id).data().toInt()) != salvo.end())
            ++fila;
        g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("ASIG")));
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespOk);
            ui.PermiteOtras(true);
            QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
            QApplication::processEvents();
        }
        Pulsa(d.TabProfes);
    }
};

} // namespace

// Two sessions of a group marked for a permutation, then the data changed
// and the timetable reorganised as the window is entered again: the
// permutation swaps the two sessions the user marked, as the saved file
// shows, not whatever sessions the rebuilt stack holds where they were.
TEST_F(ReferenciasSesion, TheSessionsMarkedBeforeTheDataChangedAreTheOnesPermuted)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoSoluc *m = ListaMarcoSoluc[0];
    ASSERT_TRUE(m);
    QTabBar *pestanas = m->PageControl->Pestanas();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(m->TabGrupo->Indice()).center());
    QApplication::processEvents();
    ASSERT_TRUE(m->RejillaActual);
    Clic(m, 0, 0);
    const int g = m->RecursoActual;
    ASSERT_EQ(m->RecursosVista, ListaGrup);

    // Two one-hour sessions of two subjects, each alone in its cell.
    const std::int32_t *o = OcupGrup(g);
    struct Celda
    {
        int d, h, s;
    };
    std::vector<Celda> celdas;
    for (int c = 0; c < NDias * NHoras * 2 && celdas.size() < 2; c += 2) {
        const int s = o[c];
        if (s < 0 || Pila[s].NCon != IdVacio || Pila[s].NPartes != 1 || Pila[s].Inicio != c) continue;
        if (!celdas.empty() && Pila[celdas[0].s].Asig == Pila[s].Asig) continue;
        celdas.push_back({c / (NHoras * 2), c % (NHoras * 2) / 2, s});
    }
    ASSERT_EQ(celdas.size(), 2u);
    const Quien a = De(celdas[0].s), b = De(celdas[1].s);
    for (const Celda &c : celdas) {
        Clic(m, c.d, c.h);
        RespuestaModal r([](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("BMarcar"))->click(); });
        Ctrl(m, Qt::Key_U);
        ASSERT_TRUE(r.Hecha());
    }

    const int antes = NAsig;
    BorraEntrada({a.asig, b.asig});
    ASSERT_EQ(DataMod->TablaAsig.RecordCount(), antes - 1);
    Clic(m, celdas[0].d, celdas[0].h);
    ASSERT_EQ(Regenerado, 1) << "reorganised";
    GuardaCaptura(m, QStringLiteral("MarcasTrasReorganizar"));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        RespuestaModal r([](QWidget *d) {
            // The rotation, then its changes accepted if they are shown.
            d->findChild<QPushButton *>(QStringLiteral("BPermutar"))->click();
        });
        AceptaCambios visor;
        Ctrl(m, Qt::Key_U);
        ASSERT_TRUE(r.Hecha());
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MSalvarDatos->trigger();
    }
    QByteArray bytes;
    ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, bytes));
    BorraDatos();
    ASSERT_EQ(CargaDatos(bytes), ResultadoLectura::Leido);
    const int en0 = OcupGrup(g)[IndiceCelda(celdas[0].d, celdas[0].h, 0)],
              en1 = OcupGrup(g)[IndiceCelda(celdas[1].d, celdas[1].h, 0)];
    ASSERT_GE(en0, 0);
    ASSERT_GE(en1, 0);
    EXPECT_EQ(Pila[en0].Asig, b.asig) << "the second marked session came to the first cell";
    EXPECT_EQ(Pila[en1].Asig, a.asig) << "the first marked session came to the second cell";
}
