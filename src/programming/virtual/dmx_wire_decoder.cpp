/*
 * Turns each adapter write, with the line format in force, into what a receiver would make of it,
 * and passes the result to the sink. A three-state machine does the work: a break leads to
 * AfterBreak, a DMX-rate write starting with code 0 opens a frame, later DMX-rate writes add
 * slots, and EndFrame hands the gathered slots over. Any other write, and EndOfLine, first ends a
 * frame under way, so the frame is reported before whatever cut it off.
 */
#include "programming/virtual/dmx_wire_decoder.h"

#include "programming/adapters/programmer_line.h"

namespace lumora {

namespace {

bool IsEightBitsNoParity(const SerialFormat& format) {
  return format.WordLength == kEightDataBits && format.Parity == kNoParity;
}

// A break is exactly one zero byte at the break divisor; a longer write at that divisor ends up as
// a stray write.
bool IsBreak(std::span<const std::uint8_t> bytes, const SerialFormat& format) {
  return bytes.size() == 1 && bytes[0] == 0 && format.Divisor == kBreakDivisor &&
         IsEightBitsNoParity(format);
}

bool IsDmxLine(const SerialFormat& format) {
  return format.Divisor == kDmxDivisor && format.StopBits == kTwoStopBits &&
         IsEightBitsNoParity(format);
}

bool IsUsbBlock(std::span<const std::uint8_t> bytes, const SerialFormat& format) {
  return bytes.size() == kUsbBlockSize && bytes[1] == kUsbBlockMarker &&
         format.Divisor == kUsbDivisor && format.StopBits == kOneStopBit &&
         IsEightBitsNoParity(format);
}

}  // namespace

void DmxWireDecoder::Write(std::span<const std::uint8_t> bytes, const SerialFormat& format) {
  if (bytes.empty()) return;
  if (IsBreak(bytes, format)) {
    EndFrame();
    state_ = State::AfterBreak;
    return;
  }
  if (IsDmxLine(format) && state_ == State::AfterBreak) {
    // Only start code 0 carries dimmer slots; a receiver skips any other frame.
    if (bytes[0] != 0) {
      state_ = State::Idle;
      sink_.OnStrayWrite(bytes);
      return;
    }
    state_ = State::InFrame;
    slotCount_ = 0;
    // The start code is not a slot, so the slots begin at the write's second byte.
    TakeSlots(bytes.subspan(1));
    return;
  }
  if (IsDmxLine(format) && state_ == State::InFrame) {
    TakeSlots(bytes);
    return;
  }
  // Anything else interrupts a frame under way.
  EndFrame();
  state_ = State::Idle;
  if (IsUsbBlock(bytes, format)) {
    sink_.OnFrame(FrameKind::UsbBlock, bytes.subspan(kUsbSlotBase));
  } else {
    sink_.OnStrayWrite(bytes);
  }
}

void DmxWireDecoder::EndOfLine() {
  EndFrame();
  state_ = State::Idle;
}

void DmxWireDecoder::TakeSlots(std::span<const std::uint8_t> bytes) {
  // Example: with room for 7 slots and a 10-byte write, 7 are kept, the full frame goes to the
  // sink, and the last 3 follow as a stray write.
  const std::size_t room = kStandardFrameSlots - slotCount_;
  const std::size_t taken = bytes.size() < room ? bytes.size() : room;
  for (std::size_t i = 0; i < taken; ++i) slots_[slotCount_ + i] = bytes[i];
  slotCount_ += taken;
  if (slotCount_ < kStandardFrameSlots) return;
  EndFrame();
  state_ = State::Idle;
  if (taken < bytes.size()) sink_.OnStrayWrite(bytes.subspan(taken));
}

void DmxWireDecoder::EndFrame() {
  // Only InFrame has slots to hand over, so a break after a break, or an end while Idle, reports
  // nothing.
  if (state_ == State::InFrame) {
    sink_.OnFrame(FrameKind::StandardFrame, std::span(slots_).first(slotCount_));
  }
  state_ = State::Idle;
  slotCount_ = 0;
}

}  // namespace lumora
