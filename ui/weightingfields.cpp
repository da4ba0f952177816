/*
 * Builds the analysis window's row of weighting controls and turns their contents into
 * AdjustmentOptions. The constructor creates each widget as a child of the row, lays them out left
 * to right in one QHBoxLayout and sets a matching tab order. PutInto reads the widgets on demand,
 * converting σ text through SigmaOf and the robust box's index through kRobustKinds.
 * SigmaFileClick picks the deviation file through chooseFile, a replaceable std::function that the
 * constructor sets to a QFileDialog, starting in the field's folder or the one given with
 * SetSurveyFolder.
 */
#include "ui/weightingfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/error.h"
#include "statistics/sigma0.h"
#include "ui/qttext.h"
#include "ui/uitexts.h"

namespace texts = orthavion::texts;
using orthavion::ToQString;

namespace {

/// The robust box's entries: no robust estimate first.
constexpr std::optional<orthavion::RobustKind> kRobustKinds[] = {
    std::nullopt, orthavion::RobustKind::Huber, orthavion::RobustKind::Danish};

/// The σ of `edit` named `field`: nothing when it is empty.
std::optional<double> SigmaOf(const QLineEdit& edit, std::string_view field) {
  // Blanks are dropped first, so a field of only spaces counts as empty and " 0,02 " parses like
  // "0,02".
  const QString text = edit.text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  const std::string typed = text.toStdString();
  // PointOrComma accepts both "0.02" and "0,02"; ParseSigma0 returns nothing for text it rejects.
  const std::optional<double> sigma =
      orthavion::ParseSigma0(typed, orthavion::DecimalMark::PointOrComma);
  // The error quotes the trimmed text under the field's name, e.g. "abc" in σ Ziel.
  if (!sigma) throw orthavion::Error(texts::BadSigmaFieldText(field, typed));
  return sigma;
}

}  // namespace

TWeightingFields::TWeightingFields(QWidget* parent) : QWidget(parent) {
  // Each helper creates its widget with the row as parent, so Qt deletes it with the row, and sets
  // an object name by which findChild can reach it.
  auto sigmaEdit = [this](const char* name, std::string_view hint) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setToolTip(ToQString(hint));
    e->setMaximumWidth(80);
    return e;
  };
  auto label = [this](std::string_view text, QWidget* buddy) {
    auto* l = new QLabel(ToQString(text), this);
    // The buddy is the target of the label's "&" letter: Alt+letter moves focus to that field.
    l->setBuddy(buddy);
    return l;
  };
  auto checkBox = [this](const char* name, std::string_view text, std::string_view hint) {
    auto* b = new QCheckBox(ToQString(text), this);
    b->setObjectName(name);
    b->setToolTip(ToQString(hint));
    return b;
  };

  SigmaStartEdit = sigmaEdit("SigmaStartEdit", texts::kAnalysisSigmaStartFieldHint);
  SigmaTargetEdit = sigmaEdit("SigmaTargetEdit", texts::kAnalysisSigmaTargetFieldHint);
  SigmaColumnsBox =
      checkBox("SigmaColumnsBox", texts::kAnalysisSigmaColumns, texts::kAnalysisSigmaColumnsHint);

  SigmaFileEdit = new QLineEdit(this);
  SigmaFileEdit->setObjectName("SigmaFileEdit");
  SigmaFileEdit->setToolTip(ToQString(texts::kAnalysisSigmaFileHint));
  SigmaFileEdit->setMinimumWidth(120);
  SigmaFileButton = new QToolButton(this);
  SigmaFileButton->setObjectName("SigmaFileButton");
  SigmaFileButton->setText("…");
  SigmaFileButton->setToolTip(ToQString(texts::kAnalysisSigmaFileButtonHint));

  VarianceComponentsBox = checkBox("VarianceComponentsBox", texts::kAnalysisVarianceComponents,
                                   texts::kAnalysisVarianceComponentsHint);
  RobustBox = new QComboBox(this);
  RobustBox->setObjectName("RobustBox");
  RobustBox->setToolTip(ToQString(texts::kAnalysisRobustHint));
  // Added in the same order as kRobustKinds; PutInto takes index i to mean kRobustKinds[i].
  for (const std::string_view name :
       {texts::kAnalysisRobustNone, texts::kAnalysisRobustHuber, texts::kAnalysisRobustDanish})
    RobustBox->addItem(ToQString(name));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(label(texts::kAnalysisSigmaStartField, SigmaStartEdit));
  row->addWidget(SigmaStartEdit);
  row->addSpacing(12);
  row->addWidget(label(texts::kAnalysisSigmaTargetField, SigmaTargetEdit));
  row->addWidget(SigmaTargetEdit);
  row->addSpacing(12);
  row->addWidget(SigmaColumnsBox);
  row->addSpacing(12);
  row->addWidget(label(texts::kAnalysisSigmaFile, SigmaFileEdit));
  // Stretch 1 gives the file field the row's spare width; the other widgets keep their size hints.
  row->addWidget(SigmaFileEdit, 1);
  row->addWidget(SigmaFileButton);
  row->addSpacing(12);
  row->addWidget(VarianceComponentsBox);
  row->addSpacing(12);
  row->addWidget(label(texts::kAnalysisRobust, RobustBox));
  row->addWidget(RobustBox);

  // The chain follows the left-to-right layout, so Tab walks the fields as they appear.
  setTabOrder(SigmaStartEdit, SigmaTargetEdit);
  setTabOrder(SigmaTargetEdit, SigmaColumnsBox);
  setTabOrder(SigmaColumnsBox, SigmaFileEdit);
  setTabOrder(SigmaFileEdit, SigmaFileButton);
  setTabOrder(SigmaFileButton, VarianceComponentsBox);
  setTabOrder(VarianceComponentsBox, RobustBox);

  connect(SigmaFileButton, &QToolButton::clicked, this, &TWeightingFields::SigmaFileClick);

  chooseFile = [this](const QString& folder,
                      const QString& proposed) -> std::optional<QString> {
    // ";;" is Qt's separator between filters, so the deviation file filter comes first and is
    // preselected, with every file second.
    const QString filter = ToQString(texts::kAnalysisSigmaFileFilter) + ";;" +
                           ToQString(texts::kAllFilesFilter);
    const QString name =
        QFileDialog::getOpenFileName(this, QString(), QDir(folder).filePath(proposed), filter);
    // getOpenFileName returns an empty string on cancel, which becomes nothing here.
    if (name.isEmpty()) return std::nullopt;
    return name;
  };
}

const orthavion::OptionNames& TWeightingFields::FieldNames() {
  // A function-local static is built once, on first call, and lives for the whole run, so the
  // returned reference never dangles.
  static const orthavion::OptionNames names{.sigma0 = texts::kFieldSigma0,
                                            .sigmaStart = texts::kFieldSigmaStart,
                                            .sigmaTarget = texts::kFieldSigmaTarget,
                                            .sigmaFile = texts::kFieldSigmaFile,
                                            .sigmaColumns = texts::kFieldSigmaColumns,
                                            .varianceComponents = texts::kFieldVarianceComponents};
  return names;
}

// Reads start, target, columns, file, variance components, then robust. A bad σ throws from
// SigmaOf, and a throw on σ Ziel comes after σ Start has already been written into options.
void TWeightingFields::PutInto(orthavion::AdjustmentOptions& options) const {
  orthavion::DeviationOptions& d = options.deviations;
  d.start = SigmaOf(*SigmaStartEdit, texts::kFieldSigmaStart);
  d.target = SigmaOf(*SigmaTargetEdit, texts::kFieldSigmaTarget);
  d.columns = SigmaColumnsBox->isChecked();
  const QString file = SigmaFileEdit->text().trimmed();
  // Only a non-empty field sets d.file; an empty one leaves whatever options already held.
  if (!file.isEmpty()) d.file = orthavion::LocalName(file);
  options.varianceComponents = VarianceComponentsBox->isChecked();
  // With the constructor's three entries, index 0, 1 or 2 selects none, Huber or Danish.
  options.robust = kRobustKinds[RobustBox->currentIndex()];
}

void TWeightingFields::SigmaFileClick() {
  // The folder of the file in the field while it exists, else the survey's;
  // the dialog proposes the field's own file.
  const QString current = SigmaFileEdit->text().trimmed();
  const QFileInfo info(current);
  // The check is on the folder, not the file: "/data/s.txt" with /data present opens in /data
  // proposing "s.txt" even if the file is gone, while with /data missing it opens in the survey
  // folder with no name. A relative name resolves against the current directory.
  const bool own = !current.isEmpty() && info.absoluteDir().exists();
  const QString folder = own ? info.absolutePath() : surveyFolder_;
  // On cancel the field keeps its text.
  if (const auto chosen = chooseFile(folder, own ? info.fileName() : QString()))
    SigmaFileEdit->setText(*chosen);
}
