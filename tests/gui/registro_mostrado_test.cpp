// What the user types in the data-entry window reaches the record the window
// showed while it was typed: the side panel of the entries' tab edits the
// entry chosen (and its teacher, group and room), not the first one of the
// list; after a generation run a master tab shows the record it showed
// before, with its own entries; a double click on an error leaves the
// keyboard on the row it names. On the generated small school, by clicks
// and keys, the saved file read back.

#include "app/mainform.h"
#include "core/busquedas.h"
#include "core/error.h"
#include "core/preferencias.h"
#include "core/tablas_datos.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "engine/cuadros.h"
#include "platform/codepage.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/modelotabla.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "guardado_rehusado.h"
#include "support/gui/ventanas.h"

#include <cstring>
#include <map>
#include <QComboBox>
#include <QScrollArea>
#include <QToolButton>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Campo(const char *c, std::size_t ancho)
{
    return std::string(c, strnlen(c, ancho));
}
template <std::size_t N> std::string Campo(const char (&c)[N])
{
    return Campo(c, N);
}

// The codes and the conditions of every record of the four kinds, by kind
// ('s' entries, 'p' teachers, 'g' groups, 'a' rooms) and slot.
struct Condiciones
{
    std::map<std::pair<char, int>, std::string> cuad, pref;

    static Condiciones Lee()
    {
        Condiciones c;
        auto anota = [&c](char tipo, int slot, const char *cuad, const char *pref) {
            c.cuad[{tipo, slot}] = std::string(cuad, kCeldasCuadro);
            c.pref[{tipo, slot}] = PrefATexto(pref);
        };
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID == i) anota('s', i, ListaAsig[i].CUAD, ListaAsig[i].PREF);
        const std::pair<char, ProfRec *> listas[] = {{'p', ListaProf}, {'g', ListaGrup}, {'a', ListaAula}};
        for (const auto &[tipo, lista] : listas) {
            const int n = tipo == 'p' ? NProf : tipo == 'g' ? NGrup : NAula;
            for (int i = 0; i < n; ++i)
                if (lista[i].ID == i) anota(tipo, i, lista[i].CUAD, lista[i].PREF);
        }
        return c;
    }
    // The records whose codes or conditions differ from `antes`.
    std::vector<std::pair<char, int>> Cambiados(const Condiciones &antes) const
    {
        std::vector<std::pair<char, int>> r;
        for (const auto &[clave, valor] : cuad) {
            const auto a = antes.cuad.find(clave);
            if (a == antes.cuad.end() || a->second != valor || antes.pref.at(clave) != pref.at(clave))
                r.push_back(clave);
        }
        return r;
    }
};

class RegistroMostrado : public DatosAbiertos
{
protected:
    RegistroMostrado() : DatosAbiertos({1400, 900}) {}

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuelaEnFrente(escuela::Perfil::Pequeno);
        archivo_ = ArchivoDatos;
    }

    // Each case but the first on the school opened again in a program
    // started anew.
    void CasoNuevo()
    {
        if (primerCaso_) {
            primerCaso_ = false;
            return;
        }
        ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        ASSERT_NO_FATAL_FAILURE(AbreEscuela(escuela::Perfil::Pequeno));
        archivo_ = ArchivoDatos;
    }

    // The key sent where the main window has its focus, as the user types.
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { TeclaEnFoco(w.get(), k, m); }
    // Each key where the focus is when it is typed (the first key of a
    // cell opens its editor).
    void Escribe(const QString &texto) { EscribeEnFoco(w.get(), texto); }
    // A text typed into a cell of the grid's current row by the user: the
    // cell clicked, its editor opened with F2, the text and Enter.
    void TecleaCelda(RejillaDatos *g, const char *campo, const QString &texto)
    {
        ASSERT_NO_FATAL_FAILURE(SustituyeEnCelda(g, g->currentIndex().row(), campo, texto));
        Tecla(Qt::Key_Return);
    }
    // Salvar on the tool bar, as the user saves; the file read back.
    void SalvaYRelee()
    {
        {
            InteraccionGuionada ui;
            // A reference retyped may take sessions from where they were:
            // the timetable saved follows the entries, and the user is told.
            ui.Tolera(QStringLiteral("Se han quitado algunas sesiones"));
            // Errors still listed: the save rebuilds nothing and says so.
            ui.Tolera(kNoReorganizado);
            QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_FALSE(ui.Pendientes());
        }
        EXPECT_EQ(DatosModificados, 0) << "saved to its own file";
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo_));
    }
    // A generation command of the main window, its dialog's Generar and
    // then Salir, as the user runs it.
    void Genera(QAction *orden)
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        RespuestaModal r([](QWidget *d) {
            auto *g = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(g);
            QTest::mouseClick(g->BGenerar, Qt::LeftButton);
            QTest::mouseClick(g->BSalir, Qt::LeftButton);
        });
        orden->trigger();
        EXPECT_TRUE(r.Hecha());
    }
    // The ID of the record a grid shows in a row.
    static int IdFila(RejillaDatos *g, int fila)
    {
        const qlonglong registro = g->Modelo()->index(fila, 0).data(ModeloTabla::RolRegistro).toLongLong();
        plat::Tabla *t = g->TablaDatos();
        return t->Valor(registro, t->FieldByName(QStringLiteral("ID")).Index()).toInt();
    }
    // The value a column of a grid holds most often, the pool's "*"
    // teachers left out, typed into a filter's combo; the list filtered by
    // it, its first row clicked.
    void FiltraPorElMasRepetido(QComboBox *filtro, RejillaDatos *g, const char *campo, QString *valor)
    {
        std::map<QString, int> cuenta;
        for (const QString &texto : Columna(g, QLatin1String(campo)))
            if (!texto.startsWith(QLatin1Char('*'))) ++cuenta[texto];
        QString mas;
        for (const auto &[texto, n] : cuenta)
            if (mas.isEmpty() || n > cuenta[mas]) mas = texto;
        filtro->setFocus();
        QTest::keyClicks(filtro->lineEdit(), mas);
        QApplication::processEvents();
        ClickFila(g, 0, "NALUM");
        ASSERT_TRUE(DataMod->TablaAsig.Filtered());
        *valor = mas;
    }
    static QString TextoFila(RejillaDatos *g, int fila, const char *campo)
    {
        return g->Modelo()
            ->data(g->Modelo()->index(fila, g->ColumnaDeCampo(QLatin1String(campo))))
            .toString();
    }

    QString archivo_;
    bool primerCaso_ = true;
};

// ---------------------------------------------------------------- the entries' side panel

enum class Eleccion { Clic, Flechas, Nueva };

struct ParteTecleada
{
    const char *nombre;
    char tipo;  // the kind of record it edits
    bool texto; // the conditions' box rather than the grid
};

// The entry chosen on the entries' tab (by a click, by the arrow keys, or
// just added), then a click into one part of the side panel and a code or a
// condition typed there: the saved file holds it for that entry or its
// teacher, group or room, and no other record changed, whatever the first
// entry of the list is.
TEST_F(RegistroMostrado, TheEntriesSidePanelEditsTheEntryChosen)
{
    const ParteTecleada partes[] = {{"gridPref", 's', false},
                                    {"gridPrefProf", 'p', false},
                                    {"gridPrefGrup", 'g', false},
                                    {"gridPrefAula", 'a', false},
                                    {"EditPrefProf", 'p', true}};
    const std::pair<Eleccion, const char *> elecciones[] = {{Eleccion::Clic, "chosen by a click"},
                                                            {Eleccion::Flechas, "reached by the arrow keys"},
                                                            {Eleccion::Nueva, "just added"}};
    for (const auto &[eleccion, como] : elecciones)
        for (const ParteTecleada &parte : partes) {
            SCOPED_TRACE(std::string(parte.nombre) + ", the entry " + como);
            ASSERT_NO_FATAL_FAILURE(CasoNuevo());
            TMarcoDatos &m = *MarcoDatos;
            Pulsa(m.TabAsig);
            RejillaDatos *g = m.DBGridAsig;
            ASSERT_GT(g->Modelo()->rowCount(), 3);
            // The first entry of the list, and one whose teacher, group and
            // room all differ from its.
            const int primeraId = IdFila(g, 0);
            auto distinta = [&](int fila) {
                for (const char *c : {"ASIG", "PROF", "GRUP", "AULA0"})
                    if (TextoFila(g, fila, c) == TextoFila(g, 0, c) || TextoFila(g, fila, c).isEmpty() ||
                        TextoFila(g, fila, c).startsWith(QLatin1Char('*')))
                        return false;
                return true;
            };
            int fila = 2;
            while (fila < g->Modelo()->rowCount() && !distinta(fila))
                ++fila;
            ASSERT_LT(fila, g->Modelo()->rowCount());
            const QString asig = TextoFila(g, fila, "ASIG"), prof = TextoFila(g, fila, "PROF"),
                          grup = TextoFila(g, fila, "GRUP"), aula = TextoFila(g, fila, "AULA0");
            int elegida = IdFila(g, fila);
            const Condiciones antes = Condiciones::Lee();

            switch (eleccion) {
            case Eleccion::Clic:
                ClickFila(g, fila, "NALUM");
                break;
            case Eleccion::Flechas:
                ClickFila(g, 0, "NALUM");
                for (int k = 0; k < fila; ++k)
                    Tecla(Qt::Key_Down);
                break;
            case Eleccion::Nueva: {
                // A new line under the first, typed with the chosen entry's
                // teacher, group and room.
                ClickFila(g, 0, "NALUM");
                const int filas = g->Modelo()->rowCount();
                Tecla(Qt::Key_Insert);
                ASSERT_EQ(g->Modelo()->rowCount(), filas + 1);
                TecleaCelda(g, "ASIG", asig);
                TecleaCelda(g, "GRUP", grup);
                TecleaCelda(g, "PROF", prof);
                TecleaCelda(g, "AULA0", aula);
                TecleaCelda(g, "NHORAS", QStringLiteral("2"));
                elegida = DataMod->TablaAsig.FieldByName(QStringLiteral("ID")).AsInteger();
                ASSERT_NE(elegida, primeraId);
                break;
            }
            }
            ASSERT_EQ(DataMod->TablaAsig.FieldByName(QStringLiteral("ID")).AsInteger(), elegida);
            ASSERT_TRUE(FormPref && FormPref->isVisible());
            EXPECT_EQ(QLatin1String(FormPref->AbrevProf), prof);
            // A new line is an entry once it is written: at the latest when
            // the user turns to the panel.
            if (eleccion != Eleccion::Nueva) {
                EXPECT_EQ(FormPref->AsigActual, RegAsig(elegida));
            }

            // The slot typed into: the first hour of a day that no condition
            // of the part covers (a covered slot keeps the condition's code).
            const char *pref = parte.tipo == 's'   ? FormPref->PrefAsig
                               : parte.tipo == 'p' ? FormPref->PrefProf
                               : parte.tipo == 'g' ? FormPref->PrefGrup
                                                   : FormPref->PrefAula;
            int dia = 0;
            while (dia < NDias && pref[IndiceCelda(dia, 0, 0)] != '.')
                ++dia;
            ASSERT_LT(dia, NDias);
            const int celda = IndiceCelda(dia, 0, 0);
            const std::string condicion = "x(2,3)";
            char codigos[kAnchoPref];
            std::string leida = condicion;
            TextoAPref(codigos, leida.data());

            if (parte.texto) {
                Memo *caja = FormPref->findChild<Memo *>(QLatin1String(parte.nombre));
                ASSERT_TRUE(caja);
                FormPref->ScrollBox1->ensureWidgetVisible(caja);
                QTest::mouseClick(caja->viewport(), Qt::LeftButton);
                QApplication::processEvents();
                Tecla(Qt::Key_A, Qt::ControlModifier);
                Escribe(QString::fromStdString(condicion));
            } else {
                TablaVirtual *rejilla = FormPref->findChild<TablaVirtual *>(QLatin1String(parte.nombre));
                ASSERT_TRUE(rejilla);
                FormPref->ScrollBox1->ensureWidgetVisible(rejilla);
                const QRect r = rejilla->RectCelda(FormPref->ColumnaMostrada(2 * dia + 1), 1);
                ASSERT_FALSE(r.isEmpty());
                QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, r.center());
                QApplication::processEvents();
                ASSERT_EQ(w->focusWidget(), rejilla);
                Tecla(Qt::Key_Z);
            }
            // Nothing moved under the user.
            EXPECT_EQ(FormPref->AsigActual, RegAsig(elegida));
            EXPECT_EQ(DataMod->TablaAsig.FieldByName(QStringLiteral("ID")).AsInteger(), elegida);
            EXPECT_EQ(IdFila(g, g->currentIndex().row()), elegida);
            EXPECT_EQ(QLatin1String(FormPref->AbrevProf), prof);
            Asienta();
            GuardaCaptura(w.get(), QStringLiteral("registro_panel_asig"));

            SalvaYRelee();
            const int idProf = BuscaAbrevEn(ListaProf, plat::AAnsi(prof).c_str()),
                      idGrup = BuscaAbrevEn(ListaGrup, plat::AAnsi(grup).c_str()),
                      idAula = BuscaAbrevEn(ListaAula, plat::AAnsi(aula).c_str());
            ASSERT_LT(idProf, IdVarios);
            ASSERT_LT(idGrup, IdVarios);
            ASSERT_LT(idAula, IdVarios);
            const int slot = parte.tipo == 's'   ? elegida
                             : parte.tipo == 'p' ? idProf
                             : parte.tipo == 'g' ? idGrup
                                                 : idAula;
            const Condiciones despues = Condiciones::Lee();
            std::vector<std::pair<char, int>> esperados{{parte.tipo, slot}};
            // A new entry is a record of its own, typed with no conditions.
            if (eleccion == Eleccion::Nueva && parte.tipo != 's')
                esperados.insert(esperados.begin(), {'s', elegida});
            std::vector<std::pair<char, int>> cambiados = despues.Cambiados(antes);
            std::sort(esperados.begin(), esperados.end());
            EXPECT_EQ(cambiados, esperados);
            if (parte.texto) {
                EXPECT_EQ(despues.pref.at({parte.tipo, slot}), PrefATexto(codigos));
            } else {
                EXPECT_EQ(despues.cuad.at({parte.tipo, slot})[std::size_t(celda)], 'z');
            }
            if (eleccion == Eleccion::Nueva) {
                ASSERT_LT(elegida, NAsig);
                EXPECT_EQ(Campo(ListaAsig[elegida].ASIG), plat::AAnsi(asig));
                EXPECT_EQ(Campo(ListaAsig[elegida].PROF), plat::AAnsi(prof));
                EXPECT_EQ(ListaAsig[elegida].NHORAS[0], '2');
            }
        }
}

// An entry's teacher, group or room retyped
struct Retecleo
{
    const char *campo; // the entry's column
    char tipo;         // the kind of record it names
    const char *rejilla, *caja;
    bool filtrada; // the list filtered by a group, the row reached with Down
};

// The teacher, group or room of an entry retyped in its cell and not left
// with Return, then a click straight into that record's grid of the side
// panel: the cell is committed by the click, and the code and the condition
// typed there land on the record the row names now, not on the one it named.
TEST_F(RegistroMostrado, AReferenceRetypedThenAClickIntoTheSidePanelEditsTheNewRecord)
{
    const Retecleo casos[] = {
        {"PROF", 'p', "gridPrefProf", "EditPrefProf", false},
        {"GRUP", 'g', "gridPrefGrup", "EditPrefGrup", false},
        {"AULA0", 'a', "gridPrefAula", "EditPrefAula", false},
        {"PROF", 'p', "gridPrefProf", "EditPrefProf", true},
        {"AULA0", 'a', "gridPrefAula", "EditPrefAula", true},
    };
    for (const Retecleo &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + (c.filtrada ? ", the list filtered by a group" : ""));
        ASSERT_NO_FATAL_FAILURE(CasoNuevo());
        TMarcoDatos &m = *MarcoDatos;
        Pulsa(m.TabAsig);
        RejillaDatos *g = m.DBGridAsig;
        int fila = 2;
        if (c.filtrada) {
            // The group with the most entries, typed into the filter.
            QString grupo;
            ASSERT_NO_FATAL_FAILURE(FiltraPorElMasRepetido(m.CBGrupFiltro, g, "GRUP", &grupo));
            ASSERT_GT(g->Modelo()->rowCount(), 1);
            ASSERT_EQ(Columna(g, QStringLiteral("GRUP")).count(grupo), g->Modelo()->rowCount());
            Tecla(Qt::Key_Down);
            fila = 1;
        } else {
            ClickFila(g, fila, "NALUM");
        }
        ASSERT_EQ(g->currentIndex().row(), fila);
        const int entrada = IdFila(g, fila);
        const QString antes = TextoFila(g, fila, c.campo);
        ProfRec *lista = c.tipo == 'p' ? ListaProf : c.tipo == 'g' ? ListaGrup : ListaAula;
        const int cuantos = c.tipo == 'p' ? NProf : c.tipo == 'g' ? NGrup : NAula;
        const int anterior = BuscaAbrevEn(lista, plat::AAnsi(antes).c_str());
        ASSERT_LT(anterior, IdVarios) << qPrintable(antes);
        // Another record of the kind, with no conditions of its own, so
        // that its first slot takes the code typed.
        const int celda = IndiceCelda(0, 0, 0);
        int nuevo = 0;
        while (nuevo < cuantos &&
               (nuevo == anterior || lista[nuevo].ID != nuevo || Campo(lista[nuevo].ABREV) == "*" ||
                !PrefATexto(lista[nuevo].PREF).empty() || lista[nuevo].CUAD[celda] == 'z'))
            ++nuevo;
        ASSERT_LT(nuevo, cuantos);
        const QString otro = plat::DesdeAnsi(Campo(lista[nuevo].ABREV));
        const Condiciones condiciones = Condiciones::Lee();

        // The cell retyped, and left by no key.
        ClickFila(g, fila, c.campo);
        Tecla(Qt::Key_F2);
        ASSERT_TRUE(g->Editando());
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Tecla(Qt::Key_Delete);
        Escribe(otro);
        ASSERT_TRUE(g->Editando());

        TablaVirtual *rejilla = FormPref->findChild<TablaVirtual *>(QLatin1String(c.rejilla));
        ASSERT_TRUE(rejilla);
        FormPref->ScrollBox1->ensureWidgetVisible(rejilla);
        const QRect r = rejilla->RectCelda(FormPref->ColumnaMostrada(1), 1);
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        ASSERT_EQ(w->focusWidget(), rejilla);
        const char *panel = c.tipo == 'p'   ? FormPref->AbrevProf
                            : c.tipo == 'g' ? FormPref->AbrevGrup
                                            : FormPref->AbrevAula;
        EXPECT_EQ(std::string(panel), plat::AAnsi(otro)) << "the panel shows the record the row names";
        Tecla(Qt::Key_Z);
        // A condition typed into the record's text box, the second click.
        Memo *caja = FormPref->findChild<Memo *>(QLatin1String(c.caja));
        ASSERT_TRUE(caja);
        FormPref->ScrollBox1->ensureWidgetVisible(caja);
        QTest::mouseClick(caja->viewport(), Qt::LeftButton);
        QApplication::processEvents();
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Escribe(QStringLiteral("x(2,3)"));
        EXPECT_EQ(IdFila(g, g->currentIndex().row()), entrada) << "the list stays on the entry";
        Asienta();
        GuardaCaptura(w.get(), QStringLiteral("registro_retecleo_panel"));

        SalvaYRelee();
        ASSERT_LT(entrada, NAsig);
        const AsigRec &e = ListaAsig[entrada];
        EXPECT_EQ(Campo(c.tipo == 'p' ? e.PROF : c.tipo == 'g' ? e.GRUP : e.AULA[0], 11), plat::AAnsi(otro));
        const std::vector<std::pair<char, int>> esperados{{c.tipo, nuevo}};
        EXPECT_EQ(Condiciones::Lee().Cambiados(condiciones), esperados);
        EXPECT_EQ(lista[nuevo].CUAD[celda], 'z');
        std::string condicion = "x(2,3)";
        char codigos[kAnchoPref];
        TextoAPref(codigos, condicion.data());
        EXPECT_EQ(PrefATexto(lista[nuevo].PREF), PrefATexto(codigos));
    }
}

// ---------------------------------------------------------------- a master tab after a run

struct TabMaestra
{
    const char *pagina, *navegador, *abreviatura, *detalle, *campo;
};

// A teacher, group or room chosen on its tab, then Generar > Poner >
// Sesiones no colocadas (or Todas las sesiones) run and left with Salir: the
// tab shows the record it showed, its grid lists that record's entries, and
// a number typed into the grid's first row lands on that entry.
TEST_F(RegistroMostrado, AMasterTabShowsItsRecordAndItsEntriesAfterARun)
{
    const TabMaestra tabs[] = {
        {"TabGrupos", "wwDBNavigator2", "wwDBEditAbrevGrup", "DBGridAsigGrup", "GRUP"},
        {"TabProfes", "wwDBNavigator1", "wwDBEditAbrevProf", "DBGridAsigProf", "PROF"},
        {"TabAulas", "wwDBNavigator3", "wwDBEditAbrevAula", "DBGridAsigAula", "AULA0"},
    };
    const std::pair<QAction * TMainForm::*, const char *> ordenes[] = {
        {&TMainForm::MPonerNoColocadas, "Sesiones no colocadas"},
        {&TMainForm::MPonerTodas, "Todas las sesiones"}};
    for (const TabMaestra &tab : tabs)
        for (const auto &[orden, nombre] : ordenes) {
            SCOPED_TRACE(std::string(tab.pagina) + ", then Poner > " + nombre);
            ASSERT_NO_FATAL_FAILURE(CasoNuevo());
            TMarcoDatos &m = *MarcoDatos;
            auto *pagina = m.findChild<Pagina *>(QLatin1String(tab.pagina));
            auto *nav = m.findChild<Navegador *>(QLatin1String(tab.navegador));
            auto *abrev = m.findChild<EditorCampo *>(QLatin1String(tab.abreviatura));
            auto *detalle = m.findChild<RejillaDatos *>(QLatin1String(tab.detalle));
            ASSERT_TRUE(pagina && nav && abrev && detalle);
            Pulsa(pagina);
            // A record in the middle of the list, with entries of its own.
            QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
            for (int k = 0; k < 3 || detalle->Modelo()->rowCount() == 0; ++k) {
                ASSERT_LT(k, 20);
                QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
            }
            QApplication::processEvents();
            const QString elegido = abrev->text();
            ASSERT_FALSE(elegido.isEmpty());
            ASSERT_NE(elegido, QStringLiteral("*"));
            auto propias = [&] {
                QStringList r = Columna(detalle, QLatin1String(tab.campo));
                r.removeAll(elegido);
                return r;
            };
            ASSERT_TRUE(propias().isEmpty());
            const int filas = detalle->Modelo()->rowCount();

            ASSERT_NO_FATAL_FAILURE(Genera(w.get()->*orden));
            QApplication::processEvents();
            EXPECT_EQ(m.PageControl->PaginaActiva(), pagina);
            EXPECT_EQ(abrev->text(), elegido);
            EXPECT_EQ(detalle->Modelo()->rowCount(), filas);
            EXPECT_TRUE(propias().isEmpty()) << qPrintable(propias().join(QLatin1Char(',')));
            // The side panel shows the record's conditions.
            ASSERT_TRUE(FormPref && FormPref->isVisible());
            const char *panel = tab.campo[0] == 'G'   ? FormPref->AbrevGrup
                                : tab.campo[0] == 'P' ? FormPref->AbrevProf
                                                      : FormPref->AbrevAula;
            EXPECT_EQ(plat::DesdeAnsi(panel), elegido);
            Asienta();
            GuardaCaptura(w.get(), QStringLiteral("registro_tras_generar"));

            // A number typed into the first entry of the list.
            ASSERT_GT(detalle->Modelo()->rowCount(), 0);
            ClickFila(detalle, 0, "NALUM");
            const int entrada = IdFila(detalle, 0);
            TecleaCelda(detalle, "NALUM", QStringLiteral("37"));
            // The list follows the navigator to the next record.
            QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
            QApplication::processEvents();
            const QString siguiente = abrev->text();
            EXPECT_NE(siguiente, elegido);
            QStringList otras = Columna(detalle, QLatin1String(tab.campo));
            otras.removeAll(siguiente);
            EXPECT_TRUE(otras.isEmpty()) << qPrintable(otras.join(QLatin1Char(',')));
            EXPECT_EQ(plat::DesdeAnsi(panel), siguiente);
            SalvaYRelee();
            ASSERT_LT(entrada, NAsig);
            EXPECT_EQ(ListaAsig[entrada].NALUM, 37);
            const char *texto = std::string_view(tab.campo) == "GRUP"   ? ListaAsig[entrada].GRUP
                                : std::string_view(tab.campo) == "PROF" ? ListaAsig[entrada].PROF
                                                                        : ListaAsig[entrada].AULA[0];
            EXPECT_EQ(Campo(texto, 11), plat::AAnsi(elegido));
        }
}

struct EntradaElegida
{
    const char *pagina, *navegador, *detalle;
    int enesima; // the entry chosen in the list, from 1
};

// An entry chosen in the list of a teacher, a group or a room, or in the
// entries filtered by a teacher, then Generar > Poner > Todas las sesiones:
// the list shows the same entry chosen after the run, and so does the side
// panel, and a number typed there lands on it.
TEST_F(RegistroMostrado, TheEntryChosenUnderAMasterOrAFilterIsChosenAfterARun)
{
    const EntradaElegida casos[] = {
        {"TabProfes", "wwDBNavigator1", "DBGridAsigProf", 4},
        {"TabGrupos", "wwDBNavigator2", "DBGridAsigGrup", 6},
        {"TabAulas", "wwDBNavigator3", "DBGridAsigAula", 3},
        {"TabAsig", nullptr, "DBGridAsig", 3},
    };
    for (const EntradaElegida &c : casos) {
        SCOPED_TRACE(std::string(c.pagina) + ", entry " + std::to_string(c.enesima));
        ASSERT_NO_FATAL_FAILURE(CasoNuevo());
        TMarcoDatos &m = *MarcoDatos;
        auto *pagina = m.findChild<Pagina *>(QLatin1String(c.pagina));
        auto *detalle = m.findChild<RejillaDatos *>(QLatin1String(c.detalle));
        ASSERT_TRUE(pagina && detalle);
        Pulsa(pagina);
        if (c.navegador) {
            // A record of its own with entries enough.
            auto *nav = m.findChild<Navegador *>(QLatin1String(c.navegador));
            ASSERT_TRUE(nav);
            QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
            for (int k = 0; detalle->Modelo()->rowCount() < c.enesima + 1 ||
                            DataMod->TablaAsigEstruct.Filter().contains(QLatin1String("'*'")) ||
                            DataMod->TablaAsigEstruct.Filter().contains(QLatin1String("29998"));
                 ++k) {
                ASSERT_LT(k, 40);
                QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
                QApplication::processEvents();
            }
        } else {
            // The entries of the teacher with the most of them.
            QString prof;
            ASSERT_NO_FATAL_FAILURE(FiltraPorElMasRepetido(m.CBProfFiltro, detalle, "PROF", &prof));
            ASSERT_GT(detalle->Modelo()->rowCount(), c.enesima);
        }
        const int fila = c.enesima - 1;
        ClickFila(detalle, fila, "NALUM");
        const int elegida = IdFila(detalle, fila);
        ASSERT_NE(elegida, IdFila(detalle, 0));
        ASSERT_TRUE(FormPref && FormPref->isVisible());
        ASSERT_EQ(FormPref->AsigActual, RegAsig(elegida));
        const int filas = detalle->Modelo()->rowCount();

        ASSERT_NO_FATAL_FAILURE(Genera(w->MPonerTodas));
        QApplication::processEvents();
        EXPECT_EQ(m.PageControl->PaginaActiva(), pagina);
        EXPECT_EQ(detalle->Modelo()->rowCount(), filas);
        EXPECT_EQ(IdFila(detalle, detalle->currentIndex().row()), elegida);
        ASSERT_TRUE(FormPref && FormPref->isVisible());
        EXPECT_EQ(FormPref->AsigActual, RegAsig(elegida)) << "the side panel shows the entry chosen";
        Asienta();
        GuardaCaptura(w.get(), QStringLiteral("registro_entrada_tras_generar"));

        // A number typed where the list stands lands on that entry.
        TecleaCelda(detalle, "NALUM", QStringLiteral("41"));
        SalvaYRelee();
        ASSERT_LT(elegida, NAsig);
        EXPECT_EQ(ListaAsig[elegida].NALUM, 41);
    }
}

// The same from the entries of a teacher or a group: the entry chosen in its
// list stays chosen when the side panel is clicked, and the code typed into
// the panel's entry grid lands on it.
TEST_F(RegistroMostrado, AnEntryChosenUnderItsMasterKeepsTheSidePanel)
{
    const TabMaestra tabs[] = {
        {"TabGrupos", "wwDBNavigator2", "wwDBEditAbrevGrup", "DBGridAsigGrup", "GRUP"},
        {"TabProfes", "wwDBNavigator1", "wwDBEditAbrevProf", "DBGridAsigProf", "PROF"},
    };
    for (const TabMaestra &tab : tabs) {
        SCOPED_TRACE(tab.pagina);
        ASSERT_NO_FATAL_FAILURE(CasoNuevo());
        TMarcoDatos &m = *MarcoDatos;
        auto *pagina = m.findChild<Pagina *>(QLatin1String(tab.pagina));
        auto *nav = m.findChild<Navegador *>(QLatin1String(tab.navegador));
        auto *detalle = m.findChild<RejillaDatos *>(QLatin1String(tab.detalle));
        auto *abrev = m.findChild<EditorCampo *>(QLatin1String(tab.abreviatura));
        ASSERT_TRUE(pagina && nav && detalle && abrev);
        Pulsa(pagina);
        // A teacher or group of its own (not the undetermined teacher) with
        // three entries or more.
        QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
        for (int k = 0; detalle->Modelo()->rowCount() < 3 || abrev->text() == QLatin1String("*"); ++k) {
            ASSERT_LT(k, 20);
            QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
        }
        QApplication::processEvents();
        const int fila = detalle->Modelo()->rowCount() - 1;
        ClickFila(detalle, fila, "NALUM");
        const int elegida = IdFila(detalle, fila);
        ASSERT_NE(elegida, IdFila(detalle, 0));
        ASSERT_TRUE(FormPref && FormPref->isVisible());
        ASSERT_EQ(FormPref->AsigActual, RegAsig(elegida));
        int dia = 0;
        while (dia < NDias && FormPref->PrefAsig[IndiceCelda(dia, 0, 0)] != '.')
            ++dia;
        ASSERT_LT(dia, NDias);
        const Condiciones antes = Condiciones::Lee();

        TablaVirtual *rejilla = FormPref->gridPref;
        FormPref->ScrollBox1->ensureWidgetVisible(rejilla);
        const QRect r = rejilla->RectCelda(FormPref->ColumnaMostrada(2 * dia + 1), 1);
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        Tecla(Qt::Key_Z);
        EXPECT_EQ(IdFila(detalle, detalle->currentIndex().row()), elegida) << "the list stays on the entry";
        EXPECT_EQ(FormPref->AsigActual, RegAsig(elegida));

        SalvaYRelee();
        const std::vector<std::pair<char, int>> esperados{{'s', elegida}};
        EXPECT_EQ(Condiciones::Lee().Cambiados(antes), esperados);
        EXPECT_EQ(ListaAsig[elegida].CUAD[IndiceCelda(dia, 0, 0)], 'z');
    }
}

// ---------------------------------------------------------------- the error pane

struct ErrorTecleado
{
    const char *tabla, *texto; // the pane's row: its table and how its text starts
    const char *pagina, *foco; // where the keyboard goes
    const char *arreglo;       // what the user types there, then Enter
};

// A double click on an error row, then the fix typed at once: it lands in
// the record the row names (a subject name's weight, an entry's group, a
// teacher's abbreviation), the file read back.
TEST_F(RegistroMostrado, TheFixTypedAfterADoubleClickOnAnErrorLandsInItsRecord)
{
    const ErrorTecleado casos[] = {
        {kTablaNomAsg, "Ponderaci", "TabNomAsg", "DBGridNomAsg", "3"},
        {kTablaAsig, "Grupo desconocido", "TabAsig", "DBGridAsig", nullptr},
        {kTablaProfes, "Abreviatura repetida", "TabProfes", "wwDBEditAbrevProf", "NUEVO"},
    };
    const int nombre = 3, entrada = 5, profesor = 4;
    auto estropea = [&] {
        ListaNomAsg[nombre].POND = 9;
        plat::CopiaAnsiCampo(ListaAsig[entrada].GRUP, 11, std::string_view("ZZ9"));
        std::memcpy(ListaProf[profesor].ABREV, ListaProf[profesor + 1].ABREV, 11);
    };
    bool primera = true;
    for (const ErrorTecleado &c : casos) {
        SCOPED_TRACE(c.tabla);
        if (!primera) {
            ASSERT_NO_FATAL_FAILURE(NuevoPrograma());
        }
        primera = false;
        ASSERT_NO_FATAL_FAILURE(DatosAbiertos::AbreEscuela(escuela::Perfil::Pequeno, estropea));
        archivo_ = ArchivoDatos;
        TMarcoDatos &m = *MarcoDatos;
        // The group the entry should have had: the one of another entry.
        const std::string grupo = Campo(ListaAsig[entrada + 1].GRUP);
        const std::string repetida = Campo(ListaProf[profesor].ABREV);
        EXPECT_NE(m.CompruebaDatos(), 0);
        QApplication::processEvents();

        // The pane's row, clicked and double-clicked.
        RejillaDatos *errores = m.gridErrores;
        int fila = 0;
        plat::Tabla &e = DataMod->TablaErrores;
        for (e.First(); !e.Eof(); e.Next(), ++fila)
            if (e.FieldByName("TABLA").AsString() == QLatin1String(c.tabla) &&
                e.FieldByName("LINEA").AsInteger() >= 0 &&
                e.FieldByName("TEXTO").AsString().startsWith(QString::fromUtf8(c.texto)))
                break;
        ASSERT_FALSE(e.Eof());
        const QModelIndex i =
            errores->Modelo()->index(fila, errores->ColumnaDeCampo(QStringLiteral("TEXTO")));
        errores->scrollTo(i);
        QTest::mouseClick(errores->viewport(), Qt::LeftButton, {}, errores->visualRect(i).center());
        QTest::mouseDClick(errores->viewport(), Qt::LeftButton, {}, errores->visualRect(i).center());
        QApplication::processEvents();
        auto *pagina = m.findChild<Pagina *>(QLatin1String(c.pagina));
        EXPECT_EQ(m.PageControl->PaginaActiva(), pagina);
        QWidget *foco = m.findChild<QWidget *>(QLatin1String(c.foco));
        ASSERT_TRUE(foco);
        EXPECT_EQ(w->focusWidget(), foco) << "the keyboard on the row the error names";

        const QString arreglo = c.arreglo ? QString::fromUtf8(c.arreglo) : plat::DesdeAnsi(grupo);
        Escribe(arreglo);
        Tecla(Qt::Key_Return);
        Asienta();
        GuardaCaptura(w.get(), QStringLiteral("registro_arreglo_error"));
        SalvaYRelee();
        if (std::string_view(c.tabla) == kTablaNomAsg) {
            EXPECT_EQ(ListaNomAsg[nombre].POND, 3);
        } else if (std::string_view(c.tabla) == kTablaAsig) {
            EXPECT_EQ(Campo(ListaAsig[entrada].GRUP), grupo);
        } else {
            // One of the two teachers that shared the abbreviation has the new one.
            const int nuevo = BuscaAbrevEn(ListaProf, "NUEVO");
            ASSERT_LT(nuevo, IdVarios);
            EXPECT_TRUE(nuevo == profesor || nuevo == profesor + 1) << nuevo;
            const int otro = nuevo == profesor ? profesor + 1 : profesor;
            EXPECT_EQ(Campo(ListaProf[otro].ABREV), repetida);
        }
    }
}

} // namespace
