/*
 * Checks how the send command builds the controller image: PackScenes squeezing two scene cells
 * into each byte, the fixed places of the auto table, the program table, the packed scenes and the
 * "str.tab" numbers, and what happens when that file is missing or malformed. Each
 * ControllerSendTest gets a fresh temporary folder whose "str.tab" the model is pointed at, and
 * each test writes that file itself before calling SendToController. The later tests check that a
 * send stops a running preview but leaves the scene position and the sequence as they were.
 */
#include "main_window/controller_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "files/table_file.h"
#include "model_fixture.h"
#include "support/temp_folder.h"

namespace lumora::testing {
namespace {

// The even cell goes to the high half of a byte and the odd cell to the low half, each half
// holding one bit per channel that is set only when the channel is full: 0x00FE00FF with Black
// packs to 0x10, since only its lowest byte is 0xFF and that byte is worth 1, while Cyan and
// Yellow give 6 and 3.
TEST(PackScenesTest, TwoCellsPerByteChannelOnOnlyAtFullValue) {
  const struct {
    CellColour even, odd;
    std::uint8_t packed;
  } cases[] = {
      {colour::Red, colour::Blue, 0x14},    {colour::White, colour::White, 0x77},
      {colour::Black, colour::White, 0x07}, {0x00FE00FF, colour::Black, 0x10},
      {colour::Cyan, colour::Yellow, 0x63}, {0x00FEFEFE, 0x00FFFFFE, 0x06},
  };
  auto store = std::make_unique<ProgramStoreArray>();
  auto packed = std::make_unique<PackedScenesArray>();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    (*store)[2 * i] = cases[i].even;
    (*store)[2 * i + 1] = cases[i].odd;
  }
  (*store)[kProgramStoreCells - 1] = colour::Green;
  PackScenes(*store, *packed);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ((*packed)[i], cases[i].packed) << i;
  // The last cell on its own lands in the low half of the final byte, so the packing reaches the
  // end of the store.
  EXPECT_EQ(packed->back(), 0x02);
}

// The send command reading its "str.tab" from a folder of its own.
class ControllerSendTest : public ModelFixture {
 protected:
  ControllerSendTest() { model.Output().SetTableFile(table); }

  // Writes kTableFileValues numbers, each followed by the separator and wrapped to 0..255; with
  // first = 1 the file reads 1 2 ... 255 0 1 and so on.
  void TableFile(const std::string& separator, int first = 0) {
    std::string text;
    for (int i = 0; i < kTableFileValues; ++i)
      text += std::to_string((first + i) % 256) + separator;
    WriteBytes(table, text);
  }

  TempFolder folder;
  // Declared after folder, so folder already exists when this path is built and when the
  // constructor hands it to the model.
  const std::string table = folder.File("str.tab");
};

TEST_F(ControllerSendTest, DefaultsGiveZerosAndTheTableFileFollows) {
  TableFile(" ", 1);
  EXPECT_TRUE(model.SendToController());
  for (int i = 0; i < kImageTableFile; ++i) ASSERT_EQ(model.Output().Image()[i], 0) << i;
  EXPECT_EQ(model.Output().Image()[kImageTableFile], 1);
  // The table takes 536 places from kImageTableFile: the last holds (1 + 535) % 256 = 24, and
  // everything after it stays zero.
  EXPECT_EQ(model.Output().Image()[kImageTableFile + 535], 536 % 256);
  for (int i = kImageTableFile + 536; i < kControllerImageSize; ++i) {
    ASSERT_EQ(model.Output().Image()[i], 0) << i;
  }
}

TEST_F(ControllerSendTest, LayoutOfTablesAndScenes) {
  TableFile("\n");
  EditConfig([](ConfigSnapshot& state) {
    state.programs.SetProgram(1, 2, 2);
    state.programs.SetProgram(2, 3, 3);
    std::vector<CellColour> firstScene(kCellsPerScene, colour::Black);
    firstScene[0] = colour::White;  // program 2, scene 1
    state.programs.StoreProgram(2, firstScene);
    state.autos.AutoTable[0] = 56;
  });
  ASSERT_TRUE(model.SendToController());
  // The AutoTable[0] value of 56 set above shows up as 55 at position 0.
  EXPECT_EQ(model.Output().Image()[0], 55);
  EXPECT_EQ(model.Output().Image()[1], 0);
  EXPECT_EQ(model.Output().Image()[21], 0);
  // Positions 22 to 25 carry, in order, the values given to the two SetProgram calls.
  EXPECT_EQ(model.Output().Image()[22], 2);
  EXPECT_EQ(model.Output().Image()[23], 2);
  EXPECT_EQ(model.Output().Image()[24], 3);
  EXPECT_EQ(model.Output().Image()[25], 3);
  // The one White cell is an even cell, so its 7 fills the high half of the byte, giving 0x70.
  EXPECT_EQ(model.Output().Image()[262], 0x70);
  // A second send with nothing changed must build exactly the same image.
  const auto first = std::make_unique<ControllerImageArray>(model.Output().Image());
  ASSERT_TRUE(model.SendToController());
  EXPECT_EQ(model.Output().Image(), *first);
}

TEST_F(ControllerSendTest, TableFileIsReadAfreshAndKeptAsIntegers) {
  TableFile(" ");
  ASSERT_TRUE(model.SendToController());
  const auto oneLine = std::make_unique<ControllerImageArray>(model.Output().Image());
  TableFile("\r\n");
  ASSERT_TRUE(model.SendToController());
  EXPECT_EQ(model.Output().Image(), *oneLine);
  std::string odd = "256 300 ";
  for (int i = 2; i < kTableFileValues; ++i) odd += "7 ";
  WriteBytes(table, odd);
  ASSERT_TRUE(model.SendToController());
  // Values are stored as read, not cut to a byte: 256 stays 256, and 300 only matches 44 once
  // masked.
  EXPECT_EQ(model.Output().Image()[kImageTableFile], 256);
  EXPECT_EQ(model.Output().Image()[kImageTableFile] & 0xFF, 0);
  EXPECT_EQ(model.Output().Image()[kImageTableFile + 1] & 0xFF, 44);
  EXPECT_EQ(model.Output().Image()[kImageTableFile + 535], 7);
}

TEST_F(ControllerSendTest, RefusedTableFileKeepsTheWindowClosed) {
  TableFile(" ", 5);
  ASSERT_TRUE(model.SendToController());
  const auto good = std::make_unique<ControllerImageArray>(model.Output().Image());
  const struct {
    const char* bytes;
    const char* message;
  } cases[] = {{nullptr, "BRAK PLIKU: STR.TAB"},
               {"1 2 3", "BŁĘDNY PLIK: STR.TAB"},
               {"1 2 x 4", "BŁĘDNY PLIK: STR.TAB"}};
  for (const auto& c : cases) {
    // Removing the file first means the nullptr case leaves no file at all.
    std::filesystem::remove(table);
    if (c.bytes) WriteBytes(table, c.bytes);
    EXPECT_FALSE(model.SendToController());
    EXPECT_EQ(dialogs.errors.back(), c.message);
    // A refused file leaves the image from the last good send untouched.
    EXPECT_EQ(model.Output().Image(), *good);
  }
}

TEST_F(ControllerSendTest, SendHaltsThePreviewWithoutRewindingOrStoringTheFrame) {
  TableFile(" ");
  SetSequence({A, B, C});
  model.Play();
  model.PreviewTick();
  model.PreviewTick();  // B on screen, position 3
  EXPECT_TRUE(model.SendToController());
  EXPECT_FALSE(model.PreviewRunning());
  // The scene counter stays where the preview stopped, and the frame on screen is not written
  // back: a later Play still finds A, B, C.
  EXPECT_EQ(Store().CurrentScene, 3);
  EXPECT_EQ(Shown(), B);
  model.SendToController();
  model.Play();
  EXPECT_EQ(Sequence(), (std::vector<CellColour>{A, B, C}));
}

TEST_F(ControllerSendTest, HaltedWaveStillNamesASceneOfTheSequence) {
  TableFile(" ");
  SetSequence({A, B});
  model.SelectEffectMode(EffectWave2);
  model.Play();
  for (int tick = 0; tick < 16; ++tick) model.PreviewTick();  // B in place, restart due
  model.SendToController();
  // After 16 ticks the wave is due to restart, yet the halt names scene 2, which holds B, a scene
  // the sequence has.
  EXPECT_EQ(Store().CurrentScene, 2);
  EXPECT_EQ(Shown(), B);
}

}  // namespace
}  // namespace lumora::testing
