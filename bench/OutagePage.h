#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace bh::bench {

// An outage page of about the given size, shaped like a utility's: head with styles and
// scripts, navigation, the heading, and a big table of circuit groups. It lists none of
// AbsentCodes, so a verdict searches the whole text for each.
std::string OutagePage(size_t bytes);
std::vector<std::string> AbsentCodes();
// The same groups written with the newer elements (article, header, section, time, mark)
// that the parser's tables do not know.
std::string SectionedOutagePage(size_t bytes);

// Pages of about the given size built to make a parser work hard on every tag: one table
// row of 100k nested blocks and then cells, or 100k nested blocks and then end tags of
// elements never opened. None lists any of AbsentCodes.
std::string NestedCellsPage(size_t bytes);
std::string StrayEndTagsPage(size_t bytes);
// One tag with as many attributes as fit.
std::string ManyAttributesPage(size_t bytes);

}  // namespace bh::bench
