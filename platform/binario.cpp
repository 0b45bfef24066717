/*
 * Builds the reader's failure text from the first failed request, its position and the buffer
 * size.
 */
#include "platform/binario.h"

namespace plat {

QString LectorBinario::DescripcionFallo() const
{
    if (!fallo_)
        return {};
    return QStringLiteral("faltan datos: se piden %1 bytes en la posición %2 de %3")
        .arg(pedidos_)
        .arg(pos_)
        .arg(tamano_);
}

} // namespace plat
