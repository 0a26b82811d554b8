/*
 * Drives the programmer through a ProgrammerLine: one handle from open to close, a Configure call
 * that picks the programmer kind and its line settings, and SendPacket that lays out the slots and
 * sends them as that kind needs. The USB programmer gets one fixed-size block under raised RTS,
 * then one reply read. The standard one gets a zero byte at the break divisor, then the start byte
 * and the slots in fixed-size writes at the DMX divisor. Every write goes through Write, which
 * turns a short write into Stalled.
 */
#include "programming/programming_link.h"

#include <algorithm>

namespace lumora {

LineStatus ProgrammingLink::OpenProgrammer() {
  LineHandle opened = 0;
  const LineStatus status = adapter_.Open(0, &opened);
  // After a failed open handle_ is 0, which IsOpen reads as closed.
  handle_ = status == LineStatus::Ok ? opened : 0;
  kind_ = ProgrammerKind::UsbProgrammer;
  adapter_.ClearRts(handle_);
  adapter_.ClearDtr(handle_);
  return status;
}

void ProgrammingLink::CloseProgrammer() {
  if (handle_ == 0) return;
  adapter_.Close(handle_);
  handle_ = 0;
}

void ProgrammingLink::SetLine(std::uint16_t divisor, std::uint8_t stopBits) {
  adapter_.SetBaudDivisor(handle_, divisor);
  adapter_.SetDataFormat(handle_, kEightDataBits, stopBits, kNoParity);
  adapter_.SetTimeouts(handle_, kLineTimeoutMs, kLineTimeoutMs);
}

void ProgrammingLink::ConfigureUsbProgrammer(bool readReply) {
  kind_ = ProgrammerKind::UsbProgrammer;
  LayOut({});
  SetLine(kUsbDivisor, kOneStopBit);
  // The empty block was laid out for the USB kind, marker byte included, before the line was
  // switched to the USB rate.
  const LineStatus status = Write(transmitBuffer_.data(), kUsbBlockSize);
  if (readReply && status == LineStatus::Ok) {
    adapter_.Read(handle_, replyBlock_.data(), kReplyBlockSize, &bytesRead_);
  }
}

void ProgrammingLink::ConfigureStandardProgrammer() {
  kind_ = ProgrammerKind::StandardProgrammer;
  SetLine(kDmxDivisor, kTwoStopBits);
}

LineStatus ProgrammingLink::SendIdleBlock() {
  LayOut({});
  return UsbExchange();
}

LineStatus ProgrammingLink::SendPacket(std::span<const std::uint8_t> slots) {
  LayOut(slots);
  return kind_ == ProgrammerKind::UsbProgrammer ? UsbExchange() : SendStandardFrame();
}

// Nothing a block or frame before left in the buffer reaches the next: the USB programmer's
// header bytes above all.
void ProgrammingLink::LayOut(std::span<const std::uint8_t> slots) {
  transmitBuffer_.fill(0);
  const bool usb = kind_ == ProgrammerKind::UsbProgrammer;
  if (usb) transmitBuffer_[1] = kUsbBlockMarker;
  // A span longer than the room is cut to it, so copy_n never runs past the buffer.
  const std::size_t room = usb ? kUsbBlockSlots : kStandardFrameSlots;
  std::copy_n(slots.begin(), std::min(slots.size(), room),
              transmitBuffer_.begin() + (usb ? kUsbSlotBase : kStandardSlotBase));
}

LineStatus ProgrammingLink::UsbExchange() {
  // RTS is raised for the block and its reply and lowered again whatever the write returned.
  adapter_.SetRts(handle_);
  const LineStatus status = Write(transmitBuffer_.data(), kUsbBlockSize);
  if (status == LineStatus::Ok)
    adapter_.Read(handle_, replyBlock_.data(), kReplyBlockSize, &bytesRead_);
  adapter_.ClearRts(handle_);
  return status;
}

LineStatus ProgrammingLink::SendStandardFrame() {
  // A device lost during the break may show first in a divisor call: an adapter that
  // gathers writes hands the break byte over at the rate change after it.
  if (const LineStatus status = adapter_.SetBaudDivisor(handle_, kBreakDivisor);
      status != LineStatus::Ok) {
    return status;
  }
  // The zero byte at the break divisor is the break itself; the same byte at the DMX divisor below
  // is the start code.
  if (const LineStatus status = Write(&breakByte_, 1); status != LineStatus::Ok) return status;
  if (const LineStatus status = adapter_.SetBaudDivisor(handle_, kDmxDivisor);
      status != LineStatus::Ok) {
    return status;
  }
  adapter_.ClearRts(handle_);
  adapter_.ClearDtr(handle_);
  if (const LineStatus status = Write(&breakByte_, 1); status != LineStatus::Ok) return status;
  // Slots go out in chunks of kStandardSlotWriteSize from kStandardSlotBase, stopping at the first
  // chunk that fails.
  for (int first = kStandardSlotBase; first < kStandardSlotBase + kStandardFrameSlots;
       first += kStandardSlotWriteSize) {
    if (const LineStatus status = Write(transmitBuffer_.data() + first, kStandardSlotWriteSize);
        status != LineStatus::Ok) {
      return status;
    }
  }
  return LineStatus::Ok;
}

LineStatus ProgrammingLink::Write(const void* data, std::uint32_t size) {
  bytesWritten_ = 0;
  const LineStatus status = adapter_.Write(handle_, data, size, &bytesWritten_);
  // Ok with fewer bytes moved becomes Stalled: 513 asked and 200 moved gives Stalled; other
  // statuses pass through unchanged.
  return status == LineStatus::Ok && bytesWritten_ < size ? LineStatus::Stalled : status;
}

}  // namespace lumora
