#pragma once
#include <QColor>
#include <QWidget>

namespace bh {

// A line drawn between two corners of its own rectangle.
class QtLineWidget final : public QWidget {
 public:
  // falling: from the top left to the bottom right corner, else from the bottom left.
  QtLineWidget(QWidget* parent, QColor color, bool falling);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool falling_;
};

}  // namespace bh
