/*
 * Builds the German message texts for LAS and PLY files and for a LAS file's coordinate system:
 * fixed texts are string views of literals, and the functions join numbers and file bytes through
 * Joined. Numbers are printed in decimal by std::to_string. Bytes taken from a PLY file pass
 * through Quoted first, so a header line, type, field or element name reaches a message at most 40
 * characters long, with no control characters and no invalid UTF-8.
 */
#include "carry/carrytexts.h"

#include <algorithm>

#include "base/texts.h"
#include "text/codepage.h"

namespace orthavion::texts {

namespace {

// Decimal digits without grouping, wide enough for 64-bit byte offsets, file sizes and record
// counts.
std::string Number(std::uint64_t n) { return std::to_string(n); }

/// The characters of a file's bytes that a message quotes; more are cut
/// there and end with "…".
constexpr std::size_t kQuotedCharacters = 40;

/// Bytes of a file as a message quotes them: at most `kQuotedCharacters`
/// characters, each control character (a NUL would end the text where it is
/// shown) and each byte that is not UTF-8 as U+FFFD.
std::string Quoted(std::string_view bytes) {
  // Walks the bytes one UTF-8 character at a time. A valid printable sequence is copied as it is;
  // anything else becomes one U+FFFD.
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    // The limit is checked before each character is taken, so the ellipsis appears only when a
    // character remains past it. 40 characters are shown whole; 41 give the first 40 and "…".
    if (characters++ == kQuotedCharacters) return shown + "…";
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8At(bytes, i, cp);
    // A zero length marks a byte that starts no valid sequence. C0 controls, DEL and the C1 range
    // 0x80 to 0x9F are replaced as well.
    if (length == 0 || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      shown += "\uFFFD";
    else
      shown.append(bytes.substr(i, length));
    // Advancing by at least one byte moves past an undecodable byte, so each bad byte becomes its
    // own U+FFFD.
    i += std::max<std::size_t>(length, 1);
  }
  return shown;
}

}  // namespace

// These texts take no value, so they are views of literals that live for the whole program.
const std::string_view kLasNotLas = "Keine LAS-Datei (die Kennung „LASF“ fehlt)";
const std::string_view kLasHeaderCut = "Die Datei endet vor dem Ende des LAS-Kopfs";
const std::string_view kLasCompressed =
    "Komprimierte LAS-Datei (LAZ) wird nicht unterstützt: bitte zuerst entpacken";
const std::string_view kLasBadScale =
    "Ungültiger Maßstabsfaktor im LAS-Kopf (erwartet: eine positive endliche Zahl)";
const std::string_view kLasBadOffset = "Ungültiger Versatz im LAS-Kopf (erwartet: eine endliche Zahl)";
const std::string_view kLasOutOfRange =
    "Koordinate passt nicht in die 32-Bit-Ganzzahlen der LAS-Datei (Grenzen im LAS-Kopf falsch?)";

std::string LasVersionText(unsigned major, unsigned minor) {
  return Joined({"LAS-Version ", Number(major), ".", Number(minor),
                 " wird nicht unterstützt (1.0 bis 1.4)"});
}

std::string LasHeaderSizeText(unsigned size, unsigned minor, unsigned least) {
  return Joined({"LAS-Kopf zu kurz: ", Number(size), " Bytes (Version 1.", Number(minor),
                 " verlangt mindestens ", Number(least), ")"});
}

std::string LasPointFormatText(unsigned format) {
  return Joined({"Unbekanntes Punktformat ", Number(format), " (0 bis 10)"});
}

std::string LasRecordLengthText(unsigned length, unsigned format, unsigned least) {
  return Joined({"Punktlänge ", Number(length), " Bytes zu kurz für Punktformat ", Number(format),
                 " (mindestens ", Number(least), ")"});
}

std::string LasPointsBeforeVlrsText(std::uint64_t offset, std::uint64_t end) {
  return Joined({"Beginn der Punkte (Byte ", Number(offset),
                 ") liegt vor dem Ende des Kopfs und der VLRs (Byte ", Number(end), ")"});
}

std::string LasPointsPastEndText(std::uint64_t offset, std::uint64_t size) {
  return Joined({"Beginn der Punkte (Byte ", Number(offset), ") liegt hinter dem Ende der Datei (",
                 Number(size), " Bytes)"});
}

std::string LasPointsMissingText(std::uint64_t found, std::uint64_t promised) {
  return Joined({"Die Datei enthält nur ", Number(found), " der angegebenen ", Number(promised),
                 " Punkte"});
}

std::string LasVlrPastPointsText(std::uint64_t number) {
  return Joined({"VLR ", Number(number), " reicht über den Beginn der Punkte hinaus"});
}

std::string LasEvlrPastEndText(std::uint64_t number) {
  return Joined({"EVLR ", Number(number), " reicht über das Ende der Datei hinaus"});
}

std::string LasEvlrsBeforeEndText(std::uint64_t start, std::uint64_t end) {
  return Joined({"Beginn der EVLRs (Byte ", Number(start), ") liegt vor dem Ende der Punkte (Byte ",
                 Number(end), ")"});
}

// The code is signed, so a negative code keeps its minus sign.
std::string UnknownCrsText(int code) {
  return Joined({"Unbekanntes Koordinatensystem: EPSG:", std::to_string(code)});
}

std::string CrsWithoutGeoKeysText(int code) {
  return Joined({"EPSG:", std::to_string(code),
                 " lässt sich nicht als GeoTIFF-Schlüssel schreiben (LAS 1.0 bis 1.3)"});
}

const std::string_view kPlyNotPly = "Keine PLY-Datei (die erste Zeile ist nicht „ply“)";
const std::string_view kPlyHeaderEnd = "PLY-Kopf ohne „end_header“";
const std::string_view kPlyNoVertex = "PLY-Datei ohne Element „vertex“";
const std::string_view kPlyNoCoordinates = "Element „vertex“ ohne die Eigenschaften x, y und z";
const std::string_view kPlyVertexList =
    "Listen im Element „vertex“ werden nicht unterstützt (x, y und z müssen Zahlen sein)";
const std::string_view kPlyCoordinateType =
    "x, y und z des Elements „vertex“ müssen float oder double sein";
const std::string_view kPlyLineTooLong = "Zeile der PLY-Datei länger als 1 MiB";

// The length is signed and printed as read, so a negative count from the file shows with its sign.
// Only the element name, which comes from the file, is quoted.
std::string PlyListLengthText(long long length, std::string_view element) {
  return Joined({"Ungültige Listenlänge ", std::to_string(length), " im Element „", Quoted(element), "“"});
}

const std::string_view kPlyFieldsMissing = "Zu wenige Felder im Datensatz des Elements „vertex“";

std::string PlyFormatText(std::string_view line) {
  return Joined({"Unbekanntes PLY-Format: ", Quoted(line)});
}

std::string PlyTypeText(std::string_view type) {
  return Joined({"Unbekannter PLY-Datentyp: ", Quoted(type)});
}

std::string PlyHeaderLineText(std::string_view line) {
  return Joined({"Ungültige PLY-Kopfzeile: ", Quoted(line)});
}

// The counts are printed plain. The element name is quoted because it comes from the file's
// header.
std::string PlyRecordsMissingText(std::uint64_t found, std::uint64_t promised,
                                  std::string_view element) {
  return Joined({"Die Datei endet nach ", Number(found), " der angegebenen ", Number(promised),
                 " Datensätze des Elements „", Quoted(element), "“"});
}

// A field longer than 40 characters ends in "…" inside the quotation marks.
std::string PlyNotNumberText(std::string_view field) {
  return Joined({"„", Quoted(field), "“ ist keine Zahl"});
}

}  // namespace orthavion::texts
