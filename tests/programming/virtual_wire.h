/*
 * Builds programming packets in the layout the controller checks and carries them to a
 * VirtualAdapter. MakeImage gives a fixed image for each seed. Transfer cuts it into one packet
 * per page with Packet, which fills in the signature, page number, header fields and page
 * checksum, and seals the header checksum last; the final packet also carries the checksum of the
 * whole image. Wire holds an adapter and one handle: call Open first, then UseUsb or UseStandard,
 * then UsbExchange or StandardFrame for each packet, or Send for a list. FreshDirectory, ReadText
 * and Lines serve the tests that read the adapter's files.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "programming/crc16.h"
#include "programming/virtual/virtual_adapter.h"
#include "programming/wire_format.h"

// Programming packets as the controller expects them, made independently of the sending side,
// and the wire that carries them to a VirtualAdapter as the programming link does.
namespace lumora::testing {

using Slots = std::array<std::uint8_t, 512>;
using Image = std::vector<std::uint8_t>;

// Every packet carries these settings unless a test passes its own; the report test expects
// exactly 5, 19, 16 and 300.
struct Header {
  std::uint8_t SoloProgram = 5;
  std::uint8_t SoloSpeed = 19;
  std::uint8_t TubeCount = 16;
  std::uint16_t Address = 300;
};

// Writes the value high byte first into indexes highSlot-1 and highSlot, so the one-based slot
// numbers in comments map directly: PutWord(s, 27, 0x1234) sets s[26] to 0x12 and s[27] to 0x34.
inline void PutWord(Slots& slots, int highSlot, std::uint16_t value) {
  slots[highSlot - 1] = static_cast<std::uint8_t>(value >> 8);
  slots[highSlot] = static_cast<std::uint8_t>(value & 0xFF);
}

// Header checksum over slots 17..26 into slots 27, 28.
inline void SealHeader(Slots& slots) {
  // Indexes 16 to 25 include the page number and the page checksum, so sealing must come last, and
  // again after any change to them, as the damage tests do.
  PutWord(slots, 27, TransferCrc16(std::span(slots).subspan(16, 10)));
}

// One programming packet as the controller expects it, independent of the sending side.
inline Slots Packet(std::uint8_t pageNumber, std::span<const std::uint8_t> page,
                    const Header& header,
                    std::optional<std::uint16_t> imageChecksum = std::nullopt) {
  Slots slots{};
  std::copy(ProgrammingSignature.begin(), ProgrammingSignature.end(), slots.begin());
  const std::uint8_t high = header.Address >> 8;
  slots[16] = pageNumber;
  slots[17] = header.SoloProgram;
  slots[18] = header.SoloSpeed;
  slots[19] = header.TubeCount;
  // The address high byte is repeated in indexes 20 to 22. For the final packet the image checksum
  // then overwrites 20 and 21, leaving one copy in 22.
  slots[20] = slots[21] = slots[22] = high;
  slots[23] = header.Address & 0xFF;
  if (imageChecksum) PutWord(slots, 21, *imageChecksum);
  // Page data starts at index 28, right after the header checksum.
  std::copy(page.begin(), page.end(), slots.begin() + 28);
  // The page checksum goes into indexes 24 and 25, inside the range the header checksum covers, so
  // it is written before sealing.
  PutWord(slots, 25, TransferCrc16(page));
  SealHeader(slots);
  return slots;
}

inline Image MakeImage(unsigned seed) {
  Image image(kTransferBytes);
  for (std::size_t i = 0; i < image.size(); ++i) {
    // Byte i is (i*131 + (i/256)*7 + seed) mod 256. With seed 1, byte 0 is 1 and byte 256 is 8,
    // and a different seed shifts every byte, so two transfers can be told apart.
    image[i] = static_cast<std::uint8_t>((i * 131 + i / 256 * 7 + seed) & 0xFF);
  }
  return image;
}

inline std::vector<Slots> Transfer(const Image& image, const Header& header = {}) {
  std::vector<Slots> packets;
  for (int p = 0; p < kTransferPackets; ++p) {
    // Page p covers kPageSize bytes from p*kPageSize, so the image has to hold kTransferPackets
    // whole pages.
    const auto page = std::span(image).subspan(static_cast<std::size_t>(p) * kPageSize, kPageSize);
    const bool last = p == kTransferPackets - 1;
    // The last packet takes the final page number and the checksum of the whole image in place of
    // its index.
    packets.push_back(last ? Packet(kFinalPageNumber, page, header, TransferCrc16(image))
                           : Packet(static_cast<std::uint8_t>(p), page, header));
  }
  return packets;
}

// A new empty folder; the test removes it.
inline std::filesystem::path FreshDirectory() {
  std::random_device random;
  std::filesystem::path directory;
  // create_directory returns false when the name already exists, so a clash just draws another
  // number.
  do {
    directory =
        std::filesystem::temp_directory_path() / ("lumora-virtual-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(directory));
  return directory;
}

inline std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps the bytes exactly as written, so logs and image.bin compare exactly.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline drops each newline, and a trailing newline yields no empty last line.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Drives a VirtualAdapter the way the programming link does.
class Wire {
 public:
  explicit Wire(VirtualAdapter& adapter) : adapter_(adapter) {}

  // ASSERT inside a helper returns only from Open, so the calling test goes on after a failed
  // open.
  void Open() { ASSERT_EQ(adapter_.Open(0, &handle_), LineStatus::Ok); }
  void Close() { EXPECT_EQ(adapter_.Close(handle_), LineStatus::Ok); }
  LineHandle Handle() const { return handle_; }

  void UseUsb() {
    adapter_.SetBaudDivisor(handle_, kUsbDivisor);
    adapter_.SetDataFormat(handle_, kEightDataBits, kOneStopBit, kNoParity);
    adapter_.SetTimeouts(handle_, 100, 100);
  }
  void UseStandard() {
    adapter_.SetBaudDivisor(handle_, kDmxDivisor);
    adapter_.SetDataFormat(handle_, kEightDataBits, kTwoStopBits, kNoParity);
    adapter_.SetTimeouts(handle_, 100, 100);
  }

  // One exchange; returns the bytes of the reply.
  std::uint32_t UsbExchange(const Slots& slots) {
    std::array<std::uint8_t, kUsbBlockSize> block{};
    // Byte 1 marks a block the adapter accepts and answers; the slots go in from kUsbSlotBase.
    block[1] = 0x01;
    std::copy(slots.begin(), slots.end(), block.begin() + kUsbSlotBase);
    std::array<std::uint8_t, kReplyBlockSize> reply{};
    std::uint32_t written = 0, read = 0;
    // RTS is raised before the write and cleared after the read, which gives the wire log four
    // lines per exchange.
    adapter_.SetRts(handle_);
    EXPECT_EQ(adapter_.Write(handle_, block.data(), kUsbBlockSize, &written), LineStatus::Ok);
    EXPECT_EQ(adapter_.Read(handle_, reply.data(), kReplyBlockSize, &read), LineStatus::Ok);
    adapter_.ClearRts(handle_);
    return read;
  }

  // Break at breakDivisor, start code and `slots` slot bytes in writes of three.
  void StandardFrame(const Slots& slots, std::size_t slotCount = kStandardFrameSlots,
                     std::uint16_t breakDivisor = kBreakDivisor) {
    const std::uint8_t zero = 0;
    std::uint32_t written = 0;
    // The break is a single zero byte sent at breakDivisor; the rate then returns to the DMX
    // divisor for the start code and the slots.
    adapter_.SetBaudDivisor(handle_, breakDivisor);
    adapter_.Write(handle_, &zero, 1, &written);
    adapter_.SetBaudDivisor(handle_, kDmxDivisor);
    adapter_.ClearRts(handle_);
    adapter_.ClearDtr(handle_);
    adapter_.Write(handle_, &zero, 1, &written);
    // Write results go unchecked here; tests read the outcome from Received(). A slotCount below
    // 512, such as 99, ends the frame early.
    for (std::size_t k = 0; k < slotCount; k += 3) {
      adapter_.Write(handle_, slots.data() + k, 3, &written);
    }
  }

  void Send(bool usb, const std::vector<Slots>& packets) {
    for (const Slots& packet : packets) {
      if (usb) {
        UsbExchange(packet);
      } else {
        StandardFrame(packet);
      }
    }
  }

 private:
  VirtualAdapter& adapter_;
  LineHandle handle_ = 0;
};

}  // namespace lumora::testing
