// Groups made from a template through the groups tab of the data-entry
// window: the abbreviation formed from shift, level, course and group; the
// common subjects in the group's list and the optional ones beside it; a
// group created, created again, shown again with the subjects it lacks, and
// deleted; what reaches memory when the dialog closes.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/instalacion.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "dataentry/datos.h"
#include "dialogs/anadirgrupo.h"
#include "dialogs/planti.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "support/dbf_propio.h"
#include "support/gui/cola.h"
#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class GrupoPlantilla : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
        FijaPlantillaActual(QStringLiteral("general"));
        w->resize(1200, 800);
        w->show();
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        if (antes_) antes_();
        ArchivoDatos = prog.Ruta("Escuela.dat");
        ASSERT_TRUE(EscribeDatos(ArchivoDatos));
        ASSERT_EQ(w->LeeDatos(), 1);
        w->MuestraDatosLeidos();
        ASSERT_TRUE(MarcoDatos);
        MarcoDatos->PageControl->PonPaginaActiva(MarcoDatos->TabGrupos);
        QApplication::processEvents();
        DatosModificados = 0;
    }

    // The dialog from the groups tab's button; `accion` runs on it, then
    // "Salir" closes it.
    void Dialogo(std::function<void(TFormAnadirGrupo *)> accion)
    {
        ASSERT_TRUE(MarcoDatos->BAnadirGrupo->isEnabled());
        RespuestaModal r([accion](QWidget *m) {
            auto *d = qobject_cast<TFormAnadirGrupo *>(m);
            ASSERT_TRUE(d);
            const auto cierra = qScopeGuard([d] { d->BSalir->click(); });
            accion(d);
        });
        MarcoDatos->BAnadirGrupo->click();
    }

    // The level and course chosen as the user does in its combo.
    static void Curso(TFormAnadirGrupo *d, const char *nivcur)
    {
        d->wwDBLookupComboNivCur->PonTexto(QLatin1String(nivcur));
        d->wwDBLookupComboNivCurChange();
    }

    // The subjects of the group's list, in its order.
    static QStringList Lista()
    {
        plat::Tabla &t = DataMod->TablaAsigTemp;
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName("ASIG").AsString();
        return r;
    }

    // The template's subjects of a level and course, common or optional.
    static QStringList Plantilla(const char *nivcur, bool comunes)
    {
        plat::Tabla t(QStringLiteral("ZelvarPl"), QStringLiteral("AsigCurPl.DBF"));
        t.SetIndexName("N");
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("NIVCUR").AsString() == QLatin1String(nivcur) &&
                (t.FieldByName("BLOQUE").AsString() == QLatin1String("C")) == comunes)
                r << t.FieldByName("ABREV").AsString();
        return r;
    }

    static int Grupo(const char *abrev)
    {
        for (int g = 0; g < NGrup; ++g)
            if (ListaGrup[g].ID == g && QLatin1String(ListaGrup[g].ABREV) == QLatin1String(abrev)) return g;
        return -1;
    }
    static QStringList Entradas(const char *grupo)
    {
        QStringList r;
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID == i && QLatin1String(ListaAsig[i].GRUP) == QLatin1String(grupo))
                r << plat::DesdeAnsiCampo(ListaAsig[i].ASIG, sizeof ListaAsig[i].ASIG);
        r.sort();
        return r;
    }

    std::function<void()> antes_;
};

} // namespace

// The abbreviation takes the first character of the shift, the level, the
// course and the group.
TEST_F(GrupoPlantilla, TheAbbreviationIsFormedFromShiftLevelCourseAndGroup)
{
    Dialogo([](TFormAnadirGrupo *d) {
        EXPECT_EQ(d->cbPlantillas->currentText(), "general");
        EXPECT_EQ(d->lnivelcur->text(), "----");
        Curso(d, "ESO1");
        EXPECT_EQ(d->lnivelcur->text(), "ESO 1");
        const struct
        {
            const char *turno, *grupo, *abrev;
        } casos[] = {{"", "A", "E1A"}, {"M", "A", "ME1A"}, {"T", "", "TE1"}};
        for (const auto &c : casos) {
            d->EdTurno->setText(QLatin1String(c.turno));
            d->EdGrupo->setText(QStringLiteral("x"));
            d->EdGrupo->setText(QLatin1String(c.grupo));
            EXPECT_EQ(d->EdAbrev->text(), QLatin1String(c.abrev)) << c.turno << c.grupo;
        }
        Curso(d, "BACH2");
        EXPECT_EQ(d->EdAbrev->text(), "TB2");
    });
}

// A new group of ESO 2: its common subjects in its list, the optional ones
// beside it; one optional moved in, one common moved out to the first empty
// optional row; created twice (each subject once); after the dialog the
// group, its entries and the subject names the school lacked are in memory.
TEST_F(GrupoPlantilla, ANewGroupIsCreatedFromItsLevelAndCourse)
{
    const int grupos = NGrup;
    QStringList nombres;
    for (int n = 0; n < NNomAsg; ++n)
        nombres << QLatin1String(ListaNomAsg[n].ABREV);
    QStringList esperadas;
    Dialogo([&](TFormAnadirGrupo *d) {
        const QStringList c = Plantilla("ESO2", true), o = Plantilla("ESO2", false);
        ASSERT_GT(c.size(), 3);
        ASSERT_GT(o.size(), 1);
        Curso(d, "ESO2");
        d->EdGrupo->setText("Z");
        EXPECT_EQ(d->EdAbrev->text(), "E2Z");
        EXPECT_EQ(Lista(), c);
        EXPECT_EQ(d->Optativas(), o);
        // The second optional into the group.
        d->SGOptativas->setCurrentCell(1, 0);
        d->SBDer->click();
        EXPECT_EQ(Lista().last(), o[1]);
        QStringList quedan = o;
        quedan.removeAt(1);
        EXPECT_EQ(d->Optativas(), quedan);
        // The first common out: it goes to the first empty optional row.
        DataMod->TablaAsigTemp.First();
        d->SBIzq->click();
        EXPECT_EQ(d->Optativas(), quedan + QStringList{c[0]});
        EXPECT_EQ(d->SGOptativas->item(quedan.size(), 1)->text(), "Lengua Castellana y Literatura");
        esperadas = Lista();
        GuardaCaptura(d, "anadir_grupo");
        // "Grupos creados" shows its columns whole, titles included.
        {
            const RejillaDatos *r = d->wwDBGridGrupos;
            const QHeaderView *h = r->horizontalHeader();
            const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            int total = 0;
            for (int c = 0; c < r->model()->columnCount(); ++c) {
                const QString titulo = r->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_GE(r->columnWidth(c), h->fontMetrics().horizontalAdvance(titulo) + 2 * margen)
                    << qPrintable(titulo);
                total += r->columnWidth(c);
            }
            EXPECT_LE(total, r->viewport()->width());
        }
        d->BCrearGrupo->click();
        d->BCrearGrupo->click();
        // "Grupos creados" lists it once.
        int veces = 0;
        plat::Tabla &g = d->TablaGrup2();
        for (g.First(); !g.Eof(); g.Next())
            if (g.FieldByName("ABREV").AsString() == "E2Z") ++veces;
        EXPECT_EQ(veces, 1);
    });
    EXPECT_EQ(DatosModificados, 1);
    const int g = Grupo("E2Z");
    ASSERT_GE(g, grupos) << "a free slot";
    EXPECT_STREQ(ListaGrup[g].NIVEL, "ESO");
    EXPECT_STREQ(ListaGrup[g].CURSO, "2");
    EXPECT_STREQ(ListaGrup[g].GRUPO, "Z");
    EXPECT_EQ(ListaGrup[g].CUAD[0], '.');
    esperadas.sort();
    EXPECT_EQ(Entradas("E2Z"), esperadas);
    // Every subject of the group has a name now; those the school lacked come
    // from the template with a palette colour of their own.
    for (const QString &a : esperadas) {
        const QByteArray b = plat::AAnsi(a).c_str();
        const int n = BuscaNomAsg(b.constData(), -1);
        ASSERT_NE(n, IdVacio) << a.toStdString();
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID == i && QLatin1String(ListaAsig[i].GRUP) == "E2Z" &&
                QLatin1String(ListaAsig[i].ASIG) == QLatin1String(b)) {
                EXPECT_EQ(ListaAsig[i].IdNomAsg, n);
                EXPECT_EQ(ListaAsig[i].IdGrup, g);
            }
    }
    // Names the school lacked: the template's, with a palette colour.
    int nuevos = 0;
    for (const QString &a : esperadas) {
        if (nombres.contains(a)) continue;
        const int n = BuscaNomAsg(plat::AAnsi(a).c_str(), -1);
        ASSERT_NE(n, IdVacio);
        EXPECT_GT(std::strlen(ListaNomAsg[n].NOMBRE), 0u) << a.toStdString();
        EXPECT_EQ(ListaNomAsg[n].ESTILOFOND, 4);
        EXPECT_EQ(ListaNomAsg[n].COLORFONDO, ColorPaleta(n));
        ++nuevos;
    }
    EXPECT_GT(nuevos, 0) << "the template names subjects the school does not";
}

// "Optativas: haga doble clic en las que el grupo tendrá": a double click on
// an optional subject moves it to the group's list, as the › button does,
// and the group is made with it; one on an empty row moves nothing.
TEST_F(GrupoPlantilla, AnOptionalDoubleClickedGoesToTheGroupAndIsCreatedWithIt)
{
    QStringList esperadas;
    Dialogo([&](TFormAnadirGrupo *d) {
        const QStringList o = Plantilla("ESO2", false);
        ASSERT_GT(o.size(), 1);
        Curso(d, "ESO2");
        d->EdGrupo->setText("Y");
        ASSERT_EQ(d->Optativas(), o);
        QTableWidget *t = d->SGOptativas;
        DobleClic(t->viewport(), t->visualItemRect(t->item(1, 1)).center());
        EXPECT_EQ(Lista().last(), o[1]);
        QStringList quedan = o;
        quedan.removeAt(1);
        EXPECT_EQ(d->Optativas(), quedan);
        const int vacia = int(quedan.size()) + 1;
        t->scrollToItem(t->item(vacia, 0));
        const QStringList lista = Lista();
        DobleClic(t->viewport(), t->visualItemRect(t->item(vacia, 0)).center());
        EXPECT_EQ(Lista(), lista);
        EXPECT_EQ(d->Optativas(), quedan);
        esperadas = Lista();
        Clic(d->BCrearGrupo);
    });
    esperadas.sort();
    EXPECT_EQ(Entradas("E2Y"), esperadas);
}

// An existing group shown again: its entries (with their conditions) in its
// list, the subjects of its level and course it lacks as optional; created
// again, its entries are replaced and keep their conditions. Deleted in
// "Grupos creados", it leaves memory with its entries.
TEST_F(GrupoPlantilla, AnExistingGroupIsShownReplacedAndDeleted)
{
    const int g0 = Grupo("1ESOA");
    ASSERT_GE(g0, 0);
    const QStringList antes = Entradas("1ESOA");
    ASSERT_FALSE(antes.isEmpty());
    // An entry of the group with conditions of its own.
    int e = 0;
    while (e < NAsig && !(ListaAsig[e].ID == e && QLatin1String(ListaAsig[e].GRUP) == "1ESOA"))
        ++e;
    ASSERT_LT(e, NAsig);
    const QString asigE = ListaAsig[e].ASIG;
    std::string pref = "Lx(1,3)";
    pref.resize(100, '\0');
    TextoAPref(ListaAsig[e].PREF, pref.data());
    ListaAsig[e].CUAD[3] = 'x';
    MarcoDatos->LlenaTablaAsig();
    Dialogo([&](TFormAnadirGrupo *d) {
        Curso(d, "ESO1");
        d->EdAbrev->setText("1ESOA");
        QStringList lista = Lista();
        lista.sort();
        EXPECT_EQ(lista, antes);
        for (const QString &o : d->Optativas())
            EXPECT_FALSE(antes.contains(o)) << o.toStdString();
        d->BCrearGrupo->click();
    });
    EXPECT_EQ(Entradas("1ESOA"), antes);
    EXPECT_EQ(Grupo("1ESOA"), g0);
    int e2 = 0;
    while (e2 < NAsig && !(ListaAsig[e2].ID == e2 && QLatin1String(ListaAsig[e2].GRUP) == "1ESOA" &&
                           QLatin1String(ListaAsig[e2].ASIG) == asigE))
        ++e2;
    ASSERT_LT(e2, NAsig);
    EXPECT_EQ(PrefATexto(ListaAsig[e2].PREF), "Lx(1,3)");
    EXPECT_EQ(ListaAsig[e2].CUAD[3], 'x');

    // Deleted from "Grupos creados".
    Dialogo([](TFormAnadirGrupo *d) {
        plat::Tabla &g = d->TablaGrup2();
        for (g.First(); !g.Eof(); g.Next())
            if (g.FieldByName("ABREV").AsString() == "1ESOA") break;
        ASSERT_FALSE(g.Eof());
        g.Delete();
    });
    EXPECT_EQ(Grupo("1ESOA"), -1);
    EXPECT_TRUE(Entradas("1ESOA").isEmpty());
}

// "3 - Crear grupo" with no abbreviation (an empty or blank box, or "*",
// the undetermined group's): refused with a word, nothing created, as if
// the button had not been pressed; with one, the group is made.
TEST_F(GrupoPlantilla, AGroupWithoutAnAbbreviationIsNotCreated)
{
    const int grupos = NGrup;
    int entradas = 0;
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID == i) ++entradas;
    Dialogo([](TFormAnadirGrupo *d) {
        Curso(d, "ESO2");
        d->EdGrupo->setText("Z");
        const int filas = d->TablaGrup2().RecordCount();
        for (const char *abrev : {"", "  ", "*"}) {
            SCOPED_TRACE(abrev);
            d->EdAbrev->setText(QLatin1String(abrev));
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("Escriba la abreviatura del grupo"), plat::RespOk);
            d->BCrearGrupo->click();
            EXPECT_FALSE(ui.Pendientes());
            EXPECT_EQ(d->TablaGrup2().RecordCount(), filas);
        }
    });
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(NGrup, grupos);
    int despues = 0;
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID == i) ++despues;
    EXPECT_EQ(despues, entradas);
    EXPECT_EQ(Grupo(""), -1);
    EXPECT_EQ(Grupo("*"), -1);
}

namespace {

// A working table of the program folder as another dBase reader finds it:
// the rows whose `clave` holds `valor`, each its fields `campos` joined.
QStringList Filas(const char *tabla, const char *clave, const QString &valor,
                  std::initializer_list<const char *> campos)
{
    const dbf_propio::TablaLeida t =
        dbf_propio::Lee(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), QLatin1String(tabla))));
    EXPECT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    QStringList r;
    for (int f = 0; f < int(t.filas.size()); ++f) {
        if (t.Valor(f, QLatin1String(clave)) != valor) continue;
        QStringList v;
        for (const char *c : campos)
            v << t.Valor(f, QLatin1String(c));
        r << v.join(QLatin1Char('/'));
    }
    return r;
}

} // namespace

// "Plantilla actual" chosen in the dialog, with the mouse from its list or
// with the keyboard: the template is read as the template editor reads one
// chosen and becomes the template in force; its first level and course is
// shown, its common subjects make the group's list and its optional ones
// wait beside it, a level and course typed is found among its own, and the
// group created takes its level, subjects and names, as another dBase
// reader finds the files the dialog wrote.
TEST_F(GrupoPlantilla, TheTemplateChosenGivesItsLevelsSubjectsAndNames)
{
    ASSERT_TRUE(CreaPlantilla(QStringLiteral("otra")));
    {
        const QString carpeta = plat::BuscaArchivo(prog.Ruta("Plantillas/otra"));
        plat::Tabla niveles(carpeta, QStringLiteral("NivCurPl.dbf")),
            nombres(carpeta, QStringLiteral("NomAsgpl.dbf")),
            cursos(carpeta, QStringLiteral("AsigCurPl.DBF"));
        for (plat::Tabla *t : {&niveles, &nombres, &cursos})
            t->Open();
        for (const char *nivel : {"OTR", "PRE"}) {
            niveles.Append();
            niveles.FieldByName("NIVCUR").SetAsString(QLatin1String(nivel) + "1");
            niveles.FieldByName("NIVEL").SetAsString(QLatin1String(nivel));
            niveles.FieldByName("CURSO").SetAsString("1");
            niveles.Post();
        }
        nombres.Append();
        nombres.FieldByName("ABREV").SetAsString("ROB");
        nombres.FieldByName("NOMBRE").SetAsString("Robótica");
        nombres.FieldByName("POND").SetAsInteger(2);
        nombres.Post();
        const char *lineas[][5] = {{"OTR1", "ROB", "C", "2", "11"},
                                   {"OTR1", "TIN", "O", "3", "111"},
                                   {"PRE1", "MAT", "C", "4", "22"}};
        const char *campos[] = {"NIVCUR", "ABREV", "BLOQUE", "NHORAS", "SESIONES"};
        for (const auto &l : lineas) {
            cursos.Append();
            for (int k = 0; k < 5; ++k)
                cursos.FieldByName(QLatin1String(campos[k])).SetAsString(QLatin1String(l[k]));
            cursos.Post();
        }
    }
    const struct
    {
        const char *via, *grupo;
        std::function<void(QComboBox *)> elige;
    } vias[] = {
        {"ratón", "A", [](QComboBox *c) { EligeEnLista(c, QStringLiteral("otra")); }},
        {"teclado", "B",
         [](QComboBox *c) {
             c->setFocus();
             Pulsa(c, Qt::Key_Down);
         }},
    };
    for (const auto &v : vias) {
        SCOPED_TRACE(v.via);
        FijaPlantillaActual(QStringLiteral("general"));
        const QString abrev = QStringLiteral("O1") + QLatin1String(v.grupo);
        Dialogo([&](TFormAnadirGrupo *d) {
            Activa(d);
            ASSERT_EQ(d->cbPlantillas->currentText(), "general");
            v.elige(d->cbPlantillas);
            ASSERT_EQ(d->cbPlantillas->currentText(), "otra");
            EXPECT_EQ(PlantillaActual, "otra") << "the template in force";
            EXPECT_EQ(d->wwDBLookupComboNivCur->Texto(), "OTR1");
            EXPECT_EQ(d->lnivelcur->text(), "OTR 1");
            EXPECT_EQ(Lista(), QStringList{"ROB"});
            EXPECT_EQ(d->Optativas(), QStringList{"TIN"});
            // A level and course typed is found among the template's own.
            Clic(d->wwDBLookupComboNivCur->Linea());
            Pulsa(d->wwDBLookupComboNivCur->Linea(), Qt::Key_A, Qt::ControlModifier);
            Escribe(d->wwDBLookupComboNivCur->Linea(), QStringLiteral("PRE1"));
            Pulsa(d->wwDBLookupComboNivCur->Linea(), Qt::Key_Tab);
            EXPECT_TRUE(EsperaQue([&] { return d->lnivelcur->text() == "PRE 1"; }))
                << d->lnivelcur->text().toStdString();
            EXPECT_EQ(Lista(), QStringList{"MAT"});
            Clic(d->wwDBLookupComboNivCur->Linea());
            Pulsa(d->wwDBLookupComboNivCur->Linea(), Qt::Key_A, Qt::ControlModifier);
            Escribe(d->wwDBLookupComboNivCur->Linea(), QStringLiteral("OTR1"));
            Pulsa(d->wwDBLookupComboNivCur->Linea(), Qt::Key_Tab);
            EXPECT_TRUE(EsperaQue([&] { return d->lnivelcur->text() == "OTR 1"; }));
            Clic(d->EdGrupo);
            Escribe(d->EdGrupo, QLatin1String(v.grupo));
            EXPECT_EQ(d->EdAbrev->text(), abrev);
            if (QLatin1String(v.via) == QLatin1String("ratón"))
                GuardaCaptura(d, "anadir_grupo_otra_plantilla");
            Clic(d->BCrearGrupo);
        });
        EXPECT_EQ(Filas("grup.DBF", "ABREV", abrev, {"NIVEL", "CURSO", "GRUPO"}),
                  QStringList{QStringLiteral("OTR/1/") + QLatin1String(v.grupo)});
        EXPECT_EQ(Filas("asig.dbf", "GRUP", abrev, {"ASIG", "NHORAS", "SESI"}), QStringList{"ROB/2/11"});
        EXPECT_EQ(Filas("Nomasg.dbf", "ABREV", "ROB", {"NOMBRE", "POND"}), QStringList{"Robótica/2"});
    }
}

// The courses of the template editor after a visit to "Añadir grupo": a
// level with a letter of two UTF-16 units, typed where the box has one
// place left, stays whole in the box; ▶ tells the letter, whole, and keeps
// the course and the text; "Salir" tells it too, and the template's file
// keeps the level it had, as another dBase reader finds it.
TEST_F(GrupoPlantilla, AfterTheDialogTheTemplateEditorTellsARefusedLevelOnEveryRoad)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    Dialogo([](TFormAnadirGrupo *) {});
    for (const char *via : {"▶", "Salir"}) {
        SCOPED_TRACE(via);
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("«%1»").arg(emoji), plat::RespOk);
        EnModal([&] { w->MConfigurarPlantillas->trigger(); },
                [&](QWidget *m) {
                    auto *d = qobject_cast<TMarcoPlanti *>(m);
                    ASSERT_TRUE(d);
                    QTabBar *p = d->PageControl->Pestanas();
                    Clic(p, p->tabRect(d->TabCursos->Indice()).center());
                    ASSERT_TRUE(DataMod->TablaNivCurPl.FindKey({QStringLiteral("BACH1")}));
                    Clic(d->EditNivel);
                    Pulsa(d->EditNivel, Qt::Key_End);
                    Escribe(d->EditNivel, emoji);
                    EXPECT_EQ(d->EditNivel->text(), "BACH" + emoji) << "the letter whole, in the last place";
                    if (QLatin1String(via) == QLatin1String("Salir")) {
                        Clic(d->BSalir);
                        EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "told";
                        ui.PermiteOtras(true);
                        if (d->isVisible()) Clic(d->BSalir);
                        return;
                    }
                    Clic(d->wwDBNavigator2->BotonDe(kNavSiguiente));
                    EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "told";
                    EXPECT_EQ(DataMod->TablaNivCurPl.FieldByName("NIVCUR").AsString(), "BACH1");
                    EXPECT_TRUE(EsperaQue([&] { return d->EditNivel->text() == "BACH" + emoji; }));
                    ui.PermiteOtras(true);
                    Clic(d->BSalir);
                });
        const dbf_propio::TablaLeida t =
            dbf_propio::Lee(plat::BuscaArchivo(prog.Ruta("Plantillas/general/NivCurPl.dbf")));
        ASSERT_TRUE(t.error.isEmpty());
        QStringList niveles;
        for (int f = 0; f < int(t.filas.size()); ++f)
            niveles << t.Valor(f, "NIVEL");
        EXPECT_EQ(niveles.count("BACH"), 2) << niveles.join(' ').toStdString();
    }
}
