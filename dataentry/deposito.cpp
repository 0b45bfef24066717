// The line depot of the edit commands: a dBase table "Deposito.dbf" in the
// working tables' folder with the fields of the table its rows came from,
// remade by every cut, copy, suppress and replicate, read by paste and
// recover. It lives on disk between commands and across tabs, and a depot
// taken from one table is offered to another only when their fields agree
// (the subject entries and their structure view share one). What comes
// back from it is registered by core/deposito.h.

#include "dataentry/datos.h"

#include "core/deposito.h"
#include "core/modulo.h"
#include "platform/dbf/basedatos.h"

namespace {

const QString kDeposito = QString::fromLatin1(kArchivoDeposito);

} // namespace

int TMarcoDatos::DepositoDistinto()
{
    if (!TablaDeposito || !TablaActual || !TablaActual->Active()) return 0;
    std::vector<plat::DefCampo> deposito;
    if (TablaDeposito->Active())
        deposito = TablaDeposito->FieldDefs();
    else if (plat::ExisteTabla(TablaDeposito->DatabaseName(), kDeposito))
        deposito = plat::LeeCampos(TablaDeposito->DatabaseName(), kDeposito);
    return CamposDistintos(deposito, TablaActual->FieldDefs()) ? 1 : 0;
}

void TMarcoDatos::PreparaDeposito()
{
    if (!TablaActual || !TablaActual->Active()) return;
    if (!deposito_) {
        deposito_ = std::make_unique<plat::Tabla>();
        TablaDeposito = deposito_.get();
    }
    plat::Tabla &d = *deposito_;
    d.Close();
    OlvidaDeposito();
    // In the folder of the table the rows come from (the working tables').
    d.SetDatabaseName(TablaActual->DatabaseName());
    d.SetTableName(kDeposito);
    if (!plat::ExisteTabla(d.DatabaseName(), kDeposito) || DepositoDistinto()) {
        std::vector<plat::DefCampo> campos = TablaActual->FieldDefs();
        plat::CreaTabla(d.DatabaseName(), kDeposito, campos);
    } else {
        plat::VaciaTabla(d.DatabaseName(), kDeposito);
    }
    d.Open();
}

void TMarcoDatos::CopiaCampos(plat::Tabla &origen, plat::Tabla &destino)
{
    ::CopiaCampos(origen, destino);
}

bool TMarcoDatos::RegistraFila(plat::Tabla &t)
{
    return ::RegistraFila(t);
}
