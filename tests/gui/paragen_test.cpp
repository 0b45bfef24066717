// The general parameters through the main window: a shorter week taking
// out what no longer fits and moving the rest, the saved file's header and
// the data set's windows made again; breaks refused and shown again;
// options kept on while entries need them; a new data set shaped by the
// dialog. And the backup settings, which the next autosave follows, and the
// autosave that replaces no data file.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/config.h"
#include "core/modelo.h"
#include "core/respaldo.h"
#include "dataentry/datos.h"
#include "dialogs/paragen.h"
#include "dialogs/respaldo.h"
#include "engine/evaluacion.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/rutas.h"
#include "solution/soluc.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"

#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// `accion` run on the general parameters as they show, the dialog closed
// (or gone to come back) where the user's road on it ends. One left open
// there, by a refusal the road did not expect or an assertion that cut it
// short, fails the test and is closed: its loop would hold the test run.
std::function<void(QWidget *)> YCerrado(std::function<void(TFormParaGen *)> accion)
{
    return [accion](QWidget *m) {
        const QPointer<QWidget> d = m;
        [&] {
            auto *p = qobject_cast<TFormParaGen *>(m);
            ASSERT_TRUE(p);
            accion(p);
        }();
        if (d && d->isVisible() && !EsperaQue([&] { return !d || !d->isVisible(); })) {
            ADD_FAILURE() << "the general parameters are still open where the road on them ends";
            CierraModal(d);
        }
    };
}

class ParametrosGenerales : public ProgramaAbierto
{
protected:
    void SetUp() override
    {
        ProgramaAbierto::SetUp();
        w->resize(1100, 760);
        w->show();
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        ASSERT_TRUE(EscribeDatos(Escuela()));
        ArchivoDatos = Escuela();
        ASSERT_EQ(w->LeeDatos(), 1);
        w->MuestraDatosLeidos();
        ASSERT_TRUE(MarcoDatos);
        DatosModificados = 0;
    }
    QString Escuela() const { return prog.Ruta("Escuela.dat"); }

    // The dialog through its menu item, `accion` run on it as it shows.
    void Parametros(std::function<void(TFormParaGen *)> accion)
    {
        RespuestaModal r(YCerrado(std::move(accion)));
        w->MParametrosGenerales->trigger();
    }

    // The thirty numbers of a data file's header.
    static std::vector<long long> Cabecera(const QString &ruta)
    {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> partes = f.read(400).split(' ');
        std::vector<long long> v;
        for (int i = 1; i < partes.size() && v.size() < 30; ++i)
            v.push_back(partes[i].toLongLong());
        return v;
    }

    InteraccionGuionada ui;
};

int Dia(int celda)
{
    return celda / (2 * NHoras);
}
int Mitad(int celda)
{
    return celda % (2 * NHoras);
}

} // namespace

// One hour less: the sessions that reach into the last hour go with their
// rings (after the question), the others keep their day and hour, and so do
// the codes of the grids; a free text on the last hour is dropped, not moved
// to the next day. The file saved says so in its header, and the windows are
// new ones over the new week.
TEST_F(ParametrosGenerales, OneHourLessTakesOutWhatNoLongerFitsAndKeepsTheRest)
{
    const int H = NHoras, D = NDias;
    ASSERT_GE(H, 3);
    // A placed session reaching into the last hour, and one that does not.
    int fuera = -1, dentro = -1;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        if (s.Inicio < 0 || s.Grup >= IdVarios) continue;
        if (Mitad(s.Inicio) + s.Duracion > 2 * (H - 1)) {
            if (fuera < 0) fuera = i;
        } else if (dentro < 0 && Dia(s.Inicio) > 0 && OcupGrup(s.Grup)[s.Inicio] == i) {
            dentro = i;
        }
    }
    ASSERT_GE(fuera, 0);
    ASSERT_GE(dentro, 0);
    std::vector<int> anillo;
    RecorreAnillo(fuera, [&](int i, SesionRec &) {
        anillo.push_back(i);
        return true;
    });
    const int dia = Dia(Pila[dentro].Inicio), mitad = Mitad(Pila[dentro].Inicio);
    const int grup = Pila[dentro].Grup;
    // Codes of a teacher's and an entry's grid on day 1, hour 2.
    ProfRec &p = ListaProf[0];
    p.CUAD[1 * 2 * H + 2] = 'p';
    p.CUAD[1 * 2 * H + 2 * H - 1] = 'x';
    AsigRec &a = ListaAsig[0];
    a.CUAD[1 * 2 * H + 3] = 'o';
    // A free text on the last hour of day 0, another on day 2.
    TextoLibreRec &t0 = ListaTextosLibres[0], &t1 = ListaTextosLibres[1];
    t0 = TextoLibreRec{};
    t0.Celda = std::int16_t(2 * H - 2);
    t0.Prof = 0;
    t0.Grup = t0.Aula = IdVacio;
    t1 = t0;
    t1.Celda = std::int16_t(2 * 2 * H + 4);
    NTextosLibres = std::max(NTextosLibres, 2);

    QPointer<TMarcoDatos> viejo = MarcoDatos;
    ui.EsperaCaja("quitarán algunas sesiones", plat::RespOk);
    Parametros([&](TFormParaGen *d) {
        EXPECT_EQ(d->EdHoras->value(), H);
        d->EdHoras->setValue(H - 1);
        GuardaCaptura(d, "parametros_generales");
        d->BOK->click();
    });
    EXPECT_FALSE(ui.Pendientes());

    EXPECT_EQ(NHoras, H - 1);
    EXPECT_EQ(NDias, D);
    for (int i : anillo)
        EXPECT_EQ(Pila[i].Inicio, -1) << "member " << i << " of the ring";
    const int nueva = dia * 2 * (H - 1) + mitad;
    EXPECT_EQ(Pila[dentro].Inicio, nueva);
    EXPECT_EQ(OcupGrup(grup)[nueva], dentro);
    EXPECT_EQ(p.CUAD[1 * 2 * (H - 1) + 2], 'p');
    EXPECT_EQ(p.CUAD[1 * 2 * (H - 1) + 2 * (H - 1) - 1], '.') << "the last hour's code went with it";
    EXPECT_EQ(a.CUAD[1 * 2 * (H - 1) + 3], 'o');
    EXPECT_EQ(t0.Celda, -1);
    EXPECT_EQ(t1.Celda, 2 * 2 * (H - 1) + 4);
    // No group keeps a cell of an unplaced session.
    for (int g = 0; g < NGrup; ++g)
        for (int c = 0; c < NDias * NHoras * 2; ++c) {
            const int s = OcupGrup(g)[c];
            if (s < 0) continue;
            ASSERT_EQ(Pila[s].Grup == g || Pila[s].GrupReasig == g, true);
            ASSERT_GE(Pila[s].Inicio, 0) << "group " << g << " cell " << c;
        }
    EXPECT_EQ(LimitesBloque[NBloques], 2 * NHoras);
    for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupos, &ConfCeldaAulas})
        EXPECT_EQ(c->Rec.HoraHasta, NHoras);
    EXPECT_EQ(DatosModificados, 1);

    // The windows were made again for the new week, the tables written from
    // memory with the grids as they are now.
    EXPECT_TRUE(viejo.isNull());
    ASSERT_TRUE(MarcoDatos);
    EXPECT_TRUE(ListaMarcoSoluc[0]);
    EXPECT_EQ(p.CUAD[1 * 2 * (H - 1) + 2], 'p');
    EXPECT_EQ(Pila[dentro].Inicio, nueva);

    ASSERT_EQ(w->SalvaDatos(), 1);
    const std::vector<long long> cabecera = Cabecera(Escuela());
    ASSERT_EQ(cabecera.size(), 30u);
    EXPECT_EQ(cabecera[0], D);
    EXPECT_EQ(cabecera[1], H - 1);
}

// Cancel at the question keeps the week and every session as they were.
TEST_F(ParametrosGenerales, CancelAtTheQuestionKeepsTheWeek)
{
    const int H = NHoras;
    std::vector<int> inicios;
    for (int i = 0; i <= UltimaSesion; ++i)
        inicios.push_back(Pila[i].Inicio);
    QPointer<TMarcoDatos> viejo = MarcoDatos;
    ui.EsperaCaja("quitarán algunas sesiones", plat::RespCancelar);
    Parametros([&](TFormParaGen *d) {
        d->EdHoras->setValue(1);
        // No break fits a day of one hour.
        for (QSpinBox *c : {d->EdCorte1, d->EdCorte2, d->EdCorte3, d->EdCorte4, d->EdCorte5, d->EdCorte6})
            c->setValue(0);
        d->BOK->click();
    });
    EXPECT_EQ(NHoras, H);
    for (int i = 0; i <= UltimaSesion; ++i)
        ASSERT_EQ(Pila[i].Inicio, inicios[std::size_t(i)]);
    EXPECT_FALSE(viejo.isNull()) << "nothing to rebuild";
}

// Two more days: every session stays on its day and hour; the new days
// are free in every grid.
TEST_F(ParametrosGenerales, MoreDaysKeepEverySession)
{
    NDias = 5;
    std::vector<int> inicios;
    for (int i = 0; i <= UltimaSesion; ++i)
        inicios.push_back(Pila[i].Inicio);
    Parametros([](TFormParaGen *d) {
        d->EdDias->setValue(7);
        d->BOK->click();
    });
    ASSERT_EQ(NDias, 7);
    for (int i = 0; i <= UltimaSesion; ++i)
        ASSERT_EQ(Pila[i].Inicio, inicios[std::size_t(i)]);
    for (int g = 0; g < NGrup; ++g)
        for (int c = 5 * 2 * NHoras; c < 7 * 2 * NHoras; ++c) {
            ASSERT_EQ(ListaGrup[g].CUAD[c], '.');
            ASSERT_EQ(OcupGrup(g)[c], -1);
        }
}

// Breaks not packed to the left are refused and the dialog comes back with
// what was typed; packed, they give the blocks of the day.
TEST_F(ParametrosGenerales, BreaksMustBePackedToTheLeft)
{
    NHoras = 6;
    std::unique_ptr<RespuestaModal> segunda;
    ui.EsperaCaja("acumulados a la izquierda", plat::RespOk);
    {
        RespuestaModal primera(YCerrado([&](TFormParaGen *d) {
            d->EdCorte1->setValue(3);
            d->EdCorte2->setValue(0);
            d->EdCorte3->setValue(5);
            segunda = std::make_unique<RespuestaModal>(YCerrado([](TFormParaGen *d2) {
                EXPECT_EQ(d2->EdCorte1->value(), 3);
                EXPECT_EQ(d2->EdCorte3->value(), 5);
                d2->EdCorte2->setValue(5);
                d2->EdCorte3->setValue(0);
                d2->BOK->click();
            }));
            d->BOK->click();
        }));
        EXPECT_EQ(MuestraParaGen(nullptr), plat::RespOk);
    }
    segunda.reset();
    EXPECT_EQ(Corte1, 3);
    EXPECT_EQ(Corte2, 5);
    EXPECT_EQ(Corte3, 0);
    EXPECT_EQ(NBloques, 3);
    EXPECT_EQ(std::vector<int>(LimitesBloque, LimitesBloque + 5), (std::vector<int>{0, 6, 10, 12, -1}));
    // No breaks: one block, the whole day.
    Corte1 = Corte2 = 0;
    CalculaBloques(NHoras);
    EXPECT_EQ(NBloques, 1);
    EXPECT_EQ(std::vector<int>(LimitesBloque, LimitesBloque + 3), (std::vector<int>{0, 12, -1}));
}

// Every value typed, then a refusal of the checks or of the user: breaks
// not packed to the left and Cancelar at the dialog that comes back (or
// Escape); half hours the data still use, the dialog staying with what was
// typed and the box ticked again, then Cancelar; Cancel at the question
// before sessions are taken out. Each time every parameter is as it was
// when the dialog opened, nothing is marked modified, and the file saved
// holds the old breaks.
TEST_F(ParametrosGenerales, ARefusalThenCancelLeavesEveryParameterAsItWas)
{
    Corte1 = 2;
    Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    MediasHoras = 1;
    MaxHoras = 5;
    MinHoras = 2;
    PrGrAs = MacrosPref = NoNuevosNombres = 0;
    CalculaBloques(NHoras);
    AsigRec &a = ListaAsig[0];
    const std::string horas = a.NHORAS;
    std::strcpy(a.NHORAS, "2\xBD");
    auto estado = [] {
        return std::vector<int>{NDias,       NHoras,          Corte1,    Corte2,           Corte3,
                                Corte4,      Corte5,          Corte6,    MaxHoras,         MinHoras,
                                MediasHoras, PrGrAs,          ProfIndet, AulaIndet,        ConexFlex,
                                MacrosPref,  NoNuevosNombres, NBloques,  LimitesBloque[1], LimitesBloque[2]};
    };
    const std::vector<int> antes = estado();
    // Every box changed; the breaks given.
    auto escribe = [](TFormParaGen *d, int c1, int c2, int c3) {
        d->EdCorte1->setValue(c1);
        d->EdCorte2->setValue(c2);
        d->EdCorte3->setValue(c3);
        d->EdMaxHoras->setValue(4);
        d->EdMinHoras->setValue(1);
        d->CBMediasHoras->setChecked(false);
        for (QCheckBox *c : {d->CBPrGrAs, d->CBProfIndet, d->CBAulaIndet, d->CBConexFlex, d->CBMacrosPref,
                             d->CBNoNuevosNomasgProfGrupAula})
            c->setChecked(!c->isChecked());
    };
    const struct
    {
        const char *caso, *mensaje;
        int respuesta;
        // The dialog comes back after the refusal, or stays open.
        bool vuelve, sigue, escape;
        int horas;
    } casos[] = {
        {"breaks, then Cancelar", "acumulados a la izquierda", plat::RespOk, true, false, false, 0},
        {"breaks, then Escape", "acumulados a la izquierda", plat::RespOk, true, false, true, 0},
        {"half hours in use, then Cancelar", "utiliza medias horas", plat::RespOk, false, true, false, 0},
        {"Cancel at the question", "quitarán algunas sesiones", plat::RespCancelar, false, false, false, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        DatosModificados = 0;
        std::unique_ptr<RespuestaModal> segunda;
        ui.EsperaCaja(QString::fromUtf8(c.mensaje), c.respuesta);
        {
            RespuestaModal primera(YCerrado([&](TFormParaGen *d) {
                if (c.vuelve) {
                    escribe(d, 3, 0, 5);
                    segunda = std::make_unique<RespuestaModal>(YCerrado([&](TFormParaGen *d2) {
                        EXPECT_EQ(d2->EdCorte3->value(), 5) << "the dialog comes back as typed";
                        if (c.escape)
                            QTest::keyClick(d2, Qt::Key_Escape);
                        else
                            d2->BCancelar->click();
                    }));
                } else {
                    // Breaks within the day the case ends with.
                    escribe(d, c.horas ? 1 : 3, c.horas ? 0 : 5, 0);
                    // Half hours stay on, but not the question's case: the
                    // data then need them.
                    d->CBMediasHoras->setChecked(c.horas > 0);
                    if (c.horas) d->EdHoras->setValue(c.horas);
                }
                d->BOK->click();
                if (c.sigue) {
                    ASSERT_TRUE(d->isVisible()) << "the dialog stays";
                    EXPECT_TRUE(d->CBMediasHoras->isChecked()) << "half hours on again";
                    EXPECT_EQ(d->EdCorte2->value(), 5) << "the rest as typed";
                    EXPECT_EQ(d->EdMaxHoras->value(), 4);
                    d->BCancelar->click();
                }
            }));
            EXPECT_NE(MuestraParaGen(w.get()), plat::RespOk);
        }
        segunda.reset();
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(DatosModificados, 0);
    }
    std::strcpy(a.NHORAS, horas.c_str());
    ASSERT_EQ(w->SalvaDatos(), 1);
    const std::vector<long long> cabecera = Cabecera(Escuela());
    ASSERT_EQ(cabecera.size(), 30u);
    EXPECT_EQ(std::vector<long long>(cabecera.begin() + 10, cabecera.begin() + 13),
              (std::vector<long long>{2, 0, 0}));
    EXPECT_EQ(cabecera[16], 5);
    EXPECT_EQ(cabecera[17], 2);
}

// A day without breaks is one block, from its first half-hour to its end,
// whether the data set was read from its file or went through the dialog:
// a teacher asking for a free block every day finds none on a day he
// teaches, both ways.
TEST_F(ParametrosGenerales, ADayWithoutBreaksIsOneWholeBlockReadOrSetInTheDialog)
{
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    ProfRec &p = ListaProf[0];
    std::memset(p.PREF, 0, sizeof p.PREF);
    std::memcpy(p.PREF, "@B10", 4);
    ASSERT_TRUE(EscribeDatos(Escuela()));
    ASSERT_EQ(w->LeeDatos(), 1);

    const std::vector<int> unBloque = {0, 2 * NHoras, -1};
    auto comprueba = [&] {
        EXPECT_EQ(NBloques, 1);
        EXPECT_EQ(std::vector<int>(LimitesBloque, LimitesBloque + 3), unBloque);
        std::int32_t *o = OcupProf(0);
        std::fill(o, o + kCeldasCuadro, -1);
        // A candidate slot takes its day's one block, whatever else the
        // day holds; the week's count misses one free block per day taught.
        EXPECT_EQ(EvaluaPref(o, ListaProf[0].PREF, 2 * NHoras + 6, 'p'), 1);
        EXPECT_EQ(EvaluaPrefTotal(o, ListaProf[0].PREF), 0);
        o[2] = 0; // a session on Monday's second hour
        EXPECT_EQ(EvaluaPref(o, ListaProf[0].PREF, 6, 'p'), 1);
        EXPECT_EQ(EvaluaPrefTotal(o, ListaProf[0].PREF), 1);
        o[2] = -1;
    };
    {
        SCOPED_TRACE("read from the file");
        comprueba();
    }
    w->MuestraDatosLeidos();
    Parametros([](TFormParaGen *d) { d->BOK->click(); });
    {
        SCOPED_TRACE("after the general parameters");
        comprueba();
    }
}

// The options: half hours stay on while an entry's hours use them (OK
// refuses them off and ticks the box again, the next OK takes them on),
// the indeterminate room while an entry names two rooms; a changed option
// alone marks the data set changed but reshapes nothing.
TEST_F(ParametrosGenerales, OptionsTheDataNeedStayOn)
{
    MediasHoras = 1;
    AsigRec &a = ListaAsig[0];
    const std::string horas = a.NHORAS;
    std::strcpy(a.NHORAS, "2\xBD");
    ui.EsperaCaja("utiliza medias horas", plat::RespOk);
    DatosModificados = 0;
    {
        RespuestaModal r(YCerrado([&](TFormParaGen *d) {
            d->CBMediasHoras->setChecked(false);
            d->BOK->click();
            EXPECT_FALSE(ui.Pendientes()) << "refused";
            ASSERT_TRUE(d->isVisible()) << "the dialog stays";
            EXPECT_TRUE(d->CBMediasHoras->isChecked());
            d->BOK->click();
        }));
        EXPECT_EQ(MuestraParaGen(nullptr), plat::RespOk);
    }
    EXPECT_EQ(MediasHoras, 1);
    EXPECT_EQ(DatosModificados, 0) << "nothing changed";
    std::strcpy(a.NHORAS, horas.c_str());

    AulaIndet = 0;
    std::strcpy(a.AULA[1], a.AULA[0][0] ? "OTRA" : "");
    std::strcpy(a.AULA[0], "UNA");
    std::vector<int> inicios;
    for (int i = 0; i <= UltimaSesion; ++i)
        inicios.push_back(Pila[i].Inicio);
    DatosModificados = 0;
    {
        RespuestaModal r(YCerrado([](TFormParaGen *d) {
            EXPECT_TRUE(d->CBMediasHoras->isChecked());
            d->CBAulaIndet->setChecked(false);
            d->CBMediasHoras->setChecked(false);
            d->BOK->click();
            EXPECT_TRUE(d->CBAulaIndet->isChecked());
        }));
        EXPECT_EQ(MuestraParaGen(nullptr), plat::RespOk);
    }
    EXPECT_EQ(AulaIndet, 1);
    EXPECT_EQ(a.IdAula, IdVarios);
    EXPECT_EQ(MediasHoras, 0);
    EXPECT_EQ(DatosModificados, 1);
    for (int i = 0; i <= UltimaSesion; ++i)
        ASSERT_EQ(Pila[i].Inicio, inicios[std::size_t(i)]);

    // Nothing changed: nothing marked.
    DatosModificados = 0;
    {
        RespuestaModal r(YCerrado([](TFormParaGen *d) { d->BOK->click(); }));
        EXPECT_EQ(MuestraParaGen(nullptr), plat::RespOk);
    }
    EXPECT_EQ(DatosModificados, 0);
}

// "Nuevos datos" takes the shape of the week from the dialog.
TEST_F(ParametrosGenerales, ANewDataSetTakesItsWeekFromTheDialog)
{
    ui.PermiteOtras(true);
    {
        RespuestaModal r(YCerrado([](TFormParaGen *d) {
            EXPECT_EQ(d->EdDias->value(), 5);
            EXPECT_EQ(d->EdHoras->value(), 6);
            EXPECT_EQ(d->EdCorte1->value(), 0);
            d->EdDias->setValue(6);
            d->EdHoras->setValue(8);
            d->EdCorte1->setValue(4);
            d->BOK->click();
        }));
        w->MNuevosDatos->trigger();
    }
    EXPECT_EQ(NGrup, 0);
    EXPECT_EQ(NDias, 6);
    EXPECT_EQ(NHoras, 8);
    EXPECT_EQ(Corte1, 4);
    EXPECT_EQ(std::vector<int>(LimitesBloque, LimitesBloque + 3), (std::vector<int>{0, 8, 16}));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(NombreDatos, "anonimo");
    EXPECT_TRUE(MarcoDatos);
}

// The backup settings: Cancel keeps them; a name that is no plain file name,
// or none, is refused; OK with a new name and interval makes the next autosave write
// that file in the current folder.
TEST_F(ParametrosGenerales, TheAutosaveFollowsTheBackupSettings)
{
    NombreRespaldo = QStringLiteral("RESPALDO");
    MinutosRespaldo = 10;
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormRespaldo *>(m);
            ASSERT_TRUE(d);
            d->EdArchivo->setText("OTRO");
            d->BCancelar->click();
        });
        w->MCopiaSeguridad->trigger();
    }
    EXPECT_EQ(NombreRespaldo, "RESPALDO");
    EXPECT_EQ(MinutosRespaldo, 10.0);
    {
        RespuestaModal r([](QWidget *m) {
            auto *d = qobject_cast<TFormRespaldo *>(m);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->EdArchivo->text(), "RESPALDO");
            EXPECT_EQ(d->SpinIntervalo->value(), 10);
            // A name with a folder, and an empty one, are refused with a
            // message and the dialog stays open on them.
            for (const char *malo : {"../Copia", ""}) {
                InteraccionGuionada ui;
                ui.EsperaCaja(*malo ? "carpeta" : "vacía", plat::RespOk);
                d->EdArchivo->clear();
                QTest::keyClicks(d->EdArchivo, malo);
                EXPECT_EQ(d->EdArchivo->text(), malo);
                if (*malo) GuardaCaptura(d, "copia_seguridad_nombre_mal");
                QTest::mouseClick(d->BOK, Qt::LeftButton);
                EXPECT_TRUE(d->isVisible()) << malo;
            }
            d->EdArchivo->clear();
            QTest::keyClicks(d->EdArchivo, "Copia diaria");
            d->SpinIntervalo->setValue(3);
            GuardaCaptura(d, "copia_seguridad");
            d->BOK->click();
        });
        w->MCopiaSeguridad0->trigger();
    }
    EXPECT_EQ(NombreRespaldo, "Copia diaria");
    EXPECT_EQ(MinutosRespaldo, 3.0);
    TRelojRespaldo reloj;
    IniciaRelojRespaldo(&reloj, 1000);
    EXPECT_EQ(CompruebaRespaldo(reloj, false, 1000 + 170), 0);
    EXPECT_EQ(CompruebaRespaldo(reloj, false, 1000 + 181), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(plat::DirActual()).filePath("Copia diaria.DAT")));
}

// A number typed into a box of the general parameters or of the backup
// settings that is no number of the box's range (beyond it, below it, with a
// letter) is taken whole and refused by OK with the range named, the dialog
// staying with the text to be corrected; before, the box dropped the key it
// could not take (25 hours became 2) or put its old value back without a
// word. Cancelar then leaves everything as it was.
TEST_F(ParametrosGenerales, ANumberTypedOutOfItsRangeIsRefusedNotCut)
{
    const int dias = NDias, horas = NHoras, corte = Corte1;
    const double minutos = MinutosRespaldo;
    struct Caso
    {
        QAction *orden;
        const char *caja, *tecleado, *dice;
    };
    const Caso casos[] = {
        {w->MParametrosGenerales, "EdHoras", "25", "25 no es válido aquí: debe estar entre 1 y 20"},
        {w->MParametrosGenerales, "EdCorte1", "a2", "a2 no es válido aquí"},
        {w->MParametrosGenerales, "EdDias", "0", "0 no es válido aquí: debe estar entre 1 y 7"},
        {w->MCopiaSeguridad, "SpinIntervalo", "150", "150 no es válido aquí: debe estar entre 1 y 100"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
        {
            RespuestaModal r([&c](QWidget *d) {
                auto *caja = d->findChild<QSpinBox *>(QLatin1String(c.caja));
                ASSERT_TRUE(caja);
                caja->setFocus();
                caja->selectAll();
                QTest::keyClicks(caja, QLatin1String(c.tecleado));
                auto *ok = d->findChild<QPushButton *>(QStringLiteral("BOK"));
                ASSERT_TRUE(ok);
                QTest::mouseClick(ok, Qt::LeftButton);
                EXPECT_TRUE(d->isVisible()) << "the dialog stays";
                EXPECT_EQ(caja->text(), QLatin1String(c.tecleado)) << "the text kept to be corrected";
                d->findChild<QPushButton *>(QStringLiteral("BCancelar"))->click();
            });
            c.orden->trigger();
        }
        EXPECT_FALSE(ui.Pendientes());
    }
    EXPECT_EQ(NDias, dias);
    EXPECT_EQ(NHoras, horas);
    EXPECT_EQ(Corte1, corte);
    EXPECT_EQ(MinutosRespaldo, minutos);
    EXPECT_EQ(DatosModificados, 0);
}

// A data set whose configuration names the autosave after another school's
// data file beside it: when the interval has run out, the idle handler
// leaves that file byte for byte and says so, once; the backup settings
// refuse the name.
TEST_F(ParametrosGenerales, TheAutosaveNamedAfterAnotherDataFileLeavesIt)
{
    const QString victima = prog.Ruta("victima.DAT");
    QByteArray otraEscuela;
    ASSERT_TRUE(plat::LeeArchivo(DatoPrueba("dorado_o.dat"), otraEscuela));
    ASSERT_TRUE(plat::EscribeArchivoSeguro(victima, otraEscuela));
    NombreRespaldo = QStringLiteral("victima");
    MinutosRespaldo = 1;
    ASSERT_TRUE(SalvaConfig(2));
    NombreRespaldo = QStringLiteral("RESPALDO");
    {
        InteraccionGuionada ui;
        ui.EsperaAbrir(Escuela());
        w->MAbrirDatos0->trigger();
    }
    ASSERT_EQ(NombreRespaldo, "victima");
    ASSERT_EQ(plat::DirActual(), prog.Ruta());

    // 75 seconds after the last autosave, twice: the one-second idle timer
    // finds the interval run out each time.
    for (int vez = 0; vez < 2; ++vez) {
        InteraccionGuionada ui;
        if (vez == 0)
            ui.EsperaCaja(QStringLiteral("victima.DAT: es un archivo de datos, no una copia automática"),
                          plat::RespOk);
        const std::time_t antes = std::time(nullptr) - 75;
        w->RelojRespaldo->UltimoRespaldo = antes;
        ASSERT_TRUE(EsperaQue([&] { return w->RelojRespaldo->UltimoRespaldo > antes; }));
    }
    QByteArray ahora;
    ASSERT_TRUE(plat::LeeArchivo(victima, ahora));
    EXPECT_TRUE(ahora == otraEscuela) << "the other school's data file was written over";
    EXPECT_EQ(QDir(prog.Ruta()).entryList({"*.DAT", "*.dat"}, QDir::Files),
              QStringList({"Escuela.dat", "victima.DAT"}));

    RespuestaModal r([](QWidget *m) {
        auto *d = qobject_cast<TFormRespaldo *>(m);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->EdArchivo->text(), "victima");
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("victima.DAT: es un archivo de datos, no una copia automática"),
                          plat::RespOk);
            QTest::mouseClick(d->BOK, Qt::LeftButton);
        }
        EXPECT_TRUE(d->isVisible());
        d->EdArchivo->clear();
        QTest::keyClicks(d->EdArchivo, "copia");
        QTest::mouseClick(d->BOK, Qt::LeftButton);
    });
    w->MCopiaSeguridad->trigger();
    EXPECT_EQ(NombreRespaldo, "copia");
    NombreRespaldo = QStringLiteral("RESPALDO");
    MinutosRespaldo = 10;
}
