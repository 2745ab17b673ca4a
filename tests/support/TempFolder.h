#pragma once
// A fresh folder for one test, removed with everything in it afterwards. By
// default its name holds Chinese characters so that the GBK-to-UTF-8 path
// conversion is part of every test; an ASCII name lets a test compare its
// paths with std::filesystem directly.

#include <string>

namespace pixora {

enum class TempFolderName { Chinese, Ascii };

class TempFolder {
 public:
  explicit TempFolder(TempFolderName name = TempFolderName::Chinese);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // GBK path of the folder, without a trailing "/".
  const std::string& path() const { return path_; }

 private:
  std::string root_native_;
  std::string path_;
};

}  // namespace pixora
