/*
 * Zeroed blocks are handed out rounded up to whole 2 MiB units and aligned to 2 MiB. On Linux they
 * come from an anonymous mapping that is trimmed and marked for huge pages; elsewhere they come
 * from aligned_alloc followed by memset. LiberaCeros recomputes the rounded size from the byte
 * count it is given, so it needs the same count that was reserved.
 */
#include "platform/memoria.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plat {

namespace {

constexpr std::size_t kPaginaGrande = std::size_t(2) << 20;

std::size_t Redondea(std::size_t bytes)
{
    // For example, 5 MiB becomes 6 MiB and 4 MiB stays 4 MiB; aligned_alloc also needs a size that
    // is a multiple of the alignment.
    return (bytes + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
}

} // namespace

void *ReservaCeros(std::size_t bytes)
{
    if (bytes == 0) return nullptr;
    const std::size_t tam = Redondea(bytes);
#if defined(__linux__)
    // Mapped with room to spare, then trimmed to a block that starts on a
    // huge page: fresh mappings read as zero bytes.
    void *m = mmap(nullptr, tam + kPaginaGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const auto inicio = reinterpret_cast<std::uintptr_t>(m);
    // The start is rounded up to the next 2 MiB boundary; the extra kPaginaGrande mapped above
    // guarantees that tam bytes still fit after it.
    const std::uintptr_t alineado = (inicio + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
    if (alineado > inicio) munmap(m, alineado - inicio);
    // The head and tail cut off add up to the one spare kPaginaGrande; when the mapping already
    // starts aligned, all of the spare sits at the tail.
    if (const std::size_t resto = kPaginaGrande - (alineado - inicio); resto > 0)
        munmap(reinterpret_cast<void *>(alineado + tam), resto);
    void *bloque = reinterpret_cast<void *>(alineado);
    // Only a hint: if huge pages are not granted, the block still works with ordinary pages.
    madvise(bloque, tam, MADV_HUGEPAGE);
    return bloque;
#else
    void *bloque = std::aligned_alloc(kPaginaGrande, tam);
    if (bloque) std::memset(bloque, 0, tam);
    return bloque;
#endif
}

void LiberaCeros(void *bloque, std::size_t bytes)
{
    if (!bloque) return;
#if defined(__linux__)
    // The length is recomputed from bytes, so a count different from the one reserved would unmap
    // a different range.
    munmap(bloque, Redondea(bytes));
#else
    (void)bytes;
    std::free(bloque);
#endif
}

} // namespace plat
