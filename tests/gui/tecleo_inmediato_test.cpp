// What the user types at once, on an X11 desktop's keyboard, through the
// window system's queue, on the small solved school:
//   - every key of the data-entry window (taken from its menu bar and its
//     grids' popups, not listed here) on every grid, the teacher's name box
//     and the comments' memo, wherever its command cannot act there: the
//     key is refused with a word, in a message box that takes what is typed
//     next, and nothing reaches a cell; Buscar's key opens Buscar on every
//     place with a grid, its box taking the text typed at once;
//   - every window a command opens to be typed into, opened by its command:
//     the text typed at once lands in its first box.
// Each place ends with a save judged by its bytes: the file as it was read.

#include "datos_tecleados.h"
#include "support/gen_run.h"

#include "app/interaccion_qt.h"
#include "core/instalacion.h"
#include "dialogs/anadirbloque.h"
#include "dialogs/anadirgrupo.h"
#include "dialogs/buscar.h"
#include "dialogs/planti.h"
#include "dialogs/prefer.h"
#include "dialogs/preferasist.h"
#include "interchange/asistenteentrardatos.h"
#include "solution/buscases.h"
#include "solution/infosesion.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "support/gui/cola.h"
#include "ui/atajos.h"
#include "ui/combobusqueda.h"
#include "ui/dialogolista.h"
#include "ui/editorcampo.h"
#include "ui/formas.h"
#include "ui/navegador.h"

#include <algorithm>
#include <optional>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <string>
#include <vector>

namespace {

std::string S(const QString &s)
{
    return s.toStdString();
}

QByteArray Bytes(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's own message boxes, each text said kept.
class CajasDichas final : public plat::Interaccion
{
public:
    CajasDichas() { plat::FijaInteraccion(this); }
    ~CajasDichas() override { plat::FijaInteraccion(nullptr); }
    CajasDichas(const CajasDichas &) = delete;
    CajasDichas &operator=(const CajasDichas &) = delete;

    int Caja(const QString &texto, const QString &titulo, plat::Icono icono, plat::Botones botones,
             int porDefecto) override
    {
        dichas.push_back(texto);
        return qt_.Caja(texto, titulo, icono, botones, porDefecto);
    }
    QString AbreArchivo(const plat::DialogoArchivo &d) override { return qt_.AbreArchivo(d); }
    QString GuardaArchivo(const plat::DialogoArchivo &d) override { return qt_.GuardaArchivo(d); }

    std::vector<QString> dichas;

private:
    InteraccionQt qt_;
};

class TecleoInmediato : public DatosTecleados
{
protected:
    void SetUp() override
    {
        // The templates the group and template windows read, as installed.
        ASSERT_TRUE(CompletaDirPrograma(prog.Ruta(), QStringLiteral(DARTOMEL_SHARE_DIR)));
        DatosTecleados::SetUp();
        original_ = EscuelaResueltaUnaVez(escuela::Perfil::Pequeno, 1);
        ruta_ = prog.Ruta(QStringLiteral("pequena.DAT"));
        ASSERT_NO_FATAL_FAILURE(AbreCopia(original_, ruta_));
        FijaPlantillaActual(QStringLiteral("general"));
        Activa(w.get());
    }

public:
    TMarcoDatos &M() { return *MarcoDatos; }
    TMainForm &V() { return *w; }
    // A click on the tab of page `p`, the tab bar scrolled with its arrows
    // first when the tab lies beyond its end, as the user scrolls it.
    void Pestana(Pagina *p)
    {
        QTabBar *pestanas = MarcoDatos->PageControl->Pestanas();
        auto *derecha = pestanas->findChild<QToolButton *>(QStringLiteral("ScrollRightButton"));
        for (int n = 0; n < 20 && derecha && derecha->isVisible() && derecha->isEnabled() &&
                        !pestanas->rect().contains(pestanas->tabRect(p->Indice()));
             ++n)
            Clic(derecha);
        PestanaDe(MarcoDatos->PageControl, p);
        EXPECT_EQ(MarcoDatos->PageControl->PaginaActiva(), p) << S(p->objectName()) << " in front";
    }
    using DatosTecleados::ClicCelda;

    // The item `a` of the menu bar in front chosen with clicks, through the
    // submenus that lead to it.
    void EligeItem(QAction *a)
    {
        std::vector<QAction *> camino{a};
        for (QMenu *m = nullptr;;) {
            m = nullptr;
            for (QMenu *x : V().findChildren<QMenu *>())
                if (x->actions().contains(camino.front())) m = x;
            ASSERT_TRUE(m) << S(a->text());
            if (V().MenuActual()->actions().contains(m->menuAction())) {
                camino.insert(camino.begin(), m->menuAction());
                break;
            }
            camino.insert(camino.begin(), m->menuAction());
        }
        QMenuBar *barra = V().MenuActual();
        Clic(barra, barra->actionGeometry(camino.front()).center());
        for (std::size_t i = 1; i < camino.size(); ++i) {
            QMenu *abierto = nullptr;
            ASSERT_TRUE(EsperaQue([&] {
                abierto = MenuAbierto();
                return abierto && abierto->actions().contains(camino[i]);
            })) << S(camino[i]->text())
                << " not in sight";
            EligeEnMenu(abierto, QString(camino[i]->text()).remove(QLatin1Char('&')));
        }
    }

    // The data set not marked changed, and a save writes the file as it was
    // read (or as `antes` holds it), byte for byte.
    void ComoSeLeyo(const QByteArray &antes = {})
    {
        EXPECT_EQ(DatosModificados, 0);
        EXPECT_EQ(SolucionModificada, 0);
        Salva();
        EXPECT_TRUE(Bytes(ruta_) == (antes.isEmpty() ? Bytes(original_) : antes))
            << "the saved file differs from the one read";
    }
    void Salva()
    {
        InteraccionGuionada ui;
        V().MSalvarDatos->trigger();
    }

protected:
    QString original_, ruta_;
};

// ---------------------------------------------------------------------------
// Every key where its command cannot act

// A place of the data-entry window where the user stands: its tab, and the
// widget clicked there (a grid's cell on its second row, or a box).
struct Lugar
{
    const char *nombre;
    Pagina *TMarcoDatos::*pagina;
    RejillaDatos *TMarcoDatos::*rejilla;
    const char *campo;               // the grid's column clicked
    QWidget *(*caja)(TMarcoDatos &); // else the box clicked
};

void PrintTo(const Lugar &l, std::ostream *os)
{
    *os << l.nombre;
}

const Lugar kLugares[] = {
    {"SubjectNames", &TMarcoDatos::TabNomAsg, &TMarcoDatos::DBGridNomAsg, "NOMBRE", nullptr},
    {"TeacherLines", &TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf, "NALUM", nullptr},
    {"TeacherNameBox", &TMarcoDatos::TabProfes, nullptr, nullptr,
     [](TMarcoDatos &m) -> QWidget * { return m.wwDBEditNomProf; }},
    {"GroupLines", &TMarcoDatos::TabGrupos, &TMarcoDatos::DBGridAsigGrup, "NALUM", nullptr},
    {"RoomLines", &TMarcoDatos::TabAulas, &TMarcoDatos::DBGridAsigAula, "NALUM", nullptr},
    {"ConnectionLines", &TMarcoDatos::TabConex, &TMarcoDatos::DBGridConex, "NALUM", nullptr},
    {"Entries", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, "NALUM", nullptr},
    {"DepartmentLines", &TMarcoDatos::TabDepart, &TMarcoDatos::DBGridAsigDepart, "NHORAS", nullptr},
    {"Comments", &TMarcoDatos::TabComent, nullptr, nullptr,
     [](TMarcoDatos &m) -> QWidget * { return m.MemoComent; }},
};

class TeclaDondeNoActua : public TecleoInmediato, public ::testing::WithParamInterface<Lugar>
{
protected:
    // The window's keys: those of its menu bar in front and of its grids'
    // popups, each once.
    std::vector<QKeyCombination> Teclas()
    {
        QList<QAction *> items = AtajosVentana::ItemsConTecla(V().MenuActual());
        items += AtajosVentana::ItemsConTecla(M().PopupMenu1);
        if (M().PopupMenu2) items += AtajosVentana::ItemsConTecla(M().PopupMenu2);
        std::vector<QKeyCombination> r;
        for (QAction *a : items)
            for (const QKeySequence &s : a->shortcuts())
                if (std::find(r.begin(), r.end(), s[0]) == r.end()) r.push_back(s[0]);
        return r;
    }

    // The place in front, the user's hand in it: its tab, then a click on
    // its cell or box. The widget clicked.
    QWidget *Ponte()
    {
        const Lugar &l = GetParam();
        TMarcoDatos &m = M();
        if (m.PageControl->PaginaActiva() != m.*l.pagina) Pestana(m.*l.pagina);
        if (l.caja) {
            QWidget *c = l.caja(m);
            // The undetermined teacher takes no edits: the next one does.
            for (int n = 0; n < 5 && !c->isEnabled() && m.TablaMaestra; ++n)
                Clic(m.wwDBNavigator1->BotonDe(kNavSiguiente));
            QWidget *donde = c;
            if (auto *memo = qobject_cast<QPlainTextEdit *>(c)) donde = memo->viewport();
            Clic(donde, QPoint(6, donde->height() / 2));
            EXPECT_TRUE(EnFoco(c)) << "the box clicked has the keyboard";
            return c;
        }
        RejillaDatos *g = m.*l.rejilla;
        if (g->Modelo()->rowCount() >= 2)
            ClicCelda(g, 1, l.campo);
        else
            Clic(g->viewport(), QPoint(g->viewport()->width() / 2, g->viewport()->height() - 4));
        EXPECT_TRUE(EnFoco(g) && !g->Editando()) << "the grid has the keyboard, no cell open";
        return g;
    }

    // What the place shows: every cell of its grid, or its box's text.
    static QStringList Muestra(QWidget *donde)
    {
        if (auto *g = qobject_cast<RejillaDatos *>(donde)) {
            QStringList r;
            for (int f = 0; f < g->Modelo()->rowCount(); ++f)
                for (int c = 0; c < g->Modelo()->columnCount(); ++c)
                    r << g->Modelo()->data(g->Modelo()->index(f, c)).toString();
            return r;
        }
        if (auto *l = qobject_cast<QLineEdit *>(donde)) return {l->text()};
        if (auto *p = qobject_cast<QPlainTextEdit *>(donde)) return {p->toPlainText()};
        return {};
    }
};

// Buscar's key: Buscar shows, the keyboard in its box, and the text typed
// at once lands there, in place of what it held; nothing else changes.
// Every other key whose command cannot act here: one word says why, in a
// box that takes the text typed next and Intro; no command runs and no
// cell opens. The file saved afterwards is the file read.
TEST_P(TeclaDondeNoActua, TheKeyIsRefusedWithAWordAndNothingReachesACell)
{
    TecladoDeX11 x11;
    TecladoDeEscritorio teclado;
    TMarcoDatos &m = M();
    const Lugar &l = GetParam();
    const bool rejilla = l.rejilla || l.caja(m) != m.MemoComent;
    const std::vector<QKeyCombination> teclas = Teclas();
    ASSERT_GE(teclas.size(), 10u) << "the window's keys";
    // An empty grid clicked offers a line to type into: the file as it is
    // then is the one every key must leave.
    Ponte();
    QByteArray antes;
    if (DatosModificados) {
        Salva();
        antes = Bytes(ruta_);
    }
    CajasDichas cajas;
    int rechazadas = 0;
    for (QKeyCombination tecla : teclas) {
        const std::string nombre = S(QKeySequence(tecla).toString());
        SCOPED_TRACE(nombre);
        QWidget *donde = Ponte();
        if (HasFailure()) return;
        QWidget *foco = Foco(donde);
        QList<QAction *> suyas;
        for (QAction *a : m.AccionesConTecla(foco))
            if (a->shortcuts().contains(QKeySequence(tecla))) suyas << a;
        // A key only the grids' popups have is no key of the window's in
        // a box: the box's own.
        if (suyas.isEmpty()) continue;
        const bool actua = std::any_of(suyas.begin(), suyas.end(), [](QAction *a) { return a->isEnabled(); });
        const bool buscar = tecla == QKeyCombination(Qt::ControlModifier, Qt::Key_U);
        if (buscar) {
            EXPECT_EQ(actua, rejilla) << "Buscar acts wherever a grid is in front";
        }
        const QStringList antes = Muestra(donde);
        if (actua && buscar) {
            if (FormBuscar) FormBuscar->TextoBuscar->setText(QStringLiteral("viejo"));
            ::Pulsa(w.get(), tecla.key(), tecla.keyboardModifiers());
            ASSERT_TRUE(FormBuscar && FormBuscar->isVisible()) << "Buscar shown";
            EXPECT_EQ(TecladoDeX11::ConTeclado(), FormBuscar) << "the keyboard is in Buscar";
            Escribe(TecladoDeX11::ConTeclado(), QStringLiteral("QQN"));
            EXPECT_EQ(S(FormBuscar->TextoBuscar->text()), "QQN") << "typed into Buscar's box";
            EXPECT_TRUE(Muestra(donde) == antes) << "the place as it was";
            FormBuscar->close();
            Activa(w.get());
            continue;
        }
        if (actua) continue; // the command's own tests
        // The grid's own row keys where no command takes them, and the
        // keys a text being typed keeps: theirs.
        const QKeyEvent e(QEvent::KeyPress, tecla.key(), tecla.keyboardModifiers());
        if (auto *g = qobject_cast<RejillaDatos *>(foco); g && g->TeclaDeFila(&e)) continue;
        if (foco != donde && !qobject_cast<RejillaDatos *>(donde)) continue;
        if (qobject_cast<QPlainTextEdit *>(donde) || qobject_cast<QLineEdit *>(donde))
            if (e.matches(QKeySequence::Cut) || e.matches(QKeySequence::Copy) ||
                e.matches(QKeySequence::Paste) || e.matches(QKeySequence::DeleteEndOfWord))
                continue;
        ++rechazadas;
        const std::size_t dichas = cajas.dichas.size();
        QString escrito;
        {
            RespuestaModal r([&](QWidget *caja) {
                ASSERT_TRUE(qobject_cast<QMessageBox *>(caja)) << "a message box";
                EXPECT_EQ(TecladoDeX11::ConTeclado(), caja) << "the keyboard is in the box";
                // The word as the user reads it (build/screenshots).
                if (tecla == QKeyCombination(Qt::ControlModifier, Qt::Key_F))
                    GuardaCaptura(caja, QStringLiteral("tecla_filtro_rechazada"));
                // What the user types next, and Intro: taken by the box.
                Escribe(caja, QStringLiteral("QQN"));
                ::Pulsa(caja, Qt::Key_Return);
                EXPECT_TRUE(EsperaQue([&] { return !caja->isVisible(); })) << "Intro closes the box";
            });
            QObject contexto;
            std::vector<QAction *> corridas;
            for (QMenu *menu : V().findChildren<QMenu *>())
                for (QAction *a : menu->actions())
                    QObject::connect(a, &QAction::triggered, &contexto,
                                     [&corridas, a] { corridas.push_back(a); });
            ::Pulsa(w.get(), tecla.key(), tecla.keyboardModifiers());
            EXPECT_TRUE(r.Hecha()) << "a word says why";
            EXPECT_TRUE(corridas.empty()) << "a command ran: " << S(corridas.front()->objectName());
        }
        ASSERT_EQ(cajas.dichas.size(), dichas + 1) << "one word";
        const QString dicha = cajas.dichas.back();
        EXPECT_FALSE(dicha.trimmed().isEmpty());
        EXPECT_FALSE(dicha.contains(QLatin1String("%s"))) << S(dicha);
        if (tecla == QKeyCombination(Qt::ControlModifier, Qt::Key_F)) {
            EXPECT_EQ(S(dicha), "El filtro actúa solo sobre las líneas de la pestaña Asignaturas.");
        }
        if (buscar) {
            EXPECT_EQ(S(dicha), "Buscar actúa sobre la rejilla de la pestaña que está delante, y esta "
                                "pestaña no tiene ninguna.");
        }
        EXPECT_TRUE(Muestra(donde) == antes) << "the place as it was: " << S(dicha);
        if (auto *g = qobject_cast<RejillaDatos *>(donde)) {
            EXPECT_FALSE(g->Editando()) << "no cell opened";
        }
        EXPECT_TRUE(EnFoco(donde)) << "the keyboard back where it was";
    }
    EXPECT_GT(rechazadas, 0) << "a key whose command cannot act here";
    if (FormBuscar) FormBuscar->close();
    Activa(w.get());
    ComoSeLeyo(antes);
}

INSTANTIATE_TEST_SUITE_P(Lugares, TeclaDondeNoActua, ::testing::ValuesIn(kLugares),
                         [](const ::testing::TestParamInfo<Lugar> &i) {
                             return std::string(i.param.nombre);
                         });

// ---------------------------------------------------------------------------
// Every window opened to be typed into

class VentanaParaTeclear;

// A window a command opens for the user to type into: how the user opens it
// (`abre`, through the queue), its first box as it stands (`caja`), what
// that box holds after the text is typed (`lee`), and how the user leaves
// it (`deja`: its button clicked; null: Escape).
struct Ventana
{
    const char *nombre;
    bool modal;
    void (*abre)(VentanaParaTeclear &t);
    QWidget *(*caja)(QWidget *ventana);
    const char *texto;
    const char *deja;
    // A message the program shows on leaving; null: none.
    const char *aviso = nullptr;
};

void PrintTo(const Ventana &v, std::ostream *os)
{
    *os << v.nombre;
}

// What a box holds typed: a line, a spin box, a lookup, or the editor a
// grid opened with the first letter.
QString Tecleado(QWidget *caja)
{
    if (auto *c = qobject_cast<ComboBusqueda *>(caja)) return c->Texto();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(caja)) return s->text();
    if (auto *l = qobject_cast<QLineEdit *>(caja)) return l->text();
    if (auto *g = qobject_cast<RejillaDatos *>(caja)) {
        if (!g->Editando()) return {};
        auto *editor = qobject_cast<QLineEdit *>(Foco(g));
        return editor ? editor->text() : QString();
    }
    return {};
}

template <class T> QWidget *Hijo(QWidget *ventana, const char *nombre)
{
    return ventana->findChild<T *>(QLatin1String(nombre));
}

class VentanaParaTeclear : public TecleoInmediato, public ::testing::WithParamInterface<Ventana>
{
public:
    // A click on the n-th session of the first teacher's timetable in sight.
    void ClicSesion(int n)
    {
        PestanaDe(MarcoSoluc->PageControl, MarcoSoluc->TabProfe);
        RejillaHorario *g = MarcoSoluc->RejillaActual;
        const std::int32_t *o = OcupProf(MarcoSoluc->RecursoActual);
        ASSERT_TRUE(g && o);
        for (int c = 0; c < NDias * NHoras * 2; c += 2) {
            const QRect r = g->RectCelda(c / (NHoras * 2) + 1, c % (NHoras * 2) / 2 + 1);
            if (o[c] < 0 || !g->viewport()->rect().contains(r) || n-- > 0) continue;
            Clic(g->viewport(), r.center());
            return;
        }
        FAIL() << "no session in sight";
    }
};

const Ventana kVentanas[] = {
    {"AnadirProfesores", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabProfes);
         Clic(t.M().BAnadirProfes);
     },
     [](QWidget *v) { return Hijo<QSpinBox>(v, "EdNumProf"); }, "3", "BCancelar"},
    {"AnadirAulas", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabAulas);
         Clic(t.M().BAnadirAulas);
     },
     [](QWidget *v) { return Hijo<QSpinBox>(v, "EdNumProf"); }, "3", "BCancelar"},
    {"AnadirGrupo", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabGrupos);
         Clic(t.M().BAnadirGrupo);
     },
     [](QWidget *v) { return Hijo<ComboBusqueda>(v, "wwDBLookupComboNivCur"); }, "Z", "BSalir"},
    {"Plantillas", true, [](VentanaParaTeclear &t) { t.EligeItem(t.V().MConfigurarPlantillas); },
     [](QWidget *v) { return Hijo<RejillaDatos>(v, "DBGridNomAsgPl"); }, "QQN", nullptr},
    {"AsistentePreferencias", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabAsig);
         t.ClicCelda(t.M().DBGridAsig, 3, "ASIG");
         ASSERT_TRUE(FormPref && FormPref->isVisible());
         Clic(FormPref->gridPrefProf->viewport(), QPoint(30, 30));
         Clic(FormPref->BAsistente);
     },
     [](QWidget *v) { return Hijo<QLineEdit>(v, "EdDesde"); }, "3", "BCancelar"},
    {"Filtro", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabAsig);
         t.ClicCelda(t.M().DBGridAsig, 1, "ASIG");
         ::Pulsa(&t.V(), Qt::Key_F, Qt::ControlModifier);
     },
     [](QWidget *v) { return Hijo<QLineEdit>(v, "Valor"); }, "QQN", nullptr, "Filtro desactivado"},
    // A lookup's list, from an entry's subject cell opened.
    {"ListaDeAsignaturas", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabAsig);
         t.ClicCelda(t.M().DBGridAsig, 1, "ASIG");
         ::Pulsa(&t.V(), Qt::Key_F2);
         ::Pulsa(&t.V(), Qt::Key_F4);
     },
     [](QWidget *v) -> QWidget * {
         auto *d = qobject_cast<DialogoLista *>(v);
         return d ? d->LineaBusqueda() : nullptr;
     },
     "QQN", nullptr},
    // The teachers' navigator's search.
    {"BuscarProfesor", true,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabProfes);
         Clic(t.M().wwDBNavigator1->BotonDe(kNavBuscar));
     },
     [](QWidget *v) -> QWidget * {
         auto *d = qobject_cast<DialogoLista *>(v);
         return d ? d->LineaBusqueda() : nullptr;
     },
     "QQN", nullptr},
    {"BuscarSesion", true,
     [](VentanaParaTeclear &t) {
         t.ClicSesion(0);
         ASSERT_TRUE(FormInfoSesion);
         Clic(FormInfoSesion->BBuscaSesion);
     },
     [](QWidget *v) { return Hijo<ComboBusqueda>(v, "wwDBLookupComboDlgNomAsg"); }, "QQN", "BCancelar"},
    // Not modal: Buscar on a teacher's lines, and the data-entry guide,
    // whose first step is typed into the subject names' grid.
    {"BuscarEnLineasDeProfesor", false,
     [](VentanaParaTeclear &t) {
         t.Pestana(t.M().TabProfes);
         t.ClicCelda(t.M().DBGridAsigProf, 1, "NALUM");
         ::Pulsa(&t.V(), Qt::Key_U, Qt::ControlModifier);
     },
     [](QWidget *) -> QWidget * { return FormBuscar ? FormBuscar->TextoBuscar : nullptr; }, "QQN", nullptr},
    {"AsistenteEntrarDatos", false, [](VentanaParaTeclear &t) { t.EligeItem(t.V().MAsistenteEntrarDatos2); },
     [](QWidget *) -> QWidget * { return MarcoDatos->DBGridNomAsg; }, "QQN", nullptr},
};

// Opened by its command on an X11 desktop, the window has the keyboard in
// its first box, and the text typed at once lands there; left, the data
// set is as it was read.
TEST_P(VentanaParaTeclear, TheTextTypedAtOnceLandsInItsFirstBox)
{
    const Ventana &v = GetParam();
    TecladoDeX11 x11;
    TecladoDeEscritorio teclado;
    auto teclea = [&](QWidget *ventana) {
        QWidget *caja = v.caja(ventana);
        ASSERT_TRUE(caja) << "the first box";
        EXPECT_TRUE(EnFoco(caja)) << "the keyboard in the first box; it is in "
                                  << S(Foco(ventana) ? Foco(ventana)->objectName() : QString());
        Escribe(TecladoDeX11::ConTeclado(), QLatin1String(v.texto));
        EXPECT_EQ(S(Tecleado(caja)), v.texto) << "what the first box holds";
        GuardaCaptura(ventana, QStringLiteral("tecleo_inmediato_") + QLatin1String(v.nombre));
    };
    {
        InteraccionGuionada ui; // fails on any other box
        if (v.aviso) ui.EsperaCaja(QLatin1String(v.aviso), plat::RespOk);
        if (v.modal) {
            RespuestaModal r([&](QWidget *m) {
                EXPECT_EQ(TecladoDeX11::ConTeclado(), m) << "the keyboard is in the window";
                teclea(m);
                const QPointer<QWidget> ventana(m);
                // A grid's cell is left as it was.
                if (auto *g = qobject_cast<RejillaDatos *>(v.caja(m)); g && g->Editando())
                    ::Pulsa(m, Qt::Key_Escape);
                if (v.deja)
                    Clic(Hijo<QAbstractButton>(m, v.deja));
                else
                    ::Pulsa(m, Qt::Key_Escape);
                EXPECT_TRUE(EsperaQue([&] { return !ventana || !ventana->isVisible(); })) << "left";
            });
            ASSERT_NO_FATAL_FAILURE(v.abre(*this));
            EXPECT_TRUE(r.Hecha());
            // A cell a lookup's list was opened from is left as it was.
            if (RejillaDatos *g = MarcoDatos->GridActual; g && g->Editando())
                ::Pulsa(w.get(), Qt::Key_Escape);
        } else {
            ASSERT_NO_FATAL_FAILURE(v.abre(*this));
            QWidget *ventana = TecladoDeX11::ConTeclado();
            ASSERT_TRUE(ventana);
            teclea(ventana);
            if (auto *g = qobject_cast<RejillaDatos *>(v.caja(ventana)); g && g->Editando())
                ::Pulsa(ventana, Qt::Key_Escape);
            if (FormBuscar) FormBuscar->close();
            if (FormAsistenteEntrarDatos && FormAsistenteEntrarDatos->isVisible())
                Clic(FormAsistenteEntrarDatos->BCerrar);
        }
    }
    Activa(w.get());
    ComoSeLeyo();
}

INSTANTIATE_TEST_SUITE_P(Ventanas, VentanaParaTeclear, ::testing::ValuesIn(kVentanas),
                         [](const ::testing::TestParamInfo<Ventana> &i) {
                             return std::string(i.param.nombre);
                         });

} // namespace
