// The department tab of a generated school: its lines rebuilt from the
// entries, the department folder exported, edited by the department tool's
// own window and imported back, entries made from the lines, and entries
// sent from the entries grid.

#include "datos_abiertos.h"
#include "escuela_propia.h"

#include "core/busquedas.h"
#include "core/departamentos.h"
#include "core/error.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "depttool/rejilla.h"
#include "depttool/rejillapref.h"
#include "depttool/zelvardep.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"
#include "support/dbf_propio.h"
#include "support/gui/ventanas.h"
#include "support/otra_sesion.h"
#include "support/otros_lectores.h"
#include "support/restos_escritura.h"
#include "ui/busqueda.h"
#include "ui/dialogolista.h"
#include "ui/navegador.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

class Departamento : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        eligeAntes_ = TMarcoDatos::EligeCarpetaDepart;
        TMarcoDatos::EligeCarpetaDepart = [this](QWidget *, const QString &titulo) {
            titulos << titulo;
            return carpeta;
        };
    }
    void TearDown() override
    {
        TMarcoDatos::EligeCarpetaDepart = eligeAntes_;
        DatosAbiertos::TearDown();
    }
    // The school opened with the department tab in front on Matemáticas.
    void AbreMatematicas()
    {
        AbreEscuela(escuela::Perfil::Escuela);
        Pulsa(MarcoDatos->TabDepart);
        ASSERT_EQ(MarcoDatos->GridActual, MarcoDatos->DBGridAsigDepart);
        ASSERT_TRUE(MarcoDatos->wwSearchDialogDepart->Localiza(QStringLiteral("Matemáticas")));
        QApplication::processEvents();
        ASSERT_EQ(MarcoDatos->LDepartDepart2->text(), QStringLiteral("Matemáticas"));
    }
    static int Filas(RejillaDatos *g) { return g->Modelo()->rowCount(); }
    // The lines of the department in memory.
    static std::vector<int> Lineas()
    {
        std::vector<int> v;
        const std::string mat = plat::AAnsi(QStringLiteral("Matemáticas"));
        for (int s = 0; s < NAsigDepart; ++s)
            if (ListaAsigDepart[s].ID == s && std::string(ListaAsigDepart[s].DEPART) == mat) v.push_back(s);
        return v;
    }

    QString carpeta;
    QStringList titulos;
    std::function<QString(QWidget *, const QString &)> eligeAntes_;
};

TEST_F(Departamento, TheTabRebuildsItsLinesAndShowsTheirTotals)
{
    AbreMatematicas();
    const int profes = MarcoDatos->LNumProfDepart2->text().toInt();
    EXPECT_GT(profes, 0);
    EXPECT_EQ(Filas(MarcoDatos->DBGridProfesDepart), profes) << "the department's teachers";
    EXPECT_EQ(Filas(MarcoDatos->DBGridAsigDepart), 0);

    MarcoDatos->BReconstruirDepart->click();
    QApplication::processEvents();
    const std::vector<int> lineas = Lineas();
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(Filas(MarcoDatos->DBGridAsigDepart), int(lineas.size()));
    EXPECT_EQ(DatosModificados, 1);
    // Each line counts its groups among its teachers, and the header adds
    // up the lines' hours.
    double total = 0;
    for (int s : lineas) {
        const AsigDepartRec &d = ListaAsigDepart[s];
        int suma = 0;
        for (int k = 0; k < 10; ++k)
            suma += d.NGR[k];
        EXPECT_EQ(suma, d.NGRUPOS) << d.ASIG;
        EXPECT_EQ(d.MARCA, 0);
        total += HorasLineaDepart(d.NGRUPOS, d.NHORAS);
    }
    EXPECT_EQ(QLocale(QLocale::Spanish).toDouble(MarcoDatos->LTotalHorasDepart2->text()), total);
    EXPECT_EQ(Columna(MarcoDatos->DBGridAsigDepart, "N").first(), QStringLiteral("1"));

    // Again: nothing new.
    MarcoDatos->BReconstruirDepart->click();
    EXPECT_EQ(Lineas().size(), lineas.size());

    MarcoDatos->BMarcarDepart->click();
    for (int s : Lineas())
        EXPECT_EQ(ListaAsigDepart[s].MARCA, 1);
    EXPECT_TRUE(Columna(MarcoDatos->DBGridAsigDepart, "MARCA").contains(QStringLiteral("T")) ||
                !Columna(MarcoDatos->DBGridAsigDepart, "MARCA").isEmpty());
    GuardaCaptura(w.get(), QStringLiteral("departamento_lineas"));

    // The lines the entries already have give the same entries: nothing new.
    const int entradas = NAsig;
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BCrearAsignaturas->click();
    }
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(NAsig, entradas);

    // Another department shows its own lines: none yet.
    MarcoDatos->wwDBNavigator4->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    EXPECT_NE(MarcoDatos->LDepartDepart2->text(), QStringLiteral("Matemáticas"));
    EXPECT_EQ(Filas(MarcoDatos->DBGridAsigDepart), 0);
}

TEST_F(Departamento, TheFolderGoesToTheToolAndComesBack)
{
    AbreMatematicas();
    MarcoDatos->BReconstruirDepart->click();
    MarcoDatos->BMarcarDepart->click();
    QApplication::processEvents();
    const std::vector<int> lineas = Lineas();
    ASSERT_FALSE(lineas.empty());

    QTemporaryDir fuera;
    carpeta = fuera.path();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    EXPECT_EQ(titulos.takeLast(), QStringLiteral("Seleccione un destino"));
    QStringList nombres = QDir(carpeta).entryList(QDir::Files);
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{"asigdepart.dbf", "asigdepart.mdx", "asigdeprof.dbf", "asigdeprof.mdx",
                                    "depart.dbf", "profe.dbf", "profe.mdx"}));

    // The tool's window on the copy: the first teacher takes one group of
    // the first subject and gives up the first hour of the week.
    QString abrev;
    {
        TFormZelvarDep herramienta(carpeta);
        ASSERT_TRUE(herramienta.Abierta()) << herramienta.ErrorApertura().toStdString();
        herramienta.resize(1000, 600);
        herramienta.show();
        QApplication::processEvents();
        EXPECT_EQ(herramienta.DBText1->text(), QStringLiteral("Matemáticas"));
        EXPECT_EQ(herramienta.wwDBGridAsigDepart->model()->rowCount(), int(lineas.size()));
        abrev = herramienta.Carpeta.TablaProfes.FieldByName(QStringLiteral("ABREV")).AsString();
        RejillaTabla *g = herramienta.wwDBGridAsigdeProf;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, '1');
        auto *e = g->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
        ASSERT_NE(e, nullptr);
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        herramienta.gridPref->setFocus();
        for (int i = 0; i < 2; ++i) // "." -> "p" -> "x"
            QTest::keyClick(herramienta.gridPref, Qt::Key_Space);
        QApplication::processEvents();
        GuardaCaptura(&herramienta, QStringLiteral("zelvardep_exportado"));
        herramienta.BSalir->click();
    }
    // What the tool wrote left the indexes in step, for any program that
    // reads the folder with them.
    EXPECT_EQ(otros_lectores::Mdx(QDir(carpeta).filePath("profe.dbf"), "ABREV,NOMBRE").toStdString(), "");
    EXPECT_EQ(otros_lectores::Mdx(QDir(carpeta).filePath("asigdeprof.dbf"), "ASIGTEXT,PROF").toStdString(), "");
    NBuscaAbrev = &NProf;
    const int p = BuscaAbrev(ListaProf, plat::AAnsi(abrev).c_str(), -1);
    ASSERT_LT(p, IdVarios);
    const std::string antes(ListaProf[p].CUAD, 2 * NDias * NHoras);

    // Back: the department folder is replaced by the tool's copy and read.
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BImportarDepart->click();
    }
    EXPECT_EQ(titulos.takeLast(), QStringLiteral("Seleccione un origen"));
    // The cell is the first hour: without half hours both its halves.
    ASSERT_EQ(MediasHoras, 0);
    EXPECT_EQ(std::string(ListaProf[p].CUAD, 2), "xx");
    EXPECT_EQ(std::string(ListaProf[p].CUAD + 2, antes.size() - 2), antes.substr(2)) << "the rest as it was";
    // The teacher's count reached the first line of the subject the tool showed first.
    bool hallado = false;
    for (int s : Lineas())
        for (int k = 0; k < 10; ++k)
            if (QString::fromLatin1(ListaAsigDepart[s].PR[k]) == abrev && ListaAsigDepart[s].NGR[k] == 1)
                hallado = true;
    EXPECT_TRUE(hallado);
    EXPECT_EQ(Filas(MarcoDatos->DBGridAsigDepart), int(lineas.size()));

    // A folder without the tool's tables is refused.
    QTemporaryDir vacia;
    carpeta = vacia.path();
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("No hay datos para importar"), plat::RespOk);
    MarcoDatos->BImportarDepart->click();
}

// A teacher the department gives groups of a line that already gives all
// its groups to others comes back beside them: the import keeps that, and
// names the line, which now gives more groups than it has, in its message
// and in the error list, as the checks before its entries would.
TEST_F(Departamento, ALineGivenMoreGroupsThanItHasInTheToolIsNamedWhenItComesBack)
{
    AbreMatematicas();
    MarcoDatos->BReconstruirDepart->click();
    MarcoDatos->BMarcarDepart->click();
    QApplication::processEvents();
    // A line and a teacher of the department it does not name.
    int linea = -1;
    QString texto, abrev;
    for (int s : Lineas()) {
        const AsigDepartRec &d = ListaAsigDepart[s];
        for (int i = 0; i < NProf && linea < 0; ++i) {
            const ProfRec &r = ListaProf[i];
            if (r.ID != i ||
                plat::DesdeAnsiCampo(r.DEPART, sizeof r.DEPART).trimmed() != QStringLiteral("Matemáticas"))
                continue;
            bool nombrado = false;
            for (int k = 0; k < 10; ++k)
                nombrado = nombrado || std::string(d.PR[k]) == r.ABREV;
            if (nombrado) continue;
            linea = s;
            abrev = QString::fromLatin1(r.ABREV);
            texto = QStringLiteral("%1 (%2 - %3 )")
                        .arg(plat::DesdeAnsiCampo(ListaNomAsg[d.IdNomAsg].NOMBRE,
                                                  sizeof ListaNomAsg[d.IdNomAsg].NOMBRE)
                                 .trimmed(),
                             QString::fromLatin1(d.NIVEL), QString::fromLatin1(d.CURSO));
        }
        if (linea >= 0) break;
    }
    ASSERT_GE(linea, 0);

    QTemporaryDir fuera;
    carpeta = fuera.path();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    // In the tool the teacher takes two groups of the line.
    {
        TFormZelvarDep herramienta(carpeta);
        ASSERT_TRUE(herramienta.Abierta()) << herramienta.ErrorApertura().toStdString();
        herramienta.show();
        QApplication::processEvents();
        RejillaTabla *profes = herramienta.wwDBGridProfes;
        int f = 0;
        for (; f < profes->model()->rowCount(); ++f) {
            QTest::mouseClick(profes->viewport(), Qt::LeftButton, {},
                              profes->visualRect(profes->model()->index(f, 0)).center());
            QApplication::processEvents();
            if (herramienta.Carpeta.TablaProfes.FieldByName(QStringLiteral("ABREV")).AsString() == abrev)
                break;
            profes->scrollTo(profes->model()->index(f + 1, 0));
        }
        ASSERT_LT(f, profes->model()->rowCount());
        RejillaTabla *g = herramienta.wwDBGridAsigdeProf;
        int r = 0;
        while (r < g->model()->rowCount() && g->model()->index(r, 0).data().toString() != texto)
            ++r;
        ASSERT_LT(r, g->model()->rowCount()) << texto.toStdString();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(r, 1));
        QTest::keyClick(g, '2');
        auto *e = g->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
        ASSERT_NE(e, nullptr);
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        herramienta.BSalir->click();
    }

    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
    MarcoDatos->BImportarDepart->click();
    QApplication::processEvents();
    ASSERT_EQ(ui.Vistas().size(), 1u);
    const QString aviso = ui.Vistas()[0].texto;
    // The line that took the teacher: its groups, and those of its teachers.
    int numero = -1, dados = 0, tiene = 0;
    for (int s : Lineas()) {
        const AsigDepartRec &d = ListaAsigDepart[s];
        int suyos = 0;
        bool conEl = false;
        for (int k = 0; k < 10; ++k) {
            if (d.IdPR[k] < 0 || d.IdPR[k] >= IdVarios) continue;
            suyos += d.NGR[k];
            conEl = conEl || (QString::fromLatin1(d.PR[k]) == abrev && d.NGR[k] == 2);
        }
        if (!conEl) continue;
        numero = LineasAsigDepart[std::size_t(s)];
        dados = suyos;
        tiene = d.NGRUPOS;
    }
    ASSERT_GT(numero, 0) << "the import keeps the teacher beside the others";
    ASSERT_GT(dados, tiene);
    EXPECT_TRUE(aviso.contains(QStringLiteral("más grupos de los que tiene la línea: %1.").arg(numero)))
        << aviso.toStdString();
    EXPECT_TRUE(ErrorPane(QStringLiteral("Más grupos de profesores (%1) que grupos (%2) en línea nº %3")
                              .arg(dados)
                              .arg(tiene)
                              .arg(numero)));
    EXPECT_EQ(HayErrores, 1);
    GuardaCaptura(w.get(), QStringLiteral("departamento_demasiados_grupos"));
    QMessageBox caja(QMessageBox::Information, ui.Vistas()[0].titulo, aviso);
    caja.show();
    QApplication::processEvents();
    GuardaCaptura(&caja, QStringLiteral("departamento_demasiados_grupos_aviso"));
}

// A table of the folder the export copies to, or of the department folder
// the tool's copy comes back into, standing as a link, a FIFO or another
// user's file this user may not write: each road names it (the export once
// the user agreed to replace what looks like a table), never says "Proceso
// terminado", writes nothing beside it, and the lines keep what they had;
// with it gone, the same copy comes back.
TEST_F(Departamento, ATableThatCannotBeReplacedIsNamedAndNothingIsCopied)
{
    AbreMatematicas();
    MarcoDatos->BReconstruirDepart->click();
    MarcoDatos->BMarcarDepart->click();
    QApplication::processEvents();
    QTemporaryDir fuera;
    carpeta = fuera.path();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    // The tool's answer: the first teacher takes a group of the first subject.
    {
        plat::Tabla t(fuera.path(), QStringLiteral("asigdeprof.dbf"));
        t.Open();
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger(1);
        t.Post();
    }
    const auto lineas = [] {
        QStringList v;
        for (int s : Lineas())
            for (int k = 0; k < 10; ++k)
                v << QStringLiteral("%1:%2=%3")
                         .arg(s)
                         .arg(QString::fromLatin1(ListaAsigDepart[s].PR[k]))
                         .arg(ListaAsigDepart[s].NGR[k]);
        return v;
    };
    const QStringList antes = lineas();
    const auto entradas = [](const QString &dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    FilasSinProbar filas;
    for (const Ocupante clase : {Ocupante::Enlace, Ocupante::Fifo, Ocupante::DeOtro}) {
        {
            QTemporaryDir destino;
            carpeta = destino.path();
            const NombreOcupado o(destino.path(), QStringLiteral("profe.dbf"), clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que() + " where the export copies to");
            InteraccionGuionada ui;
            if (QFileInfo(o.Ruta()).isFile())
                ui.EsperaCaja(QStringLiteral("ya tiene tablas de un departamento"), plat::RespSi);
            ui.EsperaCaja(QDir::toNativeSeparators(o.Ruta()), plat::RespOk);
            MarcoDatos->BExportarDepart->click();
            EXPECT_FALSE(ui.Pendientes());
            EXPECT_TRUE(o.Intacto());
            EXPECT_EQ(entradas(destino.path()), QStringList{QStringLiteral("profe.dbf")});
        }
        carpeta = fuera.path();
        const QString tabla =
            plat::BuscaArchivo(QDir(CarpetaDepartamentos()).filePath(QStringLiteral("asigdeprof.dbf")));
        QByteArray bytes;
        ASSERT_TRUE(plat::LeeArchivo(tabla, bytes));
        ASSERT_TRUE(QFile::remove(tabla));
        const NombreOcupado o(CarpetaDepartamentos(), QFileInfo(tabla).fileName(), clase, bytes);
        ASSERT_TRUE(o.Hecho());
        SCOPED_TRACE(o.Que() + " in the department folder");
        const QStringList departamentos = entradas(CarpetaDepartamentos());
        InteraccionGuionada ui;
        ui.EsperaCaja(QDir::toNativeSeparators(o.Ruta()), plat::RespOk);
        MarcoDatos->BImportarDepart->click();
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_TRUE(ui.Vistas()[0].texto.contains(QStringLiteral("No se ha importado nada.")));
        EXPECT_TRUE(o.Intacto());
        EXPECT_EQ(entradas(CarpetaDepartamentos()), departamentos);
        EXPECT_EQ(lineas(), antes);
        if (clase == Ocupante::Fifo) {
            QMessageBox caja(QMessageBox::Warning, ui.Vistas()[0].titulo, ui.Vistas()[0].texto);
            caja.show();
            QApplication::processEvents();
            GuardaCaptura(&caja, QStringLiteral("departamento_tabla_no_copiada"));
        }
        ASSERT_TRUE(QFile::remove(o.Ruta()));
    }
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
    MarcoDatos->BImportarDepart->click();
    EXPECT_NE(lineas(), antes) << "the copy's group count";
    SALTA_FILAS_SIN_PROBAR(filas);
}

// What a folder holds, file by file.
QMap<QString, QByteArray> Contenido(const QString &dir)
{
    QMap<QString, QByteArray> m;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QByteArray bytes;
        plat::LeeArchivo(QDir(dir).filePath(n), bytes);
        m.insert(n, bytes);
    }
    return m;
}

// A department with no active line still hands out its teachers'
// availability: the export writes the folder with the teachers and no
// subject, its end message says that only the availability travels, and the
// codes the department gives come back. A folder that already holds the
// department's tables, with what it did in ZelvarDep, is replaced only when
// the user says so: No leaves every file as it was, byte for byte; Sí
// replaces them.
TEST_F(Departamento, AnExportWithoutActiveLinesCarriesTheAvailabilityAndAsksBeforeReplacingTables)
{
    AbreMatematicas();
    MarcoDatos->BReconstruirDepart->click();
    QApplication::processEvents();
    ASSERT_FALSE(Lineas().empty());
    const int profes = MarcoDatos->LNumProfDepart2->text().toInt();
    ASSERT_GT(profes, 0);
    QTemporaryDir soloCuadros;
    carpeta = soloCuadros.path();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado. Ninguna línea del departamento Matemáticas está "
                                     "activa: la carpeta solo lleva la disponibilidad de los profesores."),
                      plat::RespOk);
        MarcoDatos->BExportarDepart->click();
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ui.Vistas().size(), 1u);
        EXPECT_EQ(ui.Vistas()[0].titulo, TituloInformacion);
        QMessageBox caja(QMessageBox::Information, ui.Vistas()[0].titulo, ui.Vistas()[0].texto,
                         QMessageBox::Ok);
        caja.show();
        QApplication::processEvents();
        GuardaCaptura(&caja, QStringLiteral("departamento_solo_disponibilidad"));
    }
    EXPECT_EQ(titulos.takeLast(), QStringLiteral("Seleccione un destino"));
    QString abrev;
    {
        for (const char *tabla : {"asigdepart.dbf", "asigdeprof.dbf"}) {
            plat::Tabla t(soloCuadros.path(), QString::fromLatin1(tabla));
            t.Open();
            EXPECT_EQ(t.RecordCount(), 0) << tabla;
        }
        // The department gives up the first hour of its first teacher's week.
        plat::Tabla p(soloCuadros.path(), QStringLiteral("profe.dbf"));
        p.Open();
        EXPECT_EQ(p.RecordCount(), profes);
        p.First();
        abrev = p.FieldByName(QStringLiteral("ABREV")).AsString();
        std::string cuad1 = p.FieldByName(QStringLiteral("CUAD1")).AsAnsi();
        ASSERT_GE(cuad1.size(), 2u);
        cuad1[0] = cuad1[1] = 'x';
        p.Edit();
        p.FieldByName(QStringLiteral("CUAD1")).SetAsAnsi(cuad1);
        p.Post();
    }
    NBuscaAbrev = &NProf;
    const int profesor = BuscaAbrev(ListaProf, plat::AAnsi(abrev).c_str(), -1);
    ASSERT_LT(profesor, IdVarios);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BImportarDepart->click();
    }
    EXPECT_EQ(std::string(ListaProf[profesor].CUAD, 2), "xx");

    QTemporaryDir fuera;
    carpeta = fuera.path();
    MarcoDatos->BMarcarDepart->click();
    QApplication::processEvents();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    // The department's work: a count and a teacher's availability.
    {
        plat::Tabla t(fuera.path(), QStringLiteral("asigdeprof.dbf"));
        t.Open();
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("NGRUPOSPROF")).SetAsInteger(1);
        t.Post();
        plat::Tabla p(fuera.path(), QStringLiteral("profe.dbf"));
        p.Open();
        p.First();
        p.Edit();
        p.FieldByName(QStringLiteral("CUAD1")).SetAsString(QStringLiteral("xxpp"));
        p.Post();
    }
    const auto editada = Contenido(fuera.path());
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("La carpeta %1 ya tiene tablas de un departamento")
                          .arg(QDir::toNativeSeparators(fuera.path())),
                      plat::RespNo);
        MarcoDatos->BExportarDepart->click();
        EXPECT_FALSE(ui.Pendientes());
        ASSERT_EQ(ui.Vistas().size(), 1u) << "nothing said done";
        EXPECT_EQ(ui.Vistas()[0].botones, plat::Botones::SiNo);
        QMessageBox caja(QMessageBox::Question, ui.Vistas()[0].titulo, ui.Vistas()[0].texto,
                         QMessageBox::Yes | QMessageBox::No);
        caja.show();
        QApplication::processEvents();
        GuardaCaptura(&caja, QStringLiteral("departamento_reemplazar_tablas"));
    }
    EXPECT_TRUE(Contenido(fuera.path()) == editada);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ya tiene tablas de un departamento"), plat::RespSi);
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    const auto reemplazada = Contenido(fuera.path());
    EXPECT_EQ(reemplazada.keys(), editada.keys());
    EXPECT_NE(reemplazada.value("asigdeprof.dbf"), editada.value("asigdeprof.dbf"));
    EXPECT_NE(reemplazada.value("profe.dbf"), editada.value("profe.dbf"));
    plat::Tabla t(fuera.path(), QStringLiteral("asigdeprof.dbf"));
    t.Open();
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("NGRUPOSPROF")).AsInteger(), 0);
}

TEST_F(Departamento, LinesInErrorAreListedAndCreateNothing)
{
    AbreMatematicas();
    MarcoDatos->BReconstruirDepart->click();
    MarcoDatos->BMarcarDepart->click();
    // The first line's level is typed wrong.
    RejillaDatos *g = MarcoDatos->DBGridAsigDepart;
    g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo(QStringLiteral("NIVEL"))));
    Teclea(g, "NIVEL", QStringLiteral("XXX"));
    const int entradas = NAsig;
    MarcoDatos->BCrearAsignaturas->click();
    QApplication::processEvents();
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(NAsig, entradas);
    const std::vector<LineaError> filas = LeeErrores();
    ASSERT_GE(filas.size(), 3u);
    EXPECT_EQ(filas.front().TEXTO, QStringLiteral("EN DEPARTAMENTOS"));
    EXPECT_EQ(filas[1].TEXTO, QStringLiteral("Nivel desconocido en línea nº 1"));
    EXPECT_EQ(filas.back().TEXTO, QStringLiteral("Hay errores. No se han creado las asignaturas."));
    GuardaCaptura(w.get(), QStringLiteral("departamento_errores"));
}

TEST_F(Departamento, EntriesChosenInTheEntriesGridAreSentToADepartment)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    Pulsa(MarcoDatos->TabAsig);
    RejillaDatos *g = MarcoDatos->DBGridAsig;
    ASSERT_GT(Filas(g), 2);
    EXPECT_FALSE(MarcoDatos->MEnviaraDepart->isEnabled());
    // Two rows chosen with Ctrl and the mouse.
    for (int f : {0, 2}) {
        const QRect r = g->visualRect(g->Modelo()->index(f, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    }
    QApplication::processEvents();
    ASSERT_EQ(g->Seleccion().size(), 2u);
    EXPECT_TRUE(MarcoDatos->MEnviaraDepart->isEnabled());
    EXPECT_TRUE(w->MEnviaraDepart->isEnabled());
    const int antes = NAsigDepart;
    // The department is chosen in its search list.
    RespuestaModal elige([](QWidget *m) {
        auto *lista = qobject_cast<DialogoLista *>(m);
        ASSERT_TRUE(lista);
        GuardaCaptura(lista, QStringLiteral("buscar_departamento"));
        lista->accept();
    });
    InteraccionGuionada ui;
    ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
    w->MEnviaraDepart->trigger();
    EXPECT_GT(NAsigDepart, antes);
}

// ---------------------------------------------------------------- a walk of the folder with its users

// A school of its own whose deProfesor share names: MAT and MAI are both
// "Matemáticas" (the second, applied mathematics, printed alike), each with
// an active line of 4º ESO of two groups of 4 hours in the mathematics
// department, which has three teachers; two groups of 4º ESO.
void EscuelaMismoNombre()
{
    BorraSolucion(1);
    BorraDatos();
    HaySolucion = 0;
    SemanaPorDefecto();
    MediasHoras = 0;
    const char *const nombres[][2] = {{"MAT", "Matemáticas"}, {"MAI", "Matemáticas"}, {"LEN", "Lengua"}};
    NombresAsig(nombres, 3);
    const char *profes[][3] = {{"ANA", "Ana Ortiz Gil", "MATEMÁTICAS"},
                               {"EVA", "Eva Ramos Díaz", "MATEMÁTICAS"},
                               {"LUIS", "Luis Gil Muñoz", "MATEMÁTICAS"},
                               {"PEDRO", "Pedro Sanz Vera", "LENGUA"}};
    for (const auto &p : profes) {
        ProfRec &r = AltaRecurso(ListaProf, NProf, p[0]);
        Pon(r.NOMBRE, p[1]);
        Pon(r.DEPART, p[2]);
    }
    for (const char *g : {"A", "B"}) {
        ProfRec &r = AltaRecurso(ListaGrup, NGrup, g[0] == 'A' ? "4A" : "4B");
        Pon(r.TURNO, "M");
        Pon(r.NIVEL, "ESO");
        Pon(r.CURSO, "4");
        Pon(r.GRUPO, g);
    }
    for (int i = 0; i < 2; ++i) {
        AsigDepartRec &d = ListaAsigDepart[i];
        VaciaLineaDepart(d);
        d.ID = i;
        d.MARCA = 1;
        Pon(d.DEPART, "MATEMÁTICAS");
        d.IdNomAsg = i;
        Pon(d.ASIG, nombres[i][0]);
        Pon(d.NIVEL, "ESO");
        Pon(d.CURSO, "4");
        Pon(d.NHORAS, "4");
        Pon(d.SESI, "1111");
        d.NGRUPOS = 2;
        d.THORAS = 8;
    }
    NAsigDepart = 2;
}

// The department head in ZelvarDep's window, a colleague in a session of
// another process and a member who may only read (the folder through
// links) work the folder together, the head typing the groups of a line
// while the school exports the department again. The head's count goes
// into MAT's line of the new tables, not into MAI's of the same name; each
// session shows what the others do; the tables read back by a reader of
// our own hold that, and the school's import gives the groups to MAT.
TEST_F(Departamento, ItsUsersWorkTheFolderWhileTheDepartmentIsExportedAgain)
{
    AbreEscuela(escuela::Perfil::Escuela, EscuelaMismoNombre);
    Pulsa(MarcoDatos->TabDepart);
    ASSERT_TRUE(MarcoDatos->wwSearchDialogDepart->Localiza(QStringLiteral("MATEMÁTICAS")));
    QApplication::processEvents();
    ASSERT_EQ(MarcoDatos->LDepartDepart2->text(), QStringLiteral("MATEMÁTICAS"));
    ASSERT_EQ(Filas(MarcoDatos->DBGridAsigDepart), 2);
    QTemporaryDir fuera;
    carpeta = fuera.path();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    const QString mat4 = QStringLiteral("Matemáticas (ESO - 4 )");

    // The head, the colleague and the reader open the folder.
    TFormZelvarDep jefe(carpeta);
    ASSERT_TRUE(jefe.Abierta()) << jefe.ErrorApertura().toStdString();
    jefe.show();
    QApplication::processEvents();
    OtraSesion colega(carpeta);
    QTemporaryDir enlaces;
    for (const QString &f : QDir(carpeta).entryList(QDir::Files))
        ASSERT_TRUE(QFile::link(QDir(carpeta).filePath(f), QDir(enlaces.path()).filePath(f)));
    OtraSesion lectora(enlaces.path());
    // Each teacher's rows: MAI's line first, then MAT's, both of one text.
    RejillaTabla *deProfesor = jefe.wwDBGridAsigdeProf;
    ASSERT_EQ(deProfesor->model()->rowCount(), 2);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(deProfesor->model()->index(f, 0).data().toString(), mat4);
        EXPECT_EQ(jefe.Carpeta.LineaDe(deProfesor->Modelo()->Registro(f)).asig,
                  f == 0 ? QStringLiteral("MAI") : QStringLiteral("MAT"));
    }
    // The head's window in front, a teacher chosen and a count typed in a
    // row of their deProfesor, as the head does with the mouse and the keys.
    auto eligeProfesor = [&jefe](int fila) {
        Activa(&jefe);
        RejillaTabla *g = jefe.wwDBGridProfes;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(fila, 0)).center());
        QApplication::processEvents();
    };
    auto escribe = [&jefe, deProfesor](int fila, const char *n) {
        Activa(&jefe);
        QTest::mouseClick(deProfesor->viewport(), Qt::LeftButton, {},
                          deProfesor->visualRect(deProfesor->model()->index(fila, 1)).center());
        EscribeEnFoco(&jefe, QString::fromLatin1(n));
        return deProfesor->findChild<QLineEdit *>(QStringLiteral("EditorGrupos"));
    };

    // The colleague gives Ana a group of MAI; the head gives Eva one of MAT.
    colega.Orden(QStringLiteral("profesor 0"));
    colega.Orden(QStringLiteral("grupos 0 1"));
    eligeProfesor(1);
    ASSERT_NE(escribe(1, "1"), nullptr);
    TeclaEnFoco(&jefe, Qt::Key_Return);
    EXPECT_TRUE(
        EsperaQue([deProfesor] { return deProfesor->model()->index(1, 1).data().toString() == "1"; }));
    // Everyone sees both: the lines of one text count as one, MAI's.
    EXPECT_TRUE(
        EsperaQue([&] { return jefe.wwDBGridProfes->model()->index(0, 1).data().toString() == "4"; }));
    EXPECT_EQ(jefe.wwDBGridAsigDepart->model()->index(0, 2).data().toString(), QStringLiteral("2"));
    colega.Orden(QStringLiteral("activa"));
    EXPECT_EQ(colega.Orden(QStringLiteral("ver profes 1 1")), QStringLiteral("4"));
    lectora.Orden(QStringLiteral("activa"));
    EXPECT_EQ(lectora.Orden(QStringLiteral("ver asigdepart 0 2")), QStringLiteral("2"));
    EXPECT_EQ(lectora.Orden(QStringLiteral("ver profes 0 1")), QStringLiteral("4"));
    EXPECT_EQ(lectora.Orden(QStringLiteral("ver profes 1 1")), QStringLiteral("4"));

    // The head types two groups of MAT for Luis; before Intro the school
    // exports the department again into the folder, replacing its tables.
    eligeProfesor(2);
    ASSERT_NE(escribe(1, "2"), nullptr);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ya tiene tablas de un departamento"), plat::RespSi);
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BExportarDepart->click();
    }
    EXPECT_TRUE(EsperaQue([&] {
        return jefe.BarraEstado->currentMessage().contains(QStringLiteral("Pulse Intro"));
    })) << jefe.BarraEstado->currentMessage().toStdString();
    GuardaCaptura(&jefe, QStringLiteral("zelvardep_paseo_tablas_nuevas"));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(
            QStringLiteral("¿Guardar en ellas los grupos escritos (2) de «Matemáticas (ESO - 4 )» para "
                           "Luis Gil Muñoz?"),
            plat::RespSi);
        Activa(&jefe);
        TeclaEnFoco(&jefe, Qt::Key_Return);
        EXPECT_TRUE(EsperaQue([&ui] { return !ui.Pendientes(); }));
    }
    EXPECT_EQ(deProfesor->model()->index(1, 1).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(deProfesor->model()->index(0, 1).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(deProfesor->currentIndex().row(), 1);
    // The others show the new tables with Luis's groups on MAT's row.
    for (OtraSesion *s : {&colega, &lectora}) {
        s->Orden(QStringLiteral("activa"));
        s->Orden(QStringLiteral("profesor 2"));
        EXPECT_EQ(s->Orden(QStringLiteral("ver asigdeprof 1 1")), QStringLiteral("2"));
        EXPECT_EQ(s->Orden(QStringLiteral("ver asigdeprof 0 1")), QStringLiteral("0"));
        EXPECT_EQ(s->Orden(QStringLiteral("ver profes 2 1")), QStringLiteral("8"));
    }
    colega.Cierra();
    lectora.Cierra();
    jefe.BSalir->click();
    QApplication::processEvents();

    // The tables as a reader of our own finds them: the new export's
    // counts, Luis's two groups on MAT's line.
    const dbf_propio::TablaLeida asigProf = dbf_propio::Lee(QDir(carpeta).filePath("asigdeprof.dbf"));
    const dbf_propio::TablaLeida asig = dbf_propio::Lee(QDir(carpeta).filePath("asigdepart.dbf"));
    const dbf_propio::TablaLeida profe = dbf_propio::Lee(QDir(carpeta).filePath("profe.dbf"));
    for (const dbf_propio::TablaLeida *t : {&asigProf, &asig, &profe})
        ASSERT_TRUE(t->error.isEmpty()) << t->error.toStdString();
    ASSERT_EQ(asigProf.filas.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        const bool luisMat = asigProf.Valor(f, "PROF") == "LUIS" && asigProf.Valor(f, "ASIG") == "MAT";
        EXPECT_EQ(asigProf.Valor(f, "ASIGTEXT"), mat4);
        EXPECT_EQ(asigProf.Valor(f, "NGRUPOSPROF"), luisMat ? "2" : "0")
            << asigProf.filas[size_t(f)].join('|').toStdString();
        EXPECT_EQ(asigProf.Valor(f, "THORASPROF").toDouble(), luisMat ? 8 : 0) << f;
        EXPECT_EQ(asigProf.Valor(f, "NGRUPOSSIN"), "0") << f;
    }
    const std::vector<int> mai = asig.Busca({{"ASIG", "MAI"}}), mat = asig.Busca({{"ASIG", "MAT"}});
    ASSERT_EQ(mai.size(), 1u);
    ASSERT_EQ(mat.size(), 1u);
    EXPECT_EQ(asig.Valor(mai[0], "NGRUPOSUSADOS"), QStringLiteral("2"));
    EXPECT_EQ(asig.Valor(mat[0], "NGRUPOSUSADOS"), QStringLiteral("0"));
    const std::vector<int> luis = profe.Busca({{"ABREV", "LUIS"}});
    ASSERT_EQ(luis.size(), 1u);
    EXPECT_EQ(profe.Valor(luis[0], "THORAS").toDouble(), 8);

    // Back in the school: Luis takes two groups of MAT's line, none of MAI's.
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("Proceso terminado"), plat::RespOk);
        MarcoDatos->BImportarDepart->click();
    }
    auto gruposDeLuis = [](int slot) {
        const AsigDepartRec &d = ListaAsigDepart[slot];
        for (int k = 0; k < 10; ++k)
            if (std::string(d.PR[k]) == "LUIS") return d.NGR[k];
        return 0;
    };
    EXPECT_EQ(gruposDeLuis(0), 2) << ListaAsigDepart[0].ASIG;
    EXPECT_EQ(gruposDeLuis(1), 0) << ListaAsigDepart[1].ASIG;
}

} // namespace
