#pragma once
#include <string>
#include <string_view>

#include "base/error.h"

namespace orthavion {

/// The I/O error text for a failed open, read or write, from the platform's
/// error number: "Datei nicht gefunden", "Ungültiger Dateiname",
/// "Zu viele geöffnete Dateien", "Dateizugriff verweigert", "Die Pipe hat
/// keinen Leser" (a pipe opened for writing that nobody reads), or
/// "E/A-Fehler N" for any other cause.
std::string IoErrorText(int err);

/// Throws `Error` with `IoErrorText(err)`.
[[noreturn]] void RaiseIoError(int err);

/// The operating system's reason for a failure, in German, for messages that
/// name a file ("Datei ... kann nicht erstellt werden. <reason>"). ENODEV
/// stands for a name that is no file (a device, a socket), ENXIO for a pipe
/// that nobody reads.
std::string OsReasonText(int err);

/// The error number of a failed open of `fileName` (errno as the open left
/// it), refined so that a missing folder of the path is told apart from a
/// missing file: the result is ENOTDIR for a missing folder, EINVAL for an
/// empty name, otherwise `err`.
int RefineOpenError(const std::string& fileName, int err);

/// The name of a file as the messages that name it show it: the absolute,
/// normalised path (the name as given when it has none), as text.
std::string FullFileNameText(const std::string& fileName);

/// The full name of a file in the quotes of the messages' second lines:
/// "„<full name>“".
std::string QuotedFileNameText(const std::string& fileName);

/// `e` with a second line that names the file `fileName` it concerns:
/// "Datei: „<full name>“", or "<role>: kein Dateiname angegeben" for an
/// empty name, `role` saying which file of the call it is ("Startsystem").
/// A text that names the file by its full name already (a file that cannot
/// be opened or created) stays as it is.
Error ConcerningFile(const Error& e, const std::string& fileName, std::string_view role);

/// What `step` returns; an `Error` it throws is thrown again as
/// `ConcerningFile` makes it. For the steps that open, read or write the
/// file, not for the checks of its content, whose errors name it their way.
template <typename Step>
auto NamingFile(const std::string& fileName, std::string_view role, const Step& step) {
  try {
    return step();
  } catch (const Error& e) {
    throw ConcerningFile(e, fileName, role);
  }
}

/// Throws `Error` "Datei <full name> kann nicht geöffnet werden. <reason>"
/// for a failed open of `fileName` with error number `err` (refined).
[[noreturn]] void RaiseCannotOpen(const std::string& fileName, int err);

/// Throws `Error` "Datei "<full name>" kann nicht erstellt werden. <reason>"
/// for a failed create of `fileName` with error number `err`.
[[noreturn]] void RaiseCannotCreate(const std::string& fileName, int err);

}  // namespace orthavion
