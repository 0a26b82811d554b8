#include <gtest/gtest.h>

#include "model_fixture.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace lumora::testing {
namespace {

using ControllerSendPosixTest = ModelFixture;

// A "str.tab" that is there but no file is no table, and the send never waits on it.
TEST_F(ControllerSendPosixTest, TableFileThatIsNoFileKeepsTheWindowClosed) {
  for (const SpecialKind kind : kSpecialKinds) {
    TempFolder place;
    model.Output().SetTableFile(place.File("str.tab"));
    ASSERT_TRUE(MakeSpecial(kind, place.File("str.tab"))) << Name(kind);
    bool ready = true;
    EXPECT_TRUE(FinishesWithoutWaiting(place.File("str.tab"), [&] {
      ready = model.SendToController();
    })) << Name(kind);
    EXPECT_FALSE(ready) << Name(kind);
    EXPECT_EQ(dialogs.errors.back(), "BŁĘDNY PLIK: STR.TAB") << Name(kind);
  }
}

}  // namespace
}  // namespace lumora::testing
