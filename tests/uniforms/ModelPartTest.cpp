/*
 * Looks up a model part's animations by name and by file, and expects the first entry whose text
 * equals the request exactly, or null. Each table row runs against a newly built part, through the
 * mutable and the const overloads.
 */
#include "uniforms/ModelPart.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace {

// Entries 0 and 2 share a name and entries 1 and 3 share a file, so a search that gave the last
// match would return 2 or 3 instead of 0 or 1.
ModelPart SaberPart() {
    ModelPart part("Saber");
    for (const auto& [name, file] : {std::pair{"Set", "saberSet.xaf"}, std::pair{"Spin", "saberSpin.xaf"},
                                     std::pair{"Set", "saberSetAgain.xaf"}, std::pair{"", "saberSpin.xaf"}}) {
        AnimationEntry entry(name);
        entry._fileName = file;
        part._animations.push_back(entry);
    }
    return part;
}

struct LookupCase {
    const char* text;
    bool byFile;
    int expected;  // index into the part's animations, -1 for none
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << (c.byFile ? "file[" : "name[") << c.text << "]"; }

class ModelPartAnimationLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ModelPartAnimationLookup, GivesTheFirstExactMatch) {
    const LookupCase c = GetParam();
    ModelPart part = SaberPart();
    const ModelPart& constPart = part;
    AnimationEntry* found = c.byFile ? part.FindAnimationByFile(c.text) : part.FindAnimationByName(c.text);
    const AnimationEntry* constFound =
        c.byFile ? constPart.FindAnimationByFile(c.text) : constPart.FindAnimationByName(c.text);
    // Comparing addresses tells duplicates apart: a pointer to entry 2 fails where entry 0 is due,
    // though both are named Set.
    const AnimationEntry* expected = c.expected < 0 ? nullptr : &part._animations[c.expected];
    EXPECT_EQ(found, expected);
    EXPECT_EQ(constFound, expected);
}

// The empty text finds entry 3 by name but nothing by file, since no entry lacks a file name.
INSTANTIATE_TEST_SUITE_P(
    NamesAndFiles, ModelPartAnimationLookup,
    ::testing::Values(LookupCase{"Set", false, 0}, LookupCase{"Spin", false, 1}, LookupCase{"set", false, -1},
                      LookupCase{"Set ", false, -1}, LookupCase{"", false, 3}, LookupCase{"saberSet.xaf", false, -1},
                      LookupCase{"saberSpin.xaf", true, 1}, LookupCase{"saberSetAgain.xaf", true, 2},
                      LookupCase{"SaberSet.xaf", true, -1}, LookupCase{"Set", true, -1}, LookupCase{"", true, -1}));

TEST(ModelPartAnimationLookupEmpty, APartWithoutAnimationsFindsNothing) {
    ModelPart part("trumpet");
    EXPECT_EQ(part.FindAnimationByName("Set"), nullptr);
    EXPECT_EQ(part.FindAnimationByFile("saberSet.xaf"), nullptr);
}

}  // namespace
