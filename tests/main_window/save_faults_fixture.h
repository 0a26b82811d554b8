#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "support/temp_folder.h"

namespace lumora::testing {

// Every save command of the main window.
struct SaveCommand {
  const char* name;
  std::function<void(MainWindowModel&)> command;
};

inline const SaveCommand kSaves[] = {
    {"Zapisz", [](MainWindowModel& m) { m.SaveSequence(); }},
    {"Export", [](MainWindowModel& m) { m.ExportSequence(); }},
    {"Zapisz projekt", [](MainWindowModel& m) { m.SaveProject(); }},
    {"save all", [](MainWindowModel& m) { m.SaveFullListing(); }},
    {"save tab auto", [](MainWindowModel& m) { m.SaveAutoListing(); }},
    {"save tab prg", [](MainWindowModel& m) { m.SaveProgramListing(); }},
    {"save tab sc_prg", [](MainWindowModel& m) { m.SaveSceneListing(); }},
};

// A model with work to save and a folder of its own to save it in.
class SaveFaultsFixture : public ModelFixture {
 protected:
  SaveFaultsFixture() {
    SetSequence({A, B, C});
    EditConfig([](ConfigSnapshot& state) { state.programs.SetProgram(1, 2, 1); });
  }
  // Runs a save whose dialog answers path and checks that it failed cleanly.
  void ExpectCleanFailure(const SaveCommand& save, const std::string& path) {
    const std::string before = std::filesystem::exists(path) ? ReadBytes(path) : "";
    const auto entries =
        std::filesystem::exists(folder.Path()) ? folder.Entries() : std::set<std::string>{};
    dialogs.errors.clear();
    dialogs.answers.push_back(path);
    save.command(model);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"ERROR PLIK"}) << save.name;
    if (!before.empty()) {
      EXPECT_EQ(ReadBytes(path), before) << save.name;
    }
    EXPECT_EQ(folder.Entries(), entries) << save.name;
  }

  TempFolder folder;
};

}  // namespace lumora::testing
