#include "core/deposito.h"

#include "core/departamentos.h"
#include "core/modelo.h"
#include "core/modulo.h"
#include "core/modulo_textos.h"
#include "core/principal.h"
#include "core/tablas_datos.h"
#include "platform/dbf/tabla.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace {

// The lowest free slot of an array below its capacity; -1 when none is.
template <class Rec> int PrimerLibre(const Rec *lista, int capacidad)
{
    for (int i = 0; lista && i < capacidad; ++i)
        if (lista[i].ID == IdVacio) return i;
    return -1;
}

// The rows a paste writes itself: the new-row handlers fill no defaults
// and the row-change handlers stay still.
class Llenando
{
public:
    Llenando() : antes_(DataMod->ActualizandoTablas) { DataMod->ActualizandoTablas = 1; }
    ~Llenando() { DataMod->ActualizandoTablas = antes_; }
    Llenando(const Llenando &) = delete;
    Llenando &operator=(const Llenando &) = delete;

private:
    int antes_;
};

// What the entries and pools in the depot held in memory when they went in,
// by the slot their rows name.
std::map<int, AsigRec> gEntradas;
std::map<int, AsigProfRec> gPools;

bool EsEntrada(const plat::Tabla &t)
{
    return DataMod && (&t == &DataMod->TablaAsig || &t == &DataMod->TablaAsigEstruct);
}

// The parts of an entry's record that no column of its row keeps, taken
// from what the record held when the line went into the depot, when the row
// just read into `r` came from that line (a copy of it under another teacher
// or group, as Replicar makes, included).
void VuelveEntrada(AsigRec &r, int origen)
{
    const auto e = gEntradas.find(origen);
    if (e == gEntradas.end()) return;
    const AsigRec &antes = e->second;
    auto igual = [](const auto &a, const auto &b) { return std::memcmp(a, b, sizeof a) == 0; };
    if (!igual(antes.ASIG, r.ASIG) || !igual(antes.AULA, r.AULA) || !igual(antes.ACTIV, r.ACTIV) ||
        !igual(antes.SESI, r.SESI) || !igual(antes.SESICON, r.SESICON))
        return;
    std::memcpy(r.PREF, antes.PREF, sizeof r.PREF);
    std::memcpy(r.CUAD, antes.CUAD, sizeof r.CUAD);
    ConservaBlancos(r, antes.TIPO, antes.EDIFICIO);
    r.MarcaFlexVersionD = antes.MarcaFlexVersionD;
    r.Libre103 = antes.Libre103;
    r.Libre161 = antes.Libre161;
    r.Libre167 = antes.Libre167;
}

} // namespace

bool CamposDistintos(const std::vector<plat::DefCampo> &a, const std::vector<plat::DefCampo> &b)
{
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].tipo != b[i].tipo) return true;
        if (a[i].tipo == plat::TipoCampo::Texto && a[i].ancho != b[i].ancho) return true;
    }
    return false;
}

void CopiaCampos(plat::Tabla &origen, plat::Tabla &destino)
{
    const int n = std::min(origen.FieldCount(), destino.FieldCount());
    for (int i = 0; i < n; ++i)
        destino.Fields(i).SetValue(origen.Fields(i).Value());
}

bool RegistraFila(plat::Tabla &t)
{
    int slot = -1, capacidad = 0;
    std::function<void(int)> lee;
    if (&t == &DataMod->TablaNomAsg) {
        capacidad = MaxNomAsg;
        slot = PrimerLibre(ListaNomAsg, MaxNomAsg);
        lee = [](int s) { ::LeeLineaNomAsg(s); };
    } else if (&t == &DataMod->TablaAsig || &t == &DataMod->TablaAsigEstruct) {
        capacidad = MaxAsig;
        slot = PrimerLibre(ListaAsig, MaxAsig);
        // The row reader keeps a slot's conditions: a slot taken again
        // starts with none of its former entry's, but with the row's.
        lee = [&t, origen = IdDeFila(t)](int s) {
            AsigRec &r = ListaAsig[s];
            VaciaEntrada(r);
            LeeCondicionesFila(t, r.PREF, r.CUAD);
            ::LeeLineaAsig(t, s);
            VuelveEntrada(r, origen);
        };
    } else if (&t == &DataMod->TablaAsigProf) {
        capacidad = MaxAsigProf;
        slot = PrimerLibre(ListaAsigProf, MaxAsigProf);
        lee = [origen = IdDeFila(t)](int s) {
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
            // The groups the solution gave its teachers come back with it.
            if (const auto antes = gPools.find(origen); antes != gPools.end()) {
                AsigProfRec mismo = antes->second;
                mismo.ID = s;
                ConservaCuentas(p, mismo);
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

void Deposita(plat::Tabla &t, plat::Tabla &d)
{
    d.Append();
    CopiaCampos(t, d);
    const int id = IdDeFila(t);
    if (EsEntrada(t) && ListaAsig && id >= 0 && id < MaxAsig && ListaAsig[id].ID == id) {
        const AsigRec &r = ListaAsig[id];
        EscribeCondicionesFila(d, r.PREF, r.CUAD);
        gEntradas[id] = r;
    } else if (DataMod && &t == &DataMod->TablaAsigProf && ListaAsigProf && id >= 0 && id < MaxAsigProf &&
               ListaAsigProf[id].ID == id) {
        gPools[id] = ListaAsigProf[id];
    }
    d.Post();
}

void OlvidaDeposito()
{
    gEntradas.clear();
    gPools.clear();
}

int PegaDeposito(plat::Tabla &d, plat::Tabla &t, bool todas)
{
    const QString n = t.IsEmpty() ? QString() : t.FieldByName(QStringLiteral("N")).AsString();
    int pegadas = 0;
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName(QStringLiteral("N")).SetAsString(n);
        d.Post();
        {
            Llenando llenando;
            t.Insert();
            CopiaCampos(d, t);
            if (!RegistraFila(t)) break;
            t.Post();
        }
        ++pegadas;
        if (!todas) break;
    }
    return pegadas;
}
