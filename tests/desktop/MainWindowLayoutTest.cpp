// The main window's geometry in pixels at 96 dpi, as the toolkit builds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/DesignLayout.h"
#include "platform/desktop/HelpTopics.h"
#include "shell/MainFormDesign.h"

namespace bh {
namespace {

const DesignLayout& Main() {
  static const DesignLayout layout(MainFormDesign());
  return layout;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(MainWindowLayout, ClientAreaIsFixedAtTheDesignSize) {
  EXPECT_EQ(Main().clientArea(), (PixelRect{0, 0, 552, 212}));
  EXPECT_TRUE(MainFormDesign().fixedBorder);
  EXPECT_FALSE(MainFormDesign().minButton);
  EXPECT_FALSE(MainFormDesign().maxButton);
}

struct Place {
  const char* name;
  PixelRect inClient;
};

TEST(MainWindowLayout, ControlsStandWhereTheDesignPutsThemThroughTheirFrames) {
  const std::vector<Place> places = {
      {"Frame1", {3, 3, 331, 40}},         {"txtURL", {8, 17, 320, 19}},
      {"Frame2", {338, 3, 211, 179}},      {"txtStatus", {344, 18, 200, 159}},
      {"Frame3", {3, 44, 331, 65}},        {"txtGroup(0)", {9, 61, 43, 19}},
      {"txtGroup(6)", {285, 61, 43, 19}},  {"txtGroup(7)", {9, 83, 43, 19}},
      {"txtGroup(13)", {285, 83, 43, 19}}, {"Frame4", {3, 111, 331, 70}},
      {"txtNetSend", {8, 126, 320, 31}},   {"chkNetSend", {17, 159, 309, 20}},
      {"cmdStart", {4, 185, 178, 25}},     {"cmdHide", {187, 185, 178, 25}},
      {"cmdExit", {370, 185, 178, 25}},
  };
  for (const auto& p : places) EXPECT_EQ(Main().inClient(p.name), p.inClient) << p.name;
}

TEST(MainWindowLayout, CodeBoxesFormTwoRowsOfSevenWithoutOverlap) {
  for (int i = 0; i < 14; ++i) {
    const auto box = Main().inClient("txtGroup(" + std::to_string(i) + ")");
    const auto first = Main().inClient(i < 7 ? "txtGroup(0)" : "txtGroup(7)");
    EXPECT_EQ(box.y, first.y) << i;
    EXPECT_EQ(box.x, first.x + 46 * (i % 7)) << i;
    for (int j = 0; j < i; ++j) {
      EXPECT_FALSE(Overlap(box, Main().inClient("txtGroup(" + std::to_string(j) + ")")))
          << i << "/" << j;
    }
  }
  EXPECT_GT(Main().inClient("txtGroup(7)").y, Main().inClient("txtGroup(0)").bottom());
}

TEST(MainWindowLayout, EveryVisibleControlLiesInItsFrameAndTheClientArea) {
  const auto& design = MainFormDesign();
  for (const auto& c : design.controls) {
    if (!DesignLayout::HasPlace(c.kind) || c.kind == ControlKind::PageEngine) continue;
    const auto r = Main().inClient(c.name);
    EXPECT_TRUE(Inside(r, Main().clientArea())) << c.name;
    if (!c.container.empty()) {
      EXPECT_TRUE(Inside(r, Main().inClient(c.container))) << c.name;
    }
  }
}

TEST(MainWindowLayout, PageEngineIsNeverInView) {
  const auto engine = Main().inClient("WebBrowser1");
  EXPECT_LE(engine.right(), 0);
}

TEST(MainWindowLayout, TabRunsThroughTheUrlTheCodesInOrderAndTheButtons) {
  std::vector<std::string> expected = {"txtURL"};
  for (int i = 0; i <= 13; ++i) expected.push_back("txtGroup(" + std::to_string(i) + ")");
  for (const char* name :
       {"cmdStart", "cmdHide", "cmdExit", "txtNetSend", "chkNetSend", "txtStatus"})
    expected.push_back(name);
  EXPECT_EQ(Main().tabOrder(), expected);
  for (int i = 0; i <= 13; ++i)
    EXPECT_EQ(MainFormDesign().find("txtGroup(" + std::to_string(i) + ")")->enterClicks,
              "cmdStart");
}

TEST(MainWindowLayout, EveryHelpTopicHasItsOwnText) {
  const std::vector<std::pair<const char*, int>> topics = {
      {"txtURL", 1},  {"txtStatus", 2}, {"txtGroup(4)", 3}, {"cmdStart", 4},
      {"cmdHide", 5}, {"cmdExit", 6},   {"txtNetSend", 7},  {"chkNetSend", 8},
  };
  std::vector<Text> seen;
  for (const auto& [name, topic] : topics) {
    EXPECT_EQ(MainFormDesign().find(name)->helpTopic, topic) << name;
    const Text text = HelpTopicText(topic);
    EXPECT_FALSE(text.empty()) << topic;
    for (const auto& other : seen) EXPECT_NE(text, other) << topic;
    seen.push_back(text);
  }
  EXPECT_TRUE(HelpTopicText(9).empty());
}

}  // namespace
}  // namespace bh
