#pragma once
// Fuzzy matcher: how well a text answers a query, as a score from 0 (nothing of the query
// found) to 100 (every query word found as written). The module sets its options at load
// and uses it no further; it is here for the windows that search by words.

#include <string_view>

namespace kelvo::classlib {

class FuzzyClass {
 public:
  // Options.
  static constexpr int WordOnly = 1;       // 1: query words match whole words only
  static constexpr int CaseSensitive = 2;  // 1: letters must match in case

  void Init();  // options back to 0
  void Kill();
  void SetOption(int option, int value);  // unknown options are ignored
  int GetOption(int option) const;        // 0 for unknown ones

  // Per query word: 100 when found (as a whole word, or anywhere in a word unless
  // WordOnly), else the share of its leading characters that start some word of the text.
  // The score is the average over the query's words; an empty query scores 0.
  int Match(std::string_view text, std::string_view query) const;

 private:
  int wordOnly_ = 0;
  int caseSensitive_ = 0;
};

}  // namespace kelvo::classlib
