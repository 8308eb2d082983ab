// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: construction, window composition, show and close.
#include "app/MainFrame.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/renderer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "app/MainFrameRename.h"
#include "app/MainMenuBar.h"
#include "browse/ui/VrnFileListView.h"
#include "controls/AppIcon.h"
#include "controls/ScreenArea.h"
#include "controls/TextScale.h"
#include "controls/VrnMessage.h"
#include "foundation/SettingsLocation.h"
#include "host/gui/Accessibility.h"
#include "host/gui/Windowing.h"
#include "peek/PeekController.h"
#include "peek/PeekHost.h"
#include "rename/ui/ModeNotebook.h"
#include "rename/ui/RenameCommand.h"
#include "rename/ui/RenamePanel.h"

const wxString kProgramName = "Tavirune";

namespace {

MainFrame* g_mainFrame = nullptr;

constexpr int kRightColumnWidth = 400;
const wxSize kLeastSize(640, 480);

wxString ProgramVersionText() {
  return wxString::Format("%d.%d.%d", TAVIRUNE_VERSION_MAJOR, TAVIRUNE_VERSION_MINOR, TAVIRUNE_VERSION_PATCH);
}

}  // namespace

MainFrame* TheMainFrame() { return g_mainFrame; }

MainFrame::MainFrame(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, frameids::kFrame, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {
  g_mainFrame = this;
  SetIcons(ApplicationIcons());
  SetMinSize(kLeastSize);

  store_.SetFilePath(SettingsFilePath());
  SetMenuBar(BuildMainMenuBar());
  // Nothing renamed yet, so nothing to undo.
  GetMenuBar()->Enable(cmd::UndoMultiple, false);
  BuildComposition();

  wxString fullTitle = kProgramName;
  if (const wxString version = ProgramVersionText(); !version.empty()) fullTitle += " v" + version;
  SetTitle(fullTitle + " - File/Directory Rename Utility");

  textPeekExtensions_ =
      u"txt;nfo;diz;log;ini;cmd;bat;smi;htm;html;c;cx;cxx;cpp;h;hpp;pas;local;manifest;todo;rc;rh;dsw;bpr;dpr;dfm;"
      u"bpg;inc;xml;java;php;reg;js;css;pls;url;vcproj;vcxproj;cbproj;bdsproj;sh;sln";
  centreOnShow_ = true;  // unless the settings place the window
  FrameSettings(false);
  ints_.ApplyDefaults();
  RebuildImageExtensions();
  SetMessageGradient(bits_.Test(optbit::kUseGradientButtons));

  notebook_->onTextsPresent = [this](bool any) { OnTextsPresent(any); };
  notebook_->onLeastSizeGrown = [this] { FitLeastSizeToContent(); };
  notebook_->SetHistoryCapacity(ints_[optint::kMaxComboHistory]);
  notebook_->Start(renamePanel_, bits_.Test(optbit::kAlwaysUseCustomDigits));
  StartBrowsing();
  StartPeek();
  BindCommands();

  ApplyViewToggles();
  SyncCheckTools();
  ApplyColourScheme();
  // The desktop's theme may change while the program runs: the panes take
  // the new theme's colours where the user's scheme leaves them to it, and
  // every text painted on a colour of ours is chosen again as it repaints.
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    event.Skip();
    CallAfter([this] {
      if (closing_) return;
      ApplyColourScheme();
      Refresh();
    });
  });
  FitLeastSizeToContent();
  if (!bits_.Test(optbit::kMaximized)) Layout();
  ListStartCandidates();
  // The keyboard starts where the files to rename are picked, not on the
  // bare page of the rename modes, where it shows nowhere and types nothing.
  fileList_->SetFocus();
  // Once the window is up: a batch that an earlier run left cut off.
  CallAfter([this] { FrameRenameCommand(*this).OfferUndoOfCutOffBatch(); });
  if (centreOnShow_) {
    // A first start: centred on the work area, not where a window manager
    // happens to put a new window.
    const wxRect area = WorkAreaOf(this);
    const wxRect r = FitOnArea(area.x + (area.width - GetSize().x) / 2, area.y + (area.height - GetSize().y) / 2,
                               GetSize().x, GetSize().y, area, GetMinSize());
    // Where the compositor places windows, only the size is ours to set.
    if (host::CanPlaceWindows())
      SetSize(r);
    else
      SetSize(r.GetSize());
    normalRect_ = r;
  }
  if (centreOnShow_) {
    // The window manager may place a new window itself: it goes where it was put.
    HoldPlaceWhenShown(this, [this] {
      const wxRect area = WorkAreaOf(this);
      return wxPoint(area.x + (area.width - GetSize().x) / 2, area.y + (area.height - GetSize().y) / 2);
    }, true);
  } else {
    HoldPlaceWhenShown(this, {}, true);
  }
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    TrackNormalRect();
    event.Skip();
  });
  Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
    TrackNormalRect();
    event.Skip();
  });
}

void MainFrame::TrackNormalRect() {
  if (!IsShown() || IsIconized() || closing_) return;
  if (!restoreCheck_) {
    restoreCheck_ = std::make_unique<wxTimer>();
    restoreCheck_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (restoring_) {
        // The window manager has had its say; the window takes its own rectangle back.
        restoring_ = false;
        if (IsMaximized() || IsIconized() || restoreTarget_.IsEmpty()) return;
        normalRect_ = restoreTarget_;
        if (GetRect() != restoreTarget_) SetSize(restoreTarget_);
      } else if (wasMaximized_ && !IsMaximized()) {
        TrackNormalRect();
      }
    });
  }
  if (IsMaximized()) {
    wasMaximized_ = true;
    awaitingMaximize_ = false;
    // GTK may tell the new size before the new state: look again once both are in.
    restoreCheck_->StartOnce(200);
    return;
  }
  if (awaitingMaximize_) return;
  if (wasMaximized_) {
    // Back from maximised: the rectangle it had before, whatever size the
    // window manager chose for a window that started maximised.
    wasMaximized_ = false;
    restoring_ = true;
    restoreTarget_ = normalRect_;
    restoreCheck_->StartOnce(150);
    return;
  }
  if (restoring_) return;
  normalRect_ = GetRect();
}

MainFrame::~MainFrame() {
  if (g_mainFrame == this) g_mainFrame = nullptr;
}

void MainFrame::BuildComposition() {
  auto* root = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* box = new wxBoxSizer(wxHORIZONTAL);
  box->Add(BuildDirectoryPanel(root), 1, wxEXPAND);
  BuildRightColumn(root, box);
  root->SetSizer(box);
  auto* frameBox = new wxBoxSizer(wxVERTICAL);
  frameBox->Add(root, 1, wxEXPAND);
  SetSizer(frameBox);
}

void MainFrame::BuildRightColumn(wxWindow* root, wxBoxSizer* box) {
  const bool gradient = bits_.Test(optbit::kUseGradientButtons);
  auto* column = new wxBoxSizer(wxVERTICAL);
  notebook_ = new ModeNotebook(root, ints_, gradient);
  host::a11y::SetName(notebook_, "Rename Mode");
  // 400 x 126 at least; GTK's taller controls and a larger font may need
  // more, and every tab stays in sight.
  notebook_->SetMinSize(wxSize(std::max(kRightColumnWidth, notebook_->TabsWidth()),
                               std::max(126, notebook_->GetBestSize().y)));
  column->Add(notebook_, 0, wxEXPAND);
  peekPanel_ = new wxPanel(root, frameids::kPeekPanel, wxDefaultPosition, wxSize(kRightColumnWidth, -1),
                           wxBORDER_THEME | wxTAB_TRAVERSAL);
  host::a11y::Describe(peekPanel_, host::a11y::Role::Panel, "Peek");
  // With nothing peeked the area takes the focus itself; it shows it then
  // (a peeked picture or text covers it and shows the focus its own way).
  peekPanel_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(peekPanel_);
    if (peekPanel_->HasFocus())
      wxRendererNative::Get().DrawFocusRect(peekPanel_, dc, wxRect(peekPanel_->GetClientSize()).Deflate(2));
  });
  for (auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    peekPanel_->Bind(type, [this](wxFocusEvent& event) {
      peekPanel_->Refresh();
      event.Skip();
    });
  column->Add(peekPanel_, 1, wxEXPAND | wxTOP | wxBOTTOM, 2);
  renamePanel_ = new RenamePanel(root, gradient);
  // 400 x 160 at least; its stacked lists may need more under GTK, and its
  // labels and buttons more width at a larger font.
  renamePanel_->SetMinSize(wxSize(std::max(kRightColumnWidth, renamePanel_->GetBestSize().x),
                                  std::max(160, renamePanel_->GetBestSize().y)));
  column->Add(renamePanel_, 0, wxEXPAND);
  box->Add(column, 0, wxEXPAND | wxLEFT, 2);
  rightColumn_ = column;
}

void MainFrame::FitLeastSizeToContent() {
  // 640 x 480 at the usual text size, 400 of the width the right column's.
  // At a larger text the column takes what its parts need, the left side
  // its share grown with the text, as far as the work area allows. Never
  // more than the work area: on a small screen, or a large scale
  // (GDK_SCALE=2 on 1366 x 768 leaves 683 x 384), the window stays on it.
  // The peek area between the pages and the rename panel keeps a few lines
  // of text at the text size in use, as far as the work area leaves room:
  // the pages and the panel grow with the text, and would squeeze it to
  // nothing. On a screen too low for all three it gives way first.
  constexpr int kPeekLines = 5;
  const int peekLeast = kPeekLines * GetCharHeight() + peekPanel_->GetWindowBorderSize().y;
  peekPanel_->SetMinSize(wxSize(-1, peekLeast));
  const wxRect area = FrameArea(this, WorkAreaOf(this));
  wxSize column = rightColumn_->GetMinSize();
  wxSize need = ClientToWindowSize(wxSize(TextScaled(this, kLeastSize.x - kRightColumnWidth) + column.x, column.y));
  if (need.y > area.height) {
    const int peek = std::max(0, peekLeast - (need.y - area.height));
    peekPanel_->SetMinSize(wxSize(-1, peek));
    column = rightColumn_->GetMinSize();
    need = ClientToWindowSize(wxSize(TextScaled(this, kLeastSize.x - kRightColumnWidth) + column.x, column.y));
  }
  const wxSize least(std::min(std::max(kLeastSize.x, need.x), area.width),
                     std::min(std::max(kLeastSize.y, need.y), area.height));
  if (least != GetMinSize()) SetMinSize(least);
  const wxSize size = GetSize();
  if (size.x < least.x || size.y < least.y)
    SetSize(wxSize(std::max(size.x, least.x), std::max(size.y, least.y)));
  else
    Layout();
}

void MainFrame::ApplyViewToggles() {
  wxMenuBar* bar = GetMenuBar();
  const std::pair<int, OptionBit> toggles[] = {{cmd::StayOnTop, optbit::kStayOnTop},
                                               {cmd::ViewDirInput, optbit::kViewDirInput},
                                               {cmd::ViewToolBar, optbit::kViewToolBar},
                                               {cmd::ViewStatusBar, optbit::kViewStatusBar},
                                               {cmd::ViewCandidatesToolbar, optbit::kViewCandidatesToolbar}};
  for (const auto& [id, bit] : toggles) {
    const bool on = bits_.Test(bit);
    bar->Check(id, on);
    if (id == cmd::StayOnTop) {
      SetStayOnTop(on);  // the window itself, not only its menu item
      continue;
    }
    // Hidden parts that were never created stay uncreated.
    if (on || id == cmd::ViewDirInput) ToggleView(id, on);
  }
  if (bits_.Test(optbit::kDirectoryMode)) {
    bar->Check(cmd::DirectoryMode, true);
    SetDirectoryMode(true);
  }
}

bool MainFrame::Show(bool show) {
  if (show && !IsShown()) {
    if (bits_.Test(optbit::kMaximized)) Maximize(true);
    // Until the window manager has maximised it, sizes seen are not the normal rectangle.
    awaitingMaximize_ = bits_.Test(optbit::kMaximized);
    HideBarsUntilSized();
    const bool result = wxFrame::Show(true);
    Update();
    Layout();
    return result;
  }
  return wxFrame::Show(show);
}

// Under a window manager that tells the size of its decorations, GTK shows a
// new window once at a few pixels before its own size arrives. A menu bar or
// a tool bar cannot shrink below its items and says so on the terminal; kept
// hidden until the window is wide enough for them, they are never laid out
// that small.
void MainFrame::HideBarsUntilSized() {
  wxMenuBar* bar = GetMenuBar();
  const bool menus = bar && bar->IsShown();
  const bool tools = toolBar_ && toolBar_->IsShown();
  if (!menus && !tools) return;
  int needed = 0;
  for (wxWindow* w : std::initializer_list<wxWindow*>{menus ? bar : nullptr, tools ? toolBar_ : nullptr}) {
    if (!w) continue;
    int minimum = 0;
    gtk_widget_get_preferred_width(w->GetHandle(), &minimum, nullptr);
    needed = std::max(needed, minimum);
    w->Show(false);
  }
  // Whatever the window manager does, the bars come back.
  barsBack_ = std::make_unique<wxTimer>(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowBarsAgain(); }, barsBack_->GetId());
  barsBack_->StartOnce(2000);
  Bind(wxEVT_SIZE, [this, needed](wxSizeEvent& event) {
    event.Skip();
    if (!barsBack_) return;
    // The size event comes before GTK has laid the window out at that size.
    CallAfter([this, needed] {
      if (gtk_widget_get_allocated_width(GetHandle()) >= needed) ShowBarsAgain();
    });
  });
}

void MainFrame::ShowBarsAgain() {
  if (!barsBack_) return;
  barsBack_.reset();
  wxMenuBar* bar = GetMenuBar();
  if (bar && !bar->IsShown()) bar->Show(true);
  // Unless the user has turned it off meanwhile.
  if (toolBar_ && !toolBar_->IsShown() && bar && bar->IsChecked(cmd::ViewToolBar)) {
    toolBar_->Show(true);
    SendSizeEvent();
  }
}

void MainFrame::SetStatusText(const wxString& text, int number) {
  wxStatusBar* bar = GetStatusBar();
  if (!bar || number < 0 || number >= bar->GetFieldsCount()) return;
  if (bar->GetStatusText(number) == text) return;
  bar->SetStatusText(text, number);
  // A screen reader reads the bar by its name: the texts of its fields.
  wxString name;
  for (int i = 0; i < bar->GetFieldsCount(); ++i) {
    const wxString field = bar->GetStatusText(i);
    if (field.empty()) continue;
    if (!name.empty()) name += "  ";
    name += field;
  }
  host::a11y::SetName(bar, name);
}

void MainFrame::ReportStatus(const wxString& text, int number) {
  SetStatusText(text, number);
  if (!text.empty()) host::a11y::Announce(GetStatusBar(), text);
}

void MainFrame::OnClose(wxCloseEvent& event) {
  if (!closing_) {
    closing_ = true;
    UnbindDynamicHandlers();
    Hide();
    FrameSettings(true);
  }
  event.Skip();  // the toolkit destroys the window
}

void MainFrame::UnbindDynamicHandlers() {
  // No rename, peek or list event may reach a window that is saving and going away.
  notebook_->Stop();
  if (peek_) peek_->Shutdown();
  Unbind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
}
