#pragma once

#include <cstdint>

namespace lumora {

// How a call on the programmer's line ended.
enum class LineStatus : std::uint8_t {
  Ok,
  InvalidHandle,  // the handle is not the open line's
  NotFound,       // no adapter there, or it went away (unplugged)
  NotOpened,      // there, but it could not be opened (another program has it)
  IoError,        // the call failed on an open line
  AccessDenied,   // there, but this user has no right to open it
  // The line did not take all the bytes of a write within the write time-out (nobody reads
  // the other end, the device stopped taking data). The link gives it for a short write; an
  // adapter that gathers writes gives it from the call that sends them.
  Stalled,
  DriverMissing,  // the adapter maker's driver library, the way to it on Windows, is missing
};

// Handle of an open line; 0 is never a valid handle.
using LineHandle = std::uintptr_t;

// The byte stream to the programmer: the calls the programming link makes on the adapter
// that carries it. Implemented by the real USB backends (libftdi, the D2XX library), the
// serial one and the virtual programmer/controller. A time-out is not an error: the call
// returns Ok with fewer bytes moved; the link takes a short write as a failed one.
class ProgrammerLine {
 public:
  virtual ~ProgrammerLine() = default;
  virtual LineStatus Open(int deviceIndex, LineHandle* handle) = 0;
  virtual LineStatus Close(LineHandle handle) = 0;
  virtual LineStatus Read(LineHandle handle, void* buffer, std::uint32_t bytesToRead,
                          std::uint32_t* bytesReturned) = 0;
  virtual LineStatus Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                           std::uint32_t* bytesWritten) = 0;
  // wordLength 7 or 8; stopBits 0 one, 1 one and a half, 2 two; parity 0 none, 1 odd, 2 even,
  // 3 mark, 4 space.
  virtual LineStatus SetDataFormat(LineHandle handle, std::uint8_t wordLength,
                                   std::uint8_t stopBits, std::uint8_t parity) = 0;
  virtual LineStatus ClearDtr(LineHandle handle) = 0;
  virtual LineStatus SetRts(LineHandle handle) = 0;
  virtual LineStatus ClearRts(LineHandle handle) = 0;
  virtual LineStatus SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                                 std::uint32_t writeTimeoutMs) = 0;
  // The FTDI chip's raw baud divisor (see wire_format.h).
  virtual LineStatus SetBaudDivisor(LineHandle handle, std::uint16_t divisor) = 0;
};

// Format codes of SetDataFormat.
inline constexpr std::uint8_t kEightDataBits = 8;
inline constexpr std::uint8_t kOneStopBit = 0;
inline constexpr std::uint8_t kOneAndAHalfStopBits = 1;
inline constexpr std::uint8_t kTwoStopBits = 2;
enum ParityCode : std::uint8_t { kNoParity, kOddParity, kEvenParity, kMarkParity, kSpaceParity };

// How long an opened line's reads and writes wait until SetTimeouts: libftdi's own.
inline constexpr std::uint32_t kOpeningTimeoutMs = 5000;

}  // namespace lumora
