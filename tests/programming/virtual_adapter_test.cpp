/*
 * Drives a VirtualAdapter through the Wire helper and checks what it reports through Received(),
 * Line() and the files it writes in its directory. Wire sends packets either as USB blocks, each
 * followed by a read of the reply, or as standard frames, each opened by a break. Good transfers,
 * damaged packets, faulty line timing, stray bytes, unplugging, the stall and unplug control files
 * and reading from a second thread are each checked against the counts and outcome they must
 * produce. The file also checks how missing pages are listed as runs in the receiver report, and
 * how LineRuns folds repeated lines, which keeps the wire log short.
 */
#include "programming/virtual/virtual_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "programming/crc16.h"
#include "programming/virtual/line_runs.h"
#include "programming/virtual/receiver_report.h"
#include "virtual_wire.h"

namespace lumora::testing {
namespace {

// The parameter picks the programmer path: true sends each packet as a USB exchange and false as a
// standard frame. The instantiation below names the two cases Usb and Standard.
class WholeTransfer : public ::testing::TestWithParam<bool> {};

TEST_P(WholeTransfer, IsReassembledWithEveryChecksumGood) {
  const bool usb = GetParam();
  VirtualAdapter adapter;
  Wire wire(adapter);
  wire.Open();
  usb ? wire.UseUsb() : wire.UseStandard();
  const Image image = MakeImage(1);
  const Header header{.SoloProgram = 58, .SoloSpeed = 7, .TubeCount = 12, .Address = 300};
  if (usb) {
    // An all-zero block sent before the transfer still gets a full reply and is counted as an idle
    // frame. That is why UsbBlocks expects 224 in the USB case: the 223 packets plus this one.
    EXPECT_EQ(wire.UsbExchange(Slots{}), std::uint32_t{kReplyBlockSize});  // an idle block
  }
  wire.Send(usb, Transfer(image, header));

  const ReceivedTransfer received = adapter.Received();
  EXPECT_EQ(received.Outcome, TransferOutcome::Complete);
  EXPECT_EQ(received.CompletedTransfers, 1u);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), received.Image.begin()));
  // Transfer makes one packet per page, so with nothing damaged the counts of packets, good
  // headers and good pages all come to 223.
  EXPECT_EQ(received.Packets, 223u);
  EXPECT_EQ(received.GoodHeaders, 223u);
  EXPECT_EQ(received.GoodPages, 223u);
  EXPECT_EQ(received.BadHeaders + received.BadPages + received.BadImages, 0u);
  EXPECT_EQ(received.GoodImages, 1u);
  EXPECT_EQ(received.IdleFrames, usb ? 1u : 0u);
  EXPECT_EQ(usb ? received.UsbBlocks : received.StandardFrames, usb ? 224u : 223u);
  EXPECT_EQ(received.StrayWrites, 0u);
  // LastSettings comes from the final packet, so its page number is the final one and its other
  // fields are those of the header given to Transfer, not the defaults.
  ASSERT_TRUE(received.LastSettings.has_value());
  EXPECT_EQ(received.LastSettings->PageNumber, kFinalPageNumber);
  EXPECT_EQ(received.LastSettings->SoloProgram, 58);
  EXPECT_EQ(received.LastSettings->SoloSpeed, 7);
  EXPECT_EQ(received.LastSettings->TubeCount, 12);
  EXPECT_EQ(received.LastSettings->TargetAddress, 300);
  // Each packet must have been stored and flagged AddressRepeated. That includes the final one,
  // whose bytes 20 and 21 hold the image checksum.
  for (const PacketVerdict& verdict : received.Verdicts) {
    EXPECT_TRUE(verdict.Stored && verdict.AddressRepeated) << verdict.Packet;
  }
  // The image verdict is read from the last entry, the final packet, which carries the checksum of
  // the whole image.
  EXPECT_EQ(received.Verdicts.back().Image, Check::Good);

  // The line keeps the format of the last Use call: the DMX divisor with two stop bits for frames,
  // or the USB divisor with one stop bit for exchanges. RTS ends low because UsbExchange clears it
  // after each read and StandardFrame clears it before each start code.
  const VirtualLine line = adapter.Line();
  EXPECT_TRUE(line.Open);
  EXPECT_EQ(line.Format.Divisor, usb ? kUsbDivisor : kDmxDivisor);
  EXPECT_EQ(line.Format.StopBits, usb ? kOneStopBit : kTwoStopBits);
  EXPECT_EQ(line.ReadTimeoutMs, 100u);
  EXPECT_FALSE(line.Rts);
}

INSTANTIATE_TEST_SUITE_P(BothProgrammers, WholeTransfer, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Usb" : "Standard"; });

// A page zero that arrives after a finished transfer starts a new one. Packets and Verdicts then
// show only the second 223 packets, while CompletedTransfers keeps counting and the image held is
// the second one.
TEST(VirtualAdapter, ANewPageZeroAfterAFinishedTransferStartsAfresh) {
  VirtualAdapter adapter;
  Wire wire(adapter);
  wire.Open();
  wire.UseUsb();
  wire.Send(true, Transfer(MakeImage(1)));
  const Image second = MakeImage(2);
  wire.Send(true, Transfer(second));

  const ReceivedTransfer received = adapter.Received();
  EXPECT_EQ(received.CompletedTransfers, 2u);
  EXPECT_EQ(received.Packets, 223u);
  EXPECT_EQ(received.Verdicts.size(), 223u);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), received.Image.begin()));
}

// Damage done to a good transfer, and what the controller must make of it. A page that
// never arrived also spoils the image checksum.
struct Damage {
  const char* Name;
  // Changes the good packet list before it is sent. The indexes are into the 512 slots of a
  // packet: the header checksum sits in 26 and 27, the page checksum in 24 and 25, and page data
  // starts at 28.
  std::function<void(std::vector<Slots>&)> Apply;
  TransferOutcome Outcome;
  // These are the counters expected from Received(). Among the cases below, all three are zero
  // only for NoFinalPacket, where the image is never checked.
  std::uint32_t BadHeaders, BadPages, BadImages;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.Name;
}

class DamagedTransfer : public ::testing::TestWithParam<Damage> {};

// Every damaged list goes over the USB path, and none may count as a completed transfer, whatever
// outcome it ends in.
TEST_P(DamagedTransfer, IsNeverComplete) {
  VirtualAdapter adapter;
  Wire wire(adapter);
  wire.Open();
  wire.UseUsb();
  std::vector<Slots> packets = Transfer(MakeImage(3));
  GetParam().Apply(packets);
  wire.Send(true, packets);

  const ReceivedTransfer received = adapter.Received();
  EXPECT_EQ(received.Outcome, GetParam().Outcome);
  EXPECT_EQ(received.CompletedTransfers, 0u);
  EXPECT_EQ(received.BadHeaders, GetParam().BadHeaders);
  EXPECT_EQ(received.BadPages, GetParam().BadPages);
  EXPECT_EQ(received.BadImages, GetParam().BadImages);
}

// p[10][27] flips the low byte of packet 10's header checksum. p[10][17] changes its solo program
// after sealing, so the stored checksum no longer matches. p[10][100] flips a bit of page data,
// which only the page checksum can catch.
INSTANTIATE_TEST_SUITE_P(
    Checksums, DamagedTransfer,
    ::testing::Values(Damage{"BadHeaderChecksum", [](auto& p) { p[10][27] ^= 1; },
                             TransferOutcome::MissingPages, 1, 0, 1},
                      Damage{"HeaderChangedAfterSealing", [](auto& p) { p[10][17] = 9; },
                             TransferOutcome::MissingPages, 1, 0, 1},
                      Damage{"BadPageChecksum", [](auto& p) { p[10][100] ^= 0x40; },
                             TransferOutcome::MissingPages, 0, 1, 1},
                      Damage{"BadImageChecksum",
                             [](auto& p) {
                               // Flips a bit in the high byte of the final packet's image
                               // checksum; resealing keeps the header good, so only the image
                               // check can fail.
                               p.back()[20] ^= 0x01;
                               SealHeader(p.back());
                             },
                             TransferOutcome::BadImageChecksum, 0, 0, 1},
                      Damage{"MissingPage", [](auto& p) { p.erase(p.begin() + 50); },
                             TransferOutcome::MissingPages, 0, 0, 1},
                      Damage{"NoFinalPacket", [](auto& p) { p.pop_back(); },
                             TransferOutcome::InProgress, 0, 0, 0},
                      Damage{"PageNumberOutOfRange",
                             [](auto& p) {
                               // Sets page number 230, which lies past the last page index, 222,
                               // and is not taken as final. Resealing makes the header good, so
                               // page 5 is simply never stored.
                               p[5][16] = 230;
                               SealHeader(p[5]);
                             },
                             TransferOutcome::MissingPages, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each test starts with the line open in the standard format and a good transfer of image 4 ready
// in packets_.
class StandardLine : public ::testing::Test {
 protected:
  void SetUp() override {
    wire_.Open();
    wire_.UseStandard();
  }
  VirtualAdapter adapter_;
  Wire wire_{adapter_};
  std::vector<Slots> packets_ = Transfer(MakeImage(4));
};

// Frame 7's break is sent at the DMX rate, so the controller sees no break. That frame's bytes
// become stray writes, page 7 never arrives, and 222 packets remain.
TEST_F(StandardLine, BreakAtTheWrongRateLosesTheFrame) {
  for (int p = 0; p < kTransferPackets; ++p) {
    wire_.StandardFrame(packets_[p], kStandardFrameSlots, p == 7 ? kDmxDivisor : kBreakDivisor);
  }
  const ReceivedTransfer received = adapter_.Received();
  EXPECT_FALSE(received.PageArrived[7]);
  EXPECT_EQ(received.Packets, 222u);
  EXPECT_GT(received.StrayWrites, 0u);
  EXPECT_EQ(received.Outcome, TransferOutcome::MissingPages);
}

// Frame 3 carries only 99 slots, 33 writes of three, before the next break. It still counts as a
// packet, but its header is left unchecked and page 3 is missing.
TEST_F(StandardLine, FrameCutShortByTheNextBreakIsRejected) {
  for (int p = 0; p < kTransferPackets; ++p) {
    wire_.StandardFrame(packets_[p], p == 3 ? 99 : kStandardFrameSlots);
  }
  const ReceivedTransfer received = adapter_.Received();
  EXPECT_EQ(received.CutShort, 1u);
  EXPECT_EQ(received.Packets, 223u);
  EXPECT_FALSE(received.PageArrived[3]);
  EXPECT_EQ(received.Verdicts[3].Slots, 99);
  EXPECT_EQ(received.Verdicts[3].Header, Check::NotChecked);
  EXPECT_EQ(received.Outcome, TransferOutcome::MissingPages);
}

TEST_F(StandardLine, GarbageIsCountedAndNeverDecoded) {
  const std::array<std::uint8_t, 5> noise = {0x5C, 0x21, 0x9A, 0x47, 0xE3};
  std::uint32_t written = 0;
  // No break has been seen since opening, so these bytes belong to no frame.
  adapter_.Write(wire_.Handle(), noise.data(), noise.size(), &written);  // no break before
  // Divisor 7 matches neither the break rate nor the DMX rate, so the next write is stray as well.
  adapter_.SetBaudDivisor(wire_.Handle(), 7);
  adapter_.Write(wire_.Handle(), noise.data(), noise.size(), &written);  // wrong rate
  Slots foreign{};
  foreign[0] = 0xFF;
  wire_.StandardFrame(foreign);  // a frame without the signature
  // StandardFrame resets the divisor but not the data format, so this 8N1 setting stays in force
  // for the frame that follows.
  adapter_.SetDataFormat(wire_.Handle(), kEightDataBits, kOneStopBit, kNoParity);
  wire_.StandardFrame(packets_[0]);  // 8N1: not the DMX line

  const ReceivedTransfer received = adapter_.Received();
  EXPECT_EQ(received.StrayWrites, 2u + 130u);  // two writes, then a whole frame
  // Only the frame whose first slot is not the signature counts as foreign; the 8N1 frame counts
  // among the stray writes instead.
  EXPECT_EQ(received.ForeignFrames, 1u);
  EXPECT_EQ(received.Packets, 0u);
  EXPECT_EQ(received.Outcome, TransferOutcome::NoPackets);
}

// An adapter built with a directory writes report.txt, image.bin and wire.log there. The inner
// scope destroys the adapter before the whole wire.log is read.
TEST(VirtualAdapter, FilesInTheDirectoryTellWhatHappened) {
  const std::filesystem::path directory = FreshDirectory();
  {
    VirtualAdapter adapter(directory);
    ASSERT_TRUE(adapter.FilesOk());
    Wire wire(adapter);
    wire.Open();
    wire.UseUsb();
    const Image image = MakeImage(5);
    std::vector<Slots> packets = Transfer(image);
    packets[20][30] ^= 1;  // page 20 arrives damaged, then again intact
    // Inserts an intact copy of packet 20 right after the damaged one, so 224 packets arrive. The
    // damaged packet, 21st on the wire, is rejected, and the copy stores page 20.
    packets.insert(packets.begin() + 21, Transfer(image)[20]);
    wire.Send(true, packets);

    // Written once the final packet is in, before any close.
    const std::string report = ReadText(directory / "report.txt");
    // Report lines are matched by their exact text. The packet numbers in them count from one, so
    // the damaged packet is 21 and the final packet is 224.
    EXPECT_NE(report.find("Pakiety: 224 "), std::string::npos) << report;
    EXPECT_NE(report.find("Strony: 223 z 223\n"), std::string::npos);
    EXPECT_NE(report.find("Brakujące strony (222 = końcowa): brak\n"), std::string::npos);
    EXPECT_NE(report.find("Adres docelowy: 300\n"), std::string::npos);
    EXPECT_NE(report.find("Program solo: 5, prędkość: 19, liczba tub: 16\n"), std::string::npos);
    EXPECT_NE(report.find("Sumy kontrolne strony: dobre 223, złe 1\n"), std::string::npos);
    EXPECT_NE(report.find("\n21: strona 20, sloty 512, nagłówek OK, strona BŁĄD, pakiet "
                          "odrzucony\n"),
              std::string::npos);
    EXPECT_NE(report.find("\n224: strona 255 (końcowa), sloty 512, nagłówek OK, strona OK, "
                          "obraz OK, strona zapisana\n"),
              std::string::npos);
    EXPECT_NE(report.find("Wynik: transmisja kompletna"), std::string::npos);
    EXPECT_EQ(ReadText(directory / "image.bin"), std::string(image.begin(), image.end()));
    // wire.log already holds the block writes while the handle is still open.
    EXPECT_NE(ReadText(directory / "wire.log").find("FT_Write(1, 528)"), std::string::npos);
    wire.Close();
  }

  const std::vector<std::string> log = Lines(ReadText(directory / "wire.log"));
  // The first lines are the Open, the three settings made by UseUsb, and the SetRts of the first
  // exchange; the handle given out is 1.
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[0], "FT_Open(0) = FT_OK -> 1");
  EXPECT_EQ(log[1], "FT_SetDivisor(1, 1) = FT_OK");
  EXPECT_EQ(log[2], "FT_SetDataCharacteristics(1, 8, 0, 0) = FT_OK");
  EXPECT_EQ(log[3], "FT_SetTimeouts(1, 100, 100) = FT_OK");
  EXPECT_EQ(log[4], "FT_SetRts(1) = FT_OK");
  EXPECT_EQ(log[5].rfind("FT_Write(1, 528) = FT_OK -> 528: 00 01 00", 0), 0u);
  // Each of the 528 written bytes is logged as a space and two hex digits after the colon.
  EXPECT_EQ(log[5].size(), std::string("FT_Write(1, 528) = FT_OK -> 528:").size() + 528 * 3);
  EXPECT_NE(log[5].find(" 5C 21 9A 47 E3 0B 76 D8 14 AF 62 3E C9 85 1D B0 00 05 13 10 01 01 01 2C"),
            std::string::npos);
  // The read after the accepted block returns the full 272-byte reply.
  EXPECT_EQ(log[6].rfind("FT_Read(1, 272) = FT_OK -> 272: 00 00", 0), 0u);
  // Close is the last entry once the adapter is gone.
  EXPECT_EQ(log.back(), "FT_Close(1) = FT_OK");
  std::filesystem::remove_all(directory);
}

// Missing pages are written as single numbers or first-last runs, in the language asked for. Here
// that is 5, 17-19 and 222 in Polish, and 0-222 in English when no page arrived.
TEST(ReceiverReport, ListsMissingPagesAsRuns) {
  ReceivedTransfer received;
  received.PageArrived.fill(true);
  for (int page : {5, 17, 18, 19, 222}) received.PageArrived[page] = false;
  EXPECT_NE(FormatReceiverReport(received, UiLanguage::Polish).find("końcowa): 5, 17-19, 222\n"),
            std::string::npos);
  received.PageArrived.fill(false);
  EXPECT_NE(FormatReceiverReport(received, UiLanguage::English).find("final): 0-222\n"),
            std::string::npos);
}

TEST(VirtualAdapter, DeviceThatDisappearsFailsWritesAndOpens) {
  VirtualAdapter adapter;
  adapter.SetDevicePresent(false);
  LineHandle handle = 0;
  EXPECT_EQ(adapter.Open(0, &handle), LineStatus::NotFound);
  adapter.SetDevicePresent(true);
  ASSERT_EQ(adapter.Open(0, &handle), LineStatus::Ok);
  // A second Open while the first handle is still open is refused with NotOpened.
  EXPECT_EQ(adapter.Open(0, &handle), LineStatus::NotOpened);

  // Two more writes succeed, then the device is gone. The write that finds it gone reports
  // NotFound and sets written to 0, and later calls on that handle give IoError.
  adapter.DisappearAfterWrites(2, LineStatus::NotFound);
  const std::uint8_t byte = 0;
  std::uint32_t written = 9;
  EXPECT_EQ(adapter.Write(handle, &byte, 1, &written), LineStatus::Ok);
  EXPECT_EQ(adapter.Write(handle, &byte, 1, &written), LineStatus::Ok);
  EXPECT_EQ(adapter.Write(handle, &byte, 1, &written), LineStatus::NotFound);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(adapter.SetBaudDivisor(handle, kDmxDivisor), LineStatus::IoError);
  std::uint32_t read = 9;
  std::array<std::uint8_t, 4> reply{};
  EXPECT_EQ(adapter.Read(handle, reply.data(), 4, &read), LineStatus::IoError);
  EXPECT_EQ(read, 0u);
  // Close still succeeds on the dead handle, but new opens find no device until
  // SetDevicePresent(true).
  EXPECT_EQ(adapter.Close(handle), LineStatus::Ok);
  EXPECT_EQ(adapter.Open(0, &handle), LineStatus::NotFound);

  adapter.SetDevicePresent(true);
  LineHandle again = 0;
  ASSERT_EQ(adapter.Open(0, &again), LineStatus::Ok);
  // Reopening gives a new handle value. The old one is refused as invalid rather than reaching the
  // device again.
  EXPECT_NE(again, handle);
  EXPECT_EQ(adapter.Write(handle, &byte, 1, &written), LineStatus::InvalidHandle);  // stale
  EXPECT_EQ(adapter.Write(again, &byte, 1, &written), LineStatus::Ok);
}

TEST(VirtualAdapter, RepliesAreReadOnlyAfterAnAcceptedBlock) {
  VirtualAdapter adapter;
  Wire wire(adapter);
  wire.Open();
  wire.UseUsb();
  std::array<std::uint8_t, kReplyBlockSize> reply{};
  std::uint32_t read = 9;
  // With no accepted block there is no reply, so the read returns Ok with zero bytes, as a
  // timed-out read does.
  EXPECT_EQ(adapter.Read(wire.Handle(), reply.data(), kReplyBlockSize, &read), LineStatus::Ok);
  EXPECT_EQ(read, 0u);  // nothing asked: the read times out

  std::array<std::uint8_t, kUsbBlockSize> block{};
  std::uint32_t written = 0;
  // A block without 0x01 in byte 1 is not accepted. It is counted as a stray write and still
  // leaves no reply.
  adapter.Write(wire.Handle(), block.data(), kUsbBlockSize, &written);  // byte 1 not 0x01
  EXPECT_EQ(adapter.Read(wire.Handle(), reply.data(), kReplyBlockSize, &read), LineStatus::Ok);
  EXPECT_EQ(read, 0u);

  block[1] = 0x01;
  adapter.Write(wire.Handle(), block.data(), kUsbBlockSize, &written);
  // An accepted block leaves a 272-byte reply; reading 200 bytes leaves 72 for the next read.
  EXPECT_EQ(adapter.Read(wire.Handle(), reply.data(), 200, &read), LineStatus::Ok);
  EXPECT_EQ(read, 200u);
  EXPECT_EQ(adapter.Read(wire.Handle(), reply.data(), 200, &read), LineStatus::Ok);
  EXPECT_EQ(read, 72u);
  EXPECT_EQ(adapter.Received().StrayWrites, 1u);
}

// Received() is read from this thread while another thread sends. The packet count must never go
// down between snapshots.
TEST(VirtualAdapter, ResultCanBeWatchedWhileTheTimerThreadSends) {
  VirtualAdapter adapter;
  Wire wire(adapter);
  wire.Open();
  wire.UseUsb();
  const std::vector<Slots> packets = Transfer(MakeImage(6));
  std::atomic<bool> done = false;
  std::thread timer([&] {
    wire.Send(true, packets);
    done = true;
  });
  std::uint32_t seen = 0;
  while (!done) {
    const std::uint32_t packetsNow = adapter.Received().Packets;
    EXPECT_GE(packetsNow, seen);
    seen = packetsNow;
    std::this_thread::yield();
  }
  // The thread is joined before the final checks, so they see the finished transfer.
  timer.join();
  EXPECT_EQ(adapter.Received().Outcome, TransferOutcome::Complete);
  EXPECT_EQ(adapter.Received().Packets, 223u);
}

// Two ways of pulling the plug: the unplug file a person creates in the directory, and the
// call the tests make; and what every call on the open handle then gives.
struct Unplugging {
  const char* Name;
  // Called with false to take the device away and with true to bring it back; the path is the
  // adapter's directory.
  std::function<void(VirtualAdapter&, const std::filesystem::path&, bool present)> Plug;
  // The status expected from every call on the handle opened before the device went away.
  LineStatus Gone;
};

void PrintTo(const Unplugging& unplugging, std::ostream* out) {
  *out << unplugging.Name;
}

class UnpluggedDevice : public ::testing::TestWithParam<Unplugging> {};

TEST_P(UnpluggedDevice, FailsEveryCallUntilPluggedInAndOpenedAgain) {
  const std::filesystem::path directory = FreshDirectory();
  {
    VirtualAdapter adapter(directory);
    Wire wire(adapter);
    wire.Open();
    wire.UseStandard();
    const Image image = MakeImage(7);
    const std::vector<Slots> packets = Transfer(image);
    // The first 40 frames arrive before the device goes away.
    wire.Send(false, std::vector<Slots>(packets.begin(), packets.begin() + 40));

    GetParam().Plug(adapter, directory, false);
    // The next frame meets the device away; from then on every call on the handle fails.
    wire.StandardFrame(packets[40]);
    const LineHandle handle = wire.Handle();
    std::uint8_t bytes[kReplyBlockSize] = {};
    std::uint32_t moved = 9;
    // Each call here is tried on the handle opened before the device went away.
    const std::pair<const char*, std::function<LineStatus()>> calls[] = {
        {"Write", [&] { return adapter.Write(handle, bytes, 3, &moved); }},
        {"Read", [&] { return adapter.Read(handle, bytes, kReplyBlockSize, &moved); }},
        {"SetDataFormat",
         [&] { return adapter.SetDataFormat(handle, kEightDataBits, kTwoStopBits, kNoParity); }},
        {"ClearDtr", [&] { return adapter.ClearDtr(handle); }},
        {"SetRts", [&] { return adapter.SetRts(handle); }},
        {"ClearRts", [&] { return adapter.ClearRts(handle); }},
        {"SetTimeouts", [&] { return adapter.SetTimeouts(handle, 100, 100); }},
        {"SetBaudDivisor", [&] { return adapter.SetBaudDivisor(handle, kBreakDivisor); }},
    };
    for (const auto& [name, call] : calls) {
      // Reset to a nonzero value before each call, so a call that leaves the count untouched is
      // caught.
      moved = 9;
      EXPECT_EQ(call(), GetParam().Gone) << name;
      if (std::string_view(name) == "Write" || std::string_view(name) == "Read") {
        EXPECT_EQ(moved, 0u) << name;
      }
    }
    LineHandle another = 0;
    // A fresh Open finds no device, whichever way it was unplugged.
    EXPECT_EQ(adapter.Open(0, &another), LineStatus::NotFound);

    // Plugged in again, the handle opened before stays dead, as a real one does, until it
    // is closed; a new opening reaches the device and a whole transfer goes through.
    GetParam().Plug(adapter, directory, true);
    EXPECT_EQ(adapter.Write(handle, bytes, 3, &moved), GetParam().Gone);
    // Frame 40, sent while the device was away, was not counted.
    EXPECT_EQ(adapter.Received().Packets, 40u);
    wire.Close();
    wire.Open();
    // The reopened line gets a new handle, and the resent transfer starts again at page zero and
    // completes.
    EXPECT_NE(wire.Handle(), handle);
    wire.UseStandard();
    wire.Send(false, packets);
    EXPECT_EQ(adapter.Received().Outcome, TransferOutcome::Complete);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), adapter.Received().Image.begin()));
    wire.Close();
  }
  std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, UnpluggedDevice,
    ::testing::Values(Unplugging{"UnplugFileInTheDirectory",
                                 [](VirtualAdapter&, const std::filesystem::path& directory,
                                    bool present) {
                                   if (present) {
                                     std::filesystem::remove(directory / "unplug");
                                   } else {
                                     // Creating the file takes the device away; removing it in the
                                     // other branch brings the device back.
                                     std::ofstream(directory / "unplug").put('\n');
                                   }
                                 },
                                 LineStatus::NotFound},
                      Unplugging{"SetDevicePresent",
                                 [](VirtualAdapter& adapter, const std::filesystem::path&,
                                    bool present) { adapter.SetDevicePresent(present); },
                                 LineStatus::IoError}),
    [](const auto& info) { return std::string(info.param.Name); });

// The stall file: from the moment it is found the line takes only as many more bytes as it
// says, then nothing, until it is removed. Blocks of 528 bytes, what each write takes.
struct Stall {
  const char* Name;
  // The text written into the stall file.
  const char* Text;
  // The bytes each successive 528-byte write reports as taken; its length is also how many writes
  // the test makes.
  std::vector<std::uint32_t> Taken;
};

void PrintTo(const Stall& stall, std::ostream* out) {
  *out << stall.Name;
}

class StalledLine : public ::testing::TestWithParam<Stall> {};

TEST_P(StalledLine, TakesOnlyTheBytesTheStallFileSaysThenNothing) {
  const std::filesystem::path directory = FreshDirectory();
  {
    VirtualAdapter adapter(directory);
    Wire wire(adapter);
    wire.Open();
    wire.UseUsb();
    // Written before the first block, so that block's first write finds it.
    std::ofstream(directory / "stall") << GetParam().Text;
    std::array<std::uint8_t, kUsbBlockSize> block{};
    // The marker makes each full block one the adapter accepts as a USB block.
    block[1] = kUsbBlockMarker;
    std::vector<std::uint32_t> taken;
    for (std::size_t write = 0; write < GetParam().Taken.size(); ++write) {
      std::uint32_t written = 9;
      EXPECT_EQ(adapter.Write(wire.Handle(), block.data(), kUsbBlockSize, &written),
                LineStatus::Ok);
      taken.push_back(written);
    }
    EXPECT_EQ(taken, GetParam().Taken);
    // Only whole blocks reach the controller; the rest is noise on its line.
    const auto whole = std::count(taken.begin(), taken.end(), kUsbBlockSize);
    EXPECT_EQ(adapter.Received().UsbBlocks, static_cast<std::uint32_t>(whole));

    // Removed: the line takes everything again.
    std::filesystem::remove(directory / "stall");
    std::uint32_t written = 0;
    // With the file gone, a whole block is taken again.
    EXPECT_EQ(adapter.Write(wire.Handle(), block.data(), kUsbBlockSize, &written), LineStatus::Ok);
    EXPECT_EQ(written, kUsbBlockSize);
    wire.Close();
  }
  std::filesystem::remove_all(directory);
}

// With 1000 allowed, the first block takes 528 bytes, the second the remaining 472, and then
// nothing. A number with spaces around it on its own line is read the same way. A zero, an empty
// file or text that is not a number lets nothing through.
INSTANTIATE_TEST_SUITE_P(StallFile, StalledLine,
                         ::testing::Values(Stall{"Number", "1000", {528, 472, 0}},
                                           Stall{"NumberOnItsOwnLine", " 600\n", {528, 72, 0}},
                                           Stall{"Zero", "0", {0, 0}}, Stall{"Empty", "", {0}},
                                           Stall{"NotANumber", "many", {0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The files are looked for at the first write of each block or frame, not at every call: a
// standard transfer makes some 29,000. One made in the middle of a frame leaves the rest of
// that frame whole and stops the next one at its break.
struct MidFrameFile {
  const char* Name;
  // The name of the control file created in the middle of frame 0.
  const char* File;
  // The status expected from the write of the next break; its written count must be 0 in both
  // cases.
  LineStatus NextBreak;
};

void PrintTo(const MidFrameFile& file, std::ostream* out) {
  *out << file.Name;
}

class FileMadeMidFrame : public ::testing::TestWithParam<MidFrameFile> {};

TEST_P(FileMadeMidFrame, TakesEffectAtTheNextFrame) {
  const std::filesystem::path directory = FreshDirectory();
  {
    VirtualAdapter adapter(directory);
    Wire wire(adapter);
    wire.Open();
    wire.UseStandard();
    const std::vector<Slots> packets = Transfer(MakeImage(9));
    constexpr std::size_t kSlotsBefore = 99;
    // Frame 0 is begun with its break, its start code and 99 slots.
    wire.StandardFrame(packets[0], kSlotsBefore);
    // The file appears mid-frame and holds 0, which as a stall file lets no more bytes through
    // once it is read.
    std::ofstream(directory / GetParam().File) << "0";
    // The rest of frame 0 is written by hand, so each write can be checked as fully taken.
    for (std::size_t k = kSlotsBefore; k < kStandardFrameSlots; k += kStandardSlotWriteSize) {
      std::uint32_t written = 0;
      EXPECT_EQ(
          adapter.Write(wire.Handle(), packets[0].data() + k, kStandardSlotWriteSize, &written),
          LineStatus::Ok);
      EXPECT_EQ(written, kStandardSlotWriteSize);
    }
    // Frame 0 completes, so page 0 arrives despite the file.
    EXPECT_TRUE(adapter.Received().PageArrived[0]);

    const std::uint8_t breakByte = 0;
    std::uint32_t written = 9;
    // SetBaudDivisor itself still succeeds; only the write of the break meets the file.
    EXPECT_EQ(adapter.SetBaudDivisor(wire.Handle(), kBreakDivisor), LineStatus::Ok);
    EXPECT_EQ(adapter.Write(wire.Handle(), &breakByte, 1, &written), GetParam().NextBreak);
    EXPECT_EQ(written, 0u);
    wire.Close();
  }
  std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(BothFiles, FileMadeMidFrame,
                         ::testing::Values(MidFrameFile{"Stall", "stall", LineStatus::Ok},
                                           MidFrameFile{"Unplug", "unplug", LineStatus::NotFound}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Lines given to LineRuns, one letter a line, and what it writes out.
struct Folding {
  const char* Name;
  // Each character becomes one line.
  const char* Lines;
  // The lines LineRuns writes out, split at newlines.
  std::vector<std::string> Written;
};

void PrintTo(const Folding& folding, std::ostream* out) {
  *out << folding.Name;
}

class LineFolding : public ::testing::TestWithParam<Folding> {};

TEST_P(LineFolding, WritesRepeatsOnceWithACount) {
  LineRuns runs;
  std::string out;
  for (const char* letter = GetParam().Lines; *letter != '\0'; ++letter) {
    runs.Add(std::string(1, *letter), out);
  }
  // End writes out whatever Add still holds back, such as the count of a run that is open at the
  // last line.
  runs.End(out);
  EXPECT_EQ(Lines(out), GetParam().Written);
}

// A block of lines is folded only after one full repeat: ABCABD is written out as it stands, while
// ABCABCABD folds one repeat and then writes the partial A B. ABACABACABAC folds as a cycle of
// four lines, not as the AB that matches first. A nine-line cycle is not recognised.
INSTANTIATE_TEST_SUITE_P(
    Runs, LineFolding,
    ::testing::Values(
        Folding{"NoRepeats", "ABCD", {"A", "B", "C", "D"}},
        Folding{"OneLineRepeated", "AAAAB", {"A", "… ×3 more of the line above", "B"}},
        Folding{"CycleOfFour",
                "ABCDABCDABCDE",
                {"A", "B", "C", "D", "… ×2 more of the 4 lines above", "E"}},
        Folding{"RepetitionCutShort",
                "ABCABCABD",
                {"A", "B", "C", "… ×1 more of the 3 lines above", "A", "B", "D"}},
        Folding{"CycleOnlyBegun", "ABCABD", {"A", "B", "C", "A", "B", "D"}},
        Folding{"RunOpenAtTheEnd", "ABAB", {"A", "B", "… ×1 more of the 2 lines above"}},
        Folding{"LongerCycleThanTheFirstMatch",
                "ABACABACABAC",
                {"A", "B", "A", "C", "… ×2 more of the 4 lines above"}},
        // A count stands for lines written out since the previous count, never for lines
        // that count stands for: Z X Y Z is written out, not folded over the first count.
        Folding{"CountNeverReachesAboveTheLastCount",
                "XYXYZXYZ",
                {"X", "Y", "… ×1 more of the 2 lines above", "Z", "X", "Y", "Z"}},
        Folding{"CycleLongerThanRecognised",
                "ABCDEFGHIABCDEFGHI",
                {"A", "B", "C", "D", "E", "F", "G", "H", "I", "A", "B", "C", "D", "E", "F", "G",
                 "H", "I"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(VirtualAdapter, IdleExchangesTakeAFewLinesOfTheWireLog) {
  const std::filesystem::path directory = FreshDirectory();
  // A rotated log left from an earlier run; constructing the adapter removes it.
  std::ofstream(directory / "wire.log.1") << "an earlier run\n";
  {
    VirtualAdapter adapter(directory);
    EXPECT_FALSE(std::filesystem::exists(directory / "wire.log.1"));
    Wire wire(adapter);
    wire.Open();
    wire.UseUsb();
    for (int tick = 0; tick < 1000; ++tick) wire.UsbExchange(Slots{});  // 50 s of idling
    wire.Close();
  }
  const std::vector<std::string> log = Lines(ReadText(directory / "wire.log"));
  // Ten lines in all: the Open, three settings, one exchange of four lines (SetRts, Write, Read,
  // ClrRts), one count line for the other 999 exchanges, and Close.
  ASSERT_EQ(log.size(), 10u) << ReadText(directory / "wire.log").substr(0, 2000);
  EXPECT_EQ(log[4], "FT_SetRts(1) = FT_OK");
  EXPECT_EQ(log[5].rfind("FT_Write(1, 528) = FT_OK -> 528: 00 01 00 00", 0), 0u);
  EXPECT_EQ(log[6].rfind("FT_Read(1, 272) = FT_OK -> 272: 00 00", 0), 0u);
  EXPECT_EQ(log[7], "FT_ClrRts(1) = FT_OK");
  EXPECT_EQ(log[8], "… ×999 more of the 4 lines above");
  EXPECT_EQ(log[9], "FT_Close(1) = FT_OK");
  std::filesystem::remove_all(directory);
}

TEST(VirtualAdapter, WireLogRotatesAtItsCapAndTheOtherFilesStayTheSame) {
  constexpr std::uint64_t kCap = 64 * 1024;
  const std::filesystem::path whole = FreshDirectory();
  const std::filesystem::path capped = FreshDirectory();
  const Image image = MakeImage(8);
  ReceivedTransfer received;
  // The same run is made with the default cap and with a 64 KiB cap. received keeps the result of
  // the last, capped run, and the report files in both directories must match it.
  for (const auto& [directory, cap] : {std::pair(whole, WireLog::kDefaultCap), {capped, kCap}}) {
    VirtualAdapter adapter(directory, UiLanguage::Polish, cap);
    Wire wire(adapter);
    wire.Open();
    wire.UseUsb();
    for (int tick = 0; tick < 30; ++tick) wire.UsbExchange(Slots{});
    wire.Send(true, Transfer(image));
    wire.Close();
    received = adapter.Received();
  }
  ASSERT_EQ(received.Outcome, TransferOutcome::Complete);
  const std::string report = FormatReceiverReport(received, UiLanguage::Polish);
  for (const std::filesystem::path& directory : {whole, capped}) {
    // Rotation touches only the wire log: report.txt and image.bin come out the same at either
    // cap.
    EXPECT_EQ(ReadText(directory / "report.txt"), report);
    EXPECT_EQ(ReadText(directory / "image.bin"), std::string(image.begin(), image.end()));
  }

  const std::string wholeLog = ReadText(whole / "wire.log");
  // At the default cap nothing rotates, even past twice 64 KiB.
  ASSERT_GT(wholeLog.size(), 2 * kCap);
  EXPECT_FALSE(std::filesystem::exists(whole / "wire.log.1"));
  const std::string older = ReadText(capped / "wire.log.1");
  const std::string newer = ReadText(capped / "wire.log");
  // Each capped file stays at or under the cap and above half of it, and ends at a line break, so
  // no line is split between the files.
  for (const std::string& part : {older, newer}) {
    EXPECT_LE(part.size(), kCap);
    EXPECT_GT(part.size(), kCap / 2);
    EXPECT_EQ(part.back(), '\n');
  }
  // The two files are the last lines of the whole log, in order and whole.
  const std::string tail = older + newer;
  ASSERT_LE(tail.size(), wholeLog.size());
  EXPECT_EQ(wholeLog.substr(wholeLog.size() - tail.size()), tail);
  // The character just before the tail is a newline, so the older file begins at the start of a
  // line.
  EXPECT_EQ(wholeLog[wholeLog.size() - tail.size() - 1], '\n');
  EXPECT_EQ(Lines(newer).back(), "FT_Close(1) = FT_OK");
  std::filesystem::remove_all(whole);
  std::filesystem::remove_all(capped);
}

}  // namespace
}  // namespace lumora::testing
