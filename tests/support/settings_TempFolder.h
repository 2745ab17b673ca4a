#pragma once
// A fresh folder for one test, removed with everything in it afterwards. Its
// name holds Chinese characters so that the GBK-to-UTF-8 path conversion is
// part of every test.

#include <string>

namespace pixora {

class TempFolder {
 public:
  TempFolder();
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
