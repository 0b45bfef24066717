#include "support/gui/ventanas.h"
#include "support/gui/cola.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <typeinfo>
#include <vector>

namespace {

// The fatal failures EspiaFallos held: they count with the test's own, and
// only whether the count grows matters.
int fatalesEspiados = 0;

int FallosFatales()
{
    const testing::UnitTest *u = testing::UnitTest::GetInstance();
    const testing::TestResult *r =
        u->current_test_info() ? u->current_test_info()->result() : &u->ad_hoc_test_result();
    int n = fatalesEspiados;
    for (int i = 0; i < r->total_part_count(); ++i)
        n += r->GetTestPartResult(i).fatally_failed();
    return n;
}

// One showing of a window.
struct Muestra
{
    QPointer<QWidget> ventana;
    std::uint64_t serie = 0;
    // The loop level of the innermost wait of the test it showed in; -1
    // when the test was not waiting.
    int nivel = -1;
    // Given to an answer, closed, or left to the test; the same window shown
    // again is a showing of its own.
    bool decidida = false;
    bool mirando = false;
};

// A window closed for good: reject() or a message box's No, Cancelar or
// Aceptar first, as the user leaves it, and done() or hide() where the
// window refuses (a dialog whose Escape waits for its run), which end its
// loop all the same.
void Cierra(QWidget *m)
{
    const QPointer<QWidget> v = m;
    CierraModal(m);
    if (v && v->isVisible())
        if (auto *d = qobject_cast<QDialog *>(v.data())) d->done(QDialog::Rejected);
    if (v && v->isVisible()) v->hide();
}

} // namespace

struct AtentoModal
{
    // Takes the window and answers it; false: left to the others.
    std::function<bool(QWidget *)> accion;
    // It takes the showings after this one.
    std::uint64_t desde = 0;
    bool unaVez = true;
    bool hecha = false;
    int atendidas = 0;
    QDeadlineTimer techo;
};

namespace {

// Whether the test failed on a modal window, and the showings after which
// everything shown is closed. The end of the test ends it; failures held by
// EspiaFallos leave it as it was before them.
struct Cierre
{
    bool cerrando = false;
    std::uint64_t desde = 0;
};

// The watch of the modal windows: one for the program, made as a test first
// needs it. It notes every window shown, and from a timer that runs inside
// whatever loop the program runs (a modal window's own) gives the active
// modal window to its answer, or closes it.
class Despacho final : public QObject
{
public:
    static Despacho &Uno()
    {
        static QPointer<Despacho> uno;
        if (!uno) uno = new Despacho(qApp);
        return *uno;
    }

    void Alta(const std::shared_ptr<AtentoModal> &a)
    {
        a->desde = serie_;
        atentos_.push_back(a);
        Ajusta();
    }
    void Baja(const AtentoModal *a)
    {
        std::erase_if(atentos_, [a](const std::weak_ptr<AtentoModal> &x) {
            const auto y = x.lock();
            return !y || y.get() == a;
        });
    }
    void EntraEspera()
    {
        niveles_.push_back(QThread::currentThread()->loopLevel());
        Ajusta();
    }
    void SaleEspera() { niveles_.pop_back(); }
    std::uint64_t Cortes() const { return cortes_; }

    void Responde(QWidget *v, const std::function<void()> &accion)
    {
        const std::string nombre = DescribeVentana(v);
        const QPointer<QWidget> vista = v;
        const int antes = FallosFatales();
        enCurso_.push_back(vista);
        accion();
        enCurso_.pop_back();
        if (FallosFatales() == antes) return;
        EmpiezaCierre();
        ADD_FAILURE() << "the answer to " << nombre
                      << " failed: the window is closed, and every modal window shown after it in this test "
                         "is closed unanswered";
        if (vista && vista->isVisible()) Cierra(vista);
    }

    static bool Cerrando() { return cierre_.cerrando; }
    static Cierre EstadoCierre() { return cierre_; }
    static void VuelveCierre(Cierre c) { cierre_ = c; }
    static void FinDePrueba() { cierre_ = {}; }

private:
    explicit Despacho(QObject *padre) : QObject(padre)
    {
        qApp->installEventFilter(this);
        reloj_.setInterval(10);
        connect(&reloj_, &QTimer::timeout, this, &Despacho::Mira);
        // Told of the end of every test, whatever watch lives then.
        struct Fin final : testing::EmptyTestEventListener
        {
            void OnTestEnd(const testing::TestInfo &) override { Despacho::FinDePrueba(); }
        };
        static bool oyente = false;
        if (!oyente) {
            testing::UnitTest::GetInstance()->listeners().Append(new Fin);
            oyente = true;
        }
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isWindow()) return false;
        auto m = std::make_shared<Muestra>();
        m->ventana = w;
        m->serie = ++serie_;
        if (!niveles_.empty()) m->nivel = niveles_.back();
        const auto [it, nueva] = muestras_.insert_or_assign(w, m);
        if (nueva) connect(w, &QObject::destroyed, this, [this, w] { muestras_.erase(w); });
        return false;
    }

    void Ajusta()
    {
        if (!reloj_.isActive() && (!atentos_.empty() || !niveles_.empty() || cierre_.cerrando)) reloj_.start();
    }

    void EmpiezaCierre()
    {
        if (!cierre_.cerrando) cierre_ = {true, serie_};
        ++cortes_;
        Ajusta();
    }

    static bool Cerrado(const Muestra &s) { return cierre_.cerrando && s.serie > cierre_.desde; }

    // An answer that may take showing `s`: the one made last, waiting.
    std::vector<std::shared_ptr<AtentoModal>> Candidatos(const Muestra &s) const
    {
        std::vector<std::shared_ptr<AtentoModal>> r;
        for (auto it = atentos_.rbegin(); it != atentos_.rend(); ++it)
            if (auto a = it->lock(); a && a->desde < s.serie && !(a->unaVez && a->hecha) && !a->techo.hasExpired())
                r.push_back(std::move(a));
        return r;
    }

    // Whether the window showed while the test waited and runs its own
    // loop inside that wait.
    static bool EnSuEspera(const Muestra &s)
    {
        return s.nivel >= 0 && QThread::currentThread()->loopLevel() > s.nivel;
    }

    // From the timer, which never runs again while its own call lasts:
    // the window's answer is handed to the loop to run, so that the windows
    // the answer opens in turn are watched from inside their loops.
    void Mira()
    {
        if (cierre_.cerrando)
            if (QWidget *p = QApplication::activePopupWidget(); p && p->isVisible()) p->close();
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) {
            frente_ = nullptr;
            if (atentos_.empty() && niveles_.empty() && !cierre_.cerrando) reloj_.stop();
            return;
        }
        const bool vuelta = m != frente_;
        frente_ = m;
        const auto it = muestras_.find(m);
        if (it == muestras_.end()) return;
        const std::shared_ptr<Muestra> s = it->second;
        if (s->mirando) return;
        if (s->decidida) {
            // In front again once the windows opened over it are gone: the
            // standing answers see it again, unless its answer still runs.
            if (vuelta && !Cerrado(*s) && !EnCurso(m) && !Atiendes(*s).empty()) {
                s->mirando = true;
                QMetaObject::invokeMethod(this, [this, s] { Vuelve(s); }, Qt::QueuedConnection);
            }
            return;
        }
        if (!Cerrado(*s) && Candidatos(*s).empty() && !EnSuEspera(*s)) {
            s->decidida = true;
            return;
        }
        s->mirando = true;
        QMetaObject::invokeMethod(this, [this, s] { Decide(s); }, Qt::QueuedConnection);
    }

    void Decide(const std::shared_ptr<Muestra> &s)
    {
        // The user acts on a window once it is there as the window system
        // shows it.
        QCoreApplication::processEvents();
        s->mirando = false;
        const QPointer<QWidget> vista = s->ventana;
        const auto ahora = vista ? muestras_.find(vista) : muestras_.end();
        // Gone of itself, or shown again: the next showing is the one to answer.
        if (!vista || !vista->isVisible() || s->decidida || ahora == muestras_.end() || ahora->second != s) return;
        s->decidida = true;
        if (Cerrado(*s)) {
            ADD_FAILURE() << "closed unanswered after the failure above: " << DescribeVentana(vista);
            Cierra(vista);
            return;
        }
        for (const auto &a : Candidatos(*s)) {
            // A window for one answer once: the windows its answer opens
            // go to the others.
            const bool antes = a->hecha;
            if (a->unaVez) a->hecha = true;
            bool tomada = false;
            Responde(vista, [&] { tomada = a->accion(vista); });
            if (tomada) {
                ++a->atendidas;
                return;
            }
            a->hecha = antes;
            if (!vista || !vista->isVisible()) return;
        }
        if (EnSuEspera(*s)) {
            const std::string nombre = DescribeVentana(vista);
            EmpiezaCierre();
            [&] {
                FAIL() << "a modal window no answer waited for showed while the test waited: " << nombre
                       << "; it is closed";
            }();
            Cierra(vista);
        }
    }

    void Vuelve(const std::shared_ptr<Muestra> &s)
    {
        QCoreApplication::processEvents();
        s->mirando = false;
        const QPointer<QWidget> vista = s->ventana;
        const auto ahora = vista ? muestras_.find(vista) : muestras_.end();
        if (!vista || !vista->isVisible() || ahora == muestras_.end() || ahora->second != s ||
            QApplication::activeModalWidget() != vista || EnCurso(vista))
            return;
        for (const auto &a : Atiendes(*s)) {
            bool tomada = false;
            Responde(vista, [&] { tomada = a->accion(vista); });
            if (tomada) {
                ++a->atendidas;
                return;
            }
            if (!vista || !vista->isVisible()) return;
        }
    }

    std::vector<std::shared_ptr<AtentoModal>> Atiendes(const Muestra &s) const
    {
        auto r = Candidatos(s);
        std::erase_if(r, [](const std::shared_ptr<AtentoModal> &a) { return a->unaVez; });
        return r;
    }

    bool EnCurso(const QWidget *w) const
    {
        return std::any_of(enCurso_.begin(), enCurso_.end(), [w](const QPointer<QWidget> &x) { return x == w; });
    }

    inline static Cierre cierre_;
    // The windows whose answer runs now, innermost last.
    std::vector<QPointer<QWidget>> enCurso_;
    // The modal window in front when the watch last looked.
    QPointer<QWidget> frente_;
    std::vector<std::weak_ptr<AtentoModal>> atentos_;
    std::map<QWidget *, std::shared_ptr<Muestra>> muestras_;
    // The loop level at the start of each wait of the test in course.
    std::vector<int> niveles_;
    std::uint64_t serie_ = 0;
    std::uint64_t cortes_ = 0;
    QTimer reloj_;
};

} // namespace

EsperaEnCurso::EsperaEnCurso() : cortes_(Despacho::Uno().Cortes())
{
    Despacho::Uno().EntraEspera();
}

EsperaEnCurso::~EsperaEnCurso()
{
    Despacho::Uno().SaleEspera();
}

bool EsperaEnCurso::Cortada() const
{
    return Despacho::Uno().Cortes() != cortes_;
}

bool EsperaQue(const std::function<bool()> &condicion, int techoMs)
{
    const EsperaEnCurso espera;
    const bool cumplida = QTest::qWaitFor([&] { return espera.Cortada() || condicion(); }, techoMs);
    return espera.Cortada() ? condicion() : cumplida;
}

void Asienta()
{
    const EsperaEnCurso espera;
    for (int vuelta = 0; vuelta < 3 && !espera.Cortada(); ++vuelta) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void Activa(QWidget *w)
{
    Asienta();
    QApplication::setActiveWindow(w->window());
}

QWidget *Foco(const QWidget *w)
{
    return w->window()->focusWidget();
}

bool EnFoco(const QWidget *w)
{
    const QWidget *destino = w;
    while (destino->focusProxy())
        destino = destino->focusProxy();
    return Foco(w) == destino;
}

std::string DescribeVentana(const QWidget *w)
{
    if (!w) return "(a window already gone)";
    int estado = 0;
    const char *bruto = typeid(*w).name();
    char *limpio = abi::__cxa_demangle(bruto, nullptr, nullptr, &estado);
    QString r = QStringLiteral("%1 \"%2\" titled \"%3\"")
                    .arg(QString::fromLatin1(estado == 0 && limpio ? limpio : bruto), w->objectName(),
                         w->windowTitle());
    std::free(limpio);
    QStringList textos;
    if (auto *caja = qobject_cast<const QMessageBox *>(w)) {
        textos << caja->text();
    } else {
        for (const QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w) && !l->text().trimmed().isEmpty() && textos.size() < 4) textos << l->text();
    }
    if (!textos.isEmpty()) r += QStringLiteral(" saying \"%1\"").arg(textos.join(QStringLiteral(" / ")).left(400));
    return r.toStdString();
}

void RespondeA(QWidget *ventana, const std::function<void()> &accion)
{
    Despacho::Uno().Responde(ventana, accion);
}

RespuestaModal::RespuestaModal(std::function<void(QWidget *)> accion, int techoMs)
    : estado_(std::make_shared<AtentoModal>())
{
    estado_->accion = [a = std::move(accion)](QWidget *w) {
        a(w);
        return true;
    };
    estado_->techo = QDeadlineTimer(techoMs);
    Despacho::Uno().Alta(estado_);
}

RespuestaModal::~RespuestaModal()
{
    Despacho::Uno().Baja(estado_.get());
    // A test that failed on a modal window closed what came after it: what
    // never showed adds nothing to that.
    if (!estado_->hecha && !Despacho::Cerrando()) ADD_FAILURE() << "the expected modal window never showed";
}

bool RespuestaModal::Hecha() const
{
    return estado_->hecha;
}

AtiendeModales::AtiendeModales(std::function<bool(QWidget *)> accion)
    : estado_(std::make_shared<AtentoModal>())
{
    estado_->accion = std::move(accion);
    estado_->unaVez = false;
    estado_->techo = QDeadlineTimer(QDeadlineTimer::Forever);
    Despacho::Uno().Alta(estado_);
}

AtiendeModales::~AtiendeModales()
{
    Despacho::Uno().Baja(estado_.get());
}

int AtiendeModales::Atendidas() const
{
    return estado_->atendidas;
}

struct EspiaFallos::Estado final : testing::TestPartResultArray, testing::ScopedFakeTestPartResultReporter
{
    const Cierre cierre = Despacho::EstadoCierre();
    Estado()
        : testing::ScopedFakeTestPartResultReporter(INTERCEPT_ONLY_CURRENT_THREAD,
                                                    static_cast<testing::TestPartResultArray *>(this))
    {
    }
    void ReportTestPartResult(const testing::TestPartResult &r) override
    {
        ScopedFakeTestPartResultReporter::ReportTestPartResult(r);
        if (r.fatally_failed()) ++fatalesEspiados;
    }
};

EspiaFallos::EspiaFallos() : estado_(std::make_unique<Estado>()) {}

EspiaFallos::~EspiaFallos()
{
    Despacho::VuelveCierre(estado_->cierre);
}

std::vector<std::pair<bool, std::string>> EspiaFallos::Fallos() const
{
    std::vector<std::pair<bool, std::string>> r;
    for (int i = 0; i < estado_->size(); ++i)
        r.emplace_back(estado_->GetTestPartResult(i).fatally_failed(), estado_->GetTestPartResult(i).message());
    return r;
}

QString GuardaCaptura(QWidget *w, const QString &nombre)
{
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    const QString ruta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/") + nombre + QStringLiteral(".png");
    w->grab().save(ruta);
    return ruta;
}

int Tinta(const QImage &img, const QRect &zona)
{
    const QRect r = zona.intersected(img.rect());
    std::map<QRgb, int> colores;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++colores[img.pixel(x, y)];
    if (colores.empty()) return 0;
    const auto fondo = std::max_element(colores.begin(), colores.end(),
                                        [](const auto &a, const auto &b) { return a.second < b.second; });
    const int claridad = QColor(fondo->first).lightness();
    int n = 0;
    for (const auto &[rgb, veces] : colores)
        if (std::abs(QColor(rgb).lightness() - claridad) > 60) n += veces;
    return n;
}

void ClicDerecho(QWidget *w, QPoint p)
{
    Clic(w, p, Qt::RightButton);
}

void EligeDelMenu(QMenu *menu, QAction *a)
{
    ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
    ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    Clic(menu, menu->actionGeometry(a).center());
}

void CierraModal(QWidget *m)
{
    if (auto *caja = qobject_cast<QMessageBox *>(m)) {
        for (auto b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
            if (QAbstractButton *p = caja->button(b)) {
                p->click();
                return;
            }
    }
    if (auto *d = qobject_cast<QDialog *>(m))
        d->reject();
    else
        m->close();
}

void Teclas(QWidget *w, const QString &texto)
{
    // The user clicks into a box before typing in it.
    if (!EnFoco(w)) w->setFocus(Qt::MouseFocusReason);
    Escribe(w, texto);
}

void TeclaEnFoco(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m)
{
    ASSERT_TRUE(w->focusWidget()) << "no widget of the window has the focus";
    Pulsa(w, k, m);
}

void EscribeEnFoco(QWidget *w, const QString &texto)
{
    ASSERT_TRUE(w->focusWidget()) << "no widget of the window has the focus";
    Escribe(w, texto);
}

void EnModal(const std::function<void()> &orden, const std::function<void(QWidget *)> &en)
{
    RespuestaModal r([en](QWidget *d) {
        Activa(d);
        en(d);
    });
    orden();
    EXPECT_TRUE(r.Hecha());
}
