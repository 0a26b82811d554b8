#include "timer/periodic_timer.h"

#include <utility>

#include "timer/timer_service.h"

namespace lumora {

PeriodicTimer::PeriodicTimer(ThreadStartHandler onThreadStart)
    : onThreadStart_(std::move(onThreadStart)) {
  std::lock_guard lock(timerMutex_);
  timerId_ = StartSystemTimer();
}

PeriodicTimer::~PeriodicTimer() {
  KillSystemTimer();
  // A system timer killed from inside its own tick may still be finishing that tick.
  std::lock_guard wait(tickMutex_);
}

void PeriodicTimer::SetGate(bool open) {
  std::lock_guard lock(timerMutex_);
  open_ = open;
  if (timerId_ != 0) SetTimerGate(timerId_, open ? TimerGate::Open : TimerGate::Closed);
}

void PeriodicTimer::RestartSystemTimer() {
  KillSystemTimer();
  std::lock_guard lock(timerMutex_);
  timerId_ = StartSystemTimer();
}

// The kill waits for a running tick, which may set the gate, so it runs unlocked.
void PeriodicTimer::KillSystemTimer() {
  std::uint32_t id = 0;
  {
    std::lock_guard lock(timerMutex_);
    std::swap(id, timerId_);
  }
  if (id != 0) StopTimer(id);
}

std::uint32_t PeriodicTimer::StartSystemTimer() {
  // Negative periods become delays the service refuses, so no timer starts.
  return StartTimer(static_cast<std::uint32_t>(periodMs_), /*resolutionMs=*/0,
                    &PeriodicTimer::Deliver, reinterpret_cast<std::uintptr_t>(this),
                    TimerKind::Periodic, open_ ? TimerGate::Open : TimerGate::Closed,
                    onThreadStart_ ? &PeriodicTimer::ReportThreadStart : nullptr);
}

void PeriodicTimer::Stop() {
  SetGate(false);
  if (tickThread_.load() == std::this_thread::get_id()) return;
  // Once the lock is ours no tick is running, and any later tick sees the gate closed.
  std::lock_guard wait(tickMutex_);
  SetGate(false);
}

// Called while stopped, so no tick reads the tick as it is replaced. The system timer never
// reads the period, so storing it before the restart is the same as storing it after.
void PeriodicTimer::Start(int periodMs, Tick tick) {
  tick_ = std::move(tick);
  periodMs_ = periodMs;
  RestartSystemTimer();
  SetGate(true);
}

void PeriodicTimer::Deliver(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t,
                            std::uintptr_t) {
  auto& timer = *reinterpret_cast<PeriodicTimer*>(user);
  std::lock_guard tick(timer.tickMutex_);
  if (!timer.open_ || !timer.tick_) return;
  timer.tickThread_ = std::this_thread::get_id();
  timer.tick_();
  timer.tickThread_ = std::thread::id{};
}

void PeriodicTimer::ReportThreadStart(std::uint32_t, const TimerThreadStart& start,
                                      std::uintptr_t user) {
  reinterpret_cast<PeriodicTimer*>(user)->onThreadStart_(start);
}

}  // namespace lumora
