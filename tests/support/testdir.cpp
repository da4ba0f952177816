/*
 * Gives each test a folder of its own under the system temp directory and removes it, contents and
 * all, when the TestDir goes out of scope. file only joins a name to that folder, and write builds
 * on it to put the given bytes there, replacing any old file, and returns the full path for the
 * code under test. The free helpers read a file back whole, list a folder's names in sorted order
 * and copy the example point files into a folder.
 */
#include "support/testdir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TestDir::TestDir() {
  std::random_device rd;
  // Tries random names until one is new: create_directory returns false when the name already
  // exists, so two tests can never share a folder.
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("orthavion-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

TestDir::~TestDir() {
  // Uses the error_code overloads throughout, so cleanup never throws from a destructor; any
  // failure just ends the walk or the removal silently.
  std::error_code ec;
  // Tests may leave folders without write permission; give it back first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  // Runs after the permissions pass, because a folder without write permission would keep
  // remove_all from deleting its entries.
  std::filesystem::remove_all(path_, ec);
}

std::string TestDir::file(std::string_view name) const { return (path_ / name).string(); }

std::string TestDir::write(std::string_view name, std::string_view bytes) const {
  const std::string full = file(name);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so both a failed open and a failed write throw here instead of
  // leaving a test to read a missing or short file.
  if (!out) throw std::runtime_error("cannot write test file " + full);
  return full;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  // Sorted because directory_iterator yields entries in no fixed order, and tests compare the list
  // as a whole.
  std::sort(names.begin(), names.end());
  return names;
}

void CopyExamples(const std::filesystem::path& folder) {
  // The point files only: the folder holds example programs too.
  for (const auto& e : std::filesystem::directory_iterator(ORTHAVION_SOURCE_DIR "/examples"))
    if (e.path().extension() == ".txt") std::filesystem::copy_file(e.path(), folder / e.path().filename());
}

}  // namespace testsupport
