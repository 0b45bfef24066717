// Suprimir línea then Recuperar línea gives the line back whole: every field
// of the record, its availability grid and conditions too (a code and a
// condition typed into the side panel just before the delete included),
// whatever road the two commands take (the Edit menu, the grid's context
// menu, their keys), back where it was or onto another row, in the entries'
// own grid and in the entry grids of a teacher, a group and a room, and in
// the teacher pools and department lines. The side panel then shows the
// line brought back. The saved file read back by the program's reader holds
// the line as it was.

#include "app/mainform.h"
#include "core/preferencias.h"
#include "dialogs/prefer.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "ui/formas.h"
#include "ui/modelotabla.h"
#include "ui/navegador.h"
#include "ui/rejilladibujo.h"

#include "campo_texto.h"
#include "datos_abiertos.h"
#include "panel_lateral.h"
#include "support/gui/ventanas.h"
#include "support/interaccion_guionada.h"
#include "support/sesiones_archivo.h"

#include <cstring>
#include <map>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <string>

namespace {

// An entry's record as the file holds it, field by field, its slot left
// out (the line comes back in a slot of its own): a failure names the
// fields that differ.
std::string Volcado(const AsigRec &e)
{
    auto s = [](const QString &q) { return q.toStdString(); };
    std::string r;
    auto campo = [&r](const char *nombre, const std::string &valor) {
        r += std::string(nombre) + "=" + valor + "\n";
    };
    campo("ASIG", s(T(e.ASIG)));
    campo("GRUP", s(T(e.GRUP)));
    campo("PROF", s(T(e.PROF)));
    for (const auto &a : e.AULA)
        campo("AULA", s(T(a)));
    campo("ACTIV", s(T(e.ACTIV)));
    campo("ids", std::to_string(e.IdNomAsg) + " " + std::to_string(e.IdGrup) + " " +
                     std::to_string(e.IdProf) + " " + std::to_string(e.IdAula) + " " +
                     std::to_string(e.IdActiv));
    campo("EDIFICIO", std::to_string(int(e.EDIFICIO)));
    campo("NHORAS", s(T(e.NHORAS)));
    campo("SESI", s(T(e.SESI)));
    campo("NALUM", std::to_string(e.NALUM));
    campo("TIPO", std::to_string(int(e.TIPO)));
    campo("NCON",
          std::to_string(e.NCON) + " " + std::to_string(e.NCONFLEX) + " " + std::to_string(e.NIVELCON));
    campo("SESICON", s(T(e.SESICON)));
    campo("PREF", PrefATexto(e.PREF));
    campo("CUAD", std::string(e.CUAD, kCeldasCuadro));
    // And every byte besides, the slot left out.
    AsigRec a = e;
    a.ID = 0;
    campo("bytes", QByteArray(reinterpret_cast<const char *>(&a), sizeof a).toHex().toStdString());
    return r;
}

// A pool or a department line the same way: every byte but the slot.
template <class Rec> std::string Bytes(Rec r)
{
    r.ID = 0;
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r).toHex().toStdString();
}

// Every entry in use with an availability grid of its own (codes on all
// but a few hours, each entry's pattern its own) and a preference condition,
// which the side panel shows in its box.
void ConCondiciones()
{
    MacrosPref = 1;
    std::string pref = "Lx(1,3)";
    pref.resize(100, '\0');
    for (int i = 0; i < NAsig; ++i) {
        AsigRec &e = ListaAsig[i];
        if (e.ID != i) continue;
        for (int c = 0; c < kCeldasCuadro; ++c)
            e.CUAD[c] = c >= NDias * NHoras * 2 ? '.'
                        : (c / 2 + i) % 9 == 0  ? '.'
                        : (c / 2 + i) % 4       ? 'z'
                                                : 'x';
        std::string p = pref;
        TextoAPref(e.PREF, p.data());
    }
}

// How a command is given.
enum class Via { Menu, Contextual, Teclas };

class DepositoLinea : public DatosAbiertos
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        AbreEscuela(escuela::Perfil::Pequeno, ConCondiciones);
        archivo_ = ArchivoDatos;
        Activa(w.get());
    }

    // The command given on the current row of the grid, the way `via` says.
    void Da(RejillaDatos *g, Via via, QAction *item, QAction *menu, Qt::Key tecla)
    {
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        switch (via) {
        case Via::Menu:
            ASSERT_FALSE(w->PanelSBDatos->isHidden());
            ASSERT_TRUE(menu->isEnabled()) << menu->objectName().toStdString();
            menu->trigger();
            break;
        case Via::Contextual:
            ClicDerecho(g->viewport(), g->visualRect(g->currentIndex()).center());
            EligeDelMenu(MarcoDatos->PopupMenu1, item);
            break;
        case Via::Teclas:
            g->setFocus();
            QTest::keyClick(g, tecla, Qt::ControlModifier);
            break;
        }
        QApplication::processEvents();
    }
    void Suprime(RejillaDatos *g, Via via)
    {
        Da(g, via, MarcoDatos->MSuprimirLinea, w->MSuprimirLinea, Qt::Key_L);
    }
    void Recupera(RejillaDatos *g, Via via)
    {
        Da(g, via, MarcoDatos->MRecuperarLinea, w->MRecuperarLinea, Qt::Key_R);
    }

    // A code typed into a free hour of the side panel's entry grid; the
    // record holds it at once.
    void CodigoEnPanel(int id, char codigo)
    {
        ASSERT_TRUE(FormPref && FormPref->isVisible());
        ASSERT_EQ(FormPref->AsigActual, &ListaAsig[id]) << "the panel shows the row in front";
        const AsigRec &e = ListaAsig[id];
        const int i = ::CodigoEnPanel(FormPref->gridPref, FormPref->PrefAsig, e.CUAD, codigo);
        ASSERT_GE(i, 0);
        ASSERT_EQ(e.CUAD[i], codigo) << "typed into the record";
    }

    // A preference text typed into the side panel's entry part and left
    // there, the focus in its box.
    void TextoEnPanel(const QString &texto)
    {
        ASSERT_TRUE(FormPref && FormPref->isVisible());
        QPlainTextEdit *memo = FormPref->EditPref;
        ASSERT_TRUE(memo->isVisible());
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        ASSERT_TRUE(EsperaQue([memo] { return EnFoco(memo); }));
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(memo, texto);
    }

    void SalvaYRelee()
    {
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            QTest::mouseClick(w->SpeedButtonSalvar, Qt::LeftButton);
            QApplication::processEvents();
        }
        ASSERT_FALSE(DatosModificados) << "saved";
        CompruebaSesionesGuardadas(archivo_);
        BorraDatos();
        ASSERT_TRUE(LeeDatos(archivo_));
    }

    static plat::Tabla *TablaMaestra() { return MarcoDatos->TablaMaestra; }

    QString archivo_;
};

// Where the line is suppressed and brought back, and how.
struct Caso
{
    const char *nombre;
    Pagina *TMarcoDatos::*pagina;
    RejillaDatos *TMarcoDatos::*rejilla;
    Navegador *TMarcoDatos::*navegador; // none: the entries' own tab
    Via suprime, recupera;
    bool otraFila;               // brought back onto another row
    bool codigo;                 // a code typed into the side panel's grid first
    const char *texto = nullptr; // then a preference text, not left
};

const Caso kCasos[] = {
    {"entries, Edit menu", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, nullptr, Via::Menu, Via::Menu,
     false, true, "Mx(2,4)"},
    {"entries, context menu onto another row", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, nullptr,
     Via::Contextual, Via::Contextual, true, true},
    {"entries, keys", &TMarcoDatos::TabAsig, &TMarcoDatos::DBGridAsig, nullptr, Via::Teclas, Via::Teclas,
     false, false},
    {"a teacher's entries, Edit menu", &TMarcoDatos::TabProfes, &TMarcoDatos::DBGridAsigProf,
     &TMarcoDatos::wwDBNavigator1, Via::Menu, Via::Menu, false, true},
    {"a teacher's entries, context menu onto another row", &TMarcoDatos::TabProfes,
     &TMarcoDatos::DBGridAsigProf, &TMarcoDatos::wwDBNavigator1, Via::Contextual, Via::Contextual, true,
     false},
    {"a group's entries, keys then the menu", &TMarcoDatos::TabGrupos, &TMarcoDatos::DBGridAsigGrup,
     &TMarcoDatos::wwDBNavigator2, Via::Teclas, Via::Menu, true, true},
    {"a room's entries, context menu then keys", &TMarcoDatos::TabAulas, &TMarcoDatos::DBGridAsigAula,
     &TMarcoDatos::wwDBNavigator3, Via::Contextual, Via::Teclas, false, false},
};

TEST_F(DepositoLinea, ASuppressedEntryComesBackWholeWhateverTheRoad)
{
    TMarcoDatos &m = *MarcoDatos;
    // The slot of each line brought back, and what it must hold.
    std::map<int, std::string> esperado;
    int k = 0;
    for (const Caso &c : kCasos) {
        SCOPED_TRACE(c.nombre);
        ++k;
        Pulsa(m.*c.pagina);
        RejillaDatos *g = m.*c.rejilla;
        if (c.navegador) {
            // A record with several entries under it.
            Navegador *nav = m.*c.navegador;
            QTest::mouseClick(nav->BotonDe(kNavPrimero), Qt::LeftButton);
            // (Not the undetermined teacher or room "*", which has no
            // conditions of its own to show.)
            auto abrev = [&] { return TablaMaestra()->FieldByName(QStringLiteral("ABREV")).AsString(); };
            for (int n = 0; n < 20 && (g->Modelo()->rowCount() < 3 || abrev() == QLatin1String("*")); ++n)
                QTest::mouseClick(nav->BotonDe(kNavSiguiente), Qt::LeftButton);
            QApplication::processEvents();
        }
        ASSERT_GE(g->Modelo()->rowCount(), 3);
        plat::Tabla &t = *g->TablaDatos();
        ClickFila(g, 1 + k % 2, "ASIG");
        const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
        ASSERT_TRUE(id >= 0 && id < NAsig && ListaAsig[id].ID == id);
        if (c.codigo) {
            ASSERT_NO_FATAL_FAILURE(CodigoEnPanel(id, 'p'));
        }
        AsigRec tal = ListaAsig[id];
        if (c.texto) {
            ASSERT_NO_FATAL_FAILURE(TextoEnPanel(QLatin1String(c.texto)));
            std::string texto = c.texto;
            texto.resize(100, '\0');
            TextoAPref(tal.PREF, texto.data());
        }
        const std::string antes = Volcado(tal);
        const int filas = g->Modelo()->rowCount();

        ASSERT_NO_FATAL_FAILURE(Suprime(g, c.suprime));
        EXPECT_TRUE(EntradaLibre(ListaAsig[id])) << "suppressed";
        EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
        if (c.otraFila) ClickFila(g, 0, "ASIG");
        ASSERT_NO_FATAL_FAILURE(Recupera(g, c.recupera));

        EXPECT_EQ(g->Modelo()->rowCount(), filas);
        const int vuelta = t.FieldByName(QStringLiteral("ID")).AsInteger();
        ASSERT_TRUE(vuelta >= 0 && vuelta < NAsig && ListaAsig[vuelta].ID == vuelta)
            << "in front, registered";
        EXPECT_EQ(Volcado(ListaAsig[vuelta]), antes);
        EXPECT_EQ(g->currentIndex().data(ModeloTabla::RolRegistro).toLongLong(), t.RecNo() - 1)
            << "the grid on the line brought back";
        ASSERT_TRUE(FormPref);
        EXPECT_EQ(FormPref->AsigActual, &ListaAsig[vuelta]) << "the side panel shows the line brought back";
        EXPECT_EQ(std::string(FormPref->CuadAsig, std::size_t(NDias * NHoras * 2)),
                  std::string(ListaAsig[vuelta].CUAD, std::size_t(NDias * NHoras * 2)));
        if (k == 1) GuardaCaptura(w.get(), QStringLiteral("deposito_01_recuperada"));
        esperado[vuelta] = antes;
    }
    ASSERT_NO_FATAL_FAILURE(SalvaYRelee());
    for (const auto &[slot, volcado] : esperado) {
        ASSERT_LT(slot, NAsig);
        EXPECT_EQ(Volcado(ListaAsig[slot]), volcado) << "slot " << slot << " in the file";
    }
}

// The pools and the department lines hold nothing beyond their rows: each
// comes back as it left, by the menu and by the context menu.
TEST_F(DepositoLinea, APoolAndADepartmentLineComeBackWhole)
{
    TMarcoDatos &m = *MarcoDatos;
    struct Tabla
    {
        const char *nombre;
        Pagina *TMarcoDatos::*pagina;
        RejillaDatos *TMarcoDatos::*rejilla;
        std::string (*bytes)(int id);
        Via via;
    };
    const Tabla tablas[] = {
        {"pools", &TMarcoDatos::TabAsigProf, &TMarcoDatos::DBGridAsigDeProf,
         [](int i) { return Bytes(ListaAsigProf[i]); }, Via::Menu},
        {"department lines", &TMarcoDatos::TabDepart, &TMarcoDatos::DBGridAsigDepart,
         [](int i) { return Bytes(ListaAsigDepart[i]); }, Via::Contextual},
    };
    for (const Tabla &c : tablas) {
        SCOPED_TRACE(c.nombre);
        Pulsa(m.*c.pagina);
        if (c.pagina == &TMarcoDatos::TabDepart) {
            QTest::mouseClick(static_cast<QWidget *>(m.BReconstruirDepart), Qt::LeftButton);
            QApplication::processEvents();
        }
        RejillaDatos *g = m.*c.rejilla;
        ASSERT_GE(g->Modelo()->rowCount(), 2);
        plat::Tabla &t = *g->TablaDatos();
        ClickFila(g, 1, "ASIG");
        const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
        const std::string antes = c.bytes(id);
        ASSERT_NO_FATAL_FAILURE(Suprime(g, c.via));
        ASSERT_NO_FATAL_FAILURE(Recupera(g, c.via));
        const int vuelta = t.FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_EQ(c.bytes(vuelta), antes);
    }
}

} // namespace
