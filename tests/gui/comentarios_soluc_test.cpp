// The comments tab of the solution windows on a solved data file whose
// solution and every teacher carry a comment: what the user empties is gone
// from the file, a line typed in each of two windows reaches it, and a
// comment for a pattern that names no timetable is told and stays typed.

#include "datos_abiertos.h"
#include "support/gen_run.h"
#include "support/gui/cola.h"
#include "support/impresion_qt.h"

#include "core/comentarios.h"
#include "core/respaldo.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "solution/soluc.h"
#include "ui/formas.h"

#include <cstring>
#include <QFile>
#include <QLineEdit>

namespace {

const QString kSolucion = QStringLiteral("Revisar las guardias");

QString ComentarioDe(const QString &abrev)
{
    return QStringLiteral("Comentario de ") + abrev;
}

QString Abrev(int profesor)
{
    return plat::DesdeAnsiCampo(ListaProf[profesor].ABREV, sizeof ListaProf[profesor].ABREV);
}

class ComentariosSoluc : public DatosAbiertos
{
public:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        const QString resuelta = EscuelaResueltaUnaVez(escuela::Perfil::Pequeno, 1);
        ASSERT_FALSE(resuelta.isEmpty());
        ASSERT_EQ(LeeDatos(resuelta), 1);
        const std::string solucion = plat::AAnsi(kSolucion);
        std::memset(ComentarioSolucion, 0, sizeof ComentarioSolucion);
        std::memcpy(ComentarioSolucion, solucion.data(), solucion.size());
        for (int p = 0; p < NProf; ++p) {
            if (ListaProf[p].ID == IdVacio) continue;
            const std::string texto = plat::AAnsi(ComentarioDe(Abrev(p)));
            std::memset(ComentarioHorario, 0, sizeof ComentarioHorario);
            std::memcpy(ComentarioHorario, texto.data(), texto.size());
            GuardaComentario(ListaProf, p);
        }
        ruta = prog.Ruta(QStringLiteral("pequena.DAT"));
        ASSERT_NO_FATAL_FAILURE(AbreDatos(QStringLiteral("pequena.DAT")));
        acoplada = ListaMarcoSoluc[0];
        ASSERT_TRUE(acoplada);
        PulsaSoluc(acoplada->TabComent);
        actual = acoplada->EdAplicar->text();
        ASSERT_EQ(acoplada->MemoComentIndiv->toPlainText(), ComentarioDe(actual));
        ASSERT_EQ(acoplada->MemoComent->toPlainText(), kSolucion);
    }

    QWidget *VentanaPrincipal() const { return w.get(); }
    // The floating window the main window opens, in front on its comments.
    TMarcoSoluc *AbreFlotante()
    {
        w->MMarcoSoluciones->trigger();
        TMarcoSoluc *f = ListaMarcoSoluc[1];
        EXPECT_TRUE(f && f->isWindow());
        if (!f) return nullptr;
        f->resize(900, 480);
        Activa(f);
        PulsaSoluc(f->TabComent);
        return f;
    }
    // A click at the foot of a memo, as the user enters it.
    static void Entra(Memo *m)
    {
        const QWidget *v = m->viewport();
        QTest::mouseClick(m->viewport(), Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 3));
    }
    // The user appends a line to a memo.
    static void AnadeLinea(Memo *m, const QString &linea)
    {
        Entra(m);
        QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Return);
        QTest::keyClicks(m, linea);
    }
    // The user empties a memo: select all, delete.
    static void Vacia(Memo *m)
    {
        Entra(m);
        QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Delete);
        EXPECT_TRUE(m->toPlainText().isEmpty());
    }
    // The user types over "Aplicar a:".
    static void Aplica(TMarcoSoluc *s, const QString &patron)
    {
        ::Clic(s->EdAplicar);
        ::Pulsa(s->EdAplicar, Qt::Key_A, Qt::ControlModifier);
        Escribe(s->EdAplicar, patron);
    }

    void Salva()
    {
        InteraccionGuionada ui; // fails on any box
        w->MSalvarDatos->trigger();
    }
    void CierraSinPregunta()
    {
        InteraccionGuionada ui;
        EXPECT_TRUE(w->close());
    }
    // A data file read back into the model, the program closed.
    static void Lee(const QString &archivo)
    {
        BorraDatos();
        ASSERT_EQ(LeeDatos(archivo), 1);
    }
    static QString Solucion() { return plat::DesdeAnsiCampo(ComentarioSolucion, sizeof ComentarioSolucion); }
    // The comment of the teacher of that abbreviation; null without one.
    static QString DelProfesor(const QString &abrev)
    {
        for (int p = 0; p < NProf; ++p)
            if (ListaProf[p].ID != IdVacio && Abrev(p) == abrev)
                return LeeComentario(ListaProf, p)
                           ? plat::DesdeAnsiCampo(ComentarioHorario, sizeof ComentarioHorario)
                           : QString();
        ADD_FAILURE() << "no teacher " << qPrintable(abrev);
        return {};
    }
    // Another teacher than the one shown.
    QString Otro() const
    {
        for (int p = 0; p < NProf; ++p)
            if (ListaProf[p].ID != IdVacio && Abrev(p) != actual) return Abrev(p);
        return {};
    }

    QString ruta, actual;
    TMarcoSoluc *acoplada = nullptr;
};

// ---------------------------------------------------------------------------
// What the user empties or types, Salir (asked, Cancelar), Salvar, then
// Salir without a question: the file holds it.

struct Caso
{
    const char *nombre;
    void (*hace)(ComentariosSoluc &t);
    // The file read back; `otro` a teacher whose comment nobody touched.
    void (*comprueba)(const ComentariosSoluc &t, const QString &otro);
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nombre;
}

const QString kPrimera = QStringLiteral("Linea de la primera ventana");
const QString kSegunda = QStringLiteral("Linea de la segunda ventana");

const Caso kCasos[] = {
    {"HorarioVaciado", [](ComentariosSoluc &t) { ComentariosSoluc::Vacia(t.acoplada->MemoComentIndiv); },
     [](const ComentariosSoluc &t, const QString &otro) {
         EXPECT_TRUE(ComentariosSoluc::DelProfesor(t.actual).isNull()) << "the emptied comment is gone";
         EXPECT_EQ(ComentariosSoluc::DelProfesor(otro), ComentarioDe(otro));
         EXPECT_EQ(ComentariosSoluc::Solucion(), kSolucion);
     }},
    {"SolucionVaciada", [](ComentariosSoluc &t) { ComentariosSoluc::Vacia(t.acoplada->MemoComent); },
     [](const ComentariosSoluc &t, const QString &) {
         EXPECT_TRUE(ComentariosSoluc::Solucion().isEmpty());
         EXPECT_EQ(ComentariosSoluc::DelProfesor(t.actual), ComentarioDe(t.actual));
     }},
    // The docked window first, then the floating one; every window shows
    // what the other stored.
    {"SolucionEnDosVentanas",
     [](ComentariosSoluc &t) {
         ComentariosSoluc::AnadeLinea(t.acoplada->MemoComent, kPrimera);
         TMarcoSoluc *f = t.AbreFlotante();
         ASSERT_TRUE(f);
         ComentariosSoluc::Entra(f->MemoComent);
         EXPECT_EQ(f->MemoComent->toPlainText(), kSolucion + '\n' + kPrimera);
         ComentariosSoluc::AnadeLinea(f->MemoComent, kSegunda);
         Activa(t.VentanaPrincipal());
         ComentariosSoluc::Entra(t.acoplada->MemoComent);
         EXPECT_EQ(t.acoplada->MemoComent->toPlainText().toStdString(),
                   (kSolucion + '\n' + kPrimera + '\n' + kSegunda).toStdString());
         GuardaCaptura(f, QStringLiteral("comentarios_flotante"));
     },
     [](const ComentariosSoluc &, const QString &) {
         EXPECT_EQ(ComentariosSoluc::Solucion(), kSolucion + "\r\n" + kPrimera + "\r\n" + kSegunda);
     }},
    // The floating window first, on the same timetable as the docked one.
    {"HorarioEnDosVentanas",
     [](ComentariosSoluc &t) {
         TMarcoSoluc *f = t.AbreFlotante();
         ASSERT_TRUE(f);
         ASSERT_EQ(f->EdAplicar->text(), t.actual);
         ComentariosSoluc::AnadeLinea(f->MemoComentIndiv, kPrimera);
         Activa(t.VentanaPrincipal());
         ComentariosSoluc::AnadeLinea(t.acoplada->MemoComentIndiv, kSegunda);
         Activa(f);
         ComentariosSoluc::Entra(f->MemoComent);
         EXPECT_EQ(f->MemoComentIndiv->toPlainText().toStdString(),
                   (ComentarioDe(t.actual) + '\n' + kPrimera + '\n' + kSegunda).toStdString());
     },
     [](const ComentariosSoluc &t, const QString &otro) {
         EXPECT_EQ(ComentariosSoluc::DelProfesor(t.actual),
                   ComentarioDe(t.actual) + "\r\n" + kPrimera + "\r\n" + kSegunda);
         EXPECT_EQ(ComentariosSoluc::DelProfesor(otro), ComentarioDe(otro));
     }},
};

class ComentariosTecleados : public ComentariosSoluc, public ::testing::WithParamInterface<Caso>
{
};

TEST_P(ComentariosTecleados, WhatTheUserEmptiedOrTypedIsAskedAboutAndSaved)
{
    const Caso &c = GetParam();
    const QString otro = Otro();
    ASSERT_FALSE(otro.isEmpty());
    ASSERT_NO_FATAL_FAILURE(c.hace(*this));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespCancelar);
        w->MSalir->trigger();
        QApplication::processEvents();
    }
    EXPECT_TRUE(w->isVisible());
    Salva();
    CierraSinPregunta();
    ASSERT_NO_FATAL_FAILURE(Lee(ruta));
    c.comprueba(*this, otro);
}

INSTANTIATE_TEST_SUITE_P(Casos, ComentariosTecleados, ::testing::ValuesIn(kCasos),
                         [](const auto &i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------------------
// A pattern that names no timetable

// "p001" typed for "P001", or a pattern with a letter no abbreviation can
// hold ("Ŝ*", which with "?" in its place would name every teacher): the
// autosave says nothing, leaving the tab tells it once, quoted as typed, and
// keeps the text and the pattern; no teacher's comment changes; Salvar
// writes everything else and Salir still asks; named as it is written, the
// comment is stored.
struct CasoPatron
{
    const char *nombre;
    QString (*patron)(const QString &actual);
    // The words of the message, of the pattern as typed.
    QString (*dice)(const QString &patron);
};

void PrintTo(const CasoPatron &c, std::ostream *os)
{
    *os << c.nombre;
}

class PatronSinHorario : public ComentariosSoluc, public ::testing::WithParamInterface<CasoPatron>
{
};

TEST_P(PatronSinHorario, ACommentForAPatternThatNamesNoTimetableIsToldOnceAndStaysTyped)
{
    TMarcoSoluc *s = acoplada;
    const QString minusculas = GetParam().patron(actual);
    ASSERT_NE(minusculas, actual);
    const QString otro = Otro();
    AnadeLinea(s->MemoComent, kPrimera);
    AnadeLinea(s->MemoComentIndiv, QStringLiteral("Guardia el martes"));
    Aplica(s, minusculas);
    const QString escrito = s->MemoComentIndiv->toPlainText();

    {
        InteraccionGuionada ui; // fails on any box
        TRelojRespaldo reloj;
        IniciaRelojRespaldo(&reloj, 1000);
        const std::time_t pasado = 1000 + static_cast<std::time_t>(MinutosRespaldo * 60) + 1;
        EXPECT_EQ(CompruebaRespaldo(reloj, false, pasado), 1);
    }
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(GetParam().dice(minusculas), plat::RespOk);
        PulsaSoluc(s->TabProfe);
    }
    {
        InteraccionGuionada ui;
        PulsaSoluc(s->TabComent);
    }
    EXPECT_EQ(s->MemoComentIndiv->toPlainText(), escrito);
    EXPECT_EQ(s->EdAplicar->text(), minusculas);
    GuardaCaptura(w.get(), QStringLiteral("comentarios_sin_horario"));

    Salva();
    const QString primera = prog.Ruta(QStringLiteral("primera.DAT"));
    ASSERT_TRUE(QFile::copy(ruta, primera));
    {
        InteraccionGuionada ui;
        ui.EsperaCaja(QStringLiteral("ha sido modificado"), plat::RespCancelar);
        w->MSalir->trigger();
        QApplication::processEvents();
    }
    EXPECT_EQ(s->MemoComentIndiv->toPlainText(), escrito);

    Aplica(s, actual);
    Salva();
    CierraSinPregunta();

    ASSERT_NO_FATAL_FAILURE(Lee(primera));
    EXPECT_EQ(Solucion(), kSolucion + "\r\n" + kPrimera) << "the rest is saved";
    EXPECT_EQ(DelProfesor(actual), ComentarioDe(actual));
    EXPECT_EQ(DelProfesor(otro), ComentarioDe(otro)) << "no other teacher's comment changes";
    ASSERT_NO_FATAL_FAILURE(Lee(ruta));
    EXPECT_EQ(DelProfesor(actual), ComentarioDe(actual) + "\r\nGuardia el martes");
    EXPECT_EQ(DelProfesor(otro), ComentarioDe(otro));
}

INSTANTIATE_TEST_SUITE_P(
    ComentariosSoluc, PatronSinHorario,
    ::testing::Values(
        CasoPatron{"EnMinusculas", [](const QString &a) { return a.toLower(); },
                   [](const QString &p) {
                       return QStringLiteral("«Aplicar a: %1» no nombra a ningún profesor").arg(p);
                   }},
        CasoPatron{"LetraFueraDeWindows", [](const QString &) { return QStringLiteral("Ŝ*"); },
                   [](const QString &p) {
                       return QStringLiteral(
                                  "«Aplicar a: %1» lleva caracteres que ningún nombre de horario puede "
                                  "tener: «Ŝ»")
                           .arg(p);
                   }}),
    [](const auto &i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// A pattern on its way to "<teacher>" passes through "*": an autosave in
// between stores nothing of the comment (the autosave copy read back keeps
// every teacher's own), and the comment reaches only the teacher the
// finished pattern names.
TEST_F(ComentariosSoluc, TheAutosaveLeavesACommentWhosePatternIsBeingTyped)
{
    TMarcoSoluc *s = acoplada;
    const QString otro = Otro();
    AnadeLinea(s->MemoComentIndiv, QStringLiteral("Guardia el martes"));
    Aplica(s, QStringLiteral("*"));
    ASSERT_TRUE(EnFoco(s->EdAplicar));
    {
        InteraccionGuionada ui; // fails on any box
        TRelojRespaldo reloj;
        IniciaRelojRespaldo(&reloj, 1000);
        const std::time_t pasado = 1000 + static_cast<std::time_t>(MinutosRespaldo * 60) + 1;
        ASSERT_EQ(CompruebaRespaldo(reloj, false, pasado), 1);
    }
    EXPECT_EQ(DelProfesor(otro), ComentarioDe(otro)) << "in memory";
    QTest::keyClick(s->EdAplicar, Qt::Key_Backspace);
    QTest::keyClicks(s->EdAplicar, actual);
    Salva();
    CierraSinPregunta();

    ASSERT_NO_FATAL_FAILURE(Lee(ArchivoRespaldo()));
    EXPECT_EQ(DelProfesor(otro), ComentarioDe(otro)) << "the autosave copy";
    EXPECT_EQ(DelProfesor(actual), ComentarioDe(actual));
    ASSERT_NO_FATAL_FAILURE(Lee(ruta));
    EXPECT_EQ(DelProfesor(otro), ComentarioDe(otro));
    EXPECT_EQ(DelProfesor(actual), ComentarioDe(actual) + "\r\nGuardia el martes");
}

} // namespace
