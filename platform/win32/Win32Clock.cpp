#include "platform/win32/Win32Clock.h"

#include <windows.h>

namespace bh {

namespace {

SYSTEMTIME ToSystemTime(const LocalTime& t) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(t.year);
  st.wMonth = static_cast<WORD>(t.month);
  st.wDay = static_cast<WORD>(t.day);
  st.wHour = static_cast<WORD>(t.hour);
  st.wMinute = static_cast<WORD>(t.minute);
  st.wSecond = static_cast<WORD>(t.second);
  return st;
}

const wchar_t* Locale(const std::wstring& name) {
  return name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
}

Text FromWide(const wchar_t* text, int lengthWithNul) {
  return lengthWithNul <= 1 ? Text() : Text(text, text + lengthWithNul - 1);
}

}  // namespace

LocalTime Win32Clock::now() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

Text Win32RegionalFormat::shortDate(const LocalTime& t) {
  const SYSTEMTIME st = ToSystemTime(t);
  wchar_t buf[128];
  const int n =
      GetDateFormatEx(Locale(localeName_), DATE_SHORTDATE, &st, nullptr, buf, 128, nullptr);
  return FromWide(buf, n);
}

Text Win32RegionalFormat::longTime(const LocalTime& t) {
  const SYSTEMTIME st = ToSystemTime(t);
  wchar_t buf[128];
  // No flags: the long time format, which shows the seconds.
  const int n = GetTimeFormatEx(Locale(localeName_), 0, &st, nullptr, buf, 128);
  return FromWide(buf, n);
}

}  // namespace bh
