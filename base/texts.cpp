/*
 * Defines each cross-layer text once, as a string_view over a string literal, and builds the texts
 * that carry values from literal pieces, the caller's arguments and std::to_string of counts, all
 * glued by Joined. ShortenedByText is the only builder that formats a double, with snprintf. No
 * builder checks its arguments, so an empty name leaves only the surrounding text.
 */
#include "base/texts.h"

#include <cmath>
#include <cstdio>

namespace orthavion::texts {

// The three texts thrown as Error by CheckFp, RaiseFpOverflow and RaiseFpInvalid.
const std::string_view kDivisionByZero = "Gleitkommadivision durch Null";
const std::string_view kOverflow = "Gleitkommaüberlauf";
const std::string_view kInvalidOperation = "Ungültige Gleitkommaoperation";

const std::string_view kFileNotFound = "Datei nicht gefunden";
const std::string_view kInvalidFileName = "Ungültiger Dateiname";
const std::string_view kTooManyOpenFiles = "Zu viele geöffnete Dateien";
const std::string_view kAccessDenied = "Dateizugriff verweigert";
// Ends in a space because the caller appends the numeric code directly after it.
const std::string_view kIoErrorPrefix = "E/A-Fehler ";
const std::string_view kStreamNotSaved = "Stream konnte nicht gespeichert werden";

// Each reason follows the full stop and space of CannotCreateText or CannotOpenText. None ends
// with a full stop, and kReasonOsErrorPrefix, like kIoErrorPrefix, ends in a space before the
// code.
const std::string_view kReasonFileNotFound = "Das System kann die angegebene Datei nicht finden";
const std::string_view kReasonPathNotFound = "Das System kann den angegebenen Pfad nicht finden";
const std::string_view kReasonAccessDenied = "Zugriff verweigert";
const std::string_view kReasonReadOnly = "Das Medium ist schreibgeschützt";
const std::string_view kReasonDiskFull =
    "Auf dem Datenträger ist nicht genügend Speicherplatz verfügbar";
const std::string_view kReasonNameTooLong = "Der Dateiname ist zu lang";
const std::string_view kReasonCannotOpen = "Das System kann die Datei nicht öffnen";
const std::string_view kReasonBadSyntax = "Die Syntax für den Dateinamen ist falsch";
const std::string_view kReasonNotAFile =
    "Das ist keine Datei, sondern ein Gerät oder ein Socket";
const std::string_view kReasonNoReader = "Die Pipe hat keinen Leser";
const std::string_view kReasonOsErrorPrefix = "Betriebssystemfehler ";

// The name is quoted here but not in CannotOpenText. For example, a.txt with kReasonAccessDenied
// gives: Datei "a.txt" kann nicht erstellt werden. Zugriff verweigert
std::string CannotCreateText(std::string_view shownName, std::string_view reason) {
  return Joined({"Datei \"", shownName, "\" kann nicht erstellt werden. ", reason});
}

std::string CannotOpenText(std::string_view shownName, std::string_view reason) {
  return Joined({"Datei ", shownName, " kann nicht geöffnet werden. ", reason});
}

const std::string_view kNoTransformation =
    "Keine Transformation vorhanden: bitte zuerst die Transformation berechnen";
const std::string_view kStatusFileSize = "Dateigröße ermitteln";
const std::string_view kStatusStream = "Datenstrom wird gelesen, bitte warten";
// The first line break ends the question proper. The batch program splits the text there to put
// its answer after the question, so no break may come before it.
const std::string_view kAskShorten =
    "Koordinaten kürzen?\n"
    "Ja zieht von X und Y des transformierten Modells ganze Vielfache von 10000 m ab, damit "
    "Programme, die mit einfacher Genauigkeit (float) rechnen, die Koordinaten genau "
    "darstellen; Z und alle anderen Zeilen bleiben unverändert.";

// std::to_string prints plain digits without grouping, so 1234 gives "1234 Datensätze, bitte
// warten".
std::string RecordsPleaseWaitText(long long records) {
  return Joined({std::to_string(records), " Datensätze, bitte warten"});
}

std::string ObjDoneText(long long vertices, long long records) {
  return Joined({"OBJ-Datei transformiert: ", std::to_string(vertices), " Eckpunkte, ",
                 std::to_string(records), " Datensätze"});
}

// Example: x = -20000 and y = 30000 give "; Koordinaten gekürzt: X + 20000, Y − 30000".
std::string ShortenedByText(double x, double y) {
  const auto removed = [](std::string_view axis, double by) {
    char digits[32];
    // Only the magnitude is printed, with no decimals; the sign goes into the operator instead. A
    // zero or negative zero is not below zero, so it prints as " − 0".
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(by));
    return Joined({axis, by < 0 ? " + " : " − ", digits});
  };
  return Joined({"; Koordinaten gekürzt: ", removed("X", x), ", ", removed("Y", y)});
}

std::string PointFileDoneText(long long points, long long records) {
  return Joined({"Punktdatei transformiert: ", std::to_string(points), " Punkte, ",
                 std::to_string(records), " Datensätze"});
}

std::string PointCloudDoneText(long long points, long long records) {
  return Joined({"Punktwolke transformiert: ", std::to_string(points), " Punkte, ",
                 std::to_string(records), " Datensätze"});
}

// Code 0 makes the third part "ohne Koordinatensystem" and the fourth empty, so 5 points give
// "LAS-Datei transformiert: 5 Punkte, ohne Koordinatensystem". Any other code, negative included,
// is printed after "EPSG:".
std::string LasDoneText(long long points, int epsg) {
  return Joined({"LAS-Datei transformiert: ", std::to_string(points), " Punkte, ",
                 epsg == 0 ? "ohne Koordinatensystem" : "Koordinatensystem EPSG:",
                 epsg == 0 ? "" : std::to_string(epsg)});
}

std::string PlyDoneText(long long points, long long coarse, long long first) {
  std::string text = Joined({"PLY-Datei transformiert: ", std::to_string(points), " Punkte"});
  // Only a non-zero count adds the clause, in the singular for exactly one. For example, 10, 1 and
  // 4 give "PLY-Datei transformiert: 10 Punkte; 1 Punkt als float nicht auf 1 mm genau (erster:
  // Datensatz 4), --double schreibt double".
  if (coarse != 0)
    text += Joined({"; ", std::to_string(coarse), coarse == 1 ? " Punkt" : " Punkte",
                    " als float nicht auf 1 mm genau (erster: Datensatz ", std::to_string(first),
                    "), --double schreibt double"});
  return text;
}

std::string NumbersCopiedText(long long lines, long long firstLine) {
  // Starts with "; " so that it can be appended to a status. For example, 3 and 7 give "; 3 Zeilen
  // mit Zahlen unverändert kopiert (erste: Zeile 7)".
  return Joined({"; ", std::to_string(lines), lines == 1 ? " Zeile" : " Zeilen",
                 " mit Zahlen unverändert kopiert (erste: Zeile ", std::to_string(firstLine), ")"});
}

std::string ConcernsFileText(std::string_view shownName) { return Joined({"Datei: ", shownName}); }

std::string ConcernsLineText(long long line, std::string_view shownName) {
  return Joined({"Zeile ", std::to_string(line), " in ", shownName});
}

std::string ConcernsRecordText(long long record, std::string_view shownName) {
  return Joined({"Datensatz ", std::to_string(record), " in ", shownName});
}

// For example, kRoleProtocolFile gives "Protokolldatei: kein Dateiname angegeben".
std::string NoFileNameText(std::string_view role) {
  return Joined({role, ": kein Dateiname angegeben"});
}

std::string OutputIsInputText(std::string_view shownInput) {
  return Joined({"Ausgabe und Eingabe sind dieselbe Datei: ", shownInput});
}

std::string OutputTwiceText(std::string_view shownOutput) {
  return Joined({"Zwei Ausgaben sind dieselbe Datei: ", shownOutput});
}

// Bare nouns without punctuation, since NoFileNameText adds the colon after them.
const std::string_view kRoleStartFile = "Startsystem";
const std::string_view kRoleTargetFile = "Zielsystem";
const std::string_view kRoleProtocolFile = "Protokolldatei";
const std::string_view kRoleResultFile = "Ergebnisdatei";
const std::string_view kRoleReportFile = "HTML-Bericht";
const std::string_view kRoleProjFile = "PROJ-Datei";
const std::string_view kRoleCarriedInput = "Eingabedatei";
const std::string_view kRoleCarriedOutput = "Ausgabedatei";

const std::string_view kOutOfMemory = "Zu wenig Arbeitsspeicher";
const std::string_view kInternalErrorPrefix = "Interner Programmfehler: ";

const std::string_view kKeyMissing = "fehlt";
const std::string_view kKeyWrongType = "hat den falschen Typ";
const std::string_view kKeyNotFinite = "enthält keine endliche Zahl";
const std::string_view kKeyUnknownValue = "hat einen unbekannten Wert";
const std::string_view kKeyNotRotation = "ist keine Drehmatrix";
const std::string_view kKeyNotModel = "passt nicht zum Modell";

// Each problem reads as the rest of a sentence after the quoted key. For example, key model with
// kKeyMissing gives: Ergebnisdatei ungültig: Schlüssel "model" fehlt
std::string InvalidResultKeyText(std::string_view key, std::string_view problem) {
  return Joined({"Ergebnisdatei ungültig: Schlüssel \"", key, "\" ", problem});
}

std::string ResultNotJsonText(std::size_t byte) {
  return Joined({"Ergebnisdatei ungültig: kein JSON (Byte ", std::to_string(byte), ")"});
}

// Appends the parts in list order, copying their bytes, so the views need only live through the
// call. An empty list gives an empty string.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

// Built on kAccessDenied, so this text and the plain error begin with the same words.
std::string AccessDeniedText(std::string_view fileName) {
  return Joined({kAccessDenied, ": ", fileName});
}

std::string NotRegularFileText(std::string_view fileName) {
  return Joined({"Keine reguläre Datei: ", fileName});
}

}  // namespace orthavion::texts
