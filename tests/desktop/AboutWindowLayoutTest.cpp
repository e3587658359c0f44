/*
 * Checks the About window's geometry, focus order and link captions from its design alone, without
 * opening a window. DesignLayout turns the design into pixel rectangles relative to the client
 * area, and the tests compare these with fixed numbers. A change to the design therefore needs the
 * same change here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/AboutFormDesign.h"
#include "platform/desktop/DesignLayout.h"
#include "shell/MainFormDesign.h"

namespace bh {
namespace {

TEST(AboutWindowLayout, ControlsStandWhereTheDesignPutsThem) {
  const DesignLayout about(AboutFormDesign());
  EXPECT_EQ(about.clientArea(), (PixelRect{0, 0, 390, 237}));
  const std::vector<std::pair<const char*, PixelRect>> places = {
      {"cmdOkay", {309, 155, 78, 37}},
      {"Label1", {95, 3, 291, 105}},
      {"Image1", {6, 4, 86, 105}},
      {"lblQuarn", {124, 115, 197, 15}},
      {"lblQuarnEmail", {88, 146, 184, 15}},
      {"lblNRV", {80, 131, 307, 15}},
      {"Label2", {4, 204, 381, 30}},
      // The etched rules: white, and grey one pixel below.
      {"Line1(2)", {5, 111, 381, 1}},
      {"Line1(3)", {6, 112, 380, 1}},
      {"Line1(1)", {6, 199, 380, 1}},
      {"Line1(0)", {6, 200, 379, 1}},
  };
  for (const auto& [name, rect] : places) EXPECT_EQ(about.inClient(name), rect) << name;
  // Covers the controls that the table above leaves out, for which only staying inside the client
  // area is required.
  for (const auto& c : AboutFormDesign().controls) {
    const auto r = about.inClient(c.name);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= 390 && r.bottom() <= 237) << c.name;
  }
}

TEST(AboutWindowLayout, NoLabelCoversALinkBesideIt) {
  const DesignLayout about(AboutFormDesign());
  // The design's outage label reaches a pixel into its link: cut there, not elsewhere.
  ASSERT_GT(about.inClient("Label4").right(), about.inClient("lblNRV").x);
  // The label starts at 4 and is cut to a width of 76, so it ends at 80, exactly where lblNRV
  // begins. The assertion before it makes sure there is an overlap to cut.
  EXPECT_EQ(about.clearOfLinks("Label4"), (PixelRect{4, 131, 76, 15}));
  for (const char* name : {"Label5", "Label11", "lblNRV", "cmdOkay"})
    EXPECT_EQ(about.clearOfLinks(name), about.inClient(name)) << name;
}

TEST(AboutWindowLayout, OnlyTheButtonTakesTheFocus) {
  // The link labels are reached by mouse only, so they must not appear in the tab order.
  EXPECT_EQ(DesignLayout(AboutFormDesign()).tabOrder(), std::vector<std::string>{"cmdOkay"});
}

TEST(AboutWindowLayout, OutageLinkShowsTheDefaultAddress) {
  EXPECT_EQ(AboutFormDesign().find("lblNRV")->text, DefaultOutageUrl());
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The mail link's click handler relies on it when it appends a subject.
  EXPECT_EQ(AboutFormDesign().find("lblQuarnEmail")->text.rfind(u"mailto:", 0), 0u);
}

}  // namespace
}  // namespace bh
