#include "timer/timer_thread.h"

#include <windows.h>
// The timer resolution calls, which the lean <windows.h> leaves out.
#include <mmsystem.h>

#include <string>
#include <string_view>

namespace lumora {

namespace {

// The system's timer resolution asked for: the one given, at least 1 ms.
UINT Period(std::uint32_t resolutionMs) {
  return resolutionMs == 0 ? 1 : resolutionMs;
}

}  // namespace

// Shown by debuggers and process viewers. Looked up at run time: the call came with Windows 10.
void NameTimerThread() {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  const std::string_view name = kTimerThreadName;
  if (set != nullptr) set(GetCurrentThread(), std::wstring(name.begin(), name.end()).c_str());
}

TimerThreadStart TakeTimerPrecision(std::uint32_t resolutionMs) {
  // Waits end on the system's timer interrupt, every 15.6 ms unless a program asks for a finer
  // one; it stays asked while ticks are delivered.
  timeBeginPeriod(Period(resolutionMs));
  // Every process may raise its own threads to time-critical, the highest of the ordinary
  // class, above the user-interface thread and everything of normal priority.
  const bool raised = SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) &&
                      GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_TIME_CRITICAL;
  return TimerThreadStart{static_cast<ThreadId>(GetCurrentThreadId()), raised};
}

void ReleaseTimerPrecision(std::uint32_t resolutionMs) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  timeEndPeriod(Period(resolutionMs));
}

}  // namespace lumora
