// The input box as the user meets it on the Qt desktop: its title, prompt and text, a new
// text typed, then OK or Cancel.
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtText.h"

namespace bh {
namespace {

TEST(QtMessageBoxes, TheInputBoxShowsItsPromptAndTextAndGivesWhatWasTypedOnOk) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "Cancel" : "OK");
    QString title, prompt, initial;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      prompt = box->labelText();
      initial = box->textValue();
      box->setTextValue(QStringLiteral("Planned Power Outage"));
      if (cancel) box->reject();
      else box->accept();
    });
    // A box the first timer missed is closed, so that a failing case cannot hang the run.
    QTimer::singleShot(5000, [] {
      if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    QtMessageBoxes boxes;
    const auto got = boxes.InputBox(u"The heading\r\nof the page", u"Page heading", u"Old");
    EXPECT_EQ(title.toStdString(), "Page heading");
    EXPECT_EQ(prompt.toStdString(), "The heading\nof the page");
    EXPECT_EQ(initial.toStdString(), "Old");
    if (cancel) EXPECT_FALSE(got.has_value());
    else EXPECT_EQ(got, std::optional<Text>(u"Planned Power Outage"));
  }
}

}  // namespace
}  // namespace bh
