// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory list of the browser: the path from the drive down to the
// current directory, then the current directory's sub-directories. It owns
// the browser's current directory and the directory history; every change of
// directory goes through SetDirectoryW, and the candidate list follows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/vlbox.h>

#include "browse/DirHistory.h"
#include "browse/DirRows.h"

class wxTextCtrl;
class wxStaticText;
class wxMenu;
class VrnDriveCombo;
class VrnFileListViewABC;

class VrnDirList : public wxVListBox {
public:
  VrnDirList();
  ~VrnDirList() override;

  // initialDrive: anything but a letter starts in the process's current
  // directory. The special names mark the system's own directories.
  bool Create(wxWindow* parent, char16_t initialDrive, unsigned char messageFlag, std::u16string specialName1,
              std::u16string specialName2, wxWindowID id = 11333, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  // --- Directory changes ---
  // Any path text: "[...]" brackets, a trailing wildcard pattern or file name
  // (dropped), relative parts, another drive. False when nothing changed.
  bool SetDirectoryW(std::u16string_view path, bool addToHistory);
  // A directory, made the process's current directory.
  bool SetDirW(std::u16string_view dir, bool addToHistory);
  void ChangeDrive(char16_t letter);
  void FillList();
  void RefillAndFollow(bool makeCandidatesFollow);

  // --- Reading ---
  const std::u16string& GetCurrentDirW() const { return current_; }
  // The current directory without a trailing "\"; "C:" at a drive root.
  std::u16string GetDirNoSep() const;
  const std::u16string& GetPreviousDirW() const { return previous_; }
  std::u16string GetPathAt(std::size_t row) const;
  std::size_t RowCount() const { return rows_.size(); }
  const DirRow& RowAt(std::size_t row) const { return rows_.at(row); }
  // The text a row shows: its name, or for the drive's row the root as the
  // host names it ("/", or where the volume is mounted).
  std::u16string RowLabel(std::size_t row) const;
  int CurrentItem() const { return currentItem_; }

  // --- Links ---
  void LinkFileList(VrnFileListViewABC* list) { fileList_ = list; }
  void LinkDriveCombo(VrnDriveCombo* combo) { driveCombo_ = combo; }
  void LinkPathLabel(wxStaticText* label);
  // The directory input box: Enter goes there, and the box greys while it
  // does not have the focus.
  void LinkEditField(wxTextCtrl* field);
  void SetNotifyTarget(wxEvtHandler* target) { notifyTarget_ = target; }

  // --- Look ---
  void SetColours(const wxColour& selectedText, const wxColour& gradientFrom, const wxColour& gradientTo);
  bool SetFont(const wxFont& font) override;
  bool SetForegroundColour(const wxColour& colour) override;
  bool SetBackgroundColour(const wxColour& colour) override;

  DirExclusions& Exclusions() { return exclusions_; }

  // --- History ---
  DirHistory& History() { return history_; }
  bool StepHistory(HistoryDir direction);
  bool AddHistoryEntry(HistoryDir which, std::u16string_view dir) { return history_.AddHistoryEntry(which, dir); }
  void SetHistoryMax(int count) { history_.SetHistoryMax(count); }
  // The Parent Directory command. Returns the status text to show (empty for
  // none); showStatus, when given, gets it before the message box opens.
  std::u16string GoParent(const std::function<void(std::u16string_view)>& showStatus = {});
  // A menu of the list's entries, newest first, ids firstId, firstId + 1, ...
  // (null for an empty list). The caller shows it and passes the chosen id on.
  std::unique_ptr<wxMenu> BuildHistoryMenu(HistoryDir which, int firstId) const;
  // Pops the history menu up at pos in window; false when the list is empty
  // (the caller then shows NoMoreHistoryText).
  bool ShowHistoryMenu(HistoryDir which, wxWindow* window, const wxPoint& pos);
  DirHistory::MenuResult ChooseHistoryEntry(HistoryDir which, std::size_t index);
  // Removes entries that no longer lead anywhere; reports unless noResult is
  // set (the message's check box sets it).
  std::int64_t PurgeHistory(HistoryDir which, bool& noResult);

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

private:
  void OnKey(wxKeyEvent& event);
  void OnActivate(wxCommandEvent& event);
  void ChangeDriveImpl(char16_t letter, bool fromSetDirectory);
  void FollowAndNotify();
  void UpdateLabelAndField();
  void OnEditEnter(wxCommandEvent& event);
  void SelectRow(int row);
  // Scrolls so the current row and as many rows above it as fit are shown.
  void ShowCurrentWithAncestors();
  int FindSubDirRow(std::u16string_view name) const;

  std::vector<DirRow> rows_;
  std::u16string current_;
  std::u16string previous_;
  int currentItem_ = -1;
  DirHistory history_;
  VrnFileListViewABC* fileList_ = nullptr;
  VrnDriveCombo* driveCombo_ = nullptr;
  wxStaticText* pathLabel_ = nullptr;
  wxTextCtrl* editField_ = nullptr;
  wxEvtHandler* notifyTarget_ = nullptr;
  unsigned char messageFlag_ = 0;
  SpecialNames special_;
  char16_t creationDrive_ = 0;
  DirExclusions exclusions_;
  bool previousRecorded_ = false;
  // The last filling was cancelled while the subfolders were read: the
  // candidates of the folder are not read either.
  bool fillCancelled_ = false;
  bool scrollPending_ = false;  // filled before it had a size  // a drive change inside SetDirectoryW already set previous_
  static constexpr int kIndent = 8;

  wxColour textColour_;
  wxColour backColour_;
  wxColour selText_{255, 255, 255};
  wxColour selFrom_{210, 210, 250};
  wxColour selTo_{100, 100, 140};
  int brightness_ = 2;
  int itemHeight_ = 18;

  wxBitmap pathFolder_, openFolder_, folder_, hiddenLight_, hiddenDark_, markPath_, markSub_, driveBitmap_;
  wxColour editFg_, editBg_;
};
