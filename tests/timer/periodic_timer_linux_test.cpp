#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "support/wait_for.h"
#include "timer/periodic_timer.h"
#include "timer/timer_thread_probe.h"

namespace lumora {
namespace {

using testing::Policy;
using testing::SleepsWithoutDeadline;
using testing::WaitFor;

// The system timer's thread waits with the gate closed, without a deadline of its own.
TEST(PeriodicTimerLinuxTest, StartsRunningWithTheGateClosedAndItsThreadAsleep) {
  const auto before = testing::TimerThreads();
  PeriodicTimer timer;
  pid_t thread = 0;
  ASSERT_TRUE(WaitFor([&] { return (thread = testing::NewTimerThread(before)) != 0; }));
  EXPECT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(thread); }));
  EXPECT_EQ(Policy(thread), SCHED_OTHER);
}

// As the programming window's ticker: Start opens the gate at the period, Stop closes it and
// puts the thread to sleep, and a tick may stop its own ticker without waiting for itself.
TEST(PeriodicTimerLinuxTest, StartsAtThePeriodAndStops) {
  PeriodicTimer timer;
  Ticker& ticker = timer;
  std::atomic<int> ticks = 0;
  std::atomic<pid_t> thread = 0;
  ticker.Start(2, [&] {
    thread = gettid();
    ++ticks;
  });
  EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));
  EXPECT_NE(thread, gettid());
  ticker.Stop();
  EXPECT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(thread); }));
  const int counted = ticks;

  ticker.Start(1, [&] {
    thread = gettid();
    ++ticks;
    ticker.Stop();
  });
  ASSERT_TRUE(WaitFor([&] { return ticks > counted; }));
  // Asleep after its first tick, so that tick was its last.
  EXPECT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(thread); }));
  EXPECT_EQ(ticks, counted + 1);
}

// Each system timer thread tells who it is as it starts delivering ticks, so that another
// part of the program can ask for a real-time class on its behalf; it holds the class only
// while the gate is open, and each Start delivers from a new thread.
TEST(PeriodicTimerLinuxTest, ThreadReportsItsIdAndClassWheneverTicksBegin) {
  struct Report {
    TimerThreadStart start;
    pid_t reportedOn;
    int policy;
  };
  std::mutex mutex;
  std::vector<Report> reports;
  auto reportCount = [&] {
    std::lock_guard lock(mutex);
    return reports.size();
  };
  PeriodicTimer timer([&](const TimerThreadStart& start) {
    std::lock_guard lock(mutex);
    reports.push_back({start, gettid(), Policy(0)});
  });
  std::atomic<pid_t> ticking = 0;
  const auto tick = [&] { ticking = gettid(); };
  timer.Start(2, tick);
  ASSERT_TRUE(WaitFor([&] { return reportCount() == 1 && ticking != 0; }));
  timer.Stop();
  ASSERT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(ticking); }));
  EXPECT_EQ(Policy(ticking), SCHED_OTHER);
  EXPECT_EQ(reportCount(), 1u);
  timer.Start(3, tick);  // a new thread
  ASSERT_TRUE(WaitFor([&] { return reportCount() == 2; }));
  ASSERT_TRUE(WaitFor([&] { return ticking == reports[1].start.threadId; }));
  timer.Stop();
  ASSERT_TRUE(WaitFor([&] { return SleepsWithoutDeadline(ticking); }));
  EXPECT_EQ(Policy(ticking), SCHED_OTHER);
  EXPECT_EQ(reportCount(), 2u);

  EXPECT_NE(reports[0].start.threadId, reports[1].start.threadId);
  for (const Report& r : reports) {
    EXPECT_EQ(r.start.threadId, r.reportedOn);
    EXPECT_NE(r.start.threadId, gettid());
    EXPECT_EQ(r.start.realTime, r.policy == SCHED_FIFO);
  }
}

}  // namespace
}  // namespace lumora
