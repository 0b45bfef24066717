// A row whose typed change takes it out of the list in front (the entries of
// a teacher, group, room or connection, a filter of the entries, a
// department's lines) or to another place in the list's order stays where
// the user saw it until the user leaves it: a click into another of its
// cells, or Tab, and what is typed next reach that row, never the one that
// would have moved into its place; the click that leaves it lands on the row
// that was under the mouse. On the small generated school, through clicks
// and keys, the saved file read back field by field. Pictures in
// build/screenshots (retenida_*.png).

#include "core/modelo.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/navegador.h"

#include "datos_abiertos.h"
#include "entradas_comunes.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <set>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N).trimmed();
}

// The records a list edits, read from the data set in memory.
enum class Registros { Entradas, Pools, Nombres, LineasDepart };

// One field of every record in use, by slot.
std::map<int, QString> Valores(Registros r, const QString &campo)
{
    std::map<int, QString> v;
    switch (r) {
    case Registros::Entradas:
        for (int i = 0; i < NAsig; ++i) {
            const AsigRec &e = ListaAsig[i];
            if (e.ID != i) continue;
            QString &x = v[i];
            if (campo == "ASIG") x = Texto(e.ASIG);
            if (campo == "GRUP") x = Texto(e.GRUP);
            if (campo == "PROF") x = Texto(e.PROF);
            if (campo.startsWith("AULA")) x = Texto(e.AULA[campo.mid(4).toInt()]);
            if (campo == "NCON") x = e.NCON >= 1 && e.NCON <= 999 ? QString::asprintf("%03d", e.NCON) : "";
            if (campo == "SESICON") x = Texto(e.SESICON);
        }
        break;
    case Registros::Pools:
        for (int i = 0; i < NAsigProf; ++i) {
            const AsigProfRec &p = ListaAsigProf[i];
            if (p.ID != i) continue;
            v[i] = campo == "ASIG" ? Texto(p.ASIG) : campo == "NIVEL" ? Texto(p.NIVEL) : Texto(p.CURSO);
        }
        break;
    case Registros::Nombres:
        for (int i = 0; i < NNomAsg; ++i) {
            const NomAsgRec &n = ListaNomAsg[i];
            if (n.ID != i) continue;
            v[i] = campo == "ABREV" ? Texto(n.ABREV) : Texto(n.ABREV8);
        }
        break;
    case Registros::LineasDepart:
        for (int i = 0; i < NAsigDepart; ++i) {
            const AsigDepartRec &l = ListaAsigDepart[i];
            if (l.ID != i) continue;
            v[i] = campo == "ASIG" ? Texto(l.ASIG) : campo == "NIVEL" ? Texto(l.NIVEL) : Texto(l.NHORAS);
        }
        break;
    }
    return v;
}

// Abbreviations of the data set, for the values typed.
template <class Rec> QStringList AbrevsDe(const Rec *lista, int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        if (lista[i].ID == i && Texto(lista[i].ABREV) != "*") r << Texto(lista[i].ABREV);
    r.sort();
    return r;
}
// The first of `lista` that is none of `no`; with `ultimo`, the last.
QString Otro(const QStringList &lista, const QStringList &no, bool ultimo = false)
{
    for (int k = 0; k < lista.size(); ++k) {
        const QString &a = lista[ultimo ? lista.size() - 1 - k : k];
        if (!no.contains(a)) return a;
    }
    return {};
}
QStringList Profes()
{
    return AbrevsDe(ListaProf, NProf);
}
QStringList Grupos()
{
    return AbrevsDe(ListaGrup, NGrup);
}
QStringList Aulas()
{
    return AbrevsDe(ListaAula, NAula);
}
QStringList Asignaturas()
{
    return AbrevsDe(ListaNomAsg, NNomAsg);
}
// The ordinary connections in use, "%03d".
QStringList Conexiones()
{
    std::set<int> k;
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID == i && ListaAsig[i].NCON >= 1 && ListaAsig[i].NCON <= 999)
            k.insert(ListaAsig[i].NCON);
    QStringList r;
    for (int c : k)
        r << QString::asprintf("%03d", c);
    return r;
}

// A list of the window, brought to rows enough, and the change typed into
// its second row: `campo` retyped so that the row leaves the list or moves
// in its order, then `siguiente`, the cell Tab goes on to, typed into.
struct Lista
{
    const char *nombre, *pagina, *rejilla;
    Registros registros;
    void (*prepara)(TMarcoDatos &m);
    const char *campo, *siguiente;
    // The texts typed, from the row's own (campo, siguiente) and the other
    // rows' `campo` in the list.
    QString (*nuevo)(const QString &actual, const QStringList &lista);
    QString (*valor)(const QString &actual);
};

void PrintTo(const Lista &l, std::ostream *os)
{
    *os << l.nombre;
}

// The master moved on until its detail grid shows three rows or more.
void MaestroConFilas(Navegador *n, RejillaDatos *g, plat::Tabla &maestra)
{
    n->Pulsa(kNavPrimero);
    QApplication::processEvents();
    for (int k = 0; k < 200; ++k) {
        if (g->Modelo()->rowCount() >= 3 && maestra.FieldByName("ABREV").AsString() != "*") return;
        n->Pulsa(kNavSiguiente);
        QApplication::processEvents();
    }
}

// A text typed into an editable filter combo above the entries, then a
// click back into the entries.
void TecleaFiltro(QComboBox *c, const QString &texto)
{
    c->setFocus();
    QTest::keyClicks(c->lineEdit(), texto);
    QApplication::processEvents();
    RejillaDatos *g = MarcoDatos->DBGridAsig;
    const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo(QStringLiteral("NALUM")));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
}

const Lista kListas[] = {
    {"ProfesTeacher", "TabProfes", "DBGridAsigProf", Registros::Entradas,
     [](TMarcoDatos &m) { MaestroConFilas(m.wwDBNavigator1, m.DBGridAsigProf, DataMod->TablaProf); }, "PROF",
     "AULA0", [](const QString &a, const QStringList &) { return Otro(Profes(), {a}); },
     [](const QString &a) { return Otro(Aulas(), {a}); }},
    {"GruposGroup", "TabGrupos", "DBGridAsigGrup", Registros::Entradas,
     [](TMarcoDatos &m) { MaestroConFilas(m.wwDBNavigator2, m.DBGridAsigGrup, DataMod->TablaGrup); }, "GRUP",
     "PROF", [](const QString &a, const QStringList &) { return Otro(Grupos(), {a}); },
     [](const QString &a) { return Otro(Profes(), {a}); }},
    {"AulasRoom", "TabAulas", "DBGridAsigAula", Registros::Entradas,
     [](TMarcoDatos &m) { MaestroConFilas(m.wwDBNavigator3, m.DBGridAsigAula, DataMod->TablaAula); }, "AULA0",
     "AULA1", [](const QString &a, const QStringList &) { return Otro(Aulas(), {a}); },
     [](const QString &a) { return Otro(Aulas(), {a}, true); }},
    {"ConexConnection", "TabConex", "DBGridConex", Registros::Entradas,
     [](TMarcoDatos &m) {
         // An ordinary connection of three entries or more.
         Navegador *n = m.wwDBNavigatorConex;
         n->Pulsa(kNavPrimero);
         QApplication::processEvents();
         for (int k = 0; k < 200 && m.DBGridConex->Modelo()->rowCount() < 3; ++k) {
             n->Pulsa(kNavSiguiente);
             QApplication::processEvents();
         }
     },
     "NCON", "SESICON", [](const QString &a, const QStringList &) { return Otro(Conexiones(), {a}); },
     [](const QString &) { return QStringLiteral("11"); }},
    {"AsigTeacherFilter", "TabAsig", "DBGridAsig", Registros::Entradas,
     [](TMarcoDatos &m) { TecleaFiltro(m.CBProfFiltro, ElMasComun("PROF")); }, "PROF", "AULA0",
     [](const QString &a, const QStringList &) { return Otro(Profes(), {a}); },
     [](const QString &a) { return Otro(Aulas(), {a}); }},
    {"AsigGroupFilter", "TabAsig", "DBGridAsig", Registros::Entradas,
     [](TMarcoDatos &m) { TecleaFiltro(m.CBGrupFiltro, ElMasComun("GRUP")); }, "GRUP", "PROF",
     [](const QString &a, const QStringList &) { return Otro(Grupos(), {a}); },
     [](const QString &a) { return Otro(Profes(), {a}); }},
    {"AsigSubjectFilter", "TabAsig", "DBGridAsig", Registros::Entradas,
     [](TMarcoDatos &m) { TecleaFiltro(m.CBAsigFiltro, ElMasComun("ASIG")); }, "ASIG", "GRUP",
     [](const QString &a, const QStringList &) { return Otro(Asignaturas(), {a}); },
     [](const QString &a) { return Otro(Grupos(), {a}); }},
    {"AsigRoomFilter", "TabAsig", "DBGridAsig", Registros::Entradas,
     [](TMarcoDatos &m) { TecleaFiltro(m.CBAulaFiltro, ElMasComun("AULA0")); }, "AULA0", "AULA1",
     [](const QString &a, const QStringList &) { return Otro(Aulas(), {a}); },
     [](const QString &a) { return Otro(Aulas(), {a}, true); }},
    {"AsigConnectionFilter", "TabAsig", "DBGridAsig", Registros::Entradas,
     [](TMarcoDatos &m) { TecleaFiltro(m.CBConexFiltro, ElMasComun("NCON")); }, "NCON", "SESICON",
     [](const QString &a, const QStringList &) { return Otro(Conexiones(), {a}); },
     [](const QString &) { return QStringLiteral("11"); }},
    {"AsigFilterDialog", "TabAsig", "DBGridAsig", Registros::Entradas,
     [](TMarcoDatos &) {
         // Filtro (Ctrl+F) from the entries: the entries of one subject.
         RejillaDatos *g = MarcoDatos->DBGridAsig;
         const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo(QStringLiteral("NALUM")));
         QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
         QApplication::processEvents();
         InteraccionGuionada ui;
         ui.EsperaCaja("Filtro activado", plat::RespOk);
         RespuestaModal r([](QWidget *d) {
             auto *campos = d->findChild<QListWidget *>("Campos");
             ASSERT_TRUE(campos && campos->currentItem());
             QTest::keyClicks(d->findChild<QLineEdit *>("Valor"), ElMasComun("ASIG"));
             auto *exacta = d->findChild<QRadioButton *>("Exacta");
             QTest::mouseClick(exacta, Qt::LeftButton, {}, QPoint(6, exacta->height() / 2));
             QPushButton *ok = d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
             QTest::mouseClick(ok, Qt::LeftButton);
         });
         QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
         QApplication::processEvents();
         EXPECT_TRUE(r.Hecha());
         // The window manager gives the window back once the dialog is
         // gone; the offscreen platform has none.
         g->window()->activateWindow();
         Activa(g->window());
     },
     "ASIG", "GRUP", [](const QString &a, const QStringList &) { return Otro(Asignaturas(), {a}); },
     [](const QString &a) { return Otro(Grupos(), {a}); }},
    // The entries in the order of their subjects: retyped as the last
    // subject, the row would go to the end.
    {"AsigSortedBySubject", "TabAsig", "DBGridAsig", Registros::Entradas, [](TMarcoDatos &) {}, "ASIG",
     "GRUP",
     [](const QString &a, const QStringList &l) { return Otro(Asignaturas(), l + QStringList{a}, true); },
     [](const QString &a) { return Otro(Grupos(), {a}); }},
    {"PoolsSortedBySubject", "TabAsigProf", "DBGridAsigDeProf", Registros::Pools, [](TMarcoDatos &) {},
     "ASIG", "NIVEL",
     [](const QString &a, const QStringList &l) { return Otro(Asignaturas(), l + QStringList{a}, true); },
     [](const QString &) { return QStringLiteral("9"); }},
    {"DepartLinesSortedBySubject", "TabDepart", "DBGridAsigDepart", Registros::LineasDepart,
     [](TMarcoDatos &m) {
         QTest::mouseClick(static_cast<QWidget *>(m.BReconstruirDepart), Qt::LeftButton);
         QApplication::processEvents();
         // A department of three lines or more.
         plat::Tabla &dep = DataMod->TablaDepart;
         for (int k = 0; k < 50 && m.DBGridAsigDepart->Modelo()->rowCount() < 3 && !dep.Eof(); ++k) {
             m.wwDBNavigator4->Pulsa(kNavSiguiente);
             QApplication::processEvents();
         }
     },
     "ASIG", "NIVEL",
     [](const QString &a, const QStringList &l) { return Otro(Asignaturas(), l + QStringList{a}, true); },
     [](const QString &) { return QStringLiteral("9"); }},
    {"NamesSortedByAbbreviation", "TabNomAsg", "DBGridNomAsg", Registros::Nombres, [](TMarcoDatos &) {},
     "ABREV", "ABREV8", [](const QString &, const QStringList &) { return QStringLiteral("ZZZ"); },
     [](const QString &) { return QStringLiteral("Zeta"); }},
};

enum class Salida { Clic, Tab };

class FilasRetenidas : public DatosAbiertos, public ::testing::WithParamInterface<std::tuple<Lista, Salida>>
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        w->activateWindow();
        Activa(w.get());
        AbreEscuela(escuela::Perfil::Pequeno);
    }
    // Keys as the user presses them, where the window's focus is.
    void Teclas(const QString &texto) { EscribeEnFoco(w.get(), texto); }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { TeclaEnFoco(w.get(), k, m); }
    static std::int64_t Registro(RejillaDatos *g, int fila)
    {
        return g->Modelo()->index(fila, 0).data(ModeloTabla::RolRegistro).toLongLong();
    }
    static int Id(RejillaDatos *g, std::int64_t registro)
    {
        plat::Tabla &t = *g->TablaDatos();
        return t.ValorGuardado(std::uint32_t(registro), t.FieldByName("ID").Index()).toInt();
    }
    static QString Celda(RejillaDatos *g, int fila, const char *campo)
    {
        return g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo))).data().toString().trimmed();
    }
    // The row's cell made current and its editor opened, the text typed,
    // the editor left open.
    void TecleaSinSalir(RejillaDatos *g, int fila, const char *campo, const QString &texto)
    {
        ClickFila(g, fila, campo);
        ASSERT_EQ(g->currentIndex().row(), fila);
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = w->focusWidget();
        ASSERT_TRUE(editor && editor != g && g->isAncestorOf(editor)) << campo;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
    }
};

TEST_P(FilasRetenidas, WhatIsTypedAfterTheRowLeavesTheListReachesThatRow)
{
    const auto &[l, salida] = GetParam();
    TMarcoDatos &m = *MarcoDatos;
    auto *tab = m.findChild<Pagina *>(QLatin1String(l.pagina));
    auto *g = m.findChild<RejillaDatos *>(QLatin1String(l.rejilla));
    ASSERT_TRUE(tab && g);
    Pulsa(tab);
    l.prepara(m);
    ASSERT_GE(g->Modelo()->rowCount(), 3) << "rows enough in the list";
    ASSERT_TRUE(g->ColumnaVisible(QLatin1String(l.campo)) && g->ColumnaVisible(QLatin1String(l.siguiente)));

    const int fila = 1;
    const std::int64_t registro = Registro(g, fila), vecino = Registro(g, fila + 1);
    const int id = Id(g, registro), idVecino = Id(g, vecino);
    const QStringList enLista = Columna(g, QLatin1String(l.campo));
    const QString nuevo = l.nuevo(Celda(g, fila, l.campo), enLista);
    const QString valor = l.valor(Celda(g, fila, l.siguiente));
    ASSERT_FALSE(nuevo.isEmpty() || valor.isEmpty());
    const std::map<int, QString> antes = Valores(l.registros, QLatin1String(l.siguiente));
    const std::map<int, QString> campoAntes = Valores(l.registros, QLatin1String(l.campo));
    ASSERT_TRUE(antes.count(id) && antes.count(idVecino));

    TecleaSinSalir(g, fila, l.campo, nuevo);
    if (salida == Salida::Clic) {
        ClickFila(g, fila, l.siguiente);
    } else {
        Tecla(Qt::Key_Tab);
        QWidget *foco = w->focusWidget();
        EXPECT_TRUE(foco == g || g->isAncestorOf(foco)) << "the keyboard stays in the grid";
    }
    // The row is where the user saw it, under the cursor, in the cell
    // after the one typed.
    EXPECT_EQ(Registro(g, fila), registro) << "the row stays where it was seen";
    EXPECT_EQ(g->currentIndex().row(), fila);
    EXPECT_EQ(g->CampoActual(), QLatin1String(l.siguiente));
    EXPECT_EQ(Celda(g, fila, l.campo), nuevo);
    Teclas(valor);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Celda(g, fila, l.siguiente), valor);
    EXPECT_EQ(Registro(g, fila), registro);
    if (salida == Salida::Clic) GuardaCaptura(w.get(), QStringLiteral("retenida_") + QLatin1String(l.nombre));

    // A click on the row below, as the user sees it: it lands there,
    // and the row left goes.
    ClickFila(g, fila + 1, l.siguiente);
    EXPECT_EQ(Id(g, g->TablaDatos()->RecNo() - 1), idVecino) << "the click lands on the row under the mouse";
    EXPECT_EQ(Registro(g, g->currentIndex().row()), vecino);
    EXPECT_EQ(g->TablaDatos()->FilaRetenida(), -1);

    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        Tecla(Qt::Key_S, Qt::ControlModifier);
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(ArchivoDatos));
    std::map<int, QString> esperados = antes;
    esperados[id] = valor;
    const std::map<int, QString> despues = Valores(l.registros, QLatin1String(l.siguiente));
    for (const auto &[i, v] : esperados)
        EXPECT_EQ(despues.count(i) ? despues.at(i).toStdString() : "(lost)", v.toStdString())
            << l.siguiente << " of record " << i << (i == idVecino ? ", the neighbour" : "");
    std::map<int, QString> campoEsperado = campoAntes;
    campoEsperado[id] = nuevo;
    EXPECT_EQ(Valores(l.registros, QLatin1String(l.campo)), campoEsperado);
}

INSTANTIATE_TEST_SUITE_P(Listas, FilasRetenidas,
                         ::testing::Combine(::testing::ValuesIn(kListas),
                                            ::testing::Values(Salida::Clic, Salida::Tab)),
                         [](const ::testing::TestParamInfo<std::tuple<Lista, Salida>> &i) {
                             return std::string(std::get<0>(i.param).nombre) +
                                    (std::get<1>(i.param) == Salida::Clic ? "_Click" : "_Tab");
                         });

} // namespace
