/*
 * Splits one "key = value" line, telling blank and "#" lines (false) from damaged ones (false with
 * invalid set).
 */
#include "documents/UniformFileLine.h"

bool UniformFileLine::Parse(const std::string& line, std::string& key, std::string& value, bool& invalid) {
    invalid = false;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#' || line[at] == '\r' || line[at] == '\n') {
        return false;
    }
    const size_t keyEnd = line.find_first_of(" =\t\r\n", at);
    key = line.substr(at, keyEnd == std::string::npos ? std::string::npos : keyEnd - at);
    at = keyEnd == std::string::npos ? line.size() : line.find_first_not_of(" \t", keyEnd);
    // Without any character after the key, at is the line's size, where a const string yields
    // '\0', so the line is invalid.
    if (at == std::string::npos || line[at] != '=') {
        invalid = true;
        return false;
    }
    const size_t start = line.find_first_not_of(" \t", at + 1);
    if (start == std::string::npos) {
        value.clear();
        return true;
    }
    // "12 = red.png\r" gives "red.png"; spaces at the end of a value are kept.
    const size_t end = line.find_first_of("\r\n", start);
    value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}
