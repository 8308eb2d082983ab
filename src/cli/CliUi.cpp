// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliUi.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "rename/FailureList.h"

namespace cli {
namespace {

// Appends a name in host bytes. Most names are plain ASCII, which the host
// spells unit for unit; the general conversion takes over from the first
// unit that is not.
void AppendHostName(std::u16string_view name, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + name.size());
  char* p = out.data() + at;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c >= 0x80) {
      out.resize(at + i);
      host::AppendNameToHost(name.substr(i), out);
      return;
    }
    p[i] = static_cast<char>(c);
  }
}

// Control characters as ls shows them on a terminal: C escapes, others in
// octal, and the backslash doubled so that nothing reads two ways.
void EscapeControls(std::string& bytes, std::size_t from) {
  std::string tail = bytes.substr(from);
  bytes.resize(from);
  auto octal = [&](unsigned char c) {
    const char digits[] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                           static_cast<char>('0' + (c & 7))};
    bytes.append(digits, 4);
  };
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(tail[i]);
    // C1 controls (C2 80..9F) and the direction controls (E2 80 8E/8F,
    // E2 80 AA..AE, E2 81 A6..A9) are escaped byte by byte too.
    const auto next = [&](std::size_t k) { return i + k < tail.size() ? static_cast<unsigned char>(tail[i + k]) : 0; };
    std::size_t control = 0;
    if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) control = 2;
    if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0x8E || next(2) == 0x8F || (next(2) >= 0xAA && next(2) <= 0xAE)))
      control = 3;
    if (c == 0xE2 && next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9) control = 3;
    if (control > 0) {
      for (std::size_t k = 0; k < control; ++k) octal(next(k));
      i += control - 1;
      continue;
    }
    switch (c) {
      case '\a': bytes += "\\a"; continue;
      case '\b': bytes += "\\b"; continue;
      case '\t': bytes += "\\t"; continue;
      case '\n': bytes += "\\n"; continue;
      case '\v': bytes += "\\v"; continue;
      case '\f': bytes += "\\f"; continue;
      case '\r': bytes += "\\r"; continue;
      case '\\': bytes += "\\\\"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      octal(c);
    } else {
      bytes += static_cast<char>(c);
    }
  }
}

}  // namespace

std::u16string HostPathText(std::u16string_view internal) {
  const auto path = host::PathToHost(internal);
  return path ? host::Utf8ToUtf16(*path) : std::u16string(internal);
}

CliUi::CliUi(const Request& request)
    : request_(request), escapeNames_(!request.nulSeparated && host::StandardOutputIsTerminal()) {}

void CliUi::AppendName(std::u16string_view name, std::string& out) const {
  const std::size_t at = out.size();
  AppendHostName(name, out);
  if (escapeNames_) EscapeControls(out, at);
}

void PrintError(std::u16string_view text) {
  std::string bytes = ToUtf8(text);
  bytes += '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

int CliUi::Message(MessageKind, int style, std::u16string_view text, std::u16string_view) {
  PrintError(text);
  return (style & msg::kYes) ? msg::kYes : msg::kOk;
}

void CliUi::SetStatus(int, std::u16string_view text) {
  if (!text.empty()) PrintError(text);
}

RenameControlValues CliUi::ReadControls() {
  RenameControlValues v;
  const Request& r = request_;
  v.modePage = r.mode;
  v.fromText = r.fromText;
  v.toText = r.toText;
  v.scopePosition = r.scopePosition;
  v.rangePosition = r.range;
  v.startNumber = r.startNumber;
  v.increment = r.increment;
  v.howPosition = r.numberFirst ? 1 : 0;
  v.leadingZeros = r.leadingZeros || r.alwaysUseCustomDigits;
  v.conditionalPlace = r.conditionalPlace;
  v.fromIndex = r.fromIndex;
  v.charCount = r.charCount;
  v.useGeneralInterposer = r.useGeneralInterposer;
  v.generalInterposer = r.generalInterposer;
  v.interposerPosition = r.interposerPosition;
  v.useSequentialInterposer = r.useSequentialInterposer;
  v.sequentialInterposer = r.sequentialInterposer;
  v.alwaysUseCustomDigits = r.alwaysUseCustomDigits;
  v.customMinimumDigits = r.customMinimumDigits;
  v.directoryMode = r.directoryMode;
  v.useRegex = r.useRegex;
  v.matchCase = r.matchCase;
  v.letterCasePosition = r.letterCase;
  return v;
}

void CliUi::NamesNotComputed(const std::vector<UncomputedName>& names) {
  for (const UncomputedName& n : names) {
    // The name in the host's own bytes, as standard output shows names.
    std::string line;
    AppendName(n.name, line);
    line += ": ";
    line += ToUtf8(n.reason);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  uncomputed_ += static_cast<std::int64_t>(names.size());
}

void CliUi::ShowFailureList(std::u16string_view text) {
  // One internal path per line, shown with forward slashes: the host's own
  // spelling of each path goes out instead, byte for byte.
  std::string bytes;
  while (!text.empty()) {
    const std::size_t end = text.find(u'\n');
    std::u16string path(text.substr(0, end));
    std::replace(path.begin(), path.end(), u'/', u'\\');
    const auto host = host::PathToHost(path);
    bytes += host ? *host : ToUtf8(text.substr(0, end));
    bytes += '\n';
    if (end == std::u16string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

void CliUi::PrintPair(std::u16string_view oldName, std::u16string_view newName) {
  const char field = request_.nulSeparated ? '\0' : '\t';
  const char end = request_.nulSeparated ? '\0' : '\n';
  line_.clear();
  AppendName(oldName, line_);
  line_ += field;
  AppendName(newName, line_);
  line_ += end;
  std::fwrite(line_.data(), 1, line_.size(), stdout);
}

void CliUi::PrintName(std::u16string_view name) {
  line_.clear();
  AppendName(name, line_);
  line_ += request_.nulSeparated ? '\0' : '\n';
  std::fwrite(line_.data(), 1, line_.size(), stdout);
}

void CliUi::Renamed(std::u16string_view oldName, std::u16string_view newName) {
  PrintPair(oldName, newName);
  // Test seam: end the process here as a crash would, the batch half done.
  if (request_.stopAfter >= 0 && ++renamed_ >= request_.stopAfter) {
    std::fflush(stdout);
    std::_Exit(137);
  }
}

}  // namespace cli
