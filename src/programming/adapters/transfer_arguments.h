#pragma once

#include <cstdint>

#include "programming/adapters/programmer_line.h"

namespace lumora {

// What every read and write of a backend starts with: nothing moved yet, then the handle's
// status, then a buffer wanted for any bytes.
inline LineStatus CheckTransfer(LineStatus usable, const void* buffer, std::uint32_t size,
                                std::uint32_t* moved) {
  if (moved != nullptr) *moved = 0;
  if (usable != LineStatus::Ok) return usable;
  return buffer == nullptr && size > 0 ? LineStatus::IoError : LineStatus::Ok;
}

}  // namespace lumora
