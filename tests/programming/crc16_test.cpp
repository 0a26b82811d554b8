#include "programming/crc16.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace lumora {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc16Test, TransferParametersGiveCrc16Umts) {
  EXPECT_EQ(TransferCrc16(Bytes("123456789")), 0xFEE8);
  // Slots 17..26 of the first packet with the settings at start and an all-zero image.
  const std::array<std::uint8_t, 10> header = {0, 0, 19, 16, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(TransferCrc16(header), 0x216C);
  EXPECT_EQ(TransferCrc16(std::array<std::uint8_t, 256>{}), 0);
  EXPECT_EQ(TransferCrc16({}), 0);
}

TEST(Crc16Test, FreshRecordReflectsAndInverts) {
  // Polynomial 0x1021, reflected both ways, initial value and final XOR 0xFFFF: CRC-16/X-25.
  Crc16Parameters fresh;
  EXPECT_EQ(fresh.Remainder, fresh.InitialValue);
  EXPECT_EQ(Crc16(fresh, Bytes("123456789")), 0x906E);
}

// The values were worked out apart from this code, from the parameters above.
TEST(Crc16Test, EveryCallStartsFromTheInitialValueAndLeavesTheRemainder) {
  Crc16Parameters parameters = TransferCrc16Parameters;
  for (int call = 1; call <= 2; ++call) {
    EXPECT_EQ(Crc16(parameters, Bytes("abc")), 0xCADB) << call;
    // Without reflection or final XOR the remainder is the result.
    EXPECT_EQ(parameters.Remainder, 0xCADB) << call;
  }
  // With them, the remainder is what comes before.
  Crc16Parameters fresh;
  EXPECT_EQ(Crc16(fresh, Bytes("abc")), 0x9E25);
  EXPECT_EQ(fresh.Remainder, 0x5B86);
}

}  // namespace
}  // namespace lumora
