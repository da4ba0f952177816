#pragma once
// The texts that cross the layers: the errors any command may end with
// (floating point, files, memory), the refusals, the status texts and the
// question of the carrying commands, and the errors of a saved result read
// back. Every layer keeps the texts that only it speaks in a catalogue of
// its own in the same namespace (estimation/estimationtexts.h,
// protocol/protocoltexts.h, points/pointstexts.h, statistics/statisticstexts.h,
// report/reporttexts.h, ui/uitexts.h, batch/batchtexts.h).
//
// The texts are UTF-8 and exactly as shown: stored protocols, scripts and
// users rely on them character for character, so each is written once, in
// the catalogue's .cpp file (the estimation's few, which only one file
// includes, in its header), and used by name everywhere else; changing one
// recompiles that file alone.

#include <initializer_list>
#include <string>
#include <string_view>

namespace orthavion::texts {

// Floating-point errors of a command.
extern const std::string_view kDivisionByZero, kOverflow, kInvalidOperation;

// I/O errors of a failed open, read or write ("E/A-Fehler N" otherwise), and
// the failed save of a written file.
extern const std::string_view kFileNotFound, kInvalidFileName, kTooManyOpenFiles, kAccessDenied,
    kIoErrorPrefix, kStreamNotSaved;
/// "Dateizugriff verweigert: <file>": an output that is an input of the same
/// call, or another of its outputs.
std::string AccessDeniedText(std::string_view fileName);
/// "Keine reguläre Datei: <file>": a file to be read that is a device, a
/// FIFO or a socket, whose reading could wait for a writer or never end.
std::string NotRegularFileText(std::string_view fileName);

// The operating system's reasons, appended to the messages that name a file
// ("Betriebssystemfehler N" otherwise).
extern const std::string_view kReasonFileNotFound, kReasonPathNotFound, kReasonAccessDenied,
    kReasonReadOnly, kReasonDiskFull, kReasonNameTooLong, kReasonCannotOpen, kReasonBadSyntax,
    kReasonNotAFile, kReasonNoReader, kReasonOsErrorPrefix;

/// The message for a file that cannot be created:
/// "Datei "<name>" kann nicht erstellt werden. <reason>".
std::string CannotCreateText(std::string_view shownName, std::string_view reason);
/// The message for a file that cannot be opened:
/// "Datei <name> kann nicht geöffnet werden. <reason>".
std::string CannotOpenText(std::string_view shownName, std::string_view reason);

// The carrying commands (OBJ model, point file, point cloud): the refusal
// without a transformation, the status texts and the question of the OBJ
// command, "Koordinaten kürzen?" with a second line that says what Yes does.
extern const std::string_view kNoTransformation, kStatusFileSize, kStatusStream, kAskShorten;
/// "<n> Datensätze, bitte warten"
std::string RecordsPleaseWaitText(long long records);
/// "OBJ-Datei transformiert: <v> Eckpunkte, <n> Datensätze"
std::string ObjDoneText(long long vertices, long long records);
/// Appended to the OBJ command's final status when it shortened the
/// coordinates: "; Koordinaten gekürzt: X − <x>, Y − <y>", the whole
/// multiples of 10000 taken off [m] ("X + <|x|>" for a negative one).
std::string ShortenedByText(double x, double y);
/// "Punktdatei transformiert: <p> Punkte, <n> Datensätze"
std::string PointFileDoneText(long long points, long long records);
/// "Punktwolke transformiert: <p> Punkte, <n> Datensätze"
std::string PointCloudDoneText(long long points, long long records);
/// "LAS-Datei transformiert: <p> Punkte, Koordinatensystem EPSG:<code>", or
/// ", ohne Koordinatensystem" for the code 0.
std::string LasDoneText(long long points, int epsg);
/// "PLY-Datei transformiert: <p> Punkte", and when float coordinates do
/// not hold `coarse` points to 1 mm "; <coarse> Punkte als float nicht auf
/// 1 mm genau (erster: Datensatz <first>), --double schreibt double".
std::string PlyDoneText(long long points, long long coarse, long long first);
/// Appended to a point cloud's final status when lines that begin with a
/// number were copied as they are: "; <n> Zeilen mit Zahlen unverändert
/// kopiert (erste: Zeile <line>)" ("1 Zeile" for one).
std::string NumbersCopiedText(long long lines, long long firstLine);
/// The second line of a carrying command's error, naming the file it
/// concerns: "Datei: <name>", or "Zeile <n> in <name>" for a line ("Datensatz
/// <n> in <name>" for a fixed-size record).
std::string ConcernsFileText(std::string_view shownName);
std::string ConcernsLineText(long long line, std::string_view shownName);
std::string ConcernsRecordText(long long record, std::string_view shownName);
/// The second line of a file error whose file has no name (an empty field
/// or argument): "<role>: kein Dateiname angegeben".
std::string NoFileNameText(std::string_view role);
/// The second line of the refusal of an output that is an input of the same
/// call: "Ausgabe und Eingabe sind dieselbe Datei: <input>".
std::string OutputIsInputText(std::string_view shownInput);
/// The second line of the refusal of an output that another output of the
/// same call names too: "Zwei Ausgaben sind dieselbe Datei: <other output>".
std::string OutputTwiceText(std::string_view shownOutput);

// What a file is to a command, named by the second line of an error when
// its name is empty: the point files (as their fields are labelled), the
// protocol, the outputs of --json, --report and --export-proj, a saved
// result that is read back, and the input and output of a carrying command.
extern const std::string_view kRoleStartFile, kRoleTargetFile, kRoleProtocolFile, kRoleResultFile,
    kRoleReportFile, kRoleProjFile, kRoleCarriedInput, kRoleCarriedOutput;

// Failures outside the system's own errors, caught once per command.
extern const std::string_view kOutOfMemory, kInternalErrorPrefix;

// A saved result read back ("Ergebnisdatei ungültig: ..."): what is wrong
// with a key.
extern const std::string_view kKeyMissing, kKeyWrongType, kKeyNotFinite, kKeyUnknownValue,
    kKeyNotRotation, kKeyNotModel;
/// "Ergebnisdatei ungültig: Schlüssel "<key>" <problem>"
std::string InvalidResultKeyText(std::string_view key, std::string_view problem);
/// "Ergebnisdatei ungültig: kein JSON (Byte <n>)"
std::string ResultNotJsonText(std::size_t byte);

/// The parts one after the other: how the catalogues build their texts.
std::string Joined(std::initializer_list<std::string_view> parts);

}  // namespace orthavion::texts
