/*
 * Scores how well a text answers a query: one splitter cuts both into words under the same case
 * option, so they compare byte for byte, and the query words' best results are averaged.
 */
#include "platform/classlib/FuzzyClass.h"

#include <string>
#include <vector>

#include "platform/runtime/Text.h"

namespace kelvo::classlib {

namespace {

std::vector<std::string> words(std::string_view text, bool caseSensitive) {
  const std::string t = caseSensitive ? std::string(text) : rt::upper(text);
  std::vector<std::string> out;
  std::string w;
  for (char c : t) {
    const auto u = static_cast<unsigned char>(c);
    // Letters, digits and every byte of a multi-byte character belong to words.
    if (u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      w += c;
    } else if (!w.empty()) {
      out.push_back(std::move(w));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      w.clear();
    }
  }
  if (!w.empty()) out.push_back(std::move(w));
  return out;
}

}  // namespace

void FuzzyClass::Init() { wordOnly_ = caseSensitive_ = 0; }
void FuzzyClass::Kill() {}

void FuzzyClass::SetOption(int option, int value) {
  if (option == WordOnly) wordOnly_ = value;
  if (option == CaseSensitive) caseSensitive_ = value;
}

int FuzzyClass::GetOption(int option) const {
  if (option == WordOnly) return wordOnly_;
  if (option == CaseSensitive) return caseSensitive_;
  return 0;
}

int FuzzyClass::Match(std::string_view text, std::string_view query) const {
  const auto q = words(query, caseSensitive_ != 0);
  // A query of blanks or punctuation has no words; leaving here also keeps the final division off
  // zero.
  if (q.empty()) return 0;
  const auto t = words(text, caseSensitive_ != 0);
  int total = 0;
  for (const auto& qw : q) {
    int best = 0;
    for (const auto& tw : t) {
      if (tw == qw || (!wordOnly_ && tw.find(qw) != std::string::npos)) {
        best = 100;
        break;
      }
      std::size_t common = 0;
      while (common < qw.size() && common < tw.size() && qw[common] == tw[common]) ++common;
      // Shared leading bytes as a percentage: "PRINTER" against "PRINT" shares 5 of 7, so 500 / 7
      // gives 71.
      best = std::max(best, static_cast<int>(100 * common / qw.size()));
    }
    total += best;
  }
  // Fractions are dropped: 100 and 71 average to 85.
  return total / static_cast<int>(q.size());
}

}  // namespace kelvo::classlib
