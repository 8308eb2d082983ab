// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SettingsStore.h"

#include <algorithm>
#include <cstring>

#include "foundation/VrnStrW.h"
#include "foundation/Message.h"
#include "host/Directory.h"
#include "host/FileIo.h"
#include "host/Paths.h"

namespace {

// This is the exact tag FromBytes demands and ToBytes writes first, preceded by its length in
// bytes.
constexpr std::u16string_view kTagLine = u"v0349\n";

// Reads the file's fields. Every read checks the bytes left first, so a
// damaged or hostile file can neither read past its end nor make us
// allocate more than it holds.
class FieldReader {
public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // pos_ never passes the end, because every advance below checks Left() first.
  std::size_t Left() const { return bytes_.size() - pos_; }

  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    const std::uint8_t* p = bytes_.data() + pos_;
    // Fields are little-endian: bytes 01 00 00 00 read as 1.
    v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    pos_ += 4;
    return true;
  }
  bool Skip(std::size_t n) {
    if (Left() < n) return false;
    pos_ += n;
    return true;
  }
  bool Bytes(std::size_t n, std::span<const std::uint8_t>& out) {
    if (Left() < n) return false;
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  // byteCount bytes of UTF-16LE; an odd last byte belongs to no character.
  bool Text(std::size_t byteCount, std::u16string& out) {
    std::span<const std::uint8_t> raw;
    if (!Bytes(byteCount, raw)) return false;
    out.resize(byteCount / 2);
    // With byteCount 5, five bytes are consumed but only two characters are produced.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = char16_t(raw[2 * i] | raw[2 * i + 1] << 8);
    return true;
  }
  // A line feed in the file is one UTF-16LE character, two bytes; it is skipped without checking
  // its value.
  bool Lf() { return Skip(2); }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class FieldWriter {
public:
  void U32(std::uint32_t v) {
    // Little-endian, the order FieldReader::U32 reads back.
    for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
  }
  void Text(std::u16string_view text) {
    for (char16_t c : text) {
      out_.push_back(std::uint8_t(c));
      out_.push_back(std::uint8_t(c >> 8));
    }
  }
  void Lf() { Text(u"\n"); }
  void Bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Byte(std::uint8_t b) { out_.push_back(b); }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
  std::vector<std::uint8_t> out_;
};

std::uint32_t ByteCount(std::u16string_view text) { return static_cast<std::uint32_t>(2 * text.size()); }

// The integer keys are one text, each key ended by LF. Blank lines give no
// key, a CR before the LF is dropped, and the text ends at its first zero.
std::vector<std::u16string> SplitKeyText(std::u16string_view text) {
  // When there is no zero, find returns npos and min keeps the whole text.
  text = text.substr(0, std::min(text.find(u'\0'), text.size()));
  std::vector<std::u16string> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    // "a\r\n\nb" gives the keys "a" and "b".
    if (!line.empty()) keys.emplace_back(line);
    start = end + 1;
  }
  return keys;
}

// Parses the three digits of "[nnn]" LF; -1 when the label is not one.
int SectionNumberOfLabel(const std::u16string& label) {
  // The reader takes 12 bytes, that is 6 characters, for a label. "[042]\n" gives 42, and a
  // non-digit gives -1.
  if (label.size() != 6 || label[0] != u'[' || label[4] != u']') return -1;
  int number = 0;
  for (int i = 1; i <= 3; ++i) {
    if (label[i] < u'0' || label[i] > u'9') return -1;
    number = number * 10 + (label[i] - u'0');
  }
  return number;
}

}  // namespace

void SettingsStore::SetPath(std::u16string_view directory, std::u16string_view programName) {
  std::u16string path(directory);
  // Builds folder + "\" + name + ".ini", the same layout SettingsFilePath produces.
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
  path.append(programName);
  path += u".ini";
  path_ = std::move(path);
}

bool SettingsStore::Load() {
  // The store is opened before the file is read. A missing or rejected file therefore still leaves
  // an open, empty store that accepts Put calls.
  open_ = true;
  Clear();
  // Cleared so that a tag left by an earlier Load cannot trigger a backup for this file.
  foreignTag_.clear();
  // A settings file is a few kilobytes; anything larger is not ours, nor is
  // a link, a FIFO or a device planted at its name: all read as no file.
  constexpr std::uint64_t kReadLimit = 16u << 20;
  std::string bytes;
  if (path_.empty() || host::ReadStateFile(path_, bytes, kReadLimit) != host::Error::None) return false;
  return FromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

bool SettingsStore::Save() {
  if (path_.empty()) return false;
  // A settings file its user made read-only is left as it is.
  if (host::IsWriteProtected(path_)) return false;
  // The folder may have been removed while the program ran.
  if (const std::size_t sep = path_.find_last_of(u"\\/"); sep != std::u16string::npos && sep > 2)
    host::CreateDirectory(path_.substr(0, sep));
  if (!foreignTag_.empty()) {
    // Another version's settings are kept beside, once, before this
    // version's are written in their place.
    std::string old;
    const std::u16string kept = path_ + u"." + foreignTag_ + u".bak";
    // When the old file cannot be read there is no copy and no message; the tag is cleared and the
    // save goes on.
    if (host::ReadStateFile(path_, old, 16u << 20) == host::Error::None) {
      // A failed copy stops the save with foreignTag_ still set, so the next Save tries the copy
      // again.
      if (host::WriteFileBytes(kept, old) != host::Error::None) return false;  // never lose them
      ShowCoreMessage(msg::kOk | msg::kIconInformation,
                      u"The settings file was written by another version of Tavirune (" + foreignTag_ +
                          u"). It is kept as\n\n[" + host::ShownPath(kept) +
                          u"]\n\nand this version's settings are saved in its place.",
                      u"Settings");
    }
    foreignTag_.clear();
  }
  const std::vector<std::uint8_t> bytes = ToBytes();
  // The whole store is serialized and written each time; nothing is merged with the file on disk.
  return host::WriteFileBytes(path_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}) ==
         host::Error::None;
}

void SettingsStore::Clear() { sections_.clear(); }

void SettingsStore::Release() {
  // Unlike Clear, Release also closes the store, so Get and Put calls return nothing until the
  // next Load or FromBytes.
  Clear();
  open_ = false;
}

bool SettingsStore::IsEmpty() const {
  // A store with no sections counts as empty.
  return std::all_of(sections_.begin(), sections_.end(), [](const auto& s) { return s->IsEmpty(); });
}

SettingsSection* SettingsStore::FindSection(int number) const {
  // sections_ is kept sorted by number, which lower_bound needs; GetOrCreateSection inserts at the
  // lower bound to keep it that way.
  auto at = std::lower_bound(sections_.begin(), sections_.end(), number,
                             [](const std::unique_ptr<SettingsSection>& s, int n) { return s->Number() < n; });
  return (at != sections_.end() && (*at)->Number() == number) ? at->get() : nullptr;
}

SettingsSection* SettingsStore::GetOrCreateSection(int number) {
  // A closed store creates nothing. Numbers stay within 0 to 999 because the label holds three
  // digits.
  if (!open_ || number < 0 || number > SettingsSection::kMaxNumber) return nullptr;
  auto at = std::lower_bound(sections_.begin(), sections_.end(), number,
                             [](const std::unique_ptr<SettingsSection>& s, int n) { return s->Number() < n; });
  if (at != sections_.end() && (*at)->Number() == number) return at->get();
  if (sections_.size() >= kMaxSections) return nullptr;
  return sections_.insert(at, std::make_unique<SettingsSection>(number))->get();
}

bool SettingsStore::PutBlob(int section, std::u16string_view key, const void* bytes, std::uint32_t size) {
  SettingsSection* s = GetOrCreateSection(section);
  SettingsEntry* entry = s ? s->GetOrCreateEntry(key) : nullptr;
  if (!entry) return false;
  // A null or empty input stores an empty text, not an empty blob, so HasBlob is false afterwards.
  if (bytes == nullptr || size == 0) {
    entry->SetText({});
  } else {
    entry->SetBlob({static_cast<const std::uint8_t*>(bytes), size});
  }
  return true;
}

bool SettingsStore::PutText(int section, std::u16string_view key, std::u16string_view text) {
  SettingsSection* s = GetOrCreateSection(section);
  SettingsEntry* entry = s ? s->GetOrCreateEntry(key) : nullptr;
  if (!entry) return false;
  entry->SetText(text);
  return true;
}

const SettingsEntry* SettingsStore::FindEntry(int section, std::u16string_view key) const {
  if (!open_) return nullptr;
  const SettingsSection* s = FindSection(section);
  // The key match is exact and case-sensitive (SettingsSection::FindEntry).
  return s ? s->FindEntry(key) : nullptr;
}

bool SettingsStore::GetBlob(int section, std::u16string_view key, void* destination, std::uint32_t destinationSize,
                            std::uint32_t* storedSize) const {
  const SettingsEntry* entry = FindEntry(section, key);
  if (!entry) return false;
  const auto blob = entry->Blob();
  // storedSize always gets the full size, even when destination is smaller or null; the copy is
  // cut to destinationSize.
  if (storedSize) *storedSize = static_cast<std::uint32_t>(blob.size());
  // A text entry has an empty blob, so GetBlob still returns true for it, with a size of 0 and
  // nothing copied.
  if (destination && !blob.empty()) {
    std::memcpy(destination, blob.data(), std::min<std::size_t>(blob.size(), destinationSize));
  }
  return true;
}

bool SettingsStore::GetText(int section, std::u16string_view key, std::u16string& destination) const {
  const SettingsEntry* entry = FindEntry(section, key);
  if (!entry) return false;
  destination = entry->Text();
  return true;
}

bool SettingsStore::GetText(int section, std::u16string_view key, VrnStrW& destination) const {
  const SettingsEntry* entry = FindEntry(section, key);
  if (!entry) return false;
  destination.Assign(entry->Text());
  return true;
}

bool SettingsStore::SetInt(int section, std::u16string_view key, std::int32_t value) {
  // The key is checked before GetOrCreateSection, so a refused key never creates an empty section.
  if (!SettingsSection::IsStorableIntKey(key)) return false;
  SettingsSection* s = GetOrCreateSection(section);
  return s && s->SetInt(key, value);
}

std::int32_t SettingsStore::GetInt(int section, std::u16string_view key, std::int32_t defaultValue) const {
  if (!open_) return defaultValue;
  const SettingsSection* s = FindSection(section);
  const std::int32_t* value = s ? s->FindInt(key) : nullptr;
  // Negative stored values read as missing: a stored -1 with default 5 gives 5.
  return (value && *value >= 0) ? *value : defaultValue;
}

bool SettingsStore::FromBytes(std::span<const std::uint8_t> bytes) {
  // Like Load, this opens and empties the store first, so a false return leaves it open.
  open_ = true;
  Clear();
  FieldReader in(bytes);

  // Only this version's exact tag is accepted: a file of another version
  // (or a cut-off tag that happens to be a prefix of ours) is ignored whole.
  std::uint32_t tagBytes = 0;
  std::u16string tag;
  // The tag's length is bounded by kMaxTagBytes before any text is built from it.
  if (!in.U32(tagBytes) || tagBytes > kMaxTagBytes || !in.Text(tagBytes, tag)) return false;
  if (tag != kTagLine) {
    // Another version's file: kept aside before it is written over (Save).
    std::u16string name;
    // Only digits, ASCII letters, "." and "-" are kept, so the backup name that Save builds from
    // the tag holds no separator.
    for (char16_t c : tag)
      if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-')
        name += c;
    // At most 32 characters; "other" when nothing is left.
    foreignTag_ = name.empty() ? u"other" : name.substr(0, 32);
    return false;
  }

  std::uint32_t sectionCount = 0;
  // The header is the tag, the section count and one LF.
  if (!in.U32(sectionCount) || !in.Lf()) return false;

  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    std::u16string label;
    std::uint32_t intCount = 0;
    // Each section starts with an LF, a 6-character label and the count of its integers.
    if (!in.Lf() || !in.Text(12, label) || !in.U32(intCount)) return false;
    const int number = SectionNumberOfLabel(label);
    if (number < 0) return false;
    // Values first, keys after them; the n-th key gets the n-th value.
    std::vector<std::int32_t> values;
    std::vector<std::u16string> keys;
    if (intCount > 0) {
      std::span<const std::uint8_t> raw;
      // The count is compared with Left()/4 before anything is multiplied or allocated: 1000
      // integers need 4000 bytes left.
      if (intCount > in.Left() / 4 || !in.Bytes(std::size_t(intCount) * 4, raw)) return false;
      values.resize(intCount);
      for (std::uint32_t v = 0; v < intCount; ++v) {
        const std::uint8_t* p = raw.data() + 4 * v;
        values[v] = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                              std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
      }
      std::uint32_t keyBytes = 0;
      std::u16string keyText;
      if (!in.U32(keyBytes) || !in.Text(keyBytes, keyText)) return false;
      // Blank key lines are dropped, so there may be fewer keys than values; the pairing below
      // stops at the shorter list.
      keys = SplitKeyText(keyText);
    }
    std::uint32_t entryCount = 0;
    if (!in.Lf() || !in.U32(entryCount) || !in.Lf()) return false;
    // The entry loop runs at most kMaxEntries times.
    entryCount = std::min<std::uint32_t>(entryCount, SettingsSection::kMaxEntries);

    // A number met twice adds to the section read first.
    SettingsSection* section = GetOrCreateSection(number);
    if (!section) return false;
    // SetInt silently refuses keys it cannot store.
    for (std::size_t k = 0; k < std::min(keys.size(), values.size()); ++k) section->SetInt(keys[k], values[k]);

    for (std::uint32_t e = 0; e < entryCount; ++e) {
      std::uint32_t keyBytes = 0, valueBytes = 0, blobFlag = 0, padFlag = 0;
      std::u16string key;
      // An entry is laid out as LF, key size, key, LF, value size, blob flag, LF, pad flag, then
      // the value bytes.
      if (!in.Lf() || !in.U32(keyBytes) || !in.Text(keyBytes, key) || !in.Lf() || !in.U32(valueBytes) ||
          !in.U32(blobFlag) || !in.Lf() || !in.U32(padFlag))
        return false;
      std::span<const std::uint8_t> raw;
      // A pad flag of 1 means one extra byte follows an odd-length blob, as ToBytes writes it.
      if (!in.Bytes(valueBytes, raw) || (padFlag == 1 && !in.Skip(1))) return false;
      // The bytes of an entry with an empty key are still consumed, so the following fields stay
      // in step.
      if (key.empty()) continue;  // read and dropped
      SettingsEntry* entry = section->GetOrCreateEntry(key);
      if (!entry) continue;  // a repeated section may not grow beyond its limit
      if (blobFlag != 0) {
        entry->SetBlob(raw);
      } else {
        // An odd value size drops the last byte: 5 bytes give 2 characters.
        std::u16string text(valueBytes / 2, u'\0');
        for (std::size_t c = 0; c < text.size(); ++c) text[c] = char16_t(raw[2 * c] | raw[2 * c + 1] << 8);
        entry->SetText(text);
      }
    }
  }
  // A false return part-way leaves the sections read so far in the store.
  return true;
}

std::vector<std::uint8_t> SettingsStore::ToBytes() const {
  FieldWriter out;
  out.U32(ByteCount(kTagLine));
  out.Text(kTagLine);
  out.U32(static_cast<std::uint32_t>(sections_.size()));
  out.Lf();
  for (const auto& section : sections_) {
    out.Lf();
    char16_t label[] = u"[000]\n";
    const int n = section->Number();
    // Three digits, so section 42 gives "[042]\n".
    label[1] = char16_t(u'0' + n / 100 % 10);
    label[2] = char16_t(u'0' + n / 10 % 10);
    label[3] = char16_t(u'0' + n % 10);
    out.Text(label);
    const auto& ints = section->Ints();
    out.U32(static_cast<std::uint32_t>(ints.size()));
    if (!ints.empty()) {
      std::u16string keyText;
      for (const auto& v : ints) {
        // All values are written first; their keys follow as one text.
        out.U32(static_cast<std::uint32_t>(v.value));
        keyText += v.key;
        keyText += u'\n';
      }
      // The zero is counted in the size: keys "a" and "bc" give "a\nbc\n\0", 6 characters, 12
      // bytes.
      keyText += u'\0';
      out.U32(ByteCount(keyText));
      out.Text(keyText);
    }
    out.Lf();
    out.U32(static_cast<std::uint32_t>(section->Entries().size()));
    out.Lf();
    for (const auto& entry : section->Entries()) {
      out.Lf();
      out.U32(ByteCount(entry->Key()));
      out.Text(entry->Key());
      out.Lf();
      if (entry->HasBlob()) {
        const auto blob = entry->Blob();
        // Every other field has an even length, so the pad byte keeps every later field at an even
        // byte offset.
        const bool pad = blob.size() % 2 == 1;
        out.U32(static_cast<std::uint32_t>(blob.size()));
        out.U32(1);
        out.Lf();
        out.U32(pad ? 1 : 0);
        out.Bytes(blob);
        if (pad) out.Byte(0);
      } else {
        out.U32(ByteCount(entry->Text()));
        // A text entry has blob flag 0 and pad flag 0, and its size is in bytes, two per
        // character.
        out.U32(0);
        out.Lf();
        out.U32(0);
        out.Text(entry->Text());
      }
    }
  }
  return out.Take();
}
