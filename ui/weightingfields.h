#pragma once
// The analysis window's row of the weighted adjustment: the global a-priori
// σ of the start and the target system, the per-point deviations from the
// point files' columns 6 to 8 or from a deviation file, variance components
// and the robust estimate.

#include <QWidget>
#include <functional>
#include <optional>

#include "statistics/adjustmentrun.h"
#include "statistics/optionconflict.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

class TWeightingFields : public QWidget {
  Q_OBJECT
public:
  explicit TWeightingFields(QWidget* parent = nullptr);

  /// The fields' names in the errors of options that do not go together
  /// ("sigma0" for the analysis window's σ0 field).
  static const orthavion::OptionNames& FieldNames();

  /// Puts the fields' values into `options`: σ Start and σ Ziel (empty:
  /// not given; a positive number, decimal point or comma), the columns,
  /// the deviation file (empty: none), variance components and the robust
  /// kind. A bad σ: `Error` "Ungültiger Wert für σ Start: <text> (eine
  /// positive Zahl in Metern)".
  void PutInto(orthavion::AdjustmentOptions& options) const;

  /// The folder the deviation file's dialog opens in when the field names
  /// no file of an existing folder: the survey's.
  void SetSurveyFolder(const QString& folder) { surveyFolder_ = folder; }

  /// The open dialog of the deviation file, replaceable so that tests can
  /// answer it: opens in `folder` proposing `proposed` (a file name or
  /// empty); the chosen name, or nothing on cancel.
  std::function<std::optional<QString>(const QString& folder, const QString& proposed)>
      chooseFile;

  QLineEdit *SigmaStartEdit, *SigmaTargetEdit, *SigmaFileEdit;
  QToolButton* SigmaFileButton;
  QCheckBox *SigmaColumnsBox, *VarianceComponentsBox;
  QComboBox* RobustBox;

public slots:
  void SigmaFileClick();

private:
  QString surveyFolder_;
};
