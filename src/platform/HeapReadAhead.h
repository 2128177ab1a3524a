#pragma once
#include <cstddef>
#include <vector>

// A program's first megabytes of heap are faulted in one page at a time as its
// objects are built, and on a virtual machine each first touch of a page costs
// about ten times what the kernel takes per page to fault in a whole range.
// So the program grows its heap at once by what its start is known to use, has
// the kernel fault that range in (reading and writing nothing), and gives it
// back to the allocator, which hands it out as the start goes on. The last
// block stays allocated until the object goes, so the freed range cannot join
// the heap's top and be handed back to the kernel. Peak memory does not rise
// as long as `bytes` is no more than the start uses. Where the kernel cannot
// fault a range in, the pages are faulted in as they are reached, as before.
class HeapReadAhead {
 public:
  explicit HeapReadAhead(std::size_t bytes);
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
  std::vector<Range> m_ranges;
  void* m_fence = nullptr;
};
