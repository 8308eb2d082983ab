// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window looks on a stock GTK desktop: every tool and button has
// a picture of its own, the Conditional 1 row fits its page without GTK
// complaining, every tool is on the bar or behind its overflow arrow at the
// default width, and the candidate list's columns fit what they show.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

#include "app/MainFrame.h"
#include "browse/ui/VrnFileListView.h"
#include "foundation/SettingsStore.h"
#include "host/Paths.h"
#include "prefs/CommandTable.h"
#include "rename/ui/ModeNotebook.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Every critical GTK logs while it lives: its failed assertions, among them
// those of sizes ("gtk_box_gadget_distribute: assertion 'size >= 0' failed"). GTK logs through GLib's structured log, whose writer can be set
// once per process: it is set on first use and hands everything on to the
// default writer when no recorder is listening.
class GtkLogRecorder {
public:
  GtkLogRecorder() {
    static const bool installed = [] {
      g_log_set_writer_func(&GtkLogRecorder::Write, nullptr, nullptr);
      return true;
    }();
    (void)installed;
    active_ = this;
  }
  ~GtkLogRecorder() { active_ = nullptr; }
  std::vector<std::string> messages;

private:
  static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (active_ && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) {
      std::string text;
      for (gsize i = 0; i < count; ++i) {
        const std::string key = fields[i].key;
        if ((key == "GLIB_DOMAIN" || key == "MESSAGE") && fields[i].length < 0)
          text += static_cast<const char*>(fields[i].value) + std::string(key == "GLIB_DOMAIN" ? ": " : "");
      }
      active_->messages.push_back(text);
    }
    return g_log_writer_default(level, fields, count, data);
  }
  static inline GtkLogRecorder* active_ = nullptr;
};

bool SameImage(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  if (x.GetSize() != y.GetSize()) return false;
  const int n = x.GetWidth() * x.GetHeight();
  if (std::memcmp(x.GetData(), y.GetData(), static_cast<std::size_t>(n) * 3) != 0) return false;
  if (x.HasAlpha() != y.HasAlpha()) return false;
  return !x.HasAlpha() || std::memcmp(x.GetAlpha(), y.GetAlpha(), static_cast<std::size_t>(n)) == 0;
}

int OpaquePixels(const wxBitmap& b) {
  const wxImage image = b.ConvertToImage();
  int count = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (!image.HasAlpha() || image.GetAlpha(x, y) >= 128) ++count;
  return count;
}

class LooksTest : public testing::Test {
protected:
  void SetUp() override {
    wxEventLoopBase::SetActive(&loop_);
  }
  void TearDown() override {
    if (frame_) Close();
    wxEventLoopBase::SetActive(nullptr);
  }
  MainFrame* Open() {
    std::string line;
    for (char16_t c : host::PathToInternal(work_.path().string()) + u"\r\n") {
      line += static_cast<char>(c & 0xFF);
      line += static_cast<char>(c >> 8);
    }
    settings_.MakeFile("Tavirune.str", line);
    frame_ = new MainFrame(wxEmptyString, wxSize(900, 640));
    frame_->Move(0, 0);
    frame_->Show(true);
    Pump();
    return frame_;
  }
  void Close() {
    frame_->Close(true);
    frame_ = nullptr;
    wxTheApp->ProcessPendingEvents();
  }
  void Pump(int ms = 150) {
    wxStopWatch watch;
    do {
      wxYield();
      wxMilliSleep(5);
    } while (watch.Time() < ms);
  }

  testenv::OwnSettingsFolder settings_;
  testenv::TempDir work_;
  wxGUIEventLoop loop_;
  MainFrame* frame_ = nullptr;
};

// ---- Pictures ----

TEST_F(LooksTest, EveryToolAndButtonHasAPictureOfItsOwn) {
  Open();
  frame_->RunCommand(cmd::ViewToolBar);
  frame_->RunCommand(cmd::ViewCandidatesToolbar);
  Pump();
  wxToolBar* bar = frame_->ToolBarIfCreated();
  ASSERT_NE(bar, nullptr);

  // What a theme shows for a name it lacks: the picture nobody may get.
  const wxBitmap missing = wxArtProvider::GetBitmap("image-missing", wxART_TOOLBAR, wxSize(16, 16));
  std::map<std::string, wxBitmap> pictures;  // what each picture stands for -> the picture
  auto take = [&](const std::string& what, const wxBitmap& picture) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), wxSize(16, 16));
    if (missing.IsOk()) {
      EXPECT_FALSE(SameImage(picture, missing));
    }
    EXPECT_GE(OpaquePixels(picture), 20) << "next to nothing is drawn";
    for (const auto& [other, seen] : pictures) EXPECT_FALSE(SameImage(picture, seen)) << "looks like " << other;
    pictures.emplace(what, picture);
  };

  int tools = 0;
  for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    if (tool->IsSeparator() || tool->IsStretchableSpace()) continue;
    ++tools;
    take("tool " + tool->GetLabel().ToStdString(), tool->GetNormalBitmap());
  }
  EXPECT_EQ(tools, 21);  // every command with a picture, Quit included
  // The two check tools show a second picture while they are on.
  for (int id : {frameids::kStayOnTopTool, frameids::kDirectoryModeTool}) {
    frame_->RunCommand(id);
    Pump();
    take("tool " + bar->FindById(id)->GetLabel().ToStdString() + " (on)", bar->FindById(id)->GetNormalBitmap());
    frame_->RunCommand(id);
  }
  for (int id : {frameids::kParentButton, frameids::kBackButton, frameids::kBackMenuButton, frameids::kForwardButton,
                 frameids::kForwardMenuButton}) {
    auto* button = dynamic_cast<wxButton*>(frame_->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    take("button " + std::to_string(id), button->GetBitmap());
  }
  // The menu items carry the same pictures as the tools.
  for (int i = 0; i < CommandTable::kCount; ++i) {
    const wxMenuItem* item = frame_->GetMenuBar()->FindItem(CommandTable::IdOf(i));
    if (item->GetKind() != wxITEM_NORMAL || !CommandTable::HasIcon(i)) continue;
    EXPECT_TRUE(item->GetBitmap().IsOk()) << CommandTable::IdOf(i);
  }
}

// ---- Conditional 1 ----

TEST_F(LooksTest, ConditionalRowFitsItsPageAndGtkLogsNoSizeAssertion) {
  GtkLogRecorder gtk;
  Open();
  ModeNotebook* book = frame_->Notebook();
  for (int page : {1, 2, 0, 2}) {
    book->SetSelection(page);
    Pump();
  }
  // The user picks "From Index".
  wxChoice* place = book->PlaceList();
  ASSERT_NE(place, nullptr);
  place->SetSelection(2);
  wxCommandEvent chosen(wxEVT_CHOICE, place->GetId());
  chosen.SetEventObject(place);
  chosen.SetInt(2);
  place->GetEventHandler()->ProcessEvent(chosen);
  Pump();
  ASSERT_TRUE(book->FromIndexSpin()->IsShown());

  wxWindow* pageWindow = book->GetPage(2);
  const wxRect area(wxPoint(0, 0), pageWindow->GetClientSize());
  std::vector<wxWindow*> shown;
  for (wxWindow* child : pageWindow->GetChildren())
    if (child->IsShown()) shown.push_back(child);
  ASSERT_GE(shown.size(), 7u);  // "To :", its box, the place list, two spins, "To", "characters"
  for (wxWindow* w : shown) {
    const wxRect r = w->GetRect();
    EXPECT_TRUE(area.Contains(r)) << w->GetClassInfo()->GetClassName() << " " << w->GetLabel() << " at " << r.x
                                   << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_GE(r.width, w->GetBestSize().x) << "squeezed: " << w->GetLabel();
    for (wxWindow* other : shown)
      if (other != w) {
        EXPECT_FALSE(r.Intersects(other->GetRect())) << w->GetLabel() << " / " << other->GetLabel();
      }
  }
  for (int page : {0, 1, 2}) {
    book->SetSelection(page);
    Pump();
  }
  EXPECT_TRUE(gtk.messages.empty()) << gtk.messages.front();
}

// ---- The tool bar at the default width ----

TEST_F(LooksTest, AtTheDefaultWidthEveryToolIsOnTheBarOrBehindItsOverflowArrow) {
  for (bool storedOn : {false, true}) {
    SCOPED_TRACE(storedOn ? "tool bar on at start" : "tool bar switched on");
    Open();
    if (!storedOn) frame_->RunCommand(cmd::ViewToolBar);
    Pump();
    EXPECT_EQ(frame_->GetSize().GetWidth(), 900);
    wxToolBar* bar = frame_->ToolBarIfCreated();
    ASSERT_NE(bar, nullptr);
    // The toolkit wraps the GTK tool bar in an event box.
    GtkWidget* handle = static_cast<GtkWidget*>(bar->GetHandle());
    if (GTK_IS_BIN(handle) && !GTK_IS_TOOLBAR(handle)) handle = gtk_bin_get_child(GTK_BIN(handle));
    ASSERT_TRUE(GTK_IS_TOOLBAR(handle));
    GtkToolbar* gtkBar = GTK_TOOLBAR(handle);
    GtkAllocation barArea;
    gtk_widget_get_allocation(GTK_WIDGET(gtkBar), &barArea);
    EXPECT_LE(barArea.width, frame_->GetClientSize().GetWidth());
    int onBar = 0, overflow = 0;
    for (int i = 0; i < gtk_toolbar_get_n_items(gtkBar); ++i) {
      GtkToolItem* item = gtk_toolbar_get_nth_item(gtkBar, i);
      if (GTK_IS_SEPARATOR_TOOL_ITEM(item)) continue;
      GtkAllocation a;
      gtk_widget_get_allocation(GTK_WIDGET(item), &a);
      if (gtk_widget_get_child_visible(GTK_WIDGET(item)) && a.x + a.width <= barArea.width) {
        ++onBar;
        continue;
      }
      // Not on the bar: the overflow arrow's menu must offer it.
      ++overflow;
      EXPECT_TRUE(gtk_toolbar_get_show_arrow(gtkBar));
      EXPECT_NE(gtk_tool_item_retrieve_proxy_menu_item(item), nullptr) << i;
    }
    EXPECT_EQ(onBar + overflow, 21);
    EXPECT_GT(onBar, 0);
    Close();
  }
}

// ---- Column widths ----

TEST_F(LooksTest, DefaultColumnsFitTheirTextsInTheListFontAndStoredWidthsWin) {
  work_.MakeFile("note.txt", std::string(639, 'x'));
  Open();
  VrnFileListView* list = frame_->FileList();
  ASSERT_EQ(list->GetColumnCount(), 4);
  // GTK's list draws a cell's text with a few pixels of padding on each side.
  constexpr int kPadding = 12;
  EXPECT_EQ(list->GetItemText(0, 1), "639 Bytes");
  EXPECT_GE(list->GetColumnWidth(1), list->GetTextExtent("639 Bytes").GetWidth() + kPadding);
  EXPECT_GE(list->GetColumnWidth(2), list->GetTextExtent("plain text document").GetWidth() + kPadding);
  EXPECT_GE(list->GetColumnWidth(3), list->GetTextExtent("12/31/2024 (Tu) 23:59").GetWidth() + kPadding);
  // One scale for all four: the widths keep the proportions 150 : 70 : 90 : 150.
  const double scale = list->GetColumnWidth(0) / 150.0;
  EXPECT_GE(scale, 1.0);
  const std::pair<int, int> defaults[] = {{1, 70}, {2, 90}, {3, 150}};
  for (const auto& [column, pixels] : defaults) EXPECT_NEAR(list->GetColumnWidth(column), pixels * scale, 1.0);
  Close();

  // Widths the user set are kept as they are.
  SettingsStore store;
  store.SetFilePath(host::PathToInternal((settings_.path() / "Tavirune.ini").string()));
  ASSERT_TRUE(store.Load());
  const std::int32_t widths[5] = {111, 55, 66, 77, 0};
  store.PutBlob(13, u"colw_f", widths, sizeof widths);
  ASSERT_TRUE(store.Save());
  store.Release();
  Open();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(frame_->FileList()->GetColumnWidth(c), widths[c]) << c;
}

}  // namespace
