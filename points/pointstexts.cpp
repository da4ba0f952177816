/*
 * Builds the point-file readers' error and note texts by joining pieces with `Joined`. Every line
 * error begins with the prefix from `LineOfFile`, so all of them name the line and the file the
 * same way. The deviation problems and the deviation file's role are constants that callers pass
 * back in.
 */
#include "points/pointstexts.h"

#include "base/texts.h"

namespace orthavion::texts {

namespace {

/// "Zeile <line> in „<file>“: "
std::string LineOfFile(long long line, std::string_view file) {
  return Joined({"Zeile ", std::to_string(line), " in „", file, "“: "});
}

}  // namespace

std::string NotANumberText(long long line, std::string_view file, std::string_view field) {
  return Joined({LineOfFile(line, file), "„", field, "“ ist keine Zahl"});
}

std::string NotAnIntegerText(long long line, std::string_view file, std::string_view field) {
  return Joined({LineOfFile(line, file), "„", field, "“ ist keine ganze Zahl"});
}

std::string MissingFieldsText(long long line, std::string_view file,
                              std::span<const std::string_view> fields, int firstMissing) {
  const int count = static_cast<int>(fields.size());
  std::string missing, expected;
  // `expected` lists every field, while `missing` gathers only the fields from `firstMissing` on,
  // with " und " before the last; for PNR NIV X Y Z and `firstMissing` 3 this gives "Y und Z" and
  // then " fehlen".
  for (int k = 0; k < count; ++k) {
    expected += k > 0 ? " " : "";
    expected += fields[k];
    if (k < firstMissing) continue;
    if (k > firstMissing) missing += k + 1 == count ? " und " : ", ";
    missing += fields[k];
  }
  return Joined({LineOfFile(line, file), missing, firstMissing + 1 == count ? " fehlt" : " fehlen",
                 " (erwartet: ", expected, ")"});
}

std::string BadDeviationText(long long line, std::string_view file, std::string_view column,
                             std::string_view field, std::string_view problem) {
  return Joined({LineOfFile(line, file), column, " „", field, "“ ", problem});
}

const std::string_view kDeviationNegative = "ist negativ";
const std::string_view kDeviationTooLarge = "ist zu groß";
const std::string_view kTargetDeviationZero =
    "ist 0 (im Zielsystem muss die Standardabweichung positiv sein)";

const std::string_view kRoleDeviationFile = "Standardabweichungen";

std::string RepeatedNumbersText(std::string_view file, const std::vector<std::string>& shown,
                                long long count) {
  // The singular heading is used only when exactly one number repeats.
  std::string text = Joined({count == 1 ? "Doppelte Punktnummer in „" : "Doppelte Punktnummern in „",
                             file, "“: "});
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) text += ", ";
    text += shown[i];
  }
  // Numbers counted but not shown go into the tail: with a count of 8 and 3 shown, " und 5 weitere
  // (8 insgesamt)" is added. Nothing is added when every counted number is shown.
  const long long more = count - static_cast<long long>(shown.size());
  if (more > 0)
    text += Joined({" und ", std::to_string(more), " weitere (", std::to_string(count),
                    " insgesamt)"});
  return text;
}

}  // namespace orthavion::texts
