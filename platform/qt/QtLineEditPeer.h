#pragma once
#include "platform/qt/QtControlPeer.h"
#include "platform/controls/TextBox.h"

class QLineEdit;

namespace bh {

// A single-line text box. Only the user's edits go back to the model, so a write from
// code never comes back as an edit.
class QtLineEditPeer final : public QtControlPeer {
 public:
  QtLineEditPeer(TextBox& box, QLineEdit* edit);
  void refresh() override;

 private:
  void userEdited();

  QLineEdit* edit_;
  bool inUserEdit_ = false;
  int32_t shownCaret_ = -1;
};

}  // namespace bh
