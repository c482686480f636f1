/*
 * Gives each set test newly created performer and set list singletons, dropped again afterwards,
 * and a builder that turns lists of subset counts into sets.
 */
#pragma once

#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include "LogCapture.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

using SetsLogCapture = cdz::test::LogCapture;

// A fresh set list of sets with the given subset counts, at set 1 count 0.
class SetListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        dls = DrillSetListSingleton::GetInstance();
    }
    void TearDown() override {
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    void Build(const std::vector<std::vector<int>>& sets) {
        for (const auto& subsets : sets) {
            int total = 0;
            for (int c : subsets) total += c;
            dls->AddNewSet(total, -1, false, true);
            int start = 0;
            // The splits fall at running totals from the start of the set, and the last subset is
            // what remains: {4, 4, 8} adds a set of 16 counts and splits it at 4 and then at 8.
            for (size_t i = 0; i + 1 < subsets.size(); ++i) {
                start += subsets[i];
                dls->SplitSubsetAt(dls->GetNumberOfSets(), start);
            }
        }
        dls->SetCurrentSetAndCount(1, 0);
    }
    DrillSetListSingleton* dls = nullptr;
};
