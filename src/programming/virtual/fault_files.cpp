#include "programming/virtual/fault_files.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

#include "files/input_file.h"
#include "files/utf8_path.h"

namespace lumora {

namespace {

constexpr const char* kUnplugFile = "unplug";
constexpr const char* kStallFile = "stall";

// The number at the start of the stall file; 0 for none, or for a stall file that is no
// regular file (a pipe would hold the line up), which is opened as every reader opens one.
std::uint64_t StallLimit(const std::filesystem::path& path) {
  InputFile file(Utf8Of(path));
  char text[32] = {};
  const long got = file.Read(text, sizeof text - 1);
  std::string_view number(text, got > 0 ? static_cast<std::size_t>(got) : 0);
  number.remove_prefix(std::min(number.find_first_not_of(" \t\r\n"), number.size()));
  std::uint64_t limit = 0;
  std::from_chars(number.data(), number.data() + number.size(), limit);
  return limit;
}

}  // namespace

bool FaultFiles::Unplugged() const {
  return Has(kUnplugFile);
}

void FaultFiles::LookAtStall() {
  if (directory_.empty()) return;
  if (!Has(kStallFile)) {
    stallLimit_.reset();
    return;
  }
  if (!stallLimit_) stallTaken_ = 0;
  stallLimit_ = StallLimit(directory_ / kStallFile);
}

std::uint32_t FaultFiles::Take(std::uint32_t count) {
  if (!stallLimit_) return count;
  const std::uint64_t room = *stallLimit_ - std::min(stallTaken_, *stallLimit_);
  const auto taken = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, room));
  stallTaken_ += taken;
  return taken;
}

bool FaultFiles::Has(const char* file) const {
  std::error_code error;
  return !directory_.empty() &&
         std::filesystem::exists(std::filesystem::symlink_status(directory_ / file, error));
}

}  // namespace lumora
