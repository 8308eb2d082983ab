// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/FileTypes.h"
#include "host/Names.h"

namespace {

// When the system knows no type, the name is the extension in upper case plus " File": ".zzqqrc"
// takes everything after its leading dot, no extension or a trailing dot gives plain "File", and
// U+F03A shows as a colon.
TEST(HostFileTypes, UnknownTypesReadAsWindowsSaysThem) {
  const struct {
    std::u16string name, typeName;
  } cases[] = {
      {u"data.zzqq", u"ZZQQ File"},
      {u"archive.Qx9", u"QX9 File"},
      {u"x.\u00FCnk", u"\u00DCNK File"},
      {u"qqqnoextension", u"File"},
      {u"trailing.", u"File"},
      {u".zzqqrc", u"ZZQQRC File"},
      {u"odd\uF03Aname.zz\uF03Aq", u"ZZ:Q File"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::FileTypeName(c.name), c.typeName) << host::Utf16ToUtf8(c.name);
}

// Content types come from the name alone and ignore case, since none of these files exist.
TEST(HostFileTypes, KnownTypesComeFromTheNameAlone) {
  // The files do not exist: only the name is looked at.
  EXPECT_EQ(host::ContentTypeOfName(u"photo.png"), "image/png");
  EXPECT_EQ(host::ContentTypeOfName(u"PHOTO.PNG"), "image/png");
  EXPECT_EQ(host::ContentTypeOfName(u"notes.txt"), "text/plain");
  const std::u16string png = host::FileTypeName(u"photo.png");
  EXPECT_FALSE(png.empty());
  // A known type has a descriptive name, not the generic "PNG File" form, and its lookup ignores
  // case.
  EXPECT_NE(png, u"PNG File");
  EXPECT_EQ(host::FileTypeName(u"OTHER.PNG"), png);
  EXPECT_NE(host::FileTypeName(u"notes.txt"), png);
  // Asked again, the cached answer is the same.
  EXPECT_EQ(host::FileTypeName(u"photo.png"), png);
}

TEST(HostFileTypes, IconNamesForTheGui) {
  const auto names = host::IconNamesOfName(u"photo.png");
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "image-x-generic"), names.end());
  // Whatever the type, the list ends with the generic text icon as a last fallback.
  EXPECT_EQ(names.back(), "text-x-generic");
  const auto unknown = host::IconNamesOfName(u"x.zzqq");
  EXPECT_FALSE(unknown.empty());
  EXPECT_EQ(host::FolderIconNames().front(), "folder");
}

}  // namespace
