#include "monitor/MainWindowControls.h"

#include <stdexcept>
#include <string>

namespace bh {

namespace {

const ControlDesign& Find(const FormDesign& design, const std::string& name) {
  if (const ControlDesign* c = design.find(name)) return *c;
  throw std::logic_error("the window design has no control " + name);
}

const MenuDesign& FindMenu(const FormDesign& design, const std::string& name) {
  for (const auto& m : design.menus)
    if (m.name == name) return m;
  throw std::logic_error("the window design has no menu " + name);
}

std::string Indexed(const char* name, int i) {
  return std::string(name) + "(" + std::to_string(i) + ")";
}

}  // namespace

#define BH_BOX(name) name(#name, Find(design, #name).text, Find(design, #name).tag)
#define BH_BUTTON(name) \
  name(#name, Find(design, #name).text, Find(design, #name).backColor.value_or(0))
#define BH_MENU(name) name(#name, FindMenu(design, #name).caption, FindMenu(design, #name).checked)

MainWindowControls::MainWindowControls(const FormDesign& design)
    : window(design.name, design.caption),
      BH_BOX(txtURL),
      BH_BOX(txtStatus),
      BH_BOX(txtNetSend),
      chkNetSend("chkNetSend", Find(design, "chkNetSend").text),
      BH_BUTTON(cmdStart),
      BH_BUTTON(cmdHide),
      BH_BUTTON(cmdExit),
      Timer1("Timer1", Find(design, "Timer1").interval),
      tmrAlarm("tmrAlarm", Find(design, "tmrAlarm").interval),
      cSysTray1("cSysTray1", Find(design, "cSysTray1").text),
      BH_MENU(mnuFile),
      BH_MENU(mnuShow),
      BH_MENU(mnubrk1),
      BH_MENU(mnuExit),
      BH_MENU(mnuInterval),
      BH_MENU(mnuHelp),
      BH_MENU(mnuAbout),
      BH_MENU(mnuOptions),
      BH_MENU(mnuHeading),
      BH_MENU(mnuWhole),
      BH_MENU(mnuRepeat) {
  for (int i = 0; i < kGroupCount; ++i) {
    const auto name = Indexed("txtGroup", i);
    const auto& c = Find(design, name);
    groups_.push_back(std::make_unique<TextBox>(name, c.text, c.tag));
  }
  for (int i = 0; i < kIntervalCount; ++i) {
    const auto name = Indexed("mnuInt", i);
    const auto& m = FindMenu(design, name);
    intervals_.push_back(std::make_unique<MenuItem>(name, m.caption, m.checked));
  }
  for (Control* c : std::initializer_list<Control*>{
           &txtURL,  &txtStatus, &txtNetSend, &chkNetSend, &cmdStart,   &cmdHide,  &cmdExit,
           &Timer1,  &cSysTray1, &mnuFile,    &mnuShow,    &mnubrk1,    &mnuExit,  &mnuInterval,
           &mnuHelp, &mnuAbout,  &tmrAlarm,   &mnuOptions, &mnuHeading, &mnuWhole, &mnuRepeat})
    window.add(*c);
  for (auto& g : groups_) window.add(*g);
  for (auto& m : intervals_) window.add(*m);
  chkNetSend.setEnabled(Find(design, "chkNetSend").enabled);
  cmdStart.setEnabled(Find(design, "cmdStart").enabled);
}

#undef BH_BOX
#undef BH_BUTTON
#undef BH_MENU

}  // namespace bh
