// The free-text tab of the session information panel: five lines chosen
// from or added to the known lines (textocel.dbf), the teacher, group or
// room whose timetable cell holds the text, and its commands.
//
// The lines are edited in the panel's own copy of the text (TextoEditado).
// A record of the free-text array is written only by "Poner": the panel's
// own record when it lies at the cell, otherwise a new one claimed there and
// then. So a text being written holds no record that another command could
// take for its own, and no command leaves the edit state naming a record
// that was freed.

#include "solution/infosesion.h"

#include "core/busquedas.h"
#include "core/cambios.h"
#include "core/modulo.h"
#include "core/principal.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/cuadros.h"
#include "engine/edicion.h"
#include "engine/edicion_textos.h"
#include "engine/sesiones.h"
#include "platform/codepage.h"
#include "platform/interfaz.h"
#include "solution/buscases_textos.h"
#include "solution/formasesion.h"
#include "solution/infosesion_textos.h"
#include "solution/reasigna.h"
#include "solution/reasigna_textos.h"
#include "solution/soluc.h"
#include "ui/combobusqueda.h"
#include "ui/paginas.h"
#include "ui/rejillafluida.h"
#include "ui/traduccion.h"

#include <cstring>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace t = txt::InfoSesion;

void PonLinea(TextoLibreRec &r, int k, const QString &texto)
{
    plat::CopiaAnsiCampo(r.Lineas[k], sizeof r.Lineas[k], texto.left(kLineaTexto));
}

bool Igual(const TextoLibreRec &a, const TextoLibreRec &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A free text of the array that holds a placed text.
const TextoLibreRec *Colocado(int k)
{
    const TextoLibreRec *r = RegTextoLibre(k);
    return r && r->Celda >= 0 ? r : nullptr;
}

} // namespace

QWidget *TFormInfoSesion::CreaPaginaTexto()
{
    auto *w = new QWidget(TabTextoLibre);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *lineas = new QGridLayout;
    lineas->setVerticalSpacing(2);
    v->addLayout(lineas);
    const TextoDef *etiquetas[5] = {&t::LTexto1, &t::LTexto2, &t::LTexto3, &t::LTexto4, &t::LTexto5};
    for (int k = 0; k < 5; ++k) {
        auto *c = ComboLineaTexto(w, QStringLiteral("DBLookupComboDlgTexto%1").arg(k + 1));
        c->OnExit = [this, k] { DBLookupComboDlgTextoExit(k); };
        c->OnDropDown = [this, k] { DBLookupComboDlgTextoDropDown(k); };
        c->OnChange = [this] {
            if (!cargando_) HabilitaPonerTexto();
        };
        DBLookupComboDlgTexto[std::size_t(k)] = c;
        auto *l = Nombra(new QLabel(w), *etiquetas[k]);
        l->setBuddy(c->Linea());
        lineas->addWidget(l, k, 0);
        lineas->addWidget(c, k, 1);
    }
    lineas->setColumnStretch(1, 1);

    auto *grupo = Nombra(new QGroupBox(w), t::GBPonerTextos);
    auto *g = new QGridLayout(grupo);
    g->setContentsMargins(4, 2, 4, 4);
    g->setVerticalSpacing(2);
    auto combo = [&](const char *nombre, plat::Tabla *lista) {
        return ComboLista(grupo, nombre, lista, ColumnasLista());
    };
    wwDBLookupComboDlgProfesTexto =
        combo("wwDBLookupComboDlgProfesTexto", DataMod ? &DataMod->TablaProfList : nullptr);
    wwDBLookupComboDlgGruposTexto =
        combo("wwDBLookupComboDlgGruposTexto", DataMod ? &DataMod->TablaGrupList : nullptr);
    wwDBLookupComboDlgAulasTexto =
        combo("wwDBLookupComboDlgAulasTexto", DataMod ? &DataMod->TablaAulaList : nullptr);
    FilasCombos(g, grupo,
                {{&t::LProfesTexto, wwDBLookupComboDlgProfesTexto},
                 {&t::LGruposTexto, wwDBLookupComboDlgGruposTexto},
                 {&t::LAulasTexto, wwDBLookupComboDlgAulasTexto}});
    g->setColumnStretch(1, 1);
    v->addWidget(grupo);

    auto *botones = new RejillaFluida(RejillaFluida::Modo::Columnas, 2);
    botones->setSpacing(3);
    BCopiarTexto = BotonSesion(w, t::BCopiarTexto);
    BQuitarTexto = BotonSesion(w, t::BQuitarTexto);
    BPonerTexto = BotonSesion(w, t::BPonerTexto);
    BLimpiarTexto = BotonSesion(w, t::BLimpiarTexto);
    for (QPushButton *b : {BCopiarTexto, BQuitarTexto, BPonerTexto, BLimpiarTexto})
        botones->addWidget(b);
    v->addLayout(botones);
    v->addStretch(1);
    connect(BCopiarTexto, &QPushButton::clicked, this, [this] { BCopiarTextoClick(); });
    connect(BQuitarTexto, &QPushButton::clicked, this, [this] { BQuitarTextoClick(); });
    connect(BPonerTexto, &QPushButton::clicked, this, [this] { BPonerTextoClick(); });
    connect(BLimpiarTexto, &QPushButton::clicked, this, [this] { BLimpiarTextoClick(); });
    return w;
}

void TFormInfoSesion::CargaTextoEditado(int k)
{
    if (const TextoLibreRec *r = Colocado(k)) {
        // Loaded again only when another text is shown or the record changed
        // underneath, so that lines being written survive a reload.
        if (k != textoDe_ || !Igual(*r, textoOriginal_)) {
            TextoEditado = *r;
            textoOriginal_ = *r;
            textoDe_ = k;
        }
    } else if (textoDe_ >= 0) {
        VaciaTextoLibre(TextoEditado);
        textoDe_ = -1;
    }
}

void TFormInfoSesion::HabilitaPonerTexto()
{
    if (!MarcoSoluc || !EnHorario()) return;
    bool lineas = false;
    for (ComboBusqueda *c : DBLookupComboDlgTexto)
        lineas = lineas || !c->Texto().trimmed().isEmpty();
    const bool hay = lineas || Colocado(Edicion[3]) || RegTextoLibre(Edicion[1]);
    BPonerTexto->setEnabled(hay);
    BLimpiarTexto->setEnabled(hay);
}

void TFormInfoSesion::PresentaTextoLibre()
{
    ++cargando_;
    if (SesionEnUso(Edicion[0]))
        MuestraSesion(Edicion[0]);
    else
        MuestraTextoLibre(RegTextoLibre(Edicion[1]) ? Edicion[1] : -1);
    for (ComboBusqueda *c : DBLookupComboDlgTexto) {
        c->PonTexto(QString());
        c->Linea()->setPlaceholderText(Mensaje(txt::Otros::STexto));
    }
    for (ComboBusqueda *c :
         {wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto})
        c->PonTexto(QString());
    for (QPushButton *b : {BLimpiarTexto, BCopiarTexto, BPonerTexto, BQuitarTexto})
        b->setEnabled(false);
    // The timetable's own resource wins.
    auto prefija = [this] {
        PrefijaRecursoCelda(RecursosCelda, RecursoCelda, wwDBLookupComboDlgProfesTexto,
                            wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto);
    };
    prefija();
    CargaTextoEditado(Edicion[3]);
    for (int k = 0; k < 5; ++k)
        DBLookupComboDlgTexto[std::size_t(k)]->PonTexto(LineaTexto(TextoEditado, k));
    const TextoLibreRec *R = Colocado(Edicion[3]);
    if (R) {
        wwDBLookupComboDlgProfesTexto->PonTexto(AbrevRecurso(ListaProf, R->Prof));
        wwDBLookupComboDlgGruposTexto->PonTexto(AbrevRecurso(ListaGrup, R->Grup));
        wwDBLookupComboDlgAulasTexto->PonTexto(AbrevRecurso(ListaAula, R->Aula));
        prefija();
        BLimpiarTexto->setEnabled(true);
        BCopiarTexto->setEnabled(true);
        BPonerTexto->setEnabled(true);
        BQuitarTexto->setEnabled(true);
    }
    if (RegTextoLibre(Edicion[1])) {
        BEditar->setEnabled(true);
        BPonerTexto->setEnabled(true);
        BLimpiarTexto->setEnabled(true);
    }
    HabilitaPonerTexto();
    update();
    --cargando_;
}

void TFormInfoSesion::GuardaLineasTexto()
{
    const TextoLibreRec *actual = RegTextoLibre(Edicion[1]);
    for (int k = 0; k < 5; ++k) {
        const QString texto = DBLookupComboDlgTexto[std::size_t(k)]->Texto().left(kLineaTexto);
        if (!texto.isEmpty()) {
            if (actual && LineaTexto(*actual, k) != texto) {
                Edicion[1] = -1;
                actual = nullptr;
            }
            AnadeLineaConocida(texto);
        }
        PonLinea(TextoEditado, k, texto);
    }
}

void TFormInfoSesion::DBLookupComboDlgTextoExit(int k)
{
    if (cargando_) return;
    const QString texto = DBLookupComboDlgTexto[std::size_t(k)]->Texto().left(kLineaTexto);
    // A line the data file cannot keep stays typed in its combo, to be
    // refused by the command that would take it.
    if (!dialogo::RechazoLetras(texto).isEmpty()) return;
    AnadeLineaConocida(texto);
    PonLinea(TextoEditado, k, texto);
}

void TFormInfoSesion::DBLookupComboDlgTextoDropDown(int)
{
    if (cargando_) return;
    // The tab is loaded again below from the panel's copy, which keeps only
    // what the data file can: a line it cannot is refused first.
    if (!dialogo::GuardablesAhora(TabTextoLibre)) return;
    // What is typed stays: the tab is loaded again from the panel's copy.
    GuardaLineasTexto();
    Edicion[1] = -1;
    PresentaTextoLibre();
}

void TFormInfoSesion::BCopiarTextoClick()
{
    if (!dialogo::GuardablesAhora(TabTextoLibre)) return;
    GuardaLineasTexto();
    if (TextoLibreRec *R = RegTextoLibre(Edicion[3]); R && R->Celda >= 0) {
        for (int k = 0; k < 5; ++k)
            if (TextoEditado.Lineas[k][0] != 0)
                std::memcpy(R->Lineas[k], TextoEditado.Lineas[k], sizeof R->Lineas[k]);
        SolucionModificada = 1;
        Edicion[1] = Edicion[3];
    }
    MuestraSesionActual();
    AvisaCambio(Cambio::Horario);
}

void TFormInfoSesion::BQuitarTextoClick()
{
    int d, s, x;
    if (!Celda(d, s, x)) return;
    const ProfRec *tabla = MarcoSoluc->RecursosVista;
    const std::int32_t *o = Ocupacion(tabla, x);
    const int celda = d * NHoras * 2 + s;
    Edicion[0] = o && celda >= 0 && celda < kCeldasCuadro && SesionEnUso(o[celda]) ? o[celda] : -1;
    const int k = BuscaTextoLibre(d, s, tabla, x);
    if (TextoLibreRec *r = RegTextoLibre(k)) {
        // Cut: the lines stay in the tab, ready to be put elsewhere; the
        // record is freed, and nothing goes on naming it.
        TextoEditado = *r;
        TextoEditado.Celda = -1;
        textoDe_ = -1;
        VaciaTextoLibre(*r);
        SolucionModificada = 1;
        if (Edicion[3] == k) Edicion[3] = -1;
    }
    Edicion[1] = -1;
    MuestraSesionActual();
    AvisaCambio(Cambio::Horario);
}

void TFormInfoSesion::BPonerTextoClick()
{
    // A line the data file cannot keep as typed is told, and nothing is put.
    if (!dialogo::GuardablesAhora(TabTextoLibre)) return;
    GuardaLineasTexto();
    int d, s, x;
    if (!Celda(d, s, x)) return;
    DiaCelda = d;
    FranjaCelda = s;
    RecursoCelda = x;
    RecursosCelda = MarcoSoluc->RecursosVista;
    const int celda = DiaCelda * NHoras * 2 + FranjaCelda;
    if (celda < 0 || celda >= CeldasUsadas()) return;

    bool lineas = false;
    for (const auto &l : TextoEditado.Lineas)
        lineas = lineas || l[0] != 0;
    // Nothing written: the stored text is pasted.
    if (!lineas && !Colocado(Edicion[3]) && Colocado(Edicion[1])) {
        Edicion[3] = Edicion[1];
        MuestraSesionActual();
        for (const auto &l : TextoEditado.Lineas)
            lineas = lineas || l[0] != 0;
    }

    // The resources are checked before any record is touched.
    const std::optional<RecursosTexto> recursos = LeeRecursosTexto(
        wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto);
    if (!recursos) return;

    TextoLibreRec *R = RegTextoLibre(Edicion[3]);
    if (R && R->Celda != celda) R = nullptr; // placed elsewhere: copied, not moved
    if (!recursos->alguno || !lineas) {
        // A text without a timetable, or without lines, is no text: the one
        // at the cell goes; nothing is claimed for it.
        if (R) {
            VaciaTextoLibre(*R);
            SolucionModificada = 1;
            if (Edicion[1] == Edicion[3]) Edicion[1] = -1;
            Edicion[3] = -1;
            textoDe_ = -1;
        }
    } else {
        if (!R) {
            R = RegTextoLibre(NuevoTextoLibre());
            if (!R) {
                plat::Ui().Caja(MensajeF(txt::Otros::SLimTextLib, {MaxTextosLibres}), TituloAtencion,
                                plat::Icono::Exclamacion, plat::Botones::Ok);
                return;
            }
        }
        std::memcpy(R->Lineas, TextoEditado.Lineas, sizeof R->Lineas);
        R->Celda = std::int16_t(celda);
        R->Prof = recursos->prof;
        R->Grup = recursos->grup;
        R->Aula = recursos->aula;
        const int k = int(R - ListaTextosLibres);
        Edicion[1] = Edicion[3] = k;
        SolucionModificada = 1;
    }
    PresentaTextoLibre();
    AvisaCambio(Cambio::Horario);
}

void TFormInfoSesion::BLimpiarTextoClick()
{
    for (ComboBusqueda *c : DBLookupComboDlgTexto)
        c->PonTexto(QString());
    VaciaTextoLibre(TextoEditado);
    textoDe_ = -1;
    Edicion[1] = Edicion[3] = -1;
    PresentaTextoLibre();
}
