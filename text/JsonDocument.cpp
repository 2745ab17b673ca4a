/*
 * Parses JSON text into an optional nlohmann value held by State, converting GBK input to UTF-8
 * first, and answers path queries against that value. Resolve first tries the whole path as one
 * top-level key. Otherwise ParsePath splits it into dot-separated steps with 1-based bracket
 * indexes, and Resolve walks them from the root. A failed parse leaves no value, and every query
 * then gives 0 or empty.
 */
#include "text/JsonDocument.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "text/CodePage.h"

namespace pixora {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One step of a path: a member name, then any number of 1-based indexes.
struct PathStep {
  std::string name;
  std::vector<long> indexes;
};

// Splits on every dot, so "a.b[2][1]" gives {a} and {b, [2, 1]}. An empty part without brackets,
// as in "a..b" or a trailing dot, or a malformed index rejects the whole path. A part of brackets
// alone, "[3]", indexes the current value.
std::optional<std::vector<PathStep>> ParsePath(std::string_view path) {
  std::vector<PathStep> steps;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find('.', from);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(from, end - from);
    from = end + 1;
    PathStep step;
    const size_t bracket = part.find('[');
    step.name = std::string(part.substr(0, bracket));
    if (step.name.empty() && bracket == std::string_view::npos) return std::nullopt;
    for (size_t at = bracket; at != std::string_view::npos;) {
      const size_t close = part.find(']', at);
      if (close == std::string_view::npos) return std::nullopt;
      long index = 0;
      const char* first = part.data() + at + 1;
      const char* last = part.data() + close;
      auto [ptr, error] = std::from_chars(first, last, index);
      if (error != std::errc() || ptr != last) return std::nullopt;
      step.indexes.push_back(index);
      // Steps past the ']'; anything but '[' after it, as in "b[2]x", rejects the path.
      at = close + 1 < part.size() ? close + 1 : std::string_view::npos;
      if (at != std::string_view::npos && part[at] != '[') return std::nullopt;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

const Json* Member(const Json& value, const std::string& name) {
  if (!value.is_object()) return nullptr;
  auto it = value.find(name);
  return it == value.end() ? nullptr : &*it;
}

const Json* Resolve(const Json& root, std::string_view gbk_path) {
  std::string path = CodePage::GbkToUtf8(gbk_path);
  // The leading "//" is optional, so "//data" and "data" resolve alike; "" or "//" alone yields
  // the root.
  if (path.starts_with("//")) path.erase(0, 2);
  if (path.empty()) return &root;
  // A top-level key may itself hold dots or brackets.
  if (const Json* whole = Member(root, path)) return whole;
  const auto steps = ParsePath(path);
  if (!steps) return nullptr;
  const Json* at = &root;
  for (const PathStep& step : *steps) {
    if (!step.name.empty()) at = Member(*at, step.name);
    for (long index : step.indexes) {
      // Indexes are 1-based: [1] is element 0. Zero, negative or past-the-end indexes, or indexing
      // a non-array, give null.
      if (!at || !at->is_array() || index < 1 || static_cast<size_t>(index) > at->size()) {
        return nullptr;
      }
      at = &(*at)[static_cast<size_t>(index - 1)];
    }
    if (!at) return nullptr;
  }
  return at;
}

}  // namespace

struct JsonDocument::State {
  std::optional<Json> value;

  void ParseUtf8(std::string_view utf8) {
    if (utf8.starts_with(kUtf8Bom)) utf8.remove_prefix(kUtf8Bom.size());
    // Passing false as the last argument makes a bad input come back as a discarded value rather
    // than throwing.
    Json parsed = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (parsed.is_discarded()) {
      value.reset();
    } else {
      value = std::move(parsed);
    }
  }
};

JsonDocument::JsonDocument() : state_(std::make_unique<State>()) {}
JsonDocument::~JsonDocument() = default;

void JsonDocument::Parse(std::string_view gbk_text) {
  state_->ParseUtf8(CodePage::GbkToUtf8(gbk_text));
}

void JsonDocument::ParseBody(std::string_view body) {
  // A BOM or valid UTF-8 is parsed as it is; anything else is taken as GBK and converted.
  if (body.starts_with(kUtf8Bom) || CodePage::IsUtf8(body)) {
    state_->ParseUtf8(body);
  } else {
    state_->ParseUtf8(CodePage::GbkToUtf8(body));
  }
}

int JsonDocument::MemberCount(std::string_view path) const {
  if (!state_->value) return 0;
  const Json* at = Resolve(*state_->value, path);
  // A scalar, null or missing path counts 0, so "//data.list" on a string gives 0.
  if (!at || !(at->is_array() || at->is_object())) return 0;
  return static_cast<int>(at->size());
}

std::string JsonDocument::TextAt(std::string_view path) const {
  if (!state_->value) return {};
  const Json* at = Resolve(*state_->value, path);
  if (!at || at->is_null()) return {};
  if (at->is_string()) return CodePage::Utf8ToGbk(at->get_ref<const std::string&>());
  // Numbers keep their JSON text ("3.8"); objects and arrays come back as JSON.
  return CodePage::Utf8ToGbk(at->dump(-1, ' ', false, Json::error_handler_t::replace));
}

void JsonDocument::Clear() {
  state_->value.reset();
}

}  // namespace pixora
