// SPDX-License-Identifier: GPL-3.0-or-later
// The preview dialog on its own: counts and labels, the check list's keys
// and clicks, "Check All / None", "Full Path" and the look-up of the
// selected row's entry in the candidate list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnStaticText.h"
#include "controls/WxText.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/PreviewRow.h"
#include "support/TestEnv.h"

namespace {

class FlowPreview : public testing::Test {
protected:
  // Shown before any dialog is built on it, so every test's dialog has a visible top-level parent
  // and no main window is involved.
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "preview parent", wxPoint(10, 10), wxSize(700, 500));
    frame_->Show();
  }
  void TearDown() override {
    // dialog_ is set only by Make; a test that destroys its dialog itself must reset dialog_ to
    // null, or it would be destroyed twice here.
    if (dialog_) dialog_->Destroy();
    frame_->Destroy();
    // Handles the events the two Destroy calls left queued, so the next test does not start with
    // them pending.
    wxTheApp->ProcessPendingEvents();
  }

  // A dialog holding one row per old name (new name: "new_" + old).
  DlgRenPreview* Make(const std::vector<std::u16string>& oldNames, DlgRenPreview::Links links = {}) {
    dialog_ = new DlgRenPreview(links, false);
    // EXPECT rather than ASSERT: a gtest ASSERT can only return from a void function, so a failed
    // Build is recorded and the helper carries on returning the dialog.
    EXPECT_TRUE(dialog_->Build(frame_, false, wxPoint(40, 40), wxSize(420, 360)));
    // Rows go in between BeginAppend and EndAppend, and AppendRow takes ownership of each one. The
    // name "a" gives the row "a" > "new_a"; a negative return from AppendRow counts as a failure.
    dialog_->BeginAppend();
    for (const auto& n : oldNames) {
      auto row = std::make_unique<PreviewRow>();
      row->newName.Assign(u"new_" + n);
      row->oldName.Assign(n);
      EXPECT_GE(dialog_->AppendRow(std::move(row)), 0);
    }
    dialog_->EndAppend();
    // The rows arrive checked (the key test finds row 0 still checked), so the labels, the Check
    // All box and Rename Now are refreshed once from the full count before the dialog is shown.
    dialog_->UpdatePreviewState(dialog_->CountChecked());
    dialog_->Show();
    return dialog_;
  }

  // Sends a key-down straight to the check list's own handlers, so no focus, real keyboard or
  // modal loop is needed.
  void Key(int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(dialog_->List());
    dialog_->List()->ProcessWindowEvent(key);
  }

  wxFrame* frame_ = nullptr;
  DlgRenPreview* dialog_ = nullptr;
};

// The status text, Check All and Rename Now follow only the count passed to UpdatePreviewState.
// Check All is ticked only when every row counts, and a count of zero disables Rename Now and
// swaps in the "No item selected" text.
TEST_F(FlowPreview, CheckedCountDrivesLabelCheckAllAndRenameNow) {
  DlgRenPreview* dlg = Make({u"a", u"b", u"c"});
  EXPECT_EQ(dlg->GetTitle(), "Preview Rename Results");
  EXPECT_EQ(dlg->GetId(), DlgRenPreview::kId);
  EXPECT_EQ(dlg->List()->GetId(), DlgRenPreview::kListId);
  EXPECT_EQ(dlg->InfoLabel()->GetLabel(), "Select one for its original name.");
  EXPECT_EQ(dlg->CancelButton()->GetLabel(), "&Cancel");

  const struct {
    std::int64_t checked;
    const char* label;
    bool all;
    bool renameNow;
  } cases[] = {
      {3, "3 item(s) will be renamed.", true, true},
      {1, "1 item(s) will be renamed.", false, true},
      {0, "No item selected for renaming.", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checked);
    dlg->UpdatePreviewState(c.checked);
    EXPECT_EQ(dlg->StatusLabel()->GetLabel(), c.label);
    EXPECT_EQ(dlg->CheckAllBox()->GetValue(), c.all);
    EXPECT_EQ(dlg->RenameNowButton()->IsEnabled(), c.renameNow);
  }
}

TEST_F(FlowPreview, KeysToggleCheckAndUncheckTheCurrentRow) {
  DlgRenPreview* dlg = Make({u"a", u"b"});
  dlg->List()->SetSelection(1);
  int events = 0;
  // Skip lets any handler the dialog has bound to the same event still run after this counter.
  dlg->List()->Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent& e) {
    EXPECT_EQ(e.GetInt(), 1);
    ++events;
    e.Skip();
  });
  // Row 1 is current. Space flips it; '-' and numpad minus uncheck, '+' and numpad plus check; 'x'
  // does nothing. The count rises only on a real change: numpad minus on an unchecked row stays at
  // 3, and numpad plus on a checked row stays at 4.
  const struct {
    int key;
    bool after;
    int events;
  } steps[] = {
      {WXK_SPACE, false, 1}, {WXK_SPACE, true, 2}, {'-', false, 3}, {WXK_NUMPAD_SUBTRACT, false, 3},
      {'+', true, 4},        {WXK_NUMPAD_ADD, true, 4}, {'x', true, 4},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key);
    Key(s.key);
    EXPECT_EQ(dlg->IsRowChecked(1), s.after);
    EXPECT_TRUE(dlg->IsRowChecked(0));
    EXPECT_EQ(events, s.events);
  }
}

// Checks changed through the list itself must reach the dialog's controls as well. After two rows
// are checked again Check All stays off, and the third row brings it back.
TEST_F(FlowPreview, UncheckingEveryRowThenCheckingThemAgainFollowsInTheControls) {
  DlgRenPreview* dlg = Make({u"a", u"b", u"c"});
  for (int r = 0; r < 3; ++r) dlg->List()->Check(r, false);
  EXPECT_EQ(dlg->StatusLabel()->GetLabel(), "No item selected for renaming.");
  EXPECT_FALSE(dlg->RenameNowButton()->IsEnabled());
  EXPECT_FALSE(dlg->CheckAllBox()->GetValue());
  for (int r = 0; r < 2; ++r) dlg->List()->Check(r, true);
  EXPECT_FALSE(dlg->CheckAllBox()->GetValue());
  dlg->List()->Check(2, true);
  EXPECT_TRUE(dlg->CheckAllBox()->GetValue());
  EXPECT_EQ(dlg->StatusLabel()->GetLabel(), "3 item(s) will be renamed.");
}

TEST_F(FlowPreview, CheckAllNoneSetsEveryRow) {
  DlgRenPreview* dlg = Make({u"a", u"b", u"c", u"d"});
  // Row 1 is unchecked first, so the first SetCheckAll(false) starts from a partly checked list
  // rather than from all or none.
  dlg->List()->Check(1, false);
  for (bool on : {false, true, false}) {
    dlg->SetCheckAll(on);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(dlg->IsRowChecked(r), on) << r;
    EXPECT_EQ(dlg->CountChecked(), on ? 4 : 0);
    EXPECT_EQ(dlg->RenameNowButton()->IsEnabled(), on);
    EXPECT_EQ(dlg->StatusLabel()->GetLabel(), on ? "4 item(s) will be renamed." : "No item selected for renaming.");
  }
}

TEST_F(FlowPreview, ClickOnTheBoxTogglesAClickOnTheTextOnlySelects) {
  DlgRenPreview* dlg = Make({u"a", u"b"});
  // A fixed size, layout and handled events make GetItemRect return real geometry; the ASSERT
  // stops the test on a zero-height row before any click lands on nothing.
  dlg->SetSize(wxSize(420, 360));
  dlg->Layout();
  wxTheApp->ProcessPendingEvents();
  PreviewCheckList* list = dlg->List();
  const wxRect row0 = list->GetItemRect(0);
  ASSERT_GT(row0.height, 0);
  const wxRect box = list->CheckBoxRect(row0);
  // The point 100 px into row 0 lies on its text and only selects it. The centre of CheckBoxRect
  // toggles, once to unchecked and once back, and row 1 is never affected.
  const struct {
    wxPoint at;
    bool checkedAfter;
  } clicks[] = {
      {wxPoint(row0.x + 100, row0.y + row0.height / 2), true},  // on the text: no change
      {wxPoint(box.x + box.width / 2, box.y + box.height / 2), false},
      {wxPoint(box.x + box.width / 2, box.y + box.height / 2), true},
  };
  for (const auto& c : clicks) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(c.at);
    down.SetEventObject(list);
    list->ProcessWindowEvent(down);
    EXPECT_EQ(dlg->IsRowChecked(0), c.checkedAfter);
    EXPECT_TRUE(dlg->IsRowChecked(1));
  }
}

// Row height is the character height plus 6, raised to 18 when that sum is 16 or less. A character
// height of 10 gives 16, which becomes 18; one of 20 gives 26.
TEST_F(FlowPreview, RowHeightFollowsTheFontWithEighteenAtLeast) {
  DlgRenPreview* dlg = Make({u"a"});
  PreviewCheckList* list = dlg->List();
  for (int points : {6, 8, 20}) {
    wxFont font{wxFontInfo(points)};
    list->SetFont(font);
    const int pixels = list->GetCharHeight() + 6;
    EXPECT_EQ(list->RowHeight(), pixels <= 16 ? 18 : pixels) << points;
  }
}

// Old names and paths, and the candidate list following the selected row.
class FlowPreviewWithLists : public FlowPreview {
protected:
  // Adds three real files, plus a directory list and candidate list linked both ways in the parent
  // frame, so a selected row has an entry to look up.
  void SetUp() override {
    FlowPreview::SetUp();
    for (const char* n : {"one.txt", "three.txt", "two.txt"}) dir_.MakeFile(n, n);
    auto* box = new wxBoxSizer(wxVERTICAL);
    dirs_ = new VrnDirList;
    dirs_->Create(frame_, 0, 0, u"", u"");
    files_ = new VrnFileListView;
    files_->Create(frame_, 0, 0);
    dirs_->LinkFileList(files_);
    files_->LinkDirList(dirs_);
    box->Add(dirs_, 1, wxEXPAND);
    box->Add(files_, 1, wxEXPAND);
    frame_->SetSizer(box);
    frame_->Layout();
    // ASSERT in SetUp ends the test here if the folder cannot be opened.
    ASSERT_TRUE(dirs_->SetDirectoryW(host::PathToInternal(dir_.path().string()), true));
  }
  testenv::TempDir dir_;
  VrnDirList* dirs_ = nullptr;
  VrnFileListView* files_ = nullptr;
};

TEST_F(FlowPreviewWithLists, SelectedRowShowsItsOldNameAndSelectsItsEntry) {
  // The dialog shows two of the three files, so a selection landing on three.txt or on several
  // entries shows up as a failure.
  DlgRenPreview* dlg = Make({u"one.txt", u"two.txt"}, DlgRenPreview::Links{files_, dirs_, false});
  const std::u16string dir = host::Utf8ToUtf16(dir_.path().string());  // the host path

  const struct {
    int row;
    bool fullPath;
    std::u16string info;
    const char16_t* entry;
  } steps[] = {
      {1, false, u"two.txt", u"two.txt"},
      {1, true, dir + u"/two.txt", u"two.txt"},  // toggling Full Path shows the same row again
      {0, true, dir + u"/one.txt", u"one.txt"},
      {0, false, u"one.txt", u"one.txt"},
  };
  // Each step either flips Full Path, which shows the current row again, or selects a row. The
  // info label then shows the old name, prefixed with the folder when Full Path is on.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    if (dlg->FullPathBox()->GetValue() != s.fullPath)
      dlg->SetFullPath(s.fullPath);
    else
      dlg->SelectRow(s.row);
    EXPECT_EQ(FromWx(dlg->InfoLabel()->GetLabel()), s.info);
    const std::int64_t pos = files_->FindByName(s.entry);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(files_->NextSelected(-1), pos);
    // NextSelected(-1) yields the first selected index, and asking again from it yields -1, so
    // that entry is the only one selected.
    EXPECT_EQ(files_->NextSelected(static_cast<long>(pos)), -1);  // only that one
  }
}

TEST_F(FlowPreviewWithLists, InfoLabelColoursFollowTheRenamingMode) {
  const struct {
    bool directoryMode;
    wxColour text;
  } cases[] = {{false, wxColour(40, 105, 130)}, {true, wxColour(110, 60, 150)}};
  for (const auto& c : cases) {
    DlgRenPreview* dlg = Make({u"one.txt"}, DlgRenPreview::Links{files_, dirs_, c.directoryMode});
    EXPECT_EQ(dlg->InfoLabel()->GetForegroundColour(), c.text);
    if (!c.directoryMode) {
      EXPECT_EQ(dlg->InfoLabel()->GetBackgroundColour(), wxColour(255, 255, 230));
    }
    // Each pass destroys its dialog and clears dialog_ before Make builds the next one, so
    // TearDown does not destroy it a second time.
    dialog_->Destroy();
    dialog_ = nullptr;
  }
}

}  // namespace
