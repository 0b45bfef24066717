/*
 * Tests the incidents window that follows a timetable generation. Anota writes entries into
 * Inciden.dbf before MuestraIncidencias is called. A RespuestaModal callback reads the shown
 * window's title, header, column title and rows, then closes it. NingunaVentana instead fails the
 * test whenever that window appears.
 */
#include "app/arranque.h"
#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "dialogs/generar.h"
#include "dialogs/incidencias.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

class Incidencias : public ProgramaAbierto
{
protected:
    // Each call opens the table anew and appends one record; Post writes it, so the entry is on
    // disk before the window reads the table.
    static void Anota(int asig, const QString &texto)
    {
        plat::Tabla t(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("NASIG")).SetAsInteger(asig);
        t.FieldByName(QStringLiteral("TEXTO")).SetAsString(texto);
        t.Post();
    }

    // While it lives, an incidents window that shows fails the test and is
    // closed, so that the test goes on.
    class NingunaVentana
    {
    public:
        NingunaVentana()
        {
            // Polls every 10 ms. done(2) ends the modal loop so the call that opened the window
            // returns instead of blocking the test.
            QObject::connect(&reloj_, &QTimer::timeout, [] {
                if (FormIncidencias && FormIncidencias->isVisible()) {
                    ADD_FAILURE() << "the incidents window showed";
                    FormIncidencias->done(2);
                }
            });
            reloj_.start(10);
        }

    private:
        QTimer reloj_;
    };
};

TEST_F(Incidencias, TheRowsAreListedInTheOrderOfTheirEntries)
{
    // Entered with NASIG 7 first and NASIG 2 second; the checks below expect the NASIG 2 text in
    // the first row.
    Anota(7, QStringLiteral("La asignatura FQL del grupo 3ESOB no encuentra profesor en su equipo"));
    Anota(2, QStringLiteral("La asignatura MAT del grupo 1ESOA no encuentra profesor en su equipo, ni en las "
                            "horas de la mañana ni en las de la tarde, así que queda sin colocar"));
    QStringList filas;
    QString titulo, cabecera, columna;
    // Set opposite to the expected values, so a callback that never runs leaves these checks
    // failing.
    bool imprimir = true, cerrar = false;
    RespuestaModal r([&](QWidget *m) {
        auto *v = dynamic_cast<TFormIncidencias *>(m);
        ASSERT_TRUE(v);
        EXPECT_EQ(FormIncidencias, v);
        titulo = v->windowTitle();
        cabecera = v->LDurante->text();
        QAbstractItemModel *modelo = v->wwDBGrid1->model();
        columna = modelo->headerData(0, Qt::Horizontal).toString();
        for (int i = 0; i < modelo->rowCount(); ++i)
            filas << modelo->data(modelo->index(i, 0)).toString();
        imprimir = v->BImprimir->isEnabled();
        cerrar = v->BCerrar->isVisible();
        // Lets pending layout and paint events run before the capture is taken.
        QCoreApplication::processEvents();
        GuardaCaptura(v, QStringLiteral("FormIncidencias"));
        v->BCerrar->click();
    });
    MuestraIncidencias(w.get());
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(titulo, QStringLiteral("Incidencias en la generación"));
    EXPECT_EQ(cabecera, QStringLiteral("Durante la generación se han producido algunas incidencias"));
    EXPECT_EQ(columna, QStringLiteral("Advertencias"));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("La asignatura MAT")));
    EXPECT_TRUE(filas[1].startsWith(QStringLiteral("La asignatura FQL")));
    EXPECT_TRUE(imprimir);
    EXPECT_TRUE(cerrar);
    // Closing the window is expected to clear the global pointer.
    EXPECT_EQ(FormIncidencias, nullptr);
}

TEST_F(Incidencias, NoRowsNoWindow)
{
    {
        NingunaVentana ninguna;
        MuestraIncidencias(w.get());
        // Events are run while the timer still lives; the inner scope then stops the timer before
        // the pointer is checked.
        Asienta();
    }
    EXPECT_EQ(FormIncidencias, nullptr);
}

TEST_F(Incidencias, ANewRequestForgetsTheIncidentsOfTheLastOne)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    // An entry left from an earlier request, which the new generation must not show.
    Anota(3, QStringLiteral("De la petición anterior"));
    {
        NingunaVentana ninguna;
        RespuestaModal r([](QWidget *m) {
            auto *d = dynamic_cast<TFormGenerar *>(m);
            ASSERT_TRUE(d);
            d->BSalir->click();
        });
        GenerarHorario(QLatin1String(kPonerNoColocadas));
        EXPECT_TRUE(r.Hecha());
        Asienta();
    }
    EXPECT_EQ(FormIncidencias, nullptr);
}

TEST_F(Incidencias, ATableThatCannotBeReadIsTold)
{
    // With the table gone, the opening error box is expected and answered OK, and no window may
    // appear.
    plat::BorraTabla(QStringLiteral("Zelvar"), QStringLiteral("Inciden.dbf"));
    InteraccionGuionada ui;
    ui.EsperaCaja("Imposible abrir", plat::RespOk);
    NingunaVentana ninguna;
    MuestraIncidencias(w.get());
    Asienta();
}

} // namespace
