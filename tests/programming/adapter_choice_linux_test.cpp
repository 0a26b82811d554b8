// The serial form of LUMORA_ADAPTER on Linux, "tty:", and the messages that name it.
#include <gtest/gtest.h>

#include <string>

#include "adapter_choice_fixture.h"
#include "programming/adapter_choice.h"
#include "programming/adapters/tty_adapter.h"

namespace lumora::testing {
namespace {

// The device is opened with the programming window, so a missing one is no start-up error.
TEST_F(AdapterChoiceTest, TtyTakesTheSerialBackendOnThePath) {
  const AdapterChoice choice = ChooseAdapter("tty:" + (root_ / "ttyUSB7").string(), Usb());
  EXPECT_EQ(choice.Error, "");
  ASSERT_NE(dynamic_cast<TtyAdapter*>(choice.Adapter.get()), nullptr);
  LineHandle handle = 0;
  EXPECT_EQ(choice.Adapter->Open(0, &handle), LineStatus::NotFound);
  EXPECT_EQ(made_, nullptr);
}

// The message for an unknown value lists the forms of this system.
TEST_F(AdapterChoiceTest, AnythingElseIsRefusedWithAMessage) {
  const struct {
    std::string Value;
    std::string Error;
  } cases[] = {
      {"xyz",
       "LUMORA_ADAPTER: nieznana wartość \"xyz\"; dozwolone: virtual, virtual:KATALOG, usb, "
       "tty:URZĄDZENIE"},
      {"Virtual",
       "LUMORA_ADAPTER: nieznana wartość \"Virtual\"; dozwolone: virtual, "
       "virtual:KATALOG, usb, tty:URZĄDZENIE"},
      {" usb",
       "LUMORA_ADAPTER: nieznana wartość \" usb\"; dozwolone: virtual, virtual:KATALOG, usb, "
       "tty:URZĄDZENIE"},
      {"tty:", "LUMORA_ADAPTER: brak ścieżki urządzenia po \"tty:\""},
      {"tty",
       "LUMORA_ADAPTER: nieznana wartość \"tty\"; dozwolone: virtual, virtual:KATALOG, usb, "
       "tty:URZĄDZENIE"},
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
