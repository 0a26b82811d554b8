/*
 * Checks how ChooseAdapter turns a LUMORA_ADAPTER value into a programmer line. An empty value or
 * "usb" hands back whatever the USB factory makes. "virtual" and "virtual:DIR" build a
 * VirtualAdapter without calling the factory. Values that cannot be served give a null adapter and
 * a Polish message. Each test reads the fixture's made_ to see whether the factory ran.
 */
#include "programming/adapter_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "adapter_choice_fixture.h"
#include "programming/virtual/virtual_adapter.h"

namespace lumora::testing {
namespace {

TEST_F(AdapterChoiceTest, UnsetEmptyOrUsbTakeTheUsbBackend) {
  for (const char* value : {"", "usb"}) {
    // made_ is reset on each pass so the check below compares against the adapter made in this
    // pass, not one left from the last.
    made_ = nullptr;
    const AdapterChoice choice = ChooseAdapter(value, Usb());
    EXPECT_EQ(choice.Error, "") << value;
    EXPECT_NE(choice.Adapter, nullptr);
    EXPECT_EQ(choice.Adapter.get(), made_) << value;
  }
  // With no USB factory, even the default value is refused with a message instead of giving an
  // adapter.
  EXPECT_EQ(ChooseAdapter("", nullptr).Error, "LUMORA_ADAPTER: sterownik USB niedostępny");
}

TEST_F(AdapterChoiceTest, VirtualWithoutFilesNeverTouchesTheUsbBackend) {
  const AdapterChoice choice = ChooseAdapter("virtual", Usb());
  EXPECT_EQ(choice.Error, "");
  EXPECT_NE(dynamic_cast<VirtualAdapter*>(choice.Adapter.get()), nullptr);
  EXPECT_EQ(made_, nullptr);
}

TEST_F(AdapterChoiceTest, VirtualIntoADirectoryCreatesIt) {
  const std::filesystem::path directory = root_ / "a" / "b";
  const AdapterChoice choice = ChooseAdapter("virtual:" + directory.string(), Usb());
  EXPECT_EQ(choice.Error, "");
  ASSERT_NE(dynamic_cast<VirtualAdapter*>(choice.Adapter.get()), nullptr);
  // The wire log shows that both levels of the directory were created when the adapter was chosen.
  EXPECT_TRUE(std::filesystem::exists(directory / "wire.log"));
  EXPECT_EQ(made_, nullptr);
}

// The report is written when the adapter goes, in the language the session chose.
TEST_F(AdapterChoiceTest, VirtualControllerReportsInTheLanguageGiven) {
  const struct {
    UiLanguage language;
    const char* folder;
    const char* firstLine;
  } cases[] = {{UiLanguage::Polish, "pl", "Wirtualny programator Lumora: raport odbioru"},
               {UiLanguage::English, "en", "Lumora virtual programmer: reception report"}};
  for (const auto& c : cases) {
    const std::filesystem::path directory = root_ / c.folder;
    // Resetting the adapter at once is what writes report.txt, so the file can be read on the next
    // line.
    ChooseAdapter("virtual:" + directory.string(), Usb(), c.language).Adapter.reset();
    std::ifstream report(directory / "report.txt");
    std::string line;
    std::getline(report, line);
    EXPECT_EQ(line, c.firstLine);
  }
}

TEST_F(AdapterChoiceTest, AFolderThatCannotBeMadeIsRefusedWithAMessage) {
  // A plain file where the folder should be makes both that path and any path below it impossible
  // to create.
  std::ofstream(root_ / "plik") << "x";
  const std::string file = (root_ / "plik").string();
  const struct {
    std::string Value;
    std::string Error;
  } cases[] = {
      {"virtual:", "LUMORA_ADAPTER: brak katalogu po \"virtual:\""},
      {"virtual:" + file, "LUMORA_ADAPTER: nie można utworzyć katalogu \"" + file + "\""},
      {"virtual:" + file + "/sub",
       "LUMORA_ADAPTER: nie można utworzyć katalogu \"" + file + "/sub\""},
  };
  for (const auto& c : cases) {
    const AdapterChoice choice = ChooseAdapter(c.Value, Usb());
    EXPECT_EQ(choice.Adapter, nullptr) << c.Value;
    EXPECT_EQ(choice.Error, c.Error);
  }
  EXPECT_EQ(made_, nullptr);
}

}  // namespace
}  // namespace lumora::testing
