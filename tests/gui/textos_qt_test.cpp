// Qt's own texts (file dialogs, standard buttons) in Spanish, as the program
// shows them through its interaction layer.

#include "app/interaccion_qt.h"
#include "ui/traduccion.h"

#include "support/carpeta_programa.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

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
    ASSERT_TRUE(CargaTraduccionesQt()) << "Qt's Spanish translations are missing (qt6-translations-l10n)";
    CarpetaPrograma prog;
    InteraccionQt ui;

    QStringList abrir;
    {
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
