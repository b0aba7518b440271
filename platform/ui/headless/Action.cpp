// Script lines into actions.

#include <cctype>
#include <charconv>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Events.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::ui {

// A line of nothing but spaces and tabs gives an empty string: find_first_not_of then answers
// npos, and substr would throw on it.
std::string scriptLineText(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string() : std::string(rt::clip(line.substr(start)));
}

// Quotes may open and close anywhere in a word and only join text, so `a"b c"d` is the single word
// `ab cd`. Blanks and # inside quotes are ordinary characters. Throws ScriptError when a quote is
// still open at the end of the line.
std::vector<std::string> splitScriptLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    // A # starts a comment only where a word would begin; in `a#b` it is part of the word.
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    while (i < line.size() && !blank(line[i])) {
      if (line[i] != '"') {
        word += line[i++];
        continue;
      }
      ++i;  // opening quote
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += c;
      }
      if (!closed) throw ScriptError("Falta cerrar las comillas: " + std::string(line));
    }
    // Pushed even when empty, so `type ?X ""` still counts two arguments and types an empty text.
    words.push_back(std::move(word));
  }
  return words;
}

namespace {

[[noreturn]] void bad(const std::string& what, std::string_view line) {
  throw ScriptError(what + ": " + std::string(rt::clip(line)));
}

// The whole word must be a decimal int of at least 1: "3x" stops short of `end`, a number too
// large for int sets `ec`, and "0" and "-2" fail the last test. Callers can therefore subtract 1
// or cast to an unsigned type.
int positive(const std::string& word, const char* what, std::string_view line) {
  int n = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, n);
  if (ec != std::errc() || p != end || n < 1) bad(std::string(what) + " no válido «" + word + "»", line);
  return n;
}

}  // namespace

// Gives nullopt for a blank or comment line and throws ScriptError for one it can't read. Only the
// verb is lower-cased here; control names and texts keep the case they were typed in.
std::optional<Action> parseAction(std::string_view line) {
  const std::vector<std::string> w = splitScriptLine(line);
  if (w.empty()) return std::nullopt;
  Action a;
  a.line = scriptLineText(line);
  std::string verb = w[0];
  for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t args = w.size() - 1;
  // The count must match exactly, so a text with spaces has to be quoted to arrive as one
  // argument.
  auto need = [&](std::size_t n, const char* usage) {
    if (args != n) bad(std::string("Uso: ") + usage, line);
  };

  if (verb == "expect") {
    need(1, "expect PROCEDIMIENTO");
    a.verb = Verb::Expect;
    a.target = w[1];
  } else if (verb == "dump") {
    need(0, "dump");
    a.verb = Verb::Dump;
  } else if (verb == "rows") {
    need(1, "rows LISTA");
    a.verb = Verb::Rows;
    a.target = w[1];
  } else if (verb == "select") {
    need(2, "select LISTA N");
    a.verb = Verb::Select;
    a.target = w[1];
    a.number = positive(w[2], "Número de fila", line);
  } else if (verb == "type") {
    need(2, "type CONTROL TEXTO");
    a.verb = Verb::Type;
    a.target = w[1];
    a.text = w[2];
  } else if (verb == "accept") {
    need(1, "accept CONTROL");
    a.verb = Verb::Accept;
    a.target = w[1];
  } else if (verb == "press") {
    need(1, "press CONTROL");
    a.verb = Verb::Press;
    a.target = w[1];
  } else if (verb == "tab") {
    need(2, "tab HOJA N");
    a.verb = Verb::Tab;
    a.target = w[1];
    a.number = positive(w[2], "Número de pestaña", line);
  } else if (verb == "locate") {
    need(2, "locate LISTA TEXTO");
    a.verb = Verb::Locate;
    a.target = w[1];
    a.text = w[2];
  } else if (verb == "key") {
    need(1, "key alt+f11|alt+f12");
    a.verb = Verb::Key;
    const std::string k = rt::upper(w[1]);
    if (k == "ALT+F11") {
      a.number = kAltF11;
    } else if (k == "ALT+F12") {
      a.number = kAltF12;
    } else {
      bad("Tecla desconocida «" + w[1] + "» (alt+f11 o alt+f12)", line);
    }
    a.text = w[1];
  } else if (verb == "answer") {
    need(1, "answer yes|no|ok|cancel");
    a.verb = Verb::Answer;
    const std::string b = rt::upper(w[1]);
    if (b == "YES") {
      a.button = kYes;
    } else if (b == "NO") {
      a.button = kNo;
    } else if (b == "OK") {
      a.button = kOk;
    } else if (b == "CANCEL") {
      a.button = kCancel;
    } else {
      bad("Respuesta desconocida «" + w[1] + "» (yes, no, ok o cancel)", line);
    }
  } else if (verb == "pick") {
    need(1, "pick AAAA-MM-DD");
    a.verb = Verb::Pick;
    const auto d = rt::dateFromIso(w[1]);
    if (!d || *d == 0) bad("Fecha no válida «" + w[1] + "» (AAAA-MM-DD)", line);
    a.date = *d;
    a.text = w[1];
  } else if (verb == "popup") {
    constexpr const char* usage = "Uso: popup LISTA OPCIÓN [ARCHIVO [csv|csv-es|xlsx|pdf] [overwrite]]";
    // Two to five arguments: list and option, then optionally file, format and overwrite. The
    // upper limit doesn't check the order of the last two; the loop below does.
    if (args < 2 || args > 5) bad(usage, line);
    a.verb = Verb::Popup;
    a.target = w[1];
    a.text = w[2];
    if (args >= 3) a.file = w[3];
    // After FILE: its format, then "overwrite", each at most once, in that order (any case).
    for (std::size_t i = 4; i < w.size(); ++i) {
      // In `popup ?L Exportar out.dat XLSX overwrite` the format is w[4] and overwrite w[5]. A
      // second overwrite falls through to the format test, matches no name there and ends in the
      // usage error.
      std::string word = w[i];
      for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (word == "overwrite" && !a.overwrite) {
        a.overwrite = true;
        continue;
      }
      bool known = false;
      for (FileFormat f : { FileFormat::Csv, FileFormat::CsvSpanish, FileFormat::Xlsx, FileFormat::Pdf })
        if (word == fileFormatName(f) && !a.format && !a.overwrite) {
          // Requiring both fields to be still unset refuses a second format and a format that
          // comes after overwrite.
          a.format = f;
          known = true;
        }
      if (!known) bad(usage, line);
    }
    if (popupItemLabel(a.text).empty()) bad("Falta la opción del menú", line);
  } else if (verb == "close") {
    need(0, "close");
    a.verb = Verb::Close;
  } else {
    bad("Orden desconocida «" + w[0] + "»", line);
  }
  return a;
}

}  // namespace kelvo::ui
