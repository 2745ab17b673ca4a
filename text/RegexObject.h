#pragma once
// One regular expression over one subject text, with the scripting engine's
// semantics: UTF-16 matching, ASCII-only \w, CR and LF each a line end in
// multi-line mode. Failures give false, empty texts and 0. Replacement texts
// use the scripting engine's "$" forms: $1..$99, $&, $`, $' and $$.

#include <memory>
#include <string>
#include <string_view>

#include "text/TextMarkers.h"

namespace pixora {

struct RegexFlags {
  CaseRule rule = CaseRule::Insensitive;
  bool multiline = true;
  bool global = true;
  bool quote_placeholder = false;  // "#引号" in the pattern stands for a double quote
};

class RegexObject {
 public:
  RegexObject();
  ~RegexObject();
  RegexObject(const RegexObject&) = delete;
  RegexObject& operator=(const RegexObject&) = delete;

  [[nodiscard]] bool Search(std::string_view pattern, std::string_view subject,
                            const RegexFlags& flags = {});
  std::string GetPattern() const;
  std::string ReplaceMatches(std::string_view replacement) const;
  int MatchCount() const;
  // index is 1-based; position (optional) receives the 0-based byte offset in
  // the subject, or -1 when there is no such match. An unset group gives an
  // empty text at the position of its match.
  std::string MatchText(int index, int* position = nullptr) const;
  std::string SubMatchText(int match_index, int sub_index, int* position = nullptr) const;
  int SubMatchCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pixora
