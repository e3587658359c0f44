// The Win32 window as a screen reader reads it, through its accessible objects: each
// control's role, the read-only log, Tab through the URL, the codes and the buttons,
// Enter in a code box, and the focus kept when the focused control is disabled.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/AccessibleNames.h"
#include "platform/desktop/DesignLayout.h"
#include "platform/win32/Win32Accessibility.h"
#include "platform/win32/Win32Toolkit.h"
#include "shell/MainFormDesign.h"
#include "shell/frmBrownhorn.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

class FolderWin32Toolkit final : public Toolkit {
 public:
  explicit FolderWin32Toolkit(Text folder) : folder_(std::move(folder)) {}
  void formCreated(Form& form, const FormDesign& design) override {
    win32_.formCreated(form, design);
  }
  void formDestroyed(Form& form) override { win32_.formDestroyed(form); }
  void setHelpFile(const Text&) override {}
  Text executableFolder() override { return folder_; }

 private:
  Win32Toolkit win32_;
  Text folder_;
};

struct Read {
  long role = 0;
  long state = 0;
  std::wstring name;
};

Read Accessible(HWND control) {
  Read read;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return read;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4) read.role = v.lVal;
  VariantInit(&v);
  if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4) read.state = v.lVal;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK && name != nullptr) {
    read.name = name;
    SysFreeString(name);
  }
  object->Release();
  return read;
}

long RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Text:
    case AccessibleRole::ReadOnlyText:
      return ROLE_SYSTEM_TEXT;
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::CheckBox:
      return ROLE_SYSTEM_CHECKBUTTON;
    default:
      return 0;
  }
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// What the button class gives the accessible object where the system reads it (wine's
// reads only edit boxes and calls every other control a client area).
long RoleFromButtonStyle(HWND control) {
  wchar_t cls[16] = {};
  GetClassNameW(control, cls, 16);
  if (lstrcmpiW(cls, L"Button") != 0) return 0;
  const auto style = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  if (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX) return ROLE_SYSTEM_CHECKBUTTON;
  if (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON || style == BS_OWNERDRAW)
    return ROLE_SYSTEM_PUSHBUTTON;
  return 0;
}

class Win32Accessibility : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    toolkit_ = std::make_unique<FolderWin32Toolkit>(FromUtf8(folder.path().string()));
    platform_ = std::make_unique<Platform>(Platform{.toolkit = *toolkit_,
                                                    .messageBoxes = boxes,
                                                    .pageEngine = engine,
                                                    .os = os,
                                                    .files = files,
                                                    .clock = clock,
                                                    .regional = regional});
    form_ = std::make_unique<frmBrownhorn>(*platform_);
    top_ = reinterpret_cast<HWND>(static_cast<intptr_t>(form_->ui.window.handle()));
  }
  void TearDown() override {
    form_.reset();
    CoUninitialize();
  }
  // The controls in dialog navigation's order, from the first.
  std::vector<HWND> tabWalk() const {
    std::vector<HWND> walk;
    HWND first = GetNextDlgTabItem(top_, nullptr, FALSE);
    for (HWND w = first; w != nullptr; w = GetNextDlgTabItem(top_, w, FALSE)) {
      if (!walk.empty() && w == first) break;
      walk.push_back(w);
      if (walk.size() > 50) break;
    }
    return walk;
  }

  std::unique_ptr<FolderWin32Toolkit> toolkit_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<frmBrownhorn> form_;
  HWND top_ = nullptr;
};

TEST_F(Win32Accessibility, TabWalksTheDesignsOrderAndEachControlHasItsRole) {
  form_->ui.txtGroup(0).userReplaceText(u"B7", 2);  // Start takes the focus once enabled
  const std::vector<HWND> walk = tabWalk();
  std::vector<const ControlDesign*> expected;
  for (const auto& name : DesignLayout(MainFormDesign()).tabOrder()) {
    const ControlDesign* c = MainFormDesign().find(name);
    if (c->name != "txtNetSend" && c->name != "chkNetSend") expected.push_back(c);
    else if (form_->ui.chkNetSend.enabled()) expected.push_back(c);
  }
  ASSERT_EQ(walk.size(), expected.size());
  // Wine has the property service's interface but sets no names through it: there the
  // names are the table's test, here only where the system shows them.
  HWND probe =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, top_, nullptr, nullptr, nullptr);
  const bool namesShown = SetAccessibleName(probe, u"probe");
  DestroyWindow(probe);
  for (size_t i = 0; i < walk.size(); ++i) {
    const auto accessible = AccessibleFor(*expected[i]);
    const Read read = Accessible(walk[i]);
    const long role =
        read.role == ROLE_SYSTEM_CLIENT && UnderWine() ? RoleFromButtonStyle(walk[i]) : read.role;
    EXPECT_EQ(role, RoleOf(accessible->role)) << expected[i]->name;
    const bool readOnly = (read.state & STATE_SYSTEM_READONLY) != 0 ||
                          (GetWindowLongPtrW(walk[i], GWL_STYLE) & ES_READONLY) != 0;
    if (read.role == ROLE_SYSTEM_TEXT) {
      EXPECT_EQ(readOnly, accessible->role == AccessibleRole::ReadOnlyText) << expected[i]->name;
    }
    if (namesShown && !accessible->name.empty()) {
      EXPECT_EQ(read.name, std::wstring(accessible->name.begin(), accessible->name.end()))
          << expected[i]->name;
    }
  }
}

TEST_F(Win32Accessibility, EnterInACodeBoxStartsAndADisabledButtonPassesTheFocusOn) {
  HWND code = GetNextDlgTabItem(top_, GetNextDlgTabItem(top_, nullptr, FALSE), FALSE);
  SendMessageW(code, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(form_->ui.cmdStart.caption(), u"&Start") << "Enter started with no code";
  form_->ui.txtGroup(0).userReplaceText(u"B7", 2);
  SendMessageW(code, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(form_->ui.cmdStart.caption(), u"&Stop");
  form_->ui.cmdStart.userClick();
  ASSERT_EQ(form_->ui.cmdStart.caption(), u"&Start");

  HWND start = GetNextDlgTabItem(top_, code, FALSE);
  for (int i = 0; i < 13; ++i) start = GetNextDlgTabItem(top_, start, FALSE);
  SetFocus(start);
  ASSERT_EQ(GetFocus(), start);
  form_->ui.txtGroup(0).userReplaceText(u"", 0);  // the last code goes: Start is disabled
  EXPECT_FALSE(IsWindowEnabled(start));
  EXPECT_NE(GetFocus(), nullptr) << "the keyboard lost its place";
  EXPECT_TRUE(IsChild(top_, GetFocus()));
}

}  // namespace
}  // namespace bh::test
