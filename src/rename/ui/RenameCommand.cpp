// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/RenameCommand.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <algorithm>
#include <optional>
#include <string>

#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListViewABC.h"
#include "controls/ScreenArea.h"
#include "controls/VrnGradComboBox.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/CandidateRecord.h"
#include "foundation/Message.h"
#include "host/Names.h"
#include "host/gui/Windowing.h"
#include "host/Paths.h"
#include "rename/RenameCommand.h"
#include "rename/RenameJournal.h"
#include "rename/RenameRun.h"
#include "rename/RenameUi.h"
#include "rename/RenameWorkspace.h"
#include "rename/ui/DlgHelp.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"
#include "rename/ui/RenameSteps.h"

namespace {

bool Usable(wxWindow* window) { return window && window->IsShownOnScreen() && window->IsEnabled(); }

}  // namespace

// ---------------------------------------------------------------- the user side

class RenameCommand::Ui : public RenameUi {
public:
  explicit Ui(RenameHost& host) : host_(host), steps_([&host] { return host.Window(); }) {
    // Test seam: TAVIRUNE_STOP_AFTER=k stops the process (SIGSTOP) right
    // after its k-th rename, so that a test can kill it at a known point of
    // a batch, as a crash would.
    if (const char* stop = std::getenv("TAVIRUNE_STOP_AFTER"); stop && *stop)
      stopAfter_ = std::strtoll(stop, nullptr, 10);
  }

  int Message(MessageKind kind, int style, std::u16string_view text, std::u16string_view caption) override {
    if (kind == MessageKind::Dialog) return ShowCoreMessage(style, text, caption);
    // The system's own box: the caption stands alone.
    return ShowNativeMessageBox(ToWx(text), ToWx(caption), style, host_.Window());
  }

  void SetStatus(int field, std::u16string_view text) override { host_.SetStatus(field, ToWx(text)); }

  RenameControlValues ReadControls() override {
    RenameControlValues v;
    OptionInts& ints = host_.Ints();
    if (ModeNotebook* book = host_.Notebook()) {
      v.modePage = book->Mode();
      v.fromText = FromWx(book->FromText());
      v.toText = FromWx(book->ToText());
      v.startNumber = book->StartNumber();
      v.increment = book->Increment();
      v.howPosition = book->HowPosition();
      v.leadingZeros = book->LeadingZeros();
      v.conditionalPlace = book->ConditionalPlace();
      v.fromIndex = book->FromIndex();
      v.charCount = book->CharCount();
      v.useRegex = book->UseRegex();
      v.matchCase = book->MatchCase();
    }
    if (RenamePanel* panel = host_.Panel()) {
      v.scopePosition = std::max(0, panel->ScopeList()->GetSelection());
      v.rangePosition = std::max(0, panel->RangeList()->GetSelection());
      v.letterCasePosition = std::max(0, panel->LetterCaseList()->GetSelection());
    }
    const OptionBits& bits = host_.Bits();
    v.useGeneralInterposer = bits.Test(optbit::kGeneralInterposer);
    v.generalInterposer = host_.GeneralInterposer();
    v.interposerPosition = host_.InterposerPosition();
    v.useSequentialInterposer = bits.Test(optbit::kSequentialInterposer);
    v.sequentialInterposer = host_.SequentialInterposer();
    v.alwaysUseCustomDigits = bits.Test(optbit::kAlwaysUseCustomDigits);
    if (ints[optint::kMinimumDigits] >= 0) v.customMinimumDigits = ints[optint::kMinimumDigits];
    if (VrnFileListViewABC* list = host_.Candidates()) v.directoryMode = list->IsDirectoryMode();
    return v;
  }

  void Focus(RenameInput input) override {
    ModeNotebook* book = host_.Notebook();
    if (!book) return;
    wxWindow* box = input == RenameInput::From ? static_cast<wxWindow*>(book->FromBox()) : book->ToBox();
    if (Usable(box)) box->SetFocus();
  }

  void SetUndoEnabled(bool on) override { host_.EnableCommand(renamecmd::kUndoMultiple, on); }
  void SetUndoSingleEnabled(bool on) override { host_.EnableCommand(renamecmd::kUndoSingle, on); }

  void AddToHistories(std::u16string_view, std::u16string_view) override {
    if (ModeNotebook* book = host_.Notebook()) book->AddTextsToHistories();
  }

  void ShowFailureList(std::u16string_view text) override {
    if (host_.Bits().Test(renamecmd::kNoFailedItemsList)) return;
    // One path per line, as the host names it.
    std::u16string shown;
    for (std::size_t at = 0, end; (end = text.find(u'\n', at)) != std::u16string_view::npos; at = end + 1) {
      std::u16string internal(text.substr(at, end - at));
      std::replace(internal.begin(), internal.end(), u'/', u'\\');
      shown += host::ShownPath(internal);
      shown += u'\n';
    }
    DlgHelp dialog(host_.Window(), ToWx(failuretext::kListTitle), ToWx(shown));
    dialog.ShowModal();
  }

  void NamesNotComputed(const std::vector<UncomputedName>& names) override {
    // The first few by name; the count tells how many there are in all.
    constexpr std::size_t kShown = 10;
    const std::string count = std::to_string(names.size());
    std::u16string text = u"No new name could be computed for " + std::u16string(count.begin(), count.end()) +
                          u" item(s); the preview leaves them out:\n";
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
      text += u"\n" + host::VisibleName(names[i].name) + u" \u2014 " + std::u16string(names[i].reason);
    if (names.size() > kShown) text += u"\n\u2026";
    Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation, text, renamerun::kPreviewCaption);
  }

  void RepaintNow() override {
    if (wxWindow* window = host_.Window()) {
      window->Refresh();
      window->Update();
    }
  }

  void Renamed(std::u16string_view, std::u16string_view) override {
    if (stopAfter_ > 0 && ++renamed_ == stopAfter_) std::raise(SIGSTOP);
  }

  void BeginStep(RenameStep step, std::int64_t total) override { steps_.BeginStep(step, total); }
  bool StepDone(std::int64_t done, std::u16string_view entry) override { return steps_.StepDone(done, entry); }
  void EndStep() override { steps_.EndStep(); }

private:
  RenameHost& host_;
  RenameSteps steps_;
  std::int64_t stopAfter_ = -1;
  std::int64_t renamed_ = 0;
};

// ---------------------------------------------------------------- the lists

class RenameCommand::Workspace : public RenameWorkspace {
public:
  explicit Workspace(RenameHost& host) : host_(host) {}

  std::int64_t CandidateCount() const override {
    VrnFileListViewABC* list = host_.Candidates();
    return list ? list->Count() : 0;
  }
  const VrnStrW& CandidateName(std::int64_t i) const override {
    static const VrnStrW empty;
    VrnFileListViewABC* list = host_.Candidates();
    const VrnStrW* item = list ? list->Storage().ItemAt(i) : nullptr;
    return item ? *item : empty;
  }
  CandidateRecord* CandidateRecordAt(std::int64_t i) override {
    VrnFileListViewABC* list = host_.Candidates();
    return list ? list->GetRecordAt(i) : nullptr;
  }
  void LinkNewName(std::int64_t i, const VrnStrW* newName) override {
    if (CandidateRecord* record = CandidateRecordAt(i)) {
      // The link is read only; the record keeps a plain pointer.
      record->newNameLink = const_cast<VrnStrW*>(newName);
      linked_ = linked_ || newName;
    }
  }
  std::int64_t FindCandidate(std::u16string_view name) const override {
    VrnFileListViewABC* list = host_.Candidates();
    return list ? list->FindByName(name) : -1;
  }
  bool DirectoryMode() const override {
    VrnFileListViewABC* list = host_.Candidates();
    return list && list->IsDirectoryMode();
  }
  void RelistCandidates() override {
    if (VrnFileListViewABC* list = host_.Candidates()) list->RefreshKeepSelection();
  }
  bool FilterSelected() const override { return host_.FilterSelected(); }
  std::u16string CurrentDirectory() const override {
    if (VrnDirList* dirs = host_.Directories()) return dirs->GetCurrentDirW();
    VrnFileListViewABC* list = host_.Candidates();
    return list ? list->GetCurrentDirW() : std::u16string();
  }
  bool ChangeDirectory(std::u16string_view directory) override {
    if (VrnDirList* dirs = host_.Directories()) return dirs->SetDirectoryW(directory, true);
    VrnFileListViewABC* list = host_.Candidates();
    return list && list->SetDirCW(directory, false, true);
  }
  void DirectoriesRenamed() override {
    VrnDirList* dirs = host_.Directories();
    if (!dirs) return;
    dirs->FillList();
    if (VrnFileListViewABC* list = host_.Candidates()) list->SetDirCW(dirs->GetCurrentDirW(), true, true);
  }
  void RefillDirectoryList() override {
    if (VrnDirList* dirs = host_.Directories()) dirs->FillList();
  }

  // Clears the new-name links of the listed candidates (the rows they point
  // at are gone with the dialog).
  void ForgetLinks() {
    if (!linked_) return;
    linked_ = false;
    VrnFileListViewABC* list = host_.Candidates();
    if (!list) return;
    for (std::int64_t i = 0, n = list->Count(); i < n; ++i)
      if (CandidateRecord* record = list->GetRecordAt(i)) record->newNameLink = nullptr;
  }

private:
  RenameHost& host_;
  bool linked_ = false;
};

// ---------------------------------------------------------------- the command

namespace {

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string CutOffText(const RenameJournal::CutOff& cut) {
  return u"A rename batch in [" + host::ShownPath(cut.directory) + u"] was cut off before it ended: " +
         Decimal(cut.renamed) + u" of " + Decimal(cut.planned) + u" entries were renamed.";
}

}  // namespace


RenameCommand::RenameCommand(RenameHost& host)
    : host_(host),
      ui_(std::make_unique<Ui>(host)),
      workspace_(std::make_unique<Workspace>(host)),
      journal_(std::make_unique<RenameJournal>(RenameJournal::DefaultFolder())),
      run_(std::make_unique<RenameRun>(*ui_, *workspace_)) {
  // Batches of the program are journalled like those of the command line,
  // so either can undo the last one, also after a crash.
  run_->SetJournal(journal_.get());
  // Its long loops show in the progress of the step they belong to.
  journal_->SetStepReport(ui_.get());
  // The names of a large batch are read back from the journal to undo it,
  // rather than kept in memory twice.
  run_->SetUndoNamesLimit(kUndoNamesInMemory);
  // Its messages name folders as the host does.
  journal_->SetPathShower([](std::u16string_view internal) { return host::ShownPath(internal); });
  // A batch cut off in another process meanwhile (the command line's, say)
  // is asked about as at start-up before a new batch may take its place.
  journal_->SetCutOffQuestion([this](const RenameJournal::CutOff& cut) {
    const int answer =
        ui_->Message(MessageKind::Dialog, msg::kYesNo | msg::kIconQuestion,
                     CutOffText(cut) +
                         u"\n\nReturn them to their old names first? Nothing else is renamed then; preview again "
                         u"afterwards. No keeps their new names and renames what you chose.",
                     u"Interrupted Rename");
    if (answer != msg::kYes) return RenameJournal::CutOffChoice::Keep;
    undoCutOffNext_ = true;
    return RenameJournal::CutOffChoice::Refuse;
  });
}

RenameCommand::~RenameCommand() = default;

RenameRun& RenameCommand::Run() { return *run_; }

RenameCommand::DialogPlacement RenameCommand::PlaceDialog() {
  PreviewPlacement& placement = host_.Placement();
  wxWindow* frame = host_.Window();
  ModeNotebook* book = host_.Notebook();
  // Where the compositor places windows, the record's place is kept as it
  // is for a session that can use it, and only its size applies.
  const bool canPlace = host::CanPlaceWindows();
  if (!placement.PositionKnown() && !placement.SizeKnown()) {
    if (host_.IsFirstRun()) {
      // First run: beside the rename controls, level with the window's top.
      if (book && frame && canPlace) {
        const wxPoint corner = book->GetScreenPosition();
        placement.values[1] = corner.x;
        placement.values[2] = frame->GetPosition().y;
      }
    } else {
      PreviewPlacement stored;
      // A record that would place the dialog off every screen is as good as none.
      if (host_.ReadStoredPlacement(stored) &&
          (!stored.SizeKnown() || !canPlace ||
           OnSomeScreen(wxRect(stored.values[1], stored.values[2], stored.values[3], stored.values[4]))))
        placement = stored;
    }
  }
  DialogPlacement out;
  int frameWidth = wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X, frame);
  if (frameWidth < 0) frameWidth = 0;
  const int width = (book ? book->GetSize().x : 400) + frameWidth;
  out.minSize = wxSize(width, 256);
  wxSize size = placement.SizeKnown() ? wxSize(placement.values[3], placement.values[4])
                                      : wxSize(width, frame ? frame->GetSize().y : 480);
  out.maximised = placement.Maximised();
  if (placement.PositionKnown() && canPlace) {
    // Wholly on the screen's work area, also when the record or the main
    // window's place would let its bottom fall off the screen.
    const wxRect wanted(placement.values[1], placement.values[2], size.x, size.y);
    const wxRect fitted = FitOnArea(wanted, WorkAreaNear(wanted), out.minSize);
    out.position = fitted.GetPosition();
    out.size = fitted.GetSize();
  } else {
    const wxRect area = WorkAreaOf(frame);
    out.position = wxDefaultPosition;
    out.size = wxSize(std::min(size.x, area.width), std::min(size.y, area.height));
  }
  // The dialog is never made smaller than the screen allows.
  const wxRect area = WorkAreaNear(wxRect(out.position == wxDefaultPosition ? wxPoint(0, 0) : out.position, out.size));
  out.minSize = wxSize(std::min(out.minSize.x, area.width), std::min(out.minSize.y, area.height));
  out.recordPlace = wxPoint(placement.values[1], placement.values[2]);
  return out;
}

void RenameCommand::OnRenameCommand() {
  OfferUndoOfCutOffBatch();
  const DialogPlacement place = PlaceDialog();
  DlgRenPreview::Links links;
  links.candidates = host_.Candidates();
  links.directories = host_.Directories();
  links.directoryMode = links.candidates && links.candidates->IsDirectoryMode();

  try {
    DlgRenPreview dialog(links, place.maximised);
    if (!dialog.Build(host_.Window(), host_.Bits().Test(optbit::kUseGradientButtons), place.position, place.size))
      return;
    dialog.SetMinSize(place.minSize);
    host_.ColourPreview(dialog);

    RunRenameCommand(*run_, *ui_, dialog, [this, &dialog](std::int64_t) {
      dialog.UpdatePreviewState(dialog.CountChecked());
      // The clash check is part of the preview: cancelled, no preview shows.
      if (clashCheck_ &&
          !dialog.CheckClashes(directoryNames_.Get(run_->PreviewDirectory(),
                                                   host_.Candidates() ? &host_.Candidates()->Listed() : nullptr)))
        return renamecommand::kCancel;
      return dialog.ShowModal();
    });

    PreviewPlacement& placement = host_.Placement();
    const bool maximised = dialog.WasMaximised();
    placement.values[0] = (placement.values[0] & ~0xFF) | (maximised ? 1 : 0);
    // Closed maximised, the record keeps the rectangle it had before, so
    // that the next preview opens maximised and restores to that place.
    const wxRect rect = dialog.ClosedRect().IsEmpty() ? dialog.GetRect() : dialog.ClosedRect();
    if (!rect.IsEmpty()) {
      const wxPoint at = host::CanPlaceWindows() ? rect.GetPosition() : place.recordPlace;
      placement.values[1] = at.x;
      placement.values[2] = at.y;
      placement.values[3] = rect.width;
      placement.values[4] = rect.height;
    }
    workspace_->ForgetLinks();
  } catch (const std::exception&) {
    // The dialog is gone with the scope; nothing more is reported.
    workspace_->ForgetLinks();
  }
  if (undoCutOffNext_) {
    undoCutOffNext_ = false;
    if (journal_->Lock(false) == RenameJournal::LockResult::Taken) {
      UndoCutOffBatch();
      journal_->Unlock();
    }
  }
}

void RenameCommand::OnUndoMultiple() {
  OfferUndoOfCutOffBatch();
  UndoRecord& record = run_->Undo();
  if (!record.IsEmpty() && !record.HasNames() && !LoadUndoNames(record)) return;
  UndoMultiple(record, *ui_, workspace_.get(), journal_.get());
}

bool RenameCommand::LoadUndoNames(UndoRecord& record) {
  if (journal_->Lock(false) != RenameJournal::LockResult::Taken) {
    ui_->Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
                 u"Another Tavirune batch is running; nothing has been renamed back. Try again when it has finished.",
                 undotext::kCaption);
    return false;
  }
  UndoRecord loaded;
  journal_->LoadUndo(loaded);
  journal_->Unlock();
  // The journal's last batch must still be this one, with all of it to undo.
  if (loaded.JournalId() != record.JournalId() || loaded.Count() != record.Count()) {
    ui_->Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
                 u"This batch has been undone or followed by another Tavirune batch meanwhile; nothing has been "
                 u"renamed back.",
                 undotext::kCaption);
    record.Clear();
    ui_->SetUndoEnabled(false);
    return false;
  }
  record = std::move(loaded);
  return true;
}

void RenameCommand::OfferUndoOfCutOffBatch() {
  if (startLookDone_) return;
  startLookDone_ = true;
  // A batch still running in another process is not cut off: leave it be.
  if (journal_->Lock(false) != RenameJournal::LockResult::Taken) return;
  const std::optional<RenameJournal::CutOff> cut = journal_->SettleCutOffBatch();
  if (!cut || cut->renamed == 0) {
    journal_->Unlock();
    return;
  }
  const int answer = ui_->Message(MessageKind::Dialog, msg::kYesNo | msg::kIconQuestion,
                                  CutOffText(*cut) + u"\n\nReturn them to their old names?", u"Interrupted Rename");
  if (answer == msg::kYes) {
    UndoCutOffBatch();
  } else {
    // Declined: Undo Multiple still can.
    UndoRecord& record = run_->Undo();
    journal_->LoadUndo(record);
    ui_->SetUndoEnabled(!record.IsEmpty());
  }
  journal_->Unlock();
}

void RenameCommand::UndoCutOffBatch() {
  UndoRecord& record = run_->Undo();
  journal_->LoadUndo(record);
  if (!record.IsEmpty()) {
    const std::int64_t n = record.Count();
    const std::int64_t done = RenameBack(record, *ui_, journal_.get());
    // Files renamed back leave the folder tree as it is.
    if (record.DirectoryFlag()) workspace_->RefillDirectoryList();
    workspace_->RelistCandidates();
    if (done > 0)
      ui_->Message(MessageKind::Dialog, msg::kOk | msg::kIconInformation,
                   u"Undo successfully done for " + Decimal(done) + u" of " + Decimal(n) + u" name(s).",
                   undotext::kCaption);
    else
      ui_->Message(MessageKind::Dialog, msg::kOk | msg::kIconExclamation,
                   u"None of total " + Decimal(n) + u" items from the undo list have been renamed.",
                   undotext::kCaption);
  }
  // Not all of it renamed back: Undo Multiple still can.
  ui_->SetUndoEnabled(!record.IsEmpty());
}

void RenameCommand::OnUndoSingle() { UndoSingle(*ui_); }
