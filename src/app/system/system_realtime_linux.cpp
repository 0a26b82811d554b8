#include <QDBusConnection>

#include "app/system/realtime_kit.h"
#include "app/system/system_realtime.h"

namespace lumora {

// The desktop's real-time service on the system bus.
std::unique_ptr<RealtimeBroker> SystemRealtimeBroker() {
  return std::make_unique<RealtimeKit>(QDBusConnection::systemBus());
}

}  // namespace lumora
