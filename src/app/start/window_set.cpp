/*
 * Builds the main window and its work keeper at start, and the programming window only on first
 * demand; the main window reaches the programming window solely through the getter handed to it.
 */
#include "app/start/window_set.h"

#include <utility>

#include "app/system/state_folder.h"
#include "app/system/system_realtime.h"
#include "timer/periodic_timer.h"

namespace lumora {

// Members are built in their declared order, so files_, messages_ and closeQuestion_ exist before
// the windows and the work keeper that use them.
WindowSet::WindowSet(std::unique_ptr<ProgrammerLine> adapter)
    : adapter_(std::move(adapter)),
      mainWindow_(files_.dialogs, messages_),
      workKeeper_(mainWindow_, UserStateFolder() + "/recovery", closeQuestion_) {
  mainWindow_.SetProgrammingWindow([this]() -> ProgrammingWindow& { return Programming(); });
}

void WindowSet::OfferLeftWork() {
  QtRecoveryQuestions questions(&mainWindow_);
  workKeeper_.OfferLeftWork(questions);
}

ProgrammingWindow& WindowSet::Programming() {
  // The first call moves the adapter in, so later calls reuse this window; realtime_ is made
  // before the timer whose callback uses it.
  if (!programmingWindow_) {
    systemRealtime_ = SystemRealtimeBroker();
    realtime_ = std::make_unique<UiThreadBroker>(*systemRealtime_);
    programmingWindow_ = std::make_unique<ProgrammingWindow>(
        std::move(adapter_), std::make_unique<PeriodicTimer>([this](const TimerThreadStart& start) {
          realtime_->TimerThreadStarted(start);
        }),
        messages_, &mainWindow_);
  }
  return *programmingWindow_;
}

}  // namespace lumora
