// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "host/Names.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "support/TestEnv.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old value is copied into a string before setenv runs, because setenv can invalidate the
  // pointer getenv returned. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // The destructor restores or removes the variable. Objects declared in one scope undo in reverse
  // order, so nested overrides unwind correctly.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HostProcess, ExecutablePathIsThisProgram) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::u16string path = host::ExecutablePath();
  EXPECT_EQ(path.substr(0, 3), u"C:\\");
  EXPECT_EQ(host::PathToHost(path), self);
}

// An unset or relative TMPDIR falls back to C:\tmp. A trailing slash is dropped, and the invalid
// byte \xFF comes back as escape U+DCFF.
TEST(HostProcess, FoldersFollowTheEnvironment) {
  const struct {
    const char* variable;
    const char* value;
    std::u16string (*folder)();
    std::u16string expected;
  } cases[] = {
      {"TMPDIR", "/var/tmp/x", host::TempDirectory, u"C:\\var\\tmp\\x"},
      {"TMPDIR", nullptr, host::TempDirectory, u"C:\\tmp"},
      {"TMPDIR", "relative", host::TempDirectory, u"C:\\tmp"},
      {"XDG_CONFIG_HOME", "/cfg/", host::UserConfigDirectory, u"C:\\cfg"},
      {"XDG_STATE_HOME", "/st\xFF", host::UserStateDirectory, u"C:\\st\xDCFF"},
  };
  for (const auto& c : cases) {
    // Declaring ScopedEnv inside the loop restores each variable before the next case sets it.
    ScopedEnv env(c.variable, c.value);
    EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
  }
  // Without the XDG variables the folders sit below the home directory.
  ScopedEnv home("HOME", "/home/someone");
  // A relative XDG_CONFIG_HOME is ignored just like an unset one, so both folders derive from
  // HOME.
  ScopedEnv config("XDG_CONFIG_HOME", "not/absolute");
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(host::HomeDirectory(), u"C:\\home\\someone");
  EXPECT_EQ(host::UserConfigDirectory(), u"C:\\home\\someone\\.config");
  EXPECT_EQ(host::UserStateDirectory(), u"C:\\home\\someone\\.local\\state");
}

TEST(HostProcess, EnvironmentValuesAsTextAndAsPaths) {
  ScopedEnv text("TAVIRUNE_TEST_VALUE", "caf\xC3\xA9");
  EXPECT_EQ(host::GetEnv("TAVIRUNE_TEST_VALUE"), std::u16string(u"caf\u00E9"));
  // GetEnv decodes the value as UTF-8 text. GetEnvPath accepts only an absolute path, mapping \xFF
  // to U+DCFF and ':' to U+F03A.
  EXPECT_EQ(host::GetEnvPath("TAVIRUNE_TEST_VALUE"), std::nullopt);  // not an absolute path
  ScopedEnv path("TAVIRUNE_TEST_PATH", "/a/b\xFF:c");
  EXPECT_EQ(host::GetEnvPath("TAVIRUNE_TEST_PATH"), std::u16string(u"C:\\a\\b\xDCFF\uF03A" u"c"));
  ScopedEnv unset("TAVIRUNE_TEST_UNSET", nullptr);
  EXPECT_EQ(host::GetEnv("TAVIRUNE_TEST_UNSET"), std::nullopt);
}

}  // namespace
