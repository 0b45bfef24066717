// The subject timetable of a week of other than five days, printed from its
// picker: a column for each day of the week, a Saturday's and a Sunday's
// sessions in theirs, no day heading the week does not have.

#include "ventana_soluc.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/horarioasig.h"
#include "reports/informe.h"
#include "support/gui/ventanas.h"
#include "ui/combobusqueda.h"

#include <map>
#include <QPushButton>

namespace {

using HorarioAsigSemana = VentanaSoluc;

// The line of a session in its cell, as the report writes it.
QString Linea(const SesionRec &s)
{
    const int p = ProfSesion(s), g = GrupSesion(s), a = AulaSesion(s);
    QString e = p >= 0 ? plat::DesdeAnsi(ListaProf[p].NOMBRE) : QString();
    if (g >= 0 && a >= 0)
        e += " (" + plat::DesdeAnsi(ListaGrup[g].ABREV) + "-" + plat::DesdeAnsi(ListaAula[a].ABREV) + ")";
    else if (g >= 0)
        e += " (" + plat::DesdeAnsi(ListaGrup[g].ABREV) + ")";
    return e;
}

TEST_F(HorarioAsigSemana, EveryDayOfTheWeekHasItsColumn)
{
    Escuela(escuela::Perfil::Escuela, 2);
    // The subject placed most often.
    std::map<int, int> veces;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Inicio >= 0 && Pila[i].NomAsg >= 0) ++veces[Pila[i].NomAsg];
    int n = -1;
    for (const auto &[nombre, c] : veces)
        if (n < 0 || c > veces[n]) n = nombre;
    ASSERT_GE(n, 0);
    std::vector<int> suyas;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].NomAsg == n && Pila[i].Inicio >= 0) suyas.push_back(i);
    ASSERT_GE(suyas.size(), 2u);
    const int cinco = NDias;
    ASSERT_EQ(cinco, 5);

    for (const int dias : {4, 6, 7}) {
        SCOPED_TRACE(dias);
        NDias = dias;
        // One session on the last hour of the last day: the week's end.
        const int ultima = suyas[std::size_t(dias - 4)];
        const int inicio = Pila[ultima].Inicio;
        Pila[ultima].Inicio = (dias - 1) * NHoras * 2 + (NHoras - 1) * 2;
        // Alone in its cell: no other session of the subject there.
        for (int i : suyas)
            if (i != ultima && Pila[i].Inicio == Pila[ultima].Inicio) Pila[i].Inicio = -1;

        TFormSelecAsig d(nullptr);
        d.show();
        d.wwDBLookupComboDlgNomAsg->PonTexto(plat::DesdeAnsi(ListaNomAsg[n].ABREV));
        QStringList encabezados;
        bool vista = false;
        {
            RespuestaModal r([&](QWidget *w) {
                ASSERT_TRUE(FormHorarioPorAsig);
                const Informe &qr = FormHorarioPorAsig->QR;
                for (int dia = 0; dia < 7; ++dia)
                    if (!qr.Paginas()[0].Busca(NombresDias[dia]).empty()) encabezados << NombresDias[dia];
                for (const PaginaInforme &p : qr.Paginas())
                    vista = vista || !p.Busca(Linea(Pila[ultima])).empty();
                if (dias == 7) {
                    w->resize(1300, 950);
                    QApplication::processEvents();
                    GuardaCaptura(w, QStringLiteral("horarioasig_siete_dias"));
                }
                w->close();
            });
            d.BOK->click();
        }
        EXPECT_EQ(encabezados, QStringList(NombresDias, NombresDias + dias)) << "a heading for each day";
        EXPECT_TRUE(vista) << "the last day's session printed";
        Pila[ultima].Inicio = inicio;
    }
    NDias = cinco;
}

} // namespace
