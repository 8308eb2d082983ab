#include "support/TestEnv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace testenv {
namespace {

fs::path MakeTempDirectory(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

fs::path& HomeSlot() {
  static fs::path home;
  return home;
}

}  // namespace

void IsolateUserFolders() {
  fs::path home = MakeTempDirectory("tavirune-home-");
  HomeSlot() = home;
  const std::pair<const char*, const char*> folders[] = {
      {"XDG_CONFIG_HOME", ".config"}, {"XDG_STATE_HOME", ".local/state"},
      {"XDG_DATA_HOME", ".local/share"}, {"XDG_CACHE_HOME", ".cache"},
      {"XDG_RUNTIME_DIR", "runtime"}};
  setenv("HOME", home.c_str(), 1);
  for (const auto& [var, sub] : folders) {
    fs::create_directories(home / sub);
    setenv(var, (home / sub).c_str(), 1);
  }
  chmod((home / "runtime").c_str(), 0700);
  // From a build tree the program keeps its settings beside the executable;
  // tests keep them in the temporary home instead.
  fs::create_directories(home / ".config/tavirune");
  setenv("TAVIRUNE_SETTINGS_DIR", (home / ".config/tavirune").c_str(), 1);
}

const fs::path& TestHome() { return HomeSlot(); }

TempDir::TempDir() : path_(MakeTempDirectory("tavirune-test-")) {}

TempDir::~TempDir() {
  std::error_code ec;
  // Entries made read-only by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

fs::path TempDir::MakeFile(const std::string& relative, const std::string& contents) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << contents;
  return p;
}

fs::path TempDir::MakeDir(const std::string& relative) const {
  fs::path p = path_ / relative;
  fs::create_directories(p);
  return p;
}

std::string ReadFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testenv
