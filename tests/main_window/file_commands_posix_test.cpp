#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace lumora::testing {
namespace {

class FileCommandsPosixTest : public ModelFixture {
 protected:
  TempFolder folder;
};

// "Otwórz", "Otwórz projekt" and a right click on a program square, each handed something
// that is no file while a preview runs: "ERROR PLIK", and nothing changes, the preview
// included.
TEST_F(FileCommandsPosixTest, WhatIsNoFileIsRefusedAndChangesNothing) {
  const struct {
    const char* name;
    void (*command)(MainWindowModel&);
  } commands[] = {
      {"Otwórz", [](MainWindowModel& m) { m.OpenSequence(); }},
      {"Otwórz projekt", [](MainWindowModel& m) { m.OpenProject(); }},
      {"program square", [](MainWindowModel& m) { m.ProgramSlotMouseDown(4, MouseButton::Right); }},
  };
  SetSequence({A, B, C}, 2);
  model.Play();
  const auto slots = Store().SceneSlots;
  const auto table = Programs().Table();
  for (const SpecialKind kind : kSpecialKinds) {
    const std::string path = folder.File("special" + std::to_string(static_cast<int>(kind)));
    ASSERT_TRUE(MakeSpecial(kind, path)) << Name(kind);
    for (const auto& c : commands) {
      dialogs.errors.clear();
      dialogs.answers.push_back(path);
      EXPECT_TRUE(FinishesWithoutWaiting(path, [&] { c.command(model); }))
          << c.name << " waits on a " << Name(kind);
      EXPECT_EQ(dialogs.errors, std::vector<std::string>{"ERROR PLIK"})
          << c.name << ", " << Name(kind);
      EXPECT_EQ(Store().SceneSlots, slots) << c.name << ", " << Name(kind);
      EXPECT_EQ(Programs().Table(), table) << c.name << ", " << Name(kind);
      EXPECT_TRUE(model.PreviewRunning()) << c.name << ", " << Name(kind);
    }
  }
}

}  // namespace
}  // namespace lumora::testing
