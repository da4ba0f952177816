#pragma once
// The analysis window "Auswertung": a summary line, the residual plot, the
// table of the control points with a "verwenden" check box each (a row
// selected marks its point on the plot), the model, σ0 and the weighting
// (a-priori deviations, variance components, robust estimate) of a new
// calculation, data snooping, export and the printed report. It shows
// the result of the main window's last successful run and starts every
// calculation through the main window's command wrapper.

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/outputfiles.h"
#include "ui/commandstatus.h"
#include "statistics/adjustmentresult.h"
#include "statistics/adjustmentrun.h"
#include "ui/plotview.h"
#include "ui/pointtable.h"
#include "ui/weightingfields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

class TAnalysisWindow : public QWidget {
  Q_OBJECT
public:
  /// What the window asks of the main window: `run` runs a command through
  /// its wrapper (errors to the message box, controls disabled meanwhile,
  /// the status texts in the main window's status bar);
  /// `adjust`, called inside such a command, runs the adjustment with the
  /// options on the files of the result shown, saves the protocol and
  /// shows the new result.
  struct Commands {
    std::function<void(const std::function<void()>&, const orthavion::CommandStatus&)> run;
    std::function<void(const orthavion::AdjustmentOptions&)> adjust;
  };

  TAnalysisWindow(Commands commands, QWidget* parent = nullptr);

  static constexpr std::size_t kPointsShownAtOnce = 20'000;

  /// Shows `result` of a run at `runTime`: summary, plot, table (every used
  /// point checked, wide enough for every column), model and σ0 of that run.
  /// A survey of more than `kPointsShownAtOnce` control points is laid out
  /// when the window is next shown, not while it is hidden, so that the
  /// main window is free again as soon as its run is done.
  void ShowResult(const orthavion::AdjustmentResult& result, const std::string& runTime);
  /// Forgets the result shown (when the main window has none in force).
  void Clear();
  bool HasResult() const { return result_.has_value(); }
  const orthavion::AdjustmentResult& Result() const { return *result_; }

  /// The options of a new calculation from the controls: the model, the
  /// unchecked points (in point order) to exclude, the σ0 field (empty:
  /// none; a decimal point or comma), the weighting fields and `snooping`.
  /// Throws `Error` "Ungültiger Wert für sigma0: <text> (eine positive Zahl
  /// in Metern)" (or σ Start, σ Ziel), and for fields that do not go
  /// together the batch program's rule with the fields named
  /// (`OptionConflict`, e.g. "sigma0 und σ Ziel schließen einander aus").
  orthavion::AdjustmentOptions Options(bool snooping) const;

  // The modal steps, replaceable so that tests can answer them.
  /// A save dialog with `filter`, proposing the file `proposed` (a full
  /// name); the chosen name, or nothing on cancel.
  std::function<std::optional<QString>(const QString& filter, const QString& proposed)>
      chooseSaveFile;
  /// The print dialog on `printer`; true when the user confirmed.
  std::function<bool(QPrinter& printer)> setUpPrinter;

  // Controls.
  QLabel* SummaryLabel;
  TPlotView* PlotView;
  TPointTable* PointTable;
  QComboBox* ModelBox;
  QLineEdit* Sigma0Edit;
  TWeightingFields* Weighting;
  QPushButton *RecomputeButton, *SnoopingButton, *ExportButton, *PrintButton;
  QAction *ExportJsonAction, *ExportProjAction, *CopyProjAction, *ExportHtmlAction;
  QPrinter Printer{QPrinter::HighResolution};  // keeps the print dialog's choices

public slots:
  void RecomputeClick();
  void SnoopingClick();
  void ExportJsonClick();
  void ExportProjClick();
  void CopyProjClick();
  void ExportHtmlClick();
  void PrintClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  /// The status texts of "Neu berechnen" and "Datensnooping".
  static orthavion::CommandStatus RecomputeStatus();
  /// Saves `file(name)` under a name chosen in a dialog with `filter` that
  /// proposes `fileName` in the folder of the result's start file.
  void Export(const QString& filter, std::string_view fileName,
              const std::function<orthavion::OutputFile(const std::string&)>& file);
  /// Shows the model's identifier as the model box's tooltip.
  void ShowModelIdentifier();
  /// Widens the table at the plot's expense: to show its own columns
  /// whole, and a weighted result's columns as far as the table stays
  /// within `kTableShare` of the width; beyond that the table scrolls.
  void FitTable();
  /// Draws the residual plot of `result`.
  void ShowPlotOf(const orthavion::AdjustmentResult& result);
  /// Lays out `result_` but its plot: summary, table, model, σ0.
  void LayOutResult();

  /// The largest share of the splitter's width the table widens to.
  static constexpr double kTableShare = 0.6;

  QSplitter* splitter_;
  Commands commands_;
  std::optional<orthavion::AdjustmentResult> result_;
  std::string runTime_;
  bool laidOut_ = true;  // result_ is what the controls show
};
