// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hint for short processes that build large lists (a command-line batch of
// 100,000 names): the memory the heap hands out is backed by large pages
// where the system allows it, so filling it costs a few hundred page faults
// instead of tens of thousands. Changes nothing the program can observe
// beyond speed; does nothing where large pages are not offered.
namespace host {

void PrepareHeapForLargeLists();

}  // namespace host
