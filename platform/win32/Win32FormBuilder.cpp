#include "platform/win32/Win32FormBuilder.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/Catalogue.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/controls/TrayIcon.h"
#include "platform/desktop/AccessKeys.h"
#include "platform/desktop/AccessibleNames.h"
#include "platform/desktop/DesignLayout.h"
#include "platform/win32/Win32Accessibility.h"
#include "platform/win32/Win32ButtonPeer.h"
#include "platform/win32/Win32CheckBoxPeer.h"
#include "platform/win32/Win32EditPeer.h"
#include "platform/win32/Win32FormWindow.h"
#include "platform/win32/Win32LinkPeer.h"
#include "platform/win32/Win32MenuItemPeer.h"
#include "platform/win32/Win32Text.h"

namespace bh {

namespace {

constexpr char kDialogFont[] = "MS Sans Serif";
// Size and face for controls whose design gives no font.
constexpr double kDialogPoints = 8.25;

template <typename T>
T* Model(const Form& form, const std::string& name) {
  // Null when the form has no such object or it is of another type; callers then leave the peer
  // out.
  return dynamic_cast<T*>(form.find(name));
}

// As in the design: Tab moves to the next control instead of typing a tab.
LRESULT CALLBACK TabMovesOn(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    // The edit control answers first, then loses its claim on the key, but only when the question
    // is about a Tab press. lParam is null when the dialog code asks in general, and that answer
    // stays as it is, so Enter and the arrows still reach the text.
    LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
      code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    return code;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

// Enter in a code box does what the design's button does, while it can.
LRESULT CALLBACK EnterClicks(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR button) {
  const auto target = reinterpret_cast<HWND>(button);
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
      if (msg != nullptr && msg->wParam == VK_RETURN &&
          (msg->message == WM_KEYDOWN || msg->message == WM_CHAR))
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (IsWindowEnabled(target)) SendMessageW(target, BM_CLICK, 0, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == u'\r') return 0;
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

// A stand-in font can be wider than the design's: a caption that would be cut off gets
// a slightly smaller size instead.
Win32FormWindow::FontKey Win32FormBuilder::fit(HWND control, Win32FormWindow::FontKey font,
                                               int width, int height, bool wraps) {
  const Text text = WindowText(control);
  HDC dc = GetDC(control);
  // A check box gives part of its width to the square and a gap; wrapping captions have the whole
  // width.
  const int box = wraps ? 0 : GetSystemMetrics(SM_CXMENUCHECK) + window_.scale(6);
  const auto measure = [&](const Win32FormWindow::FontKey& f, const wchar_t* what, int across,
                           UINT format) {
    // The font belongs to the window's cache, so it is only borrowed here and the old one goes
    // back into the device context.
    HGDIOBJ old = SelectObject(dc, window_.font(f.family, f.points, f.bold));
    RECT need{0, 0, across, 0};
    DrawTextW(dc, what, -1, &need, DT_CALCRECT | DT_NOPREFIX | format);
    SelectObject(dc, old);
    return need;
  };
  // As many lines as the design gave room for at its own size: a smaller font must not
  // squeeze a second, cut-off line into a box laid out for one.
  const int lines = std::max(
      1, height / std::max(1, static_cast<int>(measure(font, L"X", 100000, DT_SINGLELINE).bottom)));
  // A wrapped caption must fit both the box and the original number of lines. With a height of 26
  // and a first line height of 13, two lines are allowed; at a line height of 8 three lines would
  // fill only 24, yet the limit is 16 and the size is refused.
  const auto fits = [&](const Win32FormWindow::FontKey& f) {
    if (!wraps) return measure(f, Wide(text), 100000, DT_SINGLELINE).right <= width - box;
    const LONG line = measure(f, L"X", 100000, DT_SINGLELINE).bottom;
    return measure(f, Wide(text), width, DT_WORDBREAK).bottom <=
           std::min<LONG>(height, lines * line);
  };
  // Sizes go down in quarter points and stop at 6.5 even if the caption still does not fit. From
  // 8.25 that is at most seven steps.
  if (!fits(font)) {
    // The bitmap dialog font has no smaller sizes: its outline twin shrinks.
    if (font.family == kDialogFont) font.family = "Microsoft Sans Serif";
    while (font.points > 6.5 && !fits(font)) font.points -= 0.25;
  }
  ReleaseDC(control, dc);
  return font;
}

void Win32FormBuilder::build() {
  for (const auto& c : design_.controls) {
    if (!DesignLayout::HasPlace(c.kind)) {
      component(c);
    } else if (c.kind == ControlKind::Line) {
      line(c);
    } else if (c.kind != ControlKind::PageEngine) {
      // The engine draws nothing; its place lies outside the client area anyway.
      if (HWND w = make(c)) made_[c.name] = w;
    }
  }
  menus();
  orderTabs();
  for (const auto& c : design_.controls) {
    if (c.enterClicks.empty() || !made_.contains(c.name) || !made_.contains(c.enterClicks))
      continue;
    SetWindowSubclass(made_[c.name], &EnterClicks, 2,
                      reinterpret_cast<DWORD_PTR>(made_[c.enterClicks]));
  }
}

HWND Win32FormBuilder::child(const ControlDesign& c, const wchar_t* cls, DWORD style, DWORD exStyle,
                             UINT id) {
  // Frames here are siblings of what they hold, so every place is in the client area.
  const PixelRect r = DesignLayout(design_).clearOfLinks(c.name);
  // A box's text is the user's; every other text is the program's, in the user's language.
  const Text shown = c.kind == ControlKind::TextBox ? c.text : Tr(c.text);
  HWND w = CreateWindowExW(
      exStyle, cls, Wide(shown), WS_CHILD | WS_VISIBLE | style, window_.scale(r.x),
      window_.scale(r.y), window_.scale(r.width), window_.scale(r.height), window_.window(),
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  Win32FormWindow::FontKey font{kDialogFont, kDialogPoints, false};
  if (c.font) font = {c.font->family, c.font->points, c.font->bold};
  if (!c.text.empty() && (c.kind == ControlKind::CheckBox || c.kind == ControlKind::Label ||
                          c.kind == ControlKind::LinkLabel))
    font = fit(w, font, window_.scale(r.width), window_.scale(r.height),
               c.kind != ControlKind::CheckBox);
  SendMessageW(w, WM_SETFONT,
               reinterpret_cast<WPARAM>(window_.font(font.family, font.points, font.bold)), FALSE);
  window_.place(w, RECT{r.x, r.y, r.right(), r.bottom()}, font);
  Win32FormWindow::Colours colours{
      c.foreColor, c.kind == ControlKind::CommandButton ? std::nullopt : c.backColor};
  if (colours.fore || colours.back) window_.setColours(w, colours);
  if (c.helpTopic != 0) window_.setHelpTopic(w, c.helpTopic);
  if (const auto accessible = AccessibleFor(c); accessible && !accessible->name.empty())
    SetAccessibleName(w, accessible->name);
  if (!c.enabled && DesignLayout::TakesFocus(c.kind) && form_.find(c.name) == nullptr)
    EnableWindow(w, FALSE);
  return w;
}

HWND Win32FormBuilder::make(const ControlDesign& c) {
  const UINT id = window_.reserveId();
  switch (c.kind) {
    case ControlKind::Frame:
      return child(c, L"BUTTON", BS_GROUPBOX, 0, id);
    case ControlKind::Label:
      return child(c, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, id);
    case ControlKind::LinkLabel: {
      HWND w = child(c, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, id);
      window_.addLink(w);
      if (auto* model = Model<Label>(form_, c.name))
        window_.addCommand(id, std::make_unique<Win32LinkPeer>(*model, w));
      return w;
    }
    case ControlKind::TextBox: {
      DWORD style = c.multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN : ES_AUTOHSCROLL;
      // The design's broadcast box has no scroll bar, and this font shows little more than
      // its first line: the rest of the message must be reachable.
      if (c.multiLine) style |= WS_VSCROLL;
      if (const auto accessible = AccessibleFor(c);
          accessible && accessible->role == AccessibleRole::ReadOnlyText)
        style |= ES_READONLY;
      HWND w = child(c, L"EDIT", style, WS_EX_CLIENTEDGE, id);
      if (c.multiLine) SetWindowSubclass(w, &TabMovesOn, 1, 0);
      if (auto* model = Model<TextBox>(form_, c.name))
        window_.addCommand(id, std::make_unique<Win32EditPeer>(*model, w));
      return w;
    }
    case ControlKind::CommandButton: {
      const bool ownerDrawn = c.backColor.has_value();
      HWND w = child(c, L"BUTTON", ownerDrawn ? BS_OWNERDRAW : BS_PUSHBUTTON, 0, id);
      if (auto* model = Model<CommandButton>(form_, c.name))
        window_.addCommand(id, std::make_unique<Win32ButtonPeer>(*model, w, ownerDrawn));
      return w;
    }
    case ControlKind::CheckBox: {
      HWND w = child(c, L"BUTTON", BS_CHECKBOX, 0, id);
      SendMessageW(w, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      if (auto* model = Model<CheckBox>(form_, c.name))
        window_.addCommand(id, std::make_unique<Win32CheckBoxPeer>(*model, w));
      return w;
    }
    case ControlKind::Picture: {
      ControlDesign picture = c;
      picture.text.clear();
      HWND w = child(picture, L"STATIC", SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL, 0, id);
      SendMessageW(w, STM_SETICON, reinterpret_cast<WPARAM>(window_.icon(window_.scale(32))), 0);
      return w;
    }
    default:
      return nullptr;
  }
}

void Win32FormBuilder::line(const ControlDesign& c) {
  // A line's "width" and "height" are its far end; its container's corner moves it.
  const DesignLayout layout(design_);
  const PixelRect inClient = layout.inClient(c.name), inContainer = layout.inContainer(c);
  const int dx = inClient.x - inContainer.x, dy = inClient.y - inContainer.y;
  // Both ends move by the container's offset. If the line starts at 5 in its container and at 105
  // in the client area, dx is 100 and a far end of 50 becomes 150.
  window_.addLine(RECT{DesignLayout::ToPixels(c.left) + dx, DesignLayout::ToPixels(c.top) + dy,
                       DesignLayout::ToPixels(c.width) + dx, DesignLayout::ToPixels(c.height) + dy},
                  c.foreColor.value_or(0));
}

void Win32FormBuilder::component(const ControlDesign& c) {
  if (auto* timer = Model<Timer>(form_, c.name)) window_.addTimer(*timer);
  else if (auto* tray = Model<TrayIcon>(form_, c.name)) window_.addTray(*tray);
}

void Win32FormBuilder::menus() {
  if (design_.menus.empty()) return;
  // Alt with a button's key must reach the button, so a menu title with the same key
  // gives its key up; dialog navigation sees the keys before the menu bar does.
  const auto buttonKeys = ControlAccessKeys(design_);
  HMENU bar = CreateMenu();
  std::map<std::string, HMENU> popups;
  std::map<HMENU, UINT> counts;
  for (const auto& m : design_.menus) {
    auto* model = Model<MenuItem>(form_, m.name);
    if (m.parent.empty()) {
      HMENU popup = CreatePopupMenu();
      popups[m.name] = popup;
      const Text translated = Tr(m.caption);
      const auto key = AccessKey(translated);
      const bool keepKey = !key || !buttonKeys.contains(*key);
      const Text caption = keepKey ? translated : WithoutAccessKey(translated);
      AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), Wide(caption));
      const UINT position = counts[bar]++;
      if (model != nullptr)
        window_.adopt(
            std::make_unique<Win32MenuItemPeer>(*model, window_.window(), bar, position, keepKey));
      continue;
    }
    const auto parent = popups.find(m.parent);
    if (parent == popups.end()) continue;
    if (m.caption == u"-") {
      AppendMenuW(parent->second, MF_SEPARATOR, 0, nullptr);
      ++counts[parent->second];
      continue;
    }
    const UINT id = window_.reserveId();
    AppendMenuW(parent->second, MF_STRING | (m.checked ? MF_CHECKED : 0), id, Wide(Tr(m.caption)));
    const UINT position = counts[parent->second]++;
    if (model != nullptr)
      window_.addCommand(id, std::make_unique<Win32MenuItemPeer>(*model, window_.window(),
                                                                 parent->second, position, true));
  }
  SetMenu(window_.window(), bar);
}

void Win32FormBuilder::orderTabs() {
  // Dialog navigation follows the windows' z-order: it is laid out as the tab order,
  // with the frames beneath what they hold.
  HWND previous = HWND_TOP;
  HWND first = nullptr;
  for (const auto& name : DesignLayout(design_).tabOrder()) {
    const auto it = made_.find(name);
    if (it == made_.end()) continue;
    // The tab stop style is added here and not at creation, so Tab passes over controls that are
    // absent from the tab order.
    SetWindowLongPtrW(it->second, GWL_STYLE, GetWindowLongPtrW(it->second, GWL_STYLE) | WS_TABSTOP);
    // Each window goes directly beneath the one before it, the first at the top.
    SetWindowPos(it->second, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = it->second;
    if (first == nullptr) first = it->second;
  }
  for (const auto& c : design_.controls)
    if (c.kind == ControlKind::Frame && made_.contains(c.name))
      SetWindowPos(made_[c.name], HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (first != nullptr) window_.setInitialFocus(first);
}

}  // namespace bh
