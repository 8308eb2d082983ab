// SPDX-License-Identifier: GPL-3.0-or-later
// Lines in and out of the string lists: splitting, joining, line files.
#include <new>

#include "foundation/VrnStringsWABC.h"
#include "host/FileIo.h"

namespace {

// Calls emit(line) for every line of text (LF or CR LF; the last line needs
// no LF), with the blank-line rule: in a run of k blank lines, k / 2 empty
// lines are emitted (none with skipBlank). An empty item is written as two
// line ends, so this reads back what the lists write.
template <class Emit>
void ForEachLine(std::u16string_view text, bool skipBlank, Emit emit) {
  std::size_t blankRun = 0;
  auto flushBlanks = [&] {
    if (!skipBlank) {
      for (std::size_t k = 0; k < blankRun / 2; ++k) emit(std::u16string_view());
    }
    blankRun = 0;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    const std::size_t next = end == std::u16string_view::npos ? text.size() : end + 1;
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (line.empty()) {
      ++blankRun;
    } else {
      flushBlanks();
      emit(line);
    }
    start = next;
  }
  flushBlanks();
}

}  // namespace

void VrnStringsWABC::AddLine(std::u16string_view line, std::size_t index, const std::uintptr_t* values) {
  auto* item = new (std::nothrow) VrnStrW(line, values ? values[index] : 0);
  if (!item) return;
  lastCreated_ = item;
  if (AddItem(item) < 0) {
    item->data = 0;
    delete item;
  }
}

void VrnStringsWABC::SplitLines(std::u16string_view text, bool skipBlank, const std::uintptr_t* values) {
  Clear();
  std::size_t n = 0;
  ForEachLine(text, skipBlank, [&](std::u16string_view line) { AddLine(line, n++, values); });
}

const char16_t* VrnStringsWABC::JoinLines(std::int64_t* count, bool lfOnly) {
  ReleaseJoined();
  if (count) *count = 0;
  if (count_ == 0) return nullptr;
  const std::size_t ending = lfOnly ? 1 : 2;
  std::size_t total = 0;
  for (const VrnStrW* item : *this) total += static_cast<std::size_t>(item->Length()) + ending;
  joined_.reset(new (std::nothrow) char16_t[total + 2]);
  if (!joined_) return nullptr;
  char16_t* out = joined_.get();
  for (const VrnStrW* item : *this) {
    const std::u16string_view t = item->View();
    out = std::copy(t.begin(), t.end(), out);
    if (!lfOnly) *out++ = u'\r';
    *out++ = u'\n';
  }
  out[0] = 0;
  out[1] = 0;
  if (count) *count = static_cast<std::int64_t>(total) + 1;
  return joined_.get();
}

void VrnStringsWABC::ReleaseJoined() { joined_.reset(); }

const std::uintptr_t* VrnStringsWABC::DataArray(std::int64_t* count) {
  dataArray_.reset();
  if (count) *count = 0;
  if (count_ == 0) return nullptr;
  dataArray_.reset(new (std::nothrow) std::uintptr_t[static_cast<std::size_t>(count_)]);
  if (!dataArray_) return nullptr;
  std::size_t k = 0;
  for (const VrnStrW* item : *this) dataArray_[k++] = item->data;
  if (count) *count = count_;
  return dataArray_.get();
}

bool VrnStringsWABC::LoadLines(std::u16string_view path) {
  std::string bytes;
  if (host::ReadFileBytes(path, bytes) != host::Error::None) return false;
  std::size_t offset = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    offset = 2;
  std::u16string text;
  text.reserve((bytes.size() - offset) / 2);
  for (std::size_t i = offset; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  // Lines are read through a buffer of kLineBuffer characters: a longer line
  // gives several items.
  constexpr std::size_t kPiece = kLineBuffer - 1;
  ForEachLine(text, false, [&](std::u16string_view line) {
    if (line.empty()) {
      AddLine(line, 0, nullptr);
      return;
    }
    for (std::size_t at = 0; at < line.size(); at += kPiece) AddLine(line.substr(at, kPiece), 0, nullptr);
  });
  return true;
}

bool VrnStringsWABC::SaveLines(std::u16string_view path) const {
  std::string bytes;
  auto put = [&bytes](char16_t c) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  };
  for (const VrnStrW* item : *this) {
    for (char16_t c : item->View()) put(c);
    put(u'\r');
    put(u'\n');
    if (item->View().empty()) {
      put(u'\r');
      put(u'\n');
    }
  }
  return host::WriteFileBytes(path, bytes) == host::Error::None;
}
