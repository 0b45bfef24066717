#pragma once
// printf-style placeholders in texts that come from the language file,
// substituted by our own code against the arguments given. A text whose
// placeholders differ from those of its built-in default (in number or kind)
// is never trusted: the default is used instead.

#include <QString>
#include <initializer_list>
#include <variant>

namespace plat {

class ArgTexto {
public:
    ArgTexto(int v) : v_(static_cast<long long>(v)) {}
    ArgTexto(long v) : v_(static_cast<long long>(v)) {}
    ArgTexto(long long v) : v_(v) {}
    ArgTexto(unsigned v) : v_(static_cast<long long>(v)) {}
    ArgTexto(double v) : v_(v) {}
    ArgTexto(const QString &v) : v_(v) {}
    ArgTexto(const char *v) : v_(QString::fromUtf8(v)) {}
    const std::variant<long long, double, QString> &Valor() const { return v_; }

private:
    std::variant<long long, double, QString> v_;
};

// The kinds of the placeholders of a text, in order: 's' text, 'd' integer
// (d i u x X o c), 'f' real (f e E g G); "%%" is no placeholder. A malformed
// placeholder (an unknown conversion, a '*' width) gives '?'.
QString FirmaFormato(const QString &texto);

// Substitutes the placeholders of `plantilla` by `args` in order. Missing
// arguments give empty texts or 0; surplus arguments are ignored.
QString Formatea(const QString &plantilla, std::initializer_list<ArgTexto> args);

// `texto` formatted when its placeholders match those of `defecto`, else
// `defecto` formatted.
QString FormateaSeguro(const QString &texto, const QString &defecto, std::initializer_list<ArgTexto> args);

} // namespace plat
