// Point numbers are 8-bit text and may hold any byte but the blank: an ESC
// that starts a terminal's control sequence, or one of the bytes Windows-1252
// leaves undefined, which decode to C1 control characters. The protocol file
// keeps every byte; standard output, standard error and the HTML report show
// each control character as U+FFFD.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/batchrun.h"
#include "support/testdir.h"
#include "text/codepage.h"

namespace {

using testsupport::ReadBytes;
using testsupport::RunBatch;
using testsupport::TestDir;

// U+FFFD in UTF-8.
#define REPLACED "\xEF\xBF\xBD"

/// A control point and a new point whose numbers hold ESC, BEL and bytes
/// undefined in Windows-1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D).
const std::string kControlPoint = "P\x1B[2J\x81\x9D";
const std::string kNewPoint = "N\x1B]0;x\x07\x8D\x8F\x90";
const std::string kControlPointShown = "P" REPLACED "[2J" REPLACED REPLACED;
const std::string kNewPointShown = "N" REPLACED "]0;x" REPLACED REPLACED REPLACED REPLACED;

/// The examples, with point 101 renamed in both files and a new point added.
struct Survey {
  TestDir dir;
  Survey() {
    testsupport::CopyExamples(dir.path());
    for (const char* name : {"startsystem.txt", "zielsystem.txt"}) {
      std::string text = ReadBytes(dir.file(name));
      text.replace(text.find("101 "), 3, kControlPoint);
      if (std::string_view(name) == "startsystem.txt") text += kNewPoint + " 0 1300 2200 100\n";
      dir.write(name, text);
    }
  }
};

/// Where `text` holds a control character as a terminal or a browser would
/// get it: "" when it holds none; otherwise what and where. Line breaks are
/// the output's own.
std::string FirstControl(std::string_view text) {
  if (!orthavion::IsValidUtf8(text)) return "bytes that are not UTF-8";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c0 = c < 0x20 && c != '\n';
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c0 || c1)
      return "a control character at byte " + std::to_string(i) + ": ..." +
             std::string(text.substr(i > 20 ? i - 20 : 0, 40)) + "...";
  }
  return "";
}

TEST(ControlCharacterBatchTest, ReachNeitherTheTerminalNorTheReport) {
  Survey s;
  const auto r = RunBatch(s.dir, "startsystem.txt zielsystem.txt --statistics --report r.html");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string html = ReadBytes(s.dir.file("r.html"));
  for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"stdout", r.out},
                                   {"stderr", r.err},
                                   {"report", html}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FirstControl(text), "");
  }
  // Both points are there, shown.
  for (const std::string& shown : {kControlPointShown, kNewPointShown}) {
    EXPECT_NE(r.out.find(shown + " "), std::string::npos) << shown;
    EXPECT_NE(html.find(">" + shown + "<"), std::string::npos) << shown;
  }
}

TEST(ControlCharacterBatchTest, ThePlainRunShowsThemAndTheProtocolFileKeepsThem) {
  Survey s;
  const auto r = RunBatch(s.dir, "startsystem.txt zielsystem.txt");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(FirstControl(r.out), "");
  const std::string saved = ReadBytes(s.dir.file("Trafoprotokoll.txt"));
  // Listed as control point in both files' listings, in the residuals, and
  // as a new point.
  std::size_t count = 0;
  for (std::size_t at = 0; (at = saved.find(kControlPoint + " ", at)) != std::string::npos; ++at)
    ++count;
  EXPECT_GE(count, 3u);
  EXPECT_NE(saved.find(kNewPoint + " "), std::string::npos);
  // Every line of standard output is the protocol file's line (8-bit text,
  // CR LF), decoded and shown.
  std::string expected;
  for (std::size_t at = 0, crlf; (crlf = saved.find("\r\n", at)) != std::string::npos;
       at = crlf + 2) {
    orthavion::AppendTerminalText(expected, orthavion::DecodeAnsi(saved.substr(at, crlf - at)));
    expected += '\n';
  }
  EXPECT_EQ(r.out, expected);
}

TEST(ControlCharacterBatchTest, AKeyOfAResultReachesNoTerminal) {
  TestDir dir;
  dir.write("r.json", "{\"\\u001b[31m\\u009b\\u0007\": [1e400]}");
  dir.write("punkte.txt", "1 0 1 2 3\n");
  const auto r = RunBatch(dir, "--apply r.json --points punkte.txt neu.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Ergebnisdatei ungültig: Schlüssel \"" REPLACED "[31m" REPLACED REPLACED
                   "\" enthält keine endliche Zahl\n");
}

#undef REPLACED

}  // namespace
