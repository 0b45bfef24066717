// The subject timetable on the school: the rows of the periods, each day's
// cell against the sessions placed there, the report's rows as high as the
// fullest cell, and the picker that previews it from the main window's menu.

#include "ventana_soluc.h"

#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "reports/horarioasig.h"
#include "reports/vistaprevia.h"
#include "support/gui/ventanas.h"
#include "support/otros_lectores.h"
#include "ui/combobusqueda.h"

#include <map>
#include <QDir>
#include <QLineEdit>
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
    // Every row as high as the fullest cell: ten pixels an entry.
    for (const ElementoInforme &el : p.Elementos)
        if (el.Clase == ElementoInforme::Tipo::Recuadro) {
            EXPECT_EQ(el.Caja.height(), maximo * 10 + 1);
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

} // namespace
