// The columns the data lists give the teachers', groups' and rooms' tables
// are kept in the program's configuration: after a restart the fields the
// lists hide stay hidden, and the search lists over those tables follow.

#include "core/config.h"
#include "core/visualizacion.h"
#include "reports/listas.h"
#include "solution/soluc.h"
#include "ui/dialogolista.h"
#include "ui/navegador.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"

#include <QToolButton>

namespace {

class ColumnasGuardadas : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        VisualizacionesPorDefecto();
        DatosAbiertos::TearDown();
    }
    // The columns of the solution window's search list over a table, as the
    // navigator's search button opens it: "field title" each.
    static QString ColumnasBusqueda(Navegador *n, const QString &captura)
    {
        QStringList r;
        {
            RespuestaModal respuesta([&](QWidget *m) {
                auto *d = qobject_cast<DialogoLista *>(m);
                ASSERT_TRUE(d);
                RejillaDatos *g = d->Rejilla();
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (!g->isColumnHidden(c))
                        r << g->CampoDeColumna(c) + QLatin1Char(' ') + g->TituloColumna(g->CampoDeColumna(c));
                if (!captura.isEmpty()) GuardaCaptura(d, captura);
                d->reject();
            });
            QTest::mouseClick(n->BotonDe(kNavBuscar), Qt::LeftButton);
        }
        return r.join(QStringLiteral(", "));
    }
};

} // namespace

TEST_F(ColumnasGuardadas, AFieldTheListsHideStaysHiddenAfterARestartAndTheSearchListFollows)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    w->AbreMarcoSoluc();
    ASSERT_TRUE(MarcoSoluc);
    // Before any list: each search list shows its own columns.
    EXPECT_EQ(ColumnasBusqueda(MarcoSoluc->wwDBNavigatorProf, {}), QStringLiteral("ABREV ABREV, NOMBRE NOMBRE"));

    // A rooms' list printed: the list frame gives all three tables the
    // columns of its hidden lists (the department, the hours of the week
    // and the numbers hidden).
    {
        TFormListas l(ListaDatos::Aula, false, false);
    }
    const QString profes = QStringLiteral("ABREV Abrev., NOMBRE Nombre, MAXHDIA MaxHDia, MINHDIA MinHDia, PREF Preferencias");
    const QString grupos = QStringLiteral(
        "ABREV Abrev, TURNO Turno, NIVEL Nivel, CURSO Curso, GRUPO Grupo, MAXALUM MaxAlum, PREF Preferencias");
    EXPECT_EQ(ColumnasBusqueda(MarcoSoluc->wwDBNavigatorProf, {}), profes);

    // The program closed and started again.
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        DatosModificados = SolucionModificada = 0;
        w->close();
        w.reset();
    }
    ConfigPorDefecto();
    ASSERT_TRUE(VisualizacionProf.empty());
    w = CreaVentanaPrincipal();
    ASSERT_TRUE(w);
    w->show();
    ASSERT_FALSE(VisualizacionProf.empty()) << "read back from the program's configuration";
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(prog.Ruta(QStringLiteral("escuela.DAT")));
        w->MAbrirDatos0->trigger();
    }
    w->AbreMarcoSoluc();
    ASSERT_TRUE(MarcoSoluc);
    const QString vistas = ColumnasBusqueda(MarcoSoluc->wwDBNavigatorProf, QStringLiteral("busqueda_profesores"));
    EXPECT_EQ(vistas, profes);
    EXPECT_FALSE(vistas.contains(QStringLiteral("DEPART")));
    EXPECT_EQ(ColumnasBusqueda(MarcoSoluc->wwDBNavigatorGrup, {}), grupos);
    EXPECT_EQ(ColumnasBusqueda(MarcoSoluc->wwDBNavigatorAula, {}),
              QStringLiteral("ABREV Abrev., NOMBRE Nombre, MAXALUM MaxAlum, PREF Preferencias"));
}
