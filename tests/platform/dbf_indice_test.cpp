// The files beside a table: its production index file, kept in step with
// its rows and read back by another reader (XBase::Index), never trusted
// when damaged; and its memo file, ours and those of other programs.

#include "dbf_comun.h"

#include "platform/codepage.h"
#include "platform/dbf/almacen.h"
#include "support/otros_lectores.h"

#include <functional>
#include <QFileInfo>

using namespace plat;

namespace {

std::uint32_t Lee32(const QByteArray &d, qsizetype p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(d[p + i]);
    return v;
}
void Pon32(QByteArray &d, qsizetype p, std::uint32_t v, bool grande = false)
{
    for (int i = 0; i < 4; ++i)
        d[p + i] = static_cast<char>((v >> (8 * (grande ? 3 - i : i))) & 0xFF);
}

class DbfIndice : public DbfPrueba
{
protected:
    QString Ruta(const char *nombre) const { return carpeta.Ruta(QString::fromLatin1(nombre)); }
    std::uint8_t Marca(const char *dbf) const { return static_cast<std::uint8_t>(Contenido(Ruta(dbf))[28]); }

    // Teachers with a name and an abbreviation, a production index on both.
    void CreaProfes(int filas)
    {
        CreaTabla("Zelvar", "Profe.dbf", {CampoTexto("NOMBRE", 40), CampoTexto("ABREV", 10)},
                  {Indice("NOMBRE"), Indice("ABREV")}, ArchivoIndice::Produccion);
        Tabla t("Zelvar", "Profe.dbf");
        t.Open();
        for (int i = 0; i < filas; ++i) {
            t.Append();
            t.FieldByName("NOMBRE").SetAsString(
                QStringLiteral("Profesor %1").arg((i * 37) % filas, 3, 10, QChar('0')));
            t.FieldByName("ABREV").SetAsString(
                QStringLiteral("P%1").arg((i * 11) % filas, 3, 10, QChar('0')));
            t.Post();
        }
    }
    static QStringList Ordenados(QStringList v)
    {
        v.sort();
        return v;
    }
};

} // namespace

TEST_F(DbfIndice, TheProductionIndexHoldsEveryRowInTheOrderOfEachTag)
{
    CreaTabla("Zelvar", "Lista.dbf",
              {CampoTexto("NOMBRE", 40), CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5),
               CampoEnteroCorto("N"), CampoReal("HORAS")},
              {Indice("NOMBRE"), IndiceExpr("TN", "TURNO+NIVEL"), Indice("N"), IndiceDesc("HORAS")},
              ArchivoIndice::Produccion);
    // Empty, the file already holds the four tags and the header claims it.
    EXPECT_EQ(otros_lectores::Mdx(Ruta("Lista.dbf"), "HORAS,N,NOMBRE,TN").toStdString(), "");
    const QByteArray cabecera = Contenido(Ruta("Lista.dbf"));
    EXPECT_EQ(cabecera[28], 1);
    // The fields that are a tag's key are marked so in their descriptors.
    EXPECT_EQ(cabecera[32 + 31], 1);      // NOMBRE
    EXPECT_EQ(cabecera[32 + 32 + 31], 0); // TURNO: only part of a key
    EXPECT_EQ(cabecera[32 + 96 + 31], 1); // N

    // Enough rows for a tree of three levels, accents, negative and blank
    // numbers, deleted rows.
    const QStringList nombres{"Álvarez", "Alonso", "Ñu",   "Nu",   "avila",
                              "Zapata",  "Éboli",  "Ebro", "Çaro", "Oña"};
    {
        Tabla t("Zelvar", "lista");
        t.Open();
        for (int i = 0; i < 400; ++i) {
            t.Append();
            t.FieldByName("NOMBRE").SetAsString(nombres[i % nombres.size()] + QString::number(i % 7));
            t.FieldByName("TURNO").SetAsString(i % 3 ? "M" : "T");
            t.FieldByName("NIVEL").SetAsString(i % 2 ? "ESO" : "BACH");
            if (i % 9) t.FieldByName("N").SetAsInteger((i * 37) % 101 - 50);
            if (i % 13) t.FieldByName("HORAS").SetAsFloat(i * 0.25 - 20);
            t.Post();
        }
        // While rows change, no reader may trust the file on disk.
        EXPECT_EQ(Marca("Lista.dbf"), 0);
        for (int i = 0; i < 5; ++i) {
            t.First();
            t.MoveBy(i * 30);
            t.Delete();
        }
    }
    EXPECT_EQ(Marca("Lista.dbf"), 1);
    EXPECT_EQ(otros_lectores::Mdx(Ruta("Lista.dbf"), "HORAS,N,NOMBRE,TN").toStdString(), "");

    // An edit that moves keys, in a cursor of another time: in step again
    // once it is closed.
    {
        Tabla t("Zelvar", "lista");
        t.SetIndexName("N");
        t.Open();
        t.Last();
        t.Edit();
        t.FieldByName("N").SetAsInteger(-999);
        t.FieldByName("NOMBRE").SetAsString("Aaron");
        t.Post();
        EXPECT_EQ(Marca("Lista.dbf"), 0);
    }
    EXPECT_EQ(Marca("Lista.dbf"), 1);
    EXPECT_EQ(otros_lectores::Mdx(Ruta("Lista.dbf")).toStdString(), "");
}

TEST_F(DbfIndice, ATableTakesItsTagsFromItsIndexFileInAnotherRun)
{
    CreaTabla("Zelvar", "grup.dbf", {CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5), CampoTexto("GRUPO", 1)},
              {IndiceExpr("TNG", "TURNO+NIVEL+GRUPO")}, ArchivoIndice::Produccion);
    CreaTabla("Zelvar", "otra.dbf", {CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5)},
              {IndiceExpr("TN", "TURNO+NIVEL")});
    {
        Tabla t("Zelvar", "grup");
        t.Open();
        for (const char *g : {"TESOB", "MESOB", "MBACA", "MESOA"}) {
            t.Append();
            t.FieldByName("TURNO").SetAsAnsi(std::string_view(g, 1));
            t.FieldByName("NIVEL").SetAsAnsi(std::string_view(g + 1, 3));
            t.FieldByName("GRUPO").SetAsAnsi(std::string_view(g + 4, 1));
            t.Post();
        }
    }
    // The tags declared in this run are forgotten, as in the next run.
    dbf::Almacen::OlvidaIndices(Ruta("grup.dbf"));
    dbf::Almacen::OlvidaIndices(Ruta("otra.dbf"));
    Tabla t("Zelvar", "grup");
    t.SetIndexName("TNG");
    t.Open();
    EXPECT_EQ(Columna(t, "GRUPO"), QStringList({"A", "A", "B", "B"}));
    EXPECT_EQ(Columna(t, "NIVEL"), QStringList({"BAC", "ESO", "ESO", "ESO"}));
    // A table without an index file knows only its fields' tags then.
    Tabla o("Zelvar", "otra");
    o.SetIndexName("TN");
    EXPECT_THROW(o.Open(), ErrorTabla);
}

// A folder the process throws away: nobody reads its index files, so
// closing a changed table writes none; the tags stay known in the process,
// and asking for the index files writes them whole.
TEST_F(DbfIndice, InAFolderThrownAwayTheIndexFileWaitsUntilItIsAskedFor)
{
    FijaCarpetaPasajera(carpeta.Ruta());
    struct Fin
    {
        ~Fin() { FijaCarpetaPasajera(QString()); }
    } fin;
    CreaTabla("Zelvar", "grup.dbf", {CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5), CampoTexto("GRUPO", 1)},
              {IndiceExpr("TNG", "TURNO+NIVEL+GRUPO")}, ArchivoIndice::Produccion);
    const QByteArray vacio = Contenido(Ruta("grup.mdx"));
    auto anade = [](Tabla &t, const char *g) {
        t.Append();
        t.FieldByName("TURNO").SetAsAnsi(std::string_view(g, 1));
        t.FieldByName("NIVEL").SetAsAnsi(std::string_view(g + 1, 3));
        t.FieldByName("GRUPO").SetAsAnsi(std::string_view(g + 4, 1));
        t.Post();
    };
    {
        Tabla t("Zelvar", "grup");
        t.Open();
        for (const char *g : {"TESOB", "MESOB", "MBACA"})
            anade(t, g);
    }
    // Left as it was, and no longer claimed.
    EXPECT_EQ(Marca("grup.dbf"), 0);
    EXPECT_EQ(Contenido(Ruta("grup.mdx")), vacio);
    // Forgotten as declared: the tag comes from what the closed table left.
    dbf::Almacen::OlvidaIndices(Ruta("grup.dbf"));
    {
        Tabla t("Zelvar", "grup");
        t.SetIndexName("TNG");
        t.Open();
        anade(t, "MESOA");
        EXPECT_EQ(Columna(t, "GRUPO"), QStringList({"A", "A", "B", "B"}));
    }
    GuardaIndices();
    EXPECT_EQ(Marca("grup.dbf"), 1);
    EXPECT_EQ(otros_lectores::Mdx(Ruta("grup.dbf"), "TNG").toStdString(), "");

    // A table another program wrote since it closed is read as it is.
    {
        Tabla t("Zelvar", "grup");
        t.Open();
        anade(t, "TBACA");
    }
    EXPECT_EQ(Marca("grup.dbf"), 0);
    dbf::Almacen::OlvidaIndices(Ruta("grup.dbf"));
    Escribe("grup.dbf", DbfCrudo({{"TURNO", 'C', 1}, {"NIVEL", 'C', 5}, {"GRUPO", 'C', 1}}, {"TESO  B"}));
    {
        Tabla t("Zelvar", "grup");
        t.SetIndexName("TNG");
        EXPECT_THROW(t.Open(), ErrorTabla);
    }
}

TEST_F(DbfIndice, ADamagedIndexFileIsNeverTrustedAndIsWrittenAgain)
{
    CreaProfes(60);
    const QByteArray sano = Contenido(Ruta("Profe.mdx"));
    ASSERT_EQ(otros_lectores::Mdx(Ruta("Profe.dbf"), "ABREV,NOMBRE").toStdString(), "");
    // Where the first tag's blocks lie.
    const std::uint32_t cabeceraNombre = Lee32(sano, 544) * 512;
    const std::uint32_t raiz = Lee32(sano, cabeceraNombre) * 512,
                        hoja = Lee32(sano, cabeceraNombre + 248) * 512;
    QByteArray viejo;
    {
        // The same table with other rows: an index of another time.
        Tabla t("Zelvar", "Profe.dbf");
        t.Open();
        t.Edit();
        t.FieldByName("ABREV").SetAsString("ZZZ");
        t.Post();
        t.Close();
        viejo = Contenido(Ruta("Profe.mdx"));
        t.Open();
        t.Edit();
        t.FieldByName("ABREV").SetAsString("P000");
        t.Post();
    }
    ASSERT_EQ(Contenido(Ruta("Profe.mdx")), sano);

    struct Caso
    {
        const char *que;
        std::function<void(QByteArray &)> dana;
        bool etiquetasPerdidas = false;
        bool otroLoVe = false; // the other reader finds the fault too (it loops on some)
    };
    const std::vector<Caso> casos = {
        {"a leaf of noise", [&](QByteArray &m) { m.replace(hoja, 1024, QByteArray(1024, '\xA5')); }},
        {"two records swapped",
         [&](QByteArray &m) {
             const std::uint32_t a = Lee32(m, hoja + 8), b = Lee32(m, hoja + 8 + 44);
             Pon32(m, hoja + 8, b);
             Pon32(m, hoja + 8 + 44, a);
         },
         false, true},
        {"a key changed", [&](QByteArray &m) { m[hoja + 12] = 'X'; }, false, true},
        {"cut short", [&](QByteArray &m) { m.truncate(3000); }, false, true},
        {"a block pointing at itself",
         [&](QByteArray &m) { Pon32(m, raiz + 8, Lee32(sano, cabeceraNombre)); }},
        {"a count of keys past its block", [&](QByteArray &m) { Pon32(m, hoja, 5000); }},
        {"an index of other rows", [&](QByteArray &m) { m = viejo; }, false, true},
        {"a header of noise", [&](QByteArray &m) { m.replace(0, 2048, QByteArray(2048, '\x7F')); }, true},
        {"empty", [&](QByteArray &m) { m.clear(); }, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        QByteArray m = sano;
        c.dana(m);
        Escribe("Profe.mdx", m);
        if (c.otroLoVe) {
            EXPECT_NE(otros_lectores::Mdx(Ruta("Profe.dbf")).toStdString(), "");
        }
        if (c.etiquetasPerdidas) dbf::Almacen::OlvidaIndices(Ruta("Profe.dbf"));
        {
            // The rows in the order of each tag, whatever the file says.
            Tabla t("Zelvar", "Profe.dbf");
            t.SetIndexName("ABREV");
            t.Open();
            const QStringList abrevs = Columna(t, "ABREV");
            EXPECT_EQ(abrevs.size(), 60);
            EXPECT_EQ(abrevs, Ordenados(abrevs));
            t.SetIndexName("NOMBRE");
            const QStringList nombres = Columna(t, "NOMBRE");
            EXPECT_EQ(nombres, Ordenados(nombres));
        }
        // Written again from the rows, with the tags it had or was asked for.
        EXPECT_EQ(Marca("Profe.dbf"), 1);
        EXPECT_EQ(otros_lectores::Mdx(Ruta("Profe.dbf"), "ABREV,NOMBRE").toStdString(), "");
    }
}

TEST_F(DbfIndice, AnIndexWithTagsWeCannotComputeIsLeftAsItWasAndNoLongerClaimed)
{
    CreaProfes(5);
    QByteArray m = Contenido(Ruta("Profe.mdx"));
    const std::uint32_t cabecera = Lee32(m, 544) * 512;
    m.replace(cabecera + 24, 14, QByteArray("UPPER(NOMBRE)\0", 14));
    Escribe("Profe.mdx", m);
    {
        Tabla t("Zelvar", "Profe.dbf");
        t.SetIndexName("ABREV");
        t.Open();
        EXPECT_EQ(Columna(t, "ABREV").size(), 5);
        // Read only: the file and its claim stay.
    }
    EXPECT_EQ(Marca("Profe.dbf"), 1);
    {
        Tabla t("Zelvar", "Profe.dbf");
        t.Open();
        t.Edit();
        t.FieldByName("ABREV").SetAsString("NUEVO");
        t.Post();
    }
    EXPECT_EQ(Marca("Profe.dbf"), 0);
    EXPECT_EQ(Contenido(Ruta("Profe.mdx")), m);
}

TEST_F(DbfIndice, TagsThatCannotBeInTheFileAreRefusedWhenTheTableIsMade)
{
    EXPECT_THROW(CreaTabla("Zelvar", "x.dbf", {CampoLogico("L")}, {Indice("L")}, ArchivoIndice::Produccion),
                 ErrorTabla);
    EXPECT_THROW(CreaTabla("Zelvar", "x.dbf", {CampoEntero("A"), CampoEntero("B")}, {IndiceExpr("AB", "A+B")},
                           ArchivoIndice::Produccion),
                 ErrorTabla);
    EXPECT_THROW(CreaTabla("Zelvar", "x.dbf", {CampoTexto("A", 80), CampoTexto("B", 30)},
                           {IndiceExpr("AB", "A+B")}, ArchivoIndice::Produccion),
                 ErrorTabla);
    EXPECT_FALSE(ExisteTabla("Zelvar", "x.dbf"));
    EXPECT_FALSE(QFileInfo::exists(Ruta("x.mdx")));
}

// ---------------------------------------------------------------- memo fields

namespace {

class DbfMemo : public DbfIndice
{
protected:
    static QStringList Textos(Tabla &t, const char *campo)
    {
        QStringList v;
        for (t.First(); !t.Eof(); t.Next())
            v << t.FieldByName(campo).AsString();
        return v;
    }
};

} // namespace

TEST_F(DbfMemo, TextsOfAnyLengthAreWrittenToTheMemoFileAndReadBack)
{
    CreaTabla("Zelvar", "notas.dbf", {CampoEnteroCorto("N"), CampoMemo("TEXTO")});
    EXPECT_EQ(static_cast<std::uint8_t>(Contenido(Ruta("notas.dbf"))[0]), 0x8B);
    EXPECT_EQ(Contenido(Ruta("notas.dbt")).size(), 512);
    const QString largo = QString("Línea de ñandú\r\n").repeated(100);
    {
        Tabla t("Zelvar", "notas");
        t.Open();
        for (const QString &texto : {QString(), QStringLiteral("corto"), largo}) {
            t.Append();
            t.FieldByName("N").SetAsInteger(t.RecordCount() + 1);
            t.FieldByName("TEXTO").SetAsString(texto);
            t.Post();
        }
        // A text set and cancelled changes nothing; one changed is the new one.
        t.First();
        t.Edit();
        t.FieldByName("TEXTO").SetAsString("descartado");
        EXPECT_EQ(t.FieldByName("TEXTO").AsString(), "descartado");
        t.Cancel();
        EXPECT_TRUE(t.FieldByName("TEXTO").IsNull());
        t.Next();
        t.Edit();
        t.FieldByName("TEXTO").SetAsString(t.FieldByName("TEXTO").AsString() + "\r\ny más");
        t.Post();
        t.Last();
        t.Edit();
        t.FieldByName("TEXTO").Clear();
        t.Post();
    }
    Tabla t("Zelvar", "notas");
    t.Open();
    EXPECT_EQ(Textos(t, "TEXTO"), QStringList({"", "corto\r\ny más", ""}));
    t.First();
    EXPECT_TRUE(t.FieldByName("TEXTO").IsNull());
    EXPECT_EQ(t.FieldByName("TEXTO").Value(), QVariant());
    t.Next();
    EXPECT_EQ(t.FieldByName("TEXTO").Value(), QVariant(QStringLiteral("corto\r\ny más")));

    // The long one, as another reader sees the file.
    t.Last();
    t.Edit();
    t.FieldByName("TEXTO").SetAsString(largo);
    t.Post();
    t.Close();
    QString error;
    const QStringList filas = otros_lectores::Dbfread(Ruta("notas.dbf"), &error);
    EXPECT_EQ(filas, QStringList({"1|", "2|corto\\r\\ny más",
                                  QStringLiteral("3|") + QString(largo).replace("\r\n", "\\r\\n")}))
        << error.toStdString();
}

TEST_F(DbfMemo, MemoFilesOfOtherProgramsAreReadAndWrittenInTheirOwnLayout)
{
    // dBase III: blocks of 512, the text ended by 0x1A.
    QByteArray dbt(512, '\0');
    Pon32(dbt, 0, 3);
    dbt += QByteArray("Hola\r\nadi\xF3s\x1A\x1A").leftJustified(512, '\0');
    dbt += QByteArray("sin fin");
    Escribe("tres.dbt", dbt);
    Escribe("tres.dbf",
            DbfCrudo({{"T", 'M', 10}}, {"         1", "         2", "        90", "          "}, 0x83));
    // dBase IV with blocks of 64 from its header; a length past the file.
    QByteArray iv(64, '\0');
    Pon32(iv, 0, 3);
    iv[20] = 64;
    QByteArray texto("\xFF\xFF\x08\x00", 4);
    texto += QByteArray(4, '\0') + "Cuarto";
    Pon32(texto, 4, 8 + 6);
    iv += texto.leftJustified(64, '\0');
    QByteArray malo("\xFF\xFF\x08\x00", 4);
    malo += QByteArray(4, '\0') + "corto";
    Pon32(malo, 4, 5000);
    iv += malo.leftJustified(64, '\0');
    Escribe("cuatro.DBT", iv);
    Escribe("cuatro.dbf", DbfCrudo({{"T", 'M', 10}}, {"         1", "         2", "abc       "}, 0x8B));
    // FoxPro: a header of 512, big-endian numbers, blocks of 64, a type and
    // a length before each text.
    QByteArray fpt(512, '\0');
    Pon32(fpt, 0, 9, true);
    fpt[7] = 64;
    QByteArray zorro(8, '\0');
    Pon32(zorro, 0, 1, true);
    Pon32(zorro, 4, 5, true);
    fpt += (zorro + "Texto").leftJustified(64, '\0');
    Escribe("zorro.fpt", fpt);
    Escribe("zorro.dbf", DbfCrudo({{"T", 'M', 10}}, {"         8"}, 0xF5));

    struct Caso
    {
        const char *tabla;
        QStringList textos;
        bool dbfread; // it reads dBase IV memo files in blocks of 512 only
    };
    for (const Caso &c : {Caso{"tres", {"Hola\r\nadiós", "sin fin", "", ""}, true},
                          Caso{"cuatro", {"Cuarto", "", ""}, false}, Caso{"zorro", {"Texto"}, true}}) {
        SCOPED_TRACE(c.tabla);
        Tabla t("Zelvar", c.tabla);
        t.Open();
        EXPECT_EQ(Textos(t, "T"), c.textos);
        // A new text goes in the file's own layout: this reader and another
        // read it back.
        t.First();
        t.Edit();
        t.FieldByName("T").SetAsString("Nuevo\r\ntexto");
        t.Post();
        t.Close();
        t.Open();
        EXPECT_EQ(t.FieldByName("T").AsString(), "Nuevo\r\ntexto");
        QString error;
        if (c.dbfread) {
            EXPECT_EQ(otros_lectores::Dbfread(Ruta((std::string(c.tabla) + ".dbf").c_str()), &error).value(0),
                      "Nuevo\\r\\ntexto")
                << error.toStdString();
        }
    }
}

TEST_F(DbfMemo, ATableWithoutItsMemoFileReadsNoTextsAndRefusesNewOnes)
{
    Escribe("sola.dbf", DbfCrudo({{"N", 'N', 3}, {"T", 'M', 10}}, {"  1         1"}, 0x8B));
    Tabla t("Zelvar", "sola");
    t.Open();
    EXPECT_TRUE(t.FieldByName("T").IsNull());
    t.Edit();
    EXPECT_THROW(t.FieldByName("T").SetAsString("x"), ErrorTabla);
    t.FieldByName("N").SetAsInteger(2);
    t.Post();
    // The row keeps its pointer for the day the file comes back.
    EXPECT_EQ(Contenido(Ruta("sola.dbf")).mid(97 + 1 + 3, 10), QByteArray("         1"));
}

TEST_F(DbfMemo, AMemoFileWhoseHeaderRunsPastItsEndIsReadButTakesNoText)
{
    // One text in each layout, the header's next free block far past the
    // end of the file: a text written there would have grown it to terabytes.
    QByteArray tres(512, '\0');
    tres += QByteArray("Hola\x1A\x1A");
    Pon32(tres, 0, 0xFFFFFF05u);
    QByteArray cuatro = QByteArray(512, '\0');
    cuatro[21] = 2; // blocks of 512
    QByteArray texto("\xFF\xFF\x08\x00", 4);
    texto += QByteArray(4, '\0') + "Hola";
    Pon32(texto, 4, 8 + 4);
    cuatro += texto.leftJustified(512, '\0');
    Pon32(cuatro, 0, 3); // one past the blocks the file has begun
    QByteArray zorro(512, '\0');
    zorro[7] = 64;
    QByteArray cab(8, '\0');
    Pon32(cab, 0, 1, true);
    Pon32(cab, 4, 4, true);
    zorro += cab + "Hola";
    Pon32(zorro, 0, 0xFFFFFF05u, true);
    struct Caso
    {
        const char *tabla, *memo;
        QByteArray datos;
        std::uint8_t version;
        const char *fila; // the text in block 1, in FoxPro's blocks of 64 block 8
    };
    for (const Caso &c : {Caso{"tres", "tres.dbt", tres, 0x83, "  1         1"},
                          Caso{"cuatro", "cuatro.dbt", cuatro, 0x8B, "  1         1"},
                          Caso{"zorro", "zorro.fpt", zorro, 0xF5, "  1         8"}}) {
        SCOPED_TRACE(c.tabla);
        Escribe(c.memo, c.datos);
        const std::string dbf = std::string(c.tabla) + ".dbf";
        Escribe(dbf.c_str(), DbfCrudo({{"N", 'N', 3}, {"T", 'M', 10}}, {c.fila}, c.version));
        const QByteArray tabla = Contenido(Ruta(dbf.c_str()));
        Tabla t("Zelvar", c.tabla);
        t.Open();
        EXPECT_EQ(t.FieldByName("T").AsString(), "Hola");
        t.Edit();
        try {
            t.FieldByName("T").SetAsString("Adiós");
            ADD_FAILURE() << "a text was taken";
        } catch (const ErrorTabla &e) {
            EXPECT_TRUE(e.Texto().contains("dañado")) << e.Texto().toStdString();
            EXPECT_TRUE(e.Texto().contains(QString::fromLatin1(c.memo))) << e.Texto().toStdString();
        }
        t.Cancel();
        EXPECT_EQ(Contenido(Ruta(c.memo)), c.datos);
        EXPECT_EQ(Contenido(Ruta(dbf.c_str())), tabla);
        // The rest of a row still goes in.
        t.Append();
        t.FieldByName("N").SetAsInteger(2);
        EXPECT_THROW(t.FieldByName("T").SetAsString("Otro"), ErrorTabla);
        t.Post();
        t.Close();
        EXPECT_EQ(Contenido(Ruta(c.memo)), c.datos);
        t.Open();
        EXPECT_EQ(Textos(t, "T"), QStringList({"Hola", ""}));
    }
}
