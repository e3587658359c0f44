#pragma once
#include <QObject>
#include <QTimer>

namespace bh {

// The caret stops blinking after a while without input, as on common Linux desktops: a
// blinking caret in an idle window wakes the program twice a second for nothing.
class CaretBlinkTimeout final : public QObject {
 public:
  static constexpr int kTimeoutMs = 10000;

  explicit CaretBlinkTimeout(int timeoutMs = kTimeoutMs, QObject* parent = nullptr);
  ~CaretBlinkTimeout() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setBlinking(bool on);

  int flashTime_;
  bool blinking_ = true;
  QTimer quiet_;
};

}  // namespace bh
