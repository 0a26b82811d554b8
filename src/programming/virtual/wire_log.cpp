/*
 * Turns each adapter call into one text line, hands it to the run collapser, which gathers output
 * in a pending buffer, and moves that buffer into the rotating file in whole lines. Call writes
 * out once the buffer reaches the gather limit; Flush first ends the current run of repeats.
 * WriteOut rotates whenever the next line will not fit, except into an empty file, where an
 * oversized line is written alone.
 */
#include "programming/virtual/wire_log.h"

namespace lumora {

namespace {

// The D2XX library's names, which wire.log has always shown; its codes have none for the
// others.
std::string_view StatusName(LineStatus status) {
  // Statuses with no D2XX name fall out of the switch to "FT_?".
  switch (status) {
    case LineStatus::Ok:
      return "FT_OK";
    case LineStatus::InvalidHandle:
      return "FT_INVALID_HANDLE";
    case LineStatus::NotFound:
      return "FT_DEVICE_NOT_FOUND";
    case LineStatus::NotOpened:
      return "FT_DEVICE_NOT_OPENED";
    case LineStatus::IoError:
      return "FT_IO_ERROR";
    case LineStatus::AccessDenied:
    case LineStatus::Stalled:
    case LineStatus::DriverMissing:
      break;
  }
  return "FT_?";
}

// The whole lines at the start of text that fit in room bytes.
std::size_t WholeLinesWithin(std::string_view text, std::uint64_t room) {
  // With room 6 and text "abc\ndefg\n", the prefix "abc\nde" ends its last line at index 3, so 4
  // bytes are taken.
  if (text.size() <= room) return text.size();
  const std::size_t lastNewline = text.substr(0, static_cast<std::size_t>(room)).rfind('\n');
  return lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
}

}  // namespace

WireLog::WireLog(const std::filesystem::path& file, std::uint64_t cap) : file_(file, cap) {}

void WireLog::Call(std::string_view name, std::initializer_list<std::uint64_t> arguments,
                   LineStatus status, std::optional<std::uint64_t> result,
                   std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  line_.assign(name);
  line_ += '(';
  bool first = true;
  for (std::uint64_t argument : arguments) {
    if (!first) line_ += ", ";
    line_ += std::to_string(argument);
    first = false;
  }
  line_ += ") = ";
  line_ += StatusName(status);
  if (result) line_ += " -> " + std::to_string(*result);
  if (!bytes.empty()) {
    line_ += ':';
    for (std::uint8_t byte : bytes) {
      // Each byte gives a space and two upper-case hex digits, so 0x5C adds " 5C".
      const char hex[3] = {' ', kDigits[byte >> 4], kDigits[byte & 0x0F]};
      line_.append(hex, 3);
    }
  }
  runs_.Add(line_, pending_);
  if (pending_.size() >= RotatingFile::kGatherLimit) WriteOut();
}

void WireLog::Flush() {
  runs_.End(pending_);
  WriteOut();
}

void WireLog::WriteOut() {
  std::string_view rest(pending_);
  // Once the file fails the loop stops, and the rest of the text is not written.
  while (!rest.empty() && file_.Ok()) {
    std::size_t take = WholeLinesWithin(rest, file_.Room());
    // Nothing fits in a file that already holds data, so the same text is retried in a fresh file.
    if (take == 0 && file_.Size() > 0) {
      file_.Rotate();
      continue;
    }
    if (take == 0) {  // one line longer than the cap gets a file of its own
      const std::size_t newline = rest.find('\n');
      take = newline == std::string_view::npos ? rest.size() : newline + 1;
    }
    file_.Write(rest.substr(0, take));
    rest.remove_prefix(take);
  }
  file_.Flush();
  // Cleared whether or not every line reached the file.
  pending_.clear();
}

}  // namespace lumora
