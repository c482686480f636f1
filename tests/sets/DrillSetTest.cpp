#include "support/GLTestWindow.h"
#include "support/NamedPerformer.h"
#include "SetsTestSupport.h"
#include "forms/Form.h"
#include "forms/FormArc.h"
#include "forms/FormLine.h"
#include "performers/Group.h"
#include "performers/PerformerTestSupport.h"
#include "timeline/PanelTimeline.h"

#include <GL/gl.h>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include <sstream>

class DrillSetFixture : public SetListFixture {
protected:
    // A set of subsets with the given counts.
    static void Shape(DrillSet& set, const std::vector<int>& counts) {
        int start = 0;
        int total = 0;
        for (int c : counts) total += c;
        set.SetCounts(total);
        for (size_t i = 0; i + 1 < counts.size(); ++i) {
            start += counts[i];
            set.SplitSubsetAt(start);
        }
    }
    static std::vector<int> Counts(const DrillSet& set) {
        std::vector<int> counts;
        for (int i = 0; i < set.GetSubsetCount(); ++i) counts.push_back(set.GetSubset(i)->GetCounts());
        return counts;
    }
};

TEST_F(DrillSetFixture, DrillSet_NewSetHasOneSubsetOfEightCounts) {
    DrillSet set;
    EXPECT_EQ(set.GetTempo(), 160.0f);
    EXPECT_EQ(set.GetSubsetCount(), 1);
    EXPECT_EQ(set.GetCurrentSubset(), 0);
    EXPECT_EQ(set.GetTotalCounts(), 8);
}

TEST_F(DrillSetFixture, DrillSet_SetCountsLetsTheLastSubsetAbsorbTheChange) {
    struct Case {
        std::vector<int> before;
        int total;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{4, 4}, 10, {4, 6}}, {{4, 4}, 3, {4, 1}}, {{8}, 5, {5}}, {{8}, 0, {1}}, {{2, 2, 2}, 4, {2, 2, 1}}};
    for (const Case& c : cases) {
        DrillSet set;
        Shape(set, c.before);
        set.SetCounts(c.total);
        EXPECT_EQ(Counts(set), c.after) << c.total;
    }
}

TEST_F(DrillSetFixture, DrillSet_FindsTheSubsetHoldingACount) {
    DrillSet set;
    Shape(set, {4, 4});
    const int cases[][3] = {{0, 0, 0}, {4, 0, 1}, {7, 3, 1}, {8, -1, 1}, {-1, -1, 1}};
    for (const auto& c : cases) {
        int subset = -9;
        EXPECT_EQ(set.GetCountOffsetInSubset(c[0], &subset), c[1]) << c[0];
        EXPECT_EQ(subset, c[2]) << c[0];
    }
    EXPECT_TRUE(set.IsSubsetStart(0));
    EXPECT_TRUE(set.IsSubsetStart(4));
    EXPECT_FALSE(set.IsSubsetStart(2));
    EXPECT_FALSE(set.IsSubsetStart(8));
    EXPECT_EQ(set.GetCountsBetweenSubsets(1, 0), 4);
    EXPECT_EQ(set.GetCountsBetweenSubsets(0, 2), 8);
    EXPECT_EQ(set.GetCountsBetweenSubsets(0, 3), 0);
    EXPECT_EQ(set.GetCountsBeforeSubset(1, 10), 14);
}

TEST_F(DrillSetFixture, DrillSet_SplitAndMergeSubsets) {
    DrillSet set;
    set.GetSubset(0)->SetAuxPoint(VECTOR2(2, 3));
    EXPECT_EQ(set.SplitSubsetAt(6), 1);
    EXPECT_EQ(Counts(set), (std::vector<int>{6, 2}));
    EXPECT_EQ(set.GetCurrentSubset(), 1);
    EXPECT_EQ(set.GetSubset(1)->GetAuxPoint(), VECTOR2(2, 3));
    EXPECT_EQ(set.SplitSubsetAt(8), 0);
    EXPECT_EQ(set.SplitSubsetAt(6), 0);  // a subset start: no subset of 0 counts
    EXPECT_EQ(Counts(set), (std::vector<int>{6, 2}));

    set.MergeSubsetIntoPrevious(0);
    set.MergeSubsetIntoPrevious(5);
    EXPECT_EQ(set.GetSubsetCount(), 2);
    set.MergeSubsetIntoPrevious(1);
    EXPECT_EQ(Counts(set), (std::vector<int>{8}));
    EXPECT_EQ(set.GetCurrentSubset(), 0);

    DrillSet other;
    Shape(other, {3, 5});
    set.AppendSubsetsFrom(other);
    EXPECT_EQ(Counts(set), (std::vector<int>{8, 3, 5}));
    EXPECT_EQ(other.GetSubsetCount(), 0);
}

TEST_F(DrillSetFixture, DrillSet_OutOfRangeSubsetsFallBackToSubsetZero) {
    DrillSet set;
    Shape(set, {4, 4});
    EXPECT_EQ(set.GetSubset(9), set.GetSubset(0));
    EXPECT_EQ(set.GetSubset(-1), set.GetSubset(1));
    set.SetCurrentSubset(7);
    EXPECT_EQ(set.GetCurrentSubset(), 1);
    set.SetCurrentSubsetSaving(0);
    set.RestorePreviousSubset();
    EXPECT_EQ(set.GetCurrentSubset(), 1);
    SetsLogCapture log;
    EXPECT_EQ(&set.GetTextCtrlList(5), &set.GetSubset(0)->GetTextCtrlList());
    EXPECT_TRUE(log.Contains("DrillSet::GetTextCtrlList: subset=5 is not in range."));
}

TEST_F(DrillSetFixture, DrillSet_PrintedPagesSkipHalts) {
    DrillSet set;
    Shape(set, {2, 2, 2});
    set.GetSubset(1)->SetHalt(true);
    EXPECT_EQ(set.GetPrintedSubsetCount(), 2);
    int index = -1;
    EXPECT_EQ(set.GetPrintedSubset(1, &index), set.GetSubset(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(set.GetPrintedSubset(2, &index), nullptr);
    EXPECT_EQ(set.GetNonHaltSubsetsUpTo(2), 1);
    EXPECT_EQ(set.GetNonHaltSubsetsUpTo(3), 0);
}

TEST_F(DrillSetFixture, DrillSet_ReadingClampsTempoAndClearsAFirstHalt) {
    const std::pair<float, float> cases[] = {{20, 40}, {500, 300}, {123, 123}};
    for (auto [stored, expected] : cases) {
        DrillSet set;
        set.SetTempo(stored);
        set.GetSubset(0)->SetHalt(true);
        std::stringstream stream;
        {
            boost::archive::text_oarchive oa(stream);
            oa << static_cast<const DrillSet&>(set);
        }
        DrillSet back;
        SetsLogCapture log;
        {
            boost::archive::text_iarchive ia(stream);
            ia >> back;
        }
        EXPECT_EQ(back.GetTempo(), expected);
        EXPECT_FALSE(back.GetSubset(0)->IsHalt());
        EXPECT_TRUE(log.Contains("DrillSet::Load - isHalt is True for first Subset -> setting isHalt to False"));
    }
}

TEST_F(DrillSetFixture, DrillSet_AddFormNamesAfterTheLastFormAndSelectsIt) {
    Build({{8}, {8}, {2, 2, 2, 2}, {8}});
    dls->SetCurrentSetAndCount(3, 5);
    DrillSet* set = dls->GetDrillSetAt(3);
    auto first = std::make_shared<FormLine>();
    set->AddForm(first);
    EXPECT_EQ(first->GetName(), "Form 0 Set 3 Subset 2");
    EXPECT_TRUE(first->IsEditMode());
    first->SetName("Form 4 Set 3 Subset 2");
    auto second = std::make_shared<FormLine>();
    set->AddForm(second);
    EXPECT_EQ(second->GetName(), "Form 5 Set 3 Subset 2");
    EXPECT_FALSE(first->IsEditMode());
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 2);

    second->SetEditMode(true);
    first->SetEditMode(true);
    set->DeSelectAllForms(second->GetName());
    EXPECT_TRUE(second->IsEditMode());
    EXPECT_FALSE(first->IsEditMode());
    EXPECT_EQ(set->GetFirstSelectedForm(), nullptr);
    second->Select();
    EXPECT_EQ(set->GetFirstSelectedForm(), second);

    set->RemoveSelectedForms();
    EXPECT_EQ(set->GetFormByName("Form 5 Set 3 Subset 2"), nullptr);
    set->RemoveFormByName("Form 4 Set 3 Subset 2");
    EXPECT_TRUE(set->GetSubset(-1)->GetForms().empty());

    // Moving the position clears the selection.
    dls->SetCurrentSetAndCount(1, 0);
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 0);
}

TEST_F(DrillSetFixture, DrillSet_OldRecordsCarryTheSubsetGroupsAfterTheTempo) {
    auto performer = cdz::test::AddNamedPerformer("7");
    DrillSet set;
    std::stringstream stream;
    {
        boost::archive::text_oarchive oa(stream);
        oa << static_cast<const DrillSet&>(set);
    }
    std::string text = stream.str();
    const std::string v1 = "archive 18 0 1 ";
    const size_t header = text.find(v1);
    ASSERT_NE(header, std::string::npos) << text;
    text.replace(header, v1.size(), "archive 18 0 0 ");
    // One group record of the old kind with its member names: "Brass" holding 7 and 8.
    text.pop_back();
    text += " 1 0 0 5 Brass 4 Lows 0 1 0 0 0 0 1 0 1 2 1 7 1 8\n";

    for (const float drillVersion : {0.8f, 0.9f}) {
        dls->drillVersion = drillVersion;
        DrillSet back;
        std::stringstream in(text);
        SetsLogCapture log;
        {
            boost::archive::text_iarchive ia(in);
            ia >> back;
        }
        const Group* brass = back.GetSubset(0)->GetGroups().FindGroup("Brass");
        if (drillVersion < 0.9f) {
            ASSERT_NE(brass, nullptr);
            EXPECT_EQ(brass->GetDescription(), "Lows");
            EXPECT_EQ(brass->GetColour(), VECTOR4(0, 1, 0, 1));
            EXPECT_EQ(brass->GetCount(), 1);
            EXPECT_TRUE(log.Contains("Subset::ReinstateGroups performer doesn't exist!"));
        } else {
            EXPECT_EQ(brass, nullptr);  // newer drills keep groups inside the subsets
        }
    }
    dls->drillVersion = 0.9f;
}

TEST_F(DrillSetFixture, DrillSet_ConvertFormTurnsAnArcIntoALineWithItsPerformers) {
    Build({{8}});
    DrillSet* set = dls->GetDrillSetAt(1);
    // A half circle from (1, 0) over the top to (-1, 0), as the arc tool leaves it.
    auto arc = std::make_shared<FormArc>();
    set->AddForm(arc);
    arc->SetOption(true);
    for (int i = 0; i < 3; ++i) arc->SetPoint(VECTOR2(1, 0), i);
    arc->SetPoint(VECTOR2(2, 1), 3);
    arc->Initialize(true);
    arc->MovePickedPoint(-1.0, 0.0, 3, {0, 0, 2});
    arc->SetOption(false);
    PerformerGroup members("members", false, false);
    for (const char* name : {"1", "2", "3"}) members.Add(cdz::test::AddNamedPerformer(name));
    arc->InsertGroup(members);
    ASSERT_EQ(arc->GetPerformerCount(), 3);
    const std::string arcName = arc->GetName();

    std::shared_ptr<Form> converted = set->ConvertForm(arcName);
    auto line = std::dynamic_pointer_cast<FormLine>(converted);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetEndPoint(0), arc->GetPoint(FormArc::POINT_START));
    EXPECT_EQ(line->GetEndPoint(1), arc->GetPoint(FormArc::POINT_END));
    EXPECT_EQ(line->GetName(), "Form 1 Set 1 Subset 0");
    ASSERT_EQ(set->GetSubset(-1)->GetForms().size(), 1u);
    EXPECT_EQ(set->GetSubset(-1)->GetForms()[0], converted);
    EXPECT_EQ(line->GetPerformerCount(), 3);
    for (const char* name : {"1", "2", "3"}) {
        auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName(name);
        EXPECT_EQ(performer->GetFormName(1, 0), line->GetName()) << name;
        EXPECT_NEAR(performer->GetPosition()[1], 0.0f, 1e-4f) << name;
    }

    // A missing form, or one without the arc's two points, is left alone.
    SetsLogCapture log;
    EXPECT_EQ(set->ConvertForm(arcName), nullptr);
    EXPECT_TRUE(log.Contains("DrillSet::ConvertForm: Form " + arcName + " does not exist"));
    EXPECT_EQ(set->ConvertForm(line->GetName()), nullptr);
    EXPECT_EQ(set->GetSubset(-1)->GetForms()[0], converted);
    EXPECT_EQ(line->GetPerformerCount(), 3);
}

// The current subset's focus drawn into a real GL window: field units -2..2 fill
// 400 pixels, so a field point (x, y) is the pixel (200 + 100x, 200 + 100y).
class DrillSetFocus : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        _window = std::make_unique<cdz::test::GLTestWindow>(400, 400);
        ASSERT_TRUE(_window->IsReady());
    }
    void TearDown() override {
        _window.reset();
        PerformerFixture::TearDown();
    }
    void Draw(int renderMode) {
        glViewport(0, 0, 400, 400);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.0, 2.0, -2.0, 2.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        dls->DrawFocus(renderMode);
        glFinish();
    }
    static std::vector<int> ColourAt(float x, float y) {
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(static_cast<int>(200 + 100 * x), static_cast<int>(200 + 100 * y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    std::unique_ptr<cdz::test::GLTestWindow> _window;
};

TEST_F(DrillSetFocus, DrillSet_FocusMarksTheNamedGroupsWithoutTouchingTheListsGroups) {
    const std::vector<int> primary{230, 0, 204};
    const std::vector<int> secondary{230, 204, 0};
    const std::vector<int> black{0, 0, 0};
    Build({{8}});
    auto trumpet = Add(-1, 0);
    trumpet->SetInstrument("Trumpet");
    auto flute = Add(1, 0);
    flute->SetInstrument("Flute");
    dls->SetCurrentSetAndCount(1, 0);
    Subset* subset = dls->GetSubset(1, 0);
    subset->GetGroups().AddToPerformerGroup(flute, "Flags");
    // A group of the user's own under the name of the subset's group.
    list->GetGroups().AddToPerformerGroup(trumpet, "Flags");
    subset->GetFocus().SetFocus(PerformerFocus::ID_PRIMARY, "Trumpet");
    subset->GetFocus().SetFocus(PerformerFocus::ID_SECONDARY, "Flags");

    auto near = [](const std::vector<int>& actual, const std::vector<int>& expected) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(actual[i] - expected[i]) > 2)
                return false;
        return true;
    };
    // Primary: the instrument group, pointing down to the right; secondary: the
    // subset's group, not the user's group of that name, pointing straight down.
    Draw(GL_RENDER);
    EXPECT_TRUE(near(ColourAt(-1.0f + 0.18f, -0.18f), primary));
    EXPECT_TRUE(near(ColourAt(1.0f, -0.25f), secondary));
    EXPECT_TRUE(near(ColourAt(-1.0f, -0.25f), black));
    EXPECT_TRUE(near(ColourAt(1.0f + 0.18f, -0.18f), black));
    const Group* own = list->GetGroups().FindGroup("Flags");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Contains(trumpet->GetName()));
    EXPECT_FALSE(own->Contains(flute->GetName()));
    EXPECT_EQ(list->GetGroups().GetGroupCount(), 1);

    // Nothing while picking, nor for a row the timeline hides.
    Draw(GL_SELECT);
    EXPECT_TRUE(near(ColourAt(-1.0f + 0.18f, -0.18f), black));
    PanelTimeline timeline;
    dls->SetTimeline(&timeline);
    wxCommandEvent toggle;
    timeline.OnSecondaryFocusToggle(toggle);
    Draw(GL_RENDER);
    EXPECT_TRUE(near(ColourAt(-1.0f + 0.18f, -0.18f), primary));
    EXPECT_TRUE(near(ColourAt(1.0f, -0.25f), black));
    dls->SetTimeline(nullptr);
}
