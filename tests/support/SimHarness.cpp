/*
 * Gives tests a private folder on disk and the main window's logic running on the simulated
 * platform over that folder. What the simulation reports arrives as text lines in events, which
 * the tests read, filter or empty. The other helpers act as the user or the web page would, or
 * read the status log back. Call load() before any helper that touches the window, because the
 * form does not exist until then.
 */
#include "tests/support/SimHarness.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace bh::test {

namespace {

// Paths as UTF-8 on every system: a plain string() is the ANSI code page on Windows.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Goes through char8_t because a path built from a plain std::string would be read in the ANSI
// code page on Windows.
std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("brownhorn-test-" + std::to_string(random()));
    // create_directory is false when the name is taken, so no two tests share a folder.
    if (std::filesystem::create_directory(candidate)) {
      path_ = std::move(candidate);
      return;
    }
  }
  // Reached when 100 random names were all taken; any other failure to create the folder throws
  // from create_directory itself.
  throw std::runtime_error("no fresh temporary folder");
}

std::string TempFolder::file(const std::string& name) const {
  return Utf8(path_ / PathFromUtf8(name));
}

// The error_code overload keeps a file that cannot be removed from throwing out of a destructor,
// which would end the test program.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  // The stream is a temporary, so it is flushed and closed before write returns. Binary mode keeps
  // CR LF and zero bytes as given.
  std::ofstream(path_ / PathFromUtf8(name), std::ios::binary) << bytes;
}

std::string TempFolder::read(const std::string& name) const {
  // A missing file reads as an empty string, just like an empty one; has() tells them apart.
  std::ifstream in(path_ / PathFromUtf8(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::has(const std::string& name) const {
  return std::filesystem::exists(path_ / PathFromUtf8(name));
}

std::vector<std::string> TempFolder::names() const {
  // The order is whatever the directory iterator gives, so callers must not rely on it.
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    out.push_back(Utf8(e.path().filename()));
  return out;
}

// The callback appends to events, and the references point into simulated. Both depend on the
// member order in the header: events and realFiles before simulated, simulated before the
// references.
SimHarness::SimHarness()
    : simulated(
          *realFiles, FromUtf8(Utf8(folder.path())),
          [this](const std::string& line) { events.push_back(line); }, nullptr),
      engine(simulated.engine),
      boxes(simulated.boxes),
      os(simulated.os),
      files(simulated.files),
      clock(simulated.clock),
      regional(simulated.regional),
      toolkit(simulated.toolkit),
      platform(simulated.platform) {}

// The form is the last member and so is destroyed first, while the platform it was built on still
// exists.
SimHarness::~SimHarness() = default;

frmBrownhorn& SimHarness::load() {
  // The old window goes before the new one is made, so two never share the platform and the
  // folder.
  form_.reset();
  form_ = std::make_unique<frmBrownhorn>(platform);
  form_->Unloaded = [this] { unloaded = true; };
  return *form_;
}

std::vector<std::string> SimHarness::takeEvents() {
  std::vector<std::string> out;
  out.swap(events);
  return out;
}

// A plain substring search that leaves events untouched. Quotes in the fragment, as in "\"stop\"",
// keep it from matching inside longer words.
std::vector<std::string> SimHarness::eventsWith(const std::string& fragment) const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.find(fragment) != std::string::npos) out.push_back(e);
  return out;
}

// Strict on purpose: a line that lacks its leading dashes or its CR LF throws. The text
// "--a\r\n--b\r\n" gives a and b.
std::vector<std::u16string> SimHarness::logLines() const {
  std::vector<std::u16string> lines;
  const std::u16string& log = form_->ui.txtStatus.text();
  size_t start = 0;
  while (start < log.size()) {
    const size_t end = log.find(u"\r\n", start);
    if (end == std::u16string::npos) throw std::logic_error("a log line without CR LF");
    if (log.compare(start, 2, u"--") != 0) throw std::logic_error("a log line without --");
    lines.push_back(log.substr(start + 2, end - start - 2));
    start = end + 2;
  }
  return lines;
}

int SimHarness::logCount(const std::u16string& line) const {
  int n = 0;
  for (const auto& l : logLines()) n += l == line ? 1 : 0;
  return n;
}

// Replaces the whole text once per character with the caret at the end, so the box's change
// handling runs for each keystroke as in real typing.
void SimHarness::typeInto(TextBox& box, const std::u16string& text) {
  for (const char16_t c : text) {
    std::u16string next = box.text() + c;
    const auto caret = static_cast<int32_t>(next.size());
    box.userReplaceText(std::move(next), caret);
  }
}

// The same button stops a running watch, so call this when none is running.
void SimHarness::startWatch(const std::u16string& code) {
  ui().txtGroup(0).userReplaceText(code, static_cast<int32_t>(code.size()));
  ui().cmdStart.userClick();
}

void SimHarness::deliver(const std::u16string& pageText) {
  engine.setNextPage(sim::SimPageEngine::PageKind::Html, pageText);
  engine.complete();
}

std::string SettingsBytes(const std::vector<std::string>& values) {
  std::string out;
  for (const auto& v : values) out += "\"" + v + "\"\r\n";
  return out;
}

}  // namespace bh::test
