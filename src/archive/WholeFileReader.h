#pragma once

#include <string>

namespace cdz::files {

// The size of the file at path in bytes; -1 when it cannot be told.
long long FileSizeOf(const std::string& path);

// Why a file of that size is refused ("" when it is not): a reader that takes a
// file in whole asks before it reads, so that a huge file costs no memory.
std::string CheckFileSize(long long size, long long most, const char* what);

// Reads the whole file at path into text, refusing one larger than most bytes
// before any of it is read. False with the reason in error.
bool ReadWholeFile(const std::string& path, long long most, const char* what, std::string& text, std::string& error);

}  // namespace cdz::files
