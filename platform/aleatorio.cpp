/*
 * Holds the one shared generator, seeded with 1 until Siembra reseeds it.
 */
#include "platform/aleatorio.h"

namespace plat {

GeneradorAleatorio &Azar()
{
    static GeneradorAleatorio g(1);
    return g;
}

} // namespace plat
