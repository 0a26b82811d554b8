#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "common/ui_language.h"
#include "programming/adapters/programmer_line.h"
#include "programming/virtual/dmx_wire_decoder.h"
#include "programming/virtual/fault_files.h"
#include "programming/virtual/line_logs.h"
#include "programming/virtual/packet_receiver.h"
#include "programming/virtual/report_files.h"
#include "programming/virtual/wire_log.h"

namespace lumora {

// The line as the adapter's calls have left it.
struct VirtualLine {
  bool Open = false;
  LineHandle Handle = 0;
  SerialFormat Format;
  bool Rts = false;
  bool Dtr = false;
  std::uint32_t ReadTimeoutMs = 0;
  std::uint32_t WriteTimeoutMs = 0;
};

// Plays the Brightwave USB programmer, a standard DMX adapter and the controller behind
// them on the programmer's line: answers every accepted UsbBlock with a zero ReplyBlock on
// the next reads, and checks and reassembles the programming packets. Given a folder, it
// keeps there its logs, the controller's report and image, and takes faults from its files.
// Calls may come from different threads one at a time; the test accessors may run beside
// them.
class VirtualAdapter final : public ProgrammerLine {
 public:
  VirtualAdapter() = default;
  // The report is written in reportLanguage.
  explicit VirtualAdapter(const std::filesystem::path& directory,
                          UiLanguage reportLanguage = UiLanguage::Polish,
                          std::uint64_t wireLogCap = WireLog::kDefaultCap);
  ~VirtualAdapter() override;
  VirtualAdapter(const VirtualAdapter&) = delete;
  VirtualAdapter& operator=(const VirtualAdapter&) = delete;

  // False when the directory's files could not be written.
  bool FilesOk() const;

  LineStatus Open(int deviceIndex, LineHandle* handle) override;
  LineStatus Close(LineHandle handle) override;
  LineStatus Read(LineHandle handle, void* buffer, std::uint32_t bytesToRead,
                  std::uint32_t* bytesReturned) override;
  LineStatus Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                   std::uint32_t* bytesWritten) override;
  LineStatus SetDataFormat(LineHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                           std::uint8_t parity) override;
  LineStatus ClearDtr(LineHandle handle) override;
  LineStatus SetRts(LineHandle handle) override;
  LineStatus ClearRts(LineHandle handle) override;
  LineStatus SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                         std::uint32_t writeTimeoutMs) override;
  LineStatus SetBaudDivisor(LineHandle handle, std::uint16_t divisor) override;

  // Unplugs (false) or plugs in (true) the device. While it is away Open gives NotFound and
  // the calls on an open handle fail; Close still releases it. As with a real adapter, a
  // handle that has met the device away stays dead when it comes back: only a new Open
  // reaches it again. The unplug file acts the same way, and the calls on the open handle
  // then give NotFound, as the real adapter does.
  void SetDevicePresent(bool present);
  // The device goes away after this many more successful writes; from then on Write gives
  // writeFailure (IoError or NotFound).
  void DisappearAfterWrites(std::uint32_t writes, LineStatus writeFailure = LineStatus::IoError);

  ReceivedTransfer Received() const;
  VirtualLine Line() const;

 private:
  // Ok for the open handle of a present device; else what the call returns. The first call
  // that meets the device away marks the handle dead.
  LineStatus Usable(LineHandle handle);
  // The fault files, once per block or frame: a standard transfer makes some 29,000 calls.
  void LookAtFiles();
  // One line-setting call: applies the change when the handle is usable, and logs it.
  template <typename Apply>
  LineStatus Change(const char* name, LineHandle handle,
                    std::initializer_list<std::uint64_t> arguments, Apply apply) {
    std::lock_guard lock(mutex_);
    const LineStatus status = Usable(handle);
    if (status == LineStatus::Ok) apply(line_);
    Log(name, arguments, status);
    return status;
  }
  // Logs a call and draws it on the line, with the bytes it sent, if any.
  void Log(const char* name, std::initializer_list<std::uint64_t> arguments, LineStatus status,
           std::optional<std::uint64_t> result = std::nullopt,
           std::span<const std::uint8_t> bytes = {}, std::span<const std::uint8_t> sent = {});
  void WriteFiles();

  mutable std::mutex mutex_;
  PacketReceiver receiver_;
  DmxWireDecoder decoder_{receiver_};
  VirtualLine line_;
  LineHandle lastHandle_ = 0;
  bool present_ = true;
  // Ok, or what every call on the open handle gives since it met the device away.
  LineStatus handleLost_ = LineStatus::Ok;
  std::optional<std::uint32_t> writesBeforeGone_;
  LineStatus goneWriteStatus_ = LineStatus::IoError;
  std::uint64_t replyBytesPending_ = 0;
  // The folder's parts, when there is a folder.
  FaultFiles faults_;
  std::unique_ptr<LineLogs> logs_;
  std::optional<ReportFiles> report_;
  bool filesOk_ = true;
};

}  // namespace lumora
