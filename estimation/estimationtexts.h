#pragma once
// The estimation's own texts: the protocol's line that names the model of
// an estimate and the causes of a failed estimation that a count tells.
// Of the program only estimate.cpp and controlcount.cpp include this
// header, so changing a text recompiles those files alone (see
// base/texts.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/texts.h"

namespace orthavion::texts {

/// "Modell: <name> (<the parameters>)", one per model.
inline constexpr std::string_view kModelLineSimilarity7 =
    "Modell: similarity7 (7 Parameter: 3 Translationen, 3 Rotationen, Maßstab)";
inline constexpr std::string_view kModelLineRigid6 =
    "Modell: rigid6 (6 Parameter: 3 Translationen, 3 Rotationen, Maßstab fest 1)";
inline constexpr std::string_view kModelLineHorizontal5 =
    "Modell: horizontal5 (5 Parameter: Lage mit Translation, Drehung um die Lotrichtung und "
    "Maßstab; Höhe nur verschoben)";

/// "<n> Passpunkte" ("1 Passpunkt"), and " (<k> ausgeschlossen)" when
/// `excluded` points were left out.
inline std::string ControlPointsCountText(std::int32_t n, std::int32_t excluded) {
  std::string text = Joined({std::to_string(n), n == 1 ? " Passpunkt" : " Passpunkte"});
  if (excluded > 0) text += Joined({" (", std::to_string(excluded), " ausgeschlossen)"});
  return text;
}

/// "<n> Passpunkte, mindestens <minimum> nötig"
inline std::string TooFewControlPointsText(std::int32_t n, std::int32_t excluded,
                                           std::int32_t minimum) {
  return Joined({ControlPointsCountText(n, excluded), ", mindestens ", std::to_string(minimum),
                 " nötig"});
}

/// "<n> Passpunkte auf einer Geraden, mindestens <minimum> nicht auf einer
/// Geraden nötig"
inline std::string ControlPointsOnALineText(std::int32_t n, std::int32_t excluded,
                                            std::int32_t minimum) {
  return Joined({ControlPointsCountText(n, excluded), " auf einer Geraden, mindestens ",
                 std::to_string(minimum), " nicht auf einer Geraden nötig"});
}

}  // namespace orthavion::texts
