#pragma once
// A JSON document queried by path: "//data.list" (array size),
// "//data.list[k].url" with k counting from 1, and bare top-level keys.
// Texts in and out are GBK. Nothing throws out of the class.

#include <memory>
#include <string>
#include <string_view>

namespace pixora {

class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  void Parse(std::string_view gbk_text);
  // HTTP GET of the address, then Parse of the body (UTF-8 with or without
  // BOM, or GBK). Any failure leaves the document empty.
  void Load(std::string_view address);
  int MemberCount(std::string_view path) const;
  std::string TextAt(std::string_view path) const;
  void Clear();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pixora
