// The picture-mask grammar, with the masks the windows use.

#include "ui/mascara.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

namespace {
using R = Mascara::Resultado;
constexpr R A = R::Aceptado, I = R::Incompleto, X = R::Invalido;
} // namespace

TEST(Mascara, AcceptsAndRefusesAsTheMasksOfTheWindowsSay)
{
    const QString veintiocho(28, QLatin1Char('1'));
    const struct
    {
        const char *mascara, *texto;
        R resultado;
        const char *escrito = nullptr; // the text as the mask writes it, when it changes
    } casos[] = {
        // pupils and connection numbers: one to three digits
        {"#[#][#]", "", A},
        {"#[#][#]", "7", A},
        {"#[#][#]", "007", A},
        {"#[#][#]", "1234", X},
        {"#[#][#]", "1a", X},
        {"#[#][#]", " ", X},
        {"#[#][#]", "-1", X},
        // weekly hours: up to three digits or half signs
        {"*3[#,½]", "3", A},
        {"*3[#,½]", "3½", A},
        {"*3[#,½]", "½", A},
        {"*3[#,½]", "12½", A},
        {"*3[#,½]", "12½3", X},
        {"*3[#,½]", "1.5", X},
        // sessions: up to 28 among digits, half signs and dots; connected ones also brackets
        {"*28[#,½,.]", "2½.1", A},
        {"*28[#,½,.]", "(1)", X},
        {"*28[#,½,.]", "", A},
        {"*28[#,(,),½,.]", "(11)2½", A},
        {"*28[#,(,),½,.]", "1-1", X},
        {"*14[#,½,.]", "11111111111111", A},
        {"*14[#,½,.]", "111111111111111", X},
        // one of fixed choices, written in the mask's case
        {"{ ,G,B}", "G", A},
        {"{ ,G,B}", "g", A, "G"},
        {"{ ,G,B}", " ", A},
        {"{ ,G,B}", "X", X},
        {"{ ,G,B}", "GB", X},
        {"{C,O}", "o", A, "O"},
        {"#[#]", "12", A},
        {"#[#]", "123", X},
        // literals, and a text that more typing could complete
        {"##/##", "12/34", A},
        {"##/##", "12/", I},
        {"##/##", "12-", X},
        {"{A#,B##}", "B1", I},
        {"{A#,B##}", "b12", A, "B12"},
        {"{A#,B##}", "A12", X},
        // a closing bracket that closes nothing is ignored
        {"#[#]#]", "12", A},
        {"#[#]#]", "123", A},
        {"#[#]#]", "1", I},
        {"#[#]#]", "1234", X},
        // "*" alone repeats without end; an unclosed group ends with the mask
        {"*#", "123456789012345678901234567890", A},
        {"*#", "12a", X},
        {"[#,½", "½", A},
    };
    for (const auto &c : casos) {
        const Mascara m(QString::fromUtf8(c.mascara));
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(m.Comprueba(t), c.resultado) << c.mascara << " \"" << c.texto << "\"";
        if (c.escrito) {
            EXPECT_EQ(t, QString::fromUtf8(c.escrito)) << c.mascara;
        }
    }
    QString largo = veintiocho;
    EXPECT_EQ(Mascara("*28[#,½,.]").Comprueba(largo), A);
    largo += "1";
    EXPECT_EQ(Mascara("*28[#,½,.]").Comprueba(largo), X);
    EXPECT_TRUE(Mascara().Acepta("lo que sea"));
}

TEST(Mascara, ALineEditRefusesWhatCannotPassAsItIsTyped)
{
    QLineEdit e;
    e.setValidator(new ValidadorMascara(Mascara(QString::fromUtf8("*3[#,½]")), &e));
    e.show();
    QTest::keyClicks(&e, QString::fromUtf8("1a½.23"));
    EXPECT_EQ(e.text(), QString::fromUtf8("1½2"));
    EXPECT_TRUE(e.hasAcceptableInput());

    QLineEdit tipo;
    tipo.setValidator(new ValidadorMascara(Mascara("{ ,G,B}"), &tipo));
    tipo.show();
    QTest::keyClicks(&tipo, "xb");
    EXPECT_EQ(tipo.text(), "B");
}
