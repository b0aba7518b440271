/*
 * Lays out a report as pages of title, parameters, column headings, rows and footer, and paints
 * them on a paged device. Painter fixes the column positions once, then run() takes the rows one
 * by one and breaks the page whenever the next row would reach the footer. The orientation choice
 * and the painter share one measure of column width. spoolReport copies the rows to a temporary
 * file so that they can be replayed, while paintReportPdf sets up a PDF device and paints straight
 * from the report it is given.
 */
#include "platform/ui/qt/ReportPainter.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo::ui::qt {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A dialog unit of the windows' 8-point font is about this many points wide, and a
// character of the report's 8-point font about this many on average.
constexpr double kPointsPerUnit = 1.2;
constexpr double kPointsPerChar = 4.6;
constexpr double kGap = 4;  // points between columns

// A column as wide as on screen, or as its picture's characters need when that is more.
double columnPoints(const ReportColumn& c) { return std::max(c.width * kPointsPerUnit, c.chars * kPointsPerChar); }

QFont reportFont(double points, bool bold = false) {
  QFont f;
  f.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial") });
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// In points, with a gap counted after the last column too. Columns of width 100 with 10 characters
// and width 50 with 20 give max(120, 46) + 4 and max(60, 92) + 4, so 220.
double naturalWidth(const Report& report) {
  double w = 0;
  for (const ReportColumn& c : report.columns) w += columnPoints(c) + kGap;
  return w;
}

// Decimal cells are simply set to the right, so their decimal points line up only when they have
// the same number of decimals.
Qt::Alignment alignmentOf(Align a) {
  switch (a) {
    case Align::Right:
    case Align::Decimal:
      return Qt::AlignRight;
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

// One report on one device: the page's furniture and the rows, page by page.
class Painter {
 public:
  // Keeps references to the report and the device, so both must outlive it. The device's
  // resolution and page size must be final by now, because the column positions are worked out
  // here.
  Painter(const Report& report, QPagedPaintDevice& device)
      : report_(report),
        device_(device),
        unit_(device.logicalDpiY() / 72.0),
        printed_(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))) {
    // Columns in device pixels: as on screen, narrowed together when the page is narrower.
    const double natural = naturalWidth(report) * unit_;
    // Only the columns and their gaps shrink, not the font: 1000 pixels of columns on a page of
    // 800 give 0.8, and text that no longer fits is elided.
    const double scale = natural > device.width() ? device.width() / natural : 1.0;
    double x = 0;
    for (const ReportColumn& c : report.columns) {
      const double w = (columnPoints(c) + kGap) * unit_ * scale;
      columns_.push_back({ x, w - kGap * unit_ * scale });
      x += w;
    }
  }

  // Returns false when the painter can't start or the rows stop early. The current page gets its
  // footer in either of the last two outcomes, complete or interrupted.
  bool run() {
    if (!painter_.begin(&device_)) return false;
    startPage();
    bool any = false;
    const bool whole = !report_.rows || report_.rows([&](const Row& row) {
      any = true;
      // Tested before painting, so a row is never split between pages. startPage() resets y_ to
      // just below the new page's headings.
      if (y_ + rowHeight() > bottom()) {
        finishPage();
        device_.newPage();
        startPage();
      }
      paintRow(row);
    });
    // A report without a row source counts as complete and empty. A reading interrupted before its
    // first row doesn't claim that the list is empty.
    if (whole && !any) {
      painter_.setFont(reportFont(8, false));
      painter_.drawText(QRectF(0, y_, device_.width(), rowHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("La lista no tiene filas."));
    }
    finishPage();
    painter_.end();
    return whole;
  }

 private:
  struct Col {
    double x, w;
  };

  double pt(double points) const { return points * unit_; }
  // Fonts are measured against the device, so heights come out in its pixels and match what the
  // painter draws.
  double rowHeight() const { return QFontMetricsF(reportFont(8), &device_).height() * 1.15; }
  // The 6 extra points hold the footer's line, which finishPage() draws 3 points above the text.
  double footerHeight() const { return QFontMetricsF(reportFont(7), &device_).height() + pt(6); }
  double bottom() const { return device_.height() - footerHeight(); }

  // Title, parameters and headings are repeated on every page, which leaves y_ where the first row
  // goes.
  void startPage() {
    ++page_;
    y_ = 0;
    painter_.setPen(Qt::black);
    const QFont title = reportFont(12, true);
    painter_.setFont(title);
    const double th = QFontMetricsF(title, &device_).height();
    painter_.drawText(QRectF(0, y_, device_.width(), th), Qt::AlignLeft | Qt::AlignVCenter, qs(report_.title));
    y_ += th + pt(2);
    const QFont params = reportFont(9);
    const double ph = QFontMetricsF(params, &device_).height();
    for (const auto& [caption, value] : report_.parameters) {
      painter_.setFont(reportFont(9, true));
      // Without a caption the label has no width, and the value starts at the left edge.
      const QString label = caption.empty() ? QString() : qs(caption) + QStringLiteral(": ");
      const double lw = QFontMetricsF(painter_.font(), &device_).horizontalAdvance(label);
      painter_.drawText(QRectF(0, y_, lw + 1, ph), Qt::AlignLeft | Qt::AlignVCenter, label);
      painter_.setFont(params);
      painter_.drawText(QRectF(lw, y_, device_.width() - lw, ph), Qt::AlignLeft | Qt::AlignVCenter, qs(value));
      y_ += ph;
    }
    y_ += pt(4);
    headings();
  }

  void headings() {
    const QFont bold = reportFont(8, true);
    painter_.setFont(bold);
    const QFontMetricsF fm(bold, &device_);
    const double h = fm.height() * 1.2;
    // Groups: one heading over each run of adjacent columns of the same group.
    bool grouped = false;
    // With group ids 0, 7, 7, 0 the second pass spans columns 1 and 2 and the next starts at 3. Id
    // 0 means no group, so such a column always stands alone. The first column of a run supplies
    // the group's text.
    for (std::size_t i = 0; i < report_.columns.size();) {
      std::size_t j = i + 1;
      const int id = report_.columns[i].groupId;
      while (id && j < report_.columns.size() && report_.columns[j].groupId == id) ++j;
      if (id && !report_.columns[i].group.empty()) {
        grouped = true;
        const double x0 = columns_[i].x, x1 = columns_[j - 1].x + columns_[j - 1].w;
        painter_.drawText(QRectF(x0, y_, x1 - x0, h), Qt::AlignHCenter | Qt::AlignVCenter,
                          fm.elidedText(qs(report_.columns[i].group), Qt::ElideRight, x1 - x0));
        painter_.drawLine(QPointF(x0, y_ + h), QPointF(x1, y_ + h));
      }
      i = j;
    }
    // The group line takes up height only when at least one group heading was drawn.
    if (grouped) y_ += h + pt(1);
    for (std::size_t i = 0; i < report_.columns.size(); ++i)
      painter_.drawText(QRectF(columns_[i].x, y_, columns_[i].w, h),
                        alignmentOf(report_.columns[i].align) | Qt::AlignVCenter,
                        fm.elidedText(qs(report_.columns[i].heading), Qt::ElideRight, columns_[i].w));
    y_ += h;
    painter_.drawLine(QPointF(0, y_), QPointF(device_.width(), y_));
    y_ += pt(2);
  }

  void paintRow(const Row& row) {
    const QFont f = reportFont(8);
    painter_.setFont(f);
    const QFontMetricsF fm(f, &device_);
    const double h = rowHeight();
    // A row with fewer cells than columns leaves the rest blank; surplus cells are ignored.
    for (std::size_t i = 0; i < columns_.size() && i < row.size(); ++i)
      painter_.drawText(QRectF(columns_[i].x, y_, columns_[i].w, h),
                        alignmentOf(report_.columns[i].align) | Qt::AlignVCenter,
                        fm.elidedText(qs(row[i]), Qt::ElideRight, columns_[i].w));
    y_ += h;
  }

  // Placed from the bottom of the page, whatever y_ is, so the footer sits at the same height on a
  // half-filled last page.
  void finishPage() {
    const QFont f = reportFont(7);
    painter_.setFont(f);
    const double fh = QFontMetricsF(f, &device_).height();
    const double top = device_.height() - fh;
    painter_.drawLine(QPointF(0, top - pt(3)), QPointF(device_.width(), top - pt(3)));
    painter_.drawText(QRectF(0, top, device_.width(), fh), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Impreso el ") + printed_);
    painter_.drawText(QRectF(0, top, device_.width(), fh), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Página ") + QString::number(page_));
  }

  const Report& report_;
  QPagedPaintDevice& device_;
  QPainter painter_;
  double unit_;  // device pixels per point
  QString printed_;
  std::vector<Col> columns_;
  // Top of the next thing to paint, in device pixels from the top of the printable area.
  double y_ = 0;
  int page_ = 0;
};

}  // namespace

// Exactly 510 points still fits portrait. Columns too wide even for landscape are narrowed by
// Painter.
QPageLayout::Orientation reportOrientation(const Report& report) {
  // A4 portrait with 15 mm margins leaves about 510 points across.
  return naturalWidth(report) > 510 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool paintReport(const Report& report, QPagedPaintDevice& device) { return Painter(report, device).run(); }

std::optional<Report> spoolReport(const Report& report, std::string& error) {
  error.clear();
  if (!report.rows) return report;
  // Its name is never asked for, so on Linux the file has none (O_TMPFILE): nothing of it
  // outlives the process, whatever happens.
  auto file = std::make_shared<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kelvo-XXXXXX")));
  // Reads the file's error at the moment of failure, so it must be called before anything else
  // touches the file.
  const auto failed = [&] {
    error = "No se pudo preparar el informe: " + file->errorString().toStdString() + ".";
    return std::nullopt;
  };
  if (!file->open()) return failed();
  QDataStream out(file.get());
  // Each row: its number of cells, then each cell's UTF-8 bytes with their length.
  const bool whole = report.rows([&](const Row& row) {
    // The count comes first so that rows of different lengths can be read back.
    out << static_cast<quint32>(row.size());
    for (const std::string& cell : row)
      out << QByteArray::fromRawData(cell.data(), static_cast<qsizetype>(cell.size()));
  });
  if (!whole) return std::nullopt;
  // Flushing brings out write errors, such as a full disk, that buffering would otherwise hide
  // until later.
  if (out.status() != QDataStream::Ok || !file->flush()) return failed();
  Report spooled = report;
  // The lambda shares ownership of the file, and copies of it share one read position, so two of
  // them must not be read at the same time.
  spooled.rows = [file](const std::function<void(const Row&)>& give) {
    // Rewinding is what lets the rows be read again on each painting.
    if (!file->seek(0)) return false;
    QDataStream in(file.get());
    Row row;
    QByteArray cell;
    while (!in.atEnd()) {
      quint32 cells = 0;
      in >> cells;
      // The row is reused, so a receiver that needs its cells after the call must copy them.
      row.resize(cells);
      for (std::string& text : row) {
        in >> cell;
        text.assign(cell.constData(), static_cast<std::size_t>(cell.size()));
      }
      // Checked before the row is handed over, so a truncated one is never painted.
      if (in.status() != QDataStream::Ok) return false;
      give(row);
    }
    return true;
  };
  return spooled;
}

std::string paintReportPdf(const Report& report, const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return "No se pudo guardar el archivo «" + path + "»: " + file.errorString().toStdString() + ".";
  bool whole = false;
  {
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("Kelvo"));
    pdf.setTitle(QString::fromStdString(report.title));
    pdf.setResolution(300);
    // Set before painting because Painter reads the width at once: 180 mm between the margins in
    // portrait is about 2126 pixels at 300 dots per inch.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), reportOrientation(report), QMarginsF(15, 15, 15, 15),
                                  QPageLayout::Millimeter));
    whole = paintReport(report, pdf);
  }
  file.close();
  if (file.error() != QFileDevice::NoError)
    return "No se pudo guardar el archivo «" + path + "»: " + file.errorString().toStdString() + ".";
  // A report cut short is no report: the caller keeps nothing of it.
  return whole ? std::string() : "La lectura de la lista se interrumpió; no se guardó el PDF.";
}

void installPdfWriter() { ui::setPdfWriter(&paintReportPdf); }

}  // namespace kelvo::ui::qt
