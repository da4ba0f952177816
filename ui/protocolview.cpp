/*
 * A scrollable, read-only view of a Protocol's lines that paints only the lines in view and lets
 * the user select a span of characters by mouse, shift-click or select-all, then copy it. The
 * vertical scroll bar counts lines, and its value is the first line shown; the horizontal one
 * counts pixels. Show resets selection and scrolling and measures the widest line for the
 * horizontal range. The selection runs between anchor_ and cursor_ in either order, and painting
 * and copying both order them first. The view keeps the protocol pointer and reads lines on every
 * paint, so the protocol must stay valid while shown.
 */
#include "ui/protocolview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "protocol/protocol.h"
#include "text/codepage.h"
#include "ui/qttext.h"
#include "ui/uitexts.h"

namespace {

constexpr int kMargin = 4;  // pixels between the frame and the text
// A longer line (a hostile point number of megabytes) is shown cut here;
// copying takes it whole.
constexpr qsizetype kShownCharacters = 10'000;

// Takes an explicit length, so the view needs no terminating null byte.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// StrongFocus lets the view take keys for scrolling and copying; a vertical step is one line
// because the scroll value counts lines, a horizontal step eight pixels.
TProtocolView::TProtocolView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  horizontalScrollBar()->setSingleStep(8);
  verticalScrollBar()->setSingleStep(1);
}

// A null protocol shows nothing, since LineCount is then 0.
void TProtocolView::Show(const orthavion::Protocol* protocol) {
  protocol_ = protocol;
  widestLine_ = 0;
  // The widest line is counted in characters and capped at kShownCharacters, matching what
  // LineText shows.
  for (std::size_t i = 0; i < LineCount(); ++i)
    widestLine_ = std::max(widestLine_, static_cast<qsizetype>(std::min<std::size_t>(
                                            orthavion::Utf8Length(protocol_->Line(i)),
                                            kShownCharacters)));
  // A selection from the old protocol could point past the new lines, so both ends go back to the
  // start.
  anchor_ = cursor_ = Place();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
}

std::size_t TProtocolView::LineCount() const { return protocol_ ? protocol_->Count() : 0; }

QString TProtocolView::LineText(std::size_t i) const {
  // At most four bytes a character.
  const std::string_view line = protocol_->Line(i).substr(0, 4 * kShownCharacters);
  return FromUtf8(line).left(kShownCharacters);
}

QColor TProtocolView::LineColor(std::size_t i) const {
  return protocol_->Highlighted(i) ? QColor(Qt::red) : palette().color(QPalette::Text);
}

QString TProtocolView::PlainText() const {
  QStringList lines;
  for (std::size_t i = 0; i < LineCount(); ++i) lines << FromUtf8(protocol_->Line(i));
  return lines.join('\n');
}

// Columns index the whole decoded line, so a selection reaching past the cut copies text the view
// does not show.
QString TProtocolView::SelectedText() const {
  if (!HasSelection()) return QString();
  const Place from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
  QStringList lines;
  for (std::size_t i = from.line; i <= to.line && i < LineCount(); ++i) {
    const QString line = FromUtf8(protocol_->Line(i));
    const qsizetype begin = i == from.line ? from.column : 0;
    const qsizetype end = i == to.line ? to.column : line.size();
    lines << line.mid(begin, end - begin);
  }
  return lines.join('\n');
}

std::size_t TProtocolView::FirstVisibleLine() const {
  return static_cast<std::size_t>(verticalScrollBar()->value());
}

void TProtocolView::SelectAll() {
  anchor_ = Place();
  // The end of the last line is its length in UTF-16 units, the same units that PlaceAt and
  // SelectedText use.
  cursor_ = LineCount() == 0 ? Place()
                             : Place{LineCount() - 1, FromUtf8(protocol_->Line(LineCount() - 1)).size()};
  viewport()->update();
}

void TProtocolView::Copy() const {
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

// Kept at least 1, since VisibleLines and PlaceAt divide by it.
int TProtocolView::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TProtocolView::VisibleLines() const {
  return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

void TProtocolView::UpdateScrollBars() {
  const int visible = VisibleLines();
  const std::size_t count = LineCount();
  // The last line can scroll only to the bottom edge: 100 lines with 30 visible give the range 0
  // to 70; the clamp keeps a huge count within the scroll bar's int.
  const int maxLine = count > static_cast<std::size_t>(visible)
                          ? static_cast<int>(std::min<std::size_t>(count - visible, INT32_MAX))
                          : 0;
  verticalScrollBar()->setRange(0, maxLine);
  verticalScrollBar()->setPageStep(visible);
  // The width is estimated as the widest line's characters times the advance of "0", plus both
  // margins.
  const int width = static_cast<int>(widestLine_) * fontMetrics().horizontalAdvance(QLatin1Char('0')) +
                    2 * kMargin;
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

TProtocolView::Place TProtocolView::PlaceAt(const QPoint& point) const {
  if (LineCount() == 0) return {};
  const int row = std::max(0, point.y() - kMargin) / LineHeight();
  // A point below the last line selects in the last line.
  const std::size_t line = std::min(FirstVisibleLine() + static_cast<std::size_t>(row), LineCount() - 1);
  const QString text = LineText(line);
  const QFontMetrics metrics = fontMetrics();
  int x = kMargin - horizontalScrollBar()->value();
  for (qsizetype k = 0; k < text.size(); ++k) {
    const int w = metrics.horizontalAdvance(text[k]);
    // A point left of a character's middle lands before it: with characters 8 px wide starting at
    // x 4, x 9 falls in the second character's left half and gives column 1.
    if (point.x() < x + w / 2) return {line, k};
    x += w;
  }
  return {line, text.size()};
}

void TProtocolView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QFontMetrics metrics = fontMetrics();
  const int height = LineHeight();
  const int left = kMargin - horizontalScrollBar()->value();
  const Place from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
  int y = kMargin;
  for (std::size_t i = FirstVisibleLine(); i < LineCount() && y < viewport()->height(); ++i, y += height) {
    const QString text = LineText(i);
    if (HasSelection() && i >= from.line && i <= to.line) {
      // Columns are clamped to the shown text, since the selection may extend into the part cut
      // from view.
      const qsizetype begin = i == from.line ? std::min(from.column, text.size()) : 0;
      const qsizetype end = i == to.line ? std::min(to.column, text.size()) : text.size();
      const int x0 = left + metrics.horizontalAdvance(text.left(begin));
      int x1 = left + metrics.horizontalAdvance(text.left(end));
      if (i != to.line) x1 += metrics.horizontalAdvance(QLatin1Char(' '));  // the line break
      painter.fillRect(QRect(x0, y, x1 - x0, height), palette().color(QPalette::Highlight).lighter(160));
    }
    painter.setPen(LineColor(i));
    // drawText places text by its baseline, so the ascent is added to the line's top.
    painter.drawText(left, y + metrics.ascent(), text);
  }
}

void TProtocolView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TProtocolView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A font change alters the line height and character width that the scroll ranges depend on.
  if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

void TProtocolView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  cursor_ = PlaceAt(event->position().toPoint());
  // With Shift held the anchor stays, so the click extends the existing selection.
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = cursor_;
  viewport()->update();
}

void TProtocolView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  // Dragging past the top or bottom edge scrolls on.
  if (point.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (point.y() > viewport()->height())
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  cursor_ = PlaceAt(point);
  viewport()->update();
}

void TProtocolView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) return Copy();
  if (event->matches(QKeySequence::SelectAll)) return SelectAll();
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Home always scrolls to the left edge, and with Ctrl also to the top; End without Ctrl does
    // nothing.
    case Qt::Key_Home:
      if (event->modifiers() & Qt::ControlModifier) v->setValue(v->minimum());
      h->setValue(h->minimum());
      break;
    case Qt::Key_End:
      if (event->modifiers() & Qt::ControlModifier) v->setValue(v->maximum());
      break;
    // Keys not handled here go to the base class.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
}

void TProtocolView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The shortcuts only label the entries; keyPressEvent handles the keys themselves.
  QAction* copy = menu.addAction(orthavion::ToQString(orthavion::texts::kCopy), this, &TProtocolView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  QAction* all = menu.addAction(orthavion::ToQString(orthavion::texts::kSelectAll), this,
                                &TProtocolView::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(LineCount() > 0);
  menu.exec(event->globalPos());
}
