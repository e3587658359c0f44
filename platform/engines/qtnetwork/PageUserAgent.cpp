#include "platform/engines/qtnetwork/PageUserAgent.h"

#include "platform/engines/PageLoad.h"

namespace bh {

QByteArray PageUserAgent() { return QByteArray::fromStdString(PageLoad::UserAgent()); }

}  // namespace bh
