// The data-entry window and the solution reports in another language and
// over data sets of other options: a language file with changed texts,
// switched to as the program switches language, shows them in the window's
// captions, grid titles and lookup lists; what one data set's options hide
// shows again for the next data set that uses them.

#include "app/mainform.h"
#include "core/modelo.h"
#include "core/textos.h"
#include "dialogs/prefer.h"
#include "engine/edicion_textos.h"
#include "interchange/idioma2.h"
#include "platform/codepage.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/rejillatextos.h"
#include "ui/traduccion.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"

#include <cstring>
#include <map>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The label the entries' filter dialog gives a field; empty when it does
// not offer it.
QString EtiquetaFiltro(const char *campo)
{
    for (const auto &[c, e] : MarcoDatos->wwFilterDialogAsig->Campos())
        if (c == QLatin1String(campo)) return e;
    return {};
}

class IdiomaDatos : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        CambiaIdioma(QStringLiteral("Castellano"));
        DatosAbiertos::TearDown();
    }
    // A language file of the program folder, in the program's code page.
    void EscribeIdioma(const QString &nombre, const QString &texto)
    {
        QFile f(prog.Ruta(nombre + ".IDI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::string ansi = plat::AAnsi(texto);
        f.write(ansi.data(), qint64(ansi.size()));
    }
    // The program's own language file, as the program folder has it.
    void EscribeCastellano()
    {
        QString texto, seccion;
        std::map<QString, QStringList> secciones;
        for (const TextoDef &t : RegistroTextos())
            secciones[t.Seccion()] << t.Clave() + QLatin1Char('=') + t.Defecto();
        for (const auto &[s, lineas] : secciones)
            texto += QLatin1Char('[') + s + QStringLiteral("]\r\n") + lineas.join(QStringLiteral("\r\n")) +
                     QStringLiteral("\r\n");
        EscribeIdioma(QStringLiteral("Castellano"), texto);
    }
    static QString TextoPestana(Pagina *p)
    {
        return MarcoDatos->PageControl->Pestanas()->tabText(p->Indice());
    }
    static QString Etiqueta(const char *nombre)
    {
        auto *l = MarcoDatos->findChild<QLabel *>(QLatin1String(nombre));
        return l ? l->text() : QStringLiteral("<ninguna>");
    }
};

TEST_F(IdiomaDatos, ALanguageFileWithChangedTextsShowsThemAfterTheSwitch)
{
    EscribeCastellano();
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos *m = MarcoDatos;
    EscribeIdioma(QStringLiteral("Prueba"), QStringLiteral("[Datos]\r\n"
                                                           "TabProfes=Docentes\r\n"
                                                           "LAbrevProf=Sigla\r\n"
                                                           "LPreferde=Condiciones de:\r\n"
                                                           "BPrefProf=Docentes\r\n"
                                                           "[Pref]\r\n"
                                                           "BCopiar=Duplicar\r\n"
                                                           "[Menu]\r\n"
                                                           "MArchivos=&Ficheros\r\n"
                                                           "[Otros]\r\n"
                                                           "SAsig=Materia\r\n"
                                                           "SNalum=Nº\\nAlumnos\r\n"
                                                           "SPond=Peso\\nrel\r\n"
                                                           "SListaProf=Docentes del centro\r\n"
                                                           "SNivel=Etapa\r\n"
                                                           "SCon=K\r\n"
                                                           "SFlex=Var\r\n"
                                                           "SHora=Franja\r\n"
                                                           "SReasig=Cambio\\nhecho\r\n"
                                                           "SAbrev=Sigla\r\n"));
    // The preference editor in the side panel, and a second solution window
    // floating over the main one.
    Pulsa(m->TabAsig);
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    w->AbreMarcoSoluc();
    ASSERT_TRUE(ListaMarcoSoluc[0] && ListaMarcoSoluc[1]);

    // The switch alone: every open window takes the new texts at once.
    ASSERT_TRUE(CambiaIdioma(QStringLiteral("Prueba")));
    EXPECT_EQ(w->MArchivos->title(), "&Ficheros");
    EXPECT_EQ(TextoPestana(m->TabProfes), "Docentes");
    EXPECT_EQ(m->DBGridAsig->TituloColumna("ASIG"), "Materia");
    EXPECT_EQ(FormPref->BCopiar->text(), "Duplicar");
    EXPECT_TRUE(FormPref->isVisible());
    for (TMarcoSoluc *s : {ListaMarcoSoluc[0], ListaMarcoSoluc[1]})
        EXPECT_EQ(s->DBGridColocadas->TituloColumna("ASIG"), "Materia") << s->objectName().toStdString();

    // The tab control taking the focus translates the window again, as
    // every entry into it does.
    Pulsa(m->TabAsig);

    EXPECT_EQ(TextoPestana(m->TabProfes), "Docentes");
    EXPECT_EQ(Etiqueta("LAbrevProf"), "Sigla");
    EXPECT_EQ(Etiqueta("LPreferde"), "Condiciones de:");
    EXPECT_EQ(m->BPrefProf->text(), "Docentes");
    for (RejillaDatos *g :
         {m->DBGridAsig, m->DBGridAsigProf, m->DBGridAsigGrup, m->DBGridAsigAula, m->DBGridConex}) {
        EXPECT_EQ(g->TituloColumna("ASIG"), "Materia");
        // A backslash and n in the file: a line break in the title.
        EXPECT_EQ(g->TituloColumna("NALUM"), "Nº \nAlumnos");
        EXPECT_EQ(g->TituloColumna("NIVELCON"), "Etapa~KVar");
        EXPECT_EQ(g->TituloColumna("NCONFLEX"), "Conex~Var");
    }
    EXPECT_EQ(m->DBGridAsigDeProf->TituloColumna("ASIG"), "Materia");
    // The filter dialog lists the fields under those titles, in one line.
    EXPECT_EQ(EtiquetaFiltro("ASIG"), "Materia");
    EXPECT_EQ(EtiquetaFiltro("NALUM"), "Nº Alumnos");
    EXPECT_EQ(EtiquetaFiltro("ID"), "");
    // ...but not in these titles, which take the text as it stands.
    EXPECT_EQ(m->DBGridNomAsg->TituloColumna("POND"), "Peso\\nrel");
    EXPECT_EQ(m->DBGridNomAsg->TituloColumna("ABREV"), "Sigla");
    EXPECT_EQ(m->wwDBLookupComboDlgProfes1->TituloLista(), "Docentes del centro");

    Pulsa(m->TabResPref);
    QTest::mouseClick(m->BPrefGrup, Qt::LeftButton);
    EXPECT_EQ(m->SGResPref->Celda(0, 1), "Franja");
    GuardaCaptura(m, QStringLiteral("datos_idioma_prueba"));

    // The solution window's reports: the texts as they stand.
    ASSERT_TRUE(MarcoSoluc);
    EXPECT_EQ(MarcoSoluc->DBGridSinColocar->TituloColumna("PROFR"), "Prof~Cambio\\nhecho");
    EXPECT_EQ(MarcoSoluc->DBGridColocadas->TituloColumna("ASIG"), "Materia");

    // Back to the program's own language: the defaults again.
    ASSERT_TRUE(CambiaIdioma(QStringLiteral("Castellano")));
    EXPECT_EQ(FormPref->BCopiar->text(), "Copiar");
    Pulsa(m->TabAsig);
    EXPECT_EQ(TextoPestana(m->TabProfes), "Profes.");
    EXPECT_EQ(m->DBGridAsig->TituloColumna("ASIG"), Mensaje(txt::Otros::SAsig));
    EXPECT_EQ(m->DBGridAsig->TituloColumna("NIVELCON"), "Nivel~CFlex");
}

// ---------------------------------------------------------------------------
// Two data sets of other options, one after the other

class OpcionesDatos : public DatosAbiertos
{
protected:
    // Every option on, a week of six days of eight hours.
    void AbreTodo()
    {
        AbreEscuela(
            escuela::Perfil::Pequeno,
            [] {
                BorraSolucion(1);
                ProfIndet = AulaIndet = ConexFlex = NoNuevosNombres = PrGrAs = 1;
                NDias = 6;
                NHoras = 8;
            },
            QStringLiteral("todo.DAT"));
    }
    // Every option off, five days of six hours.
    void AbreNada()
    {
        AbreEscuela(
            escuela::Perfil::Pequeno,
            [] {
                BorraSolucion(1);
                // Nothing in the data that would turn an option on again:
                // no flexible connection, no pool, no undetermined room.
                for (int i = 0; i < NAsig; ++i) {
                    AsigRec &e = ListaAsig[i];
                    if (e.ID == IdVacio) continue;
                    e.NCONFLEX = e.NIVELCON = std::int16_t(IdVacio);
                    if (e.PROF[0] == '*') {
                        std::memcpy(e.PROF, ListaProf[0].ABREV, sizeof e.PROF);
                        e.IdProf = 0;
                    }
                    if (e.IdAula == IdVarios || std::strchr(e.AULA[0], '*')) {
                        std::memcpy(e.AULA[0], ListaAula[0].ABREV, sizeof e.AULA[0]);
                        e.IdAula = 0;
                    }
                    for (int k = 1; k < 5; ++k)
                        std::memset(e.AULA[k], 0, sizeof e.AULA[k]);
                }
                for (int i = 0; i < MaxAsigProf; ++i)
                    ListaAsigProf[i].ID = IdVacio;
                NAsigProf = 0;
                ProfIndet = AulaIndet = ConexFlex = NoNuevosNombres = PrGrAs = 0;
                NDias = 5;
                NHoras = 6;
            },
            QStringLiteral("nada.DAT"));
    }
    // The solution window on the data set, made when the open made none.
    TMarcoSoluc *Soluciones()
    {
        if (!MarcoSoluc) {
            auto *a = w->findChild<QAction *>(QStringLiteral("MMarcoSoluciones"));
            if (a && a->isEnabled()) a->trigger();
            QApplication::processEvents();
        }
        return MarcoSoluc;
    }
    static bool Visible(RejillaDatos *g, const char *campo)
    {
        const int c = g->ColumnaDeCampo(QLatin1String(campo));
        return c >= 0 && !g->isColumnHidden(c);
    }
    void CompruebaTodo()
    {
        TMarcoDatos *m = MarcoDatos;
        SCOPED_TRACE("todo");
        Pulsa(m->TabAsig);
        for (const char *c : {"NCONFLEX", "NIVELCON", "AULA1", "AULA4"}) {
            EXPECT_TRUE(Visible(m->DBGridAsig, c)) << c;
            EXPECT_NE(EtiquetaFiltro(c), "") << c;
        }
        EXPECT_EQ(m->DBGridAsig->TituloColumna("AULA0").section('~', 0, 0), Mensaje(txt::Otros::SAula) + "1");
        EXPECT_TRUE(m->TabAsigProf->TabVisible());
        EXPECT_TRUE(m->TabPGA->TabVisible());
        EXPECT_FALSE(m->LBAsigProf->isHidden());
        EXPECT_EQ(m->DBGridNomAsg->ColumnasFijas(), 2);
        EXPECT_FALSE(m->DBGridNomAsg->OpcionesTeclas() & RejillaDatos::kPermiteInsertar);
        EXPECT_TRUE(m->wwDBNavigator1->BotonLlamado("wwDBNavigator1Insert")->isHidden());
        EXPECT_FALSE(m->BAnadirProfes->isEnabled());
        Pulsa(m->TabResPref);
        QTest::mouseClick(m->BPrefGrup, Qt::LeftButton);
        EXPECT_EQ(m->SGResPref->NumColumnas(), 13);
        EXPECT_EQ(m->SGResPref->NumFilas(), 11);
        if (TMarcoSoluc *s = Soluciones()) {
            s->TraduceInformes();
            EXPECT_TRUE(Visible(s->DBGridProfDisp, "S8"));
            EXPECT_FALSE(Visible(s->DBGridProfDisp, "S9"));
            EXPECT_FALSE(Visible(s->DBGridProfDisp, "D1"));
            EXPECT_TRUE(Visible(s->DBGridSinColocar, "CONFLEX"));
            EXPECT_TRUE(Visible(s->DBGridColocadas, "NIVELCON"));
        } else {
            ADD_FAILURE() << "no solution window";
        }
    }
    void CompruebaNada()
    {
        TMarcoDatos *m = MarcoDatos;
        SCOPED_TRACE("nada");
        Pulsa(m->TabAsig);
        for (const char *c : {"NCONFLEX", "NIVELCON", "AULA1", "AULA4"}) {
            EXPECT_FALSE(Visible(m->DBGridAsig, c)) << c;
            EXPECT_EQ(EtiquetaFiltro(c), "") << c;
        }
        EXPECT_EQ(m->DBGridAsig->TituloColumna("AULA0").section('~', 0, 0), Mensaje(txt::Otros::SAula));
        EXPECT_FALSE(m->TabAsigProf->TabVisible());
        EXPECT_FALSE(m->TabPGA->TabVisible());
        EXPECT_TRUE(m->LBAsigProf->isHidden());
        EXPECT_EQ(m->DBGridNomAsg->ColumnasFijas(), 1);
        EXPECT_TRUE(m->DBGridNomAsg->OpcionesTeclas() & RejillaDatos::kPermiteInsertar);
        EXPECT_FALSE(m->wwDBNavigator1->BotonLlamado("wwDBNavigator1Insert")->isHidden());
        Pulsa(m->TabResPref);
        QTest::mouseClick(m->BPrefGrup, Qt::LeftButton);
        EXPECT_EQ(m->SGResPref->NumColumnas(), 11);
        EXPECT_EQ(m->SGResPref->NumFilas(), 9);
        if (TMarcoSoluc *s = Soluciones()) {
            s->TraduceInformes();
            EXPECT_TRUE(Visible(s->DBGridProfDisp, "V6"));
            EXPECT_FALSE(Visible(s->DBGridProfDisp, "V7"));
            EXPECT_FALSE(Visible(s->DBGridProfDisp, "S1"));
            EXPECT_FALSE(Visible(s->DBGridSinColocar, "CONFLEX"));
            EXPECT_FALSE(Visible(s->DBGridColocadas, "NIVELCON"));
        } else {
            ADD_FAILURE() << "no solution window";
        }
    }
};

TEST_F(OpcionesDatos, WhatOneDataSetsOptionsHideShowsAgainForTheNext)
{
    AbreTodo();
    CompruebaTodo();
    AbreNada();
    CompruebaNada();
    AbreTodo();
    CompruebaTodo();
}

} // namespace
