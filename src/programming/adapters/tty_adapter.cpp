/*
 * Carries the programmer's byte stream over a TtyPort, with one mutex around every call so the
 * port, the handle and the stored line settings change together. Each Open hands out a new handle
 * number, and every later call checks it through Usable first. Read and Write share Move, which
 * loops the port's non-blocking step and its wait until all bytes move or the deadline passes.
 * Rate and format changes go through ChangeLine, which drains the output, applies a whole
 * SerialLine and records it only once it took.
 */
#include "programming/adapters/tty_adapter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <span>

#include "programming/adapters/serial_device.h"
#include "programming/adapters/transfer_arguments.h"
#include "programming/wire_format.h"

namespace lumora {

namespace {

// The line every opening starts from, so line_ matches the port before any SetBaudDivisor or
// SetDataFormat.
constexpr SerialLine kOpeningLine = {9600, kEightDataBits, kOneStopBit, kNoParity};

bool DeviceGone(int error) {
  return error == -EIO || error == -ENODEV || error == -ENXIO;
}

// For opening only: no permission gives AccessDenied, a gone or absent path NotFound, and any
// other error, such as -EBUSY, NotOpened.
LineStatus OpenFailure(int error) {
  if (error == -EACCES || error == -EPERM) return LineStatus::AccessDenied;
  return DeviceGone(error) || error == -ENOENT || error == -ENOTDIR ? LineStatus::NotFound
                                                                    : LineStatus::NotOpened;
}

LineStatus Failure(int error) {
  return DeviceGone(error) ? LineStatus::NotFound : LineStatus::IoError;
}

}  // namespace

TtyAdapter::TtyAdapter(std::string path) : TtyAdapter(std::move(path), MakeSerialPort()) {}

TtyAdapter::TtyAdapter(std::string path, std::unique_ptr<TtyPort> port)
    : port_(std::move(port)), path_(std::move(path)) {}

TtyAdapter::~TtyAdapter() {
  std::lock_guard lock(mutex_);
  if (open_) port_->Close();
}

LineStatus TtyAdapter::Open(int deviceIndex, LineHandle* handle) {
  std::lock_guard lock(mutex_);
  if (handle == nullptr) return LineStatus::InvalidHandle;
  // Only one opening at a time: a second Open is refused with NotOpened and leaves the first
  // handle valid.
  if (open_) return LineStatus::NotOpened;
  if (deviceIndex != 0) return LineStatus::NotFound;
  int result = port_->Open(path_);
  if (result < 0) return OpenFailure(result);
  // Flush, then the opening line; if either fails the port is closed again so no half-set device
  // stays held.
  result = port_->Flush();
  if (result >= 0) result = port_->SetLine(kOpeningLine);
  if (result < 0) {
    port_->Close();
    return DeviceGone(result) ? LineStatus::NotFound : LineStatus::NotOpened;
  }
  open_ = true;
  // Pre-increment starts handles at 1, so 0 never matches; open, close, open gives 1 then 2, and
  // handle 1 then fails with InvalidHandle.
  handle_ = ++lastHandle_;
  line_ = kOpeningLine;
  readTimeoutMs_ = kOpeningTimeoutMs;
  writeTimeoutMs_ = kOpeningTimeoutMs;
  *handle = handle_;
  return LineStatus::Ok;
}

LineStatus TtyAdapter::Close(LineHandle handle) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  if (usable != LineStatus::Ok) return usable;
  port_->Close();
  open_ = false;
  handle_ = 0;
  return LineStatus::Ok;
}

LineStatus TtyAdapter::Read(LineHandle handle, void* buffer, std::uint32_t bytesToRead,
                            std::uint32_t* bytesReturned) {
  std::lock_guard lock(mutex_);
  // CheckTransfer zeroes the count first, so a refused call still reports no bytes moved.
  const LineStatus status = CheckTransfer(Usable(handle), buffer, bytesToRead, bytesReturned);
  if (status != LineStatus::Ok) return status;
  return Move(std::span(static_cast<std::uint8_t*>(buffer), bytesToRead), readTimeoutMs_,
              &TtyPort::Read, &TtyPort::WaitReadable, bytesReturned);
}

LineStatus TtyAdapter::Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                             std::uint32_t* bytesWritten) {
  std::lock_guard lock(mutex_);
  const LineStatus status = CheckTransfer(Usable(handle), buffer, bytesToWrite, bytesWritten);
  if (status != LineStatus::Ok) return status;
  return Move(std::span(static_cast<const std::uint8_t*>(buffer), bytesToWrite), writeTimeoutMs_,
              &TtyPort::Write, &TtyPort::WaitWritable, bytesWritten);
}

// The device takes or gives what it can at once; when it cannot, the wait goes on until it
// can or the time-out ends the call with LineStatus::Ok and fewer bytes.
template <typename Byte>
LineStatus TtyAdapter::Move(std::span<Byte> bytes, std::uint32_t timeoutMs,
                            int (TtyPort::*step)(std::span<Byte>), int (TtyPort::*wait)(int),
                            std::uint32_t* moved) {
  // One deadline for the whole call: retries after partial transfers share a single time-out
  // rather than each getting a fresh one.
  const Clock::time_point deadline = port_->Now() + std::chrono::milliseconds(timeoutMs);
  LineStatus status = LineStatus::Ok;
  std::size_t done = 0;
  while (done < bytes.size()) {
    int result = (port_.get()->*step)(bytes.subspan(done));
    // A partial transfer moves the window on; with 10 bytes wanted and 4 taken, the next step gets
    // subspan(4), 6 bytes.
    if (result > 0) {
      done += static_cast<std::size_t>(result);
      continue;
    }
    // -EAGAIN means nothing can move now: wait only the milliseconds left; none left ends the loop
    // with Ok and fewer bytes.
    if (result == -EAGAIN) {
      const int left = Left(deadline);
      if (left <= 0) break;
      result = (port_.get()->*wait)(left);
      if (result >= 0) continue;
    }
    // Nothing moved and no error: the end of the file, the device hung up.
    status = Failure(result == 0 ? -EIO : result);
    break;
  }
  // The count is written on every exit, errors included, so the caller sees what moved before a
  // failure.
  if (moved != nullptr) *moved = static_cast<std::uint32_t>(done);
  return status;
}

LineStatus TtyAdapter::SetDataFormat(LineHandle handle, std::uint8_t wordLength,
                                     std::uint8_t stopBits, std::uint8_t parity) {
  std::lock_guard lock(mutex_);
  const LineStatus status = Usable(handle);
  if (status != LineStatus::Ok) return status;
  // Stop-bit code 1, one and a half, is refused with IoError; parity must be one of the five codes
  // 0..4.
  const bool valid = (wordLength == 7 || wordLength == 8) &&
                     (stopBits == kOneStopBit || stopBits == kTwoStopBits) && parity <= 4;
  if (!valid) return LineStatus::IoError;
  return ChangeLine({line_.Rate, wordLength, stopBits, parity});
}

LineStatus TtyAdapter::ClearDtr(LineHandle handle) {
  return SetModemLine(handle, ModemLine::Dtr, false);
}

LineStatus TtyAdapter::SetRts(LineHandle handle) {
  return SetModemLine(handle, ModemLine::Rts, true);
}

LineStatus TtyAdapter::ClearRts(LineHandle handle) {
  return SetModemLine(handle, ModemLine::Rts, false);
}

LineStatus TtyAdapter::SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                                   std::uint32_t writeTimeoutMs) {
  std::lock_guard lock(mutex_);
  const LineStatus status = Usable(handle);
  if (status != LineStatus::Ok) return status;
  // Nothing reaches the port here; the new values apply from the next Read or Write, where Move
  // turns them into a deadline.
  readTimeoutMs_ = readTimeoutMs;
  writeTimeoutMs_ = writeTimeoutMs;
  return LineStatus::Ok;
}

LineStatus TtyAdapter::SetBaudDivisor(LineHandle handle, std::uint16_t divisor) {
  std::lock_guard lock(mutex_);
  const LineStatus status = Usable(handle);
  if (status != LineStatus::Ok) return status;
  // The rate the divisor means on an FTDI chip.
  const auto rate = static_cast<std::uint32_t>(
      std::lround(static_cast<double>(kChipEighthsPerSecond) / BitEighths(divisor)));
  // Only the rate changes; word length, stop bits and parity are kept from line_.
  return ChangeLine({rate, line_.WordLength, line_.StopBits, line_.Parity});
}

LineStatus TtyAdapter::Usable(LineHandle handle) const {
  return open_ && handle == handle_ ? LineStatus::Ok : LineStatus::InvalidHandle;
}

// The bytes written under the old settings leave the line before the new ones apply.
LineStatus TtyAdapter::ChangeLine(const SerialLine& line) {
  // line_ is updated only after SetLine succeeds, so a failed Drain or SetLine leaves the old
  // settings recorded.
  int result = port_->Drain();
  if (result >= 0) result = port_->SetLine(line);
  if (result < 0) return Failure(result);
  line_ = line;
  return LineStatus::Ok;
}

LineStatus TtyAdapter::SetModemLine(LineHandle handle, ModemLine line, bool on) {
  std::lock_guard lock(mutex_);
  const LineStatus status = Usable(handle);
  if (status != LineStatus::Ok) return status;
  const int result = port_->SetModemLine(line, on);
  // A device without modem lines (a pseudo-terminal, an RS485 adapter that turns its driver
  // round by itself) has nothing to set.
  if (result == -ENOTTY || result == -EINVAL) return LineStatus::Ok;
  return result < 0 ? Failure(result) : LineStatus::Ok;
}

int TtyAdapter::Left(Clock::time_point deadline) {
  // Rounded up so a deadline 0.3 ms away still gives a 1 ms wait instead of 0, which would end the
  // transfer early; a passed deadline gives 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - port_->Now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace lumora
