// SPDX-License-Identifier: GPL-3.0-or-later
// The candidate storage filled the way a directory read fills it: 100,000
// names in arbitrary order, each inserted at its sorted place with its
// record, then iterated, re-sorted by size and emptied. The floor, measured
// in the same run, is a std::multimap of the same names with the same
// comparison (a balanced tree: what any ordered container pays at least).
// Prints the times and the ratio time(list) / time(floor) for each step.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/VrnStringsW_vlv.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Less {
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return VrnStringsWABC::CompareTexts(a, b, false) < 0;
  }
};

}  // namespace

int main() {
  constexpr int kCount = 100000;
  std::mt19937 rng(11);
  std::vector<std::u16string> names;
  names.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    const std::string s = "File " + std::to_string(rng() % 1000000) + "_" + std::to_string(i) + ".jpg";
    names.emplace_back(s.begin(), s.end());
  }

  auto t = Clock::now();
  std::multimap<std::u16string, std::unique_ptr<CandidateRecord>, Less> floor;
  for (const auto& n : names) floor.emplace(n, std::make_unique<CandidateRecord>(0));
  const double floorFill = Seconds(t);
  t = Clock::now();
  std::uint64_t sink = 0;
  for (const auto& [name, record] : floor) sink += name.size() + record->size;
  const double floorIterate = Seconds(t);

  VrnStringsW_vlv list;
  list.SetSorted(true);
  t = Clock::now();
  for (const auto& n : names) {
    auto r = std::make_unique<CandidateRecord>(0);
    r->size = rng();
    list.AddRecord(n, std::move(r));
  }
  const double fill = Seconds(t);
  t = Clock::now();
  for (VrnStrW* item = list.First(); item; item = list.Next()) sink += static_cast<std::uint64_t>(item->Length());
  const double iterate = Seconds(t);
  list.SetCompareByData(VrnStringsW_vlv::kKeySize);
  t = Clock::now();
  list.Sort();
  const double sort = Seconds(t);
  t = Clock::now();
  list.Clear();
  const double clear = Seconds(t);

  std::printf("sorted insertion of %d: %.3f s (floor %.3f s, ratio %.2f)\n", kCount, fill, floorFill,
              fill / floorFill);
  std::printf("iteration First/Next: %.4f s (floor %.4f s, ratio %.2f)\n", iterate, floorIterate,
              iterate / floorIterate);
  std::printf("re-sort by size: %.3f s (ratio to floor fill %.2f)\n", sort, sort / floorFill);
  std::printf("clear: %.3f s\n", clear);
  return sink == 0;
}
