#pragma once
#include <optional>
#include <set>

#include "platform/controls/FormDesign.h"
#include "platform/Text.h"

namespace bh {

// The letter after a single ampersand, lower-cased; "&&" is a literal ampersand.
std::optional<char16_t> AccessKey(const Text& caption);
// The caption as shown, without its access-key marks.
Text WithoutAccessKey(const Text& caption);
// The access keys of the window's buttons and check boxes. Alt with one of them must
// reach the control, so a menu title with the same key gives its key up.
std::set<char16_t> ControlAccessKeys(const FormDesign& design);

}  // namespace bh
