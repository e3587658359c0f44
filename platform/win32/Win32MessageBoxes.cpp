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

// The input box's dialog, built in memory: a prompt, a text box, OK and Cancel.
constexpr WORD kPromptId = 100, kEditId = 101;

struct InputState {
  const Text* prompt;
  const Text* initial;
  Text entered;
};

class DialogTemplate {
 public:
  void word(WORD w) { bytes_.push_back(w); }
  void text(const Text& t) {
    for (char16_t c : t) bytes_.push_back(c);
    bytes_.push_back(0);
  }
  void align() {
    if (bytes_.size() % 2 != 0) bytes_.push_back(0);
  }
  void dword(DWORD d) {
    word(LOWORD(d));
    word(HIWORD(d));
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD kind,
            const Text& caption) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    word(static_cast<WORD>(x)), word(static_cast<WORD>(y)), word(static_cast<WORD>(cx));
    word(static_cast<WORD>(cy)), word(id);
    word(0xFFFF), word(kind);
    text(caption);
    word(0);
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  std::vector<WORD> bytes_;
};

INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<InputState*>(lParam);
      SetDlgItemTextW(dialog, kPromptId, Wide(*state->prompt));
      SetDlgItemTextW(dialog, kEditId, Wide(*state->initial));
      SendDlgItemMessageW(dialog, kEditId, EM_SETSEL, 0, -1);
      SetForegroundWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        const HWND edit = GetDlgItem(dialog, kEditId);
        std::wstring buffer(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        const int n = GetWindowTextW(edit, buffer.data(), static_cast<int>(buffer.size()));
        state->entered = FromWide(buffer.c_str(), static_cast<size_t>(n < 0 ? 0 : n));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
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

std::optional<Text> Win32MessageBoxes::InputBox(const Text& prompt, const Text& title,
                                                const Text& initial) {
  DialogTemplate t;
  t.dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.dword(WS_EX_TOPMOST);
  t.word(4);
  t.word(0), t.word(0), t.word(260), t.word(86);
  t.word(0);  // no menu
  t.word(0);  // the dialog class
  t.text(title);
  t.word(8);
  t.text(u"MS Shell Dlg");
  t.item(SS_LEFT, 7, 7, 246, 34, kPromptId, 0x0082, u"");
  t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 44, 246, 14, kEditId, 0x0081, u"");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 65, 50, 14, IDOK, 0x0080, u"OK");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 203, 65, 50, 14, IDCANCEL, 0x0080, u"Cancel");
  InputState state{&prompt, &initial, {}};
  // Owned by the active window, so that the program's windows wait for it.
  const INT_PTR answer =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), GetActiveWindow(), InputProc,
                              reinterpret_cast<LPARAM>(&state));
  if (answer != IDOK) return std::nullopt;
  return state.entered;
}

}  // namespace bh
