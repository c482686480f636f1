/*
 * Tests window helpers on real wxWidgets objects: the letters of menu titles, text cut to a pixel
 * width, the requests made by update-UI handlers, and the selection in a text field. The menu and
 * width tests need no frame; the text tests measure with the same memory DC they hand to the
 * function, so their limits follow the font in use. The UpdateUi tests get a new frame each, which
 * owns the controls they create, and pass events directly to the handlers.
 */
#include "widgets/CdzTextCtrl.h"
#include "app/FrameUtilities.h"
#include "CaseNames.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

namespace {

// A title keeps the translator's letter while no Alt accelerator or earlier title holds it,
// else takes its first free letter, else none; Ctrl-Alt keys and escaped ampersands are left alone.
TEST(MenuMnemonics, NoTitleTakesAnAltAcceleratorOrAnotherTitlesLetter) {
    auto* bar = new wxMenuBar;
    auto* tools = new wxMenu;
    tools->Append(1, "Arc\tAlt-A");
    tools->Append(2, "Follow\tAlt-F");
    tools->Append(3, "Language\tCtrl-Alt-L");
    auto* sub = new wxMenu;
    // Accelerators inside submenus count as well: this Alt-S is what takes the S from the title
    // "&Save".
    sub->Append(4, "Save\tAlt-S");
    tools->AppendSubMenu(sub, "More");
    bar->Append(tools, "&File");
    bar->Append(new wxMenu, "Playb&ack");
    bar->Append(new wxMenu, "&Save");
    bar->Append(new wxMenu, "&Edit");
    bar->Append(new wxMenu, "E&dit && Go");
    bar->Append(new wxMenu, "&Fas");
    bar->Append(new wxMenu, "&Language");
    FreeMenuMnemonics(bar);
    // A, F and S are held by Alt keys. "&File" moves to I, "Playb&ack" to its first free letter P,
    // and "&Save" skips S and A to reach V. "&Edit" takes E, D is free for the next title, and
    // "&Fas" has no letter left. Ctrl-Alt-L does not hold L, so "&Language" keeps it.
    const char* expected[] = {"F&ile", "&Playback", "Sa&ve", "&Edit", "E&dit && Go", "Fas", "&Language"};
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) EXPECT_EQ(bar->GetMenuLabel(i), expected[i]) << i;
    // The bar was never attached to a frame, so the test still owns it; deleting it frees the
    // appended menus too.
    delete bar;
}

struct ChopCase {
    const char* text;
    int maxWidth;  // -1: exactly the text's width
    const char* expected;
};

class ChopText : public ::testing::TestWithParam<ChopCase> {};

TEST_P(ChopText, CutsToTheWidthWithAnEllipsis) {
    // A memory DC needs a bitmap selected into it before use; its 10 by 10 size does not limit the
    // text extents measured.
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    const ChopCase c = GetParam();
    const int width = c.maxWidth < 0 ? dc.GetTextExtent(c.text).GetWidth() : c.maxWidth;
    const wxString result = ChopTextToWidth(dc, c.text, width);
    EXPECT_EQ(result, c.expected);
    // An uncut text has no shortening to check, and a bare "..." comes back even when it is wider
    // than the limit, as with width 0.
    if (result != c.text && result != "...") {
        EXPECT_LE(dc.GetTextExtent(result).GetWidth(), width);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ChopText,
                         ::testing::Values(ChopCase{"Information", -1, "Information"},  // fits exactly
                                           ChopCase{"Information", 0, "..."},           // nothing fits
                                           ChopCase{"", 0, ""},                         // empty stays empty
                                           ChopCase{"Uniform Editor", 1000, "Uniform Editor"}),
                         [](const auto& info) {
                             // Test names must not be empty or hold a minus sign, so the empty
                             // text at 0 becomes "Empty_In0" and -1 is written "_AtItsWidth".
                             const std::string text = *info.param.text != 0 ? cdz::test::TestNameOf(info.param.text) : "Empty";
                             return text + (info.param.maxWidth < 0 ? std::string("_AtItsWidth") : "_In" + std::to_string(info.param.maxWidth));
                         });

TEST(ChopTextLong, KeepsTheLongestPrefixThatFits) {
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    const wxString text = "Performance Detail (Events)";
    const int width = dc.GetTextExtent("Performance D...").GetWidth();
    const wxString cut = ChopTextToWidth(dc, text, width);
    EXPECT_TRUE(cut.EndsWith("...")) << cut;
    EXPECT_TRUE(text.StartsWith(cut.Left(cut.length() - 3)));
    // At least 16 characters: the 13 of "Performance D" and three dots are known to fit, and a
    // longer prefix is accepted if it fits too.
    EXPECT_GE(cut.length(), wxString("Performance D...").length());
    EXPECT_LE(dc.GetTextExtent(cut).GetWidth(), width);
}

class UpdateUi : public ::testing::Test {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "Cadenzia"); }
    void TearDown() override {
        // Destroy only schedules a top-level window for deletion; the Yield gives the event loop a
        // turn to carry it out.
        frame->Destroy();
        wxTheApp->Yield();
    }
    wxFrame* frame = nullptr;
};

TEST_F(UpdateUi, EnableAsksOnlyForAChange) {
    auto* button = new wxBitmapButton(frame, 5007, wxBitmap(8, 8));
    button->Disable();
    wxUpdateUIEvent event(5007);
    event.SetEventObject(button);
    // This call has to come first on the shared event: once a request is set, the check for none
    // could not pass.
    EnableUpdateUI(event, false);
    EXPECT_FALSE(event.GetSetEnabled()) << "already disabled: no request";
    EnableUpdateUI(event, true);
    EXPECT_TRUE(event.GetSetEnabled());
    EXPECT_TRUE(event.GetEnabled());

    // A menu item's event has no window: the request is always made.
    wxUpdateUIEvent menuEvent(5008);
    EnableUpdateUI(menuEvent, true);
    EXPECT_TRUE(menuEvent.GetSetEnabled());
}

TEST_F(UpdateUi, CheckLeavesBitmapTogglesAlone) {
    auto* toggle = new wxBitmapToggleButton(frame, 702, wxBitmap(8, 8));
    wxUpdateUIEvent event(702);
    event.SetEventObject(toggle);
    // The toggle starts off and on is asked for, so the missing request is due to the kind of
    // control, not to an unchanged state.
    CheckUpdateUI(event, true);
    EXPECT_FALSE(event.GetSetChecked());
    wxUpdateUIEvent menuEvent(702);
    CheckUpdateUI(menuEvent, true);
    EXPECT_TRUE(menuEvent.GetSetChecked());
    EXPECT_TRUE(menuEvent.GetChecked());
}

// The first click into the field selects its whole text; a click in the focused field is the toolkit's.
TEST_F(UpdateUi, TextFieldSelectsAllOnItsFirstClickAndOnFocus) {
    auto* field = new CdzTextCtrl(frame, wxID_ANY, "160");
    auto* other = new CdzTextCtrl(frame, wxID_ANY, "", wxPoint(0, 40));
    frame->Show();
    wxTheApp->Yield();
    // Focus goes to the other field so that the click below counts as a first click.
    other->SetFocus();
    field->SetSelection(1, 1);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(click);
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);

    // Collapses the selection to a caret, so only the focus event can bring back the full range of
    // 0 to 3, the length of "160".
    field->SetSelection(2, 2);
    wxFocusEvent focus(wxEVT_SET_FOCUS);
    focus.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(focus);
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
}

}  // namespace
