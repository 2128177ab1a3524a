#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A program's first megabytes of heap are faulted in one page at a time as its
// objects are built, and on a virtual machine each first touch of a page costs
// about ten times what the kernel takes per page to fault in a whole range.
// So the program grows its heap at once by what a step is known to use, has
// the kernel fault that range in (reading and writing nothing), and gives it
// back to the allocator, which hands it out as the step goes on. A last block
// stays allocated until the object goes, so the freed range does not join the
// heap's top and get handed back to the kernel. Peak memory does not rise as
// long as `bytes` is no more than the step uses. Where the kernel cannot fault
// a range in, the pages are faulted in as they are reached, as before.
class HeapReadAhead {
 public:
  enum class Grown {
    // In blocks under the allocator's threshold for mapping a block on its
    // own (128 KB at first), which leaves that threshold as it is.
    InSmallBlocks,
    // As one block, for one block of up to `bytes` that the program allocates
    // next (a window's backing store). The allocator maps a block at or over
    // its threshold on its own, and such a mapping is faulted in page by page,
    // so the threshold is first raised over `bytes`: once the allocator gives
    // back a mapped block larger than its threshold it raises the threshold to
    // that block's size, up to 32 MB, as it does by itself the first time a
    // program frees a large block. Over 32 MB nothing is done. Blocks a helper
    // thread allocates after this come from that thread's own heap, which keeps
    // them when they are let go.
    AsOneBlock,
  };

  explicit HeapReadAhead(std::size_t bytes, Grown grown = Grown::InSmallBlocks);
  ~HeapReadAhead();
  HeapReadAhead(const HeapReadAhead&) = delete;
  HeapReadAhead& operator=(const HeapReadAhead&) = delete;

  // The ranges faulted in, page-aligned.
  struct Range {
    char* begin;
    std::size_t length;
  };
  const std::vector<Range>& ranges() const { return m_ranges; }

 private:
  void growInSmallBlocks(std::size_t bytes);
  void growAsOneBlock(std::size_t bytes);
  void addRange(std::uintptr_t from, std::uintptr_t to);

  std::vector<Range> m_ranges;
  // The blocks grown, given back once their ranges are faulted in.
  std::vector<void*> m_grown;
  void* m_fence = nullptr;
};
