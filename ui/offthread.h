#pragma once
// A long command's work beside the window's thread, so that the window
// stays painted and answers while it runs.

#include <functional>

class QObject;

namespace orthavion {

/// Thrown by a window's hook when the user has ended the running command
/// ("Abbrechen"). It is no error: the command stops where it stands and
/// writes nothing. Not a `std::exception`, so that no handler of the
/// system's errors takes it for one.
struct CommandCancelled {};

/// Runs `work` on a thread of its own while the calling thread's event loop
/// runs, and returns when `work` has ended, rethrowing what it threw. The
/// caller's decimal separator is `work`'s at its start, and `work`'s last
/// one is the caller's afterwards, as if it had run on the caller's thread.
/// When no thread can be started, `work` runs on the calling thread.
void RunOffThread(const std::function<void()>& work);

/// Runs `call` on the thread of `context` (the window's) and waits for it;
/// what `call` throws is rethrown here. How the work of `RunOffThread`
/// shows a status or asks a question.
void InThreadOf(QObject* context, const std::function<void()>& call);

}  // namespace orthavion
