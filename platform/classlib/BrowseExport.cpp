/*
 * Turns a list's rows into CSV text, a workbook or a report, each fed by BrowseClass::ForEachRow
 * through a callback that handles one row at a time. shownColumns decides what goes out and in
 * which order, tying each shown column to its displayed cell and to its queue field. CSV and
 * reports use the displayed text, while the workbook takes dates, times and numbers from the queue
 * fields so that they stay real values. TakeOutputItem connects these to the window's file and
 * print calls; its file callbacks answer with an empty string for success, nullopt for a read that
 * stopped, or an error text.
 */
#include "platform/classlib/BrowseExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>
#include <vector>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/Level.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {

namespace {

using Kind = rt::Picture::Kind;

// A column a person sees: which cell shows it, which queue field it shows, and what it is.
struct Column {
  // Zero-based index into the displayed row (ui::Row). It can differ from the field index below,
  // which points into Entry::fields.
  std::size_t cell = 0;
  std::size_t field = 0;
  Kind kind = Kind::Text;
  int decimals = 0;
  int width = 0;
  std::string heading, group;
};

// The shown columns (those with a width); nullopt when the list has no window to go by, and
// then every cell is given, unheaded.
std::optional<std::vector<Column>> shownColumns(BrowseClass& list) {
  ui::Window* window = list.ListWindow();
  if (!window || list.ListControl() < 1 || window->kind(list.ListControl()) != ui::Kind::List) return std::nullopt;
  const ui::ListFormat& format = window->def(list.ListControl()).list;
  std::vector<Column> out;
  for (std::size_t i = 0; i < format.columns.size(); ++i) {
    const ui::ColumnDef& c = format.columns[i];
    if (c.width <= 0) continue;
    // The cell index is the column's place in the full format, hidden columns included. Field
    // numbers count from 1, so field 3 becomes index 2; zero or less means the field at the
    // column's own position.
    Column col{ .cell = i,
                .field = c.field > 0 ? static_cast<std::size_t>(c.field - 1) : i,
                .width = c.width,
                .heading = c.heading,
                .group = {} };
    // A picture that does not parse leaves the column as text with no decimals.
    if (const auto picture = rt::Picture::parse(c.picture)) {
      col.kind = picture->kind();
      col.decimals = picture->decimals();
    }
    // Group numbers also count from 1. A number outside the group list leaves the heading empty,
    // which WriteXlsx reads as no group.
    if (c.group >= 1 && static_cast<std::size_t>(c.group) <= format.groups.size())
      col.group = format.groups[static_cast<std::size_t>(c.group - 1)].heading;
    out.push_back(std::move(col));
  }
  return out;
}

// A number's picture pads it to its width to align it; the padding is not part of the value.
std::string_view cellText(const ui::Row& row, const Column& c) {
  std::string_view cell = c.cell < row.size() ? std::string_view(row[c.cell]) : std::string_view();
  // For an all-blank cell the search gives npos, so the minimum with the size removes the whole
  // cell instead of running past its end. "   42" becomes "42".
  if (c.kind == Kind::Number) cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
  return cell;
}

// Quotes a cell only when it holds the separator, a quote or a line break, or has a blank at
// either end. Inner quotes are doubled, so a"b comes out as "a""b".
std::string csvField(std::string_view cell, char separator) {
  // The closing zero ends the set for find_first_of, which takes it as a C string.
  const char special[] = { separator, '"', '\r', '\n', '\0' };
  const bool quote = cell.find_first_of(special) != std::string_view::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) return std::string(cell);
  std::string out = "\"";
  for (char ch : cell) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

// Gives nullopt for blank text or text that is not wholly a number, so the caller can leave the
// cell empty instead of writing 0.
std::optional<double> numberOf(const rt::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) {
    const std::string text(rt::clip(*s));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text must have been consumed: "12.5" is accepted, while "12x" stops at the x and
    // is refused.
    if (end && *end == '\0') return d;
  }
  return std::nullopt;
}

// Gives a day or time number from whatever type the field holds. Doubles are cut toward zero, text
// is tried as an ISO date before being read as a plain integer, and anything else gives 0.
std::int64_t integerOf(const rt::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (auto date = rt::dateFromIso(rt::clip(*s))) return *date;
    return std::atoll(s->c_str());
  }
  return 0;
}

// Sheet names are at most 31 characters, without []:*?/\.
std::string sheetName(std::string title) {
  for (char& c : title)
    if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = '_';
  title = std::string(rt::clip(rt::utf8Left(title, 31)));
  return title.empty() ? "Lista" : title;
}

// The row limit of an XLSX sheet. Rows count from 0, so the last usable index is 1048575.
constexpr lxw_row_t kSheetRows = 1048576;

}  // namespace

int WriteCsv(BrowseClass& list, std::ostream& out, CsvKind kind) {
  const char separator = kind == CsvKind::Spanish ? ';' : ',';
  // Goes out before the headings, because a byte-order mark counts only at the very start of the
  // file.
  if (kind == CsvKind::Spanish) out << "\xEF\xBB\xBF";
  const auto columns = shownColumns(list);
  if (columns) {
    for (std::size_t c = 0; c < columns->size(); ++c)
      out << (c ? std::string(1, separator) : "") << csvField((*columns)[c].heading, separator);
    out << "\r\n";
  }
  const int read = list.ForEachRow([&](const BrowseQueue::Entry&, const ui::Row& row) {
    // Without columns the kind of each cell is unknown, so the text goes out as it stands: no
    // padding removed and no decimal comma, even for the Spanish form.
    if (!columns) {
      for (std::size_t c = 0; c < row.size(); ++c)
        out << (c ? std::string(1, separator) : "") << csvField(row[c], separator);
    } else {
      for (std::size_t c = 0; c < columns->size(); ++c) {
        std::string cell((cellText(row, (*columns)[c])));
        // The point is replaced before csvField runs, so quoting is judged on the final text.
        // 12.50 becomes 12,50 and needs no quotes, since the separator here is a semicolon.
        if (kind == CsvKind::Spanish && (*columns)[c].kind == Kind::Number)
          std::replace(cell.begin(), cell.end(), '.', ',');
        out << (c ? std::string(1, separator) : "") << csvField(cell, separator);
      }
    }
    out << "\r\n";
    return out ? Level::Benign : Level::Fatal;
  });
  // The stream is tested again because a list with no rows never reaches the callback, and a
  // failed heading line would show only here.
  return out && read == Level::Benign ? Level::Benign : Level::Fatal;
}

std::optional<std::string> WriteXlsx(BrowseClass& list, const std::string& path) {
  const auto shown = shownColumns(list);
  // An empty vector makes the code below write every cell as plain text, without headings.
  const std::vector<Column> columns = shown ? *shown : std::vector<Column>{};
  ui::Window* window = list.ListWindow();
  // Rows go to the file as they come (constant memory), through temporary files beside it.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // In constant-memory mode the library lets go of a row once a later one is started, so
  // everything below must write rows from top to bottom.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // A bare file name has no parent folder, so the current one is used.
  options.tmpdir = const_cast<char*>(folder.empty() ? "." : folder.c_str());
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  // This is the only return before workbook_close. From here on every path must reach that call,
  // which writes the file and frees the workbook with its sheet and formats.
  if (!book) return "No se pudo crear el libro «" + path + "».";
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(window ? window->title() : "").c_str());
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd/mm/yyyy");
  lxw_format* time = workbook_add_format(book);
  format_set_num_format(time, "hh:mm");
  // Holds one format per column, whatever its kind, so that number[c] matches columns[c]. Two
  // decimals give "0.00", none gives "0".
  std::vector<lxw_format*> number;
  for (const Column& c : columns) {
    lxw_format* f = workbook_add_format(book);
    format_set_num_format(
        f, c.decimals > 0 ? ("0." + std::string(static_cast<std::size_t>(c.decimals), '0')).c_str() : "0");
    number.push_back(f);
  }

  // The next row to write, shared by the headings and the data. With a group line and a heading
  // line, data starts at row 2 and those two rows count toward the sheet's limit.
  lxw_row_t row = 0;
  const bool grouped = std::any_of(columns.begin(), columns.end(), [](const Column& c) { return !c.group.empty(); });
  for (std::size_t c = 0; c < columns.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::max(4.0, columns[c].width / 4.0), nullptr);
  if (grouped) {
    // A group's heading is written only over the first column of a run: for groups A, A, B it
    // lands in columns 0 and 2.
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (!columns[c].group.empty() && (c == 0 || columns[c - 1].group != columns[c].group))
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), columns[c].group.c_str(), bold);
    ++row;
  }
  if (!columns.empty()) {
    for (std::size_t c = 0; c < columns.size(); ++c)
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), columns[c].heading.c_str(), bold);
    ++row;
    // Row is now the first data row, so the lines above it stay in view while scrolling.
    worksheet_freeze_panes(sheet, row, 0);
  }

  bool tooMany = false;
  const int read = list.ForEachRow([&](const BrowseQueue::Entry& entry, const ui::Row& cells) {
    if (row >= kSheetRows) {
      tooMany = true;
      return Level::Fatal;
    }
    const std::size_t n = columns.empty() ? cells.size() : columns.size();
    for (std::size_t c = 0; c < n; ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      if (columns.empty()) {
        worksheet_write_string(sheet, row, col, cells[c].c_str(), nullptr);
        continue;
      }
      const Column& k = columns[c];
      // A field index beyond the entry gives a default value; the const reference keeps that
      // temporary alive for the rest of the pass.
      const rt::Value& value = k.field < entry.fields.size() ? entry.fields[k.field] : rt::Value{};
      if (k.kind == Kind::Date) {
        const rt::Ymd d = rt::ymdFromDate(static_cast<rt::Date>(integerOf(value)));
        // Year 0 stands for no date, and the cell stays empty.
        if (d.year == 0) continue;
        lxw_datetime dt{ d.year, d.month, d.day, 0, 0, 0 };
        worksheet_write_datetime(sheet, row, col, &dt, date);
      } else if (k.kind == Kind::Time) {
        const rt::Hms t = rt::hmsFromTime(static_cast<rt::Time>(integerOf(value)));
        if (!rt::isValidTime(static_cast<rt::Time>(integerOf(value)))) continue;
        // With the date parts at zero only the fraction of a day is stored, so 18:00 becomes 0.75.
        // Hundredths join the seconds, 5 and 25 giving 5.25, although the format shows only hours
        // and minutes.
        lxw_datetime dt{ 0, 0, 0, t.hour, t.minute, t.second + t.hundredths / 100.0 };
        worksheet_write_datetime(sheet, row, col, &dt, time);
      } else if (k.kind == Kind::Number) {
        if (const auto v = numberOf(value)) worksheet_write_number(sheet, row, col, *v, number[c]);
      } else {
        // Text comes from the displayed cell, not the queue field, so it reads as on screen.
        const std::string text(rt::clip(cellText(cells, k)));
        if (!text.empty()) worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
      }
    }
    ++row;
    return Level::Benign;
  });
  const lxw_error closed = workbook_close(book);
  // Tested before the read result, because the callback's own Fatal would otherwise be reported as
  // a stopped read and this message lost.
  if (tooMany) return "La lista tiene más filas de las que caben en una hoja de cálculo (1.048.576).";
  if (read != Level::Benign) return std::nullopt;
  if (closed != LXW_NO_ERROR) return "No se pudo guardar el libro «" + path + "»: " + lxw_strerror(closed) + ".";
  return std::string();
}

ui::Report ListReport(BrowseClass& list, bool& stopped) {
  ui::Window* window = list.ListWindow();
  ui::Report report = window ? ui::reportOf(*window, list.ListControl()) : ui::Report{};
  // The rows are read only when the report is produced. The function holds references to the list
  // and to stopped, so both must outlive the report.
  report.rows = [&list, &stopped](const std::function<void(const ui::Row&)>& give) {
    const auto columns = shownColumns(list);
    ui::Row out;
    const int read = list.ForEachRow([&](const BrowseQueue::Entry&, const ui::Row& cells) {
      if (!columns) {
        give(cells);
        return Level::Benign;
      }
      // The same row object is refilled for each call, so a receiver that keeps a row must copy
      // it.
      out.clear();
      for (const Column& c : *columns) out.emplace_back(rt::clip(cellText(cells, c)));
      give(out);
      return Level::Benign;
    });
    // The flag is only ever raised here, so the caller must set it to false beforehand.
    if (read != Level::Benign) stopped = true;
    return read == Level::Benign;
  };
  return report;
}

int TakeOutputItem(BrowseClass& list, std::string_view item) {
  ui::Window* window = list.ListWindow();
  if (!window) return Level::Benign;
  bool done = false;
  if (item == "export") {
    using F = ui::FileFormat;
    done = window->deliverFile(
        { F::Csv, F::CsvSpanish, F::Xlsx }, [&](F format, const std::string& path) -> std::optional<std::string> {
          ui::WaitCursor wait(window);
          if (format == F::Xlsx) return WriteXlsx(list, path);
          // Binary mode keeps the written "\r\n" as it is; text mode on Windows would turn it into
          // "\r\r\n".
          std::ofstream out(path, std::ios::binary | std::ios::trunc);
          if (!out) return "No se pudo guardar el archivo «" + path + "».";
          if (WriteCsv(list, out, format == F::CsvSpanish ? CsvKind::Spanish : CsvKind::Program) != Level::Benign) {
            if (out) return std::nullopt;  // the read stopped or failed
            return "No se pudo guardar el archivo «" + path + "».";
          }
          // Closing flushes what is still buffered, so a full disk may show up only now; the
          // stream is tested once more before success is reported.
          out.close();
          if (!out) return "No se pudo guardar el archivo «" + path + "».";
          return std::string();
        });
  } else if (item == "pdf") {
    done = window->deliverFile({ ui::FileFormat::Pdf },
                               [&](ui::FileFormat, const std::string& path) -> std::optional<std::string> {
                                 ui::WaitCursor wait(window);
                                 bool stopped = false;
                                 const ui::Report report = ListReport(list, stopped);
                                 std::string error = ui::writeReportPdf(report, path);
                                 // Checked after the PDF is written, since the rows are read
                                 // during that call. A stopped read takes precedence over any
                                 // error text.
                                 if (stopped) return std::nullopt;
                                 return error;
                               });
  } else if (item == "print") {
    bool stopped = false;
    // The order matters: stopped has its final value only once print has run through the rows.
    done = window->print(ListReport(list, stopped)) && !stopped;
  }
  // An unknown item leaves done false and so gives Benign, as does a delivery that did not
  // complete.
  return done ? Level::Notify : Level::Benign;
}

}  // namespace kelvo::classlib
