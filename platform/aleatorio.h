#pragma once
// The one random generator of the program. Our own small generator (not the
// standard distributions, whose results differ between libraries), so that a
// seed gives the same timetable on every machine.

#include <cstdint>

namespace plat {

class GeneradorAleatorio {
public:
    explicit GeneradorAleatorio(std::uint64_t semilla = 1) { Siembra(semilla); }
    void Siembra(std::uint64_t semilla) { estado_ = semilla; }
    std::uint32_t Siguiente()
    {
        // splitmix64
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // 0 <= result < n; 0 when n <= 0.
    int Entero(int n)
    {
        if (n <= 0)
            return 0;
        return static_cast<int>((static_cast<std::uint64_t>(Siguiente()) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // 0 <= result < 1.
    double Real() { return Siguiente() * (1.0 / 4294967296.0); }

private:
    std::uint64_t estado_ = 1;
};

// The program's generator: seeded from the clock when a run starts in the
// program, from a fixed seed in tests and benchmarks.
GeneradorAleatorio &Azar();

} // namespace plat
