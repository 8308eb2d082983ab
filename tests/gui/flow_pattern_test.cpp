// SPDX-License-Identifier: GPL-3.0-or-later
// Regular expressions, Match Case and letter case in the real main window,
// driven with the keyboard as a user does: the check boxes by their
// mnemonics, the texts typed, F9 for the preview, Enter in it, Undo Multiple
// from the menu by its keys; and the options back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "rename/LetterCase.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace fs = std::filesystem;
using testenv::FocusOn;
using testenv::Press;
using testenv::RunUntil;
using testenv::Settle;
using testenv::WhenShown;

namespace {

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Type(const char* text) {
  wxUIActionSimulator().Text(text);
  Settle(100);
}

class FlowPattern : public testing::Test {
protected:
  void TearDown() override {
    if (frame_) Close();
  }
  void Open() {
    frame_ = new MainFrame(wxEmptyString, wxSize(1000, 700));
    frame_->Show(true);
    Settle(300);
    const std::u16string target = host::PathToInternal(work_.path().string());
    // False also when the window is there already.
    if (!frame_->DirList()->SetDirectoryW(target, true)) {
      ASSERT_TRUE(host::SamePath(frame_->DirList()->GetCurrentDirW(), target));
    }
    Settle();
  }
  void Close() {
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();
  }
  // Replaces the text of the From or To box by typing.
  void TypeInto(VrnGradComboBox* box, const char* text) {
    ASSERT_TRUE(FocusOn(box));
    Press('a', wxMOD_CONTROL);
    Press(WXK_DELETE);
    Type(text);
    ASSERT_EQ(box->GetValue(), wxString::FromUTF8(text));
  }
  // Once the preview opens: its rows as "old>new" into rows, then Enter
  // (Rename Now).
  static void RenameNowWithEnter(std::vector<std::string>& rows) {
    WhenShown<DlgRenPreview>([&rows](DlgRenPreview& dlg) {
      for (std::int64_t r = 0; r < dlg.RowCount(); ++r)
        rows.push_back(ToUtf8(dlg.OldNameAt(r)) + ">" + ToUtf8(dlg.NewNameAt(r)));
      Press(WXK_RETURN);
      RunUntil([&] { return !dlg.IsModal(); });
    });
  }
  void MakeFiles(std::initializer_list<const char*> names) {
    for (const char* n : names) work_.MakeFile(n, n);
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  std::vector<std::u16string> shown_;
  ScopedMessageFunction recorder_{[this](int style, std::u16string_view text, std::u16string_view, unsigned char*) {
    shown_.emplace_back(text);
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  }};
  MainFrame* frame_ = nullptr;
};

TEST_F(FlowPattern, RegexTickedByItsMnemonicRenamesWithGroupsAndIsUndone) {
  MakeFiles({"IMG_7.jpg", "IMG_12.jpg", "notes.txt"});
  Open();
  ModeNotebook* book = frame_->Notebook();
  TypeInto(book->FromBox(), "IMG_(\\d+)");
  TypeInto(book->ToBox(), "photo $1");
  EXPECT_FALSE(book->RegexBox()->GetValue());
  Press('x', wxMOD_ALT);
  ASSERT_TRUE(RunUntil([&] { return book->RegexBox()->GetValue(); }, 2000));
  Press('m', wxMOD_ALT);
  ASSERT_TRUE(RunUntil([&] { return book->MatchCaseBox()->GetValue(); }, 2000));

  std::vector<std::string> rows;
  RenameNowWithEnter(rows);
  ASSERT_TRUE(FocusOn(book->ToBox()));
  Press(WXK_F9);
  ASSERT_TRUE(RunUntil([&] { return Entries(work_.path()).front() == "notes.txt"; }, 5000));
  EXPECT_EQ(rows, (std::vector<std::string>{"IMG_12.jpg>photo 12.jpg", "IMG_7.jpg>photo 7.jpg"}));
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"notes.txt", "photo 12.jpg", "photo 7.jpg"}));

  // Undo Multiple, the first item of the Commands menu, by keys; its
  // question is answered Yes.
  ASSERT_TRUE(FocusOn(frame_->FileList()));
  Press('c', wxMOD_ALT);
  Settle(300);
  Press(WXK_RETURN);  // its first item
  ASSERT_TRUE(RunUntil([&] { return Entries(work_.path()).front() == "IMG_12.jpg"; }, 5000));
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"IMG_12.jpg", "IMG_7.jpg", "notes.txt"}));

  // The choices are there again after a restart; the letter case too.
  frame_->Panel()->LetterCaseList()->SetSelection(static_cast<int>(LetterCase::Title));
  Close();
  Open();
  EXPECT_TRUE(frame_->Notebook()->RegexBox()->GetValue());
  EXPECT_TRUE(frame_->Notebook()->MatchCaseBox()->GetValue());
  EXPECT_EQ(frame_->Panel()->LetterCaseList()->GetSelection(), static_cast<int>(LetterCase::Title));
}

TEST_F(FlowPattern, ABrokenPatternIsRefusedBeforeThePreviewAndRenamesNothing) {
  MakeFiles({"IMG_7.jpg", "notes.txt"});
  Open();
  ModeNotebook* book = frame_->Notebook();
  TypeInto(book->FromBox(), "(IMG_(\\d+)");
  TypeInto(book->ToBox(), "$2");
  Press('x', wxMOD_ALT);
  ASSERT_TRUE(RunUntil([&] { return book->RegexBox()->GetValue(); }, 2000));
  shown_.clear();
  auto pressF9 = [&] {
    Press(WXK_F9);
    RunUntil([&] { return !shown_.empty(); }, 3000);
    Settle(200);
  };
  // Should the preview open after all, it is recorded and cancelled; any
  // other dialog fails the test.
  bool previewShown = false;
  wxTEST_DIALOG(pressF9(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview*) {
                             previewShown = true;
                             return static_cast<int>(DlgRenPreview::kCancel);
                           }).Optional());
  EXPECT_FALSE(previewShown);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(ToUtf8(shown_.front()), "Missing closing parenthesis at position 10: `(IMG_(\\d+)\u25C0`");
  EXPECT_EQ(book->FromBox()->GetValue(), "(IMG_(\\d+)");
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"IMG_7.jpg", "notes.txt"}));
}

TEST_F(FlowPattern, LetterCaseAloneRecasesNamesChosenByKeys) {
  MakeFiles({"holiday photo.JPG", "DONE.txt"});
  Open();
  RenamePanel* panel = frame_->Panel();
  // Alt+L, the label's mnemonic, goes to the list; Down in the closed list
  // moves its choice, as a keyboard user picks it.
  ASSERT_TRUE(FocusOn(frame_->FileList()));
  // (GTK gives the focus to the list's own button, which the toolkit does
  // not report as the list: the choice moving shows where it went.)
  Press('l', wxMOD_ALT);
  Press(WXK_DOWN);
  Press(WXK_DOWN);
  ASSERT_TRUE(RunUntil([&] { return panel->LetterCaseList()->GetSelection() == 2; }, 2000));
  std::vector<std::string> rows;
  RenameNowWithEnter(rows);
  Press(WXK_F9);
  ASSERT_TRUE(RunUntil([&] { return Entries(work_.path()).back() == "HOLIDAY PHOTO.JPG"; }, 5000));
  // DONE.txt is upper case already: not offered.
  EXPECT_EQ(rows, (std::vector<std::string>{"holiday photo.JPG>HOLIDAY PHOTO.JPG"}));
  EXPECT_EQ(Entries(work_.path()), (std::vector<std::string>{"DONE.txt", "HOLIDAY PHOTO.JPG"}));
}

}  // namespace
