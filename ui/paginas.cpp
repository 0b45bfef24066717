#include "ui/paginas.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- page

Pagina::Pagina(ControlPaginas *control, int indice, QWidget *padre)
    : QWidget(padre), control_(control), indice_(indice)
{
}

QString Pagina::Titulo() const
{
    return control_->pestanas_->tabText(indice_);
}

void Pagina::PonTitulo(const QString &titulo)
{
    control_->pestanas_->setTabText(indice_, titulo);
}

bool Pagina::TabVisible() const
{
    return control_->pestanas_->isTabVisible(indice_);
}

void Pagina::PonTabVisible(bool visible)
{
    ControlPaginas &c = *control_;
    if (visible == TabVisible()) return;
    {
        const QSignalBlocker b(c.pestanas_);
        c.pestanas_->setTabVisible(indice_, visible);
        // The tabs' own keyboard moves skip disabled tabs only.
        c.pestanas_->setTabEnabled(indice_, visible);
    }
    if (!visible && c.actual_ == indice_) {
        // The following visible page, else the one before, as from code.
        int otra = -1;
        for (int i = indice_ + 1; i < c.NumPaginas() && otra < 0; ++i)
            if (c.pestanas_->isTabVisible(i)) otra = i;
        for (int i = indice_ - 1; i >= 0 && otra < 0; --i)
            if (c.pestanas_->isTabVisible(i)) otra = i;
        if (otra >= 0) {
            const QSignalBlocker b(c.pestanas_);
            c.pestanas_->setCurrentIndex(otra);
        }
        c.Muestra(otra);
    } else if (visible && c.actual_ < 0) {
        {
            const QSignalBlocker b(c.pestanas_);
            c.pestanas_->setCurrentIndex(indice_);
        }
        c.Muestra(indice_);
    }
}

void Pagina::EntraFoco()
{
    if (OnEnter) OnEnter(*this);
}

void Pagina::SaleFoco()
{
    if (OnExit) OnExit(*this);
}

void ControlPaginas::EntraFoco()
{
    if (OnEnter) OnEnter();
}

void ControlPaginas::SaleFoco()
{
    if (OnExit) OnExit();
}

bool Pagina::event(QEvent *e)
{
    // A window restored from the task bar shows its pages again spontaneously:
    // nothing was shown that was not there.
    if (e->type() == QEvent::Show && !e->spontaneous() && OnShow) OnShow(*this);
    return QWidget::event(e);
}

// ---------------------------------------------------------------- control

ControlPaginas::ControlPaginas(QWidget *padre)
    : QWidget(padre), pestanas_(new QTabBar(this)), pila_(new QStackedWidget(this))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(pestanas_);
    v->addWidget(pila_, 1);
    pestanas_->setObjectName(QStringLiteral("Pestanas"));
    pestanas_->setDrawBase(true);
    pestanas_->setExpanding(false);
    pestanas_->setUsesScrollButtons(true);
    // A click on a tab takes the focus, so that the page that held it is
    // left (and commits what it holds) before the change.
    pestanas_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(pestanas_);
    pila_->setFrameShape(QFrame::StyledPanel);
    connect(pestanas_, &QTabBar::currentChanged, this, &ControlPaginas::CambioPestanas);
}

void ControlPaginas::showEvent(QShowEvent *e)
{
    // Tabs added, shown or hidden while the control was out of sight do not
    // reach its layout, which would keep the height of a bar without tabs:
    // the tabs would not be seen at all.
    pestanas_->updateGeometry();
    QWidget::showEvent(e);
}

ControlPaginas::~ControlPaginas()
{
    // The pages die with the stack; nothing is to be told then.
    for (Pagina *p : paginas_) {
        p->OnShow = nullptr;
        p->OnEnter = nullptr;
        p->OnExit = nullptr;
    }
    OnEnter = OnExit = OnChange = nullptr;
    OnChanging = nullptr;
    pestanas_->blockSignals(true);
}

Pagina *ControlPaginas::AnadePagina(const QString &nombre, const QString &titulo)
{
    auto *p = new Pagina(this, NumPaginas(), pila_);
    p->setObjectName(nombre);
    paginas_.push_back(p);
    {
        const QSignalBlocker b(pestanas_);
        pestanas_->addTab(titulo);
    }
    pila_->addWidget(p);
    if (actual_ < 0) {
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(p->Indice());
        Muestra(p->Indice());
    }
    AjustaAltos();
    return p;
}

Pagina *ControlPaginas::PaginaN(int i) const
{
    return i >= 0 && i < NumPaginas() ? paginas_[static_cast<size_t>(i)] : nullptr;
}

Pagina *ControlPaginas::BuscaPagina(const QString &nombre) const
{
    for (Pagina *p : paginas_)
        if (p->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

Pagina *ControlPaginas::PaginaActiva() const
{
    return PaginaN(actual_);
}

void ControlPaginas::PonPaginaActiva(Pagina *p)
{
    if (!p || p->Control() != this || !p->TabVisible() || p->Indice() == actual_) return;
    {
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(p->Indice());
    }
    Muestra(p->Indice());
}

void ControlPaginas::CambioPestanas(int indice)
{
    CambiaPorUsuario(indice);
}

void ControlPaginas::CambiaPorUsuario(int indice)
{
    if (indice == actual_ || !PaginaN(indice)) return;
    // The tabs show the old page while the handler decides.
    {
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(actual_);
    }
    Pagina *nueva = PaginaN(indice);
    if (OnChanging && !OnChanging(nueva)) return;
    if (!nueva->TabVisible() || indice == actual_) return;
    {
        const QSignalBlocker b(pestanas_);
        pestanas_->setCurrentIndex(indice);
    }
    Muestra(indice);
    if (OnChange) OnChange();
}

void ControlPaginas::Muestra(int indice)
{
    Pagina *vieja = PaginaActiva();
    QWidget *foco = window()->focusWidget();
    const bool focoEnVieja = vieja && foco && vieja->isAncestorOf(foco);
    actual_ = indice;
    if (indice < 0) {
        pila_->hide();
        if (focoEnVieja) pestanas_->setFocus();
        return;
    }
    pila_->show();
    // A focus inside the old page rests on the page itself while the new one
    // is shown, and then moves into the new one: the old page is left after
    // the new one is shown, the order the windows' page handlers rely on.
    const Qt::FocusPolicy politica = vieja ? vieja->focusPolicy() : Qt::NoFocus;
    if (focoEnVieja) {
        vieja->setFocusPolicy(Qt::ClickFocus);
        vieja->setFocus(Qt::OtherFocusReason);
    }
    pila_->setCurrentIndex(indice);
    AjustaAltos();
    if (vieja) vieja->setFocusPolicy(politica);
    if (focoEnVieja) {
        QWidget *f = window()->focusWidget();
        if (!f || !PaginaN(indice)->isAncestorOf(f)) pestanas_->setFocus();
    }
}

void ControlPaginas::PonAltoDePaginaActiva(bool si)
{
    altoDeActiva_ = si;
    AjustaAltos();
}

void ControlPaginas::AjustaAltos()
{
    if (!altoDeActiva_) return;
    for (int i = 0; i < NumPaginas(); ++i) {
        QSizePolicy p = paginas_[std::size_t(i)]->sizePolicy();
        p.setVerticalPolicy(i == actual_ ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        paginas_[std::size_t(i)]->setSizePolicy(p);
    }
}

void ControlPaginas::keyPressEvent(QKeyEvent *e)
{
    const bool atras = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier) &&
        actual_ >= 0) {
        const int n = NumPaginas();
        for (int paso = 1; paso < n; ++paso) {
            const int i = (actual_ + (atras ? n - paso : paso)) % n;
            if (pestanas_->isTabVisible(i)) {
                CambiaPorUsuario(i);
                break;
            }
        }
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
