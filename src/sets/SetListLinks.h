#pragma once

namespace cdz {

// Hands the performers the set list's answers (current set, counts, subsets) and the
// form work they ask for.
void InstallSetListLinks();

}  // namespace cdz
