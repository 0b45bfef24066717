/*
 * Compiles a mask into a tree of Nodo and checks texts against it, with length and warning helpers
 * for line edits. Analizador reads the mask once by recursive descent. Cotejo then walks the tree
 * carrying every text position some reading could reach, each with the text as the mask rewrites
 * it, so alternatives and repeats need no backtracking. ValidadorLargo sits in front of a line's
 * own validator and remembers why it refused, which AvisaTeclaRechazada reads to word its tooltip.
 */
#include "ui/mascara.h"

#include "platform/codepage.h"
#include "ui/componentes_textos.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include <map>
#include <vector>

struct Mascara::Nodo
{
    enum class Tipo { Digito, Literal, Opcional, Grupo, Repite, Secuencia } tipo = Tipo::Secuencia;
    QChar caracter;                       // Literal
    int veces = -1;                       // Repite: at most so many (-1 any)
    std::vector<Nodo> hijos;              // Secuencia: its items; Repite: the one repeated
    std::vector<std::vector<Nodo>> ramas; // Opcional, Grupo: the alternatives
};

namespace {

using Nodo = Mascara::Nodo;

class Analizador
{
public:
    explicit Analizador(const QString &t) : t_(t) {}

    // Stops without consuming at the group's closer or a comma, so Elemento can split
    // alternatives; at top level a comma is a plain literal and a stray closer is skipped.
    std::vector<Nodo> Secuencia(QChar cierre)
    {
        std::vector<Nodo> v;
        while (p_ < t_.size()) {
            const QChar c = t_.at(p_);
            if (!cierre.isNull() && (c == cierre || c == QLatin1Char(','))) break;
            if (cierre.isNull() && (c == QLatin1Char(']') || c == QLatin1Char('}'))) {
                ++p_; // a closing bracket that closes nothing
                continue;
            }
            v.push_back(Elemento());
        }
        return v;
    }

private:
    Nodo Elemento()
    {
        const QChar c = t_.at(p_++);
        Nodo n;
        if (c == QLatin1Char('#')) {
            n.tipo = Nodo::Tipo::Digito;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            n.tipo = c == QLatin1Char('[') ? Nodo::Tipo::Opcional : Nodo::Tipo::Grupo;
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('}');
            // One alternative per pass: "{ ,G,B}" yields three branches, a blank, G and B.
            for (;;) {
                n.ramas.push_back(Secuencia(cierre));
                if (p_ >= t_.size()) break; // unclosed: ends with the mask
                const QChar fin = t_.at(p_++);
                if (fin == cierre) break;
            }
        } else if (c == QLatin1Char('*') && p_ < t_.size()) {
            // Reached only when something follows the star; a star ending the mask is a literal.
            n.tipo = Nodo::Tipo::Repite;
            int veces = -1;
            // Only ASCII digits form the count: "*28[" gives 28, no digits give -1, and "*0"
            // matches only nothing.
            while (p_ < t_.size() && t_.at(p_).isDigit() && t_.at(p_).unicode() < 128) {
                veces = (veces < 0 ? 0 : veces * 10) + t_.at(p_).digitValue();
                ++p_;
            }
            n.veces = veces;
            // The repeated item is the single next element, so "*3ab" repeats only a; a count
            // ending the mask leaves no item.
            if (p_ < t_.size()) n.hijos.push_back(Elemento());
        } else {
            n.tipo = Nodo::Tipo::Literal;
            n.caracter = c;
        }
        return n;
    }

    const QString &t_;
    qsizetype p_ = 0;
};

// The places of the text reached so far, each with the text as the mask
// writes it up to there (the first way found wins).
using Estados = std::map<qsizetype, QString>;

class Cotejo
{
public:
    explicit Cotejo(const QString &t) : t_(t) {}
    bool parcial = false; // the text ended inside the mask

    Estados Paso(const Nodo &n, const Estados &e)
    {
        switch (n.tipo) {
        case Nodo::Tipo::Digito:
        case Nodo::Tipo::Literal: {
            Estados r;
            for (const auto &[p, s] : e) {
                // A reading that wants a character past the text's end means the text could still
                // grow into a match.
                if (p >= t_.size()) {
                    parcial = true;
                    continue;
                }
                const QChar c = t_.at(p);
                if (n.tipo == Nodo::Tipo::Digito) {
                    // A digit keeps the typed character; a literal writes the mask's own, which
                    // sets the case.
                    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r.emplace(p + 1, s + c);
                } else if (c == n.caracter ||
                           (n.caracter.isLetter() && c.toCaseFolded() == n.caracter.toCaseFolded())) {
                    r.emplace(p + 1, s + n.caracter);
                }
            }
            return r;
        }
        case Nodo::Tipo::Secuencia:
            return Secuencia(n.hijos, e);
        case Nodo::Tipo::Grupo:
        case Nodo::Tipo::Opcional: {
            Estados r;
            // Starting from the input states lets skipping win over a branch ending at the same
            // place; insert never overwrites, so earlier branches also win over later ones.
            if (n.tipo == Nodo::Tipo::Opcional) r = e;
            for (const auto &rama : n.ramas)
                for (auto &par : Secuencia(rama, e))
                    r.insert(par);
            return r;
        }
        case Nodo::Tipo::Repite: {
            // total gathers the states after each number of rounds. Unbounded, only new positions
            // go round again and a round adding none ends it, so an item matching nothing cannot
            // loop forever. Bounded, "*2#" on "123" reaches 1 and 2 but never 3, giving Invalido.
            Estados total = e, actual = e;
            if (n.hijos.empty()) return total;
            for (int i = 0; n.veces < 0 || i < n.veces; ++i) {
                Estados siguiente = Paso(n.hijos.front(), actual);
                Estados nuevos;
                for (auto &par : siguiente)
                    if (total.insert(par).second) nuevos.insert(par);
                if (nuevos.empty() && n.veces < 0) break;
                if (siguiente.empty()) break;
                actual = n.veces < 0 ? nuevos : siguiente;
            }
            return total;
        }
        }
        return {};
    }

    Estados Secuencia(const std::vector<Nodo> &v, Estados e)
    {
        for (const Nodo &n : v) {
            if (e.empty()) break;
            e = Paso(n, e);
        }
        return e;
    }

private:
    const QString &t_;
};

} // namespace

Mascara::Mascara(const QString &texto) : texto_(texto)
{
    // An empty mask leaves raiz_ null, so Vacia is true and Comprueba passes everything.
    if (texto.isEmpty()) return;
    auto raiz = std::make_shared<Nodo>();
    raiz->tipo = Nodo::Tipo::Secuencia;
    raiz->hijos = Analizador(texto).Secuencia(QChar());
    raiz_ = std::move(raiz);
}

Mascara::~Mascara() = default;
Mascara::Mascara(const Mascara &) = default;
Mascara &Mascara::operator=(const Mascara &) = default;

Mascara::Resultado Mascara::Comprueba(QString &texto) const
{
    if (!raiz_ || texto.isEmpty()) return Resultado::Aceptado;
    Cotejo c(texto);
    const Estados fin = c.Paso(*raiz_, Estados{{0, QString()}});
    // Only a reading ending exactly at the text's end counts, and its rewriting replaces the
    // input: "g" against "{ ,G,B}" becomes "G".
    if (auto it = fin.find(texto.size()); it != fin.end()) {
        texto = it->second;
        return Resultado::Aceptado;
    }
    // A reading that ran out of text outranks failed ones: "##" with "1" is Incompleto.
    return c.parcial ? Resultado::Incompleto : Resultado::Invalido;
}

bool Mascara::Acepta(const QString &texto) const
{
    QString t = texto;
    return Comprueba(t) == Resultado::Aceptado;
}

QValidator::State ValidadorMascara::validate(QString &texto, int &posicion) const
{
    // Comprueba may rewrite texto, so the line takes the mask's case as it is typed; the position
    // is left alone.
    switch (mascara_.Comprueba(texto)) {
    case Mascara::Resultado::Aceptado:
        return Acceptable;
    case Mascara::Resultado::Incompleto:
        return Intermediate;
    case Mascara::Resultado::Invalido:
        break;
    }
    return Invalid;
}

QString FueraDeMargen(const QString &valor, int desde, int hasta)
{
    return MensajeF(txt::Otros::SValorFueraDeMargen, {valor, desde, hasta});
}

QString RechazoNumero(const QString &texto, int desde, int hasta)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // Digits with a minus in front, nothing else (no plus, no blanks, no
    // decimal point).
    bool digitos = true;
    // A lone "-" passes this loop but toLongLong then fails; "+5" or "1.0" fail here. " 12 " is
    // trimmed to "12", and against 1..10 the message quotes "12".
    for (qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0; i < t.size(); ++i)
        digitos = digitos && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
    bool ok = false;
    // long long keeps numbers beyond int from wrapping before the range test; one too long even
    // for it sets ok false and is refused.
    const long long n = digitos ? t.toLongLong(&ok) : 0;
    if (ok && n >= desde && n <= hasta) return {};
    return FueraDeMargen(t, desde, hasta);
}

int CuentaLetras(QStringView texto)
{
    int n = 0;
    // Steps by the units plat::UnidadesLetra gives at i, counting one letter per step.
    for (qsizetype i = 0; i < texto.size(); i += plat::UnidadesLetra(texto, i))
        ++n;
    return n;
}

namespace {

// The length of a line in letters, in front of the line's own validator.
class ValidadorLargo : public QValidator
{
public:
    ValidadorLargo(int largo, const QValidator *previo, QObject *padre)
        : QValidator(padre), largo_(largo), previo_(previo)
    {
    }
    State validate(QString &texto, int &posicion) const override
    {
        // The length is checked first and refuses whole, whatever the inner validator would say;
        // excedido_ records the reason for AvisaTeclaRechazada.
        excedido_ = largo_ > 0 && CuentaLetras(texto) > largo_;
        if (excedido_) return Invalid;
        // QPointer reads null once the inner validator is gone, and then any text within the
        // length passes.
        return previo_ ? previo_->validate(texto, posicion) : Acceptable;
    }
    void fixup(QString &texto) const override
    {
        if (previo_) previo_->fixup(texto);
    }
    int largo_;
    // The last text refused was refused for its length.
    mutable bool excedido_ = false;

private:
    QPointer<const QValidator> previo_;
};

const ValidadorLargo *LargoDe(const QLineEdit *l)
{
    return l ? dynamic_cast<const ValidadorLargo *>(l->validator()) : nullptr;
}

} // namespace

void PonLargoLetras(QLineEdit *linea, int largo)
{
    if (!linea) return;
    // The line's own length would cut a letter before the validator sees it.
    linea->setMaxLength(kSinLargo);
    if (auto *v = const_cast<ValidadorLargo *>(LargoDe(linea))) {
        v->largo_ = largo;
        return;
    }
    linea->setValidator(new ValidadorLargo(largo, linea->validator(), linea));
}

int LargoLetras(const QLineEdit *linea)
{
    const ValidadorLargo *v = LargoDe(linea);
    return v ? v->largo_ : 0;
}

namespace {

void Avisa(QWidget *campo, QRect zona, const QString &texto)
{
    // No zone means the whole field; the tooltip sits under its bottom left corner for 2500 ms.
    if (!zona.isValid()) zona = campo->rect();
    QApplication::beep();
    QToolTip::showText(campo->mapToGlobal(zona.bottomLeft()), texto, campo, {}, 2500);
}

} // namespace

void AvisaTeclaRechazada(QWidget *campo, QRect zona)
{
    if (!campo) return;
    // A line of whole letters that refused the key or the paste for its
    // length names the length.
    if (const ValidadorLargo *v = LargoDe(qobject_cast<QLineEdit *>(campo)); v && v->excedido_) {
        // excedido_ tells only of the last validate call, so this must follow the refused edit
        // before anything validates again.
        AvisaLargoMaximo(campo, v->largo_, zona);
        return;
    }
    // A line full to its width, nothing chosen that the key would replace,
    // refuses the key for its length, not for what the key is: the width is
    // named.
    if (auto *l = qobject_cast<QLineEdit *>(campo);
        l && l->maxLength() < kSinLargo && l->text().size() >= l->maxLength() && !l->hasSelectedText()) {
        AvisaLargoMaximo(campo, l->maxLength(), zona);
        return;
    }
    Avisa(campo, zona, Mensaje(txt::Otros::STeclaNoAdmitida));
}

void AvisaLargoMaximo(QWidget *campo, int largo, QRect zona)
{
    if (campo) Avisa(campo, zona, MensajeF(txt::Otros::SLargoMaximo, {largo}));
}
