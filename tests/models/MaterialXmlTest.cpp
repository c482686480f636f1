/*
 * Checks how a Drum turns its material XML into a CalCoreMaterial and back into text. The reading
 * tests parse a string with Document and hand the tree to the drum together with a fresh material,
 * which is then inspected. The writing tests take the longer way through SavedMaterial: the XML is
 * zipped in memory, the drum loads that archive, and the document it builds is returned as text.
 * Colours are compared through Of, as arrays of four numbers.
 */
#include "models/Drum.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Bytes = std::array<int, 4>;

Bytes Of(const CalCoreMaterial::Color& c) { return {c.red, c.green, c.blue, c.alpha}; }

// The result of Load is not looked at: text that does not parse still comes back as a document,
// which is how the NotXml case reaches the drum.
wxXmlDocument Document(const std::string& text) {
    wxLogNull quiet;
    wxMemoryInputStream in(text.data(), text.size());
    wxXmlDocument document;
    document.Load(in, "UTF-8");
    return document;
}

// The material document a drum writes once it has read its archive holding xrf as Drum.xrf.
std::string SavedMaterial(Drum& drum, const std::string& xrf) {
    wxMemoryOutputStream zipped;
    {
        wxZipOutputStream zip(zipped);
        zip.PutNextEntry("Drum.xrf");
        zip.Write(xrf.data(), xrf.size());
        // Close writes the zip's central directory; without it the bytes copied below would not be
        // a complete archive.
        zip.Close();
    }
    std::string bytes(zipped.GetLength(), '\0');
    zipped.CopyTo(bytes.data(), bytes.size());
    // The stream reads straight from bytes, so that string has to outlive the LoadDrum call.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // A failed load returns a marker text instead of asserting here, so the caller's search fails
    // and prints the marker as the reason.
    if (!drum.LoadDrum(in, false)) {
        return "(not read)";
    }
    wxStringOutputStream text;
    drum.GetXmlDocumentMaterial().Save(text, 2);
    return text.GetString().utf8_string();
}

// The name becomes the suffix of the test's name, so it may hold letters and digits but no spaces.
struct ColourCase {
    const char* name;
    const char* text;
    Bytes expected;
};

class ColourStrings : public ::testing::TestWithParam<ColourCase> {};

// Leading digits count, each number keeps its low byte; a missing or empty token gives 0.
TEST_P(ColourStrings, GiveTheFourBytes) {
    wxLogNull quiet;
    Drum drum("Snare");
    CalCoreMaterialPtr material = new CalCoreMaterial;
    drum.ParseColourString(GetParam().text, "DIFFUSE", material);
    EXPECT_EQ(Of(material->getDiffuseColor()), GetParam().expected);
}

// In Wrapped, 300 is 256 + 44 and gives 44, -1 gives 255, and 12abc stops at 12. In TwoSpaces the
// gap counts as an empty token, so 1, 0, 2, 3 fill the four channels. HugeNumber does not follow
// the low byte rule: 99999999999 is one less than a multiple of 256 and would give 255, but 0 is
// expected.
INSTANTIATE_TEST_SUITE_P(MaterialXml, ColourStrings,
                         ::testing::Values(ColourCase{"Plain", "10 20 30 40", {10, 20, 30, 40}},
                                           ColourCase{"Wrapped", "300 -1 12abc 7", {44, 255, 12, 7}},
                                           ColourCase{"ThreeNumbers", "1 2 3", {1, 2, 3, 0}},
                                           ColourCase{"TwoSpaces", "1  2 3", {1, 0, 2, 3}},
                                           ColourCase{"Empty", "", {0, 0, 0, 0}},
                                           ColourCase{"HugeNumber", "99999999999 5 5 5", {0, 5, 5, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An unknown label changes nothing.
TEST(MaterialXml, AnUnknownLabelChangesNothing) {
    wxLogNull quiet;
    Drum drum("Snare");
    CalCoreMaterialPtr material = new CalCoreMaterial;
    // Taken from the new material itself, so the test does not depend on which colour a material
    // starts with.
    const Bytes before = Of(material->getAmbientColor());
    drum.ParseColourString("1 2 3 4", "EMISSIVE", material);
    EXPECT_EQ(Of(material->getAmbientColor()), before);
}

// The maps member is the count after reading, with the alpha map a tenor gains included; map0 is
// compared when that count is above 0, so cases without maps leave it empty.
struct MapCase {
    const char* name;
    const char* type;
    const char* document;
    bool read;
    int maps;
    const char* map0;
};

class MaterialMaps : public ::testing::TestWithParam<MapCase> {};

// The root, the map count (a tenor always has its alpha map) and wrapped elements.
TEST_P(MaterialMaps, AreReadAsTheDocumentSays) {
    wxLogNull quiet;
    const MapCase& c = GetParam();
    Drum drum(c.type);
    CalCoreMaterialPtr material = new CalCoreMaterial;
    EXPECT_EQ(drum.ParseXmlDocumentMaterial(Document(c.document), material), c.read);
    // Ends the test on a wrong count, because the file names below make sense just for maps that
    // exist.
    ASSERT_EQ(material->getMapCount(), c.maps);
    if (c.maps > 0) {
        EXPECT_EQ(material->getMapFilename(0), c.map0);
    }
    if (c.maps > 1) {
        EXPECT_EQ(material->getMapFilename(1), "TDrumAlpha.tga");
    }
}

// NUMMAPS decides how many maps are made: when it is absent or -3 the MAP element adds none, yet
// the read succeeds. A wrong root or broken text makes the read fail and leaves the material
// without maps.
INSTANTIATE_TEST_SUITE_P(
    MaterialXml, MaterialMaps,
    ::testing::Values(
        MapCase{"OneMap", "Snare", "<MATERIAL VERSION=\"1000\" NUMMAPS=\"1\"><MAP>Texture.png</MAP></MATERIAL>", true, 1,
                "Texture.png"},
        MapCase{"TenorAddsItsAlpha", "Tenor", "<MATERIAL NUMMAPS=\"1\"><MAP>Texture.png</MAP></MATERIAL>", true, 2,
                "Texture.png"},
        MapCase{"NoMapCount", "Snare", "<MATERIAL><MAP>Texture.png</MAP></MATERIAL>", true, 0, ""},
        MapCase{"NegativeMapCount", "Bass", "<MATERIAL NUMMAPS=\"-3\"><MAP>Texture.png</MAP></MATERIAL>", true, 0, ""},
        MapCase{"Wrapped", "Snare", "<MATERIAL NUMMAPS=\"1\"><GROUP><MAP>Inner.png</MAP></GROUP></MATERIAL>", true, 1,
                "Inner.png"},
        MapCase{"OtherRoot", "Snare", "<XRF NUMMAPS=\"1\"><MAP>Texture.png</MAP></XRF>", false, 0, ""},
        MapCase{"NotXml", "Snare", "<MATERIAL", false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Elements wrapped in another element are read as if they stood under the root,
// and what a drum writes reads back to the same colours, shininess and map.
TEST(MaterialXml, AWrittenDocumentReadsBackTheSame) {
    wxLogNull quiet;
    Drum drum("Snare");
    CalCoreMaterialPtr material = new CalCoreMaterial;
    ASSERT_TRUE(drum.ParseXmlDocumentMaterial(
        Document("<MATERIAL NUMMAPS=\"1\"><W><AMBIENT>1 2 3 4</AMBIENT><DIFFUSE>5 6 7 8</DIFFUSE></W>"
                 "<SPECULAR>9 10 11 12</SPECULAR><SHININESS>12.5</SHININESS><MAP>Texture.png</MAP></MATERIAL>"),
        material));
    EXPECT_EQ(Of(material->getAmbientColor()), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Of(material->getDiffuseColor()), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(Of(material->getSpecularColor()), (Bytes{9, 10, 11, 12}));
    EXPECT_FLOAT_EQ(material->getShininess(), 12.5f);

    // A drum holding that material (read from its archive) writes it back the same.
    const std::string xrf =
        "<MATERIAL NUMMAPS=\"1\"><AMBIENT>1 2 3 4</AMBIENT><DIFFUSE>5 6 7 8</DIFFUSE>"
        "<SPECULAR>9 10 11 12</SPECULAR><SHININESS>0.333333</SHININESS><MAP>Texture.png</MAP></MATERIAL>";
    Drum written("Snare");
    // The input has no VERSION, so finding one in the saved text shows that the drum writes it
    // itself. The two spaces before SHININESS are the indent passed to Save.
    const std::string saved = SavedMaterial(written, xrf);
    EXPECT_NE(saved.find("<MATERIAL VERSION=\"1000\" NUMMAPS=\"1\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find("  <SHININESS>0.333333</SHININESS>"), std::string::npos) << saved;
    // A second, empty material takes the values read back, so they can come from nowhere but the
    // saved text.
    CalCoreMaterialPtr again = new CalCoreMaterial;
    ASSERT_TRUE(written.ParseXmlDocumentMaterial(Document(saved), again));
    EXPECT_EQ(Of(again->getAmbientColor()), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Of(again->getDiffuseColor()), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(Of(again->getSpecularColor()), (Bytes{9, 10, 11, 12}));
    EXPECT_FLOAT_EQ(again->getShininess(), 0.333333f);
    ASSERT_EQ(again->getMapCount(), 1);
    EXPECT_EQ(again->getMapFilename(0), "Texture.png");
}

// A material without SHININESS saved whatever its unset member held (values such as -102284).
TEST(MaterialXml, AMaterialWithoutShininessSavesTheDefault) {
    wxLogNull quiet;
    // Blocks of a material's size, filled and freed: a new material is most likely made in one.
    std::array<void*, 16> used{};
    for (void*& block : used) {
        block = std::malloc(sizeof(CalCoreMaterial));
        // Four bytes of 0xC3 read as a float give about -391.53, so a shininess left unset in such
        // a block would show up in the saved text.
        std::memset(block, 0xC3, sizeof(CalCoreMaterial));
    }
    // Freed in a second loop: freeing each block at once could make malloc hand out the same one
    // sixteen times.
    for (void* block : used) {
        std::free(block);
    }
    Drum drum("Bass");
    const std::string saved =
        SavedMaterial(drum, "<MATERIAL NUMMAPS=\"1\"><AMBIENT>1 2 3 4</AMBIENT><MAP>Texture.png</MAP></MATERIAL>");
    EXPECT_NE(saved.find("<SHININESS>0.000000</SHININESS>"), std::string::npos) << saved;
}

}  // namespace
