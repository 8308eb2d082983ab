// SPDX-License-Identifier: GPL-3.0-or-later
// The rename command end to end on real directories: preview in the dialog,
// rows unchecked, Rename Now, the failure report, cancel, the directory
// check, directory renaming, and Undo Multiple.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/button.h>
#include <wx/utils.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/VrnGradComboBox.h"
#include "controls/VrnStaticText.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/Paths.h"
#include "rename/RenameRun.h"
#include "rename/UndoRecord.h"
#include "rename/ui/DlgEditNames.h"
#include "rename/ui/DlgHelp.h"
#include "rename/ui/DlgRenPreview.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenameCommand.h"
#include "rename/ui/RenamePanel.h"
#include "support/PreviewExpect.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

// ---- Answering our dialogs from a test ----

// The text editor of the preview: act shows it, works in it as a user would
// and returns what it ended with.
template <>
class wxExpectModal<DlgEditNames> : public wxExpectModalBase<DlgEditNames> {
public:
  // Lets wxTEST_DIALOG hand the text editor to a test callback instead of running its modal loop;
  // the callback's return value becomes the modal result.
  explicit wxExpectModal(std::function<int(DlgEditNames*)> act) : act_(std::move(act)) {}

protected:
  int OnInvoked(DlgEditNames* dialog) const override { return act_(dialog); }

private:
  std::function<int(DlgEditNames*)> act_;
};

// Answers the help dialog that carries the failed-items list: it records "title|text" and closes
// with OK, so a test can read the list after the call.
template <>
class wxExpectModal<DlgHelp> : public wxExpectModalBase<DlgHelp> {
public:
  explicit wxExpectModal(std::shared_ptr<std::vector<wxString>> seen) : seen_(std::move(seen)) {}

protected:
  // OnInvoked is const, so the record goes through the shared pointer. The test keeps its own copy
  // of that pointer and reads it once wxTEST_DIALOG returns.
  int OnInvoked(DlgHelp* dialog) const override {
    seen_->push_back(dialog->GetTitle() + "|" + dialog->Text());
    return wxID_OK;
  }

private:
  std::shared_ptr<std::vector<wxString>> seen_;
};

namespace {

// A system message box, answered with id; its text is recorded.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
  // Answers a native message box with the given id. It records "title|message" the same way, e.g.
  // "Preview Rename Results|No item identified for re-naming.".
  ExpectBox(std::shared_ptr<std::vector<wxString>> seen, int id) : seen_(std::move(seen)), id_(id) {}

protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    seen_->push_back(dialog->GetTitle() + "|" + dialog->GetMessage());
    return id_;
  }

private:
  std::shared_ptr<std::vector<wxString>> seen_;
  int id_;
};

struct Shown {
  int style;
  std::u16string text;
  std::u16string caption;
};

// Records every message of the program's message dialog and answers from a
// queue (OK or Yes when the queue is empty).
class MessageRecorder {
public:
  // The scope installs this function as the program's message function for the recorder's
  // lifetime. Each message takes the front queued answer if there is one; otherwise questions
  // (style with kYes) get Yes and everything else OK.
  MessageRecorder()
      : scope_([this](int style, std::u16string_view text, std::u16string_view caption, unsigned char*) {
          shown.push_back({style, std::u16string(text), std::u16string(caption)});
          if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
          }
          return (style & msg::kYes) ? msg::kYes : msg::kOk;
        }) {}
  // Public so tests can clear it before a step and count what that step showed.
  std::vector<Shown> shown;
  std::deque<int> answers;

private:
  ScopedMessageFunction scope_;
};

// A window holding the parts the rename command works with: the directory
// list, the candidate list, the mode notebook, the rename panel, a menu with
// the two undo commands and a status bar of four fields.
class Harness : public RenameHost {
public:
  // The option ints get their defaults before the notebook is built on them. The lists are linked
  // both ways, the notebook starts with the panel once the sizer holds both, and the command comes
  // last, once every window this host hands out exists.
  Harness() {
    ints_.ApplyDefaults();
    frame_ = new wxFrame(nullptr, wxID_ANY, "rename", wxPoint(20, 20), wxSize(900, 640));
    auto* menu = new wxMenu;
    // The menu items use the command's own ids, so EnableCommand and IsEnabled address them
    // directly.
    menu->Append(renamecmd::kUndoMultiple, "Undo &Multiple...");
    menu->Append(renamecmd::kUndoSingle, "Undo &Single...");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Commands");
    frame_->SetMenuBar(bar);
    // Four fields; the tests read field 1 (performed or not) and field 2 (the count or outcome).
    frame_->CreateStatusBar(4);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    dirs_ = new VrnDirList;
    dirs_->Create(frame_, 0, 0, u"", u"");
    files_ = new VrnFileListView;
    files_->Create(frame_, 0, 0);
    dirs_->LinkFileList(files_);
    files_->LinkDirList(dirs_);
    left->Add(dirs_, 1, wxEXPAND);
    left->Add(files_, 2, wxEXPAND);
    row->Add(left, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    book_ = new ModeNotebook(frame_, ints_, false);
    book_->SetMinSize(wxSize(400, 126));
    right->Add(book_, 0, wxEXPAND);
    panel_ = new RenamePanel(frame_, false);
    right->Add(panel_, 0, wxEXPAND);
    row->Add(right, 0, wxEXPAND);
    frame_->SetSizer(row);
    book_->Start(panel_, false);
    frame_->Show();
    frame_->Layout();
    command_ = std::make_unique<RenameCommand>(*this);
  }
  // Torn down in reverse: the command first, then the notebook is stopped, then the frame is
  // destroyed and the queued events are handled.
  ~Harness() override {
    command_.reset();
    book_->Stop();
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // RenameHost
  wxWindow* Window() override { return frame_; }
  VrnFileListViewABC* Candidates() override { return files_; }
  VrnDirList* Directories() override { return dirs_; }
  ModeNotebook* Notebook() override { return book_; }
  RenamePanel* Panel() override { return panel_; }
  bool FilterSelected() override { return filterSelected; }
  void SetStatus(int field, const wxString& text) override { frame_->SetStatusText(text, field); }
  // Records every request as well as applying it to the menu. An id never requested reads false
  // through std::map's operator[].
  void EnableCommand(int id, bool on) override {
    frame_->GetMenuBar()->Enable(id, on);
    enabled[id] = on;
  }
  OptionBits& Bits() override { return bits_; }
  OptionInts& Ints() override { return ints_; }
  bool IsFirstRun() override { return firstRun; }
  PreviewPlacement& Placement() override { return placement; }

  // An ASSERT in a helper returns only from the helper; the failure is recorded and the calling
  // test carries on.
  void GoTo(const fs::path& dir) { ASSERT_TRUE(dirs_->SetDirectoryW(host::PathToInternal(dir.string()), true)); }
  void Texts(const std::u16string& from, const std::u16string& to) { book_->SetTexts(ToWx(from), ToWx(to)); }
  wxString Status(int field) const { return frame_->GetStatusBar()->GetStatusText(field); }
  RenameCommand& Command() { return *command_; }
  const UndoRecord& Undo() { return command_->Run().Undo(); }
  VrnDirList* DirList() { return dirs_; }
  VrnFileListView* FileList() { return files_; }
  ModeNotebook* Book() { return book_; }
  wxFrame* Frame() { return frame_; }

  // True by default; a test sets it to false to have the options refused before any preview.
  bool filterSelected = true;
  bool firstRun = false;
  // Public so a test can preset the stored placement values and read back what the dialog left in
  // them.
  PreviewPlacement placement;
  std::map<int, bool> enabled;

private:
  OptionBits bits_;
  OptionInts ints_;
  wxFrame* frame_ = nullptr;
  VrnDirList* dirs_ = nullptr;
  VrnFileListView* files_ = nullptr;
  ModeNotebook* book_ = nullptr;
  RenamePanel* panel_ = nullptr;
  std::unique_ptr<RenameCommand> command_;
};

// Sorted names of every entry, files and folders alike, so comparisons do not depend on directory
// order.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Zero-pads to two digits: 7 gives "07" and 12 gives "12"; 100 stays "100".
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Numbered("pic_", ".txt", 1, 3) gives pic_01.txt, pic_02.txt and pic_03.txt; it is empty when
// first is greater than last.
std::vector<std::string> Numbered(const std::string& stem, const std::string& ext, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(stem + Two(i) + ext);
  return names;
}

// The internal directory of a host path as the user reads it: forward slashes.
// A folder as the user reads it: its host path.
std::u16string UserPath(const fs::path& dir) {
  // Drops one trailing slash, so "/tmp/x/" becomes "/tmp/x" and appending "/a2.txt" leaves a
  // single separator; each byte becomes one char16_t unit.
  std::string p = dir.string();
  if (!p.empty() && p.back() == '/') p.pop_back();
  return std::u16string(p.begin(), p.end());
}

// Members are built in order and destroyed in reverse. The recorder therefore replaces the message
// function before the harness makes its windows and stays until they are gone, and the folder
// outlives both.
class FlowRename : public testing::Test {
protected:
  void MakeFiles(const std::vector<std::string>& names) {
    for (const auto& n : names) dir_.MakeFile(n, n);
  }
  testenv::TempDir dir_;
  MessageRecorder messages_;
  Harness h_;
};

TEST_F(FlowRename, UncheckedRowsStayAndUndoMultipleRestoresTheRest) {
  const auto before = Numbered("photo_", ".txt", 1, 12);
  MakeFiles(before);
  h_.GoTo(dir_.path());
  ASSERT_EQ(h_.FileList()->Count(), 12);
  h_.Texts(u"photo", u"pic");

  std::vector<wxString> labels;
  // The preview reaches the lambda instead of a modal run. It starts at twelve, and unchecking
  // rows 2 and 5 leaves ten; returning kRenameNow is the user's choice.
  wxTEST_DIALOG(h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  EXPECT_EQ(dlg->RowCount(), 12);
                  labels.push_back(dlg->StatusLabel()->GetLabel());
                  dlg->List()->Check(2, false);
                  dlg->List()->Check(5, false);
                  labels.push_back(dlg->StatusLabel()->GetLabel());
                  EXPECT_FALSE(dlg->CheckAllBox()->GetValue());
                  return DlgRenPreview::kRenameNow;
                }));
  EXPECT_EQ(labels, (std::vector<wxString>{"12 item(s) will be renamed.", "10 item(s) will be renamed."}));

  std::vector<std::string> expected;
  // Rows 2 and 5 are the third and sixth files, so photo_03 and photo_06 keep their names.
  for (int i = 1; i <= 12; ++i) expected.push_back((i == 3 || i == 6 ? "photo_" : "pic_") + Two(i) + ".txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(dir_.path()), expected);
  EXPECT_EQ(h_.Status(1), "Rename performed.");
  EXPECT_EQ(h_.Status(2), "Renamed 10 item(s).");
  EXPECT_TRUE(h_.enabled[renamecmd::kUndoMultiple]);
  // Only the ten renamed entries go into the undo record.
  EXPECT_EQ(h_.Undo().Count(), 10);
  // The candidate list shows the disk as it is now, and both texts went to their histories.
  EXPECT_GE(h_.FileList()->FindByName(u"pic_01.txt"), 0);
  EXPECT_LT(h_.FileList()->FindByName(u"photo_01.txt"), 0);
  EXPECT_EQ(h_.Book()->History(true).at(0), u"photo");
  EXPECT_EQ(h_.Book()->History(false).at(0), u"pic");

  messages_.shown.clear();
  // Undo Multiple first asks, which the recorder answers Yes by default, then reports, giving the
  // two recorded messages.
  h_.Command().OnUndoMultiple();
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[0].caption, u"Undo Multiple");
  EXPECT_EQ(messages_.shown[0].style, msg::kYesNo | msg::kIconQuestion);
  // Nine pairs, then three lines of dots, then the question.
  EXPECT_NE(messages_.shown[0].text.find(u"10 names will be returned to their original ones as shown below :\r\n\r\n"
                                         u"pic_01.txt\t->\tphoto_01.txt\r\n"),
            std::u16string::npos);
  EXPECT_NE(messages_.shown[0].text.find(u"...\r\n...\r\n...\r\n\r\nProceed?"), std::u16string::npos);
  EXPECT_EQ(messages_.shown[1].text, u"Undo successfully done for 10 of 10 name(s).");
  EXPECT_EQ(Entries(dir_.path()), before);
  EXPECT_FALSE(h_.enabled[renamecmd::kUndoMultiple]);
  EXPECT_TRUE(h_.Undo().IsEmpty());
  EXPECT_GE(h_.FileList()->FindByName(u"photo_12.txt"), 0);
}

TEST_F(FlowRename, SequentialRenameNumbersTwelveFilesWithTwoDigits) {
  MakeFiles({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.jpg", "j.jpg", "k.jpg",
             "l.jpg"});
  h_.GoTo(dir_.path());
  // Preset as a stored value, so StartNumber must read back 1 once the sequential page is
  // selected.
  h_.Ints()[optint::kStartNumber] = 1;  // "SN" as left by an earlier run
  h_.Book()->SetSelection(1);
  ASSERT_EQ(h_.Book()->StartNumber(), 1);
  ASSERT_NE(h_.Book()->LeadingZerosBox(), nullptr);
  h_.Book()->LeadingZerosBox()->SetValue(true);
  // An empty From with To "pic" numbers each name: with leading zeros a.jpg becomes pic01.jpg and
  // l.jpg becomes pic12.jpg.
  h_.Texts(u"", u"pic");

  wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  EXPECT_EQ(Entries(dir_.path()), Numbered("pic", ".jpg", 1, 12));
  EXPECT_EQ(h_.Status(2), "Renamed 12 item(s).");
}

TEST_F(FlowRename, TakenTargetIsReportedAndTheOthersAreRenamed) {
  struct Case {
    const char* name;
    bool hideList;
  };
  // b2.txt already exists, so a2 → b2 fails while a1 and a3 are renamed. This is run once with the
  // failed-items list shown and once with kNoFailedItemsList set.
  for (const Case& c : {Case{"with the list", false}, Case{"list switched off", true}}) {
    SCOPED_TRACE(c.name);
    // A fresh folder each pass, so the first pass's renames do not meet the second.
    testenv::TempDir dir;
    for (const char* n : {"a1.txt", "a2.txt", "a3.txt", "b2.txt"}) dir.MakeFile(n, n);
    h_.GoTo(dir.path());
    h_.Bits().Set(renamecmd::kNoFailedItemsList, c.hideList);
    h_.Texts(u"a", u"b");
    messages_.shown.clear();
    auto lists = std::make_shared<std::vector<wxString>>();
    // With the list off only the preview is answered; with it on, the help dialog carrying the
    // list must follow.
    if (c.hideList) {
      wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                    wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
    } else {
      wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                    wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }),
                    wxExpectModal<DlgHelp>(lists));
    }
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].caption, u"Actual Renaming");
    EXPECT_EQ(messages_.shown[0].style, msg::kOk | msg::kIconExclamation);
    // rfind at position 0 returns 0 only when the text begins with that prefix.
    EXPECT_EQ(messages_.shown[0].text.rfind(u"Failed renaming 1 name(s).\n\n", 0), 0u);
    if (c.hideList) {
      EXPECT_TRUE(lists->empty());
    } else {
      ASSERT_EQ(lists->size(), 1u);
      // One line per failed entry, holding its folder as the user reads it and its old name.
      EXPECT_EQ(FromWx(lists->at(0)), u"Rename Failed Items List|" + UserPath(dir.path()) + u"/a2.txt\n");
    }
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a2.txt", "b1.txt", "b2.txt", "b3.txt"}));
    // Every file was written with its own name as content, so reading "b2.txt" shows the original
    // b2 was not overwritten.
    EXPECT_EQ(std::string(testenv::ReadFileBytes(dir.path() / "b2.txt")), "b2.txt");  // never replaced
    // Only successes are recorded, in row order: a1 then a3.
    ASSERT_EQ(h_.Undo().Count(), 2);
    EXPECT_EQ(h_.Undo().OldName(0), u"a1.txt");
    EXPECT_EQ(h_.Undo().OldName(1), u"a3.txt");
    EXPECT_EQ(h_.Status(2), "Renamed 2 item(s).");
  }
}

// A batch with more entries than the undo record keeps the names of: Undo
// Multiple reads them back from the journal, then asks and renames back as
// for any batch. With the journal's record of the batch gone meanwhile,
// nothing is renamed back.
TEST_F(FlowRename, ABatchBeyondTheNamesKeptInMemoryIsUndoneFromTheJournal) {
  // With four names kept in memory, a batch of twelve keeps its count but no names (HasNames is
  // false), so Undo Multiple has to take the names from the journal.
  h_.Command().Run().SetUndoNamesLimit(4);
  for (const bool journalKept : {true, false}) {
    SCOPED_TRACE(journalKept ? "journal kept" : "the journal's last batch removed");
    testenv::TempDir dir;
    const auto before = Numbered("photo_", ".txt", 1, 12);
    for (const auto& n : before) dir.MakeFile(n, n);
    h_.GoTo(dir.path());
    h_.Texts(u"photo", u"pic");
    wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                  wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
    ASSERT_EQ(Entries(dir.path()), Numbered("pic_", ".txt", 1, 12));
    ASSERT_EQ(h_.Undo().Count(), 12);
    EXPECT_FALSE(h_.Undo().HasNames());
    EXPECT_TRUE(h_.enabled[renamecmd::kUndoMultiple]);
    if (!journalKept) {
      // The journal's last-batch file is found under XDG_STATE_HOME, so this pass cannot run
      // without that variable.
      const char* state = std::getenv("XDG_STATE_HOME");
      ASSERT_NE(state, nullptr);
      ASSERT_TRUE(fs::remove(fs::path(state) / "tavirune" / "last-batch"));
    }

    messages_.shown.clear();
    h_.Command().OnUndoMultiple();
    if (journalKept) {
      ASSERT_EQ(messages_.shown.size(), 2u);
      EXPECT_NE(messages_.shown[0].text.find(u"12 names will be returned to their original ones as shown below :\r\n\r\n"
                                             u"pic_01.txt\t->\tphoto_01.txt\r\n"),
                std::u16string::npos);
      EXPECT_EQ(messages_.shown[1].text, u"Undo successfully done for 12 of 12 name(s).");
      EXPECT_EQ(Entries(dir.path()), before);
    } else {
      // With the batch gone from the journal, only the notice is shown and no question is asked.
      ASSERT_EQ(messages_.shown.size(), 1u);
      EXPECT_EQ(messages_.shown[0].text,
                u"This batch has been undone or followed by another Tavirune batch meanwhile; nothing has been "
                u"renamed back.");
      EXPECT_EQ(Entries(dir.path()), Numbered("pic_", ".txt", 1, 12));
    }
    // Either way the record is cleared and Undo Multiple disabled.
    EXPECT_TRUE(h_.Undo().IsEmpty());
    EXPECT_FALSE(h_.enabled[renamecmd::kUndoMultiple]);
  }
}

TEST_F(FlowRename, EveryCheckedRowFailingKeepsTheEarlierUndoRecord) {
  // The first batch renames x1 to w1 and leaves a record of one. In the second, only y1 matches
  // "y", and its target z1 exists, so no row succeeds.
  MakeFiles({"x1.txt", "y1.txt", "z1.txt", "z2.txt"});
  h_.GoTo(dir_.path());
  h_.Texts(u"x", u"w");
  wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  ASSERT_EQ(h_.Undo().Count(), 1);

  // y1 -> z1 is taken: nothing of this batch succeeds.
  h_.Texts(u"y", u"z");
  auto lists = std::make_shared<std::vector<wxString>>();
  wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }),
                wxExpectModal<DlgHelp>(lists));
  EXPECT_EQ(lists->size(), 1u);
  EXPECT_EQ(h_.Status(1), "Rename not performed.");
  EXPECT_EQ(h_.Status(2), "No item selected for renaming.");
  // A batch with no success leaves the earlier record, x1 → w1, in place.
  ASSERT_EQ(h_.Undo().Count(), 1);
  EXPECT_EQ(h_.Undo().OldName(0), u"x1.txt");
  EXPECT_TRUE(h_.enabled[renamecmd::kUndoMultiple]);
}

TEST_F(FlowRename, EscapeInThePreviewRenamesNothingAndKeepsTheUndoRecord) {
  MakeFiles({"m1.txt", "m2.txt", "n1.txt"});
  h_.GoTo(dir_.path());
  h_.Texts(u"n", u"k");
  wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([](DlgRenPreview*) { return DlgRenPreview::kRenameNow; }));
  ASSERT_EQ(h_.Undo().Count(), 1);
  const auto before = Entries(dir_.path());

  // The dialog runs for real; Escape arrives at its list while it is modal.
  h_.Texts(u"m", u"q");
  bool escaped = false;
  // OnRenameCommand blocks in the real modal loop, so the key is queued with CallAfter to run
  // inside that loop; the dialog is found by its fixed id.
  wxTheApp->CallAfter([&escaped] {
    auto* dlg = dynamic_cast<DlgRenPreview*>(wxWindow::FindWindowById(DlgRenPreview::kId));
    if (!dlg) return;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dlg->List());
    // ProcessWindowEvent returns true when a handler took the key.
    escaped = dlg->List()->ProcessWindowEvent(key);
    if (dlg->IsModal()) dlg->EndModal(wxID_CLOSE);  // never leave the test hanging
  });
  h_.Command().OnRenameCommand();
  EXPECT_TRUE(escaped);
  EXPECT_EQ(Entries(dir_.path()), before);
  EXPECT_EQ(h_.Status(2), "Rename operation canceled.");
  EXPECT_EQ(h_.Status(1), "Rename not performed.");
  ASSERT_EQ(h_.Undo().Count(), 1);
  // Still the first batch, n1 → k1.
  EXPECT_EQ(h_.Undo().NewName(0), u"k1.txt");
}

TEST_F(FlowRename, DirectoryChangedSincePreviewAsksFirst) {
  struct Case {
    const char* name;
    int answer;
    bool renamed;
  };
  for (const Case& c : {Case{"No quits", msg::kNo, false}, Case{"Yes goes back and renames", msg::kYes, true}}) {
    SCOPED_TRACE(c.name);
    testenv::TempDir first, second;
    first.MakeFile("r1.txt", "1");
    first.MakeFile("r2.txt", "2");
    // The second folder has an r1.txt of its own, which neither answer may rename.
    second.MakeFile("r1.txt", "other");
    h_.GoTo(first.path());
    h_.Texts(u"r", u"s");
    messages_.shown.clear();
    // Only the directory question takes this answer; any later message gets the recorder's
    // default.
    messages_.answers = {c.answer};
    wxTEST_DIALOG(h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview*) {
                    // The user went elsewhere while the preview was open.
                    h_.GoTo(second.path());
                    return DlgRenPreview::kRenameNow;
                  }));
    ASSERT_GE(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].caption, u"Rename &Now");
    EXPECT_EQ(messages_.shown[0].style, msg::kYesNo | msg::kIconQuestion);
    EXPECT_EQ(messages_.shown[0].text.rfind(u"The directory has changed since the preview has been created.", 0), 0u);
    EXPECT_EQ(Entries(second.path()), (std::vector<std::string>{"r1.txt"}));
    if (c.renamed) {
      EXPECT_EQ(Entries(first.path()), (std::vector<std::string>{"s1.txt", "s2.txt"}));
      // Yes takes the list back to the first folder, and the renaming happens there.
      EXPECT_TRUE(host::SamePath(h_.DirList()->GetCurrentDirW(), host::PathToInternal(first.path().string())));
    } else {
      EXPECT_EQ(Entries(first.path()), (std::vector<std::string>{"r1.txt", "r2.txt"}));
      EXPECT_EQ(h_.Status(1), "Rename not performed.");
    }
  }
}

TEST_F(FlowRename, DirectoryModeRenamesSubDirectoriesAndTheDirectoryListFollows) {
  dir_.MakeDir("old_a");
  dir_.MakeDir("old_b");
  dir_.MakeFile("old_c.txt", "c");
  h_.GoTo(dir_.path());
  // In directory mode the candidates are the two sub-directories; old_c.txt is not listed and
  // keeps its name.
  h_.FileList()->SetDirectoryMode(true);
  ASSERT_EQ(h_.FileList()->Count(), 2);
  h_.Texts(u"old", u"new");
  wxTEST_DIALOG(h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([](DlgRenPreview* dlg) {
                  EXPECT_EQ(dlg->RowCount(), 2);
                  return DlgRenPreview::kRenameNow;
                }));
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"new_a", "new_b", "old_c.txt"}));
  std::vector<std::u16string> rows;
  // The directory list must show the new sub-directory names straight after the batch.
  for (std::size_t i = 0; i < h_.DirList()->RowCount(); ++i)
    if (h_.DirList()->RowAt(i).IsSubDirectory()) rows.push_back(h_.DirList()->RowAt(i).name);
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"new_a", u"new_b"}));
  EXPECT_GE(h_.FileList()->FindByName(u"new_a"), 0);
  EXPECT_TRUE(h_.Undo().DirectoryFlag());

  h_.Command().OnUndoMultiple();
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"old_a", "old_b", "old_c.txt"}));
  EXPECT_GE(h_.FileList()->FindByName(u"old_b"), 0);
}

TEST_F(FlowRename, NoMatchTellsTheUserWithoutShowingThePreview) {
  MakeFiles({"abc.txt"});
  h_.GoTo(dir_.path());
  h_.Texts(u"zzz", u"y");
  auto boxes = std::make_shared<std::vector<wxString>>();
  // No match brings up a native message box instead of the preview; ExpectBox answers it with OK
  // and records its text.
  wxTEST_DIALOG(h_.Command().OnRenameCommand(), ExpectBox(boxes, wxID_OK));
  EXPECT_EQ(*boxes, (std::vector<wxString>{"Preview Rename Results|No item identified for re-naming."}));
  EXPECT_EQ(h_.Status(2), "No match found for renaming.");
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"abc.txt"}));
}

TEST_F(FlowRename, UndoSingleOnlyDisablesItself) {
  // Enabled first, so the test can see the command switch it off.
  h_.EnableCommand(renamecmd::kUndoSingle, true);
  h_.Command().OnUndoSingle();
  EXPECT_FALSE(h_.enabled[renamecmd::kUndoSingle]);
  EXPECT_FALSE(h_.Frame()->GetMenuBar()->IsEnabled(renamecmd::kUndoSingle));
}

TEST_F(FlowRename, RefusedOptionsShowNoPreview) {
  MakeFiles({"abc.txt"});
  h_.GoTo(dir_.path());
  // With filterSelected false the options are refused. Optional() lets the preview not appear at
  // all, but if it does it is recorded and cancelled.
  h_.filterSelected = false;
  h_.Texts(u"a", u"b");
  bool previewShown = false;
  wxTEST_DIALOG(h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview*) {
                  previewShown = true;
                  return DlgRenPreview::kCancel;
                }).Optional());
  EXPECT_FALSE(previewShown);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, u"Please choose a file filter first!");
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"abc.txt"}));
}

}  // namespace

namespace {

TEST_F(FlowRename, FirstRunPlacesThePreviewBesideTheRenameControlsLevelWithTheWindowTop) {
  h_.firstRun = true;
  // PlaceDialog computes the placement without showing the dialog.
  const RenameCommand::DialogPlacement place = h_.Command().PlaceDialog();
  EXPECT_EQ(place.position.x, h_.Book()->GetScreenPosition().x);
  EXPECT_EQ(place.position.y, h_.Frame()->GetPosition().y);
  // No size yet: as wide as the mode notebook (plus the frame), as high as the window.
  EXPECT_GE(place.size.x, h_.Book()->GetSize().x);
  EXPECT_EQ(place.size.y, h_.Frame()->GetSize().y);
  // The minimum height is fixed at 256 here whatever the window size.
  EXPECT_EQ(place.minSize.y, 256);
  EXPECT_FALSE(place.maximised);
}

TEST_F(FlowRename, ThePreviewOpensWhereItWasLeftAndRemembersWhereItCloses) {
  MakeFiles({"p1.txt"});
  h_.GoTo(dir_.path());
  h_.Texts(u"p", u"q");
  // As the expectations show, values 1 and 2 place the dialog at (123, 77) and values 3 and 4 size
  // it to 430 × 310.
  h_.placement.values = {0, 123, 77, 430, 310};
  wxPoint shownAt;
  wxSize shownSize;
  // The dialog runs for real; the second hop comes after it has settled on screen.
  wxTheApp->CallAfter([&] {
    wxTheApp->CallAfter([&] {
      auto* dlg = dynamic_cast<DlgRenPreview*>(wxWindow::FindWindowById(DlgRenPreview::kId));
      if (!dlg) return;
      shownAt = dlg->GetPosition();
      shownSize = dlg->GetSize();
      // Moved and resized before Cancel; closing must still write the new place back, giving {0,
      // 140, 90, 450, 320}.
      dlg->SetSize(140, 90, 450, 320);
      if (dlg->IsModal()) dlg->EndModal(DlgRenPreview::kCancel);
    });
  });
  h_.Command().OnRenameCommand();
  EXPECT_EQ(shownAt, wxPoint(123, 77));
  EXPECT_EQ(shownSize, wxSize(430, 310));
  EXPECT_EQ(h_.placement.values, (std::array<std::int32_t, 5>{0, 140, 90, 450, 320}));
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"p1.txt"}));
}

}  // namespace

// ---- Clashes and the text editor, driven with real input ----

namespace {

// Lets the toolkit deliver simulated input and paint, for about ms milliseconds.
void Settle(int ms = 200) {
  // Yields every 10 ms until ms is reached, then once more: Settle(200) yields 21 times.
  // Yield(true) returns quietly when called from inside another Yield.
  for (int waited = 0; waited < ms; waited += 10) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  wxTheApp->Yield(true);
}

// A left click in the middle of a window (or at a point of it).
void ClickAt(wxWindow* window, std::optional<wxPoint> at = std::nullopt) {
  // An explicit point is in client coordinates and is converted to the screen; the default is the
  // centre of the window's screen rectangle.
  wxUIActionSimulator sim;
  const wxRect r = window->GetScreenRect();
  sim.MouseMove(at ? window->ClientToScreen(*at) : wxPoint(r.x + r.width / 2, r.y + r.height / 2));
  // A short pause between moving and clicking, so the pointer has arrived before the button goes
  // down.
  Settle(50);
  sim.MouseClick();
  Settle();
}

void Keys(int key, int modifiers = wxMOD_NONE, int times = 1) {
  wxUIActionSimulator sim;
  for (int i = 0; i < times; ++i) sim.Char(key, modifiers);
  Settle();
}

void Type(const char* text) {
  wxUIActionSimulator sim;
  sim.Text(text);
  Settle();
}

// Replaces line `line` (from 0) of the editor's new names with text, by keys.
void RetypeLine(DlgEditNames* editor, int line, const char* text) {
  ClickAt(editor->NewNames());
  Keys(WXK_HOME, wxMOD_CONTROL);
  Keys(WXK_DOWN, wxMOD_NONE, line);
  Keys(WXK_HOME);
  Keys(WXK_END, wxMOD_SHIFT);
  Type(text);
}

// The colour on screen of a point of a window.
wxColour PixelOf(wxWindow* window, wxPoint at) {
  // Copies one pixel from the window's client DC into a 1×1 bitmap. The bitmap is deselected from
  // the memory DC before it is converted to an image.
  wxClientDC dc(window);
  wxBitmap bitmap(1, 1);
  wxMemoryDC mem(bitmap);
  mem.Blit(0, 0, 1, 1, &dc, at.x, at.y);
  mem.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

}  // namespace

TEST_F(FlowRename, PreviewMarksExactlyTheRowWhoseNewNameIsTaken) {
  // two_a → two_b is taken by the existing two_b.txt; one_a and three_a have free targets.
  MakeFiles({"one_a.txt", "two_a.txt", "three_a.txt", "two_b.txt"});
  h_.GoTo(dir_.path());
  h_.Texts(u"_a", u"_b");
  std::vector<std::string> marked;
  wxTEST_DIALOG(h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  // The expectation replaces ShowModal, so the dialog is shown and given time to
                  // paint before pixels are read or clicks made.
                  dlg->Show();
                  Settle();
                  EXPECT_TRUE(dlg->ClashLabel()->IsShown());
                  EXPECT_EQ(dlg->ClashLabel()->GetLabel(), "1 clash(es)");
                  EXPECT_EQ(dlg->StatusLabel()->GetLabel(), wxString::Format("%lld item(s) will be renamed.",
                                                                             static_cast<long long>(dlg->RowCount())));
                  int clashRow = -1;
                  for (int r = 0; r < dlg->RowCount(); ++r) {
                    EXPECT_TRUE(dlg->IsRowChecked(r));  // marked rows stay checked
                    const RowClash* c = dlg->List()->ClashAt(r);
                    if (c && c->IsClash()) {
                      marked.push_back(ToUtf8(dlg->RowAt(r)->oldName.View()));
                      clashRow = r;
                    }
                  }
                  // Without a marked row there is nothing to measure, so the test cancels; the
                  // final check on marked reports it.
                  if (clashRow < 0) return DlgRenPreview::kCancel;
                  const int otherRow = clashRow == 0 ? 1 : 0;
                  // The marked row is drawn on a warmer background than the others.
                  const int rowHeight = dlg->List()->RowHeight();
                  // Six pixels in from the right edge, to sample the row's background.
                  const int x = dlg->List()->GetClientSize().x - 6;
                  const wxColour tinted = PixelOf(dlg->List(), wxPoint(x, clashRow * rowHeight + rowHeight / 2));
                  const wxColour plain = PixelOf(dlg->List(), wxPoint(x, otherRow * rowHeight + rowHeight / 2));
                  // "Warmer" means red minus blue exceeds the plain row's by more than 40.
                  EXPECT_GT(tinted.Red() - tinted.Blue(), plain.Red() - plain.Blue() + 40)
                      << tinted.GetAsString().ToStdString() << " vs " << plain.GetAsString().ToStdString();
                  // Clicking the row's name shows why, after its old name.
                  ClickAt(dlg->List(), wxPoint(60, clashRow * rowHeight + rowHeight / 2));
                  EXPECT_EQ(dlg->InfoLabel()->GetLabel(),
                            wxString::FromUTF8("two_a.txt  \u2014  Name taken by an existing entry"));
                  // Unchecking it leaves no clash to count.
                  ClickAt(dlg->List(), wxPoint(10, clashRow * rowHeight + rowHeight / 2));
                  EXPECT_FALSE(dlg->IsRowChecked(clashRow));
                  EXPECT_FALSE(dlg->ClashLabel()->IsShown());
                  return DlgRenPreview::kCancel;
                }));
  EXPECT_EQ(marked, std::vector<std::string>{"two_a.txt"});
}

TEST_F(FlowRename, TheListingsNamesServeTheClashCheckFolderNamesIncluded) {
  MakeFiles({"photo_a", "notes_a.txt"});
  dir_.MakeDir("photo_b");
  dir_.MakeFile("notes_b.txt");
  // Left alone for a while, so what the listing met still stands at the preview.
  fs::last_write_time(dir_.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  h_.GoTo(dir_.path());
  const ListedNames& listed = h_.FileList()->Listed();
  ASSERT_TRUE(listed.names);
  EXPECT_NE(listed.stamp, 0u);
  EXPECT_EQ(listed.names->Count(), 4);
  for (const auto& n : {u"photo_a", u"notes_a.txt", u"photo_b", u"notes_b.txt"}) EXPECT_TRUE(listed.names->Contains(n));

  h_.Texts(u"_a", u"_b");
  std::vector<std::string> marked;
  wxTEST_DIALOG(h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  for (int r = 0; r < dlg->RowCount(); ++r)
                    if (dlg->List()->ClashAt(r)) marked.push_back(ToUtf8(dlg->RowAt(r)->oldName.View()));
                  return DlgRenPreview::kCancel;
                }));
  // The folder photo_b, which the file list does not show, holds the name too.
  std::sort(marked.begin(), marked.end());
  EXPECT_EQ(marked, (std::vector<std::string>{"notes_a.txt", "photo_a"}));
}

TEST_F(FlowRename, TheReasonOfAClashIsReadWholeBesideALongNameAtEverySize) {
  const std::string base = "Long holiday photo from the summer trip in the mountains 2024 number one";
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::u16string from, to;
    const char* reason;
    bool fullPath;
  } cases[] = {
      {"an entry has the name", {base + "_a.txt", base + "_b.txt"}, u"_a", u"_b",
       "Name taken by an existing entry", false},
      {"two rows want one name", {base + "_x_.txt", base + "__x.txt"}, u"x", u"", "Same new name as row 1", false},
      {"with the full path", {base + "_a.txt", base + "_b.txt"}, u"_a", u"_b", "Name taken by an existing entry",
       true},
  };
  int folder = 0;
  // In the second case, removing "x" turns both names into base + "__.txt", so the second of the
  // two rows clashes with row 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own sub-folder ("case 1", "case 2" and so on), so names from different
    // cases never meet.
    const std::string sub = "case " + std::to_string(++folder);
    dir_.MakeDir(sub);
    for (const auto& f : c.files) dir_.MakeFile(sub + "/" + f);
    h_.GoTo(dir_.path() / sub);
    h_.Texts(c.from, c.to);
    std::vector<std::string> seen;
    wxTEST_DIALOG(
        h_.Command().OnRenameCommand(), wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
          dlg->Show();
          Settle();
          // Full Path is clicked before the row is chosen, so the label starts with the folder.
          if (c.fullPath) ClickAt(dlg->FullPathBox());
          int clashRow = -1;
          for (int r = 0; r < dlg->RowCount(); ++r)
            if (dlg->List()->ClashAt(r)) clashRow = r;
          if (clashRow < 0) return DlgRenPreview::kCancel;
          const int rowHeight = dlg->List()->RowHeight();
          ClickAt(dlg->List(), wxPoint(60, clashRow * rowHeight + rowHeight / 2));
          // The untruncated label, compared with what is drawn and with the tooltip.
          const wxString full = wxString(dlg->InfoLabel()->GetLabelText());
          for (const bool narrowest : {false, true}) {
            if (narrowest) {
              // Shrunk to its minimum size, so the name has to give way beside the reason.
              dlg->SetSize(dlg->GetMinSize());
              Settle();
            }
            VrnStaticText* info = dlg->InfoLabel();
            const wxString shown = info->ShownText();
            seen.push_back(shown.ToStdString(wxConvUTF8));
            // The '\0' escape means no character escapes a newline, so every '\n' splits.
            const wxArrayString lines = wxSplit(shown, '\n', '\0');
            if (lines.empty()) {
              ADD_FAILURE() << "nothing shown";
              return DlgRenPreview::kCancel;
            }
            // The reason is drawn whole, at the end (on a line of its own
            // where the name would be left a stub beside it).
            EXPECT_TRUE(lines.Last().EndsWith(c.reason)) << shown;
            if (lines.size() == 2) {
              EXPECT_EQ(lines.Last(), c.reason);
            }
            EXPECT_LE(lines.size(), 2u);
            // Every line fits, and the info line is high enough for them.
            wxClientDC dc(info);
            dc.SetFont(info->GetFont());
            for (const wxString& line : lines) EXPECT_LE(dc.GetTextExtent(line).x, info->GetClientSize().x) << line;
            EXPECT_GE(info->GetClientSize().y, static_cast<int>(lines.size()) * dc.GetCharHeight());
            // The name gives way in its middle, and only as far as it must.
            if (shown != full) {
              EXPECT_NE(lines[0].Find("..."), wxNOT_FOUND) << shown;
              EXPECT_TRUE(lines[0].StartsWith(full.Left(8))) << shown;
              // Truncation goes only as far as needed: for a 300 px label, the first line must
              // still be wider than 200 px.
              EXPECT_GT(dc.GetTextExtent(lines[0]).x, info->GetClientSize().x * 2 / 3) << shown;
            }
            // Hovering shows all of it.
            EXPECT_EQ(info->GetToolTipText(), full);
          }
          // At the narrowest size the long name cannot fit beside the reason.
          EXPECT_NE(seen.back(), full.ToStdString(wxConvUTF8));
          EXPECT_NE(seen.back().find('\n'), std::string::npos);
          return DlgRenPreview::kCancel;
        }));
    // One reading at the first size and one at the narrowest.
    EXPECT_EQ(seen.size(), 2u);
  }
}

TEST_F(FlowRename, EditAsTextRenamesTheTypedNameAndTheOthersAsPreviewed) {
  const auto before = Numbered("photo_", ".txt", 1, 3);
  MakeFiles(before);
  h_.GoTo(dir_.path());
  h_.Texts(u"photo", u"pic");
  messages_.shown.clear();  // anything the window said while it came up
  std::vector<wxString> seen;
  wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  dlg->Show();
                  Settle();
                  ClickAt(dlg->EditTextButton());
                  // The editor's callback runs during this click, so its three entries come first
                  // and row 1's edited new name comes last.
                  seen.push_back(dlg->List()->RowAt(1) ? ToWx(dlg->RowAt(1)->newName.View()) : wxString("?"));
                  return DlgRenPreview::kRenameNow;
                }),
                wxExpectModal<DlgEditNames>([&](DlgEditNames* editor) {
                  editor->Show();
                  Settle();
                  seen.push_back(editor->NewNames()->GetValue());
                  seen.push_back(editor->OldNames()->GetValue());
                  RetypeLine(editor, 1, "holiday -2 .txt");
                  seen.push_back(editor->LineLabel()->GetLabel());
                  ClickAt(editor->OkButton());
                  // The OK click ends the editor, and its return code is the modal result.
                  return editor->GetReturnCode();
                }));
  EXPECT_EQ(seen, (std::vector<wxString>{"pic_01.txt\npic_02.txt\npic_03.txt", "photo_01.txt\nphoto_02.txt\nphoto_03.txt",
                                         "Line 2 of 3, old name: photo_02.txt", "holiday -2 .txt"}));
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"holiday -2 .txt", "pic_01.txt", "pic_03.txt"}));
  EXPECT_EQ(h_.Status(2), "Renamed 3 item(s).");
  // Undo takes the edited batch back like any other.
  h_.Command().OnUndoMultiple();
  EXPECT_EQ(Entries(dir_.path()), before);
}

TEST_F(FlowRename, EditAsTextRefusesAMissingLineAndASlashNamingTheLine) {
  MakeFiles(Numbered("photo_", ".txt", 1, 3));
  h_.GoTo(dir_.path());
  h_.Texts(u"photo", u"pic");
  messages_.shown.clear();  // anything the window said while it came up
  std::vector<std::u16string> refusals;
  std::vector<wxString> afterwards;
  wxTEST_DIALOG(h_.Command().OnRenameCommand(),
                wxExpectModal<DlgRenPreview>([&](DlgRenPreview* dlg) {
                  dlg->Show();
                  Settle();
                  ClickAt(dlg->EditTextButton());
                  // Read after the editor was cancelled: the rows keep their previewed new names.
                  for (int r = 0; r < 3; ++r) afterwards.push_back(ToWx(dlg->RowAt(r)->newName.View()));
                  return DlgRenPreview::kCancel;
                }),
                wxExpectModal<DlgEditNames>([&](DlgEditNames* editor) {
                  editor->Show();
                  Settle();
                  // The last line removed: one line missing.
                  ClickAt(editor->NewNames());
                  // Ctrl+End, then Shift+Home selects the last line; two Backspaces delete it and
                  // the newline before it, leaving two lines for three names.
                  Keys(WXK_END, wxMOD_CONTROL);
                  Keys(WXK_HOME, wxMOD_SHIFT);
                  Keys(WXK_BACK);
                  Keys(WXK_BACK);
                  ClickAt(editor->OkButton());
                  // The refusal keeps the editor open; its message goes to the recorder.
                  EXPECT_TRUE(editor->IsShown());
                  // Put back, then a slash typed into the second line.
                  Keys(WXK_END, wxMOD_CONTROL);
                  // Return and the typed name restore the third line before the second line is
                  // spoiled with a slash.
                  Keys(WXK_RETURN);
                  Type("pic_03.txt");
                  RetypeLine(editor, 1, "a/b.txt");
                  ClickAt(editor->OkButton());
                  EXPECT_TRUE(editor->IsShown());
                  afterwards.push_back(editor->NewNames()->GetValue());  // kept as typed
                  // Cancel is found by its standard id.
                  ClickAt(editor->FindWindow(wxID_CANCEL));
                  return editor->GetReturnCode();
                }));
  for (const auto& m : messages_.shown) refusals.push_back(m.caption + u"|" + m.text);
  EXPECT_EQ(refusals, (std::vector<std::u16string>{
                          u"Edit as Text|Line 3: missing; there are 3 name(s), one per line.",
                          u"Edit as Text|Line 2: a name cannot hold any of the characters \\ / : * ? \" < > |"}));
  EXPECT_EQ(afterwards, (std::vector<wxString>{"pic_01.txt\na/b.txt\npic_03.txt", "pic_01.txt", "pic_02.txt",
                                               "pic_03.txt"}));
  EXPECT_EQ(Entries(dir_.path()), Numbered("photo_", ".txt", 1, 3));
}
