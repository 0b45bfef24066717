// Row changes of the entry-structure view (the entries of the current
// teacher, group, room or connection): an edited row is copied into its
// record as soon as it changes, a new one once it is posted, as on the
// entries' own tab. An edit that moves an entry into or out of a connection,
// or changes its connected sessions or level there, rebuilds those
// connections' matrices, and only those: the arrangement the user gave any
// other connection stays. Also the department list's update.

#include "dataentry/datos.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "engine/claves.h"
#include "solution/districonex.h"
#include "ui/rejilladatos.h"

#include <cstring>
#include <set>
#include <string>

TMarcoDatos::ConexionesDe TMarcoDatos::ConexionesEntrada(int slot)
{
    const AsigRec *e = RegAsig(slot);
    if (!e || e->ID != slot) return {IdVacio, IdVacio, IdVacio, {}};
    return {e->NCON, e->NCONFLEX, e->NIVELCON,
            std::string(e->SESICON, strnlen(e->SESICON, sizeof e->SESICON))};
}

void TMarcoDatos::RehaceConexiones(const ConexionesDe &antes, int slot)
{
    const ConexionesDe ahora = ConexionesEntrada(slot);
    std::set<int> rehacer;
    auto cambia = [&](std::int16_t a, std::int16_t b) {
        if (a == b) return;
        for (int k : {int(a), int(b)})
            if (k >= 1 && k < kMaxConex) rehacer.insert(k);
    };
    cambia(antes.ncon, ahora.ncon);
    cambia(antes.nconflex, ahora.nconflex);
    // Its row laid again where it stays: other connected sessions, or
    // another level of a flexible connection.
    if (antes.sesicon != ahora.sesicon || antes.nivelcon != ahora.nivelcon)
        for (int k : {int(ahora.ncon), int(ahora.nconflex)})
            if (k >= 1 && k < kMaxConex) rehacer.insert(k);
    // Each built afresh in turn; every other connection keeps the
    // arrangement it had.
    for (int k : rehacer) {
        ConexReconstruida = k;
        ClavesPendientes = 1;
        AsignaClav();
        ConexReconstruida = IdVacio;
    }
    ClavesPendientes = 1;
    if (!rehacer.empty() && GridActual == DBGridConex && FormDistriConex) FormDistriConex->update();
}

std::string TMarcoDatos::NombresEntrada(int slot)
{
    const AsigRec *e = RegAsig(slot);
    if (!e || e->ID != slot) return {};
    std::string r(e->ASIG, sizeof e->ASIG);
    r.append(e->GRUP, sizeof e->GRUP).append(e->PROF, sizeof e->PROF);
    for (const auto &aula : e->AULA)
        r.append(aula, sizeof aula);
    return r;
}

void TMarcoDatos::PanelSigueEntrada(const std::string &antes, int slot)
{
    // A click into the side panel commits the cell being typed before it
    // lands: the panel shows the records the row names by then.
    if (NombresEntrada(slot) != antes) ActualizaPanelPref();
}

void TMarcoDatos::DataSourceAsigEstructDataChange(plat::EnlaceDatos::Aviso aviso, std::int64_t registro)
{
    plat::Tabla &t = DataMod->TablaAsigEstruct;
    const bool nueva = NuevaPostada(aviso, registro, t, insertandoEstruct_);
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando || DataMod->IdNuevo >= 0) return;
    const bool estructura = GridActual == DBGridAsigProf || GridActual == DBGridAsigGrup ||
                            GridActual == DBGridAsigAula || GridActual == DBGridConex;
    if (!t.Active() || t.State() == plat::EstadoTabla::Insercion || !estructura || t.IsEmpty()) return;
    // Renumbering the view writes rows with its controls held: no edit.
    if (t.ControlsDisabled()) return;
    if (!nueva && !t.Modified()) return;
    const int id = IdDeFila(t);
    if (id < 0 || id >= MaxAsig) return;
    DatosModificados = 1;
    CambiosEnPagina = 1;
    CambiosEnDatos = 1;
    const ConexionesDe antes = ConexionesEntrada(id);
    const std::string nombres = NombresEntrada(id);
    plat::Tabla *actual = TablaActual;
    TablaActual = &t;
    LeeLineaAsig(id);
    TablaActual = actual;
    if (t.State() == plat::EstadoTabla::Edicion) GridActual->setFocus();
    RehaceConexiones(antes, id);
    PanelSigueEntrada(nombres, id);
}

void TMarcoDatos::DataSourceEstructUpdateData()
{
    DatosModificados = 1;
    CambiosEnDatos = 1;
}

void TMarcoDatos::PreparaEdicionEstructura()
{
    plat::Tabla &t = DataMod->TablaAsigEstruct;
    const bool filas = t.OnNewRecord && t.BeforeDelete && !NoNuevosNombres;
    for (RejillaDatos *g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
        g->PonSoloLectura(false);
        g->PonOpcionesTeclas(RejillaDatos::kEnterATab |
                             (filas ? RejillaDatos::kPermiteInsertar | RejillaDatos::kPermiteBorrar : 0));
    }
    using Aviso = plat::EnlaceDatos::Aviso;
    DataSourceAsigEstruct.funcion = [this](Aviso a, std::int64_t registro, const plat::Campo *) {
        if (a == Aviso::Posicion || a == Aviso::Campo || a == Aviso::Datos || a == Aviso::Estado)
            DataSourceAsigEstructDataChange(a, registro);
    };
}
