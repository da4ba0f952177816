#pragma once
// The weighted adjustment's own texts: its errors and its protocol
// sections. Written once in weightedtexts.cpp (see base/texts.h).

#include <string>
#include <string_view>

namespace orthavion::texts {

/// "Die Ausgleichung konvergiert nicht: nach <n> Iterationen ändert sich
/// ein Parameter noch um <shift> m"
std::string NotConvergingText(int iterations, double shift);
/// "Die Varianzkomponenten konvergieren nicht: nach <n> Runden Faktor <f>
/// im <system> (Redundanz <r>)"
std::string ComponentsNotConvergingText(int rounds, std::string_view system, double factor,
                                        double redundancy);
/// "Varianzkomponente nicht schätzbar: keine Redundanz im <system>"
std::string NoComponentRedundancyText(std::string_view system);
/// "Die robuste Schätzung konvergiert nicht: nach <n> Runden ändert sich
/// ein Gewicht noch um <change>"
std::string RobustNotConvergingText(int rounds, double change);

/// "Startsystem", "Zielsystem" as the errors name them.
extern const std::string_view kStartSystemName, kTargetSystemName;

// Captions, titles and line formats of the protocol's sections.
extern const std::string_view kWeightedCaption, kGaussHelmertLine, kGaussMarkovLine,
    kIterationsFormat, kWeightedParametersCaption, kWeightedUnitWeightFormat,
    kWeightedGlobalTestFormat, kWeightedParameterTitles, kWeightedTranslationFormat,
    kWeightedAngleFormat, kWeightedScaleFormat, kDeviationsCaption, kDeviationsTitles,
    kStartTestCaption, kStartTestTitles, kComponentsCaption, kComponentFormat, kHuberLine,
    kDanishLine, kRobustTitles, kSuspectedFormat, kWeightedTestLine, kWeightedEstimateFormat;

}  // namespace orthavion::texts
