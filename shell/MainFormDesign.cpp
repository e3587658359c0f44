#include "shell/MainFormDesign.h"

#include <string>

#include "platform/Catalogue.h"
#include "shell/BuildSettings.h"

namespace bh {

namespace {

constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kYellow = 0x0000FFFF;
constexpr uint32_t kPurple = 0x00C000C0;
constexpr uint32_t kDarkGreen = 0x00008000;
constexpr uint32_t kBlue = 0x00FF0000;

const FontDesign kButtonFont{"MS Sans Serif", 9.75, true};

// Kept letter for letter, two-space runs and spelling included: the default text users know.
constexpr char16_t kInitialBroadcast[] =
    u"Attention!  Attention!  A rolling blackout is immient.  Save your \r\n"
    u"work!  Please see your system administrator for further details.\r\n";

ControlDesign Make(std::string name, ControlKind kind, std::string container, int32_t left,
                   int32_t top, int32_t width, int32_t height, Text text, int32_t tab,
                   int32_t help = 0) {
  ControlDesign c;
  c.name = std::move(name);
  c.kind = kind;
  c.container = std::move(container);
  c.left = left, c.top = top, c.width = width, c.height = height;
  c.text = std::move(text);
  c.tabIndex = tab;
  c.helpTopic = help;
  return c;
}

FormDesign Build() {
  using K = ControlKind;
  FormDesign f;
  f.name = "frmBrownhorn";
  f.caption = ForTranslation(u"Brownhorn (Halvessa) version 1.0 ");
  f.clientWidth = 8280;
  f.clientHeight = 3180;

  f.controls.push_back(Make("Frame4", K::Frame, "", 45, 1665, 4965, 1050,
                            ForTranslation(u"Net Send Message (Windows NT/2000 users only)"), 19));
  f.controls.push_back(
      Make("chkNetSend", K::CheckBox, "Frame4", 210, 720, 4635, 300,
           ForTranslation(u"Enable Net Send message--Sent to all users current Domain."), 24, 8));
  auto netSend =
      Make("txtNetSend", K::TextBox, "Frame4", 75, 225, 4800, 465, kInitialBroadcast, 23, 7);
  netSend.multiLine = true;
  netSend.foreColor = kRed;
  f.controls.push_back(netSend);
  auto tray = Make("cSysTray1", K::TrayIcon, "", 0, 0, 0, 0, u"Brownhorn", -1);
  f.controls.push_back(tray);
  struct ButtonRow {
    const char* name;
    int32_t left;
    const char16_t* caption;
    uint32_t color;
    int32_t tab, help;
  };
  for (const ButtonRow& r : {ButtonRow{"cmdExit", 5550, ForTranslation(u"E&xit"), kRed, 22, 6},
                             ButtonRow{"cmdHide", 2805, ForTranslation(u"&Hide"), kYellow, 21, 5},
                             ButtonRow{"cmdStart", 60, ForTranslation(u"&Start"), kGreen, 20, 4}}) {
    auto b = Make(r.name, K::CommandButton, "", r.left, 2775, 2670, 375, r.caption, r.tab, r.help);
    const auto color = r.color;
    b.backColor = color;
    b.font = kButtonFont;
    f.controls.push_back(b);
  }
  f.controls.push_back(Make("Frame3", K::Frame, "", 45, 660, 4965, 975,
                            ForTranslation(u"Rotating Outage Circuits to check"), 5));
  // Tab runs as the window reads: the URL, the codes in order, the buttons, then the
  // broadcast and the log.
  for (int i = 0; i < 14; ++i) {
    const int row = i / 7, column = i % 7;
    auto g = Make("txtGroup(" + std::to_string(i) + ")", K::TextBox, "Frame3", 90 + 690 * column,
                  row == 0 ? 255 : 585, 645, 285, u"", 6 + i, 3);
    g.tag = u"0";
    g.enterClicks = "cmdStart";
    g.foreColor = kPurple;
    f.controls.push_back(g);
  }
  f.controls.push_back(Make("Frame1", K::Frame, "", 45, 45, 4965, 600,
                            ForTranslation(u"URL of HLU blackout information web page"), 1));
  auto url = Make("txtURL", K::TextBox, "Frame1", 75, 210, 4800, 285, DefaultOutageUrl(), 2, 1);
  url.tag = DefaultOutageUrl();
  url.foreColor = kDarkGreen;
  f.controls.push_back(url);
  f.controls.push_back(Make("Frame2", K::Frame, "", 5070, 45, 3165, 2685,
                            ForTranslation(u"Connection and Check status"), 3));
  auto status = Make("txtStatus", K::TextBox, "Frame2", 90, 225, 3000, 2385, u"", 25, 2);
  status.multiLine = true;
  status.verticalScrollBar = true;
  status.foreColor = kBlue;
  f.controls.push_back(status);
  auto timer = Make("Timer1", K::Timer, "", 0, 0, 0, 0, u"", -1);
  timer.interval = 30000;
  timer.enabled = false;
  f.controls.push_back(timer);
  // The alarm again while the alert box waits, when the user asked for it.
  auto alarm = Make("tmrAlarm", K::Timer, "", 0, 0, 0, 0, u"", -1);
  alarm.interval = 30000;
  alarm.enabled = false;
  f.controls.push_back(alarm);
  f.controls.push_back(Make("WebBrowser1", K::PageEngine, "", -5000, 135, 1155, 990, u"", -1));

  f.menus = {
      {"mnuFile", "", ForTranslation(u"&File")},
      {"mnuShow", "mnuFile", ForTranslation(u"&Hide")},
      {"mnubrk1", "mnuFile", u"-"},
      {"mnuExit", "mnuFile", ForTranslation(u"E&xit")},
      {"mnuInterval", "", ForTranslation(u"&Interval")},
      {"mnuInt(0)", "mnuInterval", ForTranslation(u"30 seconds"), true},
      {"mnuInt(1)", "mnuInterval", ForTranslation(u"1 minute")},
      {"mnuInt(2)", "mnuInterval", ForTranslation(u"5 minutes")},
      {"mnuInt(3)", "mnuInterval", ForTranslation(u"10 minutes")},
      {"mnuInt(4)", "mnuInterval", ForTranslation(u"30 minutes")},
      {"mnuOptions", "", ForTranslation(u"&Options")},
      {"mnuHeading", "mnuOptions", ForTranslation(u"Page &heading...")},
      {"mnuWhole", "mnuOptions", ForTranslation(u"&Whole codes only")},
      {"mnuRepeat", "mnuOptions", ForTranslation(u"&Repeat alarm until answered")},
      {"mnuHelp", "", ForTranslation(u"&Help")},
      {"mnuAbout", "mnuHelp", ForTranslation(u"&About")},
  };
  return f;
}

}  // namespace

Text DefaultOutageUrl() {
  return Text(u"http://") + build::kUtilityHost + u"/waterandpower/outageinfo.asp";
}

const FormDesign& MainFormDesign() {
  static const FormDesign design = Build();
  return design;
}

}  // namespace bh
