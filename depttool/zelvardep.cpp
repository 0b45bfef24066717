#include "depttool/zelvardep.h"

#include "depttool/rejilla.h"
#include "depttool/rejillapref.h"
#include "depttool/retencion.h"
#include "platform/dbf/almacen.h"
#include "platform/dbf/error.h"
#include "platform/interfaz.h"

#include <functional>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

// The columns of the teacher's subjects.
enum ColumnasAsigdeProf { kColAsignatura, kColGrupos, kColHoras, kColSinElegir };

const QColor kGranate(128, 0, 0);

// A caption written upwards beside a grid, one line per text.
class EtiquetaVertical : public QWidget
{
public:
    EtiquetaVertical(QStringList lineas, QWidget *parent) : QWidget(parent), lineas_(std::move(lineas))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override
    {
        int largo = 0;
        for (const QString &l : lineas_)
            largo = std::max(largo, fontMetrics().horizontalAdvance(l));
        return QSize(fontMetrics().height() * static_cast<int>(lineas_.size()) + 4, largo + 8);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.translate(0, height());
        p.rotate(-90);
        const int alto = fontMetrics().height();
        for (int i = 0; i < lineas_.size(); ++i)
            p.drawText(QRect(0, 2 + i * alto, height(), alto), Qt::AlignCenter, lineas_[i]);
    }

private:
    QStringList lineas_;
};

// The group count of a teacher's subject: one digit, as its picture mask "#".
class EditorGrupos : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("EditorGrupos"));
        e->setMaxLength(1);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), e));
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *e = static_cast<QLineEdit *>(editor);
        e->setText(index.data(Qt::EditRole).toString());
        e->selectAll();
    }
};

QLabel *Etiqueta(const QString &texto, QWidget *parent, const QString &nombre = {})
{
    auto *l = new QLabel(texto, parent);
    if (!nombre.isEmpty()) l->setObjectName(nombre);
    return l;
}

// The texts of a folder whose tables another program wrote anew.
const QString kTablasNuevas = QStringLiteral("Otro programa ha escrito de nuevo las tablas de la carpeta");
const QString kTablasMostradas = kTablasNuevas + QStringLiteral(": se muestra lo que tienen ahora.");

} // namespace

// The window's side of a wait for another program's lock: the busy cursor
// and a line in the status bar naming the table, while it lasts; before
// the window shows (its tables are being opened), the same line in a small
// box of its own. Meanwhile what the user gives the window is held
// (retencion.h). A wait the window need not make (an act already refused
// once, or a refresh of a table it said is held) is given up at once, and
// shows nothing.
class TFormZelvarDep::Espera final : public plat::dbf::AvisoEspera
{
public:
    explicit Espera(TFormZelvarDep *w) : w_(w) {}
    void EmpiezaEspera(const QString &tabla) override
    {
        retencion::EmpiezaEspera();
        tabla_ = QFileInfo(tabla).fileName();
        muda_ = !w_->PuedeEsperar(tabla_);
        if (muda_) return;
        const QString linea =
            QStringLiteral("Esperando a que otro programa deje libre la tabla %1…").arg(tabla_);
        if (w_->BarraEstado && w_->isVisible()) {
            antes_ = w_->BarraEstado->currentMessage();
            w_->BarraEstado->showMessage(linea);
        } else {
            caja_ = std::make_unique<QWidget>(nullptr, Qt::Dialog);
            caja_->setObjectName(QStringLiteral("CajaEspera"));
            caja_->setWindowTitle(Titulo());
            caja_->setAttribute(Qt::WA_ShowWithoutActivating);
            auto *l = new QHBoxLayout(caja_.get());
            l->setContentsMargins(18, 14, 18, 14);
            auto *texto = Etiqueta(linea, caja_.get(), QStringLiteral("LEsperaZelvarDep"));
            l->addWidget(texto);
            caja_->adjustSize();
            caja_->show();
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Shown at once, before the first pause.
        Eventos();
    }
    bool SigueEspera() override
    {
        if (muda_) return false;
        Eventos();
        // The change has waited its time in all, whichever table it waits for now.
        return !w_->PlazoVencido();
    }
    void TerminaEspera(bool tomado) override
    {
        if (!muda_) {
            QApplication::restoreOverrideCursor();
            if (caja_)
                caja_.reset();
            else if (antes_.isEmpty())
                w_->BarraEstado->clearMessage();
            else
                w_->BarraEstado->showMessage(antes_);
        }
        w_->EsperaTerminada(tabla_, tomado, retencion::TerminaEspera(tomado), muda_);
    }

private:
    // The window's events, the user's input among them: it reaches the
    // window and is held there (retencion.h), where a loop that left it out
    // would leave it queued in the window system, to come after the wait.
    static void Eventos() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    TFormZelvarDep *w_;
    QString tabla_;
    bool muda_ = false;
    QString antes_;
    std::unique_ptr<QWidget> caja_;
};

// For its scope, a wait for a lock shows in this window. The outermost is
// one act of the window (what a key, a click or an event of the window
// starts): after a wait of the act was given up, the rest of it waits no
// more, and the act says its refusal once.
class TFormZelvarDep::Turno
{
public:
    explicit Turno(TFormZelvarDep *w, bool segundoPlano = false, Acto acto = Acto::Cambio)
        : w_(w), antes_(plat::dbf::FijaAvisoEspera(w->espera_.get()))
    {
        if (w_->actos_++ > 0) return;
        w_->plazo_.emplace(acto);
        w_->rendida_ = false;
        w_->callada_ = false;
        w_->descartada_ = false;
        w_->noGuardados_.clear();
        w_->rechazoDicho_ = false;
        w_->segundoPlano_ = segundoPlano;
    }
    ~Turno()
    {
        plat::dbf::FijaAvisoEspera(antes_);
        if (--w_->actos_ == 0) w_->plazo_.reset();
    }
    Turno(const Turno &) = delete;
    Turno &operator=(const Turno &) = delete;

private:
    TFormZelvarDep *w_;
    plat::dbf::AvisoEspera *antes_;
};

bool TFormZelvarDep::PuedeEsperar(const QString &tabla) const
{
    // A refresh nobody asked for does not wait for a table the user was
    // told is held: it is read again once it changes, or by the next act.
    return !rendida_ && !PlazoVencido() && !(segundoPlano_ && tabla == ocupada_);
}

bool TFormZelvarDep::PlazoVencido() const
{
    // One time for the whole act, however many tables it waits for: each
    // wait of its own would let a change land long after the user saw it
    // asked for, and without a word.
    return plazo_ && plazo_->Vencido();
}

void TFormZelvarDep::EsperaTerminada(const QString &tabla, bool tomado, const retencion::Descarte &descartada,
                                     bool muda)
{
    if (tomado) {
        if (tabla == ocupada_) ocupada_.clear();
    } else {
        // Said held by the act, which the window's refreshes remember.
        rendida_ = true;
        callada_ = callada_ || muda;
        ocupada_ = tabla;
    }
    if (descartada.entrada) descartada_ = true;
    noGuardados_.insert(noGuardados_.end(), descartada.noGuardados.begin(), descartada.noGuardados.end());
}

QString TFormZelvarDep::TextoNoGuardados(const retencion::Nombres &nombres)
{
    QString texto;
    for (const auto &nombre : nombres) {
        QString n = nombre();
        if (n.isEmpty()) continue;
        n[0] = n[0].toUpper();
        texto += QStringLiteral("\n\n%1 no se han guardado.").arg(n);
    }
    return texto;
}

QString TFormZelvarDep::TextoRechazo(const QString &error, bool cambio)
{
    QString texto = error;
    // Most refusals of a table already say what was not done.
    if (texto.contains(QStringLiteral("no se ha podido leer"), Qt::CaseInsensitive))
        texto += QStringLiteral("\n\nLa ventana muestra lo que había leído antes.");
    else if (cambio && !texto.contains(QStringLiteral("no se ha guardado"), Qt::CaseInsensitive))
        texto += QStringLiteral("\n\nEl cambio no se ha guardado.");
    // The counts typed before the wait, handed on as the act began, went
    // with it: each is named.
    texto += TextoNoGuardados(std::exchange(noGuardados_, {}));
    if (std::exchange(descartada_, false))
        texto +=
            QStringLiteral("\n\nLo que escribió o pulsó en la ventana mientras esperaba no se ha tenido en "
                           "cuenta: hágalo de nuevo cuando la tabla quede libre.");
    return texto;
}

void TFormZelvarDep::Rechaza(const plat::ErrorTabla &e, bool cambio)
{
    if (std::exchange(rechazoDicho_, true)) return;
    plat::Ui().Caja(TextoRechazo(e.Texto(), cambio), Titulo(), plat::Icono::Exclamacion, plat::Botones::Ok);
}

bool TFormZelvarDep::Protege(const std::function<void()> &f, Acto acto)
{
    const bool exterior = actos_ == 0;
    Turno turno(this, false, acto);
    try {
        f();
    } catch (const plat::ErrorTabla &e) {
        Rechaza(e, acto == Acto::Cambio);
        // Refused because the tables were written anew meanwhile: the
        // window shows the new ones.
        if (Abierta() && Carpeta.Sustituida()) QTimer::singleShot(0, this, [this] { Refresca(); });
        return false;
    }
    return !(exterior && rechazoDicho_);
}

QString TFormZelvarDep::Titulo()
{
    return QStringLiteral("Dartomel Departamentos");
}

TFormZelvarDep::TFormZelvarDep(const QString &carpeta, QWidget *parent)
    : QWidget(parent), espera_(std::make_unique<Espera>(this))
{
    setObjectName(QStringLiteral("FormZelvarDep"));
    setWindowTitle(Titulo());
    resize(815, 599);
    {
        // A table another program holds is waited for in sight; held
        // beyond the time, it is one the tool could not read.
        Turno turno(this, false, Acto::Lectura);
        if (!Carpeta.Abre(carpeta, &errorApertura_)) return;
    }
    CreaComponentes();
    retencion::Vigila(this);
    retencion::FijaAvisoPerdida([](QWidget *v, const retencion::Nombres &noGuardados) {
        if (auto *w = qobject_cast<TFormZelvarDep *>(v))
            w->Avisa(
                QStringLiteral("La fila en la que pulsó mientras esperaba ya no se muestra: lo que escribió "
                               "o pulsó en la ventana desde entonces no se ha tenido en cuenta.") +
                w->TextoNoGuardados(noGuardados));
    });
    Protege([this] { FormCreate(); });
    VigilaArchivos();
    if (Carpeta.SoloLectura())
        Avisa(QStringLiteral("Las tablas de esta carpeta son de solo lectura (%1): ZelvarDep las muestra, "
                             "pero no se pueden cambiar los grupos ni las preferencias.")
                  .arg(Carpeta.MotivoSoloLectura()));
}

TFormZelvarDep::~TFormZelvarDep()
{
    delete enlaceProfes_;
}

void TFormZelvarDep::CreaComponentes()
{
    const bool editable = !Carpeta.SoloLectura();

    SplitVert = new QSplitter(Qt::Horizontal, this);
    SplitVert->setObjectName(QStringLiteral("SplitVert"));
    SplitVert->setChildrenCollapsible(false);
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 0);
    principal->setSpacing(2);
    principal->addWidget(SplitVert, 1);
    BarraEstado = new QStatusBar(this);
    BarraEstado->setObjectName(QStringLiteral("BarraEstado"));
    principal->addWidget(BarraEstado);

    Panel1 = new QWidget(SplitVert);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *l1 = new QVBoxLayout(Panel1);
    l1->setContentsMargins(0, 0, 0, 0);
    SplitHor = new QSplitter(Qt::Vertical, Panel1);
    SplitHor->setObjectName(QStringLiteral("SplitHor"));
    SplitHor->setChildrenCollapsible(false);
    l1->addWidget(SplitHor);

    // The department, its subjects and its teachers.
    PanelDat = new QWidget(SplitHor);
    PanelDat->setObjectName(QStringLiteral("PanelDat"));
    auto *ld = new QVBoxLayout(PanelDat);
    ld->setContentsMargins(4, 4, 4, 4);
    auto *cabecera = new QHBoxLayout;
    LDepartZelvarDep =
        Etiqueta(QStringLiteral("Departamento:"), PanelDat, QStringLiteral("LDepartZelvarDep"));
    DBText1 = Etiqueta(QString(), PanelDat, QStringLiteral("DBText1"));
    QFont negrita = DBText1->font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.15);
    DBText1->setFont(negrita);
    cabecera->addWidget(LDepartZelvarDep);
    cabecera->addWidget(DBText1, 1);
    ld->addLayout(cabecera);

    auto *asignaturas = new QHBoxLayout;
    asignaturas->addWidget(
        new EtiquetaVertical({QStringLiteral("Asignaturas"), QStringLiteral("del departamento")}, PanelDat));
    wwDBGridAsigDepart =
        new RejillaTabla(Carpeta.TablaAsigDepart,
                         {{QStringLiteral("ASIGTEXT"), QStringLiteral("Asignaturas"), 200},
                          {QStringLiteral("NGRUPOS"), QStringLiteral("Grupos"), 52},
                          {QStringLiteral("NGRUPOSUSADOS"), QStringLiteral("Grupos~elegidos"), 64},
                          {QStringLiteral("NHORAS"), QStringLiteral("Horas~grupo"), 52},
                          {QStringLiteral("THORAS"), QStringLiteral("Total~horas"), 52}},
                         PanelDat);
    wwDBGridAsigDepart->setObjectName(QStringLiteral("wwDBGridAsigDepart"));
    asignaturas->addWidget(wwDBGridAsigDepart, 1);
    ld->addLayout(asignaturas, 3);

    auto *lprofes =
        Etiqueta(QStringLiteral("Profesores. Seleccionar para mostrar sus asignaturas en el cuadro inferior"),
                 PanelDat, QStringLiteral("LProfesZelvarDep"));
    lprofes->setWordWrap(true);
    ld->addWidget(lprofes);
    wwDBGridProfes = new RejillaTabla(Carpeta.TablaProfes,
                                      {{QStringLiteral("NOMBRE"), QStringLiteral("Profesor"), 220},
                                       {QStringLiteral("THORAS"), QStringLiteral("Horas"), 60}},
                                      PanelDat);
    wwDBGridProfes->setObjectName(QStringLiteral("wwDBGridProfes"));
    ld->addWidget(wwDBGridProfes, 2);

    // The chosen teacher's subjects.
    PanelSol = new QWidget(SplitHor);
    PanelSol->setObjectName(QStringLiteral("PanelSol"));
    auto *ls = new QVBoxLayout(PanelSol);
    ls->setContentsMargins(4, 4, 4, 4);
    auto *titulo = new QHBoxLayout;
    titulo->addWidget(Etiqueta(QStringLiteral("Asignaturas del profesor seleccionado.\n"
                                              "Escribir en la columna \"Grupos\"."),
                               PanelSol, QStringLiteral("LAsigProfZelvarDep")));
    DBText2 = Etiqueta(QString(), PanelSol, QStringLiteral("DBText2"));
    DBText2->setFont(negrita);
    QPalette granate = DBText2->palette();
    granate.setColor(QPalette::WindowText, kGranate);
    DBText2->setPalette(granate);
    titulo->addSpacing(12);
    titulo->addWidget(DBText2, 1);
    ls->addLayout(titulo);
    wwDBGridAsigdeProf =
        new RejillaTabla(Carpeta.TablaAsigdeProf,
                         {{QStringLiteral("ASIGTEXT"), QStringLiteral("Asignaturas"), 220},
                          {QStringLiteral("NGRUPOSPROF"), QStringLiteral("Grupos"), 52, editable},
                          {QStringLiteral("THORASPROF"), QStringLiteral("Horas"), 52},
                          {QStringLiteral("NGRUPOSSIN"), QStringLiteral("Grupos~sin~elegir"), 60}},
                         PanelSol);
    wwDBGridAsigdeProf->setObjectName(QStringLiteral("wwDBGridAsigdeProf"));
    wwDBGridAsigdeProf->setItemDelegateForColumn(kColGrupos, new EditorGrupos(wwDBGridAsigdeProf));
    wwDBGridAsigdeProf->setEditTriggers(QAbstractItemView::DoubleClicked |
                                        QAbstractItemView::SelectedClicked |
                                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    wwDBGridAsigdeProf->setSelectionBehavior(QAbstractItemView::SelectItems);
    wwDBGridAsigdeProf->FijaColumnaPreferida(kColGrupos);
    ModeloRejilla *m = wwDBGridAsigdeProf->Modelo();
    // A row of the teacher's subjects stands for its line (the subject, its
    // level and course, and which of the teacher's lines of those it is),
    // whoever the teacher: a click held on it while the window waited, once
    // given after a teacher the user chose before it, lands on that
    // teacher's row of the line, where the user meant it.
    m->ClaveFila = [this](std::int64_t registro) {
        try {
            const CarpetaDepart::LineaProfesor l = Carpeta.LineaDe(registro);
            const QStringList partes =
                l.conCodigos ? QStringList{l.asig, l.nivel, l.curso} : QStringList{l.texto};
            return partes.join(QLatin1Char('|')) + QLatin1Char('#') + QString::number(l.vez);
        } catch (const plat::ErrorTabla &) {
            return QStringLiteral("#%1").arg(registro);
        }
    };
    // The one column typed in is white with black text; the rest are the
    // tool's own; a subject given too often shows its missing groups in red.
    m->ColorFondo = [](int, int c) { return c == kColGrupos ? QColor(Qt::white) : QColor(238, 240, 243); };
    m->ColorTexto = [m](int f, int c) {
        if (c == kColSinElegir && m->Valor(f, c).toDouble() < 0) return QColor(Qt::red);
        return QColor(Qt::black);
    };
    connect(m, &ModeloRejilla::valorEditado, this, &TFormZelvarDep::wwDBGridAsigdeProfFieldChanged,
            Qt::QueuedConnection);
    ls->addWidget(wwDBGridAsigdeProf, 1);
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    BSalir = new QPushButton(QStringLiteral("&Cerrar"), PanelSol);
    BSalir->setObjectName(QStringLiteral("BSalir"));
    connect(BSalir, &QPushButton::clicked, this, &QWidget::close);
    pie->addWidget(BSalir);
    ls->addLayout(pie);

    for (auto [g, t] : {std::pair{wwDBGridAsigDepart, &Carpeta.TablaAsigDepart},
                        std::pair{wwDBGridProfes, &Carpeta.TablaProfes},
                        std::pair{wwDBGridAsigdeProf, &Carpeta.TablaAsigdeProf}}) {
        g->horizontalHeader()->setStretchLastSection(false);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        // A folder that cannot be written shows the totals its counts give.
        g->Modelo()->Contado = [this, tabla = t](std::int64_t registro, const QString &campo) {
            return Carpeta.TotalContado(*tabla, registro, campo);
        };
    }

    // The legend and the availability grid.
    PanelInfo = new QWidget(SplitVert);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    auto *li = new QVBoxLayout(PanelInfo);
    li->setContentsMargins(6, 4, 4, 4);
    Draw3D1 = new QFrame(PanelInfo);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setFrameShape(QFrame::StyledPanel);
    Draw3D1->setFrameShadow(QFrame::Raised);
    auto *ll = new QVBoxLayout(Draw3D1);
    auto *pref = Etiqueta(QStringLiteral("Preferencias:"), Draw3D1);
    QFont fp = pref->font();
    fp.setBold(true);
    pref->setFont(fp);
    ll->addWidget(pref);
    auto *ayuda = Etiqueta(
        QStringLiteral("Seleccione una celda y pulse la barra espaciadora para cambiar su color."), Draw3D1);
    ayuda->setWordWrap(true);
    ll->addWidget(ayuda);
    auto *muestras = new QGridLayout;
    const std::pair<char, const char *> leyenda[] = {
        {'.', "Disponible"}, {'p', "Si es posible no usar"}, {'x', "No usar"}, {'z', "No hay clase"}};
    int fila = 0;
    for (const auto &[codigo, texto] : leyenda) {
        auto *muestra = new QFrame(Draw3D1);
        muestra->setFixedSize(RejillaPref::kAnchoCelda, RejillaPref::kAltoFila - 4);
        muestra->setFrameShape(QFrame::Box);
        muestra->setAutoFillBackground(true);
        QPalette pm = muestra->palette();
        pm.setColor(QPalette::Window, RejillaPref::ColorCodigo(codigo));
        muestra->setPalette(pm);
        muestras->addWidget(muestra, fila, 0);
        muestras->addWidget(Etiqueta(QString::fromUtf8(texto), Draw3D1), fila, 1);
        ++fila;
    }
    muestras->setColumnStretch(1, 1);
    ll->addLayout(muestras);
    li->addWidget(Draw3D1);
    gridPref = new RejillaPref(PanelInfo);
    gridPref->setObjectName(QStringLiteral("gridPref"));
    gridPref->setEnabled(editable);
    connect(gridPref, &RejillaPref::caracterPulsado, this,
            [this](QChar c) { Protege([this, c] { OvcTCFieldKeyPress(c); }); });
    li->addSpacing(6);
    li->addWidget(gridPref, 0, Qt::AlignLeft | Qt::AlignTop);
    li->addStretch(1);

    SplitVert->addWidget(Panel1);
    SplitVert->addWidget(PanelInfo);
    SplitVert->setStretchFactor(0, 1);
    SplitVert->setStretchFactor(1, 0);
    SplitHor->addWidget(PanelDat);
    SplitHor->addWidget(PanelSol);
    SplitHor->setSizes({330, 260});

    enlaceProfes_ = new plat::EnlaceFuncion;
    enlaceProfes_->funcion = [this](plat::EnlaceDatos::Aviso a, std::int64_t, const plat::Campo *) {
        if (Escribiendo || recargando_ || volviendo_) return;
        const std::int64_t antes = profesorMostrado_;
        const bool hecho = Protege(
            [this, a] {
                MuestraProfesor();
                // The teacher's rows changed in memory: by a refresh, or by
                // what another session posted, read under the lock of a
                // change made here (no refresh follows then). The grid shows
                // the codes as they now are.
                if (a == plat::EnlaceDatos::Aviso::Datos || a == plat::EnlaceDatos::Aviso::Registro)
                    MuestraCodigos();
            },
            Acto::Lectura);
        // Another teacher chosen and refused: the window stays as it was,
        // on the teacher it showed.
        if (!hecho && antes >= 0 && Abierta() && Carpeta.TablaProfes.RecNo() != antes) VuelveAlProfesor(antes);
    };
    connect(wwDBGridAsigdeProf, &RejillaTabla::edicionTerminada, this, [this] {
        if (!refrescoTrasEdicion_) return;
        refrescoTrasEdicion_ = false;
        // After the count typed is handed on (a queued call).
        QTimer::singleShot(0, this, [this] { Refresca(); });
    });
    Carpeta.TablaProfes.Conecta(enlaceProfes_);
}

void TFormZelvarDep::AjustaPaneles()
{
    const int derecha = std::max(gridPref->sizeHint().width(), 250) + 14;
    const int total = std::max(width() - 8, derecha + 300);
    SplitVert->setSizes({total - derecha, derecha});
}

void TFormZelvarDep::FormCreate()
{
    NDIAS = 5;
    NHORAS = 7;
    USARMH = 0;
    Mover = 0;
    Escribiendo = 0;
    Minimo = 0;
    LeeDepart();
    AjustaPaneles();
    Carpeta.TablaProfes.First();
    MuestraProfesor();
}

void TFormZelvarDep::LeeDepart()
{
    bool valida = true;
    const SemanaDepart s = Carpeta.LeeSemana(&valida);
    NDIAS = s.NDIAS;
    NHORAS = s.NHORAS;
    USARMH = s.USARMH;
    if (!valida)
        Avisa(
            QStringLiteral("La tabla Depart.dbf da una semana que Dartomel no usa (de 1 a 7 días y de 1 a 20 "
                           "horas): no se muestran las preferencias de los profesores."));
    DBText1->setText(Carpeta.Departamento());
    gridPref->Configura(s, &Cuadro);
}

void TFormZelvarDep::MuestraProfesor()
{
    const bool hay = Carpeta.HayProfesor();
    DBText2->setText(hay ? Carpeta.TablaProfes.FieldByName(QStringLiteral("NOMBRE")).AsString() : QString());
    const std::int64_t r = hay ? Carpeta.TablaProfes.RecNo() : -1;
    if (r == profesorMostrado_) return;
    profesorMostrado_ = r;
    DataSourceProfesDataChange();
    wwDBGridProfesRowChanged();
}

void TFormZelvarDep::VuelveAlProfesor(std::int64_t registro)
{
    // From what the window read before: no table is waited for again.
    const QScopedValueRollback<bool> quieto(volviendo_, true);
    // RecNo counts from 1, a bookmark's record from 0.
    Carpeta.TablaProfes.GotoBookmarkIfValid(plat::Marca{registro - 1});
    profesorMostrado_ = Carpeta.HayProfesor() ? Carpeta.TablaProfes.RecNo() : -1;
    DBText2->setText(Carpeta.HayProfesor() ? Carpeta.TablaProfes.FieldByName(QStringLiteral("NOMBRE")).AsString()
                                           : QString());
    Carpeta.FiltraProfesor();
    Carpeta.LeeCodigos(SemanaDepart{NDIAS, NHORAS, USARMH}, Cuadro);
    gridPref->update();
    wwDBGridProfes->SigueCursor();
    // The click that chose the other teacher selects its row once the
    // choice is refused, as the view ends handling it: the row shown is
    // chosen again after that.
    QTimer::singleShot(0, wwDBGridProfes, [g = wwDBGridProfes] {
        g->selectionModel()->select(g->currentIndex(),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

void TFormZelvarDep::DataSourceProfesDataChange()
{
    if (Escribiendo || !Carpeta.TablaAsigdeProf.Active()) return;
    Carpeta.FiltraProfesor();
}

void TFormZelvarDep::MuestraCodigos()
{
    Carpeta.LeeCodigos(SemanaDepart{NDIAS, NHORAS, USARMH}, Cuadro);
    if (gridPref) gridPref->update();
}

void TFormZelvarDep::wwDBGridProfesRowChanged()
{
    // The teacher's codes as the file holds them now.
    Refresca();
    Carpeta.LeeCodigos(SemanaDepart{NDIAS, NHORAS, USARMH}, Cuadro);
    Minimo = 0;
    CuentaGruposSin();
    if (Minimo < 0) AvisaDemasiadosGrupos();
    gridPref->update();
}

void TFormZelvarDep::wwDBGridAsigdeProfFieldChanged(std::int64_t registro, int columna, const QVariant &valor)
{
    if (columna != kColGrupos || Carpeta.SoloLectura()) return;
    bool ok = true;
    const QString texto = valor.toString().trimmed();
    const int grupos = texto.isEmpty() ? 0 : texto.toInt(&ok);
    if (!ok || grupos < 0 || grupos > 9) return;
    // Handed on while a change waits (typed before it, and left as the act
    // that waits began): saved after it, in its place among what the user
    // gave meanwhile, or named as not saved when the wait is given up.
    if (retencion::RetieneTecleado(
            this,
            [this, registro, columna, valor] { wwDBGridAsigdeProfFieldChanged(registro, columna, valor); },
            [ventana = QPointer<TFormZelvarDep>(this), registro, grupos] {
                return ventana ? ventana->TextoGrupos(registro, grupos) : QString();
            }))
        return;
    if (!Abierta() || Carpeta.Sustituida()) {
        GuardaGruposEnNuevas(registro, grupos);
        return;
    }
    GuardaGrupos(registro, grupos);
}

void TFormZelvarDep::GuardaGrupos(std::int64_t registro, int grupos)
{
    bool nuevas = false;
    Protege([&] {
        // On the line of the teacher it was typed for, whichever teacher
        // the window shows by now (another one was chosen as the count
        // left its editor, or while it waited for a lock).
        bool puesta = false;
        try {
            // The count, its totals and the groups still to give under one
            // taking of the tables: written and said saved, or not written
            // and said not.
            plat::BloqueoTablas bloqueo = Carpeta.Bloquea();
            puesta = Carpeta.PonGrupos(registro, grupos);
            if (puesta) CuentaGruposSin();
        } catch (const plat::ErrorTabla &) {
            // Another program's write of the folder, left half done or
            // under way, put new tables in place as the count was about to
            // go in (nothing was written): it goes into them as into any
            // tables written anew, once the user has seen them.
            if (Abierta() && Carpeta.Sustituida()) {
                nuevas = true;
                return;
            }
            // Refused: the message names the count, which the act the user
            // saw (closing, another teacher chosen) may not have said it
            // carried.
            noGuardados_.push_back([ventana = QPointer<TFormZelvarDep>(this), registro, grupos] {
                return ventana ? ventana->TextoGrupos(registro, grupos) : QString();
            });
            throw;
        }
        if (!puesta) {
            plat::Ui().Caja(
                QStringLiteral("Otro programa ha quitado de la tabla %1 la línea para la que escribió "
                               "los grupos (%2): no se han guardado.")
                    .arg(QFileInfo(Carpeta.TablaAsigdeProf.Ruta()).fileName())
                    .arg(grupos),
                Titulo(), plat::Icono::Exclamacion, plat::Botones::Ok);
            return;
        }
        if (Minimo < 0) AvisaDemasiadosGrupos();
        const CarpetaDepart::LineaProfesor linea = Carpeta.LineaDe(registro);
        if (Carpeta.HayProfesor() &&
            Carpeta.TablaProfes.FieldByName(QStringLiteral("ABREV")).AsString().trimmed() == linea.prof)
            OlvidaTablasNuevas();
        else
            BarraEstado->showMessage(
                QStringLiteral("Se han guardado %1.").arg(TextoGrupos(registro, grupos)));
    });
    if (nuevas) GuardaGruposEnNuevas(registro, grupos);
}

QString TFormZelvarDep::TextoGrupos(std::int64_t registro, int grupos)
{
    // Said once its act is over, on the tables as they are then: a table
    // that cannot be read gives the teacher's abbreviation.
    CarpetaDepart::LineaProfesor linea;
    QString profesor;
    try {
        linea = Carpeta.LineaDe(registro);
        profesor = Carpeta.NombreProfesor(linea.prof);
    } catch (const plat::ErrorTabla &) {
        profesor = linea.prof;
    }
    return QStringLiteral("los grupos escritos (%1) de «%2» para %3").arg(grupos).arg(linea.texto, profesor);
}

void TFormZelvarDep::GuardaGruposEnNuevas(std::int64_t registro, int grupos)
{
    // What the count was typed for, as the window showed it: the line of
    // the teacher, whatever other line shares its name.
    CarpetaDepart::LineaProfesor linea;
    const QString profesor = DBText2->text();
    if (Abierta()) linea = Carpeta.LineaDe(registro);
    const QString &prof = linea.prof, &asignatura = linea.texto;
    const QString escritos =
        QStringLiteral("los grupos escritos (%1) de «%2» para %3").arg(grupos).arg(asignatura, profesor);
    auto dice = [](const QString &texto) {
        plat::Ui().Caja(texto, Titulo(), plat::Icono::Exclamacion, plat::Botones::Ok);
    };
    QString error;
    bool abiertas = false;
    Protege([&] { abiertas = Recarga(&error); });
    if (!abiertas) {
        dice(kTablasNuevas +
             QStringLiteral(" mientras usted escribía, y las nuevas no se pueden abrir: %1 no se "
                            "han guardado.\n\n%2")
                 .arg(escritos, error));
        return;
    }
    BarraEstado->showMessage(kTablasMostradas);
    // The same teacher and subject in the new tables.
    std::int64_t nuevo = -1;
    bool hayProfesor = false;
    Protege([&] {
        if (prof.isEmpty() || !Carpeta.TablaProfes.FindKey({prof})) return;
        hayProfesor = true;
        MuestraProfesor();
        nuevo = Carpeta.BuscaLinea(linea);
        if (nuevo >= 0) Carpeta.TablaAsigdeProf.GotoBookmarkIfValid(plat::Marca{nuevo});
    });
    if (nuevo < 0) {
        const QString falta = hayProfesor ? QStringLiteral("%1 ya no tiene «%2»").arg(profesor, asignatura)
                                          : QStringLiteral("ya no está %1").arg(profesor);
        dice(kTablasNuevas +
             QStringLiteral(" mientras usted escribía, y en las nuevas %1: %2 no se han guardado.")
                 .arg(falta, escritos));
        return;
    }
    wwDBGridAsigdeProf->SigueCursor();
    const int r =
        plat::Ui().Caja(kTablasNuevas + QStringLiteral(" mientras usted escribía, y la ventana muestra "
                                                       "ya lo que tienen ahora.\n\n¿Guardar en ellas %1?")
                                            .arg(escritos),
                        Titulo(), plat::Icono::Pregunta, plat::Botones::SiNo);
    if (r == plat::RespSi)
        GuardaGrupos(nuevo, grupos);
    else
        BarraEstado->showMessage(QStringLiteral("No se han guardado %1.").arg(escritos));
}

void TFormZelvarDep::OlvidaTablasNuevas()
{
    // A word on tables read anew has served its turn once a change went
    // into them; others (where a count of another teacher went) stay.
    const QString m = BarraEstado->currentMessage();
    if (m.startsWith(QStringLiteral("Otro programa ha escrito de nuevo")) ||
        m.startsWith(QStringLiteral("No se han guardado")))
        BarraEstado->clearMessage();
}

void TFormZelvarDep::RecalculaTotales()
{
    Carpeta.RecalculaTotales();
}

void TFormZelvarDep::CuentaGruposSin()
{
    Minimo = Carpeta.CuentaGruposSin();
    wwDBGridAsigdeProf->viewport()->update();
}

void TFormZelvarDep::OvcTCFieldKeyPress(QChar tecla)
{
    if (Carpeta.SoloLectura()) return;
    if (retencion::RetieneTecleado(this,
                                   [this, tecla] { Protege([this, tecla] { OvcTCFieldKeyPress(tecla); }); }))
        return;
    if (!Abierta() || Carpeta.Sustituida()) {
        // The codes shown are those of tables that are gone: the new ones
        // are shown first, and the key changes nothing.
        QString error;
        if (!Recarga(&error)) {
            Avisa(kTablasNuevas + QStringLiteral(", y las nuevas no se pueden abrir: la preferencia no se ha "
                                                 "cambiado.\n\n%1")
                                      .arg(error));
            return;
        }
        BarraEstado->showMessage(kTablasMostradas);
        if (tecla == QLatin1Char(' '))
            Avisa(kTablasNuevas +
                  QStringLiteral(", y la ventana muestra ya lo que tienen ahora. La preferencia no "
                                 "se ha cambiado: pulse de nuevo la barra espaciadora si quiere "
                                 "cambiarla."));
        return;
    }
    Mover = 1;
    int lugar = -1; // the place whose code Space cycles
    if (tecla == QLatin1Char(' ')) {
        const int fila = gridPref->FilaActiva(), columna = gridPref->ColumnaActiva();
        if (fila > 0 && columna > 0) {
            const int i = IndiceCuad(fila - 1, columna - 1);
            if (i >= 0 && i < kLugaresCuadro) lugar = i;
        }
        Mover = 0;
    }
    if (tecla == QLatin1Char('\r')) OvcTCFieldChange();
    const bool horaEntera = !USARMH;
    Escribiendo = 1;
    try {
        // The cell is cycled on the codes as the file holds them now: what
        // another session set in other cells stays.
        Carpeta.CambiaCodigos(SemanaDepart{NDIAS, NHORAS, USARMH}, Cuadro, [lugar, horaEntera](CuadroCodigos &c) {
            if (lugar < 0) return;
            char &codigo = c[static_cast<size_t>(lugar)];
            codigo = SiguienteCodigo(codigo);
            // Without half hours a cell is the whole hour: the main program
            // reads a code for each half, and a second half left free would
            // count the hour half available.
            if (horaEntera && lugar % 2 == 0 && lugar + 1 < kLugaresCuadro && EsCodigoDepart(codigo))
                c[static_cast<size_t>(lugar + 1)] = codigo;
        });
    } catch (...) {
        Escribiendo = 0;
        // The grid shows what the table holds.
        Carpeta.LeeCodigos(SemanaDepart{NDIAS, NHORAS, USARMH}, Cuadro);
        gridPref->update();
        throw;
    }
    Escribiendo = 0;
    gridPref->update();
    OlvidaTablasNuevas();
}

void TFormZelvarDep::OvcTCFieldChange()
{
    if (!Mover) return;
    const int ultima = USARMH ? 2 * NDIAS : 2 * NDIAS - 1;
    const int fila = gridPref->FilaActiva(), columna = gridPref->ColumnaActiva();
    if (fila == 0) return;
    if (columna < ultima)
        gridPref->FijaActiva(fila, columna + 1);
    else
        gridPref->FijaActiva(fila < NHORAS ? fila + 1 : 1, 1);
}

void TFormZelvarDep::Avisa(const QString &texto)
{
    QTimer::singleShot(0, this, [this, texto] {
        const auto caja = [texto] {
            plat::Ui().Caja(texto, Titulo(), plat::Icono::Exclamacion, plat::Botones::Ok);
        };
        if (!retencion::Aplaza(this, caja)) caja();
    });
}

void TFormZelvarDep::AvisaDemasiadosGrupos()
{
    if (avisoPendiente_) return;
    avisoPendiente_ = true;
    QTimer::singleShot(0, this, [this] {
        const auto caja = [this] {
            avisoPendiente_ = false;
            plat::Ui().Caja(QStringLiteral("Demasiados grupos"), Titulo(), plat::Icono::Ninguno,
                            plat::Botones::Ok);
        };
        if (!retencion::Aplaza(this, caja)) caja();
    });
}

void TFormZelvarDep::VigilaArchivos()
{
    if (!vigia_) {
        vigia_ = new QFileSystemWatcher(this);
        // The writes of one change of another session come one after the
        // other: they are read once, when they have come.
        const auto refresca = [this] {
            if (refrescoPendiente_) return;
            refrescoPendiente_ = true;
            QTimer::singleShot(50, this, [this] {
                refrescoPendiente_ = false;
                Refresca();
            });
        };
        connect(vigia_, &QFileSystemWatcher::fileChanged, this, [this, refresca](const QString &ruta) {
            // A file written anew in its place is watched again.
            if (!vigia_->files().contains(ruta) && QFileInfo::exists(ruta)) vigia_->addPath(ruta);
            refresca();
        });
        // A table written anew under its name (renamed into place) is seen
        // in the folder, not in the file that was open.
        connect(vigia_, &QFileSystemWatcher::directoryChanged, this, refresca);
    }
    if (!vigia_->files().isEmpty()) vigia_->removePaths(vigia_->files());
    if (!vigia_->directories().isEmpty()) vigia_->removePaths(vigia_->directories());
    vigia_->addPath(Carpeta.Ruta());
    for (plat::Tabla *t :
         {&Carpeta.TablaDepart, &Carpeta.TablaProfes, &Carpeta.TablaAsigDepart, &Carpeta.TablaAsigdeProf})
        if (t->Active()) vigia_->addPath(t->Ruta());
}

void TFormZelvarDep::Refresca()
{
    if (refrescando_ || recargando_ || Escribiendo || !BarraEstado) return;
    if (retencion::EnEspera()) {
        if (!refrescoAplazado_)
            refrescoAplazado_ = retencion::Aplaza(this, [this] {
                refrescoAplazado_ = false;
                Refresca();
            });
        return;
    }
    const bool nuevas = !Abierta() || Carpeta.Sustituida();
    if (wwDBGridAsigdeProf && wwDBGridAsigdeProf->Editando()) {
        refrescoTrasEdicion_ = true;
        // The count typed stays in its editor; what happens to it is said
        // before it is handed on.
        if (nuevas && !sustitucionDicha_) {
            sustitucionDicha_ = true;
            BarraEstado->showMessage(
                QStringLiteral("Otro programa ha escrito de nuevo las tablas. Pulse Intro para "
                               "verlas antes de guardar el número, o Esc para dejarlo."));
        }
        return;
    }
    const QScopedValueRollback<bool> enCurso(refrescando_, true);
    // On its own (a file changed, the window activated) a refresh is an
    // act nobody asked for; inside an act (another teacher chosen) it is
    // part of it.
    Turno turno(this, true, Acto::Lectura);
    if (nuevas) {
        QString error;
        if (Recarga(&error))
            BarraEstado->showMessage(kTablasMostradas);
        else
            // While another program is still writing them, this may last a
            // moment; the reason is said when a change is tried.
            BarraEstado->showMessage(kTablasNuevas + QStringLiteral(", y las nuevas no se pueden abrir."));
        return;
    }
    try {
        if (Carpeta.Refresca()) {
            // Totals counted again in memory show too.
            for (RejillaTabla *g : {wwDBGridAsigDepart, wwDBGridProfes, wwDBGridAsigdeProf})
                g->viewport()->update();
            Carpeta.LeeCodigos(SemanaDepart{NDIAS, NHORAS, USARMH}, Cuadro);
            if (DBText2)
                DBText2->setText(Carpeta.HayProfesor()
                                     ? Carpeta.TablaProfes.FieldByName(QStringLiteral("NOMBRE")).AsString()
                                     : QString());
            if (gridPref) gridPref->update();
        }
        errorRefresco_.clear();
        ocupada_.clear();
    } catch (const plat::ErrorTabla &e) {
        // Fields changed by another program in place: the tables are read
        // anew at once.
        if (Carpeta.Sustituida()) {
            QTimer::singleShot(0, this, [this] { Refresca(); });
            return;
        }
        // The user's act refused: its one message.
        if (!segundoPlano_) {
            Rechaza(e, false);
            return;
        }
        // A table the user was told is held, not waited for again, is not
        // said again; nor is one fault at every write of the other session;
        // a count that went with it is.
        if ((callada_ || e.Texto() == errorRefresco_) && noGuardados_.empty()) return;
        errorRefresco_ = e.Texto();
        Avisa(TextoRechazo(e.Texto(), false));
    }
}

bool TFormZelvarDep::Recarga(QString *error)
{
    const QString carpeta = Carpeta.Ruta();
    {
        // The new tables are looked at first: when they cannot be opened
        // (another program is still writing them, or they are not a
        // department's) the window goes on showing the old ones.
        CarpetaDepart nuevas;
        if (!nuevas.Abre(carpeta, error)) return false;
    }
    const QString abrev = Carpeta.HayProfesor()
                              ? Carpeta.TablaProfes.FieldByName(QStringLiteral("ABREV")).AsString()
                              : QString();
    const int fila = gridPref->FilaActiva(), columna = gridPref->ColumnaActiva();
    const SemanaDepart antes{NDIAS, NHORAS, USARMH};
    // What the user gave while a change waited was given on the old tables,
    // and is named on them.
    const retencion::Descarte descartado = retencion::Descarta(this);
    const QString noGuardados = TextoNoGuardados(descartado.noGuardados);
    bool abierta = false;
    {
        // The tables close and open: what they tell meanwhile is shown below.
        const QScopedValueRollback<bool> quieta(recargando_, true);
        abierta = Carpeta.Abre(carpeta, error);
    }
    if (descartado.Algo())
        Avisa(kTablasNuevas +
              QStringLiteral(" mientras usted esperaba: lo que escribió o pulsó en la ventana "
                             "entretanto no se ha tenido en cuenta.") +
              noGuardados);
    profesorMostrado_ = -2;
    sustitucionDicha_ = false;
    errorRefresco_.clear();
    VigilaArchivos();
    if (!abierta) {
        // Changed again in between: shown empty until the next change of
        // the folder is read.
        Cuadro.fill('\0');
        DBText2->clear();
        gridPref->update();
        return false;
    }
    LeeDepart();
    if (NDIAS != antes.NDIAS || NHORAS != antes.NHORAS || USARMH != antes.USARMH) AjustaPaneles();
    gridPref->setEnabled(!Carpeta.SoloLectura());
    if (abrev.isEmpty() || !Carpeta.TablaProfes.FindKey({abrev})) Carpeta.TablaProfes.First();
    MuestraProfesor();
    if (fila > 0 && columna > 0) gridPref->FijaActiva(fila, columna);
    return true;
}

bool TFormZelvarDep::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) Refresca();
    return QWidget::event(e);
}

void TFormZelvarDep::closeEvent(QCloseEvent *e)
{
    // Asked to close in the middle of a change that waits for a lock, or
    // before what the user gave meanwhile is given: it closes after them.
    if (retencion::RetieneTrasEntrada(this, [this] { close(); })) {
        e->ignore();
        return;
    }
    {
        // One act: a count refused is said once, and what follows it
        // waits no more.
        Turno turno(this);
        // A group count still in its editor is posted before the window goes.
        if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        // The index files are written while the window still shows a wait
        // for another program's lock.
        if (Abierta()) Protege([this] { Carpeta.GuardaIndices(); });
    }
    // What the user gave while the closing waited comes first: the window
    // stays, and is closed again when the user wants.
    if (retencion::HayRetenida(this)) {
        e->ignore();
        BarraEstado->showMessage(
            QStringLiteral("La ventana no se ha cerrado: lo que escribió o pulsó mientras "
                           "esperaba se ha tomado antes."));
        return;
    }
    QWidget::closeEvent(e);
}
