/*
 * Reads a thread's name from Linux's /proc/self/task/<id>/comm file.
 */
#include <QFile>

#include "thread_name.h"

namespace lumora::testing {

QString ThreadName(ThreadId threadId) {
  QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(threadId));
  // A file that cannot be opened, as for an ended thread, gives an empty name; trimming drops
  // comm's newline.
  return comm.open(QIODevice::ReadOnly) ? QString::fromLatin1(comm.readAll()).trimmed() : QString();
}

}  // namespace lumora::testing
