#include "dialogs/tabla_dialogo.h"

#include "dataentry/datos.h"
#include "dataentry/datos_campos_textos.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/componentes_textos.h"
#include "ui/formas.h"
#include "ui/mascara.h"
#include "ui/rechazos.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace dialogo {

QString RechazoLetras(const QString &texto, Archivo archivo)
{
    const QString letras = plat::FueraDeAnsi(texto);
    if (letras.isEmpty()) return {};
    const TextoDef *mensaje = archivo == Archivo::Configuracion ? &txt::Otros::SLetrasFueraDeConfig
                              : archivo == Archivo::Idioma      ? &txt::Otros::SLetrasFueraDeIdioma
                              : archivo == Archivo::Tablas      ? &txt::Otros::SLetrasFueraDeTablas
                                                                : nullptr;
    return TMarcoDatos::LetrasFueraDeAnsi(texto, letras, mensaje);
}

QString RechazoMaxMinHoras(int maximo, int minimo, bool dadoMaximo)
{
    if (minimo <= maximo) return {};
    return dadoMaximo ? MensajeF(txt::Otros::SMaxHorasMenorMin, {maximo, minimo})
                      : MensajeF(txt::Otros::SMinHorasMayorMax, {minimo, maximo});
}

QString RechazoMaxMinHoras(plat::Tabla &t, const plat::Campo &campo)
{
    const QString nombre = campo.FieldName().toUpper();
    const bool maximo = nombre == QLatin1String("MAXHDIA");
    if (!maximo && nombre != QLatin1String("MINHDIA")) return {};
    const plat::Campo *otro = t.FindField(QLatin1String(maximo ? "MINHDIA" : "MAXHDIA"));
    if (!otro || otro->IsNull() || campo.IsNull() || campo.AsString().trimmed().isEmpty()) return {};
    const int horas = campo.AsInteger(), par = otro->AsInteger();
    return RechazoMaxMinHoras(maximo ? horas : par, maximo ? par : horas, maximo);
}

QString RechazoCaja(const QString &texto, Guardable g)
{
    if (QString r = RechazoLetras(texto, g.archivo); !r.isEmpty()) return r;
    if (g.largo > 0 && plat::AAnsi(texto).size() > std::size_t(g.largo))
        return MensajeF(txt::Otros::STextoLargo, {texto, g.largo});
    if (!g.vacio && texto.trimmed().isEmpty()) return Mensaje(txt::Otros::SCasillaVacia);
    if (g.forma) return g.forma(texto);
    return {};
}

namespace {

constexpr char kLargo[] = "guardableLargo";
constexpr char kVacio[] = "guardableVacio";
constexpr char kArchivo[] = "guardableArchivo";
constexpr char kForma[] = "guardableForma";

using Forma = QString (*)(const QString &);

// What a line or memo marked with CajaGuardable takes, from its properties.
std::optional<Guardable> Marcada(const QObject *caja)
{
    const QVariant largo = caja->property(kLargo);
    if (!largo.isValid()) return std::nullopt;
    return Guardable{largo.toInt(), caja->property(kVacio).toBool(),
                     static_cast<Archivo>(caja->property(kArchivo).toInt()),
                     reinterpret_cast<Forma>(caja->property(kForma).value<quintptr>())};
}

void Marca(QObject *caja, Guardable g)
{
    caja->setProperty(kLargo, g.largo);
    caja->setProperty(kVacio, g.vacio);
    caja->setProperty(kArchivo, int(g.archivo));
    caja->setProperty(kForma, QVariant::fromValue(reinterpret_cast<quintptr>(g.forma)));
}
// A cell's editor, which its delegate checks.
constexpr char kCelda[] = "guardableCelda";
// On a cell's editor: the text refused that it was opened with again.
constexpr char kOfrecido[] = "guardableOfrecido";

} // namespace

void CajaGuardable(QLineEdit *caja, Guardable g)
{
    Marca(caja, g);
    PonLargoLetras(caja, g.largo);
    // A line that already names the keys it refuses (a lookup combo's)
    // is not told twice.
    if (!caja->property("guardableAvisa").toBool()) {
        caja->setProperty("guardableAvisa", true);
        QObject::connect(caja, &QLineEdit::inputRejected, caja, [caja] { AvisaTeclaRechazada(caja); });
    }
}

void CajaGuardable(ComboBusqueda *caja, Guardable g)
{
    caja->Linea()->setProperty("guardableAvisa", true);
    CajaGuardable(caja->Linea(), g);
}

void CajaGuardable(Memo *caja, Guardable g)
{
    Marca(caja, g);
    caja->PonLongitudMaxima(g.largo);
}

namespace {

// A marked memo's text its file cannot keep: told, the memo given the
// focus and its text chosen; false.
bool MemoGuardable(Memo *m)
{
    const std::optional<Guardable> g = Marcada(m);
    if (!g) return true;
    const QString rechazo = RechazoCaja(m->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' ')), *g);
    if (rechazo.isEmpty()) return true;
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    m->setFocus();
    m->selectAll();
    return false;
}

} // namespace

std::optional<Guardable> GuardableDe(const QLineEdit *caja)
{
    return Marcada(caja);
}

bool GuardableAhora(QLineEdit *caja)
{
    const std::optional<Guardable> g = GuardableDe(caja);
    if (!g) return true;
    const QString rechazo = RechazoCaja(caja->text(), *g);
    if (rechazo.isEmpty()) return true;
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    // A lookup combo's line stands for its combo.
    QWidget *foco = caja;
    for (QWidget *p = caja->parentWidget(); p; p = p->parentWidget())
        if (p->focusProxy() == caja) foco = p;
    foco->setFocus();
    caja->selectAll();
    return false;
}

bool GuardablesAhora(QWidget *raiz)
{
    for (QAbstractItemView *v : raiz->findChildren<QAbstractItemView *>()) {
        auto *d = dynamic_cast<DelegadoGuardable *>(v->itemDelegate());
        if (!d) continue;
        // An editor still open: its text is taken, or refused to be offered
        // again, now.
        for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            if (e->isVisible() && e->property(kCelda).toBool()) {
                emit d->commitData(e);
                emit d->closeEditor(e, QAbstractItemDelegate::NoHint);
            }
        if (d->Ofreciendo()) return false;
    }
    QList<QLineEdit *> cajas = raiz->findChildren<QLineEdit *>();
    if (auto *l = qobject_cast<QLineEdit *>(raiz)) cajas.prepend(l);
    for (QLineEdit *c : cajas)
        if (!c->property(kCelda).toBool() && (c == raiz || c->isVisibleTo(raiz)) && !GuardableAhora(c))
            return false;
    QList<Memo *> memos = raiz->findChildren<Memo *>();
    if (auto *m = qobject_cast<Memo *>(raiz)) memos.prepend(m);
    for (Memo *m : memos)
        if ((m == raiz || m->isVisibleTo(raiz)) && !MemoGuardable(m)) return false;
    return true;
}

DelegadoGuardable::DelegadoGuardable(std::map<int, Guardable> columnas, bool enterSigue, QObject *padre)
    : QStyledItemDelegate(padre), columnas_(std::move(columnas)), enterSigue_(enterSigue)
{
}

QWidget *DelegadoGuardable::createEditor(QWidget *padre, const QStyleOptionViewItem &o,
                                         const QModelIndex &i) const
{
    QWidget *w = QStyledItemDelegate::createEditor(padre, o, i);
    if (auto *e = qobject_cast<QLineEdit *>(w); e && columnas_.count(i.column())) {
        CajaGuardable(e, columnas_.at(i.column()));
        e->setProperty(kCelda, true);
    }
    return w;
}

void DelegadoGuardable::setEditorData(QWidget *editor, const QModelIndex &i) const
{
    const auto o = ofrecidos_.find({i.row(), i.column()});
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (o == ofrecidos_.end() || !e) {
        QStyledItemDelegate::setEditorData(editor, i);
        return;
    }
    // Offered again as it was typed, to be spelt otherwise.
    e->setText(o->second);
    e->selectAll();
    e->setProperty(kOfrecido, o->second);
    ofrecidos_.erase(o);
}

void DelegadoGuardable::setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    const auto c = columnas_.find(i.column());
    if (!e || c == columnas_.end()) {
        QStyledItemDelegate::setModelData(editor, m, i);
        return;
    }
    const QString texto = e->text();
    if (texto == i.data(Qt::EditRole).toString()) return;
    // A text refused and offered again, left as it was (a click on another
    // cell, Intro, OK): the cell keeps the value it had, as the refusal said,
    // and whatever the user went to takes his typing, rather than a second
    // refusal taking him back to it.
    if (const QVariant ofrecido = e->property(kOfrecido); ofrecido.isValid() && ofrecido.toString() == texto)
        return;
    const QString rechazo = RechazoCaja(texto, c->second);
    if (rechazo.isEmpty()) {
        QStyledItemDelegate::setModelData(editor, m, i);
        return;
    }
    // The cell keeps its text. Told once the editor has closed, so that the
    // box does not take the focus from it, then the cell opens again with
    // what was typed.
    ofrecidos_[{i.row(), i.column()}] = texto;
    auto *vista = qobject_cast<QAbstractItemView *>(parent());
    const QPersistentModelIndex celda(i);
    QTimer::singleShot(0, vista ? static_cast<QObject *>(vista) : this, [this, vista, celda, rechazo] {
        plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        if (!vista || !celda.isValid() || !vista->isVisible()) {
            ofrecidos_.erase({celda.row(), celda.column()});
            return;
        }
        vista->setCurrentIndex(celda);
        vista->setFocus();
        vista->edit(celda);
        // An editor that did not open drops what it was to show.
        ofrecidos_.erase({celda.row(), celda.column()});
    });
}

bool DelegadoGuardable::eventFilter(QObject *o, QEvent *e)
{
    if (enterSigue_ && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (auto *editor = qobject_cast<QWidget *>(o);
            editor && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

void CompruebaLetras(const plat::Campo &campo, QObject *contexto, Archivo archivo)
{
    if (campo.FueraDeAnsi().isEmpty()) return;
    plat::RechazoTecleado r;
    CuentaRechazo();
    const QString rechazo = RechazoLetras(campo.TextoDado(), archivo);
    QTimer::singleShot(0, contexto, [rechazo, deNuevo = r.DeNuevo] {
        plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
        if (*deNuevo) (*deNuevo)();
    });
    throw r;
}

void RechazaValor(const QString &rechazo, QObject *contexto)
{
    DiRechazo(rechazo, contexto);
    throw plat::Aborta();
}

std::function<void()> RechazaLetras(plat::Tabla &t, QObject *contexto, Archivo archivo)
{
    auto previo = t.OnFieldChange;
    t.OnFieldChange = [previo, contexto, archivo](plat::Tabla &tabla, plat::Campo &campo) {
        // Rows the dialog writes itself, its controls held, are not typed.
        if (!tabla.ControlsDisabled()) CompruebaLetras(campo, contexto, archivo);
        if (previo) previo(tabla, campo);
    };
    return [&t, previo] { t.OnFieldChange = previo; };
}

} // namespace dialogo
