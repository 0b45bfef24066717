// The dBase files themselves: what we write, what we accept from other
// programs, what we refuse, and that a post touches only its record.

#include "dbf_comun.h"

#include "platform/codepage.h"
#include "platform/errores.h"
#include "support/restos_escritura.h"
#include "support/sin_superusuario.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <QFileInfo>
#include <tuple>

using namespace plat;

namespace {

std::uint32_t Lee32(const QByteArray &d, int p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(d[p + i]);
    return v;
}
int Lee16(const QByteArray &d, int p)
{
    return static_cast<std::uint8_t>(d[p]) | (static_cast<std::uint8_t>(d[p + 1]) << 8);
}

} // namespace

class DbfArchivo : public DbfPrueba
{
};

TEST_F(DbfArchivo, EveryFieldTypeRoundTripsThroughAReadableDbaseFile)
{
    CreaTabla("Zelvar", "Tipos",
              {CampoTexto("TEXTO", 12), CampoEnteroCorto("CORTO"), CampoEntero("LARGO"), CampoReal("REAL"),
               CampoLogico("MARCA")});
    struct Fila
    {
        QString texto;
        QVariant corto, largo, real, marca;
    };
    const std::vector<Fila> filas = {
        {QStringLiteral("Año ½ Ñandú"), -32768, 2147483647, 2.5, true},
        {QStringLiteral("  sangría"), 29999, -2147483647, -0.0625, false},
        {QString(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    {
        Tabla t("Zelvar", "tipos");
        t.Open();
        for (const Fila &f : filas) {
            t.Append();
            t.FieldByName("TEXTO").SetAsString(f.texto);
            t.FieldByName("CORTO").SetValue(f.corto);
            t.FieldByName("LARGO").SetValue(f.largo);
            t.FieldByName("REAL").SetValue(f.real);
            t.FieldByName("MARCA").SetValue(f.marca);
            t.Post();
        }
    }
    Tabla t("Zelvar", "TIPOS.DBF");
    t.Open();
    ASSERT_EQ(t.RecordCount(), 3);
    t.First();
    for (const Fila &f : filas) {
        SCOPED_TRACE(f.texto.toStdString());
        EXPECT_EQ(t.FieldByName("TEXTO").AsString(), f.texto);
        EXPECT_EQ(t.FieldByName("CORTO").Value(), f.corto);
        EXPECT_EQ(t.FieldByName("LARGO").Value(), f.largo);
        EXPECT_EQ(t.FieldByName("REAL").Value(), f.real);
        EXPECT_EQ(t.FieldByName("MARCA").Value(), f.marca);
        EXPECT_EQ(t.FieldByName("CORTO").IsNull(), f.corto.isNull());
        t.Next();
    }
    EXPECT_TRUE(t.Eof());

    // The bytes other dBase readers expect.
    const QByteArray d = Contenido(t.Ruta());
    EXPECT_EQ(static_cast<std::uint8_t>(d[0]), 0x03);
    EXPECT_EQ(Lee32(d, 4), 3u);
    const int longCabecera = Lee16(d, 8), longRegistro = Lee16(d, 10);
    EXPECT_EQ(longCabecera, 32 + 5 * 32 + 1);
    EXPECT_EQ(longRegistro, 1 + 12 + 6 + 11 + 20 + 1);
    EXPECT_EQ(d[28], 0);
    EXPECT_EQ(static_cast<std::uint8_t>(d[29]), 0x57);
    EXPECT_EQ(d[longCabecera - 1], 0x0D);
    EXPECT_EQ(d.size(), longCabecera + 3 * longRegistro + 1);
    EXPECT_EQ(d.back(), 0x1A);
    struct Descriptor
    {
        const char *nombre;
        char tipo;
        int ancho, decimales;
    };
    const Descriptor esperados[] = {{"TEXTO", 'C', 12, 0},
                                    {"CORTO", 'N', 6, 0},
                                    {"LARGO", 'N', 11, 0},
                                    {"REAL", 'F', 20, 4},
                                    {"MARCA", 'L', 1, 0}};
    for (int i = 0; i < 5; ++i) {
        const char *p = d.constData() + 32 + 32 * i;
        EXPECT_STREQ(p, esperados[i].nombre);
        EXPECT_EQ(p[11], esperados[i].tipo);
        EXPECT_EQ(p[16], esperados[i].ancho);
        EXPECT_EQ(p[17], esperados[i].decimales);
    }
    // Records: flag, then the fields right after each other; texts in
    // Windows-1252, numbers right-aligned.
    const QByteArray r0 = d.mid(longCabecera, longRegistro);
    EXPECT_EQ(r0.left(13), QByteArray(" A\xF1o \xBD \xD1"
                                      "and\xFA "));
    EXPECT_EQ(r0.mid(13, 6), QByteArray("-32768"));
    EXPECT_EQ(r0.mid(30, 20), QByteArray("              2.5000"));
    EXPECT_EQ(r0.mid(50, 1), QByteArray("T"));
}

TEST_F(DbfArchivo, ValuesAreConvertedAsTypedAndRefusedWhenTheyDoNotFit)
{
    CreaTabla("Zelvar", "n", {CampoEnteroCorto("N"), CampoTexto("T", 3), CampoReal("R"), CampoLogico("L")});
    Tabla t("Zelvar", "n");
    t.Open();
    t.Append();
    EXPECT_THROW(t.FieldByName("N").SetAsInteger(1234567), ErrorTabla);
    EXPECT_THROW(t.FieldByName("N").SetAsString("doce"), ErrorTabla);
    EXPECT_THROW(t.FieldByName("L").SetAsString("quizá"), ErrorTabla);
    t.FieldByName("N").SetAsString(" 7,0 ");  // typed with a decimal comma
    t.FieldByName("T").SetAsString("abcdef"); // texts are cut to the width
    t.FieldByName("R").SetAsString("2,5");
    t.FieldByName("L").SetAsString("S");
    t.Post();
    EXPECT_EQ(t.FieldByName("N").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("T").AsString(), "abc");
    EXPECT_TRUE(t.FieldByName("L").AsBoolean());
    // An integer read of a fraction rounds to the nearest, a half to the even.
    const std::pair<double, int> redondeos[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto &[v, entero] : redondeos) {
        t.Edit();
        t.FieldByName("R").SetAsFloat(v);
        t.Post();
        EXPECT_EQ(t.FieldByName("R").AsInteger(), entero) << v;
    }
    // A text that is not a number cannot be read as one.
    t.Edit();
    t.FieldByName("T").SetAsString("2½");
    EXPECT_THROW(t.FieldByName("T").AsInteger(), ErrorTabla);
    t.FieldByName("T").SetAsString("005");
    EXPECT_EQ(t.FieldByName("T").AsInteger(), 5);
    t.Cancel();
}

TEST_F(DbfArchivo, LongFieldNamesAreStoredAndFoundAsTheirFirstTen)
{
    CreaTabla(
        "Zelvar", "asigdepart",
        {CampoTexto("ASIGTEXT", 100), CampoEnteroCorto("NGRUPOSUSADOS"), CampoEnteroCorto("NGRUPOSPROF")},
        {Indice("ASIGTEXT")});
    const auto campos = LeeCampos("Zelvar", "AsigDepart.DBF");
    ASSERT_EQ(campos.size(), 3u);
    EXPECT_EQ(campos[1].nombre, "NGRUPOSUSA");
    EXPECT_EQ(campos[2].nombre, "NGRUPOSPRO");
    EXPECT_EQ(campos[1].tipo, TipoCampo::EnteroCorto);
    Tabla t("Zelvar", "asigdepart");
    t.Open();
    t.Append();
    t.FieldByName("NGRUPOSUSADOS").SetAsInteger(4);
    t.Post();
    EXPECT_EQ(t.FieldByName("ngruposusa").AsInteger(), 4);
    // Two names that only differ after the tenth letter are one field.
    EXPECT_THROW(
        CreaTabla("Zelvar", "mal", {CampoEnteroCorto("NGRUPOSPROF"), CampoEnteroCorto("NGRUPOSPROX")}),
        ErrorTabla);
}

TEST_F(DbfArchivo, ForeignTableWithMemoDeletedRowsAndProductionIndexOpens)
{
    // dBase IV with memo (0x8B), the production index flag set, a memo
    // column, an extra column we never asked for, one deleted row and two
    // bytes of padding at the end of every record.
    const std::vector<CampoCrudo> campos = {
        {"NOMBRE", 'C', 10}, {"NOTAS", 'M', 10}, {"HORAS", 'N', 5, 1}, {"ALTA", 'D', 8}, {"ACTIVO", 'L', 1}};
    const QByteArray d = DbfCrudo(campos,
                                  {"Luis      "
                                   "         1"
                                   "  2.5"
                                   "20240115"
                                   "T",
                                   "Borrado   "
                                   "         2"
                                   "  9.0"
                                   "20240116"
                                   "F",
                                   "Ana       "
                                   "          "
                                   "     "
                                   "        "
                                   "?"},
                                  0x8B, 1, 0x03, {false, true, false}, 2);
    Escribe("PROFE.DBF", d);

    Tabla t(carpeta.Ruta(), "Profe"); // on a bare folder, as the department tool opens them
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(Columna(t, "NOMBRE"), QStringList({"Luis", "Ana"}));
    t.First();
    EXPECT_TRUE(t.FieldByName("NOTAS").IsNull());
    EXPECT_EQ(t.FieldByName("HORAS").AsFloat(), 2.5);
    EXPECT_EQ(t.FieldByName("ALTA").AsString(), "20240115");
    EXPECT_TRUE(t.FieldByName("ACTIVO").AsBoolean());
    EXPECT_EQ(t.RecNo(), 1);
    t.Next();
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_TRUE(t.FieldByName("ACTIVO").IsNull());
    EXPECT_TRUE(t.FieldByName("HORAS").IsNull());

    // A memo without its memo file is refused; editing the row keeps it and
    // the padding as they were, and clears the index flag (no .mdx lies
    // beside the table to be kept in step).
    t.First();
    t.Edit();
    EXPECT_THROW(t.FieldByName("NOTAS").SetAsString("x"), ErrorTabla);
    t.FieldByName("HORAS").SetAsFloat(3.5);
    t.Post();
    const QByteArray e = Contenido(t.Ruta());
    ASSERT_EQ(e.size(), d.size());
    EXPECT_EQ(e[28], 0);
    EXPECT_EQ(static_cast<std::uint8_t>(e[0]), 0x8B);
    EXPECT_EQ(static_cast<std::uint8_t>(e[29]), 0x03);
    const int lc = Lee16(d, 8), lr = Lee16(d, 10);
    const QByteArray r0 = e.mid(lc, lr);
    EXPECT_EQ(r0.mid(11, 10), QByteArray("         1"));
    EXPECT_EQ(r0.mid(21, 5), QByteArray("  3.5"));
    EXPECT_EQ(e.mid(lc + lr, lr), d.mid(lc + lr, lr)); // the deleted row is untouched
}

TEST_F(DbfArchivo, DamagedFilesAreRefusedNamingTheFileAndTheFault)
{
    const QByteArray buena = DbfCrudo({{"ABREV", 'C', 4}, {"N", 'N', 6}}, {"ABCD     1", "EFGH     2"});
    struct Caso
    {
        const char *que;
        QByteArray datos;
        const char *dice;
    };
    QByteArray sinFin = buena;
    sinFin[32 + 64] = 'X'; // the terminator of the field list
    QByteArray cortaRegistro = buena;
    cortaRegistro[10] = 5; // records shorter than the fields
    QByteArray cabeceraLarga = buena;
    cabeceraLarga[8] = static_cast<char>(0xFF);
    cabeceraLarga[9] = 0x7F;
    QByteArray version = buena;
    version[0] = 0x02;
    QByteArray anchoCero = buena;
    anchoCero[32 + 16] = 0;
    const std::vector<Caso> casos = {
        {"empty", QByteArray(), "menos que una cabecera"},
        {"header cut", buena.left(20), "menos que una cabecera"},
        {"records cut", buena.left(buena.size() - 8), "está cortado"},
        {"no terminator", sinFin, "no termina"},
        {"record length", cortaRegistro, "longitud de registro"},
        {"header length", cabeceraLarga, "longitud de cabecera"},
        {"version", version, "versión"},
        {"zero width", anchoCero, "anchura 0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        Escribe("mala.dbf", c.datos);
        Tabla t("Zelvar", "mala");
        try {
            t.Open();
            ADD_FAILURE() << "opened";
        } catch (const ErrorTabla &e) {
            EXPECT_TRUE(e.Texto().contains("mala.dbf")) << e.Texto().toStdString();
            EXPECT_TRUE(e.Texto().contains(QString::fromUtf8(c.dice))) << e.Texto().toStdString();
        }
        EXPECT_FALSE(t.Active());
    }
    Tabla falta("Zelvar", "nohay");
    EXPECT_THROW(falta.Open(), ErrorTabla);
}

TEST_F(DbfArchivo, APostTouchesOnlyItsRecordAndTheHeader)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}, {"EVA", "Lengua"}});
    Tabla t("Zelvar", "prof");
    t.Open();
    const QByteArray antes = Contenido(t.Ruta());
    t.SetIndexName("ABREV");
    ASSERT_TRUE(t.FindKey({"LUIS"}));
    t.Edit();
    t.FieldByName("DEPART").SetAsString("Química");
    t.Post();
    const QByteArray despues = Contenido(t.Ruta());
    ASSERT_EQ(despues.size(), antes.size());
    const int lc = Lee16(antes, 8), lr = Lee16(antes, 10);
    for (int i = 0; i < antes.size(); ++i) {
        const bool cabecera = i < 32;
        const bool suRegistro = i >= lc + lr && i < lc + 2 * lr;
        if (!cabecera && !suRegistro) {
            ASSERT_EQ(antes[i], despues[i]) << "byte " << i;
        }
    }
    EXPECT_NE(antes.mid(lc + lr, lr), despues.mid(lc + lr, lr));

    // An append adds one record before the end mark and counts it.
    t.Append();
    t.FieldByName("ABREV").SetAsString("PAZ");
    t.Post();
    const QByteArray mas = Contenido(t.Ruta());
    EXPECT_EQ(mas.size(), antes.size() + lr);
    EXPECT_EQ(Lee32(mas, 4), 4u);
    EXPECT_EQ(mas.left(lc + 3 * lr).mid(32), despues.left(lc + 3 * lr).mid(32));
    EXPECT_EQ(mas.back(), 0x1A);
}

TEST_F(DbfArchivo, WritingToAVanishedOrReplacedFileIsAnErrorAndKeepsTheEdit)
{
    CreaProfes({{"ANA", "Lengua"}});
    Tabla t("Zelvar", "prof");
    t.Open();
    const QString ruta = t.Ruta();

    // Another program replaced the file: nothing is written into the new one.
    const QByteArray otra = DbfCrudo({{"X", 'C', 3}}, {"abc"});
    ASSERT_TRUE(EscribeArchivoSeguro(ruta, otra));
    t.Edit();
    t.FieldByName("ABREV").SetAsString("ANITA");
    EXPECT_THROW(t.Post(), ErrorTabla);
    EXPECT_EQ(t.State(), EstadoTabla::Edicion);
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ANITA");
    EXPECT_EQ(Contenido(ruta), otra);

    // The file is gone: the same, and no new file appears.
    ASSERT_TRUE(QFile::remove(ruta));
    EXPECT_THROW(t.Post(), ErrorTabla);
    EXPECT_THROW(t.Close(), ErrorTabla); // closing would post
    EXPECT_FALSE(QFileInfo::exists(ruta));
    t.Cancel();
    t.Close();
}

TEST_F(DbfArchivo, ReadOnlyTableOpensButRefusesChanges)
{
    SIN_SUPERUSUARIO();
    CreaProfes({{"ANA", "Lengua"}});
    const QString ruta = RutaTabla("Zelvar", "prof");
    ASSERT_TRUE(QFile::setPermissions(ruta, QFileDevice::ReadOwner));
    Tabla t("Zelvar", "prof");
    t.Open();
    EXPECT_EQ(t.FieldByName("ABREV").AsString(), "ANA");
    EXPECT_THROW(t.Edit(), ErrorTabla);
    EXPECT_THROW(t.Append(), ErrorTabla);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(DbfArchivo, TablesAreFoundWithoutRegardToLetterCaseThroughAliasesOrFolders)
{
    CreaTabla("ZELVAR", "NomAsg.dbf", {CampoTexto("ABREV", 10)}, {Indice("ABREV")});
    EXPECT_TRUE(QFileInfo::exists(carpeta.Ruta("NomAsg.dbf")));
    for (const QString &nombre : {QStringLiteral("\\nomasg.dbf"), QStringLiteral("Nomasg.dbf"),
                                  QStringLiteral("NOMASG"), QStringLiteral("nomasg")}) {
        Tabla t("zelvar", nombre);
        EXPECT_NO_THROW(t.Open()) << nombre.toStdString();
        EXPECT_EQ(QFileInfo(t.Ruta()).fileName(), "NomAsg.dbf");
    }
    // An alias can be pointed at another folder while the program runs.
    QDir(carpeta.Ruta()).mkpath("plantillas/general");
    QDir(carpeta.Ruta()).mkpath("plantillas/otra");
    FijaAlias("ZelvarPl", carpeta.Ruta("plantillas/general"));
    CreaTabla("ZelvarPl", "NivCurPl", {CampoTexto("NIVCUR", 8)});
    FijaAlias("ZelvarPl", carpeta.Ruta("plantillas/otra"));
    EXPECT_FALSE(ExisteTabla("ZelvarPl", "nivcurpl"));
    CreaTabla("ZelvarPl", "NivCurPl", {CampoTexto("NIVCUR", 8), CampoTexto("NIVEL", 5)});
    EXPECT_EQ(LeeCampos("ZelvarPl", "nivcurpl").size(), 2u);
    EXPECT_EQ(LeeCampos(carpeta.Ruta("plantillas/general"), "NIVCURPL.DBF").size(), 1u);
    QuitaAlias("ZelvarPl");
    // No name may leave the folder.
    EXPECT_THROW(RutaTabla("Zelvar", "../fuera.dbf"), ErrorTabla);
}

TEST_F(DbfArchivo, CreateDeleteRenameEmptyAndFieldDefinitions)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}});
    // A cursor keeps the file: it is neither replaced nor deleted under it.
    {
        Tabla t("Zelvar", "prof");
        t.Open();
        EXPECT_THROW(CreaTabla("Zelvar", "prof", {CampoTexto("X", 1)}), ErrorTabla);
        EXPECT_THROW(BorraTabla("Zelvar", "prof"), ErrorTabla);
        EXPECT_THROW(RenombraTabla("Zelvar", "prof", "otra"), ErrorTabla);
        // Emptying goes through the open store: the cursor sees it at once.
        VaciaTabla("Zelvar", "PROF");
        EXPECT_EQ(t.RecordCount(), 0);
        EXPECT_TRUE(t.Eof() && t.Bof());
    }
    EXPECT_EQ(Contenido(RutaTabla("Zelvar", "prof")).size(), 32 + 6 * 32 + 1 + 1);

    // Renaming takes a stale index file along; deleting removes both.
    Escribe("prof.mdx", "viejo");
    RenombraTabla("Zelvar", "Prof", "profTemp");
    EXPECT_TRUE(QFileInfo::exists(carpeta.Ruta("profTemp.dbf")));
    EXPECT_TRUE(QFileInfo::exists(carpeta.Ruta("profTemp.mdx")));
    EXPECT_FALSE(ExisteTabla("Zelvar", "prof"));
    const auto defs = LeeCampos("Zelvar", "proftemp");
    ASSERT_EQ(defs.size(), 6u);
    EXPECT_EQ(defs[2].nombre, "NOMBRE");
    EXPECT_EQ(defs[2].tipo, TipoCampo::Texto);
    EXPECT_EQ(defs[2].ancho, 80);
    EXPECT_EQ(defs[0].tipo, TipoCampo::EnteroCorto);
    EXPECT_TRUE(BorraTabla("Zelvar", "PROFTEMP"));
    EXPECT_FALSE(QFileInfo::exists(carpeta.Ruta("profTemp.mdx")));
    EXPECT_FALSE(BorraTabla("Zelvar", "proftemp"));

    // Bad definitions are refused before anything is written.
    EXPECT_THROW(CreaTabla("Zelvar", "x", {}), ErrorTabla);
    EXPECT_THROW(CreaTabla("Zelvar", "x", {CampoTexto("A", 300)}), ErrorTabla);
    EXPECT_THROW(CreaTabla("Zelvar", "x", {CampoTexto("A", 3)}, {Indice("B")}), ErrorTabla);
    EXPECT_FALSE(ExisteTabla("Zelvar", "x"));
    // A text declared without a width holds one character.
    CreaTabla("Zelvar", "profdisp", {CampoTexto("L1", 0)});
    EXPECT_EQ(LeeCampos("Zelvar", "profdisp")[0].ancho, 1);
}

// A table's file or its index file standing as each of the look-alikes:
// creating the table over it takes a file this user may write (another
// user's keeps its owner, group and mode), and deleting the table a file
// of this user; anything else is refused naming it, and stays as it was.
TEST_F(DbfArchivo, CreatingATableWritesWhatThisUserMayWriteAndDeletingItTakesOnlyFilesOfThisUser)
{
    const std::vector<DefCampo> campos{CampoTexto("ABREV", 10)};
    int vez = 0;
    FilasSinProbar filas;
    for (const char *nombre : {"prof.dbf", "prof.mdx"})
        for (const Ocupante clase : kOcupantes) {
            const QString base = carpeta.Ruta(QStringLiteral("caso%1").arg(++vez));
            ASSERT_TRUE(QDir().mkpath(base));
            const NombreOcupado o(base, QLatin1String(nombre), clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            // Created with its index file.
            try {
                CreaTabla(base, "prof", campos, {Indice("ABREV")}, ArchivoIndice::Produccion);
                EXPECT_TRUE(o.SeEscribe());
                EXPECT_EQ(LeeCampos(base, "prof").size(), 1u);
                EXPECT_NE(Contenido(o.Ruta()), "medio archivo");
                EXPECT_TRUE(o.EsPropio() || o.DuenoYModoIntactos());
            } catch (const ErrorTabla &e) {
                EXPECT_FALSE(o.SeEscribe()) << e.Texto().toStdString();
                EXPECT_TRUE(e.Texto().contains(QDir::toNativeSeparators(o.Ruta()))) << e.Texto().toStdString();
                EXPECT_TRUE(o.Intacto());
                // Nothing of the table was written beside it.
                EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                          QStringList{QLatin1String(nombre)});
            }
        }
    for (const char *nombre : {"prof.dbf", "prof.mdx"})
        for (const Ocupante clase : kOcupantes) {
            const QString base = carpeta.Ruta(QStringLiteral("caso%1").arg(++vez));
            ASSERT_TRUE(QDir().mkpath(base));
            if (QLatin1String(nombre) == QLatin1String("prof.mdx")) CreaTabla(base, "prof", campos);
            const NombreOcupado o(base, QLatin1String(nombre), clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            try {
                BorraTabla(base, "prof");
                EXPECT_TRUE(o.EsPropio());
                EXPECT_FALSE(HayEntrada(o.Ruta()));
                EXPECT_FALSE(HayEntrada(base + QStringLiteral("/prof.dbf")));
            } catch (const ErrorTabla &e) {
                EXPECT_FALSE(o.EsPropio()) << e.Texto().toStdString();
                EXPECT_TRUE(e.Texto().contains(QDir::toNativeSeparators(o.Ruta()))) << e.Texto().toStdString();
                EXPECT_TRUE(o.Intacto());
            }
        }
    // Nor is a name taken by a rename.
    CreaProfes({{"ANA", "Lengua"}});
    const NombreOcupado fifo(carpeta.Ruta(), QStringLiteral("otra.dbf"), Ocupante::Fifo);
    EXPECT_THROW(RenombraTabla("Zelvar", "prof", "otra"), ErrorTabla);
    EXPECT_TRUE(fifo.Intacto());
    EXPECT_TRUE(ExisteTabla("Zelvar", "prof"));
    SALTA_FILAS_SIN_PROBAR(filas);
}

// A companion of a table (its index file) standing as each of the
// look-alikes, or its new name taken by one: a rename moves a table's files
// of this user together onto free names; anything else is named, and
// nothing is renamed.
TEST_F(DbfArchivo, RenamingATableMovesOnlyFilesOfThisUser)
{
    const std::vector<DefCampo> campos{CampoTexto("ABREV", 10)};
    int vez = 0;
    FilasSinProbar filas;
    for (const char *nombre : {"prof.mdx", "otra.mdx"})
        for (const Ocupante clase : kOcupantes) {
            const QString base = carpeta.Ruta(QStringLiteral("renombre%1").arg(++vez));
            ASSERT_TRUE(QDir().mkpath(base));
            CreaTabla(base, "prof", campos, {Indice("ABREV")}, ArchivoIndice::Produccion);
            if (QLatin1String(nombre) == QLatin1String("prof.mdx")) {
                ASSERT_TRUE(QFile::remove(base + "/prof.mdx"));
            }
            const NombreOcupado o(base, QLatin1String(nombre), clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            const bool propio = o.EsPropio() && QLatin1String(nombre) == QLatin1String("prof.mdx");
            try {
                RenombraTabla(base, "prof", "otra");
                EXPECT_TRUE(propio);
                EXPECT_EQ(Contenido(base + QStringLiteral("/otra.mdx")), "medio archivo");
                EXPECT_EQ(LeeCampos(base, "otra").size(), 1u);
                EXPECT_FALSE(HayEntrada(o.Ruta()));
            } catch (const ErrorTabla &e) {
                EXPECT_FALSE(propio) << e.Texto().toStdString();
                EXPECT_TRUE(e.Texto().contains(QDir::toNativeSeparators(o.Ruta())))
                    << e.Texto().toStdString();
                EXPECT_TRUE(o.Intacto());
                EXPECT_TRUE(ExisteTabla(base, "prof"));
                EXPECT_FALSE(HayEntrada(base + QStringLiteral("/otra.dbf")));
            }
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

// A table reached through a link is read, and nothing of it is written: the
// file the link points at keeps its bytes, its index file is not made.
// Another user's table is written as its permissions say: one without
// write permission only read (by the superuser too), one this user may
// write emptied in place, keeping its owner, group and mode.
TEST_F(DbfArchivo, ATableThroughALinkIsOnlyReadAndAnotherUsersAsItsPermissionsSay)
{
    CreaProfes({{"ANA", "Lengua"}, {"LUIS", "Física"}});
    QDir(carpeta.Ruta()).mkpath("enlaces");
    const QString enlace = carpeta.Ruta("enlaces/prof.dbf");
    ASSERT_EQ(::symlink(QFile::encodeName(RutaTabla("Zelvar", "prof")).constData(), QFile::encodeName(enlace)), 0);
    const QByteArray antes = Contenido(RutaTabla("Zelvar", "prof"));
    {
        Tabla t(carpeta.Ruta("enlaces"), "prof");
        t.Open();
        EXPECT_EQ(Columna(t, "ABREV"), (QStringList{"ANA", "LUIS"}));
        EXPECT_THROW(t.Append(), ErrorTabla);
        t.First();
        EXPECT_THROW(t.Edit(), ErrorTabla);
        EXPECT_THROW(t.EmptyTable(), ErrorTabla);
    }
    EXPECT_THROW(VaciaTabla(carpeta.Ruta("enlaces"), "prof"), ErrorTabla);
    GuardaIndices();
    EXPECT_EQ(Contenido(RutaTabla("Zelvar", "prof")), antes);
    EXPECT_EQ(QDir(carpeta.Ruta("enlaces")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"prof.dbf"});

    FilasSinProbar filas;
    for (const Ocupante clase : {Ocupante::DeOtro, Ocupante::DeOtroEscribible}) {
        QDir(carpeta.Ruta()).mkpath("ajenas");
        const NombreOcupado o(carpeta.Ruta("ajenas"), QStringLiteral("prof.dbf"), clase, antes);
        if (!filas.Prueba(o)) continue;
        SCOPED_TRACE(o.Que());
        {
            Tabla t(carpeta.Ruta("ajenas"), "prof");
            t.Open();
            EXPECT_EQ(Columna(t, "ABREV"), (QStringList{"ANA", "LUIS"}));
            if (!o.SeEscribe()) {
                EXPECT_THROW(t.Append(), ErrorTabla);
            }
        }
        if (o.SeEscribe()) {
            VaciaTabla(carpeta.Ruta("ajenas"), "prof");
            EXPECT_EQ(LeeCampos(carpeta.Ruta("ajenas"), "prof").size(), 6u);
            Tabla t(carpeta.Ruta("ajenas"), "prof");
            t.Open();
            EXPECT_TRUE(t.IsEmpty());
            EXPECT_TRUE(o.DuenoYModoIntactos());
        } else {
            EXPECT_THROW(VaciaTabla(carpeta.Ruta("ajenas"), "prof"), ErrorTabla);
            EXPECT_TRUE(o.Intacto());
        }
        QFile::remove(o.Ruta());
    }
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST_F(DbfArchivo, NumbersOfAnyDeclaredWidthAndDecimalsArePaddedOrRefusedWhole)
{
    // A table of another program with a numeric column of 200 digits and 90
    // decimals, wider than any buffer a number is formatted in: no byte
    // beyond the column's own is read or written.
    const QByteArray original = Contenido(DatoPrueba("danados/dbf/numero_200_90.dbf"));
    ASSERT_FALSE(original.isEmpty());
    Escribe("medidas.dbf", original);
    Tabla t("Zelvar", "medidas");
    t.Open();
    EXPECT_EQ(t.FieldByName("MEDIDA").AsFloat(), 1.5);
    const auto escrito = [&](double v) {
        t.Edit();
        t.FieldByName("MEDIDA").SetAsFloat(v);
        t.Post();
        const QByteArray d = Contenido(t.Ruta());
        return d.mid(Lee16(d, 8) + 1 + 8, 200);
    };
    const std::string noventa(90, '0');
    EXPECT_EQ(escrito(2.25).toStdString(), std::string(200 - 92, ' ') + "2.25" + noventa.substr(2));
    EXPECT_EQ(escrito(-1e-300).toStdString(), std::string(200 - 92, ' ') + "0." + noventa);
    // 1e108 takes 109 digits, a point and 90 decimals: exactly 200.
    const QByteArray justo = escrito(1e108);
    EXPECT_EQ(justo.size(), 200);
    EXPECT_NE(justo[0], ' ');
    EXPECT_EQ(justo.right(91), QByteArray("." + QByteArray(90, '0')));
    EXPECT_EQ(t.FieldByName("MEDIDA").AsFloat(), 1e108);
    // Two digits more do not fit: refused, the row as it was.
    const QByteArray antes = Contenido(t.Ruta());
    t.Edit();
    EXPECT_THROW(t.FieldByName("MEDIDA").SetAsFloat(1e110), ErrorTabla);
    EXPECT_THROW(t.FieldByName("MEDIDA").SetAsFloat(std::nan("")), ErrorTabla);
    t.Cancel();
    EXPECT_EQ(Contenido(t.Ruta()), antes);
    EXPECT_EQ(t.FieldByName("N").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), "ANA");

    // Other widths and decimals, as the formatter lays them in the field.
    struct Caso
    {
        double v;
        int ancho, decimales;
        const char *texto; // "" refused
    };
    const Caso casos[] = {
        {7, 1, 0, "7"},          {10, 1, 0, ""},       {-1, 1, 0, ""},        {-1, 2, 0, "-1"},
        {0.5, 3, 5, ""},         {0.5, 255, 250, nullptr}, {1e308, 255, 0, ""}, {-0.00001, 6, 2, "  0.00"},
        {123.456, 6, 2, "123.46"}, {123.456, 5, 2, ""},  {2.5, 20, 4, "              2.5000"},
    };
    for (const Caso &c : casos) {
        const std::string s = dbf::FormateaNumero(c.v, c.ancho, c.decimales);
        SCOPED_TRACE(testing::Message() << c.v << " N" << c.ancho << "," << c.decimales);
        if (!c.texto) {
            ASSERT_EQ(s.size(), static_cast<size_t>(c.ancho));
            EXPECT_EQ(s.substr(0, 4), "   0");
            EXPECT_EQ(s.substr(4, 2), ".5");
        } else {
            EXPECT_EQ(s, c.texto);
        }
    }
}

TEST(DbfFormato, WholeNumbersAreLaidOutAsPrintfLaysThemOut)
{
    // Whole numbers are formatted without printf: each must come out as
    // "%.*f" writes it, padded or refused alike, a zero of either sign plain.
    for (double v : {0.0, -0.0, 1.0, -1.0, 9.0, 10.0, -10.0, 29999.0, 123456789.0, -2147483648.0,
                     999999999999999.0, -999999999999999.0, 1e15, 4e20})
        for (int decimales : {0, 1, 3, 32})
            for (int ancho : {1, 2, 5, 10, 19, 30, 60}) {
                char texto[128];
                const int n = std::snprintf(texto, sizeof texto, "%.*f", decimales, v == 0 ? 0.0 : v);
                const std::string esperado = n <= ancho ? std::string(size_t(ancho - n), ' ') + texto : "";
                SCOPED_TRACE(testing::Message() << v << " N" << ancho << "," << decimales);
                EXPECT_EQ(dbf::FormateaNumero(v, ancho, decimales), esperado);
            }
}

TEST_F(DbfArchivo, ForeignTablesWithUnusualLayoutsOpenOrAreRefusedWithAMessage)
{
    // Field types of other programs (FoxPro integers, currency, date-times,
    // its null flags), a Clipper text of 300 characters kept in the decimals
    // byte, a numeric column whose decimals exceed its width and a header
    // longer than its descriptors (the 263 bytes FoxPro leaves after them).
    const std::vector<CampoCrudo> campos = {{"ID", 'I', 4},     {"PRECIO", 'Y', 8}, {"CUANDO", 'T', 8},
                                            {"_NULLFLAGS", '0', 1}, {"LARGO", 'C', 44, 1}, {"RARO", 'N', 3, 5},
                                            {"ANCHO", 'N', 255, 0}};
    std::string reg = std::string("\x01\x00\x00\x00", 4) + std::string(8, '\0') + std::string(8, '\0') + '\0' +
                      std::string(299, 'x') + "y" + "  1" + std::string(254, ' ') + "9";
    QByteArray d = DbfCrudo(campos, {reg}, 0x30);
    // DbfCrudo wrote 44 as the width: the record length counts 300 for LARGO.
    const int lc = 32 + 32 * 7 + 1, lr = 1 + 4 + 8 + 8 + 1 + 300 + 3 + 255;
    d[10] = static_cast<char>(lr & 0xFF);
    d[11] = static_cast<char>(lr >> 8);
    d.truncate(lc);
    d.append(' ').append(reg.data(), static_cast<qsizetype>(reg.size())).append('\x1A');
    QByteArray foxpro = d.left(lc);
    foxpro.append(QByteArray(263, '\0'));
    const int lcFox = lc + 263;
    foxpro[8] = static_cast<char>(lcFox & 0xFF);
    foxpro[9] = static_cast<char>(lcFox >> 8);
    foxpro.append(d.mid(lc));
    Escribe("foxpro.dbf", foxpro);

    Tabla t("Zelvar", "foxpro");
    t.Open();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_TRUE(t.FieldByName("ID").IsNull()); // a type we do not know reads as null
    EXPECT_EQ(t.FieldByName("LARGO").Ancho(), 300);
    EXPECT_EQ(t.FieldByName("LARGO").AsString(), QString(299, 'x') + "y");
    EXPECT_EQ(t.FieldByName("RARO").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("ANCHO").AsInteger(), 9);
    t.Edit();
    EXPECT_THROW(t.FieldByName("ID").SetAsInteger(2), ErrorTabla);
    EXPECT_THROW(t.FieldByName("RARO").SetAsInteger(2), ErrorTabla); // no number fits N 3,5
    t.FieldByName("ANCHO").SetAsFloat(-12345.0);
    t.FieldByName("LARGO").SetAsString(QString(400, 'z'));
    t.Post();
    t.Close();
    const QByteArray e = Contenido(carpeta.Ruta("foxpro.dbf"));
    ASSERT_EQ(e.size(), foxpro.size());
    EXPECT_EQ(e.left(lcFox).mid(32), foxpro.left(lcFox).mid(32)); // the header's tail as it was
    const QByteArray r = e.mid(lcFox, lr);
    EXPECT_EQ(r.mid(1, 21), foxpro.mid(lcFox + 1, 21)); // the foreign columns untouched
    EXPECT_EQ(r.mid(22, 300), QByteArray(300, 'z'));
    EXPECT_EQ(r.right(255), QByteArray(249, ' ') + "-12345");
    t.Open();
    EXPECT_EQ(t.FieldByName("ANCHO").AsInteger(), -12345);

    // Headers that cannot be: a descriptor cut by the header's end, a header
    // shorter than one descriptor.
    QByteArray cortada = d;
    cortada[8] = static_cast<char>((lc - 20) & 0xFF);
    cortada[9] = static_cast<char>((lc - 20) >> 8);
    QByteArray minima = d;
    minima[8] = 40;
    minima[9] = 0;
    for (const auto &[nombre, datos, dice] :
         {std::tuple{"cortada.dbf", cortada, "no termina"}, std::tuple{"minima.dbf", minima, "cabecera"}}) {
        Escribe(nombre, datos);
        Tabla m(carpeta.Ruta(), nombre);
        try {
            m.Open();
            ADD_FAILURE() << nombre << " opened";
        } catch (const ErrorTabla &err) {
            EXPECT_TRUE(err.Texto().contains(QString::fromUtf8(dice))) << err.Texto().toStdString();
        }
    }
}
