/*
 * Builds the widgets of one window model, copies the model's state into them, and turns what the
 * person does into Inputs posted back to the model. The constructor makes the top-level widget and
 * its timers, builds the controls once and fills them in; present() then places and shows the
 * window, and refresh() brings over later changes. Control numbers start at 1 and index controls_
 * at number - 1. The flag applying_ is up while model state is written, and the handlers for
 * signals that Qt also emits on such writes check it, so the model does not get its own changes
 * back as input. After detach() the model pointer is null and post() drops what still arrives.
 */
#include "platform/ui/qt/WindowView.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

#include "platform/runtime/Picture.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/Metrics.h"
#include "platform/ui/qt/ResourceFiles.h"

namespace kelvo::ui::qt {

namespace {

// The dynamic property that carries a control's number on its widget, menu or action. controlOf()
// reads it back to get from a focused widget to its control.
constexpr const char* kControlProperty = "kelvoControl";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A constant text shows its '&' as a mnemonic only where Qt gives it one (buttons, prompts,
// tabs, menus); elsewhere it is dropped, as the person never saw it.
QString withoutMnemonic(const std::string& text) {
  // A doubled "&&" stands for one visible ampersand, a single one is dropped: "&Altas && Bajas"
  // becomes "Altas & Bajas". A lone '&' at the very end is dropped too.
  QString out;
  const QString in = qs(text);
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

// build() lowers these from the highest number to the lowest, so the lowest number ends up
// furthest back and backgrounds keep their own order among themselves. Tab is left out because its
// page lies inside the sheet's widget, which is itself lowered.
bool isBackground(Kind k) {
  return k == Kind::Sheet || k == Kind::Group || k == Kind::Option || k == Kind::Box || k == Kind::Panel;
}

// Serves two purposes: finding the control a prompt's mnemonic leads to, and deciding which
// widgets get Qt::NoFocus. Radio and Sheet are not listed, so prompts pass them over, but
// buildControl() exempts them so they keep the focus policy Qt gives them.
bool takesFocus(Kind k) {
  return k == Kind::Entry || k == Kind::Text || k == Kind::Spin || k == Kind::Combo || k == Kind::List ||
         k == Kind::Check || k == Kind::Button;
}

// Gives a limit for text pictures alone. 0 means no limit, for a picture that does not parse as
// well as for one of another kind, and the caller then leaves the edit's own maximum in place.
int maxLength(const std::string& picture) {
  auto p = rt::Picture::parse(picture);
  return p && p->kind() == rt::Picture::Kind::Text ? p->width() : 0;
}

// A button whose caption is wider than the button shows the caption's start rather than
// its middle: "Preventivos Programados Entre .." still reads as what it opens.
class CaptionButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    QString caption = opt.text;
    // Drops each '&' that is not followed by another, so the width measured is that of the visible
    // caption: in "A && B" the first stays, the second goes, and "A & B" is measured.
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (!opt.icon.isNull() || fontMetrics().horizontalAdvance(caption) <= contents.width()) {
      QPushButton::paintEvent(event);
      return;
    }
    // The style would centre the label, so just the bevel is drawn by the style and the text is
    // set from the left, clipped at the contents. The base painting is skipped on this path, which
    // is why the focus rectangle has to be drawn here as well.
    QStylePainter p(this);
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    p.setClipRect(contents);
    style()->drawItemText(&p, contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, opt.palette,
                          isEnabled(), opt.text, QPalette::ButtonText);
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = contents;
      p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
};

// An entry designed lower than the style's frame leaves room for its text draws a frame of one
// pixel instead, so the text keeps the height.
class Entry : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // Measures with the entry's current font, so the font has to be set first. With a style frame of
  // 2 and a font 17 high, a height of 20 leaves 16 and the style's frame goes; 21 leaves 17 and it
  // stays. A height of 0 or less means the size hint is used, which has room for the frame.
  void fitFrame(int height) {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    setFrame(height <= 0 || height - 2 * frame >= fontMetrics().height());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    if (hasFrame()) return;
    QPainter p(this);
    p.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so
    // both are cut by one to keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Shared by the dialog and the main window. Moc does not support class templates, so closing and
// geometry changes are reported through std::function members rather than signals. Either may be
// empty.
template <class Base>
class Top : public Base {
 public:
  using Base::Base;
  std::function<void()> onClose;
  std::function<void()> onGeometry;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The window's program decides whether it closes.
    event->ignore();
    if (onClose) onClose();
  }
  void moveEvent(QMoveEvent* event) override {
    Base::moveEvent(event);
    if (onGeometry) onGeometry();
  }
  void resizeEvent(QResizeEvent* event) override {
    Base::resizeEvent(event);
    if (onGeometry) onGeometry();
  }
};

class TopDialog : public Top<QDialog> {
 public:
  using Top<QDialog>::Top;

 protected:
  // QDialog would hide itself here without asking. Escape instead takes the same route as the
  // close box, and the window stays up until the model's side closes it.
  void reject() override {  // Escape
    if (onClose) onClose();
  }
};

using TopFrame = Top<QMainWindow>;

}  // namespace

// ---- Content, TabPage

void Content::setWallpaper(QPixmap picture) {
  // The wallpaper covers the whole content, so the plain background is filled in just when there
  // is none. A null pixmap, as from a missing file, brings the plain background back.
  wallpaper_ = std::move(picture);
  setAutoFillBackground(wallpaper_.isNull());
  update();
}

void Content::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (wallpaper_.isNull()) return;
  QPainter p(this);
  // The picture is enlarged or reduced until it covers the content, keeping its proportions, and
  // the overhang is cut equally on both sides. A 400x300 picture in a 1000x600 content becomes
  // 1000x750 and is drawn from y = -75.
  const QSize size = wallpaper_.size().scaled(this->size(), Qt::KeepAspectRatioByExpanding);
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(target, wallpaper_);
}

// The rectangle is in content pixels, not in the page's own. It is kept as given so relayout() can
// work out the position again whenever the page moves.
void TabPage::add(QWidget* widget, QRect at) {
  placed_.emplace_back(widget, at);
  relayout();
}

void TabPage::relayout() {
  // Turns content coordinates into page coordinates: with the page at (6, 28) in the content, a
  // control designed at (20, 60) goes to (14, 32) on the page. mapTo() requires an ancestor, so a
  // page not yet under the content uses no offset.
  const QPoint offset = content_->isAncestorOf(this) ? mapTo(content_, QPoint(0, 0)) : QPoint();
  for (auto& [w, at] : placed_) {
    if (!w) continue;
    QRect r = at;
    const QSize hint = w->sizeHint();
    if (r.width() == 0) r.setWidth(hint.width());
    if (r.height() == 0) r.setHeight(hint.height());
    w->setGeometry(r.translated(-offset));
  }
}

bool TabPage::event(QEvent* event) {
  // The base class handles the event first; then the children are placed anew, since showing,
  // moving or resizing the page can go with a change of its offset in the content.
  const bool done = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
      relayout();
      break;
    default:
      break;
  }
  return done;
}

// ---- WindowView

struct WindowView::ControlView {
  // The control's number in the model, counted from 1; its record is at number - 1 in controls_.
  int number = 0;
  Kind kind = Kind::Label;
  // For a tab this is its page. It stays null for menus and items, and for a tab whose parent is
  // not a sheet, so users of it test for null.
  QWidget* widget = nullptr;
  QAction* action = nullptr;  // menu items; a menu's own action
  QMenu* menu = nullptr;
  QTabWidget* sheet = nullptr;  // a tab: its sheet
  // The index addTab() returned, counted from 0; -1 while the tab is on no sheet.
  int tabIndex = -1;
  QButtonGroup* radios = nullptr;  // an option group
  TabPage* page = nullptr;         // the tab page the control stands on
  QRect at;                        // content pixels; w/h 0: the size hint
  enum class Shown { AsIs, Trimmed };
  Shown shown = Shown::AsIs;  // how a picture's padding is drawn
};

WindowView::WindowView(Window& window, ResourceFiles& files, QWidget* owner)
    : window_(&window), files_(files), font_(windowFont(window.resource())), units_(windowUnits(window.resource())) {
  const WindowResource& r = window.resource();
  if (r.frame) {
    auto* frame = new TopFrame(owner, owner ? Qt::Window : Qt::WindowFlags());
    frame->onClose = [this] { requestClose(); };
    frame->onGeometry = [this] { scheduleMove(); };
    content_ = new Content(frame);
    frame->setCentralWidget(content_);
    statusBar_ = frame->statusBar();
    top_ = frame;
  } else {
    // A window of its own (not a transient dialog), with the buttons its resource asks for.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (r.systemMenu) flags |= Qt::WindowSystemMenuHint;
    if (r.maximizable) flags |= Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    auto* dialog = new TopDialog(owner, flags);
    dialog->onClose = [this] { requestClose(); };
    dialog->onGeometry = [this] { scheduleMove(); };
    dialog->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content_ = new Content(dialog);
    layout->addWidget(content_, 1);
    if (!r.statusBar.empty()) {
      statusBar_ = new QStatusBar(dialog);
      statusBar_->setSizeGripEnabled(r.resizable);
      layout->addWidget(statusBar_);
    }
    // The layout then holds the dialog at its size hint, so its size is set through the content's
    // hint and fixed size in applyPlacement() and the person cannot drag it.
    if (!r.resizable) layout->setSizeConstraint(QLayout::SetFixedSize);
    top_ = dialog;
  }
  // A window opened from another window of the same thread is modal to it: that window's
  // procedure is waiting for this one to end.
  if (owner) top_->setWindowModality(Qt::WindowModal);
  // The widget's life is tied to this view: the destructor disposes of it, so closing must not
  // delete it.
  top_->setAttribute(Qt::WA_DeleteOnClose, false);
  top_->setObjectName(qs(r.label.empty() ? r.name : r.label));
  top_->setProperty("kelvoView", QVariant::fromValue(static_cast<QObject*>(this)));
  top_->setFont(font_);
  if (!r.icon.empty()) top_->setWindowIcon(files_.icon(r.icon));
  if (!r.wallpaper.empty()) content_->setWallpaper(files_.picture(r.wallpaper));
  content_->setObjectName(QStringLiteral("content"));
  content_->setAutoFillBackground(content_->wallpaper().isNull());

  // The timers have to exist before refreshAll() below, whose applyTimer() starts or stops timer_.
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] { post(Input::timer()); });
  moveTimer_ = new QTimer(this);
  moveTimer_->setSingleShot(true);
  moveTimer_->setInterval(200);
  connect(moveTimer_, &QTimer::timeout, this, [this] { postMove(); });
  // The wait cursor shows once a read has lasted this long: a page read takes a fraction of
  // a millisecond, and a cursor switched for each would flicker as the person scrolls.
  cursorTimer_ = new QTimer(this);
  cursorTimer_->setSingleShot(true);
  cursorTimer_->setInterval(150);
  connect(cursorTimer_, &QTimer::timeout, this, [this] {
    if (waitCursor_ > 0 && top_) top_->setCursor(Qt::WaitCursor);
  });
  // A read that keeps the wait cursor on longer than this shows a progress dialog that can
  // stop it.
  progressTimer_ = new QTimer(this);
  progressTimer_->setSingleShot(true);
  progressTimer_->setInterval(500);
  connect(progressTimer_, &QTimer::timeout, this, [this] { showProgress(); });

  build();
  refreshAll();
}

WindowView::~WindowView() {
  // The widget may already be gone, as Qt destroys a child along with its owner. Otherwise it is
  // hidden at once and deleted when control is back in the event loop.
  if (top_) {
    top_->hide();
    top_->deleteLater();
  }
}

QWidget* WindowView::controlWidget(int control) const {
  // Number 0 means no control and falls out here, as do numbers past the last one. Callers also
  // get null for a control that has no widget.
  if (control < 1 || control > static_cast<int>(controls_.size())) return nullptr;
  return controls_[static_cast<std::size_t>(control - 1)]->widget;
}

QAction* WindowView::action(int control) const {
  if (control < 1 || control > static_cast<int>(controls_.size())) return nullptr;
  return controls_[static_cast<std::size_t>(control - 1)]->action;
}

int WindowView::controlOf(const QWidget* widget) const {
  // The focus often sits on an inner widget, such as the line edit inside a combo, which does not
  // carry the number. The nearest ancestor that does decides; 0 means there was none below the
  // top-level widget.
  for (const QWidget* w = widget; w && w != top_; w = w->parentWidget()) {
    const QVariant v = w->property(kControlProperty);
    if (v.isValid()) return v.toInt();
  }
  return 0;
}

QWidget* WindowView::containerFor(int n, TabPage** page) const {
  *page = nullptr;
  // Climbs the model's parents to the nearest tab that has a page. Groups and options are passed
  // over: their controls become siblings of the group box, not children, which keeps all design
  // rectangles in content pixels. It relies on the tab pages having been built already.
  for (int p = window_->parent(n); p != 0; p = window_->parent(p)) {
    if (window_->kind(p) == Kind::Tab) {
      auto* tp = static_cast<TabPage*>(controls_[static_cast<std::size_t>(p - 1)]->widget);
      if (tp) {
        *page = tp;
        return tp;
      }
    }
  }
  return content_;
}

void WindowView::build() {
  const int count = window_->controlCount();
  controls_.reserve(static_cast<std::size_t>(count));
  // The records of all controls exist before the first widget is built, because building one
  // control looks up the records of others by number.
  for (int n = 1; n <= count; ++n) {
    auto c = std::make_unique<ControlView>();
    c->number = n;
    c->kind = window_->kind(n);
    controls_.push_back(std::move(c));
  }
  // Containers first, so a control may come before the tab it stands on in control order.
  auto pass = [&](auto wanted) {
    for (int n = 1; n <= count; ++n)
      if (wanted(window_->kind(n))) buildControl(n);
  };
  // Sheets come before tabs because a tab is added to its parent's QTabWidget while it is built,
  // and gets no page if that is not there yet.
  pass([](Kind k) { return k == Kind::Sheet; });
  pass([](Kind k) { return k == Kind::Tab; });
  // Options come before the remaining controls so that a radio button finds its option's button
  // group; without it the radio would stay ungrouped.
  pass([](Kind k) { return k == Kind::Option; });
  for (int n = 1; n <= count; ++n) {
    const Kind k = window_->kind(n);
    if (k == Kind::Menu || k == Kind::Item)
      buildMenu(n);
    else if (k != Kind::Sheet && k != Kind::Tab && k != Kind::Option)
      buildControl(n);
  }
  // A prompt names the control after it; its mnemonic moves the focus there.
  for (int n = 1; n <= count; ++n) {
    if (window_->kind(n) != Kind::Prompt) continue;
    auto* label = qobject_cast<QLabel*>(controlWidget(n));
    // Looks for the first later control that takes the focus, leaving out buttons, and stops
    // there. With a prompt 3, a label 4 and an entry 5, the prompt's buddy is 5. A prompt with
    // nothing suitable after it gets none.
    for (int m = n + 1; label && m <= count; ++m) {
      if (!takesFocus(window_->kind(m)) || window_->kind(m) == Kind::Button) continue;
      if (QWidget* w = controlWidget(m)) label->setBuddy(w);
      break;
    }
  }
  // Frames, sheets and group boxes stand behind the controls drawn over them.
  for (int n = count; n >= 1; --n)
    if (isBackground(window_->kind(n)))
      if (QWidget* w = controlWidget(n)) w->lower();
}

void WindowView::buildMenu(int n) {
  const ControlDef& d = window_->def(n);
  ControlView& c = *controls_[static_cast<std::size_t>(n - 1)];
  // The bar is made with the first menu or item, so a window without them has none. A main window
  // brings its own; in a dialog it goes into the layout, and the cast relies on the QVBoxLayout
  // the constructor installed.
  if (!menuBar_) {
    if (auto* frame = qobject_cast<QMainWindow*>(top_.data())) {
      menuBar_ = frame->menuBar();
    } else {
      menuBar_ = new QMenuBar(top_);
      static_cast<QVBoxLayout*>(top_->layout())->setMenuBar(menuBar_);
    }
    menuBar_->setFont(font_);
  }
  const int parent = window_->parent(n);
  // Menus are built in control order, so a parent menu needs a lower number than what it contains.
  // Where no parent menu is found, the entry goes onto the bar itself.
  QMenu* parentMenu = nullptr;
  if (parent != 0 && window_->kind(parent) == Kind::Menu)
    parentMenu = controls_[static_cast<std::size_t>(parent - 1)]->menu;
  if (d.kind == Kind::Menu) {
    c.menu = parentMenu ? parentMenu->addMenu(qs(d.text)) : menuBar_->addMenu(qs(d.text));
    c.menu->setObjectName(qs(d.use));
    c.menu->setProperty(kControlProperty, n);
    c.action = c.menu->menuAction();
  } else {
    c.action = parentMenu ? parentMenu->addAction(qs(d.text)) : menuBar_->addAction(qs(d.text));
    connect(c.action, &QAction::triggered, this, [this, n] { post(Input::accept(n)); });
  }
  c.action->setObjectName(qs(d.use));
  c.action->setProperty(kControlProperty, n);
  if (!d.status.empty()) c.action->setStatusTip(qs(d.status));
  if (!d.tip.empty()) c.action->setToolTip(qs(d.tip));
  if (!d.icon.empty()) c.action->setIcon(files_.icon(d.icon));
}

void WindowView::buildControl(int n) {
  const ControlDef& d = window_->def(n);
  ControlView& c = *controls_[static_cast<std::size_t>(n - 1)];
  TabPage* page = nullptr;
  QWidget* parent = containerFor(n, &page);
  c.page = page;
  // A width or height of 0 in the resource stays 0 here and means the size hint, which place()
  // fills in.
  c.at = units_.rect(d.at);
  QFont font = qtFont(window_->font(n), window_->resource().font);
  if (d.bold) font.setBold(true);

  QWidget* w = nullptr;
  switch (d.kind) {
    case Kind::Button: {
      auto* b = new CaptionButton(qs(d.text), parent);
      // In a dialog Qt makes push buttons auto-default, and Enter would then press whichever has
      // the focus. Switched off, Enter goes to the button the resource marks as the default.
      b->setAutoDefault(false);
      b->setDefault(d.isDefault);
      if (!d.icon.empty()) {
        const QIcon icon = files_.icon(d.icon);
        if (!icon.isNull()) {
          b->setIcon(icon);
          const int side = buttonIconSide(c.at.height());
          b->setIconSize(QSize(side, side));
        }
      }
      connect(b, &QPushButton::clicked, this, [this, n] { post(Input::accept(n)); });
      w = b;
      break;
    }
    case Kind::Entry:
    case Kind::Combo: {
      QLineEdit* edit = nullptr;
      if (d.kind == Kind::Combo) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& item : d.items) combo->addItem(qs(item));
        combo->setCurrentIndex(-1);  // the entry shows its variable, not the first choice
        edit = combo->lineEdit();
        w = combo;
      } else {
        auto* entry = new Entry(parent);
        // The font is set before fitFrame(), which measures with it; the general setFont() at the
        // end of this method would come too late.
        entry->setFont(font);
        entry->fitFrame(c.at.height());
        edit = entry;
        w = edit;
      }
      if (const int len = maxLength(d.picture); len > 0) edit->setMaxLength(len);
      edit->setReadOnly(d.readOnly);
      edit->setAlignment(qtAlignment(d.align));
      edit->setTextMargins(1, 0, 1, 0);
      // What the person edits is the number itself, without the picture's padding.
      if (numberWidth(d.picture) > 0) c.shown = ControlView::Shown::Trimmed;
      // textEdited is emitted for the person's typing and not for setText(), so unlike the text
      // and spin handlers it needs no check of applying_.
      connect(edit, &QLineEdit::textEdited, this,
              [this, n](const QString& text) { post(Input::type(n, text.toStdString())); });
      connect(edit, &QLineEdit::editingFinished, this, [this, n] { post(Input::accept(n)); });
      break;
    }
    case Kind::Text: {
      auto* edit = new QPlainTextEdit(parent);
      edit->setReadOnly(d.readOnly);
      // textChanged is also emitted when applyState() sets the text, so applying_ tells the
      // model's writing from the person's.
      connect(edit, &QPlainTextEdit::textChanged, this, [this, n, edit] {
        if (!applying_) post(Input::type(n, edit->toPlainText().toStdString()));
      });
      w = edit;
      break;
    }
    case Kind::Spin: {
      auto* spin = new QSpinBox(parent);
      // Bounds that are equal or reversed, such as 0 and 0, count as no bounds, and a very wide
      // range is set instead of QSpinBox's own 0 to 99.
      if (d.low < d.high)
        spin->setRange(d.low, d.high);
      else
        spin->setRange(INT_MIN / 2, INT_MAX / 2);
      spin->setSingleStep(d.step > 0 ? d.step : 1);
      spin->setAlignment(qtAlignment(d.align));
      spin->setReadOnly(d.readOnly);
      connect(spin, &QSpinBox::valueChanged, this, [this, n, spin](int) {
        if (!applying_) post(Input::type(n, spin->cleanText().toStdString()));
      });
      connect(spin, &QSpinBox::editingFinished, this, [this, n] { post(Input::accept(n)); });
      w = spin;
      break;
    }
    case Kind::String: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(qtAlignment(d.align));
      // A number stands right-aligned in its picture's width (see Metrics.h).
      if (const int digits = numberWidth(d.picture); digits > 0) {
        c.shown = ControlView::Shown::Trimmed;
        if (d.align == Align::Left) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without a designed width the label is made as wide as its digits: 8 digits of 7.2 pixels
        // give 57.6, rounded up to 58, plus 1 and the margins. The local font is measured because
        // the label itself gets it at the end of this method.
        if (c.at.width() == 0)
          c.at.setWidth(static_cast<int>(std::ceil(digits * QFontMetricsF(font).horizontalAdvance('0'))) +
                        2 * label->margin() + 1);
      }
      w = label;
      break;
    }
    case Kind::Prompt:
    case Kind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(qtAlignment(d.align) | Qt::AlignTop);
      label->setWordWrap(d.at.w > 0 && d.at.h > 0 && units_.y(d.at.h) > 2 * QFontMetrics(font).height());
      w = label;
      break;
    }
    case Kind::Group:
      w = new QGroupBox(qs(d.text), parent);
      break;
    case Kind::Option: {
      auto* box = new QGroupBox(qs(d.text), parent);
      if (d.text.empty()) box->setFlat(true);
      // The radios are siblings on the page or content, where Qt would treat all of them as one
      // exclusive set. A button group per option keeps the choices of separate options apart.
      c.radios = new QButtonGroup(this);
      c.radios->setExclusive(true);
      w = box;
      break;
    }
    case Kind::Radio: {
      auto* radio = new QRadioButton(qs(d.text), parent);
      const int option = window_->parent(n);
      if (option != 0 && window_->kind(option) == Kind::Option)
        if (QButtonGroup* g = controls_[static_cast<std::size_t>(option - 1)]->radios) g->addButton(radio);
      // clicked is not emitted by setChecked(), so a state coming from the model is not posted
      // back.
      connect(radio, &QRadioButton::clicked, this, [this, n] { post(Input::accept(n)); });
      w = radio;
      break;
    }
    case Kind::Check: {
      auto* check = new QCheckBox(qs(d.text), parent);
      connect(check, &QCheckBox::clicked, this, [this, n] { post(Input::accept(n)); });
      w = check;
      break;
    }
    case Kind::Box:
    case Kind::Panel: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(d.kind == Kind::Box ? (QFrame::Box | QFrame::Plain)
                                               : (QFrame::StyledPanel | QFrame::Sunken));
      w = frame;
      break;
    }
    case Kind::Line: {
      auto* line = new QFrame(parent);
      // The longer side gives the direction, and a square one is drawn horizontal: 40 by 0 is a
      // horizontal line, 0 by 20 a vertical one.
      line->setFrameStyle((d.at.w >= d.at.h ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
      w = line;
      break;
    }
    case Kind::Image: {
      auto* image = new QLabel(parent);
      QPixmap picture = files_.picture(d.icon.empty() ? d.text : d.icon);
      image->setPixmap(picture);
      // The picture is stretched to the design when both sides are given; otherwise it keeps its
      // own size, which also supplies the size hint for the missing side.
      image->setScaledContents(c.at.width() > 0 && c.at.height() > 0);
      w = image;
      break;
    }
    case Kind::List: {
      auto* list = new ListView(
          n, d.list, font, units_, [this](Input in) { post(std::move(in)); }, parent);
      connect(list, &ListView::typedChanged, this, [this, list](const QString& typed) { showTyped(list, typed); });
      w = list;
      break;
    }
    case Kind::Sheet: {
      auto* sheet = new QTabWidget(parent);
      // Qt counts tabs from 0 and the model from 1, and an index of -1 means no tab is left.
      // Changes made while applying_ is up come from the model or from building the sheet.
      connect(sheet, &QTabWidget::currentChanged, this, [this, n](int index) {
        if (!applying_ && index >= 0) post(Input::tab(n, index + 1));
      });
      w = sheet;
      break;
    }
    case Kind::Tab: {
      const int sheetNumber = window_->parent(n);
      QTabWidget* sheet = sheetNumber != 0 ? qobject_cast<QTabWidget*>(controlWidget(sheetNumber)) : nullptr;
      if (!sheet) return;  // a tab off any sheet has nothing to stand on
      auto* tabPage = new TabPage(content_);
      // Adding the first tab makes it the current one and emits currentChanged, which is already
      // connected. The flag keeps that from reaching the model as a choice of the person.
      applying_ = true;
      c.tabIndex = sheet->addTab(tabPage, qs(d.text));
      applying_ = false;
      c.sheet = sheet;
      c.widget = tabPage;
      tabPage->setObjectName(qs(d.use));
      tabPage->setProperty(kControlProperty, n);
      return;  // placed by its sheet
    }
    case Kind::Menu:
    case Kind::Item:
      return;
  }
  if (!w) return;
  c.widget = w;
  w->setObjectName(qs(d.use.empty() ? "control" + std::to_string(n) : d.use));
  w->setProperty(kControlProperty, n);
  w->setFont(font);
  if (!d.tip.empty()) w->setToolTip(qs(d.tip));
  if (!d.status.empty()) w->setStatusTip(qs(d.status));
  if (!takesFocus(d.kind) && d.kind != Kind::Radio && d.kind != Kind::Sheet) w->setFocusPolicy(Qt::NoFocus);
  place(c);
}

void WindowView::place(ControlView& c) {
  // The sheet sets the size and position of its pages, so they are not placed here.
  if (!c.widget || c.kind == Kind::Tab) return;
  // A control on a tab page is handed to the page, which shifts it by the page's offset and does
  // so again when the page moves. The others stand directly on the content, where the design
  // rectangle applies as it is.
  if (c.page) {
    c.page->add(c.widget, c.at);
    return;
  }
  QRect r = c.at;
  const QSize hint = c.widget->sizeHint();
  if (r.width() == 0) r.setWidth(hint.width());
  if (r.height() == 0) r.setHeight(hint.height());
  c.widget->setGeometry(r);
}

// ---- model to widgets

void WindowView::applyState(const ControlState& s) {
  if (s.number < 1 || s.number > static_cast<int>(controls_.size())) return;
  ControlView& c = *controls_[static_cast<std::size_t>(s.number - 1)];
  const QString text = qs(s.text);
  switch (c.kind) {
    case Kind::Tab:
      if (!c.sheet) return;
      // Here and below a widget's text is compared before it is set. Setting it regardless would
      // cost needless layout and, in an edit, move the cursor.
      if (c.sheet->tabText(c.tabIndex) != text) c.sheet->setTabText(c.tabIndex, text);
      c.sheet->setTabVisible(c.tabIndex, !s.hidden);
      c.sheet->setTabEnabled(c.tabIndex, !s.disabled);
      return;
    case Kind::Menu:
      if (c.menu && c.menu->title() != text) c.menu->setTitle(text);
      [[fallthrough]];
    case Kind::Item:
      if (!c.action) return;
      // A menu falls through to here with its title already set, so the text is handled for items
      // alone; visibility and enabling go through the action for both.
      if (c.kind == Kind::Item && c.action->text() != text) c.action->setText(text);
      c.action->setVisible(!s.hidden);
      c.action->setEnabled(!s.disabled);
      return;
    default:
      break;
  }
  QWidget* w = c.widget;
  if (!w) return;
  bool resized = false;
  auto setLabel = [&](QLabel* label, const QString& t) {
    if (label->text() == t) return;
    label->setText(t);
    resized = true;
  };
  QString shown = qs(s.shown);
  // Trimming comes before the comparisons below. "   42" from the model equals the "42" in the
  // widget, so the entry is left alone.
  if (c.shown == ControlView::Shown::Trimmed) shown = shown.trimmed();
  switch (c.kind) {
    case Kind::Button:
    case Kind::Check:
    case Kind::Radio: {
      auto* b = static_cast<QAbstractButton*>(w);
      if (b->text() != text) b->setText(text), resized = true;
      if (c.kind == Kind::Check) static_cast<QCheckBox*>(w)->setChecked(s.checked);
      if (c.kind == Kind::Radio) {
        auto* radio = static_cast<QRadioButton*>(w);
        if (radio->isChecked() != s.checked) {
          QButtonGroup* g = radio->group();
          // In an exclusive group Qt refuses to uncheck the chosen button. Lifting the rule for a
          // moment lets the model show an option with nothing chosen; checking a button needs no
          // such step, as the group unchecks the other.
          if (g && !s.checked) g->setExclusive(false);
          radio->setChecked(s.checked);
          if (g && !s.checked) g->setExclusive(true);
        }
      }
      break;
    }
    case Kind::Entry:
    case Kind::Combo: {
      QLineEdit* edit = c.kind == Kind::Combo ? static_cast<QComboBox*>(w)->lineEdit() : static_cast<QLineEdit*>(w);
      // Typed text not yet taken is the person's: the widget already holds the latest of it.
      if (!s.pending && edit->text() != shown) edit->setText(shown);
      break;
    }
    case Kind::Text: {
      auto* edit = static_cast<QPlainTextEdit*>(w);
      if (!s.pending && edit->toPlainText() != shown) edit->setPlainText(shown);
      break;
    }
    case Kind::Spin: {
      auto* spin = static_cast<QSpinBox*>(w);
      bool ok = false;
      // Text that is not a whole number, such as blanks, leaves the spin box at its present value.
      const int v = shown.trimmed().toInt(&ok);
      if (!s.pending && ok && spin->value() != v) spin->setValue(v);
      break;
    }
    case Kind::String:
      setLabel(static_cast<QLabel*>(w), shown);
      break;
    case Kind::Prompt:
      setLabel(static_cast<QLabel*>(w), text);
      break;
    case Kind::Label:
      setLabel(static_cast<QLabel*>(w), withoutMnemonic(s.text));
      break;
    case Kind::Group:
    case Kind::Option: {
      auto* box = static_cast<QGroupBox*>(w);
      if (box->title() != text) box->setTitle(text);
      break;
    }
    case Kind::Sheet: {
      auto* sheet = static_cast<QTabWidget*>(w);
      // The model counts tabs from 1, so tab 2 is index 1. A number of 0 or past the last tab
      // changes nothing.
      if (s.tab >= 1 && s.tab <= sheet->count() && sheet->currentIndex() != s.tab - 1)
        sheet->setCurrentIndex(s.tab - 1);
      break;
    }
    default:
      break;
  }
  w->setProperty("required", s.required);
  if (w->isEnabled() != s.enabled) w->setEnabled(s.enabled);
  // Visible as the model says; a control on an unselected tab is shown when its page is.
  if (w->isHidden() == s.visible) w->setVisible(s.visible);
  // A side left to the size hint has to follow the new text, or a longer label would be cut.
  // Controls with both sides designed keep their rectangle.
  if (resized && (c.at.width() == 0 || c.at.height() == 0)) place(c);
}

void WindowView::refreshAll() {
  if (!window_) return;
  applying_ = true;
  top_->setWindowTitle(qs(window_->title()));
  for (const ControlState& s : window_->states()) applyState(s);
  // applyState() handles a list's enabling and visibility but not its contents, so rows and column
  // widths are fetched here. Empty widths leave the list's columns as they are.
  for (auto& c : controls_)
    if (c->kind == Kind::List) {
      auto* list = static_cast<ListView*>(c->widget);
      list->setPage(window_->listPage(c->number));
      if (auto widths = window_->columnWidths(c->number); !widths.empty()) list->setColumnWidths(widths);
    }
  applyTimer();
  applying_ = false;
}

void WindowView::refresh(const std::vector<Change>& changes) {
  if (!window_) return;
  applying_ = true;
  bool states = false;
  bool focus = false;
  // A change says what to look at, and the value is read from the model now, so several changes to
  // one thing end in its latest state. Control, value and tab changes are merged into one pass
  // over all states.
  for (const Change& ch : changes) {
    switch (ch.what) {
      case Change::What::Control:
      case Change::What::Value:
      case Change::What::Tab:
        states = true;
        break;
      case Change::What::Rows:
        if (auto* list = qobject_cast<ListView*>(controlWidget(ch.control)))
          list->setPage(window_->listPage(ch.control));
        break;
      case Change::What::Focus:
        focus = true;
        break;
      case Change::What::Title:
        top_->setWindowTitle(qs(window_->title()));
        break;
      case Change::What::Placement:
        // Before present() a placement change can be skipped, since present() reads the placement
        // itself.
        if (presented_) applyPlacement();
        break;
      case Change::What::Timer:
        applyTimer();
        break;
      case Change::What::Columns:
        if (auto* list = qobject_cast<ListView*>(controlWidget(ch.control)))
          list->setColumnWidths(window_->columnWidths(ch.control));
        break;
      case Change::What::Alerts:
        break;  // asked for each key as it is pressed
    }
  }
  // Hiding or disabling a sheet, tab or option reaches the controls on it: redraw them all.
  if (states)
    for (const ControlState& s : window_->states()) applyState(s);
  // The focus comes after the states: applyFocus() passes over a disabled control, and the same
  // batch may just have enabled it.
  if (focus) applyFocus();
  applying_ = false;
}

void WindowView::applyTimer() {
  const int hundredths = window_ ? window_->timer() : 0;
  if (hundredths <= 0) {
    timer_->stop();
    return;
  }
  // The model's timer is in hundredths of a second, so 150 gives 1500 ms. A running timer with the
  // same interval is left alone, as restarting it would put off the next tick.
  if (!timer_->isActive() || timer_->interval() != hundredths * 10) timer_->start(hundredths * 10);
}

void WindowView::applyFocus() {
  const int n = window_ ? window_->focus() : 0;
  QWidget* w = controlWidget(n);
  if (!w || !w->isEnabled()) return;
  // Noted before setFocus(), so that when focusMoved() hears of it the number already matches and
  // the move is not posted back to the model.
  focusPosted_ = n;
  w->setFocus(Qt::OtherFocusReason);
}

void WindowView::applyPlacement() {
  const WindowResource& r = window_->resource();
  const Rect p = window_->placement();
  // The flag is restored rather than cleared, because refresh() calls this with it already up and
  // still needs it afterwards.
  const bool applying = applying_;
  applying_ = true;
  QSize client = units_.size(r.at.w, r.at.h);
  if (r.resizable || r.frame) {
    if (p.w > 0) client.setWidth(units_.x(p.w));
    if (p.h > 0) client.setHeight(units_.y(p.h));
  }
  // The size travels from the inside out: the content's hint is set, the layout is activated so
  // that it takes it in, and the top-level widget is resized to its own hint, which adds the menu
  // bar and status bar.
  content_->setHint(client);
  if (r.resizable || r.frame) {
    content_->setMinimumSize(std::min(client.width(), units_.x(40)), std::min(client.height(), units_.y(20)));
  } else {
    content_->setFixedSize(client);
  }
  if (QLayout* l = top_->layout()) l->activate();
  top_->resize(top_->sizeHint());
  // Centring applies while the placement still has the position from the resource; once the
  // program or the person has moved the window, the coordinates count.
  const bool centred = r.centred && p.x == r.at.x && p.y == r.at.y;
  QRect area;
  QWidget* owner = top_->parentWidget();
  if (centred && owner) {
    area = owner->window()->geometry();
  } else if (QScreen* screen = top_->screen() ? top_->screen() : QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  QPoint at;
  if (centred) {
    // Over an owner at (100, 100) of 800x600, a window of 400x300 goes to (300, 250). Without an
    // owner the area is the screen's available part.
    at = QPoint(area.x() + (area.width() - top_->width()) / 2, area.y() + (area.height() - top_->height()) / 2);
  } else {
    at = QPoint(units_.x(p.x), units_.y(p.y));
  }
  top_->move(at);
  applying_ = applying;
}

void WindowView::present() {
  applyPlacement();
  // applyPlacement() has put the flag back down, so it is raised again: the geometry and focus
  // events that showing the window causes are not the person's doing.
  applying_ = true;
  top_->show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    top_->raise();
    top_->activateWindow();
  }
  presented_ = true;
  applyFocus();
  applying_ = false;
}

void WindowView::scheduleMove() {
  if (!presented_ || applying_ || !window_ || !top_->isVisible()) return;
  // Starting the timer again resets it, so a drag with its many events ends in a single move
  // posted 200 ms after the last one.
  moveTimer_->start();
}

void WindowView::postMove() {
  if (!window_) return;
  const QRect g = top_->geometry();
  // The position is that of the top-level widget, the size that of the content, so menu bar and
  // status bar do not count. This matches applyPlacement(), which applies the size to the content.
  post(Input::move(
      Rect{ units_.duX(g.x()), units_.duY(g.y()), units_.duX(content_->width()), units_.duY(content_->height()) }));
}

// ---- the person to the model

void WindowView::post(Input input) {
  if (window_) window_->post(std::move(input));
}

void WindowView::requestClose() {
  // A move still waiting for its timer is posted first, so the model knows the last placement
  // before it is asked to close.
  if (moveTimer_->isActive()) {
    moveTimer_->stop();
    postMove();
  }
  post(Input::close());
}

void WindowView::focusMoved(QWidget* now) {
  const int n = controlOf(now);
  if (n == 0) return;
  const ControlDef& d = window_->def(n);
  // The status text follows the focus even when the model moved it; the test further down holds
  // back just the posting.
  if (statusBar_) {
    if (!d.status.empty())
      statusBar_->showMessage(qs(d.status));
    else
      statusBar_->clearMessage();
  }
  // A move within one control, say from a combo to its inner edit, or a return to the control last
  // noted, is not posted again.
  if (applying_ || n == focusPosted_) return;
  focusPosted_ = n;
  post(Input::focus(n));
}

void WindowView::showTyped(ListView* list, const QString& typed) {
  const QString text = typed.isEmpty() ? QString() : QStringLiteral("Buscando: %1").arg(typed);
  if (statusBar_) {
    if (text.isEmpty()) {
      // Clears the message if it is the search text, so the status text of the focused control is
      // not wiped out.
      if (statusBar_->currentMessage().startsWith(QStringLiteral("Buscando: "))) statusBar_->clearMessage();
    } else {
      statusBar_->showMessage(text);
    }
  } else if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    // No status bar: the text stands as a tip under the list's top left corner.
    QToolTip::showText(list->mapToGlobal(QPoint(units_.x(4), units_.y(4))), text, list);
  }
}

void WindowView::setWaitCursor(bool on) {
  // Requests are counted, so nested ones work: on, on, off leaves 1 and the cursor stays. An off
  // without an on stays at 0.
  waitCursor_ = std::max(0, waitCursor_ + (on ? 1 : -1));
  if (waitCursor_ > 0) {
    // A timer already running is not started again, so nested requests do not put off the cursor
    // or the progress dialog.
    if (top_->cursor().shape() != Qt::WaitCursor && !cursorTimer_->isActive()) cursorTimer_->start();
    if (!progressTimer_->isActive() && !progress_) progressTimer_->start();
  } else {
    cursorTimer_->stop();
    top_->unsetCursor();
    progressTimer_->stop();
    if (progress_) progress_->deleteLater();
    progress_ = nullptr;
  }
}

void WindowView::showProgress() {
  if (waitCursor_ == 0 || !window_ || progress_) return;
  // A range of 0 to 0 makes Qt show a busy bar without a percentage, as the length of the read is
  // not known here.
  progress_ = new QProgressDialog(QStringLiteral("Leyendo los datos…"), QStringLiteral("&Cancelar"), 0, 0, top_);
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->setWindowTitle(top_->windowTitle());
  progress_->setWindowModality(Qt::WindowModal);
  // The delay has already passed in progressTimer_, so the dialog's own waiting time is set to
  // zero.
  progress_->setMinimumDuration(0);
  // Stopping the read: the window's thread gets its list back with what it had read.
  connect(progress_, &QProgressDialog::canceled, this, [this] {
    // The dialog object stays until the wait count is back at 0 in setWaitCursor(), or until
    // detach(), and is deleted there.
    if (progress_) progress_->setLabelText(QStringLiteral("Cancelando…"));
    if (window_) window_->cancelReads();
  });
  progress_->show();
}

void WindowView::detach() {
  // Cleared first, so that anything the steps below set off finds no model and post() drops it.
  window_ = nullptr;
  timer_->stop();
  moveTimer_->stop();
  cursorTimer_->stop();
  progressTimer_->stop();
  if (progress_) progress_->deleteLater();
  progress_ = nullptr;
  // Ends the nested event loop, if one is turning for this window, so the code waiting in it can
  // go on.
  if (loop) loop->quit();
  if (top_) top_->hide();
}

}  // namespace kelvo::ui::qt
