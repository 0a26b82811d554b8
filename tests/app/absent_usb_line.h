#pragma once

#include <memory>
#include <string>

#include "programming/adapters/programmer_line.h"

namespace lumora::testing {

// The platform's real USB backend with no adapter to find, one file per platform, and the
// message the programming window shows for it.
std::unique_ptr<ProgrammerLine> AbsentUsbLine();
std::string AbsentUsbLineMessage();

}  // namespace lumora::testing
