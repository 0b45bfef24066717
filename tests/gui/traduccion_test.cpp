/*
 * Checks how windows are translated from a language file. SeccionVentana turns a window's object
 * name into the section it reads, and TraduceVentana replaces the caption of the window and the
 * texts of its components with the entries of that section that match their object names. The
 * language file, castellano.idi, is written into a fresh program folder. When that file is absent,
 * nothing changes.
 */
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "ui/paginas.h"
#include "ui/traduccion.h"

#include "support/carpeta_programa.h"
#include "support/impresion_qt.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TEST(Traduccion, SectionFromTheWindowName)
{
    // The cases show the rules: a leading "Form" and "Marco" are dropped (both in "FormMarcoX"), a
    // trailing "_N" is cut, "MarcoSoluc" becomes "Soluciones", "MainForm" becomes "Menu", and
    // other names, including the empty one, pass through unchanged.
    const std::pair<const char *, const char *> casos[] = {
        {"FormRespaldo", "Respaldo"},
        {"MarcoDatos", "Datos"},
        {"MarcoSoluc", "Soluciones"},
        {"MarcoSoluc_2", "Soluciones"},
        {"FormPref_1", "Pref"},
        {"MainForm", "Menu"},
        {"FormMarcoX", "X"},
        {"Acerca", "Acerca"},
        {"", ""},
    };
    for (const auto &[nombre, seccion] : casos)
        EXPECT_EQ(SeccionVentana(QString::fromLatin1(nombre)), QString::fromLatin1(seccion)) << nombre;
    // Sixty letters remain after dropping "Form", and the section is cut to 50.
    EXPECT_EQ(SeccionVentana("Form" + QString(60, 'a')).size(), 50);
}

TEST(Traduccion, CaptionAndComponentsByName)
{
    CarpetaPrograma prog;
    // Language files are Windows-1252, found without regard to letter case.
    const std::string idioma =
        plat::AAnsi(QStringLiteral("[Pref]\r\nFormPref_1=Preferencias\r\nLTitulo=Título\r\n"
                                   "BOK=&Aceptar\r\nCBTodo=Todo\r\nRBUno=Uno\r\nGBGrupo=Grupo\r\n"
                                   "TabUno=Primera\r\nTabDos=Segunda\r\nMMenu=&Menú\r\nMItem=Elemento\r\n"
                                   "LVacia=\r\nSBRapido=no\r\nLOtra=no\r\nBFuera=no\r\n"
                                   "[Otra]\r\nLOtra=de la otra\r\n"));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("castellano.idi"), QByteArray::fromStdString(idioma)));
    QDialog v;
    v.setObjectName("FormPref_1");
    v.setWindowTitle("Original");
    auto *l = new QVBoxLayout(&v);
    // Names the widget, sets its caption when it is a button or a label, and adds it to the
    // dialog's layout.
    auto hijo = [&](QWidget *w, const char *nombre, const char *texto) {
        w->setObjectName(nombre);
        if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(texto);
        if (auto *e = qobject_cast<QLabel *>(w)) e->setText(texto);
        l->addWidget(w);
        return w;
    };
    auto *titulo = static_cast<QLabel *>(hijo(new QLabel, "LTitulo", "a"));
    auto *vacia = static_cast<QLabel *>(hijo(new QLabel, "LVacia", "b"));
    auto *falta = static_cast<QLabel *>(hijo(new QLabel, "LFalta", "c"));
    // A widget without an object name has no key to look up, so it keeps "d".
    auto *sinNombre = static_cast<QLabel *>(hijo(new QLabel, "", "d"));
    auto *ok = static_cast<QPushButton *>(hijo(new QPushButton, "BOK", "e"));
    auto *todo = static_cast<QCheckBox *>(hijo(new QCheckBox, "CBTodo", "f"));
    auto *uno = static_cast<QRadioButton *>(hijo(new QRadioButton, "RBUno", "g"));
    auto *rapido = static_cast<QToolButton *>(hijo(new QToolButton, "SBRapido", "h"));
    auto *grupo = new QGroupBox("i");
    grupo->setObjectName("GBGrupo");
    l->addWidget(grupo);
    auto *tabs = new QTabWidget;
    auto *pagina = new QWidget;
    pagina->setObjectName("TabUno");
    tabs->addTab(pagina, "j");
    l->addWidget(tabs);
    // A page of ControlPaginas is translated through its own title, as a QTabWidget tab is.
    auto *paginas = new ControlPaginas;
    Pagina *dos = paginas->AnadePagina("TabDos", "o");
    l->addWidget(paginas);
    auto *menu = new QMenu("k", &v);
    menu->setObjectName("MMenu");
    auto *item = menu->addAction("l");
    item->setObjectName("MItem");
    auto *fuera = new QAction("m", &v);
    fuera->setObjectName("BFuera");
    // NoTraducir exempts the action, so its entry BFuera=no is never applied.
    NoTraducir(fuera);
    // A window docked inside this one keeps its own texts.
    auto *otra = new QWidget(&v);
    otra->setObjectName("Otra");
    // The docked window is translated once on its own before its label exists; afterwards its
    // label keeps "n" while v is translated.
    TraduceVentana(otra);
    auto *deOtra = new QLabel("n", otra);
    deOtra->setObjectName("LOtra");

    TraduceVentana(&v);
    EXPECT_EQ(v.windowTitle(), "Preferencias");
    EXPECT_EQ(titulo->text(), "Título");
    EXPECT_EQ(vacia->text(), ""); // present but empty: emptied
    EXPECT_EQ(falta->text(), "c");
    EXPECT_EQ(sinNombre->text(), "d");
    EXPECT_EQ(ok->text(), "&Aceptar");
    EXPECT_EQ(todo->text(), "Todo");
    EXPECT_EQ(uno->text(), "Uno");
    EXPECT_EQ(rapido->text(), "h"); // speed buttons show pictures
    EXPECT_EQ(grupo->title(), "Grupo");
    EXPECT_EQ(tabs->tabText(0), "Primera");
    EXPECT_EQ(dos->Titulo(), "Segunda");
    EXPECT_EQ(menu->title(), "&Menú");
    EXPECT_EQ(item->text(), "Elemento");
    EXPECT_EQ(fuera->text(), "m");
    EXPECT_EQ(deOtra->text(), "n");
    // Translated on its own, the docked window reads its own section [Otra], not [Pref].
    TraduceVentana(otra);
    EXPECT_EQ(deOtra->text(), "de la otra");
}

TEST(Traduccion, AMissingLanguageFileLeavesEverything)
{
    // No language file is written in this folder, so TraduceVentana leaves the title and the label
    // as they are.
    CarpetaPrograma prog;
    QWidget v;
    v.setObjectName("FormX");
    v.setWindowTitle("X");
    auto *e = new QLabel("texto", &v);
    e->setObjectName("LTexto");
    TraduceVentana(&v);
    EXPECT_EQ(v.windowTitle(), "X");
    EXPECT_EQ(e->text(), "texto");
}
