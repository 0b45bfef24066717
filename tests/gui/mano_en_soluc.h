#pragma once
// A school laid out by hand and opened with its timetable, and what the hand
// moves' tests do in the solution window in front: choose a tab, click a
// half-slot's cell, choose an item of its popup, answer Permutar.

#include "datos_abiertos.h"

#include "core/config.h"
#include "engine/cuadros.h"
#include "engine/sesiones.h"
#include "dialogs/intercambiar.h"
#include "solution/permutar.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/cola.h"

#include <cstdint>
#include <functional>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

// The k-th session of entry e (its first part), or -1.
inline int DeEntrada(int e, int k = 0)
{
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Asig == e && Pila[i].Parte == 0 && k-- == 0) return i;
    return -1;
}

// Half-slots of the week: day d (0 Monday), hour h (0 the first).
constexpr int Celda(int d, int h)
{
    return d * 12 + 2 * h;
}

// Puts the k-th session of entry e (its ring) at `celda`, its members of
// entry e in room `aula` when given; false when it is not there.
inline bool PonDe(int e, int k, int celda, int aula = -1)
{
    const int s = DeEntrada(e, k);
    if (s < 0) return false;
    if (aula >= 0)
        RecorreAnillo(s, [&](int, SesionRec &m) {
            if (m.Asig == e) m.AulaElegida = aula;
            return true;
        });
    return PonSesion(s, celda) == 1;
}

class ManoEnSoluc : public DatosAbiertos
{
protected:
    // The moves are judged as they are made: no reorganisation of its own
    // runs behind them.
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        automatico_ = ReorganizarAutomat;
        ReorganizarAutomat = 0;
    }
    void TearDown() override
    {
        ReorganizarAutomat = automatico_;
        DatosAbiertos::TearDown();
    }

    // The school in memory, with its sessions placed, opened as the file
    // `archivo` with every hour of the day in sight.
    void AbreConHorario(const QString &archivo)
    {
        HaySolucion = 1;
        ClavesPendientes = 1;
        AbreDatos(archivo);
        for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupo, &ConfCeldaAula})
            c->Rec.HoraHasta = NHoras;
        w->PonAltoPanelSol(640);
        m = ListaMarcoSoluc[0];
        ASSERT_TRUE(m);
    }

    void Pestana(Pagina *p)
    {
        QTabBar *pestanas = p->Control()->Pestanas();
        Clic(pestanas, pestanas->tabRect(p->Indice()).center());
        ASSERT_TRUE(EsperaQue([&] { return p->Control()->PaginaActiva() == p; }));
    }
    QWidget *Vista() const { return m->RejillaActual->viewport(); }
    // The middle of the cell of half-slot `celda` of the timetable in front.
    QPoint Punto(int celda) const
    {
        const QRect r = m->RejillaActual->RectCelda(
            celda / CeldasDia() + 1, celda % CeldasDia() / 2 - m->ConfVista->Rec.HoraDesde + 2);
        EXPECT_FALSE(r.isEmpty()) << "cell " << celda << " in sight";
        return r.center();
    }
    // The cell clicked, then an item of its popup (which opens without a
    // loop of its own).
    void Orden(int celda, const QString &item)
    {
        Clic(Vista(), Punto(celda));
        Clic(Vista(), Punto(celda), Qt::RightButton);
        ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; })) << "the popup of cell " << celda;
        EligeEnMenu(MenuAbierto(), item);
    }
    // The permutation dialog answered with one of its buttons; `antes` runs
    // in it first.
    void Permuta(int celda, QPushButton *TFormPermutar::*boton, const std::function<void()> &antes = {})
    {
        RespuestaModal r([&](QWidget *d) {
            auto *p = dynamic_cast<TFormPermutar *>(d);
            if (!p) {
                ADD_FAILURE() << d->objectName().toStdString() << " where the permutation dialog was awaited";
                return CierraModal(d);
            }
            if (antes) antes();
            Clic(p->*boton);
        });
        ASSERT_NO_FATAL_FAILURE(Orden(celda, QStringLiteral("Permutar")));
        EXPECT_TRUE(r.Hecha());
    }
    // The exchange dialog opened from the popup of cell `celda` and filled
    // in by `rellena`, which ends it with one of its buttons.
    void Intercambia(int celda, const std::function<void(TFormIntercambiar *)> &rellena)
    {
        RespuestaModal r([&](QWidget *d) {
            auto *x = dynamic_cast<TFormIntercambiar *>(d);
            if (!x) {
                ADD_FAILURE() << d->objectName().toStdString() << " where the exchange dialog was awaited";
                return CierraModal(d);
            }
            rellena(x);
        });
        ASSERT_NO_FATAL_FAILURE(Orden(celda, QStringLiteral("Intercambiar")));
        EXPECT_TRUE(r.Hecha());
    }
    // The sessions of half-slots `desde` and `hasta` exchanged by their days
    // and hours; `antes` runs just before OK.
    void IntercambiaCeldas(int desde, int hasta, const std::function<void()> &antes)
    {
        Intercambia(desde, [&](TFormIntercambiar *x) {
            const int dia = CeldasDia();
            Teclea(x->EdDia1, QString::number(desde / dia + 1));
            Teclea(x->EdHora1, QString::number(desde % dia / 2 + 1));
            Teclea(x->EdDia2, QString::number(hasta / dia + 1));
            Teclea(x->EdHora2, QString::number(hasta % dia / 2 + 1));
            antes();
            Clic(x->BOKdh);
        });
    }
    // A spin box or a lookup line cleared and typed into.
    static void Teclea(QWidget *campo, const QString &texto)
    {
        ::Clic(campo);
        ::Pulsa(campo, Qt::Key_A, Qt::ControlModifier);
        ::Escribe(campo, texto);
    }

    TMarcoSoluc *m = nullptr;

private:
    std::uint8_t automatico_ = 0;
};
