// What is typed into a box of the teacher, group and room forms, or into a
// cell of a grid, reaches the record the window showed while it was typed,
// whatever button comes next: a navigator's (which takes no focus), its
// Delete (which writes nothing into the row it deletes nor into the one that
// follows), the main window's tool bar and menus. Real clicks and keys on
// the small school; the saved file read back by the program's reader.

#include "app/interaccion_qt.h"
#include "core/preferencias.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/busqueda.h"
#include "ui/combobusqueda.h"
#include "ui/dialogolista.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "guardado_rehusado.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <map>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <set>
#include <tuple>

namespace {

// A text as the failures print it.
std::string S(const QString &s)
{
    return s.toStdString();
}

// A field of a master's form: its tab and navigator, its box, and what the
// data set holds of it for a record.
struct CampoFicha
{
    const char *pagina, *navegador, *caja, *campo;
    char lista; // 'P' teachers, 'G' groups, 'A' rooms
    QString (*leido)(int id);
};

const CampoFicha kFichas[] = {
    {"TabProfes", "wwDBNavigator1", "wwDBEditAbrevProf", "ABREV", 'P',
     [](int i) { return T(ListaProf[i].ABREV); }},
    {"TabProfes", "wwDBNavigator1", "wwDBEditNomProf", "NOMBRE", 'P',
     [](int i) { return T(ListaProf[i].NOMBRE); }},
    {"TabProfes", "wwDBNavigator1", "wwDBEditMaxHProf", "MAXHDIA", 'P',
     [](int i) { return QString::number(ListaProf[i].MAXHDIA); }},
    {"TabProfes", "wwDBNavigator1", "wwDBLookupDepartProf", "DEPART", 'P',
     [](int i) { return T(ListaProf[i].DEPART); }},
    {"TabGrupos", "wwDBNavigator2", "wwDBEditDescripGrup", "DESCRIP", 'G',
     [](int i) { return T(ListaGrup[i].DESCRIP); }},
    {"TabGrupos", "wwDBNavigator2", "wwDBEditMaxAGrup", "MAXALUM", 'G',
     [](int i) { return QString::number(ListaGrup[i].MAXALUM); }},
    {"TabGrupos", "wwDBNavigator2", "wwDBLookupTutorGrup", "TUTOR", 'G',
     [](int i) { return T(ListaGrup[i].TUTOR); }},
    {"TabAulas", "wwDBNavigator3", "wwDBEditNomAula", "NOMBRE", 'A',
     [](int i) { return T(ListaAula[i].NOMBRE); }},
    {"TabAulas", "wwDBNavigator3", "wwDBEditEdif", "EDIFICIO", 'A',
     [](int i) { return T(ListaAula[i].EDIFICIO); }},
    {"TabAulas", "wwDBNavigator3", "wwDBEditMaxAAula", "MAXALUM", 'A',
     [](int i) { return QString::number(ListaAula[i].MAXALUM); }},
};

// The slots in use of a master's list.
std::vector<int> Fichas(char lista)
{
    std::vector<int> r;
    auto recorre = [&r](const auto *registros, int n) {
        for (int i = 0; i < n; ++i)
            if (registros[i].ID == i) r.push_back(i);
    };
    if (lista == 'P') recorre(ListaProf, NProf);
    if (lista == 'G') recorre(ListaGrup, NGrup);
    if (lista == 'A') recorre(ListaAula, NAula);
    return r;
}

// Every field of the table above, record by record.
using Clave = std::tuple<char, std::string, int>; // list, box, slot
std::map<Clave, QString> Contenido()
{
    std::map<Clave, QString> r;
    for (const CampoFicha &c : kFichas)
        for (int id : Fichas(c.lista))
            r[{c.lista, c.caja, id}] = c.leido(id);
    return r;
}

// The fields of the table above as expected, record by record.
void ComparaContenido(const std::map<Clave, QString> &esperado)
{
    const std::map<Clave, QString> hay = Contenido();
    for (const auto &[clave, valor] : esperado) {
        const auto &[lista, caja, id] = clave;
        const auto h = hay.find(clave);
        if (h == hay.end())
            ADD_FAILURE() << caja << " of record " << id << " lost";
        else
            EXPECT_EQ(S(h->second), S(valor)) << caja << " of record " << id;
    }
    for (const auto &[clave, valor] : hay)
        if (!esperado.count(clave))
            ADD_FAILURE() << std::get<1>(clave) << " of a record not expected, " << std::get<2>(clave);
}

class MandosTecleado : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuelaEnFrente(escuela::Perfil::Pequeno);
        archivo_ = ArchivoDatos;
    }

    // The box's line, where the user types.
    static QLineEdit *Linea(QWidget *caja)
    {
        if (auto *c = qobject_cast<ComboBusqueda *>(caja)) return c->Linea();
        return qobject_cast<QLineEdit *>(caja);
    }
    // A click into the box and its text typed in place of what it showed,
    // left there.
    static void TecleaEnCaja(QWidget *caja, const QString &texto)
    {
        QLineEdit *l = Linea(caja);
        ASSERT_TRUE(l);
        QTest::mouseClick(l, Qt::LeftButton);
        ASSERT_TRUE(EsperaQue([&] { return EnFoco(l); }));
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(l, texto);
        ASSERT_EQ(l->text(), texto);
    }
    static bool Pendiente(QWidget *caja)
    {
        if (auto *c = qobject_cast<ComboBusqueda *>(caja)) return c->Pendiente();
        return static_cast<EditorCampo *>(caja)->Pendiente();
    }
    static void Pulsa(QToolButton *b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    using DatosAbiertos::Pulsa;
    // The navigator on the record `paso` steps from the first.
    static void VeA(Navegador *nav, int paso)
    {
        Pulsa(nav->BotonDe(kNavPrimero));
        for (int k = 0; k < paso; ++k)
            Pulsa(nav->BotonDe(kNavSiguiente));
    }
    // A value for the box that differs from the one shown, unique to `k`
    // where the field takes text.
    static QString Valor(const CampoFicha &c, int k, const QString &actual)
    {
        const QString caja = QLatin1String(c.caja);
        if (caja == QLatin1String("wwDBEditAbrevProf")) return QStringLiteral("ZP%1").arg(k);
        if (caja == QLatin1String("wwDBEditMaxHProf")) return actual == QLatin1String("3") ? "4" : "3";
        if (caja == QLatin1String("wwDBEditMaxAGrup") || caja == QLatin1String("wwDBEditMaxAAula"))
            return QString::number(actual == QString::number(20 + k) ? 40 + k : 20 + k);
        if (caja == QLatin1String("wwDBEditEdif")) return actual == QLatin1String("E") ? "F" : "E";
        if (caja == QLatin1String("wwDBLookupTutorGrup")) {
            // Another teacher of the data set.
            for (int id : Fichas('P'))
                if (T(ListaProf[id].ABREV) != actual && id % 5 == k % 5) return T(ListaProf[id].ABREV);
            return T(ListaProf[Fichas('P').front()].ABREV);
        }
        return QStringLiteral("Tecleado %1").arg(k);
    }
    // The data file as saved, read back into the model.
    void Salva()
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MSalvarDatos->trigger();
        QApplication::processEvents();
    }
    void Relee()
    {
        CompruebaSesionesSiPasan(archivo_);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo_));
    }
    plat::Tabla &TablaDe(char lista)
    {
        return lista == 'P' ? DataMod->TablaProf : lista == 'G' ? DataMod->TablaGrup : DataMod->TablaAula;
    }

    QString archivo_;
};

// ---------------------------------------------------------------- the navigators

// Each box of each form typed, then each moving button of its navigator:
// the text is in the record shown while it was typed, the box shows the
// record the button went to, and no other record changed.
TEST_F(MandosTecleado, ABoxTypedThenANavigatorButtonKeepsTheTextInItsRecord)
{
    TMarcoDatos &m = *MarcoDatos;
    const std::map<Clave, QString> antes = Contenido();
    std::map<Clave, QString> esperado = antes;
    const struct
    {
        int boton;
        const char *nombre;
    } botones[] = {{kNavPrimero, "First"},  {kNavRetroceder10, "PriorPage"}, {kNavAnterior, "Prior"},
                   {kNavSiguiente, "Next"}, {kNavAvanzar10, "NextPage"},     {kNavUltimo, "Last"},
                   {kNavInsertar, "Insert"}};
    std::set<std::pair<char, int>> nuevas;
    int k = 0;
    for (const CampoFicha &c : kFichas) {
        auto *tab = m.findChild<Pagina *>(QLatin1String(c.pagina));
        auto *nav = m.findChild<Navegador *>(QLatin1String(c.navegador));
        QWidget *caja = m.findChild<QWidget *>(QLatin1String(c.caja));
        ASSERT_TRUE(tab && nav && caja) << c.caja;
        plat::Tabla &t = TablaDe(c.lista);
        for (const auto &b : botones) {
            SCOPED_TRACE(std::string(c.caja) + ", then " + b.nombre);
            if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
            // The third record: every button moves off it.
            VeA(nav, 2);
            ASSERT_GT(t.RecordCount(), 4);
            ASSERT_TRUE(caja->isEnabled());
            const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
            const QString valor = Valor(c, ++k, Linea(caja)->text());
            ASSERT_NO_FATAL_FAILURE(TecleaEnCaja(caja, valor));
            ASSERT_NE(S(c.leido(id)), S(valor)) << "not written before the button";
            Pulsa(nav->BotonDe(b.boton));

            EXPECT_EQ(S(c.leido(id)), S(valor)) << "the record typed into holds the text";
            EXPECT_FALSE(Pendiente(caja));
            // Insert makes the new record at once, with its defaults.
            const int ahora = t.FieldByName(QStringLiteral("ID")).AsInteger();
            EXPECT_NE(ahora, id) << "moved";
            EXPECT_EQ(S(Linea(caja)->text()), S(t.FieldByName(QLatin1String(c.campo)).AsString()))
                << "the box shows the record moved to";
            if (b.boton == kNavInsertar) nuevas.insert({c.lista, ahora});
            esperado[{c.lista, c.caja, id}] = valor;
            // Typed, then Next: the form shows the next teacher.
            if (k == 4) GuardaCaptura(w.get(), QStringLiteral("mandos_01_navegador"));
        }
    }
    Salva();
    Relee();
    const std::map<Clave, QString> despues = Contenido();
    for (const auto &[clave, valor] : esperado) {
        const auto &[lista, caja, id] = clave;
        const auto d = despues.find(clave);
        ASSERT_NE(d, despues.end()) << caja << " of record " << id << " lost";
        EXPECT_EQ(S(d->second), S(valor)) << caja << " of record " << id;
    }
    // Besides, only the records Insert made.
    for (const auto &[clave, valor] : despues) {
        if (!esperado.count(clave)) {
            EXPECT_TRUE(nuevas.count({std::get<0>(clave), std::get<2>(clave)}))
                << std::get<1>(clave) << " of record " << std::get<2>(clave);
        }
    }
}

// The order buttons beside a navigator re-read the records in another
// order: a box typed before one is clicked keeps its text in its record.
TEST_F(MandosTecleado, ABoxTypedThenAnOrderButtonKeepsTheTextInItsRecord)
{
    TMarcoDatos &m = *MarcoDatos;
    const struct
    {
        const char *pagina, *navegador, *caja;
        char lista;
        QString (*leido)(int id);
        std::vector<const char *> botones;
    } casos[] = {
        {"TabProfes",
         "wwDBNavigator1",
         "wwDBEditNomProf",
         'P',
         [](int i) { return T(ListaProf[i].NOMBRE); },
         {"BNombreProf", "BAbrevProf", "BDepartProf", "BNumProf"}},
        {"TabGrupos",
         "wwDBNavigator2",
         "wwDBEditDescripGrup",
         'G',
         [](int i) { return T(ListaGrup[i].DESCRIP); },
         {"BAbrevGrup", "BGrupGrup", "BNumGrup"}},
        {"TabAulas",
         "wwDBNavigator3",
         "wwDBEditNomAula",
         'A',
         [](int i) { return T(ListaAula[i].NOMBRE); },
         {"BNomAula", "BAbrevAula", "BEdifAula", "BNumAula"}},
    };
    // The last value typed into each record (one may be typed twice).
    std::map<std::pair<QString (*)(int), int>, QString> hechos;
    int k = 0;
    for (const auto &c : casos) {
        Pulsa(m.findChild<Pagina *>(QLatin1String(c.pagina)));
        auto *nav = m.findChild<Navegador *>(QLatin1String(c.navegador));
        QWidget *caja = m.findChild<QWidget *>(QLatin1String(c.caja));
        ASSERT_TRUE(nav && caja);
        for (const char *nombre : c.botones) {
            SCOPED_TRACE(std::string(c.caja) + ", then " + nombre);
            auto *boton = m.findChild<QPushButton *>(QLatin1String(nombre));
            ASSERT_TRUE(boton);
            VeA(nav, 3);
            const int id = TablaDe(c.lista).FieldByName(QStringLiteral("ID")).AsInteger();
            const QString valor = QStringLiteral("Ordenado %1").arg(++k);
            ASSERT_NO_FATAL_FAILURE(TecleaEnCaja(caja, valor));
            QTest::mouseClick(boton, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(S(c.leido(id)), S(valor));
            hechos[{c.leido, id}] = valor;
        }
    }
    Salva();
    Relee();
    for (const auto &[registro, valor] : hechos)
        EXPECT_EQ(S(registro.first(registro.second)), S(valor)) << "record " << registro.second;
}

// The search of a navigator chooses another record: the text typed before it
// stays with the record it was typed for.
TEST_F(MandosTecleado, ABoxTypedThenTheNavigatorsSearchKeepsTheTextInItsRecord)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAulas);
    VeA(m.wwDBNavigator3, 3);
    plat::Tabla &t = DataMod->TablaAula;
    const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    t.First();
    const QString otra = t.FieldByName(QStringLiteral("ABREV")).AsString();
    VeA(m.wwDBNavigator3, 3);
    ASSERT_NO_FATAL_FAILURE(TecleaEnCaja(m.wwDBEditNomAula, QStringLiteral("Taller de tecnologia")));
    {
        RespuestaModal r([&](QWidget *d) {
            auto *lista = qobject_cast<DialogoLista *>(d);
            ASSERT_TRUE(lista);
            QTest::keyClicks(lista->LineaBusqueda(), otra);
            QTest::keyClick(lista->LineaBusqueda(), Qt::Key_Return);
        });
        Pulsa(m.wwDBNavigator3->BotonDe(kNavBuscar));
    }
    EXPECT_EQ(S(t.FieldByName(QStringLiteral("ABREV")).AsString()), S(otra));
    EXPECT_EQ(S(m.wwDBEditNomAula->text()), S(t.FieldByName(QStringLiteral("NOMBRE")).AsString()));
    Salva();
    Relee();
    EXPECT_EQ(S(T(ListaAula[id].NOMBRE)), "Taller de tecnologia");
}

// A teacher's conditions typed in the side panel, then the navigator's Next:
// they stay with that teacher, and the panel shows the next one's.
TEST_F(MandosTecleado, ATeachersConditionsTypedThenNextStayWithThatTeacher)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    VeA(m.wwDBNavigator1, 2);
    const int id = DataMod->TablaProf.FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_TRUE(FormPref);
    auto *memo = FormPref->findChild<QPlainTextEdit *>(QStringLiteral("EditPrefProf"));
    ASSERT_TRUE(memo && memo->isVisible());
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    ASSERT_TRUE(EsperaQue([&] { return EnFoco(memo); }));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("Lx(1,2)"));
    Pulsa(m.wwDBNavigator1->BotonDe(kNavSiguiente));
    EXPECT_NE(DataMod->TablaProf.FieldByName(QStringLiteral("ID")).AsInteger(), id);
    EXPECT_NE(memo->toPlainText(), QStringLiteral("Lx(1,2)"));
    Salva();
    Relee();
    EXPECT_EQ(PrefATexto(ListaProf[id].PREF), "Lx(1,2)");
}

// Delete answered Cancel leaves the text typed in its box; answered OK it
// deletes the record, and the text is in no record, the next one included.
TEST_F(MandosTecleado, DeleteWritesNothingTypedAndCancelledLeavesTheTextInItsBox)
{
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    plat::Tabla &t = DataMod->TablaProf;
    VeA(m.wwDBNavigator1, 2);
    const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    const std::map<Clave, QString> antes = Contenido();

    ASSERT_NO_FATAL_FAILURE(TecleaEnCaja(m.wwDBEditNomProf, QStringLiteral("Nombre que se queda")));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespCancelar);
        Pulsa(m.wwDBNavigator1->BotonDe(kNavBorrar));
    }
    EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), id);
    EXPECT_EQ(S(m.wwDBEditNomProf->text()), "Nombre que se queda") << "still typed";
    EXPECT_TRUE(m.wwDBEditNomProf->hasFocus());

    // Typed on, and deleted.
    QTest::keyClicks(m.wwDBEditNomProf, QStringLiteral(" no"));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("¿Borrar registro actual?"), plat::RespOk);
        ui.PermiteOtras(true); // the entries that name the teacher let it go
        Pulsa(m.wwDBNavigator1->BotonDe(kNavBorrar));
    }
    EXPECT_NE(ListaProf[id].ID, id) << "deleted";
    const int siguiente = t.FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(S(m.wwDBEditNomProf->text()), S(T(ListaProf[siguiente].NOMBRE)))
        << "the box shows the next record";
    EXPECT_FALSE(m.wwDBEditNomProf->Pendiente());
    // The user goes on to the next record and back.
    Pulsa(m.wwDBNavigator1->BotonDe(kNavSiguiente));
    Pulsa(m.wwDBNavigator1->BotonDe(kNavAnterior));
    Salva();
    Relee();
    std::map<Clave, QString> esperado = antes;
    for (auto it = esperado.begin(); it != esperado.end();)
        it = std::get<0>(it->first) == 'P' && std::get<2>(it->first) == id ? esperado.erase(it)
                                                                           : std::next(it);
    ComparaContenido(esperado);
}

// The program's own message boxes take the focus from the box while they
// ask: what the box holds typed is written by neither question of a delete,
// nor kept half in memory when the teacher in use is kept after all.
TEST_F(MandosTecleado, TheDeleteQuestionsOfTheProgramWriteNothingTyped)
{
    TMarcoDatos &m = *MarcoDatos;
    InteraccionQt qt;
    plat::FijaInteraccion(&qt);
    const auto quita = qScopeGuard([] { plat::FijaInteraccion(nullptr); });
    Pulsa(m.TabProfes);
    plat::Tabla &t = DataMod->TablaProf;
    VeA(m.wwDBNavigator1, 2);
    const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    const QString abrev = T(ListaProf[id].ABREV);
    int entradas = 0;
    for (int i = 0; i < NAsig; ++i)
        entradas += ListaAsig[i].ID == i && ListaAsig[i].IdProf == id;
    ASSERT_GT(entradas, 0) << "a teacher with entries: its delete asks twice";
    const std::map<Clave, QString> antes = Contenido();

    ASSERT_NO_FATAL_FAILURE(TecleaEnCaja(m.wwDBEditAbrevProf, QStringLiteral("ZQX")));
    auto pulsa = [](QWidget *caja, QMessageBox::StandardButton b) {
        auto *mb = qobject_cast<QMessageBox *>(caja);
        ASSERT_TRUE(mb);
        ASSERT_TRUE(mb->button(b));
        mb->button(b)->click();
    };
    std::unique_ptr<RespuestaModal> segunda;
    {
        RespuestaModal primera([&](QWidget *caja) {
            EXPECT_TRUE(qobject_cast<QMessageBox *>(caja)->text().contains("Borrar registro"));
            segunda = std::make_unique<RespuestaModal>([&](QWidget *caja2) {
                EXPECT_TRUE(qobject_cast<QMessageBox *>(caja2)->text().contains("Hay asignaturas"));
                pulsa(caja2, QMessageBox::No);
            });
            pulsa(caja, QMessageBox::Ok);
        });
        Pulsa(m.wwDBNavigator1->BotonDe(kNavBorrar));
    }
    segunda.reset();
    EXPECT_EQ(ListaProf[id].ID, id) << "kept";
    EXPECT_EQ(S(T(ListaProf[id].ABREV)), S(abrev)) << "memory as the table";
    EXPECT_EQ(S(t.FieldByName(QStringLiteral("ABREV")).AsString()), S(abrev));
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID == i && ListaAsig[i].IdProf == id) {
            EXPECT_EQ(S(T(ListaAsig[i].PROF)), S(abrev));
        }
    EXPECT_EQ(S(m.wwDBEditAbrevProf->text()), "ZQX") << "still typed";

    // Leaving the box now renames the teacher as typed, in its entries too.
    QTest::keyClick(m.wwDBEditAbrevProf, Qt::Key_Return);
    plat::FijaInteraccion(nullptr);
    Salva();
    Relee();
    std::map<Clave, QString> esperado = antes;
    esperado[{'P', "wwDBEditAbrevProf", id}] = QStringLiteral("ZQX");
    ComparaContenido(esperado);
    int renombradas = 0;
    for (int i = 0; i < NAsig; ++i)
        renombradas += ListaAsig[i].ID == i && T(ListaAsig[i].PROF) == QLatin1String("ZQX");
    EXPECT_EQ(renombradas, entradas);
}

// A cell being typed in a grid that follows a navigator (a teacher's entries,
// a connection's, a department's lines), then the navigator's Next: the
// value is in the row typed into.
TEST_F(MandosTecleado, ACellTypedThenItsNavigatorKeepsTheValueInItsRow)
{
    TMarcoDatos &m = *MarcoDatos;
    const struct
    {
        Pagina *TMarcoDatos::*tab;
        Navegador *TMarcoDatos::*nav;
        RejillaDatos *TMarcoDatos::*rejilla;
        const char *campo, *valor, *otro; // otro: typed where the row holds valor already
        QString (*leido)(int id);
        bool memoria; // the row reaches memory as it is posted (the department lines: as their tab is left)
    } casos[] = {
        {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, &TMarcoDatos::DBGridAsigProf, "NALUM", "23",
         "24", [](int i) { return QString::number(ListaAsig[i].NALUM); }, true},
        {&TMarcoDatos::TabGrupos, &TMarcoDatos::wwDBNavigator2, &TMarcoDatos::DBGridAsigGrup, "EDIFICIO", "G",
         "H", [](int i) { return T(ListaAsig[i].EDIFICIO); }, true},
        {&TMarcoDatos::TabConex, &TMarcoDatos::wwDBNavigatorConex, &TMarcoDatos::DBGridConex, "NALUM", "21",
         "22", [](int i) { return QString::number(ListaAsig[i].NALUM); }, true},
        {&TMarcoDatos::TabDepart, &TMarcoDatos::wwDBNavigator4, &TMarcoDatos::DBGridAsigDepart, "NHORAS", "4",
         "3", [](int i) { return T(ListaAsigDepart[i].NHORAS); }, false},
    };
    struct Hecho
    {
        QString (*leido)(int id);
        int id;
        QString valor;
    };
    std::vector<Hecho> hechos;
    for (const auto &c : casos) {
        SCOPED_TRACE((m.*c.rejilla)->objectName().toStdString());
        Pulsa(m.*c.tab);
        if (c.tab == &TMarcoDatos::TabDepart) {
            QTest::mouseClick(static_cast<QWidget *>(m.BReconstruirDepart), Qt::LeftButton);
            QApplication::processEvents();
        }
        RejillaDatos *g = m.*c.rejilla;
        Navegador *nav = m.*c.nav;
        // A record whose grid shows rows.
        Pulsa(nav->BotonDe(kNavPrimero));
        for (int k = 0; k < 10 && g->Modelo()->rowCount() == 0; ++k)
            Pulsa(nav->BotonDe(kNavSiguiente));
        ASSERT_GT(g->Modelo()->rowCount(), 0);
        ClickFila(g, 0, c.campo);
        const int id = g->TablaDatos()->FieldByName(QStringLiteral("ID")).AsInteger();
        const QString valor = QLatin1String(c.leido(id) == QLatin1String(c.valor) ? c.otro : c.valor);
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = g->window()->focusWidget();
        ASSERT_TRUE(editor && editor != g);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, valor);
        Pulsa(nav->BotonDe(kNavSiguiente));
        EXPECT_FALSE(g->Editando());
        if (c.memoria) {
            EXPECT_EQ(S(c.leido(id)), S(valor));
        }
        hechos.push_back({c.leido, id, valor});
    }
    Salva();
    Relee();
    for (const Hecho &h : hechos)
        EXPECT_EQ(S(h.leido(h.id)), S(h.valor)) << "record " << h.id;
}

// ---------------------------------------------------------------- the main window's commands

// A command of the main window: its tool button clicked, or its menu item,
// and what answers the window it may open.
struct Mando
{
    const char *nombre;
    std::function<void(TMainForm &)> pulsa;
};

void Clic(QWidget *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}
// The command run with every box and modal window it opens answered:
// message boxes by their default, dialogs closed.
void Responde(const std::function<void()> &accion)
{
    InteraccionGuionada ui;
    ui.PermiteOtras(true);
    const AtiendeModales cierra([](QWidget *d) {
        auto *dlg = qobject_cast<QDialog *>(d);
        if (dlg) dlg->reject();
        return dlg != nullptr;
    });
    accion();
    QApplication::processEvents();
}

const Mando kMandos[] = {
    {"SBLayout3", [](TMainForm &w) { Clic(w.SBLayout3); }},
    {"SBLayout1", [](TMainForm &w) { Clic(w.SBLayout1); }},
    {"SBLayout2", [](TMainForm &w) { Clic(w.SBLayout2); }},
    {"SpeedButton9", [](TMainForm &w) { Responde([&] { Clic(w.SpeedButton9); }); }},
    {"SpeedButtonBusca", [](TMainForm &w) { Responde([&] { Clic(w.SpeedButtonBusca); }); }},
    {"SpeedButtonFiltro", [](TMainForm &w) { Responde([&] { Clic(w.SpeedButtonFiltro); }); }},
    {"CBSincro", [](TMainForm &w) { Clic(w.CBSincro); }},
    {"OvcComboSizeFontBox",
     [](TMainForm &w) {
         Clic(w.OvcComboSizeFontBox->lineEdit());
         QTest::keyClick(w.OvcComboSizeFontBox->lineEdit(), Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(w.OvcComboSizeFontBox->lineEdit(), QStringLiteral("11"));
         QTest::keyClick(w.OvcComboSizeFontBox->lineEdit(), Qt::Key_Return);
     }},
    {"OvcFontComboBox",
     [](TMainForm &w) {
         if (QLineEdit *l = w.OvcFontComboBox->lineEdit())
             Clic(l);
         else
             Clic(w.OvcFontComboBox);
     }},
    {"SpeedButtonNuevaSoluc", [](TMainForm &w) { Responde([&] { Clic(w.SpeedButtonNuevaSoluc); }); }},
    {"SpeedButtonSalvar", [](TMainForm &w) { Responde([&] { Clic(w.SpeedButtonSalvar); }); }},
    {"MSoloDatos", [](TMainForm &w) { w.MSoloDatos->trigger(); }},
    {"MSalvarestadoactual", [](TMainForm &w) { Responde([&] { w.MSalvarestadoactual->trigger(); }); }},
    {"MFuente", [](TMainForm &w) { Responde([&] { w.MFuente->trigger(); }); }},
    {"MCopiaSeguridad", [](TMainForm &w) { Responde([&] { w.MCopiaSeguridad->trigger(); }); }},
    {"MParametrosGenerales", [](TMainForm &w) { Responde([&] { w.MParametrosGenerales->trigger(); }); }},
    {"MBuscar", [](TMainForm &w) { Responde([&] { w.MBuscar->trigger(); }); }},
    // Last: the generation request reloads the model from the tables.
    {"MPonerTodas", [](TMainForm &w) { Responde([&] { w.MPonerTodas->trigger(); }); }},
};

// What is being typed, and where.
struct Tecleo
{
    const char *pagina, *control, *campo; // campo: the grid's field, or null for a box
    QString (*leido)(int id);
};
const Tecleo kTecleos[] = {
    {"TabAsig", "DBGridAsig", "NALUM", [](int i) { return QString::number(ListaAsig[i].NALUM); }},
    {"TabNomAsg", "DBGridNomAsg", "NOMBRE", [](int i) { return T(ListaNomAsg[i].NOMBRE); }},
    {"TabProfes", "wwDBEditNomProf", nullptr, [](int i) { return T(ListaProf[i].NOMBRE); }},
};

// Each command of the tool bar and menus with a cell of the entries or of
// the subject names, or a teacher's box, typed and not left: the value ends
// in the record it was typed into, committed by the command or by leaving
// the cell afterwards, never dropped nor put on another record.
TEST_F(MandosTecleado, EveryCommandOfTheMainWindowKeepsWhatIsBeingTyped)
{
    TMarcoDatos &m = *MarcoDatos;
    // The record typed into for each (typing, command), and its value.
    std::map<std::pair<int, int>, QString> valores;
    std::map<std::pair<int, int>, int> ids;
    int n = 0;
    for (int tc = 0; tc < int(std::size(kTecleos)); ++tc) {
        const Tecleo &tec = kTecleos[tc];
        for (int mc = 0; mc < int(std::size(kMandos)); ++mc) {
            const Mando &mando = kMandos[mc];
            SCOPED_TRACE(std::string(tec.control) + ", then " + mando.nombre);
            ++n;
            // Both panels shown, the tab in front.
            Clic(w->SBLayout1);
            auto *tab = m.findChild<Pagina *>(QLatin1String(tec.pagina));
            ASSERT_TRUE(tab);
            if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
            QWidget *control = m.findChild<QWidget *>(QLatin1String(tec.control));
            ASSERT_TRUE(control);
            int id;
            QString valor;
            QPointer<QWidget> editor;
            if (auto *g = qobject_cast<RejillaDatos *>(control)) {
                const int fila = mc % g->Modelo()->rowCount();
                ClickFila(g, fila, tec.campo);
                id = g->TablaDatos()->FieldByName(QStringLiteral("ID")).AsInteger();
                valor = tec.campo == QLatin1String("NALUM") ? QString::number(n % 60 == 0 ? 61 : n % 60 + 5)
                                                            : QStringLiteral("Nombre tecleado %1").arg(n);
                if (tec.leido(id) == valor) valor = QStringLiteral("2");
                QTest::keyClick(g, Qt::Key_F2);
                editor = g->window()->focusWidget();
                ASSERT_TRUE(editor && editor != g);
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, valor);
            } else {
                VeA(m.wwDBNavigator1, mc % DataMod->TablaProf.RecordCount());
                if (!control->isEnabled()) Pulsa(m.wwDBNavigator1->BotonDe(kNavSiguiente));
                id = DataMod->TablaProf.FieldByName(QStringLiteral("ID")).AsInteger();
                valor = QStringLiteral("Profesor tecleado %1").arg(n);
                ASSERT_NO_FATAL_FAILURE(TecleaEnCaja(control, valor));
                editor = control;
            }
            ASSERT_NE(S(tec.leido(id)), S(valor));
            mando.pulsa(*w);
            if (std::string(mando.nombre) == "SBLayout3" && tc == 0)
                GuardaCaptura(w.get(), QStringLiteral("mandos_02_solo_solucion"));
            if (tec.leido(id) != valor) {
                // Not committed: the text is still there, being typed.
                auto *l = qobject_cast<QLineEdit *>(editor.data());
                EXPECT_TRUE(l && l->isVisible() && l->text() == valor)
                    << "dropped: record " << id << " holds " << S(tec.leido(id)) << ", the editor "
                    << (l ? S(l->text()) : std::string("closed"));
            }
            valores[{tc, mc}] = valor;
            ids[{tc, mc}] = id;
            // The windows it opened gone (the find dialog stays until
            // hidden), the main window is the active one again.
            m.OcultaBuscar();
            if (!w->isActiveWindow()) {
                w->activateWindow();
                Activa(w.get());
            }
        }
    }
    Salva();
    Relee();
    // The last value typed into each record.
    std::map<std::pair<int, int>, QString> ultimo;
    for (const auto &[clave, valor] : valores)
        ultimo[{clave.first, ids[clave]}] = valor;
    for (const auto &[clave, valor] : ultimo)
        EXPECT_EQ(S(kTecleos[clave.first].leido(clave.second)), S(valor))
            << kTecleos[clave.first].control << ", record " << clave.second;
}

} // namespace
