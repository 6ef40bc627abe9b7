#pragma once

// Random bytes from the kernel. There is no fallback: a key, nonce or identifier made without the
// kernel's source could repeat, so a failure ends the program.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnwick::secure {

// Fills `out` completely; on failure prints "OS random source: ..." and aborts.
void os_random(std::span<std::uint8_t> out) noexcept;

// Wipes with single-byte volatile stores, which the optimiser may not drop.
void volatile_wipe(void* p, std::size_t n) noexcept;

}  // namespace tarnwick::secure
