// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/HelpBook.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/module.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include "controls/ScreenArea.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/PathText.h"
#include "host/Directory.h"
#include "host/Paths.h"
#include "host/Process.h"

const char16_t kHelpBookName[] = u"tvr_USA.htb";

namespace {

std::u16string& PathOverride() {
  static std::u16string path;
  return path;
}

// The size of the help window: as asked at first, then as the user left it
// (for this run).
wxSize& HelpWindowSize() {
  static wxSize size(900, 640);
  return size;
}

std::unique_ptr<wxHtmlHelpController>& FrameViewer() {
  static std::unique_ptr<wxHtmlHelpController> viewer;
  return viewer;
}

// The free-standing viewer goes before the toolkit shuts down, while the
// windows it knows about can still be told.
class HelpBookModule : public wxModule {
public:
  bool OnInit() override { return true; }
  void OnExit() override { FrameViewer().reset(); }

private:
  wxDECLARE_DYNAMIC_CLASS(HelpBookModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(HelpBookModule, wxModule);

// The modal viewer: a dialog titled like the frame (a dialog does not follow
// the page titles).
class ModalViewer : public wxHtmlHelpController {
public:
  explicit ModalViewer(wxWindow* parent) : wxHtmlHelpController(wxHF_DEFAULT_STYLE | wxHF_DIALOG | wxHF_MODAL, parent) {}

protected:
  wxHtmlHelpDialog* CreateHelpDialog(wxHtmlHelpData* data) override {
    wxHtmlHelpDialog* dialog = wxHtmlHelpController::CreateHelpDialog(data);
    dialog->SetTitle("Tavirune Help");
    dialog->SetSize(wxSize(800, 600));
    return dialog;
  }
};

std::u16string Folder(const std::u16string& path) {
  std::u16string parent;
  return ParentPath(path, parent) ? parent : path;
}

std::u16string Join(const std::u16string& dir, std::u16string_view name) {
  std::u16string out;
  JoinPath(out, dir, name);
  return out;
}

std::u16string DataFolderOfPrefix() {
#ifdef TAVIRUNE_DATA_DIR
  return host::PathToInternal(TAVIRUNE_DATA_DIR);
#else
  return {};
#endif
}

bool ExeUnderPrefix(const std::u16string& exeDir) {
#ifdef TAVIRUNE_INSTALL_BINDIR
  return host::SamePath(exeDir, host::PathToInternal(TAVIRUNE_INSTALL_BINDIR));
#else
  (void)exeDir;
  return false;
#endif
}

// The viewer reads the book with blocking reads: a FIFO or a device put in
// its place would hang the program, so only a regular file is a book.
bool IsBookFile(const std::u16string& path) { return host::IsRegularFile(path); }

wxString Shown(std::u16string path) { return ToWx(host::ShownPath(path)); }

void EnsureZipHandler() {
  static bool added = false;
  if (added) return;
  wxFileSystem::AddHandler(new wxZipFSHandler);
  added = true;
}

bool LoadBook(wxHtmlHelpController& viewer, const std::u16string& path) {
  const std::optional<std::string> hostPath = host::PathToHost(path);
  if (!hostPath) return false;
  EnsureZipHandler();
  return viewer.AddBook(wxFileName(wxString::FromUTF8(*hostPath)), false);
}

void Display(wxHtmlHelpController& viewer, const wxString& topic) {
  if (topic.empty() || !viewer.Display(topic)) viewer.DisplayContents();
}

template <class T>
T* FindChildOf(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* deeper = FindChildOf<T>(child)) return deeper;
  }
  return nullptr;
}

wxTreeCtrl* FindContentsTree(wxWindow* parent) { return FindChildOf<wxTreeCtrl>(parent); }

// Wide enough for the longest title of the contents, within half the window.
void FitContentsPane(wxHtmlHelpFrame* frame, wxTreeCtrl* tree) {
  auto* splitter = FindChildOf<wxSplitterWindow>(frame);
  if (!splitter || !splitter->IsSplit()) return;
  int widest = 0;
  std::function<void(wxTreeItemId, int)> visit = [&](wxTreeItemId item, int depth) {
    if (!(item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT)))
      widest = std::max(widest, tree->GetTextExtent(tree->GetItemText(item)).x + depth * static_cast<int>(tree->GetIndent()));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
      visit(child, depth + 1);
  };
  if (tree->GetRootItem().IsOk()) visit(tree->GetRootItem(), 0);
  // Room for the expander and the borders of the tab and the tree.
  const int wanted = widest + static_cast<int>(tree->GetIndent()) + 40;
  const int most = splitter->GetClientSize().x / 2;
  const int sash = std::clamp(wanted, 180, std::max(180, most));
  // The help window puts the sash back where its settings say on its own
  // occasions: they say the same.
  if (wxHtmlHelpWindow* help = frame->GetHelpWindow()) help->GetCfgData().sashpos = sash;
  splitter->SetSashPosition(sash);
}

// The help window's place: over the main window (the window the help was
// asked from), wholly on its screen, at the size asked or last left.
void PlaceHelpFrame(wxTopLevelWindow* frame, wxWindow* parent) {
  wxWindow* over = parent ? wxGetTopLevelParent(parent) : wxTheApp->GetTopWindow();
  if (over == frame) over = nullptr;
  const wxRect area = FrameArea(frame, over ? WorkAreaOf(over) : WorkAreaOf(frame));
  const wxSize size = HelpWindowSize();
  CapMinSizeToArea(frame, area);
  const wxRect base = over ? over->GetScreenRect() : area;
  const wxRect fitted = FitOnArea(base.x + (base.width - size.x) / 2, base.y + (base.height - size.y) / 2, size.x,
                                  size.y, area, frame->GetMinSize());
  frame->SetSize(fitted);
  HoldPlaceWhenShown(frame, [frame, over] {
    wxRect around = over ? over->GetScreenRect() : WorkAreaOf(frame);
    const wxSize now = frame->GetSize();
    const wxRect fit = FitOnArea(around.x + (around.width - now.x) / 2, around.y + (around.height - now.y) / 2,
                                 now.x, now.y, FrameArea(frame, WorkAreaOf(frame)));
    return fit.GetPosition();
  });
}

bool InModalDialog(wxWindow* parent) {
  auto* dialog = dynamic_cast<wxDialog*>(parent ? wxGetTopLevelParent(parent) : nullptr);
  return dialog && dialog->IsModal();
}

void OpenBook(wxWindow* parent, const std::u16string& path, const wxString& topic) {
  if (InModalDialog(parent)) {
    wxWindow* dialog = wxGetTopLevelParent(parent);
    ModalViewer viewer(dialog);
    if (!LoadBook(viewer, path)) return;
    // Display returns once the user has closed the modal viewer; the
    // viewer's window then goes with it instead of waiting for the dialog.
    Display(viewer, topic);
    if (wxHtmlHelpDialog* shown = viewer.GetDialog()) shown->Destroy();
    return;
  }
  std::unique_ptr<wxHtmlHelpController>& viewer = FrameViewer();
  if (!viewer) {
    viewer = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
    viewer->SetTitleFormat("Tavirune Help - %s");
    // An open help window does not keep the program running after the main
    // window has closed.
    viewer->SetShouldPreventAppExit(false);
    if (!LoadBook(*viewer, path)) {
      viewer.reset();
      return;
    }
  }
  const bool fresh = !viewer->GetFrame();
  if (fresh) viewer->SetFrameParameters("Tavirune Help - %s", HelpWindowSize());
  Display(*viewer, topic);
  if (wxHtmlHelpFrame* frame = viewer->GetFrame(); frame && fresh) {
    PlaceHelpFrame(frame, parent);
    // The book's chapters are listed open, not folded under the book.
    if (wxTreeCtrl* tree = FindContentsTree(frame)) {
      const wxTreeItemId root = tree->GetRootItem();
      if (root.IsOk() && !(tree->GetWindowStyle() & wxTR_HIDE_ROOT)) tree->Expand(root);
      wxTreeItemIdValue cookie;
      for (wxTreeItemId book = tree->GetFirstChild(root, cookie); book.IsOk(); book = tree->GetNextChild(root, cookie))
        tree->Expand(book);
      frame->Layout();
      FitContentsPane(frame, tree);
      // Once more when the window has its size on screen.
      frame->CallAfter([frame, tree] { FitContentsPane(frame, tree); });
    }
    frame->Bind(wxEVT_CLOSE_WINDOW, [frame](wxCloseEvent& event) {
      event.Skip();
      if (!frame->IsIconized() && !frame->IsMaximized()) HelpWindowSize() = frame->GetSize();
    });
    // Destroyed without being closed (the toolkit's shutdown): tell the
    // viewer, so that it never reaches for the window again.
    frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
      event.Skip();
      if (event.GetEventObject() != frame) return;
      if (wxHtmlHelpController* owner = FrameViewer().get(); owner && owner->GetFrame() == frame) {
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        owner->OnCloseFrame(close);
      }
    });
  }
  if (wxHtmlHelpFrame* frame = viewer->GetFrame()) frame->Raise();
}

}  // namespace

std::u16string HelpBookPath() {
  if (!PathOverride().empty()) return PathOverride();
  const std::u16string exeDir = Folder(host::ExecutablePath());
  const std::u16string beside = Join(exeDir, kHelpBookName);
  if (IsBookFile(beside)) return beside;
  const std::u16string unpacked = Join(Join(Join(Folder(exeDir), u"share"), u"tavirune"), kHelpBookName);
  if (IsBookFile(unpacked)) return unpacked;
  const std::u16string dataDir = DataFolderOfPrefix();
  const std::u16string installed = dataDir.empty() ? std::u16string() : Join(dataDir, kHelpBookName);
  if (!installed.empty() && IsBookFile(installed)) return installed;
  return ExeUnderPrefix(exeDir) && !installed.empty() ? installed : beside;
}

void ShowHelpBook(wxWindow* parent, const wxString& topic) {
  const wxString caption = MessageTitle("Help Topics");
  std::u16string path = HelpBookPath();
  if (!IsBookFile(path)) {
    const wxString question = wxString::Format(
        "The application help file in the current user interface language was not found:\n\n[%s]\n\n"
        "Now try loading English help, instead?",
        Shown(path));
    if (ShowMessage(MessageGradient(), wxYES_NO | wxICON_WARNING, parent, question, caption) != wxYES) return;
    path = HelpBookPath();
    if (!IsBookFile(path)) {
      ShowMessage(MessageGradient(), wxOK | wxICON_WARNING, parent,
                  wxString::Format("The application help file was not found:\n\n[%s]", Shown(path)), caption);
      return;
    }
  }
  OpenBook(parent, path, topic);
}

wxHtmlHelpController* HelpBookViewer() { return FrameViewer().get(); }

void SetHelpBookPathForTesting(const std::u16string& path) { PathOverride() = path; }
