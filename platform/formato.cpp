/*
 * Substitutes printf-style placeholders in a template with our own code, so only real numbers ever
 * reach the C library. Lee parses one placeholder, from its '%', into a Marcador. Formatea walks
 * the template, copies plain text, takes one argument per placeholder and converts it through
 * Convierte, which pads through Rellena. FirmaFormato reduces a text to the classes of its
 * placeholders. FormateaSeguro compares that signature with the default's and formats the default
 * when they differ.
 */
#include "platform/formato.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace plat {
namespace {

// The parsed parts of one placeholder: inicio and fin span it from its '%', ancho and precision
// are -1 when absent, and clase '?' marks one that Formatea copies as it stands.
struct Marcador {
    qsizetype inicio = 0;
    qsizetype fin = 0;  // one past the conversion letter
    bool izquierda = false, ceros = false, signo = false, blanco = false, alterna = false;
    int ancho = -1;
    int precision = -1;
    QChar conversion;
    char clase = '?';  // 's', 'd', 'f', '%' or '?'
};

// Parses the placeholder starting at the '%' at `i`.
Marcador Lee(const QString &t, qsizetype i)
{
    Marcador m;
    m.inicio = i;
    qsizetype j = i + 1;
    // Every exit goes through here so the caller resumes right after what was parsed; a lone '%'
    // at the end gives fin = i + 1 and clase '?'.
    auto fin = [&] {
        m.fin = j;
        return m;
    };
    if (j >= t.size())
        return fin();
    if (t[j] == QLatin1Char('%')) {
        m.clase = '%';
        ++j;
        return fin();
    }
    for (; j < t.size(); ++j) {
        const QChar c = t[j];
        if (c == QLatin1Char('-')) m.izquierda = true;
        else if (c == QLatin1Char('0')) m.ceros = true;
        else if (c == QLatin1Char('+')) m.signo = true;
        else if (c == QLatin1Char(' ')) m.blanco = true;
        else if (c == QLatin1Char('#')) m.alterna = true;
        else break;
    }
    // Only ASCII digits count, since isDigit also accepts other scripts. The value is capped at
    // 1000, so "%99999999d" takes width 1000 instead of overflowing an int.
    auto numero = [&](int &destino) {
        int n = 0;
        bool hay = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) {
            n = std::min(n * 10 + (t[j].unicode() - '0'), 1000);
            ++j;
            hay = true;
        }
        if (hay)
            destino = n;
    };
    // A '*' would take its width or precision from an argument: the placeholder stops here as '?',
    // uses no argument, and FormateaSeguro refuses the text.
    if (j < t.size() && t[j] == QLatin1Char('*'))
        return fin();
    numero(m.ancho);
    if (j < t.size() && t[j] == QLatin1Char('.')) {
        ++j;
        // A bare "." means precision 0, so "%.f" prints no decimals.
        m.precision = 0;
        if (j < t.size() && t[j] == QLatin1Char('*'))
            return fin();
        numero(m.precision);
    }
    // Length modifiers are skipped: the argument's kind comes from ArgTexto, not from them.
    while (j < t.size() && QStringLiteral("hlLqjzt").contains(t[j]))
        ++j;
    if (j >= t.size())
        return fin();
    m.conversion = t[j++];
    switch (m.conversion.unicode()) {
    case 's': m.clase = 's'; break;
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': m.clase = 'd'; break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': m.clase = 'f'; break;
    default: m.clase = '?'; break;
    }
    return fin();
}

// Left-justified text gets spaces after it. The '0' flag pads only numbers and puts the zeros
// after a leading sign: "-42" at width 6 becomes "-00042".
QString Rellena(QString s, const Marcador &m, bool numerico)
{
    if (m.ancho < 0 || s.size() >= m.ancho)
        return s;
    const qsizetype falta = m.ancho - s.size();
    if (m.izquierda)
        return s + QString(falta, QLatin1Char(' '));
    if (m.ceros && numerico) {
        qsizetype pos = (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+') || s[0] == QLatin1Char(' '))) ? 1 : 0;
        return s.left(pos) + QString(falta, QLatin1Char('0')) + s.mid(pos);
    }
    return QString(falta, QLatin1Char(' ')) + s;
}

long long ComoEntero(const ArgTexto *a)
{
    if (!a)
        return 0;
    const auto &v = a->Valor();
    if (auto *i = std::get_if<long long>(&v)) return *i;
    if (auto *d = std::get_if<double>(&v)) {
        // A real beyond what a long long holds has no integer to convert
        // to: it takes the nearest one that exists.
        if (!std::isfinite(*d)) return 0;
        // 0x1p63 is one past LLONG_MAX, so anything at or above it saturates. Text goes through
        // toLongLong, which yields 0 for text that is no number.
        if (*d >= 0x1p63) return LLONG_MAX;
        if (*d < -0x1p63) return LLONG_MIN;
        return static_cast<long long>(*d);
    }
    return std::get<QString>(v).toLongLong();
}

double ComoReal(const ArgTexto *a)
{
    if (!a)
        return 0.0;
    const auto &v = a->Valor();
    if (auto *i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    if (auto *d = std::get_if<double>(&v)) return *d;
    return std::get<QString>(v).toDouble();
}

QString ComoTexto(const ArgTexto *a)
{
    if (!a)
        return {};
    const auto &v = a->Valor();
    if (auto *i = std::get_if<long long>(&v)) return QString::number(*i);
    if (auto *d = std::get_if<double>(&v)) return QString::number(*d);
    return std::get<QString>(v);
}

QString Convierte(const Marcador &m, const ArgTexto *a)
{
    const char16_t c = m.conversion.unicode();
    if (m.clase == 's') {
        QString s = ComoTexto(a);
        if (m.precision >= 0 && s.size() > m.precision)
            s.truncate(m.precision);
        return Rellena(s, m, false);
    }
    if (m.clase == 'd') {
        long long n = ComoEntero(a);
        QString s;
        if (c == 'c') {
            // %c takes the low 16 bits as one UTF-16 unit.
            return Rellena(QString(QChar(static_cast<char16_t>(n & 0xFFFF))), m, false);
        } else if (c == 'x' || c == 'X' || c == 'o' || c == 'u') {
            // The unsigned conversions cut the value to 32 bits: -1 with %x gives "ffffffff".
            const unsigned long long u = static_cast<unsigned int>(n);  // the program's ints are 32-bit
            s = QString::number(u, c == 'o' ? 8 : (c == 'u' ? 10 : 16));
            if (c == 'X')
                s = s.toUpper();
        } else {
            s = QString::number(n);
            if (n >= 0 && m.signo)
                s.prepend(QLatin1Char('+'));
            else if (n >= 0 && m.blanco)
                s.prepend(QLatin1Char(' '));
        }
        // For integers the precision is a minimum digit count: "%.5d" of -42 gives "-00042".
        if (m.precision >= 0 && s.size() < m.precision) {
            qsizetype pos = (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) ? 1 : 0;
            s.insert(pos, QString(m.precision - (s.size() - pos), QLatin1Char('0')));
        }
        // As in printf, the '0' flag is dropped once a precision is given.
        return Rellena(s, m, m.precision < 0);
    }
    // Real numbers go through the C library for its exact rounding; the
    // format given to it is rebuilt from the parsed parts only.
    char f[32];
    // Width and the '-' and '0' flags stay out of this format, and Rellena applies them
    // afterwards; the precision is capped at 60.
    std::snprintf(f, sizeof f, "%%%s%s%s.%d%c", m.signo ? "+" : "", m.blanco ? " " : "", m.alterna ? "#" : "",
                  m.precision < 0 ? 6 : std::min(m.precision, 60), static_cast<char>(c));
    char buf[512];
    std::snprintf(buf, sizeof buf, f, ComoReal(a));
    return Rellena(QString::fromLatin1(buf), m, true);
}

} // namespace

// "%5.2f of %s%%" gives "fs". Each scan resumes at fin, so the flags and digits inside a
// placeholder are never read as text.
QString FirmaFormato(const QString &texto)
{
    QString firma;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('%'))
            continue;
        const Marcador m = Lee(texto, i);
        if (m.clase != '%')
            firma += QLatin1Char(m.clase);
        i = m.fin - 1;
    }
    return firma;
}

QString Formatea(const QString &plantilla, std::initializer_list<ArgTexto> args)
{
    QString r;
    r.reserve(plantilla.size() + 16);
    auto arg = args.begin();
    for (qsizetype i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] != QLatin1Char('%')) {
            r += plantilla[i];
            continue;
        }
        const Marcador m = Lee(plantilla, i);
        i = m.fin - 1;
        if (m.clase == '%') {
            r += QLatin1Char('%');
            continue;
        }
        // A malformed placeholder is copied verbatim and uses no argument.
        if (m.clase == '?') {
            r += plantilla.mid(m.inicio, m.fin - m.inicio);
            continue;
        }
        // Once the arguments run out, the rest convert from nullptr, giving 0 or an empty text.
        const ArgTexto *a = arg != args.end() ? &*arg++ : nullptr;
        r += Convierte(m, a);
    }
    return r;
}

// A translated "%d de %s" against a default "%s de %d" gives "ds" against "sd", so the default is
// formatted. A '?' in the text forces the default even when both signatures match.
QString FormateaSeguro(const QString &texto, const QString &defecto, std::initializer_list<ArgTexto> args)
{
    const QString firma = FirmaFormato(texto);
    if (firma != FirmaFormato(defecto) || firma.contains(QLatin1Char('?')))
        return Formatea(defecto, args);
    return Formatea(texto, args);
}

} // namespace plat
