#include "vault/derivation_memory.hpp"

#include <sys/mman.h>

namespace tarnwick::vault::crypto {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t whole_pages(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

int map_derivation_memory(std::uint8_t** memory, std::size_t bytes) {
  *memory = nullptr;
  const std::size_t size = whole_pages(bytes);
  if (size < bytes || size + kHugePage < size) return -1;
  // One huge page more than needed, then the unaligned ends are given back, so what is left
  // starts on a huge page and can be unmapped knowing only its size.
  void* p =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return -1;
  auto* base = static_cast<std::uint8_t*>(p);
  const std::size_t head =
      (kHugePage - reinterpret_cast<std::uintptr_t>(base) % kHugePage) % kHugePage;
  if (head != 0) ::munmap(base, head);
  ::munmap(base + head + size, kHugePage - head);  // never empty: head is under a huge page
  // Only a hint: without transparent huge pages the block is mapped in small pages.
  (void)::madvise(base + head, size, MADV_HUGEPAGE);
  *memory = base + head;
  return 0;
}

void unmap_derivation_memory(std::uint8_t* memory, std::size_t bytes) {
  if (memory != nullptr) ::munmap(memory, whole_pages(bytes));
}

}  // namespace tarnwick::vault::crypto
