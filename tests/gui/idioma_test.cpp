// The language files through their dialogs, over the program as it starts
// with the language files that come with it: another language switched in
// and seen in the main window and in a dialog, texts of a section edited,
// restored from the pristine copy and left empty; and the texts of printed
// timetables, their titles and day names written to the language file and
// the periods and cell labels edited in memory.

#include "support/impresion_qt.h"

#include "app/mainform.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/principal.h"
#include "core/principal_textos.h"
#include "core/textos.h"
#include "dialogs/respaldo.h"
#include "interchange/idioma.h"
#include "interchange/idioma2.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "reports/selecimp_textos.h"
#include "ui/mascara.h"
#include "ui/traduccion.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class Idiomas : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        // The language files that come with the program, and a second
        // language made from them.
        for (const char *n : {"Castellano.IDI", "Castellano.INI"})
            ASSERT_TRUE(QFile::copy(DARTOMEL_SHARE_DIR "/" + QString(n), prog.Ruta(n)));
        ASSERT_TRUE(QFile::copy(prog.Ruta("Castellano.IDI"), prog.Ruta("Ingles.IDI")));
        plat::ArchivoIni ingles(prog.Ruta("Ingles.IDI"));
        ASSERT_TRUE(ingles.Escribe(u"Menu", u"MArchivos0", u"&Files"));
        ASSERT_TRUE(ingles.Escribe(u"Menu", u"MUtilidades0", u"&Tools"));
        ASSERT_TRUE(ingles.Escribe(u"Otros", u"SAtencion", u"Attention"));
        ASSERT_TRUE(ingles.Escribe(u"Otros", u"SLunes", u"Monday"));
        ASSERT_TRUE(ingles.Escribe(u"CambioIdioma2", u"BSalir", u"E&xit"));
        ASSERT_TRUE(ingles.Escribe(u"Respaldo", u"LNomberArchivo", u"File name:"));
        NombreIdioma = "Castellano";
        ProgramaAbierto::SetUp();
        w->show();
    }
    void TearDown() override
    {
        ProgramaAbierto::TearDown();
        CambiaIdioma("Castellano");
        LeeTitulosYDias();
    }
    QString Idi() const { return prog.Ruta("Castellano.IDI"); }

    static void Elige(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static int Fila(QTableWidget *t, const QString &clave)
    {
        for (int f = 0; f < t->rowCount(); ++f)
            if (t->item(f, 0) && t->item(f, 0)->text() == clave) return f;
        return -1;
    }
};

// Texts that begin or end with a blank are joined to others: the language
// file that comes with the program gives every text back as declared.
TEST_F(Idiomas, TheShippedLanguageFileGivesEveryTextWithItsBlanks)
{
    int conBlancos = 0;
    for (const TextoDef &t : RegistroTextos()) {
        const QString d = t.Defecto();
        EXPECT_EQ(TextoCrudo(t), d) << t.seccion << "/" << t.clave;
        conBlancos += !d.isEmpty() && (d.front() == QLatin1Char(' ') || d.back() == QLatin1Char(' '));
    }
    EXPECT_GT(conBlancos, 10);
    EXPECT_EQ(Mensaje(txt::SelecImprimir::FormSelecImprimir) + Mensaje(txt::SelecImprimir::SDeProfesores),
              QStringLiteral("Selección de profesores"));
}

TEST_F(Idiomas, AnotherLanguageIsSeenInTheMainWindowAndTheNextDialog)
{
    TFormCambioIdioma2 d(w.get());
    TraduceForm(&d);
    EXPECT_EQ(d.labIdioma->text(), "Castellano");
    QStringList idiomas;
    for (int i = 0; i < d.ComboBoxIdiomas->count(); ++i)
        idiomas << d.ComboBoxIdiomas->itemText(i);
    EXPECT_EQ(idiomas, QStringList({"castellano", "ingles"}));
    EXPECT_EQ(d.ComboBoxIdiomas->currentText(), "castellano");
    EXPECT_TRUE(d.ComboBoxSecciones->findText("Otros") >= 0);
    EXPECT_EQ(d.ValueListEditor1->rowCount(), 0) << "nothing is shown before a section is chosen";
    EXPECT_EQ(d.ValueListEditor1->horizontalHeaderItem(0)->text(), "Elemento");
    EXPECT_EQ(w->MArchivos0->title(), "&Archivos");

    Elige(d.ComboBoxIdiomas, "ingles");
    EXPECT_EQ(NombreIdioma, "ingles");
    EXPECT_EQ(d.labIdioma->text(), "ingles");
    EXPECT_EQ(w->MArchivos0->title(), "&Files");
    EXPECT_EQ(w->MUtilidades0->title(), "&Tools");
    EXPECT_EQ(d.BSalir->text(), "E&xit");
    EXPECT_EQ(TituloAtencion, "Attention");
    EXPECT_EQ(NombresDias[0], "Monday");
    EXPECT_EQ(d.ComboBoxSecciones->currentIndex(), -1);

    // A dialog made afterwards speaks the new language.
    {
        RespuestaModal r([](QWidget *m) {
            auto *l = m->findChild<QLabel *>("LNomberArchivo");
            ASSERT_TRUE(l);
            EXPECT_EQ(l->text(), "File name:");
            static_cast<QDialog *>(m)->reject();
        });
        w->MCopiaSeguridad0->trigger();
    }

    // Leaving stores the language in the program's configuration.
    d.BSalirClick();
    EXPECT_EQ(d.result(), plat::RespCancelar);
    NombreIdioma = "otro";
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_EQ(NombreIdioma, "ingles");
    EXPECT_EQ(QFileInfo(RutaArchivoIdioma()).fileName(), "Ingles.IDI");
}

TEST_F(Idiomas, TextsAreEditedRestoredFromThePristineCopyAndLeftEmpty)
{
    {
        TFormCambioIdioma2 d(w.get());
        TraduceForm(&d);
        Elige(d.ComboBoxSecciones, "Otros");
        EXPECT_EQ(SeccionActual, "Otros");
        const int f = Fila(d.ValueListEditor1, "SAtencion");
        ASSERT_GE(f, 0);
        EXPECT_EQ(d.ValueListEditor1->item(f, 1)->text(), "Atención");
        EXPECT_FALSE(d.ValueListEditor1->item(f, 0)->flags() & Qt::ItemIsEditable)
            << "the keys are not edited";
        // The longest key is read whole.
        int largo = 0;
        for (int g = 0; g < d.ValueListEditor1->rowCount(); ++g)
            largo = std::max(largo, d.ValueListEditor1->fontMetrics().horizontalAdvance(
                                        d.ValueListEditor1->item(g, 0)->text()));
        EXPECT_GT(d.ValueListEditor1->columnWidth(0), largo);
        d.ValueListEditor1->item(f, 1)->setText("¡Cuidado!");
        // Nothing reaches the file until the section is left.
        EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SAtencion"), "Atención");
        Elige(d.ComboBoxSecciones, "Menu");
        EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SAtencion"), "¡Cuidado!");
        EXPECT_EQ(TituloAtencion, "¡Cuidado!");
        EXPECT_GE(Fila(d.ValueListEditor1, "MArchivos0"), 0);

        // Back to it: the shipped text restored in the row, written on leaving.
        Elige(d.ComboBoxSecciones, "Otros");
        const int g = Fila(d.ValueListEditor1, "SAtencion");
        EXPECT_EQ(d.ValueListEditor1->item(g, 1)->text(), "¡Cuidado!");
        d.ValueListEditor1->setCurrentCell(g, 1);
        d.BRecuperarClick();
        EXPECT_EQ(d.ValueListEditor1->item(g, 1)->text(), "Atención");
        EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SAtencion"), "¡Cuidado!");
        // A message emptied stays in the file, empty.
        d.ValueListEditor1->item(Fila(d.ValueListEditor1, "SAdvertencia"), 1)->setText("");
        GuardaCaptura(&d, "cambio_idioma");
        d.BSalirClick();
    }
    const plat::ArchivoIni idi(Idi());
    EXPECT_EQ(idi.Lee(u"Otros", u"SAtencion"), "Atención");
    EXPECT_EQ(idi.Lee(u"Otros", u"SAdvertencia"), "");
    EXPECT_EQ(TituloAtencion, "Atención");
    EXPECT_EQ(TituloAdvertencia, "Advertencia") << "an empty text falls back to the built-in one";
    // The pristine copy is never written.
    EXPECT_EQ(plat::ArchivoIni(prog.Ruta("Castellano.INI")).Lee(u"Otros", u"SAdvertencia"), "Advertencia");

    // Closed by its close box: nothing written.
    {
        TFormCambioIdioma2 d(w.get());
        Elige(d.ComboBoxSecciones, "Otros");
        d.ValueListEditor1->item(Fila(d.ValueListEditor1, "SAtencion"), 1)->setText("Nada");
        d.reject();
    }
    EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SAtencion"), "Atención");
}

TEST_F(Idiomas, ALineBreakPastedIntoATextStaysInsideItsEntry)
{
    const QStringList claves = plat::ArchivoIni(Idi()).Claves(u"Otros");
    {
        TFormCambioIdioma2 d(w.get());
        d.show();
        Elige(d.ComboBoxSecciones, "Otros");
        const int f = Fila(d.ValueListEditor1, "SAtencion");
        ASSERT_GE(f, 0);
        d.ValueListEditor1->setCurrentCell(f, 1);
        d.ValueListEditor1->editItem(d.ValueListEditor1->item(f, 1));
        auto *editor = d.ValueListEditor1->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        editor->clear();
        QApplication::clipboard()->setText("Uno\nSAviso=Dos\r\n[Menu]");
        editor->paste();
        // The edit ends (the delegate commits it once events run).
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_TRUE(d.ValueListEditor1->item(f, 1)->text().contains('\n')) << "pasted as it was";
        d.BSalirClick();
    }
    const plat::ArchivoIni idi(Idi());
    EXPECT_EQ(idi.Lee(u"Otros", u"SAtencion"), "Uno\\nSAviso=Dos\\n[Menu]");
    EXPECT_EQ(idi.Claves(u"Otros"), claves) << "no entry made of the rest of the text";
    EXPECT_EQ(TituloAtencion, "Uno \nSAviso=Dos \n[Menu]");

    {
        TFormCambioIdioma d(w.get());
        d.EdHorario->setText("Horario\nsemanal");
        d.OvcTableDias->item(0, 1)->setText("Lu\r\nnes");
        d.BOKClick();
    }
    EXPECT_STREQ(TituloHorario, "Horario semanal");
    EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SHorario"), "Horario semanal");
    EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SLunes"), "Lu  nes");
    EXPECT_EQ(plat::ArchivoIni(Idi()).Claves(u"Otros"), claves);
}

TEST_F(Idiomas, AKeyNamedTwiceInItsSectionIsEditedOnceAsTheProgramReadsIt)
{
    // A hand added a second SAtencion to the section: the program reads the
    // first one only.
    QFile f(Idi());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    f.close();
    const qsizetype otros = texto.indexOf("[Otros]\r\n");
    ASSERT_GE(otros, 0);
    texto.insert(otros + 9, "satencion=Otra\r\n");
    texto.insert(otros + 9, "SAtencion=Primera\r\n");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(Idi(), texto));
    {
        TFormCambioIdioma2 d(w.get());
        d.show();
        Elige(d.ComboBoxSecciones, "Otros");
        int filas = 0;
        for (int r = 0; r < d.ValueListEditor1->rowCount(); ++r)
            filas += d.ValueListEditor1->item(r, 0)->text().compare("SAtencion", Qt::CaseInsensitive) == 0;
        EXPECT_EQ(filas, 1);
        const int r = Fila(d.ValueListEditor1, "SAtencion");
        ASSERT_GE(r, 0);
        EXPECT_EQ(d.ValueListEditor1->item(r, 1)->text(), "Primera");
        d.ValueListEditor1->item(r, 1)->setText("Cuidado");
        d.BSalirClick();
    }
    EXPECT_EQ(plat::ArchivoIni(Idi()).Lee(u"Otros", u"SAtencion"), "Cuidado") << "the edit is what the program reads";
    EXPECT_EQ(TituloAtencion, "Cuidado");
}

TEST_F(Idiomas, PrintedTitlesAndDayNamesGoToTheLanguageFilePeriodsStayInMemory)
{
    MediasHoras = 0;
    {
        TFormCambioIdioma d(w.get());
        TraduceForm(&d);
        // The titles in force, as the prints use them (the data set has no
        // configuration of its own), not the language file's.
        EXPECT_EQ(d.EdHorario->text(), "HORARIO");
        EXPECT_EQ(d.EdProf->text(), "PROFESOR");
        EXPECT_EQ(d.LLunes->text(), "Lunes");
        EXPECT_EQ(d.OvcTableDias->item(0, 1)->text(), "Lunes");
        // One row per hour without half hours.
        int visibles = 0;
        for (int r = 0; r < 40; ++r)
            visibles += d.OvcTableHoras->isRowHidden(r) ? 0 : 1;
        EXPECT_EQ(visibles, 20);
        EXPECT_FALSE(d.OvcTableDiasHoras->isRowHidden(2));
        EXPECT_TRUE(d.OvcTableDiasHoras->isRowHidden(3));
        EXPECT_EQ(d.OvcTableHoras->item(2, 0)->text(), "2");
        EXPECT_FALSE(d.OvcTableHoras->item(2, 0)->flags() & Qt::ItemIsEditable);

        // A day name typed shows over its column as soon as the edit ends;
        // Enter goes on to the next day.
        d.show();
        d.OvcTableDias->setCurrentCell(0, 1);
        d.OvcTableDias->editItem(d.OvcTableDias->item(0, 1));
        auto *editor = d.OvcTableDias->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        editor->setText("Dilluns");
        EXPECT_EQ(d.LLunes->text(), "Lunes");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(d.LLunes->text(), "Dilluns");
        EXPECT_EQ(NombresDias[0], "Dilluns");
        EXPECT_EQ(d.OvcTableDias->currentRow(), 1);
        // Periods and cell labels change in memory as they are typed.
        d.OvcTableHoras->item(2, 1)->setText("Segunda");
        d.OvcTableHoras->item(2, 2)->setText("09:05");
        d.OvcTableHoras->item(2, 3)->setText("45");
        d.OvcTableDiasHoras->item(2, 3)->setText("Recreo");
        EXPECT_STREQ(TextosHoras[2].TEXTOHOR, "Segunda");
        EXPECT_STREQ(TextosHoras[2].HORADESDE, "09:05");
        EXPECT_EQ(TextosHoras[2].LargoDesde, 5);
        EXPECT_STREQ(TextosHoras[2].MINUTOS, "45");
        EXPECT_EQ(TextosHoras[2].LargoMinutos, 2);
        EXPECT_STREQ(EtiquetasCelda[2][2], "Recreo");
        // The editors take no more than their fields show.
        for (auto [tabla, columna, largo] : {std::tuple{d.OvcTableHoras, 2, 5},
                                             {d.OvcTableHoras, 3, 3},
                                             {d.OvcTableHoras, 1, 15},
                                             {d.OvcTableDias, 1, 20},
                                             {d.OvcTableDiasHoras, 5, 15}}) {
            std::unique_ptr<QWidget> e(tabla->itemDelegate()->createEditor(
                tabla->viewport(), QStyleOptionViewItem(), tabla->model()->index(0, columna)));
            auto *l = qobject_cast<QLineEdit *>(e.get());
            ASSERT_TRUE(l);
            EXPECT_EQ(LargoLetras(l), largo);
        }

        // Typed past its field, the title keeps what fits.
        d.EdHorario->setFocus();
        d.EdHorario->selectAll();
        QTest::keyClicks(d.EdHorario, QStringLiteral("Horario del curso 2024-25"));
        GuardaCaptura(&d, "textos_impresion");
        d.BOKClick();
        EXPECT_EQ(d.result(), plat::RespOk);
    }
    EXPECT_STREQ(TituloHorario, "Horario del curso 20");
    const plat::ArchivoIni idi(Idi());
    EXPECT_EQ(idi.Lee(u"Otros", u"SHorario"), "Horario del curso 20");
    EXPECT_EQ(idi.Lee(u"Otros", u"SLunes"), "Dilluns");
    EXPECT_EQ(idi.Lee(u"Otros", u"SProfe"), "Profesor");
    // The periods reach the program's configuration file with it.
    ASSERT_TRUE(SalvaConfig(1));
    std::memset(&TextosHoras[2], 0, sizeof TextosHoras[2]);
    ASSERT_TRUE(LeeConfig(1));
    EXPECT_STREQ(TextosHoras[2].TEXTOHOR, "Segunda");
    EXPECT_STREQ(EtiquetasCelda[2][2], "Recreo");

    // With half hours every period is a row.
    MediasHoras = 1;
    TFormCambioIdioma d(w.get());
    int visibles = 0;
    for (int r = 0; r < 40; ++r)
        visibles += d.OvcTableHoras->isRowHidden(r) ? 0 : 1;
    EXPECT_EQ(visibles, 40);
    EXPECT_EQ(d.OvcTableHoras->item(1, 0)->text(), "1½");
    MediasHoras = 0;
}

} // namespace
