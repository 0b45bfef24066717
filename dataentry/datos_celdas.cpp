// The cell-changed handlers of the entry and pool grids: as the user moves
// from cell to cell, the row in front is tidied. A subject left as the new
// row's placeholder "." becomes "-" once the row was typed into (an entry
// without a subject, which the checks point at); an entry with hours and no
// sessions gets the default sessions of its hours; the preference editor
// follows the entry.

#include "dataentry/datos.h"

#include "core/horas.h"
#include "core/modulo.h"
#include "platform/codepage.h"
#include "ui/rejilladatos.h"

#include <string>

namespace {

// The row in front, when there is one to tidy (an empty cursor has none:
// editing it would append a row). A new row nothing was typed into is left
// as its new-row handler made it, placeholder and all: touched, it would be
// posted as a line the user never wrote; untouched, leaving it drops it.
bool HayFila(plat::Tabla &t)
{
    if (!t.Active()) return false;
    if (t.State() == plat::EstadoTabla::Insercion) return t.Modified();
    return !t.IsEmpty();
}

QString Texto(plat::Tabla &t, const char *campo)
{
    plat::Campo *c = t.FindField(QLatin1String(campo));
    return c ? c->AsString() : QString();
}

void Pon(plat::Tabla &t, const char *campo, const QString &valor)
{
    t.Edit();
    t.FieldByName(QLatin1String(campo)).SetAsString(valor);
}

// Steps common to the entry grids: the placeholder subject, or the default
// sessions. Failures of the cursor (a disk that refuses the write) leave the
// row as it was; the grid reports them when the row is posted.
void OrdenaFilaEntrada(plat::Tabla &t)
{
    try {
        if (Texto(t, "ASIG") == QLatin1String(".")) {
            Pon(t, "ASIG", QStringLiteral("-"));
            return;
        }
        const QString horas = Texto(t, "NHORAS");
        if (!horas.trimmed().isEmpty() && Texto(t, "SESI").trimmed().isEmpty()) {
            const QString sesiones = TMarcoDatos::SesionesPorDefecto(horas);
            if (!sesiones.isEmpty()) Pon(t, "SESI", sesiones);
        }
    } catch (const plat::ErrorTabla &) {
    } catch (const plat::Aborta &) {
    }
}

} // namespace

QString TMarcoDatos::SesionesPorDefecto(const QString &horas)
{
    const std::string ansi = plat::AAnsi(horas);
    const int n = CuentaMediasHoras(ansi.c_str());
    const QChar media(0x00BD);
    QString r;
    if (n >= 1 && n <= 28) {
        r.fill(QLatin1Char('1'), n / 2);
        // The half joins the last session; a lone half hour is written as
        // the sessions texts read it, after a zero.
        if (n == 1) r = QStringLiteral("0");
        if (n % 2) r += media;
    } else if (n >= 29 && n <= 56) {
        r.fill(QLatin1Char('2'), n / 4);
        const int resto = n % 4;
        if (resto >= 2) r += QLatin1Char('1');
        if (resto % 2) r += media;
    }
    return r;
}

void TMarcoDatos::DBGridAsigCellChanged()
{
    if (!DataMod || DataMod->ActualizandoTablas) return;
    plat::Tabla &asig = DataMod->TablaAsig;
    // Only while the grid is the one in front: the commit of a teacher's,
    // group's or room's tab moves the entries under it too, and the side
    // panel stays on the row the user chose there.
    if (TablaActual == &asig && GridActual == DBGridAsig) {
        ActualizaPanelPref();
        if (HayFila(asig)) OrdenaFilaEntrada(asig);
    }
    // A row inserted next takes its number after the one in front.
    if (TablaActual && TablaActual->Active() && !TablaActual->IsEmpty())
        if (plat::Campo *n = TablaActual->FindField(QStringLiteral("N")))
            DataMod->NSiguiente = n->AsInteger();
}

void TMarcoDatos::DBGridAsigEstructCellChanged()
{
    if (!DataMod || DataMod->ActualizandoTablas) return;
    plat::Tabla &estruct = DataMod->TablaAsigEstruct;
    if (TablaActual != &estruct) return;
    ActualizaPanelPref();
    if (HayFila(estruct)) OrdenaFilaEntrada(estruct);
}

void TMarcoDatos::DBGridAsigDeProfCellChanged()
{
    if (!DataMod || DataMod->ActualizandoTablas) return;
    plat::Tabla &pools = DataMod->TablaAsigProf;
    if (TablaActual != &pools || !HayFila(pools)) return;
    if (Texto(pools, "ASIG") != QLatin1String(".")) return;
    try {
        Pon(pools, "ASIG", QStringLiteral("-"));
        pools.Post();
    } catch (const plat::ErrorTabla &) {
    } catch (const plat::Aborta &) {
    }
}

void TMarcoDatos::DBGridAsigDepartCellChanged()
{
    if (!DataMod || DataMod->ActualizandoTablas || DataMod->Comprobando) return;
    plat::Tabla &lineas = DataMod->TablaAsigDepart;
    if (TablaActual != &lineas || !HayFila(lineas)) return;
    // A row just inserted is left alone until it is typed into: its new-row
    // handler fills it after the grid has moved onto it.
    if (lineas.Modified()) TotalesDepart();
    const int antes = DataMod->ActualizandoTablas;
    DataMod->ActualizandoTablas = 1;
    int id = -1;
    try {
        if (Texto(lineas, "ASIG") == QLatin1String(".")) {
            Pon(lineas, "ASIG", QStringLiteral("-"));
            lineas.Post();
        }
        const QString horas = Texto(lineas, "NHORAS");
        if (!horas.trimmed().isEmpty() && Texto(lineas, "SESI").trimmed().isEmpty()) {
            const QString sesiones = SesionesPorDefecto(horas);
            if (!sesiones.isEmpty()) {
                Pon(lineas, "SESI", sesiones);
                lineas.Post();
                id = lineas.FieldByName(QStringLiteral("ID")).AsInteger();
                lineas.Edit();
            }
        }
    } catch (const plat::ErrorTabla &) {
    } catch (const plat::Aborta &) {
    }
    DataMod->ActualizandoTablas = antes;
    // The line in memory follows the sessions written (the row-change
    // handler stayed quiet meanwhile).
    if (id >= 0) LeeFilaAsigDepart(id);
}

void TMarcoDatos::ConectaCeldas()
{
    // Whatever else follows the cell (the find dialog's caption) runs after
    // the row is tidied.
    auto encadena = [](RejillaDatos *g, std::function<void()> f) {
        auto previo = g->OnCellChanged;
        g->OnCellChanged = [previo, f = std::move(f)] {
            f();
            if (previo) previo();
        };
    };
    encadena(DBGridAsig, [this] { DBGridAsigCellChanged(); });
    for (RejillaDatos *g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
        encadena(g, [this] { DBGridAsigEstructCellChanged(); });
    encadena(DBGridAsigDeProf, [this] { DBGridAsigDeProfCellChanged(); });
}
