#include "points/pointstexts.h"

#include <iterator>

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

std::string MissingFieldsText(long long line, std::string_view file, int firstMissing) {
  static constexpr std::string_view kFields[] = {"PNR", "NIV", "X", "Y", "Z"};
  constexpr int kCount = static_cast<int>(std::size(kFields));
  std::string missing;
  for (int k = firstMissing; k < kCount; ++k) {
    if (k > firstMissing) missing += k + 1 == kCount ? " und " : ", ";
    missing += kFields[k];
  }
  return Joined({LineOfFile(line, file), missing,
                 firstMissing + 1 == kCount ? " fehlt" : " fehlen",
                 " (erwartet: PNR NIV X Y Z)"});
}

std::string RepeatedNumbersText(std::string_view file, const std::vector<std::string>& shown,
                                long long count) {
  std::string text = Joined({count == 1 ? "Doppelte Punktnummer in „" : "Doppelte Punktnummern in „",
                             file, "“: "});
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) text += ", ";
    text += shown[i];
  }
  const long long more = count - static_cast<long long>(shown.size());
  if (more > 0)
    text += Joined({" und ", std::to_string(more), " weitere (", std::to_string(count),
                    " insgesamt)"});
  return text;
}

}  // namespace orthavion::texts
