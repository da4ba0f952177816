#include "ui/offthread.h"

#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <exception>
#include <system_error>
#include <thread>

#include "base/decimalseparator.h"
#include "base/fpcheck.h"

namespace orthavion {

void RunOffThread(const std::function<void()>& work) {
  const char separator = DecimalSeparator();
  char separatorAfter = separator;
  std::exception_ptr error;
  QEventLoop loop;
  std::thread worker;
  try {
    worker = std::thread([&] {
      SetDecimalSeparator(separator);
      ClearFpErrors();  // the flags of the window's own arithmetic are not the work's
      try {
        work();
      } catch (...) {
        error = std::current_exception();
      }
      separatorAfter = DecimalSeparator();
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    work();
    return;
  }
  // Input to the controls the command has disabled is dropped here, not
  // kept for afterwards.
  loop.exec();
  worker.join();
  SetDecimalSeparator(separatorAfter);
  if (error) std::rethrow_exception(error);
}

void InThreadOf(QObject* context, const std::function<void()>& call) {
  if (QThread::currentThread() == context->thread()) return call();
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      context,
      [&] {
        try {
          call();
        } catch (...) {
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

}  // namespace orthavion
