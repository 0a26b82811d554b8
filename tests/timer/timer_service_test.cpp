/*
 * Checks the timer service without watching threads: the tick grid computed by NextTickDeadline,
 * and how StartTimer, StopTimer and SetTimerGate answer bad arguments, stale ids and one-shots.
 */
#include "timer/timer_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace lumora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(NextTickDeadlineTest, NextPointOfTheGridAfterNow) {
  const Clock::time_point origin{};
  const Clock::duration period = 10ms;
  struct Case {
    Clock::duration now, next;
  };
  // Each case follows origin + (floor(now / period) + 1) * period: 25 ms gives 2 whole periods, so
  // 30 ms; 1003 ms gives 100, so 1010 ms.
  for (const Case& c : {Case{0ms, 10ms}, Case{9ms, 10ms}, Case{10ms, 20ms}, Case{11ms, 20ms},
                        // an overrun skips the ticks it missed instead of catching up
                        Case{25ms, 30ms}, Case{1003ms, 1010ms}}) {
    // Streaming now's count names the failing case.
    EXPECT_EQ(NextTickDeadline(origin, period, origin + c.now), origin + c.next) << c.now.count();
  }
}

void Count(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
  ++*reinterpret_cast<std::atomic<int>*>(user);
}

TEST(TimerServiceTest, RefusesBadArgumentsAndUnknownIds) {
  std::atomic<int> ticks = 0;
  const auto user = reinterpret_cast<std::uintptr_t>(&ticks);
  constexpr auto kPeriodic = TimerKind::Periodic;
  constexpr auto kOpen = TimerGate::Open;
  // A returned id of 0 means refused: zero delay, a delay over kMaxTimerDelayMs, no callback, enum
  // values out of range, or a one-shot with a closed gate.
  EXPECT_EQ(StartTimer(0, 0, Count, user, kPeriodic, kOpen), 0u);
  EXPECT_EQ(StartTimer(kMaxTimerDelayMs + 1, 0, Count, user, kPeriodic, kOpen), 0u);
  EXPECT_EQ(StartTimer(10, 0, nullptr, user, kPeriodic, kOpen), 0u);
  EXPECT_EQ(StartTimer(10, 0, Count, user, static_cast<TimerKind>(7), kOpen), 0u);
  EXPECT_EQ(StartTimer(10, 0, Count, user, kPeriodic, static_cast<TimerGate>(7)), 0u);
  EXPECT_EQ(StartTimer(10, 0, Count, user, TimerKind::OneShot, TimerGate::Closed), 0u);
  EXPECT_EQ(StopTimer(0), TimerResult::Refused);
  EXPECT_EQ(SetTimerGate(0, kOpen), TimerResult::Refused);

  const std::uint32_t id = StartTimer(1000, 0, Count, user, kPeriodic, kOpen);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(StopTimer(id), TimerResult::Done);
  EXPECT_EQ(StopTimer(id), TimerResult::Refused);
  EXPECT_EQ(SetTimerGate(id, kOpen), TimerResult::Refused);
  // The 1000 ms timer was stopped before its first tick was due, so Count never ran.
  EXPECT_EQ(ticks, 0);

  const std::uint32_t shot = StartTimer(1000, 0, Count, user, TimerKind::OneShot, kOpen);
  ASSERT_NE(shot, 0u);
  EXPECT_EQ(SetTimerGate(shot, TimerGate::Closed), TimerResult::Refused);  // a one-shot has no gate
  EXPECT_EQ(StopTimer(shot), TimerResult::Done);
}

}  // namespace
}  // namespace lumora
