#pragma once
#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"
#include "platform/Text.h"

namespace bh {

// The part of the window toolkit that makes native windows for the logic's forms.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // Builds the native window for form from its design and attaches a peer to each of
  // its controls, found by design name. Called once per form, after its controls exist.
  virtual void formCreated(Form& form, const FormDesign& design) = 0;
  // The form has unloaded; its native window goes, and the form object will be destroyed.
  virtual void formDestroyed(Form& form) = 0;
  // The application's help file, for context help.
  virtual void setHelpFile(const Text& path) = 0;
  // The folder that holds the program's executable, without a trailing separator.
  virtual Text executableFolder() = 0;
  // The folder of the settings files, without a trailing separator: the executable's
  // where the user may write there, else one of the user's own. The same for a whole run.
  virtual Text settingsFolder() { return executableFolder(); }
};

// Between a folder and a name in a path; the build links the one of the system it is for.
extern const char16_t kPathSeparator[];

}  // namespace bh
