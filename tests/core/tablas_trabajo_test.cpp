#include "core/disposiciones.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "core/tablas_trabajo.h"
#include "platform/dbf/basedatos.h"
#include "platform/dbf/tabla.h"
#include "platform/escritura.h"
#include "platform/rutas.h"

#include "support/carpeta_programa.h"
#include "support/interaccion_guionada.h"
#include "support/restos_escritura.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

QStringList Nombres(const std::vector<plat::DefCampo> &campos)
{
    QStringList n;
    for (const auto &c : campos)
        n << c.nombre;
    return n;
}

QStringList Etiquetas(const std::vector<plat::DefIndice> &indices)
{
    QStringList n;
    for (const auto &i : indices)
        n << i.nombre + (i.descendente ? "-" : "") + (i.expresion ? "=" + i.campos : "");
    return n;
}

// A field as "NAME:type" with the width of a text ("ABREV:C10", "N:S").
QString Firma(const plat::DefCampo &c)
{
    const char *tipo = c.tipo == plat::TipoCampo::Texto         ? "C"
                       : c.tipo == plat::TipoCampo::EnteroCorto ? "S"
                       : c.tipo == plat::TipoCampo::Entero      ? "I"
                       : c.tipo == plat::TipoCampo::Real        ? "F"
                       : c.tipo == plat::TipoCampo::Logico      ? "L"
                                                                : "?";
    return c.nombre + ":" + tipo + (c.tipo == plat::TipoCampo::Texto ? QString::number(c.ancho) : "");
}

QStringList Firmas(const std::vector<plat::DefCampo> &campos)
{
    QStringList n;
    for (const auto &c : campos)
        n << Firma(c);
    return n;
}

// The fields as stored, and as the layout declares them.
QStringList Almacenados(const QString &base, const QString &tabla)
{
    return Firmas(plat::LeeCampos(base, tabla));
}

QStringList Declarados(const DisposicionTabla &d)
{
    return Firmas(d.campos);
}

int Filas(const QString &base, const QString &tabla)
{
    plat::Tabla t(base, tabla);
    t.Open();
    return t.RecordCount();
}

void AnadeFila(const QString &base, const QString &tabla, const QString &campo, const QString &valor)
{
    plat::Tabla t(base, tabla);
    t.Open();
    t.Append();
    t.FieldByName(campo).SetAsString(valor);
    t.Post();
}

} // namespace

TEST(Disposiciones, LayoutsHaveTheirFieldsAndTagsInOrder)
{
    struct Caso
    {
        const char *nombre;
        int campos, indices;
        const char *primeros, *ultimos; // fields; tags where marked "tags:"
    } casos[] = {
        {"Asig", 27, 19, "N N2 ID ASIG", "CUAD1 CUAD2"},
        {"Asigprof", 26, 5, "N N2 ID ASIG NIVEL CURSO PR1 NGR1 PR2", "PR10 NGR10"},
        {"AsigDepart", 45, 6, "PROFINDET PR1 NGR1 GR1 PR2", "NGR10 GR10"},
        {"profdisp", 143, 43, "NUM PROF NOMPROF L1 L2", "D19 D20"},
        {"AsigImport", 15, 7, "N ASIG GRUP PROF AULA", "EDIFICIO PREF"},
        {"Errores", 4, 0, "TEXTO TABLA LINEA ITEM", "ITEM"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const DisposicionTabla &d = DisposicionDe(c.nombre);
        EXPECT_EQ(int(d.campos.size()), c.campos);
        EXPECT_EQ(int(d.indices.size()), c.indices);
        const QStringList n = Nombres(d.campos);
        const QStringList primeros = QString(c.primeros).split(' ');
        const QStringList ultimos = QString(c.ultimos).split(' ');
        EXPECT_EQ(n.mid(n.indexOf(primeros.first()), primeros.size()), primeros);
        EXPECT_EQ(n.mid(n.size() - ultimos.size()), ultimos);
    }
    // Descending tags of profdisp only for Monday to Friday, hours 1 to 8.
    const QStringList disp = Etiquetas(DisposicionDe("profdisp").indices);
    EXPECT_EQ(disp.mid(0, 5), QStringList({"NUM", "PROF", "NOMPROF", "L1-", "L2-"}));
    EXPECT_EQ(disp.last(), "V8-");
    EXPECT_FALSE(disp.contains("S1-"));
    EXPECT_FALSE(disp.contains("L9-"));
    // The session lists define NIVELCON before CONFLEX, unlike their fields.
    const QStringList lista = Etiquetas(DisposicionDe("SesionesLista").indices);
    EXPECT_EQ(lista.mid(lista.indexOf("CON"), 3), QStringList({"CON", "NIVELCON", "CONFLEX"}));
    EXPECT_EQ(Etiquetas(DisposicionDe("Grup").indices),
              QStringList({"N", "ABREV", "TNCG=TURNO+NIVEL+CURSO+GRUPO"}));
    EXPECT_EQ(Etiquetas(DisposicionDe("infoprof").indices).mid(2, 2), QStringList({"NOMPROF", "PUESTAS-"}));
}

TEST(Disposiciones, MalformedLinesAreRefusedNamingTheToken)
{
    for (const char *mal : {"N:q", "N", "A:c0", "A:c300", "(A#:c1", "A#:c1"})
        EXPECT_THROW(CamposDeTexto(mal), std::invalid_argument) << mal;
    EXPECT_THROW(IndicesDeTexto("A-B"), std::invalid_argument);
    EXPECT_EQ(BuscaDisposicion("no-existe"), nullptr);
    EXPECT_THROW(DisposicionDe("no-existe"), std::logic_error);
}

namespace {

class TablasTrabajo_ : public ::testing::Test
{
protected:
    CarpetaPrograma prog;
    InteraccionGuionada ui;
};

} // namespace

TEST_F(TablasTrabajo_, AnEmptyFolderGetsEveryTableEmptyWithItsLayout)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    for (const TablaTrabajo &t : TablasTrabajo()) {
        SCOPED_TRACE(t.nombre);
        ASSERT_TRUE(plat::ExisteTabla(prog.Ruta(), t.nombre));
        EXPECT_EQ(Almacenados(prog.Ruta(), t.nombre), Declarados(DisposicionDe(t.disposicion)));
        EXPECT_EQ(Filas(prog.Ruta(), t.nombre), 0);
    }
    // Files under the names the program writes them; index files for
    // the tables the export copies for the converters only.
    for (const char *f :
         {"NomAsg.dbf", "Asig.dbf", "AsigTemp.dbf", "profTemp.dbf", "Errores.dbf", "inciden.dbf"})
        EXPECT_TRUE(QFileInfo(prog.Ruta(f)).isFile()) << f;
    EXPECT_EQ(QDir(prog.Ruta()).entryList({"*.mdx"}, QDir::Files, QDir::Name),
              QStringList({"Asig.mdx", "Aula.mdx", "Grup.mdx", "NomAsg.mdx", "Prof.mdx", "Soluc.mdx"}));
    // The twins are made without the \ZTEMP folder.
    EXPECT_FALSE(QFileInfo::exists(prog.Ruta("ZTEMP")));
    // Tags are known to a cursor: the groups' expression tag among them.
    plat::Tabla g(prog.Ruta(), "grupTemp");
    g.SetIndexName("TNCG");
    EXPECT_NO_THROW(g.Open());
}

TEST_F(TablasTrabajo_, ARebuildDropsEveryRowAndReplacesOtherSpellings)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    AnadeFila(prog.Ruta(), "errores", "TEXTO", "un error");
    AnadeFila(prog.Ruta(), "prof", "ABREV", "LUIS");
    // A file left by another program in capitals, with its index file.
    ASSERT_TRUE(QFile::rename(prog.Ruta("NomAsg.dbf"), prog.Ruta("NOMASG.DBF")));
    AnadeFila(prog.Ruta(), "nomasg", "ABREV", "MAT");
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("NOMASG.MDX"), "x"));
    // The errors table never had an index file: one lying there is not its.
    ASSERT_TRUE(plat::EscribeArchivoSeguro(prog.Ruta("errores.mdx"), "x"));

    ASSERT_TRUE(CreaTablasTrabajo());
    EXPECT_EQ(Filas(prog.Ruta(), "errores"), 0);
    EXPECT_EQ(Filas(prog.Ruta(), "prof"), 0);
    EXPECT_FALSE(QFileInfo::exists(prog.Ruta("NOMASG.DBF")));
    EXPECT_FALSE(QFileInfo::exists(prog.Ruta("NOMASG.MDX")));
    EXPECT_EQ(Filas(prog.Ruta(), "NomAsg.dbf"), 0);
    EXPECT_TRUE(QFileInfo::exists(prog.Ruta("errores.mdx")));
}

TEST_F(TablasTrabajo_, ImportKeepsItsTemplatesAndEveryTableThatIsThere)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    const QString import = prog.Ruta("Import");
    for (const char *t : {"NomAsg", "Prof", "Grup", "Aula"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Almacenados(import, t), Declarados(DisposicionDe(t)));
    }
    EXPECT_EQ(Almacenados(import, "asig"), Declarados(DisposicionDe("AsigImport")));
    EXPECT_EQ(Filas(import, "asig"), 0);

    // Rows of an interchange file with TIPOCON survive; a room table already
    // there is left as it is.
    AnadeFila(import, "asig", "ASIG", "MAT");
    AnadeFila(import, "aula", "ABREV", "A1");
    ASSERT_TRUE(CreaTablasTrabajo());
    EXPECT_EQ(Filas(import, "asig"), 1);
    EXPECT_EQ(Filas(import, "aula"), 1);

    // Subject entries in the working layout (no TIPOCON, as the export
    // writes them) are kept with their rows: the import reads them.
    ASSERT_TRUE(plat::BorraTabla(import, "asig"));
    plat::CreaTabla(import, "ASIG.DBF", DisposicionDe("Asig").campos);
    AnadeFila(import, "asig", "ASIG", "MAT");
    ASSERT_TRUE(CreaTablasTrabajo());
    EXPECT_EQ(Almacenados(import, "asig"), Declarados(DisposicionDe("Asig")));
    EXPECT_EQ(Filas(import, "asig"), 1);
    EXPECT_TRUE(QFileInfo::exists(prog.Ruta("Import/ASIG.DBF")));
}

TEST_F(TablasTrabajo_, ATableThatCannotBeMadeIsNamedAndTheOthersAreMade)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    // A folder in the place of one file, and a table held open by a cursor.
    ASSERT_TRUE(QFile::remove(prog.Ruta("Prof.dbf")));
    ASSERT_TRUE(QDir(prog.Ruta()).mkdir("Prof.dbf"));
    AnadeFila(prog.Ruta(), "Conex", "ABREV", "1");
    plat::Tabla abierta(prog.Ruta(), "Conex");
    abierta.Open();

    ui.EsperaCaja("Prof.dbf", plat::RespOk);
    EXPECT_FALSE(CreaTablasTrabajo());
    ASSERT_EQ(ui.Vistas().size(), 1u);
    EXPECT_TRUE(ui.Vistas()[0].texto.contains("Conex.dbf")) << ui.Vistas()[0].texto.toStdString();
    EXPECT_EQ(ui.Vistas()[0].titulo, TituloAtencion);
    // The open table kept its file and rows; the later tables were made.
    EXPECT_EQ(abierta.RecordCount(), 1);
    EXPECT_EQ(Almacenados(prog.Ruta(), "inciden"), Declarados(DisposicionDe("inciden")));
    EXPECT_EQ(Almacenados(prog.Ruta(), "profTemp"), Declarados(DisposicionDe("Prof")));
}

// A working table's file or its index file standing as each of the
// look-alikes: a file this user may write is replaced (another user's keeps
// its owner, group and mode); anything else stays as it was and is named,
// and the other tables are made.
TEST_F(TablasTrabajo_, TheRebuildReplacesOnlyFilesThisUserMayWrite)
{
    FilasSinProbar filas;
    for (const char *nombre : {"Prof.dbf", "Prof.mdx"})
        for (const Ocupante clase : kOcupantes) {
            CarpetaPrograma otra;
            const NombreOcupado o(otra.Ruta(), QLatin1String(nombre), clase);
            if (!filas.Prueba(o)) continue;
            SCOPED_TRACE(o.Que());
            InteraccionGuionada avisos;
            if (!o.SeEscribe()) avisos.EsperaCaja(QDir::toNativeSeparators(o.Ruta()), plat::RespOk);
            EXPECT_EQ(CreaTablasTrabajo(), o.SeEscribe());
            if (o.SeEscribe())
                EXPECT_EQ(Almacenados(otra.Ruta(), "Prof"), Declarados(DisposicionDe("Prof")));
            else
                EXPECT_TRUE(o.Intacto());
            if (clase == Ocupante::DeOtroEscribible) {
                EXPECT_TRUE(o.DuenoYModoIntactos());
            }
            EXPECT_EQ(Almacenados(otra.Ruta(), "profTemp"), Declarados(DisposicionDe("Prof")));
        }
    SALTA_FILAS_SIN_PROBAR(filas);
}

TEST_F(TablasTrabajo_, CreaTablaAsigMakesOnlyTheSubjectEntries)
{
    ASSERT_TRUE(CreaTablasTrabajo());
    AnadeFila(prog.Ruta(), "asig", "ASIG", "MAT");
    AnadeFila(prog.Ruta(), "prof", "ABREV", "LUIS");
    CreaTablaAsig();
    EXPECT_EQ(Filas(prog.Ruta(), "asig"), 0);
    EXPECT_EQ(Filas(prog.Ruta(), "prof"), 1);
    plat::Tabla abierta(prog.Ruta(), "asig");
    abierta.Open();
    EXPECT_THROW(CreaTablaAsig(), plat::ErrorTabla);
}
