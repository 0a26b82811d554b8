#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "programming/adapters/programmer_line.h"

namespace lumora::testing {

// One adapter call: its name, its numeric arguments after the handle, and for Write the
// bytes written.
struct AdapterCall {
  std::string Name;
  LineHandle Handle = 0;
  std::vector<std::uint32_t> Args;
  std::vector<std::uint8_t> Bytes;

  bool operator==(const AdapterCall&) const = default;
};

// An adapter that records every call and can be told to fail opening or writing.
class RecordingAdapter : public ProgrammerLine {
 public:
  static constexpr LineHandle kHandle = 0x5A;

  LineStatus OpenStatus = LineStatus::Ok;
  // Writes from this one on (counted from 0) fail with LineStatus::IoError.
  int FailWritesFrom = -1;
  // Writes from this one on end at their time-out, LineStatus::Ok with one byte fewer than asked.
  int ShortWritesFrom = -1;
  // SetBaudDivisor with this divisor fails with LineStatus::IoError.
  int FailDivisor = -1;
  // Runs before each write is recorded, with the write's number; set it before the writer
  // starts.
  std::function<void(int write)> OnWrite;

  std::vector<AdapterCall> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The calls without the bytes written, from call first on.
  std::vector<AdapterCall> Sequence(std::size_t first = 0) const {
    std::vector<AdapterCall> calls = Calls();
    calls.erase(calls.begin(), calls.begin() + std::min(first, calls.size()));
    for (AdapterCall& call : calls) call.Bytes.clear();
    return calls;
  }
  int WriteCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
  }
  std::size_t CallCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

  LineStatus Open(int deviceIndex, LineHandle* handle) override {
    Record("Open", 0, {static_cast<std::uint32_t>(deviceIndex)});
    if (OpenStatus == LineStatus::Ok) *handle = kHandle;
    return OpenStatus;
  }
  LineStatus Close(LineHandle handle) override { return Record("Close", handle, {}); }
  LineStatus Read(LineHandle handle, void*, std::uint32_t bytesToRead,
                  std::uint32_t* bytesReturned) override {
    // Nothing answers: a time-out.
    *bytesReturned = 0;
    return Record("Read", handle, {bytesToRead});
  }
  LineStatus Write(LineHandle handle, const void* buffer, std::uint32_t bytesToWrite,
                   std::uint32_t* bytesWritten) override {
    if (OnWrite) OnWrite(WriteCount());
    std::lock_guard lock(mutex_);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    calls_.push_back({"Write", handle, {bytesToWrite}, {bytes, bytes + bytesToWrite}});
    const bool fail = FailWritesFrom >= 0 && writes_ >= FailWritesFrom;
    const bool cutShort = ShortWritesFrom >= 0 && writes_ >= ShortWritesFrom;
    ++writes_;
    *bytesWritten = fail ? 0 : bytesToWrite - (cutShort ? 1 : 0);
    return fail ? LineStatus::IoError : Status(handle);
  }
  LineStatus SetDataFormat(LineHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                           std::uint8_t parity) override {
    return Record("SetDataFormat", handle, {wordLength, stopBits, parity});
  }
  LineStatus ClearDtr(LineHandle handle) override { return Record("ClearDtr", handle, {}); }
  LineStatus SetRts(LineHandle handle) override { return Record("SetRts", handle, {}); }
  LineStatus ClearRts(LineHandle handle) override { return Record("ClearRts", handle, {}); }
  LineStatus SetTimeouts(LineHandle handle, std::uint32_t readTimeoutMs,
                         std::uint32_t writeTimeoutMs) override {
    return Record("SetTimeouts", handle, {readTimeoutMs, writeTimeoutMs});
  }
  LineStatus SetBaudDivisor(LineHandle handle, std::uint16_t divisor) override {
    const LineStatus status = Record("SetBaudDivisor", handle, {divisor});
    return divisor == FailDivisor ? LineStatus::IoError : status;
  }

 private:
  static LineStatus Status(LineHandle handle) {
    return handle == kHandle ? LineStatus::Ok : LineStatus::InvalidHandle;
  }
  LineStatus Record(const char* name, LineHandle handle, std::vector<std::uint32_t> args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({name, handle, std::move(args), {}});
    return Status(handle);
  }

  mutable std::mutex mutex_;
  std::vector<AdapterCall> calls_;
  int writes_ = 0;
};

}  // namespace lumora::testing
