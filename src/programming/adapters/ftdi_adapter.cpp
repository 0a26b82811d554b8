/*
 * Drives an FTDI chip through the FtdiPort interface for the ProgrammerLine calls, all under one
 * mutex. Open finds the chip by counting across the USB ids in order. Writes pile up in grouped_
 * and go out as one USB transfer through SendGrouped, which records in earliestSent_ and
 * latestSent_ when the bytes can and must have left the chip. Reads, modem-line changes and close
 * send the group first. Rate and format changes go through WaitUntilSent, which sends the group
 * and then waits for the transmitter to empty.
 */
#include "programming/adapters/ftdi_adapter.h"

#include <algorithm>

#include "programming/adapters/libftdi_port_linux.h"
#include "programming/adapters/transfer_arguments.h"
#include "programming/wire_format.h"

namespace lumora {

namespace {

using Clock = FtdiPort::Clock;

// A standard frame's start code and 387 slots: one USB transfer carries them all.
constexpr std::size_t kGroupBytes = 1 + kStandardFrameSlots;
constexpr std::uint8_t kLatencyMs = 2;

LineStatus Failure(int code) {
  // An unplugged or unreachable chip reads as NotFound; any other negative port result reads as
  // IoError.
  return code == kFtdiDeviceUnavailable || code == kUsbNoDevice ? LineStatus::NotFound
                                                                : LineStatus::IoError;
}

}  // namespace

FtdiAdapter::FtdiAdapter(std::span<const UsbId> ids)
    : FtdiAdapter(std::make_unique<LibftdiPort>(), ids) {}

FtdiAdapter::FtdiAdapter(std::unique_ptr<FtdiPort> port, std::span<const UsbId> ids)
    : port_(std::move(port)), ids_(ids.begin(), ids.end()) {}

FtdiAdapter::~FtdiAdapter() {
  std::lock_guard lock(mutex_);
  // Bytes still grouped are sent before the chip closes; the destructor has nowhere to report the
  // result, so it is dropped.
  if (open_) {
    SendGrouped();
    CloseDevice();
  }
}

LineStatus FtdiAdapter::Open(int deviceIndex, LineHandle* handle) {
  std::lock_guard lock(mutex_);
  if (handle == nullptr) return LineStatus::InvalidHandle;
  if (open_) return LineStatus::NotOpened;
  if (deviceIndex < 0) return LineStatus::NotFound;

  // The index counts the chips of all the ids, in their order; a failed search finds none.
  LineStatus status = LineStatus::NotFound;
  int skip = deviceIndex;
  for (const UsbId& id : ids_) {
    // A failed count is taken as zero chips. For example, with counts 2 and 1, index 2 skips both
    // chips of the first id and opens chip 0 of the second. Index 3 runs past every id and stays
    // NotFound.
    const int count = std::max(port_->CountChips(id), 0);
    if (skip >= count) {
      skip -= count;
      continue;
    }
    const int opened = port_->OpenChip(id, skip);
    status = opened == 0                   ? LineStatus::Ok
             : opened == kChipAccessDenied ? LineStatus::AccessDenied
                                           : LineStatus::NotOpened;
    break;
  }
  if (status == LineStatus::Ok &&
      (port_->FlushBuffers() < 0 || port_->SetLatencyTimer(kLatencyMs) < 0)) {
    status = LineStatus::NotOpened;
  }
  // CloseChip runs on every failure, including when no chip was found, so the port is left closed.
  if (status != LineStatus::Ok) {
    port_->CloseChip();
    return status;
  }
  port_->SetUsbTimeouts(kOpeningTimeoutMs, kOpeningTimeoutMs);
  open_ = true;
  // Each opening gets a new handle number, so a handle kept from an earlier opening fails Usable.
  handle_ = ++lastHandle_;
  readTimeoutMs_ = kOpeningTimeoutMs;
  grouped_.clear();
  sending_ = false;
  *handle = handle_;
  return LineStatus::Ok;
}

LineStatus FtdiAdapter::Close(LineHandle handle) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  if (usable != LineStatus::Ok) return usable;
  const LineStatus sent = SendGrouped();
  CloseDevice();
  return sent;
}

LineStatus FtdiAdapter::Read(LineHandle handle, void* buffer, std::uint32_t bytesToRead,
                             std::uint32_t* bytesReturned) {
  std::lock_guard lock(mutex_);
  LineStatus status = CheckTransfer(Usable(handle), buffer, bytesToRead, bytesReturned);
  // What is read answers what was written: the grouped writes go out first.
  if (status == LineStatus::Ok) status = SendGrouped();
  if (status != LineStatus::Ok) return status;

  const std::span bytes(static_cast<std::uint8_t*>(buffer), bytesToRead);
  // The deadline is fixed once from readTimeoutMs_. The chip is read at least once, so a time-out
  // of 0 takes what one read returns.
  const Clock::time_point deadline = port_->Now() + std::chrono::milliseconds(readTimeoutMs_);
  std::uint32_t got = 0;
  // libftdi returns what the chip has; the chip answers every latency period, which paces
  // the loop.
  while (got < bytesToRead) {
    const int count = port_->ReadData(bytes.subspan(got));
    if (count < 0) {
      status = Failure(count);
      break;
    }
    got += static_cast<std::uint32_t>(count);
    // A read returning 0 bytes loops again until the deadline. Reaching the deadline returns Ok
    // with the bytes got so far.
    if (port_->Now() >= deadline) break;
  }
  if (bytesReturned != nullptr) *bytesReturned = got;
  return status;
}

LineStatus FtdiAdapter::Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                              std::uint32_t* bytesWritten) {
  std::lock_guard lock(mutex_);
  LineStatus status = CheckTransfer(Usable(handle), buffer, bytesToWrite, bytesWritten);
  if (status != LineStatus::Ok) return status;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  grouped_.insert(grouped_.end(), bytes, bytes + bytesToWrite);
  // Bytes only join the group until it reaches kGroupBytes (388). bytesWritten counts them before
  // they reach the chip, and a failed send is reported by the write that triggered it.
  if (grouped_.size() >= kGroupBytes) status = SendGrouped();
  if (status == LineStatus::Ok && bytesWritten != nullptr) *bytesWritten = bytesToWrite;
  return status;
}

LineStatus FtdiAdapter::SetDataFormat(LineHandle handle, std::uint8_t wordLength,
                                      std::uint8_t stopBits, std::uint8_t parity) {
  std::lock_guard lock(mutex_);
  LineStatus status = Usable(handle);
  const bool valid = (wordLength == 7 || wordLength == 8) &&
                     (stopBits == 0 || stopBits == 1 || stopBits == 2) && parity <= 4;
  // Invalid values are refused before any waiting. The accepted ranges keep stopBits and parity
  // valid as indexes into the port's stop-bit and parity tables.
  if (status == LineStatus::Ok && !valid) status = LineStatus::IoError;
  if (status == LineStatus::Ok) status = WaitUntilSent();
  if (status != LineStatus::Ok) return status;
  const int result = port_->SetLineProperty(wordLength, stopBits, parity);
  if (result < 0) return Failure(result);
  bitsPerByte_ = BitsPerByte(wordLength, stopBits, parity);
  return LineStatus::Ok;
}

LineStatus FtdiAdapter::ClearDtr(LineHandle handle) {
  return SetModemLine(handle, &FtdiPort::SetDtr, 0);
}

LineStatus FtdiAdapter::SetRts(LineHandle handle) {
  return SetModemLine(handle, &FtdiPort::SetRts, 1);
}

LineStatus FtdiAdapter::ClearRts(LineHandle handle) {
  return SetModemLine(handle, &FtdiPort::SetRts, 0);
}

LineStatus FtdiAdapter::SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                                    std::uint32_t writeTimeoutMs) {
  std::lock_guard lock(mutex_);
  const LineStatus status = Usable(handle);
  if (status != LineStatus::Ok) return status;
  port_->SetUsbTimeouts(static_cast<int>(readTimeoutMs), static_cast<int>(writeTimeoutMs));
  // Only the read time-out is kept, as Read's deadline; the port applies both as USB transfer
  // time-outs.
  readTimeoutMs_ = readTimeoutMs;
  return LineStatus::Ok;
}

LineStatus FtdiAdapter::SetBaudDivisor(LineHandle handle, std::uint16_t divisor) {
  std::lock_guard lock(mutex_);
  LineStatus status = Usable(handle);
  if (status == LineStatus::Ok) status = WaitUntilSent();
  if (status != LineStatus::Ok) return status;
  const int result = port_->SetBaudDivisor(divisor);
  if (result < 0) return Failure(result);
  divisor_ = divisor;
  return LineStatus::Ok;
}

LineStatus FtdiAdapter::Usable(LineHandle handle) const {
  return open_ && handle == handle_ ? LineStatus::Ok : LineStatus::InvalidHandle;
}

LineStatus FtdiAdapter::SendGrouped() {
  if (grouped_.empty()) return LineStatus::Ok;
  const Clock::time_point start = port_->Now();
  const int result = port_->WriteData(grouped_);
  const Clock::time_point done = port_->Now();
  // Bytes the chip did not take within the USB write time-out never reach the line; the
  // writes they came from have returned, so the call that sends them reports it.
  if (result < 0 || static_cast<std::size_t>(result) < grouped_.size()) {
    grouped_.clear();
    return result < 0 ? Failure(result) : LineStatus::Stalled;
  }
  const auto wireTime = std::chrono::duration_cast<Clock::duration>(
      BitTime(divisor_) * bitsPerByte_ * static_cast<double>(grouped_.size()));
  // With nothing pending, the window starts at this send; otherwise it queues behind bytes still
  // going out. For example, a 388-byte group at 10 bits and 4 us per bit adds 15.52 ms to both
  // bounds. The latest bound is also counted from the transfer's return, plus kUsbSendSlack.
  earliestSent_ = (sending_ ? std::max(earliestSent_, start) : start) + wireTime;
  latestSent_ = (sending_ ? std::max(latestSent_, done) : done) + wireTime + kUsbSendSlack;
  sending_ = true;
  grouped_.clear();
  return LineStatus::Ok;
}

// Waits until the chip's transmitter is empty, or surely so by the bytes' wire time, so
// that a rate or format change never reaches a byte still being sent.
LineStatus FtdiAdapter::WaitUntilSent() {
  const LineStatus status = SendGrouped();
  if (!sending_) return status;
  // The bytes cannot have left before earliestSent_, so polling starts only then. It ends when the
  // chip reports its transmitter empty or latestSent_ passes. A failed poll falls back to sleeping
  // until latestSent_.
  port_->SleepUntil(earliestSent_);
  std::uint16_t modem = 0;
  while (port_->Now() < latestSent_) {
    if (port_->PollModemStatus(modem) < 0) {
      port_->SleepUntil(latestSent_);
      break;
    }
    if ((modem & kTransmitterEmpty) != 0) break;
  }
  sending_ = false;
  return status;
}

LineStatus FtdiAdapter::SetModemLine(LineHandle handle, int (FtdiPort::*set)(int), int state) {
  std::lock_guard lock(mutex_);
  LineStatus status = Usable(handle);
  // The modem lines change after the bytes written before them.
  if (status == LineStatus::Ok) status = SendGrouped();
  if (status != LineStatus::Ok) return status;
  // set is SetDtr or SetRts, called on the port with 0 to clear the line or 1 to set it.
  const int result = (port_.get()->*set)(state);
  return result < 0 ? Failure(result) : LineStatus::Ok;
}

void FtdiAdapter::CloseDevice() {
  port_->CloseChip();
  open_ = false;
  handle_ = 0;
  grouped_.clear();
  sending_ = false;
}

}  // namespace lumora
