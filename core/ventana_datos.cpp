/*
 * Keeps the installed data-entry window and a registry of open editors. When no window is
 * installed, a do-nothing instance answers instead. Each EdicionAbierta adds itself to the
 * registry when it is constructed and removes itself when it is destroyed. The commit, refusal and
 * discard passes walk that registry in order of registration. The file also defines the sort
 * fields and the commit flags, with their starting values.
 */
#include "core/ventana_datos.h"

#include <algorithm>
#include <utility>
#include <vector>

// The subject names start sorted by ABREV and every other table by ASIG.
QString OrdenAsig = QStringLiteral("ASIG");
QString OrdenNomAsg = QStringLiteral("ABREV");
QString OrdenAsigProf = QStringLiteral("ASIG");
QString OrdenProf = QStringLiteral("ASIG");
QString OrdenGrup = QStringLiteral("ASIG");
QString OrdenAula = QStringLiteral("ASIG");
QString OrdenConex = QStringLiteral("ASIG");
QString OrdenDepart = QStringLiteral("ASIG");
int CambiosEnDatos = 0, CambiosEnPagina = 0;

namespace {
// The base class, whose virtuals all do nothing, answers whenever no window is installed.
VentanaDatos gQuieta;
VentanaDatos *gVentana = nullptr;
std::vector<EdicionAbierta *> gEdiciones;
} // namespace

VentanaDatos &VDatos()
{
    return gVentana ? *gVentana : gQuieta;
}

void FijaVentanaDatos(VentanaDatos *v)
{
    gVentana = v;
}

EdicionAbierta::EdicionAbierta(std::function<void(AvisoEdicion)> confirma, std::function<QString()> rechazo,
                               std::function<void()> descarta)
    : confirma_(std::move(confirma)), rechazo_(std::move(rechazo)), descarta_(std::move(descarta))
{
    gEdiciones.push_back(this);
}

EdicionAbierta::~EdicionAbierta()
{
    // Removes every occurrence of this editor, so a destroyed editor is never called again.
    gEdiciones.erase(std::remove(gEdiciones.begin(), gEdiciones.end(), this), gEdiciones.end());
}

QString RechazoEdiciones()
{
    // Editors are asked in order of registration; the first non-empty refusal is returned and the
    // rest are not asked.
    for (EdicionAbierta *e : gEdiciones)
        if (e->rechazo_)
            if (QString r = e->rechazo_(); !r.isEmpty()) return r;
    return {};
}

void DescartaEdiciones()
{
    // The loop walks a copy because a discard may destroy editors. Each editor is checked against
    // the live list before it is called.
    const std::vector<EdicionAbierta *> abiertas = gEdiciones;
    for (EdicionAbierta *e : abiertas)
        if (std::find(gEdiciones.begin(), gEdiciones.end(), e) != gEdiciones.end() && e->descarta_)
            e->descarta_();
}

void ConfirmaEdiciones(AvisoEdicion aviso)
{
    // The data-entry window's tab is committed before any other editor.
    VDatos().ConfirmaPagina();
    // A commit may close or open an editor: the ones open now, each while it
    // still is.
    const std::vector<EdicionAbierta *> abiertas = gEdiciones;
    for (EdicionAbierta *e : abiertas)
        if (std::find(gEdiciones.begin(), gEdiciones.end(), e) != gEdiciones.end() && e->confirma_)
            e->confirma_(aviso);
}
