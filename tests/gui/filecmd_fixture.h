// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window holding the two browsing lists, a menu with the file commands and
// a status bar, standing in for the main window behind FileCommandHost; the
// commands are reached through it as the main window reaches them. Messages
// are recorded and answered from a queue.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "browse/ui/DiskOperations.h"
#include "browse/ui/FileCommandHost.h"
#include "browse/ui/FileCommands.h"
#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListView.h"
#include "foundation/Message.h"
#include "host/CurrentDirectory.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "support/TestEnv.h"

namespace filecmdtest {

// Converts a path to the program's UTF-16 form by passing its narrow string() to
// host::PathToInternal.
inline std::u16string Internal(const std::filesystem::path& p) { return host::PathToInternal(p.string()); }

// One recorded message: its style flags, text, caption, and whether the caller passed a check
// cell.
struct Shown {
  int style;
  std::u16string text;
  std::u16string caption;
  bool withCheckBox;
};

// Records every message and answers from the queue (OK, or No for a
// question, when it is empty); an answer may also tick the message's
// "Don't show this message again." box.
class Answers {
public:
  // A queued reply: the code to return, and whether to tick the check box.
  struct Answer {
    int button;
    bool tick = false;
  };
  // The lambda is given to scope_ and records every call before answering.
  Answers()
      : scope_([this](int style, std::u16string_view text, std::u16string_view caption, unsigned char* check) {
          shown.push_back({style, std::u16string(text), std::u16string(caption), check != nullptr});
          // With an empty queue, a style carrying msg::kYes is answered msg::kNo and anything else
          // msg::kOk; otherwise the queue's front is used and removed, first in, first out.
          Answer a{(style & msg::kYes) ? msg::kNo : msg::kOk};
          if (!queue.empty()) {
            a = queue.front();
            queue.pop_front();
          }
          // The cell is always written, 1 or 0, so the caller never keeps the value it put there
          // before.
          if (check) *check = a.tick ? 1 : 0;
          return a.button;
        }) {}
  // Both are public: tests read shown and fill queue directly, for example with {msg::kYes, true}.
  std::vector<Shown> shown;
  std::deque<Answer> queue;

private:
  ScopedMessageFunction scope_;
};

// A system message box, answered with id; its caption and text are kept.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
  // seen must outlive the expectation; it receives the caption and the message joined by "|".
  ExpectBox(wxString* seen, int id) : seen_(seen), id_(id) {}

protected:
  // The returned id becomes the box's result, the answer the code under test sees.
  int OnInvoked(wxMessageDialog* dialog) const override {
    *seen_ = dialog->GetTitle() + "|" + dialog->GetMessage();
    return id_;
  }

private:
  wxString* seen_;
  int id_;
};

// A real frame with an Edit menu whose labels come from CommandTable, a 4-field status bar, and
// the directory list above the file list in a 1:2 ratio, linked both ways. FileCommands and
// DiskOperations are created last, after the frame is shown and laid out, with the harness as
// their host.
class Harness : public FileCommandHost {
public:
  Harness() {
    ints_.ApplyDefaults();
    frame_ = new wxFrame(nullptr, wxID_ANY, "files", wxPoint(30, 30), wxSize(800, 600));
    auto* menu = new wxMenu;
    for (int id : {3000, 3004, 3005, 3008, 3009, 3010, 3013, 3014, 3015, 3016, 3017})
      menu->Append(id, CommandTable::Text(CommandTable::IndexOf(id)));
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Edit");
    frame_->SetMenuBar(bar);
    frame_->CreateStatusBar(4);
    auto* box = new wxBoxSizer(wxVERTICAL);
    dirs_ = new VrnDirList;
    dirs_->Create(frame_, 0, 0, u"", u"");
    files_ = new VrnFileListView;
    files_->Create(frame_, 0, 0);
    dirs_->LinkFileList(files_);
    files_->LinkDirList(dirs_);
    box->Add(dirs_, 1, wxEXPAND);
    box->Add(files_, 2, wxEXPAND);
    frame_->SetSizer(box);
    frame_->Show();
    frame_->Layout();
    commands_ = std::make_unique<FileCommands>(*this);
    disk_ = std::make_unique<DiskOperations>(*this);
  }
  // Destroying the frame takes the lists with it. Pending events are then processed while
  // commands_ and disk_ still exist, since members are destroyed only after this body.
  ~Harness() override {
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // FileCommandHost
  wxWindow* Window() override { return frame_; }
  VrnFileListViewABC* Candidates() override { return files_; }
  VrnDirList* Directories() override { return dirs_; }
  void SetStatus(int field, const wxString& text) override { frame_->SetStatusText(text, field); }
  OptionBits& Bits() override { return bits_; }
  OptionInts& Ints() override { return ints_; }
  // Requires id to be one of the appended menu ids; FindItem returns null for any other.
  wxString CommandLabel(int id) override { return frame_->GetMenuBar()->FindItem(id)->GetItemLabel(); }
  // Only records the id, so tests see which commands were requested without running them.
  void RunCommand(int id) override { ran.push_back(id); }
  std::u16string StoredCopyDestination() override { return storedDestination; }

  FileCommands& Commands() { return *commands_; }
  DiskOperations& Disk() { return *disk_; }
  VrnDirList* Dirs() { return dirs_; }
  VrnFileListView* Files() { return files_; }
  wxFrame* Frame() { return frame_; }

  // A failed ASSERT_TRUE returns only from this helper, so the calling test carries on unless it
  // checks for fatal failures.
  void GoTo(const std::filesystem::path& dir) { ASSERT_TRUE(dirs_->SetDirectoryW(Internal(dir), true)); }
  // Selects the row with this name (no other), or fails.
  void Select(const std::u16string& name) {
    // Clears every existing selection first, so the named row ends up the only selected one, and
    // it is also focused.
    for (long i = files_->NextSelected(-1); i != -1; i = files_->NextSelected(i))
      files_->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    const std::int64_t row = files_->FindByName(name);
    // The name is narrowed one code unit at a time, so it reads correctly only for ASCII names.
    ASSERT_GE(row, 0) << "no row " << std::string(name.begin(), name.end());
    files_->SetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  }
  void SelectNone() {
    for (long i = files_->NextSelected(-1); i != -1; i = files_->NextSelected(i))
      files_->SetItemState(i, 0, wxLIST_STATE_SELECTED);
  }
  // Index of the first selected row, or -1 when none is selected.
  long Selected() const { return files_->NextSelected(-1); }
  std::u16string SelectedName() const {
    const long row = Selected();
    return row < 0 ? std::u16string() : files_->GetNameAt(row);
  }
  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> out;
    for (std::int64_t i = 0; i < files_->Count(); ++i) out.push_back(files_->GetNameAt(i));
    return out;
  }
  wxString Status(int field) const { return frame_->GetStatusBar()->GetStatusText(field); }

  std::vector<int> ran;
  std::u16string storedDestination;

private:
  OptionBits bits_;
  OptionInts ints_;
  wxFrame* frame_ = nullptr;
  VrnDirList* dirs_ = nullptr;
  VrnFileListView* files_ = nullptr;
  std::unique_ptr<FileCommands> commands_;
  std::unique_ptr<DiskOperations> disk_;
};

// wx assertions become test failures. The current directory is set to the test home before the
// harness is built and again after it is reset, so a directory change made by a command does not
// carry over. Members are built in the order tmp, answers, harness and destroyed in reverse, so
// answers stays installed until harness is gone.
class FileCommandTest : public testing::Test {
protected:
  void SetUp() override {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& message) {
      ADD_FAILURE() << "wx assertion " << cond << " in " << func << " (" << file << ":" << line << "): " << message;
    });
    host::SetCurrentDirectory(Internal(testenv::TestHome()));
    harness = std::make_unique<Harness>();
  }
  void TearDown() override {
    harness.reset();
    host::SetCurrentDirectory(Internal(testenv::TestHome()));
  }

  testenv::TempDir tmp;
  Answers answers;
  std::unique_ptr<Harness> harness;
};

}  // namespace filecmdtest
