#pragma once
// The solution windows over a data set in memory: the working tables written
// from it, a fake main window whose AbreMarcoSoluc opens a real solution
// window, and a generated school solved by the generator headless; or the
// program itself with its solution window docked.

#include "solution/soluc.h"

#include "bench/escuela/escuela.h"
#include "core/config.h"
#include "core/tablas_trabajo.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "engine/vercambios.h"
#include "solution/rejillahorario.h"
#include "support/conjunto_datos.h"
#include "support/desde_cero.h"
#include "support/gui/principal_falsa.h"
#include "support/gui/programa_abierto.h"
#include "ui/busqueda.h"
#include "ui/paginas.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <vector>

class VentanaSoluc : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        // The layouts of the six views as a new program folder has them.
        ConfigPorDefecto();
        principal = std::make_unique<PrincipalFalsa>();
        principal->AlAbrirMarcoSoluc = [this] { AbreVentanaSoluc(*principal); };
        Regenerado = 1;
        ReorganizarAutomat = 0;
    }
    void TearDown() override
    {
        for (TMarcoSoluc *&m : ListaMarcoSoluc)
            delete m;
        for (int &s : principal->SolucAbierta)
            s = 0;
        MarcoSoluc = nullptr;
        principal.reset();
        ConjuntoDatos::TearDown();
    }

    // A school of the profile, solved by the generator at that power with
    // seed 1, its working tables written.
    void Escuela(escuela::Perfil perfil, int potencia)
    {
        escuela::GeneraEscuela(perfil, 1);
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaGrupo, &ConfCeldaGrupos,
                             &ConfCeldaAula, &ConfCeldaAulas})
            c->Rec.HoraHasta = NHoras;
        LlenaTablasDatos();
        SemillaGen = 1;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespNo);
        ASSERT_EQ(PreparaGeneracion(QLatin1String(kPonerTodas)), 1);
        ParametrosGen p = ParametrosActuales();
        p.Potencia = potencia;
        VentanaGenMuda v(p);
        FijaVentanaGen(&v);
        IniciaDialogoGen();
        BGenerarClick();
        while (!v.Cerrada && InicioParada != 0 && !PararPulsado)
            ContinuaParada();
        CierraDialogoGen();
        FijaVentanaGen(nullptr);
        SemillaGen.reset();
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
        LlenaTablasDatos();
        Regenerado = 1;
    }

    // The session stack of the data set in memory, nothing placed; its
    // working tables written.
    void PreparaPila()
    {
        LlenaTablasDatos();
        ASSERT_EQ(ReservaTablasPreparacion(), 1);
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
        ASSERT_EQ(Numerar(), 1) << [] {
            QStringList t;
            for (const LineaError &e : LeeErrores())
                t << e.TEXTO;
            return t.join('\n').toStdString();
        }();
        ASSERT_EQ(Apila(), 1);
        ClavesPendientes = 1;
        HaySolucion = 1;
        Regenerado = 1;
    }
    // The first session of entry e's k-th session (part 0), -1 none.
    static int SesionDe(int e, int k = 0)
    {
        for (int i = 0; i <= UltimaSesion; ++i)
            if (Pila[i].Asig == e && Pila[i].Parte == 0 && k-- == 0) return i;
        return -1;
    }

    TMarcoSoluc *Abre()
    {
        TMarcoSoluc *m = AbreVentanaSoluc(*principal);
        if (m) m->resize(1100, 640);
        return m;
    }

    // The user clicks the tab of page p.
    static void Elige(Pagina *p)
    {
        p->Control()->Pestanas()->setCurrentIndex(p->Indice());
        QApplication::processEvents();
    }

    std::unique_ptr<PrincipalFalsa> principal;
};

// The changes viewer as the user answers it: `respuesta` to a change that
// can be made, Cancelar to an impossible one; what it was shown is kept.
class Visor final : public PresentadorCambios
{
public:
    explicit Visor(int respuesta) : respuesta_(respuesta) { FijaPresentadorCambios(this); }
    ~Visor() override { FijaPresentadorCambios(nullptr); }
    int Muestra(VerCambios &v) override
    {
        ++vistas;
        imposible = v.Imposible != 0;
        lineas = v.Lineas;
        return v.Imposible ? plat::RespCancelar : respuesta_;
    }
    int vistas = 0;
    bool imposible = false;
    QStringList lineas;

private:
    int respuesta_;
};

// A solution window shown in front of the fake main window, and what the
// user does in it: a teacher's, group's or room's timetable found, a cell
// clicked.
class SolucDelante : public VentanaSoluc
{
protected:
    // Two windows: the docked one in the hidden fake, and `m`, shown.
    void AbreDelante()
    {
        Abre();
        m = Abre();
        ASSERT_TRUE(m);
        m->resize(900, 600);
        m->show();
        QApplication::processEvents();
    }

    // The small data set with an hour of 2A's English (entry 5) in any room
    // whose name begins with A; the teachers may teach a whole day, so that
    // the sessions can go anywhere.
    static void BaseConIngles()
    {
        Base();
        Nombre(5, "ING");
        Entrada(5, "ING", "2A", "P2", "A*", "1", "1");
        AulaIndet = 1;
        for (int p = 0; p < NProf; ++p)
            ListaProf[p].MAXHDIA = NHoras;
    }

    // Shows teacher, group or room `abrev` in its one-timetable view.
    void Muestra(Pagina *p, const char *abrev)
    {
        Elige(p);
        DialogoBusqueda &b = *(p == m->TabProfe   ? m->wwSearchDialogProf
                               : p == m->TabGrupo ? m->wwSearchDialogGrup
                                                  : m->wwSearchDialogAula);
        ASSERT_TRUE(b.Localiza(QLatin1String(abrev)));
        QApplication::processEvents();
    }

    // The body cell of day d and hour h (from 0) of a one-timetable view.
    QRect Rect(int d, int h) const { return m->RejillaActual->RectCelda(d + 1, h + 1); }
    // The centre of that cell's upper half.
    QPoint Punto(int d, int h) const
    {
        const QRect r = Rect(d, h);
        return QPoint(r.center().x(), r.top() + r.height() / 4);
    }
    // The user clicks the cell: it becomes the grid's current cell.
    void Clic(int d, int h)
    {
        QTest::mouseClick(m->RejillaActual->viewport(), Qt::LeftButton, {}, Punto(d, h));
        QApplication::processEvents();
    }

    // Every occupancy grid, to compare before and after.
    static std::vector<std::int32_t> Rejillas()
    {
        std::vector<std::int32_t> r(OcupacionProf, OcupacionProf + std::size_t(MaxProf) * kCeldasCuadro);
        r.insert(r.end(), OcupacionGrup, OcupacionGrup + std::size_t(MaxGrup) * kCeldasCuadro);
        r.insert(r.end(), OcupacionAula, OcupacionAula + std::size_t(MaxAula) * kCeldasCuadro * kCapasAula);
        return r;
    }

    TMarcoSoluc *m = nullptr;
};

// The program itself, shown, with the small school and its stored
// placements and its first solution window docked below the data.
class ProgramaConSolucion : public ProgramaAbierto
{
protected:
    // The docked window; null, the test failed, when the working tables
    // cannot be made.
    TMarcoSoluc *AbreAcoplada()
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupo, &ConfCeldaAula})
            c->Rec.HoraHasta = NHoras;
        ColocaPilaLeida();
        if (!CreaTablasTrabajo()) {
            ADD_FAILURE() << "the working tables";
            return nullptr;
        }
        LlenaTablasDatos();
        w->resize(1200, 900);
        w->show();
        w->AbreMarcoSoluc();
        w->PonAltoPanelSol(450);
        return ListaMarcoSoluc[0];
    }
};
