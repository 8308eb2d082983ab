// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/DlgEditNames.h"

#include <optional>

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include "controls/StepProgress.h"
#include "controls/TextColours.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "foundation/Message.h"
#include "host/Names.h"
#include "rename/NameEdit.h"
#include "rename/PreviewRow.h"
#include "host/gui/Accessibility.h"

namespace {

// Used as the dialog's caption, the progress title and the caption of the refusal message.
constexpr std::u16string_view kTitle = u"Edit as Text";

std::u16string Decimal(std::int64_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// The text a control takes in one insertion: large enough that the
// insertions cost little, small enough that one takes a few milliseconds.
constexpr std::size_t kChunkUnits = 256 * 1024;

// Fills the control with the lines, one insertion per chunk, the progress
// told after each. False when the user cancelled.
bool FillLines(wxTextCtrl* control, const std::vector<std::u16string>& lines, StepProgress& progress,
               std::int64_t doneBefore) {
  // Frozen, the view lays nothing out while the text grows.
  control->Freeze();
  // The chunk is sent once it reaches kChunkUnits, so it can run past that by part of one line.
  // The extra reserve covers usual names.
  std::u16string chunk;
  chunk.reserve(kChunkUnits + 256);
  bool goOn = true;
  for (std::size_t i = 0; i < lines.size() && goOn; ++i) {
    // The separator goes in front of every line but the first, including the first line of the
    // next chunk. The text therefore has no trailing newline and has exactly one line per row.
    if (i) chunk += u'\n';
    chunk += lines[i];
    // Example: with 100-unit names a chunk grows by 101 units per line and is sent after 2596
    // lines, when it first reaches 262144.
    if (chunk.size() >= kChunkUnits || i + 1 == lines.size()) {
      control->AppendText(ToWx(chunk));
      chunk.clear();
      // Progress counts lines, offset by doneBefore, so both panes share one phase running from 0
      // to 2 × count.
      goOn = progress.Update(doneBefore + static_cast<std::int64_t>(i) + 1);
    }
  }
  // Thawed on cancel too, because the loop only stops and does not return early.
  control->Thaw();
  return goOn;
}

}  // namespace

std::u16string DlgEditNames::EditorText(std::u16string_view name) {
  return host::VisibleName(name);
}

// If the user cancels while names are gathered or filled, the constructor returns early, so ready_
// stays false and no handlers are bound.
DlgEditNames::DlgEditNames(wxWindow* parent, const PreviewList& rows, bool gradientButtons)
    : wxDialog(parent, wxID_ANY, ToWx(kTitle), wxDefaultPosition, wxSize(720, 520),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER) {
  host::a11y::Describe(this, host::a11y::Role::Dialog, GetTitle());
  const std::int64_t count = rows.RowCount();
  // Many names take a while to gather and to give to the text views: the
  // progress shows over the preview, and Cancel leaves the editor unopened.
  StepProgress progress(parent, ToWx(kTitle));
  progress.Phase("Gathering the names", count);
  shown_.reserve(static_cast<std::size_t>(count));
  oldShown_.reserve(static_cast<std::size_t>(count));
  oldNames_.reserve(static_cast<std::size_t>(count));
  for (std::int64_t r = 0; r < count; ++r) {
    const PreviewRow* row = rows.RowAt(r);
    shown_.push_back(row ? EditorText(row->newName.View()) : std::u16string());
    // The internal spelling is kept so that a line equal to the shown old name can restore the
    // name exactly.
    oldNames_.emplace_back(row ? row->oldName.View() : std::u16string_view());
    oldShown_.push_back(EditorText(oldNames_.back()));
    if (!progress.Update(r + 1, oldNames_.back())) return;
  }

  const wxFont mono(wxFontInfo(GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(new wxStaticText(this, wxID_ANY,
                            "One new name per line, in the order of the preview. A line left as the old name is not "
                            "renamed."),
           0, wxALL, 8);

  // Two columns and two rows: the labels sit in row 0 and the panes in row 1, which alone grows;
  // both columns share the width equally.
  auto* panes = new wxFlexGridSizer(2, 2, 4, 8);
  panes->AddGrowableCol(0, 1);
  panes->AddGrowableCol(1, 1);
  panes->AddGrowableRow(1, 1);
  auto* oldLabel = new wxStaticText(this, wxID_ANY, "Old names:");
  auto* newLabel = new wxStaticText(this, wxID_ANY, "&New names:");
  panes->Add(oldLabel);
  panes->Add(newLabel);
  oldView_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 300),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxTE_NOHIDESEL);
  oldView_->SetFont(mono);
  const wxColour oldFace(245, 245, 240);
  oldView_->SetBackgroundColour(oldFace);
  oldView_->SetForegroundColour(ReadableOn(oldFace, ThemeText()));
  newNames_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 300),
                             wxTE_MULTILINE | wxTE_DONTWRAP);
  host::a11y::LinkLabel(oldLabel, oldView_);
  host::a11y::LinkLabel(newLabel, newNames_);
  newNames_->SetFont(mono);
  panes->Add(oldView_, 1, wxEXPAND);
  panes->Add(newNames_, 1, wxEXPAND);
  box->Add(panes, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

  lineLabel_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
  box->Add(lineLabel_, 0, wxEXPAND | wxALL, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  ok_ = new wxXiButton(this, wxID_OK, wxGetStockLabel(wxID_OK), wxSize(96, 26), gradientButtons);
  buttons->Add(ok_, 0, wxALIGN_CENTRE_VERTICAL);
  buttons->AddSpacer(5);
  auto* cancel = new wxXiButton(this, wxID_CANCEL, wxGetStockLabel(wxID_CANCEL), wxSize(96, 26), gradientButtons);
  buttons->Add(cancel, 0, wxALIGN_CENTRE_VERTICAL);
  buttons->AddSpacer(10);
  box->Add(buttons, 0, wxEXPAND | wxBOTTOM, 8);
  SetSizer(box);
  SetMinSize(wxSize(420, 300));

  progress.Phase("Filling the editor", 2 * count);
  // If filling the old pane is cancelled, the new pane is not filled at all.
  if (!FillLines(oldView_, oldShown_, progress, 0) || !FillLines(newNames_, shown_, progress, count)) return;
  // AppendText marks the control as modified. Discarding that leaves the modified flag to the
  // user's edits alone.
  newNames_->DiscardEdits();
  ready_ = true;

  ok_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); });
  // Enter makes a new line in the editor; OK is pressed, not defaulted.
  SetEscapeId(wxID_CANCEL);
  // Skip lets the control handle the event first. CallAfter reads the caret only after the control
  // has moved it or changed the text.
  auto follow = [this](wxEvent& event) {
    event.Skip();
    CallAfter([this] { FollowCaret(); });
  };
  newNames_->Bind(wxEVT_KEY_UP, follow);
  newNames_->Bind(wxEVT_LEFT_UP, follow);
  newNames_->Bind(wxEVT_TEXT, follow);
  newNames_->Bind(wxEVT_SET_FOCUS, follow);

  CentreOnParent();
  newNames_->SetFocus();
  newNames_->SetInsertionPoint(0);
  FollowCaret();
  // Once shown, the keyboard belongs to the new names, even where the
  // preview below had pulled it to itself.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    event.Skip();
    CallAfter([this] {
      if (newNames_->IsShownOnScreen()) newNames_->SetFocus();
    });
  });
}

void DlgEditNames::FollowCaret() {
  long column = 0, line = 0;
  if (!newNames_->PositionToXY(newNames_->GetInsertionPoint(), &column, &line)) return;
  const std::int64_t rows = static_cast<std::int64_t>(oldShown_.size());
  std::u16string text = u"Line " + Decimal(line + 1) + u" of " + Decimal(rows);
  if (line < rows) text += u", old name: " + oldShown_[static_cast<std::size_t>(line)];
  lineLabel_->SetLabel(ToWx(text));
  if (line == caretLine_ || line >= rows) return;
  caretLine_ = line;
  const long start = oldView_->XYToPosition(0, line);
  if (start < 0) return;
  // The length is measured after conversion, in the same units as the control's positions.
  const long end = start + static_cast<long>(ToWx(oldShown_[static_cast<std::size_t>(line)]).length());
  oldView_->ShowPosition(start);
  oldView_->SetSelection(start, end);
}

void DlgEditNames::GoToLine(std::int64_t line) {
  const long last = newNames_->GetNumberOfLines() - 1;
  const long y = static_cast<long>(std::min<std::int64_t>(std::max<std::int64_t>(line, 0), last < 0 ? 0 : last));
  const long pos = newNames_->XYToPosition(0, y);
  newNames_->SetFocus();
  if (pos >= 0) {
    newNames_->SetInsertionPoint(pos);
    newNames_->ShowPosition(pos);
  }
  FollowCaret();
}

// The progress is held in an optional so it can be destroyed before the refusal message appears.
bool DlgEditNames::Accept() {
  // Read back in chunks, then checked line by line; cancelled, nothing is
  // taken and the editor stays open.
  std::optional<StepProgress> shown;
  StepProgress& progress = shown.emplace(this, ToWx(kTitle));
  const long length = newNames_->GetLastPosition();
  progress.Phase("Reading the edited names", length);
  std::u16string text;
  text.reserve(static_cast<std::size_t>(std::max(length, 0L)));
  // Example: a length of 600000 is read as [0, 262144), [262144, 524288) and [524288, 600000).
  for (long from = 0; from < length; from += static_cast<long>(kChunkUnits)) {
    text += FromWx(newNames_->GetRange(from, std::min(length, from + static_cast<long>(kChunkUnits))));
    if (!progress.Update(std::min(length, from + static_cast<long>(kChunkUnits)))) return false;
  }
  const std::vector<std::u16string_view> lines = nameedit::SplitLines(text);
  const std::int64_t rows = static_cast<std::int64_t>(shown_.size());
  std::u16string problem = nameedit::CountProblem(static_cast<std::int64_t>(lines.size()), rows);
  // The caret goes to the first extra line, or past the last line when lines are missing. Example:
  // 7 lines for 5 rows gives index 5, and 3 lines for 5 rows gives index 3, which GoToLine clamps
  // to the last line.
  std::int64_t badLine = std::min<std::int64_t>(static_cast<std::int64_t>(lines.size()), rows);
  std::vector<Line> taken;
  if (problem.empty()) {
    taken.resize(lines.size());
    progress.Phase("Checking the edited names", static_cast<std::int64_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size() && problem.empty(); ++i) {
      if (!progress.Update(static_cast<std::int64_t>(i), lines[i])) return false;
      // A line still equal to what it first showed keeps the default Line, with changed set to
      // false.
      if (lines[i] == shown_[i]) continue;
      Line& out = taken[i];
      out.changed = true;
      if (lines[i] == oldShown_[i]) {
        // The old name written back: kept exactly as the entry spells it.
        out.sameAsOld = true;
        out.name = oldNames_[i];
        continue;
      }
      // Only lines that differ from both the shown new name and the old name are checked as names,
      // and the loop stops at the first problem.
      problem = nameedit::LineProblem(static_cast<std::int64_t>(i) + 1, lines[i]);
      badLine = static_cast<std::int64_t>(i);
      out.name = lines[i];
    }
  }
  shown.reset();
  if (!problem.empty()) {
    ShowCoreMessage(msg::kOk | msg::kIconExclamation, problem, kTitle);
    GoToLine(badLine);
    return false;
  }
  // lines_ is replaced only on success, so a refused text leaves it as it was.
  lines_ = std::move(taken);
  return true;
}

void DlgEditNames::OnOk() {
  if (Accept()) Finish(wxID_OK);
}

// A modal run ends with the code. Otherwise the code is stored and the dialog hidden.
void DlgEditNames::Finish(int code) {
  if (IsModal()) {
    EndModal(code);
  } else {
    // Shown without a modal loop of its own (a test's modal hook): the
    // result is read back with GetReturnCode().
    SetReturnCode(code);
    Hide();
  }
}
