/*
 * Drives StartTimer, SetTimerGate and StopTimer on Linux and checks each timer's thread from
 * outside through the /proc probes, so the tests learn what the thread does from the kernel rather
 * than from elapsed time. Each callback gets the address of a test record through the uintptr_t
 * user argument and writes the calling thread id and a call count into atomics there, while start
 * reports go into a mutex-guarded vector. The cases cover a one-shot ending its thread, a closed
 * gate sleeping in the ordinary class, StopTimer waiting for a held callback and its thread, and
 * StopTimer called from inside the callback.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "support/wait_for.h"
#include "timer/timer_service.h"
#include "timer/timer_thread_probe.h"

namespace lumora {
namespace {

using namespace std::chrono_literals;
using testing::Ended;
using testing::Policy;
using testing::SleepsWithoutDeadline;
using testing::WaitFor;

// Counts the callbacks and the reports of a timer's thread, and remembers the thread.
struct Ticks {
  // Atomic because the timer thread writes count and thread while the test thread polls them in
  // WaitFor.
  std::atomic<int> count = 0;
  std::atomic<pid_t> thread = 0;
  // Guards starts, which Started fills on the timer thread while the test reads it.
  std::mutex mutex;
  std::vector<TimerThreadStart> starts;

  std::size_t StartCount() {
    std::lock_guard lock(mutex);
    return starts.size();
  }
  // Needs at least one report, since back() on an empty vector is undefined; the caller asserts
  // StartCount first.
  TimerThreadStart LastStart() {
    std::lock_guard lock(mutex);
    return starts.back();
  }
};

// The user argument is the Ticks address the test passed to StartTimer; the other arguments are
// ignored.
void Count(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
  auto& ticks = *reinterpret_cast<Ticks*>(user);
  ticks.thread = gettid();
  ++ticks.count;
}

void Started(std::uint32_t, const TimerThreadStart& start, std::uintptr_t user) {
  auto& ticks = *reinterpret_cast<Ticks*>(user);
  std::lock_guard lock(ticks.mutex);
  ticks.starts.push_back(start);
}

// The thread ends after its one shot, so no second can follow.
TEST(TimerServiceLinuxTest, OneShotFiresOnceAndItsThreadEnds) {
  Ticks ticks;
  const std::uint32_t id = StartTimer(5, 0, Count, reinterpret_cast<std::uintptr_t>(&ticks),
                                      TimerKind::OneShot, TimerGate::Open);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return ticks.count > 0; }));
  EXPECT_TRUE(WaitFor([&] { return Ended(ticks.thread); }));
  EXPECT_EQ(ticks.count, 1);
  // Even after the one shot has fired and its thread has ended, the id is still known and
  // StopTimer returns Done.
  EXPECT_EQ(StopTimer(id), TimerResult::Done);
}

// While its gate is closed the thread waits with no deadline, so it cannot tick, and holds no
// real-time class; opening it brings the ticks and the report back.
TEST(TimerServiceLinuxTest, ClosedGateSleepsWithoutDeadlineInTheOrdinaryClass) {
  Ticks ticks;
  const auto before = testing::TimerThreads();
  const std::uint32_t id = StartTimer(1, 0, Count, reinterpret_cast<std::uintptr_t>(&ticks),
                                      TimerKind::Periodic, TimerGate::Closed, Started);
  ASSERT_NE(id, 0u);
  pid_t thread = 0;
  // before was taken ahead of StartTimer, so NewTimerThread finds just this timer's thread; it
  // gives 0 when none or more than one is new, and WaitFor keeps polling.
  ASSERT_TRUE(WaitFor([&] { return (thread = testing::NewTimerThread(before)) != 0; }));
  ASSERT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(thread); }));
  EXPECT_EQ(ticks.count, 0);
  EXPECT_EQ(ticks.StartCount(), 0u);
  EXPECT_EQ(Policy(thread), SCHED_OTHER);

  // Two openings show that every opening brings one more report, so StartCount is 1 and then 2,
  // both from the same thread.
  for (std::size_t opening = 1; opening <= 2; ++opening) {
    const int counted = ticks.count;
    EXPECT_EQ(SetTimerGate(id, TimerGate::Open), TimerResult::Done);
    ASSERT_TRUE(WaitFor([&] { return ticks.count >= counted + 3; }));
    ASSERT_EQ(ticks.StartCount(), opening);
    const TimerThreadStart start = ticks.LastStart();
    EXPECT_EQ(start.threadId, thread);
    EXPECT_EQ(ticks.thread, thread);
    // The class follows the report: SCHED_FIFO when it says real time, SCHED_OTHER otherwise.
    EXPECT_EQ(Policy(thread), start.realTime ? SCHED_FIFO : SCHED_OTHER);

    EXPECT_EQ(SetTimerGate(id, TimerGate::Closed), TimerResult::Done);
    ASSERT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(thread); }));
    EXPECT_EQ(Policy(thread), SCHED_OTHER);
  }
  EXPECT_EQ(StopTimer(id), TimerResult::Done);
  // Checked at once with no wait, so StopTimer must return only after the thread is gone.
  EXPECT_TRUE(Ended(thread));
}

struct HeldTick {
  std::promise<void> entered;
  std::promise<void> release;
  // Built from release, so release has to be declared above it; members are initialised in
  // declaration order.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> left = false;
  std::atomic<int> calls = 0;
  std::atomic<pid_t> thread = 0;
};

void EnterAndHold(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t,
                  std::uintptr_t) {
  auto& tick = *reinterpret_cast<HeldTick*>(user);
  // Only the first call blocks; any later call returns at once, so a held thread never stacks up
  // calls.
  if (tick.calls++ == 0) {
    tick.thread = gettid();
    tick.entered.set_value();
    tick.released.wait();
    tick.left = true;
  }
}

// The kill returns after the callback and the thread have ended, so none can follow.
TEST(TimerServiceLinuxTest, KillWaitsForTheRunningCallbackAndTheThread) {
  HeldTick tick;
  const std::uint32_t id = StartTimer(1, 0, EnterAndHold, reinterpret_cast<std::uintptr_t>(&tick),
                                      TimerKind::Periodic, TimerGate::Open);
  ASSERT_NE(id, 0u);
  tick.entered.get_future().wait();
  // The callback is held: a kill that does not wait for it returns while it runs.
  std::atomic<bool> stopped = false;
  std::atomic<bool> leftWhenStopped = false;
  std::atomic<bool> endedWhenStopped = false;
  std::thread killer([&] {
    EXPECT_EQ(StopTimer(id), TimerResult::Done);
    leftWhenStopped = tick.left.load();
    endedWhenStopped = Ended(tick.thread);
    stopped = true;
  });
  // The result is ignored: a timeout after 200 ms is the expected outcome while StopTimer waits
  // for the held callback.
  WaitFor([&] { return stopped.load(); }, 200ms);
  tick.release.set_value();
  killer.join();
  EXPECT_TRUE(leftWhenStopped);
  EXPECT_TRUE(endedWhenStopped);
}

struct SelfKill {
  std::atomic<std::uint32_t> id = 0;
  std::atomic<int> calls = 0;
  std::atomic<pid_t> thread = 0;
  // Starts at Refused so that a callback which never called StopTimer fails the Done check.
  std::atomic<TimerResult> result = TimerResult::Refused;
};

void KillOwnTimer(std::uint32_t timerId, std::uint32_t, std::uintptr_t user, std::uintptr_t,
                  std::uintptr_t) {
  auto& self = *reinterpret_cast<SelfKill*>(user);
  self.thread = gettid();
  if (self.calls++ == 0) self.result = StopTimer(timerId);
}

TEST(TimerServiceLinuxTest, KillFromInsideTheCallbackReturnsAndEndsTheThread) {
  SelfKill self;
  self.id = StartTimer(2, 0, KillOwnTimer, reinterpret_cast<std::uintptr_t>(&self),
                       TimerKind::Periodic, TimerGate::Open);
  ASSERT_NE(self.id.load(), 0u);
  ASSERT_TRUE(WaitFor([&] { return self.calls > 0; }));
  EXPECT_TRUE(WaitFor([&] { return Ended(self.thread); }));
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(self.result, TimerResult::Done);
  // The id died with the kill from inside, so a second StopTimer is Refused.
  EXPECT_EQ(StopTimer(self.id), TimerResult::Refused);
}

}  // namespace
}  // namespace lumora
