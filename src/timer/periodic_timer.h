#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "timer/ticker.h"
#include "timer/timer_service.h"

namespace lumora {

// The ticker of the programming window, on a timer of the timer service. Its system timer runs
// from construction to destruction; between Stop and Start its gate is closed, so that its
// thread sleeps with no deadline and out of the real-time class and a timer kept for later
// costs nothing. Start attaches the tick, restarts the system timer at the period (the ticks
// count from there) and opens the gate; Stop closes the gate and waits for a running tick. The
// ticks run on the timer's own thread, never on the caller's; the timer is destroyed from any
// other.
class PeriodicTimer : public Ticker {
 public:
  using ThreadStartHandler = std::function<void(const TimerThreadStart& start)>;

  // onThreadStart is called each time a system timer thread starts delivering ticks (as Start
  // opens the gate), on that thread and before its first tick, so it should return at once.
  explicit PeriodicTimer(ThreadStartHandler onThreadStart = {});
  ~PeriodicTimer() override;
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  void Start(int periodMs, Tick tick) override;
  // Closes the gate and, unless called from inside a tick, waits until a tick that is running
  // has returned. When it returns the gate is closed, whatever the tick did.
  void Stop() override;

 private:
  // The system timer's callback and thread report; user is the timer.
  static void Deliver(std::uint32_t timerId, std::uint32_t message, std::uintptr_t user,
                      std::uintptr_t reserved1, std::uintptr_t reserved2);
  static void ReportThreadStart(std::uint32_t timerId, const TimerThreadStart& start,
                                std::uintptr_t user);

  // Called with timerMutex_ held.
  std::uint32_t StartSystemTimer();
  // A new system timer at periodMs_, behind the gate as it stands.
  void RestartSystemTimer();
  void KillSystemTimer();
  // Closing it stops later ticks from doing work but does not wait for a tick already running.
  void SetGate(bool open);

  const ThreadStartHandler onThreadStart_;
  // Keeps the system timer's gate in step with open_ while Start replaces the timer.
  mutable std::mutex timerMutex_;
  std::uint32_t timerId_ = 0;
  std::atomic<bool> open_{false};
  // The period of the system timer kept while none was started.
  int periodMs_ = 10;
  // Attached while the gate is closed: the timer thread reads it only after finding it open.
  Tick tick_;
  // Held while a tick checks the gate and runs.
  std::mutex tickMutex_;
  std::atomic<std::thread::id> tickThread_{};
};

}  // namespace lumora
