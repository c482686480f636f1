#pragma once

#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

namespace cdz::test {

// Each test starts and ends with no performer list and no set list.
class FreshListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
    }
    void TearDown() override {
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
};

}  // namespace cdz::test
