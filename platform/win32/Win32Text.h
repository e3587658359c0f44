#pragma once
// Texts are UTF-16 on both sides: the toolkit's code units are Windows' wide characters.
#include <windows.h>

#include <string>

#include "platform/Text.h"

namespace bh {

inline const wchar_t* Wide(const Text& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline Text FromWide(const wchar_t* text, size_t length) {
  return Text(reinterpret_cast<const char16_t*>(text), length);
}

inline Text WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, buffer.data(), length + 1);
  return FromWide(buffer.c_str(), static_cast<size_t>(copied > 0 ? copied : 0));
}

inline std::wstring WideFromUtf8(const std::string& utf8) {
  const Text text = FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

}  // namespace bh
