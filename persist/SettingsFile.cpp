#include <cerrno>
#include <stdexcept>

#include "monitor/FailureBox.h"
#include "persist/CaughtFailure.h"
#include "persist/NetSendFormat.h"
#include "persist/Persistence.h"
#include "persist/SettingsFormat.h"
#include "platform/Catalogue.h"

namespace bh {

namespace {

// Far beyond any file that the program writes; a larger one is not ours to load whole.
constexpr int64_t kMaxFileBytes = 1 << 20;

// A save that must not replace a file: its box names the file.
struct Refusal {
  Failure failure;
  const char16_t* fileLine;
};

}  // namespace

Persistence::Persistence(MainWindowControls& ui, MonitorState& state, Platform& platform,
                         OutageMonitor& monitor)
    : ui_(ui), state_(state), platform_(platform), monitor_(monitor) {
  files_.push_back(
      {u"Settings.ini",
       ForTranslation(u"Settings.ini file Error!"),
       [this] { return state_.strSettingsFile; },
       [this] {
         std::vector<Text> values = {ui_.txtURL.text(), state_.strInterval, state_.strNetSend};
         for (int16_t i = 0; i < ui_.txtGroupCount(); ++i)
           if (ui_.txtGroup(i).tag() == u"1") values.push_back(ui_.txtGroup(i).text());
         return WriteSettingsValues(values);
       },
       {},
       false,
       nullptr});
  files_.push_back({u"NetSend.ini",
                    ForTranslation(u"NetSend.ini file Error!"),
                    [this] { return state_.strNetSendFile; },
                    [this] { return EncodeNetSend(ui_.txtNetSend.text()); },
                    {},
                    false,
                    // Without a broadcast here (or before start-up read its file) the box
                    // holds no message of the user's: the saved one stays as it is.
                    [this] { return broadcastOffered_; }});
  files_.push_back({u"Options.ini",
                    ForTranslation(u"Options.ini file Error!"),
                    [this] { return optionsFile_; },
                    [this] {
                      WriteWatchOptions(state_.options, optionsDocument_);
                      return optionsDocument_.write();
                    },
                    {},
                    true,
                    nullptr});
}

Persistence::FileRecord& Persistence::Record(const char16_t* name) {
  for (FileRecord& record : files_)
    if (Text(record.name) == name) return record;
  throw std::logic_error("no settings file " + ToUtf8(name));
}

Text Persistence::FileInFolder(const char16_t* name) {
  if (settingsFolder_.empty()) settingsFolder_ = platform_.toolkit.settingsFolder();
  return settingsFolder_ + kPathSeparator + name;
}

std::string Persistence::ReadWholeFile(const std::string& path) {
  const auto file = platform_.files.openRead(path);
  const int64_t length = file->length();
  if (length > kMaxFileBytes) throw Failure::FromErrno(EFBIG);
  return file->readFromStart(length);
}

void Persistence::PrepareReplace(const Text& file, StartupRead& read, const char16_t* fileLine) {
  const std::string path = ToUtf8(file);
  if (read.failure) throw Refusal{*read.failure, fileLine};
  try {
    platform_.files.checkWritable(path);
  } catch (const Failure& failure) {
    throw Refusal{failure, fileLine};
  }
  if (read.damagedBytes) {
    const auto copy = platform_.files.create(path + ".bad");
    copy->write(*read.damagedBytes);
    copy->commit();
    read.damagedBytes.reset();
  }
}

void Persistence::SaveSettingsFile() {
  if (restoreHoldsSettingsFile_) return;
  std::unique_ptr<FileWriter> file;
  try {
    // Each file is replaced in one step at commit, so nothing of an earlier, longer
    // content survives and no moment passes without the file.
    for (FileRecord& record : files_) {
      const Text path = record.path();
      if (record.optional && (path.empty() || record.read.failure)) continue;
      if (record.saved && !record.saved()) continue;
      PrepareReplace(path, record.read, record.fileLine);
      file = platform_.files.create(ToUtf8(path));
      file->write(record.content());
      file->commit();
      file.reset();
    }
  } catch (...) {
    file.reset();
    state_.blnChecking = false;
    ui_.Timer1.setEnabled(false);
    try {
      throw;
    } catch (const Refusal& refusal) {
      ShowFailureBox(platform_.messageBoxes, u"--SaveSettingsFile--", refusal.failure,
                     Tr(refusal.fileLine));
    } catch (...) {
      ShowFailureBox(platform_.messageBoxes, u"--SaveSettingsFile--", CaughtFailure());
    }
  }
}

}  // namespace bh
