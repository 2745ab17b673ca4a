#include "text/DecodeBytes.h"

#include <algorithm>
#include <string>

#include "text/CodePage.h"

namespace pixora {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The converter's name for a character set as pages declare it. The names
// the Chinese code page goes by all mean the full GBK table, as browsers read
// them. Empty for names that could carry converter options.
std::string ConverterName(std::string_view declared) {
  const std::string name = Lower(declared);
  if (name.empty() || name.find('/') != std::string::npos) return {};
  if (name == "unicode" || name == "utf-16" || name == "utf-16le") return "UTF-16LE";
  if (name == "unicodefffe" || name == "utf-16be") return "UTF-16BE";
  if (name == "utf-8" || name == "utf8") return "UTF-8";
  if (name == "gbk" || name == "gb2312" || name == "x-gbk" || name == "cp936") return "GBK";
  return name;
}

// A byte-order mark is not part of the text.
std::string_view WithoutByteOrderMark(std::string_view bytes, const std::string& name) {
  if (name == "UTF-8" && bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  if (name == "UTF-16LE" && bytes.starts_with("\xFF\xFE")) return bytes.substr(2);
  if (name == "UTF-16BE" && bytes.starts_with("\xFE\xFF")) return bytes.substr(2);
  return bytes;
}

}  // namespace

std::string DecodeBytes(std::string_view bytes, std::string_view charset) {
  if (bytes.empty()) return {};
  const std::string name = ConverterName(charset);
  if (name.empty()) return std::string(bytes);
  const std::string_view text = WithoutByteOrderMark(bytes, name);
  if (name == "UTF-8" || name == "GBK") {
    std::optional<std::string> gbk = CodePage::Convert(text, name.c_str(), "GBK");
    return gbk ? std::move(*gbk) : std::string(bytes);
  }
  // Through UTF-8: a character GBK has no place for then fails in the second
  // step, where its width is known, and costs one "?". Converted directly, the
  // converter would only say where it starts, and skipping a single byte of it
  // would misread the rest as characters of their own.
  std::optional<std::string> utf8 = CodePage::Convert(text, name.c_str(), "UTF-8");
  if (!utf8) return std::string(bytes);
  std::optional<std::string> gbk = CodePage::Convert(*utf8, "UTF-8", "GBK");
  return gbk ? std::move(*gbk) : std::string(bytes);
}

}  // namespace pixora
