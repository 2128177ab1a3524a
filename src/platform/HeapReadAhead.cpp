#include "platform/HeapReadAhead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Below the allocator's threshold for a mapping of its own, so each block comes
// from the heap.
constexpr std::size_t kBlock = 64 * 1024;

// The most the allocator raises its threshold to, on a 64-bit system.
constexpr std::size_t kThresholdMax = std::size_t{32} << 20;

std::uintptr_t pageSize() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

HeapReadAhead::HeapReadAhead(std::size_t bytes, Grown grown) {
#ifdef MADV_POPULATE_WRITE
  if (grown == Grown::AsOneBlock)
    growAsOneBlock(bytes);
  else
    growInSmallBlocks(bytes);
#else
  (void)bytes;
  (void)grown;
#endif
}

HeapReadAhead::~HeapReadAhead() { std::free(m_fence); }

void HeapReadAhead::growInSmallBlocks(std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (std::size_t n = 0; n <= bytes; n += kBlock) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
  }
  if (blocks.empty()) return;
  m_fence = blocks.back();
  blocks.pop_back();

  // Blocks that follow each other but for the allocator's few bytes between
  // them make one range: the pages between are heap too.
  std::sort(blocks.begin(), blocks.end());
  const std::uintptr_t page = pageSize();
  std::uintptr_t first = 0, last = 0;
  const auto addRange = [&] {
    const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
    const std::uintptr_t end = last & ~(page - 1);
    if (end > begin) m_ranges.push_back({reinterpret_cast<char*>(begin), end - begin});
  };
  for (void* block : blocks) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    if (last != 0 && at - last >= page) {
      addRange();
      last = 0;
    }
    if (last == 0) first = at;
    last = at + kBlock;
  }
  if (last != 0) addRange();

  // Faulted in while still ours; a range the kernel refuses is faulted in
  // page by page as it is reached.
  for (const Range& range : m_ranges) ::madvise(range.begin, range.length, MADV_POPULATE_WRITE);
  for (void* block : blocks) std::free(block);
#else
  (void)bytes;
#endif
}

void HeapReadAhead::growAsOneBlock(std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t page = pageSize();
  if (bytes == 0 || bytes + page > kThresholdMax) return;
  // Mapped on its own (unless the threshold is over it already) and given
  // back; the write keeps the pair from being left out as doing nothing.
  void* mapped = std::malloc(bytes + page);
  if (!mapped) return;
  *static_cast<volatile char*>(mapped) = 0;
  std::free(mapped);

  void* block = std::malloc(bytes);
  if (!block) return;
  m_fence = std::malloc(kBlock);
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t begin = (at + page - 1) & ~(page - 1);
  const std::uintptr_t end = (at + bytes) & ~(page - 1);
  if (end > begin) {
    m_ranges.push_back({reinterpret_cast<char*>(begin), end - begin});
    ::madvise(m_ranges.back().begin, m_ranges.back().length, MADV_POPULATE_WRITE);
  }
  std::free(block);
#else
  (void)bytes;
#endif
}
