// Each test reads the flag and drum set folders of its own home. The program
// lists those folders once per session, and a test that makes a guard or a
// drummer lists them as a side effect: the lists are let go after every test.
#include "models/DrumSetSingleton.h"
#include "models/FlagSingleton.h"

#include <gtest/gtest.h>

namespace {

class EquipmentListsPerTest : public ::testing::EmptyTestEventListener {
public:
    // Called once the test's fixture is gone.
    void OnTestEnd(const ::testing::TestInfo&) override {
        FlagSingleton::DeleteInstance();
        DrumSetSingleton::DeleteInstance();
    }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EquipmentListsPerTest);
    return true;
}();

}  // namespace
