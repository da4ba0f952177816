/*
 * Tests Protocol, an ordered list of text lines that each carry a highlight flag. The tests check
 * that order and flags survive growth to 100,000 lines and a Clear. A listener is called with each
 * new line's index once the line is stored, and a listener that throws still leaves that line
 * kept. When a floating-point error is pending, Add reports it and stores nothing.
 */
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/fpcheck.h"
#include "support/errortext.h"

namespace orthavion {
namespace {

using testsupport::ErrorText;

class ProtocolTest : public ::testing::Test {
protected:
  // Pending floating-point flags are cleared first, because a flag left by earlier code would make
  // the first Add fail.
  void SetUp() override { ClearFpErrors(); }
};

TEST_F(ProtocolTest, KeepsLinesInOrderWithTheirHighlight) {
  Protocol protocol;
  protocol.Add("erste");
  protocol.AddHighlighted("rot");
  // An empty string still counts as a line of its own.
  protocol.Add("");
  protocol.Add("Maßstab");
  ASSERT_EQ(protocol.Count(), 4u);
  const std::pair<std::string, bool> expected[] = {
      {"erste", false}, {"rot", true}, {"", false}, {"Maßstab", false}};
  for (std::size_t i = 0; i < protocol.Count(); ++i) {
    EXPECT_EQ(protocol.Line(i), expected[i].first);
    EXPECT_EQ(protocol.Highlighted(i), expected[i].second);
  }

  // After Clear, indices start again at 0.
  protocol.Clear();
  EXPECT_EQ(protocol.Count(), 0u);
  protocol.Add("neu");
  EXPECT_EQ(protocol.Line(0), "neu");
  EXPECT_FALSE(protocol.Highlighted(0));
}

TEST_F(ProtocolTest, TakesAnyNumberOfLines) {
  Protocol protocol;
  const auto line = [](std::size_t i) {
    return "Punkt " + std::to_string(i) + "        12     5432.100     1234.567      100.000";
  };
  constexpr std::size_t kLines = 100'000;
  for (std::size_t i = 0; i < kLines; ++i) protocol.Add(line(i));
  ASSERT_EQ(protocol.Count(), kLines);
  // Every line is still intact after the protocol has grown many times.
  std::size_t intact = 0;
  for (std::size_t i = 0; i < kLines; ++i) intact += protocol.Line(i) == line(i);
  EXPECT_EQ(intact, kLines);
}

TEST_F(ProtocolTest, ListenerHearsEachLineWithItsIndex) {
  Protocol protocol;
  std::vector<std::pair<std::size_t, std::string>> heard;
  // The listener reads the line back through Line(i), which only works if Add stores the line
  // before calling it.
  protocol.SetListener([&](std::size_t i) { heard.emplace_back(i, protocol.Line(i)); });
  protocol.Add("a");
  protocol.AddHighlighted("b");
  // Clear is not reported, and the next Add is heard as index 0.
  protocol.Clear();
  protocol.Add("d");
  const std::vector<std::pair<std::size_t, std::string>> expected = {{0, "a"}, {1, "b"}, {0, "d"}};
  EXPECT_EQ(heard, expected);
}

TEST_F(ProtocolTest, AListenerThatThrowsEndsTheAppendWithTheLineKept) {
  // A window ends a long run this way between two lines.
  struct Stop {};
  Protocol protocol;
  protocol.SetListener([](std::size_t i) {
    if (i == 1) throw Stop();
  });
  protocol.Add("a");
  EXPECT_THROW(protocol.Add("b"), Stop);
  ASSERT_EQ(protocol.Count(), 2u);
  EXPECT_EQ(protocol.Line(1), "b");
}

// Volatile operands stop the compiler from folding the divisions, so each flag is raised at run
// time.
volatile double gZero = 0.0;
volatile double gOne = 1.0;

TEST_F(ProtocolTest, AppendReportsAPendingFloatingPointError) {
  struct Row {
    std::string name;
    void (*fault)();
    std::string text;
  };
  const Row rows[] = {
      {"0/0", [] { volatile double r = gZero / gZero; (void)r; }, "Ungültige Gleitkommaoperation"},
      {"1/0", [] { volatile double r = gOne / gZero; (void)r; }, "Gleitkommadivision durch Null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Protocol protocol;
    protocol.Add("vorher");
    std::size_t heard = 0;
    protocol.SetListener([&](std::size_t) { ++heard; });
    // The flag is raised just before Add, which must report it.
    row.fault();
    EXPECT_EQ(ErrorText([&] { protocol.Add("Wert"); }), row.text);
    // The faulting line is dropped and the listener is never told of it.
    EXPECT_EQ(protocol.Count(), 1u);
    EXPECT_EQ(heard, 0u);
    protocol.AddHighlighted("danach");  // the flags were cleared by the report
    EXPECT_EQ(protocol.Count(), 2u);
  }
}

}  // namespace
}  // namespace orthavion
