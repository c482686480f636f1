#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace cdz::files {

// A whole file mapped read-only, its pages entered at once: cheaper than reading a
// large file into fresh memory, whose every page the system must first supply.
// Null (length 0) when the file cannot be opened or mapped, or is empty. The bytes
// stay valid while any copy of the pointer lives; a file the program replaces by
// renaming a new one over it keeps, in this mapping, the bytes it was mapped with.
std::shared_ptr<const unsigned char> MapWholeFile(const std::string& path, std::size_t& length);

}  // namespace cdz::files
