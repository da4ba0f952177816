#pragma once
// Runs a program (the batch program, or valgrind around it) as a child
// process without a shell, so that file names are passed byte for byte.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace hardening {

struct ProgramResult {
  int exitCode;  ///< the exit status, or -1 when the program ended by a signal
  std::string out, err;
  int signal = 0;            ///< the signal that ended the program, or 0
  /// The child's peak resident memory in bytes (its ru_maxrss). Linux counts
  /// in it the test program's pages that the child held between fork and
  /// exec, so compare it with another run's, not with an absolute figure.
  std::size_t peakBytes = 0;
};

/// Limits under which a program runs.
struct Limits {
  std::size_t addressSpace = 0;  ///< its virtual memory in bytes (RLIMIT_AS); 0: none
  unsigned seconds = 0;          ///< ended by SIGALRM after this long; 0: never
};

/// Runs `argv` (argv[0] is looked up in PATH when it has no '/') in the
/// folder `cwd` under `limits` and returns its exit status and what it wrote
/// to standard output and standard error. Its peak memory counts the pages
/// it shares with this process when it starts, which are this process's
/// resident memory at that time.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                         const Limits& limits = {});

/// Runs the batch program with `args` in `cwd` under `limits`.
ProgramResult RunBatch(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                       const Limits& limits = {});

}  // namespace hardening
