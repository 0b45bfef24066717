#pragma once
// Picture masks of the input fields: what a typed text may hold.
//
//   #          a digit
//   [a,b,...]  optional: nothing, or one of the alternatives
//   {a,b,...}  one of the alternatives
//   *n item    the item up to n times ("*" alone: any number of times)
//   anything else is itself; a letter matches either case and is written
//   as the mask has it
// Alternatives are masks themselves: "*28[#,(,),½,.]" holds up to 28
// characters among the digits, "(", ")", "½" and "."; "{ ,G,B}" one of
// blank, G and B; "#[#][#]" one to three digits. An empty text always
// passes (an empty field holds nothing to check). A closing bracket
// without its opening one is ignored; an unclosed group ends with the mask.

#include <memory>
#include <QRect>
#include <QString>
#include <QValidator>

class Mascara
{
public:
    enum class Resultado {
        Invalido,   // no text beginning like this passes
        Incompleto, // more typing could make it pass
        Aceptado,
    };

    Mascara() = default; // no mask: every text passes
    explicit Mascara(const QString &texto);
    ~Mascara();
    Mascara(const Mascara &);
    Mascara &operator=(const Mascara &);

    const QString &Texto() const { return texto_; }
    bool Vacia() const { return !raiz_; }
    // Checks a text; letters that matched a letter of the mask take the
    // mask's case in `texto`.
    Resultado Comprueba(QString &texto) const;
    bool Acepta(const QString &texto) const;

    struct Nodo;

private:
    QString texto_;
    std::shared_ptr<const Nodo> raiz_;
};

// The mask as the validator of a line edit: what cannot pass is refused as
// it is typed, and a text left incomplete is not taken.
class ValidadorMascara : public QValidator
{
    Q_OBJECT
public:
    ValidadorMascara(const Mascara &m, QObject *padre = nullptr) : QValidator(padre), mascara_(m) {}
    State validate(QString &texto, int &posicion) const override;
    const Mascara &MascaraActual() const { return mascara_; }

private:
    Mascara mascara_;
};

class QLineEdit;
class QWidget;

// The letters of a text: a letter of two UTF-16 units (an emoji, a letter
// beyond the first plane) counts once.
int CuentaLetras(QStringView texto);
// The length of a line in whole letters: a key, a paste or a drop that
// would make its text longer than `largo` letters is refused whole where it
// is typed, the length named, so that no letter is ever kept in half (a
// line's own maximum length counts UTF-16 units and cuts one in two). A
// validator the line has is kept and asked after the length; one set later
// takes the length's place. 0: no length but the validator's.
void PonLargoLetras(QLineEdit *linea, int largo);
// The length PonLargoLetras gave the line; 0 when none.
int LargoLetras(const QLineEdit *linea);

// A number field takes what is typed whole and checks it when the typing
// ends: a minus or a letter dropped as it is typed would leave the rest to
// be taken as another number. The message that refuses `texto` (blanks
// around it ignored): empty when it is empty or a whole number of
// `desde`..`hasta`.
QString RechazoNumero(const QString &texto, int desde, int hasta);
// The message that refuses `valor` as a number of `desde`..`hasta`.
QString FueraDeMargen(const QString &valor, int desde, int hasta);
// The longest text a number field takes: any longer one is no number of
// its range, and is refused whole rather than cut.
inline constexpr int kLargoNumero = 12;

// A key the field does not take (a letter in a number, a character its mask
// refuses) is shown as refused under the field (or under `zona` of it) for a
// moment, so that the typing is not lost without a word.
// A line full to its maximum length names that length instead.
void AvisaTeclaRechazada(QWidget *campo, QRect zona = {});
// A key or a paste that would make the text of `campo` longer than the
// `largo` characters it takes, shown as refused the same way, the length
// named.
void AvisaLargoMaximo(QWidget *campo, int largo, QRect zona = {});
// QLineEdit's maximum length when none was set.
inline constexpr int kSinLargo = 32767;
