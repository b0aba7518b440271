#pragma once
// One open window model mirrored in a top-level widget, on the GUI thread only. It builds the
// controls of the window's resource (object name = use label, property "kelvoControl" = the
// control number), draws the model's state through Window's const getters, and posts what
// the person does to the window as Inputs. After detach() it never touches the Window again.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Events.h"
#include "platform/ui/Window.h"
#include "platform/ui/qt/Metrics.h"

class QAction;
class QButtonGroup;
class QEventLoop;
class QMenu;
class QMenuBar;
class QProgressDialog;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace kelvo::ui::qt {

class ListView;
class ResourceFiles;

// The client area: controls stand on it at absolute places; a frame paints its background
// picture here.
class Content : public QWidget {
 public:
  explicit Content(QWidget* parent = nullptr) : QWidget(parent) {}
  void setHint(QSize hint) {
    hint_ = hint;
    updateGeometry();
  }
  QSize sizeHint() const override { return hint_; }
  void setWallpaper(QPixmap picture);
  const QPixmap& wallpaper() const { return wallpaper_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize hint_;
  QPixmap wallpaper_;
};

// A tab's page. Controls on a tab are placed in window coordinates, like every control, so the
// page maps them to its own place whenever it is laid out.
class TabPage : public QWidget {
 public:
  TabPage(QWidget* content, QWidget* parent = nullptr) : QWidget(parent), content_(content) {}
  void add(QWidget* widget, QRect at);  // `at` in content pixels; w/h 0: the size hint
  void relayout();

 protected:
  bool event(QEvent* event) override;

 private:
  QWidget* content_;
  std::vector<std::pair<QPointer<QWidget>, QRect>> placed_;
};

class WindowView : public QObject {
  Q_OBJECT
 public:
  WindowView(Window& window, ResourceFiles& files, QWidget* owner);
  ~WindowView() override;

  Window* window() const { return window_; }  // null once detached
  QWidget* top() const { return top_; }
  Content* content() const { return content_; }
  QMenuBar* menuBar() const { return menuBar_; }
  QStatusBar* statusBar() const { return statusBar_; }
  const DialogUnits& units() const { return units_; }
  // The widget of control n (a tab: its page; a menu item: null, see action()).
  QWidget* controlWidget(int control) const;
  QAction* action(int control) const;
  // The control a widget (or one of its parts) stands for; 0: none.
  int controlOf(const QWidget* widget) const;

  void present();  // placement applied, shown
  void refresh(const std::vector<Change>& changes);
  void refreshAll();
  void detach();  // the window closed: forget it and go away

  void post(Input input);
  void keyPressed(int code) { post(Input::key(code)); }
  // What a list's locator seeks, while the person types: in the status bar or as a tip.
  void showTyped(ListView* list, const QString& typed);
  void focusMoved(QWidget* now);
  void setWaitCursor(bool on);
  void requestClose();

  // The modal loop of a window procedure run on the GUI thread itself (QtBackend::waitForInput).
  QEventLoop* loop = nullptr;

 private:
  struct ControlView;
  void build();
  void buildControl(int n);
  void buildMenu(int n);
  void applyState(const ControlState& s);
  void applyPlacement();
  void applyTimer();
  void applyFocus();
  void place(ControlView& c);
  void scheduleMove();
  void postMove();
  void showProgress();
  QWidget* containerFor(int n, TabPage** page) const;

  Window* window_;
  ResourceFiles& files_;
  QPointer<QWidget> top_;
  Content* content_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QFont font_;
  DialogUnits units_;
  std::vector<std::unique_ptr<ControlView>> controls_;  // [n - 1]
  QTimer* timer_ = nullptr;
  QTimer* moveTimer_ = nullptr;
  QTimer* cursorTimer_ = nullptr;
  QTimer* progressTimer_ = nullptr;
  QProgressDialog* progress_ = nullptr;  // shown while a long read runs
  int waitCursor_ = 0;
  int focusPosted_ = -1;
  bool applying_ = false;
  bool presented_ = false;
};

}  // namespace kelvo::ui::qt
