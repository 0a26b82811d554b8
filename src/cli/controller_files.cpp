/*
 * Carries out the image, listing and export commands without a screen. Each one opens the project
 * in a HeadlessWindow, lets the window build or write as it would, and reports the outcome through
 * Written. When the window refuses a project, a table or a sequence, that file is read again with
 * its own reader only to explain why on err. The image is written as the bytes SentImage gives,
 * raw or as a hex dump, with SaveFileAtomically. Each command checks its output path with
 * OutputIsAFile before doing any work.
 */
#include "cli/controller_files.h"

#include <cstdio>
#include <memory>

#include "cli/exit_codes.h"
#include "cli/headless_window.h"
#include "cli/output_file.h"
#include "cli/refusal_reason.h"
#include "files/atomic_save.h"
#include "files/project_file.h"
#include "files/sequence_file.h"
#include "files/table_file.h"
#include "main_window/controller_image.h"

namespace lumora::cli {

namespace {

// Why the window refused the file it was given: the reader tells, read once more, only on
// this road.
template <typename Data, typename Reader>
void ExplainRefusal(const std::string& kind, const std::string& path, Reader read,
                    std::ostream& err) {
  auto data = std::make_unique<Data>();
  const ReadResult result = read(path, *data);
  // If the second read succeeds, the window refused the file for a reason the reader does not see,
  // so "was not taken" is printed instead of a reader verdict.
  err << path << ": refused: the " << kind << " "
      << (result == ReadResult::Ok ? std::string_view("was not taken") : RefusalReason(result))
      << "\n";
}

bool OpenProject(HeadlessWindow& window, const std::string& path, std::ostream& err) {
  if (window.OpenProject(path)) return true;
  ExplainRefusal<ProjectFileData>("project file", path, ReadProjectFile, err);
  return false;
}

}  // namespace

std::string SentImageBytes(const ControllerImageArray& image) {
  const SentImageArray sent = SentImage(image);
  return std::string(sent.begin(), sent.end());
}

std::string HexDump(std::string_view bytes) {
  std::string dump;
  // A full line is 9 characters of offset, 16 bytes of 3 characters each and a newline, 58 in all.
  // The extra 58 covers a short last line, so 20 bytes reserve 116 characters and use 80.
  dump.reserve(bytes.size() / 16 * 58 + 58);
  char field[24];
  // Each line starts with the hex offset of its first byte, and the last line may hold fewer than
  // 16 bytes. Empty input gives an empty dump.
  for (std::size_t line = 0; line < bytes.size(); line += 16) {
    std::snprintf(field, sizeof field, "%08zx ", line);
    dump += field;
    for (std::size_t i = line; i < line + 16 && i < bytes.size(); ++i) {
      // The cast to unsigned char makes a byte such as 0xff print as "ff" rather than as a
      // sign-extended value.
      std::snprintf(field, sizeof field, " %02x", static_cast<unsigned char>(bytes[i]));
      dump += field;
    }
    dump += '\n';
  }
  return dump;
}

std::optional<ControllerImageArray> BuildImage(const std::string& project,
                                               const std::string& tableFile, std::ostream& err) {
  auto window = std::make_unique<HeadlessWindow>();
  if (!OpenProject(*window, project, err)) return std::nullopt;
  // The table is only built once the project has opened, and a refusal here is explained from the
  // table file's reader.
  if (!window->BuildControllerImage(tableFile)) {
    ExplainRefusal<TableFileArray>("table file", tableFile, ReadTableFile, err);
    return std::nullopt;
  }
  // The image is taken into the optional by value before the window is destroyed at return.
  return window->Model().Output().Image();
}

int WriteImage(const std::string& project, const std::string& tableFile, const std::string& output,
               bool hex, std::ostream& out, std::ostream& err) {
  // An empty output is accepted only for a hex dump to stdout, because the command line has
  // already refused a run without either -o or --hex.
  if (!output.empty() && !OutputIsAFile(output, err)) return kExitRefused;
  const auto image = BuildImage(project, tableFile, err);
  if (!image) return kExitRefused;
  const std::string bytes = SentImageBytes(*image);
  // Raw bytes always go to a file, because the command line requires -o when --hex is absent.
  if (!hex) return Written(SaveFileAtomically(output, bytes), output, err);
  const std::string dump = HexDump(bytes);
  if (output.empty()) {
    out << dump;
    return FlushedOut(kExitSuccess, out, err);
  }
  return Written(SaveFileAtomically(output, dump), output, err);
}

int WriteListing(const std::string& project, const std::string& output, std::ostream& err) {
  if (!OutputIsAFile(output, err)) return kExitRefused;
  auto window = std::make_unique<HeadlessWindow>();
  // The listing is written by the window's own full-listing save, not by SaveFileAtomically here.
  if (!OpenProject(*window, project, err)) return kExitRefused;
  return Written(window->SaveFullListing(output), output, err);
}

int WriteExport(const std::string& sequence, const std::string& project, const std::string& output,
                std::ostream& err) {
  if (!OutputIsAFile(output, err)) return kExitRefused;
  auto window = std::make_unique<HeadlessWindow>();
  if (!OpenProject(*window, project, err)) return kExitRefused;
  // The sequence is opened into a window that already holds the project, so the export is built
  // from both.
  if (!window->OpenSequence(sequence)) {
    ExplainRefusal<SequenceFileData>("sequence file", sequence, ReadSequenceFile, err);
    return kExitRefused;
  }
  return Written(window->ExportSequence(output), output, err);
}

}  // namespace lumora::cli
