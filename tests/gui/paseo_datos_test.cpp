// A new user's walk through the data-entry window on a small school of its
// own: the side panel reached from every tab for a record chosen by the
// navigator, by the arrow keys and in a list filtered by teacher; a box of
// a form typed, then a tool-bar command, then the navigator; the file saved,
// opened again and the same edits once more. Each code and text lands on
// the record the window showed while it was typed, and no other record
// changed: the saved file is read back by the program's reader, field by
// field. Pictures in build/screenshots (paseo_*.png).

#include "app/mainform.h"
#include "core/preferencias.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "engine/cuadros.h"
#include "platform/codepage.h"
#include "ui/editorcampo.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "escuela_propia.h"
#include "panel_lateral.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <functional>
#include <map>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <string>

namespace {

// Six subjects, four teachers, four groups, five rooms and ten entries,
// every grid free.
void MiEscuela()
{
    BorraSolucion(1);
    BorraDatos();
    HaySolucion = 0;
    const char *const nombres[][2] = {{"BIO", "Biología"}, {"MAT", "Matemáticas"},
                                      {"LEN", "Lengua"},   {"EF", "Educación física"},
                                      {"ING", "Inglés"},   {"HIS", "Historia"}};
    NombresAsig(nombres, 0);
    for (const char *p : {"ELENA", "HUGO", "IRIS", "JUAN"}) {
        ProfRec &r = AltaRecurso(ListaProf, NProf, p);
        Pon(r.NOMBRE, (std::string("Profesora ") + p).c_str());
        r.MAXHDIA = 6;
        r.MINHDIA = 1;
        Pon(r.DEPART, "CIENCIAS");
    }
    const char *grupos[][4] = {{"1A", "1", "A", "1º ESO A"},
                               {"1B", "1", "B", "1º ESO B"},
                               {"2A", "2", "A", "2º ESO A"},
                               {"3B", "3", "B", "3º ESO B"}};
    for (const auto &g : grupos) {
        ProfRec &r = AltaRecurso(ListaGrup, NGrup, g[0]);
        Pon(r.NIVEL, "ESO");
        Pon(r.CURSO, g[1]);
        Pon(r.GRUPO, g[2]);
        Pon(r.TURNO, "M");
        Pon(r.DESCRIP, g[3]);
        r.MAXALUM = 30;
    }
    for (const char *a : {"LAB", "A1", "A2", "A3", "GIM"}) {
        ProfRec &r = AltaRecurso(ListaAula, NAula, a);
        Pon(r.NOMBRE, (std::string("Aula ") + a).c_str());
        r.MAXALUM = 30;
    }
    const char *entradas[][4] = {
        {"BIO", "1A", "ELENA", "LAB"}, {"MAT", "1A", "HUGO", "A1"},   {"LEN", "1B", "IRIS", "A2"},
        {"MAT", "3B", "HUGO", "A3"},   {"EF", "2A", "JUAN", "GIM"},   {"ING", "1A", "IRIS", "A1"},
        {"HIS", "2A", "ELENA", "A2"},  {"BIO", "3B", "ELENA", "LAB"}, {"LEN", "2A", "IRIS", "A2"},
        {"MAT", "1B", "HUGO", "A1"},
    };
    for (int i = 0; i < int(std::size(entradas)); ++i) {
        AsigRec &e = *RegAsig(i);
        VaciaEntrada(e);
        e.ID = i;
        Pon(e.ASIG, entradas[i][0]);
        Pon(e.GRUP, entradas[i][1]);
        Pon(e.PROF, entradas[i][2]);
        Pon(e.AULA[0], entradas[i][3]);
        Pon(e.NHORAS, "3");
        Pon(e.SESI, "111");
        e.NALUM = 20;
        e.TIPO = ' ';
    }
    NAsig = int(std::size(entradas));
}

// Every field the walk may reach, of every record, by a key that names the
// record whatever slot it is written to: "P ELENA", "E MAT 1A".
using Contenido = std::map<std::string, std::string>;

std::string Codigos(const char *cuad)
{
    return std::string(cuad, kCeldasCuadro);
}

Contenido Lee()
{
    Contenido c;
    auto S = [](const QString &s) { return s.toStdString(); };
    for (int i = 0; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID == i) c["N " + S(T(ListaNomAsg[i].ABREV))] = S(T(ListaNomAsg[i].NOMBRE));
    const std::pair<char, ProfRec *> listas[] = {{'P', ListaProf}, {'G', ListaGrup}, {'A', ListaAula}};
    for (const auto &[tipo, lista] : listas) {
        const int n = tipo == 'P' ? NProf : tipo == 'G' ? NGrup : NAula;
        for (int i = 0; i < n; ++i) {
            const ProfRec &r = lista[i];
            if (r.ID != i) continue;
            const std::string clave = std::string(1, tipo) + " " + S(T(r.ABREV));
            c[clave + " texto"] = S(tipo == 'G' ? T(r.DESCRIP) : T(r.NOMBRE));
            c[clave + " cuad"] = Codigos(r.CUAD);
            c[clave + " pref"] = PrefATexto(r.PREF);
        }
    }
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID != i) continue;
        const std::string clave = "E " + S(T(e.ASIG)) + " " + S(T(e.GRUP));
        c[clave + " datos"] = S(QStringList({T(e.PROF), T(e.AULA[0]), T(e.NHORAS), QString::number(e.NALUM)})
                                    .join(QLatin1Char('|')));
        c[clave + " cuad"] = Codigos(e.CUAD);
        c[clave + " pref"] = PrefATexto(e.PREF);
    }
    return c;
}

// The differences, one line each, for the failure to print.
std::string Diferencias(const Contenido &esperado, const Contenido &hay)
{
    std::string r;
    for (const auto &[clave, valor] : esperado) {
        const auto h = hay.find(clave);
        if (h == hay.end())
            r += clave + ": lost\n";
        else if (h->second != valor)
            r += clave + ": \"" + h->second + "\", expected \"" + valor + "\"\n";
    }
    for (const auto &[clave, valor] : hay)
        if (!esperado.count(clave)) r += clave + ": not expected\n";
    return r;
}

// A master tab: its page, navigator, abbreviation box, the grid of its
// entries and the side panel's grid and code array of its record.
struct Maestra
{
    char tipo;
    Pagina *TMarcoDatos::*pagina;
    Navegador *TMarcoDatos::*nav;
    EditorCampo *TMarcoDatos::*abrev;
    RejillaDatos *TMarcoDatos::*detalle;
    TablaVirtual *TFormPref::*rejilla;
    char (TFormPref::*codigos)[kCeldasCuadro];
    const char *caja; // the box of its text
};

const Maestra kMaestras[] = {
    {'P', &TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, &TMarcoDatos::wwDBEditAbrevProf,
     &TMarcoDatos::DBGridAsigProf, &TFormPref::gridPrefProf, &TFormPref::PrefProf, "wwDBEditNomProf"},
    {'G', &TMarcoDatos::TabGrupos, &TMarcoDatos::wwDBNavigator2, &TMarcoDatos::wwDBEditAbrevGrup,
     &TMarcoDatos::DBGridAsigGrup, &TFormPref::gridPrefGrup, &TFormPref::PrefGrup, "wwDBEditDescripGrup"},
    {'A', &TMarcoDatos::TabAulas, &TMarcoDatos::wwDBNavigator3, &TMarcoDatos::wwDBEditAbrevAula,
     &TMarcoDatos::DBGridAsigAula, &TFormPref::gridPrefAula, &TFormPref::PrefAula, "wwDBEditNomAula"},
};

class PaseoDatos : public DatosAbiertos
{
protected:
    PaseoDatos() : DatosAbiertos({1400, 900}) {}

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Pequeno, MiEscuela, QStringLiteral("paseo.DAT"));
        archivo_ = ArchivoDatos;
        // Solved, as the user's school is before "Ver solo Solución".
        PonerTodas();
        ASSERT_TRUE(HaySolucion);
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            Clic(w->SpeedButtonSalvar);
        }
        w->activateWindow();
        Activa(w.get());
    }

    // The key where the window has its focus, as the user types.
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { TeclaEnFoco(w.get(), k, m); }
    static void Clic(QWidget *b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The row of a grid whose cells show `asig` and `grup`.
    static int Fila(RejillaDatos *g, const QString &asig, const QString &grup)
    {
        const QStringList a = Columna(g, QStringLiteral("ASIG")), gr = Columna(g, QStringLiteral("GRUP"));
        for (int f = 0; f < a.size(); ++f)
            if (a[f] == asig && gr[f] == grup) return f;
        return -1;
    }
    // The entry on a grid's current row, as the keys name it.
    static std::string Entrada(RejillaDatos *g)
    {
        const int f = g->currentIndex().row();
        return "E " + Columna(g, QStringLiteral("ASIG")).value(f).toStdString() + " " +
               Columna(g, QStringLiteral("GRUP")).value(f).toStdString();
    }
    // A code typed into a free hour of a grid of the side panel; what the
    // record is expected to hold.
    void CodigoEnPanel(TablaVirtual *TFormPref::*rejilla, char (TFormPref::*codigos)[kCeldasCuadro],
                       const std::string &clave, char codigo)
    {
        ASSERT_TRUE(FormPref && (FormPref->*rejilla)->isVisible());
        const char *cuad = FormPref->*codigos;
        const int i = ::CodigoEnPanel(FormPref->*rejilla, cuad, cuad, codigo);
        ASSERT_GE(i, 0);
        std::string &esperado = esperado_[clave + " cuad"];
        ASSERT_EQ(esperado.size(), std::size_t(kCeldasCuadro)) << clave;
        // A code covers the whole hour unless the week has half hours.
        esperado[std::size_t(i)] = codigo;
        if (!MediasHoras) esperado[std::size_t(i) + 1] = codigo;
    }
    // Salvar on the tool bar; the file read back and compared, then opened
    // again as the user opens it.
    void SalvaYComprueba(const char *paso)
    {
        SCOPED_TRACE(paso);
        {
            InteraccionGuionada ui;
            Clic(w->SpeedButtonSalvar);
            EXPECT_FALSE(ui.Pendientes());
        }
        EXPECT_FALSE(DatosModificados) << "saved";
        CompruebaSesionesGuardadas(archivo_);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo_));
        EXPECT_EQ(Diferencias(esperado_, Lee()), "");
        AbreArchivo(archivo_);
        EXPECT_EQ(Diferencias(esperado_, Lee()), "") << "opened again";
    }

    QString archivo_;
    Contenido esperado_;
};

// ---------------------------------------------------------------- the walk

// Twice, the second time on the file saved and opened again: from each
// master tab a code for the record the navigator went to and one for the
// entry the Down key went to; from the entries filtered by teacher, codes
// for an entry reached by the arrow keys and for its group; a form's text
// typed, then "Ver solo Solución" and back, or Salvar, then the navigator.
TEST_F(PaseoDatos, WhatIsTypedLandsOnTheRecordShownFromEveryTabAndAfterAReopen)
{
    esperado_ = Lee();
    ASSERT_EQ(esperado_.count("P HUGO cuad"), 1u);
    ASSERT_EQ(esperado_.count("E MAT 1A cuad"), 1u);
    const char codigos[] = "zxpado";
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta ? "after a save and a reopen" : "the file as opened");
        TMarcoDatos &m = *MarcoDatos;
        int k = vuelta;
        for (const Maestra &t : kMaestras) {
            SCOPED_TRACE(std::string(1, t.tipo));
            Navegador *nav = m.*t.nav;
            RejillaDatos *detalle = m.*t.detalle;
            Pulsa(m.*t.pagina);
            // The record the navigator goes to: the third, or the last.
            Clic(nav->BotonDe(kNavPrimero));
            Clic(nav->BotonDe(vuelta ? kNavUltimo : kNavSiguiente));
            if (!vuelta) Clic(nav->BotonDe(kNavSiguiente));
            const std::string registro = std::string(1, t.tipo) + " " + (m.*t.abrev)->text().toStdString();
            ASSERT_NO_FATAL_FAILURE(CodigoEnPanel(t.rejilla, t.codigos, registro, codigos[k++ % 6]));
            EXPECT_EQ(std::string(1, t.tipo) + " " + (m.*t.abrev)->text().toStdString(), registro)
                << "the form stays on the record";

            // The entry the Down key goes to in the record's list.
            for (int paso = 0; detalle->Modelo()->rowCount() < 2; ++paso) {
                ASSERT_LT(paso, 6);
                Clic(nav->BotonDe(paso ? kNavSiguiente : kNavPrimero));
            }
            ClickFila(detalle, 0, "NALUM");
            Tecla(Qt::Key_Down);
            ASSERT_EQ(detalle->currentIndex().row(), 1);
            const std::string entrada = Entrada(detalle);
            ASSERT_NO_FATAL_FAILURE(
                CodigoEnPanel(&TFormPref::gridPref, &TFormPref::PrefAsig, entrada, codigos[k++ % 6]));
            EXPECT_EQ(Entrada(detalle), entrada) << "the list stays on the entry";
        }

        // The entries filtered by HUGO, the third of them reached by Down.
        Pulsa(m.TabAsig);
        m.CBProfFiltro->setFocus();
        QTest::keyClicks(m.CBProfFiltro->lineEdit(), QStringLiteral("HUGO"));
        QApplication::processEvents();
        RejillaDatos *g = m.DBGridAsig;
        ClickFila(g, 0, "NALUM");
        ASSERT_EQ(Columna(g, QStringLiteral("PROF")), QStringList({"HUGO", "HUGO", "HUGO"}));
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Down);
        const std::string entrada = Entrada(g);
        const QString grupo = Columna(g, QStringLiteral("GRUP")).value(2);
        ASSERT_NO_FATAL_FAILURE(
            CodigoEnPanel(&TFormPref::gridPref, &TFormPref::PrefAsig, entrada, codigos[k++ % 6]));
        ASSERT_NO_FATAL_FAILURE(CodigoEnPanel(&TFormPref::gridPrefGrup, &TFormPref::PrefGrup,
                                              "G " + grupo.toStdString(), codigos[k++ % 6]));
        EXPECT_EQ(Entrada(g), entrada) << "the filtered list stays on the entry";
        if (!vuelta) GuardaCaptura(w.get(), QStringLiteral("paseo_filtro"));
        m.CBProfFiltro->setFocus();
        QTest::keyClick(m.CBProfFiltro->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m.CBProfFiltro->lineEdit(), Qt::Key_Delete);
        ClickFila(g, 0, "NALUM");

        // A form's text typed, a tool-bar command, then the navigator.
        const std::function<void()> mandos[] = {
            [this] {
                Clic(w->SBLayout3);
                Clic(w->SBLayout1);
            },
            [this] {
                InteraccionGuionada ui;
                ui.PermiteOtras(true);
                Clic(w->SpeedButtonSalvar);
            },
        };
        for (const Maestra &t : kMaestras) {
            SCOPED_TRACE(std::string(1, t.tipo) + "'s text");
            Pulsa(m.*t.pagina);
            Navegador *nav = m.*t.nav;
            Clic(nav->BotonDe(kNavPrimero));
            Clic(nav->BotonDe(kNavSiguiente));
            const std::string registro = std::string(1, t.tipo) + " " + (m.*t.abrev)->text().toStdString();
            auto *caja = m.findChild<EditorCampo *>(QLatin1String(t.caja));
            ASSERT_TRUE(caja);
            const QString texto = QStringLiteral("Tecleado %1%2").arg(vuelta).arg(QLatin1Char(t.tipo));
            QTest::mouseClick(caja, Qt::LeftButton);
            ASSERT_TRUE(EsperaQue([caja] { return EnFoco(caja); }));
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caja, texto);
            mandos[k++ % 2]();
            Clic(nav->BotonDe(kNavSiguiente));
            esperado_[registro + " texto"] = texto.toStdString();
            Clic(nav->BotonDe(kNavAnterior));
            EXPECT_EQ(caja->text(), texto) << "back on the record, the box shows it";
        }
        SalvaYComprueba(vuelta ? "second save" : "first save");
    }
}

} // namespace
