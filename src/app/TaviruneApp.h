// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: registers the image formats, applies the
// single-instance policy and creates the main window.
#include <functional>
#include <memory>
#include <string>
#include <wx/app.h>

class wxSingleInstanceChecker;
namespace host {
class InstanceListener;
}

class TaviruneApp : public wxApp {
public:
  TaviruneApp();
  ~TaviruneApp() override;
  bool OnInit() override;
  int OnRun() override;

private:
  std::unique_ptr<wxSingleInstanceChecker> checker_;
  std::unique_ptr<host::InstanceListener> listener_;
  bool handedOver_ = false;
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
// When another instance runs and handOver succeeds (it gave that instance the
// path this start was asked to open), false comes back without the message.
bool PassSingleInstanceCheck(const wxString& appName, std::unique_ptr<wxSingleInstanceChecker>& checker,
                             const std::function<bool()>& handOver = {});
