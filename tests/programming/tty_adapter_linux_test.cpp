/*
 * Tests the tty-backed programmer adapter against a pseudo-terminal pair. The slave side stands in
 * for the serial device, while the test reads the master to see exactly which bytes left and
 * queries the slave's termios2 to see which line settings took. Some tests drive the adapter
 * through ProgrammingLink, others through its handle-based calls. WatchedPort wraps the real
 * kernel port, logging each call and, at every SetLine, snapshotting settings and byte counts, so
 * the first test can prove output was drained before each line change. The rest cover
 * divisor-to-rate mapping, time-outs, open failures, exclusive use and hang-up.
 */
#include "programming/adapters/tty_adapter.h"

// termios2 from the kernel's header, as the backend itself uses it.
#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "programming/adapter_choice.h"
#include "programming/adapters/kernel_tty_port_linux.h"
#include "programming/programming_link.h"
#include "programming/wire_format.h"
#include "support/as_nobody.h"
#include "support/pty_pair.h"
#include "support/temp_folder.h"

namespace lumora {
namespace {

using namespace std::chrono_literals;
using testing::PtyPair;

// The settings a line change gave the slave, and what the master had received by then.
struct LineChange {
  std::uint32_t Rate;
  bool TwoStopBits;
  bool EightBits;
  // Bytes the port's Write calls had reported as written before this change; failed writes add
  // nothing.
  std::size_t Written;
  // Bytes collected from the master just before the change, so equal to Written only if nothing
  // was still queued.
  std::size_t Received;
  // True when the call just before this SetLine was Drain.
  bool DrainedFirst;
};

// The kernel port on the pty, watched: the calls in order, at each line change the bytes on
// the master, and the settings the slave took.
class WatchedPort final : public TtyPort {
 public:
  // Holds a reference, so the PtyPair must outlive the port.
  explicit WatchedPort(PtyPair& pty) : pty_(pty) {}

  std::vector<std::uint8_t> Received;
  std::vector<LineChange> Changes;
  // WaitReadable, WaitWritable and Now pass through without being logged, so this holds only the
  // calls that change or move data.
  std::vector<std::string> Calls;

  int Open(const std::string& path) override { return Note("Open", real_.Open(path)); }
  void Close() override {
    Note("Close", 0);
    real_.Close();
  }
  int Flush() override { return Note("Flush", real_.Flush()); }
  int Drain() override { return Note("Drain", real_.Drain()); }
  int SetLine(const SerialLine& line) override {
    // Read before Note appends "SetLine", which would otherwise hide the preceding Drain.
    const bool drained = !Calls.empty() && Calls.back() == "Drain";
    // Collecting before the real change means Received counts only bytes that left under the old
    // settings.
    Collect();
    const int result = Note("SetLine", real_.SetLine(line));
    const termios2 settings = pty_.SlaveSettings();
    Changes.push_back({settings.c_ospeed, (settings.c_cflag & CSTOPB) != 0,
                       (settings.c_cflag & CSIZE) == CS8, written_, Received.size(), drained});
    // Every change must give an arbitrary rate through BOTHER rather than a fixed speed code,
    // since rates such as 250,000 and 21,429 are among those set.
    EXPECT_EQ(settings.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
    return result;
  }
  int SetModemLine(ModemLine line, bool on) override {
    return Note(line == ModemLine::Rts ? "Rts" : "Dtr", real_.SetModemLine(line, on));
  }
  int Write(std::span<const std::uint8_t> bytes) override {
    const int result = Note("Write", real_.Write(bytes));
    // Negative results are errors and must not shrink or inflate the count.
    if (result > 0) written_ += static_cast<std::size_t>(result);
    return result;
  }
  int Read(std::span<std::uint8_t> buffer) override { return Note("Read", real_.Read(buffer)); }
  int WaitReadable(int timeoutMs) override { return real_.WaitReadable(timeoutMs); }
  int WaitWritable(int timeoutMs) override { return real_.WaitWritable(timeoutMs); }
  Clock::time_point Now() override { return real_.Now(); }

  void Collect() {
    const std::vector<std::uint8_t> bytes = pty_.Take();
    Received.insert(Received.end(), bytes.begin(), bytes.end());
  }

 private:
  int Note(const char* name, int result) {
    Calls.push_back(name);
    return result;
  }

  PtyPair& pty_;
  KernelTtyPort real_;
  std::size_t written_ = 0;
};

// A USB block is kUsbBlockSize zero bytes with the marker at index 1; the link writes one each
// time the USB programmer is configured.
std::vector<std::uint8_t> UsbBlock() {
  std::vector<std::uint8_t> block(kUsbBlockSize, 0);
  block[1] = kUsbBlockMarker;
  return block;
}

std::vector<std::uint8_t> Slots() {
  std::vector<std::uint8_t> slots;
  // Slot numbers 1 to kStandardFrameSlots, truncated to a byte, so slot 256 would become 0.
  for (int slot = 1; slot <= kStandardFrameSlots; ++slot) slots.push_back(slot & 0xFF);
  return slots;
}

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> bytes;
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

TEST(TtyAdapter, TheLinkPutsExactFramesOnThePtyAndDrainsBeforeEveryLineChange) {
  PtyPair pty;
  auto owned = std::make_unique<WatchedPort>(pty);
  WatchedPort& port = *owned;
  TtyAdapter adapter(pty.Path(), std::move(owned));
  ProgrammingLink link(adapter);
  ASSERT_EQ(link.OpenProgrammer(), LineStatus::Ok);
  // Opening flushes and sets the line before raising RTS and DTR.
  EXPECT_EQ(port.Calls, (std::vector<std::string>{"Open", "Flush", "SetLine", "Rts", "Dtr"}));
  // Changes made while opening are dropped, so the table below starts at the first configure call.
  port.Changes.clear();

  link.ConfigureUsbProgrammer(false);
  link.ConfigureStandardProgrammer();
  ASSERT_EQ(link.SendPacket(Slots()), LineStatus::Ok);
  pty.Send(std::vector<std::uint8_t>(kReplyBlockSize, 0x55));
  link.ConfigureUsbProgrammer(true);
  // Picks up what the last USB block put on the master after the final line change.
  port.Collect();

  const std::vector<std::uint8_t> frame = Joined({{0x00, 0x00}, Slots()});
  EXPECT_EQ(port.Received, Joined({UsbBlock(), frame, UsbBlock()}));
  const std::size_t usb = kUsbBlockSize;
  // At 21,429 baud a single zero byte serves as the break; it is the first of the frame's two
  // leading zeros, so the frame as a whole still adds only frame.size().
  const std::size_t breakSent = usb + 1;
  const std::size_t frameSent = usb + frame.size();
  // Rows are rate, two stop bits, and bytes written so far; each configure call or the break makes
  // two changes. Example: the change back to 250,000 sees usb + 1 bytes, the USB block plus the
  // break byte.
  const std::vector<std::tuple<std::uint32_t, bool, std::size_t>> expected = {
      {2'000'000, false, 0},        {2'000'000, false, 0},       // the USB programmer
      {250'000, false, usb},        {250'000, true, usb},        // the standard one
      {21'429, true, usb},          {250'000, true, breakSent},  // the break and back
      {2'000'000, true, frameSent}, {2'000'000, false, frameSent},
  };
  ASSERT_EQ(port.Changes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LineChange& change = port.Changes[i];
    const auto [rate, twoStopBits, written] = expected[i];
    EXPECT_EQ(change.Rate, rate) << "change " << i;
    EXPECT_EQ(change.TwoStopBits, twoStopBits) << "change " << i;
    EXPECT_TRUE(change.EightBits) << "change " << i;
    EXPECT_EQ(change.Written, written) << "change " << i;
    // Everything written before the change had left before it.
    EXPECT_TRUE(change.DrainedFirst) << "change " << i;
    EXPECT_EQ(change.Received, change.Written) << "change " << i;
  }
  link.CloseProgrammer();
  EXPECT_EQ(port.Calls.back(), "Close");
}

TEST(TtyAdapter, TheChosenValueDrivesTheDeviceAtThePath) {
  PtyPair pty;
  // The "tty:" prefix selects the tty adapter for the path that follows.
  AdapterChoice choice = ChooseAdapter("tty:" + pty.Path(), nullptr);
  ASSERT_NE(choice.Adapter, nullptr) << choice.Error;
  ProgrammingLink link(*choice.Adapter);
  ASSERT_EQ(link.OpenProgrammer(), LineStatus::Ok);
  link.ConfigureStandardProgrammer();
  ASSERT_EQ(link.SendPacket(Slots()), LineStatus::Ok);
  EXPECT_EQ(pty.Take(), Joined({{0x00, 0x00}, Slots()}));
  const termios2 settings = pty.SlaveSettings();
  EXPECT_EQ(settings.c_ospeed, 250'000u);
  // Eight data bits, two stop bits, no parity.
  EXPECT_EQ(settings.c_cflag & (CSIZE | CSTOPB | PARENB), static_cast<tcflag_t>(CS8 | CSTOPB));
  // Raw both ways: no byte is changed or swallowed on the way.
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  link.CloseProgrammer();
}

TEST(TtyAdapter, EachDivisorBecomesTheRateItMeansOnTheFtdiChip) {
  PtyPair pty;
  TtyAdapter adapter(pty.Path());
  LineHandle handle = 0;
  ASSERT_EQ(adapter.Open(0, &handle), LineStatus::Ok);
  // The low 14 bits are the integer part and the top two bits a fraction, as the trailing comments
  // show. The rate is 3,000,000 divided by the divisor, except that 1 means 2,000,000. Example:
  // 0xC000 | 2 is 2.125, and 3,000,000 / 2.125 = 1,411,764.7, rounded to 1,411,765; 140 gives
  // 21,428.6, rounded to 21,429.
  const std::pair<std::uint16_t, std::uint32_t> cases[] = {
      {0, 3'000'000}, {1, 2'000'000},         {2, 1'500'000},
      {12, 250'000},  {140, 21'429},          {0x4000 | 12, 240'000},  // 12.5
      {3, 1'000'000}, {0xC000 | 2, 1'411'765}                          // 2.125
  };
  for (const auto& [divisor, rate] : cases) {
    EXPECT_EQ(adapter.SetBaudDivisor(handle, divisor), LineStatus::Ok);
    EXPECT_EQ(pty.SlaveSettings().c_ospeed, rate) << divisor;
  }
  // One and a half stop bits are the one format a kernel line cannot take with 8 bits.
  EXPECT_EQ(adapter.SetDataFormat(handle, 8, 1, 0), LineStatus::IoError);
  // Nine data bits are refused as well.
  EXPECT_EQ(adapter.SetDataFormat(handle, 9, 0, 0), LineStatus::IoError);
  EXPECT_EQ(adapter.Close(handle), LineStatus::Ok);
  // After Close the handle is no longer recognised.
  EXPECT_EQ(adapter.SetBaudDivisor(handle, 12), LineStatus::InvalidHandle);
}

// Reads and writes end at their time-outs with LineStatus::Ok and what was moved.
TEST(TtyAdapter, TimeOutsEndReadsAndWritesWithoutAnError) {
  PtyPair pty;
  TtyAdapter adapter(pty.Path());
  LineHandle handle = 0;
  ASSERT_EQ(adapter.Open(0, &handle), LineStatus::Ok);
  ASSERT_EQ(adapter.SetTimeouts(handle, 100, 100), LineStatus::Ok);
  std::vector<std::uint8_t> reply(kReplyBlockSize);
  // Starts nonzero so the checks prove each call overwrites it.
  std::uint32_t moved = 7;

  pty.Send(std::vector<std::uint8_t>(100, 0x55));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter.Read(handle, reply.data(), kReplyBlockSize, &moved), LineStatus::Ok);
  EXPECT_EQ(moved, 100u);
  EXPECT_EQ(reply[99], 0x55);
  // Fewer bytes than a reply block arrived, so the read waits out its time-out before returning
  // what it has.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);

  // Nobody reads the master: the pty's buffer fills and the write stops at its time-out.
  const std::vector<std::uint8_t> flood(1 << 20, 0xAA);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter.Write(handle, flood.data(), flood.size(), &moved), LineStatus::Ok);
  EXPECT_GT(moved, 0u);
  EXPECT_LT(moved, flood.size());
  // A bound that is loose on purpose, only proving the write gave up instead of blocking forever.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  ASSERT_EQ(adapter.SetTimeouts(handle, 0, 100), LineStatus::Ok);
  EXPECT_EQ(adapter.Read(handle, reply.data(), kReplyBlockSize, &moved), LineStatus::Ok);
  // With nothing waiting, the read still ends with Ok, reporting zero bytes rather than an error.
  EXPECT_EQ(moved, 0u);
}

TEST(TtyAdapter, ADeviceMissingOrNotASerialLineIsNotOpened) {
  testing::TempFolder folder;
  std::ofstream(folder.File("plain")) << "x";
  // A missing file, or a path through a plain file, is NotFound; an existing file or directory
  // that is not a serial line is NotOpened.
  const std::pair<std::string, LineStatus> cases[] = {
      {folder.File("ttyUSB9"), LineStatus::NotFound},
      {folder.File("plain/ttyUSB0"), LineStatus::NotFound},
      {folder.File("plain"), LineStatus::NotOpened},
      {folder.Path().string(), LineStatus::NotOpened},
  };
  for (const auto& [path, status] : cases) {
    TtyAdapter adapter(path);
    LineHandle handle = 0;
    EXPECT_EQ(adapter.Open(0, &handle), status) << path;
    // A failed open leaves the handle untouched at 0.
    EXPECT_EQ(handle, 0u);
  }
  PtyPair pty;
  TtyAdapter adapter(pty.Path());
  LineHandle handle = 0;
  // Only device index 0 exists for a path adapter.
  EXPECT_EQ(adapter.Open(1, &handle), LineStatus::NotFound);
  // A null handle pointer is rejected before any opening.
  EXPECT_EQ(adapter.Open(0, nullptr), LineStatus::InvalidHandle);
}

TEST(TtyAdapter, ADeviceTheUserMayNotOpenIsAccessDenied) {
  PtyPair pty;
  // With mode 0, the open run as nobody fails only for lack of rights.
  ASSERT_EQ(::chmod(pty.Path().c_str(), 0), 0);
  // 0 when the child is refused for lack of rights, 1 for any other answer.
  const int refused = testing::AsNobody([&] {
    TtyAdapter adapter(pty.Path());
    LineHandle handle = 0;
    return adapter.Open(0, &handle) == LineStatus::AccessDenied && handle == 0 ? 0 : 1;
  });
  EXPECT_EQ(refused, 0);
}

// Another program writing to the same line would break the frames: while the adapter holds
// the device, a second opening is refused, and once it lets go the device opens again.
TEST(TtyAdapter, TheDeviceIsOpenedForThisProgramAlone) {
  PtyPair pty;
  // Anyone may open it, so that a refusal can only come from the exclusive use.
  ASSERT_EQ(::chmod(pty.Path().c_str(), 0666), 0);
  // 0 when a second adapter's opening gives the expected status.
  const auto secondOpening = [&](LineStatus expected) {
    return testing::AsNobody([&] {
      TtyAdapter second(pty.Path());
      LineHandle handle = 0;
      return second.Open(0, &handle) == expected ? 0 : 1;
    });
  };
  TtyAdapter adapter(pty.Path());
  LineHandle handle = 0;
  ASSERT_EQ(adapter.Open(0, &handle), LineStatus::Ok);
  // The refusal is NotOpened, not AccessDenied, since the permissions allow anyone to open the
  // device.
  EXPECT_EQ(secondOpening(LineStatus::NotOpened), 0);
  ASSERT_EQ(adapter.Close(handle), LineStatus::Ok);
  // Once the first adapter closes, the exclusive hold is released.
  EXPECT_EQ(secondOpening(LineStatus::Ok), 0);
}

// Unplugged during a transfer: every call after it says the device is gone, which the link
// passes on and the window answers by stopping the transfer.
TEST(TtyAdapter, AnAdapterUnpluggedMidTransferIsADeviceNotFound) {
  PtyPair pty;
  TtyAdapter adapter(pty.Path());
  ProgrammingLink link(adapter);
  ASSERT_EQ(link.OpenProgrammer(), LineStatus::Ok);
  link.ConfigureStandardProgrammer();
  ASSERT_EQ(link.SendPacket(Slots()), LineStatus::Ok);
  // Hanging up the pty stands in for unplugging the adapter.
  pty.HangUp();
  EXPECT_EQ(link.SendPacket(Slots()), LineStatus::NotFound);
}

TEST(TtyAdapter, EveryCallAfterTheUnplugSaysTheDeviceIsGone) {
  const std::pair<const char*, std::function<LineStatus(ProgrammerLine&, LineHandle)>> calls[] = {
      {"write",
       [](ProgrammerLine& a, LineHandle h) {
         std::uint8_t bytes[4] = {};
         std::uint32_t moved = 0;
         return a.Write(h, bytes, 4, &moved);
       }},
      {"read",
       [](ProgrammerLine& a, LineHandle h) {
         std::uint8_t bytes[4] = {};
         std::uint32_t moved = 0;
         return a.Read(h, bytes, 4, &moved);
       }},
      {"rate", [](ProgrammerLine& a, LineHandle h) { return a.SetBaudDivisor(h, 12); }},
      {"format", [](ProgrammerLine& a, LineHandle h) { return a.SetDataFormat(h, 8, 2, 0); }},
      {"rts", [](ProgrammerLine& a, LineHandle h) { return a.SetRts(h); }},
  };
  for (const auto& [name, call] : calls) {
    // A fresh pty per case, since a hang-up cannot be undone.
    PtyPair pty;
    TtyAdapter adapter(pty.Path());
    LineHandle handle = 0;
    ASSERT_EQ(adapter.Open(0, &handle), LineStatus::Ok);
    pty.HangUp();
    EXPECT_EQ(call(adapter, handle), LineStatus::NotFound) << name;
    // Closing the handle still succeeds after the device is gone, so its resources are released.
    EXPECT_EQ(adapter.Close(handle), LineStatus::Ok) << name;
  }
}

}  // namespace
}  // namespace lumora
