/*
 * Defines the German texts of the window program: the analysis window's titles, hints and labels,
 * the pieces of its summary line, the status messages of each command, the file dialogs' filters
 * and the printing errors. Most are string views bound to string literals, so a view stays valid
 * for the whole run and can be kept or passed on without copying. ModelTitle picks a text by
 * model. BadSigmaFieldText, PrintFileNotCreatedText and PrinterJobNotStartedText build a text from
 * fixed parts and an argument with Joined. Callers convert a view with ToQString before a widget
 * shows it, as ui/weightingfields.cpp does.
 */
#include "ui/uitexts.h"

#include "base/texts.h"

namespace orthavion::texts {

const std::string_view kAnalysisHint = "Auswertung";
const std::string_view kAnalysisTitle = "Orthavion - Auswertung";
const std::string_view kAnalysisUse = "verwenden";
// A one-letter column title keeps the column narrow; kAnalysisRedundancyHint spells out what it
// stands for.
const std::string_view kAnalysisRedundancy = "r";
const std::string_view kAnalysisRedundancyHint = "kleinster Redundanzanteil der drei Koordinaten";
const std::string_view kAnalysisTestValueHint = "betragsgrößte Testgröße der drei Koordinaten";
const std::string_view kAnalysisMdb = "MDB [m]";
const std::string_view kAnalysisMdbHint =
    "größte minimal aufdeckbare Verfälschung der drei Koordinaten [m]";
// The "&" marks the accelerator: Qt underlines the next character, and Alt+letter focuses the
// field the label is a buddy of. When changing a label, keep its letter distinct from the window's
// other accelerators.
const std::string_view kAnalysisModel = "&Modell:";
const std::string_view kAnalysisSigma0 = "&sigma0 a priori [m]:";
// The hint tells the user both cases: a filled sigma0 means the w-test, an empty field means m0
// and the tau test.
const std::string_view kAnalysisSigma0Hint =
    "Standardabweichung a priori einer Koordinate in Metern (w-Test); leer: m0 (Tau-Test)";
const std::string_view kAnalysisRecompute = "&Neu berechnen";
const std::string_view kAnalysisSnooping = "&Datensnooping";
// A trailing "…" follows the menu convention that an entry opens a dialog first; kAnalysisCopyProj
// carries none.
const std::string_view kAnalysisExport = "&Exportieren…";
const std::string_view kAnalysisPrint = "&Bericht drucken…";
const std::string_view kAnalysisExportJson = "&JSON-Ergebnis…";
const std::string_view kAnalysisExportProj = "&PROJ-Zeichenkette…";
const std::string_view kAnalysisCopyProj = "PROJ-Zeichenkette in die &Zwischenablage";
const std::string_view kAnalysisExportHtml = "&HTML-Bericht…";
// Qt filters take the form "Description (patterns)". Only the patterns inside the parentheses are
// matched, so a reworded description must keep them intact.
const std::string_view kAnalysisJsonFilter = "JSON-Ergebnis (*.json)";
const std::string_view kAnalysisProjFilter = "PROJ-Zeichenkette (*.txt)";
const std::string_view kAnalysisHtmlFilter = "HTML-Bericht (*.html *.htm)";
const std::string_view kAnalysisZoomHint = "Lageplan: Mausrad oder + und - zoomen, 0 passt ihn ein";
const std::string_view kAnalysisUsedYes = "ja";
const std::string_view kAnalysisUsedNo = "nein";
// A prefix: the reason follows the colon and space, e.g. with kStatisticsCancelled it reads
// "Auswertung nicht verfügbar: abgebrochen".
const std::string_view kAnalysisStatisticsFailedPrefix = "Auswertung nicht verfügbar: ";
// Adjacent literals are joined into one string, so the space at the end of the first part ("kaum
// ") is needed to keep the words apart; the same holds for every split hint below.
const std::string_view kAnalysisWeakRedundancyHint =
    "Redundanzanteil unter 0,1: schwach kontrolliert, ein grober Fehler dieses Punktes wird kaum "
    "aufgedeckt";
const std::string_view kAnalysisCopy = "Kopieren";
// The extensions of these proposed names match the filters above (.json, .txt, .html).
const std::string_view kAnalysisJsonFileName = "Trafoergebnis.json";
const std::string_view kAnalysisProjFileName = "Trafo-PROJ.txt";
const std::string_view kAnalysisHtmlFileName = "Trafobericht.html";

// Each piece carries its own spaces so the pieces can be joined directly, e.g. kSummaryPointsUsed,
// "8", kSummaryOf, "10" gives "Punkte verwendet: 8 von 10".
const std::string_view kSummaryModel = "Modell: ";
const std::string_view kSummaryPointsUsed = "Punkte verwendet: ";
const std::string_view kSummaryOf = " von ";
const std::string_view kSummaryDegreesOfFreedom = "f = ";
const std::string_view kSummaryM0 = "m0 = ";
const std::string_view kSummaryGlobalTest = "Globaltest: ";
const std::string_view kSummarySnooping = "Datensnooping: ";
const std::string_view kSummaryW = "w = ";
const std::string_view kSummaryTau = "Tau = ";
const std::string_view kSummarySeparator = "   |   ";
const std::string_view kSummaryS0 = "s0 = ";
const std::string_view kSummaryGaussHelmert = "gewichtet, Gauß-Helmert";
const std::string_view kSummaryGaussMarkov = "gewichtet, Gauß-Markov";
// Starts with ", " so it can follow a model text directly, e.g. "gewichtet, Gauß-Markov, robust
// (Huber)".
const std::string_view kSummaryHuber = ", robust (Huber)";
const std::string_view kSummaryDanish = ", robust (dänisch)";
const std::string_view kAnalysisSigmaStart = "σ Start [m]";
const std::string_view kAnalysisSigmaTarget = "σ Ziel [m]";
const std::string_view kAnalysisSigmaHint =
    "Größte Standardabweichung a priori der drei Koordinaten (alle drei im Tooltip der Zelle)";
const std::string_view kAnalysisStartVs = "vS Start [m]";
const std::string_view kAnalysisStartVsHint = "Länge der Restklaffe im Startsystem";
const std::string_view kAnalysisStartTest = "w Start";
const std::string_view kAnalysisStartTestHint =
    "Betragsgrößte Testgröße w der Startkoordinaten";
const std::string_view kAnalysisRobustWeight = "Robustgewicht";
const std::string_view kAnalysisRobustWeightHint =
    "Gewichtsfaktor der robusten Schätzung (1: voll gewichtet, klein: verdächtig)";

// In "σ S&tart [m]:" the accelerator is the t, not the S.
const std::string_view kAnalysisSigmaStartField = "σ S&tart [m]:";
const std::string_view kAnalysisSigmaStartFieldHint =
    "Standardabweichung a priori jeder Startkoordinate in Metern, für Punkte ohne eigene "
    "Angabe; mit ihr werden auch die Startkoordinaten ausgeglichen (Gauß-Helmert). Leer: "
    "Startkoordinaten fehlerfrei, außer Spalten oder Datei geben sie an. Nicht mit sigma0.";
const std::string_view kAnalysisSigmaTargetField = "σ &Ziel [m]:";
const std::string_view kAnalysisSigmaTargetFieldHint =
    "Standardabweichung a priori jeder Zielkoordinate in Metern, für Punkte ohne eigene "
    "Angabe; damit wird gewichtet ausgeglichen (nur Ziel: Gauß-Markov). Leer: keine. Nicht "
    "mit sigma0.";
// "6–8" uses an en dash here and in kFieldSigmaColumns, so a search for "6-8" with a hyphen finds
// neither.
const std::string_view kAnalysisSigmaColumns = "σ aus Spalten &6–8";
const std::string_view kAnalysisSigmaColumnsHint =
    "Standardabweichungen a priori je Punkt aus den Spalten 6 bis 8 (sX sY sZ) der Start- und "
    "der Zieldatei, jede für ihr System. Nicht mit σ-Datei und nicht mit sigma0.";
const std::string_view kAnalysisSigmaFile = "σ-D&atei:";
const std::string_view kAnalysisSigmaFileHint =
    "Datei der Standardabweichungen a priori je Punkt, eine Zeile „PNR sX sY sZ sX' sY' sZ'“ "
    "(Start-, dann Zielsystem) [m]. Leer: keine. Nicht mit σ aus Spalten 6–8 und nicht mit "
    "sigma0.";
const std::string_view kAnalysisSigmaFileButtonHint = "Datei der Standardabweichungen wählen";
// Upper- and lower-case patterns are both listed so that files are found where the dialog compares
// case; the point and model filters do the same.
const std::string_view kAnalysisSigmaFileFilter =
    "Standardabweichungen PNR sX sY sZ sX' sY' sZ' (*.txt *.TXT *.asc *.ASC)";
const std::string_view kAnalysisVarianceComponents = "&Varianzkomponenten";
const std::string_view kAnalysisVarianceComponentsHint =
    "Schätzt für Start- und Zielsystem je einen Varianzfaktor und skaliert die "
    "Standardabweichungen a priori des Systems damit, bis beide Faktoren 1 sind. Braucht "
    "Standardabweichungen a priori.";
const std::string_view kAnalysisRobust = "&Robust:";
// The formula in this hint gives, e.g., |w| = 3 → min(1; 1,5/3) = 0,5, so such a point counts
// half; |w| up to 1,5 keeps full weight.
const std::string_view kAnalysisRobustHint =
    "Robuste Schätzung: jeder Punkt wird nach seiner betragsgrößten Testgröße w iterativ "
    "heruntergewichtet (Huber: min(1; 1,5/|w|), dänisch: ab |w| = 2 exponentiell fallend), "
    "verdächtige Punkte werden genannt. Keine: kleinste Quadrate.";
// The robust box lists these in the order none, Huber, Danish, and weightingfields.cpp maps its
// index through kRobustKinds in that same order, so the two must change together.
const std::string_view kAnalysisRobustNone = "keine";
const std::string_view kAnalysisRobustHuber = "Huber";
const std::string_view kAnalysisRobustDanish = "dänisch";

// These are the field labels without "&", colon and unit. TWeightingFields::FieldNames gathers
// them, and SigmaOf passes the σ Start or σ Ziel name to BadSigmaFieldText.
const std::string_view kFieldSigma0 = "sigma0";
const std::string_view kFieldSigmaStart = "σ Start";
const std::string_view kFieldSigmaTarget = "σ Ziel";
const std::string_view kFieldSigmaFile = "σ-Datei";
const std::string_view kFieldSigmaColumns = "σ aus Spalten 6–8";
const std::string_view kFieldVarianceComponents = "Varianzkomponenten";

// The switch lists every enumerator with no default, so a compiler that warns on unhandled
// enumerators points here when a model is added.
std::string_view ModelTitle(Model model) {
  switch (model) {
    case Model::Similarity7: return "Ähnlichkeitstransformation (7 Parameter)";
    case Model::Rigid6: return "starre Bewegung (6 Parameter)";
    case Model::Horizontal5: return "Lage (5 Parameter)";
  }
  // Reached only for a value outside the three enumerators (e.g. one cast from an integer); it
  // yields an empty title.
  return {};
}

// E.g. field kFieldSigmaTarget and value "abc" give "Ungültiger Wert für σ Ziel: abc (eine
// positive Zahl in Metern)".
std::string BadSigmaFieldText(std::string_view field, std::string_view value) {
  return Joined({"Ungültiger Wert für ", field, ": ", value, " (eine positive Zahl in Metern)"});
}

// Started texts end in a space and "…" so they read as ongoing; the Recompute pair differs from
// the Run pair only by "neu".
const std::string_view kStatusRunStarted = "Transformation wird berechnet …";
const std::string_view kStatusRunDone = "Transformation berechnet";
const std::string_view kStatusRecomputeStarted = "Transformation wird neu berechnet …";
const std::string_view kStatusRecomputeDone = "Transformation neu berechnet";
const std::string_view kStatusRunFailedKept =
    "Berechnung fehlgeschlagen: das frühere Ergebnis bleibt in Kraft";
const std::string_view kStatusRunFailedNone =
    "Berechnung fehlgeschlagen: keine Transformation in Kraft";
const std::string_view kStatusObjStarted = "OBJ-Datei wird transformiert …";
const std::string_view kStatusObjFailed = "OBJ-Datei nicht transformiert: Fehler";
const std::string_view kStatusPrintStarted = "Protokoll wird gedruckt …";
const std::string_view kStatusPrintDone = "Protokoll gedruckt";
const std::string_view kStatusPrintCancelled = "Drucken abgebrochen";
const std::string_view kStatusPrintFailed = "Drucken fehlgeschlagen";
const std::string_view kStatusExportStarted = "Ergebnis wird exportiert …";
const std::string_view kStatusExportDone = "Ergebnis exportiert";
const std::string_view kStatusExportFailed = "Export fehlgeschlagen";
const std::string_view kStatusReportPrintStarted = "Bericht wird gedruckt …";
const std::string_view kStatusReportPrintDone = "Bericht gedruckt";
const std::string_view kStatusReportPrintFailed = "Drucken des Berichts fehlgeschlagen";

const std::string_view kCancel = "Abbrechen";
const std::string_view kCancelHint = "Den laufenden Befehl abbrechen (Esc)";
// The wording promises that nothing was written and that earlier files are unchanged, so it fits
// only commands that leave their files untouched when cancelled.
const std::string_view kStatusCancelled = "Abgebrochen: nichts geschrieben, frühere Dateien unverändert";
const std::string_view kStatusRunCancelledKept =
    "Berechnung abgebrochen: das frühere Ergebnis bleibt in Kraft";
const std::string_view kStatusRunCancelledNone =
    "Berechnung abgebrochen: keine Transformation in Kraft";

const std::string_view kPointFileFilter = "Punktdateien PNR NIV X Y Z (*.txt *.TXT *.asc *.ASC)";
const std::string_view kAllFilesFilter = "Alle Dateien (*)";
const std::string_view kModelButtonHint =
    "Modell oder Scan wählen: OBJ, PLY, LAS oder ASCII-Punktwolke (das Format wird am Inhalt erkannt)";
// The size 6 must match the header's declaration. The first entry repeats every pattern of the
// four format entries after it, so a new format needs its patterns there too. The last entry
// copies kAllFilesFilter, which is defined above and so initialised first within this file.
const std::string_view kModelFilters[6] = {
    "Modelle und Scans (*.obj *.OBJ *.ply *.PLY *.las *.LAS *.xyz *.XYZ *.pts *.PTS *.asc *.ASC)",
    "Wavefront OBJ (*.obj *.OBJ)",
    "PLY (*.ply *.PLY)",
    "LAS (*.las *.LAS)",
    "ASCII-Punktwolke (*.xyz *.XYZ *.pts *.PTS *.asc *.ASC)",
    kAllFilesFilter,
};

const std::string_view kStatusStatisticsStarted = "Statistik für die Auswertung wird berechnet …";
const std::string_view kStatisticsCancelled = "abgebrochen";

const std::string_view kStatusCarryStarted = "Datei wird transformiert …";
const std::string_view kStatusCarryFailed = "Datei nicht transformiert: Fehler";

// Same text as kAnalysisCopy but a separate constant; changing one leaves the other.
const std::string_view kCopy = "Kopieren";
const std::string_view kSelectAll = "Alles markieren";

const std::string_view kNothingToPrint = "Das Protokoll ist leer: nichts zu drucken";
const std::string_view kPrintJobNotFinished = "Der Druckauftrag konnte nicht abgeschlossen werden";
const std::string_view kNoDefaultPrinter = "Aktuell ist kein Standarddrucker ausgewählt";
const std::string_view kPrintJobNotStarted = "Der Druckauftrag konnte nicht gestartet werden";

// E.g. "bericht.pdf" gives "Die Druckdatei bericht.pdf kann nicht angelegt werden".
std::string PrintFileNotCreatedText(std::string_view fileName) {
  return Joined({"Die Druckdatei ", fileName, " kann nicht angelegt werden"});
}

// The printer name is inserted as given, with no quotes around it.
std::string PrinterJobNotStartedText(std::string_view printerName) {
  return Joined({"Der Druckauftrag für den Drucker ", printerName, " konnte nicht gestartet werden"});
}

}  // namespace orthavion::texts
