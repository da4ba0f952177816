#pragma once
#include <string>

#include "base/hooks.h"
#include "points/runstate.h"

namespace orthavion {

/// The column titles of both point listings.
inline constexpr const char* kPointHeader = "Punktnummer            X            Y            Z";

/// The reading rules of both point files: one record "PNR NIV X Y Z" per
/// line, the fields separated by blanks or tabs, text after Z ignored; a
/// line that is empty or holds only blanks and tabs is skipped (no record,
/// no listing line). A line with fewer than five fields, an NIV that is no
/// integer or a coordinate that is no number ends the run with an `Error`
/// naming the line (from 1, every line of the file counted), the file and
/// the field; the records before it stay read and listed, as on any error
/// while reading. A number too large for a double is "Gleitkommaüberlauf".
/// A point number that occurs more than once in a file takes the values of
/// its last record, and every record is listed; when the file is read to
/// its end, a line naming such numbers is added to `state.pointFileNotes`.

/// Reads the start-system point file `fileName`: clears the notes of the
/// last run, appends "Startsystem: <name>" and the column titles to the
/// protocol, cuts the point table back to its centroid record, stores every
/// record's start coordinates and lists each record. A file that cannot be
/// opened ends the run with an I/O error before the protocol or the table
/// are touched. The errors of opening or reading a point file name it on a
/// second line, "Datei: „<full name>“", or "Startsystem: kein Dateiname
/// angegeben" ("Zielsystem: ...") for an empty name (`ConcerningFile`).
void LiesStartsystem(RunState& state, const std::string& fileName);

/// Reads the target-system point file: appends "Zielsystem: <name>" and the
/// column titles, stores every record's target coordinates, marks each point
/// that is also in the start file as a control point and lists those.
/// Runs `processEvents` after every line read, skipped lines included.
void LiesZielsystem(RunState& state, const std::string& fileName,
                    const ProcessEvents& processEvents);

}  // namespace orthavion
