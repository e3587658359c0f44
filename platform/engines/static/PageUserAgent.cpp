/*
 * Builds the User-Agent text, name/version (edition), from the application's constants.
 */
#include "platform/engines/static/PageUserAgent.h"

#include "platform/AppInfo.h"

namespace bh {

QByteArray PageUserAgent() {
  return QByteArray(app::kName) + '/' + app::kVersion + " (" + app::kEdition + ')';
}

}  // namespace bh
