#include "foundation/InternedName.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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

// Names read one after another, as a drill's states are: a text met right after
// another that is alike in length or in its first characters is still its own
// kept text, and a thread meets the same kept text as the one that kept it first.
TEST(InternedName, NamesInARunEachMeetTheirOwnKeptText) {
    const std::vector<std::string> run = {"Red", "Red", "Rex", "Re", "Red", "", "Red", "Reds", "Rex"};
    std::vector<const std::string*> kept;
    for (const std::string& text : run) {
        const InternedString name(text);
        EXPECT_EQ(name.Get(), text);
        kept.push_back(&name.Get());
    }
    for (std::size_t i = 0; i < run.size(); ++i) {
        for (std::size_t j = 0; j < run.size(); ++j) {
            EXPECT_EQ(kept[i] == kept[j], run[i] == run[j]) << run[i] << " / " << run[j];
        }
    }

    const wxString pose = wxString::FromUTF8("Horn up \u00e0 gauche");
    const InternedWxString here(pose);
    const wxString* there = nullptr;
    std::thread other([&] { there = &InternedWxString(wxString(pose.wc_str())).Get(); });
    other.join();
    EXPECT_EQ(there, &here.Get());
    EXPECT_NE(&InternedWxString(wxString::FromUTF8("Horn up \u00e0 droite")).Get(), &here.Get());
}
