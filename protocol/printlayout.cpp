#include "protocol/printlayout.h"

#include <algorithm>
#include <string>

#include "protocol/protocoltexts.h"

namespace orthavion {

namespace {

/// How far `need` device units must shrink to fit into `room`: 1 when they
/// fit, otherwise room / need (0 when there is no room at all).
double Shrink(int room, int need) {
  room = std::max(room, 0);
  return need <= room ? 1.0 : static_cast<double>(room) / need;
}

/// The size of the protocol font, in points, at which the text that
/// `shrinkNeeded()` measures in the font selected fits its room:
/// `shrinkNeeded()` answers 1 when it fits, otherwise how far it must
/// shrink. That is `largest` where the text fits at it, otherwise about the
/// largest size that fits (within a hundredth), and never below 1 point.
/// Leaves the font selected at one of the sizes tried.
template <typename ShrinkNeeded>
double FittingSize(double largest, DrawingSurface& surface, ShrinkNeeded shrinkNeeded) {
  double size = largest;
  for (;;) {
    surface.SetProtocolFont(size);
    const double shrink = shrinkNeeded();
    if (shrink >= 1.0 || size <= kSmallestPointSize) return size;
    // The measures grow about in proportion to the size; where their
    // rounding leaves the text a little too large, the next round takes at
    // least another hundredth off.
    size = std::max(kSmallestPointSize, size * std::min(shrink, 0.99));
  }
}

/// The protocol font's size: every line of `protocol` ends inside `frame`
/// and 61 lines end above its bottom line. The text begins on the frame's
/// left edge and must end before its right and bottom lines, which lie
/// inside the rectangle.
double LineSize(const Protocol& protocol, const DeviceRect& frame, DrawingSurface& surface) {
  return FittingSize(kProtocolPointSize, surface, [&] {
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < protocol.Count(); ++i) {
      width = std::max(width, surface.TextWidth(protocol.Line(i)));
      height = std::max(height, surface.TextHeight(protocol.Line(i)));
    }
    return std::min(Shrink(frame.right - 1 - frame.left, width),
                    Shrink(frame.bottom - 1 - frame.top, kLinesPerPage * height));
  });
}

/// The page number's size: that of the lines, or smaller where the number
/// `widest` would not fit into the strip below the frame.
double PageNumberSize(double lineSize, std::string_view widest, DrawingSurface& surface) {
  return FittingSize(lineSize, surface,
                     [&] { return Shrink(kPageMargin, surface.TextHeight(widest)); });
}

/// Draws "Seite page von pages" in black at `size` points, centred in the
/// strip below `frame`, on the current page.
void DrawPageNumber(int page, int pages, double size, const DeviceRect& frame,
                    DrawingSurface& surface) {
  const std::string text = texts::PageNumberText(page, pages);
  surface.SetProtocolFont(size);
  surface.SetTextColour(TextColour::Black);
  const int x = frame.left + (frame.right - frame.left - surface.TextWidth(text)) / 2;
  const int y = frame.bottom + (kPageMargin - surface.TextHeight(text)) / 2;
  surface.DrawText(x, y, text);
}

}  // namespace

void PrintLayout(const Protocol& protocol, DrawingSurface& surface) {
  if (protocol.Count() == 0) return;
  const DeviceRect frame{kPageMargin, kPageMargin, surface.PrintableWidth() - kPageMargin,
                         surface.PrintableHeight() - kPageMargin};
  const int pages = static_cast<int>((protocol.Count() - 1) / kLinesPerPage) + 1;
  surface.BeginJob();
  surface.SetTransparentTextBackground();
  const double lineSize = LineSize(protocol, frame, surface);
  const double numberSize = PageNumberSize(lineSize, texts::PageNumberText(pages, pages), surface);
  surface.SetProtocolFont(lineSize);
  int page = 1;
  int l = 0;  // lines already on the current page
  for (std::size_t i = 0; i < protocol.Count(); ++i) {
    if (l == kLinesPerPage) {
      // Only here, with a line still to come: a page never holds the frame alone.
      DrawPageNumber(page, pages, numberSize, frame, surface);
      surface.NewPage();
      surface.SetProtocolFont(lineSize);
      ++page;
      l = 0;
    }
    const std::string_view t = protocol.Line(i);
    const int h = surface.TextHeight(t);
    surface.SetTextColour(protocol.Highlighted(i) ? TextColour::Red : TextColour::Black);
    surface.DrawText(kPageMargin, kPageMargin + l * h, t);
    ++l;
  }
  DrawPageNumber(page, pages, numberSize, frame, surface);
  surface.SetBrushBlack();
  surface.FrameRect(frame);
  surface.EndJob();
}

}  // namespace orthavion
