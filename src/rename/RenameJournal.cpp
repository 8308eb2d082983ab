// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/RenameJournal.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <unordered_map>
#include <vector>

#include "foundation/Message.h"
#include "host/MoveFile.h"
#include "host/Names.h"
#include "host/Process.h"
#include "host/StateFolder.h"
#include "rename/PreviewRow.h"
#include "rename/RenameUi.h"

namespace {

constexpr std::string_view kPending = "pending-batch";
constexpr std::string_view kLast = "last-batch";
constexpr std::u16string_view kMagic = u"tavirune-batch 2";
// A journal file larger than this is not one of ours.
constexpr std::uint64_t kReadCap = 4ull << 30;
// An old name is a name on the disk: at most 255 bytes, each at most one
// UTF-16 unit. A new name was computed and may be longer, but not beyond
// the longest path any system takes. An entry is the two names with their
// ends and two progress bytes.
constexpr std::uint64_t kLongestOldName = 255;
constexpr std::uint64_t kLongestNewName = 32767;
constexpr std::uint64_t kLongestEntry = 2 * (kLongestOldName + 1) + 2 * (kLongestNewName + 1) + 2;
// Progress bytes are written in blocks of this many entries; what a crash
// cuts off of the last block is settled against the disk.
constexpr std::int64_t kBlock = 1024;

constexpr char kRenamed = '+';
constexpr char kNotRenamed = '-';
constexpr char kUndoBegins = 'U';

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Fields are UTF-16LE texts, each ended by a zero unit; names can hold any
// unit but zero, so no field needs escaping.
void Field(host::NewStateFile& out, std::u16string_view text) {
  out.Write16(text);
  out.Write(std::string_view("\0\0", 2));
}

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
  std::size_t Position() const { return pos_; }

private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

std::string NewBatchId() {
  std::random_device random;
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  return std::to_string(now) + "-" + std::to_string(random()) + std::to_string(random());
}

bool ValidProgress(std::string_view bytes) {
  for (char c : bytes)
    if (c != kRenamed && c != kNotRenamed) return false;
  return true;
}

}  // namespace

struct RenameJournal::Batch {
  std::string id;
  std::u16string directory;
  bool directoryFlag = false;
  std::vector<std::u16string> oldNames, newNames;
  std::string progress;  // the bytes after the plan
  std::int64_t Count() const { return static_cast<std::int64_t>(oldNames.size()); }
};

namespace {

using Batch = RenameJournal::Batch;

std::optional<Batch> ParseBatch(const std::string& bytes, StepReport* report) {
  FieldReader r(bytes);
  auto magic = r.Field();
  if (!magic || *magic != kMagic) return std::nullopt;
  auto id = r.Field();
  auto dir = r.Field();
  auto flag = r.Number();
  auto count = r.Number();
  if (!id || !dir || !flag || !count || *count > static_cast<std::int64_t>(bytes.size() / 4)) return std::nullopt;
  Batch b;
  b.id = ToUtf8(*id);
  b.directory = std::move(*dir);
  b.directoryFlag = *flag != 0;
  b.oldNames.reserve(static_cast<std::size_t>(*count));
  b.newNames.reserve(static_cast<std::size_t>(*count));
  ScopedStep step(report, RenameStep::Journal, *count);
  for (std::int64_t i = 0; i < *count; ++i) {
    step.Done(i);
    auto oldName = r.Field();
    auto newName = r.Field();
    if (!oldName || !newName) return std::nullopt;
    b.oldNames.push_back(std::move(*oldName));
    b.newNames.push_back(std::move(*newName));
  }
  b.progress = bytes.substr(r.Position());
  // The forward bytes, then possibly 'U' and the undo's bytes.
  const std::size_t n = b.oldNames.size();
  const std::string_view p = b.progress;
  if (!ValidProgress(p.substr(0, std::min(n, p.size())))) return std::nullopt;
  if (p.size() > n) {
    if (p[n] != kUndoBegins || !ValidProgress(p.substr(n + 1))) return std::nullopt;
    const std::size_t renamed = static_cast<std::size_t>(std::count(p.begin(), p.begin() + n, kRenamed));
    if (p.size() - n - 1 > renamed) return std::nullopt;
  }
  return b;
}

// The largest file a batch whose file starts with head can be: its header,
// two names per planned entry, a forward byte, the undo mark and an undo
// byte per entry. 0 when head is not the start of a batch file.
std::uint64_t LargestBatchFile(std::string_view head) {
  const std::string bytes(head);
  FieldReader r(bytes);
  auto magic = r.Field();
  if (!magic || *magic != kMagic) return 0;
  auto id = r.Field();
  auto dir = r.Field();
  auto flag = r.Number();
  auto count = r.Number();
  if (!id || !dir || !flag || !count) return 0;
  const std::uint64_t n = static_cast<std::uint64_t>(*count);
  if (n > kReadCap) return 0;  // no batch file of ours is read beyond that anyway
  return r.Position() + n * kLongestEntry + 1;
}

std::optional<Batch> ReadBatch(const host::StateFolder& dir, std::string_view name, bool& damaged,
                               StepReport* report) {
  std::string bytes;
  // A batch of many entries is a large file: its reading shows.
  std::optional<ScopedStep> reading;
  const host::Error e =
      dir.Read(name, bytes, kReadCap, LargestBatchFile, [&](std::uint64_t done, std::uint64_t size) {
        if (!reading) reading.emplace(report, RenameStep::Journal, static_cast<std::int64_t>(size));
        reading->Done(static_cast<std::int64_t>(done));
      });
  reading.reset();
  damaged = false;
  // Not ours (a folder, a file linked elsewhere): neither read nor removed.
  if (e == host::Error::NotFound || e == host::Error::AccessDenied) return std::nullopt;
  std::optional<Batch> b;
  if (e == host::Error::None) b = ParseBatch(bytes, report);
  damaged = !b;
  return b;
}

// Which of the operations from..to-1 (old -> new, tried in that order by a
// process that ended somewhere among them) happened, found from the disk:
// walking them backwards, each one is undone in thought, so an operation
// sees the directory as it was right after it ran. It happened exactly when
// its old name is free then and its new name taken.
template <class OldOf, class NewOf>
std::string SettleAgainstDisk(std::u16string_view directory, std::int64_t from, std::int64_t to, OldOf oldOf,
                              NewOf newOf) {
  std::string result(static_cast<std::size_t>(to - from), kNotRenamed);
  host::DirectoryRenamer disk(directory);
  if (!disk.ok() || from >= to) return result;
  std::unordered_map<std::u16string_view, bool> taken;
  auto query = [&](std::u16string_view name) {
    auto [it, fresh] = taken.try_emplace(name, false);
    if (fresh) it->second = disk.Exists(name);
  };
  for (std::int64_t i = from; i < to; ++i) {
    query(oldOf(i));
    query(newOf(i));
  }
  for (std::int64_t i = to - 1; i >= from; --i) {
    bool& oldTaken = taken[oldOf(i)];
    bool& newTaken = taken[newOf(i)];
    if (oldTaken || !newTaken) continue;
    result[static_cast<std::size_t>(i - from)] = kRenamed;
    newTaken = false;
    oldTaken = true;
  }
  return result;
}

// The entries of b the forward pass renamed, in plan order.
std::vector<std::int64_t> RenamedEntries(const Batch& b) {
  std::vector<std::int64_t> out;
  for (std::int64_t i = 0; i < b.Count(); ++i)
    if (b.progress[static_cast<std::size_t>(i)] == kRenamed) out.push_back(i);
  return out;
}

}  // namespace

RenameJournal::RenameJournal(std::u16string folder) : folder_(std::move(folder)) {}

RenameJournal::~RenameJournal() = default;

std::u16string RenameJournal::DefaultFolder() {
  std::u16string path = host::UserStateDirectory();
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return path + u"tavirune";
}

bool RenameJournal::OpenFolder() {
  if (!dir_ || !dir_->ok()) dir_ = std::make_unique<host::StateFolder>(folder_, true);
  return dir_->ok();
}

RenameJournal::LockResult RenameJournal::Lock(bool wait, const std::function<void()>& beforeWaiting) {
  if (!OpenFolder()) return LockResult::Failed;
  switch (dir_->Lock(wait, beforeWaiting)) {
    case host::StateFolder::LockResult::Taken: return LockResult::Taken;
    case host::StateFolder::LockResult::Busy: return LockResult::Busy;
    default: return LockResult::Failed;
  }
}

void RenameJournal::Unlock() {
  file_.reset();
  if (dir_) dir_->Unlock();
  lockForOneRun_ = false;
}

bool RenameJournal::TakeLockForOneRun() {
  if (dir_ && dir_->Locked()) return true;
  if (Lock(false) != LockResult::Taken) return false;
  lockForOneRun_ = true;
  return true;
}

void RenameJournal::GiveBackLockOfOneRun() {
  if (lockForOneRun_) Unlock();
}

namespace {

// The pending batch with the tail its process did not record settled
// against the disk; nullopt when there is none or it is damaged (remove set).
struct Pending {
  Batch batch;
  std::string tail;
  RenameJournal::CutOff cut;
};

std::optional<Pending> ReadPending(const host::StateFolder& dir, bool& remove, StepReport* report) {
  bool damaged = false;
  std::optional<Batch> pending = ReadBatch(dir, kPending, damaged, report);
  remove = damaged;
  if (!pending) return std::nullopt;
  const std::int64_t n = pending->Count();
  if (static_cast<std::int64_t>(pending->progress.size()) > n) {
    remove = true;  // not what a batch writes
    return std::nullopt;
  }
  const std::int64_t known = static_cast<std::int64_t>(pending->progress.size());
  Pending out;
  out.tail = SettleAgainstDisk(
      pending->directory, known, n, [&](std::int64_t i) -> std::u16string_view { return pending->oldNames[i]; },
      [&](std::int64_t i) -> std::u16string_view { return pending->newNames[i]; });
  pending->progress += out.tail;
  out.cut.planned = n;
  out.cut.directory = pending->directory;
  out.cut.renamed =
      static_cast<std::int64_t>(std::count(pending->progress.begin(), pending->progress.end(), kRenamed));
  out.batch = std::move(*pending);
  return out;
}

std::u16string Decimal(std::int64_t n) { return Ascii(std::to_string(n)); }

}  // namespace

std::optional<RenameJournal::CutOff> RenameJournal::PeekCutOffBatch() {
  if (!OpenFolder()) return std::nullopt;
  bool remove = false;
  std::optional<Pending> pending = ReadPending(*dir_, remove, report_);
  if (!pending) return std::nullopt;
  return pending->cut;
}

std::optional<RenameJournal::CutOff> RenameJournal::SettleCutOffBatch() {
  if (!OpenFolder()) return std::nullopt;
  bool remove = false;
  std::optional<Pending> pending = ReadPending(*dir_, remove, report_);
  if (!pending) {
    if (remove) dir_->Remove(kPending);
    return std::nullopt;
  }
  if (pending->cut.renamed > 0) {
    // The settled bytes go after the known ones; should this process end
    // too, the next one settles the same tail again.
    host::NewStateFile append(*dir_);
    const std::string& tail = pending->tail;
    if (!tail.empty() && (!append.AppendTo(kPending) || (append.Write(tail), !append.Flush()))) return pending->cut;
    dir_->Replace(kPending, kLast);
  } else {
    dir_->Remove(kPending);
  }
  return pending->cut;
}

bool RenameJournal::WriteCompact(const Batch& batch) {
  host::NewStateFile out(*dir_);
  Field(out, kMagic);
  Field(out, Ascii(batch.id));
  Field(out, batch.directory);
  Field(out, Ascii(batch.directoryFlag ? "1" : "0"));
  Field(out, Ascii(std::to_string(batch.Count())));
  ScopedStep step(report_, RenameStep::Journal, batch.Count());
  for (std::int64_t i = 0; i < batch.Count(); ++i) {
    step.Done(i);
    Field(out, batch.oldNames[static_cast<std::size_t>(i)]);
    Field(out, batch.newNames[static_cast<std::size_t>(i)]);
  }
  out.Write(batch.progress);
  return out.Commit(kPending, false);
}

std::optional<RenameJournal::Batch> RenameJournal::SettledLast() {
  bool damaged = false;
  std::optional<Batch> last = ReadBatch(*dir_, kLast, damaged, report_);
  if (!last) {
    if (damaged) dir_->Remove(kLast);
    return std::nullopt;
  }
  const std::size_t n = last->oldNames.size();
  if (last->progress.size() <= n) {
    // A finished batch has a byte per entry; one without is settled here.
    const std::int64_t known = static_cast<std::int64_t>(last->progress.size());
    last->progress += SettleAgainstDisk(
        last->directory, known, last->Count(), [&](std::int64_t i) -> std::u16string_view { return last->oldNames[i]; },
        [&](std::int64_t i) -> std::u16string_view { return last->newNames[i]; });
    return last;
  }
  // An undo ran (maybe cut off): what it renamed back is no longer to undo.
  const std::vector<std::int64_t> renamed = RenamedEntries(*last);
  const std::int64_t m = static_cast<std::int64_t>(renamed.size());
  std::string undo = last->progress.substr(n + 1);
  // Undo step j takes entry renamed[m - 1 - j] from its new name to its old one.
  auto entryOf = [&](std::int64_t j) { return static_cast<std::size_t>(renamed[static_cast<std::size_t>(m - 1 - j)]); };
  undo += SettleAgainstDisk(
      last->directory, static_cast<std::int64_t>(undo.size()), m,
      [&](std::int64_t j) -> std::u16string_view { return last->newNames[entryOf(j)]; },
      [&](std::int64_t j) -> std::u16string_view { return last->oldNames[entryOf(j)]; });
  Batch rest;
  rest.id = last->id;
  rest.directory = last->directory;
  rest.directoryFlag = last->directoryFlag;
  for (std::int64_t k = 0; k < m; ++k) {
    // Entry renamed[k] was undone at step m - 1 - k.
    if (undo[static_cast<std::size_t>(m - 1 - k)] == kRenamed) continue;
    const std::size_t e = static_cast<std::size_t>(renamed[static_cast<std::size_t>(k)]);
    rest.oldNames.push_back(std::move(last->oldNames[e]));
    rest.newNames.push_back(std::move(last->newNames[e]));
  }
  rest.progress.assign(rest.oldNames.size(), kRenamed);
  if (rest.oldNames.empty()) {
    dir_->Remove(kLast);
    return std::nullopt;
  }
  if (WriteCompact(rest)) dir_->Replace(kPending, kLast);
  return rest;
}

bool RenameJournal::BeginBatch(std::u16string_view directory, bool directoryFlag, const PreviewList& rows) {
  const std::u16string where =
      u" in " + (showPath_ ? showPath_(folder_) : host::DisplayName(folder_)) + u"; nothing has been renamed.";
  if (!OpenFolder()) {
    ShowCoreMessage(msg::kOk | msg::kIconError, u"Cannot write the rename journal" + where, u"Rename &Now");
    return false;
  }
  if (!TakeLockForOneRun()) {
    ShowCoreMessage(msg::kOk | msg::kIconExclamation,
                    u"Another Tavirune batch is running; nothing has been renamed. Try again when it has finished.",
                    u"Rename &Now");
    return false;
  }
  // A folder or a linked file at a journal's name would take the batch's
  // record (or refuse it after the renames): the batch does not start.
  for (std::string_view name : {kPending, kLast}) {
    if (dir_->Inspect(name) != host::StateFolder::Entry::Foreign) continue;
    const std::u16string path = folder_ + u"\\" + Ascii(name);
    GiveBackLockOfOneRun();
    ShowCoreMessage(msg::kOk | msg::kIconError,
                    u"Cannot write the rename journal: [" + (showPath_ ? showPath_(path) : host::DisplayName(path)) +
                        u"] is a folder or a file with other links, not the journal's own file. Move it away; "
                        u"nothing has been renamed.",
                    u"Rename &Now");
    return false;
  }
  // A batch cut off earlier is the user's to undo before a new one takes
  // its place as the last batch.
  if (const std::optional<CutOff> cut = PeekCutOffBatch(); cut && cut->renamed > 0) {
    CutOffChoice choice = CutOffChoice::Refuse;
    if (askCutOff_)
      choice = askCutOff_(*cut);
    else
      ShowCoreMessage(msg::kOk | msg::kIconExclamation,
                      u"A rename batch in [" + (showPath_ ? showPath_(cut->directory) : host::DisplayName(cut->directory)) +
                          u"] was cut off before it ended: " + Decimal(cut->renamed) + u" of " +
                          Decimal(cut->planned) + u" entries were renamed. Undo it first; nothing has been renamed.",
                      u"Rename &Now");
    if (choice != CutOffChoice::Keep) {
      GiveBackLockOfOneRun();
      return false;
    }
  }
  // Kept (or one that renamed nothing): it becomes the last batch first, so
  // it stays undoable should this one rename nothing.
  SettleCutOffBatch();
  batchId_ = NewBatchId();
  appended_ = 0;
  renamed_ = 0;
  std::int64_t planned = 0;
  for (std::int64_t r = 0; r < rows.RowCount(); ++r)
    if (rows.IsRowChecked(r) && !rows.OldNameAt(r).empty()) ++planned;
  planned_ = planned;
  file_ = std::make_unique<host::NewStateFile>(*dir_);
  Field(*file_, kMagic);
  Field(*file_, Ascii(batchId_));
  Field(*file_, directory);
  Field(*file_, Ascii(directoryFlag ? "1" : "0"));
  Field(*file_, Ascii(std::to_string(planned)));
  {
    // Cancelled while the plan is written, the batch does not start.
    ScopedStep step(report_, RenameStep::Plan, rows.RowCount());
    for (std::int64_t r = 0; r < rows.RowCount(); ++r) {
      if (!step.Done(r)) {
        file_.reset();
        GiveBackLockOfOneRun();
        return false;
      }
      if (!rows.IsRowChecked(r) || rows.OldNameAt(r).empty()) continue;
      Field(*file_, rows.OldNameAt(r));
      Field(*file_, rows.NewNameAt(r));
    }
  }
  // The plan is on the disk before the first rename, also should the machine stop.
  if (file_->Commit(kPending, true)) return true;
  file_.reset();
  dir_->Remove(kPending);
  GiveBackLockOfOneRun();
  ShowCoreMessage(msg::kOk | msg::kIconError, u"Cannot write the rename journal" + where, u"Rename &Now");
  return false;
}

void RenameJournal::Processed(bool renamed) {
  if (!file_) return;
  file_->Append(renamed ? kRenamed : kNotRenamed);
  renamed_ += renamed;
  if (++appended_ % kBlock == 0) file_->Flush();
}

void RenameJournal::EndBatch() {
  if (file_) {
    const bool written = file_->Flush();
    file_.reset();
    if (!written || appended_ != planned_)
      SettleCutOffBatch();
    else if (renamed_ > 0)
      dir_->Replace(kPending, kLast);
    else
      dir_->Remove(kPending);  // a batch that renamed nothing leaves the last batch as it was
  }
  GiveBackLockOfOneRun();
}

RenameJournal::Source RenameJournal::LoadUndo(UndoRecord& record) {
  record.Clear();
  if (!OpenFolder()) return Source::None;
  SettleCutOffBatch();
  std::optional<Batch> last = SettledLast();
  if (!last) return Source::None;
  record.Start(last->directory, last->directoryFlag);
  record.SetJournalId(last->id);
  ScopedStep step(report_, RenameStep::Journal, last->Count());
  for (std::int64_t i = 0; i < last->Count(); ++i) {
    step.Done(i);
    if (last->progress[static_cast<std::size_t>(i)] == kRenamed)
      record.Add(last->oldNames[static_cast<std::size_t>(i)], last->newNames[static_cast<std::size_t>(i)]);
  }
  return record.IsEmpty() ? Source::None : Source::Last;
}

UndoJournal::Start RenameJournal::BeginUndo(const UndoRecord& record) {
  if (record.JournalId().empty() || !OpenFolder()) return Start::Unavailable;
  if (!TakeLockForOneRun()) {
    ShowCoreMessage(msg::kOk | msg::kIconExclamation,
                    u"Another Tavirune batch is running; nothing has been renamed back. Try again when it has "
                    u"finished.",
                    undotext::kCaption);
    return Start::Busy;
  }
  SettleCutOffBatch();
  std::optional<Batch> last = SettledLast();
  std::int64_t still = 0;
  if (last && last->id == record.JournalId())
    for (std::int64_t i = 0; i < last->Count(); ++i) still += last->progress[static_cast<std::size_t>(i)] == kRenamed;
  if (!last || last->id != record.JournalId() || still != record.Count()) {
    GiveBackLockOfOneRun();
    return Start::Gone;
  }
  file_ = std::make_unique<host::NewStateFile>(*dir_);
  if (!file_->AppendTo(kLast)) {
    file_.reset();
    GiveBackLockOfOneRun();
    return Start::Unavailable;
  }
  file_->Append(kUndoBegins);
  file_->Flush();
  appended_ = 0;
  return Start::Tracked;
}

void RenameJournal::Undone(bool renamedBack) { Processed(renamedBack); }

void RenameJournal::EndUndo(const UndoRecord& remaining) {
  if (file_) {
    file_->Flush();
    file_.reset();
    Batch rest;
    rest.id = remaining.JournalId();
    rest.directory = remaining.Directory();
    rest.directoryFlag = remaining.DirectoryFlag();
    ScopedStep step(report_, RenameStep::Journal, remaining.Count());
    for (std::int64_t i = 0; i < remaining.Count(); ++i) {
      step.Done(i);
      rest.oldNames.emplace_back(remaining.OldName(i));
      rest.newNames.emplace_back(remaining.NewName(i));
    }
    rest.progress.assign(rest.oldNames.size(), kRenamed);
    if (rest.oldNames.empty())
      dir_->Remove(kLast);
    else if (WriteCompact(rest))
      dir_->Replace(kPending, kLast);
  }
  GiveBackLockOfOneRun();
}
