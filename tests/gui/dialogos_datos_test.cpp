// The dialogs of the data-entry window over a generated school, as the user
// meets them: each one shown over the school (pictures in build/screenshots),
// and find and replace over a column of the subject entries, whose
// replacements must reach memory and ask to be saved, which take a cell being
// typed first and refuse what the column would refuse typed; the exchange
// dialog's OK, which takes only an exchange the solution window can make;
// and texts with letters the data file cannot hold, refused in the dialogs
// that write them.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/instalacion.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/preferencias.h"
#include "dataentry/datos.h"
#include "dialogs/anadiraulas.h"
#include "dialogs/anadirgrupo.h"
#include "dialogs/anadirprofes.h"
#include "dialogs/buscar.h"
#include "dialogs/color.h"
#include "dialogs/colornomasg.h"
#include "dialogs/intercambiar.h"
#include "dialogs/planti.h"
#include "dialogs/prefer.h"
#include "dialogs/preferasist.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "platform/rutas.h"
#include "ui/combobusqueda.h"
#include "ui/formas.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "guardado_rehusado.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

class DialogosDatos : public DatosAbiertos
{
protected:
    void AbreEscuela(escuela::Perfil perfil)
    {
        ASSERT_NO_FATAL_FAILURE(DatosAbiertos::AbreEscuela(perfil));
        w->PanelSBDatos->show();
        QApplication::processEvents();
    }

    // Salvar, then the file read back by the program's reader. A case that
    // changed what placed sessions repeat (a subject or room replaced in
    // the entries) may hear that some lost their place as the stack is
    // brought in step before the write.
    void SalvaYRelee()
    {
        {
            InteraccionGuionada ui;
            ui.Tolera(QStringLiteral("Se han quitado algunas sesiones"));
            // A replacement may leave data the checks refuse: nothing is
            // rebuilt from them, and the user is told.
            ui.Tolera(kNoReorganizado);
            w->MSalvarDatos->trigger();
            EXPECT_FALSE(ui.Pendientes());
        }
        EXPECT_FALSE(DatosModificados) << "saved";
        const QString archivo = ArchivoDatos;
        CompruebaSesionesSiPasan(archivo);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo));
    }

    // The name of the subject of that abbreviation in memory.
    static QString NombreAsig(const QString &abrev)
    {
        for (int i = 0; i < NNomAsg; ++i)
            if (ListaNomAsg[i].ID == i && T(ListaNomAsg[i].ABREV) == abrev) return T(ListaNomAsg[i].NOMBRE);
        return QStringLiteral("(none)");
    }

    // A click on a button of the find dialog, with what it starts delivered.
    static void PulsaBuscar(QPushButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// "Reemplazar todo" over the teachers of the subject entries: every further
// entry of the teacher takes the new one, in the table and in memory, and the
// data set counts as modified, so that closing asks to save it.
TEST_F(DialogosDatos, ReplaceAllReachesMemoryAndMarksTheDataModified)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    ClickFila(g, 0, "PROF");
    const QStringList profes = Columna(g, "PROF");
    ASSERT_GT(profes.size(), 3);
    const QString buscado = profes[1];
    int cuantos = 0;
    for (int i = 1; i < profes.size(); ++i)
        cuantos += profes[i] == buscado;
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    FormBuscar->CBPalabraCompleta->setChecked(true);
    FormBuscar->TextoBuscar->setText(buscado);
    FormBuscar->TextoReemplazar->setText(QStringLiteral("*"));
    DatosModificados = 0;
    QTest::mouseClick(FormBuscar->BReemplazaTodo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(DatosModificados, 1);
    int enTabla = 0;
    for (const QString &p : Columna(g, "PROF"))
        enTabla += p == QLatin1String("*");
    EXPECT_GE(enTabla, cuantos);
    int enMemoria = 0, quedan = 0;
    const std::string viejo = plat::AAnsi(buscado);
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID == IdVacio) continue;
        const std::string p(e.PROF, strnlen(e.PROF, sizeof e.PROF));
        enMemoria += p == "*";
        quedan += p == viejo;
    }
    EXPECT_EQ(enMemoria, enTabla) << "every replacement reaches the entry's record";
    EXPECT_EQ(quedan, profes[0] == buscado ? 1 : 0);
}

// "Reemplazar todo" in every grid the find dialog works on, forwards and
// backwards: the row under the cursor when it matches and every further
// match in the direction chosen take the replacement, those on the other
// side keep their value; a replacement that moves its row in a sorted grid,
// or takes it out of the rows shown, neither passes a match over nor meets
// one twice. The file saved holds what the grids show.
TEST_F(DialogosDatos, ReplaceAllChangesTheMatchUnderTheCursorAndTheOnesAfterIt)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    struct Caso
    {
        const char *nombre;
        Pagina *TMarcoDatos::*pagina;
        const char *campo;
        bool atras;
        // The values to put in place of the commonest one: the first that
        // differs from it.
        std::vector<const char *> otros;
    };
    auto abreviaturas = [](const char *campo) {
        std::vector<const char *> r;
        static std::vector<std::string> guardadas;
        guardadas.clear();
        const bool asig = std::strcmp(campo, "ASIG") == 0;
        for (int i = 0; i < (asig ? NNomAsg : NAula); ++i)
            if ((asig ? ListaNomAsg[i].ID : ListaAula[i].ID) == i)
                guardadas.emplace_back(asig ? ListaNomAsg[i].ABREV : ListaAula[i].ABREV);
        for (const std::string &g : guardadas)
            r.push_back(g.c_str());
        return r;
    };
    // The grids the find dialog works on (the tabs where "Buscar" is
    // enabled), forwards and backwards.
    const Caso casos[] = {
        {"subject entries, sorted by the column replaced", &TMarcoDatos::TabAsig, "ASIG", false,
         abreviaturas("ASIG")},
        {"subject entries, rooms backwards", &TMarcoDatos::TabAsig, "AULA0", true, {}},
        {"subject names, weights", &TMarcoDatos::TabNomAsg, "POND", false, {"3", "4"}},
        {"teacher pools, levels backwards", &TMarcoDatos::TabAsigProf, "NIVEL", true, {"BAC", "FP"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pulsa(m.*c.pagina);
        RejillaDatos *g = m.GridActual;
        ASSERT_TRUE(g);
        ASSERT_TRUE(w->MBuscar->isEnabled());
        const QStringList antes = Columna(g, QLatin1String(c.campo));
        QString buscado;
        for (const QString &v : antes)
            if (!v.isEmpty() && antes.count(v) > antes.count(buscado)) buscado = v;
        QString otro;
        for (const char *o : c.otros.empty() ? abreviaturas("AULA0") : c.otros)
            if (otro.isEmpty() && QString::fromLatin1(o) != buscado) otro = QString::fromLatin1(o);
        std::vector<int> filas;
        for (int f = 0; f < antes.size(); ++f)
            if (antes[f] == buscado) filas.push_back(f);
        ASSERT_GE(filas.size(), 2u) << buscado.toStdString();
        ASSERT_FALSE(otro.isEmpty());
        // The cursor on the second match met in the direction chosen: one
        // match lies on the other side of it.
        const int cursor = c.atras ? filas[filas.size() - 2] : filas[1];
        ClickFila(g, cursor, c.campo);
        w->MBuscar->trigger();
        ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
        FormBuscar->CBPalabraCompleta->setChecked(true);
        (c.atras ? FormBuscar->RBAtras : FormBuscar->RBAdelante)->setChecked(true);
        FormBuscar->TextoBuscar->setText(buscado);
        FormBuscar->TextoReemplazar->setText(otro);
        {
            InteraccionGuionada ui; // no word: every replacement is taken
            PulsaBuscar(FormBuscar->BReemplazaTodo);
        }
        FormBuscar->RBAdelante->setChecked(true);
        FormBuscar->hide();
        // Every match but the one on the other side of the cursor.
        const QStringList despues = Columna(g, QLatin1String(c.campo));
        const int cambiadas = int(filas.size()) - 1;
        EXPECT_EQ(despues.count(buscado), 1);
        EXPECT_EQ(despues.count(otro), antes.count(otro) + cambiadas);
        // A column the grid is not sorted by keeps its rows in place: the
        // one left is the one on the other side of the cursor.
        if (std::strcmp(c.campo, "ASIG") != 0) {
            EXPECT_EQ(despues.value(c.atras ? filas.back() : filas.front()), buscado);
        }
    }
    SalvaYRelee();
}

// Buscar and Reemplazar start from what the grid holds: a name being typed,
// its cell still open, reaches its row before the search leaves it, and a
// replacement lands on the row with the cell closed. The file saved holds
// both.
TEST_F(DialogosDatos, FindAndReplaceTakeTheCellBeingTypedFirst)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabNomAsg);
    RejillaDatos *g = m.DBGridNomAsg;
    const QStringList abrevs = Columna(g, "ABREV");
    ASSERT_GT(abrevs.size(), 4);
    ClickFila(g, 1, "NOMBRE");
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    Activa(w.get());
    SustituyeEnCelda(g, 1, "NOMBRE", QStringLiteral("Tecleada"));
    FormBuscar->TextoBuscar->setText(QStringLiteral("a"));
    PulsaBuscar(FormBuscar->BBusca);
    EXPECT_GT(g->currentIndex().row(), 1) << "the search went on";
    Activa(w.get());
    SustituyeEnCelda(g, 3, "NOMBRE", QStringLiteral("Tecleada también"));
    FormBuscar->TextoReemplazar->setText(QStringLiteral("Reemplazada"));
    PulsaBuscar(FormBuscar->BReemplazar);
    EXPECT_FALSE(g->Editando()) << "the cell shows the row's value, not a text left in its editor";
    EXPECT_EQ(Columna(g, "NOMBRE")[3], QStringLiteral("Reemplazada"));
    FormBuscar->hide();
    SalvaYRelee();
    EXPECT_EQ(NombreAsig(abrevs[1]), QStringLiteral("Tecleada"));
    EXPECT_EQ(NombreAsig(abrevs[3]), QStringLiteral("Reemplazada"));
}

// A replacement the selected column would refuse typed into its cell (a
// letter in a number, a number out of its range, what its mask or its list
// refuses, a text longer than the field) is refused with a word by
// Reemplazar and by Reemplazar todo, and nothing changes; one it takes is
// written.
TEST_F(DialogosDatos, AReplacementTheColumnWouldRefuseChangesNothing)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    ClickFila(g, 1, "ASIG");
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    FormBuscar->CBPalabraCompleta->setChecked(true);
    struct Caso
    {
        const char *campo, *texto, *dice;
    };
    const Caso casos[] = {
        {"NALUM", "abc", "abc"},                              // a letter in a number
        {"NALUM", "1000", "1000"},                            // beyond its range
        {"NHORAS", "3x", "«3x» no es válido"},                // refused by its mask
        {"TIPO", "Q", "«Q» no es válido"},                    // not one of its list
        {"PROF", "PROFESORLARGO", "«PROFESORLARGO» no cabe"}, // longer than its field
    };
    for (const Caso &c : casos)
        for (QPushButton *b : {FormBuscar->BReemplazar, FormBuscar->BReemplazaTodo}) {
            SCOPED_TRACE(std::string(c.campo) + " " + c.texto + " " + b->objectName().toStdString());
            ClickFila(g, 1, c.campo);
            const QStringList antes = Columna(g, QLatin1String(c.campo));
            FormBuscar->TextoBuscar->setText(antes[2]);
            FormBuscar->TextoReemplazar->setText(QString::fromUtf8(c.texto));
            InteraccionGuionada ui;
            ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
            PulsaBuscar(b);
            EXPECT_FALSE(ui.Pendientes());
            EXPECT_EQ(Columna(g, QLatin1String(c.campo)), antes);
        }
    ClickFila(g, 1, "NALUM");
    FormBuscar->TextoReemplazar->setText(QStringLiteral(" 25"));
    PulsaBuscar(FormBuscar->BReemplazar);
    EXPECT_EQ(Columna(g, "NALUM")[1], QStringLiteral("25"));
    FormBuscar->hide();
}

// Texts with a letter the data file cannot hold, typed into the dialogs the
// data-entry window and its menus open (a cell of their own lists, a box a
// row takes its text from), are refused with the letter named; nothing takes
// them with "?" in its place.
TEST_F(DialogosDatos, LettersTheFileCannotHoldAreRefusedInTheDialogs)
{
    ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), DARTOMEL_SHARE_DIR));
    FijaPlantillaActual(QStringLiteral("general"));
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    auto nombresPlantilla = [] {
        plat::Tabla t(QDir(plat::BuscaArchivo(plat::Une(plat::DirPrograma(), "Plantillas/general"))).path(),
                      "NomAsgpl.dbf");
        t.SetIndexName("N");
        t.Open();
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName("NOMBRE").AsString();
        return r;
    };
    auto profes = [] {
        QStringList r;
        for (int i = 0; i < NProf; ++i)
            if (ListaProf[i].ID == i) r << T(ListaProf[i].ABREV) + QLatin1Char(' ') + T(ListaProf[i].NOMBRE);
        return r;
    };
    auto grupos = [] {
        QStringList r;
        for (int i = 0; i < NGrup; ++i)
            if (ListaGrup[i].ID == i) r << T(ListaGrup[i].ABREV);
        return r;
    };
    struct Caso
    {
        const char *nombre;
        Pagina *TMarcoDatos::*pagina;
        std::function<void()> abre;
        std::function<void(QWidget *)> teclea;
        std::function<QStringList()> lee;
    };
    const Caso casos[] = {
        {"a name of the template editor", &TMarcoDatos::TabNomAsg,
         [this] { w->MConfigurarPlantillas->trigger(); },
         [](QWidget *d) {
             auto *p = qobject_cast<TMarcoPlanti *>(d);
             ASSERT_TRUE(p);
             p->DBGridNomAsgPl->setCurrentIndex(p->DBGridNomAsgPl->Modelo()->index(0, 0));
             TecleaEnCelda(p->DBGridNomAsgPl, "NOMBRE", QStringLiteral("Emő"));
             p->BSalir->click();
         },
         nombresPlantilla},
        {"the abbreviation of Añadir grupo", &TMarcoDatos::TabGrupos, [&m] { m.BAnadirGrupo->click(); },
         [](QWidget *d) {
             auto *a = qobject_cast<TFormAnadirGrupo *>(d);
             ASSERT_TRUE(a);
             a->EdAbrev->setText(QStringLiteral("Ő2Z"));
             a->BCrearGrupo->click();
             a->BSalir->click();
         },
         grupos},
        {"a name in the list of Añadir profesores", &TMarcoDatos::TabProfes,
         [&m] { m.BAnadirProfes->click(); },
         [](QWidget *d) {
             auto *b = qobject_cast<TFormAnadirProfes *>(d);
             ASSERT_TRUE(b);
             b->Grid->setCurrentIndex(b->Grid->Modelo()->index(1, 0));
             TecleaEnCelda(b->Grid, "NOMBRE", QStringLiteral("Emő"));
             b->BOK->click();
         },
         profes},
        {"the name a block of Añadir profesores starts with", &TMarcoDatos::TabProfes,
         [&m] { m.BAnadirProfes->click(); },
         [](QWidget *d) {
             auto *b = qobject_cast<TFormAnadirProfes *>(d);
             ASSERT_TRUE(b);
             b->EdNombreEmpieza->setText(QStringLiteral("Profesor Emő"));
             b->BAnadirBloque->click();
             b->BOK->click();
         },
         profes},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pulsa(m.*c.pagina);
        const QStringList antes = c.lee();
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        {
            RespuestaModal r(c.teclea);
            c.abre();
        }
        QApplication::processEvents();
        bool dicho = false;
        for (const auto &caja : ui.Vistas())
            dicho = dicho || caja.texto.contains(QStringLiteral("«ő»")) ||
                    caja.texto.contains(QStringLiteral("«Ő»"));
        EXPECT_TRUE(dicho) << "the letter is named";
        EXPECT_EQ(c.lee(), antes);
    }
}

// Añadir profesores and Añadir aulas: a listed teacher or room retyped
// under another abbreviation is renamed, as a rename in its tab renames it:
// no second record, its name and slot kept, and the entries and pools that
// named it name it by the new abbreviation, in the file saved too. The row
// "*" of undetermined teachers keeps its abbreviation, with a word.
TEST_F(DialogosDatos, AListedAbbreviationRetypedRenamesItsRecordAndWhatNamesIt)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    ASSERT_GT(NAsigProf, 0) << "the school has teacher pools";
    TMarcoDatos &m = *MarcoDatos;
    struct Caso
    {
        const char *nombre;
        Pagina *TMarcoDatos::*pagina;
        QPushButton *TMarcoDatos::*boton;
        ProfRec *lista;
        std::int32_t *cuenta;
        // The entries and pools that name slot `id` by `abrev`.
        std::function<int(int id, const std::string &abrev)> nombran;
        int id;
        QString nuevo;
    };
    auto entradasProf = [](int id, const std::string &a) {
        int n = 0;
        for (int i = 0; i < NAsig; ++i)
            n += ListaAsig[i].ID != IdVacio && ListaAsig[i].IdProf == id && T(ListaAsig[i].PROF) == a.c_str();
        for (int i = 0; i < NAsigProf; ++i)
            for (int k = 0; k < 10; ++k)
                n += ListaAsigProf[i].ID != IdVacio && ListaAsigProf[i].IdPR[k] == id &&
                     T(ListaAsigProf[i].PR[k]) == a.c_str();
        return n;
    };
    auto entradasAula = [](int id, const std::string &a) {
        int n = 0;
        for (int i = 0; i < NAsig; ++i)
            n += ListaAsig[i].ID != IdVacio && ListaAsig[i].IdAula == id &&
                 T(ListaAsig[i].AULA[0]) == a.c_str();
        return n;
    };
    // A teacher of plain entries that no pool names, a pool's teacher, and
    // a room some entry names.
    int aula = -1, profe = -1;
    for (int i = 0; i < NAsig && aula < 0; ++i)
        if (ListaAsig[i].ID != IdVacio && ListaAsig[i].IdAula >= 0 && ListaAsig[i].IdAula < NAula)
            aula = ListaAsig[i].IdAula;
    for (int i = 0; i < NAsig && profe < 0; ++i) {
        const int p = ListaAsig[i].ID != IdVacio ? ListaAsig[i].IdProf : -1;
        bool enPool = false;
        for (int f = 0; f < NAsigProf; ++f)
            enPool |= std::count(std::begin(ListaAsigProf[f].IdPR), std::end(ListaAsigProf[f].IdPR), p) > 0;
        if (p >= 0 && p < NProf && !enPool) profe = p;
    }
    Caso casos[] = {
        {"a teacher of plain entries", &TMarcoDatos::TabProfes, &TMarcoDatos::BAnadirProfes, ListaProf, &NProf,
         entradasProf, profe, QStringLiteral("XQ")},
        {"a pool's teacher", &TMarcoDatos::TabProfes, &TMarcoDatos::BAnadirProfes, ListaProf, &NProf,
         entradasProf, ListaAsigProf[0].IdPR[0], QStringLiteral("RENOMBRADO")},
        {"a room", &TMarcoDatos::TabAulas, &TMarcoDatos::BAnadirAulas, ListaAula, &NAula, entradasAula, aula,
         QStringLiteral("AULANUEVA")},
    };
    struct Antes
    {
        std::string abrev;
        QString nombre;
        int registros, nombrada;
    };
    std::vector<Antes> antes;
    auto registros = [](const ProfRec *lista, int cuenta) {
        int n = 0;
        for (int i = 0; i < cuenta; ++i)
            n += lista[i].ID == i;
        return n;
    };
    for (Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_GE(c.id, 0);
        const ProfRec &r = c.lista[c.id];
        const Antes a{std::string(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV)), T(r.NOMBRE),
                      registros(c.lista, *c.cuenta),
                      c.nombran(c.id, std::string(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV)))};
        ASSERT_GT(a.nombrada, 0) << "something names it";
        antes.push_back(a);
        Pulsa(m.*c.pagina);
        InteraccionGuionada ui; // no other word
        RespuestaModal rm([&](QWidget *d) {
            auto *b = dynamic_cast<FormaAnadirBloque *>(d);
            ASSERT_TRUE(b);
            Activa(b);
            const QStringList abrevs = Columna(b->Grid, QStringLiteral("ABREV"));
            if (c.lista == ListaProf && abrevs.contains(QStringLiteral("*"))) {
                // The undetermined teacher's row keeps its abbreviation.
                b->Grid->setCurrentIndex(
                    b->Grid->Modelo()->index(int(abrevs.indexOf(QStringLiteral("*"))), 0));
                ui.EsperaCaja(QStringLiteral("La fila «*» reúne"), plat::RespOk);
                TecleaEnCelda(b->Grid, "ABREV", QStringLiteral("OTRO"));
                ASSERT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
                QTest::keyClick(Foco(b->Grid), Qt::Key_Escape);
                EXPECT_EQ(Columna(b->Grid, QStringLiteral("ABREV")), abrevs);
            }
            const int fila = int(abrevs.indexOf(QString::fromStdString(a.abrev)));
            ASSERT_GE(fila, 0);
            b->Grid->setCurrentIndex(b->Grid->Modelo()->index(fila, 0));
            TecleaEnCelda(b->Grid, "ABREV", c.nuevo);
            b->BOK->click();
        });
        (m.*c.boton)->click();
        EXPECT_TRUE(rm.Hecha());
        EXPECT_EQ(T(c.lista[c.id].ABREV), c.nuevo) << "the record itself renamed";
        EXPECT_EQ(c.nombran(c.id, c.nuevo.toStdString()), a.nombrada) << "its entries follow";
    }
    SalvaYRelee();
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        const Caso &c = casos[k];
        SCOPED_TRACE(c.nombre);
        int con = -1, viejo = -1;
        for (int i = 0; i < *c.cuenta; ++i) {
            if (c.lista[i].ID != i) continue;
            if (T(c.lista[i].ABREV) == c.nuevo) con = i;
            if (T(c.lista[i].ABREV) == antes[k].abrev.c_str()) viejo = i;
        }
        ASSERT_GE(con, 0);
        EXPECT_EQ(viejo, -1) << "no record keeps the old abbreviation";
        EXPECT_EQ(T(c.lista[con].NOMBRE), antes[k].nombre);
        EXPECT_EQ(registros(c.lista, *c.cuenta), antes[k].registros) << "no second record";
        EXPECT_EQ(c.nombran(con, c.nuevo.toStdString()), antes[k].nombrada);
        EXPECT_EQ(c.nombran(con, antes[k].abrev), 0);
    }
}

// OK of the exchange dialog takes two bands of one kind (two days, two hours
// of every day, two cells) that differ, and hours of the week only; on the
// teachers' tab, two entries whose six boxes are filled and whose teachers
// differ. Another is told and the dialog stays with what was chosen.
TEST_F(DialogosDatos, TheExchangeDialogTakesOnlyAnExchangeTheSolutionCanMake)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    struct Bandas
    {
        int d1, h1, d2, h2;
        bool vale;
    };
    const Bandas casos[] = {
        {0, 0, 0, 0, false},                      // the whole week with itself
        {1, 0, 0, 3, false},                      // a day with an hour of every day
        {0, 2, 1, 0, false}, {2, 3, 2, 3, false}, // a cell with itself
        {2, 3, 2, 0, false},                      // a cell with a day
        {1, 0, 3, 0, true},  {0, 2, 0, 5, true},  {1, 2, 4, 1, true},
    };
    const QString profe1 = T(ListaProf[1].ABREV), profe2 = T(ListaProf[2].ABREV);
    auto dialogo = [this](const std::function<void(TFormIntercambiar &)> &accion) {
        TFormIntercambiar d(w.get());
        TraduceForm(&d);
        d.RecursosVista = ListaGrup;
        d.RecursoActual = 0;
        RespuestaModal r([&d, &accion](QWidget *) { accion(d); });
        return d.exec();
    };
    for (const Bandas &b : casos) {
        SCOPED_TRACE(testing::Message() << b.d1 << "," << b.h1 << " con " << b.d2 << "," << b.h2);
        InteraccionGuionada ui;
        if (!b.vale) ui.EsperaCaja(QStringLiteral("Las dos bandas deben ser distintas"), plat::RespOk);
        const int r = dialogo([&b](TFormIntercambiar &d) {
            EXPECT_EQ(d.EdHora1->maximum(), NHoras);
            EXPECT_EQ(d.EdHora2->maximum(), NHoras);
            d.EdDia1->setValue(b.d1);
            d.EdHora1->setValue(b.h1);
            d.EdDia2->setValue(b.d2);
            d.EdHora2->setValue(b.h2);
            d.BOKdh->click();
            if (d.isVisible()) {
                EXPECT_EQ(d.EdHora2->value(), b.h2) << "the choice kept";
                d.BCancelardh->click();
            }
        });
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(r, b.vale ? plat::RespOk : plat::RespCancelar);
    }
    const struct
    {
        QString prof2;
        const char *dice;
    } profesores[] = {
        {QString(), "Datos incompletos"}, {profe1, "El profesor es el mismo."}, {profe2, nullptr}};
    for (const auto &c : profesores) {
        SCOPED_TRACE(c.prof2.toStdString());
        InteraccionGuionada ui;
        if (c.dice) ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
        const int r = dialogo([&](TFormIntercambiar &d) {
            d.PageControl->PonPaginaActiva(d.TabTextoLibre);
            const QString asig = T(ListaAsig[0].ASIG), grup = T(ListaAsig[0].GRUP);
            for (ComboBusqueda *a : {d.wwDBLookupComboDlgNomAsg1, d.wwDBLookupComboDlgNomAsg2})
                a->PonTexto(asig);
            for (ComboBusqueda *g : {d.wwDBLookupComboDlgGrupos1, d.wwDBLookupComboDlgGrupos2})
                g->PonTexto(grup);
            d.wwDBLookupComboDlgProfes1->PonTexto(profe1);
            d.wwDBLookupComboDlgProfes2->PonTexto(c.prof2);
            d.BOKProfes->click();
            if (d.isVisible()) d.BCancelarProfes->click();
        });
        EXPECT_FALSE(ui.Pendientes());
        EXPECT_EQ(r, c.dice ? plat::RespCancelar : plat::RespSi);
    }
}

// A teacher's conditions typed into the editor and the navigator's next
// button clicked (which takes no focus): the text reaches the teacher it was
// typed for, and the next teacher shows its own.
TEST_F(DialogosDatos, ATextTypedBeforeTheNavigatorMovesOnReachesItsTeacher)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabProfes);
    // Past the undetermined teacher, which shows no conditions.
    while (FormPref && !FormPref->isVisible() && !DataMod->TablaProf.Eof()) {
        QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    Activa(w.get());
    const std::string primero(FormPref->AbrevProf);
    QTest::mouseClick(FormPref->EditPrefProf->viewport(), Qt::LeftButton);
    FormPref->EditPrefProf->clear();
    QTest::keyClicks(FormPref->EditPrefProf, QStringLiteral("x(0,2)"));
    QTest::mouseClick(m.wwDBNavigator1->BotonDe(kNavSiguiente), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(std::string(FormPref->AbrevProf), primero);
    char codigos[kAnchoPref];
    std::string t("x(0,2)");
    TextoAPref(codigos, t.data());
    int id = -1;
    for (int i = 0; i < NProf; ++i)
        if (ListaProf[i].ID == i &&
            std::string(ListaProf[i].ABREV, strnlen(ListaProf[i].ABREV, 10)) == primero)
            id = i;
    ASSERT_GE(id, 0);
    EXPECT_EQ(QByteArray(ListaProf[id].PREF, kAnchoPref), QByteArray(codigos, kAnchoPref));
    EXPECT_NE(FormPref->EditPrefProf->TextoCRLF(), QStringLiteral("x(0,2)"));
}

// Every dialog over the school, in Spanish, with what it shows filled in.
TEST_F(DialogosDatos, EachDialogOverTheSchool)
{
    AbreEscuela(escuela::Perfil::Escuela);
    TMarcoDatos &m = *MarcoDatos;

    // The preference editor beside a subject entry: its four parts.
    Pulsa(m.TabAsig);
    ClickFila(m.DBGridAsig, 3, "ASIG");
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    EXPECT_TRUE(FormPref->Draw3DAsig2->isVisible());
    EXPECT_TRUE(FormPref->Draw3DProf2->isVisible());
    EXPECT_TRUE(FormPref->Draw3DGrup2->isVisible());
    EXPECT_FALSE(FormPref->LProf->text().isEmpty());
    GuardaCaptura(w.get(), QStringLiteral("escuela_preferencias"));
    Activa(w.get());
    QTest::mouseClick(FormPref->gridPrefProf->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QApplication::processEvents();
    ASSERT_TRUE(FormPref->BAsistente->isEnabled());
    {
        RespuestaModal r([](QWidget *d) {
            auto *a = qobject_cast<TFormPrefAsist *>(d);
            ASSERT_TRUE(a);
            a->BAnadir->click();
            EXPECT_EQ(a->Muestra(), QStringLiteral("x(0,%1)").arg(NHoras));
            GuardaCaptura(a, QStringLiteral("escuela_asistente_preferencias"));
            a->BCancelar->click();
        });
        FormPref->BAsistente->click();
    }

    // The blocks of teachers and of rooms, one block added to each.
    Pulsa(m.TabProfes);
    {
        RespuestaModal r([](QWidget *d) {
            auto *b = qobject_cast<TFormAnadirProfes *>(d);
            ASSERT_TRUE(b);
            const int antes = b->TablaScratch().RecordCount();
            b->BAnadirBloque->click();
            EXPECT_EQ(b->TablaScratch().RecordCount(), antes + 5);
            GuardaCaptura(b, QStringLiteral("escuela_anadir_profesores"));
            b->BCancelar->click();
        });
        m.BAnadirProfes->click();
    }
    Pulsa(m.TabAulas);
    {
        RespuestaModal r([](QWidget *d) {
            auto *b = qobject_cast<TFormAnadirAulas *>(d);
            ASSERT_TRUE(b);
            b->BAnadirBloque->click();
            GuardaCaptura(b, QStringLiteral("escuela_anadir_aulas"));
            b->BCancelar->click();
        });
        m.BAnadirAulas->click();
    }

    // The subject-colour panel and its picker.
    Pulsa(m.TabNomAsg);
    ClickFila(m.DBGridNomAsg, 2, "NOMBRE");
    ASSERT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
    GuardaCaptura(w.get(), QStringLiteral("escuela_color_panel"));
    {
        RespuestaModal r([](QWidget *d) {
            auto *c = qobject_cast<TFormColor *>(d);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Color de la asignatura en el horario"));
            GuardaCaptura(c, QStringLiteral("escuela_color_selector"));
            c->BCancelar->click();
        });
        FormColorNomAsg->BColorAsig->click();
    }

    // Find and replace over the names.
    w->MBuscar->trigger();
    ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
    EXPECT_EQ(FormBuscar->windowTitle(), QStringLiteral("Buscar Nombre"));
    FormBuscar->TextoBuscar->setText(QStringLiteral("mat"));
    GuardaCaptura(FormBuscar, QStringLiteral("escuela_buscar"));
    FormBuscar->hide();

    // The exchange dialog as a group's timetable opens it.
    {
        TFormIntercambiar d(w.get());
        TraduceForm(&d);
        d.RecursosVista = ListaGrup;
        d.RecursoActual = 1;
        RespuestaModal r([](QWidget *x) {
            auto *i = qobject_cast<TFormIntercambiar *>(x);
            ASSERT_TRUE(i);
            EXPECT_EQ(i->wwDBLookupComboDlgGrupos->Texto(),
                      plat::DesdeAnsiCampo(ListaGrup[1].ABREV, sizeof ListaGrup[1].ABREV));
            EXPECT_EQ(i->wwDBLookupComboDlgProfes->Texto(), QStringLiteral("*"));
            EXPECT_EQ(i->EdDia1->maximum(), NDias);
            GuardaCaptura(i, QStringLiteral("escuela_intercambiar_dias"));
            i->PageControl->PonPaginaActiva(i->TabTextoLibre);
            QApplication::processEvents();
            GuardaCaptura(i, QStringLiteral("escuela_intercambiar_profesores"));
            i->BCancelarProfes->click();
        });
        EXPECT_EQ(d.exec(), plat::RespCancelar);
    }
}

} // namespace
