/*
 * Keeps a multi-line editor and its model in step. The widget reports the program's writes as well
 * as the user's, so writing_ stops a refresh from coming back as an edit, and inUserEdit_ stops a
 * refresh while the model takes an edit in.
 */
#include "platform/qt/QtPlainTextPeer.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/desktop/LineBreaks.h"
#include "platform/qt/QtText.h"

namespace bh {

QtPlainTextPeer::QtPlainTextPeer(TextBox& box, QPlainTextEdit* edit)
    : QtControlPeer(box), edit_(edit) {
  QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] { textChanged(); });
  refresh();
}

void QtPlainTextPeer::textChanged() {
  auto* box = model<TextBox>();
  if (box == nullptr || writing_) return;
  const Text text = FromWidgetLineBreaks(FromQString(edit_->toPlainText()));
  inUserEdit_ = true;
  box->userReplaceText(text, FromWidgetPosition(text, edit_->textCursor().position()));
  inUserEdit_ = false;
  // Refreshes during the edit were skipped, so whatever the model made of the text is shown now.
  refresh();
}

void QtPlainTextPeer::refresh() {
  const auto* box = model<TextBox>();
  if (box == nullptr || inUserEdit_) return;
  const QString shown = ToQString(ToWidgetLineBreaks(box->text()));
  const bool replaced = edit_->toPlainText() != shown;
  if (replaced) {
    writing_ = true;
    edit_->setPlainText(shown);
    writing_ = false;
  }
  if (replaced || box->selStart() != shownCaret_) {
    shownCaret_ = box->selStart();
    QTextCursor cursor = edit_->textCursor();
    // The model counts a line break as two, the widget as one: in "ab", break, "c", the caret
    // before c is 4 in the model and 3 here.
    cursor.setPosition(ToWidgetPosition(box->text(), shownCaret_));
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
  }
  edit_->setEnabled(box->enabled());
}

}  // namespace bh
