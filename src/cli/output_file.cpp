/*
 * Helpers that turn output checks into a message on err and an exit code.
 */
#include "cli/output_file.h"

#include <filesystem>

#include "cli/exit_codes.h"

namespace lumora::cli {

bool OutputIsAFile(const std::string& output, std::ostream& err) {
  std::error_code error;
  // A status that cannot be read counts as missing, so the path is allowed.
  const auto status = std::filesystem::status(output, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return true;
  err << output << ": refused: the output is not a regular file\n";
  return false;
}

int Written(bool written, const std::string& output, std::ostream& err) {
  if (written) return kExitSuccess;
  err << output << ": could not be written\n";
  return kExitRefused;
}

int FlushedOut(int exitCode, std::ostream& out, std::ostream& err) {
  // Also fails when an earlier write to out had already failed.
  return out.flush() ? exitCode : Written(false, "standard output", err);
}

}  // namespace lumora::cli
