// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PagePeek.h"

#include <utility>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/TextScale.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "host/CodePages.h"
#include "prefs/DlgPref.h"

namespace {

// One OptionBit per switch, in the order of the switch enum. Fill tests them by index and Apply
// sets them by index, so this order must match switchLabels in Build.
constexpr OptionBit kSwitchBits[PagePeek::kSwitchCount] = {
    {1, 0x00020000}, {1, 0x00010000}, {1, 0x00040000}, {2, 0x00000020}};
// Two bits of bits.words[0]. Shifted right by 4 they give the viewer choice 0 to 3. Fill treats 3
// as 0, and Apply writes back the index of the checked radio button.
constexpr std::uint32_t kViewerChoiceMask = 0x30;
// The names are in bit order: box i of exts_ stands for bit i of ImageExtensionBits. For example,
// "gif" is index 3, mask 0x8. The count must stay equal to kImageExtensionCount.
constexpr const char* kExtensionNames[PagePeek::kImageExtensionCount] = {
    "png", "jpg", "jpeg", "gif", "bmp", "ico", "cur", "tif", "tiff", "ani", "pcx", "pnm", "tga", "xpm"};

// Sizes in units of 1/2 KB, so that 0.5 KB is a whole number.
constexpr int kInitialHalfKb[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36};
// In KB. Build stores kb * 1024 bytes as item data, so 1024 is shown as "1 MB" and stored as
// 1048576.
constexpr int kRepeekKb[] = {20, 30, 40, 50, 100, 200, 300, 400, 512, 1024};

// Packs an integer into a combo item's client-data pointer, and DataOf unpacks it. The values are
// code pages and byte counts, and the selection helpers compare them as integers.
void* Data(std::intptr_t v) { return reinterpret_cast<void*>(v); }
std::intptr_t DataOf(const VrnGradComboBox* combo, int item) {
  return reinterpret_cast<std::intptr_t>(combo->GetClientData(item));
}

// Selects the item carrying value; none when no item does.
void SelectByData(VrnGradComboBox* combo, std::intptr_t value) {
  // Clearing first means a value that no item carries leaves nothing selected. Fill uses that
  // negative selection to fall back to the system code page, and Apply skips unselected combos so
  // the stored value is kept.
  combo->SetSelection(wxNOT_FOUND);
  for (unsigned i = 0; i < combo->GetCount(); ++i)
    if (DataOf(combo, static_cast<int>(i)) == value) {
      combo->SetSelection(static_cast<int>(i));
      return;
    }
}

}  // namespace

// Creates every control of the page. Fill, Apply and the getters dereference these pointers, so
// Build must run first.
void PagePeek::Build() {
  auto* page = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxFlexGridSizer(2, 4, 6);
  top->AddGrowableCol(1);
  auto* extensionsLabel = new wxStaticText(this, wxID_ANY, "Text File Extensions for Peeking :");
  top->Add(extensionsLabel, 0, wxALIGN_CENTER_VERTICAL);
  extensions_ = new wxTextCtrl(this, wxID_ANY);
  KeepThemeHeight(extensions_);
  top->Add(extensions_, 1, wxEXPAND);
  prefpage::LinkLabel(extensionsLabel, extensions_);
  auto* encodingLabel = new wxStaticText(this, wxID_ANY, "Default Encoding for Unidentifiable Text :");
  top->Add(encodingLabel, 0, wxALIGN_CENTER_VERTICAL);
  encoding_ = new VrnGradComboBox(this, wxID_ANY, wxCB_READONLY);
  prefpage::LinkLabel(encodingLabel, encoding_);
  // Each label carries its code page as client data. The last entry is whatever host::AnsiCodePage
  // returns when the page is built, so it can equal an earlier entry (for example 932). In that
  // case SelectByData stops at the first match.
  const std::pair<const char*, std::intptr_t> encodings[] = {
      {"ASCII (ANSI 437)", 437}, {"ANSI [932]", 932},     {"ANSI [949]", 949},     {"UTF-7", 65000},
      {"UTF-8", 65001},          {"UTF-16 LE", 65002}, {"UTF-16 BE", 65003},
      {"System Code Page", static_cast<std::intptr_t>(host::AnsiCodePage())}};
  for (const auto& [label, codePage] : encodings) encoding_->Append(label, Data(codePage));
  encoding_->SetMinSize(wxSize(TextScaled(this, 200), -1));
  top->Add(encoding_, 0);
  page->Add(top, 0, wxEXPAND | wxALL, 6);

  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  const char* switchLabels[] = {"Enable Image Peek/View", "Enable Text Peek", "No Peek Denied Message",
                                "No Peek Failed Message"};
  // Created in enum order, so switches_[kTextPeek] is "Enable Text Peek" and lines up with
  // kSwitchBits[kTextPeek].
  for (int i = 0; i < kSwitchCount; ++i) {
    switches_[i] = new wxCheckBox(this, wxID_ANY, switchLabels[i]);
    left->Add(switches_[i], 0, wxBOTTOM, 4);
  }
  auto* sizes = new wxStaticBoxSizer(wxVERTICAL, this, "Limit Peek Size");
  wxWindow* sizeBox = sizes->GetStaticBox();
  auto* sizeGrid = new wxFlexGridSizer(2, 4, 6);
  initial_ = new VrnGradComboBox(sizeBox, wxID_ANY, wxCB_READONLY);
  // Only 1 is odd, so half / 2 is exact for the rest. The data is bytes: 1 gives "0.5 KB" and 512,
  // and 6 gives "3 KB" and 3072.
  for (int half : kInitialHalfKb)
    initial_->Append(half == 1 ? wxString("0.5 KB") : wxString::Format("%d KB", half / 2), Data(half * 512));
  repeek_ = new VrnGradComboBox(sizeBox, wxID_ANY, wxCB_READONLY);
  // For example, 20 is shown as "20 KB" with data 20480.
  for (int kb : kRepeekKb) repeek_->Append(kb == 1024 ? wxString("1 MB") : wxString::Format("%d KB", kb), Data(kb * 1024));
  initial_->SetMinSize(wxSize(TextScaled(this, 110), -1));
  repeek_->SetMinSize(wxSize(TextScaled(this, 110), -1));
  // The labels are parented to the static box like the combos. Each is linked to its combo so a
  // screen reader names the field.
  for (const auto& [text, combo] : {std::pair{"Initial Peek Size :", initial_}, std::pair{"Re-peek Size :", repeek_}}) {
    auto* label = new wxStaticText(sizeBox, wxID_ANY, text);
    sizeGrid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    sizeGrid->Add(combo, 0);
    prefpage::LinkLabel(label, combo);
  }
  sizes->Add(sizeGrid, 0, wxALL, 4);
  left->Add(sizes, 0, wxEXPAND | wxTOP, 4);
  columns->Add(left, 0, wxEXPAND);

  auto* viewer = new wxStaticBoxSizer(wxVERTICAL, this, "File Extensions for In-image Viewer");
  wxWindow* viewerBox = viewer->GetStaticBox();
  const char* choiceLabels[] = {"Use Current File Filter", "Currently Listed Images Only", "Specific Extensions"};
  // Only the first button has wxRB_GROUP, so the three form one exclusive group. Choosing any of
  // them re-decides whether the extension boxes may be used.
  for (int i = 0; i < 3; ++i) {
    choices_[i] = new wxRadioButton(viewerBox, wxID_ANY, choiceLabels[i], wxDefaultPosition, wxDefaultSize,
                                    i == 0 ? wxRB_GROUP : 0);
    viewer->Add(choices_[i], 0, wxLEFT | wxRIGHT | wxTOP, 4);
    choices_[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateExtensionsEnabled(); });
  }
  all_ = new wxCheckBox(viewerBox, wxID_ANY, "Enable All Extensions");
  viewer->Add(all_, 0, wxLEFT | wxRIGHT | wxTOP, 4);
  auto* grid = new wxGridSizer(4, 2, 8);
  for (int i = 0; i < kImageExtensionCount; ++i) {
    exts_[i] = new wxCheckBox(viewerBox, wxID_ANY, kExtensionNames[i]);
    grid->Add(exts_[i], 0);
    // Ticking or unticking a single extension keeps "Enable All Extensions" ticked exactly when
    // every box is ticked.
    exts_[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SyncAllBox(); });
  }
  viewer->Add(grid, 0, wxALL, 6);
  columns->Add(viewer, 1, wxEXPAND | wxLEFT, 12);
  page->Add(columns, 0, wxEXPAND | wxALL, 6);
  SetSizer(page);

  // Copies the "all" box's state to every extension box. wxCheckBox::SetValue sends no
  // wxEVT_CHECKBOX, so SyncAllBox is not re-run for each box.
  all_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    for (wxCheckBox* box : exts_) box->SetValue(all_->GetValue());
  });
}

void PagePeek::Fill() {
  PrefHost& host = Host();
  OptionBits& bits = host.PrefBits();
  OptionInts& ints = host.PrefInts();
  // ChangeValue, unlike SetValue, sends no text event while loading.
  extensions_->ChangeValue(ToWx(host.TextPeekExtensions()));
  SelectByData(encoding_, host.PeekCodePage());
  // If the stored code page matches no item, the System Code Page entry is selected instead.
  if (encoding_->GetSelection() < 0) SelectByData(encoding_, host::AnsiCodePage());
  for (int i = 0; i < kSwitchCount; ++i) switches_[i]->SetValue(bits.Test(kSwitchBits[i]));
  SelectByData(initial_, ints[optint::kInitialPeekSize]);
  SelectByData(repeek_, ints[optint::kRepeekSize]);
  const int choice = static_cast<int>((bits.words[0] & kViewerChoiceMask) >> 4);
  // A value of 3 (both bits set) has no button and shows as the first choice.
  choices_[choice < 3 ? choice : 0]->SetValue(true);
  const std::uint32_t extBits = host.ImageExtensionBits();
  for (int i = 0; i < kImageExtensionCount; ++i) exts_[i]->SetValue((extBits >> i) & 1);
  // The loop above used SetValue, which fires no events, so the "all" box and the enabled states
  // are brought up to date by hand.
  SyncAllBox();
  UpdateExtensionsEnabled();
}

void PagePeek::SyncAllBox() {
  bool all = true;
  // True only when every one of the 14 boxes is ticked.
  for (wxCheckBox* box : exts_) all = all && box->GetValue();
  all_->SetValue(all);
}

void PagePeek::UpdateExtensionsEnabled() {
  // The extension boxes and the "all" box can be used only under "Specific Extensions" (choice 2).
  const bool specific = choices_[2]->GetValue();
  all_->Enable(specific);
  for (wxCheckBox* box : exts_) box->Enable(specific);
  Recolour();
}

// The empty-extension check comes first: a No returns before anything is written, so the host
// keeps every value of this page.
void PagePeek::Apply() {
  PrefHost& host = Host();
  OptionBits& bits = host.PrefBits();
  OptionInts& ints = host.PrefInts();

  bool any = false;
  for (wxCheckBox* box : exts_) any = any || box->GetValue();
  // The extensions are used only with "Specific Extensions"; only then is an
  // empty set a question. Answered No, nothing of the page is applied.
  if (!any && choices_[2]->GetValue()) {
    // Brings the Peek page forward so the question is seen beside the boxes it concerns.
    Dialog().SelectPage(DlgPref::kPeek);
    if (prefpage::Ask(&Dialog(), Gradient(), wxYES_NO | wxICON_INFORMATION,
                      "No extension is set to be used!\n\nAt least one extension needs to be checked for use. Thus, "
                      "one of the extensions is arbitrarily being set to be enabled.\n\nProceed?",
                      "Internal Image Viewer Extensions") != wxYES) {
      // Keeps the dialog open after the No.
      Dialog().RefuseClose();
      return;
    }
    // The box set on Yes is always the first one, "png", which is bit 0.
    exts_[0]->SetValue(true);
    SyncAllBox();
  }
  std::uint32_t extBits = 0;
  // For example, png and gif ticked give 0x1 | 0x8 = 0x9.
  for (int i = 0; i < kImageExtensionCount; ++i)
    if (exts_[i]->GetValue()) extBits |= 1u << i;
  host.ImageExtensionBits() = extBits;
  // Called after the bits are stored, as PrefHost asks.
  host.RebuildImageExtensions();

  host.TextPeekExtensions() = FromWx(extensions_->GetValue());
  // A combo with nothing selected leaves the stored value as it was.
  if (encoding_->GetSelection() >= 0) host.PeekCodePage() = static_cast<std::int32_t>(DataOf(encoding_, encoding_->GetSelection()));
  if (initial_->GetSelection() >= 0) ints[optint::kInitialPeekSize] = static_cast<int>(DataOf(initial_, initial_->GetSelection()));
  if (repeek_->GetSelection() >= 0) ints[optint::kRepeekSize] = static_cast<int>(DataOf(repeek_, repeek_->GetSelection()));
  int choice = 0;
  for (int i = 0; i < 3; ++i)
    if (choices_[i]->GetValue()) choice = i;
  // Only bits 4 and 5 are replaced. For example, choice 2 puts 0x20 there and every other bit of
  // the word is kept.
  bits.words[0] = (bits.words[0] & ~kViewerChoiceMask) | (static_cast<std::uint32_t>(choice) << 4);
  // Only the two message switches are stored here. The two peek switches are handled below so a
  // change can be applied at once.
  for (int i = kNoDeniedMessage; i < kSwitchCount; ++i) bits.Set(kSwitchBits[i], switches_[i]->GetValue());
  // A switch that changed takes effect at once.
  for (int i : {kImagePeek, kTextPeek}) {
    const bool on = switches_[i]->GetValue();
    // The stored bit is compared before being set, so ApplyPeekEnabled is called only for a switch
    // that really changed. Its first argument is true for the text peek.
    if (bits.Test(kSwitchBits[i]) == on) continue;
    bits.Set(kSwitchBits[i], on);
    host.ApplyPeekEnabled(i == kTextPeek, on);
  }
}
