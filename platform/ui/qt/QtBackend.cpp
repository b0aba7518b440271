#include "platform/ui/qt/QtBackend.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEngine>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/runtime/SafeFile.h"
#include "platform/ui/Help.h"
#include "platform/ui/Report.h"
#include "platform/ui/Window.h"
#include "platform/ui/qt/Dialogs.h"
#include "platform/ui/qt/HelpViewer.h"
#include "platform/ui/qt/Keys.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/ReportPainter.h"
#include "platform/ui/qt/ResourceFiles.h"
#include "platform/ui/qt/WindowView.h"

namespace kelvo::ui::qt {

struct QtBackend::Impl : QObject {
  explicit Impl(QtOptions options)
      : files(options.resourceDir),
        helpDir(options.helpDir.empty() ? options.resourceDir / "help" : std::move(options.helpDir)) {}

  ResourceFiles files;
  std::filesystem::path helpDir;
  QPointer<HelpViewer> help;  // GUI thread; made when help is first asked for
  // Set when the application's loop ends: from then on no window thread waits for the GUI
  // thread, which will not answer any more.
  std::atomic<bool> quitting{ false };
  // GUI thread only.
  std::vector<QPointer<QDialog>> dialogs;  // open blocking dialogs of other threads
  std::vector<QPointer<QMenu>> menus;      // open pop-up menus of other threads
  QString exportDir;                       // where the last export went
  std::unordered_map<const Window*, WindowView*> views;
  std::map<std::thread::id, std::vector<WindowView*>> stacks;  // open windows per thread
  int overrideCursor = 0;
  // Any thread: redraws queued per window, applied together on the GUI thread.
  std::mutex pendingMutex;
  std::unordered_map<const Window*, std::vector<Change>> pending;

  bool onGui() const { return QThread::currentThread() == thread(); }
  // No GUI thread will answer any more: what only redraws is skipped.
  bool gone() const { return !onGui() && (quitting || !QCoreApplication::instance()); }

  // Runs f on the GUI thread and returns its result; the caller waits. Exceptions come back
  // to the caller's thread.
  template <class F>
  auto run(F&& f) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    if (onGui()) return f();
    if (!QCoreApplication::instance()) throw std::logic_error("QtBackend: no hay QApplication");
    if (quitting) throw std::runtime_error("QtBackend: la aplicación se está cerrando");
    std::exception_ptr error;
    if constexpr (std::is_void_v<R>) {
      QMetaObject::invokeMethod(
          this,
          [&] {
            try {
              f();
            } catch (...) {
              error = std::current_exception();
            }
          },
          Qt::BlockingQueuedConnection);
      if (error) std::rethrow_exception(error);
    } else {
      std::optional<R> result;
      QMetaObject::invokeMethod(
          this,
          [&] {
            try {
              result.emplace(f());
            } catch (...) {
              error = std::current_exception();
            }
          },
          Qt::BlockingQueuedConnection);
      if (error) std::rethrow_exception(error);
      return std::move(*result);
    }
  }

  // Shows a dialog and waits for its answer. From another thread the GUI thread does not wait
  // in a nested loop: the dialog opens and the caller waits for `finished`, so dialogs of
  // several threads can be open and answered in any order.
  template <class D, class Make, class Answer>
  auto ask(Make make, Answer answer, decltype(answer(std::declval<D&>())) ifGone)
      -> decltype(answer(std::declval<D&>())) {
    using R = decltype(answer(std::declval<D&>()));
    if (onGui()) {
      std::unique_ptr<D> dialog(make());
      dialog->exec();
      return answer(*dialog);
    }
    if (!QCoreApplication::instance()) throw std::logic_error("QtBackend: no hay QApplication");
    if (quitting) return ifGone;
    auto promise = std::make_shared<std::promise<R>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::future<R> future = promise->get_future();
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          try {
            D* dialog = make();
            QObject::connect(dialog, &QDialog::finished, dialog, [=, this] {
              if (!done->exchange(true)) promise->set_value(answer(*dialog));
              dialog->deleteLater();
            });
            // A dialog that goes away unanswered (the application quitting) still answers.
            QObject::connect(dialog, &QObject::destroyed, [=, this] {
              if (!done->exchange(true)) promise->set_value(ifGone);
            });
            std::erase_if(dialogs, [](const QPointer<QDialog>& d) { return d.isNull(); });
            dialogs.emplace_back(dialog);
            dialog->open();
          } catch (...) {
            if (!done->exchange(true)) promise->set_exception(std::current_exception());
          }
        },
        Qt::QueuedConnection);
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
      if (quitting) return ifGone;
    return future.get();
  }

  // The application's loop ended with windows still open: their procedures are given up
  // (WindowAborted unwinds them) rather than left waiting for a person who can no longer
  // reach them, unanswered dialogs give their cancel answer, and no view reads its window
  // again, since window threads stop waiting for this thread from now on.
  void quit() {
    for (auto& [w, v] : views) {
      if (Window* window = v->window()) window->abort("la aplicación se cerró con la ventana abierta");
      v->detach();
    }
    quitting = true;
    for (const QPointer<QDialog>& d : dialogs)
      if (d) d->reject();
    dialogs.clear();
    for (const QPointer<QMenu>& m : menus)
      if (m) m->deleteLater();
    menus.clear();
  }

  // Shows a pop-up menu at `at` and waits for the choice: the chosen action's index among the
  // menu's actions, or nullopt. Like ask(): no nested loop for other threads' menus.
  std::optional<std::size_t> choose(std::function<QMenu*()> make, std::function<QPoint()> at) {
    using R = std::optional<std::size_t>;
    auto indexOf = [](QMenu* menu, QAction* chosen) -> R {
      const QList<QAction*> actions = menu->actions();
      const auto i = actions.indexOf(chosen);
      return i < 0 ? R{} : R{ static_cast<std::size_t>(i) };
    };
    if (onGui()) {
      std::unique_ptr<QMenu> menu(make());
      if (!menu) return std::nullopt;
      QAction* chosen = menu->exec(at());
      return chosen ? indexOf(menu.get(), chosen) : R{};
    }
    if (!QCoreApplication::instance()) throw std::logic_error("QtBackend: no hay QApplication");
    if (quitting) return std::nullopt;
    auto promise = std::make_shared<std::promise<R>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::future<R> future = promise->get_future();
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          try {
            QMenu* menu = make();
            if (!menu) {
              if (!done->exchange(true)) promise->set_value(R{});
              return;
            }
            auto chosen = std::make_shared<R>();
            QObject::connect(menu, &QMenu::triggered, menu, [=](QAction* a) { *chosen = indexOf(menu, a); });
            // The menu hides before it reports the item chosen: answer once both are done.
            QObject::connect(menu, &QMenu::aboutToHide, menu, [=] {
              QMetaObject::invokeMethod(
                  menu,
                  [=] {
                    if (!done->exchange(true)) promise->set_value(*chosen);
                    menu->deleteLater();
                  },
                  Qt::QueuedConnection);
            });
            QObject::connect(menu, &QObject::destroyed, [=] {
              if (!done->exchange(true)) promise->set_value(R{});
            });
            std::erase_if(menus, [](const QPointer<QMenu>& m) { return m.isNull(); });
            menus.emplace_back(menu);
            menu->popup(at());
          } catch (...) {
            if (!done->exchange(true)) promise->set_exception(std::current_exception());
          }
        },
        Qt::QueuedConnection);
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
      if (quitting) return std::nullopt;
    return future.get();
  }

  // GUI thread: the help page of `action` (a window's own: its help context's page).
  void openHelp(StdAction action, const std::string& context) {
    if (!help) help = new HelpViewer(helpDir);
    const auto file = [](std::string_view f) { return QString::fromLatin1(f.data(), static_cast<int>(f.size())); };
    switch (action) {
      case StdAction::HelpSearch:
        help->showPage(file(kHelpSearchFile));
        help->showSearch();
        return;
      case StdAction::HelpOnHelp:
        help->showPage(file(kHelpOnHelpFile));
        return;
      case StdAction::Help:
        help->showPage(context.empty() ? file(kHelpContentsFile) : QString::fromStdString(helpPageFile(context)));
        return;
      default:
        help->showPage(file(kHelpContentsFile));
        return;
    }
  }

  // One printer for the whole application, as the desktop keeps it: the printer set-up
  // chooses it and printing uses it. GUI thread.
  static QPrinter& printer() {
    static QPrinter shared;
    return shared;
  }

  WindowView* view(const Window* w) const {
    auto it = views.find(w);
    return it == views.end() ? nullptr : it->second;
  }

  static WindowView* viewOf(const QWidget* w) {
    if (!w) return nullptr;
    const QVariant v = w->window()->property("kelvoView");
    auto* view = qobject_cast<WindowView*>(v.value<QObject*>());
    return view && view->window() ? view : nullptr;
  }

  // The widget a dialog of `owner` stands over: the owner's window, else the innermost
  // window of the calling thread.
  QWidget* parentFor(const Window* owner, std::thread::id caller) const {
    if (owner)
      if (WindowView* v = view(owner)) return v->top();
    auto it = stacks.find(caller);
    if (it != stacks.end() && !it->second.empty()) return it->second.back()->top();
    return nullptr;
  }

  void flush(const Window* w) {
    std::vector<Change> changes;
    {
      std::lock_guard lock(pendingMutex);
      auto it = pending.find(w);
      if (it == pending.end()) return;
      changes = std::move(it->second);
      pending.erase(it);
    }
    if (WindowView* v = view(w)) v->refresh(changes);
  }

  void flushAll() {
    std::vector<const Window*> windows;
    {
      std::lock_guard lock(pendingMutex);
      for (auto& [w, _] : pending) windows.push_back(w);
    }
    for (const Window* w : windows) flush(w);
  }

  // The window closed: its view goes, and nothing of it is drawn again.
  void drop(const Window* w) {
    {
      std::lock_guard lock(pendingMutex);
      pending.erase(w);
    }
    auto it = views.find(w);
    if (it == views.end()) return;
    WindowView* v = it->second;
    views.erase(it);
    for (auto s = stacks.begin(); s != stacks.end();) {
      std::erase(s->second, v);
      s = s->second.empty() ? stacks.erase(s) : std::next(s);
    }
    v->detach();
    delete v;
  }

  void wake(const Window* w) {
    if (WindowView* v = view(w))
      if (v->loop) v->loop->quit();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    WindowView* v = viewOf(widget);
    if (!v) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = keyCode(*key);
    if (code == 0) return false;
    // Keys the window alerted go to its program, before any shortcut or widget sees them.
    if (v->window()->alerted(code)) {
      event->accept();
      if (type == QEvent::KeyPress) v->keyPressed(code);
      return true;
    }
    if (type == QEvent::KeyPress && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      openHelp(StdAction::Help, v->window()->resource().help);
      return true;
    }
    return false;
  }
};

QtBackend::QtBackend(QtOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) throw std::logic_error("QtBackend: hace falta una QApplication");
  if (QThread::currentThread() != app->thread()) throw std::logic_error("QtBackend: se crea en el hilo de la interfaz");
  app->installEventFilter(impl_.get());
  installPdfWriter();
  QObject::connect(app, &QCoreApplication::aboutToQuit, impl_.get(), [impl = impl_.get()] { impl->quit(); });
  QObject::connect(app, &QApplication::focusChanged, impl_.get(), [](QWidget*, QWidget* now) {
    if (WindowView* v = Impl::viewOf(now)) v->focusMoved(now);
  });
}

QtBackend::~QtBackend() {
  delete impl_->help.data();
  if (auto* app = QCoreApplication::instance()) app->removeEventFilter(impl_.get());
  for (auto& [w, v] : impl_->views) {
    v->detach();
    delete v;
  }
  impl_->views.clear();
}

namespace {

// KELVO_QT_SCREENSHOTS=DIR: every window is saved as DIR/<procedure>.png when it has opened
// (once the loop has laid it out), so its look can be checked without a display.
void saveShot(WindowView& v, const Window& window) {
  const QString dir = qEnvironmentVariable("KELVO_QT_SCREENSHOTS");
  if (dir.isEmpty()) return;
  QString name = QString::fromStdString(window.procedure().empty() ? window.resource().name : window.procedure());
  for (QChar& c : name)
    if (!c.isLetterOrNumber() && c != '-' && c != '_' && c != '.') c = '_';
  QPointer<QWidget> top = v.top();
  QTimer::singleShot(0, top, [top, path = dir + '/' + name + ".png"] {
    if (top && top->isVisible()) top->grab().save(path, "PNG");
  });
}

}  // namespace

void QtBackend::attach(Window& window) {
  const std::thread::id caller = std::this_thread::get_id();
  Impl* impl = impl_.get();
  const Window* w = &window;
  window.inputs().onPush([impl, w] {
    QMetaObject::invokeMethod(
        impl, [impl, w] { impl->wake(w); }, Qt::QueuedConnection);
  });
  impl->run([&] {
    if (impl->view(&window)) return;
    auto& stack = impl->stacks[caller];
    QWidget* owner = stack.empty() ? nullptr : stack.back()->top();
    auto* v = new WindowView(window, impl->files, owner);
    impl->views[&window] = v;
    stack.push_back(v);
    {
      // The view has just drawn the whole window.
      std::lock_guard lock(impl->pendingMutex);
      impl->pending.erase(&window);
    }
    v->present();
    saveShot(*v, window);
  });
}

void QtBackend::detach(Window& window) {
  window.inputs().onPush({});
  Impl* impl = impl_.get();
  const Window* w = &window;
  if (impl->gone()) {
    // The GUI thread no longer answers: the view goes when it next turns, or with the back end.
    // It is never drawn from the window again.
    QMetaObject::invokeMethod(
        impl, [impl, w] { impl->drop(w); }, Qt::QueuedConnection);
    return;
  }
  impl->run([&] { impl->drop(w); });
}

void QtBackend::changed(Window& window, const Change& change) {
  Impl* impl = impl_.get();
  if (impl->gone()) return;
  bool first = false;
  {
    std::lock_guard lock(impl->pendingMutex);
    auto& list = impl->pending[&window];
    first = list.empty();
    const bool known = std::any_of(list.begin(), list.end(), [&](const Change& c) {
      return c.what == change.what && c.control == change.control;
    });
    if (!known) list.push_back(change);
  }
  if (first) {
    const Window* w = &window;
    QMetaObject::invokeMethod(
        impl, [impl, w] { impl->flush(w); }, Qt::QueuedConnection);
  }
}

void QtBackend::waitForInput(Window& window) {
  Impl* impl = impl_.get();
  if (!impl->onGui()) {
    Backend::waitForInput(window);
    return;
  }
  // The window's procedure runs on the GUI thread: keep Qt's loop turning until input comes.
  impl->flush(&window);
  WindowView* v = impl->view(&window);
  if (!v) {
    while (window.inputs().empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return;
  }
  if (!window.inputs().empty()) return;
  QEventLoop loop;
  v->loop = &loop;
  const int result = loop.exec();
  if (WindowView* still = impl->view(&window)) still->loop = nullptr;
  // After QCoreApplication::exit no new QEventLoop turns until exec() is called again; the
  // window still gets its input this way, without spinning.
  if (result < 0)
    while (window.inputs().empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

Button QtBackend::message(Window* owner, const Message& message) {
  Impl* impl = impl_.get();
  const std::thread::id caller = std::this_thread::get_id();
  return impl->ask<MessageDialog>(
      [impl, owner, caller, message] { return new MessageDialog(impl->parentFor(owner, caller), message); },
      [](MessageDialog& d) { return d.answer(); }, kCancel);
}

void QtBackend::stop(Window* owner, std::string_view text) {
  Impl* impl = impl_.get();
  const std::thread::id caller = std::this_thread::get_id();
  impl->ask<StopDialog>(
      [impl, owner, caller, t = std::string(text)] { return new StopDialog(impl->parentFor(owner, caller), t); },
      [](StopDialog& d) { return d.answer(); }, kOk);
}

std::optional<rt::Date> QtBackend::pickDate(Window* owner, rt::Date current) {
  Impl* impl = impl_.get();
  const std::thread::id caller = std::this_thread::get_id();
  return impl->ask<DatePickerDialog>(
      [impl, owner, caller, current] { return new DatePickerDialog(impl->parentFor(owner, caller), current); },
      [](DatePickerDialog& d) { return d.answer(); }, std::optional<rt::Date>{});
}

void QtBackend::waitCursor(Window* owner, bool on) {
  Impl* impl = impl_.get();
  const std::thread::id caller = std::this_thread::get_id();
  if (impl->gone()) return;
  // Not waited for: every page read of a list says so, and must not wait for the GUI thread.
  // Queued after whatever this thread asked before, so the window is still there.
  auto apply = [impl, owner, caller, on] {
    WindowView* v = owner ? impl->view(owner) : nullptr;
    if (!v) {
      auto it = impl->stacks.find(caller);
      if (it != impl->stacks.end() && !it->second.empty()) v = it->second.back();
    }
    if (v) {
      v->setWaitCursor(on);
    } else if (on) {
      ++impl->overrideCursor;
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (impl->overrideCursor > 0) {
      --impl->overrideCursor;
      QApplication::restoreOverrideCursor();
    }
  };
  if (impl->onGui())
    apply();
  else
    QMetaObject::invokeMethod(impl, apply, Qt::QueuedConnection);
}

std::optional<std::size_t> QtBackend::popup(Window& owner, int control, const std::vector<PopupItem>& items) {
  Impl* impl = impl_.get();
  if (items.empty() || impl->gone()) return std::nullopt;
  const Window* w = &owner;
  auto make = [impl, w, items]() -> QMenu* {
    WindowView* v = impl->view(w);
    if (!v) return nullptr;
    auto* menu = new QMenu(v->top());
    menu->setObjectName(QStringLiteral("popup"));
    for (const PopupItem& item : items) {
      QAction* a = menu->addAction(QString::fromStdString(item.text));
      a->setEnabled(item.enabled);
      // Shown beside the item, in the person's language; the list itself takes the key.
      if (!item.shortcut.empty()) {
        a->setShortcut(QKeySequence::fromString(QString::fromStdString(item.shortcut), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
      }
    }
    return menu;
  };
  auto at = [impl, w, control] {
    WindowView* v = impl->view(w);
    if (!v) return QCursor::pos();
    if (auto* list = qobject_cast<ListView*>(v->controlWidget(control))) return list->takePopupPosition();
    if (QWidget* widget = v->controlWidget(control)) return widget->mapToGlobal(QPoint(0, 0));
    return QCursor::pos();
  };
  return impl->choose(make, at);
}

namespace {

// A file name from the window's title: what the person knows the list by.
QString exportName(const Window& window, const QString& suffix) {
  QString name = QString::fromStdString(window.title()).trimmed();
  if (name.isEmpty()) name = QString::fromStdString(window.procedure());
  for (QChar& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        c.category() == QChar::Other_Control)
      c = '_';
  return (name.isEmpty() ? QStringLiteral("lista") : name) + QStringLiteral(".") + suffix;
}

QString fileTypeText(FileFormat format) {
  switch (format) {
    case FileFormat::Csv:
      return QStringLiteral("CSV separado por comas (*.csv)");
    case FileFormat::CsvSpanish:
      return QStringLiteral("CSV para hoja de cálculo en español (*.csv)");
    case FileFormat::Xlsx:
      return QStringLiteral("Libro de Excel (*.xlsx)");
    case FileFormat::Pdf:
      return QStringLiteral("Documento PDF (*.pdf)");
  }
  return {};
}

QString suffixOf(FileFormat format) {
  const std::string_view s = fileFormatSuffix(format);
  return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

}  // namespace

// The file dialog of an export: the file chosen and the format of its file type, or nullopt.
// An existing file is replaced only once the person said so.
std::optional<std::pair<QString, FileFormat>> QtBackend::askFile(Window& owner,
                                                                 const std::vector<FileFormat>& formats) {
  Impl* impl = impl_.get();
  const std::thread::id caller = std::this_thread::get_id();
  const QString suggested = exportName(owner, suffixOf(formats.front()));
  QStringList types;
  for (FileFormat f : formats) types << fileTypeText(f);
  using Answer = std::optional<std::pair<QString, FileFormat>>;
  const Answer file = impl->ask<QFileDialog>(
      [impl, w = &owner, caller, suggested, types, formats] {
        const QString dir = impl->exportDir.isEmpty() ? QDir::homePath() : impl->exportDir;
        auto* d = new QFileDialog(
            impl->parentFor(w, caller), QStringLiteral("Exportar"), QDir(dir).filePath(suggested),
            (types + QStringList{ QStringLiteral("Todos los archivos (*)") }).join(QStringLiteral(";;")));
        d->setObjectName(QStringLiteral("export"));
        d->setWindowModality(Qt::WindowModal);
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        d->setOption(QFileDialog::DontUseNativeDialog);  // the file types must stay as given
        d->setDefaultSuffix(suffixOf(formats.front()));
        d->setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in Spanish
        d->setLabelText(QFileDialog::Accept, QStringLiteral("Guardar"));
        d->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
        d->setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
        d->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
        d->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
        // The name follows the file type chosen.
        QObject::connect(d, &QFileDialog::filterSelected, d, [d, types, formats](const QString& type) {
          const auto i = types.indexOf(type);
          if (i < 0) return;
          const QString suffix = suffixOf(formats[static_cast<std::size_t>(i)]);
          d->setDefaultSuffix(suffix);
          // The name typed so far, with the suffix of the new type.
          const QStringList chosen = d->selectedFiles();
          if (!chosen.isEmpty()) {
            const QFileInfo info(chosen.front());
            if (!info.completeBaseName().isEmpty())
              d->selectFile(info.completeBaseName() + QStringLiteral(".") + suffix);
          }
        });
        return d;
      },
      [impl, types, formats](QFileDialog& d) -> Answer {
        const QStringList chosen = d.selectedFiles();
        if (d.result() != QDialog::Accepted || chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
        impl->exportDir = QFileInfo(chosen.front()).absolutePath();
        const auto i = types.indexOf(d.selectedNameFilter());
        FileFormat format = formats.front();
        if (i >= 0) {
          format = formats[static_cast<std::size_t>(i)];
        } else {
          // "All files": by the name's suffix, else the first offered.
          for (FileFormat f : formats)
            if (QFileInfo(chosen.front()).suffix().compare(suffixOf(f), Qt::CaseInsensitive) == 0) {
              format = f;
              break;
            }
        }
        return std::make_pair(chosen.front(), format);
      },
      std::nullopt);
  if (!file) return std::nullopt;
  // A file that may not be written at all (the open database, a device) is said at once,
  // before asking whether to replace it.
  if (std::string refused = rt::checkWriteTarget(QFile::encodeName(file->first).toStdString()); !refused.empty()) {
    tell(owner, refused);
    return std::nullopt;
  }
  if (QFileInfo::exists(file->first) &&
      message(&owner, Message{ .text = "El archivo «" + file->first.toStdString() + "» ya existe.|¿Desea reemplazarlo?",
                               .caption = owner.title(),
                               .icon = Icon::Question,
                               .buttons = kYes | kNo,
                               .defaultButton = kNo }) != kYes)
    return std::nullopt;
  return file;
}

void QtBackend::tell(Window& owner, const std::string& error) {
  message(
      &owner,
      Message{
          .text = error, .caption = owner.title(), .icon = Icon::Exclamation, .buttons = kOk, .defaultButton = kOk });
}

bool QtBackend::deliverText(Window& owner, TextDelivery kind, const TextMaker& text) {
  Impl* impl = impl_.get();
  if (impl->gone()) return false;
  if (kind == TextDelivery::Copy) {
    const std::optional<std::string> made = text();
    if (!made) return false;
    const QString copied = QString::fromStdString(*made);
    impl->run([&] { QGuiApplication::clipboard()->setText(copied); });
    return true;
  }
  const auto file = askFile(owner, { FileFormat::Csv });
  if (!file) return false;
  // Made and written here, on the window's thread: the GUI stays responsive meanwhile.
  const std::optional<std::string> made = text();
  if (!made) return false;
  const std::string error = rt::writeFileSafely(QFile::encodeName(file->first).toStdString(), *made);
  if (error.empty()) return true;
  tell(owner, error);
  return false;
}

bool QtBackend::deliverFile(Window& owner, const std::vector<FileFormat>& formats, const FileWriter& write) {
  if (impl_->gone() || formats.empty()) return false;
  const auto file = askFile(owner, formats);
  if (!file) return false;
  bool stopped = false;
  const std::string error =
      rt::writeFileSafely(QFile::encodeName(file->first).toStdString(), [&](const std::string& path) {
        const std::optional<std::string> written = write(file->second, path);
        if (!written) stopped = true;
        return written ? *written : std::string("-");
      });
  if (stopped) return false;
  if (error.empty()) return true;
  tell(owner, error);
  return false;
}

namespace {

// One page request of a print preview, painted by `paint` (true when the report was whole).
// Printing to a file (the printer dialog's print to file, or the printer set-up's) writes the
// file as every file of the program is written: the chosen name is checked (never the open
// database, the settings file, a device), the printer writes a temporary file beside it, and
// only a whole report takes the name. The preview's own passes write no file. nullopt: nothing
// to tell (drawn, written, or the read stopped); else why the file was not written.
std::optional<std::string> paintRequest(QPrinter& printer, const std::function<bool(QPrinter&)>& paint) {
  const QString chosen = printer.outputFileName();
  // The preview paints on pictures of its own, whatever file the printer names.
  const QPaintEngine* engine = printer.paintEngine();
  if (chosen.isEmpty() || (engine && engine->type() == QPaintEngine::Picture)) {
    paint(printer);
    return std::nullopt;
  }
  bool stopped = false;
  const std::string error =
      rt::writeFileSafely(QFile::encodeName(chosen).toStdString(), [&](const std::string& temporary) {
        printer.setOutputFileName(QFile::decodeName(temporary.c_str()));
        stopped = !paint(printer);
        printer.setOutputFileName(chosen);
        return stopped ? std::string("-") : std::string();
      });
  if (stopped || error.empty()) return std::nullopt;
  return error;
}

}  // namespace

bool QtBackend::print(Window& owner, const Report& report) {
  Impl* impl = impl_.get();
  if (impl->gone()) return false;
  // The rows are read here, on the window's thread whose record buffers they are read
  // through, and as every read is: under the wait cursor, so that a long one shows the
  // progress dialog and its Cancelar stops it while the GUI thread turns freely. The preview
  // only paints what was read, as often as it repaints, and prints those same rows.
  std::string error;
  std::optional<Report> spooled;
  {
    WaitCursor wait(&owner);
    spooled = spoolReport(report, error);
  }
  if (!spooled) {
    if (!error.empty()) tell(owner, error);
    return false;
  }
  // Held by the dialog for as long as it may paint, which can outlast this call (quitting).
  auto shown = std::make_shared<const Report>(std::move(*spooled));
  const std::thread::id caller = std::this_thread::get_id();
  const QString title = QString::fromStdString(report.title);
  const QPageLayout::Orientation orientation = reportOrientation(report);
  // Whether it was printed, and why a print to a file was not written.
  using Answer = std::pair<bool, std::optional<std::string>>;
  auto refused = std::make_shared<std::optional<std::string>>();  // GUI thread
  const Answer answer = impl->ask<QPrintPreviewDialog>(
      [impl, w = &owner, caller, shown, refused, title, orientation] {
        auto* d = new QPrintPreviewDialog(&Impl::printer(), impl->parentFor(w, caller));
        Impl::printer().setDocName(title);
        Impl::printer().setPageOrientation(orientation);
        d->setObjectName(QStringLiteral("preview"));
        d->setWindowTitle(QStringLiteral("Vista previa: ") + title);
        d->setWindowModality(Qt::WindowModal);
        QObject::connect(d, &QPrintPreviewDialog::paintRequested, d, [shown, refused](QPrinter* p) {
          if (auto why = paintRequest(*p, [&](QPrinter& to) { return paintReport(*shown, to); })) *refused = why;
        });
        return d;
      },
      [refused](QPrintPreviewDialog& d) {
        return Answer{ d.result() == QDialog::Accepted, *refused };
      },
      Answer{ false, std::nullopt });
  if (!answer.second) return answer.first;
  tell(owner, *answer.second);
  return false;
}

void QtBackend::standardAction(Window& window, StdAction action) {
  Impl* impl = impl_.get();
  const std::thread::id caller = std::this_thread::get_id();
  switch (action) {
    case StdAction::None:
    case StdAction::Close:
      return;  // Close is the window's own
    case StdAction::PrintSetup: {
      impl->ask<QPrintDialog>(
          [impl, w = &window, caller] {
            auto* d = new QPrintDialog(&Impl::printer(), impl->parentFor(w, caller));
            d->setWindowTitle(QStringLiteral("Configurar impresora"));
            d->setWindowModality(Qt::WindowModal);
            return d;
          },
          [](QPrintDialog&) { return 0; }, 0);
      return;
    }
    case StdAction::HelpIndex:
    case StdAction::HelpSearch:
    case StdAction::HelpOnHelp:
    case StdAction::Help: {
      if (impl->gone()) return;
      const std::string context = window.resource().help;
      impl->run([&] { impl->openHelp(action, context); });
      return;
    }
  }
}

Rect QtBackend::desktop(const Window& window) const {
  Impl* impl = impl_.get();
  if (impl->gone()) return Backend::desktop(window);
  return impl->run([&] {
    const DialogUnits du = windowUnits(window.resource());
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return Backend::desktop(window);
    return du.toDu(screen->availableGeometry());
  });
}

QWidget* QtBackend::widget(const Window& window) const {
  WindowView* v = impl_->view(&window);
  return v ? v->top() : nullptr;
}

QWidget* QtBackend::helpViewer() const { return impl_->help.data(); }

QWidget* QtBackend::controlWidget(const Window& window, int control) const {
  WindowView* v = impl_->view(&window);
  return v ? v->controlWidget(control) : nullptr;
}

QAction* QtBackend::menuAction(const Window& window, int control) const {
  WindowView* v = impl_->view(&window);
  return v ? v->action(control) : nullptr;
}

std::size_t QtBackend::openWindows() const { return impl_->views.size(); }

void QtBackend::closeAll() {
  for (auto& [w, v] : impl_->views) v->requestClose();
}

void QtBackend::flush() { impl_->flushAll(); }

bool QtBackend::saveScreenshot(const Window& window, const std::string& path) {
  Impl* impl = impl_.get();
  if (impl->gone()) return false;
  return impl->run([&] {
    impl->flush(&window);
    WindowView* v = impl->view(&window);
    if (!v) return false;
    return v->top()->grab().save(QString::fromStdString(path), "PNG");
  });
}

}  // namespace kelvo::ui::qt
