#include "protocol/printlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/fpcheck.h"

namespace orthavion {
namespace {

// A4 at 600 dots per inch.
constexpr int kWidth = 4960;
constexpr int kHeight = 7016;

/// Records the layout's calls: the operations in order, and every text
/// drawn with the page it is on, its font size and colour. It measures a
/// fixed-pitch font: every byte of a text 0.6 of the font size wide and
/// every line 1.25 of it high, at `dpi` dots per inch.
class RecordingSurface final : public DrawingSurface {
public:
  struct Drawn {
    int page;
    int x, y;
    std::string text;
    double points;
    TextColour colour;
  };

  explicit RecordingSurface(int width = kWidth, int height = kHeight, int dpi = 600)
      : width_(width), height_(height), dpi_(dpi) {}

  /// The width and the height of `text` at `points`, in dots.
  int Width(std::string_view text, double points) const {
    return static_cast<int>(std::lround(static_cast<double>(text.size()) * 0.6 * points * dpi_ / 72.0));
  }
  int Height(double points) const {
    return static_cast<int>(std::lround(1.25 * points * dpi_ / 72.0));
  }

  int PrintableWidth() const override { return width_; }
  int PrintableHeight() const override { return height_; }
  void BeginJob() override { calls.push_back("BeginJob"); }
  void SetTransparentTextBackground() override { calls.push_back("TransparentText"); }
  void SetProtocolFont(double points) override {
    calls.push_back("ProtocolFont");
    points_ = points;
  }
  int TextWidth(std::string_view text) override { return Width(text, points_); }
  int TextHeight(std::string_view) override { return Height(points_); }
  void SetTextColour(TextColour colour) override { colour_ = colour; }
  void DrawText(int x, int y, std::string_view text) override {
    calls.push_back("DrawText");
    drawn.push_back({page, x, y, std::string(text), points_, colour_});
  }
  void NewPage() override {
    calls.push_back("NewPage");
    ++page;
  }
  void SetBrushBlack() override { calls.push_back("BrushBlack"); }
  void FrameRect(const DeviceRect& rect) override {
    calls.push_back("FrameRect");
    frames.push_back(rect);
    framePages.push_back(page);
  }
  void EndJob() override { calls.push_back("EndJob"); }

  /// The texts drawn inside the frame, and those below it.
  std::vector<Drawn> Lines() const { return Select(true); }
  std::vector<Drawn> PageNumbers() const { return Select(false); }

  std::vector<std::string> calls;
  std::vector<Drawn> drawn;
  std::vector<DeviceRect> frames;
  std::vector<int> framePages;
  int page = 0;

private:
  std::vector<Drawn> Select(bool inside) const {
    std::vector<Drawn> selected;
    for (const Drawn& d : drawn)
      if ((d.y < height_ - 200) == inside) selected.push_back(d);
    return selected;
  }

  int width_, height_, dpi_;
  double points_ = 0.0;
  TextColour colour_ = TextColour::Black;
};

/// A protocol of `count` lines; every seventh line is empty, every fifth
/// highlighted.
Protocol Lines(int count) {
  ClearFpErrors();
  Protocol protocol;
  for (int i = 0; i < count; ++i) {
    const std::string line = i % 7 == 3 ? "" : "Zeile " + std::to_string(i + 1) + " Maßstab";
    if (i % 5 == 0)
      protocol.AddHighlighted(line);
    else
      protocol.Add(line);
  }
  return protocol;
}

struct LayoutCase {
  int lines;
  std::vector<int> linesPerPage;
};

TEST(PrintLayoutTest, SixtyOneLinesAPageAndTheFrameOnTheLastPageWithLines) {
  const LayoutCase cases[] = {
      {1, {1}},
      {60, {60}},
      {61, {61}},          // the page is full, and no page follows for the frame alone
      {62, {61, 1}},
      {65, {61, 4}},
      {66, {61, 5}},
      {122, {61, 61}},
      {130, {61, 61, 8}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE("lines: " + std::to_string(c.lines));
    const Protocol protocol = Lines(c.lines);
    RecordingSurface surface;
    PrintLayout(protocol, surface);

    // The job's frame: set-up first, the frame last, each exactly once.
    ASSERT_GE(surface.calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(surface.calls.begin(), surface.calls.begin() + 3),
              (std::vector<std::string>{"BeginJob", "TransparentText", "ProtocolFont"}));
    EXPECT_EQ(std::vector<std::string>(surface.calls.end() - 3, surface.calls.end()),
              (std::vector<std::string>{"BrushBlack", "FrameRect", "EndJob"}));
    ASSERT_EQ(surface.frames.size(), 1u);
    EXPECT_EQ(surface.frames[0], (DeviceRect{200, 200, kWidth - 200, kHeight - 200}));
    EXPECT_EQ(surface.framePages[0], static_cast<int>(c.linesPerPage.size()) - 1);

    // Every line in order, on its page at its place, at 10 points, where
    // these short lines fit, and red where it is highlighted.
    const std::vector<RecordingSurface::Drawn> lines = surface.Lines();
    const int lineHeight = surface.Height(kProtocolPointSize);
    ASSERT_EQ(lines.size(), protocol.Count());
    std::vector<int> perPage(static_cast<std::size_t>(surface.page) + 1, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const RecordingSurface::Drawn& d = lines[i];
      EXPECT_EQ(d.text, protocol.Line(i)) << "line " << i;
      EXPECT_EQ(d.x, 200) << "line " << i;
      EXPECT_EQ(d.y, 200 + perPage[static_cast<std::size_t>(d.page)]++ * lineHeight)
          << "line " << i;
      EXPECT_EQ(d.points, kProtocolPointSize) << "line " << i;
      EXPECT_EQ(d.colour, protocol.Highlighted(i) ? TextColour::Red : TextColour::Black)
          << "line " << i;
    }
    EXPECT_EQ(perPage, c.linesPerPage);

    // Every page's number once, in black, centred in the strip below the frame.
    const std::vector<RecordingSurface::Drawn> numbers = surface.PageNumbers();
    const int pages = static_cast<int>(c.linesPerPage.size());
    ASSERT_EQ(numbers.size(), c.linesPerPage.size());
    for (int p = 0; p < pages; ++p) {
      const RecordingSurface::Drawn& d = numbers[static_cast<std::size_t>(p)];
      const std::string text =
          "Seite " + std::to_string(p + 1) + " von " + std::to_string(pages);
      EXPECT_EQ(d.page, p);
      EXPECT_EQ(d.text, text);
      EXPECT_EQ(d.colour, TextColour::Black);
      EXPECT_EQ(d.x, (kWidth - surface.Width(text, d.points)) / 2);
      EXPECT_EQ(d.y, kHeight - 200 + (200 - lineHeight) / 2);
    }
  }
}

TEST(PrintLayoutTest, PageBreakPositions) {
  const Protocol protocol = Lines(62);
  RecordingSurface surface;
  PrintLayout(protocol, surface);
  const std::vector<RecordingSurface::Drawn> lines = surface.Lines();
  const int lineHeight = surface.Height(kProtocolPointSize);
  ASSERT_EQ(lines.size(), 62u);
  // The 61st line is the last of the first page, the 62nd the first of the next.
  EXPECT_EQ(lines[60].page, 0);
  EXPECT_EQ(lines[60].y, 200 + 60 * lineHeight);
  EXPECT_EQ(lines[61].page, 1);
  EXPECT_EQ(lines[61].y, 200);
}

/// A protocol of `count` lines of up to `widest` bytes, the longest one in
/// the middle; every fifth line highlighted.
Protocol LinesUpTo(int count, int widest) {
  ClearFpErrors();
  Protocol protocol;
  for (int i = 0; i < count; ++i) {
    const std::string line(static_cast<std::size_t>(i == count / 2 ? widest : widest * 3 / 4),
                           'x');
    if (i % 5 == 0)
      protocol.AddHighlighted(line);
    else
      protocol.Add(line);
  }
  return protocol;
}

TEST(PrintLayoutTest, FontAsLargeAsFitsUpToTenPoints) {
  const struct {
    const char* paper;
    int width, height, dpi;
    int lines, widest;
  } cases[] = {
      {"A4 hoch, kurze Zeilen", 4960, 7016, 600, 61, 20},         // 10 points fit
      {"A4 hoch, Protokollbreite", 4960, 7016, 600, 61, 113},     // the width limits
      {"A4 quer, kurze Zeilen", 7016, 4960, 600, 61, 20},         // the height limits
      {"A4 quer, Protokollbreite", 7016, 4960, 600, 122, 113},    // the height limits
      {"Letter hoch, Protokollbreite", 5100, 6600, 600, 62, 113},  // the width limits
      {"Letter quer, Protokollbreite", 6600, 5100, 600, 62, 113},  // the height limits
      {"A4 hoch, 1200 dpi", 9921, 14031, 1200, 61, 20},           // the strip limits the number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    const Protocol protocol = LinesUpTo(c.lines, c.widest);
    RecordingSurface surface(c.width, c.height, c.dpi);
    PrintLayout(protocol, surface);
    ASSERT_FALSE(surface.drawn.empty());

    // One size for all lines, at most 10 points and no more than a few
    // hundredths below the largest at which the widest line and 61 lines
    // fit; the page numbers in that size or, where the strip below the frame
    // needs it, a smaller one.
    const std::vector<RecordingSurface::Drawn> lines = surface.Lines();
    const std::vector<RecordingSurface::Drawn> numbers = surface.PageNumbers();
    ASSERT_EQ(lines.size(), protocol.Count());
    ASSERT_FALSE(numbers.empty());
    const double points = lines[0].points;
    const double numberPoints = numbers[0].points;
    const double dot = c.dpi / 72.0;
    const double largest =
        std::min({kProtocolPointSize, (c.width - 401) / (c.widest * 0.6 * dot),
                  (c.height - 401) / (kLinesPerPage * 1.25 * dot)});
    EXPECT_LE(points, kProtocolPointSize);
    EXPECT_GE(points, 0.95 * largest);
    if (largest == kProtocolPointSize) {
      EXPECT_EQ(points, kProtocolPointSize);
    }
    const double largestNumber = std::min(points, 200 / (1.25 * dot));
    EXPECT_LE(numberPoints, points);
    EXPECT_GE(numberPoints, 0.95 * largestNumber);
    if (largestNumber == points) {
      EXPECT_EQ(numberPoints, points);
    }
    for (const RecordingSurface::Drawn& d : lines) EXPECT_EQ(d.points, points);
    for (const RecordingSurface::Drawn& d : numbers) EXPECT_EQ(d.points, numberPoints);

    // The lines end inside the frame, before its right and bottom lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const RecordingSurface::Drawn& d = lines[i];
      EXPECT_LE(d.x + surface.Width(d.text, points), c.width - 201) << "line " << i;
      EXPECT_LE(d.y + surface.Height(points), c.height - 201) << "line " << i;
      EXPECT_EQ(d.colour, protocol.Highlighted(i) ? TextColour::Red : TextColour::Black)
          << "line " << i;
    }
    // The page numbers lie in the strip below the frame.
    for (const RecordingSurface::Drawn& d : numbers) {
      EXPECT_GE(d.y, c.height - 200) << d.text;
      EXPECT_LE(d.y + surface.Height(numberPoints), c.height) << d.text;
      EXPECT_GE(d.x, 0) << d.text;
      EXPECT_LE(d.x + surface.Width(d.text, numberPoints), c.width) << d.text;
    }
  }
}

TEST(PrintLayoutTest, LineTooWideEvenAtTheSmallestSize) {
  const Protocol protocol = LinesUpTo(3, 4000);
  RecordingSurface surface;
  PrintLayout(protocol, surface);
  ASSERT_EQ(surface.Lines().size(), 3u);
  for (const RecordingSurface::Drawn& d : surface.drawn) EXPECT_EQ(d.points, kSmallestPointSize);
}

TEST(PrintLayoutTest, EmptyProtocolPrintsNothing) {
  const Protocol protocol;
  RecordingSurface surface;
  PrintLayout(protocol, surface);
  EXPECT_TRUE(surface.calls.empty());
}

}  // namespace
}  // namespace orthavion
