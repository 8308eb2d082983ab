// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HeapHint.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace host {

void PrepareHeapForLargeLists() {
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  constexpr std::size_t kPad = std::size_t{128} << 20;  // address space; pages are used only when touched
  // Large blocks (the name lists, the journal's bytes) come from the heap
  // too, so the advice below covers them, and the heap grows in long steps.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(kPad));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kPad));
  // More than the heap has left: it takes its first long step now.
  void* probe = std::malloc(std::size_t{1} << 20);
  if (!probe) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(probe) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
  // Only when the probe lies in the heap's break area: then [from, to) is
  // free heap of ours. Failure only means small pages, as before.
  if (to > from && to - from <= 2 * kPad) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(probe);
}

}  // namespace host
