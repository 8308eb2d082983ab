// SPDX-License-Identifier: GPL-3.0-or-later
// The main window routes the file commands: a double-click on a candidate
// runs the chosen double-click command, the Delete key delists, F5
// refreshes, and Copy To reaches the disk operation with the menu's label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }

// Lets the toolkit deliver what the simulator sent.
void Settle() {
  // Ten rounds of a 20 ms sleep and a yield give about 200 ms for simulated input and the events
  // it triggers; passing true makes a nested yield return quietly.
  for (int i = 0; i < 10; ++i) {
    wxMilliSleep(20);
    wxTheApp->Yield(true);
  }
}

// Each test gets a fresh main window listing a folder of a.txt, b.txt and c.txt, each file holding
// its own name; recorder_ captures every message box the frame shows, so tests can read its text
// and caption.
class FrameFileCommandTest : public testing::Test {
protected:
  void SetUp() override {
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) work_.MakeFile(n, n);
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Move(0, 0);
    frame_->Show(true);
    // The tests rely on the rows coming out as a.txt, b.txt, c.txt, so row 1 is b.txt.
    frame_->DirList()->SetDirectoryW(Internal(work_.path()), true);
    // Saved settings may hide the status bar, but a test reads its field 1.
    if (!frame_->GetStatusBar()) frame_->RunCommand(cmd::ViewStatusBar);
    Settle();
  }
  void TearDown() override {
    frame_->Close(true);
    wxTheApp->ProcessPendingEvents();
  }

  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> out;
    // Names in display order, from row 0 to Count()-1.
    for (std::int64_t i = 0; i < frame_->FileList()->Count(); ++i) out.push_back(frame_->FileList()->GetNameAt(i));
    return out;
  }
  // The screen point of a candidate row's name.
  wxPoint RowPoint(long row) const {
    // The point sits 20 pixels into the row and halfway down it, e.g. a rect at y 40 with height
    // 18 gives client y 49, then converted to screen for the simulator.
    wxRect r;
    frame_->FileList()->GetItemRect(row, r);
    return frame_->FileList()->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2));
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  testenv::MessageRecorder recorder_;
  MainFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(FrameFileCommandTest, DoubleClickOnACandidateRunsTheChosenCommand) {
  // Set straight in the frame's option ints, so the double-click runs Copy Name instead of the
  // default command.
  frame_->Ints()[optint::kDoubleClickCommand] = cmd::CopyName;
  wxUIActionSimulator sim;
  sim.MouseMove(RowPoint(1));
  Settle();
  sim.MouseDblClick();
  Settle();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText(), "b.txt");
  ASSERT_NE(frame_->GetStatusBar(), nullptr);
  // The text ends with a bracketed time, so only the part up to "[20" is fixed.
  EXPECT_TRUE(frame_->GetStatusBar()->GetStatusText(1).StartsWith("Copied the candidate's name to Clipboard - [20"));
}

TEST_F(FrameFileCommandTest, KeysReachDelistAndRefresh) {
  wxUIActionSimulator sim;
  sim.MouseMove(RowPoint(0));
  Settle();
  sim.MouseClick();
  Settle();
  // Delete only drops the row from the list; the file stays on disk.
  sim.Char(WXK_DELETE);
  Settle();
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"b.txt", u"c.txt"}));
  EXPECT_TRUE(fs::exists(work_.path() / "a.txt"));
  // The reread folder lists the dropped row again.
  sim.Char(WXK_F5);
  Settle();
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"a.txt", u"b.txt", u"c.txt"}));
  EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(FrameFileCommandTest, CopyToUsesTheMenuLabelAsCaption) {
  // Every selected row is cleared so Copy To finds nothing chosen and answers with its message.
  frame_->FileList()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
  for (long i = frame_->FileList()->NextSelected(-1); i != -1; i = frame_->FileList()->NextSelected(i))
    frame_->FileList()->SetItemState(i, 0, wxLIST_STATE_SELECTED);
  frame_->RunCommand(cmd::CopyTo);
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].text, u"Sorry,\n\nbut nothing to do with nothing chosen!");
  // The label as the menu shows it, shortcut text included when there is one.
  const wxString label = frame_->GetMenuBar()->FindItem(cmd::CopyTo)->GetItemLabel();
  // A shortcut text may follow the label, so only its start is checked.
  EXPECT_TRUE(label.StartsWith("Copy To Directory...")) << label;
  EXPECT_EQ(ToWx(recorder_.shown[0].caption), label);
}
