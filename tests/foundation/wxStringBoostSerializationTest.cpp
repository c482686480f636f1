/*
 * Covers how texts and fonts pass through the text archive. Texts are stored as UTF-8 with their
 * length in bytes, while bytes that are not UTF-8 are read as Windows-1252. Fonts are stored as a
 * description: one in the toolkit's form is restored whole, and any other gives up only a point
 * size, taken from its second semicolon field, with 22 when that yields nothing usable. The
 * fallback font is shared state, so the test that sets it also clears it.
 */
#include "foundation/wxStringBoostSerialization.h"

#include "ArchiveRoundTrip.h"
#include "LogCapture.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>
#include <wx/settings.h>

#include <sstream>
#include <utility>
#include <vector>

using cdz::test::ArchiveOf;
using cdz::test::FromArchive;

TEST(TextArchive, TextsRoundTripAsUtf8WhateverTheLocale) {
    const std::vector<wxString> texts = {wxString(), "Plain ASCII", wxString::FromUTF8("Café Ensemble"),
                                         wxString::FromUTF8("深圳市鼓号乐团"), wxString::FromUTF8("a\nb ünd ß")};
    for (const wxString& text : texts) {
        const std::string archive = ArchiveOf(text);
        EXPECT_EQ(FromArchive<wxString>(archive), text);
        // Writing the text read back must give the same bytes, so opening and saving does not
        // alter a record.
        EXPECT_EQ(ArchiveOf(FromArchive<wxString>(archive)), archive);
    }
    // The stored bytes are UTF-8: "Café" is 5 bytes long.
    EXPECT_NE(ArchiveOf(wxString::FromUTF8("Café")).find(" 5 Caf\xC3\xA9"), std::string::npos);
}

TEST(TextArchive, Windows1252BytesReadAsTheirCharacters) {
    // A string record "Café" written on Windows in its code page: 4 bytes, é = 0xE9.
    const std::string header = ArchiveOf(wxString("x"));
    // A real archive of "x" supplies the header; its last record, length 1 and the text, is cut
    // off and replaced by a hand-made one.
    std::string windows = header.substr(0, header.rfind(" 1 x")) + " 4 Caf\xE9";
    EXPECT_EQ(FromArchive<wxString>(windows), wxString::FromUTF8("Café"));
    // The bytes 0x80, 0x93 and 0x94 are control codes in Latin-1, so this tells the two code pages
    // apart.
    EXPECT_EQ(cdz::archive::FromArchiveText("\x93quoted\x94 \x80"), wxString(L"\u201Cquoted\u201D \u20AC"));
}

TEST(TextArchive, VectorOfTextsRoundTrips) {
    const std::vector<wxString> drills = {"/home/a/One.3dz", wxString::FromUTF8("/home/a/Über.3dz"), ""};
    EXPECT_EQ(FromArchive<std::vector<wxString>>(ArchiveOf(drills)), drills);
}

struct FontSizeCase {
    const char* description;
    int expectedSize;
    // Whether a warning about the size itself is expected on top of the general one about the
    // failed font.
    bool warnsConversion;
};

// GoogleTest finds this overload by argument type; without it a failing case would be shown as raw
// bytes.
void PrintTo(const FontSizeCase& c, std::ostream* os) { *os << '"' << c.description << '"'; }

class FontDescriptionFallback : public ::testing::TestWithParam<FontSizeCase> {};

TEST_P(FontDescriptionFallback, SetsThePointSizeFromTheSecondField) {
    const FontSizeCase c = GetParam();
    // Starts at 14, a size none of the cases expect, so an untouched font cannot pass.
    wxFont font(wxFontInfo(14).FaceName("DejaVu Sans"));
    cdz::test::LogCapture log;
    SetStringFontData(wxString::FromUTF8(c.description), &font);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), c.expectedSize);
    EXPECT_TRUE(log.Contains("Loading Font failed! Possible incompatability with another OS."));
    EXPECT_EQ(log.Contains("could not convert size to long"), c.warnsConversion);
}

// The sign is dropped, so -16 gives 16. A fraction is cut and warned about: 9.75 gives 9. Text
// that does not start with a number gives 22 with a warning, while 0 and -0 are valid numbers but
// no usable size, so they give 22 silently.
INSTANTIATE_TEST_SUITE_P(WindowsAndBrokenDescriptions, FontDescriptionFallback,
                         ::testing::Values(FontSizeCase{"1;12;-16;0;0;0;400;0;0;0;0;3;2;1;34;Arial", 12, false},
                                           FontSizeCase{"0;-16;0;0;0;400;0;0;0;0;3;2;1;34;Arial", 16, false},
                                           FontSizeCase{"1;9.75;-13;0;0;0;400;0;0;0;0;3;2;1;34;Tahoma", 9, true},
                                           FontSizeCase{"1;x12;-16;0;0;0;400;Arial", 22, true},
                                           FontSizeCase{"", 22, true}, FontSizeCase{"1;0;-16;Arial", 22, false},
                                           FontSizeCase{"1;-0;-16;Arial", 22, false}));

TEST(FontArchive, DescriptionWithoutSeparatorGivesSize22) {
    wxFont font(wxFontInfo(14));
    // This function looks only at semicolon fields, so the 12 is not found; SetStringFontData is
    // the one that understands the toolkit's form.
    ParseStringFontData("Sans 12", &font);
    EXPECT_EQ(font.GetPointSize(), 22);
}

TEST(FontArchive, FontWithoutDataGetsTheDefaultFontAtTheParsedSize) {
    wxFont font;
    ParseStringFontData("1;12;-16;Arial", &font);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 12);
}

// The window side hands over the system's interface font; the model asks no toolkit for it.
TEST(FontArchive, FontWithoutDataGetsTheFontTheWindowSideHandsOver) {
    // The handed font supplies the face only; its size 9 gives way to the parsed 15.
    SetFallbackFont(wxFont(wxFontInfo(9).FaceName("DejaVu Serif")));
    wxFont handed;
    ParseStringFontData("1;15;-16;Arial", &handed);
    // An invalid font clears the fallback, after which the face is "Sans" again. Left set, it
    // would leak into later tests.
    SetFallbackFont(wxFont());
    EXPECT_EQ(handed.GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(handed.GetPointSize(), 15);
    wxFont plain;
    ParseStringFontData("1;15;-16;Arial", &plain);
    EXPECT_EQ(plain.GetFaceName(), "Sans");
}

// A drill saved on this system names its fonts as the toolkit writes them. The model reads
// drills with no toolkit running (as here): the font comes back whole, and is written back the
// same, whether or not the face is installed.
TEST(FontArchive, ToolkitDescriptionsReadWithoutTheToolkitAndWriteBackTheSame) {
    // The cases cover weight, both slanted styles, a face that is not installed and a fractional
    // size, which must not be rounded to 7 or 8.
    const std::pair<wxFont, const char*> cases[] = {
        {wxFont(wxFontInfo(9).FaceName("DejaVu Sans").Bold()), "DejaVu Sans Bold 9"},
        {wxFont(wxFontInfo(10).FaceName("Sans")), "Sans 10"},
        {wxFont(wxFontInfo(12).FaceName("Nonexistent Face").Italic()), "Nonexistent Face Italic 12"},
        {wxFont(wxFontInfo(7.5).FaceName("Serif").Slant()), "Serif Oblique 7.5"},
    };
    for (const auto& [made, description] : cases) {
        const std::string stored = ArchiveOf(made);
        ASSERT_NE(stored.find(description), std::string::npos) << stored;
        const wxFont read = FromArchive<wxFont>(stored);
        ASSERT_TRUE(read.IsOk()) << description;
        EXPECT_EQ(read.GetNativeFontInfoDesc(), description);
        EXPECT_EQ(ArchiveOf(read), stored) << description;
    }
    wxFont bold;
    SetStringFontData("DejaVu Sans Bold 9", &bold);
    EXPECT_EQ(bold.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(bold.GetPointSize(), 9);
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
    // Without a size the description is not taken: the default font at the fallback's size.
    wxFont sizeless;
    SetStringFontData("Sans", &sizeless);
    ASSERT_TRUE(sizeless.IsOk());
    EXPECT_EQ(sizeless.GetPointSize(), 22);
}

TEST(TextArchive, TextCutShortIsAnArchiveError) {
    const std::string whole = ArchiveOf(wxString("abcdefghij"));
    // The record still announces 10 characters but only "abc" follows, so reading must fail rather
    // than return a shorter text.
    EXPECT_THROW(FromArchive<wxString>(whole.substr(0, whole.find("abc") + 3)), boost::archive::archive_exception);
}

TEST(TextArchive, MultiLineTextTravelsOnOneLine) {
    const wxString notes = wxString::FromUTF8("Bühne\nzwei\n");
    const std::string stored = cdz::archive::ToArchiveLineText(notes);
    // Each line break is stored as the byte 0x0F, which keeps the text on one line and is turned
    // back on reading.
    EXPECT_EQ(stored, "B\xC3\xBChne\x0Fzwei\x0F");
    EXPECT_EQ(cdz::archive::FromArchiveLineText(stored), notes);
    EXPECT_EQ(cdz::archive::FromArchiveLineText("Caf\xE9\x0F"), wxString::FromUTF8("Café\n"));
    // The explicit length keeps the two zero bytes in the string; built from the literal alone it
    // would end after "ab".
    EXPECT_THROW(cdz::archive::FromArchiveLineText(std::string("ab\0\0", 4)), boost::archive::archive_exception);
}
