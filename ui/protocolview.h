#pragma once
// The main window's view of the protocol.

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <cstddef>

namespace orthavion {
class Protocol;
}

/// Shows a protocol of any size, read-only, without wrapping: only the lines
/// in sight are laid out and drawn, so a protocol of millions of lines is
/// shown at once and scrolls smoothly. Highlighted lines are drawn in red.
/// Text is selected with the mouse (Shift extends) or with Ctrl+A and
/// copied with Ctrl+C or the context menu.
class TProtocolView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TProtocolView(QWidget* parent = nullptr);

  /// Shows `protocol` from its first line, or nothing for null. The view
  /// reads the protocol whenever it draws: it must outlive its showing and
  /// change only through `Show` again (a new or refilled protocol).
  void Show(const orthavion::Protocol* protocol);

  std::size_t LineCount() const;
  /// Line `i` as shown.
  QString LineText(std::size_t i) const;
  /// The colour line `i` is drawn in.
  QColor LineColor(std::size_t i) const;
  /// Every line, joined by line breaks.
  QString PlainText() const;
  /// The selected text, lines joined by line breaks; empty without a
  /// selection.
  QString SelectedText() const;
  /// The first line in sight.
  std::size_t FirstVisibleLine() const;

public slots:
  void SelectAll();
  /// Puts the selected text on the clipboard.
  void Copy() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  /// A place in the text: a line and a character offset within it.
  struct Place {
    std::size_t line = 0;
    qsizetype column = 0;
    auto operator<=>(const Place&) const = default;
  };
  /// The place under the view point `point`.
  Place PlaceAt(const QPoint& point) const;
  /// Sets the scroll bars' ranges from the protocol and the view's size.
  void UpdateScrollBars();
  int LineHeight() const;
  int VisibleLines() const;
  bool HasSelection() const { return anchor_ != cursor_; }

  const orthavion::Protocol* protocol_ = nullptr;
  qsizetype widestLine_ = 0;  // characters of the longest line
  Place anchor_, cursor_;     // the selection lies between them
};
