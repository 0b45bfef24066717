/*
 * Turns filter conditions into trees and trees into a postfix program that is run on raw records.
 * Analizador parses text by recursive descent into shared immutable Nodo trees: OR binds loosest,
 * then AND, then NOT and parentheses, then single comparisons. Condicion's builders make the same
 * trees directly, and TextoNodo writes a tree back as text. FiltroCompilado walks a tree once per
 * table, resolving each field to its column and converting each value to that field's type. Pasa
 * then only runs those steps on a small stack for each record. Faults in the text or in binding
 * throw ErrorTabla.
 */
#include "platform/dbf/filtro.h"

#include "platform/codepage.h"
#include "platform/dbf/clave.h"
#include "platform/dbf/error.h"
#include "platform/dbf/formato.h"

namespace plat {
namespace {

using Nodo = Condicion::Nodo;

// Holds only a reference to the text, so the text must outlive the parser; Analiza keeps its
// argument alive for the whole call. p_ is the read position; Falla reports it counted from 1.
class Analizador
{
public:
    explicit Analizador(const QString &t) : t_(t) {}

    // A text that is empty or all blanks gives a null root, which is no condition. Anything left
    // after one full expression is an error.
    std::shared_ptr<const Nodo> Todo()
    {
        Blancos();
        if (p_ >= t_.size()) return nullptr;
        auto n = Expresion();
        Blancos();
        if (p_ < t_.size()) Falla(QStringLiteral("sobra texto"));
        return n;
    }

private:
    [[noreturn]] void Falla(const QString &que)
    {
        throw ErrorTabla(
            QStringLiteral("El filtro «%1» no es válido: %2 en la posición %3.").arg(t_, que).arg(p_ + 1));
    }
    void Blancos()
    {
        while (p_ < t_.size() && t_[p_].isSpace())
            ++p_;
    }
    // Matches in any letter case, and refuses when the word runs on into a letter, digit or
    // underscore. That way a field such as ORDEN is not read as OR followed by DEN. p_ moves past
    // the word only on a match.
    bool Palabra(const char *w)
    {
        Blancos();
        const QString pal = QString::fromLatin1(w);
        if (t_.mid(p_, pal.size()).compare(pal, Qt::CaseInsensitive) != 0) return false;
        const qsizetype fin = p_ + pal.size();
        if (fin < t_.size() && (t_[fin].isLetterOrNumber() || t_[fin] == QLatin1Char('_'))) return false;
        p_ = fin;
        return true;
    }
    std::shared_ptr<const Nodo> Une(Nodo::Tipo tipo, std::shared_ptr<const Nodo> a,
                                    std::shared_ptr<const Nodo> b)
    {
        auto n = std::make_shared<Nodo>();
        n->tipo = tipo;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    // The loops build left-nested chains. Because Termino sits inside Expresion, AND binds tighter
    // than OR: A=1 OR B=2 AND C=3 parses as O(A=1, Y(B=2, C=3)).
    std::shared_ptr<const Nodo> Expresion()
    {
        auto a = Termino();
        while (Palabra("OR"))
            a = Une(Nodo::Tipo::O, a, Termino());
        return a;
    }
    std::shared_ptr<const Nodo> Termino()
    {
        auto a = Factor();
        while (Palabra("AND"))
            a = Une(Nodo::Tipo::Y, a, Factor());
        return a;
    }
    // NOT takes only the next factor, so NOT A=1 AND B=2 means (NOT A=1) AND B=2.
    std::shared_ptr<const Nodo> Factor()
    {
        if (Palabra("NOT")) return Une(Nodo::Tipo::No, Factor(), nullptr);
        Blancos();
        if (p_ < t_.size() && t_[p_] == QLatin1Char('(')) {
            ++p_;
            auto n = Expresion();
            Blancos();
            if (p_ >= t_.size() || t_[p_] != QLatin1Char(')'))
                Falla(QStringLiteral("falta un paréntesis de cierre"));
            ++p_;
            return n;
        }
        return Comparacion();
    }
    std::shared_ptr<const Nodo> Comparacion()
    {
        Blancos();
        const qsizetype ini = p_;
        while (p_ < t_.size() && (t_[p_].isLetterOrNumber() || t_[p_] == QLatin1Char('_')))
            ++p_;
        if (p_ == ini) Falla(QStringLiteral("se esperaba un nombre de campo"));
        auto n = std::make_shared<Nodo>();
        n->campo = t_.mid(ini, p_ - ini);
        Blancos();
        auto sigue = [&](const char *op) {
            const QString o = QString::fromLatin1(op);
            if (t_.mid(p_, o.size()) != o) return false;
            p_ += o.size();
            return true;
        };
        // Two-character operators are tried before their one-character prefixes; otherwise "<="
        // would read as "<" and leave "=" where a value must start.
        if (sigue("<>") || sigue("!="))
            n->op = Condicion::Op::Distinto;
        else if (sigue("<="))
            n->op = Condicion::Op::MenorIgual;
        else if (sigue(">="))
            n->op = Condicion::Op::MayorIgual;
        else if (sigue("="))
            n->op = Condicion::Op::Igual;
        else if (sigue("<"))
            n->op = Condicion::Op::Menor;
        else if (sigue(">"))
            n->op = Condicion::Op::Mayor;
        else
            Falla(QStringLiteral("se esperaba un operador de comparación tras %1").arg(n->campo));
        Blancos();
        if (p_ >= t_.size()) Falla(QStringLiteral("falta el valor"));
        const QChar c = t_[p_];
        // Either quote may open a value, and only the same quote closes it. A doubled quote inside
        // stands for one: 'O''NEIL' gives O'NEIL.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++p_;
            QString v;
            for (;;) {
                if (p_ >= t_.size()) Falla(QStringLiteral("falta la comilla de cierre"));
                if (t_[p_] == c) {
                    if (p_ + 1 < t_.size() && t_[p_ + 1] == c) {
                        v += c;
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                v += t_[p_++];
            }
            n->valor = v;
        } else {
            // A bare value runs over letters, digits, '.', '-' and '+', so -1.5 or an unquoted
            // word is taken whole, and a blank ends it.
            const qsizetype vi = p_;
            while (p_ < t_.size() && (t_[p_].isLetterOrNumber() || t_[p_] == QLatin1Char('.') ||
                                      t_[p_] == QLatin1Char('-') || t_[p_] == QLatin1Char('+')))
                ++p_;
            if (p_ == vi) Falla(QStringLiteral("se esperaba un valor"));
            n->valor = t_.mid(vi, p_ - vi);
        }
        return n;
    }

    const QString &t_;
    qsizetype p_ = 0;
};

const char *TextoOp(Condicion::Op op)
{
    switch (op) {
    case Condicion::Op::Igual:
        return "=";
    case Condicion::Op::Distinto:
        return "<>";
    case Condicion::Op::Menor:
        return "<";
    case Condicion::Op::MenorIgual:
        return "<=";
    case Condicion::Op::Mayor:
        return ">";
    case Condicion::Op::MayorIgual:
        return ">=";
    }
    return "=";
}

// Values are always written in single quotes, with inner single quotes doubled. Each operand of
// AND, OR and NOT is wrapped in parentheses, so the tree's nesting decides the grouping rather
// than operator precedence.
QString TextoNodo(const Nodo *n)
{
    switch (n->tipo) {
    case Nodo::Tipo::Comparacion: {
        QString v = n->valor;
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        return n->campo + QLatin1String(TextoOp(n->op)) + QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    case Nodo::Tipo::Y:
        return QLatin1Char('(') + TextoNodo(n->a.get()) + QStringLiteral(") AND (") + TextoNodo(n->b.get()) +
               QLatin1Char(')');
    case Nodo::Tipo::O:
        return QLatin1Char('(') + TextoNodo(n->a.get()) + QStringLiteral(") OR (") + TextoNodo(n->b.get()) +
               QLatin1Char(')');
    case Nodo::Tipo::No:
        return QStringLiteral("NOT (") + TextoNodo(n->a.get()) + QLatin1Char(')');
    case Nodo::Tipo::Nada:
        return QStringLiteral("NOT ()");
    }
    return {};
}

// Maps the sign of a difference to the operator. It serves both the int from ComparaAnsi and
// double differences of numbers.
template <class T> bool Resultado(Condicion::Op op, T d)
{
    switch (op) {
    case Condicion::Op::Igual:
        return d == 0;
    case Condicion::Op::Distinto:
        return d != 0;
    case Condicion::Op::Menor:
        return d < 0;
    case Condicion::Op::MenorIgual:
        return d <= 0;
    case Condicion::Op::Mayor:
        return d > 0;
    case Condicion::Op::MayorIgual:
        return d >= 0;
    }
    return false;
}

// Drops trailing blanks and NULs, so a padded field equals the bare value and a blank field
// becomes empty and equals ''.
std::string_view SinBlancosFinales(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Only the field name is trimmed. Blanks inside the value are kept, and trailing ones are dropped
// later for text fields.
Condicion Condicion::Compara(const QString &campo, Op op, const QString &valor)
{
    auto n = std::make_shared<Nodo>();
    n->campo = campo.trimmed();
    n->op = op;
    n->valor = valor;
    return Condicion(std::move(n));
}

// An empty condition means every row, so it leaves the other side of an AND unchanged.
Condicion Condicion::Y(const Condicion &a, const Condicion &b)
{
    if (a.Vacia()) return b;
    if (b.Vacia()) return a;
    auto n = std::make_shared<Nodo>();
    n->tipo = Nodo::Tipo::Y;
    n->a = a.nodo_;
    n->b = b.nodo_;
    return Condicion(std::move(n));
}

// Every row OR anything is every row, so an empty side makes the whole condition empty.
Condicion Condicion::O(const Condicion &a, const Condicion &b)
{
    if (a.Vacia() || b.Vacia()) return {};
    auto n = std::make_shared<Nodo>();
    n->tipo = Nodo::Tipo::O;
    n->a = a.nodo_;
    n->b = b.nodo_;
    return Condicion(std::move(n));
}

// Negating every row gives Nada, which passes no row; the stored child is not looked at by the
// compiled program.
Condicion Condicion::No(const Condicion &a)
{
    auto n = std::make_shared<Nodo>();
    n->tipo = Nodo::Tipo::No;
    n->a = a.nodo_;
    if (a.Vacia()) // not every row: no row
        n->tipo = Nodo::Tipo::Nada;
    return Condicion(std::move(n));
}

Condicion Condicion::Analiza(const QString &texto)
{
    return Condicion(Analizador(texto).Todo());
}

QString Condicion::Texto() const
{
    return nodo_ ? TextoNodo(nodo_.get()) : QString();
}

namespace dbf {

// Only a pointer to campos is kept, so that vector must outlive the filter. An empty condition
// leaves pasos_ empty, and Pasa then lets every row through.
FiltroCompilado::FiltroCompilado(const Condicion &c, const std::vector<CampoFisico> &campos,
                                 const QString &tabla)
    : campos_(&campos)
{
    if (c.Raiz()) Compila(c.Raiz(), tabla);
}

// Children are compiled before their operator, which yields postfix order. Example: (A=1 AND B=2)
// OR NOT C=3 becomes A=1, B=2, Y, C=3, No, O.
void FiltroCompilado::Compila(const Condicion::Nodo *n, const QString &tabla)
{
    Paso p;
    switch (n->tipo) {
    case Nodo::Tipo::Y:
    case Nodo::Tipo::O:
        Compila(n->a.get(), tabla);
        Compila(n->b.get(), tabla);
        p.tipo = n->tipo == Nodo::Tipo::Y ? Paso::Tipo::Y : Paso::Tipo::O;
        pasos_.push_back(p);
        return;
    case Nodo::Tipo::No:
        Compila(n->a.get(), tabla);
        p.tipo = Paso::Tipo::No;
        pasos_.push_back(p);
        return;
    case Nodo::Tipo::Nada:
        p.tipo = Paso::Tipo::Nada;
        pasos_.push_back(p);
        return;
    case Nodo::Tipo::Comparacion:
        break;
    }
    // The name is converted by NombreCorto and AAnsi and compared byte for byte with each column's
    // stored name; the first match wins.
    const std::string nombre = AAnsi(NombreCorto(n->campo));
    for (size_t i = 0; i < campos_->size(); ++i)
        if ((*campos_)[i].nombre == nombre) {
            p.campo = static_cast<int>(i);
            break;
        }
    if (p.campo < 0)
        throw ErrorTabla(
            QStringLiteral("El filtro nombra el campo %1, que la tabla %2 no tiene.").arg(n->campo, tabla));
    const CampoFisico &cf = (*campos_)[static_cast<size_t>(p.campo)];
    p.op = n->op;
    const std::string valor = AAnsi(n->valor);
    // Each value is converted once here to the field's kind. Text and date values lose trailing
    // blanks, like the stored side. A logical field takes an empty value or one of the listed
    // words. A number that parses to no value sets nulo. Any other field type is refused.
    switch (cf.logico) {
    case TipoCampo::Texto:
    case TipoCampo::Fecha:
        p.texto = std::string(SinBlancosFinales(valor));
        break;
    case TipoCampo::Logico: {
        const QString v = n->valor.trimmed().toUpper();
        if (v.isEmpty())
            p.nulo = true;
        else if (v == QLatin1String("T") || v == QLatin1String("TRUE") || v == QLatin1String("S") ||
                 v == QLatin1String("Y") || v == QLatin1String("1"))
            p.numero = 1;
        else if (v == QLatin1String("F") || v == QLatin1String("FALSE") || v == QLatin1String("N") ||
                 v == QLatin1String("0"))
            p.numero = 0;
        else
            throw ErrorTabla(QStringLiteral("El filtro compara el campo lógico %1 de la tabla %2 con «%3».")
                                 .arg(n->campo, tabla, n->valor));
        break;
    }
    case TipoCampo::EnteroCorto:
    case TipoCampo::Entero:
    case TipoCampo::Real: {
        bool valido = true;
        const auto v = LeeNumero(valor, &valido);
        if (!valido)
            throw ErrorTabla(QStringLiteral("El filtro compara el campo numérico %1 de la tabla %2 con «%3».")
                                 .arg(n->campo, tabla, n->valor));
        p.nulo = !v;
        p.numero = v.value_or(0);
        break;
    }
    default:
        throw ErrorTabla(
            QStringLiteral("No se puede filtrar por el campo %1 de la tabla %2.").arg(n->campo, tabla));
    }
    pasos_.push_back(std::move(p));
}

// For text, = and <> compare bytes exactly, while the ordering operators use ComparaAnsi, so
// accented letters sort beside their base. When either side of a logical or number comparison has
// no value, only = and <> can hold. Example: with a blank AULAN, AULAN<5 is false and AULAN='' is
// true.
bool FiltroCompilado::Evalua(const Paso &p, const char *reg) const
{
    const CampoFisico &c = (*campos_)[static_cast<size_t>(p.campo)];
    switch (c.logico) {
    case TipoCampo::Texto:
    case TipoCampo::Fecha: {
        const std::string_view v = SinBlancosFinales(c.Bruto(reg));
        if (p.op == Condicion::Op::Igual) return v == p.texto;
        if (p.op == Condicion::Op::Distinto) return v != p.texto;
        return Resultado(p.op, ComparaAnsi(v, p.texto));
    }
    case TipoCampo::Logico: {
        const auto v = c.Logico(reg);
        if (!v || p.nulo) {
            const bool iguales = !v && p.nulo;
            return p.op == Condicion::Op::Igual ? iguales
                                                : (p.op == Condicion::Op::Distinto ? !iguales : false);
        }
        return Resultado(p.op, (*v ? 1 : 0) - static_cast<int>(p.numero));
    }
    default: {
        const auto v = c.Numero(reg);
        if (!v || p.nulo) {
            const bool iguales = !v && p.nulo;
            return p.op == Condicion::Op::Igual ? iguales
                                                : (p.op == Condicion::Op::Distinto ? !iguales : false);
        }
        const double d = *v - p.numero;
        return Resultado(p.op, d);
    }
    }
}

// Runs the postfix steps on a stack. Compare and Nada push a result, No flips the top, and Y or O
// pop two results and push one, so a program from Compila ends with one value. The stack never
// holds more entries than there are steps, so programs of up to 64 steps fit the fixed array, and
// longer ones use the vector.
bool FiltroCompilado::Pasa(const char *reg) const
{
    if (pasos_.empty()) return true;
    bool pila[64];
    std::vector<bool> grande;
    int n = 0;
    // Filters are short; a deep one spills into a vector.
    if (pasos_.size() > 64) {
        for (const Paso &p : pasos_) {
            switch (p.tipo) {
            case Paso::Tipo::Compara:
                grande.push_back(Evalua(p, reg));
                break;
            case Paso::Tipo::Nada:
                grande.push_back(false);
                break;
            case Paso::Tipo::No:
                grande.back() = !grande.back();
                break;
            default: {
                const bool b = grande.back();
                grande.pop_back();
                grande.back() = p.tipo == Paso::Tipo::Y ? (grande.back() && b) : (grande.back() || b);
            }
            }
        }
        return grande.back();
    }
    for (const Paso &p : pasos_) {
        switch (p.tipo) {
        case Paso::Tipo::Compara:
            pila[n++] = Evalua(p, reg);
            break;
        case Paso::Tipo::Nada:
            pila[n++] = false;
            break;
        case Paso::Tipo::No:
            pila[n - 1] = !pila[n - 1];
            break;
        case Paso::Tipo::Y:
            --n;
            pila[n - 1] = pila[n - 1] && pila[n];
            break;
        case Paso::Tipo::O:
            --n;
            pila[n - 1] = pila[n - 1] || pila[n];
            break;
        }
    }
    return pila[0];
}

} // namespace dbf
} // namespace plat
