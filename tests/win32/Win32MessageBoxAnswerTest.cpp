// The alert box answered for the user, as the notification's click does: the box must end
// with the answer given, and nothing else may be answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32MessageBoxes.h"

namespace {

using bh::MsgAnswer;
using bh::MsgButtons;
using bh::MsgIcon;
using bh::Win32MessageBoxes;

Win32MessageBoxes* g_boxes = nullptr;
MsgAnswer g_wanted = MsgAnswer::No;
bool g_answered = false;

// Closes whatever box is still up, so that a failing case cannot hang the run.
void CloseThreadBoxes() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770") return TRUE;
        // An OK box ends on Cancel, a Yes/No box only on one of its buttons.
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(window, WM_COMMAND, IDNO, 0);
        return TRUE;
      },
      0);
}

int g_calls = 0;

// Answers the open box; a box it could not answer it closes, so the case ends at once.
void CALLBACK Answer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  ++g_calls;
  g_answered = g_boxes->AnswerOpenBox(g_wanted);
  if (!g_answered) CloseThreadBoxes();
}

void CALLBACK Guard(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  CloseThreadBoxes();
}

// Shows a box that Answer meets 300 ms later; a box still up after 5 s is closed.
MsgAnswer ShowAnswered(Win32MessageBoxes& boxes, MsgButtons buttons, MsgAnswer wanted) {
  g_boxes = &boxes;
  g_wanted = wanted;
  g_answered = false;
  g_calls = 0;
  SetTimer(nullptr, 0, 300, Answer);
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, Guard);
  const MsgAnswer got = boxes.MsgBox(u"Answer me", buttons, MsgIcon::Critical, bh::Text(u"Test"));
  KillTimer(nullptr, guard);
  return got;
}

bool CanShowWindows() {
  HWND probe =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (probe == nullptr) return false;
  DestroyWindow(probe);
  return true;
}

TEST(Win32MessageBoxes, AnOpenYesNoBoxEndsWithTheAnswerGivenForTheUser) {
  if (!CanShowWindows()) GTEST_SKIP() << "no display for windows";
  for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
    Win32MessageBoxes boxes;
    // Yes is the box's default: answering No shows that the answer given is the one taken.
    EXPECT_EQ(ShowAnswered(boxes, MsgButtons::YesNo, answer), answer);
    EXPECT_EQ(g_calls, 1);
    EXPECT_TRUE(g_answered);
  }
}

TEST(Win32MessageBoxes, OnlyAnOpenYesNoBoxIsAnswered) {
  Win32MessageBoxes boxes;
  EXPECT_FALSE(boxes.AnswerOpenBox(MsgAnswer::Yes));
  if (!CanShowWindows()) GTEST_SKIP() << "no display for windows";
  EXPECT_EQ(ShowAnswered(boxes, MsgButtons::Ok, MsgAnswer::Yes), MsgAnswer::Ok);
  EXPECT_EQ(g_calls, 1);
  EXPECT_FALSE(g_answered);
  // Once the box has gone, there is nothing left to answer.
  EXPECT_FALSE(boxes.AnswerOpenBox(MsgAnswer::Yes));
}

// A failure box's text is short; its title must still show whole: the box is at least as
// wide as the title in the caption font beside a window menu and three title buttons.
void CALLBACK MeasureAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770") return TRUE;
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        HDC dc = GetDC(window);
        HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
        HGDIOBJ before = SelectObject(dc, font);
        SIZE title{};
        GetTextExtentPoint32W(dc, L"Brownhorn", 9, &title);
        SelectObject(dc, before);
        DeleteObject(font);
        ReleaseDC(window, dc);
        RECT frame{};
        GetWindowRect(window, &frame);
        EXPECT_GE(frame.right - frame.left, title.cx + 4 * metrics.iCaptionHeight)
            << "title " << title.cx << ", caption " << metrics.iCaptionHeight << ", box "
            << frame.right - frame.left;
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
      },
      0);
}

TEST(Win32MessageBoxes, AFailureBoxShowsItsTitleWhole) {
  if (!CanShowWindows()) GTEST_SKIP() << "no display for windows";
  Win32MessageBoxes boxes;
  SetTimer(nullptr, 0, 300, MeasureAndClose);
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, Guard);
  boxes.MsgBox(u"--Timer Event--\r\n5 - x", MsgButtons::Ok, MsgIcon::None, std::nullopt);
  KillTimer(nullptr, guard);
}

// The input box as the user meets it: its prompt and text, a new text typed, then OK or
// Cancel.
struct InputSeen {
  std::wstring title, prompt, initial;
  bool cancel = false;
};
InputSeen g_input;

HWND ThreadDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void CALLBACK TypeIntoInput(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = ThreadDialog();
  if (dialog == nullptr) return;
  g_input.title = TextOf(dialog);
  g_input.prompt = TextOf(FindWindowExW(dialog, nullptr, L"Static", nullptr));
  HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  g_input.initial = TextOf(edit);
  SetWindowTextW(edit, L"Planned Power Outage");
  PostMessageW(dialog, WM_COMMAND, g_input.cancel ? IDCANCEL : IDOK, 0);
}

TEST(Win32MessageBoxes, TheInputBoxShowsItsPromptAndTextAndGivesWhatWasTypedOnOk) {
  if (!CanShowWindows()) GTEST_SKIP() << "no display for windows";
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "Cancel" : "OK");
    Win32MessageBoxes boxes;
    g_input = InputSeen{};
    g_input.cancel = cancel;
    SetTimer(nullptr, 0, 300, TypeIntoInput);
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, Guard);
    const auto got = boxes.InputBox(u"The heading\r\nof the page", u"Page heading", u"Old");
    KillTimer(nullptr, guard);
    EXPECT_EQ(g_input.title, L"Page heading");
    EXPECT_EQ(g_input.prompt, L"The heading\r\nof the page");
    EXPECT_EQ(g_input.initial, L"Old");
    if (cancel) EXPECT_FALSE(got.has_value());
    else EXPECT_EQ(got, std::optional<bh::Text>(u"Planned Power Outage"));
  }
}

}  // namespace
