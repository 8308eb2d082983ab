// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame holding the browsing controls linked the way the main window links
// them, on real temporary directories, with every message recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnDriveCombo.h"
#include "browse/ui/VrnFileDropTarget.h"
#include "browse/ui/VrnFileListView.h"
#include "browse/ui/VrnFilterComboBox.h"
#include "browse/ui/vrnNotifyEvent.h"
#include "foundation/Message.h"
#include "host/CurrentDirectory.h"
#include "host/Paths.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

namespace browsetest {

// One recorded notify event: the sender's id, the event code, its numeric value and its text,
// copied from the vrnNotifyEvent getters in the order the constructor's handler reads them.
struct Notice {
  int sender;
  int code;
  long value;
  std::u16string text;
};

class BrowserFrame : public wxFrame {
public:
  // Builds the seven controls top to bottom in one vertical sizer, then links them to each other,
  // so every test starts from a fully wired browser.
  BrowserFrame() : wxFrame(nullptr, wxID_ANY, "Browser", wxDefaultPosition, wxSize(700, 600)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    edit = new wxTextCtrl(this, 4132, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    drives = new VrnDriveCombo;
    drives->Create(this, 0, 0);
    label = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    dirs = new VrnDirList;
    dirs->Create(this, 0, 0, u"", u"", 11333, wxDefaultPosition, wxSize(-1, 180));
    files = new VrnFileListView;
    files->SetSuspended(true);
    files->Create(this, 0, 0);
    count = new wxStaticText(this, wxID_ANY, "0");
    filters = new VrnFilterComboBox;
    // The filter box is handed the file list at creation, which is how picking a filter later
    // changes the listed rows.
    filters->Create(this, 0, files);
    sizer->Add(edit, 0, wxEXPAND);
    sizer->Add(drives, 0, wxEXPAND);
    sizer->Add(label, 0, wxEXPAND);
    sizer->Add(dirs, 1, wxEXPAND);
    sizer->Add(files, 2, wxEXPAND);
    sizer->Add(count, 0);
    sizer->Add(filters, 0, wxEXPAND);
    SetSizer(sizer);
    Layout();

    drives->LinkDirList(dirs);
    dirs->LinkDriveCombo(drives);
    dirs->LinkFileList(files);
    dirs->LinkPathLabel(label);
    dirs->LinkEditField(edit);
    dirs->SetNotifyTarget(this);
    files->SetNotifyTarget(this);
    files->SetCountLabel(count);
    files->LinkDirList(dirs);
    files->SetSuspended(false);
    filters->ResetFilters();
    // Its notices reach the handler below under the id vrn::kDropTargetId.
    drop = std::make_unique<VrnFileDropTarget>(this);

    // Every notice from any control is appended to notices in arrival order, so tests count loads
    // and sorts by taking a count before an action and comparing after it.
    Bind(vrnEVT_NOTIFY, [this](vrnNotifyEvent& e) {
      notices.push_back({e.GetId(), e.GetCode(), e.GetValue(), e.GetText()});
      // The main window answers a drop by going there.
      if (e.GetId() == vrn::kDropTargetId) dirs->SetDirectoryW(e.GetText(), true);
    });
  }

  // Counts recorded notices with this code, e.g. three NotifyListLoaded entries give 3.
  int CountOf(int code) const {
    int n = 0;
    for (const auto& x : notices) n += x.code == code;
    return n;
  }

  wxTextCtrl* edit;
  VrnDriveCombo* drives;
  wxStaticText* label;
  VrnDirList* dirs;
  VrnFileListView* files;
  wxStaticText* count;
  VrnFilterComboBox* filters;
  std::unique_ptr<VrnFileDropTarget> drop;
  std::vector<Notice> notices;
};

inline std::u16string Internal(const std::filesystem::path& p) { return host::PathToInternal(p.string()); }

class BrowseTest : public testing::Test {
protected:
  // The assertion handler and the current directory are set before the frame is built, so an
  // assertion raised during construction already fails the test.
  void SetUp() override {
    // A toolkit assertion fails the test instead of waiting for a click.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& message) {
      ADD_FAILURE() << "wx assertion " << cond << " in " << func << " (" << file << ":" << line << "): " << message;
    });
    // Start where the last test's directory, now removed, is not.
    host::SetCurrentDirectory(Internal(testenv::TestHome()));
    frame = new BrowserFrame;
    frame->Show();
    // Messages raised while the frame was built are dropped, so each test sees only its own.
    shown.clear();
  }
  void TearDown() override { frame->Destroy(); }

  // The names the candidate list shows, in row order.
  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> out;
    for (std::int64_t i = 0; i < frame->files->Count(); ++i) out.push_back(frame->files->GetNameAt(i));
    return out;
  }
  bool Go(const std::filesystem::path& p) { return frame->dirs->SetDirectoryW(Internal(p), true); }

  testenv::TempDir tmp;
  BrowserFrame* frame = nullptr;
  testenv::MessageRecorder recorder;
  // Declared after recorder because members are initialized in declaration order, and this
  // reference needs recorder to exist.
  std::vector<testenv::ShownMessage>& shown = recorder.shown;
};

}  // namespace browsetest
