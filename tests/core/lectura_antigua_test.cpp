#include "core/lectura_antigua.h"

#include "core/archivo_datos.h"
#include "support/lectura_dorado.h"

#include <functional>

// Data files of versions 2 to G, made by tests/data/hacer_antiguos.py from
// the layout tables of the older formats, each with what version O stores of
// the data set read from it.

namespace {

using namespace archivo_dorado;

// Where the binary part of a file begins: after the blank that ends its header.
int FinCabecera(const QByteArray &d, int valores)
{
    int i = 0, palabras = 0;
    while (palabras < valores + 1) {
        while (d[i] == ' ')
            ++i;
        while (d[i] != ' ')
            ++i;
        ++palabras;
    }
    return i + 1;
}

// The first byte at which two files differ, -1 when they are equal.
int PrimeraDiferencia(const QByteArray &a, const QByteArray &b)
{
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

const char *const kVersiones[] = {"2", "5", "8", "9", "a", "b", "c", "d", "e", "g"};

TEST_F(Lectura, EveryOldFamilyReadsIntoTheExpectedModel)
{
    for (const char *v : kVersiones) {
        const QString archivo = QStringLiteral("antiguo_%1.dat").arg(QLatin1String(v));
        const QByteArray d = Lee(archivo);
        ASSERT_FALSE(d.isEmpty()) << v;
        QString detalle;
        ASSERT_EQ(LeeRegistrosDatos(d, &detalle), ResultadoLectura::Leido)
            << v << " " << detalle.toStdString();
        EXPECT_EQ(VersionDatos, QChar::fromLatin1(v[0]).toUpper().toLatin1()) << v;
        EXPECT_EQ(PrimeraDiferencia(SerializaDatos(),
                                    Lee(QStringLiteral("antiguo_%1_o.dat").arg(QLatin1String(v)))),
                  -1)
            << v;
        EXPECT_EQ(UltimasTablasLeidas().departamentos,
                  v[0] >= 'c' ? QStringList({QStringLiteral("Ciencias"), QStringLiteral("-")})
                              : QStringList({QStringLiteral("-")}))
            << v;
    }
}

TEST_F(Lectura, OldLayoutsAsTheirUsersKnewThem)
{
    // Version 2 kept no daily hours per teacher: those of the header.
    ASSERT_EQ(LeeRegistrosDatos(Lee("antiguo_2.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(ListaProf[1].MAXHDIA, 5);
    EXPECT_EQ(ListaProf[1].MINHDIA, 2);
    EXPECT_EQ(ListaNomAsg[1].POND, 1);
    EXPECT_EQ(ListaNomAsg[1].COLORFONDO, ColorPaleta(1));
    EXPECT_EQ(ComentarioDatos[0], '\0') << "no comment before version 4";
    // Texts of the OEM code page.
    EXPECT_STREQ(ListaProf[0].NOMBRE, "Ana N\xFA\xF1"
                                      "ez");
    EXPECT_STREQ(ListaNomAsg[1].NOMBRE, "Espa\xF1"
                                        "ol");

    // Version 8: one code per hour in both half-slots; a group's level, year
    // and letter from its abbreviation; unknown codes are free.
    ASSERT_EQ(LeeRegistrosDatos(Lee("antiguo_8.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(std::string(ListaGrup[0].CUAD, 8), "xx......");
    EXPECT_EQ(ListaAula[0].CUAD[3], '2');
    EXPECT_STREQ(ListaGrup[0].NIVEL, "1");
    EXPECT_STREQ(ListaGrup[0].CURSO, "1");
    EXPECT_STREQ(ListaGrup[0].GRUPO, "A");
    EXPECT_STREQ(ListaGrup[1].CURSO, "B") << "2BC";
    EXPECT_EQ(ListaGrup[1].N, 20);
    EXPECT_STREQ(ListaAsig[0].NHORAS, "2");
    EXPECT_EQ(ListaAsig[1].NCON, 1);
    EXPECT_EQ(ListaAsig[2].NCON, IdVacio) << "0 was no connection";
    EXPECT_EQ(ListaAsig[2].IdProf, IdVarios);
    EXPECT_EQ(ProfIndet, 1);

    // Version 9: level, year and letter in the name; days numbered.
    ASSERT_EQ(LeeRegistrosDatos(Lee("antiguo_9.dat")), ResultadoLectura::Leido);
    EXPECT_STREQ(ListaGrup[0].NIVEL, "1A");
    EXPECT_STREQ(ListaGrup[0].CURSO, "Gru");
    EXPECT_STREQ(ListaGrup[0].GRUPO, "A");
    EXPECT_EQ(std::string(ListaAsig[0].PREF, 4), "Ax02");

    // Version A: teacher pools, a teacher the pool names that does not exist
    // leaves its place empty.
    ASSERT_EQ(LeeRegistrosDatos(Lee("antiguo_a.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(NAsigProf, 1);
    EXPECT_EQ(ListaAsigProf[0].IdPR[1], 1);
    EXPECT_EQ(ListaAsigProf[0].IdPR[2], IdVacio);
    EXPECT_EQ(MacrosPref, 1);

    // Version C keeps the lines of the grids; version D its flexible mark.
    ASSERT_EQ(LeeRegistrosDatos(Lee("antiguo_c.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(ListaGrup[1].N, 25);
    EXPECT_STREQ(ListaAula[0].EDIFICIO, "A");
    ASSERT_EQ(LeeRegistrosDatos(Lee("antiguo_d.dat")), ResultadoLectura::Leido);
    EXPECT_EQ(ListaAsig[2].NCONFLEX, 7);
    EXPECT_EQ(ListaAsig[2].NCON, IdVacio);
    EXPECT_EQ(ConexFlex, 1);
    EXPECT_EQ(ListaConex[1].ColorFondo, 0x123456);
    EXPECT_EQ(ListaConex[1].RefAsigs, 0);
}

TEST_F(Lectura, TwoBreaksArePackedInOneHeaderValue)
{
    QByteArray d = Lee("antiguo_e.dat");
    // Fourth and fifth values of "ZELVAR-VE.10E 5 6 3 0 ...".
    ASSERT_TRUE(d.startsWith("ZELVAR-VE.10E 5 6 3 0 "));
    d.replace(18, 1, "44");
    ASSERT_EQ(LeeRegistrosDatos(d), ResultadoLectura::Leido);
    EXPECT_EQ(Corte1, 2);
    EXPECT_EQ(Corte5, 2);
    // The breaks in use, in order, then the end of the day.
    EXPECT_EQ(NBloques, 3);
    EXPECT_EQ(std::vector<int>(LimitesBloque, LimitesBloque + 5), (std::vector<int>{0, 4, 4, 12, -1}));
}

TEST_F(Lectura, AShortOldFileIsRefusedWhereverItEnds)
{
    for (const char *v : kVersiones) {
        const QByteArray d = Lee(QStringLiteral("antiguo_%1.dat").arg(QLatin1String(v)));
        const int fin = FinCabecera(d, 15);
        const int paso = std::max(1, int(d.size() - fin) / 30);
        for (int corte = fin; corte < d.size();
             corte += corte + paso < d.size() ? paso : std::max(1, int(d.size()) - 1 - corte)) {
            QString detalle;
            ASSERT_EQ(LeeRegistrosDatos(d.left(corte), &detalle), ResultadoLectura::Danado)
                << v << " " << corte;
            EXPECT_TRUE(detalle.contains(QStringLiteral("termina antes de tiempo"))) << detalle.toStdString();
            ASSERT_TRUE(ModeloVaciado()) << v << " " << corte;
        }
    }
}

TEST_F(Lectura, DamagedOldFilesAreRefused)
{
    const QByteArray e = Lee("antiguo_e.dat");
    const int fin = FinCabecera(e, 15);
    // E: names 68, groups 2 x 144 and two grids of 60, teachers, rooms, then
    // the entries of 136 bytes.
    const int entradas = fin + 2 * 68 + 2 * (144 + 60) + 2 * (144 + 60) + (144 + 60);
    struct Caso
    {
        const char *que;
        std::function<void(QByteArray &)> dana;
        ResultadoLectura esperado;
    } casos[] = {
        {"days", [](QByteArray &d) { d[14] = '8'; }, ResultadoLectura::Danado},
        {"packed break", [](QByteArray &d) { d.replace(18, 1, "9999"); }, ResultadoLectura::Danado},
        {"negative count", [](QByteArray &d) { d.replace(28, 1, "-2"); }, ResultadoLectura::Danado},
        {"groups beyond capacity", [](QByteArray &d) { d.replace(28, 1, "9000"); }, ResultadoLectura::NoCabe},
        {"too few header values", [](QByteArray &d) { d.truncate(30); }, ResultadoLectura::Danado},
        {"header not a number", [](QByteArray &d) { d[16] = 'x'; }, ResultadoLectura::Danado},
        {"entry connection", [=](QByteArray &d) { Pon<std::int16_t>(d, entradas + 58, 1000); },
         ResultadoLectura::Danado},
        {"entry flexible connection",
         [=](QByteArray &d) { Pon<std::int16_t>(d, entradas + 136 + 60, 31000); }, ResultadoLectura::Danado},
        {"version after G is not old", [](QByteArray &d) { d[8] = 'H'; }, ResultadoLectura::Danado},
        {"no version", [](QByteArray &d) { d[8] = '1'; }, ResultadoLectura::Incompatible},
    };
    for (const Caso &c : casos) {
        QByteArray d = e;
        c.dana(d);
        QString detalle;
        EXPECT_EQ(LeeRegistrosDatos(d, &detalle), c.esperado) << c.que;
        EXPECT_TRUE(ModeloVaciado()) << c.que;
        if (c.esperado == ResultadoLectura::Danado) {
            EXPECT_FALSE(detalle.isEmpty()) << c.que;
        }
    }
    // A count of ten digits is a number out of range, not something else.
    QByteArray ancha = e;
    ancha.replace(28, 1, "1234567890");
    QString detalle;
    EXPECT_EQ(LeeRegistrosDatos(ancha, &detalle), ResultadoLectura::Danado);
    EXPECT_TRUE(detalle.contains(QStringLiteral("el número 1234567890 de la cabecera está fuera de rango")))
        << detalle.toStdString();
    // Called on its own, the old reader refuses what is not of its versions.
    TablasLeidas t;
    EXPECT_EQ(LeeRegistrosAntiguos(Lee("dorado_o.dat"), t), ResultadoLectura::Incompatible);
    EXPECT_TRUE(ModeloVaciado());
}

} // namespace
