#pragma once
// The status texts a command of the window shows.

#include <string_view>

namespace orthavion {

/// What the status bar says of a command: `started` when it begins; when it
/// ends without having shown an end status of its own, `done` after success
/// and `failed` after an error. An empty text shows nothing.
struct CommandStatus {
  std::string_view started, done, failed;
};

}  // namespace orthavion
