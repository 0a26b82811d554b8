/*
 * Checks each file named on the check command with the application's own readers, picking the
 * reader by the file's extension, and prints a short summary of every file that reads to out.
 * Project files also get a line per program that holds scenes and one per automatic program. An
 * unknown extension or a file the reader refuses is reported on err and sets the refused exit
 * code, but checking carries on with the next path. Automatic values outside the spinner ranges
 * only warn. The final code passes through FlushedOut together with both streams.
 */
#include "cli/check_command.h"

#include <filesystem>
#include <memory>

#include "cli/exit_codes.h"
#include "cli/output_file.h"
#include "cli/refusal_reason.h"
#include "files/project_file.h"
#include "files/sequence_file.h"
#include "files/table_file.h"
#include "main_window/auto_programs.h"
#include "main_window/effect_steps.h"
#include "main_window/program_memory.h"

namespace lumora::cli {

namespace {

// A mode that IsEffectMode rejects is printed with its number, so a stored 7 that is not a mode
// shows as "unknown mode 7" and the summary line is still written.
std::string ModeName(int mode) {
  if (!IsEffectMode(mode)) return "unknown mode " + std::to_string(mode);
  return std::string(EffectModeName(mode));
}

ReadResult CheckSequence(const std::string& path, std::ostream& out) {
  auto file = std::make_unique<SequenceFileData>();
  const ReadResult result = ReadSequenceFile(path, *file);
  // Only a successful read prints a summary. A failure is returned so that CheckFiles can report
  // it, which keeps partly read data from being shown.
  if (result == ReadResult::Ok) {
    out << path << ": sequence, " << file->SceneCount << " scenes, mode "
        << ModeName(file->EffectMode) << "\n";
  }
  return result;
}

// Values the window's spinners cannot take: a designer sees why the preview plays such a
// chain oddly. They are kept and sent as stored, so they only warn.
void WarnOfAutoValues(const std::string& path, int k, const std::int32_t (&values)[3],
                      std::ostream& err) {
  // kValues and kNames run in parallel: index i names the range that values[i] is checked against,
  // and the caller fills values in the same start, end, loop order.
  constexpr AutoValue kValues[] = {AutoValue::Start, AutoValue::End, AutoValue::Loop};
  constexpr const char* kNames[] = {"start", "end", "loops"};
  for (int i = 0; i < 3; ++i) {
    const AutoValueRange range = RangeOf(kValues[i]);
    // The bounds are inclusive. Each value outside them gives its own line, so one automatic
    // program can give up to three warnings.
    if (values[i] >= range.Min && values[i] <= range.Max) continue;
    err << path << ": warning: automatic " << k << ": " << kNames[i] << " " << values[i]
        << " lies outside what the window's spinners allow (" << range.Min << ".." << range.Max
        << ")\n";
  }
}

ReadResult CheckProject(const std::string& path, std::ostream& out, std::ostream& err) {
  auto file = std::make_unique<ProjectFileData>();
  const ReadResult result = ReadProjectFile(path, *file);
  // A refused project returns before anything is printed, which leaves the message to CheckFiles.
  if (result != ReadResult::Ok) return result;
  ProgramMemory memory;
  memory.Replace(file->ProgramTable, file->ProgramStore);
  int programs = 0;
  // Programs are numbered from 1 to kPrograms inclusive. A program counts once if it has at least
  // one scene, so scenes in programs 1 and 4 give "2 programs" however many scenes each holds.
  for (int k = 1; k <= kPrograms; ++k) programs += memory.SceneCountOf(k) > 0 ? 1 : 0;
  out << path << ": project, " << programs << " programs, " << memory.UsedScenes() << " of "
      << StoreCapacity << " scenes used\n";
  for (int k = 1; k <= kPrograms; ++k) {
    if (memory.SceneCountOf(k) == 0) continue;
    out << "  program " << k << ": " << memory.SceneCountOf(k) << " scenes, mode "
        << ModeName(memory.EffectModeOf(k)) << "\n";
  }
  // Every automatic program is listed, used or not. PlacesOfAuto maps its 1-based number to the
  // three AutoValues slots that hold its start, end and loop count.
  for (int k = 1; k <= kAutoPrograms; ++k) {
    const AutoPlaces places = PlacesOfAuto(k);
    const std::int32_t values[] = {file->AutoValues[places.Start], file->AutoValues[places.End],
                                   file->AutoValues[places.Loop]};
    out << "  automatic " << k << ": programs " << values[0] << ".." << values[1] << ", each "
        << values[2] << " times\n";
    // Warnings go to err and leave result alone, so a project with odd automatic values still
    // exits with success.
    WarnOfAutoValues(path, k, values, err);
  }
  return result;
}

ReadResult CheckTable(const std::string& path, std::ostream& out) {
  TableFileArray table;
  const ReadResult result = ReadTableFile(path, table);
  if (result == ReadResult::Ok) out << path << ": table OK\n";
  return result;
}

}  // namespace

int CheckFiles(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  int exitCode = kExitSuccess;
  for (const std::string& path : paths) {
    // The extension is compared as it stands, dot and case included, so "show.SQX" is refused as
    // unknown.
    const std::string extension = std::filesystem::path(path).extension().string();
    ReadResult result;
    if (extension == ".sqx") {
      result = CheckSequence(path, out);
    } else if (extension == ".prj") {
      result = CheckProject(path, out, err);
    } else if (extension == ".tab") {
      result = CheckTable(path, out);
    } else {
      err << path << ": refused: not a sequence (.sqx), project (.prj) or table file (.tab)\n";
      exitCode = kExitRefused;
      // The continue skips the shared refusal report below, where result would be read although it
      // was never set.
      continue;
    }
    if (result != ReadResult::Ok) {
      err << path << ": refused: the file " << RefusalReason(result) << "\n";
      // exitCode only ever moves from success to refused, so a later good file cannot hide an
      // earlier refusal.
      exitCode = kExitRefused;
    }
  }
  return FlushedOut(exitCode, out, err);
}

}  // namespace lumora::cli
