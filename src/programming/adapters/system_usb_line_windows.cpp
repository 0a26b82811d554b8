/*
 * On Windows the system's USB line is a D2xxAdapter, a new one per call.
 */
#include "programming/adapters/d2xx_adapter_windows.h"
#include "programming/adapters/system_usb_line.h"

namespace lumora {

std::unique_ptr<ProgrammerLine> MakeSystemUsbLine() {
  return std::make_unique<D2xxAdapter>();
}

}  // namespace lumora
