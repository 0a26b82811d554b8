#pragma once

#include <filesystem>

#include "common/ui_language.h"
#include "programming/virtual/packet_receiver.h"

namespace lumora {

// What the virtual controller received, in its folder: report.txt, the receiver's report in
// the report's language, and image.bin, the image as received.
class ReportFiles {
 public:
  ReportFiles(std::filesystem::path directory, UiLanguage language)
      : directory_(std::move(directory)), language_(language) {}

  // Rewrites both files; false when either could not be written.
  bool Save(const ReceivedTransfer& received) const;

 private:
  std::filesystem::path directory_;
  UiLanguage language_;
};

}  // namespace lumora
