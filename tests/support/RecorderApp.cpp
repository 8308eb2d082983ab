// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecorderApp.h"

#include <algorithm>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace testenv {

RecorderApp::RecorderApp(const std::vector<std::string>& contentTypes, bool terminal) {
  const fs::path home = TestHome();
  records_ = home / "recorder-calls";
  fs::create_directories(records_);
  const fs::path script = home / "bin/tavirune-test-recorder";
  fs::create_directories(script.parent_path());
  // Each call writes a partial file and renames it, so a reader never sees
  // half a record. "$a" is quoted: the script itself runs nothing it is given.
  std::ofstream(script) << "#!/bin/sh\n"
                        << "tmp='" << records_.string() << "/.partial.'$$\n"
                        << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$tmp\"\n"
                        << "mv \"$tmp\" '" << records_.string() << "/call.'$(date +%s%N).$$\n";
  // The launcher runs the script as the Exec command, so it must be executable.
  chmod(script.c_str(), 0755);

  const fs::path apps = home / ".local/share/applications";
  fs::create_directories(apps);
  std::string types;
  // The MimeType key takes a list in which each type ends with ";".
  for (const auto& t : contentTypes) types += t + ";";
  std::ofstream(apps / "tavirune-test-recorder.desktop")
      << "[Desktop Entry]\nType=Application\nName=" << kName << "\nExec=" << script.string() << " %f\n"
      << "Terminal=" << (terminal ? "true" : "false") << "\nMimeType=" << types << "\n";
  // The file is rewritten, so only this recorder's defaults remain in it.
  std::ofstream list(home / ".config/mimeapps.list");
  list << "[Default Applications]\n";
  for (const auto& t : contentTypes) list << t << "=tavirune-test-recorder.desktop\n";
}

std::vector<std::vector<std::string>> RecorderApp::Calls() const {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(records_))
    if (e.path().filename().string().rfind("call.", 0) == 0) files.push_back(e.path());
  // Names are "call.<date +%s%N>.<pid>", so sorting them as text orders the calls by time when
  // their numbers have the same count of digits.
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::string>> calls;
  for (const auto& f : files) {
    const std::string bytes = ReadFileBytes(f);
    std::vector<std::string> args;
    std::size_t start = 0;
    // Each NUL ends one argument; bytes after the last NUL are ignored.
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(bytes.substr(start, end - start));
    calls.push_back(std::move(args));
  }
  return calls;
}

std::vector<std::vector<std::string>> RecorderApp::WaitForCalls(std::size_t count,
                                                                std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  auto calls = Calls();
  while (calls.size() < count && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    calls = Calls();
  }
  return calls;
}

void RecorderApp::Clear() const {
  // Partial files are removed too, not only "call." files.
  for (const auto& e : fs::directory_iterator(records_)) fs::remove(e.path());
}

}  // namespace testenv
