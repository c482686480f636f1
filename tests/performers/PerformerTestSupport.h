#pragma once

#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetsTestSupport.h"
#include "foundation/PerformerModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A fresh set list built from subset counts and an empty performer list.
class PerformerFixture : public SetListFixture {
protected:
    void SetUp() override {
        SetListFixture::SetUp();
        list = PerformerListSingleton::GetInstance();
    }
    std::shared_ptr<Performer> Add(float x, float y) {
        return list->AddNewPerformer(x, y, PerformerModels::kMaleModelName);
    }
    // Every performer has one record per set, and its moves last as long as the set.
    void ExpectInStep() {
        for (const auto& performer : list->GetPerformerList()) {
            ASSERT_EQ(performer->GetSetDataCount(), dls->GetNumberOfSets()) << performer->GetName();
            for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
                EXPECT_EQ(performer->GetSetData(set)->GetMotionControl()->GetTotalCounts(), dls->GetCountsForSet(set))
                    << "performer " << performer->GetName() << " set " << set;
            }
        }
    }
    PerformerListSingleton* list = nullptr;
};

// Models of a test that knows every model name, in use while the object lives.
class InstalledModels : public PerformerModels {
public:
    InstalledModels() { PerformerModels::Set(this); }
    ~InstalledModels() override { PerformerModels::Set(nullptr); }
    bool HasModel(const wxString&) const override { return true; }
};

inline void ExpectPoint(const VECTOR3& actual, const VECTOR3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual[0], expected[0], tolerance);
    EXPECT_NEAR(actual[1], expected[1], tolerance);
    EXPECT_NEAR(actual[2], expected[2], tolerance);
}
