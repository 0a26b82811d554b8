/*
 * On Linux the system's USB line is an FtdiAdapter, a new one per call.
 */
#include "programming/adapters/ftdi_adapter.h"
#include "programming/adapters/system_usb_line.h"

namespace lumora {

std::unique_ptr<ProgrammerLine> MakeSystemUsbLine() {
  return std::make_unique<FtdiAdapter>();
}

}  // namespace lumora
