#include "shell/AboutFormDesign.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/AppInfo.h"
#include "platform/Catalogue.h"
#include "shell/BuildSettings.h"
#include "shell/MainFormDesign.h"

namespace bh {

namespace {

constexpr uint32_t kLinkBlue = 0x00FF0000;
constexpr uint32_t kPale = 0x0080FFFF;
constexpr uint32_t kGrey = 0x00808080;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kCyan = 0x00FFFF00;
constexpr uint32_t kLightYellow = 0x00C0FFFF;

const FontDesign kLinkFont{"Times New Roman", 8.25, false};

ControlDesign Item(std::string name, ControlKind kind, int32_t left, int32_t top, int32_t width,
                   int32_t height, Text text, int32_t tab) {
  ControlDesign c;
  c.name = std::move(name);
  c.kind = kind;
  c.left = left, c.top = top, c.width = width, c.height = height;
  c.text = std::move(text);
  c.tabIndex = tab;
  return c;
}

ControlDesign Link(std::string name, int32_t left, int32_t top, int32_t width, Text text,
                   int32_t tab) {
  auto c =
      Item(std::move(name), ControlKind::LinkLabel, left, top, width, 225, std::move(text), tab);
  c.foreColor = kLinkBlue;
  c.font = kLinkFont;
  return c;
}

ControlDesign Line(std::string name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   uint32_t color) {
  auto c = Item(std::move(name), ControlKind::Line, x1, y1, x2, y2, u"", -1);
  c.foreColor = color;
  return c;
}

ControlDesign Colored(ControlDesign c, uint32_t back) {
  c.backColor = back;
  return c;
}

FormDesign Build() {
  using K = ControlKind;
  const Text author = build::kAuthorName;
  FormDesign f;
  f.name = "frmAbout";
  f.caption = ForTranslation(u"About Brownhorn (Halvessa)");
  f.clientWidth = 5850;
  f.clientHeight = 3555;
  f.controls = {
      Item("cmdOkay", K::CommandButton, 4635, 2325, 1170, 555, ForTranslation(u"OK"), 1),
      Link("lblNRV", 1200, 1965, 4605, DefaultOutageUrl(), 11),
      Item("Label4", K::Label, 60, 1965, 1155, 225, ForTranslation(u"NRV's Outages:"), 10),
      Line("Line1(3)", 90, 1680, 5775, 1680, kGrey),
      Line("Line1(2)", 75, 1665, 5775, 1665, kWhite),
      Item("Label11", K::Label, 60, 2190, 1215, 225, ForTranslation(u"Bugs/Comments:"), 9),
      Link("lblQuarnEmail", 1320, 2190, 2760, AuthorMailLink(), 8),
      Colored(Item("Label7", K::Label, 1785, 2490, 2775, 225,
                   Tr(u"Concept: ") + build::kConceptNames, 7),
              kPale),
      Colored(Item("Label6", K::Label, 60, 2715, 4500, 225,
                   Tr(u"Programming: ") + author + Tr(u" - Halvessa edition, version ") +
                       app::kVersion16,
                   6),
              kPale),
      Item("Label5", K::Label, 60, 1725, 1770, 225, WithPart(Tr(u"{}'s web site:"), author), 5),
      Link("lblQuarn", 1860, 1725, 2955, AuthorWebSite(), 4),
      Colored(Item("Label3", K::Label, 60, 2490, 1740, 225,
                   ForTranslation(u"Created June 6th, 2001"), 3),
              kPale),
      Line("Line1(1)", 90, 2985, 5775, 2985, kWhite),
      Line("Line1(0)", 90, 3000, 5760, 3000, kGrey),
      Colored(Item("Label2", K::Label, 60, 3060, 5715, 450,
                   ForTranslation(u"Brownhorn is freeware: share it freely with anyone, but only "
                                  u"as the complete set of its installation files."),
                   2),
              kCyan),
      Colored(Item("Label1", K::Label, 1425, 45, 4365, 1575,
                   Tr(u"Brownhorn was conceived by ") + build::kConceptNames +
                       Tr(u" during the rolling blackouts, so that nobody loses their work "
                          u"to a power cut without warning. It checks the internet "
                          u"periodically and warns you when your circuit outage code is listed "
                          u"on the utility's \"Rotating Outages Information\" web page, where "
                          u"impending power outages are listed daily."),
                   0),
              kLightYellow),
      Item("Image1", K::Picture, 90, 60, 1290, 1575, u"", -1),
  };
  return f;
}

}  // namespace

Text AuthorWebSite() { return build::kAuthorWebSite; }
Text AuthorMailLink() { return Text(u"mailto:") + build::kAuthorMail; }

const FormDesign& AboutFormDesign() {
  // Its labels join translated words with the build's names, so each language has its own.
  static std::mutex guard;
  static std::map<std::string, FormDesign> designs;
  const std::lock_guard<std::mutex> lock(guard);
  const std::string language = CurrentLanguage();
  auto it = designs.find(language);
  if (it == designs.end()) it = designs.emplace(language, Build()).first;
  return it->second;
}

}  // namespace bh
