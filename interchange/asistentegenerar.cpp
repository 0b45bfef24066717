/*
 * Runs the generation wizard: step 1 chooses which sessions to place or move, step 2 a quality
 * preset, and going past step 2 hands both to GenerarHorario. Each time it is shown, FormActivate
 * keeps the translated captions once, applies the preselection Tag asks for and returns to step 1.
 * Showing step 1 recounts the sessions, adds counts or session labels to the captions and disables
 * choices the data leave empty. Genera puts the preset and the show-changes box into
 * EleccionAsistente, turns the chosen button into a mode through Modo, and runs the generation.
 * AsistenteGenerar runs the wizard modally, with DesdeAsistente set on the main window meanwhile.
 */
#include "interchange/asistentegenerar.h"

#include "core/modelo.h"
#include "dialogs/generar.h"
#include "engine/generar.h"
#include "engine/sesiones.h"
#include "engine/valora.h"
#include "interchange/asistentegenerar_textos.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points at that instance.
TFormAsistenteGenerar *FormAsistenteGenerar = nullptr;

namespace {

namespace t = txt::AsistenteGenerar;

// The session of the editing state, when it is one of the stack's.
const SesionRec *SesionDe(int indice)
{
    // Null for an index outside 0 to UltimaSesion, for a missing record, or for a session without
    // a subject: an index of -1 disables the choices that need that session.
    if (indice < 0 || indice > UltimaSesion) return nullptr;
    const SesionRec *s = RegSesion(indice);
    return s && TieneAsig(*s) ? s : nullptr;
}

QString Etiqueta(const SesionRec &s)
{
    // The buffer starts zeroed, and the conversion stays within its size before trailing spaces
    // are trimmed.
    char buffer[kEtiquetaSesion] = {};
    EtiquetaSesion(s, buffer);
    return plat::DesdeAnsiCampo(buffer, sizeof buffer).trimmed();
}

} // namespace

// Builds both step panels with their defaults, "place the unplaced sessions" and the first medium
// preset, and hides step 2's panel.
TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget *owner)
    : Asistente(owner, QStringLiteral("FormAsistenteGenerar"), t::FormAsistenteGenerar,
                {t::LTitulo, t::BAnterior, t::BSiguiente, t::BAyuda, t::BCerrar}, QSize(620, 340), 10046, 3)
{
    FormAsistenteGenerar = this;
    // A choice of the step's group, below the ones before it.
    auto radio = [](QVBoxLayout *v, QButtonGroup *grupo, const TextoDef &texto) {
        // The layout's parent widget is the step panel, so each button belongs to its panel, and
        // the group makes the step's choices exclusive.
        auto *b = Nombra(new QRadioButton(v->parentWidget()), texto);
        grupo->addButton(b);
        v->addWidget(b);
        return b;
    };

    Draw3D1 = NuevoPaso("Draw3D1");
    auto *acciones = new QButtonGroup(Draw3D1);
    LTexto1 = Destacado(Nombra(new QLabel(Draw3D1), t::LTexto1));
    auto *v1 = new QVBoxLayout(Draw3D1);
    v1->addWidget(LTexto1);
    RBPonerTodas = radio(v1, acciones, t::RBPonerTodas);
    RBPonerNoColocadas = radio(v1, acciones, t::RBPonerNoColocadas);
    RBPonerEditada = radio(v1, acciones, t::RBPonerEditada);
    RBPonerActual = radio(v1, acciones, t::RBPonerActual);
    RBMoverNoCondic = radio(v1, acciones, t::RBMoverNoCondic);
    RBMoverMarcadas = radio(v1, acciones, t::RBMoverMarcadas);
    RBMoverEditada = radio(v1, acciones, t::RBMoverEditada);
    RBMoverActual = radio(v1, acciones, t::RBMoverActual);
    RBPonerNoColocadas->setChecked(true);
    v1->addStretch(1);

    Draw3D2 = NuevoPaso("Draw3D2");
    auto *presets = new QButtonGroup(Draw3D2);
    LTexto2 = Destacado(Nombra(new QLabel(Draw3D2), t::LTexto2));
    auto *v2 = new QVBoxLayout(Draw3D2);
    v2->addWidget(LTexto2);
    RBPrueba = radio(v2, presets, t::RBPrueba);
    RBMedia1 = radio(v2, presets, t::RBMedia1);
    RBMedia2 = radio(v2, presets, t::RBMedia2);
    RBAlta = radio(v2, presets, t::RBAlta);
    RBMedia1->setChecked(true);
    CBMostrarCambios = Nombra(new QCheckBox(Draw3D2), t::CBMostrarCambios);
    v2->addSpacing(12);
    v2->addWidget(CBMostrarCambios);
    v2->addStretch(1);

    auto *pasos = new QVBoxLayout(Cuerpo);
    pasos->setContentsMargins(16, 12, 16, 12);
    pasos->addWidget(Draw3D1);
    pasos->addWidget(Draw3D2);
    Draw3D2->hide();
}

TFormAsistenteGenerar::~TFormAsistenteGenerar()
{
    if (FormAsistenteGenerar == this) FormAsistenteGenerar = nullptr;
}

void TFormAsistenteGenerar::showEvent(QShowEvent *e)
{
    Asistente::showEvent(e);
    // Runs on every show, so each exec starts at step 1 with freshly counted sessions.
    FormActivate();
}

void TFormAsistenteGenerar::FormActivate()
{
    // The captions the counts and labels follow: those of the language in
    // force, as the caller translated them.
    QRadioButton *const con[] = {RBPonerTodas,    RBPonerNoColocadas, RBPonerEditada, RBPonerActual,
                                 RBMoverNoCondic, RBMoverMarcadas,    RBMoverEditada, RBMoverActual};
    // The captions are kept on the first show only, when AsistenteGenerar has already translated
    // them; later labels are built from these, so "X (3)" never becomes "X (3) (3)".
    if (captions_[0].isEmpty())
        for (int i = 0; i < 8; ++i)
            captions_[i] = con[i]->text();
    // Tag 2 preselects placing the current session and Tag 3 moving it; MuestraPaso falls back to
    // another choice when that one is disabled.
    if (Tag == 2) RBPonerActual->setChecked(true);
    if (Tag == 3) RBMoverActual->setChecked(true);
    Paso = 1;
    MuestraPaso();
}

void TFormAsistenteGenerar::MuestraPaso()
{
    Draw3D1->hide();
    Draw3D2->hide();
    // Previous is enabled from step 2 on, including when step 1 was skipped because nothing was
    // placed.
    BAnterior->setEnabled(Paso > 1);
    if (Paso == 1) {
        int colocadas = 0, sinColocar = 0, marcadas = 0;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const SesionRec *s = RegSesion(i);
            // The sessions the reports list: one of several hours once.
            if (!s || !CuentaComoSesion(*s)) continue;
            (s->Inicio >= 0 ? colocadas : sinColocar) += 1;
            if (s->Flags & kMarcada) ++marcadas;
        }
        if (colocadas == 0) {
            // Nothing placed yet: only placing every session makes sense.
            RBPonerTodas->setChecked(true);
            Paso = 2;
            MuestraPaso();
            return;
        }
        Draw3D1->show();
        QRadioButton *const con[] = {RBPonerTodas,    RBPonerNoColocadas, RBPonerEditada, RBPonerActual,
                                     RBMoverNoCondic, RBMoverMarcadas,    RBMoverEditada, RBMoverActual};
        // Every caption goes back to its kept text and every choice is enabled again, so an
        // earlier visit's counts and disabled states do not carry over.
        for (int i = 0; i < 8; ++i) {
            con[i]->setText(captions_[i]);
            con[i]->setEnabled(true);
        }
        // Appends " (what)" to the kept caption, found by the button's place in the list.
        auto anade = [this, &con](QRadioButton *b, const QString &que) {
            for (int i = 0; i < 8; ++i)
                if (con[i] == b) b->setText(captions_[i] + QStringLiteral(" (") + que + QLatin1Char(')'));
        };
        // With no unplaced session, the place choices that need one are disabled, and only placing
        // all stays.
        if (sinColocar > 0) {
            anade(RBPonerNoColocadas, QString::number(sinColocar));
        } else {
            for (QRadioButton *b : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual})
                b->setEnabled(false);
        }
        const SesionRec *actual = SesionDe(Edicion[2]), *editada = SesionDe(Edicion[0]);
        // A choice is enabled only for an existing session in the right state: placing needs it
        // unplaced, moving needs it placed.
        auto sesion = [&](QRadioButton *b, const SesionRec *s, bool colocada) {
            const bool vale = s && (s->Inicio >= 0) == colocada;
            b->setEnabled(vale);
            if (vale) anade(b, Etiqueta(*s));
        };
        sesion(RBPonerActual, actual, false);
        sesion(RBPonerEditada, editada, false);
        if (marcadas > 0)
            anade(RBMoverMarcadas, QString::number(marcadas));
        else
            RBMoverMarcadas->setEnabled(false);
        sesion(RBMoverEditada, editada, true);
        sesion(RBMoverActual, actual, true);
        // A choice the data leave without sessions gives way to one that has them.
        for (QRadioButton *b : con)
            if (b->isChecked() && !b->isEnabled())
                (RBPonerNoColocadas->isEnabled() ? RBPonerNoColocadas : RBPonerTodas)->setChecked(true);
        return;
    }
    if (Paso == 2) {
        Draw3D2->show();
        // The quick test only makes sense for a run from scratch.
        RBPrueba->setEnabled(RBPonerTodas->isChecked());
        // The fallback when the quick test was left checked but is now disabled is the first
        // medium preset.
        if (RBPrueba->isChecked() && !RBPrueba->isEnabled()) RBMedia1->setChecked(true);
        return;
    }
    // Going past step 2 starts the generation instead of showing a panel.
    Genera();
}

// Both the edited and the current choices map to the edited session's mode; Genera first copies
// Edicion[2] into Edicion[0] for the current ones, so one mode serves both. A move with no other
// button checked falls to the edited-session move.
QString TFormAsistenteGenerar::Modo() const
{
    if (RBPonerTodas->isChecked()) return QLatin1String(kPonerTodas);
    if (RBPonerNoColocadas->isChecked()) return QLatin1String(kPonerNoColocadas);
    if (RBPonerEditada->isChecked() || RBPonerActual->isChecked()) return QLatin1String(kPonerEditada);
    if (RBMoverNoCondic->isChecked()) return QLatin1String(kMoverNoCondic);
    if (RBMoverMarcadas->isChecked()) return QLatin1String(kMoverMarcadas);
    return QLatin1String(kMoverEditada);
}

void TFormAsistenteGenerar::Genera()
{
    // The current session is made the edited one, since the mode Modo returns works on Edicion[0].
    if (RBPonerActual->isChecked() || RBMoverActual->isChecked()) Edicion[0] = Edicion[2];
    using P = EleccionAsistenteGen;
    // The first medium preset is used when no other preset is checked.
    EleccionAsistente.preset = RBPrueba->isChecked()   ? P::Prueba
                               : RBMedia2->isChecked() ? P::Media2
                               : RBAlta->isChecked()   ? P::Alta
                                                       : P::Media1;
    EleccionAsistente.mostrarCambios = CBMostrarCambios->isChecked();
    const QString modo = Modo();
    // The generation dialog takes the screen meanwhile.
    hide();
    GenerarHorario(modo);
    // The wizard closes with Ok once GenerarHorario returns.
    done(plat::RespOk);
}

void AsistenteGenerar(int tag)
{
    // Without an installed main window the wizard has no parent and DesdeAsistente is left
    // untouched.
    Principal *p = PrincipalInstalada();
    TFormAsistenteGenerar asistente(p ? p->Ventana() : nullptr);
    asistente.Tag = tag;
    TraduceForm(&asistente);
    // DesdeAsistente is 1 only for as long as the wizard runs, the generation included.
    if (p) p->DesdeAsistente = 1;
    asistente.exec();
    if (p) p->DesdeAsistente = 0;
}
