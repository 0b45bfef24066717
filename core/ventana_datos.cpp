#include "core/ventana_datos.h"

QString OrdenAsig = QStringLiteral("ASIG");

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
