#pragma once

#include <filesystem>

namespace lumora {

// The folder that holds target's name.
std::filesystem::path FolderOf(const std::filesystem::path& target);

// A name beside target for a temporary of its save by process, ".NAME.tmpPROCESS_N", that no
// other save of this process uses at the same time.
std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned long process);

// The process that named entry as a temporary of a save of target, or 0 when entry is no such
// temporary.
unsigned long MakerOf(const std::filesystem::path& entry, const std::filesystem::path& target);

// Removes the temporaries of saves of target whose process is gone: a save killed between
// making its temporary and replacing the target leaves it beside the untouched target, and
// nothing will use it.
void RemoveLeftTemporaries(const std::filesystem::path& target);

// One platform's each: the number of this process, as its temporaries' names carry it, and
// whether the process of a number has ended.
unsigned long ThisProcess();
bool ProcessGone(unsigned long process);

}  // namespace lumora
