/*
 * Windows process ids for temporary names, and whether such a process has ended.
 */
#include <windows.h>

#include "files/save_temporary.h"

namespace lumora {

unsigned long ThisProcess() {
  return GetCurrentProcessId();
}

bool ProcessGone(unsigned long process) {
  const HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  // An unknown id fails with an invalid parameter; other failures count as running.
  if (opened == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(opened, 0) == WAIT_OBJECT_0;
  CloseHandle(opened);
  return ended;
}

}  // namespace lumora
