#pragma once
// Filter conditions of a cursor.
//
// Two ways to state one, with the same meaning:
// - a text in the small grammar the windows write:
//       PROF='LUIS'
//       NIVEL='ESO' AND CURSO='1'
//       ((AULA0='A1') AND (AULA1='')) OR ((AULA0='') AND (AULA1='A1'))
//   comparisons field op value, op one of = <> < > <= >=, values in single
//   (or double) quotes with the quote doubled inside ('O''NEIL'), or a bare
//   number; AND, OR, NOT (any letter case) and parentheses.
// - structured conditions built from field names and values, which never
//   need quoting: Condicion::Igual("PROF", abrev) && ... Build conditions
//   from values typed or read from files this way, never by pasting a value
//   between quotes into a text.
//
// Comparison: texts compare their stored bytes exactly, letter case
// included, trailing blanks ignored on both sides (a blank field equals '');
// there are no wildcards, so PROF='*' finds the rows whose PROF is "*".
// Numeric fields compare as numbers (the value may be quoted: AULAN='29998');
// an empty value matches a blank field. Logical fields take T/F. A field that
// the table lacks, or a value that is not a number for a numeric field, is an
// error naming it when the filter is applied.

#include <memory>
#include <QString>
#include <string>
#include <vector>

namespace plat {

class Condicion
{
public:
    enum class Op { Igual, Distinto, Menor, MenorIgual, Mayor, MayorIgual };

    Condicion() = default; // no condition: every row
    static Condicion Compara(const QString &campo, Op op, const QString &valor);
    static Condicion Igual(const QString &campo, const QString &valor)
    {
        return Compara(campo, Op::Igual, valor);
    }
    static Condicion Y(const Condicion &a, const Condicion &b);
    static Condicion O(const Condicion &a, const Condicion &b);
    static Condicion No(const Condicion &a);
    // Parses a filter text; throws ErrorTabla naming the text and the place
    // of the fault. An empty text is no condition.
    static Condicion Analiza(const QString &texto);

    bool Vacia() const { return !nodo_; }
    // The condition as a filter text that Analiza reads back to the same.
    QString Texto() const;

    struct Nodo
    {
        enum class Tipo { Comparacion, Y, O, No, Nada } tipo = Tipo::Comparacion;
        QString campo;
        Op op = Op::Igual;
        QString valor;
        std::shared_ptr<const Nodo> a, b;
    };
    const Nodo *Raiz() const { return nodo_.get(); }

private:
    explicit Condicion(std::shared_ptr<const Nodo> n) : nodo_(std::move(n)) {}
    std::shared_ptr<const Nodo> nodo_;
};

inline Condicion operator&&(const Condicion &a, const Condicion &b)
{
    return Condicion::Y(a, b);
}
inline Condicion operator||(const Condicion &a, const Condicion &b)
{
    return Condicion::O(a, b);
}
inline Condicion operator!(const Condicion &a)
{
    return Condicion::No(a);
}

namespace dbf {

struct CampoFisico;

// A condition bound to the columns of one table, evaluated on raw records.
class FiltroCompilado
{
public:
    // Throws ErrorTabla (naming `tabla`) for an unknown field or a bad value.
    FiltroCompilado(const Condicion &c, const std::vector<CampoFisico> &campos, const QString &tabla);
    bool Pasa(const char *reg) const;

private:
    struct Paso
    {
        enum class Tipo { Compara, Y, O, No, Nada } tipo = Tipo::Compara;
        int campo = -1;
        Condicion::Op op = Condicion::Op::Igual;
        bool nulo = false; // the value is empty
        double numero = 0; // numeric and logical fields (1 true, 0 false)
        std::string texto; // text fields: Windows-1252, without trailing blanks
    };
    void Compila(const Condicion::Nodo *n, const QString &tabla);
    bool Evalua(const Paso &p, const char *reg) const;
    std::vector<Paso> pasos_; // postfix program
    const std::vector<CampoFisico> *campos_;
};

} // namespace dbf
} // namespace plat
