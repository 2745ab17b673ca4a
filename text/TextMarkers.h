#pragma once
// Cutting values out of GBK texts by literal markers. Positions are 1-based
// byte positions; searches walk GBK characters, so a match never begins on the
// second byte of a two-byte character. Case folding touches ASCII letters only.

#include <string>
#include <string_view>
#include <vector>

namespace pixora {

enum class CaseRule { Sensitive, Insensitive };

// Stands for one double quote in marker texts of TextBetween.
inline constexpr std::string_view kQuotePlaceholder = "#引号";

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        size_t start = 1, CaseRule rule = CaseRule::Sensitive);
std::string TextBefore(std::string_view text, std::string_view marker, size_t start = 1,
                       CaseRule rule = CaseRule::Sensitive);
int CountOccurrences(std::string_view text, std::string_view sought,
                     CaseRule rule = CaseRule::Insensitive);

enum class MarkerMode { Remove, Keep };
// Cuts (Remove) or empties (Keep) marked sections, one round per occurrence of
// `left`. A round finds its value as TextBetween does, so "#引号" in a marker
// stands for a double quote there, and replaces left + value + right with the
// markers as given.
std::string RemoveMarkedSections(std::string_view text, std::string_view left,
                                 std::string_view right, MarkerMode mode = MarkerMode::Remove);

// Bytes that the items of one extraction may hold together: far above any
// real answer, it keeps a hostile one (many left markers before one distant
// right marker, items of about the square of its size) from exhausting memory.
inline constexpr size_t kExtractOutputBudget = size_t{64} << 20;

struct ExtractOptions {
  CaseRule rule = CaseRule::Sensitive;
  size_t max_length = 0;  // 0: no limit; else items must be shorter
  std::string prefix;
  std::string suffix;
  bool include_left = false;
  bool include_right = false;
  size_t start = 1;
  size_t output_budget = kExtractOutputBudget;
};
// Empties `out`, fills it, returns its size. The search for the next left
// marker starts right after the previous one, so pieces may nest. Extraction
// stops before an item that would take the items kept past the budget.
// Time grows with the text plus the items kept.
size_t ExtractAllBetween(std::string_view text, std::string_view left, std::string_view right,
                         std::vector<std::string>& out, const ExtractOptions& options = {});

struct ReplacePair {
  std::string_view old_text;
  std::string_view new_text;
};
struct ReplaceOptions {
  int count = -1;  // -1: all occurrences
  size_t start = 1;
  CaseRule rule = CaseRule::Insensitive;
};
std::string MultiReplace(std::string_view text, const std::vector<ReplacePair>& pairs,
                         const ReplaceOptions& options = {});
// Every occurrence, case-sensitive, left to right without re-scanning.
std::string ReplaceAll(std::string_view text, std::string_view old_text, std::string_view new_text);

std::string SanitizeFileName(std::string_view text);

// Removes ASCII spaces and full-width spaces (GBK A1 A1) at both ends.
std::string TrimSpaces(std::string_view text);

// 0-based byte index of the first `sought` at or after the 0-based byte index
// `from`, walking GBK characters from `from`; npos when missing, when `from`
// lies beyond the text, or when `sought` is empty.
size_t FindText(std::string_view text, std::string_view sought, size_t from = 0,
                CaseRule rule = CaseRule::Sensitive);

// Whether `sought` occurs in `text` (FindText from the start).
bool ContainsText(std::string_view text, std::string_view sought,
                  CaseRule rule = CaseRule::Sensitive);

// Whether the two texts are the same, with ASCII letters folded when the
// rule ignores case (second bytes of two-byte characters never fold).
bool SameText(std::string_view a, std::string_view b, CaseRule rule = CaseRule::Sensitive);

// The pieces between separators in order, empty pieces included; an empty text
// gives none, and nothing follows a final separator. Views into `text`.
std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator);

}  // namespace pixora
