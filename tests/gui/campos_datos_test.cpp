// What the user types in the data-entry window and its side panel reaches
// the data file. One table walks every field that takes typing (boxes,
// lookups, grid cells, marks, the comment, the preference texts and grids),
// each typed with real keys into the field the mouse chose, the focus come
// from outside the window and left in the field, then each road that writes
// the file or asks before dropping it: "Salvar datos", Ctrl+S, "Salir"
// answered Yes, "Salir" answered No (the question must come and nothing is
// written); the saved file is read back by the program's reader. Besides:
// looking at every tab writes the file opened byte for byte; hours that
// disagree with the sessions are named by the error pane; what a preference
// text does not read is named, the rest kept; a number cell of the tabs and of the
// block dialogs refuses what is no number of its range; the autosave, a
// kept state and another file take the preference text typed. On the small
// school of seed 1, solved by gen-run.

#include "core/estados.h"
#include "core/modelo.h"
#include "core/preferencias.h"
#include "core/respaldo.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "guardado_rehusado.h"
#include "support/gen_run.h"
#include "support/gui/cola.h"

#include <algorithm>
#include <cstring>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QToolButton>

namespace {

QString N(long long n)
{
    return QString::number(n);
}

// A field: the tab it is on, the control typed into (a box, a lookup, a
// grid, the comment, a preference box), the grid's field, the record (a
// grid's row, or the navigator's steps from the first), what is typed, and
// what the data set read back holds of it for the record typed into.
struct Campo
{
    const char *pagina, *control, *campo;
    int fila;
    const char *tecleado;
    QString (*leido)(int id);
    const char *esperado = nullptr; // null: as typed
};

// The conditions of a record as their text shows them.
QString Pref(const char *codigos)
{
    return QString::fromStdString(PrefATexto(codigos));
}
// The room `abrev` when the entry names it among its rooms (they are kept
// packed to the front).
QString Aula(const AsigRec &a, const char *abrev)
{
    for (const auto &x : a.AULA)
        if (T(x) == QLatin1String(abrev)) return T(x);
    return {};
}
// Monday's second hour, the cell the grids of the side panel are typed into.
int Celda()
{
    return IndiceCelda(0, 1, 0);
}

// The word of a save that took sessions from where they were: fields of the
// entries typed may do it, and the timetable saved follows the entries.
const QString kSesionesQuitadas = QStringLiteral("Se han quitado algunas sesiones");

// Each field once, with a value it takes. The grids of the entries take
// values the checks may find wrong: they are saved all the same.
const Campo kCampos[] = {
    // Subject names.
    {"TabNomAsg", "DBGridNomAsg", "ABREV", 1, "ZZA", [](int i) { return T(ListaNomAsg[i].ABREV); }},
    {"TabNomAsg", "DBGridNomAsg", "ABREV8", 2, "ZZA8", [](int i) { return T(ListaNomAsg[i].ABREV8); }},
    {"TabNomAsg", "DBGridNomAsg", "NOMBRE", 3, "Nombre tecleado",
     [](int i) { return T(ListaNomAsg[i].NOMBRE); }},
    {"TabNomAsg", "DBGridNomAsg", "POND", 4, "3", [](int i) { return N(ListaNomAsg[i].POND); }},
    {"TabNomAsg", "DBGridNomAsg", "ACTIV", 5, "1", [](int i) { return N(ListaNomAsg[i].ACTIV); }},
    // Teachers: the form, the side panel, the teacher's entries.
    {"TabProfes", "wwDBEditAbrevProf", nullptr, 1, "ZZP", [](int i) { return T(ListaProf[i].ABREV); }},
    {"TabProfes", "wwDBEditNumProf", nullptr, 2, "77", [](int i) { return N(ListaProf[i].N); }},
    {"TabProfes", "wwDBEditNomProf", nullptr, 3, "Profesor tecleado",
     [](int i) { return T(ListaProf[i].NOMBRE); }},
    {"TabProfes", "wwDBEditMaxHProf", nullptr, 1, "6", [](int i) { return N(ListaProf[i].MAXHDIA); }},
    {"TabProfes", "wwDBEditMinHProf", nullptr, 2, "1", [](int i) { return N(ListaProf[i].MINHDIA); }},
    {"TabProfes", "wwDBLookupDepartProf", nullptr, 3, "Orientacion",
     [](int i) { return T(ListaProf[i].DEPART); }},
    {"TabProfes", "EditPrefProf", nullptr, 1, "Lx(1,2)", [](int i) { return Pref(ListaProf[i].PREF); }},
    {"TabProfes", "gridPrefProf", nullptr, 2, "z", [](int i) { return T(ListaProf[i].CUAD[Celda()]); }},
    {"TabProfes", "DBGridAsigProf", "NALUM", 0, "23", [](int i) { return N(ListaAsig[i].NALUM); }},
    {"TabProfes", "DBGridAsigProf", "EDIFICIO", 1, "P", [](int i) { return T(ListaAsig[i].EDIFICIO); }},
    // Groups.
    {"TabGrupos", "wwDBEditAbrevGrup", nullptr, 1, "ZZG", [](int i) { return T(ListaGrup[i].ABREV); }},
    {"TabGrupos", "wwDBEditNumGrup", nullptr, 2, "88", [](int i) { return N(ListaGrup[i].N); }},
    {"TabGrupos", "wwDBEditTurnoGrup", nullptr, 0, "T", [](int i) { return T(ListaGrup[i].TURNO); }},
    {"TabGrupos", "wwDBEditMaxAGrup", nullptr, 1, "27", [](int i) { return N(ListaGrup[i].MAXALUM); }},
    {"TabGrupos", "wwDBEditNivelGrup", nullptr, 0, "PMAR", [](int i) { return T(ListaGrup[i].NIVEL); }},
    {"TabGrupos", "wwDBEditCursoGrup", nullptr, 1, "9", [](int i) { return T(ListaGrup[i].CURSO); }},
    {"TabGrupos", "wwDBEditGrupoGrup", nullptr, 2, "Z", [](int i) { return T(ListaGrup[i].GRUPO); }},
    {"TabGrupos", "wwDBEditDescripGrup", nullptr, 0, "Grupo tecleado",
     [](int i) { return T(ListaGrup[i].DESCRIP); }},
    {"TabGrupos", "wwDBLookupTutorGrup", nullptr, 1, "P009", [](int i) { return T(ListaGrup[i].TUTOR); }},
    {"TabGrupos", "EditPrefGrup", nullptr, 2, "Vp(5,6)", [](int i) { return Pref(ListaGrup[i].PREF); }},
    {"TabGrupos", "gridPrefGrup", nullptr, 3, "z", [](int i) { return T(ListaGrup[i].CUAD[Celda()]); }},
    {"TabGrupos", "DBGridAsigGrup", "EDIFICIO", 0, "G", [](int i) { return T(ListaAsig[i].EDIFICIO); }},
    // Rooms, after the "*" row.
    {"TabAulas", "wwDBEditAbrevAula", nullptr, 2, "ZZU", [](int i) { return T(ListaAula[i].ABREV); }},
    {"TabAulas", "wwDBEditNumAula", nullptr, 3, "66", [](int i) { return N(ListaAula[i].N); }},
    {"TabAulas", "wwDBEditNomAula", nullptr, 1, "Aula tecleada",
     [](int i) { return T(ListaAula[i].NOMBRE); }},
    {"TabAulas", "wwDBEditMaxAAula", nullptr, 2, "31", [](int i) { return N(ListaAula[i].MAXALUM); }},
    {"TabAulas", "wwDBEditEdif", nullptr, 3, "E", [](int i) { return T(ListaAula[i].EDIFICIO); }},
    {"TabAulas", "EditPrefAula", nullptr, 1, "Mx(3,4)", [](int i) { return Pref(ListaAula[i].PREF); }},
    {"TabAulas", "gridPrefAula", nullptr, 2, "z", [](int i) { return T(ListaAula[i].CUAD[Celda()]); }},
    {"TabAulas", "DBGridAsigAula", "NALUM", 0, "19", [](int i) { return N(ListaAsig[i].NALUM); }},
    // Subject entries, and the entry's part of the side panel.
    {"TabAsig", "DBGridAsig", "ASIG", 1, "BYG", [](int i) { return T(ListaAsig[i].ASIG); }},
    {"TabAsig", "DBGridAsig", "GRUP", 2, "3ESOB", [](int i) { return T(ListaAsig[i].GRUP); }},
    {"TabAsig", "DBGridAsig", "PROF", 3, "P010", [](int i) { return T(ListaAsig[i].PROF); }},
    {"TabAsig", "DBGridAsig", "AULA0", 4, "A105", [](int i) { return Aula(ListaAsig[i], "A105"); }},
    {"TabAsig", "DBGridAsig", "AULA1", 5, "A106", [](int i) { return Aula(ListaAsig[i], "A106"); }},
    {"TabAsig", "DBGridAsig", "AULA2", 6, "A107", [](int i) { return Aula(ListaAsig[i], "A107"); }},
    {"TabAsig", "DBGridAsig", "AULA3", 7, "A108", [](int i) { return Aula(ListaAsig[i], "A108"); }},
    {"TabAsig", "DBGridAsig", "AULA4", 8, "A104", [](int i) { return Aula(ListaAsig[i], "A104"); }},
    {"TabAsig", "DBGridAsig", "ACTIV", 9, "BYG", [](int i) { return T(ListaAsig[i].ACTIV); }},
    {"TabAsig", "DBGridAsig", "EDIFICIO", 10, "H", [](int i) { return T(ListaAsig[i].EDIFICIO); }},
    {"TabAsig", "DBGridAsig", "NALUM", 11, "17", [](int i) { return N(ListaAsig[i].NALUM); }},
    {"TabAsig", "DBGridAsig", "NHORAS", 12, "5", [](int i) { return T(ListaAsig[i].NHORAS); }},
    {"TabAsig", "DBGridAsig", "SESI", 0, "22", [](int i) { return T(ListaAsig[i].SESI); }},
    {"TabAsig", "DBGridAsig", "TIPO", 13, "G", [](int i) { return T(ListaAsig[i].TIPO); }},
    {"TabAsig", "DBGridAsig", "NCON", 14, "7", [](int i) { return N(ListaAsig[i].NCON); }},
    {"TabAsig", "DBGridAsig", "SESICON", 15, "1", [](int i) { return T(ListaAsig[i].SESICON); }},
    {"TabAsig", "DBGridAsig", "NCONFLEX", 16, "9", [](int i) { return N(ListaAsig[i].NCONFLEX); }},
    {"TabAsig", "DBGridAsig", "NIVELCON", 17, "2", [](int i) { return N(ListaAsig[i].NIVELCON); }},
    {"TabAsig", "EditPref", nullptr, 18, "Jx(2,3)", [](int i) { return Pref(ListaAsig[i].PREF); }},
    {"TabAsig", "gridPref", nullptr, 19, "z", [](int i) { return T(ListaAsig[i].CUAD[Celda()]); }},
    // Teacher pools.
    {"TabAsigProf", "DBGridAsigDeProf", "NIVEL", 1, "BAC", [](int i) { return T(ListaAsigProf[i].NIVEL); }},
    {"TabAsigProf", "DBGridAsigDeProf", "CURSO", 2, "9", [](int i) { return T(ListaAsigProf[i].CURSO); }},
    {"TabAsigProf", "DBGridAsigDeProf", "PR1", 3, "P010", [](int i) { return T(ListaAsigProf[i].PR[0]); }},
    {"TabAsigProf", "DBGridAsigDeProf", "NGR1", 0, "3", [](int i) { return N(ListaAsigProf[i].NGR[0]); }},
    {"TabAsigProf", "DBGridAsigDeProf", "PR10", 1, "P011", [](int i) { return T(ListaAsigProf[i].PR[9]); }},
    // The entries of a connection.
    {"TabConex", "DBGridConex", "NALUM", 0, "21", [](int i) { return N(ListaAsig[i].NALUM); }},
    {"TabConex", "DBGridConex", "EDIFICIO", 1, "C", [](int i) { return T(ListaAsig[i].EDIFICIO); }},
    // A department line.
    {"TabDepart", "DBGridAsigDepart", "MARCA", 0, " ", [](int i) { return N(ListaAsigDepart[i].MARCA); },
     "1"},
    {"TabDepart", "DBGridAsigDepart", "PROFINDET", 0, " ",
     [](int i) { return N(ListaAsigDepart[i].PROFINDET); }, "1"},
    {"TabDepart", "DBGridAsigDepart", "ASIG", 0, "BYG", [](int i) { return T(ListaAsigDepart[i].ASIG); }},
    {"TabDepart", "DBGridAsigDepart", "NIVEL", 0, "ESO", [](int i) { return T(ListaAsigDepart[i].NIVEL); }},
    {"TabDepart", "DBGridAsigDepart", "CURSO", 0, "1", [](int i) { return T(ListaAsigDepart[i].CURSO); }},
    {"TabDepart", "DBGridAsigDepart", "NHORAS", 0, "4", [](int i) { return T(ListaAsigDepart[i].NHORAS); }},
    {"TabDepart", "DBGridAsigDepart", "SESI", 0, "22", [](int i) { return T(ListaAsigDepart[i].SESI); }},
    {"TabDepart", "DBGridAsigDepart", "TIPO", 0, "B", [](int i) { return T(ListaAsigDepart[i].TIPO); }},
    {"TabDepart", "DBGridAsigDepart", "NGRUPOS", 0, "2", [](int i) { return N(ListaAsigDepart[i].NGRUPOS); }},
    {"TabDepart", "DBGridAsigDepart", "GRUPOS", 0, "1ESOA,1ESOB",
     [](int i) { return T(ListaAsigDepart[i].GRUPOS); }},
    {"TabDepart", "DBGridAsigDepart", "PR1", 0, "P027", [](int i) { return T(ListaAsigDepart[i].PR[0]); }},
    {"TabDepart", "DBGridAsigDepart", "NGR1", 0, "1", [](int i) { return N(ListaAsigDepart[i].NGR[0]); }},
    {"TabDepart", "DBGridAsigDepart", "GR1", 0, "1ESOA", [](int i) { return T(ListaAsigDepart[i].GR[0]); }},
    // The comment.
    {"TabComent", "MemoComent", nullptr, 0, "Comentario tecleado",
     [](int) { return T(ComentarioDatos, sizeof ComentarioDatos); }},
};

enum class Via { Salvar, CtrlS, SalirSi, SalirNo };

class CamposDatos : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        MacrosPref = 1;
        // A line of the department the tab shows first.
        std::string dep;
        for (int i = 0; i < NProf; ++i) {
            const std::string d(ListaProf[i].DEPART,
                                strnlen(ListaProf[i].DEPART, sizeof ListaProf[i].DEPART));
            if (ListaProf[i].ID == i && (dep.empty() || d < dep)) dep = d;
        }
        AsigDepartRec &l = ListaAsigDepart[0];
        std::memset(&l, 0, sizeof l);
        std::memcpy(l.DEPART, dep.data(), std::min(dep.size(), sizeof l.DEPART - 1));
        l.IdNomAsg = ListaAsig[0].IdNomAsg;
        std::memcpy(l.ASIG, ListaAsig[0].ASIG, sizeof l.ASIG);
        std::memcpy(l.NHORAS, "3", 2);
        std::memcpy(l.SESI, "111", 4);
        std::fill(std::begin(l.IdPR), std::end(l.IdPR), IdVacio);
        // A teacher of two of its groups: a count and groups without a
        // teacher are none.
        l.IdPR[0] = 0;
        std::memcpy(l.PR[0], ListaProf[0].ABREV, sizeof l.PR[0]);
        l.NGR[0] = 2;
        NAsigDepart = 1;
        const QString resuelta = ResuelveConGenRun(prog.Ruta(QStringLiteral("escuela.DAT")),
                                                   prog.Ruta(QStringLiteral("resuelta.DAT")), 1);
        ASSERT_FALSE(resuelta.isEmpty());
        QFile f(resuelta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original_ = f.readAll();
        ruta_ = prog.Ruta(QStringLiteral("datos.DAT"));
        Activa(w.get());
        ASSERT_NO_FATAL_FAILURE(Abre());
    }

    // The file as it was first, opened as the user opens one.
    void Abre()
    {
        {
            QFile f(ruta_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(original_);
        }
        AbreArchivo(ruta_);
    }

    // The same in a new program.
    void Reabre()
    {
        ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        Abre();
    }

    QByteArray Archivo() const
    {
        QFile f(ruta_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The field chosen with the mouse and the text typed into it, left
    // there; the slot of the record typed into.
    int Teclea(const Campo &c)
    {
        TMarcoDatos &m = *MarcoDatos;
        Pagina *tab = m.findChild<Pagina *>(QLatin1String(c.pagina));
        EXPECT_TRUE(tab && tab->TabVisible()) << c.pagina;
        if (!tab) return -1;
        Pulsa(tab); // its side panel shown
        QWidget *control = m.findChild<QWidget *>(QLatin1String(c.control));
        if (!control && FormPref) control = FormPref->findChild<QWidget *>(QLatin1String(c.control));
        EXPECT_TRUE(control) << c.control;
        if (!control) return -1;
        auto *rejilla = qobject_cast<RejillaDatos *>(control);
        // The record: the navigator's steps, or a row of the entries.
        auto registro = [&] {
            if (rejilla) return;
            if (Navegador *nav = tab->findChild<Navegador *>()) {
                QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
                for (int k = 0; k < c.fila; ++k)
                    QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
            } else if (tab == m.TabAsig) {
                ClicCelda(m.DBGridAsig, c.fila, "EDIFICIO");
            }
        };
        registro();
        // The user comes from outside the window (the tool bar, a side
        // panel): the window is entered again by the click below. Leaving
        // it commits the tab, which stays in front whatever its checks find.
        w->SpeedButtonNuevo->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(m.PageControl->PaginaActiva(), tab);
        plat::Tabla *tabla = rejilla ? rejilla->TablaDatos() : nullptr;
        if (auto *e = qobject_cast<EditorCampo *>(control)) tabla = e->Tabla();
        if (!tabla) tabla = m.TablaMaestra ? m.TablaMaestra : m.TablaActual;

        QWidget *destino = nullptr;
        if (auto *pref = qobject_cast<TablaVirtual *>(control)) {
            // Monday's second hour.
            QTest::mouseClick(pref->viewport(), Qt::LeftButton, {}, pref->RectCelda(1, 2).center());
            destino = pref;
        } else if (rejilla && *c.tecleado == ' ') {
            // A mark, ticked with Space.
            ClicCelda(rejilla, c.fila, c.campo);
            EXPECT_EQ(rejilla->CampoActual(), QLatin1String(c.campo));
            destino = rejilla;
        } else if (rejilla) {
            ClicCelda(rejilla, c.fila, c.campo);
            EXPECT_EQ(rejilla->CampoActual(), QLatin1String(c.campo));
            QTest::keyClick(rejilla, Qt::Key_F2);
            destino = Foco(rejilla);
            EXPECT_TRUE(destino && destino != rejilla) << c.control << " " << c.campo;
        } else if (auto *combo = qobject_cast<ComboBusqueda *>(control)) {
            destino = combo->Linea();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            destino = memo;
            QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        } else {
            destino = control;
        }
        if (!destino) return -1;
        const bool texto = !qobject_cast<TablaVirtual *>(destino) && destino != rejilla;
        if (!rejilla && texto && !qobject_cast<QPlainTextEdit *>(destino))
            QTest::mouseClick(destino, Qt::LeftButton);
        EXPECT_TRUE(EnFoco(destino)) << c.control;
        const int id = tabla && tabla->Active() && !tabla->IsEmpty()
                           ? tabla->FieldByName(QStringLiteral("ID")).AsInteger()
                           : -1;
        // Whatever the field holds is replaced (a list chooses by the letter typed).
        if (texto && !qobject_cast<QComboBox *>(destino))
            QTest::keyClick(destino, Qt::Key_A, Qt::ControlModifier);
        Tecleo(destino, QString::fromUtf8(c.tecleado));
        return id;
    }

    // Keys typed one by one; a letter outside ASCII as the text of a key
    // the keyboard has no code for, as an input method sends it.
    static void Tecleo(QWidget *destino, const QString &texto)
    {
        for (QChar c : texto)
            if (c.unicode() < 0x80)
                QTest::keyClick(destino, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void Comprueba(const Campo &c, int id)
    {
        EXPECT_EQ(c.leido(id), QString::fromUtf8(c.esperado ? c.esperado : c.tecleado))
            << c.control << " " << (c.campo ? c.campo : "") << ", record " << id;
    }

    static void ClicCelda(RejillaDatos *g, int fila, const char *campo)
    {
        const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QApplication::processEvents();
    }

    QString ruta_;
    QByteArray original_;
};

class CadaVia : public CamposDatos, public ::testing::WithParamInterface<Via>
{
};

TEST_P(CadaVia, EveryFieldTypedReachesTheFile)
{
    const Via via = GetParam();
    if (via == Via::Salvar || via == Via::CtrlS) {
        std::vector<int> ids;
        std::vector<QString> copias;
        for (const Campo &c : kCampos) {
            SCOPED_TRACE(std::string(c.control) + " " + (c.campo ? c.campo : ""));
            ids.push_back(Teclea(c));
            InteraccionGuionada ui;
            ui.Tolera(kSesionesQuitadas);
            // A field typed may leave data the checks refuse (a group's
            // level no pool names).
            ui.Tolera(kNoReorganizado);
            if (via == Via::Salvar) {
                w->MSalvarDatos->trigger();
            } else {
                QTest::keyClick(Foco(w.get()), Qt::Key_S, Qt::ControlModifier);
            }
            QApplication::processEvents();
            copias.push_back(prog.Ruta(QStringLiteral("copia%1.DAT").arg(copias.size())));
            QFile::remove(copias.back());
            ASSERT_TRUE(QFile::copy(ruta_, copias.back()));
        }
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->close();
        }
        // Each save holds what was typed before it; the last one holds it all.
        for (std::size_t k = 0; k < copias.size(); ++k) {
            BorraDatos();
            ASSERT_TRUE(LeeDatos(copias[k]));
            for (std::size_t j = k + 1 < copias.size() ? k : 0; j <= k; ++j)
                Comprueba(kCampos[j], ids[j]);
        }
        return;
    }
    // Salir: a program of its own for each field, on the file as it was.
    for (const Campo &c : kCampos) {
        SCOPED_TRACE(std::string(c.control) + " " + (c.campo ? c.campo : ""));
        const int id = Teclea(c);
        {
            InteraccionGuionada ui;
            ui.EsperaCaja("ha sido modificado", via == Via::SalirSi ? plat::RespSi : plat::RespNo);
            ui.Tolera(kSesionesQuitadas);
            ui.Tolera(kNoReorganizado);
            EXPECT_TRUE(w->close());
        }
        if (via == Via::SalirSi) {
            BorraDatos();
            ASSERT_TRUE(LeeDatos(ruta_));
            Comprueba(c, id);
        } else {
            EXPECT_EQ(Archivo(), original_) << "nothing written";
        }
        ASSERT_NO_FATAL_FAILURE(Reabre());
    }
}

TEST_F(CamposDatos, LookingAtEveryTabAndSavingWritesTheFileOpened)
{
    TMarcoDatos &m = *MarcoDatos;
    for (Pagina *p : {m.TabProfes, m.TabGrupos, m.TabAulas, m.TabDepart, m.TabPGA, m.TabAsig, m.TabAsigProf,
                      m.TabConex, m.TabResPref, m.TabComent, m.TabNomAsg})
        if (p->TabVisible()) Pulsa(p);
    InteraccionGuionada ui;
    w->MSalvarDatos->trigger();
    EXPECT_EQ(Archivo(), original_);
}

// The hours of an entry changed, its sessions not: saved as typed, and the
// error pane names the line; the entry's blank type stays as the file had it.
TEST_F(CamposDatos, HoursThatDisagreeWithTheSessionsAreSavedAndNamed)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    const int fila = static_cast<int>(Columna(g, "SESI").indexOf(QStringLiteral("1111")));
    ASSERT_GE(fila, 0);
    ClicCelda(g, fila, "NHORAS");
    const int id = DataMod->TablaAsig.FieldByName("ID").AsInteger();
    const QString linea = Columna(g, "N").value(fila);
    ASSERT_EQ(ListaAsig[id].TIPO, ' ');
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *editor = Foco(g);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    {
        InteraccionGuionada ui;
        QTest::keyClick(Foco(w.get()), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_TRUE(ErrorPane(QStringLiteral("Total de sesiones diferente de nº de horas. Línea nº ") + linea));
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    EXPECT_EQ(T(ListaAsig[id].NHORAS), "3");
    EXPECT_EQ(T(ListaAsig[id].SESI), "1111");
    EXPECT_EQ(ListaAsig[id].TIPO, ' ');
}

// A condition text is read as far as the conversion reads it. Left for the
// part's grid, what it does not read is named as it was typed, the box
// shows the conditions kept, and the file holds them: words that are no
// condition, an item half written, one that cannot be read and the rest
// after it, the alternation of a teacher, a room's capacity item. Each box
// of the side panel, typed with keys through the window system.
TEST_F(CamposDatos, WhatAConditionTextDoesNotReadIsNamedAndTheRestKept)
{
    const struct
    {
        const char *pagina, *caja, *rejilla;
        int fila;
        const char *tecleado, *dice, *queda;
    } casos[] = {
        {"TabProfes", "EditPrefProf", "gridPrefProf", 1, "Lx(0,1) qq", "«qq»", "Lx(0,1)"},
        {"TabProfes", "EditPrefProf", "gridPrefProf", 2, "Lx(0,1) zz Mx(1,2)", "«zz»", "Lx(0,1),Mx(1,2)"},
        {"TabProfes", "EditPrefProf", "gridPrefProf", 3, "Lx(0", "«Lx(0»", "Lx(0,0)"},
        {"TabProfes", "EditPrefProf", "gridPrefProf", 4, "Lq(1,2) Mx(1,2)", "«Lq(1,2) Mx(1,2)»", ""},
        {"TabProfes", "EditPrefProf", "gridPrefProf", 5, "Lx(1,2) Alt", "«Alt»", "Lx(1,2)"},
        {"TabGrupos", "EditPrefGrup", "gridPrefGrup", 2, "Vp(5,6) zz", "«zz»", "Vp(5,6)"},
        {"TabAulas", "EditPrefAula", "gridPrefAula", 1, "Mx(3,4) L2(1,3)", "«L2(1,3)»", "Mx(3,4)"},
        {"TabAsig", "EditPref", "gridPref", 18, "Jx(2,3) Alt qq", "«qq»", "Jx(2,3),Alt"},
    };
    TMarcoDatos &m = *MarcoDatos;
    std::vector<int> ids;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        auto *tab = m.findChild<Pagina *>(QLatin1String(c.pagina));
        ASSERT_TRUE(tab);
        Pulsa(tab);
        if (tab == m.TabAsig) {
            RejillaDatos *g = m.DBGridAsig;
            const QModelIndex i = g->Modelo()->index(c.fila, g->ColumnaDeCampo("EDIFICIO"));
            g->scrollTo(i);
            ::Clic(g->viewport(), g->visualRect(i).center());
        } else {
            auto *nav = tab->findChild<Navegador *>();
            ASSERT_TRUE(nav);
            ::Clic(nav->BotonDe(kNavPrimero));
            for (int k = 0; k < c.fila; ++k)
                ::Clic(nav->BotonDe(kNavSiguiente));
        }
        ASSERT_TRUE(FormPref);
        auto *caja = FormPref->findChild<Memo *>(QLatin1String(c.caja));
        auto *rejilla = FormPref->findChild<TablaVirtual *>(QLatin1String(c.rejilla));
        ASSERT_TRUE(caja && rejilla);
        plat::Tabla *tabla = tab == m.TabAsig ? m.DBGridAsig->TablaDatos() : m.TablaMaestra;
        ASSERT_TRUE(tabla);
        ids.push_back(tabla->FieldByName("ID").AsInteger());
        ::Clic(caja->viewport());
        ::Pulsa(caja, Qt::Key_A, Qt::ControlModifier);
        ::Escribe(caja, QString::fromUtf8(c.tecleado));
        InteraccionGuionada ui;
        ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
        // The grid of the part, as the user leaves the box for it.
        ::Clic(rejilla->viewport(), rejilla->RectCelda(1, 2).center());
        EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "named: " << c.dice;
        EXPECT_EQ(caja->toPlainText(), QString::fromUtf8(c.queda)) << "the box shows what was kept";
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MSalvarDatos->trigger();
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        const auto &c = casos[k];
        const QString pagina = QLatin1String(c.pagina);
        const char *codigos = pagina == "TabProfes"   ? ListaProf[ids[k]].PREF
                              : pagina == "TabGrupos" ? ListaGrup[ids[k]].PREF
                              : pagina == "TabAulas"  ? ListaAula[ids[k]].PREF
                                                      : ListaAsig[ids[k]].PREF;
        EXPECT_EQ(Pref(codigos), QString::fromUtf8(c.queda)) << c.tecleado << ": the file holds it";
    }
}

// The side panel's box keeps the focus it is given; what it holds is taken
// when the focus leaves it, by the autosave once it is no longer being
// typed, by a kept state and before another file is opened.
TEST_F(CamposDatos, OtherRoadsAndAMoveTakeThePreferenceTextTyped)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    ASSERT_TRUE(FormPref);
    auto teclea = [](Memo *caja, const char *texto) {
        QTest::mouseClick(caja->viewport(), Qt::LeftButton);
        // Leaving the window commits its tab, and the panel shown again
        // for the row keeps the box the user is in.
        EXPECT_TRUE(EnFoco(caja));
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, QLatin1String(texto));
    };
    auto prof = [] { return DataMod->TablaProf.FieldByName("ID").AsInteger(); };

    // The first row is the undetermined teacher.
    QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
    const int primero = prof();
    ASSERT_LT(primero, NProf);
    QTest::mouseClick(m.wwDBEditNomProf, Qt::LeftButton);
    QTest::keyClicks(m.wwDBEditNomProf, QStringLiteral(" (tutor)"));
    // The autosave, due at every tick, waits while a condition is half
    // typed (it would be refused as it stands).
    const QString respaldo = ArchivoRespaldo();
    {
        InteraccionGuionada ui; // no box
        teclea(FormPref->EditPrefProf, "Lx");
        QFile::remove(respaldo);
        ASSERT_TRUE(PasanTicsDelRespaldo(2));
        EXPECT_FALSE(QFileInfo::exists(respaldo));
        QTest::keyClicks(FormPref->EditPrefProf, QStringLiteral("(1,2)"));
        // The navigator's button takes the focus from the box.
        QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
        EXPECT_TRUE(EsperaQue([&] { return QFileInfo::exists(respaldo); }));
    }
    ASSERT_NE(prof(), primero);
    EXPECT_EQ(Pref(ListaProf[primero].PREF), "Lx(1,2)");
    EXPECT_EQ(DatosModificados, 1);

    // A kept state.
    const int segundo = prof();
    teclea(FormPref->EditPrefProf, "Mp(3,4)");
    {
        InteraccionGuionada ui;
        w->MSalvarestadoactual->trigger();
    }
    // Another file asked for: the question, answered Cancel.
    const int tercero = (QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton), prof());
    teclea(FormPref->EditPrefProf, "Xz(5,6)");
    {
        InteraccionGuionada ui;
        ui.EsperaCaja("ha sido modificado", plat::RespCancelar);
        w->MAbrirDatos->trigger();
    }
    EXPECT_EQ(Pref(ListaProf[tercero].PREF), "Xz(5,6)");
    BorraDatos();
    ASSERT_TRUE(LeeDatos(RutaEstado(1)));
    EXPECT_EQ(Pref(ListaProf[primero].PREF), "Lx(1,2)");
    EXPECT_EQ(Pref(ListaProf[segundo].PREF), "Mp(3,4)");
    BorraDatos();
    ASSERT_TRUE(LeeDatos(respaldo));
    EXPECT_EQ(Pref(ListaProf[primero].PREF), "Lx(1,2)");
}

// A number cell refuses what is no number of its range (a letter, a minus,
// a number too large) with the message, and keeps its value: in the cell,
// in memory and in the file saved afterwards. The cells of the tabs and the
// number boxes of their forms, then the cells of the block dialogs, whose
// rows reach the data set on OK.
TEST_F(CamposDatos, ANumberCellRefusesWhatIsNoNumberOfItsRange)
{
    const struct
    {
        Campo campo;
        const char *margen;
    } casos[] = {
        {{"TabAsigProf", "DBGridAsigDeProf", "NGR1", 0, "a",
          [](int i) { return N(ListaAsigProf[i].NGR[0]); }},
         "entre 0 y 99"},
        {{"TabAsigProf", "DBGridAsigDeProf", "NGR2", 1, "-3",
          [](int i) { return N(ListaAsigProf[i].NGR[1]); }},
         "entre 0 y 99"},
        {{"TabAsig", "DBGridAsig", "NCON", 1, "-3", [](int i) { return N(ListaAsig[i].NCON); }},
         "entre 0 y 999"},
        {{"TabAsig", "DBGridAsig", "NCON", 2, "1.5", [](int i) { return N(ListaAsig[i].NCON); }},
         "entre 0 y 999"},
        {{"TabAsig", "DBGridAsig", "NCONFLEX", 3, "1000", [](int i) { return N(ListaAsig[i].NCONFLEX); }},
         "entre 0 y 999"},
        {{"TabAsig", "DBGridAsig", "NALUM", 4, "2x", [](int i) { return N(ListaAsig[i].NALUM); }},
         "entre 0 y 999"},
        {{"TabProfes", "DBGridAsigProf", "NALUM", 0, "-1", [](int i) { return N(ListaAsig[i].NALUM); }},
         "entre 0 y 999"},
        {{"TabConex", "DBGridConex", "NCON", 0, "x", [](int i) { return N(ListaAsig[i].NCON); }},
         "entre 0 y 999"},
        {{"TabNomAsg", "DBGridNomAsg", "POND", 1, "7", [](int i) { return N(ListaNomAsg[i].POND); }},
         "entre 1 y 5"},
        {{"TabNomAsg", "DBGridNomAsg", "ACTIV", 2, "-", [](int i) { return N(ListaNomAsg[i].ACTIV); }},
         "entre 0 y 1"},
        {{"TabDepart", "DBGridAsigDepart", "NGRUPOS", 0, "-2",
          [](int i) { return N(ListaAsigDepart[i].NGRUPOS); }},
         "entre 0 y 99"},
        {{"TabDepart", "DBGridAsigDepart", "NGR1", 0, "b",
          [](int i) { return N(ListaAsigDepart[i].NGR[0]); }},
         "entre 0 y 99"},
        // The number boxes of the teachers', groups' and rooms' forms.
        {{"TabGrupos", "wwDBEditMaxAGrup", nullptr, 1, "-", [](int i) { return N(ListaGrup[i].MAXALUM); }},
         "entre 0 y 999999"},
        {{"TabAulas", "wwDBEditMaxAAula", nullptr, 2, "-", [](int i) { return N(ListaAula[i].MAXALUM); }},
         "entre 0 y 999999"},
        {{"TabProfes", "wwDBEditMinHProf", nullptr, 1, "-", [](int i) { return N(ListaProf[i].MINHDIA); }},
         "entre 0 y 7"},
        {{"TabProfes", "wwDBEditNumProf", nullptr, 2, "-5", [](int i) { return N(ListaProf[i].N); }},
         "entre 0 y 999999"},
        {{"TabGrupos", "wwDBEditNumGrup", nullptr, 3, "-", [](int i) { return N(ListaGrup[i].N); }},
         "entre 0 y 999999"},
    };
    std::vector<std::pair<int, QString>> antes;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo.control) + " " + (c.campo.campo ? c.campo.campo : "") + " " +
                     c.campo.tecleado);
        const int id = Teclea(c.campo);
        ASSERT_GE(id, 0);
        antes.emplace_back(id, c.campo.leido(id));
        auto *g = MarcoDatos->findChild<RejillaDatos *>(QLatin1String(c.campo.control));
        auto *caja = MarcoDatos->findChild<EditorCampo *>(QLatin1String(c.campo.control));
        ASSERT_TRUE(g || caja);
        // What the cell or the box shows once the value is refused.
        auto muestra = [&] {
            return g ? Columna(g, QLatin1String(c.campo.campo)).value(c.campo.fila) : caja->text();
        };
        const QString celda = g ? muestra() : antes.back().second;
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("El valor %1 no es válido aquí: debe estar ")
                                  .arg(QLatin1String(c.campo.tecleado)) +
                              QLatin1String(c.margen),
                          plat::RespOk);
            QTest::keyClick(Foco(w.get()), Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_EQ(muestra(), celda);
    }

    // The block dialogs: a teacher's daily maximum (no more than the hours
    // of a day) and a room's pupils.
    const struct
    {
        const char *pagina, *boton, *rejilla, *campo, *tecleado;
        int hasta;
        QString (*leido)(const QString &abrev);
    } bloques[] = {
        {"TabProfes", "BAnadirProfes", "DBGridProfes", "MAXHDIA", "-3", std::min(NHoras, 20),
         [](const QString &a) {
             for (int i = 0; i < NProf; ++i)
                 if (ListaProf[i].ID == i && T(ListaProf[i].ABREV) == a) return N(ListaProf[i].MAXHDIA);
             return QString();
         }},
        {"TabAulas", "BAnadirAulas", "DBGridAulas", "MAXALUM", "x", 999999,
         [](const QString &a) {
             for (int i = 0; i < NAula; ++i)
                 if (ListaAula[i].ID == i && T(ListaAula[i].ABREV) == a) return N(ListaAula[i].MAXALUM);
             return QString();
         }},
    };
    std::vector<std::pair<QString, QString>> antesBloques;
    TMarcoDatos &m = *MarcoDatos;
    for (const auto &b : bloques) {
        SCOPED_TRACE(std::string(b.boton) + " " + b.campo);
        Pulsa(m.findChild<Pagina *>(QLatin1String(b.pagina)));
        auto *boton = m.findChild<QAbstractButton *>(QLatin1String(b.boton));
        ASSERT_TRUE(boton);
        RespuestaModal r([&](QWidget *d) {
            const auto cierra = qScopeGuard([d] {
                if (d->isVisible()) static_cast<QDialog *>(d)->reject();
            });
            Activa(d);
            auto *g = d->findChild<RejillaDatos *>(QLatin1String(b.rejilla));
            ASSERT_TRUE(g);
            const int fila = g->Modelo()->rowCount() - 1;
            const QString abrev = Columna(g, QStringLiteral("ABREV")).value(fila);
            antesBloques.emplace_back(abrev, b.leido(abrev));
            ClicCelda(g, fila, b.campo);
            QTest::keyClick(g, Qt::Key_F2);
            QWidget *editor = Foco(g);
            ASSERT_TRUE(editor && editor != g);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QLatin1String(b.tecleado));
            {
                InteraccionGuionada ui;
                ui.EsperaCaja(QStringLiteral("El valor %1 no es válido aquí: debe estar entre 0 y %2")
                                  .arg(QLatin1String(b.tecleado))
                                  .arg(b.hasta),
                              plat::RespOk);
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
            }
            EXPECT_EQ(Columna(g, QLatin1String(b.campo)).value(fila), antesBloques.back().second);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BOK")), Qt::LeftButton);
        });
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_TRUE(r.Hecha());
    }

    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    for (std::size_t k = 0; k < antes.size(); ++k)
        EXPECT_EQ(casos[k].campo.leido(antes[k].first), antes[k].second)
            << casos[k].campo.control << " " << (casos[k].campo.campo ? casos[k].campo.campo : "");
    for (std::size_t k = 0; k < antesBloques.size(); ++k)
        EXPECT_EQ(bloques[k].leido(antesBloques[k].first), antesBloques[k].second)
            << bloques[k].campo << " " << qPrintable(antesBloques[k].first);
}

// A number typed and not left: the save that commits it refuses it with
// the same message, and the file keeps the value the cell had.
TEST_F(CamposDatos, ANumberSavedWithoutLeavingItsCellIsRefusedAndTheOldValueSaved)
{
    const Campo c{"TabAsigProf", "DBGridAsigDeProf", "NGR1", 0, "-3",
                  [](int i) { return N(ListaAsigProf[i].NGR[0]); }};
    const int id = Teclea(c);
    ASSERT_GE(id, 0);
    const QString antes = c.leido(id);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("El valor -3 no es válido aquí: debe estar entre 0 y 99"), plat::RespOk);
        w->MSalvarDatos->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(ui.Pendientes());
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    EXPECT_EQ(c.leido(id), antes);
}

// A text with characters the data file (Windows-1252) cannot hold, typed into
// a box, a lookup box, a grid's cell and a grid's lookup cell, and left with
// Tab: refused with the characters named, the field keeping its value, and
// offered again where it was typed, the focus there; spelt otherwise, it
// reaches the file.
TEST_F(CamposDatos, ATextTheFileCannotHoldIsRefusedNamedAndOfferedAgain)
{
    const struct
    {
        Campo campo;
        const char *letras, *corregido;
    } casos[] = {
        {{"TabProfes", "wwDBEditNomProf", nullptr, 3, "Emő", [](int i) { return T(ListaProf[i].NOMBRE); }},
         "«ő»",
         "Emö"},
        {{"TabGrupos", "wwDBEditDescripGrup", nullptr, 1, "Őrs Űrbán",
          [](int i) { return T(ListaGrup[i].DESCRIP); }},
         "«Ő» «Ű»",
         "Örs Ürbán"},
        {{"TabProfes", "wwDBLookupDepartProf", nullptr, 2, "Łacina",
          [](int i) { return T(ListaProf[i].DEPART); }},
         "«Ł»",
         "Latina"},
        {{"TabNomAsg", "DBGridNomAsg", "NOMBRE", 3, "Dějepis",
          [](int i) { return T(ListaNomAsg[i].NOMBRE); }},
         "«ě»",
         "Dejepis"},
        {{"TabAsig", "DBGridAsig", "PROF", 3, "Őrs", [](int i) { return T(ListaAsig[i].PROF); }},
         "«Ő»",
         "P010"},
    };
    std::vector<int> ids;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo.control) + " " + c.campo.tecleado);
        const int id = Teclea(c.campo);
        ASSERT_GE(id, 0);
        ids.push_back(id);
        const QString antes = c.campo.leido(id);
        const QString tecleado = QString::fromUtf8(c.campo.tecleado);
        auto *g = MarcoDatos->findChild<RejillaDatos *>(QLatin1String(c.campo.control));
        QWidget *control = MarcoDatos->findChild<QWidget *>(QLatin1String(c.campo.control));
        ASSERT_TRUE(control);
        // What the control offers: the box's text, or the open cell's.
        auto ofrecido = [&]() -> QString {
            if (auto *caja = qobject_cast<EditorCampo *>(control)) return caja->text();
            if (auto *combo = qobject_cast<ComboBusqueda *>(control)) return combo->Texto();
            QWidget *e = g && g->Editando() ? Foco(g) : nullptr;
            if (auto *l = qobject_cast<QLineEdit *>(e)) return l->text();
            return {};
        };
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(
                QStringLiteral("«%1» lleva caracteres que el archivo de datos no puede guardar: %2.")
                    .arg(tecleado, QString::fromUtf8(c.letras)),
                plat::RespOk);
            QTest::keyClick(Foco(w.get()), Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
        }
        EXPECT_EQ(c.campo.leido(id), antes) << "the field keeps its value";
        EsperaQue([&] { return ofrecido() == tecleado; });
        EXPECT_EQ(ofrecido(), tecleado);
        EXPECT_TRUE(g ? g->Editando() && g->isAncestorOf(Foco(w.get())) : EnFoco(control));
        Asienta();
        GuardaCaptura(w.get(), QStringLiteral("datos_letras_fuera"));

        // Spelt otherwise where it is offered.
        QTest::keyClick(Foco(w.get()), Qt::Key_A, Qt::ControlModifier);
        Tecleo(Foco(w.get()), QString::fromUtf8(c.corregido));
        QTest::keyClick(Foco(w.get()), Qt::Key_Tab);
        QApplication::processEvents();
    }
    {
        InteraccionGuionada ui;
        w->MSalvarDatos->trigger();
        QApplication::processEvents();
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    for (std::size_t k = 0; k < ids.size(); ++k)
        EXPECT_EQ(casos[k].campo.leido(ids[k]), QString::fromUtf8(casos[k].corregido))
            << casos[k].campo.control;

    // The comment, committed by Salvar: the file keeps the comment it had,
    // the memo what was typed.
    ASSERT_NO_FATAL_FAILURE(Reabre());
    QString (*leeComentario)(int) = [](int) { return T(ComentarioDatos, sizeof ComentarioDatos); };
    const Campo comentario{"TabComent", "MemoComent", nullptr, 0, "Komentář", leeComentario};
    const QString comentarioAntes = comentario.leido(0);
    Teclea(comentario);
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(
            QStringLiteral("«Komentář» lleva caracteres que el archivo de datos no puede guardar: «ř»."),
            plat::RespOk);
        w->MSalvarDatos->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
    }
    EXPECT_EQ(comentario.leido(0), comentarioAntes);
    EXPECT_EQ(MarcoDatos->MemoComent->toPlainText(), QStringLiteral("Komentář"));
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ruta_));
    EXPECT_EQ(comentario.leido(0), comentarioAntes) << "the file keeps the comment it had";
}

// A text refused for letters the file cannot hold, still offered after a
// save (which kept the old value), then a road that drops the data set or
// its windows (Salir, Abrir, Nuevo, Parámetros generales, closing the
// window): a question first, naming the text and its letters. No keeps the
// program, the data set and the text offered as they were; Yes drops the
// text and the road goes on (here Salir, asking nothing more of a data set
// saved): the file keeps the old value. A box and a grid's cell alike.
TEST_F(CamposDatos, LeavingWithARefusedTextStillOfferedAsksFirst)
{
    const Campo casos[] = {
        {"TabProfes", "wwDBEditNomProf", nullptr, 3, "Emő Tanár",
         [](int i) { return T(ListaProf[i].NOMBRE); }},
        {"TabNomAsg", "DBGridNomAsg", "NOMBRE", 2, "Dějepis", [](int i) { return T(ListaNomAsg[i].NOMBRE); }},
    };
    const QString pregunta = QStringLiteral("Si sigue sin corregirlo, ese texto se pierde. ¿Seguir sin él?");
    for (const Campo &c : casos) {
        SCOPED_TRACE(c.control);
        const QString tecleado = QString::fromUtf8(c.tecleado);
        const int id = Teclea(c);
        ASSERT_GE(id, 0);
        const QString antes = c.leido(id);
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("«%1» lleva caracteres").arg(tecleado), plat::RespOk);
            QTest::keyClick(Foco(w.get()), Qt::Key_S, Qt::ControlModifier);
            ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
        }
        auto ofrecido = [&] {
            QWidget *f = Foco(w.get());
            auto *l = qobject_cast<QLineEdit *>(f);
            return l && l->text() == tecleado;
        };
        ASSERT_TRUE(EsperaQue(ofrecido));
        const QPointer<TMarcoDatos> marco = MarcoDatos;
        const std::pair<const char *, std::function<void()>> vias[] = {
            {"Salir", [&] { w->MSalir->trigger(); }},
            {"Abrir", [&] { w->MAbrirDatos0->trigger(); }},
            {"Nuevo", [&] { w->MNuevosDatos0->trigger(); }},
            {"Parametros generales", [&] { w->MParametrosGenerales->trigger(); }},
            {"closing the window", [&] { w->close(); }},
        };
        for (const auto &[via, da] : vias) {
            SCOPED_TRACE(via);
            InteraccionGuionada ui;
            ui.EsperaCaja(QStringLiteral("«%1» lleva caracteres que el archivo de datos no puede guardar: ")
                              .arg(tecleado),
                          plat::RespNo);
            da();
            QApplication::processEvents();
            EXPECT_FALSE(ui.Pendientes());
            ASSERT_TRUE(w->isVisible());
            ASSERT_EQ(MarcoDatos, marco.data()) << "the data set and its window stay";
            EXPECT_TRUE(EsperaQue(ofrecido)) << "the text still offered";
        }
        EXPECT_EQ(c.leido(id), antes);
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(pregunta, plat::RespSi);
            w->MSalir->trigger();
            QApplication::processEvents();
            EXPECT_FALSE(ui.Pendientes());
        }
        EXPECT_FALSE(w->isVisible());
        BorraDatos();
        ASSERT_TRUE(LeeDatos(ruta_));
        EXPECT_EQ(c.leido(id), antes);
        ASSERT_NO_FATAL_FAILURE(Reabre());
    }
}

std::string NombreVia(const ::testing::TestParamInfo<Via> &i)
{
    static const char *const nombres[] = {"Salvar", "CtrlS", "SalirSi", "SalirNo"};
    return nombres[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Vias, CadaVia,
                         ::testing::Values(Via::Salvar, Via::CtrlS, Via::SalirSi, Via::SalirNo), NombreVia);

} // namespace
