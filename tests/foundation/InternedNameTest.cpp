#include "foundation/InternedName.h"

#include <gtest/gtest.h>

#include <string>

// Names are compared by their kept text alone: equal texts must meet in one kept
// text however they were made, and each reads back exactly as given.
TEST(InternedName, EqualTextsShareOneKeptTextAndReadBackExactly) {
    const wxString accented = wxString::FromUTF8("Silk Bl\u00e9 with a name longer than any short-text buffer");
    const InternedWxString first(accented);
    InternedWxString second;
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(second, InternedWxString(wxString()));
    second = wxString(accented.wc_str());
    EXPECT_EQ(&first.Get(), &second.Get());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.Get(), accented);
    EXPECT_TRUE(first != InternedWxString("Silk"));
    EXPECT_TRUE(InternedWxString("Silk") == "Silk");

    // Bytes of any code page are kept as they are, not converted.
    const std::string windows1252 = "Cr\xe9me \x80";
    const InternedString uniform(windows1252);
    InternedString copy = uniform;
    EXPECT_EQ(copy.Get(), windows1252);
    EXPECT_EQ(&copy.Get(), &InternedString(std::string("Cr\xe9me \x80")).Get());
    copy = "Parade";
    EXPECT_EQ(copy, "Parade");
    EXPECT_NE(copy, uniform);
}
