#include "documents/DrillDocument.h"

#include "DrillBuilder.h"
#include "MoveKinds.h"
#include "forms/FormBezier.h"
#include "forms/BullPen.h"
#include "forms/FormCircle.h"
#include "motion/Bezier.h"
#include "props/PropMulti.h"
#include "LogCapture.h"
#include "FileText.h"
#include "TestHome.h"

#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCommands.h"
#include "sets/Subset.h"

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using cdz::test::ExpectSameText;
using cdz::test::ReadAll;
using cdz::test::WriteAll;

// Every performer's position at every count of every set.
std::vector<VECTOR3> PositionsEverywhere() {
    std::vector<VECTOR3> points;
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            for (int count = 0; count < dls->GetCountsForSet(set); ++count) {
                points.push_back(performer->ComputePositionAt(set, count));
            }
        }
    }
    return points;
}

// The timeline record as files before its music part were written.
struct TimelineWithoutMusic {
    const TimelineRecord* timeline = nullptr;
    void serialize(cdz::files::TextOArchive& ar, unsigned int /*version*/) {
        ar << timeline->useMusicTempo << timeline->countPositions << timeline->setTimes;
    }
};

// Writes a root of an older class version from the drill in memory, as the
// writers of those versions laid it out. The root's class version itself is
// patched into the header afterwards (see WriteOldRoot).
struct OldRoot {
    int layout = 0;
    const ProductionSegment* segment = nullptr;
    wxString fieldPath;
    // Forms of each set for the legacy block after the set list; empty: no block.
    std::vector<std::vector<std::shared_ptr<Form>>> legacyForms;
    const TimelineRecord* timeline = nullptr;

    void serialize(cdz::files::TextOArchive& ar, unsigned int /*version*/) {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        ar << sets->drillVersion;
        if (layout >= 1) {
            ar << *segment;
        }
        PerformerListSingleton::GetInstance()->WriteToArchive(ar);
        if (layout >= 1) {
            ar << fieldPath;
        }
        ar << static_cast<const DrillSetListSingleton&>(*sets);
        for (const auto& forms : legacyForms) {
            const int count = static_cast<int>(forms.size());
            ar << count;
            for (const auto& form : forms) form->Save(ar);
        }
        if (layout >= 3) {
            ar << *timeline;
        } else {
            const TimelineWithoutMusic old{timeline};
            ar << old;
            timeline->SaveMusic(ar);
        }
    }
};

}  // namespace

BOOST_CLASS_VERSION(TimelineWithoutMusic, 0)
BOOST_CLASS_TRACKING(TimelineWithoutMusic, boost::serialization::track_never)
BOOST_CLASS_VERSION(OldRoot, 0)
BOOST_CLASS_TRACKING(OldRoot, boost::serialization::track_never)

namespace {

void WriteOldRoot(const std::string& path, const OldRoot& root) {
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        archive << root;
    }
    std::string text = out.str();
    const std::string head = "serialization::archive 18 0 0 ";
    EXPECT_EQ(text.rfind("22 " + head, 0), 0u) << text.substr(0, 40);
    text.replace(3 + head.size() - 2, 1, std::to_string(root.layout));
    WriteAll(path, text);
}

int FormsInSet(int set) {
    const DrillSet* drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(set);
    int forms = 0;
    for (int i = 0; i < drillSet->GetSubsetCount(); ++i) forms += static_cast<int>(drillSet->GetSubset(i)->GetForms().size());
    return forms;
}

class DrillDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = cdz::test::FreshHome();
        Fresh();
    }
    void TearDown() override {
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    void Fresh() {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        // The body instance counts outlive the lists (as in the program, where one
        // list serves every drill): a fresh drill counts from none, whatever ran before.
        PerformerModels::Get().ReleaseModelInstances();
        production = ProductionInfo();
        timeline.Reset();
        FieldView::Get().GetFieldSettings().SetDefaults();
    }
    std::string Path(const std::string& name) const { return home + "/" + name; }
    bool Save(const std::string& path) {
        wxString error;
        return document.WriteFile(wxString::FromUTF8(path), error);
    }
    bool Load(const std::string& path) {
        // As the frame's load does: the file's segment becomes the production's only one.
        production.Clear();
        wxString error;
        long code = 0;
        return document.ReadFile(wxString::FromUTF8(path), error, code);
    }

    std::string home;
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document{production, timeline};
};

TEST_F(DrillDocumentTest, SavedLoadedAndSavedAgainGivesTheSameBytesAndPositions) {
    cdz::test::BuildDrill(3, 7);
    production.SetNumberOfSegments(2);
    production.GetSegment(1)->SetTitle("Closer");
    production.GetSegment(0)->SetWriter("Pat");
    timeline.useMusicTempo = true;
    timeline.setTimes = {0, 4000, 8000};
    timeline.countPositions = {10, 20};
    timeline.hasMusic = true;
    timeline.musicPath = "Music/show.mp3";
    timeline.showLength = 60000;
    timeline.musicStart = 250;
    const std::vector<VECTOR3> before = PositionsEverywhere();
    const TimelineRecord timelineBefore = timeline;
    ASSERT_TRUE(Save(Path("first.drl")));

    Fresh();
    ASSERT_TRUE(Load(Path("first.drl")));
    EXPECT_EQ(document.GetLoadedFileVersion(), DrillDocument::kFileVersion);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 7);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3);
    EXPECT_EQ(timeline, timelineBefore);
    EXPECT_EQ(production.GetSegment(-1)->GetWriter(), "Pat");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetGroups().GetGroupMemberCount("Brass"), 2);
    const std::vector<VECTOR3> after = PositionsEverywhere();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << "position " << i;
    }
    ASSERT_TRUE(Save(Path("second.drl")));
    ExpectSameText(ReadAll(Path("second.drl")), ReadAll(Path("first.drl")));
}

// Performers waiting in the staging area come back staged, in every set, from a drill saved after
// a set was added in front of the first; a drill saved while that edit lost their place in set 1
// (the row's name went along to set 2) gets them back in their row, with nothing logged.
TEST_F(DrillDocumentTest, StagedPerformersComeBackStagedAfterASetWasAddedInFront) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    sets->AddNewSet(8, -1, false, true);
    PerformerGroup group("section", true, false);
    std::vector<std::string> staged;
    for (int i = 0; i < 3; ++i) {
        group.Add(list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName));
        staged.push_back(group.GetPerformerAt(i)->GetName());
    }
    FieldView::Get().GetBullPen()->InsertGroup(&group);
    for (int set : {1, 2, 1}) {
        sets->SetCurrentSetAndCount(set, 0);
        SetCommands::AddSet();
    }
    ASSERT_EQ(sets->GetNumberOfSets(), 4);
    ASSERT_TRUE(Save(Path("staged.drl")));
    for (const std::string& name : staged) {
        const std::shared_ptr<Performer> performer = list->GetPerformerByName(name);
        performer->GetSetData(2)->SetFormName(performer->GetSetData(1)->GetFormName(0), 0);
        performer->GetSetData(1)->SetFormName(std::string(), 0);
    }
    ASSERT_TRUE(Save(Path("dropped.drl")));

    for (const char* file : {"staged.drl", "dropped.drl"}) {
        Fresh();
        cdz::test::LogCapture log;
        ASSERT_TRUE(Load(Path(file))) << file;
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << file << ":\n" << log.Lines(wxLOG_Error);
        const BullPen& pen = *FieldView::Get().GetBullPen();
        EXPECT_EQ(pen.GetRowNames(), std::vector<std::vector<std::string>>{staged}) << file;
        for (const std::string& name : staged) {
            const std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(name);
            ASSERT_TRUE(performer) << file;
            std::string row;
            EXPECT_TRUE(performer->IsInBullPen(row)) << file << ": " << name;
            for (int set = 2; set <= 4; ++set) {
                EXPECT_EQ(performer->GetSetData(set)->GetFormName(0), "") << file << ": " << name << " set " << set;
                EXPECT_EQ(performer->GetPositionAt(set, 0), performer->GetPositionAt(1, 0)) << file << ": set " << set;
            }
        }
        ASSERT_TRUE(Save(Path("again.drl")));
        ExpectSameText(ReadAll(Path("again.drl")), ReadAll(Path("staged.drl")));
    }
}

// The drill in memory goes while the file's is read: none of it may stay behind,
// whether it had more performers than the file or fewer.
TEST_F(DrillDocumentTest, LoadingOverADrillInMemoryLeavesOnlyTheFilesDrill) {
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Save(Path("three.drl")));
    for (const int inMemory : {1, 3, 6}) {
        Fresh();
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        cdz::test::BuildDrill(2, inMemory);
        // The drill in memory stands elsewhere, and its positions by count are already kept:
        // the file's performers may take the very blocks the old ones freed.
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
            performer->SetFieldPosition(performer->GetPositionAt(2, 0) + VECTOR3(3, 3, 0), 2, 0);
        }
        ASSERT_NE(list->GetPositionsAtCount(1, 1), nullptr);
        std::vector<std::weak_ptr<Performer>> old;
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) old.push_back(performer);
        ASSERT_TRUE(Load(Path("three.drl"))) << inMemory;
        EXPECT_EQ(list->GetPerformerCount(), 3) << inMemory;
        for (const auto& performer : old) EXPECT_TRUE(performer.expired()) << inMemory;
        for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
            for (int count = 0; count < sets->GetCountsForSet(set); ++count) {
                const VECTOR3* kept = list->GetPositionsAtCount(set, count);
                ASSERT_NE(kept, nullptr) << inMemory << " " << set << " " << count;
                const auto& loaded = PerformerListSingleton::GetPerformerList();
                for (std::size_t i = 0; i < loaded.size(); ++i) {
                    EXPECT_EQ(kept[i], loaded[i]->ComputePositionAt(set, count)) << inMemory << " " << set << " " << count;
                }
            }
        }
        ASSERT_TRUE(Save(Path("again.drl")));
        ExpectSameText(ReadAll(Path("again.drl")), ReadAll(Path("three.drl")));
    }
}

// The drill moved aside while another file is read comes back whole when the read
// fails (the same objects, bytes and body instances), and when the read works it
// goes without touching the new drill: a group that outlives its performers does
// not pick up the new drill's performers of the same names.
TEST_F(DrillDocumentTest, ADrillMovedAsideComesBackWholeOrGoesWithoutTouchingTheNewOne) {
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Save(Path("three.drl")));
    const std::string saved = ReadAll(Path("three.drl"));
    WriteAll(Path("cut.drl"), saved.substr(0, saved.size() / 2));
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerModels& models = PerformerModels::Get();
    const int instances = models.GetInstanceCount(PerformerModels::kMaleModelName);
    ASSERT_GT(instances, 0);
    std::shared_ptr<Performer> first = list->GetPerformerByName("1");
    ASSERT_NE(first, nullptr);
    const std::string text = document.WriteText();

    std::unique_ptr<DrillDocument::HeldDrill> held = document.MoveDrillAside();
    EXPECT_EQ(list->GetPerformerCount(), 0);
    EXPECT_EQ(sets->GetNumberOfSets(), 0);
    EXPECT_EQ(models.GetInstanceCount(PerformerModels::kMaleModelName), 0);
    EXPECT_FALSE(Load(Path("cut.drl")));
    EXPECT_TRUE(document.HasReplacedDrill());
    held->PutBack();
    held.reset();
    EXPECT_EQ(list->GetPerformerByName("1"), first);
    EXPECT_EQ(models.GetInstanceCount(PerformerModels::kMaleModelName), instances);
    ExpectSameText(document.WriteText(), text);

    PerformerGroup outliving("copy", false, false);
    outliving.Add(first);
    const std::weak_ptr<Performer> old = first;
    first.reset();
    held = document.MoveDrillAside();
    ASSERT_TRUE(Load(Path("three.drl")));
    const std::shared_ptr<Performer> loaded = list->GetPerformerByName("1");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, old.lock());
    held.reset();
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(models.GetInstanceCount(PerformerModels::kMaleModelName), instances);
    EXPECT_EQ(outliving.GetCount(), 0);
    EXPECT_EQ(loaded->GetOwningGroups().count(&outliving), 0u);
    EXPECT_EQ(list->GetPerformerByName("1"), loaded);
    ExpectSameText(document.WriteText(), saved);
}

TEST_F(DrillDocumentTest, PropsTravelWithTheirCarriersAndSaveTheSameBytesAgain) {
    cdz::test::BuildDrill(2, 3);
    const auto& performers = PerformerListSingleton::GetPerformerList();
    auto* group = new PropMulti;
    auto* riser = new Prop;
    riser->SetSize(VECTOR3(1, 1, 0.5f));
    group->AddProp(riser, 0, VECTOR3(0, 0, 0));
    auto* screen = new Prop;
    screen->SetPropType(Prop::kCutout, false);
    screen->SetColor(VECTOR3(0, 0.5f, 1));
    group->AddProp(screen, 90, VECTOR3(0, 2, 0));
    performers[0]->SetProp(group);
    auto* box = new Prop;
    box->SetSize(VECTOR3(2, 1, 0.25f));
    box->SetStandable(false);
    performers[2]->SetProp(box);
    // The list goes with the drill on Fresh(): only the names are kept.
    const std::string first = performers[0]->GetName();
    const std::string second = performers[1]->GetName();
    const std::string third = performers[2]->GetName();
    ASSERT_TRUE(Save(Path("props.drl")));

    Fresh();
    ASSERT_TRUE(Load(Path("props.drl")));
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    auto carrier = list->GetPerformerByName(first);
    ASSERT_TRUE(carrier && carrier->IsProp());
    ASSERT_TRUE(carrier->GetProp()->IsMulti());
    auto* readGroup = static_cast<PropMulti*>(carrier->GetProp());
    ASSERT_EQ(readGroup->GetPropCount(), 2);
    EXPECT_EQ(readGroup->GetProp(0)->GetSize(), VECTOR3(1, 1, 0.5f));
    EXPECT_EQ(readGroup->GetProp(1)->GetPropType(), Prop::kCutout);
    EXPECT_FLOAT_EQ(readGroup->GetProp(1)->GetAngle(), 90);
    auto boxCarrier = list->GetPerformerByName(third);
    ASSERT_TRUE(boxCarrier && boxCarrier->IsProp() && !boxCarrier->GetProp()->IsMulti());
    EXPECT_FALSE(boxCarrier->GetProp()->IsStandable());
    EXPECT_FALSE(list->GetPerformerByName(second)->IsProp());
    ASSERT_TRUE(Save(Path("props2.drl")));
    ExpectSameText(ReadAll(Path("props2.drl")), ReadAll(Path("props.drl")));
}

// Models that note every body and prop model they are asked for, and on which thread.
class ThreadNotingModels : public PerformerModels {
public:
    ThreadNotingModels() { PerformerModels::Set(this); }
    ~ThreadNotingModels() override { PerformerModels::Set(nullptr); }
    int NewModelInstance(const wxString& model) override {
        prv_Note("body " + model.utf8_string());
        return PerformerModels::NewModelInstance(model);
    }
    void DeleteModelInstance(const wxString& model, int index) override {
        prv_Note("release " + model.utf8_string());
        PerformerModels::DeleteModelInstance(model, index);
    }
    int LoadPropModel(const wxString& /*configPath*/) override {
        prv_Note("prop model");
        return 7;
    }
    std::vector<std::string> calls;
    int elsewhere = 0;

private:
    void prv_Note(const std::string& call) {
        calls.push_back(call);
        elsewhere += std::this_thread::get_id() != _home ? 1 : 0;
    }
    std::thread::id _home = std::this_thread::get_id();
};

// An open reads the records of a drill on a thread whose heap holds no other drill;
// the bodies and prop models are the windows' and are still made on the reading
// thread, in the order the performers were read, with the indices they had.
TEST_F(DrillDocumentTest, ADrillOpenedOverAnotherTakesItsBodiesAndPropsOnTheReadingThreadInOrder) {
    ThreadNotingModels models;
    cdz::test::BuildDrill(2, 4);
    const auto& performers = PerformerListSingleton::GetPerformerList();
    performers[1]->SetModel(PerformerModels::kFemaleModelName);
    auto* drum = new Prop;
    drum->SetModelName("ConcertBass");
    drum->SetPropType(Prop::kModel, true);
    performers[3]->SetProp(drum);
    std::vector<std::string> bodies;
    std::vector<std::string> made;
    for (const auto& performer : performers) {
        bodies.push_back(performer->GetModelName().utf8_string() + "#" + std::to_string(performer->GetModelIndex()));
        made.push_back("body " + performer->GetModelName().utf8_string());
    }
    ASSERT_TRUE(Save(Path("threads.drl")));

    // Twice: the second open reads over the first one's drill, on the other thread.
    for (int open = 0; open < 2; ++open) {
        std::unique_ptr<DrillDocument::HeldDrill> held = document.MoveDrillAside();
        models.calls.clear();
        ASSERT_TRUE(Load(Path("threads.drl")));
        std::vector<std::string> taken = models.calls;
        held.reset();
        EXPECT_EQ(models.elsewhere, 0);
        // The prop's model is read with its performer's record, before the bodies are handed out.
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.front(), "prop model");
        taken.erase(taken.begin());
        EXPECT_EQ(taken, made);
        std::vector<std::string> read;
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
            read.push_back(performer->GetModelName().utf8_string() + "#" + std::to_string(performer->GetModelIndex()));
        }
        EXPECT_EQ(read, bodies);
    }
}

// Forms of one subset that share a name (as legacy forms renamed after their set
// may) are all written; the load gives the later ones free names.
TEST_F(DrillDocumentTest, FormsSharingANameAreAllKept) {
    cdz::test::BuildDrill(2, 2);
    for (const auto& form : DrillSetListSingleton::GetInstance()->GetDrillSetAt(1)->GetSubset(0)->GetForms()) {
        form->SetName("Form 0 Set 1 Subset 0");
    }
    ASSERT_EQ(FormsInSet(1), 6);
    ASSERT_TRUE(Save(Path("same.drl")));
    Fresh();
    ASSERT_TRUE(Load(Path("same.drl")));
    EXPECT_EQ(FormsInSet(1), 6);
}

TEST_F(DrillDocumentTest, RootRecordLeadsWithFileVersionDrillVersionAndSegment) {
    cdz::test::BuildDrill(1, 1);
    ASSERT_TRUE(Save(Path("head.drl")));
    const std::string text = ReadAll(Path("head.drl"));
    EXPECT_EQ(text.rfind("22 serialization::archive 18 0 5 30 8.999999762e-01 0 2 ", 0), 0u) << text.substr(0, 80);
    // No canvas file: the path is NONE and the inline field follows it.
    EXPECT_NE(text.find(" 4 NONE 0 10 "), std::string::npos);
}

TEST_F(DrillDocumentTest, NewerFileVersionStopsAfterTheVersion) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("new.drl")));
    std::string text = ReadAll(Path("new.drl"));
    text.replace(text.find(" 0 5 30 "), 8, " 0 5 31 ");
    WriteAll(Path("new.drl"), text);
    Fresh();
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Load(Path("new.drl")));
    EXPECT_EQ(document.GetLoadedFileVersion(), 31);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2);

    ProductionSegment segment;
    segment.SetTitle("kept");
    EXPECT_FALSE(DrillDocument::ReadSegment(wxString::FromUTF8(Path("new.drl")), segment));
    EXPECT_EQ(segment.GetTitle(), "kept");
}

TEST_F(DrillDocumentTest, ReadSegmentTakesOnlyTheHead) {
    cdz::test::BuildDrill(1, 2);
    production.GetSegment(-1)->SetTitle("Opener");
    production.SetProductionPath("/shows/fall.Cdz");
    ASSERT_TRUE(Save(Path("head.drl")));
    ProductionSegment segment;
    ASSERT_TRUE(DrillDocument::ReadSegment(wxString::FromUTF8(Path("head.drl")), segment));
    EXPECT_EQ(segment.GetTitle(), "Opener");
    EXPECT_EQ(segment.GetProductionPath(), "/shows/fall.Cdz");
}

// Older roots, made from a new file whose field is a canvas file: version 4 has
// no file version; 2 and 1 keep the music part after a timeline record of version 0.
TEST_F(DrillDocumentTest, OlderRootVersionsAreReadByTheirLayout) {
    cdz::test::BuildDrill(2, 3);
    FieldView::Get().GetFieldSettings().SetCanvasName("Canvases/field.cnv");
    timeline.setTimes = {0, 4000};
    timeline.countPositions = {10};
    timeline.hasMusic = true;
    timeline.musicPath = "show.mp3";
    timeline.showLength = 60000;
    ASSERT_TRUE(Save(Path("now.drl")));
    const std::string now = ReadAll(Path("now.drl"));
    const TimelineRecord saved = timeline;
    auto replaced = [](std::string text, const std::string& from, const std::string& to, bool last = false) {
        const size_t at = last ? text.rfind(from) : text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string v4 = replaced(now, " 18 0 5 30 ", " 18 0 4 ");
    const std::string v3 = replaced(v4, " 18 0 4 ", " 18 0 3 ");
    const std::string v2 = replaced(replaced(v3, " 18 0 3 ", " 18 0 2 "), " 0 1 0 1 0 10 2 0 0 4000 1 8 show.mp3",
                                    " 0 0 0 1 0 10 2 0 0 4000 1 8 show.mp3", true);
    const std::string v1 = replaced(v2, " 18 0 2 ", " 18 0 1 ");
    std::vector<wxString> canvases;
    document.SetCanvasFileLoader([&canvases](const wxString& path) { canvases.push_back(path); });
    for (const auto& [version, text] : std::vector<std::pair<int, std::string>>{{4, v4}, {3, v3}, {2, v2}, {1, v1}}) {
        WriteAll(Path("old.drl"), text);
        Fresh();
        canvases.clear();
        ASSERT_TRUE(Load(Path("old.drl"))) << version;
        EXPECT_EQ(document.GetLoadedFileVersion(), 0) << version;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3) << version;
        EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2) << version;
        EXPECT_EQ(timeline, saved) << version;
        EXPECT_EQ(canvases, std::vector<wxString>{"Canvases/field.cnv"}) << version;
        // Saved again, it is today's file.
        ASSERT_TRUE(Save(Path("again.drl")));
        ExpectSameText(ReadAll(Path("again.drl")), now);
    }
}

// A root of version 0 holds no segment and no field: both stay as they were.
// Roots 0 and 1 below drill version 0.9 keep each set's forms in a block after
// the set list; roots 0 to 2 keep the music part after the timeline record.
TEST_F(DrillDocumentTest, OldestRootsReadLegacyFormsAndTheMusicAfterTheTimeline) {
    struct Case { int layout; float drillVersion; std::vector<int> forms; };
    for (const Case& c : {Case{0, 0.5f, {2, 1}}, Case{0, 0.9f, {0, 0}}, Case{1, 0.5f, {2, 1}},
                          Case{1, 0.9f, {0, 0}}}) {
        const std::string label = "layout " + std::to_string(c.layout) + " drill version " + std::to_string(c.drillVersion);
        Fresh();
        cdz::test::BuildDrill(2, 3);
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->GetDrillSetAt(1)->GetSubset(0)->DeleteForms();
        sets->drillVersion = c.drillVersion;
        timeline.setTimes = {0, 4000};
        timeline.countPositions = {10};
        timeline.hasMusic = true;
        timeline.musicPath = "show.mp3";
        timeline.showLength = 60000;
        timeline.musicStart = 120;
        const TimelineRecord saved = timeline;
        ProductionSegment fileSegment;
        fileSegment.SetTitle("From the file");
        OldRoot root{c.layout, &fileSegment, "Canvases/field.cnv", {}, &timeline};
        if (c.drillVersion < 0.9f) {
            root.legacyForms = {{std::make_shared<FormLine>(), std::make_shared<FormArc>()},
                                {std::make_shared<FormCircle>()}};
            float offset = 0.0f;
            for (auto& forms : root.legacyForms) {
                for (auto& form : forms) {
                    form->AddFirstDot(VECTOR3(offset, 2.0f, 0.0f));
                    offset += 3.0f;
                }
            }
        }
        WriteOldRoot(Path("old.drl"), root);

        Fresh();
        ASSERT_NE(production.GetSegment(-1), nullptr);
        production.GetSegment(-1)->SetTitle("Open before");
        FieldSettings& field = FieldView::Get().GetFieldSettings();
        field.SetCanvasName("Canvases/before.cnv");
        field.SetHashOffset(7.5f);
        std::vector<wxString> canvases;
        document.SetCanvasFileLoader([&canvases](const wxString& path) { canvases.push_back(path); });
        wxString error;
        long code = 0;
        ASSERT_TRUE(document.ReadFile(wxString::FromUTF8(Path("old.drl")), error, code)) << label << " " << error;
        EXPECT_EQ(document.GetLoadedFileVersion(), 0) << label;
        sets = DrillSetListSingleton::GetInstance();
        EXPECT_FLOAT_EQ(sets->drillVersion, c.drillVersion) << label;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3) << label;
        ASSERT_EQ(sets->GetNumberOfSets(), 2) << label;
        EXPECT_EQ((std::vector<int>{FormsInSet(1), FormsInSet(2)}), c.forms) << label;
        EXPECT_EQ(timeline, saved) << label;
        if (c.layout == 0) {
            EXPECT_EQ(production.GetSegment(-1)->GetTitle(), "Open before") << label;
            EXPECT_EQ(field.GetCanvasName(), "Canvases/before.cnv") << label;
            EXPECT_TRUE(canvases.empty()) << label;
        } else {
            EXPECT_EQ(production.GetSegment(-1)->GetTitle(), "From the file") << label;
            EXPECT_EQ(canvases, std::vector<wxString>{"Canvases/field.cnv"}) << label;
        }
        EXPECT_FLOAT_EQ(field.GetHashOffset(), 7.5f) << label;
        // What was read is written again as today's file and reads back the same.
        ASSERT_TRUE(Save(Path("again.drl"))) << label;
        const std::string again = ReadAll(Path("again.drl"));
        Fresh();
        ASSERT_TRUE(Load(Path("again.drl"))) << label;
        EXPECT_EQ((std::vector<int>{FormsInSet(1), FormsInSet(2)}), c.forms) << label;
        ASSERT_TRUE(Save(Path("third.drl"))) << label;
        ExpectSameText(ReadAll(Path("third.drl")), again);
    }
}

// Roots 1 to 3 never hold the field inline: with the path NONE the field keeps
// what it had, and no canvas file is loaded.
TEST_F(DrillDocumentTest, RootsBeforeTheInlineFieldKeepTheFieldForThePathNone) {
    for (int layout : {1, 2, 3}) {
        Fresh();
        cdz::test::BuildDrill(2, 3);
        timeline.setTimes = {0, 4000};
        timeline.hasMusic = false;
        timeline.showLength = 30000;
        timeline.musicStart = 40;
        const TimelineRecord saved = timeline;
        ProductionSegment fileSegment;
        fileSegment.SetTitle("Opener");
        WriteOldRoot(Path("old.drl"), OldRoot{layout, &fileSegment, DrillDocument::kNoCanvas, {}, &timeline});

        Fresh();
        FieldSettings& field = FieldView::Get().GetFieldSettings();
        field.SetCanvasName("Canvases/before.cnv");
        field.SetHashOffset(7.5f);
        field.SetScale(2.0f);
        std::vector<wxString> canvases;
        document.SetCanvasFileLoader([&canvases](const wxString& path) { canvases.push_back(path); });
        ASSERT_TRUE(Load(Path("old.drl"))) << layout;
        EXPECT_TRUE(canvases.empty()) << layout;
        EXPECT_EQ(field.GetCanvasName(), "Canvases/before.cnv") << layout;
        EXPECT_FLOAT_EQ(field.GetHashOffset(), 7.5f) << layout;
        EXPECT_FLOAT_EQ(field.GetScale(), 2.0f) << layout;
        EXPECT_EQ(production.GetSegment(-1)->GetTitle(), "Opener") << layout;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3) << layout;
        EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2) << layout;
        EXPECT_EQ(timeline, saved) << layout;
    }
}

TEST_F(DrillDocumentTest, DuplicateAndNonNumericNamesAreRenumberedAfterTheHighest) {
    struct Case {
        std::vector<std::string> saved;
        std::vector<std::string> loaded;
        int last;
    };
    // Without one numeric name among them, every performer is still kept, numbered from 1.
    const Case cases[] = {
        {{"1", "2", "2", "x"}, {"1", "2", "3", "4"}, 4},
        {{"a", "b", "c"}, {"1", "2", "3"}, 3},
    };
    for (const Case& c : cases) {
        Fresh();
        cdz::test::BuildDrill(1, static_cast<int>(c.saved.size()));
        auto& performers = PerformerListSingleton::GetPerformerList();
        for (size_t i = 0; i < c.saved.size(); ++i) performers[i]->SetName(c.saved[i]);
        ASSERT_TRUE(Save(Path("names.drl")));
        Fresh();
        ASSERT_TRUE(Load(Path("names.drl")));
        std::vector<std::string> names;
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) names.push_back(performer->GetName());
        EXPECT_EQ(names, c.loaded);
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetLastPerformerNumber(), c.last);
    }
}

TEST_F(DrillDocumentTest, FailedSaveKeepsTheOldFile) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("keep.drl")));
    const std::string saved = ReadAll(Path("keep.drl"));
    WriteAll(Path("plain"), "a file, not a folder");
    EXPECT_FALSE(Save(Path("plain/under.drl")));

    ASSERT_EQ(mkdir(Path("locked").c_str(), 0755), 0);
    ASSERT_TRUE(Save(Path("locked/keep.drl")));
    chmod(Path("locked").c_str(), 0555);
    if (access(Path("locked").c_str(), W_OK) != 0) {  // root writes anywhere
        PerformerListSingleton::GetInstance()->AddNewPerformer(1, 1, PerformerModels::kMaleModelName);
        const std::string lockedBefore = ReadAll(Path("locked/keep.drl"));
        EXPECT_FALSE(Save(Path("locked/keep.drl")));
        EXPECT_EQ(ReadAll(Path("locked/keep.drl")), lockedBefore);
    }
    chmod(Path("locked").c_str(), 0755);
    EXPECT_EQ(ReadAll(Path("keep.drl")), saved);
}

// A disk that fills up midway (a file size limit stands in for it): the save
// fails, the old file stays as it was and no temporary file is left behind.
TEST_F(DrillDocumentTest, SaveThatRunsOutOfRoomKeepsTheOldFile) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("full.drl")));
    const std::string saved = ReadAll(Path("full.drl"));
    cdz::test::BuildDrill(4, 40);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = saved.size() + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Save(Path("full.drl"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(Path("full.drl")), saved);
    for (const auto& item : std::filesystem::directory_iterator(home)) {
        EXPECT_EQ(item.path().filename().string().find(".full.drl"), std::string::npos) << item.path();
    }
}

// The archive library indexes its class table with the class id of a pointer
// record unchecked, and reads a record of any class it holds before it checks
// the class belongs there: such files must be refused, never read into a
// crash, and no half-read set list stays (the frame puts the open drill back).
TEST_F(DrillDocumentTest, ForeignClassIdsInPointerRecordsAreRefused) {
    cdz::test::BuildDrill(3, 2);
    DrillSetListSingleton::GetInstance()->SetStartingSet(7);
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    // The set list: its preamble, the starting set, the vector's preamble, the
    // set count, the item version, then the first set's pointer record.
    const std::string sets = " 0 1 7 0 0 3 0 ";
    const size_t at = good.find(sets);
    ASSERT_NE(at, std::string::npos);
    const size_t id = at + sets.size();
    const size_t end = good.find(' ', id);
    for (const std::string classId : {"999", "-7", "0", "3", "4"}) {
        std::string bad = good;
        bad.replace(id, end - id, classId);
        WriteAll(Path("bad.drl"), bad);
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("bad.drl")), error, code)) << classId;
        EXPECT_TRUE(error.Contains("class")) << classId << ": " << error;
        EXPECT_TRUE(document.HasReplacedDrill()) << classId;
        EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 0) << classId;
    }
    WriteAll(Path("good.drl"), good);
    EXPECT_TRUE(Load(Path("good.drl")));
}

// Well-formed files whose values no drill holds (each would take gigabytes
// once the drill's tables are built) are refused, naming the value.
TEST_F(DrillDocumentTest, ValuesNoDrillHoldsAreRefusedNamingTheValue) {
    cdz::test::BuildDrill(3, 2);
    DrillSetListSingleton::GetInstance()->SetStartingSet(7);
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    Subset* subset = DrillSetListSingleton::GetInstance()->GetDrillSetAt(2)->GetSubset(1);
    subset->SetCounts(2000000000);
    ASSERT_TRUE(Save(Path("long.drl")));
    subset->SetCounts(8);
    // The performer list's preamble and count, then the first performer's pointer record.
    std::smatch performers;
    ASSERT_TRUE(std::regex_search(good, performers, std::regex(" 0 7 (2) [0-9]+ 0 6 ")));
    std::string many = good;
    many.replace(static_cast<size_t>(performers.position(1)), 1, "2147483647");
    // The set list: its preamble, the starting set, the vector's preamble, the set count.
    const std::string sets = " 0 1 7 0 0 3 0 ";
    ASSERT_NE(good.find(sets), std::string::npos);
    std::string manySets = good;
    manySets.replace(good.find(sets), sets.size(), " 0 1 7 0 0 2000000000 0 ");
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    for (const Case& c : {Case{"long", ReadAll(Path("long.drl")), "2000000000 counts in a subset"},
                          Case{"performers", many, "2147483647 performers"},
                          Case{"sets", manySets, "2000000000 items"}}) {
        WriteAll(Path("bad.drl"), c.text);
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("bad.drl")), error, code)) << c.name;
        EXPECT_TRUE(error.Contains(c.says)) << c.name << ": " << error;
        EXPECT_TRUE(DrillDocument::DescribeUnreadable(wxString::FromUTF8(Path("bad.drl")), code)
                        .Contains("damaged"))
            << c.name;
    }
    ASSERT_TRUE(Load(Path("good.drl")));
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3);
}

// Inputs on which the fuzzer brought the archive library down, read as the
// program reads them: each is refused with a message, and a sound file reads
// after them.
TEST_F(DrillDocumentTest, FuzzedCrashInputsAreRefused) {
    cdz::test::BuildDrill(2, 2);
    ASSERT_TRUE(Save(Path("good.drl")));
    int inputs = 0;
    for (const auto& item : std::filesystem::directory_iterator(cdz::test::TestDataDir() + "/files/fuzz")) {
        if (item.path().extension() != ".drl") {
            continue;
        }
        ++inputs;
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(item.path().string(), error, code)) << item.path();
        EXPECT_FALSE(error.empty()) << item.path();
    }
    EXPECT_GT(inputs, 0);
    ASSERT_TRUE(Load(Path("good.drl")));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2);
}

// A damaged length asking for gigabytes is refused before the reader takes
// and fills them: no file holds more characters than it has.
TEST_F(DrillDocumentTest, LengthsAskingForGigabytesAreRefused) {
    cdz::test::BuildDrill(1, 2);
    wxString error;
    long code = 0;
    EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(cdz::test::TestDataDir() + "/files/fuzz/drill-huge-text.drl"),
                                   error, code));
    EXPECT_TRUE(error.Contains("characters left in the file")) << error;
}

TEST_F(DrillDocumentTest, DamagedFilesAreRefusedWithAnError) {
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"foreign", "PK\x03\x04 this is a zip, not a drill"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut in the header", good.substr(0, 20)},
        {"garbled numbers", std::string(good).replace(good.find(" 0 5 30 "), 8, " 0 5 zz ")},
    };
    for (const auto& [name, text] : cases) {
        WriteAll(Path("bad.drl"), text);
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("bad.drl")), error, code)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    wxString error;
    long code = 0;
    EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("missing.drl")), error, code));
}

// A file cut anywhere inside a list of records read through pointers (the set
// list with its subsets, a performer's count events, a multi prop's parts, the
// legs of a move made of legs) is
// refused as damaged, and what was read of the list is freed once: the record
// the reader was in when the text ran out included (a sanitiser or the
// allocator's own check stops a second free).
TEST_F(DrillDocumentTest, FilesCutInsideAListOfRecordsAreRefusedAndWhatWasReadIsFreedOnce) {
    cdz::test::BuildDrill(3, 2);
    DrillSetListSingleton::GetInstance()->SetStartingSet(7);
    auto* group = new PropMulti;
    group->AddProp(new Prop, 0, VECTOR3(0, 0, 0));
    group->AddProp(new Prop, 90, VECTOR3(0, 2, 0));
    PerformerListSingleton::GetPerformerList()[1]->SetProp(group);
    // A halt on a spot found nowhere else, then a move of two legs.
    const auto [halt, legs] = cdz::test::MoveKindPair(3, VECTOR3(12.25f, 3.5f, 0), VECTOR3(14, 6, 0));
    PerformerListSingleton::GetPerformerList()[0]->SetMoveForSubset(3, halt, 0);
    PerformerListSingleton::GetPerformerList()[0]->SetMoveForSubset(3, legs, 1);
    // A performer half read with its prop would keep holding it.
    const int propHolders = Performer::GetPropHolderCount();
    // A circle with its outline, a curve form on curved segments (their control points) with dots,
    // and an arrow.
    Subset* subset = DrillSetListSingleton::GetInstance()->GetDrillSetAt(1)->GetSubset(0);
    const std::vector<std::shared_ptr<Form>>& forms = subset->GetForms();
    auto circle = std::dynamic_pointer_cast<FormCircle>(forms[2]);
    auto curve = std::dynamic_pointer_cast<FormBezier>(forms[4]);
    ASSERT_TRUE(circle && curve);
    circle->SetPoint(VECTOR2(5, 5), FormCircle::POINT_CENTRE);
    circle->SetPoint(VECTOR2(7, 5), FormCircle::POINT_RADIUS);
    circle->Initialize(true);
    curve->AddPoint(VECTOR3(0, 0, 0));
    curve->AddPoint(VECTOR3(3, 1, 0));
    curve->AddPoint(VECTOR3(5, 4, 0));
    curve->GetBezier()->SetAllSegmentTypes(3);
    curve->SetDotCount(3);
    subset->GetArrows().push_back(
        std::make_shared<Bezier>(2, std::vector<VECTOR3>{VECTOR3(1, 1, 0), VECTOR3(4, 2, 0)}));
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    struct Case {
        const char* name;
        // Where the list's record starts, and how much of the text past it to cut in
        // (up to `until` when given).
        std::string from;
        size_t length;
        std::string until;
    };
    const Case cases[] = {
        // The set list: its preamble, the starting set, the vector's preamble, the set count.
        {"sets", " 0 1 7 0 0 3 0 ", std::string::npos, ""},
        {"count events", "CEAngleLowerBody", 600, ""},
        {"multi prop", "PropMulti", 400, ""},
        // The halt's curve, then the move of legs whole.
        {"legs", "1.225000000e+01 3.500000000e+00", 900, ""},
        // The performer list from the second performer's record (the one with the prop) to the groups.
        {"performers", "6 Female", std::string::npos, "5 Brass 0 "},
        // The field's last colours and its staging area, up to the set list.
        {"staging area", "rgb(110, 110, 110)", std::string::npos, " 0 1 7 0 0 3 0 "},
        // The forms after the arc's name: the circle's outline points and its dots.
        {"outline", "Form 1 Set 1 Subset 0 502 ", std::string::npos, "Form 2 Set"},
        // The forms after the block's name: the curve form's curve, its segments' control points, its dots.
        {"curve form", "Form 3 Set 1 Subset 0 500 ", std::string::npos, "Form 4 Set"},
    };
    for (const Case& c : cases) {
        const size_t start = good.find(c.from);
        ASSERT_NE(start, std::string::npos) << c.name;
        size_t end = c.length == std::string::npos ? good.size() - 1 : std::min(good.size() - 1, start + c.length);
        if (!c.until.empty()) {
            end = good.find(c.until, start);
            ASSERT_NE(end, std::string::npos) << c.name;
        }
        int cuts = 0;
        for (size_t at = good.find(' ', start); at < end; at = good.find(' ', at + 1)) {
            WriteAll(Path("cut.drl"), good.substr(0, at + 1));
            ++cuts;
            wxString error;
            long code = 0;
            ASSERT_FALSE(document.ReadFile(wxString::FromUTF8(Path("cut.drl")), error, code)) << c.name << " " << at;
            EXPECT_FALSE(error.empty()) << c.name << " " << at;
            EXPECT_TRUE(DrillDocument::DescribeUnreadable(wxString::FromUTF8(Path("cut.drl")), code).Contains("damaged"))
                << c.name << " " << at << ": " << error;
            // No half-read set list stays: none, or all of them once the list was read whole.
            const int sets = DrillSetListSingleton::GetInstance()->GetNumberOfSets();
            EXPECT_TRUE(sets == 0 || sets == 3) << c.name << " " << at << ": " << sets;
        }
        EXPECT_GT(cuts, 20) << c.name;
    }
    ASSERT_TRUE(Load(Path("good.drl")));
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3);
    EXPECT_EQ(Performer::GetPropHolderCount(), propHolders);
    ASSERT_TRUE(Save(Path("again.drl")));
    ExpectSameText(ReadAll(Path("again.drl")), good);
}

}  // namespace
