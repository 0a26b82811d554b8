#include "absent_usb_line.h"
#include "common/dialogs.h"
#include "programming/adapters/d2xx_adapter_windows.h"

namespace lumora::testing {

// Without the adapter maker's driver library no adapter can be reached.
std::unique_ptr<ProgrammerLine> AbsentUsbLine() {
  return std::make_unique<D2xxAdapter>(L"lumora-no-such-ftd2xx.dll");
}

std::string AbsentUsbLineMessage() {
  return std::string(message::NoProgrammer) + "\n" + std::string(message::NoAdapterDriver);
}

}  // namespace lumora::testing
