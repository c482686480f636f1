// The tool panels in German and in Spanish, whose texts run longer than the English
// the panels were laid out for: every text shows whole, inside the panel, over no
// other control, and every caption has the control it names.
#include "PathToolsFixture.h"
#include "ChosenLanguage.h"
#include "app/myAuiDockArt.h"
#include "foundation/Ids.h"
#include "view/InterfaceBitmaps.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinButton.h"

#include <wx/aui/framemanager.h>

#include <vector>

namespace cdz::test {

namespace {

// Both tests walk this list, so a tool that is not in it goes unchecked.
const int kEveryTool[] = {
    kToolNewPerformer,    kToolGroups,           kToolSetProperties,     kToolCanvasEditor,  kToolCamera,
    kToolShowManager,     kToolOrdering,         kToolFormBezier,        kToolFormLine,      kToolFormCircle,
    kToolFormBlock,       kToolFormArc,          kToolFormClone,         kToolPerformanceDetail,
    kToolPerformerLabel,  kToolRevert,           kToolProps,             kToolSwitchPerformer,
    kToolPerformerEditor, kToolFollowLeader,     kToolRotatePath,        kToolCascade,
    kToolCanvasUsageMapping, kToolUniformEditor, kToolFlagEditor,        kToolDrumEditor,    kToolOptions,
    kToolDisplayOptions,  kToolPaths,            kToolPrintMode,         kToolPrintTxtCtrl,  kToolPrintArrow,
    kToolPrintDotSheet,   kToolRender};

// The panel's shown windows in the order of its layout, the slider left out.
void CollectShown(wxSizer* sizer, std::vector<wxWindow*>& windows) {
    // Sizers are walked depth first, so the windows come out in layout order; the caption check
    // relies on a caption's control being the next entry. A hidden nested sizer is skipped with
    // everything in it, and spacers, which are neither window nor sizer, add nothing.
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (wxWindow* window = item->GetWindow()) {
            if (window->IsShown()) windows.push_back(window);
        } else if (wxSizer* nested = item->GetSizer()) {
            if (item->IsShown()) CollectShown(nested, windows);
        }
    }
}

// The right edge of the open section sign, read from the header's picture (its white pixels).
int SignRight() {
    // Scans the left half of the picture from its third row down and keeps the largest x with a
    // nearly white pixel: white from x = 5 to 12 gives 12. With no such pixel the result stays -1,
    // which the caller's assertion rejects.
    const wxImage& header = InterfaceBitmaps::Instance()->headerMinusImages[0];
    int right = -1;
    for (int y = 2; y < header.GetHeight(); ++y) {
        for (int x = 0; x < header.GetWidth() / 2; ++x) {
            if (header.GetRed(x, y) > 240 && header.GetGreen(x, y) > 240 && header.GetBlue(x, y) > 240) right = std::max(right, x);
        }
    }
    return right;
}

bool IsCaption(const wxWindow* window) {
    // Spaces around the label are dropped before the colon is looked for, so "Tempo: " counts as a
    // caption too. Windows that are not static texts never do.
    const auto* text = dynamic_cast<const myStaticText*>(window);
    return text != nullptr && text->GetLabel().Strip(wxString::both).EndsWith(":");
}

// Two windows on one line of the layout.
bool SideBySide(const wxWindow* a, const wxWindow* b) {
    // The vertical spans must overlap and a must end at or before the left edge of b, so the order
    // of the arguments matters. With heights of 20, tops at 10 and 25 share a line, while tops at
    // 10 and 30 only touch and do not.
    const wxRect ra = a->GetRect(), rb = b->GetRect();
    return ra.y < rb.y + rb.height && rb.y < ra.y + ra.height && ra.x + ra.width <= rb.x;
}

}  // namespace

// The fixture already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class TranslatedPanels : public PathToolsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TranslatedPanels, EveryTextOfEveryToolPanelShowsWholeBesideItsControl) {
    // The language is chosen before the tools are opened, and the object lives until the test
    // ends, so every panel is measured under it.
    const ChosenLanguage language(ScriptedPrompts::Install(), GetParam());
    ASSERT_TRUE(language.IsChosen());
    const int signRight = SignRight();
    ASSERT_GT(signRight, 0);
    auto* art = dynamic_cast<myAuiDockArt*>(_frame->GetAuiManager()->GetArtProvider());
    ASSERT_NE(art, nullptr);
    for (int id : kEveryTool) {
        // These checks are fatal because the lines after them use the tool and its panel; the id
        // in the message tells which one stopped the walk.
        ASSERT_TRUE(ToolSingleton::Instance()->SetTool(id)) << id;
        Pump();
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        ASSERT_NE(tool, nullptr) << id;
        ToolPanel* panel = tool->GetPanel();
        ASSERT_NE(panel, nullptr) << id;
        const wxString caption = wxGetTranslation(ToolSingleton::GetToolCaption(id));
        const wxString where = caption + " (" + GetParam() + ")";

        // The pane's title, whole in its bar.
        wxAuiPaneInfo& pane = _frame->GetAuiManager()->GetPane(panel);
        ASSERT_TRUE(pane.IsOk()) << where;
        {
            wxClientDC dc(panel);
            // FitCaption gives back the same text only if it fits the room left in the bar, so any
            // shortening shows up as a difference.
            const int room = art->GetCaptionRoom(wxRect(0, 0, ToolPanel::kWidth, 17), pane);
            EXPECT_EQ(art->FitCaption(dc, pane.caption, room), pane.caption) << where;
        }

        std::vector<wxWindow*> shown;
        CollectShown(panel->GetContentSizer(), shown);
        // A slider takes part of the panel's width, so the controls have to keep to the narrower
        // content column when there is one.
        const int column = panel->GetSlider() != nullptr ? ToolPanel::kContentWidth : ToolPanel::kWidth;
        for (size_t i = 0; i < shown.size(); ++i) {
            wxWindow* window = shown[i];
            const wxRect rect = window->GetRect();
            const wxString what = where + ": \"" + window->GetLabel() + "\"";
            EXPECT_GE(rect.x, 0) << what;
            EXPECT_LE(rect.x + rect.width, column) << what;
            if (auto* text = dynamic_cast<myStaticText*>(window)) {
                const wxSize extent = LabelExtent(text);
                EXPECT_LE(extent.x, text->GetClientSize().x) << what;
                // A text that wraps into more lines than the layout foresaw is narrow enough but
                // too tall, so the height is checked as well.
                EXPECT_LE(extent.y, text->GetClientSize().y) << what << " (its last line)";
            }
            // Buttons without a label have no text that could be cut off, so they are passed over.
            if (auto* button = dynamic_cast<wxSkinButton*>(window); button != nullptr && !button->GetLabel().empty()) {
                const wxRect label = button->GetLabelRect();
                EXPECT_GE(label.x, 0) << what;
                EXPECT_LE(label.x + label.width, button->GetClientSize().x) << what;
                // A button is a section header if the panel gives back this very button for its
                // id. Only headers carry the open or closed sign at their left, so only their
                // labels must begin to the right of it.
                if (button->GetParent() == panel && button->GetId() < 4 && button == panel->GetSectionHeader(button->GetId())) {
                    EXPECT_GT(label.x, signRight) << what << " lies over the section's sign";
                }
            }
            // Starting at i + 1 compares each pair once and no window with itself; rectangles that
            // merely touch do not intersect.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(rect.Intersects(shown[j]->GetRect())) << what << " and \"" << shown[j]->GetLabel() << "\"";
            }
            // A caption ("Tempo:") is followed by its control, or by captions that each have
            // theirs beside them ("Dimensions:" over "Width:" and its spin).
            if (IsCaption(window)) {
                // A caption that comes last, or right before a section header, has no control. If
                // another caption follows, that one must have its control to its right:
                // "Dimensions:" passes because "Width:" comes next and its spin stands on the same
                // line, while two captions one above the other with nothing beside the second
                // fail.
                wxWindow* next = i + 1 < shown.size() ? shown[i + 1] : nullptr;
                const bool header = next != nullptr && dynamic_cast<wxSkinButton*>(next) != nullptr &&
                                    next == panel->GetSectionHeader(next->GetId());
                const bool rowCaption = next != nullptr && IsCaption(next) && i + 2 < shown.size() &&
                                        SideBySide(next, shown[i + 2]);
                EXPECT_TRUE(next != nullptr && !header && (!IsCaption(next) || rowCaption)) << what << " has no control";
            }
        }
    }
}

TEST_P(TranslatedPanels, EveryEntryOfEveryToolPanelsListsAndTreesShowsWhole) {
    const ChosenLanguage language(ScriptedPrompts::Install(), GetParam());
    ASSERT_TRUE(language.IsChosen());
    // Performers of the band and of the guard, one of each chosen, fill the panels' lists.
    const auto band = AddRow(2);
    band[1]->SetInstrument("baritoneSax");
    auto guard = Performers()->AddNewPerformer(0.0f, 10.0f, PerformerModels::kFemaleModelName);
    guard->SetInstrument("Saber");
    Performers()->SelectPerformer(band[1]->GetName(), false);
    // The performers exist before the first panel opens, so lists that depend on them have entries
    // to measure.
    for (int id : kEveryTool) {
        ASSERT_TRUE(ToolSingleton::Instance()->SetTool(id)) << id;
        Pump();
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        ASSERT_NE(tool, nullptr) << id;
        ASSERT_NE(tool->GetPanel(), nullptr) << id;
        const wxString caption = wxGetTranslation(ToolSingleton::GetToolCaption(id));
        ExpectEveryEntryWhole(tool->GetPanel(), caption + " (" + GetParam() + ")");
    }
}

// Each value runs both tests once, and the same text appears in the failure messages as the
// language.
INSTANTIATE_TEST_SUITE_P(GermanAndSpanish, TranslatedPanels, ::testing::Values("German", "Spanish"));

}  // namespace cdz::test
