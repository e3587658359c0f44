#pragma once
#include "platform/qt/QtControlPeer.h"
#include "platform/controls/TextBox.h"

class QPlainTextEdit;

namespace bh {

// A multi-line text box: CR LF in the model, LF in the widget.
class QtPlainTextPeer final : public QtControlPeer {
 public:
  QtPlainTextPeer(TextBox& box, QPlainTextEdit* edit);
  void refresh() override;

 private:
  void textChanged();

  QPlainTextEdit* edit_;
  bool writing_ = false;
  bool inUserEdit_ = false;
  int32_t shownCaret_ = -1;
};

}  // namespace bh
