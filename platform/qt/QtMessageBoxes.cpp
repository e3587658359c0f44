#include "platform/qt/QtMessageBoxes.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <algorithm>
#include <QTimer>

#include "platform/AppInfo.h"
#include "platform/desktop/LineBreaks.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/Catalogue.h"
#include "platform/qt/QtText.h"

namespace bh {

namespace {

// A short text leaves a box narrower than its title bar needs: window managers then cut
// the title. The width allows a bold title in a larger font than the box's own, the
// window menu and three title buttons.
void FitTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  QFont font = box.font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.25);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height() + 24;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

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
  // The toolkit's own words stay in English: ours say them in the user's language.
  if (CurrentLanguage() != "en") {
    for (const auto& [which, caption] : {std::pair{QMessageBox::Yes, ForTranslation(u"&Yes")},
                                         std::pair{QMessageBox::No, ForTranslation(u"&No")},
                                         std::pair{QMessageBox::Ok, ForTranslation(u"OK")}})
      if (QAbstractButton* b = box.button(which)) b->setText(ToQString(Tr(caption)));
  }
  FitTitle(box);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  open_.push_back({&box, buttons});
  const int answer = box.exec();
  std::erase_if(open_, [&box](const OpenBox& o) { return o.box == &box; });
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

bool QtMessageBoxes::AnswerOpenBox(MsgAnswer answer) {
  if (open_.empty() || open_.back().buttons != MsgButtons::YesNo || answer == MsgAnswer::Ok)
    return false;
  // As the user's click on the button: the box closes and its exec returns the button.
  QAbstractButton* button =
      open_.back().box->button(answer == MsgAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
  if (button == nullptr) return false;
  button->click();
  return true;
}

std::optional<Text> QtMessageBoxes::InputBox(const Text& prompt, const Text& title,
                                             const Text& initial) {
  QInputDialog box;
  box.setWindowTitle(ToQString(title));
  box.setWindowIcon(ProgramIcon());
  box.setInputMode(QInputDialog::TextInput);
  box.setLabelText(ToQString(ToWidgetLineBreaks(prompt)));
  box.setTextValue(ToQString(initial));
  box.setWindowModality(Qt::ApplicationModal);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return FromQString(box.textValue());
}

}  // namespace bh
