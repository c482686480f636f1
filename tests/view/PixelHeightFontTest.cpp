// Fonts sized to a pixel height are the toolkit's own answers, found with fewer
// measurements and kept for the run.
#include "view/PixelHeightFont.h"

#include <gtest/gtest.h>
#include <wx/settings.h>

namespace {

// The toolkit's way: search the point sizes by measuring text at each.
wxFont PixelHeightFontToolkitWay(const wxFont& font, int pixels) {
    wxFont sized(font);
    sized.SetPixelSize(wxSize(0, pixels));
    return sized;
}

TEST(PixelHeightFont, EveryFontAndHeightGetsTheToolkitsSize) {
    const wxFont fonts[] = {
        wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
        wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()),
        wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS).Bold().Italic()),
        wxFont(wxFontInfo(40).Family(wxFONTFAMILY_ROMAN)),
        wxFont(wxFontInfo(3).Family(wxFONTFAMILY_SWISS).Underlined()),
        wxFont(wxFontInfo(9).FaceName("DejaVu Sans Mono")),
    };
    // The heights the program asks for, and the ends of the range.
    const int heights[] = {1, 5, 8, 10, 11, 12, 15, 16, 20, 24, 28, 45, 80, 110};
    for (const wxFont& font : fonts) {
        for (int pixels : heights) {
            SCOPED_TRACE(font.GetNativeFontInfoDesc() + wxString::Format(" at %d px", pixels));
            const wxFont expected = PixelHeightFontToolkitWay(font, pixels);
            const wxFont sized = cdz::view::AtPixelHeight(font, pixels);
            EXPECT_EQ(sized.GetNativeFontInfoDesc(), expected.GetNativeFontInfoDesc());
            EXPECT_EQ(sized.GetUnderlined(), expected.GetUnderlined());
            // Asked again, the kept answer.
            EXPECT_TRUE(cdz::view::AtPixelHeight(font, pixels).IsSameAs(sized));
        }
    }
}

TEST(PixelHeightFont, MadeAsTheToolkitsPixelConstructorMakesIt) {
    struct Case {
        int pixels;
        wxFontFamily family;
        wxFontStyle style;
        wxFontWeight weight;
        bool underlined;
    };
    const Case cases[] = {
        {10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false},
        {11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true},
        {20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false},
        {24, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false},
        {12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        const wxFont expected(wxSize(0, c.pixels), c.family, c.style, c.weight, c.underlined);
        const wxFont made = cdz::view::PixelHeightFont(c.pixels, c.family, c.style, c.weight, c.underlined);
        EXPECT_EQ(made.GetNativeFontInfoDesc(), expected.GetNativeFontInfoDesc());
        EXPECT_EQ(made.GetUnderlined(), expected.GetUnderlined());
    }
    // The pixel form of the font description.
    const wxFont described(wxFontInfo(wxSize(0, 28)).Family(wxFONTFAMILY_SWISS).Bold());
    EXPECT_EQ(cdz::view::AtPixelHeight(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()), 28).GetNativeFontInfoDesc(),
              described.GetNativeFontInfoDesc());
}

}  // namespace
