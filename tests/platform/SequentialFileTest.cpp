#include "platform/SequentialFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace pixora {
namespace {

// Another program changes the file after it was opened: the reading sees the
// file as it was opened, or less of it, and tells a shortened one.
TEST(SequentialFile, ReadsAtMostTheSizeAtOpenAndTellsAShortenedFile) {
  struct Case {
    const char* name;
    void (*change)(const std::string& native);
    std::string read;
    bool shrunk;
  } cases[] = {
      {"unchanged", [](const std::string&) {}, "0123456789", false},
      {"grown", [](const std::string& native) { std::ofstream(native, std::ios::app) << "more"; },
       "0123456789", false},
      {"shortened", [](const std::string& native) { ASSERT_EQ(::truncate(native.c_str(), 4), 0); },
       "0123", true},
      {"emptied", [](const std::string& native) { ASSERT_EQ(::truncate(native.c_str(), 0), 0); },
       "", true},
  };
  TempFolder temp;
  const std::string path = temp.path() + "/缓存.krs";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "0123456789"));
    FileValue<SequentialFile> file = SequentialFile::Open(path);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->size_at_open(), 10u);
    c.change(FileSystem::NativePath(path));
    std::string buffer;
    // Small chunks, so that the change falls between reads.
    for (;;) {
      const FileValue<std::size_t> got = file->ReadMore(buffer, 3);
      ASSERT_TRUE(got.ok());
      if (*got == 0) break;
    }
    EXPECT_EQ(buffer, c.read);
    EXPECT_EQ(file->bytes_read(), c.read.size());
    EXPECT_EQ(file->shrunk(), c.shrunk);
  }
}

}  // namespace
}  // namespace pixora
