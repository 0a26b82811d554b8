/*
 * Forwards each timer thread's start to the wrapped broker through a user-interface thread task.
 */
#include "app/widgets/ui_thread_broker.h"

namespace lumora {

void UiThreadBroker::TimerThreadStarted(const TimerThreadStart& start) {
  // start is copied into the task, since the caller's object may be gone when the task runs.
  uiThread_.Post([this, start] { broker_.TimerThreadStarted(start); });
}

}  // namespace lumora
