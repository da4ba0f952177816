// The analysis window's weighting fields on the offscreen platform: a new
// calculation with σ Start, σ Ziel, the point files' columns 6 to 8, a
// deviation file, variance components and a robust estimate equals the
// batch program with the same options byte for byte; fields that do not go
// together, and a bad σ, are refused naming the fields with the result in
// force kept; the fields keep what was typed through new calculations and
// the calculator's plain run; the deviation file's dialog opens where its
// file is; a weighted table in a wide window leaves the plot its share.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/batchrun.h"
#include "support/testdir.h"
#include "ui/AnalysisWindow.h"
#include "ui/analysissummary.h"
#include "ui/weightingfields.h"
#include "windowfixture.h"

namespace {

using orthavion::RobustKind;
using testsupport::ReadBytes;
using testsupport::TestDir;
using windowfixture::ExampleRun;

/// What a test types into the σ0 field and the weighting fields.
struct Typed {
  const char* sigma0 = "";
  const char* start = "";
  const char* target = "";
  bool columns = false;
  bool file = false;  // the survey's deviation file "sigmas.txt" in its field
  bool components = false;
  int robust = 0;  // the robust box's entry: keine, Huber, dänisch
};

/// `file` with `columns` appended to every line.
void AppendColumns(const std::string& file, const std::string& columns) {
  std::ifstream in(file);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) out << line << ' ' << columns << '\n';
  in.close();
  std::ofstream(file) << out.str();
}

/// The example survey, run once by the calculator, then given a-priori
/// deviations: columns 6 to 8 in both point files and a deviation file
/// "sigmas.txt" of every point of the start file.
struct WeightedSurvey : ExampleRun {
  TAnalysisWindow& analysis = *form.AnalysisWindow;
  TWeightingFields& fields = *analysis.Weighting;

  WeightedSurvey() {
    std::ostringstream sigmas;
    std::ifstream start(dir.file("startsystem.txt"));
    for (std::string id, rest; start >> id && std::getline(start, rest);)
      sigmas << id << " 0,005 0,005 0,005 0,01 0,01 0,01\n";
    dir.write("sigmas.txt", sigmas.str());
    AppendColumns(dir.file("startsystem.txt"), "0.003 0.003 0.005");
    AppendColumns(dir.file("zielsystem.txt"), "0.01 0.01 0.015");
  }
  void Type(const Typed& t) {
    analysis.Sigma0Edit->setText(t.sigma0);
    fields.SigmaStartEdit->setText(t.start);
    fields.SigmaTargetEdit->setText(t.target);
    fields.SigmaColumnsBox->setChecked(t.columns);
    fields.SigmaFileEdit->setText(t.file ? QString::fromStdString(dir.file("sigmas.txt")) : "");
    fields.VarianceComponentsBox->setChecked(t.components);
    fields.RobustBox->setCurrentIndex(t.robust);
  }
  /// The batch program's protocol file and JSON for `options` on the
  /// survey's files by their full names ("SIGMAS" stands for the deviation
  /// file's).
  std::pair<std::string, std::string> Batch(std::string options) {
    const std::size_t at = options.find("SIGMAS");
    if (at != std::string::npos) options.replace(at, 6, "'" + dir.file("sigmas.txt") + "'");
    TestDir other;
    const testsupport::BatchResult r =
        testsupport::RunBatch(other, "'" + dir.file("startsystem.txt") + "' '" +
                                         dir.file("zielsystem.txt") + "' " + options +
                                         " --json r.json");
    EXPECT_EQ(r.exitCode, 0) << options << r.err;
    std::pair<std::string, std::string> out{ReadBytes(dir.file("Trafoprotokoll.txt")),
                                            ReadBytes(other.file("r.json"))};
    std::filesystem::remove(dir.file("Trafoprotokoll.txt"));
    return out;
  }
};

struct RecomputeCase {
  const char* name;
  Typed typed;
  bool snooping;
  const char* batchOptions;
  bool startObserved;  // Gauss-Helmert, else Gauss-Markov
  std::optional<RobustKind> robust;
};

const RecomputeCase kRecomputeCases[] = {
    {"target sigma only", {.target = "0,01"}, false, "--sigma-target 0.01", false, {}},
    {"start and target sigma", {.start = "0.005", .target = "0,01"}, false,
     "--sigma-start 0.005 --sigma-target 0.01", true, {}},
    {"the point files' columns", {.columns = true}, false, "--sigma-columns", true, {}},
    {"a deviation file with variance components", {.file = true, .components = true}, false,
     "--sigmas SIGMAS --variance-components", true, {}},
    {"target sigma, Huber", {.target = "0.01", .robust = 1}, false,
     "--sigma-target 0.01 --robust huber", false, RobustKind::Huber},
    {"Danish without deviations", {.robust = 2}, false, "--robust danish", false,
     RobustKind::Danish},
    {"snooping with start and target sigma", {.start = "0,002", .target = "0,005"}, true,
     "--sigma-start 0.002 --sigma-target 0.005 --snooping", true, {}},
};

TEST(WeightedRecomputeTest, ANewCalculationWithWeightsEqualsTheBatchProgram) {
  for (const RecomputeCase& c : kRecomputeCases) {
    SCOPED_TRACE(c.name);
    WeightedSurvey s;
    s.Type(c.typed);
    (c.snooping ? s.analysis.SnoopingButton : s.analysis.RecomputeButton)->click();
    ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
    EXPECT_EQ(s.form.StatusBar1->currentMessage(), "Transformation neu berechnet");
    const std::string protocol = ReadBytes(s.dir.file("Trafoprotokoll.txt"));
    const std::string json = s.AnalysisJson();
    const auto [batchProtocol, batchJson] = s.Batch(c.batchOptions);
    EXPECT_EQ(protocol, batchProtocol);
    EXPECT_EQ(json, batchJson);

    const orthavion::AdjustmentResult& r = s.analysis.Result();
    ASSERT_TRUE(r.weighted.has_value());
    EXPECT_EQ(r.weighted->startObserved, c.startObserved);
    EXPECT_EQ(r.weighted->robust, c.robust);
    EXPECT_EQ(r.weighted->varianceComponents.has_value(), c.typed.components);
    // Snooping with these deviations sets the planted gross error aside.
    EXPECT_EQ(r.snooping.size(), c.snooping ? 1u : 0u);
    // The window shows the weighted result: its summary and its columns.
    EXPECT_EQ(s.analysis.SummaryLabel->text().toStdString(), orthavion::AnalysisSummary(r));
    const TPointTable& t = *s.analysis.PointTable;
    EXPECT_GE(t.ColumnOf(TPointTable::Weighted::SigmaTarget), 0);
    EXPECT_EQ(t.ColumnOf(TPointTable::Weighted::SigmaStart) >= 0, c.startObserved);
    EXPECT_EQ(t.ColumnOf(TPointTable::Weighted::RobustWeight) >= 0, c.robust.has_value());
  }
}

TEST(WeightedRecomputeTest, TheRobustEstimateNamesThePlantedGrossError) {
  for (const int robust : {1, 2}) {
    SCOPED_TRACE(robust);
    WeightedSurvey s;
    s.Type({.target = "0,01", .robust = robust});
    s.analysis.RecomputeButton->click();
    ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
    const orthavion::AdjustmentResult& r = s.analysis.Result();
    ASSERT_TRUE(r.weighted.has_value());
    EXPECT_EQ(r.weighted->suspected, std::vector<std::string>{"105"});
    // Its row is red and holds the smallest robust weight.
    const TPointTable& t = *s.analysis.PointTable;
    const int column = t.ColumnOf(TPointTable::Weighted::RobustWeight);
    ASSERT_GE(column, 0);
    int smallest = 0;
    for (int row = 0; row < t.rowCount(); ++row) {
      EXPECT_EQ(t.item(row, column)->foreground().color() == Qt::red,
                t.item(row, TPointTable::kId)->text() == "105");
      if (t.item(row, column)->text().toDouble() < t.item(smallest, column)->text().toDouble())
        smallest = row;
    }
    EXPECT_EQ(t.item(smallest, TPointTable::kId)->text(), "105");
  }
}

struct RefusedCase {
  const char* name;
  Typed typed;
  const char* error;  // as the error box shows it
};

const RefusedCase kRefused[] = {
    {"sigma0 with sigma start", {.sigma0 = "0,01", .start = "0.005"},
     "sigma0 und σ Start schließen einander aus."},
    {"sigma0 with sigma target", {.sigma0 = "0.01", .target = "0.01"},
     "sigma0 und σ Ziel schließen einander aus."},
    {"sigma0 with the file", {.sigma0 = "0.01", .file = true},
     "sigma0 und σ-Datei schließen einander aus."},
    {"sigma0 with the columns", {.sigma0 = "0.01", .columns = true},
     "sigma0 und σ aus Spalten 6–8 schließen einander aus."},
    {"the file with the columns", {.columns = true, .file = true},
     "σ-Datei und σ aus Spalten 6–8 schließen einander aus."},
    {"variance components alone", {.components = true},
     "Varianzkomponenten braucht Standardabweichungen a priori (σ Start, σ Ziel, σ-Datei oder "
     "σ aus Spalten 6–8)"},
    {"variance components with sigma0", {.sigma0 = "0.01", .components = true, .robust = 1},
     "Varianzkomponenten braucht Standardabweichungen a priori (σ Start, σ Ziel, σ-Datei oder "
     "σ aus Spalten 6–8)"},
    {"a start sigma no number", {.start = "abc", .target = "0.01"},
     "Ungültiger Wert für σ Start: abc (eine positive Zahl in Metern)"},
    {"a start sigma zero", {.start = "0", .target = "0.01"},
     "Ungültiger Wert für σ Start: 0 (eine positive Zahl in Metern)"},
    {"a negative target sigma", {.target = "-0,01"},
     "Ungültiger Wert für σ Ziel: -0,01 (eine positive Zahl in Metern)"},
    {"a target sigma with its unit", {.start = "0.005", .target = "0.01m"},
     "Ungültiger Wert für σ Ziel: 0.01m (eine positive Zahl in Metern)"},
};

TEST(WeightedRecomputeTest, FieldsThatDoNotGoTogetherAreRefusedAndTheResultStays) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.name);
    WeightedSurvey s;
    // A weighted result in force first: the refusal must keep it.
    s.Type({.target = "0.01", .robust = 1});
    s.analysis.RecomputeButton->click();
    ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
    const std::string json = s.AnalysisJson();
    const QString protocol = s.ProtocolInForce();
    std::filesystem::remove(s.dir.file("Trafoprotokoll.txt"));

    s.Type(c.typed);
    for (QPushButton* button : {s.analysis.RecomputeButton, s.analysis.SnoopingButton}) {
      s.form.errors.clear();
      button->click();
      ASSERT_EQ(s.form.errors.size(), 1);
      EXPECT_EQ(s.form.errors[0].toStdString(), c.error);
      EXPECT_EQ(s.form.StatusBar1->currentMessage(),
                "Berechnung fehlgeschlagen: das frühere Ergebnis bleibt in Kraft");
      EXPECT_FALSE(std::filesystem::exists(s.dir.file("Trafoprotokoll.txt")));
      EXPECT_EQ(s.AnalysisJson(), json);
      EXPECT_EQ(s.ProtocolInForce(), protocol);
      EXPECT_TRUE(s.analysis.RecomputeButton->isEnabled());
    }
  }
}

TEST(WeightedRecomputeTest, TheFieldsKeepWhatWasTypedThroughEveryCalculation) {
  WeightedSurvey s;
  s.Type({.start = "0,005", .target = "0.01", .file = true, .components = true, .robust = 1});
  const QString file = s.fields.SigmaFileEdit->text();
  auto expectTyped = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(s.fields.SigmaStartEdit->text(), "0,005");
    EXPECT_EQ(s.fields.SigmaTargetEdit->text(), "0.01");
    EXPECT_FALSE(s.fields.SigmaColumnsBox->isChecked());
    EXPECT_EQ(s.fields.SigmaFileEdit->text(), file);
    EXPECT_TRUE(s.fields.VarianceComponentsBox->isChecked());
    EXPECT_EQ(s.fields.RobustBox->currentText(), "Huber");
  };
  s.analysis.RecomputeButton->click();
  ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
  ASSERT_TRUE(s.analysis.Result().weighted.has_value());
  expectTyped("a new calculation");
  s.analysis.SnoopingButton->click();
  ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
  expectTyped("data snooping");
  // The calculator's plain run shows its unweighted statistics and leaves
  // the fields to the next new calculation.
  s.form.ToolButton1->click();
  ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
  EXPECT_FALSE(s.analysis.Result().weighted.has_value());
  expectTyped("the plain run");
  // A refused calculation leaves them too.
  s.analysis.Sigma0Edit->setText("0.01");
  s.analysis.RecomputeButton->click();
  EXPECT_EQ(s.form.errors.size(), 1);
  expectTyped("a refused calculation");
}

TEST(WeightedRecomputeTest, TheDeviationFilesDialogOpensWhereItsFileIs) {
  WeightedSurvey s;
  std::filesystem::create_directory(s.dir.file("abw"));
  const std::string elsewhere = s.dir.write("abw/genauigkeiten.txt", "101 0 0 0 0,01 0,01 0,01\n");
  std::vector<std::pair<QString, QString>> asked;  // folder, proposed file
  std::optional<QString> answer;
  s.fields.chooseFile = [&](const QString& folder, const QString& proposed) {
    asked.emplace_back(QDir(folder).absolutePath(), proposed);
    return answer;
  };
  const QString survey = QDir(QString::fromStdString(s.dir.path().string())).absolutePath();
  // An empty field: the survey's folder, nothing proposed; cancelled, the
  // field stays empty.
  s.fields.SigmaFileButton->click();
  EXPECT_TRUE(s.fields.SigmaFileEdit->text().isEmpty());
  // A file chosen goes into the field, and the next dialog opens in its
  // folder proposing it.
  answer = QString::fromStdString(elsewhere);
  s.fields.SigmaFileButton->click();
  EXPECT_EQ(s.fields.SigmaFileEdit->text().toStdString(), elsewhere);
  answer.reset();
  s.fields.SigmaFileButton->click();
  EXPECT_EQ(s.fields.SigmaFileEdit->text().toStdString(), elsewhere);
  // A field naming a folder that does not exist: the survey's folder again.
  s.fields.SigmaFileEdit->setText(QString::fromStdString(s.dir.file("fehlt/sigmas.txt")));
  s.fields.SigmaFileButton->click();
  const std::vector<std::pair<QString, QString>> expected = {
      {survey, ""},
      {survey, ""},
      {survey + "/abw", "genauigkeiten.txt"},
      {survey, ""},
  };
  EXPECT_EQ(asked, expected);
}

TEST(WeightedRecomputeTest, AWeightedTableInAWideWindowLeavesThePlotItsShare) {
  WeightedSurvey s;
  s.analysis.resize(1400, 760);
  s.analysis.show();
  QApplication::processEvents();
  s.Type({.start = "0.005", .target = "0.01", .robust = 1});
  s.analysis.RecomputeButton->click();
  ASSERT_TRUE(s.form.errors.isEmpty()) << s.form.errors.join("\n").toStdString();
  QApplication::processEvents();
  const TPointTable& t = *s.analysis.PointTable;
  ASSERT_EQ(t.columnCount(), TPointTable::kColumns + 5);
  // The table takes at most 60 % of the width and scrolls to the rest of
  // its columns; the plot keeps the other 40 %.
  const int plot = s.analysis.PlotView->width(), table = t.width();
  EXPECT_LE(table, 0.6 * (plot + table) + 1);
  EXPECT_GE(plot, 0.4 * (plot + table) - 1);
  EXPECT_LT(t.viewport()->width(), t.sizeHint().width());
  EXPECT_GT(t.horizontalScrollBar()->maximum(), 0);
  EXPECT_GE(s.analysis.PlotView->SmallestTextPixels(), 9.0);
  // Its own columns stand whole.
  for (int c = 0; c < TPointTable::kColumns; ++c)
    EXPECT_LE(t.columnViewportPosition(c) + t.columnWidth(c), t.viewport()->width()) << c;
  // The weighting row fits the window: every field whole inside it.
  for (const QWidget* w : s.fields.findChildren<QWidget*>()) {
    const QRect r(w->mapTo(&s.analysis, QPoint(0, 0)), w->size());
    EXPECT_TRUE(s.analysis.rect().contains(r)) << w->objectName().toStdString();
  }
}

}  // namespace
