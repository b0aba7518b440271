/*
 * Formats a load report and a short look at an existing database as aligned Spanish text on a
 * caller's stream. Both printers build their lines from the same small helpers for padding, dates,
 * grouped numbers and seconds, which return strings and keep no state. The load report prints
 * figures already gathered, while the database summary runs its own SELECTs over the given
 * connection and writes rows as they arrive.
 */
#include "tools/Summary.h"

#include <cstdio>

#include "platform/dt40/Declarations.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"

namespace kelvo::tools {

namespace {

// Pads to `width` characters (not bytes: accents take two).
std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text);
  // Text already at or beyond the width skips the loop and comes back whole, so a long value
  // shifts its line rather than being cut.
  for (std::size_t n = rt::utf8Length(text); n < width; ++n) out += ' ';
  return out;
}

std::string padLeft(std::string_view text, std::size_t width) {
  std::string out;
  for (std::size_t n = rt::utf8Length(text); n < width; ++n) out += ' ';
  return out + std::string(text);
}

std::string dottedDate(rt::Date date) {
  // Date 0 means no date and prints as nothing, so it must not reach the calendar conversion.
  if (date == 0) return "";
  const rt::Ymd d = rt::ymdFromDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

std::string engineLabel(db::Engine engine) { return engine == db::Engine::PostgreSQL ? "PostgreSQL" : "SQLite"; }

}  // namespace

std::string groupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  // The sign is set aside so that it doesn't count as a digit; otherwise -123456 would become
  // "-.123.456".
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in wherever a multiple of three digits remains: 1234567 gets one at i = 1 (6
    // left) and i = 4 (3 left). Testing i first prevents a leading dot in 123456.
    if (i && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string spanishSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  std::string out = text;
  for (auto& c : out) {
    if (c == '.') c = ',';
  }
  return out;
}

void printLoadReport(const LoadReport& report, std::ostream& out) {
  out << "Base de datos de demostración: " << report.target << " (" << engineLabel(report.engine) << ")\n";
  out << "Semilla " << report.config.seed << ", escala " << report.config.scale << ", fecha de referencia "
      << dottedDate(report.config.today) << "\n\n";
  // The widths 8, 14 and 11 are repeated in the table rows and the total below; change them
  // together.
  out << padRight("Tabla", 8) << padLeft("Filas", 14) << padLeft("Segundos", 11) << "\n";
  for (const auto& t : report.tables) {
    out << padRight(t.table, 8) << padLeft(groupedNumber(t.rows), 14) << padLeft(spanishSeconds(t.seconds), 11) << "\n";
  }
  out << padRight("Total", 8) << padLeft(groupedNumber(report.totalRows()), 14) << "\n\n";
  out << "Índices: " << spanishSeconds(report.indexSeconds)
      << " s. Tiempo total: " << spanishSeconds(report.totalSeconds) << " s.\n";
}

void printDatabaseSummary(db::Connection& conn, rt::Date today, std::ostream& out, bool withCounts) {
  int column = 0;
  if (withCounts) out << "Tablas del módulo (filas):\n";
  for (const auto& table : dt40::tables()) {
    if (!withCounts) break;
    if (table.isAlias()) continue;
    std::int64_t rows = 0;
    // Counting a table that doesn't exist would be an SQL error, so its absence is checked first
    // and shown in the count's place.
    if (moduleTableExists(conn, table.sqlName)) {
      auto q = conn.prepare("SELECT COUNT(*) FROM " + table.sqlName);
      if (q->step()) rows = q->getInt(0);
      out << "  " << padRight(table.prefix, 5) << padLeft(groupedNumber(rows), 11);
    } else {
      out << "  " << padRight(table.prefix, 5) << padLeft("(no existe)", 11);
    }
    // Four tables to a line; aliases were skipped before this count, but absent tables take a
    // cell. The check after the loop ends a partly filled line.
    if (++column % 4 == 0) out << "\n";
  }
  if (column % 4) out << "\n";
  if (withCounts) out << "\n";

  out << "Algunos equipos:\n";
  {
    auto q = conn.prepare("SELECT NRO_MAQUINA, DESCRIPCION FROM MAQ ORDER BY NRO_MAQUINA LIMIT 5");
    while (q->step()) out << "  " << padRight(q->getText(0), 17) << q->getText(1) << "\n";
  }

  out << "\nPreventivos programados para las próximas dos semanas (desde el " << dottedDate(today) << "):\n";
  {
    auto q = conn.prepare(
        "SELECT MSI.F_MP, MSI.NRO_MAQUINA, MSI.PERIOD, MSI.DESCRIPCION FROM MSI "
        "WHERE MSI.TIPO_MP = 'P' AND MSI.F_MP >= ? AND MSI.F_MP <= ? "
        "ORDER BY MSI.F_MP NULLS FIRST, MSI.NRO_MAQUINA, MSI.PERIOD LIMIT 8");
    q->bindDate(1, today);
    // Both bounds are inclusive, so a preventive dated exactly today + 14 is listed.
    q->bindDate(2, today + 14);
    int shown = 0;
    while (q->step()) {
      out << "  " << dottedDate(q->getDate(0)) << "  " << padRight(q->getText(1), 13) << padRight(q->getText(2), 5)
          << q->getText(3) << "\n";
      ++shown;
    }
    if (!shown) out << "  (ninguno)\n";
  }

  out << "\nReparaciones externas vencidas (debían volver antes del " << dottedDate(today) << "):\n";
  {
    // A repair due today is not yet overdue, as the comparison is strict. Rows with a NULL ESTADO
    // or F_ESTIMADA fail the WHERE and stay out.
    auto q = conn.prepare(
        "SELECT N_SALIDA, NRO_MAQUINA, PROVEEDOR, F_ESTIMADA FROM NRP "
        "WHERE ESTADO <> 'R' AND F_ESTIMADA < ? ORDER BY F_ESTIMADA, N_SALIDA LIMIT 5");
    q->bindDate(1, today);
    int shown = 0;
    while (q->step()) {
      out << "  Salida " << padLeft(std::to_string(q->getInt(0)), 6) << "  " << padRight(q->getText(1), 13)
          << padRight(q->getText(2), 11) << "regreso estimado " << dottedDate(q->getDate(3)) << "\n";
      ++shown;
    }
    if (!shown) out << "  (ninguna)\n";
  }
}

}  // namespace kelvo::tools
