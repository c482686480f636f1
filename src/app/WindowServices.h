#pragma once

namespace cdz {

// Every service of the window side, with the model's own (InstallModelServices): the
// GL painter the model draws through, the canvas's body renderer and tools, and the
// print tools in the dispatcher's table. Called where a windowed program starts (the
// program, the window-side test mains and benches) before the first window; calling it
// again changes nothing. Defined beside the program's start (app/Cadenzia.cpp). The
// program's dialog prompts are installed by the program alone: the tests answer
// prompts from a script.
void InstallWindowServices();

// What the model reads of the toolkit, handed over once the toolkit has started: the
// font a saved font without data falls back to, and the modifier keys held. Called
// after the toolkit's start by the program and the window-side test main.
void InstallToolkitReaders();

}  // namespace cdz
