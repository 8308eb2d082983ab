// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/VrnFileListViewABC.h"

#include <unordered_set>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <wx/imaglist.h>
#include <wx/numformatter.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include "browse/CandidateSource.h"
#include "browse/DirRows.h"
#include "browse/ui/BrowseArt.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/vrnNotifyEvent.h"
#include "controls/StepProgress.h"
#include "controls/TextColours.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/SizeText.h"
#include "host/CurrentDirectory.h"
#include "host/Directory.h"
#include "host/FileTypes.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "host/gui/Accessibility.h"

namespace {

// The extension groups choose icons only; they are not filters.
constexpr const char16_t* kExtensionGroups[8] = {
    u"exe;com;cmd;bat;dll;ocx",
    u"htm;html;css;xml",
    u"png;jpg;gif;jpeg;bmp;tif;tiff;pcx;psp;psd;img;pct;msp;mac;emf;wmf;rle;dib;xpm;cur;ani",
    u"mpg;avi;mpeg;mov;mkv;mp4;wmv;flv;3gp;skm",
    u"mp3;wma;wav;aac;ac3;fla;flac;m4a;mid;midi;mod;mpga;mpc;oga;rmi;s3m",
    u"cpp;h;hpp;c;cxx;pas;cs;js;java;inc;vcxproj;sln;cbproj",
    u"txt;ini;log",
    u"zip;rar;7z;arj;bz2;bzip2;cab;gz;gzip;iso;lha;lzh;lzma;ntfs;tar;tbz;tbz2;tgz;z",
};

const std::vector<std::string> kGroupIconNames[8] = {
    {"application-x-executable", "application-x-sharedlib"},
    {"text-html", "text-xml"},
    {"image-x-generic"},
    {"video-x-generic"},
    {"audio-x-generic"},
    {"text-x-script", "text-x-csrc", "text-x-generic"},
    {"text-x-generic"},
    {"package-x-generic", "application-x-archive"},
};

constexpr const char16_t* kWeekdays[7] = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t FoldLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

wxString CountText(std::int64_t n) { return wxNumberFormatter::ToString(static_cast<long>(n)); }

std::u16string DateText(std::uint64_t fileTime) {
  host::LocalTime t;
  if (!host::FileTimeToLocalTime(fileTime, t)) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%d (", t.month, t.day, t.year);
  std::u16string s(buf, buf + std::char_traits<char>::length(buf));
  s += kWeekdays[(t.dayOfWeek % 7 + 7) % 7];
  std::snprintf(buf, sizeof buf, ") %02d:%02d", t.hour, t.minute);
  s.append(buf, buf + std::char_traits<char>::length(buf));
  return s;
}

}  // namespace

VrnFileListViewABC::VrnFileListViewABC() {
  storage_.SetSorted(true);
  storage_.SetCaseSensitive(false);
  storage_.SetAscending(true);
  for (int g = 0; g < 8; ++g) {
    std::u16string_view items(kExtensionGroups[g]);
    std::size_t pos = 0;
    while (pos <= items.size()) {
      auto end = items.find(u';', pos);
      if (end == std::u16string_view::npos) end = items.size();
      extensionIcons_.emplace(std::u16string(items.substr(pos, end - pos)), kImgGroup0 + g);  // first group wins
      pos = end + 1;
    }
  }
}

VrnFileListViewABC::~VrnFileListViewABC() {
  // The toolkit's list empties itself after this part of it is gone: from
  // then on, nothing here may hear of its rows.
  Unbind(wxEVT_LIST_ITEM_FOCUSED, &VrnFileListViewABC::OnItemFocused, this);
  if (rowsWindow_) rowsWindow_->Unbind(wxEVT_SET_FOCUS, &VrnFileListViewABC::OnRowsFocused, this);
  // The rows go before the pictures they point at.
  storage_.Clear();
}

void VrnFileListViewABC::OnRowsFocused(wxFocusEvent& event) {
  event.Skip();
  if (GetItemCount() == 0 || GetSelectedItemCount() > 0) return;
  const long current = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  SetItemState(current >= 0 ? current : 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void VrnFileListViewABC::OnItemFocused(wxListEvent& event) {
  event.Skip();
  host::a11y::NotifyCurrentRow(rowsWindow_, static_cast<int>(event.GetIndex()));
}

bool VrnFileListViewABC::Create(wxWindow* parent, char16_t initialDrive, unsigned char messageFlag, wxWindowID id,
                                const wxPoint& pos, const wxSize& size, long style) {
  if (!wxListCtrl::Create(parent, id, pos, size, style, wxDefaultValidator, "listCtrl")) return false;
  // The toolkit paints the selected row, in colours that some themes leave hard to read.
  UseReadableSelections();
  // The rows are drawn in the list's main window, the one that takes the
  // focus. Its class is the toolkit's own and undeclared: it is found among
  // the children by address (a window first in its bases).
  rowsWindow_ = this;
  for (wxWindow* child : GetChildren())
    if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) rowsWindow_ = child;
  // A list to a screen reader, each row read as its columns' texts.
  host::a11y::Describe(rowsWindow_, host::a11y::Role::List, "Candidates");
  host::a11y::SetRows(rowsWindow_, {.count = [this] { return static_cast<int>(GetItemCount()); },
                                    .name =
                                        [this](int row) {
                                          wxString text;
                                          for (int col = 0; col < GetColumnCount(); ++col) {
                                            const wxString cell = GetItemText(row, col);
                                            if (cell.empty()) continue;
                                            if (!text.empty()) text += ", ";
                                            text += cell;
                                          }
                                          return text;
                                        },
                                    .selected =
                                        [this](int row) { return GetItemState(row, wxLIST_STATE_SELECTED) != 0; },
                                    .place =
                                        [this](int row) {
                                          // The list gives it in its own coordinates, header included.
                                          wxRect place;
                                          GetItemRect(row, place);
                                          place.SetPosition(
                                              rowsWindow_->ScreenToClient(ClientToScreen(place.GetPosition())));
                                          return place;
                                        }});
  // The focus shows as a dotted frame on the current row while it is
  // selected (a current row that is not selected has the frame with the
  // focus or without). A list that gets the focus with nothing selected
  // selects its current row (the first when none is current), as it does
  // when it is filled at the start or from an opened folder; else the focus
  // would show nowhere.
  rowsWindow_->Bind(wxEVT_SET_FOCUS, &VrnFileListViewABC::OnRowsFocused, this);
  Bind(wxEVT_LIST_ITEM_FOCUSED, &VrnFileListViewABC::OnItemFocused, this);
  messageFlag_ = messageFlag;
  notifyTarget_ = wxGetTopLevelParent(parent);
  BuildImageLists();
  BuildColumns();
  Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortByColumn(e.GetColumn()); });
  if (dirList_) {
    SetDirCW(dirList_->GetCurrentDirW(), true, false);
  } else if ((initialDrive >= u'A' && initialDrive <= u'Z') || (initialDrive >= u'a' && initialDrive <= u'z')) {
    std::u16string root;
    root += initialDrive;
    root += u":\\";
    if (!SetDirCW(root, true, false))
      ShowCoreMessage(msg::kOk | msg::kIconInformation, u"Failed getting the initial drive!",
                      u"VrnFileListViewABC::VrnFileListViewABC");
  }
  ApplySortKey();
  ShowSortArrow();
  return true;
}

// ---------------------------------------------------------------- pictures and columns

void VrnFileListViewABC::BuildImageLists() {
  using namespace browseart;
  auto picturesAt = [](double scale) {
    std::vector<wxBitmap> pictures(kImageCount);
    pictures[kImgFolder] = Folder(scale);
    pictures[kImgHiddenLight] = HiddenFolder(false, scale);
    pictures[kImgHiddenDark] = HiddenFolder(true, scale);
    pictures[kImgDefaultFile] = ThemeIcon({"application-x-generic", "text-x-generic", "unknown"}, scale);
    if (!pictures[kImgDefaultFile].IsOk()) pictures[kImgDefaultFile] = File(scale);
    for (int g = 0; g < 8; ++g) {
      pictures[kImgGroup0 + g] = ThemeIcon(kGroupIconNames[g], scale);
      if (!pictures[kImgGroup0 + g].IsOk()) pictures[kImgGroup0 + g] = pictures[kImgDefaultFile];
    }
    return pictures;
  };
  // 16 x 16 at 100 %, and the theme's pictures at the window's scale: the
  // list draws each row's picture from the pixels its scale asks for.
  const std::vector<wxBitmap> at100 = picturesAt(1.0);
  const double scale = GetDPIScaleFactor();
  const std::vector<wxBitmap> atScale = scale != 1.0 ? picturesAt(scale) : std::vector<wxBitmap>();
  images_.clear();
  for (int i = 0; i < kImageCount; ++i) {
    wxVector<wxBitmap> sizes;
    sizes.push_back(at100[i]);
    if (!atScale.empty()) sizes.push_back(atScale[i]);
    images_.push_back(wxBitmapBundle::FromBitmaps(sizes));
  }
  SetSmallImages(images_);
}

int VrnFileListViewABC::ColumnWidth(bool dirMode, int column) const {
  if (dirMode) return (column >= 0 && column < 2) ? dirWidths_[column] : 0;
  return (column >= 0 && column < 4) ? fileWidths_[column] : 0;
}

void VrnFileListViewABC::SetColumnWidthMemory(bool dirMode, int column, int width) {
  if (dirMode && column >= 0 && column < 2) dirWidths_[column] = width;
  if (!dirMode && column >= 0 && column < 4) fileWidths_[column] = width;
}

void VrnFileListViewABC::RememberColumnWidths() {
  const int n = std::min(GetColumnCount(), directoryMode_ ? 2 : 4);
  for (int c = 0; c < n; ++c) SetColumnWidthMemory(directoryMode_, c, GetColumnWidth(c));
}

void VrnFileListViewABC::ApplyColumnWidths() { BuildColumns(); }

void VrnFileListViewABC::BuildColumns() {
  const bool hadColumns = GetColumnCount() > 0;
  std::unique_ptr<wxWindowUpdateLocker> freeze;
  if (hadColumns) freeze = std::make_unique<wxWindowUpdateLocker>(this);
  DeleteAllColumns();
  if (hadColumns) {
    storage_.Clear();
    host::a11y::NotifyRowsChanged(rowsWindow_);
    SetItemCount(0);
  }
  auto width = [this](int column, int fallback) {
    const int w = ColumnWidth(directoryMode_, column);
    return w > 0 ? w : DefaultColumnWidth(fallback);
  };
  if (directoryMode_) {
    InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, width(0, 150));
    InsertColumn(1, "Date Modified", wxLIST_FORMAT_CENTRE, width(1, 150));
  } else {
    InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, width(0, 150));
    InsertColumn(1, "Size", wxLIST_FORMAT_RIGHT, width(1, 70));
    InsertColumn(2, "Type", wxLIST_FORMAT_LEFT, width(2, 90));
    InsertColumn(3, "Date Modified", wxLIST_FORMAT_CENTRE, width(3, 150));
  }
  ShowSortArrow();
}

int VrnFileListViewABC::DefaultColumnWidth(int windowsPixels) const {
  // The default widths were chosen for the Windows dialog font (8 points at
  // 96 dots per inch, 5 pixels for an average letter); the font shown here is
  // usually larger, and "639 Bytes" or "plain text document" would be cut.
  constexpr double kWindowsAverageLetter = 5.0;
  const wxString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const double average = static_cast<double>(GetTextExtent(letters).GetWidth()) / letters.length();
  const double ratio = std::max(1.0, average / kWindowsAverageLetter);
  return static_cast<int>(windowsPixels * ratio + 0.5);
}

void VrnFileListViewABC::ShowSortArrow() {
  if (GetColumnCount() == 0) return;
  const int c = sortColumn_[directoryMode_];
  if (c >= 0 && c < GetColumnCount()) ShowSortIndicator(c, !descending_[directoryMode_]);
  else RemoveSortIndicator();
}

void VrnFileListViewABC::ApplySortKey() {
  const int c = sortColumn_[directoryMode_];
  int key = VrnStringsW_vlv::kKeyName;
  if (c == 1) key = directoryMode_ ? VrnStringsW_vlv::kKeyTime : VrnStringsW_vlv::kKeySize;
  if (c == 2) key = VrnStringsW_vlv::kKeyType;
  if (c == 3) key = VrnStringsW_vlv::kKeyTime;
  storage_.SetCompareByData(key);
  storage_.SetAscending(!descending_[directoryMode_]);
}

void VrnFileListViewABC::SetSortColumn(bool dirMode, int column) {
  if (column < 0 || column > (dirMode ? 1 : 3)) return;
  sortColumn_[dirMode] = column;
  if (dirMode == directoryMode_) {
    ApplySortKey();
    ShowSortArrow();
  }
}

// ---------------------------------------------------------------- directory

bool VrnFileListViewABC::SetDirCW(std::u16string_view path, bool reloadIfSame, bool reportFailure, bool read) {
  // Not in the middle of filling the list (a drive gone during the toolkit's turns).
  if (reloading_) return false;
  if (!path.empty() && !current_.empty() && host::SamePath(path, current_)) {
    if (reloadIfSame || !read) Relist(read);
    return true;
  }
  // A relative path is taken against the list's own directory.
  if (!current_.empty() && host::IsDirectory(current_)) host::SetCurrentDirectory(current_);
  if (path.empty()) {
    {
      StepProgress step(wxGetTopLevelParent(this), "Emptying the List");
      EmptyStorage(step);
    }
    listed_ = ListedNames{};
    listingComplete_ = true;
    current_.clear();
    UpdateCountLabel();
    Refresh();
    return false;
  }
  if (host::SetCurrentDirectory(path) == host::Error::None) {
    current_ = host::IsNetworkPath(path) ? std::u16string(path) : host::GetCurrentDirectory();
    // Rows of the directory left are no guide to the new one.
    for (long sel = NextSelected(-1); sel != -1; sel = NextSelected(sel)) SetItemState(sel, 0, wxLIST_STATE_SELECTED);
    Notify(vrn::NotifyDirChanged, -1);
    Relist(read);
    return true;
  }
  if (!reportFailure) return false;
  std::u16string text = u"Cannot change the current directory to [";
  for (char16_t c : path) text += c == u'\\' ? u'/' : c;
  text += u"] !";
  ShowCoreMessage(msg::kOk | msg::kIconExclamation, text, u"Change Directory (TVrnFileListViewW::SetDirCW)");
  return false;
}

void VrnFileListViewABC::LinkDirList(VrnDirList* list) {
  dirList_ = list;
  if (!list) return;
  const std::u16string& theirs = list->GetCurrentDirW();
  const std::size_t n = std::min(theirs.size(), current_.size());
  const bool related = !current_.empty() && EqualNoCase(std::u16string_view(theirs).substr(0, n),
                                                          std::u16string_view(current_).substr(0, n));
  if (current_.empty() || !related) SetDirCW(theirs, false, false);
}

std::u16string VrnFileListViewABC::GetDirNoSep() const {
  if (!current_.empty() && IsSep(current_.back())) {
    if (current_.size() >= 2 && current_[1] == u':') return current_.substr(0, 2);
    return current_.substr(0, current_.size() - 1);
  }
  return current_;
}

std::int64_t VrnFileListViewABC::DirLengthNoSep() const {
  const auto n = static_cast<std::int64_t>(current_.size());
  return (n > 0 && IsSep(current_.back())) ? n - 1 : n;
}

// ---------------------------------------------------------------- reading the directory

void VrnFileListViewABC::EmptyStorage(StepProgress& step) {
  // Rows the control no longer has are never asked for while the records go.
  host::a11y::NotifyRowsChanged(rowsWindow_);
  SetItemCount(0);
  // A million records take a second or more to free, scattered as they are
  // over the memory: the list lets go of them at once, and they are freed
  // with the toolkit's turns in between. Cancel does not stop this part.
  // (Freed here rather than later, the memory serves the new listing.)
  const std::vector<VrnStrW*> items = storage_.TakeAll();
  if (items.empty()) return;
  const auto all = static_cast<std::int64_t>(items.size());
  step.Phase("Emptying the list", all);
  for (std::int64_t k = all; k-- > 0;) {
    VrnStringsW_vlv::DestroyTaken(items[static_cast<std::size_t>(k)]);
    step.Update(all - k);
  }
}

void VrnFileListViewABC::Relist(bool read) {
  // Nothing handled during the toolkit's turns in a long listing starts
  // another one (a folder handed over by a second start waits for its end).
  if (current_.empty() || suspended_ || reloading_ || !GetHandle()) return;
  struct Reloading {
    bool& flag;
    explicit Reloading(bool& f) : flag(f) { flag = true; }
    ~Reloading() { flag = false; }
  } reloading(reloading_);
  StepProgress step(wxGetTopLevelParent(this), directoryMode_ ? "Listing Folders" : "Listing Files");
  listingComplete_ = true;
  listed_ = ListedNames{};
  EmptyStorage(step);
  UpdateCountLabel();
  host::SetCurrentDirectory(current_);

  CandidateFilter filter;
  filter.directoryMode = directoryMode_;
  filter.patternList = patterns_;
  filter.excludeHidden = ExcludeHidden;
  filter.excludeSystem = ExcludeSystem;
  filter.excludeReadOnly = ExcludeReadOnly;
  filter.excludeCompressed = ExcludeCompressed;
  filter.excludeEncrypted = ExcludeEncrypted;

  ListedNames listed;
  listed.directory = current_;
  listed.stamp = DirectoryNamesCache::SettledStamp(current_);
  auto allNames = std::make_shared<DirectoryNames>();
  if (const auto guess = static_cast<std::size_t>(std::min<std::uint64_t>(host::EntryCountGuess(current_), 1u << 24));
      read && guess > 4096)
    allNames->Reserve(guess, guess * 24);
  std::int64_t seen = 0;
  CandidateSteps steps;
  step.Phase(directoryMode_ ? "Reading the folder's subfolders" : "Reading the folder", -1);
  steps.reading = [&](std::int64_t, std::u16string_view name) {
    allNames->Add(name);
    return step.Update(++seen, name);
  };
  // Reading stopped, the names read are still sorted and listed, as a step
  // of its own in the same window: Cancel again and the list keeps only
  // what is in order by then.
  std::optional<StepProgress> rest;
  auto now = [&]() -> StepProgress& { return rest ? *rest : step; };
  bool sortBegun = false;
  steps.sorting = [&](std::int64_t done, std::int64_t total) {
    if (!sortBegun) {
      sortBegun = true;
      if (step.Cancelled()) {
        rest.emplace(wxGetTopLevelParent(this), "Listing Cancelled");
        rest->Phase("Reading stopped: sorting the " + CountText(total) + " entries read", total);
      } else {
        step.Phase("Sorting the names", total);
      }
    }
    return now().Update(done);
  };
  std::vector<Candidate> found;
  host::Error error = host::Error::None;
  // What was read before a failure stays listed.
  const bool readable = read ? ListCandidates(current_, filter, found, &error, &steps) : true;
  bool complete = read && readable && !steps.stopped;
  if (step.Cancelled() && !rest) rest.emplace(wxGetTopLevelParent(this), "Listing Cancelled");
  // Only a listing of every entry stands for the folder when new names are
  // checked against it.
  if (complete && error == host::Error::None) {
    allNames->LearnCase(current_);
    listed.names = std::move(allNames);
    listed_ = std::move(listed);
  } else {
    allNames.reset();
  }

  const int hiddenImage = HiddenFolderImage();
  // The source hands the entries over in name order. Sorted by name, they
  // are simply appended (in reverse for descending); by any other key they
  // are appended too and sorted once all are in.
  const bool byName = storage_.CompareByData() == VrnStringsW_vlv::kKeyName;
  if (byName && !storage_.IsAscending()) std::reverse(found.begin(), found.end());
  storage_.SetSorted(false);
  const auto all = static_cast<std::int64_t>(found.size());
  now().Phase(rest ? "Reading stopped: listing the entries read" : "Filling the list", all);
  std::int64_t built = 0;
  for (auto& c : found) {
    // Stopped here, the list keeps the front built so far, in order.
    if (!now().Update(built, c.name)) {
      complete = false;
      break;
    }
    auto record = std::make_unique<CandidateRecord>(c.lastWriteTime);
    if (directoryMode_) {
      record->imageIndex = (c.attributes & host::attr::Hidden) ? hiddenImage : kImgFolder;
    } else {
      record->size = c.size;
      record->SetTypeName(host::FileTypeName(c.name));
    }
    storage_.AddRecord(c.name, std::move(record));
    ++built;
    // The name is copied into the list: its memory goes now rather than all at once at the end.
    std::u16string().swap(c.name);
  }
  if (!byName && storage_.Count() > 1) {
    if (now().Cancelled() && !rest) rest.emplace(wxGetTopLevelParent(this), "Listing Cancelled");
    now().Phase("Sorting the list", storage_.Count());
    const std::int64_t sorted = storage_.SortInSlices(
        VrnStringsWABC::kSortByListMode, [&now](std::int64_t done, std::int64_t) { return now().Update(done); },
        true);
    if (sorted < storage_.Count()) {
      // What is not yet in its place goes.
      complete = false;
      while (storage_.Count() > sorted) {
        const std::int64_t n = storage_.Count();
        storage_.DeleteRange(std::max(sorted, n - 4096), n - 1);
        now().Update(n);
      }
    }
  }
  storage_.SetSorted(true);
  // The rest of what was read, if the listing was stopped, goes a slice at a time too.
  for (std::size_t k = found.size(); k > 0;) {
    const std::size_t from = k > 8192 ? k - 8192 : 0;
    found.resize(from);
    k = from;
    now().Update(built);
  }
  listingComplete_ = complete;
  lastReloadShowedProgress_ = step.Window() != nullptr;
  host::a11y::NotifyRowsChanged(rowsWindow_);
  SetItemCount(static_cast<long>(storage_.Count()));
  UpdateCountLabel();
  Refresh();
  Notify(vrn::NotifyListLoaded, complete ? -1 : 1);
}

void VrnFileListViewABC::RefreshKeepSelection() {
  const long sel = NextSelected(-1);
  const std::u16string name = sel >= 0 ? GetNameAt(sel) : std::u16string();
  // An entry just renamed is found again under its new name.
  std::u16string renamedTo;
  if (const CandidateRecord* record = sel >= 0 ? GetRecordAt(sel) : nullptr; record && record->newNameLink)
    renamedTo = record->newNameLink->ToU16();
  // The control keeps selection by row number: the row is let go and chosen
  // again, so the owner hears of the entry selected now (Name Length, peek).
  if (sel >= 0) SetItemState(sel, 0, wxLIST_STATE_SELECTED);
  ReloadList();
  std::int64_t pos = name.empty() ? -1 : FindByName(name);
  if (pos < 0 && !renamedTo.empty()) pos = FindByName(renamedTo);
  if (pos >= 0) SetItemState(static_cast<long>(pos), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  ShowSortArrow();
}

std::int64_t VrnFileListViewABC::FindByName(std::u16string_view name) {
  VrnStrW* item = storage_.FindSorted(name);
  return item ? storage_.FindItem(item) : -1;
}

void VrnFileListViewABC::SetFilter(std::int64_t length, std::u16string_view text, bool force) {
  if (length > 0 && static_cast<std::size_t>(length) < text.size()) text = text.substr(0, length);
  if (!force && EqualNoCase(text, patterns_)) return;
  patterns_ = text;
  if (!directoryMode_) ReloadList();
}

void VrnFileListViewABC::SetDirectoryMode(bool on) {
  if (on == directoryMode_) return;
  wxWindowUpdateLocker freeze(this);
  RememberColumnWidths();
  directoryMode_ = on;
  BuildColumns();
  if (sortColumn_[on] >= GetColumnCount()) sortColumn_[on] = 0;
  ApplySortKey();
  ShowSortArrow();
  ReloadList();
}

void VrnFileListViewABC::SortByColumn(int column) {
  if (column < 0 || column >= (directoryMode_ ? 2 : 4)) return;
  // A click on a heading while a step runs (the list being filled) waits for nothing: it is dropped.
  if (StepProgress::Busy() || reloading_) return;
  const bool mode = directoryMode_;
  const int oldColumn = sortColumn_[mode];
  const bool oldDescending = descending_[mode];
  if (column == sortColumn_[mode]) descending_[mode] = !descending_[mode];
  else descending_[mode] = false;
  sortColumn_[mode] = column;
  ShowSortArrow();
  ApplySortKey();
  // The control keeps its selection by row number; the entries selected
  // before are the ones selected after, wherever the sort moved them.
  std::unordered_set<const CandidateRecord*> selected;
  for (long i = NextSelected(-1); i != -1; i = NextSelected(i)) selected.insert(GetRecordAt(i));
  const long focusedRow = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  const CandidateRecord* focused = focusedRow >= 0 ? GetRecordAt(focusedRow) : nullptr;
  StepProgress step(wxGetTopLevelParent(this), "Sorting");
  static const char* const kKeyNames[] = {"name", "size", "type", "date"};
  const int key = directoryMode_ ? (column == 0 ? 0 : 3) : column;
  step.Phase(wxString("Sorting the list by ") + kKeyNames[key], storage_.Count());
  const std::int64_t sorted = storage_.SortInSlices(
      VrnStringsWABC::kSortByListMode, [&step](std::int64_t done, std::int64_t) { return step.Update(done); });
  if (sorted < storage_.Count()) {
    // Cancelled: the list keeps the order it had, and says so by its heading.
    sortColumn_[mode] = oldColumn;
    descending_[mode] = oldDescending;
    ApplySortKey();
    ShowSortArrow();
    return;
  }
  for (long i = NextSelected(-1); i != -1; i = NextSelected(i)) SetItemState(i, 0, wxLIST_STATE_SELECTED);
  Notify(vrn::NotifyListSorted, column);
  host::a11y::NotifyRowsChanged(rowsWindow_);
  SetItemCount(static_cast<long>(storage_.Count()));
  if (!selected.empty() || focused) {
    step.Phase(wxString("Sorting the list by ") + kKeyNames[key], storage_.Count());
    std::int64_t i = 0;
    for (VrnStrW* item : storage_) {
      const CandidateRecord* record = VrnStringsW_vlv::RecordOf(item);
      const auto row = static_cast<long>(i);
      if (selected.count(record)) SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
      if (record == focused) {
        SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        EnsureVisible(row);
      }
      // The sort is done: Cancel no longer changes anything.
      if (++i % 1024 == 0) step.Update(i);
    }
  }
  UpdateCountLabel();
  Refresh();
}

// ---------------------------------------------------------------- entries

CandidateRecord* VrnFileListViewABC::GetRecordAt(std::int64_t pos) {
  if (pos < 0 || pos >= storage_.Count()) return nullptr;
  return storage_.RecordAt(pos);
}

std::u16string VrnFileListViewABC::GetNameAt(std::int64_t pos) {
  if (pos < 0 || pos >= storage_.Count()) return {};
  return std::u16string(storage_.TextAt(pos));
}

std::u16string VrnFileListViewABC::GetFullPathAt(std::int64_t pos) {
  if (pos < 0 || storage_.Count() == 0 || pos >= storage_.Count()) return {};
  std::u16string p = GetDirNoSep();
  p += u'\\';
  p += storage_.TextAt(pos);
  return p;
}

std::int64_t VrnFileListViewABC::GetSelectedIndices(std::vector<std::int64_t>& out) const {
  out.clear();
  for (long i = NextSelected(-1); i != -1; i = NextSelected(i)) out.push_back(i);
  return static_cast<std::int64_t>(out.size());
}

std::int64_t VrnFileListViewABC::GetSelectedRecords(std::vector<CandidateRecord*>& out) {
  out.clear();
  for (long i = NextSelected(-1); i != -1; i = NextSelected(i)) out.push_back(GetRecordAt(i));
  return static_cast<std::int64_t>(out.size());
}

bool VrnFileListViewABC::RemoveAt(std::int64_t pos) {
  if (pos < 0 || pos >= storage_.Count()) return false;
  if (!storage_.DeleteAt(pos)) return false;
  // The control moves the selection of the rows below up by one.
  DeleteItem(static_cast<long>(pos));
  UpdateCountLabel();
  return true;
}

bool VrnFileListViewABC::RemoveSelected() {
  std::vector<std::int64_t> selected;
  if (GetSelectedIndices(selected) == 0) return false;
  {
    wxWindowUpdateLocker freeze(this);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      if (storage_.DeleteAt(*it)) DeleteItem(static_cast<long>(*it));
    }
  }
  UpdateCountLabel();
  return true;
}

std::int64_t VrnFileListViewABC::SelectNear(std::int64_t pos) {
  const std::int64_t n = storage_.Count();
  if (n == 0) return -1;
  pos = std::clamp<std::int64_t>(pos, 0, n - 1);
  SetItemState(static_cast<long>(pos), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  return pos;
}

// ---------------------------------------------------------------- painting

wxString VrnFileListViewABC::OnGetItemText(long item, long column) const {
  if (storage_.Count() == 0) return "<WRONG IX>";
  if (item < 0 || item >= storage_.Count()) return wxString();
  if (column == 0) return ToWx(host::VisibleName(storage_.TextAt(item)));
  CandidateRecord* r = storage_.RecordAt(item);
  if (!r) return wxString();
  if (ColumnIsDate(column)) {
    if (!r->dateTextReady) {
      r->DisplayTexts().date = DateText(r->lastWriteTime);
      r->dateTextReady = true;
    }
    return ToWx(r->DisplayTexts().date);
  }
  if (directoryMode_) return wxString();
  if (column == 1) {
    if (!r->sizeTextReady) {
      FormatSizeText(static_cast<std::int64_t>(r->size), u"Byte", r->DisplayTexts().size);
      r->sizeTextReady = true;
    }
    return ToWx(r->DisplayTexts().size);
  }
  if (column == 2) {
    r->typeLength = static_cast<std::uint8_t>(r->typeName.size());
    return ToWx(r->typeName);
  }
  return wxString();
}

int VrnFileListViewABC::IconOfName(std::u16string_view name) const {
  const auto dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return kImgDefaultFile;
  std::u16string ext(name.substr(dot + 1));
  for (auto& c : ext) c = FoldLower(c);
  const auto it = extensionIcons_.find(ext);
  return it == extensionIcons_.end() ? kImgDefaultFile : it->second;
}

int VrnFileListViewABC::OnGetItemImage(long item) const {
  if (item < 0 || item >= storage_.Count()) return -1;
  if (directoryMode_) {
    const CandidateRecord* r = storage_.RecordAt(item);
    return r ? r->imageIndex : -1;
  }
  return IconOfName(storage_.TextAt(item));
}

int VrnFileListViewABC::HiddenFolderImage() const {
  return browseart::BrightnessClass(GetBackgroundColour()) < 2 ? kImgHiddenDark : kImgHiddenLight;
}

bool VrnFileListViewABC::SetBackgroundColour(const wxColour& colour) {
  const bool changed = wxListCtrl::SetBackgroundColour(colour);
  if (directoryMode_) {
    const int suitable = HiddenFolderImage();
    const int other = suitable == kImgHiddenDark ? kImgHiddenLight : kImgHiddenDark;
    for (VrnStrW* item : storage_) {
      CandidateRecord* r = VrnStringsW_vlv::RecordOf(item);
      if (r && r->imageIndex == other) r->imageIndex = suitable;
    }
    Refresh();
  }
  return changed;
}

// ---------------------------------------------------------------- owner

void VrnFileListViewABC::UpdateCountLabel() {
  if (!countLabel_) return;
  const std::int64_t n = storage_.Count();
  const wxColour wanted = n == 0 ? *wxBLACK : (directoryMode_ ? wxColour(110, 60, 150) : wxColour(40, 105, 130));
  countLabel_->SetForegroundColour(ReadableOn(countLabel_->GetBackgroundColour(), wanted));
  wxString text = wxString::Format("%lld", static_cast<long long>(n));
  // A cancelled listing says so next to its count.
  if (!listingComplete_) text += " (incomplete)";
  const bool resized = countLabel_->GetLabel().length() != text.length();
  countLabel_->SetLabel(text);
  if (resized && countLabel_->GetParent()) countLabel_->GetParent()->Layout();
  countLabel_->Refresh();
  countLabel_->Update();
}

long VrnFileListViewABC::NextSelected(long after) const {
  return GetNextItem(after, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void VrnFileListViewABC::Notify(int code, long value) { SendVrnNotify(notifyTarget_, GetId(), code, value); }
