#pragma once
// Addresses of the outside services, read once at start from
// data/endpoints.ini beside the program; missing keys keep the defaults.

#include <string>
#include <string_view>

namespace pixora {

struct Endpoints {
  std::string wallpaper = "http://wallpaper.apc.360.cn";
  std::string wallpaper2 = "http://wp.birdpaper.com.cn";
  std::string image_search = "https://image.so.com";
  std::string hitokoto = "https://v1.hitokoto.cn/";
  std::string update_mirror1;
  std::string update_mirror2;
  std::string update_mirror3;
  std::string notify;
  std::string notify_target;
  std::string sample_library;
  std::string website;

  // Reads `ini_path` (GBK or UTF-8 text, section [endpoints]); a missing
  // file or key keeps the default. Values come back as GBK.
  static Endpoints Load(std::string_view ini_path);
  // The same from the file's text.
  static Endpoints Parse(std::string_view text);
};

}  // namespace pixora
