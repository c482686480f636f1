#pragma once

#include <string>

namespace cdz::misc {

// Reads "Form <number> Set <set> Subset <subset>" (or a "BullPen" name); numbers
// that cannot be read keep the caller's values. False for any other name.
bool ParseFormName(const std::string& name, int& set, int& subset, int& formNumber);

}  // namespace cdz::misc
