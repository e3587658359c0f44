#pragma once
#include <windows.h>

#include <map>
#include <string>

#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"
#include "platform/win32/Win32FormWindow.h"

namespace bh {

// Makes the child windows and the menu bar of a form from its design and attaches a
// peer to every control of the form that the design names.
class Win32FormBuilder final {
 public:
  Win32FormBuilder(Win32FormWindow& window, Form& form, const FormDesign& design)
      : window_(window), form_(form), design_(design) {}
  void build();

 private:
  HWND make(const ControlDesign& c);
  HWND child(const ControlDesign& c, const wchar_t* cls, DWORD style, DWORD exStyle, UINT id);
  Win32FormWindow::FontKey fit(HWND control, Win32FormWindow::FontKey font, int width, int height,
                               bool wraps);
  void line(const ControlDesign& c);
  void component(const ControlDesign& c);
  void menus();
  void orderTabs();

  Win32FormWindow& window_;
  Form& form_;
  const FormDesign& design_;
  std::map<std::string, HWND> made_;
};

}  // namespace bh
