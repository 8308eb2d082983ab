#pragma once
// The owned UTF-16 string of the program.
//
// The text always has two zero units behind it, so a buffer can be handed on
// as a double-zero-terminated list; a single-character append may use the
// second slot (the spare slot) and so avoid a reallocation. The length is a
// 64-bit count; the buffer is never null after construction, except after a
// failed allocation. A data word rides along for the lists and the settings
// store and is never touched by text operations.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Segment;

class StrW {
public:
  virtual ~StrW();

protected:
  StrW() = default;

  std::unique_ptr<char[]> narrow_;  // optional narrow copy; dropped by every change of the text
  bool spareUsed_ = false;          // the second terminating slot holds a character
  std::int64_t length_ = 0;
  char16_t* buffer_ = nullptr;      // length_ + 2 units, owned
  std::uint32_t codePage_ = 0;      // for narrow input; 0 = the system's ANSI code page
  const void* argCursor_ = nullptr;     // working state of Compose
  const void* argCursorEnd_ = nullptr;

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
  std::u16string_view View() const { return {Text(), static_cast<std::size_t>(length_)}; }
  std::u16string ToU16() const { return std::u16string(View()); }
  std::uint32_t CodePage() const { return codePage_; }
  void SetCodePage(std::uint32_t cp) { codePage_ = cp; }
  bool SpareSlotUsed() const { return spareUsed_; }
  // A copy with one terminator (delete[] it), or null for an empty string.
  char16_t* Duplicate() const;
  bool CopyTo(char16_t* destination, std::int64_t maxChars) const;

  // --- Building from pieces ---
  // Up to 16 (const char16_t* text, std::int64_t length) pairs; pieceCount
  // counts the values (even, 2..32). Length 0 means: measure.
  bool Concat(int pieceCount, ...);
  // kind 'W': count VrnStrW* ; 'w': (std::int64_t length, const char16_t*) pairs;
  // 's': (std::int64_t length, const char*) pairs; 'c': narrow chars (int);
  // 'd': wide chars (int). For 'w' and 's' count counts the values.
  virtual bool Compose(char kind, int count, ...);
  // printf-like; see the .cpp for the specifier rules. %s takes const char16_t*,
  // %c a wide char (narrow with h), %d an int (long long with L, short with h).
  void FormatString(const char16_t* format, int argumentCount, ...);

  // --- List links (maintained by the string lists) ---
  std::int32_t positionInSegment = -1;
  Segment* segment = nullptr;

  friend bool operator==(const VrnStrW& a, std::u16string_view b) { return a.View() == b; }

private:
  void ResetToEmpty();
  bool Reserve(std::int64_t n);  // the buffer rule; sets length_ = n, terminators written by caller
};
