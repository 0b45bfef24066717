/*
 * Helpers shared by the table tests. The fixture maps the alias "Zelvar" to a fresh program folder
 * before each test and removes the alias afterwards. DbfCrudo builds a dBase file byte by byte: it
 * lays out the header, the field descriptors, the 0x0D terminator, the records and the closing
 * 0x1A. A test writes those bytes with Escribe, opens the table through the alias, and checks the
 * results with Contenido and Columna.
 */
#pragma once
// Helpers of the table layer's tests: a program folder with the alias
// "Zelvar" on it, and dBase files built byte by byte as other programs write
// them.

#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "support/carpeta_programa.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

struct CampoCrudo
{
    const char *nombre;
    char tipo;
    int ancho;
    int decimales = 0;
};

// A table file as another program would leave it. `registros` are the
// records' bytes after the deletion flag, `borrados` their flags.
inline QByteArray DbfCrudo(const std::vector<CampoCrudo> &campos, const std::vector<std::string> &registros,
                           std::uint8_t version = 0x03, std::uint8_t marcaIndice = 0,
                           std::uint8_t idioma = 0x57, const std::vector<bool> &borrados = {},
                           int relleno = 0)
{
    // The record length counts the deletion flag byte and any padding after the fields; three
    // fields of width 4 give 13.
    int longRegistro = 1 + relleno;
    for (const auto &c : campos)
        longRegistro += c.ancho;
    // The header is 32 bytes, plus 32 per field descriptor, plus one terminator byte; three fields
    // give 129.
    const int longCabecera = 32 + 32 * static_cast<int>(campos.size()) + 1;
    QByteArray d(longCabecera, '\0');
    d[0] = static_cast<char>(version);
    d[1] = 99;
    d[2] = 7;
    d[3] = 15;
    const auto n = static_cast<std::uint32_t>(registros.size());
    // The record count is stored little-endian, as are the header length at byte 8 and the record
    // length at byte 10.
    for (int i = 0; i < 4; ++i)
        d[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    d[8] = static_cast<char>(longCabecera & 0xFF);
    d[9] = static_cast<char>(longCabecera >> 8);
    d[10] = static_cast<char>(longRegistro & 0xFF);
    d[11] = static_cast<char>(longRegistro >> 8);
    d[28] = static_cast<char>(marcaIndice);
    d[29] = static_cast<char>(idioma);
    for (size_t i = 0; i < campos.size(); ++i) {
        char *p = d.data() + 32 + 32 * i;
        // strncpy copies at most 11 bytes of the name and fills the rest of those 11 with zeros.
        std::strncpy(p, campos[i].nombre, 11);
        p[11] = campos[i].tipo;
        p[16] = static_cast<char>(campos[i].ancho);
        p[17] = static_cast<char>(campos[i].decimales);
    }
    d[longCabecera - 1] = 0x0D;
    for (size_t r = 0; r < registros.size(); ++r) {
        // A record whose entry in borrados is true starts with '*'; records past the end of
        // borrados stay live.
        std::string reg(1, r < borrados.size() && borrados[r] ? '*' : ' ');
        reg += registros[r];
        // Short records are padded with spaces to the record length, and longer ones are cut.
        reg.resize(static_cast<size_t>(longRegistro), ' ');
        d.append(reg.data(), static_cast<qsizetype>(reg.size()));
    }
    d.append('\x1A');
    return d;
}

inline QByteArray Contenido(const QString &ruta)
{
    QFile f(ruta);
    // A file that cannot be opened reads as an empty array.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

class DbfPrueba : public ::testing::Test
{
protected:
    void SetUp() override { plat::FijaAlias(QStringLiteral("Zelvar"), carpeta.Ruta()); }
    void TearDown() override { plat::QuitaAlias(QStringLiteral("Zelvar")); }

    void Escribe(const QString &nombre, const QByteArray &datos)
    {
        // A failed ASSERT here returns only from this helper, so the calling test carries on.
        ASSERT_TRUE(plat::EscribeArchivoSeguro(carpeta.Ruta(nombre), datos));
    }

    // Teachers as the working table lays them out, with a few rows.
    void CreaProfes(const std::vector<std::pair<QString, QString>> &filas)
    {
        using namespace plat;
        CreaTabla("Zelvar", "Prof",
                  {CampoEnteroCorto("N"), CampoEnteroCorto("ID"), CampoTexto("NOMBRE", 80),
                   CampoTexto("ABREV", 10), CampoEnteroCorto("MAXHDIA"), CampoTexto("DEPART", 40)},
                  {Indice("N"), Indice("NOMBRE"), Indice("ABREV"), Indice("DEPART")});
        Tabla t("Zelvar", "prof.dbf");
        t.Open();
        int n = 0;
        for (const auto &[abrev, depart] : filas) {
            // N counts from 1 and ID from 0, one row per pair in the given order.
            t.Append();
            t.FieldByName("N").SetAsInteger(++n);
            t.FieldByName("ID").SetAsInteger(n - 1);
            t.FieldByName("ABREV").SetAsString(abrev);
            t.FieldByName("NOMBRE").SetAsString(QStringLiteral("Profesor ") + abrev);
            t.FieldByName("DEPART").SetAsString(depart);
            t.Post();
        }
    }

    // The values of one field over the rows a cursor shows, in its order.
    static QStringList Columna(plat::Tabla &t, const QString &campo)
    {
        QStringList v;
        // The cursor is left at Eof, so a caller moves it again before editing.
        for (t.First(); !t.Eof(); t.Next())
            v << t.FieldByName(campo).AsString();
        return v;
    }

    CarpetaPrograma carpeta;
};
