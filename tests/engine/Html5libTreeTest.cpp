// The public html5lib tree-construction cases, read where the machine keeps them: our text
// of each document against the text the same builder gives for its expected tree. The cases
// that pass are recorded in html5lib-passing.txt; one of them failing is a regression.
// BROWNHORN_HTML5LIB_RECORD=1 rewrites the record from this run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/html/HtmlTextParser.h"
#include "platform/html/InnerTextBuilder.h"
#include "tests/engine/Html5libDocuments.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::string id;  // file name and number of the case in it, from 1
  std::string data;
  std::vector<std::string> tree;  // the expected tree's lines, without their "| "
};

using bh::test::Slurp;

// The whole documents of one file; fragment cases are left out.
std::vector<Case> CasesOf(const fs::path& path) {
  const std::string text = "\n" + Slurp(path);
  std::vector<Case> cases;
  size_t number = 0;
  for (size_t at = text.find("\n#data\n"); at != std::string::npos;) {
    const size_t next = text.find("\n#data\n", at + 1);
    const std::string block =
        text.substr(at + 7, next == std::string::npos ? std::string::npos : next - at - 7);
    at = next;
    ++number;
    const size_t errors = block.find("\n#errors\n");
    const size_t document = block.find("\n#document\n");
    if (errors == std::string::npos || document == std::string::npos) continue;
    if (block.find("\n#document-fragment\n") != std::string::npos) continue;
    Case c{path.filename().string() + ":" + std::to_string(number), block.substr(0, errors), {}};
    std::istringstream lines(block.substr(document + 11));
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("| ", 0) == 0) c.tree.push_back(line.substr(2));
      else if (!c.tree.empty() && !line.empty())
        c.tree.back() += "\n" + line;  // text or comment going on
      else if (!c.tree.empty() && line.empty() && lines.peek() != EOF) c.tree.back() += "\n";
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

// The expected tree through the builder, as a parser would report it.
std::string TreeText(const std::vector<std::string>& tree) {
  bh::html::InnerTextBuilder builder;
  struct Element {
    size_t depth;
    std::string name;
    std::vector<std::string> attributes;
    bool started = false;
  };
  std::vector<Element> open;
  const auto startPending = [&] {
    if (open.empty() || open.back().started) return;
    std::vector<const char*> attrs;
    for (const auto& a : open.back().attributes) attrs.push_back(a.c_str());
    attrs.push_back(nullptr);
    builder.startElement(open.back().name, attrs.data());
    open.back().started = true;
  };
  for (const std::string& line : tree) {
    const size_t depth = line.find_first_not_of(' ') / 2;
    const std::string node = line.substr(depth * 2);
    // An attribute belongs to the element just opened one level up.
    if (!open.empty() && !open.back().started && depth == open.back().depth + 1 && !node.empty() &&
        node[0] != '<' && node[0] != '"' && node != "content") {
      const size_t eq = node.find("=\"");
      std::string name = node.substr(0, eq);
      if (const size_t space = name.rfind(' '); space != std::string::npos)
        name = name.substr(space + 1);
      open.back().attributes.push_back(name);
      open.back().attributes.push_back(node.substr(eq + 2, node.size() - eq - 3));
      continue;
    }
    startPending();
    while (!open.empty() && open.back().depth >= depth) {
      builder.endElement();
      open.pop_back();
    }
    if (node.rfind("<!", 0) == 0) continue;  // comment or doctype
    if (node == "content") {
      // A template's contents: a level of its own that is no element.
      open.push_back({depth, "", {}, true});
      builder.startElement("", nullptr);
      continue;
    }
    if (node[0] == '"') {
      builder.characters(std::string_view(node).substr(1, node.size() - 2));
      continue;
    }
    std::string name = node.substr(1, node.size() - 2);
    if (const size_t space = name.find(' '); space != std::string::npos)
      name = name.substr(space + 1);
    open.push_back({depth, name, {}, false});
  }
  startPending();
  while (!open.empty()) {
    builder.endElement();
    open.pop_back();
  }
  return builder.finish();
}

std::string OurText(const std::string& data) {
  bh::html::HtmlTextParser parser;
  parser.feed(data);
  return parser.finish();
}

const fs::path kRecord = fs::path(BROWNHORN_SOURCE_DIR) / "tests/engine/html5lib-passing.txt";

TEST(Html5libTrees, EveryCaseThatPassedStillGivesTheTextOfItsExpectedTree) {
  const fs::path folder = bh::test::Html5libFolder() / "tree-construction";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no html5lib test data at " << folder;
  const std::vector<fs::path> files = bh::test::TreeConstructionFiles();

  std::set<std::string> recorded;
  {
    std::ifstream in(kRecord);
    for (std::string id; std::getline(in, id);)
      if (!id.empty() && id[0] != '#') recorded.insert(id);
  }
  std::set<std::string> passing;
  size_t total = 0;
  for (const fs::path& file : files) {
    for (const Case& c : CasesOf(file)) {
      ++total;
      const std::string ours = OurText(c.data);
      const std::string expected = TreeText(c.tree);
      if (ours == expected) {
        passing.insert(c.id);
      } else if (recorded.count(c.id) != 0) {
        ADD_FAILURE() << c.id << " passed before and fails now\n  data: " << c.data << "\n  ours: ["
                      << ours << "]\n  tree: [" << expected << "]";
      }
    }
  }
  size_t gained = 0;
  for (const auto& id : passing) gained += recorded.count(id) == 0 ? 1 : 0;
  std::cout << passing.size() << " of " << total
            << " documents give the text of their expected tree (" << recorded.size()
            << " recorded, " << gained << " newly passing)\n";
  EXPECT_GT(total, 0u);
  if (std::getenv("BROWNHORN_HTML5LIB_RECORD") != nullptr) {
    std::ofstream out(kRecord, std::ios::trunc);
    out << "# html5lib tree-construction cases whose text matches their expected tree's.\n"
           "# Rewritten by BROWNHORN_HTML5LIB_RECORD=1 ctest -R Html5libTrees; never shrink it by "
           "hand.\n";
    for (const auto& id : passing) out << id << '\n';
  } else if (gained > 0) {
    std::cout
        << "record them: BROWNHORN_HTML5LIB_RECORD=1 ctest --test-dir build -R Html5libTrees\n";
  }
}

}  // namespace
