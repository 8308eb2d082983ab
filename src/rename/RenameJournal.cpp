#include "rename/RenameJournal.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "foundation/Message.h"
#include "host/Directory.h"
#include "host/FileIo.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "rename/PreviewRow.h"

namespace {

constexpr std::u16string_view kPending = u"pending-batch";
constexpr std::u16string_view kLast = u"last-batch";
constexpr std::u16string_view kMagic = u"tavirune-batch 1";
constexpr std::u16string_view kRunning = u"running";
constexpr std::u16string_view kDone = u"done";
constexpr std::u16string_view kEmpty = u"empty";

// The file is a sequence of fields, each UTF-16LE text ended by a zero unit;
// names can hold any unit but zero, so no field needs escaping.
class FieldWriter {
public:
  FieldWriter() = default;
  // Writes into a buffer kept from an earlier batch: its memory is reused.
  explicit FieldWriter(std::string&& reuse) : bytes_(std::move(reuse)) { bytes_.clear(); }
  void Field(std::u16string_view text) {
    if constexpr (std::endian::native == std::endian::little) {
      // The units already lie in memory as the file stores them.
      bytes_.append(reinterpret_cast<const char*>(text.data()), 2 * text.size());
      bytes_.append(2, '\0');
      return;
    }
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 2 * (text.size() + 1));
    char* out = bytes_.data() + at;
    for (char16_t c : text) {
      *out++ = static_cast<char>(c & 0xFF);
      *out++ = static_cast<char>(c >> 8);
    }
    out[0] = out[1] = 0;
  }
  void Number(std::int64_t n) {
    std::string s = std::to_string(n);
    Field(std::u16string(s.begin(), s.end()));
  }
  std::string& Bytes() { return bytes_; }
  // Room for n more fields holding `units` text units in all: a batch of
  // 100,000 rows is one allocation, not a dozen growing copies.
  void ReserveMore(std::size_t fields, std::size_t units) { bytes_.reserve(bytes_.size() + 2 * (fields + units)); }

private:
  std::string bytes_;
};

class FieldReader {
public:
  explicit FieldReader(const std::string& bytes) : bytes_(bytes) {}
  std::optional<std::u16string> Field() {
    std::u16string out;
    while (pos_ + 1 < bytes_.size()) {
      char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes_[pos_]) |
                                         (static_cast<unsigned char>(bytes_[pos_ + 1]) << 8));
      pos_ += 2;
      if (c == 0) return out;
      out += c;
    }
    return std::nullopt;  // cut off
  }
  std::optional<std::int64_t> Number() {
    auto f = Field();
    if (!f || f->empty() || f->size() > 18) return std::nullopt;
    std::int64_t n = 0;
    for (char16_t c : *f) {
      if (c < u'0' || c > u'9') return std::nullopt;
      n = n * 10 + (c - u'0');
    }
    return n;
  }

private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

// Writes a journal file whole: beside it first, then put in place, so a
// reader never sees half a file. It is not synced to the disk: the journal
// has to outlive the process (a crash, a kill), and the renames it records
// are not synced either; syncing it would flush every rename of the batch
// with it and double the cost of a large batch.
bool WriteJournalFile(std::u16string_view internalPath, std::string_view bytes) {
  std::optional<std::string> path = host::PathToHost(internalPath);
  if (!path) return false;
  const std::string temp = *path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, *path, ec);  // our own file: replacing it is the point
  return !ec;
}

std::string EmptyJournal() {
  FieldWriter w;
  w.Field(kMagic);
  w.Field(kEmpty);
  return std::move(w.Bytes());
}

std::u16string Join(std::u16string_view directory, std::u16string_view name) {
  std::u16string path(directory);
  if (path.empty() || path.back() != u'\\') path += u'\\';
  path += name;
  return path;
}

struct Batch {
  std::u16string state;
  std::u16string directory;
  bool directoryFlag = false;
  struct Entry {
    char16_t mark;
    std::u16string oldName, newName;
  };
  std::vector<Entry> entries;
};

std::optional<Batch> ReadBatch(const std::u16string& path) {
  std::string bytes;
  if (host::ReadFileBytes(path, bytes) != host::Error::None) return std::nullopt;
  FieldReader r(bytes);
  auto magic = r.Field();
  if (!magic || *magic != kMagic) return std::nullopt;
  Batch b;
  auto state = r.Field();
  if (!state) return std::nullopt;
  b.state = *state;
  if (b.state == kEmpty) return b;
  auto dir = r.Field();
  auto flag = r.Number();
  auto count = r.Number();
  if (!dir || !flag || !count) return std::nullopt;
  b.directory = *dir;
  b.directoryFlag = *flag != 0;
  for (std::int64_t i = 0; i < *count; ++i) {
    auto mark = r.Field();
    auto oldName = r.Field();
    auto newName = r.Field();
    if (!mark || !oldName || !newName || mark->size() != 1) return std::nullopt;
    b.entries.push_back({(*mark)[0], std::move(*oldName), std::move(*newName)});
  }
  return b;
}

}  // namespace

RenameJournal::RenameJournal(std::u16string folder) : folder_(std::move(folder)) {}

std::u16string RenameJournal::DefaultFolder() { return Join(host::UserStateDirectory(), u"tavirune"); }

std::u16string RenameJournal::PathOf(std::u16string_view file) const { return Join(folder_, file); }

bool RenameJournal::EnsureFolder() {
  std::u16string full = host::FullPath(folder_);
  // Create each missing folder on the way, from the drive root down.
  for (std::size_t pos = full.find(u'\\', 3); ; pos = full.find(u'\\', pos + 1)) {
    std::u16string part = full.substr(0, pos);
    if (!host::IsDirectory(part)) {
      host::Error e = host::CreateDirectory(part);
      if (e != host::Error::None && e != host::Error::Exists) return false;
    }
    if (pos == std::u16string::npos) break;
  }
  return host::IsDirectory(full);
}

bool RenameJournal::BeginBatch(std::u16string_view directory, bool directoryFlag, const PreviewList& rows) {
  // A batch cut off earlier stays undoable should this one rename nothing.
  SettleCutOffBatch();
  batchDirectory_.assign(directory);
  batchDirectoryFlag_ = directoryFlag;
  FieldWriter w(std::move(buffer_));
  w.Field(kMagic);
  w.Field(kRunning);
  w.Field(directory);
  w.Number(directoryFlag ? 1 : 0);
  std::int64_t checked = 0;
  std::size_t units = 0;
  for (std::int64_t r = 0; r < rows.RowCount(); ++r) {
    if (!rows.IsRowChecked(r)) continue;
    ++checked;
    const PreviewRow* row = rows.RowAt(r);
    units += 1 + static_cast<std::size_t>(row->oldName.Length() + row->newName.Length());
  }
  w.Number(checked);
  w.ReserveMore(3 * static_cast<std::size_t>(checked), units);
  for (std::int64_t r = 0; r < rows.RowCount(); ++r) {
    const PreviewRow* row = rows.RowAt(r);
    if (!rows.IsRowChecked(r)) continue;
    w.Field(u"?");
    w.Field(row->oldName.View());
    w.Field(row->newName.View());
  }
  const bool written = EnsureFolder() && WriteJournalFile(PathOf(kPending), w.Bytes());
  buffer_ = std::move(w.Bytes());
  if (written) return true;
  ShowCoreMessage(msg::kOk | msg::kIconError,
                  u"Cannot write the rename journal in " + host::DisplayName(folder_) +
                      u"; nothing has been renamed.",
                  u"Rename &Now");
  return false;
}

void RenameJournal::FirstSuccess() {
  // From now on the running batch is the one to undo, not the one before it.
  WriteJournalFile(PathOf(kLast), EmptyJournal());
}

void RenameJournal::EndBatch(const PreviewList& rows, const std::vector<unsigned char>& renamed,
                             std::int64_t successes) {
  if (successes > 0) {
    FieldWriter w(std::move(buffer_));
    w.Field(kMagic);
    w.Field(kDone);
    w.Field(batchDirectory_);
    w.Number(batchDirectoryFlag_ ? 1 : 0);
    w.Number(successes);
    std::size_t fields = 0, units = 0;
    for (std::int64_t r = 0; r < rows.RowCount(); ++r) {
      if (static_cast<std::size_t>(r) >= renamed.size() || !renamed[static_cast<std::size_t>(r)]) continue;
      const PreviewRow* row = rows.RowAt(r);
      fields += 3;
      units += 1 + static_cast<std::size_t>(row->oldName.Length() + row->newName.Length());
    }
    w.ReserveMore(fields, units);
    for (std::int64_t r = 0; r < rows.RowCount(); ++r) {
      if (static_cast<std::size_t>(r) >= renamed.size() || !renamed[static_cast<std::size_t>(r)]) continue;
      const PreviewRow* row = rows.RowAt(r);
      w.Field(u"+");
      w.Field(row->oldName.View());
      w.Field(row->newName.View());
    }
    // Should this write fail, the pending file still describes the batch.
    const bool written = WriteJournalFile(PathOf(kLast), w.Bytes());
    buffer_ = std::move(w.Bytes());
    if (!written) return;
  }
  WriteJournalFile(PathOf(kPending), EmptyJournal());
}

void RenameJournal::SettleCutOffBatch() {
  std::optional<Batch> pending = ReadBatch(PathOf(kPending));
  if (!pending || pending->state != kRunning) return;
  // The process ended inside this batch. What it renamed is what now has its
  // new name while the old one is free; that becomes the last batch.
  FieldWriter entries;
  std::int64_t count = 0;
  host::DirEntry probe;
  for (const Batch::Entry& e : pending->entries) {
    if (host::QueryEntry(Join(pending->directory, e.newName), probe) &&
        !host::QueryEntry(Join(pending->directory, e.oldName), probe)) {
      entries.Field(u"+");
      entries.Field(e.oldName);
      entries.Field(e.newName);
      ++count;
    }
  }
  if (count > 0) {
    FieldWriter w;
    w.Field(kMagic);
    w.Field(kDone);
    w.Field(pending->directory);
    w.Number(pending->directoryFlag ? 1 : 0);
    w.Number(count);
    w.Bytes() += entries.Bytes();
    if (!WriteJournalFile(PathOf(kLast), w.Bytes())) return;
  }
  // Cut off before anything was renamed: the last batch is still the one.
  WriteJournalFile(PathOf(kPending), EmptyJournal());
}

RenameJournal::Source RenameJournal::LoadUndo(UndoRecord& record) {
  record.Clear();
  SettleCutOffBatch();
  std::optional<Batch> last = ReadBatch(PathOf(kLast));
  if (!last || last->state != kDone || last->entries.empty()) return Source::None;
  record.Start(last->directory, last->directoryFlag);
  for (const Batch::Entry& e : last->entries)
    if (e.mark == u'+') record.Add(e.oldName, e.newName);
  return record.IsEmpty() ? Source::None : Source::Last;
}

void RenameJournal::Forget(Source source) {
  if (source == Source::None) return;
  WriteJournalFile(PathOf(kLast), EmptyJournal());
}
