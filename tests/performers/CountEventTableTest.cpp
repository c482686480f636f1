#include "performers/CountEventTable.h"

#include "PerformerTestSupport.h"
#include "foundation/Ids.h"
#include "motion/CountControl.h"
#include "motion/CountEventState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The table of count events in force must give, at every count of every set and for
// every performer, exactly what replaying the set's start and events gives, for every
// kind of event and again after every kind of edit of the events or of a set's start.
class CountEventTableTest : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        Build({{8}, {8}, {6}});
        for (int i = 0; i < 3; ++i) Add(float(i), 0.0f);
        // Every kind, with and without delay and propagation, several at one count.
        Place(0, 1, 0, new CEMarchingTechnique(CEMarchingTechnique::STYLE_STRAIGHT_LEG));
        Place(0, 1, 2, new CEAngleUpperBody(90.0f, CEAngleUpperBody::FACING_NONE, 0.5f));
        Place(0, 1, 2, new CEAngleLowerBody(45.0f));
        Place(0, 1, 7, new CEEquipmentChange(3));
        Place(1, 1, 3, new CEAnimation(0.0f, "Wave", 0.25f, false));
        Place(1, 2, 0, new CEInstrumentPose(CEInstrumentPose::POSE_PLAYING, 1.0f, "Horns"));
        Place(1, 2, 5, new CEUniformChange("Blue"));
        Place(2, 2, 1, new CEEquipmentTexture("Stripes"));
        Place(2, 2, 4, new CEAngleLowerBody(180.0f));
        Place(2, 3, 3, new CEUniformChange("Green"));
        Place(2, 3, 3, new CEAngleUpperBody(-30.0f));
    }
    int Performers() const { return static_cast<int>(list->GetPerformerList().size()); }
    std::shared_ptr<Performer> At(int i) { return list->GetPerformerList()[static_cast<std::size_t>(i)]; }
    void Place(int performer, int set, int count, CountEvent* event) { At(performer)->AddCountEvent(set, count, event); }
    CountControl* Events(int performer, int set) {
        return At(performer)->GetSetData(set)->GetMotionControl()->GetCountControl();
    }
    // Everything a state holds that stepping copies.
    static std::string Text(const CountEventState& state) {
        JsonValue json = JsonValue::object();
        state.EmitJson(json);
        std::string text = json.dump();
        for (int type : {1700, 1701, 1702, 1704, 1705, 1706, 1707, 1708}) {
            const CountEvent* event = state.GetEvent(type);
            text += ' ' + std::to_string(event->GetDelay()) + (event->GetPropagate() ? "p" : "-");
        }
        // Equipment ids outside the field's list all write as "None".
        return text + " e" + std::to_string(state.GetEquipmentChange()->equipment) + " #" +
               std::to_string(state.GetEventCounter());
    }
    // Performer i's state at every count of every set (and a count past the end), by replay.
    std::vector<std::string> Replayed() {
        std::vector<std::string> texts;
        for (int i = 0; i < Performers(); ++i) {
            for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
                for (int count = -1; count <= dls->GetCountsForSet(set); ++count) {
                    CountEventState state = *At(i)->GetSetData(set)->GetEventState();
                    Events(i, set)->GetStatusUpTo(count, state);
                    texts.push_back(Text(state));
                }
            }
        }
        return texts;
    }
    std::vector<std::string> FromTable() {
        std::vector<std::string> texts;
        CountEventState state;
        for (int i = 0; i < Performers(); ++i) {
            for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
                const CountEventTable::SetStates* states = table.GetSet(list->GetPerformerList(), set);
                EXPECT_NE(states, nullptr);
                for (int count = -1; count <= dls->GetCountsForSet(set); ++count) {
                    if (states == nullptr) {
                        texts.emplace_back();
                        continue;
                    }
                    states->At(static_cast<std::size_t>(i), count).CopyTo(state);
                    texts.push_back(Text(state));
                }
            }
        }
        return texts;
    }
    CountEventTable table;
};

TEST_F(CountEventTableTest, GivesTheReplayedStateAtEveryCountAndAfterEveryEdit) {
    ASSERT_EQ(FromTable(), Replayed());
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits = {
        {"add", [&] { Place(1, 2, 2, new CEEquipmentChange(9)); }},
        {"replace at a count", [&] { Place(0, 1, 2, new CEAngleLowerBody(10.0f)); }},
        {"delete", [&] { At(2)->DeleteCountEvent(2, 4, cdz::kEventAngleLowerBody); }},
        {"move to another count",
         [&] {
             Events(0, 1)->DeleteCountEvent(cdz::kEventEquipmentChange, 7);
             Events(0, 1)->AddCountEvent(4, new CEEquipmentChange(3));
         }},
        {"edit in place",
         [&] {
             auto& events = Events(1, 2)->GetCountObject(5)->GetCountEvents();
             static_cast<CEUniformChange*>(events.front().get())->uniform = "Gold";
         }},
        {"delay and propagation",
         [&] {
             auto& events = Events(1, 1)->GetCountObject(3)->GetCountEvents();
             events.front()->SetDelay(2.0f);
             events.front()->SetPropagate(true);
         }},
        {"equipment at a count", [&] { Events(2, 3)->SetEquipmentAt(1, 12); }},
        {"every event of a kind", [&] { Events(2, 3)->DeleteEventsOfType(cdz::kEventUniformChange); }},
        {"copy of a set's events", [&] { *Events(0, 2) = *Events(0, 1); }},
        {"set's start", [&] { At(1)->GetSetData(2)->SetDefaultEvent(CEMarchingTechnique(1722)); }},
        {"start copied from another set", [&] { At(1)->CopySetStartState(2, 3); }},
        {"events read from JSON",
         [&] {
             JsonValue array = JsonValue::array();
             Events(0, 1)->EmitJson(array);
             Events(2, 1)->ConvertJson(array);
         }},
        {"performer added", [&] { Add(9.0f, 9.0f); }},
    };
    for (const Edit& edit : edits) {
        const std::vector<std::string> before = Replayed();
        edit.apply();
        const std::vector<std::string> after = Replayed();
        // The edit changes what stepping must give: a table kept from before would be wrong.
        EXPECT_TRUE(before != after) << edit.name;
        EXPECT_TRUE(FromTable() == after) << edit.name;
    }
}

TEST_F(CountEventTableTest, HasNoSetThatAPerformerHasNoRecordOf) {
    EXPECT_EQ(table.GetSet(list->GetPerformerList(), 0), nullptr);
    EXPECT_EQ(table.GetSet(list->GetPerformerList(), dls->GetNumberOfSets() + 1), nullptr);
    EXPECT_NE(table.GetSet(list->GetPerformerList(), dls->GetNumberOfSets()), nullptr);
}

// Performers that share their states share one copy in the table: two events alike but
// for one field (or one bit of a float) must still give each performer its own.
TEST_F(CountEventTableTest, KeepsStatesApartThatDifferInOneField) {
    struct Pair {
        const char* name;
        std::function<CountEvent*()> first;
        std::function<CountEvent*()> second;
    };
    using U = CEAngleUpperBody;
    using P = CEInstrumentPose;
    using T = CEEquipmentTexture;
    const std::vector<Pair> pairs = {
        {"upper angle", [] { return new U(10.0f); }, [] { return new U(20.0f); }},
        {"upper facing", [] { return new U(10.0f, U::FACING_DOT); }, [] { return new U(10.0f, U::FACING_SIDE1); }},
        {"zero and minus zero", [] { return new U(0.0f); }, [] { return new U(-0.0f); }},
        {"lower angle", [] { return new CEAngleLowerBody(5.0f); }, [] { return new CEAngleLowerBody(6.0f); }},
        {"delay", [] { return new CEAngleLowerBody(5.0f, 1.0f); }, [] { return new CEAngleLowerBody(5.0f, 2.0f); }},
        {"equipment", [] { return new CEEquipmentChange(3); }, [] { return new CEEquipmentChange(4); }},
        {"animation name", [] { return new CEAnimation(0.0f, "Wave"); }, [] { return new CEAnimation(0.0f, "Bow"); }},
        {"animation fade", [] { return new CEAnimation(0.0f, "Wave", 0.5f); },
         [] { return new CEAnimation(0.0f, "Wave", 0.75f); }},
        {"propagation", [] { return new CEAnimation(0.0f, "Wave", 0.5f, true); },
         [] { return new CEAnimation(0.0f, "Wave", 0.5f, false); }},
        {"pose", [] { return new P(P::POSE_PLAYING); }, [] { return new P(P::POSE_POP); }},
        {"pose name", [] { return new P(P::POSE_OTHER3, 0.0f, "Horns"); },
         [] { return new P(P::POSE_OTHER3, 0.0f, "Drums"); }},
        {"technique", [] { return new CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB); },
         [] { return new CEMarchingTechnique(CEMarchingTechnique::STYLE_BICYCLE); }},
        {"uniform", [] { return new CEUniformChange("Blue"); }, [] { return new CEUniformChange("Red"); }},
        {"texture name", [] { return new T("Stripes"); }, [] { return new T("Dots"); }},
        {"texture kind", [] { return new T("Stripes", T::TYPE_FLAG); }, [] { return new T("Stripes", T::TYPE_DRUMSET); }},
    };
    // Two performers side by side with no events of their own yet.
    Add(5.0f, 5.0f);
    Add(6.0f, 6.0f);
    for (const Pair& pair : pairs) {
        CountEvent* first = pair.first();
        const int type = first->GetType();
        Place(3, 3, 5, first);
        Place(4, 3, 5, pair.second());
        EXPECT_TRUE(FromTable() == Replayed()) << pair.name;
        // Each pair alone: a difference left over from the pair before would hide a missed field.
        At(3)->DeleteCountEvent(3, 5, type);
        At(4)->DeleteCountEvent(3, 5, type);
    }
}

namespace {
// Model calls of a step, each with the body that was current when it came.
class SteppedModels : public PerformerModels {
public:
    SteppedModels() { PerformerModels::Set(this); }
    ~SteppedModels() override { PerformerModels::Set(nullptr); }
    void SetCurrentModel(const wxString& model, int instance) override {
        _current = model.utf8_string() + "#" + std::to_string(instance);
    }
    void SetUpperBodyPose(int poseType, float blend) override {
        calls += _current + " pose " + std::to_string(poseType) + " " + std::to_string(blend) + "; ";
    }
    void SetEquipmentPose(const wxString& poseName, float blend) override {
        calls += _current + " equipment pose " + poseName.utf8_string() + " " + std::to_string(blend) + "; ";
    }
    void SetUniformByName(const wxString& model, int instance, const wxString& uniform) override {
        calls += model.utf8_string() + "#" + std::to_string(instance) + " uniform " + uniform.utf8_string() + "; ";
    }
    std::string calls;

private:
    std::string _current = "none";
};
}  // namespace

// A step outside playback takes the performers' states from the table; it must pose and
// dress the models, and keep or drop a pose that does not carry on, exactly as each
// performer's own replay of its records does.
TEST_F(CountEventTableTest, StepsPoseAndDressTheModelsAsTheReplayDoes) {
    using P = CEInstrumentPose;
    Place(0, 1, 1, new P(P::POSE_PLAYING));
    Place(0, 1, 4, new P(P::POSE_POP, 0.0f, "", false));
    Place(1, 1, 2, new P(P::POSE_OTHER3, 0.0f, "Horns"));
    Place(1, 3, 2, new P(P::POSE_OTHER3, 0.0f, "Drums", false));
    Place(2, 2, 6, new P(P::POSE_ATTENTION));
    At(2)->SetModel(PerformerModels::kFemaleModelName);
    // A body the models do not know is neither posed nor dressed.
    Add(7.0f, 7.0f)->SetModel("Robot");
    Place(3, 1, 3, new P(P::POSE_POP, 0.0f, "", false));
    Place(3, 2, 1, new CEUniformChange("Red"));
    SteppedModels models;
    std::vector<std::pair<int, int>> steps;
    for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
        for (int count = 0; count < dls->GetCountsForSet(set); ++count) steps.emplace_back(set, count);
    }
    for (auto jump : {std::pair{3, 2}, {1, 4}, {2, 7}, {1, 0}, {3, 5}, {2, 0}, {1, 4}, {1, 4}, {1, 5}}) {
        steps.push_back(jump);
    }
    const auto start = [&] {
        for (int i = 0; i < Performers(); ++i) {
            *At(i)->GetEventState() = *At(i)->GetSetData(1)->GetEventState();
            *At(i)->GetNextEventState() = *At(i)->GetSetData(1)->GetEventState();
        }
    };
    const auto states = [&] {
        std::string text;
        for (int i = 0; i < Performers(); ++i) {
            text += Text(*At(i)->GetEventState()) + " | " + Text(*At(i)->GetNextEventState()) + "\n";
        }
        return text;
    };
    std::vector<std::string> fromTable;
    start();
    for (const auto& [set, count] : steps) {
        models.calls.clear();
        dls->SetCurrentSetAndCount(set, count);
        fromTable.push_back(models.calls + "\n" + states());
    }
    std::vector<std::string> replayed;
    start();
    for (const auto& [set, count] : steps) {
        // The set list's step sets its next set and count; the performers then replay from where they stood.
        std::vector<CountEventState> before;
        for (int i = 0; i < Performers(); ++i) {
            before.push_back(*At(i)->GetEventState());
            before.push_back(*At(i)->GetNextEventState());
        }
        dls->SetCurrentSetAndCount(set, count);
        for (int i = 0; i < Performers(); ++i) {
            *At(i)->GetEventState() = before[2 * static_cast<std::size_t>(i)];
            *At(i)->GetNextEventState() = before[2 * static_cast<std::size_t>(i) + 1];
        }
        models.calls.clear();
        // The last set holds no counts: the set list stands at its count 0.
        const int stepped = dls->GetCurrentCount();
        for (int i = 0; i < Performers(); ++i) At(i)->SetCurrentSetAndCount(set, stepped, false);
        replayed.push_back(models.calls + "\n" + states());
    }
    ASSERT_EQ(fromTable.size(), replayed.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(fromTable[k], replayed[k]) << "set " << steps[k].first << " count " << steps[k].second;
    }
    // The steps did pose, keep and dress something.
    std::string all;
    for (const std::string& step : fromTable) all += step;
    const auto body = [&](int i) {
        return At(i)->GetModelName().utf8_string() + "#" + std::to_string(At(i)->GetModelIndex());
    };
    for (const std::string& call :
         {body(0) + " pose 1711", body(1) + " equipment pose Horns", body(2) + " pose", body(1) + " uniform Blue"}) {
        EXPECT_NE(all.find(call), std::string::npos) << call;
    }
    EXPECT_EQ(all.find("Robot"), std::string::npos);
}
