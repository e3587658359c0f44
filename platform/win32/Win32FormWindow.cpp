#include "platform/win32/Win32FormWindow.h"

#include <set>

#include "platform/Catalogue.h"
#include "platform/controls/Timer.h"
#include "platform/controls/TrayIcon.h"
#include "platform/desktop/HelpTopics.h"
#include "platform/win32/Win32Accessibility.h"
#include "platform/win32/Win32FormBuilder.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32TimerPeer.h"
#include "platform/win32/Win32TrayPeer.h"

namespace bh {

namespace {

constexpr wchar_t kClass[] = L"BrownhornForm";
constexpr UINT kDestroyLater = WM_APP + 1;
constexpr UINT kEnsureReachable = WM_APP + 2;
constexpr int kProgramIcon = 1;
constexpr int kAlertIcon = 2;

// The live form windows, by which DialogMessage() tells them from other windows of the program.
std::set<HWND>& FormWindows() {
  static std::set<HWND> windows;
  return windows;
}

UINT TaskbarCreated() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

// Windows 10 1607 on: the window's own monitor; before it, the system's.
int DpiOf(HWND window) {
  using Query = UINT(WINAPI*)(HWND);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  // A zero answer falls through to the system's value, and 96 is the last resort.
  if (query != nullptr && window != nullptr) {
    const UINT dpi = query(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The stand-in for a window that shows no taskbar button: owned windows get none.
HWND HiddenOwner() {
  // One owner serves every form that asks for it; it is made on first use and stays hidden.
  static const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                            nullptr, GetModuleHandleW(nullptr), nullptr);
  return owner;
}

void RegisterClassOnce() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // The class starts with the default procedure; the constructor puts in its own once the window
    // can be traced back to its object.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(kProgramIcon));
    wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(kProgramIcon),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one is how a window class names a system brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassExW(&wc);
  }();
  (void)atom;
}

bool HasTray(const FormDesign& design) {
  for (const auto& c : design.controls)
    if (c.kind == ControlKind::TrayIcon) return true;
  return false;
}

}  // namespace

// True means the message was used up for navigation, such as Tab or an access key, and must not be
// dispatched again. It applies only while one of the form windows is active.
bool Win32FormWindow::DialogMessage(MSG& msg) {
  HWND active = GetActiveWindow();
  return active != nullptr && FormWindows().contains(active) && IsDialogMessageW(active, &msg);
}

Win32FormWindow::Win32FormWindow(Form& form, const FormDesign& design,
                                 std::optional<int> testTimerPeriodMs)
    : form_(&form),
      title_(Wide(Tr(design.caption))),
      clientWidth_(MulDiv(design.clientWidth, 96, 1440)),
      clientHeight_(MulDiv(design.clientHeight, 96, 1440)),
      testTimerPeriodMs_(testTimerPeriodMs),
      hidesToTray_(HasTray(design)) {
  RegisterClassOnce();
  // Not WS_CLIPCHILDREN: a group box draws no ground of its own, the window does.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  if (design.minButton) style |= WS_MINIMIZEBOX;
  if (design.maxButton && !design.fixedBorder) style |= WS_MAXIMIZEBOX;
  if (!design.fixedBorder) style |= WS_THICKFRAME;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClass, title_.c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            design.showInTaskbar ? nullptr : HiddenOwner(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  FormWindows().insert(window_);
  dpi_ = DpiOf(window_);
  Win32FormBuilder(*this, form, design).build();
  fitClientArea();
  form.setPeer(this);
  form.setHandle(static_cast<WindowHandle>(reinterpret_cast<intptr_t>(window_)));
  shownRequests_ = form.showCount();
  // The logic decides visibility while it creates the window; once it has, a hidden
  // window must still be reachable.
  PostMessageW(window_, kEnsureReachable, 0, 0);
}

Win32FormWindow::~Win32FormWindow() {
  // The peers let go of the form's objects first, and are destroyed while their windows still
  // exist.
  detach();
  peers_.clear();
  if (window_ != nullptr) {
    // With the pointer cleared, the last message of DestroyWindow goes to the default procedure;
    // otherwise Procedure() would delete this object a second time.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    FormWindows().erase(window_);
    DestroyWindow(window_);
  }
  // The drawing objects go last, when no control uses them any more.
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
  for (auto& [key, font] : fonts_) DeleteObject(font);
  for (auto& [size, icon] : icons_) DestroyIcon(icon);
}

void Win32FormWindow::detach() {
  // A second call does nothing, so the destructor can call this after the form has already let go.
  if (form_ == nullptr) return;
  for (auto& peer : peers_) peer->detach();
  form_->setPeer(nullptr);
  form_ = nullptr;
  ShowWindow(window_, SW_HIDE);
  // Posted because this may run inside one of the window's own handlers, for instance while a
  // close request is being served; destroying at once would delete the object under its caller.
  PostMessageW(window_, kDestroyLater, 0, 0);
}

void Win32FormWindow::addCommand(UINT id, std::unique_ptr<Win32ControlPeer> peer) {
  // The map only borrows the peer; peers_ owns it and keeps it until the destructor.
  commands_[id] = peer.get();
  peers_.push_back(std::move(peer));
}

void Win32FormWindow::addTimer(Timer& timer) {
  const UINT_PTR id = reserveId();
  // The same id names the system timer and the entry in timers_, so WM_TIMER finds its peer
  // directly.
  auto peer = std::make_unique<Win32TimerPeer>(timer, window_, id, testTimerPeriodMs_);
  timers_[id] = peer.get();
  peers_.push_back(std::move(peer));
}

void Win32FormWindow::addTray(TrayIcon& icon) {
  const int size = GetSystemMetrics(SM_CXSMICON);
  auto peer = std::make_unique<Win32TrayPeer>(icon, window_, this->icon(size),
                                              this->icon(size, kAlertIcon));
  tray_ = peer.get();
  peers_.push_back(std::move(peer));
}

void Win32FormWindow::place(HWND control, RECT at96, FontKey font) {
  placements_.push_back({control, at96, std::move(font)});
}

void Win32FormWindow::layOut() {
  // Each pass starts from the 96 dpi values and not from the current places, so rounding does not
  // add up over several changes of screen.
  for (const auto& p : placements_) {
    SetWindowPos(p.control, nullptr, scale(p.at96.left), scale(p.at96.top),
                 scale(p.at96.right - p.at96.left), scale(p.at96.bottom - p.at96.top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(p.control, WM_SETFONT,
                 reinterpret_cast<WPARAM>(font(p.font.family, p.font.points, p.font.bold)), TRUE);
  }
}

HFONT Win32FormWindow::font(const std::string& family, double points, bool bold) {
  // Size and dpi share one number: 8.25 points at 96 dpi gives 825096, at 144 dpi 825144. Fonts
  // for an earlier dpi stay cached, as controls may still hold them.
  const auto key =
      std::make_tuple(family, static_cast<int>(points * 100 + 0.5) * 1000 + dpi_, bold);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // The bitmap font of old dialogs is exact at 96 dpi and has no sizes for other
  // screens; its outline twin does.
  std::wstring face(family.begin(), family.end());
  if (face == L"MS Sans Serif" && dpi_ != 96) face = L"Microsoft Sans Serif";
  // Negative asks for the height of the characters without the leading. 8.25 points at 96 dpi is
  // 825 * 96 / 7200, so -11.
  const int height = -MulDiv(static_cast<int>(points * 100 + 0.5), dpi_, 7200);
  HFONT made = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
  fonts_[key] = made;
  return made;
}

HICON Win32FormWindow::icon(int size, int resource) {
  const auto key = std::make_pair(resource, size);
  if (const auto it = icons_.find(key); it != icons_.end()) return it->second;
  auto* made = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, 0));
  icons_[key] = made;
  return made;
}

void Win32FormWindow::fitClientArea() {
  const int width = scale(clientWidth_), height = scale(clientHeight_);
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                     GetMenu(window_) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar that wraps, or a frame the estimate missed: correct by what came out.
  RECT client{};
  GetClientRect(window_, &client);
  // If 300 was wanted and a second menu row left 280, dy is 20 and the outer height grows by that
  // much.
  const int dx = width - client.right, dy = height - client.bottom;
  if (dx != 0 || dy != 0)
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + dx,
                 outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::centre() {
  // Set even if the monitor query fails, so centring is tried once and a place the user chose
  // later is kept.
  placed_ = true;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &info)) return;
  RECT r{};
  GetWindowRect(window_, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const RECT& area = info.rcWork;
  // The work area leaves out the taskbar. A window 400 wide in an area from 0 to 1920 starts at
  // 760.
  SetWindowPos(window_, nullptr, area.left + (area.right - area.left - w) / 2,
               area.top + (area.bottom - area.top - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::refresh() {
  if (form_ == nullptr || !form_->loaded()) return;
  if (form_->visible()) {
    // A repeated show of a visible form changes only the count; it brings the window to the front
    // without showing it anew.
    const bool request = form_->showCount() != shownRequests_;
    shownRequests_ = form_->showCount();
    const bool appearing = !IsWindowVisible(window_) || IsIconic(window_);
    if (!placed_) centre();
    // A minimized window is restored to its former state, while a hidden one is shown normally.
    if (appearing) ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOWNORMAL);
    if (appearing || request) SetForegroundWindow(window_);
  } else if (IsWindowVisible(window_) && !IsIconic(window_)) {
    // Hidden without a notification area there would be no way back to the window.
    ShowWindow(window_,
               hidesToTray_ && (tray_ == nullptr || !tray_->present()) ? SW_MINIMIZE : SW_HIDE);
  }
}

LRESULT CALLBACK Win32FormWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  // Null before the constructor has stored the pointer and after it is cleared; such messages get
  // default handling.
  auto* self = reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    FormWindows().erase(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    // A form that has unloaded owns its window no more: it goes with it.
    if (self->form_ == nullptr) delete self;
    // self may be gone by now, so only the arguments are used.
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

LRESULT Win32FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (form_ != nullptr) form_->requestClose();
      return 0;
    case WM_COMMAND: {
      const auto it = commands_.find(LOWORD(wParam));
      if (form_ != nullptr && it != commands_.end())
        it->second->command(lParam != 0 ? HIWORD(wParam) : 0);
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const auto it = commands_.find(item->CtlID);
      if (it != commands_.end() && it->second->draw(*item)) return TRUE;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message);
    case WM_TIMER: {
      const auto it = timers_.find(wParam);
      if (form_ != nullptr && it != timers_.end()) it->second->tick();
      return 0;
    }
    case Win32TrayPeer::kCallbackMessage:
      if (form_ != nullptr && tray_ != nullptr) tray_->mouse(LOWORD(lParam));
      return 0;
    case WM_SETCURSOR:
      for (HWND link : links_) {
        if (reinterpret_cast<HWND>(wParam) == link && IsWindowEnabled(link)) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    case WM_PAINT:
      paintLines();
      return 0;
    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      if (info->iContextType == HELPINFO_WINDOW) showHelp(static_cast<HWND>(info->hItemHandle));
      return TRUE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
      } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(window_, lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_SIZE:
      // Restored by the user from the taskbar in place of the tray: the window is in view
      // again, and the toolkit's visibility says so.
      if (wParam == SIZE_RESTORED && form_ != nullptr && form_->loaded() && !form_->visible() &&
          IsWindowVisible(window_))
        form_->userRestored();
      break;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      layOut();
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      fitClientArea();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
      // High contrast switched on or off: every control draws again in its new colours.
      RedrawWindow(window_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      break;
    case kEnsureReachable:
      if (form_ != nullptr && form_->loaded() && !form_->visible() && hidesToTray_ &&
          (tray_ == nullptr || !tray_->present())) {
        if (!placed_) centre();
        ShowWindow(window_, SW_SHOWMINNOACTIVE);
      }
      return 0;
    case kDestroyLater:
      DestroyWindow(window_);
      return 0;
    default:
      if (message == TaskbarCreated() && message != 0) {
        if (form_ != nullptr && tray_ != nullptr) tray_->taskbarCreated();
        return 0;
      }
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT Win32FormWindow::colour(HDC dc, HWND control, UINT message) {
  // A read-only edit asks as a static would; its ground stays a box's all the same.
  wchar_t cls[8] = {};
  const bool edit = message == WM_CTLCOLOREDIT ||
                    (GetClassNameW(control, cls, 8) > 0 && lstrcmpiW(cls, L"Edit") == 0);
  const auto it = colours_.find(control);
  const Colours c = it != colours_.end() && !SystemHighContrast() ? it->second : Colours{};
  if (c.fore) SetTextColor(dc, static_cast<COLORREF>(*c.fore));
  else if (SystemHighContrast())
    SetTextColor(dc, GetSysColor(edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  if (c.back) {
    SetBkColor(dc, static_cast<COLORREF>(*c.back));
    HBRUSH& brush = brushes_[static_cast<COLORREF>(*c.back)];
    if (brush == nullptr) brush = CreateSolidBrush(static_cast<COLORREF>(*c.back));
    return reinterpret_cast<LRESULT>(brush);
  }
  const int system = edit ? COLOR_WINDOW : COLOR_BTNFACE;
  SetBkColor(dc, GetSysColor(system));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(system));
}

void Win32FormWindow::paintLines() {
  PAINTSTRUCT paint;
  // Needed even without lines: it marks the area as painted, or WM_PAINT would keep coming.
  HDC dc = BeginPaint(window_, &paint);
  for (const auto& line : lines_) {
    HPEN pen = CreatePen(PS_SOLID, std::max(1, scale(1)), static_cast<COLORREF>(line.colour));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, scale(line.at.left), scale(line.at.top), nullptr);
    LineTo(dc, scale(line.at.right), scale(line.at.bottom));
    // A pen still selected into a device context cannot be deleted properly, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  EndPaint(window_, &paint);
}

void Win32FormWindow::showHelp(HWND control) {
  for (HWND w = control; w != nullptr && w != window_; w = GetParent(w)) {
    const auto it = helpTopics_.find(w);
    if (it == helpTopics_.end()) continue;
    const Text text = HelpTopicText(it->second);
    if (!text.empty())
      MessageBoxW(window_, Wide(text), Wide(Tr(u"Brownhorn Help")), MB_OK | MB_ICONINFORMATION);
    return;
  }
}

}  // namespace bh
