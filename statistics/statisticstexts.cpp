/*
 * Defines the German protocol and error texts declared in statisticstexts.h. The functions join
 * their arguments into one message with Joined, and the constants hold captions, column titles,
 * verdicts and printf-style line formats shared by the protocol, the report and the analysis
 * window.
 */
#include "statistics/statisticstexts.h"

#include "base/texts.h"

namespace orthavion::texts {

std::string ExcludedPointsText(const std::string& joinedIds) {
  // joinedIds arrives already joined; with no point excluded the caller passes kNoPoints.
  return Joined({"Ausgeschlossene Punkte: ", joinedIds});
}

const std::string_view kNoPoints = "keine";

std::string NotAControlPointText(std::string_view id) {
  return Joined({"Kein Passpunkt: ", id, " (--exclude)"});
}

std::string ExcludedTwiceText(std::string_view id) {
  return Joined({"Punkt doppelt ausgeschlossen: ", id, " (--exclude)"});
}

std::string ExclusiveOptionsText(std::string_view option, std::string_view other) {
  // option and other are the front end's own names, so one text serves command-line flags and
  // window fields alike.
  return Joined({option, " und ", other, " schließen einander aus"});
}

std::string NeedsDeviationsText(std::string_view option, std::string_view start,
                                std::string_view target, std::string_view file,
                                std::string_view columns) {
  // Lists the four deviation sources in the order start, target, file, columns, the order
  // OptionConflict passes them.
  return Joined({option, " braucht Standardabweichungen a priori (", start, ", ", target, ", ",
                 file, " oder ", columns, ")"});
}

std::string NoDeviationText(std::string_view id, std::string_view system) {
  return Joined({"Keine Standardabweichung a priori für Punkt ", id, " (", system, ")"});
}

std::string BadPointDeviationText(std::string_view id, std::string_view system,
                                  std::string_view problem) {
  // problem is one of the three texts below and follows the system in parentheses.
  return Joined({"Standardabweichung a priori für Punkt ", id, " (", system, ") ", problem});
}

const std::string_view kPointDeviationNegative = "ist negativ";
const std::string_view kPointDeviationNotFinite = "ist keine endliche Zahl";
// Only target deviations are rejected at 0, since start coordinates may be error-free.
const std::string_view kPointTargetDeviationZero = "ist 0 (im Zielsystem muss sie positiv sein)";

const std::string_view kCheckPointsCaption = "Kontrollpunkte (nicht in der Schätzung)";
// Two adjacent literals, joined at compile time into one title line.
const std::string_view kCheckPointsTitles =
    "Punktnummer              X              Y              Z         vX         vY"
    "         vZ         vS";
const std::string_view kSnoopingNothingExcluded = "Kein Punkt ausgeschlossen";
const std::string_view kParameterAccuracyCaption = "Genauigkeit der Parameter";
const std::string_view kSigmaAprioriCaption = "s = sigma0 a priori";
const std::string_view kSigmaAposterioriCaption = "s = m0 a posteriori";
const std::string_view kParameterTitles = "Parameter              Wert          Sigma";
const std::string_view kCorrelationCaption = "Korrelationsmatrix";
const std::string_view kControlPointTestCaption =
    "Passpunkte: Redundanzanteile r, Testgrößen w und MDB";
const std::string_view kWTestLine = "Test: w-Test (Baarda, sigma0 a priori)";
const std::string_view kTauTestLine = "Test: Tau-Test (Pope, m0 a posteriori)";
const std::string_view kControlPointTestTitles =
    "Punktnummer        rX     rY     rZ       wX       wY       wZ    MDB X    MDB Y    MDB Z";
const std::string_view kNewPointAccuracyCaption = "Genauigkeit der Neupunkte";
const std::string_view kNewPointAccuracyTitles =
    "Punktnummer             sX         sY         sZ";
// Also right-aligned by AppendOptional where a coordinate has no test value or MDB.
const std::string_view kNoTestValue = "-";
const std::string_view kAccepted = "angenommen";
const std::string_view kRejected = "abgelehnt";

// The order of the conversion specifiers is the order in which callers pass values, so reordering
// one means changing every use.
const std::string_view kSnoopingHeadFormat = "Datensnooping (%s, kritischer Wert %8.3f)";
const std::string_view kSnoopingStepFormat = "%d. %-14s %10.2f";
const std::string_view kUnitWeightFormat =
    "%s = %10.4f m, [vv]=%10.4f Freiheitsgrad= %d m0=%10.4f";
const std::string_view kTranslationSigmaFormat = "t%s [m]     %16.4f %14.4f";
const std::string_view kAngleSigmaFormat = "%s [gon]   %16.6f %14.6f";
const std::string_view kScaleSigmaFormat = "m [ppm]    %16.4f %14.4f";
const std::string_view kTestLineFormat = "%s, Alpha = %5.3f, kritischer Wert %8.3f";
// The 0.95 here is fixed text; it matches kGlobalTestLevel only while that level stays 0.05.
const std::string_view kGlobalTestFormat =
    "Globaltest: [vv]/sigma0² = %12.3f, Chi²(%d; 0.95) = %12.3f: %s";

}  // namespace orthavion::texts
