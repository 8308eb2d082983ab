// New names per second for a million synthetic names in each rename mode,
// against a floor measured in the same run: copying each name into a new
// std::u16string (what any computation that returns a fresh name costs at
// least). Prints the rates and the ratio time(mode) / time(floor).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "rename/NewNameEngine.h"
#include "rename/RenameOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::u16string> MakeNames(std::size_t count) {
  static const char* const stems[] = {"IMG_", "holiday photo ", "Scan-", "track ", "report_final_v"};
  static const char* const extensions[] = {".jpg", ".JPG", ".png", ".mp3", ".txt", ".tar.gz", ""};
  std::vector<std::u16string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string s = stems[i % 5];
    s += std::to_string(100000 + i);
    s += extensions[i % 7];
    names.emplace_back(s.begin(), s.end());
  }
  return names;
}

struct Measure {
  double seconds;
  std::uint64_t checksum;  // keeps the work observable
};

Measure Floor(const std::vector<std::u16string>& names) {
  const auto t0 = Clock::now();
  std::uint64_t sum = 0;
  for (const auto& n : names) {
    std::u16string copy(n);
    sum += copy.size() + copy.back();
  }
  return {std::chrono::duration<double>(Clock::now() - t0).count(), sum};
}

Measure Run(const std::vector<std::u16string>& names, const RenameOptions& options) {
  const auto t0 = Clock::now();
  const std::u16string insert = BuildInsertText(options);
  std::optional<SequenceNumbers> numbers;
  if (options.mode == RenameMode::Sequential)
    numbers = BuildSequenceNumbers(static_cast<std::int64_t>(names.size()), options);
  NewNameEngine engine;
  std::uint64_t sum = 0;
  for (const auto& n : names) {
    if (engine.ComputeNewName(n, options, options.toText.empty() ? nullptr : &insert, numbers ? &*numbers : nullptr))
      sum += engine.Result().size() + engine.Result().back();
  }
  return {std::chrono::duration<double>(Clock::now() - t0).count(), sum};
}

}  // namespace

int main() {
  constexpr std::size_t kCount = 1000000;
  const auto names = MakeNames(kCount);

  RenameOptions common;
  common.mode = RenameMode::Common;
  common.fromText = u"o";
  common.toText = u"0";
  common.range = RenameRange::AllMatches;
  common.scope = RenameScope::NameOnly;

  RenameOptions sequential;
  sequential.mode = RenameMode::Sequential;
  sequential.toText = u"pic";
  sequential.startNumber = 1;
  sequential.leadingZeros = true;
  sequential.scope = RenameScope::NameOnly;

  RenameOptions conditional;
  conditional.mode = RenameMode::Conditional1;
  conditional.conditionalPlace = ConditionalPlace::Trailing;
  conditional.charCount = 3;
  conditional.toText = u"_x";
  conditional.scope = RenameScope::NameOnly;

  // Warm up the case table and the allocator before anything is timed.
  Run(names, common);

  const Measure floor = Floor(names);
  const double floorRate = kCount / floor.seconds;
  std::printf("names: %zu\n", kCount);
  std::printf("%-14s %12.0f names/s  (floor: copy each name into a new std::u16string)\n", "floor", floorRate);
  std::uint64_t sink = floor.checksum;
  const struct {
    const char* label;
    const RenameOptions* options;
  } modes[] = {{"Common", &common}, {"Sequential", &sequential}, {"Conditional 1", &conditional}};
  for (const auto& m : modes) {
    const Measure r = Run(names, *m.options);
    sink += r.checksum;
    std::printf("%-14s %12.0f names/s  time ratio to floor %.2f\n", m.label, kCount / r.seconds,
                r.seconds / floor.seconds);
  }
  std::printf("(checksum %llu)\n", static_cast<unsigned long long>(sink));
  return 0;
}
