/*
 * Turns script text into a list of commands for the runner, without running anything. The text is
 * cut into numbered lines, each line into words, and the first word picks the case. A call
 * swallows the lines up to its end and keeps them as raw text; their verbs are not checked here.
 * Problems become Error commands in the same list, so parsing carries on to the last line.
 */
#include "host/ScriptParser.h"

#include <array>
#include <optional>

#include "platform/runtime/Text.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::host {

namespace {

constexpr std::array kInCallVerbs{
  std::string_view{ "expect" }, std::string_view{ "dump" },   std::string_view{ "rows" },
  std::string_view{ "select" }, std::string_view{ "type" },   std::string_view{ "accept" },
  std::string_view{ "press" },  std::string_view{ "tab" },    std::string_view{ "locate" },
  std::string_view{ "key" },    std::string_view{ "answer" }, std::string_view{ "pick" },
  std::string_view{ "close" },  std::string_view{ "popup" },
};

std::string at(int line, std::string_view text) { return "línea " + std::to_string(line) + ": " + std::string(text); }

ScriptCommand error(int line, std::string_view text) {
  ScriptCommand c;
  c.kind = ScriptCommand::Kind::Error;
  c.line = line;
  c.error = at(line, text);
  return c;
}

// Lines of the text, without their line ends (a CR before the LF is dropped too).
std::vector<std::string_view> lines(std::string_view text) {
  // These views point into the caller's text, which must outlive them. A final line end adds no
  // empty line: "a\nb\n" gives two lines.
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// The words of a line; nullopt with `problem` set when the line does not split.
std::optional<std::vector<std::string>> words(std::string_view line, std::string& problem) {
  try {
    return ui::splitScriptLine(line);
  } catch (const ui::ScriptError& e) {
    problem = e.what();
    return std::nullopt;
  }
}

// Looks at the first word alone, so "end x" closes a block too and parseScript reports the extra
// word. A line that does not split is not an end and stays in the block's body.
bool isEnd(std::string_view line) {
  std::string ignored;
  auto w = words(line, ignored);
  return w && !w->empty() && rt::equalNoCase((*w)[0], "end");
}

}  // namespace

std::span<const std::string_view> inCallVerbs() { return kInCallVerbs; }

bool isInCallVerb(std::string_view verb) {
  for (auto v : kInCallVerbs)
    if (rt::equalNoCase(v, verb)) return true;
  return false;
}

std::vector<ScriptCommand> parseScript(std::string_view text) {
  std::vector<ScriptCommand> out;
  const auto all = lines(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::string problem;
    auto w = words(all[i], problem);
    if (!w) {
      out.push_back(error(number, problem));
      continue;
    }
    // A line without words gives no command but still counts in the numbering.
    if (w->empty()) continue;
    const std::string& verb = (*w)[0];
    const std::size_t args = w->size() - 1;

    if (rt::equalNoCase(verb, "set")) {
      if (args != 2) {
        out.push_back(error(number, "«set» necesita un nombre y un valor: set NOMBRE VALOR"));
        continue;
      }
      ScriptCommand c;
      c.kind = ScriptCommand::Kind::Set;
      c.line = number;
      c.name = (*w)[1];
      c.value = (*w)[2];
      out.push_back(std::move(c));
    } else if (rt::equalNoCase(verb, "print")) {
      if (args != 1) {
        out.push_back(error(number, "«print» necesita un nombre: print NOMBRE"));
        continue;
      }
      ScriptCommand c;
      c.kind = ScriptCommand::Kind::Print;
      c.line = number;
      c.name = (*w)[1];
      out.push_back(std::move(c));
    } else if (rt::equalNoCase(verb, "call")) {
      if (args != 1) {
        out.push_back(error(number, "«call» necesita el nombre de una entrada: call ENTRADA"));
        // Skip its block so its lines are not read as top-level commands.
        while (i + 1 < all.size() && !isEnd(all[i + 1])) ++i;
        // Steps over the block's end as well, which would otherwise be reported as an end without
        // a call.
        if (i + 1 < all.size()) ++i;
        continue;
      }
      ScriptCommand c;
      c.kind = ScriptCommand::Kind::Call;
      c.line = number;
      c.name = (*w)[1];
      std::size_t j = i + 1;
      for (; j < all.size() && !isEnd(all[j]); ++j) c.body.emplace_back(all[j]);
      if (j == all.size()) {
        out.push_back(error(number, "falta «end» para «call " + c.name + "»"));
        // The search has used up the script, so this also ends the outer loop; the unfinished call
        // is not run.
        i = j;
        continue;
      }
      std::string endProblem;
      auto endWords = words(all[j], endProblem);
      if (endWords && endWords->size() != 1) {
        // The call goes in first, so it still runs before the error on its end line is reported.
        out.push_back(std::move(c));
        out.push_back(error(static_cast<int>(j) + 1, "«end» no lleva argumentos"));
        i = j;
        continue;
      }
      out.push_back(std::move(c));
      // Leaves i on the end line; the loop's own step then moves past it.
      i = j;
    } else if (rt::equalNoCase(verb, "end")) {
      out.push_back(error(number, "«end» sin «call»"));
    } else if (isInCallVerb(verb)) {
      out.push_back(
          error(number, "«" + verb + "»: no hay ninguna ventana abierta (la acción va entre «call» y «end»)"));
    } else {
      out.push_back(error(number, "verbo desconocido «" + verb + "»"));
    }
  }
  return out;
}

}  // namespace kelvo::host
