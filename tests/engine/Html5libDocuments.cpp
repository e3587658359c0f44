#include "tests/engine/Html5libDocuments.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bh::test {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Html5libFolder() {
  if (const char* dir = std::getenv("BROWNHORN_HTML5LIB_TESTS")) return dir;
  return BROWNHORN_HTML5LIB_TESTS;
}

std::vector<fs::path> TreeConstructionFiles() {
  const fs::path folder = Html5libFolder() / "tree-construction";
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".dat" &&
        entry.path().filename().string().rfind("pending", 0) != 0)
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<Html5libDocument> TreeConstructionDocuments() {
  std::vector<Html5libDocument> documents;
  for (const fs::path& file : TreeConstructionFiles()) {
    const std::string text = Slurp(file);
    for (size_t at = text.find("#data\n"); at != std::string::npos;
         at = text.find("\n#data\n", at + 1)) {
      const size_t start = text.find('\n', at + 1) + 1;
      const size_t end = text.find("\n#errors", start);
      if (end == std::string::npos) break;
      documents.push_back({file.filename().string(), text.substr(start, end - start)});
    }
  }
  return documents;
}

}  // namespace bh::test
