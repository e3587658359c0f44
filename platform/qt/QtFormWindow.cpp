#include "platform/qt/QtFormWindow.h"

#include "platform/Catalogue.h"

#include <QCloseEvent>
#include <QLayout>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "platform/desktop/DesignLayout.h"
#include "platform/qt/ForegroundRequest.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtFormBuilder.h"
#include "platform/qt/QtText.h"
#include "platform/qt/UrgencyHint.h"

namespace bh {

namespace {

bool HasTrayIcon(const FormDesign& design) {
  for (const auto& c : design.controls)
    if (c.kind == ControlKind::TrayIcon) return true;
  return false;
}

}  // namespace

QtFormWindow::QtFormWindow(Form& form, const FormDesign& design,
                           std::optional<int> testTimerPeriodMs)
    : form_(&form),
      testTimerPeriodMs_(testTimerPeriodMs),
      hidesToTray_(HasTrayIcon(design)),
      client_(new QWidget(this)) {
  Qt::WindowFlags flags = Qt::Window;
  // Without a taskbar button only while a notification area can stand for the window.
  if (!design.showInTaskbar && trayAvailable()) flags = Qt::Tool;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (design.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (design.maxButton && !design.fixedBorder) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  setWindowTitle(ToQString(Tr(design.caption)));
  setWindowIcon(ProgramIcon());

  const PixelRect area = DesignLayout(design).clientArea();
  client_->setFixedSize(area.width, area.height);
  setCentralWidget(client_);
  QtFormBuilder(*this, form, design).build();
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  form.setPeer(this);
  form.setHandle(static_cast<WindowHandle>(winId()));
  shownRequests_ = form.showCount();
  // The logic decides visibility while it creates the window; once it has, a hidden
  // window must still be reachable.
  QTimer::singleShot(0, this, [this] { ensureReachable(); });
}

QtFormWindow::~QtFormWindow() { detach(); }

void QtFormWindow::detach() {
  for (auto& peer : peers_) peer->detach();
  if (form_ != nullptr) form_->setPeer(nullptr);
  form_ = nullptr;
}

bool QtFormWindow::trayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtFormWindow::centre() {
  placed_ = true;
  adjustSize();
  const QScreen* where = screen();
  if (where == nullptr) return;
  const QRect available = where->availableGeometry();
  move(available.center() - QPoint(width() / 2, height() / 2));
}

void QtFormWindow::refresh() {
  if (form_ == nullptr || !form_->loaded()) return;
  if (form_->visible()) {
    const bool request = form_->showCount() != shownRequests_;
    shownRequests_ = form_->showCount();
    const bool appearing = !isVisible() || isMinimized();
    if (!placed_) centre();
    if (appearing) showNormal();
    if (request) RequestForeground(*this);
    else if (appearing) {
      raise();
      activateWindow();
    }
  } else if (isVisible() && !isMinimized()) {
    leaveView();
  }
}

void QtFormWindow::leaveView() {
  // Hidden without a notification area there would be no way back to the window.
  if (hidesToTray_ && !trayAvailable()) showMinimized();
  else hide();
}

void QtFormWindow::ensureReachable() {
  if (form_ == nullptr || !form_->loaded() || form_->visible() || !hidesToTray_ || trayAvailable())
    return;
  if (!placed_) centre();
  // A window manager may map a new window normal whatever its initial state asks, so
  // it is minimised once it stands on the screen.
  showNormal();
  minimiseWhenMapped(40);
}

void QtFormWindow::minimiseWhenMapped(int triesLeft) {
  QTimer::singleShot(50, this, [this, triesLeft] {
    if (form_ == nullptr || form_->visible()) return;
    if (windowHandle() != nullptr && windowHandle()->isExposed()) {
      showMinimized();
    } else if (triesLeft > 0) {
      minimiseWhenMapped(triesLeft - 1);
    } else {
      showMinimized();
    }
  });
}

void QtFormWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetUrgencyHint(*this, false);
  if (event->type() != QEvent::WindowStateChange || form_ == nullptr || !form_->loaded()) return;
  // Restored by the user through the window manager, in place of the tray: the window
  // is in view again, and the toolkit's visibility says so.
  if (!isMinimized() && isVisible() && !form_->visible()) form_->userRestored();
  // Minimised by the window manager: out of view, so the next toggle brings it back
  // rather than hiding what is already gone.
  if (hidesToTray_ && isMinimized() && form_->visible()) form_->setVisible(false);
}

void QtFormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (form_ != nullptr) form_->requestClose();
}

}  // namespace bh
