#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "files/save_temporary.h"

namespace lumora {

unsigned long ThisProcess() {
  return static_cast<unsigned long>(::getpid());
}

bool ProcessGone(unsigned long process) {
  // kill reads 0 and below as process groups: such a number names no save's process.
  const auto pid = static_cast<pid_t>(process);
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace lumora
