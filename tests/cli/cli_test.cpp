/*
 * Runs lumora-cli as a child process against fixture files made by the application's own writers,
 * and checks its exit code, its standard output and standard error, and the files it writes
 * against what the main window's model writes for the same input. SetUp writes the sequence,
 * project and table files; Start spawns the program in that folder with a filtered environment and
 * sends its output to files there, and Wait reaps it, reads those files back and removes them, so
 * each run starts with no output. ExpectCases drives tables of Case rows through a runner in
 * order. ProgramTest points the program subcommand at a virtual controller folder whose report,
 * image and log it reads back.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/gif/gif_commands.h"
#include "cli/gif/gif_file.h"
#include "files/project_file.h"
#include "files/sequence_file.h"
#include "files/table_file.h"
#include "main_window/controller_image.h"
#include "main_window/fake_main_window_view.h"
#include "main_window/main_window_model.h"
#include "main_window/tube_layout.h"
#include "support/beside_program.h"
#include "support/fake_dialogs.h"
#include "support/pty_pair.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

// Declared here because Start copies every variable in it, apart from the locale ones, into the
// child's environment.
extern char** environ;

namespace lumora::testing {
namespace {

// exitCode stays -1 unless Wait saw a normal exit, so a child that could not be spawned, or that
// ended by a signal without exiting itself, shows as -1.
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Filled from wait4's ru_maxrss for that child alone; HostileGifsAreRefusedOrReadInLittleMemory
  // compares it with 200 * 1024, so it is read as kilobytes.
  long maxRssKb = 0;  // the most memory the run held
};

// The whole file as bytes; a missing file gives an empty string, because the failed stream's
// iterators meet at once.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture files, made with the application's writers, and a way to run lumora-cli in
// their folder.
class CliTest : public ::testing::Test {
 protected:
  // Three scenes of cells, so song.sqx gets all three and wave.sqx is saved from the same vector
  // with a count of 2. For i = 1 the colour is 0x010203 + 0x50 = 0x010253, so the cells carry far
  // more than the palette's colours.
  void SetUp() override {
    for (int i = 0; i < 3 * kCellsPerScene; ++i) {
      // Every colour of 24 bits is kept, not only the palette's.
      sequence.push_back(static_cast<CellColour>((i * 0x010203 + 0x50) & 0xFFFFFF));
    }
    ASSERT_TRUE(SaveSequenceFile(File("song.sqx"), 3, EffectNormal, sequence));
    ASSERT_TRUE(SaveSequenceFile(File("wave.sqx"), 2, EffectWave2, sequence));
    project = std::make_unique<ProjectFileData>();
    // ProgramTable holds pairs: index 2k is program k + 1's scene count and 2k + 1 its effect.
    // Indices 0, 1 and 4, 5 fill programs 1 and 3 and leave program 2 empty, which check reports
    // as "2 programs, 5 of 880 scenes used".
    project->ProgramTable[0] = 3;  // program 1: 3 scenes, "fala1"
    project->ProgramTable[1] = EffectWave1;
    project->ProgramTable[4] = 2;  // program 3: 2 scenes, normal
    project->ProgramTable[5] = EffectNormal;
    // Exactly the 3 + 2 scenes the two programs use; the i / 128 term shifts the palette index by
    // one more each scene, so neighbouring scenes do not repeat the same pattern.
    for (int i = 0; i < 5 * kCellsPerScene; ++i) {
      project->ProgramStore[i] = kPalette[(i * 7 + i / 128) % kPalette.size()];
    }
    // Each automatic program runs programs 1 to 3, looping k + 2 times: automatic 1 loops 2 times
    // and automatic 7 loops 8, as the check rows expect.
    for (int k = 0; k < kAutoPrograms; ++k) {
      autoTable[3 * k] = 1;
      autoTable[3 * k + 1] = 3;
      autoTable[3 * k + 2] = k + 2;
    }
    ASSERT_TRUE(
        SaveProjectFile(File("show.prj"), project->ProgramTable, project->ProgramStore, autoTable));
    // table keeps the values for ExpectedImage while text holds them space-separated for str.tab;
    // for i = 0 the value is 11 and for i = 1 it is 48.
    std::string text;
    for (int i = 0; i < kTableFileValues; ++i) {
      table[i] = (i * 37 + 11) % 256;
      text += std::to_string(table[i]) + " ";
    }
    Write("str.tab", text);
    // Both bad files end differently from a valid file: bad.sqx with a word where a number
    // belongs, bad.prj after two numbers. Check, image, listing, render and export all expect them
    // refused.
    Write("bad.sqx", "3 128 1 128 17 x");
    Write("bad.prj", "112640 112641");
  }

  // Every fixture and output name resolves inside this test's own temporary folder.
  std::string File(const std::string& name) const { return folder.File(name); }
  // Binary, so the text lands byte for byte; the unnamed stream is flushed and closed at the end
  // of the statement, before any run reads the file.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }

  // Starts lumora-cli with args in the fixture folder, its output going to files there.
  // Standard output goes to stdoutPath instead when one is given. The locale's variables are
  // the ones in locale alone, so that the test's own locale changes nothing.
  pid_t Start(const std::vector<std::string>& args, const std::string& stdoutPath = "",
              const std::vector<std::string>& locale = {}) const {
    // Found once per test process and reused by every Start.
    static const std::string cli = BesideProgram(LUMORA_CLI_FROM_TEST);
    std::vector<std::string> all = {cli};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which stays alive until posix_spawn has copied them.
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Wait always reads .out, so when stdoutPath is given (as /dev/full) run.out comes back empty.
    const std::string out = stdoutPath.empty() ? File(".out") : stdoutPath;
    const std::string err = File(".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs inside the fixture folder, so the relative names in the cases, such as
    // song.sqx or -o x.bin, resolve there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
    // Standard input is /dev/null so the child can never wait on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncated at each start, so output of an earlier run cannot mix into this one.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      // The name is the part before '='; a variable without '=' gives npos and so its whole text.
      const std::string_view name(*variable, std::string_view(*variable).find('='));
      // Dropping every locale variable and then adding only the case's own means an empty list
      // leaves the child with none at all, the case TheReportIsInTheSessionsLanguage expects to
      // give Polish.
      const bool isLocale =
          name == "LANGUAGE" || name == "LANG" || name.starts_with("LC_") || name == "LUMORA_LANG";
      if (!isLocale) environment.emplace_back(*variable);
    }
    environment.insert(environment.end(), locale.begin(), locale.end());
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // A failed spawn returns 0, which Wait takes as no child, leaving exitCode at -1 so the case
    // fails on its exit code.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Waits for a started lumora-cli to end: its exit code and output.
  CliRun Wait(pid_t pid) const {
    CliRun run;
    int status = 0;
    struct rusage usage {};
    // wait4 blocks until this child ends and gives its own resource use. Only a normal exit sets
    // the code, so the 130 and 143 the signal test expects must come from the program exiting by
    // itself.
    if (pid != 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
      run.exitCode = WEXITSTATUS(status);
      run.maxRssKb = usage.ru_maxrss;
    }
    run.out = ReadAll(File(".out"));
    run.err = ReadAll(File(".err"));
    // lumora-cli speaks English; the texts the tests give it are ASCII.
    for (const std::string_view polish : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ł"}) {
      EXPECT_EQ(run.out.find(polish), std::string::npos) << run.out;
      EXPECT_EQ(run.err.find(polish), std::string::npos) << run.err;
    }
    // Removed so a later run whose standard output goes elsewhere reads an empty .out, not this
    // run's.
    std::filesystem::remove(File(".out"));
    std::filesystem::remove(File(".err"));
    return run;
  }

  // Starts and waits in one go, for runs that need nothing done while they are going.
  CliRun Cli(const std::vector<std::string>& args) const { return Wait(Start(args)); }

  // What the main window itself writes: opens the given files through its dialogs, then
  // runs save into a file, and returns that file's bytes.
  template <typename Save>
  std::string WindowWrites(const std::vector<std::string>& open, Save save) const {
    // A model over a fake view and fake dialogs; each answer is queued before the call that
    // consumes it, so the Open calls take the names in order, .prj through OpenProject and any
    // other name through OpenSequence.
    FakeMainWindowView view;
    FakeDialogs dialogs;
    auto model = std::make_unique<MainWindowModel>(view, dialogs, dialogs);
    model->Start();
    for (const std::string& name : open) {
      dialogs.answers.push_back(File(name));
      if (name.ends_with(".prj")) {
        model->OpenProject();
      } else {
        model->OpenSequence();
      }
    }
    // The last answer, taken by the save dialog that save raises, directs the window's output to
    // expected.out.
    dialogs.answers.push_back(File("expected.out"));
    save(*model);
    // An error reported through the dialogs would leave expected.out missing or stale, so it fails
    // the test here.
    EXPECT_TRUE(dialogs.errors.empty());
    return ReadAll(File("expected.out"));
  }

  // The 57088 bytes the programming window sends for show.prj and str.tab.
  std::string ExpectedImage() const { return ExpectedImage(table); }
  // Builds the bytes the way the programming window does: scenes packed, image tables built from
  // the auto and program tables, the table file's values copied in at kImageTableFile, and
  // SentImage giving what goes out. A different table therefore gives a different image, as
  // other.tab shows.
  std::string ExpectedImage(const TableFileArray& tableValues) const {
    PackedScenesArray packed{};
    PackScenes(project->ProgramStore, packed);
    AutoTableArray fullAuto = autoTable;
    fullAuto[kAutoTableSize - 1] = 1;  // a started window's spare 22nd value
    auto image = std::make_unique<ControllerImageArray>();
    BuildImageTables(fullAuto, project->ProgramTable, packed, *image);
    std::ranges::copy(tableValues, image->begin() + kImageTableFile);
    const SentImageArray sent = SentImage(*image);
    return std::string(sent.begin(), sent.end());
  }

  // gtest makes a new fixture for each test, so every test gets a fresh folder and fresh files.
  TempFolder folder;
  std::vector<CellColour> sequence;
  std::unique_ptr<ProjectFileData> project;
  AutoTableArray autoTable{};
  TableFileArray table{};
};

// A command line and what it must give: exit code and a part of stdout and of stderr, where
// an empty part means that nothing at all was written there.
struct Case {
  std::vector<std::string> args;
  // 0 for success, 1 for a refused file or a failed write, 2 for a bad command line and 3 for a
  // programmer that is missing or lost, as the tables below use them.
  int exitCode;
  std::string out;
  std::string err;
};

// An empty part demands that nothing at all was written; otherwise the part must appear somewhere
// in the text.
void ExpectPart(const std::string& written, const std::string& part) {
  if (part.empty()) {
    EXPECT_EQ(written, "");
  } else {
    EXPECT_NE(written.find(part), std::string::npos) << written;
  }
}

template <typename Runner>
void ExpectCases(const std::vector<Case>& cases, Runner cli) {
  // Rows run in order and share the folder, so a later row can read what an earlier one wrote, as
  // each import reads the GIF its render row made.
  for (const Case& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    // The joined command line tags every failure inside this row.
    SCOPED_TRACE(line);
    const CliRun run = cli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    ExpectPart(run.out, c.out);
    ExpectPart(run.err, c.err);
  }
}

TEST_F(CliTest, CheckSummarisesEachFileAndNamesWhyOneIsRefused) {
  // A folder named like a sequence, to be refused as not a regular file.
  std::filesystem::create_directory(File("folder.sqx"));
  // Values no spinner of the window takes: read, shown and warned of, not refused.
  AutoTableArray odd = autoTable;
  // -2147483647 - 1 is the smallest int written without an out-of-range literal; automatic 1 gets
  // start INT_MIN, end INT_MAX and loops 0.
  std::ranges::copy(std::array{-2147483647 - 1, 2147483647, 0}, odd.begin());
  // The last automatic program, automatic 7 in the warnings, gets values one past each end of its
  // ranges: -1 and 57 against 1..56, and 100 against 1..99.
  std::ranges::copy(std::array{-1, 57, 100}, odd.begin() + 3 * (kAutoPrograms - 1));
  ASSERT_TRUE(SaveProjectFile(File("odd.prj"), project->ProgramTable, project->ProgramStore, odd));
  const std::string outside = " lies outside what the window's spinners allow ";
  // One refused file gives exit 1 while the others are still summarised, as with bad.sqx and
  // song.sqx; a missing argument or an unknown subcommand gives 2.
  ExpectCases(
      {
          {{"check", "song.sqx"}, 0, "song.sqx: sequence, 3 scenes, mode normal\n", ""},
          {{"check", "wave.sqx"}, 0, "2 scenes, mode fala2", ""},
          {{"check", "show.prj"},
           0,
           "show.prj: project, 2 programs, 5 of 880 scenes used\n"
           "  program 1: 3 scenes, mode fala1\n"
           "  program 3: 2 scenes, mode normal\n"
           "  automatic 1: programs 1..3, each 2 times\n",
           ""},
          {{"check", "show.prj"}, 0, "  automatic 7: programs 1..3, each 8 times\n", ""},
          {{"check", "odd.prj"},
           0,
           "  automatic 1: programs -2147483648..2147483647, each 0 times\n",
           "odd.prj: warning: automatic 1: start -2147483648" + outside +
               "(1..56)\n"
               "odd.prj: warning: automatic 1: end 2147483647" +
               outside +
               "(1..56)\n"
               "odd.prj: warning: automatic 1: loops 0" +
               outside +
               "(1..99)\n"
               "odd.prj: warning: automatic 7: start -1" +
               outside +
               "(1..56)\n"
               "odd.prj: warning: automatic 7: end 57" +
               outside +
               "(1..56)\n"
               "odd.prj: warning: automatic 7: loops 100" +
               outside + "(1..99)\n"},
          {{"check", "odd.prj", "show.prj"},
           0,
           "  automatic 2: programs 1..3, each 3 times\n",
           "warning: automatic 7"},
          {{"check", "str.tab"}, 0, "str.tab: table OK\n", ""},
          {{"check", "bad.sqx", "song.sqx"},
           1,
           "song.sqx: sequence",
           "bad.sqx: refused: the file is not valid"},
          {{"check", "bad.prj"}, 1, "", "bad.prj: refused: the file is not valid"},
          {{"check", "gone.prj"}, 1, "", "gone.prj: refused: the file cannot be opened"},
          {{"check", "folder.sqx"}, 1, "", "folder.sqx: refused: the file is not a regular"},
          {{"check", "notes.txt"}, 1, "", "notes.txt: refused: not a sequence"},
          {{"check"}, 2, "", "FILE is required"},
          {{"check", "--help"}, 0, "Validate", ""},
          {{"frobnicate"}, 2, "", "A subcommand is required"},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
}

TEST_F(CliTest, ImageIsWhatTheProgrammingWindowSends) {
  TableFileArray other{};
  std::string otherText;
  for (int i = 0; i < kTableFileValues; ++i) {
    // 255 - x never equals x for a whole number, so every value of other differs from table; the
    // file is newline-separated where str.tab is space-separated, and both must be read.
    other[i] = 255 - table[i];
    otherText += std::to_string(other[i]) + "\n";
  }
  Write("other.tab", otherText);
  ExpectCases(
      {
          {{"image", "show.prj", "-o", "image.bin"}, 0, "", ""},
          {{"image", "show.prj", "--table", "other.tab", "-o", "other.bin"}, 0, "", ""},
          {{"image", "show.prj", "--hex"}, 0, "00000000  00 02 01 00 02 02 00 02 03", ""},
          {{"image", "show.prj", "--table", "gone.tab", "-o", "x.bin"},
           1,
           "",
           "gone.tab: refused: the table file cannot be opened"},
          {{"image", "show.prj", "--table", "bad.sqx", "-o", "x.bin"},
           1,
           "",
           "bad.sqx: refused: the table file is not valid"},
          {{"image", "bad.prj", "-o", "x.bin"}, 1, "", "bad.prj: refused: the project file"},
          {{"image", "show.prj"}, 2, "", "-o,--output (or --hex) is required"},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  // What the programming window would send, built with the application's own code and checked
  // against the 57088 bytes before any comparison.
  const std::string expected = ExpectedImage();
  ASSERT_EQ(expected.size(), 57088u);
  EXPECT_EQ(ReadAll(File("image.bin")), expected);
  EXPECT_EQ(ReadAll(File("other.bin")), ExpectedImage(other));
  EXPECT_NE(ReadAll(File("other.bin")), expected);
  // Every refused image row named x.bin, and none of them may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(File("x.bin")));
}

TEST_F(CliTest, ListingAndExportAreWhatTheWindowSaves) {
  ExpectCases(
      {
          {{"listing", "show.prj", "-o", "show.lst"}, 0, "", ""},
          {{"export", "song.sqx", "--project", "show.prj", "-o", "song.exp"}, 0, "", ""},
          {{"listing", "bad.prj", "-o", "x.lst"}, 1, "", "bad.prj: refused"},
          {{"listing", "show.prj", "-o", "no/such/folder/x.lst"},
           1,
           "",
           "x.lst: could not be written"},
          {{"listing", "show.prj"}, 2, "", "--output is required"},
          {{"export", "bad.sqx", "--project", "show.prj", "-o", "x.exp"},
           1,
           "",
           "bad.sqx: refused: the sequence file is not valid"},
          {{"export", "song.sqx", "-o", "x.exp"}, 2, "", "--project is required"},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  // The listing and the export must equal byte for byte what the window's model saves after
  // opening the same files in the same order.
  EXPECT_EQ(ReadAll(File("show.lst")),
            WindowWrites({"show.prj"}, [](MainWindowModel& m) { m.SaveFullListing(); }));
  EXPECT_EQ(ReadAll(File("song.exp")),
            WindowWrites({"show.prj", "song.sqx"}, [](MainWindowModel& m) { m.ExportSequence(); }));
}

// The grid after each tick of the window's own preview of a sequence file.
std::vector<Scene> PreviewFrames(const std::string& sequence, int frames) {
  // The preview's first tick comes after the sequence is opened; element f of the result is the
  // grid after f + 1 ticks.
  FakeMainWindowView view;
  FakeDialogs dialogs;
  auto model = std::make_unique<MainWindowModel>(view, dialogs, dialogs);
  model->Start();
  dialogs.answers.push_back(sequence);
  model->OpenSequence();
  std::vector<Scene> shown;
  for (int frame = 0; frame < frames; ++frame) {
    model->PreviewTick();
    shown.push_back(model->Editor().Store().WorkingScene);
  }
  return shown;
}

TEST_F(CliTest, RenderedFramesImportBackAsThePreviewShowsThem) {
  ExpectCases(
      {
          {{"render", "song.sqx", "--scale", "1", "-o", "song1.gif"}, 0, "", ""},
          {{"import", "song1.gif", "-o", "back1.sqx"}, 0, "", ""},
          {{"render", "song.sqx", "-o", "song24.gif"}, 0, "", ""},
          {{"import", "song24.gif", "-o", "back24.sqx"}, 0, "", ""},
          {{"render", "song.sqx", "--scale", "5", "-o", "song5.gif"}, 0, "", ""},
          {{"import", "song5.gif", "-o", "back5.sqx"}, 0, "", ""},
          {{"render", "wave.sqx", "--scale", "3", "--frames", "40", "-o", "wave.gif"}, 0, "", ""},
          {{"import", "wave.gif", "--mode", "fala2", "-o", "wave40.sqx"}, 0, "", ""},
          {{"render", "song.sqx", "--scale", "1", "--frames", "100", "-o", "long.gif"}, 0, "", ""},
          {{"import", "long.gif", "-o", "x.sqx"},
           1,
           "",
           "more than the 99 frames a sequence can hold"},
          {{"import", "song.sqx", "-o", "x.sqx"}, 1, "", "song.sqx: refused: "},
          {{"render", "bad.sqx", "-o", "x.gif"}, 1, "", "bad.sqx: refused"},
          {{"render", "song.sqx", "--scale", "0", "-o", "x.gif"}, 2, "", "--scale"},
          {{"import", "song1.gif", "--mode", "fala9", "-o", "x.sqx"}, 2, "", "--mode"},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  // At scale 1, the default scale and scale 5 the imported file must equal song.sqx byte for byte:
  // same scenes, same colours and the normal effect.
  const std::string original = ReadAll(File("song.sqx"));
  EXPECT_EQ(ReadAll(File("back1.sqx")), original);
  EXPECT_EQ(ReadAll(File("back24.sqx")), original);
  EXPECT_EQ(ReadAll(File("back5.sqx")), original);
  EXPECT_FALSE(std::filesystem::exists(File("x.sqx")));
  EXPECT_FALSE(std::filesystem::exists(File("x.gif")));

  // The wave's frames are the grid after each tick of the window's own preview.
  std::vector<CellColour> frames;
  // The 40 preview grids flattened in order, the cells that wave40.sqx must hold.
  for (const Scene& shown : PreviewFrames(File("wave.sqx"), 40)) {
    frames.insert(frames.end(), shown.begin(), shown.end());
  }
  // --mode fala2 sets the imported file's effect; 40 frames give 40 scenes.
  EXPECT_EQ(ReadAll(File("wave40.sqx")), FormatSequenceFile(40, EffectWave2, frames));
}

// A GIF decoded as a viewer shows it: each frame drawn over the picture before it, its
// transparent pixels leaving that picture, and the area each frame covers.
struct Decoded {
  std::vector<cli::Picture> frames;
  std::vector<std::array<int, 4>> areas;  // left, top, width, height
};

Decoded DecodeGif(const std::string& path) {
  // A canvas of the screen's size, zero-filled, onto which each frame is drawn in turn.
  Decoded decoded;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot read " << path;
    return decoded;
  }
  cli::Picture canvas{
      gif->SWidth, gif->SHeight,
      std::vector<CellColour>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight)};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    // Each frame must leave the picture in place, so drawing over the canvas is what a viewer
    // does.
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    const GifImageDesc& desc = image.ImageDesc;
    // A frame's own colour table when it has one, else the file's global table.
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        // giflib reports no transparent colour as -1, which no index matches, so then every pixel
        // is drawn.
        if (index == control.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        // Red goes in the low byte, green in the next and blue in bits 16 to 23 of a CellColour.
        canvas.pixels[static_cast<std::size_t>(desc.Top + y) * canvas.width + desc.Left + x] =
            CellColour{c.Red} | CellColour{c.Green} << 8 | CellColour{c.Blue} << 16;
      }
    }
    // A copy of the canvas so far, so each entry is the whole picture as shown at that frame.
    decoded.frames.push_back(canvas);
    decoded.areas.push_back({desc.Left, desc.Top, desc.Width, desc.Height});
  }
  // Closing also frees everything DGifSlurp read.
  DGifCloseFile(gif, &error);
  return decoded;
}

// A rendered GIF holds, after its first frame, only the rectangle in which a frame differs
// from the one before (one pixel when none does), and decodes to exactly the pictures of the
// preview's frames: with the colours in the file's one table, and with more colours than one
// table holds, each frame with its own.
TEST_F(CliTest, RenderWritesOnlyWhatChangedAndDecodesToThePreviewsFrames) {
  std::vector<CellColour> few;
  // Only the first eight palette colours in runs of five cells, so every frame fits one colour
  // table.
  for (int i = 0; i < 4 * kCellsPerScene; ++i) few.push_back(kPalette[(i / 5 + i / 128) % 8]);
  ASSERT_TRUE(SaveSequenceFile(File("few.sqx"), 4, EffectWave1, few));
  // Scene 1 of few, then scenes 1 and 2 again, so the first two scenes are the same and a frame
  // can repeat the one before it.
  std::vector<CellColour> still(few.begin(), few.begin() + kCellsPerScene);
  still.insert(still.end(), few.begin(), few.begin() + 2 * kCellsPerScene);
  ASSERT_TRUE(SaveSequenceFile(File("still.sqx"), 3, EffectNormal, still));
  const struct {
    const char* sequence;
    int scale;
    int frames;
  } cases[] = {{"few.sqx", 3, 150}, {"wave.sqx", 2, 40}, {"still.sqx", 24, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequence);
    ASSERT_EQ(Cli({"render", c.sequence, "--scale", std::to_string(c.scale), "--frames",
                   std::to_string(c.frames), "-o", "out.gif"})
                  .exitCode,
              0);
    const Decoded decoded = DecodeGif(File("out.gif"));
    const std::vector<Scene> preview = PreviewFrames(File(c.sequence), c.frames);
    ASSERT_EQ(decoded.frames.size(), preview.size());
    for (int i = 0; i < c.frames; ++i) {
      // The exact pixels a render of this preview grid at this scale must decode to.
      const cli::Picture expected = cli::DrawTubes(preview[i], c.scale);
      ASSERT_EQ(decoded.frames[i].pixels, expected.pixels) << "frame " << i + 1;
      if (i == 0) continue;
      // The area of change, as a viewer sees it.
      const cli::Picture before = cli::DrawTubes(preview[i - 1], c.scale);
      // The one-pixel area at the origin stays when no pixel differs; otherwise x1 and y1 end one
      // past the last changed pixel, so a single change at (5, 2) gives {5, 2, 1, 1}.
      std::array<int, 4> area = {0, 0, 1, 1};
      int x0 = expected.width, y0 = expected.height, x1 = 0, y1 = 0;
      for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
          if (before.At(x, y) == expected.At(x, y)) continue;
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
          y1 = std::max(y1, y + 1);
        }
      }
      // x1 becomes at least 1 as soon as one pixel differs, so x1 > 0 tells whether anything
      // changed.
      if (x1 > 0) area = {x0, y0, x1 - x0, y1 - y0};
      EXPECT_EQ(decoded.areas[i], area) << "frame " << i + 1;
    }
  }
}

// One pass of a wave is longer than a sequence: 128 frames a scene in "fala1", so 1,408 for
// twelve scenes. import takes one frame in N of it, each as the preview showed it.
TEST_F(CliTest, AWholePassOfAWaveImportsAsOneFrameInN) {
  std::vector<CellColour> cells;
  // Twelve scenes of the first eight palette colours, long enough for a pass of more than 99
  // frames.
  for (int i = 0; i < 12 * kCellsPerScene; ++i) cells.push_back(kPalette[(i * 5 + i / 3) % 8]);
  ASSERT_TRUE(SaveSequenceFile(File("twelve.sqx"), 12, EffectWave1, cells));
  ExpectCases(
      {
          {{"render", "twelve.sqx", "--scale", "1", "-o", "pass.gif"}, 0, "", ""},
          {{"import", "pass.gif", "-o", "x.sqx"},
           1,
           "",
           "pass.gif: refused: more than the 99 frames a sequence can hold (--every N takes one "
           "frame in N)\n"},
          {{"import", "pass.gif", "--every", "14", "-o", "x.sqx"},
           1,
           "",
           "more than the 99 frames a sequence can hold, taking one frame in 14\n"},
          {{"import", "pass.gif", "--every", "15", "-o", "every15.sqx"}, 0, "", ""},
          {{"import", "pass.gif", "--every", "0", "-o", "x.sqx"}, 2, "", "--every"},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  EXPECT_FALSE(std::filesystem::exists(File("x.sqx")));
  // Taking one frame in 14 gives frames 14, 28 ... 1400, which is 100 and one too many; one in 15
  // gives 15 ... 1395, which is 93.
  const std::vector<Scene> preview = PreviewFrames(File("twelve.sqx"), 1408);
  std::vector<CellColour> taken;
  // Frames count from 1, so frame 15 is preview element 14.
  for (int frame = 15; frame <= 1408; frame += 15) {
    taken.insert(taken.end(), preview[frame - 1].begin(), preview[frame - 1].end());
  }
  // Without --mode the import is saved with the normal effect.
  EXPECT_EQ(ReadAll(File("every15.sqx")), FormatSequenceFile(93, EffectNormal, taken));
}

TEST_F(CliTest, AFailedWriteToStandardOutputIsAnOutputNotWritten) {
  // /dev/full accepts the open but fails every write, so only a write error can stop these runs.
  ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"image", "show.prj", "--hex"},
        std::vector<std::string>{"check", "song.sqx", "show.prj"}}) {
    SCOPED_TRACE(args[0]);
    // Both subcommands write their result only to standard output; the failure must give exit 1
    // and exactly this one line.
    const CliRun run = Wait(Start(args, "/dev/full"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "standard output: could not be written\n");
  }
}

// The reader takes any effect mode; the window's preview stands still in one it has no step
// for, so one pass is one picture, not a render that never meets the sequence's end.
TEST_F(CliTest, RenderOfASequenceInAnUnknownModeIsOnePass) {
  // Saved with effect 7, for which the window's preview has no step.
  ASSERT_TRUE(SaveSequenceFile(File("odd.sqx"), 3, 7, sequence));
  ExpectCases(
      {
          {{"check", "odd.sqx"}, 0, "odd.sqx: sequence, 3 scenes, mode unknown mode 7\n", ""},
          {{"render", "odd.sqx", "--scale", "1", "-o", "odd.gif"}, 0, "", ""},
          {{"import", "odd.gif", "-o", "back.sqx"}, 0, "", ""},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  // One pass is a single picture, which imports back as one scene: the sequence's first.
  EXPECT_EQ(ReadAll(File("back.sqx")),
            FormatSequenceFile(1, EffectNormal, std::span(sequence).first(kCellsPerScene)));
}

// The encoder's sink appends each piece and reports success; bytes is captured by reference and
// must outlive the encoder.
cli::GifSink AppendTo(std::string& bytes) {
  return [&bytes](std::string_view more) {
    bytes += more;
    return true;
  };
}

// A picture of 8 x 16 blocks of block x block pixels, each block of its own colour.
std::vector<CellColour> WriteBlockGif(const std::string& path, int block, int frames) {
  std::string bytes;
  cli::GifEncoder gif(8 * block, 16 * block, 10, AppendTo(bytes));
  std::vector<CellColour> cells;
  for (int f = 0; f < frames; ++f) {
    cli::Picture picture{8 * block, 16 * block, {}};
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // 0x010101 * f adds f to each byte, the block column goes to the middle byte and the block
        // row to the high byte; for f = 1 and block (2, 5) the colour is 0x060304.
        picture.pixels.push_back(static_cast<CellColour>(0x010101 * f + 0x100 * (x / block) +
                                                         0x10000 * (y / block) + 3));
      }
    }
    EXPECT_TRUE(gif.Add(picture));
    Scene scene{};
    // Tube t reads block row t - 1 and cell c reads block column c, each at its block's centre
    // pixel, so the expected scene holds one colour per block.
    for (int tube = 1; tube <= kTubes; ++tube) {
      for (int column = 0; column < kCellsPerTube; ++column) {
        scene[CellIndexAt(tube, column)] =
            picture.At(column * block + block / 2, (tube - 1) * block + block / 2);
      }
    }
    cells.insert(cells.end(), scene.begin(), scene.end());
  }
  EXPECT_TRUE(gif.Finish());
  std::ofstream(path, std::ios::binary) << bytes;
  return cells;
}

// Render writes each frame as it is made: what is held does not grow with the frame count,
// and a terminal sees how far it has come.
TEST_F(CliTest, RenderWritesFramesAsTheyAreMadeAndShowsProgressOnATerminal) {
  std::string bytes;
  cli::GifEncoder gif(8, 16, 10, AppendTo(bytes));
  // Each Add must grow the sink, so no frame is held back until Finish.
  std::size_t before = bytes.size();
  for (int frame = 0; frame < 20; ++frame) {
    // One colour per frame, frame * 99, so each frame differs from the one before.
    cli::Picture picture{8, 16, std::vector<CellColour>(128, static_cast<CellColour>(frame * 99))};
    ASSERT_TRUE(gif.Add(picture));
    EXPECT_GT(bytes.size(), before) << "frame " << frame << " was kept back";
    before = bytes.size();
  }
  EXPECT_TRUE(gif.Finish());

  std::ostringstream out, err;
  // Forty frames through a terminal: the bar is 40 wide, so 50 % is 20 marks, each update starts
  // with a carriage return, and the last ends with a newline.
  cli::RenderRequest request{File("song.sqx"), File("song.gif"), 1, 40};
  EXPECT_EQ(cli::RenderSequence(request, out, err, /*terminal=*/true), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("\r[####################....................] 50 %"), std::string::npos)
      << out.str();
  EXPECT_TRUE(out.str().ends_with("\r[########################################] 100 %\n"))
      << out.str();
  // No frame count means one pass of song.sqx; its bar must pass 33 %, a third of the pass, and
  // end at 100 %.
  request.frames.reset();
  std::ostringstream onePass;
  EXPECT_EQ(cli::RenderSequence(request, onePass, err, /*terminal=*/true), 0);
  EXPECT_TRUE(onePass.str().ends_with("] 100 %\n")) << onePass.str();
  EXPECT_NE(onePass.str().find("] 33 %"), std::string::npos) << onePass.str();
}

// The save renames a new file over its target: a device or pipe named as the output would be
// replaced by a file, so it is refused and left as it is.
TEST_F(CliTest, AnOutputThatIsNotARegularFileIsRefusedAndKept) {
  // A FIFO and a symbolic link to it; song.gif is rendered first so the import row has a real
  // input.
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(File("pipe").c_str(), File("link").c_str()), 0);
  ASSERT_EQ(Cli({"render", "song.sqx", "--scale", "1", "-o", "song.gif"}).exitCode, 0);
  const std::string refused = ": refused: the output is not a regular file";
  ExpectCases(
      {
          {{"image", "show.prj", "-o", "pipe"}, 1, "", "pipe" + refused},
          {{"image", "show.prj", "--hex", "-o", "link"}, 1, "", "link" + refused},
          {{"listing", "show.prj", "-o", "pipe"}, 1, "", "pipe" + refused},
          {{"export", "song.sqx", "--project", "show.prj", "-o", "pipe"}, 1, "", "pipe" + refused},
          {{"render", "song.sqx", "-o", "pipe"}, 1, "", "pipe" + refused},
          {{"import", "song.gif", "-o", "link"}, 1, "", "link" + refused},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  // Both names must still be what they were: no output may replace them.
  EXPECT_TRUE(std::filesystem::is_fifo(File("pipe")));
  EXPECT_TRUE(std::filesystem::is_symlink(File("link")));
}

TEST_F(CliTest, ImportScalesALargerPictureDownTakesStandingTubesAndRefusesASmallerOne) {
  // Two frames of 80 x 160 pixels, ten pixels a block, and the cells import must give for them.
  const std::vector<CellColour> cells = WriteBlockGif(File("blocks.gif"), 10, 2);
  // 16 x 8, every pixel its own colour: tube x + 1, the cell at window column y.
  cli::Picture standing{16, 8, {}};
  Scene standingScene{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      standing.pixels.push_back(static_cast<CellColour>(0x100 * x + y + 1));
      standingScene[CellIndexAt(x + 1, y)] = standing.pixels.back();
    }
  }
  // Each picture becomes a one-frame GIF through the program's own encoder.
  for (const auto& [name, picture] :
       {std::pair{"standing.gif", standing},
        std::pair{"small.gif", cli::Picture{8, 8, std::vector<CellColour>(64, colour::Red)}}}) {
    std::string bytes;
    cli::GifEncoder gif(picture.width, picture.height, 10, AppendTo(bytes));
    EXPECT_TRUE(gif.Add(picture));
    EXPECT_TRUE(gif.Finish());
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  ExpectCases(
      {
          {{"import", "blocks.gif", "--mode", "fala1", "-o", "blocks.sqx"}, 0, "", ""},
          {{"import", "standing.gif", "-o", "standing.sqx"}, 0, "", ""},
          {{"import", "small.gif", "-o", "x.sqx"},
           1,
           "",
           "small.gif: refused: a picture of 8 x 8 pixels is smaller"},
      },
      [this](const std::vector<std::string>& args) { return Cli(args); });
  // The larger picture is read at block centres; --mode fala1 is kept as the file's effect.
  EXPECT_EQ(ReadAll(File("blocks.sqx")), FormatSequenceFile(2, EffectWave1, cells));
  // A picture wider than tall is read with tubes standing, and gives one scene with the normal
  // effect.
  EXPECT_EQ(ReadAll(File("standing.sqx")), FormatSequenceFile(1, EffectNormal, standingScene));
  EXPECT_FALSE(std::filesystem::exists(File("x.sqx")));
}

// A GIF put together byte by byte: a screen with a table of two colours, black and white.
std::string GifScreen(int width, int height) {
  // GIF stores 16-bit values low byte first.
  const auto word = [](int value) { return std::string{char(value & 0xFF), char(value >> 8)}; };
  // The GIF89a signature, then the screen's claimed width and height.
  std::string bytes = "GIF89a" + word(width) + word(height);
  bytes += {'\x80', '\0', '\0', '\0', '\0', '\0', '\xFF', '\xFF', '\xFF'};
  return bytes;
}

// A frame of one white pixel, whatever size the frame claims: the data ends after it.
std::string GifFrame(int left, int top, int width, int height) {
  const auto word = [](int value) { return std::string{char(value & 0xFF), char(value >> 8)}; };
  // ',' starts an image in a GIF, followed by the frame's claimed position and size.
  std::string bytes = "," + word(left) + word(top) + word(width) + word(height);
  bytes += {'\0', '\x02', '\x02', '\x4C', '\x01', '\0'};
  return bytes;
}

// count one-pixel frames, all at the same place.
std::string GifFrames(int count, int left, int top) {
  std::string frames;
  for (int i = 0; i < count; ++i) frames += GifFrame(left, top, 1, 1);
  return frames;
}

// What a few bytes claim is checked before anything is decoded, and a frame costs no more
// than the pixels the tubes read of it, whatever the screen: no crash, no wait, no gigabytes.
TEST_F(CliTest, HostileGifsAreRefusedOrReadInLittleMemory) {
  // A FIFO with no writer; the row expects a refusal, not a hang.
  ASSERT_EQ(::mkfifo(File("pipe.gif").c_str(), 0600), 0);
  // A signature and nothing after it.
  Write("header.gif", "GIF89a");
  // A frame claiming 65535 x 65535 on a 16 x 8 screen, with zeros instead of data after it.
  Write("huge.gif", GifScreen(16, 8) + GifFrame(0, 0, 65535, 65535) + std::string(2000, '\0'));
  // A frame far larger than its 16 x 8 screen.
  Write("wide.gif", GifScreen(16, 8) + GifFrame(0, 0, 40000, 30000) + ";");
  // A screen claiming 65535 x 65535 with one small frame.
  Write("screen.gif", GifScreen(65535, 65535) + GifFrames(1, 0, 0) + ";");
  // One frame over the 99 a sequence holds.
  Write("hundred.gif", GifScreen(16, 8) + GifFrames(100, 0, 0) + ";");
  // Three frames and no ';' trailer: the file ends early.
  Write("cut.gif", GifScreen(16, 8) + GifFrames(3, 0, 0));
  // Tiny frames on the largest screen, each on the pixel read for tube 1's first cell.
  Write("twenty.gif", GifScreen(4096, 4096) + GifFrames(20, 256, 128) + ";");
  // Exactly the 99-frame limit, which must be taken.
  Write("ninety-nine.gif", GifScreen(4096, 4096) + GifFrames(99, 256, 128) + ";");
  const std::vector<Case> cases = {
      {{"import", "pipe.gif", "-o", "x.sqx"}, 1, "", "pipe.gif: refused: the GIF is not a regular"},
      {{"import", "header.gif", "-o", "x.sqx"}, 1, "", "header.gif: refused: "},
      {{"import", "huge.gif", "-o", "x.sqx"},
       1,
       "",
       "huge.gif: refused: frame 1 of 65535 x 65535 pixels is too large"},
      {{"import", "wide.gif", "-o", "x.sqx"},
       1,
       "",
       "wide.gif: refused: frame 1 of 40000 x 30000 pixels is too large"},
      {{"import", "screen.gif", "-o", "x.sqx"},
       1,
       "",
       "screen.gif: refused: a screen of 65535 x 65535 pixels is too large"},
      {{"import", "hundred.gif", "-o", "x.sqx"}, 1, "", "more than the 99 frames"},
      {{"import", "cut.gif", "-o", "x.sqx"}, 1, "", "cut.gif: refused: "},
      {{"import", "twenty.gif", "-o", "twenty.sqx"}, 0, "", ""},
      {{"import", "ninety-nine.gif", "-o", "ninety-nine.sqx"}, 0, "", ""},
  };
  ExpectCases(cases, [this](const std::vector<std::string>& args) {
    const CliRun run = Cli(args);
    // Every run, refused or not, must stay under 200 * 1024 kilobytes.
    EXPECT_LT(run.maxRssKb, 200 * 1024);
    return run;
  });
  EXPECT_FALSE(std::filesystem::exists(File("x.sqx")));
  // Only tube 1's first cell sees the white pixel; every other cell reads a pixel no frame covers,
  // which stays zero.
  Scene white{};
  white[0] = 0xFFFFFF;
  std::vector<CellColour> cells;
  for (int i = 0; i < 99; ++i) cells.insert(cells.end(), white.begin(), white.end());
  EXPECT_EQ(ReadAll(File("ninety-nine.sqx")), FormatSequenceFile(99, EffectNormal, cells));
  // All scenes are the same, so cutting the 99-scene cells to 20 scenes gives twenty.sqx's
  // expected content.
  cells.resize(20 * kCellsPerScene);
  EXPECT_EQ(ReadAll(File("twenty.sqx")), FormatSequenceFile(20, EffectNormal, cells));
}

// Runs the program subcommand on show.prj with a virtual controller kept in the folder
// "controller", whose report, received image and wire log the tests read back.
class ProgramTest : public CliTest {
 protected:
  static std::vector<std::string> ProgramArgs(const std::string& controller,
                                              const std::vector<std::string>& args) {
    std::vector<std::string> all = {"program", "show.prj", "--adapter", "virtual:" + controller};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  CliRun Program(const std::vector<std::string>& args) const {
    return Cli(ProgramArgs(File("controller"), args));
  }
  // Read fresh at each call, so it shows the report as the last run left it.
  std::string Report() const { return ReadAll(File("controller/report.txt")); }
  // Whether a program started in the background has shown a tenth of the transfer sent.
  bool TenthSent() const { return ReadAll(File(".out")).find("\n10 %") != std::string::npos; }
};

TEST_F(ProgramTest, StandardProgrammerSendsTheImageThroughTheVirtualController) {
  // The target address and the solo automatic program go through to the report, whose lines are
  // checked as written.
  const CliRun run = Program({"--programmer", "standard", "--address", "7", "--solo-auto", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Not a terminal: plain percentage lines up to the end.
  EXPECT_NE(run.out.find("\n50 %\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("100 %\ntransfer complete\n"), std::string::npos) << run.out;
  EXPECT_NE(Report().find("transmisja kompletna"), std::string::npos) << Report();
  EXPECT_NE(Report().find("Adres docelowy: 7\nProgram solo: 58, prędkość: 19, liczba tub: 16"),
            std::string::npos)
      << Report();
  // The image the virtual controller received must be the one the programming window would send.
  EXPECT_EQ(ReadAll(File("controller/image.bin")), ExpectedImage());
}

TEST_F(ProgramTest, ProgrammerUnpluggedDuringTheTransferIsADeviceLost) {
  // Started in the background so the test can act halfway through the transfer.
  const pid_t pid = Start(ProgramArgs(File("controller"), {"--programmer", "usb"}));
  ASSERT_NE(pid, 0);
  // Unplugged once a tenth has gone.
  EXPECT_TRUE(WaitFor([this] { return TenthSent(); }, std::chrono::seconds(15)))
      << ReadAll(File(".out"));
  // This file appearing in the folder is what the virtual controller takes as the unplug.
  Write("controller/unplug", "");
  const CliRun run = Wait(pid);
  // Exit 3 is a lost device, and no completion may be reported.
  EXPECT_EQ(run.exitCode, 3) << run.out;
  EXPECT_TRUE(run.err.starts_with("programmer lost at ")) << run.err;
  EXPECT_NE(run.err.find(" packets sent): the programmer went away"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("transfer complete"), std::string::npos);
}

// Ctrl+C or SIGTERM in the middle of a transfer stops it as a lost programmer does: the
// adapter closed between packets, the controller's report incomplete, and the shell's code.
TEST_F(ProgramTest, ASignalStopsTheTransferAndSaysHowFarItCame) {
  const struct {
    int signal;
    int exitCode;
    const char* name;
  } cases[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before each signal so the report and wire log come from this run alone.
    std::filesystem::remove_all(File("controller"));
    const pid_t pid = Start(ProgramArgs(File("controller"), {"--programmer", "usb"}));
    ASSERT_NE(pid, 0);
    // Sent once a tenth has gone.
    EXPECT_TRUE(WaitFor([this] { return TenthSent(); }, std::chrono::seconds(15)))
        << ReadAll(File(".out"));
    ASSERT_EQ(::kill(pid, c.signal), 0);
    const CliRun run = Wait(pid);
    // 130 and 143 are 128 plus the numbers of SIGINT and SIGTERM, as a shell reports them.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(run.err.starts_with("interrupted by " + std::string(c.name) + " at ")) << run.err;
    EXPECT_NE(run.err.find(" packets sent): the transfer was stopped"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("transfer complete"), std::string::npos) << run.out;
    EXPECT_NE(Report().find("Wynik: transmisja niezakończona"), std::string::npos) << Report();
    std::istringstream log(ReadAll(File("controller/wire.log")));
    std::string line, last;
    while (std::getline(log, line)) last = line;
    // The adapter must be closed last, after the final packet.
    EXPECT_TRUE(last.starts_with("FT_Close(")) << last;
  }
}

// The virtual controller's report is written in the session's language, as the windows
// choose theirs: LUMORA_LANG, else the user's languages, else Polish.
TEST_F(ProgramTest, TheReportIsInTheSessionsLanguage) {
  const std::string english = "Outcome: transfer complete, image checksum matches\n";
  const std::string polish = "Wynik: transmisja kompletna, suma kontrolna obrazu zgodna\n";
  const struct {
    std::vector<std::string> locale;
    const std::string& outcome;
  } cases[] = {
      {{"LANG=en_US.UTF-8"}, english},
      {{"LC_ALL=en_GB.UTF-8", "LANG=pl_PL.UTF-8"}, english},
      {{"LANGUAGE=de:en", "LANG=pl_PL.UTF-8"}, english},
      {{"LUMORA_LANG=pl", "LANG=en_US.UTF-8"}, polish},
      {{"LUMORA_LANG=en", "LANG=C"}, english},
      {{"LANG=C.UTF-8"}, polish},
      {{"LANG=pl_PL.UTF-8"}, polish},
      {{}, polish},
  };
  // Each case's variables are the child's only locale ones: LANGUAGE=de:en reaches English past an
  // unsupported language, while LANG=C.UTF-8 and an empty list fall back to Polish.
  for (const auto& c : cases) {
    std::string locale;
    for (const std::string& variable : c.locale) locale += variable + " ";
    SCOPED_TRACE(locale);
    const CliRun run =
        Wait(Start(ProgramArgs(File("controller"), {"--programmer", "standard"}), "", c.locale));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(Report().find(c.outcome), std::string::npos) << Report();
  }
}

// A line nobody reads takes the first pages and then no more: the transfer is a device
// lost, said to be a stalled line, never a transfer complete nor a wait for the time limit.
TEST_F(ProgramTest, AStalledLineIsADeviceLost) {
  // Nothing reads the master, so writes to the line fill its buffer and then stop.
  PtyPair pty;  // whose master nobody reads
  for (const char* programmer : {"usb", "standard"}) {
    const auto start = std::chrono::steady_clock::now();
    const CliRun run =
        Cli({"program", "show.prj", "--programmer", programmer, "--adapter", "tty:" + pty.Path()});
    // Both programmers must give up well inside 30 seconds, by finding the stall rather than by
    // waiting out a time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << programmer;
    EXPECT_EQ(run.exitCode, 3) << programmer << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with("programmer lost at ")) << programmer << ": " << run.err;
    EXPECT_NE(run.err.find(" packets sent): the line stalled"), std::string::npos)
        << programmer << ": " << run.err;
    EXPECT_EQ(run.out.find("transfer complete"), std::string::npos) << programmer;
  }
}

TEST_F(ProgramTest, UsbProgrammerCompletes) {
  // The solo program, speed and tube count go through to the report; without --address the report
  // names all controllers.
  const CliRun run =
      Program({"--programmer", "usb", "--solo-program", "3", "--speed", "5", "--tubes", "12"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Report().find("transmisja kompletna"), std::string::npos) << Report();
  EXPECT_NE(Report().find("(wszystkie sterowniki)\nProgram solo: 2, prędkość: 4, liczba tub: 12"),
            std::string::npos)
      << Report();
}

TEST_F(ProgramTest, RefusedInputAndAMissingProgrammerHaveTheirOwnExitCodes) {
  // The unplug file exists before the start, so the virtual controller offers no programmer at
  // all.
  std::filesystem::create_directory(File("controller"));
  Write("controller/unplug", "");
  ExpectCases(
      {
          {{"--programmer", "standard"}, 3, "", "no programmer found: plug the programmer in"},
          {{"--programmer", "usb"}, 3, "", "no programmer found"},
          {{"--programmer", "standard", "--table", "gone.tab"}, 1, "", "gone.tab: refused"},
          {{"--programmer", "serial"}, 2, "", "--programmer"},
          {{"--programmer", "usb", "--solo-program", "2", "--solo-auto", "1"}, 2, "", "excludes"},
          {{"--programmer", "usb", "--address", "505"}, 2, "", "--address"},
          {{"--programmer", "usb", "--tubes", "0"}, 2, "", "--tubes"},
      },
      [this](const std::vector<std::string>& args) { return Program(args); });
  // None of the rows may have completed a transfer.
  EXPECT_EQ(Report().find("transmisja kompletna"), std::string::npos) << Report();
  // An adapter of unknown kind is a command-line error with exit 2 and this exact message.
  const CliRun wrongAdapter =
      Cli({"program", "show.prj", "--programmer", "usb", "--adapter", "carrier-pigeon"});
  EXPECT_EQ(wrongAdapter.exitCode, 2);
  EXPECT_EQ(wrongAdapter.err,
            "--adapter carrier-pigeon: unknown adapter; give usb, virtual, virtual:DIR or "
            "tty:DEVICE\n");
  // show.prj is a file, so the folder for the virtual controller cannot be made under it.
  const CliRun folderIsAFile =
      Cli({"program", "show.prj", "--programmer", "usb", "--adapter", "virtual:show.prj/x"});
  EXPECT_EQ(folderIsAFile.exitCode, 2);
  EXPECT_EQ(folderIsAFile.err,
            "--adapter virtual:show.prj/x: cannot make the folder \"show.prj/x\"\n");
}

}  // namespace
}  // namespace lumora::testing
