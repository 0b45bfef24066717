// The dialogs of the data-entry window over a generated school, as the user
// meets them: each one shown over the school (pictures in build/screenshots),
// and find and replace over a column of the subject entries, whose
// replacements must reach memory and ask to be saved.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "dataentry/datos.h"
#include "dialogs/anadiraulas.h"
#include "dialogs/anadirprofes.h"
#include "dialogs/buscar.h"
#include "dialogs/color.h"
#include "dialogs/colornomasg.h"
#include "dialogs/intercambiar.h"
#include "dialogs/prefer.h"
#include "dialogs/preferasist.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

class DialogosDatos : public DatosAbiertos
{
protected:
    void AbreEscuela(escuela::Perfil perfil)
    {
        ASSERT_NO_FATAL_FAILURE(DatosAbiertos::AbreEscuela(perfil));
        w->PanelSBDatos->show();
        QApplication::processEvents();
    }
};

// "Reemplazar todo" over the teachers of the subject entries: every further
// entry of the teacher takes the new one, in the table and in memory, and the
// data set counts as modified, so that closing asks to save it.
TEST_F(DialogosDatos, ReplaceAllReachesMemoryAndMarksTheDataModified)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    ClickFila(g, 0, "PROF");
    const QStringList profes = Columna(g, "PROF");
    ASSERT_GT(profes.size(), 3);
    const QString buscado = profes[1];
    int cuantos = 0;
    for (int i = 1; i < profes.size(); ++i)
        cuantos += profes[i] == buscado;
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    FormBuscar->CBPalabraCompleta->setChecked(true);
    FormBuscar->TextoBuscar->setText(buscado);
    FormBuscar->TextoReemplazar->setText(QStringLiteral("*"));
    DatosModificados = 0;
    QTest::mouseClick(FormBuscar->BReemplazaTodo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(DatosModificados, 1);
    int enTabla = 0;
    for (const QString &p : Columna(g, "PROF"))
        enTabla += p == QLatin1String("*");
    EXPECT_GE(enTabla, cuantos);
    int enMemoria = 0, quedan = 0;
    const std::string viejo = plat::AAnsi(buscado);
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID == IdVacio) continue;
        const std::string p(e.PROF, strnlen(e.PROF, sizeof e.PROF));
        enMemoria += p == "*";
        quedan += p == viejo;
    }
    EXPECT_EQ(enMemoria, enTabla) << "every replacement reaches the entry's record";
    EXPECT_EQ(quedan, profes[0] == buscado ? 1 : 0);
}

// A teacher's conditions typed into the editor and the navigator's next
// button clicked (which takes no focus): the text reaches the teacher it was
// typed for, and the next teacher shows its own.
TEST_F(DialogosDatos, ATextTypedBeforeTheNavigatorMovesOnReachesItsTeacher)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    // Past the undetermined teacher, which shows no conditions.
    while (FormPref && !FormPref->isVisible() && !DataMod->TablaProf.Eof()) {
        QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    Activa(w.get());
    const std::string primero(FormPref->AbrevProf);
    QTest::mouseClick(FormPref->EditPrefProf->viewport(), Qt::LeftButton);
    FormPref->EditPrefProf->clear();
    QTest::keyClicks(FormPref->EditPrefProf, QStringLiteral("x(0,2)"));
    QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(std::string(FormPref->AbrevProf), primero);
    char codigos[kAnchoPref];
    std::string t("x(0,2)");
    TextoAPref(codigos, t.data());
    int id = -1;
    for (int i = 0; i < NProf; ++i)
        if (ListaProf[i].ID == i &&
            std::string(ListaProf[i].ABREV, strnlen(ListaProf[i].ABREV, 10)) == primero)
            id = i;
    ASSERT_GE(id, 0);
    EXPECT_EQ(QByteArray(ListaProf[id].PREF, kAnchoPref), QByteArray(codigos, kAnchoPref));
    EXPECT_NE(FormPref->EditPrefProf->TextoCRLF(), QStringLiteral("x(0,2)"));
}

// Every dialog over the school, in Spanish, with what it shows filled in.
TEST_F(DialogosDatos, EachDialogOverTheSchool)
{
    AbreEscuela(escuela::Perfil::Escuela);
    TMarcoDatos &m = *MarcoDatos;

    // The preference editor beside a subject entry: its four parts.
    Pulsa(m.TabAsig);
    ClickFila(m.DBGridAsig, 3, "ASIG");
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    EXPECT_TRUE(FormPref->Draw3DAsig2->isVisible());
    EXPECT_TRUE(FormPref->Draw3DProf2->isVisible());
    EXPECT_TRUE(FormPref->Draw3DGrup2->isVisible());
    EXPECT_FALSE(FormPref->LProf->text().isEmpty());
    GuardaCaptura(w.get(), QStringLiteral("escuela_preferencias"));
    Activa(w.get());
    QTest::mouseClick(FormPref->gridPrefProf->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QApplication::processEvents();
    ASSERT_TRUE(FormPref->BAsistente->isEnabled());
    {
        RespuestaModal r([](QWidget *d) {
            auto *a = qobject_cast<TFormPrefAsist *>(d);
            ASSERT_TRUE(a);
            a->BAnadir->click();
            EXPECT_EQ(a->Muestra(), QStringLiteral("x(0,%1)").arg(NHoras));
            GuardaCaptura(a, QStringLiteral("escuela_asistente_preferencias"));
            a->BCancelar->click();
        });
        FormPref->BAsistente->click();
    }

    // The blocks of teachers and of rooms, one block added to each.
    Pulsa(m.TabProfes);
    {
        RespuestaModal r([](QWidget *d) {
            auto *b = qobject_cast<TFormAnadirProfes *>(d);
            ASSERT_TRUE(b);
            const int antes = b->TablaScratch().RecordCount();
            b->BAnadirBloque->click();
            EXPECT_EQ(b->TablaScratch().RecordCount(), antes + 5);
            GuardaCaptura(b, QStringLiteral("escuela_anadir_profesores"));
            b->BCancelar->click();
        });
        m.BAnadirProfes->click();
    }
    Pulsa(m.TabAulas);
    {
        RespuestaModal r([](QWidget *d) {
            auto *b = qobject_cast<TFormAnadirAulas *>(d);
            ASSERT_TRUE(b);
            b->BAnadirBloque->click();
            GuardaCaptura(b, QStringLiteral("escuela_anadir_aulas"));
            b->BCancelar->click();
        });
        m.BAnadirAulas->click();
    }

    // The subject-colour panel and its picker.
    Pulsa(m.TabNomAsg);
    ClickFila(m.DBGridNomAsg, 2, "NOMBRE");
    ASSERT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
    GuardaCaptura(w.get(), QStringLiteral("escuela_color_panel"));
    {
        RespuestaModal r([](QWidget *d) {
            auto *c = qobject_cast<TFormColor *>(d);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Color de la asignatura en el horario"));
            GuardaCaptura(c, QStringLiteral("escuela_color_selector"));
            c->BCancelar->click();
        });
        FormColorNomAsg->BColorAsig->click();
    }

    // Find and replace over the names.
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    EXPECT_EQ(FormBuscar->windowTitle(), QStringLiteral("Buscar Nombre"));
    FormBuscar->TextoBuscar->setText(QStringLiteral("mat"));
    GuardaCaptura(FormBuscar, QStringLiteral("escuela_buscar"));
    FormBuscar->hide();

    // The exchange dialog as a group's timetable opens it.
    {
        TFormIntercambiar d(w.get());
        TraduceForm(&d);
        d.RecursosVista = ListaGrup;
        d.RecursoActual = 1;
        RespuestaModal r([](QWidget *x) {
            auto *i = qobject_cast<TFormIntercambiar *>(x);
            ASSERT_TRUE(i);
            EXPECT_EQ(i->wwDBLookupComboDlgGrupos->Texto(),
                      plat::DesdeAnsiCampo(ListaGrup[1].ABREV, sizeof ListaGrup[1].ABREV));
            EXPECT_EQ(i->wwDBLookupComboDlgProfes->Texto(), QStringLiteral("*"));
            EXPECT_EQ(i->EdDia1->maximum(), NDias);
            GuardaCaptura(i, QStringLiteral("escuela_intercambiar_dias"));
            i->PageControl->PonPaginaActiva(i->TabTextoLibre);
            QApplication::processEvents();
            GuardaCaptura(i, QStringLiteral("escuela_intercambiar_profesores"));
            i->BCancelarProfes->click();
        });
        EXPECT_EQ(d.exec(), plat::RespCancelar);
    }
}

} // namespace
