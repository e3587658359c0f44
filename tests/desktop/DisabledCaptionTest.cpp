// A disabled caption on the Start button's own faces: still readable, and unlike the
// enabled one.
#include "platform/desktop/DisabledCaption.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Luminance(uint32_t color) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};  // red, green, blue
  for (int i = 0; i < 3; ++i) {
    const double c = ((color >> (8 * i)) & 0xFF) / 255.0;
    sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DisabledCaption, ReadsOnTheButtonsFacesAndLooksDisabled) {
  constexpr uint32_t kBlack = 0;
  // The idle green, on which Start is disabled until a code is in, and the watching red.
  for (const uint32_t face : {0x00FF00u, 0x0000FFu, 0xF0F0F0u}) {
    const uint32_t disabled = bh::DisabledCaptionColor(face, kBlack);
    EXPECT_GE(Contrast(disabled, face), 3.0) << std::hex << face << " " << disabled;
    EXPECT_NE(disabled, kBlack);
    EXPECT_LT(Contrast(disabled, face), Contrast(kBlack, face)) << std::hex << face;
  }
}

}  // namespace
