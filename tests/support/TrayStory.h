#pragma once
// One story of the tray icon and the alert's signs, with what the user must see after
// each step, told to the window logic over each desktop's real tray peer: the toolkits
// cannot drift apart on the icon, its tip, the balloon or the request for attention.
#include <optional>
#include <string>
#include <vector>

#include "shell/frmBrownhorn.h"
#include "tests/support/SimHarness.h"

namespace bh::test {

// What a desktop shows; a peer that cannot see a column (no notification area offscreen)
// leaves it out.
struct TrayShown {
  bool alertIcon = false;
  std::string tip;
  std::optional<int> balloons;   // shown so far, each naming the circuit
  std::optional<int> attention;  // requests so far
  bool operator==(const TrayShown&) const = default;
};

enum class TrayStep {
  Loaded,
  CheckWithoutCode,
  Hide,
  AlertWhileHidden,
  ShowFromTray,
  AlertWhileShown,
  StartWatch
};

struct TrayRow {
  TrayStep step;
  const char* what;
  TrayShown shown;
};

const std::vector<TrayRow>& TrayStory();

// Runs step on form, whose page engine, boxes and clock are h's.
void PlayTrayStep(TrayStep step, frmBrownhorn& form, SimHarness& h);

std::string Describe(const TrayShown& shown);

}  // namespace bh::test
