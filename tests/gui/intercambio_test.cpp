// The interchange through its wizards and commands: a converter (a small
// script written by the test, setting the hand-shake key) started by a
// wizard with its arguments, waited for and ended; a converter that is
// missing reported; the choices that close at once, tell that the process
// is done, or wait; and a school exported, converted back by the test as a
// converter would, and imported into the model and the windows.

#include "support/impresion_qt.h"

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/disposiciones.h"
#include "core/error.h"
#include "core/intercambio.h"
#include "core/modelo.h"
#include "core/respaldo.h"
#include "core/tablas_datos.h"
#include "core/preferencias.h"
#include "dataentry/datos.h"
#include "dialogs/paragen.h"
#include "interchange/asistenteintercambio.h"
#include "interchange/transformador.h"
#include "platform/codepage.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "solution/soluc.h"

#include "support/gui/programa_abierto.h"
#include "support/restos_escritura.h"
#include "support/gui/ventanas.h"

#include <deque>
#include <set>
#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Writes an executable script standing in for a converter: it notes its
// arguments, its folder and its process id beside the program, writes
// `valor` under the hand-shake key (none: it never does) and keeps running
// (or ends, without `sigue`).
void EscribeTransformador(const QString &ruta, const QString &programa, std::optional<int> valor,
                          bool sigue = true)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QString s = "#!/bin/sh\n";
    s += "echo \"$1 $2\" > '" + programa + "/argumentos.txt'\n";
    s += "pwd > '" + programa + "/carpeta.txt'\n";
    s += "echo $$ > '" + programa + "/pid.txt'\n";
    if (valor)
        s += QString("sed -i 's/^Transformado=[-0-9]*/Transformado=%1/' '%2/Dartomel.ini'\n")
                 .arg(*valor)
                 .arg(programa);
    if (sigue) s += "exec sleep 60\n";
    f.write(s.toUtf8());
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString Lee(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool Vivo(const QString &pid)
{
    return !pid.isEmpty() && QFileInfo::exists("/proc/" + pid + "/cmdline") &&
           !Lee("/proc/" + pid + "/stat").contains(") Z ");
}

class Asistentes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::FijaInteraccion(&ui);
        plat::FijaDirActual(prog.Ruta());
    }
    void TearDown() override { plat::FijaInteraccion(nullptr); }
    QString Ini() const { return prog.Ruta("Dartomel.ini"); }
    int Bandera() const
    {
        return plat::ArchivoIni(Ini()).LeeEntero(u"Transformadores", u"Transformado", -99);
    }
    // Waits until the wizard has ended.
    static bool Termina(QDialog &d)
    {
        return EsperaQue([&] { return d.result() != 0; });
    }

    CarpetaPrograma prog;
    InteraccionGuionada ui;
};

TEST_F(Asistentes, AConverterIsStartedWithItsArgumentsWaitedForAndEnded)
{
    EscribeTransformador(prog.Ruta("TransZelvarDelphos"), prog.Ruta(), 1);
    plat::ArchivoIni(Ini()).Escribe(u"Transformadores", u"Transformado", u"7");
    TFormAsistenteImportarDatos d;
    TraduceForm(&d);
    // Shown, the choice writes 0: a flag left from before ends no wait.
    EXPECT_EQ(Bandera(), 0);
    EXPECT_EQ(d.Paso, 1);
    EXPECT_EQ(d.Elegido(), 0);
    EXPECT_TRUE(d.BAnterior->isHidden());
    d.show();
    GuardaCaptura(&d, "asistente_importar");
    d.Elige(4);
    d.BSiguiente->click();
    const QString ventana = TextoVentana(quintptr(d.winId()));
    EXPECT_EQ(d.Paso, 2);
    EXPECT_EQ(d.Tag, 4);
    EXPECT_TRUE(d.RadioGroup1->isHidden());
    EXPECT_TRUE(d.BSiguiente->isHidden());
    EXPECT_FALSE(d.BAnterior->isHidden());
    ASSERT_TRUE(Termina(d));
    EXPECT_EQ(d.result(), plat::RespOk);
    EXPECT_EQ(d.Tag, 4);
    EXPECT_EQ(Bandera(), 1);
    // Started with "exportar" and the wizard's window, in the current folder.
    EXPECT_EQ(Lee(prog.Ruta("argumentos.txt")), "exportar " + ventana);
    EXPECT_EQ(QDir(Lee(prog.Ruta("carpeta.txt"))), QDir(prog.Ruta()));
    // Still running after its signal: ended.
    EXPECT_FALSE(Vivo(Lee(prog.Ruta("pid.txt"))));
}

TEST_F(Asistentes, AConverterThatEndsIsSaidToHaveEndedOnlyWhenItLeftNoSignal)
{
    // Written and gone: the wait ends, and nothing says it ended unsignalled.
    EscribeTransformador(prog.Ruta("TransZelvarSaga"), prog.Ruta(), 1, false);
    {
        TFormAsistenteImportarDatos d;
        d.show();
        d.Elige(7);
        d.BSiguiente->click();
        ASSERT_TRUE(Termina(d));
        EXPECT_EQ(d.result(), plat::RespOk);
        EXPECT_FALSE(d.LEspera->text().contains("sin indicar")) << d.LEspera->text().toStdString();
    }
    // Gone without a word: said, and the wait goes on until Cerrar.
    EscribeTransformador(prog.Ruta("TransZelvarSaga"), prog.Ruta(), std::nullopt, false);
    TFormAsistenteImportarDatos d;
    d.show();
    d.Elige(7);
    d.BSiguiente->click();
    EXPECT_TRUE(EsperaQue([&] { return d.LEspera->text().contains("sin indicar"); }));
    EXPECT_TRUE(d.Esperando());
    d.BCerrar->click();
    EXPECT_EQ(d.Tag, -1);
}

TEST_F(Asistentes, AMissingConverterIsReportedAndTheChoiceShownAgain)
{
    ui.EsperaCaja("No se encuentra el programa de conversión TransZelvarSauce", plat::RespOk);
    TFormAsistenteImportarDatos d;
    d.Elige(8);
    d.BSiguiente->click();
    EXPECT_EQ(d.Paso, 1);
    EXPECT_FALSE(d.RadioGroup1->isHidden());
    EXPECT_FALSE(d.Esperando());
    EXPECT_EQ(d.result(), 0) << "the wizard stays open";
    const auto &vistas = ui.Vistas();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(vistas[0].texto.contains(QDir::toNativeSeparators(prog.Ruta()))) << "it says where to put it";
}

TEST_F(Asistentes, CerrarEndsTheWaitAndTheConverter)
{
    // "IES 2000" starts in its own folder and is imported however it ends.
    ASSERT_TRUE(QDir().mkpath(prog.Ruta("zelvaries")));
    EscribeTransformador(prog.Ruta("zelvaries/ZelvarIES.exe"), prog.Ruta(), std::nullopt);
    {
        TFormAsistenteImportarDatos d;
        d.show();
        d.Elige(kFuenteIES);
        d.BSiguiente->click();
        ASSERT_TRUE(d.Esperando());
        EXPECT_FALSE(d.LEspera->isHidden());
        GuardaCaptura(&d, "asistente_importar_espera");
        ASSERT_TRUE(EsperaQue([&] { return QFile::exists(prog.Ruta("pid.txt")); }));
        const QString pid = Lee(prog.Ruta("pid.txt"));
        EXPECT_TRUE(Vivo(pid));
        EXPECT_EQ(QDir(Lee(prog.Ruta("carpeta.txt"))), QDir(prog.Ruta("zelvaries")));
        // The converter has done all it does (it sleeps on) without the flag.
        ASSERT_TRUE(EsperaQue([&] { return Lee("/proc/" + pid + "/cmdline").startsWith("sleep"); }));
        Asienta();
        EXPECT_EQ(d.result(), 0) << "no flag, no end";
        d.BCerrar->click();
        EXPECT_EQ(d.result(), plat::RespCancelar);
        EXPECT_EQ(d.Tag, kFuenteIES);
        EXPECT_TRUE(d.EsperaCancelada);
        EXPECT_FALSE(Vivo(pid));
    }
    // Any other source closed while waiting imports nothing.
    TFormAsistenteImportarDatos d;
    d.Elige(19); // "Alborán": no converter, a wait for the flag
    d.BSiguiente->click();
    ASSERT_TRUE(d.Esperando());
    d.BCerrar->click();
    EXPECT_EQ(d.Tag, -1);
    EXPECT_FALSE(d.Esperando());
}

TEST_F(Asistentes, IES2000BesideTheProgramStartsInTheCurrentFolderWithoutItsOwn)
{
    EscribeTransformador(prog.Ruta("ZelvarIES"), prog.Ruta(), 1);
    ASSERT_FALSE(QFileInfo::exists(prog.Ruta("zelvaries")));
    TFormAsistenteImportarDatos d;
    d.Elige(kFuenteIES);
    d.BSiguiente->click();
    ASSERT_TRUE(Termina(d));
    EXPECT_EQ(d.Tag, kFuenteIES);
    EXPECT_EQ(QDir(Lee(prog.Ruta("carpeta.txt"))), QDir(prog.Ruta()));
    EXPECT_TRUE(ui.Vistas().empty()) << "started without a word";
}

TEST_F(Asistentes, AnteriorEndsTheConverterAndShowsTheChoiceAgain)
{
    EscribeTransformador(prog.Ruta("TransZelvarSeneca"), prog.Ruta(), std::nullopt);
    TFormAsistenteImportarDatos d;
    d.Elige(9);
    d.BSiguiente->click();
    ASSERT_TRUE(EsperaQue([&] { return QFile::exists(prog.Ruta("pid.txt")); }));
    const QString pid = Lee(prog.Ruta("pid.txt"));
    plat::ArchivoIni(Ini()).Escribe(u"Transformadores", u"Transformado", u"3");
    d.BAnterior->click();
    EXPECT_EQ(d.Paso, 1);
    EXPECT_FALSE(Vivo(pid));
    EXPECT_FALSE(d.Esperando());
    EXPECT_EQ(Bandera(), 0);
    EXPECT_EQ(d.result(), 0);
}

TEST_F(Asistentes, SourcesWithoutAConverterCloseAtOnceAndTheCatalogueStaysOnlyForTheFirst)
{
    const QString z = prog.Ruta("ZTEMP");
    ASSERT_TRUE(QDir().mkpath(z));
    auto catalogo = [&] {
        for (const char *n : {"MatIB.dbf", "MATIB.MDX"}) {
            QFile f(z + "/" + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    };
    for (int fuente : {0, 1, 2, 3, 20}) {
        SCOPED_TRACE(fuente);
        catalogo();
        TFormAsistenteImportarDatos d;
        d.Elige(fuente);
        d.BSiguiente->click();
        EXPECT_EQ(d.result(), plat::RespOk);
        EXPECT_EQ(d.Tag, fuente);
        EXPECT_EQ(QFile::exists(z + "/MatIB.dbf"), fuente == 0);
        EXPECT_EQ(QFile::exists(z + "/MATIB.MDX"), fuente == 0);
    }
}

// The catalogue's names standing as each of the look-alikes: the wizard
// deletes only a file of this user; anything else stays as it was.
TEST_F(Asistentes, TheCatalogueGoesOnlyWhenItIsAFileOfThisUser)
{
    const QString z = prog.Ruta("ZTEMP");
    ASSERT_TRUE(QDir().mkpath(z));
    FilasSinProbar filas;
    for (const Ocupante clase : kOcupantes) {
        const NombreOcupado dbf(z, QStringLiteral("MatIB.dbf"), clase), mdx(z, QStringLiteral("MATIB.MDX"), clase);
        if (!filas.Prueba(dbf)) continue;
        SCOPED_TRACE(dbf.Que());
        TFormAsistenteImportarDatos d;
        d.Elige(1);
        d.BSiguiente->click();
        EXPECT_EQ(d.result(), plat::RespOk);
        for (const NombreOcupado *o : {&dbf, &mdx}) {
            EXPECT_EQ(plat::HayEntrada(o->Ruta()), !o->EsPropio());
            EXPECT_TRUE(o->EsPropio() || o->Intacto());
            if (!o->EsPropio()) {
                ASSERT_TRUE(QFile::remove(o->Ruta()) || QDir().rmdir(o->Ruta()));
            }
        }
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST_F(Asistentes, TheExportWizardTellsTheProcessIsDoneOrWaitsForTheConverter)
{
    {
        TFormAsistenteExportar d;
        TraduceForm(&d);
        EXPECT_EQ(d.Elegido(), -1) << "no target chosen at first";
        d.show();
        GuardaCaptura(&d, "asistente_exportar");
        // The targets without a converter, and none chosen, which has
        // nothing to wait for: each closes after its message, none chosen
        // saying where the tables are.
        struct Caso
        {
            int destino; // -1: none chosen
            QString dice;
        };
        const QString exportadas = QDir::toNativeSeparators(CarpetaExport());
        for (const Caso &c :
             {Caso{0, "Proceso terminado"}, Caso{1, "Proceso terminado"}, Caso{2, "Proceso terminado"},
              Caso{15, "Proceso terminado"}, Caso{21, "Proceso terminado"}, Caso{-1, exportadas}}) {
            SCOPED_TRACE(c.destino);
            TFormAsistenteExportar e;
            ui.EsperaCaja(c.dice, plat::RespOk);
            if (c.destino >= 0) e.Elige(c.destino);
            e.BSiguiente->click();
            EXPECT_FALSE(e.Esperando());
            EXPECT_EQ(e.result(), plat::RespOk);
            EXPECT_FALSE(ui.Pendientes());
        }
        EXPECT_TRUE(ui.Vistas().back().texto.contains(QDir::toNativeSeparators(CarpetaZTemp())));
        // Alborán: a wait without a converter, until Cerrar.
        d.Elige(20);
        d.BSiguiente->click();
        EXPECT_TRUE(d.Esperando());
        EXPECT_EQ(d.result(), 0);
        GuardaCaptura(&d, "asistente_exportar_espera");
        d.BCerrar->click();
        EXPECT_EQ(d.result(), plat::RespCancelar);
    }
    EscribeTransformador(prog.Ruta("transzelvardelphos.EXE"), prog.Ruta(), 2);
    TFormAsistenteExportar d;
    d.Elige(3);
    d.BSiguiente->click();
    ASSERT_TRUE(Termina(d));
    EXPECT_EQ(d.result(), plat::RespOk);
    EXPECT_TRUE(Lee(prog.Ruta("argumentos.txt")).startsWith("importar "));
    EXPECT_FALSE(Vivo(Lee(prog.Ruta("pid.txt"))));
}

// A Dartomel.ini that cannot be written keeps what an earlier run left
// under the hand-shake key: each wizard names the file and starts no
// converter, so that a stale 1 never passes for the converter's answer.
TEST_F(Asistentes, AHandShakeKeyThatCannotBePutBackIsToldAndNoConverterStarts)
{
    EscribeTransformador(prog.Ruta("TransZelvarDelphos"), prog.Ruta(), 1);
    ASSERT_TRUE(plat::ArchivoIni(Ini()).Escribe(u"Transformadores", u"Transformado", u"1"));
    ASSERT_TRUE(QFile::setPermissions(Ini(), QFile::ReadOwner | QFile::ReadGroup));
    auto intenta = [&](AsistenteIntercambio &d, int opcion) {
        ui.EsperaCaja(QStringLiteral("Dartomel.ini"), plat::RespOk);
        d.show();
        d.Elige(opcion);
        d.BSiguiente->click();
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(d.Paso, 1) << "the choice is shown again";
        EXPECT_FALSE(d.Esperando());
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(QFile::exists(prog.Ruta("pid.txt"))) << "no converter started";
    };
    {
        TFormAsistenteImportarDatos d;
        intenta(d, 4);
    }
    {
        TFormAsistenteExportar d;
        intenta(d, 3);
    }
    EXPECT_EQ(Bandera(), 1);
}

// ------------------------------------------------------ the commands

// Answers the modal windows of a command one after another from inside their
// own loops; a window no answer was queued for is closed. Every window met
// is noted by its name.
class Modales
{
public:
    using Respuesta = std::function<void(QWidget *)>;
    Modales() = default;
    ~Modales() { EXPECT_TRUE(cola_.empty()) << "an expected window never showed"; }
    void Espera(Respuesta r) { cola_.push_back(std::move(r)); }
    QStringList vistas_;

private:
    std::deque<Respuesta> cola_;
    AtiendeModales atiende_{[this](QWidget *m) {
        vistas_ << m->objectName();
        if (cola_.empty()) {
            if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
            return true;
        }
        const Respuesta r = cola_.front();
        cola_.pop_front();
        r(m);
        return true;
    }};
};

class Intercambio : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        plat::FijaInteraccion(&ui);
        ui.PermiteOtras(true);
        w->resize(1100, 760);
        w->show();
    }
    void TearDown() override
    {
        ProgramaAbierto::TearDown();
        plat::FijaInteraccion(nullptr);
    }
    QString ZTemp() const { return prog.Ruta("ZTEMP"); }
    // The tables a management system's converter leaves in ZTEMP, with one
    // subject name, group, teacher, room and entry.
    void EscribeZTemp()
    {
        ASSERT_TRUE(QDir().mkpath(ZTemp()));
        const std::pair<const char *, const char *> tablas[] = {
            {"AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10"},
            {"GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1"},
            {"proft", "ABREV:c10 NOMBRE:c80 DEPART:c40"},
            {"AULAT", "ABREV:c10 NOMBRE:c80 EDIFICIO:c1"},
            {"ASIGT", "CASIG:c10 CPROF:c10 CGRUP:c10 CAULA:c10 HORAS:f SESIONES:c28"}};
        for (auto [tabla, campos] : tablas) {
            plat::CreaTabla(ZTemp(), tabla, CamposDeTexto(campos));
            plat::Tabla t(ZTemp(), tabla);
            t.Open();
            t.Append();
            for (const char *c : {"COD", "ABREV", "CASIG"})
                if (t.FindField(c)) t.FieldByName(c).SetAsString("MAT");
            t.Post();
        }
    }
    static QStringList Abreviaturas(const ProfRec *tabla, int n)
    {
        QStringList r;
        for (int i = 0; i < n; ++i)
            if (tabla[i].ID != IdVacio) r << plat::DesdeAnsiCampo(tabla[i].ABREV, sizeof tabla[i].ABREV);
        r.sort();
        return r;
    }
    static QStringList Nombres()
    {
        QStringList r;
        for (int i = 0; i < NNomAsg; ++i)
            if (ListaNomAsg[i].ID != IdVacio) r << plat::DesdeAnsiCampo(ListaNomAsg[i].ABREV, 11);
        r.sort();
        return r;
    }

    InteraccionGuionada ui;
};

TEST_F(Intercambio, ASchoolExportedAndConvertedBackIsImportedIntoTheModelAndTheWindows)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    const QString escuela = prog.Ruta("Escuela.dat");
    ASSERT_TRUE(EscribeDatos(escuela));
    ArchivoDatos = escuela;
    ASSERT_EQ(w->LeeDatos(), 1);
    w->MuestraDatosLeidos();
    ASSERT_TRUE(MarcoSoluc);
    ASSERT_TRUE(w->MExportar->isEnabled());
    EXPECT_EQ(w->MExportar->statusTip(), "Exporta datos y soluciones a archivos dbase");
    const QStringList nombres = Nombres();
    const QStringList profesores = Abreviaturas(ListaProf, NProf), grupos = Abreviaturas(ListaGrup, NGrup),
                      aulas = Abreviaturas(ListaAula, NAula);
    int sesiones = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        sesiones += Pila[s].Asig != IdVacio;
    ASSERT_GT(sesiones, 0);

    // The management system's name tables, empty: the export fills them.
    ASSERT_TRUE(QDir().mkpath(ZTemp()));
    for (auto [tabla, campos] : {std::pair{"AsigNomt", "NOMBRE:c80 COD:c10 CODLARGO:c10 ESTAREA:l"},
                                 {"GRUPOST", "ABREV:c10 TURNO:c1 NIVEL:c5 CURSO:c3 GRUPO:c1"},
                                 {"proft", "ABREV:c10 NOMBRE:c80 DEPART:c40"},
                                 {"AULAT", "ABREV:c10 NOMBRE:c80 EDIFICIO:c1"}})
        plat::CreaTabla(ZTemp(), tabla, CamposDeTexto(campos));
    {
        Modales m;
        m.Espera([](QWidget *v) {
            auto *d = qobject_cast<TFormAsistenteExportar *>(v);
            ASSERT_TRUE(d);
            d->Elige(0);
            d->BSiguiente->click();
        });
        ui.EsperaCaja("Proceso terminado", plat::RespOk);
        w->MExportar->trigger();
        EXPECT_EQ(m.vistas_, QStringList({"FormAsistenteExportar"}));
    }
    auto cuenta = [](const QString &carpeta, const char *tabla) {
        plat::Tabla t(carpeta, tabla);
        t.Open();
        return t.RecordCount();
    };
    EXPECT_EQ(cuenta(prog.Ruta("Export"), "Soluc"), sesiones);
    EXPECT_EQ(cuenta(ZTemp(), "SOLUC"), sesiones);
    EXPECT_EQ(cuenta(ZTemp(), "AsigNomt"), nombres.size());
    EXPECT_EQ(cuenta(ZTemp(), "proft"), profesores.size());
    EXPECT_EQ(DatosModificados, 0) << "the export changes nothing of the data set";

    // A converter would write the management system's subject entries; the
    // test writes them from the exported entries.
    plat::CreaTabla(ZTemp(), "ASIGT",
                    CamposDeTexto("CASIG:c10 CPROF:c10 CGRUP:c10 CAULA:c10 CTAREA:c10 HORAS:f SESIONES:c28"));
    int entradas = 0;
    {
        plat::Tabla asig(prog.Ruta("Export"), "Asig");
        asig.Open();
        plat::Tabla asigt(ZTemp(), "ASIGT");
        asigt.Open();
        for (asig.First(); !asig.Eof(); asig.Next(), ++entradas) {
            asigt.Append();
            for (auto [de, a] : {std::pair{"ASIG", "CASIG"},
                                 {"PROF", "CPROF"},
                                 {"GRUP", "CGRUP"},
                                 {"AULA0", "CAULA"},
                                 {"SESI", "SESIONES"},
                                 {"NHORAS", "HORAS"}})
                asigt.FieldByName(a).SetAsString(asig.FieldByName(de).AsString());
            // A management system names the teacher of every entry.
            if (asigt.FieldByName("CPROF").AsString() == "*")
                asigt.FieldByName("CPROF").SetAsString(profesores[0]);
            asigt.Post();
        }
    }
    ASSERT_GT(entradas, 0);

    // Imported from the first source: the data set replaced.
    DatosModificados = 0;
    {
        Modales m;
        m.Espera([](QWidget *v) {
            auto *d = qobject_cast<TFormAsistenteImportarDatos *>(v);
            ASSERT_TRUE(d);
            d->Elige(0);
            d->BSiguiente->click();
        });
        m.Espera([](QWidget *v) {
            EXPECT_EQ(v->objectName(), "FormParaGen");
            static_cast<QDialog *>(v)->reject();
        });
        w->MImportarDatos->trigger();
        EXPECT_EQ(m.vistas_.value(0), "FormAsistenteImportarDatos");
        EXPECT_EQ(m.vistas_.value(1), "FormParaGen");
    }
    EXPECT_EQ(Nombres(), nombres);
    EXPECT_EQ(Abreviaturas(ListaProf, NProf), profesores);
    EXPECT_EQ(Abreviaturas(ListaGrup, NGrup), grupos);
    EXPECT_EQ(Abreviaturas(ListaAula, NAula), aulas);
    int enMemoria = 0;
    for (int i = 0; i < NAsig; ++i)
        enMemoria += RegAsig(i)->ID != IdVacio;
    EXPECT_EQ(enMemoria, entradas);
    EXPECT_EQ(NoNuevosNombres, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(QFileInfo(ArchivoDatos).fileName(), "anonimo.dat");
    EXPECT_TRUE(w->windowTitle().endsWith("anonimo"));
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    // The windows: the data-entry window over the imported tables, a new
    // solution with every session unplaced.
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(DataMod->TablaProf.RecordCount(), Abreviaturas(ListaProf, NProf).size());
    for (const LineaError &e : LeeErrores())
        if (e.LINEA >= 0) ADD_FAILURE() << e.TEXTO.toStdString();
    ASSERT_TRUE(MarcoSoluc);
    EXPECT_EQ(SolucionDesdeCero, 1);
    int colocadas = 0, nuevas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        nuevas += Pila[s].Asig != IdVacio;
        colocadas += Pila[s].Asig != IdVacio && Pila[s].Inicio >= 0;
    }
    EXPECT_GT(nuevas, 0);
    EXPECT_EQ(colocadas, 0);
    Asienta();
    GuardaCaptura(w.get(), "importado");
}

// What the exchange tables carry of a data set, record by record, each
// line a record or a count, so that two data sets compare as texts.
QStringList Contenido()
{
    QStringList r;
    auto texto = [](const char *c, std::size_t n) { return plat::DesdeAnsiCampo(c, n); };
    const int celdas = NDias * NHoras * 2;
    for (int i = 0; i < NNomAsg; ++i) {
        const NomAsgRec &x = ListaNomAsg[i];
        if (x.ID == IdVacio) continue;
        r << QStringLiteral("nombre %1|%2|%3|%4")
                 .arg(texto(x.ABREV, sizeof x.ABREV), texto(x.ABREV8, sizeof x.ABREV8),
                      texto(x.NOMBRE, sizeof x.NOMBRE))
                 .arg(x.POND);
    }
    auto recursos = [&](const char *tipo, const ProfRec *l, int n, auto otros) {
        for (int i = 0; i < n; ++i) {
            const ProfRec &x = l[i];
            if (x.ID == IdVacio) continue;
            r << QLatin1String(tipo) + QLatin1Char(' ') + texto(x.ABREV, sizeof x.ABREV) + QLatin1Char('|') +
                     otros(x) + QLatin1Char('|') + QString::fromLatin1(x.CUAD, celdas) + QLatin1Char('|') +
                     QString::fromStdString(PrefATexto(x.PREF));
        }
    };
    recursos("profesor", ListaProf, NProf, [&](const ProfRec &x) {
        return texto(x.NOMBRE, sizeof x.NOMBRE) + QLatin1Char('|') + texto(x.DEPART, sizeof x.DEPART) +
               QStringLiteral("|%1|%2").arg(x.MAXHDIA).arg(x.MINHDIA);
    });
    recursos("grupo", ListaGrup, NGrup, [&](const ProfRec &p) {
        const GrupRec &x = reinterpret_cast<const GrupRec &>(p);
        return QStringList{texto(x.TURNO, sizeof x.TURNO), texto(x.NIVEL, sizeof x.NIVEL),
                           texto(x.CURSO, sizeof x.CURSO), texto(x.GRUPO, sizeof x.GRUPO),
                           texto(x.TUTOR, sizeof x.TUTOR), QString::number(x.MAXALUM)}
            .join(QLatin1Char('|'));
    });
    recursos("aula", ListaAula, NAula, [&](const ProfRec &p) {
        const AulaRec &x = reinterpret_cast<const AulaRec &>(p);
        return texto(x.NOMBRE, sizeof x.NOMBRE) + QLatin1Char('|') + texto(x.EDIFICIO, sizeof x.EDIFICIO) +
               QStringLiteral("|%1").arg(x.MAXALUM);
    });
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &x = ListaAsig[i];
        if (x.ID == IdVacio) continue;
        QStringList f;
        for (const auto &c : {x.ASIG, x.GRUP, x.PROF, x.AULA[0], x.AULA[1], x.AULA[2], x.AULA[3], x.AULA[4],
                              x.ACTIV})
            f << texto(c, 11);
        f << texto(x.NHORAS, sizeof x.NHORAS) << texto(x.SESI, sizeof x.SESI)
          << texto(&x.TIPO, 1).trimmed() // a blank type is no type
          << texto(x.SESICON, sizeof x.SESICON) << texto(&x.EDIFICIO, 1)
          << QStringLiteral("%1 %2 %3 %4").arg(x.NCON).arg(x.NCONFLEX).arg(x.NIVELCON).arg(x.NALUM)
          << QString::fromLatin1(x.CUAD, celdas) << QString::fromStdString(PrefATexto(x.PREF));
        r << QStringLiteral("entrada ") + f.join(QLatin1Char('|'));
    }
    std::set<int> conexiones;
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID != IdVacio)
            for (int c : {ListaAsig[i].NCON, ListaAsig[i].NCONFLEX})
                if (c >= 1 && c < kMaxConex) conexiones.insert(c);
    r << QStringLiteral("conexiones %1").arg(conexiones.size());
    r.sort();
    return r;
}

int PoolsConProfesores()
{
    int n = 0;
    for (int i = 0; i < NAsigProf; ++i)
        n += ListaAsigProf[i].ID == i && ListaAsigProf[i].PR[0][0] != '\0';
    return n;
}

int SesionesColocadas()
{
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        n += Pila[s].Asig >= 0 && Pila[s].Asig < MaxAsig && Pila[s].Inicio >= 0;
    return n;
}

// The import wizard's choice of source and Siguiente, clicked.
void EligeFuente(QWidget *v, int fuente)
{
    auto *d = qobject_cast<TFormAsistenteImportarDatos *>(v);
    ASSERT_TRUE(d);
    auto *boton = d->findChild<QRadioButton *>(QStringLiteral("RadioGroup1_%1").arg(fuente));
    ASSERT_TRUE(boton);
    QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(5, boton->height() / 2));
    ASSERT_EQ(d->Elegido(), fuente);
    QTest::mouseClick(d->BSiguiente, Qt::LeftButton);
}

// The road back of an export, as the help and docs/archivos.md give it:
// "Exportar" with "Archivos de intercambio Dartomel", every file of Export
// copied into Import by a plain copy that replaces the files of the same
// names, then "Importar Datos" from "(año 2001 y anteriores)": of "school"
// everything the exchange tables carry comes back. They carry the subject
// names, groups, teachers, rooms and subject entries with their
// connections, availability grids and preferences; they carry no teacher
// pools (no table holds them) and no placed sessions (the export writes
// them, no import reads them).
TEST_F(Intercambio, ASchoolExportedCopiedIntoImportAndImportedInTheOldFormatComesBack)
{
    escuela::GeneraEscuela(escuela::Perfil::Escuela, 1);
    ArchivoDatos = prog.Ruta("Escuela.dat");
    ASSERT_TRUE(EscribeDatos(ArchivoDatos));
    ASSERT_EQ(w->LeeDatos(), 1);
    w->MuestraDatosLeidos();
    const QStringList antes = Contenido();
    ASSERT_GT(PoolsConProfesores(), 0);
    ASSERT_GT(SesionesColocadas(), 0);

    {
        Modales m;
        m.Espera([](QWidget *v) {
            auto *d = qobject_cast<TFormAsistenteExportar *>(v);
            ASSERT_TRUE(d);
            d->Elige(0);
            QTest::mouseClick(d->BSiguiente, Qt::LeftButton);
        });
        ui.EsperaCaja("Proceso terminado", plat::RespOk);
        w->MExportar->trigger();
    }

    // The current Dartomel source reads ZTEMP, where the export wrote only
    // the solution: nothing to import there, and the data set stays.
    ui.EsperaCaja(QStringLiteral("No hay datos que importar: en la carpeta"), plat::RespOk);
    {
        Modales m;
        m.Espera([](QWidget *v) { EligeFuente(v, 0); });
        w->MImportarDatos->trigger();
        EXPECT_EQ(m.vistas_, QStringList({"FormAsistenteImportarDatos"}));
    }
    EXPECT_EQ(Contenido(), antes);

    // The user's copy: the export writes the names the templates of Import
    // have, so the copy replaces each of them.
    const QStringList exportadas = QDir(prog.Ruta("Export")).entryList(QDir::Files);
    for (const QString &t : exportadas)
        EXPECT_TRUE(QFileInfo::exists(prog.Ruta("Import/" + t)) || t.startsWith("Soluc")) << t.toStdString();
    QProcess p;
    p.setWorkingDirectory(prog.Ruta());
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cp -f Export/* Import/")});
    ASSERT_TRUE(p.waitForFinished(5 * kEsperaMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    {
        Modales m;
        m.Espera([](QWidget *v) { EligeFuente(v, 1); });
        m.Espera([](QWidget *v) {
            auto *d = qobject_cast<TFormParaGen *>(v);
            ASSERT_TRUE(d);
            QTest::mouseClick(d->BOK, Qt::LeftButton);
        });
        w->MImportarDatos->trigger();
        EXPECT_EQ(m.vistas_, QStringList({"FormAsistenteImportarDatos", "FormParaGen"}));
    }
    ASSERT_TRUE(MarcoDatos);
    EXPECT_EQ(QFileInfo(ArchivoDatos).fileName(), "anonimo.dat");
    const QStringList despues = Contenido();
    EXPECT_EQ(despues.size(), antes.size());
    QStringList faltan, sobran;
    for (const QString &x : antes)
        if (!despues.contains(x)) faltan << x;
    for (const QString &x : despues)
        if (!antes.contains(x)) sobran << x;
    EXPECT_TRUE(faltan.isEmpty() && sobran.isEmpty())
        << "lost:\n" << faltan.mid(0, 8).join('\n').toStdString() << "\nfound instead:\n"
        << sobran.mid(0, 8).join('\n').toStdString();
    EXPECT_EQ(PoolsConProfesores(), 0) << "no exchange table holds the teacher pools";
    EXPECT_EQ(SesionesColocadas(), 0) << "no import reads the placed sessions";
    GuardaCaptura(w.get(), "importado_de_exportado");
}

// An import whose source holds nothing it can read says so before the
// general parameters, and the data set that was open comes back as it was;
// so it does when the user imports nothing of a source that lacks tables.
TEST_F(Intercambio, AnImportFromAnEmptyFolderOrATableLackingAFieldSaysSoAndChangesNothing)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    ArchivoDatos = prog.Ruta("Escuela.dat");
    ASSERT_TRUE(EscribeDatos(ArchivoDatos));
    ASSERT_EQ(w->LeeDatos(), 1);
    w->MuestraDatosLeidos();
    const QString archivo = ArchivoDatos;
    const QByteArray datos = SerializaDatos();
    const int colocadas = SesionesColocadas();

    // The import's own tables: one with rows, its teachers without MAXHDIA.
    const QString imp = prog.Ruta("Import");
    ASSERT_TRUE(plat::BorraTabla(imp, "Prof"));
    plat::CreaTabla(imp, "PROF.DBF", CamposDeTexto("ABREV:c10 NOMBRE:c80 DEPART:c40 MINHDIA:s PREF:c80"));
    {
        plat::Tabla t(imp, "Prof");
        t.Open();
        t.Append();
        t.FieldByName("ABREV").SetAsString("P1");
        t.Post();
    }

    // Then ZTEMP with its subject names only: asked whether to import them
    // alone, and not.
    struct Caso
    {
        int fuente;
        const char *dice;
        int respuesta;
        std::function<void()> prepara;
    };
    const Caso casos[] = {
        {0, "No hay datos que importar: en la carpeta", plat::RespOk, {}},
        {1, "La tabla PROF no tiene el campo MAXHDIA.", plat::RespOk, {}},
        {0, "faltan o están vacías las tablas GRUPOST, proft, AULAT, ASIGT", plat::RespNo, [this] {
             ASSERT_TRUE(QDir().mkpath(ZTemp()));
             plat::CreaTabla(ZTemp(), "AsigNomt", CamposDeTexto("NOMBRE:c80 COD:c10 CODLARGO:c10"));
             plat::Tabla t(ZTemp(), "AsigNomt");
             t.Open();
             t.Append();
             t.FieldByName("COD").SetAsString("MAT");
             t.Post();
         }}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dice);
        if (c.prepara) c.prepara();
        ui.EsperaCaja(QString::fromUtf8(c.dice), c.respuesta);
        {
            Modales m;
            m.Espera([&](QWidget *v) { EligeFuente(v, c.fuente); });
            w->MImportarDatos->trigger();
            EXPECT_EQ(m.vistas_, QStringList({"FormAsistenteImportarDatos"})) << "no general parameters asked";
        }
        EXPECT_FALSE(ui.Pendientes());
        if (c.respuesta == plat::RespOk) {
            EXPECT_TRUE(ui.Vistas().back().texto.contains(QStringLiteral("No se ha cambiado nada")));
        }
        EXPECT_EQ(ArchivoDatos, archivo);
        EXPECT_TRUE(SerializaDatos() == datos) << "the data set as it was";
        EXPECT_EQ(SesionesColocadas(), colocadas);
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_TRUE(MarcoDatos);
        EXPECT_TRUE(MarcoSoluc);
        EXPECT_EQ(w->MenuActual(), w->MenuDatos);
    }
    plat::Tabla t(imp, "Prof");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1) << "the import's tables as they were";
}

TEST_F(Intercambio, ClosingTheImportWizardLeavesNoDataSetToSave)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 2);
    ArchivoDatos = prog.Ruta("Escuela.dat");
    ASSERT_TRUE(EscribeDatos(ArchivoDatos));
    ASSERT_EQ(w->LeeDatos(), 1);
    w->MuestraDatosLeidos();
    DatosModificados = 1;
    // Asked first; Cancel changes nothing.
    ui.EsperaCaja("ha sido modificado", plat::RespCancelar);
    w->MImportarDatos->trigger();
    EXPECT_TRUE(MarcoDatos);
    EXPECT_GT(NGrup, 0);
    EXPECT_EQ(w->MenuActual(), w->MenuDatos);

    ui.EsperaCaja("ha sido modificado", plat::RespNo);
    {
        Modales m; // the wizard closed
        w->MImportarDatos->trigger();
        EXPECT_EQ(m.vistas_, QStringList({"FormAsistenteImportarDatos"}));
    }
    EXPECT_FALSE(MarcoDatos);
    EXPECT_FALSE(MarcoSoluc);
    EXPECT_EQ(NGrup, 0);
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_TRUE(ArchivoDatos.isEmpty());
    EXPECT_EQ(w->MenuActual(), w->MenuInicio);
    EXPECT_FALSE(w->PanelSBGuardar->isVisible());

    // A converter that left nothing: said, and no data set either.
    ui.EsperaCaja("no ha dejado datos", plat::RespOk);
    EscribeTransformador(prog.Ruta("TransZelvarRayuela"), prog.Ruta(), -1);
    {
        Modales m;
        m.Espera([](QWidget *v) {
            auto *d = qobject_cast<TFormAsistenteImportarDatos *>(v);
            ASSERT_TRUE(d);
            d->Elige(11);
            d->BSiguiente->click();
        });
        w->MImportarDatos0->trigger();
    }
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(w->MenuActual(), w->MenuInicio);
}

TEST_F(Intercambio, NoAutosaveWritesTheEmptiedModelWhileTheWizardAndTheParametersAreOpen)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 3);
    EscribeZTemp();
    ArchivoDatos = prog.Ruta("Escuela.dat");
    ASSERT_TRUE(EscribeDatos(ArchivoDatos));
    ASSERT_EQ(w->LeeDatos(), 1);
    w->MuestraDatosLeidos();
    DatosModificados = 0;
    // The backup of the work done so far.
    const QString respaldo = ArchivoRespaldo();
    ASSERT_TRUE(QFile::copy(ArchivoDatos, respaldo));
    const QByteArray antes = [&] {
        QFile f(respaldo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The interval of the autosave long past: the next idle tick would write.
    auto tic = [&] {
        w->RelojRespaldo->UltimoRespaldo = 0;
        w->RelojRespaldo->UltimoTic = 0;
        return CompruebaRespaldo(*w->RelojRespaldo, false);
    };
    {
        Modales m;
        m.Espera([&](QWidget *v) {
            auto *d = qobject_cast<TFormAsistenteImportarDatos *>(v);
            ASSERT_TRUE(d);
            EXPECT_EQ(tic(), 0) << "the model is empty while the wizard waits";
            d->Elige(0);
            d->BSiguiente->click();
        });
        m.Espera([&](QWidget *v) {
            EXPECT_EQ(v->objectName(), "FormParaGen");
            EXPECT_EQ(tic(), 0) << "nor while the general parameters are asked";
            static_cast<QDialog *>(v)->reject();
        });
        w->MImportarDatos->trigger();
    }
    QFile f(respaldo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == antes) << "the backup was written over";
}

} // namespace
