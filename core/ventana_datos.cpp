#include "core/ventana_datos.h"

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
VentanaDatos gQuieta;
VentanaDatos *gVentana = nullptr;
} // namespace

VentanaDatos &VDatos()
{
    return gVentana ? *gVentana : gQuieta;
}

void FijaVentanaDatos(VentanaDatos *v)
{
    gVentana = v;
}
