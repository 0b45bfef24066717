// The list reports of a solution window's report tabs on a solved school:
// the session lists against their report tables, with their fixed columns
// and titles; the teachers' reports with the columns of the week's shape;
// nothing without a solution window; pictures of the previews and a list
// exported and read back.

#include "ventana_soluc.h"

#include "informes_comun.h"

#include "core/modulo.h"
#include "reports/confimp.h"
#include "reports/gruporadio.h"
#include "reports/listasd.h"
#include "solution/soluc_informes.h"

#include <QRadioButton>

namespace {

// A record's texts, field by field in the order named.
std::vector<QStringList> Registros(plat::Tabla &t, const QStringList &campos)
{
    std::vector<QStringList> r;
    for (std::uint32_t reg : t.Filas()) {
        QStringList f;
        for (const QString &c : campos)
            f << t.Valor(reg, t.FieldByName(c).Index()).toString().trimmed();
        r.push_back(f);
    }
    return r;
}

class ListasSoluc : public VentanaSoluc
{
protected:
    void AbreEscuela()
    {
        Escuela(escuela::Perfil::Escuela, 2);
        Abre(); // docked in the fake main window, which is not shown
        m = Abre();
        ASSERT_TRUE(m);
        m->show();
        QApplication::processEvents();
    }
    void Muestra(Pagina *p)
    {
        if (p->Control() == m->PageControlOtros) Elige(m->TabOtros);
        Elige(p);
    }
    TMarcoSoluc *m = nullptr;
};

} // namespace

TEST_F(ListasSoluc, EachSessionListPrintsItsTableInFourteenColumns)
{
    AbreEscuela();
    const QStringList campos = {"NUM",   "ASIG",   "PROF", "PROFR", "GRUP",    "GRUPR",    "AULA",
                                "AULAR", "SESION", "TIPO", "CON",   "CONFLEX", "NIVELCON", "DIAHORA"};
    const struct
    {
        Pagina *TMarcoSoluc::*pagina;
        int informe;
        const char *titulo;
    } casos[] = {
        {&TMarcoSoluc::TabSinColocar, kInfSinColocar, "Sesiones sin colocar"},
        {&TMarcoSoluc::TabColocadas, kInfColocadas, "Sesiones colocadas"},
        {&TMarcoSoluc::TabNoPrefer, kInfNoPref, "Sesiones que no cumplen preferencias"},
        {&TMarcoSoluc::TabLibres, kInfReasig, "Sesiones reasignadas"},
    };
    for (const auto &c : casos) {
        Muestra(m->*c.pagina);
        SCOPED_TRACE(m->NombreInforme.toStdString());
        // Through the paper dialog, as the print command makes it.
        RespuestaModal r([](QWidget *w) { static_cast<TFormConfImp *>(w)->BOK->click(); });
        TFormListasd l(nullptr);
        EXPECT_EQ(l.Tag, 1);
        ASSERT_EQ(l.NumInforme, c.informe);
        EXPECT_EQ(l.Titulo, QString::fromUtf8(c.titulo));
        plat::Tabla &t = *TablaInforme(c.informe);
        const std::vector<QStringList> registros = Registros(t, campos);
        ASSERT_EQ(l.Filas.size(), registros.size());
        for (std::size_t i = 0; i < registros.size(); ++i) {
            QStringList f = l.Filas[i];
            for (QString &x : f)
                x = x.trimmed();
            EXPECT_EQ(f, registros[i]) << i;
        }
        if (c.informe == kInfColocadas) {
            ASSERT_GT(registros.size(), 100u);
            EXPECT_GT(l.QR.Paginas().size(), 2u);
        }
    }
    // The columns: fixed places, the reassigned ones titled with a tilde
    // between the two words; the titles at a fixed height, the data in a
    // smaller type.
    Muestra(m->TabColocadas);
    TFormListasd l(QStringLiteral("colocadas"), false, false);
    ASSERT_EQ(l.Columnas.size(), 14u);
    EXPECT_EQ(l.Columnas[3].Titulo, QStringLiteral("Prof~Reasig"));
    EXPECT_EQ(l.Columnas[5].Titulo, QStringLiteral("Grup~Reasig"));
    EXPECT_EQ(l.Columnas[13].Titulo, QStringLiteral("Día (Hora)"));
    const PaginaInforme &p = l.QR.Paginas().front();
    const double margen = Informe::Px(10);
    const auto titulo = p.Busca(QStringLiteral("Aula~Reasig"));
    ASSERT_EQ(titulo.size(), 1u);
    EXPECT_DOUBLE_EQ(titulo[0]->Caja.left(), margen + 372);
    EXPECT_DOUBLE_EQ(titulo[0]->Caja.top(), margen + 56);
    const auto dia = p.Busca(l.Filas[0][13]);
    ASSERT_FALSE(dia.empty());
    EXPECT_DOUBLE_EQ(dia[0]->Caja.left(), margen + 654);
    EXPECT_DOUBLE_EQ(dia[0]->Caja.width(), 71);
    EXPECT_EQ(dia[0]->Fuente.pointSize(), 7);
    CapturaInforme(l.QR, QStringLiteral("listado_colocadas"));

    // Exported and read back: the titles, then a line per session.
    const QStringList csv = CsvInforme(l.QR, prog.Ruta("colocadas.csv"));
    ASSERT_EQ(csv.size(), qsizetype(l.Filas.size()) + 1);
    EXPECT_TRUE(csv[0].startsWith(QStringLiteral("Nº;Asig;Prof;Prof~Reasig;"))) << csv[0].toStdString();
    EXPECT_EQ(csv[1].split(QLatin1Char(';')).size(), 14);
}

TEST_F(ListasSoluc, WithoutASolutionWindowNothingIsAsked)
{
    ASSERT_EQ(MarcoSoluc, nullptr);
    TFormListasd l(nullptr); // a paper dialog would wait here
    EXPECT_EQ(l.Tag, 0);
    EXPECT_TRUE(l.QR.Paginas().empty());
    TFormListasE e(nullptr);
    EXPECT_EQ(e.Tag, 0);
}

TEST_F(ListasSoluc, TheTeacherReportsTakeTheirColumnsFromTheTable)
{
    AbreEscuela();
    // A name longer than 20 characters.
    const QString largo = QStringLiteral("Profesora de nombre larguísimo");
    Muestra(m->TabInfHorProf);
    {
        RespuestaModal r([](QWidget *w) { static_cast<TFormConfImp *>(w)->BOK->click(); });
        TFormListasE e(nullptr);
        ASSERT_EQ(e.NumInforme, kInfInfoProf);
        EXPECT_EQ(e.Titulo, QStringLiteral("Informe de horarios de profesores"));
        QStringList titulos;
        std::vector<double> anchos;
        for (const ColumnaListado &c : e.Columnas) {
            titulos << c.Titulo;
            anchos.push_back(c.Ancho / e.AnchoCaracter);
        }
        EXPECT_EQ(titulos.join(QLatin1Char('|')),
                  QStringLiteral("Nº|Prof|Nombre|Puestas|Sin poner|Huecos|Permanencia|H.Disp.Exteriores|"
                                 "Cumple Max/Min.Ses.Prof"));
        EXPECT_EQ(anchos, std::vector<double>({5, 10, 20, 7, 7, 7, 7, 7, 7}));
        EXPECT_EQ(e.AnchoCaracter, e.AnchoLetra) << "the full width of O";
        ASSERT_EQ(int(e.Filas.size()), NProf);
        CapturaInforme(e.QR, QStringLiteral("listado_infoprof"));
    }

    Muestra(m->TabProfDisp);
    auto titulos = [](const TFormListasE &e) {
        QStringList r;
        for (const ColumnaListado &c : e.Columnas)
            r << c.Titulo;
        return r;
    };
    {
        TFormListasE e(kInfProfDisp, false, true);
        const QStringList t = titulos(e);
        ASSERT_EQ(t.size(), 3 + NDias * NHoras);
        EXPECT_EQ(t.mid(0, 3), QStringList({"Nº", "Prof", "Nombre"}));
        const char dias[] = "LMXJVSD";
        for (int d = 0; d < NDias; ++d)
            for (int h = 0; h < NHoras; ++h)
                EXPECT_EQ(t[3 + d * NHoras + h], QLatin1Char(dias[d]) + QString::number(h + 1));
        EXPECT_DOUBLE_EQ(e.Columnas[0].Ancho, 4 * e.AnchoCaracter);
        EXPECT_DOUBLE_EQ(e.Columnas[3].Ancho, 2 * e.AnchoCaracter);
    }
    // Four days: the columns of the fifth day on are left out whatever
    // hours they have.
    const int dias = NDias;
    ASSERT_GE(dias, 5);
    NDias = 4;
    const QStringList cuatro = titulos(TFormListasE(kInfProfDisp, false, true));
    NDias = dias;
    EXPECT_EQ(cuatro.size(), 3 + 4 * NHoras);
    EXPECT_FALSE(cuatro.contains(QStringLiteral("V1")));
    EXPECT_TRUE(cuatro.contains(QStringLiteral("J1")));

    // The long name is cut at its column's 20 characters.
    DataMod->TablaProfDisp.First();
    DataMod->TablaProfDisp.Edit();
    DataMod->TablaProfDisp.FieldByName(QStringLiteral("NOMPROF")).SetAsString(largo);
    DataMod->TablaProfDisp.Post();
    TFormListasE e(kInfProfDisp, false, true);
    const auto nombre = e.QR.Paginas().front().Busca(largo);
    ASSERT_EQ(nombre.size(), 1u);
    EXPECT_DOUBLE_EQ(nombre[0]->Caja.width(), 20 * e.AnchoCaracter);
    EXPECT_LT(nombre[0]->Caja.width(), AnchoTexto(largo, nombre[0]->Fuente));
    CapturaInforme(e.QR, QStringLiteral("listado_profdisp"));
}
