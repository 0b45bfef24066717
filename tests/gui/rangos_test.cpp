// Every pair of boxes of a dialog whose first may not pass the second (a
// daily minimum and its maximum, the first and the last of a range, a break
// and the one before it), in one table: the pair given the wrong way round
// is refused with a word naming both, and nothing is taken; the pair of
// equal values is taken. On the small school opened in the program.

#include "datos_abiertos.h"

#include "core/config.h"
#include "core/modulo.h"
#include "dialogs/anadirprofes.h"
#include "dialogs/paragen.h"
#include "dialogs/preferasist.h"
#include "reports/confcelda.h"
#include "reports/copiaclip.h"
#include "reports/selecimp.h"
#include "solution/soluc.h"
#include "ui/editorcampo.h"
#include "ui/filtro.h"
#include "ui/formas.h"

#include <cstring>
#include <functional>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class Rangos;

// A pair: what the user does to give it (`desde`, `hasta`) and take it
// (OK, Añadir, leaving the cell), what refuses it the wrong way round, and
// what the program holds of it afterwards.
struct Par
{
    const char *nombre;
    // Gives the pair and takes it, in a window it opens and closes.
    std::function<void(Rangos &, int desde, int hasta)> da;
    // The words of the refusal of 5 and 2.
    const char *dice;
    // What the program holds of the pair ("desde hasta").
    std::function<QString(Rangos &)> tomado;
};

void PrintTo(const Par &p, std::ostream *os)
{
    *os << p.nombre;
}

class Rangos : public DatosAbiertos, public ::testing::WithParamInterface<Par>
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno));
        conf = ConfCeldaProfe;
        MaxHoras = 5;
        MinHoras = 2;
    }
    void TearDown() override
    {
        Corte1 = Corte2 = 0;
        MaxHoras = 5;
        MinHoras = 2;
        DatosAbiertos::TearDown();
    }

public:
    using DatosAbiertos::Columna;
    using DatosAbiertos::Pulsa;
    TMainForm *Programa() const { return w.get(); }

    // A spin box typed into as the user types it.
    static void Escribe(QSpinBox *s, int n)
    {
        s->setFocus();
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, QString::number(n));
    }
    static void Escribe(QLineEdit *l, const QString &t)
    {
        l->setFocus();
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(l, Qt::Key_Delete);
        QTest::keyClicks(l, t);
    }

    // What the view's layout of the print dialogs' tests keeps: the
    // school's own, once it is open.
    ConfCelda conf;
    // The last result of a dialog the test ran itself.
    QString resultado;
};

// Parámetros generales: the pair of boxes `a` and `b` (its own boxes by
// name), then OK; the dialog is left with Cancelar when it stays. The
// breaks after the second are emptied first.
void ParaGen(Rangos &p, const char *a, const char *b, int desde, int hasta)
{
    EnModal([&p] { p.Programa()->MParametrosGenerales->trigger(); },
            [&](QWidget *d) {
                auto *f = qobject_cast<TFormParaGen *>(d);
                ASSERT_TRUE(f);
                for (QSpinBox *c : {f->EdCorte3, f->EdCorte4, f->EdCorte5, f->EdCorte6})
                    Rangos::Escribe(c, 0);
                if (std::strcmp(a, "EdCorte1") == 0 && std::strcmp(b, "EdHoras") == 0)
                    Rangos::Escribe(f->EdCorte2, 0);
                Rangos::Escribe(f->findChild<QSpinBox *>(QLatin1String(a)), desde);
                Rangos::Escribe(f->findChild<QSpinBox *>(QLatin1String(b)), hasta);
                f->BOK->click();
                QApplication::processEvents();
                if (f->isVisible()) f->BCancelar->click();
            });
}

// The choice of timetables of a print or a copy: the range typed, then OK.
template <class Dialogo> void Eleccion(Rangos &p, Dialogo &d, int desde, int hasta)
{
    Rangos::Escribe(d.EdDesde, QString::number(desde));
    Rangos::Escribe(d.EdHasta, QString::number(hasta));
    p.resultado = d.BOKClick() ? QStringLiteral("%1 %2").arg(desde).arg(hasta) : QString();
}

const Par kPares[] = {
    {"Parámetros generales: mínimo y máximo de horas por día",
     [](Rangos &p, int desde, int hasta) { ParaGen(p, "EdMinHoras", "EdMaxHoras", desde, hasta); },
     "El mínimo de horas por día (5) no puede ser mayor que el máximo (2).",
     [](Rangos &) { return QStringLiteral("%1 %2").arg(MinHoras).arg(MaxHoras); }},
    {"Parámetros generales: un corte y el anterior",
     [](Rangos &p, int desde, int hasta) { ParaGen(p, "EdCorte1", "EdCorte2", desde, hasta); },
     "El corte 2 (tras la hora 2) no puede ir antes que el corte 1 (tras la hora 5).",
     [](Rangos &) { return QStringLiteral("%1 %2").arg(Corte1).arg(Corte2); }},
    // Counted from the last hour of the day (3 stands for it), so that the
    // hours taken are the school's own and no session goes.
    {"Parámetros generales: un corte y el número de horas",
     [](Rangos &p, int desde, int hasta) {
         ParaGen(p, "EdCorte1", "EdHoras", desde + NHoras - 3, hasta + NHoras - 3);
     },
     "cae fuera del día", [](Rangos &) { return QStringLiteral("%1 %2").arg(Corte1 - NHoras + 3).arg(3); }},
    {"Añadir profesores: mínimo y máximo de horas de una fila",
     [](Rangos &p, int desde, int hasta) {
         TMarcoDatos &m = *MarcoDatos;
         Rangos::Pulsa(m.TabProfes);
         EnModal([&m] { m.BAnadirProfes->click(); },
                 [&](QWidget *d) {
                     auto *b = qobject_cast<TFormAnadirProfes *>(d);
                     ASSERT_TRUE(b);
                     // A teacher of the list (the row "*" has no hours).
                     const int fila =
                         Rangos::Columna(b->Grid, QStringLiteral("ABREV")).indexOf(QStringLiteral("*")) == 0;
                     b->Grid->setCurrentIndex(b->Grid->Modelo()->index(fila, 0));
                     // Enter leaves the last column for the next row:
                     // each value typed on the teacher's row.
                     for (auto [campo, n] :
                          {std::pair{"MAXHDIA", NHoras}, {"MINHDIA", desde}, {"MAXHDIA", hasta}}) {
                         b->Grid->setCurrentIndex(b->Grid->Modelo()->index(fila, 0));
                         TecleaEnCelda(b->Grid, campo, QString::number(n));
                     }
                     b->Grid->setCurrentIndex(b->Grid->Modelo()->index(fila, 0));
                     QApplication::processEvents();
                     p.resultado = QStringLiteral("%1 %2")
                                       .arg(b->TablaScratch().FieldByName("MINHDIA").AsInteger())
                                       .arg(b->TablaScratch().FieldByName("MAXHDIA").AsInteger());
                     b->BCancelar->click();
                 });
     },
     "El máximo de horas por día (2) no puede ser menor que el mínimo (5).",
     [](Rangos &p) { return p.resultado; }},
    {"Pestaña Profes.: mínimo y máximo de horas del profesor",
     [](Rangos &, int desde, int hasta) {
         TMarcoDatos &m = *MarcoDatos;
         Rangos::Pulsa(m.TabProfes);
         // A teacher (the row "*" has no hours of its own).
         plat::Tabla &t = DataMod->TablaProf;
         if (t.FieldByName("ABREV").AsString() == QLatin1String("*")) t.Next();
         QApplication::processEvents();
         for (auto [caja, n] : {std::pair{m.wwDBEditMaxHProf, NHoras},
                                {m.wwDBEditMinHProf, desde},
                                {m.wwDBEditMaxHProf, hasta}}) {
             Rangos::Escribe(caja, QString::number(n));
             QTest::keyClick(caja, Qt::Key_Tab);
             QApplication::processEvents();
         }
     },
     "no puede ser menor que el mínimo (5)",
     [](Rangos &) {
         plat::Tabla &t = DataMod->TablaProf;
         return QStringLiteral("%1 %2")
             .arg(t.FieldByName("MINHDIA").AsInteger())
             .arg(t.FieldByName("MAXHDIA").AsInteger());
     }},
    {"Configuración de la celda: horas mostradas",
     [](Rangos &p, int desde, int hasta) {
         TFormConfCelda d(p.Programa(), &p.conf, kVistaProf);
         Rangos::Escribe(d.SpinDesde, desde);
         Rangos::Escribe(d.SpinHasta, hasta);
         d.BOK->click();
     },
     "La primera hora mostrada (5) no puede ir después de la última (2).",
     [](Rangos &p) { return QStringLiteral("%1 %2").arg(p.conf.Rec.HoraDesde).arg(p.conf.Rec.HoraHasta); }},
    {"Asistente de preferencias: horas desde y hasta",
     [](Rangos &p, int desde, int hasta) {
         TFormPrefAsist d(p.Programa());
         Rangos::Escribe(d.EdDesde, QString::number(desde));
         Rangos::Escribe(d.EdHasta, QString::number(hasta));
         d.BAnadir->click();
         p.resultado =
             d.Muestra().section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).replace(',', ' ');
     },
     "Las horas de «5» a «2» van al revés", [](Rangos &p) { return p.resultado; }},
    {"Imprimir horarios: desde y hasta el horario nº",
     [](Rangos &p, int desde, int hasta) {
         TFormSelecImprimir d(p.Programa(), p.conf, kVistaProfes);
         Eleccion(p, d, desde, hasta);
     },
     "no nombra ningún horario", [](Rangos &p) { return p.resultado; }},
    {"Copiar horarios: desde y hasta el horario nº",
     [](Rangos &p, int desde, int hasta) {
         TFormSelecClip d(p.Programa(), kVistaProfes);
         Eleccion(p, d, desde, hasta);
     },
     "no nombra ningún horario", [](Rangos &p) { return p.resultado; }},
    {"Filtro: comienzo y final del intervalo",
     [](Rangos &p, int desde, int hasta) {
         DialogoFiltro f;
         f.PonTabla(&DataMod->TablaProf);
         f.PonCampoDefecto(QStringLiteral("MAXHDIA"));
         EnModal(
             [&] { p.resultado = f.Ejecuta(p.Programa()) ? QString() : QStringLiteral("cancelado"); },
             [&](QWidget *d) {
                 d->findChild<QRadioButton *>(QStringLiteral("PorRango"))->setChecked(true);
                 Rangos::Escribe(d->findChild<QLineEdit *>(QStringLiteral("Desde")), QString::number(desde));
                 Rangos::Escribe(d->findChild<QLineEdit *>(QStringLiteral("Hasta")), QString::number(hasta));
                 d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                 QApplication::processEvents();
                 if (d->isVisible()) static_cast<QDialog *>(d)->reject();
             });
         if (p.resultado.isEmpty() && !f.Criterios().empty())
             p.resultado = f.Criterios()[0].desde + QLatin1Char(' ') + f.Criterios()[0].hasta;
         f.VaciaCriterios();
         f.Aplica();
     },
     "el comienzo del intervalo («5») va después del final («2»)", [](Rangos &p) { return p.resultado; }},
};

TEST_P(Rangos, TheWrongWayRoundIsRefusedWithAWordAndEqualValuesAreTaken)
{
    const Par &par = GetParam();
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QString::fromUtf8(par.dice), plat::RespOk);
        ui.PermiteOtras(true);
        par.da(*this, 5, 2);
        EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "refused with a word";
    }
    EXPECT_NE(par.tomado(*this), QStringLiteral("5 2")) << "nothing taken";
    {
        InteraccionGuionada ui; // fails on any box
        par.da(*this, 3, 3);
        QApplication::processEvents();
    }
    EXPECT_EQ(par.tomado(*this), QStringLiteral("3 3"));
}

INSTANTIATE_TEST_SUITE_P(Pares, Rangos, ::testing::ValuesIn(kPares), [](const auto &i) {
    std::string n;
    for (char ch : std::string(i.param.nombre))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return std::to_string(i.index) + n.substr(0, 40);
});

} // namespace
