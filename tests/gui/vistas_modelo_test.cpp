// The default layouts of the timetable views follow the data set whenever
// what they show changes, through the real main window: a data set opened
// without a timetable and then generated shows every group of a ring in a
// teacher's cell and copies them all, also after a save and a reopen with and
// without its configuration file; a layout the user set in the layout editor
// stays as set through a save, a reopen and a run; after a merge the cells
// are as wide as the merged data set's names. Pictures of the teachers' view
// at each step land in build/screenshots (vistas_modelo_*.png).

#include "datos_abiertos.h"

#include "dialogs/generar.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "engine/vistas.h"
#include "interchange/asistentefundir.h"
#include "platform/codepage.h"
#include "reports/confcelda.h"
#include "reports/copiaclip.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/ventanas.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <set>

namespace {

QString Abrev(const ProfRec &r)
{
    return plat::DesdeAnsiCampo(r.ABREV, sizeof r.ABREV);
}

// A cell of a teacher's timetable: the teacher, its slot and the groups its
// sessions there are for.
struct CeldaProfesor
{
    int prof = -1, celda = -1;
    std::set<QString> grupos;
};

// The teacher's cell whose one ring joins the most groups.
CeldaProfesor CeldaMasLlena()
{
    CeldaProfesor mejor;
    for (int x = 0; x < NProf; ++x)
        for (int c = 0; c < NDias * NHoras * 2; c += 2) {
            const int s = OcupProf(x)[c];
            if (s < 0) continue;
            CeldaProfesor e{x, c, {}};
            RecorreAnillo(s, [&](int, SesionRec &m) {
                if (ProfSesion(m) == x && m.Inicio == c && GrupSesion(m) >= 0)
                    e.grupos.insert(Abrev(ListaGrup[GrupSesion(m)]));
                return true;
            });
            if (e.grupos.size() > mejor.grupos.size()) mejor = e;
        }
    return mejor;
}

class VistasModelo : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        SemillaGen.reset();
        DatosAbiertos::TearDown();
    }
    // The teachers' view of one teacher, as large as the window lets it be.
    void MuestraProfesor(int x)
    {
        w->SBLayout3->click();
        ASSERT_TRUE(MarcoSoluc);
        PulsaSoluc(MarcoSoluc->TabProfe);
        ASSERT_TRUE(MarcoSoluc->wwSearchDialogProf->Localiza(Abrev(ListaProf[x])));
        QApplication::processEvents();
        ASSERT_EQ(MarcoSoluc->RecursoActual, x);
    }
    void Salva()
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
        EXPECT_EQ(DatosModificados, 0);
    }
    void Reabre()
    {
        const QString ruta = ArchivoDatos;
        InteraccionGuionada ui;
        ui.EsperaAbrir(ruta);
        w->MAbrirDatos->trigger();
        QApplication::processEvents();
        EXPECT_EQ(ArchivoDatos.toLower(), ruta.toLower());
    }
    // The grid of the view in front is laid out as its layout says: every
    // line of the layout in each row.
    static void RejillaSigue(const ConfCelda &c)
    {
        const RejillaHorario *g = MarcoSoluc->RejillaActual;
        ASSERT_TRUE(g);
        EXPECT_EQ(g->AltoFila(1), c.Rec.AltoCelda * c.Rec.NLineas * (MediasHoras + 1));
        EXPECT_EQ(g->AnchoColumna(1), c.Rec.AnchoCelda + 20);
    }
    // "Copiar horarios" on the teacher in front alone, with its identifier:
    // the groups the cell `e` copies.
    std::set<QString> GruposCopiados(const CeldaProfesor &e, QString *texto)
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormSelecClip *>(m);
            ASSERT_TRUE(d);
            d->CBHorActual->setChecked(true);
            d->CBMarcas->setChecked(false);
            d->CBIdent->setChecked(true);
            d->CBDias->setChecked(false);
            d->CBHoras->setChecked(false);
            QTest::mouseClick(d->BOK, Qt::LeftButton);
        });
        w->SpeedButtonCopiaClip->click();
        EXPECT_TRUE(r.Hecha());
        *texto = QGuiApplication::clipboard()->text();
        const QStringList lineas = texto->split(QLatin1Char('\n'));
        const int n = ConfCeldaProfe.Rec.NLineas;
        const int dia = e.celda / (NHoras * 2), hora = e.celda % (NHoras * 2) / 2;
        std::set<QString> grupos;
        for (int l = 0; l < n; ++l) {
            const int i = 1 + (hora - (ConfCeldaProfe.Rec.HoraDesde - 1)) * n + l;
            if (i >= lineas.size()) break;
            for (const QString &sesion :
                 lineas[i].split(QLatin1Char('\t')).value(dia).split(QStringLiteral(" / ")))
                if (!sesion.trimmed().isEmpty())
                    grupos.insert(sesion.trimmed().section(QLatin1Char(' '), -1));
        }
        return grupos;
    }
};

TEST_F(VistasModelo, ADataSetWithoutATimetableGeneratedShowsAndCopiesEveryGroupOfARing)
{
    // The school without its timetable (its sessions made by the run),
    // saved once so that its configuration file keeps the layouts laid out
    // before anything was placed, and opened again.
    AbreEscuela(
        escuela::Perfil::Escuela, [] { BorraSolucion(1); }, QStringLiteral("sinhorario.DAT"));
    ASSERT_EQ(UltimaSesion, 0);
    Salva();
    Reabre();
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, 2) << "nothing placed, nothing to show";
    MuestraProfesor(0);
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_1_sin_horario"));

    PonerTodas();
    const CeldaProfesor e = CeldaMasLlena();
    ASSERT_GE(e.grupos.size(), 4u) << "a ring of four groups with one teacher";
    // The view in front follows at once, before any other click.
    const int lineas = std::min(LineasVista(ListaProf, false), kMaxLineasModelo);
    EXPECT_GE(lineas, 4);
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, lineas);
    RejillaSigue(ConfCeldaProfe);
    MuestraProfesor(e.prof);
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_2_generado"));

    QString texto;
    EXPECT_EQ(GruposCopiados(e, &texto), e.grupos);
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s)\\+\\d")))) << texto.toStdString();

    // Saved and opened again, with its configuration file and without.
    Salva();
    ASSERT_TRUE(QFile::exists(prog.Ruta("sinhorario.CFG")));
    for (const bool conConfig : {true, false}) {
        SCOPED_TRACE(conConfig);
        if (!conConfig) {
            ASSERT_TRUE(QFile::remove(prog.Ruta("sinhorario.CFG")));
        }
        Reabre();
        EXPECT_TRUE(EsModeloCelda(ConfCeldaProfe));
        EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, lineas);
        MuestraProfesor(e.prof);
        RejillaSigue(ConfCeldaProfe);
        EXPECT_EQ(GruposCopiados(e, &texto), e.grupos);
    }
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_3_reabierto"));
}

// A free text of five lines put into an empty cell of the teacher in front:
// the teacher's view grows to the lines its cells now hold, with no other click.
TEST_F(VistasModelo, TheViewInFrontFollowsAFreeTextPutIntoItsCell)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    w->SBLayout3->click();
    TMarcoSoluc *s = MarcoSoluc;
    PulsaSoluc(s->TabProfe);
    const int g = s->RecursoActual;
    const int antes = ConfCeldaProfe.Rec.NLineas;
    ASSERT_LT(antes, kMaxLineasModelo);
    RejillaHorario *rejilla = s->RejillaActual;
    int celda = -1;
    for (int c = 0; c < NDias * NHoras * 2 && celda < 0; c += 2)
        if (OcupProf(g)[c] < 0 && BuscaTextoLibre(c / (NHoras * 2), c % (NHoras * 2), ListaProf, g) < 0 &&
            rejilla->viewport()->rect().contains(
                rejilla->RectCelda(c / (NHoras * 2) + 1, c % (NHoras * 2) / 2 + 1)))
            celda = c;
    ASSERT_GE(celda, 0);
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {},
                      rejilla->RectCelda(celda / (NHoras * 2) + 1, celda % (NHoras * 2) / 2 + 1).center());
    QApplication::processEvents();
    TFormInfoSesion *f = FormInfoSesion;
    ASSERT_TRUE(f);
    f->TabTextoLibre->Control()->Pestanas()->setCurrentIndex(f->TabTextoLibre->Indice());
    QApplication::processEvents();
    for (int k = 0; k < 5; ++k) {
        ComboBusqueda *linea = f->DBLookupComboDlgTexto[std::size_t(k)];
        linea->PonTexto(QStringLiteral("Línea %1").arg(k + 1));
        if (linea->OnChange) linea->OnChange();
        if (linea->OnExit) linea->OnExit();
    }
    ASSERT_TRUE(f->BPonerTexto->isEnabled());
    f->BPonerTexto->click();
    QApplication::processEvents();
    ASSERT_GE(BuscaTextoLibre(celda / (NHoras * 2), celda % (NHoras * 2), ListaProf, g), 0);
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, kMaxLineasModelo);
    EXPECT_EQ(s->RejillaActual, rejilla) << "the same view in front";
    RejillaSigue(ConfCeldaProfe);
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_8_texto_libre"));
}

TEST_F(VistasModelo, ALayoutSetInTheEditorStaysThroughASaveAReopenAndARun)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    MuestraProfesor(1);
    ASSERT_TRUE(EsModeloCelda(ConfCeldaProfe));
    const int lineas = ConfCeldaProfe.Rec.NLineas;

    // Looked at and confirmed unchanged, the layout is still the default.
    auto editor = [this](const std::function<void(TFormConfCelda *)> &haz) {
        RespuestaModal r([&](QWidget *m) {
            auto *d = qobject_cast<TFormConfCelda *>(m);
            ASSERT_TRUE(d);
            haz(d);
            QTest::mouseClick(d->BOK, Qt::LeftButton);
        });
        w->SpeedButtonConfCelda->click();
        EXPECT_TRUE(r.Hecha());
        QApplication::processEvents();
    };
    editor([](TFormConfCelda *) {});
    EXPECT_TRUE(EsModeloCelda(ConfCeldaProfe));

    // One line more than the default, typed into the lines box.
    const int propias = lineas + 1;
    editor([&](TFormConfCelda *d) {
        d->SpinNLin->setFocus();
        d->SpinNLin->selectAll();
        QTest::keyClicks(d->SpinNLin, QString::number(propias));
        GuardaCaptura(d, QStringLiteral("vistas_modelo_4_editor"));
    });
    EXPECT_FALSE(EsModeloCelda(ConfCeldaProfe));
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, propias);
    RejillaSigue(ConfCeldaProfe);

    Salva();
    Reabre();
    EXPECT_FALSE(EsModeloCelda(ConfCeldaProfe));
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, propias);
    PonerTodas();
    MuestraProfesor(1);
    EXPECT_EQ(ConfCeldaProfe.Rec.NLineas, propias);
    RejillaSigue(ConfCeldaProfe);
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_5_del_usuario"));
    // The other views' defaults still follow the data set.
    EXPECT_TRUE(EsModeloCelda(ConfCeldaProfes));
}

TEST_F(VistasModelo, AfterAMergeTheCellsAreAsWideAsTheMergedNames)
{
    // Two schools to merge, groups such as "2ESOA".
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 3);
    ASSERT_TRUE(EscribeDatos(prog.Ruta("manana.DAT")));
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 4);
    ASSERT_TRUE(EscribeDatos(prog.Ruta("tarde.DAT")));
    // The data set open before: groups of two letters, its layouts fitted to
    // them and kept in its configuration file.
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        for (int g = 0; g < NGrup; ++g)
            std::snprintf(ListaGrup[g].ABREV, sizeof ListaGrup[g].ABREV, "%c%c", 'A' + g % 26, 'a' + g / 26);
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].IdGrup >= 0 && ListaAsig[i].IdGrup < NGrup)
                std::memcpy(ListaAsig[i].GRUP, ListaGrup[ListaAsig[i].IdGrup].ABREV,
                            sizeof ListaAsig[i].GRUP);
    });
    Salva();
    Reabre();
    MuestraProfesor(1);
    const int antes = ConfCeldaProfe.Rec.AnchoCelda;

    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    ui.EsperaAbrir(prog.Ruta("manana.DAT"));
    ui.EsperaAbrir(prog.Ruta("tarde.DAT"));
    RespuestaModal r([](QWidget *m) {
        auto *a = qobject_cast<TFormAsistenteFundirHorarios *>(m);
        ASSERT_TRUE(a);
        QTest::mouseClick(a->BHorario1, Qt::LeftButton);
        QTest::mouseClick(a->BHorario2, Qt::LeftButton);
        QTest::mouseClick(a->BSiguiente, Qt::LeftButton);
        QTest::mouseClick(a->BSiguiente, Qt::LeftButton);
    });
    w->MAsistenteCombinarHorarios2->trigger();
    ASSERT_TRUE(r.Hecha());
    ASSERT_TRUE(ArchivoDatos.endsWith(QStringLiteral("anonimo.dat")));

    // The group element of the teachers' cells holds the widest group name
    // of the merged set, and the grid shows the cell whole, at once.
    int grupo = 0;
    for (int g = 0; g < NGrup; ++g)
        grupo = std::max(grupo, AnchoTextoArial10(ListaGrup[g].ABREV));
    for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaProfes, &ConfCeldaAula, &ConfCeldaAulas}) {
        int j = 0;
        while (j < 10 && std::strcmp(c->Rec.CodCelda[j], "Gr") != 0)
            ++j;
        ASSERT_LT(j, 10);
        EXPECT_GE(c->Rec.RectCelda[j][2] - c->Rec.RectCelda[j][0], grupo) << c->Tipo << c->Individual;
    }
    EXPECT_GT(ConfCeldaProfe.Rec.AnchoCelda, antes);
    MuestraProfesor(1);
    RejillaSigue(ConfCeldaProfe);
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_6_combinado"));
    PulsaSoluc(MarcoSoluc->TabGrupos);
    RejillaSigue(ConfCeldaGrupos);
    GuardaCaptura(w.get(), QStringLiteral("vistas_modelo_7_combinado_grupos"));
}

} // namespace
