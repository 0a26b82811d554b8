/*
 * Tests the libftdi-based adapter, first with no matching chip and then over a recording port that
 * logs each chip-level call with its time and can be scripted with chip counts, replies and
 * per-call failure codes. FtdiSession gives the port to the adapter but keeps a raw pointer, so a
 * test can script the port and read its log while the adapter owns it. The wire cases run each
 * link scenario and compare the calls made after opening. They also check that every rate or
 * format change comes at least one wire time after the write before it. The error and read cases
 * script one failure or a queue of replies, clear the log, and check the status, byte count or
 * number of reads that result.
 */
#include "programming/adapters/ftdi_adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link_scenarios.h"
#include "programming/programming_link.h"
#include "programming/wire_format.h"
#include "recording_ftdi_port.h"

namespace lumora {
namespace {

// No chip has this product id, so the test never reaches a real device.
constexpr std::array<UsbId, 1> kNoSuchChip = {{{0x0403, 0x0000}}};

// With no chip of the id, Open gives NotFound and leaves the handle at 0. Every other call then
// refuses both a zero handle and a nonzero handle the adapter never gave out.
TEST(FtdiAdapter, WithoutADeviceOpenFailsAndEveryOtherCallRefusesTheHandle) {
  FtdiAdapter adapter(kNoSuchChip);
  LineHandle handle = 0;
  EXPECT_EQ(adapter.Open(0, &handle), LineStatus::NotFound);
  EXPECT_EQ(handle, 0u);
  // A null out-pointer is refused as InvalidHandle, not reported as NotFound.
  EXPECT_EQ(adapter.Open(0, nullptr), LineStatus::InvalidHandle);

  std::array<std::uint8_t, 4> bytes{};
  for (LineHandle bad : {LineHandle{0}, LineHandle{1}}) {
    // Preset to 7 so the check proves that a refused call writes 0 rather than leaving the count
    // alone.
    std::uint32_t count = 7;
    EXPECT_EQ(adapter.Write(bad, bytes.data(), 4, &count), LineStatus::InvalidHandle);
    EXPECT_EQ(count, 0u);
    count = 7;
    EXPECT_EQ(adapter.Read(bad, bytes.data(), 4, &count), LineStatus::InvalidHandle);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(adapter.SetBaudDivisor(bad, 12), LineStatus::InvalidHandle);
    EXPECT_EQ(adapter.SetDataFormat(bad, 8, 2, 0), LineStatus::InvalidHandle);
    EXPECT_EQ(adapter.SetTimeouts(bad, 100, 100), LineStatus::InvalidHandle);
    EXPECT_EQ(adapter.SetRts(bad), LineStatus::InvalidHandle);
    EXPECT_EQ(adapter.ClearRts(bad), LineStatus::InvalidHandle);
    EXPECT_EQ(adapter.ClearDtr(bad), LineStatus::InvalidHandle);
    EXPECT_EQ(adapter.Close(bad), LineStatus::InvalidHandle);
  }
}

}  // namespace
}  // namespace lumora

namespace lumora::testing {
namespace {

using namespace std::chrono_literals;

// The session searches these ids in this order, so opening indexes count kChip's chips before
// kOtherChip's.
constexpr UsbId kChip = {0x0403, 0x6001};
constexpr UsbId kOtherChip = {0x0403, 0x6010};

// A PortCall with no bytes, for every call but WriteData.
PortCall Named(std::string name, std::vector<int> args = {}) {
  return {std::move(name), std::move(args), {}};
}

// The adapter on a recording port, opened.
class FtdiSession {
 public:
  // The adapter owns the port; the raw pointer stays valid only as long as adapter does.
  FtdiSession() {
    auto owned = std::make_unique<RecordingFtdiPort>();
    port = owned.get();
    adapter = std::make_unique<FtdiAdapter>(std::move(owned), kIds);
  }
  LineStatus Open() { return adapter->Open(0, &handle); }

  static constexpr std::array<UsbId, 2> kIds = {kChip, kOtherChip};
  RecordingFtdiPort* port = nullptr;
  std::unique_ptr<FtdiAdapter> adapter;
  LineHandle handle = 0;
};

// The start code and the slots of a standard frame.
std::vector<std::uint8_t> StartCodeAndSlots() {
  // The start code 0 ahead of the slots, so a frame's data goes out as one WriteData.
  std::vector<std::uint8_t> bytes = {0};
  const std::vector<std::uint8_t> slots = Slots();
  bytes.insert(bytes.end(), slots.begin(), slots.end());
  return bytes;
}

// A second frame begins with a PollModemStatus because its break rate change must first drain the
// previous frame's slot write. Inside a frame, a second poll drains the break byte before the rate
// goes back to 12.
std::vector<PortCall> StandardFrame(bool afterAnother) {
  std::vector<PortCall> calls;
  if (afterAnother) calls.push_back(Named("PollModemStatus"));
  const std::vector<PortCall> frame = {
      Named("SetBaudDivisor", {140}),
      {"WriteData", {}, {0}},  // the break byte, handed over at the next rate change
      Named("PollModemStatus"),
      Named("SetBaudDivisor", {12}),
      Named("SetRts", {0}),
      Named("SetDtr", {0}),
      {"WriteData", {}, StartCodeAndSlots()},  // 388 bytes as one transfer
  };
  calls.insert(calls.end(), frame.begin(), frame.end());
  return calls;
}

const std::vector<PortCall> kStandardLine = {Named("SetBaudDivisor", {12}),
                                             Named("SetLineProperty", {8, 2, 0}),
                                             Named("SetUsbTimeouts", {100, 100})};
const std::vector<PortCall> kUsbLine = {Named("SetBaudDivisor", {1}),
                                        Named("SetLineProperty", {8, 0, 0}),
                                        Named("SetUsbTimeouts", {100, 100})};

// The port calls each scenario makes after opening. In kUsbThenStandard, the poll between the
// block and the standard line's rate change is the drain of the block.
const WireCase<PortCall> kWireCases[] = {
    {kTwoStandardFrames,
     Joined<PortCall>({kStandardLine, StandardFrame(false), StandardFrame(true)})},
    {kUsbBlockAndReply,
     Joined<PortCall>({kUsbLine,
                       {{"WriteData", {}, UsbBlock()}, Named("ReadData", {kReplyBlockSize})},
                       {Named("SetRts", {1}),
                        {"WriteData", {}, UsbBlock()},
                        Named("ReadData", {kReplyBlockSize}),
                        Named("SetRts", {0})}})},
    {kUsbThenStandard,
     Joined<PortCall>(
         {kUsbLine, {{"WriteData", {}, UsbBlock()}, Named("PollModemStatus")}, kStandardLine})},
};

class FtdiWire : public ::testing::TestWithParam<WireCase<PortCall>> {};

TEST_P(FtdiWire, CallsOnTheChipAndADrainBeforeEveryRateOrFormatChange) {
  FtdiSession session;
  // Every reply block arrives whole at the first read.
  for (int i = 0; i < 2; ++i) session.port->Replies.emplace_back(kReplyBlockSize, 0);
  ProgrammingLink link(*session.adapter);
  ASSERT_EQ(link.OpenProgrammer(), LineStatus::Ok);
  // Opening searches the first id and opens index 0, then flushes, sets the latency and 5000 ms
  // time-outs, and lowers RTS and DTR.
  EXPECT_EQ(session.port->Calls,
            (std::vector<PortCall>{Named("CountChips", {kChip.Vendor, kChip.Product}),
                                   Named("OpenChip", {kChip.Vendor, kChip.Product, 0}),
                                   Named("FlushBuffers"), Named("SetLatencyTimer", {2}),
                                   Named("SetUsbTimeouts", {5000, 5000}), Named("SetRts", {0}),
                                   Named("SetDtr", {0})}));
  // From here on, Calls and Times hold only the scenario's calls, and their indexes match.
  session.port->Clear();

  GetParam().Scenario.Act(link);
  const auto& calls = session.port->Calls;
  EXPECT_EQ(calls, GetParam().Expected);

  // A rate or format change never comes before the bytes written ahead of it can have left
  // the chip at the rate and format they were sent with.
  int divisor = 0;
  int stopBits = 0;
  // The write waiting for its drain, or none (GCC's sanitizer builds take an optional here for
  // uninitialised).
  constexpr std::size_t kNoWrite = SIZE_MAX;
  std::size_t lastWrite = kNoWrite;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const bool rate = calls[i].Name == "SetBaudDivisor";
    const bool format = calls[i].Name == "SetLineProperty";
    // The wire time is taken at the rate and stop bits in force before this change, which is why
    // divisor and stopBits are updated only after the check. Each write is checked once, at the
    // first change after it. For example, the break byte written at divisor 140 must be at least
    // one divisor-140 byte time old when the divisor changes to 12.
    if ((rate || format) && lastWrite != kNoWrite) {
      const auto wire = WireTime(divisor, stopBits, calls[lastWrite].Bytes.size());
      EXPECT_GE(session.port->Times[i] - session.port->Times[lastWrite], wire) << "call " << i;
      lastWrite = kNoWrite;
    }
    if (rate) divisor = calls[i].Args[0];
    if (format) stopBits = calls[i].Args[1];
    if (calls[i].Name == "WriteData") lastWrite = i;
  }
}

INSTANTIATE_TEST_SUITE_P(Link, FtdiWire, ::testing::ValuesIn(kWireCases),
                         [](const auto& info) { return std::string(info.param.Scenario.Name); });

// A failing libftdi call, and the status the adapter call that made it gives.
struct ErrorCase {
  const char* Name;
  const char* FailingCall;
  // What the named call returns. For WriteData a value of 0 or more is the number of bytes the
  // chip took.
  int Code;
  std::function<LineStatus(FtdiSession&)> Act;
  LineStatus Expected;
};

void PrintTo(const ErrorCase& error, std::ostream* out) {
  *out << error.Name;
}

LineStatus WriteBlock(FtdiSession& session) {
  const std::vector<std::uint8_t> block(kUsbBlockSize, 0);
  std::uint32_t written = 0;
  return session.adapter->Write(session.handle, block.data(), kUsbBlockSize, &written);
}

LineStatus ReadReply(FtdiSession& session) {
  std::array<std::uint8_t, kReplyBlockSize> reply{};
  std::uint32_t read = 0;
  return session.adapter->Read(session.handle, reply.data(), kReplyBlockSize, &read);
}

// A break byte gathered, then the rate change that sends it and waits for it.
LineStatus BreakThenRate(FtdiSession& session) {
  // A lone byte is gathered, so this write reports Ok whatever WriteData is scripted to give. The
  // failure shows up at the rate change that sends the byte.
  const std::uint8_t zero = 0;
  std::uint32_t written = 0;
  EXPECT_EQ(session.adapter->Write(session.handle, &zero, 1, &written), LineStatus::Ok);
  return session.adapter->SetBaudDivisor(session.handle, kDmxDivisor);
}

LineStatus OpenAgain(FtdiSession& session) {
  // The first open succeeded before the failure was scripted, so the failure hits this second
  // open.
  EXPECT_EQ(session.adapter->Close(session.handle), LineStatus::Ok);
  return session.Open();
}

constexpr int kLibusbIo = -1;    // LIBUSB_ERROR_IO
constexpr int kLibusbPipe = -9;  // LIBUSB_ERROR_PIPE
constexpr int kOpenFailed = -5;  // ftdi_usb_open_desc_index: unable to claim the device

// A partial count, such as 100 bytes of a block, gives Stalled, as does 0 bytes for the gathered
// break. A failed poll still gives Ok. CountChips failing or finding none gives NotFound, and any
// failure after OpenChip gives NotOpened.
const ErrorCase kErrorCases[] = {
    {"WriteFailed", "WriteData", -1, WriteBlock, LineStatus::IoError},
    {"WriteWithoutDevice", "WriteData", kFtdiDeviceUnavailable, WriteBlock, LineStatus::NotFound},
    {"GatheredWriteFailsAtTheRateChange", "WriteData", -1, BreakThenRate, LineStatus::IoError},
    // The chip took only part of the transfer within the USB write time-out.
    {"WriteTakenInPart", "WriteData", 100, WriteBlock, LineStatus::Stalled},
    {"GatheredWriteNotTakenAtTheRateChange", "WriteData", 0, BreakThenRate, LineStatus::Stalled},
    {"ReadFailed", "ReadData", kLibusbIo, ReadReply, LineStatus::IoError},
    {"ReadDeviceGone", "ReadData", kUsbNoDevice, ReadReply, LineStatus::NotFound},
    {"RateRequestStalled", "SetBaudDivisor", kLibusbPipe, BreakThenRate, LineStatus::IoError},
    {"RateRequestDeviceGone", "SetBaudDivisor", kUsbNoDevice, BreakThenRate, LineStatus::NotFound},
    {"LineFormatFailed", "SetLineProperty", -1,
     [](FtdiSession& s) { return s.adapter->SetDataFormat(s.handle, 8, 2, 0); },
     LineStatus::IoError},
    {"RtsFailed", "SetRts", -1, [](FtdiSession& s) { return s.adapter->SetRts(s.handle); },
     LineStatus::IoError},
    {"DtrFailed", "SetDtr", -1, [](FtdiSession& s) { return s.adapter->ClearDtr(s.handle); },
     LineStatus::IoError},
    // Not knowing whether the chip is empty, the change waits out the bytes' time and goes on.
    {"PollFailed", "PollModemStatus", -1, BreakThenRate, LineStatus::Ok},
    {"NoChipFound", "CountChips", 0, OpenAgain, LineStatus::NotFound},
    {"SearchFailed", "CountChips", -5, OpenAgain, LineStatus::NotFound},
    {"OpenFailed", "OpenChip", kOpenFailed, OpenAgain, LineStatus::NotOpened},
    {"OpenDenied", "OpenChip", kChipAccessDenied, OpenAgain, LineStatus::AccessDenied},
    {"FlushFailed", "FlushBuffers", -1, OpenAgain, LineStatus::NotOpened},
    {"LatencyFailed", "SetLatencyTimer", -1, OpenAgain, LineStatus::NotOpened},
};

class FtdiErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FtdiErrors, EachLibftdiFailureGivesItsStatus) {
  FtdiSession session;
  ASSERT_EQ(session.Open(), LineStatus::Ok);
  // The failure is set after the successful open, and the log is cleared, so Act alone meets it.
  session.port->Failures[GetParam().FailingCall] = GetParam().Code;
  session.port->Clear();
  EXPECT_EQ(GetParam().Act(session), GetParam().Expected);
  // A chip that failed to open is closed again and its handle refused.
  if (GetParam().Expected == LineStatus::NotOpened ||
      GetParam().Expected == LineStatus::AccessDenied) {
    EXPECT_EQ(session.port->Calls.back(), Named("CloseChip"));
    EXPECT_EQ(session.adapter->SetRts(session.handle), LineStatus::InvalidHandle);
  }
}

INSTANTIATE_TEST_SUITE_P(Libftdi, FtdiErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FtdiAdapterOpen, TheIndexCountsTheChipsOfEveryIdInTurn) {
  FtdiSession session;
  // Each id reports two chips, so index 3 skips kChip's two and opens kOtherChip's chip 1 (3 - 2).
  // Calls[2] is that OpenChip, after the two CountChips of the search.
  session.port->Chips = 2;
  LineHandle handle = 0;
  ASSERT_EQ(session.adapter->Open(3, &handle), LineStatus::Ok);
  EXPECT_EQ(session.port->Calls[2], Named("OpenChip", {kOtherChip.Vendor, kOtherChip.Product, 1}));
  EXPECT_EQ(session.adapter->Close(handle), LineStatus::Ok);
  // Index 4 is past all four chips (2 per id), so the second open finds none.
  EXPECT_EQ(session.adapter->Open(4, &handle), LineStatus::NotFound);
}

// Reads gather until the bytes asked for or the time-out; a time-out of 0 takes what one
// read finds instead of waiting for ever.
struct ReadCase {
  const char* Name;
  std::uint32_t TimeoutMs;
  // One queued reply per ReadData call, in order.
  std::vector<std::size_t> Arriving;  // bytes each read finds
  std::uint32_t Got;
  // How many ReadData calls the adapter makes.
  int Reads;
};

void PrintTo(const ReadCase& read, std::ostream* out) {
  *out << read.Name;
}

// With a 0 time-out one read ends the call: 100 bytes are taken and 172 stay queued. With 100 ms,
// pieces of 100, 0 and 172 bytes gather into 272 over three reads, and the empty read does not end
// the call. With nothing arriving, the 100 ms time-out at one read per 2 ms latency period gives
// 50 reads.
const ReadCase kReadCases[] = {
    {"NoTimeOutNothingThere", 0, {}, 0, 1},
    {"NoTimeOutPartThere", 0, {100, 172}, 100, 1},
    {"GathersPieces", 100, {100, 0, 172}, 272, 3},
    // The chip answers every 2 ms latency period.
    {"TimeOutWithNothing", 100, {}, 0, 50},
};

class FtdiRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FtdiRead, EndsAtTheBytesOrTheTimeOut) {
  FtdiSession session;
  ASSERT_EQ(session.Open(), LineStatus::Ok);
  // The first argument is the read time-out under test; the write time-out stays at 100.
  ASSERT_EQ(session.adapter->SetTimeouts(session.handle, GetParam().TimeoutMs, 100),
            LineStatus::Ok);
  for (std::size_t count : GetParam().Arriving) {
    session.port->Replies.emplace_back(count, 0x55);
  }
  // Clearing after setup leaves only the reads of this call in the log, so Calls.size() counts
  // them.
  session.port->Clear();
  std::array<std::uint8_t, kReplyBlockSize> reply{};
  std::uint32_t got = 0;
  EXPECT_EQ(session.adapter->Read(session.handle, reply.data(), kReplyBlockSize, &got),
            LineStatus::Ok);
  EXPECT_EQ(got, GetParam().Got);
  EXPECT_EQ(static_cast<int>(session.port->Calls.size()), GetParam().Reads);
}

INSTANTIATE_TEST_SUITE_P(TimeOuts, FtdiRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace lumora::testing
