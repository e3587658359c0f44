#include "platform/qt/QtLineEditPeer.h"

#include <QLineEdit>

#include "platform/qt/QtText.h"

namespace bh {

QtLineEditPeer::QtLineEditPeer(TextBox& box, QLineEdit* edit) : QtControlPeer(box), edit_(edit) {
  QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { userEdited(); });
  refresh();
}

void QtLineEditPeer::userEdited() {
  auto* box = model<TextBox>();
  if (box == nullptr) return;
  // The change handler may rewrite this very box; the widget catches up once it is done.
  inUserEdit_ = true;
  box->userReplaceText(FromQString(edit_->text()), static_cast<int32_t>(edit_->cursorPosition()));
  inUserEdit_ = false;
  refresh();
}

void QtLineEditPeer::refresh() {
  const auto* box = model<TextBox>();
  if (box == nullptr || inUserEdit_) return;
  const QString text = ToQString(box->text());
  const bool replaced = edit_->text() != text;
  if (replaced) edit_->setText(text);
  // The caret follows the model only when the model moved it: caret keys of the user
  // never reach the model.
  if (replaced || box->selStart() != shownCaret_) {
    shownCaret_ = box->selStart();
    edit_->setCursorPosition(shownCaret_);
  }
  edit_->setEnabled(box->enabled());
}

}  // namespace bh
