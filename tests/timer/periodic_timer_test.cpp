#include "timer/periodic_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "support/wait_for.h"

namespace lumora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::WaitFor;

TEST(PeriodicTimerTest, StopWaitsForTheRunningTick) {
  PeriodicTimer timer;
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls = 0;
  std::atomic<bool> left = false;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> onCaller = false;
  timer.Start(1, [&] {
    if (std::this_thread::get_id() == caller) onCaller = true;
    if (calls++ == 0) {
      entered.set_value();
      released.wait();
      left = true;
    }
  });
  entered.get_future().wait();
  // The tick is held: a Stop that does not wait for it returns while it runs.
  std::atomic<bool> stopped = false;
  std::atomic<bool> leftWhenStopped = false;
  std::thread stopper([&] {
    timer.Stop();
    leftWhenStopped = left.load();
    stopped = true;
  });
  WaitFor([&] { return stopped.load(); }, 200ms);
  release.set_value();
  stopper.join();
  EXPECT_TRUE(leftWhenStopped);
  EXPECT_FALSE(onCaller);
}

// A loaded machine delays single ticks and the timer then skips the missed grid slots, so
// the mean period grows with the load; the median interval stays on the nominal period.
TEST(PeriodicTimerTest, HundredTicksKeepTheNominalPeriod) {
  PeriodicTimer timer;
  std::vector<Clock::time_point> stamps;
  stamps.reserve(101);
  std::mutex mutex;
  timer.Start(10, [&] {
    std::lock_guard lock(mutex);
    if (stamps.size() < 101) stamps.push_back(Clock::now());
  });
  ASSERT_TRUE(WaitFor(
      [&] {
        std::lock_guard lock(mutex);
        return stamps.size() == 101;
      },
      5s));
  timer.Stop();
  std::vector<double> intervalsMs;
  for (size_t i = 1; i < stamps.size(); ++i)
    intervalsMs.push_back(
        std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
  std::nth_element(intervalsMs.begin(), intervalsMs.begin() + 50, intervalsMs.end());
  EXPECT_NEAR(intervalsMs[50], 10.0, 1.0);
}

}  // namespace
}  // namespace lumora
