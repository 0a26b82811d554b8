/*
 * Plays a programming adapter in memory: the adapter calls open, configure, read and write a
 * simulated line, and each write passes through the fault files into the DMX wire decoder, whose
 * results the receiver counts. Every public method takes the one mutex, so calls from different
 * threads never interleave. Each call is logged with the line's format; the report and logs are
 * written on Close, on the write that brings the final packet, and on destruction. The device can
 * be removed directly, after a count of writes, or by the unplug file.
 */
#include "programming/virtual/virtual_adapter.h"

#include <algorithm>

#include "programming/wire_format.h"

namespace lumora {

VirtualAdapter::VirtualAdapter(const std::filesystem::path& directory, UiLanguage reportLanguage,
                               std::uint64_t wireLogCap)
    : faults_(directory),
      logs_(std::make_unique<LineLogs>(directory, wireLogCap)),
      report_(std::in_place, directory, reportLanguage) {
  // filesOk_ only ever goes from true to false after this.
  filesOk_ = logs_->Ok();
}

VirtualAdapter::~VirtualAdapter() {
  std::lock_guard lock(mutex_);
  WriteFiles();
}

bool VirtualAdapter::FilesOk() const {
  std::lock_guard lock(mutex_);
  // The logs are asked again because one can fail after the last WriteFiles.
  return filesOk_ && (!logs_ || logs_->Ok());
}

LineStatus VirtualAdapter::Open(int deviceIndex, LineHandle* handle) {
  std::lock_guard lock(mutex_);
  LineStatus status = LineStatus::Ok;
  if (handle == nullptr) {
    status = LineStatus::InvalidHandle;
  } else if (!present_ || faults_.Unplugged() || deviceIndex != 0) {
    status = LineStatus::NotFound;
  } else if (line_.Open) {
    status = LineStatus::NotOpened;  // one program at a time, as with the real device
  } else {
    // A fresh line resets format, control lines and time-outs, and the new handle number keeps a
    // handle from an earlier opening from matching.
    line_ = VirtualLine{};
    handleLost_ = LineStatus::Ok;
    line_.Open = true;
    line_.Handle = ++lastHandle_;
    *handle = line_.Handle;
  }
  Log("FT_Open", {static_cast<std::uint64_t>(deviceIndex)}, status,
      status == LineStatus::Ok ? std::optional<std::uint64_t>(line_.Handle) : std::nullopt);
  return status;
}

LineStatus VirtualAdapter::Close(LineHandle handle) {
  std::lock_guard lock(mutex_);
  // A close of a stale or unknown handle changes nothing and returns InvalidHandle.
  const bool ours = line_.Open && handle == line_.Handle;
  if (ours) {
    // Any frame under way ends before the line is cleared, so a cut-short frame still reaches the
    // receiver.
    decoder_.EndOfLine();
    line_ = VirtualLine{};
    handleLost_ = LineStatus::Ok;
    // Replies not read before the close are dropped.
    replyBytesPending_ = 0;
  }
  const LineStatus status = ours ? LineStatus::Ok : LineStatus::InvalidHandle;
  Log("FT_Close", {handle}, status);
  if (ours) WriteFiles();
  return status;
}

LineStatus VirtualAdapter::Read(LineHandle handle, void* buffer, std::uint32_t bytesToRead,
                                std::uint32_t* bytesReturned) {
  std::lock_guard lock(mutex_);
  LineStatus status = Usable(handle);
  if (status == LineStatus::Ok && buffer == nullptr && bytesToRead > 0)
    status = LineStatus::IoError;
  std::uint32_t count = 0;
  if (status == LineStatus::Ok) {
    // Only replies are ever read; a read with nothing pending times out empty.
    count = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytesToRead, replyBytesPending_));
    replyBytesPending_ -= count;
    std::fill_n(static_cast<std::uint8_t*>(buffer), count, std::uint8_t{0});
  }
  if (bytesReturned != nullptr) *bytesReturned = count;
  Log("FT_Read", {handle, bytesToRead}, status, count,
      std::span(static_cast<const std::uint8_t*>(buffer), count));
  return status;
}

LineStatus VirtualAdapter::Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                                 std::uint32_t* bytesWritten) {
  std::lock_guard lock(mutex_);
  // Every block and every break, but no slot write at the DMX rate: once per block or frame.
  if (line_.Open && handle == line_.Handle && line_.Format.Divisor != kDmxDivisor) LookAtFiles();
  LineStatus status = Usable(handle);
  // A device removed while the line is open fails writes with the status given to
  // DisappearAfterWrites; a loss through the unplug file keeps NotFound.
  if (status == LineStatus::IoError) status = goneWriteStatus_;
  if (status == LineStatus::Ok && buffer == nullptr && bytesToWrite > 0)
    status = LineStatus::IoError;
  const auto bytes =
      std::span(static_cast<const std::uint8_t*>(buffer), buffer != nullptr ? bytesToWrite : 0);
  if (status != LineStatus::Ok) {
    if (bytesWritten != nullptr) *bytesWritten = 0;
    Log("FT_Write", {handle, bytesToWrite}, status, 0, bytes);
    return status;
  }
  // A stalled line takes what it still has room for and returns at the time-out.
  const std::uint32_t written = faults_.Take(bytesToWrite);
  if (bytesWritten != nullptr) *bytesWritten = written;
  const auto taken = bytes.first(written);
  const ReceivedTransfer& received = receiver_.Received();
  // The counts from before the write tell which blocks, and whether the final packet, this write
  // brought.
  const std::uint32_t blocksBefore = received.UsbBlocks;
  const bool finalBefore = received.FinalArrived;
  decoder_.Write(taken, line_.Format);
  // Each USB block received owes one reply block to later reads.
  replyBytesPending_ += (received.UsbBlocks - blocksBefore) * std::uint64_t{kReplyBlockSize};
  // The write that brings the count to zero still succeeds; the next call finds the device gone.
  if (writesBeforeGone_ && --*writesBeforeGone_ == 0) {
    present_ = false;
    writesBeforeGone_.reset();
  }
  Log("FT_Write", {handle, bytesToWrite}, status, written, taken, taken);
  // Files are written once, on the write that first brings the final packet.
  if (!finalBefore && received.FinalArrived) WriteFiles();
  return status;
}

LineStatus VirtualAdapter::SetDataFormat(LineHandle handle, std::uint8_t wordLength,
                                         std::uint8_t stopBits, std::uint8_t parity) {
  return Change("FT_SetDataCharacteristics", handle, {handle, wordLength, stopBits, parity},
                [&](VirtualLine& line) {
                  line.Format.WordLength = wordLength;
                  line.Format.StopBits = stopBits;
                  line.Format.Parity = parity;
                });
}

LineStatus VirtualAdapter::ClearDtr(LineHandle handle) {
  return Change("FT_ClrDtr", handle, {handle}, [](VirtualLine& line) { line.Dtr = false; });
}

LineStatus VirtualAdapter::SetRts(LineHandle handle) {
  return Change("FT_SetRts", handle, {handle}, [](VirtualLine& line) { line.Rts = true; });
}

LineStatus VirtualAdapter::ClearRts(LineHandle handle) {
  return Change("FT_ClrRts", handle, {handle}, [](VirtualLine& line) { line.Rts = false; });
}

LineStatus VirtualAdapter::SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                                       std::uint32_t writeTimeoutMs) {
  return Change("FT_SetTimeouts", handle, {handle, readTimeoutMs, writeTimeoutMs},
                [&](VirtualLine& line) {
                  line.ReadTimeoutMs = readTimeoutMs;
                  line.WriteTimeoutMs = writeTimeoutMs;
                });
}

LineStatus VirtualAdapter::SetBaudDivisor(LineHandle handle, std::uint16_t divisor) {
  return Change("FT_SetDivisor", handle, {handle, divisor},
                [&](VirtualLine& line) { line.Format.Divisor = divisor; });
}

// Setting presence cancels any countdown from DisappearAfterWrites.
void VirtualAdapter::SetDevicePresent(bool present) {
  std::lock_guard lock(mutex_);
  present_ = present;
  writesBeforeGone_.reset();
}

void VirtualAdapter::DisappearAfterWrites(std::uint32_t writes, LineStatus writeFailure) {
  std::lock_guard lock(mutex_);
  goneWriteStatus_ = writeFailure;
  // Zero writes means gone at once.
  if (writes == 0) {
    present_ = false;
    writesBeforeGone_.reset();
  } else {
    writesBeforeGone_ = writes;
  }
}

ReceivedTransfer VirtualAdapter::Received() const {
  std::lock_guard lock(mutex_);
  return receiver_.Received();
}

VirtualLine VirtualAdapter::Line() const {
  std::lock_guard lock(mutex_);
  return line_;
}

LineStatus VirtualAdapter::Usable(LineHandle handle) {
  if (!line_.Open || handle != line_.Handle) return LineStatus::InvalidHandle;
  // Loss sticks: the first status recorded stays until the line is opened or closed again, even if
  // the device comes back.
  if (handleLost_ == LineStatus::Ok && !present_) handleLost_ = LineStatus::IoError;
  return handleLost_;
}

void VirtualAdapter::LookAtFiles() {
  if (handleLost_ == LineStatus::Ok && faults_.Unplugged()) handleLost_ = LineStatus::NotFound;
  faults_.LookAtStall();
}

void VirtualAdapter::Log(const char* name, std::initializer_list<std::uint64_t> arguments,
                         LineStatus status, std::optional<std::uint64_t> result,
                         std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> sent) {
  if (logs_) logs_->Call(name, arguments, status, result, bytes, sent, line_.Format);
}

void VirtualAdapter::WriteFiles() {
  if (!logs_) return;
  // The report and image are rewritten in full from the receiver's current state each time.
  const bool saved = report_->Save(receiver_.Received());
  logs_->Flush();
  filesOk_ = filesOk_ && saved && logs_->Ok();
}

}  // namespace lumora
