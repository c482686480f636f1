#pragma once

// Window ids of the "<-" and "->" buttons that step a tool panel back and forth
// through the subsets: every panel with such a row gives its buttons these ids.
namespace cdz {

constexpr int kPreviousSubsetButtonId = 1014;
constexpr int kNextSubsetButtonId = 1013;

}  // namespace cdz
