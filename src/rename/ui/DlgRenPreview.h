// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal dialog between computing new names and renaming on disk: one
// checked row per candidate that would be renamed, the old name of the
// selected row, "Check All / None", "Rename &Now" and Cancel.
//
// The dialog is the preview list the rename run fills and reads.
#include <cstdint>
#include <memory>
#include <string_view>

#include <wx/dialog.h>

#include "rename/PreviewRow.h"

class DirectoryNames;
class PreviewCheckList;
class RenameSteps;
class VrnDirList;
class VrnFileListViewABC;
class VrnStaticText;
class wxButton;
class wxCheckBox;
class wxStaticText;

class DlgRenPreview : public wxDialog, public PreviewList {
public:
  static constexpr wxWindowID kId = 11044;
  static constexpr wxWindowID kListId = 11025;
  static constexpr wxWindowID kCheckAllId = 11031;
  static constexpr wxWindowID kRenameNowId = 11045;
  static constexpr wxWindowID kCancelId = 11046;
  static constexpr wxWindowID kFullPathId = 11071;
  // ShowModal's results besides the close box's wxID_CANCEL.
  static constexpr int kRenameNow = 4;
  static constexpr int kCancel = 16;

  // Where the old names are looked up and which directory a full path shows;
  // either may be null (then nothing is looked up, the path is the name).
  struct Links {
    VrnFileListViewABC* candidates = nullptr;
    VrnDirList* directories = nullptr;
    bool directoryMode = false;
  };

  DlgRenPreview(const Links& links, bool maximised);
  ~DlgRenPreview() override;

  // Creates the controls, binds the handlers and shows the counts; maximises
  // when the dialog was closed maximised last time.
  bool Build(wxWindow* parent, bool gradientButtons, const wxPoint& pos, const wxSize& size);

  // --- The preview list (filled by the preview phase, read by the execution) ---
  std::int64_t AppendRow(std::unique_ptr<PreviewRow> row) override;
  std::int64_t RowCount() const override;
  const PreviewRow* RowAt(std::int64_t i) const override;
  bool IsRowChecked(std::int64_t i) const override;
  void BeginAppend() override;
  void EndAppend() override;

  std::int64_t CountChecked() const;
  // Shows the state for c checked rows: the status text, "Check All / None"
  // and whether "Rename &Now" can be pressed.
  void UpdatePreviewState(std::int64_t checked);

  // With the names of the directory the rows are renamed in: marks the rows
  // whose new name will be taken when their turn comes and shows their
  // number beside the status; they are marked again whenever the rows
  // change. Null names mark nothing. A check that takes long shows its
  // progress; false when the user cancelled it (nothing is marked then).
  bool CheckClashes(std::shared_ptr<const DirectoryNames> names);
  // "Edit as Text...": the new names in a text editor; accepted lines
  // replace them.
  void EditAsText();

  // Selects a row as a click would (the old name is shown and looked up).
  void SelectRow(int row);
  // Sets "Check All / None" as a click would.
  void SetCheckAll(bool on);
  // Sets "Full Path" as a click would.
  void SetFullPath(bool on);

  // Records the placement the dialog is left with, then ends the modal run.
  void EndModal(int code) override;
  // The placement when the modal run ended: maximised or not, and the
  // position and size of the unmaximised window.
  bool WasMaximised() const { return maximised_; }
  const wxRect& ClosedRect() const { return closedRect_; }

  PreviewCheckList* List() const { return list_; }
  wxStaticText* StatusLabel() const { return status_; }
  VrnStaticText* InfoLabel() const { return info_; }
  wxCheckBox* FullPathBox() const { return fullPath_; }
  wxCheckBox* CheckAllBox() const { return checkAll_; }
  wxButton* RenameNowButton() const { return renameNow_; }
  wxButton* CancelButton() const { return cancel_; }
  wxStaticText* ClashLabel() const { return clashLabel_; }
  wxButton* EditTextButton() const { return editText_; }

private:
  void BindKeys(wxWindow* window);
  void OnKeyDown(wxKeyEvent& event);
  void OnRowToggled(wxCommandEvent& event);
  void OnCheckAll(wxCommandEvent& event);
  void OnRowSelected(wxCommandEvent& event);
  void OnFullPath(wxCommandEvent& event);
  // lookUp: also select the row's entry in the candidate list.
  void ShowSelectedRow(bool lookUp = true);
  void RowsChanged();
  // False when the user cancelled the check.
  bool MarkClashes();
  void FitInfoLines();
  void TrackNormalRect();

  Links links_;
  bool maximised_ = false;
  wxRect closedRect_;
  wxRect normalRect_;
  wxPoint placedAt_ = wxDefaultPosition;
  bool bulkUpdate_ = false;
  int selectedRow_ = -1;
  std::int64_t selectedCandidate_ = -1;

  PreviewCheckList* list_ = nullptr;
  wxStaticText* status_ = nullptr;
  VrnStaticText* info_ = nullptr;
  wxCheckBox* fullPath_ = nullptr;
  wxCheckBox* checkAll_ = nullptr;
  wxButton* renameNow_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxStaticText* clashLabel_ = nullptr;
  wxButton* editText_ = nullptr;
  std::shared_ptr<const DirectoryNames> directoryNames_;
  // The progress of the long work on the rows (the clash check, the edited names).
  std::unique_ptr<RenameSteps> steps_;
};
