#include "ui/formas.h"

#include "platform/codepage.h"
#include "ui/mascara.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

Memo::Memo(QWidget *padre) : QPlainTextEdit(padre) {}

void Memo::PonLongitudMaxima(int n)
{
    maximo_ = n > 0 ? n : 0;
}

namespace {
// Whole letters, a line break stored as two.
int LongitudGuardada(QStringView t)
{
    int n = CuentaLetras(t);
    for (QChar c : t)
        n += c == QChar::ParagraphSeparator || c == QLatin1Char('\n') ? 1 : 0;
    return n;
}
} // namespace

int Memo::Longitud() const
{
    // Blocks are lines: every break between two of them is stored as CR LF.
    return LongitudGuardada(toPlainText());
}

int Memo::Cabe() const
{
    return maximo_ - Longitud() + LongitudGuardada(textCursor().selectedText());
}

QString Memo::TextoCRLF() const
{
    return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void Memo::PonTextoCRLF(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
}

void Memo::keyPressEvent(QKeyEvent *e)
{
    if (maximo_ > 0 && !isReadOnly()) {
        const bool salto = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const QString t = e->text();
        const bool escribe = salto || (!t.isEmpty() && (t.at(0).isPrint() || t.at(0).isHighSurrogate())) ||
                             e->key() == Qt::Key_Tab;
        if (escribe && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            Cabe() < (salto ? 2 : LongitudGuardada(t))) {
            AvisaLargoMaximo(this, maximo_, cursorRect());
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void Memo::insertFromMimeData(const QMimeData *datos)
{
    if (maximo_ <= 0 || !datos->hasText()) {
        QPlainTextEdit::insertFromMimeData(datos);
        return;
    }
    QString t = datos->text();
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Whole letters only: one of two UTF-16 units is taken or left whole.
    int cabe = Cabe(), n = 0;
    while (n < t.size()) {
        const qsizetype unidades = plat::UnidadesLetra(t, n);
        const int ocupa = t.at(n) == QLatin1Char('\n') ? 2 : 1;
        if (cabe < ocupa) break;
        cabe -= ocupa;
        n += unidades;
    }
    textCursor().insertText(t.left(n));
    ensureCursorVisible();
    if (n < t.size()) AvisaLargoMaximo(this, maximo_, cursorRect());
}

namespace {

constexpr char kIntroApagado[] = "introApagado";

class IntroDeDialogo final : public QObject
{
public:
    explicit IntroDeDialogo(QDialog *d) : QObject(d), dialogo_(d) { d->installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == dialogo_) {
            // The showing looks for a default among the buttons that may be
            // one only after this: none may, but the dialog's own.
            if (e->type() == QEvent::Show)
                for (QPushButton *b : dialogo_->findChildren<QPushButton *>())
                    if (b->window() == dialogo_ && b->autoDefault() && !b->isDefault()) {
                        b->setAutoDefault(false);
                        b->setProperty(kIntroApagado, true);
                        b->installEventFilter(this);
                    }
            return false;
        }
        auto *b = qobject_cast<QPushButton *>(o);
        if (!b || !b->property(kIntroApagado).isValid()) return false;
        if (e->type() == QEvent::FocusIn) {
            // A button the user reaches with the focus takes Intro while it
            // has it.
            b->setAutoDefault(true);
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving, the button hands Intro back to the button the dialog
            // remembers as its default, which is the first that had the
            // focus when the dialog has none of its own: that one is put
            // out again.
            static_cast<QObject *>(b)->event(e);
            Apaga();
            return true;
        }
        return false;
    }

private:
    void Apaga()
    {
        for (QPushButton *b : dialogo_->findChildren<QPushButton *>())
            if (b->property(kIntroApagado).isValid() && !b->hasFocus()) {
                b->setAutoDefault(false);
                b->setDefault(false);
            }
    }

    QDialog *dialogo_;
};

} // namespace

void IntroSoloDeSuDialogo(QDialog *dialogo)
{
    // Once for each dialog, however often it is translated.
    if (!dialogo || dialogo->property(kIntroApagado).isValid()) return;
    dialogo->setProperty(kIntroApagado, true);
    new IntroDeDialogo(dialogo);
}
