// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The candidate list: a virtual report list over the entries of one
// directory. The entries live in a sorted list of names with a record each;
// the control only knows the row count and asks for texts and icons when it
// paints. Which entries are listed is the candidate source's business.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/listctrl.h>

#include "foundation/DirectoryNames.h"
#include "foundation/VrnStringsW_vlv.h"

class wxImageList;
class wxStaticText;
class VrnDirList;
class StepProgress;

class VrnFileListViewABC : public wxListCtrl {
public:
  static constexpr int kDefaultStyle = wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_NONE;

  VrnFileListViewABC();
  ~VrnFileListViewABC() override;

  virtual bool Create(wxWindow* parent, char16_t initialDrive, unsigned char messageFlag, wxWindowID id = 11335,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = kDefaultStyle);

  // --- Directory and contents ---
  // read false: the user cancelled opening the folder; it becomes the
  // list's directory, and the list stays empty, a cancelled listing.
  bool SetDirCW(std::u16string_view path, bool reloadIfSame, bool reportFailure, bool read = true);
  // Lists the directory again. Large directories show a progress window
  // with Cancel; a cancelled listing holds what was read (ListingComplete()).
  void ReloadList() { Relist(true); }
  void RefreshKeepSelection();
  std::int64_t FindByName(std::u16string_view name);
  // length <= 0: the whole text. Not forced, an equal pattern list (ignoring case) changes nothing.
  void SetFilter(std::int64_t length, std::u16string_view patternList, bool force);
  void SetDirectoryMode(bool on);
  void SortByColumn(int column);
  void LinkDirList(VrnDirList* list);

  // --- Entries ---
  std::int64_t Count() const { return storage_.Count(); }
  VrnStringsW_vlv& Storage() { return storage_; }
  CandidateRecord* GetRecordAt(std::int64_t pos);
  std::u16string GetNameAt(std::int64_t pos);
  std::u16string GetFullPathAt(std::int64_t pos);
  std::int64_t GetSelectedIndices(std::vector<std::int64_t>& out) const;
  std::int64_t GetSelectedRecords(std::vector<CandidateRecord*>& out);
  bool RemoveAt(std::int64_t pos);
  bool RemoveSelected();
  std::int64_t SelectNear(std::int64_t pos);

  // --- State ---
  const std::u16string& GetCurrentDirW() const { return current_; }
  // Every name the last listing met (filtered out or not), for checking new
  // names against the directory without reading it again; without names
  // when the listing was cancelled or failed part way.
  const ListedNames& Listed() const { return listed_; }
  // False when the last listing was cancelled: the list holds only part of
  // the directory's entries.
  bool ListingComplete() const { return listingComplete_; }
  std::u16string GetDirNoSep() const;
  std::int64_t DirLengthNoSep() const;
  const std::u16string& PatternList() const { return patterns_; }
  bool IsDirectoryMode() const { return directoryMode_; }
  void SetCountLabel(wxStaticText* label) { countLabel_ = label; UpdateCountLabel(); }
  void SetSuspended(bool on) { suspended_ = on; }
  bool IsSuspended() const { return suspended_; }
  void SetConfirmInPlaceEdit(bool on) { confirmInPlaceEdit_ = on; }
  bool ConfirmInPlaceEdit() const { return confirmInPlaceEdit_; }
  void SetNotifyTarget(wxEvtHandler* target) { notifyTarget_ = target; }

  bool ExcludeHidden = false;
  bool ExcludeSystem = false;
  bool ExcludeReadOnly = false;
  bool ExcludeCompressed = false;
  bool ExcludeEncrypted = false;

  // Remembered column widths (0 = default) and sort columns, per mode
  // (false: file mode, four columns; true: directory mode, two).
  int ColumnWidth(bool directoryMode, int column) const;
  void SetColumnWidthMemory(bool directoryMode, int column, int width);
  int SortColumn(bool directoryMode) const { return sortColumn_[directoryMode]; }
  bool SortDescending(bool directoryMode) const { return descending_[directoryMode]; }
  // Makes column the mode's remembered sort column and sets the sort key
  // from it, without sorting (the next SortByColumn of it toggles).
  void SetSortColumn(bool directoryMode, int column);
  // Reads the widths of the columns shown into the memory of the present mode.
  void RememberColumnWidths();
  // Builds the columns of the present mode with the remembered widths.
  void ApplyColumnWidths();
  // A default column width given for the Windows dialog font, scaled to the list's font.
  int DefaultColumnWidth(int windowsPixels) const;

  // Whether the last reload took long enough to show its progress window.
  bool LastReloadShowedProgress() const { return lastReloadShowedProgress_; }

  bool SetBackgroundColour(const wxColour& colour) override;
  // The first selected row after row after (-1: from the top), or -1.
  long NextSelected(long after) const;

  // Icon index of a file name, by extension group (the default icon when none).
  int IconOfName(std::u16string_view name) const;

  // Image list indices.
  enum Image : int {
    kImgFolder = 0,
    kImgHiddenLight,
    kImgHiddenDark,
    kImgGroup0,
    kImgDefaultFile = kImgGroup0 + 8,
    kImageCount
  };

protected:
  wxString OnGetItemText(long item, long column) const override;
  int OnGetItemImage(long item) const override;

private:
  // The toolkit's window inside the list that draws the rows and takes the focus.
  wxWindow* rowsWindow_ = nullptr;
  void OnRowsFocused(wxFocusEvent& event);
  void OnItemFocused(wxListEvent& event);
  void BuildImageLists();
  void BuildColumns();
  void ApplySortKey();
  void ShowSortArrow();
  void UpdateCountLabel();
  // Empties the list a slice at a time, the control told first.
  void EmptyStorage(StepProgress& step);
  void Relist(bool read);
  void Notify(int code, long value);
  int HiddenFolderImage() const;
  bool ColumnIsDate(long column) const { return directoryMode_ ? column == 1 : column == 3; }

  mutable VrnStringsW_vlv storage_;
  std::u16string patterns_ = u"*.*";
  std::u16string current_;
  ListedNames listed_;
  wxEvtHandler* notifyTarget_ = nullptr;
  unsigned char messageFlag_ = 0;
  VrnDirList* dirList_ = nullptr;
  // The row pictures (kImg...), one bundle each: 16 x 16 at any scale.
  wxVector<wxBitmapBundle> images_;
  std::unordered_map<std::u16string, int> extensionIcons_;
  std::array<int, 4> fileWidths_{};
  std::array<int, 2> dirWidths_{};
  int sortColumn_[2] = {0, 0};
  bool descending_[2] = {false, false};
  wxStaticText* countLabel_ = nullptr;
  bool confirmInPlaceEdit_ = true;
  bool directoryMode_ = false;
  bool suspended_ = false;
  bool lastReloadShowedProgress_ = false;
  bool reloading_ = false;
  bool listingComplete_ = true;
};
