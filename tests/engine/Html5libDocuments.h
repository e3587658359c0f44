// The public html5lib tree-construction documents, read where the machine keeps them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bh::test {

std::string Slurp(const std::filesystem::path& path);

// BROWNHORN_HTML5LIB_TESTS from the environment, else where the build found the data.
std::filesystem::path Html5libFolder();

struct Html5libDocument {
  std::string file;  // the .dat file's name
  std::string data;  // one #data section
};

// The tree-construction/*.dat files in name order, none when the folder is absent. Files
// named pending* hold proposed changes to the parsing rules, not adopted ones: left out.
std::vector<std::filesystem::path> TreeConstructionFiles();

// Every #data section of those files.
std::vector<Html5libDocument> TreeConstructionDocuments();

}  // namespace bh::test
