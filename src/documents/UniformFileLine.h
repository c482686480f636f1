#pragma once

#include <string>

// One line of a uniform's .uni file, "key = value"; read alike by the uniform
// reader and by the import that checks a uniform archive before it unpacks it.
class UniformFileLine {
public:
    // Splits a line into key and value: false for comments and blank lines;
    // invalid is set for a key line without "=".
    static bool Parse(const std::string& line, std::string& key, std::string& value, bool& invalid);
};
