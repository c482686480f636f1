#pragma once

namespace cdz::misc {

// Tells the safe writer to note in the journal folder every write outside the
// folders TidyProgramFolders tidies, so that the next start finds what a killed
// one left there. Called where the program (or a test's home) starts, before a
// second thread writes.
void NoteWritesOutsideProgramFolders();

// What the start of the program does before it reads any file of its folders:
// unfinished file sets are finished or rolled back, stale temporaries go from the
// documents, data and cache folders, from beside the language's configuration
// file and from beside the targets that write records name, and so do the
// scratch folders of killed exports.
void TidyProgramFolders();

}  // namespace cdz::misc
