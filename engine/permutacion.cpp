#include "engine/permutacion.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kMaxValores = 20;
}

std::uint32_t Factorial(int n)
{
    std::uint32_t r = 1;
    for (int m = n; m >= 2; --m)
        r *= std::uint32_t(m);
    return r;
}

void Permutacion(int n, std::uint32_t indice, std::uint8_t *salida)
{
    if (!salida || n < 1) return;
    if (n == 1) {
        salida[0] = 0;
        return;
    }
    if (n == 2) {
        salida[0] = indice == 0 ? 0 : 1;
        salida[1] = indice == 0 ? 1 : 0;
        return;
    }
    n = std::min(n, kMaxValores);
    // Positions and values count from 1 here; room for all 20 values (the
    // level of a flexible connection holds up to 20 entries).
    std::uint8_t pos[kMaxValores + 1];
    std::uint8_t quedan[kMaxValores + 2];
    std::fill(std::begin(pos), std::end(pos), 255);
    std::fill(std::begin(quedan), std::end(quedan), 255);
    for (int v = 1; v <= n; ++v)
        quedan[v] = std::uint8_t(v);
    for (int i = n; i >= 1; --i) {
        if (i == 2) {
            const std::uint8_t menor = std::min(quedan[1], quedan[2]), mayor = std::max(quedan[1], quedan[2]);
            pos[2] = indice % 2 == 0 ? menor : mayor;
            pos[1] = indice % 2 == 0 ? mayor : menor;
            break;
        }
        const std::uint32_t f = Factorial(i - 1);
        // i values are left: a choice past them (an index beyond n!) takes the last.
        const int q = int(std::min<std::uint32_t>(indice / f, std::uint32_t(i - 1))) + 1;
        pos[i] = quedan[q];
        for (int j = q; j <= kMaxValores; ++j)
            quedan[j] = quedan[j + 1];
        indice %= f;
    }
    for (int j = 0; j < n; ++j)
        salida[j] = std::uint8_t(pos[j + 1] - 1);
}
