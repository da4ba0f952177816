#pragma once
// The protocol's own texts: the name of its file and the page number of its
// printout.
// Written once in protocoltexts.cpp (see base/texts.h).

#include <string>
#include <string_view>

namespace orthavion::texts {

/// "Trafoprotokoll.txt"
extern const std::string_view kProtocolFileName;
/// "Seite <page> von <pages>": the number of a printed page, counted from 1.
std::string PageNumberText(int page, int pages);

}  // namespace orthavion::texts
