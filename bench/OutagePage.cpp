#include "bench/OutagePage.h"

#include <cstdint>

namespace bh::bench {

namespace {

// A fixed generator, so every run serves the same pages.
struct Lcg {
  uint32_t state = 20010614;
  uint32_t next() { return state = state * 1664525u + 1013904223u; }
};

// One circuit group's line, drawn from the generator.
struct Group {
  explicit Group(Lcg& random) {
    const uint32_t r = random.next();
    style = std::to_string(r % 120);
    code = static_cast<char>('A' + (r >> 8) % 18) + std::to_string((r >> 12) % 60);
    block = std::to_string(r % 900 + 100);
    start = std::to_string((r >> 4) % 24) + ":00";
    end = std::to_string((r >> 6) % 24) + ":30";
    area = "District " + std::to_string((r >> 16) % 300);
    status = (r & 1) != 0 ? "Scheduled" : "&nbsp;Restored";
  }
  std::string style, code, block, start, end, area;
  const char* status;
};

}  // namespace

std::string OutagePage(size_t bytes) {
  Lcg random;
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<title>Halvessa Light &amp; Utility - Outages</title>\n<style>\n";
  for (int i = 0; i < 120; ++i)
    page += ".grp" + std::to_string(i) + " td { padding: 2px " + std::to_string(i % 7) +
            "px; color: #33" + std::to_string(10 + i % 80) + "aa; }\n";
  page += "</style>\n<script>\n";
  for (int i = 0; i < 150; ++i)
    page += "function refresh" + std::to_string(i) + "(el) { if (el) el.innerHTML = '<b>Group " +
            std::to_string(i) + "</b>'; return " + std::to_string(i) + "; }\n";
  page += "</script></head>\n<body>\n<nav><ul>";
  for (int i = 0; i < 40; ++i)
    page += "<li><a href=\"/section/" + std::to_string(i) + "\">Customer service topic " +
            std::to_string(i) + "</a></li>";
  page +=
      "</ul></nav>\n<div id=\"main\"><h1>Rotating <span class=\"hl\">Outages</span> "
      "Information</h1>\n<p>Stage&nbsp;2 emergency. The circuit groups below are scheduled "
      "for rotating outages today.</p>\n<table class=\"groups\">\n<thead><tr><th>Group</th>"
      "<th>Block</th><th>Start</th><th>End</th><th>Area</th><th>Status</th></tr></thead><tbody>\n";
  const std::string footer =
      "</tbody></table></div>\n<footer><p>&copy; 2001 Halvessa Light &amp; Utility</p>"
      "</footer>\n</body></html>\n";
  while (page.size() + footer.size() < bytes) {
    const Group g(random);
    page += "<tr class=\"grp" + g.style + "\"><td>" + g.code + "</td><td>" + g.block + "</td><td>" +
            g.start + "</td><td>" + g.end + "</td><td>" + g.area + "</td><td>" + g.status +
            "</td></tr>\n";
  }
  return page + footer;
}

std::string SectionedOutagePage(size_t bytes) {
  Lcg random;
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<title>Halvessa Light &amp; Utility - Outages</title></head>\n<body>\n<main>"
      "<h1>Rotating Outages Information</h1>\n<p>Stage&nbsp;2 emergency.</p>\n";
  const std::string footer =
      "</main>\n<footer><p>&copy; 2001 Halvessa Light &amp; Utility</p></footer>\n"
      "</body></html>\n";
  while (page.size() + footer.size() < bytes) {
    const Group g(random);
    page += "<article class=\"grp" + g.style + "\"><header>" + g.code + "</header><section><span>" +
            g.block + "</span> <time>" + g.start + "</time>-<time>" + g.end +
            "</time></section><address>" + g.area + "</address><mark>" + g.status +
            "</mark></article>\n";
  }
  return page + footer;
}

namespace {

std::string Repeated(std::string page, const std::string& unit, size_t bytes) {
  page.reserve(bytes + unit.size());
  while (page.size() + unit.size() <= bytes) page += unit;
  return page;
}

std::string Nested(const char* start, size_t count) {
  std::string page = start;
  page += "<h1>Rotating Outages Information</h1>";
  for (size_t i = 0; i < count; ++i) page += "<div>";
  return page;
}

}  // namespace

std::string NestedCellsPage(size_t bytes) {
  return Repeated(Nested("<html><body><table><tr>", 100'000), "<td>", bytes);
}

std::string StrayEndTagsPage(size_t bytes) {
  return Repeated(Nested("<html><body>", 100'000), "</span>", bytes);
}

std::string ManyAttributesPage(size_t bytes) {
  std::string page = "<html><body><h1>Rotating Outages Information</h1><p";
  for (size_t i = 0; page.size() + 16 < bytes; ++i) page += " a" + std::to_string(i) + "=v";
  return page + ">x</p>";
}

std::vector<std::string> AbsentCodes() {
  return {"Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7"};
}

}  // namespace bh::bench
