// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainMenuBar.h"

#include <wx/artprov.h>
#include <wx/menu.h>

#include "controls/EmbeddedImage.h"
#include "prefs/CommandTable.h"

namespace {

// Where a command's picture comes from: a name of the desktop's icon theme,
// or one of our own pictures (resources/tool/) where the theme has nothing
// that reads at 16 pixels (Adwaita 43 keeps its coloured arrows only at 24
// pixels and up, and they blur into the same grey smudge when shrunk).
struct CommandArt {
  int command;
  const char* theme;
  const char* own;
};

constexpr CommandArt kCommandArt[] = {
    {cmd::NewDirectory, "folder-new", nullptr},
    {cmd::Quit, "application-exit", nullptr},
    {cmd::UndoMultiple, "edit-undo", nullptr},
    {cmd::UndoSingle, nullptr, "tool/undo_single.png"},
    {cmd::DelistSelected, "list-remove", nullptr},
    {cmd::CopyName, "edit-copy", nullptr},
    {cmd::ClearText, "edit-clear", nullptr},
    {cmd::PreviewResult, "edit-find", nullptr},
    {cmd::RunAssociated, "system-run", nullptr},
    {cmd::OpenWithNotepad, "accessories-text-editor", nullptr},
    {cmd::RefreshLists, "view-refresh", nullptr},
    {cmd::CopyTo, "document-save-as", nullptr},
    {cmd::MoveTo, nullptr, "tool/move_to.png"},
    {cmd::DeleteFromDisk, "user-trash", nullptr},
    {cmd::ExploreHere, "folder-open", nullptr},
    {cmd::Properties, "document-properties", nullptr},
    {cmd::Preferences, "preferences-system", nullptr},
    {cmd::DirectoryMode, "folder", nullptr},
    {cmd::StayOnTop, nullptr, "tool/pin_off.png"},
    {cmd::Help, "help-browser", nullptr},
    {cmd::About, "help-about", nullptr},
};

// The theme's bundle asks GTK for the icon at the size the screen's scale
// needs (32 device pixels at 200 %), not for 16 pixels blown up.
wxBitmapBundle ArtImage(const char* theme, const char* own, const wxArtClient& client) {
  if (theme) {
    wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(theme, client, wxSize(16, 16));
    if (bundle.IsOk()) return bundle;
  }
  if (own) return LoadEmbeddedBundle(own);
  return wxBitmapBundle();
}

wxMenuItem* Add(wxMenu* menu, int id) {
  const int index = CommandTable::IndexOf(id);
  const wxItemKind kind = CommandTable::IsCheckItem(index) ? wxITEM_CHECK : wxITEM_NORMAL;
  auto* item = new wxMenuItem(menu, id, CommandTable::Text(index), wxEmptyString, kind);
  // GTK shows no image beside a check item; only plain items get one.
  if (kind == wxITEM_NORMAL) {
    wxBitmapBundle image = CommandImage(id);
    if (image.IsOk()) item->SetBitmap(image);
  }
  return menu->Append(item);
}

}  // namespace

wxBitmapBundle CommandImage(int commandId) {
  const int index = CommandTable::IndexOf(commandId);
  if (index < 0 || !CommandTable::HasIcon(index)) return wxBitmapBundle();
  for (const CommandArt& art : kCommandArt)
    if (art.command == commandId) return ArtImage(art.theme, art.own, wxART_MENU);
  return wxBitmapBundle();
}

wxBitmapBundle CheckedCommandImage(int commandId) {
  if (commandId == cmd::DirectoryMode) return ArtImage("folder-drag-accept", nullptr, wxART_TOOLBAR);
  if (commandId == cmd::StayOnTop) return ArtImage(nullptr, "tool/pin_on.png", wxART_TOOLBAR);
  return CommandImage(commandId);
}

wxBitmapBundle NavigationImage(NavigationArt which) {
  switch (which) {
    case NavigationArt::Parent: {
      // The toolkit's own folder-up picture exists at 16 pixels only; our
      // drawing of it gives the larger scales.
      wxBitmap up = wxArtProvider::GetBitmap(wxART_GO_DIR_UP, wxART_BUTTON, wxSize(16, 16));
      if (up.IsOk() && up.GetSize() != wxSize(16, 16))
        up = wxBitmap(up.ConvertToImage().Scale(16, 16, wxIMAGE_QUALITY_HIGH));
      return BundleWithDrawing(up, "tool/parent.svg");
    }
    case NavigationArt::Back: return ArtImage(nullptr, "tool/back.png", wxART_BUTTON);
    case NavigationArt::BackHistory: return ArtImage(nullptr, "tool/history_back.png", wxART_BUTTON);
    case NavigationArt::Forward: return ArtImage(nullptr, "tool/forward.png", wxART_BUTTON);
    case NavigationArt::ForwardHistory: return ArtImage(nullptr, "tool/history_forward.png", wxART_BUTTON);
  }
  return wxBitmapBundle();
}

wxMenuBar* BuildMainMenuBar() {
  auto* bar = new wxMenuBar;

  auto* file = new wxMenu;
  Add(file, cmd::NewDirectory);
  file->AppendSeparator();
  Add(file, cmd::Quit);
  bar->Append(file, "&File");

  auto* commands = new wxMenu;
  Add(commands, cmd::UndoMultiple);
  Add(commands, cmd::UndoSingle);
  commands->AppendSeparator();
  Add(commands, cmd::DelistSelected);
  Add(commands, cmd::CopyName);
  Add(commands, cmd::ClearText);
  commands->AppendSeparator();
  Add(commands, cmd::PreviewResult);
  bar->Append(commands, "&Commands");

  auto* edit = new wxMenu;
  Add(edit, cmd::RunAssociated);
  Add(edit, cmd::OpenWithNotepad);
  auto* refresh = new wxMenu;
  Add(refresh, cmd::RefreshLists);
  Add(refresh, cmd::RefreshBackwardHistory);
  Add(refresh, cmd::RefreshForwardHistory);
  edit->AppendSubMenu(refresh, "Re&fresh");
  edit->AppendSeparator();
  Add(edit, cmd::CopyTo);
  Add(edit, cmd::MoveTo);
  Add(edit, cmd::DeleteFromDisk);
  edit->AppendSeparator();
  Add(edit, cmd::ExploreHere);
  Add(edit, cmd::Properties);
  bar->Append(edit, "&Edit");

  auto* view = new wxMenu;
  Add(view, cmd::ViewDirInput);
  Add(view, cmd::ViewToolBar);
  Add(view, cmd::ViewStatusBar);
  Add(view, cmd::ViewCandidatesToolbar);
  bar->Append(view, "&View");

  auto* options = new wxMenu;
  Add(options, cmd::Preferences);
  options->AppendSeparator();
  Add(options, cmd::SetListFont);
  options->AppendSeparator();
  Add(options, cmd::DirectoryMode);
  Add(options, cmd::StayOnTop);
  bar->Append(options, "&Options");

  auto* help = new wxMenu;
  Add(help, cmd::Help);
  help->AppendSeparator();
  Add(help, cmd::Credits);
  Add(help, cmd::AboutWx);
  Add(help, cmd::About);
  bar->Append(help, "&Help");
  return bar;
}
