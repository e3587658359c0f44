#pragma once
// The program's names; the title is what message boxes without a title of their own show.
#include "platform/AppVersion.h"

namespace bh::app {

inline constexpr char16_t kTitle[] = u"Brownhorn";
inline constexpr char kName[] = "Brownhorn";
inline constexpr char kEdition[] = "Halvessa";
inline constexpr char kVersion[] = BROWNHORN_VERSION_TEXT;
inline constexpr char16_t kVersion16[] = u"" BROWNHORN_VERSION_TEXT;

}  // namespace bh::app
