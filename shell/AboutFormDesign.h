#pragma once
#include "platform/controls/FormDesign.h"

namespace bh {

const FormDesign& AboutFormDesign();
// The link addresses, fixed at build time.
Text AuthorWebSite();
Text AuthorMailLink();

}  // namespace bh
