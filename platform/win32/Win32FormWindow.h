#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

class Timer;
class TrayIcon;
class Win32TimerPeer;
class Win32TrayPeer;

// The native window of one form, with a fixed size. A close request goes to the form,
// which decides; only the form's unload takes the window away.
class Win32FormWindow final : public ControlPeer {
 public:
  Win32FormWindow(Form& form, const FormDesign& design, std::optional<int> testTimerPeriodMs);
  ~Win32FormWindow() override;
  Win32FormWindow(const Win32FormWindow&) = delete;
  Win32FormWindow& operator=(const Win32FormWindow&) = delete;

  void refresh() override;
  // The form has unloaded: no message of this window reaches the logic any more, and
  // the window goes once the message being handled is done.
  void detach();
  HWND window() const { return window_; }

  // Whether msg is for one of the program's form windows and was handled as dialog
  // navigation (tab order, access keys).
  static bool DialogMessage(MSG& msg);

  // Called by the builder.
  UINT reserveId() { return nextCommand_++; }
  void addCommand(UINT id, std::unique_ptr<Win32ControlPeer> peer);
  // A control's place at 96 dpi and its font, kept to lay it out again at another dpi.
  struct FontKey {
    std::string family;
    double points;
    bool bold;
  };
  void place(HWND control, RECT at96, FontKey font);
  void adopt(std::unique_ptr<Win32ControlPeer> peer) { peers_.push_back(std::move(peer)); }
  void addTimer(Timer& timer);
  void addTray(TrayIcon& icon);
  struct Colours {
    std::optional<uint32_t> fore, back;
  };
  void setColours(HWND control, Colours colours) { colours_[control] = colours; }
  void addLine(RECT line, uint32_t colour) { lines_.push_back({line, colour}); }
  void setHelpTopic(HWND control, int32_t topic) { helpTopics_[control] = topic; }
  void addLink(HWND control) { links_.push_back(control); }
  // The control that has the focus when the window is first activated.
  void setInitialFocus(HWND control) { lastFocus_ = control; }
  int dpi() const { return dpi_; }
  int scale(int pixelsAt96) const { return MulDiv(pixelsAt96, dpi_, 96); }
  HFONT font(const std::string& family, double points, bool bold);
  // The program icon (resource 1) or another icon resource, at size pixels.
  HICON icon(int size, int resource = 1);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT colour(HDC dc, HWND control, UINT message);
  void paintLines();
  void fitClientArea();
  void centre();
  void showHelp(HWND control);
  void layOut();

  Form* form_;
  std::wstring title_;
  int clientWidth_, clientHeight_;  // at 96 dpi
  HWND window_ = nullptr;
  int dpi_ = 96;
  std::vector<std::unique_ptr<Win32ControlPeer>> peers_;
  std::map<UINT, Win32ControlPeer*> commands_;
  std::map<UINT_PTR, Win32TimerPeer*> timers_;
  Win32TrayPeer* tray_ = nullptr;
  std::map<HWND, Colours> colours_;
  std::map<COLORREF, HBRUSH> brushes_;
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
  std::map<std::pair<int, int>, HICON> icons_;
  struct Line {
    RECT at;
    uint32_t colour;
  };
  std::vector<Line> lines_;
  std::map<HWND, int32_t> helpTopics_;
  std::vector<HWND> links_;
  struct Placement {
    HWND control;
    RECT at96;
    FontKey font;
  };
  std::vector<Placement> placements_;
  std::optional<int> testTimerPeriodMs_;
  UINT nextCommand_ = 100;
  HWND lastFocus_ = nullptr;
  int shownRequests_ = 0;
  bool placed_ = false;
  bool hidesToTray_ = false;
};

}  // namespace bh
