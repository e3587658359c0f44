/*
 * Builds the About window from its design and turns its labels into links. The constructor adds
 * the controls and connects their events before the toolkit creates the window. A click on a label
 * hands its caption to HyperJump, so the text on show is also the address opened.
 */
#include "shell/frmAbout.h"

#include "shell/AboutFormDesign.h"
#include "shell/modBrownhorn.h"

namespace bh {

namespace {
// The result of find is dereferenced unchecked, so name must be a control of the design.
const Text& Caption(const char* name) { return AboutFormDesign().find(name)->text; }
}  // namespace

frmAbout::frmAbout(Platform& platform)
    : window(AboutFormDesign().name, AboutFormDesign().caption),
      lblQuarn("lblQuarn", Caption("lblQuarn")),
      lblQuarnEmail("lblQuarnEmail", Caption("lblQuarnEmail")),
      lblNRV("lblNRV", Caption("lblNRV")),
      cmdOkay("cmdOkay", Caption("cmdOkay"), 0),
      platform_(platform) {
  for (Control* c : std::initializer_list<Control*>{&lblQuarn, &lblQuarnEmail, &lblNRV, &cmdOkay})
    window.add(*c);
  lblQuarn.Click = [this] { lblQuarn_Click(); };
  lblQuarnEmail.Click = [this] { lblQuarnEmail_Click(); };
  lblNRV.Click = [this] { lblNRV_Click(); };
  cmdOkay.Click = [this] { cmdOkay_Click(); };
  window.Unloaded = [this] { platform_.toolkit.formDestroyed(window); };
  platform_.toolkit.formCreated(window, AboutFormDesign());
}

frmAbout::~frmAbout() {
  // A window that unloads has already told the toolkit through Unloaded; this covers one destroyed
  // while still loaded.
  if (window.loaded()) platform_.toolkit.formDestroyed(window);
}

void frmAbout::lblQuarn_Click() { HyperJump(lblQuarn.caption()); }

// The caption already begins with "mailto:", so the query appended here sets the mail's subject.
void frmAbout::lblQuarnEmail_Click() { HyperJump(lblQuarnEmail.caption() + u"?Subject=Brownhorn"); }

void frmAbout::lblNRV_Click() { HyperJump(lblNRV.caption()); }

void frmAbout::cmdOkay_Click() { window.requestClose(); }

int32_t frmAbout::HyperJump(const Text& address) {
  return platform_.os.ShellExecuteA(0, std::nullopt, ToUtf8(address), std::nullopt, std::nullopt,
                                    kSwShowNormal);
}

}  // namespace bh
