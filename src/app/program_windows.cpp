/*
 * Owns the program's windows and makes the programming window on first use. The first
 * ProgrammingWindow call creates the real-time brokers and hands the stored adapter to a new
 * TForm2. That window's timer reports each thread start to the UI-thread broker.
 */
#include "app/program_windows.h"

#include <utility>

#include "app/state_folder.h"
#include "app/system_realtime.h"
#include "timer/periodic_timer.h"

namespace lumora {

ProgramWindows::ProgramWindows(std::unique_ptr<UsbAdapter> adapter)
    : adapter_(std::move(adapter)),
      form1_(files_.dialogs, messages_),
      workKeeper_(form1_, UserStateFolder() + "/recovery", closeQuestion_) {
  // The main window reaches the programming window only through this function, so TForm2 is made
  // at the first call.
  form1_.SetProgrammingWindow([this]() -> TForm2& { return ProgrammingWindow(); });
}

void ProgramWindows::OfferLeftWork() {
  QtRecoveryQuestions questions(&form1_);
  workKeeper_.OfferLeftWork(questions);
}

TForm2& ProgramWindows::ProgrammingWindow() {
  if (!form2_) {
    systemRealtime_ = SystemRealtimeBroker();
    realtime_ = std::make_unique<UiThreadBroker>(*systemRealtime_);
    form2_ = std::make_unique<TForm2>(
        std::move(adapter_), std::make_unique<PeriodicTimer>([this](const TimerThreadStart& start) {
          realtime_->TimerThreadStarted(start);
        }),
        messages_, &form1_);
  }
  return *form2_;
}

}  // namespace lumora
