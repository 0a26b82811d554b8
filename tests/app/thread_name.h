#pragma once

#include <QString>

#include "timer/timer_service.h"

namespace lumora::testing {

// The name the system lists for a thread of this process, one file per platform; empty once
// the thread has ended.
QString ThreadName(ThreadId threadId);

}  // namespace lumora::testing
