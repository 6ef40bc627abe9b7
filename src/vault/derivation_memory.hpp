#pragma once

// Where Argon2id's working memory comes from. A derivation at the vault's cost fills 64 MiB;
// in small pages that is 16,384 page faults for every unlock, and on machines where a first
// touch of a page is slow (tens of microseconds in some virtual machines) the faults hold up the
// program's other threads, the UI thread among them, and double the derivation's time. The block
// is mapped on its own, aligned to whole huge pages and marked for them, so the kernel can back
// it with 32 of them instead; where transparent huge pages are off nothing changes.

#include <cstddef>
#include <cstdint>

namespace tarnwick::vault::crypto {

// libargon2's allocation hooks. A refused mapping leaves `*memory` null, which libargon2 reports
// as a memory allocation error.
int map_derivation_memory(std::uint8_t** memory, std::size_t bytes);
void unmap_derivation_memory(std::uint8_t* memory, std::size_t bytes);

}  // namespace tarnwick::vault::crypto
