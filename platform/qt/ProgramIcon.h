#pragma once
#include <QIcon>

namespace bh {

// The lightning bolt at 32 x 32 and 16 x 16, built into the program.
QIcon ProgramIcon();
// The bolt on a red disc: the tray icon after an alert.
QIcon AlertIcon();

}  // namespace bh
