// A save cut off by a power failure at any of its steps: the program runs exactly when
// the power fails, so each settings file must come back whole, old or new.
#include <gtest/gtest.h>

#include "persist/NetSendFormat.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/sim/SimPlatform.h"
#include "shell/frmBrownhorn.h"
#include "tests/native/PowerCutDisk.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

const std::string kFolder = "/app";
const std::string kOldSettings = SettingsBytes({"http://old.example/", "5 minutes", "off", "B7"});
const std::string kNewSettings =
    SettingsBytes({"http://old.example/", "5 minutes", "off", "B7", "C3"});
const std::string kOldNetSend = EncodeNetSend(u"old warning");
const std::string kNewNetSend = EncodeNetSend(u"a new, longer warning");
const std::string kOldOptions = "[page]\r\nheading = Old Heading\r\nnewer key = kept\r\n";
const std::string kNewOptions =
    "[page]\r\nheading = Planned Power Outage\r\nnewer key = kept\r\nwhole codes = off\r\n\r\n"
    "[alert]\r\nrepeat alarm = off\r\n";

// Runs a save on a fresh copy of the disk whose power goes after `calls` changes; false
// when the save ended before that.
bool SaveWithPowerCut(int calls, PowerCutDisk& disk) {
  disk.makeFolder(kFolder);
  disk.putFile(kFolder + "/Settings.ini", kOldSettings);
  disk.putFile(kFolder + "/NetSend.ini", kOldNetSend);
  disk.putFile(kFolder + "/Options.ini", kOldOptions);
  PosixFileSystem files(disk);
  sim::SimPlatform simulated(
      files, FromUtf8(kFolder), [](const std::string&) {}, nullptr);
  frmBrownhorn form(simulated.platform);
  form.ui.txtGroup(1).userReplaceText(u"C3", 2);
  form.ui.txtNetSend.setText(u"a new, longer warning");
  form.state.options.heading = u"Planned Power Outage";
  disk.cutAfter(calls);
  form.persist.SaveSettingsFile();
  const bool cut = disk.powerWentOut();
  disk.powerCut();
  return cut;
}

TEST(PowerCut, EachSettingsFileIsWholeOldOrNewAfterACutAtAnyStepOfASave) {
  for (int calls = 0;; ++calls) {
    SCOPED_TRACE("power cut after " + std::to_string(calls) + " changes");
    PowerCutDisk disk;
    const bool cut = SaveWithPowerCut(calls, disk);
    const auto settings = disk.file(kFolder + "/Settings.ini");
    const auto netSend = disk.file(kFolder + "/NetSend.ini");
    const auto options = disk.file(kFolder + "/Options.ini");
    ASSERT_TRUE(settings && netSend && options);
    EXPECT_TRUE(*settings == kOldSettings || *settings == kNewSettings) << *settings;
    EXPECT_TRUE(*netSend == kOldNetSend || *netSend == kNewNetSend) << *netSend;
    EXPECT_TRUE(*options == kOldOptions || *options == kNewOptions) << *options;
    if (!cut) {
      // The save said it was done: the power going now must not take it back.
      EXPECT_EQ(*settings, kNewSettings);
      EXPECT_EQ(*netSend, kNewNetSend);
      EXPECT_EQ(*options, kNewOptions);
      break;
    }
    ASSERT_LT(calls, 100) << "the save never ends";
  }
}

}  // namespace
}  // namespace bh::test
