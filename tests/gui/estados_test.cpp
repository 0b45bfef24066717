#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "dialogs/estados.h"
#include "engine/sesiones.h"
#include "platform/escritura.h"

#include "support/gui/cola.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <vector>

// Kept states through the main window's commands and the dialog "Estados
// anteriores", and the Open command on an older data file with its old
// solution file.

namespace {

class EstadosVentana : public ProgramaAbierto
{
protected:
    // A generated school with its timetable, read as HORARIO.DAT.
    void AbreHorario()
    {
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 4);
        ASSERT_TRUE(EscribeDatos(prog.Ruta("HORARIO.DAT")));
        ASSERT_EQ(w->LeeDatos(prog.Ruta("HORARIO.DAT")), 1);
        w->MuestraDatosLeidos();
    }
    static QStringList Lineas(TFormEstados *d)
    {
        QStringList l;
        for (int i = 0; i < d->ListBoxEstados->count(); ++i)
            l << d->ListBoxEstados->item(i)->text();
        return l;
    }
    bool Existe(const QString &nombre) const { return QFile::exists(prog.Ruta(nombre)); }
};

TEST_F(EstadosVentana, AStateIsKeptListedRestoredByteForByteAndDeleted)
{
    AbreHorario();
    ASSERT_EQ(w->MenuActual(), w->MenuDatos);
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("HORARIO.ZOM"), QByteArray(14, '\0')));

    // Keep the timetable as it is, then change it and keep that too.
    w->MSalvarestadoactual->trigger();
    QByteArray guardado;
    ASSERT_TRUE(plat::LeeArchivo(prog.Ruta("HORARIO.Z01"), guardado));
    EXPECT_EQ(guardado, SerializaDatos());
    EXPECT_TRUE(w->PanelEstado[0]->text().contains(QLatin1String("HORARIO.Z01")));
    int movida = 0;
    while (Pila[movida].Inicio < 0)
        ++movida;
    QuitaSesion(movida);
    DatosModificados = SolucionModificada = 1;
    w->MSalvarestadoactual->trigger();
    ASSERT_TRUE(Existe("HORARIO.Z02"));
    EXPECT_EQ(DatosModificados, 1) << "the data file itself was not written";
    ASSERT_NE(SerializaDatos(), guardado);

    // Restore the first: the user is asked about the changes first.
    QStringList lineas;
    QString titulo, etiqueta;
    bool recuperarAntes = true, borrarTodosAntes = false;
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
        RespuestaModal r([&](QWidget *m) {
            auto *d = dynamic_cast<TFormEstados *>(m);
            ASSERT_TRUE(d);
            titulo = d->windowTitle();
            etiqueta = d->LFechayhora->text();
            lineas = Lineas(d);
            recuperarAntes = d->BRecuperar->isEnabled();
            borrarTodosAntes = d->BBorrartodos->isEnabled();
            d->ListBoxEstados->setCurrentRow(0);
            QCoreApplication::processEvents();
            GuardaCaptura(d, QStringLiteral("FormEstados"));
            d->BRecuperar->click();
        });
        w->MRecuperarEstadosAnteriores->trigger();
        EXPECT_TRUE(r.Hecha());
    }
    EXPECT_EQ(titulo, QStringLiteral("Estados anteriores"));
    EXPECT_EQ(etiqueta, QStringLiteral("Fecha y hora de los archivos conservados"));
    ASSERT_EQ(lineas.size(), 2) << "the comments companion is no state";
    EXPECT_TRUE(lineas[0].startsWith(QLatin1String("01   20")));
    EXPECT_TRUE(lineas[1].startsWith(QLatin1String("02   20")));
    EXPECT_EQ(lineas[0].size(), QStringLiteral("01   2024-03-09  08:05:00").size());
    EXPECT_FALSE(recuperarAntes) << "nothing chosen yet";
    EXPECT_TRUE(borrarTodosAntes);

    EXPECT_EQ(SerializaDatos(), guardado) << "the timetable kept comes back byte for byte";
    EXPECT_EQ(ArchivoDatos, prog.Ruta("HORARIO.Z01"));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dartomel  ") + prog.Ruta("horario").toLower());

    // Delete one, then all: only the states go, and not the one restored,
    // which is the data file in use.
    w->MSalvarestadoactual->trigger();
    ASSERT_TRUE(Existe("HORARIO.Z03"));
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("HORARIO.Z01 es el archivo de datos en uso"), plat::RespOk);
    RespuestaModal r([&](QWidget *m) {
        auto *d = dynamic_cast<TFormEstados *>(m);
        ASSERT_TRUE(d);
        d->ListBoxEstados->setCurrentRow(1);
        d->BBorrar->click();
        EXPECT_EQ(Lineas(d).size(), 2);
        EXPECT_TRUE(Lineas(d).front().startsWith(QLatin1String("01")));
        EXPECT_FALSE(Existe("HORARIO.Z02"));
        d->BBorrartodos->click();
        EXPECT_EQ(Lineas(d).size(), 1);
        EXPECT_FALSE(Existe("HORARIO.Z03"));
        d->BCancelar->click();
    });
    w->MRecuperarEstadosAnteriores->trigger();
    EXPECT_TRUE(r.Hecha());
    EXPECT_TRUE(Existe("HORARIO.Z01"));
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_TRUE(Existe("HORARIO.ZOM"));
    EXPECT_TRUE(Existe("HORARIO.DAT"));
    EXPECT_EQ(SerializaDatos(), guardado) << "cancelled: nothing read";
}

// The list opens with the keyboard in it and no line chosen; the keys that
// move in a list choose a line from its top (Down, Home: the first; End:
// the last; Down again: the next), and Intro restores the one chosen. With
// one state and with two, keys through the window system's queue.
TEST_F(EstadosVentana, TheKeysChooseALineAsInAListAndIntroRestoresIt)
{
    const struct
    {
        int estados;
        std::vector<Qt::Key> teclas;
        const char *restaurado;
    } casos[] = {
        {1, {Qt::Key_Down}, "HORARIO.Z01"},
        {2, {Qt::Key_Down}, "HORARIO.Z01"},
        {2, {Qt::Key_Home}, "HORARIO.Z01"},
        {2, {Qt::Key_End}, "HORARIO.Z02"},
        {2, {Qt::Key_Down, Qt::Key_Down}, "HORARIO.Z02"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.estados) + " " + c.restaurado);
        for (const char *z : {"HORARIO.Z01", "HORARIO.Z02"})
            QFile::remove(prog.Ruta(QLatin1String(z)));
        AbreHorario();
        for (int n = 0; n < c.estados; ++n)
            w->MSalvarestadoactual->trigger();
        RespuestaModal r([&](QWidget *m) {
            auto *d = dynamic_cast<TFormEstados *>(m);
            ASSERT_TRUE(d);
            ASSERT_TRUE(EnFoco(d->ListBoxEstados)) << "the keyboard in the list";
            EXPECT_TRUE(d->ListBoxEstados->selectedItems().isEmpty()) << "no line chosen";
            for (const Qt::Key k : c.teclas)
                Pulsa(d->ListBoxEstados, k);
            Pulsa(d->ListBoxEstados, Qt::Key_Return);
            if (d->isVisible()) {
                ADD_FAILURE() << "Intro restored no state";
                d->reject();
            }
        });
        w->MRecuperarEstadosAnteriores->trigger();
        ASSERT_TRUE(r.Hecha());
        EXPECT_EQ(ArchivoDatos, prog.Ruta(QLatin1String(c.restaurado)));
    }
}

TEST_F(EstadosVentana, AStateThatVanishedIsToldAndNothingIsClosed)
{
    AbreHorario();
    w->MSalvarestadoactual->trigger();
    w->MSalvarestadoactual->trigger();
    const QByteArray antes = SerializaDatos();
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("HORARIO.Z01 ya no existe"), plat::RespOk);
    RespuestaModal r([&](QWidget *m) {
        auto *d = dynamic_cast<TFormEstados *>(m);
        ASSERT_TRUE(d);
        d->ListBoxEstados->setCurrentRow(0);
        ASSERT_TRUE(QFile::remove(prog.Ruta("HORARIO.Z01")));
        d->BRecuperar->click();
        // Still open, listing what is left.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Lineas(d).size(), 1);
        d->BCancelar->click();
    });
    w->MRecuperarEstadosAnteriores->trigger();
    EXPECT_TRUE(r.Hecha());
    EXPECT_EQ(ArchivoDatos, prog.Ruta("HORARIO.DAT"));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(SerializaDatos(), antes);

    // Gone after it was chosen, while the user answered the save question.
    DatosModificados = 1;
    ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespNo);
    ui.EsperaCaja(QStringLiteral("HORARIO.Z02 ya no existe"), plat::RespOk);
    ASSERT_TRUE(QFile::remove(prog.Ruta("HORARIO.Z02")));
    w->RecuperaEstado(prog.Ruta("HORARIO.Z02"));
    EXPECT_EQ(ArchivoDatos, prog.Ruta("HORARIO.DAT"));
    EXPECT_EQ(SerializaDatos(), antes);
}

TEST_F(EstadosVentana, OpeningAnOlderDataFileReadsItsOldSolution)
{
    for (const char *nombre : {"antiguo_d.dat", "antiguo_d.re", "antiguo_d.te"}) {
        QString destino = QString::fromLatin1(nombre);
        if (!destino.endsWith(QLatin1String(".dat"))) destino = destino.left(10) + destino.mid(10).toUpper();
        ASSERT_TRUE(QFile::copy(DatoPrueba(QString::fromLatin1(nombre)), prog.Ruta(destino)));
    }
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(prog.Ruta("antiguo_d.dat"));
        ui.EsperaAbrir(prog.Ruta("antiguo_d.RE"));
        w->MAbrirDatos0->trigger();
    }
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(NAsig, 3);
    EXPECT_EQ(OcupGrup(0)[8], 0);
    EXPECT_EQ(NTextosLibres, 3);

    // Without its solution file the user may build a new one, or not.
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(prog.Ruta("antiguo_d.dat"));
        ui.EsperaAbrir(QString());
        ui.EsperaCaja(QStringLiteral("será eliminada"), plat::RespNo);
        w->MAbrirDatos->trigger();
    }
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(HaySolucion, 0);
    EXPECT_EQ(Pila[0].Asig, IdVacio);
}

} // namespace

namespace {

// A kept state that "Borrar" on its line and "Borrar todos" leave: the state
// restored, which is the data file in use, so that the work restored still
// has its file; and a state made read-only (no write bits, whoever runs the
// program), which a save would not replace either. The user is told which
// state stayed and why, the list still shows it, the other state goes.
struct Conservado
{
    const char *nombre;
    int fila;              // of the state kept: 0 is HORARIO.Z01, 1 HORARIO.Z02
    const char *mensaje;
};

class EstadoConservado : public EstadosVentana, public ::testing::WithParamInterface<Conservado>
{
};

TEST_P(EstadoConservado, IsNotDeletedAndIsNamed)
{
    const Conservado &c = GetParam();
    const QString conservado = QStringLiteral("HORARIO.Z0%1").arg(c.fila + 1);
    const QString otro = QStringLiteral("HORARIO.Z0%1").arg(2 - c.fila);
    for (const bool todos : {false, true}) {
        SCOPED_TRACE(todos ? "Borrar todos" : "Borrar");
        AbreHorario();
        w->MSalvarestadoactual->trigger();
        w->MSalvarestadoactual->trigger();
        ASSERT_TRUE(Existe("HORARIO.Z02"));
        if (c.fila == 1) {
            RespuestaModal r([](QWidget *m) {
                auto *d = dynamic_cast<TFormEstados *>(m);
                ASSERT_TRUE(d);
                d->ListBoxEstados->setCurrentRow(1);
                d->BRecuperar->click();
            });
            w->MRecuperarEstadosAnteriores->trigger();
            ASSERT_TRUE(r.Hecha());
            ASSERT_EQ(ArchivoDatos, prog.Ruta(conservado));
        } else {
            ASSERT_TRUE(QFile::setPermissions(prog.Ruta(conservado),
                                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QByteArray antes;
        ASSERT_TRUE(plat::LeeArchivo(prog.Ruta(conservado), antes));
        QStringList quedan;
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QLatin1String(c.mensaje), plat::RespOk);
            RespuestaModal r([&](QWidget *m) {
                auto *d = dynamic_cast<TFormEstados *>(m);
                ASSERT_TRUE(d);
                // The state kept chosen: "Borrar" on its line is refused.
                QListWidget *lista = d->ListBoxEstados;
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                  lista->visualItemRect(lista->item(c.fila)).center());
                ASSERT_TRUE(d->BBorrar->isEnabled());
                QTest::mouseClick(todos ? d->BBorrartodos : d->BBorrar, Qt::LeftButton);
                quedan = Lineas(d);
                QTest::mouseClick(d->BCancelar, Qt::LeftButton);
            });
            w->MRecuperarEstadosAnteriores->trigger();
            ASSERT_TRUE(r.Hecha());
            EXPECT_FALSE(ui.Pendientes());
        }
        EXPECT_TRUE(Existe(conservado));
        EXPECT_EQ(Existe(otro), !todos);
        ASSERT_EQ(quedan.size(), todos ? 1 : 2);
        EXPECT_TRUE(quedan[todos ? 0 : c.fila].startsWith(QStringLiteral("0%1").arg(c.fila + 1)))
            << "still listed";
        QByteArray despues;
        ASSERT_TRUE(plat::LeeArchivo(prog.Ruta(conservado), despues));
        EXPECT_EQ(despues, antes) << "left as it was";
        for (const QString &z : {conservado, otro}) {
            QFile::setPermissions(prog.Ruta(z), QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(prog.Ruta(z));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Estados, EstadoConservado,
                         ::testing::Values(Conservado{"EnUso", 1,
                                                      "HORARIO.Z02 es el archivo de datos en uso: no se ha borrado."},
                                           Conservado{"SoloLectura", 0,
                                                      "HORARIO.Z01 es de solo lectura: no se ha borrado."}),
                         [](const ::testing::TestParamInfo<Conservado> &i) { return std::string(i.param.nombre); });

} // namespace
