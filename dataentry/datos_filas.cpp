// Row changes of the subject names, teachers, groups and rooms: an edited
// row is copied into its slot of the array at once, and a changed
// abbreviation reaches the entries and pools that name it (and, for a
// teacher, the groups it tutors and the department lines); on the teacher,
// group and room tabs the structure grid follows the master's current row,
// numbered from 1, and the side of the tab follows it too.

#include "dataentry/datos.h"

#include "core/modelo.h"
#include "core/modulo.h"
#include "core/tablas_datos.h"
#include "core/ventana_datos.h"
#include "engine/claves.h"
#include "ui/editorcampo.h"
#include "ui/combobusqueda.h"
#include "ui/navegador.h"
#include "ui/paginas.h"
#include "ui/principal.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

int UltimoRegProf = -1, UltimoRegGrup = -1, UltimoRegAula = -1;

namespace {

// The gates every handler stops at: rows written in bulk, the checks
// walking the tables, a new row being filled.
bool Cerrado()
{
    return !DataMod || DataMod->ActualizandoTablas != 0 || DataMod->Comprobando != 0 || DataMod->IdNuevo >= 0;
}

int Id(plat::Tabla &t)
{
    return t.Active() && !t.IsEmpty() ? IdDeFila(t) : -1;
}

// Copies an abbreviation into a fixed-width field; true when it changed.
template <std::size_t N> bool Copia(char (&destino)[N], const char (&abrev)[11])
{
    if (std::strncmp(destino, abrev, std::min<std::size_t>(N, 11)) == 0) return false;
    std::memset(destino, 0, N);
    std::memcpy(destino, abrev, std::min<std::size_t>(N - 1, strnlen(abrev, 11)));
    return true;
}

} // namespace

void TMarcoDatos::DataSourceNomAsgDataChange(Guardada guardada)
{
    if (Cerrado()) return;
    plat::Tabla &t = DataMod->TablaNomAsg;
    if (!t.Active()) return;
    if (t.State() == plat::EstadoTabla::Insercion) {
        MuestraPanelColorNomAsg();
        return;
    }
    const int id = Id(t);
    if (ALeer(t, guardada)) {
        if (Cambia(t, guardada)) {
            DatosModificados = 1;
            CambiosEnDatos = 1;
        }
        LeeLineaNomAsg(id);
    }
    if (id >= 0 && id < MaxNomAsg && ListaNomAsg[id].ID == id) {
        const NomAsgRec &n = ListaNomAsg[id];
        bool entradas = false, pools = false;
        for (int i = 0; i < std::min(NAsig, MaxAsig); ++i)
            if (ListaAsig[i].ID != IdVacio && ListaAsig[i].IdNomAsg == id) entradas |= Copia(ListaAsig[i].ASIG, n.ABREV);
        if (entradas) LlenaTablaAsig();
        for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i)
            if (ListaAsigProf[i].ID != IdVacio && ListaAsigProf[i].IdNomAsg == id)
                pools |= Copia(ListaAsigProf[i].ASIG, n.ABREV);
        if (pools) {
            LlenaTablaAsigProf();
            AsignaClav();
            SalvaAsigDepart();
        }
    }
    // The names read back while another tab is in front (a reload before a
    // run, a block of groups) leave that tab's side panel where it is.
    if (PageControl->PaginaActiva() == TabNomAsg) MuestraPanelColorNomAsg();
}

void TMarcoDatos::DataSourceProfDataChange()
{
    DataChangeRecurso(1);
}

void TMarcoDatos::DataSourceGrupDataChange()
{
    DataChangeRecurso(2);
}

void TMarcoDatos::DataSourceAulaDataChange()
{
    DataChangeRecurso(3);
}

void TMarcoDatos::SigueAbreviatura(int tipo, int id, const std::string &anterior)
{
    ProfRec *lista = tipo == 1 ? ListaProf : tipo == 2 ? ListaGrup : ListaAula;
    if (!lista || id < 0 || id >= CapacidadTabla(lista)) return;
    plat::Tabla *detalle = TablaActual;
    const char(&nuevo)[11] = lista[id].ABREV;
    // What named the record is found by the abbreviation it had as well as
    // by its slot: the slots the entries and pools hold are resolved from
    // their texts whenever the keys are assigned, and a table read back
    // whole before this runs (a block dialog's OK) leaves the entries that
    // still name the old abbreviation naming no record.
    auto nombraba = [&anterior](const char *texto, std::size_t ancho) {
        return !anterior.empty() && std::string_view(texto, strnlen(texto, ancho)) == anterior;
    };
    bool entradas = false, pools = false;
    for (int i = 0; i < std::min(NAsig, MaxAsig); ++i) {
        AsigRec &e = ListaAsig[i];
        if (e.ID == IdVacio) continue;
        if (tipo == 1 && (e.IdProf == id || nombraba(e.PROF, sizeof e.PROF)))
            entradas |= Copia(e.PROF, nuevo);
        if (tipo == 2 && (e.IdGrup == id || nombraba(e.GRUP, sizeof e.GRUP)))
            entradas |= Copia(e.GRUP, nuevo);
        // A room is named by its abbreviation in any of the five room
        // columns: every one that names it follows.
        if (tipo == 3 && e.IdAula == id) entradas |= Copia(e.AULA[0], nuevo);
        if (tipo == 3)
            for (auto &aula : e.AULA)
                if (nombraba(aula, sizeof aula)) entradas |= Copia(aula, nuevo);
    }
    if (entradas) {
        const bool abierta = detalle && detalle->Active();
        LlenaTablaAsig();
        if (abierta && detalle && !detalle->Active()) {
            detalle->Open();
            FiltraEstructura(tipo);
        }
    }
    if (tipo == 1) {
        for (int i = 0; i < std::min(NAsigProf, MaxAsigProf); ++i) {
            AsigProfRec &p = ListaAsigProf[i];
            if (p.ID == IdVacio) continue;
            for (int k = 0; k < 10; ++k)
                if (p.IdPR[k] == id || nombraba(p.PR[k], sizeof p.PR[k])) {
                    pools |= Copia(p.PR[k], nuevo);
                    p.IdPR[k] = id;
                }
        }
        // A group names its tutor, and a department line the teachers who
        // share it, by abbreviation too.
        bool tutores = false, lineas = false;
        for (int g = 0; g < std::min(NGrup, MaxGrup); ++g)
            if (ListaGrup[g].ID == g && nombraba(ListaGrup[g].TUTOR, sizeof ListaGrup[g].TUTOR))
                tutores |= Copia(ListaGrup[g].TUTOR, nuevo);
        for (int i = 0; ListaAsigDepart && i < std::min(NAsigDepart, MaxAsigDepart); ++i) {
            AsigDepartRec &d = ListaAsigDepart[i];
            if (d.ID == IdVacio) continue;
            for (int k = 0; k < 10; ++k)
                if (d.IdPR[k] == id || nombraba(d.PR[k], sizeof d.PR[k])) {
                    lineas |= Copia(d.PR[k], nuevo);
                    d.IdPR[k] = id;
                }
        }
        if (tutores) LlenaTablaGrup();
        if (pools) LlenaTablaAsigProf();
        if (pools || lineas) SalvaAsigDepart();
    }
    // The names changed: every entry's keys are resolved from them again.
    if (entradas || pools) {
        ClavesPendientes = 1;
        AsignaClav();
    }
}

void TMarcoDatos::DataChangeRecurso(int tipo)
{
    ProfRec *lista = tipo == 1 ? ListaProf : tipo == 2 ? ListaGrup : ListaAula;
    plat::Tabla *maestra = tipo == 1 ? &DataMod->TablaProf : tipo == 2 ? &DataMod->TablaGrup : &DataMod->TablaAula;
    // The tab in front is this master's: its edit boxes write the rows. A
    // master read back whole by LeeTablas stands there only for the read.
    if (!lista || TablaMaestra != maestra || releyendo_) return;
    if (Cerrado()) return;
    plat::Tabla &m = *maestra;
    if (!m.Active()) return;
    const int id = Id(m);
    if (m.State() == plat::EstadoTabla::Insercion) return;

    // The entries of the current row, numbered from 1 in the grid's order.
    FiltraEstructura(tipo);
    plat::Tabla *detalle = TablaActual;
    if (detalle && detalle->Active() && !detalle->IsEmpty()) {
        detalle->DisableControls();
        int n = 0;
        for (detalle->First(); !detalle->Eof(); detalle->Next()) {
            detalle->Edit();
            detalle->FieldByName(QStringLiteral("N")).SetAsInteger(++n);
            detalle->Post();
        }
        detalle->First();
        detalle->EnableControls();
    }
    if (DataMod->Sincronizando == 1) return;

    const QString abrev = m.IsEmpty() ? QString() : m.FieldByName(QStringLiteral("ABREV")).AsString();
    // The active solution window follows, when the main window asks for it.
    if (!(tipo != 2 && abrev == QLatin1String("*")))
        if (Principal *p = PrincipalInstalada()) p->Sincroniza();

    AsignaClav();

    if (m.Modified() && id >= 0 && id < CapacidadTabla(lista)) {
        DataMod->ActualizandoTablas = 1;
        DatosModificados = 1;
        CambiosEnDatos = 1;
        // A room is named by its abbreviation in any of the five room
        // columns: every one that names it follows the new one.
        const std::string anterior(lista[id].ABREV, strnlen(lista[id].ABREV, sizeof lista[id].ABREV));
        if (tipo == 1) LeeLineaProf(id);
        else if (tipo == 2) LeeLineaGrup(id);
        else LeeLineaAula(id);
        SigueAbreviatura(tipo, id, anterior);
        DataMod->ActualizandoTablas = 0;
        RenumeraN();
        // The side panel names the record by the abbreviation it has now.
        if (anterior != std::string_view(lista[id].ABREV, strnlen(lista[id].ABREV, sizeof lista[id].ABREV)))
            ActualizaPanelPref();
    }

    int &ultimo = tipo == 1 ? UltimoRegProf : tipo == 2 ? UltimoRegGrup : UltimoRegAula;
    if (m.RecNo() == ultimo) return;
    ultimo = m.RecNo();
    if (tipo != 2) {
        // The undetermined row "*" holds no teacher or room of its own.
        const bool pseudo = abrev == QLatin1String("*");
        std::vector<QWidget *> cajas;
        if (tipo == 1)
            cajas = {wwDBEditAbrevProf, wwDBEditNumProf,  wwDBEditNomProf,
                     wwDBEditMaxHProf,  wwDBEditMinHProf, static_cast<QWidget *>(wwDBLookupDepartProf)};
        else
            cajas = {wwDBEditAbrevAula, wwDBEditNumAula, wwDBEditNomAula, wwDBEditMaxAAula, wwDBEditEdif};
        for (QWidget *w : cajas)
            w->setEnabled(!pseudo && !(w == wwDBEditAbrevProf && NoNuevosNombres));
    }
    DBGridAsigEstructExit();
    ActualizaPanelPref();
    if (tipo == 1) MuestraAsigProfDeProf();
    Navegador *nav = tipo == 1 ? wwDBNavigator1 : tipo == 2 ? wwDBNavigator2 : wwDBNavigator3;
    nav->update();
}
