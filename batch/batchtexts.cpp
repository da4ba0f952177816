/*
 * Defines the batch program's texts. Each usage error is built with Joined from a fixed frame
 * around the offending option, name or value, which is printed as given. The version text joins
 * the program name with the four version macros, separated by dots.
 */
#include "batch/batchtexts.h"

#include "base/texts.h"

namespace orthavion::texts {

std::string UnknownModelText(std::string_view name) {
  return Joined({"Unbekanntes Modell: ", name, " (similarity7, rigid6 oder horizontal5)"});
}

std::string BadSigmaText(std::string_view option, std::string_view value) {
  return Joined({"Ungültiger Wert für ", option, ": ", value, " (eine positive Zahl in Metern)"});
}

// Uses BadSigmaText's frame with the option fixed, so --sigma0 reads exactly like the other
// deviation options.
std::string BadSigma0Text(std::string_view value) { return BadSigmaText("--sigma0", value); }

std::string UnknownRobustText(std::string_view name) {
  return Joined({"Unbekanntes robustes Verfahren: ", name, " (huber oder danish)"});
}

std::string BadCrsText(std::string_view option, std::string_view value) {
  return Joined({"Ungültiger Wert für ", option, ": ", value, " (EPSG:NNNN)"});
}

std::string MissingValueText(std::string_view option) {
  return Joined({"Fehlender Wert für ", option});
}

std::string UnknownOptionText(std::string_view word) { return Joined({"Unbekannte Option: ", word}); }

std::string BatchVersionText() {
  return Joined({kBatchProgram, " ", std::to_string(ORTHAVION_VERSION_MAJOR), ".",
                 std::to_string(ORTHAVION_VERSION_MINOR), ".",
                 std::to_string(ORTHAVION_VERSION_PATCH), ".",
                 std::to_string(ORTHAVION_VERSION_TWEAK)});
}

const std::string_view kBatchProgram = "orthavion-batch";
const std::string_view kUsageCall = "Aufruf:";
const std::string_view kUsageClosing =
    "Schreibt Trafoprotokoll.txt neben STARTSYSTEM und das Protokoll auf die Standardausgabe.";

// The batch program inserts one of these after the first line of kAskShorten, according to
// --shorten.
const std::string_view kYes = "Ja";
const std::string_view kNo = "Nein";

}  // namespace orthavion::texts
