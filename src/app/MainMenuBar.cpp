#include "app/MainMenuBar.h"

#include <wx/artprov.h>
#include <wx/menu.h>

#include "prefs/CommandTable.h"

namespace {

// Theme images for the commands that have one; the icon theme supplies them.
wxArtID ArtOf(int id) {
  switch (id) {
    case cmd::NewDirectory: return wxART_NEW_DIR;
    case cmd::Quit: return wxART_QUIT;
    case cmd::UndoMultiple: return wxART_UNDO;
    case cmd::UndoSingle: return wxART_GO_BACK;
    case cmd::DelistSelected: return wxART_MINUS;
    case cmd::CopyName: return wxART_COPY;
    case cmd::ClearText: return wxART_CLOSE;
    case cmd::PreviewResult: return wxART_FIND;
    case cmd::RunAssociated: return wxART_EXECUTABLE_FILE;
    case cmd::OpenWithNotepad: return wxART_NORMAL_FILE;
    case cmd::RefreshLists: return wxART_REFRESH;
    case cmd::CopyTo: return wxART_FILE_SAVE_AS;
    case cmd::MoveTo: return wxART_GO_FORWARD;
    case cmd::DeleteFromDisk: return wxART_DELETE;
    case cmd::ExploreHere: return wxART_FOLDER_OPEN;
    case cmd::Properties: return wxART_INFORMATION;
    case cmd::Preferences: return wxART_EXECUTABLE_FILE;
    case cmd::DirectoryMode: return wxART_FOLDER;
    case cmd::StayOnTop: return wxART_GO_UP;
    case cmd::Help: return wxART_HELP;
    case cmd::About: return wxART_HELP_BOOK;
    default: return {};
  }
}

wxMenuItem* Add(wxMenu* menu, int id) {
  const int index = CommandTable::IndexOf(id);
  const wxItemKind kind = CommandTable::IsCheckItem(index) ? wxITEM_CHECK : wxITEM_NORMAL;
  auto* item = new wxMenuItem(menu, id, CommandTable::Text(index), wxEmptyString, kind);
  // GTK shows no image beside a check item; only plain items get one.
  if (kind == wxITEM_NORMAL) {
    wxBitmap image = CommandImage(id);
    if (image.IsOk()) item->SetBitmap(image);
  }
  return menu->Append(item);
}

}  // namespace

wxBitmap CommandImage(int commandId) {
  const int index = CommandTable::IndexOf(commandId);
  if (index < 0 || !CommandTable::HasIcon(index)) return wxNullBitmap;
  const wxArtID art = ArtOf(commandId);
  if (art.empty()) return wxNullBitmap;
  return wxArtProvider::GetBitmap(art, wxART_MENU, wxSize(16, 16));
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
