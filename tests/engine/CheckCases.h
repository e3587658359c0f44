#pragma once
// The command-line check's runs on the pages of page_server.py, with their exit status
// and output, the same for the Linux and the Windows program.
#include <functional>
#include <string>
#include <vector>

struct CheckCase {
  std::vector<std::string> args;
  int status;
  std::string out;  // the whole output, lines ending in LF, or its start when it ends in "*"
};

// url gives the address of a path on the page server.
inline std::vector<CheckCase> CheckCases(const std::function<std::string(const char*)>& url) {
  const std::string serverError =
      "Server not found, or DNS\n   error! Check your HLU\n   URL for accuracy.\n   Trying "
      "again...\n";
  return {
      {{url("/outage"), "Q9", "b7"}, 1, "Group b7 alert!\n"},
      {{"--engine", "static", url("/outage"), "Z5", "  ", "A1B7"}, 0, "Successful...\nNo Alerts *"},
      {{"--engine", "static", "--interval", "5 minutes", url("/outage"), "X1"},
       0,
       "Successful...\nNo Alerts *"},
      {{url("/missing"), "B7"},
       2,
       "Web page cannot be found!\n   Check your HLU URL\n   for accuracy.\n   Trying again...\n"},
      {{url("/broken"), "B7"},
       2,
       "The HLU URL is incorrect!\n   Check your HLU URL\n   for accuracy.\n   Trying again...\n"},
      {{url("/pdf"), "B7"}, 2, serverError},
      {{"--engine", "static", "--text", url("/outage")},
       0,
       "Codes above the heading: Z5\n\nRotating Outages Information\nA1\tB7\nC3\tD12\n"},
      // The heading and whole codes: Z5 stands above the default heading, D12 below it.
      {{"--engine", "static", url("/outage"), "D1"}, 1, "Group D1 alert!\n"},
      {{"--engine", "static", "--whole", url("/outage"), "D1", "B"},
       0,
       "Successful...\nNo Alerts *"},
      {{"--engine", "static", "--whole", url("/outage"), "D1", "d12"}, 1, "Group d12 alert!\n"},
      {{"--engine", "static", "--heading", "Codes above", url("/outage"), "Z5"},
       1,
       "Group Z5 alert!\n"},
      {{"--engine", "static", "--heading", "  rotating OUTAGES information ", url("/outage"), "Z5"},
       0,
       "Successful...\nNo Alerts *"},
      {{"--engine", "static", "--heading", "Planned Power Outage", url("/outage"), "B7"},
       2,
       "The HLU URL is incorrect!\n   No heading \"Planned Power Outage\".\n   Check your HLU "
       "URL\n   for accuracy.\n   Trying again...\n"},
      {{"--heading", " ", url("/outage"), "B7"}, 2, ""},
      {{url("/outage")}, 2, ""},
      {{}, 2, ""},
  };
}

// Whether out is what c expects.
inline bool CheckOutputMatches(const CheckCase& c, const std::string& out) {
  if (!c.out.empty() && c.out.back() == '*')
    return out.compare(0, c.out.size() - 1, c.out, 0, c.out.size() - 1) == 0;
  return out == c.out;
}
