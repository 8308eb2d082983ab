// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Paths.h"

#include <algorithm>

#include <gio/gio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/CurrentDirectory.h"
#include "host/Drives.h"
#include "host/Names.h"

namespace host {
namespace {

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// Folds ASCII only; it is used for drive letters.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Appends the components of `rest` to `parts`, resolving "." and ".." by text.
void AddComponents(std::u16string_view rest, std::vector<std::u16string_view>& parts) {
  // ".." with nothing left to remove is dropped, so "..\x" from an empty list gives just "x".
  // Empty components from repeated separators are skipped. The views point into `rest`, which must
  // outlive `parts`.
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSep(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsSep(rest[j])) ++j;
    const std::u16string_view part = rest.substr(i, j - i);
    if (part.empty() || part == u".") {
    } else if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(part);
    }
    i = j;
  }
}

// With no parts the result is the drive root, "C:\". A lower-case letter is raised, so "c" gives
// "C:\".
std::u16string JoinDrive(char16_t letter, const std::vector<std::u16string_view>& parts) {
  std::u16string out;
  out.push_back(Upper(letter));
  out += u":\\";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) out.push_back(u'\\');
    out += parts[k];
  }
  return out;
}

// Host path made absolute and normalised by text ("." and ".." and "//").
std::string NormaliseHostPath(std::string_view path) {
  std::string full;
  if (path.empty() || path[0] != '/') {
    // If getcwd fails, "/" is used as the base. For example, "a/../b" with a current directory of
    // /home/u gives /home/u/b. Symbolic links are not resolved.
    char* cwd = getcwd(nullptr, 0);
    full = cwd ? cwd : "/";
    std::free(cwd);
    full.push_back('/');
  }
  full.append(path);
  std::vector<std::string_view> parts;
  std::string_view v = full;
  std::size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && v[i] == '/') ++i;
    std::size_t j = i;
    while (j < v.size() && v[j] != '/') ++j;
    const std::string_view part = v.substr(i, j - i);
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(part);
    }
    i = j;
  }
  std::string out;
  for (auto p : parts) {
    out.push_back('/');
    out.append(p);
  }
  // A path that climbs above the root, or an empty one, ends at "/".
  return out.empty() ? std::string("/") : out;
}

std::u16string Trim(std::u16string_view t) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  // Only one matching pair of quotes is removed, after the blanks, so ` "/tmp/x" ` gives /tmp/x.
  if (t.size() >= 2 && ((t.front() == u'"' && t.back() == u'"') || (t.front() == u'\'' && t.back() == u'\''))) {
    t.remove_prefix(1);
    t.remove_suffix(1);
  }
  return std::u16string(t);
}

std::string HomeOf(std::string_view user) {
  if (user.empty()) {
    // For the current user $HOME wins when it is set and non-empty. Otherwise the passwd entry of
    // the real uid is used. The result is empty when the lookup finds nothing.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
  }
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  const std::string name(user);
  if (user.empty()) getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result);
  else getpwnam_r(name.c_str(), &pw, buf.data(), buf.size(), &result);
  return result && result->pw_dir ? std::string(result->pw_dir) : std::string();
}

char16_t FoldUnit(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
  // Surrogates stay as they are, so escaped bytes and halves of a pair compare exactly.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const gunichar up = g_unichar_toupper(c);
  // glib's uppercase is used only when it fits in one unit; otherwise the unit compares as itself.
  return up <= 0xFFFF ? static_cast<char16_t>(up) : c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldUnit(a[i]) != FoldUnit(b[i])) return false;
  return true;
}

}  // namespace

bool IsNetworkPath(std::u16string_view p) {
  // "\\server" qualifies, while "\\\x" and a bare "\\" do not.
  return p.size() >= 3 && IsSep(p[0]) && IsSep(p[1]) && !IsSep(p[2]);
}

std::u16string FullPath(std::u16string_view in) {
  if (in.empty()) return {};
  // Long-path prefix: "\\?\C:\x" is "C:\x", "\\?\UNC\server\share" a network path.
  if (in.size() >= 4 && IsSep(in[0]) && IsSep(in[1]) && in[2] == u'?' && IsSep(in[3])) {
    in.remove_prefix(4);
    if (in.size() >= 4 && (in.substr(0, 3) == u"UNC" || in.substr(0, 3) == u"unc") && IsSep(in[3])) {
      std::u16string net = u"\\\\";
      // "\\?\UNC\srv\share" recurses on "\\srv\share". The result's own leading separators are cut
      // and a fresh "\\" is put in front.
      net += FullPath(std::u16string(u"\\\\") + std::u16string(in.substr(4))).substr(2);
      return net;
    }
  }
  if (IsNetworkPath(in)) {
    std::vector<std::u16string_view> parts;
    AddComponents(in.substr(2), parts);
    std::u16string out = u"\\\\";
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k) out.push_back(u'\\');
      out += parts[k];
    }
    return out;
  }
  std::u16string base;  // the full directory a relative path is taken against
  std::u16string_view rest;
  // "D:\x" is absolute and is normalised directly. "D:x" is taken against that drive's current
  // directory.
  if (in.size() >= 2 && IsLetter(in[0]) && in[1] == u':') {
    if (in.size() >= 3 && IsSep(in[2])) {
      std::vector<std::u16string_view> parts;
      AddComponents(in.substr(3), parts);
      return JoinDrive(in[0], parts);
    }
    base = DriveCurrentDirectory(Upper(in[0]));
    rest = in.substr(2);
  } else if (IsSep(in[0])) {
    const std::u16string cur = GetCurrentDirectory();
    // A path starting with a single separator means the root of the current drive or share.
    if (IsNetworkPath(cur)) {
      // The root of a network share is its first two components.
      std::vector<std::u16string_view> parts;
      AddComponents(std::u16string_view(cur).substr(2), parts);
      base = u"\\\\";
      for (std::size_t k = 0; k < parts.size() && k < 2; ++k) {
        if (k) base.push_back(u'\\');
        base += parts[k];
      }
    } else {
      // An empty current directory falls back to drive C.
      base = std::u16string(1, cur.empty() ? u'C' : cur[0]) + u":\\";
    }
    rest = in.substr(1);
  } else {
    base = GetCurrentDirectory();
    rest = in;
  }
  // With a share as the base, the recursion sends the joined text through the network branch for
  // normalisation.
  if (IsNetworkPath(base)) return FullPath(base + u"\\" + std::u16string(rest));
  std::vector<std::u16string_view> parts;
  const std::u16string_view b = base;
  // The base's "X:\" (three units) is skipped. For example, base "D:\work" with rest "..\a" first
  // pushes "work", then pops it, then pushes "a", giving "D:\a".
  AddComponents(b.size() >= 3 ? b.substr(3) : std::u16string_view(), parts);
  AddComponents(rest, parts);
  return JoinDrive(b.empty() ? u'C' : b[0], parts);
}

std::optional<std::string> PathToHost(std::u16string_view internal) {
  if (internal.empty() || internal.find(u'\0') != std::u16string_view::npos) return std::nullopt;
  const std::u16string full = FullPath(internal);
  // A network path fails here because its second unit is not ':'.
  if (full.size() < 3 || full[1] != u':') return std::nullopt;
  auto root = MountRootOf(full[0]);
  if (!root) return std::nullopt;
  std::string out = std::move(*root);
  const std::u16string_view rest = std::u16string_view(full).substr(3);
  std::size_t i = 0;
  while (i < rest.size()) {
    std::size_t j = rest.find(u'\\', i);
    if (j == std::u16string_view::npos) j = rest.size();
    // Adds a slash only when the root does not already end in one, so a root of "/" does not give
    // "//x".
    if (out.back() != '/') out.push_back('/');
    AppendNameToHost(rest.substr(i, j - i), out);
    i = j + 1;
  }
  return out;
}

std::u16string PathToInternal(std::string_view hostPath) {
  const std::string norm = NormaliseHostPath(hostPath);
  const HostPathDrive drive = DriveOfHostPath(norm);
  std::u16string out;
  out.push_back(drive.letter);
  out += u":\\";
  std::string_view rest = drive.rest;
  std::size_t i = 0;
  while (i < rest.size()) {
    std::size_t j = rest.find('/', i);
    if (j == std::string_view::npos) j = rest.size();
    // No separator is written before the first component. An empty rest leaves just "X:\".
    if (i) out.push_back(u'\\');
    AppendNameToInternal(rest.substr(i, j - i), out);
    i = j + 1;
  }
  return out;
}

std::u16string AcceptTypedPath(std::u16string_view typed) {
  const std::u16string text = Trim(typed);
  if (text.empty()) return text;
  const std::u16string_view t = text;
  if (t.substr(0, 7) == u"file://") {
    const std::string uri = Utf16ToUtf8(t);
    // A URI that glib cannot turn into a file name is returned as typed, and nothing is converted.
    gchar* filename = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (!filename) return text;
    const std::u16string out = PathToInternal(filename);
    g_free(filename);
    return out;
  }
  // Typed characters below 0x80, such as ':', pass through NameToHost as plain bytes.
  if (t[0] == u'/') return PathToInternal(NameToHost(t));
  if (t[0] == u'~') {
    const std::size_t slash = t.find(u'/');
    // "~bob/x" gives "bob", while "~" and "~/x" give an empty user. An empty user means the
    // current user's home.
    const std::u16string_view user = t.substr(1, slash == std::u16string_view::npos ? t.size() - 1 : slash - 1);
    // "~user" only when it names a user; "~x" otherwise is an ordinary relative name.
    const std::string home = HomeOf(NameToHost(user));
    if (home.empty()) return text;
    std::string host = home;
    if (slash != std::u16string_view::npos) {
      host.push_back('/');
      AppendNameToHost(t.substr(slash + 1), host);
    }
    return PathToInternal(host);
  }
  return text;
}

namespace {

// Works in place and keeps the length. Unlike VisibleText, it leaves C1 and bidirectional controls
// alone.
void ShowControlsVisibly(std::u16string& text) {
  for (char16_t& c : text) {
    if (c < 0x20) c = static_cast<char16_t>(0x2400 + c);
    else if (c == 0x7F) c = 0x2421;
  }
}

}  // namespace

std::u16string ShownPath(std::u16string_view internal) {
  std::u16string out;
  if (const auto hostPath = PathToHost(internal)) {
    // A path that maps to the host is shown as its decoded UTF-8, so invalid bytes appear as
    // U+FFFD. Other paths show their display name with '/' separators.
    out = Utf8ToUtf16(*hostPath);
  } else {
    out = DisplayName(internal);
    std::replace(out.begin(), out.end(), u'\\', u'/');
  }
  ShowControlsVisibly(out);
  return out;
}

std::size_t ShownRootLength(std::u16string_view internal) {
  if (internal.size() < 2 || internal[1] != u':') return 0;
  // Clearing bit 0x20 raises an ASCII letter, so 'c' looks up drive C.
  const auto drive = DriveOf(static_cast<char16_t>(internal[0] & ~0x20));
  if (!drive) return 0;
  // Counted in UTF-16 units of the decoded root, the same way ShownPath builds its text, so the
  // count matches the root's length in ShownPath's text.
  return Utf8ToUtf16(drive->mountRoot).size();
}

bool SamePath(std::u16string_view a, std::u16string_view b) {
  const auto ha = PathToHost(a);
  const auto hb = PathToHost(b);
  if (!ha || !hb) {
    // Two paths that both fail to map to the host are compared by their full paths, ignoring case.
    // A path that maps never equals one that does not.
    if (ha || hb) return false;
    const std::u16string fa = FullPath(a), fb = FullPath(b);
    return !fa.empty() && EqualNoCase(fa, fb);
  }
  if (*ha == *hb) return true;
  // On a case-insensitive file system two spellings lead to one entry.
  if (!EqualNoCase(NameToInternal(*ha), NameToInternal(*hb))) return false;
  struct stat sa {}, sb {};
  // stat follows symbolic links. Two spellings count as the same only when both exist on the same
  // device with the same inode.
  return stat(ha->c_str(), &sa) == 0 && stat(hb->c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace host
