// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: the settings file and the text state file, read while the
// window is built and written when it closes.
#include <algorithm>
#include <cstring>
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/splitter.h>

#include "app/MainFrame.h"
#include "controls/ScreenArea.h"
#include "controls/WxText.h"
#include "foundation/SettingsLocation.h"
#include "host/FileIo.h"
#include "host/gui/Windowing.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"

namespace {

// Section numbers of the settings store; AllowMultipleInstancesSetting reads the option bits from
// section 2 as well, so kSectionOptions and that literal have to stay the same number.
constexpr int kSectionWindow = 1;
constexpr int kSectionOptions = 2;
constexpr int kSectionShortcuts = 5;
constexpr int kSectionInterposer = 11;
constexpr int kSectionColumns = 13;

// Reads a blob of exactly N little-endian 32-bit words. A missing key or a blob shorter than N*4
// bytes returns false and leaves words untouched, which callers rely on to keep their defaults.
// For example, the bytes 10 00 00 00 give 16, and FF FF FF FF gives -1.
template <std::size_t N>
bool GetWords(const SettingsStore& store, int section, std::u16string_view key, std::int32_t (&words)[N]) {
  std::uint8_t bytes[N * 4];
  std::uint32_t size = 0;
  if (!store.GetBlob(section, key, bytes, sizeof bytes, &size) || size < sizeof bytes) return false;
  for (std::size_t i = 0; i < N; ++i) {
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    words[i] = static_cast<std::int32_t>(v);
  }
  return true;
}

// Counterpart of GetWords: it writes each word low byte first, so a -1 is stored as FF FF FF FF
// and reads back as -1.
template <std::size_t N>
void PutWords(SettingsStore& store, int section, std::u16string_view key, const std::int32_t (&words)[N]) {
  std::uint8_t bytes[N * 4];
  for (std::size_t i = 0; i < N; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(words[i]) >> (8 * b));
  store.PutBlob(section, key, bytes, sizeof bytes);
}

}  // namespace

std::u16string MainFrame::StateFilePathNow() const { return StateFilePath(store_.Path()); }

void MainFrame::FrameSettings(bool save) {
  if (save)
    SaveFrameSettings();
  else
    LoadFrameSettings();
}

// Each value keeps what the constructor gave it when its key is missing, because every read is
// guarded by the store's result. The store is always released at the end, and the text state comes
// from its own file afterwards.
void MainFrame::LoadFrameSettings() {
  if (!store_.IsOpen()) store_.Load();
  bool shortcutsLoaded = false;
  if (!store_.IsEmpty()) {
    std::uint8_t bitBytes[OptionBits::kBytes];
    std::uint32_t size = 0;
    if (store_.GetBlob(kSectionOptions, u"bits", bitBytes, sizeof bitBytes, &size)) bits_.FromBytes(bitBytes, size);
    std::uint8_t intBytes[OptionInts::kBytes];
    if (store_.GetBlob(kSectionOptions, u"ints", intBytes, sizeof intBytes, &size))
      ints_.FromBytes(intBytes, std::min<std::uint32_t>(size, sizeof intBytes));
    // The key defaults to 1 when it is absent, so a file without it counts as a first run;
    // SaveFrameSettings always writes 0.
    firstRun_ = store_.GetInt(kSectionOptions, u"1run", 1) != 0;

    std::int32_t rect[4];
    if (GetWords(store_, kSectionWindow, u"rt", rect)) {
      const wxRect now = GetRect();
      // The values are widened so that x + w cannot overflow: for example, x = 2147483000 with w =
      // 1000 would wrap in 32 bits.
      long long x = rect[0], y = rect[1], w = rect[2], h = rect[3];
      // An axis whose far edge lies off screen to the left or top keeps the created geometry.
      if (x + w - 1 <= 0) x = now.x, w = now.width;
      if (y + h - 1 <= 0) y = now.y, h = now.height;
      // Whatever the file says, the window fits the screen's work area.
      const wxRect fitted = FitOnArea(x, y, w, h, WorkAreaNear(wxRect(now.x, now.y, now.width, now.height)),
                                      GetMinSize());
      if (host::CanPlaceWindows()) {
        SetSize(fitted);
      } else {
        // The compositor places the window: the size applies, and the place
        // stays in the file as it was for a session that can use it.
        SetSize(fitted.GetSize());
        // The stored place is kept as it was read, so PlaceToKeep can write it back unchanged on
        // save.
        keptPlace_ = wxPoint(rect[0], rect[1]);
      }
      normalRect_ = fitted;
      // A geometry taken from the file must not be undone by centring when the window is shown.
      centreOnShow_ = false;
    }
    GetWords(store_, kSectionColumns, u"colw_f", colwFile_);
    GetWords(store_, kSectionColumns, u"colw_d", colwDir_);
    interposerPosition_ = store_.GetInt(kSectionInterposer, u"inpsr_pos", 0);

    // Shortcuts are read only when their section exists; otherwise the defaults are installed
    // after the store is released.
    if (store_.FindSection(kSectionShortcuts)) {
      for (int i = 0; i < CommandTable::kCount; ++i) {
        ShortcutEntry& entry = shortcuts_[i];
        std::uint8_t record[shortcut::kRecordSize];
        // A record of any length other than the full record size is passed on with size 0.
        if (store_.GetBlob(kSectionShortcuts, ShortcutKey(i), record, sizeof record, &size))
          DecodeShortcut(record, std::min<std::size_t>(size, sizeof record) == sizeof record ? sizeof record : 0,
                         entry);
        // An entry stored without a command (one that never had a key) still
        // belongs to the item of its own command, whose label loses its
        // mnemonic mark as on a first start.
        const std::int32_t command = entry.command;
        entry.item = GetMenuBar()->FindItem(command ? command : CommandTable::IdOf(i));
        if (entry.item) ApplyShortcutLabel(entry, entry.item);
        // ApplyShortcutLabel may set the command; an entry that had none gets 0 back, so it is
        // saved as it was read.
        if (!command) entry.command = 0;
      }
      shortcutsLoaded = true;
    }

    peekCodePage_ = store_.GetInt(kSectionOptions, u"dpenc", 0);
    notebook_->SetFindOptions(store_.GetInt(kSectionOptions, u"rxfind", 0) != 0,
                              store_.GetInt(kSectionOptions, u"mcase", 0) != 0);
    renamePanel_->SetLetterCase(store_.GetInt(kSectionOptions, u"lcase", 0));
    std::int32_t ext[1];
    if (GetWords(store_, kSectionOptions, u"extonoff", ext)) imageExtensionBits_ = static_cast<std::uint32_t>(ext[0]);
    std::int32_t scheme[colours::kSlots];
    if (GetWords(store_, kSectionOptions, u"clrs", scheme)) colours_ = colours::Sanitized(scheme);
  }
  store_.Release();
  if (!shortcutsLoaded) InstallDefaultShortcuts(shortcuts_, GetMenuBar());
  LoadTextState();
}

// Reads only the values that are still unset (negative). The store is left open or released
// exactly as it was found, so this can run while another reader has it open. The page index is
// never left below 0.
void MainFrame::LoadPrefPlacement() {
  const bool wasOpen = store_.IsOpen();
  if (!wasOpen) store_.Load();
  if (prefPos_[0] < 0 && prefPos_[1] < 0) GetWords(store_, kSectionWindow, u"prf", prefPos_);
  if (prefPage_[0] < 0) GetWords(store_, kSectionWindow, u"prfix", prefPage_);
  if (prefPage_[0] < 0) prefPage_[0] = 0;
  if (!wasOpen) store_.Release();
}

// Copies the menu's check states and the layout into bits_ and ints_ just before they are saved.
// The stay-on-top bit is touched only where windows can be placed; elsewhere the stored bit is
// kept.
void MainFrame::UpdateBitsFromControls() {
  wxMenuBar* bar = GetMenuBar();
  bits_.Set(optbit::kMaximized, IsMaximized());
  if (host::CanPlaceWindows()) bits_.Set(optbit::kStayOnTop, bar->IsChecked(cmd::StayOnTop));
  bits_.Set(optbit::kViewCandidatesToolbar, bar->IsChecked(cmd::ViewCandidatesToolbar));
  bits_.Set(optbit::kDirectoryMode, bar->IsChecked(cmd::DirectoryMode));
  bits_.Set(optbit::kViewDirInput, bar->IsChecked(cmd::ViewDirInput));
  bits_.Set(optbit::kViewToolBar, bar->IsChecked(cmd::ViewToolBar));
  bits_.Set(optbit::kViewStatusBar, bar->IsChecked(cmd::ViewStatusBar));
  notebook_->StoreState();
  // An unsplit splitter has no meaningful sash position, so the previous value stays.
  if (splitter_->IsSplit()) ints_[optint::kSashPosition] = splitter_->GetSashPosition();
  RememberListColumns();
}

void MainFrame::SaveFrameSettings() {
  UpdateBitsFromControls();
  if (!store_.IsOpen()) store_.Load();  // values other parts keep stay in the file

  const auto bitBytes = bits_.ToBytes();
  store_.PutBlob(kSectionOptions, u"bits", bitBytes.data(), bitBytes.size());
  const auto intBytes = ints_.ToBytes();
  store_.PutBlob(kSectionOptions, u"ints", intBytes.data(), intBytes.size());
  store_.SetInt(kSectionOptions, u"1run", 0);

  // The rectangle is saved only for a normal window, so a maximized one restores to its last
  // normal size. A minimized window reports no usable rectangle, so the one remembered as normal
  // is used instead.
  if (!bits_.Test(optbit::kMaximized)) {
    const wxRect now = IsIconized() && !normalRect_.IsEmpty() ? normalRect_ : GetRect();
    wxRect r = FitOnArea(now, WorkAreaNear(now), GetMinSize());
    // Where the compositor places windows, the position written is the one read at load, or a
    // centred place if none was read.
    if (!host::CanPlaceWindows()) r.SetPosition(PlaceToKeep(r.GetSize()));
    const std::int32_t rect[4] = {r.x, r.y, r.width, r.height};
    PutWords(store_, kSectionWindow, u"rt", rect);
  }
  PutWords(store_, kSectionColumns, u"colw_f", colwFile_);
  PutWords(store_, kSectionColumns, u"colw_d", colwDir_);
  store_.SetInt(kSectionInterposer, u"inpsr_pos", interposerPosition_);

  // Every command's record is written, including those without a key, so the shortcut section
  // always exists after the first save.
  for (int i = 0; i < CommandTable::kCount; ++i) {
    const auto record = EncodeShortcut(shortcuts_[i]);
    store_.PutBlob(kSectionShortcuts, ShortcutKey(i), record.data(), record.size());
  }
  store_.SetInt(kSectionOptions, u"dpenc", peekCodePage_);
  store_.SetInt(kSectionOptions, u"rxfind", notebook_->UseRegex() ? 1 : 0);
  store_.SetInt(kSectionOptions, u"mcase", notebook_->MatchCase() ? 1 : 0);
  store_.SetInt(kSectionOptions, u"lcase", std::max(0, renamePanel_->LetterCaseList()->GetSelection()));
  const std::int32_t ext[1] = {static_cast<std::int32_t>(imageExtensionBits_)};
  PutWords(store_, kSectionOptions, u"extonoff", ext);

  // Negative pairs were never read or set, so nothing is written for them and the file keeps no
  // placeholder.
  if (prefPos_[0] >= 0 || prefPos_[1] >= 0) PutWords(store_, kSectionWindow, u"prf", prefPos_);
  if (prefPage_[0] >= 0 || prefPage_[1] >= 0) PutWords(store_, kSectionWindow, u"prfix", prefPage_);
  if (aboutPos_[0] >= 0 || aboutPos_[1] >= 0) PutWords(store_, kSectionWindow, u"abt", aboutPos_);
  // Where the compositor places windows the record may hold a size and no place.
  const bool previewSized = !host::CanPlaceWindows() && previewState_[3] > 0 && previewState_[4] > 0;
  // The record is written when its third word is non-negative, or, where windows cannot be placed,
  // when its fourth and fifth words are both positive.
  if (previewState_[2] >= 0 || previewSized) PutWords(store_, kSectionWindow, u"_wnd_state_", previewState_);
  std::int32_t scheme[colours::kSlots];
  std::copy(colours_.begin(), colours_.end(), scheme);
  PutWords(store_, kSectionOptions, u"clrs", scheme);

  // The text state goes to a separate file, written after the store is saved and released.
  store_.Save();
  store_.Release();
  SaveTextState();
}

// With no stored place, for example an area of 0,0 1920x1080 and a size of 900x640, this gives
// (510, 220) before FitOnArea keeps it inside the area.
wxPoint MainFrame::PlaceToKeep(const wxSize& size) const {
  if (keptPlace_) return *keptPlace_;
  // None stored: where a first start would put the window, centred.
  const wxRect area = WorkAreaOf(this);
  return FitOnArea(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y, area)
      .GetPosition();
}

void MainFrame::LoadTextState() {
  // Lines of a few hundred histories at most; a larger file is not ours.
  constexpr std::uint64_t kStateFileCap = 16u << 20;
  std::string bytes;
  if (host::ReadStateFile(StateFilePathNow(), bytes, kStateFileCap) != host::Error::None) return;
  // The histories keep their maxima from the start, however long the file.
  OptionInts limits = ints_;
  limits.ApplyDefaults();
  TextStateLimits keep;
  // Directory history keeps 1 to 100 lines: for example, 0 becomes 1 and 250 becomes 100. Combo
  // history keeps at least 1 line.
  keep.directoryHistory = static_cast<std::size_t>(std::clamp(limits[optint::kMaxDirHistory], 1, 100));
  keep.comboHistory = static_cast<std::size_t>(std::max(limits[optint::kMaxComboHistory], 1));
  TextState state = DecodeTextState(bytes, keep);
  // An empty directory or filter list in the file keeps the current value rather than clearing it.
  if (!state.directory.empty()) startDirectory_ = state.directory;
  notebook_->SetHistory(true, state.fromHistory);
  notebook_->SetHistory(false, state.toHistory);
  notebook_->SetTexts(ToWx(state.fromText), ToWx(state.toText));
  extraLine_ = state.extraLine;
  backwardHistory_ = std::move(state.backwardHistory);
  forwardHistory_ = std::move(state.forwardHistory);
  generalInterposers_ = std::move(state.generalInterposers);
  sequentialInterposers_ = std::move(state.sequentialInterposers);
  if (!state.filters.empty()) filters_ = std::move(state.filters);
}

// The whole file is rebuilt from the live controls and members each time; nothing is merged with
// what is already on disk.
void MainFrame::SaveTextState() {
  TextState state;
  state.directory = CurrentDirectoryForState();
  state.fromHistory = notebook_->History(true);
  state.toHistory = notebook_->History(false);
  state.fromText = FromWx(notebook_->FromText());
  state.toText = FromWx(notebook_->ToText());
  state.extraLine = extraLine_;
  state.backwardHistory = HistoryEntries(true);
  state.forwardHistory = HistoryEntries(false);
  state.generalInterposers = generalInterposers_;
  state.sequentialInterposers = sequentialInterposers_;
  state.filters = FilterItems();
  host::WriteFileBytes(StateFilePathNow(), EncodeTextState(state));
}

// Reads the stored About position once, only while both words are still unset. The store is left
// open or released as it was found.
void MainFrame::FetchAboutPosition() {
  if (aboutPos_[0] >= 0 || aboutPos_[1] >= 0) return;
  const bool wasOpen = store_.IsOpen();
  if (!wasOpen) store_.Load();
  GetWords(store_, kSectionWindow, u"abt", aboutPos_);
  if (!wasOpen) store_.Release();
}
