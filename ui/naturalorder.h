#pragma once
// The order in which a surveyor expects point numbers.

#include <string_view>

namespace orthavion {

/// True when point number `a` comes before `b`: runs of digits compare as
/// numbers ("2" before "10", "P2" before "P10", "7" before "007" when
/// equal in value), everything else byte by byte (UTF-8).
bool NaturallyBefore(std::string_view a, std::string_view b);

}  // namespace orthavion
