// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading side of the text peek: how many bytes a peek, a re-peek and a
// reload read, turning the bytes into text by their encoding, and the state
// of the text shown. No window here: the peek controller shows the result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostTypes.h"

namespace peek {

// What the text pane shows of the peeked file.
enum PeekState : int {
  kStateNone = 0,
  kStateWhole = 1,         // the whole file
  kStateInitial = 2,       // the initial part only
  kStateRepeeked = 3,      // partial after one re-peek
  kStateLastRepeek = 4,    // partial after the last re-peek there is
  kStateAccessDenied = 5,
  kStateReadFailed = 6,
};

inline constexpr std::int64_t kLastRepeekBytes = 3145728;  // 3 MB
inline constexpr std::int64_t kDetectBytes = 2048;         // the detector sees no more
inline constexpr std::int64_t kBusyBytes = 32768;          // larger reads show the busy cursor

// The extensions of the files the text peek reads, until the user sets others.
inline constexpr char16_t kDefaultTextPeekExtensions[] =
    u"txt;nfo;diz;log;ini;cmd;bat;smi;htm;html;c;cx;cxx;cpp;h;hpp;pas;local;manifest;todo;rc;rh;dsw;bpr;dpr;dfm;"
    u"bpg;inc;xml;java;php;reg;js;css;pls;url;vcproj;vcxproj;cbproj;bdsproj;sh;sln";

// The text after the last ".", empty when the name has none.
std::u16string_view ExtensionOf(std::u16string_view name);
// Whether ext is one of the entries of a list separated by separator,
// letter case ignored. An empty ext is in no list.
bool ExtensionInList(std::u16string_view ext, std::u16string_view list, char16_t separator);
// Equal length and equal letters, case ignored.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b);

struct DecodedText {
  std::u16string text;
  std::int32_t encoding = 0;  // the encoding that gave the text
  bool decoded = false;       // false: nothing to show (RTF, or no code page could decode)
};

// Turns peeked bytes into text. encoding 0 or -1 detects from the first
// kDetectBytes bytes. Unidentifiable text (and the UTF-7 signature, whose
// three bytes are skipped) is decoded with defaultCodePage (0: the host's
// ANSI code page), which then is the encoding. When the chosen code page
// cannot decode at all, lastGood (-1: none) is tried once. Bytes that do not
// decode become U+FFFD; so does U+0000, which would cut the text short in
// the pane.
DecodedText DecodePeekBytes(std::string_view bytes, std::int32_t encoding, std::int32_t defaultCodePage,
                            std::int32_t lastGood);

// The text pane wraps a word too long for its line inside the word, and the
// toolkit then draws a hyphen there that is not in the file (GTK 3 offers no
// way to turn that off); a line that offers no place to wrap at all is also
// laid out in time that grows with the square of its length (a 64 KB run of
// base64 takes seconds). So every run of more than kWrapRun characters
// without a place to wrap gets a zero-width space after each of its
// characters: the pane then wraps it anywhere, without a hyphen, and fast.
// Words of ordinary length are left as they are and wrap whole. Answers where
// the spaces went (indexes into the text as it is afterwards), so that a copy
// of the text can leave them out again.
inline constexpr std::size_t kWrapRun = 24;
std::vector<std::size_t> BreakLongRuns(std::u16string& text);

// Options the reader follows.
struct PeekLimits {
  std::int64_t repeekBytes = 524288;
  std::int32_t defaultCodePage = 0;
};

class TextPeekReader {
public:
  enum class Pane { Keep, Replace, Clear };

  struct Result {
    host::Error error = host::Error::None;  // the open or read failed
    std::uint32_t errorCode = 0;            // Win32-style code of the failure
    Pane pane = Pane::Keep;
    std::u16string text;                    // for Pane::Replace
  };

  TextPeekReader();

  // How many bytes a read of n bytes reads at most in the present state: a
  // reload what the last read did, after one re-peek 3 MB, else the re-peek
  // size.
  std::int64_t Planned(std::int64_t n, bool reload, std::int64_t repeekBytes) const;

  // Reads up to Planned(n, reload) bytes of fullPath and turns them into
  // text. name is the entry's name, remembered as the last peeked name.
  Result Read(std::u16string_view fullPath, std::u16string_view name, std::int64_t n, std::int32_t encoding,
              bool reload, const PeekLimits& limits);

  int State() const { return state_; }
  void ResetState() { state_ = kStateNone; }
  // Back to a state the text shown is still in (the same entry reselected).
  void RestoreState(int state) { state_ = state; }
  const std::u16string& LastName() const { return lastName_; }
  void ForgetName() { lastName_.clear(); }
  // The detected or chosen encoding of the text shown.
  std::int32_t Encoding() const { return encoding_; }
  std::int32_t LastGoodEncoding() const { return lastGood_; }
  std::int64_t BytesRead() const { return bytesRead_; }
  // Files opened so far; a reselection that reads nothing leaves it alone.
  std::int64_t ReadsPerformed() const { return reads_; }
  const std::u16string& LastPath() const { return lastPath_; }

private:
  std::string buffer_;
  std::u16string lastName_;
  std::u16string lastPath_;
  int state_ = kStateNone;
  std::int32_t encoding_ = 0;
  std::int32_t lastGood_ = -1;
  std::int64_t bytesRead_ = 0;
  std::int64_t reads_ = 0;
};

}  // namespace peek
