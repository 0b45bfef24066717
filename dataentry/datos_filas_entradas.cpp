// Row changes of the subject entries and the teacher pools: an edited row
// is copied into its record as soon as the table reports the change, so
// memory follows every edit of their grids without waiting for the tab's
// commit, which renumbers, resolves and checks afterwards. Bulk writers
// (rewrites, paste, the checks) hold the handlers still through the data
// module's gates and register their rows themselves.

#include "dataentry/datos.h"

#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "ui/rejilladatos.h"

namespace {

void Modificados()
{
    DatosModificados = 1;
    CambiosEnPagina = 1;
    CambiosEnDatos = 1;
}

} // namespace

bool TMarcoDatos::NuevaPostada(plat::EnlaceDatos::Aviso aviso, std::int64_t registro, const plat::Tabla &t,
                               bool &insertando)
{
    if (aviso != plat::EnlaceDatos::Aviso::Estado) return false;
    const bool ahora = t.State() == plat::EstadoTabla::Insercion;
    // The notice of a new row comes before its defaults are filled, which
    // mark the data set changed.
    if (ahora && !insertando) antesDeNueva_ = {&t, DatosModificados, CambiosEnPagina, CambiosEnDatos, HuellaDatos()};
    const bool nueva = insertando && t.State() == plat::EstadoTabla::Consulta && registro >= 0;
    const bool retirada = insertando && t.State() == plat::EstadoTabla::Consulta && registro < 0;
    insertando = ahora;
    if (retirada && antesDeNueva_.tabla == &t) {
        DesmarcaNuevaSinTeclear();
        antesDeNueva_ = {};
    }
    if (nueva && antesDeNueva_.tabla == &t) antesDeNueva_ = {};
    return nueva;
}

void TMarcoDatos::DesmarcaNuevaSinTeclear()
{
    // Nothing of the row reached the data set: what the row's defaults
    // marked is unmarked (a save meanwhile stays a save). The row, once
    // typed into and posted, marks the data set itself.
    if (!antesDeNueva_.tabla || HuellaDatos() != antesDeNueva_.huella) return;
    if (!antesDeNueva_.datosModificados) DatosModificados = 0;
    if (!antesDeNueva_.cambiosEnPagina) CambiosEnPagina = 0;
    if (!antesDeNueva_.cambiosEnDatos) CambiosEnDatos = 0;
}

bool TMarcoDatos::EdicionTerminada(plat::EnlaceDatos::Aviso aviso, const plat::Tabla &t, bool &editando)
{
    if (aviso != plat::EnlaceDatos::Aviso::Estado) return false;
    const bool terminada = editando && t.State() == plat::EstadoTabla::Consulta;
    editando = t.State() == plat::EstadoTabla::Edicion;
    return terminada;
}

TMarcoDatos::Guardada TMarcoDatos::ComoGuardada(plat::EnlaceDatos::Aviso aviso, std::int64_t registro,
                                                const plat::Tabla &t, bool &insertando, bool &editando)
{
    const bool nueva = NuevaPostada(aviso, registro, t, insertando);
    const bool terminada = EdicionTerminada(aviso, t, editando);
    return nueva ? Guardada::Nueva : terminada ? Guardada::Terminada : Guardada::No;
}

void TMarcoDatos::DataSourceAsigDataChange(plat::EnlaceDatos::Aviso aviso, std::int64_t registro)
{
    plat::Tabla &t = DataMod->TablaAsig;
    // A row is not copied while it is being inserted (the copy completes
    // and posts the row): a new entry reaches memory once it is posted.
    const bool nueva = NuevaPostada(aviso, registro, t, insertandoAsig_);
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando || DataMod->IdNuevo >= 0) return;
    if (!t.Active() || t.State() == plat::EstadoTabla::Insercion || GridActual != DBGridAsig || t.IsEmpty())
        return;
    if (!nueva && !t.Modified()) return;
    const int id = IdDeFila(t);
    if (id < 0) return;
    Modificados();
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

void TMarcoDatos::DataSourceAsigProfDataChange(Guardada guardada)
{
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando) return;
    plat::Tabla &t = DataMod->TablaAsigProf;
    if (GridActual != DBGridAsigDeProf || !t.Active() || t.State() == plat::EstadoTabla::Insercion) return;
    if (!ALeer(t, guardada)) return;
    const int id = IdDeFila(t);
    if (id < 0) return;
    if (Cambia(t, guardada)) Modificados();
    LeeLineaAsigProf(id);
    if (t.State() == plat::EstadoTabla::Edicion) GridActual->setFocus();
}
