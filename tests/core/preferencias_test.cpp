#include "core/preferencias.h"

#include "support/modelo_vacio.h"

#include <string>
#include <vector>

namespace {

// The ten codes as text, an unused item shown as "----".
std::string Codigos(const char *c)
{
    std::string s;
    for (int i = 0; i < kItemsPref; ++i) {
        const std::string item(c + 4 * i, 4);
        if (item == std::string(4, '\0'))
            s += "----";
        else
            s += item;
        if (i < kItemsPref - 1) s += ' ';
    }
    while (s.size() >= 5 && s.compare(s.size() - 5, 5, " ----") == 0)
        s.resize(s.size() - 5);
    return s == "----" ? "" : s;
}

std::string Lee(std::string texto)
{
    char codigos[kAnchoPref];
    std::memset(codigos, 'q', sizeof codigos);
    TextoAPref(codigos, texto.data());
    EXPECT_EQ(codigos[40], 0);
    return Codigos(codigos);
}

class Preferencias : public ModeloVacio
{
};

const std::string kMedia1(1, kMedia);

TEST_F(Preferencias, TextToCodes)
{
    struct Caso
    {
        std::string texto, codigos;
    } casos[] = {
        {"", ""},
        {"Alt", "T@@@"},
        {"Lx(1,3)", "Ax26"},
        {"p(0,2)", "@p04"},
        {"3x(1,3)", "3x26"},
        {"9x(1,3)", "@x26"}, // more days than the week holds: no day
        {"LB(2)", "AB2@"},
        {"Lb(9) Mb(0)", "AB7@ BB1@"},
        {"LI(1,2)M(2,3)", "AI24 Bi46"},
        {"LI(1,2)(2,3)", "@I24 @i46"}, // an alternative without a day takes both days away
        {"Lx(3)", "Ax06"},
        {"Lx(1,25)", "Ax2<"}, // to the end of the six-hour day
        {"Lx(3,1)", "Ax26"},
        {"Lx(1" + kMedia1 + ",2)", "Ax34"},
        {"Lx(" + kMedia1 + ",1)", "Ax12"},
        {"Lx(1,3), Alt, p(0,2)", "Ax26 T@@@ @p04"},
        {"Alt Lx(1,3)", "T@@@ Ax26"},
        {"Lq(1,2)", ""},
        {"Lx(1,3) Mq(1,2) p(0,2)", "Ax26"},
        {"Lx(", "Ax00"}, // nothing read past the end of the text
        {"LI(1,2)", ""}, // an "I" item without its alternative is not stored
        {"(1,2)", ""},
        {std::string(78, ' ') + "Lx(1,3)", ""}, // the "(" lies beyond 80 characters
        {std::string(76, ' ') + "Lx(1,3)", "Ax26"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Lee(c.texto), c.codigos);
    }
}

// A text is legible when the conversion reads every condition it writes.
TEST_F(Preferencias, ATextIsLegibleWhenEveryConditionItWritesIsRead)
{
    std::string diez;
    for (int i = 0; i < 10; ++i)
        diez += "x(1,2) ";
    const struct
    {
        std::string texto;
        bool legible;
    } casos[] = {
        {"", true},
        {" ,\r\n", true},
        {"Lx(1,3), Alt, p(0,2)", true},
        {"LI(1,2)M(2,3)", true},
        {"x(0,2)---p(3,4)", false}, // a teacher's alternative marker taken out is not read
        {"lx(1,3)", true},
        {"Lq(1,2)", false},                // a kind that is none
        {"Lx(1,3) Mq(1,2) p(0,2)", false}, // the rest would be dropped
        {"LI(1,2)", false},                // an alternative without its second range
        {"(1,2)", false},
        {"Lunes", false}, // words, no condition
        {diez, true},
        {diez + "p(0,2)", false}, // more than the ten codes hold
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TextoPrefLegible(c.texto.c_str()), c.legible);
    }
}

// What the conversion does not read as it is written, named as the text
// has it: words and signs that are no condition, an item half written or
// cut to the day, the item that cannot be read and all after it, and what
// lies beyond the ten codes or the 80 characters. The blanks, commas and
// semicolons between items are none of it.
TEST_F(Preferencias, ThePartsNotReadAreThoseTheConversionDropsOrReadsOtherwise)
{
    std::string diez;
    for (int i = 0; i < 10; ++i)
        diez += "x(1,2) ";
    const struct
    {
        std::string texto;
        std::vector<std::string> noLeido;
    } casos[] = {
        {"Lx(0,1) qq", {"qq"}},
        {"Lx(0,1) zz Mx(1,2)", {"zz"}},
        {"Lx(0", {"Lx(0"}},
        {"Lx(1,3), Alt; p(0,2)\r\nMx(2)", {}},
        {"Lx(1,25)", {"Lx(1,25)"}}, // beyond the six-hour day
        {"Lx(1,3) Mq(1,2) p(0,2)", {"Mq(1,2) p(0,2)"}},
        {"Qx(1,2)", {"Q"}}, // no day letter: the rest is read
        {"Lx(1 2)", {"Lx(1 2)"}},
        {"Lx(1" + kMedia1 + ",2)", {}},
        {"LI(1,2)M(2,3)", {}},
        {"LI(1,2)", {"LI(1,2)"}},
        {"LI(1,2)(2,3)", {"LI(1,2)(2,3)"}}, // the day of one range only is dropped
        {"LB(2) MB(9)", {"MB(9)"}},
        {"Lunes", {"Lunes"}},
        {"x(0,2)---p(3,4)", {"---"}},
        {diez + "p(0,2)", {"p(0,2)"}},
        {std::string(76, ' ') + "Lx(1,3) qq", {"qq"}},
        {std::string(78, ' ') + "Lx(1,3)", {"Lx(1,3)"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        std::vector<std::string> r;
        for (const auto &[desde, hasta] : TramosNoLeidos(c.texto.c_str()))
            r.push_back(c.texto.substr(std::size_t(desde), std::size_t(hasta - desde)));
        EXPECT_EQ(r, c.noLeido);
    }
}

TEST_F(Preferencias, LettersAreWrittenBackInTheCaseUnderstood)
{
    std::string t = "lX(1,3) mi(1,2)j(2,3) lb(2) QP(1,2)";
    char codigos[kAnchoPref];
    TextoAPref(codigos, t.data());
    EXPECT_EQ(t, "Lx(1,3) MI(1,2)J(2,3) LB(2) Qp(1,2)");
    EXPECT_EQ(Codigos(codigos), "Ax26 BI24 Di46 AB2@ @p24");
}

TEST_F(Preferencias, TheTenthItemEndsTheConversion)
{
    std::string nueve;
    for (int i = 0; i < 9; ++i)
        nueve += "x(1,2) ";
    char codigos[kAnchoPref];
    std::string t = nueve + "LI(1,2)M(2,3) p(0,2)";
    TextoAPref(codigos, t.data());
    EXPECT_EQ(std::string(codigos + 36, 4), "AI24"); // kept, its alternative lost
    EXPECT_EQ(codigos[40], 0);
    EXPECT_FALSE(ParAlternativo(codigos, 9)); // so it is no condition

    t = nueve + "x(1,2) p(0,2)";
    TextoAPref(codigos, t.data());
    EXPECT_EQ(std::string(codigos + 36, 4), "@x24");
    EXPECT_EQ(codigos[40], 0);

    t = "LI(1,2)M(2,3)";
    TextoAPref(codigos, t.data());
    EXPECT_TRUE(ParAlternativo(codigos, 0));
    EXPECT_FALSE(ParAlternativo(codigos, 1));
}

TEST_F(Preferencias, CodesToTextAndBack)
{
    struct Caso
    {
        const char *codigos, *texto;
    } casos[] = {
        {"Ax26", "Lx(1,3)"},
        {"@p04", "p(0,2)"},
        {"3x26", "3x(1,3)"},
        {"AB2@", "LB(2)"},
        {"AI24Bi46", "LI(1,2)M(2,3)"},
        {"T@@@", "Alt"},
        {"Ax26T@@@@p04", "Lx(1,3),Alt,p(0,2)"},
        {"Ax26@p04Ax13Gz0<", "Lx(1,3),p(0,2),Lx(\xBD,1\xBD)\r\nDz(0,6)"},
        {"Ax26AB2@", "Lx(1,3)\r\nLB(2)"},
        {"@I24@i46", "I(1,2)(2,3)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        char codigos[kAnchoPref] = {};
        std::memcpy(codigos, c.codigos, std::strlen(c.codigos));
        char texto[kAnchoTextoPref];
        PrefATexto(codigos, texto);
        EXPECT_STREQ(texto, c.texto);
        char otra[kAnchoPref];
        TextoAPref(otra, texto);
        EXPECT_EQ(Codigos(otra), Codigos(codigos));
    }
}

TEST_F(Preferencias, LongestCodesFitTheBufferAndDamagedOnesAreCut)
{
    char codigos[kAnchoPref] = {};
    for (int i = 0; i < kItemsPref; ++i)
        std::memcpy(codigos + 4 * i, "AI''", 4); // 19½ to 19½
    EXPECT_EQ(PrefATexto(codigos).size(), std::size_t(kAnchoTextoPref - 1));

    for (int i = 0; i < 40; ++i)
        codigos[i] = i % 4 == 0 ? 'A' : (i % 4 == 1 ? 'x' : char(0x81)); // "-87½"
    char texto[kAnchoTextoPref + 8];
    std::memset(texto, 'z', sizeof texto);
    PrefATexto(codigos, texto);
    EXPECT_EQ(std::strlen(texto), std::size_t(kAnchoTextoPref - 1));
    EXPECT_EQ(texto[kAnchoTextoPref], 'z');
}

TEST_F(Preferencias, UsaMediasHorasLooksAtEntriesThenSessionsThenFreeTexts)
{
    EXPECT_EQ(UsaMediasHoras(), 0);
    HaySolucion = 1;
    UltimaSesion = 1;
    RegSesion(0)->Inicio = 12; // day 1, first slot
    RegSesion(1)->Inicio = -1;
    EXPECT_EQ(UsaMediasHoras(), 0);

    RegTextoLibre(7)->Celda = 3;
    RegTextoLibre(7)->Prof = 0;
    ListaProf[0].ID = 0;
    EXPECT_EQ(UsaMediasHoras(), 3);
    OcupProf(0)[3] = 0; // a session covers it: the text is cleaned away first
    EXPECT_EQ(UsaMediasHoras(), 0);
    EXPECT_EQ(RegTextoLibre(7)->Celda, -1);

    RegSesion(1)->Inicio = 13;
    EXPECT_EQ(UsaMediasHoras(), 2);
    HaySolucion = 0;
    EXPECT_EQ(UsaMediasHoras(), 0);

    NAsig = 3;
    std::strcpy(RegAsig(2)->SESICON, "1\xBD");
    EXPECT_EQ(UsaMediasHoras(), 1);
}

} // namespace
