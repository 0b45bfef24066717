// The data grid over the subject entries of a generated school, as the
// subject-entry tab shows them: a picture to look at.

#include "ui/colores.h"
#include "ui/rejilladatos.h"

#include "bench/escuela/escuela.h"
#include "core/busquedas.h"
#include "core/modelo.h"
#include "engine/claves.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "support/conjunto_datos.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

namespace {
class RejillaEscuela : public ConjuntoDatos
{
};
} // namespace

TEST_F(RejillaEscuela, TheSubjectEntriesOfASchool)
{
    const escuela::Resumen r = escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ASSERT_GT(r.entradas, 20);
    ASSERT_TRUE(AsignaClav());
    LlenaTablasDatos();

    // The subject table is opened in N order, and its record count must equal NAsig, the same
    // number the grid's row count is checked against further down.
    plat::Tabla asig("Zelvar", "asig.dbf");
    asig.SetIndexName("N");
    asig.Open();
    ASSERT_EQ(asig.RecordCount(), NAsig);

    QWidget ventana;
    ventana.resize(980, 420);
    auto *g = new RejillaDatos(&ventana);
    g->setObjectName("DBGridAsig");
    g->setGeometry(ventana.rect());
    g->PonTabla(&asig);
    // Each column is a field, a title and a width in characters; a tilde in a title breaks it onto
    // a second line, so two title lines are set below.
    g->FijaColumnas({{"N", "N", 4},
                     {"ASIG", "Asig.", 10},
                     {"GRUP", "Grupo~(abr)", 10},
                     {"PROF", "Prof.", 10},
                     {"AULA0", "Aula1", 10},
                     {"ACTIV", "Activ.", 10},
                     {"EDIFICIO", "Edif", 3},
                     {"NALUM", "Nº~Alum", 4},
                     {"NHORAS", "Nº~Hor", 3},
                     {"SESI", "Sesiones", 8},
                     {"TIPO", "Tipo~Hora", 4},
                     {"NCON", "Nº~Con", 4},
                     {"SESICON", "Sesiones~Conexión", 8}});
    g->PonColumnasFijas(1);
    g->PonLineasTitulo(2);
    g->setAlternatingRowColors(true);
    g->PonSeleccionMultiple(true);
    // The sort column's title in red; subject colours; chosen rows blue.
    g->OnCalcTitleAttributes = [](const QString &campo, QColor &c) {
        if (campo == "GRUP") c = Qt::red;
    };
    g->OnCalcCellColors = [g](const CeldaRejilla &c, ColoresCelda &col) {
        // Chosen cells that are not focused get blue with white text, except in the frozen N
        // column; the early return keeps the subject colours from painting over them.
        if (c.seleccionada && !c.enfocada) {
            if (c.campo != "N") col = {QColor(0, 0, 255), Qt::white};
            return;
        }
        // Only ASIG cells of real records are coloured; a negative record index is skipped.
        if (c.campo != "ASIG" || c.registro < 0) return;
        const QString abrev =
            g->TablaDatos()->Valor(c.registro, g->TablaDatos()->FieldByName("ASIG").Index()).toString();
        const std::int32_t n = BuscaNomAsg(plat::AAnsi(abrev).c_str(), -1);
        // An abbreviation that is not found, or an index out of range, leaves the grid's default
        // colours.
        if (n < 0 || n >= NNomAsg) return;
        const QColor fondo = ColorWindows(ListaNomAsg[n].COLORFONDO),
                     texto = ColorWindows(ListaNomAsg[n].COLORFUENT);
        // An invalid colour keeps the grid's own colour for that part.
        if (fondo.isValid()) col.fondo = fondo;
        if (texto.isValid()) col.texto = texto;
    };
    g->BotonIndicador()->setToolTip("Filtro desactivado");
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana, kEsperaMs));
    for (std::int64_t reg : {3, 4, 5})
        g->Selecciona(asig.Filas()[static_cast<size_t>(reg)]);
    // First puts the cursor on row 0, so MoveBy(6) leaves it on row 6, the row the check below
    // expects.
    asig.First();
    asig.MoveBy(6);
    g->PonCampoActual("PROF");
    g->setFocus();
    // Pending events are processed so the grid has followed the cursor and the chosen field before
    // the checks run.
    QApplication::processEvents();
    EXPECT_EQ(g->currentIndex().row(), 6);
    EXPECT_EQ(g->model()->rowCount(), NAsig);
    GuardaCaptura(&ventana, "rejilla_asignaturas");
    g->PonTabla(nullptr);
}
