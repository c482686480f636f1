// A font's native description is understood only while the toolkit runs, so
// the font round trip runs here, under the display, rather than with the model.
#include "foundation/wxStringBoostSerialization.h"

#include "ArchiveRoundTrip.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <wx/font.h>

using cdz::test::ArchiveOf;
using cdz::test::FromArchive;

TEST(FontArchive, SameSystemRoundTripRestoresTheDescription) {
    wxFont font(wxFontInfo(17).FaceName("DejaVu Sans").Bold());
    const std::string archive = ArchiveOf(font);
    cdz::test::LogCapture log;
    wxFont loaded = FromArchive<wxFont>(archive);
    EXPECT_EQ(loaded.GetNativeFontInfoDesc(), font.GetNativeFontInfoDesc());
    EXPECT_EQ(loaded.GetPointSize(), 17);
    EXPECT_TRUE(log.Contains("loading wxFont - setting font info was okay."));
    EXPECT_EQ(log.Count(wxLOG_Warning), 0);
}
