/*
 * Names, recognises and clears the temporaries that atomic saves write beside their target.
 * TemporaryName joins a hidden prefix from the target's name with a process number and a counter;
 * MakerOf parses such a name back to its process, and RemoveLeftTemporaries deletes those whose
 * process has ended.
 */
#include "files/save_temporary.h"

#include <atomic>
#include <charconv>
#include <string>
#include <string_view>

#include "files/utf8_path.h"

namespace lumora {
namespace {

// Names compared as UTF-8 on every platform.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  // For a target "show.seq" the prefix is ".show.seq.tmp".
  return "." + Utf8Of(target.filename()) + ".tmp";
}

}  // namespace

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned long process) {
  // One counter for all targets and threads, atomic so two saves in one process never draw the
  // same number.
  static std::atomic<unsigned> counter{0};
  const std::string hidden =
      TemporaryPrefix(target) + std::to_string(process) + '_' + std::to_string(counter++);
  return FolderOf(target) / PathFromUtf8(hidden);
}

unsigned long MakerOf(const std::filesystem::path& entry, const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const std::string whole = Utf8Of(entry.filename());
  std::string_view name = whole;
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  unsigned long process = 0;
  unsigned number = 0;
  const char* end = name.data() + name.size();
  const auto [underscore, processError] = std::from_chars(name.data(), end, process);
  // ".a.tmp12_3" gives 12; ".a.tmp12x" or ".a.tmp12" gives 0.
  if (processError != std::errc() || underscore == end || *underscore != '_') return 0;
  const auto [rest, numberError] = std::from_chars(underscore + 1, end, number);
  return numberError == std::errc() && rest == end ? process : 0;
}

void RemoveLeftTemporaries(const std::filesystem::path& target) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(FolderOf(target), error), end;
       !error && entry != end; entry.increment(error)) {
    const unsigned long maker = MakerOf(entry->path(), target);
    // Skips names that are no temporary, this process's own, whose saves may be under way, and
    // those of a process still running.
    if (maker == 0 || maker == ThisProcess() || !ProcessGone(maker)) continue;
    // A folder of such a name is no save's temporary.
    std::error_code removal;
    if (!std::filesystem::is_directory(entry->symlink_status(removal))) {
      std::filesystem::remove(entry->path(), removal);
    }
  }
}

}  // namespace lumora
