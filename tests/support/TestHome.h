#pragma once

#include <string>

namespace cdz::test {

// Points HOME and the XDG folders at a new, empty temporary folder (with a
// Documents folder inside) and returns its path. Every test process starts in
// one; call again for a fresh one (the program then forgets the Documents
// folder it remembered). The folders are removed when the process ends.
std::string FreshHome();

// The temporary home in force.
std::string CurrentHome();

// The program folder that holds the running test program (bitmaps, data, Translations...).
std::string ProgramDir();

// The tests' folder of the clone this build was made from (its real path), and its data folder.
std::string TestSourceDir();
std::string TestDataDir();

// Every test process: a fresh home, a UTF-8 locale and the program folder as working folder.
void PrepareTestProcess();

// Logs everything to stderr: a modal log box would block the test.
void LogToStderr();

}  // namespace cdz::test
