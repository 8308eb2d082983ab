// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store against files built byte by byte from the file layout.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/SettingsStore.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a settings file by hand, field by field.
class FileBuilder {
public:
  // Appends v as four bytes, least significant first, so U32(12) gives 0C 00 00 00.
  FileBuilder& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(std::uint8_t(v >> (8 * i)));
    return *this;
  }
  // Writes each UTF-16 unit as two bytes, low byte first, with no terminator. Any length field
  // must therefore be written separately by the caller.
  FileBuilder& Text(std::u16string_view t) {
    for (char16_t c : t) {
      bytes_.push_back(std::uint8_t(c & 0xFF));
      bytes_.push_back(std::uint8_t(c >> 8));
    }
    return *this;
  }
  // A line feed is one unit, bytes 0A 00, and serves as the separator between fields.
  FileBuilder& Lf() { return Text(u"\n"); }
  FileBuilder& Raw(std::initializer_list<std::uint8_t> b) {
    bytes_.insert(bytes_.end(), b);
    return *this;
  }
  // The 12 is the byte length of the tag: six units for "v0349\n", LF included. The tag is
  // followed by the section count and an LF.
  FileBuilder& Header(std::uint32_t sections) { return U32(12).Text(u"v0349\n").U32(sections).Lf(); }
  // A section label is written with an LF on each side, for example LF "[002]" LF.
  FileBuilder& SectionStart(std::u16string_view label) { return Lf().Text(label).Lf(); }
  // An integer count of zero. With no integers, no value or key-text fields follow, as the empty
  // section 12 in the sorted-keys test shows.
  FileBuilder& NoInts() { return U32(0); }
  FileBuilder& EntryCount(std::uint32_t m) { return Lf().U32(m).Lf(); }
  // Layout: LF, key byte length, key, LF, value byte length, blob flag 0, LF, pad flag 0, value.
  // For key "k" and value "v" the numbers are 2, 2, 0, 0.
  FileBuilder& TextEntry(std::u16string_view key, std::u16string_view value) {
    return Lf().U32(std::uint32_t(2 * key.size())).Text(key).Lf()
        .U32(std::uint32_t(2 * value.size())).U32(0).Lf().U32(0).Text(value);
  }
  // The length field is the raw byte count, and the blob flag is 1. An odd length sets the pad
  // flag to 1 and appends one zero so the entry's data takes an even number of bytes. For example,
  // {9,8,7} gives length 3, pad 1, then 9 8 7 0.
  FileBuilder& BlobEntry(std::u16string_view key, const Bytes& blob) {
    const bool pad = blob.size() % 2 == 1;
    Lf().U32(std::uint32_t(2 * key.size())).Text(key).Lf().U32(std::uint32_t(blob.size())).U32(1).Lf().U32(pad);
    bytes_.insert(bytes_.end(), blob.begin(), blob.end());
    if (pad) bytes_.push_back(0);
    return *this;
  }
  // Returns a copy; the builder's bytes stay as they were.
  Bytes Take() const { return bytes_; }

private:
  Bytes bytes_;
};

}  // namespace

// SettingsStore is not movable; build it in place.
#define OPEN_STORE(name) \
  SettingsStore name;    \
  name.SetOpen(true)

TEST(SettingsFormat, EmptyStoreWritesOnlyTheHeader) {
  OPEN_STORE(store);
  // A store with no sections writes only the header, with a section count of 0.
  EXPECT_EQ(store.ToBytes(), FileBuilder().Header(0).Take());
}

TEST(SettingsFormat, OddBlobIsPaddedAndTextHasNoPad) {
  OPEN_STORE(store);
  const std::uint8_t five[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(store.PutBlob(2, u"b", five, 5));
  // Both entries go into section 2 and are written in key order, b then t.
  ASSERT_TRUE(store.PutText(2, u"t", u"abc"));
  const Bytes expected = FileBuilder()
                             .Header(1)
                             .SectionStart(u"[002]")
                             .NoInts()
                             .EntryCount(2)
                             // blob: V 5, blob flag 1, pad flag 1, five bytes and a zero
                             .Lf().U32(2).Text(u"b").Lf().U32(5).U32(1).Lf().U32(1).Raw({1, 2, 3, 4, 5, 0})
                             // text: V 6, blob flag 0, pad flag 0
                             .Lf().U32(2).Text(u"t").Lf().U32(6).U32(0).Lf().U32(0).Text(u"abc")
                             .Take();
  EXPECT_EQ(store.ToBytes(), expected);
}

TEST(SettingsFormat, SectionsAreWrittenInNumberOrderWithThreeDigitLabels) {
  OPEN_STORE(store);
  // The sections are created in the order 13, 1, 2, yet ToBytes must write them as 1, 2, 13.
  for (int n : {13, 1, 2}) ASSERT_TRUE(store.SetInt(n, u"v", n));
  FileBuilder b;
  b.Header(3);
  // None of these sections has entries, so each one closes with an entry count of 0.
  for (auto [label, value] : {std::pair{u"[001]", 1}, {u"[002]", 2}, {u"[013]", 13}}) {
    // K = 1, the value, then the key text "v" LF and a zero character (6 bytes).
    b.SectionStart(label).U32(1).U32(std::uint32_t(value)).U32(6).Text(u"v\n").Raw({0, 0}).EntryCount(0);
  }
  EXPECT_EQ(store.ToBytes(), b.Take());
}

// Integer values are written in sorted key order, alpha then zeta, whatever order they were set
// in. The key-text length of 24 bytes is 12 units: "alpha\nzeta\n" is 11 units, plus the closing
// zero. -6 is stored as its 32-bit two's complement.
TEST(SettingsFormat, IntegersFollowTheSortedKeysAndAnEmptyListWritesNoFields) {
  OPEN_STORE(store);
  ASSERT_TRUE(store.SetInt(11, u"zeta", 3));
  ASSERT_TRUE(store.SetInt(11, u"alpha", -5));
  ASSERT_TRUE(store.SetInt(11, u"alpha", -6));  // replaces, does not add
  // An empty text value still makes an entry, written with value length 0 and no characters.
  ASSERT_TRUE(store.PutText(12, u"k", u""));
  const Bytes expected = FileBuilder()
                             .Header(2)
                             .SectionStart(u"[011]")
                             .U32(2).U32(std::uint32_t(-6)).U32(3)
                             .U32(2 * 12).Text(u"alpha\nzeta\n").Raw({0, 0})
                             .EntryCount(0)
                             .SectionStart(u"[012]")
                             .NoInts()
                             .EntryCount(1)
                             .TextEntry(u"k", u"")
                             .Take();
  EXPECT_EQ(store.ToBytes(), expected);
}

TEST(SettingsFormat, EntriesAreKeptInKeyOrder) {
  OPEN_STORE(store);
  // Keys are compared unit by unit. '_' (0x5F) sorts before the lowercase letters, and "prf" sorts
  // before "prfix" because it is a prefix.
  for (const char16_t* key : {u"rt", u"prfix", u"_wnd_state_", u"prf", u"abt"}) ASSERT_TRUE(store.PutText(1, key, key));
  std::vector<std::u16string> keys;
  for (const auto& e : store.FindSection(1)->Entries()) keys.push_back(e->Key());
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"_wnd_state_", u"abt", u"prf", u"prfix", u"rt"}));
}

// The file is laid out exactly as ToBytes would write it, so reading and writing back must give
// the same bytes. In section 2, 1run is 0 and dpen is -5, and the 22-byte key text is 10 units of
// keys plus the zero.
TEST(SettingsFormat, HandBuiltFileReadsAndWritesBackUnchanged) {
  const Bytes file = FileBuilder()
                         .Header(2)
                         .SectionStart(u"[002]")
                         .U32(2).U32(0).U32(std::uint32_t(-5)).U32(2 * 11).Text(u"1run\ndpen\n").Raw({0, 0})
                         .EntryCount(2)
                         .BlobEntry(u"bits", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0})
                         .TextEntry(u"cpto", u"C:\\x")
                         .SectionStart(u"[013]")
                         .NoInts()
                         .EntryCount(1)
                         .BlobEntry(u"odd", {9, 8, 7})
                         .Take();
  OPEN_STORE(store);
  ASSERT_TRUE(store.FromBytes(file));
  EXPECT_EQ(store.GetInt(2, u"1run", 1), 0);
  // dpen is stored as -5, and negative values read as absent, so the default 77 comes back.
  EXPECT_EQ(store.GetInt(2, u"dpen", 77), 77);
  std::u16string text;
  EXPECT_TRUE(store.GetText(2, u"cpto", text));
  EXPECT_EQ(text, u"C:\\x");
  std::uint32_t words[3] = {};
  // The 12 little-endian blob bytes fill words with 1, 2 and 3, checked at once as 1 + 20 + 300 =
  // 321.
  EXPECT_TRUE(store.GetRecord(2, u"bits", words));
  EXPECT_EQ(words[0] + words[1] * 10 + words[2] * 100, 321u);
  std::uint8_t odd[3] = {};
  // The odd blob reads back without its pad byte; the third byte is 7.
  EXPECT_TRUE(store.GetRecord(13, u"odd", odd));
  EXPECT_EQ(odd[2], 7);
  EXPECT_EQ(store.ToBytes(), file);
}

// GetInt returns the default for a stored negative value just as it does for a missing key, a key
// that differs in case, a section without that integer, or a missing section. 0 and 0x7FFFFFFF
// count as present.
TEST(SettingsGetInt, NegativeValuesReadAsAbsent) {
  OPEN_STORE(store);
  ASSERT_TRUE(store.SetInt(2, u"neg", -5));
  ASSERT_TRUE(store.SetInt(2, u"zero", 0));
  ASSERT_TRUE(store.SetInt(2, u"big", 0x7FFFFFFF));
  ASSERT_TRUE(store.PutText(3, u"onlyText", u"x"));
  struct Case {
    int section;
    const char16_t* key;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2, u"neg", 42},          // stored negative: the default
      {2, u"zero", 0},          // stored 0 counts
      {2, u"big", 0x7FFFFFFF},
      {2, u"absent", 42},
      {2, u"Zero", 42},         // keys are case-sensitive
      {3, u"onlyText", 42},     // section without integers
      {4, u"zero", 42},         // missing section
  };
  // The label narrows the first three units to char, which works because every key here has at
  // least three characters.
  for (const Case& c : cases) EXPECT_EQ(store.GetInt(c.section, c.key, 42), c.expected) << std::string(c.key, c.key + 3);
}

// The 4-byte record is followed by 4 guard bytes, all set to 0xEE. Copying from the 8-byte blob
// must stop at 4 bytes while reporting the stored size 8 through the last argument.
TEST(SettingsGetBlob, NeverCopiesBeyondTheRecord) {
  OPEN_STORE(store);
  const std::uint8_t eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(store.PutBlob(1, u"long", eight, 8));
  ASSERT_TRUE(store.PutBlob(1, u"short", eight, 2));
  struct Guarded {
    std::uint8_t record[4];
    std::uint8_t guard[4];
  };
  Guarded g;
  std::memset(&g, 0xEE, sizeof g);
  std::uint32_t stored = 0;
  ASSERT_TRUE(store.GetRecord(1, u"long", g.record, &stored));
  EXPECT_EQ(stored, 8u);
  EXPECT_EQ(std::memcmp(g.record, eight, 4), 0);
  EXPECT_EQ(g.guard[0], 0xEE);
  EXPECT_EQ(g.guard[3], 0xEE);

  std::memset(&g, 0xEE, sizeof g);
  // The 2-byte blob fills only record[0] and record[1]; record[2] onward still hold 0xEE.
  ASSERT_TRUE(store.GetRecord(1, u"short", g.record, &stored));
  EXPECT_EQ(stored, 2u);
  EXPECT_EQ(g.record[1], 2);
  EXPECT_EQ(g.record[2], 0xEE);  // the rest of the record keeps its value

  // A missing key gives false.
  EXPECT_FALSE(store.GetRecord(1, u"missing", g.record));
}

// A new store is closed: puts return false and GetOrCreateSection returns null. Closing after a
// put hides the value without discarding it, since reopening shows 5 again, whereas Release both
// closes the store and empties it.
TEST(SettingsStoreState, ClosedStoreIgnoresPutsAndGets) {
  SettingsStore store;
  EXPECT_FALSE(store.SetInt(2, u"k", 5));
  EXPECT_FALSE(store.PutText(2, u"t", u"x"));
  EXPECT_EQ(store.GetOrCreateSection(2), nullptr);
  EXPECT_TRUE(store.IsEmpty());
  store.SetOpen(true);
  ASSERT_TRUE(store.SetInt(2, u"k", 5));
  store.SetOpen(false);
  EXPECT_EQ(store.GetInt(2, u"k", -1), -1);
  store.SetOpen(true);
  EXPECT_EQ(store.GetInt(2, u"k", -1), 5);
  store.Release();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(store.IsEmpty());
}

TEST(SettingsStoreState, PutsRefuseWhatTheFileCannotHold) {
  OPEN_STORE(store);
  EXPECT_FALSE(store.PutText(1, u"", u"x"));      // an empty key would be dropped on reading
  EXPECT_FALSE(store.SetInt(1, u"", 1));
  EXPECT_FALSE(store.SetInt(1, u"a\nb", 1));     // would split into two keys and shift the values
  EXPECT_FALSE(store.SetInt(1, std::u16string_view(u"a\0b", 3), 1));
  EXPECT_FALSE(store.SetInt(1000, u"k", 1));      // the label has three digits
  EXPECT_FALSE(store.SetInt(-1, u"k", 1));
  // None of the refused puts left anything behind.
  EXPECT_TRUE(store.IsEmpty());
  // A blob of no bytes becomes an empty text, and a blob replaces a text.
  ASSERT_TRUE(store.PutText(1, u"k", u"old"));
  const std::uint8_t one = 9;
  // A blob put over a text entry replaces it: the entry now has a blob and an empty text.
  ASSERT_TRUE(store.PutBlob(1, u"k", &one, 1));
  EXPECT_TRUE(store.FindEntry(1, u"k")->HasBlob());
  EXPECT_TRUE(store.FindEntry(1, u"k")->Text().empty());
  // A zero-byte blob, here with a null pointer, turns the entry back into text, so HasBlob is
  // false.
  ASSERT_TRUE(store.PutBlob(1, u"k", nullptr, 0));
  EXPECT_FALSE(store.FindEntry(1, u"k")->HasBlob());
}

// Section 7 takes 4096 distinct keys, "k" followed by a unit from 0x100 upward, and then refuses a
// new one. Replacing an existing key is still allowed, and the limit applies per section, so
// section 8 accepts the same key.
TEST(SettingsStoreState, EntryLimitPerSection) {
  OPEN_STORE(store);
  for (int i = 0; i < 4096; ++i) ASSERT_TRUE(store.PutText(7, u"k" + std::u16string(1, char16_t(0x100 + i)), u""));
  EXPECT_FALSE(store.PutText(7, u"one more", u""));
  EXPECT_TRUE(store.PutText(7, u"k\u0100", u"replacing an existing key still works"));
  EXPECT_TRUE(store.PutText(8, u"one more", u""));
}

TEST(SettingsLoad, ForeignOrDamagedTagIsIgnoredWhole) {
  // Builds a file with the given tag-length field and tag, one section count, and a valid [002]
  // section holding k = 4. Only the header varies between cases.
  auto withTag = [](std::uint32_t count, std::u16string_view tag) {
    return FileBuilder().U32(count).Text(tag).U32(1).Lf().SectionStart(u"[002]").U32(1).U32(4).U32(6)
        .Text(u"k\n").Raw({0, 0}).EntryCount(0).Take();
  };
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"older version", withTag(12, u"v0348\n")},
      {"prefix of our tag", withTag(8, u"v03\n")},
      {"empty tag", withTag(0, u"")},
      {"tag without line feed", withTag(10, u"v0349")},
      {"longer tag", withTag(14, u"v03490\n")},
      {"oversized tag count", withTag(4096, u"v0349\n")},
      {"no bytes at all", {}},
  };
  for (const Case& c : cases) {
    SettingsStore store;
    // Any mismatch in the tag (length field, text or missing LF) makes FromBytes reject the whole
    // file. Even then it leaves the store open and empty, so gets return their defaults.
    EXPECT_FALSE(store.FromBytes(c.file)) << c.what;
    EXPECT_TRUE(store.IsOpen()) << c.what;
    EXPECT_TRUE(store.IsEmpty()) << c.what;
    EXPECT_EQ(store.GetInt(2, u"k", -9), -9) << c.what;
  }
  SettingsStore ours;
  EXPECT_TRUE(ours.FromBytes(withTag(12, u"v0349\n")));
  // The same layout with this version's tag loads, and k reads 4.
  EXPECT_EQ(ours.GetInt(2, u"k", -9), 4);
}

// A store holding integers, an odd 7-byte blob (so padded) and a text across sections 1, 2 and 13
// is written out, and every shorter prefix is then parsed. Each prefix must fail, but whatever
// FromBytes kept must match the full store exactly: no partial value, cut blob or truncated text.
TEST(SettingsLoad, EveryCutOfAFileKeepsOnlyWhatWasWhole) {
  OPEN_STORE(full);
  const std::uint8_t blob[] = {1, 2, 3, 4, 5, 6, 7};
  ASSERT_TRUE(full.SetInt(1, u"a", 1));
  ASSERT_TRUE(full.SetInt(1, u"b", 2));
  ASSERT_TRUE(full.PutBlob(1, u"blob", blob, sizeof blob));
  ASSERT_TRUE(full.PutText(2, u"text", u"hello"));
  ASSERT_TRUE(full.SetInt(13, u"c", 3));
  const Bytes bytes = full.ToBytes();
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SettingsStore part;
    // Passes only the first cut bytes, from 0 up to one less than the whole file.
    EXPECT_FALSE(part.FromBytes({bytes.data(), cut})) << cut;
    // Whatever was read must be exactly as in the whole file.
    for (const auto& section : part.Sections()) {
      const SettingsSection* whole = full.FindSection(section->Number());
      ASSERT_NE(whole, nullptr) << cut;
      for (const auto& v : section->Ints()) {
        ASSERT_NE(whole->FindInt(v.key), nullptr) << cut;
        EXPECT_EQ(*whole->FindInt(v.key), v.value) << cut;
      }
      for (const auto& e : section->Entries()) {
        const SettingsEntry* w = whole->FindEntry(e->Key());
        ASSERT_NE(w, nullptr) << cut;
        EXPECT_EQ(e->HasBlob(), w->HasBlob()) << cut;
        // The four-iterator std::equal also compares lengths, so a shortened blob is caught.
        EXPECT_TRUE(std::equal(e->Blob().begin(), e->Blob().end(), w->Blob().begin(), w->Blob().end())) << cut;
        EXPECT_EQ(e->Text(), w->Text()) << cut;
      }
    }
  }
  SettingsStore whole;
  // The whole file loads and writes back byte for byte.
  EXPECT_TRUE(whole.FromBytes(bytes));
  EXPECT_EQ(whole.ToBytes(), bytes);
}

// Each file claims a count or size far beyond what it holds, or breaks the layout: "[0x1]" is not
// a decimal label, and the last case has a 1-byte blob with its pad flag set but no pad byte.
TEST(SettingsLoad, HostileCountsNeitherCrashNorAllocateBeyondTheFile) {
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"huge integer count",
       FileBuilder().Header(1).SectionStart(u"[001]").U32(0xFFFFFFFF).U32(1).Take()},
      {"huge key text",
       FileBuilder().Header(1).SectionStart(u"[001]").U32(1).U32(5).U32(0xFFFFFFF0).Text(u"k\n").Take()},
      {"huge key",
       FileBuilder().Header(1).SectionStart(u"[001]").NoInts().EntryCount(1).Lf().U32(0xFFFFFFFE).Take()},
      {"huge value",
       FileBuilder().Header(1).SectionStart(u"[001]").NoInts().EntryCount(1)
           .Lf().U32(2).Text(u"k").Lf().U32(0xFFFFFFFF).U32(1).Lf().U32(1).Raw({1, 2}).Take()},
      {"more entries than there are",
       FileBuilder().Header(1).SectionStart(u"[001]").NoInts().EntryCount(0xFFFFFFFF).TextEntry(u"k", u"v").Take()},
      {"more sections than there are", FileBuilder().Header(0xFFFFFFFF).Take()},
      {"label not a number", FileBuilder().Header(1).SectionStart(u"[0x1]").NoInts().EntryCount(0).Take()},
      {"missing pad byte",
       FileBuilder().Header(1).SectionStart(u"[001]").NoInts().EntryCount(1)
           .Lf().U32(2).Text(u"k").Lf().U32(1).U32(1).Lf().U32(1).Raw({7}).Take()},
  };
  for (const Case& c : cases) {
    SettingsStore store;
    EXPECT_FALSE(store.FromBytes(c.file)) << c.what;
  }
  // What came before the damage stays: the first entry of the last case is whole.
  SettingsStore kept;
  // cases[4] claims 0xFFFFFFFF entries but holds one complete entry, "k" = "v". The load fails
  // when the second entry is missing, yet keeps the first.
  EXPECT_FALSE(kept.FromBytes(cases[4].file));
  std::u16string v;
  EXPECT_TRUE(kept.GetText(1, u"k", v));
  EXPECT_EQ(v, u"v");
}

TEST(SettingsLoad, OddPiecesOfAValidLayout) {
  // An empty key is read and dropped; a section number met twice adds to
  // the first; keys without values (and values without keys) are dropped;
  // blank key lines give no key; a CR before LF is not part of a key.
  const Bytes file = FileBuilder()
                         .Header(3)
                         .SectionStart(u"[005]")
                         .U32(3).U32(10).U32(20).U32(30).U32(2 * 9).Text(u"x\r\n\ny\n").Raw({0, 0}).Text(u"zz")
                         .EntryCount(2)
                         .TextEntry(u"", u"dropped")
                         .TextEntry(u"kept", u"1")
                         .SectionStart(u"[001]")
                         .NoInts()
                         .EntryCount(0)
                         .SectionStart(u"[005]")
                         .U32(1).U32(40).U32(2 * 3).Text(u"w\n").Raw({0, 0})
                         .EntryCount(1)
                         .TextEntry(u"more", u"2")
                         .Take();
  // The 18-byte key block holds "x\r\n\ny\n", a zero and "zz". x takes 10 with its CR stripped,
  // the blank line consumes no value, y takes 20, and 30 is left without a key and dropped. The
  // three sections read, [005], [001] and [005], become two, sorted as 1 then 5, with the second
  // [005] adding w = 40 and the entry "more".
  SettingsStore store;
  EXPECT_TRUE(store.FromBytes(file));
  ASSERT_EQ(store.Sections().size(), 2u);
  EXPECT_EQ(store.Sections()[0]->Number(), 1);
  EXPECT_EQ(store.Sections()[1]->Number(), 5);
  EXPECT_EQ(store.GetInt(5, u"x", -1), 10);
  EXPECT_EQ(store.GetInt(5, u"y", -1), 20);
  EXPECT_EQ(store.GetInt(5, u"w", -1), 40);
  EXPECT_EQ(store.Sections()[1]->Ints().size(), 3u);
  EXPECT_EQ(store.Sections()[1]->Entries().size(), 2u);
  // The entry with an empty key was read and dropped, so only "kept" and "more" remain.
  EXPECT_EQ(store.FindEntry(5, u""), nullptr);
}

// ---- The file on disk and its folder ----

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "foundation/SettingsLocation.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "support/TestEnv.h"

namespace {

// The same conversion to the internal path form as in the peek tests.
std::u16string Internal(const std::filesystem::path& p) { return host::PathToInternal(p.string()); }

// Reads the whole file as bytes, for comparison with ToBytes.
Bytes FileBytes(const std::filesystem::path& p) {
  const std::string s = testenv::ReadFileBytes(p);
  return Bytes(s.begin(), s.end());
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old value is saved only when the variable is set, so the destructor can tell an unset
  // variable from an empty one. setenv's last argument 1 overwrites any value present.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

private:
  // Only the pointer is stored, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty means the variable was unset before this scope.
  std::optional<std::string> old_;
};

}  // namespace

// SetPath joins the folder, a backslash, the name and ".ini". Load with no file returns false but
// leaves the store open and empty, so puts work, and Save then creates the file with exactly the
// ToBytes bytes.
TEST(SettingsFile, FirstSaveCreatesTheFileAndALaterLoadReadsIt) {
  testenv::TempDir dir;
  SettingsStore store;
  store.SetPath(Internal(dir.path()), u"Tavirune");
  EXPECT_EQ(store.Path(), Internal(dir.path()) + u"\\Tavirune.ini");

  EXPECT_FALSE(store.Load());  // no file yet
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(store.IsEmpty());
  ASSERT_TRUE(store.SetInt(2, u"1run", 0));
  ASSERT_TRUE(store.PutText(2, u"cpto", u"C:\\tmp"));
  ASSERT_TRUE(store.Save());
  const Bytes written = store.ToBytes();
  store.Release();

  EXPECT_EQ(FileBytes(dir.path() / "Tavirune.ini"), written);
  // Nothing but the file is left in the folder (no temporary copy).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  SettingsStore again;
  // A folder given with a trailing backslash yields the same path as one without.
  again.SetPath(Internal(dir.path()) + u"\\", u"Tavirune");
  EXPECT_EQ(again.Path(), store.Path());
  EXPECT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt(2, u"1run", 1), 0);
  std::u16string text;
  EXPECT_TRUE(again.GetText(2, u"cpto", text));
  EXPECT_EQ(text, u"C:\\tmp");
}

// Two stores in turn each load the file, add a value and save. Afterwards both the first store's
// entry and the second store's integer are found.
TEST(SettingsFile, SaveKeepsWhatOtherUsersPutAndReplacesAForeignVersion) {
  testenv::TempDir dir;
  const auto path = dir.path() / "Tavirune.ini";
  {
    SettingsStore first;
    first.SetFilePath(Internal(path));
    first.Load();
    ASSERT_TRUE(first.PutText(5, u"a0", u"kept"));
    ASSERT_TRUE(first.Save());
  }
  {
    SettingsStore second;
    second.SetFilePath(Internal(path));
    ASSERT_TRUE(second.Load());
    ASSERT_TRUE(second.SetInt(2, u"dpenc", 65001));
    ASSERT_TRUE(second.Save());
  }
  SettingsStore check;
  check.SetFilePath(Internal(path));
  ASSERT_TRUE(check.Load());
  EXPECT_NE(check.FindEntry(5, u"a0"), nullptr);
  EXPECT_EQ(check.GetInt(2, u"dpenc", 0), 65001);

  // A file of another version is ignored on loading; the next save keeps it
  // beside under its tag, says so once, and writes this version's file.
  const std::string other("\x0c\0\0\0v\0" "0\0" "3\0" "4\0" "8\0\n\0\0\0\0\0\n\0", 22);
  dir.MakeFile("Tavirune.ini", other);
  std::vector<std::u16string> told;
  // For this scope, message display is replaced by a recorder that keeps each text and answers
  // kOk, so the test can count the notices.
  ScopedMessageFunction recorder([&](int, std::u16string_view text, std::u16string_view, unsigned char*) {
    told.emplace_back(text);
    return msg::kOk;
  });
  SettingsStore foreign;
  foreign.SetFilePath(Internal(path));
  // Load rejects the other version's file, leaves the store empty and keeps its tag.
  EXPECT_FALSE(foreign.Load());
  EXPECT_TRUE(foreign.IsEmpty());
  EXPECT_EQ(foreign.ForeignTag(), u"v0348");
  ASSERT_TRUE(foreign.SetInt(2, u"1run", 0));
  // The save copies the old file to the settings name plus ".", the foreign tag and ".bak". It
  // then writes a new file whose first 16 bytes are this version's length field and tag, and gives
  // one notice containing the backup name followed by ']'.
  ASSERT_TRUE(foreign.Save());
  const Bytes bytes = FileBytes(path);
  EXPECT_EQ(bytes, foreign.ToBytes());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), FileBuilder().U32(12).Text(u"v0349\n").Take());
  EXPECT_EQ(testenv::ReadFileBytes(dir.path() / "Tavirune.ini.v0348.bak"), other);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(u"Tavirune.ini.v0348.bak]"), std::u16string::npos) << ToUtf8(told[0]);
  // The second save has no foreign tag left, so no second notice is given.
  ASSERT_TRUE(foreign.Save());  // once: the file is this version's now
  EXPECT_EQ(told.size(), 1u);
}

TEST(SettingsFile, AReadOnlySettingsFileIsLeftAsItIs) {
  testenv::TempDir dir;
  const auto path = dir.path() / "Tavirune.ini";
  SettingsStore store;
  store.SetFilePath(Internal(path));
  store.Load();
  ASSERT_TRUE(store.SetInt(2, u"k", 1));
  ASSERT_TRUE(store.Save());
  const Bytes before = FileBytes(path);
  // The file is made read-only after a first save. The next Save must return false and change
  // neither the bytes nor the permissions.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);  // 0444
  ASSERT_TRUE(store.SetInt(2, u"k", 2));
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
}

TEST(SettingsFile, AFolderRemovedMeanwhileIsMadeAgainOnSaving) {
  testenv::TempDir dir;
  SettingsStore store;
  // The folder "tavirune" does not exist yet, but its parent does, so Save creates it.
  store.SetFilePath(Internal(dir.path() / "tavirune" / "Tavirune.ini"));
  store.Load();
  ASSERT_TRUE(store.SetInt(2, u"k", 1));
  EXPECT_TRUE(store.Save());
  SettingsStore check;
  check.SetFilePath(Internal(dir.path() / "tavirune" / "Tavirune.ini"));
  ASSERT_TRUE(check.Load());
  EXPECT_EQ(check.GetInt(2, u"k", 0), 1);
  // Only the settings folder itself is made, not a whole missing path.
  SettingsStore deep;
  // Two levels are missing here, so Save fails and creates neither folder.
  deep.SetFilePath(Internal(dir.path() / "no" / "such" / "Tavirune.ini"));
  deep.Load();
  ASSERT_TRUE(deep.SetInt(2, u"k", 1));
  EXPECT_FALSE(deep.Save());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

// Whatever another user plants at the settings file's name is never followed
// nor waited on: a FIFO, a link to a device or to another file, a huge file
// all read as no file (defaults), promptly. The load runs in a child
// process, so a load that hangs fails the test instead of hanging it.
TEST(SettingsFile, PlantedFilesReadAsNoFile) {
  testenv::TempDir dir;
  const std::filesystem::path ini = dir.path() / "Tavirune.ini";
  SettingsStore good;
  good.SetPath(Internal(dir.path()), u"Other");
  good.Load();
  ASSERT_TRUE(good.SetInt(2, u"1run", 0));
  ASSERT_TRUE(good.Save());
  // Other.ini is a valid settings file that one of the planted links points at.
  const std::filesystem::path other = dir.path() / "Other.ini";

  // Four things are planted at the settings name in turn: a FIFO, a link to /dev/zero, a link to
  // Other.ini, and a regular file resized to 200u << 20 = 209715200 bytes.
  const std::function<void()> plant[] = {
      [&] { ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0); },
      [&] { std::filesystem::create_symlink("/dev/zero", ini); },
      [&] { std::filesystem::create_symlink(other, ini); },
      [&] { std::filesystem::resize_file(dir.MakeFile("Tavirune.ini"), 200u << 20); },
  };
  for (std::size_t i = 0; i < std::size(plant); ++i) {
    SCOPED_TRACE(i);
    // Each plant first removes whatever the previous one left at the name.
    std::filesystem::remove(ini);
    plant[i]();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // SIGALRM after 10 seconds kills a child whose open blocks or whose read never ends, and the
      // parent then sees a process that did not exit normally. _exit skips the child's copy of the
      // test framework's teardown.
      alarm(10);
      SettingsStore store;
      store.SetPath(Internal(dir.path()), u"Tavirune");
      const bool loaded = store.Load();
      // Exit status 0 only when Load reported no file and the store stayed empty.
      _exit(!loaded && store.IsEmpty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the load hung or crashed";
    // A child killed by the alarm is not WIFEXITED, so it is counted as -1 rather than reading a
    // meaningless status.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  }
  // Saving replaces the planted name with a file of our own.
  std::filesystem::remove(ini);
  // A link to Other.ini is planted again, this time before a save.
  std::filesystem::create_symlink(other, ini);
  const Bytes otherBytes = FileBytes(other);
  SettingsStore store;
  store.SetPath(Internal(dir.path()), u"Tavirune");
  store.Load();
  ASSERT_TRUE(store.SetInt(2, u"1run", 7));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileBytes(other), otherBytes);
  // symlink_status inspects the name itself rather than its target, so this shows the link was
  // replaced by a regular file while Other.ini kept its bytes.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ini)));
}

// A folder counts only if it equals the prefix or lies below it by whole folder names, compared
// with case. A trailing backslash on the prefix is ignored, an empty prefix matches nothing, and a
// root prefix matches anything on that drive.
TEST(SettingsLocation, InstallPrefixTest) {
  struct Case {
    const char16_t* exeDir;
    const char16_t* prefix;
    bool under;
  };
  const Case cases[] = {
      {u"C:\\usr\\local\\bin", u"C:\\usr\\local", true},
      {u"C:\\usr\\local", u"C:\\usr\\local", true},
      {u"C:\\usr\\local\\bin", u"C:\\usr\\local\\", true},
      {u"C:\\usr\\localx\\bin", u"C:\\usr\\local", false},  // whole folder names only
      {u"C:\\usr", u"C:\\usr\\local", false},               // a shorter folder is not below
      {u"C:\\home\\me\\build", u"C:\\usr\\local", false},
      {u"C:\\USR\\LOCAL\\bin", u"C:\\usr\\local", false},   // host names are case-sensitive
      {u"C:\\opt\\tavirune", u"", false},
      {u"C:\\anything", u"C:\\", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUnderInstallPrefix(c.exeDir, c.prefix), c.under)
        << std::string(c.exeDir, c.exeDir + std::char_traits<char16_t>::length(c.exeDir));
  }
}

// StateFilePath swaps an extension of three or more characters after the last dot in the file name
// for ".str". A two-letter extension, or a dot that appears only in a folder name, leaves the path
// unchanged.
TEST(SettingsLocation, StatePathReplacesOnlyAnExtensionOfThreeOrMore) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"C:\\x\\Tavirune.ini", u"C:\\x\\Tavirune.str"},
      {u"C:\\x\\Tavirune.config", u"C:\\x\\Tavirune.str"},
      {u"C:\\x\\Tavirune.in", u"C:\\x\\Tavirune.in"},
      {u"C:\\x.dir\\Tavirune", u"C:\\x.dir\\Tavirune"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StateFilePath(in), out);
}

TEST(SettingsLocation, BuildTreeKeepsSettingsBesideTheExecutableUnlessOverridden) {
  const std::u16string exe = host::ExecutablePath();
  // The executable's folder is cut at its last backslash, the internal path separator.
  const std::u16string exeDir = exe.substr(0, exe.rfind(u'\\'));
  // The tests run from the build tree, never from the install prefix.
  ASSERT_FALSE(IsUnderInstallPrefix(exeDir, InstallPrefix()));
  {
    // An empty value counts as unset, so the executable's own folder is used.
    ScopedEnv unset("TAVIRUNE_SETTINGS_DIR", "");
    EXPECT_EQ(SettingsDirectory(), exeDir);
    EXPECT_EQ(SettingsFilePath(), exeDir + u"\\Tavirune.ini");
  }
  testenv::TempDir dir;
  const auto chosen = dir.path() / "portable" / "settings";
  // The chosen folder and its parent "portable" do not exist yet; SettingsDirectory returns the
  // folder and creates it.
  ScopedEnv set("TAVIRUNE_SETTINGS_DIR", chosen.c_str());
  EXPECT_EQ(SettingsDirectory(), Internal(chosen));
  EXPECT_TRUE(std::filesystem::is_directory(chosen));  // made when missing
}
