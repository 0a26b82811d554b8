// The virtual controller's files among the POSIX special files put in their place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "programming/virtual/virtual_adapter.h"
#include "virtual_wire.h"

namespace lumora::testing {
namespace {

// The report and the image are saved whole or not at all: never into a pipe put in the
// report's place, which a plain write would feed (or wait on, with nobody reading it).
TEST(VirtualAdapter, AReportThatIsAPipeIsLeftAloneAndTheFilesAreNotOk) {
  const std::filesystem::path directory = FreshDirectory();
  const std::filesystem::path report = directory / "report.txt";
  ASSERT_EQ(::mkfifo(report.c_str(), 0600), 0);
  // Someone reads the pipe, so that a write into it would not hang the test.
  const int reader = ::open(report.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    VirtualAdapter adapter(directory);
    Wire wire(adapter);
    wire.Open();
    wire.UseUsb();
    wire.Send(true, Transfer(MakeImage(10)));
    EXPECT_FALSE(adapter.FilesOk());
    wire.Close();
  }
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(report));
  EXPECT_EQ(std::filesystem::file_size(directory / "image.bin"), std::uintmax_t{kTransferBytes});
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace lumora::testing
