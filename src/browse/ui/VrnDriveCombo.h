// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drive selector above the directory list: one row per drive of the
// host's drive map, with the drive's picture and "C: [label]".
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/odcombo.h>

class VrnDirList;

class VrnDriveCombo : public wxOwnerDrawnComboBox {
public:
  VrnDriveCombo() = default;
  ~VrnDriveCombo() override;
  // initialLetter: the drive to select; anything but a letter means the
  // drive of the process's current directory.
  bool Create(wxWindow* parent, char16_t initialLetter, unsigned char messageFlag, wxWindowID id = 11331,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // Reads the drives again and fills the rows.
  void FillDrives();
  // Selects the drive's row (0 clears the selection) and lets the directory
  // list change to that drive. Nothing when it is already the current drive.
  void SelectDrive(char16_t letter);
  // Back to the drive selected before the last SelectDrive (the directory
  // list calls this when the drive was not ready).
  void RevertToPrevious();

  void LinkDirList(VrnDirList* list) { dirList_ = list; }
  char16_t CurrentDrive() const { return current_; }
  char16_t PreviousDrive() const { return previous_; }
  // Whether a row shows the drive; its row text ("C: [label]").
  bool HasRowFor(char16_t letter) const { return RowOf(letter) != wxNOT_FOUND; }
  wxString RowTextFor(char16_t letter) const;
  // The picture of the selected drive's type (invalid when nothing is selected).
  wxBitmap SelectedDriveBitmap() const;

  bool SetFont(const wxFont& font) override;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
  int RowOf(char16_t letter) const;
  void OnPicked(wxCommandEvent& event);
  // The rows again; when the volume of the current drive went, the user is
  // told and the root folder is shown in its place.
  void MountsChanged();
  void SelectRowOnly(char16_t letter);

  struct Row {
    char16_t letter;
    int kind;  // index into bitmaps_
  };
  std::vector<Row> rows_;
  wxBitmap bitmaps_[6];  // removable, fixed, remote, CD-ROM, RAM disk, current drive
  VrnDirList* dirList_ = nullptr;
  char16_t current_ = 0;
  char16_t previous_ = 0;
  unsigned char messageFlag_ = 0;
  int itemHeight_ = 24;
};
