// Qt's own texts (file dialogs, standard buttons) in Spanish, as the program
// shows them through its interaction layer.

#include "app/interaccion_qt.h"
#include "ui/traduccion.h"

#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// Collects the texts of the visible buttons and labels under w, dropping every '&' so that a
// mnemonic such as "&Abrir" compares as "Abrir"; hidden widgets are skipped, so texts of inactive
// parts of a dialog do not count.
QStringList TextosDe(QWidget *w)
{
    QStringList v;
    for (auto *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible()) v << b->text().remove(QLatin1Char('&'));
    for (auto *l : w->findChildren<QLabel *>())
        if (l->isVisible()) v << l->text().remove(QLatin1Char('&'));
    return v;
}

} // namespace

TEST(TextosQt, FileDialogsAndQuestionsSpeakSpanish)
{
    // Everything below depends on Qt's Spanish catalogue being loaded, so a failed load stops the
    // test at once with a hint about the package that holds it.
    ASSERT_TRUE(CargaTraduccionesQt()) << "Qt's Spanish translations are missing (qt6-translations-l10n)";
    CarpetaPrograma prog;
    InteraccionQt ui;

    QStringList abrir;
    {
        // The callback gets the modal widget once it is shown: it sizes it for the capture,
        // records its texts and rejects it, so AbreArchivo returns an empty path.
        RespuestaModal r([&](QWidget *m) {
            auto *f = qobject_cast<QFileDialog *>(m);
            ASSERT_TRUE(f);
            f->resize(720, 420);
            abrir = TextosDe(f);
            GuardaCaptura(f, QStringLiteral("dialogo_abrir"));
            f->reject();
        });
        plat::DialogoArchivo d;
        d.titulo = QStringLiteral("Abrir datos");
        d.carpeta = prog.Ruta();
        d.filtros = {QStringLiteral("Datos (*.DAT)")};
        EXPECT_TRUE(ui.AbreArchivo(d).isEmpty());
    }
    // The failure message joins every text seen, so a missing or English word can be spotted in
    // the output.
    EXPECT_TRUE(abrir.contains(QStringLiteral("Abrir"))) << abrir.join(" | ").toStdString();
    EXPECT_TRUE(abrir.contains(QStringLiteral("Cancelar"))) << abrir.join(" | ").toStdString();
    EXPECT_FALSE(abrir.contains(QStringLiteral("Open")));
    EXPECT_FALSE(abrir.contains(QStringLiteral("Cancel")));

    QStringList pregunta;
    {
        RespuestaModal r([&](QWidget *m) {
            auto *c = qobject_cast<QMessageBox *>(m);
            ASSERT_TRUE(c);
            pregunta = TextosDe(c);
            GuardaCaptura(c, QStringLiteral("pregunta_si_no"));
            // The default answer passed to Caja is RespSi, so getting RespNo back proves that the
            // click on the No button is what decided the answer.
            c->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ui.Caja(QStringLiteral("¿Salvar los cambios?"), QStringLiteral("Advertencia"),
                          plat::Icono::Pregunta, plat::Botones::SiNo, plat::RespSi),
                  plat::RespNo);
    }
    EXPECT_TRUE(pregunta.contains(QStringLiteral("Sí"))) << pregunta.join(" | ").toStdString();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("No")));
    EXPECT_FALSE(pregunta.contains(QStringLiteral("Yes")));
}

// On a machine in another language, the list of the file dialogs speaks
// Spanish too: the column titles, a folder's and a file's type, a size and
// a date as a Spanish machine writes them.
TEST(TextosQt, TheFileListIsSpanishWhateverTheMachine)
{
    // The previous default locale is restored before the checks, so the English default does not
    // leak into other tests.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The translations are loaded again under the English default; the result is not checked here
    // because the first test already requires it.
    CargaTraduccionesQt();
    CarpetaPrograma prog;
    // A folder and a 2048-byte file give the list one folder row and one file row of a known size.
    ASSERT_TRUE(QDir(prog.Ruta()).mkpath(QStringLiteral("Cursos")));
    {
        QFile f(prog.Ruta("centro.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    // The expected size and date strings come from this Spanish locale rather than from fixed
    // text.
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    InteraccionQt ui;
    QStringList titulos, carpeta, archivo;
    {
        RespuestaModal r([&](QWidget *m) {
            auto *f = qobject_cast<QFileDialog *>(m);
            ASSERT_TRUE(f);
            f->resize(820, 420);
            // The dialog's list and detail button are found by object name; the detail button is
            // clicked only if it exists.
            auto *lista = f->findChild<QTreeView *>(QStringLiteral("treeView"));
            ASSERT_TRUE(lista);
            // Details, as the user switches to them.
            if (auto *detalle = f->findChild<QToolButton *>(QStringLiteral("detailModeButton")))
                detalle->click();
            QAbstractItemModel *modelo = lista->model();
            // Returns the row of the entry called nombre under the list's root, or -1 while it is
            // not listed yet.
            auto fila = [&](const QString &nombre) {
                for (int i = 0; i < modelo->rowCount(lista->rootIndex()); ++i)
                    if (modelo->index(i, 0, lista->rootIndex()).data().toString() == nombre) return i;
                return -1;
            };
            // The file model fills in its rows asynchronously, so the test waits until both
            // entries appear.
            ASSERT_TRUE(
                EsperaQue([&] { return fila(QStringLiteral("Cursos")) >= 0 && fila(QStringLiteral("centro.dat")) >= 0; }));
            for (int c = 0; c < 4; ++c)
                titulos << modelo->headerData(c, Qt::Horizontal).toString();
            // Columns 1 to 3 are size, type and date, so index 0 holds the size, 1 the type and 2
            // the date.
            for (int c = 1; c < 4; ++c) {
                carpeta << modelo->index(fila(QStringLiteral("Cursos")), c, lista->rootIndex()).data().toString();
                archivo << modelo->index(fila(QStringLiteral("centro.dat")), c, lista->rootIndex()).data().toString();
            }
            GuardaCaptura(f, QStringLiteral("dialogo_abrir_lista"));
            f->reject();
        });
        plat::DialogoArchivo d;
        d.titulo = QStringLiteral("Abrir datos");
        d.carpeta = prog.Ruta();
        EXPECT_TRUE(ui.AbreArchivo(d).isEmpty());
    }
    QLocale::setDefault(antes);
    EXPECT_EQ(titulos, QStringList({"Nombre", "Tamaño", "Tipo", "Fecha de modificación"}));
    ASSERT_EQ(carpeta.size(), 3);
    EXPECT_EQ(carpeta[1], QStringLiteral("Carpeta"));
    EXPECT_EQ(archivo[0], es.formattedDataSize(2048));
    EXPECT_EQ(archivo[1], QStringLiteral("Archivo DAT"));
    EXPECT_EQ(archivo[2], es.toString(QFileInfo(prog.Ruta("centro.dat")).lastModified(), QLocale::ShortFormat));
}
