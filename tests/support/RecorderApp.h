// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop application registered for the tests only: a .desktop file in
// the temporary XDG_DATA_HOME/applications, made the default for some
// content types through the temporary XDG_CONFIG_HOME/mimeapps.list. Its
// Exec is a script that writes the arguments it got, each ended by a NUL
// byte, into a file of its own in a record folder; nothing else.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testenv {

class RecorderApp {
public:
  // Registers "Tavirune Test Recorder" (tavirune-test-recorder.desktop) as the
  // default for each content type. Call before anything in the process asks
  // GIO about applications: GIO reads the desktop folders once.
  explicit RecorderApp(const std::vector<std::string>& contentTypes, bool terminal = false);

  static constexpr const char* kName = "Tavirune Test Recorder";

  // The argument lists of the calls so far, oldest first.
  std::vector<std::vector<std::string>> Calls() const;
  // Waits until at least count calls were recorded (the program runs on its
  // own) or the time is up; returns the calls recorded by then.
  std::vector<std::vector<std::string>> WaitForCalls(std::size_t count,
                                                     std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Forgets the calls recorded so far.
  void Clear() const;
  const std::filesystem::path& RecordFolder() const { return records_; }

private:
  std::filesystem::path records_;
};

}  // namespace testenv
