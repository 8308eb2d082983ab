// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/VrnStrW.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "foundation/Message.h"
#include "foundation/Segment.h"
#include "host/CodePages.h"

namespace {

constexpr char16_t kBackslash = u'\\';
constexpr char16_t kSlash = u'/';

// Buffers are allocated with 32-bit sizes.
constexpr std::int64_t kMaxUnits = 0x7FFFFFF0;

std::int64_t Measure(const char16_t* text) {
  return text ? static_cast<std::int64_t>(std::char_traits<char16_t>::length(text)) : 0;
}

// Returns null for a negative count or one whose n + 2 units would reach kMaxUnits. Otherwise it
// allocates n + 2 units, all zeroed by the trailing (), so both terminators exist without being
// written; for n = 5 that is 7 zero units. Because of nothrow, a failed allocation also gives
// null, which callers take as failure.
char16_t* NewUnits(std::int64_t n) {
  if (n < 0 || n + 2 > kMaxUnits) return nullptr;
  return new (std::nothrow) char16_t[static_cast<std::size_t>(n) + 2]();
}

// Both '\' and '/' count as path separators in AppendSeparator and CutAtLastSeparator;
// StripTrailingBackslash looks only at '\'.
bool IsSeparator(char16_t c) { return c == kBackslash || c == kSlash; }

// The text of one piece: a wide text with a length (0 = measure).
struct Piece {
  // ConcatArgs fills this with a null pointer for a null argument. A null text or a non-positive
  // length adds nothing in JoinPieces.
  const char16_t* text;
  std::int64_t length;
};

}  // namespace

// out is cleared first, so a failed conversion leaves it empty rather than holding older text.
// Null bytes or a zero count succeed with an empty result.
bool NarrowToWide(const char* bytes, std::size_t count, std::uint32_t codePage, std::u16string& out) {
  out.clear();
  if (!bytes || count == 0) return true;
  const std::string_view in(bytes, count);
  // US-ASCII is not a code page every iconv knows by number.
  if (codePage == 20127) {
    out.reserve(count);
    // Each byte becomes exactly one unit; bytes 0x80 and above, which US-ASCII does not define,
    // become U+FFFD.
    for (unsigned char b : in) out += b < 0x80 ? static_cast<char16_t>(b) : u'\uFFFD';
    return true;
  }
  std::optional<std::u16string> wide = host::MultiByteToUtf16(codePage, in);
  // No result from the host conversion means the code page is unknown there; out stays empty.
  if (!wide) return false;
  out = std::move(*wide);
  return true;
}

StrW::~StrW() = default;

std::int32_t VrnStrW::PositionInSegment() const {
  // Positions are updated lazily, so the owning segment is asked to refresh before the stored
  // index is read; with no segment, position_ keeps its initial -1.
  if (segment_) segment_->Refresh();
  return position_;
}

// ---------------------------------------------------------------------------
// Construction

VrnStrW::VrnStrW() { ResetToEmpty(); }

VrnStrW::VrnStrW(const char16_t* text, std::int64_t length, std::uintptr_t dataWord) {
  // Resetting first gives Assign an existing two-zero buffer to apply the buffer rule to. The data
  // word is set afterwards, and text operations never touch it.
  ResetToEmpty();
  Assign(text, length);
  data = dataWord;
}

VrnStrW::VrnStrW(std::u16string_view text, std::uintptr_t dataWord) {
  ResetToEmpty();
  Assign(text);
  data = dataWord;
}

VrnStrW::VrnStrW(const char* bytes, std::int64_t byteCount, std::uint32_t codePage) {
  ResetToEmpty();
  // With codePage 0, codePage_ keeps its default of 0, which means the system's ANSI code page.
  AssignMultiByte(bytes, codePage, byteCount);
}

VrnStrW::VrnStrW(const VrnStrW& other) {
  ResetToEmpty();
  // AssignString copies only the text and code page, so data, segment_ and position_ keep their
  // cleared defaults.
  AssignString(other);
}

VrnStrW& VrnStrW::operator=(const VrnStrW& other) {
  AssignString(other);
  return *this;
}

// A moved string takes the data word along (the source is usually about to
// go), but never the list links: the new object is in no list.
VrnStrW::VrnStrW(VrnStrW&& other) noexcept {
  // segment_ and position_ are not taken, so they keep nullptr and -1. The source is left with a
  // null buffer and length 0, which IsEmpty reports as empty.
  narrow_ = std::move(other.narrow_);
  spareUsed_ = other.spareUsed_;
  length_ = other.length_;
  buffer_ = other.buffer_;
  codePage_ = other.codePage_;
  data = other.data;
  other.buffer_ = nullptr;
  other.length_ = 0;
  other.spareUsed_ = false;
  other.data = 0;
}

VrnStrW& VrnStrW::operator=(VrnStrW&& other) noexcept {
  // Unlike the move constructor, this keeps this object's data word and list links and leaves the
  // source's data word where it was; only the text, spare flag, narrow copy and code page move.
  if (this == &other) return *this;
  Release();
  narrow_ = std::move(other.narrow_);
  spareUsed_ = other.spareUsed_;
  length_ = other.length_;
  buffer_ = other.buffer_;
  codePage_ = other.codePage_;
  other.buffer_ = nullptr;
  other.length_ = 0;
  other.spareUsed_ = false;
  return *this;
}

VrnStrW::~VrnStrW() { Release(); }

// ---------------------------------------------------------------------------
// Buffer management

void VrnStrW::Release() {
  // Dropping narrow_ here means every path that replaces the buffer also discards the stale narrow
  // copy. The buffer is left null, so callers must allocate again or accept the null state.
  delete[] buffer_;
  buffer_ = nullptr;
  length_ = 0;
  spareUsed_ = false;
  narrow_.reset();
}

void VrnStrW::ResetToEmpty() { Allocate(0); }

// The new buffer is taken before the old one goes, so a reallocation always
// yields a different address (callers holding the old one can tell).
bool VrnStrW::Allocate(std::int64_t n) {
  // If NewUnits fails, the old buffer is still released, leaving a null buffer with length 0, and
  // false is returned.
  char16_t* fresh = NewUnits(n);
  Release();
  buffer_ = fresh;
  length_ = fresh ? n : 0;
  return fresh != nullptr;
}

// The buffer rule. The current length stands for the usable size of the
// buffer; with the spare slot used, one unit of it holds text already.
bool VrnStrW::Reserve(std::int64_t n) {
  TextChanged();
  // room is the usable size: length_, or one less when the spare slot already holds a character.
  // With no buffer it is -1, so any request reallocates.
  const std::int64_t room = buffer_ ? (spareUsed_ ? length_ - 1 : length_) : -1;
  bool keep = false;
  if (buffer_ && n == room) {
    keep = true;
  } else if (buffer_ && n < room) {
    // A smaller request keeps the buffer unless it is over 1024 units and room is more than four
    // times n. With room 10000, n = 2000 gives 5 and reallocates, while n = 3000 gives 3 and keeps
    // it. With room 10000 and n = 100, the buffer is kept.
    keep = !(n > 1024 && room / n > 4);
  }
  if (keep) {
    length_ = n;
    spareUsed_ = false;
    return true;
  }
  return Allocate(n);
}

void VrnStrW::Assign(const char16_t* text, std::int64_t length) {
  if (!text) length = 0;
  else if (length <= 0) length = Measure(text);
  const std::int64_t room = buffer_ ? (spareUsed_ ? length_ - 1 : length_) : -1;
  // The text counts as our own when it points anywhere inside the buffer, including the two
  // terminator slots.
  const bool aliases = text && buffer_ && text >= buffer_ && text < buffer_ + length_ + 2;
  // An aliasing text is clamped to room so the copy below never reads past the buffer.
  if (aliases && length > room) length = std::max<std::int64_t>(0, room);  // cannot read past our own text
  if (aliases) {
    // Our own text: the buffer is either kept (move it in place) or replaced
    // after copying.
    std::u16string copy(text, static_cast<std::size_t>(length));
    if (!Reserve(length)) return;
    std::copy(copy.begin(), copy.end(), buffer_);
  } else {
    if (!Reserve(length)) return;
    if (length > 0) std::memcpy(buffer_, text, static_cast<std::size_t>(length) * sizeof(char16_t));
  }
  // Reserve only sets length_, so both terminators are written here; when the buffer was kept, any
  // longer old text beyond them is cut off.
  buffer_[length_] = 0;
  buffer_[length_ + 1] = 0;
}

void VrnStrW::Assign(std::u16string_view text) {
  if (text.empty()) {
    // Passing a null pointer gives an empty string; passing data() with length 0 would instead
    // measure up to a zero.
    Assign(nullptr, 0);
    return;
  }
  // A view may hold zero units or not be terminated, so the length is given.
  const bool aliases = buffer_ && text.data() >= buffer_ && text.data() < buffer_ + length_ + 2;
  if (aliases) {
    // Copying first means the inner Assign sees a pointer outside the buffer, so the view's full
    // length is used without the aliasing clamp.
    std::u16string copy(text);
    Assign(copy.data(), static_cast<std::int64_t>(copy.size()));
  } else {
    Assign(text.data(), static_cast<std::int64_t>(text.size()));
  }
}

// A new buffer of exactly n + 2 units; text may point into the old one.
void VrnStrW::SetFresh(const char16_t* text, std::int64_t n) {
  // The text is copied into the new buffer before Release, so it may point into the old one. If
  // allocation fails, the string ends up with a null buffer and the text is lost.
  char16_t* fresh = NewUnits(n);
  if (fresh && text && n > 0) std::memcpy(fresh, text, static_cast<std::size_t>(n) * sizeof(char16_t));
  Release();
  buffer_ = fresh;
  length_ = fresh ? n : 0;
}

void VrnStrW::AssignText(const char16_t* text) {
  // Assigning our own buffer's start would change nothing, so it returns early. A pointer
  // elsewhere inside the buffer still works through SetFresh.
  if (text && text == buffer_) return;
  SetFresh(text, Measure(text));
}

void VrnStrW::AssignString(const VrnStrW& other) {
  if (&other == this) return;
  // An other with a null buffer gives a fresh empty buffer here.
  SetFresh(other.buffer_, other.buffer_ ? other.length_ : 0);
  codePage_ = other.codePage_;
}

void VrnStrW::AssignMultiByte(const char* bytes, std::uint32_t codePage, std::int64_t byteCount) {
  if (codePage != 0) codePage_ = codePage;
  // A null pointer or a negative count gives an empty string, and 0 is measured with strlen. A
  // failed conversion also gives an empty string rather than keeping the old text.
  if (!bytes || byteCount < 0) byteCount = 0;
  else if (byteCount == 0) byteCount = static_cast<std::int64_t>(std::strlen(bytes));
  std::u16string wide;
  if (!NarrowToWide(bytes, static_cast<std::size_t>(byteCount), codePage_, wide)) wide.clear();
  Assign(std::u16string_view(wide));
}

void VrnStrW::AssignNumber(std::int32_t value) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  TextChanged();
  // A 32-bit value needs at most 11 characters, as in "-2147483648". A buffer with 12 to 64 units
  // of room and an unused spare slot holds those 11 units plus two zeros. Any other buffer is
  // replaced by a fresh one of 12.
  const bool reuse = buffer_ && !spareUsed_ && length_ >= 12 && length_ <= 64;
  if (!reuse && !Allocate(12)) return;
  for (int i = 0; i < n; ++i) buffer_[i] = static_cast<char16_t>(digits[i]);
  buffer_[n] = 0;
  buffer_[n + 1] = 0;
  // length_ is set to the digit count, so from then on the buffer rule sees only n units of room.
  length_ = n;
  spareUsed_ = false;
}

// ---------------------------------------------------------------------------
// Changing in place

void VrnStrW::AppendUnits(const char16_t* text, std::int64_t n) {
  if (!text || n <= 0) return;
  // Every append builds a new buffer of old + n units. It copies before releasing, so text may
  // point into our own buffer, as in a self-append. The fresh zeroed buffer brings back two
  // terminators, and Release clears the spare flag.
  const std::int64_t old = buffer_ ? length_ : 0;
  char16_t* fresh = NewUnits(old + n);
  if (!fresh) return;  // the text stays as it was
  if (old > 0) std::memcpy(fresh, buffer_, static_cast<std::size_t>(old) * sizeof(char16_t));
  std::memcpy(fresh + old, text, static_cast<std::size_t>(n) * sizeof(char16_t));
  Release();
  buffer_ = fresh;
  length_ = old + n;
}

void VrnStrW::Append(const VrnStrW& other) {
  // IsEmpty looks at the first unit, so a string whose first unit is zero appends nothing even if
  // its length is positive.
  if (other.IsEmpty()) return;
  AppendUnits(other.buffer_, other.length_);
}

void VrnStrW::AppendText(const char16_t* text) { AppendUnits(text, Measure(text)); }

void VrnStrW::AppendText(std::u16string_view text) {
  AppendUnits(text.data(), static_cast<std::int64_t>(text.size()));
}

void VrnStrW::AppendChar(char16_t ch) {
  // The first terminator slot takes the character and the second becomes the only zero. For "ab"
  // (4 units), appending 'c' gives "abc\0" with the spare slot used; the next append then goes
  // through AppendUnits and reallocates.
  if (buffer_ && !spareUsed_) {
    TextChanged();
    buffer_[length_] = ch;
    buffer_[length_ + 1] = 0;
    ++length_;
    spareUsed_ = true;
    return;
  }
  AppendUnits(&ch, 1);
}

void VrnStrW::AppendSeparator(char16_t ch) {
  // Nothing is appended to an empty string.
  if (IsEmpty() || length_ <= 0) return;
  const char16_t last = buffer_[length_ - 1];
  if (ch == 0) {
    if (IsSeparator(last)) return;
    ch = kBackslash;
    // The separator used most recently wins: "C:/dir" gets '/', and "name", which has none, gets
    // '\'.
    for (std::int64_t i = length_ - 1; i >= 0; --i) {
      if (IsSeparator(buffer_[i])) {
        ch = buffer_[i];
        break;
      }
    }
  } else if (last == ch) {
    return;
  }
  AppendChar(ch);
}

void VrnStrW::SetLength(std::int64_t n) {
  if (n < 0) return;
  TextChanged();
  // Shrinking stays in place. Since n < length_, the unit at n + 1 lies inside the buffer even
  // when the spare slot is used.
  if (buffer_ && n < length_) {
    buffer_[n] = 0;
    buffer_[n + 1] = 0;
    length_ = n;
    spareUsed_ = false;
  } else if (!buffer_ || n > length_) {
    // Growing discards the text and gives n zero units for the caller to fill through Buffer(); an
    // equal length changes nothing.
    Allocate(n);
  }
}

bool VrnStrW::StripTrailingBackslash() {
  // Only '\' is stripped, so "C:\" becomes "C:" while "C:/" is left as is.
  if (!buffer_ || length_ <= 0 || buffer_[length_ - 1] != kBackslash) return false;
  SetLength(length_ - 1);
  return true;
}

bool VrnStrW::CutAtLastSeparator() {
  if (!buffer_) return false;
  for (std::int64_t i = length_ - 1; i >= 0; --i) {
    if (IsSeparator(buffer_[i])) {
      // The separator itself is cut as well: "C:\dir\file" becomes "C:\dir". With no separator the
      // string is unchanged and false is returned.
      SetLength(i);
      return true;
    }
  }
  return false;
}

void VrnStrW::DropLeadingPair() {
  if (!buffer_) return;
  if (length_ <= 2) {
    SetLength(0);
    return;
  }
  TextChanged();
  // memmove is needed because source and destination overlap; "ab1234" becomes "1234", and
  // SetLength then writes the terminators.
  std::memmove(buffer_, buffer_ + 2, static_cast<std::size_t>(length_ - 2) * sizeof(char16_t));
  SetLength(length_ - 2);
}

void VrnStrW::ToForwardSlashes() {
  if (!buffer_) return;
  TextChanged();
  std::replace(buffer_, buffer_ + length_, kBackslash, kSlash);
}

void VrnStrW::SwapBuffer(char16_t*& buffer, std::int64_t length, bool release) {
  TextChanged();
  std::swap(buffer_, buffer);
  // A length of 0 measures the incoming buffer up to its first zero; the caller's pointer now
  // holds our old buffer.
  length_ = buffer_ ? (length > 0 ? length : Measure(buffer_)) : 0;
  // A foreign buffer is not known to hold a second zero.
  spareUsed_ = true;
  if (release) {
    // With release, our old buffer is freed and the caller's pointer is set to null. Without it,
    // the caller owns that buffer and must free it.
    delete[] buffer;
    buffer = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Reading

char16_t* VrnStrW::Duplicate() const {
  // The copy has length_ + 1 units with a single zero, and the caller frees it with delete[].
  if (IsEmpty() || length_ <= 0) return nullptr;
  auto* copy = new (std::nothrow) char16_t[static_cast<std::size_t>(length_) + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, buffer_, static_cast<std::size_t>(length_) * sizeof(char16_t));
  copy[length_] = 0;
  return copy;
}

bool VrnStrW::CopyTo(char16_t* destination, std::int64_t maxChars) const {
  if (!buffer_ || length_ <= 0 || !destination || maxChars < 0) return false;
  // maxChars 0 writes only a zero and still returns true; an empty string returns false and leaves
  // destination untouched.
  const std::int64_t n = std::min(length_, maxChars);
  std::memcpy(destination, buffer_, static_cast<std::size_t>(n) * sizeof(char16_t));
  destination[n] = 0;
  return true;
}

// ---------------------------------------------------------------------------
// Building from pieces

namespace {

// Joins pieces into a string; used when a piece may point into the target.
std::u16string JoinPieces(const Piece* pieces, std::size_t count) {
  // Building into a separate string lets pieces point into the target, whose buffer Assign may
  // replace.
  std::u16string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (pieces[i].text && pieces[i].length > 0) out.append(pieces[i].text, static_cast<std::size_t>(pieces[i].length));
  }
  return out;
}

}  // namespace

bool VrnStrW::ConcatArgs(int pieceCount, const StrArg* args, std::size_t given) {
  // Any bad count or argument kind returns false before the string changes.
  if (pieceCount < 2 || pieceCount > 32 || pieceCount % 2 != 0 || static_cast<std::size_t>(pieceCount) > given)
    return false;
  Piece pieces[16];
  const std::size_t count = static_cast<std::size_t>(pieceCount) / 2;
  for (std::size_t k = 0; k < count; ++k) {
    const StrArg& text = args[2 * k];
    const StrArg& length = args[2 * k + 1];
    // A literal 0 passed as a null text arrives as Int, so Int 0 is accepted as null.
    if ((text.kind != StrArg::Kind::Wide && text.kind != StrArg::Kind::Null &&
         !(text.kind == StrArg::Kind::Int && text.i == 0)) ||
        length.kind != StrArg::Kind::Int)
      return false;
    pieces[k].text = text.kind == StrArg::Kind::Wide ? text.w : nullptr;
    // For example, Concat(4, u"C:", 0, u"\\dir", 4) measures "C:" as 2 and gives "C:\dir".
    pieces[k].length = pieces[k].text ? (length.i > 0 ? length.i : Measure(pieces[k].text)) : 0;
  }
  const std::u16string joined = JoinPieces(pieces, count);
  // This returns true even when Assign fails to allocate; ComposeArgs checks the buffer instead.
  Assign(std::u16string_view(joined));
  return true;
}

bool VrnStrW::ComposeArgs(char kind, int count, const StrArg* args, std::size_t given) {
  if (count <= 0 || static_cast<std::size_t>(count) > given) return false;
  std::u16string out;
  bool ok = true;
  switch (kind) {
    case 'W':
      for (int k = 0; k < count && ok; ++k) {
        // In 'W', null entries are skipped and any other kind fails.
        if (args[k].kind == StrArg::Kind::String) out.append(args[k].s->View());
        else ok = args[k].kind == StrArg::Kind::Null;
      }
      break;
    case 'w':
    case 's':
      ok = count % 2 == 0;
      for (int k = 0; k + 1 < count && ok; k += 2) {
        // The pairs here are (length, text), the reverse of Concat's (text, length); a null text
        // skips its pair.
        const StrArg& length = args[k];
        const StrArg& text = args[k + 1];
        if (length.kind != StrArg::Kind::Int) {
          ok = false;
        } else if (text.kind == StrArg::Kind::Null) {
          continue;
        } else if (kind == 'w' && text.kind == StrArg::Kind::Wide) {
          const std::int64_t n = length.i > 0 ? length.i : Measure(text.w);
          out.append(text.w, static_cast<std::size_t>(n));
        } else if (kind == 's' && text.kind == StrArg::Kind::Narrow) {
          const std::size_t n = length.i > 0 ? static_cast<std::size_t>(length.i) : std::strlen(text.n);
          std::u16string piece;
          // Each narrow piece is converted on its own with the string's code page.
          if (!NarrowToWide(text.n, n, codePage_, piece)) ok = false;
          out += piece;
        } else {
          ok = false;
        }
      }
      break;
    case 'c': {
      std::string bytes;
      for (int k = 0; k < count && ok; ++k) {
        ok = args[k].kind == StrArg::Kind::Int;
        // All bytes are converted together at the end, so a multi-byte character may span several
        // arguments.
        bytes += static_cast<char>(args[k].i);
      }
      if (ok) ok = NarrowToWide(bytes.data(), bytes.size(), codePage_, out);
      break;
    }
    case 'd':
      for (int k = 0; k < count && ok; ++k) {
        ok = args[k].kind == StrArg::Kind::Int;
        // Each integer is cut to one UTF-16 unit.
        out += static_cast<char16_t>(args[k].i);
      }
      break;
    default:
      ok = false;
  }
  // On failure the string is unchanged; on success false still reports a null buffer after an
  // allocation failure.
  if (!ok) return false;
  Assign(std::u16string_view(out));
  return buffer_ != nullptr;
}

// ---------------------------------------------------------------------------
// FormatString
//
// A '%' starts a specifier when the first conversion character after it
// (before the next '%') is preceded only by flags, widths, precisions and
// size characters; any other '%' is dropped and the text after it kept. Each
// specifier takes exactly one argument, so a '*' (a width taken from an
// argument) is ignored rather than allowed to read an argument nobody passed.

namespace {

constexpr std::u16string_view kConversions = u"diouxXcsfegEG";
constexpr std::u16string_view kFlags = u"-+ #*.";
constexpr std::u16string_view kSizes = u"FNhlL";

struct Specifier {
  std::size_t begin;  // the '%'
  std::size_t end;    // the conversion character
};

// Finds the specifier starting at format[i] == '%' (not "%%").
bool ParseSpecifier(std::u16string_view format, std::size_t i, Specifier& out) {
  // It scans to the first conversion character; a '%' before it means no specifier. "%-5ld" ends
  // at 'd' with "-5l" allowed, while in "%5 apples" the first conversion character is 'e',
  // preceded by letters that are not allowed.
  for (std::size_t j = i + 1; j < format.size(); ++j) {
    const char16_t c = format[j];
    if (c == u'%') return false;
    if (kConversions.find(c) == std::u16string_view::npos) continue;
    for (std::size_t k = i + 1; k < j; ++k) {
      const char16_t m = format[k];
      const bool allowed = (m >= u'0' && m <= u'9') || kFlags.find(m) != std::u16string_view::npos ||
                           kSizes.find(m) != std::u16string_view::npos;
      if (!allowed) return false;
    }
    out = {i, j};
    return true;
  }
  return false;
}

std::int64_t AsInteger(const StrArg& a) {
  switch (a.kind) {
    case StrArg::Kind::Int: return a.i;
    // A double is truncated toward zero; pointers and null give 0.
    case StrArg::Kind::Double: return static_cast<std::int64_t>(a.d);
    default: return 0;
  }
}

double AsDouble(const StrArg& a) {
  switch (a.kind) {
    case StrArg::Kind::Double: return a.d;
    case StrArg::Kind::Int: return static_cast<double>(a.i);
    default: return 0.0;
  }
}

// One specifier through the C formatter, in a working buffer of 34 characters.
std::u16string FormatOne(std::u16string_view piece, const StrArg& arg, std::uint32_t codePage) {
  const char16_t conv = piece.back();
  // A size character counts only directly before the conversion character.
  const char16_t size = piece.size() >= 3 && kSizes.find(piece[piece.size() - 2]) != std::u16string_view::npos
                            ? piece[piece.size() - 2]
                            : 0;
  if (conv == u'c') {
    if (size == u'h') {
      // The low byte is converted with the code page and cut to one unit, becoming U+FFFD if
      // conversion fails. Flags and width are ignored for %c and %s.
      const char byte = static_cast<char>(AsInteger(arg));
      std::u16string out;
      if (!NarrowToWide(&byte, 1, codePage, out) || out.empty()) out.assign(1, u'\uFFFD');
      out.resize(1);
      return out;
    }
    // Without h, the low 16 bits become a single unit.
    return std::u16string(1, static_cast<char16_t>(AsInteger(arg)));
  }
  if (conv == u's') {
    switch (arg.kind) {
      case StrArg::Kind::Wide: return std::u16string(arg.w);
      case StrArg::Kind::String: return arg.s->ToU16();
      case StrArg::Kind::Narrow: {
        std::u16string out;
        NarrowToWide(arg.n, std::strlen(arg.n), codePage, out);
        return out;
      }
      // A null pointer or a number passed to %s prints "(NULL)".
      default: return u"(NULL)";
    }
  }
  // Flags, width and precision pass to the C formatter; size characters are
  // replaced by the C form of the argument's width.
  std::string c = "%";
  for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
    const char16_t m = piece[k];
    // '*' is dropped because each specifier takes exactly one argument.
    if (m == u'*' || kSizes.find(m) != std::u16string_view::npos) continue;
    c += static_cast<char>(m);
  }
  // Output longer than 33 characters is cut; snprintf returns the full length, which len clamps,
  // so "%40d" keeps 33.
  char work[34];
  int n = 0;
  const bool isSigned = conv == u'd' || conv == u'i';
  const bool isFloat = conv == u'e' || conv == u'E' || conv == u'f' || conv == u'g' || conv == u'G';
  if (isFloat) {
    c += static_cast<char>(conv);
    n = std::snprintf(work, sizeof work, c.c_str(), AsDouble(arg));
  } else if (size == u'L') {
    c += "ll";
    c += static_cast<char>(conv);
    const std::int64_t v = AsInteger(arg);
    n = isSigned ? std::snprintf(work, sizeof work, c.c_str(), static_cast<long long>(v))
                 : std::snprintf(work, sizeof work, c.c_str(), static_cast<unsigned long long>(v));
  } else if (size == u'h') {
    c += static_cast<char>(conv);
    const std::int64_t v = AsInteger(arg);
    // With h the value is cut to 16 bits first: 70000 prints as 4464 with %hd.
    n = isSigned ? std::snprintf(work, sizeof work, c.c_str(), static_cast<int>(static_cast<std::int16_t>(v)))
                 : std::snprintf(work, sizeof work, c.c_str(), static_cast<unsigned>(static_cast<std::uint16_t>(v)));
  } else {
    c += static_cast<char>(conv);
    const std::int64_t v = AsInteger(arg);
    // Without a size the value is cut to 32 bits, so -1 with %u prints 4294967295.
    n = isSigned ? std::snprintf(work, sizeof work, c.c_str(), static_cast<int>(static_cast<std::int32_t>(v)))
                 : std::snprintf(work, sizeof work, c.c_str(), static_cast<unsigned>(static_cast<std::uint32_t>(v)));
  }
  if (n < 0) return {};
  const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof work - 1);
  std::u16string out(len, u'\0');
  // The C output is widened byte by byte.
  for (std::size_t k = 0; k < len; ++k) out[k] = static_cast<unsigned char>(work[k]);
  return out;
}

}  // namespace

void VrnStrW::FormatArgs(const char16_t* format, int argumentCount, const StrArg* args, std::size_t given) {
  // A null or empty format leaves the string unchanged.
  if (!format || !format[0]) return;
  const std::u16string_view fmt(format);

  int specifiers = 0;
  // The counting pass parses exactly like the output pass below, so the counts agree.
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != u'%') continue;
    if (i + 1 < fmt.size() && fmt[i + 1] == u'%') {
      ++i;
      continue;
    }
    Specifier s;
    if (ParseSpecifier(fmt, i, s)) {
      ++specifiers;
      i = s.end;
    }
  }
  // A count that runs past the arguments actually given is the same mistake.
  if (specifiers != argumentCount || static_cast<std::size_t>(argumentCount) > given) {
    // On a mismatch, a message is shown and the string keeps its old text.
    ShowCoreMessage(msg::kOk | msg::kIconExclamation,
                    u"Error!\n\nThe number of format specifiers and that of the arguments do not match!",
                    u"VrnStrW::FormatString");
    return;
  }

  std::u16string out;
  out.reserve(fmt.size() + 16);
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    const char16_t c = fmt[i];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    Specifier s;
    if (ParseSpecifier(fmt, i, s)) {
      // next never passes argumentCount, since the counts matched and argumentCount is no more
      // than given. u"%d of %d%%" with 3 and 5 gives "3 of 5%".
      out += FormatOne(fmt.substr(s.begin, s.end - s.begin + 1), args[next++], codePage_);
      // Setting i to the conversion character lets the loop's increment step past it.
      i = s.end;
    }
    // otherwise the '%' is dropped and what follows is copied as text
  }
  // The old buffer goes; the new one is exactly the result's size.
  SetFresh(out.data(), static_cast<std::int64_t>(out.size()));
}
