#pragma once
class QWidget;

namespace bh {

// Asks the window manager to activate a top-level window on the user's behalf (a second
// start of the program, a menu choice), as a task bar does: a plain activation from a
// program the user has not just clicked is refused by focus-stealing prevention.
// On X11; elsewhere the toolkit's own request.
void RequestForeground(QWidget& window);

}  // namespace bh
