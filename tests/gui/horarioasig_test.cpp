// The subject timetable on the school: the rows of the periods, each day's
// cell against the sessions placed there, each of the report's rows as high
// as its cells take, a crowded cell printed whole, and the picker that
// previews it from the main window's menu.

#include "ventana_soluc.h"

#include "impresion_pdf.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/escritura.h"
#include "platform/rutas.h"
#include "reports/horarioasig.h"
#include "reports/vistaprevia.h"
#include "support/gui/ventanas.h"
#include "support/otros_lectores.h"
#include "ui/combobusqueda.h"

#include <map>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

namespace {

using HorarioAsig = VentanaSoluc;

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
        const int p = ProfSesion(s), g = GrupSesion(s), a = AulaSesion(s);
        QString e = p >= 0 ? plat::DesdeAnsi(ListaProf[p].NOMBRE) : QString();
        if (g >= 0 && a >= 0)
            e += " (" + plat::DesdeAnsi(ListaGrup[g].ABREV) + "-" + plat::DesdeAnsi(ListaAula[a].ABREV) + ")";
        else if (g >= 0)
            e += " (" + plat::DesdeAnsi(ListaGrup[g].ABREV) + ")";
        else if (a >= 0)
            e += " (" + plat::DesdeAnsi(ListaAula[a].ABREV) + ")";
        esperado[{s.Inicio / (NHoras * 2), s.Inicio % (NHoras * 2)}] << e;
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
        const double necesita =
            el.Ajusta ? AltoTextoAjustado(el.Texto, el.Fuente, el.Caja.width()) : AltoTexto(el.Texto, el.Fuente);
        EXPECT_GE(el.Caja.height() + 0.01, necesita) << el.Texto.toStdString();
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

TEST_F(HorarioAsig, ASubjectWithNothingPlacedPrintsEmptyRows)
{
    Escuela(escuela::Perfil::Escuela, 2);
    const int n = NombreMasPuesto();
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Pila[i].NomAsg == n) Pila[i].Inicio = -1;
    TablaHorarioAsig t;
    ASSERT_TRUE(ConstruyeHorarioAsig(plat::DesdeAnsi(ListaNomAsg[n].ABREV), t));
    EXPECT_EQ(t.MaxEntradas, 0);
    TFormHorarioPorAsig r(t);
    ASSERT_EQ(r.QR.Paginas().size(), 1u);
    EXPECT_EQ(FilasInforme(r.QR), NHoras);
}

// The picker: the subject typed, OK, the preview of its report (pictured),
// then the picker closes.
TEST_F(HorarioAsig, ThePickerPreviewsTheReport)
{
    Escuela(escuela::Perfil::Escuela, 2);
    const int n = NombreMasPuesto();
    const QString abrev = plat::DesdeAnsi(ListaNomAsg[n].ABREV);
    TFormSelecAsig d(nullptr);
    d.show();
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

// Seven teachers with long names give the subject at the first hour of
// Monday: their names take two lines in the narrow day column. The report's
// row holds them all, and printed through the preview to a PDF every word
// of every entry is there, inside its row.
TEST_F(HorarioAsig, ACrowdedCellIsPrintedWhole)
{
    Escuela(escuela::Perfil::Pequeno, 2);
    const int n = NombreMasPuesto();
    ASSERT_GE(n, 0);
    const char *nombres[] = {"María de los Ángeles Fernández-Villaverde Castroviejo",
                             "Juan Bautista Rodríguez de la Fuente y Santamaría",
                             "Inmaculada Concepción Martínez-Echevarría Lozano",
                             "Francisco Javier Gómez-Pimentel de Valdecañas",
                             "Ana Isabel Sánchez-Albornoz Fernández de Córdoba",
                             "José Antonio Hernández-Mancha Ruiz de Alarcón",
                             "Guadalupe Esperanza Villalobos-Quintanilla Ortega"};
    std::vector<int> profes;
    for (int i = 0; i <= UltimaSesion && profes.size() < std::size(nombres); ++i) {
        SesionRec &s = Pila[i];
        const int p = ProfSesion(s);
        if (s.Inicio < 0 || s.NCon != IdVacio || p < 0 ||
            std::find(profes.begin(), profes.end(), p) != profes.end())
            continue;
        plat::CopiaAnsiCampo(ListaProf[p].NOMBRE, sizeof ListaProf[p].NOMBRE,
                             plat::AAnsi(QString::fromUtf8(nombres[profes.size()])));
        profes.push_back(p);
        s.NomAsg = n;
        s.Inicio = 0;
    }
    ASSERT_EQ(profes.size(), std::size(nombres));
    const QString abrev = plat::DesdeAnsi(ListaNomAsg[n].ABREV);

    const QString pdf =
        QDir(QStringLiteral(DARTOMEL_SCREENSHOT_DIR)).filePath(QStringLiteral("horarioasig_llena.pdf"));
    QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
    QFile::remove(pdf);
    TFormSelecAsig d(nullptr);
    d.show();
    QTest::keyClicks(d.wwDBLookupComboDlgNomAsg->Linea(), abrev);
    QStringList entradas;
    ElementoInforme celda;
    {
        std::unique_ptr<RespuestaModal> impresora;
        RespuestaModal vista([&](QWidget *w) {
            auto *v = qobject_cast<TFormVistaPrevia *>(w);
            ASSERT_TRUE(v && FormHorarioPorAsig);
            const Informe &qr = FormHorarioPorAsig->QR;
            const FilaHorarioAsig &fila = d.Tabla.Filas.front();
            ASSERT_EQ(fila.N, 0);
            entradas = fila.Dia[0].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            for (const ElementoInforme &e : qr.Paginas()[0].Elementos)
                if (e.Clase == ElementoInforme::Tipo::Texto && e.Texto == entradas.join('\n')) celda = e;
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
    ASSERT_GE(entradas.size(), qsizetype(std::size(nombres)));
    ASSERT_FALSE(celda.Texto.isEmpty()) << "the crowded cell in the report";
    // The names do wrap: the cell takes more lines than it has entries.
    const double linea = QFontMetricsF(FuenteInforme(celda.Fuente)).lineSpacing();
    ASSERT_GT(AltoTextoAjustado(celda.Texto, celda.Fuente, celda.Caja.width()),
              (entradas.size() + 1) * linea);
    EXPECT_GE(celda.Caja.height() + 0.01, AltoTextoAjustado(celda.Texto, celda.Fuente, celda.Caja.width()));

    int paginas = 0;
    const std::vector<Palabra> palabras = LeePdf(pdf, paginas);
    ASSERT_GE(paginas, 1);
    int fuera = 0;
    for (const QString &e : entradas)
        for (const QString &palabra : e.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool dentro = false, vista = false;
            for (const Palabra &p : palabras) {
                if (p.pagina != 0 || p.texto != palabra || p.x0 < celda.Caja.left() - 1 ||
                    p.x1 > celda.Caja.right() + 1)
                    continue;
                vista = true;
                dentro = dentro || (p.y0 >= celda.Caja.top() - 1 && p.y1 <= celda.Caja.bottom() + 1);
            }
            EXPECT_TRUE(vista) << "printed: " << palabra.toStdString();
            if (vista && !dentro && ++fuera <= 5) ADD_FAILURE() << "below its row: " << palabra.toStdString();
        }
    EXPECT_EQ(fuera, 0);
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
    const std::pair<const char *, QByteArray> casos[] = {
        {"past its end", pasado}, {"block size 0", sinBloque}, {"cut short", original.left(100)}, {"empty", {}}};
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
