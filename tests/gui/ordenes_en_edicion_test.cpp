// Every command the main window and the grids offer, given while a cell of
// a grid or a box of a form is being typed into (nothing left yet): what was
// typed ends on the record it was typed on, on both lines for Duplicar, and
// the saved file holds it. The same with a new line typed and not yet left
// in every grid of the data-entry window (after Down from the last line,
// after Insert in mid-list), with values that take it out of what the grid
// shows where it shows one teacher's, group's, room's or connection's
// entries, or a filter of them: the line is posted as typed before the
// command, kept where it was typed while it is the line in front, and after
// every command (and Down, and a change of tab) the rows of the grid's table
// and the saved file are the same, in number and in every field. The
// commands are not listed here: they are taken from the window itself (its
// menu bar, its tool bar and the grids' context menu), as many as are
// enabled in that state, so that a command added to the window later is
// tried without anyone naming it; each case of a walk gives its share of
// them. A command that drops the data set asks to save first; answered Sí,
// the file holds what was typed. A value the grid's cell or the form's box
// refuses by itself stops the command that committed it, as the table's
// own refusals do.

#include "app/mainform.h"
#include "core/error.h"
#include "core/limites.h"
#include "core/preferencias.h"
#include "dialogs/buscar.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "platform/interfaz.h"
#include "ui/combobusqueda.h"
#include "ui/filtro.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "entradas_comunes.h"
#include "guardado_rehusado.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

// The question a command asks before it drops a modified data set.
const QString kModificado = QStringLiteral("ha sido modificado");

// The user at the keyboard while the commands run: the save question is
// answered Sí, every other question No or Cancelar, a file dialog is
// cancelled; the program's own dialogs are closed as they show (a message
// box shown by Qt itself is answered the same way).
class Usuario final : public plat::Interaccion
{
public:
    Usuario()
    {
        Instala();
    }
    ~Usuario() override { plat::FijaInteraccion(nullptr); }
    // In place again after a scripted step of the fixture put its own.
    void Instala() { plat::FijaInteraccion(this); }
    Usuario(const Usuario &) = delete;
    Usuario &operator=(const Usuario &) = delete;

    int Caja(const QString &texto, const QString &, plat::Icono, plat::Botones botones, int) override
    {
        dichas.push_back(texto);
        if (texto.contains(kModificado)) {
            guardar = true;
            return plat::RespSi;
        }
        switch (botones) {
        case plat::Botones::Ok:
            return plat::RespOk;
        case plat::Botones::SiNo:
            return plat::RespNo;
        default:
            return plat::RespCancelar;
        }
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override
    {
        QString r;
        r.swap(abrir);
        return r;
    }
    QString GuardaArchivo(const plat::DialogoArchivo &) override { return {}; }

    // Whether the save question was answered Sí since the last call.
    bool Guardado()
    {
        const bool g = guardar;
        guardar = false;
        return g;
    }
    // The file the next open dialog chooses; none: it is cancelled.
    QString abrir;
    // The texts of the boxes answered, in turn, and the other windows
    // closed (dialogs a command opened).
    std::vector<QString> dichas;
    int cerradas = 0;
    // While set, a dialog the test drives itself is left to it.
    bool quieto = false;

private:
    bool Cierra(QWidget *m)
    {
        if (quieto) return false;
        auto *caja = qobject_cast<QMessageBox *>(m);
        if (caja && caja->text().contains(kModificado) && caja->button(QMessageBox::Yes)) {
            guardar = true;
            caja->button(QMessageBox::Yes)->click();
            return true;
        }
        if (!caja) ++cerradas;
        CierraModal(m);
        return true;
    }

    bool guardar = false;
    AtiendeModales atiende_{[this](QWidget *m) { return Cierra(m); }};
};

// A command as the window offers it: its name, whether it is offered now
// and how it is given.
struct Orden
{
    std::string nombre;
    std::function<bool()> habilitada;
    std::function<void()> da;
};

// An item of the menu bar chosen as the user chooses it: its menu opened
// with a click on the bar, each submenu with a click on its item, the item
// clicked.
void EligeDeLaBarra(QMenuBar *barra, const std::vector<QPointer<QMenu>> &menus, QAction *item)
{
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menus.front()->menuAction()).center());
    for (size_t k = 0; k < menus.size(); ++k) {
        QMenu *m = menus[k];
        if (!EsperaQue([m] { return m && m->isVisible(); })) {
            ADD_FAILURE() << "the menu did not open";
            return;
        }
        QAction *siguiente = k + 1 < menus.size() ? menus[k + 1]->menuAction() : item;
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(siguiente).center());
    }
}

// Every item of a menu and of its submenus, offered while it and every menu
// above it are enabled; given from the menu bar when there is one, else as
// its shortcut gives it, with the focus where it is.
void Items(QMenu *menu, const std::string &donde, QMenuBar *barra, std::vector<Orden> &r,
           std::vector<QPointer<QMenu>> encima = {})
{
    encima.push_back(menu);
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) {
            Items(a->menu(), donde, barra, r, encima);
            continue;
        }
        QPointer<QAction> p(a);
        QPointer<QMenuBar> b(barra);
        r.push_back({donde + a->objectName().toStdString(),
                     [p, encima] {
                         if (!p || !p->isVisible() || !p->isEnabled()) return false;
                         for (const QPointer<QMenu> &m : encima)
                             if (!m || !m->menuAction()->isVisible() || !m->menuAction()->isEnabled())
                                 return false;
                         return true;
                     },
                     [p, b, encima] {
                         if (b)
                             EligeDeLaBarra(b, encima, p);
                         else
                             p->trigger();
                     }});
    }
}

// The tab the user changes to from the one in front.
Pagina *OtraPagina(TMarcoDatos &m)
{
    return m.PageControl->PaginaActiva() == m.TabNomAsg ? m.TabAsig : m.TabNomAsg;
}

// The commands of the main window's menu bar in front, of its tool bar and
// of the data grids' context menu, in that order; with `moverse`, then the
// two ways of leaving a line without a command: Down, and a change of tab.
std::vector<Orden> OrdenesDeLaVentana(TMainForm &w, TMarcoDatos &m, bool moverse = false)
{
    std::vector<Orden> r;
    for (QAction *a : w.MenuActual()->actions())
        if (a->menu()) Items(a->menu(), "", w.MenuActual(), r);
    for (QAbstractButton *b : w.SpeedBarInicio->findChildren<QAbstractButton *>()) {
        QPointer<QAbstractButton> p(b);
        QWidget *barra = w.SpeedBarInicio;
        r.push_back({b->objectName().toStdString(),
                     [p, barra] { return p && p->isVisibleTo(barra) && p->isEnabled(); },
                     [p] { QTest::mouseClick(p, Qt::LeftButton); }});
    }
    // (The cross table's own menu, PopupMenu2, shows only over the cross
    // table, where no grid's cell nor form's box is typed into.)
    Items(m.PopupMenu1, "PopupMenu1/", nullptr, r);
    if (moverse) {
        QPointer<TMainForm> v(&w);
        r.push_back({"Key_Down", [] { return true; }, [v] { TeclaEnFoco(v, Qt::Key_Down); }});
        r.push_back({"TabChange", [] { return true; },
                     [] {
                         QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
                         const QPoint p = pestanas->tabRect(OtraPagina(*MarcoDatos)->Indice()).center();
                         QTest::mouseClick(pestanas, Qt::LeftButton, {}, p);
                     }});
    }
    return r;
}

// The share `trozo` of `trozos` of a walk's commands, in the window's order.
std::vector<std::string> Trozo(const std::vector<std::string> &todas, int trozo, int trozos)
{
    const std::size_t n = todas.size(), t = static_cast<std::size_t>(trozos);
    const auto k = static_cast<std::size_t>(trozo);
    return {todas.begin() + static_cast<std::ptrdiff_t>(n * k / t),
            todas.begin() + static_cast<std::ptrdiff_t>(n * (k + 1) / t)};
}

// The items of a menu and its submenus that have a key.
std::vector<QPointer<QAction>> ItemsConTecla(QMenu *menu)
{
    std::vector<QPointer<QAction>> r;
    for (QAction *a : menu->actions())
        if (a->menu()) {
            const std::vector<QPointer<QAction>> sub = ItemsConTecla(a->menu());
            r.insert(r.end(), sub.begin(), sub.end());
        } else if (!a->shortcut().isEmpty()) {
            r.emplace_back(a);
        }
    return r;
}

// A key an open cell's editor keeps for its text (cut, copy, paste, a word
// deleted): it acts on what is typed, not on the rows.
bool TeclaDeTexto(const QKeySequence &k)
{
    return k.matches(QKeySequence::Cut) == QKeySequence::ExactMatch ||
           k.matches(QKeySequence::Copy) == QKeySequence::ExactMatch ||
           k.matches(QKeySequence::Paste) == QKeySequence::ExactMatch ||
           k.matches(QKeySequence::DeleteEndOfWord) == QKeySequence::ExactMatch;
}

// The place of a command in the window's list, from 1: what it types is its own.
int Lugar(const std::vector<std::string> &todas, const std::string &nombre)
{
    return static_cast<int>(std::find(todas.begin(), todas.end(), nombre) - todas.begin()) + 1;
}

// Commands left out, each with its reason.
const std::map<std::string, const char *> kSinProbar = {
    {"PopupMenu1/MBorrar",
     "deletes the lines chosen, the one typed on among them: what was typed goes with it"},
    {"MBorrar", "deletes the lines chosen, the one typed on among them: what was typed goes with it"},
};

// Commands that take the line typed on out of its table into the depot:
// what was typed is on the depot's line, which Recuperar línea or Pegar
// brings back.
const std::set<std::string> kAlDeposito = {"MSuprimirLinea", "PopupMenu1/MSuprimirLinea", "MCortar",
                                           "PopupMenu1/MCortar", "SpeedButtonCorta"};

// How a new line of the entries is started: Down from the last line, or
// Insert on a line in mid-list.
enum class Llegada { Abajo, Insertar };

// What a box or a cell's editor holds typed.
QString TextoDe(const QWidget *editor)
{
    if (auto *l = qobject_cast<const QLineEdit *>(editor)) return l->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(editor)) return memo->toPlainText();
    return {};
}

// The k-th abbreviation in use of a teacher, group or room array other than
// the undetermined one ("*").
QString Abrev(const ProfRec *lista, int cuenta, int k)
{
    for (int i = 0; i < cuenta; ++i)
        if (lista[i].ID == i && T(lista[i].ABREV) != QLatin1String("*") && k-- == 0) return T(lista[i].ABREV);
    return {};
}

// The lines of a grid as the user reads them, every column but the number
// (which a commit renumbers), sorted. A number cell left blank (a new
// line's, which no default filled) reads as the 0 the file keeps of it.
QStringList Lineas(RejillaDatos *g)
{
    QStringList r;
    const QAbstractItemModel *m = g->Modelo();
    for (int f = 0; f < m->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString campo = g->CampoDeColumna(c);
            if (campo == QLatin1String("N")) continue;
            QString texto = m->data(m->index(f, c)).toString();
            const plat::Campo *tipo = g->TablaDatos()->FindField(campo);
            if (texto.isEmpty() && tipo && tipo->Tipo() != plat::TipoCampo::Texto)
                texto = QStringLiteral("0");
            celdas << texto;
        }
        r << celdas.join(QLatin1Char('|'));
    }
    r.sort();
    return r;
}

// The lines of `a` that `b` lacks, one for each missing copy.
std::string Faltan(QStringList a, const QStringList &b)
{
    for (const QString &l : b)
        a.removeOne(l);
    return S(a.join(QStringLiteral("\n")));
}

// Another abbreviation in use of a teacher, group or room array than `no`
// (nor the undetermined one, "*").
QString OtraAbrev(const ProfRec *lista, int cuenta, const QString &no)
{
    for (int i = 0; i < cuenta; ++i) {
        const QString a = T(lista[i].ABREV);
        if (lista[i].ID == i && a != QLatin1String("*") && a != no) return a;
    }
    return {};
}

// Another subject name in use than `no`.
QString OtraAsignatura(const QString &no)
{
    for (int i = 1; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID == i && T(ListaNomAsg[i].ABREV) != no) return T(ListaNomAsg[i].ABREV);
    return {};
}

// Another ordinary connection that entries use than `no`, as a number.
QString OtraConexion(const QString &no)
{
    for (int i = 0; i < NAsig; ++i) {
        const int k = ListaAsig[i].NCON;
        if (ListaAsig[i].ID == i && k >= 1 && k <= 999 && k != no.toInt()) return QString::number(k);
    }
    return {};
}

// The fields of a grid's columns but the number, in their order.
QStringList CamposDe(RejillaDatos *g)
{
    QStringList r;
    for (int c = 0; c < g->Modelo()->columnCount(); ++c)
        if (g->CampoDeColumna(c) != QLatin1String("N")) r << g->CampoDeColumna(c);
    return r;
}

// Every row of the file of a grid's table, whatever rows the grid shows (a
// teacher's, a filter's), read as the grid's columns read (Lineas), sorted:
// what the user typed into the grid, as the working table holds it.
QStringList LineasDelArchivo(RejillaDatos *g)
{
    const plat::Tabla *enRejilla = g->TablaDatos();
    plat::Tabla t(enRejilla->DatabaseName(), enRejilla->TableName());
    t.Open();
    const QStringList campos = CamposDe(g);
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList celdas;
        for (const QString &campo : campos) {
            const plat::Campo &c = t.FieldByName(campo);
            QString texto = c.AsString();
            if (texto.isEmpty() && c.Tipo() != plat::TipoCampo::Texto) texto = QStringLiteral("0");
            celdas << texto;
        }
        r << celdas.join(QLatin1Char('|'));
    }
    r.sort();
    return r;
}

// What is being typed and where: a cell of a grid (its field) or a box of a
// form, on a tab (under the record of a navigator), and the record's value
// as the data set holds it.
struct Tecleo
{
    Pagina *TMarcoDatos::*pagina;
    Navegador *TMarcoDatos::*navegador; // none: the entries' own tab
    const char *control, *campo;
    QString (*leido)(int id);
    QString (*valor)(int k);
    bool entrada; // typed on a subject entry
};

// A cell of a new line and the text typed into it.
struct Celda
{
    QString campo, texto;
};

// What a grid shows of its table, which the walk brings it to before a new
// line: all of it, or the entries of a teacher, group, room or connection
// (the first with three lines or more), or those of the entries' filter by
// teacher (the filter combo) or by subject (the filter dialog).
enum class Vista { Toda, Profesor, Grupo, Aula, Conexion, FiltroProfesor, FiltroDialogo };

// A grid in which a new line is typed: how it is started, what the grid
// shows, and the cells typed for the k-th command: a subject entry with
// `fuera` typed out of what the grid shows (Entrada), or the cells of
// `celdas`. `marca` is the cell whose text tells the line from every other.
struct LugarNuevo
{
    const char *nombre;
    Pagina *TMarcoDatos::*pagina;
    RejillaDatos *TMarcoDatos::*rejilla;
    Llegada llegada;
    Vista vista;
    const char *fuera;
    std::vector<Celda> (*celdas)(int k);
    const char *marca;
};

void PrintTo(const LugarNuevo &l, std::ostream *os)
{
    *os << l.nombre;
}

// A subject entry: its subject, group and teacher, the value of `fuera`
// (another than the one the grid shows), its hours (so that the checks find
// nothing in it, and the entries' filters stay offered), then its pupils,
// which tell it.
std::vector<Celda> Entrada(int k, const char *fuera, const QString &mostrado)
{
    const QString campo = QLatin1String(fuera);
    std::vector<Celda> r{
        {"ASIG", campo == "ASIG" ? OtraAsignatura(mostrado) : T(ListaNomAsg[1].ABREV)},
        {"GRUP", campo == "GRUP" ? OtraAbrev(ListaGrup, NGrup, mostrado) : Abrev(ListaGrup, NGrup, 1)},
        {"PROF", campo == "PROF" ? OtraAbrev(ListaProf, NProf, mostrado) : Abrev(ListaProf, NProf, 2)}};
    if (campo == "AULA0") r.push_back({"AULA0", OtraAbrev(ListaAula, NAula, mostrado)});
    if (campo == "NCON") r.push_back({"NCON", OtraConexion(mostrado)});
    r.push_back({"NHORAS", QStringLiteral("2")});
    r.push_back({"NALUM", QString::number(600 + k)});
    return r;
}

const LugarNuevo kLugaresNuevos[] = {
    {"EntriesAfterDown", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, Llegada::Abajo, Vista::Toda, "",
     nullptr, "NALUM"},
    {"EntriesAfterInsert", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, Llegada::Insertar, Vista::Toda,
     "", nullptr, "NALUM"},
    {"TeacherEntriesOtherTeacher", &TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf, Llegada::Insertar,
     Vista::Profesor, "PROF", nullptr, "NALUM"},
    {"GroupEntriesOtherGroup", &TMarcoDatos::TabGrupos, &TMarcoDatos::DBGridAsigGrup, Llegada::Abajo,
     Vista::Grupo, "GRUP", nullptr, "NALUM"},
    {"RoomEntriesOtherRoom", &TMarcoDatos::TabAulas, &TMarcoDatos::DBGridAsigAula, Llegada::Insertar,
     Vista::Aula, "AULA0", nullptr, "NALUM"},
    {"ConnectionEntriesOtherConnection", &TMarcoDatos::TabConex, &TMarcoDatos::DBGridConex, Llegada::Abajo,
     Vista::Conexion, "NCON", nullptr, "NALUM"},
    {"EntriesFilteredOtherTeacher", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, Llegada::Insertar,
     Vista::FiltroProfesor, "PROF", nullptr, "NALUM"},
    {"EntriesFilterDialogOtherSubject", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, Llegada::Abajo,
     Vista::FiltroDialogo, "ASIG", nullptr, "NALUM"},
    // The names in the order of their abbreviations: the new one sorts last.
    {"SubjectNames", &TMarcoDatos::TabNomAsg, &TMarcoDatos::DBGridNomAsg, Llegada::Abajo, Vista::Toda,
     nullptr,
     [](int k) {
         return std::vector<Celda>{{"ABREV", QStringLiteral("ZQ%1").arg(k)},
                                   {"NOMBRE", QStringLiteral("Nueva %1").arg(k)}};
     },
     "ABREV"},
    {"TeacherPools", &TMarcoDatos::TabAsigProf, &TMarcoDatos::DBGridAsigDeProf, Llegada::Insertar,
     Vista::Toda, nullptr,
     [](int k) {
         return std::vector<Celda>{{"ASIG", T(ListaNomAsg[2].ABREV)},
                                   {"NIVEL", QStringLiteral("N%1").arg(k)}};
     },
     "NIVEL"},
};

class OrdenesEnEdicion : public DatosAbiertos
{
protected:
    // The user at the keyboard for as long as it lives, known to the steps
    // that answer for them (Reabre, DaOrden).
    class ConUsuario
    {
    public:
        explicit ConUsuario(Usuario *&u) : u_(u) { u_ = &usuario; }
        ~ConUsuario() { u_ = nullptr; }
        ConUsuario(const ConUsuario &) = delete;
        ConUsuario &operator=(const ConUsuario &) = delete;
        Usuario usuario;

    private:
        Usuario *&u_;
    };

    // What became of a command of the window given by DaOrden.
    enum class Dada {
        NoOfrecida, // not enabled now
        Guardada,   // the save question came and was answered Sí
        Perdida,    // the data set dropped without it: a failure, picked up
        Hecha,      // given, the data set still in front
    };
    Dada DaOrden(const std::string &nombre, std::vector<std::string> &probadas)
    {
        const std::vector<Orden> ahora = OrdenesDeLaVentana(*w, *MarcoDatos, true);
        const auto o =
            std::find_if(ahora.begin(), ahora.end(), [&](const Orden &x) { return x.nombre == nombre; });
        if (o == ahora.end() || !o->habilitada()) return Dada::NoOfrecida;
        const QPointer<TMarcoDatos> marco = MarcoDatos;
        usuario_->Guardado();
        o->da();
        QApplication::processEvents();
        probadas.push_back(nombre);
        if (usuario_->Guardado()) return Dada::Guardada;
        if (!marco || !DatosCargados || ArchivoDatos != archivo_) {
            ADD_FAILURE() << "the data set was dropped or opened again without the save question";
            Recoge();
            return Dada::Perdida;
        }
        return Dada::Hecha;
    }

    void SetUp() override
    {
        DatosAbiertos::SetUp();
        // The entries of a data set an earlier test left in error would
        // keep their filters from being offered until a check ran.
        HayErroresAsig = 0;
        AbreEscuelaEnFrente(escuela::Perfil::Pequeno);
        archivo_ = ArchivoDatos;
    }

    // The typing begun on the `k`-th record of the place: the record's slot.
    int Teclea(const Tecleo &c, int k, const QString &valor, QPointer<QWidget> &editor)
    {
        TMarcoDatos &m = *MarcoDatos;
        // The data panel alone, its grids at their tallest.
        QTest::mouseClick(w->SBLayout2, Qt::LeftButton);
        Pagina *tab = m.*c.pagina;
        if (m.PageControl->PaginaActiva() != tab) Pulsa(tab);
        QWidget *control = m.findChild<QWidget *>(QLatin1String(c.control));
        if (!control && FormPref) control = FormPref->findChild<QWidget *>(QLatin1String(c.control));
        if (!control) {
            ADD_FAILURE() << c.control;
            return -1;
        }
        if (auto *g = qobject_cast<RejillaDatos *>(control)) {
            if (c.navegador) {
                // Under a teacher with several entries (not the undetermined
                // one, "*"): the one in front while it has them, so that
                // what the commands enable for the grid stays as they left
                // it.
                Navegador *nav = m.*c.navegador;
                auto otro = [&] {
                    return g->Modelo()->rowCount() < 3 ||
                           m.TablaMaestra->FieldByName(QStringLiteral("ABREV")).AsString() ==
                               QLatin1String("*");
                };
                if (otro()) QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
                for (int n = 0; n < 30 && otro(); ++n)
                    QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
            }
            if (g->Modelo()->rowCount() == 0) {
                ADD_FAILURE() << "no rows";
                return -1;
            }
            // A click that only brought the focus into the grid (its
            // entering moves it to the row's first field) is given again.
            const int fila = k % g->Modelo()->rowCount();
            for (int n = 0; n < 3 && (g->currentIndex().row() != fila ||
                                      g->CampoActual() != QLatin1String(c.campo) || !EnFoco(g));
                 ++n)
                ClickFila(g, fila, c.campo);
            const int id = g->TablaDatos()->FieldByName(QStringLiteral("ID")).AsInteger();
            // Typed straight into the cell, as the user types: the first key
            // opens its editor in place of what it showed.
            QTest::keyClick(g, valor.at(0).toLatin1());
            editor = Foco(g);
            if (!editor || editor == g) {
                ADD_FAILURE() << "no editor";
                return -1;
            }
            QTest::keyClicks(editor, valor.mid(1));
            if (auto *l = qobject_cast<QLineEdit *>(editor.data()); !l || l->text() != valor)
                ADD_FAILURE() << "typed " << S(l ? l->text() : QString());
            return id;
        }
        Navegador *nav = m.*c.navegador;
        QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
        for (int n = 0; n < k % DataMod->TablaProf.RecordCount(); ++n)
            QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
        // Not the undetermined teacher's row ("*"), which takes no typing
        // and shows no side panel.
        if (!control->isEnabled() ||
            DataMod->TablaProf.FieldByName(QStringLiteral("ABREV")).AsString() == "*")
            QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
        const int id = DataMod->TablaProf.FieldByName(QStringLiteral("ID")).AsInteger();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            // A condition box of the side panel.
            FormPref->ScrollBox1->ensureWidgetVisible(memo);
            QTest::mouseClick(memo->viewport(), Qt::LeftButton);
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(memo, valor);
            editor = memo;
            return id;
        }
        auto *l = qobject_cast<QLineEdit *>(control);
        if (!l) {
            ADD_FAILURE() << "not a box";
            return -1;
        }
        QTest::mouseClick(l, Qt::LeftButton);
        QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(l, valor);
        editor = l;
        return id;
    }

    // The windows a command left open closed, the main window in front with
    // the data set shown again.
    void Recoge()
    {
        for (QWidget *v : QApplication::topLevelWidgets()) {
            if (v == w.get() || !v->isVisible() || qobject_cast<QMenu *>(v)) continue;
            if (auto *cerrar = v->findChild<QAbstractButton *>(QStringLiteral("BCerrar")))
                cerrar->click();
            else
                v->close();
        }
        QApplication::processEvents();
        if (!w->isVisible()) w->show();
        if (!DatosCargados || ArchivoDatos != archivo_ || !MarcoDatos) Reabre();
        Activa(w.get());
    }

    // The saved file read back: every record holds what was last typed on it.
    void CompruebaArchivo(const Tecleo &c, const std::map<int, QString> &esperado, const char *cuando)
    {
        SCOPED_TRACE(cuando);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo_));
        for (const auto &[id, valor] : esperado)
            EXPECT_EQ(S(c.leido(id)), S(valor)) << "record " << id;
        Reabre();
        Activa(w.get());
    }

    // The school's file opened again as the user opens it, whatever the
    // program says on the way (a solution reorganised as it opens).
    void Reabre()
    {
        // A save of data the checks refuse (a line typed in part) writes the
        // stack as it stood, and says so: once said, the file need not
        // follow its entries.
        if (std::none_of(usuario_->dichas.begin(), usuario_->dichas.end(),
                         [](const QString &d) { return d.contains(kNoReorganizado); }))
            CompruebaSesionesGuardadas(archivo_);
        DatosModificados = SolucionModificada = DatosDeRespaldo = 0;
        usuario_->abrir = archivo_;
        w->MAbrirDatos0->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(MarcoDatos);
        ASSERT_EQ(ArchivoDatos, archivo_);
    }

    // The names of the window's commands, once: each is looked for again
    // in the window as it is when its turn comes (a data set opened again
    // has a new data-entry window).
    std::vector<std::string> NombresDeOrdenes(bool moverse = false)
    {
        std::vector<std::string> nombres;
        for (const Orden &o : OrdenesDeLaVentana(*w, *MarcoDatos, moverse))
            nombres.push_back(o.nombre);
        return nombres;
    }

    // How many of the window's commands are offered now.
    int Ofrecidas()
    {
        int n = 0;
        for (const Orden &o : OrdenesDeLaVentana(*w, *MarcoDatos))
            n += o.habilitada();
        return n;
    }

    // Each command of share `trozo` of the window's, enabled while `c` is
    // being typed, given once after a value of its own was typed.
    void PruebaCadaOrden(const Tecleo &c, int trozo, int trozos)
    {
        const ConUsuario usuario(usuario_);
        std::map<int, QString> esperado;
        std::vector<std::string> probadas, grisesConErrores;
        const std::vector<std::string> todas = NombresDeOrdenes(), nombres = Trozo(todas, trozo, trozos);
        ASSERT_GT(todas.size(), 40u);
        for (const std::string &nombre : nombres) {
            SCOPED_TRACE(nombre);
            if (const auto s = kSinProbar.find(nombre); s != kSinProbar.end()) continue;
            const int k = Lugar(todas, nombre);
            const QString valor = c.valor(k);
            QPointer<QWidget> editor;
            const int id = Teclea(c, k, valor, editor);
            ASSERT_GE(id, 0);
            ASSERT_NE(S(c.leido(id)), S(valor));
            if (trozo == 0 && &nombre == &nombres.front()) {
                EXPECT_GT(Ofrecidas(), 30) << "the window's commands";
            }
            const Dada dada = DaOrden(nombre, probadas);
            if (dada == Dada::NoOfrecida) {
                // Not offered while typing: what was typed is left by the
                // next typing's click, as any click leaves it.
                esperado[id] = valor;
                // The data tabs grey Generar while the checks find errors or
                // warnings (an earlier command may have left some).
                if (HayErrores) grisesConErrores.push_back(nombre);
                continue;
            }
            if (dada == Dada::Guardada) {
                // The data set was saved before it was dropped or opened again.
                esperado[id] = valor;
                Recoge();
                ASSERT_NO_FATAL_FAILURE(CompruebaArchivo(c, esperado, nombre.c_str()));
                continue;
            }
            if (dada == Dada::Perdida) continue;
            if (c.entrada && kAlDeposito.count(nombre) && ListaAsig[id].ID != id) {
                // The line is in the depot, with what was typed.
                plat::Tabla *d = MarcoDatos->TablaDeposito;
                ASSERT_TRUE(d && d->Active() && !d->IsEmpty());
                d->First();
                EXPECT_EQ(S(d->FieldByName(QLatin1String(c.campo)).AsString()), S(valor)) << "in the depot";
                esperado.erase(id);
                Recoge();
                continue;
            }
            // The grids' own commands (the context menu's, and their twins of
            // the Edit menu and the tool bar) act on the rows: what is typed
            // reaches its record first.
            const bool deRejilla =
                nombre.rfind("PopupMenu1/", 0) == 0 ||
                MarcoDatos->PopupMenu1->findChild<QAction *>(QString::fromStdString(nombre));
            if (deRejilla) {
                EXPECT_EQ(S(c.leido(id)), S(valor)) << "committed before the command, record " << id;
            }
            // Not committed by the command: still being typed, in sight, or
            // hidden while a window the command opened is in front (a
            // floating timetable takes the side panel) and in sight again
            // once the data-entry window is.
            const bool tecleando = c.leido(id) != valor;
            if (tecleando) {
                const QString enEditor = TextoDe(editor);
                EXPECT_TRUE(editor && enEditor == valor)
                    << "dropped: record " << id << " holds " << S(c.leido(id)) << ", the editor "
                    << (editor ? S(enEditor) : std::string("closed"));
            }
            const bool oculto = tecleando && editor && !editor->isVisible();
            esperado[id] = valor;
            if (c.entrada && nombre.find("MDuplicarLinea") != std::string::npos) {
                // The copy: the line's other twin, which the file keeps too.
                int copias = 0;
                for (int i = 0; i < NAsig; ++i)
                    if (i != id && ListaAsig[i].ID == i && c.leido(i) == valor &&
                        std::memcmp(ListaAsig[i].ASIG, ListaAsig[id].ASIG, sizeof ListaAsig[i].ASIG) == 0 &&
                        std::memcmp(ListaAsig[i].GRUP, ListaAsig[id].GRUP, sizeof ListaAsig[i].GRUP) == 0) {
                        ++copias;
                        esperado[i] = valor;
                    }
                EXPECT_EQ(copias, 1) << "the copy holds what was typed";
            }
            Recoge();
            if (oculto && c.leido(id) != valor) {
                EXPECT_TRUE(editor && editor->isVisible() && TextoDe(editor) == valor)
                    << "the box typed into in sight again, as typed";
            }
        }
        // What the commands tried: the edit commands among them, offered
        // while typing.
        std::vector<std::string> debidas = {"MNuevosDatos", "MSalir", "MPonerTodas", "SpeedButtonSalvar"};
        if (c.entrada)
            debidas.insert(debidas.end(),
                           {"MDuplicarLinea", "PopupMenu1/MDuplicarLinea", "PopupMenu1/MSuprimirLinea",
                            "PopupMenu1/MRecuperarLinea", "PopupMenu1/MInsertar"});
        for (const std::string &n : debidas) {
            const bool gris =
                n == "MPonerTodas" &&
                std::find(grisesConErrores.begin(), grisesConErrores.end(), n) != grisesConErrores.end();
            if (!gris && std::find(nombres.begin(), nombres.end(), n) != nombres.end()) {
                EXPECT_NE(std::find(probadas.begin(), probadas.end(), n), probadas.end()) << n;
            }
        }
        {
            Recoge();
            QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
            QApplication::processEvents();
        }
        ASSERT_NO_FATAL_FAILURE(CompruebaArchivo(c, esperado, "at the end"));
    }

    // The grid brought to what `v` shows, unless it shows it already (the
    // data set opened again shows all): the teacher, group, room,
    // connection or subject it shows.
    QString Muestra(Vista v)
    {
        TMarcoDatos &m = *MarcoDatos;
        // A master moved on to its first row with three lines or more.
        auto maestro = [&](Navegador *nav, plat::Tabla &maestra, RejillaDatos *g) {
            auto otro = [&] {
                return g->Modelo()->rowCount() < 3 ||
                       maestra.FieldByName(QStringLiteral("ABREV")).AsString() == QLatin1String("*");
            };
            if (otro()) nav->Pulsa(kNavPrimero);
            for (int n = 0; n < 200 && otro(); ++n)
                nav->Pulsa(kNavSiguiente);
            QApplication::processEvents();
            return maestra.FieldByName(QStringLiteral("ABREV")).AsString();
        };
        switch (v) {
        case Vista::Toda:
            return {};
        case Vista::Profesor:
            return maestro(m.wwDBNavigator1, DataMod->TablaProf, m.DBGridAsigProf);
        case Vista::Grupo:
            return maestro(m.wwDBNavigator2, DataMod->TablaGrup, m.DBGridAsigGrup);
        case Vista::Aula:
            return maestro(m.wwDBNavigator3, DataMod->TablaAula, m.DBGridAsigAula);
        case Vista::Conexion:
            return maestro(m.wwDBNavigatorConex, DataMod->TablaConex, m.DBGridConex);
        case Vista::FiltroProfesor:
            if (m.CBProfFiltro->currentText().trimmed().isEmpty()) {
                // Typed into the filter combo, then a click back into the
                // entries (the combos are offered while no entry is in
                // error).
                EXPECT_TRUE(m.Draw3D8->isVisible()) << "the filter combos offered";
                m.CBProfFiltro->setFocus();
                QTest::keyClicks(m.CBProfFiltro->lineEdit(), ElMasComun("PROF"));
                QApplication::processEvents();
                ClickFila(m.DBGridAsig, 0, "NALUM");
            }
            return m.CBProfFiltro->currentText().trimmed();
        case Vista::FiltroDialogo:
            if (m.wwFilterDialogAsig->Criterios().empty()) {
                // Filtro from the entries' menu: the entries of one subject
                // (offered while no entry is in error).
                asigFiltrada_ = ElMasComun("ASIG");
                ClickFila(m.DBGridAsig, 0, "NALUM");
                if (!m.MFiltro->isEnabled()) {
                    ADD_FAILURE() << "the entries' filter offered";
                    return asigFiltrada_;
                }
                usuario_->quieto = true;
                RespuestaModal r([this](QWidget *d) {
                    auto *campos = d->findChild<QListWidget *>(QStringLiteral("Campos"));
                    ASSERT_TRUE(campos && campos->currentItem());
                    QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("Valor")), asigFiltrada_);
                    auto *exacta = d->findChild<QRadioButton *>(QStringLiteral("Exacta"));
                    QTest::mouseClick(exacta, Qt::LeftButton, {}, QPoint(6, exacta->height() / 2));
                    QTest::mouseClick(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                });
                m.MFiltro->trigger();
                QApplication::processEvents();
                usuario_->quieto = false;
                EXPECT_TRUE(r.Hecha());
                Activa(w.get());
            }
            return asigFiltrada_;
        }
        return {};
    }

    // A new line of the grid of `l` typed and not left: started by its way
    // of starting one, its cells typed along it (the next with Tab, or a
    // click when Tab does not reach it), the last left open or (`retorno`)
    // left with Return. A line is copied first when Pegar has none to put.
    // The cells typed; none, with a failure, when the grid did not take it.
    std::vector<Celda> LineaNueva(const LugarNuevo &l, int k, bool retorno)
    {
        TMarcoDatos &m = *MarcoDatos;
        QTest::mouseClick(w->SBLayout2, Qt::LeftButton);
        if (m.PageControl->PaginaActiva() != m.*l.pagina) Pulsa(m.*l.pagina);
        const QString mostrado = Muestra(l.vista);
        RejillaDatos *g = m.*l.rejilla;
        const int filas = g->Modelo()->rowCount();
        if (filas < 3) {
            ADD_FAILURE() << "no rows";
            return {};
        }
        const std::vector<Celda> celdas = l.fuera ? Entrada(k, l.fuera, mostrado) : l.celdas(k);
        for (const Celda &c : celdas)
            if (c.texto.isEmpty()) {
                ADD_FAILURE() << "nothing to type into " << S(c.campo);
                return {};
            }
        auto enCelda = [&](int fila, const QString &campo) {
            for (int n = 0;
                 n < 3 && (g->currentIndex().row() != fila || g->CampoActual() != campo || !EnFoco(g)); ++n)
                ClickFila(g, fila, campo.toLatin1().constData());
        };
        if (g->SeleccionMultiple() && !m.MPegar->isEnabled()) {
            // The first line chosen with Ctrl and copied with the grid's key.
            enCelda(1, celdas.front().campo);
            const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo(celdas.front().campo));
            g->scrollTo(i);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
            TeclaEnFoco(w.get(), Qt::Key_C, Qt::ControlModifier);
            if (!m.MPegar->isEnabled()) ADD_FAILURE() << "nothing copied";
        }
        enCelda(l.llegada == Llegada::Abajo ? filas - 1 : filas / 2, celdas.front().campo);
        TeclaEnFoco(w.get(), l.llegada == Llegada::Abajo ? Qt::Key_Down : Qt::Key_Insert);
        plat::Tabla *t = g->TablaDatos();
        if (t->State() != plat::EstadoTabla::Insercion) {
            ADD_FAILURE() << "no new line";
            return {};
        }
        for (std::size_t i = 0; i < celdas.size(); ++i) {
            if (g->CampoActual() != celdas[i].campo) enCelda(g->currentIndex().row(), celdas[i].campo);
            EscribeEnFoco(w.get(), celdas[i].texto);
            if (i + 1 < celdas.size()) {
                TeclaEnFoco(w.get(), Qt::Key_Tab);
            } else if (retorno) {
                TeclaEnFoco(w.get(), Qt::Key_Return);
            }
        }
        if (t->State() != plat::EstadoTabla::Insercion) {
            ADD_FAILURE() << "the new line was left";
            return {};
        }
        return celdas;
    }

    // Every line of `lineas` (read as the grid's columns `campos` read) that
    // holds the text of the line's `marca` holds every cell typed, but the
    // copies of Replicar, which hold another teacher or group (`libre`);
    // one of them at least is the line itself.
    static void CompruebaCeldas(const QStringList &lineas, const QStringList &campos,
                                const std::vector<Celda> &celdas, const QString &marca,
                                const QString &libre = {})
    {
        const int im = static_cast<int>(campos.indexOf(marca));
        const auto texto =
            std::find_if(celdas.begin(), celdas.end(), [&](const Celda &c) { return c.campo == marca; });
        ASSERT_TRUE(im >= 0 && texto != celdas.end());
        bool propia = false;
        for (const QString &l : lineas) {
            const QStringList v = l.split(QLatin1Char('|'));
            if (v.value(im) != texto->texto) continue;
            bool igual = true;
            for (const Celda &c : celdas) {
                QString leido = v.value(static_cast<int>(campos.indexOf(c.campo)));
                bool numero = false;
                const int n = c.texto.toInt(&numero);
                if (numero) leido = QString::number(leido.toInt());
                const QString tecleado = numero ? QString::number(n) : c.texto;
                if (leido == tecleado) continue;
                igual = false;
                EXPECT_EQ(S(c.campo), S(libre)) << S(c.campo) << " of " << S(l) << " typed " << S(c.texto);
            }
            propia = propia || igual;
        }
        EXPECT_TRUE(propia) << "the line as typed";
    }

    // Each command of share `trozo` of the window's (and Down, and a change
    // of tab) enabled while a new line of `l` is being typed, given once on
    // a line of its own: the table's rows (the new one among them as often
    // as the command leaves it, every cell as typed) and the file saved
    // after it are the same.
    void PruebaCadaOrdenEnLineaNueva(const LugarNuevo &l, int trozo, int trozos)
    {
        const ConUsuario usuario(usuario_);
        std::vector<std::string> probadas;
        const std::vector<std::string> todas = NombresDeOrdenes(true), nombres = Trozo(todas, trozo, trozos);
        ASSERT_GT(todas.size(), 40u);
        const QString marca = QLatin1String(l.marca);
        for (const std::string &nombre : nombres) {
            SCOPED_TRACE(nombre);
            const int k = Lugar(todas, nombre);
            const bool retorno = (k + static_cast<int>(l.llegada)) % 2 == 1;
            SCOPED_TRACE(retorno ? "Return pressed" : "the cell open");
            const std::vector<Celda> celdas = LineaNueva(l, k, retorno);
            ASSERT_FALSE(celdas.empty());
            if (trozo == 0 && &nombre == &nombres.front()) {
                EXPECT_GT(Ofrecidas(), 30) << "the window's commands";
            }
            const Dada dada = DaOrden(nombre, probadas);
            if (dada == Dada::NoOfrecida || dada == Dada::Perdida) continue;
            // Duplicated: the line's copy, out of what the grid shows, where
            // the line was typed (build/screenshots/linea_nueva_*.png).
            if (nombre == "MDuplicarLinea")
                GuardaCaptura(w.get(), QStringLiteral("linea_nueva_") + QLatin1String(l.nombre));
            const QString texto = std::find_if(celdas.begin(), celdas.end(), [&](const Celda &c) {
                                      return c.campo == marca;
                                  })->texto;
            // The new line, as often as the table or the file holds it.
            const auto veces = [&](const QStringList &lineas) {
                const auto im = CamposDe(MarcoDatos->*l.rejilla).indexOf(marca);
                return std::count_if(lineas.begin(), lineas.end(), [&](const QString &x) {
                    return x.split(QLatin1Char('|')).value(im) == texto;
                });
            };

            if (dada == Dada::Guardada) {
                // Saved before the data set was dropped or opened again: the
                // file holds the line once, as typed.
                Recoge();
                Reabre();
                Activa(w.get());
                RejillaDatos *g = MarcoDatos->*l.rejilla;
                const QStringList archivo = LineasDelArchivo(g);
                EXPECT_EQ(veces(archivo), 1);
                CompruebaCeldas(archivo, CamposDe(g), celdas, marca);
                continue;
            }
            Recoge();
            QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
            QApplication::processEvents();
            const QStringList tabla = LineasDelArchivo(MarcoDatos->*l.rejilla);
            const auto enTabla = veces(tabla);
            if (nombre.find("MDuplicarLinea") != std::string::npos)
                EXPECT_EQ(enTabla, 2) << "the line and its copy";
            else if (nombre.find("MSuprimirLinea") != std::string::npos)
                EXPECT_EQ(enTabla, 0) << "the line in the depot";
            else if (nombre.find("MReplicarLinea") != std::string::npos)
                EXPECT_GT(enTabla, 2) << "the line and its copies";
            else
                EXPECT_EQ(enTabla, 1);
            // The file opened again: its rows are the table's.
            Reabre();
            Activa(w.get());
            RejillaDatos *g = MarcoDatos->*l.rejilla;
            const QStringList archivo = LineasDelArchivo(g);
            EXPECT_EQ(archivo.size(), tabla.size());
            EXPECT_EQ(Faltan(tabla, archivo), "") << "lines the file lacks";
            EXPECT_EQ(Faltan(archivo, tabla), "") << "rows the table lacked";
            const QString libre =
                nombre.find("MReplicarLineaProfes") != std::string::npos   ? QStringLiteral("PROF")
                : nombre.find("MReplicarLineaGrupos") != std::string::npos ? QStringLiteral("GRUP")
                                                                           : QString();
            if (enTabla > 0) CompruebaCeldas(archivo, CamposDe(g), celdas, marca, libre);
        }
        for (const char *n :
             {"MDuplicarLinea", "PopupMenu1/MDuplicarLinea", "PopupMenu1/MReplicarLineaProfes",
              "PopupMenu1/MReplicarLineaGrupos", "MPegar", "PopupMenu1/MPegar", "SpeedButtonPega",
              "PopupMenu1/MInsertar", "MSalir", "SpeedButtonSalvar", "Key_Down", "TabChange"}) {
            const bool deEntradas = std::string_view(n).find("Replicar") != std::string_view::npos;
            const bool pega = std::string_view(n).find("Peg") != std::string_view::npos;
            const bool duplica = std::string_view(n).find("Duplicar") != std::string_view::npos;
            if (std::find(nombres.begin(), nombres.end(), n) == nombres.end()) continue;
            // Replicar only on the entries' own tab; Pegar only where lines
            // are chosen and copied.
            if (deEntradas && l.rejilla != &TMarcoDatos::DBGridAsig) continue;
            if (pega && !(MarcoDatos->*l.rejilla)->SeleccionMultiple()) continue;
            // The subject names are not duplicated from the grid.
            if (duplica && l.rejilla == &TMarcoDatos::DBGridNomAsg) continue;
            EXPECT_NE(std::find(probadas.begin(), probadas.end(), n), probadas.end()) << n;
        }
    }

    QString asigFiltrada_;
    QString archivo_;
    Usuario *usuario_ = nullptr;
};

QString NAlum(int i)
{
    return QString::number(ListaAsig[i].NALUM);
}

// The walks give the window's commands in shares, one case each, so that
// every case is short whatever else the machine does.
constexpr int kTrozosTecleo = 8, kTrozosLinea = 12;

// Where the walk of typed cells and boxes types: a cell of the entries on
// their own tab and under a teacher, a box of the teacher's form, and the
// teacher's condition box of the side panel.
struct CasoTecleo
{
    const char *nombre;
    Tecleo tecleo;
};

const CasoTecleo kTecleos[] = {
    {"EntriesCell",
     {&TMarcoDatos::TabAsig, nullptr, "DBGridAsig", "NALUM", NAlum,
      [](int k) { return QString::number(100 + k); }, true}},
    {"TeacherEntriesCell",
     {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, "DBGridAsigProf", "NALUM", NAlum,
      [](int k) { return QString::number(300 + k); }, true}},
    {"TeacherNameBox",
     {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, "wwDBEditNomProf", "NOMBRE",
      [](int i) { return T(ListaProf[i].NOMBRE); },
      [](int k) { return QStringLiteral("Tecleado %1").arg(k); }, false}},
    {"TeacherConditionBox",
     {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, "EditPrefProf", "PREF",
      [](int i) { return QString::fromStdString(PrefATexto(ListaProf[i].PREF)); },
      [](int k) {
          return QStringLiteral("%1x(%2,%3)")
              .arg(QLatin1Char("LMJV"[k % 4]))
              .arg(1 + k / 4 % 4)
              .arg(2 + k / 4 % 4);
      },
      false}},
};

void PrintTo(const CasoTecleo &c, std::ostream *os)
{
    *os << c.nombre;
}

class OrdenesAlTeclear : public OrdenesEnEdicion,
                         public ::testing::WithParamInterface<std::tuple<CasoTecleo, int>>
{
};

TEST_P(OrdenesAlTeclear, EveryCommandKeepsWhatIsTyped)
{
    const auto &[c, trozo] = GetParam();
    PruebaCadaOrden(c.tecleo, trozo, kTrozosTecleo);
}

INSTANTIATE_TEST_SUITE_P(Lugares, OrdenesAlTeclear,
                         ::testing::Combine(::testing::ValuesIn(kTecleos),
                                            ::testing::Range(0, kTrozosTecleo)),
                         [](const ::testing::TestParamInfo<std::tuple<CasoTecleo, int>> &i) {
                             return std::string(std::get<0>(i.param).nombre) + "_" +
                                    std::to_string(std::get<1>(i.param));
                         });

// A new line typed and not left in every grid that takes one, with values
// that take it out of the lines the grid shows where it shows some.
class OrdenesEnLineaNueva : public OrdenesEnEdicion,
                            public ::testing::WithParamInterface<std::tuple<LugarNuevo, int>>
{
};

TEST_P(OrdenesEnLineaNueva, EveryCommandLeavesTheTableAsTheFile)
{
    const auto &[l, trozo] = GetParam();
    PruebaCadaOrdenEnLineaNueva(l, trozo, kTrozosLinea);
}

INSTANTIATE_TEST_SUITE_P(Rejillas, OrdenesEnLineaNueva,
                         ::testing::Combine(::testing::ValuesIn(kLugaresNuevos),
                                            ::testing::Range(0, kTrozosLinea)),
                         [](const ::testing::TestParamInfo<std::tuple<LugarNuevo, int>> &i) {
                             return std::string(std::get<0>(i.param).nombre) + "_" +
                                    std::to_string(std::get<1>(i.param));
                         });

// The keys of the grids' context menu, taken from the menu itself, given
// while a cell is being typed (the sessions, whose keys the grid filters):
// each runs its command, as it does from the grid without an editor. The
// editor keeps only the keys of its text (cut, copy, paste, a word
// deleted), which act on what is typed and leave the rows alone.
TEST_F(OrdenesEnEdicion, EveryKeyOfTheGridsMenuRunsItsCommandWhileACellIsTyped)
{
    Usuario usuario;
    TMarcoDatos &m = *MarcoDatos;
    const std::vector<QPointer<QAction>> items = ItemsConTecla(m.PopupMenu1);
    ASSERT_GE(items.size(), 8u);
    std::set<std::string> corridas;
    int k = 0;
    for (const QPointer<QAction> &a : items) {
        ASSERT_TRUE(a);
        SCOPED_TRACE(S(a->objectName()) + " " + S(a->shortcut().toString()));
        QTest::mouseClick(w->SBLayout2, Qt::LeftButton);
        if (m.PageControl->PaginaActiva() != m.TabAsig) Pulsa(m.TabAsig);
        RejillaDatos *g = m.DBGridAsig;
        ASSERT_GT(g->Modelo()->rowCount(), 3);
        for (int n = 0; n < 3 && (g->currentIndex().row() != 1 || g->CampoActual() != QLatin1String("SESI") ||
                                  !EnFoco(g));
             ++n)
            ClickFila(g, 1, "SESI");
        QTest::keyClick(g, Qt::Key_F2);
        QPointer<QWidget> editor = Foco(g);
        ASSERT_TRUE(editor && editor != g) << "no editor";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        const QString valor = QString::number(++k % 2 ? 21 : 12);
        QTest::keyClicks(editor, valor);
        const bool deTexto = TeclaDeTexto(a->shortcut());
        const bool habilitada = a->isEnabled();
        const int filas = g->Modelo()->rowCount();
        int veces = 0;
        const QMetaObject::Connection c = QObject::connect(a, &QAction::triggered, [&veces] { ++veces; });
        const QKeyCombination tecla = a->shortcut()[0];
        QTest::keyClick(editor, tecla.key(), tecla.keyboardModifiers());
        QApplication::processEvents();
        QObject::disconnect(c);
        if (deTexto) {
            EXPECT_EQ(veces, 0) << "the text's key, not the rows'";
            EXPECT_EQ(g->Modelo()->rowCount(), filas);
            EXPECT_TRUE(editor && g->Editando()) << "still typed into";
        } else if (habilitada) {
            EXPECT_EQ(veces, 1) << "the command ran";
            if (veces) corridas.insert(S(a->objectName()));
        }
        if (FormBuscar) FormBuscar->close();
        if (g->Editando()) QTest::keyClick(Foco(g), Qt::Key_Escape);
        Recoge();
    }
    // The line commands among them (the others follow the rows chosen).
    for (const char *n : {"MInsertar", "MSuprimirLinea", "MRecuperarLinea", "MDuplicarLinea", "MFiltro", "MBuscar"})
        EXPECT_TRUE(corridas.count(n)) << n;
}

// A new line of a teacher's entries (Insert under the teacher) and of the
// teacher pools (Down from the last), typed and not left, then Duplicar by
// its key: the line and its copy, and the saved file holds the lines the
// grids show.
TEST_F(OrdenesEnEdicion, ANewLineOfTheOtherGridsDuplicatedIsSavedAsShown)
{
    const ConUsuario usuario(usuario_);
    struct Caso
    {
        Pagina *TMarcoDatos::*pagina;
        RejillaDatos *TMarcoDatos::*rejilla;
        Qt::Key llegada;
        const char *campo;
        QString tecleado;
    };
    const Caso casos[] = {
        {&TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf, Qt::Key_Insert, "ASIG",
         T(ListaNomAsg[2].ABREV)},
        {&TMarcoDatos::TabAsigProf, &TMarcoDatos::DBGridAsigDeProf, Qt::Key_Down, "ASIG",
         T(ListaNomAsg[3].ABREV)},
    };
    for (const Caso &c : casos) {
        TMarcoDatos &marco = *MarcoDatos;
        RejillaDatos *g = marco.*c.rejilla;
        SCOPED_TRACE(S(g->objectName()));
        Pulsa(marco.*c.pagina);
        const int filas = g->Modelo()->rowCount();
        ASSERT_GT(filas, 2);
        const int fila = c.llegada == Qt::Key_Down ? filas - 1 : filas / 2;
        for (int n = 0; n < 3 && (g->currentIndex().row() != fila || !EnFoco(g)); ++n)
            ClickFila(g, fila, c.campo);
        TeclaEnFoco(w.get(), c.llegada);
        ASSERT_EQ(g->TablaDatos()->State(), plat::EstadoTabla::Insercion);
        if (!g->PonCampoActual(QLatin1String(c.campo))) ADD_FAILURE() << c.campo;
        EscribeEnFoco(w.get(), c.tecleado);
        TeclaEnFoco(w.get(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(g->Modelo()->rowCount(), filas + 2) << "the line and its copy";
        QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList entradas = Lineas(MarcoDatos->DBGridAsig),
                          pools = Lineas(MarcoDatos->DBGridAsigDeProf);
        Reabre();
        Activa(w.get());
        const QStringList entradasArchivo = Lineas(MarcoDatos->DBGridAsig),
                          poolsArchivo = Lineas(MarcoDatos->DBGridAsigDeProf);
        EXPECT_EQ(entradasArchivo.size(), entradas.size());
        EXPECT_EQ(Faltan(entradas, entradasArchivo), "") << "entries the file lacks";
        EXPECT_EQ(poolsArchivo.size(), pools.size());
        EXPECT_EQ(Faltan(pools, poolsArchivo), "") << "pool lines the file lacks";
    }
}

// A value that a grid's cell or a form's box refuses by itself (a number out
// of its range, a letter the data file cannot hold), typed and not left,
// then each edit command the window offers for it: the command commits what
// is typed first; the refusal is told and the command does not run: no row
// comes or goes, nothing is copied, no dialog opens, the data set, the depot
// and the cross table's clipboard stay as they were. By every road: the
// grids' context menus, the Edit menu, the tool bar and, in a grid, the keys
// of the context menu typed into the open cell. The saved file keeps the
// value the field had. In a grid's cell (a line of no connection first, a
// new line, a teacher's line), a number box or a lookup of a master's form
// (the line commands of the master's lines stay offered once the user
// comes from them), a box of the cross table's panel.
struct Rehusado
{
    const char *nombre;
    Pagina *TMarcoDatos::*pagina;
    const char *control, *campo; // campo null: a box
    bool nueva;                  // typed on a new line, after Down from the last
    const char *tecleado, *margen;
    // The field's value in the record in front (the entry of the cross
    // table's cell, the master of a form), read from memory.
    QString (*leido)(int id);
    // Commands the place offers, each of which must have been given.
    const char *debidas;
    // What the refusal says, when it is no number out of `margen`: the
    // message, or the part of it that tells the case.
    QString (*aviso)() = nullptr;
};

QString NPond(int i)
{
    return QString::number(ListaNomAsg[i].POND);
}
QString NGr1(int i)
{
    return QString::number(ListaAsigProf[i].NGR[0]);
}

void PrintTo(const Rehusado &r, std::ostream *os)
{
    *os << r.nombre;
}

QString MaxHDia(int i)
{
    return QString::number(ListaProf[i].MAXHDIA);
}
QString Tutor(int i)
{
    return T(ListaGrup[i].TUTOR);
}

const Rehusado kRehusados[] = {
    {"EntryPupils", &TMarcoDatos::TabAsig, "DBGridAsig", "NALUM", false, "99999999", "entre 0 y 999.", NAlum,
     "MCortar,SpeedButtonCopia,PopupMenu1/MBorrar,MInsertar,Key/MSuprimirLinea,MDuplicarLinea,"
     "PopupMenu1/MDuplicarLinea,Key/MDuplicarLinea,PopupMenu1/MReplicarLineaProfes,MFiltro,SpeedButtonBusca,"
     "PopupMenu1/MEnviaraDepart"},
    {"NewEntryPupils", &TMarcoDatos::TabAsig, "DBGridAsig", "NALUM", true, "99999999", "entre 0 y 999.",
     NAlum,
     "MCortar,SpeedButtonCopia,PopupMenu1/MBorrar,MInsertar,Key/MSuprimirLinea,MDuplicarLinea,"
     "PopupMenu1/MDuplicarLinea,Key/MDuplicarLinea,PopupMenu1/MReplicarLineaProfes,"
     "PopupMenu1/MReplicarLineaGrupos,MFiltro,SpeedButtonBusca,PopupMenu1/MEnviaraDepart"},
    {"TeacherEntryPupils", &TMarcoDatos::TabProfes, "DBGridAsigProf", "NALUM", false, "-1", "entre 0 y 999.",
     NAlum,
     "PopupMenu1/MInsertar,MSuprimirLinea,MDuplicarLinea,PopupMenu1/MDuplicarLinea,Key/MDuplicarLinea"},
    {"SubjectWeighting", &TMarcoDatos::TabNomAsg, "DBGridNomAsg", "POND", false, "7", "entre 1 y 5.", NPond,
     "MInsertar,Key/MInsertar,PopupMenu1/MSuprimirLinea,MBuscar,SpeedButtonBusca"},
    {"PoolGroups", &TMarcoDatos::TabAsigProf, "DBGridAsigDeProf", "NGR1", false, "-3", "entre 0 y 99.", NGr1,
     "SpeedButtonCorta,PopupMenu1/MCopiar,MBorrar,MInsertar,PopupMenu1/MDuplicarLinea,Key/MDuplicarLinea"},
    {"TeacherMaxHoursBox", &TMarcoDatos::TabProfes, "wwDBEditMaxHProf", nullptr, false, "99", nullptr,
     MaxHDia, "Key/MInsertar,Key/MSuprimirLinea",
     [] {
         return QStringLiteral("El valor 99 no es válido aquí: debe estar entre 0 y %1.")
             .arg(std::min(NHoras, limites::kMaxHorasDia));
     }},
    {"GroupTutorLookup", &TMarcoDatos::TabGrupos, "wwDBLookupTutorGrup", nullptr, false, "ΩP1", nullptr,
     Tutor, "Key/MInsertar,Key/MSuprimirLinea", [] { return QStringLiteral("«Ω»"); }},
    {"CrossTablePupilsBox", &TMarcoDatos::TabPGA, "EdNAlum", nullptr, false, "1000", "entre 0 y 999.", NAlum,
     "MCortar,SpeedButtonCopia,MBorrar,PopupMenu2/MCortar0,PopupMenu2/MCopiar0,PopupMenu2/MBorrar0"},
};

class RechazoAlTeclear : public OrdenesEnEdicion, public ::testing::WithParamInterface<Rehusado>
{
protected:
    // The edit commands of the window as the user reaches them: the items
    // of the grids' context menus (the cross table's too) and their twins in
    // the Edit menu (unless `menus` is false: a box of a master's form is
    // left as a menu opens, which refuses its value there), the tool bar
    // and the keys of the items of `teclas` (but the text's own keys): the
    // grids' context menu where a grid's cell is typed into, the Edit menu
    // in a master's box.
    std::vector<Orden> OrdenesDeEdicion(QMenu *teclas, bool menus = true)
    {
        TMarcoDatos &m = *MarcoDatos;
        std::set<QString> deMenu;
        std::function<void(QMenu *)> recoge = [&](QMenu *menu) {
            for (QAction *a : menu->actions())
                if (a->menu())
                    recoge(a->menu());
                else if (!a->isSeparator())
                    deMenu.insert(a->objectName());
        };
        recoge(m.PopupMenu1);
        std::vector<Orden> r;
        for (Orden &o : OrdenesDeLaVentana(*w, m)) {
            const QString n = QString::fromStdString(o.nombre);
            if ((menus && (n.startsWith(QLatin1String("PopupMenu1/")) || deMenu.count(n))) ||
                (n.startsWith(QLatin1String("SpeedButton")) &&
                 QStringList({"SpeedButtonCorta", "SpeedButtonCopia", "SpeedButtonPega", "SpeedButtonFiltro",
                              "SpeedButtonBusca"})
                     .contains(n)))
                r.push_back(std::move(o));
        }
        // The cross table's menu shows over the cross table only.
        if (m.PageControl->PaginaActiva() == m.TabPGA) Items(m.PopupMenu2, "PopupMenu2/", nullptr, r);
        if (!teclas) return r;
        for (const QPointer<QAction> &a : ItemsConTecla(teclas)) {
            const QKeySequence k = a->shortcut();
            if (TeclaDeTexto(k)) continue;
            QPointer<TMainForm> v(w.get());
            const QKeyCombination tecla = k[0];
            r.push_back({"Key/" + S(a->objectName()), [a] { return a && a->isEnabled(); },
                         [v, tecla] { TeclaEnFoco(v, tecla.key(), tecla.keyboardModifiers()); }});
        }
        return r;
    }

    // The cross table's first cell with an entry, clicked: its row and column.
    QPoint CeldaConEntrada()
    {
        TMarcoDatos &m = *MarcoDatos;
        TablaVirtual *t = m.OvcTablePGA;
        for (int f = 1; f <= m.NumEntidadesPGA(m.TipoFilasPGA); ++f)
            for (int c = 1; c <= m.NumEntidadesPGA(m.TipoColumnasPGA); ++c) {
                if (m.SesionDeCelda(f, c) == IdVacio) continue;
                t->PonPrimeraFilaVisible(std::max(1, f - 2));
                t->PonPrimeraColumnaVisible(std::max(1, c - 2));
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->RectCelda(c, f).center());
                QApplication::processEvents();
                return {c, f};
            }
        return {};
    }
};

TEST_P(RechazoAlTeclear, ARefusedValueStopsEveryEditCommand)
{
    const Rehusado &r = GetParam();
    if (r.pagina == &TMarcoDatos::TabPGA) {
        // The cross table comes with its option.
        AbreEscuela(escuela::Perfil::Pequeno, [] { PrGrAs = 1; });
        Activa(w.get());
        archivo_ = ArchivoDatos;
    }
    const ConUsuario usuario(usuario_);
    TMarcoDatos &m = *MarcoDatos;
    QTest::mouseClick(w->SBLayout2, Qt::LeftButton);
    Pulsa(m.*r.pagina);
    ASSERT_EQ(m.PageControl->PaginaActiva(), m.*r.pagina);
    auto *g = m.findChild<RejillaDatos *>(QLatin1String(r.control));
    QWidget *caja = g ? nullptr : m.findChild<QWidget *>(QLatin1String(r.control));
    ASSERT_TRUE(g || caja) << r.control;
    // A lookup is typed into through its line.
    if (auto *b = qobject_cast<ComboBusqueda *>(caja)) caja = b->Linea();
    const QString mensaje = r.aviso ? r.aviso()
                                    : QStringLiteral("El valor %1 no es válido aquí: debe estar %2")
                                          .arg(QString::fromUtf8(r.tecleado), QLatin1String(r.margen));
    // The lines of a master's form, and the master.
    RejillaDatos *lineas = r.pagina == &TMarcoDatos::TabProfes   ? m.DBGridAsigProf
                           : r.pagina == &TMarcoDatos::TabGrupos ? m.DBGridAsigGrup
                                                                 : g;
    plat::Tabla *maestra = r.pagina == &TMarcoDatos::TabProfes   ? &DataMod->TablaProf
                           : r.pagina == &TMarcoDatos::TabGrupos ? &DataMod->TablaGrup
                                                                 : nullptr;

    // The record typed on: a line in mid-grid (a teacher's with lines), the
    // room in front, the cross table's cell; or a new line of the entries.
    int id = -1, fila = 1;
    if (maestra) {
        Navegador *nav = r.pagina == &TMarcoDatos::TabProfes ? m.wwDBNavigator1 : m.wwDBNavigator2;
        nav->Pulsa(kNavPrimero);
        for (int n = 0; n < 200 && (lineas->Modelo()->rowCount() < 3 ||
                                    maestra->FieldByName(QStringLiteral("ABREV")).AsString() == "*");
             ++n)
            nav->Pulsa(kNavSiguiente);
        QApplication::processEvents();
    }
    // Where lines are chosen, one chosen with Ctrl (cut, copy, delete and
    // send act on it), and the line typed on reached from it by Down.
    auto eligeEncima = [&](int f, const char *campo) {
        const QModelIndex i = g->Modelo()->index(f, g->ColumnaDeCampo(QLatin1String(campo)));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
        QApplication::processEvents();
        ASSERT_EQ(g->currentIndex().row(), f);
        TeclaEnFoco(w.get(), Qt::Key_Down);
    };
    if (!g && maestra) {
        // Come from one of the master's lines, clicked as the user clicks.
        Activa(w.get());
        for (int n = 0; n < 3 && (lineas->currentIndex().row() != 1 || !EnFoco(lineas)); ++n) {
            Entrega();
            const QModelIndex i = lineas->Modelo()->index(1, lineas->ColumnaDeCampo(QStringLiteral("NALUM")));
            lineas->scrollTo(i);
            ::Clic(lineas->viewport(), lineas->visualRect(i).center());
        }
        ASSERT_TRUE(EnFoco(lineas));
        id = maestra->FieldByName(QStringLiteral("ID")).AsInteger();
    } else if (r.pagina == &TMarcoDatos::TabPGA) {
        const QPoint celda = CeldaConEntrada();
        ASSERT_GE(celda.x(), 1);
        id = m.SesionDeCelda(celda.y(), celda.x());
        // The panel written into the entry once, as leaving its box does:
        // what the commands find afterwards is what they may change.
        QTest::mouseClick(caja, Qt::LeftButton);
        TeclaEnFoco(w.get(), Qt::Key_Tab);
    } else if (r.nueva) {
        fila = g->Modelo()->rowCount() - 1;
        ASSERT_NO_FATAL_FAILURE(eligeEncima(fila - 1, "ASIG"));
        ASSERT_EQ(g->currentIndex().row(), fila);
        TeclaEnFoco(w.get(), Qt::Key_Down);
        ASSERT_EQ(g->TablaDatos()->State(), plat::EstadoTabla::Insercion);
        for (const QString &t :
             {T(ListaNomAsg[1].ABREV), Abrev(ListaGrup, NGrup, 1), Abrev(ListaProf, NProf, 2)}) {
            EscribeEnFoco(w.get(), t);
            TeclaEnFoco(w.get(), Qt::Key_Tab);
        }
        fila = g->currentIndex().row();
    } else {
        // A line of no connection where the grid shows connections.
        const int conexion = g->ColumnaDeCampo(QStringLiteral("NCON"));
        if (conexion >= 0)
            while (fila + 1 < g->Modelo()->rowCount() &&
                   !g->Modelo()->data(g->Modelo()->index(fila, conexion)).toString().trimmed().isEmpty())
                ++fila;
        if (g->SeleccionMultiple())
            ASSERT_NO_FATAL_FAILURE(eligeEncima(fila - 1, r.campo));
        else
            ClickFila(g, fila, r.campo);
        ASSERT_EQ(g->currentIndex().row(), fila);
        id = g->TablaDatos()->FieldByName(QStringLiteral("ID")).AsInteger();
    }
    const QString antes = id >= 0 ? r.leido(id) : QString();
    const auto usadas = [] {
        int n = 0;
        for (int i = 0; i < NAsig; ++i)
            n += ListaAsig[i].ID == i;
        return n;
    };
    const int entradas = usadas();

    // The value typed where the user types it, not left.
    auto teclea = [&] {
        if (g) {
            // Back into the grid where it stands (a click would leave the
            // line chosen); to the cell with a click only when elsewhere.
            if (!EnFoco(g)) {
                Activa(w.get());
                g->setFocus();
            }
            if (g->CampoActual() != QLatin1String(r.campo) && g->currentIndex().row() == fila)
                g->PonCampoActual(QLatin1String(r.campo));
            for (int n = 0; n < 3 && (g->currentIndex().row() != fila ||
                                      g->CampoActual() != QLatin1String(r.campo) || !EnFoco(g));
                 ++n)
                ClickFila(g, fila, r.campo);
            QTest::keyClick(g, Qt::Key_F2);
            QWidget *editor = Foco(g);
            ASSERT_TRUE(editor && editor != g) << "no editor";
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QString::fromUtf8(r.tecleado));
        } else if (maestra) {
            // A box of a master's form, through the window system's queue.
            Activa(w.get());
            ::Clic(caja, QPoint(4, caja->height() / 2));
            ::Pulsa(w.get(), Qt::Key_A, Qt::ControlModifier);
            ::Escribe(w.get(), QString::fromUtf8(r.tecleado));
        } else {
            QTest::mouseClick(caja, Qt::LeftButton);
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caja, QString::fromUtf8(r.tecleado));
        }
    };

    std::vector<std::string> nombres;
    // The roads of the place: a master's box by the tool bar and the Edit
    // menu's keys.
    QMenu *const teclas = g ? m.PopupMenu1 : maestra ? w->MEditar : nullptr;
    const bool menus = g || !maestra;
    for (const Orden &o : OrdenesDeEdicion(teclas, menus))
        nombres.push_back(o.nombre);
    std::vector<std::string> dadas;
    for (const std::string &nombre : nombres) {
        SCOPED_TRACE(nombre);
        ASSERT_NO_FATAL_FAILURE(teclea());
        const std::vector<Orden> ahora = OrdenesDeEdicion(teclas, menus);
        const auto o =
            std::find_if(ahora.begin(), ahora.end(), [&](const Orden &x) { return x.nombre == nombre; });
        if (o == ahora.end() || !o->habilitada()) {
            if (g && g->Editando()) QTest::keyClick(Foco(g), Qt::Key_Escape);
            if (caja) QTest::keyClick(caja, Qt::Key_Escape);
            continue;
        }
        // What the command would change.
        const QByteArray datos = HuellaDatos();
        RejillaDatos *enFrente = m.GridActual;
        const int filas = enFrente ? enFrente->Modelo()->rowCount() : -1;
        const plat::EstadoTabla estado = m.TablaActual ? m.TablaActual->State() : plat::EstadoTabla::Inactiva;
        const int deposito =
            m.TablaDeposito && m.TablaDeposito->Active() ? m.TablaDeposito->RecordCount() : -1;
        const bool pegar = m.MPegar->isEnabled();
        const AsigRec portapapeles = m.PortapapelesPGA;
        const std::size_t dichas = usuario_->dichas.size();
        const int cerradas = usuario_->cerradas;
        o->da();
        QApplication::processEvents();
        dadas.push_back(nombre);
        ASSERT_EQ(MarcoDatos, &m) << "the data set is still the one in front";
        EXPECT_EQ(usuario_->dichas.size(), dichas + 1) << "the refusal, and nothing else, told";
        if (usuario_->dichas.size() > dichas) {
            EXPECT_TRUE(usuario_->dichas[dichas].contains(mensaje))
                << S(usuario_->dichas[dichas]) << "\n  not " << S(mensaje);
        }
        EXPECT_EQ(usuario_->cerradas, cerradas) << "no dialog opened";
        EXPECT_FALSE(FormBuscar && FormBuscar->isVisible()) << "no find dialog";
        EXPECT_TRUE(HuellaDatos() == datos) << "the data set changed";
        EXPECT_EQ(m.GridActual, enFrente);
        if (enFrente) {
            EXPECT_EQ(enFrente->Modelo()->rowCount(), filas) << "rows came or went";
        }
        if (m.TablaActual) {
            EXPECT_EQ(m.TablaActual->State(), estado);
        }
        EXPECT_EQ(m.TablaDeposito && m.TablaDeposito->Active() ? m.TablaDeposito->RecordCount() : -1,
                  deposito);
        EXPECT_EQ(m.MPegar->isEnabled(), pegar);
        EXPECT_EQ(std::memcmp(&m.PortapapelesPGA, &portapapeles, sizeof portapapeles), 0) << "the clipboard";
        if (id >= 0) {
            EXPECT_EQ(S(r.leido(id)), S(antes)) << "the record keeps its value";
        }
        Recoge();
        ASSERT_EQ(MarcoDatos, &m);
        if (g && !EnFoco(g)) Activa(w.get());
    }
    // The commands of every road.
    for (const QString &n : QString::fromLatin1(r.debidas).split(QLatin1Char(',')))
        EXPECT_NE(std::find(dadas.begin(), dadas.end(), S(n)), dadas.end()) << S(n);

    // Saved: the file keeps the value the field had, and no line more than
    // the new one typed.
    if (g && g->Editando()) QTest::keyClick(Foco(g), Qt::Key_Escape);
    QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
    QApplication::processEvents();
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo_));
    EXPECT_EQ(usadas(), entradas + (r.nueva ? 1 : 0)) << "entries";
    if (id >= 0) {
        EXPECT_EQ(S(r.leido(id)), S(antes));
    }
    Reabre();
}

INSTANTIATE_TEST_SUITE_P(Campos, RechazoAlTeclear, ::testing::ValuesIn(kRehusados),
                         [](const ::testing::TestParamInfo<Rehusado> &i) {
                             return std::string(i.param.nombre);
                         });

} // namespace
