/*
 * Checks how a drill subset is saved, loaded, copied and edited, together with the forms, text
 * boxes, groups, arrows and focus it holds. The archive tests go through SaveSubset and
 * LoadSubset, or hand the loader text and records in the layout of earlier versions, so a change
 * to the record's layout shows up here. Forms and groups refer to performers in the global
 * performer list, which the base fixture makes afresh for each test; MakeForm adds to that list as
 * it needs.
 */
#include "support/NamedPerformer.h"
#include "SetsTestSupport.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "forms/Form.h"
#include "forms/FormLine.h"
#include "forms/FormPod.h"
#include "motion/Bezier.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "foundation/WidgetExpand.h"

#include <boost/archive/archive_exception.hpp>

#include <sstream>

namespace {
std::string SaveSubset(const Subset& subset) {
    std::stringstream stream;
    cdz::files::TextOArchive oa(stream);
    oa << subset;
    // The text is taken while the archive is still open, so it ends with the last value written.
    // The override test counts on that when it cuts values off the end.
    return stream.str();
}

void LoadSubset(const std::string& text, Subset& subset) {
    std::stringstream stream(text);
    cdz::files::CheckedTextIArchive ia(stream);
    ia >> subset;
}

std::shared_ptr<Form> MakeForm(const std::string& name, int performers) {
    auto form = std::make_shared<FormLine>();
    form->SetName(name);
    form->SetEndPoint(VECTOR2(1.0f, 0.0f), 1);
    // A form for no performers still gets one dot, so the tests can have an empty form that is
    // otherwise whole.
    form->SetDotCount(std::max(performers, 1));
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int i = 0; i < performers; ++i) {
        // AddNewPerformer takes no name, so performers are added until one answers to the wanted
        // number. Performers already in the list are used as they are, so several forms can be
        // made in one test.
        const std::string performer = std::to_string(i + 1);
        while (!list->GetPerformerByName(performer)) list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
        form->PlacePerformerAt(performer, i);
    }
    return form;
}
}  // namespace

// A subset record of version 3, the last to hold its arrows as plain curve pointers.
struct SubsetVersion3Record {
    // Borrowed pointers: whoever fills the record keeps the curves alive until it has been saved.
    std::vector<const Bezier*> arrows;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        const int counts = 6;
        const bool flag = false;
        const double aux = 0.1;
        const int point = 2;
        const std::string notes = "old";
        const int none = 0;
        const std::vector<DrillTextCtrlObj> boxes;
        const PerformerFocus focus;
        // The order here is the layout of the record. Subset reads the values back by position, so
        // one value moved or left out would shift all that follow it.
        ar << counts << flag << aux << aux << point << point << notes << flag << none << none << boxes << arrows
           << focus;
    }
};
// Stamps the saved record with version 3, which is what makes Subset choose its older way of
// reading the arrows.
BOOST_CLASS_VERSION(SubsetVersion3Record, 3)

class SubsetFixture : public SetListFixture {};

TEST_F(SubsetFixture, Subset_NewSubsetHasItsDefaults) {
    Subset subset;
    EXPECT_EQ(subset.GetCounts(), 8);
    EXPECT_FALSE(subset.IsHalt());
    EXPECT_FALSE(subset.HasRehearsalMark());
    EXPECT_FALSE(subset.GetRehearsalMarkOverride().has_value());
    EXPECT_EQ(subset.GetFocus().GetFocusName(0), "None");
    EXPECT_EQ(subset.GetFocus().GetFocusName(1), "None");
    // The focus points to the subset that holds it, so a new, a copied and a loaded subset must
    // each be the owner of its own focus, never of another's.
    EXPECT_EQ(subset.GetFocus().GetOwner(), &subset);
    EXPECT_EQ(subset.GetAuxPair(), std::make_pair(0.1, 0.1));
    EXPECT_EQ(subset.GetAuxPoint(), VECTOR2(0, 0));
}

TEST_F(SubsetFixture, Subset_NotesWithLineBreaksRoundTripThroughTheArchive) {
    Subset subset;
    subset.SetNotes(wxString::FromUTF8("a\nb\n\nc\xC3\xA9"));
    const std::string text = SaveSubset(subset);
    // Each line feed is stored as one 0x0F, so the empty line gives two in a row. The literal is
    // cut into pieces because a hex escape swallows the hex digits after it: 0F followed directly
    // by b would be read as one number.
    EXPECT_NE(text.find("a\x0F"
                        "b\x0F\x0F"
                        "c"),
              std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);  // the record stays on one line

    Subset back;
    LoadSubset(text, back);
    EXPECT_EQ(back.GetNotes(), subset.GetNotes());
    EXPECT_EQ(SaveSubset(back), text);

    // A 0x0F typed into the notes comes back as a line feed.
    Subset typed;
    typed.SetNotes("x\x0Fy");
    LoadSubset(SaveSubset(typed), back);
    EXPECT_EQ(back.GetNotes(), "x\ny");
}

TEST_F(SubsetFixture, Subset_VersionZeroRecordHoldsOnlyCountsHaltAndAuxiliaries) {
    Subset subset;
    subset.SetNotes("kept");
    // The two zeros before the 12 are the tracking level and the class version. Then come 12
    // counts, halt 1, the auxiliaries 0.5 and 0.25 and the point 3, 4. There are no notes in the
    // text, so those set above must survive the load.
    LoadSubset("22 serialization::archive 18 0 0 12 1 5.0e-01 2.5e-01 3 4\n", subset);
    EXPECT_EQ(subset.GetCounts(), 12);
    EXPECT_TRUE(subset.IsHalt());
    EXPECT_EQ(subset.GetAuxPair(), std::make_pair(0.5, 0.25));
    EXPECT_EQ(subset.GetAuxPoint(), VECTOR2(3, 4));
    EXPECT_EQ(subset.GetNotes(), "kept");
}

TEST_F(SubsetFixture, Subset_RehearsalMarkOverrideStates) {
    Subset absent;
    const std::string withoutOverride = SaveSubset(absent);
    // The last 15 characters are the two focus names, each after its length of 4, and a 0 that
    // says there is no override.
    EXPECT_EQ(withoutOverride.substr(withoutOverride.size() - 15), "4 None 4 None 0");

    Subset empty;
    // An override that is present but empty differs from none at all: it must survive the archive
    // as present, and appear in the JSON as an empty text.
    empty.SetRehearsalMarkOverride(wxString());
    Subset back;
    LoadSubset(SaveSubset(empty), back);
    ASSERT_TRUE(back.GetRehearsalMarkOverride().has_value());
    EXPECT_TRUE(back.GetRehearsalMarkOverride()->empty());
    JsonValue subsets = JsonValue::array();
    empty.EmitJson(subsets, 0);
    EXPECT_EQ(subsets[0]["rehearsalMarkOverride"], "");

    // A version 5 record has no override: the subset keeps its own.
    std::string v5 = withoutOverride;
    // Turns the current record into a version 5 one: the version number goes from 6 to 5, and the
    // last two characters, a space and the 0 for no override, are cut off. Both edits are needed,
    // as the loader decides by the version whether to expect that value.
    v5.replace(v5.find("archive 18 0 6 "), 15, "archive 18 0 5 ");
    v5.erase(v5.size() - 2);
    Subset keeps;
    keeps.SetRehearsalMarkOverride(wxString("Q"));
    LoadSubset(v5, keeps);
    EXPECT_EQ(keeps.GetRehearsalMarkOverride(), wxString("Q"));
}

TEST_F(SubsetFixture, Subset_LoadedTextBoxesGetNewConsecutiveIds) {
    Subset subset;
    for (const char* text : {"one", "two\nlines", "three"}) {
        DrillTextCtrlObj box(true);
        box.SetContent(text);
        subset.AddTextCtrl(box);
    }
    Subset back;
    LoadSubset(SaveSubset(subset), back);
    auto& boxes = back.GetTextCtrlList();
    ASSERT_EQ(boxes.size(), 3u);
    // The ids are compared with that of the first box, since the test does not fix where the
    // numbering starts.
    EXPECT_EQ(boxes[1].GetId(), boxes[0].GetId() + 1);
    EXPECT_EQ(boxes[2].GetId(), boxes[0].GetId() + 2);
    EXPECT_EQ(boxes[1].GetContent(), "two\nlines");
    EXPECT_NE(back.GetTextCtrl(boxes[2].GetId()), nullptr);
    EXPECT_TRUE(back.RemoveTextCtrl(boxes[0].GetId()));
    // No loaded box has this id, so the call must report that it removed nothing.
    EXPECT_FALSE(back.RemoveTextCtrl(-7));
}

TEST_F(SubsetFixture, Subset_GroupsAreRebuiltByPerformerNameOnLoad) {
    auto list = PerformerListSingleton::GetInstance();
    auto p1 = cdz::test::AddNamedPerformer("1");
    auto p2 = cdz::test::AddNamedPerformer("2");
    Subset subset;
    subset.GetGroups().AddToPerformerGroup(p1, "Flags");
    subset.GetGroups().AddToPerformerGroup(p2, "Flags");
    subset.GetGroups().FindGroup("Flags")->SetDescription("front");
    const std::string text = SaveSubset(subset);

    list->DeletePerformerByName("2");
    // Gives up the test's own pointer as well, so that it does not keep the deleted performer
    // alive during the load.
    p2.reset();
    // The capture has to be in place before the load, which is when the missing performer is
    // reported.
    SetsLogCapture log;
    Subset back;
    LoadSubset(text, back);
    EXPECT_TRUE(log.Contains("Subset::ReinstateGroups performer doesn't exist!"));
    Group* flags = back.GetGroups().FindGroup("Flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->GetDescription(), "front");
    EXPECT_EQ(flags->GetCount(), 1);
    EXPECT_TRUE(flags->Contains("1"));
    // Performer 1 is now in two groups named Flags, that of the saved subset and that of the
    // loaded one.
    EXPECT_EQ(p1->GetOwningGroups().size(), 2u);
}

TEST_F(SubsetFixture, Subset_CopiesOwnTheirGroupsAndCopyFromDropsPerformersFromForms) {
    auto p1 = cdz::test::AddNamedPerformer("1");
    Subset source;
    source.SetCounts(5);
    source.SetNotes("n");
    source.SetHalt(true);
    source.GetFocus().SetFocus(PerformerFocus::ID_SECONDARY, "Flags");
    source.GetForms().push_back(MakeForm("Form 0 Set 1 Subset 0", 3));
    DrillTextCtrlObj box(true);
    box.SetContent("text");
    source.AddTextCtrl(box);
    source.GetGroups().AddToPerformerGroup(p1, "Flags");
    {
        // The copy lives in a scope of its own: once it is destroyed with its groups, the source's
        // group must still have its member. The forms are the same objects in both, unlike the
        // groups.
        Subset copy(source);
        EXPECT_EQ(copy.GetGroups().GetGroupMemberCount("Flags"), 1);
        EXPECT_NE(copy.GetGroups().FindGroup("Flags"), source.GetGroups().FindGroup("Flags"));
        EXPECT_EQ(copy.GetForms()[0], source.GetForms()[0]);
        EXPECT_EQ(copy.GetFocus().GetOwner(), &copy);
    }
    EXPECT_EQ(source.GetGroups().GetGroupMemberCount("Flags"), 1);

    Subset target;
    // The source has no override, so the T still found after CopyFrom shows that the target's own
    // was left alone.
    target.SetRehearsalMarkOverride(wxString("T"));
    target.CopyFrom(source);
    EXPECT_EQ(target.GetCounts(), 5);
    EXPECT_EQ(target.GetNotes(), "n");
    EXPECT_TRUE(target.IsHalt());
    EXPECT_EQ(target.GetFocus().GetFocusName(1), "Flags");
    EXPECT_EQ(target.GetRehearsalMarkOverride(), wxString("T"));
    ASSERT_EQ(target.GetForms().size(), 1u);
    // CopyFrom makes new forms with the same names but without performers, and the three placed in
    // the source's form stay there.
    EXPECT_NE(target.GetForms()[0], source.GetForms()[0]);
    EXPECT_EQ(target.GetForms()[0]->GetName(), "Form 0 Set 1 Subset 0");
    EXPECT_EQ(target.GetForms()[0]->GetPerformerCount(), 0);
    EXPECT_EQ(source.GetForms()[0]->GetPerformerCount(), 3);
    ASSERT_EQ(target.GetTextCtrlList().size(), 1u);
    // The copied box keeps the text, so that the copy saves it once no page control holds it.
    EXPECT_EQ(target.GetTextCtrlList()[0].GetText(), "text");
    EXPECT_EQ(target.GetGroups().GetGroupMemberCount("Flags"), 1);
}

TEST_F(SubsetFixture, Subset_FormsAreRenamedFoundAndTidied) {
    Subset subset;
    subset.GetForms().push_back(MakeForm("Form 7 Set 1 Subset 0", 0));
    subset.GetForms().push_back(MakeForm("Form 8 Set 1 Subset 0", 2));
    subset.GetForms().push_back(MakeForm("Form 9 Set 1 Subset 0", 0));
    // Puts form 8 well away from the rectangle from 0 to 1 used below, so that only forms 7 and 9
    // are collected.
    subset.GetForms()[1]->GetWidgetExpand() = WidgetExpand(VECTOR2(10, 10), VECTOR2(8, 8));
    // Only the set and subset numbers in a name change; the form number stays, so form 7 is still
    // form 7. The old names no longer find anything.
    subset.RenameForms(4, 2);
    EXPECT_EQ(subset.GetForms()[0]->GetName(), "Form 7 Set 4 Subset 2");
    EXPECT_NE(subset.GetFormByName("Form 8 Set 4 Subset 2"), nullptr);
    EXPECT_EQ(subset.GetFormByName("Form 8 Set 1 Subset 0"), nullptr);

    FormPod pod;
    subset.CollectFormsInRect(WidgetExpand(VECTOR2(1, 1), VECTOR2(0, 0)), pod);
    EXPECT_EQ(pod.GetFormCount(), 2);  // touching edges count as overlap

    // Empty means without performers: forms 7 and 9 go, and form 8 with its two stays.
    subset.RemoveEmptyForms();
    ASSERT_EQ(subset.GetForms().size(), 1u);
    EXPECT_EQ(subset.GetForms()[0]->GetName(), "Form 8 Set 4 Subset 2");
}

TEST_F(SubsetFixture, Subset_FocusTakesOnlyTheTimelineChoicesAndPlacesItsRow) {
    PerformerFocus focus;
    focus.SetFocus(PerformerFocus::ID_PRIMARY, "Winds");
    // An id that belongs to neither focus row is passed over without changing either name.
    focus.SetFocus(1300, "Ignored");
    EXPECT_EQ(focus.GetFocusName(0), "Winds");
    EXPECT_EQ(focus.GetFocusName(1), "None");
    focus.SetPlacement(10, 40);
    EXPECT_EQ(focus.GetPlacement(0), 14);
    EXPECT_EQ(focus.GetPlacement(1), 26);
    EXPECT_EQ(focus.GetPlacement(2), 12);
    focus.SetPlacement(10, 20);
    EXPECT_EQ(focus.GetPlacement(2), 5);
}

TEST_F(SubsetFixture, Subset_JsonImportReadsNotesAndMarksOnly) {
    Subset subset;
    // The counts of 99 are there to be ignored: the subset must keep its default of 8.
    subset.ConvertJson(JsonValue{{"counts", 99}, {"rehearsalMark", true}, {"rehearsalMarkOverride", "B2"}});
    EXPECT_EQ(subset.GetCounts(), 8);
    EXPECT_EQ(subset.GetNotes(), "null");  // missing text members read as the text "null"
    EXPECT_TRUE(subset.HasRehearsalMark());
    EXPECT_EQ(subset.GetRehearsalMarkOverride(), wxString("B2"));
}

TEST_F(SubsetFixture, Subset_ArrowsRoundTripThroughTheArchiveAndCopyDeeply) {
    Subset source;
    auto straight = std::make_shared<Bezier>(true);
    straight->SetColour(VECTOR4(1.0f, 0.0f, 0.0f, 1.0f));
    source.GetArrows().push_back(straight);
    source.GetArrows().push_back(
        std::make_shared<Bezier>(3, std::vector<VECTOR3>{VECTOR3(0, 0, 0), VECTOR3(2, 1, 0), VECTOR3(4, 0, 0)}));
    source.GetArrows().push_back(nullptr);  // an empty slot is not written

    const std::string text = SaveSubset(source);
    Subset loaded;
    LoadSubset(text, loaded);
    ASSERT_EQ(loaded.GetArrows().size(), 2u);
    // The same index fits both lists only because the empty slot comes last in the source.
    for (size_t i = 0; i < 2; ++i) {
        const Bezier& expected = *source.GetArrows()[i];
        const Bezier& actual = *loaded.GetArrows()[i];
        ASSERT_EQ(actual.GetNodeCount(), expected.GetNodeCount()) << i;
        for (int n = 0; n < expected.GetNodeCount(); ++n)
            EXPECT_EQ(*actual.GetNodePosition(n), *expected.GetNodePosition(n)) << i << " node " << n;
        EXPECT_NEAR(actual.GetLength(), expected.GetLength(), 1e-4f);
    }
    EXPECT_EQ(SaveSubset(loaded), text);

    // Older records hold the arrows as plain pointers.
    SubsetVersion3Record old;
    for (const auto& arrow : source.GetArrows())
        if (arrow)
            old.arrows.push_back(arrow.get());
    std::stringstream oldText;
    {
        cdz::files::TextOArchive oa(oldText);
        oa << static_cast<const SubsetVersion3Record&>(old);
    }
    Subset fromOld;
    LoadSubset(oldText.str(), fromOld);
    EXPECT_EQ(fromOld.GetCounts(), 6);
    EXPECT_EQ(fromOld.GetNotes(), "old");
    ASSERT_EQ(fromOld.GetArrows().size(), 2u);
    EXPECT_EQ(*fromOld.GetArrows()[1]->GetNodePosition(2), VECTOR3(4, 0, 0));

    // The copy constructor shares the arrows; CopyFrom owns copies of its own.
    Subset shared(source);
    EXPECT_EQ(shared.GetArrows()[0], straight);
    Subset target;
    // This arrow is there to be replaced: two arrows after CopyFrom, not three, show that the old
    // ones are dropped rather than added to.
    target.GetArrows().push_back(std::make_shared<Bezier>(true));
    target.CopyFrom(loaded);
    ASSERT_EQ(target.GetArrows().size(), 2u);
    EXPECT_NE(target.GetArrows()[1], loaded.GetArrows()[1]);
    // Moves the middle node of the loaded curve; the target's curve must still have it at 2, 1, 0.
    loaded.GetArrows()[1]->MoveNode(9.0f, 9.0f, 1, true);
    EXPECT_EQ(*target.GetArrows()[1]->GetNodePosition(1), VECTOR3(2, 1, 0));
}

// Old drill files track their subsets, and a focus record of version 0 ends with a
// back reference to the subset that holds it: it must come back as that subset.
TEST_F(SubsetFixture, Subset_VersionZeroFocusPointsBackToItsOwnSubset) {
    // The 0 after the first line feed is the subset's object id. The 2 0 behind the two focus
    // names refers back to that object, and the tempo of 120 ends the set.
    const std::string text =
        "22 serialization::archive 18 0 1 0 0 1 0 2 1 2\n"
        "0 5 0 1.000000000e-01 1.000000000e-01 3 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 Winds 4 None 2 0 "
        "1.200000000e+02\n";
    // The subset is read through its set and not by LoadSubset, because the back reference needs a
    // subset that the archive tracks as an object.
    DrillSet set;
    {
        std::stringstream stream(text);
        cdz::files::CheckedTextIArchive ia(stream);
        ia >> set;
    }
    ASSERT_EQ(set.GetSubsetCount(), 1);
    Subset* subset = set.GetSubset(0);
    EXPECT_EQ(subset->GetCounts(), 5);
    EXPECT_EQ(subset->GetAuxPoint(), VECTOR2(3, 4));
    EXPECT_EQ(subset->GetFocus().GetFocusName(0), "Winds");
    EXPECT_EQ(subset->GetFocus().GetFocusName(1), "None");
    EXPECT_EQ(subset->GetFocus().GetOwner(), subset);
    EXPECT_FLOAT_EQ(set.GetTempo(), 120.0f);
}
