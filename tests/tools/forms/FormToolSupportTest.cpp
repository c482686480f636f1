/*
 * Checks, click by click, how ToggleFormLock changes a form's locks in place and whether it
 * reports the click as taken. Each LockClick holds the locks before, the box clicked and the
 * expected outcome, and one test body runs them all.
 */
#include "forms/Form.h"
#include "tools/forms/FormToolSupport.h"

#include <gtest/gtest.h>

using cdz::misc::FormLocks;

struct LockClick {
    FormLocks before;
    int box;
    bool taken;
    FormLocks after;
};

class FormLockClicks : public ::testing::TestWithParam<LockClick> {};

TEST_P(FormLockClicks, KeepTheFormInOneOfItsThreeLockStates) {
    const LockClick c = GetParam();
    FormLocks locks = c.before;
    EXPECT_EQ(cdz::misc::ToggleFormLock(locks, c.box), c.taken);
    EXPECT_EQ(locks.count, c.after.count);
    EXPECT_EQ(locks.interval, c.after.interval);
    EXPECT_EQ(locks.length, c.after.length);
}

// A: interval locked (a new form); B: dot count locked; C: all three locked.
constexpr FormLocks kA{false, true, false};
constexpr FormLocks kB{true, false, false};
constexpr FormLocks kC{true, true, true};

// From C only the length box leads out, and it leads to A even if C was reached from B. The count
// and interval boxes are refused there, as is a box number that is none of the three.
INSTANTIATE_TEST_SUITE_P(
    StatesAndBoxes, FormLockClicks,
    ::testing::Values(LockClick{kA, Form::LOCK_COUNT, true, kB}, LockClick{kA, Form::LOCK_INTERVAL, true, kB},
                      LockClick{kB, Form::LOCK_COUNT, true, kA}, LockClick{kB, Form::LOCK_INTERVAL, true, kA},
                      LockClick{kA, Form::LOCK_LENGTH, true, kC}, LockClick{kB, Form::LOCK_LENGTH, true, kC},
                      LockClick{kC, Form::LOCK_LENGTH, true, kA}, LockClick{kC, Form::LOCK_COUNT, false, kC},
                      LockClick{kC, Form::LOCK_INTERVAL, false, kC}, LockClick{kA, 538, false, kA}));
