// Renames seen by the solution windows. A teacher, room, group or subject
// given another abbreviation by a road of the data-entry window, while a
// solution window shows it: the head of its timetable, the session report
// in front and a second (floating) window show the new abbreviation and no
// longer the old one, without the user touching the solution window.

#include "app/mainform.h"
#include "dataentry/datos.h"
#include "dialogs/anadirbloque.h"
#include "dialogs/buscar.h"
#include "solution/infosesion.h"
#include "solution/soluc.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "datos_tecleados.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

enum class Que { Prof, Aula, Grup, Asig };
enum class Via {
    Pestana,    // the abbreviation box of its tab
    Dialogo,    // Añadir profesores / Añadir aulas: the listed row retyped, OK
    Celda,      // the Abrev cell of Nombres de asig.
    Reemplazar, // Buscar's "Reemplazar todo" over that column
};
// What shows the name: the head of the one-timetable page, the column of
// the placed sessions' report, the head of a second, floating window, the
// session information panel on a report row of the record.
enum class Donde { Cabecera, Informe, OtraVentana, Panel };

struct Caso
{
    const char *nombre;
    Que que;
    Via via;
    Donde donde;
    const char *nuevo;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

const Caso kCasos[] = {
    {"TeacherInTheTabOwnTimetableHead", Que::Prof, Via::Pestana, Donde::Cabecera, "XQ"},
    {"TeacherInAnadirProfesoresOwnTimetableHead", Que::Prof, Via::Dialogo, Donde::Cabecera, "XQ"},
    {"TeacherInTheTabPlacedReport", Que::Prof, Via::Pestana, Donde::Informe, "XQ"},
    {"TeacherInTheTabSecondWindow", Que::Prof, Via::Pestana, Donde::OtraVentana, "XQ"},
    {"TeacherInTheTabSessionPanel", Que::Prof, Via::Pestana, Donde::Panel, "XQ"},
    {"RoomInTheTabOwnTimetableHead", Que::Aula, Via::Pestana, Donde::Cabecera, "AQ"},
    {"RoomInAnadirAulasPlacedReport", Que::Aula, Via::Dialogo, Donde::Informe, "AQ"},
    {"GroupInTheTabOwnTimetableHead", Que::Grup, Via::Pestana, Donde::Cabecera, "GQ"},
    {"GroupInTheTabPlacedReport", Que::Grup, Via::Pestana, Donde::Informe, "GQ"},
    {"SubjectInItsGridPlacedReport", Que::Asig, Via::Celda, Donde::Informe, "ASQ"},
    {"SubjectByReplaceAllPlacedReport", Que::Asig, Via::Reemplazar, Donde::Informe, "ASR"},
};

class RenombresSoluc : public DatosTecleados, public ::testing::WithParamInterface<Caso>
{
public:
    RenombresSoluc() : DatosTecleados({1400, 900}) {}

protected:
    // The solution window's head of the record's kind.
    static QLabel *Cabecera(TMarcoSoluc *m, Que q)
    {
        return q == Que::Prof ? m->DBTAbrevProf : q == Que::Aula ? m->DBTAbrevAula : m->DBTAbrevGrup;
    }
    static const char *CampoInforme(Que q)
    {
        return q == Que::Prof ? "PROF" : q == Que::Aula ? "AULA" : q == Que::Grup ? "GRUP" : "ASIG";
    }
};

} // namespace

TEST_P(RenombresSoluc, TheSolutionWindowsShowTheNewAbbreviation)
{
    const Caso &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Escuela));
    Activa(w.get());
    TMarcoDatos &d = *MarcoDatos;
    TMarcoSoluc *m = ListaMarcoSoluc[0];
    ASSERT_TRUE(m);
    const QString nuevo = QLatin1String(c.nuevo);

    // The solution window shows the timetable of the first teacher, room or
    // group; the data-entry window goes to its row (with synchronisation
    // on the solution window stays on it).
    struct Tab
    {
        Pagina *pagina;
        Navegador *nav;
        EditorCampo *abrev;
        QPushButton *anadir;
        Pagina *horario;
    };
    const Tab tab =
        c.que == Que::Prof
            ? Tab{d.TabProfes, d.wwDBNavigator1, d.wwDBEditAbrevProf, d.BAnadirProfes, m->TabProfe}
        : c.que == Que::Aula
            ? Tab{d.TabAulas, d.wwDBNavigator3, d.wwDBEditAbrevAula, d.BAnadirAulas, m->TabAula}
        : c.que == Que::Grup ? Tab{d.TabGrupos, d.wwDBNavigator2, d.wwDBEditAbrevGrup, nullptr, m->TabGrupo}
                             : Tab{d.TabNomAsg, nullptr, nullptr, nullptr, nullptr};
    QString viejo;
    if (tab.horario) {
        PestanaDe(m->PageControl, tab.horario);
        QLabel *cabecera = Cabecera(m, c.que);
        ASSERT_TRUE(EsperaQue([&] { return !cabecera->text().isEmpty() && cabecera->text() != "*"; }));
        viejo = cabecera->text();
        Activa(w.get());
        PestanaDe(d.PageControl, tab.pagina);
        Clic(tab.nav->BotonDe(kNavPrimero));
        for (int k = tab.nav->Tabla()->RecordCount(); k > 0 && tab.abrev->text() != viejo; --k)
            Clic(tab.nav->BotonDe(kNavSiguiente));
        ASSERT_EQ(tab.abrev->text(), viejo);
        ASSERT_EQ(cabecera->text(), viejo);
    } else {
        // The subject of the first placed session.
        PestanaDe(d.PageControl, tab.pagina);
        PestanaDe(m->PageControl, m->TabColocadas);
        const QStringList asig = Columna(m->DBGridColocadas, QStringLiteral("ASIG"));
        ASSERT_FALSE(asig.isEmpty());
        viejo = asig.front();
    }

    TMarcoSoluc *otra = nullptr;
    if (c.donde == Donde::OtraVentana) {
        w->AbreMarcoSoluc();
        otra = ListaMarcoSoluc[1];
        ASSERT_TRUE(otra);
        ASSERT_EQ(Cabecera(otra, c.que)->text(), viejo);
        Activa(w.get());
    }
    const bool informe = c.donde == Donde::Informe || c.donde == Donde::Panel;
    if (informe && c.que != Que::Asig) PestanaDe(m->PageControl, m->TabColocadas);
    if (informe) {
        const int fila = int(Columna(m->DBGridColocadas, QLatin1String(CampoInforme(c.que))).indexOf(viejo));
        ASSERT_GE(fila, 0);
        if (c.donde == Donde::Panel) {
            ClicCelda(m->DBGridColocadas, fila, CampoInforme(c.que));
            ASSERT_TRUE(
                EsperaQue([&] { return FormInfoSesion && FormInfoSesion->labProf->text() == viejo; }));
            Activa(w.get());
        }
    }

    // The rename, by its road.
    switch (c.via) {
    case Via::Pestana:
        PestanaDe(d.PageControl, tab.pagina);
        Clic(tab.abrev);
        Reteclea(w.get(), nuevo);
        break;
    case Via::Dialogo: {
        RespuestaModal rm([&](QWidget *v) {
            auto *b = dynamic_cast<FormaAnadirBloque *>(v);
            ASSERT_TRUE(b);
            Activa(b);
            RetecleaCelda(b, b->Grid, viejo, nuevo);
            Clic(b->BOK);
        });
        Clic(tab.anadir);
        EXPECT_TRUE(rm.Hecha());
        break;
    }
    case Via::Celda:
        RetecleaCelda(w.get(), d.DBGridNomAsg, viejo, nuevo);
        break;
    case Via::Reemplazar: {
        ASSERT_NO_FATAL_FAILURE(ReemplazaAbrev(d.DBGridNomAsg, viejo, nuevo));
        break;
    }
    }

    switch (c.donde) {
    case Donde::Cabecera:
        EXPECT_TRUE(EsperaQue([&] { return Cabecera(m, c.que)->text() == nuevo; }))
            << "the head still says " << qPrintable(Cabecera(m, c.que)->text());
        break;
    case Donde::OtraVentana:
        EXPECT_TRUE(EsperaQue([&] { return Cabecera(otra, c.que)->text() == nuevo; }))
            << "the second window's head still says " << qPrintable(Cabecera(otra, c.que)->text());
        EXPECT_EQ(Cabecera(m, c.que)->text(), nuevo);
        break;
    case Donde::Panel:
        EXPECT_TRUE(EsperaQue([&] { return FormInfoSesion->labProf->text() == nuevo; }))
            << "the panel still says " << qPrintable(FormInfoSesion->labProf->text());
        break;
    case Donde::Informe: {
        const QString campo = QLatin1String(CampoInforme(c.que));
        EXPECT_TRUE(EsperaQue([&] {
            const QStringList col = Columna(m->DBGridColocadas, campo);
            return col.contains(nuevo) && !col.contains(viejo);
        })) << qPrintable(Columna(m->DBGridColocadas, campo).join(QLatin1Char(' ')));
        break;
    }
    }
    GuardaCaptura(w.get(), QStringLiteral("renombre_soluc_") + QLatin1String(c.nombre));
}

INSTANTIATE_TEST_SUITE_P(Caminos, RenombresSoluc, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });
