// SPDX-License-Identifier: GPL-3.0-or-later
// Names as the lists and labels show them: control characters visible, long
// names cut short with an ellipsis and whole in a tooltip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnStaticText.h"
#include "controls/WxText.h"
#include "foundation/TextState.h"
#include "host/FileIo.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "rename/FailureList.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/PreviewRow.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace {

// The toolkit's ellipsis: three dots.
bool EndsInEllipsis(const wxString& text) { return text.EndsWith("...") || text.EndsWith(wxString::FromUTF8("\xE2\x80\xA6")); }

// Each pair is a raw name and what host::VisibleName must return: a line break, tab, escape and
// delete become their picture characters, accented letters pass unchanged, and U+F03A comes back
// as a plain colon.
TEST(VisibleName, ControlCharactersBecomeTheirPictures) {
  const struct {
    std::u16string name;
    std::u16string shown;
  } cases[] = {
      {u"a\nb.txt", u"a\u240Ab.txt"},
      {u"tab\there", u"tab\u2409here"},
      {u"esc\x1B", u"esc\u241B"},
      {u"del\x7F", u"del\u2421"},
      {u"plain \u00e9t\u00e9.txt", u"plain \u00e9t\u00e9.txt"},
      {u"colon\uF03A", u"colon:"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::VisibleName(c.name), c.shown);
}

TEST(NamesShown, AControlCharacterNeverBreaksARowOrALine) {
  testenv::OwnSettingsFolder settings;
  testenv::TempDir files;
  const std::string names[] = {"line\nbreak.txt", "tab\there.txt", "plain.txt", "bidi\xE2\x80\xAEgnp.exe",
                               "c1\xC2\x85.txt"};
  for (const auto& n : names) files.MakeFile(n, "x");
  TextState state;
  state.directory = host::PathToInternal(files.path().string());
  // The saved text state names the folder of the five files and is written before MainFrame is
  // constructed, because the row count is checked right after Show with no Settle in between.
  host::WriteFileBytes(host::PathToInternal((settings.path() / "Tavirune.str").string()), EncodeTextState(state));
  testenv::MessageRecorder recorder;
  auto* frame = new MainFrame(wxEmptyString, wxSize(900, 640));
  frame->Show(true);
  VrnFileListView* list = frame->FileList();
  ASSERT_EQ(list->GetItemCount(), 5);
  // No control character of any kind reaches a row: no line break, no tab,
  // no C1 control, no change of writing direction.
  const wxString hidden = wxString::FromUTF8("\n\t\xC2\x85\xE2\x80\xAE");
  for (long row = 0; row < list->GetItemCount(); ++row) {
    const wxString text = list->GetItemText(row, 0);
    EXPECT_EQ(text.find_first_of(hidden), wxString::npos) << text;
  }
  // "bidi" U+202E "gnp.exe" cannot read as "bidiexe.png".
  const long bidi = static_cast<long>(list->FindByName(u"bidi\u202Egnp.exe"));
  ASSERT_GE(bidi, 0);
  // The direction override is spelled out as a tag, not drawn as a picture like the line break
  // below.
  EXPECT_EQ(list->GetItemText(bidi, 0), "bidi<U+202E>gnp.exe");
  EXPECT_GE(list->FindByName(u"line\nbreak.txt"), 0);
  const long row = static_cast<long>(list->FindByName(u"line\nbreak.txt"));
  EXPECT_EQ(list->GetItemText(row, 0), wxString::FromUTF8("line\xE2\x90\x8A" "break.txt"));
  frame->Close(true);
  wxTheApp->ProcessPendingEvents();

  // The list of names that failed: one line per name.
  FailureList failures;
  // The backslashes become slashes in the output and the line break becomes its picture, so two
  // names give exactly two newline-ended lines.
  failures.Add(u"C:\\tmp\\line\nbreak.txt");
  failures.Add(u"C:\\tmp\\ok.txt");
  EXPECT_EQ(failures.ListText(), u"C:/tmp/line\u240Abreak.txt\nC:/tmp/ok.txt\n");
}

// The preview gets its three rows between BeginAppend and EndAppend, before it is shown, so every
// test starts with the list filled and laid out in a 420 x 360 dialog.
class PreviewNames : public testing::Test {
protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "preview parent", wxPoint(10, 10), wxSize(700, 500));
    frame_->Show();
    dialog_ = new DlgRenPreview(DlgRenPreview::Links{}, false);
    ASSERT_TRUE(dialog_->Build(frame_, false, wxPoint(40, 40), wxSize(420, 360)));
    dialog_->BeginAppend();
    for (const auto& [oldName, newName] : rows_) {
      auto row = std::make_unique<PreviewRow>();
      row->oldName.Assign(oldName);
      row->newName.Assign(newName);
      dialog_->AppendRow(std::move(row));
    }
    dialog_->EndAppend();
    dialog_->Show();
    testenv::Settle(150);
  }
  void TearDown() override {
    dialog_->Destroy();
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // This is 17 + 150 + 4 = 171 characters. It is declared before rows_ so that it is initialized
  // first, because rows_ is built from it.
  const std::u16string longName_ = u"a_very_long_name_" + std::u16string(150, u'x') + u".txt";
  const std::pair<std::u16string, std::u16string> rows_[3] = {
      {u"short.txt", u"new.txt"}, {longName_, u"new_" + longName_}, {u"tab\there", u"new\nline"}};
  wxFrame* frame_ = nullptr;
  DlgRenPreview* dialog_ = nullptr;
};

TEST_F(PreviewNames, LongNamesEndInAnEllipsisAndShowWholeInATooltip) {
  PreviewCheckList* list = dialog_->List();
  bool full = false;
  // ShownText gives the text as drawn and sets full to whether it fit. "new.txt" fits, while row
  // 1, at 4 + 171 = 175 characters, cannot fit in the list's width.
  EXPECT_EQ(list->ShownText(0, &full), "new.txt");
  EXPECT_TRUE(full);
  const wxString cut = list->ShownText(1, &full);
  EXPECT_FALSE(full);
  EXPECT_TRUE(EndsInEllipsis(cut)) << cut;
  EXPECT_TRUE(cut.StartsWith("new_a_very_long")) << cut;
  EXPECT_EQ(list->ShownText(2), wxString::FromUTF8("new\xE2\x90\x8Aline"));

  // The pointer over the long row shows the whole name; over a short row nothing.
  wxUIActionSimulator sim;
  const wxRect longRow = list->GetItemRect(1);
  // 60 pixels in lands on the name text, not the check box at the row's left, at the row's
  // vertical middle.
  const wxPoint over = list->ClientToScreen(wxPoint(longRow.x + 60, longRow.y + longRow.height / 2));
  sim.MouseMove(over);
  // The tooltip follows the pointer asynchronously, so both checks poll with RunUntil instead of
  // reading it at once.
  EXPECT_TRUE(testenv::RunUntil([&] { return list->GetToolTipText() == ToWx(u"new_" + longName_); }));
  const wxRect shortRow = list->GetItemRect(0);
  sim.MouseMove(list->ClientToScreen(wxPoint(shortRow.x + 60, shortRow.y + shortRow.height / 2)));
  EXPECT_TRUE(testenv::RunUntil([&] { return list->GetToolTipText().empty(); }));

  // The info label: the old name loses its middle, so its end stays readable,
  // and shows whole in its tooltip.
  dialog_->SelectRow(1);
  VrnStaticText* info = dialog_->InfoLabel();
  EXPECT_EQ(info->GetLabel(), ToWx(longName_));
  EXPECT_TRUE(info->ShownText().Contains("...") || info->ShownText().Contains(wxString::FromUTF8("\xE2\x80\xA6")))
      << info->ShownText();
  EXPECT_TRUE(info->ShownText().EndsWith("xxx.txt")) << info->ShownText();
  // The cut text must fit in the label's client width, not merely be shorter than the full name.
  EXPECT_LE(info->GetTextExtent(info->ShownText()).x, info->GetClientSize().x);
  EXPECT_EQ(info->GetToolTipText(), ToWx(longName_));
  dialog_->SelectRow(0);
  EXPECT_EQ(info->ShownText(), "short.txt");
  dialog_->SelectRow(2);
  // Unlike row 1, this label text is compared with the tab already turned into its picture.
  EXPECT_EQ(info->GetLabel(), wxString::FromUTF8("tab\xE2\x90\x89here"));
}

}  // namespace
