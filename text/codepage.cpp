/*
 * Converts between the program's UTF-8 and Windows-1252 bytes, and cleans UTF-8 for terminals.
 * DecodeUtf8At is the one decoder that AppendAnsi, AppendTerminalText and IsValidUtf8 step through
 * text with, and the first two copy plain ASCII runs before calling it. The kHigh table serves the
 * bytes 0x80 to 0x9F in both directions, while every other byte equals its code point.
 * FileNameText chooses between keeping UTF-8 and decoding Windows-1252 for each path part, through
 * IsValidUtf8 and DecodeAnsi.
 */
#include "text/codepage.h"

#include <array>
#include <cstdint>

namespace orthavion {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80 to 0x9F; the undefined
// ones keep their own number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, because callers pass only kHigh entries or single bytes, all below
// U+10000; e.g. 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A code point outside ASCII and 0xA0 to 0xFF is looked up in kHigh, and its index i gives the
// byte 0x80 + i.
char EncodeAnsiChar(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

// Requires pos < s.size(), because b(0) reads there unchecked. E.g. C3 A9: the lead byte gives len
// 2 and cp 3, and the loop makes (3 << 6) | 0x29 = 0xE9, which is at least min 0x80, so 2 is
// returned. The overlong C0 80 yields 0 < 0x80 and returns 0. On failure cp may hold a partial
// value.
std::size_t DecodeUtf8At(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  const unsigned char c = b(0);
  std::size_t len;
  char32_t min;
  if (c < 0x80) { cp = c; return 1; }
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
  else return 0;
  // A sequence cut off by the end of s is invalid, and this is checked before any continuation
  // byte is read.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}


std::string DecodeAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else if (c < 0xA0) AppendUtf8(out, kHigh[c - 0x80]);
    else AppendUtf8(out, c);
  }
  return out;
}

void AppendAnsi(std::string& out, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    // Runs of ASCII, the bulk of every protocol, are copied as they are.
    std::size_t ascii = pos;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    out.append(text, pos, ascii - pos);
    pos = ascii;
    // Stopping here keeps DecodeUtf8At from being called at the end of text, where it would read
    // past it.
    if (pos == text.size()) break;
    char32_t cp;
    const std::size_t len = DecodeUtf8At(text, pos, cp);
    if (len == 0) {
      out += text[pos++];
    } else {
      out += EncodeAnsiChar(cp);
      pos += len;
    }
  }
}

void AppendTerminalText(std::string& out, std::string_view text) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  for (std::size_t pos = 0; pos < text.size();) {
    // Runs of printable ASCII, the bulk of every protocol, are copied as they are.
    std::size_t plain = pos;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) >= 0x20 &&
           static_cast<unsigned char>(text[plain]) < 0x80)
      ++plain;
    out.append(text, pos, plain - pos);
    pos = plain;
    if (pos == text.size()) break;
    char32_t cp;
    const std::size_t len = DecodeUtf8At(text, pos, cp);
    if (len == 0) {
      out += kReplacement;
      ++pos;
      continue;
    }
    // A tab reaches this point because the run above stops at it, and it is copied. A C1 control
    // arrives as the two bytes C2 80 to C2 9F and becomes one U+FFFD.
    if ((cp < 0x20 && cp != '\t') || (cp >= 0x80 && cp < 0xA0))
      out += kReplacement;
    else
      out.append(text, pos, len);
    pos += len;
  }
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp;
    const std::size_t len = DecodeUtf8At(bytes, pos, cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

// E.g. for a/\xE9t\xE9 the second part fails as UTF-8 at 't', so it is decoded as Windows-1252,
// while the part a stays as it is.
std::string FileNameText(std::string_view name) {
  // Folders of one path may have been named on different systems: each part
  // between separators is judged on its own.
  std::string text;
  for (std::size_t pos = 0;;) {
    const std::size_t slash = name.find('/', pos);
    const std::string_view part = name.substr(pos, slash == std::string_view::npos ? slash : slash - pos);
    text += IsValidUtf8(part) ? std::string(part) : DecodeAnsi(part);
    if (slash == std::string_view::npos) return text;
    text += '/';
    pos = slash + 1;
  }
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace orthavion
