/*
 * Creates a unique folder with mkdtemp and keeps its native path for removal and its GBK path for
 * the code under test. The Chinese variant adds a "程序" subfolder, which goes when the root is
 * removed.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "text/CodePage.h"

namespace pixora {

TempFolder::TempFolder(TempFolderName name) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pixora-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so `pattern` then holds the created path.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  root_native_ = pattern;
  path_ = CodePage::Utf8ToGbk(root_native_);
  if (name == TempFolderName::Ascii) return;
  path_ += "/程序";
  if (!FileSystem::CreateDirectory(path_)) ADD_FAILURE() << "cannot create " << root_native_;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports failures instead of throwing them from the destructor.
  std::filesystem::remove_all(root_native_, ignored);
}

}  // namespace pixora
