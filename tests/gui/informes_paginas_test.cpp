// The list reports of a real-size school exported to PDF and read back with
// pdftotext: every page of a list of headings with their entries (teachers,
// groups, rooms, connections) starts with a heading and the column titles,
// the pages an entry list goes on to included; the texts of full columns
// (a subject's abbreviation of ten characters, row numbers of four digits)
// stand apart from the next column's in every list, drawn at their size or
// smaller.

#include "reports/listas.h"
#include "reports/listasotras.h"

#include "datos_abiertos.h"
#include "informes_comun.h"

#include "bench/escuela/escuela.h"
#include "platform/codepage.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace {

// The subject and group names that fill their columns.
const char *const kAsignatura = "MATEMATICA";
const char *const kGrupo = "1ºA-BACH";

class PaginasListados : public DatosAbiertos
{
protected:
    // A school of the profile opened in the program; the subject of its
    // first entry renamed with ten characters, the group of that entry with
    // a long name, in their entries too.
    void Escuela(escuela::Perfil perfil)
    {
        AbreEscuela(perfil, [] {
            const std::string asig(ListaAsig[0].ASIG), grup(ListaAsig[0].GRUP);
            const auto pon = [](auto &campo, const char *utf8) {
                plat::CopiaAnsiCampo(campo, sizeof campo, QString::fromUtf8(utf8));
            };
            for (int i = 0; i < NNomAsg; ++i)
                if (ListaNomAsg[i].ID < IdVacio && asig == ListaNomAsg[i].ABREV)
                    pon(ListaNomAsg[i].ABREV, kAsignatura);
            for (int i = 0; i < NGrup; ++i)
                if (ListaGrup[i].ID < IdVacio && grup == ListaGrup[i].ABREV) pon(ListaGrup[i].ABREV, kGrupo);
            for (int i = 0; i < NAsig; ++i) {
                if (ListaAsig[i].ID == IdVacio) continue;
                if (asig == ListaAsig[i].ASIG) pon(ListaAsig[i].ASIG, kAsignatura);
                if (grup == ListaAsig[i].GRUP) pon(ListaAsig[i].GRUP, kGrupo);
            }
        });
    }
};

// The lines of a PDF page: its words top to bottom, each line left to right.
std::vector<QStringList> Lineas(const std::vector<Palabra> &ps, int pagina, double desde)
{
    std::vector<QStringList> r;
    for (const auto &l : LineasPagina(ps, pagina, desde)) {
        QStringList t;
        for (const Palabra *w : l)
            t << w->texto;
        r.push_back(t);
    }
    return r;
}

QStringList Palabras(const QString &texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

// Teachers, groups and rooms with their entries, and the connections with
// theirs, on A4 upright: every page begins with a heading and the column
// titles under it, and on the pages an entry list goes on to these are the
// heading and titles of the list it continues; no page ends with a heading
// whose entries begin on the next.
TEST_F(PaginasListados, EveryPageOfAListWithEntriesStartsWithItsHeadingAndTitles)
{
    Escuela(escuela::Perfil::Escuela);
    const struct
    {
        const char *nombre;
        std::function<std::unique_ptr<MarcoBloques>()> crea;
    } casos[] = {
        {"profesores",
         [] { return std::make_unique<TFormEstructPr>(TFormEstructPr::Profesores, false, false); }},
        {"grupos", [] { return std::make_unique<TFormEstructPr>(TFormEstructPr::Grupos, false, false); }},
        {"aulas", [] { return std::make_unique<TFormEstructPr>(TFormEstructPr::Aulas, false, false); }},
        {"conexiones", [] { return std::make_unique<TFormConexPrint>(false, false); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::unique_ptr<MarcoBloques> l = c.crea();
        // A heading reads as its words, with the count of its entries; the
        // titles as theirs.
        std::map<QString, std::size_t> cabeceras;
        for (const BloqueListado &b : l->Bloques)
            cabeceras[Palabras(b.Cabecera + QLatin1Char(' ') + b.Valor).join(QLatin1Char(' '))] =
                b.Filas.size();
        QStringList titulos;
        for (const ColumnaListado &col : l->Columnas)
            titulos << Palabras(col.Titulo);
        QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
        const QString ruta =
            QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/bloques_%1.pdf").arg(QLatin1String(c.nombre));
        PdfEnLaHoja(l->QR, ruta);
        int paginas = 0;
        const std::vector<Palabra> ps = LeePdf(ruta, paginas);
        ASSERT_GT(paginas, 5);
        int continuan = 0;
        QString anterior;
        for (int p = 0; p < paginas; ++p) {
            SCOPED_TRACE(p + 1);
            // The body: below the page header's line.
            const std::vector<QStringList> lineas = Lineas(ps, p, l->QR.ArribaCuerpo() - 1);
            ASSERT_GE(lineas.size(), 2u);
            const QString cabecera = lineas[0].join(QLatin1Char(' '));
            EXPECT_TRUE(cabeceras.count(cabecera)) << "the page begins with " << cabecera.toStdString();
            EXPECT_EQ(lineas[1], titulos);
            continuan += cabecera == anterior;
            // The last heading of the page: the list the next page may go on
            // with, and never one whose entries all went to the next page.
            for (std::size_t i = 0; i + 1 < lineas.size(); ++i)
                if (lineas[i + 1] == titulos && cabeceras.count(lineas[i].join(QLatin1Char(' ')))) {
                    anterior = lineas[i].join(QLatin1Char(' '));
                    EXPECT_TRUE(i + 2 < lineas.size() || cabeceras[anterior] == 0)
                        << anterior.toStdString() << " alone at the foot of the page";
                }
        }
        EXPECT_GT(continuan, 0) << "lists go on over pages";
    }
}

// Every list on the shared frame, drawn smaller on A4 upright and at its
// size on A3 lying: each word read back from the PDF is a word of one cell,
// one title or the page header, never two run together; "pdftotext -layout"
// shows the ten-character subject and the four-digit row numbers apart from
// what follows them.
TEST_F(PaginasListados, FullColumnsStandApartFromTheNext)
{
    // A large school: rows numbered up to four digits.
    Escuela(escuela::Perfil::Grande);
    ASSERT_GT(NAsig, 1000);
    const struct
    {
        const char *nombre;
        std::function<std::unique_ptr<MarcoListado>(bool a3)> crea;
    } casos[] = {
        {"asignaturas", [](bool a3) { return std::make_unique<TFormListas>(ListaDatos::Asig, a3, a3); }},
        {"nombres", [](bool a3) { return std::make_unique<TFormListas>(ListaDatos::NomAsg, a3, a3); }},
        {"profesores", [](bool a3) { return std::make_unique<TFormListas>(ListaDatos::Prof, a3, a3); }},
        {"grupos", [](bool a3) { return std::make_unique<TFormListas>(ListaDatos::Grup, a3, a3); }},
        {"aulas", [](bool a3) { return std::make_unique<TFormListas>(ListaDatos::Aula, a3, a3); }},
        {"profesores_entradas",
         [](bool a3) { return std::make_unique<TFormEstructPr>(TFormEstructPr::Profesores, a3, a3); }},
        {"conexiones", [](bool a3) { return std::make_unique<TFormConexPrint>(a3, a3); }},
    };
    for (const auto &c : casos)
        for (const bool a3 : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (a3 ? " A3" : " A4"));
            const std::unique_ptr<MarcoListado> l = c.crea(a3);
            QSet<QString> palabras;
            const auto anade = [&](const QString &t) {
                for (const QString &w : Palabras(t))
                    palabras.insert(w);
            };
            for (const QString &t :
                 {l->Titulo, NombreCentro(), QStringLiteral("Dartomel"),
                  QLocale(QLocale::Spanish).toString(l->QR.Momento, QStringLiteral("dd/MM/yyyy HH:mm:ss"))})
                anade(t);
            for (const ColumnaListado &col : l->Columnas)
                anade(col.Titulo);
            for (const QStringList &f : l->Filas)
                anade(f.join(QLatin1Char(' ')));
            if (auto *b = dynamic_cast<MarcoBloques *>(l.get()))
                for (const BloqueListado &k : b->Bloques) {
                    anade(k.Cabecera + QLatin1Char(' ') + k.Valor);
                    for (const QStringList &f : k.Filas)
                        anade(f.join(QLatin1Char(' ')));
                }
            QDir().mkpath(QStringLiteral(DARTOMEL_SCREENSHOT_DIR));
            const QString ruta = QStringLiteral(DARTOMEL_SCREENSHOT_DIR "/columnas_%1_%2.pdf")
                                     .arg(QLatin1String(c.nombre), a3 ? "A3" : "A4");
            PdfEnLaHoja(l->QR, ruta);
            int paginas = 0;
            int juntas = 0;
            for (const Palabra &w : LeePdf(ruta, paginas))
                if (!palabras.contains(w.texto) && ++juntas <= 5)
                    ADD_FAILURE() << "run together on page " << w.pagina + 1 << ": " << w.texto.toStdString();
            EXPECT_EQ(juntas, 0);
            if (std::strcmp(c.nombre, "asignaturas") != 0) continue;
            // The layout text: the subject a word of its own, every row's
            // number apart from the subject after it.
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
            ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
            int filas = 0, asignaturas = 0;
            static const QRegularExpression fila(QStringLiteral("^\\s*\\d+[^\\s\\d]"));
            static const QRegularExpression numero(QStringLiteral("^\\s*\\d+\\s+\\S"));
            for (const QString &linea :
                 QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
                EXPECT_FALSE(fila.match(linea).hasMatch()) << linea.toStdString();
                filas += numero.match(linea).hasMatch();
                asignaturas += linea.contains(QLatin1String(kAsignatura));
                for (const QString &nombre : {QString::fromLatin1(kAsignatura), QString::fromUtf8(kGrupo)})
                    if (linea.contains(nombre)) {
                        EXPECT_TRUE(Palabras(linea).contains(nombre)) << linea.toStdString();
                    }
            }
            EXPECT_GT(filas, 1000);
            EXPECT_GT(asignaturas, 0);
        }
}
