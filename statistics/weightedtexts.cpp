/*
 * Defines the German error builders and the protocol texts declared in weightedtexts.h. The four
 * functions fill their argument lists into fixed messages, and the constants are the captions,
 * titles and printf-style row formats used by weightedprotocol.cpp. Each format's placeholders
 * must match, in order and type, the argument list its caller passes. For example,
 * kIterationsFormat takes {iterations, tolerance}, as AddWeighted supplies them.
 */
#include "statistics/weightedtexts.h"

#include "base/texts.h"
#include "text/numformat.h"

namespace orthavion::texts {

// The shift is printed in %.3e, e.g. 1.234e-05 m.
std::string NotConvergingText(int iterations, double shift) {
  return FormatWith('.', "Die Ausgleichung konvergiert nicht: nach %d Iterationen ändert sich "
                         "ein Parameter noch um %.3e m",
                    {iterations, shift});
}

// The list order is rounds, factor, system, redundancy, to match %d %.6f %s %.3f. The system comes
// third in the list although it is second in the signature.
std::string ComponentsNotConvergingText(int rounds, std::string_view system, double factor,
                                        double redundancy) {
  return FormatWith('.',
                    "Die Varianzkomponenten konvergieren nicht: nach %d Runden Faktor %.6f im "
                    "%s (Redundanz %.3f)",
                    {rounds, factor, system, redundancy});
}

// Plain concatenation without formatting, so the system name must already be the inflected text,
// e.g. "…keine Redundanz im Zielsystem".
std::string NoComponentRedundancyText(std::string_view system) {
  return Joined({"Varianzkomponente nicht schätzbar: keine Redundanz im ", system});
}

std::string RobustNotConvergingText(int rounds, double change) {
  return FormatWith('.', "Die robuste Schätzung konvergiert nicht: nach %d Runden ändert sich "
                         "ein Gewicht noch um %.3e",
                    {rounds, change});
}

// These names also label the rows of the variance-components section.
const std::string_view kStartSystemName = "Startsystem";
const std::string_view kTargetSystemName = "Zielsystem";

const std::string_view kWeightedCaption = "Ausgleichung mit Standardabweichungen a priori";
const std::string_view kGaussHelmertLine =
    "Gauß-Helmert-Modell: Start- und Zielsystem beobachtet";
const std::string_view kGaussMarkovLine =
    "Gauß-Markov-Modell, gewichtet: Startsystem fehlerfrei";
const std::string_view kIterationsFormat = "Iterationen: %d (bis die Parameter um weniger als %.2e m ändern)";
const std::string_view kWeightedParametersCaption = "Parameter der Ausgleichung";
// Three placeholders in this order: s0, vᵀPv and the degrees of freedom.
const std::string_view kWeightedUnitWeightFormat =
    "s0 a posteriori = %10.4f, [vpv]=%12.4f Freiheitsgrad= %d (Varianzfaktor a priori 1)";
// Takes the statistic, the degrees of freedom, the quantile and the accepted/rejected word.
const std::string_view kWeightedGlobalTestFormat =
    "Globaltest: [vpv] = %12.3f, Chi²(%d; 0.95) = %12.3f: %s";
const std::string_view kWeightedParameterTitles =
    "Parameter              Wert  Sigma a priori  Sigma a posteriori";
// The %s receives the axis letter, giving "tx [m]", "ty [m]" and "tz [m]".
const std::string_view kWeightedTranslationFormat = "t%s [m]     %16.4f %14.4f %18.4f";
// The %s receives the whole parameter name, e.g. "rX".
const std::string_view kWeightedAngleFormat = "%s [gon]   %16.6f %14.6f %18.6f";
const std::string_view kWeightedScaleFormat = "m [ppm]    %16.4f %14.4f %18.4f";
const std::string_view kDeviationsCaption = "Standardabweichungen a priori [m]";
// Column titles are aligned to the "%-14s %8.4f…" rows written by AddDeviations.
const std::string_view kDeviationsTitles =
    "Punktnummer         sX       sY       sZ      sX'      sY'      sZ'";
const std::string_view kStartTestCaption =
    "Startsystem: Verbesserungen, Redundanzanteile r, Testgrößen w und MDB";
// Two adjacent literals joined into one title line for the thirteen start-test columns.
const std::string_view kStartTestTitles =
    "Punktnummer        vX       vY       vZ     rX     rY     rZ       wX       wY       wZ"
    "    MDB X    MDB Y    MDB Z";
const std::string_view kComponentsCaption = "Varianzkomponenten";
// Takes the system name, the factor, its square root and the redundancy.
const std::string_view kComponentFormat =
    "%-12s Faktor %10.4f (Sigma mal %8.4f), Redundanz %10.3f";
// Takes only the number of robust rounds.
const std::string_view kHuberLine = "Robuste Schätzung: Huber, k = 1.5, %d Runden";
const std::string_view kDanishLine = "Robuste Schätzung: dänische Methode, c = 2.0, %d Runden";
const std::string_view kRobustTitles = "Punktnummer     Gewicht";
// Receives either the joined ids or kNoPoints.
const std::string_view kSuspectedFormat = "Vermutete grobe Fehler: %s";
const std::string_view kWeightedTestLine = "Test: w-Test (Baarda, Standardabweichungen a priori)";
const std::string_view kWeightedEstimateFormat =
    "Parameter der Ausgleichung mit Standardabweichungen a priori (Iterationen: %d)";

}  // namespace orthavion::texts
