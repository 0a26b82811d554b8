#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "programming/programming_link.h"
#include "programming/wire_format.h"

// What the programming link does on an open line in three scenarios, which each USB backend's
// test follows down to its own calls (the chip's for libftdi, the library's for D2XX).
namespace lumora::testing {

inline std::vector<std::uint8_t> UsbBlock() {
  std::vector<std::uint8_t> block(kUsbBlockSize, 0);
  block[1] = kUsbBlockMarker;
  return block;
}

// The slots of the standard frames: slot n holds n's low byte.
inline std::vector<std::uint8_t> Slots() {
  std::vector<std::uint8_t> slots;
  for (int slot = 1; slot <= kStandardFrameSlots; ++slot) slots.push_back(slot & 0xFF);
  return slots;
}

// Time on the wire of the bytes of a write, at the divisor and stop-bit code in force: worked
// out here from the chip's clock, not with the backends' own arithmetic.
inline std::chrono::nanoseconds WireTime(std::uint32_t divisor, std::uint32_t stopBitsCode,
                                         std::size_t bytes) {
  const auto bit = std::chrono::nanoseconds(divisor == 1 ? 500 : divisor * 1000 / 3);
  const int bitsPerByte = 1 + 8 + (stopBitsCode == 2 ? 2 : 1);
  return bit * bitsPerByte * static_cast<long long>(bytes);
}

struct LinkScenario {
  const char* Name;
  std::function<void(ProgrammingLink&)> Act;
};

inline const LinkScenario kTwoStandardFrames = {
    "TwoStandardFrames", [](ProgrammingLink& link) {
      link.ConfigureStandardProgrammer();
      EXPECT_EQ(link.SendPacket(Slots()), LineStatus::Ok);
      EXPECT_EQ(link.SendPacket(Slots()), LineStatus::Ok);
    }};
inline const LinkScenario kUsbBlockAndReply = {"UsbBlockAndReply", [](ProgrammingLink& link) {
                                                 link.ConfigureUsbProgrammer(true);
                                                 EXPECT_EQ(link.SendIdleBlock(), LineStatus::Ok);
                                               }};
// The block must have left the chip before the rate falls to the standard one.
inline const LinkScenario kUsbThenStandard = {"UsbThenStandard", [](ProgrammingLink& link) {
                                                link.ConfigureUsbProgrammer(false);
                                                link.ConfigureStandardProgrammer();
                                              }};

// A scenario and the calls it becomes in the backend.
template <typename Call>
struct WireCase {
  LinkScenario Scenario;
  std::vector<Call> Expected;
};

template <typename Call>
void PrintTo(const WireCase<Call>& wire, std::ostream* out) {
  *out << wire.Scenario.Name;
}

template <typename Call>
std::vector<Call> Joined(std::initializer_list<std::vector<Call>> parts) {
  std::vector<Call> calls;
  for (const auto& part : parts) calls.insert(calls.end(), part.begin(), part.end());
  return calls;
}

}  // namespace lumora::testing
