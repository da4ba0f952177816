#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>


namespace orthavion {

/// One more file that a run writes beside its protocol: the name and its
/// content, handed to a sink piece by piece so that a large one is never
/// held as one text.
struct OutputFile {
  std::string name;
  std::function<void(const std::function<void(std::string_view)>& sink)> content;
  /// What the file is to the run ("Protokolldatei"), named by an error when
  /// `name` is empty.
  std::string_view role;
};

/// Saves `files` so that an error leaves every one of them as it was: each
/// file goes completely into a temporary file beside it and is forced to
/// the disk first, and only then are the files renamed over their names, in
/// order, one right after the other with interrupts held, so that an
/// interrupt never leaves some renamed and others not (only a kill or a
/// power failure in those few system calls can). Throws `Error` "Datei
/// "<full name>" kann nicht erstellt werden. <reason>" when a file cannot be
/// created, "Stream konnte nicht gespeichert werden" when writing fails,
/// the latter with the second line "Datei: „<full name>“"; a file without a
/// name is named by its role on the second line (`ConcerningFile`).
void SaveOutputFiles(const std::vector<OutputFile>& files);

}  // namespace orthavion
