// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tavirune-cli, parsed into plain values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Command { List, Preview, Rename, Undo, Edit };

// Everything the command line can set. Texts are UTF-16 already; the
// directory stays in the bytes it was given, since it may be a host path.
struct Request {
  Command command = Command::List;
  std::string directory;

  bool directoryMode = false;
  std::u16string filter = u"*";
  bool excludeHidden = false;
  bool excludeSystem = false;
  bool excludeReadOnly = false;
  bool excludeCompressed = false;
  bool excludeEncrypted = false;

  int mode = 0;            // 0 common, 1 sequential, 2 conditional
  std::u16string fromText;
  std::u16string toText;
  int scopePosition = 0;   // list position: 0 name only, 1 name & extension, 2 extension only
  int range = 0;           // 0 first, 1 last, 2 all, 3 all except first & last
  std::int32_t startNumber = 0;
  std::int32_t increment = 1;
  bool numberFirst = false;
  bool leadingZeros = false;
  int conditionalPlace = 0;  // 0 leading, 1 trailing, 2 from index
  std::int32_t fromIndex = 1;
  std::int32_t charCount = 0;
  bool useGeneralInterposer = false;
  std::u16string generalInterposer;
  int interposerPosition = 0;  // 0 both, 1 leading, 2 trailing
  bool useSequentialInterposer = false;
  std::u16string sequentialInterposer;
  bool alwaysUseCustomDigits = false;
  std::int32_t customMinimumDigits = 5;
  bool useRegex = false;     // --from is a regular expression
  bool matchCase = false;
  int letterCase = 0;        // 0 unchanged, 1 lower, 2 upper, 3 title, 4 sentence

  bool nulSeparated = false;
  // rename and undo: when another batch holds the journal, exit at once
  // instead of waiting for it.
  bool noWait = false;
  bool dryRun = false;  // edit: print the pairs instead of renaming

  // Test seam: stop the process after this many successful disk renames,
  // as a crash would. Taken from TAVIRUNE_CLI_STOP_AFTER, never from argv.
  std::int64_t stopAfter = -1;
};

struct ParseResult {
  std::optional<Request> request;
  std::string error;  // why the command line was refused, when request is empty
};

// args excludes the program name.
ParseResult ParseArguments(const std::vector<std::string>& args);

// The usage text printed with a usage error.
std::string_view UsageText();

// Command-line text (UTF-8) to program text. Bytes that are not UTF-8 become
// U+DC80..U+DCFF, as in file names, so such a name can still be matched.
std::u16string DecodeArgument(std::string_view bytes);

}  // namespace cli
