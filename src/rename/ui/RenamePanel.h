// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lower part of the rename controls: the candidate count, "Clear Text",
// the scope and range lists that apply to every mode, the name length, the
// re-peek caption, "&Preview Result" and the mode label.
#include <cstdint>
#include <wx/panel.h>

class VrnCaptionPanel;
class wxButton;
class wxChoice;
class wxStaticText;

namespace renamepanelids {
inline constexpr int kClearText = 3006;
inline constexpr int kPreviewResult = 3007;
inline constexpr int kRepeekCaption = 11052;
}  // namespace renamepanelids

class RenamePanel : public wxPanel {
public:
  RenamePanel(wxWindow* parent, bool gradientButtons);

  wxChoice* ScopeList() const { return scope_; }
  wxChoice* RangeList() const { return range_; }
  // "Letter Case": a position of renametext::kLetterCaseItems.
  wxChoice* LetterCaseList() const { return letterCase_; }
  void SetLetterCase(int position);
  wxButton* ClearButton() const { return clear_; }
  wxStaticText* CountLabel() const { return count_; }
  wxButton* PreviewButton() const { return preview_; }
  // The spot of the re-peek caption (id 11052), for the text peek.
  VrnCaptionPanel* RepeekCaption() const { return repeekCaption_; }

  // Refills the lists (Sequential keeps only the first two items of each)
  // and selects the given positions, clamped to the list.
  void FillLists(bool sequential, int scopePosition, int rangePosition);

  void SetCandidateCount(std::int64_t count);
  // The length of the selected candidate's name, or "-".
  void SetNameLength(const wxString& text);
  wxString NameLengthText() const;
  wxString ModeLabelText() const;

  // Directory renaming: scope label and list off, the mode label changes, and
  // the name length shows "-".
  void SetDirectoryMode(bool on);
  // The candidate count and the mode label keep their colours, made legible
  // on the panel's background; called again when that changes.
  void ColourMarks();

private:
  wxStaticText* count_ = nullptr;
  bool directoryMode_ = false;
  wxButton* clear_ = nullptr;
  wxStaticText* scopeLabel_ = nullptr;
  wxChoice* scope_ = nullptr;
  wxChoice* range_ = nullptr;
  wxChoice* letterCase_ = nullptr;
  wxStaticText* nameLength_ = nullptr;
  VrnCaptionPanel* repeekCaption_ = nullptr;
  wxButton* preview_ = nullptr;
  wxStaticText* modeLabel_ = nullptr;
};
