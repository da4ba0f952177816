#pragma once
// The window program's own texts: the analysis window "Auswertung", the
// status texts of the commands and the errors of printing. Written once in uitexts.cpp (see base/texts.h); the
// analysis table's column titles that it shares with the report are the
// report's (report/reporttexts.h).

#include <string>
#include <string_view>

#include "transformation/model.h"

namespace orthavion::texts {

// The analysis window: title, column titles and hints of its table, its
// controls (with their "&" accelerators), the file filters of the export,
// the check box's "ja"/"nein" in copied text, and the status text of
// statistics that could not be computed.
extern const std::string_view kAnalysisHint, kAnalysisTitle, kAnalysisUse, kAnalysisRedundancy,
    kAnalysisRedundancyHint, kAnalysisTestValueHint, kAnalysisMdb, kAnalysisMdbHint,
    kAnalysisModel, kAnalysisSigma0, kAnalysisSigma0Hint, kAnalysisRecompute, kAnalysisSnooping,
    kAnalysisExport, kAnalysisPrint, kAnalysisExportJson, kAnalysisExportProj, kAnalysisCopyProj,
    kAnalysisExportHtml, kAnalysisJsonFilter, kAnalysisProjFilter, kAnalysisHtmlFilter,
    kAnalysisZoomHint, kAnalysisUsedYes, kAnalysisUsedNo, kAnalysisStatisticsFailedPrefix,
    kAnalysisWeakRedundancyHint, kAnalysisCopy;
/// The file names the export dialogs propose.
extern const std::string_view kAnalysisJsonFileName, kAnalysisProjFileName, kAnalysisHtmlFileName;
/// The parts of the summary line above the plot and the table, and what
/// separates them.
extern const std::string_view kSummaryModel, kSummaryPointsUsed, kSummaryOf,
    kSummaryDegreesOfFreedom, kSummaryM0, kSummaryGlobalTest, kSummarySnooping, kSummaryW,
    kSummaryTau, kSummarySeparator, kSummaryS0, kSummaryGaussHelmert, kSummaryGaussMarkov,
    kSummaryHuber, kSummaryDanish;
// The analysis table's columns of a weighted result.
extern const std::string_view kAnalysisSigmaStart, kAnalysisSigmaTarget, kAnalysisSigmaHint,
    kAnalysisStartVs, kAnalysisStartVsHint, kAnalysisStartTest, kAnalysisStartTestHint,
    kAnalysisRobustWeight, kAnalysisRobustWeightHint;
// The analysis window's fields of the weighted adjustment: labels (with
// their "&" accelerators), hints, the robust box's entries, the deviation
// file's filter.
extern const std::string_view kAnalysisSigmaStartField, kAnalysisSigmaStartFieldHint,
    kAnalysisSigmaTargetField, kAnalysisSigmaTargetFieldHint, kAnalysisSigmaColumns,
    kAnalysisSigmaColumnsHint, kAnalysisSigmaFile, kAnalysisSigmaFileHint,
    kAnalysisSigmaFileButtonHint, kAnalysisSigmaFileFilter, kAnalysisVarianceComponents,
    kAnalysisVarianceComponentsHint, kAnalysisRobust, kAnalysisRobustHint, kAnalysisRobustNone,
    kAnalysisRobustHuber, kAnalysisRobustDanish;
/// The analysis window's option fields as its errors name them: "sigma0",
/// "σ Start", "σ Ziel", "σ-Datei", "σ aus Spalten 6–8", "Varianzkomponenten".
extern const std::string_view kFieldSigma0, kFieldSigmaStart, kFieldSigmaTarget, kFieldSigmaFile,
    kFieldSigmaColumns, kFieldVarianceComponents;
/// The German name of `model`, e.g. "Ähnlichkeitstransformation (7 Parameter)".
std::string_view ModelTitle(Model model);
/// "Ungültiger Wert für <field>: <value> (eine positive Zahl in Metern)"
std::string BadSigmaFieldText(std::string_view field, std::string_view value);

// The status bar of the window's commands: each command shows one text when
// it starts and one when it ends, succeeded or failed. A failed calculation
// says whether the earlier result stays in force or none is.
extern const std::string_view kStatusRunStarted, kStatusRunDone, kStatusRecomputeStarted,
    kStatusRecomputeDone, kStatusRunFailedKept, kStatusRunFailedNone, kStatusObjStarted,
    kStatusObjFailed, kStatusPrintStarted, kStatusPrintDone, kStatusPrintCancelled,
    kStatusPrintFailed, kStatusExportStarted, kStatusExportDone, kStatusExportFailed,
    kStatusReportPrintStarted, kStatusReportPrintDone, kStatusReportPrintFailed;

// Ending a long command by hand: the button, its hint, and the status after
// a cancelled command (a calculation says what stays in force).
extern const std::string_view kCancel, kCancelHint, kStatusCancelled, kStatusRunCancelledKept,
    kStatusRunCancelledNone;

// The plain run's statistics for the analysis window, computed once the run
// is in force: the status meanwhile, and why they are missing when the user
// ended their computation.
extern const std::string_view kStatusStatisticsStarted, kStatisticsCancelled;

// The model field's command on a PLY, LAS or ASCII cloud (an OBJ model has
// the OBJ texts).
extern const std::string_view kStatusCarryStarted, kStatusCarryFailed;

// The file dialogs' filters: point files, every file, and those of the
// model field (all its formats first), with the hint of its button.
extern const std::string_view kPointFileFilter, kAllFilesFilter, kModelButtonHint;
extern const std::string_view kModelFilters[6];

// The protocol view's context menu.
extern const std::string_view kCopy, kSelectAll;

// Printing.
extern const std::string_view kNothingToPrint, kPrintJobNotFinished, kNoDefaultPrinter,
    kPrintJobNotStarted;
/// "Die Druckdatei <name> kann nicht angelegt werden"
std::string PrintFileNotCreatedText(std::string_view fileName);
/// "Der Druckauftrag für den Drucker <name> konnte nicht gestartet werden"
std::string PrinterJobNotStartedText(std::string_view printerName);

}  // namespace orthavion::texts
