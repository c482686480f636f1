#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace cdz::test {

// Text made fit for a test's name: letters and digits are kept, a sign before a number
// becomes "minus", every other run of characters one '_' ("8.00 to -5" -> "8_00_to_minus5").
inline std::string TestNameOf(const std::string& text) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool startsNumber = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
        const bool afterWord = i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0;
        if (c == '-' && startsNumber && !afterWord) {
            if (!name.empty() && name.back() != '_') name += '_';
            name += "minus";
        } else if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// Names each case of a parameterised suite by its own name field, so that the test's
// name says which case it is and stays the same from run to run.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestNameOf(std::string(info.param.name));
    }
};

}  // namespace cdz::test
