#pragma once
#include <QLabel>
#include <functional>

namespace bh {

// A label that acts on a click, with the pointing hand over it.
class QtLinkLabel final : public QLabel {
 public:
  explicit QtLinkLabel(QWidget* parent);
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace bh
