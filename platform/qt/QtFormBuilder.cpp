#include "platform/qt/QtFormBuilder.h"

#include "platform/Catalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QFontMetrics>
#include <QTextDocument>

#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/qt/DesignColours.h"
#include "platform/qt/DesignFonts.h"
#include "platform/desktop/AccessibleNames.h"
#include "platform/desktop/DesignLayout.h"
#include "platform/desktop/HelpTopics.h"
#include "platform/controls/Label.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtButtonPeer.h"
#include "platform/qt/QtCheckBoxPeer.h"
#include "platform/qt/QtContextHelp.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtLabelPeer.h"
#include "platform/qt/QtLineEditPeer.h"
#include "platform/qt/QtLineWidget.h"
#include "platform/qt/QtLinkLabel.h"
#include "platform/qt/QtMenuBuilder.h"
#include "platform/qt/QtPlainTextPeer.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTimerPeer.h"
#include "platform/qt/QtTrayIconPeer.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/controls/TrayIcon.h"

namespace bh {

namespace {

template <typename T>
T* Model(const Form& form, const std::string& name) {
  return dynamic_cast<T*>(form.find(name));
}

QWidget* MakeTextBox(const ControlDesign& c, QWidget* parent) {
  if (!c.multiLine) {
    auto* edit = new QLineEdit(ToQString(c.text), parent);
    edit->setFrame(true);
    return edit;
  }
  auto* edit = new QPlainTextEdit(parent);
  edit->setPlainText(ToQString(c.text));
  // As in the design: Tab moves to the next control, long lines wrap.
  edit->setTabChangesFocus(true);
  // The box is laid out for two lines of the dialog font.
  edit->document()->setDocumentMargin(1);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(c.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
  return edit;
}

QLabel* MakeLabel(const ControlDesign& c, QWidget* parent) {
  QLabel* label = c.kind == ControlKind::LinkLabel ? new QtLinkLabel(parent) : new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setText(ToQString(Tr(c.text)));
  return label;
}

// A stand-in font can be wider than the design's: a caption that would be cut off gets
// a slightly smaller size instead.
void FitCaption(QCheckBox& box, int width, bool ownFont) {
  QFont font = ownFont ? box.font() : DefaultDialogFont();
  const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) +
                        box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box) +
                        2;
  while (font.pointSizeF() > 6.5 &&
         QFontMetrics(font).horizontalAdvance(box.text()) > width - indicator)
    font.setPointSizeF(font.pointSizeF() - 0.25);
  if (font != box.font()) box.setFont(font);
}

void FitText(QLabel& label, int width, int height) {
  QFont font = label.font();
  const auto needed = [&] {
    return QFontMetrics(font)
        .boundingRect(0, 0, width, 10000, Qt::TextWordWrap, label.text())
        .height();
  };
  while (font.pointSizeF() > 6.5 && needed() > height) font.setPointSizeF(font.pointSizeF() - 0.25);
  if (font != label.font()) label.setFont(font);
}

}  // namespace

void QtFormBuilder::build() {
  window_.client()->setFont(DefaultDialogFont());
  // Frames first: the design lists a frame's controls before or after it.
  for (const auto& c : design_.controls)
    if (c.kind == ControlKind::Frame) widgets_[c.name] = make(c, window_.client());
  for (const auto& c : design_.controls) {
    if (c.kind == ControlKind::Frame) continue;
    if (!DesignLayout::HasPlace(c.kind)) {
      makeComponent(c);
      continue;
    }
    const auto container = widgets_.find(c.container);
    QWidget* parent = container != widgets_.end() ? container->second : window_.client();
    if (QWidget* w = make(c, parent)) widgets_[c.name] = w;
  }
  QtMenuBuilder(window_, form_, design_).build();
  orderTabs();
  connectEnterKeys();
  QtContextHelp::Install(window_);
}

void QtFormBuilder::makeComponent(const ControlDesign& c) {
  if (auto* timer = Model<Timer>(form_, c.name))
    window_.adopt(std::make_unique<QtTimerPeer>(*timer, &window_, window_.testTimerPeriodMs()));
  else if (auto* tray = Model<TrayIcon>(form_, c.name))
    window_.adopt(std::make_unique<QtTrayIconPeer>(*tray, &window_));
}

QWidget* QtFormBuilder::make(const ControlDesign& c, QWidget* parent) {
  QWidget* w = nullptr;
  switch (c.kind) {
    case ControlKind::Frame:
      w = new QGroupBox(ToQString(Tr(c.text)), parent);
      break;
    case ControlKind::Label:
    case ControlKind::LinkLabel: {
      QLabel* label = MakeLabel(c, parent);
      if (auto* model = Model<Label>(form_, c.name); model && c.kind == ControlKind::LinkLabel)
        window_.adopt(std::make_unique<QtLabelPeer>(*model, static_cast<QtLinkLabel*>(label)));
      w = label;
      break;
    }
    case ControlKind::TextBox:
      w = MakeTextBox(c, parent);
      if (auto* model = Model<TextBox>(form_, c.name)) {
        if (c.multiLine)
          window_.adopt(std::make_unique<QtPlainTextPeer>(*model, static_cast<QPlainTextEdit*>(w)));
        else window_.adopt(std::make_unique<QtLineEditPeer>(*model, static_cast<QLineEdit*>(w)));
      }
      break;
    case ControlKind::CommandButton: {
      auto* button = new QPushButton(ToQString(Tr(c.text)), parent);
      button->setAutoDefault(false);
      if (auto* model = Model<CommandButton>(form_, c.name))
        window_.adopt(std::make_unique<QtButtonPeer>(*model, button, c.backColor.has_value()));
      w = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(ToQString(Tr(c.text)), parent);
      box->setChecked(c.checked);
      FitCaption(*box, DesignLayout::ToPixels(c.width), c.font.has_value());
      if (auto* model = Model<CheckBox>(form_, c.name))
        window_.adopt(std::make_unique<QtCheckBoxPeer>(*model, box));
      w = box;
      break;
    }
    case ControlKind::Line: {
      const bool falling = (c.width >= c.left) == (c.height >= c.top);
      w = new QtLineWidget(parent, FromBgr(c.foreColor.value_or(0)), falling);
      break;
    }
    case ControlKind::Picture: {
      auto* picture = new QLabel(parent);
      picture->setPixmap(ProgramIcon().pixmap(32, 32));
      picture->setScaledContents(true);
      w = picture;
      break;
    }
    case ControlKind::PageEngine:
      // The engine draws nothing; its place lies outside the client area anyway.
      return nullptr;
    case ControlKind::Timer:
    case ControlKind::TrayIcon:
      return nullptr;
  }
  decorate(w, c);
  if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
    const PixelRect r = DesignLayout(design_).inContainer(c);
    FitText(*label, r.width, r.height);
  }
  return w;
}

void QtFormBuilder::decorate(QWidget* w, const ControlDesign& c) {
  const PixelRect r = DesignLayout(design_).inContainer(c);
  w->setGeometry(r.x, r.y, r.width, r.height);
  w->setObjectName(QString::fromStdString(c.name));
  if (c.font)
    w->setFont(DesignFont(QString::fromStdString(c.font->family), c.font->points, c.font->bold));
  w->setPalette(DesignPalette(w->palette(), c));
  if ((c.foreColor || c.backColor) && c.kind != ControlKind::TextBox &&
      c.kind != ControlKind::CommandButton)
    w->setAutoFillBackground(true);
  w->setFocusPolicy(DesignLayout::TakesFocus(c.kind) ? Qt::StrongFocus : Qt::NoFocus);
  if (const auto accessible = AccessibleFor(c)) {
    if (!accessible->name.empty()) w->setAccessibleName(ToQString(accessible->name));
    if (!accessible->description.empty())
      w->setAccessibleDescription(ToQString(accessible->description));
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w);
        edit != nullptr && accessible->role == AccessibleRole::ReadOnlyText) {
      // Read by the keyboard too: a screen reader's user walks the log with the caret.
      edit->setReadOnly(true);
      edit->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    }
  }
  if (c.helpTopic != 0) {
    w->setWhatsThis(ToQString(HelpTopicText(c.helpTopic)));
    w->setProperty(QtContextHelp::kTopicProperty, c.helpTopic);
  }
  if (!c.enabled && DesignLayout::TakesFocus(c.kind) && form_.find(c.name) == nullptr)
    w->setEnabled(false);
}

void QtFormBuilder::connectEnterKeys() {
  for (const auto& c : design_.controls) {
    if (c.enterClicks.empty()) continue;
    auto* edit = qobject_cast<QLineEdit*>(widgets_[c.name]);
    auto* button = qobject_cast<QPushButton*>(widgets_[c.enterClicks]);
    if (edit == nullptr || button == nullptr) continue;
    QObject::connect(edit, &QLineEdit::returnPressed, button, [button] {
      if (button->isEnabled()) button->click();
    });
  }
}

void QtFormBuilder::orderTabs() {
  QWidget* previous = nullptr;
  for (const auto& name : DesignLayout(design_).tabOrder()) {
    const auto it = widgets_.find(name);
    if (it == widgets_.end()) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, it->second);
    else it->second->setFocus(Qt::OtherFocusReason);
    previous = it->second;
  }
}

}  // namespace bh
