#pragma once

#include <string>

namespace cdz::files {

class RegularFile;

// Why a file of that size is refused ("" when it is not): a reader that takes a
// file in whole asks before it reads, so that a huge file costs no memory.
std::string CheckFileSize(long long size, long long most, const char* what);

// Reads the whole file at path into text, refusing one larger than most bytes
// before any of it is read. False with the reason in error.
bool ReadWholeFile(const std::string& path, long long most, const char* what, std::string& text, std::string& error);
// The same for a file already opened; the file is closed once read.
bool ReadWholeFile(RegularFile& file, long long most, const char* what, std::string& text, std::string& error);

}  // namespace cdz::files
