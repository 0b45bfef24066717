// The subject entries, teacher pools, connections and comment of the
// data-entry window, as a timetable manager works with them: an entry typed
// into its grid reaches memory, the run and the saved file; a wrong one is
// pointed at in the error pane; a pool edited reaches its record; the
// comment is kept; reload-all reads back what the tables hold.

#include "app/mainform.h"
#include "bench/escuela/escuela.h"
#include "core/archivo_datos.h"
#include "core/error.h"
#include "core/lectura.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "dataentry/datos.h"
#include "dialogs/generar.h"
#include "engine/carga.h"
#include "engine/claves.h"
#include "engine/generar.h"
#include "platform/codepage.h"
#include "ui/filtro.h"
#include "ui/formas.h"
#include "ui/paginas.h"
#include "ui/rejilladatos.h"

#include "datos_abiertos.h"
#include "support/desde_cero.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <array>
#include <cstring>
#include <functional>
#include <map>

namespace {

template <std::size_t N> QString Texto(const char (&campo)[N])
{
    return plat::DesdeAnsiCampo(campo, N);
}

class EntradasDatos : public DatosAbiertos
{
protected:
    void TearDown() override
    {
        SemillaGen.reset();
        DatosAbiertos::TearDown();
    }

    // A new row at the end of the grid: Down on its last row.
    static void NuevaFila(RejillaDatos *g)
    {
        g->setFocus();
        const int filas = g->Modelo()->rowCount();
        g->setCurrentIndex(g->Modelo()->index(filas - 1, g->ColumnaDeCampo("EDIFICIO")));
        QTest::keyClick(g, Qt::Key_Down);
        QApplication::processEvents();
    }

    // The first subject name, teacher and group of the school in use.
    static QString PrimeraAbrev(const ProfRec *lista, int n)
    {
        for (int i = 0; i < n; ++i)
            if (lista[i].ID != IdVacio) return Texto(lista[i].ABREV);
        return {};
    }
};

TEST_F(EntradasDatos, AnEntryTypedIntoTheGridReachesMemoryTheRunAndTheSavedFile)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    ASSERT_EQ(m.GridActual, m.DBGridAsig);
    RejillaDatos *g = m.DBGridAsig;
    EXPECT_FALSE(g->SoloLectura());
    const int filas = g->Modelo()->rowCount();
    ASSERT_EQ(filas, NAsig);

    // A subject this group does not have yet, with a teacher of the school.
    const QString asig = Texto(ListaNomAsg[0].ABREV), prof = PrimeraAbrev(ListaProf, NProf),
                  grup = PrimeraAbrev(ListaGrup, NGrup);
    const int antes = NAsig;
    NuevaFila(g);
    ASSERT_EQ(DataMod->TablaAsig.State(), plat::EstadoTabla::Insercion);
    const int slot = DataMod->TablaAsig.FieldByName("ID").AsInteger();
    ASSERT_GE(slot, 0);
    Teclea(g, "ASIG", asig);
    Teclea(g, "GRUP", grup);
    Teclea(g, "PROF", prof);
    // The masks refuse what does not belong: letters in the hours, a
    // bracket in the sessions.
    Teclea(g, "NHORAS", "3x");
    Teclea(g, "SESI", "2(1");
    Teclea(g, "NCON", "");
    EXPECT_EQ(ListaAsig[slot].ID == slot, false) << "nothing is copied while the row is being inserted";

    Pulsa(m.TabProfes);
    ASSERT_EQ(ListaAsig[slot].ID, slot);
    const AsigRec &e = ListaAsig[slot];
    EXPECT_EQ(Texto(e.ASIG), asig);
    EXPECT_EQ(Texto(e.GRUP), grup);
    EXPECT_EQ(Texto(e.PROF), prof);
    EXPECT_EQ(Texto(e.NHORAS), "3");
    EXPECT_EQ(Texto(e.SESI), "21");
    EXPECT_EQ(e.IdNomAsg, 0);
    EXPECT_EQ(Texto(ListaGrup[e.IdGrup].ABREV), grup);
    EXPECT_EQ(Texto(ListaProf[e.IdProf].ABREV), prof);
    EXPECT_EQ(e.NCON, IdVacio);
    EXPECT_EQ(NAsig, std::max(antes, slot + 1));
    EXPECT_EQ(DataMod->TablaAsig.RecordCount(), filas + 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(Regenerado, 0);
    EXPECT_EQ(HayErrores, 0) << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));

    // The run places its two sessions, of two hours and one.
    SemillaGen = 1;
    SolucionModificada = 0;
    {
        InteraccionGuionada ui;
        SigueSinTextosLibres(ui);
        ui.EsperaCaja("HACER COMPROBACIONES", plat::RespNo);
        RespuestaModal r([](QWidget *d) {
            auto *gen = dynamic_cast<TFormGenerar *>(d);
            ASSERT_TRUE(gen);
            gen->BGenerar->click();
            gen->BSalir->click();
        });
        w->MPonerTodas->trigger();
        EXPECT_TRUE(r.Hecha());
    }
    // Hour parts of a session of two hours and one of one: three hours.
    int medias = 0;
    std::vector<int> partes;
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Pila[s].Asig == slot) {
            EXPECT_GE(Pila[s].Inicio, 0) << "placed";
            medias += Pila[s].Duracion;
            partes.push_back(Pila[s].NPartes);
        }
    std::sort(partes.begin(), partes.end());
    EXPECT_EQ(medias, 6);
    EXPECT_EQ(partes, (std::vector<int>{1, 2, 2}));

    {
        InteraccionGuionada ui;
        ui.PermiteOtras(true);
        w->MSalvarDatos->trigger();
    }
    const QString archivo = ArchivoDatos;
    BorraDatos();
    ASSERT_TRUE(LeeDatos(archivo));
    ASSERT_EQ(ListaAsig[slot].ID, slot);
    EXPECT_EQ(Texto(ListaAsig[slot].ASIG), asig);
    EXPECT_EQ(Texto(ListaAsig[slot].GRUP), grup);
    EXPECT_EQ(Texto(ListaAsig[slot].SESI), "21");
}

TEST_F(EntradasDatos, AWrongEntryIsPointedAtInTheErrorPaneWhenTheTabIsLeft)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    RejillaDatos *g = m.DBGridAsig;
    // A connection number given to an entry of no connection, which has no
    // connected sessions.
    plat::Tabla &t = DataMod->TablaAsig;
    const std::vector<std::uint32_t> filas = t.Filas();
    const int id = t.FieldByName("ID").Index();
    int fila = 0, slot = -1;
    for (; fila < int(filas.size()); ++fila) {
        slot = t.Valor(filas[std::size_t(fila)], id).toInt();
        const AsigRec &e = ListaAsig[slot];
        if (e.NCON == IdVacio && e.NCONFLEX == IdVacio && !e.SESICON[0]) break;
    }
    ASSERT_LT(fila, int(filas.size()));
    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("EDIFICIO")));
    ASSERT_EQ(DataMod->TablaAsig.FieldByName("ID").AsInteger(), slot);
    Teclea(g, "NCON", "98");
    EXPECT_EQ(ListaAsig[slot].NCON, 98) << "copied as soon as the cell changed";
    EXPECT_EQ(Columna(g, "NCON").value(fila), "098");
    EXPECT_EQ(DataMod->TablaAsig.FieldByName("ID").AsInteger(), slot) << "the grid stays on its row";

    Pulsa(m.TabGrupos);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(HayErroresAsig, 1);
    const std::vector<LineaError> errores = LeeErrores();
    const LineaError esperada{
        QStringLiteral("Hay nº de conexión y no hay sesiones conectadas en línea nº %1").arg(fila + 1),
        QString::fromLatin1(kTablaAsig), fila, 8};
    EXPECT_NE(std::find(errores.begin(), errores.end(), esperada), errores.end())
        << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
    EXPECT_TRUE(m.SplitErrores->sizes().value(1) > 0) << "the error pane opens";
    EXPECT_EQ(CambiosEnDatos, 1) << "kept until a commit without errors";
    GuardaCaptura(w.get(), "Datos_ErrorAsig");

    // Mended, the next commit clears the pane.
    Pulsa(m.TabAsig);
    g->setCurrentIndex(g->Modelo()->index(fila, g->ColumnaDeCampo("EDIFICIO")));
    ASSERT_EQ(DataMod->TablaAsig.FieldByName("ID").AsInteger(), slot);
    Teclea(g, "NCON", "");
    EXPECT_EQ(ListaAsig[slot].NCON, IdVacio);
    Pulsa(m.TabGrupos);
    EXPECT_EQ(HayErrores, 0) << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
    EXPECT_EQ(CambiosEnDatos, 0);
}

TEST_F(EntradasDatos, APoolEditedReachesItsRecordAndComesBackWithItsTab)
{
    AbreEscuela(escuela::Perfil::Escuela);
    ASSERT_EQ(ProfIndet, 1);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsigProf);
    ASSERT_EQ(m.GridActual, m.DBGridAsigDeProf);
    RejillaDatos *g = m.DBGridAsigDeProf;
    EXPECT_EQ(g->Modelo()->rowCount(), NAsigProf);
    EXPECT_EQ(g->GrupoColumna(g->ColumnaDeCampo("PR3")), "3");
    EXPECT_EQ(g->GrupoColumna(g->ColumnaDeCampo("NGR3")), "3");
    EXPECT_EQ(g->GrupoColumna(g->ColumnaDeCampo("ASIG")), "");
    GuardaCaptura(w.get(), "Datos_AsigProfEscuela");

    g->setFocus();
    g->setCurrentIndex(g->Modelo()->index(0, g->ColumnaDeCampo("PR1")));
    const int pool = DataMod->TablaAsigProf.FieldByName("ID").AsInteger();
    // A teacher of the school in the first free place of the line.
    int k = 0;
    while (k < 10 && ListaAsigProf[pool].PR[k][0])
        ++k;
    ASSERT_LT(k, 10);
    QString nuevo;
    for (int i = 0; i < NProf && nuevo.isEmpty(); ++i) {
        bool esta = false;
        for (int j = 0; j < 10; ++j)
            esta |= ListaAsigProf[pool].IdPR[j] == i;
        if (ListaProf[i].ID != IdVacio && !esta) nuevo = Texto(ListaProf[i].ABREV);
    }
    const QByteArray pr = "PR" + QByteArray::number(k + 1), ngr = "NGR" + QByteArray::number(k + 1);
    Teclea(g, pr.constData(), nuevo);
    Teclea(g, ngr.constData(), "1");
    const AsigProfRec &p = ListaAsigProf[pool];
    EXPECT_EQ(Texto(p.PR[k]), nuevo);
    EXPECT_EQ(Texto(ListaProf[p.IdPR[k]].ABREV), nuevo);
    EXPECT_EQ(p.NGR[k], 1);
    EXPECT_EQ(DatosModificados, 1);

    // One group more given than the entries draw: the sum is pointed at.
    Pulsa(m.TabConex);
    bool suma = false;
    for (const QString &t : Columna(m.gridErrores, "TEXTO"))
        suma |= t.startsWith(QStringLiteral("Suma de grupos en línea"));
    EXPECT_TRUE(suma) << qPrintable(Columna(m.gridErrores, "TEXTO").join('\n'));
    // The tab is written from memory when shown again: the edit is there.
    Pulsa(m.TabAsigProf);
    DataMod->TablaAsigProf.SetIndexName("ID");
    ASSERT_TRUE(DataMod->TablaAsigProf.FindKey({pool}));
    EXPECT_EQ(DataMod->TablaAsigProf.FieldByName(QLatin1String(pr)).AsString(), nuevo);
    EXPECT_EQ(DataMod->TablaAsigProf.FieldByName(QLatin1String(ngr)).AsString(), "1");
}

TEST_F(EntradasDatos, TheCommentIsKeptWhetherOrNotItsTabWasShown)
{
    AbreEscuela(escuela::Perfil::Pequeno, [] {
        std::memset(ComentarioDatos, 0, sizeof ComentarioDatos);
        plat::CopiaAnsiCampo(ComentarioDatos, sizeof ComentarioDatos,
                             QStringLiteral("Horario provisional\r\nRevisar guardias\r\n"));
    });
    TMarcoDatos &m = *MarcoDatos;
    // A reload before a run writes the memo back: it holds the comment.
    m.LeeTablas();
    EXPECT_EQ(QByteArray(ComentarioDatos), "Horario provisional\r\nRevisar guardias");

    Pulsa(m.TabComent);
    EXPECT_EQ(m.MemoComent->toPlainText(), "Horario provisional\nRevisar guardias");
    EXPECT_FALSE(m.MemoComent->isReadOnly());
    m.MemoComent->setFocus();
    m.MemoComent->moveCursor(QTextCursor::End);
    QTest::keyClick(m.MemoComent, Qt::Key_Return);
    // Typed key by key, as the keyboard gives the letters.
    for (const QChar c : QStringLiteral("Ñandú")) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(m.MemoComent, &pulsa);
    }
    GuardaCaptura(w.get(), "Datos_ComentEditado");
    Pulsa(m.TabAsig);
    EXPECT_EQ(plat::DesdeAnsiCampo(ComentarioDatos, sizeof ComentarioDatos),
              "Horario provisional\r\nRevisar guardias\r\nÑandú");
    EXPECT_EQ(DatosModificados, 1);

    // Never more than the data file keeps.
    m.MemoComent->setPlainText(QString(1300, QLatin1Char('x')));
    m.GuardaComentario();
    EXPECT_EQ(qstrnlen(ComentarioDatos, sizeof ComentarioDatos), 1190u);
}

TEST_F(EntradasDatos, ReloadingReadsTheEntriesTableAndKeepsTheFilterCriteria)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabAsig);
    plat::Tabla &t = DataMod->TablaAsig;
    CriterioFiltro c;
    c.campo = QStringLiteral("ASIG");
    c.valor = Texto(ListaAsig[0].ASIG);
    c.coincidencia = CriterioFiltro::Coincidencia::Exacta;
    m.wwFilterDialogAsig->AnadeCriterio(c);
    m.wwFilterDialogAsig->Aplica();
    const int visibles = t.RecordCount();
    ASSERT_LT(visibles, NAsig);

    // What an import leaves: a row changed behind the window's back, and a
    // second row of slot 0 after the first.
    std::array<char, sizeof ListaAsig[0].PREF> pref;
    std::memcpy(pref.data(), ListaAsig[1].PREF, pref.size());
    {
        plat::Tabla f("Zelvar", "asig.dbf");
        f.SetIndexName("ID");
        f.Open();
        ASSERT_TRUE(f.FindKey({1}));
        f.Edit();
        f.FieldByName("NHORAS").SetAsString("5");
        f.FieldByName("SESI").SetAsString("221");
        f.Post();
        f.SetIndexName("N");
        f.Last();
        const int n = f.FieldByName("N").AsInteger();
        f.Append();
        f.FieldByName("N").SetAsInteger(n + 1);
        f.FieldByName("ID").SetAsInteger(0);
        f.FieldByName("ASIG").SetAsString(c.valor);
        f.FieldByName("NHORAS").SetAsString("1");
        f.FieldByName("SESI").SetAsString("1");
        f.Post();
    }
    OrdenAsig = QStringLiteral("N");
    m.LeeTablas();
    OrdenAsig = QStringLiteral("ASIG");
    EXPECT_EQ(Texto(ListaAsig[1].NHORAS), "5");
    EXPECT_EQ(Texto(ListaAsig[1].SESI), "221");
    EXPECT_EQ(std::memcmp(pref.data(), ListaAsig[1].PREF, pref.size()), 0) << "codes stay in memory";
    EXPECT_EQ(Texto(ListaAsig[0].SESI), "1") << "the later row of a slot wins";
    ASSERT_EQ(m.wwFilterDialogAsig->Criterios().size(), 1u);
    EXPECT_EQ(m.wwFilterDialogAsig->Criterios()[0], c);
    EXPECT_EQ(t.RecordCount(), visibles + 1);
}

TEST_F(EntradasDatos, ACommitRenumbersTheWholeTableInTheTabsOrderAndMarksNothingUnchanged)
{
    AbreEscuela(escuela::Perfil::Pequeno);
    TMarcoDatos &m = *MarcoDatos;
    Pulsa(m.TabGrupos);
    CambiosEnDatos = CambiosEnPagina = 0;
    // Every entry is numbered in the order of the group tab's sort field,
    // not only those of the group in front.
    OrdenGrup = QStringLiteral("PROF");
    Pulsa(m.TabComent);
    OrdenGrup = QStringLiteral("ASIG");
    // Nothing edited: the data set is as it was read.
    EXPECT_EQ(DatosModificados, 0);
    plat::Tabla t("Zelvar", "asig.dbf");
    t.SetIndexName("N");
    t.Open();
    int n = 0;
    QString anterior;
    for (t.First(); !t.Eof(); t.Next()) {
        EXPECT_EQ(t.FieldByName("N").AsInteger(), ++n);
        const QString prof = t.FieldByName("PROF").AsString();
        EXPECT_LE(plat::AAnsi(anterior), plat::AAnsi(prof)) << n;
        anterior = prof;
    }
    EXPECT_EQ(n, NAsig);

    // A filtered table numbers the rows it shows; the others keep theirs.
    Pulsa(m.TabAsig);
    plat::Tabla &asig = DataMod->TablaAsig;
    const QString grupo = Texto(ListaGrup[0].ABREV);
    std::map<int, int> antes;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("GRUP").AsString() != grupo)
            antes[t.FieldByName("ID").AsInteger()] = t.FieldByName("N").AsInteger();
    asig.SetFilter(plat::Condicion::Igual(QStringLiteral("GRUP"), grupo));
    asig.SetFiltered(true);
    asig.SetIndexName("PROF");
    m.RenumeraN();
    const QStringList numeros = Columna(m.DBGridAsig, "N");
    ASSERT_FALSE(numeros.isEmpty());
    for (int k = 0; k < numeros.size(); ++k)
        EXPECT_EQ(numeros[k].toInt(), k + 1);
    EXPECT_EQ(asig.IndexName(), "N");
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("GRUP").AsString() != grupo) {
            EXPECT_EQ(t.FieldByName("N").AsInteger(), antes[t.FieldByName("ID").AsInteger()]);
        }
    asig.SetFiltered(false);
}

} // namespace
