#pragma once
// The program's names; the title is what message boxes without a title of their own show.
namespace bh::app {

inline constexpr char16_t kTitle[] = u"Brownhorn";
inline constexpr char kName[] = "Brownhorn";
inline constexpr char kEdition[] = "Halvessa";
inline constexpr char kVersion[] = "1.0";

}  // namespace bh::app
