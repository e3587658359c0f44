#pragma once
// The pages of page_server.py and the verdicts every page engine must give them.
#include <optional>
#include <vector>

#include "monitor/PageVerdict.h"
#include "platform/Text.h"

struct PageCase {
  const char* path;
  std::vector<std::optional<bh::Text>> codes;
  bh::VerdictOutcome outcome;
  int box;
  const char* textHolds;
};

inline const std::vector<PageCase>& PageCases() {
  using bh::VerdictOutcome;
  static const std::vector<PageCase> cases = {
      // The heading split across inline elements is found; B7 sits in the cell after A1.
      {"/outage", {u"Q9", u"b7"}, VerdictOutcome::CircuitAlert, 1, "A1\tB7"},
      // Neighbouring cells never run together; Z5 lies above the heading, Q9 in a script.
      {"/outage",
       {u"A1B7", u"Z5", u"Q9", std::nullopt},
       VerdictOutcome::NoAlert,
       -1,
       "Rotating Outages Information"},
      {"/outage", {std::nullopt, u"12"}, VerdictOutcome::CircuitAlert, 1, "D12"},
      // Hidden by the browser's own styles: a closed dialog, a popover, an SVG's title and
      // description, a child no slot shows; K12 and M56 as a reader sees them.
      {"/as-read",
       {u"A1", u"C3", u"D4", u"E5", std::nullopt},
       VerdictOutcome::NoAlert,
       -1,
       "Groups K\u00AD12"},
      {"/as-read", {u"A1", u"C3", u"D4", u"E5", u"K12"}, VerdictOutcome::CircuitAlert, 4, "Groups"},
      {"/as-read", {u"E5", u"m56"}, VerdictOutcome::CircuitAlert, 1, "\uFF2D\uFF15\uFF16"},
      {"/missing", {u"B7"}, VerdictOutcome::MissingPage, -1, "HTTP 404"},
      {"/broken", {u"B7"}, VerdictOutcome::WrongPage, -1, "HTTP 500"},
      {"/redirect", {u"B7"}, VerdictOutcome::CircuitAlert, 0, "Rotating"},
      {"/gzip", {u"D12"}, VerdictOutcome::CircuitAlert, 0, "C3\tD12"},
      {"/cp1252", {u"ZÜRICH €"}, VerdictOutcome::CircuitAlert, 0, "Zürich €"},
      {"/cp1252-undeclared", {u"zürich"}, VerdictOutcome::CircuitAlert, 0, "Zürich"},
      {"/utf8-meta", {u"ΩΜΈΓΑ жуков"}, VerdictOutcome::CircuitAlert, 0, "Ωμέγα Жуков"},
      {"/pdf", {u"B7"}, VerdictOutcome::ServerError, -1, "<no text>"},
  };
  return cases;
}
