// The line depot of the edit commands: a dBase table "Deposito.dbf" in the
// working tables' folder with the fields of the table its rows came from,
// remade by every cut, copy, suppress and replicate, read by paste and
// recover. It lives on disk between commands and across tabs, and a depot
// taken from one table is offered to another only when their fields agree
// (the subject entries and their structure view share one).
//
// Rows that come back into a table are registered at once: each takes the
// lowest free slot of its array, reset whole, and the row's own ID is
// rewritten to it, so that no two rows ever share a slot.

#include "dataentry/datos.h"

#include "core/departamentos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/modulo_textos.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "platform/dbf/basedatos.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

const QString kDeposito = QStringLiteral("Deposito.dbf");

// Two field lists agree when they have the same fields in number, type and,
// for texts, width (numbers keep their type's width).
bool Distintos(const std::vector<plat::DefCampo> &a, const std::vector<plat::DefCampo> &b)
{
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].tipo != b[i].tipo) return true;
        if (a[i].tipo == plat::TipoCampo::Texto && a[i].ancho != b[i].ancho) return true;
    }
    return false;
}

// The lowest free slot of an array below its capacity; -1 when none is.
template <class Rec> int PrimerLibre(const Rec *lista, int capacidad)
{
    for (int i = 0; lista && i < capacidad; ++i)
        if (lista[i].ID == IdVacio) return i;
    return -1;
}

} // namespace

int TMarcoDatos::DepositoDistinto()
{
    if (!TablaDeposito || !TablaActual || !TablaActual->Active()) return 0;
    std::vector<plat::DefCampo> deposito;
    if (TablaDeposito->Active())
        deposito = TablaDeposito->FieldDefs();
    else if (plat::ExisteTabla(TablaDeposito->DatabaseName(), kDeposito))
        deposito = plat::LeeCampos(TablaDeposito->DatabaseName(), kDeposito);
    return Distintos(deposito, TablaActual->FieldDefs()) ? 1 : 0;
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
    const int n = std::min(origen.FieldCount(), destino.FieldCount());
    for (int i = 0; i < n; ++i)
        destino.Fields(i).SetValue(origen.Fields(i).Value());
}

bool TMarcoDatos::RegistraFila(plat::Tabla &t)
{
    int slot = -1, capacidad = 0;
    std::function<void(int)> lee;
    if (&t == &DataMod->TablaNomAsg) {
        capacidad = MaxNomAsg;
        slot = PrimerLibre(ListaNomAsg, MaxNomAsg);
        lee = [this](int s) { LeeLineaNomAsg(s); };
    } else if (&t == &DataMod->TablaAsig || &t == &DataMod->TablaAsigEstruct) {
        capacidad = MaxAsig;
        slot = PrimerLibre(ListaAsig, MaxAsig);
        // The row reader keeps a slot's conditions: a slot taken again
        // starts with none of its former entry's.
        lee = [&t](int s) {
            VaciaEntrada(ListaAsig[s]);
            ::LeeLineaAsig(t, s);
        };
    } else if (&t == &DataMod->TablaAsigProf) {
        capacidad = MaxAsigProf;
        slot = PrimerLibre(ListaAsigProf, MaxAsigProf);
        lee = [](int s) {
            AsigProfRec &libre = ListaAsigProf[s];
            std::memset(&libre, 0, sizeof libre);
            libre.ID = libre.IdNomAsg = IdVacio;
            std::fill(std::begin(libre.IdPR), std::end(libre.IdPR), IdVacio);
            ::LeeLineaAsigProf(s);
            // A pool row not filled in yet is still the slot's.
            AsigProfRec &p = ListaAsigProf[s];
            if (p.ID == IdVacio) {
                p.ID = s;
                NAsigProf = std::max(NAsigProf, s + 1);
            }
        };
    } else if (&t == &DataMod->TablaAsigDepart) {
        capacidad = MaxAsigDepart;
        slot = PrimerLibre(ListaAsigDepart, MaxAsigDepart);
        lee = [&t](int s) { ::LeeFilaAsigDepart(t, s); };
    } else {
        // A table whose rows have no array here takes none back.
        t.Cancel();
        return false;
    }
    if (slot < 0) {
        t.Cancel();
        plat::Ui().Caja(MensajeF(txt::Otros::STablaLlena, {capacidad}), TituloAtencion,
                        plat::Icono::Exclamacion, plat::Botones::Ok);
        return false;
    }
    t.FieldByName(QStringLiteral("ID")).SetAsInteger(slot);
    lee(slot);
    return true;
}
