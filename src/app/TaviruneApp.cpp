// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TaviruneApp.h"

#include <glib.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#include <glib-object.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/sysopt.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "controls/StepProgress.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/SettingsLocation.h"
#include "foundation/SettingsStore.h"
#include "host/InstanceChannel.h"
#include "host/Paths.h"
#include "host/Process.h"

namespace {

// Knows the modal dialogs on screen, innermost last, so that an end by
// signal can close them before the window they belong to; while the program
// is ending, a dialog that is asked for is not shown (it returns Cancel).
class ModalDialogs : public wxModalDialogHook {
public:
  int Enter(wxDialog* dialog) override {
    if (ending_) return wxID_CANCEL;
    open_.push_back(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override { std::erase(open_, dialog); }

  bool AnyOpen() const { return !open_.empty(); }
  void EndAll() {
    ending_ = true;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      wxDialog* dialog = *it;
      // A dialog GTK runs itself (the native message box, the font and
      // folder choosers) ends on its "response"; ours end their modal loop.
      GObject* widget = G_OBJECT(dialog->GetHandle());
      if (widget && g_signal_lookup("response", G_OBJECT_TYPE(widget)) != 0)
        g_signal_emit_by_name(widget, "response", -6 /* GTK_RESPONSE_CANCEL */);
      else if (dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
    }
  }

private:
  std::vector<wxDialog*> open_;
  bool ending_ = false;
};

ModalDialogs& Modals() {
  static ModalDialogs modals;
  return modals;
}

// Closes the main window once no modal dialog is left on the stack: the
// dialogs live in the frames of the functions that show them.
void CloseWhenNoDialogIsOpen() {
  // A long step stops at its next safe point and unwinds first (this runs
  // between its slices, and its window is no modal dialog).
  if (Modals().AnyOpen() || StepProgress::Busy()) {
    wxTheApp->CallAfter([] { CloseWhenNoDialogIsOpen(); });
    wxMilliSleep(1);
    return;
  }
  if (MainFrame* frame = TheMainFrame()) frame->Close(true);
}

// A session that ends (or a plain kill) closes the window the normal way, so
// the settings are saved as when the user quits; open dialogs are cancelled
// first.
void CloseOnSignal(int) {
  // A rename stops after the entry at hand, journalled as a whole.
  StepProgress::EndAll();
  Modals().EndAll();
  CloseWhenNoDialogIsOpen();
}

}  // namespace

void RegisterImageHandlers() {
  wxImage::AddHandler(new wxPNGHandler);
  wxImage::AddHandler(new wxXPMHandler);
  wxImage::AddHandler(new wxGIFHandler);
  wxImage::AddHandler(new wxBMPHandler);
  wxImage::AddHandler(new wxICOHandler);
  wxImage::AddHandler(new wxCURHandler);
  wxImage::AddHandler(new wxJPEGHandler);
  wxImage::AddHandler(new wxTIFFHandler);
  wxImage::AddHandler(new wxPCXHandler);
  wxImage::AddHandler(new wxPNMHandler);
  wxImage::AddHandler(new wxTGAHandler);
  wxImage::AddHandler(new wxANIHandler);
}

wxString ApplicationNameOf(const wxString& executablePath) {
  wxString name = executablePath.AfterLast('/').AfterLast('\\');
  if (name.Find('.', true) > 0) name = name.BeforeLast('.');
  return name;
}

bool AllowMultipleInstancesSetting() {
  SettingsStore store;
  store.SetFilePath(SettingsFilePath());
  bool allow = false;
  if (store.Load() && !store.IsEmpty()) {
    OptionBits bits;
    std::uint8_t bytes[OptionBits::kBytes];
    std::uint32_t size = 0;
    if (store.GetBlob(2, u"bits", bytes, sizeof bytes, &size)) {
      bits.FromBytes(bytes, size);
      allow = bits.Test(optbit::kAllowMultipleInstances);
    }
  }
  store.Release();
  return allow;
}

bool PassSingleInstanceCheck(const wxString& appName, std::unique_ptr<wxSingleInstanceChecker>& checker,
                             const std::function<bool()>& handOver) {
  // The lock lives in the user's instance folder (the runtime folder, or a
  // private one of ours when that is missing or shared), so each user has
  // one instance. What the toolkit would report of it goes nowhere: a
  // folder it cannot use leaves the program running alone, never a box.
  const std::string folder = host::InstanceFolder();
  if (folder.empty()) return true;
  wxLogNull quiet;
  checker = std::make_unique<wxSingleInstanceChecker>();
  if (!checker->Create(appName, wxString::FromUTF8(folder)) || !checker->IsAnotherRunning()) return true;
  checker.reset();
  // A start with a path (the file manager's "Open With") hands it to the
  // running window and ends without a word.
  if (handOver && handOver()) return false;
  const wxString text = wxString::Format(
      "Another instance of %s is already running!\n\nThis option may be changed via [Options -> Preferences -> "
      "General] preference settings.\n\nThus this instance is quitting!",
      kProgramName);
  // The caption stands alone here, without the program name in front.
  ShowMessage(false, wxOK | wxICON_INFORMATION, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, text,
              "Launch " + kProgramName);
  return false;
}

TaviruneApp::TaviruneApp() = default;
TaviruneApp::~TaviruneApp() = default;

int TaviruneApp::OnRun() { return handedOver_ ? 0 : wxApp::OnRun(); }

std::optional<std::string> RequestedPath(int wxArgc) {
  // The toolkit has taken its own options (--display ...) out of its copy of
  // the arguments; the path is the last one left, taken as the bytes given.
  const std::vector<std::string> raw = host::ProcessArguments();
  if (raw.empty() || raw.back().empty() || raw.back()[0] == '-') return std::nullopt;
  if (wxArgc < 2) {
    // The toolkit also drops an argument it cannot read as text: a folder
    // whose name is no UTF-8 is still a folder. It is taken when it does not
    // follow an option that takes a value ("--display :0").
    const bool utf8 = g_utf8_validate(raw.back().data(), static_cast<gssize>(raw.back().size()), nullptr);
    const bool afterOption = raw.size() >= 2 && raw[raw.size() - 2].starts_with("--") &&
                             raw[raw.size() - 2].find('=') == std::string::npos;
    if (utf8 || afterOption) return std::nullopt;
  }
  if (auto path = host::CommandLineArgumentToHostPath(raw.back())) return path;
  return raw.back();
}

bool TaviruneApp::OnInit() {
  std::setlocale(LC_ALL, "");
  RegisterImageHandlers();
  InstallGuiMessageFunction();
  const std::optional<std::string> requested = RequestedPath(argc);
  const wxString appName = ApplicationNameOf(ToWx(host::ExecutablePath()));
  try {
    const auto handOver = [&] {
      const char* startupId = std::getenv("DESKTOP_STARTUP_ID");
      handedOver_ = requested && host::HandOverToRunningInstance(std::string(appName.utf8_str()),
                                                                 {*requested, startupId ? startupId : ""});
      return handedOver_;
    };
    if (!AllowMultipleInstancesSetting() && !PassSingleInstanceCheck(appName, checker_, handOver))
      return handedOver_;  // handed over: a clean end through OnRun
  } catch (const std::exception&) {
    ShowCoreMessage(msg::kOk | msg::kIconInformation, u"Error initializing application!", u"TaviruneApp::OnInit");
  }
  wxSystemOptions::SetOption("msw.staticbox.optimized-paint", 0);
  auto* frame = new MainFrame(wxEmptyString, wxSize(900, 640));
  frame->Refresh(false);
  frame->Show(true);
  SetTopWindow(frame);
  Modals().Register();
  SetSignalHandler(SIGTERM, CloseOnSignal);
  if (requested) frame->OpenPath(host::PathToInternal(*requested), false);
  // Later starts with a path hand it over to this window.
  if (checker_)
    listener_ = std::make_unique<host::InstanceListener>(std::string(appName.utf8_str()), [](const host::HandedPath& p) {
      if (MainFrame* main = TheMainFrame()) main->OpenHandedPath(host::PathToInternal(p.hostPath), p.startupId);
    });
  return true;
}
