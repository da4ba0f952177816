#pragma once
// The analysis window's table of the control points.

#include <QTableWidget>
#include <cstddef>
#include <vector>

#include "statistics/adjustmentresult.h"

/// The table of the control points of a result: a "verwenden" check box,
/// vX vY vZ vS, the smallest redundancy number, the test value largest in
/// magnitude and the largest MDB of each point; flagged points in red,
/// redundancy numbers below 0.1 on an amber ground with a tooltip saying
/// why; sortable by any column (point numbers naturally, test values by
/// magnitude), in the order of the point files until a column is sorted.
/// Ctrl+C and the context menu's "Kopieren" copy the selected cells, or the
/// whole table when nothing is selected, under their column titles as
/// tab-separated lines.
///
/// A weighted result adds columns after these, only those it has: the
/// largest a-priori σ of the start coordinates (where the start system is
/// observed) and of the target's, the start residual's length and its test
/// value largest in magnitude (start observed), and the robust weight
/// (a robust estimate).
class TPointTable : public QTableWidget {
  Q_OBJECT
public:
  /// Table columns.
  enum Column { kUse, kId, kVx, kVy, kVz, kVs, kR, kTest, kMdb, kColumns };
  /// The columns of a weighted result, after `kColumns`.
  enum class Weighted { SigmaStart, SigmaTarget, StartVs, StartTest, RobustWeight };

  explicit TPointTable(QWidget* parent = nullptr);
  /// Shows the control points of `result`, every used point checked.
  void ShowPoints(const orthavion::AdjustmentResult& result);
  /// The column of `w` for the result shown, or -1 when it has none.
  int ColumnOf(Weighted w) const;
  /// The points whose box is unchecked, as indices into the control points
  /// of the result shown, ascending whatever the sort.
  std::vector<std::size_t> UncheckedPoints() const;
  /// The control points of the rows that hold a selected cell, as indices
  /// into the control points of the result shown, ascending.
  std::vector<std::size_t> SelectedPoints() const;
  /// The text Ctrl+C puts on the clipboard.
  QString CopiedText() const;
  /// Puts `CopiedText()` on the clipboard.
  void Copy();
  /// The width that shows every column whole [px].
  QSize sizeHint() const override;
  /// The width that shows the columns up to `kColumns` whole, those of
  /// every result [px]; a weighted result's columns scroll into view.
  int OwnColumnsWidth() const;

  QAction* CopyAction;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  /// The index into the result's control points of the point in `row`.
  std::size_t PointOf(int row) const;
  /// The width that shows the first `columns` columns whole [px].
  int WidthOfColumns(int columns) const;
  /// Fills the weighted columns of `row` for the point `p`.
  void ShowWeighted(int row, const orthavion::ControlPointResult& p);

  std::vector<Weighted> weighted_;  // the weighted columns shown, in order
};
