// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Edit as Text": the new names of the preview in a plain text editor, one
// per line in row order, with the old names beside them for reference. OK
// takes the text only when it has one line per row and every changed line is
// a name; otherwise it says which line and why and stays open.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/dialog.h>

class PreviewList;
class wxButton;
class wxStaticText;
class wxTextCtrl;

class DlgEditNames : public wxDialog {
public:
  // What OK made of one line.
  struct Line {
    std::u16string name;     // the new name (internal form) when changed
    bool changed = false;    // the line differs from the name it showed
    bool sameAsOld = false;  // the line is the row's old name: the row is not renamed
  };

  // Many rows take a while: the progress shows, and when the user cancels
  // it the editor is left unready (not to be shown).
  DlgEditNames(wxWindow* parent, const PreviewList& rows, bool gradientButtons);
  // Whether the editor holds every name (the user did not cancel filling it).
  bool Ready() const { return ready_; }

  // The text as OK reads it; filled once OK has accepted it.
  const Line& LineAt(std::int64_t row) const { return lines_[static_cast<std::size_t>(row)]; }

  // How a name is written in the editor: as the user reads it, with control
  // characters shown as their visible pictures, so a name is always one line.
  static std::u16string EditorText(std::u16string_view name);

  wxTextCtrl* NewNames() const { return newNames_; }
  wxTextCtrl* OldNames() const { return oldView_; }
  wxStaticText* LineLabel() const { return lineLabel_; }
  wxButton* OkButton() const { return ok_; }

private:
  void OnOk();
  // Reads the text; true when it can be taken, else the refusal is shown.
  bool Accept();
  void FollowCaret();
  void GoToLine(std::int64_t line);
  void Finish(int code);

  std::vector<std::u16string> shown_;     // each row's new name as the editor first showed it
  std::vector<std::u16string> oldShown_;  // each row's old name as the editor shows it
  std::vector<std::u16string> oldNames_;  // each row's old name (internal form)
  std::vector<Line> lines_;
  long caretLine_ = -1;
  bool ready_ = false;

  wxTextCtrl* oldView_ = nullptr;
  wxTextCtrl* newNames_ = nullptr;
  wxStaticText* lineLabel_ = nullptr;
  wxButton* ok_ = nullptr;
};
