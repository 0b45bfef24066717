// The teacher/group/subject cross table of the data-entry window, as a
// timetable manager uses it on a school: the table against the entries in
// memory, kinds of rows and columns, the entry panel writing into the entry
// of the current cell or creating one, "Otra Asig." and "Nueva Asig.", and an
// entry dragged to another teacher.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/combobusqueda.h"
#include "ui/lienzo.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "datos_abiertos.h"
#include "support/gui/cola.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <vector>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N);
}

class TablaCruzada : public DatosAbiertos
{
protected:
    TablaCruzada() : DatosAbiertos({1280, 900}) {}

    // "school" written with the cross table on and opened as the user does.
    void AbreEscuela(escuela::Perfil perfil = escuela::Perfil::Escuela)
    {
        ASSERT_NO_FATAL_FAILURE(DatosAbiertos::AbreEscuela(perfil, [] { PrGrAs = 1; }));
        ASSERT_TRUE(MarcoDatos->TabPGA->TabVisible());
        Pulsa(MarcoDatos->TabPGA);
        m = MarcoDatos;
        t = m->OvcTablePGA;
    }

    // A click on a body cell brought into sight.
    void Clic(int fila, int columna)
    {
        t->PonPrimeraFilaVisible(std::max(1, fila - 2));
        t->PonPrimeraColumnaVisible(std::max(1, columna - 2));
        const QPoint p = t->RectCelda(columna, fila).center();
        ASSERT_FALSE(t->RectCelda(columna, fila).isEmpty());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    // The place of an entity in the table (row or column from 1), 0 none.
    static int Lugar(const std::vector<std::int32_t> &lista, std::int32_t id)
    {
        for (std::size_t i = 0; i < lista.size(); ++i)
            if (lista[i] == id) return static_cast<int>(i) + 1;
        return 0;
    }

    TMarcoDatos *m = nullptr;
    TablaVirtual *t = nullptr;
};

// With the option on, the tabs stay in sight, the cross table's among them,
// and the tab bar keeps the height it asks for, whichever tab is shown while
// the window is hidden.
TEST_F(TablaCruzada, TheTabsAreInSightWithTheCrossTablesOwn)
{
    AbreEscuela();
    QTabBar *pestanas = m->PageControl->Pestanas();
    ASSERT_TRUE(pestanas->isVisible());
    EXPECT_EQ(pestanas->height(), pestanas->sizeHint().height());
    const QRect r = pestanas->tabRect(m->TabPGA->Indice());
    EXPECT_FALSE(r.isEmpty());
    EXPECT_EQ(pestanas->tabText(m->TabPGA->Indice()), "Pr/Gr/As");
    EXPECT_EQ(pestanas->tabAt(r.center()), m->TabPGA->Indice());
}

TEST_F(TablaCruzada, TheSchoolsTableHoldsItsEntriesByTeacherAndGroup)
{
    AbreEscuela();
    ASSERT_EQ(m->TipoFilasPGA, 'P');
    ASSERT_EQ(m->TipoColumnasPGA, 'G');
    EXPECT_TRUE(m->BProfFilas->isChecked());
    EXPECT_TRUE(m->BGrupColum->isChecked());
    // The teachers and groups in the order of their tables (the
    // undetermined teacher "*" has no row).
    std::vector<std::int32_t> profes, grupos;
    for (const auto &[tabla, lista] :
         {std::pair{&DataMod->TablaProf, &profes}, std::pair{&DataMod->TablaGrup, &grupos}}) {
        const int id = tabla->FieldByName("ID").Index();
        for (std::uint32_t r : tabla->Filas())
            if (tabla->Valor(r, id).toInt() < 1000) lista->push_back(tabla->Valor(r, id).toInt());
    }
    EXPECT_EQ(m->ListaProfPGA, profes);
    EXPECT_EQ(m->ListaGrupPGA, grupos);
    const int nprof = int(profes.size()), ngrup = int(grupos.size());
    ASSERT_EQ(t->NumFilas(), nprof + 1);
    ASSERT_EQ(t->NumColumnas(), ngrup + 1);

    // Every cell: the highest slot of the entries of its teacher and group.
    std::map<std::pair<int, int>, int> esperadas;
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec &a = ListaAsig[i];
        if (EntradaLibre(a)) continue;
        const int f = Lugar(profes, a.IdProf), c = Lugar(grupos, a.IdGrup);
        if (f && c) esperadas[{f, c}] = i;
    }
    ASSERT_GT(esperadas.size(), 200u);
    int llenas = 0;
    for (int f = 1; f <= nprof; ++f)
        for (int c = 1; c <= ngrup; ++c) {
            const auto e = esperadas.find({f, c});
            const int celda = m->SesionDeCelda(f, c);
            ASSERT_EQ(celda, e == esperadas.end() ? IdVacio : e->second) << f << "," << c;
            if (celda == IdVacio) continue;
            ++llenas;
            EXPECT_EQ(m->OvcTablePGAGetCellData(f, c), Texto(ListaAsig[celda].ASIG));
        }
    EXPECT_EQ(llenas, int(esperadas.size()));
    EXPECT_EQ(m->OvcTablePGAGetCellData(1, 0), Texto(ListaProf[profes[0]].ABREV));
    // Outside the table nothing is read or written: an entry given to
    // places past an edge (each one where an unchecked write would land on
    // a cell of the table, or past its end) leaves every cell as it was.
    EXPECT_EQ(m->SesionDeCelda(nprof + 1, 1), IdVacio);
    EXPECT_EQ(m->SesionDeCelda(1, ngrup + 1), IdVacio);
    EXPECT_EQ(m->SesionDeCelda(0, 1), IdVacio);
    EXPECT_EQ(m->SesionDeCelda(1, 0), IdVacio);
    auto celdas = [&] {
        std::vector<int> v;
        for (int f = 1; f <= nprof; ++f)
            for (int c = 1; c <= ngrup; ++c)
                v.push_back(m->SesionDeCelda(f, c));
        return v;
    };
    const std::vector<int> antes = celdas();
    // An entry that none of the cells the writes would land on holds.
    int otra = esperadas.begin()->second;
    for (const auto &[celda, entrada] : esperadas)
        if (entrada != m->SesionDeCelda(2, 1) && entrada != m->SesionDeCelda(1, ngrup)) otra = entrada;
    m->GuardaCelda(otra, nprof + 1, 1);  // past the last row
    m->GuardaCelda(otra, 1, ngrup + 2);  // past the last column: cell (2, 1)
    m->GuardaCelda(otra, 2, -1);         // before the first column: cell (1, ngrup)
    m->GuardaCelda(otra, 0, 3);          // the heading row
    m->GuardaCelda(otra, -1, ngrup + 1); // before the first row
    EXPECT_EQ(celdas(), antes);
    EXPECT_EQ(m->OvcTablePGAGetCellData(1, 0), Texto(ListaProf[profes[0]].ABREV));

    // The painted table: the headings and the cells' subjects.
    LienzoGrabador l;
    t->PonPrimeraFilaVisible(1);
    t->PonPrimeraColumnaVisible(1);
    t->Pinta(l, t->AreaVisible());
    const QStringList textos = l.Textos();
    EXPECT_TRUE(textos.contains(Texto(ListaGrup[grupos[0]].ABREV)));
    EXPECT_TRUE(textos.contains(Texto(ListaProf[profes[0]].ABREV)));
    GuardaCaptura(w.get(), "TabPGA_escuela");
}

} // namespace

namespace {

// Types into a box of the panel as the user does: the focus in, the text
// replaced key by key.
void EscribeEnPanel(QWidget *caja, const QString &texto)
{
    QWidget *destino = caja;
    if (auto *b = qobject_cast<ComboBusqueda *>(caja)) destino = b->Linea();
    destino->setFocus();
    QApplication::processEvents();
    QTest::keyClick(destino, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(destino, Qt::Key_Delete);
    QTest::keyClicks(destino, texto);
    QApplication::processEvents();
}

// The first cell of the first rows and columns that is empty (lleno false)
// or holds an entry.
QPoint Celda(TMarcoDatos *m, bool lleno, int desdeFila = 1)
{
    for (int f = desdeFila; f <= 12; ++f)
        for (int c = 1; c <= 10; ++c)
            if ((m->SesionDeCelda(f, c) != IdVacio) == lleno) return {c, f};
    return {-1, -1};
}

int PrimeraLibre()
{
    for (int i = 0; i < MaxAsig; ++i)
        if (EntradaLibre(ListaAsig[i])) return i;
    return -1;
}

} // namespace

TEST_F(TablaCruzada, TheFirstClickAfterEditingKeepsTheCellAndAnEntryIsCreatedOnAnEmptyCell)
{
    AbreEscuela();
    const QPoint vacia = Celda(m, false);
    ASSERT_GE(vacia.x(), 1);
    const int f = vacia.y(), c = vacia.x();
    // Just shown, the table's first click only ends the panel's editing.
    ASSERT_EQ(m->EditandoPGA, 1);
    Clic(f, c);
    EXPECT_EQ(m->EditandoPGA, 0);
    EXPECT_EQ(m->FilaActualPGA, 1);
    EXPECT_EQ(m->ColActualPGA, 1);
    Clic(f, c);
    ASSERT_EQ(m->FilaActualPGA, f);
    ASSERT_EQ(m->ColActualPGA, c);
    // The empty cell: its teacher and group in their lookups, which only
    // show them; the subject's lookup open and empty.
    const QString prof = Texto(ListaProf[m->ListaProfPGA[f - 1]].ABREV),
                  grup = Texto(ListaGrup[m->ListaGrupPGA[c - 1]].ABREV);
    EXPECT_EQ(m->wwDBLookupComboDlgProf2->Texto(), prof);
    EXPECT_EQ(m->wwDBLookupComboDlgGrup2->Texto(), grup);
    EXPECT_FALSE(m->wwDBLookupComboDlgProf2->isEnabled());
    EXPECT_FALSE(m->wwDBLookupComboDlgGrup2->isEnabled());
    EXPECT_TRUE(m->wwDBLookupComboDlgAsig2->isEnabled());
    EXPECT_TRUE(m->wwDBLookupComboDlgAsig2->Texto().isEmpty());
    EXPECT_TRUE(m->EdNHoras->text().isEmpty());

    // A plain box left with nothing chosen in a lookup creates nothing.
    const int antes = NAsig, libre = PrimeraLibre();
    EscribeEnPanel(m->EdNHoras, "3");
    EscribeEnPanel(m->EdSesion, "21");
    EXPECT_EQ(NAsig, antes);
    EXPECT_EQ(m->SesionDeCelda(f, c), IdVacio);
    EXPECT_EQ(m->EditandoPGA, 1);

    // The subject named and its lookup left: the entry of the cell's
    // teacher and group, in the first free slot, with the panel's values.
    const QString asig = Texto(ListaNomAsg[ListaAsig[0].IdNomAsg].ABREV);
    EscribeEnPanel(m->wwDBLookupComboDlgAsig2, asig);
    EscribeEnPanel(m->EdNCon, "0");
    ASSERT_EQ(m->SesionDeCelda(f, c), libre);
    const AsigRec &e = ListaAsig[libre];
    EXPECT_EQ(e.ID, libre);
    EXPECT_EQ(Texto(e.ASIG), asig);
    EXPECT_EQ(Texto(e.PROF), prof);
    EXPECT_EQ(Texto(e.GRUP), grup);
    EXPECT_EQ(Texto(e.NHORAS), "3");
    EXPECT_EQ(Texto(e.SESI), "21");
    EXPECT_EQ(e.IdProf, m->ListaProfPGA[f - 1]);
    EXPECT_EQ(e.IdGrup, m->ListaGrupPGA[c - 1]);
    EXPECT_EQ(m->OvcTablePGAGetCellData(f, c), asig);
    // No connection: "0" and nothing both store none.
    EscribeEnPanel(m->EdNAlum, "25");
    m->EdEdificio->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(e.NCON, IdVacio);
    EXPECT_EQ(e.NALUM, 25);
    EXPECT_EQ(NAsig, std::max(antes, libre + 1));

    // The tab's commit writes it into the entries' table.
    Pulsa(m->TabAsig);
    EXPECT_EQ(DatosModificados, 1);
    plat::Tabla &asigs = DataMod->TablaAsig;
    bool hallada = false;
    const int id = asigs.FieldByName("ID").Index(), prc = asigs.FieldByName("PROF").Index();
    for (std::uint32_t r : asigs.Filas())
        if (asigs.Valor(r, id).toInt() == libre) {
            hallada = true;
            EXPECT_EQ(asigs.Valor(r, prc).toString(), prof);
        }
    EXPECT_TRUE(hallada);
}

TEST_F(TablaCruzada, TheBoxesTakeWhatAnEntryHolds)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const auto acepta = [](QLineEdit *e, const QString &texto) {
        QString t = texto;
        int pos = 0;
        return e->validator()->validate(t, pos) == QValidator::Acceptable;
    };
    EXPECT_TRUE(acepta(m->EdNHoras, "2\u00BD"));
    EXPECT_TRUE(acepta(m->EdSesion, QString(28, '1')));
    EXPECT_FALSE(acepta(m->EdSesion, QString(29, '1')));
    EXPECT_TRUE(acepta(m->EdSesicon, "(11).2"));
    EXPECT_EQ(m->wwDBComboBoxNivelCon2->count(), 21);
    EXPECT_EQ(m->wwDBComboBoxNivelCon2->itemText(20), "20");
    EXPECT_EQ(m->wwDBComboTipoHora2->count(), 3);

    // The numbers are taken whole as their box is left: what is no number
    // of its range is refused, and the box and the entry keep their value.
    const QPoint llena = Celda(m, true);
    ASSERT_GE(llena.x(), 1);
    Clic(llena.y(), llena.x());
    Clic(llena.y(), llena.x());
    const AsigRec &e = ListaAsig[m->SesionDeCelda(llena.y(), llena.x())];
    const AsigRec antes = e;
    const struct
    {
        QLineEdit *caja;
        const char *texto;
    } casos[] = {{m->EdNAlum, "1a"}, {m->EdNAlum, "1200"}, {m->EdNCon, "-3"}, {m->EdNConFlex, "x"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString viejo = c.caja->text();
        EscribeEnPanel(c.caja, QLatin1String(c.texto));
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("El valor %1 no es válido aquí: debe estar entre 0 y 999")
                          .arg(QLatin1String(c.texto)),
                      plat::RespOk);
        EscribeEnPanel(m->EdEdificio, QString(QChar(antes.EDIFICIO ? antes.EDIFICIO : ' ')).trimmed());
        EXPECT_EQ(c.caja->text(), viejo);
    }
    EXPECT_EQ(e.NALUM, antes.NALUM);
    EXPECT_EQ(e.NCON, antes.NCON);
    EXPECT_EQ(e.NCONFLEX, antes.NCONFLEX);
}

// The panel's boxes whose text the entry keeps as typed (the building, the
// room and activity lookups): a text the data file holds is taken as the box
// is left; one with a letter outside Windows-1252 is refused with a word
// naming it, the box shows the entry's value again, and the saved file
// holds what the entry had.
TEST_F(TablaCruzada, APanelBoxRefusesALetterTheDataFileCannotHold)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString archivo = ArchivoDatos;
    const QPoint llena = Celda(m, true);
    ASSERT_GE(llena.x(), 1);
    Clic(llena.y(), llena.x());
    Clic(llena.y(), llena.x());
    const int e = m->SesionDeCelda(llena.y(), llena.x());
    ASSERT_GE(e, 0);
    using Valor = QString (*)(const AsigRec &);
    const Valor edificio = [](const AsigRec &a) {
        return a.EDIFICIO ? QString(QChar(a.EDIFICIO)) : QString();
    };
    const Valor aula = [](const AsigRec &a) { return Texto(a.AULA[0]); };
    const Valor actividad = [](const AsigRec &a) { return Texto(a.ACTIV); };
    const struct
    {
        const char *nombre;
        QLineEdit *caja;
        QString texto;
        bool tomado;
        Valor valor;
    } casos[] = {
        {"building", m->EdEdificio, QStringLiteral("B"), true, edificio},
        {"building, a letter", m->EdEdificio, QStringLiteral("Ŝ"), false, edificio},
        {"room, a letter", m->wwDBLookupComboDlgAulas2->Linea(), QStringLiteral("AŜ1"), false, aula},
        {"activity, a letter", m->wwDBLookupComboDlgNomActiv2->Linea(), QStringLiteral("GŜ"), false,
         actividad},
    };
    std::vector<QString> esperado;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString antes = c.valor(ListaAsig[e]);
        ASSERT_NE(antes, c.texto);
        {
            InteraccionGuionada ui;
            if (!c.tomado)
                ui.EsperaCaja(
                    QStringLiteral("«%1» lleva caracteres que el archivo de datos no puede guardar: «Ŝ»")
                        .arg(c.texto),
                    plat::RespOk);
            ::Clic(c.caja);
            ::Pulsa(c.caja, Qt::Key_A, Qt::ControlModifier);
            Escribe(c.caja, c.texto);
            // Left for another box of the panel.
            ::Clic(m->EdNAlum);
            EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); }));
        }
        EXPECT_EQ(c.caja->text(), c.tomado ? c.texto : antes) << "the box";
        EXPECT_EQ(c.valor(ListaAsig[e]), c.tomado ? c.texto : antes) << "the entry";
        esperado.push_back(c.valor(ListaAsig[e]));
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MSalvarDatos->trigger();
        EXPECT_TRUE(w->close());
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    for (std::size_t k = 0; k < std::size(casos); ++k)
        EXPECT_EQ(casos[k].valor(ListaAsig[e]), casos[k].tomado ? casos[k].texto : esperado[k])
            << casos[k].nombre << " in the saved file";
}

TEST_F(TablaCruzada, AnEntryDraggedToAnotherTeacherTakesItsTeacherAndTheLowestFreeSlot)
{
    AbreEscuela();
    const QPoint llena = Celda(m, true);
    ASSERT_GE(llena.x(), 1);
    // A teacher without an entry of that group, a few rows below.
    int destino = -1;
    for (int f = llena.y() + 1; f <= llena.y() + 6 && destino < 0; ++f)
        if (m->SesionDeCelda(f, llena.x()) == IdVacio) destino = f;
    ASSERT_GT(destino, 0);
    const int c = llena.x(), origen = llena.y();
    const int e = m->SesionDeCelda(origen, c);
    const AsigRec antes = ListaAsig[e];
    // The slot the entry moves to: the lowest free once it has left its own.
    int libre = PrimeraLibre();
    if (libre < 0 || libre > e) libre = e;

    Clic(origen, c); // ends the editing the tab started with
    DatosModificados = 0;
    CambiosEnDatos = 0;
    t->PonPrimeraFilaVisible(1);
    t->PonPrimeraColumnaVisible(1);
    const QPoint desde = t->RectCelda(c, origen).center(), hasta = t->RectCelda(c, destino).center();
    // A drop on the cell it came from moves nothing.
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, desde);
    EXPECT_EQ(m->ArrastrePGA, 1);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, desde);
    EXPECT_EQ(m->SesionDeCelda(origen, c), e);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(CambiosEnDatos, 0) << "a click changes no data";

    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, desde);
    QTest::mouseMove(t->viewport(), hasta);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, hasta);
    QApplication::processEvents();
    EXPECT_EQ(m->ArrastrePGA, 0);
    ASSERT_EQ(m->SesionDeCelda(destino, c), libre);
    const AsigRec &movida = ListaAsig[libre];
    const QString profDestino = Texto(ListaProf[m->ListaProfPGA[destino - 1]].ABREV);
    EXPECT_EQ(movida.ID, libre);
    EXPECT_EQ(Texto(movida.PROF), profDestino);
    EXPECT_EQ(movida.IdProf, m->ListaProfPGA[destino - 1]);
    EXPECT_EQ(Texto(movida.GRUP), Texto(antes.GRUP));
    EXPECT_EQ(Texto(movida.ASIG), Texto(antes.ASIG));
    EXPECT_EQ(Texto(movida.NHORAS), Texto(antes.NHORAS));
    EXPECT_EQ(Texto(movida.SESI), Texto(antes.SESI));
    EXPECT_EQ(movida.NCON, antes.NCON);
    if (libre != e) {
        EXPECT_TRUE(EntradaLibre(ListaAsig[e])) << "the slot it left is free";
    }
    // The origin shows another entry of its teacher and group, or none.
    const int otra = m->SesionDeCelda(origen, c);
    if (otra != IdVacio) {
        EXPECT_EQ(Texto(ListaAsig[otra].PROF), Texto(antes.PROF));
        EXPECT_EQ(Texto(ListaAsig[otra].GRUP), Texto(antes.GRUP));
    }
    // The target is the current cell, shown in the panel.
    EXPECT_EQ(m->FilaActualPGA, destino);
    EXPECT_EQ(m->wwDBLookupComboDlgProf2->Texto(), profDestino);
    EXPECT_EQ(DatosModificados, 1);
    GuardaCaptura(w.get(), "TabPGA_arrastre");
}

TEST_F(TablaCruzada, FurtherEntriesOfACellAreReachedInTurnAndTheKindsChange)
{
    escuela::GeneraEscuela(escuela::Perfil::Pequeno, 1);
    // A second entry of the first entry's teacher and group, another subject.
    const AsigRec primera = ListaAsig[0];
    int otroNombre = 0;
    while (otroNombre < NNomAsg && otroNombre == primera.IdNomAsg)
        ++otroNombre;
    const int segunda = NAsig;
    ListaAsig[segunda] = primera;
    ListaAsig[segunda].ID = segunda;
    plat::CopiaAnsiCampo(ListaAsig[segunda].ASIG, 11, std::string_view(ListaNomAsg[otroNombre].ABREV));
    NAsig = segunda + 1;
    // A subject name in a slot past the teachers' capacity, with an entry.
    const int alto = 1500;
    ListaNomAsg[alto] = ListaNomAsg[otroNombre];
    ListaNomAsg[alto].ID = alto;
    std::strcpy(ListaNomAsg[alto].ABREV, "ZZZ");
    NNomAsg = alto + 1;
    const int tercera = NAsig++;
    ListaAsig[tercera] = primera;
    ListaAsig[tercera].ID = tercera;
    std::strcpy(ListaAsig[tercera].ASIG, "ZZZ");
    ListaAsig[tercera].IdNomAsg = alto;
    const int otroGrupo = primera.IdGrup == 0 ? 1 : 0;
    std::memcpy(ListaAsig[tercera].GRUP, ListaGrup[otroGrupo].ABREV, sizeof primera.GRUP);
    ListaAsig[tercera].IdGrup = otroGrupo;
    PrGrAs = 1;
    ASSERT_NO_FATAL_FAILURE(AbreDatos());
    m = MarcoDatos;
    t = m->OvcTablePGA;
    Pulsa(m->TabPGA);

    const int f = Lugar(m->ListaProfPGA, ListaAsig[0].IdProf),
              c = Lugar(m->ListaGrupPGA, ListaAsig[0].IdGrup);
    ASSERT_GT(f, 0);
    ASSERT_GT(c, 0);
    // The later slot stands in the cell; with the cell current it is grey
    // with yellow text: it hides another.
    ASSERT_EQ(m->SesionDeCelda(f, c), segunda);
    Clic(f, c);
    Clic(f, c);
    QColor fondo, texto;
    m->OvcTablePGAGetCellAttributes(f, c, fondo, texto);
    EXPECT_EQ(fondo, QColor(128, 128, 128));
    EXPECT_EQ(texto, QColor(255, 255, 0));
    EXPECT_EQ(m->wwDBLookupComboDlgAsig2->Texto(), Texto(ListaNomAsg[otroNombre].ABREV));

    m->BOtraAsig->click();
    EXPECT_EQ(m->SesionDeCelda(f, c), 0);
    EXPECT_EQ(m->wwDBLookupComboDlgAsig2->Texto(), Texto(primera.ASIG));
    m->BOtraAsig->click();
    EXPECT_EQ(m->SesionDeCelda(f, c), segunda);
    // "Nueva Asig." empties the cell; the entries stay.
    m->BNuevaAsig->click();
    EXPECT_EQ(m->SesionDeCelda(f, c), IdVacio);
    EXPECT_TRUE(m->wwDBLookupComboDlgAsig2->Texto().isEmpty());
    EXPECT_EQ(ListaAsig[segunda].ID, segunda);
    m->OvcTablePGAGetCellAttributes(f, c, fondo, texto);
    EXPECT_EQ(fondo, QColor(128, 128, 128)) << "its entries are not in the table";
    m->BOtraAsig->click();
    EXPECT_NE(m->SesionDeCelda(f, c), IdVacio);

    // Groups for the rows while groups are the columns: refused, shown so.
    m->BGrupFilas->click();
    EXPECT_EQ(m->TipoFilasPGA, 'P');
    EXPECT_TRUE(m->BProfFilas->isChecked());
    EXPECT_FALSE(m->BGrupFilas->isChecked());
    // Subject names in the columns: each cell shows its group.
    m->BAsigColum->click();
    ASSERT_EQ(m->TipoColumnasPGA, 'A');
    EXPECT_EQ(t->NumColumnas(), int(m->ListaNomAsgPGA.size()) + 1);
    const int ca = Lugar(m->ListaNomAsgPGA, ListaAsig[0].IdNomAsg);
    ASSERT_GT(ca, 0);
    const int e = m->SesionDeCelda(f, ca);
    ASSERT_NE(e, IdVacio);
    EXPECT_EQ(m->OvcTablePGAGetCellData(f, ca), Texto(ListaAsig[e].GRUP));
    EXPECT_FALSE(m->wwDBLookupComboDlgAsig2->isEnabled());
    EXPECT_TRUE(m->wwDBLookupComboDlgGrup2->isEnabled());
    // The subject names are listed up to their own capacity.
    const int cz = Lugar(m->ListaNomAsgPGA, alto);
    ASSERT_GT(cz, 0);
    EXPECT_EQ(m->SesionDeCelda(f, cz), tercera);
}

TEST_F(TablaCruzada, AnEntryIsCutPastedIntoAnotherCellAndDeletedThroughTheEditCommands)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const QPoint llena = Celda(m, true), vacia = Celda(m, false, llena.y() + 1);
    ASSERT_GE(llena.x(), 1);
    ASSERT_GE(vacia.x(), 1);
    Clic(llena.y(), llena.x());
    Clic(llena.y(), llena.x());
    // A cell with an entry: cut, copy and delete enabled here and in the
    // main window; an empty one: not.
    EXPECT_TRUE(w->MCortar->isEnabled());
    EXPECT_TRUE(w->MCopiar->isEnabled());
    EXPECT_TRUE(w->MBorrar->isEnabled());
    EXPECT_FALSE(w->MPegar->isEnabled());
    EXPECT_TRUE(w->MEnviaraDepart->isEnabled()) << "the cell's entry can go to a department";
    Clic(vacia.y(), vacia.x());
    EXPECT_FALSE(w->MCortar->isEnabled());
    EXPECT_FALSE(w->MEnviaraDepart->isEnabled());
    Clic(llena.y(), llena.x());

    const int e = m->SesionDeCelda(llena.y(), llena.x());
    const AsigRec antes = ListaAsig[e];
    DatosModificados = 0;
    QTest::keyClick(t, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(EntradaLibre(ListaAsig[e]));
    EXPECT_EQ(Texto(m->PortapapelesPGA.ASIG), Texto(antes.ASIG));
    EXPECT_NE(m->SesionDeCelda(llena.y(), llena.x()), e);
    EXPECT_TRUE(w->MPegar->isEnabled());
    EXPECT_EQ(DatosModificados, 1);

    // Pasted into the empty cell through the Edit menu: the cell's teacher
    // and group, the cut entry's subject and values, the lowest free slot.
    Clic(vacia.y(), vacia.x());
    const int libre = PrimeraLibre();
    w->MPegar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(m->SesionDeCelda(vacia.y(), vacia.x()), libre);
    const AsigRec &pegada = ListaAsig[libre];
    EXPECT_EQ(pegada.ID, libre);
    EXPECT_EQ(Texto(pegada.PROF), Texto(ListaProf[m->ListaProfPGA[vacia.y() - 1]].ABREV));
    EXPECT_EQ(Texto(pegada.GRUP), Texto(ListaGrup[m->ListaGrupPGA[vacia.x() - 1]].ABREV));
    EXPECT_EQ(Texto(pegada.ASIG), Texto(antes.ASIG));
    EXPECT_EQ(Texto(pegada.SESI), Texto(antes.SESI));
    EXPECT_EQ(m->wwDBLookupComboDlgAsig2->Texto(), Texto(antes.ASIG));

    // Deleted from the table's popup: the cell empty, the slot free, the
    // clipboard empty, so that a paste does nothing.
    m->MBorrar0->trigger();
    EXPECT_EQ(m->SesionDeCelda(vacia.y(), vacia.x()), IdVacio);
    EXPECT_TRUE(EntradaLibre(ListaAsig[libre]));
    EXPECT_FALSE(m->PortapapelesPGA.ASIG[0]);
    const int nasig = NAsig;
    m->MPegar0->trigger();
    EXPECT_EQ(m->SesionDeCelda(vacia.y(), vacia.x()), IdVacio);
    EXPECT_EQ(NAsig, nasig);
}

// A right click on a cell cut by the table's edge, after a left click on
// another: the popup's "Borrar" deletes the right-clicked cell's entry, not
// the one clicked before; the table does not move under the pointer.
TEST_F(TablaCruzada, ThePopupActsOnTheCellRightClickedAlsoWhenItShowsInPart)
{
    AbreEscuela();
    // The last column in sight is cut; a row whole in sight with an entry
    // there and another in a whole column.
    t->PonPrimeraFilaVisible(1);
    t->PonPrimeraColumnaVisible(1);
    QApplication::processEvents();
    int c = -1;
    for (int k = 1; k < t->NumColumnas() && c < 0; ++k) {
        const QRect r = t->RectCelda(k, 1);
        if (!r.isEmpty() && r.width() < t->AnchoColumna(k)) c = k;
    }
    ASSERT_GT(c, 1) << "a column cut by the table's edge";
    int f = -1, a = -1;
    for (int k = 1; k < t->NumFilas() && f < 0; ++k) {
        if (m->SesionDeCelda(k, c) == IdVacio) continue;
        for (int j = 1; j < c && a < 0; ++j)
            if (m->SesionDeCelda(k, j) != IdVacio) a = j;
        if (a > 0)
            f = k;
        else
            a = -1;
    }
    ASSERT_GT(f, 0);
    t->PonPrimeraFilaVisible(f);
    QApplication::processEvents();
    const QRect cortada = t->RectCelda(c, f), otra = t->RectCelda(a, f);
    ASSERT_FALSE(cortada.isEmpty());
    ASSERT_LT(cortada.width(), t->AnchoColumna(c));
    ASSERT_EQ(otra.width(), t->AnchoColumna(a));
    const int borrada = m->SesionDeCelda(f, c), queda = m->SesionDeCelda(f, a);

    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, otra.center());
    QApplication::processEvents();
    EXPECT_EQ(m->ColActualPGA, a);
    ClicDerecho(t->viewport(), cortada.center());
    EXPECT_EQ(m->FilaActualPGA, f);
    EXPECT_EQ(m->ColActualPGA, c);
    EXPECT_EQ(t->PrimeraColumnaVisible(), 1) << "nothing moves under the pointer";
    EligeDelMenu(m->PopupMenu2, m->MBorrar0);
    EXPECT_TRUE(EntradaLibre(ListaAsig[borrada]));
    EXPECT_FALSE(EntradaLibre(ListaAsig[queda]));
    EXPECT_EQ(m->SesionDeCelda(f, a), queda);
}

// What is typed into a box of the entry panel reaches the entry of the
// cell whichever way the box is left: Tab to the next box, Enter or Down
// in it (the box stays, and the save takes it), a click on another cell,
// Ctrl+S, a tab change. The saved file holds each.
TEST_F(TablaCruzada, WhatIsTypedInThePanelIsSavedWhicheverWayTheBoxIsLeft)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    const QString archivo = ArchivoDatos;
    const std::pair<const char *, std::function<void(int fila, int columna)>> salidas[] = {
        {"Tab", [this](int, int) { QTest::keyClick(Foco(w.get()), Qt::Key_Tab); }},
        {"Enter", [this](int, int) { QTest::keyClick(Foco(w.get()), Qt::Key_Return); }},
        {"Down", [this](int, int) { QTest::keyClick(Foco(w.get()), Qt::Key_Down); }},
        {"a click on another cell", [this](int f, int c) { Clic(f == 1 ? 2 : 1, c); }},
        {"Ctrl+S",
         [this](int, int) {
             InteraccionGuionada ui;
             ui.PermiteOtras(true);
             QTest::keyClick(Foco(w.get()), Qt::Key_S, Qt::ControlModifier);
         }},
        {"a tab change",
         [this](int, int) {
             Pulsa(m->TabComent);
             Pulsa(m->TabPGA);
         }},
    };
    std::map<int, int> alumnos; // by entry slot
    QPoint celda(1, 1);
    for (const auto &[nombre, sale] : salidas) {
        SCOPED_TRACE(nombre);
        celda = Celda(m, true, celda.y() + 1);
        ASSERT_GE(celda.x(), 1);
        // A first click may only end the editing of the panel.
        for (int k = 0; k < 2 && (m->FilaActualPGA != celda.y() || m->ColActualPGA != celda.x()); ++k)
            Clic(celda.y(), celda.x());
        ASSERT_EQ(m->FilaActualPGA, celda.y());
        const int e = m->SesionDeCelda(celda.y(), celda.x());
        const int n = 30 + static_cast<int>(alumnos.size());
        QTest::mouseClick(m->EdNAlum, Qt::LeftButton);
        QTest::keyClick(m->EdNAlum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(m->EdNAlum, QString::number(n));
        sale(celda.y(), celda.x());
        QApplication::processEvents();
        alumnos[e] = n;
    }
    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        QTest::keyClick(Foco(w.get()), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(w->close());
    }
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    for (const auto &[e, n] : alumnos)
        EXPECT_EQ(ListaAsig[e].NALUM, n) << "entry " << e;
}
