#pragma once
// Large blocks of zeroed memory for arrays that live as long as the model:
// taken from the system whole, with huge pages asked for where the kernel
// grants them on request. The model's fixed capacities run to tens of
// megabytes that every start writes: in pages of 4 KiB that is thousands of
// page faults, in pages of 2 MiB a few.

#include <cstddef>

namespace plat {

// `bytes` of zeroed memory aligned to 2 MiB; none when the system has none.
void *ReservaCeros(std::size_t bytes);
// Gives back a block of ReservaCeros, with the size it was asked for.
void LiberaCeros(void *bloque, std::size_t bytes);

} // namespace plat
