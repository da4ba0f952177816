#pragma once
// The adjustment's own texts: the protocol lines of excluded points, check
// points, data snooping and the statistics sections, and the errors of an
// exclusion, of a-priori deviations that do not fit the point files and of
// options that do not go together. Written once in statisticstexts.cpp (see
// base/texts.h); the report and the analysis window use the captions and
// words they share with the protocol from here.

#include <string>
#include <string_view>

namespace orthavion::texts {

/// "Ausgeschlossene Punkte: <a>, <b>" or "Ausgeschlossene Punkte: keine"
std::string ExcludedPointsText(const std::string& joinedIds);
/// "keine": no point excluded.
extern const std::string_view kNoPoints;
/// "Kein Passpunkt: <id> (--exclude)"
std::string NotAControlPointText(std::string_view id);
/// "Punkt doppelt ausgeschlossen: <id> (--exclude)"
std::string ExcludedTwiceText(std::string_view id);

// Options that do not go together, named as the front end names them
// (statistics/optionconflict.h).
/// "<option> und <other> schließen einander aus"
std::string ExclusiveOptionsText(std::string_view option, std::string_view other);
/// "<option> braucht Standardabweichungen a priori (<start>, <target>,
/// <file> oder <columns>)"
std::string NeedsDeviationsText(std::string_view option, std::string_view start,
                                std::string_view target, std::string_view file,
                                std::string_view columns);

// The a-priori standard deviations of a point's coordinates in `system`
// (`kRoleStartFile` "Startsystem" or `kRoleTargetFile` "Zielsystem").
/// "Keine Standardabweichung a priori für Punkt <id> (<system>)"
std::string NoDeviationText(std::string_view id, std::string_view system);
/// "Standardabweichung a priori für Punkt <id> (<system>) <problem>", the
/// problem one of the texts below.
std::string BadPointDeviationText(std::string_view id, std::string_view system,
                                  std::string_view problem);
/// What is wrong with a deviation: negative; not finite; 0 in the target
/// system.
extern const std::string_view kPointDeviationNegative, kPointDeviationNotFinite,
    kPointTargetDeviationZero;

// Captions and column titles of the sections.
extern const std::string_view kCheckPointsCaption, kCheckPointsTitles, kSnoopingNothingExcluded,
    kParameterAccuracyCaption, kSigmaAprioriCaption, kSigmaAposterioriCaption, kParameterTitles,
    kCorrelationCaption, kControlPointTestCaption, kWTestLine, kTauTestLine,
    kControlPointTestTitles, kNewPointAccuracyCaption, kNewPointAccuracyTitles;
/// "-": a figure that a coordinate does not have.
extern const std::string_view kNoTestValue;
/// The global test's verdicts.
extern const std::string_view kAccepted, kRejected;

// Line formats of the sections (text/numformat.h conversions).
extern const std::string_view kSnoopingHeadFormat, kSnoopingStepFormat, kUnitWeightFormat,
    kTranslationSigmaFormat, kAngleSigmaFormat, kScaleSigmaFormat, kTestLineFormat,
    kGlobalTestFormat;

}  // namespace orthavion::texts
