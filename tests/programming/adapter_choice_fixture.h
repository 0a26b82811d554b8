#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "programming/adapter_choice.h"
#include "programming/virtual/virtual_adapter.h"
#include "support/temp_folder.h"

namespace lumora::testing {

// A folder for the values that name one, and a stand-in for the USB backend that the choice
// must hand back untouched.
class AdapterChoiceTest : public ::testing::Test {
 protected:
  UsbLineFactory Usb() {
    return [this] {
      auto adapter = std::make_unique<VirtualAdapter>();
      made_ = adapter.get();
      return adapter;
    };
  }

  TempFolder folder_;
  const std::filesystem::path& root_ = folder_.Path();
  const ProgrammerLine* made_ = nullptr;
};

}  // namespace lumora::testing
