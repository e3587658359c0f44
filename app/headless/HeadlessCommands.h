#pragma once
// The program without a display: set up from the command line (--configure), the saved
// settings printed (--show-settings), and the watch that runs unattended (--headless).
// Both desktop programs use these with their own system parts.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/controls/Timer.h"

namespace bh {

class frmBrownhorn;

namespace headless {

inline constexpr int kFault = 1;
inline constexpr int kUsage = 2;

struct ConfigureRequest {
  std::string url;
  std::vector<std::string> codes;
  std::optional<std::string> interval;
  std::optional<bool> netSend;
};

// args: what follows --configure. Refuses (with a message on err) a missing URL, no
// code, more than fourteen, a code that is empty once trimmed, an unknown interval.
std::optional<ConfigureRequest> ParseConfigure(const std::vector<std::string>& args,
                                               std::ostream& err);

// What a program of the system lends: the real OS calls, files, clock and folder.
struct SystemParts {
  OsCalls& os;
  FileSystem& files;
  Clock& clock;
  RegionalFormat& regional;
  Text folder;
};

// Writes the request through the window's own handlers and save, then prints what the
// folder's files now hold. 0, or kFault when the save failed.
int RunConfigure(SystemParts parts, const ConfigureRequest& request, std::ostream& out,
                 std::ostream& err);
// Prints the saved settings. 0, or kFault when they could not be read.
int RunShowSettings(SystemParts parts, std::ostream& out, std::ostream& err);

// The window logic, unattended, on a toolkit that shows nothing: every status line and
// box goes to log.
class HeadlessWatch final {
 public:
  // log gets each line; platform.toolkit and platform.messageBoxes are this watch's own.
  HeadlessWatch(Platform& platform, std::function<void(const Text&)> log);
  ~HeadlessWatch();
  HeadlessWatch(const HeadlessWatch&) = delete;
  HeadlessWatch& operator=(const HeadlessWatch&) = delete;

  // Loads the window: nullopt, or kFault when Form_Load failed.
  std::optional<int> load();
  // Starts the watch at once: nullopt while it runs, or kUsage without saved codes.
  std::optional<int> start();
  frmBrownhorn& window() { return *window_; }

 private:
  // Hands each box on, and notes a failure of the start-up's files.
  class LoadBoxes final : public MessageBoxes {
   public:
    explicit LoadBoxes(MessageBoxes& boxes) : boxes_(boxes) {}
    MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                     const std::optional<Text>& title) override;
    bool AnswerOpenBox(MsgAnswer answer) override { return boxes_.AnswerOpenBox(answer); }
    bool loadFailed = false;

   private:
    MessageBoxes& boxes_;
  };

  LoadBoxes boxes_;
  Platform platform_;
  std::function<void(const Text&)> log_;
  std::unique_ptr<frmBrownhorn> window_;
};

}  // namespace headless
}  // namespace bh
