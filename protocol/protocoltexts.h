#pragma once
// The protocol's own text: the name of its file.
// Written once in protocoltexts.cpp (see base/texts.h).

#include <string_view>

namespace orthavion::texts {

/// "Trafoprotokoll.txt"
extern const std::string_view kProtocolFileName;

}  // namespace orthavion::texts
