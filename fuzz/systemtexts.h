#pragma once
#include <algorithm>
#include <utility>
#include <string_view>

namespace fuzzcheck {

/// The fixed error texts with which a failed run or OBJ command may end,
/// written down here independently of the program's catalogue (a test
/// compares the two).
inline constexpr std::string_view kFixedErrorTexts[] = {
    "Ungültige Gleitkommaoperation",
    "Gleitkommadivision durch Null",
    "Gleitkommaüberlauf",
    "Datei nicht gefunden",
    "Ungültiger Dateiname",
    "Zu viele geöffnete Dateien",
    "Dateizugriff verweigert",
    "Stream konnte nicht gespeichert werden",
};

/// The fixed texts with which a LAS or PLY file is refused.
inline constexpr std::string_view kScanErrorTexts[] = {
    "Keine LAS-Datei (die Kennung „LASF“ fehlt)",
    "Die Datei endet vor dem Ende des LAS-Kopfs",
    "Komprimierte LAS-Datei (LAZ) wird nicht unterstützt: bitte zuerst entpacken",
    "Ungültiger Maßstabsfaktor im LAS-Kopf (erwartet: eine positive endliche Zahl)",
    "Ungültiger Versatz im LAS-Kopf (erwartet: eine endliche Zahl)",
    "Koordinate passt nicht in die 32-Bit-Ganzzahlen der LAS-Datei (Grenzen im LAS-Kopf falsch?)",
    "Keine PLY-Datei (die erste Zeile ist nicht „ply“)",
    "PLY-Kopf ohne „end_header“",
    "PLY-Datei ohne Element „vertex“",
    "Element „vertex“ ohne die Eigenschaften x, y und z",
    "Listen im Element „vertex“ werden nicht unterstützt (x, y und z müssen Zahlen sein)",
    "x, y und z des Elements „vertex“ müssen float oder double sein",
    "Zu wenige Felder im Datensatz des Elements „vertex“",
    "Zeile der PLY-Datei länger als 1 MiB",
};

/// True when `text` is one of the LAS and PLY refusals that name numbers,
/// types or lines of the file: their openings and closings.
inline bool IsScanErrorText(std::string_view text) {
  if (std::find(std::begin(kScanErrorTexts), std::end(kScanErrorTexts), text) != std::end(kScanErrorTexts))
    return true;
  constexpr std::pair<std::string_view, std::string_view> kBuilt[] = {
      {"LAS-Version ", " wird nicht unterstützt (1.0 bis 1.4)"},
      {"LAS-Kopf zu kurz: ", ")"},
      {"Unbekanntes Punktformat ", " (0 bis 10)"},
      {"Punktlänge ", ")"},
      {"Beginn der Punkte (Byte ", ")"},
      {"Die Datei enthält nur ", " Punkte"},
      {"VLR ", " reicht über den Beginn der Punkte hinaus"},
      {"EVLR ", " reicht über das Ende der Datei hinaus"},
      {"Beginn der EVLRs (Byte ", ")"},
      {"Unbekanntes PLY-Format: ", ""},
      {"Unbekannter PLY-Datentyp: ", ""},
      {"Ungültige PLY-Kopfzeile: ", ""},
      {"Die Datei endet nach ", "“"},
      {"Ungültige Listenlänge ", "“"},
      {"„", "“ ist keine Zahl"},
  };
  for (const auto& [opening, closing] : kBuilt)
    if (text.starts_with(opening) && text.ends_with(closing) && text.size() >= opening.size() + closing.size())
      return true;
  return false;
}

/// True when `text` is the error of a point-file line that is no record:
/// "Zeile <n> in „<file>“: " and then "„<field>“ ist keine Zahl",
/// "„<field>“ ist keine ganze Zahl" or the fields that are missing.
inline bool IsPointLineErrorText(std::string_view text) {
  constexpr std::string_view kLine = "Zeile ", kIn = " in „", kClose = "“: ";
  if (!text.starts_with(kLine)) return false;
  text.remove_prefix(kLine.size());
  const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
  if (digits == 0 || text[0] == '0' || !text.substr(digits).starts_with(kIn)) return false;
  text.remove_prefix(digits + kIn.size());
  // The file name may hold "“: " itself; any of its occurrences may close it.
  constexpr std::string_view kMissing[] = {
      "NIV, X, Y und Z fehlen (erwartet: PNR NIV X Y Z)",
      "X, Y und Z fehlen (erwartet: PNR NIV X Y Z)",
      "Y und Z fehlen (erwartet: PNR NIV X Y Z)",
      "Z fehlt (erwartet: PNR NIV X Y Z)",
  };
  for (std::size_t at = text.find(kClose); at != std::string_view::npos;
       at = text.find(kClose, at + 1)) {
    const std::string_view problem = text.substr(at + kClose.size());
    if (std::find(std::begin(kMissing), std::end(kMissing), problem) != std::end(kMissing))
      return true;
    for (const std::string_view ending : {"“ ist keine Zahl", "“ ist keine ganze Zahl"})
      if (problem.starts_with("„") && problem.ends_with(ending) &&
          problem.size() > std::string_view("„").size() + ending.size())
        return true;
  }
  return false;
}

/// True when `text` counts the control points of a failed estimation:
/// "<n> Passpunkte" ("1 Passpunkt"), optionally " (<k> ausgeschlossen)",
/// then ", mindestens <m> nötig" or " auf einer Geraden, mindestens <m>
/// nicht auf einer Geraden nötig".
inline bool IsCountedCauseText(std::string_view text) {
  const auto number = [&text] {
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    text.remove_prefix(digits);
    return digits > 0;
  };
  const auto take = [&text](std::string_view word) {
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
  };
  if (!number() || !(take(" Passpunkte") || take(" Passpunkt"))) return false;
  if (take(" (") && !(number() && take(" ausgeschlossen)"))) return false;
  const bool onALine = take(" auf einer Geraden");
  if (!take(", mindestens ") || !number()) return false;
  return text == (onALine ? " nicht auf einer Geraden nötig" : " nötig");
}

/// True when `text` is one of the system's error texts, with which every
/// failed command must end: the floating-point errors, the I/O errors, the
/// full protocol, the failed save, the messages that name a file that
/// cannot be created or opened (their name and reason vary), those that
/// name a point-file line that is no record. A second line may name the
/// file ("Datei: „<name>“") or the record ("Zeile <n> in „<name>“",
/// "Datensatz <n> in „<name>“") the error concerns, the role of a file
/// without a name ("Startsystem: kein Dateiname angegeben"), or the count
/// of control points of a failed estimation.
inline bool IsSystemErrorText(std::string_view text) {
  if (const std::size_t lf = text.find('\n'); lf != std::string_view::npos) {
    const std::string_view concern = text.substr(lf + 1);
    const auto quotedName = [](std::string_view rest) {
      return rest.starts_with("„") && rest.ends_with("“") && rest.size() > 6;
    };
    const auto numbered = [&](std::string_view opening) {
      if (!concern.starts_with(opening)) return false;
      const std::string_view rest = concern.substr(opening.size());
      const std::size_t digits = rest.find_first_not_of("0123456789");
      return digits > 0 && digits != std::string_view::npos && rest.substr(digits).starts_with(" in ") &&
             quotedName(rest.substr(digits + 4));
    };
    const bool named = (concern.starts_with("Datei: ") && quotedName(concern.substr(7))) ||
                       numbered("Zeile ") || numbered("Datensatz ") ||
                       (concern.ends_with(": kein Dateiname angegeben") &&
                        concern.find('\n') == std::string_view::npos) ||
                       IsCountedCauseText(concern);
    return named && IsSystemErrorText(text.substr(0, lf));
  }
  if (IsPointLineErrorText(text) || IsScanErrorText(text)) return true;
  if (std::find(std::begin(kFixedErrorTexts), std::end(kFixedErrorTexts), text) !=
      std::end(kFixedErrorTexts))
    return true;

  constexpr std::string_view kIoError = "E/A-Fehler ";
  if (text.starts_with(kIoError)) {
    const std::string_view number = text.substr(kIoError.size());
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
  }
  // "Datei "<name>" kann nicht erstellt werden. <reason>" and
  // "Datei <name> kann nicht geöffnet werden. <reason>".
  const auto namesFile = [text](std::string_view opening, std::string_view middle) {
    const std::size_t at = text.rfind(middle);
    return text.starts_with(opening) && at != std::string_view::npos && at >= opening.size() &&
           at + middle.size() < text.size();
  };
  return namesFile("Datei \"", "\" kann nicht erstellt werden. ") ||
         namesFile("Datei ", " kann nicht geöffnet werden. ");
}

}  // namespace fuzzcheck
