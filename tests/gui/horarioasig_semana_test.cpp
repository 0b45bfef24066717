// The subject timetable of a week of other than five days, printed from its
// picker: a column for each day of the week, each day's session in its own
// (a Saturday's and a Sunday's too), no day heading the week does not have.

#include "horarioasig_comun.h"

#include "reports/horarioasig.h"
#include "reports/informe.h"
#include "support/gui/ventanas.h"
#include "ui/combobusqueda.h"

#include <QPushButton>

namespace {

class HorarioAsigSemana : public HorarioAsigDatos, public ::testing::WithParamInterface<int>
{
};

TEST_P(HorarioAsigSemana, EveryDayOfTheWeekHasItsColumn)
{
    const int dias = GetParam();
    NDias = dias;
    // A group a day, its hour of MAT the day's last.
    Clases(
        dias, [](int i) { return QStringLiteral("Profesor %1").arg(i + 1); },
        [](int i) { return i * NHoras * 2 + (NHoras - 1) * 2; });

    TFormSelecAsig d(nullptr);
    d.show();
    d.wwDBLookupComboDlgNomAsg->PonTexto(QStringLiteral("MAT"));
    QStringList encabezados;
    std::vector<double> columnas;
    std::vector<int> columnaDeDia;
    {
        RespuestaModal r([&](QWidget *w) {
            ASSERT_TRUE(FormHorarioPorAsig);
            const Informe &qr = FormHorarioPorAsig->QR;
            ASSERT_EQ(qr.Paginas().size(), 1u);
            const PaginaInforme &p = qr.Paginas()[0];
            for (int dia = 0; dia < 7; ++dia)
                if (const auto e = p.Busca(NombresDias[dia]); !e.empty()) {
                    encabezados << NombresDias[dia];
                    columnas.push_back(e[0]->Caja.left());
                }
            // Each day's session under the heading whose column it stands in.
            for (int dia = 0; dia < dias; ++dia) {
                const auto e = p.Busca(LineaHorarioAsig(Pila[SesionDe(dia)]));
                int columna = -1;
                for (std::size_t c = 0; !e.empty() && c < columnas.size(); ++c)
                    if (e[0]->Caja.left() >= columnas[c] - 3) columna = int(c);
                columnaDeDia.push_back(columna);
            }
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
    std::vector<int> propias;
    for (int dia = 0; dia < dias; ++dia)
        propias.push_back(dia);
    EXPECT_EQ(columnaDeDia, propias) << "each day's session in its column";
}

INSTANTIATE_TEST_SUITE_P(Semanas, HorarioAsigSemana, ::testing::Values(4, 6, 7));

} // namespace
