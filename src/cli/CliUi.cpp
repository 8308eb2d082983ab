#include "cli/CliUi.h"

#include <cstdlib>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "host/Names.h"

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

}  // namespace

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
  return v;
}

void CliUi::ShowFailureList(std::u16string_view text) {
  std::string bytes = ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

void CliUi::PrintPair(std::u16string_view oldName, std::u16string_view newName) {
  const char field = request_.nulSeparated ? '\0' : '\t';
  const char end = request_.nulSeparated ? '\0' : '\n';
  line_.clear();
  AppendHostName(oldName, line_);
  line_ += field;
  AppendHostName(newName, line_);
  line_ += end;
  std::fwrite(line_.data(), 1, line_.size(), stdout);
}

void CliUi::PrintName(std::u16string_view name) {
  line_.clear();
  AppendHostName(name, line_);
  line_ += request_.nulSeparated ? '\0' : '\n';
  std::fwrite(line_.data(), 1, line_.size(), stdout);
}

void CliUi::Renamed(const VrnStrW& oldName, const VrnStrW& newName) {
  PrintPair(oldName.View(), newName.View());
  // Test seam: end the process here as a crash would, the batch half done.
  if (request_.stopAfter >= 0 && ++renamed_ >= request_.stopAfter) {
    std::fflush(stdout);
    std::_Exit(137);
  }
}

}  // namespace cli
