// Data files whose names differ from what the user typed only in letter
// case: "Salvar datos como" writes the file the user chose, or the one of
// that name the folder holds in any letter case, and asks before replacing
// it; open, the recent-files menu and the kept states take
// each of two such files for itself.

#include "app/interaccion_qt.h"
#include "core/comentarios.h"
#include "core/estados.h"
#include "core/lectura.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "platform/escritura.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <cstring>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

namespace {

class MayusculasArchivos : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ASSERT_TRUE(QDir(prog.Ruta()).mkpath(QStringLiteral("otra")));
    }

    // The files of folder "otra", by name.
    QStringList Carpeta() const { return QDir(prog.Ruta("otra")).entryList(QDir::Files, QDir::Name); }
    void Escribe(const char *nombre, const QByteArray &bytes)
    {
        ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta(QString::fromLatin1("otra/") + nombre), bytes));
    }
    QByteArray Lee(const char *nombre) const
    {
        QByteArray b;
        plat::LeeArchivo(prog.Ruta(QString::fromLatin1("otra/") + nombre), b);
        return b;
    }
    // Whether the file holds the data set in memory, read back by the
    // program's own reader.
    static bool EsElConjunto(const QByteArray &bytes)
    {
        const QByteArray actual = SerializaDatos();
        return bytes == actual;
    }
    // The first group's abbreviation, which tells the two data sets apart.
    static QString PrimerGrupo()
    {
        return plat::DesdeAnsiCampo(ListaGrup[0].ABREV, sizeof ListaGrup[0].ABREV);
    }
    static void NombraGrupo(const char *abrev)
    {
        plat::CopiaAnsiCampo(ListaGrup[0].ABREV, sizeof ListaGrup[0].ABREV, std::string_view(abrev));
    }
};

// The save dialog answered with otra/curso.dat, a file of the folder: that
// file is replaced by the data set, nothing is written beside it under
// another case, and the program goes on with it.
TEST_F(MayusculasArchivos, SaveAsOverALowerCaseFileWritesThatFile)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    Escribe("curso.dat", "viejo");
    const QString elegido = prog.Ruta("otra/curso.dat");
    {
        InteraccionGuionada ui;
        ui.EsperaGuardar(elegido);
        w->MSalvarDatosComo->trigger();
    }
    EXPECT_NE(Lee("curso.dat"), QByteArray("viejo"));
    EXPECT_TRUE(EsElConjunto(Lee("curso.dat")));
    EXPECT_EQ(Carpeta(), QStringList({"curso.CFG", "curso.dat"}));
    EXPECT_EQ(ArchivoDatos, elegido);
    EXPECT_EQ(w->MHist1->text(), elegido);
    EXPECT_EQ(DatosModificados, 0);

    // Saved again, and a state kept: the same file, its state beside it.
    DatosModificados = 1;
    w->MSalvarDatos->trigger();
    w->MSalvarestadoactual->trigger();
    EXPECT_EQ(Carpeta(), QStringList({"curso.CFG", "curso.Z01", "curso.dat"}));
    EXPECT_TRUE(EsElConjunto(Lee("curso.Z01")));
}

// The name typed without an extension where the folder holds curso.DAT:
// the program asks before replacing it, and No leaves it as it was; Yes
// replaces it, under its own name, and its comments companion gives way to
// a copy of the data set's.
TEST_F(MayusculasArchivos, ANameWithoutExtensionFindsTheFileAndAsks)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("escuela.ZOM"), QByteArray(14, 'n')));
    Escribe("curso.DAT", "viejo");
    Escribe("curso.zom", "de otro");
    {
        InteraccionGuionada ui;
        ui.EsperaGuardar(prog.Ruta("otra/curso"));
        ui.EsperaCaja(QStringLiteral("ya existe"), plat::RespNo);
        w->MSalvarDatosComo->trigger();
    }
    EXPECT_EQ(Lee("curso.DAT"), QByteArray("viejo"));
    EXPECT_EQ(Carpeta(), QStringList({"curso.DAT", "curso.zom"}));
    EXPECT_EQ(ArchivoDatos, prog.Ruta("escuela.DAT"));

    {
        InteraccionGuionada ui;
        ui.EsperaGuardar(prog.Ruta("otra/curso"));
        ui.EsperaCaja(QStringLiteral("curso.DAT ya existe"), plat::RespSi);
        w->MSalvarDatosComo->trigger();
    }
    EXPECT_TRUE(EsElConjunto(Lee("curso.DAT")));
    EXPECT_EQ(Carpeta(), QStringList({"curso.CFG", "curso.DAT", "curso.zom"}));
    EXPECT_EQ(Lee("curso.zom"), QByteArray(14, 'n'));
    QByteArray suyo;
    ASSERT_TRUE(plat::LeeArchivo(prog.Ruta("escuela.ZOM"), suyo));
    EXPECT_EQ(suyo, QByteArray(14, 'n')) << "the file saved from keeps its own";
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.DAT"));
}

// The name typed with the extension, in another letter case than the file
// the folder holds (CURSO.DAT beside curso.dat): that file is asked about
// before it is replaced; No leaves it, Yes writes it, no second file beside.
TEST_F(MayusculasArchivos, ANameInAnotherCaseAsksBeforeReplacingTheFileThatIsThere)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    Escribe("curso.dat", "viejo");
    const QString antes = ArchivoDatos;
    for (const int respuesta : {plat::RespNo, plat::RespSi}) {
        InteraccionGuionada ui;
        ui.EsperaGuardar(prog.Ruta("otra/CURSO.DAT"));
        ui.EsperaCaja(QStringLiteral("curso.dat ya existe"), respuesta);
        w->MSalvarDatosComo->trigger();
        if (respuesta == plat::RespNo) {
            EXPECT_EQ(Lee("curso.dat"), QByteArray("viejo"));
            EXPECT_EQ(Carpeta(), QStringList({"curso.dat"}));
            EXPECT_EQ(ArchivoDatos, antes);
        }
    }
    EXPECT_TRUE(EsElConjunto(Lee("curso.dat")));
    EXPECT_EQ(Carpeta(), QStringList({"curso.CFG", "curso.dat"}));
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.dat"));
}

// The same through the program's own file dialog, as the user types the
// name into it: the question is the dialog's, about the file that is there.
TEST_F(MayusculasArchivos, TheSaveDialogAsksAboutTheFileThatIsThere)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    Escribe("curso.DAT", "viejo");
    InteraccionQt qt;
    plat::FijaInteraccion(&qt);
    // Typed into the dialog and saved; the question answered `respuesta`.
    auto Guarda = [&](QMessageBox::StandardButton respuesta) {
        QString pregunta;
        RespuestaModal dialogo([&](QWidget *m) {
            auto *f = qobject_cast<QFileDialog *>(m);
            ASSERT_TRUE(f);
            auto *nombre = f->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(nombre);
            // The folder's files listed (the dialog reads them in the
            // background), the name proposed in its box.
            auto *lista = f->findChild<QListView *>(QStringLiteral("listView"));
            ASSERT_TRUE(lista);
            const QString abierto = QFileInfo(ArchivoDatos).fileName();
            ASSERT_TRUE(EsperaQue([&] {
                const QModelIndex raiz = lista->rootIndex();
                for (int i = 0; i < lista->model()->rowCount(raiz); ++i)
                    if (lista->model()->index(i, 0, raiz).data().toString() == abierto) return true;
                return false;
            })) << abierto.toStdString();
            ASSERT_FALSE(nombre->text().isEmpty());
            nombre->setFocus();
            QTest::keyClick(nombre, Qt::Key_End);
            QTest::keyClick(nombre, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClick(nombre, Qt::Key_Delete);
            QTest::keyClicks(nombre, prog.Ruta("otra/curso"));
            auto *botones = f->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(botones);
            QPushButton *guardar = botones->button(QDialogButtonBox::Save);
            ASSERT_TRUE(guardar);
            {
                RespuestaModal caja([&](QWidget *c) {
                    auto *b = qobject_cast<QMessageBox *>(c);
                    ASSERT_TRUE(b);
                    pregunta = b->text();
                    GuardaCaptura(b, QStringLiteral("reemplazar_curso_DAT"));
                    b->button(respuesta)->click();
                });
                QTest::mouseClick(guardar, Qt::LeftButton);
            }
            if (f->isVisible()) f->reject();
        });
        w->MSalvarDatosComo->trigger();
        return pregunta;
    };
    const QString no = Guarda(QMessageBox::No);
    EXPECT_TRUE(no.contains(QStringLiteral("curso.DAT"))) << no.toStdString();
    EXPECT_EQ(Lee("curso.DAT"), QByteArray("viejo"));
    EXPECT_EQ(Carpeta(), QStringList({"curso.DAT"}));

    Guarda(QMessageBox::Yes);
    plat::FijaInteraccion(nullptr);
    EXPECT_TRUE(EsElConjunto(Lee("curso.DAT")));
    EXPECT_EQ(Carpeta(), QStringList({"curso.CFG", "curso.DAT"}));
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.DAT"));
}

// Two data files whose names differ only in letter case: each is opened for
// itself, by the open command and from the recent-files menu, and a state
// kept of one does not take the place of the other's.
TEST_F(MayusculasArchivos, TwoFilesThatDifferInCaseAreTwoDataSets)
{
    AbreEscuela(
        escuela::Perfil::Pequeno, [] { NombraGrupo("MINUS"); }, QStringLiteral("otra/curso.dat"));
    ASSERT_EQ(PrimerGrupo(), QStringLiteral("MINUS"));
    w->MSalvarestadoactual->trigger();
    const QByteArray estadoMinus = Lee("curso.Z01");
    ASSERT_FALSE(estadoMinus.isEmpty());
    AbreEscuela(
        escuela::Perfil::Pequeno, [] { NombraGrupo("MAYUS"); }, QStringLiteral("otra/curso.DAT"));
    ASSERT_EQ(PrimerGrupo(), QStringLiteral("MAYUS"));
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.DAT"));
    w->MSalvarestadoactual->trigger();
    EXPECT_EQ(Lee("curso.Z01"), estadoMinus) << "the other file's state is kept";
    EXPECT_FALSE(Lee("curso.Z02").isEmpty());

    // The recent files: both, the newest first; each opens its own.
    EXPECT_EQ(w->MHist1->text(), prog.Ruta("otra/curso.DAT"));
    EXPECT_EQ(w->MHist2->text(), prog.Ruta("otra/curso.dat"));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MHist2->trigger();
    }
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.dat"));
    EXPECT_EQ(PrimerGrupo(), QStringLiteral("MINUS"));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MHist2->trigger();
    }
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.DAT"));
    EXPECT_EQ(PrimerGrupo(), QStringLiteral("MAYUS"));

    // Saved, each writes itself only.
    const QByteArray minus = Lee("curso.dat");
    DatosModificados = 1;
    w->MSalvarDatos->trigger();
    EXPECT_EQ(Lee("curso.dat"), minus);
    EXPECT_TRUE(EsElConjunto(Lee("curso.DAT")));
}

} // namespace

namespace {

// The recent file curso.DAT renamed since, its twin curso.dat still there:
// its item opens the twin, which the program then goes on with; a save
// writes the file read, not a new curso.DAT beside it.
TEST_F(MayusculasArchivos, ARecentFileRenamedSinceOpensItsTwinAndSavesGoBackToIt)
{
    AbreEscuela(
        escuela::Perfil::Pequeno, [] { NombraGrupo("MINUS"); }, QStringLiteral("otra/curso.dat"));
    AbreEscuela(
        escuela::Perfil::Pequeno, [] { NombraGrupo("MAYUS"); }, QStringLiteral("otra/curso.DAT"));
    ASSERT_EQ(w->MHist1->text(), prog.Ruta("otra/curso.DAT"));
    ASSERT_TRUE(QFile::rename(prog.Ruta("otra/curso.DAT"), prog.Ruta("otra/mayus.DAT")));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MHist1->trigger();
    }
    EXPECT_EQ(PrimerGrupo(), QStringLiteral("MINUS"));
    EXPECT_EQ(ArchivoDatos, prog.Ruta("otra/curso.dat"));
    EXPECT_EQ(w->MHist1->text(), prog.Ruta("otra/curso.dat"));

    NombraGrupo("EDITA");
    DatosModificados = 1;
    w->MSalvarDatos->trigger();
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_TRUE(EsElConjunto(Lee("curso.dat")));
    EXPECT_FALSE(Carpeta().contains(QStringLiteral("curso.DAT")));
}

// An older data file that ends before its comments keeps them in its
// companion: saved under another name, it opens again with them.
TEST_F(MayusculasArchivos, SaveAsLeavesAnOlderFileItsCommentsCompanion)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    QByteArray bytes = SerializaDatos();
    bytes.chop(qsizetype(ComentariosEnUso()) * qsizetype(sizeof(ComentarioHorarioRec)));
    Escribe("viejo.DAT", bytes);
    QByteArray registro(kRegistroCompanero, '\0');
    registro[0] = 'G';
    registro.replace(1, 5, QByteArray(ListaGrup[0].ABREV, int(strnlen(ListaGrup[0].ABREV, 5))).leftJustified(5, '\0'));
    registro.replace(6, 14, QByteArray("Grupo de tarde"));
    Escribe("viejo.ZOM", QByteArray(kCabeceraCompanero, '\0') + registro);
    BorraDatos();
    DatosModificados = SolucionModificada = 0;
    const QString viejo = prog.Ruta("otra/viejo.DAT");
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(viejo);
        w->MAbrirDatos0->trigger();
    }
    ASSERT_EQ(ArchivoDatos, viejo);
    ASSERT_EQ(LeeComentario(ListaGrup, 0), 1);
    ASSERT_STREQ(ComentarioHorario, "Grupo de tarde");

    {
        InteraccionGuionada ui;
        ui.EsperaGuardar(prog.Ruta("otra/nuevo.DAT"));
        w->MSalvarDatosComo->trigger();
    }
    ASSERT_EQ(ArchivoDatos, prog.Ruta("otra/nuevo.DAT"));
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(viejo);
        w->MAbrirDatos->trigger();
    }
    ASSERT_EQ(ArchivoDatos, viejo);
    EXPECT_EQ(LeeComentario(ListaGrup, 0), 1);
    EXPECT_STREQ(ComentarioHorario, "Grupo de tarde");
}

} // namespace
