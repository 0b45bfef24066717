// The preference editor docked in the side panel: codes typed into the
// grids reach the records (and the checks before a run), the code cycle,
// the half-hour twins, the texts committed in their canonical form, copy and
// paste between two teachers, the count lines, and the wizard.

#include "core/preferencias.h"
#include "dialogs/prefer.h"
#include "dialogs/preferasist.h"
#include "engine/claves.h"
#include "engine/comprobacion.h"
#include "support/conjunto_datos.h"
#include "support/gui/principal_falsa.h"
#include "support/gui/ventanas.h"
#include "ui/formas.h"
#include "ui/rejilladibujo.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class Preferencias : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        MacrosPref = 1;
        Base();
        Pon(ListaProf[0].NOMBRE, "Ana Pérez");
        Pon(ListaProf[2].NOMBRE, "Luis Gil");
        Pon(ListaAula[0].NOMBRE, "Aula uno");
        Pon(ListaNomAsg[4].NOMBRE, "Física y Química");
        ASSERT_EQ(AsignaClav(), 1);
        ClavesPendientes = 1;
        principal = std::make_unique<PrincipalFalsa>();
        Crea();
    }
    void TearDown() override
    {
        delete editor;
        principal.reset();
        MediasHoras = 0;
        MacrosPref = 0;
        ConjuntoDatos::TearDown();
    }

    // The editor docked in the fake main window, shown and active.
    void Crea()
    {
        delete editor;
        QWidget *v = principal->Ventana();
        editor = new TFormPref(v);
        principal->Acopla(editor, Principal::Panel::Info);
        v->resize(520, 720);
        // The fake's side panel fills its window, as the real one fills the right.
        principal->PanelDe(Principal::Panel::Info)->setGeometry(0, 0, 520, 720);
        v->show();
        editor->show();
        Activa(v);
    }

    // The parts of an entry, or of a teacher, group and room alone, as the
    // data-entry window loads them.
    void Muestra(int entrada, const char *prof = nullptr, const char *grup = nullptr,
                 const char *aula = nullptr)
    {
        editor->VaciaBuffers();
        if (entrada >= 0) {
            AsigRec &e = ListaAsig[entrada];
            editor->CargaEntrada(&e);
            prof = e.PROF;
            grup = e.GRUP;
            aula = e.AULA[0];
        }
        if (prof) editor->CargaParte('p', prof);
        if (grup) editor->CargaParte('g', grup);
        if (aula) editor->CargaParte('a', aula);
        editor->MuestraPreferencias();
        QApplication::processEvents();
    }

    // Focus on a grid at a cell (hours from 1, the full grid's columns).
    void Enfoca(TablaVirtual *g, int fila, int columna)
    {
        g->setFocus();
        QApplication::processEvents();
        editor->PonCeldaActiva(g, fila, columna);
    }
    // A key typed into a grid: a character, or Space.
    static void Tecla(TablaVirtual *g, char c)
    {
        if (c == ' ')
            QTest::keyClick(g, Qt::Key_Space);
        else
            QTest::keyClick(g, c);
    }
    static void Tecleo(TablaVirtual *g, const char *teclas)
    {
        for (const char *c = teclas; *c; ++c)
            Tecla(g, *c);
    }
    static char Codigo(const ProfRec &r, int dia, int hora, int mitad = 0)
    {
        return r.CUAD[IndiceCelda(dia, hora, mitad)];
    }
    static QString Codigos(const char *texto)
    {
        char c[kAnchoPref];
        std::string t(texto);
        TextoAPref(c, t.data());
        return QString::fromLatin1(c, kAnchoPref);
    }

    std::unique_ptr<PrincipalFalsa> principal;
    TFormPref *editor = nullptr;
};

// A teacher's unavailability painted code by code: the cursor walks the
// days and then the next hour, every code reaches the teacher's record in
// both halves of its hour, the entry's grid follows, and the checks before
// a run find the teacher short of free hours.
TEST_F(Preferencias, ATeachersAvailabilityPaintedReachesTheModelAndTheChecks)
{
    Muestra(4); // FQ of 2A, taught by P3 in LAB
    ASSERT_TRUE(editor->Draw3DProf2->isVisible());
    ASSERT_TRUE(editor->Draw3DAsig2->isVisible());
    EXPECT_EQ(editor->gridPrefProf->NumColumnas(), 6); // the hours and one column a day
    Enfoca(editor->gridPrefProf, 1, 1);
    EXPECT_EQ(editor->TipoRejilla, 'p');
    EXPECT_TRUE(editor->BCortar->isEnabled());
    EXPECT_EQ(editor->ImagePref->width(), 82);
    DatosModificados = 0;
    // 28 of the 30 hours, capitals and small letters alike.
    for (int k = 0; k < 28; ++k)
        Tecla(editor->gridPrefProf, k % 2 ? 'X' : 'x');
    EXPECT_EQ(editor->gridPrefProf->FilaActiva(), 6);
    EXPECT_EQ(editor->ColumnaActiva(editor->gridPrefProf), 7); // Thursday
    const ProfRec &p3 = ListaProf[2];
    for (int h = 0; h < 6; ++h)
        for (int d = 0; d < 5; ++d) {
            const char esperado = h * 5 + d < 28 ? 'x' : '.';
            EXPECT_EQ(Codigo(p3, d, h, 0), esperado) << d << "," << h;
            EXPECT_EQ(Codigo(p3, d, h, 1), esperado) << d << "," << h;
        }
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(editor->VistaAsig[IndiceCelda(2, 1, 0)], 'x') << "the entry's grid shows its teacher's";
    EXPECT_EQ(editor->stRecuentoProf->text(), QStringLiteral("Tot:5.0 Real:5.0 Disp:2.0 "));
    GuardaCaptura(principal->Ventana(), QStringLiteral("preferencias"));

    LlenaTablasDatos();
    VaciaErrores();
    SolucionDesdeCero = 1;
    ui.EsperaCaja(QStringLiteral("HACER COMPROBACIONES"), plat::RespSi);
    EXPECT_EQ(CompruebaGeneracion(), 0);
    SolucionDesdeCero = 0;
    bool hallado = false;
    for (const LineaError &l : LeeErrores())
        hallado =
            hallado ||
            (l.TEXTO.startsWith(QStringLiteral("Nº de huecos menor que nº de horas de clase en prof")) &&
             l.TEXTO.endsWith(QLatin1String("P3")) && l.TABLA == QLatin1String("PROFES"));
    EXPECT_TRUE(hallado);
}

// Space cycles a code in place; a code letter stores its code and moves on;
// anything else stores "."; a room also holds 1 to 9 sessions at once.
TEST_F(Preferencias, TheCodeCycleAndTheCodesEachGridAccepts)
{
    Muestra(0); // MAT of 1A: P1, 1A, A1
    TablaVirtual *prof = editor->gridPrefProf, *aula = editor->gridPrefAula;
    Enfoca(prof, 2, 3);
    const char ciclo[] = "pxzado.";
    for (char esperado : ciclo) {
        if (!esperado) break;
        Tecla(prof, ' ');
        EXPECT_EQ(Codigo(ListaProf[0], 1, 1), esperado);
        EXPECT_EQ(prof->FilaActiva(), 2);
        EXPECT_EQ(editor->ColumnaActiva(prof), 3) << "Space keeps the cell";
    }
    Tecla(prof, 'q');
    EXPECT_EQ(Codigo(ListaProf[0], 1, 1), '.');
    EXPECT_EQ(editor->ColumnaActiva(prof), 5);
    Tecla(prof, '3');
    EXPECT_EQ(Codigo(ListaProf[0], 2, 1), '.') << "a digit is no teacher's code";

    Enfoca(aula, 1, 1);
    EXPECT_EQ(editor->ImagePref->width(), 186);
    Tecla(aula, 'o');
    Enfoca(aula, 1, 1);
    Tecla(aula, ' ');
    EXPECT_EQ(Codigo(ListaAula[0], 0, 0), '1');
    Tecla(aula, '9');
    EXPECT_EQ(Codigo(ListaAula[0], 0, 0), '9');
    Enfoca(aula, 1, 1);
    Tecla(aula, ' ');
    EXPECT_EQ(Codigo(ListaAula[0], 0, 0), '.');

    // The last day of the last hour: the cursor stays.
    Enfoca(prof, 6, 9);
    Tecla(prof, 'z');
    EXPECT_EQ(Codigo(ListaProf[0], 4, 5), 'z');
    EXPECT_EQ(prof->FilaActiva(), 6);
    EXPECT_EQ(editor->ColumnaActiva(prof), 9);
}

// A slot that the teacher's own preference code covers shows that code and
// keeps it whatever is typed; the grid underneath is not changed.
TEST_F(Preferencias, ASlotCoveredByAPreferenceKeepsItsCode)
{
    std::memcpy(ListaProf[0].PREF, Codigos("p(0,1)").toLatin1().constData(), kAnchoPref);
    Muestra(-1, "P1");
    EXPECT_EQ(editor->VistaProf[IndiceCelda(3, 0, 0)], 'p');
    Enfoca(editor->gridPrefProf, 1, 7);
    Tecla(editor->gridPrefProf, 'x');
    EXPECT_EQ(editor->VistaProf[IndiceCelda(3, 0, 0)], 'p');
    EXPECT_EQ(Codigo(ListaProf[0], 3, 0), '.');
    Tecla(editor->gridPrefProf, 'x'); // Friday at 1: the range covers every day
    EXPECT_EQ(Codigo(ListaProf[0], 4, 0), '.');
    Tecla(editor->gridPrefProf, 'z'); // Monday at 2
    EXPECT_EQ(Codigo(ListaProf[0], 0, 1), 'z');
}

// With half hours both halves are shown, headed "L", "u", ..., and each is
// its own slot; the cursor walks every column.
TEST_F(Preferencias, HalfHoursShowAndEditBothHalves)
{
    MediasHoras = 1;
    Crea();
    Muestra(-1, "P1");
    TablaVirtual *g = editor->gridPrefProf;
    EXPECT_EQ(g->NumColumnas(), 11);
    EXPECT_EQ(g->OnGetCellData(0, 1), QStringLiteral("L"));
    EXPECT_EQ(g->OnGetCellData(0, 2), QStringLiteral("u"));
    Enfoca(g, 1, 1);
    Tecleo(g, "xp");
    EXPECT_EQ(Codigo(ListaProf[0], 0, 0, 0), 'x');
    EXPECT_EQ(Codigo(ListaProf[0], 0, 0, 1), 'p');
    EXPECT_EQ(editor->ColumnaActiva(g), 3);
    MediasHoras = 0;
    Crea();
    Muestra(-1, "P1");
    EXPECT_EQ(editor->gridPrefProf->OnGetCellData(0, 2), QStringLiteral("M"));
}

// Texts are committed when their box is left, in their canonical form: a
// teacher's loses its alternative marker, a room's its capacity items, an
// entry's keeps both; the double quote types the half sign.
TEST_F(Preferencias, TextsAreCommittedInCanonicalForm)
{
    Muestra(0);
    struct Caso
    {
        Memo *edit;
        const char *escrito, *guardado;
        const char *pref;
        // What is named as not read; nothing when all is.
        const char *dice;
    };
    const Caso casos[] = {
        {editor->EditPrefProf, "x(0,2) Alt p(3,4)", "x(0,2)---p(3,4)", ListaProf[0].PREF, "«Alt»"},
        {editor->EditPrefAula, "x(1,3), 2(0,6)", "x(1,3)", ListaAula[0].PREF, "«2(0,6)»"},
        {editor->EditPref, "x(0,2),Alt,p(3,4)", "x(0,2),Alt,p(3,4)", ListaAsig[0].PREF, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escrito);
        c.edit->setFocus();
        QApplication::processEvents();
        c.edit->setPlainText(QString::fromLatin1(c.escrito));
        if (c.dice) ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
        editor->gridPrefGrup->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(QString::fromLatin1(c.pref, kAnchoPref), Codigos(c.guardado));
        EXPECT_EQ(c.edit->TextoCRLF(), QString::fromStdString(PrefATexto(c.pref)));
    }
    EXPECT_FALSE(editor->EditPrefProf->toPlainText().contains(QLatin1String("Alt")));
    EXPECT_TRUE(editor->EditPref->toPlainText().contains(QLatin1String("Alt")));

    editor->EditPrefProf->setFocus();
    editor->EditPrefProf->clear();
    QTest::keyClicks(editor->EditPrefProf, QStringLiteral("x(1\",3)"));
    EXPECT_EQ(editor->EditPrefProf->toPlainText(), QStringLiteral("x(1½,3)"));

    // Without codes in use the entry's box is hidden, its grid stays.
    MacrosPref = 0;
    Muestra(0);
    EXPECT_FALSE(editor->EditPref->isVisible());
    EXPECT_TRUE(editor->gridPref->isVisible());
}

// Copy on one teacher and Paste on another carry codes and grid; the
// undetermined teacher shows no part.
TEST_F(Preferencias, CopyAndPasteBetweenTeachers)
{
    std::memcpy(ListaProf[0].PREF, Codigos("p(0,1)").toLatin1().constData(), kAnchoPref);
    ListaProf[0].CUAD[IndiceCelda(2, 3, 0)] = ListaProf[0].CUAD[IndiceCelda(2, 3, 1)] = 'z';
    Muestra(-1, "P1");
    EXPECT_FALSE(editor->BPegar->isEnabled());
    Enfoca(editor->gridPrefProf, 1, 1);
    editor->BCopiar->click();
    EXPECT_TRUE(editor->BPegar->isEnabled());

    Muestra(-1, "P2");
    Enfoca(editor->gridPrefProf, 1, 1);
    editor->BPegar->click();
    EXPECT_EQ(QByteArray(ListaProf[1].PREF, kAnchoPref), QByteArray(ListaProf[0].PREF, kAnchoPref));
    EXPECT_EQ(Codigo(ListaProf[1], 2, 3), 'z');
    EXPECT_EQ(editor->EditPrefProf->TextoCRLF(), QStringLiteral("p(0,1)"));

    // Cut empties the part and keeps it for Paste.
    Enfoca(editor->gridPrefProf, 1, 1);
    editor->BCortar->click();
    EXPECT_EQ(ListaProf[1].PREF[0], 0);
    EXPECT_EQ(Codigo(ListaProf[1], 2, 3), '.');
    EXPECT_TRUE(editor->EditPrefProf->toPlainText().isEmpty());

    Muestra(-1, "*");
    EXPECT_FALSE(editor->Draw3DProf2->isVisible());
}

// A room's grid pasted on a teacher: its capacities, which no teacher's grid
// takes, arrive as free slots; its prohibitions arrive as they are.
TEST_F(Preferencias, ARoomsCapacitiesPastedOnATeacherBecomeFree)
{
    ListaAula[0].CUAD[IndiceCelda(1, 2, 0)] = ListaAula[0].CUAD[IndiceCelda(1, 2, 1)] = '3';
    ListaAula[0].CUAD[IndiceCelda(3, 0, 0)] = ListaAula[0].CUAD[IndiceCelda(3, 0, 1)] = 'x';
    Muestra(0);
    Enfoca(editor->gridPrefAula, 1, 1);
    editor->BCopiar->click();
    Enfoca(editor->gridPrefProf, 1, 1);
    editor->BPegar->click();
    EXPECT_EQ(Codigo(ListaProf[0], 1, 2), '.');
    EXPECT_EQ(Codigo(ListaProf[0], 1, 2, 1), '.');
    EXPECT_EQ(Codigo(ListaProf[0], 3, 0), 'x');
    EXPECT_EQ(editor->VistaProf[IndiceCelda(1, 2, 0)], '.');
    // Back on a room they are capacities again.
    Enfoca(editor->gridPrefAula, 1, 1);
    editor->BPegar->click();
    EXPECT_EQ(Codigo(ListaAula[0], 1, 2), '3');
}

// The count lines: the teacher's total adds the groups it takes in a pool at
// the hours of that subject for that level and course.
TEST_F(Preferencias, CountLines)
{
    Muestra(4);
    EXPECT_EQ(editor->LProf->text(), QStringLiteral("Profesor:\nP3 >> Luis Gil"));
    // FQ 3 hours and one group of EF (2 hours in 1º ESO) from the pool.
    EXPECT_EQ(editor->stRecuentoProf->text(), QStringLiteral("Tot:5.0 Real:5.0 Disp:30.0 "));
    EXPECT_EQ(editor->LAsig->text(), QStringLiteral("Asignatura:\nFQ >> Física y Química"));
    EXPECT_EQ(editor->stRecuento->text(), QStringLiteral("Tot:3.0 Real:3.0 Disp:30.0 "));
    EXPECT_EQ(editor->LGrup->text(), QStringLiteral("Grupo:\n2A >>  ESO 2 A"));
    EXPECT_EQ(editor->ImagePref->width(), 82);
    Muestra(0);
    EXPECT_EQ(editor->LAula->text(), QStringLiteral("Aula:\nA1 >> Aula uno"));
    EXPECT_EQ(editor->stRecuentoAula->text(), QStringLiteral("Tot:8.0 Real:8.0 Disp:30.0 "));
    EXPECT_EQ(editor->ImagePref->width(), 82) << "the entry's legend after the room's";
}

// The wizard's sample, for a table of choices.
TEST_F(Preferencias, TheWizardsText)
{
    struct Caso
    {
        const char *antes;
        int tipo;
        bool todos;
        std::vector<int> dias;
        const char *numDias;
        const char *desde, *hasta;
        const char *despues;
    };
    const Caso casos[] = {
        {"", 1, true, {}, nullptr, "0", "6", "x(0,6)"},
        {"", 2, false, {0, 2}, nullptr, "1", "3", "Lp(1,3),Xp(1,3)"},
        {"", 0, false, {}, "2", "0", "2", "2z(0,2)"},
        {"x(0,1)", 5, true, {}, nullptr, "2", "3", "x(0,1),o(2,3)"},
        {"", 1, false, {}, nullptr, "0", "6", ""},
        {"", 3, true, {}, nullptr, "1\xBD", "2", "a(1\xBD,2)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.despues);
        TFormPrefAsist w;
        EXPECT_EQ(w.TipoElegido(), 1);
        EXPECT_EQ(w.EdHasta->text(), QStringLiteral("6"));
        EXPECT_TRUE(w.CBTodosDias->isChecked());
        w.PonMuestra(QString::fromLatin1(c.antes));
        w.PonTipo(c.tipo);
        if (!c.todos) w.CBTodosDias->click();
        for (int d : c.dias)
            (d == 0 ? w.CBLunes : d == 2 ? w.CBMierc : w.CBMartes)->click();
        if (c.numDias) {
            w.CBNumDias->click();
            EXPECT_TRUE(w.EdNumDias->isEnabled());
            w.EdNumDias->setText(QString::fromLatin1(c.numDias));
        }
        w.EdDesde->setText(QString::fromLatin1(c.desde));
        w.EdHasta->setText(QString::fromLatin1(c.hasta));
        w.BAnadir->click();
        EXPECT_EQ(w.Muestra(), QString::fromLatin1(c.despues));
    }
    // Ten conditions at most: an eleventh is not added.
    TFormPrefAsist w;
    for (int k = 0; k < 11; ++k) {
        w.EdDesde->setText(QString::number(k % 6));
        w.BAnadir->click();
    }
    char codigos[kAnchoPref];
    std::string t = plat::AAnsi(w.Muestra());
    TextoAPref(codigos, t.data());
    EXPECT_NE(codigos[4 * 9], 0);
    EXPECT_LE(t.size(), std::size_t(kLeidoTextoPref));
    // The days beyond the week in use are not offered; the day boxes exclude
    // one another.
    EXPECT_TRUE(w.CBViernes->isVisibleTo(&w));
    EXPECT_FALSE(w.CBSabado->isVisibleTo(&w));
    EXPECT_FALSE(w.CBDomingo->isVisibleTo(&w));
    w.CBMartes->click();
    EXPECT_FALSE(w.CBTodosDias->isChecked());
    w.CBNumDias->click();
    EXPECT_FALSE(w.CBMartes->isChecked());
    w.CBTodosDias->click();
    EXPECT_FALSE(w.CBNumDias->isChecked());
    EXPECT_FALSE(w.EdNumDias->isEnabled());
    w.BBorrar->click();
    EXPECT_TRUE(w.Muestra().isEmpty());
}

// An hour that is no hour of the day, a number of days beyond the week, or a
// letter in either, is refused with a word when the item would be added, and
// the sample stays as it was; OK with a sample the editor cannot read whole
// is refused and the wizard stays, the sample there to correct.
TEST_F(Preferencias, TheWizardRefusesWhatItCannotWrite)
{
    ASSERT_EQ(NHoras, 6);
    ASSERT_EQ(NDias, 5);
    struct Caso
    {
        const char *desde, *hasta, *numDias, *dice;
    };
    const Caso casos[] = {
        {"a", "6", nullptr, "«a»"}, {"0", "7", nullptr, "«7»"}, {"1x", "3", nullptr, "«1x»"},
        {"0", "2", "6", "«6»"},     {"0", "2", "x", "«x»"},     {"0", "2", "0", "«0»"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dice);
        TFormPrefAsist w;
        w.PonMuestra(QStringLiteral("x(0,1)"));
        w.EdDesde->setText(QString::fromLatin1(c.desde));
        w.EdHasta->setText(QString::fromLatin1(c.hasta));
        if (c.numDias) {
            w.CBNumDias->click();
            w.EdNumDias->setText(QString::fromLatin1(c.numDias));
        }
        ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
        w.BAnadir->click();
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(w.Muestra(), QStringLiteral("x(0,1)"));
    }
    TFormPrefAsist w;
    w.PonMuestra(QStringLiteral("x(0,1),q(2,3)"));
    ui.EsperaCaja(QStringLiteral("no se pueden leer enteras"), plat::RespOk);
    w.setResult(0);
    w.BOK->click();
    EXPECT_FALSE(ui.Pendientes());
    EXPECT_EQ(w.result(), 0) << "the wizard stays";
    w.PonMuestra(QStringLiteral("x(0,1),p(2,3)"));
    w.BOK->click();
    EXPECT_EQ(w.result(), plat::RespOk);
}

// The wizard run from the editor on the teacher's part: its sample becomes
// the teacher's codes on OK, and nothing changes on Cancel.
TEST_F(Preferencias, TheWizardFromTheEditor)
{
    Muestra(0);
    Enfoca(editor->gridPrefProf, 1, 1);
    {
        RespuestaModal r([](QWidget *m) {
            auto *w = qobject_cast<TFormPrefAsist *>(m);
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->Muestra().isEmpty());
            w->PonTipo(2);
            w->CBTodosDias->click();
            w->CBLunes->click();
            w->EdHasta->setText(QStringLiteral("3"));
            w->BAnadir->click();
            w->adjustSize();
            GuardaCaptura(w, QStringLiteral("asistente_preferencias"));
            w->BOK->click();
        });
        editor->BAsistente->click();
    }
    EXPECT_EQ(QString::fromLatin1(ListaProf[0].PREF, kAnchoPref), Codigos("Lp(0,3)"));
    EXPECT_EQ(editor->EditPrefProf->TextoCRLF(), QStringLiteral("Lp(0,3)"));
    EXPECT_EQ(editor->VistaProf[IndiceCelda(0, 2, 0)], 'p');
    EXPECT_EQ(editor->VistaProf[IndiceCelda(0, 3, 0)], '.');
    GuardaCaptura(principal->Ventana(), QStringLiteral("preferencias_asistente"));
    Enfoca(editor->gridPrefProf, 1, 1);
    {
        RespuestaModal r([](QWidget *m) {
            auto *w = qobject_cast<TFormPrefAsist *>(m);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->Muestra(), QStringLiteral("Lp(0,3)"));
            w->BAnadir->click();
            w->BCancelar->click();
        });
        editor->BAsistente->click();
    }
    EXPECT_EQ(QString::fromLatin1(ListaProf[0].PREF, kAnchoPref), Codigos("Lp(0,3)"));
}

} // namespace
