// A walk through the six timetable views and the session lists of the
// program at its own size, with a school of more teachers than groups and
// one of more groups than teachers: the popup and the keys act on the cell
// cut by the grid's edge, a key's cell stays in sight when the session panel
// beside the grid comes and goes, the lists take the row cut by their edge,
// and the edit button writes the free text of the chosen row; each walk
// saved with "Salvar datos" and read back where it changed the data.

#include "celdas_vista.h"
#include "support/gen_run.h"
#include "ventana_soluc.h"

#include "app/mainform.h"
#include "core/archivo_datos.h"
#include "core/modulo.h"
#include "engine/edicion.h"
#include "engine/sesiones.h"
#include "platform/escritura.h"
#include "solution/editases.h"
#include "ui/combobusqueda.h"
#include "ui/rejilladatos.h"
#include "ui/rejilladibujo.h"

#include "support/gui/programa_abierto.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

enum class Datos { MasProfesores, MasGrupos };

QString Resuelta(Datos datos)
{
    static QTemporaryDir dir;
    static QString rutas[2];
    QString &ruta = rutas[int(datos)];
    if (!ruta.isEmpty()) return ruta;
    if (datos == Datos::MasProfesores)
        escuela::GeneraEscuela(escuela::Perfil::Escuela, 2);
    else
        escuela::GeneraEscuela(escuela::Perfil::Densa, 1);
    const QString base = datos == Datos::MasProfesores ? QStringLiteral("profes") : QStringLiteral("grupos");
    // The dense school's own warnings are not this walk's business.
    const QString entrada = dir.filePath(base + QStringLiteral(".DAT")),
                  salida = dir.filePath(base + QStringLiteral("_res.DAT"));
    EXPECT_TRUE(EscribeDatos(entrada));
    BorraDatos();
    const SalidaGenRun r = GenRun({entrada, QStringLiteral("--seed"), QStringLiteral("1"),
                                   QStringLiteral("--no-warnings"), QStringLiteral("--out"), salida});
    EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
    if (r.codigo == 0) ruta = salida;
    return ruta;
}

class Recorrido : public VistaAbierta, public ::testing::WithParamInterface<Datos>
{
protected:
    void SetUp() override
    {
        VistaAbierta::SetUp();
        ASSERT_NO_FATAL_FAILURE(Muestra());
        ASSERT_NO_FATAL_FAILURE(AbreCopia(Resuelta(GetParam()), Archivo()));
        if (GetParam() == Datos::MasProfesores)
            ASSERT_GT(NProf, NGrup);
        else
            ASSERT_GT(NGrup, NProf);
        ASSERT_NO_FATAL_FAILURE(TomaVentana());
    }
    // A cell shown in part holding a session free of flags, in the view in
    // front; for the one-timetable views the navigator moves to a resource
    // that has one.
    bool BuscaEnParte(Celda &c)
    {
        auto busca = [&] {
            for (int f = G()->PrimeraFilaVisible(); f < G()->NumFilas(); ++f)
                for (int k = G()->PrimeraColumnaVisible(); k < G()->NumColumnas(); ++k) {
                    if (!EnParte(k, f)) continue;
                    const Celda x = Describe(k, f);
                    if (x.sesion >= 0 && !Pila[x.sesion].Flags && x.hora >= 0) {
                        c = x;
                        return true;
                    }
                }
            return false;
        };
        if (m->TipoVista >= kVistaProfes) return busca();
        DialogoBusqueda *b = m->TipoVista == kVistaProf   ? m->wwSearchDialogProf.get()
                             : m->TipoVista == kVistaGrup ? m->wwSearchDialogGrup.get()
                                                          : m->wwSearchDialogAula.get();
        const ProfRec *lista = m->RecursosVista;
        const int n = CuentaRecursos(lista);
        for (int i = n - 1; i >= 0; --i) {
            if (lista[i].ID == IdVacio || lista[i].ABREV[0] == '*') continue;
            if (!b->Localiza(plat::DesdeAnsi(lista[i].ABREV))) continue;
            QApplication::processEvents();
            if (m->RecursoActual != i) continue;
            if (busca()) return true;
        }
        return false;
    }

};

Pagina *PaginaDe(TMarcoSoluc *m, int v)
{
    return m->PaginaDeVista(v);
}

const char *NombreVista(int v)
{
    static const char *const n[] = {"", "Prof", "Grupo", "Aula", "Profes", "Grupos", "Aulas"};
    return n[v];
}

// In every view, a right press on a cell cut by the grid's edge and the
// popup's "Marcar" mark that cell's session; Down or Right from a whole
// neighbour onto another cut cell and the popup's "Fijar" fix that one.
TEST_P(Recorrido, EveryViewActsOnTheCellCutByItsEdge)
{
    struct Hecho
    {
        int sesion;
        int flags;
        int inicio;
        std::string donde;
    };
    std::vector<Hecho> hechos;
    for (int v = kVistaProf; v <= kVistaAulas; ++v) {
        SCOPED_TRACE(NombreVista(v));
        ASSERT_NO_FATAL_FAILURE(Elige(PaginaDe(m, v)));
        QTest::mouseClick(G()->viewport(), Qt::LeftButton, {}, G()->RectCelda(1, 1).center());
        EsperaDobleClic();
        G()->PonPrimeraFilaVisible(1);
        G()->PonPrimeraColumnaVisible(1);
        QApplication::processEvents();
        Celda c;
        if (!BuscaEnParte(c)) {
            ADD_FAILURE() << "no cut cell with a session";
            continue;
        }
        // The popup on the cut cell.
        Derecho(c);
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(c));
        GuardaCaptura(w.get(), (std::string("recorrido_popup_") + NombreVista(v)).c_str());
        EligeItem(m->MMarcar);
        EXPECT_EQ(Pila[c.sesion].Flags & 3, kMarcada);
        hechos.push_back({c.sesion, kMarcada, Pila[c.sesion].Inicio, std::string("popup ") + NombreVista(v)});

        // Keys: from a whole neighbour onto another cut cell.
        EsperaDobleClic();
        G()->PonPrimeraFilaVisible(1);
        G()->PonPrimeraColumnaVisible(1);
        QApplication::processEvents();
        Celda k;
        if (!BuscaEnParte(k)) {
            ADD_FAILURE() << "no second cut cell";
            continue;
        }
        const bool abajo = G()->RectCelda(k.col, k.fila).height() < G()->AltoFila(k.fila) && k.fila > 1;
        const Celda antes = Describe(abajo ? k.col : k.col - 1, abajo ? k.fila - 1 : k.fila);
        Clic(antes);
        EsperaDobleClic();
        G()->PonPrimeraFilaVisible(1);
        G()->PonPrimeraColumnaVisible(1);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(antes));
        QTest::keyClick(G(), abajo ? Qt::Key_Down : Qt::Key_Right);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(k));
        EXPECT_TRUE(Entera(k.col, k.fila)) << "brought into sight";
        EXPECT_EQ(m->ConfVista->Rec.CursorSesion, k.sesion);
        if (v <= kVistaAula) {
            EXPECT_EQ(Edicion[2], k.sesion) << "the panel";
        }
        Derecho(k);
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(k));
        EligeItem(m->MFijar);
        EXPECT_EQ(Pila[k.sesion].Flags & 3, kFijada);
        hechos.push_back({k.sesion, kFijada, Pila[k.sesion].Inicio, std::string("keys ") + NombreVista(v)});
        EsperaDobleClic();
    }
    ASSERT_NO_FATAL_FAILURE(GuardaYLee());
    for (const Hecho &h : hechos) {
        SCOPED_TRACE(h.donde);
        EXPECT_EQ(Pila[h.sesion].Flags & 3, h.flags);
        EXPECT_EQ(Pila[h.sesion].Inicio, h.inicio);
    }
}

// End, PageDown, Ctrl+End, Home, PageUp and the arrows in every view: the
// cell reached is in sight whole, also when the session panel beside the
// grid appears for its session and narrows the grid, and it is the cell the
// commands and the cursor take.
TEST_P(Recorrido, TheKeysReachTheEdgesOfEveryView)
{
    for (int v = kVistaProf; v <= kVistaAulas; ++v) {
        SCOPED_TRACE(NombreVista(v));
        ASSERT_NO_FATAL_FAILURE(Elige(PaginaDe(m, v)));
        QTest::mouseClick(G()->viewport(), Qt::LeftButton, {}, G()->RectCelda(1, 1).center());
        EsperaDobleClic();
        for (auto [tecla, mods] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                 {Qt::Key_End, {}},
                 {Qt::Key_PageDown, {}},
                 {Qt::Key_End, Qt::ControlModifier},
                 {Qt::Key_Home, {}},
                 {Qt::Key_PageUp, {}},
                 {Qt::Key_Right, {}},
                 {Qt::Key_Down, {}}}) {
            QTest::keyClick(G(), tecla, mods);
            QApplication::processEvents();
            const Celda c = Describe(G()->Columna(), G()->Fila());
            SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.fila));
            EXPECT_TRUE(Entera(c.col, c.fila)) << "in sight";
            int d = -1, s = -1, x = -1;
            ASSERT_TRUE(m->CeldaActual(d, s, x));
            EXPECT_EQ(d, c.dia);
            EXPECT_EQ(s, c.hora * 2);
            EXPECT_EQ(x, c.recurso);
            EXPECT_EQ(m->ConfVista->Rec.CursorRecurso, c.recurso);
            EXPECT_EQ(m->ConfVista->Rec.CursorSesion, c.sesion);
        }
        GuardaCaptura(w.get(), (std::string("recorrido_teclas_") + NombreVista(v)).c_str());
    }
}

// Every session list with its last row cut by the list's edge: the popup's
// "Copiar" and a double click take the row under the pointer.
TEST_P(Recorrido, EverySessionListTakesTheRowUnderThePointer)
{
    // Fixed sessions of a teacher and marked sessions of a group.
    ASSERT_NO_FATAL_FAILURE(Elige(m->TabProfe));
    // The cell's session fixed (marked) first: the whole timetable takes its state.
    for (auto [pagina, una, todo] : {std::tuple{m->TabProfe, m->MFijar, m->MFijarTodo},
                                     std::tuple{m->TabGrupo, m->MMarcar, m->MMarcarTodo}}) {
        ASSERT_NO_FATAL_FAILURE(Elige(pagina));
        G()->PonPrimeraFilaVisible(1);
        Celda c;
        for (int f = 1; f < G()->NumFilas() && c.sesion < 0; ++f)
            for (int k = 1; k < G()->NumColumnas() && c.sesion < 0; ++k)
                if (Entera(k, f) && Describe(k, f).sesion >= 0 && !Pila[Describe(k, f).sesion].Flags)
                    c = Describe(k, f);
        ASSERT_GE(c.sesion, 0);
        Derecho(c);
        EligeItem(una);
        Derecho(c);
        EligeItem(todo);
        EsperaDobleClic();
    }
    const int altoInicial = w->AltoPanelSol();
    struct Lista
    {
        Pagina *pagina;
        RejillaDatos *g;
        plat::Tabla *t;
        QMenu *menu;
        QAction *copiar;
    };
    const Lista listas[] = {
        {m->TabSinColocar, m->DBGridSinColocar, &DataMod->TablaSinColocar, m->PopupMenuSinColocar, m->MCopiar1},
        {m->TabColocadas, m->DBGridColocadas, &DataMod->TablaColocadas, m->PopupMenuOtrosInformes, m->MCopiar2},
        {m->TabFijas, m->DBGridFijas, &DataMod->TablaFijas, m->PopupMenuOtrosInformes, m->MCopiar2},
        {m->TabMarcadas, m->DBGridMarcadas, &DataMod->TablaMarcadas, m->PopupMenuOtrosInformes, m->MCopiar2},
    };
    for (const Lista &l : listas) {
        SCOPED_TRACE(l.g->objectName().toStdString());
        w->PonAltoPanelSol(altoInicial);
        QApplication::processEvents();
        if (l.pagina->Control() != m->PageControl) {
            ASSERT_NO_FATAL_FAILURE(Elige(m->TabOtros));
        }
        ASSERT_NO_FATAL_FAILURE(Elige(l.pagina));
        Asienta();
        RejillaDatos *g = l.g;
        QWidget *vp = g->viewport();
        if (g->Modelo()->rowCount() < 2) {
            ADD_FAILURE() << "rows: " << g->Modelo()->rowCount();
            continue;
        }
        int columna = -1;
        for (int c = 0; c < g->Modelo()->columnCount() && columna < 0; ++c)
            if (!g->isColumnHidden(c)) columna = c;
        const int fila = BajaHastaFilaEnParte(g, columna);
        if (fila < 0) {
            ADD_FAILURE() << "no row cut by the list's edge, rows " << g->Modelo()->rowCount();
            continue;
        }
        const QRect r = g->visualRect(g->Modelo()->index(fila, columna));
        const QPoint enParte(r.center().x(), (r.top() + vp->height()) / 2);
        auto sesionDe = [&](int f) {
            return l.t
                ->Valor(g->Modelo()->index(f, 0).data(ModeloTabla::RolRegistro).toLongLong(),
                        l.t->FieldByName(QStringLiteral("POSICION")).Index())
                .toInt();
        };
        TomaFilaEnParte(g, columna, fila, enParte, l.menu, l.copiar, sesionDe(fila));
        GuardaCaptura(w.get(), ("recorrido_lista_" + g->objectName().toStdString()).c_str());
    }
}

// In an all-rows view, a cell chosen, the tabs changed and back: the main
// window's "Editar" writes the free text typed for the chosen cell's row,
// whichever record the view's navigator stands on.
TEST_P(Recorrido, TheEditButtonWritesTheFreeTextOfTheChosenRow)
{
    struct Texto
    {
        const ProfRec *tabla;
        int recurso, dia, media;
        QString linea;
    };
    std::vector<Texto> escritos;
    for (int v : {kVistaProfes, kVistaGrupos, kVistaAulas}) {
        SCOPED_TRACE(NombreVista(v));
        ASSERT_NO_FATAL_FAILURE(Elige(PaginaDe(m, v)));
        // An empty cell on a row other than the navigator's record, brought
        // into sight whole.
        const int navegador = m->RecursoActual;
        Celda c;
        for (int f = 2; f < G()->NumFilas() && c.col < 0; ++f)
            for (int k = 1; k < G()->NumColumnas() && c.col < 0; ++k) {
                const Celda x = Describe(k, f);
                if (x.sesion < 0 && x.recurso != navegador && x.recurso >= 0 &&
                    BuscaTextoLibre(x.dia, x.hora * 2, m->RecursosVista, x.recurso) < 0)
                    c = x;
            }
        ASSERT_GE(c.col, 0);
        if (!Entera(c.col, c.fila)) {
            G()->PonPrimeraFilaVisible(c.fila);
            G()->PonPrimeraColumnaVisible(c.col);
            QApplication::processEvents();
        }
        ASSERT_TRUE(Entera(c.col, c.fila));
        Clic(c);
        EsperaDobleClic();
        ASSERT_NO_FATAL_FAILURE(Elige(PaginaDe(m, v - 3)));
        ASSERT_NO_FATAL_FAILURE(Elige(PaginaDe(m, v)));
        ASSERT_NO_FATAL_FAILURE(EsLaElegida(c));
        const QString linea = QStringLiteral("Reunión %1").arg(v);
        const QString abrev = plat::DesdeAnsiCampo(m->RecursosVista[c.recurso].ABREV,
                                                   sizeof m->RecursosVista[c.recurso].ABREV);
        {
            RespuestaModal r([&](QWidget *ventana) {
                auto *e = dynamic_cast<TFormEditarSesion1 *>(ventana);
                ASSERT_TRUE(e);
                ComboBusqueda *combo = v == kVistaProfes   ? e->wwDBLookupComboDlgProfesTexto
                                       : v == kVistaGrupos ? e->wwDBLookupComboDlgGruposTexto
                                                           : e->wwDBLookupComboDlgAulasTexto;
                EXPECT_EQ(combo->Texto(), abrev);
                e->wwDBLookupComboDlgTexto[0]->PonTexto(linea);
                e->BOKTextos->click();
            });
            w->SpeedButtonEditar->click();
            EXPECT_TRUE(r.Hecha());
        }
        escritos.push_back({m->RecursosVista, c.recurso, c.dia, c.hora * 2, linea});
        EsperaDobleClic();
    }
    ASSERT_NO_FATAL_FAILURE(GuardaYLee());
    for (const Texto &t : escritos) {
        SCOPED_TRACE(t.linea.toStdString());
        const int k = BuscaTextoLibre(t.dia, t.media, t.tabla, t.recurso);
        ASSERT_GE(k, 0);
        EXPECT_EQ(plat::DesdeAnsiCampo(ListaTextosLibres[k].Lineas[0], sizeof ListaTextosLibres[k].Lineas[0]),
                  t.linea);
    }
}

INSTANTIATE_TEST_SUITE_P(DosEscuelas, Recorrido, ::testing::Values(Datos::MasProfesores, Datos::MasGrupos),
                         [](const ::testing::TestParamInfo<Datos> &i) {
                             return std::string(i.param == Datos::MasProfesores ? "MasProfesores"
                                                                                : "MasGrupos");
                         });

} // namespace
