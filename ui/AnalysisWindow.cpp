/*
 * Shows one adjustment result as a summary text, a plot beside a point table in a splitter, and
 * controls for the model, σ0 and weighting that start a new calculation through the commands the
 * window was given. `ShowResult` either lays a result out at once or, for a hidden window with
 * many points, only stores it and leaves `laidOut_` false so that `showEvent` draws it when the
 * window appears. `Clear` empties every part and drops the result. Recompute, snooping, export and
 * print all run through `commands_.run` with their status texts, and each of these actions does
 * nothing while no result is held.
 */
#include "ui/AnalysisWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "base/error.h"
#include "export/projexport.h"
#include "result/resultjson.h"
#include "report/htmlreport.h"
#include "report/resultplot.h"
#include "statistics/optionconflict.h"
#include "statistics/sigma0.h"
#include "ui/analysissummary.h"
#include "ui/qttext.h"
#include "ui/reportprinter.h"
#include "ui/uitexts.h"

namespace texts = orthavion::texts;
using orthavion::LocalName;
using orthavion::ToQString;

TAnalysisWindow::TAnalysisWindow(Commands commands, QWidget* parent)
    : QWidget(parent, Qt::Window), commands_(std::move(commands)) {
  setObjectName("AnalysisWindow");
  setWindowTitle(ToQString(texts::kAnalysisTitle));
  resize(1260, 760);

  SummaryLabel = new QLabel(this);
  SummaryLabel->setObjectName("SummaryLabel");
  SummaryLabel->setWordWrap(true);
  SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  PlotView = new TPlotView(this);
  PlotView->setObjectName("PlotView");
  PlotView->setToolTip(ToQString(texts::kAnalysisZoomHint));

  PointTable = new TPointTable(this);
  PointTable->setObjectName("PointTable");

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->addWidget(PlotView);
  splitter_->addWidget(PointTable);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);

  ModelBox = new QComboBox(this);
  ModelBox->setObjectName("ModelBox");
  // Each item carries the model's numeric value as its data, which `LayOutResult` finds with
  // `findData` and `Options` casts back; the model's name goes into the tool-tip role for
  // `ShowModelIdentifier`.
  for (orthavion::Model m : {orthavion::Model::Similarity7, orthavion::Model::Rigid6,
                             orthavion::Model::Horizontal5}) {
    ModelBox->addItem(ToQString(texts::ModelTitle(m)), static_cast<int>(m));
    ModelBox->setItemData(ModelBox->count() - 1, ToQString(orthavion::ModelName(m)),
                          Qt::ToolTipRole);
  }
  // Called once here because the index-change signal is not yet connected, so the box's tool-tip
  // matches the first item from the start.
  ShowModelIdentifier();
  auto* modelLabel = new QLabel(ToQString(texts::kAnalysisModel), this);
  modelLabel->setBuddy(ModelBox);

  Sigma0Edit = new QLineEdit(this);
  Sigma0Edit->setObjectName("Sigma0Edit");
  Sigma0Edit->setToolTip(ToQString(texts::kAnalysisSigma0Hint));
  Sigma0Edit->setMaximumWidth(100);
  auto* sigmaLabel = new QLabel(ToQString(texts::kAnalysisSigma0), this);
  sigmaLabel->setBuddy(Sigma0Edit);

  Weighting = new TWeightingFields(this);
  Weighting->setObjectName("Weighting");

  auto button = [this](const char* name, std::string_view text) {
    auto* b = new QPushButton(ToQString(text), this);
    b->setObjectName(name);
    return b;
  };
  RecomputeButton = button("RecomputeButton", texts::kAnalysisRecompute);
  SnoopingButton = button("SnoopingButton", texts::kAnalysisSnooping);
  ExportButton = button("ExportButton", texts::kAnalysisExport);
  PrintButton = button("PrintButton", texts::kAnalysisPrint);
  RecomputeButton->setDefault(true);

  auto* exportMenu = new QMenu(ExportButton);
  ExportJsonAction = exportMenu->addAction(ToQString(texts::kAnalysisExportJson));
  ExportProjAction = exportMenu->addAction(ToQString(texts::kAnalysisExportProj));
  CopyProjAction = exportMenu->addAction(ToQString(texts::kAnalysisCopyProj));
  ExportHtmlAction = exportMenu->addAction(ToQString(texts::kAnalysisExportHtml));
  ExportButton->setMenu(exportMenu);

  auto* controls = new QHBoxLayout;
  controls->addWidget(modelLabel);
  controls->addWidget(ModelBox);
  controls->addSpacing(12);
  controls->addWidget(sigmaLabel);
  controls->addWidget(Sigma0Edit);
  controls->addSpacing(12);
  controls->addWidget(RecomputeButton);
  controls->addWidget(SnoopingButton);
  controls->addStretch(1);
  controls->addWidget(ExportButton);
  controls->addWidget(PrintButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SummaryLabel);
  layout->addWidget(splitter_, 1);
  layout->addLayout(controls);
  layout->addWidget(Weighting);

  // The chain enters the weighting fields at `SigmaStartEdit` and leaves them at `RobustBox`; the
  // order between those two is the weighting widget's own.
  setTabOrder(PointTable, ModelBox);
  setTabOrder(ModelBox, Sigma0Edit);
  setTabOrder(Sigma0Edit, Weighting->SigmaStartEdit);
  setTabOrder(Weighting->RobustBox, RecomputeButton);
  setTabOrder(RecomputeButton, SnoopingButton);
  setTabOrder(SnoopingButton, ExportButton);
  setTabOrder(ExportButton, PrintButton);
  setTabOrder(PrintButton, PlotView);

  connect(ModelBox, &QComboBox::currentIndexChanged, this, &TAnalysisWindow::ShowModelIdentifier);
  connect(PointTable, &QTableWidget::itemSelectionChanged, this,
          [this] { PlotView->Mark(PointTable->SelectedPoints()); });
  connect(RecomputeButton, &QPushButton::clicked, this, &TAnalysisWindow::RecomputeClick);
  connect(SnoopingButton, &QPushButton::clicked, this, &TAnalysisWindow::SnoopingClick);
  connect(PrintButton, &QPushButton::clicked, this, &TAnalysisWindow::PrintClick);
  connect(ExportJsonAction, &QAction::triggered, this, &TAnalysisWindow::ExportJsonClick);
  connect(ExportProjAction, &QAction::triggered, this, &TAnalysisWindow::ExportProjClick);
  connect(CopyProjAction, &QAction::triggered, this, &TAnalysisWindow::CopyProjClick);
  connect(ExportHtmlAction, &QAction::triggered, this, &TAnalysisWindow::ExportHtmlClick);

  // An empty name, which the dialog returns when it is cancelled, becomes no name, and `Export`
  // then stops without running anything.
  chooseSaveFile = [this](const QString& filter,
                          const QString& proposed) -> std::optional<QString> {
    const QString name = QFileDialog::getSaveFileName(this, QString(), proposed, filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
  };
  setUpPrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
  };
}

void TAnalysisWindow::ShowResult(const orthavion::AdjustmentResult& result,
                                 const std::string& runTime) {
  // Only the result and its run time are kept, overwriting any earlier result without drawing it;
  // `laidOut_` false makes `showEvent` draw the plot and lay out the table later.
  if (!isVisible() && result.controlPoints.size() > kPointsShownAtOnce) {
    result_ = result;
    runTime_ = runTime;
    laidOut_ = false;
    return;
  }
  // The plot first: when it fails, the window still shows the result before.
  ShowPlotOf(result);
  // Assigned only after `ShowPlotOf` returned, so an exception from the plot leaves `result_`,
  // `runTime_` and `laidOut_` untouched.
  result_ = result;
  runTime_ = runTime;
  LayOutResult();
}

void TAnalysisWindow::ShowPlotOf(const orthavion::AdjustmentResult& result) {
  PlotView->ShowPlot(orthavion::ResultPlotSvg(result),
                     orthavion::PlotPositions(orthavion::PlotInputOf(result)));
}

// Requires `result_` to hold a value; the plot is drawn separately by `ShowPlotOf` before this is
// called.
void TAnalysisWindow::LayOutResult() {
  const orthavion::AdjustmentResult& result = *result_;
  SummaryLabel->setText(ToQString(orthavion::AnalysisSummary(result)));
  PointTable->ShowPoints(result);
  FitTable();
  // Selects the model the result was computed with, so a following recompute starts from it unless
  // the user changes it.
  ModelBox->setCurrentIndex(ModelBox->findData(static_cast<int>(result.transformation.model)));
  // A σ0 can only come from the field, which keeps it as typed; a result
  // without one (the plain run's) empties it. The weighting fields keep
  // what was typed: the next calculation starts from them.
  if (!result.sigma0) Sigma0Edit->clear();
  // The start file's name is stored as raw bytes; it is decoded with the local file-name encoding,
  // and its absolute folder becomes the weighting fields' survey folder.
  const QString start = QFile::decodeName(QByteArray::fromStdString(result.startFile));
  Weighting->SetSurveyFolder(QFileInfo(start).absolutePath());
  laidOut_ = true;
}

void TAnalysisWindow::Clear() {
  result_.reset();
  // True, so that a later `showEvent` does not try to lay out a result that no longer exists.
  laidOut_ = true;
  runTime_.clear();
  SummaryLabel->clear();
  PointTable->setRowCount(0);
  // An empty SVG and no positions blank the plot.
  PlotView->ShowPlot(std::string(), {});
}

void TAnalysisWindow::ShowModelIdentifier() {
  ModelBox->setToolTip(ModelBox->currentData(Qt::ToolTipRole).toString());
}

// The table gets at least its own columns' width, and up to its size hint as long as that stays
// within `kTableShare` of the total; the table is only ever widened here. Say the total is 1000
// and the share 400, with the columns at 300 and the hint at 500: need = max(300, min(500, 400)) =
// 400, so a table at 350 becomes 400 and the plot 600.
void TAnalysisWindow::FitTable() {
  // A hidden splitter has no sizes to share yet: showing the window fits
  // the table then.
  if (!isVisible()) return;
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes[0] + sizes[1];
  const int share = static_cast<int>(kTableShare * total);
  const int need =
      std::max(PointTable->OwnColumnsWidth(), std::min(PointTable->sizeHint().width(), share));
  // When `need` exceeds the total, the plot side is held at 0 rather than going negative.
  if (sizes[1] < need) splitter_->setSizes({std::max(0, total - need), need});
}

void TAnalysisWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!laidOut_) {
    // A result put aside while the window was hidden. Its plot was never
    // drawn: when that fails now, the window shows no result.
    try {
      ShowPlotOf(*result_);
      LayOutResult();
    } catch (const std::exception&) {
      // `Clear` sets `laidOut_` to true, so the failing layout is not tried again on every later
      // show.
      Clear();
    }
  }
  // Runs for every show, whether or not a stored result was laid out just now.
  FitTable();
}

// Builds the options from the controls; a bad σ0 or options that conflict throw `Error`. Both
// callers evaluate this inside the function handed to `commands_.run`, so that call receives the
// error and reports it with `kStatusRunFailedKept`.
orthavion::AdjustmentOptions TAnalysisWindow::Options(bool snooping) const {
  orthavion::AdjustmentOptions options;
  options.model = static_cast<orthavion::Model>(ModelBox->currentData().toInt());
  options.snooping = snooping;
  // The unchecked points in the order of the result, whatever the sort.
  for (const std::size_t i : PointTable->UncheckedPoints())
    options.exclude.push_back(result_->controlPoints[i].id);

  // An empty field leaves `options.sigma0` unset; otherwise either a point or a comma is accepted
  // as the decimal mark, and text that does not parse throws with the field's text as typed.
  const QString text = Sigma0Edit->text().trimmed();
  if (!text.isEmpty()) {
    const std::string field = text.toStdString();
    options.sigma0 = orthavion::ParseSigma0(field, orthavion::DecimalMark::PointOrComma);
    if (!options.sigma0)
      throw orthavion::Error(texts::BadSigmaFieldText(texts::kFieldSigma0, field));
  }
  // The weighting fields are written after σ0, so `OptionConflict` checks the complete options and
  // names the offending fields with the weighting widget's field names.
  Weighting->PutInto(options);
  if (const auto conflict = orthavion::OptionConflict(options, TWeightingFields::FieldNames()))
    throw orthavion::Error(*conflict);
  return options;
}

orthavion::CommandStatus TAnalysisWindow::RecomputeStatus() {
  // A calculation that fails before it starts (a bad σ0, fields that do
  // not go together) leaves the result
  // in force as it was; `adjust` shows how a started one ended.
  return {texts::kStatusRecomputeStarted, {}, texts::kStatusRunFailedKept};
}

void TAnalysisWindow::RecomputeClick() {
  if (!result_) return;
  // `Options(false)` is called inside the function given to `run`, not before it, so its errors
  // are reported as a failed run instead of escaping the click handler.
  commands_.run([this] { commands_.adjust(Options(false)); }, RecomputeStatus());
}

void TAnalysisWindow::SnoopingClick() {
  if (!result_) return;
  // The same as a recompute, but with `snooping` set in the options.
  commands_.run([this] { commands_.adjust(Options(true)); }, RecomputeStatus());
}

// Proposes `fileName` in the start file's folder; the chosen name is converted with `LocalName`,
// and `file` builds the output from it inside `commands_.run`, which reports the start, success or
// failure of the save.
void TAnalysisWindow::Export(const QString& filter, std::string_view fileName,
                             const std::function<orthavion::OutputFile(const std::string&)>& file) {
  if (!result_) return;
  // The survey's folder: that of the start file, whose name is kept as
  // the core opens it.
  const QString start = QFile::decodeName(QByteArray::fromStdString(result_->startFile));
  const QString proposed = QDir(QFileInfo(start).absolutePath()).filePath(ToQString(fileName));
  const std::optional<QString> name = chooseSaveFile(filter, proposed);
  if (!name) return;
  commands_.run([&] { orthavion::SaveOutputFiles({file(LocalName(*name))}); },
                {texts::kStatusExportStarted, texts::kStatusExportDone, texts::kStatusExportFailed});
}

void TAnalysisWindow::ExportJsonClick() {
  Export(ToQString(texts::kAnalysisJsonFilter), texts::kAnalysisJsonFileName,
         [this](const std::string& file) { return orthavion::ResultJsonFile(*result_, file); });
}

void TAnalysisWindow::ExportProjClick() {
  Export(ToQString(texts::kAnalysisProjFilter), texts::kAnalysisProjFileName,
         [this](const std::string& file) { return orthavion::ProjStringFile(*result_, file); });
}

void TAnalysisWindow::CopyProjClick() {
  if (!result_) return;
  // Only the forward string goes to the clipboard; nothing is written to disk and no status text
  // is shown.
  QApplication::clipboard()->setText(QString::fromStdString(orthavion::ProjStringsOf(result_->transformation).forward));
}

void TAnalysisWindow::ExportHtmlClick() {
  Export(ToQString(texts::kAnalysisHtmlFilter), texts::kAnalysisHtmlFileName,
         [this](const std::string& file) {
           // The run time stored with the result goes into the report as well.
           return orthavion::HtmlReportFile(*result_, runTime_, file);
         });
}

void TAnalysisWindow::PrintClick() {
  if (!result_) return;
  // `Printer` is a member, so whatever is chosen in the dialog stays on it for the next print; a
  // cancelled dialog returns before anything runs.
  if (!setUpPrinter(Printer)) return;
  commands_.run([this] { orthavion::PrintReportTo(Printer, *result_, runTime_); },
                {texts::kStatusReportPrintStarted, texts::kStatusReportPrintDone,
                 texts::kStatusReportPrintFailed});
}
