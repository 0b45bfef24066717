// The keys of the data-entry window where the user types, on a Linux
// desktop's keyboard, through the window system's queue: every shortcut the
// window has (taken from its menu bar and its grids' popup menu, not listed
// here), pressed on a new line of each grid, on a line with an error
// showing, and in a box (the teacher filter above the entries, with and
// without an error showing, a teacher's name, a group's tutor lookup, the
// side panel's condition box). Each key runs its command, the line typed
// posted first, or does nothing: never what the editor in front would make
// of it (a line or a box emptied by Ctrl+U). Judged by the saved file, read
// back by a reader of its own: the line typed holds every cell as typed, as
// often as the command leaves it (none after Suprimir línea, which keeps it
// in the depot, two after Duplicar línea); a box still holds its letters,
// and its record what was typed; every record nobody typed into is as it
// was; the file opens again. Each place on the small generated school, the
// commonest ones on the larger one too.

#include "core/error.h"
#include "core/preferencias.h"
#include "dialogs/buscar.h"
#include "dialogs/prefer.h"
#include "ui/combobusqueda.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "entradas_comunes.h"
#include "guardado_rehusado.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/sesiones_archivo.h"

#include <algorithm>
#include <functional>
#include <map>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <set>
#include <string>
#include <vector>

namespace {

using sesiones_archivo::Archivo;
using Seccion = Archivo::Seccion;
using Registro = Archivo::Registro;
using Registros = std::map<Seccion, std::vector<Registro>>;

std::string S(const QString &s)
{
    return s.toStdString();
}

std::string S(const Registro &r)
{
    QStringList campos;
    for (const auto &[campo, valor] : r)
        if (!valor.isEmpty()) campos << campo + QLatin1Char('=') + valor;
    return S(campos.join(QLatin1Char(' ')));
}

// The sections of the saved file the window edits, read from its bytes.
Registros LeeRegistros(const QString &ruta)
{
    QByteArray d;
    if (!plat::LeeArchivo(ruta, d)) {
        ADD_FAILURE() << "cannot read " << S(ruta);
        return {};
    }
    Archivo a(d);
    std::string error;
    if (!a.Lee(error)) {
        ADD_FAILURE() << S(ruta) << ": " << error;
        return {};
    }
    Registros r;
    for (Seccion s : {Seccion::Nombres, Seccion::Grupos, Seccion::Profes, Seccion::Aulas, Seccion::Entradas,
                      Seccion::Pools})
        r[s] = a.Registros(s);
    return r;
}

// The user while the keys run: every question answered No, Cancelar or
// Aceptar, every dialog a command opens closed as it shows.
class Usuario final : public plat::Interaccion
{
public:
    Usuario()
    {
        plat::FijaInteraccion(this);
    }
    ~Usuario() override { plat::FijaInteraccion(nullptr); }
    Usuario(const Usuario &) = delete;
    Usuario &operator=(const Usuario &) = delete;

    int Caja(const QString &texto, const QString &, plat::Icono, plat::Botones botones, int) override
    {
        dichas.push_back(texto);
        return botones == plat::Botones::Ok     ? plat::RespOk
               : botones == plat::Botones::SiNo ? plat::RespNo
                                                : plat::RespCancelar;
    }
    QString AbreArchivo(const plat::DialogoArchivo &) override
    {
        QString r;
        r.swap(abrir);
        return r;
    }
    QString GuardaArchivo(const plat::DialogoArchivo &) override
    {
        QString r;
        r.swap(guardar);
        return r;
    }

    // The files the next open and save dialogs choose; none: cancelled.
    QString abrir, guardar;
    std::vector<QString> dichas;

private:
    AtiendeModales atiende_{[](QWidget *m) {
        CierraModal(m);
        return true;
    }};
};

// Every item with keys of a menu and its submenus.
void ConTecla(const QWidget *menu, QList<QAction *> &r)
{
    for (QAction *a : menu->actions())
        if (a->menu())
            ConTecla(a->menu(), r);
        else if (!a->shortcuts().isEmpty())
            r << a;
}

// What a box holds typed.
QString TextoDe(const QWidget *caja)
{
    if (auto *c = qobject_cast<const ComboBusqueda *>(caja)) return c->Texto();
    if (auto *c = qobject_cast<const QComboBox *>(caja)) return c->currentText();
    if (auto *l = qobject_cast<const QLineEdit *>(caja)) return l->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(caja)) return m->toPlainText();
    return {};
}

// The slot of the k-th record in use of a teacher, group or room list, not
// the undetermined one ("*").
int Ficha(const ProfRec *lista, int cuenta, int k)
{
    for (int i = 0; i < cuenta; ++i)
        if (lista[i].ID == i && T(lista[i].ABREV) != QLatin1String("*") && k-- == 0) return i;
    return -1;
}
QString Abrev(const ProfRec *lista, int cuenta, int k)
{
    const int i = Ficha(lista, cuenta, k);
    return i >= 0 ? T(lista[i].ABREV) : QString();
}
QString Nombre(int k)
{
    for (int i = 0; i < NNomAsg; ++i)
        if (ListaNomAsg[i].ID == i && k-- == 0) return T(ListaNomAsg[i].ABREV);
    return {};
}

// What was typed, and where: the record's section and the cells typed
// (`marca` tells the record from every other), the slot of a record typed
// into (-1: a new line; none for a filter box), a box that must still hold
// `texto` after the key.
struct Tecleo
{
    Seccion seccion = Seccion::Entradas;
    QString marca;
    std::map<QString, QString> celdas;
    int id = -1;
    QPointer<QWidget> caja;
    QString texto;
    // The teacher whose condition box was typed into, with the condition.
    int profPref = -1;
    QString pref;
    // The pupils of an entry typed on the way there.
    QString deCamino;
};

// The data-entry window of a generated school, and what the user does in
// it, every key and click through the window system's queue.
class EnVentanaDatos : public DatosAbiertos
{
public:
    using DatosAbiertos::Columna;
    TMarcoDatos &M() { return *MarcoDatos; }
    TMainForm &V() { return *w; }

    void ClicPestana(Pagina *p)
    {
        QTabBar *pestanas = M().PageControl->Pestanas();
        ::Clic(pestanas, pestanas->tabRect(p->Indice()).center());
    }
    // A cell clicked until it is the grid's current one, with the focus (a
    // click that only brought the focus into the grid, whose entering
    // moves to the row's first cell, is given again).
    void ClicCelda(RejillaDatos *g, int fila, const QString &campo, Qt::MouseButton b = Qt::LeftButton)
    {
        for (int n = 0; n < 3; ++n) {
            // Where the cell is once what the window still has to lay out is.
            Entrega();
            const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
            g->scrollTo(i);
            ::Clic(g->viewport(), g->visualRect(i).center(), b);
            if (g->currentIndex().row() == fila && g->CampoActual() == campo && EnFoco(g)) return;
        }
        ADD_FAILURE() << "cell " << fila << " " << S(campo) << " of " << S(g->objectName()) << " not reached";
    }
    // A box clicked, what it holds chosen and `texto` typed in its place.
    void EnCaja(QWidget *caja, const QString &texto)
    {
        QWidget *donde = caja;
        if (auto *c = qobject_cast<QComboBox *>(caja)) donde = c->lineEdit();
        if (auto *c = qobject_cast<ComboBusqueda *>(caja)) donde = c->Linea();
        if (auto *m = qobject_cast<QPlainTextEdit *>(caja)) donde = m->viewport();
        ::Clic(donde, QPoint(4, donde->height() / 2));
        ::Pulsa(w.get(), Qt::Key_A, Qt::ControlModifier);
        ::Escribe(w.get(), texto);
    }
    // The first row of a grid whose connection cell is empty (a line of
    // no connection), from `desde`.
    static int FilaSinConexion(RejillaDatos *g, int desde = 0)
    {
        const int c = g->ColumnaDeCampo(QStringLiteral("NCON"));
        for (int f = desde; f < g->Modelo()->rowCount(); ++f)
            if (c < 0 || g->Modelo()->data(g->Modelo()->index(f, c)).toString().trimmed().isEmpty()) return f;
        return desde;
    }
    // The master's navigator moved on until its grid shows three lines or
    // more of a record that is not the undetermined one and names no pool.
    void MaestroConLineas(Navegador *n, RejillaDatos *g, plat::Tabla &maestra)
    {
        auto bueno = [&] {
            const QString abrev = maestra.FieldByName(QStringLiteral("ABREV")).AsString();
            if (g->Modelo()->rowCount() < 3 || abrev == QLatin1String("*")) return false;
            for (int i = 0; &maestra == &DataMod->TablaProf && i < NAsigProf; ++i)
                for (const auto &pr : ListaAsigProf[i].PR)
                    if (ListaAsigProf[i].ID == i && T(pr) == abrev) return false;
            return true;
        };
        if (bueno()) return;
        ::Clic(n->BotonDe(kNavPrimero));
        for (int k = 0; k < 200 && !bueno(); ++k)
            ::Clic(n->BotonDe(kNavSiguiente));
        if (!bueno()) ADD_FAILURE() << "no record with lines";
    }
    // A new line started with Insert on row `fila` (-1: where the focus is)
    // and its cells typed, the next reached with Tab or a click, the last
    // left open.
    void LineaNueva(RejillaDatos *g, int fila, const std::vector<std::pair<QString, QString>> &celdas)
    {
        if (fila >= 0) ClicCelda(g, fila, celdas.front().first);
        ::Pulsa(w.get(), Qt::Key_Insert);
        ASSERT_EQ(g->TablaDatos()->State(), plat::EstadoTabla::Insercion) << "no new line";
        for (std::size_t i = 0; i < celdas.size(); ++i) {
            const auto &[campo, texto] = celdas[i];
            if (g->CampoActual() != campo) {
                if (i > 0 && g->Editando()) ::Pulsa(w.get(), Qt::Key_Tab);
                if (g->CampoActual() != campo) ClicCelda(g, g->currentIndex().row(), campo);
            }
            ::Escribe(w.get(), texto);
        }
        ASSERT_EQ(g->TablaDatos()->State(), plat::EstadoTabla::Insercion) << "the new line was left";
        ASSERT_TRUE(g->Editando()) << "the last cell open";
    }
    // A subject entry typed as a new line of `g`: subject, group, pupils
    // (which tell it), hours unless `sinHoras`, and last the teacher, left
    // open; `fijos` are the cells the grid's master gives it.
    void EntradaNueva(RejillaDatos *g, int fila, int k, Tecleo &r, std::map<QString, QString> fijos = {},
                      bool sinHoras = false)
    {
        std::map<QString, QString> c{{"ASIG", Nombre(1 + k % 3)},
                                     {"GRUP", Abrev(ListaGrup, NGrup, 1)},
                                     {"PROF", Abrev(ListaProf, NProf, 2)},
                                     {"NALUM", QString::number(600 + k)}};
        if (!sinHoras) c["NHORAS"] = QStringLiteral("2");
        for (const auto &[campo, valor] : fijos)
            c[campo] = valor;
        std::vector<std::pair<QString, QString>> orden{{"ASIG", c["ASIG"]}, {"GRUP", c["GRUP"]}};
        for (const auto &[campo, valor] : c)
            if (campo != "ASIG" && campo != "GRUP" && campo != "PROF") orden.push_back({campo, valor});
        orden.push_back({"PROF", c["PROF"]});
        r.seccion = Seccion::Entradas;
        r.marca = QStringLiteral("NALUM");
        r.celdas = c;
        LineaNueva(g, fila, orden);
    }

    // An item of a menu of the bar in front chosen with clicks: the menu
    // opened, the item clicked.
    void EligeDeLaBarra(const QString &menu, const QString &item)
    {
        QMenuBar *barra = V().MenuActual();
        QAction *m = nullptr;
        for (QAction *a : barra->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == menu) m = a;
        ASSERT_TRUE(m) << S(menu);
        ::Clic(barra, barra->actionGeometry(m).center());
        ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; })) << S(menu) << " did not open";
        EligeEnMenu(MenuAbierto(), item);
    }

    // An entry with no hours, typed as a new line of the entries and left
    // with a click on another line: an error the window finds at its next
    // commit, which a change of tab makes (`mostrada`). Its slot.
    int LineaEnError(bool mostrada)
    {
        TMarcoDatos &m = M();
        if (m.PageControl->PaginaActiva() != m.TabAsig) ClicPestana(m.TabAsig);
        RejillaDatos *g = m.DBGridAsig;
        Tecleo r;
        EntradaNueva(g, FilaSinConexion(g, 3), 0, r, {{"NALUM", "555"}}, true);
        ClicCelda(g, 1, QStringLiteral("NALUM"));
        if (mostrada) {
            ClicPestana(m.TabProfes);
            ClicPestana(m.TabAsig);
            EXPECT_TRUE(ErrorPane(QStringLiteral("Nº de horas incorrecto"))) << "the error shown";
        }
        for (int i = 0; i < NAsig; ++i)
            if (ListaAsig[i].ID == i && ListaAsig[i].NALUM == 555) return i;
        ADD_FAILURE() << "the line in error is not in the data set";
        return -1;
    }

protected:
    void Empieza(escuela::Perfil perfil)
    {
        HayErroresAsig = 0;
        AbreEscuelaEnFrente(perfil);
        escuela_ = ArchivoDatos;
        ruta_ = prog.Ruta(QStringLiteral("trabajo.DAT"));
    }

    // The school's file copied to the working file and opened.
    void AbreCopia()
    {
        QFile::remove(ruta_);
        ASSERT_TRUE(QFile::copy(escuela_, ruta_));
        ASSERT_NO_FATAL_FAILURE(Abre(ruta_));
    }

    // The data file opened as the user opens one.
    void Abre(const QString &ruta)
    {
        DatosModificados = SolucionModificada = DatosDeRespaldo = 0;
        usuario_->abrir = ruta;
        w->MAbrirDatos0->trigger();
        Entrega();
        ASSERT_TRUE(MarcoDatos);
        ASSERT_EQ(ArchivoDatos, ruta);
        Activa(w.get());
    }

    QString escuela_, ruta_;
    Usuario *usuario_ = nullptr;
};

// A place where the user types, and what is typed there for the k-th key.
struct Lugar
{
    const char *nombre;
    escuela::Perfil perfil;
    void (*teclea)(EnVentanaDatos &t, int k, Tecleo &r);
};

void PrintTo(const Lugar &l, std::ostream *os)
{
    *os << l.nombre;
}

class AtajosDatos : public EnVentanaDatos, public ::testing::WithParamInterface<Lugar>
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        Empieza(GetParam().perfil);
    }

    // The keys of the window: those of its menu bar in front and of its
    // grids' popup menu (and of the cross table's), each once.
    std::vector<QKeyCombination> Teclas()
    {
        QList<QAction *> items;
        ConTecla(V().MenuActual(), items);
        ConTecla(M().PopupMenu1, items);
        if (M().PopupMenu2) ConTecla(M().PopupMenu2, items);
        std::vector<QKeyCombination> r;
        for (QAction *a : items)
            for (const QKeySequence &s : a->shortcuts())
                if (std::find(r.begin(), r.end(), s[0]) == r.end()) r.push_back(s[0]);
        return r;
    }

    // The names of the commands that run while `f` does.
    std::vector<std::string> Corridas(const std::function<void()> &f)
    {
        QList<QAction *> items;
        for (QMenuBar *b : V().findChildren<QMenuBar *>())
            ConTecla(b, items);
        for (QMenu *menu : M().findChildren<QMenu *>())
            items += menu->actions();
        std::vector<std::string> r;
        std::vector<QMetaObject::Connection> c;
        for (QAction *a : items)
            c.push_back(
                QObject::connect(a, &QAction::triggered, [&r, a] { r.push_back(S(a->objectName())); }));
        f();
        for (const auto &x : c)
            QObject::disconnect(x);
        return r;
    }

    // One key on the place typed: the file saved after it judged against
    // the file before, and opened again.
    void Prueba(QKeyCombination tecla, int k, const Registros &antes)
    {
        ASSERT_NO_FATAL_FAILURE(AbreCopia());
        Tecleo t;
        GetParam().teclea(*this, k, t);
        if (HasFatalFailure()) return;
        QGuiApplication::clipboard()->clear();
        const std::vector<std::string> corridas =
            Corridas([&] { ::Pulsa(w.get(), tecla.key(), tecla.keyboardModifiers()); });
        auto corrio = [&](const char *n) {
            return std::any_of(corridas.begin(), corridas.end(),
                               [n](const std::string &c) { return c.find(n) != std::string::npos; });
        };
        if (FormBuscar && FormBuscar->isVisible()) FormBuscar->close();
        if (t.caja) {
            EXPECT_EQ(S(TextoDe(t.caja)), S(t.texto)) << "what the box holds after the key";
        }
        Activa(w.get());
        ::Clic(V().SpeedButtonSalvar);
        ASSERT_EQ(ArchivoDatos, ruta_);
        const Registros despues = LeeRegistros(ruta_);

        // The record of a box holds what was typed.
        if (t.caja && t.id >= 0) {
            const std::vector<Registro> &en = despues.at(t.seccion);
            const auto x = std::find_if(en.begin(), en.end(),
                                        [&](const Registro &y) { return y.at("ID").toInt() == t.id; });
            ASSERT_NE(x, en.end()) << "the record typed into is gone";
            for (const auto &[campo, valor] : t.celdas)
                EXPECT_EQ(S(x->at(campo).trimmed()), S(valor)) << S(campo) << " of the record typed into";
        }
        // The line typed, as often as the command leaves it, every cell as typed.
        if (!t.caja && !t.celdas.empty()) {
            const std::vector<Registro> &en = despues.at(t.seccion);
            auto igual = [&](const Registro &x, bool todo) {
                for (const auto &[campo, valor] : t.celdas)
                    if ((todo || campo == t.marca) && x.at(campo).trimmed() != valor) return false;
                return true;
            };
            const auto marcadas =
                std::count_if(en.begin(), en.end(), [&](const Registro &x) { return igual(x, false); });
            const auto enteras =
                std::count_if(en.begin(), en.end(), [&](const Registro &x) { return igual(x, true); });
            for (const Registro &x : en)
                if (igual(x, false) && !igual(x, true)) ADD_FAILURE() << "a cell lost: " << S(x);
            EXPECT_EQ(marcadas, enteras);
            const long debidas = corrio("SuprimirLinea") ? 0 : corrio("DuplicarLinea") ? 2 : 1;
            EXPECT_EQ(enteras, debidas) << "the line typed, in the file";
        }
        if (t.profPref >= 0) {
            for (const Registro &x : despues.at(Seccion::Profes))
                if (x.at("ID").toInt() == t.profPref) {
                    std::vector<char> codigos(kAnchoPref + 1, 0);
                    const QByteArray leidos = x.at("PREF").toLatin1();
                    std::copy_n(leidos.begin(), std::min<qsizetype>(leidos.size(), kAnchoPref),
                                codigos.begin());
                    EXPECT_EQ(PrefATexto(codigos.data()), S(t.pref)) << "the teacher's condition";
                }
        }

        // Every record nobody typed into as it was: none changed, none gone
        // but by a command that takes lines away, none new but the line
        // typed and its copy.
        const bool quita = corrio("SuprimirLinea") || corrio("Cortar") || corrio("Borrar");
        const bool pone = corrio("Pegar") || corrio("RecuperarLinea") || corrio("Replicar");
        int gone = 0;
        for (const auto &[seccion, registros] : antes) {
            std::map<QString, const Registro *> ahora;
            for (const Registro &x : despues.at(seccion))
                ahora[x.at("ID")] = &x;
            std::set<QString> vistos;
            for (const Registro &x : registros) {
                const QString id = x.at("ID");
                vistos.insert(id);
                const auto a = ahora.find(id);
                if (a == ahora.end()) {
                    ++gone;
                    if (!quita) ADD_FAILURE() << "a record gone: " << S(x);
                    continue;
                }
                if (seccion == t.seccion && id.toInt() == t.id) continue;
                if (seccion == Seccion::Profes && id.toInt() == t.profPref) continue;
                if (*a->second != x)
                    ADD_FAILURE() << "a record nobody typed into changed:\n  " << S(x) << "\n  "
                                  << S(*a->second);
            }
            auto tecleado = [&, seccion = seccion](const Registro &x) {
                if (seccion == Seccion::Entradas && !t.deCamino.isEmpty() && x.at("NALUM") == t.deCamino)
                    return true;
                return seccion == t.seccion && !t.celdas.empty() &&
                       x.at(t.marca).trimmed() == t.celdas.at(t.marca);
            };
            for (const auto &[id, x] : ahora)
                if (!vistos.count(id) && !pone && !tecleado(*x))
                    ADD_FAILURE() << "a record nobody typed: " << S(*x);
        }
        EXPECT_LE(gone, 1) << "lines gone with one key";

        // The file as the program opens it again.
        CompruebaSesionesSiPasan(ruta_);
        Abre(ruta_);
    }
};

TEST_P(AtajosDatos, EveryKeyOfTheWindowRunsItsCommandOrNothing)
{
    TecladoDeEscritorio teclado;
    Usuario usuario;
    usuario_ = &usuario;
    const std::vector<QKeyCombination> teclas = Teclas();
    ASSERT_GE(teclas.size(), 10u) << "the window's keys";
    const Registros antes = LeeRegistros(escuela_);
    int k = 0;
    for (QKeyCombination tecla : teclas) {
        SCOPED_TRACE(S(QKeySequence(tecla).toString()));
        ASSERT_NO_FATAL_FAILURE(Prueba(tecla, ++k, antes));
    }
    usuario_ = nullptr;
}

// The cells of a new line of a grid of entries under its master: the line
// typed on the row of the master in front.
template <RejillaDatos *TMarcoDatos::*rejilla>
void EnEstructura(EnVentanaDatos &t, Pagina *TMarcoDatos::*pagina, Navegador *TMarcoDatos::*navegador,
                  plat::Tabla &maestra, const char *campo, int k, Tecleo &r)
{
    TMarcoDatos &m = t.M();
    if (m.PageControl->PaginaActiva() != m.*pagina) t.ClicPestana(m.*pagina);
    RejillaDatos *g = m.*rejilla;
    if (navegador) t.MaestroConLineas(m.*navegador, g, maestra);
    std::map<QString, QString> fijos;
    if (campo)
        fijos[QLatin1String(campo)] = maestra.FieldByName(QStringLiteral("ABREV")).AsString().trimmed();
    t.EntradaNueva(g, EnVentanaDatos::FilaSinConexion(g, 1), k, r, fijos);
}

const Lugar kLugares[] = {
    // A new line of the entries, inserted at a line of no connection.
    {"EntriesNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabAsig) t.ClicPestana(m.TabAsig);
         t.EntradaNueva(m.DBGridAsig, EnVentanaDatos::FilaSinConexion(m.DBGridAsig, 3), k, r);
     }},
    // Under a teacher with plain entries and no pools.
    {"TeacherEntriesNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         EnEstructura<&TMarcoDatos::DBGridAsigProf>(t, &TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1,
                                                    DataMod->TablaProf, "PROF", k, r);
     }},
    {"GroupEntriesNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         EnEstructura<&TMarcoDatos::DBGridAsigGrup>(t, &TMarcoDatos::TabGrupos, &TMarcoDatos::wwDBNavigator2,
                                                    DataMod->TablaGrup, "GRUP", k, r);
     }},
    {"RoomEntriesNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         EnEstructura<&TMarcoDatos::DBGridAsigAula>(t, &TMarcoDatos::TabAulas, &TMarcoDatos::wwDBNavigator3,
                                                    DataMod->TablaAula, "AULA0", k, r);
     }},
    {"ConnectionEntriesNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         EnEstructura<&TMarcoDatos::DBGridConex>(t, &TMarcoDatos::TabConex, &TMarcoDatos::wwDBNavigatorConex,
                                                 DataMod->TablaConex, nullptr, k, r);
     }},
    {"PoolNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabAsigProf) t.ClicPestana(m.TabAsigProf);
         r.seccion = Seccion::Pools;
         r.marca = QStringLiteral("NIVEL");
         r.celdas = {
             {"ASIG", Nombre(2)}, {"NIVEL", QStringLiteral("N%1").arg(k)}, {"CURSO", QStringLiteral("9")}};
         t.LineaNueva(
             m.DBGridAsigDeProf, 1,
             {{"ASIG", r.celdas["ASIG"]}, {"NIVEL", r.celdas["NIVEL"]}, {"CURSO", r.celdas["CURSO"]}});
     }},
    {"SubjectNameNewLine", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabNomAsg) t.ClicPestana(m.TabNomAsg);
         r.seccion = Seccion::Nombres;
         r.marca = QStringLiteral("ABREV");
         r.celdas = {{"ABREV", QStringLiteral("ZQ%1").arg(k)}, {"NOMBRE", QStringLiteral("Nueva %1").arg(k)}};
         t.LineaNueva(m.DBGridNomAsg, 1, {{"ABREV", r.celdas["ABREV"]}, {"NOMBRE", r.celdas["NOMBRE"]}});
     }},
    // The line in error (no hours, the error pane showing it), its pupils
    // typed again.
    {"EntryInError", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         const int id = t.LineaEnError(true);
         ASSERT_GE(id, 0);
         RejillaDatos *g = t.M().DBGridAsig;
         int fila = -1;
         for (int f = 0; f < g->Modelo()->rowCount(); ++f)
             if (g->Modelo()->data(g->Modelo()->index(f, g->ColumnaDeCampo("NALUM"))).toString() == "555")
                 fila = f;
         ASSERT_GE(fila, 0);
         t.ClicCelda(g, fila, QStringLiteral("NALUM"));
         r.seccion = Seccion::Entradas;
         r.id = id;
         r.marca = QStringLiteral("NALUM");
         r.celdas = {{"ASIG", T(ListaAsig[id].ASIG)},
                     {"GRUP", T(ListaAsig[id].GRUP)},
                     {"PROF", T(ListaAsig[id].PROF)},
                     {"NALUM", QString::number(700 + k)}};
         ::Escribe(&t.V(), r.celdas["NALUM"]);
         ASSERT_TRUE(g->Editando());
     }},
    // The teacher filter above the entries: the commonest teacher typed.
    {"TeacherFilterBox", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabAsig) t.ClicPestana(m.TabAsig);
         t.ClicCelda(m.DBGridAsig, 5, QStringLiteral("NALUM"));
         ASSERT_TRUE(m.CBProfFiltro->isVisible());
         r.caja = m.CBProfFiltro;
         r.texto = ElMasComun("PROF");
         t.EnCaja(m.CBProfFiltro, r.texto);
     }},
    // The same while a line in error is there, not yet shown: the first
    // letter's commit finds it.
    {"TeacherFilterBoxWithALineInError", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int, Tecleo &r) {
         TMarcoDatos &m = t.M();
         ASSERT_GE(t.LineaEnError(false), 0);
         r.deCamino = QStringLiteral("555");
         t.ClicCelda(m.DBGridAsig, 5, QStringLiteral("ASIG"));
         ASSERT_TRUE(m.CBProfFiltro->isVisible());
         r.caja = m.CBProfFiltro;
         r.texto = ElMasComun("PROF");
         t.EnCaja(m.CBProfFiltro, r.texto);
         // The bar held in sight while typed into, every line shown, the
         // finding listed once (build/screenshots/atajos_filtro_con_error.png).
         GuardaCaptura(&t.V(), QStringLiteral("atajos_filtro_con_error"));
         const QStringList errores = EnVentanaDatos::Columna(m.gridErrores, QStringLiteral("TEXTO"));
         EXPECT_EQ(errores.filter(QStringLiteral("Nº de horas incorrecto")).size(), 1)
             << S(errores.join(" / "));
     }},
    // A teacher's name, after a click on one of the teacher's lines.
    {"TeacherNameBox", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabProfes) t.ClicPestana(m.TabProfes);
         t.MaestroConLineas(m.wwDBNavigator1, m.DBGridAsigProf, DataMod->TablaProf);
         t.ClicCelda(m.DBGridAsigProf, 1, QStringLiteral("NALUM"));
         r.seccion = Seccion::Profes;
         r.id = DataMod->TablaProf.FieldByName(QStringLiteral("ID")).AsInteger();
         r.caja = m.wwDBEditNomProf;
         r.texto = QStringLiteral("Tecleado %1").arg(k);
         r.marca = QStringLiteral("NOMBRE");
         r.celdas = {{"NOMBRE", r.texto}};
         t.EnCaja(m.wwDBEditNomProf, r.texto);
     }},
    // A group's tutor, typed into the lookup.
    {"GroupTutorLookup", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabGrupos) t.ClicPestana(m.TabGrupos);
         t.MaestroConLineas(m.wwDBNavigator2, m.DBGridAsigGrup, DataMod->TablaGrup);
         t.ClicCelda(m.DBGridAsigGrup, 1, QStringLiteral("NALUM"));
         r.seccion = Seccion::Grupos;
         r.id = DataMod->TablaGrup.FieldByName(QStringLiteral("ID")).AsInteger();
         r.caja = m.wwDBLookupTutorGrup;
         r.texto = Abrev(ListaProf, NProf, 3 + k % 5);
         r.marca = QStringLiteral("TUTOR");
         r.celdas = {{"TUTOR", r.texto}};
         t.EnCaja(m.wwDBLookupTutorGrup, r.texto);
     }},
    // The teacher's condition box of the side panel.
    {"TeacherConditionBox", escuela::Perfil::Pequeno,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabProfes) t.ClicPestana(m.TabProfes);
         t.MaestroConLineas(m.wwDBNavigator1, m.DBGridAsigProf, DataMod->TablaProf);
         ASSERT_TRUE(FormPref && FormPref->EditPrefProf->isVisible());
         FormPref->ScrollBox1->ensureWidgetVisible(FormPref->EditPrefProf);
         r.profPref = DataMod->TablaProf.FieldByName(QStringLiteral("ID")).AsInteger();
         r.caja = FormPref->EditPrefProf;
         r.texto = QStringLiteral("%1x(%2,%3)")
                       .arg(QLatin1Char("LMJV"[k % 4]))
                       .arg(1 + k / 4 % 4)
                       .arg(2 + k / 4 % 4);
         r.pref = r.texto;
         t.EnCaja(FormPref->EditPrefProf, r.texto);
     }},
    // The commonest places on the larger school.
    {"EntriesNewLineLargerSchool", escuela::Perfil::Escuela,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         TMarcoDatos &m = t.M();
         if (m.PageControl->PaginaActiva() != m.TabAsig) t.ClicPestana(m.TabAsig);
         t.EntradaNueva(m.DBGridAsig, EnVentanaDatos::FilaSinConexion(m.DBGridAsig, 3), k, r);
     }},
    {"TeacherEntriesNewLineLargerSchool", escuela::Perfil::Escuela,
     [](EnVentanaDatos &t, int k, Tecleo &r) {
         EnEstructura<&TMarcoDatos::DBGridAsigProf>(t, &TMarcoDatos::TabProfes, &TMarcoDatos::wwDBNavigator1,
                                                    DataMod->TablaProf, "PROF", k, r);
     }},
};

INSTANTIATE_TEST_SUITE_P(Lugares, AtajosDatos, ::testing::ValuesIn(kLugares),
                         [](const ::testing::TestParamInfo<Lugar> &i) {
                             return std::string(i.param.nombre);
                         });

// A new line of the entries typed and saved with "Salvar datos como...",
// then Insert where the save left the user and a second line typed, not
// left, and duplicated: the copy is of the second line, by every road the
// command has, the context menu of a right click on it first. The file
// saved holds the first line once, the second twice, every other entry as
// it was, and opens again.
struct Camino
{
    const char *nombre;
    void (*duplica)(EnVentanaDatos &t, RejillaDatos *g);
};

void PrintTo(const Camino &c, std::ostream *os)
{
    *os << c.nombre;
}

const Camino kCaminos[] = {
    {"ContextMenu",
     [](EnVentanaDatos &, RejillaDatos *g) {
         const QModelIndex i = g->Modelo()->index(g->currentIndex().row(), g->ColumnaDeCampo("NALUM"));
         ::Clic(g->viewport(), g->visualRect(i).center(), Qt::RightButton);
         ASSERT_TRUE(EsperaQue([] { return MenuAbierto() != nullptr; })) << "no context menu";
         EligeEnMenu(MenuAbierto(), QStringLiteral("Duplicar línea"));
     }},
    {"Key", [](EnVentanaDatos &t, RejillaDatos *) { ::Pulsa(&t.V(), Qt::Key_D, Qt::ControlModifier); }},
    {"EditMenu",
     [](EnVentanaDatos &t, RejillaDatos *) { t.EligeDeLaBarra("Editar", QStringLiteral("Duplicar línea")); }},
};

class DuplicarTrasSalvar : public EnVentanaDatos, public ::testing::WithParamInterface<Camino>
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        Empieza(escuela::Perfil::Pequeno);
    }
};

TEST_P(DuplicarTrasSalvar, TheCopyIsOfTheLineTyped)
{
    Usuario usuario;
    usuario_ = &usuario;
    TMarcoDatos &m = M();
    RejillaDatos *g = m.DBGridAsig;
    const Registros antes = LeeRegistros(escuela_);
    ClicPestana(m.TabAsig);
    Tecleo a, b;
    ASSERT_NO_FATAL_FAILURE(EntradaNueva(g, FilaSinConexion(g, 3), 1, a));
    usuario.guardar = ruta_;
    ASSERT_NO_FATAL_FAILURE(EligeDeLaBarra("Archivos", QStringLiteral("Salvar datos como...")));
    ASSERT_EQ(ArchivoDatos, ruta_);
    ASSERT_NO_FATAL_FAILURE(EntradaNueva(g, -1, 2, b));
    ASSERT_NO_FATAL_FAILURE(GetParam().duplica(*this, g));
    const QString otra = prog.Ruta(QStringLiteral("trabajo2.DAT"));
    usuario.guardar = otra;
    ASSERT_NO_FATAL_FAILURE(EligeDeLaBarra("Archivos", QStringLiteral("Salvar datos como...")));
    ASSERT_EQ(ArchivoDatos, otra);

    const std::vector<Registro> entradas = LeeRegistros(otra).at(Seccion::Entradas);
    auto veces = [&](const Tecleo &t) {
        return std::count_if(entradas.begin(), entradas.end(), [&](const Registro &x) {
            for (const auto &[campo, valor] : t.celdas)
                if (x.at(campo).trimmed() != valor) return false;
            return true;
        });
    };
    EXPECT_EQ(veces(a), 1) << "the first line";
    EXPECT_EQ(veces(b), 2) << "the second line and its copy";
    EXPECT_EQ(entradas.size(), antes.at(Seccion::Entradas).size() + 3);
    std::map<QString, Registro> ahora;
    for (const Registro &x : entradas)
        ahora[x.at("ID")] = x;
    for (const Registro &x : antes.at(Seccion::Entradas)) {
        const auto y = ahora.find(x.at("ID"));
        if (y == ahora.end())
            ADD_FAILURE() << "an entry gone: " << S(x);
        else if (y->second != x)
            ADD_FAILURE() << "an entry nobody typed into changed:\n  " << S(x) << "\n  " << S(y->second);
    }
    CompruebaSesionesGuardadas(otra);
    Abre(otra);
    usuario_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ordenes, DuplicarTrasSalvar, ::testing::ValuesIn(kCaminos),
                         [](const ::testing::TestParamInfo<Camino> &i) {
                             return std::string(i.param.nombre);
                         });

} // namespace
