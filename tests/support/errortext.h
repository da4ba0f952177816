#pragma once
#include <string>

#include "base/error.h"

namespace testsupport {

/// The text of the `orthavion::Error` that `f` throws, or "" when it throws none.
template <typename F>
std::string ErrorText(F&& f) {
  try {
    f();
  } catch (const orthavion::Error& e) {
    return e.what();
  }
  return {};
}

/// `text` with every occurrence of `folder` written as "<Ordner>": an error
/// that names a file of a test's own folder, compared across folders.
inline std::string InFolder(std::string text, const std::string& folder) {
  for (std::size_t at = text.find(folder); !folder.empty() && at != std::string::npos;
       at = text.find(folder, at))
    text.replace(at, folder.size(), "<Ordner>");
  return text;
}

}  // namespace testsupport
