// The data-entry window's side panels, error pane and blocks on a generated
// school, as the user works with them: one panel at a time by the tab in
// front, the preference editor following the current teacher (and hiding
// for the undetermined one), a double click on an error row landing on its
// tab, row and column (also after the teachers were re-ordered), the pane
// opening and closing with the errors, and teachers added in a block.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/error.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/anadirprofes.h"
#include "dialogs/colornomasg.h"
#include "dialogs/prefer.h"
#include "dialogs/preferasist.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/cuadros.h"
#include "platform/codepage.h"
#include "solution/districonex.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <vector>

namespace {

class PanelesDatos : public DatosAbiertos
{
protected:
    PanelesDatos() : DatosAbiertos({1400, 900}) {}

    void AbreEscuela(const std::function<void()> &cambia = {})
    {
        DatosAbiertos::AbreEscuela(escuela::Perfil::Pequeno, cambia);
    }
    static int IdActual(plat::Tabla &t) { return t.FieldByName("ID").AsInteger(); }
    static bool Visible(QWidget *f) { return f && f->isVisible(); }
    // The errors table on its first row of `tabla` with a line, double-clicked.
    static LineaError SaltaA(const char *tabla, const char *texto = "")
    {
        plat::Tabla &e = DataMod->TablaErrores;
        for (e.First(); !e.Eof(); e.Next())
            if (e.FieldByName("TABLA").AsString() == QLatin1String(tabla) &&
                e.FieldByName("LINEA").AsInteger() >= 0 &&
                e.FieldByName("TEXTO").AsString().startsWith(QString::fromUtf8(texto)))
                break;
        EXPECT_FALSE(e.Eof()) << tabla;
        LineaError l{e.FieldByName("TEXTO").AsString(), e.FieldByName("TABLA").AsString(),
                     e.FieldByName("LINEA").AsInteger(), e.FieldByName("ITEM").AsInteger()};
        RejillaDatos *g = MarcoDatos->gridErrores;
        const QRect r = g->visualRect(g->currentIndex());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        return l;
    }
};

// The tab in front chooses the panel: colours on the names, the editor on
// teachers, groups and rooms, the connection panel on connections.
TEST_F(PanelesDatos, OnePanelAtATimeByTheTabInFront)
{
    AbreEscuela();
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabNomAsg);
    ASSERT_TRUE(Visible(FormColorNomAsg));
    EXPECT_FALSE(Visible(FormPref));
    // The sample shows the current subject name's colours.
    const int nombre = IdActual(DataMod->TablaNomAsg);
    EXPECT_EQ(FormColorNomAsg->ShapeMuestraSolido->Color, ListaNomAsg[nombre].COLORFONDO);

    Pulsa(m->TabProfes);
    EXPECT_FALSE(Visible(FormColorNomAsg));
    // Past the undetermined teacher's row, which shows no editor.
    if (DataMod->TablaProf.FieldByName("ABREV").AsString() == QLatin1String("*"))
        m->wwDBNavigator1->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    ASSERT_TRUE(Visible(FormPref));
    EXPECT_TRUE(FormPref->Draw3DProf2->isVisible());
    const int p0 = IdActual(DataMod->TablaProf);
    EXPECT_EQ(QLatin1String(FormPref->AbrevProf), QLatin1String(ListaProf[p0].ABREV));
    EXPECT_EQ(FormPref->LProf->text().section(QLatin1Char('\n'), 1).section(QStringLiteral(" >> "), 0, 0),
              plat::DesdeAnsiCampo(ListaProf[p0].ABREV, 11));
    // The next teacher, by the navigator.
    m->wwDBNavigator1->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    const int p1 = IdActual(DataMod->TablaProf);
    ASSERT_NE(p0, p1);
    EXPECT_EQ(QLatin1String(FormPref->AbrevProf), QLatin1String(ListaProf[p1].ABREV));
    // Painted in the editor, into that teacher's record.
    TablaVirtual *g = FormPref->gridPrefProf;
    g->setFocus();
    QApplication::processEvents();
    FormPref->PonCeldaActiva(g, 2, 3);
    const char antes = ListaProf[p1].CUAD[IndiceCelda(1, 1, 0)];
    QTest::keyClick(g, antes == 'z' ? 'x' : 'z');
    EXPECT_EQ(ListaProf[p1].CUAD[IndiceCelda(1, 1, 0)], antes == 'z' ? 'x' : 'z');
    Asienta();
    GuardaCaptura(w.get(), QStringLiteral("datos_preferencias"));

    Pulsa(m->TabGrupos);
    EXPECT_TRUE(Visible(FormPref));
    EXPECT_TRUE(FormPref->Draw3DGrup2->isVisible());
    EXPECT_FALSE(FormPref->Draw3DProf2->isVisible());

    Pulsa(m->TabConex);
    EXPECT_TRUE(Visible(FormDistriConex));
    EXPECT_FALSE(Visible(FormPref));
    Pulsa(m->TabComent);
    EXPECT_FALSE(Visible(FormDistriConex));
    EXPECT_FALSE(Visible(FormPref));
}

// The undetermined teacher's row hides the editor and takes no edits.
TEST_F(PanelesDatos, TheUndeterminedTeacherHidesTheEditor)
{
    AbreEscuela();
    ASSERT_TRUE(ProfIndet) << "the small school has teacher pools";
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabProfes);
    DataMod->TablaProf.SetIndexName("N");
    m->wwDBNavigator1->Pulsa(kNavPrimero);
    QApplication::processEvents();
    ASSERT_EQ(DataMod->TablaProf.FieldByName("ABREV").AsString(), QStringLiteral("*"));
    EXPECT_FALSE(Visible(FormPref));
    EXPECT_FALSE(m->wwDBEditNomProf->isEnabled());
    m->wwDBNavigator1->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    EXPECT_TRUE(Visible(FormPref));
    EXPECT_TRUE(m->wwDBEditNomProf->isEnabled());
    // The pool lines of a teacher named in a pool.
    for (int i = 0; i < NAsigProf; ++i)
        for (int k = 0; k < 10; ++k)
            if (ListaAsigProf[i].PR[k][0] && ListaAsigProf[i].NGR[k] > 0) {
                const QString abrev = plat::DesdeAnsiCampo(ListaAsigProf[i].PR[k], 11);
                DataMod->TablaProf.SetIndexName("ABREV");
                ASSERT_TRUE(DataMod->TablaProf.FindKey({abrev}));
                QApplication::processEvents();
                m->MuestraAsigProfDeProf();
                const AsigProfRec &r = ListaAsigProf[i];
                const QString asig = plat::DesdeAnsiCampo(r.ASIG, 11),
                              nivel = plat::DesdeAnsiCampo(r.NIVEL, 6),
                              curso = plat::DesdeAnsiCampo(r.CURSO, 4);
                const double horas = HorasAsigNivel(r.ASIG, r.NIVEL, r.CURSO) * 0.5 * r.NGR[k];
                ASSERT_GT(horas, 0.0);
                const QString linea = QStringLiteral("%1 grups de %2 niv %3 cur %4 (%5 h)")
                                          .arg(r.NGR[k])
                                          .arg(asig, nivel, curso, QString::asprintf("%2.1f", horas));
                QStringList lineas;
                for (int j = 0; j < m->LBAsigProf->count(); ++j)
                    lineas << m->LBAsigProf->item(j)->text();
                EXPECT_TRUE(lineas.contains(linea))
                    << qPrintable(linea) << " in " << qPrintable(lineas.join('|'));
                return;
            }
}

// Errors of names, entries and teachers: a double click lands on the tab,
// the row and the column the message names; the pane opens with errors and
// closes without them.
TEST_F(PanelesDatos, ADoubleClickOnAnErrorRowLandsOnItsCell)
{
    int nombre = -1, entrada = -1, profesor = -1;
    AbreEscuela([&] {
        nombre = 3;
        ListaNomAsg[nombre].POND = 9;
        entrada = 5;
        plat::CopiaAnsiCampo(ListaAsig[entrada].GRUP, 11, std::string_view("ZZ9"));
        profesor = 4;
        std::memcpy(ListaProf[profesor].ABREV, ListaProf[profesor + 1].ABREV, 11);
    });
    TMarcoDatos *m = MarcoDatos;
    EXPECT_NE(m->CompruebaDatos(), 0);
    QApplication::processEvents();
    EXPECT_GT(m->SplitErrores->sizes().value(1), 40) << "the error pane opens";
    Asienta();
    GuardaCaptura(w.get(), QStringLiteral("datos_errores"));

    LineaError l = SaltaA(kTablaNomAsg, "Ponderaci");
    EXPECT_EQ(l.ITEM, 2);
    EXPECT_EQ(m->PageControl->PaginaActiva(), m->TabNomAsg);
    EXPECT_EQ(IdActual(DataMod->TablaNomAsg), nombre);
    EXPECT_EQ(m->DBGridNomAsg->CampoActual(), QStringLiteral("POND"));
    EXPECT_TRUE(Visible(FormColorNomAsg));

    l = SaltaA(kTablaAsig, "Grupo desconocido");
    EXPECT_EQ(m->PageControl->PaginaActiva(), m->TabAsig);
    EXPECT_EQ(IdActual(DataMod->TablaAsig), entrada);
    EXPECT_EQ(m->DBGridAsig->CampoActual(), QStringLiteral("GRUP"));

    // Teachers re-ordered by name: the row is found all the same.
    Pulsa(m->TabProfes);
    m->BNombreProf->click();
    QApplication::processEvents();
    EXPECT_EQ(DataMod->TablaProf.IndexName(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(DataMod->TablaProfList.IndexName(), QStringLiteral("NOMBRE"));
    bool otras = false;
    for (const LineaError &e : LeeErrores())
        otras = otras || (e.LINEA >= 0 && e.TABLA != QLatin1String(kTablaProfes));
    EXPECT_FALSE(otras) << "re-ordering leaves only the teachers' rows";
    Pulsa(m->TabNomAsg);
    EXPECT_NE(m->CompruebaDatos(), 0);
    l = SaltaA(kTablaProfes, "Abreviatura repetida");
    EXPECT_EQ(m->PageControl->PaginaActiva(), m->TabProfes);
    const int id = IdActual(DataMod->TablaProf);
    EXPECT_EQ(LineaRecurso(ListaProf, id), l.LINEA) << "the row the check numbered";
    EXPECT_TRUE(id == profesor || id == profesor + 1) << id;
    EXPECT_EQ(QLatin1String(FormPref->AbrevProf), QLatin1String(ListaProf[profesor].ABREV));

    // Without errors the pane closes.
    VaciaErrores();
    HayErrores = 0;
    m->resize(m->width(), m->height() - 10);
    QApplication::processEvents();
    EXPECT_EQ(m->SplitErrores->sizes().value(1), 0);
}

// A block of five teachers from the teacher tab; a cancelled one changes
// nothing and marks nothing.
TEST_F(PanelesDatos, ABlockOfFiveTeachersFromTheTeacherTab)
{
    AbreEscuela();
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabProfes);
    const int antes = NProf;
    DatosModificados = 0;
    CambiosEnPagina = CambiosEnDatos = 0;
    ASSERT_TRUE(m->BAnadirProfes->isEnabled());
    EXPECT_TRUE(m->BAnadirGrupo->isEnabled());

    {
        RespuestaModal r([](QWidget *d) {
            auto *f = qobject_cast<TFormAnadirProfes *>(d);
            ASSERT_TRUE(f);
            f->BAnadirBloque->click();
            f->BCancelar->click();
        });
        m->BAnadirProfes->click();
    }
    EXPECT_EQ(NProf, antes);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(CambiosEnPagina, 0);
    {
        RespuestaModal r([](QWidget *d) {
            auto *f = qobject_cast<TFormAnadirProfes *>(d);
            ASSERT_TRUE(f);
            f->BAnadirBloque->click();
            f->BOK->click();
        });
        m->BAnadirProfes->click();
    }
    int nuevos = 0;
    for (int i = 0; i < NProf; ++i)
        nuevos += ListaProf[i].ID == i && QByteArray(ListaProf[i].ABREV).startsWith("Pr");
    EXPECT_EQ(nuevos, 5);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(CambiosEnPagina, 1);
    plat::Tabla t("Zelvar", "prof.dbf");
    t.SetIndexName("ABREV");
    t.Open();
    EXPECT_TRUE(t.FindKey({QStringLiteral("Pr05")}));
}

// Nuevos datos, the general parameters cancelled (the default week), and
// the main window active again.
void NuevosDatos(TMainForm &w)
{
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ANONIMO.DAT"), plat::RespOk);
        RespuestaModal parametros([](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
        w.MNuevosDatos0->trigger();
    }
    ASSERT_TRUE(MarcoDatos);
    Activa(&w);
}

// What is typed into the side panel of a teacher, group or room not yet
// saved (its number replaced by the abbreviation typed, a code in its grid,
// a condition left in its box) belongs to it, whatever road leaves it: the
// file saved afterwards holds them for that record and for no other.
TEST_F(PanelesDatos, TheSidePanelOfANewRecordReachesTheFileByEveryRoad)
{
    enum class Camino { Insertar, Primero, Pestana, CtrlS, SalirSi };
    const std::pair<Camino, const char *> caminos[] = {{Camino::Insertar, "another Insert"},
                                                       {Camino::Primero, "the navigator's First"},
                                                       {Camino::Pestana, "a tab change"},
                                                       {Camino::CtrlS, "Ctrl+S"},
                                                       {Camino::SalirSi, "Salir answered Yes"}};
    struct Tipo
    {
        const char *pagina, *navegador, *abreviatura, *rejilla, *texto;
        ProfRec *const *lista;
    };
    const Tipo tipos[] = {
        {"TabProfes", "wwDBNavigator1", "wwDBEditAbrevProf", "gridPrefProf", "EditPrefProf", &ListaProf},
        {"TabGrupos", "wwDBNavigator2", "wwDBEditAbrevGrup", "gridPrefGrup", "EditPrefGrup", &ListaGrup},
        {"TabAulas", "wwDBNavigator3", "wwDBEditAbrevAula", "gridPrefAula", "EditPrefAula", &ListaAula},
    };
    const QString ruta = prog.Ruta(QStringLiteral("nuevo.DAT"));
    const int celda = IndiceCelda(0, 0, 0); // Monday's first hour
    for (const Tipo &t : tipos)
        for (const auto &[camino, nombre] : caminos) {
            SCOPED_TRACE(std::string(t.pagina) + ", then " + nombre);
            QFile::remove(ruta);
            ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
            ASSERT_NO_FATAL_FAILURE(NuevosDatos(*w));
            TMarcoDatos &m = *MarcoDatos;
            Pulsa(m.findChild<Pagina *>(QLatin1String(t.pagina)));
            auto *nav = m.findChild<Navegador *>(QLatin1String(t.navegador));
            auto *abrev = m.findChild<EditorCampo *>(QLatin1String(t.abreviatura));
            ASSERT_TRUE(nav && abrev);
            QTest::mouseClick(nav->BotonDe(kNavInsertar), Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseClick(abrev, Qt::LeftButton);
            QTest::keyClick(abrev, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(abrev, QStringLiteral("TUNO"));
            QTest::keyClick(abrev, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_TRUE(Visible(FormPref));
            auto *rejilla = FormPref->findChild<TablaVirtual *>(QLatin1String(t.rejilla));
            auto *texto = FormPref->findChild<Memo *>(QLatin1String(t.texto));
            ASSERT_TRUE(rejilla && texto);
            QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
            QTest::keyClick(rejilla, 'z');
            EXPECT_EQ(rejilla->OnGetCellData(1, 1), QStringLiteral("z"));
            // A condition of Tuesday, left in its box.
            QTest::mouseClick(texto->viewport(), Qt::LeftButton);
            QTest::keyClicks(texto, QStringLiteral("Mx(3,4)"));
            ASSERT_TRUE(EnFoco(texto));

            InteraccionGuionada ui;
            QString leida = ruta;
            switch (camino) {
            case Camino::Insertar:
                QTest::mouseClick(nav->BotonDe(kNavInsertar), Qt::LeftButton);
                break;
            case Camino::Primero:
                QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
                break;
            case Camino::Pestana:
                Pulsa(m.TabNomAsg);
                break;
            case Camino::CtrlS:
            case Camino::SalirSi:
                break;
            }
            QApplication::processEvents();
            if (camino == Camino::SalirSi) {
                // Saved as it is named, the new data set's own file.
                ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
                ui.EsperaCaja(QStringLiteral("distinto de ANONIMO"), plat::RespSi);
                QFile::remove(ArchivoDatos);
                leida = ArchivoDatos;
                w->MSalir->trigger();
                EXPECT_FALSE(w->isVisible());
            } else {
                ui.EsperaGuardar(ruta);
                QTest::keyClick(Foco(w.get()), Qt::Key_S, Qt::ControlModifier);
            }
            QApplication::processEvents();
            EXPECT_FALSE(ui.Pendientes());

            BorraDatos();
            ASSERT_TRUE(LeeDatos(leida));
            const int id = BuscaAbrevEn(*t.lista, "TUNO");
            ASSERT_LT(id, IdVarios) << "the record is saved under the abbreviation typed";
            const ProfRec &r = (*t.lista)[id];
            EXPECT_EQ(r.CUAD[celda], 'z');
            char codigos[kAnchoPref];
            std::string condicion = "Mx(3,4)";
            TextoAPref(codigos, condicion.data());
            EXPECT_EQ(PrefATexto(r.PREF), PrefATexto(codigos));
            const int cuenta = CapacidadTabla(*t.lista);
            for (int i = 0; i < cuenta; ++i)
                if (i != id && (*t.lista)[i].ID == i) {
                    EXPECT_EQ((*t.lista)[i].CUAD[celda], '.') << i;
                }
        }
}

// With an error in the pane (an entry of a connection without its
// connected sessions), a click into the side panel edits the teacher the
// form shows: a code in the grid, the wizard's condition and a condition
// typed into the box (painted over the grid when the box is left) reach
// that teacher and no other, the window stays on the teacher's tab, and the
// pane lists the finding once however often the focus goes there and back.
TEST_F(PanelesDatos, AClickIntoTheSidePanelEditsTheTeacherInFrontWhateverThePaneShows)
{
    AbreEscuela([] {
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID == i && ListaAsig[i].NCON > 0 && ListaAsig[i].NCON != IdVacio) {
                std::memset(ListaAsig[i].SESICON, 0, sizeof ListaAsig[i].SESICON);
                return;
            }
        FAIL() << "the small school has connections";
    });
    Activa(w.get());
    TMarcoDatos *m = MarcoDatos;
    // The entries' tab left: its checks fill the pane.
    Pulsa(m->TabAsig);
    Pulsa(m->TabProfes);
    ASSERT_TRUE(ErrorPane(QStringLiteral("no hay sesiones conectadas")))
        << qPrintable(Columna(m->gridErrores, "TEXTO").join('\n'));
    QTest::mouseClick(m->wwDBNavigator1->BotonDe(kNavPrimero), Qt::LeftButton);
    QTest::mouseClick(m->wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
    if (DataMod->TablaProf.FieldByName("ABREV").AsString() == QLatin1String("*"))
        QTest::mouseClick(m->wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
    QApplication::processEvents();
    const int profesor = IdActual(DataMod->TablaProf);
    const std::vector<ProfRec> antes(ListaProf, ListaProf + NProf);
    // Whatever differs from what it was, record by record.
    auto cambiados = [&antes] {
        std::vector<int> r;
        for (int i = 0; i < NProf; ++i)
            if (std::memcmp(antes[std::size_t(i)].CUAD, ListaProf[i].CUAD, sizeof ListaProf[i].CUAD) != 0 ||
                std::memcmp(antes[std::size_t(i)].PREF, ListaProf[i].PREF, sizeof ListaProf[i].PREF) != 0)
                r.push_back(i);
        return r;
    };
    // The pane still names the finding, each finding once.
    auto repetidas = [] {
        const std::vector<LineaError> f = LeeErrores();
        QStringList r;
        for (std::size_t i = 0; i < f.size(); ++i)
            for (std::size_t j = i + 1; j < f.size(); ++j)
                if (!f[i].TEXTO.isEmpty() && f[i] == f[j]) r << f[i].TEXTO;
        return r;
    };
    auto sigue = [&] {
        EXPECT_EQ(m->PageControl->PaginaActiva(), m->TabProfes);
        EXPECT_EQ(IdActual(DataMod->TablaProf), profesor);
        EXPECT_EQ(QLatin1String(FormPref->AbrevProf), QLatin1String(ListaProf[profesor].ABREV));
        EXPECT_EQ(cambiados(), std::vector<int>{profesor});
        EXPECT_TRUE(ErrorPane(QStringLiteral("no hay sesiones conectadas")));
        EXPECT_TRUE(repetidas().isEmpty()) << repetidas().join(QLatin1Char('|')).toStdString();
    };

    // A code in Monday's first hour.
    TablaVirtual *g = FormPref->gridPrefProf;
    const int lunes = IndiceCelda(0, 0, 0);
    const char codigo = ListaProf[profesor].CUAD[lunes] == 'x' ? 'z' : 'x';
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
    QTest::keyClick(g, codigo);
    QApplication::processEvents();
    EXPECT_EQ(ListaProf[profesor].CUAD[lunes], codigo);
    sigue();

    // The wizard's condition (its defaults: "x" every day, all the hours),
    // from the teacher's box entered from the form.
    QTest::mouseClick(m->wwDBEditNomProf, Qt::LeftButton);
    QTest::mouseClick(FormPref->EditPrefProf->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    {
        RespuestaModal r([](QWidget *d) {
            auto *a = qobject_cast<TFormPrefAsist *>(d);
            ASSERT_TRUE(a);
            a->BBorrar->click();
            a->BAnadir->click();
            a->BOK->click();
        });
        QTest::mouseClick(FormPref->BAsistente, Qt::LeftButton);
    }
    // The main window active again once the wizard is gone.
    Activa(w.get());
    std::string todo = QStringLiteral("x(0,%1)").arg(NHoras).toStdString();
    char codigos[kAnchoPref];
    TextoAPref(codigos, todo.data());
    EXPECT_EQ(PrefATexto(ListaProf[profesor].PREF), PrefATexto(codigos));
    sigue();

    // A condition typed into the box, left for the form: painted over the
    // grid, whose own code stays in the record.
    QTest::mouseClick(m->wwDBEditNomProf, Qt::LeftButton);
    QTest::mouseClick(FormPref->EditPrefProf->viewport(), Qt::LeftButton);
    QTest::keyClick(FormPref->EditPrefProf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FormPref->EditPrefProf, QStringLiteral("Lz(0,1)"));
    QTest::mouseClick(m->wwDBEditNomProf, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(PrefATexto(ListaProf[profesor].PREF), "Lz(0,1)");
    EXPECT_EQ(g->OnGetCellData(1, 1), QStringLiteral("z"));
    EXPECT_EQ(ListaProf[profesor].CUAD[lunes], codigo);
    sigue();
    Asienta();
    GuardaCaptura(w.get(), QStringLiteral("datos_panel_con_errores"));
}

// The help's road to give several teachers the same preferences, as its page
// tells it: the first teacher's written, a click into its grid and Copiar;
// then for each of the others the navigator's Next, a click into its grid
// and Pegar. Pegar with no part chosen since Next says so and pastes
// nothing. The file read back holds the first teacher's preferences on
// every one of them, and no other teacher changed.
TEST_F(PanelesDatos, TheHelpsRoadGivesSeveralTeachersTheSamePreferences)
{
    QFile ayuda(QStringLiteral(DARTOMEL_SHARE_DIR "/Ayuda/preferencias.html"));
    ASSERT_TRUE(ayuda.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(ayuda.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("haga clic en su rejilla y pulse Pegar")));

    AbreEscuela();
    Activa(w.get());
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabProfes);
    Navegador *nav = m->wwDBNavigator1;
    auto siguiente = [&] {
        QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
        QApplication::processEvents();
        if (DataMod->TablaProf.FieldByName("ABREV").AsString() == QLatin1String("*"))
            QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
        QApplication::processEvents();
        return IdActual(DataMod->TablaProf);
    };
    QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
    const int primero = siguiente();
    const std::vector<ProfRec> antes(ListaProf, ListaProf + NProf);
    TablaVirtual *g = FormPref->gridPrefProf;
    auto clicEnRejilla = [&] {
        FormPref->ScrollBox1->ensureWidgetVisible(g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->RectCelda(1, 1).center());
        QApplication::processEvents();
    };

    // The first teacher's: a code and a condition, then Copiar.
    clicEnRejilla();
    const int lunes = IndiceCelda(0, 0, 0);
    QTest::keyClick(g, 'z');
    QTest::mouseClick(FormPref->EditPrefProf->viewport(), Qt::LeftButton);
    QTest::keyClick(FormPref->EditPrefProf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FormPref->EditPrefProf, QStringLiteral("Vx(4,5)"));
    clicEnRejilla();
    ASSERT_EQ(ListaProf[primero].CUAD[lunes], 'z');
    ASSERT_EQ(PrefATexto(ListaProf[primero].PREF), "Vx(4,5)");
    QTest::mouseClick(FormPref->BCopiar, Qt::LeftButton);
    ASSERT_TRUE(FormPref->BPegar->isEnabled());

    // Next and Pegar straight away: nothing chosen to paste into, and said.
    const int segundo = siguiente();
    ASSERT_NE(segundo, primero);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(
            QStringLiteral("Haga clic en la rejilla o en el cuadro de condiciones de la ficha que debe "
                           "recibir las preferencias copiadas y pulse Pegar."),
            plat::RespOk);
        QTest::mouseClick(FormPref->BPegar, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(ui.Pendientes());
    }
    EXPECT_EQ(std::memcmp(ListaProf[segundo].PREF, antes[std::size_t(segundo)].PREF, kAnchoPref), 0);
    EXPECT_EQ(ListaProf[segundo].CUAD[lunes], antes[std::size_t(segundo)].CUAD[lunes]);

    // The road of the help: a click into its grid, then Pegar; and the same
    // for the next one.
    std::vector<int> pegados;
    for (int k = 0; k < 2; ++k) {
        const int otro = k == 0 ? segundo : siguiente();
        clicEnRejilla();
        QTest::mouseClick(FormPref->BPegar, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QLatin1String(FormPref->AbrevProf), QLatin1String(ListaProf[otro].ABREV));
        EXPECT_EQ(FormPref->EditPrefProf->toPlainText(), QStringLiteral("Vx(4,5)"));
        pegados.push_back(otro);
    }
    Asienta();
    GuardaCaptura(w.get(), QStringLiteral("datos_panel_pegar"));

    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
        QApplication::processEvents();
    }
    const QString archivo = ArchivoDatos;
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    for (int i = 0; i < NProf; ++i) {
        SCOPED_TRACE(i);
        const bool copia = i == primero || std::find(pegados.begin(), pegados.end(), i) != pegados.end();
        if (copia) {
            EXPECT_EQ(PrefATexto(ListaProf[i].PREF), "Vx(4,5)");
            EXPECT_EQ(std::memcmp(ListaProf[i].CUAD, ListaProf[primero].CUAD, kCeldasCuadro), 0);
        } else {
            EXPECT_EQ(std::memcmp(ListaProf[i].PREF, antes[std::size_t(i)].PREF, kAnchoPref), 0);
            EXPECT_EQ(std::memcmp(ListaProf[i].CUAD, antes[std::size_t(i)].CUAD, kCeldasCuadro), 0);
        }
    }
}

// Copiar or Cortar while the condition box of a teacher, group or room is
// still being typed (the focus left in it: the buttons take none), then the
// navigator's Next, a click into the next record's grid, Pegar and Salvar:
// the next record gets the conditions as typed with the grid; Cortar leaves
// the first with none (its old ones not back), Copiar with the typed ones.
TEST_F(PanelesDatos, CopiarAndCortarTakeTheConditionsBeingTyped)
{
    struct Caso
    {
        const char *pagina, *navegador, *rejilla, *texto;
        ProfRec *const *lista;
        bool cortar;
        std::string typed;
    };
    const Caso casos[] = {
        {"TabProfes", "wwDBNavigator1", "gridPrefProf", "EditPrefProf", &ListaProf, false, "Vx(4,5)"},
        {"TabProfes", "wwDBNavigator1", "gridPrefProf", "EditPrefProf", &ListaProf, true, "Lp(2,3)"},
        {"TabGrupos", "wwDBNavigator2", "gridPrefGrup", "EditPrefGrup", &ListaGrup, true, "Mx(1,2)"},
        {"TabAulas", "wwDBNavigator3", "gridPrefAula", "EditPrefAula", &ListaAula, false, "Jz(5,6)"},
    };
    AbreEscuela();
    Activa(w.get());
    const QString archivo = ArchivoDatos;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.pagina) + (c.cortar ? " Cortar" : " Copiar"));
        const std::string &typed = c.typed;
        TMarcoDatos &m = *MarcoDatos;
        Pulsa(m.findChild<Pagina *>(QLatin1String(c.pagina)));
        auto *nav = m.findChild<Navegador *>(QLatin1String(c.navegador));
        ASSERT_TRUE(nav);
        plat::Tabla &t = *m.TablaMaestra;
        // The next record but the undetermined one ("*").
        auto siguiente = [&] {
            for (int n = 0; n < 2; ++n) {
                QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
                QApplication::processEvents();
                if (t.FieldByName("ABREV").AsString() != QLatin1String("*")) break;
            }
            return IdActual(t);
        };
        QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
        const int primero = siguiente();
        ASSERT_TRUE(Visible(FormPref)) << "the side panel";
        auto *rejilla = FormPref->findChild<TablaVirtual *>(QLatin1String(c.rejilla));
        auto *texto = FormPref->findChild<Memo *>(QLatin1String(c.texto));
        ASSERT_TRUE(rejilla && texto);
        const std::vector<ProfRec> antes(*c.lista, *c.lista + CapacidadTabla(*c.lista));
        ASSERT_NE(PrefATexto(antes[std::size_t(primero)].PREF), typed);

        FormPref->ScrollBox1->ensureWidgetVisible(texto);
        QTest::mouseClick(texto->viewport(), Qt::LeftButton);
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(texto, QString::fromStdString(typed));
        ASSERT_TRUE(EnFoco(texto));
        QTest::mouseClick(c.cortar ? FormPref->BCortar : FormPref->BCopiar, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(FormPref->BPegar->isEnabled());

        const int segundo = siguiente();
        ASSERT_NE(segundo, primero);
        FormPref->ScrollBox1->ensureWidgetVisible(rejilla);
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
        QTest::mouseClick(FormPref->BPegar, Qt::LeftButton);
        QApplication::processEvents();
        {
            InteraccionGuionada ui;
            w->MSalvarDatos->trigger();
            QApplication::processEvents();
        }
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo));
        const ProfRec &a = (*c.lista)[primero], &b = (*c.lista)[segundo];
        EXPECT_EQ(PrefATexto(b.PREF), typed) << "the next record, pasted";
        const std::size_t usadas = std::size_t(NDias * NHoras * 2);
        EXPECT_EQ(std::string(b.CUAD, usadas), std::string(antes[std::size_t(primero)].CUAD, usadas))
            << "and the grid";
        if (c.cortar) {
            EXPECT_EQ(PrefATexto(a.PREF), "") << "the first, cut";
            EXPECT_EQ(std::string(a.CUAD, usadas), std::string(usadas, '.'));
        } else {
            EXPECT_EQ(PrefATexto(a.PREF), typed) << "the first, as typed";
        }
        // The rest as they were.
        for (int i = 0; i < CapacidadTabla(*c.lista); ++i)
            if (i != primero && i != segundo && (*c.lista)[i].ID == i) {
                EXPECT_EQ(std::memcmp((*c.lista)[i].PREF, antes[std::size_t(i)].PREF, kAnchoPref), 0) << i;
            }
        DatosModificados = SolucionModificada = 0;
        ASSERT_NO_FATAL_FAILURE(AbreArchivo(archivo));
        Activa(w.get());
    }
}

} // namespace

namespace {

// The arrangement of connection k: the entry in each cell of its rows.
std::vector<std::int32_t> Matriz(int k)
{
    const int filas = ListaConex[k].Filas, columnas = ListaConex[k].Columnas;
    std::vector<std::int32_t> r;
    for (int c = 0; c < filas * columnas && c < int(AnexoConex[k].Matriz.size()); ++c)
        r.push_back(AnexoConex[k].Matriz[std::size_t(c)].Asig);
    return r;
}

bool Iguales(const std::vector<std::int32_t> &a, const std::vector<std::int32_t> &b)
{
    return a == b;
}

} // namespace

// An entry moved into a connection rebuilds that connection only: the
// arrangement the user gave another one (here the connection in front on
// the connections tab) stays.
TEST_F(PanelesDatos, AnEntryEditRebuildsOnlyTheConnectionsItLeavesOrJoins)
{
    AbreEscuela();
    TMarcoDatos *m = MarcoDatos;
    int a = -1;
    for (int k = 1; k < kMaxConex && a < 0; ++k)
        if (ListaConex[k].Tipo == 0 && ListaConex[k].Filas > 1 && ListaConex[k].Columnas >= 2 &&
            !AnexoConex[k].Matriz.empty())
            a = k;
    ASSERT_GT(a, 0);
    // The user's arrangement: the first two columns exchanged, block row too.
    std::vector<CeldaConexRec> &mat = AnexoConex[a].Matriz;
    const int columnas = ListaConex[a].Columnas;
    for (int f = 0; f <= ListaConex[a].Filas; ++f)
        std::swap(mat[std::size_t(f * columnas)], mat[std::size_t(f * columnas + 1)]);
    const std::vector<std::int32_t> propia = Matriz(a);
    Pulsa(m->TabConex);
    ASSERT_TRUE(DataMod->TablaConex.FindKey({QString::asprintf("%03d", a)}));
    QApplication::processEvents();
    EXPECT_TRUE(Iguales(Matriz(a), propia)) << "showing a connection keeps its arrangement";

    Pulsa(m->TabAsig);
    int e = -1;
    for (int i = 0; i < NAsig && e < 0; ++i)
        if (ListaAsig[i].ID == i && ListaAsig[i].NCON == IdVacio && ListaAsig[i].NCONFLEX == IdVacio &&
            ListaAsig[i].PROF[0] != '*')
            e = i;
    ASSERT_GE(e, 0);
    int libre = kMaxConex - 1;
    while (libre > 0 && NAsigConex[libre] > 0)
        --libre;
    plat::Tabla &t = DataMod->TablaAsig;
    plat::Campo &id = t.FieldByName("ID");
    for (t.First(); !t.Eof() && id.AsInteger() != e; t.Next()) {
    }
    ASSERT_EQ(id.AsInteger(), e);
    // An edit that leaves the connections alone rebuilds none.
    t.Edit();
    t.FieldByName("NALUM").SetAsString(QStringLiteral("27"));
    t.Post();
    EXPECT_EQ(ListaAsig[e].NALUM, 27);
    EXPECT_TRUE(Iguales(Matriz(a), propia));
    // Into a connection of its own: that one is built, the other kept.
    t.Edit();
    t.FieldByName("NCON").SetAsString(QString::asprintf("%03d", libre));
    t.Post();
    EXPECT_EQ(ListaAsig[e].NCON, libre);
    EXPECT_EQ(ListaConex[libre].Filas, 1);
    EXPECT_FALSE(AnexoConex[libre].Matriz.empty());
    EXPECT_TRUE(Iguales(Matriz(a), propia)) << "the other connection keeps the user's arrangement";
    EXPECT_EQ(DatosModificados, 1);
    // Rebuilding the connection in front, whatever the edit, would have lost it.
    ConexReconstruida = a;
    ClavesPendientes = 1;
    AsignaClav();
    ConexReconstruida = IdVacio;
    EXPECT_FALSE(Iguales(Matriz(a), propia));
}

// The entries of a teacher edited in the structure grid reach their records.
TEST_F(PanelesDatos, AnEntryEditedUnderItsTeacherReachesItsRecord)
{
    AbreEscuela();
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabProfes);
    if (DataMod->TablaProf.FieldByName("ABREV").AsString() == QLatin1String("*"))
        m->wwDBNavigator1->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    ASSERT_EQ(m->GridActual, m->DBGridAsigProf);
    EXPECT_FALSE(m->DBGridAsigProf->SoloLectura());
    plat::Tabla &t = DataMod->TablaAsigEstruct;
    ASSERT_FALSE(t.IsEmpty());
    const int e = t.FieldByName("ID").AsInteger();
    DatosModificados = 0;
    t.Edit();
    t.FieldByName("NALUM").SetAsString(QStringLiteral("31"));
    t.Post();
    EXPECT_EQ(ListaAsig[e].NALUM, 31);
    EXPECT_EQ(DatosModificados, 1);
    // The focus entering and leaving the grid.
    m->DBGridAsigProf->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m->EnEstructura, 1);
    m->wwDBEditNomProf->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m->EnEstructura, 0);
}

// A flexible connection in front: its entries by NCONFLEX, numbered 1 to n,
// the "Flexible" label and the connection panel.
TEST_F(PanelesDatos, AFlexibleConnectionInFront)
{
    AbreEscuela();
    TMarcoDatos *m = MarcoDatos;
    int k = -1;
    for (int c = 1; c < kMaxConex && k < 0; ++c)
        if (ListaConex[c].Tipo != 0 && NAsigConex[c] > 0) k = c;
    ASSERT_GT(k, 0) << "the small school has laboratory splits";
    Pulsa(m->TabConex);
    ASSERT_TRUE(DataMod->TablaConex.FindKey({QString::asprintf("%03d", k)}));
    QApplication::processEvents();
    EXPECT_EQ(m->LFlex->text(), QStringLiteral("Flexible"));
    EXPECT_TRUE(Visible(FormDistriConex));
    plat::Tabla &t = DataMod->TablaAsigEstruct;
    ASSERT_GT(t.RecordCount(), 0);
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        EXPECT_EQ(t.FieldByName("NCONFLEX").AsString().toInt(), k);
        EXPECT_EQ(t.FieldByName("N").AsInteger(), ++n);
    }
}

// A teacher saved without a department gets "-", which the department list
// takes once; a known department adds nothing.
TEST_F(PanelesDatos, SavingATeacherListsItsDepartment)
{
    AbreEscuela();
    TMarcoDatos *m = MarcoDatos;
    Pulsa(m->TabProfes);
    if (DataMod->TablaProf.FieldByName("ABREV").AsString() == QLatin1String("*"))
        m->wwDBNavigator1->Pulsa(kNavSiguiente);
    QApplication::processEvents();
    auto cuenta = [](const QString &dep) {
        plat::Tabla t("Zelvar", "Depart.dbf");
        t.Open();
        int n = 0;
        for (t.First(); !t.Eof(); t.Next())
            n += t.FieldByName("DEP").AsString() == dep;
        return n;
    };
    const int guiones = cuenta(QStringLiteral("-"));
    plat::Tabla &p = DataMod->TablaProf;
    for (int vez = 0; vez < 2; ++vez) {
        p.Edit();
        p.FieldByName("DEPART").SetAsString(QString());
        p.Post();
        QApplication::processEvents();
        EXPECT_EQ(p.FieldByName("DEPART").AsString(), QStringLiteral("-"));
        EXPECT_EQ(cuenta(QStringLiteral("-")), std::max(guiones, 1));
    }
    const QString conocido = plat::DesdeAnsiCampo(ListaProf[0].DEPART, 41);
    const int antes = cuenta(conocido);
    p.Edit();
    p.FieldByName("DEPART").SetAsString(conocido);
    p.Post();
    EXPECT_EQ(cuenta(conocido), antes);
}
