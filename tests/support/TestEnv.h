#pragma once
#include <filesystem>
#include <string>

namespace testenv {

// Points HOME and the XDG folders at a fresh temporary directory, so that no
// test reads or writes the user's own settings. Called once by the test mains.
void IsolateUserFolders();

// The temporary home made by IsolateUserFolders().
const std::filesystem::path& TestHome();

// A temporary directory that removes itself with everything below it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Creates a file (and its parent folders) with the given contents.
  std::filesystem::path MakeFile(const std::string& relative, const std::string& contents = {}) const;
  std::filesystem::path MakeDir(const std::string& relative) const;

private:
  std::filesystem::path path_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& p);

}  // namespace testenv
