#pragma once

namespace bh {

// Writes both settings files; reports its own failures and always returns.
class SettingsSaver {
 public:
  virtual ~SettingsSaver() = default;
  virtual void SaveSettingsFile() = 0;
};

}  // namespace bh
