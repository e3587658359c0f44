#pragma once
#include <QIcon>

namespace bh {

// The lightning bolt at 32 x 32 and 16 x 16, built into the program.
QIcon ProgramIcon();

}  // namespace bh
