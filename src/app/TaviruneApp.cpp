#include "app/TaviruneApp.h"

#include <clocale>
#include <csignal>
#include <exception>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/snglinst.h>
#include <wx/sysopt.h>
#include <wx/utils.h>

#include "app/MainFrame.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "foundation/SettingsLocation.h"
#include "foundation/SettingsStore.h"
#include "host/Process.h"

namespace {

// A session that ends (or a plain kill) closes the window the normal way, so
// the settings are saved as when the user quits.
void CloseOnSignal(int) {
  if (MainFrame* frame = TheMainFrame()) frame->Close();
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

bool PassSingleInstanceCheck(const wxString& appName, std::unique_ptr<wxSingleInstanceChecker>& checker) {
  // The lock lives in the user's runtime folder, so each user has one instance.
  wxString lockDir;
  wxGetEnv("XDG_RUNTIME_DIR", &lockDir);
  checker = std::make_unique<wxSingleInstanceChecker>();
  if (!checker->Create(appName, lockDir) || !checker->IsAnotherRunning()) return true;
  checker.reset();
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

bool TaviruneApp::OnInit() {
  std::setlocale(LC_ALL, "");
  RegisterImageHandlers();
  InstallGuiMessageFunction();
  try {
    if (!AllowMultipleInstancesSetting() &&
        !PassSingleInstanceCheck(ApplicationNameOf(ToWx(host::ExecutablePath())), checker_))
      return false;
  } catch (const std::exception&) {
    ShowCoreMessage(msg::kOk | msg::kIconInformation, u"Error initializing application!", u"TaviruneApp::OnInit");
  }
  wxSystemOptions::SetOption("msw.staticbox.optimized-paint", 0);
  auto* frame = new MainFrame(wxEmptyString, wxSize(900, 640));
  frame->Refresh(false);
  frame->Show(true);
  SetTopWindow(frame);
  SetSignalHandler(SIGTERM, CloseOnSignal);
  return true;
}
