#include "platform/win32/Win32MessageBoxes.h"

#include <windows.h>

#include "platform/AppInfo.h"
#include "platform/win32/Win32Text.h"

namespace bh {

namespace {

// MessageBoxW gives no handle of its box: a hook on this thread catches the box as it is
// activated, the first activation after the call began.
thread_local std::vector<Win32MessageBoxes::OpenBox>* g_opening = nullptr;
thread_local HHOOK g_hook = nullptr;
constexpr UINT_PTR kFitTitleTimer = 0xB401;

// The box is as wide as its text and buttons ask; a short failure text would cut the
// title to "Brow...orn". Widened to the title beside a window menu and three title
// buttons (a window manager may draw them all), each about as wide as the caption is
// high; the buttons stay centred.
void FitTitle(HWND box) {
  wchar_t title[256] = {};
  const int length = GetWindowTextW(box, title, 256);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (length <= 0 || !SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    return;
  HDC dc = GetDC(box);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HGDIOBJ before = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, title, length, &extent);
  SelectObject(dc, before);
  DeleteObject(font);
  ReleaseDC(box, dc);
  const int needed = extent.cx + 4 * metrics.iCaptionHeight + 4 * GetSystemMetrics(SM_CXFRAME) + 16;
  RECT frame{};
  GetWindowRect(box, &frame);
  const int grow = needed - (frame.right - frame.left);
  if (grow <= 0) return;
  SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, needed, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  EnumChildWindows(
      box,
      [](HWND child, LPARAM shift) -> BOOL {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (lstrcmpiW(kind, L"Button") != 0) return TRUE;
        RECT at{};
        GetWindowRect(child, &at);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&at), 2);
        SetWindowPos(child, nullptr, at.left + static_cast<int>(shift), at.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
      },
      grow / 2);
}

LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_opening != nullptr && !g_opening->empty() &&
      g_opening->back().window == nullptr) {
    g_opening->back().window = reinterpret_cast<HWND>(wParam);
    // Once the box has laid itself out, from its own message loop.
    SetTimer(reinterpret_cast<HWND>(wParam), kFitTitleTimer, 0,
             [](HWND box, UINT, UINT_PTR id, DWORD) {
               KillTimer(box, id);
               FitTitle(box);
             });
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

unsigned Win32MessageBoxes::Style(MsgButtons buttons, MsgIcon icon) {
  unsigned style = MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
  style |= buttons == MsgButtons::YesNo ? MB_YESNO | MB_DEFBUTTON1 : MB_OK;
  if (icon == MsgIcon::Critical) style |= MB_ICONERROR;
  return style;
}

MsgAnswer Win32MessageBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                                    const std::optional<Text>& title) {
  const Text caption = title.value_or(Text(app::kTitle));
  open_.push_back({buttons, nullptr});
  if (g_hook == nullptr) {
    g_opening = &open_;
    g_hook = SetWindowsHookExW(WH_CBT, CatchBox, nullptr, GetCurrentThreadId());
  }
  // No owner: a task-modal box disables every window of the program, hidden or not.
  const int answer = MessageBoxW(nullptr, Wide(text), Wide(caption), Style(buttons, icon));
  open_.pop_back();
  if (open_.empty() && g_hook != nullptr) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_opening = nullptr;
  }
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return answer == IDYES ? MsgAnswer::Yes : MsgAnswer::No;
}

bool Win32MessageBoxes::AnswerOpenBox(MsgAnswer answer) {
  if (open_.empty() || open_.back().buttons != MsgButtons::YesNo || open_.back().window == nullptr)
    return false;
  const int id = answer == MsgAnswer::Yes ? IDYES : IDNO;
  // As the button's click would: the box ends and MessageBoxW returns its id.
  return EndDialog(open_.back().window, id) != FALSE;
}

}  // namespace bh
