#pragma once
// The point-file readers' own texts: the errors of a line that is no point
// record or holds no valid a-priori deviation, and the note on point
// numbers that occur twice in one file. Written
// once in pointstexts.cpp (see base/texts.h).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orthavion::texts {

/// "Zeile <line> in „<file>“: „<field>“ ist keine Zahl": a coordinate that
/// is no number.
std::string NotANumberText(long long line, std::string_view file, std::string_view field);

/// "Zeile <line> in „<file>“: „<field>“ ist keine ganze Zahl": an NIV that
/// is no integer.
std::string NotAnIntegerText(long long line, std::string_view file, std::string_view field);

/// "Zeile <line> in „<file>“: Z fehlt (erwartet: PNR NIV X Y Z)", or
/// "... Y und Z fehlen (...)", "... X, Y und Z fehlen (...)": the line ends
/// before its field number `firstMissing` of the record's `fields` (for a
/// point file 1 NIV, 2 X, 3 Y, 4 Z).
std::string MissingFieldsText(long long line, std::string_view file,
                              std::span<const std::string_view> fields, int firstMissing);

/// "Zeile <line> in „<file>“: <column> „<field>“ <problem>": an a-priori
/// standard deviation that is no valid one, `problem` one of the texts
/// below.
std::string BadDeviationText(long long line, std::string_view file, std::string_view column,
                             std::string_view field, std::string_view problem);
/// What is wrong with a deviation: negative; too large for a number;
/// 0 in the target system.
extern const std::string_view kDeviationNegative, kDeviationTooLarge, kTargetDeviationZero;

/// "Standardabweichungen": what the deviation file is to a run, named by
/// the second line of its error when its name is empty.
extern const std::string_view kRoleDeviationFile;

/// "Doppelte Punktnummer in „<file>“: 12", "Doppelte Punktnummern in
/// „<file>“: 12, 17", and when `count` exceeds the numbers `shown`:
/// "Doppelte Punktnummern in „<file>“: 1, 2, 3 und 5 weitere (8 insgesamt)".
std::string RepeatedNumbersText(std::string_view file, const std::vector<std::string>& shown,
                                long long count);

}  // namespace orthavion::texts
