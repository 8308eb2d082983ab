// SPDX-License-Identifier: GPL-3.0-or-later
// MainFrame: tool bar, status bar, the candidates-list tool row and the two
// pop-up menus.
#include <wx/artprov.h>
#include <wx/fontmap.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/EncodingNames.h"
#include "app/MainFrame.h"
#include "app/MainFrameRename.h"
#include "app/MainMenuBar.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "host/gui/Accessibility.h"
#include "host/gui/Windowing.h"
#include "prefs/CommandTable.h"

namespace {

// Builds the frame's tool bar, its four-pane status bar, the row of history buttons and encoding
// combo above the candidate list, and the two context menus. The tool bar follows CommandTable in
// table order: each command with an icon gets a tool, a separator may follow listed commands, and
// Quit sits alone at the right end. Directory Mode and Stay On Top use tool ids of their own, so
// SyncCheckTools can mirror the menu bar's check state onto those tools. Both pop-ups copy items
// from the main menu bar by id. The candidate pop-up is built once and kept, while the directory
// pop-up is rebuilt on every showing.
bool SeparatorFollows(int id) {
  switch (id) {
    case cmd::UndoSingle:
    case cmd::ClearText:
    case cmd::PreviewResult:
    case cmd::OpenWithNotepad:
    case cmd::MoveTo:
    case cmd::DeleteFromDisk:
    case cmd::Properties:
    case cmd::Preferences:
    case cmd::SetListFont:
    case cmd::StayOnTop:
    case cmd::Help:
      return true;
    default:
      return false;
  }
}

// Only the two check commands get tool ids apart from their menu ids. Every other tool uses the
// command id itself. CreateToolBarOnce compares the result with the id to decide between a check
// tool and a plain tool.
int ToolIdOf(int command) {
  if (command == cmd::DirectoryMode) return frameids::kDirectoryModeTool;
  if (command == cmd::StayOnTop) return frameids::kStayOnTopTool;
  return command;
}

// The second image of the two check tools, shown while they are on.
wxBitmapBundle CheckToolImage(int command, bool on) { return on ? CheckedCommandImage(command) : CommandImage(command); }

// A pop-up item copying the main menu's item of the same id: label (with its
// shortcut text), image, help text and kind.
void AppendCopy(wxMenu* popup, wxMenuBar* bar, int id, bool withHelp) {
  // FindItem searches every menu of the bar. An id the bar lacks adds nothing to the pop-up.
  const wxMenuItem* source = bar->FindItem(id);
  if (!source) return;
  // Without help, the kind is forced to normal, so a check item copied this way shows no check
  // mark.
  auto* item = new wxMenuItem(popup, id, source->GetItemLabel(), withHelp ? source->GetHelp() : wxString(),
                              withHelp ? source->GetKind() : wxITEM_NORMAL);
  // The image is copied only when the source item is a normal one.
  if (source->GetKind() == wxITEM_NORMAL && source->GetBitmapBundle().IsOk()) item->SetBitmap(source->GetBitmapBundle());
  popup->Append(item);
  if (item->IsCheckable()) item->Check(source->IsChecked());
}

// A path as the user reads it: forward slashes.
wxString ToWxPath(const std::u16string& path) {
  // For example, C:\Users\x reads as C:/Users/x.
  wxString text = ToWx(path);
  text.Replace("\\", "/");
  return text;
}

}  // namespace

void MainFrame::CreateToolBarOnce() {
  // Runs once. After the first call toolBar_ is set and later calls return here.
  if (toolBar_) return;
  toolBar_ = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, frameids::kToolBar);
  toolBar_->SetToolBitmapSize(wxSize(16, 16));
  // Starts true so the bar never opens with a separator. It also keeps a listed command without an
  // icon from adding a second separator in a row.
  bool lastWasSeparator = true;
  for (int i = 0; i < CommandTable::kCount; ++i) {
    const int id = CommandTable::IdOf(i);
    // Quit is skipped here and added after the stretchable space, at the far right.
    if (id == cmd::Quit) continue;
    if (CommandTable::HasIcon(i)) {
      // wxStripMenuCodes drops the & mnemonic and any tab accelerator text. The result serves as
      // both the label and the short help.
      const wxString label = wxStripMenuCodes(CommandTable::Text(i));
      const int toolId = ToolIdOf(id);
      // Check tools get an empty second image. SyncCheckTools swaps their normal image instead.
      if (toolId != id)
        toolBar_->AddCheckTool(toolId, label, CommandImage(id), wxBitmapBundle(), label);
      else
        toolBar_->AddTool(id, label, CommandImage(id), label);
      lastWasSeparator = false;
    }
    // The separator depends only on the command, whether or not the command got a tool.
    if (SeparatorFollows(id) && !lastWasSeparator) {
      toolBar_->AddSeparator();
      lastWasSeparator = true;
    }
  }
  toolBar_->AddStretchableSpace();
  toolBar_->AddTool(cmd::Quit, wxStripMenuCodes(CommandTable::Text(1)), CommandImage(cmd::Quit),
                    wxStripMenuCodes(CommandTable::Text(1)));
  // Realize lays out the tools added so far. The enabling below comes after it.
  toolBar_->Realize();
  RelabelToolBar();
  // Undo Multiple follows the rename history; Undo Single has no record of its own.
  const bool undoable = FrameHasUndo(*this);
  // Tool and menu item are set from the same value, so they agree.
  toolBar_->EnableTool(cmd::UndoMultiple, undoable);
  toolBar_->EnableTool(cmd::UndoSingle, false);
  GetMenuBar()->Enable(cmd::UndoMultiple, undoable);
  GetMenuBar()->Enable(cmd::UndoSingle, false);
  // The Clear Text tool takes the menu item's current enabled state.
  toolBar_->EnableTool(cmd::ClearText, GetMenuBar()->IsEnabled(cmd::ClearText));
}

void MainFrame::SyncCheckTools() {
  // Where the compositor decides which windows stay on top, the command
  // says so rather than doing nothing.
  const bool onTopAvailable = host::CanPlaceWindows();
  // The help text is replaced by the host's explanation whether or not placement is available.
  if (wxMenuItem* item = GetMenuBar()->FindItem(cmd::StayOnTop)) {
    item->Enable(onTopAvailable);
    item->SetHelp(host::WhyWindowsCannotBePlaced());
  }
  // The menu item is updated even before the tool bar exists.
  if (!toolBar_) return;
  toolBar_->EnableTool(ToolIdOf(cmd::StayOnTop), onTopAvailable);
  for (int command : {cmd::DirectoryMode, cmd::StayOnTop}) {
    const bool on = GetMenuBar()->IsChecked(command);
    toolBar_->ToggleTool(ToolIdOf(command), on);
    // Each on/off change swaps the image through CheckToolImage, because the tool was added
    // without a second image.
    toolBar_->SetToolNormalBitmap(ToolIdOf(command), CheckToolImage(command, on));
  }
  // The Run Associated tool is disabled in directory mode.
  toolBar_->EnableTool(cmd::RunAssociated, !directoryMode_);
}

void MainFrame::CreateStatusBarOnce() {
  if (GetStatusBar()) return;
  // Four panes. Pane 1 carries messages such as Ready! and the cancelled-listing notice.
  wxStatusBar* bar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, frameids::kStatusBar);
  // Positive widths are fixed pixels and negative ones share what is left. This gives 16 px, two
  // equal flexible panes, then 8 px.
  const int widths[] = {16, -1, -1, 8};
  const int styles[] = {wxSB_FLAT, wxSB_SUNKEN, wxSB_SUNKEN, wxSB_FLAT};
  bar->SetStatusWidths(4, widths);
  bar->SetStatusStyles(4, styles);
  bar->SetStatusText("Ready!", 1);
  host::a11y::Describe(bar, host::a11y::Role::StatusBar, "Ready!");
}

namespace {

// What a history button does, for a screen reader: the button shows only a picture.
const char* NavigationName(NavigationArt art) {
  switch (art) {
    case NavigationArt::Parent: return "Parent Directory";
    case NavigationArt::Back: return "Back";
    case NavigationArt::BackHistory: return "Back History";
    case NavigationArt::Forward: return "Forward";
    case NavigationArt::ForwardHistory: return "Forward History";
  }
  // Reached only by a value outside the five listed enumerators.
  return "";
}

}  // namespace

void MainFrame::CreateCandidatesToolRowOnce() {
  // Built once. Later calls find candidatesToolRow_ set and return.
  if (candidatesToolRow_) return;
  auto* row = new wxPanel(candidatePane_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* box = new wxBoxSizer(wxHORIZONTAL);
  // The gradient option decides the style of every history button.
  const bool gradient = bits_.Test(optbit::kUseGradientButtons);
  const std::pair<int, NavigationArt> buttons[] = {{frameids::kParentButton, NavigationArt::Parent},
                                                   {frameids::kBackButton, NavigationArt::Back},
                                                   {frameids::kBackMenuButton, NavigationArt::BackHistory},
                                                   {frameids::kForwardButton, NavigationArt::Forward},
                                                   {frameids::kForwardMenuButton, NavigationArt::ForwardHistory}};
  for (const auto& [id, art] : buttons) {
    auto* button = new wxXiButton(row, id, wxEmptyString, wxSize(24, 22), gradient, wxBORDER_NONE | wxBU_EXACTFIT);
    button->SetBitmap(NavigationImage(art));
    host::a11y::SetName(button, NavigationName(art));
    box->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 1);
    // The id is captured by value per button, so each button reports its own id to
    // OnHistoryButton.
    button->Bind(wxEVT_BUTTON, [this, buttonId = id](wxCommandEvent&) { OnHistoryButton(buttonId); });
  }
  // With wxCB_SORT the items are ordered by name, not by OfferedFontEncodings, so each item
  // carries its encoding as client data.
  encodingCombo_ = new VrnGradComboBox(row, frameids::kEncodingCombo, wxCB_READONLY | wxCB_SORT | wxBORDER_NONE);
  host::a11y::SetName(encodingCombo_, "Encoding");
  // Proportion 1 lets the combo take the width the buttons leave.
  box->Add(encodingCombo_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  row->SetSizer(box);
  // Inserting at index 0 puts the row above whatever the candidate pane already holds.
  candidatePaneSizer_->Insert(0, row, 0, wxEXPAND | wxBOTTOM, 1);
  candidatesToolRow_ = row;
  FillEncodingCombo();
  encodingCombo_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnEncodingChosen(); });
}

void MainFrame::FillEncodingCombo() {
  encodingCombo_->Clear();
  for (int encoding : OfferedFontEncodings()) {
    const wxString name = FontEncodingDisplayName(encoding);
    if (name.empty()) continue;
    // The encoding number itself is stored in the pointer through intptr_t. Nothing is allocated,
    // so nothing has to be freed.
    encodingCombo_->Append(name, reinterpret_cast<void*>(static_cast<std::intptr_t>(encoding)));
  }
  const int count = static_cast<int>(encodingCombo_->GetCount());
  // The remembered index is restored if it is still valid, otherwise the first item is chosen. For
  // example, with 5 items and encodingSelection_ 7, item 0 is chosen.
  encodingCombo_->SetSelection(encodingSelection_ >= 0 && encodingSelection_ < count ? encodingSelection_ : 0);
}

int MainFrame::SelectedEncoding() const {
  // With no combo or no selection, the default encoding is reported.
  if (!encodingCombo_ || encodingCombo_->GetSelection() < 0) return wxFONTENCODING_DEFAULT;
  return static_cast<int>(reinterpret_cast<std::intptr_t>(encodingCombo_->GetClientData(encodingCombo_->GetSelection())));
}

void MainFrame::SelectEncodingItem(int encoding) {
  if (!encodingCombo_) return;
  // An encoding that is not in the list selects item 0.
  int found = 0;
  for (unsigned i = 0; i < encodingCombo_->GetCount(); ++i)
    if (static_cast<int>(reinterpret_cast<std::intptr_t>(encodingCombo_->GetClientData(i))) == encoding) {
      found = static_cast<int>(i);
      break;
    }
  encodingCombo_->SetSelection(found);
  // Remembered so that FillEncodingCombo keeps this choice when it refills.
  encodingSelection_ = found;
}

void MainFrame::OnEncodingChosen() {
  // The index is stored before the availability check, so an unavailable choice stays selected
  // while the font is left unchanged.
  encodingSelection_ = encodingCombo_->GetSelection();
  const auto encoding = static_cast<wxFontEncoding>(SelectedEncoding());
  wxWindow* list = CandidateListWindow();
  // The default encoding is applied without checking availability.
  if (encoding != wxFONTENCODING_DEFAULT && !wxFontMapper::Get()->IsEncodingAvailable(encoding)) return;
  wxFont font = list->GetFont();
  font.SetEncoding(encoding);
  list->SetFont(font);
  list->Refresh();
}

void MainFrame::BuildCandidatePopup() {
  // Built once. Later showings reuse it.
  if (candidatePopup_) return;
  wxMenuBar* bar = GetMenuBar();
  candidatePopup_ = std::make_unique<wxMenu>();
  wxMenu* m = candidatePopup_.get();
  AppendCopy(m, bar, cmd::ExploreHere, true);
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::RunAssociated, true);
  AppendCopy(m, bar, cmd::OpenWithNotepad, true);
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::CopyName, true);
  AppendCopy(m, bar, cmd::CopyTo, true);
  AppendCopy(m, bar, cmd::MoveTo, true);
  m->AppendSeparator();
  // The pop-up holds the submenu once it is appended, and sortMenu_ keeps only a pointer to it.
  sortMenu_ = new wxMenu;
  // CheckSortItem reaches these items as kSortByName plus a column number.
  sortMenu_->AppendRadioItem(frameids::kSortByName, "&Name");
  sortMenu_->AppendRadioItem(frameids::kSortBySize, "&Size");
  sortMenu_->AppendRadioItem(frameids::kSortByType, "&Type");
  sortMenu_->AppendRadioItem(frameids::kSortByDate, "&Date Modified");
  m->AppendSubMenu(sortMenu_, "Rename List &Sort By");
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::DelistSelected, true);
  AppendCopy(m, bar, cmd::RefreshLists, true);
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::DeleteFromDisk, true);
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::Properties, true);
  // Set directly, because the menu bar's enabled state is not copied.
  m->Enable(cmd::RunAssociated, !directoryMode_);
  UpdateSortItemsEnabled();
  CheckSortItem(CurrentSortColumn());
}

void MainFrame::UpdateSortItemsEnabled() {
  if (!sortMenu_) return;
  // In directory mode only Name and Date Modified stay available.
  sortMenu_->Enable(frameids::kSortBySize, !directoryMode_);
  sortMenu_->Enable(frameids::kSortByType, !directoryMode_);
}

void MainFrame::CheckSortItem(int column) {
  if (!sortMenu_) return;
  // In directory mode, column 1 maps to Date and any other column to Name. In file mode, columns 0
  // to 3 map to kSortByName + column, so column 2 gives Type. Any other column gives Name.
  int item = frameids::kSortByName;
  if (directoryMode_) {
    if (column == 1) item = frameids::kSortByDate;
  } else if (column >= 0 && column <= 3) {
    item = frameids::kSortByName + column;
  }
  // Checking one radio item unchecks the others in its group.
  sortMenu_->Check(item, true);
}

void MainFrame::ShowCandidatePopup(const wxPoint& pos) {
  BuildCandidatePopup();
  // The position comes in screen coordinates, and PopupMenu wants client ones.
  PopupMenu(candidatePopup_.get(), ScreenToClient(pos));
}

void MainFrame::BuildDirectoryPopup() {
  // Rebuilt before every showing: the history submenus follow the lists, and
  // an empty one is left out (with the separator above when both are).
  wxMenuBar* bar = GetMenuBar();
  // Replacing the pointer deletes the previous pop-up and its history submenus.
  dirPopup_ = std::make_unique<wxMenu>();
  wxMenu* m = dirPopup_.get();
  AppendCopy(m, bar, cmd::NewDirectory, false);
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::ExploreHere, false);
  const auto back = HistoryEntries(true);
  const auto forward = HistoryEntries(false);
  if (!back.empty() || !forward.empty()) m->AppendSeparator();
  // The tuples hold references to back and forward, which live until the function returns.
  const std::tuple<const std::vector<std::u16string>&, int, const char*> lists[] = {
      {back, frameids::kBackHistoryFirst, "Backward Directory History"},
      {forward, frameids::kForwardHistoryFirst, "Forward Directory History"}};
  for (const auto& [entries, firstId, title] : lists) {
    if (entries.empty()) continue;
    auto* sub = new wxMenu;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      wxString label = ToWxPath(entries[i]);
      // Doubled so that a & in a path shows as itself rather than marking a mnemonic.
      label.Replace("&", "&&");
      // Ids run on from firstId by position, so the third entry gets firstId + 2.
      sub->Append(firstId + static_cast<int>(i), label);
    }
    m->AppendSubMenu(sub, title);
  }
  m->AppendSeparator();
  AppendCopy(m, bar, cmd::Properties, false);
}

void MainFrame::ShowDirectoryPopup(const wxPoint& pos) {
  BuildDirectoryPopup();
  PopupMenu(dirPopup_.get(), ScreenToClient(pos));
}
