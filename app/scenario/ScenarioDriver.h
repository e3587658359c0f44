#pragma once
// Runs the real window logic on the simulated platform, one JSON command at a time.
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessCommands.h"
#include "platform/LocalFileSystem.h"
#include "platform/sim/SimPlatform.h"
#include "shell/frmBrownhorn.h"

namespace bh::sim {

// A command that cannot be parsed or carried out.
class DriverError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScenarioDriver final {
 public:
  ScenarioDriver(const std::string& folder, std::ostream& out);
  ~ScenarioDriver();

  // Runs one input line. False once the main window has unloaded: the driver ends.
  bool runLine(const std::string& line);

 private:
  void execute(const nlohmann::json& command);
  void executePlatform(const std::string& name, const nlohmann::json& command);
  void executeUser(const std::string& name, const nlohmann::json& command);
  void click(const std::string& target);
  TextBox& editableBox(const std::string& target);
  void dump();
  frmBrownhorn& form();
  bool loaded() const { return form_ || watch_; }
  void loadHeadless();
  void print(const std::string& line);
  void printLine(const Text& line);

  // The sim's boxes, answered as nobody is there to answer them, each also a log line.
  class HeadlessBoxes final : public MessageBoxes {
   public:
    explicit HeadlessBoxes(ScenarioDriver& driver) : driver_(driver) {}
    MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                     const std::optional<Text>& title) override;

   private:
    ScenarioDriver& driver_;
  };

  std::ostream& out_;
  std::unique_ptr<FileSystem> realFiles_ = MakeLocalFileSystem();
  SimPlatform sim_;
  std::unique_ptr<frmBrownhorn> form_;
  bool unloaded_ = false;
  bool headless_ = false;
  HeadlessBoxes headlessBoxes_{*this};
  std::unique_ptr<Platform> headlessPlatform_;
  std::unique_ptr<headless::HeadlessWatch> watch_;
};

}  // namespace bh::sim
