#include "platform/qt/QtMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/AppInfo.h"
#include "platform/qt/LineBreaks.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtText.h"

namespace bh {

MsgAnswer QtMessageBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                                 const std::optional<Text>& title) {
  QMessageBox box;
  box.setWindowTitle(ToQString(title.value_or(Text(app::kTitle))));
  box.setWindowIcon(ProgramIcon());
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(ToWidgetLineBreaks(text)));
  box.setIcon(icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon);
  if (buttons == MsgButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  const int answer = box.exec();
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

}  // namespace bh
