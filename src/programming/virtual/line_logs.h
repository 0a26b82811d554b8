#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "programming/adapters/programmer_line.h"
#include "programming/virtual/line_recording.h"
#include "programming/virtual/wire_log.h"

namespace lumora {

// The two logs of the virtual line in its folder: wire.log, every call (see WireLog), and
// line.vcd, the transmit line drawn from the writes (see LineRecording).
class LineLogs {
 public:
  LineLogs(const std::filesystem::path& directory, std::uint64_t wireLogCap)
      : wire_(directory / "wire.log", wireLogCap), line_(directory / "line.vcd") {}

  // False once either file could not be written.
  bool Ok() const { return wire_.Ok() && line_.Ok(); }
  // Logs a call and draws on the line the bytes it sent, if any, in the format in force.
  void Call(std::string_view name, std::initializer_list<std::uint64_t> arguments,
            LineStatus status, std::optional<std::uint64_t> result,
            std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> sent,
            const SerialFormat& format) {
    wire_.Call(name, arguments, status, result, bytes);
    line_.Call(sent, format);
  }
  void Flush() {
    wire_.Flush();
    line_.Flush();
  }

 private:
  WireLog wire_;
  LineRecording line_;
};

}  // namespace lumora
