#include "platform/HeapReadAhead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Whether the system's headers know the request to fault a range in (the
// kernel may still refuse it: then nothing is faulted in ahead).
#ifdef MADV_POPULATE_WRITE
constexpr bool kHeadersKnowFaultIn = true;
#else
constexpr bool kHeadersKnowFaultIn = false;
#endif

// Below the allocator's threshold for a mapping of its own, so each block comes
// from the heap.
constexpr std::size_t kBlock = 64 * 1024;

// The most the allocator raises its threshold to, on a 64-bit system.
constexpr std::size_t kThresholdMax = std::size_t{32} << 20;

std::uintptr_t pageSize() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

HeapReadAhead::HeapReadAhead(std::size_t bytes, Grown grown) {
  if (!kHeadersKnowFaultIn) return;
  if (grown == Grown::AsOneBlock)
    growAsOneBlock(bytes);
  else
    growInSmallBlocks(bytes);
  // Faulted in while still ours; a range the kernel refuses is faulted in
  // page by page as it is reached.
#ifdef MADV_POPULATE_WRITE
  for (const Range& range : m_ranges) ::madvise(range.begin, range.length, MADV_POPULATE_WRITE);
#endif
  for (void* block : m_grown) std::free(block);
  m_grown.clear();
}

HeapReadAhead::~HeapReadAhead() { std::free(m_fence); }

// The whole pages within [from, to).
void HeapReadAhead::addRange(std::uintptr_t from, std::uintptr_t to) {
  const std::uintptr_t page = pageSize();
  const std::uintptr_t begin = (from + page - 1) & ~(page - 1);
  const std::uintptr_t end = to & ~(page - 1);
  if (end > begin) m_ranges.push_back({reinterpret_cast<char*>(begin), end - begin});
}

void HeapReadAhead::growInSmallBlocks(std::size_t bytes) {
  m_grown.reserve(bytes / kBlock + 1);
  for (std::size_t n = 0; n <= bytes; n += kBlock) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    m_grown.push_back(block);
  }
  if (m_grown.empty()) return;
  m_fence = m_grown.back();
  m_grown.pop_back();

  // Blocks that follow each other but for the allocator's few bytes between
  // them make one range: the pages between are heap too.
  std::sort(m_grown.begin(), m_grown.end());
  const std::uintptr_t page = pageSize();
  std::uintptr_t first = 0, last = 0;
  for (void* block : m_grown) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    if (last != 0 && at - last >= page) {
      addRange(first, last);
      last = 0;
    }
    if (last == 0) first = at;
    last = at + kBlock;
  }
  if (last != 0) addRange(first, last);
}

void HeapReadAhead::growAsOneBlock(std::size_t bytes) {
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
  m_grown.push_back(block);
  m_fence = std::malloc(kBlock);
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  addRange(at, at + bytes);
}
