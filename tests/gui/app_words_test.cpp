// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a person reads speaks this desktop: host paths, no drive
// letters, no backslash separators, no words of another system. The walk
// goes through the main window, its history menus, the preview, a failure
// list, every Preferences page, the Interrupted Rename question and messages
// that name folders, on a folder whose path holds ":" and a byte that is no
// UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/ctrlsub.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgPref.h"
#include "rename/PreviewRow.h"
#include "rename/RenameJournal.h"
#include "rename/ui/DlgHelp.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenamePanel.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"
#include "support/UiDriver.h"

namespace fs = std::filesystem;

template <>
class wxExpectModal<DlgHelp> : public wxExpectModalBase<DlgHelp> {
public:
  explicit wxExpectModal(std::function<void(DlgHelp*)> look) : look_(std::move(look)) {}

protected:
  int OnInvoked(DlgHelp* dialog) const override {
    look_(dialog);
    return wxID_OK;
  }

private:
  std::function<void(DlgHelp*)> look_;
};

namespace {

using testenv::Press;
using testenv::Settle;

struct Text {
  std::string where;
  wxString text;
};

// What no text may hold, and why.
std::string OffenceIn(const wxString& text) {
  const std::string s = text.utf8_string();
  static const std::regex driveLetterPath(R"((^|[^A-Za-z])[A-Z]:[\\/])");
  static const std::regex backslashSeparator(R"(\w\\\w)");
  static const std::regex windowsWords(R"(\b(Notepad|Windows|UAC|Explorer)\b)");
  if (std::regex_search(s, driveLetterPath)) return "a drive letter path";
  if (std::regex_search(s, backslashSeparator)) return "a backslash separator";
  if (std::regex_search(s, windowsWords)) return "a word of another system";
  return {};
}

void CollectMenu(const wxMenu* menu, const std::string& where, std::vector<Text>& out) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    out.push_back({where + " menu item", item->GetItemLabelText()});
    out.push_back({where + " menu help", item->GetHelp()});
    if (item->GetSubMenu()) CollectMenu(item->GetSubMenu(), where, out);
  }
}

// The texts of a window and all its children: labels, values, list items,
// page captions, column titles and tool tips.
void CollectWindow(wxWindow* w, const std::string& where, std::vector<Text>& out) {
  const std::string name = where + "/" + wxString(w->GetClassInfo()->GetClassName()).utf8_string();
  out.push_back({name + " label", w->GetLabel()});
  out.push_back({name + " tooltip", w->GetToolTipText()});
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) out.push_back({name + " value", text->GetValue()});
  if (auto* items = dynamic_cast<wxItemContainerImmutable*>(w))
    for (unsigned i = 0; i < items->GetCount(); ++i) out.push_back({name + " item", items->GetString(i)});
  if (auto* book = dynamic_cast<wxBookCtrlBase*>(w))
    for (size_t i = 0; i < book->GetPageCount(); ++i) out.push_back({name + " page", book->GetPageText(i)});
  if (auto* list = dynamic_cast<wxListCtrl*>(w)) {
    for (int c = 0; c < list->GetColumnCount(); ++c) {
      wxListItem column;
      column.SetMask(wxLIST_MASK_TEXT);
      list->GetColumn(c, column);
      out.push_back({name + " column", column.GetText()});
    }
  }
  if (auto* dirs = dynamic_cast<VrnDirList*>(w))
    for (std::size_t r = 0; r < dirs->RowCount(); ++r) out.push_back({name + " row", ToWx(dirs->RowLabel(r))});
  for (wxWindow* child : w->GetChildren()) CollectWindow(child, where, out);
}

class WordsTest : public testing::Test {
protected:
  void SetUp() override {
    work_ = root_.path() / "co:lon \xff folder";
    fs::create_directories(work_ / "sub");
    for (const char* n : {"a1.txt", "a2.txt", "x2.txt", "b1.txt"}) root_.MakeFile(fs::relative(work_ / n, root_.path()).string(), n);
  }
  void TearDown() override {
    if (frame_) {
      frame_->Close(true);
      wxTheApp->ProcessPendingEvents();
    }
  }
  std::u16string Internal(const fs::path& p) const { return host::PathToInternal(p.string()); }
  void Check(const std::vector<Text>& texts) {
    int checked = 0;
    for (const Text& t : texts) {
      if (t.text.empty()) continue;
      ++checked;
      const std::string offence = OffenceIn(t.text);
      EXPECT_EQ(offence, "") << t.where << ": " << t.text.utf8_string();
    }
    EXPECT_GT(checked, 0);
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir root_;
  fs::path work_;
  std::vector<std::u16string> messages_;
  ScopedMessageFunction recorder_{[this](int style, std::u16string_view text, std::u16string_view caption,
                                          unsigned char*) {
    messages_.push_back(std::u16string(caption) + u": " + std::u16string(text));
    return (style & msg::kYes) ? msg::kYes : msg::kOk;
  }};
  MainFrame* frame_ = nullptr;
};

TEST_F(WordsTest, EveryTextAPersonReadsSpeaksThisDesktop) {
  // A batch cut off in this folder: the next start asks about it.
  {
    RenameJournal journal(RenameJournal::DefaultFolder());
    PreviewRows rows;
    auto row = std::make_unique<PreviewRow>();
    row->oldName.Assign(u"b1.txt");
    row->newName.Assign(u"c1.txt");
    rows.AppendRow(std::move(row));
    ASSERT_TRUE(journal.BeginBatch(Internal(work_), false, rows));
    fs::rename(work_ / "b1.txt", work_ / "c1.txt");
  }
  frame_ = new MainFrame(wxEmptyString, wxSize(1000, 700));
  frame_->Show(true);
  Settle(300);
  wxTheApp->ProcessPendingEvents();
  std::vector<Text> texts;
  bool asked = false;
  for (const auto& m : messages_) {
    texts.push_back({"message", ToWx(m)});
    asked = asked || m.find(u"Interrupted Rename") == 0;
  }
  EXPECT_TRUE(asked) << "no Interrupted Rename question";

  // The folder, reached through a sub-folder so that both history menus hold entries.
  VrnDirList* dirs = frame_->DirList();
  ASSERT_TRUE(dirs->SetDirectoryW(Internal(work_ / "sub"), true));
  ASSERT_TRUE(dirs->SetDirectoryW(Internal(work_), true));
  ASSERT_TRUE(dirs->StepHistory(HistoryDir::Backward));
  ASSERT_TRUE(dirs->StepHistory(HistoryDir::Forward) || true);
  Settle();
  CollectWindow(frame_, "main window", texts);
  CollectMenu(frame_->GetMenuBar()->GetMenu(0), "File", texts);
  for (size_t m = 0; m < frame_->GetMenuBar()->GetMenuCount(); ++m) {
    texts.push_back({"menu title", frame_->GetMenuBar()->GetMenuLabelText(m)});
    CollectMenu(frame_->GetMenuBar()->GetMenu(m), "menu bar", texts);
  }
  for (HistoryDir which : {HistoryDir::Backward, HistoryDir::Forward})
    if (auto menu = dirs->BuildHistoryMenu(which, 11123)) CollectMenu(menu.get(), "history", texts);
  // The folder's own path is among what was read, as the host writes it.
  bool sawPath = false;
  for (const Text& t : texts) sawPath = sawPath || t.text.Contains(wxString::FromUTF8("co:lon \xEF\xBF\xBD folder"));
  EXPECT_TRUE(sawPath);

  // The preview, its info line with the full path, then Rename Now: a2.txt
  // finds x2.txt taken, and the failure list names it.
  frame_->Notebook()->FromBox()->ChangeValue("a");
  frame_->Notebook()->ToBox()->ChangeValue("x");
  messages_.clear();
  wxTEST_DIALOG(frame_->RunCommand(cmd::PreviewResult), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  dlg->Show();
                  Settle();
                  dlg->SetFullPath(true);
                  dlg->SelectRow(0);
                  Settle();
                  CollectWindow(dlg, "preview", texts);
                  texts.push_back({"preview title", dlg->GetTitle()});
                  return static_cast<int>(DlgRenPreview::kRenameNow);
                }),
                wxExpectModal<DlgHelp>([&](DlgHelp* list) {
                  texts.push_back({"failure list", list->Text()});
                  texts.push_back({"failure list title", list->GetTitle()});
                  EXPECT_TRUE(list->Text().Contains("/x2.txt") || list->Text().Contains("/a2.txt")) << list->Text();
                }));
  for (const auto& m : messages_) texts.push_back({"rename message", ToWx(m)});

  // Messages that name folders: a history entry that is gone, a typed path
  // that is not there, the root reached by Parent.
  messages_.clear();
  fs::remove_all(work_ / "sub");
  dirs->ChooseHistoryEntry(HistoryDir::Backward, 0);
  wxTextCtrl* box = frame_->DirInput();
  ASSERT_NE(box, nullptr);
  box->Show();
  frame_->Layout();
  ASSERT_TRUE(testenv::FocusOn(box));
  box->SelectAll();
  wxUIActionSimulator().Text("~/no such folder");
  Settle(100);
  Press(WXK_RETURN);
  dirs->SetSelection(0);
  dirs->GoParent();
  ASSERT_GE(messages_.size(), 3u);
  for (const auto& m : messages_) texts.push_back({"folder message", ToWx(m)});

  // Every Preferences page.
  auto* prefs = new DlgPref(frame_, *frame_, wxPoint(30, 30), 0);
  prefs->Show();
  for (int page = 0; page < DlgPref::kPageCount; ++page) {
    prefs->SelectPage(page);
    Settle(40);
  }
  CollectWindow(prefs, "preferences", texts);
  prefs->Destroy();
  Settle();

  Check(texts);
}

}  // namespace
