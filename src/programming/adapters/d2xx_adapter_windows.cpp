/*
 * Carries each ProgrammerLine call to the vendor D2XX library. Load looks up the library's entry
 * points once into calls_. Every public method takes mutex_, checks through Usable that the handle
 * belongs to the open device, calls the library, and maps its status through Status. Write also
 * moves wireEnd_ forward to when its bytes should have left the chip. SetDataFormat and
 * SetBaudDivisor sleep until that moment before changing the line.
 */
#include "programming/adapters/d2xx_adapter_windows.h"

#include <algorithm>
#include <thread>

#include "programming/adapters/transfer_arguments.h"
#include "programming/wire_format.h"

namespace lumora {

namespace {

// The library's statuses that mean the same here; otherFailure for the rest.
LineStatus Status(d2xx::Status status, LineStatus otherFailure = LineStatus::IoError) {
  // Only these five statuses keep their meaning. Open passes NotOpened as otherFailure, so an
  // opening that fails for any other reason reads as not opened rather than as an I/O error.
  switch (status) {
    case d2xx::FT_OK:
      return LineStatus::Ok;
    case d2xx::FT_INVALID_HANDLE:
      return LineStatus::InvalidHandle;
    case d2xx::FT_DEVICE_NOT_FOUND:
      return LineStatus::NotFound;
    case d2xx::FT_DEVICE_NOT_OPENED:
      return LineStatus::NotOpened;
    case d2xx::FT_IO_ERROR:
      return LineStatus::IoError;
    default:
      return otherFailure;
  }
}

// The LineHandle that Open gives out is the library's handle itself, cast back here for each call.
d2xx::Handle Library(LineHandle handle) {
  return reinterpret_cast<d2xx::Handle>(handle);
}

template <typename Function>
bool Find(HMODULE module, const char* name, Function& function) {
  // GetProcAddress gives a generic procedure pointer, and going through void* turns it into the
  // typed pointer. A name the library lacks leaves function null and returns false.
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return function != nullptr;
}

}  // namespace

D2xxAdapter::D2xxAdapter(std::wstring library) : library_(std::move(library)) {}

// Holding the lock, the open device is closed before the library that closes it is freed.
D2xxAdapter::~D2xxAdapter() {
  std::lock_guard lock(mutex_);
  if (open_) calls_.Close(handle_);
  if (module_ != nullptr) FreeLibrary(module_);
}

// Loaded once, when first needed: the driver may be installed while the program runs.
bool D2xxAdapter::Load() {
  if (module_ != nullptr) return true;
  // Only where the system keeps DLLs and beside the program, never the working folder, where
  // a planted ftd2xx.dll would be taken while the driver is not installed.
  const HMODULE module =
      LoadLibraryExW(library_.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (module == nullptr) return false;
  Calls calls{};
  // The && chain stops at the first name not found. module_ and calls_ are set only when all ten
  // are found, so an incomplete library is freed and never partly used.
  const bool complete =
      Find(module, "FT_Open", calls.Open) && Find(module, "FT_Close", calls.Close) &&
      Find(module, "FT_Read", calls.Read) && Find(module, "FT_Write", calls.Write) &&
      Find(module, "FT_SetDataCharacteristics", calls.SetDataCharacteristics) &&
      Find(module, "FT_ClrDtr", calls.ClrDtr) && Find(module, "FT_SetRts", calls.SetRts) &&
      Find(module, "FT_ClrRts", calls.ClrRts) &&
      Find(module, "FT_SetTimeouts", calls.SetTimeouts) &&
      Find(module, "FT_SetDivisor", calls.SetDivisor);
  if (!complete) {
    FreeLibrary(module);
    return false;
  }
  module_ = module;
  calls_ = calls;
  return true;
}

LineStatus D2xxAdapter::Open(int deviceIndex, LineHandle* handle) {
  std::lock_guard lock(mutex_);
  if (handle == nullptr) return LineStatus::InvalidHandle;
  // While a device is open, another Open is refused; the adapter drives one device at a time.
  if (open_) return LineStatus::NotOpened;
  if (!Load()) return LineStatus::DriverMissing;
  d2xx::Handle opened = nullptr;
  const d2xx::Status status = calls_.Open(deviceIndex, &opened);
  if (status != d2xx::FT_OK) return Status(status, LineStatus::NotOpened);
  open_ = true;
  handle_ = opened;
  // Each opening starts with divisor 0, 10 bits per byte and no bytes pending on the wire.
  divisor_ = 0;
  bitsPerByte_ = 10;
  wireEnd_ = Clock::now();
  *handle = reinterpret_cast<LineHandle>(opened);
  return LineStatus::Ok;
}

LineStatus D2xxAdapter::Close(LineHandle handle) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  if (usable != LineStatus::Ok) return usable;
  // open_ is cleared before the library's close, so the handle stops being usable even if that
  // close fails.
  open_ = false;
  return Status(calls_.Close(Library(handle)));
}

LineStatus D2xxAdapter::Read(LineHandle handle, void* buffer, std::uint32_t bytesToRead,
                             std::uint32_t* bytesReturned) {
  std::lock_guard lock(mutex_);
  const LineStatus status = CheckTransfer(Usable(handle), buffer, bytesToRead, bytesReturned);
  if (status != LineStatus::Ok) return status;
  DWORD read = 0;
  const d2xx::Status result = calls_.Read(Library(handle), buffer, bytesToRead, &read);
  if (bytesReturned != nullptr) *bytesReturned = read;
  return Status(result);
}

// A write that moves fewer bytes than asked returns LineStatus::Ok with the count, as the library
// does at its time-out; the link takes it as a failed write.
LineStatus D2xxAdapter::Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                              std::uint32_t* bytesWritten) {
  std::lock_guard lock(mutex_);
  const LineStatus status = CheckTransfer(Usable(handle), buffer, bytesToWrite, bytesWritten);
  if (status != LineStatus::Ok) return status;
  DWORD written = 0;
  // The library takes the buffer as not const but only reads it.
  const d2xx::Status result =
      calls_.Write(Library(handle), const_cast<void*>(buffer), bytesToWrite, &written);
  // Wire time is BitTime of the current divisor × bits per byte × bytes the library took. For
  // example, if a bit lasts 4 us, 513 bytes at 10 bits each take 20.52 ms.
  const auto wireTime =
      std::chrono::duration_cast<Clock::duration>(BitTime(divisor_) * bitsPerByte_ * written);
  // On an idle line wireEnd_ is already past, so the new bytes start now; otherwise they queue
  // behind the bytes still going out.
  wireEnd_ = std::max(wireEnd_, Clock::now()) + wireTime;
  if (bytesWritten != nullptr) *bytesWritten = written;
  return Status(result);
}

LineStatus D2xxAdapter::SetDataFormat(LineHandle handle, std::uint8_t wordLength,
                                      std::uint8_t stopBits, std::uint8_t parity) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  if (usable != LineStatus::Ok) return usable;
  // Sleeps, still holding the lock, until earlier bytes have left, so the new format never reaches
  // a byte still being sent.
  WaitUntilSent();
  const LineStatus status =
      Status(calls_.SetDataCharacteristics(Library(handle), wordLength, stopBits, parity));
  // bitsPerByte_ changes only when the library accepted the format, so later wire times use the
  // settings actually in force.
  if (status == LineStatus::Ok) bitsPerByte_ = BitsPerByte(wordLength, stopBits, parity);
  return status;
}

LineStatus D2xxAdapter::ClearDtr(LineHandle handle) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  return usable != LineStatus::Ok ? usable : Status(calls_.ClrDtr(Library(handle)));
}

LineStatus D2xxAdapter::SetRts(LineHandle handle) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  return usable != LineStatus::Ok ? usable : Status(calls_.SetRts(Library(handle)));
}

LineStatus D2xxAdapter::ClearRts(LineHandle handle) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  return usable != LineStatus::Ok ? usable : Status(calls_.ClrRts(Library(handle)));
}

LineStatus D2xxAdapter::SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                                    std::uint32_t writeTimeoutMs) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  if (usable != LineStatus::Ok) return usable;
  return Status(calls_.SetTimeouts(Library(handle), readTimeoutMs, writeTimeoutMs));
}

LineStatus D2xxAdapter::SetBaudDivisor(LineHandle handle, std::uint16_t divisor) {
  std::lock_guard lock(mutex_);
  const LineStatus usable = Usable(handle);
  if (usable != LineStatus::Ok) return usable;
  WaitUntilSent();
  const LineStatus status = Status(calls_.SetDivisor(Library(handle), divisor));
  if (status == LineStatus::Ok) divisor_ = divisor;
  return status;
}

LineStatus D2xxAdapter::Usable(LineHandle handle) const {
  // The adapter must be open and the handle must equal the one Open gave; anything else gives
  // InvalidHandle.
  return open_ && handle == reinterpret_cast<LineHandle>(handle_) ? LineStatus::Ok
                                                                  : LineStatus::InvalidHandle;
}

// The library hands the bytes to the chip and returns; they leave it at the line's rate.
void D2xxAdapter::WaitUntilSent() {
  std::this_thread::sleep_until(wireEnd_ + kUsbSendSlack);
}

}  // namespace lumora
