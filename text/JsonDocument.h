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
  // Parses an answer body: UTF-8 with or without BOM, or GBK.
  void ParseBody(std::string_view body);
  int MemberCount(std::string_view path) const;
  std::string TextAt(std::string_view path) const;
  void Clear();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pixora
