#include "platform/win32/Win32Accessibility.h"

#include <initguid.h>
#include <oleacc.h>

#include "platform/win32/Win32Text.h"

#include <cstdlib>

namespace bh {

namespace {

// EVENT_OBJECT_LIVEREGIONCHANGED, of Windows 8 on; older screen readers take the value change.
constexpr DWORD kLiveRegionChanged = 0x8019;

// ole32 is loaded from System32 at the first name: no import of it, so nothing planted
// beside the exe is loaded in its place.
IAccPropServices* Service() {
  static IAccPropServices* const service = []() -> IAccPropServices* {
    HMODULE ole = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (ole == nullptr) return nullptr;
    using Init = HRESULT(WINAPI*)(LPVOID, DWORD);
    using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
    const auto init =
        reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(ole, "CoInitializeEx")));
    const auto create =
        reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(ole, "CoCreateInstance")));
    if (init == nullptr || create == nullptr) return nullptr;
    // The window thread's apartment; a thread that has one already keeps it.
    init(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* made = nullptr;
    if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                      reinterpret_cast<void**>(&made))))
      return nullptr;
    return made;
  }();
  return service;
}

}  // namespace

bool SetAccessibleName(HWND control, const Text& name) {
  IAccPropServices* service = Service();
  return service != nullptr &&
         SUCCEEDED(service->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                           PROPID_ACC_NAME, Wide(name)));
}

bool SystemHighContrast() {
  // For the tests: wine keeps high contrast off whatever it is told.
  static const bool forced = [] {
    const char* value = std::getenv("BROWNHORN_TEST_HIGH_CONTRAST");
    return value != nullptr && value[0] == '1';
  }();
  if (forced) return true;
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) != 0 &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void AnnounceChange(HWND control) {
  NotifyWinEvent(kLiveRegionChanged, control, OBJID_CLIENT, CHILDID_SELF);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace bh
