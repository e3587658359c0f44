#pragma once
// The window logic on the simulated platform, in a fresh folder, with every event it
// causes recorded as a JSON line.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/LocalFileSystem.h"
#include "platform/sim/SimPlatform.h"
#include "shell/frmBrownhorn.h"

namespace bh::test {

class TempFolder final {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The UTF-8 path of a file in the folder, as the file layer takes it.
  std::string file(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
  // Names in the folder, to catch temporary files left behind.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

class SimHarness {
 public:
  SimHarness();
  virtual ~SimHarness();

  // Creates the main window; Form_Load runs.
  frmBrownhorn& load();
  frmBrownhorn& form() { return *form_; }
  MainWindowControls& ui() { return form_->ui; }
  MonitorState& state() { return form_->state; }

  // Events recorded since the last call.
  std::vector<std::string> takeEvents();
  // The recorded events that contain fragment.
  std::vector<std::string> eventsWith(const std::string& fragment) const;
  // How many times the settings file has been written.
  int settingsSaves() const { return files.created(folder.file("Settings.ini")); }
  // How many times line stands in the status log.
  int logCount(const std::u16string& line) const;
  std::vector<std::u16string> logLines() const;

  void typeInto(TextBox& box, const std::u16string& text);
  // A watch with the given code in box 0, started with the Start button.
  void startWatch(const std::u16string& code = u"B7");
  // Delivers the page as the next load and ends the pending one.
  void deliver(const std::u16string& pageText);

  TempFolder folder;
  std::vector<std::string> events;
  std::unique_ptr<FileSystem> realFiles = MakeLocalFileSystem();
  sim::SimPlatform simulated;
  // Short names for the parts of simulated that the tests drive.
  sim::SimPageEngine& engine;
  sim::SimMessageBoxes& boxes;
  sim::SimOsCalls& os;
  sim::FaultyFileSystem& files;
  sim::SimClock& clock;
  sim::UsRegionalFormat& regional;
  sim::SimToolkit& toolkit;
  Platform& platform;
  bool unloaded = false;

 private:
  std::unique_ptr<frmBrownhorn> form_;
};

// The bytes of a settings file with these values.
std::string SettingsBytes(const std::vector<std::string>& values);

}  // namespace bh::test
