#include "dialogs/paragen.h"

#include "core/busquedas.h"
#include "core/config.h"
#include "core/preferencias.h"
#include "core/principal.h"
#include "dialogs/modifestructhorario.h"
#include "dialogs/paragen_textos.h"
#include "dialogs/tabla_dialogo.h"
#include "engine/sesiones.h"
#include "platform/interfaz.h"
#include "ui/ayuda.h"
#include "ui/giro.h"
#include "ui/principal.h"
#include "ui/traduccion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

TFormParaGen *FormParaGen = nullptr;

namespace {

constexpr int kMaxDiasSemana = 7;
constexpr int kMaxHorasDia = 20;

std::int32_t *const kCortes[6] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};

// Whether a slot of a week `horas` hours long lies inside a week of `dias`
// days and `horasNuevas` hours, and where.
int CeldaNueva(int celda, int horas, int dias, int horasNuevas)
{
    const int dia = celda / (2 * horas), mitad = celda % (2 * horas);
    if (dia >= dias || mitad >= 2 * horasNuevas) return -1;
    return dia * 2 * horasNuevas + mitad;
}

// A grid of codes (or of occupancy) reshaped: the slots the new week keeps
// carry their old content, the new ones take `vacio`; beyond the new week
// the grid keeps what it held.
template <class T> void Reforma(T *cuadro, int dias, int horas, T vacio)
{
    std::array<T, kCeldasCuadro> viejo;
    std::copy(cuadro, cuadro + kCeldasCuadro, viejo.begin());
    for (int d = 0; d < dias; ++d)
        for (int s = 0; s < 2 * horas; ++s) {
            const bool habia = d < NDias && s < 2 * NHoras;
            cuadro[d * 2 * horas + s] = habia ? viejo[std::size_t(d * 2 * NHoras + s)] : vacio;
        }
}

void ReformaRecursos(ProfRec *lista, int n, int capas, int dias, int horas)
{
    for (int i = 0; i < n; ++i) {
        Reforma(lista[i].CUAD, dias, horas, '.');
        if (std::int32_t *o = Ocupacion(lista, i))
            for (int c = 0; c < capas; ++c)
                Reforma(o + std::size_t(c) * kCeldasCuadro, dias, horas, std::int32_t(-1));
    }
}

} // namespace

// ---------------------------------------------------------------- model operations

bool SesionFueraDeSemana(const SesionRec &s, int dias, int horas)
{
    if (s.Inicio < 0 || NHoras < 1) return false;
    const int dia = s.Inicio / (2 * NHoras), mitad = s.Inicio % (2 * NHoras);
    // A session that starts inside but runs past the last hour would be cut
    // short by the new week: it does not fit either.
    return dia >= dias || mitad + std::max<int>(s.Duracion, 1) > 2 * horas;
}

void Redimensiona(int dias, int horas)
{
    if (dias < 1 || dias > kMaxDiasSemana || horas < 1 || horas > kMaxHorasDia) return;
    if (NDias < 1 || NHoras < 1) return;
    ReformaRecursos(ListaGrup, NGrup, 1, dias, horas);
    ReformaRecursos(ListaProf, NProf, 1, dias, horas);
    ReformaRecursos(ListaAula, NAula, kCapasAula, dias, horas);
    // The entries' own grids are laid out by slot as well: they follow the
    // week, or their codes would fall on other hours.
    for (int i = 0; i < NAsig; ++i)
        if (AsigRec *a = RegAsig(i); a && a->ID != IdVacio) Reforma(a->CUAD, dias, horas, '.');
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibreRec *t = RegTextoLibre(i);
        if (t && t->Celda >= 0) t->Celda = std::int16_t(CeldaNueva(t->Celda, NHoras, dias, horas));
    }
    for (int i = 0; i <= UltimaSesion; ++i) {
        SesionRec *s = RegSesion(i);
        if (s && s->Inicio >= 0) s->Inicio = CeldaNueva(s->Inicio, NHoras, dias, horas);
    }
}

void HorasVistasCompletas()
{
    for (ConfCelda *c : {&ConfCeldaProfe, &ConfCeldaGrupo, &ConfCeldaAula, &ConfCeldaProfes, &ConfCeldaGrupos,
                         &ConfCeldaAulas}) {
        c->Rec.HoraDesde = 1;
        c->Rec.HoraHasta = NHoras;
    }
}

// ---------------------------------------------------------------- the dialog

TFormParaGen::TFormParaGen(QWidget *owner) : FormaModal(owner)
{
    namespace t = txt::ParaGen;
    setObjectName(QStringLiteral("FormParaGen"));
    PonContextoAyuda(this, 1031);
    setWindowTitle(Mensaje(t::FormParaGen));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    LDias = Nombra(new QLabel(this), t::LDias);
    LHoras = Nombra(new QLabel(this), t::LHoras);
    LCortes = Nombra(new QLabel(this), t::LCortes);
    LMaxHorasProf = Nombra(new QLabel(this), t::LMaxHorasProf);
    LMinDiasprof = Nombra(new QLabel(this), t::LMinDiasprof);
    EdDias = Spin("EdDias", 1, kMaxDiasSemana);
    EdHoras = Spin("EdHoras", 1, kMaxHorasDia);
    EdCorte1 = Spin("EdCorte1", 0, kMaxHorasDia);
    EdCorte2 = Spin("EdCorte2", 0, kMaxHorasDia);
    EdCorte3 = Spin("EdCorte3", 0, kMaxHorasDia);
    EdCorte4 = Spin("EdCorte4", 0, kMaxHorasDia);
    EdCorte5 = Spin("EdCorte5", 0, kMaxHorasDia);
    EdCorte6 = Spin("EdCorte6", 0, kMaxHorasDia);
    EdMaxHoras = Spin("EdMaxHoras", 0, kMaxHorasDia);
    EdMinHoras = Spin("EdMinHoras", 0, kMaxHorasDia);
    EdDias->setValue(5);
    EdHoras->setValue(6);
    EdMaxHoras->setValue(5);
    EdMinHoras->setValue(2);
    LDias->setBuddy(EdDias);
    LHoras->setBuddy(EdHoras);
    LCortes->setBuddy(EdCorte1);
    LMaxHorasProf->setBuddy(EdMaxHoras);
    LMinDiasprof->setBuddy(EdMinHoras);

    auto casilla = [this](const TextoDef &texto) {
        auto *c = Nombra(new QCheckBox(this), texto);
        // The caption at the left of its box, where the form's layout puts it.
        c->setLayoutDirection(Qt::RightToLeft);
        return c;
    };
    CBMediasHoras = casilla(t::CBMediasHoras);
    CBPrGrAs = casilla(t::CBPrGrAs);
    CBProfIndet = casilla(t::CBProfIndet);
    CBConexFlex = casilla(t::CBConexFlex);
    CBAulaIndet = casilla(t::CBAulaIndet);
    CBMacrosPref = casilla(t::CBMacrosPref);
    CBNoNuevosNomasgProfGrupAula = casilla(t::CBNoNuevosNomasgProfGrupAula);

    BOK = Nombra(new QPushButton(this), t::BOK);
    BCancelar = Nombra(new QPushButton(this), t::BCancelar);
    BEstructHor = Nombra(new QPushButton(this), t::BEstructHor);
    LExplicaCEH = Nombra(new QLabel(this), t::LExplicaCEH);
    LExplicaCEH->setWordWrap(true);
    BOK->setDefault(true);

    auto *todo = new QVBoxLayout(this);
    auto *rejilla = new QGridLayout;
    todo->addLayout(rejilla);
    int fila = 0;
    auto linea = [&](QLabel *etiqueta, QWidget *control) {
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(control, fila, 1, Qt::AlignLeft);
        ++fila;
    };
    linea(LDias, EdDias);
    linea(LHoras, EdHoras);
    auto *cortes = new QHBoxLayout;
    for (QSpinBox *c : {EdCorte1, EdCorte2, EdCorte3, EdCorte4, EdCorte5, EdCorte6})
        cortes->addWidget(c);
    cortes->addStretch();
    rejilla->addWidget(LCortes, fila, 0);
    rejilla->addLayout(cortes, fila, 1);
    ++fila;
    linea(LMaxHorasProf, EdMaxHoras);
    linea(LMinDiasprof, EdMinHoras);
    rejilla->setColumnStretch(1, 1);

    // The boxes in one column, each caption at its left.
    auto *opciones = new QVBoxLayout;
    const QList<QCheckBox *> casillas = {CBMediasHoras,
                                         CBPrGrAs,
                                         CBProfIndet,
                                         CBConexFlex,
                                         CBAulaIndet,
                                         CBMacrosPref,
                                         CBNoNuevosNomasgProfGrupAula};
    for (QCheckBox *c : casillas)
        opciones->addWidget(c, 0, Qt::AlignLeft);
    todo->addSpacing(8);
    todo->addLayout(opciones);
    todo->addSpacing(8);

    auto *estructura = new QHBoxLayout;
    estructura->addWidget(BEstructHor, 0, Qt::AlignTop);
    estructura->addWidget(LExplicaCEH, 1);
    todo->addLayout(estructura);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    todo->addLayout(botones);

    IgualaCasillas();
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(plat::RespCancelar); });
    connect(BEstructHor, &QPushButton::clicked, this, [this] { BEstructHorClick(); });

    resize(560, sizeHint().height());
    FormParaGen = this;
    FormCreate();
}

TFormParaGen::~TFormParaGen()
{
    if (FormParaGen == this) FormParaGen = nullptr;
}

void TFormParaGen::IgualaCasillas()
{
    int ancho = 0;
    const QList<QCheckBox *> casillas = findChildren<QCheckBox *>();
    for (QCheckBox *c : casillas) {
        c->setMinimumWidth(0);
        c->setMaximumWidth(QWIDGETSIZE_MAX);
        ancho = std::max(ancho, c->sizeHint().width());
    }
    for (QCheckBox *c : casillas)
        c->setFixedWidth(ancho);
}

void TFormParaGen::showEvent(QShowEvent *e)
{
    // The captions as translated.
    IgualaCasillas();
    FormaModal::showEvent(e);
}

QSpinBox *TFormParaGen::Spin(const char *nombre, int desde, int hasta)
{
    auto *s = new Giro(this);
    s->setObjectName(QLatin1String(nombre));
    s->setRange(desde, hasta);
    s->setSingleStep(1);
    return s;
}

void TFormParaGen::FormCreate()
{
    EdDias->setValue(NDias);
    EdHoras->setValue(NHoras);
    QSpinBox *cortes[6] = {EdCorte1, EdCorte2, EdCorte3, EdCorte4, EdCorte5, EdCorte6};
    for (int k = 0; k < 6; ++k)
        cortes[k]->setValue(*kCortes[k]);
    EdMaxHoras->setValue(MaxHoras);
    EdMinHoras->setValue(MinHoras);
    CBMediasHoras->setChecked(MediasHoras != 0);
    CBPrGrAs->setChecked(PrGrAs != 0);
    CBProfIndet->setChecked(ProfIndet != 0);
    CBConexFlex->setChecked(ConexFlex != 0);
    CBAulaIndet->setChecked(AulaIndet != 0);
    CBMacrosPref->setChecked(MacrosPref != 0);
    CBNoNuevosNomasgProfGrupAula->setChecked(NoNuevosNombres != 0);
}

void TFormParaGen::BOKClick()
{
    if (!GirosAceptables(this)) return;
    // The values as typed. They reach the model only once the checks and
    // the question have let them through: a refusal, then Cancelar, leaves
    // the data set as it was when the dialog opened.
    const int dias = EdDias->value(), horas = EdHoras->value();
    QSpinBox *cajas[6] = {EdCorte1, EdCorte2, EdCorte3, EdCorte4, EdCorte5, EdCorte6};
    std::array<std::int32_t, 6> cortes;
    for (int k = 0; k < 6; ++k)
        cortes[std::size_t(k)] = cajas[k]->value();
    const std::int32_t maxHoras = EdMaxHoras->value(), minHoras = EdMinHoras->value();
    const std::int32_t medias = CBMediasHoras->isChecked() ? 1 : 0, prGrAs = CBPrGrAs->isChecked() ? 1 : 0;
    // A minimum above the maximum would reach every teacher added with them
    // (Añadir profesores), and a break before the one in front of it, or
    // after the last hour, would give a block that ends before it starts:
    // refused, the dialog staying with what was typed.
    if (!RangoAceptable(minHoras, maxHoras, dialogo::RechazoMaxMinHoras(maxHoras, minHoras, false),
                        EdMinHoras))
        return;
    for (int k = 0; k < 6; ++k) {
        const std::int32_t corte = cortes[std::size_t(k)];
        if (corte < 1) continue;
        if (k > 0 && !RangoAceptable(cortes[std::size_t(k - 1)], corte,
                                     MensajeF(txt::Otros::SCorteAntesQueAnterior,
                                              {k + 1, corte, k, cortes[std::size_t(k - 1)]}),
                                     cajas[k]))
            return;
        if (!RangoAceptable(corte, horas, MensajeF(txt::Otros::SCorteFueraDelDia, {k + 1, corte, horas}),
                            cajas[k]))
            return;
    }

    // The entries' room ids from their room names; an entry that needs an
    // option keeps it on whatever the box says.
    std::vector<std::int32_t> aulas(std::size_t(std::max<std::int32_t>(NAsig, 0)), IdVacio);
    std::int32_t *cuenta = NBuscaAbrev;
    NBuscaAbrev = &NAula;
    for (int i = 0; i < NAsig; ++i) {
        const AsigRec *a = RegAsig(i);
        if (!a) continue;
        int nombres = 0;
        for (const auto &aula : a->AULA)
            if (aula[0] != '\0') ++nombres;
        const std::int32_t id = nombres >= 2    ? IdVarios
                                : a->AULA[0][0] ? BuscaAbrev(ListaAula, a->AULA[0], -1)
                                                : IdVacio;
        aulas[std::size_t(i)] = id;
        if (id == IdVarios) CBAulaIndet->setChecked(true);
        if (a->IdProf == IdVarios) CBProfIndet->setChecked(true);
        if (a->NCONFLEX < IdVarios) CBConexFlex->setChecked(true);
    }
    NBuscaAbrev = cuenta;
    const std::int32_t profIndet = CBProfIndet->isChecked() ? 1 : 0,
                       aulaIndet = CBAulaIndet->isChecked() ? 1 : 0,
                       conexFlex = CBConexFlex->isChecked() ? 1 : 0;
    const std::int32_t macros = CBMacrosPref->isChecked() ? 1 : 0,
                       noNuevos = CBNoNuevosNomasgProfGrupAula->isChecked() ? 1 : 0;

    // The breaks in use come first.
    for (int k = 0; k < 5; ++k)
        if (cortes[std::size_t(k)] == 0)
            for (int j = k + 1; j < 6; ++j)
                if (cortes[std::size_t(j)] >= 1) {
                    plat::Ui().Caja(Mensaje(txt::Otros::SCortesAcumulados), TituloAtencion,
                                    plat::Icono::Exclamacion, plat::Botones::Ok);
                    done(kModalOtraVez);
                    return;
                }

    if (medias == 0) {
        const TextoDef *motivo = nullptr;
        switch (UsaMediasHoras()) {
        case 1:
            motivo = &txt::Otros::SAsigMediasHoras;
            break;
        case 2:
            motivo = &txt::Otros::SSesEnMedio;
            break;
        case 3:
            motivo = &txt::Otros::STextEnMedio;
            break;
        default:
            break;
        }
        if (motivo) {
            // Half hours stay on, and the dialog with the rest of what was
            // typed, to be accepted with them.
            plat::Ui().Caja(Mensaje(*motivo), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
            CBMediasHoras->setChecked(true);
            CBMediasHoras->setFocus();
            return;
        }
    }

    const bool reforma = dias != NDias || horas != NHoras;
    std::vector<int> fuera;
    if (dias < NDias || horas < NHoras)
        for (int i = 0; i <= UltimaSesion; ++i)
            if (const SesionRec *s = RegSesion(i); s && SesionFueraDeSemana(*s, dias, horas))
                fuera.push_back(i);
    if (!fuera.empty() && plat::Ui().Caja(Mensaje(txt::Otros::SQuitarSesiones), TituloAtencion,
                                          plat::Icono::Pregunta, plat::Botones::OkCancelar) != plat::RespOk) {
        done(plat::RespCancelar);
        return;
    }

    // Accepted: every value at once.
    auto parametros = [] {
        return std::array<std::int32_t, 17>{NDias,       NHoras,         Corte1,    Corte2,    Corte3,
                                            Corte4,      Corte5,         Corte6,    MaxHoras,  MinHoras,
                                            MediasHoras, PrGrAs,         ProfIndet, AulaIndet, ConexFlex,
                                            MacrosPref,  NoNuevosNombres};
    };
    const auto antes = parametros();
    for (int k = 0; k < 6; ++k)
        *kCortes[k] = cortes[std::size_t(k)];
    MaxHoras = maxHoras;
    MinHoras = minHoras;
    MediasHoras = medias;
    PrGrAs = prGrAs;
    ProfIndet = profIndet;
    AulaIndet = aulaIndet;
    ConexFlex = conexFlex;
    // The options an entry needs were ticked above, whatever the box said.
    for (int i = 0; i < NAsig; ++i)
        if (AsigRec *a = RegAsig(i)) a->IdAula = aulas[std::size_t(i)];
    MacrosPref = macros;
    NoNuevosNombres = noNuevos;
    // A changed parameter is a changed data set: without the mark, opening
    // another file would drop it without asking.
    if (parametros() != antes) DatosModificados = 1;
    CalculaBloques(NHoras);
    if (!reforma) {
        done(plat::RespOk);
        return;
    }
    for (int s : fuera)
        QuitaSesion(s);
    if (!fuera.empty()) SolucionModificada = 1;
    Redimensiona(dias, horas);
    NDias = dias;
    NHoras = horas;
    CalculaBloques(NHoras);
    HorasVistasCompletas();
    DatosModificados = 1;
    done(plat::RespOk);
}

void TFormParaGen::BEstructHorClick()
{
    int r;
    {
        TFormModifEstructHorario d(this);
        TraduceForm(&d);
        do
            r = d.exec();
        while (r == kModalOtraVez);
    }
    // One operation was done: the general parameters end there, what was
    // typed in them not taken.
    if (r != plat::RespOk) return;
    HorasVistasCompletas();
    done(plat::RespOk);
}

int MuestraParaGen(QWidget *owner)
{
    TFormParaGen d(owner);
    TraduceForm(&d);
    if (const QScreen *pantalla = d.screen())
        d.move(pantalla->availableGeometry().center() - d.rect().center());
    int r;
    do
        r = d.exec();
    while (r == kModalOtraVez);
    return r;
}
