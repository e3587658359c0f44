#pragma once
#include <QFont>

namespace bh {

// The toolkit's default dialog font: a small sans serif, as the layout expects.
QFont DefaultDialogFont();
// The closest installed font to the one the design names.
QFont DesignFont(const QString& family, double points, bool bold);

}  // namespace bh
