/*
 * Decides whether a condition written as SQL text stays within a small grammar over one table's
 * columns, and gives a reason in Spanish when it does not. checkSqlCondition cuts the text into
 * tokens, then Parser walks them by recursive descent, from OR through AND and NOT down to
 * predicates and values. Nothing is built or evaluated: either the walk reaches the End token or a
 * Refused is thrown. Names must be listed functions, grammar words or columns of the table.
 */
#include "platform/classlib/SqlCondition.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <vector>

#include "platform/runtime/Text.h"

namespace kelvo::classlib {
namespace {

enum class Kind { End, Name, Text, Number, Operator, Open, Close, Comma };

// A Text token holds the content without its quotes, so 'AND' in quotes differs from the word AND
// by kind alone.
struct Token {
  Kind kind;
  std::string text;  // names upper-cased
};

// Thrown by the tokenizer and the parser alike. predicate catches it to try a second reading;
// otherwise it ends in checkSqlCondition as the answer.
struct Refused {
  std::string reason;
};

// The cast matters: std::isalpha is undefined for negative values, which bytes of accented letters
// can be where char is signed.
bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool namePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<Token> tokens(std::string_view s) {
  std::vector<Token> out;
  if (s.find('\0') != std::string_view::npos) throw Refused{ "contiene un carácter nulo" };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if ((c == '-' && i + 1 < s.size() && s[i + 1] == '-') || (c == '/' && i + 1 < s.size() && s[i + 1] == '*')) {
      // Tested before the operators, since "-" and "/" are operators themselves and "--" would
      // otherwise pass as two minus signs.
      throw Refused{ "los comentarios no se admiten" };
    } else if (c == ';') {
      throw Refused{ "el separador de sentencias «;» no se admite" };
    } else if (c == '\'') {
      // Inside quotes, semicolons and dashes are ordinary characters. A doubled quote stands for
      // one: 'a''b' gives a'b.
      std::string text;
      for (++i;; ++i) {
        if (i >= s.size()) throw Refused{ "un texto entre comillas no está cerrado" };
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            text += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        text += s[i];
      }
      out.push_back({ Kind::Text, std::move(text) });
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      const std::size_t from = i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      // A point belongs to the number only with a digit after it. "12.5" is one token, while
      // "12.", "1.2.3" and "12e3" are refused below.
      if (i + 1 < s.size() && s[i] == '.' && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      if (i < s.size() && (namePart(s[i]) || s[i] == '.'))
        throw Refused{ "número mal escrito: «" + std::string(s.substr(from, i + 1 - from)) + "»" };
      out.push_back({ Kind::Number, std::string(s.substr(from, i - from)) });
    } else if (nameStart(c)) {
      const std::size_t from = i;
      while (i < s.size() && namePart(s[i])) ++i;
      // At most one qualifier: "a.x" becomes the single token "A.X", and "a.b.c" is refused.
      if (i + 1 < s.size() && s[i] == '.' && nameStart(s[i + 1])) {
        ++i;
        while (i < s.size() && namePart(s[i])) ++i;
      }
      if (i < s.size() && s[i] == '.')
        throw Refused{ "nombre mal escrito: «" + std::string(s.substr(from, i + 1 - from)) + "»" };
      out.push_back({ Kind::Name, rt::upper(s.substr(from, i - from)) });
    } else if (c == '(') {
      out.push_back({ Kind::Open, "(" }), ++i;
    } else if (c == ')') {
      out.push_back({ Kind::Close, ")" }), ++i;
    } else if (c == ',') {
      out.push_back({ Kind::Comma, "," }), ++i;
    } else {
      // Two-character operators come first, or "<=" would be cut into "<" and "=". A single "|"
      // matches none and is refused.
      static constexpr std::array<std::string_view, 12> ops = { "<>", "!=", "<=", ">=", "||", "=",
                                                                "<",  ">",  "+",  "-",  "*",  "/" };
      bool found = false;
      for (std::string_view op : ops)
        if (s.substr(i, op.size()) == op) {
          out.push_back({ Kind::Operator, std::string(op) });
          i += op.size();
          found = true;
          break;
        }
      if (!found) throw Refused{ "el carácter «" + rt::utf8Left(s.substr(i), 1) + "» no se admite" };
    }
  }
  // Parser counts on this closing token: peek never runs off the end, and the vector is never
  // empty.
  out.push_back({ Kind::End, "" });
  return out;
}

constexpr std::array<std::string_view, 9> kFunctions = { "UPPER",  "LOWER",  "TRIM",    "LTRIM",   "RTRIM",
                                                         "LENGTH", "SUBSTR", "REPLACE", "COALESCE" };
// Words that column refuses as column names, so that a misplaced AND is not taken for a field.
constexpr std::array<std::string_view, 9> kKeywords = { "AND",  "OR", "NOT",  "BETWEEN", "IN",
                                                        "LIKE", "IS", "NULL", "ESCAPE" };
// Bounds the recursion. condition, negation and primary each use a level, so a pair of parentheses
// around a condition costs two.
constexpr int kMaxDepth = 64;

template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view word) {
  for (std::string_view w : list)
    if (w == word) return true;
  return false;
}

class Parser {
 public:
  Parser(std::vector<Token> t, const TableDecl& table, std::string alias)
      : t_(std::move(t)), table_(table), alias_(std::move(alias)) {}

  void all() {
    condition();
    // The grammar stops at the first token it cannot use. "X = 1 = 2" is a complete comparison
    // followed by a leftover "=", refused here.
    if (peek().kind != Kind::End) throw Refused{ "sobra «" + peek().text + "»" };
  }

 private:
  // Looking past the end gives the End token again, so callers may look ahead without checking.
  const Token& peek(std::size_t ahead = 0) const { return t_[std::min(at_ + ahead, t_.size() - 1)]; }
  bool word(std::string_view w, std::size_t ahead = 0) const {
    return peek(ahead).kind == Kind::Name && peek(ahead).text == w;
  }
  bool take(std::string_view w) {
    if (!word(w)) return false;
    ++at_;
    return true;
  }
  bool takeKind(Kind k) {
    if (peek().kind != k) return false;
    ++at_;
    return true;
  }
  void expect(Kind k, const char* what) {
    if (!takeKind(k))
      throw Refused{ std::string("se esperaba ") + what +
                     (peek().kind == Kind::End ? " al final" : " antes de «" + peek().text + "»") };
  }
  struct Deeper {
    explicit Deeper(int& d) : d_(d) {
      if (++d_ > kMaxDepth) throw Refused{ "demasiados paréntesis anidados" };
    }
    ~Deeper() { --d_; }
    int& d_;
  };

  void condition() {
    Deeper deeper(depth_);
    // OR is the outermost level and AND lies below it, so "a OR b AND c" groups as in SQL.
    conjunct();
    while (take("OR")) conjunct();
  }
  void conjunct() {
    negation();
    while (take("AND")) negation();
  }
  void negation() {
    Deeper deeper(depth_);
    if (take("NOT")) return negation();
    predicate();
  }
  // A predicate in parentheses, unless what follows the ")" shows it was a value: "(A.X) = 1".
  void predicate() {
    if (peek().kind == Kind::Open) {
      // An opening parenthesis may start a condition or a value, and only reading on tells which.
      // The condition is tried first, with the position kept for a second attempt.
      const std::size_t start = at_;
      try {
        ++at_;
        condition();
        expect(Kind::Close, "«)»");
        if (!continuesValue()) return;
      } catch (const Refused&) {
      }
      // In "(A.X) = 1" the first try fails at the ")" for want of a comparison, and the text is
      // read again as a value. "(A.X = 1) = 1" also comes back here and is then refused, as a
      // comparison is no value. The reason reported is that of the second reading.
      at_ = start;
    }
    value();
    if (peek().kind == Kind::Operator && isCompare(peek().text)) {
      ++at_;
      value();
      return;
    }
    if (take("IS")) {
      take("NOT");
      if (!take("NULL")) throw Refused{ "se esperaba NULL después de IS" };
      return;
    }
    const bool negated = take("NOT");
    if (take("BETWEEN")) {
      // value never consumes AND, so in "X BETWEEN 1 AND 5 AND Y = 2" the first AND belongs to
      // BETWEEN and the second is left to conjunct.
      value();
      if (!take("AND")) throw Refused{ "se esperaba AND en BETWEEN" };
      value();
    } else if (take("IN")) {
      expect(Kind::Open, "«(» después de IN");
      // At least one literal is required, so "IN ()" is refused.
      do literal();
      while (takeKind(Kind::Comma));
      expect(Kind::Close, "«)» al final de la lista de IN");
    } else if (take("LIKE")) {
      value();
    } else {
      throw Refused{ negated ? "se esperaba BETWEEN, IN o LIKE después de NOT"
                             : "se esperaba una comparación" + (peek().kind == Kind::End
                                                                    ? std::string(" al final")
                                                                    : " antes de «" + peek().text + "»") };
    }
  }
  bool continuesValue() const {
    const Token& n = peek();
    if (n.kind == Kind::Operator) return true;
    // NOT needs a second word of lookahead: it continues a value only when BETWEEN, IN or LIKE
    // follows.
    return word("IS") || word("BETWEEN") || word("IN") || word("LIKE") ||
           (word("NOT") && (word("BETWEEN", 1) || word("IN", 1) || word("LIKE", 1)));
  }
  static bool isCompare(std::string_view op) {
    return op == "=" || op == "<>" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
  }

  void value() {
    term();
    while (peek().kind == Kind::Operator && (peek().text == "||" || peek().text == "+" || peek().text == "-")) {
      ++at_;
      term();
    }
  }
  void term() {
    unary();
    while (peek().kind == Kind::Operator && (peek().text == "*" || peek().text == "/")) {
      ++at_;
      unary();
    }
  }
  void unary() {
    // One sign at most; a second one reaches primary, which refuses it.
    if (peek().kind == Kind::Operator && (peek().text == "-" || peek().text == "+")) ++at_;
    primary();
  }
  void primary() {
    Deeper deeper(depth_);
    // The reference stays good while at_ advances, because t_ does not change during parsing.
    const Token& t = peek();
    switch (t.kind) {
      case Kind::Text:
      case Kind::Number:
        ++at_;
        return;
      case Kind::Open:
        ++at_;
        value();
        expect(Kind::Close, "«)»");
        return;
      case Kind::Name:
        // Must come before column, which refuses NULL as a keyword.
        if (t.text == "NULL") {
          ++at_;
          return;
        }
        // A name directly before "(" is a call and is looked up among the functions, never among
        // the columns. The first argument is mandatory.
        if (peek(1).kind == Kind::Open) {
          if (!among(kFunctions, t.text)) throw Refused{ "la función «" + t.text + "» no se admite" };
          at_ += 2;
          value();
          while (takeKind(Kind::Comma)) value();
          expect(Kind::Close, "«)»");
          return;
        }
        column(t.text);
        ++at_;
        return;
      default:
        throw Refused{ peek().kind == Kind::End ? std::string("falta un valor al final")
                                                : "se esperaba un valor antes de «" + t.text + "»" };
    }
  }
  void column(const std::string& name) {
    std::string field = name;
    if (const auto dot = name.find('.'); dot != std::string::npos) {
      // With alias "A", both "A.X" and plain "X" lead to field X, while "B.X" is refused.
      if (name.substr(0, dot) != alias_) throw Refused{ "«" + name + "» no es una columna de " + table_.prefix };
      field = name.substr(dot + 1);
    }
    if (among(kKeywords, field) || table_.fieldIndex(field) < 0)
      throw Refused{ "«" + name + "» no es una columna de " + table_.prefix };
  }
  void literal() {
    // A minus is accepted only directly before a number: -1 passes, -'a' does not.
    if (peek().kind == Kind::Operator && peek().text == "-" && peek(1).kind == Kind::Number) ++at_;
    if (peek().kind == Kind::Text || peek().kind == Kind::Number || word("NULL")) {
      ++at_;
      return;
    }
    throw Refused{ "la lista de IN admite solo valores literales" };
  }

  std::vector<Token> t_;
  const TableDecl& table_;
  std::string alias_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<std::string> checkSqlCondition(std::string_view condition, const TableDecl& table,
                                             std::string_view alias) {
  try {
    std::vector<Token> t = tokens(condition);
    // Only the End token: a blank condition is accepted.
    if (t.size() == 1) return std::nullopt;
    // The alias is upper-cased to match the Name tokens it is compared with.
    Parser(std::move(t), table, rt::upper(alias)).all();
    return std::nullopt;
  } catch (const Refused& r) {
    return r.reason;
  }
}

}  // namespace kelvo::classlib
