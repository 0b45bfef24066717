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
#include "dialogs/generar.h"
#include "engine/carga.h"
#include "engine/edicion.h"
#include "engine/vercambios.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "solution/infosesion.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/rejilladatos.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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

    // The first row of the entries' grid whose entry `borrar` takes deleted
    // (down the rows until the table stands on it), and the tab left: the
    // data changed, the sessions of every later entry move down the stack.
    void BorraEntradaSi(const std::function<bool(std::int32_t)> &borrar)
    {
        TMarcoDatos &d = *MarcoDatos;
        // The main window is the active one again after the dialogs.
        Activa(w.get());
        Pulsa(d.TabAsig);
        RejillaDatos *g = d.DBGridAsig;
        g->setFocus();
        int fila = 0;
        for (; fila < g->Modelo()->rowCount(); ++fila) {
            g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("ASIG")));
            QApplication::processEvents();
            if (borrar(DataMod->TablaAsig.FieldByName(QStringLiteral("ID")).AsInteger())) break;
        }
        ASSERT_LT(fila, g->Modelo()->rowCount());
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespOk);
            ui.PermiteOtras(true);
            QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
            QApplication::processEvents();
        }
        Pulsa(d.TabProfes);
    }
    // The first entry that is none of `salvo`'s deleted.
    void BorraEntrada(std::initializer_list<std::int32_t> salvo)
    {
        BorraEntradaSi([salvo](std::int32_t id) { return std::find(salvo.begin(), salvo.end(), id) == salvo.end(); });
    }
    // Entry `id` deleted.
    void BorraLaEntrada(std::int32_t id)
    {
        BorraEntradaSi([id](std::int32_t x) { return x == id; });
    }

    // "Salvar datos", and the file read back into the model by the
    // program's reader.
    void SalvaYRelee()
    {
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->MSalvarDatos->trigger();
        }
        QByteArray bytes;
        ASSERT_TRUE(plat::LeeArchivo(ArchivoDatos, bytes));
        BorraDatos();
        ASSERT_EQ(CargaDatos(bytes), ResultadoLectura::Leido);
    }

    // Back to the timetable by the tab of the page in front: the window
    // reorganises the timetable. The texts of the boxes it showed.
    static QStringList Vuelve(TMarcoSoluc *m)
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        QTabBar *pestanas = m->PageControl->Pestanas();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(pestanas->currentIndex()).center());
        QApplication::processEvents();
        QStringList textos;
        for (const auto &c : ui.Vistas())
            textos << c.texto;
        return textos;
    }

    // The group view in front, its first group's timetable; a session of
    // one hour alone in its cell, outside any connection, and the latest
    // of them in the stack (so that other entries' sessions come before it).
    struct Celda
    {
        int d = -1, h = -1, s = -1;
    };
    static Celda UltimaSencilla(TMarcoSoluc *m)
    {
        QTabBar *pestanas = m->PageControl->Pestanas();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(m->TabGrupo->Indice()).center());
        QApplication::processEvents();
        Clic(m, 0, 0);
        const std::int32_t *o = OcupGrup(m->RecursoActual);
        Celda r;
        for (int c = 0; c < NDias * NHoras * 2; c += 2) {
            const int s = o[c];
            if (s < 0 || Pila[s].NCon != IdVacio || Pila[s].NConFlex != IdVacio || Pila[s].NPartes != 1 ||
                Pila[s].Inicio != c || s < r.s)
                continue;
            r = {c / (NHoras * 2), c % (NHoras * 2) / 2, s};
        }
        return r;
    }
};

// A session as the user tells it in the timetable: subject, group, teacher
// and where it stands.
struct Identidad
{
    std::int32_t nomAsg = -1, grup = -1, prof = -1, inicio = -1;
    bool operator==(const Identidad &) const = default;
};
Identidad Es(const SesionRec &s)
{
    return {s.NomAsg, s.Grup, s.Prof, s.Inicio};
}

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
    ASSERT_NO_FATAL_FAILURE(SalvaYRelee());
    const int en0 = OcupGrup(g)[IndiceCelda(celdas[0].d, celdas[0].h, 0)],
              en1 = OcupGrup(g)[IndiceCelda(celdas[1].d, celdas[1].h, 0)];
    ASSERT_GE(en0, 0);
    ASSERT_GE(en1, 0);
    EXPECT_EQ(Pila[en0].Asig, b.asig) << "the second marked session came to the first cell";
    EXPECT_EQ(Pila[en1].Asig, a.asig) << "the first marked session came to the second cell";
}

// A teacher typed in the session panel for the clicked session and not
// applied; the data changed and the timetable reorganised as the user comes
// back by the tab. The panel shows that session where the rebuilt stack has
// it, and tells that the reassignment typed for it was not applied; when the
// session's own entry was deleted, the user is told the session is gone,
// and nothing else. Then "Buscar": nobody is reassigned, as the saved file
// shows.
TEST_F(ReferenciasSesion, TheReassignmentTypedInThePanelFollowsItsSession)
{
    for (const bool suya : {false, true}) {
        SCOPED_TRACE(suya ? "its own entry deleted" : "another entry deleted");
        AbreEscuela(escuela::Perfil::Pequeno);
        TMarcoSoluc *m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
        const Celda c = UltimaSencilla(m);
        ASSERT_GE(c.s, 0);
        Clic(m, c.d, c.h);
        TFormInfoSesion *f = FormInfoSesion;
        ASSERT_TRUE(f && f->isVisible());
        ASSERT_EQ(Edicion[2], c.s);
        const Identidad yo = Es(Pila[c.s]);
        const QString asignatura = f->labNomAsg->text();
        const std::int32_t entrada = Pila[c.s].Asig;

        // A teacher free at the session's hour, typed.
        int t = -1;
        for (int p = 0; p < NProf && t < 0; ++p) {
            const QString abrev = Texto(ListaProf[p].ABREV).trimmed();
            if (p != ProfSesion(Pila[c.s]) && !abrev.isEmpty() && abrev != "*" &&
                OcupProf(p)[Pila[c.s].Inicio] < 0 && OcupProf(p)[Pila[c.s].Inicio + 1] < 0)
                t = p;
        }
        ASSERT_GE(t, 0);
        QLineEdit *linea = f->wwDBLookupComboDlgProfesLib->Linea();
        QTest::keyClick(linea, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(linea, Texto(ListaProf[t].ABREV).trimmed());

        // The entry deleted: its own, or one whose sessions come before it
        // in the stack, so that it moves down.
        std::int32_t borrada = entrada;
        for (int k = 0; !suya && k < c.s && borrada == entrada; ++k)
            if (Pila[k].Asig != entrada && Pila[k].Asig != IdVacio) borrada = Pila[k].Asig;
        ASSERT_TRUE(suya || borrada != entrada);
        BorraLaEntrada(borrada);
        const QStringList dichos = Vuelve(m);
        ASSERT_EQ(Regenerado, 1) << "reorganised";
        if (!suya) {
            ASSERT_FALSE(Es(Pila[c.s]) == yo) << "another session where the panel's was";
        }
        GuardaCaptura(f, suya ? QStringLiteral("InfoSesion_SesionBorrada")
                              : QStringLiteral("InfoSesion_TrasReorganizar"));
        const QString sinAplicar =
            QStringLiteral("para la sesión ") + asignatura + QStringLiteral(" no se ha aplicado");
        if (suya) {
            EXPECT_EQ(dichos.filter(QStringLiteral("ya no está en el horario reorganizado")).size(), 1)
                << dichos.join(" | ").toStdString();
            EXPECT_EQ(dichos.size(), 1) << dichos.join(" | ").toStdString();
            EXPECT_EQ(Edicion[0], -1);
        } else {
            EXPECT_EQ(dichos.filter(sinAplicar).size(), 1) << dichos.join(" | ").toStdString();
            ASSERT_GE(Edicion[0], 0) << "the panel's session followed";
            EXPECT_EQ(Es(Pila[Edicion[0]]), yo);
        }

        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            AceptaCambios visor;
            RespuestaModal r([](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("BOK"))->click(); });
            QTest::mouseClick(f->BBuscaSesion, Qt::LeftButton);
        }
        ASSERT_NO_FATAL_FAILURE(SalvaYRelee());
        for (int i = 0; i <= UltimaSesion; ++i)
            EXPECT_NE(Pila[i].ProfReasig, t) << "reassigned: " << i;
        Edicion[0] = Edicion[1] = Edicion[2] = Edicion[3] = -1;
    }
}

// A session cut; the data changed and the timetable reorganised as the user
// comes back by the tab; then pasted back into its cell, or put by the
// generator as the session edited: it is that session, where the rebuilt
// stack has it, not the one the stack holds where it was. When its own
// entry was deleted the user is told, and nothing is put.
TEST_F(ReferenciasSesion, TheSessionCutIsTheOnePutAfterTheDataChanged)
{
    for (const bool generador : {false, true})
        for (const bool suya : {false, true}) {
            SCOPED_TRACE(generador ? "Poner editada" : "pasted");
            SCOPED_TRACE(suya ? "its own entry deleted" : "another entry deleted");
            AbreEscuela(escuela::Perfil::Pequeno);
            TMarcoSoluc *m = ListaMarcoSoluc[0];
            ASSERT_TRUE(m);
            const Celda c = UltimaSencilla(m);
            ASSERT_GE(c.s, 0);
            const int g = m->RecursoActual;
            const Identidad yo = Es(Pila[c.s]);
            const std::int32_t entrada = Pila[c.s].Asig;
            auto Colocadas = [&] {
                int n = 0;
                for (int i = 0; i <= UltimaSesion; ++i)
                    n += Pila[i].Inicio >= 0 && Pila[i].NomAsg == yo.nomAsg && Pila[i].Grup == yo.grup &&
                         Pila[i].Prof == yo.prof;
                return n;
            };
            Clic(m, c.d, c.h);
            {
                InteraccionGuionada ui;
                ui.PermiteOtras(true);
                Ctrl(m, Qt::Key_X);
            }
            ASSERT_EQ(Edicion[0], c.s);
            ASSERT_EQ(Pila[c.s].Inicio, -1) << "cut";

            std::int32_t borrada = entrada;
            for (int k = 0; !suya && k < c.s && borrada == entrada; ++k)
                if (Pila[k].Asig != entrada && Pila[k].Asig != IdVacio && Pila[k].Grup != yo.grup)
                    borrada = Pila[k].Asig;
            ASSERT_TRUE(suya || borrada != entrada);
            BorraLaEntrada(borrada);
            const QStringList dichos = Vuelve(m);
            ASSERT_EQ(Regenerado, 1) << "reorganised";
            if (!suya) {
                ASSERT_FALSE(Pila[c.s].NomAsg == yo.nomAsg && Pila[c.s].Grup == yo.grup &&
                             Pila[c.s].Prof == yo.prof)
                    << "another session where the one cut was";
            }
            EXPECT_EQ(dichos.filter(QStringLiteral("ya no está en el horario reorganizado")).size(),
                      suya ? 1 : 0)
                << dichos.join(" | ").toStdString();

            const int antes = Colocadas();
            if (generador) {
                InteraccionGuionada ui;
                ui.PermiteOtras(true);
                RespuestaModal r([](QWidget *d) {
                    auto *gen = dynamic_cast<TFormGenerar *>(d);
                    ASSERT_TRUE(gen);
                    QTest::mouseClick(gen->BGenerar, Qt::LeftButton);
                    ASSERT_TRUE(EsperaQue([&] { return gen->BGenerar->isEnabled(); }, 5 * kEsperaMs));
                    QTest::mouseClick(gen->BSalir, Qt::LeftButton);
                });
                w->MPonerEditada->trigger();
                QApplication::processEvents();
            } else {
                ASSERT_LT(OcupGrup(g)[yo.inicio], 0) << "its cell is free";
                Clic(m, c.d, c.h);
                InteraccionGuionada ui;
                ui.PermiteOtras(true);
                AceptaCambios visor;
                Ctrl(m, Qt::Key_V);
            }
            EXPECT_EQ(Colocadas(), suya ? antes : antes + 1) << "the session cut is placed again";
            if (!generador && !suya) {
                const int puesta = OcupGrup(g)[yo.inicio];
                ASSERT_GE(puesta, 0) << "pasted";
                EXPECT_EQ(Es(Pila[puesta]), yo);
            }
            Edicion[0] = Edicion[1] = Edicion[2] = Edicion[3] = -1;
        }
}
