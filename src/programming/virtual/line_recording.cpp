/*
 * Draws the adapter's transmit line as a VCD trace from the bytes each call sent. A running clock
 * in eighths, the unit of BitEighths and kCallGap, is rounded by Step to the file's time steps.
 * Each byte is laid out as start bit, data bits, optional parity and stop bits; Hold advances the
 * clock and Stamp writes a time-and-level entry only when the level changes. Entries gather in
 * memory and go out past the gather limit, on Flush, or before the file rotates.
 */
#include "programming/virtual/line_recording.h"

#include <bit>

#include "programming/adapters/programmer_line.h"

namespace lumora {

namespace {

std::uint64_t Step(std::uint64_t eighths) {
  constexpr std::uint64_t kNumerator = LineRecording::kStepsPerSecond / 2'000'000;  // 5
  constexpr std::uint64_t kDenominator = kChipEighthsPerSecond / 2'000'000;         // 12
  // The assert proves the reduced ratio equals the full one, so dividing both rates by the same
  // figure loses nothing.
  static_assert(kNumerator * kChipEighthsPerSecond ==
                kDenominator * LineRecording::kStepsPerSecond);
  // Rounds to the nearest step: 12 eighths give (12*5 + 6) / 12 = 5 steps, and 1 eighth gives (5 +
  // 6) / 12 = 0.
  return (eighths * kNumerator + kDenominator / 2) / kDenominator;
}

}  // namespace

LineRecording::LineRecording(const std::filesystem::path& file, std::uint64_t cap)
    : file_(file, cap) {
  StartFile();
  // The header goes out at once, so the file holds it even before any call.
  WriteOut();
}

void LineRecording::Call(std::span<const std::uint8_t> sent, const SerialFormat& format) {
  now_ += kCallGap;
  for (std::uint8_t byte : sent) SendByte(byte, format);
  if (pending_.size() >= RotatingFile::kGatherLimit) WriteOut();
}

void LineRecording::Flush() {
  // A final stamp without a level shows how far the clock has run; it is skipped when that step is
  // already stamped.
  if (Step(now_) > lastStep_) Stamp(std::nullopt);
  WriteOut();
}

// Word lengths other than 7 are drawn as 8 bits, stop-bit codes other than 1 and 2 as one.
void LineRecording::SendByte(std::uint8_t byte, const SerialFormat& format) {
  const std::uint64_t bit = BitEighths(format.Divisor);
  const int dataBits = format.WordLength == 7 ? 7 : 8;
  // Start bit low, then the data bits least significant first.
  Hold(false, bit);
  for (int i = 0; i < dataBits; ++i) Hold(((byte >> i) & 1) != 0, bit);
  // Odd parity sends 1 when the data bits hold an even count of ones; even parity sends the
  // opposite.
  const bool odd = std::popcount(static_cast<unsigned>(byte & ((1u << dataBits) - 1))) % 2 == 1;
  switch (format.Parity) {
    case kOddParity:
      Hold(!odd, bit);
      break;
    case kEvenParity:
      Hold(odd, bit);
      break;
    case kMarkParity:
    case kSpaceParity:
      Hold(format.Parity == kMarkParity, bit);
      break;
    default:
      break;
  }
  // Example: with a bit of 96 eighths, one and a half stop bits hold the line high for 144.
  const std::uint64_t stop = format.StopBits == kTwoStopBits           ? 2 * bit
                             : format.StopBits == kOneAndAHalfStopBits ? bit * 3 / 2
                                                                       : bit;
  Hold(true, stop);
}

void LineRecording::Hold(bool level, std::uint64_t eighths) {
  if (level != level_) Stamp(level);
  now_ += eighths;
}

void LineRecording::Stamp(std::optional<bool> level) {
  const std::uint64_t step = Step(now_);
  std::string entry = '#' + std::to_string(step) + '\n';
  if (level) entry += *level ? "1!\n" : "0!\n";
  // Rotation waits for a stamp after the header, so a fresh file always takes its first entry
  // instead of rotating again at once.
  if (stampedSinceHeader_ && pending_.size() + entry.size() > file_.Room()) {
    WriteOut();
    file_.Rotate();
    StartFile();
  }
  pending_ += entry;
  stampedSinceHeader_ = true;
  lastStep_ = step;
  if (level) level_ = *level;
}

// The header, and the line's level since the last time stamp.
void LineRecording::StartFile() {
  // The dump starts at the last stamped step and level, so a file begun by rotation resumes where
  // the previous one stopped.
  pending_ +=
      "$version Lumora virtual programming adapter $end\n"
      "$comment The adapter's transmit line; each call takes 50 us besides its bits $end\n"
      "$timescale 100 ns $end\n"
      "$scope module adapter $end\n"
      "$var wire 1 ! tx $end\n"
      "$upscope $end\n"
      "$enddefinitions $end\n"
      "#" +
      std::to_string(lastStep_) + "\n$dumpvars\n" + (level_ ? "1!" : "0!") + "\n$end\n";
  stampedSinceHeader_ = false;
}

void LineRecording::WriteOut() {
  file_.Write(pending_);
  file_.Flush();
  pending_.clear();
}

}  // namespace lumora
