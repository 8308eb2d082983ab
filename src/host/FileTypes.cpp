// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/FileTypes.h"

#include <gio/gio.h>

#include <mutex>
#include <unordered_map>

#include "host/Names.h"

namespace host {
namespace {

// One cache shared by every thread; both maps are read and filled only under mutex. The GLib
// lookups run outside the lock, so two threads may look up the same type at once; emplace then
// keeps the first entry and ignores the second.
struct TypeCache {
  std::mutex mutex;
  std::unordered_map<std::string, std::u16string> descriptions;  // by content type
  // Icon name lists by content type, each already ending in the fallback names, so a hit is
  // returned as it is.
  std::unordered_map<std::string, std::vector<std::string>> icons;
};

TypeCache& Cache() {
  static TypeCache cache;
  return cache;
}

// The extension as Windows reads it: the text after the last dot.
std::u16string_view Extension(std::u16string_view name) {
  // For "archive.tar.gz" this gives "gz", for ".bashrc" it gives "bashrc"; a name without a dot or
  // ending in one gives an empty extension.
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
}

std::u16string UnknownTypeName(std::u16string_view name) {
  const std::u16string_view ext = Extension(name);
  if (ext.empty()) return u"File";
  // The extension is put in display form and upper-cased by GLib's UTF-8 rules, so "report.xyz"
  // gives "XYZ File".
  gchar* upper = g_utf8_strup(Utf16ToUtf8(DisplayName(ext)).c_str(), -1);
  std::u16string out = Utf8ToUtf16(upper);
  g_free(upper);
  return out + u" File";
}

}  // namespace

std::string ContentTypeOfName(std::u16string_view internalName) {
  // Names are guessed as the user sees them; escaped bytes cannot match a glob anyway.
  const std::string utf8 = Utf16ToUtf8(DisplayName(internalName));
  gboolean uncertain = FALSE;
  // No file data is passed, so the guess rests on the name alone; uncertain is not looked at.
  gchar* type = g_content_type_guess(utf8.c_str(), nullptr, 0, &uncertain);
  std::string out = type ? type : "application/octet-stream";
  g_free(type);
  return out;
}

std::u16string FileTypeName(std::u16string_view internalName) {
  const std::string type = ContentTypeOfName(internalName);
  if (g_content_type_is_unknown(type.c_str())) return UnknownTypeName(internalName);
  auto& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.descriptions.find(type);
    // An empty cached description marks a type GLib could not describe, so the name falls back to
    // its extension without asking GLib again.
    if (it != cache.descriptions.end()) return it->second.empty() ? UnknownTypeName(internalName) : it->second;
  }
  gchar* description = g_content_type_get_description(type.c_str());
  std::u16string text = description ? Utf8ToUtf16(description) : std::u16string();
  g_free(description);
  // GLib describes a type it has no entry for by its bare name; that is no type name.
  if (Utf16ToUtf8(text) == type) text.clear();
  std::lock_guard lock(cache.mutex);
  cache.descriptions.emplace(type, text);
  return text.empty() ? UnknownTypeName(internalName) : text;
}

std::vector<std::string> IconNamesOfContentType(const std::string& contentType) {
  auto& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.icons.find(contentType);
    if (it != cache.icons.end()) return it->second;
  }
  std::vector<std::string> names;
  // The type's own themed icon names come first, then its generic icon, then "text-x-generic", so
  // the list is never empty.
  if (GIcon* icon = g_content_type_get_icon(contentType.c_str())) {
    if (G_IS_THEMED_ICON(icon)) {
      const gchar* const* list = g_themed_icon_get_names(G_THEMED_ICON(icon));
      for (; list && *list; ++list) names.emplace_back(*list);
    }
    g_object_unref(icon);
  }
  if (gchar* generic = g_content_type_get_generic_icon_name(contentType.c_str())) {
    names.emplace_back(generic);
    g_free(generic);
  }
  names.emplace_back("text-x-generic");
  std::lock_guard lock(cache.mutex);
  cache.icons.emplace(contentType, names);
  return names;
}

std::vector<std::string> IconNamesOfName(std::u16string_view internalName) {
  return IconNamesOfContentType(ContentTypeOfName(internalName));
}

std::vector<std::string> FolderIconNames() { return {"folder"}; }

}  // namespace host
