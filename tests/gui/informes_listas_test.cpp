// The data lists report over the working tables of a generated school: the
// columns each list takes from its table's fields, the rows against the
// model in the table's order, the pages with their header, the paper dialog
// (A3 lying, and cancelled), and the PDF of a list.

#include "reports/confimp.h"
#include "reports/exporta.h"
#include "reports/gruporadio.h"
#include "reports/listas.h"

#include "informes_comun.h"

#include "bench/escuela/escuela.h"
#include "core/error.h"
#include "platform/codepage.h"
#include "platform/dbf/tabla.h"
#include "support/conjunto_datos.h"
#include "support/gui/ventanas.h"
#include "support/impresion_qt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ListasDatos : public ConjuntoDatos
{
protected:
    void SetUp() override
    {
        ConjuntoDatos::SetUp();
        escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
        LlenaTablasDatos();
    }
    static std::vector<plat::DefCampo> Campos(const QString &tabla)
    {
        plat::Tabla t(QStringLiteral("Zelvar"), tabla);
        t.Open();
        return t.FieldDefs();
    }
    static QString Columnas(ListaDatos l, const QString &tabla)
    {
        QStringList r;
        for (const ColumnaDatos &c : ColumnasListaDatos(l, Campos(tabla)))
            r << QStringLiteral("%1 %2 %3").arg(c.Campo).arg(c.Ancho).arg(c.Titulo);
        return r.join(QStringLiteral(", "));
    }
};

} // namespace

TEST_F(ListasDatos, EachListTakesItsColumnsFromItsTable)
{
    // Field, width in characters, title: the grids' display order and
    // widths, the fields left out, the titles by field name.
    const struct
    {
        ListaDatos lista;
        const char *tabla, *columnas;
    } casos[] = {
        {ListaDatos::Incidencias, "inciden.dbf", "TEXTO 200 Advertencias"},
        {ListaDatos::Errores, "errores.dbf", "TEXTO 122 TEXTO, TABLA 20 TABLA, LINEA 10 LINEA, ITEM 10 ITEM"},
        {ListaDatos::NomAsg, "Nomasg.dbf",
         "N 10 Nº, ABREV 10 Abrev, ABREV8 10 Abrev.larga, NOMBRE 80 Nombre, POND 10 Pond., ACTIV 10 Activ."},
        {ListaDatos::Asig, "asig.dbf",
         "N 4 Nº, ASIG 10 Asig, GRUP 10 Grupo, PROF 10 Prof, AULA0 10 Aula1, AULA1 10 Aula2, AULA2 10 Aula3, "
         "AULA3 10 Aula4, AULA4 10 Aula5, ACTIV 10 Activ., EDIFICIO 3 Edif, NALUM 4 Alum, NHORAS 3 Horas, "
         "SESI 8 Sesiones, TIPO 4 Tipo, NCON 4 Conex, SESICON 8 SesionesC, NCONFLEX 4 ConexFlex, "
         "NIVELCON 4 NivelCFlex"},
        {ListaDatos::Prof, "prof.dbf",
         "ABREV 10 Abrev, NOMBRE 40 Nombre, MAXHDIA 10 MaxHDia, MINHDIA 10 MinHDia, DEPART 40 DEPART"},
        {ListaDatos::Grup, "grup.DBF",
         "ABREV 10 Abrev, TURNO 4 Turno, NIVEL 7 Nivel, CURSO 4 Curso, GRUPO 4 Grupo, MAXALUM 10 MaxAlum, "
         "DESCRIP 80 DESCRIP, TUTOR 10 TUTOR"},
        {ListaDatos::Aula, "aula.DBF",
         "ABREV 10 Abrev, NOMBRE 40 Nombre, MAXALUM 10 MaxAlum, EDIFICIO 3 Edif"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        EXPECT_EQ(Columnas(c.lista, QString::fromLatin1(c.tabla)), QString::fromUtf8(c.columnas));
    }
    // The teacher pools: every field in its order, the two-character counts
    // widened to three.
    const QString pools = Columnas(ListaDatos::AsigProf, QStringLiteral("AsigProf.DBF"));
    EXPECT_TRUE(pools.startsWith(QStringLiteral("N 10 Nº, N2 10 N2, ID 10 ID, ASIG 10 Asig, NIVEL 5 Nivel, "
                                                "CURSO 3 Curso, PR1 10 PR1, NGR1 3 NGR1, PR2 10 PR2")))
        << pools.toStdString();
    EXPECT_TRUE(pools.endsWith(QStringLiteral("PR10 10 PR10, NGR10 3 NGR10"))) << pools.toStdString();
}

TEST_F(ListasDatos, TheRowsAreTheTablesRecordsInItsOrder)
{
    TFormListas l(ListaDatos::Prof, false, true);
    ASSERT_EQ(l.Titulo, QStringLiteral("Lista de profesores"));
    // prof.dbf in the order of N: the teachers as the model numbers them.
    std::vector<int> orden;
    for (int i = 0; i < NProf; ++i)
        if (ListaProf[i].ID != IdVacio) orden.push_back(i);
    std::stable_sort(orden.begin(), orden.end(),
                     [](int a, int b) { return ListaProf[a].N < ListaProf[b].N; });
    // The table's pseudo row "*" (the teacher taken from a pool) is listed too.
    std::vector<QStringList> filas;
    for (const QStringList &f : l.Filas)
        if (f[0] != QLatin1String("*")) filas.push_back(f);
    EXPECT_EQ(filas.size() + 1, l.Filas.size());
    ASSERT_EQ(filas.size(), orden.size());
    for (std::size_t r = 0; r < orden.size(); ++r) {
        const ProfRec &p = ListaProf[orden[r]];
        SCOPED_TRACE(r);
        EXPECT_EQ(filas[r][0], plat::DesdeAnsiCampo(p.ABREV, sizeof p.ABREV).trimmed());
        EXPECT_EQ(filas[r][1], plat::DesdeAnsiCampo(p.NOMBRE, sizeof p.NOMBRE).trimmed());
        EXPECT_EQ(filas[r][4], plat::DesdeAnsiCampo(p.DEPART, sizeof p.DEPART).trimmed());
    }
    // The pages: A4 lying, the title, the column titles and the rows under
    // the header's line.
    ASSERT_FALSE(l.QR.Paginas().empty());
    EXPECT_DOUBLE_EQ(l.QR.Papel.AnchoMm, 297);
    const PaginaInforme &p = l.QR.Paginas()[0];
    EXPECT_EQ(p.Busca(QStringLiteral("Lista de profesores")).size(), 1u);
    EXPECT_EQ(p.Busca(QStringLiteral("Dartomel")).size(), 1u);
    const auto titulo = p.Busca(QStringLiteral("MaxHDia"));
    ASSERT_EQ(titulo.size(), 1u);
    const auto dato = p.Busca(filas[0][1]);
    ASSERT_FALSE(dato.empty());
    EXPECT_GT(dato[0]->Caja.top(), titulo[0]->Caja.bottom());
    EXPECT_EQ(p.Filas.front(), l.Filas.front());
    // Columns lie side by side, each as wide as its characters.
    ASSERT_EQ(l.Columnas.size(), 5u);
    EXPECT_DOUBLE_EQ(l.Columnas[0].Izquierda, 5);
    EXPECT_DOUBLE_EQ(l.Columnas[1].Izquierda, 5 + 10 * l.AnchoCaracter);
    EXPECT_DOUBLE_EQ(l.Columnas[1].Ancho, 40 * l.AnchoCaracter);
}

TEST_F(ListasDatos, TheErrorsListAndAnEmptyTable)
{
    AnadeError(QStringLiteral("Un error de prueba"), QStringLiteral("Profesores"), 3, 2);
    TFormListas e(ListaDatos::Errores, false, false);
    ASSERT_FALSE(e.Filas.empty());
    EXPECT_EQ(e.Filas.back(), QStringList({"Un error de prueba", "Profesores", "3", "2"}));
    // With no incidents window there is nothing to list; an empty table
    // prints no page.
    TFormListas i(ListaDatos::Incidencias, false, false);
    EXPECT_TRUE(i.Filas.empty());
    EXPECT_TRUE(i.QR.Paginas().empty());
}

TEST_F(ListasDatos, ThePaperDialogSetsPaperAndTag)
{
    {
        RespuestaModal r([](QWidget *w) {
            auto *d = qobject_cast<TFormConfImp *>(w);
            ASSERT_TRUE(d);
            // Offered A4 upright every time.
            EXPECT_EQ(d->RGPapel->ItemIndex(), 0);
            EXPECT_EQ(d->RGOrienta->ItemIndex(), 0);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Imprimir en A4 vertical"));
            GuardaCaptura(d, QStringLiteral("confimp"));
            d->RGPapel->Item(1)->click();
            d->RGOrienta->Item(1)->click();
            d->BOK->click();
        });
        TFormListas l(ListaDatos::Aula, nullptr);
        EXPECT_EQ(l.Tag, 1);
        EXPECT_DOUBLE_EQ(l.QR.Papel.AnchoMm, 420);
        EXPECT_DOUBLE_EQ(l.QR.Papel.AltoMm, 297);
    }
    {
        RespuestaModal r([](QWidget *w) { static_cast<TFormConfImp *>(w)->BitBtn1->click(); });
        TFormListas l(ListaDatos::Aula, nullptr);
        EXPECT_EQ(l.Tag, 0);
    }
}

TEST_F(ListasDatos, AListExportsToPdf)
{
    TFormListas l(ListaDatos::Asig, false, true);
    ASSERT_GE(l.QR.Paginas().size(), 2u) << "a small school's entries fill more than a page";
    CapturaInforme(l.QR, QStringLiteral("listado_asignaturas"));
    const QString ruta = prog.Ruta("asignaturas.pdf");
    QString error;
    ASSERT_TRUE(ExportaInforme(l.QR, FormatoExporta::Pdf, ruta, &error)) << error.toStdString();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    EXPECT_EQ(datos.count("/Type /Page\n") + datos.count("/Type /Page\r") + datos.count("/Type /Page "),
              qsizetype(l.QR.Paginas().size()));
}
