#pragma once
class QWidget;

namespace bh {

// The window manager's urgency hint on a top-level window (on X11; elsewhere nothing).
void SetUrgencyHint(QWidget& window, bool urgent);

}  // namespace bh
