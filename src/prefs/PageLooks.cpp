// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PageLooks.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "host/CurrentDirectory.h"
#include "host/FileIo.h"
#include "host/gui/Accessibility.h"
#include "host/Paths.h"
#include "prefs/DlgPref.h"

namespace {

// The filter string shared by the export and import choosers: settings files first, then all
// files.
constexpr const char* kFilter = "Settings (*.set)|*.set|All (*.*)|*.*";
constexpr const char* kExportCaption = "Export Color Settings";
constexpr const char* kImportCaption = "Import Color Settings";

// These convert between the scheme's packed colour and wxColour, keeping red, green and blue only.
wxColour ToColour(std::int32_t c) { return wxColour(colours::Red(c), colours::Green(c), colours::Blue(c)); }
std::int32_t FromColour(const wxColour& c) { return colours::Rgb(c.Red(), c.Green(), c.Blue()); }

// The process's current directory, put back when the scope ends whatever happened.
class KeepCurrentDirectory {
public:
  KeepCurrentDirectory() : saved_(host::GetCurrentDirectory()) {}
  // The saved directory is restored on every way out of the scope, but only when it was read as
  // non-empty.
  ~KeepCurrentDirectory() {
    if (!saved_.empty()) host::SetCurrentDirectory(saved_);
  }

private:
  std::u16string saved_;
};

wxString HostDirectory(const std::u16string& internal) {
  const auto host = host::PathToHost(internal);
  // Gives an empty string when the path has no host form, so the chooser opens without a start
  // directory.
  return host ? wxString::FromUTF8(*host) : wxString();
}

// The file the user chose. GTK reports it only for a chooser it has shown;
// a path set without showing one is in the toolkit's own record.
wxString ChosenPath(const wxFileDialog& dialog) {
  const wxString path = dialog.GetPath();
  return path.empty() ? dialog.wxFileDialogBase::GetPath() : path;
}

}  // namespace

void PageLooks::Build() {
  auto* page = new wxBoxSizer(wxVERTICAL);
  // A colour's label and its picker, in a row of the grid; the label names
  // the picker's button.
  auto picker = [this](wxWindow* parent, wxSizer* grid, const char* label, int slot, int flags = 0, int border = 0) {
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    pickers_[slot] = new VrnColorPicker(parent, wxID_ANY, *wxBLACK);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(pickers_[slot], 0, flags, border);
    prefpage::LinkLabel(text, pickers_[slot]->GetPickerCtrl());
  };
  // Shows only a picture: its name says which colours it swaps.
  auto swapButton = [this](wxWindow* parent, const char* name) {
    auto* button = new wxXiButton(parent, wxID_ANY, wxEmptyString, wxSize(28, 24), Gradient(),
                                  wxBORDER_NONE | wxBU_EXACTFIT);
    button->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_REDO, wxART_BUTTON, wxSize(16, 16)));
    button->SetToolTip("Swap");
    host::a11y::SetName(button, name);
    return button;
  };

  auto* groups = new wxBoxSizer(wxHORIZONTAL);
  auto* panes = new wxStaticBoxSizer(wxVERTICAL, this, "All Window Panes");
  wxWindow* panesBox = panes->GetStaticBox();
  // Two columns with gaps of 4 and 6. The spacer fills the label column, so the swap button sits
  // under the picker column, between the two pickers it swaps.
  auto* panesGrid = new wxFlexGridSizer(2, 4, 6);
  picker(panesBox, panesGrid, "Foreground (Text) :", colours::kForeground);
  panesGrid->AddSpacer(0);
  swapPanes_ = swapButton(panesBox, "Swap Foreground and Background");
  panesGrid->Add(swapPanes_, 0, wxALIGN_CENTER_HORIZONTAL);
  picker(panesBox, panesGrid, "Background :", colours::kBackground);
  panes->Add(panesGrid, 0, wxALL, 6);
  groups->Add(panes, 1, wxEXPAND | wxRIGHT, 6);

  auto* list = new wxStaticBoxSizer(wxVERTICAL, this, "Directory List Colors");
  wxWindow* listBox = list->GetStaticBox();
  auto* listGrid = new wxFlexGridSizer(2, 4, 6);
  picker(listBox, listGrid, "Selected Text :", colours::kSelectedText);
  picker(listBox, listGrid, "Initial Background :", colours::kGradientInitial);
  listGrid->AddSpacer(0);
  swapGradient_ = swapButton(listBox, "Swap Initial and Final Background");
  listGrid->Add(swapGradient_, 0, wxALIGN_CENTER_HORIZONTAL);
  picker(listBox, listGrid, "Final Background :", colours::kGradientFinal);
  list->Add(listGrid, 0, wxALL, 6);
  groups->Add(list, 1, wxEXPAND);
  page->Add(groups, 0, wxEXPAND | wxALL, 6);

  auto* image = new wxBoxSizer(wxHORIZONTAL);
  picker(this, image, "Image View Background :", colours::kImageBackground, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  transparent_ = new wxCheckBox(this, wxID_ANY, "Transparent");
  image->Add(transparent_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
  page->Add(image, 0, wxALL, 6);

  gradient_ = new wxCheckBox(this, wxID_ANY, "Use Gradient Buttons");
  page->Add(gradient_, 0, wxALL, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  const std::pair<const char*, wxArtID> entries[] = {{"Export Color Settings...", wxART_FILE_SAVE_AS},
                                                   {"Import Color Settings...", wxART_FILE_OPEN},
                                                   {"Reset Default Colors...", wxART_UNDO}};
  // These point at the members in the same order as entries, so the loop's button i becomes
  // export_, import_ or reset_.
  wxButton** targets[] = {&export_, &import_, &reset_};
  for (int i = 0; i < 3; ++i) {
    auto* button = new wxXiButton(this, wxID_ANY, entries[i].first, wxSize(-1, -1), Gradient());
    button->SetBitmap(wxArtProvider::GetBitmapBundle(entries[i].second, wxART_BUTTON, wxSize(16, 16)));
    // Uses the fitted width, and a height of at least 22 or the fitted height plus 4.
    button->SetMinSize(wxSize(button->FittedSize().x, std::max(22, button->FittedSize().y + 4)));
    buttons->Add(button, 0, wxRIGHT, 6);
    *targets[i] = button;
  }
  page->Add(buttons, 0, wxALL, 6);
  SetSizer(page);

  swapPanes_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Swap(colours::kForeground, colours::kBackground); });
  swapGradient_->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent&) { Swap(colours::kGradientInitial, colours::kGradientFinal); });
  transparent_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateTransparent(); });
  export_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportColours(); });
  import_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportColours(); });
  reset_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetColours(); });
}

void PageLooks::SetPicker(int slot, std::int32_t colour) {
  // A picker cannot show a negative value, so any negative colour, such as a stored marker, is
  // displayed as colour 0.
  pickers_[slot]->SetColour(ToColour(colour < 0 ? 0 : colour));
}

void PageLooks::Fill() {
  const colours::Scheme& scheme = Host().ColourScheme();
  for (int slot = 0; slot < colours::kSlots; ++slot) SetPicker(slot, scheme[slot]);
  // The Transparent box is checked exactly when the stored image background equals
  // colours::kTransparent.
  transparent_->SetValue(scheme[colours::kImageBackground] == colours::kTransparent);
  gradient_->SetValue(Host().PrefBits().Test(optbit::kUseGradientButtons));
  UpdateTransparent();
}

void PageLooks::UpdateTransparent() {
  // The image background picker is disabled while Transparent is on; Recolour then greys its
  // label.
  pickers_[colours::kImageBackground]->Enable(!transparent_->GetValue());
  Recolour();
}

// Only the pickers change here; nothing reaches the host until Apply.
void PageLooks::Swap(int a, int b) {
  const wxColour first = pickers_[a]->GetColour();
  pickers_[a]->SetColour(pickers_[b]->GetColour());
  pickers_[b]->SetColour(first);
}

// Reads the colour of every slot from the pickers. The image background slot holds the picker's
// real colour even while Transparent is checked, and Apply overrides it afterwards.
colours::Scheme PageLooks::PickerScheme() const {
  colours::Scheme scheme{};
  for (int slot = 0; slot < colours::kSlots; ++slot) scheme[slot] = FromColour(pickers_[slot]->GetColour());
  return scheme;
}

// Writes the encoded scheme taken from the pickers, so unapplied changes are exported too. The
// Transparent box is not consulted, so the image background is exported as the picker's colour.
bool PageLooks::ExportTo(const std::u16string& internalPath) {
  if (host::WriteFileBytes(internalPath, colours::EncodeColourFile(PickerScheme())) != host::Error::None) {
    prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_EXCLAMATION,
                  "Could not create an export file in that directory!", kExportCaption);
    return false;
  }
  prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_INFORMATION, "Export Success!", kExportCaption);
  return true;
}

bool PageLooks::ImportFrom(const std::u16string& internalPath) {
  std::string bytes;
  colours::ImportedScheme imported;
  // Never more than the largest valid file: the lengths inside are checked against what was read.
  if (host::ReadFileBytes(internalPath, bytes, colours::kMaxFileBytes) != host::Error::None ||
      !colours::DecodeColourFile(bytes, imported)) {
    prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_EXCLAMATION,
                  "No valid color settings file or could not open the file for color settings import!",
                  kImportCaption);
    return false;
  }
  // Only the slots present in the file change their pickers; the other pickers and the Transparent
  // box keep their values, and nothing is stored until Apply.
  for (int slot = 0; slot < colours::kSlots; ++slot)
    if (imported.present[slot]) SetPicker(slot, imported.values[slot]);
  prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_INFORMATION, "Import Success!", kImportCaption);
  return true;
}

void PageLooks::ExportColours() {
  // Keeps the current directory as it was on every return path, including cancel.
  KeepCurrentDirectory keep;
  // The suggested name is built from the current local time, formatted with "%c" in the locale's
  // form.
  const std::u16string name = colours::SuggestedExportName(FromWx(wxDateTime::Now().Format("%c")));
  wxFileDialog dialog(&Dialog(), kExportCaption, HostDirectory(host::GetCurrentDirectory()), ToWx(name), kFilter,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return;
  // The chosen path is converted to the internal form before writing; any failure is reported by
  // ExportTo.
  ExportTo(host::PathToInternal(ChosenPath(dialog).utf8_string()));
}

void PageLooks::ImportColours() {
  KeepCurrentDirectory keep;
  wxFileDialog dialog(&Dialog(), kImportCaption, HostDirectory(host::GetCurrentDirectory()), wxEmptyString, kFilter,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  ImportFrom(host::PathToInternal(ChosenPath(dialog).utf8_string()));
}

// Only after Yes are all pickers set to the default scheme and Transparent checked, so a reset
// always leaves the image background transparent.
void PageLooks::ResetColours() {
  if (prefpage::Ask(&Dialog(), Gradient(), wxYES_NO | wxICON_QUESTION, "Restore default clors?", "Default Colors") !=
      wxYES)
    return;
  const colours::Scheme defaults = colours::DefaultScheme();
  for (int slot = 0; slot < colours::kSlots; ++slot) SetPicker(slot, defaults[slot]);
  transparent_->SetValue(true);
  UpdateTransparent();
}

// The whole scheme is stored and applied on every Apply, with the transparent marker replacing the
// image background while the box is checked. The gradient option is written and applied only when
// it differs from the stored bit.
void PageLooks::Apply() {
  PrefHost& host = Host();
  colours::Scheme scheme = PickerScheme();
  if (transparent_->GetValue()) scheme[colours::kImageBackground] = colours::kTransparent;
  host.ColourScheme() = scheme;
  host.ApplyColourScheme();
  const bool gradient = gradient_->GetValue();
  if (host.PrefBits().Test(optbit::kUseGradientButtons) != gradient) {
    host.PrefBits().Set(optbit::kUseGradientButtons, gradient);
    host.ApplyGradientButtons(gradient);
  }
}
