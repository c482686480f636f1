#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cdz::test {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Shows where two long texts part instead of both texts whole.
inline void ExpectSameText(const std::string& actual, const std::string& expected) {
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end()) {
        return;
    }
    const size_t at = static_cast<size_t>(a - actual.begin());
    const size_t from = at > 80 ? at - 80 : 0;
    ADD_FAILURE() << "texts part at byte " << at << "\n actual: ..." << actual.substr(from, 160) << "\n expected: ..."
                  << expected.substr(from, 160);
}

// The hidden files below a folder: what a writer or a dead one left beside the files.
inline std::vector<std::string> HiddenFilesBelow(const std::string& root) {
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.path().filename().string()[0] == '.') {
            found.push_back(item.path().string());
        }
    }
    return found;
}

}  // namespace cdz::test
