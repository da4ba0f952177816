/*
 * Fills a sortable table with one row per control point of an adjustment result. Cell subclasses
 * override operator< so that a sort compares numbers, magnitudes, natural point numbers or check
 * states rather than text. ShowPoints turns sorting off while it rebuilds the rows, then back on.
 * Each row's check-box cell keeps the point's index in the result, so UncheckedPoints and
 * SelectedPoints map rows back to indices however the user has sorted. WeightedColumns chooses the
 * extra columns per result, appended after kColumns and filled by ShowWeighted. CopiedText builds
 * tab-separated text that Copy and the Ctrl+C handler put on the clipboard.
 */
#include "ui/pointtable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "report/reporttexts.h"
#include "statistics/statisticstexts.h"
#include "text/numformat.h"
#include "ui/naturalorder.h"
#include "ui/qttext.h"
#include "ui/uitexts.h"

namespace texts = orthavion::texts;
using orthavion::ToQString;

namespace {

// A redundancy number below this leaves a point weakly controlled: a gross
// error in it barely shows in its residual.
constexpr double kWeakRedundancy = 0.1;
// Ground of a redundancy cell whose value lies below kWeakRedundancy.
const QColor kWeakRedundancyGround(255, 214, 140);

/// How a number column sorts: by value, or by magnitude (test values, whose
/// sign says nothing about their size).
enum class SortBy { Value, Magnitude };

/// A table cell that sorts by its number, not by its text; a cell without a
/// number ("-") sorts before every number.
class NumberItem : public QTableWidgetItem {
public:
  // The key is the absolute value only for Magnitude, so a test value of -3.2 reads "-3.20" but
  // sorts as 3.2, after 2.5; without a value the cell shows kNoTestValue and has no key.
  NumberItem(const std::optional<double>& value, std::string_view format,
             SortBy sortBy = SortBy::Value)
      : key_(value && sortBy == SortBy::Magnitude ? std::optional(std::fabs(*value)) : value) {
    setText(value ? ToQString(orthavion::FormatWith('.', format, {*value})) : ToQString(texts::kNoTestValue));
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Only two NumberItems compare by key, anything else by text; an empty key sorts before any
  // number, and two empty keys are equal because both directions return false.
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* o = dynamic_cast<const NumberItem*>(&other);
    if (!o) return QTableWidgetItem::operator<(other);
    if (!key_ || !o->key_) return !key_ && o->key_;
    return *key_ < *o->key_;
  }

private:
  // The value sorted by, which may differ in sign from the number shown.
  std::optional<double> key_;
};

/// The point number's cell: sorts naturally ("P2" before "P10").
class IdItem : public QTableWidgetItem {
public:
  // The raw string is kept for NaturallyBefore, since the cell's text is a converted QString.
  explicit IdItem(const std::string& id) : QTableWidgetItem(QString::fromStdString(id)), id_(id) {}
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* o = dynamic_cast<const IdItem*>(&other);
    if (!o) return QTableWidgetItem::operator<(other);
    return orthavion::NaturallyBefore(id_, o->id_);
  }

private:
  std::string id_;
};

/// The check-box cell of "verwenden": sorts unchecked before checked; the
/// point's index in the result is kept in it.
class UseItem : public QTableWidgetItem {
public:
  // The cell has no text, only a check box the user can toggle; the index is the row at fill time,
  // which equals the point's index because ShowPoints fills rows in result order with sorting off.
  UseItem(bool used, int index) {
    setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setCheckState(used ? Qt::Checked : Qt::Unchecked);
    setData(Qt::UserRole, index);
  }
  // Compares the check state of any item, and Qt::Unchecked is below Qt::Checked.
  bool operator<(const QTableWidgetItem& other) const override {
    return checkState() < other.checkState();
  }
};

// The residual's Euclidean length, the vS column: (0.003, 0.004, 0) gives 0.005.
double Length(const orthavion::Vec3& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The figure of the three coordinates the table's one column shows: the
// smallest redundancy number, the test value largest in magnitude (with its
// sign), the largest MDB; nothing when no coordinate has one.
std::optional<double> Smallest(const orthavion::Vec3& r) { return std::min({r[0], r[1], r[2]}); }
// Returns the present value that before ranks first, keeping the earlier one on a tie; all three
// empty gives an empty result. LargestMagnitude over {1.5, none, -2.7} gives -2.7 with its sign.
template <typename Before>
std::optional<double> First(const std::array<std::optional<double>, 3>& values, Before before) {
  std::optional<double> first;
  for (const std::optional<double>& v : values)
    if (v && (!first || before(*v, *first))) first = v;
  return first;
}
std::optional<double> LargestMagnitude(const std::array<std::optional<double>, 3>& values) {
  return First(values, [](double a, double b) { return std::fabs(a) > std::fabs(b); });
}
std::optional<double> Largest(const std::array<std::optional<double>, 3>& values) {
  return First(values, [](double a, double b) { return a > b; });
}

/// The weighted columns a result has, in order.
std::vector<TPointTable::Weighted> WeightedColumns(const orthavion::AdjustmentResult& result) {
  using W = TPointTable::Weighted;
  // An unweighted result adds no columns.
  if (!result.weighted) return {};
  // Observed start coordinates add SigmaStart before SigmaTarget and StartVs, StartTest after it;
  // with a robust estimate as well the order is SigmaStart, SigmaTarget, StartVs, StartTest,
  // RobustWeight, and with neither only SigmaTarget remains.
  const bool start = result.weighted->startObserved;
  std::vector<W> columns;
  if (start) columns.push_back(W::SigmaStart);
  columns.push_back(W::SigmaTarget);
  if (start) {
    columns.push_back(W::StartVs);
    columns.push_back(W::StartTest);
  }
  if (result.weighted->robust) columns.push_back(W::RobustWeight);
  return columns;
}

/// The title and tooltip of a weighted column.
std::pair<std::string_view, std::string_view> TitleOf(TPointTable::Weighted w) {
  using W = TPointTable::Weighted;
  switch (w) {
    case W::SigmaStart: return {texts::kAnalysisSigmaStart, texts::kAnalysisSigmaHint};
    case W::SigmaTarget: return {texts::kAnalysisSigmaTarget, texts::kAnalysisSigmaHint};
    case W::StartVs: return {texts::kAnalysisStartVs, texts::kAnalysisStartVsHint};
    case W::StartTest: return {texts::kAnalysisStartTest, texts::kAnalysisStartTestHint};
    case W::RobustWeight: return {texts::kAnalysisRobustWeight, texts::kAnalysisRobustWeightHint};
  }
  return {};
}

/// A cell of the largest of three a-priori σ, all three in its tooltip.
QTableWidgetItem* SigmaItem(const orthavion::Vec3& sigma) {
  // Shows and sorts by the largest of the three σ, so the point's worst-accuracy axis decides its
  // place.
  auto* item = new NumberItem(std::max({sigma[0], sigma[1], sigma[2]}), "%.4f");
  item->setToolTip(ToQString(orthavion::FormatWith('.', "sX %.4f  sY %.4f  sZ %.4f m",
                                                   {sigma[0], sigma[1], sigma[2]})));
  return item;
}

}  // namespace

// The table starts with only the kColumns fixed columns, titled in the order of Column.
TPointTable::TPointTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  const QStringList titles = {ToQString(texts::kAnalysisUse), ToQString(texts::kReportPointNumber),
                              ToQString(texts::kTitleVx), ToQString(texts::kTitleVy),
                              ToQString(texts::kTitleVz), ToQString(texts::kTitleVs),
                              ToQString(texts::kAnalysisRedundancy),
                              ToQString(texts::kReportTestValue), ToQString(texts::kAnalysisMdb)};
  setHorizontalHeaderLabels(titles);
  horizontalHeaderItem(kR)->setToolTip(ToQString(texts::kAnalysisRedundancyHint));
  horizontalHeaderItem(kTest)->setToolTip(ToQString(texts::kAnalysisTestValueHint));
  horizontalHeaderItem(kMdb)->setToolTip(ToQString(texts::kAnalysisMdbHint));
  verticalHeader()->hide();
  // Rows are six pixels taller than a line of the font.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(true);
  // Unsorted until the user clicks a title: the points in the order of the
  // point files.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  setTabKeyNavigation(false);  // the tab key leaves the table

  // WidgetShortcut limits Ctrl+C to when the table has focus; adding the action to the widget lets
  // ActionsContextMenu list it as "Kopieren".
  CopyAction = new QAction(ToQString(texts::kAnalysisCopy), this);
  CopyAction->setShortcut(QKeySequence::Copy);
  CopyAction->setShortcutContext(Qt::WidgetShortcut);
  connect(CopyAction, &QAction::triggered, this, &TPointTable::Copy);
  addAction(CopyAction);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TPointTable::ShowPoints(const orthavion::AdjustmentResult& result) {
  // With sorting on, Qt may move a row as each cell is set, so later cells would land in another
  // point's row and the stored indices would no longer match the rows.
  setSortingEnabled(false);
  // Drops every cell but keeps the header items of the fixed columns.
  clearContents();
  weighted_ = WeightedColumns(result);
  // Removes or adds the weighted columns of the previous result so the count matches this one.
  setColumnCount(kColumns + static_cast<int>(weighted_.size()));
  for (std::size_t k = 0; k < weighted_.size(); ++k) {
    const auto [title, hint] = TitleOf(weighted_[k]);
    auto* header = new QTableWidgetItem(ToQString(title));
    header->setToolTip(ToQString(hint));
    setHorizontalHeaderItem(kColumns + static_cast<int>(k), header);
  }
  setRowCount(static_cast<int>(result.controlPoints.size()));
  for (int row = 0; row < rowCount(); ++row) {
    const orthavion::ControlPointResult& p = result.controlPoints[static_cast<std::size_t>(row)];
    std::optional<double> none;
    setItem(row, kUse, new UseItem(p.used, row));
    setItem(row, kId, new IdItem(p.id));
    for (int i = 0; i < 3; ++i)
      setItem(row, kVx + i, new NumberItem(p.residual[static_cast<std::size_t>(i)], "%.4f"));
    setItem(row, kVs, new NumberItem(Length(p.residual), "%.4f"));
    // Only a used point shows a redundancy number; a check point's cell stays empty.
    const std::optional<double> r = p.used ? Smallest(p.redundancy) : none;
    setItem(row, kR, new NumberItem(r, "%.3f"));
    // For example, 0.05 is marked and 0.1 is not.
    if (r && *r < kWeakRedundancy) {
      item(row, kR)->setBackground(kWeakRedundancyGround);
      item(row, kR)->setToolTip(ToQString(texts::kAnalysisWeakRedundancyHint));
    }
    setItem(row, kTest, new NumberItem(LargestMagnitude(p.testValue), "%.2f", SortBy::Magnitude));
    setItem(row, kMdb, new NumberItem(Largest(p.mdb), "%.4f"));
    // Every cell of the row exists once this returns, so the red loop below finds no null item.
    ShowWeighted(row, p);
    if (p.flagged)
      for (int c = 0; c < columnCount(); ++c) item(row, c)->setForeground(Qt::red);
  }
  // Sorts again by the column the user last chose; before any click the indicator is -1 and rows
  // keep the result's order.
  setSortingEnabled(true);
  resizeColumnsToContents();
}

// Sets a cell in every weighted column of the row, an empty NumberItem for an unused point so that
// it sorts before all numbers.
void TPointTable::ShowWeighted(int row, const orthavion::ControlPointResult& p) {
  const std::optional<double> none;
  for (std::size_t k = 0; k < weighted_.size(); ++k) {
    const int column = kColumns + static_cast<int>(k);
    if (!p.used) {  // a check point has no weights
      setItem(row, column, new NumberItem(none, ""));
      continue;
    }
    switch (weighted_[k]) {
      case Weighted::SigmaStart: setItem(row, column, SigmaItem(p.sigmaStart)); break;
      case Weighted::SigmaTarget: setItem(row, column, SigmaItem(p.sigmaTarget)); break;
      case Weighted::StartVs:
        setItem(row, column, new NumberItem(Length(p.startResidual), "%.4f"));
        break;
      case Weighted::StartTest:
        setItem(row, column,
                new NumberItem(LargestMagnitude(p.startTestValue), "%.2f", SortBy::Magnitude));
        break;
      case Weighted::RobustWeight:
        setItem(row, column, new NumberItem(p.robustWeight, "%.3f"));
        break;
    }
  }
}

// Position in weighted_ offset by kColumns; with weighted_ {SigmaTarget, RobustWeight},
// RobustWeight gives column 10.
int TPointTable::ColumnOf(Weighted w) const {
  const auto at = std::find(weighted_.begin(), weighted_.end(), w);
  return at == weighted_.end() ? -1 : kColumns + static_cast<int>(at - weighted_.begin());
}

// Reads the index stored in the use cell, since after a sort the row number says nothing about the
// point.
std::size_t TPointTable::PointOf(int row) const {
  return static_cast<std::size_t>(item(row, kUse)->data(Qt::UserRole).toInt());
}

std::vector<std::size_t> TPointTable::UncheckedPoints() const {
  std::vector<std::size_t> unchecked;
  for (int row = 0; row < rowCount(); ++row)
    if (item(row, kUse)->checkState() != Qt::Checked) unchecked.push_back(PointOf(row));
  // Rows follow the current sort, so the indices are sorted to give ascending order.
  std::sort(unchecked.begin(), unchecked.end());
  return unchecked;
}

std::vector<std::size_t> TPointTable::SelectedPoints() const {
  std::vector<std::size_t> points;
  // selectedItems has one entry per cell, so a row with several selected cells appears several
  // times until std::unique below.
  for (const QTableWidgetItem* it : selectedItems()) points.push_back(PointOf(it->row()));
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

int TPointTable::WidthOfColumns(int columns) const {
  // Both frame edges and a vertical scroll bar's width are added even when no scroll bar shows, so
  // the columns never get squeezed by one.
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  // columns is clamped to the columns that exist.
  for (int c = 0; c < std::min(columns, columnCount()); ++c)
    width += horizontalHeader()->sectionSize(c);
  return width;
}

QSize TPointTable::sizeHint() const {
  // Only the width is computed; the height is the base class's.
  return {WidthOfColumns(columnCount()), QTableWidget::sizeHint().height()};
}

int TPointTable::OwnColumnsWidth() const { return WidthOfColumns(kColumns); }

QString TPointTable::CopiedText() const {
  // The cells in the order shown, the check box as "ja"/"nein".
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* it = item(row, column);
    if (!it) return QString();
    if (column == kUse)
      return ToQString(it->checkState() == Qt::Checked ? texts::kAnalysisUsedYes
                                                       : texts::kAnalysisUsedNo);
    return it->text();
  };
  // The rows and columns that hold a selected cell, or all of them; the
  // unselected cells among them stay empty, so the columns keep their
  // places under their titles.
  const QList<QTableWidgetItem*> selected = selectedItems();
  // With nothing selected every row and column is copied, and the loop over the selection below
  // adds nothing.
  const bool all = selected.isEmpty();
  QList<int> rows, columns;
  for (int r = 0; all && r < rowCount(); ++r) rows << r;
  for (int c = 0; all && c < columnCount(); ++c) columns << c;
  for (const QTableWidgetItem* it : selected) {
    if (!rows.contains(it->row())) rows << it->row();
    if (!columns.contains(it->column())) columns << it->column();
  }
  // Rows and columns are view positions, so sorting them gives the order shown on screen, not the
  // result's order.
  std::sort(rows.begin(), rows.end());
  std::sort(columns.begin(), columns.end());
  QStringList titles;
  for (int c : columns) titles << horizontalHeaderItem(c)->text();
  QString text = titles.join('\t') + '\n';
  for (int r : rows) {
    QStringList cells;
    for (int c : columns)
      cells << (all || (item(r, c) && item(r, c)->isSelected()) ? cell(r, c) : QString());
    text += cells.join('\t') + '\n';
  }
  return text;
}

void TPointTable::Copy() { QApplication::clipboard()->setText(CopiedText()); }

void TPointTable::keyPressEvent(QKeyEvent* event) {
  // The key is handled here and not passed to QTableWidget, so the table's own handling of the
  // copy key does not run in place of Copy.
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}
