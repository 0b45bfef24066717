// The subject timetable on the school: the rows of the periods, each day's
// cell against the sessions placed there, each of the report's rows as high
// as its cells take, and the picker that previews it from the main window's
// menu; a crowded cell printed whole, over pages when it needs them.

#include "horarioasig_comun.h"
#include "impresion_pdf.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/rutas.h"
#include "reports/exporta.h"
#include "reports/horarioasig.h"
#include "reports/vistaprevia.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/otros_lectores.h"
#include "ui/combobusqueda.h"

#include <map>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using HorarioAsig = HorarioAsigDatos;

// The subject name placed most often in the school, and its abbreviation.
int NombreMasPuesto()
{
    std::map<int, int> veces;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].Inicio >= 0 && Pila[i].NomAsg >= 0) ++veces[Pila[i].NomAsg];
    int mejor = -1;
    for (const auto &[n, c] : veces)
        if (mejor < 0 || c > veces[mejor]) mejor = n;
    return mejor;
}

int FilasInforme(const Informe &r)
{
    int n = 0;
    for (const PaginaInforme &p : r.Paginas())
        n += int(p.Filas.size());
    return n;
}

TEST_F(HorarioAsig, TheCellsOfASubjectOnTheSchool)
{
    Escuela(escuela::Perfil::Escuela, 2);
    const int n = NombreMasPuesto();
    ASSERT_GE(n, 0);
    const QString abrev = plat::DesdeAnsi(ListaNomAsg[n].ABREV);
    TablaHorarioAsig t;
    ASSERT_TRUE(ConstruyeHorarioAsig(abrev, t));
    EXPECT_EQ(t.NombreAsignatura, plat::DesdeAnsi(ListaNomAsg[n].NOMBRE));
    // Without half hours a row per hour: periods 0, 2, 4, ...
    ASSERT_EQ(MediasHoras, 0);
    ASSERT_EQ(int(t.Filas.size()), NHoras);
    for (int f = 0; f < NHoras; ++f) {
        EXPECT_EQ(t.Filas[std::size_t(f)].N, f * 2);
        EXPECT_EQ(t.Filas[std::size_t(f)].Hora, plat::DesdeAnsi(TextosHoras[f * 2].TEXTOHOR));
    }
    // Every placed session of the subject is a line of its cell, in stack order.
    std::map<std::pair<int, int>, QStringList> esperado;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const SesionRec &s = Pila[i];
        if (s.NomAsg != n || s.Inicio < 0 || s.Inicio % 2) continue;
        esperado[{s.Inicio / (NHoras * 2), s.Inicio % (NHoras * 2)}] << LineaHorarioAsig(s);
    }
    int maximo = 0, llenas = 0;
    for (const FilaHorarioAsig &f : t.Filas)
        for (int d = 0; d < 7; ++d) {
            const QStringList &e = esperado[{d, f.N}];
            EXPECT_EQ(f.Dia[d], e.isEmpty() ? QString() : e.join("\r\n") + "\r\n") << d << " " << f.N;
            maximo = std::max(maximo, int(e.size()));
            llenas += !e.isEmpty();
        }
    EXPECT_EQ(t.MaxEntradas, maximo);
    EXPECT_GT(llenas, 5);

    // The table left in the program folder, as other programs read it: a
    // row per period with the day cells in its memo fields, and its index.
    const QString dbf = QDir(plat::DirPrograma()).filePath(QStringLiteral("horarioasig.dbf"));
    QString error;
    const QStringList leidas = otros_lectores::Dbfread(dbf, &error);
    ASSERT_EQ(int(leidas.size()), NHoras) << error.toStdString();
    for (int f = 0; f < NHoras; ++f) {
        QStringList campos{QString::number(f * 2), t.Filas[std::size_t(f)].Hora};
        for (const QString &dia : t.Filas[std::size_t(f)].Dia)
            campos << QString(dia).replace("\r", "\\r").replace("\n", "\\n");
        EXPECT_EQ(leidas[f], campos.join('|'));
    }
    EXPECT_EQ(otros_lectores::Mdx(dbf, QStringLiteral("N")).toStdString(), "");

    // The report: a row per period, as high as the fullest cell, each day's
    // entries in its column.
    TFormHorarioPorAsig r(t);
    ASSERT_FALSE(r.QR.Paginas().empty());
    const PaginaInforme &p = r.QR.Paginas()[0];
    EXPECT_FALSE(p.Busca(QString::fromLatin1(TituloHorario) + " - " + t.NombreAsignatura).empty());
    EXPECT_FALSE(p.Busca(NombresDias[0]).empty());
    EXPECT_EQ(FilasInforme(r.QR), NHoras);
    for (const auto &[clave, e] : esperado)
        if (clave.first < 5) {
            bool visto = false;
            for (const PaginaInforme &pg : r.QR.Paginas())
                visto = visto || !pg.Busca(e.join('\n')).empty();
            EXPECT_TRUE(visto) << e.join('|').toStdString();
        }
    // Every row as high as its texts take in their columns, wrapped in the
    // fonts they are drawn in.
    for (const ElementoInforme &el : p.Elementos) {
        if (el.Clase != ElementoInforme::Tipo::Texto || el.Caja.top() < r.QR.ArribaCuerpo() - 0.5) continue;
        const double necesita = el.Ajusta ? AltoTextoAjustado(el.Texto, el.Fuente, el.Caja.width())
                                          : AltoTexto(el.Texto, el.Fuente);
        EXPECT_GE(el.Caja.height() + 0.01, necesita) << el.Texto.toStdString();
    }

    // Its exports, as a reader of each file reads them: the title over the
    // hours and the days over their cells, then a row per period, whose
    // cells hold the entries of each day one after another.
    const QString titulo = QString::fromLatin1(TituloHorario) + " - " + t.NombreAsignatura;
    EXPECT_EQ(r.QR.Titulo, titulo);
    QTemporaryDir dir;
    for (const FormatoExporta formato : {FormatoExporta::Texto, FormatoExporta::Csv, FormatoExporta::Html}) {
        const QString ruta = dir.filePath(formato == FormatoExporta::Html  ? "asig.html"
                                          : formato == FormatoExporta::Csv ? "asig.csv"
                                                                           : "asig.txt");
        QString error;
        ASSERT_TRUE(ExportaInforme(r.QR, formato, ruta, &error)) << error.toStdString();
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        SCOPED_TRACE(ruta.toStdString());
        const std::vector<QStringList> filas = formato == FormatoExporta::Html
                                                   ? FilasHtml(texto)
                                                   : FilasExportadas(texto, formato == FormatoExporta::Csv);
        ASSERT_EQ(int(filas.size()), 1 + NHoras);
        EXPECT_EQ(filas[0], QStringList(titulo) + QStringList(NombresDias, NombresDias + NDias));
        for (int h = 0; h < NHoras; ++h) {
            const FilaHorarioAsig &fila = t.Filas[std::size_t(h)];
            QStringList debida{fila.Hora};
            for (int d = 0; d < NDias; ++d)
                debida << esperado[{d, fila.N}].join(" / ");
            EXPECT_EQ(filas[std::size_t(1 + h)], debida) << h;
        }
        if (formato == FormatoExporta::Html) {
            EXPECT_TRUE(texto.contains("<title>" + titulo.toHtmlEscaped() + "</title>"));
        }
    }

    // Half hours: a row for every half-hour period.
    MediasHoras = 1;
    ASSERT_TRUE(ConstruyeHorarioAsig(abrev, t));
    MediasHoras = 0;
    EXPECT_EQ(int(t.Filas.size()), NHoras * 2);
    EXPECT_EQ(t.Filas.back().N, NHoras * 2 - 1);

    // Nothing for an empty or unknown abbreviation.
    EXPECT_FALSE(ConstruyeHorarioAsig(QString(), t));
    EXPECT_FALSE(ConstruyeHorarioAsig(QStringLiteral("NOHAY"), t));
}

// What a session lacks leaves nothing in its line, as in the cells of the
// other timetables: no blank in front of the brackets when it has no
// teacher, no empty line in front of the others when it has none of the
// three. One of the first four hours of Monday or Tuesday a case, the
// session alone; Wednesday's first hour holds the session with none of the
// three, first in the stack, and the one with all three.
TEST_F(HorarioAsig, AMissingTeacherGroupOrRoomLeavesNoBlank)
{
    Nombre(0, "MAT");
    Pon(Prof(0, "P1").NOMBRE, "Ana Ruiz");
    ListaProf[0].MAXHDIA = NHoras;
    Grup(0, "1A", "ESO", "1", "A");
    Aula(0, "A1");
    struct Caso
    {
        const char *grup, *prof, *aula, *linea;
    };
    const Caso casos[] = {
        {"", "", "", ""},
        {"1A", "P1", "A1", "Ana Ruiz (1A-A1)"},
        {"1A", "P1", "", "Ana Ruiz (1A)"},
        {"", "P1", "A1", "Ana Ruiz (A1)"},
        {"", "P1", "", "Ana Ruiz"},
        {"1A", "", "A1", "(1A-A1)"},
        {"1A", "", "", "(1A)"},
        {"", "", "A1", "(A1)"},
    };
    const int n = int(std::size(casos));
    for (int k = 0; k < n; ++k)
        Entrada(k, "MAT", casos[k].grup, casos[k].prof, casos[k].aula, "2", "11");
    ASSERT_NO_FATAL_FAILURE(PreparaPila());
    for (int k = 0; k < n; ++k) {
        ASSERT_GE(SesionDe(k, 1), 0) << k;
        ASSERT_EQ(PonSesion(SesionDe(k, 0), IndiceCelda(k / 4, k % 4, 0)), 1) << k;
    }
    // Placing refuses a second session of a subject beside one without
    // teacher, group or room; the report reads the start alone.
    for (int k : {0, 1})
        Pila[SesionDe(k, 1)].Inicio = IndiceCelda(2, 0, 0);
    TablaHorarioAsig t;
    ASSERT_TRUE(ConstruyeHorarioAsig(QStringLiteral("MAT"), t));
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const QString linea = QString::fromUtf8(casos[k].linea);
        EXPECT_EQ(t.Filas[std::size_t(k % 4)].Dia[k / 4], linea.isEmpty() ? QString() : linea + "\r\n");
    }
    EXPECT_EQ(t.Filas[0].Dia[2], QStringLiteral("Ana Ruiz (1A-A1)\r\n"));
    EXPECT_EQ(t.MaxEntradas, 1);
}

TEST_F(HorarioAsig, ASubjectWithNothingPlacedPrintsEmptyRows)
{
    Clases(
        3, [](int i) { return QStringLiteral("Profesor %1").arg(i + 1); }, [](int i) { return i * 2; });
    TablaHorarioAsig t;
    ASSERT_TRUE(ConstruyeHorarioAsig(QStringLiteral("LEN"), t));
    EXPECT_EQ(t.MaxEntradas, 0);
    TFormHorarioPorAsig r(t);
    ASSERT_EQ(r.QR.Paginas().size(), 1u);
    EXPECT_EQ(FilasInforme(r.QR), NHoras);
}

// The picker: no subject, or one that does not exist, is told at OK and
// the picker stays; the subject typed, OK, the preview of its report
// (pictured), then the picker closes.
TEST_F(HorarioAsig, ThePickerPreviewsTheReport)
{
    Escuela(escuela::Perfil::Escuela, 2);
    const int n = NombreMasPuesto();
    const QString abrev = plat::DesdeAnsi(ListaNomAsg[n].ABREV);
    TFormSelecAsig d(nullptr);
    d.show();
    const struct
    {
        const char *tecleado, *aviso;
    } nada[] = {{"", "Elija la asignatura"}, {"ZZZ", "Ninguna asignatura tiene la abreviatura «ZZZ»"}};
    for (const auto &c : nada) {
        d.wwDBLookupComboDlgNomAsg->Linea()->clear();
        QTest::keyClicks(d.wwDBLookupComboDlgNomAsg->Linea(), QString::fromUtf8(c.tecleado));
        {
            InteraccionGuionada ui;
            ui.EsperaCaja(QString::fromUtf8(c.aviso), plat::RespOk);
            QTest::mouseClick(d.BOK, Qt::LeftButton);
        }
        EXPECT_TRUE(d.isVisible()) << c.tecleado;
        EXPECT_EQ(d.result(), 0);
    }
    d.wwDBLookupComboDlgNomAsg->PonTexto(abrev);
    GuardaCaptura(&d, QStringLiteral("selecasig"));
    int filas = 0;
    {
        RespuestaModal r([&](QWidget *w) {
            ASSERT_TRUE(FormHorarioPorAsig);
            filas = FilasInforme(FormHorarioPorAsig->QR);
            w->resize(1300, 950);
            QApplication::processEvents();
            GuardaCaptura(w, QStringLiteral("horarioasig_vista"));
            w->close();
        });
        d.BOK->click();
    }
    EXPECT_EQ(filas, NHoras);
    EXPECT_EQ(d.result(), plat::RespOk);
    EXPECT_EQ(d.NombreAsignatura, plat::DesdeAnsi(ListaNomAsg[n].NOMBRE));
    EXPECT_FALSE(FormHorarioPorAsig);
}

// 150 groups have MAT at the first hour of Monday, each with its own
// teacher, the first seven of names long enough to take two lines in the
// narrow day column. The cell goes on over the pages its entries need, each
// piece of it as high as its texts take; printed through the preview to a
// PDF, every entry is there once, every word of it inside its cell.
TEST_F(HorarioAsig, ACrowdedCellIsPrintedWhole)
{
    const char *largos[] = {"María de los Ángeles Fernández-Villaverde Castroviejo",
                            "Juan Bautista Rodríguez de la Fuente y Santamaría",
                            "Inmaculada Concepción Martínez-Echevarría Lozano",
                            "Francisco Javier Gómez-Pimentel de Valdecañas",
                            "Ana Isabel Sánchez-Albornoz Fernández de Córdoba",
                            "José Antonio Hernández-Mancha Ruiz de Alarcón",
                            "Guadalupe Esperanza Villalobos-Quintanilla Ortega"};
    const int n = 150;
    Clases(
        n,
        [&](int i) {
            return i < int(std::size(largos)) ? QString::fromUtf8(largos[i])
                                              : QStringLiteral("Profesor %1").arg(i + 1);
        },
        [](int) { return 0; });

    const QString pdf =
        QDir(QStringLiteral(DARTOMEL_SCREENSHOT_DIR)).filePath(QStringLiteral("horarioasig_llena.pdf"));
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    QFile::remove(pdf);
    TFormSelecAsig d(nullptr);
    d.show();
    QTest::keyClicks(d.wwDBLookupComboDlgNomAsg->Linea(), QStringLiteral("MAT"));
    std::vector<PaginaInforme> paginas;
    double izquierda = 0, derecha = 0, cuerpo = 0;
    {
        std::unique_ptr<RespuestaModal> impresora;
        RespuestaModal vista([&](QWidget *w) {
            auto *v = qobject_cast<TFormVistaPrevia *>(w);
            ASSERT_TRUE(v && FormHorarioPorAsig);
            const Informe &qr = FormHorarioPorAsig->QR;
            paginas = qr.Paginas();
            cuerpo = qr.ArribaCuerpo();
            // Monday's column: under its heading, up to Tuesday's.
            izquierda = qr.Paginas()[0].Busca(NombresDias[0])[0]->Caja.left() - 4;
            derecha = qr.Paginas()[0].Busca(NombresDias[1])[0]->Caja.left() - 4;
            v->resize(1300, 950);
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(v->BAmpliar, Qt::LeftButton);
            QApplication::processEvents();
            GuardaCaptura(v, QStringLiteral("horarioasig_celda_llena"));
            impresora = std::make_unique<RespuestaModal>([&](QWidget *w2) {
                auto *pd = qobject_cast<QPrintDialog *>(w2);
                ASSERT_TRUE(pd);
                AUnPdf(pd, pdf);
            });
            QTest::mouseClick(v->BImprimir, Qt::LeftButton);
            QTest::mouseClick(v->BCerrar, Qt::LeftButton);
        });
        QTest::mouseClick(d.BOK, Qt::LeftButton);
    }
    EXPECT_EQ(d.MaxEntradas, n);
    ASSERT_GT(paginas.size(), 1u) << "the cell goes on over the next page";
    // Monday's texts, page by page: as high as they take wrapped, within
    // the sheet's body; the names do wrap.
    std::vector<std::vector<ElementoInforme>> celdas(paginas.size());
    bool envuelve = false;
    for (std::size_t p = 0; p < paginas.size(); ++p)
        for (const ElementoInforme &e : paginas[p].Elementos) {
            if (e.Clase != ElementoInforme::Tipo::Texto || !e.Ajusta || e.Caja.left() < izquierda ||
                e.Caja.left() >= derecha || e.Texto.isEmpty())
                continue;
            const double alto = AltoTextoAjustado(e.Texto, e.Fuente, e.Caja.width());
            EXPECT_GE(e.Caja.height() + 0.01, alto) << "page " << p + 1;
            EXPECT_LE(e.Caja.bottom(), Informe::Px(210 - 10) + 0.01) << "page " << p + 1;
            envuelve = envuelve || alto > (e.Texto.count(QLatin1Char('\n')) + 1.5) *
                                              QFontMetricsF(FuenteInforme(e.Fuente)).lineSpacing();
            celdas[p].push_back(e);
        }
    EXPECT_TRUE(envuelve) << "a long name takes two lines";

    int paginasPdf = 0;
    const std::vector<Palabra> palabras = LeePdf(pdf, paginasPdf);
    ASSERT_EQ(paginasPdf, int(paginas.size()));
    std::map<QString, int> vistas;
    int fuera = 0;
    for (const Palabra &w : palabras) {
        if (w.x0 < izquierda || w.x0 >= derecha || w.y1 <= cuerpo || w.pagina >= int(celdas.size())) continue;
        ++vistas[w.texto];
        bool dentro = false;
        for (const ElementoInforme &e : celdas[std::size_t(w.pagina)])
            dentro = dentro ||
                     (w.x1 <= e.Caja.right() + 1 && w.y0 >= e.Caja.top() - 1 && w.y1 <= e.Caja.bottom() + 1);
        if (!dentro && ++fuera <= 5) ADD_FAILURE() << "outside its cell: " << w.texto.toStdString();
    }
    EXPECT_EQ(fuera, 0);
    for (int i = 0; i < n; ++i) {
        const QString grupo = QStringLiteral("(G%1)").arg(i + 1, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(vistas[grupo], 1) << grupo.toStdString();
    }
    for (const char *largo : largos)
        for (const QString &palabra : QString::fromUtf8(largo).split(QLatin1Char(' ')))
            EXPECT_GE(vistas[palabra], 1) << palabra.toStdString();
}

} // namespace

namespace {

// A damaged memo file left beside the subject timetable's table (a header
// pointing past its end, a block size of 0, cut short, empty): the table is
// made again over it and the report holds every entry it held before.
TEST_F(HorarioAsig, ADamagedMemoFileLeftBesideTheTableIsMadeAgain)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    const QString abrev = plat::DesdeAnsi(ListaNomAsg[NombreMasPuesto()].ABREV);
    const QString memo = plat::Une(plat::DirPrograma(), QStringLiteral("horarioasig.dbt"));
    TablaHorarioAsig sana;
    ASSERT_TRUE(ConstruyeHorarioAsig(abrev, sana));
    QByteArray original;
    ASSERT_TRUE(plat::LeeArchivo(memo, original));
    ASSERT_GT(original.size(), 22);
    QByteArray pasado = original, sinBloque = original;
    pasado.replace(0, 4, QByteArray("\xff\xff\xff\x7f", 4));
    sinBloque.replace(20, 2, QByteArray(2, '\0'));
    const std::pair<const char *, QByteArray> casos[] = {{"past its end", pasado},
                                                         {"block size 0", sinBloque},
                                                         {"cut short", original.left(100)},
                                                         {"empty", {}}};
    for (const auto &[caso, bytes] : casos) {
        ASSERT_TRUE(plat::EscribeArchivoSeguro(memo, bytes));
        TablaHorarioAsig t;
        ASSERT_TRUE(ConstruyeHorarioAsig(abrev, t)) << caso;
        ASSERT_EQ(t.Filas.size(), sana.Filas.size()) << caso;
        for (std::size_t f = 0; f < t.Filas.size(); ++f)
            for (int d = 0; d < 7; ++d)
                EXPECT_EQ(t.Filas[f].Dia[d], sana.Filas[f].Dia[d]) << caso;
    }
}

} // namespace
