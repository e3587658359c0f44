#include "platform/win32/Win32MessageBoxes.h"

#include <windows.h>

#include "platform/AppInfo.h"
#include "platform/win32/Win32Text.h"

namespace bh {

unsigned Win32MessageBoxes::Style(MsgButtons buttons, MsgIcon icon) {
  unsigned style = MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
  style |= buttons == MsgButtons::YesNo ? MB_YESNO | MB_DEFBUTTON1 : MB_OK;
  if (icon == MsgIcon::Critical) style |= MB_ICONERROR;
  return style;
}

MsgAnswer Win32MessageBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                                    const std::optional<Text>& title) {
  const Text caption = title.value_or(Text(app::kTitle));
  // No owner: a task-modal box disables every window of the program, hidden or not.
  const int answer = MessageBoxW(nullptr, Wide(text), Wide(caption), Style(buttons, icon));
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return answer == IDYES ? MsgAnswer::Yes : MsgAnswer::No;
}

}  // namespace bh
