/*
 * Defines the German texts declared in reporttexts.h as string views over string literals, so each
 * one stays valid for the whole run and can be held or passed on without copying. residualplot.cpp
 * takes the plot texts for its SVG legend, axes and title. The report and column texts go into
 * tables and headings. The two functions build the legend's scale lines from a length the caller
 * has already formatted.
 */
#include "report/reporttexts.h"

#include "base/texts.h"

namespace orthavion::texts {

// Used twice by residualplot.cpp: as the bold legend heading and as the SVG document's title
// element.
const std::string_view kPlotTitle = "Lageplan der Restklaffen";
const std::string_view kPlotAxisX = "X [m]";
const std::string_view kPlotAxisY = "Y [m]";
const std::string_view kPlotUsedPoint = "Passpunkt";
// A check point is drawn as a hollow circle with a dashed vector, so this entry names what the
// legend's circle stands for.
const std::string_view kPlotCheckPoint = "Kontrollpunkt (nicht verwendet)";
const std::string_view kPlotNewPoint = "Neupunkt";
const std::string_view kPlotFlagged = "Testgröße über dem kritischen Wert";
// States the bar's direction in words, so it must agree with HeightBar, which draws a positive vZ
// upward from the point.
const std::string_view kPlotHeightResidual = "vZ (Balken, positiv nach oben)";
const std::string_view kPlotTargetResidual = "Restklaffe im Zielsystem";
const std::string_view kPlotStartResidual = "Restklaffe im Startsystem";
// Printed below kPlotStartResidual in a 10-unit font, as a second line of the same entry. Both
// appear only when some point carries a start-system residual.
const std::string_view kPlotStartResidualTurned = "(in die Lage des Zielsystems gedreht)";

// `length` is the vector scale's RoundLength::Text(), so "5 mm" gives "Restklaffen vX, vY: 1 cm ≙
// 5 mm". The ≙ sign is non-ASCII and relies on the SVG being written as UTF-8.
std::string PlotVectorScaleText(std::string_view length) {
  return Joined({"Restklaffen vX, vY: 1 cm ≙ ", length});
}

// `length` is the scale bar's RoundLength::Text(), e.g. "100 m"; the legend writes this line just
// above the two-colour bar.
std::string PlotScaleBarText(std::string_view length) { return Joined({"Maßstab: ", length}); }

const std::string_view kReportTitle = "Orthavion – Transformationsbericht";
const std::string_view kReportStartFile = "Startsystem";
const std::string_view kReportTargetFile = "Zielsystem";
const std::string_view kReportModel = "Modell";
const std::string_view kReportRunTime = "Berechnet am";
const std::string_view kReportTest = "Test";
const std::string_view kReportWTest = "w-Test (Baarda, sigma0 a priori)";
const std::string_view kReportTauTest = "Tau-Test (Pope, m0 a posteriori)";
const std::string_view kReportAlpha = "Irrtumswahrscheinlichkeit Alpha";
const std::string_view kReportCriticalValue = "kritischer Wert";
const std::string_view kReportDegreesOfFreedom = "Freiheitsgrade";
const std::string_view kReportSigma0 = "sigma0 a priori [m]";
const std::string_view kReportNoSigma0 = "keines (m0 a posteriori)";
// The 0.95 quantile is fixed in the text, so it does not follow any change to the probability that
// the test itself uses.
const std::string_view kReportGlobalTest = "Globaltest [vv]/sigma0² gegen Chi²(f; 0.95)";
const std::string_view kReportParameters = "Parameter";
const std::string_view kReportValue = "Wert";
const std::string_view kReportSigma = "Sigma";
const std::string_view kReportScale = "Maßstab m";
const std::string_view kReportControlPoints =
    "Passpunkte: Restklaffen, Redundanzanteile r, Testgrößen und MDB";
const std::string_view kReportPointNumber = "Punktnummer";
// The leading "!" is the same mark as kTitleFlag, which heads the flag column; change both
// together.
const std::string_view kReportFlagLegend = "! Testgröße über dem kritischen Wert";
const std::string_view kReportStep = "Schritt";
const std::string_view kReportTestValue = "Testgröße";
const std::string_view kReportNoNewPoints = "Keine Neupunkte";
const std::string_view kReportProj = "PROJ-Zeichenketten";
const std::string_view kReportProjForward = "vorwärts (Start- nach Zielsystem)";
const std::string_view kReportProjInverse = "rückwärts (Ziel- nach Startsystem)";
const std::string_view kSnoopingCaption = "Datensnooping";
const std::string_view kReportWTestWeighted = "w-Test (Baarda, Standardabweichungen a priori)";
const std::string_view kReportWeighting = "Gewichtung";
const std::string_view kReportWeightingValue =
    "Standardabweichungen a priori je Koordinate (Varianzfaktor 1)";
const std::string_view kReportGlobalTestWeighted = "Globaltest [pvv] gegen Chi²(f; 0.95)";
const std::string_view kReportSigmaApriori = "Sigma a priori";
const std::string_view kReportSigmaAposteriori = "Sigma a posteriori";
const std::string_view kReportWeighted = "Gewichtete Ausgleichung";
const std::string_view kReportMethod = "Verfahren";
const std::string_view kReportGaussHelmert = "Gauß-Helmert-Modell (Fehler in Start- und Zielsystem)";
const std::string_view kReportGaussMarkov = "Gauß-Markov-Modell (Startsystem fehlerfrei)";
const std::string_view kReportIterations = "Iterationen";
const std::string_view kReportTolerance = "Abbruchschranke [m]";
const std::string_view kReportS0 = "s0 a posteriori (Gewichtseinheit)";
const std::string_view kReportRobust = "Robuste Schätzung";
// The tuning constants are written into the text (k = 1.5 here, c = 2 below), so they must be kept
// equal to the ones the estimator uses.
const std::string_view kReportHuber = "Huber (k = 1.5)";
const std::string_view kReportDanish = "Dänische Methode (c = 2)";
const std::string_view kReportNoRobust = "keine (kleinste Quadrate)";
const std::string_view kReportRobustIterations = "Iterationen der robusten Schätzung";
const std::string_view kReportVarianceComponents = "Varianzkomponenten";
const std::string_view kReportGroup = "Gruppe";
const std::string_view kReportFactor = "Faktor sigma²";
const std::string_view kReportGroupRedundancy = "Redundanz";
const std::string_view kReportControlPointsTarget =
    "Passpunkte im Zielsystem: Restklaffen, Redundanzanteile r, Testgrößen und MDB";
const std::string_view kReportControlPointsStart =
    "Passpunkte im Startsystem: Restklaffen, Redundanzanteile r, Testgrößen und MDB";
const std::string_view kReportDeviations = "Standardabweichungen a priori und Robustgewichte";
const std::string_view kReportSuspected = "Verdächtige Punkte (robuste Schätzung)";
const std::string_view kReportNoSuspected = "keine";
// A strftime-style pattern: day.month.four-digit year, then hours on a 24-hour clock, minutes and
// seconds.
const std::string_view kReportTimeFormat = "%d.%m.%Y %H:%M:%S";

// Units stand in square brackets: metres for lengths, and no unit for the dimensionless redundancy
// shares r, test values w and τ.
const std::string_view kTitleVx = "vX [m]";
const std::string_view kTitleVy = "vY [m]";
const std::string_view kTitleVz = "vZ [m]";
const std::string_view kTitleVs = "vS [m]";
const std::string_view kTitleX = "X [m]";
const std::string_view kTitleY = "Y [m]";
const std::string_view kTitleZ = "Z [m]";
const std::string_view kTitleSx = "sX [m]";
const std::string_view kTitleSy = "sY [m]";
const std::string_view kTitleSz = "sZ [m]";
const std::string_view kTitleRx = "rX";
const std::string_view kTitleRy = "rY";
const std::string_view kTitleRz = "rZ";
const std::string_view kTitleWx = "wX";
const std::string_view kTitleWy = "wY";
const std::string_view kTitleWz = "wZ";
// τ is a non-ASCII character, so every output that shows these titles has to carry UTF-8.
const std::string_view kTitleTauX = "τX";
const std::string_view kTitleTauY = "τY";
const std::string_view kTitleTauZ = "τZ";
const std::string_view kTitleMdbX = "MDB X [m]";
const std::string_view kTitleMdbY = "MDB Y [m]";
const std::string_view kTitleMdbZ = "MDB Z [m]";
const std::string_view kTitleFlag = "!";
const std::string_view kTitleTx = "tx [m]";
const std::string_view kTitleTy = "ty [m]";
const std::string_view kTitleTz = "tz [m]";
// These start with the same letters as the redundancy titles kTitleRx to kTitleRz; only the
// "[gon]" unit tells the rotation angles apart.
const std::string_view kTitleAngleX = "rX [gon]";
const std::string_view kTitleAngleY = "rY [gon]";
const std::string_view kTitleAngleZ = "rZ [gon]";
const std::string_view kTitleScalePpm = "m [ppm]";
// [vv] is the sum of squared residuals in metres, hence m²; the weighted [pvv] below carries no
// unit.
const std::string_view kTitleVv = "[vv] [m²]";
const std::string_view kTitleM0 = "m0 [m]";
const std::string_view kTitleSigmaStartX = "sX Start [m]";
const std::string_view kTitleSigmaStartY = "sY Start [m]";
const std::string_view kTitleSigmaStartZ = "sZ Start [m]";
const std::string_view kTitleSigmaTargetX = "sX Ziel [m]";
const std::string_view kTitleSigmaTargetY = "sY Ziel [m]";
const std::string_view kTitleSigmaTargetZ = "sZ Ziel [m]";
const std::string_view kTitleVtpv = "[pvv]";
const std::string_view kTitleS0 = "s0";
const std::string_view kTitleRobustWeight = "Robustgewicht";
const std::string_view kTitleSuspected = "verdächtig";

}  // namespace orthavion::texts
