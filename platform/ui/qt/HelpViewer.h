#pragma once
// The application's help viewer: the help pages (ui/Help.h) in a browser with its contents,
// a search over every page, and back, forward and contents buttons. One for the whole
// application, on the GUI thread.

#include <QString>
#include <QWidget>
#include <filesystem>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;

namespace kelvo::ui::qt {

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(std::filesystem::path folder, QWidget* parent = nullptr);

  // Shows page `file` ("imp0803a.html"); a page that is not there shows the contents.
  void showPage(const QString& file);
  // Shows the search, ready for the words.
  void showSearch();
  // The pages whose text has every word of `words` (case and accents do not count), by
  // title; what the search list shows.
  void search(const QString& words);

  QTextBrowser* browser() const { return browser_; }
  QListWidget* contents() const { return contents_; }
  QListWidget* results() const { return results_; }
  QLineEdit* searchField() const { return searchField_; }
  QToolButton* backButton() const { return back_; }
  QToolButton* forwardButton() const { return forward_; }

 private:
  struct Page {
    QString file, title, text;  // text: folded for searching
  };
  void load();
  QString path(const QString& file) const;

  std::filesystem::path folder_;
  std::vector<Page> pages_;
  QTextBrowser* browser_;
  QTabWidget* tabs_;
  QListWidget* contents_;
  QListWidget* results_;
  QLineEdit* searchField_;
  QToolButton* back_;
  QToolButton* forward_;
};

}  // namespace kelvo::ui::qt
