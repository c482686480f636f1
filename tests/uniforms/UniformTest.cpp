/*
 * Checks how a uniform keeps a record per region beside its texts and accessories, and how a
 * material document fills such a record. The lookup tests fix which calls add a record and which
 * leave the map alone. Material documents are parsed into a separate region, whose texture file is
 * placed below the uniform's path and directory, so both are set before parsing.
 */
#include "uniforms/Uniform.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <wx/sstream.h>

#include <ostream>

TEST(Uniform, LookupsWithoutRecordLeaveTheMapAlone) {
    Uniform uniform;
    // These lookups have to come before the calls further down, which add records and would hide a
    // lookup that did the same.
    EXPECT_EQ(uniform.GetRegionMaterialId(5), -1);
    EXPECT_FALSE(uniform.HasMaterial(5));
    EXPECT_TRUE(uniform.GetRegions().empty());
    // These two make an empty record, which counts as default.
    EXPECT_TRUE(uniform.IsDefaultMaterial(5));
    EXPECT_EQ(uniform.GetRegion(7).GetMaterialId(), -1);
    // Region 5 comes from IsDefaultMaterial and region 7 from GetRegion.
    EXPECT_EQ(uniform.GetRegions().size(), 2u);
}

TEST(Uniform, MaterialIsDefaultOnlyWhileTheLoadedOneIsCurrent) {
    Uniform uniform;
    uniform.SetRegionMaterial(4001, "LegLeft_material.xrf", 3, true);
    EXPECT_TRUE(uniform.HasMaterial(4001));
    EXPECT_TRUE(uniform.IsDefaultMaterial(4001));
    // With the flag false the current material changes and the loaded one stays: 9 now stands
    // against 3, so the region is no longer default, yet its default name is kept.
    uniform.SetRegionMaterial(4001, "Other.xrf", 9, false);
    EXPECT_FALSE(uniform.IsDefaultMaterial(4001));
    EXPECT_EQ(uniform.GetRegion(4001).GetDefaultMaterialName(), "LegLeft_material.xrf");
    // Putting the loaded name and id back is enough to be default again, even with the flag false.
    uniform.SetRegionMaterial(4001, "LegLeft_material.xrf", 3, false);
    EXPECT_TRUE(uniform.IsDefaultMaterial(4001));
    // A profile's material id 0 counts as a material.
    uniform.SetRegionMaterial(2, "Hands_material.xrf", 0, true);
    EXPECT_TRUE(uniform.HasMaterial(2));
}

TEST(Uniform, FindRegionByMaterialNameGivesTheSmallestId) {
    Uniform uniform;
    uniform.SetRegionMaterial(4000, "Same.xrf", 1, true);
    uniform.SetRegionMaterial(8, "Same.xrf", 2, true);
    uniform.SetRegionMaterial(3, "Head.xrf", 3, true);
    // Region 8 wins over 4000 although it was added later: the id decides, not the order of
    // adding.
    EXPECT_EQ(uniform.FindRegionByMaterialName("Same.xrf"), 8);
    // The comparison minds upper and lower case, and -1 means not found.
    EXPECT_EQ(uniform.FindRegionByMaterialName("same.xrf"), -1);
}

TEST(Uniform, CopyFromReplacesEverythingCopyTextsOnlyTheTexts) {
    Uniform source;
    source.SetName("Blue");
    source.SetCreator("Ann");
    source.SetDirectory("Blue/");
    source.SetPath("/u/Male/");
    source.SetFileName("Blue.uni");
    source.SetLogo("Crest.png");
    source.SetPreview("Preview.jpg");
    source.SetEditable(false);
    source.SetId(4);
    source.AddAccessory("Shako_mesh.xmf");
    source.SetRegionMaterial(5, "ShirtFront_material.xrf", 2, true);

    Uniform target;
    target.SetId(9);
    target.AddAccessory("Busby_mesh.xmf");
    target.SetRegionMaterial(1, "ArmRight_material.xrf", 1, true);
    target.SetRegionMaterial(5, "x.xrf", 7, true);
    target.CopyTexts(source);
    EXPECT_EQ(target.GetName(), "Blue");
    EXPECT_EQ(target.GetFileName().GetFullPath(), wxFileName("/u/Male/", "Blue.uni").GetFullPath());
    EXPECT_EQ(target.GetLogo(), "Crest.png");
    EXPECT_EQ(target.GetPreview(), "Preview.jpg");
    // From here on the values are the target's own; the source has id 4, is not editable and holds
    // one region.
    EXPECT_EQ(target.GetId(), 9);
    EXPECT_TRUE(target.IsEditable());
    EXPECT_EQ(target.GetAccessories(), std::vector<wxString>{"Busby_mesh.xmf"});
    EXPECT_EQ(target.GetRegions().size(), 2u);

    target.CopyFrom(source);
    EXPECT_EQ(target.GetId(), 4);
    EXPECT_FALSE(target.IsEditable());
    EXPECT_EQ(target.GetAccessories(), source.GetAccessories());
    // Region 1 is gone and region 5 has lost x.xrf: the records are replaced, not merged.
    ASSERT_EQ(target.GetRegions().size(), 1u);
    EXPECT_EQ(target.GetRegion(5).GetMaterialName(), "ShirtFront_material.xrf");
}

// A document and the file names expected from it; an empty name means that the file is not set.
struct MapCase {
    const char* name;
    const char* document;
    const char* texture;
    const char* shape;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class MaterialMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(MaterialMaps, FirstMapIsTheTextureSecondTheShape) {
    const MapCase c = GetParam();
    Uniform uniform;
    uniform.SetPath("/u/Male/");
    uniform.SetDirectory("Blue/");
    wxStringInputStream in(c.document);
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(in));
    UniformRegion region;
    // The result tells whether the document is a material, not whether it gave maps: NUMMAPS 0
    // still returns true.
    const bool material = std::string(c.document).find("<MATERIAL") != std::string::npos;
    EXPECT_EQ(uniform.ParseXmlDocumentMaterial(document, region), material);
    auto name = [](const wxFileName& file) { return file.IsOk() ? file.GetFullName() : wxString(); };
    EXPECT_EQ(name(region.GetTextureFile()), c.texture);
    EXPECT_EQ(name(region.GetShapeFile()), c.shape);
    if (!region.GetTextureFile().GetFullName().empty()) {
        EXPECT_EQ(region.GetTextureFile().GetPath(), wxFileName::DirName("/u/Male/Blue/").GetPath());
    }
}

// NUMMAPS decides how the elements are used: with 1 and two elements, B.png ends as the texture
// and no shape is set. A count above the elements present keeps those found. The case names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Documents, MaterialMaps,
    ::testing::Values(
        MapCase{"TwoMaps", "<MATERIAL VERSION=\"1000\" NUMMAPS=\"2\"><SHININESS>0</SHININESS><MAP>Head.png</MAP>"
                "<MAP>HeadAlpha.png</MAP></MATERIAL>",
                "Head.png", "HeadAlpha.png"},
        MapCase{"OneMapTwoElements", "<MATERIAL NUMMAPS=\"1\"><MAP>A.png</MAP><MAP>B.png</MAP></MATERIAL>", "B.png", ""},
        MapCase{"NoMaps", "<MATERIAL NUMMAPS=\"0\"><MAP>A.png</MAP></MATERIAL>", "", ""},
        MapCase{"NumMapsNotANumber", "<MATERIAL NUMMAPS=\"two\"><MAP>A.png</MAP></MATERIAL>", "", ""},
        MapCase{"FewerMapsThanSaid", "<MATERIAL NUMMAPS=\"2\"><MAP>A.png</MAP></MATERIAL>", "A.png", ""},
        MapCase{"NotAMaterial", "<SOMETHING NUMMAPS=\"1\"><MAP>A.png</MAP></SOMETHING>", "", ""}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });
