#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "support/wait_for.h"
#include "timer/periodic_timer.h"

namespace lumora {
namespace {

using testing::WaitFor;

// On Windows every process may raise its own threads: the ticks run at time-critical
// priority, reported as the real-time class, and the thread goes back to normal priority when
// the gate closes, so that an idle programming window costs nothing.
TEST(WindowsTimerThread, TicksAtTimeCriticalPriorityAndSleepsAtNormalOnceTheGateCloses) {
  std::mutex mutex;
  std::vector<TimerThreadStart> starts;
  PeriodicTimer timer([&](const TimerThreadStart& start) {
    std::lock_guard lock(mutex);
    starts.push_back(start);
  });
  std::atomic<DWORD> ticking = 0;
  std::atomic<int> priority = THREAD_PRIORITY_ERROR_RETURN;
  const auto tick = [&] {
    priority = GetThreadPriority(GetCurrentThread());
    ticking = GetCurrentThreadId();
  };
  timer.Start(5, tick);
  ASSERT_TRUE(WaitFor([&] { return ticking != 0; }));
  EXPECT_EQ(priority, THREAD_PRIORITY_TIME_CRITICAL);
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].realTime);
    EXPECT_EQ(static_cast<DWORD>(starts[0].threadId), ticking.load());
  }
  timer.Stop();
  const HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, ticking);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(WaitFor([&] { return GetThreadPriority(thread) == THREAD_PRIORITY_NORMAL; }));
  CloseHandle(thread);

  // Starting again raises the new thread.
  ticking = 0;
  timer.Start(5, tick);
  ASSERT_TRUE(WaitFor([&] { return ticking != 0; }));
  EXPECT_EQ(priority, THREAD_PRIORITY_TIME_CRITICAL);
  timer.Stop();
  std::lock_guard lock(mutex);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_TRUE(starts[1].realTime);
  EXPECT_EQ(static_cast<DWORD>(starts[1].threadId), ticking.load());
}

}  // namespace
}  // namespace lumora
