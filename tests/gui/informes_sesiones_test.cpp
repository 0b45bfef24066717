// The list reports of a solution window's report tabs on a solved school:
// the session lists against their report tables, with their fixed columns
// and titles; the teachers' reports with the columns of the week's shape;
// nothing without a solution window; pictures of the previews and a list
// exported and read back; lists wider than the paper printed whole, and an
// empty list that says so.

#include "ventana_soluc.h"

#include "impresion_pdf.h"
#include "informes_comun.h"

#include "core/modulo.h"
#include "reports/confimp.h"
#include "reports/gruporadio.h"
#include "reports/listas.h"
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
    // The columns: fixed places, the reassigned ones titled by two words
    // (the grids break them at a tilde); the titles at a fixed height, the
    // data in a smaller type. On A4 lying they fit as they are.
    Muestra(m->TabColocadas);
    TFormListasd l(QStringLiteral("colocadas"), false, true);
    ASSERT_EQ(l.Columnas.size(), 14u);
    EXPECT_EQ(l.Columnas[3].Titulo, QStringLiteral("Prof Reasig"));
    EXPECT_EQ(l.Columnas[5].Titulo, QStringLiteral("Grup Reasig"));
    EXPECT_EQ(l.Columnas[13].Titulo, QStringLiteral("Día (Hora)"));
    EXPECT_EQ(l.EscalaColumnas, 1);
    const PaginaInforme &p = l.QR.Paginas().front();
    const double margen = Informe::Px(10);
    const auto titulo = p.Busca(QStringLiteral("Aula Reasig"));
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
    EXPECT_TRUE(csv[0].startsWith(QStringLiteral("Nº;Asig;Prof;Prof Reasig;"))) << csv[0].toStdString();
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
        // Widths in characters, before any drawing smaller to fit the paper.
        std::vector<double> anchos;
        for (const ColumnaListado &c : e.Columnas) {
            titulos << c.Titulo;
            anchos.push_back(std::round(c.Ancho / e.AnchoCaracter / e.EscalaColumnas * 1e6) / 1e6);
        }
        EXPECT_EQ(titulos.join(QLatin1Char('|')),
                  QStringLiteral("Nº|Prof|Nombre|Puestas|Sin poner|Huecos|Permanencia|H.Disp.Exteriores|"
                                 "Cumple Máx/Mín.Ses.Prof"));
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
    // Within its column, a little short of the next one.
    EXPECT_LT(nombre[0]->Caja.width(), 20 * e.AnchoCaracter);
    EXPECT_GT(nombre[0]->Caja.width(), 19 * e.AnchoCaracter);
    EXPECT_LT(nombre[0]->Caja.width(), AnchoTexto(largo, nombre[0]->Fuente));
    CapturaInforme(e.QR, QStringLiteral("listado_profdisp"));
}

namespace {

// The small data set, nothing placed, in a week of `dias` days of `horas`
// hours, in a solution window in front.
class ListasPequeno : public ListasSoluc
{
protected:
    void AbrePequeno(int dias, int horas)
    {
        NDias = dias;
        NHoras = horas;
        CalculaBloques(NHoras);
        Base();
        PreparaPila();
        Abre();
        m = Abre();
        ASSERT_TRUE(m);
        m->show();
        QApplication::processEvents();
    }
};

} // namespace

// Lists wider than the paper print every column: drawn smaller while that
// keeps two thirds of their size, past that in column windows, each a pass
// over every row with the teachers' first three columns again at its left.
// Every title and cell stands within the sheet's printable width; exported
// to PDF and read back, every title is there and nothing begins past the
// edge.
TEST_F(ListasPequeno, WideListsPrintEveryColumn)
{
    // Six days of eleven hours: 66 columns of availability.
    AbrePequeno(6, 11);
    Muestra(m->TabProfDisp);
    ASSERT_EQ(TFormListasE(kInfProfDisp, false, false).Columnas.size(), 3u + 66u);
    const struct
    {
        const char *nombre;
        std::function<std::unique_ptr<MarcoListado>()> crea;
        bool ventanas;
    } casos[] = {
        {"disponibilidad_a4", [] { return std::make_unique<TFormListasE>(kInfProfDisp, false, false); },
         true},
        {"disponibilidad_a3", [] { return std::make_unique<TFormListasE>(kInfProfDisp, true, true); }, false},
        {"asignaturas_a4", [] { return std::make_unique<TFormListas>(ListaDatos::Asig, false, false); },
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::unique_ptr<MarcoListado> l = c.crea();
        ASSERT_FALSE(l->Filas.empty());
        // Read back: every title is there.
        QString primera;
        const QString lineas =
            PdfEnLaHoja(l->QR, prog.Ruta(QStringLiteral("%1.pdf").arg(QLatin1String(c.nombre))), &primera);
        int enPrimera = 0;
        for (const ColumnaListado &col : l->Columnas) {
            EXPECT_TRUE(lineas.contains(col.Titulo)) << col.Titulo.toStdString();
            enPrimera += primera.contains(col.Titulo);
        }
        // Drawn smaller or as they are, every title is on the first page;
        // in column windows the later ones are on the pages that follow.
        if (c.ventanas) {
            EXPECT_LT(enPrimera, int(l->Columnas.size()));
        } else {
            EXPECT_EQ(enPrimera, int(l->Columnas.size()));
        }
        // The exports take each row once, whole.
        EXPECT_EQ(CsvInforme(l->QR, prog.Ruta(QStringLiteral("%1.csv").arg(QLatin1String(c.nombre)))).size(),
                  qsizetype(l->Filas.size()) + 1);
    }
}

// An empty session list, printed through the print command: the paper is
// asked, then the user is told the list is empty, and no preview opens.
TEST_F(ListasPequeno, AnEmptyListSaysSo)
{
    AbrePequeno(5, 6);
    Muestra(m->TabColocadas);
    ASSERT_TRUE(TablaInforme(kInfColocadas)->IsEmpty());
    ui.EsperaCaja(QStringLiteral("La lista «Sesiones colocadas» está vacía: no hay nada que imprimir."),
                  plat::RespOk);
    RespuestaModal papel([](QWidget *w) { static_cast<TFormConfImp *>(w)->BOK->click(); });
    ImprimeListaSesiones(nullptr);
    EXPECT_TRUE(papel.Hecha());
}
