#include "ui/giro.h"

#include "core/principal.h"
#include "platform/interfaz.h"
#include "ui/mascara.h"
#include "ui/rechazos.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

Giro::Giro(QWidget *padre) : QSpinBox(padre) {}

QString Giro::Rechazo() const
{
    const QString t = cleanText().trimmed();
    if (t.isEmpty()) return FueraDeMargen(t, minimum(), maximum());
    return RechazoNumero(t, minimum(), maximum());
}

QValidator::State Giro::validate(QString &texto, int &posicion) const
{
    // Anything short enough to be a number is taken as typed: the check
    // comes when the typing ends.
    const QValidator::State s = QSpinBox::validate(texto, posicion);
    if (s != QValidator::Invalid) return s;
    return texto.size() <= kLargoNumero ? QValidator::Intermediate : QValidator::Invalid;
}

void Giro::fixup(QString &) const
{
    // A text that is no number of the range stays to be corrected.
}

void Giro::focusOutEvent(QFocusEvent *e)
{
    if (Rechazo().isEmpty()) {
        QSpinBox::focusOutEvent(e);
        return;
    }
    // Left with a text it would refuse: kept, not put back to the value it
    // had, so that the dialog's OK finds it and says so.
    QCoreApplication::sendEvent(lineEdit(), e);
    QWidget::focusOutEvent(e);
}

bool Giro::Aceptable()
{
    const QString rechazo = Rechazo();
    if (rechazo.isEmpty()) return true;
    CuentaRechazo();
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    setFocus();
    selectAll();
    return false;
}

void Giro::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !Aceptable()) {
        e->accept();
        return;
    }
    QSpinBox::keyPressEvent(e);
}

bool GirosAceptables(QWidget *raiz)
{
    QList<Giro *> giros = raiz->findChildren<Giro *>();
    if (auto *g = qobject_cast<Giro *>(raiz)) giros.prepend(g);
    for (Giro *g : giros)
        if (!g->Aceptable()) return false;
    return true;
}

bool RangoAceptable(int desde, int hasta, const QString &rechazo, QWidget *foco)
{
    if (desde <= hasta) return true;
    plat::Ui().Caja(rechazo, TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
    if (foco) {
        foco->setFocus();
        if (auto *s = qobject_cast<QAbstractSpinBox *>(foco)) s->selectAll();
        if (auto *l = qobject_cast<QLineEdit *>(foco)) l->selectAll();
    }
    return false;
}
