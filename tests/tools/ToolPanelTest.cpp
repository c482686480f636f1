// The tool and panel bases without the frame: a panel of three sections in a frame
// of its own, scrolled, collapsed and painted; tools without and with a panel.
#include "widgets/ToolPanel.h"

#include "view/Tool.h"
#include "tools/ToolForm.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinButton.h"
#include "widgets/wxSkinSlider.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <memory>

namespace {

// Supplies only the panel; _panel is the pointer that GetPanel() and ClosePanel() of the base work
// with.
class PanelTool : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};

class ToolPanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(0, 0), wxSize(155, 300));
        frame->Show();
    }
    void TearDown() override {
        // Destroying the frame takes its child windows along, so no test deletes the panels it
        // makes.
        frame->Destroy();
        wxTheApp->Yield();
    }
    // Three sections of blocks of the given heights, laid out at a client height of 300.
    ToolPanel* MakePanel(int block0, int block1, int block2) {
        auto* panel = new ToolPanel(frame, true);
        const int blocks[] = {block0, block1, block2};
        panel->CreateSection0("Zero");
        panel->CreateSection1("One");
        panel->CreateSection2("Two");
        for (int i = 0; i < 3; ++i) {
            auto* block = new wxWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(142, blocks[i]));
            // With proportion 0 the sizer keeps this minimum height, and wxEXPAND stretches the
            // width alone. The pixel sums in the tests rely on that.
            block->SetMinSize(wxSize(142, blocks[i]));
            panel->GetSectionSizer(i)->Add(block, 0, wxEXPAND);
            blockWindows[i] = block;
        }
        panel->CreateSection1("ignored: the section exists");
        panel->SetSize(155, 300);
        // The tests read positions and scroll right after this call, without a Layout() of their
        // own.
        panel->AddSectionsToSizer();
        return panel;
    }
    void ClickHeader(ToolPanel* panel, int section) {
        // A header's window id is its section number, so the event carries the same id as a real
        // click. Each call flips the section between open and collapsed.
        wxCommandEvent click(wxEVT_BUTTON, section);
        click.SetEventObject(panel->GetSectionHeader(section));
        panel->GetSectionHeader(section)->ProcessWindowEvent(click);
    }

    wxFrame* frame = nullptr;
    wxWindow* blockWindows[3] = {};
};

TEST_F(ToolPanelFixture, SectionsStackHeaderThenControlsInOrder) {
    ToolPanel* panel = MakePanel(100, 100, 100);
    EXPECT_EQ(panel->GetSectionHeader(0)->GetLabel(), "Zero");
    EXPECT_EQ(panel->GetSectionHeader(1)->GetLabel(), "One") << "a second create changes nothing";
    EXPECT_EQ(panel->GetSectionHeader(3), nullptr);
    EXPECT_EQ(panel->GetSectionHeader(2)->GetId(), 2);
    // With a header of 18 pixels, header 0 is at 0, its block at 18 and header 1 at 118.
    EXPECT_EQ(panel->GetSectionHeader(0)->GetPosition().y, 0);
    EXPECT_EQ(blockWindows[0]->GetPosition().y, ToolPanel::kHeaderHeight);
    EXPECT_EQ(panel->GetSectionHeader(1)->GetPosition().y, ToolPanel::kHeaderHeight + 100);
    EXPECT_EQ(panel->GetSlider()->GetPosition(), wxPoint(ToolPanel::kContentWidth, 0));
    EXPECT_EQ(panel->GetSlider()->GetSize(), wxSize(ToolPanel::kSliderWidth, 300));
}

// Offsets are zero at the top and negative further down; the slider value is the scrolled share of
// the range in percent.
struct ScrollCase {
    const char* name;
    int block;      // height of each of the three sections' contents
    int first;      // a first scroll
    int delta;      // then this one
    int offset;     // the offset afterwards
    int slider;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScrollCase.
void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class PanelScrolling : public ToolPanelFixture, public ::testing::WithParamInterface<ScrollCase> {};

// Contents of 3 x (18 + 100) = 354 pixels in 300: at most 54 to scroll.
TEST_P(PanelScrolling, StopsAtTheEndsOfTheContents) {
    const ScrollCase c = GetParam();
    ToolPanel* panel = MakePanel(c.block, c.block, c.block);
    panel->ScrollBy(c.first);
    panel->ScrollBy(c.delta);
    EXPECT_EQ(panel->GetScrollOffset(), c.offset);
    EXPECT_EQ(panel->GetSlider()->GetValue(), c.slider);
    EXPECT_EQ(panel->GetSlider()->GetPosition(), wxPoint(ToolPanel::kContentWidth, 0)) << "the slider stays put";
}

// Blocks of 20 make 3 x 38 = 114 pixels, which fit in 300, so the range is empty and the slider
// stays at 0. With blocks of 100, -27 is half of the 54 and gives 50, -500 is cut to -54 and gives
// 100, and -30 + 500 is cut to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelScrolling,
    ::testing::Values(ScrollCase{"ShortContentsNeverScroll", 20, 0, -40, 0, 0},
                      ScrollCase{"WithinTheContents", 100, 0, -27, -27, 50},
                      ScrollCase{"PastTheBottomStopsThere", 100, 0, -500, -54, 100},
                      ScrollCase{"PastTheTopStopsThere", 100, -30, 500, 0, 0}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(ToolPanelFixture, WheelAndSliderScrollTheSameContents) {
    ToolPanel* panel = MakePanel(100, 100, 100);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    panel->ProcessWindowEvent(wheel);
    EXPECT_EQ(panel->GetScrollOffset(), -30) << "a notch is 30 pixels";
    wxCommandEvent slid(wxEVT_SLIDER, panel->GetSlider()->GetId());
    slid.SetEventObject(panel->GetSlider());
    // The value 100 stands for the end of the range, 54 pixels down, whatever the wheel did
    // before.
    slid.SetInt(100);
    panel->GetSlider()->ProcessWindowEvent(slid);
    EXPECT_EQ(panel->GetScrollOffset(), -54);
}

TEST_F(ToolPanelFixture, CollapsingReturnsToTheTopExceptForTheSecondSection) {
    ToolPanel* panel = MakePanel(100, 100, 100);
    panel->ScrollBy(-40);
    ClickHeader(panel, 1);
    EXPECT_FALSE(panel->IsSectionShown(1));
    EXPECT_EQ(panel->GetScrollOffset(), 0) << "354 - 100 fit in 300: clamped to the top";
    ClickHeader(panel, 1);
    EXPECT_TRUE(panel->IsSectionShown(1));

    // Contents of 3 x 218 = 654 leave 354 to scroll, and 454 with one section closed still leave
    // 154. An offset of -100 is valid either way, so the clamp cannot cause the results below:
    // section 1 keeps the place, section 0 resets it.
    ToolPanel* tall = MakePanel(200, 200, 200);
    tall->ScrollBy(-100);
    ClickHeader(tall, 1);
    EXPECT_EQ(tall->GetScrollOffset(), -100) << "the second section keeps the place";
    ClickHeader(tall, 1);
    EXPECT_EQ(tall->GetScrollOffset(), -100) << "expanding keeps it too";
    ClickHeader(tall, 0);
    EXPECT_FALSE(tall->IsSectionShown(0));
    EXPECT_EQ(tall->GetScrollOffset(), 0);
    EXPECT_TRUE(tall->GetSectionHeader(0)->IsShown()) << "a closed header stays clickable";
}

TEST_F(ToolPanelFixture, EnablingASectionReachesNestedControlsAndHidesNothing) {
    ToolPanel* panel = MakePanel(20, 20, 20);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The parent window is the panel itself; only the sizers tie this control to section 0, so
    // EnableSection has to descend into nested sizers to reach it.
    auto* nested = new wxWindow(panel, wxID_ANY);
    row->Add(nested);
    panel->GetSectionSizer(0)->Add(row);
    panel->EnableSection(0, false);
    EXPECT_FALSE(nested->IsEnabled());
    EXPECT_FALSE(blockWindows[0]->IsEnabled());
    EXPECT_TRUE(blockWindows[1]->IsEnabled());
    EXPECT_TRUE(panel->IsSectionShown(0));
    EXPECT_TRUE(panel->GetSectionHeader(0)->IsEnabled());
    // There is no section 7: the call must be harmless.
    panel->EnableSection(7, false);
    panel->EnableSection(0, true);
    EXPECT_TRUE(nested->IsEnabled());
}

TEST_F(ToolPanelFixture, EachShownHeaderCastsAShadowAndABarePanelOneAtTheTop) {
    // Gives 0 for white and 765 for black, read at x = 70. The bitmap is taken out of the DC
    // before it is converted, as its pixels should not be read while still selected. Child windows
    // do not appear in it, only what PaintBackground draws.
    const auto darkness = [](ToolPanel* panel, int y) {
        wxBitmap bitmap(155, 300, 24);
        wxMemoryDC dc(bitmap);
        panel->PaintBackground(dc);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        return 255 * 3 - (image.GetRed(70, y) + image.GetGreen(70, y) + image.GetBlue(70, y));
    };
    ToolPanel* bare = new ToolPanel(frame, false);
    EXPECT_GT(darkness(bare, 0), darkness(bare, 150) + 30);

    ToolPanel* panel = MakePanel(40, 40, 40);
    // Header 1 starts at 18 + 40 = 58, so its shadow is looked for at 76 and compared with 96,
    // still beside the same block.
    const int belowHeader1 = panel->GetSectionHeader(1)->GetPosition().y + ToolPanel::kHeaderHeight;
    EXPECT_GT(darkness(panel, belowHeader1), darkness(panel, belowHeader1 + 20) + 30);
    EXPECT_LE(darkness(panel, 0), darkness(panel, 150) + 5) << "no shadow at the top when headers cast theirs";
    // Taken while the header is shown, as the same spot (116 + 18 = 134) is measured again once it
    // is hidden.
    const int belowHeader2 = panel->GetSectionHeader(2)->GetPosition().y + ToolPanel::kHeaderHeight;
    // Unlike a click on the header, this hides the header as well, so only ExpandSection2() brings
    // the section back here.
    panel->CollapseSection2(true);
    EXPECT_FALSE(panel->GetSectionHeader(2)->IsShown());
    EXPECT_LE(darkness(panel, belowHeader2), darkness(panel, belowHeader2 + 20) + 5)
        << "a hidden header casts no shadow";
    panel->ExpandSection2();
    EXPECT_TRUE(panel->GetSectionHeader(2)->IsShown());
    EXPECT_TRUE(panel->IsSectionShown(2));
    EXPECT_GT(darkness(panel, belowHeader2), darkness(panel, belowHeader2 + 20) + 30);
}

TEST_F(ToolPanelFixture, ClosingAPanelThatDragsReleasesTheMouse) {
    PanelTool tool;
    // The weak reference turns null when the window is destroyed, which lets the test see that
    // ClosePanel() deletes it at once. The capture has to be released before that, since wxWidgets
    // does not allow a window to be destroyed while holding it.
    wxWeakRef<ToolPanel> panel = tool.CreatePanel(frame);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(panel);
    panel->ProcessWindowEvent(press);
    ASSERT_TRUE(panel->IsDragging());
    EXPECT_EQ(wxWindow::GetCapture(), panel.get());
    EXPECT_TRUE(tool.ClosePanel());
    EXPECT_TRUE(panel == nullptr);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(tool.GetPanel(), nullptr);
    EXPECT_TRUE(tool.ClosePanel()) << "a second close has nothing to do";
}

TEST_F(ToolPanelFixture, APressOnALabelDragsThePanelFromTheLabelsPlace) {
    ToolPanel* panel = MakePanel(200, 200, 200);
    auto* label = new myStaticText(panel, wxID_ANY, "Label", wxPoint(10, 60));
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // In panel coordinates the press is at (10 + 3, 60 + 4) = (13, 64), and the motion to y = 39
    // gives -25. Taken as y = 4, the same motion would go 35 pixels the other way and stop at 0.
    press.SetPosition(wxPoint(3, 4));
    press.SetEventObject(label);
    label->ProcessWindowEvent(press);
    // Runs queued events first, so a press that the label passes on through the queue has arrived
    // before the check.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(panel->IsDragging());
    // The drag goes on over the panel itself: 25 pixels above the press.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(13, 60 + 4 - 25));
    // wxMouseEvent::Dragging() is true only for a motion with a button held.
    motion.SetLeftDown(true);
    panel->ProcessWindowEvent(motion);
    EXPECT_EQ(panel->GetScrollOffset(), -25) << "the label's own place is added to the press";
    wxMouseEvent release(wxEVT_LEFT_UP);
    label->ProcessWindowEvent(release);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(panel->IsDragging());
}

TEST(ToolBase, WithoutAPanelAToolDoesNothingAndClosesAtOnce) {
    PanelTool tool;
    // All five have to be false, so the short circuit skips none and Undo() and Redo() really run
    // without a panel.
    EXPECT_FALSE(tool.CanUndo() || tool.CanRedo() || tool.HandlesUndo() || tool.Undo() || tool.Redo());
    tool.UpdateToolDisplay();
    EXPECT_TRUE(tool.ClosePanel());
    EXPECT_FALSE(tool.HasMouseCapture()) << "a new tool takes no press";
    const int names[] = {5, 6, 7};
    tool.SetPickedNames(3, names);
    // A second call replaces the list: two names from names + 1 are 6 and 7, with no 5 left over.
    // A count of 0 empties it even though the pointer is valid.
    tool.SetPickedNames(2, names + 1);
    EXPECT_EQ(tool.GetPickedNames(), (std::vector<int>{6, 7}));
    tool.SetPickedNames(0, names);
    EXPECT_TRUE(tool.GetPickedNames().empty());
}

TEST(ToolBase, StoppingToPlaceAlwaysGivesUpTheMouse) {
    struct Placing : ToolForm {
        ToolPanel* CreatePanel(wxWindow*) override { return nullptr; }
    } tool;
    // The capture is switched on before placing starts, yet StopPlacing() clears it too instead of
    // restoring the earlier state.
    tool.SetMouseCapture(true);
    tool.StartPlacing();
    EXPECT_TRUE(tool.IsPlacing() && tool.HasMouseCapture());
    tool.StopPlacing();
    EXPECT_FALSE(tool.IsPlacing());
    EXPECT_FALSE(tool.HasMouseCapture());
}

}  // namespace
