// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owned UTF-16 string of the program.
//
// The text always has two zero units behind it, so a buffer can be handed on
// as a double-zero-terminated list; a single-character append may use the
// second slot (the spare slot) and so avoid a reallocation. The length is a
// 64-bit count; the buffer is never null after construction, except after a
// failed allocation or a move. A data word rides along for the lists and the
// settings store and is never touched by text operations.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class Segment;
class VrnStrW;

// One argument of Concat, Compose or FormatString. The variadic members take
// their arguments through this type instead of C varargs, so an int passed
// where a 64-bit length is read, or a pointer count that runs short, cannot
// read garbage: every value keeps its own type.
struct StrArg {
  enum class Kind : std::uint8_t { Int, Double, Wide, Narrow, String, Null };
  Kind kind = Kind::Null;
  union {
    std::int64_t i;
    double d;
    const char16_t* w;
    const char* n;
    const VrnStrW* s;
  };

  StrArg() : i(0) {}
  template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
  StrArg(T v) : kind(Kind::Int), i(static_cast<std::int64_t>(v)) {}
  StrArg(double v) : kind(Kind::Double), d(v) {}
  StrArg(float v) : kind(Kind::Double), d(v) {}
  StrArg(const char16_t* v) : kind(v ? Kind::Wide : Kind::Null), w(v) {}
  StrArg(const char* v) : kind(v ? Kind::Narrow : Kind::Null), n(v) {}
  StrArg(const VrnStrW* v) : kind(v ? Kind::String : Kind::Null), s(v) {}
  StrArg(std::nullptr_t) : kind(Kind::Null), i(0) {}
};

class StrW {
public:
  virtual ~StrW();

protected:
  StrW() = default;

  // Lists hold a million of these: the members are ordered to leave no gaps.
  std::unique_ptr<char[]> narrow_;  // optional narrow copy; dropped by every change of the text
  std::int64_t length_ = 0;
  char16_t* buffer_ = nullptr;      // length_ + 2 units (length_ + 1 with the spare slot used), owned
  std::uint32_t codePage_ = 0;      // for narrow input; 0 = the system's ANSI code page
  bool spareUsed_ = false;          // the second terminating slot holds a character

public:
  std::uintptr_t data = 0;  // free value owned by the user of the string
};

class VrnStrW : public StrW {
public:
  VrnStrW();
  // length 0 means: measure up to the first zero.
  explicit VrnStrW(const char16_t* text, std::int64_t length = 0, std::uintptr_t dataWord = 0);
  explicit VrnStrW(std::u16string_view text, std::uintptr_t dataWord = 0);
  // Narrow text converted with codePage (0 = the ANSI code page); byteCount 0 means: measure.
  VrnStrW(const char* bytes, std::int64_t byteCount, std::uint32_t codePage = 0);
  // Copies text and code page; data word and list links start cleared.
  VrnStrW(const VrnStrW& other);
  // Assignment changes the text and code page only: the data word and the
  // list links belong to this object (it may sit in a list).
  VrnStrW& operator=(const VrnStrW& other);
  VrnStrW(VrnStrW&& other) noexcept;
  VrnStrW& operator=(VrnStrW&& other) noexcept;
  ~VrnStrW() override;

  // --- Assignment ---
  void Assign(const char16_t* text, std::int64_t length = 0);  // reuses the buffer by the buffer rule
  void Assign(std::u16string_view text);
  void AssignText(const char16_t* text);     // always a fresh buffer of exactly length + 2
  void AssignString(const VrnStrW& other);   // text and code page, fresh buffer
  // codePage 0 uses the string's own; a non-zero one is remembered.
  void AssignMultiByte(const char* bytes, std::uint32_t codePage, std::int64_t byteCount = 0);
  void AssignNumber(std::int32_t value);

  // --- Changing in place ---
  void Append(const VrnStrW& other);
  void AppendText(const char16_t* text);
  void AppendText(std::u16string_view text);
  void AppendChar(char16_t ch);
  // ch 0: the separator the text already uses (last '\' or '/'), else '\'.
  void AppendSeparator(char16_t ch = 0);
  void SetLength(std::int64_t n);
  bool StripTrailingBackslash();
  bool CutAtLastSeparator();
  void DropLeadingPair();
  void ToForwardSlashes();
  // Exchanges the buffer with the caller's; length 0 means: measure. With
  // release the buffer handed back is freed (it must come from new char16_t[]).
  void SwapBuffer(char16_t*& buffer, std::int64_t length, bool release);

  // --- Reading ---
  bool IsEmpty() const { return buffer_ == nullptr || buffer_[0] == 0; }
  std::int64_t Length() const { return length_; }
  const char16_t* Text() const { return buffer_ ? buffer_ : u""; }
  char16_t* Buffer() { return buffer_; }  // for SetLength readers
  std::u16string_view View() const {
    return buffer_ ? std::u16string_view(buffer_, static_cast<std::size_t>(length_)) : std::u16string_view();
  }
  std::u16string ToU16() const { return std::u16string(View()); }
  std::uint32_t CodePage() const { return codePage_; }
  void SetCodePage(std::uint32_t cp) { codePage_ = cp; }
  bool SpareSlotUsed() const { return spareUsed_; }
  // A copy with one terminator (delete[] it), or null for an empty string.
  char16_t* Duplicate() const;
  // Copies at most maxChars characters and a zero (destination holds
  // maxChars + 1). False for an empty string.
  bool CopyTo(char16_t* destination, std::int64_t maxChars) const;

  // --- Building from pieces ---
  // Up to 16 (const char16_t* text, length) pairs; pieceCount counts the
  // values (even, 2..32, and no more than are given). Length 0 means: measure.
  template <class... A>
  bool Concat(int pieceCount, const A&... args) {
    const StrArg list[] = {StrArg(), StrArg(args)...};
    return ConcatArgs(pieceCount, list + 1, sizeof...(A));
  }
  bool ConcatArgs(int pieceCount, const StrArg* args, std::size_t given);

  // kind 'W': count VrnStrW* ; 'w': (length, const char16_t*) pairs;
  // 's': (length, const char*) pairs; 'c': narrow chars; 'd': wide chars.
  // For 'w' and 's' count counts the values. Length 0 means: measure.
  template <class... A>
  bool Compose(char kind, int count, const A&... args) {
    const StrArg list[] = {StrArg(), StrArg(args)...};
    return ComposeArgs(kind, count, list + 1, sizeof...(A));
  }
  virtual bool ComposeArgs(char kind, int count, const StrArg* args, std::size_t given);

  // printf-like; see the .cpp for the specifier rules. %s takes const char16_t*,
  // %c a wide char (narrow with h), %d a 32-bit int (64-bit with L, 16-bit with h),
  // %f/%e/%g a double.
  template <class... A>
  void FormatString(const char16_t* format, int argumentCount, const A&... args) {
    const StrArg list[] = {StrArg(), StrArg(args)...};
    FormatArgs(format, argumentCount, list + 1, sizeof...(A));
  }
  void FormatArgs(const char16_t* format, int argumentCount, const StrArg* args, std::size_t given);

  // --- List links (maintained by the string lists) ---
  // The segment holding this item and the item's index in it; null and -1
  // when the string is in no list.
  Segment* OwningSegment() const { return segment_; }
  std::int32_t PositionInSegment() const;

  friend bool operator==(const VrnStrW& a, std::u16string_view b) { return a.View() == b; }

private:
  friend class Segment;
  friend class VrnStringsWABC;

  // Positions are brought up to date by the segment when asked for, so an
  // insertion does not have to touch every item behind it.
  std::int32_t position_ = -1;
  Segment* segment_ = nullptr;

  void ResetToEmpty();
  bool Reserve(std::int64_t n);  // the buffer rule; sets length_ = n, terminators written by caller
  bool Allocate(std::int64_t n); // a fresh buffer of n + 2 zeros, length n
  void Release();
  void TextChanged() { narrow_.reset(); }
  void AppendUnits(const char16_t* text, std::int64_t n);
  void SetFresh(const char16_t* text, std::int64_t n);
};

// Narrow text to UTF-16 through a code page (0 = the system's ANSI code
// page). False when the code page is unknown here.
bool NarrowToWide(const char* bytes, std::size_t count, std::uint32_t codePage, std::u16string& out);
