#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lumora {

// The files by which a person plays faults on the virtual line, in its folder: "unplug", the
// device away while it is there; "stall", the line taking only as many more bytes as the
// number in it (none without a number) while it is there. Without a folder, no faults.
class FaultFiles {
 public:
  FaultFiles() = default;
  explicit FaultFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Whether the unplug file is there now.
  bool Unplugged() const;
  // Looks at the stall file: a number found counts the bytes from now, and from the moment it
  // changes while the file stays.
  void LookAtStall();
  // How many of count bytes the line takes now: all of them unless it is stalled.
  std::uint32_t Take(std::uint32_t count);

 private:
  // Whether the folder, when there is one, holds a file (or anything else) of that name.
  bool Has(const char* file) const;

  std::filesystem::path directory_;
  // The stall file's number while the file is there, and the bytes taken since it was found.
  std::optional<std::uint64_t> stallLimit_;
  std::uint64_t stallTaken_ = 0;
};

}  // namespace lumora
