#pragma once
#include <QByteArray>

namespace bh {

// The User-Agent of every request for the page, whichever engine loads it.
QByteArray PageUserAgent();

}  // namespace bh
