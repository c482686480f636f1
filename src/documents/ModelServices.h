#pragma once

namespace cdz {

// Every service the drill model hands its own parts: the undo recorder, the set list's
// links for the performers and the field's bull pen. Called once where a program
// starts (the program, the test mains, the benches, the fuzz targets) before the
// first drill is made; calling it again changes nothing.
void InstallModelServices();

}  // namespace cdz
