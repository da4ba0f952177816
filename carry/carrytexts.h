#pragma once
// The texts that only the carrying of binary and header-bearing formats
// speaks: what is wrong with a LAS or PLY file, and the coordinate system
// of a LAS file. Written once in carrytexts.cpp (see base/texts.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace orthavion::texts {

// LAS files.
extern const std::string_view kLasNotLas, kLasHeaderCut, kLasCompressed, kLasBadScale, kLasBadOffset,
    kLasOutOfRange;
/// "LAS-Version <major>.<minor> wird nicht unterstützt (1.0 bis 1.4)"
std::string LasVersionText(unsigned major, unsigned minor);
/// "LAS-Kopf zu kurz: <size> Bytes (Version 1.<minor> verlangt mindestens <least>)"
std::string LasHeaderSizeText(unsigned size, unsigned minor, unsigned least);
/// "Unbekanntes Punktformat <format> (0 bis 10)"
std::string LasPointFormatText(unsigned format);
/// "Punktlänge <length> Bytes zu kurz für Punktformat <format> (mindestens <least>)"
std::string LasRecordLengthText(unsigned length, unsigned format, unsigned least);
/// "Beginn der Punkte (Byte <offset>) liegt vor dem Ende des Kopfs und der VLRs (Byte <end>)"
std::string LasPointsBeforeVlrsText(std::uint64_t offset, std::uint64_t end);
/// "Beginn der Punkte (Byte <offset>) liegt hinter dem Ende der Datei (<size> Bytes)"
std::string LasPointsPastEndText(std::uint64_t offset, std::uint64_t size);
/// "Die Datei enthält nur <found> der angegebenen <promised> Punkte"
std::string LasPointsMissingText(std::uint64_t found, std::uint64_t promised);
/// "VLR <n> reicht über den Beginn der Punkte hinaus"
std::string LasVlrPastPointsText(std::uint64_t number);
/// "EVLR <n> reicht über das Ende der Datei hinaus"
std::string LasEvlrPastEndText(std::uint64_t number);
/// "Beginn der EVLRs (Byte <start>) liegt vor dem Ende der Punkte (Byte <end>)"
std::string LasEvlrsBeforeEndText(std::uint64_t start, std::uint64_t end);

// The coordinate system written into a LAS file.
/// "Unbekanntes Koordinatensystem: EPSG:<code>"
std::string UnknownCrsText(int code);
/// "EPSG:<code> lässt sich nicht als GeoTIFF-Schlüssel schreiben (LAS 1.0 bis 1.3)"
std::string CrsWithoutGeoKeysText(int code);

// PLY files. The bytes of the file that a message quotes (a line, a type, a
// field, an element's name) are shown as at most 40 characters, control
// characters and bytes that are not UTF-8 as U+FFFD.
extern const std::string_view kPlyNotPly, kPlyHeaderEnd, kPlyNoVertex, kPlyNoCoordinates,
    kPlyVertexList, kPlyCoordinateType, kPlyFieldsMissing, kPlyLineTooLong;
/// "Ungültige Listenlänge <n> im Element „<element>“"
std::string PlyListLengthText(long long length, std::string_view element);
/// "Unbekanntes PLY-Format: <line>"
std::string PlyFormatText(std::string_view line);
/// "Unbekannter PLY-Datentyp: <type>"
std::string PlyTypeText(std::string_view type);
/// "Ungültige PLY-Kopfzeile: <line>"
std::string PlyHeaderLineText(std::string_view line);
/// "Die Datei endet nach <found> der angegebenen <promised> Datensätze des Elements <element>"
std::string PlyRecordsMissingText(std::uint64_t found, std::uint64_t promised, std::string_view element);
/// "„<field>“ ist keine Zahl"
std::string PlyNotNumberText(std::string_view field);

}  // namespace orthavion::texts
