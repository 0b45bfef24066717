// A new school's timetable manager walks the whole data-entry window on a
// school of its own (six days of eight hours with half-hour starts and two
// breaks, a pool of teachers, entries with several rooms, a connection,
// departments), first typing its new teachers, group, room and entries into
// the forms and grids, then going from tab to tab in an order of its own
// with a cell, a box of a form, a code or a condition of the side panel
// being typed before every command: the commands reached by the context
// menu, the Editar menu, the tool bar and the keys in turn. The saved file
// (and the kept state) read back by the program's reader holds every field
// of every record as the walk left it, in a model built beside the walk; a
// value lost, misplaced or moved to another record fails with both values.
// Pictures in build/screenshots (paseo2_*.png).

#include "app/mainform.h"
#include "core/preferencias.h"
#include "dialogs/buscar.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/modelotabla.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "escuela_propia.h"
#include "panel_lateral.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <string>
#include <vector>

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

// ---------------------------------------------------------------- the school

// Six days of eight hours, half-hour starts, breaks after the third and the
// sixth hour; eight subjects, four teachers (one pool of them), three groups
// of the Bachillerato, four rooms; nine entries, two of them in connection
// 5, one with two rooms, one with the pool's teacher "*"; two department
// lines. What the walk adds it types itself.
void Instituto()
{
    SemanaPropia(6, 8, {3, 6});
    MaxHoras = 6;
    MinHoras = 1;
    MediasHoras = SesionesEnMitad = 1;
    ProfIndet = AulaIndet = MacrosPref = 1;
    ConexFlex = PrGrAs = NoNuevosNombres = 0;

    const char *const nombres[][2] = {
        {"MAT", "Matemáticas"}, {"FIS", "Física"},     {"QUI", "Química"}, {"HIS", "Historia"},
        {"ING", "Inglés"},      {"TEC", "Tecnología"}, {"MUS", "Música"},  {"EF", "Educación física"}};
    NombresAsig(nombres, 3);

    const char *const profes[][3] = {{"ANA", "Ana Ortiz Gil", "MATEMÁTICAS"},
                                     {"BEA", "Beatriz Lara Sanz", "CIENCIAS"},
                                     {"CARLOS", "Carlos Peña Ruiz", "LETRAS"},
                                     {"DAVID", "David Soto Vidal", "TECNOLOGÍA"}};
    Profesores(profes, 6, 1);
    // BEA does not come on Saturdays, and would rather not at the first hour.
    for (int h = 0; h < NHoras; ++h)
        ListaProf[1].CUAD[IndiceCelda(5, h, 0)] = ListaProf[1].CUAD[IndiceCelda(5, h, 1)] = 'z';
    for (int d = 0; d < 5; ++d)
        ListaProf[1].CUAD[IndiceCelda(d, 0, 0)] = 'p';
    const char *const grupos[][4] = {{"1BA", "1", "A", "1º Bachillerato A"},
                                     {"1BB", "1", "B", "1º Bachillerato B"},
                                     {"2BA", "2", "A", "2º Bachillerato A"}};
    Grupos(grupos, "BACH", 32);
    const char *const aulas[][3] = {{"A11", "Aula 1.1", "A"},
                                    {"A12", "Aula 1.2", "A"},
                                    {"LABF", "Laboratorio de física", "B"},
                                    {"LABQ", "Laboratorio de química", "B"}};
    Aulas(aulas, 30);

    const EntradaPropia entradas[] = {
        {"MAT", "1BA", "ANA", "A11", "", "4", "1111", 28, 0},
        {"FIS", "1BA", "BEA", "LABF", "A11", "3", "21", 28, 0},
        {"HIS", "1BA", "CARLOS", "A11", "", "2", "11", 28, 0},
        {"ING", "1BA", "*", "A11", "", "3", "111", 28, 0},
        {"MUS", "1BA", "CARLOS", "A12", "", "2", "11", 12, 5},
        {"TEC", "1BA", "DAVID", "LABF", "", "2", "11", 16, 5},
        {"MAT", "1BB", "ANA", "A12", "", "4", "1111", 25, 0},
        {"QUI", "2BA", "BEA", "LABQ", "", "3", "111", 22, 0},
        {"EF", "2BA", "DAVID", "A12", "", "2", "2", 22, 0},
    };
    Entradas(entradas);

    // The pool of English of 1º Bachillerato: ANA takes its one group.
    AsigProfRec &p = ListaAsigProf[0];
    p.ID = 0;
    p.IdNomAsg = 4;
    Pon(p.ASIG, "ING");
    Pon(p.NIVEL, "BACH");
    Pon(p.CURSO, "1");
    Pon(p.PR[0], "ANA");
    p.IdPR[0] = 0;
    p.NGR[0] = 1;
    NAsigProf = 1;

    // The science department's lines.
    const char *lineas[][6] = {{"FIS", "1", "3", "21", "2", "AB"}, {"QUI", "2", "3", "111", "1", "A"}};
    for (int i = 0; i < 2; ++i) {
        AsigDepartRec &d = ListaAsigDepart[i];
        d.ID = i;
        d.MARCA = 1;
        Pon(d.DEPART, "CIENCIAS");
        d.IdNomAsg = i + 1;
        Pon(d.ASIG, lineas[i][0]);
        Pon(d.NIVEL, "BACH");
        Pon(d.CURSO, lineas[i][1]);
        Pon(d.NHORAS, lineas[i][2]);
        Pon(d.SESI, lineas[i][3]);
        d.NGRUPOS = std::atoi(lineas[i][4]);
        d.THORAS = d.NGRUPOS * std::atoi(lineas[i][2]);
        Pon(d.GRUPOS, lineas[i][5]);
        Pon(d.PR[0], "BEA");
        d.IdPR[0] = 1;
        d.NGR[0] = d.NGRUPOS;
        std::fill(std::begin(d.IdPR) + 1, std::end(d.IdPR), IdVacio);
    }
    NAsigDepart = 2;
    Pon(ComentarioDatos, "Horario del Instituto Rambla, curso de prueba.");
}

// ---------------------------------------------------------------- the model

// A record as field = value, every field the file keeps but its slot; the
// references to other records by the abbreviation they name.
using Campos = std::map<std::string, std::string>;
struct Registro
{
    std::string clave; // what the record is: "E MAT 1BA", "P ANA"...
    Campos campos;
};
using Modelo = std::vector<Registro>;

std::string Txt(const char *c, std::size_t ancho)
{
    return S(T(c, ancho));
}
template <std::size_t N> std::string Txt(const char (&c)[N])
{
    return Txt(c, N);
}
std::string Num(long long n)
{
    return std::to_string(n);
}
std::string Bytes(const void *p, std::size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n)).toHex().toStdString();
}
// A reference to a record of a list, by what it is.
template <class Rec> std::string Ref(const Rec *lista, int capacidad, std::int32_t id)
{
    if (id == IdVacio) return "(ninguno)";
    if (id == IdVarios) return "(varios)";
    if (id < 0 || id >= capacidad || lista[id].ID != id) return "(slot vacío " + Num(id) + ")";
    return Txt(lista[id].ABREV);
}
std::string Cuad(const char *c)
{
    return std::string(c, kCeldasCuadro);
}

Campos DeEntrada(const AsigRec &e)
{
    Campos c;
    c["ASIG"] = Txt(e.ASIG);
    c["GRUP"] = Txt(e.GRUP);
    c["PROF"] = Txt(e.PROF);
    for (int k = 0; k < 5; ++k)
        c["AULA" + Num(k)] = Txt(e.AULA[k]);
    c["ACTIV"] = Txt(e.ACTIV);
    c["IdNomAsg"] = Ref(ListaNomAsg, MaxNomAsg, e.IdNomAsg);
    c["IdGrup"] = Ref(ListaGrup, MaxGrup, e.IdGrup);
    c["IdProf"] = Ref(ListaProf, MaxProf, e.IdProf);
    c["IdAula"] = Ref(ListaAula, MaxAula, e.IdAula);
    c["IdActiv"] = Ref(ListaNomAsg, MaxNomAsg, e.IdActiv);
    c["EDIFICIO"] = Num(e.EDIFICIO);
    c["NHORAS"] = Txt(e.NHORAS);
    c["SESI"] = Txt(e.SESI);
    c["NALUM"] = Num(e.NALUM);
    c["TIPO"] = Num(e.TIPO);
    c["NCON"] = Num(e.NCON);
    c["NCONFLEX"] = Num(e.NCONFLEX);
    c["NIVELCON"] = Num(e.NIVELCON);
    c["SESICON"] = Txt(e.SESICON);
    c["PREF"] = PrefATexto(e.PREF);
    c["CUAD"] = Cuad(e.CUAD);
    c["libres"] = Bytes(&e.Libre103, 1) + Bytes(&e.Libre161, 1) + Bytes(&e.MarcaFlexVersionD, 2);
    return c;
}

Campos DeRecurso(char tipo, const ProfRec &r)
{
    Campos c;
    c["N"] = Num(r.N);
    if (tipo == 'G') {
        c["TURNO"] = Txt(r.TURNO);
        c["NIVEL"] = Txt(r.NIVEL);
        c["CURSO"] = Txt(r.CURSO);
        c["GRUPO"] = Txt(r.GRUPO);
        c["TUTOR"] = Txt(r.TUTOR);
        c["DESCRIP"] = Txt(r.DESCRIP);
        c["MAXALUM"] = Num(r.MAXALUM);
    } else {
        c["NOMBRE"] = Txt(r.NOMBRE);
        c[tipo == 'P' ? "DEPART" : "EDIFICIO"] = Txt(r.DEPART);
        c[tipo == 'P' ? "MAXHDIA" : "MAXALUM"] = Num(r.MAXHDIA);
    }
    c["MINHDIA"] = Num(r.MINHDIA);
    c["PREF"] = PrefATexto(r.PREF);
    c["CUAD"] = Cuad(r.CUAD);
    c["libres"] = Bytes(r.Libre510, sizeof r.Libre510) + Bytes(&r.RefOcupacion, 12);
    return c;
}

Modelo LeeModelo()
{
    Modelo m;
    {
        Campos g;
        for (const auto &[nombre, valor] : {std::pair<const char *, int>{"NDias", NDias},
                                            {"NHoras", NHoras},
                                            {"Corte1", Corte1},
                                            {"Corte2", Corte2},
                                            {"Corte3", Corte3},
                                            {"MaxHoras", MaxHoras},
                                            {"MinHoras", MinHoras},
                                            {"MediasHoras", MediasHoras},
                                            {"SesionesEnMitad", SesionesEnMitad},
                                            {"ProfIndet", ProfIndet},
                                            {"AulaIndet", AulaIndet},
                                            {"ConexFlex", ConexFlex},
                                            {"MacrosPref", MacrosPref},
                                            {"PrGrAs", PrGrAs},
                                            {"NoNuevosNombres", NoNuevosNombres}})
            g[nombre] = Num(valor);
        g["ComentarioDatos"] = Txt(ComentarioDatos);
        m.push_back({"General", g});
    }
    for (int i = 0; i < NNomAsg; ++i) {
        const NomAsgRec &n = ListaNomAsg[i];
        if (n.ID != i) continue;
        m.push_back({"N " + Txt(n.ABREV),
                     {{"NOMBRE", Txt(n.NOMBRE)},
                      {"ABREV8", Txt(n.ABREV8)},
                      {"POND", Num(n.POND)},
                      {"COLORFONDO", Num(n.COLORFONDO)},
                      {"ESTILOFOND", Num(n.ESTILOFOND)},
                      {"COLORFUENT", Num(n.COLORFUENT)},
                      {"ACTIV", Num(n.ACTIV)}}});
    }
    const std::pair<char, ProfRec *> listas[] = {{'P', ListaProf}, {'G', ListaGrup}, {'A', ListaAula}};
    for (const auto &[tipo, lista] : listas) {
        const int n = tipo == 'P' ? NProf : tipo == 'G' ? NGrup : NAula;
        for (int i = 0; i < n; ++i)
            if (lista[i].ID == i)
                m.push_back({std::string(1, tipo) + " " + Txt(lista[i].ABREV), DeRecurso(tipo, lista[i])});
    }
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &e = ListaAsig[i];
        if (e.ID == i) m.push_back({"E " + Txt(e.ASIG) + " " + Txt(e.GRUP), DeEntrada(e)});
    }
    for (int i = 0; i < NAsigProf; ++i) {
        const AsigProfRec &p = ListaAsigProf[i];
        if (p.ID != i) continue;
        Campos c{{"IdNomAsg", Ref(ListaNomAsg, MaxNomAsg, p.IdNomAsg)}};
        for (int k = 0; k < 10; ++k) {
            c["PR" + Num(k + 1)] = Txt(p.PR[k]);
            c["IdPR" + Num(k + 1)] = Ref(ListaProf, MaxProf, p.IdPR[k]);
            c["NGR" + Num(k + 1)] = Num(p.NGR[k]);
        }
        c["libres"] = Bytes(p.Libre29, sizeof p.Libre29) + Bytes(p.Libre202, sizeof p.Libre202);
        m.push_back({"AP " + Txt(p.ASIG) + " " + Txt(p.NIVEL) + " " + Txt(p.CURSO), c});
    }
    for (int i = 0; i < NAsigDepart; ++i) {
        const AsigDepartRec &d = ListaAsigDepart[i];
        if (d.ID != i) continue;
        Campos c{{"MARCA", Num(d.MARCA)},        {"IdNomAsg", Ref(ListaNomAsg, MaxNomAsg, d.IdNomAsg)},
                 {"NHORAS", Txt(d.NHORAS)},      {"SESI", Txt(d.SESI)},
                 {"TIPO", Txt(d.TIPO)},          {"NGRUPOS", Num(d.NGRUPOS)},
                 {"THORAS", Num(d.THORAS)},      {"GRUPOS", Txt(d.GRUPOS)},
                 {"PROFINDET", Num(d.PROFINDET)}};
        for (int k = 0; k < 10; ++k) {
            c["PR" + Num(k + 1)] = Txt(d.PR[k]);
            c["IdPR" + Num(k + 1)] = Ref(ListaProf, MaxProf, d.IdPR[k]);
            c["NGR" + Num(k + 1)] = Num(d.NGR[k]);
            c["GR" + Num(k + 1)] = Txt(d.GR[k]);
        }
        m.push_back({"AD " + Txt(d.DEPART) + " " + Txt(d.ASIG) + " " + Txt(d.NIVEL) + " " + Txt(d.CURSO), c});
    }
    // The connections the entries name, with their colours and kind.
    std::vector<bool> usada(kMaxConex, false);
    for (int i = 0; i < NAsig; ++i)
        if (ListaAsig[i].ID == i && ListaAsig[i].NCON > 0 && ListaAsig[i].NCON < kMaxConex)
            usada[std::size_t(ListaAsig[i].NCON)] = true;
    for (int k = 1; k < kMaxConex; ++k)
        if (usada[std::size_t(k)]) {
            const ConexRec &c = ListaConex[k];
            m.push_back({"C " + Num(k),
                         {{"ColorFondo", Num(c.ColorFondo)},
                          {"EstiloFondo", Num(c.EstiloFondo)},
                          {"ColorFuente", Num(c.ColorFuente)},
                          {"Tipo", Num(c.Tipo)}}});
        }
    return m;
}

std::string Volcado(const Campos &c)
{
    std::string r;
    for (const auto &[k, v] : c)
        r += k + "=" + v + " ";
    return r;
}

// Every difference, one line each: records of the same key paired in the
// order of their contents (two copies of a line are alike), each field that
// differs with what the file holds and what the walk expects.
std::string Diferencias(const Modelo &esperado, const Modelo &hay)
{
    std::map<std::string, std::vector<const Campos *>> e, h;
    for (const Registro &r : esperado)
        e[r.clave].push_back(&r.campos);
    for (const Registro &r : hay)
        h[r.clave].push_back(&r.campos);
    std::string d;
    auto ordena = [](std::vector<const Campos *> &v) {
        std::sort(v.begin(), v.end(), [](const Campos *a, const Campos *b) { return *a < *b; });
    };
    for (auto &[clave, lista] : e) {
        std::vector<const Campos *> otros = h[clave];
        ordena(lista);
        ordena(otros);
        // Identical ones first out of the way, then the rest pair in order.
        std::vector<const Campos *> quedan;
        for (const Campos *c : lista) {
            auto igual = std::find_if(otros.begin(), otros.end(), [c](const Campos *o) { return *o == *c; });
            if (igual != otros.end())
                otros.erase(igual);
            else
                quedan.push_back(c);
        }
        for (std::size_t k = 0; k < quedan.size(); ++k) {
            if (k >= otros.size()) {
                d += clave + ": lost (" + Volcado(*quedan[k]) + ")\n";
                continue;
            }
            for (const auto &[campo, valor] : *quedan[k]) {
                const auto x = otros[k]->find(campo);
                const std::string leido = x == otros[k]->end() ? "(none)" : x->second;
                if (leido != valor)
                    d += clave + " " + campo + ": \"" + leido + "\", expected \"" + valor + "\"\n";
            }
        }
        for (std::size_t k = quedan.size(); k < otros.size(); ++k)
            d += clave + ": not expected (" + Volcado(*otros[k]) + ")\n";
    }
    for (const auto &[clave, lista] : h)
        if (!e.count(clave))
            for (const Campos *c : lista)
                d += clave + ": not expected (" + Volcado(*c) + ")\n";
    return d;
}

// The one record of the key in the model (fails when there are none or
// several).
Campos &Uno(Modelo &m, const std::string &clave)
{
    Campos *r = nullptr;
    int n = 0;
    for (Registro &x : m)
        if (x.clave == clave) {
            r = &x.campos;
            ++n;
        }
    if (n != 1) {
        ADD_FAILURE() << n << " records " << clave << " in the model";
        static Campos vacio;
        return vacio;
    }
    return *r;
}

// ---------------------------------------------------------------- the walk

class PaseoInstituto : public DatosAbiertos
{
protected:
    PaseoInstituto() : DatosAbiertos({1400, 900}) {}

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Pequeno, Instituto, QStringLiteral("rambla.DAT"));
        archivo_ = ArchivoDatos;
        Activa(w.get());
        esperado_ = LeeModelo();
    }

    // Keys where the window's focus is, as the user types them.
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { TeclaEnFoco(w.get(), k, m); }
    void Escribe(const QString &texto) { EscribeEnFoco(w.get(), texto); }
    static void Clic(QWidget *b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A cell clicked, its editor opened with F2 and the text typed in place
    // of what it showed, the editor left open.
    void TecleaCelda(RejillaDatos *g, int fila, const char *campo, const QString &texto)
    {
        SustituyeEnCelda(g, fila, campo, texto);
    }
    // A box of a form clicked and its text typed in place of what it showed,
    // left there.
    void TecleaCaja(QWidget *caja, const QString &texto)
    {
        QLineEdit *l = qobject_cast<QLineEdit *>(caja);
        if (auto *c = qobject_cast<ComboBusqueda *>(caja)) l = c->Linea();
        ASSERT_TRUE(l) << S(caja->objectName());
        QTest::mouseClick(l, Qt::LeftButton);
        ASSERT_TRUE(EsperaQue([l] { return EnFoco(l); })) << S(caja->objectName());
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
        Teclas(l, texto);
        ASSERT_EQ(l->text(), texto);
    }
    // The row of a grid whose cells hold these texts.
    static int Fila(RejillaDatos *g, std::initializer_list<std::pair<const char *, QString>> celdas)
    {
        for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
            bool si = true;
            for (const auto &[campo, texto] : celdas)
                si = si && Columna(g, QLatin1String(campo)).value(f) == texto;
            if (si) return f;
        }
        return -1;
    }
    // An item of the main window's menu bar chosen with the mouse: the menu
    // opened from the bar, each submenu from its item.
    void DelMenu(std::initializer_list<QMenu *> menus, QAction *item)
    {
        QMenuBar *barra = w->MenuActual();
        QMenu *primero = *menus.begin();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(primero->menuAction()).center());
        std::vector<QMenu *> v(menus);
        for (std::size_t k = 0; k < v.size(); ++k) {
            QMenu *m = v[k];
            ASSERT_TRUE(EsperaQue([m] { return m->isVisible(); })) << S(m->objectName());
            QAction *siguiente = k + 1 < v.size() ? v[k + 1]->menuAction() : item;
            ASSERT_TRUE(siguiente->isEnabled()) << S(siguiente->objectName());
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(siguiente).center());
        }
        QApplication::processEvents();
        // The desktop gives the window back its keyboard once the menu is
        // gone; the offscreen platform has none.
        Activa(w.get());
    }
    // A right click on the current line, beside the cell whose editor may
    // still be open: on the editor itself the user gets the text box's own
    // menu, not the grid's.
    static void ClicDerechoEnLinea(RejillaDatos *g)
    {
        const QModelIndex actual = g->currentIndex();
        // The nearest cell of the line that shows whole in the grid.
        for (int d = 1; d < g->model()->columnCount(); ++d)
            for (int col : {actual.column() - d, actual.column() + d}) {
                const QRect r = g->visualRect(g->model()->index(actual.row(), col));
                if (col >= 0 && !g->isColumnHidden(col) && !r.isEmpty() && g->viewport()->rect().contains(r)) {
                    ClicDerecho(g->viewport(), r.center());
                    return;
                }
            }
        ADD_FAILURE() << "no other cell of the line shows";
    }
    // An item of the grids' context menu, chosen on the grid's current line.
    void DelContextual(RejillaDatos *g, QAction *item)
    {
        ClicDerechoEnLinea(g);
        EligeDelMenu(MarcoDatos->PopupMenu1, item);
        QApplication::processEvents();
        Activa(w.get());
    }

    // A code typed into a free half hour of a grid of the side panel; the
    // record's slot typed into.
    static int CodigoEnPanel(TablaVirtual *TFormPref::*rejilla, const char (TFormPref::*pref)[kCeldasCuadro],
                             const char *cuad, char codigo)
    {
        return ::CodigoEnPanel(FormPref->*rejilla, FormPref->*pref, cuad, codigo);
    }
    // A condition typed into a box of the side panel, left there.
    void CondicionEnPanel(Memo *TFormPref::*caja, const QString &texto)
    {
        ASSERT_TRUE(FormPref && FormPref->isVisible());
        Memo *m = FormPref->*caja;
        FormPref->ScrollBox1->ensureWidgetVisible(m);
        QTest::mouseClick(m->viewport(), Qt::LeftButton);
        ASSERT_TRUE(EsperaQue([m] { return EnFoco(m); })) << S(m->objectName());
        QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
        Teclas(m, texto);
        QApplication::processEvents();
    }
    // The conditions as the program writes them back.
    static std::string Condicion(const char *texto)
    {
        std::string t = texto;
        t.resize(100, '\0');
        char codigos[kAnchoPref];
        TextoAPref(codigos, t.data());
        return PrefATexto(codigos);
    }
    // The navigator moved from the first record to the one of that
    // abbreviation.
    void VeA(Navegador *nav, EditorCampo *abrev, const QString &texto)
    {
        Clic(nav->BotonDe(kNavPrimero));
        for (int k = 0; k < 30 && abrev->text() != texto; ++k)
            Clic(nav->BotonDe(kNavSiguiente));
        ASSERT_EQ(abrev->text(), texto);
    }
    void Salva(QAction *como = nullptr)
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        if (como)
            DelMenu({w->MArchivos}, como);
        else
            Clic(w->SpeedButtonSalvar);
        QApplication::processEvents();
    }

    // The saved file read back by the program's reader, compared with the
    // walk's model.
    void Compara(const QString &archivo, const Modelo &esperado, const char *cuando)
    {
        SCOPED_TRACE(cuando);
        CompruebaSesionesGuardadas(archivo);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo));
        EXPECT_EQ(Diferencias(esperado, LeeModelo()), "");
    }

    // The data set in memory (what Salvar writes) against the walk's model.
    void Mira(const char *cuando)
    {
        SCOPED_TRACE(cuando);
        EXPECT_EQ(Diferencias(esperado_, LeeModelo()), "");
    }

    QString archivo_;
    Modelo esperado_;
};

// A new entry as the walk types it: its references resolved, no
// connection, no conditions.
Campos EntradaNueva(const char *asig, const char *grup, const char *prof, std::vector<const char *> aulas,
                    int alumnos, const char *horas, const char *sesi)
{
    Campos c;
    c["ASIG"] = asig;
    c["GRUP"] = grup;
    c["PROF"] = prof;
    aulas.resize(5, "");
    for (int k = 0; k < 5; ++k)
        c["AULA" + Num(k)] = aulas[std::size_t(k)];
    c["ACTIV"] = "";
    c["IdNomAsg"] = asig;
    c["IdGrup"] = grup;
    c["IdProf"] = std::string(prof) == "*" ? "(varios)" : prof;
    c["IdAula"] = std::string(aulas[1]).empty() ? aulas[0] : "(varios)";
    c["IdActiv"] = "(ninguno)";
    c["EDIFICIO"] = "0";
    c["NHORAS"] = horas;
    c["SESI"] = sesi;
    c["NALUM"] = Num(alumnos);
    c["TIPO"] = "0";
    c["NCON"] = c["NCONFLEX"] = c["NIVELCON"] = Num(std::int16_t(IdVacio));
    c["SESICON"] = "";
    c["PREF"] = "";
    c["CUAD"] = std::string(kCeldasCuadro, '.');
    c["libres"] = "00000000";
    return c;
}

// A new teacher, group or room as its form was typed.
Campos RecursoNuevo(char tipo, std::map<std::string, std::string> tecleado)
{
    Campos c{{"N", "0"},
             {"MINHDIA", "0"},
             {"PREF", ""},
             {"CUAD", std::string(kCeldasCuadro, '.')},
             {"libres", std::string(2 * 14, '0')}};
    if (tipo == 'G')
        for (const char *k : {"TURNO", "NIVEL", "CURSO", "GRUPO", "TUTOR", "DESCRIP", "MAXALUM"})
            c[k] = "";
    else
        for (const char *k :
             {"NOMBRE", tipo == 'P' ? "DEPART" : "EDIFICIO", tipo == 'P' ? "MAXHDIA" : "MAXALUM"})
            c[k] = "";
    for (const auto &[k, v] : tecleado)
        c[k] = v;
    return c;
}

TEST_F(PaseoInstituto, EveryFieldTypedOnTheWalkIsInTheFile)
{
    TMarcoDatos &m = *MarcoDatos;

    // ------------------------------------------------ the new records typed
    // Two teachers, each from the navigator's Insert, the second's Insert
    // given while the first's department is being typed.
    Pulsa(m.TabProfes);
    struct Ficha
    {
        QWidget *caja;
        const char *campo, *texto;
    };
    const std::vector<std::vector<Ficha>> profes = {{{m.wwDBEditNumProf, "N", "50"},
                                                     {m.wwDBEditAbrevProf, "", "ELENA"},
                                                     {m.wwDBEditNomProf, "NOMBRE", "Elena Ríos Mora"},
                                                     {m.wwDBEditMaxHProf, "MAXHDIA", "5"},
                                                     {m.wwDBEditMinHProf, "MINHDIA", "2"},
                                                     {m.wwDBLookupDepartProf, "DEPART", "CIENCIAS"}},
                                                    {{m.wwDBEditNumProf, "N", "60"},
                                                     {m.wwDBEditAbrevProf, "", "FERNANDO"},
                                                     {m.wwDBEditNomProf, "NOMBRE", "Fernando Gil Año"},
                                                     {m.wwDBEditMaxHProf, "MAXHDIA", "4"},
                                                     {m.wwDBEditMinHProf, "MINHDIA", "1"},
                                                     {m.wwDBLookupDepartProf, "DEPART", "TECNOLOGÍA"}}};
    auto ficha = [&](char tipo, Navegador *nav, const std::vector<Ficha> &cajas) {
        Clic(nav->BotonDe(kNavInsertar));
        std::map<std::string, std::string> tecleado;
        std::string abrev;
        for (const Ficha &f : cajas) {
            ASSERT_NO_FATAL_FAILURE(TecleaCaja(f.caja, QString::fromUtf8(f.texto)));
            if (*f.campo)
                tecleado[f.campo] = f.texto;
            else
                abrev = f.texto;
        }
        esperado_.push_back({std::string(1, tipo) + " " + abrev, RecursoNuevo(tipo, tecleado)});
    };
    for (const auto &p : profes)
        ASSERT_NO_FATAL_FAILURE(ficha('P', m.wwDBNavigator1, p));
    // Her grid of the side panel: a code typed there, the department still
    // being typed, lands on the teacher just typed.
    {
        EXPECT_EQ(std::string(FormPref->AbrevProf), "FERNANDO") << "the panel shows the teacher typed";
        const int i = CodigoEnPanel(&TFormPref::gridPrefProf, &TFormPref::PrefProf,
                                    ListaProf[DataMod->TablaProf.FieldByName("ID").AsInteger()].CUAD, 'x');
        ASSERT_GE(i, 0);
        Uno(esperado_, "P FERNANDO")["CUAD"][std::size_t(i)] = 'x';
    }
    GuardaCaptura(w.get(), QStringLiteral("paseo2_01_profesora_nueva"));

    // A group: another group's pupils typed, then its Insert.
    Pulsa(m.TabGrupos);
    ASSERT_NO_FATAL_FAILURE(VeA(m.wwDBNavigator2, m.wwDBEditAbrevGrup, QStringLiteral("2BA")));
    ASSERT_NO_FATAL_FAILURE(TecleaCaja(m.wwDBEditMaxAGrup, QStringLiteral("28")));
    Uno(esperado_, "G 2BA")["MAXALUM"] = "28";
    ASSERT_NO_FATAL_FAILURE(ficha('G', m.wwDBNavigator2,
                                  {{m.wwDBEditNumGrup, "N", "40"},
                                   {m.wwDBEditAbrevGrup, "", "2BB"},
                                   {m.wwDBEditNivelGrup, "NIVEL", "BACH"},
                                   {m.wwDBEditCursoGrup, "CURSO", "2"},
                                   {m.wwDBEditGrupoGrup, "GRUPO", "B"},
                                   {m.wwDBEditTurnoGrup, "TURNO", "M"},
                                   {m.wwDBEditMaxAGrup, "MAXALUM", "30"},
                                   {m.wwDBLookupTutorGrup, "TUTOR", "ELENA"},
                                   {m.wwDBEditDescripGrup, "DESCRIP", "2º Bachillerato B, tecnológico"}}));
    // A room, from the group's description being typed: another room's
    // pupils typed, then its Insert.
    Pulsa(m.TabAulas);
    ASSERT_NO_FATAL_FAILURE(VeA(m.wwDBNavigator3, m.wwDBEditAbrevAula, QStringLiteral("A12")));
    ASSERT_NO_FATAL_FAILURE(TecleaCaja(m.wwDBEditMaxAAula, QStringLiteral("26")));
    Uno(esperado_, "A A12")["MAXALUM"] = "26";
    ASSERT_NO_FATAL_FAILURE(ficha('A', m.wwDBNavigator3,
                                  {{m.wwDBEditNumAula, "N", "50"},
                                   {m.wwDBEditAbrevAula, "", "TALLER"},
                                   {m.wwDBEditNomAula, "NOMBRE", "Taller de tecnología"},
                                   {m.wwDBEditMaxAAula, "MAXALUM", "18"},
                                   {m.wwDBEditEdif, "EDIFICIO", "C"}}));

    // Three entries of the new group, from the room's building being typed:
    // the first by the Insert key, the second by the grid's context menu and
    // the third by the Editar menu, each while the last cell of the one
    // before is being typed.
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    struct Linea
    {
        const char *asig, *grup, *prof;
        std::vector<const char *> aulas;
        const char *alumnos, *horas, *sesi;
    };
    const Linea lineas[] = {{"QUI", "2BB", "ELENA", {"LABQ", "TALLER"}, "20", "3", "111"},
                            {"HIS", "2BB", "CARLOS", {"A12"}, "21", "2", "11"},
                            {"ING", "2BB", "*", {"A11"}, "19", "3", "21"}};
    for (int k = 0; k < 3; ++k) {
        const Linea &l = lineas[k];
        const int filas = g->Modelo()->rowCount();
        if (k == 0) {
            const int his = Fila(g, {{"ASIG", "HIS"}, {"GRUP", "1BA"}});
            ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, his, "NALUM", QStringLiteral("27")));
            Uno(esperado_, "E HIS 1BA")["NALUM"] = "27";
            Tecla(Qt::Key_Insert);
        } else if (k == 1) {
            DelContextual(g, m.MInsertar);
        } else {
            DelMenu({w->MEditar}, w->MInsertar);
        }
        ASSERT_EQ(g->Modelo()->rowCount(), filas + 1) << "a new line";
        const int fila = g->currentIndex().row();
        std::vector<std::pair<const char *, const char *>> celdas = {
            {"ASIG", l.asig}, {"GRUP", l.grup}, {"PROF", l.prof}};
        const char *cols[] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
        for (std::size_t a = 0; a < l.aulas.size(); ++a)
            celdas.push_back({cols[a], l.aulas[a]});
        celdas.insert(celdas.end(), {{"NALUM", l.alumnos}, {"NHORAS", l.horas}, {"SESI", l.sesi}});
        for (const auto &[campo, texto] : celdas) {
            ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, campo, QString::fromUtf8(texto)));
            if (std::string(campo) != "SESI") Tecla(Qt::Key_Return);
        }
        esperado_.push_back(
            {std::string("E ") + l.asig + " " + l.grup,
             EntradaNueva(l.asig, l.grup, l.prof, l.aulas, std::atoi(l.alumnos), l.horas, l.sesi)});
    }
    GuardaCaptura(w.get(), QStringLiteral("paseo2_02_entradas_nuevas"));
    // Salvar from the tool bar while the last line's sessions are typed.
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        Clic(w->SpeedButtonSalvar);
    }
    // The pool of English of 2º Bachillerato, made for the new line.
    {
        Campos p{{"IdNomAsg", "ING"}, {"libres", "0000000000"}};
        for (int k = 1; k <= 10; ++k) {
            p["PR" + Num(k)] = "";
            p["IdPR" + Num(k)] = "(ninguno)";
            p["NGR" + Num(k)] = "0";
        }
        esperado_.push_back({"AP ING BACH 2", p});
    }
    Mira("the new records typed, saved");

    // ------------------------------------------------ the walk
    // The entries filtered by a room, a number typed before; a number typed,
    // then Editar > Duplicar línea: both lines hold it.
    int fila = Fila(g, {{"ASIG", "ING"}, {"GRUP", "2BB"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "NALUM", QStringLiteral("18")));
    Uno(esperado_, "E ING 2BB")["NALUM"] = "18";
    m.CBAulaFiltro->setFocus();
    Teclas(m.CBAulaFiltro->lineEdit(), QStringLiteral("LABF"));
    QApplication::processEvents();
    ClickFila(g, 0, "NALUM");
    ASSERT_TRUE(DataMod->TablaAsig.Filtered());
    ASSERT_EQ(Columna(g, QStringLiteral("AULA0")), QStringList({"LABF", "LABF"}));
    fila = Fila(g, {{"ASIG", "TEC"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "NALUM", QStringLiteral("27")));
    DelMenu({w->MEditar}, w->MDuplicarLinea);
    EXPECT_EQ(Columna(g, QStringLiteral("ASIG")).count(QStringLiteral("TEC")), 2) << "two lines in sight";
    EXPECT_EQ(Columna(g, QStringLiteral("NALUM")).count(QStringLiteral("27")), 2) << "both with the number";
    Uno(esperado_, "E TEC 1BA")["NALUM"] = "27";
    esperado_.push_back({"E TEC 1BA", Uno(esperado_, "E TEC 1BA")});
    GuardaCaptura(w.get(), QStringLiteral("paseo2_03_duplicada_filtro_aula"));

    // The sessions of another line typed, then the Aulas tab.
    fila = Fila(g, {{"ASIG", "FIS"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "SESI", QStringLiteral("111")));
    Pulsa(m.TabAulas);
    Uno(esperado_, "E FIS 1BA")["SESI"] = "111";

    // A room's name typed, then a click on a title of its entries.
    ASSERT_NO_FATAL_FAILURE(VeA(m.wwDBNavigator3, m.wwDBEditAbrevAula, QStringLiteral("LABQ")));
    ASSERT_NO_FATAL_FAILURE(
        TecleaCaja(m.wwDBEditNomAula, QStringLiteral("Laboratorio de química y biología")));
    ClicTitulo(m.DBGridAsigAula, QStringLiteral("NALUM"));
    EXPECT_EQ(m.wwDBEditNomAula->text(), QStringLiteral("Laboratorio de química y biología"));
    EXPECT_EQ(m.wwDBEditAbrevAula->text(), QStringLiteral("LABQ")) << "the form stays on the room";
    Uno(esperado_, "A LABQ")["NOMBRE"] = "Laboratorio de química y biología";

    // A number typed into the room's entry, then a click into the room's
    // grid of the side panel and a capacity typed there; then Conex.
    RejillaDatos *ga = m.DBGridAsigAula;
    ASSERT_EQ(Columna(ga, QStringLiteral("ASIG")), QStringList({"QUI"}));
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(ga, 0, "NALUM", QStringLiteral("24")));
    Uno(esperado_, "E QUI 2BA")["NALUM"] = "24";
    {
        const int i = CodigoEnPanel(&TFormPref::gridPrefAula, &TFormPref::PrefAula,
                                    ListaAula[DataMod->TablaAula.FieldByName("ID").AsInteger()].CUAD, '2');
        ASSERT_GE(i, 0);
        Uno(esperado_, "A LABQ")["CUAD"][std::size_t(i)] = '2';
    }
    GuardaCaptura(w.get(), QStringLiteral("paseo2_04_aula_panel"));
    Pulsa(m.TabConex);

    // Connection 5: the pupils of one of its lines typed, then Ctrl+D: a
    // second line of the subject in the connection.
    RejillaDatos *gc = m.DBGridConex;
    ASSERT_EQ(m.DBTextConex->text().trimmed(), QStringLiteral("005"));
    ASSERT_EQ(gc->Modelo()->rowCount(), 3);
    fila = Fila(gc, {{"ASIG", "MUS"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gc, fila, "NALUM", QStringLiteral("13")));
    Tecla(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Columna(gc, QStringLiteral("ASIG")).count(QStringLiteral("MUS")), 2);
    EXPECT_EQ(Columna(gc, QStringLiteral("NALUM")).count(QStringLiteral("13")), 2);
    Uno(esperado_, "E MUS 1BA")["NALUM"] = "13";
    esperado_.push_back({"E MUS 1BA", Uno(esperado_, "E MUS 1BA")});
    GuardaCaptura(w.get(), QStringLiteral("paseo2_05_conexion"));
    // One of the two lines of technology given another number, then Profes.
    fila = Fila(gc, {{"ASIG", "TEC"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gc, fila, "NALUM", QStringLiteral("14")));
    esperado_[std::size_t(std::find_if(esperado_.begin(), esperado_.end(),
                                       [](const Registro &r) { return r.clave == "E TEC 1BA"; }) -
                          esperado_.begin())]
        .campos["NALUM"] = "14";

    // A teacher's entries: a number typed into one, Suprimir línea from the
    // context menu; another number typed into the other, Ctrl+R: the line
    // comes back whole, its number too.
    Pulsa(m.TabProfes);
    ASSERT_NO_FATAL_FAILURE(VeA(m.wwDBNavigator1, m.wwDBEditAbrevProf, QStringLiteral("ANA")));
    RejillaDatos *gp = m.DBGridAsigProf;
    ASSERT_EQ(Columna(gp, QStringLiteral("GRUP")), QStringList({"1BA", "1BB"}));
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gp, 1, "NALUM", QStringLiteral("26")));
    DelContextual(gp, m.MSuprimirLinea);
    EXPECT_EQ(Columna(gp, QStringLiteral("GRUP")), QStringList({"1BA"}));
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gp, 0, "NALUM", QStringLiteral("29")));
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(gp->Modelo()->rowCount(), 2) << "the line back";
    Uno(esperado_, "E MAT 1BB")["NALUM"] = "26";
    Uno(esperado_, "E MAT 1BA")["NALUM"] = "29";
    GuardaCaptura(w.get(), QStringLiteral("paseo2_06_recuperada"));

    // A condition of the teacher typed into the side panel, then the
    // Depart. tab.
    ASSERT_NO_FATAL_FAILURE(CondicionEnPanel(&TFormPref::EditPrefProf, QStringLiteral("Lx(1,2)")));
    Pulsa(m.TabDepart);
    Uno(esperado_, "P ANA")["PREF"] = Condicion("Lx(1,2)");

    // The science department's lines: a line's hours typed, then Ctrl+S.
    RejillaDatos *gd = m.DBGridAsigDepart;
    ASSERT_EQ(m.LDepartDepart2->text(), QStringLiteral("CIENCIAS"));
    fila = Fila(gd, {{"ASIG", "FIS"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gd, fila, "NHORAS", QStringLiteral("4")));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        Tecla(Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_FALSE(DatosModificados) << "saved";
    Uno(esperado_, "AD CIENCIAS FIS BACH 1")["NHORAS"] = "4";
    Uno(esperado_, "AD CIENCIAS FIS BACH 1")["THORAS"] = "8";
    GuardaCaptura(w.get(), QStringLiteral("paseo2_07_departamento"));
    Mira("the first commands");

    // Another line's sessions typed, then the pools' tab.
    fila = Fila(gd, {{"ASIG", "QUI"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gd, fila, "SESI", QStringLiteral("21")));
    Pulsa(m.TabAsigProf);
    Uno(esperado_, "AD CIENCIAS QUI BACH 2")["SESI"] = "21";

    // The pool the new line of English made: its teacher and her groups
    // typed, then the Grupos tab.
    RejillaDatos *gpool = m.DBGridAsigDeProf;
    fila = Fila(gpool, {{"ASIG", "ING"}, {"CURSO", "2"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gpool, fila, "PR1", QStringLiteral("FERNANDO")));
    Tecla(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gpool, fila, "NGR1", QStringLiteral("1")));
    Pulsa(m.TabGrupos);
    {
        Campos &p = Uno(esperado_, "AP ING BACH 2");
        p["PR1"] = p["IdPR1"] = "FERNANDO";
        p["NGR1"] = "1";
    }

    // A group's description typed, then Generar > Poner > Todas las
    // sesiones: the tab shows the group and its description after the run.
    ASSERT_NO_FATAL_FAILURE(VeA(m.wwDBNavigator2, m.wwDBEditAbrevGrup, QStringLiteral("1BA")));
    {
        const int i = CodigoEnPanel(&TFormPref::gridPrefGrup, &TFormPref::PrefGrup, ListaGrup[0].CUAD, 'p');
        ASSERT_GE(i, 0);
        Uno(esperado_, "G 1BA")["CUAD"][std::size_t(i)] = 'p';
    }
    ASSERT_NO_FATAL_FAILURE(TecleaCaja(m.wwDBEditDescripGrup, QStringLiteral("1º Bachillerato A, ciencias")));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        SemillaGen = 1;
        RespuestaModal r([](QWidget *d) {
            auto *g = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(g);
            QTest::mouseClick(g->BGenerar, Qt::LeftButton);
            GuardaCaptura(g, QStringLiteral("paseo2_08_generar"));
            QTest::mouseClick(g->BSalir, Qt::LeftButton);
        });
        DelMenu({w->MGenerar, w->MPoner}, w->MPonerTodas);
        EXPECT_TRUE(r.Hecha()) << "the run went ahead: no errors in the data";
        SemillaGen.reset();
    }
    Activa(w.get());
    Uno(esperado_, "G 1BA")["DESCRIP"] = "1º Bachillerato A, ciencias";
    EXPECT_TRUE(HaySolucion);
    EXPECT_EQ(m.PageControl->PaginaActiva(), m.TabGrupos);
    EXPECT_EQ(m.wwDBEditAbrevGrup->text(), QStringLiteral("1BA"));
    EXPECT_EQ(m.wwDBEditDescripGrup->text(), QStringLiteral("1º Bachillerato A, ciencias"));
    GuardaCaptura(w.get(), QStringLiteral("paseo2_09_tras_generar"));

    // The group's entries: a number typed, then Ins; a new line of physical
    // education typed into it, then the Asignaturas tab.
    RejillaDatos *gg = m.DBGridAsigGrup;
    fila = Fila(gg, {{"ASIG", "HIS"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(gg, fila, "NALUM", QStringLiteral("30")));
    const int filasGrupo = gg->Modelo()->rowCount();
    Tecla(Qt::Key_Insert);
    ASSERT_EQ(gg->Modelo()->rowCount(), filasGrupo + 1);
    Uno(esperado_, "E HIS 1BA")["NALUM"] = "30";
    fila = gg->currentIndex().row();
    for (const auto &[campo, texto] : {std::pair<const char *, const char *>{"ASIG", "EF"},
                                       {"PROF", "DAVID"},
                                       {"AULA0", "A12"},
                                       {"NHORAS", "2"},
                                       {"SESI", "2"}}) {
        ASSERT_NO_FATAL_FAILURE(TecleaCelda(gg, fila, campo, QLatin1String(texto)));
        if (std::string(campo) != "SESI") Tecla(Qt::Key_Return);
    }
    Pulsa(m.TabAsig);
    esperado_.push_back({"E EF 1BA", EntradaNueva("EF", "1BA", "DAVID", {"A12"}, 0, "2", "2")});

    // The entries, still filtered by the room: a number typed, then the
    // filter taken away in its combo.
    ASSERT_EQ(m.CBAulaFiltro->currentText(), QStringLiteral("LABF"));
    fila = Fila(g, {{"ASIG", "FIS"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "NALUM", QStringLiteral("17")));
    m.CBAulaFiltro->setFocus();
    QTest::keyClick(m.CBAulaFiltro->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m.CBAulaFiltro->lineEdit(), Qt::Key_Delete);
    QApplication::processEvents();
    Uno(esperado_, "E FIS 1BA")["NALUM"] = "17";
    EXPECT_FALSE(DataMod->TablaAsig.Filtered());
    EXPECT_EQ(g->Modelo()->rowCount(),
              int(std::count_if(esperado_.begin(), esperado_.end(),
                                [](const Registro &r) { return r.clave.rfind("E ", 0) == 0; })))
        << "every entry in sight";

    // A second room typed for a line, then a click on the title of the
    // teachers: the entries in the order of their teachers.
    fila = Fila(g, {{"ASIG", "HIS"}, {"GRUP", "2BB"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "AULA1", QStringLiteral("A11")));
    ClicTitulo(g, QStringLiteral("PROF"));
    {
        Campos &e = Uno(esperado_, "E HIS 2BB");
        e["AULA1"] = "A11";
        e["IdAula"] = "(varios)";
    }
    {
        const QStringList profes = Columna(g, QStringLiteral("PROF"));
        QStringList ordenados = profes;
        ordenados.sort();
        EXPECT_EQ(profes, ordenados) << "in the order of their teachers";
        EXPECT_GE(Fila(g, {{"ASIG", "HIS"}, {"GRUP", "2BB"}, {"AULA1", "A11"}}), 0);
    }

    // A number typed into a line of physical education, then Replicar línea
    // > En todos los grupos from the context menu: a copy for each other
    // group, the number in each.
    fila = Fila(g, {{"ASIG", "EF"}, {"GRUP", "2BA"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "NALUM", QStringLiteral("15")));
    const int filasAntes = g->Modelo()->rowCount();
    ClicDerechoEnLinea(g);
    {
        QMenu *menu = m.PopupMenu1;
        ASSERT_TRUE(EsperaQue([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(m.MReplicarLinea->menuAction()).center());
        QMenu *sub = m.MReplicarLinea;
        ASSERT_TRUE(EsperaQue([sub] { return sub->isVisible(); }));
        EligeDelMenu(m.MReplicarLinea, m.MReplicarLineaGrupos);
        QApplication::processEvents();
        Activa(w.get());
    }
    EXPECT_EQ(g->Modelo()->rowCount(), filasAntes + 3) << "a line for each other group";
    {
        Campos &e = Uno(esperado_, "E EF 2BA");
        e["NALUM"] = "15";
        for (const char *grupo : {"1BA", "1BB", "2BB"}) {
            Campos copia = e;
            copia["GRUP"] = copia["IdGrup"] = grupo;
            esperado_.push_back({std::string("E EF ") + grupo, copia});
        }
    }
    GuardaCaptura(w.get(), QStringLiteral("paseo2_10_replicada"));

    // A line chosen, a code typed into its grid of the side panel, then
    // Archivos > Salvar estado actual: the state holds it.
    fila = Fila(g, {{"ASIG", "ING"}, {"GRUP", "2BB"}});
    ClickFila(g, fila, "NALUM");
    {
        const int id = DataMod->TablaAsig.FieldByName("ID").AsInteger();
        ASSERT_EQ(FormPref->AsigActual, &ListaAsig[id]);
        const int i = CodigoEnPanel(&TFormPref::gridPref, &TFormPref::PrefAsig, ListaAsig[id].CUAD, 'x');
        ASSERT_GE(i, 0);
        Uno(esperado_, "E ING 2BB")["CUAD"][std::size_t(i)] = 'x';
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        DelMenu({w->MArchivos}, w->MSalvarestadoactual);
    }
    const QString estado = prog.Ruta(QStringLiteral("rambla.Z01"));
    EXPECT_TRUE(QFile::exists(estado));
    EXPECT_TRUE(w->PanelEstado[0]->text().contains(QLatin1String("Z01"))) << S(w->PanelEstado[0]->text());
    const Modelo enEstado = esperado_;

    // Sessions typed, then Ctrl+U: the find dialog.
    fila = Fila(g, {{"ASIG", "QUI"}, {"GRUP", "2BB"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "SESI", QStringLiteral("21")));
    Tecla(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(FormBuscar && FormBuscar->isVisible()) << "Buscar shown";
    EXPECT_FALSE(g->Editando()) << "the cell written before the dialog";
    Uno(esperado_, "E QUI 2BB")["SESI"] = "21";
    if (FormBuscar && FormBuscar->isVisible()) {
        GuardaCaptura(FormBuscar, QStringLiteral("paseo2_11_buscar"));
        FormBuscar->close();
    }
    Activa(w.get());

    // A number typed, then Filtro from the tool bar: the filter dialog,
    // closed without a criterion.
    fila = Fila(g, {{"ASIG", "QUI"}, {"GRUP", "2BA"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "NALUM", QStringLiteral("25")));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        RespuestaModal r([](QWidget *d) {
            GuardaCaptura(d, QStringLiteral("paseo2_12_filtro"));
            if (auto *q = qobject_cast<QDialog *>(d)) q->reject();
        });
        EXPECT_TRUE(w->SpeedButtonFiltro->isEnabled());
        Clic(w->SpeedButtonFiltro);
        EXPECT_TRUE(r.Hecha()) << "the filter dialog shown";
    }
    Activa(w.get());
    Uno(esperado_, "E QUI 2BA")["NALUM"] = "25";
    Mira("before the reopen");

    // A number typed, then the Profes tab; a teacher's name typed, then
    // Archivos > Abrir the school's file: the question to save answered Sí,
    // the file opened again holds the walk.
    fila = Fila(g, {{"ASIG", "HIS"}, {"GRUP", "1BA"}});
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(g, fila, "NALUM", QStringLiteral("32")));
    Uno(esperado_, "E HIS 1BA")["NALUM"] = "32";
    Pulsa(m.TabProfes);
    ASSERT_NO_FATAL_FAILURE(VeA(m.wwDBNavigator1, m.wwDBEditAbrevProf, QStringLiteral("FERNANDO")));
    ASSERT_NO_FATAL_FAILURE(TecleaCaja(m.wwDBEditNomProf, QStringLiteral("Fernando Gil Añón")));
    Uno(esperado_, "P FERNANDO")["NOMBRE"] = "Fernando Gil Añón";
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespSi);
        ui.EsperaAbrir(archivo_);
        ui.PermiteOtras(true);
        DelMenu({w->MArchivos}, w->MAbrirDatos);
        EXPECT_FALSE(ui.Pendientes());
    }
    ASSERT_TRUE(MarcoDatos);
    ASSERT_EQ(ArchivoDatos, archivo_);
    Activa(w.get());
    {
        SCOPED_TRACE("opened again");
        EXPECT_EQ(Diferencias(esperado_, LeeModelo()), "");
    }

    // Opened again: a number typed, then Ctrl+S; the file and the state
    // read back.
    TMarcoDatos &m2 = *MarcoDatos;
    Pulsa(m2.TabProfes);
    ASSERT_NO_FATAL_FAILURE(VeA(m2.wwDBNavigator1, m2.wwDBEditAbrevProf, QStringLiteral("ELENA")));
    ASSERT_NO_FATAL_FAILURE(TecleaCaja(m2.wwDBEditMaxHProf, QStringLiteral("6")));
    Uno(esperado_, "P ELENA")["MAXHDIA"] = "6";
    Pulsa(m2.TabAsig);
    fila = Fila(m2.DBGridAsig, {{"ASIG", "MAT"}, {"GRUP", "1BB"}});
    ASSERT_GE(fila, 0);
    ASSERT_NO_FATAL_FAILURE(TecleaCelda(m2.DBGridAsig, fila, "NALUM", QStringLiteral("31")));
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        Tecla(Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_FALSE(DatosModificados) << "saved";
    Uno(esperado_, "E MAT 1BB")["NALUM"] = "31";
    GuardaCaptura(w.get(), QStringLiteral("paseo2_13_final"));
    Compara(archivo_, esperado_, "the file at the end");
    Compara(estado, enEstado, "the state kept");
}

} // namespace
