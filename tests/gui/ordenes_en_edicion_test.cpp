// Every command the main window and the grids offer, given while a cell of
// a grid or a box of a form is being typed into (nothing left yet): what was
// typed ends on the record it was typed on, on both lines for Duplicar, and
// the saved file holds it. The same with a new line of the entries typed and
// not yet left (after Down from the last line, after Insert in mid-list):
// the line is posted as typed before the command, and after every command
// the grid's lines and the saved file's entries are the same, in number and
// in every field. The commands are not listed here: they are taken
// from the window itself (its menu bar, its tool bar and the grids' context
// menu), as many as are enabled in that state, so that a command added to
// the window later is tried without anyone naming it. A command that drops
// the data set asks to save first; answered Sí, the file holds what was
// typed.

#include "app/mainform.h"
#include "core/preferencias.h"
#include "dialogs/buscar.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "platform/interfaz.h"
#include "ui/navegador.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <functional>
#include <map>
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <set>
#include <string>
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
        reloj_.setInterval(5);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Cierra(); });
        reloj_.start();
    }
    ~Usuario() override { plat::FijaInteraccion(nullptr); }
    // In place again after a scripted step of the fixture put its own.
    void Instala() { plat::FijaInteraccion(this); }
    Usuario(const Usuario &) = delete;
    Usuario &operator=(const Usuario &) = delete;

    int Caja(const QString &texto, const QString &, plat::Icono, plat::Botones botones, int) override
    {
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

private:
    void Cierra()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        auto *caja = qobject_cast<QMessageBox *>(m);
        if (caja && caja->text().contains(kModificado) && caja->button(QMessageBox::Yes)) {
            guardar = true;
            caja->button(QMessageBox::Yes)->click();
            return;
        }
        CierraModal(m);
    }

    QTimer reloj_;
    bool guardar = false;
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

// The commands of the main window's menu bar in front, of its tool bar and
// of the data grids' context menu, in that order.
std::vector<Orden> OrdenesDeLaVentana(TMainForm &w, TMarcoDatos &m)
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
    return r;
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
        const std::vector<Orden> ahora = OrdenesDeLaVentana(*w, *MarcoDatos);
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
        CompruebaSesionesGuardadas(archivo_);
        DatosModificados = SolucionModificada = DatosDeRespaldo = 0;
        usuario_->abrir = archivo_;
        w->MAbrirDatos0->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(MarcoDatos);
        ASSERT_EQ(ArchivoDatos, archivo_);
    }

    // Each command of the window enabled while `c` is being typed, given
    // once after a value of its own was typed.
    void PruebaCadaOrden(const Tecleo &c)
    {
        const ConUsuario usuario(usuario_);
        std::map<int, QString> esperado;
        std::vector<std::string> probadas;
        // The names, once: each is looked for again in the window as it is
        // when its turn comes (a data set opened again has a new data-entry
        // window).
        std::vector<std::string> nombres;
        for (const Orden &o : OrdenesDeLaVentana(*w, *MarcoDatos))
            nombres.push_back(o.nombre);
        ASSERT_GT(nombres.size(), 40u);
        int k = 0;
        for (const std::string &nombre : nombres) {
            SCOPED_TRACE(nombre);
            if (const auto s = kSinProbar.find(nombre); s != kSinProbar.end()) continue;
            ++k;
            const QString valor = c.valor(k);
            QPointer<QWidget> editor;
            const int id = Teclea(c, k, valor, editor);
            ASSERT_GE(id, 0);
            ASSERT_NE(S(c.leido(id)), S(valor));
            const Dada dada = DaOrden(nombre, probadas);
            if (dada == Dada::NoOfrecida) {
                // Not offered while typing: what was typed is left by the
                // next typing's click, as any click leaves it.
                esperado[id] = valor;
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
            if (c.leido(id) != valor) {
                // Not committed by the command: still being typed.
                const QString enEditor = TextoDe(editor);
                EXPECT_TRUE(editor && editor->isVisible() && enEditor == valor)
                    << "dropped: record " << id << " holds " << S(c.leido(id)) << ", the editor "
                    << (editor ? S(enEditor) : std::string("closed"));
            }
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
        }
        // What the commands tried: the window's own, the edit commands among them.
        EXPECT_GT(probadas.size(), 30u);
        std::vector<std::string> debidas = {"MNuevosDatos", "MSalir", "MPonerTodas", "SpeedButtonSalvar"};
        if (c.entrada)
            debidas.insert(debidas.end(),
                           {"MDuplicarLinea", "PopupMenu1/MDuplicarLinea", "PopupMenu1/MSuprimirLinea",
                            "PopupMenu1/MRecuperarLinea", "PopupMenu1/MInsertar"});
        for (const std::string &n : debidas)
            EXPECT_NE(std::find(probadas.begin(), probadas.end(), n), probadas.end()) << n;
        {
            Recoge();
            QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
            QApplication::processEvents();
        }
        ASSERT_NO_FATAL_FAILURE(CompruebaArchivo(c, esperado, "at the end"));
    }

    // A new line of the entries typed and not left: started by `llegada`,
    // its subject, group and teacher typed along it with Tab, then `alumnos`
    // typed into its pupils' cell, left open or (`retorno`) left with
    // Return. A line is copied first when Pegar has none to put. False, with
    // a failure, when the grid did not take it.
    bool LineaNueva(Llegada llegada, int alumnos, bool retorno)
    {
        TMarcoDatos &m = *MarcoDatos;
        QTest::mouseClick(w->SBLayout2, Qt::LeftButton);
        if (m.PageControl->PaginaActiva() != m.TabAsig) Pulsa(m.TabAsig);
        RejillaDatos *g = m.DBGridAsig;
        const int filas = g->Modelo()->rowCount();
        if (filas < 4) {
            ADD_FAILURE() << "no rows";
            return false;
        }
        auto enCelda = [&](int fila, const char *campo) {
            for (int n = 0; n < 3 && (g->currentIndex().row() != fila ||
                                      g->CampoActual() != QLatin1String(campo) || !EnFoco(g));
                 ++n)
                ClickFila(g, fila, campo);
        };
        if (!m.MPegar->isEnabled()) {
            // The first line chosen with Ctrl and copied with the grid's key.
            enCelda(1, "ASIG");
            const QModelIndex i = g->Modelo()->index(0, g->ColumnaDeCampo(QStringLiteral("ASIG")));
            g->scrollTo(i);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
            TeclaEnFoco(w.get(), Qt::Key_C, Qt::ControlModifier);
            if (!m.MPegar->isEnabled()) ADD_FAILURE() << "nothing copied";
        }
        enCelda(llegada == Llegada::Abajo ? filas - 1 : filas / 2, "ASIG");
        TeclaEnFoco(w.get(), llegada == Llegada::Abajo ? Qt::Key_Down : Qt::Key_Insert);
        if (DataMod->TablaAsig.State() != plat::EstadoTabla::Insercion) {
            ADD_FAILURE() << "no new line";
            return false;
        }
        for (const QString &t :
             {T(ListaNomAsg[1].ABREV), Abrev(ListaGrup, NGrup, 1), Abrev(ListaProf, NProf, 2)}) {
            EscribeEnFoco(w.get(), t);
            TeclaEnFoco(w.get(), Qt::Key_Tab);
        }
        ClickFila(g, g->currentIndex().row(), "NALUM");
        EscribeEnFoco(w.get(), QString::number(alumnos));
        if (retorno) TeclaEnFoco(w.get(), Qt::Key_Return);
        if (DataMod->TablaAsig.State() != plat::EstadoTabla::Insercion) {
            ADD_FAILURE() << "the new line was left";
            return false;
        }
        return true;
    }

    // Each command of the window enabled while a new line of the entries is
    // being typed, given once on a line of its own: the grid's lines (the
    // new one among them as often as the command leaves it) and the file
    // saved after it are the same.
    void PruebaCadaOrdenEnLineaNueva(Llegada llegada)
    {
        const ConUsuario usuario(usuario_);
        std::vector<std::string> nombres, probadas;
        for (const Orden &o : OrdenesDeLaVentana(*w, *MarcoDatos))
            nombres.push_back(o.nombre);
        int k = 0;
        for (const std::string &nombre : nombres) {
            SCOPED_TRACE(nombre);
            ++k;
            const int alumnos = 600 + k;
            const bool retorno = (k + static_cast<int>(llegada)) % 2 == 1;
            SCOPED_TRACE(retorno ? "Return pressed" : "the cell open");
            ASSERT_TRUE(LineaNueva(llegada, alumnos, retorno));
            const Dada dada = DaOrden(nombre, probadas);
            if (dada == Dada::NoOfrecida || dada == Dada::Perdida) continue;
            // The new line, as often as the grid or the file holds it.
            const auto veces = [alumnos](const QStringList &lineas) {
                const QString n = QString::number(alumnos);
                return std::count_if(lineas.begin(), lineas.end(),
                                     [&](const QString &l) { return l.split(QLatin1Char('|')).contains(n); });
            };

            if (dada == Dada::Guardada) {
                // Saved before the data set was dropped or opened again: the
                // file holds the line once, as typed.
                Recoge();
                BorraDatos();
                ASSERT_TRUE(LeeDatos(archivo_));
                int enArchivo = 0;
                for (int i = 0; i < NAsig; ++i)
                    if (ListaAsig[i].ID == i && ListaAsig[i].NALUM == alumnos) {
                        ++enArchivo;
                        EXPECT_EQ(S(T(ListaAsig[i].PROF)), S(Abrev(ListaProf, NProf, 2)));
                    }
                EXPECT_EQ(enArchivo, 1);
                Reabre();
                Activa(w.get());
                continue;
            }
            Recoge();
            QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
            QApplication::processEvents();
            const QStringList rejilla = Lineas(MarcoDatos->DBGridAsig);
            const auto enRejilla = veces(rejilla);
            if (nombre.find("MDuplicarLinea") != std::string::npos)
                EXPECT_EQ(enRejilla, 2) << "the line and its copy";
            else if (nombre.find("MSuprimirLinea") != std::string::npos)
                EXPECT_EQ(enRejilla, 0) << "the line in the depot";
            else if (nombre.find("MReplicarLinea") != std::string::npos)
                EXPECT_GT(enRejilla, 2) << "the line and its copies";
            else
                EXPECT_EQ(enRejilla, 1);
            // The file opened again: its entries are the grid's lines.
            Reabre();
            Activa(w.get());
            const QStringList archivo = Lineas(MarcoDatos->DBGridAsig);
            EXPECT_EQ(archivo.size(), rejilla.size());
            EXPECT_EQ(Faltan(rejilla, archivo), "") << "lines the file lacks";
            EXPECT_EQ(Faltan(archivo, rejilla), "") << "entries the grid lacked";
        }
        for (const char *n :
             {"MDuplicarLinea", "PopupMenu1/MDuplicarLinea", "PopupMenu1/MReplicarLineaProfes",
              "PopupMenu1/MReplicarLineaGrupos", "MPegar", "PopupMenu1/MPegar", "SpeedButtonPega",
              "PopupMenu1/MInsertar", "MSalir", "SpeedButtonSalvar"})
            EXPECT_NE(std::find(probadas.begin(), probadas.end(), n), probadas.end()) << n;
    }

    QString archivo_;
    Usuario *usuario_ = nullptr;
};

QString NAlum(int i)
{
    return QString::number(ListaAsig[i].NALUM);
}

// A cell of the entries being typed: on their own tab, and under a teacher.
TEST_F(OrdenesEnEdicion, EveryCommandKeepsWhatIsTypedInACell)
{
    const Tecleo celdas[] = {
        {&TMarcoDatos::TabAsig, nullptr, "DBGridAsig", "NALUM", NAlum,
         [](int k) { return QString::number(100 + k); }, true},
        {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, "DBGridAsigProf", "NALUM", NAlum,
         [](int k) { return QString::number(300 + k); }, true},
    };
    for (const Tecleo &c : celdas) {
        SCOPED_TRACE(c.control);
        PruebaCadaOrden(c);
    }
}

// The keys of the grids' context menu, taken from the menu itself, given
// while a cell is being typed (the sessions, whose keys the grid filters):
// each runs its command, as it does from the grid without an editor. The
// editor keeps only the keys of its text (cut, copy, paste, a word
// deleted), which act on what is typed and leave the rows alone.
TEST_F(OrdenesEnEdicion, EveryKeyOfTheGridsMenuRunsItsCommandWhileACellIsTyped)
{
    Usuario usuario;
    TMarcoDatos &m = *MarcoDatos;
    std::vector<QPointer<QAction>> items;
    std::function<void(QMenu *)> recoge = [&](QMenu *menu) {
        for (QAction *a : menu->actions())
            if (a->menu())
                recoge(a->menu());
            else if (!a->shortcut().isEmpty())
                items.emplace_back(a);
    };
    recoge(m.PopupMenu1);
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
        const bool deTexto = a->shortcut().matches(QKeySequence::Cut) == QKeySequence::ExactMatch ||
                             a->shortcut().matches(QKeySequence::Copy) == QKeySequence::ExactMatch ||
                             a->shortcut().matches(QKeySequence::Paste) == QKeySequence::ExactMatch ||
                             a->shortcut().matches(QKeySequence::DeleteEndOfWord) == QKeySequence::ExactMatch;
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

// A new line of the entries typed and not left, started with Down from the
// last line, and with Insert in mid-list.
TEST_F(OrdenesEnEdicion, EveryCommandOnANewLineAfterDownLeavesTheGridAsTheFile)
{
    PruebaCadaOrdenEnLineaNueva(Llegada::Abajo);
}

TEST_F(OrdenesEnEdicion, EveryCommandOnANewLineAfterInsertLeavesTheGridAsTheFile)
{
    PruebaCadaOrdenEnLineaNueva(Llegada::Insertar);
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

// A box of the teacher's form being typed, and the teacher's condition box
// of the side panel.
TEST_F(OrdenesEnEdicion, EveryCommandKeepsWhatIsTypedInABox)
{
    const Tecleo cajas[] = {
        {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, "wwDBEditNomProf", "NOMBRE",
         [](int i) { return T(ListaProf[i].NOMBRE); },
         [](int k) { return QStringLiteral("Tecleado %1").arg(k); }, false},
        {&TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1, "EditPrefProf", "PREF",
         [](int i) { return QString::fromStdString(PrefATexto(ListaProf[i].PREF)); },
         [](int k) {
             return QStringLiteral("%1x(%2,%3)")
                 .arg(QLatin1Char("LMJV"[k % 4]))
                 .arg(1 + k / 4 % 4)
                 .arg(2 + k / 4 % 4);
         },
         false},
    };
    for (const Tecleo &c : cajas) {
        SCOPED_TRACE(c.control);
        PruebaCadaOrden(c);
    }
}

} // namespace
