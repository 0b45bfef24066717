/*
 * Builds the navigator's row of tool buttons from a table of button kinds and runs each click
 * through BeforeAction, the action on the cursor, then OnClick. A private Enlace is connected to
 * the cursor given to PonTabla and calls ActualizaBotones on every notice from that table, so the
 * buttons follow changes whoever made them. Pulsa catches the cursor's failures: an Aborta only
 * refreshes the buttons, and an ErrorTabla is also shown in a box; either way OnClick is skipped.
 * CreaNavegador and MueveCursor serve callers that move their cursor themselves.
 */
#include "ui/navegador.h"

#include "core/principal.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"
#include "ui/busqueda.h"
#include "ui/componentes_textos.h"
#include "ui/iconos.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct Tipo
{
    const char *nombre, *simbolo;
    const TextoDef *pista;
};
// Indexed by BotonNavegador value, so the entries must stay in the enum's order; the constructor
// skips kinds outside 0..kNavBuscar, keeping the index in range.
const Tipo kTipos[] = {
    {"First", "|◀", &txt::Otros::SNavPrimero},
    {"Prior", "◀", &txt::Otros::SNavAnterior},
    {"Next", "▶", &txt::Otros::SNavSiguiente},
    {"Last", "▶|", &txt::Otros::SNavUltimo},
    {"Insert", "+", &txt::Otros::SNavInsertar},
    {"Delete", "−", &txt::Otros::SNavBorrar},
    {"PriorPage", "◀◀", &txt::Otros::SNavRetroceder10},
    {"NextPage", "▶▶", &txt::Otros::SNavAvanzar10},
    {"SaveBookmark", "⚑", &txt::Otros::SNavMarcar},
    {"RestoreBookmark", "↩", &txt::Otros::SNavIrAMarca},
    {"Search", "", &txt::Otros::SNavBuscar},
};

} // namespace

struct Navegador::Enlace : plat::EnlaceDatos
{
    explicit Enlace(Navegador *n) : nav(n) {}
    // Any notice from the table, whatever its kind, re-evaluates which buttons are enabled.
    void AvisoTabla(Aviso, std::int64_t, const plat::Campo *) override { nav->ActualizaBotones(); }
    Navegador *nav;
};

Navegador::Navegador(QWidget *padre, const QString &nombre, std::vector<Boton> botones)
    : QWidget(padre), enlace_(std::make_unique<Enlace>(this))
{
    setObjectName(nombre);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (const Boton &b : botones) {
        if (b.tipo < 0 || b.tipo > kNavBuscar) continue;
        const Tipo &t = kTipos[b.tipo];
        auto *boton = new QToolButton(this);
        // These names are what BotonLlamado matches, ignoring case.
        boton->setObjectName(b.nombre.isEmpty() ? QLatin1String(t.nombre) : b.nombre);
        // Search has an empty symbol, so it gets an icon drawn in the palette's button text colour
        // as it is at construction.
        if (b.tipo == kNavBuscar)
            boton->setIcon(IconoDibujo(Dibujo::Buscar, palette().color(QPalette::ButtonText)));
        else
            boton->setText(QString::fromUtf8(t.simbolo));
        boton->setToolTip(Mensaje(*t.pista));
        // A click then leaves the keyboard focus on the widget that held it.
        boton->setFocusPolicy(Qt::NoFocus);
        fila->addWidget(boton);
        connect(boton, &QToolButton::clicked, this, [this, tipo = b.tipo] { Pulsa(tipo); });
        botones_.emplace_back(b.tipo, boton);
    }
}

Navegador::~Navegador()
{
    // The link holds a raw pointer to this navigator, so it is taken off the table before the
    // navigator goes.
    if (enlace_->TablaEnlazada()) enlace_->TablaEnlazada()->Desconecta(enlace_.get());
}

void Navegador::PonTabla(plat::Tabla *tabla)
{
    if (enlace_->TablaEnlazada()) enlace_->TablaEnlazada()->Desconecta(enlace_.get());
    tabla_ = tabla;
    // A bookmark kept on the former cursor is dropped; -1 disables RestoreBookmark.
    marca_ = -1;
    if (tabla_) tabla_->Conecta(enlace_.get());
    ActualizaBotones();
}

QToolButton *Navegador::BotonDe(int tipo) const
{
    for (const auto &[t, b] : botones_)
        if (t == tipo) return b;
    return nullptr;
}

QToolButton *Navegador::BotonLlamado(const QString &nombre) const
{
    for (const auto &[t, b] : botones_)
        if (b->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

void Navegador::PonBotonVisible(const QString &nombre, bool visible)
{
    if (QToolButton *b = BotonLlamado(nombre)) b->setVisible(visible);
}

void Navegador::Pulsa(int tipo)
{
    // False stops everything: no action and no OnClick.
    if (BeforeAction && !BeforeAction(tipo)) return;
    if (tabla_) {
        try {
            Accion(tipo);
        } catch (const plat::Aborta &) {
            ActualizaBotones();
            return;
        } catch (const plat::ErrorTabla &e) {
            plat::Ui().Caja(e.Texto(), TituloAtencion, plat::Icono::Exclamacion, plat::Botones::Ok);
            ActualizaBotones();
            return;
        }
    }
    // Reached without a table too, so callers that move their cursor themselves still hear of the
    // click.
    if (OnClick) OnClick(tipo);
}

void Navegador::Accion(int tipo)
{
    plat::Tabla &t = *tabla_;
    // On an inactive table nothing moves, but OnClick still runs.
    if (!t.Active()) return;
    switch (tipo) {
    case kNavPrimero:
    case kNavAnterior:
    case kNavSiguiente:
    case kNavUltimo:
        MueveCursor(t, tipo);
        break;
    case kNavRetroceder10:
        t.MoveBy(-10);
        break;
    case kNavAvanzar10:
        t.MoveBy(10);
        // Ten rows forward can run past the end; the cursor is put back on the last row. PriorPage
        // has no such correction.
        if (t.Eof()) t.Last();
        break;
    case kNavInsertar:
        t.Insert();
        break;
    case kNavBorrar:
        // On an empty table that is not inserting, nothing is asked or deleted, but OnClick still
        // runs because this returns rather than throws.
        if (t.IsEmpty() && t.State() != plat::EstadoTabla::Insercion) return;
        // Cancelled, nothing happened: the handler after the button does not
        // run either, and the user stays where they were typing.
        if (plat::Ui().Caja(TextoComponentes(txt::Otros::SwwBorrarRegistro), TituloAdvertencia,
                            plat::Icono::Pregunta, plat::Botones::OkCancelar, plat::RespOk) != plat::RespOk)
            throw plat::Aborta{};
        t.Delete();
        break;
    case kNavMarcar:
        // Only the record number is kept; Accion never sets -1, so after one mark RestoreBookmark
        // stays enabled while there are rows.
        marca_ = t.GetBookmark().registro;
        break;
    case kNavIrAMarca:
        t.GotoBookmarkIfValid(plat::Marca{marca_});
        break;
    case kNavBuscar:
        if (busqueda_) {
            // The dialog takes this cursor only when it has none, so one set up with another table
            // keeps it.
            if (!busqueda_->Tabla()) busqueda_->PonTabla(tabla_);
            busqueda_->Ejecuta(window());
        }
        break;
    default:
        break;
    }
}

// Without a table every button is enabled, since clicks only reach the hooks. Otherwise a button
// needs an active table with records; Insert needs only an active table, and RestoreBookmark also
// needs a mark. Example: an active empty table enables only Insert.
void Navegador::ActualizaBotones()
{
    if (!tabla_) {
        for (const auto &[t, b] : botones_)
            b->setEnabled(true);
        return;
    }
    const bool activa = tabla_->Active();
    const bool filas = activa && tabla_->RecordCount() > 0;
    for (const auto &[t, b] : botones_) {
        bool si = filas;
        if (t == kNavInsertar) si = activa;
        if (t == kNavIrAMarca) si = filas && marca_ >= 0;
        b->setEnabled(si);
    }
}

QWidget *CreaNavegador(QWidget *padre, const QString &nombre, int botones, std::function<void(int)> pulsado)
{
    std::vector<Navegador::Boton> lista;
    // At most the first six kinds, First to Delete: botones 4 gives First, Prior, Next and Last,
    // and 0 or less gives no buttons.
    for (int b = 0; b < botones && b < 6; ++b)
        lista.emplace_back(b);
    auto *n = new Navegador(padre, nombre, std::move(lista));
    n->OnClick = std::move(pulsado);
    return n;
}

void MueveCursor(plat::Tabla &t, int boton)
{
    switch (boton) {
    case kNavPrimero:
        t.First();
        break;
    case kNavAnterior:
        t.Prior();
        break;
    case kNavSiguiente:
        t.Next();
        // Next past the last row lands back on it.
        if (t.Eof()) t.Last();
        break;
    case kNavUltimo:
        t.Last();
        break;
    default:
        break;
    }
}
