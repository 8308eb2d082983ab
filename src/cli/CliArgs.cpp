// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArgs.h"

#include <charconv>
#include <functional>
#include <map>

#include "host/Names.h"
#include "rename/NamePattern.h"

namespace cli {

// Help text for the command-line tool; the option names here are exactly those ParseArguments
// accepts, and it produces no exit statuses itself.
std::string_view UsageText() {
  return "Usage:\n"
         "  tavirune-cli list    [OPTIONS] DIR   list the candidates, one name per line\n"
         "  tavirune-cli preview [OPTIONS] DIR   show OLD<TAB>NEW for every candidate that gets a new name\n"
         "  tavirune-cli rename  [OPTIONS] DIR   rename them; prints OLD<TAB>NEW for each success\n"
         "  tavirune-cli undo                    undo the last batch that rename or edit performed\n"
         "  tavirune-cli edit    [OPTIONS] DIR   edit the names (after the options' rename) in $VISUAL or\n"
         "                                       $EDITOR, one per line, then rename every changed line\n"
         "Options:\n"
         "  --dirs                    directory mode (sub-directories are the candidates)\n"
         "  --filter TEXT             extension filter: \"*\" (default) or e.g. \"htm;html\"\n"
         "  --exclude LIST            comma list of hidden,system,readonly,compressed,encrypted\n"
         "  --mode common|sequential|conditional       (default common)\n"
         "  --from TEXT  --to TEXT\n"
         "  --scope name|full|ext     Name Only (default), Name & Extension, Extension Only\n"
         "  --range first|last|all|inner\n"
         "                            First Match Only (default), Last Match Only, All Matches,\n"
         "                            All Except First & Last\n"
         "  --start N  --inc N  --how str-no|no-str  --lz        sequential numbers\n"
         "  --place leading|trailing|index  --index K  --count N  conditional cut and insert\n"
         "  --interposer TEXT  --interposer-position both|leading|trailing\n"
         "  --seq-interposer TEXT     interposer between number and To text\n"
         "  --min-digits N            always use at least N digits (1..20)\n"
         "  --regex                   --from is a regular expression (PCRE2); --to may use $1, ${name},\n"
         "                            $0 and \\U \\L \\u \\l \\E to force letter case\n"
         "  --match-case              --from matches letter case exactly\n"
         "  --case lower|upper|title|sentence\n"
         "                            change the letter case after the rename (alone: needs no --from)\n"
         "  -0, --null                separate fields and lines with NUL instead of TAB and newline\n"
         "  --no-wait                 rename, edit, undo: exit at once (status 1) while another batch runs\n"
         "  --dry-run                 edit: print OLD<TAB>NEW for the changed lines instead of renaming\n"
         "Exit status: 0 done, 1 nothing to do or refused, 2 usage error, 3 some renames failed.\n";
}

// Decodes UTF-8 bytes to UTF-16; each byte that does not start a valid sequence becomes one lone
// surrogate 0xDC00 + byte (0xFF gives U+DCFF), so invalid bytes are kept rather than dropped.
std::u16string DecodeArgument(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  auto unit = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    unsigned char b = unit(i);
    char32_t c = 0;
    std::size_t len = 0;
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF leave len at 0 and so fail; 0xC0 and 0xC1 could
    // only start overlong two-byte forms.
    if (b < 0x80) { c = b; len = 1; }
    else if (b >= 0xC2 && b <= 0xDF) { c = b & 0x1F; len = 2; }
    else if (b >= 0xE0 && b <= 0xEF) { c = b & 0x0F; len = 3; }
    else if (b >= 0xF0 && b <= 0xF4) { c = b & 0x07; len = 4; }
    // A sequence cut short by the end of the argument fails here.
    bool ok = len > 0 && i + len <= bytes.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      // Each continuation byte must be 10xxxxxx and adds six bits: E2 82 AC gives 2, then 0x82,
      // then 0x82 << 6 | 0x2C = 0x20AC.
      if ((unit(i + k) & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (unit(i + k) & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    if (ok && ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
               (c >= 0xD800 && c <= 0xDFFF)))
      ok = false;
    // Only the lead byte is consumed on failure, so the next bytes are retried as leads: E2 41
    // gives U+DCE2 then 'A'.
    if (!ok) {
      out += static_cast<char16_t>(0xDC00 + b);
      ++i;
      continue;
    }
    host::AppendUtf16(c, out);
    i += len;
  }
  return out;
}

namespace {

// Accepts only a whole decimal integer in [low, high]; leading '+', spaces, trailing text or int64
// overflow fail. Every caller's range fits in int32, so the cast keeps the value.
bool ParseNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int32_t& out) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// Sets out to the index of the exact, case-sensitive match among words; on no match out is left
// unchanged.
bool PickWord(std::string_view text, std::initializer_list<std::string_view> words, int& out) {
  int i = 0;
  for (std::string_view w : words) {
    if (text == w) {
      out = i;
      return true;
    }
    ++i;
  }
  return false;
}

// Each comma-separated item must be exactly one of the five names; duplicates just set the flag
// again. An empty list or empty item ("hidden,") fails, and flags set before a failure stay set in
// r.
bool ParseExclusions(std::string_view list, Request& r) {
  const std::map<std::string_view, bool Request::*> names = {
      {"hidden", &Request::excludeHidden},       {"system", &Request::excludeSystem},
      {"readonly", &Request::excludeReadOnly},   {"compressed", &Request::excludeCompressed},
      {"encrypted", &Request::excludeEncrypted},
  };
  std::size_t start = 0;
  // The <= lets the empty item after a trailing comma be looked up, which then fails.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    std::string_view item = list.substr(start, end == std::string_view::npos ? end : end - start);
    auto it = names.find(item);
    if (it == names.end()) return false;
    r.*(it->second) = true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace

// args[0] is the command; later arguments are options or positionals, and a repeated option
// overwrites the earlier value. Cross-option checks run only after the whole list is read, so
// option order does not matter to them.
ParseResult ParseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  // Every error path returns through this: the request is dropped and the message set, so a result
  // holds either a request or an error.
  auto fail = [&](std::string why) {
    result.request.reset();
    result.error = std::move(why);
    return result;
  };
  if (args.empty()) return fail("no command given");

  Request r;
  int command = 0;
  if (!PickWord(args[0], {"list", "preview", "rename", "undo", "edit"}, command))
    return fail("unknown command '" + args[0] + "'");
  // The index in this word list becomes the Command value: list 0 through edit 4.
  r.command = static_cast<Command>(command);

  std::vector<std::string> positional;
  bool optionsEnded = false;
  bool rangeGiven = false, scopeGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view a = args[i];
    // An empty argument and a lone "-" are positionals, as is everything after "--".
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      positional.emplace_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name(a);
    std::optional<std::string> inlineValue;
    // Only long options take "=value", split at the first '=': "--from=a=b" gives "a=b". "-0=x" is
    // not a switch and ends in an error.
    if (std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    // Switches take no value.
    auto isSwitch = [&](std::string_view n) { return name == n; };
    if (isSwitch("--dirs") || isSwitch("--lz") || isSwitch("--null") || isSwitch("-0") || isSwitch("--no-wait") ||
        isSwitch("--dry-run") || isSwitch("--regex") || isSwitch("--match-case")) {
      if (inlineValue) return fail("option " + name + " takes no value");
      if (name == "--dirs") r.directoryMode = true;
      else if (name == "--regex") r.useRegex = true;
      else if (name == "--match-case") r.matchCase = true;
      else if (name == "--lz") r.leadingZeros = true;
      else if (name == "--no-wait") r.noWait = true;
      else if (name == "--dry-run") r.dryRun = true;
      else r.nulSeparated = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      // The next argument is taken even if it starts with '-', so "--from -x" sets the From text
      // to "-x".
      if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
      value = args[++i];
    }
    int pick = 0;
    if (name == "--filter") {
      r.filter = DecodeArgument(value);
    } else if (name == "--exclude") {
      if (!ParseExclusions(value, r)) return fail("--exclude takes hidden,system,readonly,compressed,encrypted");
    } else if (name == "--mode") {
      // Mode index: common 0, sequential 1, conditional 2, as the checks after the loop assume.
      if (!PickWord(value, {"common", "sequential", "conditional"}, r.mode))
        return fail("--mode takes common, sequential or conditional");
    } else if (name == "--from") {
      r.fromText = DecodeArgument(value);
    } else if (name == "--to") {
      r.toText = DecodeArgument(value);
    } else if (name == "--scope") {
      // Positions in the scope list: name only, name & extension, extension only.
      if (!PickWord(value, {"name", "full", "ext"}, r.scopePosition)) return fail("--scope takes name, full or ext");
      scopeGiven = true;
    } else if (name == "--range") {
      if (!PickWord(value, {"first", "last", "all", "inner"}, r.range))
        return fail("--range takes first, last, all or inner");
      rangeGiven = true;
    } else if (name == "--start") {
      if (!ParseNumber(value, 0, 2147483647, r.startNumber)) return fail("--start takes 0..2147483647");
    } else if (name == "--inc") {
      if (!ParseNumber(value, 0, 32767, r.increment)) return fail("--inc takes 0..32767");
    } else if (name == "--how") {
      if (!PickWord(value, {"str-no", "no-str"}, pick)) return fail("--how takes str-no or no-str");
      // Only "no-str" puts the number first.
      r.numberFirst = pick == 1;
    } else if (name == "--place") {
      if (!PickWord(value, {"leading", "trailing", "index"}, r.conditionalPlace))
        return fail("--place takes leading, trailing or index");
    } else if (name == "--index") {
      if (!ParseNumber(value, 1, 4096, r.fromIndex)) return fail("--index takes 1..4096");
    } else if (name == "--count") {
      if (!ParseNumber(value, 0, 4096, r.charCount)) return fail("--count takes 0..4096");
    } else if (name == "--interposer") {
      r.useGeneralInterposer = true;
      r.generalInterposer = DecodeArgument(value);
    } else if (name == "--interposer-position") {
      if (!PickWord(value, {"both", "leading", "trailing"}, r.interposerPosition))
        return fail("--interposer-position takes both, leading or trailing");
    } else if (name == "--seq-interposer") {
      r.useSequentialInterposer = true;
      r.sequentialInterposer = DecodeArgument(value);
    } else if (name == "--case") {
      if (!PickWord(value, {"lower", "upper", "title", "sentence"}, pick))
        return fail("--case takes lower, upper, title or sentence");
      // Case choices map to 1 through 4; this option never sets 0.
      r.letterCase = pick + 1;
    } else if (name == "--min-digits") {
      if (!ParseNumber(value, 1, 20, r.customMinimumDigits)) return fail("--min-digits takes 1..20");
      r.alwaysUseCustomDigits = true;
      r.leadingZeros = true;  // custom digits always pad
    } else {
      return fail("unknown option " + name);
    }
  }

  // The Sequential page offers only the first two scopes and ranges.
  if (r.mode == 1 && rangeGiven && r.range > 1) return fail("sequential mode takes --range first or last");
  // Checked only when given, so the defaults always pass; "--scope ext --mode sequential" fails as
  // well, since the check runs after the loop.
  if (r.mode == 1 && scopeGiven && r.scopePosition > 1) return fail("sequential mode takes --scope name or full");

  if (r.dryRun && r.command != Command::Edit) return fail("--dry-run is an option of edit");
  // A pattern that does not compile is a mistake in the command line.
  if (r.useRegex && r.mode != 2 && !r.fromText.empty()) {
    // Skipped for conditional mode (2) and for an empty From text; the error description is
    // converted to UTF-8 for the message.
    NamePattern::CompileError error;
    if (!NamePattern::Compile(r.fromText, r.matchCase, &error)) {
      return fail("--from: " + host::Utf16ToUtf8(NamePattern::DescribeError(r.fromText, error)));
    }
  }
  // undo takes no positionals; every other command takes exactly one directory.
  if (r.command == Command::Undo) {
    if (!positional.empty()) return fail("undo takes no directory");
  } else {
    if (positional.size() != 1) return fail(positional.empty() ? "no directory given" : "more than one directory given");
    r.directory = positional[0];
    // An empty argument counts as a positional, so it reaches this check.
    if (r.directory.empty()) return fail("the directory is empty");
  }
  // On success error stays empty.
  result.request = std::move(r);
  return result;
}

}  // namespace cli
