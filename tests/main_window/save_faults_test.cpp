// Every save command of the main window against a folder removed between the dialog and the
// write, where it must say "ERROR PLIK" and leave no temporary file behind, and against a file
// it may replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "save_faults_fixture.h"
#include "support/temp_folder.h"

namespace lumora::testing {
namespace {

using SaveFaultsTest = SaveFaultsFixture;

TEST_F(SaveFaultsTest, FolderRemovedBetweenTheDialogAndTheWrite) {
  const TempFolder elsewhere;
  const std::filesystem::path gone = elsewhere.Path() / "gone";
  dialogs.afterDialog = [&] { std::filesystem::remove_all(gone); };
  for (const auto& save : kSaves) {
    std::filesystem::create_directory(gone);
    ExpectCleanFailure(save, (gone / "file.sqx").string());
  }
}

TEST_F(SaveFaultsTest, ASaveThatWorksReplacesTheFile) {
  const std::string path = folder.File("old.sqx");
  for (const auto& save : kSaves) {
    WriteBytes(path, "old");
    dialogs.answers.push_back(path);
    save.command(model);
    EXPECT_TRUE(dialogs.errors.empty()) << save.name;
    EXPECT_NE(ReadBytes(path), "old") << save.name;
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"old.sqx"}) << save.name;
  }
}

}  // namespace
}  // namespace lumora::testing
