// The help: every help context the windows carry opens a page that names
// its window; F1 in a tab, in a modal dialog and on an open menu, the
// "Ayuda" buttons and the help menu open theirs through real keys and
// clicks; the contents, index and search of the help window.

#include "dialogs/paragen_textos.h"
#include "interchange/asistenteentrardatos.h"
#include "interchange/asistentegenerar.h"
#include "solution/editases.h"
#include "solution/soluc.h"
#include "ui/ayuda.h"
#include "ui/editorcampo.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"

#include "core/instalacion.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class Ayuda : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), QStringLiteral(DARTOMEL_SHARE_DIR)));
        DatosAbiertos::SetUp();
    }
    static QString Titulo()
    {
        QApplication::processEvents();
        return FormAyuda() ? FormAyuda()->TituloPagina() : QString();
    }
};

// The windows and parts with a help context, and a name each shows, which
// the title of its page must hold.
const struct
{
    int contexto;
    const char *nombre;
} kContextos[] = {
    {1000, "ventana principal"},
    {1003, "Asistente entrar datos"},
    {10003, "Asistente entrar datos"},
    {1014, "Estados anteriores"},
    {1027, "Buscar"},
    {1029, "Intercambiar"},
    {1116, "Intercambiar"},
    {1031, "Parámetros generales"},
    {1032, "Nombres de asignaturas"},
    {1033, "Profes."},
    {1034, "Grupos"},
    {1035, "Aulas"},
    {1036, "Depart."},
    {1038, "Asignaturas"},
    {1040, "Conex."},
    {1064, "Editar"},
    {1115, "Editar"},
    {1065, "Cambios"},
    {1074, "Configuración de celda"},
    {1075, "Copia de seguridad"},
    {1082, "Selección"},
    {4001, "Añadir aulas"},
    {4003, "Añadir grupo"},
    {4005, "Añadir profesores"},
    {4006, "Cambio de idioma"},
    {4011, "Distribución"},
    {4020, "Configuración de plantillas"},
    {6003, "Imprimir horario de asignatura"},
    {6004, "Información de la sesión"},
    {6054, "Asistente de preferencias"},
    {10004, "Asistente para combinar horarios"},
    {10046, "Asistente para generar horarios"},
    {10048, "Asistente para importar datos"},
    {10050, "Asistente para exportar"},
    // The program's own, for windows that had none.
    {20001, "Generar"},
    {20002, "soluciones"},
    {20003, "Incidencias en la generación"},
    {20004, "Selección"},
    {20005, "ventana de datos"},
    {20006, "Vista previa"},
    {20036, "Preferencias"},
    {20075, "Cambio de textos en impresión de horarios"},
};

} // namespace

TEST_F(Ayuda, EveryHelpContextOpensAPageThatNamesItsWindow)
{
    for (const auto &c : kContextos) {
        SCOPED_TRACE(c.contexto);
        AbreAyuda(c.contexto);
        EXPECT_TRUE(Titulo().contains(QString::fromUtf8(c.nombre))) << Titulo().toStdString();
    }
    // Every page is in the contents and has its title, and every link of a
    // page leads to a page.
    const BibliotecaAyuda &b = FormAyuda()->Biblioteca();
    ASSERT_GE(b.Paginas().size(), 40u);
    for (const PaginaAyuda &p : b.Paginas()) {
        SCOPED_TRACE(p.archivo.toStdString());
        EXPECT_FALSE(p.titulo.isEmpty());
        if (p.archivo != QLatin1String("contenido.html")) {
            EXPECT_TRUE(std::any_of(b.Contenido().begin(), b.Contenido().end(),
                                    [&](const EntradaContenido &e) { return e.archivo == p.archivo; }));
        }
        static const QRegularExpression enlace(QStringLiteral(R"(href="([^"]+\.html)\")"));
        QFile f(QDir(b.Carpeta()).filePath(p.archivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (auto it = enlace.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
            const QString destino = it.next().captured(1);
            EXPECT_TRUE(b.Pagina(destino)) << destino.toStdString();
        }
    }
    // A context no page serves shows the contents, saying so.
    AbreAyuda(4242);
    EXPECT_EQ(Titulo(), QStringLiteral("Contenido de la ayuda"));
    EXPECT_TRUE(FormAyuda()->Pagina->toPlainText().contains(QStringLiteral("4242")));
}

TEST_F(Ayuda, F1AndTheHelpButtonsOpenThePageOfTheirWindow)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    // F1 in a box of the teachers' tab: that tab's page.
    Pulsa(MarcoDatos->TabProfes);
    MarcoDatos->wwDBEditNomProf->setFocus();
    QTest::keyClick(MarcoDatos->wwDBEditNomProf, Qt::Key_F1);
    EXPECT_EQ(Titulo(), QStringLiteral("Profesores (pestaña «Profes.»)"));
    GuardaCaptura(FormAyuda(), QStringLiteral("ayuda_profesores"));
    FormAyuda()->close();

    // F1 in a modal dialog: its page, in a help window the user can use
    // while the dialog is open.
    {
        RespuestaModal r([&](QWidget *d) {
            QWidget *foco = d->focusWidget() ? d->focusWidget() : d;
            QTest::keyClick(foco, Qt::Key_F1);
            EXPECT_EQ(Titulo(), Mensaje(txt::ParaGen::FormParaGen));
            ASSERT_TRUE(FormAyuda());
            EXPECT_TRUE(FormAyuda()->isVisible());
            EXPECT_TRUE(FormAyuda()->isAncestorOf(FormAyuda()->Pagina));
            EXPECT_EQ(FormAyuda()->parentWidget(), d) << "not blocked by the dialog";
            QTest::mouseClick(FormAyuda()->BInicio, Qt::LeftButton);
            EXPECT_EQ(Titulo(), QStringLiteral("Contenido de la ayuda"));
            QTest::mouseClick(FormAyuda()->BAtras, Qt::LeftButton);
            EXPECT_EQ(Titulo(), Mensaje(txt::ParaGen::FormParaGen));
            static_cast<QDialog *>(d)->reject();
        });
        w->MParametrosGenerales->trigger();
    }

    // F1 on an open menu: the page of the item under the pointer.
    QMenu *archivos = w->MArchivos;
    archivos->popup(w->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    archivos->setActiveAction(w->MImportarDatos);
    QTest::keyClick(archivos, Qt::Key_F1);
    EXPECT_EQ(Titulo(), QStringLiteral("Asistente para importar datos"));
    EXPECT_FALSE(archivos->isVisible());

    // The "Ayuda" buttons: a wizard's, the data-entry guide's and the
    // session editor's.
    {
        TFormAsistenteGenerar a(w.get());
        a.show();
        QTest::mouseClick(a.BAyuda, Qt::LeftButton);
        EXPECT_EQ(Titulo(), QStringLiteral("Asistente para generar horarios"));
    }
    {
        TFormAsistenteEntrarDatos g(w.get());
        g.show();
        QTest::mouseClick(g.BAyuda, Qt::LeftButton);
        EXPECT_EQ(Titulo(), QStringLiteral("Asistente entrar datos"));
        // F1 on the guide: the page of its step's tab.
        QTest::keyClick(&g, Qt::Key_F1);
        EXPECT_EQ(Titulo(), QStringLiteral("Nombres de asignaturas"));
        QTest::mouseClick(g.BCerrar, Qt::LeftButton);
    }
    w->AbreMarcoSoluc();
    ASSERT_TRUE(MarcoSoluc);
    {
        TFormEditarSesion1 e(MarcoSoluc);
        e.show();
        ASSERT_TRUE(e.BAyuda->isEnabled());
        QTest::mouseClick(e.BAyuda, Qt::LeftButton);
        EXPECT_EQ(Titulo(), QStringLiteral("Editar: el editor de sesiones"));
    }
    // F1 in the solution window.
    MarcoSoluc->setFocus();
    QTest::keyClick(MarcoSoluc, Qt::Key_F1);
    EXPECT_EQ(Titulo(), QStringLiteral("Ventana de soluciones"));

    // The help menu.
    w->MContenidos->trigger();
    EXPECT_EQ(Titulo(), QStringLiteral("Contenido de la ayuda"));
    EXPECT_EQ(FormAyuda()->PestanasAyuda->currentIndex(), 0);
    w->MComoUsarAyuda->trigger();
    EXPECT_EQ(Titulo(), QStringLiteral("Cómo usar la ayuda"));
}

// At the window's own size the contents pane shows every title whole, the
// longest included, and still leaves the page most of the window.
TEST_F(Ayuda, TheContentsPaneShowsEveryTitleWhole)
{
    w->MContenidos0->trigger();
    TFormAyuda *a = FormAyuda();
    ASSERT_TRUE(a);
    QApplication::processEvents();
    QTreeWidget *arbol = a->ArbolContenido;
    QStyleOptionViewItem opcion;
    opcion.initFrom(arbol);
    opcion.widget = arbol;
    int titulos = 0;
    for (QTreeWidgetItemIterator it(arbol); *it; ++it, ++titulos) {
        const QModelIndex i = arbol->indexFromItem(*it);
        const QRect sitio = arbol->visualRect(i);
        EXPECT_GE(sitio.width(), arbol->itemDelegate()->sizeHint(opcion, i).width()) << qPrintable((*it)->text(0));
        EXPECT_LE(sitio.right(), arbol->viewport()->width()) << qPrintable((*it)->text(0));
        EXPECT_EQ((*it)->toolTip(0), (*it)->text(0));
    }
    EXPECT_GT(titulos, 20);
    EXPECT_GT(a->Pagina->width(), a->PestanasAyuda->width());
    GuardaCaptura(a, QStringLiteral("ayuda_contenido_inicial"));
}

TEST_F(Ayuda, TheContentsIndexAndSearchLeadToThePages)
{
    w->MContenidos0->trigger();
    TFormAyuda *a = FormAyuda();
    ASSERT_TRUE(a);
    a->resize(1000, 700);
    GuardaCaptura(a, QStringLiteral("ayuda_contenido"));

    // A topic of the contents tree, clicked.
    QTreeWidgetItem *tema = nullptr;
    for (QTreeWidgetItemIterator it(a->ArbolContenido); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Parámetros generales")) tema = *it;
    ASSERT_TRUE(tema);
    EXPECT_TRUE(tema->parent()) << "under the main window";
    const QRect sitio = a->ArbolContenido->visualItemRect(tema);
    QTest::mouseClick(a->ArbolContenido->viewport(), Qt::LeftButton, {}, sitio.center());
    EXPECT_EQ(Titulo(), QStringLiteral("Parámetros generales"));

    // The index: typing the beginning of a word, then Enter.
    a->PestanasAyuda->setCurrentIndex(1);
    QTest::keyClicks(a->EditIndice, QStringLiteral("recre"));
    ASSERT_TRUE(a->ListaIndice->currentItem());
    EXPECT_EQ(a->ListaIndice->currentItem()->text(), QStringLiteral("recreos"));
    QTest::keyClick(a->EditIndice, Qt::Key_Return);
    EXPECT_EQ(Titulo(), QStringLiteral("Parámetros generales"));

    // The search: every word, without regard to accents or case.
    a->PestanasAyuda->setCurrentIndex(2);
    QTest::keyClicks(a->EditBuscar, QStringLiteral("zelvardep CARPETA"));
    QTest::mouseClick(a->BBuscar, Qt::LeftButton);
    ASSERT_GE(a->ListaResultados->count(), 1);
    EXPECT_EQ(a->ListaResultados->item(0)->text(), QStringLiteral("Departamentos (pestaña «Depart.»)"));
    GuardaCaptura(a, QStringLiteral("ayuda_buscar"));
    const QRect fila = a->ListaResultados->visualItemRect(a->ListaResultados->item(0));
    QTest::mouseClick(a->ListaResultados->viewport(), Qt::LeftButton, {}, fila.center());
    EXPECT_EQ(Titulo(), QStringLiteral("Departamentos (pestaña «Depart.»)"));
    EXPECT_EQ(a->Pagina->textCursor().selectedText().toLower(), QStringLiteral("zelvardep"));
    GuardaCaptura(a, QStringLiteral("ayuda_pagina"));
    a->EditBuscar->clear();
    QTest::keyClicks(a->EditBuscar, QStringLiteral("xyzzy"));
    QTest::keyClick(a->EditBuscar, Qt::Key_Return);
    ASSERT_EQ(a->ListaResultados->count(), 1);
    EXPECT_EQ(a->ListaResultados->item(0)->text(), QStringLiteral("Ninguna página contiene todas esas palabras."));
}

TEST(BibliotecaAyuda, AMissingFolderGivesNoPagesAndAPageOfItsOwnIsRead)
{
    QTemporaryDir dir;
    EXPECT_TRUE(BibliotecaAyuda(dir.filePath(QStringLiteral("nada"))).Paginas().empty());
    QFile f(dir.filePath(QStringLiteral("a.html")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><head><meta charset=\"utf-8\"><meta content=\"7, x, 9\" name=\"contexto\">"
            "<meta name=\"keywords\" content=\"uno; dos &amp; tres\"><title>D\xC3\xAD"
            "as</title></head><body>Texto de los d\xC3\xAD"
            "as</body></html>");
    f.close();
    const BibliotecaAyuda b(dir.path());
    ASSERT_EQ(b.Paginas().size(), 1u);
    EXPECT_EQ(b.Paginas()[0].titulo, QStringLiteral("Días"));
    EXPECT_EQ(b.PaginaDeContexto(9), &b.Paginas()[0]);
    EXPECT_EQ(b.PaginaDeContexto(8), nullptr);
    EXPECT_EQ(b.Paginas()[0].claves, QStringList({QStringLiteral("uno"), QStringLiteral("dos & tres")}));
    EXPECT_EQ(b.Busca(QStringLiteral("DIAS texto")).size(), 1u);
    EXPECT_TRUE(b.Busca(QStringLiteral("dias noche")).empty());
    EXPECT_TRUE(b.Busca(QStringLiteral("  ")).empty());
}
