// Every save command of the main window against write failures only Linux makes: a
// file-size limit that stops the write part-way and a folder nobody may write in (/proc), also
// behind a link. Each must say "ERROR PLIK", keep the previous file byte-identical and leave no
// temporary file behind.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "save_faults_fixture.h"

namespace lumora::testing {
namespace {

// Lowers the file-size limit of the process for one scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  rlimit previous_{};
};

using SaveFaultsLinuxTest = SaveFaultsFixture;

TEST_F(SaveFaultsLinuxTest, WriteCutShortByAFileSizeLimit) {
  const std::string path = folder.File("old.sqx");
  WriteBytes(path, std::string(40, 'x'));
  const FileSizeLimit limit(64);  // every file of these commands is longer
  for (const auto& save : kSaves) ExpectCleanFailure(save, path);
}

TEST_F(SaveFaultsLinuxTest, FolderThatCannotBeWritten) {
  // Even root may not create files in /proc.
  for (const auto& save : kSaves) ExpectCleanFailure(save, "/proc/lumora-save-test.sqx");
}

// Shows kept in a synced folder through links: every save writes the file the link points
// to, and the link stays a link.
TEST_F(SaveFaultsLinuxTest, ASaveOntoALinkWritesTheFileItPointsTo) {
  std::filesystem::create_directory(folder.Path() / "synced");
  const std::string link = folder.File("link.sqx");
  const std::string real = folder.File("synced/real.sqx");
  std::filesystem::create_symlink("synced/real.sqx", link);
  for (const auto& save : kSaves) {
    WriteBytes(real, "old");
    dialogs.answers.push_back(link);
    save.command(model);
    EXPECT_TRUE(dialogs.errors.empty()) << save.name;
    EXPECT_NE(ReadBytes(real), "old") << save.name;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << save.name;
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"link.sqx", "synced"})) << save.name;
  }
  // A link into a folder that cannot be written fails as that folder does.
  std::filesystem::create_symlink("/proc/lumora-save-test.sqx", folder.File("proc.sqx"));
  for (const auto& save : kSaves) ExpectCleanFailure(save, folder.File("proc.sqx"));
}

}  // namespace
}  // namespace lumora::testing
