#pragma once
// The solution windows over a data set in memory: the working tables written
// from it, a fake main window whose AbreMarcoSoluc opens a real solution
// window, and a generated school solved by the generator headless.

#include "solution/soluc.h"

#include "bench/escuela/escuela.h"
#include "core/config.h"
#include "engine/claves.h"
#include "engine/generar.h"
#include "engine/numerar.h"
#include "support/conjunto_datos.h"
#include "support/gui/principal_falsa.h"
#include "ui/paginas.h"

#include <QApplication>
#include <QTabBar>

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
