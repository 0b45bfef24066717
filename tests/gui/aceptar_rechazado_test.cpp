// A dialog whose OK refuses what was typed stays open with it: the refusal
// is told, every box keeps its text, the box to mend has the focus, and
// nothing reaches the data set. Mended, OK takes it all and the saved file
// holds it; left with Cancelar, the file holds what it had.
// - "Editar sesión", Texto libre: "Poner en" naming no teacher, no group or
//   no room; no free text left for a new one.
// - "Parámetros generales": half hours switched off while the data use them,
//   another parameter changed beside it.
// On the small school solved once by gen-run, through the main window's
// tool bar and menus, the keys and clicks given as the user gives them.

#include "datos_abiertos.h"
#include "support/config_archivo.h"
#include "support/gen_run.h"
#include "support/gui/cola.h"

#include "app/mainform.h"
#include "core/config.h"
#include "core/modelo.h"
#include "dialogs/paragen.h"
#include "engine/carga.h"
#include "platform/codepage.h"
#include "solution/editases.h"
#include "solution/rejillahorario.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/paginas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

namespace {

class AceptarRechazado;

struct CasoRechazo
{
    const char *nombre;
    // What the data set holds before the user starts; null: as solved.
    void (*prepara)(AceptarRechazado &t);
    // The command that opens the dialog.
    void (*abre)(AceptarRechazado &t);
    // What the user types before OK.
    void (*teclea)(QWidget *dialogo);
    // The words of the refusal.
    const char *dice;
    // The box that keeps the focus to be mended, with what it holds (null:
    // nothing there can mend it).
    QWidget *(*aEnmendar)(QWidget *dialogo);
    const char *enmendar;
    // Every other box keeps what was typed.
    void (*conserva)(QWidget *dialogo);
    // The user mends it and OK takes it all (null: it cannot be mended
    // there; the user leaves with Cancelar).
    void (*enmienda)(AceptarRechazado &t, QWidget *dialogo);
    // What the saved file holds: what was typed when mended, what it had
    // when not.
    void (*comprueba)(AceptarRechazado &t, bool tomado);
};

void PrintTo(const CasoRechazo &c, std::ostream *os)
{
    *os << c.nombre;
}

class AceptarRechazado : public DatosAbiertos, public ::testing::WithParamInterface<CasoRechazo>
{
protected:
    void SetUp() override
    {
        DatosAbiertos::SetUp();
        const QString resuelta = EscuelaResueltaUnaVez(escuela::Perfil::Pequeno, 1);
        ASSERT_FALSE(resuelta.isEmpty());
        ASSERT_EQ(LeeDatos(resuelta), 1);
        if (GetParam().prepara) GetParam().prepara(*this);
        ASSERT_NO_FATAL_FAILURE(AbreDatos(QStringLiteral("pequena.DAT")));
        ASSERT_TRUE(ListaMarcoSoluc[0]);
        Activa(w.get());
    }

public:
    TMainForm &Principal() { return *w; }
    // The data set saved with Salvar datos, its file read back.
    void Relee()
    {
        {
            InteraccionGuionada ui;
            ui.PermiteOtras(true);
            w->MSalvarDatos->trigger();
        }
        cfg = config_archivo::Lee(ArchivoConfig(2));
        BorraDatos();
        ASSERT_EQ(LeeDatos(prog.Ruta(QStringLiteral("pequena.DAT"))), 1);
    }
    // The first teacher's timetable, its last cell of the week chosen with
    // a click: the cell the session editor's free text is for.
    void CeldaFinal()
    {
        TMarcoSoluc *m = ListaMarcoSoluc[0];
        PulsaSoluc(m->TabProfe);
        RejillaHorario *g = m->RejillaActual;
        const QRect r = g->RectCelda(NDias, NHoras);
        Clic(g->viewport(), QPoint(r.center().x(), r.top() + r.height() / 4));
        profesor = plat::DesdeAnsiCampo(ListaProf[m->RecursoActual].ABREV, sizeof ListaProf[0].ABREV);
    }
    QString profesor;
    QByteArray cfg;
    int maximoAntes = 0;
};

// ------------------------------------------------------------- free text

TFormEditarSesion1 *Editor(QWidget *d)
{
    return dynamic_cast<TFormEditarSesion1 *>(d);
}

// The user replaces what a line holds.
void EnLinea(QLineEdit *l, const QString &texto)
{
    l->setFocus();
    Pulsa(l, Qt::Key_A, Qt::ControlModifier);
    Pulsa(l, Qt::Key_Delete);
    Escribe(l, texto);
}

void AbreEditor(AceptarRechazado &t)
{
    t.CeldaFinal();
    Clic(t.Principal().SpeedButtonEditar);
}

// The free-text tab shown with a click on it, two lines typed.
void TeclaLineas(QWidget *d)
{
    TFormEditarSesion1 *e = Editor(d);
    ASSERT_TRUE(e);
    QTabBar *pestanas = e->PageControl->Pestanas();
    int i = 0;
    while (i < e->PageControl->NumPaginas() && e->PageControl->PaginaN(i) != e->TabTextoLibre)
        ++i;
    Clic(pestanas, pestanas->tabRect(i).center());
    ASSERT_EQ(e->PageControl->PaginaActiva(), e->TabTextoLibre);
    EnLinea(e->wwDBLookupComboDlgTexto[0]->Linea(), QStringLiteral("Guardia"));
    EnLinea(e->wwDBLookupComboDlgTexto[1]->Linea(), QStringLiteral("Patio"));
}

void LineasConservadas(QWidget *d)
{
    TFormEditarSesion1 *e = Editor(d);
    EXPECT_EQ(e->wwDBLookupComboDlgTexto[0]->Texto(), QStringLiteral("Guardia"));
    EXPECT_EQ(e->wwDBLookupComboDlgTexto[1]->Texto(), QStringLiteral("Patio"));
}

// The free text typed, as the saved file holds it: its first two lines and
// the teacher, group and room it is for.
QString TextoFinal()
{
    for (int k = 0; k < MaxTextosLibres; ++k) {
        const TextoLibreRec &r = ListaTextosLibres[k];
        if (r.Celda == -1 || plat::DesdeAnsiCampo(r.Lineas[0], 26) != QLatin1String("Guardia")) continue;
        auto abrev = [](const ProfRec *tabla, std::int32_t id) {
            return id >= 0 && id < IdVarios ? plat::DesdeAnsiCampo(tabla[id].ABREV, sizeof tabla[id].ABREV)
                                            : QString();
        };
        return plat::DesdeAnsiCampo(r.Lineas[0], 26) + QLatin1Char('/') +
               plat::DesdeAnsiCampo(r.Lineas[1], 26) + QLatin1Char(' ') + abrev(ListaProf, r.Prof) +
               QLatin1Char('|') + abrev(ListaGrup, r.Grup) + QLatin1Char('|') + abrev(ListaAula, r.Aula);
    }
    return {};
}

// ----------------------------------------------------------- the cases

const CasoRechazo kCasos[] = {
    // The teacher of "Poner en" mistyped over the one the cell gave.
    {"ProfesorDesconocido", nullptr, AbreEditor,
     [](QWidget *d) {
         TeclaLineas(d);
         EnLinea(Editor(d)->wwDBLookupComboDlgProfesTexto->Linea(), QStringLiteral("ZQZ"));
     },
     "Profesor desconocido",
     [](QWidget *d) -> QWidget * { return Editor(d)->wwDBLookupComboDlgProfesTexto->Linea(); }, "ZQZ",
     LineasConservadas,
     [](AceptarRechazado &t, QWidget *d) {
         EnLinea(Editor(d)->wwDBLookupComboDlgProfesTexto->Linea(), t.profesor);
         Clic(Editor(d)->BOKTextos);
     },
     [](AceptarRechazado &t, bool tomado) {
         EXPECT_EQ(TextoFinal(), tomado ? QStringLiteral("Guardia/Patio %1||").arg(t.profesor) : QString());
     }},
    {"GrupoDesconocido", nullptr, AbreEditor,
     [](QWidget *d) {
         TeclaLineas(d);
         EnLinea(Editor(d)->wwDBLookupComboDlgGruposTexto->Linea(), QStringLiteral("ZQZ"));
     },
     "Grupo desconocido",
     [](QWidget *d) -> QWidget * { return Editor(d)->wwDBLookupComboDlgGruposTexto->Linea(); }, "ZQZ",
     LineasConservadas,
     [](AceptarRechazado &, QWidget *d) {
         EnLinea(Editor(d)->wwDBLookupComboDlgGruposTexto->Linea(), QString());
         Clic(Editor(d)->BOKTextos);
     },
     [](AceptarRechazado &t, bool tomado) {
         EXPECT_EQ(TextoFinal(), tomado ? QStringLiteral("Guardia/Patio %1||").arg(t.profesor) : QString());
     }},
    {"AulaDesconocida", nullptr, AbreEditor,
     [](QWidget *d) {
         TeclaLineas(d);
         EnLinea(Editor(d)->wwDBLookupComboDlgAulasTexto->Linea(), QStringLiteral("ZQZ"));
     },
     "Aula desconocida",
     [](QWidget *d) -> QWidget * { return Editor(d)->wwDBLookupComboDlgAulasTexto->Linea(); }, "ZQZ",
     LineasConservadas,
     [](AceptarRechazado &, QWidget *d) {
         EnLinea(Editor(d)->wwDBLookupComboDlgAulasTexto->Linea(), QString());
         Clic(Editor(d)->BOKTextos);
     },
     [](AceptarRechazado &t, bool tomado) {
         EXPECT_EQ(TextoFinal(), tomado ? QStringLiteral("Guardia/Patio %1||").arg(t.profesor) : QString());
     }},
    // Every free text of the data set in use, at the first cell.
    {"SinTextosLibres",
     [](AceptarRechazado &) {
         for (int k = 0; k < MaxTextosLibres; ++k) {
             TextoLibreRec &r = ListaTextosLibres[k];
             if (r.Celda != -1) continue;
             VaciaTextoLibre(r);
             r.Celda = 0;
             plat::CopiaAnsiCampo(r.Lineas[0], sizeof r.Lineas[0], std::string("Lleno"));
         }
     },
     AbreEditor, TeclaLineas, "límite de textos libres", nullptr, nullptr, LineasConservadas, nullptr,
     [](AceptarRechazado &, bool tomado) {
         EXPECT_FALSE(tomado);
         EXPECT_EQ(TextoFinal(), QString());
     }},
    // Half hours in use by a free text at the second half of the first
    // hour; the teachers' daily maximum changed beside the box.
    {"MediasHorasEnUso",
     [](AceptarRechazado &) {
         MediasHoras = 1;
         for (int k = 0; k < MaxTextosLibres; ++k)
             if (ListaTextosLibres[k].Celda == -1) {
                 TextoLibreRec &r = ListaTextosLibres[k];
                 VaciaTextoLibre(r);
                 r.Celda = 1;
                 plat::CopiaAnsiCampo(r.Lineas[0], sizeof r.Lineas[0], std::string("Recreo"));
                 break;
             }
     },
     [](AceptarRechazado &t) { t.Principal().MParametrosGenerales->trigger(); },
     [](QWidget *d) {
         auto *p = qobject_cast<TFormParaGen *>(d);
         ASSERT_TRUE(p);
         ASSERT_TRUE(p->CBMediasHoras->isChecked());
         EnLinea(p->EdMaxHoras->findChild<QLineEdit *>(), QString::number(MaxHoras + 1));
         // A click on the box's square, where the style draws it.
         QStyleOptionButton o;
         o.initFrom(p->CBMediasHoras);
         Clic(p->CBMediasHoras, p->CBMediasHoras->style()
                                    ->subElementRect(QStyle::SE_CheckBoxIndicator, &o, p->CBMediasHoras)
                                    .center());
         ASSERT_FALSE(p->CBMediasHoras->isChecked());
     },
     "medias horas", [](QWidget *d) -> QWidget * { return qobject_cast<TFormParaGen *>(d)->CBMediasHoras; },
     nullptr,
     [](QWidget *d) {
         auto *p = qobject_cast<TFormParaGen *>(d);
         EXPECT_EQ(p->EdMaxHoras->findChild<QLineEdit *>()->text(), QString::number(MaxHoras + 1));
         EXPECT_TRUE(p->CBMediasHoras->isChecked()) << "half hours stay on";
     },
     [](AceptarRechazado &, QWidget *d) { Clic(qobject_cast<TFormParaGen *>(d)->BOK); },
     [](AceptarRechazado &t, bool tomado) {
         // The ten i16 of the data set's configuration: MaxHoras is the ninth.
         std::int16_t maximo = 0;
         std::memcpy(&maximo, t.cfg.constData() + 13724 + 8 * 2, sizeof maximo);
         EXPECT_TRUE(tomado);
         EXPECT_EQ(maximo, t.maximoAntes + 1);
         EXPECT_EQ(MediasHoras, 1);
     }},
};

TEST_P(AceptarRechazado, ARefusedOkKeepsTheDialogWithWhatWasTyped)
{
    const CasoRechazo &c = GetParam();
    const int maximo = maximoAntes = MaxHoras;
    bool visto = false, tomado = false;
    {
        InteraccionGuionada camino;
        camino.PermiteOtras(true);
        RespuestaModal r([&](QWidget *d) {
            visto = true;
            ASSERT_NO_FATAL_FAILURE(c.teclea(d));
            {
                InteraccionGuionada ui;
                ui.EsperaCaja(QString::fromUtf8(c.dice), plat::RespOk);
                Clic(qobject_cast<TFormParaGen *>(d)
                         ? static_cast<QWidget *>(qobject_cast<TFormParaGen *>(d)->BOK)
                         : Editor(d)->BOKTextos);
                EXPECT_TRUE(EsperaQue([&] { return !ui.Pendientes(); })) << "refused with «" << c.dice << "»";
            }
            EXPECT_TRUE(d->isVisible()) << "the dialog stays";
            GuardaCaptura(d, QStringLiteral("aceptar_rechazado_%1").arg(QLatin1String(c.nombre)));
            c.conserva(d);
            if (c.aEnmendar) {
                QWidget *enmendar = c.aEnmendar(d);
                EXPECT_TRUE(EnFoco(enmendar)) << "the box to mend has the focus";
                if (auto *l = qobject_cast<QLineEdit *>(enmendar)) {
                    EXPECT_EQ(l->selectedText(), QString::fromUtf8(c.enmendar)) << "its text chosen";
                }
            }
            if (c.enmienda) {
                c.enmienda(*this, d);
                tomado = EsperaQue([&] { return !d->isVisible(); });
                EXPECT_TRUE(tomado) << "mended, OK takes it";
            } else {
                Clic(Editor(d)->BCancelarTextos);
                EXPECT_TRUE(EsperaQue([&] { return !d->isVisible(); }));
            }
        });
        c.abre(*this);
        EXPECT_TRUE(r.Hecha());
    }
    ASSERT_TRUE(visto);
    if (!tomado) {
        EXPECT_EQ(MaxHoras, maximo);
    }
    ASSERT_NO_FATAL_FAILURE(Relee());
    c.comprueba(*this, tomado);
}

INSTANTIATE_TEST_SUITE_P(Dialogos, AceptarRechazado, ::testing::ValuesIn(kCasos),
                         [](const auto &i) { return std::string(i.param.nombre); });

} // namespace
