#pragma once
// The application object: registers the image formats, applies the
// single-instance policy and creates the main window.
#include <memory>
#include <string>
#include <wx/app.h>

class wxSingleInstanceChecker;

class TaviruneApp : public wxApp {
public:
  TaviruneApp();
  ~TaviruneApp() override;
  bool OnInit() override;

private:
  std::unique_ptr<wxSingleInstanceChecker> checker_;
};

// Registers the image format handlers the image panel and peek rely on.
void RegisterImageHandlers();

// The application name: the executable's file name without folder and extension.
wxString ApplicationNameOf(const wxString& executablePath);

// Reads "Allow Multiple Instances" from the settings file; clear when the file
// or the key is missing.
bool AllowMultipleInstancesSetting();

// The single-instance check. When multiple instances are not allowed and
// another instance of appName runs, shows the message and returns false;
// otherwise returns true. checker receives the lock held for the process's life.
bool PassSingleInstanceCheck(const wxString& appName, std::unique_ptr<wxSingleInstanceChecker>& checker);
