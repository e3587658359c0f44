#pragma once
#include <string>
#include <string_view>

namespace bh::html {

// Where a browser reads markup otherwise than libxml2 does, the markup is rewritten before
// parsing, so that a page gives the same text with or without its scripts run.

// CR and CR LF become LF in utf8 from the offset on, across pieces: afterCr says that the
// last piece ended in a CR.
void NormalizeLineEnds(std::string& utf8, size_t from, bool& afterCr);

// A stray </br> is a line break, as browsers build it. False, with out untouched, when
// nothing changes.
bool RewriteBrowserQuirks(std::string_view utf8, std::string& out);

// At a "</" at: the length of the stray </br> that RewriteBrowserQuirks turns into <br>
// there, or 0; cut, when given, says whether the end of utf8 came first.
size_t BrEndTagAt(std::string_view utf8, size_t at, bool* cut = nullptr);

}  // namespace bh::html
