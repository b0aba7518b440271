/*
 * Shows a folder of HTML pages in a window with a contents list, a word search and a browser pane.
 * The constructor builds the widgets and then reads the folder once into pages_, which keeps each
 * page's file name, title and folded text; searches run on that copy and do not touch the disk.
 * Both lists store the file name in their items' UserRole, so one handler opens a page from either
 * through showPage(). Pages added to the folder later are not listed until a new viewer is built.
 */
#include "platform/ui/qt/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/Help.h"

namespace kelvo::ui::qt {

namespace {

// Lower case without accents, for searching ("Selección" finds "seleccion").
QString folded(const QString& text) {
  // Form D splits an accented letter into its base and a combining mark, and the loop drops the
  // mark: "ó" becomes "o", and "ñ" becomes "n", so "año" and "ano" match each other. Both sides of
  // a comparison must be folded.
  const QString d = text.normalized(QString::NormalizationForm_D).toLower();
  QString out;
  out.reserve(d.size());
  for (const QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out;
}

QString contentsFile() { return QString::fromLatin1(kHelpContentsFile.data(), kHelpContentsFile.size()); }

}  // namespace

HelpViewer::HelpViewer(std::filesystem::path folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)) {
  setObjectName(QStringLiteral("help"));
  setWindowTitle(QStringLiteral("Ayuda de Kelvo"));
  resize(860, 560);

  auto* bar = new QHBoxLayout;
  const auto button = [&](const QString& text, const char* name) {
    auto* b = new QToolButton;
    b->setText(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
  };
  back_ = button(QStringLiteral("◀ Atrás"), "back");
  forward_ = button(QStringLiteral("Adelante ▶"), "forward");
  QToolButton* home = button(QStringLiteral("Contenido"), "home");
  bar->addStretch();

  browser_ = new QTextBrowser;
  browser_->setObjectName(QStringLiteral("page"));
  browser_->setOpenExternalLinks(false);
  // Lets relative names inside a page, such as its images, be found in the help folder.
  browser_->setSearchPaths({ QString::fromStdString(folder_.string()) });

  contents_ = new QListWidget;
  contents_->setObjectName(QStringLiteral("contents"));
  searchField_ = new QLineEdit;
  searchField_->setObjectName(QStringLiteral("search"));
  searchField_->setPlaceholderText(QStringLiteral("Palabras que buscar"));
  searchField_->setClearButtonEnabled(true);
  results_ = new QListWidget;
  results_->setObjectName(QStringLiteral("results"));
  auto* searchPage = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPage);
  searchLayout->setContentsMargins(4, 4, 4, 4);
  searchLayout->addWidget(new QLabel(QStringLiteral("Buscar en la ayuda:")));
  searchLayout->addWidget(searchField_);
  searchLayout->addWidget(results_);

  tabs_ = new QTabWidget;
  tabs_->addTab(contents_, QStringLiteral("Contenido"));
  tabs_->addTab(searchPage, QStringLiteral("Buscar"));

  auto* split = new QSplitter;
  split->addWidget(tabs_);
  split->addWidget(browser_);
  // Index 1 is the browser, which takes the extra width when the window grows. The starting sizes
  // below add up to the window's 860.
  split->setStretchFactor(1, 3);
  split->setSizes({ 230, 630 });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split);

  // There is no history yet; the browser's availability signals connected below switch these on
  // and off from then on.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, this, [this] { showPage(contentsFile()); });
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  const auto open = [this](QListWidgetItem* item) {
    if (item) showPage(item->data(Qt::UserRole).toString());
  };
  // Activation covers the keyboard's Enter, and the click signal makes a single click enough.
  connect(contents_, &QListWidget::itemActivated, this, open);
  connect(contents_, &QListWidget::itemClicked, this, open);
  connect(results_, &QListWidget::itemActivated, this, open);
  connect(results_, &QListWidget::itemClicked, this, open);
  connect(searchField_, &QLineEdit::textChanged, this, &HelpViewer::search);
  // Comes last because it fills contents_, which must exist by then.
  load();
}

QString HelpViewer::path(const QString& file) const {
  return QDir(QString::fromStdString(folder_.string())).filePath(file);
}

void HelpViewer::load() {
  const QDir dir(QString::fromStdString(folder_.string()));
  // The dot does not match a line break, so a title is taken only when both tags stand on one
  // line; otherwise the file name serves as title.
  static const QRegularExpression titleTag(QStringLiteral("<title>(.*)</title>"),
                                           QRegularExpression::CaseInsensitiveOption);
  for (const QString& file : dir.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(file));
    // A page that cannot be read is left out of the lists and the search.
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString html = QString::fromUtf8(f.readAll());
    // Going through a document drops the markup, so a search for "table" does not hit tags.
    QTextDocument doc;
    doc.setHtml(html);
    const auto m = titleTag.match(html);
    pages_.push_back({ file, m.hasMatch() ? m.captured(1).trimmed() : file, folded(doc.toPlainText()) });
  }
  // The contents page first, then the others by title.
  std::sort(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) {
    // Differs only when exactly one of the two is the contents page; otherwise titles decide,
    // folded so that "Índice" sorts under "i".
    if ((a.file == contentsFile()) != (b.file == contentsFile())) return a.file == contentsFile();
    return folded(a.title) < folded(b.title);
  });
  for (const Page& p : pages_) {
    auto* item = new QListWidgetItem(p.title, contents_);
    item->setData(Qt::UserRole, p.file);
  }
}

void HelpViewer::showPage(const QString& file) {
  // An unknown or missing file opens the contents page instead.
  const QString shown = QFile::exists(path(file)) ? file : contentsFile();
  browser_->setSource(QUrl::fromLocalFile(path(shown)));
  // Setting the current row emits neither the activated nor the clicked signal, so this does not
  // call back into showPage().
  for (int i = 0; i < contents_->count(); ++i)
    if (contents_->item(i)->data(Qt::UserRole).toString() == shown) contents_->setCurrentRow(i);
  show();
  raise();
  activateWindow();
}

void HelpViewer::showSearch() {
  // An empty source means no page has been opened yet; the contents page keeps the browser side
  // from being blank.
  if (browser_->source().isEmpty()) showPage(contentsFile());
  tabs_->setCurrentIndex(1);
  show();
  raise();
  activateWindow();
  searchField_->setFocus();
  // Selects the earlier words, so typing replaces them.
  searchField_->selectAll();
}

void HelpViewer::search(const QString& words) {
  results_->clear();
  const QStringList wanted = folded(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Needed because all_of is true for an empty list: without it, blank input would list every
  // page.
  if (wanted.isEmpty()) return;
  for (const Page& p : pages_) {
    // Every word must occur, in any order and also inside longer words: "selec fech" finds a page
    // with "Selección" and "fecha".
    if (!std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return p.text.contains(w); })) continue;
    auto* item = new QListWidgetItem(p.title, results_);
    item->setData(Qt::UserRole, p.file);
  }
  if (results_->count() == 0) {
    auto* none = new QListWidgetItem(QStringLiteral("Ninguna página contiene esas palabras."), results_);
    // Without flags the notice cannot be clicked or activated, so the open handler never receives
    // an item that has no file name.
    none->setFlags(Qt::NoItemFlags);
  }
}

}  // namespace kelvo::ui::qt
