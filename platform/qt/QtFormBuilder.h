#pragma once
#include <map>
#include <string>

#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"

class QWidget;

namespace bh {

class QtFormWindow;

// Makes the widgets of a form from its design and attaches a peer to every control
// of the form that the design names.
class QtFormBuilder final {
 public:
  QtFormBuilder(QtFormWindow& window, Form& form, const FormDesign& design)
      : window_(window), form_(form), design_(design) {}
  void build();

 private:
  QWidget* make(const ControlDesign& c, QWidget* parent);
  void makeComponent(const ControlDesign& c);
  void decorate(QWidget* widget, const ControlDesign& c);
  void orderTabs();
  void connectEnterKeys();

  QtFormWindow& window_;
  Form& form_;
  const FormDesign& design_;
  std::map<std::string, QWidget*> widgets_;
};

}  // namespace bh
